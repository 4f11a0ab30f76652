#include "CorridaRegistrada.h"

#include <QLocale>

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

} // namespace

CorridaRegistrada::CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total)
{
    DB_Dll& db = ModGlobal::gDB();
    try {
        const long n = db.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, ALCANZADOS, INICIO, PC, USUARIO, "
                           "AVISADO, INSTANCIA) VALUES (")
            + Q(Proceso) + QStringLiteral(", ") + Q(Lista) + QStringLiteral(", ")
            + (Porcentaje.isNull() || !Porcentaje.isValid() ? QStringLiteral("NULL")
                                                            : DB_Dll::SQLValue(Porcentaje, QStringLiteral("@")))
            + QStringLiteral(", ") + QString::number(Total) + QStringLiteral(", 0, ")
            + Q(ModFechas::FechaServidor()) + QStringLiteral(", ") + Q(ExtSistema().NombreEquipo()) + QStringLiteral(", ")
            + Q(ModGlobal::gUsuarioSistema) + QStringLiteral(", 0, ") + Q(InstanciaProceso::Clave()) + QStringLiteral(")"));
        if (n > 0 && db.gCnn) m_id = db.gCnn->lastIdentity().toLongLong();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        m_id = 0;
    }
}

CorridaRegistrada::~CorridaRegistrada()
{
    try {
        escribe(QStringLiteral("ALCANZADOS = ") + QString::number(m_alcanzados) + QStringLiteral(", FIN = ")
                + Q(ModFechas::FechaServidor()));
    } catch (...) {
    }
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

void CorridaRegistrada::Avanza()
{
    ++m_alcanzados;
    Guarda();
}

void CorridaRegistrada::Guarda()
{
    escribe(QStringLiteral("ALCANZADOS = ?"), {qlonglong(m_alcanzados)});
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
            // in course has not ended yet.
            if (InstanciaProceso::Viva(texto(*rs, "INSTANCIA"))) continue;
            const bool aumento = texto(*rs, "PROCESO").compare(QLatin1String("AUMENTO"), Qt::CaseInsensitive) == 0;
            const QVariant inicio = rs->field(QStringLiteral("INICIO"));
            const QDateTime cuando = inicio.toDateTime();
            QString t = aumento ? QStringLiteral("El aumento de precios") : QStringLiteral("La aplicacion del borrador de precios");
            t += QStringLiteral(" iniciado el ")
                + (cuando.isValid() ? QLocale().toString(cuando, QStringLiteral("dd/MM/yyyy HH:mm")) : texto(*rs, "INICIO"));
            const QString lista = texto(*rs, "LISTA");
            if (!lista.isEmpty()) t += QStringLiteral(" sobre ") + lista;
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
