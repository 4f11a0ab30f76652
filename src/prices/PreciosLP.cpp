/*
 * Runs the entry rules of a dialog over one list view row of an article: its cost, eight class
 * prices and currency. The caller sets Lvw, Item, frmMA_Articulos and TasaIVAArt first; Form_Load
 * then copies the row into TxtFields and disables the classes locked for that list. Typing goes
 * through SetTexto, which evaluates the accept button again, and leaving class 1 or class 2 may
 * derive the other. CmdAceptar_Click checks the nine texts and only then writes them back to the
 * row, while cancelling unchecks the row; both end by setting Descargado.
 */
#include "PreciosLP.h"

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ValorNumerico.h"
#include "articles/rules/PrecioArticulo.h"
#include "articles/rules/CamposNumericos.h"
#include "Operator.h"

// The list grows with empty entries first, because a QStringList cannot be indexed past its end: a
// row of 3 entries that receives sub-item 12 ends up with 13.
void PreciosLP::Fila::SetSubItem(int i, const QString& t)
{
    while (SubItems.size() <= i) SubItems << QString();
    SubItems[i] = t;
}

PreciosLP::PreciosLP()
{
    for (int i = 0; i < 8; ++i) {
        TxtFields[i].DataField = QStringLiteral("Precio%1").arg(i + 1);
        lblPrecio[i] = QStringLiteral("Clase %1").arg(i + 1);
    }
    TxtFields[8].DataField = QStringLiteral("COSTO");
}

int PreciosLP::IndiceCampo(const QString& dataField) const
{
    for (int i = 0; i < int(TxtFields.size()); ++i)
        if (TxtFields[i].DataField.compare(dataField, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString PreciosLP::Texto(const QString& dataField) const
{
    const int i = IndiceCampo(dataField);
    return i < 0 ? QString() : TxtFields[i].Texto;
}

void PreciosLP::Form_Load()
{
    Descargado = false;
    if (frmMA_Articulos)
        for (int n = 1; n <= 8; ++n) lblPrecio[n - 1] = frmMA_Articulos->NombreClase(n);
    CantDecimales = int(gExtUtil().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    CargaDatosItem();
    CopiaMonedas();
    CargaPreciosLista();
}

void PreciosLP::Form_Activate()
{
    // A disabled class 1 takes no focus; the failure is no message.
    const int i = IndiceCampo(QStringLiteral("Precio1"));
    Foco = i >= 0 && TxtFields[i].Enabled ? i : -1;
}

void PreciosLP::CargaDatosItem()
{
    if (!Item) return;
    TxtFields[IndiceCampo(QStringLiteral("COSTO"))].Texto = Item->SubItem(3);
    // Class prices start at sub-item 4, so n = 1 reads 4 and n = 8 reads 11. The texts are set
    // directly and not through SetTexto, which is why the button is evaluated once at the end.
    for (int n = 1; n <= 8; ++n) TxtFields[IndiceCampo(QStringLiteral("Precio%1").arg(n))].Texto = Item->SubItem(3 + n);
    cboMonedaText = Item->SubItem(12);
    HabilitaAceptar();
}

void PreciosLP::CopiaMonedas()
{
    cboMonedaList.clear();
    if (frmMA_Articulos) cboMonedaList = frmMA_Articulos->ListaMonedas();
}

void PreciosLP::CargaPreciosLista()
{
    if (!Item) return;
    const bool compras = Lvw == QLatin1String("LvwCompras");
    const QString tipo = compras ? QStringLiteral("C") : QStringLiteral("V");
    const QString lista = Item->SubItem(2);
    const QString articulo =
        gExtUtil().LimitaLargo(frmMA_Articulos ? frmMA_Articulos->TextoCampo(QStringLiteral("IDARTICULO")) : QString(), 25);
    const QString condicion = QStringLiteral("IDLISTA = ") + Q(lista) + QStringLiteral(" AND IDARTICULO = ") + Q(articulo) +
                              QStringLiteral(" AND TIPOLISTA = ") + Q(tipo);
    const QString bloqueos = ModGlobal::gDB()
                                 .DatosTabla(QStringLiteral("V_MA_PRECIOS"), gExtUtil().LimitaLargo(lista, 4),
                                             QStringLiteral("ModificaPrecios"), QStringLiteral("IDLISTA"), 8, condicion,
                                             true, false)
                                 .toString();
    // The cost of a sale list is never typed here; a purchase list's always may be.
    TxtFields[IndiceCampo(QStringLiteral("COSTO"))].Enabled = compras;
    // The value read is searched for class digits: a text of "13" disables classes 1 and 3. One
    // digit per class makes the plain search enough. The loop only disables; it enables nothing
    // again.
    for (int n = 1; n <= 8; ++n)
        if (bloqueos.contains(QString::number(n))) TxtFields[IndiceCampo(QStringLiteral("PRECIO%1").arg(n))].Enabled = false;
}

void PreciosLP::HabilitaAceptar()
{
    // Only emptiness counts here; whether a text is a valid amount is checked by CmdAceptar_Click.
    for (const Campo& c : TxtFields) {
        if (c.Texto.isEmpty()) {
            cmdAceptarEnabled = false;
            return;
        }
    }
    cmdAceptarEnabled = !cboMonedaText.isEmpty();
}

void PreciosLP::SetTexto(int Index, const QString& texto)
{
    if (Index < 0 || Index >= int(TxtFields.size())) return;
    TxtFields[Index].Texto = texto;
    HabilitaAceptar();
}

void PreciosLP::cboMoneda_Click(const QString& texto)
{
    cboMonedaText = texto;
    HabilitaAceptar();
}

void PreciosLP::CampoValida(int Index)
{
    if (Index < 0 || Index >= int(TxtFields.size())) return;
    if (ModConfiguracion::Cfg(QStringLiteral("Clase2ConIVA")) != QLatin1String("SI")) return;
    const QString d = TxtFields[Index].DataField.toUpper();
    if (d != QLatin1String("PRECIO2") && d != QLatin1String("PRECIO1")) return;
    const Currency v = ModFormato::ValorImporte(TxtFields[Index].Texto); // the operator's text
    Currency r = gExtUtil().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("PIVA")));
    // The article's own rate wins over the configured general one when it is above zero. With no
    // rate or no amount the other class keeps its text.
    if (TasaIVAArt > Currency()) r = TasaIVAArt;
    if (r.isZero() || v.isZero()) return;
    // Class 2 is class 1 with its VAT.
    const PrecioArticulo::Iva iva{true, r};
    // With a rate of 21, typing 121 in class 2 puts 100 in class 1, and typing 100 in class 1 puts
    // 121 in class 2. SetTexto does not call CampoValida, so the derived field does not derive
    // back.
    if (d == QLatin1String("PRECIO2"))
        SetTexto(IndiceCampo(QStringLiteral("PRECIO1")), ModFormato::FmtMoneda(PrecioArticulo::SinIva(v, iva), CantDecimales, false, 0));
    else
        SetTexto(IndiceCampo(QStringLiteral("PRECIO2")), ModFormato::FmtMoneda(PrecioArticulo::ConIva(v, iva), CantDecimales, false, 0));
}

void PreciosLP::cmdDatosAct_Click()
{
    if (frmMA_Articulos) {
        QStringList campos{QStringLiteral("Costo")};
        for (int n = 1; n <= 8; ++n) campos << QStringLiteral("Precio%1").arg(n);
        // The article form's fields are the operator's texts, shown here as plain amounts.
        for (const QString& c : campos)
            TxtFields[IndiceCampo(c)].Texto = ModFormato::FmtPlano(ModFormato::ValorImporte(frmMA_Articulos->TextoCampo(c)));
        cboMonedaText = frmMA_Articulos->TextoMoneda();
    }
    HabilitaAceptar();
}

void PreciosLP::CmdAceptar_Click()
{
    if (!cmdAceptarEnabled) return;
    // The amounts go to the list row the article form saves: one that is no number, one the row
    // cannot hold or one below zero is refused here, naming the field, and the row keeps what it held.
    for (int i = 0; i < int(TxtFields.size()); ++i) {
        const QString t = TxtFields[i].Texto.trimmed();
        const QString refusado = ValorNumerico::Rechazo(ValidaCampos::NombreCampo(TxtFields[i].DataField), t);
        if (refusado.isEmpty()) continue;
        MsgBox(refusado, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador..."));
        Foco = i;
        return;
    }
    // Reached only after the nine texts passed, so a refusal never leaves the row partly written.
    if (Item) {
        Item->SetSubItem(3, Texto(QStringLiteral("Costo")));
        for (int n = 1; n <= 8; ++n) Item->SetSubItem(3 + n, Texto(QStringLiteral("Precio%1").arg(n)));
        Item->SetSubItem(12, cboMonedaText);
    }
    Descargado = true;
}

void PreciosLP::cmdCancelar_Click()
{
    // Only the check mark is removed; the sub-items keep the texts they had.
    if (Item) Item->Checked = false;
    Descargado = true;
}
