/*
 * Checks how errors are reported: the box shown to the operator, the line added to KXERR.LOG with
 * the answer given, and the AUX_ERR row kept for a failed statement. The tests queue an answer,
 * raise the report and then read the file or the table back. The log goes to the temporary folder
 * unless RutaLogErrores has been called with a program folder that can be written; that call also
 * changes the path held by gExtUtil(), which later reports use.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CfgTestFixture.h"
#include "ModErrores.h"
#include "Operator.h"
#include "Paths.h"

namespace test_errores {

using namespace ModErrores;

namespace {

class Errores : public CfgTest {
protected:
    QString LogTemporal() const { return Paths::AgregaBarra(temp.path()) + "KXERR.LOG"; }
    // A file that cannot be opened gives an empty list, the same as an empty one, so a test can
    // ask for "nothing written" without the file existing. Each line ends in CR LF, so the split
    // leaves an empty last piece that is dropped: two lines split into three pieces and come back
    // as two.
    static QStringList Lineas(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString todo = QString::fromUtf8(f.readAll());
        QStringList l = todo.split("\r\n");
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // The date and time the line begins with, then the rest exactly.
    static void EsperaLinea(const QString& linea, const QString& resto)
    {
        static const QRegularExpression fecha(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d"));
        const auto m = fecha.match(linea);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(m.hasMatch()) << linea.toStdString();
        // The stamp is 10 characters of date, a blank and 8 of time, 19 in all, so the remainder
        // starts with the blank that precedes the text.
        EXPECT_EQ(linea.mid(19), resto);
    }
};

// One row per button set and answer, with the word the log must show for that answer. A lone OK is
// logged with no word.
struct CasoRespuesta {
    int botones;
    int respuesta;
    const char* palabra;
};

} // namespace

TEST_F(Errores, MuestraErrorLogsOneLinePerAnswerInTheTemporaryFolder)
{
    const CasoRespuesta casos[] = {
        {MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, MsgBoxResult::Retry, "Reintentar"},
        {MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, MsgBoxResult::Ignore, "Ignorar"},
        {MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, MsgBoxResult::Abort, "Abortar"},
        {MsgBoxStyle::RetryCancel, MsgBoxResult::Cancel, "Cancelar"},
        {MsgBoxStyle::YesNo, MsgBoxResult::Yes, "Si"},
        {MsgBoxStyle::YesNo, MsgBoxResult::No, "No"},
        {MsgBoxStyle::OKOnly, MsgBoxResult::OK, ""},
    };
    // The blanks around the description are there to be trimmed: neither the box nor the log line
    // below has them.
    const ProgramError e(3704, QStringLiteral("  La operacion no esta permitida  "), QStringLiteral("DB_Dll"));
    for (const auto& c : casos) {
        TestOperator().answerMsgBox(c.respuesta);
        // The operator's choice is handed back unchanged, so callers can act on it; writing the
        // log does not alter it.
        EXPECT_EQ(MuestraError(e, c.botones, "AsegurarConexion"), c.respuesta);
        EXPECT_EQ(TestOperator().shown().back().style, c.botones);
    }
    const QStringList lineas = Lineas(LogTemporal());
    // It has to stop the test on a mismatch, because the loop uses the line index to pick from
    // casos and an extra line would read past its end.
    ASSERT_EQ(lineas.size(), int(std::size(casos)));
    for (int i = 0; i < lineas.size(); ++i)
        EsperaLinea(lineas[i], QStringLiteral(" Rutina: - AsegurarConexion Mensaje Ha ocurrido el Siguiente Error (3704) "
                                              "La operacion no esta permitida Respondio : ")
                                   + QString::fromLatin1(casos[i].palabra));
    EXPECT_EQ(TestOperator().messages().first(),
              "Ha ocurrido el Siguiente Error (3704) La operacion no esta permitida");
    // The title joins the error's source and the routine with a dash. When no routine is given, as
    // in the next test, the dash disappears too.
    EXPECT_EQ(TestOperator().titles().first(), "DB_Dll - AsegurarConexion Aviso al operador!!! - 2 ");
}

TEST_F(Errores, MuestraErrorDefaultsAndWithoutRoutine)
{
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    // Neither buttons nor routine are given: the box falls back to style 18, and the log line
    // keeps the empty place of the routine as two blanks after "Rutina:".
    EXPECT_EQ(MuestraError(ProgramError(13, "Tipos no coinciden", "Tarvel")), MsgBoxResult::Ignore);
    EXPECT_EQ(TestOperator().shown().back().style, 18);
    EXPECT_EQ(TestOperator().titles().back(), "Tarvel Aviso al operador!!! - 2 ");
    const QStringList lineas = Lineas(LogTemporal());
    ASSERT_EQ(lineas.size(), 1);
    EsperaLinea(lineas[0], " Rutina:  Mensaje Ha ocurrido el Siguiente Error (13) Tipos no coinciden Respondio : Ignorar");
}

TEST_F(Errores, ErrorNumberZeroShowsAndWritesNothing)
{
    // Number 0 counts as no error. No answer is queued, since no box may appear, and the result is
    // 0 even though a routine is named.
    EXPECT_EQ(MuestraError(ProgramError(0, "nada"), std::nullopt, "Rutina"), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
    EXPECT_TRUE(Lineas(LogTemporal()).isEmpty());
}

TEST_F(Errores, LogGoesToTheProgramFolderWhenWritable)
{
    QTemporaryDir programa;
    // Besides returning the path, this call sets it as the log for later errors, as the check on
    // gExtUtil() shows.
    const QString ruta = RutaLogErrores(programa.path());
    EXPECT_EQ(ruta, Paths::AgregaBarra(programa.path()) + "KXERR.LOG");
    EXPECT_EQ(gExtUtil().ArchivoErrores(), ruta);
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    EXPECT_EQ(TratamientoErroresComun(ProgramError(5, "Llamada no valida", "Src"), 18, "Cfg"), MsgBoxResult::Retry);
    const QStringList lineas = Lineas(ruta);
    ASSERT_EQ(lineas.size(), 1);
    EsperaLinea(lineas[0], " Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (5) Llamada no valida Respondio : Reintentar");
    // The line is written in one place only; the temporary folder gets no second copy.
    EXPECT_TRUE(Lineas(LogTemporal()).isEmpty());
}

TEST_F(Errores, LogFallsBackToTheTemporaryFolderWhenTheProgramFolderIsNotWritable)
{
    // A folder under a regular file cannot exist, whoever runs the test.
    QTemporaryDir base;
    QFile archivo(base.filePath("soy_un_archivo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    const QString programa = base.filePath("soy_un_archivo/programa");
    // With the program folder out of reach, the path returned and the one kept in gExtUtil() both
    // turn to the temporary folder, so the next error is still logged.
    const QString ruta = RutaLogErrores(programa);
    EXPECT_EQ(ruta, LogTemporal());
    EXPECT_EQ(gExtUtil().ArchivoErrores(), LogTemporal());
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    TratamientoErroresComun(ProgramError(91, "Variable de objeto no establecida", "Src"), 18, "RutaLog");
    const QStringList lineas = Lineas(LogTemporal());
    ASSERT_EQ(lineas.size(), 1);
    EsperaLinea(lineas[0], " Rutina: - RutaLog Mensaje Ha ocurrido el Siguiente Error (91) Variable de objeto no "
                           "establecida Respondio : Abortar");
}

TEST_F(Errores, AnUnwritableLogLosesTheLineButTheAnswerStands)
{
    QFile archivo(temp.filePath("bloqueo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    // Now the fallback folder is impossible as well, being under a regular file, so there is
    // nowhere to write the line.
    qputenv("TEMP", temp.filePath("bloqueo/sub").toUtf8());
    TestOperator().answerMsgBox(MsgBoxResult::Retry);
    EXPECT_EQ(MuestraError(ProgramError(3704, "x", "s")), MsgBoxResult::Retry);
}

TEST_F(Errores, FailedStatementRow)
{
    ModGlobal::gUsuarioSistema = "O'Neil";
    // Passed by reference and empty, so the call fills it with the default process name and the
    // caller can read it afterwards.
    QString proceso;
    const QString sentencia = "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'D''Angelo'";
    // The description has 300 characters and is stored cut to 250, while the statement is kept
    // whole. The apostrophes in the statement and in the user name must come back exactly as they
    // were given.
    RegistraErrorSQL(sentencia, proceso, 2627, QString(300, QChar('d')));
    EXPECT_EQ(proceso, "Tarvel");
    ASSERT_EQ(db->count("AUX_ERR"), 1);
    EXPECT_EQ(db->scalar("SELECT Proceso FROM AUX_ERR").toString(), "Tarvel");
    EXPECT_EQ(db->scalar("SELECT Error FROM AUX_ERR").toInt(), 2627);
    EXPECT_EQ(db->scalar("SELECT LENGTH(Descripcion) FROM AUX_ERR").toInt(), 250);
    EXPECT_EQ(db->scalar("SELECT sql FROM AUX_ERR").toString(), sentencia);
    EXPECT_EQ(db->scalar("SELECT Usuario FROM AUX_ERR").toString(), "O'Neil");
    EXPECT_FALSE(db->scalar("SELECT PC FROM AUX_ERR").toString().isEmpty());
    // Stamped to the minute, in the suite's text form "dd/mm/yy hh:mm".
    const QString fecha = db->scalar("SELECT Fecha FROM AUX_ERR").toString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(fecha).hasMatch()) << fecha.toStdString();
    EXPECT_EQ(fecha.left(8), QDate::currentDate().toString("dd/MM/yy"));

    // A process name that is already set is kept, in contrast to the empty one above.
    RegistraErrorSQL("SELECT 1", QStringLiteral("Replicacion"), 547, "fk");
    EXPECT_EQ(db->count("AUX_ERR", "Proceso = 'Replicacion'"), 1);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Errores, FailedStatementRowIsLostQuietlyWithoutTheTable)
{
    // With the table gone the insert must fail. Messages are turned off so that this second
    // failure brings up no box, and the caller's process name is left as it was.
    db->exec("DROP TABLE AUX_ERR");
    ModGlobal::gDB().SinMensajes = true;
    QString proceso = "P";
    RegistraErrorSQL("SELECT 1", proceso, 1, "x");
    EXPECT_EQ(proceso, "P");
}

TEST_F(Errores, ContieneApostrofe)
{
    EXPECT_TRUE(ContieneApostrofe("D'Angelo"));
    EXPECT_TRUE(ContieneApostrofe("'"));
    EXPECT_FALSE(ContieneApostrofe(""));
    // Only the straight single quote counts; double quotes and the acute accent do not.
    EXPECT_FALSE(ContieneApostrofe("Comillas \" y acento ´"));
}

} // namespace test_errores
