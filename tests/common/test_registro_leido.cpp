// The comparison a save makes between what a window read and what it would write: a column the
// operator did not touch must compare equal to the value read, whatever form each side is in, or
// the save writes it back (over another station's change) or asks a question nobody needs.
#include <QDateTime>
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

} // namespace

} // namespace test_registro_leido
