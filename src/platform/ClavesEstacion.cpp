#include "ClavesEstacion.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include "ExtIni.h"
#include "ExtUtil.h"
#include "Paths.h"
#include "ProgramError.h"

namespace ClavesEstacion {

namespace {

const QString kLlavero = QStringLiteral("K1:");
const QString kSellada = QStringLiteral("S1:");
const QString kServicio = QStringLiteral("Tarvel");
// The longest wait for the keyring's answer; a keyring that does not answer counts as none.
constexpr int kEsperaLlaveroMs = 5000;

[[noreturn]] void Falla(const QString& por)
{
    throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("No se pudo guardar la clave: ") + por,
                       QStringLiteral("ClavesEstacion"));
}

// Runs a keyring job to its end; the caller deletes it.
bool Corre(QKeychain::Job* job)
{
    job->setAutoDelete(false);
    QEventLoop espera;
    QObject::connect(job, &QKeychain::Job::finished, &espera, &QEventLoop::quit);
    QTimer::singleShot(kEsperaLlaveroMs, &espera, &QEventLoop::quit);
    bool terminado = false;
    QObject::connect(job, &QKeychain::Job::finished, &espera, [&terminado] { terminado = true; });
    job->start();
    if (!terminado) espera.exec();
    return terminado && job->error() == QKeychain::NoError;
}

// The installation's key: 32 random bytes in the program's data folder, made on first use.
QByteArray Llave()
{
    if (sodium_init() < 0) Falla(QStringLiteral("la biblioteca de cifrado no inicia"));
    const QString ruta = QDir(Paths::CarpetaPrograma()).filePath(QStringLiteral("estacion.key"));
    QFile f(ruta);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray k = f.readAll();
        if (k.size() == crypto_secretbox_KEYBYTES) return k;
    }
    QByteArray k(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    QDir().mkpath(Paths::CarpetaPrograma());
    QSaveFile nuevo(ruta);
    if (!nuevo.open(QIODevice::WriteOnly)) Falla(QStringLiteral("no se puede escribir ") + ruta);
    nuevo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    nuevo.write(k);
    if (!nuevo.commit()) Falla(QStringLiteral("no se puede escribir ") + ruta);
    return k;
}

QString Sella(const QString& clave)
{
    const QByteArray k = Llave();
    const QByteArray texto = clave.toUtf8();
    QByteArray caja(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texto.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(caja.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(texto.constData()),
                          quint64(texto.size()), nonce, reinterpret_cast<const unsigned char*>(k.constData()));
    return kSellada + QString::fromLatin1(caja.toBase64());
}

// The sealed text opened; false when it is not one this installation sealed.
bool Abre(const QString& sellada, QString* clave)
{
    const QByteArray caja = QByteArray::fromBase64(sellada.toLatin1());
    if (caja.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return false;
    const QByteArray k = Llave();
    const auto* nonce = reinterpret_cast<const unsigned char*>(caja.constData());
    QByteArray texto(caja.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(caja.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(k.constData()))
        != 0)
        return false;
    *clave = QString::fromUtf8(texto);
    sodium_memzero(texto.data(), size_t(texto.size()));
    return true;
}

} // namespace

bool UsaLlavero()
{
    return qEnvironmentVariable("TARVEL_LLAVERO") != QLatin1String("0")
           && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

QString Guarda(const QString& clave, const QString& cuenta)
{
    if (clave.isEmpty()) return QString();
    if (UsaLlavero()) {
        const QString nombre = cuenta + QLatin1Char(' ') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QKeychain::WritePasswordJob job(kServicio);
        job.setKey(nombre);
        job.setTextData(clave);
        if (Corre(&job)) return kLlavero + nombre;
    }
    return Sella(clave);
}

QString Lee(const QString& guardada, bool* vieja)
{
    if (vieja) *vieja = false;
    const QString t = guardada.trimmed();
    if (t.isEmpty()) return QString();
    QString clave;
    if (t.startsWith(kSellada)) {
        if (Abre(t.mid(kSellada.size()), &clave)) return clave;
        return QString();
    }
    if (t.startsWith(kLlavero)) {
        if (!UsaLlavero()) return QString();
        QKeychain::ReadPasswordJob job(kServicio);
        job.setKey(t.mid(kLlavero.size()));
        return Corre(&job) ? job.textData() : QString();
    }
    // The old form: read once, to be written anew.
    clave = gExtUtil().Decodifica(t);
    if (vieja) *vieja = true;
    return clave;
}

QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave)
{
    const ExtIni ini;
    bool vieja = false;
    const QString v = Lee(ini.LeeIni(archivo, seccion, clave), &vieja);
    if (!v.isEmpty() && vieja) {
        try {
            ini.GrabaIni(archivo, seccion, clave, Guarda(v, seccion + QLatin1Char(' ') + clave));
        } catch (const ProgramError&) {
        }
    }
    return v;
}

} // namespace ClavesEstacion
