// Any text read as a journal entry ends without a crash, a hang or unbounded memory; where the
// entry's reader takes it whole (the changes, each one's rows, and the JSON reader the members but
// the rows), the JSON reader reads the same changes from it, each row's values the same kind and
// value. The same bytes read as a packed entry (damaged, or with a head that lies about its length)
// are opened within what they can hold, and what they open to is read as an entry too; tools/fuzz.sh
// runs this target with a limit on any one allocation, which a length trusted from the head breaks.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "LecturaEntrada.h"

using namespace ModGruposEmp;

namespace {
void Igual(const QVariant& a, const QJsonValue& j)
{
    const QVariant b = j.isNull() ? QVariant() : j.toVariant();
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId()) __builtin_trap();
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        if (std::memcmp(&x, &y, sizeof x) != 0) __builtin_trap();
    } else if (a != b) {
        __builtin_trap();
    }
}

void MismasFilas(const QVector<QVariantList>& filas, const QJsonValue& json)
{
    if (!json.isArray()) __builtin_trap();
    const QJsonArray a = json.toArray();
    if (a.size() != filas.size()) __builtin_trap();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i).isArray()) __builtin_trap();
        const QJsonArray f = a.at(i).toArray();
        if (f.size() != filas.at(i).size()) __builtin_trap();
        for (qsizetype k = 0; k < f.size(); ++k) Igual(filas.at(i).at(k), f.at(k));
    }
}

void LeeEntrada(const QByteArray& texto);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray texto(reinterpret_cast<const char*>(data), qsizetype(size));
    LeeEntrada(texto);
    QByteArray abierto;
    if (LecturaEntrada::Desempaqueta(texto, abierto)) LeeEntrada(abierto);
    return 0;
}

namespace {
void LeeEntrada(const QByteArray& texto)
{
    QVector<QVariantList> filas;
    if (LecturaEntrada::Filas(texto, filas)) {
        QJsonParseError error;
        const QJsonDocument d = QJsonDocument::fromJson(texto, &error);
        if (error.error != QJsonParseError::NoError || !d.isArray()) __builtin_trap();
        MismasFilas(filas, d.array());
    }
    QByteArray resto;
    std::vector<LecturaEntrada::FilasDeCambio> cambios;
    if (!LecturaEntrada::Entrada(texto, resto, cambios)) return;
    std::vector<QVector<QVariantList>> suyas;
    for (const LecturaEntrada::FilasDeCambio& c : cambios) {
        QVector<QVariantList> f;
        if (!c.texto.isEmpty() && !LecturaEntrada::Filas(c.texto, f)) return;
        if (f.size() != c.cuantas) __builtin_trap();
        suyas.push_back(f);
    }
    // The members but the rows go to the JSON reader: where it refuses them, the entry is read
    // by it whole.
    QJsonParseError error;
    const QJsonDocument sinFilas = QJsonDocument::fromJson(resto, &error);
    if (error.error != QJsonParseError::NoError || !sinFilas.isArray()) return;
    const QJsonDocument entera = QJsonDocument::fromJson(texto, &error);
    if (error.error != QJsonParseError::NoError || !entera.isArray()) __builtin_trap();
    const QJsonArray a = entera.array(), b = sinFilas.array();
    if (size_t(a.size()) != cambios.size() || b.size() != a.size()) __builtin_trap();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.at(i).isObject()) __builtin_trap();
        QJsonObject o = a.at(i).toObject();
        if (cambios[size_t(i)].texto.isEmpty() != !o.contains(QStringLiteral("filas"))) __builtin_trap();
        if (o.contains(QStringLiteral("filas"))) MismasFilas(suyas[size_t(i)], o.take(QStringLiteral("filas")));
        if (o != b.at(i).toObject()) __builtin_trap();
    }
}
} // namespace
