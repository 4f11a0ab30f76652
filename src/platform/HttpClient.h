#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A small synchronous HTTP client (GET/POST) for the program's web-service calls. Each request
// blocks its caller until the reply arrives or one of its time-outs passes; it never raises.
namespace HttpClient {

// Time-outs in milliseconds, by the stage of the request. The defaults are the ones the suite's
// requests use: 5 s to resolve, 5 s to connect, 10 s to send and 30 s to receive.
struct Timeouts {
    int resolveMs = 5000;
    int connectMs = 5000;
    int sendMs = 10000;
    int receiveMs = 30000;
};

struct Request {
    QString method = QStringLiteral("GET"); // "GET" or "POST" (any other verb is sent as given)
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers; // name, value
    QByteArray body;                              // sent for POST (and any verb but GET)
    Timeouts timeouts;
    bool followRedirects = true;
};

struct Response {
    bool ok = false;        // a reply came back (whatever its status)
    long status = 0;        // HTTP status; 0 when no reply came
    QByteArray body;
    QString error;          // why no reply came (empty when ok)
    bool timedOut = false;  // the failure was a time-out
    // The body as text: UTF-8.
    QString text() const { return QString::fromUtf8(body); }
};

Response Send(const Request& request);
Response Get(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers = {},
             const Timeouts& timeouts = Timeouts());
Response Post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {},
              const Timeouts& timeouts = Timeouts());

// A text escaped for use as one part of an address: everything but letters, digits and "-._~"
// becomes %XX of its UTF-8 bytes.
QString EscapaParteUrl(const QString& texto);

} // namespace HttpClient
