/*
 * Supplies the suite's date formats, the database server's clock, the log of actions on vouchers
 * and a test for readable files. RegistraAccion stamps its row with FechaServidor, so each logged
 * action costs a query before its insert. FechaServidor passes its failures to the caller, whereas
 * RegistraAccion drops them, apart from ProgramTerminated, and the action then goes unlogged.
 */
#include "ModFechas.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace ModFechas {

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }


namespace {

QString nombreEquipo()
{
    return ExtSistema().NombreEquipo();
}

// Drops the milliseconds: 10:15:30.900 becomes 10:15:30, cut and not rounded.
QDateTime alSegundo(const QDateTime& dt)
{
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

} // namespace

// Takes the time from the server, so the PC's clock counts only when the query opens but gives no
// row. In that case FECHAOPERHASTA goes first if gUtilizarFechaDia is on.
QDateTime FechaServidor()
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    QString sql = QStringLiteral("select  getDate() as fecha");
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // A query that failed has been reported by the data layer; the caller must not stamp a row
    // with an invented date, so the failure goes on to it.
    if (!rs || !rs->isOpen())
        throw ProgramError(3704, QStringLiteral("No se pudo leer la fecha del servidor."),
                           QStringLiteral("FechaServidor"), sql);

    QDateTime resultado;
    try {
        if (!rs->eof()) {
            resultado = alSegundo(Rt::CDate(rs->field(QStringLiteral("Fecha"))));
        } else if (ModCfgMasUsadas::gUtilizarFechaDia) {
            QDateTime configurada;
            // A key without a row reads as one blank, which trims to empty; text that doesn't
            // parse as a date falls back to the PC's clock.
            if (Rt::TryParseDate(ModConfiguracion::Cfg(QStringLiteral("FECHAOPERHASTA")).trimmed(), &configurada))
                resultado = configurada;
            else
                resultado = alSegundo(QDateTime::currentDateTime());
        } else {
            resultado = alSegundo(QDateTime::currentDateTime());
        }
    } catch (...) {
        // The recordset is open by now, so a failed conversion must close it before the error goes
        // on.
        db.CierraRecordset(rs);
        throw;
    }
    db.CierraRecordset(rs);
    return resultado;
}

void RegistraAccion(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool Accion1,
                    bool Accion2, bool SinEfecto, const QString& Detalle, const QString& Cuenta, bool EsError)
{
    Q_UNUSED(SinEfecto);
    try {
        // Changes the caller's variable too, and gives the numeric literal below a value to hold.
        if (IdComplemento.isEmpty()) IdComplemento = QStringLiteral("0");
        const ExtUtil& u = gExtUtil();
        const QString t = QStringLiteral("'");
        QString tipo;
        // The first flag that holds wins: EsError with Accion1 gives "ER", Accion1 with Accion2
        // gives "A", and no flag at all gives "B".
        if (EsError)
            tipo = QStringLiteral("ER");
        else if (Accion1)
            tipo = QStringLiteral("A");
        else if (Accion2)
            tipo = QStringLiteral("M");
        else
            tipo = QStringLiteral("B");

        // Names and values are paired by position alone, eleven of each, so a column added or
        // moved here needs the same change in valores. Detalle, for instance, is eighth there and
        // lands in SYSTEMUSER.
        const QStringList campos = {
            QStringLiteral("TC"),         QStringLiteral("IdComprobante"), QStringLiteral("IdComplemento"),
            QStringLiteral("Tipo_accion"), QStringLiteral("FECHAHORA"),    QStringLiteral("Usuario"),
            QStringLiteral("PC"),         QStringLiteral("SYSTEMUSER"),    QStringLiteral("Proceso"),
            QStringLiteral("ProcesoLote"), QStringLiteral("Cuenta")};
        // Every value is one literal: texts quoted with their apostrophes doubled, the
        // complement as a number.
        const QStringList valores = {
            DB_Dll::SQLValue(u.LimitaLargo(TC.trimmed(), 4), t),
            DB_Dll::SQLValue(IdComprobante, t),
            DB_Dll::SQLValue(IdComplemento, QStringLiteral("@")),
            DB_Dll::SQLValue(tipo, t),
            DB_Dll::SQLValue(FechaServidor(), t),
            DB_Dll::SQLValue(ModGlobal::gUsuarioSistema, t),
            DB_Dll::SQLValue(nombreEquipo(), t),
            DB_Dll::SQLValue(u.CortaTexto(Detalle, 255).trimmed(), t),
            DB_Dll::SQLValue(
                u.CortaTexto(ModGlobal::NombreEjecutable().trimmed() + QLatin1Char(' ') + ModGlobal::gParametroAdicional,
                             255),
                t),
            DB_Dll::SQLValue(QStringLiteral(""), t),
            DB_Dll::SQLValue(u.CortaTexto(Cuenta.trimmed(), 15).trimmed(), t)};

        const QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (") + campos.join(QLatin1Char(','))
                            + QStringLiteral(") VALUES (") + valores.join(QLatin1Char(',')) + QLatin1Char(')');
        ModGlobal::gDB().EjecutaConsultaSQL(sql);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

// True means that the file could be opened for reading just now; one that exists but is locked or
// denied to the user reads as absent. A blank path and a folder give false.
bool ExisteArchivo(const QString& ruta)
{
    if (ruta.trimmed().isEmpty()) return false;
    const QString nativa = Paths::NativePath(ruta);
    if (QFileInfo(nativa).isDir()) return false;
    QFile f(nativa);
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}

} // namespace ModFechas
