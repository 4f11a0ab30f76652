#include "CorridaRegistrada.h"

#include <QLocale>
#include <QTimer>

#include <utility>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "InstanciaProceso.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace {

// A run beats while it works (each batch, each article, and every kLatidoMs while its operator
// is asked something); a run of another station that has not beaten for kVigenciaS seconds is
// taken for one its station left behind (the program was ended there).
constexpr int kLatidoMs = 60 * 1000;
constexpr int kVigenciaS = 300;

QString Q(const QVariant& v)
{
    return DB_Dll::SQLValue(v, QStringLiteral("'"));
}

QString estacion()
{
    return QStringLiteral(" PC = ") + Q(ExtSistema().NombreEquipo()) + QStringLiteral(" AND USUARIO = ")
        + Q(ModGlobal::gUsuarioSistema);
}

QString texto(const Recordset& rs, const char* campo)
{
    return gExtUtil().ValorCampoTexto(rs.field(QString::fromLatin1(campo))).trimmed();
}

bool esAumento(const Recordset& rs)
{
    return texto(rs, "PROCESO").compare(QLatin1String("AUMENTO"), Qt::CaseInsensitive) == 0;
}

// "El aumento de precios iniciado el <fecha>[ sobre <lista>]": how a run's record names it.
QString nombre(const Recordset& rs)
{
    const QDateTime cuando = rs.field(QStringLiteral("INICIO")).toDateTime();
    QString t = esAumento(rs) ? QStringLiteral("El aumento de precios") : QStringLiteral("La aplicacion del borrador de precios");
    t += QStringLiteral(" iniciado el ")
        + (cuando.isValid() ? QLocale().toString(cuando, QStringLiteral("dd/MM/yyyy HH:mm")) : texto(rs, "INICIO"));
    const QString lista = texto(rs, "LISTA");
    if (!lista.isEmpty()) t += QStringLiteral(" sobre ") + lista;
    return t;
}

// The runs in course over what Clave names, as their records read, in a transaction of the
// caller's (the write lock taken) when a record is to be taken after it: the text of the first
// still running, empty when none is.
QString enCurso(DbProvider& c, const QString& clave)
{
    const RecordsetPtr rs = c.query(
        QStringLiteral("SELECT ID, PROCESO, LISTA, INICIO, PC, USUARIO, INSTANCIA, CASE WHEN LATIDO > DATEADD(second, -")
            + QString::number(kVigenciaS)
            + QStringLiteral(", GETDATE()) THEN 1 ELSE 0 END AS RECIENTE FROM AUX_CORRIDAS WITH (UPDLOCK, HOLDLOCK) "
                             "WHERE FIN IS NULL AND LATIDO IS NOT NULL AND (CLAVE = ? OR CLAVE = '*' OR ? = '*') ORDER BY ID"),
        {clave, clave});
    const QString aqui = ExtSistema().NombreEquipo();
    for (; rs && !rs->eof(); rs->moveNext()) {
        // On this station the process itself tells whether it still runs; elsewhere its beat.
        const bool viva = texto(*rs, "PC").compare(aqui, Qt::CaseInsensitive) == 0
            ? InstanciaProceso::Viva(texto(*rs, "INSTANCIA"))
            : rs->field(QStringLiteral("RECIENTE")).toInt() == 1;
        if (!viva) continue;
        return nombre(*rs) + QStringLiteral(" esta en curso en la estacion ") + texto(*rs, "PC") + QStringLiteral(" (usuario ")
            + texto(*rs, "USUARIO") + QStringLiteral("): no se inicio nada sobre las mismas listas. Espere a que termine y "
                                                     "vuelva a intentarlo.");
    }
    return QString();
}

struct Avisos {
    int alcances = 0;
    bool avisado = false;
};

Avisos& avisos()
{
    static Avisos a;
    return a;
}

} // namespace

CorridaRegistrada::CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total,
                                     const QString& Clave)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return;
    DbProvider& c = *db.gCnn;
    const QString clave = Clave.isEmpty() ? Lista : Clave;
    // The look for a run in course and the record taken, under the write lock: two stations
    // starting at once never both find the lists free.
    const bool propia = !c.inTransaction();
    try {
        if (propia) c.beginTransaction();
        m_ocupante = enCurso(c, clave);
        m_ocupada = !m_ocupante.isEmpty();
        if (!m_ocupada) {
            const long n = c.execute(
                QStringLiteral("INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, ALCANZADOS, INICIO, PC, USUARIO, "
                               "AVISADO, INSTANCIA, CLAVE, LATIDO) VALUES (?, ?, ")
                    + (Porcentaje.isNull() || !Porcentaje.isValid() ? QStringLiteral("NULL")
                                                                    : DB_Dll::SQLValue(Porcentaje, QStringLiteral("@")))
                    + QStringLiteral(", ?, 0, ?, ?, ?, 0, ?, ?, GETDATE())"),
                {Proceso, Lista, qlonglong(Total), ModFechas::FechaServidor(), ExtSistema().NombreEquipo(),
                 ModGlobal::gUsuarioSistema, InstanciaProceso::Clave(), clave});
            if (n > 0) m_id = c.lastIdentity().toLongLong();
        }
        if (propia) c.commitTransaction();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const ProgramError& e) {
        m_id = 0;
        m_ocupante.clear();
        m_ocupada = false;
        if (propia && c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        // The database stayed locked by another station: the run may not go on unseen by the
        // others. The operator heard of it, or hears it now.
        if (e.number() == ErrNumber::AlreadyTold) m_ocupada = true;
        else if (e.nativeError() == 1222) {
            m_ocupada = true;
            m_ocupante = e.description();
        }
        // Any other fault: without its record the run goes on as it would have.
    } catch (...) {
        m_id = 0;
        m_ocupante.clear();
        m_ocupada = false;
        if (propia && c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
    }
    if (m_id == 0) return;
    m_latido = std::make_unique<QTimer>();
    m_latido->setInterval(kLatidoMs);
    QObject::connect(m_latido.get(), &QTimer::timeout, [this] { late(); });
    m_latido->start();
}

CorridaRegistrada::~CorridaRegistrada()
{
    m_latido.reset();
    // Finished only when what landed of it reached every article: an end short of them (the
    // operator ended it, a batch the database undid) leaves the record unfinished, to be told.
    try {
        escribe(QStringLiteral("LATIDO = NULL, FIN = CASE WHEN TOTAL IS NULL OR TOTAL <= 0 OR ALCANZADOS >= TOTAL THEN ? "
                               "ELSE NULL END"),
                {ModFechas::FechaServidor()});
    } catch (...) {
    }
}

QString CorridaRegistrada::EnCurso(const QString& Clave)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return QString();
    try {
        return enCurso(*db.gCnn, Clave);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return QString();
    }
}

CorridaRegistrada::AvisoUnico::AvisoUnico()
{
    if (avisos().alcances++ == 0) avisos().avisado = false;
}

CorridaRegistrada::AvisoUnico::~AvisoUnico() { --avisos().alcances; }

void CorridaRegistrada::AvisaOcupada(const QString& Texto)
{
    Avisos& a = avisos();
    if (a.alcances > 0 && a.avisado) return;
    a.avisado = true;
    if (Texto.isEmpty()) return;
    MsgBox(Texto, MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
}

// The values go apart: the statement of each kind of write is prepared once for the whole run.
void CorridaRegistrada::escribe(const QString& asignaciones, QVariantList valores)
{
    if (m_id == 0) return;
    valores << qlonglong(m_id);
    try {
        ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE AUX_CORRIDAS SET ") + asignaciones
                                                + QStringLiteral(" WHERE ID = ?"),
                                            valores);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

// The beat while the run waits (its operator asked something): never inside a write, which
// beats with its own commit, and never a question of its own.
void CorridaRegistrada::late()
{
    DB_Dll& db = ModGlobal::gDB();
    if (m_id == 0 || !db.gCnn || !db.gCnn->isOpen() || WriteTransactionOpen()) return;
    try {
        db.gCnn->execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = GETDATE() WHERE ID = ?"), {qlonglong(m_id)});
    } catch (...) {
    }
}

void CorridaRegistrada::Avanza()
{
    ++m_pendientes;
    Guarda();
}

// Added to what is stored rather than written over it: a batch undone after its count was
// taken never leaves its articles counted. The batch that reaches the last article ends the
// record with it, so that a run cut right after it still reads finished.
void CorridaRegistrada::Guarda()
{
    const qlonglong n = std::exchange(m_pendientes, 0);
    escribe(QStringLiteral("ALCANZADOS = ALCANZADOS + ?, LATIDO = GETDATE(), FIN = CASE WHEN FIN IS NULL AND TOTAL > 0 AND "
                           "ALCANZADOS + ? >= TOTAL THEN GETDATE() ELSE FIN END"),
            {n, n});
}

void CorridaRegistrada::SetTotal(long Total)
{
    escribe(QStringLiteral("TOTAL = ") + QString::number(Total));
}

QStringList CorridaRegistrada::Inconclusas()
{
    QStringList textos;
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    try {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM AUX_CORRIDAS WHERE FIN IS NULL AND AVISADO = 0 AND") + estacion()
                              + QStringLiteral(" ORDER BY ID"),
                          rs);
        QStringList ids;
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
            // A run another window of this process, or another process of this station, still has
            // in course has not ended yet; one its process let go of short of its end has.
            if (!rs->field(QStringLiteral("LATIDO")).isNull() && InstanciaProceso::Viva(texto(*rs, "INSTANCIA"))) continue;
            QString t = nombre(*rs);
            const QVariant pct = rs->field(QStringLiteral("PORCENTAJE"));
            if (!pct.isNull()) t += QStringLiteral(" (") + QLocale().toString(pct.toDouble(), 'g', 15) + QStringLiteral(" %)");
            t += QStringLiteral(" no termino: alcanzo ") + texto(*rs, "ALCANZADOS");
            const QString total = texto(*rs, "TOTAL");
            if (!total.isEmpty() && total != QLatin1String("0")) t += QStringLiteral(" de ") + total;
            t += QStringLiteral(" articulos. Revise los precios de los que faltaron y vuelva a aplicarlo a ellos.");
            textos << t;
            ids << texto(*rs, "ID");
        }
        db.CierraRecordset(rs);
        if (!ids.isEmpty())
            db.EjecutaConsultaSQL(QStringLiteral("UPDATE AUX_CORRIDAS SET AVISADO = 1 WHERE ID IN (") + ids.join(QLatin1Char(','))
                                  + QStringLiteral(")"));
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        if (rs) db.CierraRecordset(rs);
    }
    return textos;
}

void CorridaRegistrada::AvisaInconclusas()
{
    for (const QString& t : Inconclusas()) MsgBox(t, MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
}
