/*
 * Builds the retail article window and keeps its controls in step with an ArticuloSuper state,
 * reached through m, which holds the data and carries out the commands. A user action usually runs
 * in three steps: tomaTextos copies loosely tracked texts into the state, a state method does the
 * work, and Refresca writes the state back over the controls. While Refresca runs, m_refrescando
 * is up, and the signal handlers that test it ignore the changes it causes. The construye methods
 * create the widgets once, and eventFilter turns focus and key events into state calls. The state
 * reaches back to the window through callbacks such as Enfoca, CargaTabArti and
 * DescargaFormulario.
 */
#include "FrmMA_ArticulosSuper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <QPixmap>
#include <QVBoxLayout>

#include "BusquedaCodigo.h"
#include "CfgMasUsadas.h"
#include "ExtForm.h"
#include "FrmMA_ArticulosSuperPrecios.h"
#include "KxDbGrid.h"
#include "ModGlobal.h"
#include "OrdenTabulacion.h"
#include "Operator.h"
#include "ProgramError.h"
#include "UtilVek.h"
#include "articles/window/VentanaArticuloPlantilla.h"


// Emits the template's members for ArticuloSuper in this translation unit. The definitions come
// from VentanaArticuloPlantilla.h, so that include has to stay above this line.
template class VentanaArticulo<ArticuloSuper>;

// The order matters here: the old state is released, the controls are built, m is bound to the new
// state, and the callbacks are set before Refresca first draws. Refresca touches nearly every
// control and dereferences m throughout, so anything it uses has to exist by the last line.
FrmMA_ArticulosSuper::FrmMA_ArticulosSuper(QWidget* parent)
    : VentanaArticulo(parent, QStringLiteral("FrmMA_ArticulosSuper"))
{
    m_enterDeFormulario = true;
    // A fresh state for every window: the hidden engine's instance is this same one.
    ArticuloSuper::Liberar();
    // The constructor assigns m only after this returns. Lambdas connected inside construye
    // therefore capture the window and read m when they fire, and nothing in there may need the
    // state while building.
    construye();
    OrdenTabulacion::OrdenaAlMostrar(this);
    m = &ArticuloSuper::Global();
    // An index outside the list or a disabled field is ignored, so the state can ask for focus
    // without knowing how many controls exist or which of them accept it.
    m->Enfoca = [this](int i) {
        if (i >= 0 && i < TxtFields.size() && TxtFields[i]->isEnabled())
            TxtFields[i]->setFocus();
    };
    m->CargaTabArti = [this] { CargaTabArti(); };
    m->KeyAnalisis = [this](int k) {
        // Run on its own the form is the program: Escape does not close it.
        UtilVek1->setEscapeCierra(m->pLlamadaInterna);
        UtilVek1->KeyAnalisis(k);
    };
    m->EnfocaTxtAux1 = [this](int i) {
        if (i >= 0 && i < TxtAux1.size())
            TxtAux1[i]->setFocus();
    };
    m->PasaFocoSiguiente = [this] { focusNextChild(); };
    // Editors and grid wiring need the grids that construye made, and they come before Refresca
    // because it ends by refreshing the editors.
    creaEditores();
    conectaGrillas();
    // The sale price-list grid, its editor and the list views have their own window part.
    InstalaPreciosVentana(this);
    pBorrador = m->pBorrador;
    aplicaEstilo();
    Refresca();
}

// Releases the state only while the shared instance is still the one this window was bound to.
// Another window's constructor replaces that instance through Liberar, and the comparison leaves
// the newer state alone. Existe is tested first so that Global() is not called when there is no
// instance.
FrmMA_ArticulosSuper::~FrmMA_ArticulosSuper()
{
    if (ArticuloSuper::Existe() && m == &ArticuloSuper::Global())
        ArticuloSuper::Liberar();
}

// Installs the function that creates this window for the Retail edition. Nothing is built at this
// point; a window is made when the factory runs, and the caller owns it through the unique_ptr.
// The lambda captures nothing, so it can outlive the call.
void FrmMA_ArticulosSuper::Registra()
{
    RegistroFormularios::InstalaFabrica(RegistroFormularios::Edicion::Retail, [] {
        return std::unique_ptr<FormularioArticulo>(new FrmMA_ArticulosSuper());
    });
}

// ---- layout -------------------------------------------------------------------------------------

void FrmMA_ArticulosSuper::construye()
{
    // The data fields come from a fresh state's arrays (names and lengths as the state declares
    // them); the components' cost and the origin are written by code beyond their typing length.
    ArticuloSuper plantilla;
    // The title lambda reads m->lbltitulo at the moment it is called, not now. The field names and
    // lengths come from the local plantilla, which is a separate object from the shared state and
    // dies at the end of construye.
    creaCampos(plantilla.TxtFields, {29, 64}, true, [this] { lbltitulo->setText(m->lbltitulo); });
    // The state handles the click first and the redraw follows, because one box can change the
    // state of other controls and the window shows that only after Refresca.
    creaChecks(plantilla.ChkFields, [this](int i) {
        m->ChkFields_Click(i);
        Refresca();
    });
    // The control is appended before it is indexed, so TxtCoeficiente[i] exists when its width is
    // set. The list order has to match the state's array, since the index is what links the two.
    for (int i = 0; i < 3; ++i) {
        TxtCoeficiente << nuevoCoeficiente(QStringLiteral("TxtCoeficiente"), plantilla.TxtCoeficiente[i].DataField);
        TxtCoeficiente[i]->setMaximumWidth(60);
    }
    for (int i = 0; i < 4; ++i) {
        txtCoefEAN << nuevoCoeficiente(QStringLiteral("txtCoefEAN"), plantilla.txtCoefEAN[i].DataField);
        txtCoefEAN[i]->setMaxLength(4);
        txtCoefEAN[i]->setMaximumWidth(50);
    }
    creaDescripciones(14, 120);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    raiz->setSpacing(4);

    // Top band: toolbar and title.
    auto* banda = new QHBoxLayout;
    creaBarra(9375, false);
    connect(UtilVek1, &UtilVek::click, this, &FrmMA_ArticulosSuper::UtilVek1_click);
    banda->addWidget(UtilVek1);
    auto* titulos = new QVBoxLayout;
    lbltitulo = NuevoTitulo(this);
    titulos->addWidget(lbltitulo);
    banda->addLayout(titulos, 1);
    raiz->addLayout(banda);

    // Middle: tabs at the left, the picture column at the right.
    auto* medio = new QHBoxLayout;
    creaSolapas();

    auto* tab0 = new QWidget;
    auto* v0 = new QVBoxLayout(tab0);
    auto* cab = new QGridLayout;
    lblNombreArticulo = new QLabel(QStringLiteral("Código Interno:"), tab0);
    cab->addWidget(lblNombreArticulo, 0, 0);
    cab->addWidget(TxtFields[0], 0, 1);
    cmdlibre = new QPushButton(QStringLiteral("1 &libre"), tab0);
    cmdBuscaHuecos = new QPushButton(QStringLiteral("> 10000"), tab0);
    cab->addWidget(cmdlibre, 0, 2);
    cab->addWidget(cmdBuscaHuecos, 0, 3);
    ChkLimpiar = new QCheckBox(QStringLiteral("&Mantener valores"), tab0);
    cab->addWidget(ChkLimpiar, 0, 4);
    // The box is tied to the state by two member pointers: the member that holds its value and the
    // method that handles its click. The buttons below follow the same pattern with a method
    // alone.
    conectaCheck(ChkLimpiar, &ArticuloSuper::ChkLimpiar, &ArticuloSuper::ChkLimpiar_Click);
    conectaBoton(cmdlibre, &ArticuloSuper::cmdlibre_Click);
    conectaBoton(cmdBuscaHuecos, &ArticuloSuper::cmdBuscaHuecos_Click);
    cab->addWidget(new QLabel(QStringLiteral("Descripción:"), tab0), 1, 0);
    cab->addWidget(TxtFields[1], 1, 1, 1, 3);
    LblUsuario = new QLabel(tab0);
    cab->addWidget(LblUsuario, 1, 4);
    cab->setColumnStretch(1, 1);
    v0->addLayout(cab);
    SSTab2 = new QTabWidget(tab0);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    SSTab2->addTab(construyeGenerales(), QStringLiteral("&Datos Generales"));
    SSTab2->addTab(construyePrecios(), QStringLiteral("&Precios "));
    SSTab2->addTab(construyeMasDatos(), QStringLiteral("&Más Datos"));
    v0->addWidget(SSTab2, 1);
    // Connected after the three addTab calls on purpose: QTabWidget emits currentChanged when its
    // first page goes in, and at that time the constructor has not yet assigned m. Refresca also
    // changes the page, which is why the handler leaves at once while m_refrescando is up.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_refrescando)
            return;
        // The typed texts go into the state before its handler runs. Refresca would otherwise
        // write the older state values back over them.
        tomaTextos();
        m->SSTab2_Click(i);
        Refresca();
    });

    // The order of these calls fixes the page numbers that the state uses in Tab and TabEnabled,
    // from 0 for the general data to 6 for "Planilla". Inserting or moving a page shifts the
    // meaning of both. The last page stays empty because KxDbGrid1 is laid over it.
    SSTab1->addTab(tab0, QStringLiteral("&Datos Generales"));
    SSTab1->addTab(construyeObservaciones(), QStringLiteral("&Observaciones"));
    SSTab1->addTab(construyeDatos(), QStringLiteral("Datos"));
    SSTab1->addTab(construyeListas(), QStringLiteral("Listas"));
    SSTab1->addTab(construyeInsumos(), QStringLiteral("&Insumos"));
    SSTab1->addTab(construyeOtras(), QStringLiteral("Otras"));
    SSTab1->addTab(new QWidget, QStringLiteral("Planilla"));
    // Like the inner tabs, this is connected once the pages are in, so that building them does not
    // call SSTab1_Click.
    connect(SSTab1, &QTabWidget::currentChanged, this, &FrmMA_ArticulosSuper::SSTab1_Click);
    // Never smaller than its pages need, so that no page is cut to make room for the sale lists.
    SSTab1->setMinimumSize(SSTab1->minimumSizeHint().expandedTo(QSize(TwipsAPixeles(9135), TwipsAPixeles(5595))));
    medio->addWidget(SSTab1, 1);
    medio->addWidget(construyeColumnaImagen());
    raiz->addLayout(medio, 1);

    // Bottom: the sale price lists.
    FrmPrecios = new QFrame(this);
    FrmPrecios->setObjectName(QStringLiteral("FrmPrecios"));
    auto* vp = new QVBoxLayout(FrmPrecios);
    vp->setContentsMargins(0, 0, 0, 0);
    vp->addWidget(new QLabel(QStringLiteral(" Listas de Precios de Ventas"), FrmPrecios));
    // The minimum set below is five row heights plus the frame's upper and lower edges. With rows
    // of 30 pixels and a frame of 1, that makes 5 * 30 + 2 * 1 = 152 pixels.
    MSFlexGrid6 = NuevaGrilla(QStringLiteral("MSFlexGrid6"), FrmPrecios);
    // Room for the header and four lists at least (more scroll); the window's spare height goes to
    // it. A row more would make the window taller than 1366x768 leaves under a title bar and a panel.
    MSFlexGrid6->setMinimumHeight(5 * MSFlexGrid6->verticalHeader()->defaultSectionSize() + 2 * MSFlexGrid6->frameWidth());
    MSFlexGrid6->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    vp->addWidget(MSFlexGrid6);
    raiz->addWidget(FrmPrecios, 1);
    // The hidden fields of the "Ocultos" frame.
    for (int i = 56; i <= 62; ++i)
        TxtFields[i]->setVisible(false);

    // The embedded article sheet, laid over the tabs while "Planilla" is chosen.
    creaPlanilla(this);
    // Laid over the tabs and the price lists: what lies beneath never shows through.
    KxDbGrid1->setAutoFillBackground(true);
    // Column 1 of the current row holds the value handed to EDITAR, so changing the sheet's column
    // order would make the double click and the Enter key below open the wrong article.
    connect(KxDbGrid1, &KxDbGrid::MsFlexGridDblClick, this, [this] {
        m->EDITAR(KxDbGrid1->MsFlexGrid->TextMatrix(KxDbGrid1->MsFlexGrid->Row(), 1));
        Refresca();
    });
    // The key arrives through a pointer, which is tested before it is read. Enter, code 13, does
    // the same as the double click, and other keys are left to the grid.
    connect(KxDbGrid1, &KxDbGrid::MSFlexGridKeyPress, this, [this](int* k) {
        if (k && *k == 13) {
            m->EDITAR(KxDbGrid1->MsFlexGrid->TextMatrix(KxDbGrid1->MsFlexGrid->Row(), 1));
            Refresca();
        }
    });

    creaBarraEstado();
    sbStatusBar->showMessage(ModGlobal::gUsuarioSistema);
    raiz->addWidget(sbStatusBar);
    // The designed size, or what the controls need when the screen's font asks for more; wider
    // gives the general data's check boxes and descriptions room.
    const QSize necesario = layout()->minimumSize();
    // The larger value wins in each direction. At 15 twips per pixel, 11985 twips are 799 pixels,
    // so 1100 sets the width unless the layout needs more, and 10185 twips give a height floor of
    // 679. The layout is measured last because a control added later would not be counted in this
    // fixed size.
    setFixedSize(qMax(necesario.width(), qMax(TwipsAPixeles(11985), 1100)), qMax(necesario.height(), TwipsAPixeles(10185)));
}

// Puts a caption in the given column and the field in the next one. An empty etiqueta takes the
// caption from EtiquetaCampo for that index. The field was already created by creaCampos; adding
// it to the grid moves it under the panel that owns the layout. It is returned so that the caller
// can go on adjusting it.
QLineEdit* FrmMA_ArticulosSuper::fila(QGridLayout* g, int fila, int col, const QString& etiqueta, int index)
{
    g->addWidget(new QLabel(etiqueta.isEmpty() ? ArticuloSuper::EtiquetaCampo(index) : etiqueta), fila, col);
    g->addWidget(TxtFields[index], fila, col + 1);
    return TxtFields[index];
}

// Two independent row counters fill this page: r runs down the left columns and rr down the right
// ones. Adding a field on one side does not move the other, but it does move the blocks placed
// from the same counter.
QWidget* FrmMA_ArticulosSuper::construyeGenerales()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    int r = 0;
    lbRubro = new QLabel(QStringLiteral("Rubro"), w);
    g->addWidget(lbRubro, r, 0);
    g->addWidget(TxtFields[3], r, 1);
    g->addWidget(lblDesc[1], r++, 2);
    // The two arrays run in parallel: a field index and the lblDesc index shown beside it, with -1
    // for none. So field 4 gets lblDesc[0], field 6 gets lblDesc[3] and field 7 gets lblDesc[2].
    // Field 23 has -1 here and receives lblDesc[7] in the loop's second branch. The loop's limit
    // of 9 has to follow the length of both.
    const int izquierda[] = {4, 6, 7, 23, 33, 28, 53, 63, 66};
    const int descripcion[] = {0, 3, 2, -1, -1, -1, -1, -1, -1};
    for (int k = 0; k < 9; ++k) {
        fila(g, r, 0, QString(), izquierda[k]);
        if (descripcion[k] >= 0)
            g->addWidget(lblDesc[descripcion[k]], r, 2);
        else if (izquierda[k] == 23)
            g->addWidget(lblDesc[7], r, 2);
        ++r;
    }
    int rr = 0;
    fila(g, rr++, 3, QString(), 5);
    fila(g, rr++, 3, QString(), 15);
    fila(g, rr++, 3, QString(), 42);
    fila(g, rr++, 3, QString(), 43);
    // The boxes are counted by c, not by i, so the one left out leaves no gap. Box 4 is the fourth
    // one placed, with c = 3, and lands in row 1, column 1. Eleven boxes take six rows of two
    // columns.
    auto* checks = new QGridLayout;
    int c = 0;
    for (int i = 0; i < 12; ++i) {
        if (i == 3)
            continue; // the exempt box sits in the cost panel
        // Never narrower than the caption: the window grows instead.
        ChkFields[i]->setMinimumWidth(ChkFields[i]->sizeHint().width());
        checks->addWidget(ChkFields[i], c / 2, c % 2);
        ++c;
    }
    g->addLayout(checks, rr, 3, 5, 2);
    FrmTalleColorSexo = new QGroupBox(w);
    FrmTalleColorSexo->setObjectName(QStringLiteral("FrmTalleColorSexo"));
    auto* ft = new QGridLayout(FrmTalleColorSexo);
    dpdTalle = new QComboBox(FrmTalleColorSexo);
    dpdColor = new QComboBox(FrmTalleColorSexo);
    dpdSexo = new QComboBox(FrmTalleColorSexo);
    ft->addWidget(new QLabel(QStringLiteral("Talle")), 0, 0);
    ft->addWidget(dpdTalle, 0, 1);
    ft->addWidget(new QLabel(QStringLiteral("Color")), 1, 0);
    ft->addWidget(dpdColor, 1, 1);
    ft->addWidget(new QLabel(QStringLiteral("Sexo")), 2, 0);
    ft->addWidget(dpdSexo, 2, 1);
    // Starts hidden; Refresca shows it when the state sets FrmTalleColorSexoVisible.
    FrmTalleColorSexo->setVisible(false);
    g->addWidget(FrmTalleColorSexo, rr + 5, 3, 3, 2);
    auto* botones = new QHBoxLayout;
    CmdArtSimilares = new QPushButton(QStringLiteral("Art Similares"), w);
    botones->addWidget(CmdArtSimilares);
    conectaBoton(CmdArtSimilares, &ArticuloSuper::CmdArtSimilares_Click);
    CmdUnidadesDeMedida = new QPushButton(QStringLiteral("Unid. de &Medida"), w);
    conectaBoton(CmdUnidadesDeMedida, &ArticuloSuper::CmdUnidadesDeMedida_Click);
    CmdAumentoGlobal = new QPushButton(QStringLiteral("Aumento &Global"), w);
    botones->addWidget(CmdUnidadesDeMedida);
    botones->addWidget(CmdAumentoGlobal);
    botones->addStretch();
    // After the loop r is 10: one row for field 3 and nine from the array. The buttons take that
    // row across the page's five columns, and the row after it gets the stretch that keeps the
    // fields packed at the top.
    g->addLayout(botones, r, 0, 1, 5);
    for (int k : izquierda)
        TxtFields[k]->setMinimumWidth(90);
    TxtFields[3]->setMinimumWidth(90);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(4, 3);
    g->setRowStretch(r + 1, 1);
    g->setVerticalSpacing(2);
    return w;
}

// Lays out the cost panel and, beside it, the "Compulsa" box. Refresca enables or disables
// FrmCosto as a whole, so a control placed inside it follows FrmCostoEnabled whatever its own
// setting.
QWidget* FrmMA_ArticulosSuper::construyePrecios()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    FrmCosto = new QGroupBox(w);
    FrmCosto->setObjectName(QStringLiteral("FrmCosto"));
    auto* g = new QGridLayout(FrmCosto);
    // These two labels start under FrmCosto but end in the "Compulsa" box, because adding them to
    // that box's layout changes their parent. They are therefore not greyed when the cost panel is
    // disabled.
    lblClase0 = new QLabel(FrmCosto);
    lblClase1 = new QLabel(FrmCosto);
    fila(g, 0, 0, QString(), 10);
    g->addWidget(new QLabel(QStringLiteral("P.N .Prov."), FrmCosto), 0, 2);
    PrecioNeto = new QLabel(QStringLiteral("0.00"), FrmCosto);
    PrecioNeto->setObjectName(QStringLiteral("PrecioNeto"));
    PrecioNeto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PrecioNeto->setFrameShape(QFrame::Panel);
    PrecioNeto->setFrameShadow(QFrame::Sunken);
    g->addWidget(PrecioNeto, 0, 3);
    LblDescuentos = new QLabel(QStringLiteral("Descuentos %."), FrmCosto);
    g->addWidget(LblDescuentos, 1, 0);
    auto* dtos = new QHBoxLayout;
    // The list gives the order on screen, from left to right, which differs from the index order.
    // The narrow maximum width lets the nine discounts share one line of the panel.
    for (int i : {45, 46, 47, 32, 31, 30, 17, 14, 13}) {
        TxtFields[i]->setMaximumWidth(42);
        dtos->addWidget(TxtFields[i]);
    }
    g->addLayout(dtos, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Recargos %.")), 2, 0);
    auto* recs = new QHBoxLayout;
    for (int i : {50, 51, 52}) {
        TxtFields[i]->setMaximumWidth(42);
        recs->addWidget(TxtFields[i]);
    }
    recs->addStretch();
    g->addLayout(recs, 2, 1, 1, 3);
    fila(g, 3, 0, QString(), 9);
    fila(g, 3, 2, QString(), 18);
    fila(g, 4, 0, QString(), 8);
    fila(g, 4, 2, QString(), 12);
    LblDescFlete = new QLabel(FrmCosto);
    LblDescFlete->setObjectName(QStringLiteral("LblDescFlete"));
    g->addWidget(LblDescFlete, 4, 4);
    fila(g, 5, 0, QString(), 11);
    fila(g, 5, 2, QString(), 49);
    fila(g, 6, 0, QString(), 55);
    fila(g, 6, 2, QString(), 65);
    fila(g, 7, 0, QString(), 44);
    g->addWidget(TxtFields[48], 7, 3);
    // The last cost update is a date and a time: the field shows both whole.
    {
        // The pointer returned by fila is what allows this field to be widened on its own. The
        // width is measured in the field's font, so it grows with the font and is not a fixed
        // number of pixels.
        QLineEdit* ultima = fila(g, 8, 0, QString(), 54);
        const QFontMetrics fm(ultima->font());
        ultima->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 4 * fm.averageCharWidth());
    }
    fila(g, 9, 0, QString(), 20);
    // The box that construyeGenerales skips at index 3 gets its place here; taking it out of one
    // page without placing it in the other would leave it outside the layouts.
    g->addWidget(ChkFields[3], 10, 0, 1, 2);
    CmbMoneda = new QComboBox(FrmCosto);
    CmbMoneda->setToolTip(QStringLiteral("Imprime equivalencia en la moneda seleccionada"));
    g->addWidget(CmbMoneda, 10, 2, 1, 2);
    LblCalculoInsumos = new QLabel(QStringLiteral("..."), FrmCosto);
    g->addWidget(LblCalculoInsumos, 11, 0, 1, 2);
    CmdAplicarCostosInsumos = new QPushButton(QStringLiteral("Aplicar"), FrmCosto);
    // Wired by hand because the state method takes an argument. The usual three steps apply: take
    // the texts, calculate, redraw. Refresca shows this button together with LblCalculoInsumos,
    // from the same flag.
    connect(CmdAplicarCostosInsumos, &QPushButton::clicked, this, [this] {
        tomaTextos();
        m->CalculaCostoConInsumos(true);
        Refresca();
    });
    g->addWidget(CmdAplicarCostosInsumos, 11, 2);
    g->setRowStretch(12, 1);
    g->setVerticalSpacing(2);
    h->addWidget(FrmCosto, 2);
    auto* compulsa = new QGroupBox(QStringLiteral("Compulsa"), w);
    compulsa->setObjectName(QStringLiteral("FrmCompulsa"));
    auto* vc = new QVBoxLayout(compulsa);
    vc->addWidget(lblClase0);
    vc->addWidget(lblClase1);
    vc->addStretch();
    h->addWidget(compulsa, 1);
    return w;
}

// Gathers the additional barcodes, the units and the accounts. The rows here are built from
// indices that pair fields with coefficients and descriptions, so the numbering of the lists made
// in construye must stay as it is.
QWidget* FrmMA_ArticulosSuper::construyeMasDatos()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    auto* barras = new QGroupBox(QStringLiteral(" Códigos de Barra adicionales"), w);
    auto* gb = new QGridLayout(barras);
    gb->setVerticalSpacing(2);
    gb->addWidget(new QLabel(ArticuloSuper::EtiquetaCampo(2)), 0, 0);
    gb->addWidget(TxtFields[2], 0, 1);
    cmdDV = new QPushButton(QStringLiteral("DV"), barras);
    conectaBoton(cmdDV, &ArticuloSuper::cmdDV_Click);
    gb->addWidget(cmdDV, 0, 2);
    gb->addWidget(new QLabel(ArticuloSuper::EtiquetaCampo(26)), 1, 0);
    gb->addWidget(TxtFields[26], 1, 1);
    // Rows 0 and 1 are taken, so the four codes begin at row 2. Fields come in pairs from 34: k =
    // 0 uses 34 and 35, and k = 3 uses 40 and 41. The even one is labelled as the code, the odd
    // one sits beside it, and txtCoefEAN[k] closes the row.
    for (int k = 0; k < 4; ++k) {
        gb->addWidget(new QLabel(QStringLiteral("Cod. %1").arg(k + 1)), 2 + k, 0);
        gb->addWidget(TxtFields[34 + 2 * k], 2 + k, 1);
        TxtFields[35 + 2 * k]->setMaximumWidth(50);
        gb->addWidget(TxtFields[35 + 2 * k], 2 + k, 2);
        gb->addWidget(txtCoefEAN[k], 2 + k, 3);
    }
    for (int i : {2, 26})
        TxtFields[i]->setMinimumWidth(TwipsAPixeles(1900));
    for (int k = 0; k < 4; ++k)
        TxtFields[34 + 2 * k]->setMinimumWidth(TwipsAPixeles(1500));
    g->addWidget(barras, 0, 0, 3, 1);
    auto* unidades = new QGroupBox(QStringLiteral("Unidades"), w);
    auto* gu = new QGridLayout(unidades);
    // Position k links three lists: the field in uds, the coefficient and the description at 8 +
    // k. For k = 2 these are field 27, TxtCoeficiente[2] and lblDesc[10].
    const int uds[] = {24, 25, 27};
    for (int k = 0; k < 3; ++k) {
        gu->addWidget(new QLabel(ArticuloSuper::EtiquetaCampo(uds[k])), k, 0);
        TxtFields[uds[k]]->setMaximumWidth(50);
        gu->addWidget(TxtFields[uds[k]], k, 1);
        gu->addWidget(TxtCoeficiente[k], k, 2);
        gu->addWidget(lblDesc[8 + k], k, 3);
    }
    g->addWidget(unidades, 0, 1);
    auto* cuentas = new QGroupBox(QStringLiteral("Cuentas"), w);
    auto* gc = new QGridLayout(cuentas);
    fila(gc, 0, 0, QString(), 21);
    gc->addWidget(lblDesc[5], 0, 2);
    fila(gc, 1, 0, QString(), 22);
    gc->addWidget(lblDesc[6], 1, 2);
    g->addWidget(cuentas, 1, 1);
    MSFlexGrid5 = NuevaGrilla(QStringLiteral("MSFlexGrid5"), w);
    g->addWidget(MSFlexGrid5, 2, 1);
    return w;
}

QWidget* FrmMA_ArticulosSuper::construyeObservaciones()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("NOTAS")), 0, 0);
    LblArt = new QLabel(w);
    g->addWidget(LblArt, 0, 1);
    g->addWidget(TxtFields[16], 1, 0, 1, 2);
    fila(g, 2, 0, QString(), 19);
    g->addWidget(new QLabel(QStringLiteral("Esta ubicación será utilizada para su imgen en la Web")), 3, 1);
    fila(g, 4, 0, QString(), 64);
    g->setRowStretch(5, 1);
    return w;
}

// Holds the movement card above and the price history below, each with its own grid and its own
// export button.
QWidget* FrmMA_ArticulosSuper::construyeDatos()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Ficha de Movimientos")), 0, 0);
    TxtDesde = new QLineEdit(w);
    TxtDesde->setObjectName(QStringLiteral("TxtDesde"));
    TxtDesde->setMaximumWidth(90);
    g->addWidget(TxtDesde, 0, 1);
    CmdFicha = new QPushButton(QStringLiteral("Cargar >>>"), w);
    g->addWidget(CmdFicha, 0, 2);
    // The starting date is not copied into the state as it is typed, so tomaTextos has to come
    // first. Without it CmdFicha_Click would work with the earlier date, and Refresca would then
    // put that date back in the box.
    connect(CmdFicha, &QPushButton::clicked, this, [this] {
        tomaTextos();
        m->CmdFicha_Click();
        Refresca();
    });
    cmdVerComprobante = new QPushButton(QStringLiteral("Ver comprobante"), w);
    cmdExcelfh = new QPushButton(QStringLiteral("Excel"), w);
    g->addWidget(cmdVerComprobante, 0, 3);
    g->addWidget(cmdExcelfh, 0, 4);
    MSFlexGrid3 = NuevaGrilla(QStringLiteral("MSFlexGrid3"), w);
    // The state keeps a row of its own for this grid, and the control's current row is copied
    // there just before the command that reads it. With no current cell, currentRow() gives -1.
    connect(cmdVerComprobante, &QPushButton::clicked, this, [this] {
        ejecuta([this] {
            m->MSFlexGrid3.Row = MSFlexGrid3->currentRow();
            m->cmdVerComprobante_Click();
        });
    });
    conectaBoton(cmdExcelfh, &ArticuloSuper::cmdExcelfh_Click);
    g->addWidget(MSFlexGrid3, 1, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Historial Cambios de Precios")), 2, 0);
    CmdPreciosHis = new QPushButton(QStringLiteral("Cargar >>>"), w);
    g->addWidget(CmdPreciosHis, 2, 2);
    cmdexcelprecios = new QPushButton(QStringLiteral("Excel"), w);
    cmdexcelprecios->setObjectName(QStringLiteral("cmdexcelprecios"));
    conectaBoton(cmdexcelprecios, &ArticuloSuper::cmdexcelprecios_Click);
    g->addWidget(cmdexcelprecios, 2, 4);
    MSFlexGrid1 = NuevaGrilla(QStringLiteral("MSFlexGrid1"), w);
    g->addWidget(MSFlexGrid1, 3, 0, 1, 5);
    return w;
}

// Shows the purchase and sale list views side by side, with the frame for a new purchase list
// under the first. The two views are not kept in members here; their object names identify them to
// the code that fills them.
QWidget* FrmMA_ArticulosSuper::construyeListas()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    // The purchase view's caption with the button that opens the new purchase-list frame.
    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(new QLabel(QStringLiteral(" Proveedores de este producto")));
    cmdNuevaListaCompras = new QPushButton(QStringLiteral("Nueva"), w);
    cmdNuevaListaCompras->setObjectName(QStringLiteral("cmdNuevaListaCompras"));
    cabeza->addWidget(cmdNuevaListaCompras);
    cabeza->addStretch(1);
    g->addLayout(cabeza, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Lista de Precios de Ventas")), 0, 1);
    g->addWidget(NuevaGrilla(QStringLiteral("LvwCompras"), w), 1, 0);
    g->addWidget(NuevaGrilla(QStringLiteral("LvwVentas"), w), 1, 1);
    frmNLCFrame = new QGroupBox(QStringLiteral("Nueva Lista de Compras"), w);
    frmNLCFrame->setObjectName(QStringLiteral("frmNLCFrame"));
    auto* gn = new QGridLayout(frmNLCFrame);
    // These three fields get their captions from the call, since a non-empty text takes precedence
    // over EtiquetaCampo in fila.
    fila(gn, 0, 0, QStringLiteral("Cuenta Proveedor"), 67);
    fila(gn, 1, 0, QStringLiteral("Código Articulo Proveedor"), 68);
    fila(gn, 2, 0, QStringLiteral("Costo"), 69);
    gn->addWidget(new QLabel(QStringLiteral("Moneda"), frmNLCFrame), 3, 0);
    cmbNLCMoneda = new QComboBox(frmNLCFrame);
    cmbNLCMoneda->setObjectName(QStringLiteral("cmbNLCMoneda"));
    gn->addWidget(cmbNLCMoneda, 3, 1);
    cmdAltaNLC = new QPushButton(QStringLiteral("Crear"), frmNLCFrame);
    cmdAltaNLC->setObjectName(QStringLiteral("cmdAltaNLC"));
    cmdNLCCancelar = new QPushButton(QStringLiteral("Cancelar"), frmNLCFrame);
    cmdNLCCancelar->setObjectName(QStringLiteral("cmdNLCCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAltaNLC);
    botones->addWidget(cmdNLCCancelar);
    gn->addLayout(botones, 4, 1);
    lblMensajeError = new QLabel(frmNLCFrame);
    lblMensajeError->setObjectName(QStringLiteral("lblMensajeError"));
    gn->addWidget(lblMensajeError, 5, 0, 1, 2);
    g->addWidget(frmNLCFrame, 2, 0);
    conectaBoton(cmdNuevaListaCompras, &ArticuloSuper::cmdNuevaListaCompras_Click);
    // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
    // Refresca can set the entry without coming back here. The index alone is stored; the state
    // reads it when the list is created.
    connect(cmbNLCMoneda, &QComboBox::activated, this, [this](int i) {
        if (!m_refrescando)
            m->cmbNLCMoneda.ListIndex = i;
    });
    conectaBoton(cmdAltaNLC, &ArticuloSuper::cmdAltaNLC_Click);
    conectaBoton(cmdNLCCancelar, &ArticuloSuper::cmdNLCCancelar_Click);
    auto* hint = new QLabel(QStringLiteral(" Para ingresar los precios en la lista de venta, marque primero la lista, luego en "
                                           "la solapa Datos Generales, solapa Precios"),
                            w);
    hint->setWordWrap(true);
    g->addWidget(hint, 2, 1);
    return w;
}

// Puts the components' grid above and the tasks' grid below, with the options between them.
// Refresca fills both grids from the state, so a value set directly in either one lasts until the
// next redraw.
QWidget* FrmMA_ArticulosSuper::construyeInsumos()
{
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    MSFlexGrid2 = NuevaGrilla(QStringLiteral("MSFlexGrid2"), w);
    g->addWidget(MSFlexGrid2, 0, 0, 1, 4);
    ChkInsumosPorPorcentaje = new QCheckBox(QStringLiteral("Por Porcentaje"), w);
    conectaCheck(ChkInsumosPorPorcentaje, &ArticuloSuper::ChkInsumosPorPorcentaje, &ArticuloSuper::ChkInsumosPorPorcentaje_Click);
    g->addWidget(ChkInsumosPorPorcentaje, 1, 0);
    lblAcumPorcentaje = new QLabel(w);
    g->addWidget(lblAcumPorcentaje, 1, 1);
    chkCosto = new QCheckBox(QStringLiteral("Calcular Costo Automáticamente."), w);
    conectaCheck(chkCosto, &ArticuloSuper::chkCosto, &ArticuloSuper::chkCosto_Click);
    g->addWidget(chkCosto, 1, 2);
    ChkProduccion = new QCheckBox(QStringLiteral("Estos insumos dscuentan Stock solo por produccion"), w);
    // The state gets 1 or 0 before VerSiProduccion runs, because that method takes no argument and
    // must find the new value in place. The redraw then shows the state's value, whether it kept
    // the choice or not.
    connect(ChkProduccion, &QCheckBox::clicked, this, [this](bool v) {
        if (m_refrescando)
            return;
        m->ChkProduccion = v ? 1 : 0;
        m->VerSiProduccion();
        Refresca();
    });
    g->addWidget(ChkProduccion, 2, 0, 1, 2);
    LblCostoTitulo = new QLabel(QStringLiteral("Costo de Insumos:"), w);
    lblCosto = new QLabel(w);
    g->addWidget(LblCostoTitulo, 2, 2);
    g->addWidget(lblCosto, 2, 3);
    g->addWidget(new QLabel(ArticuloSuper::EtiquetaCampo(29)), 3, 2);
    g->addWidget(TxtFields[29], 3, 3);
    CmdCopiarInsumos = new QPushButton(QStringLiteral("Copiar de..."), w);
    CmdCopiarInsumos->setToolTip(QStringLiteral("Permite copiar los insumos de otro producto terminado"));
    conectaBoton(CmdCopiarInsumos, &ArticuloSuper::CmdCopiarInsumos_Click);
    g->addWidget(CmdCopiarInsumos, 3, 0);
    lblTareas = new QLabel(QStringLiteral("Tareas"), w);
    g->addWidget(lblTareas, 4, 0);
    MSFlexGrid4 = NuevaGrilla(QStringLiteral("MSFlexGrid4"), w);
    g->addWidget(MSFlexGrid4, 5, 0, 1, 4);
    return w;
}

// Builds the freight and insurance page. Its seven TxtAux1 fields do not belong to TxtFields: they
// have their own state array, their own filter in filtroTxtAux1 and their own code search,
// BusquedaCodigo2.
QWidget* FrmMA_ArticulosSuper::construyeOtras()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    auto* flete = new QGroupBox(QStringLiteral("Calculo de Fleto y/o seguro"), w);
    flete->setObjectName(QStringLiteral("FrmFlete"));
    auto* g = new QGridLayout(flete);
    // A temporary state supplies the names, tags and lengths, because m is not yet assigned while
    // the pages are built.
    ArticuloSuper plantilla;
    for (int i = 0; i < 7; ++i) {
        auto* t = new QLineEdit(flete);
        t->setObjectName(QStringLiteral("TxtAux1"));
        t->setProperty(ControlProp::DataField, plantilla.TxtAux1[i].DataField);
        t->setProperty(ControlProp::Tag, plantilla.TxtAux1[i].Tag);
        // The lengths are applied only when positive, as below: QLineEdit would accept no typing
        // at all with a maximum of 0, so a 0 in the state leaves the control's default length in
        // force.
        t->setProperty(ControlProp::Index, i);
        if (plantilla.TxtAux1[i].MaxLength > 0)
            t->setMaxLength(plantilla.TxtAux1[i].MaxLength);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        t->setFont(f);
        // textEdited fires for the user's edits and not for setText, so the state follows the
        // typing and Refresca's own writing does not come back as input.
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString& x) {
            if (!m_refrescando)
                m->TxtAux1[i].Texto = x;
        });
        t->installEventFilter(this);
        TxtAux1 << t;
    }
    // Both helpers exist just while the page is built. etiqueta captures by reference, so it must
    // not be stored in a connection that outlives this method; celda gives a label the look of a
    // read-only box and hands the same label back.
    auto etiqueta = [&](const char* texto) { return new QLabel(QString::fromUtf8(texto), flete); };
    auto celda = [](QLabel* l) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Box);
        l->setStyleSheet(QStringLiteral("background-color: rgb(224,224,224);"));
        l->setMinimumWidth(90);
        return l;
    };
    g->addWidget(etiqueta("Proveedor"), 0, 0);
    g->addWidget(TxtAux1[0], 0, 1);
    lblprovotro = new QLabel(QStringLiteral("..."), flete);
    g->addWidget(lblprovotro, 0, 2, 1, 3);
    cmdverfcc = new QPushButton(QStringLiteral("Ver comprobante"), flete);
    g->addWidget(cmdverfcc, 0, 5);
    g->addWidget(etiqueta("Comprobante"), 1, 0);
    auto* cpte = new QHBoxLayout;
    TxtAux1[1]->setMaximumWidth(50);
    TxtAux1[3]->setMaximumWidth(25);
    cpte->addWidget(TxtAux1[1]);
    cpte->addWidget(TxtAux1[2]);
    cpte->addWidget(TxtAux1[3]);
    g->addLayout(cpte, 1, 1);
    g->addWidget(etiqueta("Neto Factura: "), 1, 2);
    lblnetofactura = celda(new QLabel(QStringLiteral("0"), flete));
    g->addWidget(lblnetofactura, 1, 3);
    g->addWidget(etiqueta("Neto Flete"), 2, 0);
    g->addWidget(TxtAux1[6], 2, 1);
    g->addWidget(etiqueta("% calculo: "), 2, 2);
    lblcalculoflete = celda(new QLabel(QStringLiteral("0"), flete));
    g->addWidget(lblcalculoflete, 2, 3);
    g->addWidget(etiqueta("Seguro % si lo utiliza como flete por porcentaje"), 3, 0, 1, 2);
    g->addWidget(TxtAux1[5], 3, 2);
    CmdAplicar = new QPushButton(QStringLiteral("Aplicar porcentajes"), flete);
    g->addWidget(CmdAplicar, 3, 3);
    g->addWidget(etiqueta("Fh Alta"), 4, 0);
    g->addWidget(TxtAux1[4], 4, 1);
    cmdBuscarArts = new QPushButton(QStringLiteral("Buscar"), flete);
    g->addWidget(cmdBuscarArts, 4, 2);
    g->addWidget(etiqueta("a todos los articulos incluidos en el listado."), 4, 3, 1, 3);
    lvwDetalleCpra = new QTableWidget(flete);
    lvwDetalleCpra->setObjectName(QStringLiteral("lvwDetalleCpra"));
    lvwDetalleCpra->verticalHeader()->setVisible(false);
    lvwDetalleCpra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDetalleCpra->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwDetalleCpra->setSelectionMode(QAbstractItemView::SingleSelection);
    g->addWidget(lvwDetalleCpra, 5, 0, 1, 6);
    g->setRowStretch(5, 1);
    v->addWidget(flete, 1);
    conectaBoton(cmdverfcc, &ArticuloSuper::cmdverfcc_Click);
    conectaBoton(CmdAplicar, &ArticuloSuper::cmdAplicar_Click);
    conectaBoton(cmdBuscarArts, &ArticuloSuper::cmdBuscarArts_Click);
    // Selecting a row records its number in the state, or -1 when the selection is empty. Refresca
    // clears and refills this table, which also raises the signal; without the test the stored row
    // would be lost before Refresca could select it again.
    connect(lvwDetalleCpra, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_refrescando) {
            const auto filas = lvwDetalleCpra->selectionModel()->selectedRows();
            m->lvwDetalleCpraSeleccion = filas.isEmpty() ? -1 : filas.first().row();
        }
    });
    // The clicked row is stored explicitly, so the command works on the row under the mouse and
    // does not depend on the selection signal having come first.
    connect(lvwDetalleCpra, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        m->lvwDetalleCpraSeleccion = fila;
        ejecuta([this] { m->lvwDetalleCpra_DblClick(); });
    });
    return w;
}

// Creates the picture frame, its command buttons, the barcode and expiry fields, and the two code
// searches that float over the form. It needs TxtFields and TxtAux1 only when a search returns a
// code, not while it runs.
QWidget* FrmMA_ArticulosSuper::construyeColumnaImagen()
{
    auto* w = new QWidget(this);
    // As wide as two buttons side by side: a single file of them would be taller than the screen
    // leaves once the sale lists sit under the tabs.
    w->setMinimumWidth(TwipsAPixeles(2655));
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    // The picture commands' line: what a command did, or why it could not.
    LblMensaje = new QLabel(QStringLiteral("Imagen"), w);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setWordWrap(true);
    v->addWidget(LblMensaje);
    PicLogo = new QFrame(w);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->setFixedSize(TwipsAPixeles(int(ArticuloSuper::AnchoPicLogo)), TwipsAPixeles(int(ArticuloSuper::AltoPicLogo)));
    auto* vp = new QVBoxLayout(PicLogo);
    vp->setContentsMargins(0, 0, 0, 0);
    imglogo = new QLabel(PicLogo);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->setAlignment(Qt::AlignCenter);
    imglogo->setVisible(false);
    // A QLabel has no click signal, so the picture's mouse events are caught in eventFilter.
    imglogo->installEventFilter(this);
    vp->addWidget(imglogo);
    v->addWidget(PicLogo, 0, Qt::AlignHCenter);
    auto* botones = new QGridLayout;
    botones->setSpacing(2);
    v->addLayout(botones);
    int nBotones = 0;
    // Makes a button, stores it in the given member and places it two to a row: number 0 goes to
    // row 0, column 0, number 1 beside it, and number 9, the quick load, to row 4, column 1. regla
    // is captured by value because the parameter is gone by the time of a click; the references to
    // botones and nBotones serve only during the building.
    auto boton = [&](const char* texto, QPushButton*& destino, const std::function<void()>& regla) {
        destino = new QPushButton(QString::fromUtf8(texto), w);
        botones->addWidget(destino, nBotones / 2, nBotones % 2);
        ++nBotones;
        connect(destino, &QPushButton::clicked, this, [this, regla] { ejecuta(regla); });
    };
    boton("PEGAR", CmdPegar, [this] { m->CmdPegar_Click(); });
    boton("Especificar Ubicación", CmdBuscar, [this] { m->CmdBuscar_Click(); });
    // The button and a double click on the picture lead to the same state method, so a change
    // there affects both.
    boton("Abrir", CmdAbrir, [this] { m->imglogo_DblClick(); });
    CmdAbrir->setToolTip(QStringLiteral("Abrir URL"));
    boton("Quitar", cmdQuitar, [this] { m->cmdQuitar_Click(); });
    boton("Copiar a otros artículos", cmdCopiarImagen, [this] { m->cmdCopiarImagen_Click(); });
    boton("Buscar en Google", CmdGoogle, [this] { m->CmdGoogle_Click(); });
    // The download blocks the form until the transfer ends.
    boton("Descargar", cmdDescargar, [this] { ConCursorEspera([this] { m->cmdDescargar_Click(); }); });
    boton("Subir Carrito", CmdSubirWeb, [this] { m->CmdSubirWeb_Click(); });
    boton("Ver Imágenes", CmdImagenes, [this] { m->CmdImagenes_Click(); });
    CmdImagenes->setToolTip(QStringLiteral("Consultar imagenes"));
    lblDescargaSinBarra = NotaDescargaSinBarra(w);
    v->addWidget(lblDescargaSinBarra);
    txtCodigoBarra = new QLineEdit(w);
    txtCodigoBarra->setObjectName(QStringLiteral("txtCodigoBarra"));
    txtCodigoBarra->setMaxLength(25);
    txtCodigoBarra->setProperty(ControlProp::DataField, QStringLiteral("CodigoBarra"));
    AtaNotaDescarga(lblDescargaSinBarra, txtCodigoBarra);
    v->addWidget(txtCodigoBarra);
    TxtDiasCaducidad = new QLineEdit(w);
    TxtDiasCaducidad->setObjectName(QStringLiteral("TxtDiasCaducidad"));
    TxtDiasCaducidad->setToolTip(QStringLiteral("Cantidad de Dias para su vencimiento."));
    TxtDiasCaducidad->setPlaceholderText(QStringLiteral("Dias Vencim."));
    v->addWidget(TxtDiasCaducidad);
    // The quick load by barcode, reached through the toolbar item CARGARAPIDA.
    boton("CARGA RAPIDA", CmdBaseMaestra, [this] { m->CmdBaseMaestra_Click(); });
    CmdBaseMaestra->setToolTip(
        QStringLiteral("Busca base de datos de codigos de barra Maestra- Requiere conexion a internet"));
    CmdBaseMaestra->setVisible(false);
    v->addStretch();

    // The code searches, hidden until a field's key shows them.
    BusquedaCodigo1 = nuevaBusqueda(QStringLiteral("BusquedaCodigo1"));
    // The chosen code goes to the field recorded when it got the focus. It is written to the state
    // first, since Refresca copies the state over the control, and then an Enter is replayed so
    // that the code passes the same validation as a typed one. An index outside the fields ends
    // the handler with nothing changed.
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this, [this] {
        const int i = m->IndiceCampoActual;
        if (i < 0 || i >= TxtFields.size())
            return;
        m->TxtFields[i].Texto = BusquedaCodigo1->codigo.trimmed();
        Refresca();
        TxtFields[i]->setFocus();
        ejecuta([this, i] { m->TxtFields_KeyDown(i, 13, 0); });
        BusquedaCodigo1->hide();
    });
    BusquedaCodigo2 = nuevaBusqueda(QStringLiteral("BusquedaCodigo2"));
    // The same sequence for the freight fields, with the target taken from IndiceTxtAux. Here the
    // focus also moves on once the code is accepted; when ErrorValidacion is set it stays for a
    // correction.
    connect(BusquedaCodigo2, &BusquedaCodigo::CodigoSeleccionado, this, [this] {
        const int i = m->IndiceTxtAux;
        m->TxtAux1[i].Texto = BusquedaCodigo2->codigo.trimmed();
        Refresca();
        TxtAux1[i]->setFocus();
        ejecuta([this, i] { m->TxtAux1_KeyDown(i, 13, 0); });
        if (!m->ErrorValidacion)
            focusNextChild();
        BusquedaCodigo2->hide();
    });
    return w;
}

// ---- grids and editors ------------------------------------------------------------------------------

bool FrmMA_ArticulosSuper::filtroTxtAux1(QObject* o, QEvent* e)
{
    const int i = TxtAux1.indexOf(qobject_cast<QLineEdit*>(o));
    if (i < 0 || m_refrescando)
        return false;
    QLineEdit* t = TxtAux1[i];
    if (e->type() == QEvent::FocusIn) {
        m->TxtAux1_GotFocus(i);
        t->selectAll();
        // The colour is stored with red in the lowest byte, then green, then blue. A value of
        // 0xC0FFFF gives red FF, green FF and blue C0, so the style reads #ffffc0. Reading the
        // bytes in the usual web order would swap red and blue.
        t->setStyleSheet(QStringLiteral("background-color: %1;")
                             .arg(QColor(int(ModCfgMasUsadas::gColorFondo & 0xFF), int((ModCfgMasUsadas::gColorFondo >> 8) & 0xFF),
                                         int((ModCfgMasUsadas::gColorFondo >> 16) & 0xFF))
                                      .name()));
        // Read after TxtAux1_GotFocus, so the toolbar's query button reflects the field just
        // entered.
        UtilVek1->setConsultaEnabled(m->ConsultaEnabled);
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The filter runs before the line edit handles the key, so this is the text as it was
        // before the keystroke. The search keeps it as the previous code, and the state is brought
        // level with the control.
        BusquedaCodigo2->CodigoAnt = t->text();
        m->TxtAux1[i].Texto = t->text();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter goes through the state's key-down and key-press rules in that order. The focus
            // moves on only if ErrorValidacion is clear afterwards, and the event is consumed so
            // that it does not travel up to the dialog.
            ejecuta([&] {
                m->TxtAux1_KeyDown(i, 13, 0);
                int enter = 13;
                m->TxtAux1_KeyPress(i, enter);
            });
            if (!m->ErrorValidacion)
                focusNextChild();
            return true;
        }
        // Date fields pass each character through a filter that may change it. An unchanged key
        // falls through and the line edit inserts it. A changed one is inserted here by hand, or
        // dropped when the result is 0 or less, and then consumed so that it does not appear
        // twice. Keys without text, such as the arrows, skip this.
        if (TagOf(t).trimmed().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0 && !k->text().isEmpty()) {
            const int original = k->text().at(0).unicode();
            int ascii = original;
            gExtForm().FiltraTecla(t, ascii);
            if (ascii != original) {
                if (ascii > 0)
                    t->insert(QString(QChar(ascii)));
                m->TxtAux1[i].Texto = t->text();
                return true;
            }
        }
        return false;
    }
    // By the release the line edit has applied the key, so the text read here includes it, and the
    // search works on what the user sees.
    if (e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        m->TxtAux1[i].Texto = t->text();
        MuestraBusqueda(BusquedaCodigo2, t, k);
    }
    return false;
}

// ---- state to controls and back ---------------------------------------------------------------------

void FrmMA_ArticulosSuper::Refresca()
{
    // Raised before the first control is touched and lowered on the last line. Signals caused in
    // between would otherwise be taken for user actions, and the tab handlers would call Refresca
    // again from inside itself.
    m_refrescando = true;
    // A field's text is set only when it differs, since setText moves the cursor to the end even
    // when the text is the same.
    for (int i = 0; i < TxtFields.size(); ++i) {
        const auto& c = m->TxtFields[i];
        if (TxtFields[i]->text() != c.Texto) {
            TxtFields[i]->setText(c.Texto);
            // A text set by code changes the title as typing does.
            m->TxtFields_Change(i);
        }
        TxtFields[i]->setEnabled(c.Enabled);
        TxtFields[i]->setReadOnly(c.Locked);
        // Fields 56 to 62 were hidden in construye and stay so, whatever Visible says in the
        // state; the other fields follow it.
        if (i < 56 || i > 62)
            TxtFields[i]->setVisible(c.Visible);
        TxtFields[i]->setToolTip(c.ToolTip);
    }
    // The field is found by name, so the highlight does not depend on its position in the array.
    // An empty style sheet removes the cyan when the flag goes down.
    TxtFields[m->IndiceCampo(QStringLiteral("precio1"))]->setStyleSheet(
        m->Precio1Cian ? QStringLiteral("background-color: rgb(0,255,255);") : QString());
    refrescaComunes();
    lblClase0->setText(m->lblClase[0]);
    lblClase1->setText(m->lblClase[1]);
    LblCalculoInsumos->setText(m->LblCalculoInsumos);
    LblCalculoInsumos->setVisible(m->LblCalculoInsumosVisible);
    CmdAplicarCostosInsumos->setVisible(m->LblCalculoInsumosVisible);
    LblArt->setText(m->LblArt);
    LblDescuentos->setVisible(m->LblDescuentosVisible);
    // The descriptions the validation looks up beside their coded fields.
    for (int i = 0; i < lblDesc.size() && i < m->lblDesc.size(); ++i) {
        lblDesc[i]->setText(m->lblDesc[i].Texto);
        lblDesc[i]->setToolTip(m->lblDesc[i].ToolTip);
    }
    lbltitulo->setText(m->lbltitulo.trimmed().isEmpty() ? QStringLiteral("Actualizacion de articulos") : m->lbltitulo);
    PrecioNeto->setText(m->PrecioNeto);
    TxtDesde->setText(m->TxtDesde);
    if (TxtDiasCaducidad->text() != m->TxtDiasCaducidad)
        TxtDiasCaducidad->setText(m->TxtDiasCaducidad);
    FrmCosto->setEnabled(m->FrmCostoEnabled);
    FrmPrecios->setEnabled(m->FrmPreciosEnabled);
    MSFlexGrid6->setVisible(m->MSFlexGrid6Visible);
    FrmTalleColorSexo->setVisible(m->FrmTalleColorSexoVisible);
    lblTareas->setVisible(m->MSFlexGrid4Visible);
    // The entries are written again when their number changes; each box's state enables it.
    refrescaCombos(false, true);
    // The entries are rewritten when their number differs or the first one has changed; the second
    // test catches a new list of the same length. The current index is set afterwards because
    // clear() resets it.
    if (cmbNLCMoneda->count() != m->cmbNLCMoneda.Items.size() ||
        (cmbNLCMoneda->count() > 0 && cmbNLCMoneda->itemText(0) != m->cmbNLCMoneda.Items.value(0))) {
        cmbNLCMoneda->clear();
        cmbNLCMoneda->addItems(m->cmbNLCMoneda.Items);
    }
    cmbNLCMoneda->setCurrentIndex(m->cmbNLCMoneda.ListIndex);
    frmNLCFrame->setVisible(m->frmNLCFrameVisible);
    lblMensajeError->setText(m->lblMensajeError);
    LblDescFlete->setText(m->LblDescFlete);
    LlenaGrilla(MSFlexGrid2, m->MSFlexGrid2);
    LlenaGrilla(MSFlexGrid4, m->MSFlexGrid4);
    LlenaGrilla(MSFlexGrid5, m->MSFlexGrid5);
    LlenaGrilla(MSFlexGrid6, m->MSFlexGrid6);
    LlenaGrilla(MSFlexGrid3, m->MSFlexGrid3);
    // The widths apply only when the grid has the nine columns of the movement card, as other
    // contents would not fit them. Stretching is switched off so that the last column keeps its
    // measured width too.
    if (MSFlexGrid3->columnCount() == 9) {
        // The card's widths: runs of capital "X" in the form's font.
        const int equis[9] = {12, 6, 14, 12, 12, 6, 12, 12, 12};
        for (int c = 0; c < 9; ++c)
            MSFlexGrid3->setColumnWidth(c, fontMetrics().horizontalAdvance(QString(equis[c], QLatin1Char('X'))));
        MSFlexGrid3->horizontalHeader()->setStretchLastSection(false);
    }
    // Starts at row 1, leaving row 0 unpainted. A row with no entry in MSFlexGrid3Amarilla reads
    // as false and keeps its colour.
    for (int r = 1; r < MSFlexGrid3->rowCount(); ++r)
        if (m->MSFlexGrid3Amarilla.value(r))
            for (int c = 0; c < MSFlexGrid3->columnCount(); ++c)
                MSFlexGrid3->item(r, c)->setBackground(QColor(255, 255, 0));
    // Tabs are enabled before the current one is chosen. Disabling the page in view makes Qt move
    // to another, so setting the index first could leave the window on a page the state did not
    // ask for.
    for (int t = 0; t < 7; ++t)
        SSTab1->setTabEnabled(t, m->TabEnabled[t]);
    for (int t = 0; t < 3; ++t)
        SSTab2->setTabEnabled(t, m->SubTabEnabled[t]);
    SSTab1->setCurrentIndex(m->Tab);
    SSTab2->setCurrentIndex(m->SubTab);
    KxDbGrid1->setVisible(m->KxDbGrid1Visible);
    if (m->KxDbGrid1Visible) {
        // Over the tab area and the price-list frame below it.
        const QRect r = SSTab1->geometry();
        // The sheet starts 300 twips below the top of the tabs, which leaves their headings in
        // reach for going back to another page. At 15 twips per pixel that is 20 pixels; with tabs
        // 400 high and a grid of 152, the height is 152 + 400 - 20 = 532. It is computed at each
        // redraw, as the sheet belongs to no layout, and raised above its siblings.
        KxDbGrid1->setGeometry(r.left(), r.top() + TwipsAPixeles(300), width() - TwipsAPixeles(100),
                               MSFlexGrid6->height() + r.height() - TwipsAPixeles(300));
        KxDbGrid1->raise();
    }
    // Freight tab.
    for (int i = 0; i < TxtAux1.size(); ++i)
        if (TxtAux1[i]->text() != m->TxtAux1[i].Texto)
            TxtAux1[i]->setText(m->TxtAux1[i].Texto);
    lblprovotro->setText(m->lblprovotro);
    lblnetofactura->setText(m->lblnetofactura);
    lblcalculoflete->setText(m->lblcalculoflete);
    // clear() removes the headings along with the cells, so both are written again. The column
    // count comes before the labels and the row count before the items, because setItem needs an
    // existing cell. The table takes ownership of each new item, and a row shorter than the
    // headings gives empty cells.
    lvwDetalleCpra->clear();
    lvwDetalleCpra->setColumnCount(m->lvwDetalleCpraColumnas.size());
    lvwDetalleCpra->setHorizontalHeaderLabels(m->lvwDetalleCpraColumnas);
    lvwDetalleCpra->setRowCount(m->lvwDetalleCpra.size());
    for (int r = 0; r < m->lvwDetalleCpra.size(); ++r)
        for (int c = 0; c < m->lvwDetalleCpraColumnas.size(); ++c)
            lvwDetalleCpra->setItem(r, c, new QTableWidgetItem(m->lvwDetalleCpra[r].value(c)));
    // Widths cover the first three columns, or fewer when the table has fewer. At 15 twips per
    // pixel they come to 120, 433 and 100 pixels.
    for (int c = 0; c < 3 && c < lvwDetalleCpra->columnCount(); ++c)
        lvwDetalleCpra->setColumnWidth(c, TwipsAPixeles(c == 0 ? 1800 : c == 1 ? 6500 : 1500));
    // Refilling drops the selection, so it is restored from the state. An index of -1, or one left
    // from a longer list, selects nothing.
    if (m->lvwDetalleCpraSeleccion >= 0 && m->lvwDetalleCpraSeleccion < lvwDetalleCpra->rowCount())
        lvwDetalleCpra->selectRow(m->lvwDetalleCpraSeleccion);
    // Picture.
    LblMensaje->setText(m->LblMensaje);
    // With no image the label is hidden and also given an empty pixmap, so the previous article's
    // picture does not stay in it.
    imglogo->setVisible(!m->PicLogo.isNull());
    imglogo->setPixmap(m->PicLogo.isNull() ? QPixmap() : QPixmap::fromImage(m->PicLogo));
    imglogo->setToolTip(m->imglogoToolTip);
    refrescaBarra();
    refrescaEditores(false);
    m_refrescando = false;
}

// Copies to the state the texts that do not reach it while they are typed: the coefficients, the
// starting date and the days to expiry. During a redraw it does nothing, because the controls are
// then half written and would overwrite good values with old ones.
void FrmMA_ArticulosSuper::tomaTextos()
{
    if (m_refrescando)
        return;
    tomaCoeficientes();
    m->TxtDesde = TxtDesde->text();
    m->TxtDiasCaducidad = TxtDiasCaducidad->text();
}

// ---- events ------------------------------------------------------------------------------------------------

void FrmMA_ArticulosSuper::TxtFields_KeyDown(int index, int keyCode, int shift)
{
    // Other keys leave before the index is recorded, so IndiceCampoActual changes here only for an
    // Enter that is about to be validated.
    if (keyCode != 13)
        return;
    m->IndiceCampoActual = index;
    // The field validation of the state (the code field loads its article).
    ejecuta([&] { m->TxtFields_KeyDown(index, keyCode, shift); });
}

// The shared entry for watched controls. The three specialised filters go first and the first to
// return true ends the matter; after them come the picture, the code searches and finally the data
// fields. A branch that only observes an event falls through to the last line, so that the control
// still receives it.
bool FrmMA_ArticulosSuper::eventFilter(QObject* o, QEvent* e)
{
    if (filtroGrillas(o, e) || filtroCoeficientes(o, e) || filtroTxtAux1(o, e))
        return true;
    if (o == imglogo && !m_refrescando) {
        // A double click first raises the click, as the picture control does.
        if (e->type() == QEvent::MouseButtonPress)
            ejecuta([this] { m->imglogo_Click(); });
        else if (e->type() == QEvent::MouseButtonDblClick)
            ejecuta([this] { m->imglogo_DblClick(); });
    }
    if ((o == BusquedaCodigo1 || o == BusquedaCodigo2) && e->type() == QEvent::FocusOut) {
        auto* b = static_cast<BusquedaCodigo*>(o);
        // Moving between the search's own controls also causes a focus-out, so it is closed only
        // when the new focus lies outside it. The focus then returns to the field the search was
        // serving: one of TxtFields for the first, one of TxtAux1 for the second.
        if (!b->isAncestorOf(QApplication::focusWidget())) {
            // Whatever is thrown while closing stays here, as Qt does not support exceptions
            // passing through its event delivery.
            try {
                b->hide();
                if (b == BusquedaCodigo1 && m->IndiceCampoActual >= 0 && m->IndiceCampoActual < TxtFields.size())
                    TxtFields[m->IndiceCampoActual]->setFocus();
                else if (b == BusquedaCodigo2)
                    TxtAux1[m->IndiceTxtAux]->setFocus();
            } catch (...) {
            }
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
        if (i >= 0 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Validates before moving. The state leaves its verdict in ErrorValidacion, and that
            // flag alone decides whether the focus advances or stays.
            TxtFields_KeyDown(i, 13, 0);
            // A refused value keeps the focus, its text selected, for its correction.
            if (!m->ErrorValidacion)
                focusNextChild();
            else if (QLineEdit* t = TxtFields.value(i); t && t->isVisible()) {
                t->setFocus();
                t->selectAll();
            }
            // Consumed in both cases: an Enter that reached QDialog could press its default
            // button.
            return true;
        }
        // The field's key filter: the price classes take digits, "-", "%" and one decimal mark,
        // the other numbers go through the general filter; "." and "," become the workstation's
        // decimal mark as they are typed, so that what the field shows is what it reads.
        const QString t = k->text();
        // Counts as typing when there is one printable character without Ctrl or Alt. Backspace,
        // the arrows and shortcuts such as Ctrl+C are therefore left out of the filters, while
        // Shift is allowed.
        const bool tecleo = t.size() == 1 && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // A key typed in the locked cost field is told why it takes none, once while the field keeps the focus.
        if (i >= 0 && !m_refrescando && tecleo && TxtFields[i]->isReadOnly()) {
            const QString aviso = m->AvisoCostoBloqueado(i);
            if (!aviso.isEmpty() && !m_costoAvisado) {
                // The mark is set before the box opens, because the box runs its own event loop.
                // Later keys in the same visit are still swallowed, without another message.
                m_costoAvisado = true;
                MsgBox(aviso, MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
            }
            return true;
        }
        if (i >= 0 && !m_refrescando && tecleo) {
            // tecla keeps the original character while the filters may change ascii, and
            // tecleaFiltrada receives both. When it returns true the key has been dealt with and
            // must not reach the line edit as well.
            const int tecla = t.at(0).unicode();
            int ascii = tecla;
            dejaTextoDeLaTecla(i);
            // The result tells whether the price rule applied to this field. If so, only the
            // decimal mark remains to be adjusted; if not, the general filter takes over. Running
            // both filters on a price would put a second set of rules on its "-" and "%".
            const bool precio = m->FiltraTeclaPrecio(i, ascii);
            m->TxtFields[i].Texto = TxtFields[i]->text();
            if (!precio)
                gExtForm().FiltraTecla(TxtFields[i], ascii);
            else
                gExtForm().MarcaDecimal(TxtFields[i], ascii);
            if (tecleaFiltrada(i, ascii, tecla))
                return true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
        if (i >= 0) {
            // Entering a field records it for the code search and for the state's commands.
            // CampoCambiado is cleared so that the focus-out branch acts only on a change made
            // during this visit. ControlActivo points into the state's own array, so it is valid
            // no longer than that array's elements.
            m->IndiceCampoActual = i;
            m->ControlActivo = &m->TxtFields[i];
            m->CampoCambiado = false;
            // The message box took the focus: coming back is not a new visit.
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) m_costoAvisado = false;
        }
    } else if (e->type() == QEvent::FocusOut && !m_refrescando) {
        // Leaving a typed-over amount takes it, so that the cost shown is the one a save stores;
        // a code search opening under the field is not leaving it.
        const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
        // Qt has already updated the focus widget when the focus-out arrives, so this is the
        // control being entered, or null when the focus leaves the application.
        QWidget* nuevo = QApplication::focusWidget();
        const bool busqueda = nuevo && (BusquedaCodigo1->isAncestorOf(nuevo) || BusquedaCodigo2->isAncestorOf(nuevo));
        if (i >= 0 && m->CampoCambiado && !busqueda) {
            tomaTextos();
            ejecuta([&] { m->TxtFields_LostFocus(i); });
            Refresca();
        }
    } else if (e->type() == QEvent::KeyRelease) {
        // The code search under a field with a lookup table (or the calendar of a date field).
        const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
        auto* k = static_cast<QKeyEvent*>(e);
        // Only fields with a tag open a search. It runs on release, when the text already includes
        // the key just typed.
        if (i >= 0 && !m_refrescando && !TagOf(TxtFields[i]).trimmed().isEmpty())
            MuestraBusqueda(BusquedaCodigo1, TxtFields[i], k);
    }
    return QDialog::eventFilter(o, e);
}

// Translates Qt's modifiers into the bits the state expects: 1 for Shift and 2 for Ctrl, so both
// together give 3. Alt adds nothing. A ProgramError ends the key's action quietly; other
// exceptions pass on.
void FrmMA_ArticulosSuper::teclaFormulario(int codigo, Qt::KeyboardModifiers modificadores)
{
    const int shift = (modificadores & Qt::ShiftModifier ? 1 : 0) | (modificadores & Qt::ControlModifier ? 2 : 0);
    try {
        m->Form_KeyDown(codigo, shift);
    } catch (const ProgramError&) {
    }
}

// The state decides what a tab change means. It may settle on a page other than the one clicked,
// and Refresca then shows the page held in Tab.
void FrmMA_ArticulosSuper::SSTab1_Click(int nuevo)
{
    if (m_refrescando)
        return;
    tomaTextos();
    m->SSTab1_Click(nuevo);
    Refresca();
}

// Fills the article sheet the first time the state asks for it. More than two rows count as
// already loaded, so coming back to the page keeps the operator's place and column widths. A
// ProgramError becomes a message and does not reach the state that called.
void FrmMA_ArticulosSuper::CargaTabArti()
{
    try {
        if (KxDbGrid1->MsFlexGrid && KxDbGrid1->MsFlexGrid->Rows() > 2)
            return;
        // The name, key, page size, query and column options are set before LoadKxDBGrid, which
        // works from them; a setting moved below the load would come too late for this first page.
        KxDbGrid1->pOnlyObjectName = QStringLiteral("PlanArt");
        KxDbGrid1->setPrimaryKey(QStringLiteral("Articulo"));
        KxDbGrid1->setPagesize(5000);
        KxDbGrid1->setSql(ArticuloSuper::SqlPlanilla());
        KxDbGrid1->pColorIntercalado = true;
        KxDbGrid1->setColumnas(true);
        KxDbGrid1->setAnchoColFijo(true);
        KxDbGrid1->LoadKxDBGrid();
        // Fitted once, on the first page: the widths then stay as the operator leaves them.
        KxDbGrid1->AjustarColumnas();
    } catch (const ProgramError& e) {
        MsgBox(QStringLiteral("Error cargando Planilla: ") + e.description(), MsgBoxStyle::Critical);
    }
}

void FrmMA_ArticulosSuper::UtilVek1_click(const QString& BTag)
{
    // The commands are the form's own; the window only hides or closes itself when they unload it.
    tomaTextos();
    // Set before the command runs, because the command itself may ask for the unload. Called from
    // inside the program the window is only hidden, and keeps its state for the next use; on its
    // own it is closed.
    m->DescargaFormulario = [this] {
        if (m->pLlamadaInterna) {
            hide();
            return;
        }
        // The mark is up only during close(), which delivers the close event before it returns.
        // That lets the handling of the event tell a command's close from one made by the user.
        m_cierraComando = true;
        close();
        m_cierraComando = false;
    };
    m->UtilVek1_click(BTag);
    Refresca();
}

// ---- FormularioArticulo ---------------------------------------------------------------------------------

void FrmMA_ArticulosSuper::Form_Activate()
{
    copiaFlags();
    m->Form_Activate();
    Refresca();
}
