/*
 * Answers HTTP requests from a table of canned replies. The constructor opens the listening socket
 * and starts the worker thread, which accepts one connection at a time, reads its headers, picks a
 * reply and closes it. The test's thread adds routes and reads the request lines while the worker
 * runs, so the routes and the lines are shared under one mutex.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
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

// A stand-in for the outside web services of the quick entry, on 127.0.0.1 (a free port), in a
// thread of its own: each path prefix gets its own reply (the longest matching prefix wins);
// an unknown path gets 404. Records every request line.
class AltaHttpServer {
public:
    AltaHttpServer()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port stays 0 and bind lets the system choose; getsockname reads the
        // chosen one back for base().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_listen, 16);
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { loop(); });
    }
    ~AltaHttpServer()
    {
        // The order matters: the worker sees the flag within one 50 ms poll, and the socket may be
        // closed only after the join, since the loop still polls it.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    // The thread holds this object's address and the object owns the socket, so a copy must not
    // exist.
    AltaHttpServer(const AltaHttpServer&) = delete;
    AltaHttpServer& operator=(const AltaHttpServer&) = delete;

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    void route(const QByteArray& prefix, int status, const QByteArray& body)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_routes[prefix] = {status, body};
    }
    QStringList requestLines() const
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_lines;
    }

private:
    struct Reply {
        int status = 404;
        QByteArray body;
    };
    void loop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd >= 0) serve(fd);
        }
    }
    void serve(int fd)
    {
        QByteArray buf;
        char chunk[4096];
        // Searches the whole buffer, since the blank line ending the headers may arrive split over
        // two reads; a request body is not waited for.
        while (!m_stop && buf.indexOf("\r\n\r\n") < 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buf.append(chunk, n);
        }
        const QByteArray line = buf.left(buf.indexOf("\r\n"));
        const QByteArray path = line.split(' ').value(1);
        Reply r;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_lines << QString::fromLatin1(line);
            // Starts below 0 so that even an empty prefix can match. With "/maestra/" (9) and
            // "/maestra/7790001" (16) both matching, the 16 wins whatever the map's order.
            int best = -1;
            for (auto it = m_routes.cbegin(); it != m_routes.cend(); ++it)
                if (path.startsWith(it.key()) && it.key().size() > best) {
                    best = int(it.key().size());
                    r = it.value();
                }
        }
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Length: " +
                                 QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
        ::close(fd);
    }

    int m_listen = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    QMap<QByteArray, Reply> m_routes;
    QStringList m_lines;
};
