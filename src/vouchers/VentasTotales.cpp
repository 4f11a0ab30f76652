/*
 * Works out a voucher's totals and shows them in named boxes, beside a second tab for payments.
 * The caller fills the record m, and the first use of the window runs Form_Load, which completes
 * the VAT rates, keeps the starting amounts and makes the first calculation. CalcularTotales
 * always starts again from those kept and handed amounts, takes off discounts and advance, derives
 * the VAT, writes the boxes, and lets CierraTotal add the boxes up. MostrarModal then gives the
 * window to an installed presenter, and the results go back to the caller in the same m.
 */
#include "VentasTotales.h"

#include <QDateTime>

#include <cmath>
#include <utility>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModContabilidad.h"
#include "ModCuentas.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
// The window's texts are the operator's: written by the formatter, read back by its reader.
Currency Cur(const QString& t) { return ModFormato::ValorImporte(t); }
// A stored text (configuration, a database field): the program's own form.
Currency Guardado(const QString& t) { return U().ValorCurrency(t); }
QString Fmt(const Currency& c) { return ModFormato::FmtMoneda(c, -1); }
QString Fmt2(const Currency& c) { return ModFormato::FmtMoneda(c, 2, true); }
QString CfgD(const char* clave) { return ModConfiguracion::Cfg(QString::fromLatin1(clave)); }
QString TextoDoble(double v) { return ModFormato::FmtNumero(v); }
QString Plano(const Currency& c) { return ModFormato::FmtPlano(c); }
// Percentage of an amount, worked out in double and brought back to Currency: 1000 at 10 gives
// 100. A zero percentage or amount returns zero at once.
Currency Porcentaje(const Currency& importe, double porc)
{
    if (porc == 0 || importe.isZero()) return Currency();
    return Currency::fromDouble(importe.toDouble() * porc / 100.0);
}
// VAT of a base at a rate given as text. The product is held as a Currency before the division:
// 1000 at "21" gives 21000, then 210.
Currency IvaDe(const Currency& base, const QString& alic)
{
    const Currency producto = base * Cur(alic);
    return Currency::fromDouble(producto.toDouble() / 100.0);
}
QString CampoRs(const RecordsetPtr& rs, const char* nombre) { return U().ValorCampoTexto(rs->field(QString::fromLatin1(nombre))); }
// Lowers the whole text, then raises a letter only at the start or right after a space: "MANO DE
// OBRA" becomes "Mano De Obra". A word that opens with a sign or digit stays in lower case.
QString Proper(const QString& t)
{
    QString r = t.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter()) c = c.toUpper();
        inicio = c.isSpace();
    }
    return r;
}

// The error treatment of the load and of the validation: 4 again, 5 next, else leave.
auto Tratamiento(const char* rutina)
{
    // The lambda keeps the bare pointer, so rutina must outlive it, as a string literal does.
    // During Form_Load an error number 5 is answered with "next" directly, without reaching the
    // database object's treatment, so one bad value costs only its own step.
    return [rutina](const ProgramError& e) {
        if (e.number() == 5 && QLatin1String(rutina) == QLatin1String("Form_Load")) return 5;
        return Db().TratamientoErrores(e, 18, QString::fromLatin1(rutina));
    };
}

// One presenter for the whole program, created on first use and empty until SetPresentador
// installs one.
VentasTotales::Presentador& PresentadorActual()
{
    static VentasTotales::Presentador p;
    return p;
}

// The position of a name here is its index in TxtFields and pairs it with the same position in
// kBloqueado, so both tables must change together. Letter case is free, because IndiceCampo
// ignores it.
const char* const kCampos[VentasTotales::CamposImporte] = {
    "Parcial", "PorcentDescuento", "ImpDescuento", "AlicIva", "ImporteIVA", "AlicIVARec", "ImpIVARec", "PercepIVA",
    "PercepIb", "ImpuestoInt", "NetoGravado", "NetoNoGravado", "TOTAL", "SubTOTAL", "SubServicios", "SubArticulos",
    "SubOtrosConceptos", "ImpMDescuento1", "ImpMDescuento2", "ImpMDescuento3", "ImpMDescuento4", "ImpMDescuento5",
    "PorcMDescuento1", "PorcMDescuento2", "PorcMDescuento3", "PorcMDescuento4", "PorcMDescuento5", "AlicIVA2",
    "ImpIVA2", "PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3", "ImpDescuento1", "ImpDescuento2",
    "ImpDescuento3", "AlicIVA3", "ImpIVA3", "ITC"};
// Initial locks, in the order of kCampos: percentages, rates and ImpDescuento start open, the
// other amounts locked. Form_Load later opens several of the locked ones for purchases.
const bool kBloqueado[VentasTotales::CamposImporte] = {true,  false, false, false, true,  false, true,  true,  true,  true,  true,  true,  true,
                             true,  true,  true,  true,  true,  true,  true,  true,  true,  false, false, false, false,
                             false, false, true,  false, false, false, true,  true,  true,  false, true,  true};

} // namespace

// ---------------------------------------------------------------------------------------------
// Hooks

DialogosTotales& Dialogos()
{
    static DialogosTotales d;
    return d;
}

// Hands back the hooks that were installed before, so a caller that replaces them for a while can
// put them back.
DialogosTotales SetDialogosTotales(DialogosTotales d)
{
    DialogosTotales previo = std::move(Dialogos());
    Dialogos() = std::move(d);
    return previo;
}

// Same exchange as SetDialogosTotales: the returned presenter is the one to restore afterwards.
VentasTotales::Presentador VentasTotales::SetPresentador(Presentador p)
{
    Presentador previo = std::move(PresentadorActual());
    PresentadorActual() = std::move(p);
    return previo;
}


// ---------------------------------------------------------------------------------------------
// Payment grid

GrillaPagos::GrillaPagos() { SetRows(2); }

// Keeps at least one row, sizes the texts and the red marks together, and pulls the current row
// back inside the grid when rows disappear.
void GrillaPagos::SetRows(int filas)
{
    filas = std::max(filas, 1);
    while (m_filas.size() < filas) m_filas.append(QStringList(QVector<QString>(Columnas).toList()));
    // After the loop this can only shrink the list. Rows added by resize itself would have no
    // cells, and TextMatrix would then index into an empty list.
    m_filas.resize(filas);
    m_rojo.resize(filas);
    if (Row >= filas) Row = filas - 1;
}

// Row and column are checked first, and a wrong index raises error 381 instead of reading outside
// the lists. SetTextMatrix keeps the same rule.
QString GrillaPagos::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= Columnas)
        throw ProgramError(381, QStringLiteral("Indice de matriz no valido"));
    return m_filas[fila][columna];
}

void GrillaPagos::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= m_filas.size() || columna < 0 || columna >= Columnas)
        throw ProgramError(381, QStringLiteral("Indice de matriz no valido"));
    m_filas[fila][columna] = texto;
}

void GrillaPagos::AgregaFila() { SetRows(Rows() + 1); }

// Row 0 and rows outside the grid are ignored without an error, so the first row can never be
// removed. The red mark goes with its row, otherwise the marks below would shift onto other
// payments.
void GrillaPagos::RemoveItem(int fila)
{
    if (fila <= 0 || fila >= m_filas.size()) return;
    m_filas.removeAt(fila);
    m_rojo.removeAt(fila);
    if (Row >= m_filas.size()) Row = m_filas.size() - 1;
}

void GrillaPagos::PintaImporte(int fila, bool rojo)
{
    if (fila >= 0 && fila < m_rojo.size()) m_rojo[fila] = rojo;
}

// ---------------------------------------------------------------------------------------------
// Controls

VentasTotales::VentasTotales()
{
    // The first CamposImporte entries follow the order of the two tables. The receipt's four
    // hidden fields are appended after them, so they don't disturb those indexes.
    TxtFields.resize(CamposImporte);
    for (int i = 0; i < CamposImporte; ++i) {
        TxtFields[i].DataField = QString::fromLatin1(kCampos[i]);
        TxtFields[i].Text = ModFormato::FmtMoneda(Currency(), 2);
        TxtFields[i].Locked = kBloqueado[i];
    }
    // the receipt's holder and number, filled by AsignarNumeroComprobante; not shown
    for (const char* c : {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"}) {
        CampoTotales f;
        f.DataField = QString::fromLatin1(c);
        f.Visible = false;
        TxtFields.append(f);
    }
    TxtAux1.MaxLength = 250;
    Caption = QStringLiteral("Totales");
    Label2 = QStringLiteral("Medios de Pago");
    LBLTOTAL = QStringLiteral("Total   ") + ModFormato::FmtMoneda(Currency(), 2);
}

// Finds a box by name without regard to case or outer blanks, so "Total" reaches "TOTAL" and
// "AlicIVA" reaches "AlicIva". Gives -1 when there is none.
int VentasTotales::IndiceCampo(const QString& DataField) const
{
    for (int i = 0; i < TxtFields.size(); ++i)
        if (TxtFields[i].DataField.compare(DataField.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Strict access: an unknown name raises error 340. Use TextoDe where a missing box should just
// read as empty. The reference points into TxtFields and must not be kept across a change of that
// list's size.
CampoTotales& VentasTotales::Campo(const QString& DataField)
{
    const int i = IndiceCampo(DataField);
    if (i < 0) throw ProgramError(340, QStringLiteral("El elemento %1 de la matriz de controles no existe").arg(DataField));
    return TxtFields[i];
}

QString VentasTotales::TextoDe(const QString& DataField) const
{
    const int i = IndiceCampo(DataField);
    return i < 0 ? QString() : TxtFields[i].Text;
}

// The cast only lets this const reader share Campo's lookup and its error 340; the box is not
// changed.
Currency VentasTotales::Valor(const QString& DataField) const { return Cur(const_cast<VentasTotales*>(this)->Campo(DataField).Text); }
void VentasTotales::Muestra(const QString& DataField, const Currency& v) { Campo(DataField).Text = Fmt(v); }
void VentasTotales::MuestraTexto(const QString& DataField, const QString& texto) { Campo(DataField).Text = texto; }

void VentasTotales::HabilitaCampo(const QString& DataField, bool Habilitado)
{
    // The load must come first, because Form_Load sets Enabled on "Parcial" and would undo a value
    // given before it.
    CargaSiHaceFalta();
    Campo(DataField).Enabled = Habilitado;
}

void VentasTotales::TextoCampo(const QString& DataField, const QString& Texto)
{
    // Loading writes most of the boxes through CalcularTotales, so a text set before the load
    // would be lost.
    CargaSiHaceFalta();
    Campo(DataField).Text = Texto;
}

// Reads a total or label by its control name; an unknown name gives an empty text, not an error.
QString VentasTotales::Texto(const QString& Control) const
{
    if (Igual(Control, "TxtTot_Debitos")) return TxtTot_Debitos;
    if (Igual(Control, "TxtTot_Cobrado")) return TxtTot_Cobrado;
    if (Igual(Control, "TxtTot_Creditos")) return TxtTot_Creditos;
    if (Igual(Control, "TxtTot_Descuentos")) return TxtTot_Descuentos;
    if (Igual(Control, "TxtAnticipo")) return TxtAnticipo;
    if (Igual(Control, "TxtImporteRecargo")) return TxtImporteRecargo;
    if (Igual(Control, "lblVuelto")) return lblVuelto;
    return QString();
}

// Unknown names are ignored. "lblVuelto" can be read through Texto but is not settable here.
void VentasTotales::SetTexto(const QString& Control, const QString& t)
{
    if (Igual(Control, "TxtTot_Debitos")) TxtTot_Debitos = t;
    else if (Igual(Control, "TxtTot_Cobrado")) TxtTot_Cobrado = t;
    else if (Igual(Control, "TxtTot_Creditos")) TxtTot_Creditos = t;
    else if (Igual(Control, "TxtTot_Descuentos")) TxtTot_Descuentos = t;
    else if (Igual(Control, "TxtAnticipo")) TxtAnticipo = t;
    else if (Igual(Control, "TxtImporteRecargo")) TxtImporteRecargo = t;
}

QString VentasTotales::ValorCheck(const QString& Control) const
{
    if (Igual(Control, "ChkNoPasarACosto")) return ChkNoPasarACosto ? QStringLiteral("1") : QStringLiteral("0");
    if (Igual(Control, "ChkImprimeCobranza")) return ChkImprimeCobranza ? QStringLiteral("1") : QStringLiteral("0");
    return QStringLiteral("0");
}

// Loads first, since Form_Load decides the visibility of tab 1 itself and would overwrite the
// flag.
void VentasTotales::TabVisible(int t, bool v)
{
    CargaSiHaceFalta();
    if (t >= 0 && t < 2) TabVisibleFlag[t] = v;
    // Hiding the tab in front brings the other one forward if that is visible; with both hidden,
    // Tab stays where it was. The test Tab == t also keeps the index 1 - t in range when t is
    // neither 0 nor 1.
    if (!v && Tab == t && TabVisibleFlag[1 - t]) CambiaTab(1 - t);
}

// Order matters: load, refuse a second showing with error 400, mark as visible, then accept,
// activate and present. Visible is tested again before each later stage, so a stage that hides the
// window ends the round. With no presenter installed the call returns without waiting for an
// operator.
void VentasTotales::MostrarModal()
{
    CargaSiHaceFalta();
    if (Visible) throw ProgramError(400, QStringLiteral("El formulario ya se muestra; no se puede mostrar como modal"));
    Visible = true;
    if (gAceptarTotalesAlCargar) RunIgnoringErrors({[&] { CmdAceptar_Click(); }});
    if (Visible) Form_Activate();
    if (Visible && PresentadorActual()) PresentadorActual()(*this);
    Visible = false;
}

void VentasTotales::Ocultar() { Visible = false; }

// Clearing Cargado makes the next use run Form_Load again. The record m is left as it is, so the
// caller can still read the results.
void VentasTotales::Descargar()
{
    Visible = false;
    Cargado = false;
}

// ---------------------------------------------------------------------------------------------
// Loading and tabs

void VentasTotales::CargaSiHaceFalta()
{
    if (!Cargado) Form_Load();
}

// Runs as a chain of treated steps whose order counts: rates, starting amounts, calculation, tabs
// and grids, then the copies of the shown texts. An abandoned step ends the load quietly with what
// the earlier steps set, and Cargado stays true until Descargar.
void VentasTotales::Form_Load()
{
    // Set before any step, because CalcularTotales calls CargaSiHaceFalta and would otherwise
    // start the load again from inside itself.
    Cargado = true;
    auto trata = Tratamiento("Form_Load");
    MiembrosVentanaTotales& w = m;
    try {
        RunTreatedStep(trata, [&] { mIntentosAceptar = 0; });
        RunTreatedStep(trata, [&] {
            // The configured general rate only fills a gap: a rate handed over by the caller
            // stays, and a C voucher keeps none.
            if (Cur(w.pAlicIVA).isZero() && !w.pEsComprobanteC) w.pAlicIVA = Plano(Guardado(CfgD("PIVA")));
        });
        RunTreatedStep(trata, [&] { w.pAlicIVARec = Plano(Guardado(CfgD("PIVARec"))); });
        RunTreatedStep(trata, [&] {
            // These issuer conditions carry no VAT rate. The check must follow the two steps that
            // read the rates from the configuration, or they would fill them in again.
            if (ModCfgMasUsadas::gCondIvaEmpresa == 5 || ModCfgMasUsadas::gCondIvaEmpresa == 7) {
                w.pAlicIVA = QStringLiteral("0");
                w.pAlicIVARec = QStringLiteral("0");
            }
        });
        RunTreatedStep(trata, [&] {
            gEnviarEmail = false;
            mMedioDePagoContado = CfgD("MedioDePagoContado");
            DescuentosPorSolapa = EsSI(CfgD("UsaDescuentoDiferencialPorSolapa"));
            mAceptando = false;
            w.YaPaso = false;
        });
        RunTreatedStep(trata, [&] {
            const QString c = w.pCondicionIVA.trimmed();
            // Only conditions "2" and "6" keep this rate; for the others it is zeroed before the
            // first calculation uses it.
            if (c != QLatin1String("2") && c != QLatin1String("6")) w.pAlicIVARec = Plano(Currency());
        });
        RunTreatedStep(trata, [&] { CmdCargaPercepcionesVisible = false; });
        RunTreatedStep(trata, [&] {
            if (w.pEsProveedores) {
                CmdCargaPercepcionesVisible = true;
                // The purchase amounts are kept as handed over, because AplicaDescuentosMultiples
                // overwrites them in m and must start from the originals at each run.
                mParcialInicial = w.pParcial;
                mNetoGravadoInicial = w.pNetoGravado;
                mNetoGravado2Inicial = w.pNetoGravado2;
                mNetoGravado3Inicial = w.pNetoGravado3;
                mNetoNoGravadoInicial = w.pNetoNoGravado;
                ChkNoPasarACostoVisible = true;
                ChkNoPasarACosto = false;
            } else {
                // On a sale the boxes of the second and third rate appear only when the caller
                // handed a VAT amount for them. This reads the amounts before the calculation can
                // change them.
                const bool v2 = !w.pImporteIVA2.isZero(), v3 = !w.pImporteIVA3.isZero();
                Campo(QStringLiteral("AlicIVA2")).Visible = v2;
                Campo(QStringLiteral("ImpIVA2")).Visible = v2;
                Campo(QStringLiteral("AlicIVA3")).Visible = v3;
                Campo(QStringLiteral("ImpIVA3")).Visible = v3;
            }
        });
        RunTreatedStep(trata, [&] {
            // Kept for sales and purchases alike, and before the calculation: CalcularTotales
            // restarts pParcial from this value, so section discounts are not taken twice when it
            // runs again.
            mParcialInicial = w.pParcial;
            mServiciosSinIVAInicial = w.pServiciosSinIVA;
            mRepuestosSinIVAInicial = w.pRepuestosSinIVA;
            mOtrosSinIVAInicial = w.pOtrosSinIVA;
            // Makes the first calculation derive these VAT amounts. CierraTotal clears the flags
            // afterwards, so later runs keep the amounts unless something asks for them again.
            mRecalculaIVA = true;
            mRecalculaIVA2 = true;
        });
        RunTreatedStep(trata, [&] { CalcularTotales(true, true); });
        RunTreatedStep(trata, [&] {
            auto etiqueta = [](const char* clave) { return Proper(CfgD(clave).trimmed()); };
            lbldescServicios = etiqueta("SolapaServicios");
            lbldescArticulos = etiqueta("SolapaArticulos");
            LblOtrosConceptos = etiqueta("SolapaOConceptos");
        });
        RunTreatedStep(trata, [&] {
            // Tab 1 holds the payments. When the caller allows them it is brought to the front at
            // once.
            TabVisibleFlag[1] = !w.pNoHabilitarMediosDePago;
            if (TabVisibleFlag[1]) CambiaTab(1);
        });
        RunTreatedStep(trata, [&] { InicializaGrids(); });
        RunTreatedStep(trata, [&] {
            // Called directly as well, because CambiaTab does nothing when payments are disabled
            // or tab 1 is already in front, and the caption and total label would then not be set.
            SSTab1_Click();
            w.pCargoMediosDePago = false;
        });
        RunTreatedStep(trata, [&] {
            // With differential rates the VAT is the sum of the sections' amounts, so no single
            // rate describes it and both rate boxes are hidden.
            for (const char* c : {"AlicIVA", "AlicIVARec"}) Campo(QString::fromLatin1(c)).Visible = !w.pTieneTasaIVADiferencial;
            // On purchases these amounts can be typed in; on sales they are locked and come from
            // the record and the calculation.
            for (const char* c : {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                                  "PercepIVA", "PercepIB", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
                Campo(QString::fromLatin1(c)).Locked = !w.pEsProveedores;
            // Section discounts are shown only on sales, and only when the configuration enables
            // them.
            const bool porSolapa = !w.pEsProveedores && DescuentosPorSolapa;
            for (const char* c : {"PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3", "ImpDescuento1",
                                  "ImpDescuento2", "ImpDescuento3"})
                Campo(QString::fromLatin1(c)).Visible = porSolapa;
        });
        RunTreatedStep(trata, [&] {
            // Copies of the texts now on screen, taken after the calculation has written them.
            // CalcularTotales refreshes the VAT ones whenever it derives a new amount.
            mAntPorcentDescuento = TextoDe(QStringLiteral("PorcentDescuento"));
            mAntPorcentDescuento1 = TextoDe(QStringLiteral("PorcentDescuento1"));
            mAntPorcentDescuento2 = TextoDe(QStringLiteral("PorcentDescuento2"));
            mAntPorcentDescuento3 = TextoDe(QStringLiteral("PorcentDescuento3"));
            mAntAlicIva = TextoDe(QStringLiteral("AlicIva"));
            mAntImporteIVA = TextoDe(QStringLiteral("ImporteIVA"));
            mAntImpIVARec = TextoDe(QStringLiteral("ImpIVARec"));
            mAntImpIVA2 = TextoDe(QStringLiteral("ImpIVA2"));
            mAntImpIVA3 = TextoDe(QStringLiteral("ImpIVA3"));
            mAntImpuestoInt = TextoDe(QStringLiteral("ImpuestoInt"));
            mAntPercepIVA = TextoDe(QStringLiteral("PercepIVA"));
            mAntPercepIb = TextoDe(QStringLiteral("PercepIb"));
            mAntAlicIvaRec = TextoDe(QStringLiteral("AlicIvaRec"));
            mAntAlicIVA2 = TextoDe(QStringLiteral("AlicIVA2"));
            mAntAlicIVA3 = TextoDe(QStringLiteral("AlicIVA3"));
        });
        RunTreatedStep(trata, [&] {
            Campo(QStringLiteral("Parcial")).Enabled = w.pEsProveedores;
            if (w.pEsProveedores) lblVueltoVisible = false;
        });
        RunTreatedStep(trata, [&] { LBLTOTAL = QStringLiteral("Total :   ") + Fmt2(Cur(TextoDe(QStringLiteral("TOTAL")))); });
        RunTreatedStep(trata, [&] {
            if (TabVisibleFlag[1] || w.pEsFacturaContado) {
                MediosPagoDefault();
                TxtAux1_GotFocus();
            }
        });
        RunTreatedStep(trata, [&] { RecalculaPercepcion(false); });
        RunTreatedStep(trata, [&] {
            // A rate above 1 means the voucher is in another currency: the heading shows the rate
            // in red. At 1 or less the plain heading returns.
            if (w.pCotizacion > Currency::fromInt(1)) {
                Label2 = QStringLiteral("Medios de Pago - Cotizacion Moneda: ") + Plano(w.pCotizacion);
                Label2Rojo = true;
            } else {
                Label2 = QStringLiteral("Medios de Pago");
                Label2Rojo = false;
            }
        });
        RunTreatedStep(trata, [&] {
            // The key ends in the running program's name, so each executable has its own setting.
            // Only a number that does not round to zero ticks the box: "1" does, while an empty
            // text, "0" or a word does not.
            const QString v = ModConfiguracion::Cfg(QStringLiteral("ImprimeRecibo_") + ModGlobal::NombreEjecutable());
            ChkImprimeCobranza = U().EsNumero(v.trimmed()) && std::lrint(U().ValorDouble(v)) != 0;
        });
        RunTreatedStep(trata, [&] {
            // Fills ten payment shortcuts. Configured codes keep their own slot number, gaps
            // included; only when none of the ten is configured are the slots taken from the
            // accounts that have a payment method.
            bool configurada = false;
            for (int i = 0; i < 10; ++i) {
                const QString codigo = ModConfiguracion::Cfg(QStringLiteral("MpMasUtilizados%1").arg(i));
                if (!codigo.trimmed().isEmpty()) {
                    configurada = true;
                    Atajos[i].Tag = codigo;
                    // The button shows at most four characters, while Tag keeps the configured
                    // code whole.
                    Atajos[i].Codigo = U().CortaTexto(codigo, 4);
                    Atajos[i].Descripcion =
                        U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("MA_CUENTAS"), U().LimitaLargo(codigo.trimmed(), 4),
                                                            QStringLiteral("DESCRIPCION"), QStringLiteral("codigoopcional"), 8))
                        + QLatin1Char(' ');
                } else {
                    Atajos[i].Codigo.clear();
                }
            }
            // Leaves only this step, not the load. One configured shortcut is enough to skip the
            // automatic list.
            if (configurada) return;
            RecordsetPtr rs;
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE NOT MEDIODEPAGO IS NULL AND MEDIODEPAGO <> '' "
                                               "ORDER BY DESCRIPCION "),
                                rs);
            int slot = 0;
            while (HayFila(rs) && slot < 10) {
                const QString cod = CampoRs(rs, "CodigoOpcional").trimmed();
                // An account without an optional code can't be used as a shortcut, so it is passed
                // over without spending a slot; the loop still moves on to the next row.
                if (!cod.isEmpty()) {
                    Atajos[slot].Tag = cod;
                    Atajos[slot].Codigo = U().CortaTexto(cod, 4);
                    Atajos[slot].Descripcion = CampoRs(rs, "Descripcion").trimmed() + QStringLiteral("  ");
                    ++slot;
                }
                rs->moveNext();
            }
            Db().CierraRecordset(rs);
        });
    } catch (const StepAbandoned&) {
    }
}

// Brings caption, total label and focus in line with the tab in front. CambiaTab calls it after
// each change, and Form_Load once by itself.
void VentasTotales::SSTab1_Click()
{
    RunIgnoringErrors({
        [&] { mUsaMultiplesDescuentos = EsSI(CfgD("UsaMultiplesDescuentosCompras")); },
        [&] { LBLTOTAL = QStringLiteral("Total :   ") + Fmt2(Cur(TextoDe(QStringLiteral("TOTAL")))); },
        [&] {
            if (!m.pEsProveedores) Frame1Visible = false;
        },
        [&] {
            if (Tab == 0) {
                Caption = QStringLiteral("Totales");
            } else {
                Caption = QStringLiteral("Totales - Carga de Medios de Pago");
                if (m.pCotizacion > Currency::fromInt(1)) {
                    // Payments are collected in local currency: a total of 100 at a rate of 950
                    // asks for 95000. This replaces the label set two steps above, and is done
                    // before MuestraVuelto works on the payments.
                    m.pTotalCobrarComanda = m.pTotal * m.pCotizacion;
                    LBLTOTAL = QStringLiteral("Total :   ") + Fmt2(m.pTotalCobrarComanda);
                }
                mControlEdicion = &TxtAux1;
                MuestraVuelto();
            }
        },
        [&] {
            if (Tab == 1) MSFlexGrid2.Col = 0;
            else mIndiceFoco = 1;
        },
    });
}

void VentasTotales::Form_Activate()
{
    if (m.pTotalManual) TxtFields_GotFocus(IndiceCampo(QStringLiteral("SubArticulos")));
    if (gAceptarTotalesAlActivar) {
        // Same path as the operator's accept key, F2. The variable is needed because Form_KeyDown
        // takes the key by reference.
        int k = 113;
        Form_KeyDown(k, 0);
    }
}

// F5 consults, Escape cancels, F2 accepts and Shift+Enter switches between the tabs. The steps
// test a copy of the key, so changing KeyCode in the last one does not affect the others.
void VentasTotales::Form_KeyDown(int& KeyCode, int Shift)
{
    const int tecla = KeyCode;
    RunIgnoringErrors({
        [&] {
            if (tecla == 116) CmdConsultar();
        },
        [&] {
            if (tecla == 27) cmdCancelar_Click();
        },
        [&] {
            if (tecla == 113) CmdAceptar_Click();
        },
        [&] {
            if (Shift == 1 && tecla == 13) {
                const int siguiente = Tab >= 1 ? 0 : Tab + 1;
                if (TabVisibleFlag[siguiente]) CambiaTab(siguiente);
                // Cleared even when the other tab is hidden, so the caller sees the key as used in
                // both cases.
                KeyCode = 0;
            }
        },
    });
}

// Requests for a hidden or non-existent tab, or for the one already in front, are ignored and
// don't run SSTab1_Click.
void VentasTotales::CambiaTab(int nuevo)
{
    if (nuevo < 0 || nuevo > 1 || !TabVisibleFlag[nuevo]) return;
    if (Tab == nuevo) return;
    Tab = nuevo;
    SSTab1_Click();
}

// ---------------------------------------------------------------------------------------------
// Computation

// A purchase's chained discounts of its payment condition, each on what the one before left.
void VentasTotales::AplicaDescuentosMultiples()
{
    MiembrosVentanaTotales& w = m;
    mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
    double* porc[] = {&w.PorcMDescuento1, &w.PorcMDescuento2, &w.PorcMDescuento3, &w.PorcMDescuento4, &w.PorcMDescuento5};
    Currency* imp[] = {&w.ImpMDescuento1, &w.ImpMDescuento2, &w.ImpMDescuento3, &w.ImpMDescuento4, &w.ImpMDescuento5};
    for (int k = 0; k < 5; ++k) MuestraTexto(QStringLiteral("PorcMDescuento%1").arg(k + 1), TextoDoble(*porc[k]));
    // Starts from the amounts kept at load, so running it again doesn't discount amounts that are
    // already discounted.
    w.pParcial = mParcialInicial;
    w.pNetoGravado = mNetoGravadoInicial;
    w.pNetoGravado2 = mNetoGravado2Inicial;
    w.pNetoGravado3 = mNetoGravado3Inicial;
    w.pNetoNoGravado = mNetoNoGravadoInicial;
    Currency suma;
    // Traced with 1000 and discounts of 10 and 5: the first takes 100 and leaves 900, the second
    // takes 45 of those 900, so the sum is 145 and 855 remain. Each discount goes through its
    // formatted text before it is added. A zero percentage changes nothing.
    for (int k = 0; k < 5; ++k) {
        *imp[k] = Cur(Fmt(ImportePorcentajeDto(w.pParcial, *porc[k])));
        suma += *imp[k];
        w.pParcial = mParcialInicial - suma;
        MuestraTexto(QStringLiteral("ImpMDescuento%1").arg(k + 1), Plano(w.pParcial));
        w.pNetoGravado = ImporteMenosPorcDto(w.pNetoGravado, *porc[k]);
        w.pNetoNoGravado = ImporteMenosPorcDto(w.pNetoNoGravado, *porc[k]);
    }
    lblTotalDescontado = Plano(suma);
    // The third VAT is derived again only when some percentage is given; the other three flags
    // were already set at the start.
    if (w.PorcMDescuento1 + w.PorcMDescuento2 + w.PorcMDescuento3 + w.PorcMDescuento4 + w.PorcMDescuento5 > 0)
        mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = mRecalculaIVA3 = true;
}

// The card surcharge among the sale's other concepts, net and with its taxes.
void VentasTotales::LeeRecargoTarjeta()
{
    // Cleared first, so no surcharge remains from an earlier run when the hook, the grid or the
    // row is missing.
    mRecargoTarjetaNeto = Currency();
    mRecargoTarjetaImporte = Currency();
    if (Dialogos().OtrosConceptosVenta) {
        if (GrillaCpte* g = Dialogos().OtrosConceptosVenta()) {
            for (int r = 0; r < g->Rows(); ++r) {
                // the sales window's cells, which its own roads fill
                if (Igual(g->TextMatrix(r, 0), "Recargo")) {
                    // Column 2 holds the amount with taxes and column 1 the net. Several surcharge
                    // rows add up.
                    mRecargoTarjetaImporte += Cur(g->TextMatrix(r, 2));
                    mRecargoTarjetaNeto += Cur(g->TextMatrix(r, 1));
                }
            }
        }
    }
}

// The total of the boxes, held at the previous one within two cents and adjusted to the exact
// total through the VAT when only the general rate applies; the flags start again.
void VentasTotales::CierraTotal()
{
    MiembrosVentanaTotales& w = m;
    // Adds the amounts as the boxes show them, so the total agrees with what the operator can add
    // up on screen.
    auto sumaCajas = [&] {
        Currency s;
        for (const char* c : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3", "ImpuestoInt",
                              "ITC", "PercepIVA", "PercepIB"})
            s += Valor(QString::fromLatin1(c));
        return s;
    };
    w.pTotal = sumaCajas();
    // TxtTot_Debitos still holds the total of the previous calculation; it is replaced only
    // further down.
    const Currency previo = Cur(TxtTot_Debitos);
    // Currency counts in ten-thousandths, so 200 is 0.02.
    const Currency tope = Currency::fromRaw(200);
    if (w.pTotal - previo <= tope && previo - w.pTotal <= tope) w.pTotal = previo;
    // The adjustment applies only where the general VAT is the one amount that can absorb it: a
    // sale with an exact total, no manual total, no advance, no discounts and no other VAT. "NO"
    // in the configuration switches it off.
    if (CfgD("AjustaRedondeoTotal").trimmed().toUpper() != QLatin1String("NO") && w.pTotalExacto > Currency()
        && !w.pEsProveedores && !w.pTotalManual && w.pImporteFCAnticipo.isZero() && w.pDescuento == 0
        && w.pDescuento1 == 0 && w.pDescuento2 == 0 && w.pDescuento3 == 0 && !w.pImporteIVA.isZero()
        && w.pImporteIVARec.isZero() && w.pImporteIVA2.isZero() && w.pImporteIVA3.isZero()) {
        // Example: exact total 121.00, boxes 100.00 and 20.99. The difference of 0.01 goes into
        // the VAT, which becomes 21.00, and the total is 121.00. A difference above two cents is
        // not treated as rounding and stays.
        const Currency dif = w.pTotalExacto - sumaCajas();
        if (!dif.isZero() && dif <= tope && -dif <= tope) {
            w.pImporteIVA = Valor(QStringLiteral("ImporteIVA")) + dif;
            Muestra(QStringLiteral("ImporteIVA"), w.pImporteIVA);
            w.pTotal = w.pTotalExacto;
        }
    }
    Muestra(QStringLiteral("Total"), w.pTotal);
    TxtTot_Debitos = Fmt(w.pTotal);
    // Each derived VAT lasts until a discount, an advance, a manual total or another caller sets
    // its flag again.
    mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = mRecalculaIVA3 = false;
    if (w.pImporteFCAnticipo > Currency())
        lblTotales2 = QStringLiteral("(Incluye Anticipo: ") + Fmt(w.pImporteFCAnticipo) + QStringLiteral(")  SUBTOTAL: ");
}

// CalcularIVA allows the VAT to be derived on purchases and with differential rates too;
// ReCalcularNeto false leaves the taxed bases as handed over. The steps depend on each other:
// discounts, then taxed and untaxed bases, then VAT, then the total.
void VentasTotales::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto)
{
    CargaSiHaceFalta();
    MiembrosVentanaTotales& w = m;
    const double alicGeneral = Guardado(CfgD("PIVA")).toDouble();
    // A C voucher shows no separate VAT, so rates and amounts are zeroed at each run, whatever the
    // caller handed over.
    if (w.pEsComprobanteC) {
        w.pAlicIVA = w.pAlicIVARec = w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0");
        w.pImporteIVA = w.pImporteIVARec = w.pImporteIVA2 = w.pImporteIVA3 = Currency();
    }
    LeeRecargoTarjeta();
    const bool recargoSinIva = EsSI(CfgD("cfgRecargoTJTSinIVA"));
    // Working copy of the advance: the taxed base uses it up first, and only the rest reaches the
    // untaxed base.
    Currency anticipo = w.pImporteFCAnticipo;
    auto todas = [&] { mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = mRecalculaIVA3 = true; };
    mUsaMultiplesDescuentos = EsSI(CfgD("UsaMultiplesDescuentosCompras"));
    if (w.pEsProveedores && mUsaMultiplesDescuentos) AplicaDescuentosMultiples();
    // section discounts
    w.pParcial = mParcialInicial;
    // Each section's discount is taken on its own starting subtotal, so they don't compound. With
    // a partial of 1000, services of 200 at 10 and articles of 300 at 5 take off 20 and 15 and
    // leave 965.
    w.pImporteDescuento1 = Porcentaje(mServiciosSinIVAInicial, w.pDescuento1);
    w.pParcial -= w.pImporteDescuento1;
    w.pImporteDescuento2 = Porcentaje(mRepuestosSinIVAInicial, w.pDescuento2);
    w.pParcial -= w.pImporteDescuento2;
    w.pImporteDescuento3 = Porcentaje(mOtrosSinIVAInicial, w.pDescuento3);
    w.pParcial -= w.pImporteDescuento3;
    if (w.pTieneTasaIVADiferencial)
        w.pImporteIVA = (w.pImporteIvaServicios - Porcentaje(w.pImporteIvaServicios, w.pDescuento1))
                        + (w.pImporteIvaInsumos - Porcentaje(w.pImporteIvaInsumos, w.pDescuento2))
                        + (w.pImporteIvaOtrosC - Porcentaje(w.pImporteIvaOtrosC, w.pDescuento3));
    if (w.pDescuento1 != 0 || w.pDescuento2 != 0 || w.pDescuento3 != 0 || w.pTotalManual) todas();
    // A percentage shows every decimal it is applied with (up to the four an amount keeps), never
    // rounded to the amounts' decimals.
    const ModFormato::FormatoMoneda exacto(-1, false, true);
    auto porcTexto = [&exacto](double p) { return exacto.Texto(Cur(TextoDoble(p))); };
    Muestra(QStringLiteral("Parcial"), w.pParcial);
    MuestraTexto(QStringLiteral("PorcentDescuento"), porcTexto(w.pDescuento));
    // The general discount comes after the section ones and applies to what they left: 10 percent
    // of 965 is 96.50.
    w.pImporteDescuento = Porcentaje(w.pParcial, w.pDescuento);
    if (w.pDescuento != 0 || w.pImporteFCAnticipo > Currency()) todas();
    Muestra(QStringLiteral("ImpDescuento"), w.pImporteDescuento);
    MuestraTexto(QStringLiteral("PorcentDescuento1"), porcTexto(w.pDescuento1));
    MuestraTexto(QStringLiteral("PorcentDescuento2"), porcTexto(w.pDescuento2));
    MuestraTexto(QStringLiteral("PorcentDescuento3"), porcTexto(w.pDescuento3));
    Muestra(QStringLiteral("ImpDescuento1"), w.pImporteDescuento1);
    Muestra(QStringLiteral("ImpDescuento2"), w.pImporteDescuento2);
    Muestra(QStringLiteral("ImpDescuento3"), w.pImporteDescuento3);
    Muestra(QStringLiteral("SubTOTAL"), w.pParcial - w.pImporteDescuento - w.pImporteFCAnticipo);

    // discounted taxed base
    Currency neto = w.pNetoGravado, p1 = w.pNetoGravado1, p2 = w.pNetoGravado2, p3 = w.pNetoGravado3;
    if (!(w.pTotalManual || !ReCalcularNeto)) {
        // A surcharge that carries VAT is taken out before the discounts and added back after
        // them, so they don't reduce it. A net of 1100 with a surcharge of 100 and a discount of
        // 10 percent goes 1000, 900, 1000.
        const bool sacaRecargo = mRecargoTarjetaNeto > Currency() && !recargoSinIva;
        // The surcharge is taxed at the general rate, so it is removed only from the base whose
        // rate equals that one. Rates are compared as numbers, since their texts may be written
        // differently.
        const bool r1 = Cur(w.pAlicIVA).toDouble() == alicGeneral, r2 = Cur(w.pAlicIVA2).toDouble() == alicGeneral,
                   r3 = Cur(w.pAlicIVA3).toDouble() == alicGeneral;
        if (sacaRecargo) {
            neto -= mRecargoTarjetaNeto;
            if (r1) p1 -= mRecargoTarjetaNeto;
            if (r2) p2 -= mRecargoTarjetaNeto;
            if (r3) p3 -= mRecargoTarjetaNeto;
        }
        const double ds[] = {w.pDescuento1, w.pDescuento2, w.pDescuento3};
        // For the overall net, each section's percentage applies to that section's own taxed base.
        const Currency bases[] = {w.pNetoGravadoServicios, w.pNetoGravadoInsumos, w.pNetoGravadoOtrosC};
        for (int s = 0; s < 3; ++s)
            if (ds[s] != 0 && !neto.isZero()) neto -= Porcentaje(bases[s], ds[s]);
        for (int s = 0; s < 3; ++s) {
            if (ds[s] == 0) continue;
            if (!p1.isZero()) p1 -= Porcentaje(w.pNetoGravado1, ds[s]);
            if (!p2.isZero()) p2 -= Porcentaje(w.pNetoGravado2, ds[s]);
            if (!p3.isZero()) p3 -= Porcentaje(w.pNetoGravado3, ds[s]);
        }
        neto -= Porcentaje(neto, w.pDescuento);
        if (!p1.isZero()) p1 -= Porcentaje(p1, w.pDescuento);
        if (!p2.isZero()) p2 -= Porcentaje(p2, w.pDescuento);
        if (!p3.isZero()) p3 -= Porcentaje(p3, w.pDescuento);
        if (!neto.isZero() && !anticipo.isZero()) {
            // A net of 300 with an advance of 500 becomes 0 and leaves 200 for the untaxed base; a
            // net of 800 becomes 300 and uses the advance up.
            if (neto >= anticipo) {
                neto -= anticipo;
                anticipo = Currency();
            } else {
                anticipo -= neto;
                neto = Currency();
            }
        }
        if (sacaRecargo) {
            neto += mRecargoTarjetaNeto;
            if (r1) p1 += mRecargoTarjetaNeto;
            if (r2) p2 += mRecargoTarjetaNeto;
            if (r3) p3 += mRecargoTarjetaNeto;
        }
    }
    Muestra(QStringLiteral("NetoGravado"), neto);
    // The discounted bases go out in fields of their own. The handed bases stay untouched, so the
    // next run starts from full amounts.
    w.pNetoGravado1CDto = p1;
    w.pNetoGravado2CDto = p2;
    w.pNetoGravado3CDto = p3;

    // discounted untaxed base
    Currency noGravado = w.pNetoNoGravado;
    const bool recargoNoGravado = mRecargoTarjetaImporte > Currency() && recargoSinIva;
    // A surcharge without VAT sits in the untaxed base. It is set aside only when that base is
    // large enough to hold it, which keeps the amount from going negative.
    const bool sacaNoGravado = recargoNoGravado && noGravado >= mRecargoTarjetaImporte;
    if (sacaNoGravado) noGravado -= mRecargoTarjetaImporte;
    {
        const double ds[] = {w.pDescuento1, w.pDescuento2, w.pDescuento3};
        const Currency bases[] = {w.pNetoNOGravadoServicios, w.pNetoNOGravadoInsumos, w.pNetoNOGravadoOtrosC};
        for (int s = 0; s < 3; ++s)
            if (ds[s] != 0 && !noGravado.isZero()) noGravado -= Porcentaje(bases[s], ds[s]);
    }
    noGravado -= Porcentaje(noGravado, w.pDescuento);
    if (!noGravado.isZero() && !anticipo.isZero()) {
        // The untaxed base never goes below zero; an advance larger than what is left of both
        // bases simply empties them.
        if (noGravado >= anticipo) {
            noGravado -= anticipo;
        } else {
            noGravado = Currency();
        }
    }
    // Repeats the test made when the surcharge was set aside, on the same untouched amount, so it
    // is added back exactly when it was taken out.
    if (recargoNoGravado && w.pNetoNoGravado >= mRecargoTarjetaImporte) noGravado += mRecargoTarjetaImporte;
    Muestra(QStringLiteral("NetoNoGravado"), noGravado);

    // The sections' VAT was rebuilt near the start of this run, so the general discount is taken
    // off it once, however often the totals are calculated.
    if (w.pTieneTasaIVADiferencial && !w.pEsProveedores) w.pImporteIVA -= Porcentaje(w.pImporteIVA, w.pDescuento);
    // Sales with ordinary rates always qualify; the other cases need CalcularIVA. Each VAT also
    // needs its own flag, otherwise its present amount is just shown again.
    const bool calcula = (!w.pTieneTasaIVADiferencial && !w.pEsProveedores) || CalcularIVA;
    MuestraTexto(QStringLiteral("AlicIVA"), Fmt(Cur(w.pAlicIVA)));
    if (calcula && mRecalculaIVA) {
        // Uses the discounted base of the first rate, or the whole net when the caller gave no
        // base by rate: 1000 at 21 gives 210.
        w.pImporteIVA = IvaDe(p1 > Currency() ? p1 : neto, w.pAlicIVA);
        mAntImporteIVA = Plano(w.pImporteIVA);
    }
    Muestra(QStringLiteral("ImporteIVA"), w.pImporteIVA);
    MuestraTexto(QStringLiteral("AlicIVARec"), w.pAlicIVARec);
    if (calcula && mRecalculaIVARec) {
        // This VAT has no base of its own and is taken on the whole discounted net.
        w.pImporteIVARec = IvaDe(neto, w.pAlicIVARec);
        mAntImpIVARec = Plano(w.pImporteIVARec);
    }
    Muestra(QStringLiteral("ImpIVARec"), w.pImporteIVARec);
    MuestraTexto(QStringLiteral("AlicIVA2"), w.pAlicIVA2);
    if (calcula && mRecalculaIVA2) {
        w.pImporteIVA2 = IvaDe(!p2.isZero() ? p2 : neto, w.pAlicIVA2);
        mAntImpIVA2 = Plano(w.pImporteIVA2);
    }
    Muestra(QStringLiteral("ImpIVA2"), w.pImporteIVA2);
    MuestraTexto(QStringLiteral("AlicIVA3"), w.pAlicIVA3);
    if (calcula && mRecalculaIVA3) {
        w.pImporteIVA3 = IvaDe(!p3.isZero() ? p3 : neto, w.pAlicIVA3);
        mAntImpIVA3 = Plano(w.pImporteIVA3);
    }
    Muestra(QStringLiteral("ImpIVA3"), w.pImporteIVA3);
    // Perceptions and internal taxes are shown as they stand in the record. They must be in their
    // boxes before CierraTotal, which adds from the boxes.
    Muestra(QStringLiteral("PercepIVA"), w.pPercepcionIVA);
    Muestra(QStringLiteral("PercepIB"), w.pPercepcionIBrutos);
    Muestra(QStringLiteral("ImpuestoInt"), w.pImpuestoInterno);
    Muestra(QStringLiteral("ITC"), w.pimpuestoITC);
    Muestra(QStringLiteral("SubServicios"), w.pServiciosSinIVA);
    Muestra(QStringLiteral("SubArticulos"), w.pRepuestosSinIVA);
    Muestra(QStringLiteral("SubOtrosConceptos"), w.pOtrosSinIVA);

    CierraTotal();
}

// Looks for another payment row whose columns 2, 4 and 5, trimmed and joined, equal bank plus
// cheque without regard to case. Row 0 and the current row are left out, so a row never matches
// itself. Enfila is set only when the answer is true.
bool VentasTotales::PagoCpteMPDuplicado(const QString&, const QString& Banco, const QString& Cheque, int& Enfila)
{
    const QString clave = Banco.trimmed() + Cheque.trimmed();
    for (int i = 1; i < MSFlexGrid2.Rows(); ++i) {
        const QString t = MSFlexGrid2.TextMatrix(i, 2).trimmed() + MSFlexGrid2.TextMatrix(i, 4).trimmed()
                          + MSFlexGrid2.TextMatrix(i, 5).trimmed();
        if (t.compare(clave, Qt::CaseInsensitive) == 0 && i != MSFlexGrid2.Row) {
            Enfila = i;
            return true;
        }
    }
    return false;
}

Currency VentasTotales::ImportePorcentajeDto(const Currency& Importe, double PorcDto) { return Porcentaje(Importe, PorcDto); }

// Amount left after the discount: 1000 less 10 percent gives 900. A zero percentage or amount
// comes back unchanged.
Currency VentasTotales::ImporteMenosPorcDto(const Currency& Importe, double PorcDto)
{
    if (PorcDto == 0 || Importe.isZero()) return Importe;
    return Importe - Porcentaje(Importe, PorcDto);
}
