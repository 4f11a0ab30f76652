/*
 * Puts a window of two grids and a floating editor over Estado, which holds the data and the
 * editing rules. Clicks and keys are passed to Estado, and Refresca then copies the result back
 * into the controls, so the widgets are never the master copy of the lists. While Refresca works,
 * m_refrescando keeps the grid's own signals from being taken for moves of the user.
 * AbreArticulosSimilares keeps a single window and reloads it for another article.
 */
#include "FrmSimilares.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "ModEstilos.h"

namespace {

// Twips to pixels at the usual 15 twips a pixel.
int px(int twips) { return twips / 15; }

// The table's own headers are hidden because row 0 and column 0 of the data serve as headers, and
// its own editing is off because txtEdit does that job.
QTableWidget* grilla(QWidget* parent, const QString& nombre)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(nombre);
    g->horizontalHeader()->setVisible(false);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

// Rebuilds the cells from the state. The table owns the new items and deletes those they replace,
// so an item pointer must not be kept across a refresh.
void vuelca(QTableWidget* t, const ArticulosSimilares::Grilla& g)
{
    t->setColumnCount(3);
    t->setRowCount(g.Rows());
    for (int c = 0; c < 3; ++c)
        t->setColumnWidth(c, px(ArticulosSimilares::kAnchos[c]));
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(g.TextMatrix(r, c));
            if (r == 0 || c == 0)
                it->setBackground(QColor(0xE0, 0xE0, 0xE0));
            t->setItem(r, c, it);
        }
}

} // namespace

FrmSimilares::FrmSimilares(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSimilares"));
    setWindowTitle(QStringLiteral("Articulos Similares para la Venta"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(12750), px(4650));
    auto* lay = new QGridLayout(this);
    const QString estiloTitulo = QStringLiteral("color: white; background: rgb(0,128,0); font-family: Calibri;");
    LblDescripcion = new QLabel(QStringLiteral("Articulos Similares a "), this);
    lblDesc = new QLabel(QStringLiteral("Otros Articulos que tienen informado como similar al articulo "), this);
    for (QLabel* l : {LblDescripcion, lblDesc}) {
        l->setStyleSheet(estiloTitulo);
        l->setWordWrap(true);
    }
    MSFlexGrid5 = grilla(this, QStringLiteral("MSFlexGrid5"));
    MSFlexGrid1 = grilla(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    // A child of the viewport, so that the cell rectangles, given in viewport coordinates, can be
    // used for it unchanged.
    txtEdit = new QLineEdit(MSFlexGrid5->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->setStyleSheet(QStringLiteral("background: rgb(255,255,208);"));
    txtEdit->hide();
    cmdGrabar = new QPushButton(QStringLiteral("&Grabar"), this);
    CmdConsultar = new QPushButton(QStringLiteral("F5 - Consultar"), this);
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {cmdGrabar, CmdConsultar, cmdSalir})
        botones->addWidget(b);
    lay->addWidget(LblDescripcion, 0, 0);
    lay->addWidget(lblDesc, 0, 1);
    lay->addWidget(MSFlexGrid5, 1, 0, 2, 1);
    lay->addWidget(MSFlexGrid1, 1, 1);
    lay->addLayout(botones, 2, 1);

    MSFlexGrid5->installEventFilter(this);
    txtEdit->installEventFilter(this);
    connect(cmdGrabar, &QPushButton::clicked, this, &FrmSimilares::cmdGrabar_Click);
    connect(CmdConsultar, &QPushButton::clicked, this, &FrmSimilares::CmdConsultar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &FrmSimilares::cmdSalir_Click);
    connect(MSFlexGrid5, &QTableWidget::currentCellChanged, this, [this](int fila, int col, int, int) {
        // Skips changes caused by Refresca itself, the header row, and the -1 reported when there
        // is no current cell.
        if (m_refrescando || fila < 1)
            return;
        Estado.CierraEditor(true); // leaving the cell keeps the editor's text
        if (!Estado.EditorVisible)
            Estado.txtEdit.clear();
        // Moved only after the editor was closed, since until then Row and Col must still name the
        // cell being left.
        Estado.MSFlexGrid5.Row = fila;
        Estado.MSFlexGrid5.Col = col;
        Estado.TextPropiedades(col);
        Refresca();
    });
    connect(MSFlexGrid5, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        // 32 is the code of the space bar, so a double click starts the edit just as that key does
        // in eventFilter.
        if (Estado.MsflexGridEdt(32))
            muestraEditor();
    });
}

void FrmSimilares::Abre(const QString& iIdarticulo)
{
    // Form_Load takes no argument and works for the article set here, so this must come first.
    Estado.iIdarticulo = iIdarticulo;
    Estado.Form_Load();
    Refresca();
    ModEstilos::AplicarEstilo(this, true, -1);
}

void FrmSimilares::Refresca()
{
    // Refilling the grid and setting its current cell emit currentCellChanged; without the flag
    // its handler would close the editor and call Refresca again from within.
    m_refrescando = true;
    LblDescripcion->setText(Estado.LblDescripcion);
    lblDesc->setText(Estado.lblDesc);
    vuelca(MSFlexGrid5, Estado.MSFlexGrid5);
    vuelca(MSFlexGrid1, Estado.MSFlexGrid1);
    // Set after the grid is filled, because the cell must exist to become current.
    MSFlexGrid5->setCurrentCell(Estado.MSFlexGrid5.Row, Estado.MSFlexGrid5.Col);
    if (Estado.EditorVisible)
        muestraEditor();
    else
        txtEdit->hide();
    m_refrescando = false;
}

// Lays the line edit over the current cell of the state. The grid must already hold an item there,
// so a call after a change of the lists belongs behind the refill, as in Refresca.
void FrmSimilares::muestraEditor()
{
    const QRect r = MSFlexGrid5->visualItemRect(MSFlexGrid5->item(Estado.MSFlexGrid5.Row, Estado.MSFlexGrid5.Col));
    txtEdit->setGeometry(r);
    txtEdit->setText(Estado.txtEdit);
    txtEdit->show();
    txtEdit->setFocus();
    MSFlexGrid5->scrollToItem(MSFlexGrid5->item(Estado.MSFlexGrid5.Row, Estado.MSFlexGrid5.Col));
}

void FrmSimilares::cmdGrabar_Click()
{
    // A hidden editor may hold text from an earlier cell, so its text is taken only while it is
    // visible.
    if (txtEdit->isVisible())
        Estado.txtEdit = txtEdit->text();
    // The open edit is closed before saving so that it is part of what is saved.
    Estado.CierraEditor(true);
    // A successful save closes the window; otherwise it stays open and shows the state as the
    // attempt left it.
    if (Estado.cmdGrabar_Click())
        close();
    else
        Refresca();
}

void FrmSimilares::CmdConsultar_Click()
{
    Estado.txtEdit = txtEdit->isVisible() ? txtEdit->text() : Estado.txtEdit;
    Estado.CmdConsultar_Click();
    Refresca();
}

void FrmSimilares::cmdSalir_Click() { close(); }

// Catches F5 when the focus is on a control without the filter, such as a button; the left grid
// and the editor handle it in eventFilter.
void FrmSimilares::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_F5) {
        CmdConsultar_Click();
        return;
    }
    QDialog::keyPressEvent(ev);
}

// Translates Qt keys into the numeric key codes Estado works with. Returning true keeps the key
// from the control, false lets the control handle it as usual.
bool FrmSimilares::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, ev);
    auto* k = static_cast<QKeyEvent*>(ev);
    if (k->key() == Qt::Key_F5) {
        CmdConsultar_Click();
        return true;
    }
    if (obj == txtEdit) {
        int codigo = 0;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: codigo = 13; break;
        case Qt::Key_Escape: codigo = 27; break;
        case Qt::Key_Up: codigo = 38; break;
        case Qt::Key_Down: codigo = 40; break;
        default: break;
        }
        // Enter, Escape and the up and down arrows are decided by the state, which needs the
        // current text first. Escape then closes the editor with false, where saving closes it
        // with true.
        if (codigo) {
            Estado.txtEdit = txtEdit->text();
            Estado.txtEdit_KeyDown(codigo);
            if (codigo == 27)
                Estado.CierraEditor(false);
            Refresca();
            // Once the edit has ended, the grid gets the focus back so that the next key reaches
            // it.
            if (!Estado.EditorVisible)
                MSFlexGrid5->setFocus();
            return true;
        }
        if (!k->text().isEmpty()) {
            Estado.txtEdit = txtEdit->text();
            // The state answers with the character to use: 0 swallows the key, another character
            // is inserted in its place, and the same one is left to the line edit. If 97 (a) came
            // back as 65, "A" would be inserted. Backspace also carries text and so passes through
            // here.
            const int tecla = Estado.txtEdit_KeyPress(k->text().at(0).unicode());
            if (tecla == 0)
                return true;
            if (tecla != k->text().at(0).unicode()) {
                txtEdit->insert(QString(QChar(tecla)));
                return true;
            }
        }
        return false;
    }
    if (obj == MSFlexGrid5) {
        if (k->key() == Qt::Key_Insert || k->key() == Qt::Key_Delete) {
            Estado.TextPropiedades(Estado.MSFlexGrid5.Col);
            // The state knows Insert as 45 and Delete as 46.
            Estado.MsflexKey(k->key() == Qt::Key_Insert ? 45 : 46);
            Refresca();
            return true;
        }
        const QString t = k->text();
        const bool tecla = !t.isEmpty() && (t.at(0).isPrint() || t.at(0) == QLatin1Char(' '));
        if (tecla || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The typed character, or 13 for Enter, is offered to the state, which decides whether
            // the cell may be edited.
            if (Estado.MsflexGridEdt(tecla ? t.at(0).unicode() : 13)) {
                muestraEditor();
                txtEdit->end(false);
            }
            // Swallowed even when no edit starts; otherwise the table's search by typing would
            // jump to another cell.
            return true;
        }
    }
    // Arrow keys in the grid end up here and move the current cell, which comes back through
    // currentCellChanged.
    return QDialog::eventFilter(obj, ev);
}

void AbreArticulosSimilares(const QString& iIdarticulo)
{
    // One window; a new article loads it again, so that the lines shown are the ones it saves.
    static QPointer<FrmSimilares> ventana;
    // The window deletes itself on closing, which sets the QPointer to null, so the next call
    // builds a new one.
    if (!ventana) {
        ventana = new FrmSimilares;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    ventana->Abre(iIdarticulo);
    ventana->show();
    ventana->raise();
}
