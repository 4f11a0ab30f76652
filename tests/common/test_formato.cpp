#include "ModFormato.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "Currency.h"
#include "ExtUtil.h"

namespace test_formato {

using namespace ModFormato;

namespace {

// Pins the locale for one test and restores the previous one.
class LocaleFijo {
public:
    explicit LocaleFijo(const QLocale& l) : m_anterior(QLocale()) { QLocale::setDefault(l); }
    ~LocaleFijo() { QLocale::setDefault(m_anterior); }

private:
    QLocale m_anterior;
};

const QLocale kIngles(QLocale::English, QLocale::UnitedStates);
const QLocale kArgentina(QLocale::Spanish, QLocale::Argentina);

} // namespace

TEST(EsVerdadero, TablaDeCasos)
{
    struct Caso {
        QString texto;
        bool porDefecto;
        bool esperado;
    };
    const Caso casos[] = {
        {"SI", false, true},        {"si", false, true},        {"Si ", false, false},  {" SI", false, false},
        {"S", false, true},         {"s", false, true},         {"TRUE", false, true},  {"verdadero", false, true},
        {"1", false, true},         {"-1", false, true},        {"NO", false, false},   {"X", false, false},
        {"", false, false},         {"2", false, false},        {"X", true, true},      {"", true, false},
        {"NO", true, false},        {"n", true, false},         {"falso", true, false}, {"FALSE", true, false},
        {"0", true, false},         {"SI", true, true},         {" NO", true, true},    {"00", true, true},
    };
    for (const Caso& c : casos) {
        QString t = c.texto;
        EXPECT_EQ(EsVerdadero(t, c.porDefecto), c.esperado) << "'" << c.texto.toStdString() << "' " << c.porDefecto;
    }
}

TEST(EsVerdadero, TextoVacioPasaACero)
{
    QString t;
    EXPECT_FALSE(EsVerdadero(t));
    EXPECT_EQ(t, "0");
    QString s = "si";
    EsVerdadero(s);
    EXPECT_EQ(s, "si"); // nothing else is changed
}

TEST(DigitoEAN, VerificaTabla)
{
    struct Caso {
        const char* codigo;
        bool valido;
    };
    const Caso casos[] = {
        {"96385074", true},        {"96385075", false},      {"4006381333931", true},  {"4006381333932", false},
        {"7791234567898", true},   {"00012345600012", true}, {"00012345600013", false}, {"400638133393", false},
        {"", false},               {"9638507", false},       {"40063813339310", false}, {"000000000000000", false},
        {"0000000000000", true},   {"00000000", true},       {"A0000000", true},        // a letter counts as 0
        {"400638133393X", false},  {"000000000000X", true},  // the check character is read by its value
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VerificaDigitoEAN(c.codigo), c.valido) << c.codigo;
}

TEST(DigitoEAN, CalculoTabla)
{
    struct Caso {
        const char* datos;
        const char* digito;
    };
    const Caso casos[] = {
        {"400638133393", "1"},  {"779123456789", "8"}, {"000000000000", "0"},  {"0001234560001", "2"},
        {"12345670", "8"},      {"9638507", ""},       {"40063813339", ""},    {"", ""},
        {"12345678901234", ""}, {"00000001", "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DigitoEAN(c.datos), QString(c.digito)) << c.datos;
    // A code made with the digit verifies.
    const QString interno = "200000012345";
    EXPECT_TRUE(VerificaDigitoEAN(interno + DigitoEAN(interno)));
}

TEST(FmtMoneda, TablaLocaleIngles)
{
    LocaleFijo l(kIngles);
    struct Caso {
        QString importe;
        int decimales;
        bool miles;
        QString esperado;
    };
    const Caso casos[] = {
        {"1234.5", 2, true, "1,234.50"},
        {"1234.5", 2, false, "1234.50"},
        {"1234.5", -2, true, "1,234"},   // ties to even
        {"1235.5", -2, true, "1,236"},
        {"1234.5", -3, true, "1234.5"},  // unchanged
        {"abc", -3, true, "abc"},
        {"0", -2, false, "0"},           // no trailing separator
        {"0", 2, false, "0.00"},
        {"0.125", 2, false, "0.12"},
        {"0.135", 2, false, "0.14"},
        {"-1234567.891", 3, true, "-1,234,567.891"},
        {"-0.001", 2, false, "0.00"},
        {"999.995", 2, true, "1,000.00"},
        {"", 2, false, "0.00"},
        {"1234.5", 0, true, "1,234.50"}, // 0: the locale's currency decimals
        {"1000000", 1, true, "1,000,000.0"},
        {"100", 1, true, "100.0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FmtMoneda(c.importe, c.decimales, c.miles), c.esperado)
            << c.importe.toStdString() << " " << c.decimales << " " << c.miles;
}

TEST(FmtMoneda, TablaLocaleArgentina)
{
    LocaleFijo l(kArgentina);
    struct Caso {
        QString importe;
        int decimales;
        bool miles;
        QString esperado;
    };
    const Caso casos[] = {
        {"1234.5", 2, true, "1.234,50"},
        {"1234,5", 2, true, "1.234,50"},
        {"1234.5", 2, false, "1234,50"},
        {"1234.5", -2, true, "1.234"},
        {"1235.5", -2, true, "1.236"},
        {"1234.5", -3, true, "1234.5"},
        {"0", -2, true, "0"},
        {"-0.5", 1, false, "-0,5"},
        {"12", 0, false, "12,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FmtMoneda(c.importe, c.decimales, c.miles), c.esperado)
            << c.importe.toStdString() << " " << c.decimales << " " << c.miles;
    EXPECT_EQ(SeparadorDecimal(), ",");
}

TEST(LeeImporte, TextosDelOperadorEnCadaLocale)
{
    struct Caso {
        const char* texto;
        bool ingles;     // read under English (United States), else under es_AR
        bool valido;
        const char* importe; // the program's own text of the amount read
    };
    const Caso casos[] = {
        {"1.234,56", false, true, "1234.56"},
        {"1234,56", false, true, "1234.56"},
        {" -0,5 ", false, true, "-0.5"},
        {"500,00", false, true, "500"},
        {"1.234", false, true, "1.234"},     // a lone mark is the decimal mark, as the keys type it
        {"1.500", false, true, "1.5"},
        {"0.500", false, true, "0.5"},
        {"133.333", false, true, "133.333"},
        {"1,500", true, true, "1.5"},
        {"1.234.567", false, true, "1234567"}, // groups the windows show
        {"1.234,", false, true, "1234"},
        {"0.500,5", false, false, ""},       // a group mark after a lone zero: no formatter writes it
        {"01.234,5", false, false, ""},
        {"0.5.00", false, false, ""},
        {"1,234,5", false, false, ""},
        {"12..5", false, false, ""},
        {",5", false, true, "0.5"},
        {"12,", false, true, "12"},
        {"1,2,3", false, false, ""},
        {"0.5", false, true, "0.5"},         // a lone mark that cannot group is the decimal point, never 5
        {"12.5", false, true, "12.5"},
        {"-1234.5678", false, true, "-1234.5678"},
        {"1.2.3", false, false, ""},         // group marks out of place
        {"1.23,4", false, false, ""},
        {"1,5", true, true, "1.5"},
        {"1.234.567,5", false, true, "1234567.5"},
        {"1..234", false, false, ""},
        {"1.234.", false, false, ""},
        {"1,234.", true, true, "1234"},
        {"abc", false, false, ""},
        {"1,5x", false, false, ""},
        {"", false, false, ""},
        {"-", false, false, ""},
        {"99999999999999999999", false, false, ""}, // beyond the money type: never wrapped
        {"1e400", false, false, ""},
        {"-0", false, true, "0"},
        {"1,234.56", true, true, "1234.56"},
        {"1234.5", true, true, "1234.5"},
        {"1.234,56", true, false, ""},
        {"0.00006", true, true, "0.0001"},   // past the fourth decimal, as the money type rounds
        // No number as the workstation writes one: refused, never 0 or the digits in front.
        {"NaN", false, false, ""},
        {"inf", true, false, ""},
        {"-Infinity", false, false, ""},
        {"0x1F", true, false, ""},
        {"12abc", false, false, ""},
        {"12abc", true, false, ""},
        {"1,2,3", true, false, ""},
        {"922337203685477,5808", false, false, ""},
        {"170141183460469231,731687303715884105", false, false, ""},
    };
    for (const Caso& c : casos) {
        LocaleFijo l(c.ingles ? kIngles : kArgentina);
        Currency leido = Currency::fromInt(7);
        EXPECT_EQ(LeeImporte(c.texto, leido), c.valido) << c.texto;
        EXPECT_EQ(leido.toString(), c.valido ? QString(c.importe) : QString("7")) << c.texto;
        double numero = 7;
        // A number beyond the money type is still a number that is no amount.
        const bool soloNumero = QStringList{"99999999999999999999", "922337203685477,5808",
                                            "170141183460469231,731687303715884105"}.contains(QString(c.texto));
        EXPECT_EQ(LeeNumero(c.texto, numero), c.valido || soloNumero) << c.texto;
    }
    // A NUL inside or after the digits (a pasted text) makes no number of them.
    for (const QLocale& loc : {kIngles, kArgentina}) {
        LocaleFijo l(loc);
        for (const QString& t : {QString("12") + QChar(0), QString("1") + QChar(0) + QString("5"), QString(QChar(0))}) {
            Currency leido = Currency::fromInt(7);
            double numero = 7;
            EXPECT_FALSE(LeeImporte(t, leido));
            EXPECT_FALSE(LeeNumero(t, numero));
            EXPECT_EQ(leido, Currency::fromInt(7));
        }
    }
    // A rate with more decimals than an amount holds keeps them.
    LocaleFijo l(kArgentina);
    double tasa = 0;
    ASSERT_TRUE(LeeNumero("1.050,123456", tasa));
    EXPECT_DOUBLE_EQ(tasa, 1050.123456);
}

// A "." or "," typed into a number, under each locale's decimal mark ("d" in the table): the mark,
// nothing where the text holds one, or, after the grouped form the windows show, the text plain and
// then the mark.
TEST(MarcaTecleada, LaMarcaDecimalAlTeclearla)
{
    struct Caso {
        const char* texto;
        int cursor; // -1: at the end
        const char* queda;
        bool marca;
    };
    const Caso casos[] = {
        {"", -1, "", true},
        {"12", -1, "12", true},
        {"-", -1, "-", true},
        {"12d5", -1, "12d5", false},    // one mark already: the second goes nowhere
        {"12d", -1, "12d", false},
        {"1d234", -1, "1234", true},    // "1.234" then ",": the first was a group mark
        {"-1d234", -1, "-1234", true},
        {"1234d567", -1, "1234567", true},
        {"0d500", -1, "0d500", false},  // never a group mark after a lone zero
        {"d500", -1, "d500", false},
        {"1d23", -1, "1d23", false},
        {"1d2345", -1, "1d2345", false},
        {"1d234", 3, "1d234", false},   // the caret inside the digits
    };
    for (bool ingles : {false, true}) {
        LocaleFijo l(ingles ? kIngles : kArgentina);
        const QString d = QLocale().decimalPoint();
        for (const Caso& c : casos) {
            QString texto = QString::fromLatin1(c.texto).replace("d", d);
            int cursor = c.cursor < 0 ? int(texto.size()) : c.cursor;
            const QChar marca = MarcaTecleada(texto, cursor);
            EXPECT_EQ(texto, QString::fromLatin1(c.queda).replace("d", d)) << c.texto << " " << ingles;
            EXPECT_EQ(marca, c.marca ? d.at(0) : QChar()) << c.texto << " " << ingles;
            if (c.marca) {
                EXPECT_EQ(cursor, c.cursor < 0 ? int(texto.size()) : c.cursor) << c.texto;
            }
        }
    }
}

TEST(LeeImporte, LeeLoQueFmtMonedaEscribe)
{
    for (bool ingles : {true, false}) {
        LocaleFijo l(ingles ? kIngles : kArgentina);
        for (const char* t : {"-1234567.891", "0.5", "1000000", "-0.0001", "922337203685477.5807"}) {
            const Currency c = Currency::fromString(QString(t));
            for (bool miles : {false, true}) {
                Currency leido;
                ASSERT_TRUE(LeeImporte(FmtMoneda(c, 4, miles), leido)) << t;
                EXPECT_EQ(leido, c) << t << " " << miles;
            }
        }
    }
}

// The plain texts of an amount and of a number that is no amount, in each locale, read back as
// what they show; a text that is no number reads as 0 for the callers that take any text.
TEST(FmtPlano, TextosPlanosYNumerosQueSeLeenIgual)
{
    struct Caso {
        double numero;
        const char* ingles;
        const char* argentina;
    };
    const Caso numeros[] = {
        {1050.123456, "1050.123456", "1050,123456"},
        {100.0 / 3.0, "33.3333333333333", "33,3333333333333"},
        {-2.5, "-2.5", "-2,5"},
        {1234567.9, "1234567.9", "1234567,9"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {12, "12", "12"},
    };
    const char* importes[] = {"1234.5", "-0.0001", "1000", "922337203685477.5807", "0"};
    for (bool ingles : {true, false}) {
        LocaleFijo l(ingles ? kIngles : kArgentina);
        for (const Caso& c : numeros) {
            const QString t = FmtNumero(c.numero);
            EXPECT_EQ(t, ingles ? c.ingles : c.argentina);
            double leido = 7;
            ASSERT_TRUE(LeeNumero(t, leido)) << t.toStdString();
            EXPECT_NEAR(leido, c.numero, 1e-12) << t.toStdString(); // fifteen digits shown, as the text says
        }
        for (const char* i : importes) {
            const Currency c = Currency::fromString(QString(i));
            QString esperado = QString(i);
            if (!ingles) esperado.replace('.', ',');
            EXPECT_EQ(FmtPlano(c), esperado);
            EXPECT_EQ(ValorImporte(FmtPlano(c)), c) << i;
        }
        EXPECT_EQ(ValorImporte("abc"), Currency());
        EXPECT_EQ(ValorNumero(""), 0.0);
    }
    LocaleFijo l(kArgentina);
    EXPECT_EQ(ValorImporte("1.234,56"), Currency::fromString(QString("1234.56")));
    EXPECT_DOUBLE_EQ(ValorNumero("2,5"), 2.5);
}

TEST(FmtMoneda, AnchoLimitadoA25)
{
    LocaleFijo l(kIngles);
    int ancho = 40;
    const QString t = FmtMoneda(QString("1234.5"), 2, true, &ancho);
    EXPECT_EQ(ancho, 25);
    EXPECT_EQ(t.size(), 25);
    EXPECT_EQ(t.trimmed(), "1,234.50");
    int angosto = 10;
    EXPECT_EQ(FmtMoneda(QString("5"), 2, false, &angosto).trimmed(), "5.00");
    EXPECT_EQ(angosto, 10);
    EXPECT_EQ(FmtMoneda(Currency::fromString("7.25"), 1, false), "7.2"); // the money type too, ties to even
}

// A fill's formatter writes every cell as FmtMoneda does with the same arguments, on the plain
// texts the database gives and on the others (grouped, comma, exponent, blanks); a text that is no
// number is left to the caller.
TEST(FormatoMoneda, CeldasComoFmtMoneda)
{
    const QString celdas[] = {"1234.5", "-1234.5", "0", "-0", "12", " 12.5 ", "007.50", "0.125", "0.135",
                              "-0.004", "999.995", "1,234.5", "1.234,5", "1234,5", "1e3", "-1.5E2",
                              ".5", "123456789012345.5", "12345678901234.5", "+7", "-", "abc", "", "  ",
                              "12.", "1.2.3"};
    for (const QLocale& loc : {kIngles, kArgentina}) {
        LocaleFijo l(loc);
        for (const char* decimales : {"2", "3", "0", ""}) {
            ModCfgMasUsadas::gCantidadDecimales = QString::fromLatin1(decimales);
            for (bool miles : {false, true}) {
                const FormatoMoneda f(-1, miles);
                for (const QString& celda : celdas) {
                    const QString t = celda.trimmed();
                    const bool numero = !t.isEmpty() && gExtUtil().EsNumero(t);
                    QString salida = QStringLiteral("sin tocar");
                    EXPECT_EQ(f.TextoCelda(celda, salida), numero) << celda.toStdString();
                    if (numero) EXPECT_EQ(salida, FmtMoneda(t, -1, miles)) << celda.toStdString() << " " << decimales;
                    else EXPECT_EQ(salida, QStringLiteral("sin tocar"));
                }
            }
        }
    }
    ModCfgMasUsadas::gCantidadDecimales.clear();
}

// The exact formatter shows at least its decimals and every further decimal the amount holds, and
// its text reads back as the amount itself.
TEST(FormatoMoneda, ExactoNoEscondeDecimales)
{
    struct Caso {
        const char* importe;
        int decimales;
        bool miles;
        const char* argentina;
    };
    const Caso casos[] = {
        {"12.5", 2, false, "12,50"},     {"12.345", 2, false, "12,345"},       {"1234.5678", 2, true, "1.234,5678"},
        {"-0.0001", 2, false, "-0,0001"}, {"0", 2, true, "0,00"},              {"3000", 2, true, "3.000,00"},
        {"12", -2, false, "12"},         {"1.5", -2, false, "1,5"},            {"-1234.125", 0, true, "-1.234,125"},
    };
    for (const QLocale& loc : {kIngles, kArgentina}) {
        LocaleFijo l(loc);
        for (const Caso& c : casos) {
            const Currency importe = Currency::fromString(QString(c.importe));
            const QString t = FormatoMoneda(c.decimales, c.miles, true).Texto(importe);
            QString esperado = QString(c.argentina);
            if (loc == kIngles) {
                esperado.replace('.', '#').replace(',', '.').replace('#', ',');
            }
            EXPECT_EQ(t, esperado) << c.importe;
            Currency leido;
            ASSERT_TRUE(LeeImporte(t, leido)) << t.toStdString();
            EXPECT_EQ(leido, importe) << t.toStdString();
        }
    }
}

// The configured decimals are read when the formatter is made: a fill made after the setting
// changed shows the new decimals, one made before keeps the ones it began with.
TEST(FormatoMoneda, DecimalesLeidosAlHacerlo)
{
    LocaleFijo l(kIngles);
    ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
    const FormatoMoneda antes;
    ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("3");
    const FormatoMoneda despues;
    EXPECT_EQ(antes.Texto(Currency::fromString("1.2345")), "1.23");
    EXPECT_EQ(despues.Texto(Currency::fromString("1.2345")), "1.234"); // ties to even
    EXPECT_EQ(FormatoMoneda(-3).Texto(QStringLiteral(" x ")), " x ");
    EXPECT_EQ(FormatoMoneda(2, true).Texto(Currency::fromRaw(INT64_MIN)), "-922,337,203,685,477.58");
    ModCfgMasUsadas::gCantidadDecimales.clear();
}

TEST(SeparadorDecimal, SegunLocale)
{
    LocaleFijo l(kIngles);
    EXPECT_EQ(SeparadorDecimal(), ".");
}

TEST(Formatos, Textos)
{
    EXPECT_EQ(FormatoFechaHora(), "dd/mm/yy hh:mm");
    EXPECT_EQ(FormatoFecha(), "dd/mm/yy");
    EXPECT_EQ(FormatoHora(), "hh:mm");
}

TEST(Horas, HoraAMinutos)
{
    EXPECT_DOUBLE_EQ(HoraAMinutos("01:30", "", "", true), 90);
    EXPECT_DOUBLE_EQ(HoraAMinutos("2", "", "", true), 120);
    EXPECT_DOUBLE_EQ(HoraAMinutos("25:10", "", "", true), 1510);
    EXPECT_DOUBLE_EQ(HoraAMinutos("10:45", "", "", false), 645);
    EXPECT_DOUBLE_EQ(HoraAMinutos("25:10", "", "", false), 1510); // not a time: read as text
    EXPECT_DOUBLE_EQ(HoraAMinutos("", "2", "15", false), 135);
    EXPECT_DOUBLE_EQ(HoraAMinutos("  ", "0", "0", false), 0);
    EXPECT_DOUBLE_EQ(HoraAMinutos("", "x", "", false), 0);
}

TEST(Horas, MinutosAHoraConSeparador)
{
    long h = -1, m = -1;
    EXPECT_EQ(MinutosAHoraCon(90, ":", h, m), "01:30");
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(MinutosAHoraCon(1500, ":", h, m), "25:00");
    EXPECT_EQ(MinutosAHoraCon(0, ":", h, m), "00:00");
    EXPECT_EQ(MinutosAHoraCon(90, "h", h, m), "01h30");
    h = -1;
    m = -1;
    EXPECT_EQ(MinutosAHoraCon(90, ".", h, m), "1.50");
    EXPECT_EQ(MinutosAHoraCon(30, ".", h, m), ".50");
    EXPECT_EQ(h, -1); // not set with "."
    EXPECT_EQ(m, -1);
    LocaleFijo l(kArgentina);
    EXPECT_EQ(MinutosAHoraCon(90, ".", h, m), "1.50");
    EXPECT_EQ(MinutosAHora(75, true), "01:15");
}

TEST(SeparaTexto, Tabla)
{
    struct Caso {
        QString texto;
        QStringList partes;
    };
    const Caso casos[] = {
        {"a,b", {"a", "b", ""}},
        {"a,,b", {"a", "", "b", ""}},
        {"", {""}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"abc", {"abc", ""}},
    };
    for (const Caso& c : casos) {
        QString t = c.texto;
        QStringList partes{"viejo"};
        SeparaTexto(t, ",", partes);
        EXPECT_EQ(partes, c.partes) << c.texto.toStdString();
        EXPECT_TRUE(t.isEmpty());
    }
}

TEST(ColumnaPorTitulo, BuscaSinMayusculas)
{
    QStandardItemModel m(0, 3);
    m.setHorizontalHeaderLabels({"Codigo", "Descripcion", "Precio"});
    EXPECT_EQ(ColumnaPorTitulo(&m, "DESCRIPCION"), 1);
    EXPECT_EQ(ColumnaPorTitulo(&m, "precio"), 2);
    EXPECT_EQ(ColumnaPorTitulo(&m, "Costo"), -1);
    EXPECT_EQ(ColumnaPorTitulo(QStringList{"a", "B"}, "b"), 1);
}

TEST(ArmaCondicionOr, Casos)
{
    EXPECT_EQ(ArmaCondicionOr(" idarticulo ", "=", {"A1", "B2"}, " OR ", "'"),
              " idarticulo ='A1' OR  idarticulo ='B2'");
    EXPECT_EQ(ArmaCondicionOr("x", "=", {"1", " ", "2"}, " OR ", "", false, true), "x=1 OR x=2");
    EXPECT_EQ(ArmaCondicionOr("x", "=", {" ", "2"}, " OR ", "", false, true), "x=  OR x=2"); // index 0 always used
    EXPECT_EQ(ArmaCondicionOr("x", "=", {"1"}, " OR ", "", true), "x=1 OR x is null ");
    EXPECT_EQ(ArmaCondicionOr("x", "=", {}, " OR ", "'"), "1=1");
    // A quoted value cannot end its literal.
    EXPECT_EQ(ArmaCondicionOr("x", "=", {"O'B"}, " OR ", "'"), "x='O''B'");
}

TEST(ListaTotalizador, PosicionYLimpieza)
{
    gListaTotalizador = {{QString("Bebidas") + QChar(0), "1"}, {QString(QChar(255)) + " Comidas ", "2"}};
    EXPECT_EQ(PosicionEnListaControl("bebidas"), 0);
    EXPECT_EQ(PosicionEnListaControl(" COMIDAS"), 1);
    EXPECT_EQ(PosicionEnListaControl("Postres"), -1);
    Reset();
    EXPECT_EQ(PosicionEnListaControl("bebidas"), -1);
    EXPECT_EQ(LimpiaTextoControl(QString(" a\nb") + QChar(0) + QChar(255) + " "), "ab");
}

TEST(Archivos, ExisteYCopia)
{
    QTemporaryDir dir;
    const QString origen = dir.filePath("origen.bin");
    EXPECT_FALSE(ExisteArchivoSinComillas(origen));
    EXPECT_FALSE(ExisteArchivoSinComillas(dir.path())); // a folder
    EXPECT_FALSE(CopiaArchivo(origen, dir.filePath("x.bin")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.bin")));

    for (qint64 largo : {0, 1, 32767, 32768, 40000, 100000}) {
        QByteArray datos(largo, '\0');
        for (qint64 i = 0; i < largo; ++i)
            datos[i] = char((i * 7 + 3) % 251);
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(datos);
        f.close();
        EXPECT_TRUE(ExisteArchivoSinComillas("\"" + origen + "\""));
        const QString destino = dir.filePath("destino.bin");
        {
            QFile d(destino); // a longer old destination is emptied first
            ASSERT_TRUE(d.open(QIODevice::WriteOnly));
            d.write(QByteArray(200000, 'z'));
        }
        ASSERT_TRUE(CopiaArchivo(origen, destino)) << largo;
        QFile d(destino);
        ASSERT_TRUE(d.open(QIODevice::ReadOnly));
        EXPECT_EQ(d.readAll(), datos) << largo;
    }
}

} // namespace test_formato
