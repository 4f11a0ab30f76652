// The payment side of the totals window: the payment grid and its totals, the default cash line
// and the change, quick entry, card instalments, cheques, the card terminal, and closing the
// window by accepting or cancelling.
#include "VentasTotales.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>

#include <cmath>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "ModErrores.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "FrmMvVentas.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModContabilidad.h"
#include "ModCuentas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "clsTotales.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
// The window's texts are the operator's: written by the formatter, read back by its reader.
Currency Cur(const QString& t) { return ModFormato::ValorImporte(t); }
// A stored text (a database field, a configured or received rate): the program's own form.
Currency Guardado(const QString& t) { return U().ValorCurrency(t); }
QString Plano(const Currency& c) { return ModFormato::FmtPlano(c); }
QString Fmt(const Currency& c) { return ModFormato::FmtMoneda(c, -1); }
QString Fmt2(const Currency& c) { return ModFormato::FmtMoneda(c, 2, true); }
QString CampoRs(const RecordsetPtr& rs, const char* nombre) { return U().ValorCampoTexto(rs->field(QString::fromLatin1(nombre))); }
const QString& gIIBBOnLineValorTotales() { return gIIBBOnLineValor; }
// The program's name is part of the key, so each executable remembers its own choice about
// printing the receipt.
QString ClaveRecibo() { return QStringLiteral("ImprimeRecibo_") + ModGlobal::NombreEjecutable(); }

// The position in this list is the column number. Other methods use some of those numbers directly
// (0, 2, 4 to 8), so moving a title means moving them too.
const char* const kTitulos[GrillaPagos::Columnas] = {
    "Cpte", "Descripcion", "Cod.Bco.", "Banco", "Serie", "Numero", "Vencimiento", "Importe", "Clearing", "SocioNro",
    "CuponNro", "Cuotas", "Autorizacion/Bco.Destino", "Observaciones", "AuxCuentaOrigen", "AuxMedioDePago", "Moneda",
    "Cotizacion"};

} // namespace

// ---- grid set-up ------------------------------------------------------------------------------

void VentasTotales::InicializaGrids()
{
    CargaSiHaceFalta();
    RunIgnoringErrors({
        [&] {
            // One heading row and one blank payment line. Loops over payments start at 1 for this
            // reason, and PagoCpteMPVaciaLinea keeps the grid from shrinking below these two rows.
            MSFlexGrid2.SetRows(2);
            for (int c = 0; c < GrillaPagos::Columnas; ++c) MSFlexGrid2.SetTextMatrix(0, c, QString::fromLatin1(kTitulos[c]));
            for (int c = 0; c < GrillaPagos::Columnas; ++c) MSFlexGrid2.SetTextMatrix(1, c, QString());
            MSFlexGrid2.Row = 1;
            MSFlexGrid2.Col = 0;
        },
        [&] { txtEdit2.Visible = false; },
        [&] {
            const QString v = ModConfiguracion::Cfg(ClaveRecibo());
            // The box is ticked for a numeric setting that does not round to zero: 1 ticks it,
            // while 0 or a text leaves it clear. Aceptar writes the value back under the same key.
            ChkImprimeCobranza = U().EsNumero(v.trimmed()) && std::lrint(U().ValorDouble(v)) != 0;
        },
    });
}

void VentasTotales::TextPropiedades(CampoTotales& Texto, int Columna)
{
    // The same editor serves several columns, so the old tag and length limit are cleared first;
    // otherwise the four characters allowed for a bank code would still limit an amount. The tag
    // later tells CmdConsultar which lookup to open.
    Texto.Tag.clear();
    Texto.MaxLength = 0;
    switch (Columna) {
    case 0: Texto.DataField = QStringLiteral("MP_Cuenta"); Texto.MaxLength = 4; break;
    case 1: Texto.DataField = QStringLiteral("MP_Descripcion"); break;
    case 2: Texto.DataField = QStringLiteral("MP_Banco"); Texto.Tag = QStringLiteral("V_TA_BANCOS"); Texto.MaxLength = 4; break;
    case 4: Texto.DataField = QStringLiteral("MP_Serie"); Texto.Tag = QStringLiteral("Serie"); Texto.MaxLength = 8; break;
    case 5: Texto.DataField = QStringLiteral("MP_Comprobante"); break;
    case 6: Texto.DataField = QStringLiteral("MP_Vencimiento"); Texto.Tag = QStringLiteral("FECHA"); Texto.MaxLength = 10; break;
    case 7: Texto.DataField = QStringLiteral("MP_Importe"); break;
    case 8: Texto.DataField = QStringLiteral("MP_CLEARING"); break;
    default: Texto.DataField.clear(); break;
    }
}

// ---- payment totals ----------------------------------------------------------------------------

void VentasTotales::ObtieneTotales(bool& lerror)
{
    // Rebuilds the totals from the grid and writes them to the window's texts, which Diferencia
    // and the change label then read. lerror is raised here but not lowered, so a caller passes it
    // in as false.
    CargaSiHaceFalta();
    GrillaPagos& g = MSFlexGrid2;
    Currency pagos, recargos;
    RunIgnoringErrors({
        [&] {
            for (int i = 1; i < g.Rows(); ++i) {
                const Currency imp = Cur(g.TextMatrix(i, GrillaPagos::Importe));
                pagos += imp;
                const QString obs = g.TextMatrix(i, GrillaPagos::Observaciones);
                // A note that starts with "@" carries the line's surcharge: "@150" adds 150 to the
                // surcharges, apart from the line's own amount.
                if (obs.startsWith(QLatin1Char('@'))) recargos += Cur(obs.mid(1));
                // An empty amount stays empty; formatting it would make an unused line show a
                // zero.
                if (!g.TextMatrix(i, GrillaPagos::Importe).isEmpty()) g.SetTextMatrix(i, GrillaPagos::Importe, Fmt(imp));
            }
        },
        [&] { pagos += Cur(TxtTot_Descuentos); },
        [&] {
            TxtTot_Cobrado = Fmt(pagos);
            TxtTot_Creditos = Fmt(Currency());
            TxtImporteRecargo = Fmt(recargos);
        },
        [&] {
            // What was paid beyond the debt and its surcharges is an advance. With 1000 owed, 50
            // of surcharge and 1200 paid it is 150; with 900 paid the result is negative and
            // becomes zero.
            Currency anticipo = pagos - (Cur(TxtTot_Debitos) + recargos);
            if (anticipo < Currency()) anticipo = Currency();
            TxtAnticipo = Fmt(anticipo);
        },
        [&] { Tot_Retenciones(); },
        [&] { LBLTOTAL = QStringLiteral("Total :   ") + Fmt2(Valor(QStringLiteral("total")) + recargos); },
        [&] {
            const Currency debitos = Cur(TxtTot_Debitos);
            for (int i = 1; i < g.Rows(); ++i) {
                const Currency imp = Cur(g.TextMatrix(i, GrillaPagos::Importe));
                // Rejects a negative line that cancels the whole debt: with 1000 owed, a line of
                // -1000 is reported as a wrong payment, whereas change of -200 passes.
                if (imp < Currency() && -imp == debitos) {
                    MsgBox(QStringLiteral("Medios de pago incorrectos, verifique duplicados."), MsgBoxStyle::Critical,
                           QStringLiteral("Aviso"));
                    lerror = true;
                    // Leaves this step at the first such line, so the message appears once per
                    // pass.
                    return;
                }
            }
        },
    });
}

void VentasTotales::Tot_Retenciones()
{
    // Summed in locals and assigned at the end, so repeated calls replace the totals instead of
    // adding to them. Lines whose type is not RI, RB or RG are ignored.
    Currency iva, ib, gan;
    for (int i = 1; i < MSFlexGrid2.Rows(); ++i) {
        const QString tipo = MSFlexGrid2.TextMatrix(i, GrillaPagos::AuxMedioDePago).trimmed();
        const Currency imp = Cur(MSFlexGrid2.TextMatrix(i, GrillaPagos::Importe));
        if (Igual(tipo, "RI")) iva += imp;
        else if (Igual(tipo, "RB")) ib += imp;
        else if (Igual(tipo, "RG")) gan += imp;
    }
    m.mTotalRetGan = gan;
    m.mTotalRetIB = ib;
    m.mTotalRetIVA = iva;
}

void VentasTotales::PagoCpteMPVaciaLinea(int Enfila)
{
    // The last remaining payment line is blanked instead of removed, since other code expects row
    // 1 to exist. The totals are then taken again without the line.
    if (MSFlexGrid2.Rows() > 2) MSFlexGrid2.RemoveItem(Enfila);
    else BlanqueaFila(MSFlexGrid2, Enfila, 0);
    bool lerror = false;
    ObtieneTotales(lerror);
}

void VentasTotales::BlanqueaFila(GrillaPagos& g, int Fila, int Desde)
{
    for (int c = Desde; c < GrillaPagos::Columnas; ++c) g.SetTextMatrix(Fila, c, QString());
}

bool VentasTotales::CargoMediosDePago() const
{
    // A line counts as a payment once it has a code, whatever its amount, so the blank line
    // waiting at the bottom of the grid does not count.
    for (int i = 1; i < MSFlexGrid2.Rows(); ++i)
        if (!MSFlexGrid2.TextMatrix(i, GrillaPagos::Cpte).trimmed().isEmpty()) return true;
    return false;
}

// ---- default cash line and change ------------------------------------------------------------

Currency VentasTotales::Diferencia() const
{
    // Positive means money is still missing, negative means change is due: 1000 owed plus 50 of
    // surcharge, less 600 collected, gives 450. It reads the window's texts, so ObtieneTotales has
    // to have run after the last change to the grid.
    return Cur(TxtTot_Debitos) + Cur(TxtImporteRecargo) - (Cur(TxtTot_Cobrado) + Cur(TxtTot_Descuentos));
}

void VentasTotales::MediosPagoDefault()
{
    CargaSiHaceFalta();
    // While the window is being accepted no automatic line may be added, as it would alter the
    // payments under validation.
    if (mAceptando) return;
    GrillaPagos& g = MSFlexGrid2;
    Currency d;
    bool fin = false;
    RunIgnoringErrors({
        [&] {
            bool lerror = false;
            ObtieneTotales(lerror);
            d = Diferencia();
        },
        [&] {
            // A pending amount from the comanda takes the place of the computed difference and
            // also becomes the debt shown, until YaPaso is set.
            if (m.pTotalCobrarComanda > Currency() && !m.YaPaso) {
                d = m.pTotalCobrarComanda;
                TxtTot_Debitos = Plano(m.pTotalCobrarComanda);
            }
        },
        [&] {
            // This return leaves the current step alone; the last step still writes the missing
            // amount or the change.
            if (d.isZero() || m.pEsProveedores || mMedioDePagoContado.trimmed().isEmpty()) return;
            bool coloca = false;
            // Looks for a free line: the current one, then the one below. A new line is added just
            // when the cursor is on the last row and change is due.
            if (g.TextMatrix(g.Row, 0).isEmpty()) {
                coloca = true;
            } else if (g.Row + 1 < g.Rows()) {
                if (g.TextMatrix(g.Row + 1, 0).isEmpty()) {
                    g.Row = g.Row + 1;
                    coloca = true;
                }
            } else if (d < Currency()) {
                g.AgregaFila();
                g.Row = g.Row + 1;
                coloca = true;
            }
            if (!coloca) return;
            const QString codigo = mMedioDePagoContado.trimmed();
            // With a single payment line, the quick entry boxes are offered the default cash code
            // and the difference, ready to be confirmed.
            if (g.Rows() == 2) {
                TxtAux1.Text = mMedioDePagoContado;
                RecordsetPtr rs;
                if (ModBusquedas::BuscaEnTabla(QStringLiteral("ma_cuentas"), codigo, QStringLiteral("CodigoOpcional"), &rs, 8,
                                               QString(), true)
                    && HayFila(rs)) {
                    LblDescAux = CampoRs(rs, "Descripcion");
                    TxtAux2.Text = Plano(d);
                }
            }
            // Change is recorded as a negative cash line: with 800 owed and 1000 paid, d is -200
            // and that amount goes into the grid, bringing the collected total back to 800.
            if (d < Currency()) {
                g.SetCelda(0, mMedioDePagoContado);
                RecordsetPtr rs;
                if (!ModBusquedas::BuscaEnTabla(QStringLiteral("ma_cuentas"), codigo, QStringLiteral("CodigoOpcional"), &rs, 8,
                                                QString(), true)
                    || !HayFila(rs))
                    return;
                g.SetCelda(GrillaPagos::Descripcion, CampoRs(rs, "Descripcion"));
                // An account whose view type is BC also needs its bank code on the line.
                if (Igual(CampoRs(rs, "TipoVista").trimmed(), "BC"))
                    g.SetCelda(GrillaPagos::CodBco,
                               ModContabilidad::ObtieneBancoDeCuenta(CampoRs(rs, "codigo"), QStringLiteral("NOENVIADA"), false));
                g.SetCelda(GrillaPagos::Importe, Plano(d));
                PintarImportes();
                bool lerror = false;
                ObtieneTotales(lerror);
                // The new line may itself be one that ObtieneTotales rejects. The error is passed
                // on through mErrorValidacion, and fin keeps the last step from writing a change
                // label for it.
                if (lerror) {
                    mErrorValidacion = true;
                    fin = true;
                    return;
                }
                // PintarImportes leaves the cursor in the amount column, so it is brought back to
                // the code.
                g.Col = 0;
            } else {
                PintarImportes();
                bool lerror = false;
                ObtieneTotales(lerror);
            }
        },
        [&] {
            if (fin) return;
            // d is still the difference from before the cash line was added, which is why the
            // label can show 200 of change although the grid now balances.
            if (d > Currency()) {
                lblVuelto = QStringLiteral("Faltante: ") + Fmt2(d < Currency() ? -d : d);
                lblVueltoRojo = false;
            } else {
                lblVuelto = QStringLiteral("Su vuelto: ") + Fmt(d < Currency() ? -d : d);
                lblVueltoRojo = true;
            }
        },
    });
}

void VentasTotales::MuestraVuelto()
{
    // The totals come first because Diferencia works from the texts they write.
    bool lerror = false;
    ObtieneTotales(lerror);
    const Currency d = Diferencia();
    if (d > Currency()) {
        lblVuelto = QStringLiteral("Faltante: ") + Fmt2(d);
        lblVueltoRojo = false;
    } else if (d.isZero()) {
        lblVuelto = QStringLiteral("Su vuelto: 0");
        lblVueltoRojo = false;
    } else {
        lblVuelto = QStringLiteral("Su vuelto: ") + Fmt2(-d);
        lblVueltoRojo = true;
    }
    // The box receives the signed difference. A negative one is not carried into the grid from
    // there, since TxtAux2_KeyPress takes positive amounts alone.
    TxtAux2.Text = Fmt(d);
}

void VentasTotales::PintarImportes()
{
    for (int i = 1; i < MSFlexGrid2.Rows(); ++i) {
        const Currency imp = Cur(MSFlexGrid2.TextMatrix(i, GrillaPagos::Importe));
        // Painting moves the grid's cursor along, and it ends on the last line's amount. A caller
        // that needs another position has to set it again afterwards.
        MSFlexGrid2.Col = GrillaPagos::Importe;
        MSFlexGrid2.Row = i;
        MSFlexGrid2.PintaImporte(i, imp < Currency());
    }
}

// ---- quick entry ----------------------------------------------------------------------------------

void VentasTotales::TxtAux1_GotFocus()
{
    // Quick entry writes to the last line, so the cursor is taken there before the code is typed.
    MSFlexGrid2.Row = MSFlexGrid2.Rows() - 1;
    MSFlexGrid2.Col = 0;
    TextPropiedades(TxtAux1, 0);
    mControlEdicion = &TxtAux1;
}

void VentasTotales::TxtAux2_GotFocus()
{
    // With no code typed yet, the code box stays the active control, so a lookup started from the
    // amount box still searches for a payment code.
    mControlEdicion = TxtAux1.Text.trimmed().isEmpty() ? &TxtAux1 : &TxtAux2;
}

void VentasTotales::TxtAux1_KeyPress(int& KeyAscii)
{
    GrillaPagos& g = MSFlexGrid2;
    const QString codigo = TxtAux1.Text.trimmed();
    if (KeyAscii == 13 && codigo.size() > 10) {
        // Enter on a code longer than ten characters is swallowed: the key is zeroed and nothing
        // reaches the grid.
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13 || codigo.isEmpty()) return;
    g.Row = g.Rows() - 1;
    g.Col = 0;
    // A last line already in use is kept, and the new payment gets a line of its own.
    if (!g.Celda(0).trimmed().isEmpty()) {
        g.AgregaFila();
        g.Row = g.Rows() - 1;
    }
    TextPropiedades(TxtAux1, 0);
    mControlEdicion = &TxtAux1;
    CampoValida(TxtAux1);
    if (mErrorValidacion) {
        // A refused code is removed from the line, so the line stays free for the next attempt.
        g.SetCelda(0, QString());
        return;
    }
    g.SetCelda(0, U().LimitaLargo(codigo, 4));
    mControlEdicion = &TxtAux2;
    // The description is read back from the grid line after validation, not from the code typed.
    LblDescAux = g.Celda(GrillaPagos::Descripcion);
    // A line that already carries a surcharge note has its amount settled, so Enter on the amount
    // is simulated at once instead of waiting for the operator.
    if (g.Celda(GrillaPagos::Observaciones).startsWith(QLatin1Char('@'))) {
        int k = 13;
        TxtAux2_KeyPress(k);
    }
}

void VentasTotales::TxtAux2_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13) return;
    GrillaPagos& g = MSFlexGrid2;
    // With neither debt nor surcharge there is nothing to collect, so Enter accepts the window
    // directly.
    if ((Cur(TxtTot_Debitos) + Cur(TxtImporteRecargo)).isZero()) {
        Aceptar();
        return;
    }
    bool fallo = false;
    RunIgnoringErrors({
        [&] {
            g.Row = g.Rows() - 1;
            g.Col = GrillaPagos::Importe;
            TextPropiedades(TxtAux2, GrillaPagos::Importe);
            mControlEdicion = &TxtAux2;
        },
        [&] {
            // Zero and negative amounts are not copied; the cell keeps the value it had.
            if (Cur(TxtAux2.Text) > Currency()) g.SetCelda(GrillaPagos::Importe, TxtAux2.Text);
        },
        [&] {
            CampoValida(TxtAux2);
            // Copied right after validation so that the outcome can be tested once the steps are
            // done. On failure the boxes keep their text for correction.
            fallo = mErrorValidacion;
        },
    });
    if (fallo) return;
    RunIgnoringErrors({
        [&] { MediosPagoDefault(); },
        [&] {
            // Comes after MediosPagoDefault, which chooses its line from the current row and the
            // number of rows; an extra blank line beforehand would change that choice.
            g.AgregaFila();
            g.Row = g.Rows() - 1;
        },
        [&] {
            mControlEdicion = &TxtAux1;
            TxtAux1.Text.clear();
            TxtAux2.Text.clear();
            TextPropiedades(TxtAux1, 0);
        },
    });
}

void VentasTotales::ImgMP_Click(int Index)
{
    // There are ten shortcuts, 0 to 9; another index is ignored. A valid one behaves as if its
    // code had been typed and confirmed with Enter.
    if (Index < 0 || Index > 9) return;
    TxtAux1.Text = Atajos[Index].Tag;
    int k = 13;
    TxtAux1_KeyPress(k);
}

// ---- card instalments ---------------------------------------------------------------------------

void VentasTotales::VerCuotas(const QString& pCuenta, std::int16_t& Cuotas, Currency& ImporteTJT, Currency& ImporteRecargoTJT,
                              Currency& SaldoPagar, QString& lSocio, QString& lCupon, QString& lAutorizo)
{
    auto trata = [](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("VerCuotas")); };
    // Formats and reads back an amount, so the dialog and the caller work with the same decimals
    // the window shows.
    auto redondea = [](const Currency& c) { return Cur(Fmt(c)); };
    try {
        // The dialog is of use just when some instalment plan of the account has a surcharge above
        // zero. If none has, the method returns and the caller's values stay as they were.
        bool conRecargo = false;
        RunTreatedStep(trata, [&] {
            RecordsetPtr rs;
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = %1 ORDER BY DENOMINACION")
                                    .arg(DB_Dll::SQLValue(pCuenta, QStringLiteral("'"))),
                                rs);
            while (HayFila(rs)) {
                if (Guardado(CampoRs(rs, "Recargo")) > Currency()) {
                    conRecargo = true;
                    break;
                }
                // Moves on to the next plan; without it the loop would test the same row for ever.
                rs->moveNext();
            }
            Db().CierraRecordset(rs);
        });
        if (!conRecargo) return;
        DialogosTotales::Cuotas d;
        RunTreatedStep(trata, [&] {
            Currency faltante;
            // The missing amount is taken back from the label: "Faltante: 450" gives 450, while a
            // label that speaks of change leaves it at zero.
            const int dos = lblVuelto.indexOf(QLatin1Char(':'));
            if (dos >= 0 && lblVuelto.left(dos).trimmed().compare(QLatin1String("Faltante"), Qt::CaseInsensitive) == 0)
                faltante = Cur(lblVuelto.mid(dos + 1));
            // The balance is capped at the sale's total, and since it is a reference the caller
            // sees the capped value too.
            if (SaldoPagar > m.pTotal) SaldoPagar = m.pTotal;
            d.Cuenta = pCuenta;
            d.TotalTjt = redondea(faltante);
            d.TotalPer = redondea(Valor(QStringLiteral("PercepIb")) + Valor(QStringLiteral("PercepIVA")));
            // A balance given by the caller takes precedence over the amount read from the label.
            if (!SaldoPagar.isZero()) d.TotalTjt = redondea(SaldoPagar);
            d.Socio = lSocio;
            d.Cupon = lCupon;
            d.Autorizacion = lAutorizo;
        });
        // If the dialog is not provided or is cancelled, the method ends before the results are
        // copied, so the caller keeps its own instalments, amounts and card data.
        if (!Dialogos().FrmCuotas || !Dialogos().FrmCuotas(d)) return;
        RunTreatedStep(trata, [&] {
            ImporteRecargoTJT = redondea(d.Recargo);
            ImporteTJT = redondea(Cur(d.Importe));
            // The instalments come back as text, so they are read as a number and rounded to the
            // nearest whole before being narrowed.
            Cuotas = static_cast<std::int16_t>(std::lrint(Cur(d.CuotasTexto).toDouble()));
            lSocio = d.Socio;
            lCupon = d.Cupon;
            lAutorizo = d.Autorizacion;
            // A credit request also keeps the instalments and the amount in the window's members,
            // besides the reference arguments.
            if (m.esSolicitudCredito) {
                m.scCuotas = Cuotas;
                m.scImporte = ImporteTJT;
            }
        });
    } catch (const StepAbandoned&) {
    }
}

// ---- card terminal -----------------------------------------------------------------------------

QString VentasTotales::ReferenciaExternaPago() const
{
    // Joins the till and the local time down to the second, so charges made on different tills or
    // at different moments can be told apart.
    return QStringLiteral("VTA-") + ModGlobal::gCaja.trimmed() + QLatin1Char('-')
           + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString VentasTotales::NumeroComprobanteVenta()
{
    // The sales window is found by object name among the open top-level windows, ignoring case.
    // When it is not open, "0" stands for the number.
    QWidget* ventas = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(QLatin1String("FrmMvVentas"), Qt::CaseInsensitive) == 0) {
            ventas = w;
            break;
        }
    if (!ventas) return QStringLiteral("0");
    // The text of its field bound to a data field; a field it does not have reads empty.
    auto campo = [&](const char* dato) {
        for (QLineEdit* e : ventas->findChildren<QLineEdit*>())
            if (DataFieldOf(e).compare(QLatin1String(dato), Qt::CaseInsensitive) == 0) return e->text().trimmed();
        return QString();
    };
    // Branch, number and letter are joined without separators: 0001, 00000123 and B give
    // 000100000123B. If all three are empty the result is "0".
    const QString numero = campo("SUCURSAL") + campo("NUMERO") + campo("LETRA");
    return numero.isEmpty() ? QStringLiteral("0") : numero;
}

bool VentasTotales::ProcesarPagoPointFila(int Fila)
{
    GrillaPagos& g = MSFlexGrid2;
    // A row of zero or less means the line under the cursor.
    const int fila = Fila > 0 ? Fila : g.Row;
    const Currency importe = Cur(g.TextMatrix(fila, GrillaPagos::Importe));
    if (importe <= Currency()) {
        MsgBox(QStringLiteral("El importe del medio Mercado Pago Point debe ser mayor a cero."), MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador"));
        return false;
    }
    // The charge is made through a function the host program supplies; a program without it tells
    // the operator and leaves the line as it was.
    if (!Dialogos().PagoPoint) {
        MsgBox(QStringLiteral("Este programa no tiene habilitado el cobro con Mercado Pago Point."), MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador"));
        return false;
    }
    DialogosTotales::CobroPoint c;
    c.Importe = importe;
    c.Caja = ModGlobal::gCaja.trimmed();
    c.Referencia = ReferenciaExternaPago();
    c.Cuenta = g.TextMatrix(fila, GrillaPagos::Cpte).trimmed();
    c.TipoCpte = m.pTipoCpte;
    c.NumeroVenta = NumeroComprobanteVenta();
    // The same structure carries the request out and the outcome back. Without approval the grid
    // is not touched.
    Dialogos().PagoPoint(c);
    if (!c.Aprobado) return false;
    // Taken before the line's amount is replaced below. A line of 1000 charged as 1100 gives a
    // surcharge of 100, stored as "@100" so that ObtieneTotales adds it to the surcharges.
    const Currency recargo = c.ImporteCobrado - Cur(g.TextMatrix(fila, GrillaPagos::Importe));
    if (recargo > Currency()) {
        g.SetTextMatrix(fila, GrillaPagos::Observaciones, QStringLiteral("@") + Plano(recargo));
        TxtImporteRecargo = Plano(recargo);
    } else {
        // Without a surcharge the prepared note is stored, after any real note already there; a
        // lone "1" counts as blank. Aceptar takes a note of two or more characters as the mark of
        // a line already charged.
        const QString actual = g.TextMatrix(fila, GrillaPagos::Observaciones).trimmed();
        QString obs = (actual.isEmpty() || actual == QLatin1String("1")) ? c.ObservacionPreparada
                                                                         : actual + QStringLiteral(" | ") + c.ObservacionPreparada;
        g.SetTextMatrix(fila, GrillaPagos::Observaciones, obs.trimmed().left(200));
    }
    g.SetTextMatrix(fila, GrillaPagos::Importe, Plano(c.ImporteCobrado));
    LBLTOTAL = QStringLiteral("Total: ") + Plano(c.ImporteCobrado);
    // Fills just the blank card data with "1"; values already on the line are kept.
    for (int col : {GrillaPagos::SocioNro, GrillaPagos::CuponNro, GrillaPagos::Autorizacion})
        if (g.TextMatrix(fila, col).trimmed().isEmpty()) g.SetTextMatrix(fila, col, QStringLiteral("1"));
    const QString cuotas = g.TextMatrix(fila, GrillaPagos::Cuotas).trimmed();
    if (cuotas.isEmpty() || cuotas == QLatin1String("0"))
        g.SetTextMatrix(fila, GrillaPagos::Cuotas,
                        c.CuotasResultado.trimmed().isEmpty() ? QStringLiteral("1") : c.CuotasResultado);
    // Set before the tab changes and the window is accepted, so that MediosPagoDefault adds no
    // line meanwhile.
    mAceptando = true;
    // On the first tab CmdAceptar_Click would do no more than switch to the payments, so the
    // switch is made here and the call below goes on to accept.
    if (TabVisibleFlag[1]) CambiaTab(1);
    CmdAceptar_Click();
    return true;
}

// ---- cheques in portfolio ------------------------------------------------------------------------

void VentasTotales::AgregaCheque(const QString& CodBanco, const QString& NroCheque)
{
    GrillaPagos& g = MSFlexGrid2;
    // Whatever precedes the first dash is the series: "A-123" gives series A and number 123.
    // Without a dash it is all number and the series stays empty. The query still compares the
    // whole text.
    const int guion = NroCheque.indexOf(QLatin1Char('-'));
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesEnCartera with(nolock) WHERE IdBanco = %1 AND "
                                       "NroComprobanteBancario = %2")
                            .arg(DB_Dll::SQLValue(U().LimitaLargo(CodBanco, 4), QStringLiteral("'")),
                                 DB_Dll::SQLValue(NroCheque.trimmed(), QStringLiteral("'"))),
                        rs);
    // A cheque that is not in the portfolio leaves the grid unchanged.
    if (!HayFila(rs)) {
        Db().CierraRecordset(rs);
        return;
    }
    g.SetCelda(GrillaPagos::CodBco, CodBanco);
    g.SetCelda(GrillaPagos::Serie, guion >= 0 ? NroCheque.left(guion) : QString());
    g.SetCelda(GrillaPagos::Numero, guion >= 0 ? NroCheque.mid(guion + 1) : NroCheque);
    // The database text is read in its stored form and rewritten in the window's form, because
    // later readings of the cell go through the window's reader.
    g.SetCelda(GrillaPagos::Importe, Plano(Guardado(CampoRs(rs, "Importe"))));
    // A due date that cannot be read as a date is kept as its plain text.
    const QVariant venc = rs->field(QStringLiteral("Vencimiento"));
    g.SetCelda(GrillaPagos::Vencimiento, Rt::IsDate(venc) ? Rt::CDate(venc).toString(QStringLiteral("dd/MM/yyyy"))
                                                          : U().ValorCampoTexto(venc));
    g.SetCelda(GrillaPagos::Clearing, CampoRs(rs, "Clearing"));
    g.SetCelda(GrillaPagos::Banco, U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("V_TA_BANCOS"), CodBanco,
                                                                       QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"), 8)));
    // The line's code is the account's CodigoOpcional, not the account code the cheque carries, so
    // it has to be looked up.
    g.SetCelda(GrillaPagos::Cpte, U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("MA_CUENTAS"), CampoRs(rs, "Cuenta"),
                                                                      QStringLiteral("CodigoOpcional"), QStringLiteral("Codigo"), 8)));
    g.SetCelda(GrillaPagos::AuxCuentaOrigen, rs->hasField(QStringLiteral("CuentaOrigen")) ? CampoRs(rs, "CuentaOrigen") : QString());
    g.AgregaFila();
    int otra = 0;
    // The check runs once the line is filled, since it compares the code, the bank and the series
    // joined to the number.
    if (PagoCpteMPDuplicado(g.Celda(0).trimmed(), g.Celda(GrillaPagos::CodBco).trimmed(),
                            g.Celda(GrillaPagos::Serie).trimmed() + g.Celda(GrillaPagos::Numero).trimmed(), otra)) {
        MsgBox(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(otra));
        const int actual = g.Row;
        const int filas = g.Rows();
        PagoCpteMPVaciaLinea(otra);
        // Removing a line above shifts the current one up: with the cheque on 4 and its duplicate
        // on 2, the cursor goes to 3. If the duplicate was just blanked, the row count is the same
        // and nothing shifts.
        if (g.Rows() < filas && otra < actual) g.Row = actual - 1;
    }
    Db().CierraRecordset(rs);
}

// ---- perceptions ---------------------------------------------------------------------------------

void VentasTotales::RecalculaPercepcion(bool ForzarRecalcular)
{
    MiembrosVentanaTotales& w = m;
    // Perceptions are worked out again when a discount has changed the net or when the caller
    // forces it, and not for suppliers. The next test leaves out sales that had no perception to
    // begin with.
    if ((Valor(QStringLiteral("PorcentDescuento")).isZero() && !ForzarRecalcular) || w.pEsProveedores) return;
    if (w.pPercepcionIBrutos.isZero() && w.pPercepcionIVA.isZero()) return;
    auto base = [&] { return Valor(QStringLiteral("NetoGravado")) + Valor(QStringLiteral("ImpuestoInt")) + Valor(QStringLiteral("ITC")); };
    auto regla = [&](const QString& id) {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_Ta_Percepcion with(nolock) WHERE IdPercepcion = %1")
                                .arg(DB_Dll::SQLValue(U().LimitaLargo(id.trimmed(), 4), QStringLiteral("'"))),
                            rs);
        return rs;
    };
    auto abs = [](const Currency& c) { return c < Currency() ? -c : c; };
    if (!w.pIdPercepIVA.trimmed().isEmpty()) {
        RecordsetPtr rs = regla(w.pIdPercepIVA);
        Currency perc, minimo;
        if (HayFila(rs)) {
            const Currency tasa = Guardado(CampoRs(rs, "Percepcion"));
            if (tasa > Currency()) {
                minimo = Guardado(CampoRs(rs, "MinimoNoImponible"));
                perc = Currency::fromDouble((tasa * base()).toDouble() / 100.0);
            }
        }
        Db().CierraRecordset(rs);
        // The net has to exceed the minimum, not just equal it: with a minimum of 500, a net of
        // 500 pays nothing. Comparing without sign lets a net of -600 keep its perception. With no
        // rule found, perc is already zero.
        if (!(abs(Valor(QStringLiteral("NetoGravado"))) > abs(minimo))) perc = Currency();
        w.pPercepcionIVA = perc;
        Campo(QStringLiteral("PercepIVA")).Text = Plano(perc);
    }
    if (!w.pIdPercepIB.trimmed().isEmpty()) {
        RecordsetPtr rs = regla(w.pIdPercepIB);
        Currency perc, minimo;
        if (HayFila(rs)) {
            // A rate obtained online replaces the one in the rule, but the rule's row is still
            // needed for the minimum. On a base of 1000, a rate of 3 gives 30.
            const Currency tasa = gIIBBOnLineValorTotales().isEmpty() ? Guardado(CampoRs(rs, "Percepcion"))
                                                                      : Guardado(gIIBBOnLineValorTotales());
            if (tasa > Currency()) {
                minimo = Guardado(CampoRs(rs, "MinimoNoImponible"));
                perc = Currency::fromDouble((base() * tasa).toDouble() / 100.0);
            }
        }
        Db().CierraRecordset(rs);
        if (!(abs(Valor(QStringLiteral("NetoGravado"))) > minimo)) perc = Currency();
        // Rounded to the decimals shown, so the member and the field hold the same amount.
        w.pPercepcionIBrutos = Cur(Fmt(perc));
        Campo(QStringLiteral("PercepIB")).Text = Plano(w.pPercepcionIBrutos);
    }
    // Comes after both perception fields are written, because the total is added up afresh from
    // the fields instead of being corrected by the difference.
    Currency total;
    for (const char* c : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3", "ImpuestoInt", "ITC",
                          "PercepIVA", "PercepIB"})
        total += Valor(QString::fromLatin1(c));
    w.pTotal = total;
    Campo(QStringLiteral("Total")).Text = Fmt(total);
}

void VentasTotales::CmdCargaPercepciones_Click()
{
    Currency total;
    // When the dialog is missing or cancelled, the perception field is not touched.
    if (!Dialogos().CargaPercepciones || !Dialogos().CargaPercepciones(total)) return;
    CampoTotales& c = Campo(QStringLiteral("PercepIb"));
    c.Text = Fmt(total);
    // The loaded total is validated like a typed one, so the field's usual checks apply to it as
    // well.
    CampoValida(c);
}

void VentasTotales::CmdConsultar()
{
    // The lookup depends on the control last marked as being edited, which the focus and editing
    // methods set. With none marked there is nothing to look up.
    if (!mControlEdicion) return;
    CampoTotales& c = *mControlEdicion;
    for (int i = 0; i < TxtFields.size(); ++i)
        if (&TxtFields[i] == &c) {
            // a total field: its own lookup, then accepted as typed
            if (Dialogos().Consulta) {
                const QString elegido = Dialogos().Consulta(c);
                if (!elegido.isEmpty()) c.Text = elegido;
            }
            TxtFields_KeyDown(i, 13);
            return;
        }
    QString resultado;
    const QString tag = c.Tag.trimmed();
    // An editor with no tag, such as the one for the payment code, gets the list of payment
    // methods.
    if (tag.isEmpty()) {
        resultado = ModCuentas::SeleccionaMedioDePago();
    } else if (Igual(tag, "V_TA_BANCOS")) {
        if (Dialogos().Consulta) resultado = Dialogos().Consulta(c);
    } else if (Igual(tag, "Serie")) {
        // Picking a cheque from the portfolio applies to supplier payments alone.
        if (!m.pEsProveedores || !Dialogos().Consulta) return;
        // the cheque pick list answers "bank|series-number"
        const QString elegido = Dialogos().Consulta(c);
        if (elegido.isEmpty()) return;
        // "011|A-123" splits into bank 011 and number A-123; AgregaCheque then separates the
        // series.
        const int barra = elegido.indexOf(QLatin1Char('|'));
        const QString numero = elegido.mid(barra + 1);
        AgregaCheque(elegido.left(barra), numero);
        if (!numero.trimmed().isEmpty()) {
            c.Text = MSFlexGrid2.Celda(0);
            EditKeyCode(40);
            MsflexKey(45);
            return;
        }
    } else if (Dialogos().Consulta) {
        Dialogos().Consulta(c);
    }
    if (!Igual(tag, "Fecha") && !Igual(tag, "Serie")) c.Text = resultado.trimmed();
    // A choice made for the in-cell editor is confirmed as if Enter had been pressed, so it is
    // validated, stored and followed by the move to the next cell.
    if (&c == &txtEdit2) {
        txtEdit2.Visible = true;
        TxtEdit2_KeyDown(13);
    }
}

// ---- accepting and cancelling ------------------------------------------------------------------

bool VentasTotales::ValidaAlicuotasIVA() const
{
    // Fails for a taxed net when the four rates add up to zero, except under company conditions 5
    // and 7. A net of 1000 with no rate is refused, and a net of zero passes.
    const Currency suma = Valor(QStringLiteral("AlicIva")) + Valor(QStringLiteral("AlicIVARec")) + Valor(QStringLiteral("AlicIVA2"))
                          + Valor(QStringLiteral("AlicIVA3"));
    const int cond = ModCfgMasUsadas::gCondIvaEmpresa;
    return !(suma.isZero() && !Valor(QStringLiteral("NetoGravado")).isZero() && cond != 5 && cond != 7);
}

void VentasTotales::CmdAceptar_Click()
{
    try {
        // The first press on the totals tab just shows the payments and the amount due; accepting
        // takes another press from there.
        if (Tab == 0 && TabVisibleFlag[1]) {
            MuestraVuelto();
            CambiaTab(1);
            return;
        }
        if (!m.pEsProveedores) {
            CampoValida(Campo(QStringLiteral("PorcentDescuento")));
            // The discount amount is validated here just when the focus is on it, that is, when
            // the operator may have left it half entered.
            if (mIndiceFoco == IndiceCampo(QStringLiteral("ImpDescuento"))) CampoValida(Campo(QStringLiteral("ImpDescuento")));
        }
        // From here on MediosPagoDefault does nothing, so the payments are accepted as they stand
        // in the grid.
        mAceptando = true;
        if (!ValidaAlicuotasIVA()) {
            MsgBox(QString::fromUtf8("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"),
                   MsgBoxStyle::Information, QStringLiteral("Aviso al Usuario"));
            return;
        }
        bool lerror = false;
        ObtieneTotales(lerror);
        if (lerror) return;
        // Nothing collected may mean that a code or an amount is still waiting in the quick entry
        // boxes, so Enter is simulated on both, code first, to bring them into the grid.
        if (Cur(TxtTot_Cobrado).isZero()) {
            ObtieneTotales(lerror);
            if (lerror) return;
            if (!TxtAux1.Text.isEmpty()) {
                int k = 13;
                TxtAux1_KeyPress(k);
            }
            if (!TxtAux2.Text.isEmpty()) {
                int k = 13;
                TxtAux2_KeyPress(k);
            }
        }
        Aceptar();
    } catch (const ProgramError&) {
        // the attempt ends; the window stays open
    }
}

void VentasTotales::Command2_Click()
{
    RunIgnoringErrors({[&] { CmdAceptar_Click(); }});
}

void VentasTotales::Command1_Click()
{
    // Set before accepting, so the flag is in place by the time the window closes; cancelling
    // clears it.
    gEnviarEmail = true;
    CmdAceptar_Click();
}

void VentasTotales::Aceptar()
{
    GrillaPagos& g = MSFlexGrid2;
    for (int i = 1; i < g.Rows(); ++i) {
        // A terminal line with a note shorter than two characters has not been charged yet.
        // Charging it writes a longer note, which keeps a later pass from charging it again.
        if (ModCuentas::EsMedioPagoPoint(g.TextMatrix(i, 0).trimmed())
            && g.TextMatrix(i, GrillaPagos::Observaciones).trimmed().size() < 2) {
            if (!ProcesarPagoPointFila(i)) {
                MsgBox(QStringLiteral("El pago con Mercado Pago Point no fue aprobado o fue cancelado."), MsgBoxStyle::Information,
                       QStringLiteral("Atencion"));
                mErrorValidacion = true;
                return;
            }
            // A successful charge accepts the window by itself, coming back through this method.
            // If that went through, going on would accept it twice.
            if (m.pAcepto) return;
        }
    }
    bool lerror = false;
    ObtieneTotales(lerror);
    // Saved ahead of validation, so the choice is remembered even if the window stays open.
    ModConfiguracion::GrabaCfg(ClaveRecibo(), ChkImprimeCobranza ? 1 : 0, QString(), false, QStringLiteral("DATOS"), true, false);
    if (!DatosValidos()) return;
    // The members are filled after validation has passed and before pAcepto is raised, so an
    // accepted window has its values loaded.
    CargarValores();
    m.pImprimirRecibo = ChkImprimeCobranza;
    m.pAcepto = true;
    mAceptando = false;
    m.pCargoMediosDePago = CargoMediosDePago();
    const Currency recargo = Cur(TxtImporteRecargo);
    // The surcharge becomes part of the sale: it is added to the debt and its own box is emptied,
    // so the sum of both stays the same. 1000 plus 50 becomes 1050 plus nothing.
    if (m.pCargoMediosDePago && recargo > Currency()) {
        Currency r = recargo;
        gFrmMvVentas().AgregoRegargo(r);
        TxtTot_Debitos = Plano(Cur(TxtTot_Debitos) + recargo);
        TxtImporteRecargo.clear();
        mAntPorcentDescuento = QStringLiteral("0");
        CampoValida(Campo(QStringLiteral("PorcentDescuento")));
        // CargarValores ran before the surcharge was added, so the net is read again.
        m.pNetoGravado = Cur(TextoDe(QStringLiteral("NETOGRAVADO")));
    }
    // Accepting without payments prints no receipt and drops the discounts and retentions totals.
    if (Tab == 0 || !CargoMediosDePago()) {
        m.pImprimirRecibo = false;
        mTotalDescuentos = Currency();
        m.mTotalRetGan = m.mTotalRetIB = m.mTotalRetIVA = Currency();
        if (TabVisibleFlag[1]) {
            CambiaTab(1);
            ++mIntentosAceptar;
            // Without payments, the first two attempts show the payments tab and stay there; the
            // third goes on to close the window.
            if (mIntentosAceptar < 3) return;
        }
    }
    Ocultar();
}

bool VentasTotales::DatosValidos()
{
    // The flag may still be up from an earlier attempt, so it is lowered before validation starts.
    // Checking stops at the first field or cell that fails.
    mErrorValidacion = false;
    for (int i = 0; i < TxtFields.size(); ++i) {
        CampoValida(TxtFields[i]);
        if (mErrorValidacion) return false;
    }
    GrillaPagos& g = MSFlexGrid2;
    for (int i = 1; i < g.Rows(); ++i) {
        // Lines with no code are skipped, as quick entry leaves a blank one at the end.
        if (g.TextMatrix(i, 0).isEmpty()) continue;
        g.Row = i;
        g.Col = 0;
        // Checks code, number, amount and due date, in that order, by passing each through the
        // in-cell editor as if it had been typed. TextPropiedades tells the validation which
        // column it is.
        for (int col : {0, 5, 7, 6}) {
            txtEdit2.Text = col == 7 ? Plano(Cur(g.TextMatrix(i, col))) : g.TextMatrix(i, col);
            TextPropiedades(txtEdit2, col);
            CampoValida(txtEdit2);
            if (mErrorValidacion) return false;
        }
    }
    return !mErrorValidacion;
}

void VentasTotales::CargarValores()
{
    MiembrosVentanaTotales& w = m;
    // Discount percentages are read as plain numbers, amounts as Currency, and the two tax rates
    // are kept as the text shown.
    auto dbl = [&](const char* c) { return ModFormato::ValorNumero(TextoDe(QString::fromLatin1(c))); };
    auto cur = [&](const char* c) { return Valor(QString::fromLatin1(c)); };
    w.pParcial = cur("Parcial");
    w.pDescuento = dbl("PorcentDescuento");
    w.pDescuento1 = dbl("PorcentDescuento1");
    w.pDescuento2 = dbl("PorcentDescuento2");
    w.pDescuento3 = dbl("PorcentDescuento3");
    w.pImporteDescuento = cur("ImpDescuento");
    w.pImporteDescuento1 = cur("ImpDescuento1");
    w.pImporteDescuento2 = cur("ImpDescuento2");
    w.pImporteDescuento3 = cur("ImpDescuento3");
    w.pSubtotal = cur("SubTOTAL");
    w.pAlicIVA = TextoDe(QStringLiteral("AlicIva"));
    w.pAlicIVARec = TextoDe(QStringLiteral("AlicIvaRec"));
    w.pImporteIVA = cur("ImporteIVA");
    w.pImporteIVARec = cur("ImpIVARec");
    w.pPercepcionIVA = cur("PercepIVA");
    w.pPercepcionIBrutos = cur("PercepIB");
    w.pImpuestoInterno = cur("ImpuestoInt");
    w.pNetoGravado = cur("NetoGravado");
    w.pNetoNoGravado = cur("NetoNoGravado");
    w.pTotal = cur("Total");
}

void VentasTotales::cmdCancelar_Click()
{
    // The flags are cleared before the window hides, so whoever opened it finds it not accepted
    // and with no receipt or e-mail pending.
    RunIgnoringErrors({
        [&] { gEnviarEmail = false; },
        [&] { mAceptando = false; },
        [&] { m.pImprimirRecibo = false; },
        [&] { m.pAcepto = false; },
        [&] { Ocultar(); },
    });
}
