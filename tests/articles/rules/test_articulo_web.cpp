/*
 * Runs the article description lookup against a local HTTP server and checks both the request line
 * that goes out and the text that comes back. The fixture switches the lookup on, points the
 * service address at the server and shortens the time-outs. Tests set how the server answers
 * before calling Desc, and an empty string is the result for every kind of failure.
 */
#include "articles/ArticulosFixture.h"

#include "../platform/LocalHttpServer.h"

namespace test_articulo_web {

namespace {

class ArticuloWeb : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        Config("ArticulosPermitealtaAutomatica", "SI");
        // The stored address has a blank at each end, yet the request lines expected below contain
        // none, so the lookup has to trim it before appending the code.
        Config("WSArticulos", " " + srv.base() + "/ws/ ");
        HttpClient::Timeouts t;
        t.resolveMs = t.connectMs = t.sendMs = 300;
        t.receiveMs = 1000;
        RT_ARTICULOS::SetTiemposWS(t);
    }
    std::string Desc(const QString& codigo) { return RT_ARTICULOS::ObtieneDescripcionWS(codigo).toStdString(); }
    LocalHttpServer srv;
};

} // namespace

TEST_F(ArticuloWeb, DescripcionDelServicio)
{
    srv.setReply(200, R"([{"descripcion":"  Yerba [500g] ","marca":"X"}])");
    EXPECT_EQ(Desc(" 7791234567890 "), "  Yerba 500g "); // untrimmed; brackets removed
    ASSERT_EQ(srv.requestLines().size(), 1);
    EXPECT_EQ(srv.requestLines().first().toStdString(), "GET /ws/7791234567890 HTTP/1.1");
}

TEST_F(ArticuloWeb, CodigoEscapadoEnLaDireccion)
{
    srv.setReply(200, R"({"descripcion":"ok"})");
    EXPECT_EQ(Desc("ABC/1234?x y"), "ok");
    ASSERT_EQ(srv.requestLines().size(), 1);
    EXPECT_EQ(srv.requestLines().first().toStdString(), "GET /ws/ABC%2F1234%3Fx%20y HTTP/1.1");
}

TEST_F(ArticuloWeb, RespuestasSinDescripcion)
{
    for (const char* cuerpo : {R"({"descripcion":"   "})", R"({"nombre":"Yerba"})", "", "<html>no</html>", "{{{"}) {
        srv.setReply(200, cuerpo);
        EXPECT_EQ(Desc("7791234567890"), "") << cuerpo;
    }
    srv.setReply(500, R"({"error":"x"})");
    EXPECT_EQ(Desc("7791234567890"), "");
}

TEST_F(ArticuloWeb, SinConsultaAlServicio)
{
    srv.setReply(200, R"({"descripcion":"no deberia"})");
    EXPECT_EQ(Desc(" 1234567 "), ""); // seven characters once trimmed
    // The flag is matched with exact case, so 'si' turns the lookup off. It returns to 'SI' before
    // the address is blanked, so that the blank address alone accounts for the next empty result.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'si' WHERE CLAVE = 'ArticulosPermitealtaAutomatica'");
    EXPECT_EQ(Desc("7791234567890"), "");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'ArticulosPermitealtaAutomatica'");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = '  ' WHERE CLAVE = 'WSArticulos'");
    EXPECT_EQ(Desc("7791234567890"), "");
    // Covers the three calls above together: a short code, the flag off and a blank address each
    // end the lookup before a request is sent.
    EXPECT_TRUE(srv.requests().isEmpty());
}

TEST_F(ArticuloWeb, ServicioLentoOInalcanzable)
{
    srv.setSilent(true);
    EXPECT_EQ(Desc("7791234567890"), ""); // the receive time-out, no message
    EXPECT_EQ(srv.requests().size(), 1);
    // Here the connection itself fails, whereas the silent server above accepted the request and
    // never replied.
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = 'http://127.0.0.1:1/ws/' WHERE CLAVE = 'WSArticulos'");
    EXPECT_EQ(Desc("7791234567890"), "");
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace test_articulo_web
