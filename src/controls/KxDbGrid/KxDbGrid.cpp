/*
 * Shows the result of a host's SQL statement one page at a time, with a bar to search it, a bar to
 * move and sort, and an optional choice of columns. A load reads the statement's columns, writes
 * the page list, shows the current page and counts the rows, either before the page or apart after
 * it. Changing the entry of the page list is what reads a page: MostrarPagina sets the index,
 * whose signal reaches cboPagSelect_Click and then CargarGrid. The statement's parts, the filter,
 * the sort and the page numbers sit in m, where a total of 0 asks CargarPaginas for a new count.
 * Statements and progress let window events run, so flags such as m_preparando and m_omitirRecarga
 * hold back loads asked for meanwhile.
 */
#include "KxDbGrid.h"
#include "KxDbGridConteo.h"
#include "ModFormato.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExportarDbGridExcel.h"
#include "ExtUtil.h"
#include "FrmCampos.h"
#include "ValorNumerico.h"
#include "KxTeclas.h"
#include "ModGlobal.h"
#include "Operator.h"

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
const QString kAviso = QStringLiteral("Aviso al Usuario");

// The layout numbers in this file, such as 8310 by 5370 for the whole control, are twips. Both
// directions go through the grid's own conversion, so the bars and the grid round alike.
int Px(long twips) { return KxFlexGrid::Pixeles(int(twips)); }
long Tw(int px) { return KxFlexGrid::Twips(px); }

// Turns "» Buscar en Página Actual" back into "Buscar en Página Actual". A text without the mark
// only loses its outer spaces, so it can be applied to either entry of a menu, marked or not.
QString SinMarca(QString t)
{
    t.remove(QStringLiteral("» "));
    return t.trimmed();
}

// The grid column whose row-0 text is the caption (the fixed column left out); -1 when none.
int ColumnaDeTitulo(const KxFlexGrid& g, const QString& caption)
{
    // Column 0 holds the row numbers that AsignarOrdinal writes, hence the start at 1. With two
    // columns of the same title the leftmost one is found.
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed().compare(caption.trimmed(), CI) == 0) return c;
    return -1;
}

// The leading whole number of a text ("12abc" 12, "abc" 0).
long NumeroInicial(const QString& t) { return long(Rt::Val(t)); }

// The amount a value read holds when its text is that amount exactly (a whole number, or a number
// whose shortest digits have at most four decimals): the amount is then taken from the value, not
// read back from its text. Any other value goes through its text.
bool ImporteExacto(const QVariant& v, Currency& c)
{
    // Read where the variant holds it: a page's amounts are tens of thousands of cells.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = v.typeId() == QMetaType::Int ? qlonglong(*static_cast<const int*>(v.constData()))
                                                         : *static_cast<const qlonglong*>(v.constData());
        // An amount is kept as whole ten-thousandths in 64 bits: 10^14 becomes 10^18, still below
        // the limit of about 9.2 * 10^18. Larger whole numbers take the way through the text.
        if (n <= -100000000000000LL || n >= 100000000000000LL) return false;
        c = Currency::fromInt(n);
        return true;
    }
    case QMetaType::Double: {
        // The range test is written as a negation so that NaN is turned away as well: every
        // comparison with NaN is false, and the negation makes that a refusal.
        const double d = *static_cast<const double*>(v.constData());
        // Far inside the range where a double keeps four decimals apart.
        if (!(std::fabs(d) < 1e9)) return false;
        // Rounded to ten-thousandths and divided back, the value must give the same double. 12.5
        // becomes 125000 and returns as 12.5, so it is taken; 0.33333 becomes 3333 and returns as
        // 0.3333, so it is refused and goes through its text.
        const double diezmilesimos = std::round(d * double(Currency::Scale));
        if (diezmilesimos / double(Currency::Scale) != d) return false;
        c = Currency::fromRaw(std::int64_t(diezmilesimos));
        return true;
    }
    default: return false;
    }
}

// The style's standard icons, taken once per style: each one reads its image files, and every
// grid of every window asks for the same dozen. Dropped with the style they came from.
QIcon IconoEstandar(QStyle* st, QStyle::StandardPixmap p)
{
    // The style's address is the key, so its entry has to go when the style is destroyed: a later
    // style created at the same address would otherwise be given the old one's icons. The handler
    // uses the pointer as a key and never reads through it.
    static QHash<const QStyle*, QHash<int, QIcon>> porEstilo;
    auto e = porEstilo.find(st);
    if (e == porEstilo.end()) {
        e = porEstilo.insert(st, {});
        QObject::connect(st, &QObject::destroyed, [st] { porEstilo.remove(st); });
    }
    const auto it = e->constFind(int(p));
    if (it != e->cend()) return *it;
    return *e->insert(int(p), st->standardIcon(p));
}

} // namespace

KxDbGrid::KxDbGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KxDbGrid"));
    // The widgets must exist before conecta, which connects them, and before the resize below,
    // whose event handler places nearly all of them without testing for null.
    construye();
    conecta();
    // Creation: page 1, no chosen columns, the page-size text empty, disabled until loaded.
    m.PaginaActual = 1;
    m.CamposSel.clear();
    // Filling the list has already selected its first entry, "5". The text is emptied because
    // RefrescarBarras takes an empty box together with a page size of 0 to mean that no size was
    // chosen yet.
    CboRegistros->setEditText(QString());
    setEnabled(false);
    resize(Px(8310), Px(5370));
}

// Closing a window that holds a grid leaves the shared main connection to the other windows.
KxDbGrid::~KxDbGrid() { cancelaConteo(); }

// ---- construction ------------------------------------------------------------------------------

void KxDbGrid::construye()
{
    QStyle* st = style();
    QFont semibold(QStringLiteral("Segoe UI Semibold"), 9);
    semibold.setBold(true);

    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    FrmFiltros->setGeometry(Px(45), 0, Px(8205), Px(540) - Px(60) + 2);
    auto* lf = new QHBoxLayout(FrmFiltros);
    lf->setContentsMargins(2, 2, 2, 2);
    lf->setSpacing(4);
    // The rows a page holds, not the rows there are (those the count gives, beside the page).
    Label1 = new QLabel(QStringLiteral("Registros por página:"), FrmFiltros);
    Label1->setObjectName(QStringLiteral("Label1"));
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    // A size typed by hand, such as 37, is used but not added to the list; Enter on it is handled
    // in eventFilter.
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    CboRegistros->addItems({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"});
    CboRegistros->setMinimumWidth(64);
    // The keys of an editable combo box arrive at its inner line edit, so the filter goes there
    // and eventFilter compares against that same object.
    CboRegistros->lineEdit()->installEventFilter(this);
    Label2 = new QLabel(QStringLiteral("Buscar por:"), FrmFiltros);
    Label2->setObjectName(QStringLiteral("Label2"));
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    CboFiltroCampo->setFont(semibold);
    CboFiltroCampo->setMinimumWidth(130);
    // The peach box names its text's colour too (and its list's): a desktop whose text is light
    // would write white on peach.
    CboFiltroCampo->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: #FFE0C0; color: #000000; selection-background-color: #FFE0C0; selection-color: #000000; }"
        " QComboBox QAbstractItemView { background-color: #FFFFFF; color: #000000;"
        " selection-background-color: #3874D8; selection-color: #FFFFFF; }"));
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setFrame(false);
    txtBuscar->setFont(semibold);
    txtBuscar->installEventFilter(this);
    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    // Makes a button whose key is stored three times: as object name, as the action's data, where
    // Boton looks for it, and in the handler, which passes it to Toolbar1_ButtonClick. The handler
    // holds a copy of the key, since it runs long after this method has ended.
    const auto boton = [&](const QString& key, const QString& texto, QStyle::StandardPixmap icono) {
        QAction* a = Toolbar1->addAction(IconoEstandar(st, icono), texto);
        a->setObjectName(key);
        a->setData(key);
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        return a;
    };
    QAction* buscar = boton(QStringLiteral("BUSCAR"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    m_menuBuscar = new QMenu(this);
    QAction* m1 = m_menuBuscar->addAction(QStringLiteral("  Buscar en Página Actual"));
    m1->setData(QStringLiteral("ActualPage"));
    QAction* m2 = m_menuBuscar->addAction(QStringLiteral("  Buscar en todas las Páginas"));
    m2->setData(QStringLiteral("AllPage"));
    connect(m1, &QAction::triggered, this, [this] { Toolbar1_ButtonMenuClick(1); });
    connect(m2, &QAction::triggered, this, [this] { Toolbar1_ButtonMenuClick(2); });
    // The button keeps its own click, which searches at once, and opens the menu from its arrow
    // only. The menu just selects where the next search looks.
    buscar->setMenu(m_menuBuscar);
    if (auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(buscar)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    boton(QStringLiteral("ACTUALIZAR"), QStringLiteral("Actualizar"), QStyle::SP_BrowserReload);
    boton(QStringLiteral("AJUSTACOL"), QStringLiteral("Ajustar Columnas"), QStyle::SP_ToolBarHorizontalExtensionButton);
    boton(QStringLiteral("Excel"), QStringLiteral("Exportar a Excel"), QStyle::SP_DialogSaveButton);
    lf->addWidget(Label1);
    lf->addWidget(CboRegistros);
    lf->addWidget(Label2);
    lf->addWidget(CboFiltroCampo);
    lf->addWidget(txtBuscar, 1);
    lf->addWidget(Toolbar1);

    MsFlexGrid = new KxFlexGrid(this);
    MsFlexGrid->setGeometry(Px(45), Px(465), Px(8175), Px(4125));

    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    FrmComandos->setGeometry(Px(60), Px(4530), Px(8145), Px(600));
    auto* lc = new QHBoxLayout(FrmComandos);
    lc->setContentsMargins(2, 4, 2, 4);
    lc->setSpacing(3);
    const auto nav = [&](const char* nombre, const QString& tip, QStyle::StandardPixmap icono) {
        auto* b = new QPushButton(IconoEstandar(st, icono), QString(), FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(tip);
        b->setFixedSize(30, 26);
        // Without a focus policy a click on the button leaves the keyboard where it was, so the
        // grid goes on receiving the arrow and page keys.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdPrimero = nav("cmdPrimero", QStringLiteral("Primer Página"), QStyle::SP_MediaSkipBackward);
    cmdAnterior = nav("cmdAnterior", QStringLiteral("Página Anterior"), QStyle::SP_MediaSeekBackward);
    lblPaginas = new QLabel(QStringLiteral("Página 1 de 1"), FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    lblPaginas->setAlignment(Qt::AlignCenter);
    QFont negrita = lblPaginas->font();
    negrita.setBold(true);
    lblPaginas->setFont(negrita);
    lblPaginas->setMinimumWidth(130);
    lblPaginas->setAutoFillBackground(true);
    lblPaginas->setFrameShape(QFrame::Box);
    QPalette pb = lblPaginas->palette();
    pb.setColor(QPalette::Window, Qt::white);
    lblPaginas->setPalette(pb);
    lblTotal = new QLabel(FrmComandos);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setVisible(false);
    cmdSiguiente = nav("cmdSiguiente", QStringLiteral("Página Siguiente"), QStyle::SP_MediaSeekForward);
    cmdUltimo = nav("cmdUltimo", QStringLiteral("Última Página"), QStyle::SP_MediaSkipForward);
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    lblPagSelect->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    cboPagSelect->setMinimumWidth(60);
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->setObjectName(QStringLiteral("cmdColumnas"));
    cmdColumnas->setVisible(false);
    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* orden = Toolbar2->addAction(QStringLiteral("Orden"));
    orden->setObjectName(QStringLiteral("Orden"));
    orden->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    m_menuOrden = new QMenu(this);
    // The two leading blanks hold the place of the "» " mark that eligeMenu and marcaMenu put
    // before the chosen entry.
    QAction* o1 = m_menuOrden->addAction(QStringLiteral("  Ordemaniento Individual"));
    o1->setData(QStringLiteral("ActualPage"));
    QAction* o2 = m_menuOrden->addAction(QStringLiteral("  Ordenamiento Múltiple"));
    o2->setData(QStringLiteral("AllPage"));
    connect(o1, &QAction::triggered, this, [this] { Toolbar2_ButtonMenuClick(1); });
    connect(o2, &QAction::triggered, this, [this] { Toolbar2_ButtonMenuClick(2); });
    orden->setMenu(m_menuOrden);
    // Unlike the search button, this one has no command of its own, so a click anywhere on it
    // opens the menu.
    if (auto* b = qobject_cast<QToolButton*>(Toolbar2->widgetForAction(orden)))
        b->setPopupMode(QToolButton::InstantPopup);
    const auto img = [&](const char* nombre, const QString& tip, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(FrmComandos);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(tip);
        b->setIcon(IconoEstandar(st, icono));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    ImgOrdenN = img("ImgOrdenN", QStringLiteral("Orden Natural"), QStyle::SP_DialogResetButton);
    ImgOrdenAsc = img("ImgOrdenAsc", QStringLiteral("Orden Ascendente"), QStyle::SP_ArrowUp);
    ImgOrdenDesc = img("ImgOrdenDesc", QStringLiteral("Orden Descendente"), QStyle::SP_ArrowDown);
    lc->addWidget(cmdPrimero);
    lc->addWidget(cmdAnterior);
    lc->addWidget(lblPaginas);
    lc->addWidget(cmdSiguiente);
    lc->addWidget(cmdUltimo);
    lc->addSpacing(8);
    lc->addWidget(lblTotal);
    lc->addSpacing(8);
    lc->addWidget(lblPagSelect);
    lc->addWidget(cboPagSelect);
    lc->addStretch(1);
    lc->addWidget(cmdColumnas);
    lc->addWidget(Toolbar2);
    lc->addWidget(ImgOrdenN);
    lc->addWidget(ImgOrdenAsc);
    lc->addWidget(ImgOrdenDesc);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(StatusPanel1, 1);
    // The bar and the cancel button are children of the control and not of the status bar:
    // resizeEvent lays them over it by hand and raises them above it.
    Pbar = new QProgressBar(this);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    Pbar->setTextVisible(false);
    Pbar->setRange(0, 100);
    Pbar->setValue(0);
    Pbar->resize(Px(1320), Px(165));
    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    CmdCancel->resize(Px(1635), Px(225));
    CmdCancel->setVisible(false);

    txtEdit1 = new QLineEdit(this);
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->setFrame(false);
    txtEdit1->setVisible(false);
    txtEdit1->setMouseTracking(true);
    txtEdit1->installEventFilter(this);

    // A second name for the same editor, not a second widget: what is done through one name shows
    // through the other.
    txtEdit = txtEdit1;
}

void KxDbGrid::conecta()
{
    KxFlexGrid* g = MsFlexGrid;
    connect(g, &KxFlexGrid::Click, this, &KxDbGrid::MsFlexGridClick);
    connect(g, &KxFlexGrid::DblClick, this, &KxDbGrid::MsFlexGridDblClick);
    connect(g, &KxFlexGrid::GotFocus, this, &KxDbGrid::MsFlexGridGotFocus);
    connect(g, &KxFlexGrid::LostFocus, this, &KxDbGrid::MsFlexGridLostFocus);
    connect(g, &KxFlexGrid::EnterCell, this, [this] {
        // The selection collapses to the cell entered before the host hears of it.
        if (MsFlexGrid->RowSel() != MsFlexGrid->Row()) MsFlexGrid->setRowSel(MsFlexGrid->Row());
        if (MsFlexGrid->ColSel() != MsFlexGrid->Col()) MsFlexGrid->setColSel(MsFlexGrid->Col());
        emit MsFlexGridEnterCell();
    });
    connect(g, &KxFlexGrid::KeyDown, this, &KxDbGrid::MSFlexGrid1_KeyDown);
    connect(g, &KxFlexGrid::KeyPress, this, &KxDbGrid::MSFlexGridKeyPress);
    connect(g, &KxFlexGrid::LeaveCell, this, &KxDbGrid::MSFlexGridLeaveCell);
    connect(g, &KxFlexGrid::MouseDown, this, &KxDbGrid::MSFlexGridMouseDown);
    connect(g, &KxFlexGrid::RowColChange, this, &KxDbGrid::MSFlexGridRowColChange);
    connect(g, &KxFlexGrid::KeyUp, this, &KxDbGrid::MSFlexGridKeyUp);
    connect(g, &KxFlexGrid::TituloClick, this, &KxDbGrid::OrdenaPorTitulo);
    connect(txtEdit1, &QLineEdit::textChanged, this, [this] { emit txtEditChange(); });

    connect(cmdPrimero, &QPushButton::clicked, this, &KxDbGrid::cmdPrimero_Click);
    connect(cmdAnterior, &QPushButton::clicked, this, &KxDbGrid::cmdAnterior_Click);
    connect(cmdSiguiente, &QPushButton::clicked, this, &KxDbGrid::cmdSiguiente_Click);
    connect(cmdUltimo, &QPushButton::clicked, this, &KxDbGrid::cmdUltimo_Click);
    // The index signal comes for changes made by code as well as by the operator, and the
    // navigation relies on it: MostrarPagina moves the index and the page is read from here. Code
    // that must not cause a read blocks the signal or sets m_omitirRecarga. An index of -1, from a
    // list cleared or left without a choice, asks for nothing.
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cboPagSelect_Click();
    });
    // This signal comes from the operator's choice and not from setCurrentIndex, which is why
    // RefrescarBarras calls CboRegistros_Click itself after picking an entry.
    connect(CboRegistros, &QComboBox::activated, this, [this](int) { CboRegistros_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &KxDbGrid::CmdCancel_Click);
    connect(ImgOrdenN, &QToolButton::clicked, this, &KxDbGrid::ImgOrdenN_Click);
    connect(ImgOrdenAsc, &QToolButton::clicked, this, &KxDbGrid::ImgOrdenAsc_Click);
    connect(ImgOrdenDesc, &QToolButton::clicked, this, &KxDbGrid::ImgOrdenDesc_Click);
    connect(cmdColumnas, &QPushButton::clicked, this, &KxDbGrid::cmdColumnas_Click);
}

// Index counts from 1, as in the menu handlers. An index outside the menu gives a null pointer
// instead of an error.
QAction* KxDbGrid::MenuBuscar(int Index) const { return m_menuBuscar->actions().value(Index - 1); }
QAction* KxDbGrid::MenuOrden(int Index) const { return m_menuOrden->actions().value(Index - 1); }

QAction* KxDbGrid::Boton(const QString& Key) const
{
    // The key is compared without regard to case, so "excel" finds the button made as "Excel". No
    // match gives null, which the caller has to test.
    for (QAction* a : Toolbar1->actions())
        if (a->data().toString().compare(Key, CI) == 0) return a;
    return nullptr;
}

// ---- layout ------------------------------------------------------------------------------------

void KxDbGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const long H = Tw(height()), W = Tw(width());
    const long alto = 255;
    StatusBar1->setGeometry(0, height() - Px(alto), width(), Px(alto));
    const long sbTop = H - alto;
    // Both bars together are allowed 1000 twips and the status bar 255. At the initial 8310 by
    // 5370 the grid gets 5370 - 1000 - 255 = 4115 high and 8210 wide. In a window smaller than
    // that allowance the size stops at 0 instead of turning negative.
    const long gridH = std::max(0L, H - 1000 - alto), gridW = std::max(0L, W - 100);
    // With 1 the command bar goes to the top and the grid starts right under it; 0, 2, 3 and 4 put
    // the bar below the grid, 400 twips past the grid's height. Any other value leaves the bar as
    // it was.
    switch (m_alignCommandBar) {
    case 1:
        MsFlexGrid->resize(Px(gridW), Px(gridH));
        FrmComandos->setGeometry(FrmComandos->x(), 0, Px(gridW), FrmComandos->height());
        MsFlexGrid->move(MsFlexGrid->x(), FrmComandos->height());
        break;
    case 0:
    case 2:
    case 3:
    case 4:
        MsFlexGrid->resize(Px(gridW), Px(gridH));
        FrmComandos->setGeometry(FrmComandos->x(), Px(gridH + 400), Px(gridW), FrmComandos->height());
        break;
    default: break;
    }
    // The same idea for the filter bar: 2 places it under the grid, while 0, 1, 3 and 4 keep its
    // position and only fit its width.
    switch (m_alignFilterBar) {
    case 2:
        MsFlexGrid->resize(Px(gridW), Px(gridH));
        FrmFiltros->setGeometry(FrmFiltros->x(), Px(gridH + 600), Px(gridW), FrmFiltros->height());
        break;
    case 0:
    case 1:
    case 3:
    case 4:
        MsFlexGrid->resize(Px(gridW), Px(gridH));
        FrmFiltros->resize(Px(gridW), FrmFiltros->height());
        break;
    default: break;
    }
    // Placed from the right edge inwards, the cancel button just left of the progress bar. The
    // calls to raise are needed because these widgets overlap their siblings.
    Pbar->move(width() - Pbar->width() - Px(100), Px(sbTop + 60));
    CmdCancel->move(Pbar->x() - CmdCancel->width() - Px(100), Pbar->y());
    Pbar->raise();
    CmdCancel->raise();
    txtEdit1->raise();
}

// ---- properties --------------------------------------------------------------------------------

void KxDbGrid::setConString(const QString& valor)
{
    // The connection is shared by the whole program, so the string matters only while none is
    // open. With one already open the value is neither used nor kept, though the change is
    // announced all the same.
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gOpenFlag) db.OpenServerADODB(false, 3, valor, true, true);
    emit PropertyChanged(QStringLiteral("ConString"));
}

// Like the other setters here, it stores the value and announces it, but reads nothing from the
// database. The new value takes effect with the next load that uses it.
void KxDbGrid::setSql(const QString& valor)
{
    m.sql = valor + u' ';
    emit PropertyChanged(QStringLiteral("SQL"));
}

void KxDbGrid::setPrimaryKey(const QString& valor)
{
    m.PrimaryKey = valor;
    emit PropertyChanged(QStringLiteral("PrimaryKey"));
}

void KxDbGrid::marcaMenu(QMenu* menu, int valor)
{
    // The index is tested before either text is touched, so an error leaves both entries as they
    // were. With 2, the second entry gets the mark and the first loses it. SinMarca runs on the
    // chosen entry too, so choosing it again does not double the mark.
    const auto acciones = menu->actions();
    if (valor != 1 && valor != 2)
        throw ProgramError(35600, QStringLiteral("Index out of bounds"), QStringLiteral("KxDbGrid"));
    QAction* elegida = acciones.value(valor - 1);
    QAction* otra = acciones.value(valor == 1 ? 1 : 0);
    elegida->setText(QStringLiteral("» ") + SinMarca(elegida->text()));
    otra->setText(SinMarca(otra->text()));
}

void KxDbGrid::setFind(int valor)
{
    m.Find = valor;
    emit PropertyChanged(QStringLiteral("Find"));
    marcaMenu(m_menuBuscar, valor);
}

void KxDbGrid::setOrder(int valor)
{
    m.Order = valor;
    emit PropertyChanged(QStringLiteral("Order"));
    marcaMenu(m_menuOrden, valor);
}

void KxDbGrid::setAlignCommandBar(long valor)
{
    // Read by resizeEvent: the bars take their new places the next time the control is resized.
    m_alignCommandBar = valor;
    emit PropertyChanged(QStringLiteral("AlignCommandBar"));
}

void KxDbGrid::setAlignFilterBar(long valor)
{
    m_alignFilterBar = valor;
    emit PropertyChanged(QStringLiteral("AlignFilterBar"));
}

void KxDbGrid::setPagesize(long valor)
{
    m.Pagesize = valor;
    emit PropertyChanged(QStringLiteral("PageSize"));
}

void KxDbGrid::setAnchoColFijo(bool valor)
{
    m_anchoColFijo = valor;
    emit PropertyChanged(QStringLiteral("AnchoColFijo"));
}

void KxDbGrid::setCamposSel(const QString& valor)
{
    m.CamposSel = valor;
    emit PropertyChanged(QStringLiteral("CamposSel"));
}

void KxDbGrid::setCampos(const QString& valor)
{
    m.Campos = valor;
    emit PropertyChanged(QStringLiteral("Campos"));
}

void KxDbGrid::setOrdinalSel(const QString& valor)
{
    m_ordinalSel = valor;
    emit PropertyChanged(QStringLiteral("OrdinalSel"));
}

void KxDbGrid::setColumnas(bool valor)
{
    m_columnas = valor;
    emit PropertyChanged(QStringLiteral("Columnas"));
}

void KxDbGrid::setOcultarOrdenar(bool valor)
{
    m_ocultarOrdenar = valor;
    emit PropertyChanged(QStringLiteral("OcultarOrdenar"));
}

void KxDbGrid::setOrderBy(const QString& valor)
{
    m.OrderBy = valor;
    emit PropertyChanged(QStringLiteral("OrderBy"));
}

void KxDbGrid::setOrdenSent(int valor)
{
    m.OrdenSent = valor;
    emit PropertyChanged(QStringLiteral("OrdenSent"));
}

void KxDbGrid::setFormatDate(int valor)
{
    m.FormatDate = valor;
    emit PropertyChanged(QStringLiteral("FormatDate"));
}

// Takes the number a stored text begins with: "50" gives 50 and a text without a leading number
// gives 0. Unlike setPagesize it announces nothing, and like it reloads nothing.
void KxDbGrid::SetEstadoPagesize(const QString& valor) { m.Pagesize = NumeroInicial(valor); }

// ---- design-time storage -----------------------------------------------------------------------

void KxDbGrid::InitProperties()
{
    m.sql.clear();
    m.PrimaryKey = QStringLiteral("ID");
    m.Find = 2;
    m.Order = 1;
    m_alignCommandBar = 2;
    m_alignFilterBar = 1;
    // The size of a newly created grid. ReadProperties falls back to 5 instead when the stored
    // values have no PageSize.
    m.Pagesize = 4000;
    m.FormatDate = 103;
}

void KxDbGrid::ReadProperties(const QVariantMap& bag)
{
    // Finds a stored value by name without regard to case, which the map's own lookup would not
    // do, so the entries are walked one by one. The default is returned when no name matches.
    const auto lee = [&](const QString& clave, const QVariant& defecto) {
        for (auto it = bag.cbegin(); it != bag.cend(); ++it)
            if (it.key().compare(clave, CI) == 0) return it.value();
        return defecto;
    };
    // Each property is a step of its own, so that an error in one costs only that one: setFind,
    // for instance, raises for an index other than 1 or 2. Find and Order go through their setters
    // because those also mark the menu entry; the alignments are stored directly and wait for the
    // next resize.
    const std::initializer_list<std::function<void()>> pasos = {
        [&] { m.sql = lee("SQL", "").toString(); },
        [&] { m.PrimaryKey = lee("PrimaryKey", "ID").toString(); },
        [&] { setFind(lee("Find", 2).toInt()); },
        [&] { setOrder(lee("Order", 1).toInt()); },
        [&] { m_alignCommandBar = lee("AlignCommandBar", 2).toInt(); },
        [&] { m_alignFilterBar = lee("AlignFilterBar", 1).toInt(); },
        [&] { m.Pagesize = lee("PageSize", 5).toInt(); },
        [&] { m_anchoColFijo = lee("AnchoColFijo", true).toBool(); },
        [&] { m.CamposSel = lee("CamposSel", "").toString(); },
        [&] { m.Campos = lee("Campos", "").toString(); },
        [&] { m_ordinalSel = lee("OrdinalSel", "").toString(); },
        [&] { setColumnas(lee("Columnas", false).toBool()); },
        [&] { m_ocultarOrdenar = lee("OcultarOrdenar", false).toBool(); },
        [&] { setOrderBy(lee("OrderBy", "").toString()); },
        [&] { setOrdenSent(lee("OrdenSent", 0).toInt()); },
        [&] { setFormatDate(lee("FormatDate", 103).toInt()); },
    };
    RunIgnoringErrors(pasos);
}

QVariantMap KxDbGrid::WriteProperties() const
{
    QVariantMap b;
    b["SQL"] = m.sql;
    b["PrimaryKey"] = m.PrimaryKey;
    // These four are written only when they differ from the defaults ReadProperties uses for them
    // (2, 1, 2, 1). A default changed in one method has to be changed in the other, or a value
    // left out here would come back as something else.
    if (m.Find != 2) b["Find"] = m.Find;
    if (m.Order != 1) b["Order"] = m.Order;
    if (m_alignCommandBar != 2) b["AlignCommandBar"] = qlonglong(m_alignCommandBar);
    if (m_alignFilterBar != 1) b["AlignFilterBar"] = qlonglong(m_alignFilterBar);
    b["PageSize"] = qlonglong(m.Pagesize);
    b["AnchoColFijo"] = m_anchoColFijo;
    b["CamposSel"] = m.CamposSel;
    b["Campos"] = m.Campos;
    b["OrdinalSel"] = m_ordinalSel;
    b["Columnas"] = m_columnas;
    b["OcultarOrdenar"] = m_ocultarOrdenar;
    b["OrderBy"] = m.OrderBy;
    b["OrdenSent"] = m.OrdenSent;
    b["FormatDate"] = m.FormatDate;
    return b;
}

// ---- database ------------------------------------------------------------------------------------

RecordsetPtr KxDbGrid::abre(const QString& sentencia)
{
    // The record set may come back null, so callers test it before use. The rows it holds are
    // added to m_filasLeidas, which LoadKxDBGrid sets to 0 at the start of a load.
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    if (rs) m_filasLeidas += rs->recordCount();
    return rs;
}

RecordsetPtr KxDbGrid::abre(const QString& sentencia, KxFlexGrid::CargaDirecta& carga)
{
    RecordsetPtr rs;
    DB_Dll& db = ModGlobal::gDB();
    db.AbrirRecordset(sentencia, carga, rs, nullptr, true);
    // Here the rows go into carga and not into the record set, so they are counted from carga, and
    // only when the statement did not fail.
    if (!db.FalloUltimaSentencia) m_filasLeidas += carga.filas();
    return rs;
}

// Runs whatever waits in the event queue, including clicks that call back into this same control.
// While LoadKxDBGrid has m_preparando set, CargarPaginas, CargarGrid, QuitaFilas and
// OrdenaPorTitulo return at once for that reason. Code after a call to this must not assume the
// state it had before.
void KxDbGrid::procesaEventos() { QCoreApplication::processEvents(); }

bool KxDbGrid::esOracle() const { return ModGlobal::gDB().gProveedor.contains(QLatin1String("ORACLE"), CI); }

// The width of n capital X in the control's font, a generous estimate for a text of n characters.
// A negative n counts as 0.
int KxDbGrid::anchoX(int n) const { return QFontMetrics(font()).horizontalAdvance(QString(std::max(0, n), u'X')); }

QString KxDbGrid::ClavePrograma()
{
    // Built from the executable's name and its arguments without the program path. LeerCampos and
    // GrabaCampos both use it, so a program started with other arguments can have its own saved
    // columns.
    return KxDbGridSql::ClavePrograma(ModGlobal::NombreEjecutable(), QCoreApplication::arguments().mid(1).join(u' '));
}

// ---- load pipeline -----------------------------------------------------------------------------

void KxDbGrid::LoadKxDBGrid()
{
    // A count still running belongs to the previous statement. It is dropped before anything else,
    // so that its total cannot be applied to the new one.
    cancelaConteo();
    {
        // Until the columns of the new statement are read, the grid still shows the titles of the
        // last one: a page asked for by an event handled meanwhile (a statement lets the window's
        // events run) would join those titles to the new statement. The load ends with its own page.
        struct Preparando {
            // Puts the flag back to what it was when the block is left, by an error as well. The
            // old value is kept instead of assuming false, so that a load started inside another
            // one does not lift the outer one's guard.
            bool& b;
            bool antes;
            ~Preparando() { b = antes; }
        } preparando{m_preparando, m_preparando};
        m_preparando = true;
        m_filasLeidas = 0;
        // Without pages there is no column chooser and no sort bar. Both flags are set before the
        // lines below show or hide the widgets by them.
        if (m.SinPaginado()) {
            m_columnas = false;
            m_ocultarOrdenar = true;
        }
        m.AnalizarAlias();
        setEnabled(true);
        cmdColumnas->setVisible(m_columnas);
        for (QWidget* w : {static_cast<QWidget*>(ImgOrdenN), static_cast<QWidget*>(ImgOrdenDesc),
                           static_cast<QWidget*>(ImgOrdenAsc), static_cast<QWidget*>(Toolbar2)})
            w->setVisible(!m_ocultarOrdenar);
        m.sql += u' ';
        m.PreparaCarga();
        CargarCampos();
        m_cancelarCarga = false;
        // The operator's saved choice replaces CamposSel here, before any page statement is built.
        // It is read only when the chooser is enabled.
        if (m_columnas) LeerCampos();
        ConfigurarFlexGridModern();
    }
    // Outside the block on purpose: CargarPaginas returns at once while m_preparando is set, so
    // called inside it would show no page at all.
    CargarPaginas();
}

void KxDbGrid::CargarCampos()
{
    try {
        // Runs a probe statement just to learn the columns, which fill both the field lists in m
        // and the search box's choices. Without a record set the column list is empty. An error is
        // reported to the operator and the load goes on.
        UltimaSentenciaProbe = m.SentenciaProbe();
        RecordsetPtr rs = abre(UltimaSentenciaProbe);
        const QStringList combo = m.CargarCampos(rs ? rs->columns() : QVector<ColumnInfo>());
        ModGlobal::gDB().CierraRecordset(rs);
        CboFiltroCampo->clear();
        CboFiltroCampo->addItems(combo);
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, 0);
    }
}

void KxDbGrid::Inicializa()
{
    MsFlexGrid->Clear();
    // Disabled as after creation; the next LoadKxDBGrid enables it again.
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->setVisible(false);
    m.OrdenSent = 3;
}

void KxDbGrid::ConfigurarFlexGridModern()
{
    // Runs in every LoadKxDBGrid, so fonts and colours that a host sets on the grid beforehand are
    // replaced by these.
    KxFlexGrid* g = MsFlexGrid;
    g->setFrameShape(QFrame::NoFrame);
    QFont f(QStringLiteral("Segoe UI"), 9);
    g->setFont(f);
    g->Modelo()->setBaseFont(f);
    g->horizontalHeader()->setFont(f);
    g->verticalHeader()->setFont(f);
    g->setShowGrid(true);
    g->setGridColor(QColor(220, 220, 220), QColor(180, 180, 180));
    g->setBackColor(QColor(250, 250, 250));
    g->setBackColorFixed(QColor(230, 230, 230));
    g->setForeColorFixed(Qt::black);
    g->setFixedRows(1);
    // The title row bold and centred.
    g->Modelo()->HeaderBold = true;
    g->Modelo()->HeaderAlign = 4;
    g->setRow(0);
    g->setFillStyle(0);
    g->setRowHeightMin(310);
    g->setBackColorSel(QColor(200, 220, 255), Qt::black);
}

void KxDbGrid::CargarPaginas()
{
    if (m_preparando) return;
    // Re-paging a load whose count is on its way needs that count (a new count was asked for by
    // clearing it, and the caller stopped the one on its way).
    EsperaConteo();
    Pbar->setRange(0, 100);
    procesaEventos();
    Pbar->setValue(30);
    CmdCancel->setVisible(true);
    // The cancel flag outlives the load it stopped. Commands that start a new one, such as
    // BuscarTexto and CboRegistros_Click, set it to false before calling, or the new load would
    // end here.
    if (m_cancelarCarga) return;
    bool contarDespues = false;
    // 0 stands for "not counted". A change of page size keeps the total and only divides it anew;
    // a search, a refresh or a new statement sets it to 0 to get here.
    if (m.TotalRegistros == 0) {
        cancelaConteo();
        UltimaSentenciaConteo = m.SentenciaConteo();
        // The page comes first and the count follows it, where a connection of its own can count
        // meanwhile; otherwise the count is made here, as the page list needs it.
        contarDespues = ConteoAparte::Posible();
        if (!contarDespues) {
            const long total = cuentaAhora();
            m.TotalRegistros = total;
            if (total == 0) {
                m.FiltroBusqueda.clear();
                m.TotalRegistros = 0;
                MsFlexGrid->setCols(2);
                MsFlexGrid->setFixedCols(1);
                // The titles of an empty grid come from the chosen columns, whose last part is the
                // key and is left out. From "[Nombre], [Precio], ID" column 1 gets "Nombre" and
                // column 2 "Precio", with brackets and blanks removed. Setting i + 3 columns
                // leaves one untitled column after the last title.
                const QStringList partes = m.CamposSel.split(u',');
                for (int i = 0; i + 1 < partes.size(); ++i) {
                    MsFlexGrid->setCols(i + 3);
                    QString t = partes[i];
                    t.remove(u'[');
                    t.remove(u']');
                    MsFlexGrid->setTextMatrix(0, i + 1, t.trimmed());
                }
                // One title row and one blank data row: the rest of the code counts on row 1 being
                // there.
                MsFlexGrid->setRows(2);
                for (int c = 0; c < MsFlexGrid->Cols(); ++c)
                    MsFlexGrid->setTextMatrix(1, c, QString());
                procesaEventos();
            }
        }
    }
    Pbar->setValue(70);
    // Set before escribePaginas, which reads it to decide how long the list is.
    m_conteoPendiente = contarDespues;
    // Until the count arrives the list holds the pages up to the current one.
    const int paginas = contarDespues ? std::max(1, m.PaginaActual) : KxDbGridSql::PaginasDe(m.TotalRegistros, m.Pagesize);
    escribePaginas();
    Pbar->setValue(90);
    // After a larger page size or fewer rows the current page may lie past the end: on page 9 of a
    // list that now has 4, the grid goes to 4.
    if (m.PaginaActual > paginas) m.PaginaActual = paginas;
    m.UltimaPagina = paginas;
    procesaEventos();
    Pbar->setValue(100);
    // -1 means that no page has been read yet. CargarGrid stores the number of rows here, and
    // iniciaConteo may take that number as the whole count.
    m_filasPagina = -1;
    // This is what reads the page. escribePaginas left the list without a choice, so setting the
    // index is a change even for page 1, and its signal leads to CargarGrid.
    MostrarPagina();
    procesaEventos();
    CmdCancel->setVisible(false);
    // Asked of the member and not of contarDespues, because the events handled above may have
    // finished or cancelled the count in the meantime.
    if (m_conteoPendiente) iniciaConteo();
}

// The page list is arithmetic: one entry per page, no row is read for it.
void KxDbGrid::escribePaginas()
{
    const int paginas = m_conteoPendiente ? std::max(1, m.PaginaActual) : KxDbGridSql::PaginasDe(m.TotalRegistros, m.Pagesize);
    // Clearing and filling the list change its index, and without the blocker each such change
    // could read a page.
    QSignalBlocker b(cboPagSelect);
    cboPagSelect->clear();
    QStringList items;
    items.reserve(paginas);
    for (int p = 1; p <= paginas; ++p)
        items << QString::number(p);
    // The list keeps at least one entry, so that page 1 can be chosen for an empty result too.
    if (items.isEmpty()) items << QStringLiteral("1");
    cboPagSelect->addItems(items);
    // Adding entries to the empty list selects the first one. Taking that away makes the caller's
    // next setCurrentIndex a real change, which emits the signal that reads the page.
    cboPagSelect->setCurrentIndex(-1);
}

long KxDbGrid::cuentaAhora()
{
    // The count statement comes in two forms: one gives a row for each record, and its rows are
    // the total; the other gives a single row whose first value is the total. m_filasLeidas grows
    // by what was really read, so by 1 in the second form.
    const bool porFilas = m.ConteoPorFilas();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    procesaEventos();
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(UltimaSentenciaConteo, rs, nullptr, 0, 1, -1, true);
    procesaEventos();
    QApplication::restoreOverrideCursor();
    long total = 0;
    // No record set, or an empty one, counts as 0 rows.
    if (rs && rs->recordCount() > 0) {
        if (porFilas) {
            total = rs->recordCount();
            m_filasLeidas += total;
        } else {
            rs->moveFirst();
            total = long(rs->value(0).toLongLong());
            m_filasLeidas += 1;
        }
    }
    ModGlobal::gDB().CierraRecordset(rs);
    return total;
}

void KxDbGrid::iniciaConteo()
{
    // A first page that is not full, or a statement shown whole, holds every row: it is the count.
    const bool entera = UltimaSentenciaPagina == m.sql ||
                        (m.PaginaActual == 1 && (m.Pagesize <= 0 || m_filasPagina < m.Pagesize));
    // With 50 rows a page, a first page of 32 rows proves a total of 32 and saves the count. A
    // full page of 50 proves nothing, since more may follow, and on later pages the rows before
    // them are not in this number.
    if (m_filasPagina >= 0 && entera) {
        aplicaConteo(m_filasPagina);
        return;
    }
    if (!m_conteo) m_conteo = std::make_unique<ConteoAparte>();
    // The report carries the number of its count. One that was cancelled or replaced while its
    // report was on the way no longer matches and is ignored.
    const bool iniciado = m_conteo->Inicia(m.SentenciaFilasConteo(), UltimaSentenciaConteo, this, [this](int numero) {
        if (m_conteoPendiente && m_conteo && numero == m_conteo->Numero()) EsperaConteo();
    });
    // If the count apart cannot start, none is in progress, and EsperaConteo makes it on the main
    // connection instead.
    if (!iniciado) EsperaConteo();
}

void KxDbGrid::EsperaConteo()
{
    // Free to call when nothing is pending. Whatever needs the last page or the total calls it
    // first, as cmdSiguiente_Click, CargarPagina and QuitaFilas do.
    if (!m_conteoPendiente) return;
    long total = 0;
    if (m_conteo && m_conteo->EnCurso() && m_conteo->Espera(&total)) {
        m_filasLeidas += 1;
    } else {
        // The count apart could not run (or failed): made here, where a failure is reported.
        total = cuentaAhora();
    }
    aplicaConteo(total);
}

void KxDbGrid::aplicaConteo(long total)
{
    // Cleared first, because escribePaginas and MostrarPagina read it: with it still set, the list
    // would stay short and the label would show "…" for the last page.
    m_conteoPendiente = false;
    m.TotalRegistros = total;
    escribePaginas();
    // Rows gone meanwhile leave the page shown reachable.
    m.UltimaPagina = std::max(KxDbGridSql::PaginasDe(total, m.Pagesize), std::max(1, m.PaginaActual));
    {
        // The current page is chosen again in the new list with signals blocked. MostrarPagina
        // below then finds the index already right and changes only the texts, so the page on
        // screen is not read twice.
        QSignalBlocker b(cboPagSelect);
        if (m.PaginaActual - 1 < cboPagSelect->count()) cboPagSelect->setCurrentIndex(m.PaginaActual - 1);
    }
    MostrarPagina();
    emit ConteoCompletado(total);
}

void KxDbGrid::cancelaConteo()
{
    // Drops the count without applying a total: TotalRegistros keeps its value, and a caller that
    // wants a new count sets it to 0 itself.
    if (m_conteo) m_conteo->Cancela();
    m_conteoPendiente = false;
}

void KxDbGrid::setTitulosEnPalabras(std::function<QString(const QString&)> titulo)
{
    MsFlexGrid->Modelo()->setTituloVisible(std::move(titulo));
}

QString KxDbGrid::OrdenEnPalabras() const
{
    QStringList partes;
    // Gives for example "Nombre ascendente, Precio descendente", in the order of the sort keys. A
    // key whose column is not in the grid appears by its caption.
    for (const KxDbGridSql::ClaveOrden& k : m.OrdenActual()) {
        const int c = ColumnaDeTitulo(*MsFlexGrid, k.caption);
        const QString titulo = c >= 1 ? MsFlexGrid->Modelo()->tituloVisible(c) : k.caption;
        partes << titulo + (k.descendente ? QStringLiteral(" descendente") : QStringLiteral(" ascendente"));
    }
    return partes.join(QStringLiteral(", "));
}

void KxDbGrid::OrdenaPorTitulo(int Col)
{
    if (m_ocultarOrdenar || m_preparando || Col < 1 || Col >= MsFlexGrid->Cols()) return;
    const QVector<KxDbGridSql::ClaveOrden> claves = m.OrdenActual();
    // A click on the title that is already the first key in ascending order turns it to
    // descending; any other click sorts ascending. So three clicks on one title give ascending,
    // descending, ascending.
    const bool yaAscendente = m.OrdenSent != 0 && !claves.isEmpty() && !claves.first().descendente &&
                              claves.first().caption.compare(MsFlexGrid->TextMatrix(0, Col).trimmed(), CI) == 0;
    // Has to come before the sort, because CargarGrid takes the column to sort by from the grid's
    // current cell.
    MsFlexGrid->setCol(Col);
    if (yaAscendente) ImgOrdenDesc_Click();
    else ImgOrdenAsc_Click();
}

void KxDbGrid::muestraTotal()
{
    // While the count is pending TotalRegistros is not yet known, so nothing is shown instead of a
    // wrong number.
    if (m_conteoPendiente || m.TotalRegistros <= 0) {
        lblTotal->setVisible(false);
        return;
    }
    lblTotal->setText(QLocale().toString(qlonglong(m.TotalRegistros)) + u' ' + pNombreFilas);
    lblTotal->setVisible(true);
}

void KxDbGrid::MostrarPagina()
{
    muestraTotal();
    if (m.PaginaActual == 0) m.PaginaActual = 1;
    if (m.UltimaPagina == 0) m.UltimaPagina = 1;
    lblPaginas->setText(QStringLiteral(" Página ") + QString::number(m.PaginaActual) + QStringLiteral(" de ") +
                        (m_conteoPendiente ? QStringLiteral("…") : QString::number(m.UltimaPagina)));
    // When the index changes, its signal calls cboPagSelect_Click, which reads the page. That
    // handler calls this method again, but the index is then already set, so the second call ends
    // there. When the index is already the right one, no page is read.
    if (m.PaginaActual - 1 < cboPagSelect->count()) cboPagSelect->setCurrentIndex(m.PaginaActual - 1);
}

void KxDbGrid::cboPagSelect_Click()
{
    // The page comes from the text of the entry. An empty text gives 0, which MostrarPagina turns
    // into 1.
    m.PaginaActual = int(NumeroInicial(cboPagSelect->currentText()));
    MostrarPagina();
    if (!m_omitirRecarga) CargarGrid();
}

void KxDbGrid::CargarPagina(int Cual)
{
    // UltimaPagina is reliable only once the count is in, so a count on its way is awaited first.
    // A page past the last one is then ignored and the current page stays.
    EsperaConteo();
    if (Cual > m.UltimaPagina) return;
    m.PaginaActual = Cual;
    lblPaginas->setText(QStringLiteral(" Página ") + QString::number(m.PaginaActual) + QStringLiteral(" de ") +
                        QString::number(m.UltimaPagina));
    if (Cual - 1 >= 0 && Cual - 1 < cboPagSelect->count()) cboPagSelect->setCurrentIndex(Cual - 1);
    MostrarPagina();
}

void KxDbGrid::QuitaFilas(long Cuantas)
{
    // For rows the host has already removed: the total is lowered by arithmetic instead of being
    // counted again. With 101 rows, 10 a page and page 11 shown, taking 1 away leaves 100 rows and
    // 10 pages, and the grid moves to page 10.
    if (m_preparando) return;
    EsperaConteo();
    if (Cuantas <= 0) return;
    if (m.SinPaginado() || m.TotalRegistros - Cuantas <= 0) {
        // Nothing left, or no pages: the load as it goes anew (its count included).
        m.TotalRegistros = 0;
        CargarPaginas();
        return;
    }
    m.TotalRegistros -= Cuantas;
    // The flag is needed because escribePaginas leaves the list without a choice: the
    // MostrarPagina below would otherwise read the page through the signal, and CargarGrid would
    // read it again.
    escribePaginas();
    m.UltimaPagina = KxDbGridSql::PaginasDe(m.TotalRegistros, m.Pagesize);
    if (m.PaginaActual > m.UltimaPagina) m.PaginaActual = m.UltimaPagina;
    // The page chosen again in the list reads nothing by itself: the page is read once, here.
    m_omitirRecarga = true;
    MostrarPagina();
    m_omitirRecarga = false;
    CargarGrid();
}

void KxDbGrid::CargarGrid()
{
    if (m_preparando) return;
    KxFlexGrid* g = MsFlexGrid;
    Pbar->setRange(0, 100);
    Pbar->setValue(10);
    // The column of the current cell is the one a new sort refers to, so a caller moves the cell
    // first, as OrdenaPorTitulo does.
    m.ColOrden = g->Col();
    // A template's sort, now that the statement's columns are known.
    if (m_ordenPendiente) {
        m.RestauraOrden(*m_ordenPendiente);
        m_ordenPendiente.reset();
    }
    m.ArmarOrderBy(g->TextMatrix(0, m.ColOrden));
    Pbar->setValue(20);
    m.ArmarWhere();
    Pbar->setValue(30);
    // The page is taken from the list and not from PaginaActual. Callers therefore bring the list
    // to the right entry before they call.
    const int pagina = int(NumeroInicial(cboPagSelect->currentText()));
    Pbar->setValue(40);
    UltimaSentenciaPagina = m.SentenciaPagina(pagina, esOracle());
    Pbar->setValue(50);
    DB_Dll& db = ModGlobal::gDB();
    // Costs, prices and the like as the host asks for them, each column by its own formatter.
    QString texto;
    std::function<KxFlexGrid::FormatoCelda(const QString&)> formatoDe;
    if (m_formatoAlCargar)
        formatoDe = [&](const QString& titulo) -> KxFlexGrid::FormatoCelda {
            // A column for which the host gives no format gets an empty function, and its values
            // are loaded as they are.
            const std::optional<FormatoCarga> f = m_formatoAlCargar(titulo.trimmed());
            if (!f) return {};
            // Zero fills many amount columns of a page (price classes not used, costs not given):
            // its text is made once and those cells share it.
            const QString cero = f->ceroComoViene ? QStringLiteral("0") : f->formato.Texto(Currency());
            // texto is one buffer shared by all the cells and captured by reference; it was
            // declared before carga, so it outlives the load that uses it.
            return [importe = f->formato, cero, &texto](const QVariant& v, QString& celda) {
                Currency c;
                if (ImporteExacto(v, c)) {
                    // A zero is assigned only when the cell does not already share the common
                    // text. The comparison is of the buffers' addresses, which is cheaper than
                    // comparing characters and does no harm when it misses.
                    if (!c.isZero()) celda = importe.Texto(c);
                    else if (celda.constData() != cero.constData()) celda = cero;
                    return;
                }
                KxFlexGrid::PonerTexto(texto, v);
                // A number beyond the money type keeps its own text; the rest of the page is formatted.
                bool formateado = false;
                try {
                    formateado = importe.TextoCelda(texto, celda);
                } catch (const ProgramError&) {
                }
                if (!formateado) celda = texto;
            };
        };
    // The page's rows go straight into the grid's cells as they are read.
    KxFlexGrid::CargaDirecta carga(*g, formatoDe);
    RecordsetPtr rs = abre(UltimaSentenciaPagina, carga);
    Pbar->setValue(60);
    // Two errors lead to a second attempt with the host's statement as it stands: a column that
    // does not exist and one that is ambiguous. Any other failure ends in the empty grid below.
    // The connection's first error, when there is one, is preferred to the one stored in DB_Dll.
    if (db.FalloUltimaSentencia) {
        long nativo = db.UltimoError.nativeError();
        if (db.gCnn && !db.gCnn->errors().isEmpty()) nativo = db.gCnn->errors().first().nativeError;
        if (nativo == NativeError::InvalidColumn || nativo == NativeError::AmbiguousColumn) {
            // A column the main table lacks: the host's own statement, whole.
            if (db.gCnn) db.gCnn->clearErrors();
            // Recorded as the page's statement because iniciaConteo compares it with m.sql: when
            // they are equal the rows read are every row, and no count is run.
            UltimaSentenciaPagina = m.sql;
            rs = abre(m.sql, carga);
        }
    }
    // A read that failed shows none of the rows it had read.
    const int filas = db.FalloUltimaSentencia ? 0 : carga.filas();
    // Painting stays off from here until AsignarOrdinal turns it on again, so a return added in
    // between would leave the grid frozen.
    g->setRedraw(false);
    if (filas == 0) {
        m.FiltroBusqueda.clear();
        m.TotalRegistros = 0;
        const int campos = rs ? rs->fieldCount() : 0;
        // Every title of an empty result shows.
        if (g->Cols() < campos + 1) g->setCols(campos + 1);
        for (int i = 0; i < campos; ++i)
            g->setTextMatrix(0, i + 1, rs->fieldName(i));
        // An empty result still has one blank data row, so that the current cell has a row to
        // stand on.
        g->setRows(2);
        for (int c = 0; c < g->Cols(); ++c)
            g->setTextMatrix(1, c, QString());
    } else {
        carga.Muestra();
    }
    m_filasPagina = filas;
    db.CierraRecordset(rs);
    Pbar->setValue(70);
    // With fixed widths the columns keep the size they have; RefrescarBarras still gives one to a
    // column of width 0.
    if (!m_anchoColFijo) AjustarColumnas();
    Pbar->setValue(80);
    RefrescarBarras();
    Pbar->setValue(90);
    AsignarOrdinal();
    Pbar->setValue(100);
    m_cancelarCarga = false;
    // The host receives the address of the page number itself: writing through it changes
    // m.PaginaActual without reading another page.
    emit PaginaCargada(&m.PaginaActual);
    Pbar->setValue(0);
}

void KxDbGrid::RefrescarBarras()
{
    if (CboRegistros->currentText().isEmpty() && m.Pagesize == 0) {
        // CboRegistros_Click pages the result again and would come back to CargarGrid, which is
        // running this very method. The flag lets it set the size and the page list without a
        // second read.
        m_omitirRecarga = true;
        {
            QSignalBlocker b(CboRegistros);
            CboRegistros->setCurrentIndex(0);
        }
        CboRegistros_Click();
        m_omitirRecarga = false;
    } else {
        QSignalBlocker b(CboRegistros);
        // The list's entry goes with the text shown: an editable box whose text differs from its
        // current entry takes the text as chosen when it loses the focus (a window deactivated in
        // the middle of a load), and the grid would reload its pages unasked.
        const QString tamano = QString::number(m.Pagesize);
        // A size that is not in the list, such as 37, is shown as text only.
        const int entrada = CboRegistros->findText(tamano);
        if (entrada >= 0) CboRegistros->setCurrentIndex(entrada);
        CboRegistros->setEditText(tamano);
    }
    if (cboPagSelect->currentText().isEmpty() && cboPagSelect->count() > 0) {
        QSignalBlocker b(cboPagSelect);
        // The entry counts from 0 and the page from 1. The page is held to the last one, and the
        // index to no less than 0.
        cboPagSelect->setCurrentIndex(std::max(0, (m.PaginaActual > m.UltimaPagina ? m.UltimaPagina : m.PaginaActual) - 1));
    }
    if (CboFiltroCampo->currentText().isEmpty() && CboFiltroCampo->count() > 0) CboFiltroCampo->setCurrentIndex(0);
    KxFlexGrid* g = MsFlexGrid;
    // The order in the titles of the page just loaded.
    StatusPanel1->setText(QStringLiteral(" Orden: ") + OrdenEnPalabras());
    // The sorted columns' titles: green ascending, mauve descending; the first key's arrow.
    int primera = -1;
    bool descendente = false;
    if (m.OrdenSent != 0) {
        for (const KxDbGridSql::ClaveOrden& k : m.OrdenActual()) {
            const int c = ColumnaDeTitulo(*g, k.caption);
            if (c < 1) continue;
            // Every sorted column found in the grid is coloured, but the header can show a single
            // arrow, which goes to the first key that has a column.
            g->setCellBackColorAt(0, c, k.descendente ? QColor(238, 214, 238) : QColor(217, 246, 210));
            if (primera < 0) {
                primera = c;
                descendente = k.descendente;
            }
        }
    }
    QHeaderView* titulos = g->horizontalHeader();
    titulos->setSortIndicatorShown(primera >= 1);
    if (primera >= 1)
        titulos->setSortIndicator(primera - g->Modelo()->HeaderCols(), descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    // A column without width gets room for twice the characters of its title: for "Precio", 6
    // letters, the width of 12 X. The header sections do not count the fixed columns, hence the
    // subtraction of HeaderCols.
    for (int c = 1; c < g->Cols(); ++c)
        if (g->columnWidth(c - g->Modelo()->HeaderCols()) == 0)
            g->setColumnWidth(c - g->Modelo()->HeaderCols(), anchoX(2 * int(g->TextMatrix(0, c).size())));
}

void KxDbGrid::AsignarOrdinal()
{
    KxFlexGrid* g = MsFlexGrid;
    g->setRedraw(false);
    // The rows before this page, so that numbering runs on from page to page: on page 3 with 50
    // rows a page the base is 100 and the first row shows 101.
    const long base = long(m.PaginaActual - 1) * m.Pagesize;
    const QColor cara = palette().color(QPalette::Button);
    for (int r = 1; r < g->Rows(); ++r) {
        g->setTextMatrix(r, 0, KxFlexGrid::TextoEntero(r + base));
        if (pColorIntercalado && r % 2 == 0) g->setRowBackColor(r, cara);
    }
    // A column titled "ANT_..." colours the column to its left by comparing the amounts.
    for (int c = 1; c < g->Cols(); ++c) {
        // For each row the amount on the left is compared with the one in this column: smaller is
        // red, larger green, equal white. With "Precio" 90 beside "ANT_Precio" 100, the 90 turns
        // red.
        if (!g->TextMatrix(0, c).startsWith(QLatin1String("ANT_"), CI)) continue;
        for (int r = 1; r < g->Rows(); ++r) {
            // The try is inside the row loop, so a cell that is not an amount leaves only its own
            // row uncoloured.
            try {
                const Currency izq = gExtUtil().ValorCurrency(g->TextMatrix(r, c - 1));
                const Currency ant = gExtUtil().ValorCurrency(g->TextMatrix(r, c));
                g->setCellBackColorAt(r, c - 1, izq < ant   ? QColor(255, 0, 0)
                                                 : ant < izq ? QColor(0, 255, 0)
                                                             : QColor(255, 255, 255));
            } catch (const ProgramError&) {
            }
        }
    }
    // Sized for the number after the last one shown, plus one character. With 99 rows on page 1
    // that is "100", so the header gets the width of 4 X.
    const QString siguiente = QString::number(long(g->Rows() - 1) + base + 1);
    g->verticalHeader()->setFixedWidth(anchoX(int(siguiente.size()) + 1));
    // The title row and the number column are not data, so a current cell left there is moved to
    // the first data row or column.
    if (g->Row() == 0 && g->Rows() > 1) g->setRow(1);
    if (g->Col() == 0 && g->Cols() > 1) g->setCol(1);
    g->setRedraw(true);
    // Each load gives the keyboard to the grid. A command that wants it elsewhere takes it back
    // afterwards, as BuscarTexto does.
    g->setFocus();
}

void KxDbGrid::AjustarColumnas()
{
    KxFlexGrid* g = MsFlexGrid;
    const int hc = g->Modelo()->HeaderCols();
    const int rows = g->Rows();
    const int xs20 = KxFlexGrid::Pixeles(600), xs = KxFlexGrid::Pixeles(500);
    const QFontMetrics fm(g->font());
    // The title row is drawn bold, inside the header's padding: its caption always fits as well.
    QFont negrita = g->font();
    negrita.setBold(true);
    const QFontMetrics fmTitulo(negrita);
    const int margenTitulo = 20;
    // Many columns hold texts of the same length: each width of n characters is measured once.
    QHash<int, int> anchos;
    const auto ancho = [&](int n) {
        const auto it = anchos.constFind(n);
        return it != anchos.cend() ? *it : *anchos.insert(n, anchoX(n));
    };
    // The longest text of each column, and its row, walked row by row as the cells are held.
    const int cols = g->Cols();
    QVector<int> largos(cols, 0), mayores(cols, 0);
    // The lengths noted during the load are used only when they cover every column the grid has
    // now; otherwise the cells are walked.
    if (const KxFlexGridModel::Largos* cargados = g->Modelo()->largosDeCarga(); cargados && cols <= cargados->largo.size()) {
        // Counted by the page's load as it wrote the cells.
        std::copy_n(cargados->largo.constData(), cols, largos.data());
        std::copy_n(cargados->fila.constData(), cols, mayores.data());
    } else {
        // A page is a hundred thousand cells or more: read through plain pointers.
        const KxFlexGridModel* modelo = g->Modelo();
        const int enModelo = std::min(cols, modelo->Cols());
        int* largo = largos.data();
        int* mayor = mayores.data();
        for (int r = 0; r < rows; ++r) {
            const QString* fila = modelo->rowTexts(r);
            if (!fila) continue;
            for (int c = 1; c < enModelo; ++c) {
                const int n = int(fila[c].size());
                // With equal lengths the first row is kept, and its text is the one measured
                // below.
                if (n > largo[c]) {
                    largo[c] = n;
                    mayor[c] = r;
                }
            }
        }
    }
    for (int c = 1; c < cols; ++c) {
        const int n = largos[c], mayor = mayores[c];
        // Long texts would be cut by the allowance for wide letters: the longest one always fits.
        const int texto = n >= 20 ? fm.horizontalAdvance(g->Modelo()->text(mayor, c)) + 12 : 0;
        const int titulo =
            g->Modelo()->HeaderRows() > 0 ? fmTitulo.horizontalAdvance(g->Modelo()->tituloVisible(c)) + margenTitulo : 0;
        // The widest of several needs wins. A text of 19 characters gets 19 X plus 500 twips; one
        // of 20 gets 20 X less 600 twips, since long texts are seldom all wide letters, but never
        // less than its measured width plus 12 pixels or the title with its margin. The 0 keeps
        // the width from turning negative.
        g->setColumnWidth(c - hc, std::max({0, ancho(n) + (n >= 20 ? -xs20 : xs), texto, titulo}));
    }
}

void KxDbGrid::setImportesAlCargar(std::function<bool(const QString&)> esImporte)
{
    // An empty function turns the formatting off. Either way the change is seen from the next page
    // read, as the formats are applied while the cells are being written.
    if (!esImporte) {
        m_formatoAlCargar = {};
        return;
    }
    m_formatoAlCargar = [esImporte = std::move(esImporte)](const QString& titulo) -> std::optional<FormatoCarga> {
        if (!esImporte(titulo)) return std::nullopt;
        return FormatoCarga{ModFormato::FormatoMoneda(-1, true, true)};
    };
}

void KxDbGrid::FormateaImportes(const std::function<bool(const QString&)>& esImporte)
{
    KxFlexGrid* g = MsFlexGrid;
    const ModFormato::FormatoMoneda importe(-1, true, true);
    // Keeps the grid from painting while the cells change, until this object goes out of scope. A
    // text that cannot be read as an amount is left as it is.
    const KxSinRedibujo sinDibujar(g);
    QString texto;
    for (int c = 1; c < g->Cols(); ++c) {
        if (!esImporte(g->TextMatrix(0, c).trimmed())) continue;
        for (int r = 1; r < g->Rows(); ++r)
            if (importe.TextoCelda(g->TextMatrix(r, c), texto)) g->setTextMatrix(r, c, texto);
    }
}

// ---- saved column choice -----------------------------------------------------------------------

void KxDbGrid::LeerCampos()
{
    DB_Dll& db = ModGlobal::gDB();
    const QString s = KxDbGridSql::SentenciaLeerCampos(ClavePrograma(), db.gUsuario,
                                                       KxDbGridSql::NombreObjeto(pOnlyObjectName));
    RecordsetPtr rs = abre(s);
    // A failed read leaves no chosen columns and the load continues. When there is simply no saved
    // row, CamposSel keeps the value the host gave it.
    if (db.FalloUltimaSentencia) {
        m.CamposSel.clear();
        return;
    }
    if (rs && rs->recordCount() > 0) {
        rs->moveFirst();
        QString v = gExtUtil().ValorCampo(rs->field(QStringLiteral("VALOR"))).toString();
        // The choice is stored with "|" and used with ",": "[Nombre]|[Precio]|ID" becomes
        // "[Nombre],[Precio],ID".
        v.replace(u'|', u',');
        m.CamposSel = v;
    }
    db.CierraRecordset(rs);
}

void KxDbGrid::GrabaCampos()
{
    DB_Dll& db = ModGlobal::gDB();
    // The choice is kept under the host's object name when it gives one, where LeerCampos looks.
    for (const QString& s : KxDbGridSql::SentenciasGrabaCampos(ClavePrograma(), db.gUsuario,
                                                              KxDbGridSql::NombreObjeto(pOnlyObjectName), m.CamposSel)) {
        db.EjecutaConsultaSQL(s);
        // Errors left on the connection would be taken by the next CargarGrid for its own, since
        // it looks at the first one stored there when a statement fails.
        if (db.gCnn) db.gCnn->clearErrors();
    }
}

void KxDbGrid::cmdColumnas_Click()
{
    KxFlexGrid* g = MsFlexGrid;
    FrmCampos f(this);
    QString check;
    for (int c = 1; c < g->Cols(); ++c) {
        const QString h = g->TextMatrix(0, c).trimmed();
        if (!h.isEmpty()) check += u'[' + h + QStringLiteral("],");
    }
    if (check.endsWith(u',')) check.chop(1);
    f.gCamposCheck = check;
    QString lista = m.ListaCampos;
    // The comma with its blank is replaced first and the bare comma after it, so both forms end as
    // one "|" and no name keeps a blank before it: "[A], [B],[C]" gives "[A]|[B]|[C]|" with the
    // final one added below.
    lista.replace(QLatin1String(", "), QLatin1String("|"));
    lista.replace(u',', u'|');
    f.gCampos = lista + u'|';
    f.gOrdinalSel = m_ordinalSel;
    f.gCamposSel = CamposColSel;
    f.Form_Load();
    f.MostrarModal();
    // Nothing has been changed up to here, so a cancelled dialog leaves the columns, the order and
    // the page as they were.
    if (f.Cancelar) return;

    m.CamposSel.clear();
    CamposColSel.clear();
    const QString elegidos = f.gCamposSel.isEmpty() ? QStringLiteral("*") : f.gCamposSel;
    // One row is enough: the statement is run for the names and types of the chosen columns, not
    // for their data.
    RecordsetPtr rs = abre(QStringLiteral("SELECT TOP 1 ") + m.AplicarAlias(elegidos) + QStringLiteral(" FROM ") + m.TablaFrom);
    if (rs) {
        // The last field is the key and is left out of the loop; it is added once to each list
        // after it.
        for (int i = 0; i + 1 < rs->fieldCount(); ++i) {
            const ColumnInfo& c = rs->columns()[i];
            const bool primera = m.CamposSel.isEmpty();
            CamposColSel += (CamposColSel.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + c.name + u']';
            // The two lists differ here: CamposSel carries the date conversion for the page's
            // statement, while CamposColSel keeps the plain names that the dialog is given the
            // next time it opens.
            if (c.adoType() == 135) m.CamposSel += m.FechaConversion(c.name, primera, true);
            else m.CamposSel += (primera ? QString() : QStringLiteral(", ")) + u'[' + c.name + u']';
        }
    }
    ModGlobal::gDB().CierraRecordset(rs);
    const QString clave = m.Clave();
    m.CamposSel += (m.CamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    CamposColSel += (CamposColSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    m_ordinalSel = f.gOrdinalSel;
    CargarCampos();
    // Saved only after CamposSel has been rebuilt, since that is the text GrabaCampos writes.
    if (m_columnas) GrabaCampos();
    m.OrdenSent = 0;
    // Other columns do not change the number of rows, so the page is read again without a new
    // count or page list.
    CargarGrid();
    emit cmdColumnsClick();
}

// ---- filter bar, page size, navigation, sorting -------------------------------------------------

void KxDbGrid::BuscarTexto()
{
    KxFlexGrid* g = MsFlexGrid;
    QString texto = txtBuscar->text().trimmed();
    if (texto.isEmpty())
        texto = InputBox(QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText() + QStringLiteral("\r\n") +
                             QStringLiteral("Ingrese el texto que desea buscar para el campo seleccionado: "),
                         QStringLiteral("Buscar"));
    // A NUL would end the search's statement where it stands: refused as it was typed.
    if (texto.contains(QChar(0))) {
        MsgBox(ValorNumerico::RechazoNuloTitulo(QStringLiteral("Buscar")),
               MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, kAviso);
        return;
    }
    const QString campo = CboFiltroCampo->currentText();
    const bool todos = campo.compare(QLatin1String("Todos"), CI) == 0;
    // 1 searches the cells already loaded and touches no statement; any other value adds a
    // condition to the statement and loads again.
    if (m.Find == 1) {
        // In the loaded page only: the matching cells are painted, the last one becomes current.
        const auto coincide = [&](int r, int c) {
            const QString t = g->TextMatrix(r, c);
            return !t.isEmpty() && t.contains(texto, CI);
        };
        int ultR = -1, ultC = -1;
        QVector<int> columnas;
        if (todos) {
            for (int c = 1; c < g->Cols(); ++c)
                columnas << c;
        } else {
            for (int c = 1; c < g->Cols(); ++c)
                if (g->TextMatrix(0, c).compare(campo, CI) == 0) {
                    columnas << c;
                    break;
                }
        }
        g->setRedraw(false);
        for (int r = 1; r < g->Rows(); ++r)
            for (int c : columnas)
                if (coincide(r, c)) {
                    g->setCellBackColorAt(r, c, QColor(192, 232, 232));
                    // Overwritten at each match, so after the walk it holds the last match in row
                    // order, which becomes the current cell. Without a match it stays -1 and the
                    // cell does not move.
                    ultR = r;
                    ultC = c;
                }
        g->setRedraw(true);
        if (ultR >= 0) {
            g->setRow(ultR);
            g->setCol(ultC);
        }
    } else {
        QString condicion;
        if (todos) {
            QStringList captions;
            for (int c = 1; c < g->Cols(); ++c)
                captions << g->TextMatrix(0, c);
            condicion = m.CondicionTodos(captions, texto);
        } else if (!m.CondicionCampo(campo, CboFiltroCampo->currentIndex(), texto, &condicion)) {
            MsgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), MsgBoxStyle::Information, kAviso);
            return;
        }
        m.AgregaFiltro(condicion);
        // Cancelling comes before clearing the total. A count still pending would be awaited in
        // CargarPaginas and would put the total of the unfiltered rows back, and the new filter
        // would never be counted.
        cancelaConteo();
        m.TotalRegistros = 0;
        m_cancelarCarga = false;
        CargarPaginas();
    }
    txtBuscar->clear();
    txtBuscar->setFocus();
}

void KxDbGrid::Toolbar1_ButtonClick(const QString& Key)
{
    KxFlexGrid* g = MsFlexGrid;
    if (Key.compare(QLatin1String("BUSCAR"), CI) == 0) {
        BuscarTexto();
    } else if (Key.compare(QLatin1String("ACTUALIZAR"), CI) == 0) {
        // The reload may adjust the widths, so the operator's own are noted by title and put back
        // afterwards. They go by title and not by position; an empty title is skipped, and of two
        // equal titles the first one's width is used for both.
        QVector<QPair<QString, int>> anchos;
        for (int c = 1; c < g->Cols(); ++c)
            anchos.push_back({g->TextMatrix(0, c).trimmed().toUpper(), g->ColWidth(c)});
        // Refreshing also drops the search, so the full result comes back.
        m.FiltroBusqueda.clear();
        cancelaConteo();
        m.TotalRegistros = 0;
        m_cancelarCarga = false;
        CargarPaginas();
        for (int c = 1; c < g->Cols(); ++c) {
            const QString t = g->TextMatrix(0, c).trimmed();
            for (const auto& [caption, ancho] : anchos)
                if (!caption.isEmpty() && caption.compare(t, CI) == 0) {
                    g->setColWidth(c, ancho);
                    break;
                }
        }
    } else if (Key.compare(QLatin1String("AJUSTACOL"), CI) == 0) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (Key.compare(QLatin1String("Excel"), CI) == 0) {
        ExportarDbGridExcel(MsFlexGrid, true, QString(), QString(), -1, -1, -1);
    }
}

void KxDbGrid::eligeMenu(QMenu* menu, int Index, int& campo)
{
    QAction* a = menu->actions().value(Index - 1);
    // The entry already marked is the current choice, and picking it again changes nothing.
    if (!a || a->text().contains(QStringLiteral("»"))) return;
    a->setText(QStringLiteral("» ") + a->text().trimmed());
    if (Index != 1 && Index != 2) return;
    // campo refers to m.Find or m.Order, so this is the whole effect of the menu: the next search
    // or sort uses the value, and nothing is loaded now.
    campo = Index;
    QAction* otra = menu->actions().value(Index == 1 ? 1 : 0);
    QString t = otra->text();
    // The mark gives way to two blanks, so both labels keep their alignment.
    t.replace(QStringLiteral("» "), QStringLiteral("  "));
    otra->setText(t);
}

void KxDbGrid::Toolbar1_ButtonMenuClick(int Index) { eligeMenu(m_menuBuscar, Index, m.Find); }

void KxDbGrid::Toolbar2_ButtonMenuClick(int Index) { eligeMenu(m_menuOrden, Index, m.Order); }

void KxDbGrid::CboRegistros_Click()
{
    bool ok = false;
    const long v = CboRegistros->currentText().trimmed().toLong(&ok);
    // A text that is not a whole number leaves the size as it was. The total is kept, so re-paging
    // 95 rows from 10 to 25 a page needs no new count.
    if (ok) m.Pagesize = v;
    m_cancelarCarga = false;
    CargarPaginas();
}

void KxDbGrid::CboRegistros_Enter()
{
    // The size typed is held between 1 and 2000, with a notice when it had to be changed: "5000"
    // gives 2000, and "abc", read as 0, gives 1.
    const long v = NumeroInicial(CboRegistros->currentText());
    if (v < 1) {
        MsgBox(QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."),
               MsgBoxStyle::Information, kAviso);
        m.Pagesize = 1;
    } else if (v > 2000) {
        MsgBox(QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."),
               MsgBoxStyle::Information, kAviso);
        m.Pagesize = 2000;
    } else {
        m.Pagesize = v;
    }
    m_cancelarCarga = false;
    CargarPaginas();
    MsFlexGrid->setFocus();
}

void KxDbGrid::cmdPrimero_Click()
{
    // Only the number changes here; MostrarPagina moves the page list and the page is read from
    // there. On page 1 the index stays the same and nothing is read.
    if (m.PaginaActual > 1) m.PaginaActual = 1;
    MostrarPagina();
}

void KxDbGrid::cmdAnterior_Click()
{
    if (m.PaginaActual > 1) --m.PaginaActual;
    MostrarPagina();
}

void KxDbGrid::cmdSiguiente_Click()
{
    // Going forward needs the last page, so a pending count is awaited first. Going back does not,
    // and cmdAnterior_Click moves without waiting.
    EsperaConteo();
    if (m.PaginaActual < m.UltimaPagina) ++m.PaginaActual;
    MostrarPagina();
}

void KxDbGrid::cmdUltimo_Click()
{
    EsperaConteo();
    if (m.PaginaActual < m.UltimaPagina) m.PaginaActual = m.UltimaPagina;
    MostrarPagina();
}

void KxDbGrid::MSFlexGrid1_KeyDown(int* KeyCode, int* Shift)
{
    // The host hears of the key first and may change it through the pointer; the switch below
    // works on what the host left there.
    emit MSFlexGridKeyDown(KeyCode, Shift);
    const int pagina = m.PaginaActual;
    switch (*KeyCode) {
    case 34:
        cmdSiguiente_Click();
        MsFlexGrid->ConsumirTecla();
        break;
    case 33:
        cmdAnterior_Click();
        MsFlexGrid->ConsumirTecla();
        break;
    case 40:
        m_contadorArriba = 0;
        if (MsFlexGrid->Row() == MsFlexGrid->Rows() - 1) {
            // Leaving the page with an arrow takes two presses on the last row: the first raises
            // the counter to 1, the second moves on and sets it back to 0. An arrow the other way
            // clears it. Key 38 does the same at row 1.
            if (m_contadorAbajo == 1) {
                cmdSiguiente_Click();
                m_contadorAbajo = 0;
            } else {
                ++m_contadorAbajo;
            }
        }
        break;
    case 38:
        m_contadorAbajo = 0;
        if (MsFlexGrid->Row() == 1) {
            if (m_contadorArriba == 1) {
                cmdAnterior_Click();
                m_contadorArriba = 0;
            } else {
                ++m_contadorArriba;
            }
        }
        break;
    default: break;
    }
    // When the page has changed, the grid must not act on the key as well, or it would move the
    // cell within the new page.
    if (m.PaginaActual != pagina) MsFlexGrid->ConsumirTecla();
}

void KxDbGrid::ImgOrdenAsc_Click()
{
    m.OrdenSent = 1;
    // The order does not change how many rows there are, so the current page is read again without
    // paging anew. The signal comes after the load, when the host can already see the sorted rows.
    CargarGrid();
    emit ImgOrdenAscClick();
}

void KxDbGrid::ImgOrdenDesc_Click()
{
    m.OrdenSent = 2;
    CargarGrid();
    emit ImgOrdenDescClick();
}

void KxDbGrid::ImgOrdenN_Click()
{
    m.OrdenSent = 0;
    CargarGrid();
}

// ---- editor, search box and page-size box --------------------------------------------------------

bool KxDbGrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtEdit1) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int codigo = KxTeclas::CodigoTecla(k), shift = KxTeclas::EstadoShift(k->modifiers());
            const int codigoAntes = codigo;
            // The host gets the key code first and then the character, both by address. It can
            // replace the character or set either one to 0 to refuse it.
            emit txtEditKeyDown(&codigo, &shift);
            const int car = KxTeclas::CodigoCaracter(k);
            int a = car;
            if (car) emit txtEditKeyPress(&a);
            if (car && a != car) {
                // The host changed the character: its own goes in instead, or none.
                if (a >= 32) txtEdit1->insert(QString(QChar(a)));
                return true;
            }
            // A code set to 0 stops keys that have no printable character, such as Enter or the
            // arrows. A printable key is stopped through its character instead.
            if (codigoAntes != 0 && codigo == 0 && car < 32) return true;
            return false;
        }
        case QEvent::MouseButtonRelease: emit txtEditClick(); break;
        case QEvent::MouseButtonDblClick: emit txtEditDblClick(); break;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(e);
            int b = (me->buttons() & Qt::LeftButton) ? 1 : (me->buttons() & Qt::RightButton) ? 2 : 0;
            int s = KxTeclas::EstadoShift(me->modifiers());
            // The host receives positions in twips, the unit of the layout numbers in this
            // control.
            float x = float(Tw(int(me->position().x()))), y = float(Tw(int(me->position().y())));
            emit txtEditMouseDown(&b, &s, &x, &y);
            break;
        }
        case QEvent::FocusIn: emit txtEditGotFocus(); break;
        case QEvent::FocusOut: emit txtEditLostFocus(); break;
        default: break;
        }
        // Apart from the keys stopped above, the editor still handles each event itself.
        return false;
    }
    if (o == txtBuscar) {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            QPalette p = txtBuscar->palette();
            // Yellow while the search box has the keyboard, white when it loses it.
            p.setColor(QPalette::Base, e->type() == QEvent::FocusIn ? QColor(255, 255, 0) : QColor(255, 255, 255));
            txtBuscar->setPalette(p);
        } else if (e->type() == QEvent::KeyPress) {
            const int k = KxTeclas::CodigoTecla(static_cast<QKeyEvent*>(e));
            if (k == 13) {
                BuscarTexto();
                // The Enter that started the search ends here and does not reach the line edit.
                return true;
            }
        }
        return false;
    }
    if (o == CboRegistros->lineEdit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (KxTeclas::CodigoTecla(k) == 13) {
            CboRegistros_Enter();
            // Reported as handled, so that the combo box does not also take Enter as a choice and
            // load the pages a second time.
            return true;
        }
        // Only digits are typed; Backspace too is discarded.
        const int car = KxTeclas::CodigoCaracter(k);
        if (car == 8) return true;
        // Characters below 32, and keys without a character such as the arrows, pass through.
        if (car >= 32 && !(car >= '0' && car <= '9')) return true;
        return false;
    }
    return QWidget::eventFilter(o, e);
}
