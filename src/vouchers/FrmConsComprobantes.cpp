/*
 * Lets the operator look up a voucher of one type and hands its number back to the caller.
 * ConsultaComprobante fills an EstadoConsComprobantes and passes it to a replacement shower or to
 * the FrmConsComprobantes dialog, whose constructor runs the first query. ConsultaCptes works out
 * the mode, the columns and the SQL statement, then turns the rows into Items. The state holds the
 * data and the window is only a view of it: Toma copies the widgets into the state, Refresca
 * redraws the list from it, and Toma has to run first wherever the state is about to be used. On
 * acceptance, Aceptacion picks the result fields out of the chosen row by cell position.
 */
#include "FrmConsComprobantes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace {

// A search box that still holds exactly this text counts as empty in SentenciaConsulta, so
// changing the wording on one side only would turn the hint into a search condition.
const QString kHintNombre = QStringLiteral("Buscar por nombre...");
const QString kHintNumero = QStringLiteral("Buscar por Numero...");

// Compares whole codes without regard to case, so "RM" matches neither "RMC" nor "RM-T". The order
// of tests on different codes therefore does not matter unless a mode flag is involved.
bool EsUno(const QString& tc, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (tc.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only the text SI, in either case, switches a setting on; an empty or different value is off.
// With recorta, blanks around the value are ignored as well.
bool CfgSi(const char* clave, bool recorta = false)
{
    QString v = ModConfiguracion::Cfg(QString::fromLatin1(clave));
    if (recorta)
        v = v.trimmed();
    return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Joins the conditions that are not empty, which lets callers pass optional ones unconditionally.
// {"TC = 'NP'", "", "FINALIZADA = 0"} gives " WHERE TC = 'NP' AND FINALIZADA = 0", and a list of
// empty strings gives no clause at all. The leading blank allows it to follow a table name
// directly.
QString Where(const QStringList& condiciones)
{
    QStringList c;
    for (const QString& s : condiciones)
        if (!s.isEmpty())
            c << s;
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

// Lists vouchers that have at least one line in a finished preparation with quantity still to
// invoice. A line of 10 with 4 applied leaves 6 and qualifies; with 10 applied it does not. The
// subquery yields NULL when no line qualifies, and the outer preparado > 0 drops that voucher. The
// outer SELECT is needed because a WHERE cannot use an alias defined in its own select list. The
// conditions go inside, the order outside.
QString Preparado(const QStringList& interiores, const QString& orden)
{
    return QStringLiteral(
               "SELECT * FROM (SELECT V_MV_CPTE.*, (SELECT TOP 1 v_mv_cpteinsumos.cantidadafacturar FROM "
               "mv_preparacion_detalles with(nolock) INNER JOIN mv_preparacion with(nolock) ON "
               "mv_preparacion_detalles.idpreparacion = mv_preparacion.idpreparacion AND "
               "mv_preparacion.fecha_finalizacion IS NOT NULL INNER JOIN v_mv_cpteinsumos with(nolock) ON "
               "mv_preparacion_detalles.tc = v_mv_cpteinsumos.tc AND mv_preparacion_detalles.idcomprobante = "
               "v_mv_cpteinsumos.idcomprobante AND mv_preparacion_detalles.IdArticulo = v_mv_cpteinsumos.IdArticulo "
               "LEFT JOIN VT_V_MV_INSUMOS_APLICACION with(nolock) ON mv_preparacion_detalles.TC = "
               "VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN AND mv_preparacion_detalles.IDCOMPROBANTE = "
               "VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen AND LTRIM(mv_preparacion_detalles.IDARTICULO) = "
               "LTRIM(VT_V_MV_INSUMOS_APLICACION.IDARTICULO) WHERE v_mv_cpteinsumos.cantidadafacturar > 0 AND "
               "v_mv_cpteinsumos.cantidadafacturar - COALESCE(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada, 0) > 0 "
               "AND v_mv_cpteinsumos.tc = V_MV_CPTE.TC AND v_mv_cpteinsumos.idcomprobante = V_MV_CPTE.IDCOMPROBANTE) "
               "AS preparado FROM V_MV_CPTE with(nolock)") +
           Where(interiores) + QStringLiteral(") a WHERE preparado > 0 ORDER BY ") + orden;
}

// A column the statement did not select gives a null value instead of an error. The statements
// select different columns, so Llena can ask for a field without losing the whole row when it is
// absent.
QVariant Valor(const Recordset& rs, const QString& campo)
{
    return rs.hasField(campo) ? gExtUtil().ValorCampo(rs.field(campo)) : QVariant();
}
QString Texto(const Recordset& rs, const QString& campo)
{
    return rs.hasField(campo) ? gExtUtil().ValorCampoTexto(rs.field(campo)) : QString();
}
// Accepts the word true or any number other than zero, so 1 and -1 both count. Null, empty and
// other text are false, because the conversion to a number fails.
bool Verdadero(const Recordset& rs, const QString& campo)
{
    const QVariant v = Valor(rs, campo);
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d != 0;
}
// Takes a real date value as it is, and otherwise tries text as ISO, then as date and time cut to
// 19 characters, which drops fractions of a second, then as the first 10 characters at midnight.
// If nothing fits, the result is invalid, so callers must test isValid.
QDateTime Fecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return d;
}
// 5 March 2024 becomes 05/03/24. A value that cannot be read as a date is shown as its own text
// rather than as a blank.
QString FechaCorta(const Recordset& rs, const QString& campo)
{
    const QDateTime d = Fecha(Valor(rs, campo));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : Texto(rs, campo);
}

} // namespace

// Titles and widths by type, the width being a count of X characters that Refresca turns into
// pixels. The order must agree with the cell positions Llena fills and Aceptacion reads: moving a
// column here alone would put values under the wrong title. RM-T has five columns, the others six.
QVector<EstadoConsComprobantes::Columna> EstadoConsComprobantes::ColumnasDe(const QString& tc)
{
    if (EsUno(tc, {"RM-T"}))
        return {{"ID", 5}, {"COMPROBANTE", 18}, {"COMPLEMENTO", 6}, {"FECHA", 20}, {"CUENTA", 13}};
    if (EsUno(tc, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"}))
        return {{"FECHA", 20}, {"COMPROBANTE", 18}, {"ID", 5}, {"NOMBRE", 21}, {"Referencia", 15}, {"IMPORTE", 14}};
    if (EsUno(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC", "NCPE", "NDPR"}))
        return {{"FECHA", 13}, {"COMPROBANTE", 18}, {"PROVEEDOR", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 14}};
    if (EsUno(tc, {"PR"}))
        return {{"FECHA", 13}, {"COMPROBANTE", 18}, {"NOMBRE", 21}, {"ID", 5}, {"Referencia", 21}, {"IMPORTE", 14}};
    if (EsUno(tc, {"T3"}))
        return {{QStringLiteral("Nº Int."), 7}, {"FECHA", 13}, {"COMPROBANTE", 18}, {"ID", 4}, {"FH Envio", 10},
                {"FH Recep", 10}};
    if (EsUno(tc, {"OC"}))
        return {{"FECHA", 13}, {"PROVEEDOR", 13}, {"COMPROBANTE", 20}, {"IMPORTE", 13}, {"COMENTARIOS", 15},
                {QStringLiteral("Inf. Recepción"), 15}};
    return {{"FECHA", 13}, {"COMPROBANTE", 18}, {"CUENTA", 15}, {"NOMBRE", 21}, {"CONCEPTO", 21}, {"IMPORTE", 14}};
}

// Splits a type such as "NP/PENDIENTES" into the base code "NP" and the mode flags. This can be
// done only once, because afterwards TC no longer carries the mode and the flags are its only
// record.
void EstadoConsComprobantes::ResuelveModo()
{
    // On a repeated search TC is "RM" in transport mode, since ConsultaCptes changed it after
    // setting up the columns. It goes back to "RM-T" so that the columns are chosen correctly
    // again.
    if (mResuelto) {
        if (mModoTransporte)
            TC = QStringLiteral("RM-T");
        return;
    }
    mResuelto = true;
    struct Modo { const char* texto; const char* base; bool pendiente; bool transporte; };
    // Texts are compared whole, so "RM/PENDIENTES" does not catch "RM/PENDIENTES_COMPRAS", which
    // becomes RMC. FC/ANTICIPOS and FP/PENDIENTES set neither flag and are then treated as plain
    // FC and FP. A type found in no row stays as it came.
    static const Modo modos[] = {{"RM/PENDIENTES", "RM", true, false},       {"NP/PENDIENTES", "NP", true, false},
                                 {"OT/PENDIENTES", "OT", true, false},       {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
                                 {"PR/PENDIENTES", "PR", true, false},       {"FC/ANTICIPOS", "FC", false, false},
                                 {"RM/TRANSPORTE", "RM-T", false, true},     {"FP/PENDIENTES", "FP", false, false}};
    for (const Modo& m : modos) {
        if (TC.compare(QLatin1String(m.texto), Qt::CaseInsensitive) == 0) {
            TC = QString::fromLatin1(m.base);
            mModoPendientes = m.pendiente;
            mModoTransporte = m.transporte;
            return;
        }
    }
}

// Builds the statement for the current type, mode, search texts and filter; the first matching
// branch returns. It expects ResuelveModo to have run, and TC to be "RM" rather than "RM-T" in
// transport mode.
QString EstadoConsComprobantes::SentenciaConsulta()
{
    // The search condition: the number replaces the name; the texts reach the statement only as
    // quoted values.
    QString S;
    const QString nombre = TxtNombre;
    const QString numero = TxtNumero;
    // " perez " becomes a LIKE on %perez%. A box holding only blanks is not empty here and gives
    // %%, which matches any name that is not null.
    if (!nombre.isEmpty() && nombre != kHintNombre)
        S = QStringLiteral("NOMBRE LIKE ") + Q(QLatin1Char('%') + nombre.trimmed() + QLatin1Char('%'));
    if (!numero.isEmpty() && numero != kHintNumero)
        S = QStringLiteral("IDCOMPROBANTE LIKE ") + Q(QLatin1Char('%') + numero.trimmed() + QLatin1Char('%'));
    // Where() writes the keyword itself, so a filter that brings its own would double it for these
    // types. The member is changed, so later searches start from the filter without it.
    if ((EsUno(TC, {"OC", "FP"}) || mModoTransporte) && Filtro.trimmed().contains(QLatin1String("where"), Qt::CaseInsensitive))
        Filtro.remove(QStringLiteral("where"), Qt::CaseInsensitive);
    const bool hayF = !Filtro.trimmed().isEmpty();
    const QString F = hayF ? Filtro : QString();
    const QString tipo = QStringLiteral("TC = ") + Q(gExtUtil().LimitaLargo(TC.trimmed(), 4));
    const bool p = mModoPendientes;
    const QString desc = QStringLiteral(" ORDER BY IDCOMPROBANTE desc");
    const QString fechaDesc = QStringLiteral(" ORDER BY fecha desc, idcomprobante desc");
    const bool preparadas = CfgSi("FacturaNPPreparadas", true);
    // Lower date limit for quotations: with VigenciaPresupuestos at 30 and a server date of 31
    // March, the condition is fecha >= 1 March at midnight. Zero or a negative number returns an
    // empty string, which Where() drops, leaving no limit.
    auto V = [] {
        const int dias = int(std::nearbyint(Rt::Val(ModConfiguracion::Cfg(QStringLiteral("VigenciaPresupuestos")))));
        if (dias <= 0)
            return QString();
        const QDate d = ModFechas::FechaServidor().date().addDays(-dias);
        return QStringLiteral("fecha >= ") + DB_Dll::SQLValue(QDateTime(d, QTime(0, 0)), QStringLiteral("'"));
    };
    // Only the value NO restricts the PR list to approved vouchers; any other value leaves the
    // condition empty and out of the clause.
    const QString aprobado =
        ModConfiguracion::Cfg(QStringLiteral("NPSinAprobar")).compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("APROBADO = 1")
            : QString();

    if (EsUno(TC, {"RMC"}) && p)
        return QStringLiteral("SELECT CUENTA, ANULADA, Nombre, TC, IDCOMPROBANTE, ID, FECHA, Importe FROM "
                              "C_RemitosPendientes with(nolock)") +
               Where({tipo, S, F}) + desc;
    // Four sources for pending RM, tested from the narrowest case. With a filter, UsaRemitoContado
    // chooses between V_RemitosPendientes and V_MV_CPTE. Without one, V_RemitosPendientes is used
    // only if EntregaParcialRemito is off as well. Where V_MV_CPTE is read, the clause itself has
    // to exclude complementary, finished and blocked vouchers.
    if (EsUno(TC, {"RM"}) && p) {
        const bool contado = CfgSi("UsaRemitoContado");
        const QString base = QStringLiteral("CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe");
        if (hayF && contado)
            return QStringLiteral("SELECT ") + base + QStringLiteral(", '' AS OBSERVACIONES FROM V_RemitosPendientes with(nolock)") +
                   Where({tipo, S, F}) + desc;
        if (hayF)
            return QStringLiteral("SELECT ") + base +
                   QStringLiteral(", COALESCE(OBSERVACIONES, COMENTARIOS) AS OBSERVACIONES, COALESCE(OBSERVACIONES, "
                                  "COMENTARIOS) AS COMENTARIOS, FechaHora_Grabacion FROM V_MV_CPTE with(nolock)") +
                   Where({QStringLiteral("COMPLEMENTARIO = 0"), tipo, S, F, QStringLiteral("FINALIZADA = 0"),
                          QStringLiteral("BLOQUEADA = 0")}) +
                   desc;
        if (contado && !CfgSi("EntregaParcialRemito"))
            return QStringLiteral("SELECT ") + base + QStringLiteral(" FROM V_RemitosPendientes with(nolock)") +
                   Where({tipo, S}) + desc;
        return QStringLiteral("SELECT ") + base +
               QStringLiteral(", Fechahora_grabacion, fechahora_modificacion FROM V_MV_CPTE with(nolock)") +
               Where({QStringLiteral("COMPLEMENTARIO = 0"), tipo, S, QStringLiteral("FINALIZADA = 0"),
                      QStringLiteral("BLOQUEADA = 0")}) +
               desc;
    }
    // Neither the search boxes nor the filter take part in the T3 list.
    if (EsUno(TC, {"T3"}))
        return QStringLiteral("SELECT * FROM V_MV_CPTETERCEROS with(nolock) ORDER BY ID, IDCOMPROBANTE, IDCOMPLEMENTO");
    // A caller's filter takes the place of the SECUENCIA = 1 condition instead of being added to
    // it, and the search texts are not used.
    if (EsUno(TC, {"NCPE", "NDPR"}))
        return QStringLiteral("SELECT * FROM MV_ASIENTOS with(nolock)") +
               Where({tipo, hayF ? F : QStringLiteral("SECUENCIA = 1")}) +
               QStringLiteral(" ORDER BY SUCURSAL, NUMERO, LETRA desc");
    // Pending RMC has already returned above, so the !p test only states which RMC belongs here.
    if (EsUno(TC, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"}) || (EsUno(TC, {"RMC"}) && !p))
        return QStringLiteral("SELECT * FROM C_MV_CPTE with(nolock)") + Where({tipo, S, F}) + desc;
    if (EsUno(TC, {"OT"})) {
        const QString cols = QStringLiteral("CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPlemento, ID, FECHA, Importe");
        // Both forms read the same view. The shorter one lacks the recording time, and Llena then
        // falls back to the plain voucher date.
        if (p || hayF)
            return QStringLiteral("SELECT ") + cols +
                   QStringLiteral(", FechaHora_Grabacion, FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock)") +
                   Where({tipo, S, F}) + desc;
        return QStringLiteral("SELECT ") + cols + QStringLiteral(" FROM V_OT_Pendientes with(nolock)") +
               Where({tipo, S}) + desc;
    }
    // FechaPreparacion has to stay in the column list: Llena leaves out pending NP rows where it
    // is empty, and a missing column reads as empty.
    if (EsUno(TC, {"NP"}) && p) {
        if (preparadas)
            return Preparado({tipo, S, F, QStringLiteral("FINALIZADA = 0"), QStringLiteral("anulada = 0")},
                             QStringLiteral("IDCOMPROBANTE desc"));
        return QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, "
                              "Importe, FechaPreparacion, fechahora_grabacion, IdPalm, fechahora_modificacion, ") +
               (hayF ? QString() : QStringLiteral("Observaciones, ")) +
               QStringLiteral("COALESCE(OBSERVACIONES, COMENTARIOS) AS OBSERVACIONES, COALESCE(OBSERVACIONES, "
                              "COMENTARIOS) AS COMENTARIOS FROM V_MV_CPTE with(nolock)") +
               Where({tipo, S, F, QStringLiteral("FINALIZADA = 0"), QStringLiteral("anulada = 0")}) + desc;
    }
    // With a filter the list comes from V_MV_CPTE and needs FINALIZADA = 0; without one it comes
    // from V_PR_PENDIENTES. The validity limit and the approval condition apply to both.
    if (EsUno(TC, {"PR"}) && p) {
        if (hayF)
            return QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, "
                                  "comentarios, Fechahora_grabacion, fechahora_modificacion FROM V_MV_CPTE with(nolock)") +
                   Where({tipo, S, aprobado, F, V(), QStringLiteral("FINALIZADA = 0")}) + desc;
        return QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, "
                              "comentarios FROM V_PR_PENDIENTES with(nolock)") +
               Where({tipo, S, V(), aprobado}) + desc;
    }
    if (EsUno(TC, {"OC"}))
        return QStringLiteral("SELECT FECHA, CUENTA, NOMBRE, ANULADA, APROBADO, TC, IDCOMPROBANTE, ID, Importe, "
                              "comentarios, Garantia FROM C_MV_CPTE with(nolock)") +
               Where({tipo, S, QStringLiteral("APROBADO = 1"), QStringLiteral("FINALIZADO = 0"),
                      QStringLiteral("ANULADA = 0"), F}) +
               desc;
    if (EsUno(TC, {"FP"}))
        return QStringLiteral("SELECT CUENTA, ANULADA, Nombre, APROBADO, TC, IDCOMPROBANTE, ID, FECHA, Importe, "
                              "Fechahora_grabacion, fechahora_modificacion FROM V_MV_CPTE with(nolock)") +
               Where({tipo, F, S, QStringLiteral("FINALIZADA = 0")}) + desc;
    // TC is "RM" here too, so this must come before the general RM branches below. The condition
    // on MV_APLICACION.TC removes stock rows without a match, even though the join is an outer
    // one, and its parentheses keep the ORs together among the ANDs. GROUP BY reduces several
    // stock rows of one voucher to a single line.
    if (EsUno(TC, {"RM"}) && mModoTransporte)
        return QStringLiteral(
                   "SELECT V_MV_Stock.TC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO, V_MV_Stock.FECHA, "
                   "V_MV_Stock.CUENTAPROVEEDOR FROM V_MV_Stock with(nolock) LEFT OUTER JOIN MV_APLICACION with(nolock) "
                   "ON V_MV_Stock.IDCOMPROBANTE = MV_APLICACION.IDComprobante_Origen AND V_MV_Stock.TC = "
                   "MV_APLICACION.Tco_Origen") +
               Where({QStringLiteral("V_MV_Stock.TC = 'RM'"), QStringLiteral("V_MV_Stock.IDVIAJE = 'TTE'"),
                      QStringLiteral("V_MV_Stock.Revisado = 0"),
                      QStringLiteral("(MV_APLICACION.TC = 'FC' OR MV_APLICACION.TC = 'TKFC' OR MV_APLICACION.TC = 'TK')"),
                      F}) +
               QStringLiteral(" GROUP BY V_MV_Stock.TC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO, "
                              "V_MV_Stock.FECHA, V_MV_Stock.CUENTAPROVEEDOR ORDER BY V_MV_Stock.FECHA desc, "
                              "V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO");
    // What gets this far are the types without a branch of their own, such as FC, ND or NC, along
    // with RM and NP outside their pending and transport modes. They are sorted by date first and
    // by number second.
    const bool rm = EsUno(TC, {"RM"});
    const bool np = EsUno(TC, {"NP"});
    if (hayF) {
        if (np && preparadas)
            return Preparado({QStringLiteral("COMPLEMENTARIO = 0"), tipo, S, F, QStringLiteral("FINALIZADA = 0"),
                              QStringLiteral("BLOQUEADA = 0")},
                             QStringLiteral("fecha desc, idcomprobante desc"));
        if (rm || np)
            return QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock)") +
                   Where({QStringLiteral("COMPLEMENTARIO = 0"), tipo, S, F, QStringLiteral("FINALIZADA = 0"),
                          QStringLiteral("BLOQUEADA = 0")}) +
                   fechaDesc;
        return QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock)") + Where({tipo, S, F}) + fechaDesc;
    }
    // Without a filter, finished RM vouchers are listed as well; the filtered form above excludes
    // them with FINALIZADA = 0.
    if (rm)
        return QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock)") +
               Where({QStringLiteral("COMPLEMENTARIO = 0"), QStringLiteral("BLOQUEADA = 0"), tipo, S}) + fechaDesc;
    if (np && preparadas)
        return Preparado({tipo, S}, QStringLiteral("fecha desc, idcomprobante desc"));
    return QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock)") + Where({tipo, S}) + fechaDesc;
}

// Rebuilds the list from nothing: items, selection and marks of the previous search are gone.
// Every step runs under the same error treatment, and the order matters because each one relies on
// what the step before left in the state.
void EstadoConsComprobantes::ConsultaCptes()
{
    // Step by step: a field the result lacks (3265) or a value a column cannot show (380) leaves
    // that step out silently; any other error is the operator's to retry, ignore or abort, and an
    // abort keeps what was listed so far.
    auto trata = [](const ProgramError& e) {
        if (e.number() == 3265 || e.number() == 380) return 5;
        return ModGlobal::gDB().TratamientoErrores(e, 18, QStringLiteral("ConsultarCptes"));
    };
    Items.clear();
    Seleccionado = -1;
    CheckBoxes = false;
    RecordsetPtr rs;
    try {
        RunTreatedStep(trata, [&] { ResuelveModo(); });
        if (TC.compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0)
            CheckBoxes = true;
        RunTreatedStep(trata, [&] { Encolumnar(); });
        // The columns had to be set up while TC was "RM-T"; the statement and the acceptance work
        // with "RM" plus the transport flag. Switching earlier would give the list the wrong
        // headings.
        if (mModoTransporte)
            TC = QStringLiteral("RM");
        RunTreatedStep(trata, [&] {
            // The text is stored before the recordset is opened, so it is available even when
            // opening fails.
            UltimaSentencia = SentenciaConsulta();
            ModGlobal::gDB().AbrirRecordset(UltimaSentencia, rs, nullptr, 0, 1, -1, true);
        });
        // An empty result stands at bof and eof together, so the loop is skipped.
        if (rs && rs->isOpen() && !rs->bof())
            for (; !rs->eof(); rs->moveNext()) {
                // Each row is a step of its own: an error that is passed over costs that row and
                // not the rest of the list.
                RunTreatedStep(trata, [&] { Llena(*rs); });
                // Pending events are handled between rows, so the interface keeps reacting while a
                // long result is read.
                QCoreApplication::processEvents();
            }
    } catch (const StepAbandoned&) {
    }
    // Reached after an abort as well, so the recordset is closed on both paths.
    ModGlobal::gDB().CierraRecordset(rs);
}

// Turns the current row into an Item whose cells follow the columns of ColumnasDe. The append
// comes last, so a row that fails halfway leaves nothing behind in Items.
void EstadoConsComprobantes::Llena(const Recordset& rs)
{
    Item it;
    // There are six cells whatever the type, so fixed indexes are valid even for the five
    // transport columns; Refresca cuts off the surplus.
    it.Columnas = QStringList(6, QString());
    auto& c = it.Columnas;
    // Tested before the type, since TC is "RM" by now and would otherwise end in the general
    // branch. The first cell stays blank.
    if (mModoTransporte) {
        c[1] = Texto(rs, "IdComprobante");
        c[2] = Texto(rs, "IdComplemento");
        c[3] = FechaCorta(rs, "Fecha");
        c[4] = Texto(rs, "CuentaProveedor");
    } else if (EsUno(TC, {"T3"})) {
        c[0] = Texto(rs, "ID");
        c[1] = FechaCorta(rs, "Fecha");
        c[2] = Texto(rs, "IdComprobante");
        c[3] = Texto(rs, "IdComplemento");
        c[4] = Texto(rs, "FECHAENVIADO");
        c[5] = Texto(rs, "FECHARECIBIDO");
    } else if (EsUno(TC, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"})) {
        c[0] = FechaCorta(rs, "Fecha");
        c[1] = Texto(rs, "IdComprobante");
        c[2] = Texto(rs, "Cuenta");
        c[3] = Texto(rs, "Nombre");
        c[5] = Texto(rs, "Importe");
        it.Clave = Verdadero(rs, "anulada") ? QStringLiteral("Anulado") : TC;
    } else if (EsUno(TC, {"NCPE", "NDPR"})) {
        c[0] = FechaCorta(rs, "Fecha");
        // These rows come from MV_ASIENTOS, and the voucher number is put together from its three
        // parts. Aceptacion returns this joined text.
        c[1] = Texto(rs, "Sucursal") + Texto(rs, "Numero") + Texto(rs, "Letra");
        c[2] = Texto(rs, "Cuenta");
        // The supplier's name is looked up by the account in the third cell, so that cell must be
        // filled first. This costs one lookup for each row.
        c[3] = ModGlobal::gDB()
                   .DatosTabla(QStringLiteral("VT_PROVEEDORES"), c[2], QStringLiteral("RAZON_SOCIAL"),
                               QStringLiteral("Codigo"), 8, QString(), true, false)
                   .toString();
        c[4] = Texto(rs, "Detalle");
        c[5] = Texto(rs, "Importe");
        it.Clave = TC;
    } else if (EsUno(TC, {"PR"})) {
        c[0] = FechaCorta(rs, "Fecha");
        c[1] = Texto(rs, "IdComprobante");
        c[2] = Texto(rs, "Nombre");
        c[4] = Texto(rs, "comentarios");
        c[5] = Texto(rs, "Importe");
        it.Clave = Verdadero(rs, "anulada") ? QStringLiteral("Anulado") : TC;
    } else if (EsUno(TC, {"OC"})) {
        c[0] = FechaCorta(rs, "Fecha");
        c[1] = Texto(rs, "Cuenta") + QLatin1Char(' ') + Texto(rs, "Nombre");
        c[2] = Texto(rs, "IdComprobante");
        c[3] = Texto(rs, "Importe");
        c[4] = Texto(rs, "comentarios");
        // Looks for an IR movement in v_mv_stock that originates from this order, to fill the
        // reception column. It runs once for each listed order.
        c[5] = ModGlobal::gDB()
                   .DatosTabla(QStringLiteral("v_mv_stock"), QStringLiteral("OC"), QStringLiteral("idcomprobante"),
                               QStringLiteral("TC_origen"), 8,
                               QStringLiteral("TC = 'IR' AND TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN = ") +
                                   Q(Texto(rs, "IdComprobante")),
                               true, false)
                   .toString();
        // The last assignment wins: the type is the default, a guarantee makes it OCG, and a
        // cancelled order overrides both.
        it.Clave = TC;
        if (Verdadero(rs, "Garantia"))
            it.Clave = QStringLiteral("OCG");
        if (Verdadero(rs, "anulada"))
            it.Clave = QStringLiteral("Anulado");
    } else {
        // A pending NP without a preparation date is not listed. Returning before the append is
        // what leaves it out.
        if (mModoPendientes && EsUno(TC, {"NP"}) && Texto(rs, "TC").compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0 &&
            Valor(rs, "FechaPreparacion").toString().isEmpty())
            return;
        // The recording time is preferred, with seconds and a four-digit year. If the column is
        // absent, blank or unreadable, the short voucher date is shown instead.
        const QDateTime grabacion = Fecha(Valor(rs, "FechaHora_Grabacion"));
        c[0] = Texto(rs, "FechaHora_Grabacion").trimmed().isEmpty() || !grabacion.isValid()
                   ? FechaCorta(rs, "Fecha")
                   : grabacion.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        c[1] = Texto(rs, "IdComprobante");
        if (EsUno(TC, {"OT", "FC", "NP"}))
            c[2] = Texto(rs, "IdComplemento");
        c[3] = Texto(rs, "Nombre");
        if (EsUno(TC, {"NP", "FC", "RM"})) {
            // The comments win, and the observations are used only when there are none. For NP and
            // FC the cell is also marked for Refresca to draw in bold orange; RM stays plain.
            QString comentario = Texto(rs, "comentarios");
            if (comentario.isEmpty())
                comentario = Texto(rs, "Observaciones");
            c[4] = comentario;
            if (!EsUno(TC, {"RM"}))
                it.ColumnaDestacada = 4;
        }
        c[5] = Texto(rs, "Importe");
        // Cancelled takes precedence over approved, and approved over the plain type.
        it.Clave = Verdadero(rs, "anulada") ? QStringLiteral("Anulado")
                   : Verdadero(rs, "Aprobado") ? QStringLiteral("Aprobado")
                                               : TC;
        // Pending NP rows are keyed as approved whatever their flag says. This cannot hide a
        // cancelled one, because both pending NP statements require anulada = 0.
        if (mModoPendientes && EsUno(TC, {"NP"}) && EsUno(Texto(rs, "TC"), {"NP"}))
            it.Clave = QStringLiteral("Aprobado");
    }
    Items.append(it);
}

// Sorts Items by a column counted from 1; the first column does not sort. Each accepted click
// reverses the direction, even when it falls on another column. Column 3 compares cell 2, as
// displayed text.
void EstadoConsComprobantes::ClickColumna(int columna)
{
    if (columna <= 1)
        return;
    Descendente = !Descendente;
    ColumnaOrden = columna;
    Ordenado = true;
    const int k = columna - 1;
    // A stable sort keeps rows with equal cells in their previous order. The check marks travel
    // with their items.
    std::stable_sort(Items.begin(), Items.end(), [&](const Item& a, const Item& b) {
        const int r = QString::compare(a.Columnas.value(k), b.Columnas.value(k));
        return Descendente ? r > 0 : r < 0;
    });
}

// Copies the chosen row into the result fields, reading cells by position, so it depends on the
// layout used in Llena. Without a valid selection only the number is cleared. A selected row is
// required for OC too, even if others are marked.
void EstadoConsComprobantes::Aceptacion()
{
    if (Seleccionado < 0 || Seleccionado >= Items.size()) {
        NroComprobante.clear();
        return;
    }
    const QStringList& c = Items[Seleccionado].Columnas;
    // In transport mode TC is "RM", so it takes this branch and the complement comes from the
    // third cell. For ordinary RM that cell is blank.
    if (EsUno(TC, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"})) {
        NroComprobante = c[1];
        IdComplemento = c[2];
    } else if (EsUno(TC, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"})) {
        NroComprobante = c[1];
        Proveedor = c[2];
    } else if (EsUno(TC, {"PR"})) {
        NroComprobante = c[1];
        IdComplemento = QStringLiteral("0");
    } else if (EsUno(TC, {"T3"})) {
        // T3 is identified by the internal number in the first cell, not by the voucher number in
        // the third.
        NroComprobante = c[0];
        IdComplemento = QStringLiteral("0");
    } else if (EsUno(TC, {"OC"})) {
        QStringList marcados;
        for (const Item& i : Items)
            if (i.Marcado)
                marcados << i.Columnas[2];
        // Two marked orders give both numbers separated by a comma, in list order. Once something
        // is marked, the selected row counts only if it is marked itself; with no marks it is the
        // answer.
        NroComprobante = marcados.isEmpty() ? c[2] : marcados.join(QLatin1Char(','));
        IdComplemento = QStringLiteral("0");
    } else {
        NroComprobante = c[1];
    }
}

// ---- window -------------------------------------------------------------------------------------------

namespace {
// Converts twips to pixels at 96 dpi, where one pixel is 15 twips: 11640 gives 776. The division
// drops the remainder, so 3473 gives 231.
int Px(int twips) { return twips / 15; }
} // namespace

// Builds the widgets, runs the first query and draws the result, all before the dialog is shown.
// The state is held by reference and must outlive the window.
FrmConsComprobantes::FrmConsComprobantes(EstadoConsComprobantes& estado, QWidget* parent)
    : QDialog(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("FrmConsComprobantes"));
    setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
    setFixedSize(Px(11640), Px(5220));
    TxtNombre = new QLineEdit(m_estado.TxtNombre, this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));
    TxtNombre->setGeometry(Px(120), Px(120), Px(3615), Px(285));
    TxtNombre->installEventFilter(this);
    TxtNumero = new QLineEdit(m_estado.TxtNumero, this);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));
    TxtNumero->setGeometry(Px(3840), Px(120), Px(3495), Px(285));
    TxtNumero->installEventFilter(this);
    auto* buscar = new QPushButton(QStringLiteral("&Buscar"), this);
    buscar->setObjectName(QStringLiteral("CmdBuscar"));
    buscar->setGeometry(Px(7440), Px(120), Px(1575), Px(255));
    // In a QDialog, buttons are auto-default unless told otherwise, and Enter could then press one
    // of them. The three buttons switch this off.
    buscar->setAutoDefault(false);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(0, Px(480), Px(11535), Px(4095));
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    ListView1->installEventFilter(this);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar->setGeometry(Px(3473), Px(4650), Px(2055), Px(495));
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setGeometry(Px(6113), Px(4650), Px(2055), Px(495));
    cancelar->setAutoDefault(false);
    // Toma has to come first, since the query reads the search texts from the state and not from
    // the boxes.
    connect(buscar, &QPushButton::clicked, this, [this] {
        Toma();
        m_estado.ConsultaCptes();
        Refresca();
    });
    connect(aceptar, &QPushButton::clicked, this, [this] { Acepta(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Acepta(); });
    // Header sections count from 0 and ClickColumna from 1, hence the + 1. Toma saves the marks
    // before Refresca rebuilds the rows from Items.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int s) {
        Toma();
        m_estado.ClickColumna(s + 1);
        Refresca();
    });
    ModBarraEstado::AsignaIconoFormulario(this);
    m_estado.ConsultaCptes();
    m_tactil = ModConfiguracion::Cfg(QStringLiteral("VREL_USATOUCH_") + ExtSistema().NombreEquipo())
                   .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    Refresca();
    // Touch layout for this computer. It follows Refresca, which sets its own column widths and
    // would overwrite these. The six widths cover the largest column set of ColumnasDe.
    if (m_tactil) {
        QFont f(QStringLiteral("Arial"), 14);
        f.setBold(true);
        ListView1->setFont(f);
        const int anchos[6] = {2200, 3000, 1000, 3500, 3500, 2500};
        for (int i = 0; i < ListView1->columnCount(); ++i)
            ListView1->setColumnWidth(i, Px(anchos[i]));
        setFixedWidth(Px(13730));
        ListView1->resize(width() - Px(100), ListView1->height());
    }
    ModEstilos::AplicarEstilo(this, true, -1);
}

// Brings texts, selection and marks from the widgets into the state. Row i of the list must
// correspond to Items[i], which holds as long as every change to Items is followed by Refresca.
void FrmConsComprobantes::Toma()
{
    m_estado.TxtNombre = TxtNombre->text();
    m_estado.TxtNumero = TxtNumero->text();
    QTreeWidgetItem* actual = ListView1->currentItem();
    // A current row that is not selected counts as no selection, and Aceptacion then returns an
    // empty number.
    m_estado.Seleccionado = actual && actual->isSelected() ? ListView1->indexOfTopLevelItem(actual) : -1;
    for (int i = 0; i < ListView1->topLevelItemCount() && i < m_estado.Items.size(); ++i)
        m_estado.Items[i].Marcado = m_estado.CheckBoxes && ListView1->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// Redraws the list from the state. clear() deletes the old row objects, so no pointer to one may
// be kept across this call, and marks not yet taken by Toma are lost.
void FrmConsComprobantes::Refresca()
{
    ListView1->clear();
    QStringList titulos;
    const QFontMetrics fm(font());
    ListView1->setColumnCount(int(m_estado.Columnas.size()));
    for (const auto& c : m_estado.Columnas)
        titulos << c.Titulo;
    ListView1->setHeaderLabels(titulos);
    // A column of 18 is as wide as 18 letters X in the dialog's font.
    for (int i = 0; i < m_estado.Columnas.size(); ++i)
        ListView1->setColumnWidth(i, fm.horizontalAdvance(QString(m_estado.Columnas[i].Equis, QLatin1Char('X'))));
    for (const auto& it : m_estado.Items) {
        auto* w = new QTreeWidgetItem(it.Columnas.mid(0, int(m_estado.Columnas.size())));
        // Setting a check state is what makes the box appear, so it is set only when the list uses
        // check boxes.
        if (m_estado.CheckBoxes)
            w->setCheckState(0, it.Marcado ? Qt::Checked : Qt::Unchecked);
        if (it.ColumnaDestacada >= 0) {
            QFont f = w->font(it.ColumnaDestacada);
            f.setBold(true);
            w->setFont(it.ColumnaDestacada, f);
            w->setForeground(it.ColumnaDestacada, QColor(255, 128, 0));
        }
        ListView1->addTopLevelItem(w);
    }
    if (m_estado.Seleccionado >= 0 && m_estado.Seleccionado < ListView1->topLevelItemCount()) {
        ListView1->setCurrentItem(ListView1->topLevelItem(m_estado.Seleccionado));
    }
}

// The order is fixed: Aceptacion needs the selection and marks that Toma brings in, and the caller
// reads the result once done() ends the dialog. With nothing selected the dialog still closes as
// accepted, with an empty number.
void FrmConsComprobantes::Acepta()
{
    Toma();
    m_estado.Aceptacion();
    done(QDialog::Accepted);
}

// The base class would reject the dialog on Esc and could press a default button on Enter, so
// these keys are not passed on to it.
void FrmConsComprobantes::keyPressEvent(QKeyEvent* ev)
{
    // Only the buttons close the dialog: Esc and Enter are bound to nothing.
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(ev);
}

// Moves Enter from the name box to the number box and on to the search button, while Enter in the
// list accepts. Returning true stops the key there, so neither the widget nor the dialog handles
// it again.
bool FrmConsComprobantes::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::FocusIn && (obj == TxtNombre || obj == TxtNumero)) {
        auto* t = static_cast<QLineEdit*>(obj);
        // Selects the existing text on entry, so typing replaces it, the hint included. The event
        // is not consumed and still reaches the box.
        t->setSelection(0, int(t->text().trimmed().size()));
    } else if (ev->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (enter && obj == ListView1) {
            Acepta();
            return true;
        }
        if (enter && obj == TxtNombre) {
            TxtNumero->setFocus();
            return true;
        }
        if (enter && obj == TxtNumero) {
            // The button is found by the object name given in the constructor; renaming it there
            // alone would make this lookup return null.
            findChild<QPushButton*>(QStringLiteral("CmdBuscar"))->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

namespace {
// One replacement shower for the whole program, created at first use. While it is empty,
// ConsultaComprobante opens the real dialog.
MostradorConsComprobantes& Mostrador()
{
    static MostradorConsComprobantes m;
    return m;
}
} // namespace

// Returns the previous shower so that the caller can put it back. It is copied before the new one
// is moved in, as Mostrador() gives a reference to the same object.
MostradorConsComprobantes SetMostradorConsComprobantes(MostradorConsComprobantes m)
{
    MostradorConsComprobantes previo = Mostrador();
    Mostrador() = std::move(m);
    return previo;
}

// Each call starts with a new state. After a cancel the number is still empty, so respuesta,
// IdComplemento and Proveedor are overwritten from the state just as after an acceptance. If the
// operator aborts before the last step, they keep the values the caller passed in.
QString ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro, QString& IdComplemento,
                            QString& Proveedor)
{
    // Each step under the caller's treatment: retry runs it again, ignore goes on with the next,
    // abort leaves with what was copied so far.
    const auto trata = [](const ProgramError& e) {
        return ModGlobal::gDB().TratamientoErrores(e, 18, QStringLiteral("ConsultaComprobante"));
    };
    EstadoConsComprobantes e;
    try {
        RunTreatedStep(trata, [&] {
            e.TC = TC;
            e.Filtro = Filtro;
            e.NroComprobante.clear();
        });
        RunTreatedStep(trata, [&] {
            // A replacement receives the state with only TC, Filtro and an empty number set. No
            // query has run yet, since it is the dialog's constructor that calls ConsultaCptes.
            if (Mostrador()) {
                Mostrador()(e);
            } else {
                FrmConsComprobantes f(e);
                f.exec();
            }
        });
        RunTreatedStep(trata, [&] {
            respuesta = e.NroComprobante;
            IdComplemento = e.IdComplemento;
            Proveedor = e.Proveedor;
        });
    } catch (const StepAbandoned&) {
    }
    return respuesta;
}
