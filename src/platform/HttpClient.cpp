#include "HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace HttpClient {

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// libcurl has no separate resolve and send limits: the connect limit covers resolve + connect,
// and the whole transfer is bounded by all four stages together; a stalled receive is caught by
// the low-speed rule (no byte for the receive time).
void ApplyTimeouts(CURL* c, const Timeouts& t)
{
    const long connect = long(qMax(1, t.resolveMs + t.connectMs));
    const long total = long(qMax(1, t.resolveMs + t.connectMs + t.sendMs + t.receiveMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connect);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, (t.receiveMs + 999) / 1000)));
}

} // namespace

Response Send(const Request& request)
{
    InitCurlOnce();
    Response r;
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = QStringLiteral("HTTP client not available");
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    const QByteArray url = request.url.toUtf8();
    const QByteArray method = request.method.trimmed().toUpper().toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM (resolver threads)
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    ApplyTimeouts(c, request.timeouts);
    if (method == "GET" || method.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (method == "POST") curl_easy_setopt(c, CURLOPT_POST, 1L);
        else curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& h : request.headers) {
        const QByteArray line = h.first + ": " + h.second;
        headers = curl_slist_append(headers, line.constData());
    }
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) {
        r.ok = true;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    } else {
        r.body.clear();
        r.timedOut = (rc == CURLE_OPERATION_TIMEDOUT);
        r.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    return r;
}

Response Get(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers, const Timeouts& timeouts)
{
    Request q;
    q.url = url;
    q.headers = headers;
    q.timeouts = timeouts;
    return Send(q);
}

Response Post(const QString& url, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
              const Timeouts& timeouts)
{
    Request q;
    q.method = QStringLiteral("POST");
    q.url = url;
    q.body = body;
    q.headers = headers;
    q.timeouts = timeouts;
    return Send(q);
}

QString EscapaParteUrl(const QString& texto)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

} // namespace HttpClient
