/*
 * Binds a loopback socket and answers HTTP requests from a background thread, which polls for a
 * connection, reads one request from it, records it and replies. Connections are served one at a
 * time, and one that gets a reply is closed after it. The test thread sets the reply and reads the
 * recorded requests under the same mutex the server thread takes once a request is complete. An
 * atomic flag, checked between short polls, ends the thread on destruction.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A tiny HTTP server of the tests' own on 127.0.0.1 (a free port), in a thread of its own so
// that the synchronous client of the test thread can talk to it. Every request gets the reply
// set at that moment; with `silent` it gets none (the connection stays open: a slow service).
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free one; getsockname below reads back which.
        a.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 16);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // Started last, once the listening socket and the members the loop uses are ready.
        m_thread = std::thread([this] { loop(); });
    }
    ~LocalHttpServer()
    {
        m_stop = true;
        // Joined before the descriptors are closed, since the thread still uses them until it
        // ends.
        m_thread.join();
        for (int fd : m_held) ::close(fd);
        ::close(m_listen);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    void setReply(int status, const QByteArray& body, const QByteArray& contentType = "application/json")
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_status = status;
        m_body = body;
        m_type = contentType;
        // A new reply also ends the silence, so setSilent(true) has to come after setReply to take
        // effect.
        m_silent = false;
    }
    void setSilent(bool silent) { std::lock_guard<std::mutex> l(m_mutex); m_silent = silent; }
    // The raw requests received (request line, headers and body), in order.
    QList<QByteArray> requests() const { std::lock_guard<std::mutex> l(m_mutex); return m_requests; }
    // Request lines only ("GET /path HTTP/1.1").
    QStringList requestLines() const
    {
        QStringList out;
        for (const QByteArray& r : requests()) out << QString::fromLatin1(r.left(r.indexOf("\r\n")));
        return out;
    }

private:
    void loop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 50 ms limit lets the loop see m_stop even when no client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            serve(fd);
        }
    }
    void serve(int fd)
    {
        QByteArray buf;
        char chunk[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (m_stop) break;
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            // A client that leaves before its request is complete is neither recorded nor
            // answered.
            if (n <= 0) break;
            buf.append(chunk, n);
            const qsizetype end = buf.indexOf("\r\n\r\n");
            if (end < 0) continue;
            qsizetype length = 0;
            for (const QByteArray& line : buf.left(end).split('\n'))
                if (line.trimmed().toLower().startsWith("content-length:"))
                    length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            // The request is whole once the headers, the 4 bytes of the blank line and the body
            // are in: with end = 100 and Content-Length 5, it reads on until 109 bytes. Without
            // that header the length stays 0.
            if (buf.size() < end + 4 + length) continue;
            // Held until the reply is sent, so a change of reply never mixes with one being
            // written. The request is recorded first: a client that has its answer finds it in
            // requests().
            std::lock_guard<std::mutex> l(m_mutex);
            m_requests << buf;
            if (m_silent) {
                m_held.push_back(fd); // never answered; closed when the server ends
                return;
            }
            const QByteArray reply = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: " + m_type +
                                     "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + m_body;
            ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            break;
        }
        ::close(fd);
    }

    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_type = "application/json";
    bool m_silent = false;
    QList<QByteArray> m_requests;
    std::vector<int> m_held;
};
