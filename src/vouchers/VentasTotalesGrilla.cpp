// In-cell editing of the payment grid of the totals window.
#include "VentasTotales.h"

#include "Breves.h"
#include "ExtUtil.h"

namespace {

// Calling an unset std::function throws, so a question the host program did not supply counts as
// answered "no".
bool Pregunta(const std::function<bool(const QString&)>& f, const QString& c) { return f && f(c); }

} // namespace

// Decides by row, column and kind of payment. Row 0 holds the headings, and columns 1 and 3 hold
// descriptions that are not typed. The remaining locks depend on whether the window serves
// suppliers or customers.
bool VentasTotales::CeldaEditable(int fila, int col) const
{
    const GrillaPagos& g = MSFlexGrid2;
    if (fila <= 0 || fila >= g.Rows()) return false;
    const QString cpte = g.TextMatrix(fila, GrillaPagos::Cpte);
    const DialogosTotales& d = Dialogos();
    const bool efectivoOTarjeta = Pregunta(d.EsEfectivoORetencion, cpte) || Pregunta(d.EsTarjeta, cpte);
    // Bank code, series, number, due date and clearing: the columns that cash, retentions and
    // cards leave unused.
    const bool sinDatosBancarios = col == 8 || col == 5 || col == 4 || col == 6 || col == 2;
    if (col == 1 || col == 3) return false;
    if (m.pEsProveedores) {
        if (col == 15) return false;
        if (efectivoOTarjeta && sinDatosBancarios) return false;
        // A cheque that is not the firm's own keeps its due date, amount and clearing as they are.
        if (Pregunta(d.EsCheque, cpte) && !Pregunta(d.EsChequePropio, cpte) && (col == 7 || col == 6 || col == 8)) return false;
        if ((IgualRecortado(cpte, "PG") || IgualRecortado(cpte, "NCC")) && (col == 8 || col == 4)) return false;
    } else {
        if (efectivoOTarjeta && sinDatosBancarios) return false;
        if ((IgualRecortado(cpte, "NC") || IgualRecortado(cpte, "CB")) && (col == 8 || col == 4)) return false;
    }
    return true;
}

bool VentasTotales::MsflexGridEdt(int KeyAscii)
{
    GrillaPagos& g = MSFlexGrid2;
    if (!CeldaEditable(g.Row, g.Col)) return false;
    // A Moneda value above 1 closes the amount to typing: the cursor goes on to the next line
    // instead of opening the editor.
    if (g.Col == GrillaPagos::Importe && gExtUtil().ValorDouble(g.Celda(GrillaPagos::Moneda)) > 1) {
        PasoSiguienteFila();
        if (!m.pEsProveedores && m.pEsFacturaContado) MediosPagoDefault();
        return false;
    }
    txtEdit2.Visible = true;
    TextPropiedades(txtEdit2, g.Col);
    // Codes 0 to 32, such as Enter or space, open the editor on the cell's present text; another
    // key starts it afresh, so 53 opens it with "5".
    txtEdit2.Text = (KeyAscii >= 0 && KeyAscii <= 32) ? g.Celda(g.Col) : QString(QChar(KeyAscii));
    mControlEdicion = &txtEdit2;
    return true;
}

void VentasTotales::PasoSiguienteFila()
{
    GrillaPagos& g = MSFlexGrid2;
    if (g.Row < g.Rows() - 1) {
        ++g.Row;
    } else {
        g.AgregaFila();
        g.Row = g.Rows() - 1;
    }
    g.Col = 0;
}

void VentasTotales::MSFlexGrid2_LeaveCell()
{
    // Without this check a hidden editor's old text would overwrite the current cell.
    if (!txtEdit2.Visible) return;
    MSFlexGrid2.SetCelda(MSFlexGrid2.Col, txtEdit2.Text);
    txtEdit2.Visible = false;
}

void VentasTotales::EditKeyCode(int KeyCode)
{
    GrillaPagos& g = MSFlexGrid2;
    const QString cpte = g.Celda(GrillaPagos::Cpte);
    const DialogosTotales& d = Dialogos();
    const bool efectivoOTarjeta = Pregunta(d.EsEfectivoORetencion, cpte) || Pregunta(d.EsTarjeta, cpte);
    const bool ncCb = IgualRecortado(cpte, "NC") || IgualRecortado(cpte, "CB");
    // Stores into the current cell, so it has to run before Row or Col changes.
    auto confirma = [&] {
        MSFlexGrid2_LeaveCell();
        bool lerror = false;
        ObtieneTotales(lerror);
    };
    switch (KeyCode) {
    case 13:
        confirma();
        // Enter skips the columns a payment does not use. Cash goes 0, 7, next line; NC goes 0, 2,
        // 4, 5, 7, next line; a cheque goes 0, 2, 4, 5, 6, 7, 8, next line.
        switch (g.Col) {
        case 8: PasoSiguienteFila(); break;
        case 0: g.Col = efectivoOTarjeta ? 7 : 2; break;
        case 2: g.Col = 4; break;
        case 5: g.Col = ncCb ? 7 : 6; break;
        case 7:
            if (ncCb || efectivoOTarjeta) PasoSiguienteFila();
            else g.Col = 8;
            break;
        default:
            if (g.Col < GrillaPagos::Columnas - 1) ++g.Col;
            break;
        }
        break;
    case 27:
        // Hiding the editor without storing drops what was typed.
        txtEdit2.Visible = false;
        break;
    case 38:
        confirma();
        if (g.Row > 1) --g.Row;
        break;
    case 40:
        confirma();
        if (g.Row < g.Rows() - 1) {
            ++g.Row;
            g.Col = 0;
        }
        break;
    default:
        break;
    }
}

void VentasTotales::MsflexKey(int KeyCode)
{
    GrillaPagos& g = MSFlexGrid2;
    if (KeyCode == 46) {
        PagoCpteMPVaciaLinea(g.Row);
    } else if (KeyCode == 45) {
        const int debajo = g.Row + 1;
        g.AgregaFila();
        for (int r = g.Rows() - 1; r > debajo; --r)
            for (int c = 0; c < GrillaPagos::Columnas; ++c) g.SetTextMatrix(r, c, g.TextMatrix(r - 1, c));
        BlanqueaFila(g, debajo, 0);
    }
}

void VentasTotales::TxtEdit2_KeyDown(int KeyCode)
{
    if (KeyCode != 13 && KeyCode != 9) return;
    TextPropiedades(txtEdit2, MSFlexGrid2.Col);
    CampoValida(txtEdit2);
    const QString campo = txtEdit2.DataField;
    if (!mErrorValidacion) EditKeyCode(13);
    // The comparison ignores case because TextPropiedades writes the name as MP_Importe.
    if (campo.compare(QLatin1String("MP_IMPORTE"), Qt::CaseInsensitive) == 0) MediosPagoDefault();
}
