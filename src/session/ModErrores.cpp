/*
 * Reports errors to the operator and records them in a text log or in the AUX_ERR table.
 * MuestraError shows and logs by itself, while TratamientoErroresComun hands the work to the
 * shared helper, whose log file is the one RutaLogErrores last gave it. Failures inside the
 * reporting are swallowed so that they don't hide the first error; ProgramTerminated is the
 * exception that the main steps let through.
 */
#include "ModErrores.h"

#include <QDateTime>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ModFechas.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"
#include "Recordset.h"

namespace ModErrores {

namespace {

constexpr int kBotonesPorDefecto = MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical; // 18

QString nombreEquipo()
{
    return ExtSistema().NombreEquipo();
}

} // namespace

QString CarpetaLogMuestraError()
{
    QString carpeta = qEnvironmentVariable("TEMP");
    if (carpeta.isEmpty()) carpeta = Paths::CarpetaTemporal();
    return Paths::AgregaBarra(carpeta);
}

// The order of the tests matters: number 0 and errors already told leave before a box can appear,
// and a lost connection gets its own treatment first. A non-zero answer from that treatment is
// final, so neither the general box nor the log line follows.
int MuestraError(const ProgramError& CodErr, std::optional<int> Botones, const QString& Rutina)
{
    try {
        if (CodErr.number() == 0) return 0;
        if (CodErr.number() == ErrNumber::AlreadyTold) return MsgBoxResult::Abort;
        if (const int r = TreatLostConnection(CodErr, Botones.value_or(kBotonesPorDefecto), Rutina)) return r;
        const QString mensaje = ErrorMessageText(CodErr);
        QString titulo = CodErr.source();
        if (!Rutina.isEmpty()) titulo += QStringLiteral(" - ") + Rutina;
        titulo += QStringLiteral(" Aviso al operador!!! - 2 ");
        const int respuesta = MsgBox(mensaje, Botones.value_or(kBotonesPorDefecto), titulo);
        AppendErrorLogLine(CarpetaLogMuestraError() + QStringLiteral("KXERR.LOG"), Rutina, mensaje, respuesta);
        return respuesta;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return 0;
    }
}

int TratamientoErroresComun(const ProgramError& CodErr, int Botones, const QString& Rutina)
{
    return gExtUtil().TratamientoErrores(CodErr, Botones, Rutina);
}

QString RutaLogErrores(const QString& carpetaPrograma)
{
    // Declared outside the try so that a path already chosen is still returned when handing it to
    // the helper fails.
    QString ruta;
    try {
        ruta = ChooseErrorLogPath(carpetaPrograma);
        gExtUtil().setArchivoErrores(ruta);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    return ruta;
}

QString RutaLogErrores()
{
    return RutaLogErrores(Paths::CarpetaPrograma());
}

void RegistraErrorSQL(const QString& sql, QString& Proceso, long NumeroError, const QString& Descripcion)
{
    RecordsetPtr rs;
    DB_Dll* db = nullptr;
    try {
        // Filled before the database is touched, so the caller gets the name even when the row is
        // lost.
        if (Proceso.isEmpty()) Proceso = ModGlobal::NombreEjecutable();
        db = &ModGlobal::gDB();
        QString sentencia = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
        db->AbrirRecordset(sentencia, rs, nullptr, 2, 3, -1, true);
        if (!rs || !rs->isOpen()) return;
        rs->addNew();
        rs->setField(QStringLiteral("Proceso"), Proceso);
        // Stamped to the minute in the suite's text form, which the suite's other programs read.
        rs->setField(QStringLiteral("Fecha"), Rt::Format(QDateTime::currentDateTime(), ModFechas::FormatoFechaHora()));
        rs->setField(QStringLiteral("Error"), qlonglong(NumeroError));
        rs->setField(QStringLiteral("Descripcion"), gExtUtil().CortaTexto(Descripcion, 250));
        rs->setField(QStringLiteral("sql"), sql);
        rs->setField(QStringLiteral("PC"), nombreEquipo());
        rs->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        rs->update();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    // Closing has its own try: it runs also after a failure halfway through the row, and its own
    // failure stays here.
    try {
        if (db && rs && rs->isOpen()) db->CierraRecordset(rs);
    } catch (...) {
    }
}

void RegistraErrorSQL(const QString& sql, const QString& Proceso, long NumeroError, const QString& Descripcion)
{
    // The named copy is a modifiable variable, so the call below picks the other overload; passing
    // Proceso itself would call this one again without end.
    QString p = Proceso;
    RegistraErrorSQL(sql, p, NumeroError, Descripcion);
}

bool ContieneApostrofe(const QString& texto)
{
    return texto.contains(QLatin1Char('\''));
}

} // namespace ModErrores
