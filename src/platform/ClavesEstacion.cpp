/*
 * Turns a password into a text that can be stored, and back. Guarda tries the desktop keyring
 * first and falls back to sealing with the key file; the prefix it writes tells Lee which way to
 * go back. A text with neither prefix is decoded as the old form, and one that cannot be read
 * makes Lee ask the operator. LeeIni joins both for ini entries: it reads, then writes back
 * whatever Lee marks through vieja.
 */
#include "ClavesEstacion.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include "ExtIni.h"
#include "ExtUtil.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"

namespace ClavesEstacion {

namespace {

// These prefixes are part of what is already stored: changing one would send existing texts down
// the old-form branch of Lee.
const QString kLlavero = QStringLiteral("K1:");
const QString kSellada = QStringLiteral("S1:");
const QString kServicio = QStringLiteral("Tarvel");
// The longest wait for the keyring's answer; a keyring that does not answer counts as none.
constexpr int kEsperaLlaveroMs = 5000;

// Throws, so code after a call can rely on the step having worked.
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
    // The job may finish inside start(), before the loop runs; a quit sent then would be lost and
    // exec would wait out the whole timeout. The flag covers that case, and it also tells a real
    // answer from the timer's quit.
    bool terminado = false;
    QObject::connect(job, &QKeychain::Job::finished, &espera, [&terminado] { terminado = true; });
    job->start();
    if (!terminado) espera.exec();
    return terminado && job->error() == QKeychain::NoError;
}

QString RutaLlave() { return QDir(Paths::CarpetaPrograma()).filePath(QStringLiteral("estacion.key")); }

// The installation's key as its file holds it: empty where it cannot be had, `porQue` saying why
// as the operator reads it.
QByteArray LeeLlave(QString* porQue)
{
    if (sodium_init() < 0) {
        if (porQue) *porQue = QStringLiteral("la biblioteca de cifrado no inicia");
        return {};
    }
    QFile f(RutaLlave());
    if (!f.exists()) {
        if (porQue) *porQue = QStringLiteral("falta la llave de esta instalación (estacion.key)");
        return {};
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (porQue) *porQue = QStringLiteral("no se puede leer la llave de esta instalación (estacion.key)");
        return {};
    }
    // Asking for one byte more than the 32 of a key lets a file that is too long show up as 33
    // bytes and be refused, instead of passing with its tail cut off.
    const QByteArray k = f.read(crypto_secretbox_KEYBYTES + 1);
    if (k.size() != crypto_secretbox_KEYBYTES) {
        if (porQue) *porQue = QStringLiteral("la llave de esta instalación (estacion.key) está dañada");
        return {};
    }
    return k;
}

// The key to seal with: the file's, or a new one made where there is none. A damaged key is kept
// aside, never written over (what it sealed may yet be read with a copy mended); an unreadable one
// stops the sealing.
QByteArray LlaveParaSellar()
{
    QString porQue;
    QByteArray k = LeeLlave(&porQue);
    if (!k.isEmpty()) return k;
    const QString ruta = RutaLlave();
    QFile actual(ruta);
    if (actual.exists()) {
        // Opening it again separates a file that cannot be read, which stops here with the reason
        // from LeeLlave, from one that can be read but was refused.
        if (!actual.open(QIODevice::ReadOnly)) Falla(porQue);
        actual.close();
        QString aparte = ruta + QStringLiteral(".danada");
        // Earlier copies keep their names: with .danada taken, the next tries are .danada2, then
        // .danada3.
        for (int n = 2; QFile::exists(aparte); ++n) aparte = ruta + QStringLiteral(".danada") + QString::number(n);
        if (!QFile::rename(ruta, aparte)) Falla(QStringLiteral("no se puede apartar la llave dañada ") + ruta);
    }
    k = QByteArray(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(k.data(), size_t(k.size()));
    QDir().mkpath(Paths::CarpetaPrograma());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves no half-written key under the real name.
    QSaveFile nuevo(ruta);
    if (!nuevo.open(QIODevice::WriteOnly)) Falla(QStringLiteral("no se puede escribir ") + ruta);
    // Set before the key bytes are written, so that only the owner can read them from the start.
    nuevo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    nuevo.write(k);
    if (!nuevo.commit()) Falla(QStringLiteral("no se puede escribir ") + ruta);
    return k;
}

// Gives S1: and the Base64 of nonce, authentication tag and ciphertext in that order, which Abre
// relies on. An 8-byte password makes 24 + 16 + 8 = 48 bytes, so 64 Base64 characters and 67 with
// the prefix.
QString Sella(const QString& clave)
{
    const QByteArray k = LlaveParaSellar();
    const QByteArray texto = clave.toUtf8();
    QByteArray caja(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + texto.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(caja.data());
    // A fresh nonce for each sealing: one must not be repeated under the same key. It travels in
    // the clear at the front because opening needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(texto.constData()),
                          quint64(texto.size()), nonce, reinterpret_cast<const unsigned char*>(k.constData()));
    return kSellada + QString::fromLatin1(caja.toBase64());
}

// The sealed text opened; false when it cannot be, `porQue` saying why.
bool Abre(const QString& sellada, QString* clave, QString* porQue)
{
    const QByteArray caja = QByteArray::fromBase64(sellada.toLatin1());
    // Less than 40 bytes cannot hold the nonce and the tag, and the subtraction that sizes the
    // plain text below would go negative.
    if (caja.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) {
        *porQue = QStringLiteral("el texto guardado está dañado");
        return false;
    }
    const QByteArray k = LeeLlave(porQue);
    if (k.isEmpty()) return false;
    const auto* nonce = reinterpret_cast<const unsigned char*>(caja.constData());
    QByteArray texto(caja.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    // The tag is checked before anything is decrypted, so a different key or an altered text gives
    // a failure and not a garbled password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   quint64(caja.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(k.constData()))
        != 0) {
        *porQue = QStringLiteral("se guardó con otra llave que la de esta instalación (estacion.key)");
        return false;
    }
    *clave = QString::fromUtf8(texto);
    sodium_memzero(texto.data(), size_t(texto.size()));
    return true;
}

} // namespace

// Needs a session bus address in the environment; setting TARVEL_LLAVERO to 0 turns the keyring
// off even where there is one.
bool UsaLlavero()
{
    return qEnvironmentVariable("TARVEL_LLAVERO") != QLatin1String("0")
           && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

namespace {
PideClave& pideClave()
{
    static PideClave p;
    return p;
}
} // namespace

// Replaces the prompt Lee uses for an unreadable password; an empty function brings back InputBox.
void SetPideClave(PideClave pide) { pideClave() = std::move(pide); }

// With the keyring the result holds just K1: and the account name, not the password. An empty
// password is stored as an empty text, and a failure to seal throws ProgramError.
QString Guarda(const QString& clave, const QString& cuenta)
{
    if (clave.isEmpty()) return QString();
    if (UsaLlavero()) {
        // One entry per account: a save writes over the account's own.
        QKeychain::WritePasswordJob job(kServicio);
        job.setKey(cuenta);
        job.setTextData(clave);
        // A keyring that refuses or times out is not an error here: control falls through to
        // sealing.
        if (Corre(&job)) return kLlavero + cuenta;
    }
    return Sella(clave);
}

// An empty stored text is an empty password, with no prompt. vieja tells the caller to save the
// result again, either because it came in the old form or because the operator has just typed it.
// ilegible stays true even when the operator then supplies the password.
QString Lee(const QString& guardada, bool* vieja, const QString& cuenta, bool* ilegible)
{
    if (vieja) *vieja = false;
    if (ilegible) *ilegible = false;
    const QString t = guardada.trimmed();
    if (t.isEmpty()) return QString();
    QString clave;
    QString porQue;
    if (t.startsWith(kSellada)) {
        if (Abre(t.mid(kSellada.size()), &clave, &porQue)) return clave;
    } else if (t.startsWith(kLlavero)) {
        if (!UsaLlavero()) {
            porQue = QStringLiteral("se guardó en el llavero del escritorio, que esta sesión no tiene");
        } else {
            QKeychain::ReadPasswordJob job(kServicio);
            // The entry is looked up by the name kept in the stored text; cuenta serves for the
            // message to the operator.
            job.setKey(t.mid(kLlavero.size()));
            if (Corre(&job)) return job.textData();
            porQue = job.error() == QKeychain::EntryNotFound ? QStringLiteral("el llavero del escritorio no la tiene")
                                                             : QStringLiteral("el llavero del escritorio no responde");
        }
    } else {
        // The old form: read once, to be written anew.
        clave = gExtUtil().Decodifica(t);
        if (vieja) *vieja = true;
        return clave;
    }
    // Never an empty password in silence: the operator is told which and why, and asked for it.
    if (ilegible) *ilegible = true;
    // Without an account name there is nothing to ask about, so the caller learns of the failure
    // through ilegible alone.
    if (cuenta.trimmed().isEmpty()) return QString();
    const QString texto = QStringLiteral("No se pudo leer la clave guardada de ") + cuenta.trimmed() + QStringLiteral(": ")
        + porQue + QStringLiteral(".\nEscríbala de nuevo para usarla y guardarla otra vez.");
    bool aceptada = false;
    QString escrita;
    if (const PideClave& pide = pideClave()) escrita = pide(texto, aceptada);
    else escrita = InputBox(texto, QStringLiteral("Clave guardada"), QString(), &aceptada);
    // Cancelling leaves vieja false, so LeeIni does not touch the stored text and the next read
    // asks again.
    if (!aceptada) return QString();
    if (vieja) *vieja = true;
    return escrita;
}

// The account passed to Lee is a description for the prompt, while the one given to Guarda,
// section and key joined by a blank, names the keyring entry. The two need not match, since Lee
// takes the entry's name from the stored text.
QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave)
{
    const ExtIni ini;
    bool vieja = false;
    const QString v = Lee(ini.LeeIni(archivo, seccion, clave), &vieja,
                          clave + QStringLiteral(" (sección ") + seccion + QStringLiteral(" de ") + QFileInfo(archivo).fileName()
                              + QStringLiteral(")"));
    if (!v.isEmpty() && vieja) {
        try {
            // A ProgramError while saving is swallowed because the password is already in hand:
            // the caller still gets it, and the rewrite is tried again on the next read.
            ini.GrabaIni(archivo, seccion, clave, Guarda(v, seccion + QLatin1Char(' ') + clave));
        } catch (const ProgramError&) {
        }
    }
    return v;
}

} // namespace ClavesEstacion
