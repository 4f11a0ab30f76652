/*
 * Checks how the bar finds its context and its style: parameters come from the command line,
 * database and user names from there or the environment, and the style number from sections of an
 * INI file whose names are built from that context. The tests change these inputs step by step
 * within one body, so later expectations depend on what earlier lines set or wrote. The fixture
 * restores the environment and command line after each test.
 */
#include "UtilVekFixture.h"

namespace test_modutilvekbar {

using namespace ModUtilVekBar;

using ModUtilVekBarTest = UtilVekTest;

TEST_F(ModUtilVekBarTest, ValorParametroReadsTheCommandLineItem)
{
    struct Caso {
        const char* linea;
        const char* esperado;
    };
    // The second line covers three rules at once: the name matches in any case, blanks around the
    // equals sign are dropped, and the quotes go while the space inside them stays.
    const Caso casos[] = {
        {"@Server=X;@DbName=VENTAS;@Usuario=ana", "VENTAS"},
        {"@server=x;@dbname = \"MI BASE\" ;@Caja=2", "MI BASE"},
        {"@DBNAME=ULTIMA", "ULTIMA"},
        {"@DbName VENTAS;@Caja=2", ""},  // no "=" after the name
        {"@Server=X;@Caja=2", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SetLineaComando(QString::fromLatin1(c.linea));
        EXPECT_EQ(ValorParametro(QStringLiteral("@dbname")), QString::fromLatin1(c.esperado)) << c.linea;
    }
    EXPECT_EQ(ValorParametro(QStringLiteral("  ")), QString());
}

TEST_F(ModUtilVekBarTest, BaseContextoPrecedence)
{
    EXPECT_EQ(BaseContexto(), QStringLiteral("VENTAS"));
    // Without @DbName the environment decides. The variables are added from weakest to strongest,
    // so each answer shows the new one winning: GDBNAME over DBNAME, then QRT_DBNAME, trimmed,
    // over both.
    SetLineaComando(QStringLiteral("@Server=X"));
    qputenv("DBNAME", "DB3");
    qputenv("GDBNAME", "DB2");
    EXPECT_EQ(BaseContexto(), QStringLiteral("DB2"));
    qputenv("QRT_DBNAME", " DB1 ");
    EXPECT_EQ(BaseContexto(), QStringLiteral("DB1"));
    qunsetenv("QRT_DBNAME");
    qunsetenv("GDBNAME");
    qunsetenv("DBNAME");
    EXPECT_EQ(BaseContexto(), QStringLiteral("DEFAULT"));
    EXPECT_EQ(UsuarioContexto(), QStringLiteral("ana"));
    // USER still holds "ana" here, so DEFAULT shows that it is not used as a fallback.
    qunsetenv("USERNAME");
    EXPECT_EQ(UsuarioContexto(), QStringLiteral("DEFAULT"));
}

TEST_F(ModUtilVekBarTest, RutaIniAndLeeIni)
{
    // No file exists yet, so the name comes back as it was asked for; once WriteIni has run, the
    // same request returns the spelling found on disk.
    EXPECT_EQ(RutaIni(QStringLiteral("zm400qt.ini")), Dir() + QStringLiteral("zm400qt.ini"));
    WriteIni("[Uno]\r\nClave=valor\r\nVacia=\r\n");
    EXPECT_EQ(RutaIni(QStringLiteral("zm400qt.ini")), Dir() + QStringLiteral("ZM400qt.INI"));
    EXPECT_EQ(RutaIni(QStringLiteral("/otra/carpeta/a.ini")), QStringLiteral("/otra/carpeta/a.ini"));
    EXPECT_EQ(RutaIni(QStringLiteral("c:\\x\\a.ini")), QStringLiteral("c:\\x\\a.ini"));
    EXPECT_EQ(RutaIni(QStringLiteral(" ")), QString());
    EXPECT_EQ(LeeIni(QStringLiteral("zm400qt.ini"), QStringLiteral("UNO"), QStringLiteral("clave"), QStringLiteral("d")), QStringLiteral("valor"));
    // A key with an empty value gives the default, just as a missing section does.
    EXPECT_EQ(LeeIni(QStringLiteral("zm400qt.ini"), QStringLiteral("Uno"), QStringLiteral("Vacia"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(LeeIni(QStringLiteral("zm400qt.ini"), QStringLiteral("Dos"), QStringLiteral("Clave"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(AgregarBarraFinal(QStringLiteral(" /a/b ")), QStringLiteral("/a/b/"));
    EXPECT_EQ(AgregarBarraFinal(QStringLiteral("c:\\a\\")), QStringLiteral("c:\\a\\"));
    EXPECT_EQ(AgregarBarraFinal(QStringLiteral("  ")), QString());
}

TEST_F(ModUtilVekBarTest, StyleSearchFromIniFixture)
{
    struct Caso {
        const char* ini;
        int estilo;
        const char* nota;
    };
    // The expected style is the stored number plus one, so Styles=3 gives 4, while 7 falls outside
    // the range and gives 2. In the overflow case neither the later Styles=1 (which would give 2)
    // nor Estilo=3 (which would give 4) is used, and the result stays at 1.
    const Caso casos[] = {
        {"[ANAStyles]\r\nStyles=2\r\n[ANA_VENTASStyles]\r\nStyles=3\r\n", 3, "user section first"},
        {"[ANA_VENTASStyles]\r\nStyles=3\r\n", 4, "user and database"},
        {"[VENTAS_VENTASStyles]\r\nStyles=0\r\n", 1, "database section"},
        {"[ANAStyles]\r\nStyles=abc\r\n", 1, "non-numeric counts as 0"},
        {"[ANAStyles]\r\nStyles=150\r\n[ANA_VENTASStyles]\r\nStyles=4\r\n", 5, "150 skips the section"},
        {"[OtraStyles]\r\nStyles=7\r\n", 2, "first ...Styles section, 7 maps to 2"},
        {"[Nada]\r\nX=1\r\n", 1, "ExtIni read answers 0"},
        {"[ANAStyles]\r\nStyles=40000\r\n[ANA_VENTASStyles]\r\nStyles=1\r\n[UtilVekBar_VENTAS]\r\nEstilo=3\r\n", 1,
         "overflow ends the section search"},
        {"[ANAStyles]\r\nStyles=2.5\r\n", 3, "2.5 rounds to even 2"},
    };
    for (const Caso& c : casos) {
        WriteIni(c.ini);
        EXPECT_EQ(LeerEstiloBarra(QString(), QString()), c.estilo) << c.nota;
    }
    // The computer variant comes right after the user's own section.
    qputenv("COMPUTERNAME", "caja1");
    WriteIni("[CAJA1|ANAStyles]\r\nStyles=4\r\n[ANA_VENTASStyles]\r\nStyles=1\r\n");
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 5);
    EXPECT_EQ(SeccionEstilo(QStringLiteral("zm400qt.ini"), QStringLiteral("ana"), QStringLiteral("ventas")),
              QStringLiteral("CAJA1|ANAStyles"));
    // Context names given by the control win over the environment.
    WriteIni("[PEPEStyles]\r\nStyles=2\r\n");
    // USERNAME is still "ana", whose section is absent from this file, so 3 can come only from the
    // name passed in.
    EXPECT_EQ(LeerEstiloBarra(QStringLiteral("pepe"), QString()), 3);
    // An empty ExtIni value lets the database's bar setting decide.
    WriteIni("[ANAStyles]\r\nStyles=\r\n[UtilVekBar_VENTAS]\r\nEstilo=2\r\n");
    // The database name VENTAS comes from the fixture's command line, and Estilo=2 maps to 3 like
    // a Styles value.
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 3);
    EXPECT_EQ(MapearEstilo(-1), 2);
    EXPECT_EQ(MapearEstilo(4), 5);
    EXPECT_EQ(PrimeraSeccionEstilos(QStringLiteral("zm400qt.ini")), QStringLiteral("ANAStyles"));
}

// Each search reads the file as it stands: one created under another case, renamed, or changed
// since the last search is seen by the next one.
TEST_F(ModUtilVekBarTest, StyleSearchSeesTheFileAsItStandsNow)
{
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 1);
    const QString otro = Dir() + QStringLiteral("zm400QT.ini");
    const auto escribe = [&](const QString& ruta, const QByteArray& texto) {
        QFile f(ruta);
        // A failed assertion here leaves only the lambda; the test itself goes on to its next
        // check.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };
    escribe(otro, "[ANA_VENTASStyles]\r\nStyles=3\r\n");
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 4);
    // The new text has the same length as the old, so a reader that compared file sizes alone
    // would miss the change and still answer 4.
    escribe(otro, "[ANA_VENTASStyles]\r\nStyles=1\r\n");
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 2);
    ASSERT_TRUE(QFile::rename(otro, Dir() + QStringLiteral("ZM400QT.INI")));
    // Only the spelling of the name changed, so the style must stay at 2; a path remembered from
    // the last search could fail here.
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 2);
    ASSERT_TRUE(QFile::remove(Dir() + QStringLiteral("ZM400QT.INI")));
    // With the file gone the answer returns to 1, the same as before it was created.
    EXPECT_EQ(LeerEstiloBarra(QString(), QString()), 1);
}

} // namespace test_modutilvekbar
