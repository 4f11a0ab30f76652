// Any text given to Calcular or Formula ends with a result or a ProgramError of the arithmetic,
// without a crash or a hang. The first byte picks the locale's decimal separator.
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "ProgramError.h"
#include "cFormulas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    QLocale::setDefault((data[0] & 1) ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale::c());
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    cFormulas f;
    try {
        (void)f.Calcular(text);
    } catch (const ProgramError&) {
    }
    try {
        (void)f.Formula(text);
    } catch (const ProgramError&) {
    }
    return 0;
}
