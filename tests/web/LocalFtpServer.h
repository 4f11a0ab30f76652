#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include "PuertoLoopback.h"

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
        m_port = PuertoLoopback::Libre();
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
    bool Escucha() const { return PuertoLoopback::Escucha(m_port); }
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// Skips the test when no local FTP server can be started.
#define REQUIERE_FTP(srv)                                                                                          \
    if (!LocalFtpServer::Disponible()) GTEST_SKIP() << "python3-pyftpdlib is not installed";                   \
    LocalFtpServer srv;                                                                                            \
    ASSERT_TRUE(srv.listo())
