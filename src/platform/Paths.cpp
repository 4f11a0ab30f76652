#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace Paths {

QString AgregaBarra(const QString& folder)
{
    if (folder.isEmpty()) return folder;
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QDir::separator();
}

QString NativePath(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(s);
}

static QString withoutFinalSeparator(QString s)
{
    while (s.size() > 1 && (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))) s.chop(1);
    return s;
}

static QString carpetaPrograma(bool crear)
{
    const QString configured = qEnvironmentVariable("TARVEL_PROGRAM_DIR").trimmed();
    if (!configured.isEmpty()) return withoutFinalSeparator(NativePath(configured));
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.tarvel");
    // Looked at first: creating a folder that is there costs more than finding it.
    if (crear && !QFileInfo(data).isDir()) QDir().mkpath(data);
    return QDir::toNativeSeparators(data);
}

QString CarpetaPrograma()
{
    return carpetaPrograma(true);
}

namespace {

const char* const ArchivosConfiguracion[] = {"ZM400qt.INI", "BASES.TXT"};

// The settings files an earlier version kept in the data folder, moved to the configuration
// folder (each one only where the configuration folder has none of its own). A file that cannot
// be moved is copied: it is read from its new place all the same.
void TraeConfiguracionAnterior(const QString& datos, const QString& configuracion)
{
    for (const char* nombre : ArchivosConfiguracion) {
        bool nuevo = false, viejo = false;
        FindFileNoCase(configuracion, QString::fromLatin1(nombre), &nuevo);
        if (nuevo) continue;
        const QString anterior = FindFileNoCase(datos, QString::fromLatin1(nombre), &viejo);
        if (!viejo) continue;
        const QString destino = QDir(configuracion).filePath(QFileInfo(anterior).fileName());
        if (!QFile::rename(anterior, destino)) QFile::copy(anterior, destino);
        OlvidaListados();
    }
}

} // namespace

QString CarpetaConfiguracion()
{
    const QString configured = qEnvironmentVariable("TARVEL_PROGRAM_DIR").trimmed();
    if (!configured.isEmpty()) return withoutFinalSeparator(NativePath(configured));
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config/Tarvel");
    // Once a run (the sender's thread asks too): the folder is made and what an earlier version
    // left in the data folder comes.
    static QMutex candado;
    static QString hecha;
    const QMutexLocker bloqueo(&candado);
    if (hecha != config) {
        if (!QFileInfo(config).isDir()) QDir().mkpath(config);
        TraeConfiguracionAnterior(carpetaPrograma(false), config);
        hecha = config;
    }
    return QDir::toNativeSeparators(config);
}

bool EsArchivoConfiguracion(const QString& name)
{
    for (const char* nombre : ArchivosConfiguracion)
        if (name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {

// The installed data folder: <prefix>/share/tarvel beside the executable's <prefix>/bin, else the
// one of the configured installation prefix.
QString CarpetaDatosInstalados()
{
    // <prefix>/bin/tarvel reads <prefix>/share/tarvel, wherever the package put the prefix.
    if (QCoreApplication::instance()) {
        const QString junto = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/tarvel"));
        if (QFileInfo(junto).isDir()) return QDir::toNativeSeparators(QDir::cleanPath(junto));
    }
    return QDir::toNativeSeparators(QStringLiteral(TARVEL_INSTALL_DATA_DIR));
}

} // namespace

QStringList CarpetasInstalacion()
{
    // Only looked in: a program that reads what is installed (the demo generator) makes no folder.
    QStringList out{carpetaPrograma(false)};
    if (!qEnvironmentVariable("TARVEL_PROGRAM_DIR").trimmed().isEmpty()) return out;
    if (QCoreApplication::instance()) out << QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    out << CarpetaDatosInstalados();
    out.removeDuplicates();
    return out;
}


QString ArchivoInstalacion(const QString& name, bool* found)
{
    for (const QString& dir : CarpetasInstalacion()) {
        bool hay = false;
        const QString ruta = FindFileNoCase(dir, name, &hay);
        if (hay) {
            if (found) *found = true;
            return ruta;
        }
    }
    return FindFileNoCase(CarpetaPrograma(), name, found);
}

QString CarpetaTemporal()
{
    for (const char* var : {"TEMP", "TMP"}) {
        const QString v = qEnvironmentVariable(var).trimmed();
        if (!v.isEmpty()) return withoutFinalSeparator(NativePath(v));
    }
    return QDir::toNativeSeparators(QDir::tempPath());
}

namespace {

// The listings kept by the outermost ListadosCompartidos of this thread, by folder as given.
thread_local QHash<QString, QStringList>* t_listados = nullptr;

QStringList Listado(const QDir& d, const QString& folder)
{
    if (t_listados) {
        const auto it = t_listados->constFind(folder);
        if (it != t_listados->constEnd()) return it.value();
    }
    QStringList entries = d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (t_listados) t_listados->insert(folder, entries);
    return entries;
}

} // namespace

ListadosCompartidos::ListadosCompartidos() : m_propio(t_listados == nullptr)
{
    if (m_propio) t_listados = new QHash<QString, QStringList>;
}

ListadosCompartidos::~ListadosCompartidos()
{
    if (!m_propio) return;
    delete t_listados;
    t_listados = nullptr;
}

void OlvidaListados()
{
    if (t_listados) t_listados->clear();
}

QString FindFileNoCase(const QString& dir, const QString& name, bool* found)
{
    const QString folder = NativePath(dir);
    QDir d(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString exact = d.filePath(name);
    if (QFileInfo::exists(exact)) {
        if (found) *found = true;
        return QDir::toNativeSeparators(exact);
    }
    const QStringList entries = Listado(d, folder);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            if (found) *found = true;
            return QDir::toNativeSeparators(d.filePath(e));
        }
    }
    if (found) *found = false;
    return QDir::toNativeSeparators(exact);
}

bool IsWritableFolder(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".tarvel_probe_XXXXXX")));
    return probe.open();
}

} // namespace Paths
