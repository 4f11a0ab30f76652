/*
 * Shows one user's price draft, or everybody's, in a review grid and runs load, apply, delete,
 * export and open-prices on it. The path is circular: an option, a user or a button leads to
 * CmdCargar_Click, which has Estado build the auxiliary draft, takes the query for the chosen key
 * and fills the grid; apply and delete read that grid through GrillaFlex, act through Estado and
 * load again. The m_ocupado counter is shared by the commands, the event filter and the Escape
 * handling, so that events let through during long work cannot start another command. Form_Load
 * has to follow construction, since it fills the user list and makes the first load.
 */
#include "FrmBorradorPrecios.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include "Eventos.h"
#include "OrdenTabulacion.h"
#include "ModFormato.h"
#include "ValorNumerico.h"
#include "ExtForm.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ReglaFila.h"
#include "AperturaArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "ModConfigForm.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "AperturasPlanilla.h"
#include "GrillaHtml.h"

using PrecioBorrador::TipoClave;

namespace {

// The template calls for loading, applying, saving and deleting all pass this same program name;
// changing it in one of them would make them work on different sets of templates.
const QString kPrograma = QStringLiteral("tarvel2");
const QString CRLF = QStringLiteral("\r\n");

// The review grid of the window as the commands read it.
class GrillaFlex : public GrillaRevision {
public:
    // Keeps a reference and copies nothing, so the adapter must not outlive the grid. The commands
    // create it on the stack for the length of one call.
    explicit GrillaFlex(KxFlexGrid& g) : m_g(g) {}
    int Rows() const override { return m_g.Rows(); }
    int Cols() const override { return m_g.Cols(); }
    int Row() const override { return m_g.Row(); }
    int RowSel() const override { return m_g.RowSel(); }
    void SetRow(int r) override { m_g.setRow(r); }
    // A column outside the grid reads as empty text: with 5 columns, both c = -1 and c = 5 give an
    // empty string. The row is handed on as it comes.
    QString TextMatrix(int r, int c) const override { return c >= 0 && c < m_g.Cols() ? m_g.TextMatrix(r, c) : QString(); }

private:
    KxFlexGrid& m_g;
};

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(tip);
    return b;
}

} // namespace

// Scope guard for a running command. It counts instead of switching a flag because commands nest:
// apply holds one guard and the reload inside it takes another, so the count goes 0, 1, 2, 1, 0
// and the controls come back only at the last step.
class FrmBorradorPrecios::Ocupado {
public:
    explicit Ocupado(FrmBorradorPrecios& f) : m_f(f)
    {
        if (m_f.m_ocupado++ == 0) m_f.habilita(false);
    }
    // Runs on early returns and on exceptions too, so a failed load cannot leave the controls
    // disabled.
    ~Ocupado()
    {
        if (--m_f.m_ocupado == 0) m_f.habilita(true);
    }

private:
    FrmBorradorPrecios& m_f;
};

// Sets every listed control to the same state without remembering the former one, so a control
// that was disabled for another reason would be enabled when the guard ends. A new command button
// has to be added to this list, or it stays clickable while another command runs.
void FrmBorradorPrecios::habilita(bool si)
{
    // The grid's own bars too: a sort, a page or a search run while the review is being rebuilt
    // would read the grid half loaded (the captions of one load with the statement of the next).
    for (QWidget* w : std::initializer_list<QWidget*>{CmdPreciosVenta, CmdCargar, cmdBorrar, cmdAplicar, cmdExportar, cmdSalir,
                                                      OptIdArticulo, OptEAN, OptProveedor, cboUsuarios, TxtOmitir,
                                                      TbarPlantilla, CboPlantilla, KxDbGrid1->FrmFiltros,
                                                      KxDbGrid1->FrmComandos})
        w->setEnabled(si);
}

// Watches the grid, its viewport and both header viewports, where construye installs it. Returning
// true discards the event; it is not kept and replayed when the command ends.
bool FrmBorradorPrecios::eventFilter(QObject* o, QEvent* e)
{
    // While a command runs, the grid's keys and clicks (a page key, a click on a title) wait for it.
    if (m_ocupado > 0) switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        default: break;
        }
    return QWidget::eventFilter(o, e);
}

FrmBorradorPrecios::FrmBorradorPrecios(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmBorradorPrecios"));
    // A title of its own: the draft sheet that opens it is "Borrador de Cambios de Precios".
    setWindowTitle(QStringLiteral("Revisión del Borrador de Precios"));
    setWindowState(Qt::WindowMaximized);
    // Maximised; without a window manager the window takes the screen itself.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) setGeometry(pantalla->availableGeometry());
    // Creates the controls that the next steps and the event handlers use; until it has run, the
    // control pointers are null.
    construye();
    OrdenTabulacion::OrdenaAlMostrar(this);
    // A long apply lets the window's events through at their spacing, not after every row.
    Estado.ProcesaEventos = [] { Eventos::ProcesaEspaciado(); };
    // The callback captures this window. That holds because Estado is a member and so does not
    // outlive the rest of the object for long use; the notice can therefore write straight to the
    // window's label.
    Estado.Cartel = [this](const QString& t) { muestraCartel(t); };
}

// Builds all controls first and connects the signals at the end, so the initial values set on the
// way, such as the checked option, start no load.
void FrmBorradorPrecios::construye()
{
    auto* raiz = new QVBoxLayout(this);

    auto* botones = new QHBoxLayout;
    CmdPreciosVenta = Boton(this, "CmdPreciosVenta", QStringLiteral("[Enter] Precios de Venta"), QStringLiteral("Lista de Precios"));
    CmdCargar = Boton(this, "CmdCargar", QStringLiteral("&Cargar"), QStringLiteral("Cargar Borrador"));
    cmdBorrar = Boton(this, "cmdBorrar", QStringLiteral("&Borrar"), QStringLiteral("Borrar Elementos Seleccionados"));
    cmdAplicar = Boton(this, "cmdAplicar", QStringLiteral("&Aplicar"), QStringLiteral("Aplicar Borrador"));
    cmdExportar = Boton(this, "cmdExportar", QStringLiteral("&Exportar"), QStringLiteral("[ESC] Salir"));
    cmdSalir = Boton(this, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("[ESC] Salir"));
    for (QPushButton* b : {CmdPreciosVenta, CmdCargar, cmdBorrar, cmdAplicar, cmdExportar, cmdSalir}) botones->addWidget(b);
    botones->addStretch();

    auto* marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("FramePlantilla"));
    auto* lp = new QHBoxLayout(marco);
    lp->setContentsMargins(0, 0, 0, 0);
    TbarPlantilla = new QToolBar(marco);
    TbarPlantilla->setObjectName(QStringLiteral("TbarPlantilla"));
    for (const auto& [caption, clave] : {std::pair{"Nueva Plantilla     ", "Nueva"}, std::pair{"   Grabar         ", "Grabar"},
                                         std::pair{"Eliminar          ", "Eliminar"}}) {
        // The caption carries padding blanks for its width, so the action also stores a plain key
        // as data; AplicarPlantilla is given that key and never the caption.
        QAction* a = TbarPlantilla->addAction(QString::fromLatin1(caption));
        a->setData(QString::fromLatin1(clave));
        a->setObjectName(QString::fromLatin1(clave));
    }
    CboPlantilla = new QComboBox(marco);
    CboPlantilla->setObjectName(QStringLiteral("CboPlantilla"));
    CboPlantilla->setEditable(true);
    CboPlantilla->setMinimumWidth(160);
    lp->addWidget(TbarPlantilla);
    lp->addWidget(CboPlantilla);
    botones->addWidget(marco);
    raiz->addLayout(botones);

    auto* filtros = new QHBoxLayout;
    OptIdArticulo = new QRadioButton(QStringLiteral("Código Interno"), this);
    OptIdArticulo->setObjectName(QStringLiteral("OptIdArticulo"));
    // Radio buttons with the same parent exclude each other, so checking this one at the start
    // leaves exactly one key chosen.
    OptIdArticulo->setChecked(true);
    OptEAN = new QRadioButton(QStringLiteral("Código EAN"), this);
    OptEAN->setObjectName(QStringLiteral("OptEAN"));
    OptProveedor = new QRadioButton(QStringLiteral("Código Proveedor"), this);
    OptProveedor->setObjectName(QStringLiteral("OptProveedor"));
    Label1 = new QLabel(QStringLiteral("Usuarios:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboUsuarios = new QComboBox(this);
    cboUsuarios->setObjectName(QStringLiteral("cboUsuarios"));
    cboUsuarios->setEditable(false);
    cboUsuarios->setMinimumWidth(140);
    LblMensaje = new QLabel(
        QStringLiteral("  Mostrar solamente las variaciones que sean mayor o menor al siguiente importe"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    // No handler is connected to this text: a new threshold takes effect at the next load,
    // whatever starts it.
    TxtOmitir = new QLineEdit(QStringLiteral("0"), this);
    TxtOmitir->setObjectName(QStringLiteral("TxtOmitir"));
    TxtOmitir->setAlignment(Qt::AlignRight);
    TxtOmitir->setMaximumWidth(100);
    gExtForm().HazCampoNumerico(TxtOmitir);
    Label2_1 = new QLabel(QStringLiteral("Aumentó"), this);
    Label2_0 = new QLabel(QStringLiteral("Bajó"), this);
    Label2_1->setObjectName(QStringLiteral("Label2"));
    // Both colour labels carry the same object name; the index property is what tells them apart.
    Label2_1->setProperty("index", 1);
    Label2_0->setObjectName(QStringLiteral("Label2"));
    Label2_0->setProperty("index", 0);
    Label2_1->setStyleSheet(QStringLiteral("background-color: #00FF00; padding: 2px 8px;"));
    Label2_0->setStyleSheet(QStringLiteral("background-color: #FF0000; padding: 2px 8px;"));
    for (QWidget* w : std::initializer_list<QWidget*>{OptIdArticulo, OptEAN, OptProveedor, Label1, cboUsuarios, LblMensaje,
                                                      TxtOmitir, Label2_1, Label2_0})
        filtros->addWidget(w);
    filtros->addStretch();
    raiz->addLayout(filtros);

    KxDbGrid1 = new KxDbGrid(this);
    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    KxDbGrid1->setObjectName(QStringLiteral("KxDbGrid1"));
    KxDbGrid1->setPrimaryKey(QStringLiteral("ID"));
    KxDbGrid1->setPagesize(4000);
    KxDbGrid1->setColumnas(false);
    // As the window stores it: the columns fitted to their content after every load.
    KxDbGrid1->setAnchoColFijo(false);
    KxDbGrid1->setFormatDate(103);
    // Titles without the class names, valid until Form_Load replaces this function with one that
    // knows them.
    KxDbGrid1->setTitulosEnPalabras([](const QString& campo) { return PrecioBorrador::TituloEnPalabras(campo); });
    raiz->addWidget(KxDbGrid1, 1);
    raiz->addWidget(lblResultado);
    KxFlexGrid* flex = KxDbGrid1->MsFlexGrid;
    // Mouse events of a scrolling view arrive at its viewport and not at the view itself, so the
    // filter goes on each viewport as well as on the grid, which receives the keys.
    for (QObject* o : std::initializer_list<QObject*>{flex, flex->viewport(), flex->horizontalHeader()->viewport(),
                                                      flex->verticalHeader()->viewport()})
        o->installEventFilter(this);

    // The ruler under the current row, which follows the row itself.
    PicRegla = new ReglaFila(KxDbGrid1, this);

    // The notice belongs to no layout of the window: it floats over the grid, and muestraCartel
    // and resizeEvent place it by hand.
    FrmCartel = new QFrame(this);
    FrmCartel->setObjectName(QStringLiteral("FrmCartel"));
    FrmCartel->setStyleSheet(QStringLiteral("background-color: white;"));
    auto* lc = new QVBoxLayout(FrmCartel);
    LblMostrar = new QLabel(FrmCartel);
    LblMostrar->setObjectName(QStringLiteral("LblMostrar"));
    LblMostrar->setAlignment(Qt::AlignCenter);
    lc->addWidget(LblMostrar);
    FrmCartel->resize(360, 90);
    FrmCartel->hide();

    connect(CmdCargar, &QPushButton::clicked, this, [this] { CmdCargar_Click(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdBorrar, &QPushButton::clicked, this, [this] { cmdBorrar_Click(); });
    connect(cmdExportar, &QPushButton::clicked, this, [this] { cmdExportar_Click(); });
    connect(CmdPreciosVenta, &QPushButton::clicked, this, [this] { CmdPreciosVenta_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    // This signal also fires when code changes the index, which is why CargarUsers blocks it while
    // it fills the list.
    connect(cboUsuarios, &QComboBox::currentIndexChanged, this, [this](int) { cboUsuarios_Click(); });
    for (QRadioButton* o : {OptIdArticulo, OptEAN, OptProveedor})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            // Changing the option toggles two buttons, the one released and the one pressed;
            // reacting only to the checked one gives a single load.
            if (marcado) CmdCargar_Click();
        });
    connect(TbarPlantilla, &QToolBar::actionTriggered, this, [this](QAction* a) {
        try {
            AplicarPlantilla(a->data().toString().trimmed());
        } catch (const ProgramError&) {
        }
    });
    // Unlike currentIndexChanged, activated comes only from the operator's choice, so filling or
    // changing the list from code applies no template.
    connect(CboPlantilla, &QComboBox::activated, this, [this](int) {
        try {
            AplicarPlantilla(QStringLiteral("Aplicar"));
        } catch (const ProgramError&) {
        }
    });
    connect(KxDbGrid1, &KxDbGrid::MSFlexGridKeyPress, this, [this](int* k) { KxDbGrid1_MSFlexGridKeyPress(k); });
    connect(KxDbGrid1, &KxDbGrid::MSFlexGridRowColChange, this, [this] { KxDbGrid1_MSFlexGridRowColChange(); });
    // The amounts of each page (supplier price to cost, every list and its former value) with the
    // configured decimals; the page's colours were given from the amounts as read.
    connect(KxDbGrid1, &KxDbGrid::PaginaCargada, this, [this](int*) {
        // The flag starts false on every page and turns true at the supplier price, so the
        // decision depends on the titles being asked from left to right. A column before
        // PRECIO_PROVEEDOR gives false, that column itself true, DESCUENTOS after it false, and
        // the next price column true again.
        bool importes = false;
        KxDbGrid1->FormateaImportes([&importes](const QString& t) {
            if (t.compare(QLatin1String("PRECIO_PROVEEDOR"), Qt::CaseInsensitive) == 0) importes = true;
            return importes && t.compare(QLatin1String("DESCUENTOS"), Qt::CaseInsensitive) != 0 &&
                   t.compare(QLatin1String("RECARGOS"), Qt::CaseInsensitive) != 0 &&
                   t.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0;
        });
    });
    // A window shortcut catches Escape whichever child has the focus. It is not among the controls
    // that habilita disables, so Form_KeyDown checks the counter itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { Form_KeyDown(Qt::Key_Escape, 0); });
}

// ---- opening and loading --------------------------------------------------------------------------

void FrmBorradorPrecios::Form_Load()
{
    // The article's classes 1 to 3 under the names the installation's edition gives them.
    const bool retail =
        ModConfiguracion::Cfg(QStringLiteral("RETAIL")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    const QStringList clases = PrecioBorrador::ClasesCosto(retail);
    // Must come before CargarUsers, whose first load already needs the titles. The list is
    // captured by value because the grid keeps the function after Form_Load has returned.
    KxDbGrid1->setTitulosEnPalabras([clases](const QString& campo) { return PrecioBorrador::TituloEnPalabras(campo, clases); });
    CargarUsers();
    // Restores what cmdSalir_Click stored. The signals are already connected, so a restored option
    // or user that differs from the current one loads the grid again.
    RunIgnoringErrors({[&] { ModConfigForm::RecuperaUltimosValoresDB(this, QString(), QString()); },
                       [&] { ModConfigForm::CargaPlantillas(kPrograma, this); },
                       [&] { ModEstilos::AplicarEstilo(this, true, -1); }});
}

void FrmBorradorPrecios::CargarUsers()
{
    const BorradorPrecios::Usuarios u = Estado.CargarUsers();
    {
        // Clearing, filling and selecting would each be able to signal an index change and load
        // the draft. They stay silent here, and one explicit call after the block makes the single
        // load.
        QSignalBlocker b(cboUsuarios);
        cboUsuarios->clear();
        cboUsuarios->addItems(u.items);
        cboUsuarios->setCurrentIndex(u.seleccion);
    }
    // An empty list selects nothing: the window stays empty.
    if (u.seleccion >= 0) cboUsuarios_Click();
}

void FrmBorradorPrecios::cboUsuarios_Click() { CmdCargar_Click(); }

// Load, delete and open-prices all ask this, so the key used to read a line is the one the options
// show. Supplier code is the answer when neither of the other two is checked.
TipoClave FrmBorradorPrecios::Clave() const
{
    if (OptIdArticulo->isChecked()) return TipoClave::Interno;
    if (OptEAN->isChecked()) return TipoClave::Ean;
    return TipoClave::Proveedor;
}

// Checks the threshold, builds the auxiliary draft, then queries and shows it. It is reached from
// the button, the options and the user list, and also from apply and delete, which already hold a
// guard.
void FrmBorradorPrecios::CmdCargar_Click()
{
    // The threshold is an amount the operator typed, read as every window reads one (a "." or ","
    // is the decimal mark: "1.500" is one and a half), and a text it cannot read (a paste) is
    // refused before anything is loaded. At zero or below it keeps every article.
    Currency umbral;
    const QString omitir = TxtOmitir->text();
    // Blank text skips the reading and leaves the threshold as it was constructed; only text that
    // is present and unreadable is refused.
    if (!omitir.trimmed().isEmpty() && !ModFormato::LeeImporte(omitir, umbral)) {
        ValorNumerico::Regla regla;
        // The refusal is worded for a field that admits negative amounts, as this one does.
        regla.negativo = true;
        MsgBox(ValorNumerico::Rechazo(LblMensaje->text(), omitir, regla), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly,
               QStringLiteral("Aviso al operador"));
        TxtOmitir->setFocus();
        TxtOmitir->selectAll();
        return;
    }
    Ocupado ocupado(*this);
    // The build goes first, because the query below is only asked for once it has succeeded.
    if (!Estado.GeneraBorradorAuxiliar(cboUsuarios->currentText())) {
        // The draft could not be reviewed: the grid shows nothing rather than an old review.
        KxDbGrid1->MsFlexGrid->Clear();
        // Cuts the grid to a single row, so apply and delete find no lines of the earlier review.
        KxDbGrid1->MsFlexGrid->setRows(1);
        return;
    }
    const QString sql = Estado.ConsultaGrilla(Clave(), umbral);
    // The settings precede LoadKxDBGrid, which works from them, and the page is asked for last.
    // The page size of 2000 replaces the 4000 given in construye.
    KxDbGrid1->setColumnas(true);
    KxDbGrid1->setSql(sql);
    KxDbGrid1->setPagesize(2000);
    KxDbGrid1->LoadKxDBGrid();
    KxDbGrid1->CargarPagina(1);
}

// ---- commands ----------------------------------------------------------------------------------------

void FrmBorradorPrecios::cmdAplicar_Click()
{
    // Held until the end of the method, so the controls stay disabled between the apply and the
    // reload as well.
    Ocupado ocupado(*this);
    GrillaFlex g(*KxDbGrid1->MsFlexGrid);
    // On false nothing is reloaded: the grid and the result label stay as they were.
    if (Estado.Aplicar(g)) {
        CmdCargar_Click();
        // Takes away any progress notice that the apply left showing through the Cartel callback.
        FrmCartel->hide();
        lblResultado->setText(Estado.Resultado);
    }
}

void FrmBorradorPrecios::cmdBorrar_Click()
{
    Ocupado ocupado(*this);
    GrillaFlex g(*KxDbGrid1->MsFlexGrid);
    // Emptied first, so that text left by an earlier apply or deletion cannot be shown as the
    // result of this one.
    Estado.Resultado.clear();
    if (Estado.Borrar(g, Clave())) {
        // The deletion is already done at this point. An error in the reload is treated here so
        // that it does not prevent the result from being shown.
        try {
            CmdCargar_Click();
        } catch (const ProgramError& e) {
            gExtUtil().TratamientoErrores(e);
        }
        lblResultado->setText(Estado.Resultado);
    }
}

void FrmBorradorPrecios::cmdExportar_Click()
{
    try {
        FileDialogRequest pedido;
        pedido.filter = QStringLiteral("Ingrese un nombre|*.xls");
        pedido.title = QStringLiteral("Buscar Archivos");
        const QString elegido = Operator().saveFileName(pedido);
        // An empty name means that the operator closed the dialog without choosing; nothing is
        // written or said.
        if (elegido.isEmpty()) return;
        // The messages and the opening below use this derived name, not the one typed, so they
        // refer to the file actually exported.
        const QString ruta = GrillaHtml::NombreArchivoXls(elegido);
        KxFlexGrid* g = KxDbGrid1->MsFlexGrid;
        const GrillaHtml::ExportacionHtml hecho = GrillaHtml::ExportaGrillaHtml(ruta, *g, windowTitle());
        // A cancelled export ends silently, a failed one with a message, and only the remaining
        // outcome offers to open the file.
        if (hecho == GrillaHtml::ExportacionHtml::Cancelada) return;
        // A file that could not be written is told, as the sheet tells it.
        if (hecho == GrillaHtml::ExportacionHtml::NoEscrita) {
            MsgBox(QStringLiteral("No se pudo crear la planilla: ") + ruta, MsgBoxStyle::Exclamation,
                   QStringLiteral("Atención"));
            return;
        }
        if (MsgBox(QStringLiteral("Se ha creado la planilla: ") + ruta + CRLF + QStringLiteral("-Desea abrirla ahora?"),
                   MsgBoxStyle::Question | MsgBoxStyle::YesNo, QStringLiteral("Atención")) == MsgBoxResult::Yes) {
            ExtSistema sistema;
            sistema.EjecutaArchivo(0, QStringLiteral("open"), ruta, QString(), QString(), 6);
        }
    } catch (const ProgramError&) {
    }
}

// Works in two treated steps: read the article code of the current line, then open its prices. The
// globals are set between them, so a first step that is abandoned leaves them untouched.
void FrmBorradorPrecios::CmdPreciosVenta_Click()
{
    QString codigo;
    try {
        RunTreatedStep([](const ProgramError& e) { return gExtUtil().TratamientoErrores(e); }, [&] {
            GrillaFlex g(*KxDbGrid1->MsFlexGrid);
            // The key type has to match the loaded grid, since the code is looked up from the line
            // according to it.
            codigo = BorradorPrecios::ArticuloLineaActual(g, Clave());
        });
        if (codigo.trimmed().isEmpty()) return;
        // The opener takes the article from this global, so it must be set before the call.
        Articulos::gCod = codigo;
        Articulos::gBorrador = ModGlobal::gParametroAdicional.compare(QLatin1String("borrador"), Qt::CaseInsensitive) == 0;
        RunTreatedStep([](const ProgramError& e) { return gExtUtil().TratamientoErrores(e); }, [&] {
            // The opener is a function installed elsewhere and may be empty; calling an empty one
            // would throw, so the operator gets a notice instead.
            const auto& abre = AperturasPlanilla::Instaladas().preciosVenta;
            if (abre) abre(Articulos::gCod.trimmed());
            else AperturasPlanilla::AvisaNoDisponible(QStringLiteral("Precios de Venta"));
        });
    } catch (const StepAbandoned&) {
    }
}

void FrmBorradorPrecios::cmdSalir_Click()
{
    // Stores the values that Form_Load restores the next time.
    RunIgnoringErrors({[&] { ModConfigForm::GuardaUltimosValoresDB(this, QString(), QString(), false); }});
    // Hides without destroying: the controls and Estado keep their contents while the object
    // lives.
    hide();
}

// ---- grid events, keys and layout -----------------------------------------------------------------------

void FrmBorradorPrecios::KxDbGrid1_MSFlexGridKeyPress(int* KeyAscii)
{
    // 13 is the Enter key. The pointer is tested before it is read, and Enter does nothing while a
    // command is running.
    if (KeyAscii && *KeyAscii == 13 && m_ocupado == 0) CmdPreciosVenta_Click();
}

void FrmBorradorPrecios::KxDbGrid1_MSFlexGridRowColChange() { PicRegla->Ubica(); }

void FrmBorradorPrecios::Form_KeyDown(int KeyCode, int)
{
    // The exit button is disabled during a command, but Escape still arrives here, so the counter
    // has to be checked.
    if (KeyCode == Qt::Key_Escape && m_ocupado == 0) cmdSalir_Click();
}

void FrmBorradorPrecios::keyPressEvent(QKeyEvent* e)
{
    // Serves an Escape that reaches the window as a plain key event; it ends in the same handler
    // as the shortcut. Other keys go on to the base class.
    if (e->key() == Qt::Key_Escape) {
        Form_KeyDown(e->key(), int(e->modifiers()));
        return;
    }
    QWidget::keyPressEvent(e);
}

void FrmBorradorPrecios::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A resize can arrive before construye has made the notice, hence the null test. In a window
    // of 1000 by 700 the notice of 360 by 90 goes to (320, 305).
    if (FrmCartel) FrmCartel->move((width() - FrmCartel->width()) / 2, (height() - FrmCartel->height()) / 2);
}

void FrmBorradorPrecios::muestraCartel(const QString& texto)
{
    // Empty text is the signal to take the notice away.
    if (texto.isEmpty()) {
        FrmCartel->hide();
        return;
    }
    LblMostrar->setText(texto);
    FrmCartel->move((width() - FrmCartel->width()) / 2, (height() - FrmCartel->height()) / 2);
    FrmCartel->raise();
    FrmCartel->show();
    // Paints at once. A long command does not return to the event loop, where an ordinary update
    // would wait its turn.
    FrmCartel->repaint();
}

// ---- templates -------------------------------------------------------------------------------------------

void FrmBorradorPrecios::AplicarPlantilla(const QString& Cual)
{
    if (CboPlantilla->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe seleccionar una plantilla"), MsgBoxStyle::Information, QStringLiteral("Aviso al Operador"));
        return;
    }
    if (Cual.compare(QLatin1String("Aplicar"), Qt::CaseInsensitive) == 0) {
        ModConfigForm::AplicaPlantilla(kPrograma, this);
    } else if (Cual.compare(QLatin1String("Nueva"), Qt::CaseInsensitive) == 0) {
        // Stores nothing yet: it only empties the name for typing, and the template is saved by
        // Grabar.
        CboPlantilla->setEditText(QString());
        CboPlantilla->setFocus();
    } else if (Cual.compare(QLatin1String("Grabar"), Qt::CaseInsensitive) == 0) {
        ModConfigForm::GuardaPlantilla(kPrograma, this);
    } else if (Cual.compare(QLatin1String("Eliminar"), Qt::CaseInsensitive) == 0) {
        // The second button, No, is the default, so pressing Enter by reflex keeps the template.
        if (MsgBox(QStringLiteral("Seguro desea borrar la plantilla ") + CboPlantilla->currentText(),
                   MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2,
                   QStringLiteral("Aviso al Operador")) == MsgBoxResult::Yes)
            ModConfigForm::BorraPlantilla(kPrograma, this);
    }
}

// ---- installation ------------------------------------------------------------------------------------------

void InstalaBorrador()
{
    AperturasPlanilla::Instaladas().borrador = []() -> QWidget* {
        // Created without a parent, so the receiver of the pointer decides how long it lives.
        // Form_Load runs before it is returned, so the window arrives with its list and first load
        // made.
        auto* ventana = new FrmBorradorPrecios;
        ventana->Form_Load();
        return ventana;
    };
}
