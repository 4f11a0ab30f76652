#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A Debian FTP server (python3-pyftpdlib) on 127.0.0.1, serving a temporary folder of its own with
// one user that may write. The tests skip when the package is not installed.
class LocalFtpServer {
public:
    static QString Python()
    {
        for (const char* p : {"/usr/bin/python3", "/bin/python3"})
            if (QFile::exists(QString::fromLatin1(p))) return QString::fromLatin1(p);
        return QStringLiteral("python3");
    }
    static bool Disponible()
    {
        QProcess p;
        p.start(Python(), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    LocalFtpServer()
    {
        m_port = PuertoLibre();
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(Python(), {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                                QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                                QStringLiteral("-w"), QStringLiteral("-d"), m_dir.path(), QStringLiteral("-u"),
                                usuario(), QStringLiteral("-P"), clave()});
        for (int i = 0; i < 100 && !Escucha(); ++i) QThread::msleep(50);
    }
    ~LocalFtpServer()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(3000)) m_proc.kill();
        m_proc.waitForFinished(2000);
    }
    int port() const { return m_port; }
    QString root() const { return m_dir.path(); }
    QString path(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    static QString usuario() { return QStringLiteral("tienda"); }
    static QString clave() { return QStringLiteral("secreta"); }
    bool listo() { return Escucha(); }

private:
    static int PuertoLibre()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }
    bool Escucha() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_port));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// Skips the test when no local FTP server can be started.
#define REQUIERE_FTP(srv)                                                                                          \
    if (!LocalFtpServer::Disponible()) GTEST_SKIP() << "python3-pyftpdlib is not installed";                   \
    LocalFtpServer srv;                                                                                            \
    ASSERT_TRUE(srv.listo())
