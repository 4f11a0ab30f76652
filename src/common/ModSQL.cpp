#include "ModSQL.h"

#include <QDateTime>
#include <QHash>

#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace ModSQL {

QVector<ParCampoValor> gCamposSQL;

namespace {
// The text widths read per database file and table, each table's columns by upper-case name.
QHash<QString, QHash<QString, int>>& anchos()
{
    static QHash<QString, QHash<QString, int>> a;
    return a;
}
} // namespace

void Reset()
{
    gCamposSQL.clear();
    anchos().clear();
}

int AnchoColumna(const QString& tabla, const QString& columna)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return 0;
    const QString clave = db.gCnn->databaseName() + QLatin1Char('|') + tabla.trimmed().toUpper();
    auto it = anchos().find(clave);
    if (it == anchos().end()) {
        QHash<QString, int> t;
        try {
            for (const ColumnInfo& c : db.gCnn->columns(tabla.trimmed()))
                if (c.isText() && c.size > 0) t.insert(c.name.toUpper(), c.size);
        } catch (const ProgramError&) {
            // A catalogue that cannot be read bounds nothing: the save still checks each width.
            return 0;
        }
        it = anchos().insert(clave, t);
    }
    return it->value(columna.trimmed().toUpper(), 0);
}

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// What the runtime raises for a list that was never dimensioned (or an index below its start).
[[noreturn]] void ErrorSubindice(const QString& rutina)
{
    throw ProgramError(9, QStringLiteral("Subíndice fuera del intervalo"), rutina);
}

const ColumnInfo& ColumnaDe(const Recordset& rs, const QString& campo)
{
    const int i = rs.fieldIndex(campo);
    if (i < 0) // the recordset's own error for an unknown field
        throw ProgramError(3265, QStringLiteral("No se encontró el elemento en la colección que corresponde con el "
                                                "nombre o el ordinal solicitado: ") + campo,
                           QStringLiteral("ADODB.Recordset"));
    return rs.columns().at(i);
}

// Texts narrower than this are fitted to their column; wider ones go whole (trimmed). Codes of
// either family of CodigoGuardado take their stored form whatever the column's width.
constexpr int kAnchoTextoCorto = 30;

// The date form every database reads the same: 'yyyy-mm-ddThh:mm:ss'.
QString TextoFechaISO(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")); }

} // namespace

void AgregaCampoSQL(const QString& Campo, QString& Valor, const QString& Delimitador, bool NuevaLista)
{
    if (NuevaLista) {
        gCamposSQL = QVector<ParCampoValor>(1);
    } else {
        if (gCamposSQL.isEmpty())
            ErrorSubindice(QStringLiteral("AgregaCampoSQL"));
        gCamposSQL.append(ParCampoValor{});
    }
    Valor.remove('\'');
    ParCampoValor& par = gCamposSQL.last();
    par.Campo = Campo;
    if (Valor.toUpper() == QLatin1String("NULL")) {
        par.Valor = QStringLiteral("Null");
        return;
    }
    par.Valor = DB_Dll::SQLValue(QVariant(Valor), Delimitador);
}

void AgregaCampoSQL(const QString& Campo, const QString& Valor, const QString& Delimitador, bool NuevaLista)
{
    QString v = Valor;
    AgregaCampoSQL(Campo, v, Delimitador, NuevaLista);
}

void AgregaCampoSegunTipo(const Recordset& Registros, QString& Campo, const QString& Valor, bool NuevaLista)
{
    Campo.remove('[');
    Campo.remove(']');
    // (Another program of the suite renames the image column here; this one never does.)
    const ColumnInfo& col = ColumnaDe(Registros, Campo);
    const int tipo = col.adoType();
    const QString texto = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    if (DB_Dll::ADOText(tipo)) {
        if (Valor.trimmed().isEmpty())
            AgregaCampoSQL(Campo, QStringLiteral("Null"), texto, NuevaLista);
        else if (CodigoGuardado::Largo(Campo) > 0)
            AgregaCampoSQL(Campo, CodigoGuardado::Ajusta(Campo, Valor), texto, NuevaLista);
        else if (col.size > 0 && col.size < kAnchoTextoCorto)
            AgregaCampoSQL(Campo, gExtUtil().LimitaLargo(Valor, col.size), texto, NuevaLista);
        else
            AgregaCampoSQL(Campo, Valor.trimmed(), texto, NuevaLista);
    } else if (DB_Dll::ADONumeric(tipo)) {
        AgregaCampoSQL(Campo, Valor, numero, NuevaLista);
    } else if (DB_Dll::ADOBoolean(tipo)) {
        AgregaCampoSQL(Campo, ModFormato::EsVerdadero(Valor, true) ? QStringLiteral("1") : QStringLiteral("0"), texto,
                       NuevaLista);
    } else if (DB_Dll::ADOCurrency(tipo)) {
        AgregaCampoSQL(Campo, Valor, numero, NuevaLista);
    } else if (DB_Dll::adodate(tipo)) {
        // A typed date goes in the one form every server reads alike, not in the typed form.
        QDateTime fecha;
        if (Rt::TryParseDate(Valor, &fecha))
            AgregaCampoSQL(Campo, TextoFechaISO(fecha), texto, NuevaLista);
        else
            AgregaCampoSQL(Campo, QStringLiteral("Null"), texto, NuevaLista);
    } else {
        AgregaCampoSQL(Campo, Valor, texto, NuevaLista);
    }
}

void AgregaCampoSegunTipo(const Recordset& Registros, const QString& Campo, const QString& Valor, bool NuevaLista)
{
    QString c = Campo;
    AgregaCampoSegunTipo(Registros, c, Valor, NuevaLista);
}

void ArmaSentenciaSQL(QVector<ParCampoValor>& Pares, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                      QString& Condicion, bool ConservarPares)
{
    if (Pares.isEmpty() || Sentencias.isEmpty())
        ErrorSubindice(QStringLiteral("ArmaSentenciaSQL"));
    QString sentencia;
    if (EsUpdate) {
        QStringList asignaciones;
        for (const ParCampoValor& p : Pares)
            asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(',') + ' '
                    + Condicion;
    } else {
        QString valores;
        ArmaValoresSQL(valores, Pares, false);
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + ' ' + valores;
    }
    Sentencias.append(sentencia);
    Sentencias.append(QString());
    if (!ConservarPares)
        Pares = QVector<ParCampoValor>(1);
}

void ArmaSentenciaSQL(QVector<ParCampoValor>& Pares, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                      const QString& Condicion, bool ConservarPares)
{
    QString c = Condicion;
    ArmaSentenciaSQL(Pares, Sentencias, Tabla, EsUpdate, c, ConservarPares);
}

void ArmaValoresSQL(QString& Texto, QVector<ParCampoValor>& Pares, bool LimpiarPares)
{
    if (Pares.isEmpty())
        ErrorSubindice(QStringLiteral("ArmaValoresSQL"));
    QStringList campos, valores;
    for (const ParCampoValor& p : Pares) {
        campos << p.Campo;
        valores << p.Valor;
    }
    Texto += '(' + campos.join(',') + ')' + QStringLiteral(" VALUES (") + valores.join(',') + ')';
    if (LimpiarPares)
        Pares.clear();
}

namespace {

// The errors the script left: the provider's collection, or, when the statement failed without
// leaving one there (connection closed, message cleared), the error the data layer kept.
QList<ProviderErrorInfo> ErroresDelScript(DB_Dll& db)
{
    QList<ProviderErrorInfo> errores;
    if (db.gCnn)
        errores = db.gCnn->errors();
    if (errores.isEmpty() && db.FalloUltimaSentencia) {
        ProviderErrorInfo e;
        e.number = db.UltimoError.number();
        e.nativeError = db.UltimoError.nativeError() != 0 ? db.UltimoError.nativeError() : db.UltimoError.number();
        e.description = db.UltimoError.description();
        if (e.description.isEmpty())
            e.description = QStringLiteral("La sentencia no pudo ejecutarse.");
        errores << e;
    }
    return errores;
}

void LimpiaErrores(DB_Dll& db)
{
    if (db.gCnn)
        db.gCnn->clearErrors();
}

// Runs a statement with its run-time errors ignored; true when the data layer reports no failure.
bool EjecutaIgnorandoErrores(DB_Dll& db, const QString& sql)
{
    try {
        return db.EjecutaConsultaSQL(sql) >= 0 && !db.FalloUltimaSentencia;
    } catch (...) {
        return false;
    }
}

} // namespace

void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& NroError, bool OmitirAvisoDuplicado,
                           bool OmitirAvisoReferencia, QString& Script, QString& DescripcionError, bool MostrarAviso)
{
    HuboError = false;
    QString unidas;
    for (const QString& s : Sentencias)
        if (!s.trimmed().isEmpty())
            unidas += CR + s;
    if (unidas.isEmpty())
        return;

    const QString script = QStringLiteral("BEGIN TRANSACTION ") + CR + CR + unidas + CR;
    // A connection lost on the way is offered again: reconnected, the whole script runs again.
    for (bool otraVez = true; otraVez;) {
        otraVez = false;
        HuboError = false;
        long primerError = 0;
        QString textoError;
        QList<ProviderErrorInfo> errores;

        auto tratamiento = [](const ProgramError& e) {
            return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
        };
        StepRunner pasos(tratamiento);
        pasos.step([&] {
                 Script = script;
                 DB_Dll& db = ModGlobal::gDB();
                 LimpiaErrores(db); // judge this script by its own errors only
                 EjecutaIgnorandoErrores(db, script);
                 errores = ErroresDelScript(db);
             })
            .step([&] {
                if (errores.isEmpty())
                    return;
                primerError = errores.first().nativeError;
                HuboError = true;
                const int hasta = errores.size() == 1 ? 1 : int(errores.size()) - 1;
                for (int i = 0; i < hasta; ++i)
                    textoError += QString::number(errores.at(i).nativeError) + QStringLiteral(" : ")
                                  + errores.at(i).description + CRLF;
                DescripcionError = textoError;
                if ((OmitirAvisoDuplicado && primerError == NativeError::UniqueKey)
                    || (OmitirAvisoReferencia && primerError == NativeError::ForeignKey)) {
                    DescripcionError = errores.first().description;
                    textoError.clear();
                }
                LimpiaErrores(ModGlobal::gDB());
            })
            .step([&] {
                DB_Dll& db = ModGlobal::gDB();
                if (!HuboError) {
                    if (EjecutaIgnorandoErrores(db, QStringLiteral("COMMIT TRANSACTION")))
                        return;
                    // A commit the database refused leaves nothing written: the save failed.
                    errores = ErroresDelScript(db);
                    if (errores.isEmpty()) {
                        ProviderErrorInfo e;
                        e.description = QStringLiteral("No se pudo confirmar la transaccion.");
                        errores << e;
                    }
                    primerError = errores.first().nativeError;
                    HuboError = true;
                    textoError = QString::number(primerError) + QStringLiteral(" : ") + errores.first().description + CRLF;
                    DescripcionError = textoError;
                    LimpiaErrores(db);
                }
                EjecutaIgnorandoErrores(db, QStringLiteral("ROLLBACK TRANSACTION"));
                // The connection's loss, with the script's errors put back for the data layer to see
                // whose they are: told as such, with the offer to reconnect.
                int tratada = 0;
                if (!errores.isEmpty()) {
                    const ProviderErrorInfo& p = errores.first();
                    if (p.nativeError == NativeError::ConnectionLost || p.sqlState.startsWith(QLatin1String("08"))) {
                        if (db.gCnn) db.gCnn->setErrors(errores);
                        tratada = TreatLostConnection(ProgramError(p.number ? p.number : ErrNumber::ProviderFailure, p.description,
                                                                   QStringLiteral("GActualizarDatoScript"), script, p.nativeError,
                                                                   p.sqlState),
                                                      MsgBoxStyle::RetryCancel | MsgBoxStyle::Critical,
                                                      QStringLiteral("GActualizarDatoScript"));
                    }
                }
                LimpiaErrores(db);
                ModErrores::RegistraErrorSQL(script, ModGlobal::NombreEjecutable(), primerError, textoError);
                if (tratada == MsgBoxResult::Retry) {
                    otraVez = true;
                    DescripcionError.clear();
                    return;
                }
                if (!textoError.trimmed().isEmpty() && MostrarAviso && tratada == 0)
                    MsgBox(textoError, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador!"));
            });
        pasos.run();
        NroError = primerError;
    }
}

ResultadoScript GActualizarDatoScript(const QStringList& Sentencias, bool MostrarAviso)
{
    ResultadoScript r;
    GActualizarDatoScript(Sentencias, r.HuboError, r.NroError, false, false, r.Script, r.DescripcionError,
                          MostrarAviso);
    return r;
}

int ErrorGrabacion(const ProgramError& CodErr, const QString& Campo)
{
    if (CodErr.number() == ErrNumber::AlreadyTold) return MsgBoxResult::Abort;
    const int estilo = MsgBoxStyle::Critical | MsgBoxStyle::OKOnly;
    const QString conversion = QStringLiteral("Verifique las siguientes opciones: ") + CRLF + CRLF
                               + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + CRLF + CRLF
                               + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + CRLF + CRLF
                               + QStringLiteral("En el campo: ") + Campo;
    if (CodErr.number() == 3421) {
        MsgBox(conversion, estilo, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    DB_Dll& db = ModGlobal::gDB();
    if (db.gCnn && !db.gCnn->errors().isEmpty()) {
        const ProviderErrorInfo e = db.gCnn->errors().first();
        const QString detalle = QStringLiteral("Descripcion del Error: ") + QString::number(e.nativeError)
                                + QStringLiteral(" - ") + e.description;
        bool tratado = true;
        switch (e.nativeError) {
        case 1010:
            MsgBox(conversion, estilo, QStringLiteral("Error en conversion de datos "));
            break;
        case NativeError::NotNull:
            MsgBox(detalle, estilo, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            break;
        case NativeError::UniqueKey:
            MsgBox(detalle + CRLF + CRLF
                       + QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente grabar "
                                        "nuevamente"),
                   estilo, QStringLiteral("Clave Duplicada"));
            break;
        default:
            tratado = false;
        }
        if (tratado) {
            db.gCnn->clearErrors();
            return 0;
        }
    }
    const int r = ModErrores::MuestraError(CodErr, std::nullopt, QStringLiteral("Actualizar Datos"));
    return (r == MsgBoxResult::Retry || r == MsgBoxResult::Ignore || r == MsgBoxResult::Abort) ? r : 0;
}

void AsignaCampoRecordset(Recordset& Registros, QString& Campo, const QString& Valor)
{
    Campo.remove('[');
    Campo.remove(']');
    const ColumnInfo col = ColumnaDe(Registros, Campo);
    const int tipo = col.adoType();
    if (DB_Dll::ADOText(tipo)) {
        const QString v = CodigoGuardado::Largo(Campo) > 0                     ? CodigoGuardado::Ajusta(Campo, Valor)
                          : (col.size == 0 || col.size >= kAnchoTextoCorto) ? Valor.trimmed()
                                                                           : gExtUtil().LimitaLargo(Valor, col.size);
        Registros.setField(Campo, v.trimmed().isEmpty() ? QVariant() : QVariant(v));
    } else if (DB_Dll::ADONumeric(tipo)) {
        Registros.setField(Campo, QVariant(Rt::Val(DB_Dll::SQLValue(QVariant(Valor), QStringLiteral("@")))));
    } else if (DB_Dll::ADOBoolean(tipo)) {
        Registros.setField(Campo, QVariant(ModFormato::EsVerdadero(Valor, true)));
    } else if (DB_Dll::ADOCurrency(tipo)) {
        const Currency importe = gExtUtil().ValorCurrency(Valor);
        Registros.setField(
            Campo, QVariant(Rt::Val(DB_Dll::SQLValue(QVariant(importe.toString()), QStringLiteral("@")))));
    } else if (DB_Dll::adodate(tipo)) {
        QDateTime fecha;
        Registros.setField(Campo, Rt::TryParseDate(Valor, &fecha) ? QVariant(fecha) : QVariant());
    } else {
        Registros.setField(Campo, QVariant(Valor));
    }
}

void AsignaCampoRecordset(Recordset& Registros, const QString& Campo, const QString& Valor)
{
    QString c = Campo;
    AsignaCampoRecordset(Registros, c, Valor);
}

int PosicionEnArray(const QStringList& Lista, const QString& Texto, int Desde)
{
    if (Desde < 0)
        ErrorSubindice(QStringLiteral("PosicionEnArray"));
    for (int i = Desde; i < Lista.size(); ++i)
        if (Lista.at(i).compare(Texto, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace ModSQL
