/*
 * Runs HttpClient's static calls against a LocalHttpServer built inside the test that needs it, so
 * no server state carries over between tests. A test sets the canned reply first, makes one call,
 * then checks the returned result and, in the basic GET and POST cases, the raw request the server
 * recorded.
 */
#include <gtest/gtest.h>

#include "HttpClient.h"
#include "LocalHttpServer.h"

namespace test_httpclient {

namespace {

// Limits in milliseconds for the calls expected to fail, so a silent server holds up the run only
// briefly.
HttpClient::Timeouts Short()
{
    HttpClient::Timeouts t;
    t.resolveMs = 500;
    t.connectMs = 500;
    t.sendMs = 500;
    t.receiveMs = 1000;
    return t;
}

} // namespace

TEST(HttpClient, GetReturnsStatusAndBody)
{
    LocalHttpServer srv;
    srv.setReply(200, R"({"descripcion":"Yerba"})");
    const auto r = HttpClient::Get(srv.base() + "/art/779", {{"X-Api-Key", "k1"}});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text().toStdString(), R"({"descripcion":"Yerba"})");
    EXPECT_TRUE(r.error.isEmpty());
    // ASSERT rather than EXPECT: first() below must not run on an empty list.
    ASSERT_EQ(srv.requests().size(), 1);
    EXPECT_EQ(srv.requestLines().first().toStdString(), "GET /art/779 HTTP/1.1");
    EXPECT_TRUE(srv.requests().first().contains("X-Api-Key: k1"));
}

TEST(HttpClient, PostSendsBodyAndHeaders)
{
    LocalHttpServer srv;
    srv.setReply(201, "creado", "text/plain");
    const auto r = HttpClient::Post(srv.base() + "/tickets", R"({"a":1})", {{"Content-Type", "application/json"}});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, QByteArray("creado"));
    ASSERT_EQ(srv.requests().size(), 1);
    const QByteArray req = srv.requests().first();
    EXPECT_TRUE(req.startsWith("POST /tickets HTTP/1.1"));
    EXPECT_TRUE(req.endsWith(R"({"a":1})"));
    EXPECT_TRUE(req.contains("Content-Type: application/json"));
}

TEST(HttpClient, ErrorStatusIsAReply)
{
    LocalHttpServer srv;
    srv.setReply(404, "no");
    const auto r = HttpClient::Get(srv.base() + "/x");
    // ok means a reply arrived, whatever its status, so callers must check status as well.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 404);
}

TEST(HttpClient, SilentServerTimesOut)
{
    LocalHttpServer srv;
    srv.setSilent(true);
    const auto r = HttpClient::Get(srv.base() + "/lento", {}, Short());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.timedOut);
    // Status 0 marks that no HTTP reply was received.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpClient, RefusedConnectionIsAnError)
{
    // Declared outside the block so the number outlives the server that held it.
    quint16 port;
    {
        LocalHttpServer srv;
        port = srv.port();
    } // closed: nothing listens there now
    const auto r = HttpClient::Get(QStringLiteral("http://127.0.0.1:%1/").arg(port), {}, Short());
    EXPECT_FALSE(r.ok);
    // A refusal must stay distinguishable from a timeout.
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpClient, OnlyHttpSchemes)
{
    const auto r = HttpClient::Get(QStringLiteral("file:///etc/hostname"), {}, Short());
    EXPECT_FALSE(r.ok);
}

TEST(HttpClient, EscapaParteUrl)
{
    EXPECT_EQ(HttpClient::EscapaParteUrl("7791234567890").toStdString(), "7791234567890");
    // Escaping the slash and question mark keeps the value within one path segment; the space
    // becomes %20, not a plus sign.
    EXPECT_EQ(HttpClient::EscapaParteUrl("a/b?c d").toStdString(), "a%2Fb%3Fc%20d");
}

} // namespace test_httpclient
