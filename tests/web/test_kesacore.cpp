#include <QStringList>

#include <gtest/gtest.h>

#include "../common/CommonFixture.h"
#include "../platform/LocalHttpServer.h"
#include "ConexionesRemotas.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "cloud/EnlacesPublicos.h"
#include "cloud/ModKesaCore.h"

namespace test_kesacore {

namespace {

// The cloud service is a local stand-in on loopback; Edge is the shell hook.
class KesaCore : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        TestDb::BuildSchema(ModGlobal::gDB().RutaBaseHermana("KX_ESTADISTICAS"));
        ConexionesRemotas::VerificaConexionKX();
        ASSERT_TRUE(ModGlobal::gDBEstadisticas().gOpenFlag);
        ModGlobal::gClaveUsuario = QString::fromUtf8("cl ñ");
        m_equipo = qgetenv("COMPUTERNAME");
        qputenv("COMPUTERNAME", "PC 1");
        m_hostAnterior = ModKesaCore::gHostCentral;
        ModKesaCore::gHostCentral = "central.invalid";
        HttpClient::Timeouts t;
        t.resolveMs = t.connectMs = t.sendMs = 500;
        t.receiveMs = 2000;
        ModKesaCore::SetTiempos(t);
        EnlacesPublicos::SetTiempos(t);
        ExtSistema::SetShellHook([this](const ExtSistema::ShellRequest& r) {
            abiertos << r.destino + " " + r.argumentos.join(' ');
            return true;
        });
    }
    void TearDown() override
    {
        ExtSistema::SetShellHook(nullptr);
        ModKesaCore::gHostCentral = m_hostAnterior;
        ModKesaCore::SetTiempos(HttpClient::Timeouts());
        EnlacesPublicos::SetTiempos(HttpClient::Timeouts());
        if (m_equipo.isEmpty()) qunsetenv("COMPUTERNAME");
        else qputenv("COMPUTERNAME", m_equipo);
        CommonDbTest::TearDown();
    }
    QString Comando(const QString& ruta) { return "msedge --app=\"" + srv.base() + ruta + "\""; }
    QString Cuerpo(int i) const
    {
        const QByteArray r = srv.requests().at(i);
        return QString::fromUtf8(r.mid(r.indexOf("\r\n\r\n") + 4));
    }
    QString IdGuardado() { return db->scalar("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'KESACORE_IDBASE'").toString(); }

    LocalHttpServer srv;
    QStringList abiertos;

private:
    QByteArray m_equipo;
    QString m_hostAnterior;
};

} // namespace

TEST_F(KesaCore, TicketAbreElModuloEnModoApp)
{
    srv.setReply(200, " TCK 1/2 \r\n", "text/plain");
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1#x"), true));
    ASSERT_EQ(srv.requestLines(), QStringList({"POST /api/zt6/auth-ticket HTTP/1.1"}));
    const QString cuerpo = Cuerpo(0);
    EXPECT_TRUE(cuerpo.startsWith("servidor=%23SQLITE&baseDatos=")) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.contains("&usuarioSql=prueba&passwordSql=prueba&usuarioSistema=ANA&passwordSistema=cl%20%C3%B1"
                                "&modulo=ventas&nombreSesion=Tarvel%7CANA%7CPC%201"))
        << cuerpo.toStdString();
    EXPECT_FALSE(cuerpo.contains("idBaseCentral")); // not the central host: no base identifier needed
    EXPECT_TRUE(srv.requests().first().contains("application/x-www-form-urlencoded; charset=utf-8"));
    // The desktop's opener, the address whole.
    EXPECT_EQ(abiertos, QStringList({srv.base() + "/zt6/consume?t=TCK%201%2F2 "}));
    EXPECT_TRUE(TestOperator().shown().empty());
    // A browser the installation names gets the address as its one argument.
    ExtIni().GrabaIni("ZM400qt.INI", "Navegador", "Programa", "/opt/navegador de prueba/nav");
    abiertos.clear();
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1"), true));
    EXPECT_EQ(abiertos, QStringList({"/opt/navegador de prueba/nav " + srv.base() + "/zt6/consume?t=TCK%201%2F2"}));

    // Not a cloud module: the launcher opens it itself.
    EXPECT_FALSE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas"), true));
    EXPECT_FALSE(ModKesaCore::AbrirModuloKesaCore(Comando("/?directo=1"), true));
    EXPECT_EQ(srv.requests().size(), 2); // the two tickets above
}

// What the browser is handed: a web address, a blank in its path or query included (sent encoded,
// as one argument); nothing that is not http or https with a host.
TEST_F(KesaCore, UnaDireccionConBlancosSeAbreCodificada)
{
    const std::pair<const char*, bool> casos[] = {{"https://servidor/mi carpeta/consume?t=a b", true},
                                                  {"http://servidor/x", true},
                                                  {"http://ser vidor/x", false},
                                                  {"file:///etc/passwd", false},
                                                  {"javascript:alert(1)", false},
                                                  {"https://", false}};
    for (const auto& [direccion, web] : casos) {
        SCOPED_TRACE(direccion);
        EXPECT_EQ(ExtSistema::EsDireccionWeb(QString::fromLatin1(direccion)), web);
    }
    abiertos.clear();
    EXPECT_TRUE(ExtSistema().AbreDireccionWeb("https://servidor/mi carpeta/consume?t=a b"));
    EXPECT_EQ(abiertos, QStringList({"https://servidor/mi%20carpeta/consume?t=a%20b "}));
}

TEST_F(KesaCore, RechazoConIdBaseRequeridoPreguntaUnaVez)
{
    ModKesaCore::gHostCentral = "127.0.0.1";
    Config("KESACORE_IDBASE", "5");
    srv.setReply(428, "Falta idBase", "text/plain");
    TestOperator().answerInput(" 7 ").answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1"), true));
    ASSERT_EQ(srv.requests().size(), 2);
    EXPECT_TRUE(Cuerpo(0).endsWith("&idBaseCentral=5"));
    EXPECT_TRUE(Cuerpo(1).endsWith("&idBaseCentral=7"));
    EXPECT_EQ(IdGuardado(), "7");
    const QString error = TestOperator().messages().last();
    EXPECT_TRUE(error.startsWith("No se pudo obtener el ticket de KesaCore.\r\n\r\nHTTP: 428\r\n")) << error.toStdString();
    EXPECT_TRUE(error.contains("Pista: Falta configurar Cfg(\"KESACORE_IDBASE\")"));
    EXPECT_TRUE(error.endsWith("Respuesta KesaCore:\r\nFalta idBase"));
    EXPECT_FALSE(error.contains("prueba") && error.contains("passwordSql")); // no credential in the message
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(KesaCore, IdBaseResueltoOPedido)
{
    ModKesaCore::gHostCentral = "127.0.0.1";
    // Several bases for the account: the list, then the prompt.
    ModConfiguracion::GrabaCfgKX("LICENCIAPRINCIPAL", "L-99");
    srv.setReply(300, "5|Casa central\r\n\r\n8|Sucursal\r\n", "text/plain");
    TestOperator().answerMsgBox(MsgBoxResult::OK).answerInput("", false).answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1"), true));
    ASSERT_EQ(srv.requestLines(), QStringList({"POST /api/zt6/resolver-idbase HTTP/1.1"}));
    EXPECT_EQ(Cuerpo(0).toStdString(), "licenciaPrincipal=L-99&baseDatos=" +
                                           ModKesaCore::CodificaUrl(ModGlobal::gDB().gDBName).toStdString() +
                                           "&usuarioSql=prueba&passwordSql=prueba");
    const QStringList m = TestOperator().messages();
    ASSERT_EQ(m.size(), 2); // the input box is not a message
    EXPECT_EQ(m.at(0).toStdString(), "Hay mas de una base para esta licencia en KesaCore.\r\nCarga el Id correcto segun "
                                     "esta lista:\r\n\r\n  Id 5 = Casa central\r\n  Id 8 = Sucursal\r\n");
    EXPECT_TRUE(m.at(1).startsWith("No se configuro el Id de base.\r\n"));
    EXPECT_EQ(IdGuardado(), "");

    // A resolved number is stored and the ticket asked with it.
    TestOperator().clear();
    srv.setReply(200, "12", "text/plain");
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1"), true));
    EXPECT_EQ(IdGuardado(), "12");
    EXPECT_TRUE(Cuerpo(2).endsWith("&idBaseCentral=12"));

    // Typed values: not a number, not above 0.
    for (const char* tecleado : {"abc", "-3"}) {
        TestOperator().clear();
        TestOperator().answerInput(tecleado).answerMsgBox(MsgBoxResult::OK);
        QString id;
        EXPECT_FALSE(ModKesaCore::PideIdBaseKesaCore(id));
        EXPECT_EQ(IdGuardado(), "12");
    }
    EXPECT_EQ(TestOperator().messages().last(), "El Id de base no es valido.");
}

TEST_F(KesaCore, FaltanDatosAntesDeLaSolicitud)
{
    ModGlobal::gClaveUsuario = "  ";
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EXPECT_TRUE(ModKesaCore::AbrirModuloKesaCore(Comando("/ventas?directo=1"), true));
    EXPECT_EQ(TestOperator().messages(), QStringList({"Falta clave del sistema."}));
    EXPECT_TRUE(srv.requests().isEmpty());
}

TEST(KesaCoreTextos, CodificacionYComando)
{
    EXPECT_EQ(ModKesaCore::CodificaUrl(QString::fromUtf8("a b~ñ/€😀")).toStdString(), "a%20b~%C3%B1%2F%E2%82%AC%F0%9F%98%80");
    EXPECT_EQ(ModKesaCore::UrlDeComando("msedge --APP='http://h:8/m?directo=1' --x").toStdString(),
              "http://h:8/m?directo=1");
    EXPECT_EQ(ModKesaCore::UrlDeComando("msedge --app=http://h/m?directo=1 otro").toStdString(), "http://h/m?directo=1");
    EXPECT_EQ(ModKesaCore::OrigenUrl("https://h:8443/a/b?q").toStdString(), "https://h:8443");
    EXPECT_EQ(ModKesaCore::RutaUrl("https://h:8443/ventas/x?directo=1#f").toStdString(), "ventas/x");
    const QString largo(2000, 'x');
    EXPECT_EQ(ModKesaCore::MensajeErrorTicket(500, "u", "b", "m", "s", "d", "ANA", largo.left(500)).count('x'), 500);
}

// ---- public links ------------------------------------------------------------------------------------

namespace {
class Enlaces : public KesaCore {
protected:
    EnlacesPublicos::DatosEnlace Datos()
    {
        EnlacesPublicos::DatosEnlace d;
        d.catalogo = "5";
        d.chkCfgCatalogoWeb = true;
        d.rutaWeb = srv.base() + "/catalogo/tienda-centro/15/";
        return d;
    }
    QString Link(EnlacesPublicos::DatosEnlace& d)
    {
        bool ejecuta = false;
        EnlacesPublicos::GeneraLink(d, ejecuta);
        return d.txtLink;
    }
};
} // namespace

TEST_F(Enlaces, EnlacePublicoDelServicio)
{
    ModKesaCore::gHostCentral = "central.example";
    srv.setReply(200, R"({"ok": true, "url": "http://otro:9999/p/abc?x=1"})");
    auto d = Datos();
    EXPECT_EQ(Link(d).toStdString(), "http://central.example/p/abc?x=1");
    ASSERT_EQ(srv.requestLines(), QStringList({"GET /api/public-links/catalogo/tienda-centro/15/5 HTTP/1.1"}));
    const QByteArray pedido = srv.requests().first();
    EXPECT_TRUE(pedido.contains("X-Api-Key: " + EnlacesPublicos::ApiKeyPorDefecto().toUtf8()));
    EXPECT_TRUE(pedido.contains("X-Kesa-Database: " + ModGlobal::gDB().gDBName.toUtf8()));
    EXPECT_TRUE(pedido.contains("Accept: application/json"));
    // The configured key replaces the shipped one.
    ModConfiguracion::GrabaCfgKX("KESACORE_BACKUP_APIKEY", "clave-propia");
    Link(d);
    EXPECT_TRUE(srv.requests().last().contains("X-Api-Key: clave-propia"));
}

TEST_F(Enlaces, RespuestasQueNoDanEnlace)
{
    struct Caso {
        int status;
        const char* cuerpo;
        const char* mensaje;
    } casos[] = {
        {200, "<html>oops</html>", "KesaCore devolvio un JSON invalido."},
        {200, "[1, 2]", "KesaCore devolvio un JSON invalido."},
        {200, "   ", "KesaCore respondio sin datos."},
        {200, R"({"ok": false})", "KesaCore no indico exito al obtener el enlace publico."},
        {200, R"({"ok": false, "error": " sin permiso "})", "sin permiso"},
        {200, R"({"ok": false, "message": "Catalogo inexistente", "error": "x"})", "Catalogo inexistente"},
        {200, R"({"ok": true, "url": "  "})", "KesaCore no devolvio una URL publica valida."},
        // Only a web address is opened: never a program or a local file.
        {200, R"({"ok": true, "url": "/usr/bin/xterm"})", "KesaCore no devolvio una URL publica valida."},
        {200, R"({"ok": true, "url": "file:///etc/passwd"})", "KesaCore no devolvio una URL publica valida."},
        {200, R"j({"ok": true, "url": "javascript://x/%0Aalert(1)"})j", "KesaCore no devolvio una URL publica valida."},
        {200, R"({"ok": {"a": 1}, "url": "http://x/y"})", "KesaCore no indico exito al obtener el enlace publico."},
        {403, "no", "KesaCore no autorizo este IdWeb/IdBase para el enlace publico (HTTP 403).\r\nno\r\nURL: "},
        {201, "{}", "No se pudo obtener el enlace publico del catalogo. HTTP 201 Created\r\n{}\r\nURL: "},
        {302, "", "No se pudo obtener el enlace publico del catalogo. HTTP 302 Found\r\nURL: "},
    };
    for (const Caso& c : casos) {
        srv.setReply(c.status, c.cuerpo);
        auto d = Datos();
        d.txtLink = "viejo";
        TestOperator().clear();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        bool abrir = true;
        EnlacesPublicos::GeneraLink(d, abrir);
        EXPECT_EQ(d.txtLink, "") << c.cuerpo;
        EXPECT_TRUE(abiertos.isEmpty()) << c.cuerpo;
        ASSERT_EQ(TestOperator().messages().size(), 1u) << c.cuerpo;
        EXPECT_TRUE(TestOperator().messages().first().startsWith(QString::fromUtf8(c.mensaje)))
            << c.cuerpo << " -> " << TestOperator().messages().first().toStdString();
        EXPECT_EQ(TestOperator().titles().first(), "Aviso");
    }
}

TEST_F(Enlaces, IdWebIdBaseYEnlaceDelSitio)
{
    EnlacesPublicos::DatosEnlace d;
    d.rutaWeb = "https://h:8443/cat/tienda-centro/15";
    EXPECT_EQ(EnlacesPublicos::ObtenerIdWeb(d), "tienda-centro");
    EXPECT_EQ(EnlacesPublicos::ObtenerIdBase(d), 15);
    EXPECT_EQ(EnlacesPublicos::UrlBaseKesaCore(d), "https://h:8443");
    d.rutaWeb = "https://h/cat/tienda-centro/15?x=1";
    d.idBase = "22";
    EXPECT_EQ(EnlacesPublicos::ObtenerIdWeb(d), "tienda-centro");
    EXPECT_EQ(EnlacesPublicos::ObtenerIdBase(d), 22); // the query spoils the last segment
    d.rutaWeb = "https://h/";
    EXPECT_EQ(EnlacesPublicos::ObtenerIdWeb(d), "");
    d.idBase.clear();
    Config("KESACORE_IDBASE", " 9 ");
    d.rutaWeb = "tienda-centro";
    EXPECT_EQ(EnlacesPublicos::ObtenerIdBase(d), 9);

    // The site link: account code and catalogue joined, the catalogue mode for catalogue 0.
    Config("FTP_CODIGOCTA", "123");
    EnlacesPublicos::DatosEnlace s;
    s.sitioWeb = " mitienda.com ";
    s.catalogo = "5";
    bool abrir = true;
    EnlacesPublicos::GeneraLink(s, abrir);
    EXPECT_EQ(s.txtLink.toStdString(), "https://mitienda.com?catalogo=1235&op=articulos&idrubro=ALL");
    ASSERT_EQ(abiertos.size(), 1);
    s.txtLink.clear();
    s.catalogo = "0";
    abrir = false;
    EnlacesPublicos::GeneraLink(s, abrir);
    EXPECT_EQ(s.txtLink.toStdString(), "https://mitienda.com?catalogo=1230&op=articulos&idrubro=ALL&modo=catalogo");
    // The cloud link stops before any request when the catalogue or IdWeb is missing.
    s.chkCfgCatalogoWeb = true;
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    EnlacesPublicos::GeneraLink(s, abrir);
    EXPECT_EQ(TestOperator().messages().last(), "Debe seleccionar un catalogo valido antes de generar el enlace publico.");
    EXPECT_TRUE(srv.requests().isEmpty());
}

} // namespace test_kesacore
