#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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

    // Ways the server can misbehave, for the failure paths.
    struct Opciones {
        qint64 cortaSubidasTras = 0; // closes the data connection of an upload after this many bytes
        QString nombreEnListados;    // one more name in every folder listing (its entry: that path)
    };

    LocalFtpServer() : LocalFtpServer(Opciones()) {}
    explicit LocalFtpServer(const Opciones& o)
    {
        // The server binds a port the system picks and says which: a port picked here and bound
        // there could be taken in between by another test's server, which would then be reached
        // in this one's place.
        m_proc.setStandardErrorFile(QProcess::nullDevice());
        m_proc.start(Python(), {QStringLiteral("-c"), QString::fromLatin1(kServidor), m_dir.path(), usuario(), clave(),
                                QString::number(o.cortaSubidasTras), o.nombreEnListados});
        QByteArray dicho;
        for (int i = 0; i < 100 && !dicho.contains('\n') && m_proc.state() != QProcess::NotRunning; ++i) {
            m_proc.waitForReadyRead(100);
            dicho += m_proc.readAllStandardOutput();
        }
        m_port = dicho.contains('\n') ? dicho.left(dicho.indexOf('\n')).trimmed().toInt() : 0;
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
    // Its own process bound the port it named, and accepts connections there.
    bool listo() const { return m_port > 0 && m_proc.state() == QProcess::Running && PuertoLoopback::Escucha(m_port); }

private:
    static constexpr const char* kServidor = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer
root, user, password, corte, extra = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
class Datos(DTPHandler):
    def handle_read(self):
        DTPHandler.handle_read(self)
        if corte > 0 and self.receive and not self._closed and self.tot_bytes_received >= corte:
            self._resp = ("426 Connection closed; transfer aborted.", lambda *a, **k: None)
            self.close()
    handle_read_event = handle_read
class Carpeta(AbstractedFS):
    def listdir(self, path):
        nombres = AbstractedFS.listdir(self, path)
        return nombres + [extra] if extra else nombres
autorizador = DummyAuthorizer()
autorizador.add_user(user, password, root, perm="elradfmwMT")
class Sesion(FTPHandler):
    pass
Sesion.authorizer = autorizador
Sesion.dtp_handler = Datos
Sesion.abstracted_fs = Carpeta
servidor = FTPServer(("127.0.0.1", 0), Sesion)
print(servidor.socket.getsockname()[1], flush=True)
servidor.serve_forever()
)PY";
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// Skips the test when no local FTP server can be started.
#define REQUIERE_FTP(srv)                                                                                          \
    if (!LocalFtpServer::Disponible()) GTEST_SKIP() << "python3-pyftpdlib is not installed";                   \
    LocalFtpServer srv;                                                                                            \
    ASSERT_TRUE(srv.listo())
#define REQUIERE_FTP_CON(srv, opciones)                                                                            \
    if (!LocalFtpServer::Disponible()) GTEST_SKIP() << "python3-pyftpdlib is not installed";                   \
    LocalFtpServer srv(opciones);                                                                                  \
    ASSERT_TRUE(srv.listo())
