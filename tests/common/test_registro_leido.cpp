// The comparison a save makes between what a window read and what it would write: a column the
// operator did not touch must compare equal to the value read, whatever form each side is in, or
// the save writes it back (over another station's change) or asks a question nobody needs.
#include <QDateTime>
#include <QSet>
#include <QVariant>

#include <gtest/gtest.h>

#include "RegistroLeido.h"

namespace test_registro_leido {

namespace {

struct Caso {
    const char* nombre;
    QVariant leido;
    const char* literal; // as the statement builder writes it
    bool igual;
};

TEST(RegistroLeido, AValueReadAndTheLiteralASaveWritesCompareAsTheSameValue)
{
    const Caso casos[] = {
        {"number and its literal", 12.5, "12.5", true},
        {"number and its text literal", 21.0, "'21'", true},
        {"integer and a decimal literal", qlonglong(100), "100.0", true},
        {"number changed", 12.5, "12.51", false},
        {"Null number and zero", QVariant(), "0", true},
        {"Null number and Null", QVariant(), "Null", true},
        {"text", QStringLiteral("SILLA"), "'SILLA'", true},
        {"text with trailing blanks", QStringLiteral("SILLA   "), "'SILLA'", true},
        {"numeric code stored right-aligned", QStringLiteral("      123"), "'123'", true},
        {"text in other case", QStringLiteral("Silla"), "'SILLA'", false},
        {"empty text and Null", QStringLiteral(""), "Null", true},
        {"text with an apostrophe the builder takes out", QStringLiteral("O'NEIL"), "'ONEIL'", true},
        {"text changed", QStringLiteral("SILLA"), "'MESA'", false},
        {"date read and its stored form", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), "'2026-02-01T00:00:00'", true},
        {"date text and its stored form", QStringLiteral("2026-02-01 00:00:00"), "'2026-02-01T00:00:00'", true},
        {"date changed", QDateTime(QDate(2026, 2, 1), QTime(0, 0)), "'2026-02-02T00:00:00'", false},
        {"a flag and its literal", true, "'1'", true},
        {"a flag cleared", true, "'0'", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegistroLeido::Igual(c.leido, RegistroLeido::ValorLiteral(QString::fromLatin1(c.literal))), c.igual) << c.nombre;
}

// A save's pairs filtered against the row read and what the window says it changed: a column the
// operator did not touch goes whatever its value, one touched goes when it holds the value read, and
// the date of the last cost goes with the cost; the save's own marks and columns the row was not
// read with stay.
TEST(RegistroLeido, ASaveKeepsOnlyWhatTheOperatorChangedAndTheMarksThatGoWithIt)
{
    RegistroLeido r;
    r.TomaColumna("V_MA_ARTICULOS", "IdArticulo = 'A1'", "DESCRIPCION", QStringLiteral("SILLA"));
    r.Supone("PRECIO4", 0.0);
    r.Supone("COSTO", 100.0);
    r.Supone("FHULTIMOCOSTO", QVariant());
    const QSet<QString> tocadas = {"DESCRIPCION", "COSTO"};
    const RegistroLeido::Cambio cambiada = [&](const QString& c) -> std::optional<bool> {
        if (c.compare("NOTAS", Qt::CaseInsensitive) == 0) return std::nullopt;
        return tocadas.contains(c.toUpper());
    };
    auto columnas = [](const QVector<ModSQL::ParCampoValor>& pares) {
        QStringList c;
        for (const ModSQL::ParCampoValor& p : pares) c << p.Campo;
        return c.join(',').toStdString();
    };
    QVector<ModSQL::ParCampoValor> pares = {{"DESCRIPCION", "'MESA'"}, {"PRECIO4", "100"},       {"COSTO", "100"},
                                            {"FHULTIMOCOSTO", "'2026-02-01T10:00:00'"},          {"USUARIO", "'ANA'"},
                                            {"NOTAS", "'nueva'"}};
    r.Filtra(pares, cambiada);
    EXPECT_EQ(columnas(pares), "DESCRIPCION,USUARIO,NOTAS");
    // The cost typed to a new value takes its date along.
    pares = {{"COSTO", "120"}, {"FHULTIMOCOSTO", "'2026-02-01T10:00:00'"}};
    r.Filtra(pares, cambiada);
    EXPECT_EQ(columnas(pares), "COSTO,FHULTIMOCOSTO");
    // Where the window cannot tell, the value read decides.
    pares = {{"PRECIO4", "100"}, {"DESCRIPCION", "'SILLA'"}};
    r.Filtra(pares);
    EXPECT_EQ(columnas(pares), "PRECIO4");
}

} // namespace

} // namespace test_registro_leido
