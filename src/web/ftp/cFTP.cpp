/*
 * Gives a session-like FTP client over one libcurl easy handle. OpenConnection logs in and keeps
 * server, user and port; from then on each operation checks the connection, resets the handle
 * through PREPARA, adds its own options and performs one request. The current folder lives in
 * m_carpeta and not on the server, so names are turned into absolute paths by rutaRemota before
 * they are sent. Failures end in error(), which leaves the text in m_ultimoError, preferring the
 * server's own reply caught by Impl::debug. Uploads go through a temporary remote name and
 * downloads through QSaveFile, so a broken transfer does not leave half a file under the final
 * name.
 */
#include "ftp/cFTP.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>

#include "FrmMsg.h"
#include "FrmNotificacionRecepcioon.h"
#include "ModErrores.h"
#include "Paths.h"
#include "ProgramError.h"

namespace {

// File data moves in blocks of this many bytes, and progress is reported after each full one.
constexpr int kBloque = 255;

// The transfer callbacks call this from inside curl_easy_perform, so an event handler may run in
// mid-transfer; it must not start another request on the same client, since libcurl does not allow
// its handle to be used recursively.
void Cede()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Codes the client stores for failures of its own (not the transport's).
constexpr long kSinConexion = 6;
constexpr long kArchivoLocal = 2;
constexpr long kNombreInvalido = 123;

// The client's own codes have fixed texts; the rest are libcurl result codes, whose text is cut at
// 256 characters.
QString TextoCodigo(long codigo)
{
    switch (codigo) {
    case kSinConexion: return QStringLiteral("No hay conexion abierta con el servidor.");
    case kArchivoLocal: return QStringLiteral("No se pudo abrir el archivo local.");
    case kNombreInvalido: return QStringLiteral("El nombre no es valido.");
    default: break;
    }
    return QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(codigo))).left(256);
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

// Keeps the libcurl types out of the header. Its address is handed to the callbacks as their user
// pointer, so it must stay in place while a request runs.
struct cFTP::Impl {
    CURL* h = nullptr;
    QByteArray ultimaRespuesta; // the server's last reply line
    QByteArray entrada;         // bytes of a listing or a download
    Impl()
    {
        // A local static, so the global set-up runs once per process and before the first handle
        // is made.
        static CurlGlobal global;
        h = curl_easy_init();
    }
    ~Impl()
    {
        if (h) curl_easy_cleanup(h);
    }
    // curl_easy_reset keeps the live connection; only cleaning up the handle closes it, which is
    // why closing means a new handle.
    void renueva()
    {
        if (h) curl_easy_cleanup(h);
        h = curl_easy_init();
    }
    // Keeps the last non-empty reply line for error(). The data has no terminating zero, hence the
    // explicit length, and libcurl expects 0 back.
    static int debug(CURL*, curl_infotype tipo, char* datos, size_t n, void* yo)
    {
        if (tipo == CURLINFO_HEADER_IN) {
            const QByteArray linea = QByteArray(datos, static_cast<int>(n)).trimmed();
            if (!linea.isEmpty()) static_cast<Impl*>(yo)->ultimaRespuesta = linea;
        }
        return 0;
    }
    // Any return other than the number of bytes received makes libcurl stop the transfer. Users
    // clear entrada first, as this only appends.
    static size_t acumula(char* p, size_t s, size_t n, void* yo)
    {
        static_cast<Impl*>(yo)->entrada.append(p, static_cast<int>(s * n));
        return s * n;
    }
};

// ---- cDirList --------------------------------------------------------------------------------------------

void cDirList::Add(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
                   const QDateTime& dtLastWriteTime, std::int32_t lFileSize, const QString& sFilename)
{
    // The first entry with a name wins: after "Foto.jpg" a "foto.JPG" is ignored, so the look-up
    // by name, which disregards case too, has one answer.
    if (Existe(sFilename)) return;
    cDirItem d;
    d.ReadOnly = lAttrib & FtpAtributo::ReadOnly;
    d.Hidden = lAttrib & FtpAtributo::Hidden;
    d.System = lAttrib & FtpAtributo::System;
    d.Directory = lAttrib & FtpAtributo::Directory;
    d.Archive = lAttrib & FtpAtributo::Archive;
    d.Normal = lAttrib & FtpAtributo::Normal;
    d.Temporary = lAttrib & FtpAtributo::Temporary;
    d.Compressed = lAttrib & FtpAtributo::Compressed;
    d.Offline = lAttrib & FtpAtributo::Offline;
    d.CreationTime = dtCreationTime;
    d.LastAccessTime = dtLastAccessTime;
    d.LastWriteTime = dtLastWriteTime;
    d.FileSize = lFileSize;
    d.Filename = sFilename;
    m_items.push_back(d);
}

// Positions count from 1: Item(1) is m_items[0], while 0 and Count() + 1 throw.
const cDirItem& cDirList::Item(int Index) const
{
    if (Index < 1 || Index > Count()) throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"));
    return m_items[static_cast<size_t>(Index - 1)];
}

// Throws when the name is absent; Existe answers the same question without an exception.
const cDirItem& cDirList::Item(const QString& Nombre) const
{
    for (const cDirItem& d : m_items)
        if (d.Filename.compare(Nombre, Qt::CaseInsensitive) == 0) return d;
    throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"));
}

bool cDirList::Existe(const QString& Nombre) const
{
    for (const cDirItem& d : m_items)
        if (d.Filename.compare(Nombre, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---- cFTP ------------------------------------------------------------------------------------------------

cFTP::cFTP() : m(std::make_unique<Impl>())
{
    // Without a handle the object still exists, but each OpenConnection fails with the start-up
    // error.
    m_sesion = m->h != nullptr;
    if (!m_sesion) error(CURLE_FAILED_INIT, QStringLiteral("InternetOpen"));
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
cFTP::~cFTP() = default;

const cDirList& cFTP::Directory()
{
    // Before the first listing an empty one is made, so callers can loop over the result without a
    // test.
    if (!m_listado) m_listado = std::make_unique<cDirList>();
    return *m_listado;
}

void cFTP::error(long codigo, const QString& etiqueta)
{
    QString texto = etiqueta + QStringLiteral(" error code: ") + QString::number(codigo) + QStringLiteral(" Message: ") +
                    TextoCodigo(codigo);
    // A refusal of the server itself: its own reply says best what went wrong.
    const QByteArray r = m->ultimaRespuesta;
    // The client's own failures happen without a request, so the stored reply would belong to an
    // earlier one. For the others, a reply such as "550 Permission denied" replaces the text built
    // above, while "226 Done" leaves it.
    if (codigo != kSinConexion && codigo != kArchivoLocal && codigo != kNombreInvalido && r.size() > 3 &&
        (r.startsWith('4') || r.startsWith('5'))) {
        texto = QString::fromUtf8(r).left(2048);
        if (!OcultarMsg && Mensajes && Mensajes->lblArchivo) {
            Mensajes->lblArchivo->setText(texto);
            Mensajes->lblArchivo->repaint();
        }
    }
    m_ultimoError = texto;
}

// Called before a name goes into a command. A zero character is refused as well, because libcurl
// reads C strings and would take only the part before it.
bool cFTP::nombreValido(const QString& nombre, const QString& etiqueta)
{
    // A line break would end the command and start another one.
    if (nombre.contains(QLatin1Char('\r')) || nombre.contains(QLatin1Char('\n')) || nombre.contains(QChar(0))) {
        error(kNombreInvalido, etiqueta);
        return false;
    }
    return true;
}

// True for "a.jpg"; false for "", "..", "x/y" and "x\y". Surrounding blanks do not count.
bool cFTP::NombreDeCarpeta(const QString& nombre)
{
    const QString n = nombre.trimmed();
    return !n.isEmpty() && n != QLatin1String(".") && n != QLatin1String("..") && !n.contains(QLatin1Char('/')) &&
           !n.contains(QLatin1Char('\\'));
}

// With m_carpeta "/pub", the name "..\img/./a.jpg" becomes "/pub/../img/./a.jpg" and then
// "/img/a.jpg". A ".." at the root is dropped, and the result starts with "/" and ends without
// one, except for the root itself.
QString cFTP::rutaRemota(const QString& nombre) const
{
    const QString n = QString(nombre).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString completa = n.startsWith(QLatin1Char('/')) ? n : m_carpeta + QLatin1Char('/') + n;
    QStringList partes;
    for (const QString& p : completa.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            if (!partes.isEmpty()) partes.removeLast();
            continue;
        }
        partes << p;
    }
    return QLatin1Char('/') + partes.join(QLatin1Char('/'));
}

QString cFTP::url(const QString& rutaAbsoluta, bool carpeta) const
{
    QStringList partes;
    for (const QString& p : rutaAbsoluta.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(p));
    QString u = QStringLiteral("ftp://") + m_servidor + QLatin1Char(':') + QString::number(m_puerto) +
                QStringLiteral("/%2F") + partes.join(QLatin1Char('/'));
    // The final slash tells libcurl that the path is a folder to enter and not a file to fetch.
    if (carpeta && !partes.isEmpty()) u += QLatin1Char('/');
    return u;
}

// Reports the bytes as taken so the request goes on; libcurl's default would write them to
// standard output.
static size_t Descarta(char*, size_t s, size_t n, void*)
{
    return s * n;
}

// Resets the handle (keeping its live connection) and sets what every request carries.
static void PreparaPedido(CURL* h, void* impl, const QByteArray& url, const QByteArray& usuario,
                          const QByteArray& clave, bool pasivo, curl_debug_callback debug)
{
    // Options of the previous request are wiped here, so whatever a request needs must be set
    // after this call.
    curl_easy_reset(h);
    // libcurl copies these strings, so the temporary byte arrays may go before the request is
    // performed.
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, clave.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(h, CURLOPT_FTP_RESPONSE_TIMEOUT, 30L);
    // Together with the next line: a transfer that stays below 1 byte per second for 30 seconds is
    // dropped, while a slow but moving one may take as long as it needs.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    if (pasivo) {
        // A null value selects passive mode; "-" below selects active mode on the machine's
        // default address.
        curl_easy_setopt(h, CURLOPT_FTPPORT, nullptr);
    } else {
        curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    }
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, debug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, impl);
    // libcurl calls the debug function only when verbose is on; without this ultimaRespuesta would
    // stay empty.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    // What a request without a transfer of its own receives is dropped.
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Descarta);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Descarta);
}

// Clears the stored reply so error() cannot quote an earlier request. It expands to two
// statements, so it must not be the unbraced body of an if, and options must be set after it, not
// before.
#define PREPARA(urlTexto)                                                                                          \
    m->ultimaRespuesta.clear();                                                                                    \
    PreparaPedido(m->h, m.get(), (urlTexto).toUtf8(), m_usuario.toUtf8(), m_clave.toUtf8(), m_pasivoConexion,      \
                  &Impl::debug)

void cFTP::CloseConnection()
{
    if (!m_conectado) return;
    m->renueva(); // drops the live connection with the handle
    m_conectado = false;
}

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword, const QVariant& sPort)
{
    bool ok = false;
    // The port is checked before anything changes: "" or "abc" throws a type mismatch and 70000 an
    // overflow, and a connection already open stays open.
    const int puerto = sPort.toString().trimmed().toInt(&ok);
    if (!ok) throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("cFTP"));
    if (puerto < 0 || puerto > 65535) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"));
    CloseConnection();
    if (!m_sesion) {
        error(CURLE_FAILED_INIT, QStringLiteral("InternetConnect"));
        return false;
    }
    m_servidor = sServer.trimmed();
    m_usuario = sUser;
    m_clave = sPassword;
    m_puerto = puerto;
    // A host written as "host:port" names its own port (the settings hold the host alone).
    static const QRegularExpression conPuerto(QStringLiteral("^([^:]+):(\\d{1,5})$"));
    // "host:2121" connects to host on 2121 whatever sPort says. Five digits at most are matched,
    // so toInt cannot overflow before the range test.
    if (const auto mp = conPuerto.match(m_servidor); mp.hasMatch() && mp.captured(2).toInt() <= 65535) {
        m_servidor = mp.captured(1);
        m_puerto = mp.captured(2).toInt();
    }
    // The mode is copied, so a later change of m_pasivo takes effect only with the next
    // connection.
    m_pasivoConexion = m_pasivo;
    m_carpeta = QStringLiteral("/");
    // These characters would change how the URL is read: "@" ends the user part and "/" starts the
    // path.
    if (m_servidor.isEmpty() || m_servidor.contains(QRegularExpression(QStringLiteral("[\\s/@?#]")))) {
        error(CURLE_URL_MALFORMAT, QStringLiteral("InternetConnect"));
        return false;
    }
    // Logging in (with nothing transferred) tells whether the server takes the connection.
    PREPARA(QStringLiteral("ftp://") + m_servidor + QLatin1Char(':') + QString::number(m_puerto) + QLatin1Char('/'));
    curl_easy_setopt(m->h, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(m->h);
    if (r != CURLE_OK) {
        error(r, QStringLiteral("InternetConnect"));
        // A fresh handle, so nothing of the failed login is carried into the next attempt.
        m->renueva();
        return false;
    }
    char* entrada = nullptr;
    // The text belongs to the handle and is copied at once. When the server names no login folder,
    // m_carpeta stays "/".
    if (curl_easy_getinfo(m->h, CURLINFO_FTP_ENTRY_PATH, &entrada) == CURLE_OK && entrada && *entrada)
        m_carpeta = rutaRemota(QString::fromUtf8(entrada).startsWith(QLatin1Char('/'))
                                   ? QString::fromUtf8(entrada)
                                   : QLatin1Char('/') + QString::fromUtf8(entrada));
    m_conectado = true;
    return true;
}

// Sends raw commands in order over the open connection. libcurl stops at the first one the server
// refuses, so later commands count on the earlier ones having worked.
bool cFTP::comando(const QStringList& comandos, const QString& etiqueta)
{
    if (!m_conectado) {
        error(kSinConexion, etiqueta);
        return false;
    }
    // All commands are checked before the first is sent, so an invalid second one cannot leave a
    // sequence half done.
    for (const QString& c : comandos)
        if (!nombreValido(c, etiqueta)) return false;
    PREPARA(QStringLiteral("ftp://") + m_servidor + QLatin1Char(':') + QString::number(m_puerto) + QLatin1Char('/'));
    curl_easy_setopt(m->h, CURLOPT_NOBODY, 1L);
    curl_slist* lista = nullptr;
    std::vector<QByteArray> textos;
    for (const QString& c : comandos) textos.push_back(c.toUtf8());
    for (const QByteArray& t : textos) lista = curl_slist_append(lista, t.constData());
    curl_easy_setopt(m->h, CURLOPT_QUOTE, lista);
    const CURLcode r = curl_easy_perform(m->h);
    // The list must live until the request has ended, as libcurl does not copy it; it is freed
    // before the result is looked at, so both ways out release it.
    curl_slist_free_all(lista);
    if (r != CURLE_OK) {
        error(r, etiqueta);
        return false;
    }
    return true;
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    // The server accepts RNTO only right after RNFR, so both go in one call.
    return comando({QStringLiteral("RNFR ") + rutaRemota(sExisting), QStringLiteral("RNTO ") + rutaRemota(sNewName)},
                   QStringLiteral("RenameFTPFile"));
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory)
{
    return comando({QStringLiteral("MKD ") + rutaRemota(sDirectory)}, QStringLiteral("CreateFTPDirectory"));
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory)
{
    return comando({QStringLiteral("RMD ") + rutaRemota(sDirectory)}, QStringLiteral("RemoveFTPDirectory"));
}

// Accepts any path, also outside the current folder; callers that take names from elsewhere test
// them with NombreDeCarpeta first.
bool cFTP::DeleteFTPFile(const QString& sRemote)
{
    return comando({QStringLiteral("DELE ") + rutaRemota(sRemote)}, QStringLiteral("DeleteFTPFile"));
}

// Answered from m_carpeta without asking the server, which has no say in the current folder here.
QString cFTP::GetFTPDirectory()
{
    if (!m_conectado) {
        error(kSinConexion, QStringLiteral("FtpGetCurrentDirectory"));
        return QString();
    }
    return m_carpeta;
}

bool cFTP::SetFTPDirectory(const QString& sDir)
{
    const QString etiqueta = QStringLiteral("FtpSetCurrentDirectory");
    if (!m_conectado) {
        error(kSinConexion, etiqueta);
        return false;
    }
    if (!nombreValido(sDir, etiqueta)) return false;
    const QString destino = rutaRemota(sDir);
    // Entering the folder (with nothing transferred) tells whether it exists.
    PREPARA(url(destino, true));
    curl_easy_setopt(m->h, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(m->h);
    if (r != CURLE_OK) {
        error(r, etiqueta);
        return false;
    }
    // Changed only after the server let us in, so a failure keeps the former folder.
    m_carpeta = destino;
    return true;
}

// "/pub/a//b" gives the levels "/pub", "/pub/a" and "/pub/a/b", built from the root and with blank
// parts skipped. Each missing level is created and entered before the next, since a server does
// not create parents by itself.
void cFTP::FtpCreaArbolDirectorios(const QString& sDir)
{
    const bool existia = SetFTPDirectory(sDir);
    QStringList rutas;
    QString ruta;
    for (const QString& parte : sDir.split(QLatin1Char('/'))) {
        if (parte.trimmed().isEmpty()) continue;
        ruta += QLatin1Char('/') + parte.trimmed();
        rutas << ruta;
    }
    for (const QString& r : rutas) {
        if (existia) {
            SetFTPDirectory(r);
        } else {
            if (!SetFTPDirectory(r)) {
                CreateFTPDirectory(r);
                SetFTPDirectory(r);
            }
        }
    }
}

// Answers the size, -1 when there is no such file or no size is known, and -2 when the question
// could not be asked or failed.
std::int32_t cFTP::GetFTPFileSize(const QString& sFile)
{
    const QString etiqueta = QStringLiteral("FtpFindFirstFile");
    if (!m_conectado) {
        error(kSinConexion, etiqueta);
        return -2;
    }
    if (!nombreValido(sFile, etiqueta)) return -2;
    const QString ruta = rutaRemota(sFile);
    // The root is a folder, so it is no file and needs no request.
    if (ruta == QLatin1String("/")) return -1;
    PREPARA(url(ruta, false));
    curl_easy_setopt(m->h, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m->h, CURLOPT_FILETIME, 1L);
    const CURLcode r = curl_easy_perform(m->h);
    if (r == CURLE_REMOTE_FILE_NOT_FOUND) return -1;
    if (r != CURLE_OK) {
        // A missing folder on the way is no such file too.
        if (r == CURLE_REMOTE_ACCESS_DENIED && m->ultimaRespuesta.startsWith("550")) return -1;
        error(r, etiqueta);
        return -2;
    }
    curl_off_t largo = -1;
    curl_easy_getinfo(m->h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
    if (largo < 0) return -1;
    // Keeps the low 32 bits as a signed number, so the figure is exact below 2 GiB only:
    // 3,000,000,000 comes back as -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(largo & 0xFFFFFFFF));
}

namespace {

// "20240131235959" (UTC, fractions allowed) as a local date and time.
QDateTime FechaMlsd(const QString& t)
{
    QDateTime d = QDateTime::fromString(t.left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!d.isValid()) return QDateTime();
    // Only labels the digits as UTC without moving them; toLocalTime then converts, so 23:59:59
    // reads 20:59:59 at UTC-3.
    d.setTimeZone(QTimeZone::utc());
    return d.toLocalTime();
}

// One line of a Unix-style LIST: "drwxr-xr-x 1 owner group 4096 Jan 31 12:00 name".
bool LineaLista(const QString& linea, std::uint32_t& atributos, qint64& largo, QDateTime& fecha, QString& nombre)
{
    // The groups are type, size, month, day, time or year, and name. One blank only is taken
    // before the name, so a name's own leading blanks survive. Lines such as "total 12" do not
    // match and are skipped by the caller.
    static const QRegularExpression re(QStringLiteral(
        "^([\\-dl])[rwxsStT\\-]{9}\\S*\\s+\\d+\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+(\\w{3})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}|\\d{4})\\s(.+)$"));
    const auto mt = re.match(linea);
    if (!mt.hasMatch()) return false;
    atributos = mt.captured(1) == QLatin1String("d") ? FtpAtributo::Directory : FtpAtributo::Normal;
    largo = mt.captured(2).toLongLong();
    const QLocale c = QLocale::c();
    const QString anioHora = mt.captured(5);
    // An unknown month gives -1 + 1 = 0 and so an invalid date, but the entry is still listed.
    const int mes = QStringList{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
                                QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
                                QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")}
                        .indexOf(mt.captured(3).toLower()) + 1;
    const int dia = mt.captured(4).toInt();
    if (anioHora.contains(QLatin1Char(':'))) {
        const QDate hoy = QDate::currentDate();
        fecha = QDateTime(QDate(hoy.year(), mes, dia), QTime::fromString(anioHora, QStringLiteral("H:mm")));
        // Lines with a time carry no year. The current one is assumed, and a date still to come
        // belongs to the year before: on 10 January, "Dec 31 12:00" is last year's.
        if (fecha.date() > hoy) fecha = fecha.addYears(-1);
    } else {
        fecha = QDateTime(QDate(anioHora.toInt(), mes, dia), QTime(0, 0));
    }
    Q_UNUSED(c);
    nombre = mt.captured(6);
    // A link is shown as "name -> target"; only the name is kept.
    if (mt.captured(1) == QLatin1String("l")) nombre = nombre.section(QStringLiteral(" -> "), 0, 0);
    return true;
}

} // namespace

// The list belongs to the client and lives until the next call, which replaces it even when that
// call fails. Null means either a failure or no matching entry.
const cDirList* cFTP::GetDirectoryListing(const QString& sFilter)
{
    m_listado = std::make_unique<cDirList>();
    const QString etiqueta = QStringLiteral("FtpFindFirstFile");
    if (!m_conectado) {
        error(kSinConexion, etiqueta);
        return nullptr;
    }
    auto lee = [&](const char* orden) {
        PREPARA(url(m_carpeta, true));
        // Whatever a failed MLSD delivered is dropped, so it cannot mix with the LIST lines.
        m->entrada.clear();
        curl_easy_setopt(m->h, CURLOPT_CUSTOMREQUEST, orden);
        curl_easy_setopt(m->h, CURLOPT_WRITEFUNCTION, &Impl::acumula);
        curl_easy_setopt(m->h, CURLOPT_WRITEDATA, m.get());
        return curl_easy_perform(m->h);
    };
    bool mlsd = true;
    CURLcode r = lee("MLSD");
    // Replies 500 and 502 say that the server does not know the command, so the older LIST is
    // tried; other failures are reported as they are.
    if (r != CURLE_OK && (m->ultimaRespuesta.startsWith("500") || m->ultimaRespuesta.startsWith("502"))) {
        mlsd = false;
        r = lee("LIST");
    }
    if (r != CURLE_OK) {
        error(r, etiqueta);
        return nullptr;
    }
    QString filtro = sFilter.trimmed();
    // As a pattern "*.*" asks for a dot and would leave out a name like "README"; here it means
    // all entries.
    if (filtro.isEmpty() || filtro == QLatin1String("*.*")) filtro = QStringLiteral("*");
    const QRegularExpression patron(QRegularExpression::wildcardToRegularExpression(filtro),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QByteArray& crudo : m->entrada.split('\n')) {
        const QString linea = QString::fromUtf8(crudo).remove(QLatin1Char('\r'));
        if (linea.trimmed().isEmpty()) continue;
        std::uint32_t atributos = FtpAtributo::Normal;
        qint64 largo = 0;
        QDateTime fecha;
        QString nombre;
        if (mlsd) {
            // In "type=file;size=12; a b.txt" the first blank ends the facts, and the rest, with
            // its own blanks, is the name.
            const int blanco = linea.indexOf(QLatin1Char(' '));
            if (blanco < 0) continue;
            nombre = linea.mid(blanco + 1);
            for (const QString& hecho : linea.left(blanco).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QString clave = hecho.section(QLatin1Char('='), 0, 0).toLower();
                const QString valor = hecho.section(QLatin1Char('='), 1);
                if (clave == QLatin1String("type")) {
                    const QString t = valor.toLower();
                    // The entries for the folder itself and its parent lose their name, and the
                    // NombreDeCarpeta test below then drops them.
                    if (t == QLatin1String("cdir") || t == QLatin1String("pdir")) nombre.clear();
                    atributos = t == QLatin1String("dir") ? FtpAtributo::Directory : FtpAtributo::Normal;
                } else if (clave == QLatin1String("size")) {
                    largo = valor.toLongLong();
                } else if (clave == QLatin1String("modify")) {
                    fecha = FechaMlsd(valor);
                } else if (clave == QLatin1String("perm") && !(atributos & FtpAtributo::Directory)) {
                    // For files, "perm=r" marks the entry read-only and "perm=rw" does not;
                    // folders are not judged by this letter.
                    if (!valor.contains(QLatin1Char('w'), Qt::CaseInsensitive)) atributos |= FtpAtributo::ReadOnly;
                }
            }
        } else if (!LineaLista(linea, atributos, largo, fecha, nombre)) {
            continue;
        }
        // A name that is no plain entry of this folder ("..", "../x", "a/b") is not listed.
        if (!NombreDeCarpeta(nombre)) continue;
        if (!patron.match(nombre).hasMatch()) continue;
        // The server gives one date, the last change, which fills all three date fields.
        m_listado->Add(atributos, fecha, fecha, fecha,
                       static_cast<std::int32_t>(static_cast<std::uint32_t>(largo & 0xFFFFFFFF)), nombre);
    }
    if (m_listado->Count() == 0) return nullptr;
    return m_listado.get();
}

// With a decimal point, 524288 of 1572864 bytes reads ".50 de 1.50 MB".
QString cFTP::MuestraMB(std::int32_t sum, std::int32_t size)
{
    auto mb = [](std::int32_t n) {
        const double v = static_cast<double>(n) / 1024.0 / 1024.0;
        QString t = QLocale().toString(v, 'f', 2);
        // "###,###,###,###.#0": no leading zero before the decimal point.
        const QString cero = QStringLiteral("0") + QLocale().decimalPoint();
        if (t.startsWith(cero)) t = t.mid(1);
        return t;
    };
    return mb(sum) + QStringLiteral(" de ") + mb(size) + QStringLiteral(" MB");
}

// Runs inside libcurl's callbacks, so no exception may leave it: it would have to cross C code.
// The bar is held at its maximum, and the label follows uploads only.
void cFTP::progreso(std::int32_t actual, std::int32_t total, bool subida)
{
    // A failure of the display never stops the transfer.
    try {
        if (OcultarMsg && Notificacion) {
            if (Notificacion->pb) Notificacion->pb->setValue(std::min(actual, Notificacion->pb->maximum()));
            if (subida && Notificacion->LblProgreso) Notificacion->LblProgreso->setText(MuestraMB(actual, total));
        }
        if (FileTransferProgress) FileTransferProgress(actual, total);
    } catch (...) {
    }
}

namespace {

// Ties FTPUploadFile to LeeBloque, which gets it as a plain pointer; it and the file must outlive
// the request.
struct Subida {
    QFile* archivo = nullptr;
    std::int32_t largo = 0;
    std::int32_t enviado = 0;
    cFTP* ftp = nullptr;
    std::function<void(std::int32_t, std::int32_t)> aviso;
};

// Hands libcurl the next piece of the file. A file of 600 bytes goes as 255, 255 and 90, and the
// following call returns 0, which ends the upload.
size_t LeeBloque(char* destino, size_t s, size_t n, void* yo)
{
    auto* sb = static_cast<Subida*>(yo);
    const std::int32_t resto = sb->largo - sb->enviado;
    const std::int32_t pedido = static_cast<std::int32_t>(std::min<size_t>(s * n, kBloque));
    const std::int32_t toca = std::min(resto, pedido);
    if (toca <= 0) return 0;
    const qint64 leidos = sb->archivo->read(destino, toca);
    // A file that shrank or cannot be read any more aborts the upload instead of sending fewer
    // bytes than announced.
    if (leidos != toca) return CURL_READFUNC_ABORT;
    sb->enviado += toca;
    if (toca == kBloque) {
        Cede();
        if (sb->aviso) sb->aviso(sb->enviado, sb->largo);
    }
    return static_cast<size_t>(toca);
}

struct Bajada {
    QSaveFile* archivo = nullptr;
    // Bytes received that do not yet fill a block; what remains at the end is written by
    // FTPDownloadFile.
    QByteArray pendiente;
    std::int32_t largo = 0;
    std::int32_t recibido = 0;
    bool fallo = false;
    std::function<void(std::int32_t, std::int32_t)> aviso;
};

// libcurl delivers pieces of any size: 600 bytes become two writes of 255, and 90 wait in
// pendiente.
size_t EscribeBloque(char* datos, size_t s, size_t n, void* yo)
{
    auto* b = static_cast<Bajada*>(yo);
    b->pendiente.append(datos, static_cast<int>(s * n));
    while (b->pendiente.size() >= kBloque) {
        if (b->archivo->write(b->pendiente.constData(), kBloque) != kBloque) {
            b->fallo = true;
            // Returning less than was received makes libcurl end the transfer with a write error.
            return 0;
        }
        b->pendiente.remove(0, kBloque);
        b->recibido += kBloque;
        Cede();
        if (b->aviso) b->aviso(b->recibido, b->largo);
    }
    return s * n;
}

} // namespace

// Trims the caller's own variables. A blank name answers false without touching the last error
// text.
bool cFTP::FTPUploadFile(QString& sLocal, QString& sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    const QString etiqueta = QStringLiteral("FtpOpenFile:PutFile");
    if (!m_conectado) {
        error(kSinConexion, etiqueta);
        return false;
    }
    if (!nombreValido(sRemote, etiqueta)) return false;
    // The local file is opened first: one that cannot be read leaves the remote file as it was.
    QFile archivo(Paths::NativePath(sLocal));
    if (!archivo.open(QIODevice::ReadOnly)) {
        error(kArchivoLocal, etiqueta);
        return false;
    }
    const std::int32_t largo = static_cast<std::int32_t>(archivo.size());
    if (OcultarMsg && Notificacion && Notificacion->pb) {
        try {
            // An empty file would give the range 0 to 0, which a progress bar shows as endless
            // activity.
            Notificacion->pb->setMaximum(std::max(largo, 1));
            Notificacion->pb->setMinimum(0);
            Notificacion->pb->setValue(0);
        } catch (...) {
        }
    }
    Subida sb;
    sb.archivo = &archivo;
    sb.largo = largo;
    sb.ftp = this;
    sb.aviso = [this](std::int32_t a, std::int32_t t) { progreso(a, t, true); };
    // The file goes up under a temporary name beside its own and takes its name only once it is
    // whole: a transfer cut half-way never leaves part of a file where the readers look for it.
    const QString destino = rutaRemota(sRemote);
    const QString temporal = temporalDe(destino);
    PREPARA(url(temporal, false));
    curl_easy_setopt(m->h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m->h, CURLOPT_READFUNCTION, &LeeBloque);
    curl_easy_setopt(m->h, CURLOPT_READDATA, &sb);
    curl_easy_setopt(m->h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(largo));
    curl_easy_setopt(m->h, CURLOPT_TRANSFERTEXT, m_tipoTransferencia == 1 ? 1L : 0L);
    CURLcode r = curl_easy_perform(m->h);
    archivo.close();
    // Every byte of the file must have gone, whatever the server answered.
    if (r == CURLE_OK && sb.enviado != largo) r = CURLE_UPLOAD_FAILED;
    if (r != CURLE_OK) {
        // Sorts the failure by how far it got. For 600 bytes completos is 510: nothing sent blames
        // the opening, up to 510 a full block, and more than that the final part.
        const std::int32_t completos = (largo / kBloque) * kBloque;
        error(r, sb.enviado == 0 ? etiqueta
                                 : (sb.enviado > completos ? QStringLiteral("InternetWriteFile2")
                                                           : QStringLiteral("InternetWriteFile")));
        descartaTemporal(temporal);
        return false;
    }
    if (!reemplaza(temporal, destino)) {
        descartaTemporal(temporal);
        return false;
    }
    // Called as if it were no upload, because the label is set just below; this way the label is
    // filled even when OcultarMsg is off.
    progreso(sb.enviado, sb.enviado, false);
    if (Notificacion && Notificacion->LblProgreso) {
        try {
            Notificacion->LblProgreso->setText(MuestraMB(sb.enviado, sb.enviado));
        } catch (...) {
        }
    }
    return true;
}

// "/pub/a.jpg" gives something like "/pub/.~a.jpg.1f3c.part". It stays in the same folder so that
// a plain rename finishes the job, and the random part keeps two uploads of one file apart.
QString cFTP::temporalDe(const QString& destino) const
{
    const int barra = destino.lastIndexOf(QLatin1Char('/'));
    return destino.left(barra + 1) + QStringLiteral(".~") + destino.mid(barra + 1) + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".part");
}

bool cFTP::reemplaza(const QString& temporal, const QString& destino)
{
    const QStringList renombre{QStringLiteral("RNFR ") + temporal, QStringLiteral("RNTO ") + destino};
    if (comando(renombre, QStringLiteral("RenameFTPFile"))) return true;
    // A server that renames onto no existing file: the old one goes first.
    const QString motivo = m_ultimoError;
    // The second rename is tried only if the deletion worked; otherwise the old file is still
    // there and the answer is false.
    if (comando({QStringLiteral("DELE ") + destino}, QStringLiteral("DeleteFTPFile")) &&
        comando(renombre, QStringLiteral("RenameFTPFile")))
        return true;
    if (m_ultimoError.isEmpty()) m_ultimoError = motivo;
    return false;
}

void cFTP::descartaTemporal(const QString& temporal)
{
    // The failure that brought us here is the one the caller reads.
    const QString motivo = m_ultimoError;
    // The result is not looked at, since the connection itself may be what failed.
    comando({QStringLiteral("DELE ") + temporal}, QStringLiteral("DeleteFTPFile"));
    m_ultimoError = motivo;
}

bool cFTP::FTPDownloadFile(QString& sLocal, QString& sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    const std::int32_t largo = GetFTPFileSize(sRemote);
    // Absent, unreadable and empty remote files all end here, before the local file is touched.
    if (largo <= 0) return false;
    if (OcultarMsg && Notificacion && Notificacion->pb) {
        Notificacion->pb->setMaximum(largo);
        Notificacion->pb->setMinimum(0);
        Notificacion->pb->setValue(0);
    }
    // The local file is written whole or not at all: a failed transfer leaves it as it was.
    QSaveFile archivo(Paths::NativePath(sLocal));
    for (;;) {
        if (archivo.open(QIODevice::WriteOnly)) break;
        const int r = ModErrores::MuestraError(
            ProgramError(75, QStringLiteral("Path/File access error: ") + sLocal, QStringLiteral("cFTP")), std::nullopt,
            QStringLiteral("ftpdownloadfile"));
        // Opening is tried again for as long as the error box answers 4; any other answer gives up
        // with the old local file intact.
        if (r != 4) return false;
    }
    Bajada b;
    b.archivo = &archivo;
    b.largo = largo;
    b.aviso = [this](std::int32_t a, std::int32_t t) { progreso(a, t, false); };
    PREPARA(url(rutaRemota(sRemote), false));
    curl_easy_setopt(m->h, CURLOPT_WRITEFUNCTION, &EscribeBloque);
    curl_easy_setopt(m->h, CURLOPT_WRITEDATA, &b);
    curl_easy_setopt(m->h, CURLOPT_TRANSFERTEXT, m_tipoTransferencia == 1 ? 1L : 0L);
    const CURLcode r = curl_easy_perform(m->h);
    if (r != CURLE_OK || b.fallo) {
        // Throws away the temporary file, so the destination keeps its former content.
        archivo.cancelWriting();
        error(r == CURLE_OK ? CURLE_WRITE_ERROR : r,
              b.recibido == 0 && b.pendiente.isEmpty() ? QStringLiteral("FtpOpenFile:GetFile")
                                                       : QStringLiteral("InternetReadFile"));
        return false;
    }
    // The last bytes, fewer than a block, did not go through EscribeBloque's loop and are written
    // here.
    if (!b.pendiente.isEmpty() && archivo.write(b.pendiente) != b.pendiente.size()) {
        archivo.cancelWriting();
        error(CURLE_WRITE_ERROR, QStringLiteral("InternetReadFile2"));
        return false;
    }
    b.recibido += static_cast<std::int32_t>(b.pendiente.size());
    // Only now does the new content take the destination's name.
    if (!archivo.commit()) {
        error(CURLE_WRITE_ERROR, QStringLiteral("InternetReadFile2"));
        return false;
    }
    progreso(b.recibido, b.recibido, false);
    return true;
}

// Borrows FTPUploadFile with the progress outlets switched off, then puts them back. With
// OcultarMsg off, a server refusal can show in the Mensajes window. The copies keep the trimming
// away from the caller's strings.
bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    const bool quieto = OcultarMsg;
    auto aviso = FileTransferProgress;
    FileTransferProgress = nullptr;
    OcultarMsg = false;
    FrmNotificacionRecepcioon* n = Notificacion;
    Notificacion = nullptr;
    QString l = sLocal, r = sRemote;
    const bool ok = FTPUploadFile(l, r);
    Notificacion = n;
    OcultarMsg = quieto;
    FileTransferProgress = aviso;
    if (!ok) m_ultimoError.replace(QStringLiteral("FtpOpenFile:PutFile"), QStringLiteral("SimpleFtpPutFile"));
    return ok;
}

// Collects the whole file in memory before writing it, so it suits small files; unlike
// FTPDownloadFile it asks for no size first and also accepts an empty file.
bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    if (!m_conectado) {
        error(kSinConexion, QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    QSaveFile archivo(Paths::NativePath(sLocal));
    if (!archivo.open(QIODevice::WriteOnly)) {
        error(kArchivoLocal, QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    PREPARA(url(rutaRemota(sRemote), false));
    m->entrada.clear();
    curl_easy_setopt(m->h, CURLOPT_WRITEFUNCTION, &Impl::acumula);
    curl_easy_setopt(m->h, CURLOPT_WRITEDATA, m.get());
    curl_easy_setopt(m->h, CURLOPT_TRANSFERTEXT, m_tipoTransferencia == 1 ? 1L : 0L);
    const CURLcode r = curl_easy_perform(m->h);
    // The order matters: nothing is written unless the transfer worked, and nothing is committed
    // unless all bytes were written.
    if (r != CURLE_OK || archivo.write(m->entrada) != m->entrada.size() || !archivo.commit()) {
        archivo.cancelWriting();
        error(r == CURLE_OK ? CURLE_WRITE_ERROR : r, QStringLiteral("SimpleFtpGetFile"));
        return false;
    }
    // Set after the commit, when the file has its final name: the owner may write, everyone else
    // may only read.
    QFile::setPermissions(Paths::NativePath(sLocal),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

// Counts of 100 nanoseconds since 1601 are divided by 10000 into milliseconds and moved to local
// time. The result is in days since 30 December 1899 with the time as a fraction: noon on 1
// January 1900 is 2.5.
double cFTP::ConvertirFileTime(std::int64_t fileTime)
{
    const QDateTime utc =
        QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(fileTime / 10000);
    const QDateTime local = utc.toLocalTime();
    return QDate(1899, 12, 30).daysTo(local.date()) + local.time().msecsSinceStartOfDay() / 86400000.0;
}
