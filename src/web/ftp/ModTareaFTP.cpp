/*
 * Carries out one FTP job from its text to the last transferred file. EjecutarTareaFTP cuts the
 * text into a Trabajo, lets Conecta log in and settle both folders, and then picks a single file,
 * a whole folder, a command list or a deletion by ARCHIVO and DOWNLOAD. Transfers go through Subir
 * and Bajar, which hold names to the job's own folders before cFTP sees them. The notice window,
 * its history, the list of sent files and the browser hooks are function-local statics, so they
 * outlive a job and are shared by successive ones. Steps run through Trabajo::paso put their
 * errors to the user, and StepAbandoned ends the job.
 */
#include "ftp/ModTareaFTP.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStringList>

#include "Breves.h"
#include "FrmNotificacionRecepcioon.h"
#include "ModNotificacion.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "ftp/cFTP.h"
#include "settings/AjustesPublicacion.h"

namespace ModTareaFTP {

namespace {

const QString CRLF = QStringLiteral("\r\n");

Navegador& navegador()
{
    static Navegador n;
    return n;
}

// A QPointer turns null by itself when the window is deleted elsewhere, so Notificacion() can
// build a new one instead of using a dead pointer.
QPointer<FrmNotificacionRecepcioon>& ventana()
{
    static QPointer<FrmNotificacionRecepcioon> v;
    return v;
}

QStringList& historial()
{
    static QStringList h;
    return h;
}

// Filled by ListaComandos alone and emptied at the start of each job, so the other kinds of job
// leave it empty.
QStringList& enviados()
{
    static QStringList e;
    return e;
}

// Lets pending events run between files so the notice stays alive; handlers can therefore run in
// the middle of a job. Without an application object it does nothing.
void Cede()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// The values of one job and its client.
struct Trabajo {
    QString descarga, servidor, usuario, clave, puerto, archivo, dirWeb, dirDestino, proxy, proxyClave;
    QString lineaActual; // the command line being processed (the error box shows it)
    bool conectado = false;
    // Null until the job text has been read; Conecta and the transfer functions need it set.
    std::unique_ptr<cFTP> ftp;

    // The box shows the values as they are at the moment of the error, so lineaActual has to be
    // set before a line is worked on. The button pressed goes back to RunTreatedStep.
    int tratamiento(const ProgramError& e) const
    {
        return MsgBox(QStringLiteral("Error ") + e.description() + CRLF + QStringLiteral("Archivo:") + archivo + CRLF +
                          QStringLiteral("Dest: ") + dirDestino + CRLF + QStringLiteral("imagen: ") + lineaActual +
                          CRLF + QStringLiteral("DirWeb ") + dirWeb,
                      MsgBoxStyle::AbortRetryIgnore, QStringLiteral("Atencion"));
    }
    template <class F> void paso(F&& f) const
    {
        RunTreatedStep([this](const ProgramError& e) { return tratamiento(e); }, std::forward<F>(f));
    }
};

// repaint() draws each label at once, without waiting for the event loop that a transfer holds up.
// Each call also adds a history entry, and only ResetModTareaFTP removes them.
void Avisa(const QString& caption, const QString& titulo, const QString& info)
{
    FrmNotificacionRecepcioon& n = Notificacion();
    n.setWindowTitle(caption);
    n.LblTitulo->setText(titulo);
    n.LblTitulo->repaint();
    n.LblInfo->setText(info);
    n.LblInfo->repaint();
    historial() << caption + QLatin1Char('|') + titulo + QLatin1Char('|') + info;
}

void MuestraAviso()
{
    ModNotificacion::MuestraNotificacion(&Notificacion(), 0, 220, 5, 6375, 2190);
}

void CierraAviso()
{
    // Asks ventana() and not Notificacion(), which would create a window just to close it.
    if (ventana()) ModNotificacion::MuestraNotificacion(ventana().data(), 1, 220, 5, 6375, 2190);
}

// Runs at the start of the job and again after a failed upload, so it must bear repetition: it
// changes servidor and dirWeb in the job itself, and a second run starts from the changed values.
void Conecta(Trabajo& t)
{
    // Cleared first, so an exception or a refused login leaves the job marked as not connected and
    // callers skip the transfer.
    t.conectado = false;
    bool ok = t.ftp->OpenConnection(t.servidor, t.usuario, t.clave, t.puerto);
    if (!ok) {
        // The fallback server serves the rest of the job.
        t.servidor = AjustesPublicacion::Actuales().servidorFTPAlternativo;
        ok = t.ftp->OpenConnection(t.servidor, t.usuario, t.clave, t.puerto);
    }
    t.conectado = ok;
    if (!t.conectado) return;
    // A blank folder becomes "/" and "pub/fotos" becomes "/pub/fotos", so the path no longer
    // depends on the login folder.
    if (t.dirWeb.trimmed().isEmpty())
        t.dirWeb = QStringLiteral("/");
    else if (!t.dirWeb.startsWith(QLatin1Char('/')))
        t.dirWeb = QLatin1Char('/') + t.dirWeb;
    t.ftp->FtpCreaArbolDirectorios(t.dirWeb);
    t.ftp->SetFTPDirectory(t.dirWeb);
    const QString local = Paths::NativePath(t.dirDestino);
    // An empty DIRDESTINO is left alone; otherwise the local folder is made with its missing
    // parents, for uploads as well as downloads.
    if (!t.dirDestino.isEmpty() && !QFileInfo(local).isDir()) {
        // On this system a read-only folder could not receive the downloads; it is created plain.
        if (!QDir().mkpath(local))
            throw ProgramError(75, QStringLiteral("No se pudo crear la carpeta ") + t.dirDestino,
                               QStringLiteral("EjecutarTareaFTP"));
    }
}

// The job's names (its file, the command lines, the server's listing) name files of its two
// folders: one that reaches elsewhere ("../x", "a/b", "a\\b") is refused and nothing is sent.
void Subir(Trabajo& t, const QString& nombre, bool* ok = nullptr)
{
    bool r = false;
    // A blank name is let through because FTPUploadFile answers false to it by itself, which
    // counts as a failure and not as a refusal.
    if (cFTP::NombreDeCarpeta(nombre) || nombre.trimmed().isEmpty()) {
        // Folder and name are joined as they stand, so DIRDESTINO must end with its separator. The
        // copies are needed because cFTP trims the strings it is given.
        QString local = Paths::NativePath(t.dirDestino + nombre), remoto = nombre;
        r = t.ftp->FTPUploadFile(local, remoto);
    }
    if (ok) *ok = r;
}

void Bajar(Trabajo& t, const QString& nombre)
{
    if (!cFTP::NombreDeCarpeta(nombre)) return;
    QString local = Paths::NativePath(t.dirDestino + nombre), remoto = nombre;
    t.ftp->FTPDownloadFile(local, remoto);
}

void TodosRemotos(Trabajo& t)
{
    // A failed listing needs no test here: Directory() is then an empty list and nothing is
    // downloaded.
    t.ftp->GetDirectoryListing(QStringLiteral("*.*"));
    std::vector<QString> nombres;
    for (const cDirItem& d : t.ftp->Directory())
        if (!d.Directory) nombres.push_back(d.Filename.trimmed());
    // The names were copied out first, so the downloads do not depend on the listing staying as it
    // was.
    for (const QString& n : nombres) Bajar(t, n);
}

void TodosLocales(Trabajo& t)
{
    const QDir dir(Paths::NativePath(t.dirDestino));
    // The list is taken once, sorted by name, with hidden and system files but no subfolders; a
    // file that appears during the job is not sent.
    const QStringList archivos =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : archivos) {
        Avisa(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo Informacion"), QStringLiteral("Subiendo ") + n);
        MuestraAviso();
        Cede();
        bool ok = false;
        Subir(t, n, &ok);
        if (!ok) {
            Avisa(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo "), QStringLiteral("** FALLO  ") + n);
            Conecta(t);
            if (t.conectado) Subir(t, n);
            MuestraAviso();
        }
        Cede();
    }
}

// "a.jpg\r\nb.jpg\r\n" splits into "a.jpg", "b.jpg" and an empty piece, which is dropped. An empty
// file gives an empty list, blank lines in the middle are kept, and 32768 lines raise Overflow.
QStringList LineasArchivo(const QString& ruta)
{
    QFile f(Paths::NativePath(ruta));
    if (!f.open(QIODevice::ReadOnly))
        throw ProgramError(53, QStringLiteral("File not found: ") + ruta, QStringLiteral("EjecutarTareaFTP"));
    QString texto = QString::fromUtf8(f.readAll());
    texto.replace(CRLF, QStringLiteral("\n"));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast(); // the last line's end
    if (lineas.size() > 32767) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"));
    return lineas;
}

void ListaComandos(Trabajo& t, QString& carpeta, bool& resultado)
{
    // The file is found without regard to case, as the job names it in any case.
    const QString ruta = Paths::FindFileNoCase(Paths::NativePath(Paths::AgregaBarra(carpeta)), t.archivo);
    QStringList lineas;
    // If the step ends without having read the file, lineas stays empty and the loop sends
    // nothing.
    t.paso([&] { lineas = LineasArchivo(ruta); });
    const int total = static_cast<int>(lineas.size());
    int posicion = 0;
    for (const QString& linea : lineas) {
        // Counted before blank lines are skipped, so the notice shows the line's place in the
        // file: in "a.jpg", "", "b.jpg" the last one is "3 de 3".
        ++posicion;
        t.lineaActual = linea;
        if (linea.isEmpty()) continue;
        const QString titulo = QStringLiteral("Subiendo ") + QString::number(posicion) + QStringLiteral(" de ") +
                               QString::number(total);
        const QString cap = QStringLiteral("||FTP Subiendo||");
        Avisa(cap, titulo, QStringLiteral("Subiendo ") + linea);
        MuestraAviso();
        Cede();
        bool ok = false;
        Subir(t, linea, &ok);
        if (ok) {
            resultado = false;
            enviados() << linea.trimmed();
        } else if (!cFTP::NombreDeCarpeta(linea) && !linea.trimmed().isEmpty()) {
            // Refused, not failed: no reconnection, no retry.
            Avisa(cap, titulo, QStringLiteral("** FALLO  ") + linea);
            MuestraAviso();
        } else {
            Avisa(cap, titulo, QStringLiteral("** FALLO  ") + linea);
            t.paso([&] { Conecta(t); });
            // Conecta may have failed or been ignored by the user; the retry is made only over a
            // new connection.
            if (t.conectado) {
                Avisa(cap, titulo, QStringLiteral("** REINTENTANDO  ") + linea);
                Subir(t, linea, &ok);
                if (ok) {
                    resultado = false;
                    enviados() << linea.trimmed();
                    Avisa(cap, titulo, QStringLiteral("** OK  ") + linea);
                }
            }
            MuestraAviso();
        }
        Cede();
    }
    t.lineaActual.clear();
}

} // namespace

// In "SERVER=host;PUERTO=21;" the name PUERTO is at 12, the ";" after it at 21 and the value
// starts at 19, which gives "21". A name that is not there is no error: the answer is true with an
// empty Valor.
bool LeeClave(const QString& Tarea, const QString& Clave, QString& Valor)
{
    Valor.clear();
    const int i = Tarea.indexOf(Clave, 0, Qt::CaseInsensitive);
    if (i < 0) return true;
    const int fin = Tarea.indexOf(QLatin1Char(';'), i + Clave.size());
    if (fin < 0) return false;
    const int desde = i + Clave.size() + 1;
    // For "KEY;" the start lies beyond the ";", and mid() with a length of -1 would return the
    // whole rest of the job.
    Valor = fin > desde ? Tarea.mid(desde, fin - desde) : QString();
    return true;
}

void EjecutarTareaFTP(const QString& Tarea, bool& Resultado, QString& CarpetaComandos)
{
    if (CarpetaComandos.isEmpty()) CarpetaComandos = Paths::AgregaBarra(Paths::CarpetaPrograma());
    Resultado = true;
    // Emptied before the blank-job test, so no job can leave the previous one's list behind.
    enviados().clear();
    if (Tarea.trimmed().isEmpty()) {
        if (navegador().abre) navegador().abre();
        return;
    }
    Trabajo t;
    try {
        const std::pair<const char*, QString*> claves[] = {
            {"DOWNLOAD", &t.descarga}, {"SERVER", &t.servidor},   {"USUARIO", &t.usuario},
            {"PASSWORD", &t.clave},    {"PUERTO", &t.puerto},     {"ARCHIVO", &t.archivo},
            {"DIRWEB", &t.dirWeb},     {"DIRDESTINO", &t.dirDestino}, {"PROXY", &t.proxy},
            {"PROXYPASS", &t.proxyClave}};
        for (const auto& [nombre, destino] : claves) {
            t.paso([&] {
                if (!LeeClave(Tarea, QString::fromLatin1(nombre), *destino))
                    throw ProgramError(5, QStringLiteral("Falta el ';' despues de ") + QString::fromLatin1(nombre),
                                       QStringLiteral("EjecutarTareaFTP"));
            });
        }
        t.ftp = std::make_unique<cFTP>();
        // OpenConnection throws on a port that is no number, an empty one included.
        if (t.puerto.trimmed().isEmpty()) t.puerto = QStringLiteral("21");
        // With this flag cFTP shows its progress in the notice and leaves its message window
        // alone.
        t.ftp->OcultarMsg = true;
        t.ftp->Notificacion = &Notificacion();
        t.ftp->pProxyName = t.proxy;
        t.ftp->pProxyPass = t.proxyClave;
        // Has to come before Conecta, because OpenConnection fixes the mode for the connection it
        // opens.
        t.ftp->SetModePassive();
        t.ftp->SetTransferBinary();
        t.paso([&] { Conecta(t); });
        if (t.conectado) {
            if (Igual(t.archivo, "TODOS")) {
                if (Igual(t.descarga, "SI"))
                    TodosRemotos(t);
                else
                    TodosLocales(t);
            } else if (Igual(t.archivo, "ComandosI.txt")) {
                ListaComandos(t, CarpetaComandos, Resultado);
            } else if (Igual(t.descarga, "SI")) {
                Avisa(QStringLiteral("||FTP Descargando||"), QStringLiteral("Descargando Informacion"),
                      QStringLiteral("Descargando ") + t.archivo);
                MuestraAviso();
                Bajar(t, t.archivo);
            } else if (Igual(t.descarga, "NO")) {
                Avisa(QStringLiteral("||FTP Subiendo||"), QStringLiteral("Subiendo Informacion"),
                      QStringLiteral("Subiendo ") + t.archivo);
                MuestraAviso();
                Subir(t, t.archivo);
            } else if (Igual(t.descarga, "BORRAR")) {
                // DeleteFTPFile accepts whole paths, so this test is what keeps a deletion inside
                // the job's folder.
                if (cFTP::NombreDeCarpeta(t.archivo)) t.ftp->DeleteFTPFile(t.archivo);
            }
        }
        CierraAviso();
        if (navegador().cierra) navegador().cierra();
    } catch (const StepAbandoned&) {
        // Abort: the runner leaves at once; the notice stays on screen.
    }
}

// After the swap n holds the former pair, which the caller can install again later.
Navegador InstalaNavegador(Navegador n)
{
    std::swap(n, navegador());
    return n;
}

FrmNotificacionRecepcioon& Notificacion()
{
    if (!ventana()) ventana() = new FrmNotificacionRecepcioon();
    return *ventana();
}

const QStringList& HistorialAvisos()
{
    return historial();
}

// A reference to the live list: the next job empties it, so a caller that needs the names longer
// must copy them.
const QStringList& EnviadosUltimaTarea()
{
    return enviados();
}

void OlvidaEnviados()
{
    enviados().clear();
}

// Not to be called while a job runs, as its cFTP holds a plain pointer to the window deleted here.
void ResetModTareaFTP()
{
    historial().clear();
    enviados().clear();
    delete ventana().data();
    ventana() = nullptr;
}

} // namespace ModTareaFTP
