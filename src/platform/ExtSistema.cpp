/*
 * Turns each request to open a document, an address or a program into a ShellRequest and passes it
 * to handOver, which starts a process or asks the desktop to open the target. The entry methods
 * clean quotes and paths and settle beforehand whether the target is a program; handOver goes by
 * that flag. A hook shared by the whole process, when installed, receives the request in place of
 * the system. The remaining methods report the machine and user and fetch or draw file icons.
 */
#include "ExtSistema.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QSysInfo>
#include <QUrl>

#include "ExtIni.h"
#include "Paths.h"

namespace {

// The static is built on first use, so the hook exists whatever the order of static
// initialisation. Returning a reference lets SetShellHook replace the very object handOver reads.
ExtSistema::ShellHook& hookRef()
{
    static ExtSistema::ShellHook hook;
    return hook;
}

// The order of the names is their priority. A variable holding only blanks counts as unset, and
// the search goes on.
QString firstEnv(std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        const QString v = qEnvironmentVariable(n).trimmed();
        if (!v.isEmpty()) return v;
    }
    return QString();
}

QString unquoted(QString s)
{
    s = s.trimmed();
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    // Blanks inside the quotes are kept.
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) s = s.mid(1, s.size() - 2);
    return s;
}

bool isAddress(const QString& s)
{
    static const QStringList schemes = {QStringLiteral("http:"), QStringLiteral("https:"), QStringLiteral("ftp:"),
                                        QStringLiteral("mailto:"), QStringLiteral("file:")};
    for (const QString& sc : schemes)
        if (s.startsWith(sc, Qt::CaseInsensitive)) return true;
    return s.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

// A program is an executable file without a document's extension (files on shared folders often
// carry the executable bit, and a spreadsheet must open, not run).
bool isProgram(const QFileInfo& fi)
{
    if (!fi.isFile() || !fi.isExecutable()) return false;
    static const QStringList programSuffixes = {QStringLiteral("exe"), QStringLiteral("sh"), QStringLiteral("bin"),
                                                QStringLiteral("run"), QStringLiteral("appimage"), QStringLiteral("com"),
                                                QStringLiteral("bat"), QStringLiteral("cmd")};
    // Only the text after the last dot counts: "list.v2.xlsx" gives "xlsx" and is opened, while
    // "SETUP.EXE" gives "exe" and is run.
    const QString suffix = fi.suffix().toLower();
    return suffix.isEmpty() || programSuffixes.contains(suffix);
}

} // namespace

QString ExtSistema::NombreEquipo() const
{
    const QString v = firstEnv({"COMPUTERNAME"});
    return v.isEmpty() ? QSysInfo::machineHostName() : v;
}

QString ExtSistema::UsuarioEquipo() const { return firstEnv({"USERNAME", "USER", "LOGNAME"}); }

QString ExtSistema::CarpetaTemporal() const { return Paths::CarpetaTemporal(); }

bool ExtSistema::EjecutaArchivo(quintptr, const QString& operacion, const QString& archivo, const QString& parametros,
                                const QString& carpeta, int modo)
{
    ShellRequest r;
    r.operacion = operacion;
    r.destino = unquoted(archivo);
    // Double quotes group words here: -f "a b" becomes the two arguments -f and a b.
    r.argumentos = parametros.trimmed().isEmpty() ? QStringList() : QProcess::splitCommand(parametros);
    r.carpeta = carpeta.trimmed().isEmpty() ? QString() : Paths::NativePath(unquoted(carpeta));
    r.modo = modo;
    if (r.destino.isEmpty()) return false;
    // An address skips the path conversion, which is meant for file names, and keeps programa
    // false so that it reaches the desktop opener.
    if (!isAddress(r.destino)) {
        r.destino = Paths::NativePath(r.destino);
        const QFileInfo fi(r.destino);
        r.programa = isProgram(fi);
    }
    return handOver(r);
}

bool ExtSistema::EjecutaPrograma(const QString& programa, const QStringList& argumentos, const QString& carpeta,
                                 qint64* tarea)
{
    ShellRequest r;
    r.tarea = tarea;
    r.operacion = QStringLiteral("run");
    r.destino = Paths::NativePath(unquoted(programa));
    r.argumentos = argumentos;
    r.carpeta = carpeta.isEmpty() ? QString() : Paths::NativePath(carpeta);
    // Set without inspecting the file, so a program that cannot be started shows up as a false
    // result from startDetached.
    r.programa = true;
    return handOver(r);
}

bool ExtSistema::EsDireccionWeb(const QString& direccion)
{
    // Read as a browser reads what is typed: a blank in a path or a query is a character of the
    // address (sent encoded), not a fault. The scheme and the host still decide.
    const QUrl url(direccion.trimmed(), QUrl::TolerantMode);
    const QString esquema = url.scheme().toLower();
    return url.isValid() && (esquema == QLatin1String("http") || esquema == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool ExtSistema::AbreDireccionWeb(const QString& direccion)
{
    // Checked before the browser setting is read, so both ways of opening below receive only http
    // or https addresses.
    if (!EsDireccionWeb(direccion)) return false;
    // Handed over encoded: one argument, whatever blanks it held.
    const QString url = QUrl(direccion.trimmed(), QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    const QString navegador = ExtIni().LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("Navegador"),
                                              QStringLiteral("Programa")).trimmed();
    if (!navegador.isEmpty()) return EjecutaPrograma(navegador, {url});
    ShellRequest r;
    r.operacion = QStringLiteral("open");
    r.destino = url;
    return handOver(r);
}

bool ExtSistema::handOver(const ShellRequest& r)
{
    // An installed hook takes every request and its answer is the result; nothing reaches the
    // system.
    if (const auto& hook = hookRef()) return hook(r);
    if (r.programa) return QProcess::startDetached(r.destino, r.argumentos, r.carpeta, r.tarea);
    if (isAddress(r.destino)) {
        const QString address = r.destino.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                                    ? QStringLiteral("http://") + r.destino
                                    : r.destino;
        return QDesktopServices::openUrl(QUrl(address));
    }
    if (!QFileInfo::exists(r.destino)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(r.destino).absoluteFilePath()));
}

QIcon ExtSistema::ObtieneIcono(const QString& path) const
{
    const QFileInfo fi(Paths::NativePath(path.trimmed()));
    if (!fi.exists()) return QIcon();
    QFileIconProvider provider;
    QIcon icon = provider.icon(fi);
    if (icon.isNull()) icon = provider.icon(fi.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    return icon;
}

bool ExtSistema::DibujaIcono(QPaintDevice* device, int x, int y, const QIcon& icon) const
{
    if (!device || icon.isNull()) return false;
    QPainter p(device);
    icon.paint(&p, QRect(x, y, 32, 32));
    return true;
}

ExtSistema::ShellHook ExtSistema::SetShellHook(ShellHook hook)
{
    // A moved-from std::function has an unspecified value, so the new hook must be assigned
    // straight after the move.
    ShellHook old = std::move(hookRef());
    hookRef() = std::move(hook);
    return old;
}
