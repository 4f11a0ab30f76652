/*
 * Looks rows up and answers whether one exists, leaving the recordset open with the caller that
 * passed one in. The database work runs in steps under an error treatment: the operator's answer
 * repeats the step, skips it or leaves the lookup. Leaving arrives as Abandona, which the lookup
 * functions catch and turn into their normal result. BuscaEnTabla builds one statement and queries
 * the connection directly, while ExisteCliPro and ExisteCuenta open theirs through DB_Dll and try
 * several keys in turn. Those tries share one recordset, so Rs shows the last search made, found
 * or not.
 */
#include "ModBusquedas.h"

#include <optional>

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModBusquedas {

namespace {

using Abandona = StepAbandoned;

QString Literal(const QString& texto) { return DB_Dll::SQLValue(QVariant(texto), QStringLiteral("'")); }

// One step under a treatment answering 4 retry, 5 ignore, anything else leave.
template <class T, class F> void Paso(T&& tratamiento, F&& f)
{
    // An ignored step returns normally, so a variable that f had not yet assigned keeps its
    // earlier value; callers preset their results for that case.
    RunTreatedStep(std::forward<T>(tratamiento), std::forward<F>(f));
}

// BuscaEnTabla's own box.
int AvisoBusca(const ProgramError& e)
{
    return MsgBox(e.description(), MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("Aviso al Operador"));
}

// The routine name is captured by value because the handler is used after the caller's temporary
// string is gone.
auto Central(const QString& rutina)
{
    return [rutina](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, rutina); };
}

// Called inside a step, so a missing or closed connection goes through the same box as a failed
// query, and a retry tests the connection again.
DbProvider& Conexion()
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen())
        throw ProgramError(3709, QStringLiteral("La conexion con la base de datos no esta abierta."),
                           QStringLiteral("BuscaEnTabla"));
    return *db.gCnn;
}

// Open and not before its first row: unlike HayFila, a read past its end counts as one with rows.
bool NoAlPrincipio(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->bof(); }

} // namespace

QString SentenciaBuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, const QVariant& Tipo,
                              const QString& Condicion)
{
    // A non-empty Condicion decides the statement alone: Valor, Campo and Tipo are then not used.
    const QString base = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)");
    if (!Condicion.isEmpty()) {
        // "A = 1" becomes "... WHERE A = 1"; a text already holding " WHERE " is appended as it
        // is, so a caller can put other SQL before it.
        const bool tieneWhere = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        return base + (tieneWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
    }
    // The type is compared as text, so the number 8 and the string "8" act alike. An invalid
    // QVariant gives an empty type and lands in the last branch, where Valor goes in unquoted.
    const QString tipo = Tipo.isValid() ? Tipo.toString().trimmed() : QString();
    QString where;
    // Type 8 trims the column, so padded codes match: Campo "Codigo" gives LTRIM(RTRIM(Codigo)) =
    // and the quoted value. Valor itself is not trimmed here. Types 3, 4 and 5 write the number
    // with up to 15 significant digits and a decimal point whatever the locale.
    if (tipo == QLatin1String("8"))
        where = QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) = ") + Literal(Valor);
    else if (tipo == QLatin1String("7"))
        where = Campo + QStringLiteral(" = ") + Valor.trimmed() + QLatin1Char(' ');
    else if (tipo == QLatin1String("3") || tipo == QLatin1String("5") || tipo == QLatin1String("4"))
        where = Campo + QStringLiteral(" = ") + QString::number(Rt::Val(Valor), 'g', 15);
    else
        where = Campo + QStringLiteral(" = ") + Valor;
    return base + QStringLiteral(" WHERE ") + where;
}

bool BuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, RecordsetPtr* Rs,
                  const QVariant& Tipo, const QString& Condicion, bool SoloLectura)
{
    bool resultado = false;
    QString sql;
    try {
        Paso(AvisoBusca, [&] { sql = SentenciaBuscaEnTabla(Tabla, Valor, Campo, Tipo, Condicion); });
        // If this step fails and is ignored, sql still holds the statement from before the
        // rewrite, and that one is run.
        Paso(AvisoBusca, [&] { sql = ModGlobal::gDB().SS_TSinonimos(sql); });
        if (Rs) {
            bool editable = false;
            Paso(AvisoBusca, [&] {
                // Editability has to be read before the close and carried over to the new query. A
                // null recordset counts as not editable, and SoloLectura overrides what the old
                // one allowed.
                editable = !SoloLectura && *Rs && (*Rs)->isEditable();
                if (*Rs && (*Rs)->isOpen()) (*Rs)->close();
            });
            Paso(AvisoBusca, [&] {
                DbProvider& cn = Conexion();
                *Rs = editable ? cn.queryEditable(sql) : cn.query(sql);
            });
            // After an ignored failure the recordset is still null or closed, which counts as no
            // row.
            resultado = NoAlPrincipio(*Rs);
        } else {
            RecordsetPtr local;
            Paso(AvisoBusca, [&] { local = Conexion().query(sql); });
            resultado = NoAlPrincipio(local);
            if (local) local->close();
        }
    } catch (const Abandona&) {
    }
    return resultado;
}

bool ExisteCliPro(const QString& Tabla, QString& Codigo, RecordsetPtr& Rs, bool SoloLectura, long Sucursal)
{
    DB_Dll& db = ModGlobal::gDB();
    const auto tratamiento = Central(QStringLiteral("ExisteCliPro"));
    const int cursor = SoloLectura ? 0 : 2;
    const int bloqueo = SoloLectura ? 1 : 3;
    bool resultado = false;
    // A failed read that the operator ignores counts as not found, so the search goes on with the
    // next key.
    auto lee = [&](const QString& sql) {
        bool hay = false;
        Paso(tratamiento, [&] {
            db.AbrirRecordset(sql, Rs, nullptr, cursor, bloqueo, -1, true);
            hay = NoAlPrincipio(Rs);
        });
        return hay;
    };
    try {
        const QString codigo = Literal(Codigo.trimmed());
        // With a branch number this is the whole search: Tabla, the marking of plan accounts and
        // the optional code play no part.
        if (Sucursal > 0) {
            resultado = lee(QStringLiteral("SELECT * FROM ma_cuentassuc with(nolock) WHERE CODIGO = ") + codigo +
                            QStringLiteral(" AND SUCURSAL = ") + QString::number(Sucursal));
            return resultado;
        }
        QString tabla = Tabla;
        // Without a branch number the branch table is replaced by the general accounts table.
        if (tabla.compare(QLatin1String("MA_CUENTASSUC"), Qt::CaseInsensitive) == 0) tabla = QStringLiteral("MA_CUENTAS");
        const QString desde = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with (nolock) WHERE ");
        if (lee(desde + QStringLiteral("CODIGO = ") + codigo)) return true;

        // A customer account of the plan not yet marked as such.
        const QString t = Codigo.trimmed();
        // With a customers' title of "112000000", the code "112010001" qualifies, while "112"
        // alone is too short and "113010001" has another prefix.
        if (t.size() > 3 && tabla.compare(QLatin1String("vt_clientes"), Qt::CaseInsensitive) == 0 &&
            t.left(3).compare(ModCfgMasUsadas::gTituloClientes.left(3), Qt::CaseInsensitive) == 0) {
            // Rs now holds the MA_CUENTAS row, so after the update the code is read again from
            // tabla to hand back a row of the table asked for.
            if (lee(QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE CODIGO = ") + codigo)) {
                Paso(tratamiento, [&] {
                    db.EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET TIPOVISTA = 'CL' WHERE CODIGO = ") +
                                          Literal(Codigo));
                });
                // The connection's error list stands for the outcome of the update.
                if (!db.FalloUltimaSentencia) resultado = lee(desde + QStringLiteral("CODIGO = ") + codigo);
            }
        }
        // The optional code is the last resort. The caller's Codigo is replaced by the stored code
        // so that later work uses the account's real key.
        if (!resultado && lee(desde + QStringLiteral("CODIGOOPCIONAL = ") + codigo)) {
            resultado = true;
            Paso(tratamiento, [&] { Codigo = Rs->field(QStringLiteral("codigo")).toString(); });
        }
    } catch (const Abandona&) {
        return false;
    }
    return resultado;
}

bool ExisteCuenta(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura)
{
    // Starts with the code and drops the answer about which of the two columns matched.
    bool porOpcional = false;
    return ExisteCuenta(Codigo, Rs, SoloLectura, porOpcional);
}

bool ExisteCuenta(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoOpcional)
{
    DB_Dll& db = ModGlobal::gDB();
    const auto tratamiento = Central(QStringLiteral("ExisteCuenta"));
    const int cursor = SoloLectura ? 0 : 2;
    const int bloqueo = SoloLectura ? 1 : 3;
    // Codigo is read at each call, and it changes only after a hit, so both searches look for the
    // text the caller gave.
    auto lee = [&](const QString& columna) {
        bool hay = false;
        Paso(tratamiento, [&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE ") + columna +
                                  QStringLiteral(" = ") + Literal(Codigo),
                              Rs, nullptr, cursor, bloqueo, -1, true);
            hay = NoAlPrincipio(Rs);
        });
        return hay;
    };
    auto codigoDeFila = [&] { Paso(tratamiento, [&] { Codigo = Rs->field(QStringLiteral("codigo")).toString(); }); };
    try {
        if (lee(PorCodigoOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
            codigoDeFila();
            return true;
        }
        // A hit here matched the Codigo column itself, so Codigo is left as the caller wrote it
        // and the flag stays true.
        if (PorCodigoOpcional) return lee(QStringLiteral("Codigo"));
        if (lee(QStringLiteral("CodigoOpcional"))) {
            PorCodigoOpcional = true;
            codigoDeFila();
            return true;
        }
    } catch (const Abandona&) {
    }
    return false;
}

void PreparaRecuperacionValores(QWidget* /*Formulario*/, const QString& /*OtrosParametros*/) {}

} // namespace ModBusquedas
