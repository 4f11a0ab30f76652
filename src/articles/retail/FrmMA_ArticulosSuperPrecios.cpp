/*
 * Connects the sale price grid, its in-cell editor and the panels and lists around it to the
 * form's ArticuloSuper state. The decisions stay in that state; the code here forwards what the
 * operator does and paints the outcome. A click, key or cell move is first copied into the state
 * as row, column, index or text, then the state's handler runs, and refresca or one of the muestra
 * methods reads the result back. In the other direction the state calls function members that the
 * constructor fills in. The handlers take their position from MSFlexGrid6.Row and MSFlexGrid6Col,
 * so these must be right before a handler is called.
 */
#include "FrmMA_ArticulosSuperPrecios.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "ExtForm.h"
#include "FrmMA_ArticulosSuper.h"

namespace {

// Needs no Q_OBJECT: it declares no signals or slots, connects lambdas only and overrides a
// virtual of QObject.
class PreciosVentana : public QObject {
public:
    // The window becomes the QObject parent and so deletes this object. MSFlexGrid6 is used
    // without a null test, so the window must have built its controls before this runs; the
    // buttons and the currency combo tested below may be absent.
    explicit PreciosVentana(FrmMA_ArticulosSuper* w) : QObject(w), v(w), a(w->Modelo())
    {
        QTableWidget* g = v->MSFlexGrid6;
        editor = new QLineEdit(g->viewport());
        editor->setObjectName(QStringLiteral("txtEditV"));
        editor->setFrame(false);
        editor->hide();
        editor->installEventFilter(this);
        desagrupar = new QToolButton(g->viewport());
        desagrupar->setObjectName(QStringLiteral("cmdDesagrupar"));
        desagrupar->setText(QStringLiteral("+"));
        desagrupar->setToolTip(QStringLiteral("Desagrupar"));
        desagrupar->hide();
        g->installEventFilter(this);
        connect(g, &QTableWidget::cellClicked, this, [this] { a.MSFlexGrid6_Click(); });
        connect(g, &QTableWidget::currentCellChanged, this, [this](int r, int c, int pr, int pc) { cambiaCelda(r, c, pr, pc); });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] {
            if (a.MSFlexGrid6_DblClick())
                abreEditor();
        });
        connect(desagrupar, &QToolButton::clicked, this, [this] {
            a.cmdDesagrupar_Click();
            refresca();
        });
        if (v->CmdPreciosHis)
            connect(v->CmdPreciosHis, &QPushButton::clicked, this, [this] {
                a.CmdPreciosHis_Click();
                muestraHistorial();
            });
        a.CargaHistorialPrecios = [this] { muestraHistorial(); };
        a.CargaListas = [this] { muestraListas(); };
        // The state works in twips, so the pixel width that Qt measures is converted here;
        // refresca converts column widths back with TwipsAPixeles.
        a.TextWidth = [g](const QString& t) { return g->fontMetrics().horizontalAdvance(t) * TwipsPorPixel; };
        a.EnfocaMSFlexGrid6 = [g] {
            if (g->isVisible() && g->isEnabled())
                g->setFocus();
        };
        // A bound field taking the focus ends the grid's click (the survey panel waits for another).
        for (QLineEdit* t : v->TxtFields)
            t->installEventFilter(this);
        if (v->CmbMoneda) {
            v->CmbMoneda->setVisible(a.CmbMonedaVisible);
            // QComboBox emits activated only for the operator's choice, not when code sets the
            // index, so a repaint cannot set off a currency change. The index goes into the state
            // before the handler that depends on it.
            connect(v->CmbMoneda, &QComboBox::activated, this, [this](int i) {
                a.CmbMoneda.ListIndex = i;
                a.CmbMoneda_Click();
                v->CmbMoneda->setToolTip(a.CmbMonedaToolTip);
                refresca();
            });
        }
        if (v->CmdAumentoGlobal)
            connect(v->CmdAumentoGlobal, &QPushButton::clicked, this, [this] { a.CmdAumentoGlobal_Click(); });
        construyeCompulsa();
        for (const char* nombre : {"LvwCompras", "LvwVentas"})
            if (auto* t = v->findChild<QTableWidget*>(QLatin1String(nombre))) {
                t->horizontalHeader()->setVisible(true);
                connect(t, &QTableWidget::itemChanged, this, [this, t](QTableWidgetItem* it) { marcaCambiada(t, it); });
                connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, t](int s) {
                    // Qt numbers header sections from 0 and the state's handler from 1: a click on
                    // the first title arrives as 0 and is passed as 1.
                    a.ListView_ColumnClick(vista(t), s + 1);
                    muestraListas();
                });
            }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Besides the editor and the grid, only the bound text fields are watched, so a focus
        // event that gets past this test comes from one of them. Returning false lets the field
        // take its focus normally.
        if (e->type() == QEvent::FocusIn && o != editor && o != v->MSFlexGrid6) {
            a.ClickEnGrillaListas = false;
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == v->MSFlexGrid6 && !editor->isVisible()) {
            const QString t = k->text();
            // Codes up to 32 (control characters and the space) stay with the grid. For the others
            // the state decides: if it accepts the character, the editor opens with the text the
            // state prepared, and the key is consumed so that the grid does not act on it too.
            if (t.size() == 1 && t.at(0).unicode() > 32 && a.MSFlexGrid6_KeyPress(t.at(0).unicode())) {
                abreEditor();
                return true;
            }
            return false;
        }
        if (o != editor)
            return false;
        // Escape drops what was typed: the editor's text is not copied to the state.
        if (k->key() == Qt::Key_Escape) {
            cierraEditor();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            a.txtEditV.Texto = editor->text();
            a.txtEditV_KeyDown(13, 0);
            // The state answers through txtEditVVisible. If it is still true after Enter, the
            // editor stays open with its text; if false, the editor closes and the grid is
            // repainted.
            if (!a.txtEditVVisible) {
                cierraEditor();
                refresca();
            }
            return true;
        }
        const QString t = k->text();
        // The lower limit of 8 lets Backspace through to the state along with printable
        // characters. The state may rewrite the text or return 0 to swallow the key.
        if (t.size() == 1 && t.at(0).unicode() >= 8) {
            a.txtEditV.Texto = editor->text();
            const int ch = a.txtEditV_KeyPress(t.at(0).unicode());
            // Setting the text moves the cursor, so it is done only when the state really changed
            // it; otherwise typing in the middle of a value would jump to the end.
            if (editor->text() != a.txtEditV.Texto) {
                editor->setText(a.txtEditV.Texto);
                editor->end(false);
            }
            if (ch == 0)
                return true;
        }
        return false;
    }

private:
    // Marks, widths and the current cell are applied after the window's own Refresca, so that they
    // land on the repainted grid.
    void refresca()
    {
        v->Refresca();
        QTableWidget* g = v->MSFlexGrid6;
        for (const auto& c : a.CeldasMarcadas6)
            if (QTableWidgetItem* it = g->item(c.first, c.second)) {
                it->setForeground(QColor(192, 0, 0));
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
        for (int i = 0; i < a.MSFlexGrid6Anchos.size() && i < g->columnCount(); ++i)
            g->setColumnWidth(i, TwipsAPixeles(a.MSFlexGrid6Anchos[i]));
        // With signals blocked, putting the cursor back does not reach cambiaCelda, which would
        // run the leave and enter handlers as if the operator had moved.
        const QSignalBlocker b(g);
        g->setCurrentCell(a.MSFlexGrid6.Row, a.MSFlexGrid6Col);
    }
    void abreEditor()
    {
        QTableWidget* g = v->MSFlexGrid6;
        const QRect r = g->visualItemRect(g->item(a.MSFlexGrid6.Row, a.MSFlexGrid6Col));
        editor->setGeometry(r);
        // The limit is set before the text because QLineEdit cuts text to its maximum length. Zero
        // or less means no limit from the state, and 32767 is QLineEdit's own default.
        editor->setMaxLength(a.txtEditV.MaxLength > 0 ? a.txtEditV.MaxLength : 32767);
        editor->setText(a.txtEditV.Texto);
        editor->show();
        editor->setFocus();
        editor->end(false);
    }
    void cierraEditor()
    {
        editor->hide();
        a.txtEditVVisible = false;
        v->MSFlexGrid6->setFocus();
    }
    // Leaves the old cell, then enters the new one. Moving from (2,3) to (4,3) with the editor
    // open first sets the state back to 2,3, hands over the text and runs LeaveCell; only then
    // does the state get 4,3 and run RowColChange and EnterCell. In the reverse order the typed
    // value would be applied to row 4.
    void cambiaCelda(int r, int c, int pr, int pc)
    {
        // Only the operator's moves: the window's own repaint of the grid moves nothing here.
        if (!v->MSFlexGrid6->hasFocus() && !editor->hasFocus())
            return;
        if (editor->isVisible() && pr >= 0 && pc >= 0) {
            a.MSFlexGrid6.Row = pr;
            a.MSFlexGrid6Col = pc;
            a.txtEditV.Texto = editor->text();
            a.MSFlexGrid6_LeaveCell();
            editor->hide();
            // Shows the value the state kept, which may differ from the text typed.
            if (QTableWidgetItem* it = v->MSFlexGrid6->item(pr, pc))
                it->setText(a.MSFlexGrid6.TextMatrix(pr, pc));
        }
        // Qt reports -1 when there is no current cell; the old cell has already been left by then.
        if (r < 0 || c < 0)
            return;
        a.MSFlexGrid6.Row = r;
        a.MSFlexGrid6Col = c;
        a.MSFlexGrid6_RowColChange();
        a.MSFlexGrid6_EnterCell();
        muestraCompulsa();
        desagrupar->setVisible(a.cmdDesagruparVisible);
        if (a.cmdDesagruparVisible) {
            const QRect celda = v->MSFlexGrid6->visualItemRect(v->MSFlexGrid6->item(r, c));
            // The button is a square as high as the row, at the cell's right end: right edge 199
            // and height 20 give x 179 and width 20.
            const int ancho = celda.height();
            desagrupar->setGeometry(celda.right() - ancho, celda.top(), ancho, celda.height());
        }
    }
    // The floating survey and offer panel over the prices frame.
    void construyeCompulsa()
    {
        QWidget* padre = v->FrmPrecios ? static_cast<QWidget*>(v->FrmPrecios) : static_cast<QWidget*>(v.data());
        compulsa = new QFrame(padre);
        compulsa->setObjectName(QStringLiteral("FrmCompulsa"));
        compulsa->setFrameShape(QFrame::Box);
        compulsa->setAutoFillBackground(true);
        auto* g = new QGridLayout(compulsa);
        g->addWidget(new QLabel(QStringLiteral("   Datos de Compulsa"), compulsa), 0, 0, 1, 2);
        auto* cerrar = new QToolButton(compulsa);
        cerrar->setObjectName(QStringLiteral("lblOcultarCompulsa"));
        cerrar->setIcon(compulsa->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        cerrar->setAutoRaise(true);
        g->addWidget(cerrar, 0, 2);
        connect(cerrar, &QToolButton::clicked, this, [this] {
            a.lblOcultarCompulsa_Click();
            compulsa->hide();
        });
        for (int i = 0; i < 11; ++i) {
            etiquetas[i] = new QLabel(compulsa);
            g->addWidget(etiquetas[i], 1 + i, 0, 1, 3);
        }
        // Without an explicit hide, a child widget appears together with its parent.
        compulsa->hide();
    }
    void muestraCompulsa()
    {
        const ArticuloSuper::PanelCompulsa& p = a.FrmCompulsa;
        // The order here is the row order on the panel, and the count must match the eleven labels
        // built by construyeCompulsa.
        const QString textos[11] = {p.lblNumeroCompulsa, p.lblFechaCargaCompulsa, p.lblUsuarioCompulsa,
                                    p.lblCompetidor[0] + QStringLiteral("  ") + p.lblCompulsa[0],
                                    p.lblCompetidor[1] + QStringLiteral("  ") + p.lblCompulsa[1],
                                    p.lblCompetidor[2] + QStringLiteral("  ") + p.lblCompulsa[2],
                                    p.LBLObservacionesCompulsa, QStringLiteral("   Datos de Oferta"), p.lblOfertDesde,
                                    p.lblOfertHasta, a.LblPrecioInsert};
        for (int i = 0; i < 11; ++i)
            etiquetas[i]->setText(textos[i]);
        compulsa->setVisible(p.Visible);
        if (p.Visible) {
            compulsa->adjustSize();
            compulsa->move(TwipsAPixeles(p.Left), TwipsAPixeles(p.Top));
            compulsa->raise();
        }
    }
    void muestraHistorial()
    {
        QTableWidget* t = v->MSFlexGrid1;
        const ArticuloSuper::Grilla& h = a.MSFlexGrid1;
        t->clear();
        t->setRowCount(h.Rows());
        t->setColumnCount(h.Cols);
        for (int r = 0; r < h.Rows(); ++r)
            for (int c = 0; c < h.Cols; ++c)
                t->setItem(r, c, new QTableWidgetItem(h.TextMatrix(r, c)));
        // These widths are counts of characters, not twips: 10 makes the column as wide as ten
        // letters X in the table's font.
        for (int c = 0; c < a.MSFlexGrid1Anchos.size() && c < h.Cols; ++c)
            t->setColumnWidth(c, t->fontMetrics().horizontalAdvance(QString(a.MSFlexGrid1Anchos[c], QLatin1Char('X'))));
    }
    // A table with another name gets the sales list, so call it only with the two list tables.
    ArticuloSuper::ListView& vista(QTableWidget* t)
    {
        return t->objectName() == QLatin1String("LvwCompras") ? a.LvwCompras : a.LvwVentas;
    }
    void muestraListas()
    {
        for (const char* nombre : {"LvwCompras", "LvwVentas"}) {
            auto* t = v->findChild<QTableWidget*>(QLatin1String(nombre));
            if (!t)
                continue;
            const ArticuloSuper::ListView& l = vista(t);
            // Filling the table would otherwise report item changes to marcaCambiada, which for
            // the sales list redraws both lists again from within the fill.
            const QSignalBlocker b(t);
            t->clear();
            t->setColumnCount(l.ColumnHeaders.size());
            QStringList titulos;
            for (const auto& c : l.ColumnHeaders)
                titulos << c.Text;
            t->setHorizontalHeaderLabels(titulos);
            // At least as wide as its title: no caption is cut.
            for (int c = 0; c < l.ColumnHeaders.size(); ++c)
                t->setColumnWidth(c, qMax(TwipsAPixeles(l.ColumnHeaders[c].Width), t->horizontalHeader()->sectionSizeHint(c)));
            t->setRowCount(l.ListItems.size());
            for (int r = 0; r < l.ListItems.size(); ++r) {
                const auto& it = l.ListItems[r];
                auto* marca = new QTableWidgetItem;
                marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
                marca->setCheckState(it.Checked ? Qt::Checked : Qt::Unchecked);
                t->setItem(r, 0, marca);
                // SubItems shares the column numbering, and column 0 holds only the check box, so
                // texts start at 1.
                for (int c = 1; c < it.SubItems.size() && c < t->columnCount(); ++c)
                    t->setItem(r, c, new QTableWidgetItem(it.SubItems[c]));
            }
        }
    }
    void marcaCambiada(QTableWidget* t, QTableWidgetItem* it)
    {
        if (it->column() != 0)
            return;
        ArticuloSuper::ListView& l = vista(t);
        const int r = it->row();
        if (r < 0 || r >= l.ListItems.size())
            return;
        l.ListItems[r].Checked = it->checkState() == Qt::Checked;
        if (&l == &a.LvwVentas) {
            // The handler counts rows from 1. The redraw below deletes the table's items, so the
            // item received must not be used after it.
            a.LvwVentas_ItemCheck(r + 1);
            refresca();
            muestraListas();
        }
    }

    QPointer<FrmMA_ArticulosSuper> v;
    ArticuloSuper& a;
    QLineEdit* editor = nullptr;
    QToolButton* desagrupar = nullptr;
    QFrame* compulsa = nullptr;
    QLabel* etiquetas[11] = {};
};

} // namespace

// Does nothing for a null window. No pointer is kept because the window owns the new object; a
// second call for the same window would connect the handlers twice, and one click would then run
// them twice.
void InstalaPreciosVentana(FrmMA_ArticulosSuper* ventana)
{
    if (ventana)
        new PreciosVentana(ventana);
}
