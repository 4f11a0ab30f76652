#include "frmArtTalles.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "DB_Dll.h"
#include "OrdenTabulacion.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "MsgBoxTemporal.h"

namespace {

// A state label as the operator reads it: the rules keep "." and "..." for "nothing yet", which
// the window shows as nothing.
QString Rotulo(const QString& estado, const QString& prefijo)
{
    const QString t = estado.trimmed();
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("...")) return QString();
    return prefijo + t;
}

// A colour value (red in the low byte); negative values are system colours.
QColor color(int valor, const QColor& sistema = QColor())
{
    if (valor < 0)
        return sistema;
    return QColor(valor & 0xFF, (valor >> 8) & 0xFF, (valor >> 16) & 0xFF);
}

int valorColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

void vuelcaLista(QListWidget* w, const QVector<ArtTalles::Item>& items, bool conColor)
{
    w->clear();
    for (const ArtTalles::Item& i : items) {
        auto* it = new QListWidgetItem(i.Text, w);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(i.Checked ? Qt::Checked : Qt::Unchecked);
        if (conColor && i.Color >= 0)
            it->setForeground(color(i.Color));
    }
}

void vuelcaGrilla(QTableWidget* t, const ArtTalles::Grilla& g, const std::function<bool(int)>& editable)
{
    t->setColumnCount(g.Cols());
    t->setRowCount(qMax(0, g.Rows() - 1));
    QStringList enc;
    for (int c = 0; c < g.Cols(); ++c) {
        enc << g.TextMatrix(0, c);
        const int w = g.Anchos.value(c, -1);
        t->setColumnHidden(c, w == 0);
        if (w > 0)
            t->setColumnWidth(c, w / 15);
    }
    t->setHorizontalHeaderLabels(enc);
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            auto* it = new QTableWidgetItem(g.TextMatrix(r, c));
            if (g.CellBackColor(r, c) >= 0)
                it->setBackground(color(g.CellBackColor(r, c)));
            if (g.Letra.value(r).value(c, -1) >= 0)
                it->setForeground(color(g.Letra[r][c]));
            if (!editable || !editable(c))
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            t->setItem(r - 1, c, it);
        }
}

} // namespace

frmArtTalles::frmArtTalles(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmArtTalles"));
    setWindowTitle(QStringLiteral("Talles | Sexo | Color"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(791, 484); // 11865 x 7260 twips
    auto* lay = new QVBoxLayout(this);
    armaPadre(lay);
    SSTab1 = new QTabWidget(this);
    lay->addWidget(SSTab1, 1);
    armaPaginaSexo();
    armaPaginaTalle();
    armaPaginaColor();
    armaPaginaMatriz();
    armaPaginaStock();
    SSTab1->setCurrentIndex(3);
    armaConsulta();
    armaPie(lay);
    OrdenTabulacion::OrdenaAlMostrar(this);
    conectaVentana();
}

// The parent article: what it is, and the frame that creates one.
void frmArtTalles::armaPadre(QVBoxLayout* lay)
{
    fraPadre = new QWidget(this);
    auto* padre = new QHBoxLayout(fraPadre);
    padre->setContentsMargins(0, 0, 0, 0);
    lblIdarticulo = new QLabel(this);
    lblDetalle = new QLabel(this);
    chkMostrarWeb = new QCheckBox(QStringLiteral("Mostrar en tienda web"), this);
    padre->addWidget(new QLabel(QStringLiteral("Datos Articulo Padre"), this));
    padre->addWidget(lblIdarticulo);
    padre->addWidget(lblDetalle, 1);
    padre->addWidget(chkMostrarWeb);
    cmdCambiarArt = new QPushButton(QStringLiteral("Buscar Articulo"), this);
    cmdCrearArt = new QPushButton(QStringLiteral("Crear Articulo Padre"), this);
    padre->addWidget(cmdCambiarArt);
    padre->addWidget(cmdCrearArt);
    lay->addWidget(fraPadre);
    fraCrearPadre = new QWidget(this);
    {
        auto* l = new QHBoxLayout(fraCrearPadre);
        txtCodigoPadre = new QLineEdit(fraCrearPadre);
        txtDescripcionPadre = new QLineEdit(fraCrearPadre);
        auto* crear = new QPushButton(QStringLiteral("Crear"), fraCrearPadre);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), fraCrearPadre);
        l->addWidget(new QLabel(QStringLiteral("Crear Articulo Padre"), fraCrearPadre));
        l->addWidget(txtCodigoPadre);
        l->addWidget(txtDescripcionPadre, 1);
        l->addWidget(crear);
        l->addWidget(cancelar);
        auto acepta = [this] {
            Estado.txtCodigoPadre = txtCodigoPadre->text();
            Estado.txtDescripcionPadre = txtDescripcionPadre->text();
            Estado.cmdAceptarCrearArt_Click();
            Refresca();
        };
        connect(crear, &QPushButton::clicked, this, acepta);
        connect(txtDescripcionPadre, &QLineEdit::returnPressed, this, acepta);
        connect(txtCodigoPadre, &QLineEdit::returnPressed, this, [this] { txtDescripcionPadre->setFocus(); });
        connect(cancelar, &QPushButton::clicked, this, [this] {
            Estado.CierraCrearPadre();
            Refresca();
        });
    }
    lay->addWidget(fraCrearPadre);
    connect(cmdCambiarArt, &QPushButton::clicked, this, [this] {
        Estado.cmdCambiarArt_Click();
        Refresca();
    });
    connect(cmdCrearArt, &QPushButton::clicked, this, [this] {
        Estado.cmdCrearArt_Click();
        Refresca();
        if (Estado.fraCrearPadreVisible)
            txtCodigoPadre->setFocus();
    });
}

QWidget* frmArtTalles::nuevaPagina(const QString& titulo)
{
    auto* w = new QWidget(SSTab1);
    SSTab1->addTab(w, titulo);
    return w;
}

// "Siguiente >" of tabs 0 and 1: the next tab once something is ticked.
QPushButton* frmArtTalles::botonSiguiente(QWidget* p)
{
    auto* b = new QPushButton(QStringLiteral("Siguiente >"), p);
    connect(b, &QPushButton::clicked, this, [this] {
        Estado.cmdContinuar_Click();
        Refresca();
    });
    return b;
}

// Sexes or sides.
void frmArtTalles::armaPaginaSexo()
{
    auto* p = nuevaPagina(QStringLiteral("SEXO"));
    auto* l = new QVBoxLayout(p);
    lblSexo = new QLabel(p);
    LstSexo = new QListWidget(p);
    lblAyudaSexo = new QLabel(p);
    l->addWidget(lblSexo);
    l->addWidget(LstSexo, 1);
    // The hint asks for "siguiente": the button it names is there to press.
    auto* pie = new QHBoxLayout;
    pie->addWidget(lblAyudaSexo, 1);
    pie->addWidget(botonSiguiente(p));
    l->addLayout(pie);
}

// Sizes or measures.
void frmArtTalles::armaPaginaTalle()
{
    auto* p = nuevaPagina(QStringLiteral("TALLE"));
    auto* l = new QGridLayout(p);
    lblTalle = new QLabel(p);
    lstTalles = new QListWidget(p);
    txtNombreTalle = new QLineEdit(p);
    // What is typed is the state's at once: a button's refresh never wipes it.
    connect(txtNombreTalle, &QLineEdit::textEdited, this, [this](const QString& t) { Estado.txtNombreTalle = t; });
    lblCodTalle = new QLabel(p);
    auto* grabar = new QPushButton(QStringLiteral("&Grabar "), p);
    auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), p);
    auto* borrar = new QPushButton(QStringLiteral("Borrar"), p);
    lblEstadoTalle = new QLabel(p);
    lblAyudaTalle = new QLabel(p);
    l->addWidget(lblTalle, 0, 0, 1, 2);
    l->addWidget(lstTalles, 1, 0, 6, 1);
    l->addWidget(txtNombreTalle, 1, 1);
    l->addWidget(lblCodTalle, 2, 1);
    l->addWidget(grabar, 3, 1);
    l->addWidget(nuevo, 4, 1);
    l->addWidget(borrar, 5, 1);
    l->addWidget(lblEstadoTalle, 6, 1);
    l->addWidget(lblAyudaTalle, 7, 0);
    l->addWidget(botonSiguiente(p), 7, 1);
    connect(grabar, &QPushButton::clicked, this, [this] {
        Estado.txtNombreTalle = txtNombreTalle->text();
        Estado.cmdNuevoTalle_Click();
        Refresca();
    });
    connect(nuevo, &QPushButton::clicked, this, [this] {
        Estado.CmdNuevo_Click();
        Refresca();
    });
    connect(borrar, &QPushButton::clicked, this, [this] {
        Estado.txtNombreTalle = txtNombreTalle->text();
        Estado.cmdEliminarTalle_Click();
        Refresca();
    });
    connect(lstTalles, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        Estado.lstTalles_Click(lstTalles->row(it));
        Refresca();
    });
}

// Colours.
void frmArtTalles::armaPaginaColor()
{
    auto* p = nuevaPagina(QStringLiteral("COLOR"));
    auto* l = new QGridLayout(p);
    lstColores = new QListWidget(p);
    cmbVista = new QComboBox(p);
    cmbVista->addItems({QStringLiteral("Lista"), QStringLiteral("Detalle")});
    txtNombre = new QLineEdit(p);
    connect(txtNombre, &QLineEdit::textEdited, this, [this](const QString& t) { Estado.txtNombre = t; });
    txtColor = new QLineEdit(p);
    txtColor->setObjectName(QStringLiteral("txtColor"));
    txtColor->setToolTip(QStringLiteral("Nombre del color (rojo, azul ...), #RRGGBB o su número; \"...\" lo elige"));
    connect(txtColor, &QLineEdit::editingFinished, this, [this] {
        if (m_refrescando || !txtColor->isModified())
            return;
        Estado.txtColor_Validate(txtColor->text());
        Refresca();
    });
    auto* elige = new QPushButton(QStringLiteral("..."), p);
    lblCodColor = new QLabel(p);
    auto* grabar = new QPushButton(QStringLiteral("G&rabar"), p);
    auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"), p);
    auto* borrar = new QPushButton(QStringLiteral("Eliminar"), p);
    lblEstadoColores = new QLabel(p);
    // Each box says what it takes: the name, and the colour typed or picked with "...".
    auto* rotuloNombre = new QLabel(QStringLiteral("Nombre :"), p);
    auto* rotuloColor = new QLabel(QStringLiteral("Color :"), p);
    rotuloNombre->setBuddy(txtNombre);
    rotuloColor->setBuddy(txtColor);
    l->addWidget(new QLabel(QStringLiteral("COLORES"), p), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Vista :"), p), 0, 2);
    l->addWidget(cmbVista, 0, 3);
    l->addWidget(lstColores, 1, 0, 6, 1);
    l->addWidget(rotuloNombre, 1, 1);
    l->addWidget(txtNombre, 1, 2, 1, 2);
    l->addWidget(rotuloColor, 2, 1);
    l->addWidget(txtColor, 2, 2);
    l->addWidget(elige, 2, 3);
    l->addWidget(lblCodColor, 3, 2);
    l->addWidget(grabar, 4, 2);
    l->addWidget(nuevo, 4, 3);
    l->addWidget(borrar, 5, 2);
    l->addWidget(lblEstadoColores, 6, 2, 1, 2);
    // The hint asks for "generar": the button it names is there to press (the matrix tab
    // generates the children once it is reached).
    auto* generar = new QPushButton(QStringLiteral("&Generar"), p);
    l->addWidget(new QLabel(QStringLiteral("Tilde los colores deseados y presione generar."), p), 7, 0, 1, 3);
    l->addWidget(generar, 7, 3);
    connect(generar, &QPushButton::clicked, this, [this] {
        Estado.cmdContinuar_Click();
        Refresca();
    });
    connect(elige, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(color(Estado.txtColorFondo, Qt::white), this);
        if (c.isValid())
            Estado.cmdSelColor_Click(valorColor(c));
        Refresca();
    });
    connect(grabar, &QPushButton::clicked, this, [this] {
        Estado.txtNombre = txtNombre->text();
        // A colour typed and not yet left is the one saved; one that reads as none saves nothing.
        if (Estado.txtColor_Validate(txtColor->text()))
            Estado.cmdNuevoColor_Click();
        Refresca();
    });
    connect(nuevo, &QPushButton::clicked, this, [this] {
        Estado.CmdNuevocol_Click();
        Refresca();
    });
    connect(borrar, &QPushButton::clicked, this, [this] {
        Estado.txtNombre = txtNombre->text();
        Estado.cmdEliminarColor_Click();
        Refresca();
    });
    connect(lstColores, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        Estado.lstColores_Click(lstColores->row(it));
        Refresca();
    });
    connect(cmbVista, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (m_refrescando)
            return;
        Estado.cmbVista_Click(t);
        Refresca();
    });
}

// The matrix.
void frmArtTalles::armaPaginaMatriz()
{
    auto* p = nuevaPagina(QStringLiteral("CODIGO"));
    auto* l = new QVBoxLayout(p);
    l->addWidget(new QLabel(QStringLiteral("Articulos "), p));
    MSFlexGrid1 = new QTableWidget(p);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->verticalHeader()->setVisible(false);
    l->addWidget(MSFlexGrid1, 1);
    cmdGrabarArticulos = new QPushButton(QStringLiteral("Grabar"), p);
    QFont f = cmdGrabarArticulos->font();
    f.setBold(true);
    cmdGrabarArticulos->setFont(f);
    cmdBuscarart = new QPushButton(QStringLiteral("Mostrar Articulos similares"), p);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdBuscarart);
    botones->addStretch();
    botones->addWidget(cmdGrabarArticulos);
    l->addLayout(botones);
    connect(cmdBuscarart, &QPushButton::clicked, this, [this] {
        Estado.cmdBuscarart_Click();
        Refresca();
    });
    connect(cmdGrabarArticulos, &QPushButton::clicked, this, [this] {
        Estado.cmdGrabarArticulos_Click();
        Refresca();
    });
    MSFlexGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    MSFlexGrid1->installEventFilter(this);
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int col, int, int) {
        if (m_refrescando || fila < 0)
            return;
        Estado.MSFlexGrid1.Row = fila + 1;
        Estado.MSFlexGrid1.Col = col;
    });
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int fila, int col) {
        Estado.MSFlexGrid1.Row = fila + 1;
        Estado.MSFlexGrid1.Col = col;
        Estado.MSFlexGrid1_DblClick();
        const bool abrir = Estado.EditorVisible;
        Estado.EditorVisible = false;
        Refresca();
        if (abrir)
            MSFlexGrid1->editItem(MSFlexGrid1->item(fila, col));
    });
    connect(MSFlexGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (m_refrescando)
            return;
        Estado.EditaCelda(it->row() + 1, it->column(), it->text());
        Refresca();
    });
}

// The stock.
void frmArtTalles::armaPaginaStock()
{
    auto* p = nuevaPagina(QStringLiteral("STOCK"));
    auto* l = new QVBoxLayout(p);
    MSFlexGrid2 = new QTableWidget(p);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->verticalHeader()->setVisible(false);
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid2->setWordWrap(true);
    l->addWidget(MSFlexGrid2);
}

// The consult frame, over the tabs when open.
void frmArtTalles::armaConsulta()
{
    frmConsultar = new QWidget(this);
    frmConsultar->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(frmConsultar);
    lblConsultar = new QLabel(QStringLiteral("Consultar "), frmConsultar);
    txtConsultar = new QLineEdit(frmConsultar);
    lstConsultar = new QTableWidget(frmConsultar);
    lstConsultar->verticalHeader()->setVisible(false);
    lstConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstConsultar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdSeleccionarTodoConsultar = new QPushButton(QStringLiteral("Seleccionar todo"), frmConsultar);
    cmdDeseleccionarTodoConsultar = new QPushButton(QStringLiteral("Deseleccionar todo"), frmConsultar);
    cmdPasarConsultar = new QPushButton(frmConsultar);
    auto* b = new QHBoxLayout;
    b->addWidget(cmdSeleccionarTodoConsultar);
    b->addWidget(cmdDeseleccionarTodoConsultar);
    b->addStretch();
    b->addWidget(cmdPasarConsultar);
    l->addWidget(lblConsultar);
    l->addWidget(txtConsultar);
    l->addWidget(lstConsultar, 1);
    l->addLayout(b);
    connect(txtConsultar, &QLineEdit::textEdited, this, [this](const QString& t) {
        Estado.txtConsultar_Change(t);
        Refresca();
    });
    connect(txtConsultar, &QLineEdit::returnPressed, this, [this] {
        if (Estado.TipoConsulta == 1 && Estado.SelConsulta >= 0)
            Estado.EligeConsulta();
        else
            Estado.cmdPasarConsultar_Click();
        Refresca();
    });
    connect(lstConsultar, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        Estado.SelConsulta = fila;
        Estado.EligeConsulta();
        Refresca();
    });
    connect(lstConsultar, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (m_refrescando || it->column() != 0 || it->row() >= Estado.lstConsultar.size())
            return;
        Estado.lstConsultar[it->row()].Checked = it->checkState() == Qt::Checked;
    });
    connect(lstConsultar, &QTableWidget::currentCellChanged, this, [this](int fila, int, int, int) {
        if (!m_refrescando)
            Estado.SelConsulta = fila;
    });
    connect(cmdSeleccionarTodoConsultar, &QPushButton::clicked, this, [this] {
        Estado.SeleccionaTodoConsulta(true);
        Refresca();
    });
    connect(cmdDeseleccionarTodoConsultar, &QPushButton::clicked, this, [this] {
        Estado.SeleccionaTodoConsulta(false);
        Refresca();
    });
    connect(cmdPasarConsultar, &QPushButton::clicked, this, [this] {
        Estado.cmdPasarConsultar_Click();
        Refresca();
    });
    frmConsultar->hide();
}

void frmArtTalles::armaPie(QVBoxLayout* lay)
{
    auto* pie = new QHBoxLayout;
    lblMensaje = new QLabel(this);
    cmdExcel = new QPushButton(QStringLiteral("Exportar Excel"), this);
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pie->addWidget(lblMensaje, 1);
    pie->addWidget(cmdExcel);
    pie->addWidget(cmdSalir);
    lay->addLayout(pie);
}

// What the whole window answers: ticks in the lists, the tabs, the web check and the foot buttons.
void frmArtTalles::conectaVentana()
{
    for (QListWidget* lst : {LstSexo, lstTalles, lstColores})
        connect(lst, &QListWidget::itemChanged, this, [this, lst](QListWidgetItem*) { listaCambiada(lst); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int nuevo) {
        if (m_refrescando)
            return;
        Estado.SeleccionaTab(nuevo);
        Refresca();
    });
    connect(chkMostrarWeb, &QCheckBox::clicked, this, [this](bool v) {
        Estado.chkMostrarWeb_Click(v);
        Refresca();
    });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { Estado.cmdExcel_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] {
        if (Estado.cmdSalir_Click())
            QDialog::reject();
    });
}

void frmArtTalles::Form_Load()
{
    Estado.Form_Load();
    Refresca();
}

void frmArtTalles::listaCambiada(QListWidget* lista)
{
    if (m_refrescando)
        return;
    QVector<ArtTalles::Item>& items =
        lista == LstSexo ? Estado.LstSexo : (lista == lstTalles ? Estado.lstTalles : Estado.lstColores);
    for (int i = 0; i < lista->count() && i < items.size(); ++i)
        items[i].Checked = lista->item(i)->checkState() == Qt::Checked;
    if (lista == LstSexo)
        Estado.LstSexo_Click();
    else
        Estado.HayCambios = true;
}

void frmArtTalles::Refresca()
{
    m_refrescando = true;
    const ArtTalles& e = Estado;
    setWindowTitle(e.Caption.isEmpty() ? QStringLiteral("Talles | Sexo | Color") : e.Caption);
    fraPadre->setVisible(e.fraPadreVisible);
    lblIdarticulo->setText(e.pCodArtPadre);
    lblDetalle->setText(e.pDescPadre);
    chkMostrarWeb->setVisible(e.chkMostrarWebVisible);
    chkMostrarWeb->setChecked(e.chkMostrarWeb);
    chkMostrarWeb->setStyleSheet(e.chkMostrarWebColor == ArtTalles::kRojo ? QStringLiteral("color: red;") : QString());
    for (int t = 0; t < 5; ++t) {
        if (!e.TabCaption[t].isEmpty())
            SSTab1->setTabText(t, e.TabCaption[t]);
        SSTab1->setTabVisible(t, e.TabVisible[t]);
    }
    lblSexo->setText(e.lblSexo);
    lblTalle->setText(e.lblTalle);
    lblAyudaSexo->setText(e.lblAyudaSexo);
    lblAyudaTalle->setText(e.lblAyudaTalle);
    vuelcaLista(LstSexo, e.LstSexo, false);
    vuelcaLista(lstTalles, e.lstTalles, false);
    vuelcaLista(lstColores, e.lstColores, true);
    lstColores->setViewMode(QListView::ListMode);
    lstColores->setFlow(e.lstColoresDetalle ? QListView::TopToBottom : QListView::LeftToRight);
    lstColores->setWrapping(!e.lstColoresDetalle);
    cmbVista->setCurrentText(e.cmbVista.isEmpty() ? QStringLiteral("Lista") : e.cmbVista);
    txtNombreTalle->setText(e.txtNombreTalle);
    lblCodTalle->setText(Rotulo(e.lblCodTalle, QStringLiteral("Código: ")));
    lblEstadoTalle->setText(Rotulo(e.lblEstadoTalle, QString()));
    txtNombre->setText(e.txtNombre);
    txtColor->setText(e.txtColor);
    txtColor->setStyleSheet(QStringLiteral("background: %1;").arg(color(e.txtColorFondo, Qt::white).name()));
    lblCodColor->setText(Rotulo(e.lblCodColor, QStringLiteral("Código: ")));
    lblEstadoColores->setText(Rotulo(e.lblEstadoColores, QString()));
    vuelcaGrilla(MSFlexGrid1, e.MSFlexGrid1, [&e](int c) { return e.EsColumnaEditable(c); });
    vuelcaGrilla(MSFlexGrid2, e.MSFlexGrid2, {});
    if (e.MSFlexGrid1.Row >= 1)
        MSFlexGrid1->setCurrentCell(e.MSFlexGrid1.Row - 1, e.MSFlexGrid1.Col);
    cmdExcel->setVisible(e.cmdExcelVisible);
    lblMensaje->setText(e.lblMensaje);
    lblMensaje->setVisible(e.lblMensajeVisible);
    cmdBuscarart->setVisible(e.fraPadreVisible);
    fraCrearPadre->setVisible(e.fraCrearPadreVisible);
    if (e.fraCrearPadreVisible && !txtCodigoPadre->hasFocus() && !txtDescripcionPadre->hasFocus()) {
        txtCodigoPadre->setText(e.txtCodigoPadre);
        txtDescripcionPadre->setText(e.txtDescripcionPadre);
    }
    // The consult frame.
    frmConsultar->setVisible(e.frmConsultarVisible);
    if (e.frmConsultarVisible) {
        frmConsultar->setGeometry(SSTab1->geometry().adjusted(60, 40, -60, -40));
        frmConsultar->raise();
        lblConsultar->setText(e.frmConsultarCaption);
        if (txtConsultar->text() != e.txtConsultar)
            txtConsultar->setText(e.txtConsultar);
        lstConsultar->setColumnCount(int(e.lstConsultarColumnas.size()));
        lstConsultar->setHorizontalHeaderLabels(e.lstConsultarColumnas);
        lstConsultar->setRowCount(int(e.lstConsultar.size()));
        for (int r = 0; r < e.lstConsultar.size(); ++r) {
            const ArtTalles::EntradaConsulta& c = e.lstConsultar[r];
            const QStringList celdas{c.Texto, c.Descripcion, c.Barra};
            for (int k = 0; k < lstConsultar->columnCount(); ++k) {
                auto* it = new QTableWidgetItem(celdas.value(k));
                if (k == 0 && e.TipoConsulta == 2) {
                    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                    it->setCheckState(c.Checked ? Qt::Checked : Qt::Unchecked);
                }
                lstConsultar->setItem(r, k, it);
            }
        }
        if (e.SelConsulta >= 0)
            lstConsultar->selectRow(e.SelConsulta);
        cmdSeleccionarTodoConsultar->setVisible(e.cmdSeleccionarTodoVisible);
        cmdDeseleccionarTodoConsultar->setVisible(e.cmdSeleccionarTodoVisible);
        cmdPasarConsultar->setVisible(e.cmdPasarVisible);
        cmdPasarConsultar->setText(e.cmdPasarCaption);
        txtConsultar->setFocus();
    }
    SSTab1->setCurrentIndex(e.Tab);
    m_refrescando = false;
}

bool frmArtTalles::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == MSFlexGrid1 && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Insert) {
            Estado.MsflexKey(k->key() == Qt::Key_Delete ? 46 : 45);
            Refresca();
            return true;
        }
        if (k->key() == Qt::Key_F5) {
            Estado.ConsultaDesdeCelda();
            Refresca();
            return true;
        }
        // A key typed on a cell that takes none is answered on the message line.
        const QTableWidgetItem* it = MSFlexGrid1->currentItem();
        if (it && !(it->flags() & Qt::ItemIsEditable) && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Estado.MSFlexGrid1.Row = it->row() + 1;
            Estado.MSFlexGrid1.Col = it->column();
            Estado.CeldaSinEditor();
            Refresca();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void frmArtTalles::reject()
{
    if (Estado.fraCrearPadreVisible) {
        Estado.CierraCrearPadre();
        Refresca();
        return;
    }
    if (Estado.frmConsultarVisible) {
        Estado.CierraConsulta();
        Refresca();
        return;
    }
    // Escape first hides an open consult frame; otherwise the window closes at once, without
    // the question of "&Salir".
    QDialog::reject();
}

void AbreArtTalles(const QString& Codigo, const QString& Descripcion, bool UsaProcedenciaComoId, QWidget* parent)
{
    QString codigo = Codigo;
    RecordsetPtr rs;
    const bool existe = ModArticulos::ExisteArticulo(codigo, rs, true);
    ModGlobal::gDB().CierraRecordset(rs);
    if (!existe) {
        MsgBoxTemporal(QStringLiteral("Debe grabar el articulo para poder ingresar al detalle."), 64, QStringLiteral("Aviso"), 0);
        return;
    }
    MuestraArtTalles(Codigo, Descripcion,
                     ModConfiguracion::Cfg(QStringLiteral("SincronizaPrecios")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0,
                     UsaProcedenciaComoId, parent);
}

void MuestraArtTalles(const QString& pCodArtPadre, const QString& pDescPadre, bool pLados, bool UsaProcedenciaComoId,
                      QWidget* parent)
{
    frmArtTalles f(parent);
    f.Estado.pLados = pLados;
    f.Estado.UsaProcedenciaComoId = UsaProcedenciaComoId;
    f.Estado.pCodArtPadre = pCodArtPadre;
    f.Estado.pDescPadre = pDescPadre;
    f.Form_Load();
    f.exec();
}
