/*
 * Fills a grid for one article and deposit, lets the operator edit it, and turns it back into "|"
 * lists on acceptance. CargaDatos reads the public variables, so they must be set before it runs;
 * it settles the mode, sizes the grid, loads earlier codes or stock records and proposes
 * quantities. Row 0 holds the headings as ordinary cells, so data loops start at row 1.
 * EsConsultaDeSerieLote chooses between stock selection, with stock in column 2 and quantity in
 * column 3, and entry, with the code in column 1. CmdAceptar_Click leaves the results in Lotes and
 * Series.
 */
#include "FrmCargaLotesySeries.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "AyudasLotes.h"
#include "articles/rules/SerieLote.h"

using ModErrores::MuestraError;

namespace {

using AyudasLotes::AnchoX;
using AyudasLotes::NumeroDe;
using AyudasLotes::NumeroTexto;
using AyudasLotes::Paso;

// A lot key: the lot followed by the separator, with no serial part.
bool EsClaveDeLote(const QString& item)
{
    // The first separator must also be the last character, with something before it. Writing ÿ for
    // QChar(255), "L1ÿ" passes, "L1ÿS9" fails because a serial follows, and "ÿ" fails because the
    // lot is blank.
    const int p = item.indexOf(QChar(255));
    return p > 0 && p == item.size() - 1;
}

} // namespace

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget* parent)
    : VentanaLotes({QStringLiteral("FrmCargaLotesySeries"), QStringLiteral("Numeros de Serie"),
                    {QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                     QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada")},
                    2, QStringLiteral("font: italic 9pt \"Times New Roman\";"), false, QStringLiteral("F2 &Aceptar")},
                   parent)
{
    AyudasLotes::PreparaVentana(this);
}

// ---- grid access -------------------------------------------------------------------------------

QString FrmCargaLotesySeries::ClaveFila(int fila) const
{
    // This must stay the same key form that Lotes holds, because VerificaAnteriores searches Lotes
    // for it. A row without a serial gives a key ending in the separator, which EsClaveDeLote
    // accepts.
    return TextMatrix(fila, 0).trimmed() + Separador() + TextMatrix(fila, 1).trimmed();
}

// Gives one item per data row, with "-" for a blank cell, so that item n still belongs to row n:
// cells "A", "" and "C" give "|A|-|C|". With no data rows only the bar is left and the result is
// an empty string.
QString FrmCargaLotesySeries::ListaColumna(int col) const
{
    QString l = QStringLiteral("|");
    for (int f = 1; f < Rows(); ++f) {
        const QString t = TextMatrix(f, col).trimmed();
        l += (t.isEmpty() ? QStringLiteral("-") : t) + QLatin1Char('|');
    }
    return gExtUtil().QuitaCaracteres(l, QStringLiteral("|")).trimmed().isEmpty() ? QString() : l;
}

// ---- load --------------------------------------------------------------------------------------

void FrmCargaLotesySeries::CargaDatos()
{
    // The steps are guarded one by one, so a failure in one does not stop the next. Their order
    // matters: the mode flags decide the grid's shape, the rows must be loaded before the stock
    // taken by other lines is subtracted, and the widths are measured once the texts are in place.
    Paso([&] {
        m_formatoSerieAsterisco = ModConfiguracion::Cfg(QStringLiteral("ART_FormatoSerieAsterisco")).trimmed().compare(
                                      QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    });
    Paso([&] { EsSerieYLote = EsSerie && EsLote; });
    Paso([&] {
        const QString dep = QStringLiteral(" (Deposito: ") + Deposito + QStringLiteral(")");
        if (EsTalle) {
            setWindowTitle(QStringLiteral("Talles, Colores, Sexo") + dep);
            // With both flags set, size-colour-sex codes go on as serials alone: EsSerie stays
            // true, so in entry mode CmdAceptar_Click returns them in Series.
            if (EsSerieYLote) {
                EsSerieYLote = false;
                EsLote = false;
            }
        } else if (EsSerieYLote) {
            setWindowTitle(QStringLiteral("Números de Lote y Serie") + dep);
        } else if (EsSerie) {
            setWindowTitle(QStringLiteral("Números de Serie") + dep);
        } else if (EsLote) {
            setWindowTitle(QStringLiteral("Números de Lote") + dep);
        }
    });
    Paso([&] { MuestraArticulo(); });
    Paso([&] { InicializaGrid(); });
    Paso([&] { VerificaAnteriores(); });
    Paso([&] { VerificaExistenciasEnGrilla(); });
    Paso([&] { AjustaColumnas(); });
}

void FrmCargaLotesySeries::InicializaGrid()
{
    // Stock selection starts from the heading row alone, because VerificaAnteriores appends a row
    // per record. Entry mode needs its rows up front, since earlier codes are written into rows
    // that already exist.
    if (EsConsultaDeSerieLote) {
        MSFlexGrid1->clear();
        MSFlexGrid1->setColumnCount(4);
        MSFlexGrid1->setRowCount(1);
        SetTextMatrix(0, 0, EsTalle ? QStringLiteral("TALLE-COLOR-SEXO") : QStringLiteral("LOTE"));
        SetTextMatrix(0, 1, QStringLiteral("SERIE"));
        SetTextMatrix(0, 2, QStringLiteral("CANT. STOCK"));
        SetTextMatrix(0, 3, QStringLiteral("CANT. "));
        MSFlexGrid1->setColumnWidth(1, AnchoX(this, 25));
        MSFlexGrid1->setColumnWidth(0, AnchoX(this, 18));
        MSFlexGrid1->setColumnWidth(2, AnchoX(this, 12));
        MSFlexGrid1->setColumnWidth(3, AnchoX(this, 25));
        if (!EsSerie)
            MSFlexGrid1->setColumnWidth(1, 0);
        if (!EsLote)
            MSFlexGrid1->setColumnWidth(0, 0);
        return;
    }
    // One row per unit plus the headings: a quantity of 3 gives 4 rows. A fractional quantity is
    // rounded to a whole number of rows.
    MSFlexGrid1->setRowCount(int(std::nearbyint(Cantidad + 1)));
    if (EsSerie) {
        SetTextMatrix(0, 1, QStringLiteral("Número de Serie"));
        MSFlexGrid1->setColumnWidth(1, AnchoX(this, 25));
    }
    MSFlexGrid1->setColumnWidth(0, 0);
}

void FrmCargaLotesySeries::VerificaAnteriores()
{
    ExtUtil& u = gExtUtil();
    if (!EsConsultaDeSerieLote) {
        // With both serials and lots, entry mode returns its codes in Series alone, so only
        // SeriesAnteriores is read back. Otherwise the two lists are joined, which works as a
        // plain choice when one of them is empty.
        QString fuente = EsSerieYLote ? SeriesAnteriores : SeriesAnteriores + LotesAnteriores;
        if (u.QuitaCaracteres(fuente, QStringLiteral("|")).trimmed().isEmpty())
            return;
        fuente = fuente.trimmed();
        // Leading bars would otherwise become blank first rows. "|A|B|" becomes "A|B|", which puts
        // A in row 1 and B in row 2. Text after the last bar is not loaded, so a list has to end
        // in a bar.
        for (int i = 0; i < 2 && fuente.startsWith(QLatin1Char('|')); ++i)
            fuente.remove(0, 1);
        int fila = 1;
        while (fuente.contains(QLatin1Char('|')) && !fuente.trimmed().isEmpty()) {
            const int p = fuente.indexOf(QLatin1Char('|'));
            if (fila >= Rows())
                return; // items beyond the last row are not shown
            SetTextMatrix(fila++, 1, fuente.left(p));
            fuente = fuente.mid(p + 1);
        }
        return;
    }

    DB_Dll& db = ModGlobal::gDB();
    // The sort order decides which lots are used first, since the quantity is later spread from
    // the top row down.
    const QString sql = QStringLiteral("SELECT * FROM STK_SERIES_Y_LOTES WHERE IdArticulo = ")
                        + DB_Dll::SQLValue(u.LimitaLargo(Articulo, 25), QStringLiteral("'"))
                        + QStringLiteral(" AND CANTIDAD > 0 AND IDDEPOSITO = ") + DB_Dll::SQLValue(Deposito, QStringLiteral("'"))
                        + QStringLiteral(" ORDER BY NROLOTE, NROSERIE");
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    int registros = 0;
    while (rs && rs->isOpen() && !rs->eof()) {
        const QString serie = u.ValorCampoTexto(rs->field(QStringLiteral("NroSerie")));
        if (EsSerie)
            AgregaFila({QString(), serie, QString(), QString()});
        else
            AgregaFila({u.ValorCampoTexto(rs->field(QStringLiteral("NroLote"))), serie,
                        NumeroTexto(u.ValorDouble(rs->field(QStringLiteral("Cantidad")))), QString()});
        ++registros;
        rs->moveNext();
    }
    db.CierraRecordset(rs);

    // Previous lots that have no stock any more come back as rows of their own.
    const QStringList previos = SerieLote::DescomponeSerieLote(Lotes);
    // The keys are built from the lot column alone, so an earlier lot counts as present when a row
    // has that lot, whatever its serial.
    QStringList claves;
    for (int f = 1; f < Rows(); ++f)
        claves << TextMatrix(f, 0).trimmed() + Separador();
    for (const QString& item : previos) {
        if (!EsClaveDeLote(item))
            continue;
        if (claves.contains(item, Qt::CaseInsensitive))
            continue;
        AgregaFila({item.left(item.size() - 1), QString(), QStringLiteral("0"), QStringLiteral("0")});
        // Remembering the key keeps a lot that is repeated in Lotes from getting a second row.
        claves << item;
    }

    // Without stock records the method ends here, so rows just added for earlier lots keep their
    // zero quantity and no blank row follows them.
    if (registros == 0)
        return;
    AgregaFila({QString(), QString(), QString(), QString()});
    if (!Lotes.isEmpty()) {
        for (int f = 1; f < Rows(); ++f) {
            // Lotes and Series run in parallel, as CmdAceptar_Click writes them, so the position
            // of the row's key in Lotes is also the position of its quantity in Series. Position 0
            // means the key is not there and the cell is left alone.
            const int pos = SerieLote::Busca_Lotes_Series(Lotes, ClaveFila(f));
            if (pos != 0)
                SetTextMatrix(f, 3, NumeroTexto(NumeroDe(SerieLote::ExtraeSerieLote(Series, pos))));
        }
    } else {
        // During the load this spread is provisional: VerificaExistenciasEnGrilla runs next and,
        // while Lotes is empty, resets column 3 and proposes again from the reduced stock.
        CompletaCantidades();
    }
}

void FrmCargaLotesySeries::VerificaExistenciasEnGrilla()
{
    if (!EsConsultaDeSerieLote)
        return;
    Paso([&] {
        if (LotesExistentes.isEmpty())
            return;
        // The two lists are matched by index: quantity i belongs to key i. A missing quantity
        // comes back as an empty text and counts as 0.
        const QStringList claves = SerieLote::DescomponeSerieLote(LotesExistentes);
        const QStringList cantidades = SerieLote::DescomponeSerieLote(SeriesExistentes);
        QStringList filas;
        for (int f = 1; f < Rows(); ++f)
            filas << TextMatrix(f, 0).trimmed() + Separador();
        for (int i = 0; i < claves.size(); ++i) {
            if (!EsClaveDeLote(claves[i]))
                continue;
            // This overload of indexOf needs the whole text to match, so lot "A1" does not hit
            // "A10". The escape keeps characters such as "." or "+" in a lot from acting as a
            // pattern.
            const int f = filas.indexOf(QRegularExpression(QRegularExpression::escape(claves[i]),
                                                           QRegularExpression::CaseInsensitiveOption));
            if (f < 0)
                continue;
            // Index 0 of filas is grid row 1, hence f + 1. The stock is read back from the cell
            // each time, so repeated keys add up: 10 in stock with 4 and then 3 taken leaves 3.
            SetTextMatrix(f + 1, 2, NumeroTexto(NumeroDe(TextMatrix(f + 1, 2)) - NumeroDe(cantidades.value(i))));
        }
    });
    Paso([&] {
        // Quantities restored from an earlier choice must survive, so the proposal is made only
        // while Lotes is empty. It comes after the subtraction because it has to work from what is
        // still free.
        if (!Lotes.isEmpty())
            return;
        for (int f = 1; f < Rows(); ++f)
            SetTextMatrix(f, 3, QStringLiteral("0"));
        ProponeCantidades();
    });
}

void FrmCargaLotesySeries::ProponeCantidades()
{
    // Fills the rows from the top, each up to its stock. For 10 units and stocks of 4, 3 and 8 the
    // rows get 4, 3 and 3. What no row can hold stays unassigned, and the total check on
    // acceptance then finds the difference.
    double resto = Cantidad;
    for (int f = 1; f < Rows() && resto != 0; ++f) {
        const double actual = NumeroDe(TextMatrix(f, 3));
        const double stock = NumeroDe(TextMatrix(f, 2));
        if (resto + actual <= stock) {
            SetTextMatrix(f, 3, NumeroTexto(resto + actual));
            resto = 0;
        } else {
            SetTextMatrix(f, 3, NumeroTexto(stock));
            // The remainder is worked out again from the whole column because the row may already
            // have held a quantity that was just replaced.
            resto = Cantidad - SumaFilas(-1);
        }
    }
}

void FrmCargaLotesySeries::CompletaCantidades()
{
    // Unlike ProponeCantidades, this may go past the stock: the first row showing 0 takes whatever
    // is left. For 10 units, stocks of 3 and 4 and then the blank row give 3, 4 and 3.
    double resto = Cantidad;
    for (int f = 1; f < Rows(); ++f) {
        double parte = NumeroDe(TextMatrix(f, 2));
        if (parte > resto)
            parte = resto;
        if (parte == 0 && resto > 0)
            parte = resto;
        resto -= parte;
        SetTextMatrix(f, 3, NumeroTexto(parte));
        if (resto <= 0)
            break;
    }
}

void FrmCargaLotesySeries::CompletaTodoIgual()
{
    // Only blank cells take the first row's code, so codes already typed further down are kept. A
    // blank first row changes nothing.
    const QString primero = TextMatrix(1, 1).trimmed();
    for (int f = 1; f < Rows(); ++f)
        Paso([&] {
            if (TextMatrix(f, 1).trimmed().isEmpty())
                SetTextMatrix(f, 1, primero);
        });
}

void FrmCargaLotesySeries::AjustaColumnas()
{
    for (int c = 0; c < Cols(); ++c) {
        // The heading counts as text too. A column with no text at all keeps its width, which is
        // how the untitled column 0 of entry mode stays hidden.
        int n = 0;
        for (int f = 0; f < Rows(); ++f)
            n = std::max(n, int(TextMatrix(f, c).size()));
        if (n > 0)
            MSFlexGrid1->setColumnWidth(c, AnchoX(this, n));
    }
}

// Adds up column 3 without the row MenosCual; -1 matches no row and so gives the full total. If
// reading fails, the error is shown and the sum reached so far is returned.
double FrmCargaLotesySeries::SumaFilas(int MenosCual)
{
    double total = 0;
    try {
        for (int f = 1; f < Rows(); ++f)
            if (f != MenosCual)
                total += NumeroDe(TextMatrix(f, 3));
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QStringLiteral("SumaFilas#"));
    }
    return total;
}

bool FrmCargaLotesySeries::ValidaCantidadCantidadPedida()
{
    // The comparison is exact, so a total above the requested quantity fails just like one below
    // it.
    return SumaFilas(-1) == Cantidad;
}

// ---- editing -----------------------------------------------------------------------------------

void FrmCargaLotesySeries::Text_Propiedades(QLineEdit* Texto, int col)
{
    SetDataField(Texto, QString());
    SetTag(Texto, QString());
    Texto->setMaxLength(25);
    // The same editor serves different cells, so the marks of the previous one are cleared first.
    // The "Cantidad" mark is what CampoValida and the key filter use to tell a number from a code.
    if (EsConsultaDeSerieLote && (col == 2 || col == 3)) {
        SetDataField(Texto, QStringLiteral("Cantidad"));
        Texto->setMaxLength(32767);
    }
}

void FrmCargaLotesySeries::CampoValida(QLineEdit* Texto)
{
    m_campoInvalido = false;
    QString mensaje;
    try {
        const QString t = Texto->text();
        if (DataFieldOf(Texto).trimmed().compare(QStringLiteral("Cantidad"), Qt::CaseInsensitive) == 0) {
            if (!EsConsultaDeSerieLote)
                return;
            const double v = NumeroDe(t);
            // NumeroDe reads 0 from a text that is not a number, so the sign and whole-number
            // tests alone would let such a text through; RechazoCantidad therefore has the first
            // say.
            mensaje = RechazoCantidad(t);
            if (mensaje.isEmpty() && v < 0)
                mensaje = QStringLiteral("La Cantidad no puede ser Menor a Cero");
            else if (mensaje.isEmpty() && v != std::trunc(v))
                mensaje = QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
            if (mensaje.isEmpty()) {
                if (!Deposito.isEmpty())
                    IdDeposito = Deposito;
                else if (IdDeposito.trimmed().isEmpty())
                    IdDeposito = QStringLiteral("Ignorar");
                // The stock limit applies to lot rows only. The blank row at the end has no lot
                // and is exempt, so it can take units that no listed lot covers.
                if (EsLote && !EsSerie && !TextMatrix(Row(), 0).isEmpty()
                    && NumeroDe(t) > NumeroDe(TextMatrix(Row(), 2)))
                    mensaje = QStringLiteral("La Cantidad supera a la cantidad disponible en Stock");
            }
        } else if (Row() == 1) {
            // The text must reach the cell first, because CompletaTodoIgual copies from the grid
            // and not from the editor.
            SetTextMatrix(Row(), Col(), t);
            CompletaTodoIgual();
        }
    } catch (const ProgramError& e) {
        MuestraError(e, std::nullopt, QStringLiteral("CampoValida"));
        return;
    }
    RechazaCampo(mensaje);
}

void FrmCargaLotesySeries::MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii)
{
    const int col = MsFlexGrid->currentColumn();
    const int fila = MsFlexGrid->currentRow();
    // Row 0 holds the headings, and -1 means there is no current cell; neither is edited.
    if (col < 0 || fila < 1)
        return;
    Text_Propiedades(Edt, col);
    if (EsConsultaDeSerieLote && col == 2)
        return; // the stock is not typed
    AbreEditor(MsFlexGrid, Edt, fila, col, KeyAscii);
}

void FrmCargaLotesySeries::EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int /*Shift*/)
{
    if (KeyCode == 13 || KeyCode == Qt::Key_Return || KeyCode == Qt::Key_Enter) {
        MsFlexGrid->setFocus();
        EscribeEditor();
        // The last column the operator types in, each later rule overriding the earlier ones.
        int ultima = 0;
        if (MsFlexGrid->objectName().trimmed().compare(QStringLiteral("msflexgrid1"), Qt::CaseInsensitive) == 0) {
            ultima = 2;
            if (EsSerieYLote) ultima = 3;
            if (EsConsultaDeSerieLote) ultima = 3;
            if (EsSerie) ultima = 2;
            // This test comes last so that the two-column entry grid ends at column 1 even when
            // EsSerie has just set 2.
            if (MsFlexGrid->columnCount() == 2) ultima = 1;
        }
        // In a lot selection, Enter on column 3 of row 2 goes to column 3 of row 3. On the last
        // row the position stays where it is, because the mode rule puts the column back to 3.
        int fila = MsFlexGrid->currentRow(), col = MsFlexGrid->currentColumn();
        if (col == ultima) {
            if (fila < MsFlexGrid->rowCount() - 1)
                ++fila;
            else
                col = 1;
            if (EsSerieYLote) col = 2;
            if (EsConsultaDeSerieLote) col = 3;
        } else {
            if (EsSerieYLote && col < MsFlexGrid->columnCount() - 1)
                ++col;
            if (EsConsultaDeSerieLote) col = 3;
        }
        MsFlexGrid->setCurrentCell(fila, col);
    } else {
        TeclaComunEditor(MsFlexGrid, Edt, KeyCode);
    }
}

// ---- toolbar, accept and cancel ----------------------------------------------------------------

void FrmCargaLotesySeries::Toolbar1_ButtonClick(int Index)
{
    // Both buttons work on the current column and only below the current row; the selected cell
    // keeps its own value.
    const int fila = Row(), col = Col();
    if (fila < 0 || col < 0)
        return;
    if (Index == 1) {
        const QString t = TextMatrix(fila, col).trimmed();
        for (int f = fila + 1; f < Rows(); ++f)
            SetTextMatrix(f, col, t);
    } else if (Index == 2) {
        for (int f = fila + 1; f < Rows(); ++f)
            SetTextMatrix(f, col, QString());
    }
}

void FrmCargaLotesySeries::CmdAceptar_Click()
{
    if (EsConsultaDeSerieLote) {
        // When the total differs, AjustaCantidadPedida decides: if it returns false the window
        // stays open and the result lists are not touched.
        if (!ValidaCantidadCantidadPedida()
            && !AjustaCantidadPedida(Cantidad, SumaFilas(-1), QStringLiteral("El Stock es Menor a la cantidad solicitada ")))
            return;
        // Every data row is written, even with quantity 0, so that Lotes and Series keep the same
        // length. Lots A with 2 and B with 0 give "|Aÿ|Bÿ|" and "|2|0|", where ÿ is the separator.
        QString claves = QStringLiteral("|");
        for (int f = 1; f < Rows(); ++f)
            claves += ClaveFila(f) + QLatin1Char('|');
        Lotes = gExtUtil().QuitaCaracteres(claves, QStringLiteral("|")).trimmed().isEmpty() ? QString() : claves;
        Series = ListaColumna(3);
        Oculta();
        return;
    }
    // Blank rows are filled before the check below, so a first code without "*" is caught even if
    // the other rows were left empty.
    CompletaTodoIgual();
    if (EsSerie && m_formatoSerieAsterisco) {
        for (int f = 1; f < Rows(); ++f) {
            const QString t = TextMatrix(f, 1).trimmed();
            if (!t.isEmpty() && !t.contains(QLatin1Char('*'))) {
                MsgBox(QStringLiteral("Segun configuracion del sistema, debe informar NRODESERIE * CANTIDAD \n"
                                      "Verifique la configuracion del sistema - Stock / Otros"),
                       MsgBoxStyle::OKOnly, ModGlobal::NombreEjecutable());
                return;
            }
        }
    }
    // The list that is not used is cleared so that no value from an earlier acceptance is left in
    // it. With both flags the codes go to Series, the list VerificaAnteriores reads back in that
    // case.
    if (EsSerieYLote) {
        Series = ListaColumna(1);
        Lotes.clear();
    } else if (EsLote) {
        Lotes = ListaColumna(1);
        Series.clear();
    } else {
        Series = ListaColumna(1);
        Lotes.clear();
    }
    Oculta();
}

void FrmCargaLotesySeries::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_F2) {
        CmdAceptar_Click();
        return;
    }
    // Other keys keep the usual dialog behaviour, such as Escape closing the window.
    QDialog::keyPressEvent(ev);
}
