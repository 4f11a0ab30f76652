/*
 * Shows an article's sale price lists in a table and edits them through one line edit laid over
 * the current cell. The values and rules belong to a PreciosVenta state: clicks, cell changes and
 * keys are passed to its handlers, and Refresca rebuilds the widgets from it. Before a handler
 * runs on the edited cell, the editor's text is copied into the state, and the state's
 * txtEditVVisible then tells whether the editor stays open. Abre keeps a single window, which
 * deletes itself when closed.
 */
#include "FrmPreciosVenta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "AperturaArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "AperturasPlanilla.h"

namespace {
// A QPointer turns null by itself when the window is destroyed, so after a close Abre finds no
// instance and builds a new one.
QPointer<FrmPreciosVenta> gInstancia;
}

FrmPreciosVenta::FrmPreciosVenta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPreciosVenta"));
    setWindowTitle(QStringLiteral("Modificación de Precios de Venta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing, accepting and rejecting all delete the window, so it has to be created with new,
    // and a pointer to it must not be kept past its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsAPixeles(16110), TwipsAPixeles(7530));

    auto* raiz = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    raiz->addLayout(cabecera);
    // Captions of the first five fields; null marks the description, which has none. The sixth
    // field gets no caption and no place in the header, and stays hidden.
    const char* etiquetas[] = {"Código Interno:", nullptr, "Costo sin iva:", "IVA %:", "Impuesto.Int."};
    for (int i = 0; i < 6; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("TxtFields%1").arg(i));
        t->setEnabled(false);
        if (i >= 2 && i <= 4)
            t->setAlignment(Qt::AlignRight);
        TxtFields << t;
    }
    TxtFields[5]->hide();
    int col = 0;
    // A captioned field takes two columns and the description one: code in 0 and 1, description in
    // 2 (the one that stretches), cost in 3 and 4, VAT in 5 and 6, internal tax in 7 and 8. That
    // leaves 9 for the check box and 10 for the currency.
    for (int i = 0; i < 5; ++i) {
        if (etiquetas[i])
            cabecera->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), 0, col++);
        if (i == 1)
            cabecera->setColumnStretch(col, 1);
        cabecera->addWidget(TxtFields[i], 0, col++);
    }
    // The description takes what the short fields leave: the code and the amounts are as wide as
    // what they hold, so that the article's name is read whole.
    const QFontMetrics fm(font());
    TxtFields[0]->setMaximumWidth(fm.horizontalAdvance(QString(14, QLatin1Char('9'))) + 12);
    for (int i = 2; i <= 4; ++i)
        TxtFields[i]->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("9.999.999,99")) + 14);
    TxtFields[1]->setMinimumWidth(fm.horizontalAdvance(QString(30, QLatin1Char('x'))));
    ChkExento = new QCheckBox(QStringLiteral("Exento de IVA"), this);
    ChkExento->setEnabled(false);
    cabecera->addWidget(ChkExento, 0, col++);
    cboMoneda = new QComboBox(this);
    cboMoneda->setEditable(true);
    cboMoneda->setToolTip(QStringLiteral("Moneda"));
    cboMoneda->setEnabled(false);
    cabecera->addWidget(cboMoneda, 0, col++);

    auto* lblVentas = new QLabel(QStringLiteral("   Listas de Precios de Ventas"), this);
    lblVentas->setAutoFillBackground(true);
    raiz->addWidget(lblVentas);
    auto* centro = new QHBoxLayout;
    raiz->addLayout(centro, 1);
    MSFlexGrid6 = new QTableWidget(this);
    MSFlexGrid6->setObjectName(QStringLiteral("MSFlexGrid6"));
    MSFlexGrid6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid6->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid6->verticalHeader()->hide();
    MSFlexGrid6->horizontalHeader()->hide();
    centro->addWidget(MSFlexGrid6, 4);
    auto* borrador = new QVBoxLayout;
    centro->addLayout(borrador, 1);
    Label2 = new QLabel(QStringLiteral(" En Borrador"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    borrador->addWidget(Label2);
    txtToolsTips = new QPlainTextEdit(this);
    txtToolsTips->setReadOnly(true);
    txtToolsTips->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtToolsTips->setStyleSheet(QStringLiteral("background-color: #FFFFC0;"));
    txtToolsTips->hide();
    borrador->addWidget(txtToolsTips, 1);

    auto* botones = new QHBoxLayout;
    raiz->addLayout(botones);
    botones->addStretch();
    cmdAceptar = new QPushButton(QStringLiteral("[F2] &Aceptar"), this);
    cmdCancelar = new QPushButton(QStringLiteral("[ESC] &Cancelar"), this);
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The editor and the "+" button are children of the viewport, not of the table, so the
    // rectangles visualItemRect returns place them with no conversion.
    txtEditV = new QLineEdit(MSFlexGrid6->viewport());
    txtEditV->setObjectName(QStringLiteral("txtEditV"));
    txtEditV->setFrame(false);
    txtEditV->setToolTip(QStringLiteral("Permite Formulas de calculo"));
    txtEditV->hide();
    txtEditV->installEventFilter(this);
    cmdDesagrupar = new QToolButton(MSFlexGrid6->viewport());
    cmdDesagrupar->setText(QStringLiteral("+"));
    cmdDesagrupar->setToolTip(QStringLiteral("Desagrupar"));
    cmdDesagrupar->hide();
    connect(cmdDesagrupar, &QToolButton::clicked, this, [this] {
        m.cmdDesagrupar_Click();
        Refresca();
    });
    // The filter sees a key before the table does. With the table's own editing switched off, it
    // is how typing over a cell opens txtEditV.
    MSFlexGrid6->installEventFilter(this);
    // When the click moves to another cell, currentCellChanged has already come, so cambiaCelda
    // has dealt with the open editor and set the state's row and column before these handlers run.
    connect(MSFlexGrid6, &QTableWidget::cellClicked, this, [this] {
        m.MSFlexGrid6_Click();
        m.MSFlexGrid6_EnterCell();
        muestraCompulsa();
    });
    connect(MSFlexGrid6, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m.MSFlexGrid6_DblClick())
            abreEditor();
        else
            Refresca();
    });
    connect(MSFlexGrid6, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { cambiaCelda(r, c, pr, pc); });

    // The survey and offer panel, over the header and the top of the grid.
    FrmCompulsa = new QFrame(this);
    FrmCompulsa->setObjectName(QStringLiteral("FrmCompulsa"));
    FrmCompulsa->setFrameShape(QFrame::Box);
    FrmCompulsa->setAutoFillBackground(true);
    auto* panel = new QGridLayout(FrmCompulsa);
    for (int i = 0; i < 12; ++i) {
        etiquetasCompulsa[i] = new QLabel(FrmCompulsa);
        panel->addWidget(etiquetasCompulsa[i], i, 0);
    }
    auto* cerrar = new QToolButton(FrmCompulsa);
    cerrar->setObjectName(QStringLiteral("lblOcultarCompulsa"));
    cerrar->setText(QStringLiteral("x"));
    cerrar->setAutoRaise(true);
    panel->addWidget(cerrar, 0, 1);
    connect(cerrar, &QToolButton::clicked, FrmCompulsa, &QWidget::hide);
    FrmCompulsa->hide();

    // The grid's widths in the grid's own font (the style gives it one of its own).
    m.TextWidth = [this](const QString& t) { return MSFlexGrid6->fontMetrics().horizontalAdvance(t) * TwipsPorPixel; };
    // Lets the state ask for the focus without knowing the widgets; with the editor hidden the
    // request does nothing.
    m.EnfocaEditor = [this] {
        if (txtEditV->isVisible())
            txtEditV->setFocus();
    };
}

FrmPreciosVenta::~FrmPreciosVenta() = default;

FrmPreciosVenta* FrmPreciosVenta::Instancia() { return gInstancia.data(); }

FrmPreciosVenta* FrmPreciosVenta::Abre(const QString& codigo)
{
    Articulos::gCod = codigo;
    // Blanks around the parameter and its case do not count: " Borrador " turns the draft on, and
    // any other word or an empty parameter turns it off.
    Articulos::gBorrador = ModGlobal::gParametroAdicional.trimmed().compare(QLatin1String("borrador"), Qt::CaseInsensitive) == 0;
    if (gInstancia) {
        gInstancia->show();
        gInstancia->raise();
        gInstancia->activateWindow();
        return gInstancia;
    }
    auto* f = new FrmPreciosVenta;
    gInstancia = f;
    // The style first: its fonts are the ones the grid's columns are measured in and drawn with.
    ModEstilos::AplicarEstilo(f, true, -1);
    // The article's code has to be in the state before Form_Load, and the widgets are filled
    // before the window is shown.
    f->m.pIdArticulo = Articulos::gCod.trimmed();
    f->m.Form_Load();
    f->Refresca();
    f->show();
    return f;
}

// Copies the whole state into the widgets and rebuilds the table's items, so pointers to items
// kept from before a call are no longer valid. m_refrescando stays set throughout, and cambiaCelda
// ignores cell changes meanwhile; an early return added here would have to clear it.
void FrmPreciosVenta::Refresca()
{
    m_refrescando = true;
    for (int i = 0; i < TxtFields.size() && i < m.TxtFields.size(); ++i) {
        const PreciosVenta::Campo& c = m.TxtFields[i];
        QLineEdit* t = TxtFields[i];
        t->setText(c.Texto);
        if (c.MaxLength > 0)
            t->setMaxLength(c.MaxLength);
        t->setToolTip(c.ToolTip);
        QFont fuente = t->font();
        fuente.setBold(c.Marcado);
        t->setFont(fuente);
        t->setStyleSheet(c.Marcado ? QStringLiteral("color: rgb(192, 0, 0);") : QString());
    }
    // Any value other than 0 and 1 is drawn as the half-checked third state.
    ChkExento->setCheckState(m.ChkExento == 0 ? Qt::Unchecked : m.ChkExento == 1 ? Qt::Checked : Qt::PartiallyChecked);
    // The currency is set as edit text, which an editable combo shows even when its list has no
    // such item.
    cboMoneda->setEditText(m.cboMoneda);
    const PreciosVenta::Grilla& g = m.MSFlexGrid6;
    MSFlexGrid6->setVisible(g.Visible);
    {
        // Clearing, resizing and setCurrentCell change the current cell; unblocked, they would
        // emit currentCellChanged in the middle of the rebuild.
        const QSignalBlocker b(MSFlexGrid6);
        MSFlexGrid6->clear();
        MSFlexGrid6->setRowCount(g.Rows());
        MSFlexGrid6->setColumnCount(g.Cols);
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols; ++c) {
                auto* it = new QTableWidgetItem(g.Filas[r].value(c));
                // Row 0 of the state's grid holds the titles. The table's own header is hidden for
                // that reason, and data rows start at 1.
                if (r == 0) {
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                    it->setBackground(palette().button());
                } else if (g.Marcadas.contains(qMakePair(r, c))) {
                    it->setForeground(QColor(192, 0, 0));
                    QFont f = it->font();
                    f.setBold(true);
                    it->setFont(f);
                }
                MSFlexGrid6->setItem(r, c, it);
            }
        // Each shown column at least as wide as its bold title and its longest text: no caption or
        // amount is cut.
        QFont negrita = MSFlexGrid6->font();
        negrita.setBold(true);
        const QFontMetrics fmTitulo(negrita), fmCelda(MSFlexGrid6->font());
        for (int c = 0; c < g.Anchos.size() && c < g.Cols; ++c) {
            int ancho = TwipsAPixeles(g.Anchos[c]);
            // Width 0 means a hidden column and must stay 0, so it is not widened to its text. For
            // the others the largest wins: 60 pixels asked for, a title of 70 (70 + 16 = 86) and a
            // longest text of 80 (80 + 12 = 92) give 92.
            if (g.Anchos[c] != 0) {
                ancho = std::max(ancho, fmTitulo.horizontalAdvance(g.TextMatrix(0, c)) + 16);
                for (int r = 1; r < g.Rows(); ++r) ancho = std::max(ancho, fmCelda.horizontalAdvance(g.TextMatrix(r, c)) + 12);
            }
            MSFlexGrid6->setColumnWidth(c, ancho);
            MSFlexGrid6->setColumnHidden(c, g.Anchos[c] == 0);
        }
        // The state's position may lie outside the grid, as when there are no rows; then no
        // current cell is set.
        if (g.Row >= 0 && g.Row < g.Rows() && g.Col >= 0 && g.Col < g.Cols)
            MSFlexGrid6->setCurrentCell(g.Row, g.Col);
    }
    txtToolsTips->setPlainText(m.txtToolsTips);
    txtToolsTips->setVisible(m.txtToolsTipsVisible);
    // The panel speaks of the draft only while the save goes to it.
    Label2->setVisible(m.pBorrador);
    cmdDesagrupar->setVisible(m.cmdDesagruparVisible);
    if (m.cmdDesagruparVisible && MSFlexGrid6->item(g.Row, g.Col)) {
        const QRect celda = MSFlexGrid6->visualItemRect(MSFlexGrid6->item(g.Row, g.Col));
        // A square button as high as the cell, at its right end: with the cell's right edge at 199
        // and a height of 24 it starts at x = 175.
        cmdDesagrupar->setGeometry(celda.right() - celda.height(), celda.top(), celda.height(), celda.height());
    }
    muestraCompulsa();
    m_refrescando = false;
}

void FrmPreciosVenta::muestraCompulsa()
{
    const PreciosVenta::PanelCompulsa& p = m.FrmCompulsa;
    const QString textos[12] = {QStringLiteral("   Datos de Compulsa"),
                                QStringLiteral("Nro: ") + p.lblNumeroCompulsa + QStringLiteral("   Fecha Carga: ") +
                                    p.lblFechaCargaCompulsa + QStringLiteral("   Usuario: ") + p.lblUsuarioCompulsa,
                                QStringLiteral("  Competidores / Precio"),
                                p.lblCompetidor[0] + QStringLiteral("  ") + p.lblCompulsa[0],
                                p.lblCompetidor[1] + QStringLiteral("  ") + p.lblCompulsa[1],
                                p.lblCompetidor[2] + QStringLiteral("  ") + p.lblCompulsa[2],
                                QStringLiteral("Observaciones.: ") + p.LBLObservacionesCompulsa,
                                QStringLiteral("   Datos de Oferta"),
                                p.lblOfertDesde,
                                p.lblOfertHasta,
                                m.LblPrecioInsert,
                                QString()};
    // The texts and the labels go by the same position, twelve of each; a line added to one needs
    // its place in the other and in the constructor's loop.
    for (int i = 0; i < 12; ++i)
        etiquetasCompulsa[i]->setText(textos[i]);
    FrmCompulsa->setVisible(p.Visible);
    if (p.Visible) {
        // The panel is in no layout of the window, so its size is worked out here, after the new
        // texts are in. The state gives the position in twips, and raise() puts the panel above
        // the header and table it covers.
        FrmCompulsa->adjustSize();
        FrmCompulsa->move(TwipsAPixeles(p.Left), TwipsAPixeles(p.Top));
        FrmCompulsa->raise();
    }
}

void FrmPreciosVenta::abreEditor()
{
    const PreciosVenta::Grilla& g = m.MSFlexGrid6;
    QTableWidgetItem* it = MSFlexGrid6->item(g.Row, g.Col);
    if (!it)
        return;
    // Scrolling comes first: the cell's rectangle is relative to the visible part, and one taken
    // before would put the editor where the cell no longer is.
    MSFlexGrid6->scrollToItem(it);
    txtEditV->setGeometry(MSFlexGrid6->visualItemRect(it));
    // One editor serves all the cells, so the limit is set at each opening; 32767, QLineEdit's
    // default, removes the one left by another column. It precedes the text because setMaxLength
    // cuts what is too long.
    txtEditV->setMaxLength(m.txtEditV.MaxLength > 0 ? m.txtEditV.MaxLength : 32767);
    txtEditV->setText(m.txtEditV.Texto);
    txtEditV->show();
    txtEditV->setFocus();
    // Cursor at the end and nothing selected: when a typed key opened the editor, the next key
    // follows it instead of replacing it.
    txtEditV->end(false);
}

// Hides the editor and tells the state so, without validating or storing the text; callers do that
// before. The focus returns to the table so that the next key reaches its branch of eventFilter.
void FrmPreciosVenta::cierraEditor()
{
    txtEditV->hide();
    m.txtEditVVisible = false;
    MSFlexGrid6->setFocus();
}

// Settles the open edit before moving. Say a text is refused in row 2 when row 3 is clicked: the
// current cell goes back to row 2 and the text is remembered. A second click on row 3 with the
// same text drops the edit and moves; with a changed text it validates again.
void FrmPreciosVenta::cambiaCelda(int r, int c, int pr, int pc)
{
    if (m_refrescando)
        return;
    if (txtEditV->isVisible() && pr >= 0 && pc >= 0) {
        // The validation and LeaveCell work on the state's current cell, so it is pointed at the
        // cell being left, not at the one just reached.
        m.MSFlexGrid6.Row = pr;
        m.MSFlexGrid6.Col = pc;
        // The null test is needed because a null QString equals an empty one: without it an
        // emptied editor would pass for a refused text when nothing had been refused.
        if (!m_rechazado.isNull() && txtEditV->text() == m_rechazado) {
            // The operator was told this text is refused and went elsewhere: the edit is dropped,
            // the cell keeps its value, and the click goes where it pointed.
            m.txtEditVVisible = false;
            txtEditV->hide();
        } else {
            m.txtEditV.Texto = txtEditV->text();
            // True means refused, as with the Cancel argument of a validate event.
            if (m.txtEditV_Validate()) {
                // A refused value keeps the editor where it is, selected for the correction.
                const QSignalBlocker b(MSFlexGrid6);
                MSFlexGrid6->setCurrentCell(pr, pc);
                rechazado();
                return;
            }
            m.MSFlexGrid6_LeaveCell();
            txtEditV->hide();
        }
        m_rechazado = QString();
    }
    // The table reports -1 when it has no current cell, and there is then nothing to enter.
    if (r < 0 || c < 0)
        return;
    m.MSFlexGrid6.Row = r;
    m.MSFlexGrid6.Col = c;
    m.MSFlexGrid6_RowColChange();
    m.MSFlexGrid6_EnterCell();
    Refresca();
}

void FrmPreciosVenta::aceptar()
{
    // F2 and the button can come with the editor still open, so its text is handed over first;
    // otherwise the state would save without the last typing.
    if (txtEditV->isVisible())
        m.txtEditV.Texto = txtEditV->text();
    const bool cerrar = m.CmdAceptar_Click();
    if (cerrar) {
        accept();
        return;
    }
    // The save was not completed. The editor follows the state's flag, and it gets the focus back
    // only after Refresca, which sets the current cell again.
    if (!m.txtEditVVisible)
        txtEditV->hide();
    Refresca();
    if (m.txtEditVVisible)
        txtEditV->setFocus();
}

// Serves F2 when the focus is on neither the table nor the editor, whose keys eventFilter takes
// earlier. Other keys go to QDialog, where Esc rejects.
void FrmPreciosVenta::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmPreciosVenta::rechazado()
{
    // The next key types over the refused text, and a click elsewhere leaves it unwritten.
    m_rechazado = txtEditV->text();
    txtEditV->setFocus();
    txtEditV->selectAll();
}

// Tells whether the current column takes numbers, judged by its title for the two mark-ups and by
// the state for the prices. The editor is shared, so both properties are written on each call,
// false included, or it would keep those of the column edited before. Formulas are admitted in
// prices only.
bool FrmPreciosVenta::filtraNumero(QLineEdit* editor) const
{
    const int columna = m.MSFlexGrid6.Col;
    const QString titulo = m.MSFlexGrid6.TextMatrix(0, columna).trimmed();
    const bool marcaUp = titulo.compare(QLatin1String("MKTEORICO"), Qt::CaseInsensitive) == 0 ||
                         titulo.compare(QLatin1String("MK REAL"), Qt::CaseInsensitive) == 0;
    const bool precio = m.EsColumnaImporteGrid(columna);
    editor->setProperty("SoloNumeros", marcaUp || precio);
    editor->setProperty("AdmiteFormula", precio);
    return marcaUp || precio;
}

bool FrmPreciosVenta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2) {
        aceptar();
        return true;
    }
    if (o == MSFlexGrid6 && !txtEditV->isVisible()) {
        m.MSFlexGrid6_KeyDown();
        const QString t = k->text();
        // -1 stands for a key that is not the editor's, such as an arrow, Tab or a Ctrl shortcut.
        // It goes on to the table, and a move it makes there comes back through cambiaCelda.
        int codigo = -1;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            codigo = 13;
        else if (k->key() == Qt::Key_Backspace)
            codigo = 8;
        else if (t.size() == 1 && t.at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            codigo = t.at(0).unicode();
        if (codigo < 0)
            return false;
        // The key typed starts the cell's text, filtered as the editor filters it: over a number a
        // key no number holds, or a blank, opens no editor.
        if (codigo >= 32 && filtraNumero(txtEditV)) {
            // The editor may still hold the last cell's text; emptied, it lets the filter judge
            // the key as a first character. FiltraTecla changes the code in place, 0 for a refused
            // key, and the changed code is the one passed on below.
            txtEditV->clear();
            gExtForm().FiltraTecla(txtEditV, codigo);
            if (codigo == 0 || codigo == 32)
                return true;
        }
        if (m.MSFlexGrid6_KeyPress(codigo))
            abreEditor();
        else
            Refresca();
        // Taken in both cases, so the table does not use the letter for its search by typing.
        return true;
    }
    if (o != txtEditV)
        return QDialog::eventFilter(o, e);
    // Enter, Esc, Up and Down reach the state as the codes 13, 27, 38 and 40. They are always
    // taken here, so Esc ends in the editor and does not close the window.
    int codigo = 0;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: codigo = 13; break;
    case Qt::Key_Escape: codigo = 27; break;
    case Qt::Key_Up: codigo = 38; break;
    case Qt::Key_Down: codigo = 40; break;
    default: break;
    }
    if (codigo != 0) {
        m.txtEditV.Texto = txtEditV->text();
        // Enter is a key press first (a date box may get its separator), then the confirmation.
        if (codigo == 13)
            m.txtEditV_KeyPress(13);
        m.txtEditV_KeyDown(codigo);
        // The state decides whether the key ended the edit. If so, the refused text is forgotten
        // and the table redrawn; if not, the editor shows the state's text again, selected when
        // there was an error.
        if (!m.txtEditVVisible) {
            m_rechazado = QString();
            cierraEditor();
            Refresca();
        } else {
            txtEditV->setText(m.txtEditV.Texto);
            if (m.HayError)
                rechazado();
        }
        return true;
    }
    const QString t = k->text();
    // A key with Ctrl or Alt is a command (a paste, a copy), never a character typed.
    if (t.size() == 1 && t.at(0).unicode() >= 8 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m.txtEditV.Texto = txtEditV->text();
        // The box's filter outside the date columns: "." and "," are the decimal mark as they are
        // typed; a mark-up takes a number, a price also a formula.
        if (t.at(0).unicode() >= 32 && filtraNumero(txtEditV)) {
            // The code typed is kept to compare with the filter's answer: 0 drops the key, the
            // same code goes on to the state's KeyPress, and another code is a character to put in
            // its place.
            const int tecla = t.at(0).unicode();
            int ascii = tecla;
            gExtForm().FiltraTecla(txtEditV, ascii);
            // The filter may have shown a grouped number plain.
            m.txtEditV.Texto = txtEditV->text();
            if (ascii == 0)
                return true;
            // If "." (46) comes back as "," (44), the comma is inserted here, over any selection,
            // and the key is taken; passed on, it would add the dot as well.
            if (ascii != tecla) {
                txtEditV->insert(QString(QChar(ascii)));
                m.txtEditV.Texto = txtEditV->text();
                return true;
            }
        }
        const int ch = m.txtEditV_KeyPress(t.at(0).unicode());
        // The state may have rewritten the text on this key. It is set only when different, since
        // setText would move the cursor of someone typing in the middle.
        if (txtEditV->text() != m.txtEditV.Texto) {
            txtEditV->setText(m.txtEditV.Texto);
            txtEditV->end(false);
        }
        if (ch == 0)
            return true;
    }
    // The line edit now inserts the character itself, after this filter. The state's copy lacks it
    // until the next handler copies the text again, which is why they start by doing so.
    return false;
}

// Gives the sheet its way to open this window by the article's code; it has to run before the
// sheet uses that entry. The pointer Abre returns is dropped, as the window deletes itself.
void InstalaPreciosVenta()
{
    AperturasPlanilla::Instaladas().preciosVenta = [](const QString& codigo) { FrmPreciosVenta::Abre(codigo); };
}
