/*
 * Works out the money side of a voucher: VAT and discount arithmetic, the derived cells of grid
 * rows, and the price of an article from a price list or its master row. Switches are read from
 * the configuration in the constructor, while the VAT rates are reloaded by VerAlicIVA whenever
 * the voucher is reset. The row methods use the grid as their working storage, so a step reads
 * cells that an earlier step has just written and the order of steps matters. A price lookup
 * shares one CalculoLista object between its steps: open the row, apply offers, take the base
 * price, apply purchase discounts, then surcharges and packs. Steps run under RunTreatedStep, and
 * a StepAbandoned ends the remaining ones while keeping what was already written.
 */
#include "clsTotales.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <cmath>
#include <utility>
#include "Breves.h"

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtUtil.h"
#include "FrmMvVentas.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModCotizacion.h"
#include "ModEmpresa.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

// ---------------------------------------------------------------------------------------------
// The totals window's factory

namespace {
// The static lives inside the function so that it is built at the first call, whatever the order
// in which other globals are initialized.
FabricaVentanaTotales& Fabrica()
{
    static FabricaVentanaTotales f;
    return f;
}
} // namespace

// Returns the factory that was in place, so a caller can put it back afterwards.
FabricaVentanaTotales SetFabricaVentanaTotales(FabricaVentanaTotales fabrica)
{
    // The old factory has to be moved out before the assignment below overwrites it.
    FabricaVentanaTotales previa = std::move(Fabrica());
    Fabrica() = std::move(fabrica);
    return previa;
}

std::unique_ptr<VentanaTotales> NuevaVentanaTotales()
{
    // An installed factory takes precedence; an empty one falls through to the plain window.
    if (Fabrica()) return Fabrica()();
    return std::make_unique<VentanaTotales>();
}

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }

Currency Cur(const QString& t) { return U().ValorCurrency(t); }
// Database values go through ValorCampo before the conversion, unlike the overload for texts.
Currency Cur(const QVariant& v) { return U().ValorCurrency(U().ValorCampo(v)); }
double Dbl(const QString& t) { return U().ValorDouble(t); }
double Dbl(const QVariant& v) { return U().ValorDouble(U().ValorCampo(v)); }
// A floating value converted to currency: four decimals, a half to the even neighbour.
Currency ADin(double v) { return Currency::fromDouble(v, Currency::Rounding::HalfEven); }
// Rounded through the money format: with the configured decimals (-1) or those given.
// The amount at those decimals, its text read back as the operator reads it.
Currency Redondea(const Currency& v, int decimales = -1) { return ModFormato::ValorImporte(ModFormato::FmtMoneda(v, decimales)); }
QString Fmt(const QString& texto, int decimales) { return ModFormato::FmtMoneda(texto, decimales); }
QString Fmt(const Currency& importe, int decimales) { return ModFormato::FmtMoneda(importe, decimales); }
// The grids' cells are the operator's texts: the workstation's decimal mark.
QString Plano(const Currency& importe) { return ModFormato::FmtPlano(importe); }
QString TextoDoble(double v) { return ModFormato::FmtNumero(v); }
QString Programa() { return ModGlobal::NombreEjecutable(); }

// A stored flag read as a Boolean: Null cannot be read so.
bool Booleano(const QVariant& v, const QString& campo)
{
    // An invalid variant, such as campoCrudo gives for an absent column, is refused like Null. The
    // ProgramError is meant to be met by the step runner around the call, which hands it to that
    // step's treatment.
    if (!v.isValid() || v.isNull()) throw ProgramError(94, QStringLiteral("Uso no valido de Null (%1)").arg(campo));
    // Any non-zero number counts as true, so 1 and -1 read the same.
    return Rt::CDbl(v) != 0;
}

QString Celda(const GrillaCpte& g, int fila, int columna) { return g.TextMatrix(fila, columna); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation, VAT condition and reset

clsTotales::clsTotales()
{
    // A class of 0 switches off the offer price in abreMaestro.
    mClasePrecioOferta = std::int16_t(Rt::CInt(Rt::Val(Cfg(QStringLiteral("ClasePrecioOferta")).trimmed())));
    mOfertaCantidadPrecioUnitario = EsSI(Cfg(QStringLiteral("OfertaCantidadPrecioUnitario")));
    mOfertaPorDescuento = EsSI(Cfg(QStringLiteral("OfertaPorDescuento")));
    VerAlicIVA();
    mUsaMultiplesDescuentosCompras = EsSI(Cfg(QStringLiteral("UsaMultiplesDescuentosCompras")));
    mClase2ConIVA = EsSI(Cfg(QStringLiteral("Clase2ConIVA")));
    mMaestroArticuloConIVA = EsSI(Cfg(QStringLiteral("MaestroArticuloConIVA")));
    mCompraSoloLoDeLista = EsSI(Cfg(QStringLiteral("CompraSoloLoDeLista")));
    mPreciosFinales = EsSI(Cfg(QStringLiteral("PreciosFinales")));
    mPreciosFinalesPerc = EsSI(Cfg(QStringLiteral("PreciosFinalesPerc")));
    mPreciosFinalesNeto = EsSI(Cfg(QStringLiteral("PreciosFinalesNeto")));
    // The program name overrides the setting, so this has to follow the reading of PreciosFinales
    // above. For other programs the configured value stands.
    if (Igual(Programa(), "Dulbrek"))
        mPreciosFinales = false;
    else if (Igual(Programa(), "Morvisk") || Igual(Programa(), "MorviskEP"))
        mPreciosFinales = true;
    mCompraImporteListaBruto = EsSI(Cfg(QStringLiteral("CompraImporteListaBruto")));
    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

clsTotales::~clsTotales() = default;

// The window is created at the first request and kept in FrmMvVTotales, so even a method that
// merely sets a property on it, such as AsignaTotalExacto, may be the one that creates it.
VentanaTotales& clsTotales::Ventana()
{
    if (!FrmMvVTotales) FrmMvVTotales = NuevaVentanaTotales();
    return *FrmMvVTotales;
}

// Finds the VAT condition that applies and loads the general rates. The condition is the business
// unit's own when that unit has a Cuit on record, and the company's otherwise.
void clsTotales::VerAlicIVA()
{
    bool porUnidad = false;
    if (!mUnegocio.trimmed().isEmpty()) {
        RecordsetPtr rs;
        if (Db().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), U().LimitaLargo(mUnegocio, 4), QStringLiteral("codigo"),
                               &rs, 8, QString(), true)
            && HayFila(rs) && !U().ValorCampoTexto(rs->field(QStringLiteral("Cuit"))).isEmpty()) {
            // The unit's code is part of the configuration key: unit 02 reads CONDICIONIVA_UN_02.
            mCondicionIvaEmpresa = Cfg(QStringLiteral("CONDICIONIVA_UN_") + mUnegocio.trimmed()).trimmed();
            porUnidad = true;
        }
        Db().CierraRecordset(rs);
    }
    if (!porUnidad) mCondicionIvaEmpresa = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    // Passing through Currency limits the rate to four decimals before it becomes a double.
    gAlicIVA = Cur(Cfg(QStringLiteral("PIVA"))).toDouble();
    gAlicIvaRec = Cur(Cfg(QStringLiteral("PIVARec"))).toDouble();
    // Exempt and single-tax companies charge no VAT on their sales.
    const double condicion = Rt::Val(mCondicionIvaEmpresa.trimmed());
    // On purchases the rates stay, because there the VAT is the supplier's. Zeroing the general
    // rate also reaches the methods that fall back on gAlicIVA when no rate is given: a row
    // without its own rate then gets no VAT at all.
    if ((condicion == 5 || condicion == 7) && !Igual(Programa(), "Dulbrek") && !mEsProveedores) {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
    }
}

// Prepares the object for another voucher. The rates are reloaded too, since they depend on
// mUnegocio and mEsProveedores, which may have changed since the last load.
void clsTotales::Inicializa()
{
    VerAlicIVA();
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    // An amount that is accumulated per voucher has to be in this list, or its value carries over
    // into the next one.
    for (Currency* c : {&mImporteFCAnticipo, &mImporteDescuento, &mImporteDescuento1, &mImporteDescuento2,
                        &mImporteDescuento3, &mSubtotal, &mImporteIVA, &mImporteIVARec, &mImporteIVA2, &mImporteIVA3,
                        &mImporteNetoDelIVA, &mImporteNetoDelIVA1, &mImporteNetoDelIVA2, &mImporteNetoDelIVA3,
                        &mImporteIVAInsumos, &mImporteIVAOtros, &mPercepcionIVA, &mPercepcionOTRAS, &mPercepcionIBrutos,
                        &mPercepcionGanancias, &mRetencionGanancias, &mImpuestoInterno, &mImpuestoITC, &mNetoGravado,
                        &mNetoNoGravado, &mNetoNOGravadoInsumos, &mTotal, &mServiciosSinIVA, &mRepuestosSinIVA,
                        &mOtrosSinIVA, &mTotalM3, &mTotalBL, &mTotalKG})
        *c = Currency();
    mCtaPercepcionesOTRAS.clear();
}

// ---------------------------------------------------------------------------------------------
// Amount helpers

double clsTotales::ImporteIVA(const Currency& Importe, double TasaIVA)
{
    // A rate of 0 means "not given" and takes the general rate, so a zero-rated amount cannot be
    // asked for here. With a general rate of 21, 1000 gives 210. The result is a plain double, not
    // rounded to four decimals as in ImporteConIva.
    const double tasa = TasaIVA == 0 ? gAlicIVA : TasaIVA;
    return Importe.toDouble() * tasa / 100;
}

// Here a rate of 0 is taken literally and returns the amount unchanged. The VAT is rounded to four
// decimals before it is added: 100 at 21 gives 121.
Currency clsTotales::ImporteConIva(const Currency& Importe, double Alic)
{
    return Importe + ADin(Importe.toDouble() * Alic / 100);
}

Currency clsTotales::ImporteSinAlicIva(const Currency& Importe, double Alic)
{
    // Dividing undoes ImporteConIva: 121 / 1.21 gives 100, whereas taking 21% off 121 would give
    // 95.59.
    return ADin(Importe.toDouble() / (Alic / 100 + 1));
}

// Gives the discount itself, not the discounted amount: 200 at 15 gives 30. It serves for
// surcharges as well, where callers add the result instead of subtracting it.
Currency clsTotales::ImportePorcentajeDto(const Currency& Importe, double PorcDto)
{
    if (PorcDto == 0 || Importe.isZero()) return Currency();
    return ADin(Importe.toDouble() * PorcDto / 100);
}

Currency clsTotales::ImporteMenosPorcDto(const Currency& Importe, double PorcDto)
{
    if (PorcDto == 0 || Importe.isZero()) return Importe;
    return Importe - ImportePorcentajeDto(Importe, PorcDto);
}

// The additional VAT applies when the window's VAT condition is exactly the text 6 or 2, and is
// zero for the rest. A positive AlicuotaIREC wins over the general gAlicIvaRec: 1000 at 10.5 gives
// 105.
Currency clsTotales::ImporteIVAREC(const Currency& Importe, const Currency& AlicuotaIREC)
{
    const QString condicion = Ventana().m.pCondicionIVA;
    if (condicion != QLatin1String("6") && condicion != QLatin1String("2")) return Currency();
    if (AlicuotaIREC > Currency()) return ADin((Importe * AlicuotaIREC).toDouble() / 100);
    return ADin(Importe.toDouble() * gAlicIvaRec / 100);
}

// Takes the VAT out of an amount when the voucher's letter says that it is included. Letra is also
// an output: with final prices, a letter other than B or C is changed to B, and the caller goes on
// with that letter.
Currency clsTotales::ImporteSinIvaSegunLetra(const Currency& Importe, QString& Letra, bool Exento, bool ClienteExento,
                                             double Alic)
{
    if (Letra.trimmed().toUpper() == QLatin1String("C")) return Importe;
    // Refreshes gAlicIVA before it is used as the fallback rate, so the unit and the voucher side
    // in force now are the ones that count.
    VerAlicIVA();
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (!Igual(Letra, "B") && !Igual(Letra, "C") && mPreciosFinales) Letra = QStringLiteral("B");
    // An exempt article keeps its amount, and so does an exempt customer unless final prices are
    // in use, where the amount carries VAT for everyone. For letter B, 121 at 21 comes back as
    // 100.
    if (Igual(Letra, "B") && !Exento && !mPreciosFinalesNeto && (!ClienteExento || mPreciosFinales))
        return ImporteSinAlicIva(Importe, tasa);
    return Importe;
}

// Adds VAT for letter B customers who are not exempt. Unlike ImporteSinIvaSegunLetra it does not
// reload the rates, change the letter or look at the article's exemption.
Currency clsTotales::ImporteConIvaSegunLetra(const Currency& Importe, const QString& Letra, bool /*Exento*/,
                                             bool ClienteExentoIVA, double Alic)
{
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (Igual(Letra, "B") && !ClienteExentoIVA) return ImporteConIva(Importe, tasa);
    return Importe;
}

// Turns a net price into the VAT-included price that a letter C sale shows. It leaves everything
// untouched for purchases, exempt articles, cost (class 0) and lists of a type other than V.
void clsTotales::ImporteConIvaLetraC(Currency& Importe, Currency& PrecioConIVA, bool& TieneIVA, const QString& Letra,
                                     double TasaIVA, std::int16_t ClasePR, bool Exento, bool Compras,
                                     const QString& TipoLista)
{
    if (Letra.trimmed().toUpper() != QLatin1String("C") || TipoLista.trimmed().toUpper() != QLatin1String("V")
        || ClasePR == 0 || Exento || Compras)
        return;
    if (TieneIVA) {
        // The price before its VAT was taken out is still held in PrecioConIVA, so it is restored
        // as it was instead of being rebuilt with a second rounding.
        Importe = PrecioConIVA;
    } else {
        // The fallback is read straight from PIVA and not from gAlicIVA, because VerAlicIVA sets
        // the latter to 0 for conditions 5 and 7 and the price would then gain no VAT.
        const double tasa = TasaIVA == 0 ? U().ValorDouble(Cfg(QStringLiteral("PIVA"))) : TasaIVA;
        Importe = ImporteConIva(Importe, tasa);
        PrecioConIVA = Importe;
    }
    // With the flag set and both amounts equal, a further call returns the same price rather than
    // adding VAT twice.
    TieneIVA = true;
}

// Shares perceptions and withholdings equally among the voucher's lines, whatever the size of each
// line: 90 over three lines gives 30 each.
Currency clsTotales::ImporteProporcionalPercep(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3)
{
    const Currency suma = mPercepcionIVA + mPercepcionOTRAS + mPercepcionIBrutos + mPercepcionGanancias + mRetencionGanancias;
    if (suma.isZero()) return Currency();
    int lineas = 0;
    // These are the columns where the line methods leave each row's amount: 4 for tasks, 18 for
    // articles and 2 for other concepts. Changing a column there means changing it here.
    const std::pair<GrillaCpte*, int> grillas[] = {{MSFlexGrid1, 4}, {MSFlexGrid2, 18}, {MSFlexGrid3, 2}};
    for (const auto& [g, columna] : grillas) {
        if (!g) continue;
        // Row 0 is skipped, and rows with an empty, zero or negative amount do not count as lines.
        for (int f = 1; f < g->Rows(); ++f)
            if (Cur(g->TextMatrix(f, columna)) > Currency()) ++lineas;
    }
    // Without any counted line the division below would be by zero.
    if (lineas == 0) return Currency();
    return ADin(suma.toDouble() / lineas);
}

// Converts an amount to local currency. The three pointers are optional and work both ways: they
// supply a rate, its id and a date, and receive those finally used. A rate of -1, also assumed
// when no pointer is given, asks for a lookup; any other rate is applied as it comes.
Currency clsTotales::ImporteMoneda(const Currency& Importe, bool& lHayError, const QString& Moneda, Currency* CotizacionPtr,
                                   std::int32_t* IdCotizacionPtr, QString* FechaPtr)
{
    Currency cotizacion = CotizacionPtr ? *CotizacionPtr : Currency::fromInt(-1);
    std::int32_t idCotizacion = IdCotizacionPtr ? *IdCotizacionPtr : 0;
    QString fecha = FechaPtr ? *FechaPtr : QString();
    // Every exit goes through this lambda, so the caller's variables are updated on the failed
    // lookup too.
    auto devuelve = [&](const Currency& r) {
        if (CotizacionPtr) *CotizacionPtr = cotizacion;
        if (IdCotizacionPtr) *IdCotizacionPtr = idCotizacion;
        if (FechaPtr) *FechaPtr = fecha;
        return r;
    };
    if (fecha.trimmed().isEmpty())
        fecha = ModFechas::FechaServidor().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Currency 1 is the local one: its rate is forced to 1 over whatever the caller passed, and
    // the database is not read.
    const bool local = Moneda.trimmed() == QLatin1String("1");
    if (local) cotizacion = Currency::fromInt(1);
    if (cotizacion != Currency::fromInt(-1) || local) return devuelve(Importe * cotizacion);

    // The rate row of that moment; a date text is compared as the database stores dates.
    QDateTime momento;
    const QString literal = Rt::TryParseDate(fecha.trimmed(), &momento) ? DB_Dll::SQLValue(momento, QStringLiteral("'"))
                                                                         : Q(fecha);
    RecordsetPtr rs;
    // The comparison is for equality on FECHA_HORA, so the date must match a rate row to the
    // moment; an earlier row does not serve.
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION with(nolock) WHERE FECHA_HORA = ") + literal, rs);
    if (!HayFila(rs)) {
        Db().CierraRecordset(rs);
        idCotizacion = 0;
        const QString nombre = Db().DatosTabla(QStringLiteral("TA_MONEDAS"), Moneda.trimmed(), QStringLiteral("DESCRIPCION"),
                                               QStringLiteral("CODIGO"), 8, QString(), true, false)
                                   .toString();
        MsgBox(QStringLiteral("No se ha informado la cotizacion de ") + nombre + QStringLiteral(", para el dia ") + fecha
                   + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"),
               MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        // The flag is set here and is not cleared on success, so the caller has to start it at
        // false. The amount returned is zero and the rate stays at -1.
        lHayError = true;
        return devuelve(Currency());
    }
    // A rate row holds one column per currency: currency 2 is read from MONEDA2.
    const QString campo = QStringLiteral("MONEDA") + Moneda.trimmed();
    cotizacion = rs->hasField(campo) ? Cur(rs->field(campo)) : Currency();
    // A currency without a column, or with a zero rate, is taken at 1, which leaves the amount
    // unconverted instead of turning it into zero.
    if (cotizacion.isZero()) cotizacion = Currency::fromInt(1);
    idCotizacion = rs->hasField(QStringLiteral("ID")) ? U().ValorLong(U().ValorCampo(rs->field(QStringLiteral("ID")))) : 0;
    Db().CierraRecordset(rs);
    return devuelve(Importe * cotizacion);
}

// Shows the voucher's amount in the status bar, in the label, or in both; either pointer may be
// null.
void clsTotales::MuestraImporte(const QString& Importe, QStatusBar* StatB, QLabel* LblBlack, const QString& neto)
{
    if (StatB) {
        const QList<QLabel*> paneles = StatB->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        const int cuenta = int(paneles.size());
        // The amount goes to the last panel, or to the one before it when a net amount is given.
        // With four panels that is paneles[3], or paneles[2] with neto.
        const int indice = neto.trimmed().isEmpty() ? cuenta : cuenta - 1;
        // An empty bar, or a single panel together with neto, leaves no place for the amount,
        // hence the null.
        QLabel* panelImporte = indice >= 1 ? paneles[indice - 1] : nullptr;
        const QString texto = Fmt(Importe, -1);
        if (panelImporte) panelImporte->setText(texto);
        for (QLabel* p : paneles) {
            // Panels are recognised by their dynamic property Clave, not by position; one without
            // it keeps its text.
            const QString clave = p->property("Clave").toString();
            if (Igual(clave, "M3")) p->setText(QStringLiteral("M3: ") + Fmt(mTotalM3, -1));
            else if (Igual(clave, "BL")) p->setText(QStringLiteral("BL: ") + Fmt(mTotalBL, -1));
            else if (Igual(clave, "KG")) p->setText(QStringLiteral("KG: ") + Fmt(mTotalKG, -1));
            else if (Igual(clave, "NETO")) p->setText(QStringLiteral("NETO: ") + Fmt(neto, -1));
        }
        // The loop may have written over this panel if it also carries a key, so the amount is set
        // again and wins.
        if (panelImporte) panelImporte->setText(texto);
    }
    if (LblBlack) LblBlack->setText(ModFormato::FmtMoneda(Importe, 2, true, 0));
}

// Clears the card surcharge from the sales window. Matching rows are blanked and not removed, so
// the positions of the other rows hold, and an error raised on the way does not reach the caller.
void clsTotales::EliminaRecargoTjt(GrillaCpte* /*MSFlexGrid3*/)
{
    // The surcharge lines live in the sales window's other-concepts grid, whatever is passed.
    RunIgnoringErrors({[&] {
        QString cuenta = Cfg(QStringLiteral("CtaRecargo"));
        if (cuenta.trimmed().isEmpty()) cuenta = QStringLiteral("43101");
        GrillaTabla g(gFrmMvVentas().MSFlexGrid3);
        for (int f = 1; f < g.Rows(); ++f) {
            // Column 3 holds the row's account, which is what identifies a surcharge line.
            if (g.TextMatrix(f, 3).trimmed().compare(cuenta, Qt::CaseInsensitive) != 0) continue;
            for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(f, c, QString());
        }
    }});
}

void clsTotales::AsignaTotalExacto(Currency valor)
{
    // Ventana() may have to create the window; a ProgramError raised there or by the assignment is
    // left without effect for the caller.
    RunIgnoringErrors({[&] { Ventana().m.pTotalExacto = valor; }});
}

void clsTotales::AsignaEsComprobanteC(bool valor)
{
    RunIgnoringErrors({[&] { Ventana().m.pEsComprobanteC = valor; }});
}

// ---------------------------------------------------------------------------------------------
// Line totals

namespace {
// The treatment shared by the three line methods: what MuestraError returns tells the step runner
// how to go on.
int TrataLinea(const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("TotalizarLineaArticulos")); }
} // namespace

// Works out one task row. Column 6 holds the net price, 3 the price shown for the letter, 2 the
// time, 4 the amount, 5 the exemption and 23 the row's own rate. With TotalFinal the prices stay
// as they are and just the amount is worked out again from columns 2 and 3.
void clsTotales::TotalizaLineaTareas(GrillaCpte& g, int Linea, const QString& Letra, const QString& IDTAREA, bool TotalFinal,
                                     bool EsExentoDeIvaServicios)
{
    try {
        double tasa = 0;
        RunTreatedStep(TrataLinea, [&] {
            // The row's own rate wins; an empty or zero cell takes the general one.
            tasa = Dbl(Celda(g, Linea, 23));
            if (tasa == 0) tasa = gAlicIVA;
        });
        if (!TotalFinal) {
            Currency precio;
            RecordsetPtr rs;
            RunTreatedStep(TrataLinea, [&] { precio = Cur(Celda(g, Linea, 6)); });
            RunTreatedStep(TrataLinea, [&] {
                Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TAREAS with(nolock) WHERE IDTAREA = ")
                                        + Q(U().LimitaLargo(IDTAREA.trimmed(), 4)),
                                    rs);
            });
            RunTreatedStep(TrataLinea, [&] { g.SetTextMatrix(Linea, 6, Plano(precio)); });
            bool exento = false;
            RunTreatedStep(TrataLinea, [&] {
                // A Null flag raises an error here. If the treatment lets the calculation go on,
                // exento stays false and the task is taxed.
                exento = Booleano(rs->field(QStringLiteral("Exento")), QStringLiteral("Exento"));
                g.SetTextMatrix(Linea, 5, exento ? QStringLiteral("1") : QStringLiteral("0"));
            });
            Db().CierraRecordset(rs);
            RunTreatedStep(TrataLinea, [&] {
                // Letter B shows prices with VAT included, so the VAT goes into the unit price
                // here and the amount below inherits it. Other letters show the net price.
                if (Igual(Letra.trimmed(), "B") && !exento && !EsExentoDeIvaServicios)
                    g.SetTextMatrix(Linea, 3, Fmt(ImporteConIva(precio, tasa), -1));
                else
                    g.SetTextMatrix(Linea, 3, Fmt(precio, -1));
            });
        }
        RunTreatedStep(TrataLinea, [&] {
            const double minutos = ModFormato::HoraAMinutos(Celda(g, Linea, 2).trimmed(), QStringLiteral("HHHH"),
                                                            QStringLiteral("MM"), true);
            // The price is per hour: 90 minutes at 1000 give 90000, and divided by 60, 1500.
            // Dividing last keeps the rounding of a fraction of an hour out of the product.
            const Currency porMinutos = Cur(Celda(g, Linea, 3)) * ADin(minutos);
            g.SetTextMatrix(Linea, 4, Fmt(ADin(porMinutos.toDouble() / 60), -1));
        });
    } catch (const StepAbandoned&) {
    }
}

// Works out one article row. It starts from the net price (20), the discount percentage (14) and
// the quantity (8), and fills the unit price shown (17), the line discount (32), the line amount
// (18), the price with VAT (30) and the total (21). Letra may be changed to B for the caller. With
// TotalFinal columns 17 and 20 are not rebuilt from the price before the totals.
void clsTotales::TotalizaLineaArticulos(GrillaCpte& g, int Linea, QString& Letra, const QString& /*IdArticulo*/,
                                        bool TotalFinal, bool /*Compras*/, bool EsExentoDeIvaArticulos, bool Redondear,
                                        const QString& TC, bool RobaIvaProforma)
{
    const int d = Redondear ? -1 : -3;
    auto c = [&](int col) { return Celda(g, Linea, col); };
    auto pon = [&](int col, const QString& t) { g.SetTextMatrix(Linea, col, t); };
    try {
        double tasa = 0;
        Currency precio, descuento;
        double cantidad = 0;
        bool exento = false;
        QString L;
        RunTreatedStep(TrataLinea, [&] {
            tasa = Dbl(c(36));
            // A row with its own rate in column 36 keeps it. Without one, FP and NCFP vouchers get
            // no VAT unless RobaIvaProforma asks for it, and the others take the general rate.
            if (tasa == 0) tasa = ((Igual(TC, "FP") || Igual(TC, "NCFP")) && !RobaIvaProforma) ? 0 : gAlicIVA;
            // Letter C works with prices that already include the VAT, so adding it again has to
            // be prevented, even when the row has its own rate.
            if (Letra.trimmed().toUpper() == QLatin1String("C")) tasa = 0;
            if (!Igual(Letra, "B") && Letra.trimmed().toUpper() != QLatin1String("C") && mPreciosFinales)
                Letra = QStringLiteral("B");
            // The later steps use this normalised copy, taken after the possible change to B.
            L = Letra.trimmed().toUpper();
        });
        const bool esBoC = L == QLatin1String("B") || L == QLatin1String("C");
        // The line's values; with TotalFinal they are read as the cells hold them and nothing is
        // rewritten before the totals.
        RunTreatedStep(TrataLinea, [&] {
            precio = Cur(c(20));
            // For letter C the price with VAT in column 30 replaces the net one, unless it is
            // empty or zero.
            if (L == QLatin1String("C") && !Cur(c(30)).isZero()) {
                precio = Cur(c(30));
                if (!TotalFinal) pon(20, Plano(precio));
            }
            // This is the discount on one unit; the quantity comes in further down.
            descuento = ImportePorcentajeDto(precio, Dbl(c(14)));
            cantidad = Dbl(c(8));
            exento = Rt::Val(c(19).trimmed()) != 0;
        });
        if (!TotalFinal) {
            RunTreatedStep(TrataLinea, [&] {
                if (esBoC && !mPreciosFinalesNeto) {
                    // The order of the cases matters. An exempt article or customer never reaches
                    // the cases that add VAT. Next, a -1 in column 29 says that column 30 already
                    // holds the price with VAT, which is then shown as it is, without the rounding
                    // of taking VAT out and adding it back.
                    if (exento)
                        pon(17, Plano(precio));
                    else if (EsExentoDeIvaArticulos)
                        pon(17, Fmt(precio, d));
                    else if (c(29).trimmed() == QLatin1String("-1"))
                        pon(17, Cur(c(30)) > Currency() ? c(30) : Fmt(ImporteConIva(precio, tasa), d));
                    else
                        pon(17, Plano(ImporteConIva(precio, tasa)));
                } else {
                    pon(17, Plano(precio));
                }
            });
            RunTreatedStep(TrataLinea, [&] {
                // Without rounding, a value above 1 in column 12 calls for three decimals in the
                // unit price.
                const int dec = (Cur(c(12)) > Currency::fromInt(1) && !Redondear) ? 3 : d;
                if (!ModCfgMasUsadas::gMaderera) pon(17, Fmt(c(17), dec));
                // For letters B and C the net price in column 20 is not reformatted, because
                // column 17 was derived from it and rounding it would make the two disagree.
                if (!ModCfgMasUsadas::gMaderera && (!esBoC || mPreciosFinalesNeto)) pon(20, Fmt(c(20), dec));
            });
        }
        RunTreatedStep(TrataLinea, [&] {
            if (esBoC && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) {
                // Column 17 includes VAT here, so the discount must include it too before being
                // subtracted. Price 100, discount 10%, rate 21 and quantity 2: the discount is 20
                // plus VAT, 24.20, and the amount is 121 x 2 - 24.20 = 217.80.
                const Currency dtoLinea = ImporteConIva(ADin(descuento.toDouble() * cantidad), exento ? 0 : tasa);
                pon(32, Plano(dtoLinea));
                if (!descuento.isZero())
                    pon(18, Plano((ADin(Cur(c(17)).toDouble() * cantidad) - dtoLinea)));
                else
                    pon(18, TextoDoble(Cur(c(17)).toDouble() * cantidad));
            } else {
                // On this side everything is net: with the same figures the discount is 20 and the
                // amount 200 - 20 = 180.
                pon(32, TextoDoble(descuento.toDouble() * cantidad));
                pon(18, TextoDoble(Cur(c(17)).toDouble() * cantidad - descuento.toDouble() * cantidad));
                // Column 30 is rebuilt from the discounted net price. The exception is a row
                // marked -1 without discount, whose stored price with VAT is still right and is
                // kept.
                if (c(29) != QLatin1String("-1"))
                    pon(30, Plano(ImporteConIva(precio - descuento, Cur(c(36)).toDouble())));
                else if (descuento > Currency())
                    pon(30, Plano(ImporteConIva(precio - descuento, Dbl(c(36)))));
                pon(30, Plano(Cur(c(30))));
            }
        });
        RunTreatedStep(TrataLinea, [&] {
            // For letter C the price used already includes VAT. Storing it over whatever the
            // previous step left lets the next run read the same price back from column 30.
            if (L == QLatin1String("C")) pon(30, Plano(precio));
        });
        RunTreatedStep(TrataLinea, [&] {
            // Columns 43 and 96 are amounts per unit and are multiplied by the quantity. An amount
            // of 217.80 with 5 in column 43 and quantity 2 gives 227.80.
            const Currency total = Cur(c(18)) + ADin(Cur(c(43)).toDouble() * cantidad) + ADin(Cur(c(96)).toDouble() * cantidad);
            pon(21, Fmt(total, d));
            // Column 99 is an amount for the whole line, so it is added once, after the
            // formatting: 227.80 plus 3 gives 230.80.
            pon(21, Plano((Cur(c(99)) + Cur(c(21)))));
        });
        RunTreatedStep(TrataLinea, [&] {
            // With final prices the unit price shown takes in the amounts per unit as well. This
            // has to come after columns 18 and 21: they are built on column 17, and would
            // otherwise count columns 43 and 96 twice.
            if (mPreciosFinales)
                pon(17, Fmt((Cur(c(17)) + Cur(c(43)) + Cur(c(96))), Cur(c(12)) > Currency::fromInt(1) ? 3 : d));
        });
        RunTreatedStep(TrataLinea, [&] {
            // Separates the part of the total that comes from column 43: 2 x 5 = 10 goes to column
            // 117, and the remaining 220.80 to column 118.
            pon(117, Plano((Cur(c(8)) * Cur(c(43)))));
            pon(118, Plano((Cur(c(21)) - Cur(c(117)))));
        });
    } catch (const StepAbandoned&) {
    }
}

// Works out a row of other concepts: the net amount in column 1 gives the amount shown in column
// 2. These rows have no rate of their own, so the general one applies: 200 at 21 gives 242. With
// TotalFinal the row is left as it is.
void clsTotales::TotalizaLineaOtrosConceptos(GrillaCpte& g, int Linea, const QString& Letra, bool TotalFinal,
                                             bool /*Compras*/, bool ExentoIva)
{
    const double tasa = gAlicIVA;
    if (TotalFinal) return;
    try {
        RunTreatedStep(TrataLinea, [&] {
            const Currency importe = Cur(Celda(g, Linea, 1));
            g.SetTextMatrix(Linea, 1, Fmt(importe, -1));
            // A -1 in column 6 exempts this single row, whereas ExentoIva exempts whatever row is
            // passed.
            if (Letra.trimmed().toUpper() == QLatin1String("C") || ExentoIva || Celda(g, Linea, 6) == QLatin1String("-1"))
                g.SetTextMatrix(Linea, 2, Fmt(importe, -1));
            else
                g.SetTextMatrix(Linea, 2, Fmt(ImporteConIva(importe, tasa), -1));
        });
    } catch (const StepAbandoned&) {
    }
}

// ---------------------------------------------------------------------------------------------
// Price of an article in a price list

Currency clsTotales::ImporteLista(const QString& idLista, std::int16_t& ClasePR, const QString& CodArticulo,
                                  QString& FechaCPte, const QString& MonedaCpte)
{
    // A short form of the lookup: whatever is not set here keeps the defaults of the parameter
    // structure.
    ParametrosImporteLista p;
    p.idLista = idLista;
    p.ClasePR = ClasePR;
    p.CodArticulo = CodArticulo;
    p.FechaCPte = FechaCPte;
    p.MonedaCpte = MonedaCpte;
    const Currency precio = ImporteLista(p);
    // Both values are handed back because the lookup may change them: an offer replaces the class,
    // and an empty date becomes the server's.
    ClasePR = p.ClasePR;
    FechaCPte = p.FechaCPte;
    return precio;
}

// One price lookup under way: the row it reads (the list row, the master row or RsArt23), the
// offers it found and the price as it is built.
struct clsTotales::CalculoLista {
    // The grid is optional, and its current row is fixed at the start, so all the steps write to
    // the same row. A list code of blanks counts as a list here, since the test does not trim it.
    CalculoLista(clsTotales& totales, ParametrosImporteLista& parametros)
        : t(totales), p(parametros), g(parametros.MsFlexGrid), fila(g ? g->Row() : 0),
          conLista(!parametros.idLista.isEmpty())
    {
    }

    clsTotales& t;
    ParametrosImporteLista& p;
    const StepRunner::Treatment trata = [](const ProgramError& e) {
        return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("ImporteLista"));
    };
    Currency precio;
    RecordsetPtr propio;            // the work recordset this call opened
    // Points either to propio or to the row the caller lent in RsArt23. Closing is done through
    // propio, so a lent recordset stays open.
    const Recordset* rs = nullptr;  // the work row
    GrillaCpte* g;
    const int fila;
    const bool conLista;
    double tasaIva = 0;
    bool ofertaFecha = false, ofertaCantidad = false, exento = false;
    int pack = 0;

    QVariant campo(const char* nombre) const
    {
        // Like the helper's null-safe read: empty when there is no current row.
        if (!rs || !rs->isOpen() || rs->bof() || rs->eof() || !rs->hasField(QString::fromLatin1(nombre))) return QVariant(QString());
        return U().ValorCampo(rs->field(QString::fromLatin1(nombre)));
    }
    // Keeps the difference between Null and empty that campo() removes; the date limits and the
    // stored flags depend on it.
    QVariant campoCrudo(const QString& nombre) const
    {
        if (!rs || !rs->isOpen() || rs->bof() || rs->eof() || !rs->hasField(nombre)) return QVariant();
        return rs->field(nombre);
    }
    bool hayFila() const { return rs && rs->isOpen() && !rs->bof() && !rs->eof(); }
    QString columnaPrecio() const
    {
        // Class 0 is the cost. The others name their column, so class 3 reads PRECIO3, and the
        // quantity offers reach PRECIO9 and PRECIO10 in the same way.
        return p.ClasePR == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(p.ClasePR);
    }

    void abreMaestro();
    void abreLista();
    void ofertasPorCantidad();
    bool precioBase();
    bool descuentosDeCompra();
    void recargosYPacks();
};

// Without a list: the master row, and its offer price when it has one.
void clsTotales::CalculoLista::abreMaestro()
{
    RunTreatedStep(trata, [&] {
        // A row supplied by the caller saves the query and is trusted to be the right article.
        if (p.RsArt23) {
            rs = p.RsArt23;
        } else {
            // The search gets a copy of the code, so p.CodArticulo stays as the caller wrote it.
            QString codigo = p.CodArticulo;
            ModArticulos::ExisteArticulo(codigo, propio, true);
            rs = propio.get();
        }
    });
    RunTreatedStep(trata, [&] {
        const QString prog = Programa();
        if (Igual(prog, "Artorn2") || Igual(prog, "Tarvel") || Igual(prog, "Tarvel2") || t.mClasePrecioOferta == 0) return;
        // The offer class replaces the requested one if the article has a positive price in it;
        // otherwise the requested class stands.
        if (Cur(campo(QStringLiteral("PRECIO%1").arg(t.mClasePrecioOferta).toLatin1().constData())) > Currency()) {
            p.ClasePR = t.mClasePrecioOferta;
            if (g) g->SetTextMatrix(fila, 90, QStringLiteral("Precio Oferta"));
        }
    });
}

// The article's row of the list, and the list's offer by date.
void clsTotales::CalculoLista::abreLista()
{
    RunTreatedStep(trata, [&] {
        // The codes are cut to 25 and 4 characters before being quoted for the query.
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS with(nolock) WHERE IDARTICULO = %1 AND "
                                           "IDLISTA = %2 AND TIPOLISTA = %3")
                                .arg(Q(U().LimitaLargo(p.CodArticulo.trimmed(), 25)), Q(U().LimitaLargo(p.idLista, 4)),
                                     Q(p.TipoLista)),
                            propio);
        rs = propio.get();
    });
    RunTreatedStep(trata, [&] { p.CodArtPro = campo("IDARTICULOPROVEEDOR").toString(); });
    RunTreatedStep(trata, [&] {
        if (!hayFila()) return;
        const QVariant desde = campoCrudo(QStringLiteral("FhOfertaDesde"));
        QDateTime fecha;
        // Without a start date there is no offer, and a voucher date that cannot be read gives
        // none either.
        if (desde.isNull() || !Rt::TryParseDate(p.FechaCPte.trimmed(), &fecha)) return;
        if (fecha < Rt::CDate(desde)) return;
        const QVariant hasta = campoCrudo(QStringLiteral("FhOfertaHasta"));
        // Both limits are inclusive, and a Null end date leaves the offer open-ended.
        if (hasta.isNull() || fecha <= Rt::CDate(hasta)) {
            p.ClasePR = t.mClasePrecioOferta;
            ofertaFecha = true;
        }
    });
}

// The list's quantity thresholds: shown in the row, and the offer they give.
void clsTotales::CalculoLista::ofertasPorCantidad()
{
    RunTreatedStep(trata, [&] {
        // An offer by date takes precedence, so the thresholds are not shown beside it.
        if (!g || ofertaFecha) return;
        // quantities as the operator reads them; a threshold the article lacks stays empty
        auto cantidad = [&](const char* c) {
            const QVariant v = campo(c);
            return v.isNull() || v.toString().isEmpty() ? QString() : TextoDoble(Dbl(v));
        };
        g->SetTextMatrix(fila, 104, cantidad("CantidadOf2"));
        g->SetTextMatrix(fila, 105, cantidad("CantidadOf3"));
    });
    RunTreatedStep(trata, [&] {
        // Without a quantity no threshold can be reached, and the class chosen so far stays.
        if (p.CantidadOferta <= 0) return;
        const double umbral1 = Dbl(campo("CantidadOf2"));
        const double umbral2 = Dbl(campo("CantidadOf3"));
        if (t.mOfertaCantidadPrecioUnitario) {
            // In this mode the offer columns hold prices per unit, so pack stays at 1 and nothing
            // is divided later. The second test runs after the first and wins: with thresholds 10
            // and 50, a quantity of 20 takes class 9 and 60 takes class 10.
            if (umbral1 > 0 && umbral1 <= p.CantidadOferta) { pack = 1; p.ClasePR = 9; ofertaCantidad = true; }
            if (umbral2 > 0 && umbral2 <= p.CantidadOferta) { pack = 1; p.ClasePR = 10; ofertaCantidad = true; }
        } else if (t.mOfertaPorDescuento) {
            // This mode gives its offer by writing a discount into the grid, so it cannot work
            // without one.
            if (!g) throw ProgramError(91, QStringLiteral("Variable de objeto no establecida (grilla de articulos)"));
            // Here precio9 and precio10 hold discount percentages: they go to column 14, which
            // TotalizaLineaArticulos applies, and the price class does not change. A global
            // discount or an offer by date rules them out.
            if (umbral1 > 0 && p.DtoGlobal == 0 && !ofertaFecha && umbral1 <= p.CantidadOferta)
                g->SetTextMatrix(fila, 14, Plano(Cur(campo("precio9"))));
            if (umbral2 > 0 && p.DtoGlobal == 0 && !ofertaFecha && umbral2 <= p.CantidadOferta)
                g->SetTextMatrix(fila, 14, Plano(Cur(campo("precio10"))));
            // When the quantity falls below the first threshold again, the discount left by an
            // earlier pass has to be removed.
            if (Cur(g->TextMatrix(fila, 14)) > Currency() && umbral1 > p.CantidadOferta)
                g->SetTextMatrix(fila, 14, QString());
        } else {
            // In this mode the offer is sold by whole packs, so the quantity must be an exact
            // multiple of the threshold. With thresholds 6 and 12, a quantity of 18 takes class 9
            // in packs of 6, 12 takes class 10 because the later pair wins, and 13 takes no offer.
            const double cantidad = Rt::Round(p.CantidadOferta);
            for (const auto& [umbral, clase] : {std::pair{umbral1, 9}, std::pair{umbral2, 10}}) {
                if (umbral <= 0) continue;
                const double u = Rt::Round(umbral);
                // A positive threshold below one half rounds to 0, and fmod by zero would give a
                // NaN without any error.
                if (u == 0) throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division por cero"));
                if (std::fmod(cantidad, u) == 0) {
                    // The price of classes 9 and 10 is then that of the whole pack; recargosYPacks
                    // divides it by this number.
                    pack = int(u);
                    p.ClasePR = std::int16_t(clase);
                    ofertaCantidad = true;
                }
            }
        }
    });
}

// The price of the class in the row's currency, without VAT where it includes it; without a
// row, the master's price or nothing as the settings say. False when the article does not exist.
bool clsTotales::CalculoLista::precioBase()
{
    QString monedaArticulo;
    RunTreatedStep(trata, [&] {
        // The list row and the master row name their currency column differently. A currency of 0
        // is treated as the local one, 1.
        monedaArticulo = campo(conLista ? "IdMoneda" : "Moneda").toString();
        if (monedaArticulo.trimmed() == QLatin1String("0")) monedaArticulo = QStringLiteral("1");
    });
    if (hayFila()) {
        RunTreatedStep(trata, [&] { exento = Booleano(campoCrudo(QStringLiteral("Exento")), QStringLiteral("Exento")); });
        RunTreatedStep(trata, [&] { precio = Cur(campo(columnaPrecio().toLatin1().constData())); });
        RunTreatedStep(trata, [&] {
            if (!ModCfgMasUsadas::gUsaMultiplesMonedas) return;
            // A voucher in a foreign currency takes the price as it stands, without conversion.
            if (Rt::Val(p.MonedaCpte) > 1) return;
            if (monedaArticulo.trimmed() == p.MonedaCpte.trimmed()) return;
            const Currency cot = ModCotizacion::Cotizacion(monedaArticulo, p.FechaCPte);
            // Without a positive rate the price is left in its own currency; with a rate of 900, a
            // price of 10 becomes 9000.
            if (cot > Currency()) precio = precio * cot;
        });
        RunTreatedStep(trata, [&] {
            // With final prices the row's other taxes are inside the price. They come off before
            // the VAT is taken out, as the VAT was not charged on them.
            if (t.mPreciosFinales) precio = precio - Cur(campo("Impuestos"));
        });
        RunTreatedStep(trata, [&] {
            bool incluyeIva = false;
            if (!p.idLista.trimmed().isEmpty()) {
                const QVariant conIva = campoCrudo(QStringLiteral("ConIva"));
                // The list says whether its prices include VAT. A Null or zero flag, or the cost
                // class, means a net price that needs no further work.
                if (conIva.isNull() || Rt::CDbl(conIva) == 0 || p.ClasePR == 0) return;
                incluyeIva = true;
            } else {
                // Without a list the settings decide: class 2 may include VAT by itself, or the
                // whole master may, except on a return to a supplier.
                incluyeIva = (p.ClasePR == 2 && t.mClase2ConIVA)
                             || (!Igual(Programa(), "dulbrek") && t.mMaestroArticuloConIVA && !t.gDevolucionProveedor);
                if (!incluyeIva) {
                    p.TieneIVA = false;
                    p.PrecioConIVA = Currency();
                    return;
                }
                if (!exento && p.ClasePR == 0) return;
            }
            if (!exento) {
                // The price with VAT is saved before the net one replaces it: at 21, 121 stays in
                // PrecioConIVA and precio becomes 100. ImporteConIvaLetraC can later restore it
                // without a new rounding.
                p.PrecioConIVA = precio;
                precio = t.ImporteSinAlicIva(precio, tasaIva);
                p.TieneIVA = true;
            } else {
                p.TieneIVA = false;
                p.PrecioConIVA = Currency();
            }
        });
    } else if (p.idLista.trimmed().isEmpty()) {
        // No list (or a list code of blanks, which was queried as one).
        MsgBox(QStringLiteral("El Articulo informado no existe!!!"), MsgBoxStyle::Critical, QStringLiteral("Error de Carga!!!"));
        // False makes ImporteLista close its recordset and return zero.
        return false;
    } else if (p.esproveedores && t.mCompraSoloLoDeLista) {
        // When purchases are limited to what the list contains, the master's price is not used as
        // a substitute, even if the message is silenced.
        precio = Currency();
        if (!p.SinMensajeError)
            MsgBox(QStringLiteral("El Articulo informado no existe en la lista de precios especificada"),
                   MsgBoxStyle::Question, QStringLiteral("Aviso al operador"));
    } else {
        RunTreatedStep(trata, [&] {
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ")
                                    + Q(U().LimitaLargo(p.CodArticulo.trimmed(), 25)),
                                propio);
            // From here on the work row is the master's, so later steps read their percentages and
            // rate from it.
            rs = propio.get();
        });
        RunTreatedStep(trata, [&] {
            if (!hayFila()) {
                MsgBox(QStringLiteral("El Articulo informado no existe!!!"), MsgBoxStyle::Critical,
                       QStringLiteral("Error de Carga!!!"));
                return;
            }
            // A caller that asks for no messages gets zero, because the base price is not used
            // without telling the operator.
            if (p.SinMensajeError) {
                precio = Currency();
                return;
            }
            gDisplay().CartelCerrar();
            MsgBox(QStringLiteral("El Articulo informado no existe en la lista de precios especificada, se tomaran los "
                                  "precios de la lista base"),
                   MsgBoxStyle::Question, QStringLiteral("Aviso al operador"));
            // The base price is rounded in its own currency, before any conversion.
            precio = Redondea(Cur(campo(columnaPrecio().toLatin1().constData())));
            const QString moneda = campo("Moneda").toString();
            if (ModCfgMasUsadas::gUsaMultiplesMonedas && Rt::Val(moneda) > 1 && Rt::Val(p.MonedaCpte) <= 1)
                precio = precio * ModCotizacion::Cotizacion(moneda, p.FechaCPte);
        });
    }
    return true;
}

// A purchase's list price less the row's and the list's discounts and plus its surcharges;
// true when the gross list price is the answer.
bool clsTotales::CalculoLista::descuentosDeCompra()
{
    // Keeps the list price before any discount for the caller, also when the gross price is the
    // answer.
    p.Precio_Lista = precio;
    if (t.mCompraImporteListaBruto) return true;
    Currency inicio = precio; // a retried step starts again from the price before it
    RunTreatedStep(trata, [&] {
        precio = inicio;
        // Each discount applies to what the previous one left: 100 with 10 and 10 gives 81, not
        // 80.
        for (int col : {50, 51, 52}) {
            const double porc = g ? Cur(g->TextMatrix(fila, col)).toDouble() : 0;
            precio = precio - t.ImportePorcentajeDto(precio, porc);
        }
    });
    bool vigentes = false;
    RunTreatedStep(trata, [&] {
        const QVariant desde = campoCrudo(QStringLiteral("FhDtoDesde"));
        const QVariant hasta = campoCrudo(QStringLiteral("FhDtoHasta"));
        QDateTime d1, d2;
        const bool fechas = !desde.isNull() && !hasta.isNull() && Rt::TryParseDate(desde.toString(), &d1)
                            && Rt::TryParseDate(hasta.toString(), &d2);
        // With both dates readable, the server's clock must lie between them. With both empty the
        // discounts have no time limit; with one date alone they are not in force.
        if (fechas) {
            const QDateTime ahora = ModFechas::FechaServidor();
            vigentes = d2 >= d1 && d1 <= ahora && d2 >= ahora;
        } else {
            vigentes = campo("FhDtoDesde").toString().trimmed().isEmpty() && campo("FhDtoHasta").toString().trimmed().isEmpty();
        }
    });
    auto porcentaje = [&](const char* nombre) { return Dbl(campo(nombre)); };
    // Each block takes a new starting price, so a retry repeats its own percentages and not those
    // of the blocks before it.
    inicio = precio;
    RunTreatedStep(trata, [&] {
        precio = inicio;
        if (vigentes)
            for (const char* n : {"Dto4", "Dto5", "Dto6"}) precio = precio - t.ImportePorcentajeDto(precio, porcentaje(n));
    });
    inicio = precio;
    RunTreatedStep(trata, [&] {
        precio = inicio;
        // These three do not depend on the validity dates; NoCalculaDescuentos is what turns them
        // off.
        if (!t.NoCalculaDescuentos)
            for (const char* n : {"Dto7", "Dto8", "Dto9"}) precio = precio - t.ImportePorcentajeDto(precio, porcentaje(n));
    });
    inicio = precio;
    RunTreatedStep(trata, [&] {
        precio = inicio;
        // Surcharges are compounded too and work on the discounted price: 81 with 5 gives 85.05.
        for (const char* n : {"Rec1", "Rec2", "Rec3"}) precio = ADin(precio.toDouble() * (porcentaje(n) / 100 + 1));
    });
    RunTreatedStep(trata, [&] {
        if (!g) return;
        // The nine percentages go to columns 53 to 61 in this order. They are shown as stored,
        // including any that the conditions above left out of the price.
        int col = 53;
        for (const char* n : {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"})
            g->SetTextMatrix(fila, col++, TextoDoble(porcentaje(n)));
    });
    return false;
}

// The voucher's surcharge, the pack of a quantity offer and the VAT of the final price.
void clsTotales::CalculoLista::recargosYPacks()
{
    // The net price and the price with VAT move together through this step and the next, so that
    // they still match when the last steps choose between them.
    RunTreatedStep(trata, [&] {
        if (p.MPorcRecargo > 0) {
            precio = precio + t.ImportePorcentajeDto(precio, p.MPorcRecargo);
            p.PrecioConIVA = p.PrecioConIVA + t.ImportePorcentajeDto(p.PrecioConIVA, p.MPorcRecargo);
        }
    });
    RunTreatedStep(trata, [&] {
        // Turns the price of a pack into a price per unit: 600 for a pack of 6 gives 100. A pack
        // of 1 already has a unit price.
        if (pack > 1 && ofertaCantidad) {
            precio = ADin(precio.toDouble() / pack);
            p.PrecioConIVA = ADin(p.PrecioConIVA.toDouble() / pack);
        }
    });
    RunTreatedStep(trata, [&] {
        // Purchases that reached here without a price with VAT get one from the net price, now
        // that discounts, surcharges and packs are settled.
        if (p.esproveedores && p.PrecioConIVA.isZero() && !exento) p.PrecioConIVA = t.ImporteConIva(precio, tasaIva);
    });
    RunTreatedStep(trata, [&] {
        // This has to be the last step: for letter C it replaces the net price by the one with
        // VAT, and whatever followed would take that one as net.
        if (p.LetraComprobante.trimmed().toUpper() == QLatin1String("C") && !p.esproveedores
            && p.TipoLista.trimmed().toUpper() == QLatin1String("V") && p.ClasePR > 0)
            t.ImporteConIvaLetraC(precio, p.PrecioConIVA, p.TieneIVA, p.LetraComprobante, Dbl(campo("TasaIVA")),
                                p.ClasePR, exento, p.esproveedores, p.TipoLista);
    });
}

// Runs a price lookup and returns the price. Besides it, p receives the class finally used, the
// date, the supplier's code and the price with VAT. An empty article code or a class out of range
// gives zero.
Currency clsTotales::ImporteLista(ParametrosImporteLista& p)
{
    CalculoLista c(*this, p);
    try {
        RunTreatedStep(c.trata, [&] {
            // The date is filled in before the row is opened, since the offers by date and the
            // exchange rate both need it.
            if (p.FechaCPte.isEmpty())
                p.FechaCPte = ModFechas::FechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        });
        if (p.CodArticulo.trimmed().isEmpty()) return Currency();
        // Removes the offer label left by an earlier lookup; abreMaestro writes it again if it
        // still applies.
        if (c.g) c.g->SetTextMatrix(c.fila, 90, QString());
        p.CodArtPro.clear();
        c.tasaIva = p.TasaIVA;
        // The class is checked before the offers run, because they may set it to 9 or 10, which a
        // caller may not ask for.
        if (p.ClasePR < 0 || p.ClasePR > 8) {
            MsgBox(QStringLiteral("La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"),
                   MsgBoxStyle::Critical, QStringLiteral("Error de Carga!!!"));
            return Currency();
        }
        if (!c.conLista) {
            c.abreMaestro();
        } else {
            c.abreLista();
            c.ofertasPorCantidad();
        }
        if (!c.precioBase()) {
            if (c.propio) Db().CierraRecordset(c.propio);
            return Currency();
        }
        // A zero price skips the purchase discounts. When the gross list price is the answer, the
        // lookup ends here, without surcharges or packs.
        if (p.esproveedores && !c.precio.isZero() && c.descuentosDeCompra()) {
            if (c.propio) Db().CierraRecordset(c.propio);
            return c.precio;
        }
        c.recargosYPacks();
    } catch (const StepAbandoned&) {
    }
    // An abandoned step also ends up here, so the recordset is closed and the price built so far
    // is returned.
    if (c.propio) Db().CierraRecordset(c.propio);
    return c.precio;
}
