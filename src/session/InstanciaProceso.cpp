#include "InstanciaProceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>

#include <memory>

namespace InstanciaProceso {

namespace {

struct Instancia {
    QString clave;
    qint64 pid = 0; // a process started by copying this one (fork) makes a key of its own
    std::unique_ptr<QLockFile> lock;
};

Instancia& instancia()
{
    static Instancia i;
    return i;
}

bool esClave(const QString& clave)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
    return forma.match(clave).hasMatch();
}

QString ruta(const QString& clave)
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tarvel-proceso-") + clave + QStringLiteral(".lock"));
}

} // namespace

QString Clave()
{
    Instancia& i = instancia();
    const qint64 pid = QCoreApplication::applicationPid();
    if (i.clave.isEmpty() || i.pid != pid) {
        // The copy's lock object is the original's: it is left to it.
        if (i.lock && i.pid != pid) (void)i.lock.release();
        i.pid = pid;
        i.clave = QUuid::createUuid().toString(QUuid::Id128);
        i.lock = std::make_unique<QLockFile>(ruta(i.clave));
        // Never taken as stale by its age: only a process that is gone frees it.
        i.lock->setStaleLockTime(0);
        i.lock->tryLock(0);
    }
    return i.clave;
}

bool Viva(const QString& clave)
{
    if (!esClave(clave)) return false;
    if (clave == Clave()) return true;
    QLockFile otro(ruta(clave));
    otro.setStaleLockTime(0);
    if (otro.tryLock(0)) {
        otro.unlock();
        return false;
    }
    return otro.error() == QLockFile::LockFailedError;
}

} // namespace InstanciaProceso
