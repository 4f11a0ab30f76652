// Any text given to the T-SQL translation ends with SQLite statements or a ProgramError naming
// what it cannot translate, without reading or writing outside its tokens. The first byte picks
// which of the connection's settings the translation has (catalogue, views, own database).
#include <QString>

#include <cstddef>
#include <cstdint>

#include "ProgramError.h"
#include "TSqlTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t modo = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TSqlTranslator t;
    if (modo & 1)
        t.setColumnTypeLookup([](const QString&, const QString& column) {
            return column.startsWith(QLatin1Char('D'), Qt::CaseInsensitive) ? QStringLiteral("VARCHAR(40)")
                                                                             : QStringLiteral("MONEY");
        });
    if (modo & 2)
        t.setViewLookup([](const QString& name) { return name.startsWith(QLatin1Char('V'), Qt::CaseInsensitive); });
    if (modo & 4)
        t.setOwnDatabase(QStringLiteral("/datos/EMPRESA.db"));
    if (modo & 8)
        t.registerProcedure(QStringLiteral("SP_ALTA"), [](const QStringList& args) {
            return QStringList{QStringLiteral("SELECT ") + args.join(QLatin1Char(','))};
        });
    try {
        for (const QString& s : t.translate(text))
            (void)TSqlTranslator::mainTable(s);
    } catch (const ProgramError&) {
    }
    return 0;
}
