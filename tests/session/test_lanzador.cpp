/*
 * Checks how menu items, documents and web addresses are turned into start requests for the
 * system, and what the operator is told when a start fails. The fixture sets up a known session
 * and a shell hook that stores requests instead of starting anything, so the tests compare the
 * stored program, arguments and mode. Messages go to TestOperator, whose answer is queued before
 * the call that shows one. One test takes the hook away and starts a real process.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "ScriptedOperator.h"

namespace test_lanzador {

using namespace ModLanzador;

namespace {

// Gives each test its own program folder and its own list of requests. MenuExes finds sibling
// programs in that folder through TARVEL_PROGRAM_DIR, so a program counts as installed once
// Programa has written its file.
class Lanzador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resets come before the assignments below, since a later reset would wipe the session
        // values that the expected command line is built from.
        ModGlobal::ResetSessionGlobals();
        ModInicio::ResetModInicio();
        ResetExtUtil();
        qputenv("TARVEL_PROGRAM_DIR", carpeta.path().toUtf8());
        gExtUtil().setArchivoErrores(carpeta.filePath("KXERR.LOG"));
        // Answering true means the system took the request. The task pointer is tested first
        // because a request may come without one. The lambda holds this, so it must not outlive
        // the fixture.
        ExtSistema::SetShellHook([this](const ExtSistema::ShellRequest& r) {
            pedidos.push_back(r);
            if (r.tarea) *r.tarea = kTarea;
            return true;
        });
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = "SRV01\\SQLEXPRESS";
        db.gDBName = "VENTAS";
        ModGlobal::gUsuarioSistema = "ana";
        ModGlobal::gClaveUsuario = "secreto";
        ModGlobal::gCaja = "3";
    }
    void TearDown() override
    {
        // Both hooks may refer to objects of the finished test, so they are emptied here, before
        // the next test can call them.
        ExtSistema::SetShellHook({});
        SetSolicitaTicket({});
        qunsetenv("TARVEL_PROGRAM_DIR");
        ModGlobal::ResetSessionGlobals();
        ResetExtUtil();
    }
    // Writes a shell script that does nothing, marks it executable and gives back its full path
    // for comparing with destino. The real-start test can run the same file.
    QString Programa(const QString& nombre)
    {
        const QString ruta = carpeta.filePath(nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return ruta;
    }
    // Takes its texts by value because MenuExes may change the parameter. The result starts at 0,
    // so 0 means that no start was reported.
    long Lanza(QString opcion, QString parametro = QString())
    {
        long resultado = 0;
        MenuExes(opcion, parametro, resultado);
        return resultado;
    }

    QTemporaryDir carpeta;
    std::vector<ExtSistema::ShellRequest> pedidos;
    // Differs from 0 and from the bare 1 that web items give, so a test can tell a passed-on task
    // number from a success flag.
    static constexpr qint64 kTarea = 4242;
};

// The whole argument expected for the session of SetUp. The key @ParametroAdicional= appears twice
// because the test passes that same text as the parameter, and the launcher puts it after its own
// key.
const char* kLinea = " ; @server=SRV01\\SQLEXPRESS; @dbname=VENTAS; @usuario=ana; @Password=VENTAS; "
                     "@ParametroAdicional=@ParametroAdicional=; rivo@ ; @UsuarioLogeado = ana; @Caja=3;";

TEST_F(Lanzador, SiblingGetsTheCommandLineAsOneArgument)
{
    const QString artorn = Programa("Artorn");
    EXPECT_EQ(Lanza("shell:Artorn", "@ParametroAdicional="), kTarea) << "the started program's task number";
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].programa);
    EXPECT_EQ(pedidos[0].destino, artorn);
    EXPECT_EQ(pedidos[0].argumentos, QStringList({kLinea}));
    // The operator's password never goes on a command line.
    EXPECT_FALSE(pedidos[0].argumentos.join(' ').contains("secreto"));
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Calls MenuExes directly, as Lanza would hide the change to the caller's parameter. "@IDARTICULO=
// 123" is cut after the blank, and "123" is what both the caller and the command line get.
TEST_F(Lanzador, ParameterWithABlankLosesItsFirstWord)
{
    Programa("Tolvar");
    QString opcion = "SHELL:Tolvar";
    QString parametro = "@IDARTICULO= 123";
    long resultado = 0;
    MenuExes(opcion, parametro, resultado);
    EXPECT_EQ(parametro, "123");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].argumentos.value(0).contains("; @ParametroAdicional=123; "));
}

// The item's extension is no bar either way: "Fichor.EXE" finds the file of that very name, and
// "Pendrel.exe" finds the file "pendrel". The shell: prefix is also taken in either case.
TEST_F(Lanzador, ProgramFileFoundWithoutRegardToCaseOrExtension)
{
    const QString fichor = Programa("Fichor.EXE");
    EXPECT_EQ(Lanza("SHELL:Fichor.EXE", "@IDARTICULO=  17"), kTarea);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].destino, fichor);
    const QString pendrel = Programa("pendrel");
    EXPECT_EQ(Lanza("shell:Pendrel.exe"), kTarea);
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].destino, pendrel);
}

TEST_F(Lanzador, RealStartGivesTheProcessNumber)
{
    ExtSistema::SetShellHook({});
    Programa("Artorn");
    const long tarea = Lanza("shell:Artorn");
    EXPECT_GT(tarea, 1) << "a process number, not a bare success flag";
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A sibling that is not installed, or that the system would not start, is told once, by its name
// and what it is: no error number, no path, no "Opcion no Implementada!" after it.
TEST_F(Lanzador, MissingSiblingIsToldOnceByName)
{
    // With instalado the file exists and the hook refuses the start; without it there is no file
    // to start. The refusing hook records nothing and stays for later rows, so the rows without a
    // file come first, while the recording hook can still prove that no request was made.
    struct Caso {
        const char* opcion;
        bool instalado;
        const char* texto;
    } casos[] = {
        {"shell:Artorn", false, "El programa Artorn (el editor de artículos) no está instalado en esta estación."},
        {"SHELL:Fichor.EXE", false, "El programa Fichor (la ficha de stock) no está instalado en esta estación."},
        {"shell:Otro", false, "El programa Otro no está instalado en esta estación."},
        {"shell:Pendrel", true, "El programa Pendrel (el aumento global de precios) no se pudo iniciar."},
    };
    for (const Caso& c : casos) {
        TestOperator().clear();
        if (c.instalado) {
            Programa("Pendrel");
            ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return false; });
        }
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        EXPECT_EQ(Lanza(c.opcion), 0) << c.opcion;
        EXPECT_EQ(TestOperator().messages(), QStringList({QString::fromUtf8(c.texto)})) << c.opcion;
        EXPECT_EQ(TestOperator().titles().value(0), QString::fromUtf8("Atención"));
        EXPECT_TRUE(pedidos.empty());
    }
}

// SRV01 is gServidor without its instance name. It replaces localhost in any letter case, in the
// host and in the query alike, and the port stays. The result is 1, not kTarea.
TEST_F(Lanzador, LocalWebModuleOpensOnTheServersHost)
{
    EXPECT_EQ(Lanza("shell:http://LOCALHOST:5055/stock?x=localhost"), 1);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].operacion, "open");
    EXPECT_EQ(pedidos[0].destino, "http://SRV01:5055/stock?x=SRV01");
}

TEST_F(Lanzador, OwnPathAndDocuments)
{
    const QString ruta = Programa("propio");
    // The path is given with backslashes on every platform, and the request must still carry the
    // form that the file system uses.
    EXPECT_EQ(Lanza("shell:" + QDir::toNativeSeparators(ruta).replace('/', '\\')), kTarea);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].destino, ruta);

    // Emptied so that the two documents below stand at positions 0 and 1. The flag of AbrirArchivo
    // picks the mode: true gives 6, false gives 1.
    pedidos.clear();
    AbrirArchivo("/tmp/un documento.pdf", true);
    AbrirArchivo("\"/tmp/ya citado.pdf\"", false);
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].destino, "/tmp/un documento.pdf");
    EXPECT_EQ(pedidos[0].modo, 6);
    EXPECT_EQ(pedidos[1].modo, 1);
}

// An address of blanks is answered with a message and never reaches the shell. The operator is not
// cleared between the two halves, so the refused address gives the message at index 1.
TEST_F(Lanzador, EmptyAndRefusedAddresses)
{
    TestOperator().answerMsgBox(1);
    AbrirURL("   ");
    EXPECT_EQ(TestOperator().messages(), QStringList({"URL vacia"}));
    EXPECT_EQ(TestOperator().titles(), QStringList({"Tarvel"}));
    EXPECT_TRUE(pedidos.empty());
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return false; });
    TestOperator().answerMsgBox(1);
    AbrirURL("http://x.y");
    EXPECT_TRUE(TestOperator().messages().value(1).startsWith("No se pudo abrir la URL: http://x.y\r\nCodigo: "));
}

TEST(KesaCore, ModuleItems)
{
    struct Caso {
        const char* item;
        bool modulo;
        const char* base;
        const char* ruta;
    };
    const Caso casos[] = {
        {"msedge --app=\"https://nube.ejemplo.com/ventas/panel?directo=1#x\" --x", true, "https://nube.ejemplo.com",
         "ventas/panel"},
        {"msedge --app='http://h:8080//stock?directo=1'", true, "http://h:8080", "stock"},
        {"msedge --new-window --app=https://h/m?directo=1 --otro", true, "https://h", "m"},
        {"msedge --app=https://h/m?directo=0", false, "", ""},
        {"msedge --app=https://h/?directo=1", false, "", ""},
        {"msedge https://h/m?directo=1", false, "", ""},
        {"msedge", false, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        QString base, ruta;
        EXPECT_EQ(LeeModuloKesaCore(c.item, base, ruta), c.modulo);
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(ruta, c.ruta);
    }
}

// The result is 1 even though opening failed, because a recognised module counts as handled. Only
// the last line of the message is fixed, hence endsWith.
TEST_F(Lanzador, CloudModuleWithoutItsClientReportsTheFailure)
{
    TestOperator().answerMsgBox(1);
    EXPECT_EQ(Lanza("shell:msedge --app=https://h/m?directo=1"), 1);
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_EQ(TestOperator().shown()[0].title, "KesaCore");
    EXPECT_TRUE(TestOperator().shown()[0].text.endsWith("\r\nNo se pudo abrir KesaCore."));
    EXPECT_EQ(TestOperator().shown()[0].style, MsgBoxStyle::Critical);
    // Without messages the module still counts as taken, and nothing is shown.
    EXPECT_TRUE(AbrirModuloKesaCore("msedge --app=https://h/m?directo=1", false));
    EXPECT_EQ(TestOperator().shown().size(), 1u);
}

TEST_F(Lanzador, CloudModuleRequestCarriesTheSession)
{
    PedidoTicket visto;
    // Refusing the ticket stops the opening at this point, after the request has been copied for
    // the checks. The error text set here becomes the first line of the message.
    SetSolicitaTicket([&](const PedidoTicket& p, QString&, QString& error) {
        visto = p;
        error = "sin ticket";
        return false;
    });
    TestOperator().answerMsgBox(1);
    EXPECT_TRUE(AbrirModuloKesaCore("msedge --app=https://h/ventas?directo=1", true));
    EXPECT_EQ(visto.base, "https://h");
    EXPECT_EQ(visto.modulo, "ventas");
    EXPECT_EQ(visto.baseDatos, "VENTAS");
    EXPECT_TRUE(visto.sesion.startsWith("Tarvel|ana|"));
    EXPECT_EQ(TestOperator().messages(), QStringList({"sin ticket\r\nNo se pudo abrir KesaCore."}));
}

// Without --app the item is handled as a plain browser start, so a failure gives 0 and a message
// that quotes the item.
TEST_F(Lanzador, EdgeItemThatIsNoModule)
{
    // No browser here, and the system's folders of it are not set.
    const QByteArray pf = qgetenv("ProgramFiles");
    // The environment belongs to the whole process, so the old value is put back at the end. The
    // checks in between are EXPECTs, which let the test reach that line even when they fail.
    qunsetenv("ProgramFiles");
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return false; });
    TestOperator().answerMsgBox(1);
    EXPECT_EQ(Lanza("shell:msedge --new-window https://h"), 0);
    EXPECT_EQ(TestOperator().messages(), QStringList({"No se pudo abrir Microsoft Edge.\r\nmsedge --new-window https://h"}));
    if (!pf.isEmpty()) qputenv("ProgramFiles", pf);
}

} // namespace

} // namespace test_lanzador
