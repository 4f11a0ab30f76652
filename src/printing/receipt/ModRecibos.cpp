/*
 * Builds the print rows of one receipt or payment order in AUX_MV_CPTE and the parameter texts its
 * report takes. Two recordsets, the applied vouchers (apl) and the accounting entry lines (asi),
 * are walked side by side: each step makes one row, its left half from the first and its right
 * half from the second, and adds to the shared totals. Vouchers used as payment, blank filler rows
 * and further copies follow in that order, since each stage counts or copies the rows before it.
 * The parameters come last because they print the finished totals. ArmadoRecibo holds the state of
 * one run, and its methods rely on the current position of both recordsets.
 */
#include "receipt/ModRecibos.h"

#include <QLocale>
#include <QMap>
#include "Breves.h"

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModContabilidad.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "words/ImporteEnLetras.h"

namespace ModRecibos {

namespace {

DB_Dll& DB() { return ModGlobal::gDB(); }
ExtUtil& U() { return gExtUtil(); }
bool EnLista(const QString& v, std::initializer_list<const char*> l)
{
    for (const char* x : l)
        if (IgualRecortado(v, x))
            return true;
    return false;
}
QString T(const RecordsetPtr& rs, const char* campo) { return U().ValorCampoTexto(rs->field(QLatin1String(campo))); }
Currency Cur(const QString& s) { return U().ValorCurrency(QVariant(s)); }
QString Fmt(const QString& importe) { return ModFormato::FmtMoneda(importe, -1, false, 0); }
// Two decimals, no thousands separator: the payment-means amount column.
QString Fijo(Currency c) { return ModFormato::FmtMoneda(c, 2, false, 0); }

// One set for the whole program, filled through ArmadoRecibo::tot and cleared at the start of each
// run, so it holds the amounts of the latest receipt only.
Totales g_totales;

// Answers the code itself when ma_cuentas has it with this payment kind, otherwise an empty text,
// so callers test isEmpty() for "no". An empty code is answered without a query; any other costs
// one query per call.
QString CuentaDeTipo(const QString& codigo, const char* tipo)
{
    if (codigo.isEmpty())
        return QString();
    RecordsetPtr rs;
    DB().AbrirRecordset(QStringLiteral("select * from ma_cuentas where codigo = ") + Q(codigo) +
                            QStringLiteral(" and MedioDePago = '") + QLatin1String(tipo) + "'",
                        rs, nullptr, 0, 1, -1, true);
    return rs && rs->isOpen() && !rs->bof() ? codigo : QString();
}

// Payment kind, description and view type of an account ("" when ma_cuentas has no row).
struct Cuenta {
    // Tells an account without a row from one whose row has a blank payment kind; derecha passes
    // over the line in both cases.
    bool existe = false;
    QString medio, descripcion, tipoVista;
};
Cuenta LeeCuenta(const QString& codigo)
{
    Cuenta c;
    RecordsetPtr rs;
    DB().AbrirRecordset(QStringLiteral("SELECT * FROM ma_cuentas WHERE Codigo = ") + Q(codigo.trimmed()), rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        c.existe = true;
        c.medio = T(rs, "MedioDePago").trimmed();
        c.descripcion = T(rs, "Descripcion").trimmed();
        // The column is looked for first, so a ma_cuentas without TipoVista leaves the text empty
        // instead of failing.
        if (rs->hasField(QStringLiteral("TipoVista")))
            c.tipoVista = T(rs, "TipoVista").trimmed();
    }
    return c;
}

using Fila = QMap<QString, QVariant>;

// Names and values are collected in the same pass over the map, which keeps the two lists aligned.
// Columns missing from the map are not named in the INSERT at all.
void Inserta(const Fila& f)
{
    QStringList campos, valores;
    for (auto it = f.begin(); it != f.end(); ++it) {
        campos << it.key();
        // An empty QVariant, such as COLUMNA6 of a card without a member number, is written as
        // NULL.
        valores << (it.value().isNull() ? QStringLiteral("NULL") : Q(it.value().toString()));
    }
    const QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE (") + campos.join(',') + QStringLiteral(") VALUES (") +
                        valores.join(',') + ")";
    // A negative result becomes an exception here so that a failed row reaches the error handling
    // of the step that called.
    if (DB().EjecutaConsultaSQL(sql) < 0)
        throw ProgramError(3704, QStringLiteral("No se pudo grabar la fila de impresion"),
                           QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
}

RecordsetPtr Abre(const QString& sql)
{
    RecordsetPtr rs;
    DB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    return rs;
}
// Also true once a recordset has moved past its last row, which lets otrasAplicaciones use it as
// its loop condition.
bool Vacio(const RecordsetPtr& rs) { return !rs || !rs->isOpen() || rs->bof() || rs->eof(); }

Currency C(Currency v) { return v; }
QString Monto(Currency v) { return ModFormato::FmtMoneda(v, 2, true, 0); }
// Everything is lowered first, then each letter that opens the text or follows white space is
// raised: "CIENTO DOS" gives "Ciento Dos". Only white space starts a word, so the letter in "(uno"
// stays small.
QString Capitaliza(const QString& s)
{
    QString r = s.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter())
            c = c.toUpper();
        inicio = c.isSpace();
    }
    return r;
}

// The retentions and discounts of the voucher's header when the entry gave none; then the twelve
// report parameters.
void Parametros(const QString& TipoComprobante, const QString& idc, int nAsientos, Totales& t, QStringList& Formulas)
{
    auto cabecera = [&]() {
        return Abre(QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ") + Q(U().LimitaLargo(TipoComprobante.trimmed(), 4)) +
                    QStringLiteral(" AND IDCOMPROBANTE = ") + Q(idc));
    };
    auto valor = [](const RecordsetPtr& rs, const char* campo) {
        // A column the view does not have counts as zero.
        return rs->hasField(QLatin1String(campo)) ? Cur(T(rs, campo)) : Currency();
    };
    // With no entry lines derecha never ran, so the four amounts are still zero and the voucher's
    // header is the only source. With entry lines the header is not used here, even if they held
    // no retention.
    if (C(t.retGanancias + t.retIVA + t.retIBrutos + t.descuentos) == Currency() && nAsientos == 0) {
        RecordsetPtr rs = cabecera();
        if (!Vacio(rs)) {
            t.retGanancias = valor(rs, "RetGan_Importe");
            t.retIVA = valor(rs, "RetIVA_importe");
            t.retIBrutos = valor(rs, "RETIBR_Importe");
            t.descuentos = valor(rs, "ImpDescuento1");
            t.retSUSS = valor(rs, "retsuss_importe");
        }
    }
    // SUSS has its own lookup, made also when there were entry lines, as long as they left this
    // amount at zero.
    if (C(t.retSUSS) == Currency()) {
        RecordsetPtr rs = cabecera();
        if (!Vacio(rs))
            t.retSUSS = valor(rs, "retsuss_importe");
    }
    // Texts are appended to the caller's list, which is not cleared. Each one is a name, "=" and a
    // value between apostrophes.
    auto agrega = [&](const QString& f) { Formulas << f; };
    agrega("Prm_ImporteCpte = '" + Monto(t.comprobantes) + "'");
    agrega("Prm_ImporteAplicado = '" + Monto(t.aplicado) + "'"); // as the other amounts: the workstation's marks
    agrega("Prm_ImporteSaldo = '" + Monto(t.saldo) + "'");
    agrega("Prm_ImporteEnLetras = '" +
           Capitaliza(ModImporteEnLetras::ImporteEnLetras(ModFormato::FmtPlano(t.mediosPago), 0, QStringLiteral(" Pesos "))) + "'");
    agrega("Prm_ImporteMP = '" + Monto(t.mediosPago) + "'");
    agrega("Prm_RetGanancias = '" + Monto(t.retGanancias) + "'");
    // Other retentions have no parameter of their own: they are printed together with the VAT
    // ones.
    agrega("Prm_RetIVA = '" + Monto(t.retIVA + t.retOtra) + "'");
    agrega("Prm_RetIBrtos = '" + Monto(t.retIBrutos) + "'");
    agrega("Prm_RetSUSS = '" + Monto(t.retSUSS) + "'");
    agrega("Prm_DescuentosOtorgados = '" + Monto(t.descuentos) + "'");
    // The concept is free text inside apostrophes, so its own are doubled: O'Higgins becomes
    // 'O''Higgins'. Without that the value would end at the first one.
    agrega("Prm_Concepto = '" + U().NormalizaTexto(t.concepto).replace('\'', QLatin1String("''")) + "'");
    // What was handed over beyond what was applied. Payment means of 900, a discount of 50 and a
    // gross-income retention of 50 against 800 applied leave 200.
    const Currency dif = C(t.mediosPago) + C(t.descuentos) + C(t.retGanancias) + C(t.retIBrutos) + C(t.retOtra) +
                         C(t.retIVA) + C(t.retSUSS) - C(t.aplicado);
    // Just one of the two names is appended. Types beginning with CB get TOTAL with whatever sign
    // the difference has; the others get Anticipo, where zero or a negative difference is written
    // as '0'.
    if (TipoComprobante.left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
        agrega("TOTAL =  '" + ModFormato::FmtMoneda(dif, 2, true, 0) + "'");
    else if (dif <= Currency())
        agrega(QStringLiteral("Anticipo =  '0'"));
    else
        agrega("Anticipo =  '" + ModFormato::FmtMoneda(dif, 2, true, 0) + "'");
}

} // namespace

QString EsCuentaRetIVA(const QString& c) { return CuentaDeTipo(c, "RI"); }
QString EsCuentaRetGanancias(const QString& c) { return CuentaDeTipo(c, "RG"); }
QString EsCuentaRetIBrutos(const QString& c) { return CuentaDeTipo(c, "RB"); }
QString EsCuentaRetOtra(const QString& c) { return CuentaDeTipo(c, "RO"); }

// The reference is to the live totals: the next run clears and refills them, so a caller that
// needs the figures longer has to copy them.
const Totales& UltimosTotales() { return g_totales; }

namespace {

// One receipt's auxiliary rows being written: the voucher, the station, the application and
// entry rows walked side by side, and the totals they add up.
struct ArmadoRecibo {
    ArmadoRecibo(const QString& tipo, const QString& sucursal, const QString& numero, const QString& letra,
                 const QString& cuentaTitular, Totales& totales)
        : TipoComprobante(tipo), CuentaTitular(cuentaTitular), tot(totales), estacion(ModGlobal::gSeccionIni), idc(sucursal + numero + letra),
          tc4(U().LimitaLargo(tipo.trimmed(), 4)), recibo(EnLista(tipo, {"CB", "CBFP", "CBCT"}))
    {
        const QString titular = cuentaTitular.trimmed();
        // A piece of SQL to append after an existing condition: it starts with AND and ends with a
        // space. Without a holder account it is empty and the queries do not filter by account.
        condCuenta = titular.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + Q(titular) + " ";
    }

    // These are references to the caller's arguments, so the object must not outlive the call that
    // created it.
    const QString& TipoComprobante;
    const QString& CuentaTitular;
    Totales& tot;
    const QString estacion;
    // Branch, number and letter joined without separators, the form in which IDCOMPROBANTE is
    // compared: "0001", "00000025" and "A" give "000100000025A".
    const QString idc;
    // The type cut to 4 characters, used to search the voucher, entry and application tables. The
    // rows of AUX_MV_CPTE carry the uncut TipoComprobante, so queries on that table must use that
    // one instead.
    const QString tc4;
    // Picks the list of voucher types that otrasAplicaciones accepts, and is handed to CuentaIVADF
    // when the accounts are read.
    const bool recibo;
    QString condCuenta;
    bool librador = false;
    QString ctaIva, ctaIb, ctaGan, ctaDescuento;
    RecordsetPtr apl, asi;
    // True when there are more entry lines than applied vouchers. The entry then leads the walk,
    // and izquierda looks up dates and amounts in another way.
    bool porAsientos = false;

    // A recordset that was never opened counts as finished, so the walk can go on with the other
    // one alone.
    static bool fin(const RecordsetPtr& r) { return !r || !r->isOpen() || r->eof(); }
    // A row of the receipt's first copy.
    Fila nuevaFila() const
    {
        Fila f;
        f["USUARIO"] = estacion;
        f["TC"] = TipoComprobante;
        f["IDCOMPROBANTE"] = idc;
        f["IDCOMPLEMENTO"] = QStringLiteral("0");
        // TIPO is the copy number. Rows of the first copy carry 1, and copia finds its source by
        // that value.
        f["TIPO"] = QStringLiteral("1");
        return f;
    }
    void izquierda(Fila& f);
    Currency importeConSigno() const;
    void lineaMoneda(Fila& f);
    void derecha(Fila& f);
    void otrasAplicaciones();
    void filasEnBlanco(int ItemsPorRecibo);
    void copia(int copia);
};

// Left half: the applied voucher of the current application row.
void ArmadoRecibo::izquierda(Fila& f)
{
        // Reads the current application row without moving it. The fields are set one by one, so
        // COLUMNA2 is already in the row when a later lookup throws.
        const QString tco = T(apl, "TCO_ORIGEN");
        const QString tco4 = U().LimitaLargo(tco, 4);
        const QString suc = T(apl, "SUCURSAL_ORIGEN"), num = T(apl, "NUMERO_ORIGEN"), let = T(apl, "LETRA_ORIGEN");
        const QString clave = suc + num + let;
        f["COLUMNA2"] = tco + "-" + clave;
        RecordsetPtr v;
        if (!porAsientos) {
            // The system the voucher type belongs to decides the table: COMPRAS types are in
            // C_MV_CPTE, the rest in V_MV_CPTE. If there is no header there, the entry lines are
            // tried, and only when both fail does the step throw.
            const bool compras = IgualRecortado(DB().DatosTabla(QStringLiteral("V_TA_CPTE"), tco, QStringLiteral("SISTEMA"),
                                                       QStringLiteral("Codigo"), QVariant(8), QString(), true, false)
                                           .toString(),
                                       "COMPRAS");
            v = Abre(QStringLiteral("SELECT FECHA,IMPORTE FROM ") + (compras ? "C_MV_CPTE" : "V_MV_CPTE") +
                     QStringLiteral(" WHERE TC = ") + Q(tco4) + QStringLiteral(" AND IDCOMPROBANTE = ") + Q(clave) + " " +
                     condCuenta);
            if (Vacio(v))
                v = Abre(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + Q(tco4) +
                         QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + Q(clave) + " " + condCuenta);
            if (Vacio(v))
                throw ProgramError(3021, QStringLiteral("No hay registro actual"), QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
            f["COLUMNA1"] = T(v, "FECHA");
            f["COLUMNA9"] = Fmt(T(v, "IMPORTE"));
        } else {
            v = Abre(QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = ") + Q(tco4) +
                     QStringLiteral(" AND IDCOMPROBANTE = ") + Q(clave) + " " + condCuenta);
            if (!Vacio(v)) {
                f["COLUMNA1"] = T(v, "FECHA");
                f["COLUMNA9"] = Fmt(T(v, "IMPORTE"));
            } else {
                // Second choice when V_MV_CPTE has no header. CABIMPORTE is read here, where the
                // other branch takes IMPORTE from the entry lines.
                v = Abre(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") + Q(tco4) +
                         QStringLiteral(" AND SUCURSAL = ") + Q(suc) + QStringLiteral(" AND NUMERO = ") + Q(num) +
                         QStringLiteral(" AND LETRA = ") + Q(let) + " " + condCuenta);
                if (Vacio(v))
                    throw ProgramError(3021, QStringLiteral("No hay registro actual"), QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
                const QVariant fs = v->field(QStringLiteral("FECHASUBDIARIO"));
                // The subledger date has priority; the entry's own date serves when that one is
                // null.
                f["COLUMNA1"] = fs.isNull() ? T(v, "FECHA") : U().ValorCampoTexto(fs);
                f["COLUMNA9"] = Fmt(T(v, "CABIMPORTE"));
            }
        }
        RecordsetPtr s = Abre(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") + Q(tco4) +
                              QStringLiteral(" AND SUCURSAL_ORIGEN = ") + Q(suc) + QStringLiteral(" AND NUMERO_ORIGEN = ") +
                              Q(num) + QStringLiteral(" AND LETRA_ORIGEN = ") + Q(let) + " " + condCuenta);
        // A voucher without a balance row prints "0", while a row whose SALDO is null is an error.
        if (Vacio(s)) {
            f["COLUMNA11"] = QStringLiteral("0");
        } else {
            const QVariant saldo = s->field(QStringLiteral("SALDO"));
            if (saldo.isNull())
                throw ProgramError(94, QStringLiteral("Uso no valido de Null"), QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
            f["COLUMNA11"] = Fmt(U().ValorCampoTexto(saldo));
        }
}

// The amount of the current entry line with the sign of the voucher type and side.
Currency ArmadoRecibo::importeConSigno() const
{
        // In a CB or CBFP a credit line (H) is subtracted, in a PGFP, OPG or PG a debit line (D)
        // is. A 500 line on side H of a CB gives -500 and lowers the payment total. Types in
        // neither list keep the amount as stored.
        const QString dh = T(asi, "DEBE-HABER");
        Currency imp = Cur(T(asi, "Importe"));
        if ((EnLista(TipoComprobante, {"CB", "CBFP"}) && IgualRecortado(dh, "H")) ||
            (EnLista(TipoComprobante, {"PGFP", "OPG", "PG"}) && IgualRecortado(dh, "D")))
            imp = -imp;
        return imp;
}

void ArmadoRecibo::lineaMoneda(Fila& f)
{
        const Currency imp = importeConSigno();
        f["COLUMNA8"] = Fijo(imp);
        tot.mediosPago += imp;
        f["COLUMNA10"] = T(asi, "Moneda");
        const QVariant cotizacion = asi->field(QStringLiteral("Cotizacion"));
        f["COLUMNA12"] = ModFormato::FmtNumero(cotizacion);
        const QVariant moneda = asi->field(QStringLiteral("Moneda"));
        if (moneda.isNull())
            throw ProgramError(94, QStringLiteral("Uso no valido de Null"), QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
        // Currency codes above 1 are foreign. An Importe of 35000 at a rate of 350 gives 100 for
        // COLUMNA13, with rate and quantity repeated in COLUMNA6. The quotient comes from the
        // stored Importe, so it does not take the sign given to COLUMNA8.
        if (Cur(U().ValorCampoTexto(moneda)).toDouble() > 1) {
            // The amount in the line's own currency, not rounded: the quotient as the number it is.
            QString cant;
            // A null rate leaves the quantity blank. A zero rate has to throw, because dividing
            // doubles by zero would give infinity rather than an error.
            if (!cotizacion.isNull()) {
                const double cot = U().ValorDouble(cotizacion);
                if (cot == 0)
                    throw ProgramError(11, QStringLiteral("Division por cero"), QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
                cant = ModFormato::FmtNumero(U().ValorDouble(asi->field(QStringLiteral("Importe"))) / cot);
            }
            f["COLUMNA13"] = cant;
            f["COLUMNA6"] = QStringLiteral("Cotiz: ") + ModFormato::FmtNumero(cotizacion) + QStringLiteral(" Cant: ") + cant;
        } else {
            f["COLUMNA13"] = ModFormato::FmtNumero(asi->field(QStringLiteral("Importe")));
        }
}

// Right half: the chain of payment-means links on the current entry line; lines of no
// payment kind are passed over.
void ArmadoRecibo::derecha(Fila& f)
{
        // Each turn classifies the current entry line. A recognised line ends the loop with asi
        // still on it, and the caller moves on; an unrecognised one is skipped here. The loop may
        // therefore leave asi at its end, with the row holding its left half alone.
        for (;;) {
            const QString cuenta = T(asi, "CUENTA");
            const QString ctaApl = fin(apl) ? QString() : T(apl, "CUENTA");
            // The line is on the holder's own account, the same one the current application row
            // has. Such a line is the counterpart of the debt, not a means of payment, so the
            // branches below pass it over, except for cheques (CH). Once apl is finished this is
            // false.
            const bool salta = !CuentaTitular.isEmpty() && CuentaTitular == cuenta && cuenta == ctaApl;
            // When the discount account is the holder's own, it is dropped for the rest of the
            // run; otherwise the holder's lines would be added up as discounts.
            if (!salta && ctaDescuento == CuentaTitular)
                ctaDescuento.clear();
            // Keeps the first Detalle that is not blank, which may come from a line that is
            // skipped afterwards.
            if (tot.concepto.trimmed().isEmpty())
                tot.concepto = T(asi, "Detalle").trimmed();
            const Currency imp = Cur(T(asi, "Importe"));
            // Retention and discount lines only add to their totals: they leave the right half of
            // the row empty and do not count as payment means. For account 2105 the setting
            // CTA_RET_OTRA_2105 is read, and the value SU sends the amount to SUSS.
            if (!EsCuentaRetOtra(cuenta).isEmpty()) {
                if (IgualRecortado(ModConfiguracion::Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta), "SU"))
                    tot.retSUSS += imp;
                else
                    tot.retOtra += imp;
                return;
            }
            if (!EsCuentaRetIVA(cuenta).isEmpty()) { tot.retIVA += imp; return; }
            if (!EsCuentaRetIBrutos(cuenta).isEmpty()) { tot.retIBrutos += imp; return; }
            if (!EsCuentaRetGanancias(cuenta).isEmpty()) { tot.retGanancias += imp; return; }
            if (!ctaDescuento.isEmpty() && cuenta.trimmed().compare(ctaDescuento.trimmed(), Qt::CaseInsensitive) == 0) {
                tot.descuentos += imp;
                return;
            }
            const Cuenta c = LeeCuenta(cuenta);
            if (c.existe && !salta && EnLista(c.medio, {"EF", "RI", "RG", "RB", "RO"})) {
                f["COLUMNA4"] = c.descripcion;
                lineaMoneda(f);
                return;
            }
            if (c.existe && (IgualRecortado(c.medio, "CH") || (!salta && IgualRecortado(c.medio, "DB")))) {
                const QVariant chp = asi->field(QStringLiteral("ChPropio"));
                f["COLUMNA4"] = c.descripcion + (!chp.isNull() && chp.toBool() ? QStringLiteral("(Propio)") : QString());
                const QString nro = T(asi, "NROCOMPROBANTEBANCARIO").toUpper();
                QString obs = T(asi, "tj_observaciones").trimmed();
                // With the setting on, the observation follows the cheque number without hyphens
                // and slashes: number 12345 with "20-111/2" prints as "12345 (201112)".
                f["COLUMNA5"] = librador && !obs.isEmpty()
                                    ? nro + " (" + obs.remove(QLatin1Char('-')).remove(QLatin1Char('/')) + ")"
                                    : nro;
                const QString banco = T(asi, "IdBanco");
                f["COLUMNA6"] = banco + "-" +
                                DB().DatosTabla(QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                                                QStringLiteral("IDBANCO"), QVariant(8), QString(), true, false)
                                    .toString();
                f["COLUMNA7"] = T(asi, "vencimiento");
                // Cheques and cards take the amount as stored, without the sign rule of
                // importeConSigno, and are always given currency 1.
                f["COLUMNA8"] = Fijo(Cur(T(asi, "Importe")));
                tot.mediosPago += imp;
                f["COLUMNA10"] = QStringLiteral("   1");
                return;
            }
            if (c.existe && !salta && IgualRecortado(c.medio, "TJ")) {
                f["COLUMNA4"] = c.descripcion + QStringLiteral("(Propio)");
                f["COLUMNA5"] = T(asi, "TJ_NroCupon").toUpper();
                const QVariant socio = asi->field(QStringLiteral("TJ_NroSocio"));
                f["COLUMNA6"] = socio.isNull() ? QVariant() : QVariant(QStringLiteral("Socio: ") + socio.toString());
                f["COLUMNA7"] = QStringLiteral(" Nro Cuotas ") + T(asi, "TJ_cuotas");
                f["COLUMNA8"] = Fijo(Cur(T(asi, "Importe")));
                tot.mediosPago += imp;
                f["COLUMNA10"] = QStringLiteral("   1");
                return;
            }
            if (c.existe && !salta && IgualRecortado(c.medio, "DC")) {
                f["COLUMNA4"] = c.descripcion;
                lineaMoneda(f);
                return;
            }
            // Nothing matched, so the next entry line is tried for the same printed row.
            asi->moveNext();
            if (asi->eof())
                return;
        }
}

// Other applications: vouchers used as payment.
void ArmadoRecibo::otrasAplicaciones()
{
        // Both texts begin with the apostrophe that closes the IDCOMPROBANTE_PRINT value in the
        // query below, which is why the apostrophes of the id are doubled by hand.
        const QString filtro =
            recibo ? QStringLiteral("' AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ")
                   : QStringLiteral("' AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' "
                                    "OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
        QString id = idc;
        id.replace('\'', QLatin1String("''"));
        RecordsetPtr o = Abre(QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ") + Q(tc4) +
                              QStringLiteral(" AND IDCOMPROBANTE_PRINT = '") + id + filtro + condCuenta +
                              QStringLiteral(" AND (TC + IDCOMPROBANTE <> ") + Q(TipoComprobante + idc) + ")" +
                              QStringLiteral(" ORDER BY IDCOMPROBANTE_PRINT"));
        // The query leaves out the voucher's applications of itself. Each remaining one becomes a
        // row with no left half and adds to the payment means, not to the applied amount.
        for (; !Vacio(o); o->moveNext()) {
        Fila f = nuevaFila();
            f["COLUMNA4"] = T(o, "TC");
            f["COLUMNA6"] = T(o, "TC") + " " + T(o, "IdComprobante");
            f["COLUMNA8"] = Fmt(T(o, "Importe"));
            tot.mediosPago += Cur(T(o, "Importe"));
            f["COLUMNA10"] = QStringLiteral("   1");
            Inserta(f);
        }
}

// Blank rows up to ItemsPorRecibo.
void ArmadoRecibo::filasEnBlanco(int ItemsPorRecibo)
{
        // Counts what the voucher already has at this station: 3 rows with ItemsPorRecibo 10 get 7
        // blank ones. With no rows, or with enough of them, nothing is added. It must run before
        // copia, whose rows would be counted too.
        RecordsetPtr c = Abre(QStringLiteral("SELECT COUNT(*) AS N FROM AUX_MV_CPTE WHERE TC = ") + Q(TipoComprobante) +
                              QStringLiteral(" AND IDCOMPROBANTE = ") + Q(idc) + QStringLiteral(" AND USUARIO = ") +
                              Q(estacion));
        const int n = Vacio(c) ? 0 : T(c, "N").toInt();
        for (int i = n; n > 0 && i < ItemsPorRecibo; ++i)
            DB().EjecutaConsultaSQL(QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES (") +
                                    Q(TipoComprobante) + "," + Q(idc) + ",0," + Q(estacion) + ",'  ','1')");
}

// A further copy of the first copy's rows.
void ArmadoRecibo::copia(int copia)
{
        // TIPO is left out of the column list because it is the one value that changes. Selecting
        // TIPO '1' keeps a third copy from duplicating the second as well.
        const QString cols = QStringLiteral("TC, USUARIO, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, "
                                            "COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
                                            "COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, Encabezado, PieDePagina");
        DB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (") + cols + ", TIPO) SELECT " + cols + ", " +
                                Q(QString::number(copia)) + QStringLiteral(" FROM AUX_MV_CPTE WHERE TIPO = '1' AND TC = ") +
                                Q(TipoComprobante) + QStringLiteral(" AND IDCOMPROBANTE = ") + Q(idc) +
                                QStringLiteral(" AND USUARIO = ") + Q(estacion));
}

} // namespace

void GeneraAuxiliarRecibo_PagoCobranza(const QString& TipoComprobante, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& CuentaTitular, QStringList& Formulas,
                                       int Copias, int ItemsPorRecibo)
{
    // These two error numbers are answered with 5 and no message; every other error is shown, and
    // the answer to that message decides.
    auto tratar = [](const ProgramError& e) {
        if (e.number() == 401 || e.number() == -2147217900)
            return 5;
        return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
    };
    // Cleared before anything can return, so a receipt without rows does not leave the previous
    // one's totals behind.
    g_totales = Totales{};
    ArmadoRecibo a(TipoComprobante, Sucursal, Numero, Letra, CuentaTitular, g_totales);
    Totales& tot = a.tot;
    RecordsetPtr& apl = a.apl;
    RecordsetPtr& asi = a.asi;
    // An abandoned step ends the whole run quietly. Rows already inserted stay in the table, and
    // Formulas gets no parameters if the last step was not reached.
    try {
        RunTreatedStep(tratar, [&] { a.librador = IgualRecortado(ModConfiguracion::Cfg(QStringLiteral("IncluirCuitLibrador")), "SI"); });
        RunTreatedStep(tratar, [&] { ModContabilidad::CuentaIVADF(a.ctaIva, a.ctaIb, a.ctaGan, a.ctaDescuento, a.recibo); });
        // Removes every row of the station, whatever voucher it belongs to, so the table holds one
        // receipt per station at a time.
        RunTreatedStep(tratar, [&] {
            DB().EjecutaConsultaSQL(QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") + Q(a.estacion));
        });
        // Grouping joins several applications to the same origin voucher and account: 300 and 200
        // print as one line of 500.
        RunTreatedStep(tratar, [&] {
            apl = Abre(QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                                      "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION "
                                      " WHERE TC_PRINT = ") +
                       Q(a.tc4) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + Q(a.idc) +
                       QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                                      "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"));
        });
        RunTreatedStep(tratar, [&] {
            asi = Abre(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + Q(a.tc4) + QStringLiteral(" AND SUCURSAL = ") +
                       Q(Sucursal) + QStringLiteral(" AND NUMERO = ") + Q(Numero) + QStringLiteral(" AND LETRA = ") + Q(Letra));
        });
        const int nApl = Vacio(apl) ? 0 : apl->recordCount();
        const int nAsi = Vacio(asi) ? 0 : asi->recordCount();
        // With neither applications nor entry lines the call ends with the station's rows deleted
        // and nothing added to Formulas.
        if (nApl == 0 && nAsi == 0)
            return;
        // The longer recordset leads so that the shorter one can run out first: 2 applications and
        // 5 entry lines let the entry lead. On equal counts the applications do.
        a.porAsientos = nApl < nAsi;
        RecordsetPtr& guia = a.porAsientos ? asi : apl;
        RecordsetPtr& otro = a.porAsientos ? apl : asi;

        while (!ArmadoRecibo::fin(guia)) {
            Fila f = a.nuevaFila();
            if (!ArmadoRecibo::fin(apl)) {
                RunTreatedStep(tratar, [&] { a.izquierda(f); });
                f["COLUMNA3"] = Fmt(T(apl, "IMPORTE"));
            }
            // The totals are read back from the columns just filled, so they add up the amounts as
            // formatted for the row.
            tot.comprobantes += Cur(f.value("COLUMNA9").toString());
            tot.aplicado += Cur(f.value("COLUMNA3").toString());
            tot.saldo += Cur(f.value("COLUMNA11").toString());
            if (!ArmadoRecibo::fin(asi))
                RunTreatedStep(tratar, [&] { a.derecha(f); });
            RunTreatedStep(tratar, [&] { Inserta(f); });
            // derecha may already have taken the entry to its end, and moving past that must be
            // avoided. The other recordset advances only while the leading one still has a row.
            if (!ArmadoRecibo::fin(guia)) {
                guia->moveNext();
                if (!ArmadoRecibo::fin(guia) && !ArmadoRecibo::fin(otro))
                    otro->moveNext();
            }
        }

        // These rows come first because the blank rows depend on how many there are, the copies
        // must include them, and their amounts belong in the totals printed by Parametros.
        RunTreatedStep(tratar, [&] { a.otrasAplicaciones(); });
        if (ItemsPorRecibo != -1)
            RunTreatedStep(tratar, [&] { a.filasEnBlanco(ItemsPorRecibo); });
        // Further copies.
        for (int copia = 2; copia <= Copias; ++copia)
            RunTreatedStep(tratar, [&] { a.copia(copia); });
        RunTreatedStep(tratar, [&] { Parametros(TipoComprobante, a.idc, nAsi, tot, Formulas); });
    } catch (const StepAbandoned&) {
    }
}

} // namespace ModRecibos
