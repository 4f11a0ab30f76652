/*
 * Writes one Control_Acceso row when a run begins, stamps its EGRESO when the run ends, and then
 * tears down the shared objects. RegistraIngresoTarea leaves the new row's identity in
 * gIdControlAcceso, and RegistraEgreso does nothing while that is 0, so the entry has to come
 * first. The window layer is reached through the hooks in ServiciosVentanas; with no script hook
 * installed, the INSERT goes straight to the main connection. LiberaObjetosGlobales belongs at the
 * very end, since it closes the row and then drops that connection.
 */
#include "ModSesion.h"

#include <QDateTime>
#include <QTime>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ProgramError.h"

namespace ModSesion {

namespace {

LogRendimientoObservador& observador()
{
    static LogRendimientoObservador o;
    return o;
}

bool igualSinCaso(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A text value of the session row as the statement builder writes it: apostrophes removed,
// quoted as text.
QString valorTexto(QString v)
{
    v.remove(QLatin1Char('\''));
    // The whole text is tested: "null" in any case gives the bare keyword, while "NULLO" goes on
    // to be quoted.
    if (v.toUpper() == QLatin1String("NULL")) return QStringLiteral("Null");
    return DB_Dll::SQLValue(QVariant(v), QStringLiteral("'"));
}

bool ejecutaScriptDirecto(const QStringList& sentencias)
{
    QString script;
    // Blank entries are skipped, so a caller may pass empty strings; if nothing is left, the
    // script counts as having run.
    for (const QString& s : sentencias)
        if (!s.trimmed().isEmpty()) script += QStringLiteral("\r") + s;
    if (script.isEmpty()) return true;
    script = QStringLiteral("BEGIN TRANSACTION \r\r") + script + QStringLiteral("\rCOMMIT TRANSACTION");
    DB_Dll& db = ModGlobal::gDB();
    // An SQL failure is read from the flag after the call, which the next statement on this
    // connection may change.
    db.EjecutaConsultaSQL(script);
    if (!db.FalloUltimaSentencia) return true;
    MsgBox(db.UltimoError.description(), MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, ModGlobal::NombreEjecutable());
    return false;
}

// Programs whose session rows are written under the main menu's rules.
const QString kMenuPrincipal = QStringLiteral("ZM400QT");
const QString kSupervisor = QStringLiteral("SUPERVISOR VEKWARE MC");

} // namespace

Servicios& ServiciosVentanas()
{
    // Built at the first call, so it can be used whatever the order in which other globals are
    // initialised.
    static Servicios s;
    return s;
}

int CargaTipoEAN()
{
    gTipoEAN = ModConfiguracion::Cfg(QStringLiteral("TIPOEAN"), nullptr, QStringLiteral("DATOS")).trimmed();
    // "PCCCC" gives 4; an empty mask, or one without the letter, gives 5. Lower-case "c" counts
    // too.
    const int c = int(gTipoEAN.count(QLatin1Char('C'), Qt::CaseInsensitive));
    return c == 0 ? 5 : c;
}

QString ClavePrograma(const QString& Programa)
{
    // Variant builds of this program record their sessions under the base name.
    if (igualSinCaso(Programa.trimmed(), QStringLiteral("TARVEL2"))) return QStringLiteral("TARVEL");
    // Blanks are trimmed only for the comparison above; another name goes back exactly as it came.
    return Programa;
}

QString SentenciaTarea(const QString& Usuario, const QString& Programa)
{
    // The LIKE has % on both sides, so "ABC" also finds a Proceso holding "ABC2". Several rows may
    // match; the caller reads only the first.
    return QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave, TA_MENU.Nombre "
                          "FROM TA_TAREAS with(nolock) INNER JOIN TA_MENU with(nolock) ON TA_TAREAS.TAREA = TA_MENU.Clave "
                          "WHERE TA_TAREAS.USUARIO = ")
        + DB_Dll::SQLValue(Usuario, QStringLiteral("'")) + QStringLiteral(" AND TA_MENU.Proceso LIKE ")
        + DB_Dll::SQLValue(QStringLiteral("%") + Programa + QStringLiteral("%"), QStringLiteral("'"));
}

void RegistraIngresoTarea(QString& Programa)
{
    using namespace ModGlobal;
    DB_Dll& db = gDB();
    // Runs one step and swallows its exception, so a failed step leaves its variables at their
    // starting values and the following steps still run.
    auto salta = [](const std::function<void()>& paso) {
        try {
            paso();
        } catch (const ProgramError&) {
        } catch (const std::exception&) {
        }
    };

    const QString ejecutable = NombreEjecutable();
    if (Programa.isEmpty()) Programa = ejecutable;
    if (gUsuarioSistema.isEmpty()) gUsuarioSistema = db.gUsuario;
    QString clave = ClavePrograma(Programa);

    // These starting values are also what a failed lookup leaves behind: no task, blank name.
    QString tarea;
    bool hayTarea = false;
    RecordsetPtr rs;
    salta([&] {
        db.AbrirRecordset(SentenciaTarea(gUsuarioSistema, clave), rs, nullptr, 0, 1, -1, true);
    });
    salta([&] {
        if (rs && rs->isOpen() && !rs->eof()) {
            hayTarea = true;
            tarea = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Nombre")));
        }
    });
    const bool menuPrincipal = igualSinCaso(clave, kMenuPrincipal);
    salta([&] {
        if (hayTarea || menuPrincipal) return;
        // The suite's normal start logs in with the database name; the supervisor login too.
        if (igualSinCaso(db.gUsuario, db.gDBName) || igualSinCaso(db.gUsuario, kSupervisor)) tarea = ejecutable;
    });
    salta([&] {
        if (rs) db.CierraRecordset(rs);
    });
    // The main menu gets a row only when its user has a task for it. This return stays below the
    // closing of the recordset, which must happen on both paths.
    if (menuPrincipal && !hayTarea) return;

    QStringList sentencias;
    bool corrio = false;
    salta([&] {
        const QString campos = QStringLiteral("Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario");
        // Same order as campos. Usuario is stored trimmed and upper-cased, NombreUsuario as the
        // user name stands.
        const QStringList valores = {valorTexto(ExtSistema().NombreEquipo().trimmed().toUpper()),
                                     valorTexto(gUsuarioSistema.trimmed().toUpper()),
                                     valorTexto(clave.trimmed().toUpper()),
                                     valorTexto(tarea.trimmed().toUpper()),
                                     valorTexto(AhoraTexto()),
                                     valorTexto(gUsuarioSistema)};
        sentencias << QStringLiteral("INSERT INTO Control_Acceso (") + campos + QStringLiteral(") VALUES (")
                          + valores.join(QLatin1Char(',')) + QStringLiteral(")")
                   << QString();
        const auto& servicio = ServiciosVentanas().EjecutaScript;
        corrio = servicio ? servicio(sentencias) : ejecutaScriptDirecto(sentencias);
    });
    salta([&] {
        // The identity is asked for only after an INSERT that ran; otherwise it could belong to an
        // earlier row, and RegistraEgreso would stamp that one. A null or non-positive identity
        // leaves gIdControlAcceso as it was.
        if (!corrio || !db.gCnn) return;
        const QVariant id = db.gCnn->lastIdentity();
        if (id.isValid() && !id.isNull() && id.toLongLong() > 0) gIdControlAcceso = long(id.toLongLong());
    });
}

void RegistraIngresoTarea(const QString& Programa)
{
    QString p = Programa;
    RegistraIngresoTarea(p);
}

void RegistraEgreso()
{
    using namespace ModGlobal;
    // Without a row of this run there is nothing to stamp (and no connection to ask).
    if (gIdControlAcceso == 0 || !HayDB()) return;
    try {
        DB_Dll& db = gDB();
        // EGRESO IS NULL makes a repeated call harmless: the first stamp is kept.
        const QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = ")
            + DB_Dll::SQLValue(AhoraTexto(), QStringLiteral("'")) + QStringLiteral(" WHERE EGRESO IS NULL AND ")
            + QStringLiteral(" ID = ") + QString::number(gIdControlAcceso);
        db.EjecutaConsultaSQL(sql);
        if (db.FalloUltimaSentencia) MsgBox(db.UltimoError.description(), MsgBoxStyle::OKOnly, NombreEjecutable());
    } catch (const ProgramError& e) {
        MsgBox(e.description(), MsgBoxStyle::OKOnly, NombreEjecutable());
    }
}

void LiberaObjetosGlobales()
{
    // The sender's threads use the session's objects: stopped and joined before they go.
    StopBackgroundWork();
    // Needs the open connection, so it must come before LiberaDB.
    RegistraEgreso();
    // Released in the order the program created them; the lookup dialog, the statistics and
    // central connections live until the process ends.
    ResetExtUtil();
    if (const auto& libera = ServiciosVentanas().LiberaObjetosVentanas) {
        // An exception from the window layer must not keep the connection from being released
        // below.
        try {
            libera();
        } catch (const std::exception&) {
        }
    }
    ModGlobal::LiberaDB();
}

QString ObtieneIP(const QString& Servidor)
{
    QString s = Servidor;
    const int barra = s.indexOf(QLatin1Char('/'));
    // The slash is cut first, then the colon: "ABC/SRV01:1433" becomes "SRV01:1433" and then
    // "SRV01". A text with neither comes back unchanged.
    if (barra >= 0) s = s.mid(barra + 1);
    const int dosPuntos = s.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) s = s.left(dosPuntos);
    return s;
}

void LogRendimiento(const QString& Etiqueta, float /*Inicio*/, const QString& Detalle)
{
    // The log itself writes nothing; only an observer (tests) sees the step names.
    if (const auto& o = observador()) o(Etiqueta, Detalle);
}

LogRendimientoObservador SetLogRendimientoObservador(LogRendimientoObservador o)
{
    // The previous observer is returned so that a test can put it back when it finishes.
    LogRendimientoObservador previo = std::move(observador());
    observador() = std::move(o);
    return previo;
}

float Timer()
{
    // Late in the day a float reading moves in steps of about 0.008 seconds, so shorter intervals
    // can't be told apart.
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

float SegundosTranscurridos(float Inicio, float Ahora)
{
    float d = Ahora - Inicio;
    // Tested before the midnight correction: a difference of -0.005 gives 0, not almost a whole
    // day.
    if (qAbs(d) < 0.01f) return 0.0f;
    // From 86390 to 5 the difference is -86385, which becomes 15 seconds. Only one midnight is
    // allowed for, so longer spans lose their whole days.
    if (d < 0) d += 86400.0f;
    return d;
}

float SegundosTranscurridos(float Inicio)
{
    return SegundosTranscurridos(Inicio, Timer());
}

QString AhoraTexto()
{
    QDateTime ahora;
    try {
        // If the server's clock can't be read, ahora stays invalid and the workstation's is taken
        // below.
        if (ModGlobal::HayDB() && ModGlobal::gDB().gOpenFlag) ahora = ModFechas::FechaServidor();
    } catch (const ProgramError&) {
    }
    if (!ahora.isValid()) ahora = QDateTime::currentDateTime();
    // The session log is read as text by the suite's other programs, in the suite's own form.
    return Rt::Format(ahora, ModFechas::FormatoFecha() + QLatin1Char(' ') + ModFechas::FormatoHora());
}

void ResetModSesion()
{
    // gIdControlAcceso is not touched here, so a recorded row stays current.
    ServiciosVentanas() = Servicios();
    gTipoEAN.clear();
    observador() = nullptr;
}

} // namespace ModSesion
