/*
 * Starts what a menu option names: a sibling program, an Edge window, a local web module or a
 * cloud module. MenuExes tells them apart by the option's text, in a fixed order, and gives
 * siblings the session as a command line in the form ModInicio reads. Cloud modules go through a
 * replaceable client that turns a request into an address to open. Resultado becomes 1 or a task
 * number where a branch has dealt with the option, and keeps the caller's value when Edge or the
 * sibling did not start.
 */
#include "ModLanzador.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "Paths.h"

namespace ModLanzador {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kModuloLocal = QStringLiteral("http://localhost:5055/");

// Empty until SetSolicitaTicket installs a client; AbrirModuloKesaCore tests for that before
// calling it.
SolicitaTicket& cliente()
{
    static SolicitaTicket c;
    return c;
}

bool empiezaSinCaso(const QString& texto, const QString& inicio)
{
    return texto.startsWith(inicio, Qt::CaseInsensitive);
}

// The program file a launch names: as given, else found without regard to case in its folder,
// also without a final ".exe" (the suite names its programs as on the workstations).
QString resuelvePrograma(const QString& ruta, bool* encontrado)
{
    const QString nativa = Paths::NativePath(ruta.trimmed());
    *encontrado = true;
    // The exact path is tried first, so the search without regard to case runs only when it is
    // needed.
    if (QFileInfo(nativa).isFile()) return nativa;
    const QFileInfo fi(nativa);
    const QString carpeta = fi.path();
    bool hallado = false;
    QString r = Paths::FindFileNoCase(carpeta, fi.fileName(), &hallado);
    // The name found may belong to a folder, which can't be started, so it also has to be a file.
    if (hallado && QFileInfo(r).isFile()) return r;
    if (fi.fileName().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        // chopped(4) takes off ".exe": a launch of "Artorn.exe" also finds a program file called
        // "artorn".
        r = Paths::FindFileNoCase(carpeta, fi.fileName().chopped(4), &hallado);
        if (hallado && QFileInfo(r).isFile()) return r;
    }
    *encontrado = false;
    return nativa;
}

// The sibling's name as the operator knows it: the file name without its folder and ".exe".
QString nombrePrograma(const QString& ruta)
{
    QString n = QFileInfo(Paths::NativePath(ruta.trimmed())).fileName();
    if (n.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) n.chop(4);
    return n;
}

} // namespace

QString ProgramaHermano(const QString& ruta, bool* encontrado)
{
    return resuelvePrograma(ruta, encontrado);
}

QString QueEsHermano(const QString& programa)
{
    static const struct {
        const char* nombre;
        const char* que;
    } conocidos[] = {
        {"Artorn", "el editor de artículos"},
        {"Pendrel", "el aumento global de precios"},
        {"Tolvar", "las equivalencias de unidades de medida"},
        {"Fichor", "la ficha de stock"},
        {"Zq_Sendor", "el publicador de catálogos"},
    };
    // Accepts a full path as well as a bare name, since both are reduced to the name first.
    const QString n = nombrePrograma(programa);
    // The program names are plain ASCII, but the descriptions hold accented letters and must be
    // read as UTF-8. An unknown program gives an empty text, and the notice then leaves out the
    // brackets.
    for (const auto& c : conocidos)
        if (n.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0) return QString::fromUtf8(c.que);
    return QString();
}

void AvisaHermanoNoIniciado(const QString& programa, bool instalado)
{
    // For "Fichor" with instalado false the operator reads "El programa Fichor (la ficha de stock)
    // no está instalado en esta estación."
    const QString n = nombrePrograma(programa);
    const QString que = QueEsHermano(n);
    const QString nombre = que.isEmpty() ? QStringLiteral("El programa ") + n : QStringLiteral("El programa ") + n
                                                                                     + QStringLiteral(" (") + que + QStringLiteral(")");
    MsgBox(instalado ? nombre + QStringLiteral(" no se pudo iniciar.")
                     : nombre + QStringLiteral(" no está instalado en esta estación."),
           MsgBoxStyle::Exclamation, QStringLiteral("Atención"));
}

namespace {

// Starts the sibling; a sibling that is not installed, or that the system would not start, is
// told once in the operator's words (false).
bool lanzaPrograma(const QString& ruta, const QString& linea, long& Resultado)
{
    bool existe = false;
    const QString programa = resuelvePrograma(ruta, &existe);
    if (!existe) {
        AvisaHermanoNoIniciado(programa, false);
        return false;
    }
    ExtSistema sistema;
    qint64 tarea = 0;
    // The whole command line travels as one argument, blanks included, and the program starts in
    // its own folder. The receiver joins its arguments again in LineaComandoProceso.
    if (!sistema.EjecutaPrograma(programa, {linea}, QFileInfo(programa).path(), &tarea)) {
        AvisaHermanoNoIniciado(programa, true);
        return false;
    }
    // The started program's task number; a start the system confirmed without one still counts.
    Resultado = tarea > 0 ? long(tarea) : 1;
    return true;
}

} // namespace

QString LineaComandoHermano(const QString& ParametroAdicional)
{
    using namespace ModGlobal;
    const DB_Dll& db = gDB();
    // Order matters here: @usuario stands before @UsuarioLogeado because ValorItem takes the first
    // match of "@Usuario". @Password carries the database name, which a receiver with
    // traspasoPorNombreDeBase on replaces with the user's stored password. Each item is closed by
    // ";", without which its value would be read as empty.
    return QStringLiteral(" ; @server=") + db.gServidor + QStringLiteral("; @dbname=") + db.gDBName
        + QStringLiteral("; @usuario=") + gUsuarioSistema + QStringLiteral("; @Password=") + db.gDBName
        + QStringLiteral("; @ParametroAdicional=") + ParametroAdicional + QStringLiteral("; ")
        + ModInicio::Ajustes().marcaLineaComando + QStringLiteral(" ; @UsuarioLogeado = ") + gUsuarioSistema
        + QStringLiteral("; @Caja=") + gCaja + QStringLiteral(";");
}

void MenuExes(QString& Opcion, QString& ParametroAdicional, long& Resultado)
{
    // 1. Only what follows the first blank of the additional parameter is handed on.
    const int blanco = ParametroAdicional.indexOf(QLatin1Char(' '));
    // "MENU CBAR" becomes "CBAR"; a text without a blank is handed on whole. The caller's own
    // variable is changed, so a second call with it would cut at the next blank.
    if (blanco >= 0) ParametroAdicional = ParametroAdicional.mid(blanco + 1);

    // 2. Command line and working item.
    const QString linea = LineaComandoHermano(ParametroAdicional);
    QString item = Opcion.trimmed();
    // item is a working copy for the Edge branch; the later branches look at Opcion, which still
    // has its "shell:".
    if (empiezaSinCaso(item, QStringLiteral("shell:"))) item = item.mid(6).trimmed();

    // 3. Edge windows and the cloud modules.
    if (empiezaSinCaso(item, QStringLiteral("msedge ")) || item.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0) {
        // The cloud modules come first because their options are msedge texts too. False means
        // "not a cloud module" and lets the plain Edge window follow; a cloud module that failed
        // has already been dealt with and returns true, so no second message appears.
        if (AbrirModuloKesaCore(item, true)) {
            Resultado = 1;
            return;
        }
        if (AbrirEdge(item)) {
            Resultado = 1;
        } else {
            MsgBox(QStringLiteral("No se pudo abrir Microsoft Edge.") + CRLF + item, MsgBoxStyle::Critical,
                   QStringLiteral("Atencion"));
        }
        return;
    }

    QString ruta;
    bool rutaHecha = false;
    // 4. A path of its own.
    if (Opcion.contains(QLatin1Char('\\'))) {
        // Skips six characters, the length of "shell:", so a path has to come with that prefix:
        // "shell:D:\Suite\Artorn.exe" gives "D:\Suite\Artorn.exe".
        ruta = Opcion.mid(6);
        rutaHecha = true;
    }
    if (!rutaHecha) {
        // 5.
        const QString carpeta = Paths::AgregaBarra(Paths::CarpetaPrograma());
        // 6. A local web module, reached on the database server's host.
        if (Opcion.contains(kModuloLocal, Qt::CaseInsensitive)) {
            QString direccion = Opcion;
            direccion.remove(QStringLiteral("shell:"), Qt::CaseInsensitive);
            QString host = ModGlobal::gDB().gServidor;
            // The server name may carry an instance or a further part that is no host name. With
            // the server "SRV1\SQL2" the host is "SRV1", and "localhost" in the option is replaced
            // by it while the port and the path stay.
            const int barra = host.indexOf(QLatin1Char('/'));
            if (barra >= 0) host = host.left(barra);
            const int inversa = host.indexOf(QLatin1Char('\\'));
            if (inversa >= 0) host = host.left(inversa);
            direccion.replace(QStringLiteral("localhost"), host, Qt::CaseInsensitive);
            AbrirURL(direccion);
            Resultado = 1;
            return;
        }
        // 7. A sibling in the program folder.
        ruta = Opcion.contains(QLatin1String("SHELL"), Qt::CaseInsensitive) ? carpeta + Opcion.mid(6) : carpeta + Opcion;
    }

    // 8. Started as a program. A sibling that is missing or would not start has been told in
    // plain words: neither the error treatment's box nor "Opcion no Implementada!" follows it.
    if (!lanzaPrograma(ruta, linea, Resultado)) return;
    // 9.
    if (Resultado == 0)
        MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r")
                   + QStringLiteral("Comuniquese con su proveedor de sistemas"),
               MsgBoxStyle::Critical, QStringLiteral("Atencion"));
}

bool AbrirEdge(const QString& Texto)
{
    const QString t = Texto.trimmed();
    QStringList argumentos;
    // splitCommand keeps a quoted argument with blanks in one piece. A bare "msedge" leaves the
    // list empty and opens the browser without arguments.
    if (empiezaSinCaso(t, QStringLiteral("msedge "))) argumentos = QProcess::splitCommand(t.mid(7).trimmed());
    ExtSistema sistema;
    // The browser on the search path first, then its installation folders.
    for (const QString& nombre : {QStringLiteral("msedge"), QStringLiteral("microsoft-edge")}) {
        const QString p = QStandardPaths::findExecutable(nombre);
        // A browser that is found but does not start is no end yet: the next name and then the
        // installation folders are tried.
        if (!p.isEmpty() && sistema.EjecutaPrograma(p, argumentos)) return true;
    }
    const QString ruta = RutaEdge();
    if (ruta.isEmpty()) return false;
    return sistema.EjecutaPrograma(ruta, argumentos);
}

QString RutaEdge()
{
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LocalAppData"}) {
        const QString v = qEnvironmentVariable(variable);
        // An unset variable is skipped, since the path built from it would begin at the root. When
        // no folder holds the browser the result is empty, and AbrirEdge reports false.
        if (v.isEmpty()) continue;
        const QString candidato = Paths::NativePath(v + QStringLiteral("\\Microsoft\\Edge\\Application\\msedge.exe"));
        if (QFileInfo(candidato).isFile()) return candidato;
    }
    return QString();
}

void AbrirArchivo(const QString& Ruta, bool Minimizado)
{
    QString r = Ruta;
    // A path with blanks is put in quotes so that it stays one name; a text that already has a
    // quote is taken as prepared by the caller.
    if (!r.contains(QLatin1Char('"')) && r.contains(QLatin1Char(' '))) r = QStringLiteral("\"") + r + QStringLiteral("\"");
    ExtSistema sistema;
    sistema.EjecutaArchivo(0, QString(), r, QString(), QString(), Minimizado ? 6 : 1);
}

void AbrirURL(const QString& Url)
{
    const QString u = Url.trimmed();
    // Tested after trimming, so an address of blanks alone also gets the notice and nothing is
    // started.
    if (u.isEmpty()) {
        MsgBox(QStringLiteral("URL vacia"), MsgBoxStyle::Exclamation, ModGlobal::NombreEjecutable());
        return;
    }
    ExtSistema sistema;
    if (!sistema.EjecutaArchivo(0, QStringLiteral("open"), u, QString(), QString(), 1))
        MsgBox(QStringLiteral("No se pudo abrir la URL: ") + u + CRLF + QStringLiteral("Codigo: 0"),
               MsgBoxStyle::Critical, ModGlobal::NombreEjecutable());
}

// ---- cloud web modules --------------------------------------------------------------------------

SolicitaTicket SetSolicitaTicket(SolicitaTicket c)
{
    // The earlier client is returned so that the caller can put it back afterwards.
    SolicitaTicket previo = std::move(cliente());
    cliente() = std::move(c);
    return previo;
}

bool LeeModuloKesaCore(const QString& Item, QString& Base, QString& Modulo)
{
    // Cleared first, so that both are empty on every return of false.
    Base.clear();
    Modulo.clear();
    const QString marca = QStringLiteral("--app=");
    const int pos = Item.indexOf(marca, 0, Qt::CaseInsensitive);
    if (pos < 0) return false;
    QString direccion = Item.mid(pos + int(marca.size()));
    if (direccion.startsWith(QLatin1Char('"')) || direccion.startsWith(QLatin1Char('\''))) {
        const QChar comilla = direccion.at(0);
        const int fin = direccion.indexOf(comilla, 1);
        // With the closing quote at fin, the address is the fin - 1 characters after the opening
        // one; if the closing quote is missing, the rest of the text is taken. An address without
        // quotes ends at the first blank.
        direccion = fin < 0 ? direccion.mid(1) : direccion.mid(1, fin - 1);
    } else {
        const int fin = direccion.indexOf(QLatin1Char(' '));
        if (fin >= 0) direccion = direccion.left(fin);
    }
    // This mark separates the cloud modules from other "--app=" windows, which MenuExes then opens
    // as plain Edge windows.
    if (!direccion.contains(QLatin1String("directo=1"), Qt::CaseInsensitive)) return false;
    const int esquema = direccion.indexOf(QLatin1String("://"));
    if (esquema < 0) return false;
    const int barra = direccion.indexOf(QLatin1Char('/'), esquema + 3);
    Base = barra < 0 ? direccion : direccion.left(barra);
    QString m = barra < 0 ? QString() : direccion.mid(barra);
    while (m.startsWith(QLatin1Char('/'))) m = m.mid(1);
    for (QChar corte : {QLatin1Char('?'), QLatin1Char('#')}) {
        const int p = m.indexOf(corte);
        if (p >= 0) m = m.left(p);
    }
    Modulo = m.trimmed();
    if (Base.trimmed().isEmpty() || Modulo.isEmpty()) {
        Base.clear();
        Modulo.clear();
        return false;
    }
    return true;
}

bool AbrirModuloKesaCore(const QString& Item, bool MostrarMensajes)
{
    using namespace ModGlobal;
    PedidoTicket pedido;
    // The only return of false. From here on the item counts as handled, whether or not the module
    // opens.
    if (!LeeModuloKesaCore(Item, pedido.base, pedido.modulo)) return false;
    const QString titulo = QStringLiteral("KesaCore");
    try {
        const DB_Dll& db = gDB();
        // Inside the try because reading the configuration may raise. A ProgramError becomes a
        // message; other exceptions go on to the caller.
        pedido.idBase = ModConfiguracion::Cfg(QStringLiteral("KESACORE_IDBASE"), nullptr, QStringLiteral("DATOS")).trimmed();
        pedido.servidor = db.gServidor;
        pedido.baseDatos = db.gDBName;
        pedido.usuarioBase = db.gUsuario;
        pedido.claveBase = db.gUserPassWord;
        pedido.usuario = gUsuarioSistema;
        pedido.clave = gClaveUsuario;
        // For the user "ana" on "PC1" this gives "Tarvel|ana|PC1" under the default executable
        // name.
        pedido.sesion = NombreEjecutable() + QStringLiteral("|") + gUsuarioSistema + QStringLiteral("|")
            + ExtSistema().NombreEquipo();
        QString direccion, error;
        const bool ok = cliente() ? cliente()(pedido, direccion, error) : false;
        // Without a client ok is false, and this text tells the operator why.
        if (!cliente()) error = QStringLiteral("El servicio KesaCore no esta disponible en esta instalacion.");
        if (ok && ExtSistema().AbreDireccionWeb(direccion)) return true;
        // Covers an address that was obtained but did not open; an error text from the client is
        // kept.
        if (ok && error.isEmpty()) error = QStringLiteral("No se pudo abrir Microsoft Edge.");
        // With MostrarMensajes false a failure stays silent, and the return value does not show it
        // either.
        if (MostrarMensajes)
            MsgBox(error + CRLF + QStringLiteral("No se pudo abrir KesaCore."), MsgBoxStyle::Critical, titulo);
    } catch (const ProgramError& e) {
        if (MostrarMensajes)
            MsgBox(e.description() + CRLF + QStringLiteral("No se pudo abrir KesaCore."), MsgBoxStyle::Critical, titulo);
    }
    return true;
}

} // namespace ModLanzador
