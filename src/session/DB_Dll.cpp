/*
 * Rewrites SQL text, runs it on gCnn and turns the outcome into recordsets, values and failure
 * flags. Table names go to their "SS_" synonyms or lose the "@Admin_" mark before a statement is
 * sent. Recordsets open through abrirRecordset and other statements run through ejecutaSQLComun;
 * both leave the result in FalloUltimaSentencia and UltimoError, which callers must read before
 * the next statement resets them. The lookups build their own SELECT and mostly go through
 * abreDirecto, which throws instead. SinMensajes silences the questions to the operator, and a
 * write in progress rules out reconnecting and repeating.
 */
#include "DB_Dll.h"
#include "DB_DllComun.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <memory>

#include "Eventos.h"
#include "CodigoGuardado.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Quoting.h"

// Statements and their rows: the synonyms, opening recordsets, scripts and statements run with
// their retries, the lookups (ExisteEnTabla, DatosTabla, the Busca family), closing a recordset and
// the schema helpers. The connection's life is DB_DllConexion.cpp's; the Oracle dialect, literals
// and object names are DB_DllTexto.cpp's.

using namespace ModGlobal;
using namespace DB_DllComun;

namespace {

// Has to run after the synonyms are applied: the "_" that ends the mark is what keeps
// "@Admin_MA_CUENTAS" from being redirected. Afterwards it reads "MA_CUENTAS", the real table.
QString quitaAdmin(const QString& sql)
{
    // Most statements have no "@" at all: nothing to look for case-blind.
    if (!sql.contains(u'@')) return sql;
    return reemplaza(sql, QStringLiteral("@Admin_"), QString());
}

// A number as SQL text: "." as decimal point whatever the locale, no exponent for whole numbers.
QString numeroComoTexto(double v)
{
    // The finite test and the 1e15 limit come before the cast, since converting an infinite or
    // huge double to qint64 is undefined. 1500.0 gives "1500".
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    // Fifteen significant digits leave out the binary noise of a double: 0.1 + 0.2 is written
    // "0.3". Whole numbers from 1e15 up also come here.
    return QString::number(v, 'g', 15);
}

// The searched text passes through a double, so the statement receives the number valNumero read
// and not the caller's own characters.
QString textoNumero(const QString& v)
{
    return numeroComoTexto(valNumero(v)).trimmed();
}

// The null-safe value of a field.
QVariant valorCampo(const QVariant& v)
{
    // A null or invalid value becomes empty text, so what follows need not tell NULL from "".
    if (v.isNull()) return QString();
    return v;
}

// Dates come out in one fixed form whatever the locale, such as "2024-03-05T14:07:00" or
// "2024-03-05"; milliseconds are dropped.
QString textoValor(const QVariant& v)
{
    const QVariant s = valorCampo(v);
    if (s.typeId() == QMetaType::QDateTime) return s.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (s.typeId() == QMetaType::QDate) return s.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return s.toString();
}

// The type code of a lookup: a number; "'" counts as text in DatosTabla; absent: -1 (a ready
// SQL value).
int codigoTipo(const QVariant& tipo, bool apostrofeEsTexto)
{
    if (!tipo.isValid() || tipo.isNull()) return -1;
    const QString t = tipo.toString().trimmed();
    if (apostrofeEsTexto && t == QLatin1String("'")) return 8;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n;
    const double d = t.toDouble(&ok);
    return ok ? static_cast<int>(d) : -1;
}

// These codes make a lookup compare the column with a bare number. Codes 7 and 8 have branches of
// their own; any other code puts the value into the SQL just as the caller wrote it.
bool esNumerico(int tipo)
{
    return tipo == 3 || tipo == 4 || tipo == 5;
}

// A closed recordset stands in for "no rows", so callers can ask isOpen() without testing for a
// null pointer first.
RecordsetPtr recordsetVacio()
{
    auto rs = std::make_shared<Recordset>();
    rs->close();
    return rs;
}

} // namespace

// ==== construction ==================================================================================

DB_Dll::DB_Dll() = default;
// Defined here, where ExtUtil.h is included, because destroying what m_util owns needs the
// complete type.
DB_Dll::~DB_Dll() = default;

// Created at the first use and kept in m_util; the reference is good while this DB_Dll lives.
ExtUtil& DB_Dll::util()
{
    if (!m_util) m_util = std::make_unique<ExtUtil>();
    return *m_util;
}

// ==== statements, recordsets and synonyms ====================================================================

QString DB_Dll::SS_TSinonimos(const QString& sql) const
{
    // Running the result through here again changes nothing: in "SS_MA_CUENTAS" the table name
    // follows a "_", which is not among the characters accepted before a name.
    QString s = sql;
    // An administrator reads the real tables. So does a statement naming MV_ASIENTOS when
    // gConfidencialidad is off, and then all its tables keep their names, not just that one.
    const bool soloPlaceholder = gEsAdmin || (contiene(s, QStringLiteral("MV_ASIENTOS")) && !gConfidencialidad);
    if (!soloPlaceholder) {
        // A table name counts where it stands as a name of its own: after the start, a blank, a
        // line break, "(", ",", "{" or "[", and before the end, a blank, a line break, ".", ",",
        // ")" , "]", "}" or ";". "@Admin_" + name is preceded by "_" and keeps its name.
        auto redirige = [](const QString& texto, const QString& tabla, const QString& sinonimo) {
            // In "FROM MA_CUENTAS C, MA_CUENTAS2 D" the first name stands between blanks and
            // becomes "SS_MA_CUENTAS"; the second is followed by "2" and stays. "_" is in neither
            // list, which also protects longer names that begin alike.
            static const QString antes = QStringLiteral(" \t\r\n(,{[");
            static const QString despues = QStringLiteral(" \t\r\n.,)]};");
            QString out;
            int desde = 0;
            for (;;) {
                const int p = texto.indexOf(tabla, desde, Qt::CaseInsensitive);
                if (p < 0) break;
                const int fin = p + tabla.size();
                const bool okAntes = p == 0 || antes.contains(texto.at(p - 1));
                const bool okDespues = fin >= texto.size() || despues.contains(texto.at(fin));
                out += texto.mid(desde, p - desde);
                // The synonym keeps the name as the statement wrote it ("ma_cuentas" becomes
                // "SS_ma_cuentas"); a synonym of another shape is written as it is.
                const QString nombre = texto.mid(p, tabla.size());
                // False for AC_CUENTASDIARIO_CCOSTO, whose synonym has one more "_" than "SS_"
                // plus the table name; such a synonym is written exactly as given.
                const bool mismoNombre = sinonimo.compare(QStringLiteral("SS_") + tabla, Qt::CaseInsensitive) == 0;
                out += (okAntes && okDespues) ? (mismoNombre ? QStringLiteral("SS_") + nombre : sinonimo) : nombre;
                // The search goes on in the original text, past this match, so an inserted synonym
                // is not found again and the loop ends.
                desde = fin;
            }
            out += texto.mid(desde);
            return out;
        };
        // Some programs keep the real name of certain tables, so the executable's name decides on
        // V_TA_DEPOSITO and V_TA_FAMILIAS below.
        const QString exe = NombreEjecutable();
        auto esExe = [&exe](const char* n) { return exe.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };

        s = redirige(s, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"));
        // One mark anywhere in the statement sends all its uses of MA_CUENTAS to the real table.
        // In "@Admin_MA_CUENTAS, MA_CUENTAS" the second name has just become "SS_MA_CUENTAS" and
        // is put back here, so both read "MA_CUENTAS". For the other tables a mark counts only
        // where it is written.
        if (contiene(s, QStringLiteral("@admin_"))) {
            s = reemplaza(s, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
            s = reemplaza(s, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        }
        if (!esExe("Fichor") && !esExe("Brevan"))
            s = redirige(s, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"));
        s = redirige(s, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"));
        if (!esExe("BRINTEL") && !esExe("QOR"))
            s = redirige(s, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"));
        s = redirige(s, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"));
        s = redirige(s, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"));
        // The AC_CUENTASDIARIO rule above does not touch this longer name, because there it is
        // followed by "_".
        s = redirige(s, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"));
    }
    return quitaAdmin(s);
}

// Works on a copy, so the caller's text stays as it was. The overload taking a non-const QString
// hands the text back with the synonyms applied.
void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle)
{
    QString copia = SentenciaSQL;
    AbrirRecordset(copia, LRCS, std::move(Conexionactiva), CursorType, LockType, Options, ConvOracle);
}

// The values are bound by the provider and not written into the text; the pointer to them is used
// only during this call.
void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, const QVariantList& Valores, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, int /*CursorType*/, int LockType, long /*Options*/,
                            bool ConvOracle)
{
    QString copia = SentenciaSQL;
    abrirRecordset(copia, &Valores, LRCS, std::move(Conexionactiva), LockType, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva,
                            int /*CursorType*/, int LockType, long /*Options*/, bool ConvOracle)
{
    abrirRecordset(SentenciaSQL, nullptr, LRCS, std::move(Conexionactiva), LockType, ConvOracle);
}

// Lock type 1 asks for read-only rows; they go to `Lector` through the provider's queryInto.
void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, LectorFilas& Lector, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, bool ConvOracle)
{
    QString copia = SentenciaSQL;
    abrirRecordset(copia, nullptr, LRCS, std::move(Conexionactiva), 1, ConvOracle, &Lector);
}

// Runs as five numbered steps: close the old recordset, apply synonyms, make sure of the
// connection, open, and let events through. A failure can repeat its own step or skip to the next,
// so work already done is not run again. On a normal return LRCS is the newly opened recordset or
// an empty, closed one.
void DB_Dll::abrirRecordset(QString& SentenciaSQL, const QVariantList* valores, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, int LockType, bool ConvOracle, LectorFilas* lector)
{
    FalloUltimaSentencia = false;
    UltimoError = ProgramError();
    int paso = 0;
    // Counts failures in a row and returns to zero when a step succeeds, which bounds the
    // lost-connection questions without limiting the Retry of the general treatment.
    int seguidos = 0;
    bool abierto = false;
    while (paso < 5) {
        try {
            switch (paso) {
            case 0:
                if (LRCS && LRCS->isOpen()) CierraRecordset(LRCS);
                break;
            case 1:
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                break;
            case 2:
                if (!AsegurarConexion())
                    throw ProgramError(ErrNumber::ObjectErrorBase + 1, QStringLiteral("No hay conexion con la base de datos."),
                                       QStringLiteral("DB_Dll"), SentenciaSQL);
                break;
            case 3: {
                // The Oracle wording stays in a local copy, so a Retry translates from the same
                // source text and the caller does not get it back.
                const QString texto = (ConvOracle && conexionOracle()) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                LRCS = abreDirecto(texto, LockType != 1, Conexionactiva, valores, lector);
                abierto = true;
                // An earlier try may have set these; a Retry that succeeds must not leave the
                // statement marked as failed.
                FalloUltimaSentencia = false;
                UltimoError = ProgramError();
                break;
            }
            case 4:
                Eventos::ProcesaEspaciado();
                break;
            }
            ++paso;
            seguidos = 0;
        } catch (const ProgramError& e) {
            FalloUltimaSentencia = true;
            UltimoError = e;
            // A connection reopened in the middle would run the rest of the write outside its
            // transaction: the write fails whole instead.
            if (escribiendo()) {
                // With messages off the caller sees the flags and an empty recordset; otherwise
                // the exception travels up to whoever runs the write, and LRCS is not replaced.
                if (SinMensajes) break;
                throw;
            }
            // An answer of 1 repeats the step, 2 ends the program, and 0 leaves the error to the
            // general treatment below. After MaxReintentosSeguidos failures in a row the question
            // is no longer put.
            const int r = ++seguidos <= MaxReintentosSeguidos
                ? PreguntaConexionPerdida(e, m_reabrirAbrirRecordset, QStringLiteral("AbrirRecordset"))
                : 0;
            if (r == 1) continue;
            if (r == 2) TerminateProgram();
            if (SinMensajes) break;
            const int resp = TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset"));
            if (resp == MsgBoxResult::Retry) continue;
            if (resp == MsgBoxResult::Ignore) {
                // Ignoring a failed open still runs the last step, but `abierto` is false by then,
                // so the caller gets the empty recordset.
                ++paso;
                continue;
            }
            break;
        }
    }
    // A query that did not open leaves no rows of an earlier one behind.
    if (!abierto) LRCS = recordsetVacio();
}

// The bare opening: no synonyms, no retries and no failure flags. A ProgramError goes straight to
// the caller, so callers that want the operator asked wrap it in pasoConsulta.
RecordsetPtr DB_Dll::abreDirecto(const QString& sql, bool editable, DbProviderPtr conexion, const QVariantList* valores,
                                 LectorFilas* lector)
{
    // Without a connection of its own the query runs on gCnn. It is looked up at each call, so a
    // repeat after a reconnection uses the current one.
    DbProviderPtr c = conexion ? conexion : gCnn;
    if (!c || !c->isOpen())
        throw ProgramError(ErrConexionInvalida,
                           QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           QStringLiteral("DB_Dll"), sql);
    // `lector` comes first: with it neither `valores` nor `editable` has any effect. Otherwise
    // `editable` picks the kind of query and `valores` whether parameters are bound.
    RecordsetPtr rs = lector  ? c->queryInto(sql, *lector)
                      : valores ? (editable ? c->queryEditable(sql, *valores) : c->query(sql, *valores))
                                : (editable ? c->queryEditable(sql) : c->query(sql));
    return rs ? rs : recordsetVacio();
}

// An empty result tells EjecutaScript to skip the piece. The test looks for "IF NOT EXIST"
// anywhere, so it also takes "IF NOT EXISTS".
QString DB_Dll::BlanqueaSentencia(const QString& sentencia)
{
    if (contiene(sentencia, QStringLiteral("SET NOCOUNT")) || contiene(sentencia, QStringLiteral("IF NOT EXIST")))
        return QString();
    return sentencia;
}

// Cuts a SQL Server script at its statement keywords and runs the pieces one by one on gCnn,
// translated for Oracle. Rows are added to `total`, which the caller must set to zero. The first
// failing piece throws, and the pieces after it do not run. `script` itself is not changed.
void DB_Dll::EjecutaScript(QString& script, long& total)
{
    QString s = script;
    s = reemplaza(s, QStringLiteral("SET NOCOUNT ON"), QString());
    s = reemplaza(s, QStringLiteral("SET NOCOUNT OFF"), QString());
    s = reemplaza(s, QStringLiteral(" GO "), QStringLiteral(" "));
    // The GO patterns that begin with a line break must be replaced while CRLF is still whole;
    // once "\r" has become a blank they could not match.
    s = reemplaza(s, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
    s = reemplaza(s, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
    s = reemplaza(s, CRLF + QStringLiteral("GO") + CRLF, QStringLiteral(" "));
    s = reemplaza(s, QStringLiteral("\r"), QStringLiteral(" "));
    s = reemplaza(s, CRLF, QStringLiteral(" "));
    // The long form goes first. With "BEGIN TRANS" replaced first, "BEGIN TRANSACTION" would turn
    // into "SET TRANSACTIONACTION"; the COMMIT and ROLLBACK pairs keep the same order for the same
    // reason. The resulting words are the ones compared in the loop below.
    s = reemplaza(s, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    s = reemplaza(s, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    s = reemplaza(s, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    s = reemplaza(s, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    s = reemplaza(s, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    s = reemplaza(s, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));

    // Most keywords end in a blank so that a longer word such as "INSERTED" does not start a
    // piece. COMMIT and ROLLBACK have none, since they can be the last word of the script.
    static const QStringList claves = {QStringLiteral("INSERT "),      QStringLiteral("DELETE "),
                                       QStringLiteral("UPDATE "),      QStringLiteral("CREATE "),
                                       QStringLiteral("DROP "),        QStringLiteral("ALTER "),
                                       QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),
                                       QStringLiteral("ROLLBACK"),     QStringLiteral("IF NOT EXIST"),
                                       QStringLiteral("IF EXIST"),     QStringLiteral("GRANT ")};
    // Gives the nearest position of any keyword from `desde` on, or -1 when none is left.
    auto proxima = [](const QString& texto, int desde) {
        int mejor = -1;
        for (const QString& k : claves) {
            const int p = texto.indexOf(k, desde, Qt::CaseInsensitive);
            if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
        }
        return mejor;
    };
    for (;;) {
        const int inicio = proxima(s, 0);
        if (inicio < 0) break;
        // Searching from one past the start skips the piece's own keyword. In "INSERT INTO A
        // VALUES (1) DELETE FROM B" the start is 0 and the end 25, so the INSERT runs first and
        // the text left is "DELETE FROM B". Text before the first keyword is not run.
        const int fin = proxima(s, inicio + 1);
        const QString sentencia = (fin < 0 ? s.mid(inicio) : s.mid(inicio, fin - inicio)).trimmed();
        // Only a piece that is exactly this word becomes a transaction call on the provider; a
        // longer one, such as "COMMIT WORK", goes on as an ordinary statement.
        if (sentencia.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            gCnn->beginTransaction();
        } else if (sentencia.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            gCnn->commitTransaction();
        } else if (sentencia.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            gCnn->rollbackTransaction();
        } else {
            const QString traducida = BlanqueaSentencia(ORACLE_Dicc(sentencia));
            if (!traducida.isEmpty()) total += gCnn->execute(traducida);
        }
        if (fin < 0) break;
        s = s.mid(fin).trimmed();
    }
    // One lone message with this number does not count as an error of the script. With any second
    // message beside it the list is left for the caller to read.
    if (gCnn->errors().size() == 1 && gCnn->errors().first().number == MensajeOracleFinScript) gCnn->clearErrors();
}

// Placeholder and synonyms: only scripts that both create and drop (and delete nothing) read
// through the synonyms.
QString DB_Dll::conSinonimos(const QString& sql) const
{
    // CREATE and DROP are looked for anywhere in the text. A plain "UPDATE MA_CUENTAS ..." lacks
    // them and so acts on the real table, while a SELECT opened through AbrirRecordset gets the
    // synonym.
    if (!(contiene(sql, QStringLiteral("CREATE")) && contiene(sql, QStringLiteral("DROP")))) return quitaAdmin(sql);
    if (contiene(sql, QStringLiteral("DELETE")) || contiene(sql, QStringLiteral("@Admin_"))) return quitaAdmin(sql);
    return SS_TSinonimos(sql);
}

// Has no answer for Oracle, where the text is cut up and translated piece by piece. Otherwise it
// must use the same conSinonimos as ejecutaSQLComun, or the text given here would differ from the
// one sent.
std::optional<QString> DB_Dll::TextoComoSeEnvia(const QString& SentenciaSQL) const
{
    if (conexionOracle()) return std::nullopt;
    return conSinonimos(SentenciaSQL);
}

// The caller's text comes back as it was sent, with synonyms applied or marks removed.
void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS)
{
    ejecutaSQLComun(SentenciaSQL, RecordsAffected, LRCS, false);
}

// Returns the rows affected, or -1 when the statement failed; an ordinary failure throws nothing,
// so the result or FalloUltimaSentencia has to be checked.
long DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, false);
    return n;
}

long DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, const QVariantList& Valores)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, false, &Valores);
    return n;
}

// This variant makes sure of the connection beforehand, except on Oracle, and does not reconnect
// and repeat after a failure.
void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS)
{
    ejecutaSQLComun(SentenciaSQL, RecordsAffected, LRCS, true);
}

long DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, true);
    return n;
}

// Common body of the EjecutaConsulta family. A ProgramError from the statement does not leave
// here: it is recorded through `falla` and the method returns. Only the plain variant reconnects
// and runs the statement again, and only outside a write and for text without "TRANS".
void DB_Dll::ejecutaSQLComun(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS, bool variante,
                             const QVariantList* valores)
{
    FalloUltimaSentencia = false;
    UltimoError = ProgramError();
    RecordsAffected = 0;

    SentenciaSQL = conSinonimos(SentenciaSQL);
    // A plain text search, so any name holding these letters counts too. It keeps the connection's
    // messages after a success and rules out a repeat after a failure.
    const bool trans = contiene(SentenciaSQL, QStringLiteral("TRANS"));
    const bool oracle = conexionOracle();

    // -1 sets a failed statement apart from one that ran and touched no rows.
    auto falla = [&](const ProgramError& e) {
        FalloUltimaSentencia = true;
        UltimoError = e;
        RecordsAffected = -1;
    };

    if (variante && !oracle && !AsegurarConexion()) {
        falla(ProgramError(ErrNumber::ObjectErrorBase + 1, QStringLiteral("No hay conexion con el servidor."),
                           QStringLiteral("DB_Dll"), SentenciaSQL));
        if (!SinMensajes)
            MsgBox(QStringLiteral("No hay conexion con el servidor. Intenta de nuevo en unos segundos."),
                   MsgBoxStyle::Exclamation + MsgBoxStyle::OKOnly, NombreEjecutable());
        return;
    }

    int intentos = 0;
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"), SentenciaSQL);
            // Messages of an earlier statement must go first, because the list read after this one
            // decides whether to reconnect.
            gCnn->clearErrors();
            if (oracle) {
                long total = 0;
                // The script is split by its text: the values go into it as literals.
                if (valores) {
                    SentenciaSQL = SqlConValores(SentenciaSQL, *valores);
                    // Cleared because the values are now part of the text; a repeat must not put
                    // them in a second time.
                    valores = nullptr;
                }
                EjecutaScript(SentenciaSQL, total);
                RecordsAffected = total;
            } else if (LRCS) {
                *LRCS = valores ? gCnn->query(SentenciaSQL, *valores) : gCnn->query(SentenciaSQL);
                if (!*LRCS) *LRCS = recordsetVacio();
                // A query reports no affected rows, so 0 here says nothing about how many rows
                // `LRCS` holds.
                RecordsAffected = 0;
            } else {
                RecordsAffected = valores ? gCnn->execute(SentenciaSQL, *valores) : gCnn->execute(SentenciaSQL);
            }
            FalloUltimaSentencia = false;
            UltimoError = ProgramError();
            const auto& msgs = gCnn->errors();
            // The statement succeeded, so a truncation notice at the head of one or two messages
            // is dropped. A longer list, or one headed by something else, stays for the caller.
            if (!trans && (msgs.size() == 1 || msgs.size() == 2) && msgs.first().nativeError == NativeError::Truncation)
                gCnn->clearErrors();
            return;
        } catch (const ProgramError& e) {
            falla(e);
            // The messages are those of the connection that ran the statement.
            const QList<ProviderErrorInfo> msgs = gCnn ? gCnn->errors() : QList<ProviderErrorInfo>();
            // With no provider message there is nothing to judge by. Inside a transaction or a
            // write, a repeat on a new connection would run apart from the statements before it.
            // The failure is already recorded, so the method returns without a word.
            if (msgs.isEmpty() || trans || escribiendo()) return;
            const long nativo = msgs.first().nativeError;
            if (variante) {
                if (nativo == NativeError::Truncation) {
                    gCnn->clearErrors();
                    return;
                }
                const long n = e.number();
                // These four error numbers are left to the caller, who finds them in UltimoError.
                // The text of any other goes through OcultaClave before it is shown.
                if (!SinMensajes && n != EFail && n != DbEIntegrityViolation && n != DbENoTable && n != DbEErrorsInCommand)
                    MsgBox(OcultaClave(e.description()), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
                return;
            }
            if (nativo == NativeError::ConnectionLost) {
                bool conectado = ReintentaConectar();
                if (conectado) {
                    // If each reconnection works, the statement runs three times at most: the
                    // first failure makes the count 1, the second 2, and the third reaches 3 and
                    // returns with the failure recorded.
                    if (++intentos < 3) continue;
                    return;
                }
                // Failed reconnections use up the same count, so up to three more are tried here
                // on a first loss before the operator is asked.
                while (!conectado && intentos < 3) {
                    ++intentos;
                    conectado = ReintentaConectar();
                }
                if (conectado) continue;
                if (SinMensajes) return;
                // Leaves only with a connection or by ending the program: Yes tries again, any
                // other answer terminates. The count is 3 or more by now, so another loss followed
                // by a good reconnection returns instead of repeating.
                for (;;) {
                    const int r = MsgBox(textoConexionPerdida(), MsgBoxStyle::YesNo + MsgBoxStyle::Critical + MsgBoxStyle::EscapeIsDefault,
                                         QStringLiteral("AVISO AL OPERADOR"));
                    if (r != MsgBoxResult::Yes) TerminateProgram();
                    if (ReintentaConectar()) break;
                }
                continue;
            }
            if (nativo == NativeError::Truncation) {
                // The message goes, the failure stays known (RecordsAffected -1, FalloUltimaSentencia).
                gCnn->clearErrors();
                return;
            }
            // Any other error is left unshown, with the provider's messages still in place.
            return;
        }
    }
}

// ==== lookups ================================================================================================

DB_Dll::Desenlace DB_Dll::pasoConsulta(const std::function<void()>& paso, int& reintentos, bool esDatosTabla)
{
    // Runs one step of a lookup until it succeeds or is given up. Hecho means it ran, Seguir that
    // the failure was ignored and the lookup may go on, Salir that it must stop. `reintentos`
    // belongs to the caller, so the steps of one lookup share it. FalloUltimaSentencia is not set
    // here.
    for (;;) {
        try {
            paso();
            return Desenlace::Hecho;
        } catch (const ProgramError& e) {
            // A write must see its failure, so the exception goes up unless messages are off;
            // nothing is repeated on a reopened connection.
            if (escribiendo()) {
                if (SinMensajes) return Desenlace::Salir;
                throw;
            }
            // Told already (a damaged file, a lock the operator gave up on): nothing more to show.
            if (e.number() == ErrNumber::AlreadyTold) return Desenlace::Salir;
            Desenlace d = Desenlace::Seguir;
            // A true result repeats the step at once. On false, `d` tells whether the lookup ends
            // here or the operator is asked.
            if (reintentoConsulta(e, reintentos, esDatosTabla, d)) continue;
            if (d == Desenlace::Salir || SinMensajes) return Desenlace::Salir;
            const int r = MsgBox(OcultaClave(e.description()), MsgBoxStyle::AbortRetryIgnore + MsgBoxStyle::Critical,
                                 QStringLiteral("Aviso al Operador"));
            if (r == MsgBoxResult::Retry) continue;
            if (r == MsgBoxResult::Ignore) return Desenlace::Seguir;
            return Desenlace::Salir;
        }
    }
}

// Builds the SELECT for one row, opens it and answers whether it found any. With `st` it reads
// from the main database's connection, keeps the table name without a synonym and leaves out TOP
// 1. False covers both "not there" and "the query was given up".
bool DB_Dll::existeEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                RecordsetPtr* LRCS, const QVariant& Tipodato, const QString& Condicion,
                                bool SoloLectura, int TipoBloqueo, const QVariantList* valores)
{
    const int tipo = codigoTipo(Tipodato, false);
    QString sql;
    if (Condicion.trimmed().isEmpty()) {
        const QString cabeza = st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ")
                                  : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
        if (tipo == 8 && CodigoGuardado::Largo(Campo) > 0) {
            // An article, barcode or reference code is compared in its stored form, which the column's
            // index serves.
            sql = cabeza + Campo + QStringLiteral(" =") + SqlQuote(CodigoGuardado::Ajusta(Campo, ValorBuscado));
        } else if (tipo == 8) {
            // The plain form trims both sides, so a stored "  A1" is found by "A1 ". The `st` form
            // compares the text exactly as given.
            sql = st ? cabeza + Campo + QStringLiteral(" =") + SqlQuote(ValorBuscado)
                     : QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(")
                    + Campo + QStringLiteral(")) =") + SqlQuote(ValorBuscado.trimmed());
        } else if (tipo == 7) {
            // The value goes in trimmed but unquoted, so the caller supplies it as a ready SQL
            // literal.
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
        } else if (esNumerico(tipo)) {
            sql = cabeza + Campo + QStringLiteral(" = ") + textoNumero(ValorBuscado);
        } else {
            // Also unquoted: with no type given, the caller must pass SQL text that is complete in
            // itself.
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    } else {
        // A condition replaces the comparison altogether, and neither `Campo` nor `ValorBuscado`
        // is used. WHERE is put in front unless the condition already holds it with a blank on
        // each side: "CODIGO = 1" becomes "... WHERE CODIGO = 1".
        sql = (st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
                  : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) "))
            + (contiene(Condicion, QStringLiteral(" WHERE ")) ? QStringLiteral(" ") : QStringLiteral(" WHERE "))
            + Condicion;
    }
    if (!st) sql = SS_TSinonimos(sql);

    DbProviderPtr conexion = st ? gDB().gCnn : gCnn;
    bool resultado = false;
    int reintentos = 0;
    if (LRCS) {
        // Worked out before the old recordset is replaced, since its own editable state counts:
        // with lock type 1 the new one is editable only if the one handed in was. SoloLectura
        // overrides both.
        const bool editable = !SoloLectura && (TipoBloqueo != 1 || (*LRCS && (*LRCS)->isEditable()));
        if (pasoConsulta([&] { if (*LRCS && (*LRCS)->isOpen()) (*LRCS)->close(); }, reintentos, false)
            == Desenlace::Salir)
            return resultado;
        const Desenlace d = pasoConsulta([&] { *LRCS = abreDirecto(sql, editable, conexion, valores); }, reintentos, false);
        if (d == Desenlace::Salir) return resultado;
        // An ignored failure may leave no recordset at all; the caller then gets a closed one
        // instead of a null pointer.
        if (d == Desenlace::Seguir && !*LRCS) *LRCS = recordsetVacio();
        // A freshly opened recordset stands at bof only when it has no rows. It stays open for the
        // caller, who has to close it.
        resultado = *LRCS && (*LRCS)->isOpen() && !(*LRCS)->bof();
        return resultado;
    }
    const QString texto = st ? sql : ORACLE_Dicc(sql);
    RecordsetPtr rs;
    if (pasoConsulta([&] { rs = abreDirecto(texto, false, conexion, valores); }, reintentos, false) == Desenlace::Salir)
        return resultado;
    resultado = rs && rs->isOpen() && !rs->bof();
    if (rs) rs->close();
    return resultado;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                           const QVariant& Tipodato, const QString& Condicion, bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo);
}

// `Valores` fill the placeholders of the condition and are bound by the provider, not written into
// the text.
bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                           const QVariant& Tipodato, const QString& Condicion, const QVariantList& Valores,
                           bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo,
                              &Valores);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                             const QVariant& Tipodato, const QString& Condicion, bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo);
}

// Gives one field of the first matching row, as text. Empty text means no row or a null field; an
// invalid QVariant means the connection is not open or reading the field was given up. With
// IgnoraError a failed query or read also gives empty text.
QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError)
{
    const int tipo = codigoTipo(Tipodato, true);
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla;
    if (tipo == 8 && CodigoGuardado::Largo(Campo) > 0)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" =")
            + SqlQuote(CodigoGuardado::Ajusta(Campo, ValorBuscado)) + QStringLiteral(" ");
    else if (tipo == 8 && UsaTrim)
        sql += QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =")
            + SqlQuote(ValorBuscado.trimmed()) + QStringLiteral(" ");
    else if (tipo == 8)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" =") + SqlQuote(ValorBuscado)
            + QStringLiteral(" ");
    else if (tipo == 7)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = #") + ValorBuscado.trimmed()
            + QStringLiteral("# ");
    else if (esNumerico(tipo))
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") + textoNumero(ValorBuscado);
    else
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
    // The WHERE is already written, so the condition must start with neither WHERE nor AND.
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND ");
    sql += Condicion;

    QVariant resultado; // Empty
    RecordsetPtr rs;
    const bool silencioPrevio = SinMensajes;
    // Messages are turned off for this opening only. This also keeps abrirRecordset from throwing
    // on a failure inside a write, so the previous setting is put back and the flag can be read.
    if (IgnoraError) SinMensajes = true;
    AbrirRecordset(sql, rs, gCnn, 0, 1, -1, true);
    SinMensajes = silencioPrevio;
    if (IgnoraError && FalloUltimaSentencia) {
        if (rs) rs->close();
        return QString();
    }
    if (!gOpenFlag) return resultado;

    auto lee = [&] {
        if (!rs || rs->bof() || rs->eof())
            resultado = QString();
        else
            resultado = textoValor(rs->field(CampoDevuelto));
    };
    if (IgnoraError) {
        try {
            lee();
        } catch (const ProgramError&) {
            resultado = QString();
        }
    } else {
        int reintentos = 0;
        // Reading the field can fail as well, so it gets the same retries and questions as a
        // query. If it is given up, `resultado` stays invalid.
        pasoConsulta(lee, reintentos, true);
    }
    if (rs) rs->close();
    return resultado;
}

// Runs a one-value query exactly as written, without synonyms or retries; a ProgramError reaches
// the caller. An invalid result means no row or column came back, while a NULL, which MAX gives
// over an empty table, becomes empty text.
QVariant DB_Dll::buscaAgregado(const QString& sql)
{
    RecordsetPtr rs = abreDirecto(sql, false);
    QVariant v;
    const bool hayFila = rs && !rs->eof() && rs->fieldCount() > 0;
    if (hayFila) v = rs->value(0);
    if (rs) rs->close();
    if (!hayFila) return QVariant();
    return valorCampo(v);
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QString& Condicion)
{
    auto consulta = [&](const QString& cond) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + cond.trimmed();
        return buscaAgregado(sql);
    };
    QVariant v = consulta(Condicion);
    if (!v.isValid()) return QVariant();
    // When the highest article code starts with "0", the query runs again without such codes. A
    // result of "  0950" makes the condition "ACTIVO = 1" into "ACTIVO = 1 and
    // substring(ltrim(idarticulo),1,1)<>'0'". A condition with OR needs its own parentheses,
    // because AND binds tighter.
    if (QueTabla.trimmed().compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0
        && textoValor(v).trimmed().startsWith(QLatin1Char('0'))) {
        const QString regla = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
        const QString cond = Condicion.trimmed().isEmpty() ? regla : Condicion + QStringLiteral(" and") + regla;
        v = consulta(cond);
        if (!v.isValid()) return QVariant();
    }
    // Type 7 returns the value as the column gave it; any other type, or none, goes through
    // valNumero and comes back as a number.
    if (codigoTipo(Tipo, false) == 7) return v;
    return valNumero(textoValor(v));
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& /*Tipo*/,
                             const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
        + QStringLiteral("  with(nolock) ");
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    // No test for an invalid result here: it turns into empty text and then into a number, so this
    // method returns a number even where BuscaMaximo returns an invalid QVariant.
    const QVariant v = buscaAgregado(sql);
    return valNumero(textoValor(v));
}

// Gives the highest code present, not the next free one. It is a plain maximum: the type is not
// looked at, and article codes starting with "0" get no second query.
QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& /*Tipo*/,
                                   const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    const QVariant v = buscaAgregado(sql);
    if (!v.isValid()) return QVariant();
    return valNumero(textoValor(v));
}

// Closes the recordset but keeps the pointer, so other holders of it see a closed recordset. A
// null or already closed one is accepted.
void DB_Dll::CierraRecordset(RecordsetPtr& LrcsTemp)
{
    if (!LrcsTemp) return;
    for (;;) {
        try {
            if (LrcsTemp->isOpen()) LrcsTemp->close();
            return;
        } catch (const ProgramError& e) {
            // An edit still pending stops the close. It is cancelled, which loses the unsaved
            // changes, and the close is tried once more; errors from either are swallowed, so the
            // recordset may in the end still be open.
            if (e.number() == ErrContextoEdicion) {
                try {
                    LrcsTemp->cancelUpdate();
                } catch (...) {
                }
                try {
                    if (LrcsTemp->isOpen()) LrcsTemp->close();
                } catch (...) {
                }
                return;
            }
            const int r = TratamientoErrores(e, 18, QStringLiteral("CierraRecordset"));
            if (r == MsgBoxResult::Retry) continue;
            return;
        }
    }
}

void DB_Dll::QConsulta(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&)
{
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const QString&, const QString&)
{
}

// ==== schema helpers ============================================================================================

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    // Looks the name up in the provider's table list, ignoring case and outer blanks. False also
    // comes back when the list could not be read and the operator did not choose Retry. That
    // question is put by the main database object, whichever connection failed.
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"));
            const QString buscada = Tabla.trimmed();
            for (const QString& n : gCnn->tableNames())
                if (n.trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return true;
            return false;
        } catch (const ProgramError& e) {
            if (gDB().TratamientoErrores(e, 18, QStringLiteral("VerificaCampos")) == MsgBoxResult::Retry) continue;
            return false;
        }
    }
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // On Oracle the column is taken as present without looking, so VerCampoDB adds nothing there.
    // The provider of the main database decides, not that of this object.
    if (contiene(gDB().gProveedor, QStringLiteral("ORACLE"))) return true;
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"));
            const QString buscado = Campo.trimmed();
            for (const ColumnInfo& c : gCnn->columns(Tabla.trimmed()))
                if (c.name.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
            return false;
        } catch (const ProgramError& e) {
            if (gDB().TratamientoErrores(e, 18, QStringLiteral("VerificaCampos")) == MsgBoxResult::Retry) continue;
            return false;
        }
    }
}

// Names, type and default go into the statement as written, so a text default must bring its own
// quotes. A column that takes no nulls needs a default when the table already has rows, or SQL
// Server refuses it.
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo
        + (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    // The default gets a constraint name built from the table and column: CLIENTES and ZONA with 0
    // give "CONSTRAINT DF_CLIENTES_ZONA DEFAULT (0)".
    if (ValorDefault.isValid() && !ValorDefault.isNull())
        sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed()
            + QStringLiteral(" DEFAULT (") + ValorDefault.toString() + QStringLiteral(")");
    for (;;) {
        // A fresh copy for each try, because the runner rewrites the text it is given.
        QString s = sql;
        long n = 0;
        EjecutaConsultaSQL(s, n);
        // The statement runner keeps failures quiet; the schema change is reported here.
        if (!FalloUltimaSentencia) return;
        if (gDB().TratamientoErrores(UltimoError, 18, QStringLiteral("errAddField")) == MsgBoxResult::Retry) continue;
        return;
    }
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                        const QVariant& ValorDefault)
{
    // The table is checked first, so a missing one gets neither a column lookup nor an ALTER.
    // `Agregar` comes last: the lookups run, and may question the operator, even when nothing is
    // to be added.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    // True whatever happened above, so the result does not tell whether the column exists.
    return true;
}
