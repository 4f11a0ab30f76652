/*
 * Spreads a requested quantity over the positions, and optionally the lots, where an article has a
 * balance in one deposit. CargaDatos builds the grid from the balances, adds a row for stock
 * without a position, and then either restores an earlier allocation or proposes one. Editing, the
 * toolbar and the proposal all change just the quantity column, which is the state the total is
 * taken from. CmdAceptar_Click compares that total with Cantidad1 and writes the rows in use to
 * Posiciones and Lotes.
 */
#include "FrmLoteyPosicion.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "AyudasLotes.h"
#include "articles/rules/SerieLote.h"
#include "articles/rules/Stock.h"

using ModErrores::MuestraError;

namespace {

// The order must match the cell lists given to AgregaFila. ColCantidad has to stay last, because
// MsflexGridEdt refuses the columns before it and EditKeyCode takes the last column as the
// quantity.
constexpr int ColPosicion = 0, ColLote = 1, ColUnidad = 2, ColDisponible = 3, ColCantidad = 4;

using AyudasLotes::AnchoX;
using AyudasLotes::NumeroDe;
using AyudasLotes::NumeroTexto;
using AyudasLotes::Paso;

} // namespace

FrmLoteyPosicion::FrmLoteyPosicion(QWidget* parent)
    : VentanaLotes({QStringLiteral("FrmLoteyPosicion"), QStringLiteral("Posiciones"),
                    {QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                     QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"),
                     QStringLiteral("Proponer Automaticamente")},
                    5, QStringLiteral("background-color: #C0FFC0; font: italic 9pt \"Times New Roman\";"), true,
                    QStringLiteral("&Aceptar")},
                   parent)
{
    // Leaves just the heading row until CargaDatos brings the data.
    MSFlexGrid1->setRowCount(1);
    AyudasLotes::PreparaVentana(this);
}

bool FrmLoteyPosicion::TeclaAceptaEditor(int key) const
{
    // Return is changed to 13, the carriage return code, before ExtForm is asked; other keys are
    // passed on unchanged. EditKeyCode accepts both forms.
    ExtForm ef;
    int codigo = key == Qt::Key_Return ? 13 : key;
    return ef.EsTeclaAceptar(codigo);
}

// ---- grid access -------------------------------------------------------------------------------

void FrmLoteyPosicion::AgregaFila(const QStringList& celdas)
{
    // Counts the data rows, the deposit row included, so that ProponeCantidades can tell when
    // there is a single place to put the quantity. Rows added in another way would not be counted.
    VentanaLotes::AgregaFila(celdas);
    ++m_filasDatos;
}

// ---- load --------------------------------------------------------------------------------------

void FrmLoteyPosicion::CargaDatos()
{
    // EsPosicionYLote must be settled first, since the title, the headings, the query and the lot
    // column depend on it. Each step is guarded by itself, so one that fails does not keep the
    // later ones from running.
    Paso([&] { EsPosicionYLote = EsPosicion && EsLote; });
    Paso([&] {
        if (EsPosicionYLote)
            setWindowTitle(QStringLiteral("Posiciones y Lotes (Deposito: ") + Deposito + QStringLiteral(")"));
        else if (EsPosicion)
            setWindowTitle(QStringLiteral("Posiciones (Deposito: ") + Deposito + QStringLiteral(")"));
        else if (EsLote)
            setWindowTitle(QStringLiteral("Números de Lote (Deposito: ") + Deposito + QStringLiteral(")"));
    });
    Paso([&] { MuestraArticulo(); });
    Paso([&] { InicializaGrid(); });
    Paso([&] { VerificaAnteriores(); });
    // Puts the cursor on the quantity of the last row, the one column that can be typed in.
    Paso([&] { SetCurrentCell(Rows() - 1, ColCantidad); });
    Paso([&] { AjustaColumnas(); });
}

void FrmLoteyPosicion::InicializaGrid()
{
    MSFlexGrid1->clear();
    MSFlexGrid1->setColumnCount(5);
    MSFlexGrid1->setRowCount(1);
    // Both values describe the rows just removed. Without this reset a second load would go on
    // counting from the old total and could treat an ordinary row as the deposit row.
    m_filasDatos = 0;
    m_filaDeposito = -1;
    if (!EsPosicion)
        return;
    SetTextMatrix(0, ColPosicion, QStringLiteral("POSICION"));
    if (EsPosicionYLote)
        SetTextMatrix(0, ColLote, QStringLiteral("LOTE"));
    SetTextMatrix(0, ColUnidad, QStringLiteral("UNIDAD"));
    SetTextMatrix(0, ColDisponible, QStringLiteral("DISPONIBLE"));
    SetTextMatrix(0, ColCantidad, QStringLiteral("CANT."));
    // Without lots this column gets neither heading nor text, so AjustaColumnas finds nothing to
    // measure and it stays hidden.
    if (!EsPosicionYLote)
        MSFlexGrid1->setColumnWidth(ColLote, 0);
}

void FrmLoteyPosicion::VerificaAnteriores()
{
    QStringList posiciones, cantidades, lotes;
    // Only an earlier allocation needs taking apart; otherwise the three lists stay empty and a
    // proposal is made further down.
    if (EsConsultaDePosicionLote)
        DescomponeAnteriores(posiciones, cantidades, lotes);

    DB_Dll& db = ModGlobal::gDB();
    const QString dep = DB_Dll::SQLValue(gExtUtil().LimitaLargo(Deposito, 4), QStringLiteral("'"));
    const QString art = DB_Dll::SQLValue(gExtUtil().LimitaLargo(Articulo, 25), QStringLiteral("'"));
    const QString columnas = EsPosicionYLote
        ? QStringLiteral("AC_SALDOSLAYOUT.idposicion, AC_SALDOSLAYOUT.nrolote, AC_SALDOSLAYOUT.idunidadbase, ")
        : QStringLiteral("AC_SALDOSLAYOUT.idposicion, AC_SALDOSLAYOUT.idunidadbase, ");
    // The inner join drops balances without a position, since a null matches nothing; the second
    // query picks those up. The order by lot, then the position's entry order, is also the order
    // in which the proposal uses the stock.
    const QString sql = QStringLiteral("SELECT ") + columnas
        + QStringLiteral("isnull(AC_SALDOSLAYOUT.saldo,0) AS disponible FROM AC_SALDOSLAYOUT INNER JOIN ma_posiciones ON "
                         "AC_SALDOSLAYOUT.iddeposito = ma_posiciones.iddeposito AND AC_SALDOSLAYOUT.idposicion = "
                         "ma_posiciones.idposicion WHERE ac_saldoslayout.IDDEPOSITO = ")
        + dep + QStringLiteral(" AND ac_saldoslayout.idarticulo = ") + art
        + QStringLiteral(" AND ac_saldoslayout.saldo > 0 ORDER BY ac_saldoslayout.nrolote, ma_posiciones.ordeningreso, "
                         "ac_saldoslayout.idposicion");
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    ExtUtil& u = gExtUtil();
    while (rs && rs->isOpen() && !rs->eof()) {
        const QString unidad = gExtUtil().LimitaLargo(rs->field(QStringLiteral("idunidadbase")).toString(), 4);
        // The balance is converted with the row's base unit and IUNIDAD, because the row is shown
        // in IUNIDAD and its available amount is compared with quantities typed in that unit.
        const double disp = Stock::ConvierteCantidadEquivalenteInversa(
            Articulo, IUNIDAD, u.ValorDouble(u.ValorCampo(rs->field(QStringLiteral("disponible")))), unidad);
        AgregaFila({u.ValorCampoTexto(rs->field(QStringLiteral("idposicion"))),
                    EsPosicionYLote ? u.ValorCampoTexto(rs->field(QStringLiteral("nrolote"))) : QString(), IUNIDAD,
                    NumeroTexto(disp), QStringLiteral("0")});
        rs->moveNext();
    }
    db.CierraRecordset(rs);

    // Stock of the deposit that has no position gets one row of its own, placed after the
    // positions, so a proposal reaches it last.
    const QString sqlDep = QStringLiteral("SELECT ISNULL(SALDO,0) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO = ") + dep
                           + QStringLiteral(" AND IDARTICULO = ") + art + QStringLiteral(" AND idposicion is null");
    db.AbrirRecordset(sqlDep, rs, nullptr, 0, 1, -1, true);
    if (rs && rs->isOpen() && !rs->eof()) {
        AgregaFila({QStringLiteral("DEPOSITO ") + Deposito, QString(), QString(),
                    NumeroTexto(u.ValorDouble(rs->field(QStringLiteral("SALDO")))), QStringLiteral("0")});
        // The row is remembered by number because its first cell holds a caption and not a
        // position; restoring and accepting both have to treat it differently.
        m_filaDeposito = Rows() - 1;
    }
    db.CierraRecordset(rs);

    if (!EsConsultaDePosicionLote) {
        ProponeCantidades();
        return;
    }
    // The previous allocation, item by item: the first row of its position (and lot) takes it.
    for (int i = 0; i < posiciones.size(); ++i) {
        // For the items "A1*5" and "*2", the row of A1 takes 5 and the deposit row takes 2, since
        // an empty position stands for the deposit. An item whose position has no row now is left
        // out, and its quantity is then missing from the total.
        const QString pos = posiciones[i];
        const QString lote = lotes.value(i);
        if (pos.isEmpty()) {
            if (m_filaDeposito > 0)
                SetTextMatrix(m_filaDeposito, ColCantidad, cantidades.value(i));
            continue;
        }
        for (int f = 1; f < Rows(); ++f) {
            // The caption "DEPOSITO ..." must not be mistaken for a position of that name.
            if (f == m_filaDeposito)
                continue;
            if (TextMatrix(f, ColPosicion).compare(pos, Qt::CaseInsensitive) != 0)
                continue;
            if (EsPosicionYLote && TextMatrix(f, ColLote).compare(lote, Qt::CaseInsensitive) != 0)
                continue;
            SetTextMatrix(f, ColCantidad, cantidades.value(i));
            break;
        }
    }
}

void FrmLoteyPosicion::DescomponeAnteriores(QStringList& posiciones, QStringList& cantidades, QStringList& lotes)
{
    try {
        // Splits "|A1*5|B2*3|" into positions A1, B2 and quantities 5, 3. The opening bar may be
        // missing, but the closing one is required: text left after the last bar raises the error
        // below.
        QString texto = PosicionesAnteriores.trimmed();
        if (texto.startsWith(QLatin1Char('|')))
            texto.remove(0, 1);
        QStringList items;
        while (texto.contains(QLatin1Char('|'))) {
            const int p = texto.indexOf(QLatin1Char('|'));
            items << texto.left(p).trimmed();
            texto = texto.mid(p + 1);
            if (texto.trimmed().isEmpty())
                break;
        }
        if (!texto.trimmed().isEmpty())
            throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"));
        for (const QString& it : items) {
            // The first "*" parts position from quantity, so a position cannot contain one. An
            // item without "*" raises an error, even an empty one between two bars.
            const int a = it.indexOf(QLatin1Char('*'));
            if (a < 0)
                throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"));
            posiciones << it.left(a);
            cantidades << it.mid(a + 1);
        }
        // The lots are read last, and lot i belongs to position i. If an item above fails, the
        // error is shown, the items read before it stay in the lists and the lots stay empty.
        lotes = SerieLote::DescomponeSerieLote(LotesAnteriores);
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QStringLiteral("Cuenta_Series_Y_Lotes%"));
    }
}

void FrmLoteyPosicion::AjustaColumnas()
{
    for (int c = 0; c < MSFlexGrid1->columnCount(); ++c) {
        // The widest text of the column, heading included, sets its width; a column without text
        // keeps the width it had.
        int n = 0;
        for (int f = 0; f < Rows(); ++f)
            n = std::max(n, int(TextMatrix(f, c).size()));
        if (n > 0)
            MSFlexGrid1->setColumnWidth(c, AnchoX(this, n));
    }
}

// ---- quantities --------------------------------------------------------------------------------

void FrmLoteyPosicion::ProponeCantidades()
{
    double resto = Cantidad1;
    // A single row takes the whole quantity, even more than it has available: 10 requested with 4
    // available still proposes 10.
    if (m_filasDatos == 1) {
        SetTextMatrix(1, ColCantidad, NumeroTexto(resto));
        return;
    }
    // Otherwise the rows are filled from the top, each up to what it has: 5 requested with 2, 1
    // and 6 available gives 2, 1 and 2. A remainder that fits nowhere is left out and shows up in
    // the total check.
    for (int f = 1; f < Rows() && resto != 0; ++f) {
        const double actual = NumeroDe(TextMatrix(f, ColCantidad));
        const double disp = NumeroDe(TextMatrix(f, ColDisponible));
        if (resto + actual <= disp) {
            SetTextMatrix(f, ColCantidad, NumeroTexto(resto + actual));
            resto = 0;
        } else {
            SetTextMatrix(f, ColCantidad, NumeroTexto(disp));
            // Taken from the whole column and not by subtracting disp, since the row may have held
            // a quantity before.
            resto = Cantidad1 - SumaFilas(-1);
        }
    }
}

// The row MenosCual is left out; -1 leaves out none. After a read error the partial sum is
// returned once the error has been shown.
double FrmLoteyPosicion::SumaFilas(int MenosCual)
{
    double total = 0;
    try {
        for (int f = 1; f < Rows(); ++f)
            if (f != MenosCual)
                total += NumeroDe(TextMatrix(f, ColCantidad));
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QStringLiteral("SumaFilas#"));
    }
    return total;
}

bool FrmLoteyPosicion::ValidaCantidadCantidadPedida()
{
    try {
        // The match has to be exact, in both directions. An error counts as no match, so the
        // acceptance is not let through by it.
        return SumaFilas(-1) == Cantidad1;
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QString());
        return false;
    }
}

// ---- editing -----------------------------------------------------------------------------------

void FrmLoteyPosicion::Text_Propiedades(QLineEdit* Texto, int col)
{
    SetDataField(Texto, QString());
    SetTag(Texto, QString());
    Texto->setMaxLength(25);
    // The marks are cleared above because the editor is reused from cell to cell. "Cantidad" is
    // the mark that makes CampoValida check the text; without it the value is taken as it is.
    if (col == ColCantidad) {
        SetDataField(Texto, QStringLiteral("Cantidad"));
        Texto->setMaxLength(32767); // no limit
    }
}

void FrmLoteyPosicion::MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii)
{
    const int col = MsFlexGrid->currentColumn();
    // Covers the read-only columns and also -1, when there is no current cell.
    if (col < ColCantidad)
        return;
    Text_Propiedades(Edt, col);
    AbreEditor(MsFlexGrid, Edt, MsFlexGrid->currentRow(), col, KeyAscii);
}

void FrmLoteyPosicion::CampoValida(QLineEdit* Texto)
{
    // The flag is cleared before anything else, so a rejection of an earlier text does not carry
    // over to this one.
    m_campoInvalido = false;
    if (DataFieldOf(Texto).compare(QStringLiteral("Cantidad"), Qt::CaseInsensitive) != 0)
        return;
    QString mensaje;
    try {
        const QString t = Texto->text().trimmed();
        // Comes before the comparisons because a text that is not a number reads as 0 and would
        // pass them. Typed quantities may not exceed the row's available amount: with 4 available,
        // 4 is accepted and 5 is refused.
        mensaje = RechazoCantidad(t);
        if (mensaje.isEmpty() && NumeroDe(t) < 0)
            mensaje = QStringLiteral("La Cantidad no puede ser Menor a Cero");
        else if (mensaje.isEmpty() && NumeroDe(t) > NumeroDe(TextMatrix(Row(), ColDisponible)))
            mensaje = QStringLiteral("No hay disponible para esa posicion");
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QStringLiteral("CampoValida"));
        return;
    }
    RechazaCampo(mensaje);
}

void FrmLoteyPosicion::EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int /*Shift*/)
{
    if (KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter || KeyCode == 13) {
        // The focus goes back to the grid and the text is written before the position is read, so
        // the move below starts from the cell that was edited.
        MsFlexGrid->setFocus();
        EscribeEditor();
        // Enter goes down the quantity column row by row, and from the last row to the accept
        // button, so a whole allocation can be typed without the mouse.
        if (MsFlexGrid->currentColumn() == MsFlexGrid->columnCount() - 1) {
            if (MsFlexGrid->currentRow() < MsFlexGrid->rowCount() - 1)
                MsFlexGrid->setCurrentCell(MsFlexGrid->currentRow() + 1, MsFlexGrid->currentColumn());
            else
                CmdAceptar->setFocus();
        }
    } else {
        TeclaComunEditor(MsFlexGrid, Edt, KeyCode);
    }
}

// ---- toolbar, accept and cancel ----------------------------------------------------------------

void FrmLoteyPosicion::Toolbar1_ButtonClick(int Index)
{
    const int fila = Row();
    // Copying and clearing act below the current row and only when the cursor is in the quantity
    // column, so positions, lots and available amounts cannot be overwritten.
    if (Index == 1 && Col() == ColCantidad) {
        const QString t = TextMatrix(fila, ColCantidad).trimmed();
        for (int f = fila + 1; f < Rows(); ++f)
            SetTextMatrix(f, ColCantidad, t);
    } else if (Index == 2 && Col() == ColCantidad) {
        for (int f = fila + 1; f < Rows(); ++f)
            SetTextMatrix(f, ColCantidad, QStringLiteral("0"));
    } else if (Index == 3) {
        // The column must be zeroed first because ProponeCantidades adds to what a row holds. With
        // several rows and 5 requested, a first row already at 5 of 8 available would be raised to
        // 8.
        for (int f = 1; f < Rows(); ++f)
            SetTextMatrix(f, ColCantidad, QStringLiteral("0"));
        ProponeCantidades();
        SetCurrentCell(Rows() - 1, ColCantidad);
    }
}

void FrmLoteyPosicion::CmdAceptar_Click()
{
    // With a different total, AjustaCantidadPedida has to agree; if it does not, the window stays
    // open and Posiciones and Lotes keep their values.
    if (!ValidaCantidadCantidadPedida()
        && !AjustaCantidadPedida(Cantidad1, SumaFilas(-1),
                                 QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ")))
        return;
    if (EsPosicion) {
        QString pos = QStringLiteral("|"), lot = QStringLiteral("|");
        for (int f = 1; f < Rows(); ++f) {
            // Rows without a quantity are left out of both lists, so the items follow the rows in
            // use and not the grid's row numbers.
            const QString q = TextMatrix(f, ColCantidad).trimmed();
            if (q.isEmpty() || q == QLatin1String("0"))
                continue;
            const bool deposito = f == m_filaDeposito;
            // The deposit row is written with an empty position, the form VerificaAnteriores
            // expects. Position A1 with lot L1 and quantity 5, plus 2 from the deposit, gives
            // "|A1*5|*2|" and "|L1||".
            pos += (deposito ? QString() : TextMatrix(f, ColPosicion)) + QLatin1Char('*') + q + QLatin1Char('|');
            // An item is added here for every one added to the positions, even when the lot is
            // blank, because the two lists are matched by index when they are read back.
            lot += (deposito ? QString() : TextMatrix(f, ColLote).trimmed()) + QLatin1Char('|');
        }
        Posiciones = pos;
        // Without lots the second list would hold nothing but bars, so Lotes is left as it was.
        if (EsPosicionYLote)
            Lotes = lot;
    }
    Oculta();
}
