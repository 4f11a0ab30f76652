#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <memory>

#include "DbProvider.h"
#include "PuertoLoopback.h"

// A MariaDB server of the test's own (Debian's mariadb-server-core) on 127.0.0.1: an empty data
// folder in a temporary directory, a free port and a socket in that folder, strict mode. It runs
// without grant tables, so any user and password are accepted and start-up takes about a second.
// It counts as started only once a client's query on its port answers with its own data folder:
// another run's server that took the port meanwhile is never taken for it. It is stopped (and its
// folder removed) when the object goes, and dies with the test process if that ends first.
class LocalMariaDb {
public:
    static QString Binario()
    {
        for (const char* p : {"/usr/sbin/mariadbd", "/usr/sbin/mysqld"})
            if (QFile::exists(QString::fromLatin1(p))) return QString::fromLatin1(p);
        return QString();
    }
    // The MariaDB ODBC driver as unixODBC knows it (odbc-mariadb registers it so).
    static QString Driver() { return QStringLiteral("MariaDB Unicode"); }
    static bool DriverInstalado()
    {
        QProcess p;
        p.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
        return p.waitForFinished(10000) && p.readAllStandardOutput().contains("[MariaDB Unicode]");
    }

    LocalMariaDb()
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
        // Its temporary tables go in a folder of its own, not the suite's shared one.
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        // The port is free when it is picked, not when the server binds it: another test's server
        // (or a client's socket) may take it in between. Only a server that says it is ready is
        // this one's; one that ended starts again on another port.
        for (int intento = 0; intento < 5 && !listo(); ++intento) Arranca();
    }
    ~LocalMariaDb()
    {
        m_proc.terminate();
        if (!m_proc.waitForFinished(10000)) m_proc.kill();
        m_proc.waitForFinished(2000);
    }
    int port() const { return m_port; }
    // Running, ready for connections by its own log, and answering on its port as itself.
    bool listo() const
    {
        return m_proc.state() != QProcess::NotRunning && registro().contains(QLatin1String("ready for connections"))
               && PuertoLoopback::Escucha(m_port) && m_respondio;
    }
    // How the server stands, for a case that failed: running, or how it ended; and the end of its
    // log (a server gone under the case shows there, or in its way of ending).
    QString estado()
    {
        // An end not yet collected is collected now (its notice waits for the event loop).
        m_proc.waitForFinished(200);
        QString e = m_proc.state() != QProcess::NotRunning
            ? QStringLiteral("running on port %1").arg(m_port)
            : QStringLiteral("ended (%1 %2) on port %3")
                  .arg(m_proc.exitStatus() == QProcess::CrashExit ? QStringLiteral("signal") : QStringLiteral("exit"))
                  .arg(m_proc.exitCode())
                  .arg(m_port);
        return e + QStringLiteral("; its log ends:\n") + registro().right(2000);
    }
    QString registro() const
    {
        QFile f(m_dir.filePath(QStringLiteral("error.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A connection of the test's own (through the same ODBC driver) to a database of the server.
    DbProviderPtr Conecta(const QString& base = QString()) const
    {
        ConnectionParams p;
        p.kind = ConnectionParams::Kind::Odbc;
        p.driver = Driver();
        p.odbcConnectionString = QStringLiteral("DRIVER={") + Driver() + QStringLiteral("};SERVER=127.0.0.1;PORT=")
                                 + QString::number(m_port) + QStringLiteral(";UID=prueba;PWD=prueba;")
                                 + (base.isEmpty() ? QString() : QStringLiteral("DATABASE=") + base + QStringLiteral(";"));
        return CreateProvider(p);
    }

private:
    void Arranca()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
        QFile::remove(m_dir.filePath(QStringLiteral("error.log")));
        m_port = PuertoLoopback::Libre();
        QStringList args = {QStringLiteral("--no-defaults"),
                            QStringLiteral("--datadir=") + m_dir.filePath(QStringLiteral("data")),
                            QStringLiteral("--socket=") + m_dir.filePath(QStringLiteral("s.sock")),
                            QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid")),
                            QStringLiteral("--log-error=") + m_dir.filePath(QStringLiteral("error.log")),
                            QStringLiteral("--tmpdir=") + m_dir.filePath(QStringLiteral("tmp")),
                            QStringLiteral("--bind-address=127.0.0.1"),
                            QStringLiteral("--port=") + QString::number(m_port),
                            QStringLiteral("--skip-grant-tables"),
                            QStringLiteral("--character-set-server=utf8mb4"),
                            QStringLiteral("--innodb-buffer-pool-size=16M"),
                            QStringLiteral("--innodb-log-file-size=8M"),
                            QStringLiteral("--performance-schema=0"),
                            QStringLiteral("--sql-mode=STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION")};
        if (::geteuid() == 0) args << QStringLiteral("--user=root");
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        // The server goes when the test process goes, however it ends.
        m_proc.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_proc.start(Binario(), args);
        m_proc.waitForStarted(10000);
        // Waiting for the end notices one that could not bind its port.
        m_respondio = false;
        for (int i = 0; i < 1200 && !listo(); ++i) {
            if (m_proc.waitForFinished(50)) break;
            if (registro().contains(QLatin1String("ready for connections")) && PuertoLoopback::Escucha(m_port))
                m_respondio = Responde();
        }
    }
    // A query through the driver on the port answers, from this server's data folder.
    bool Responde() const
    {
        try {
            DbProviderPtr c = Conecta();
            const RecordsetPtr rs = c->query(QStringLiteral("SELECT @@datadir"));
            const QString carpeta = rs && !rs->eof() ? rs->value(0).toString() : QString();
            c->close();
            return QDir(carpeta).canonicalPath() == QDir(m_dir.filePath(QStringLiteral("data"))).canonicalPath();
        } catch (const std::exception&) {
            return false;
        }
    }
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
    bool m_respondio = false;
};
