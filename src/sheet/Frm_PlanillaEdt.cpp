/*
 * Drives the price sheet: filters on top, a grid of articles below, and commands around them. The
 * constructor builds and connects the widgets; Form_Load then reads the configuration, the user's
 * right and the price lists. CmdCargar_Click turns the filters into a statement, loads the grid
 * and afterwards adds list columns, staged values and remembered widths. Keys and focus of the
 * filter fields come in through eventFilter, which calls the TxtFields handlers; these share the
 * current field, the pending-validation flags and the code search. Form_Unload runs once, stores
 * values and widths, and then releases the session's objects.
 */
#include "Frm_PlanillaEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "OrdenTabulacion.h"
#include "BusquedaCodigo.h"
#include "CfgMasUsadas.h"
#include "CorridaRegistrada.h"
#include "CodigoGuardado.h"
#include "replication/ModGruposEmp.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModBarraEstado.h"
#include "ModBusquedas.h"
#include "ModConfigForm.h"
#include "ModConfiguracion.h"
#include "ModCotizacion.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSesion.h"
#include "Operator.h"
#include "PlanillaComandos.h"
#include "PlanillaEdicion.h"
#include "ProgramError.h"
#include "ReglaFila.h"
#include "articles/rules/ModBorrador.h"
#include "SentenciasPorLote.h"
#include "articles/rules/PrecioArticulo.h"
#include "Rt_BusquedaCodigo.h"
#include "UtilVek.h"

namespace {

QString CfgDatos(const QString& clave) { return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS")); }

// One filter field: dataField is the name TextoCampo finds it by, tag decides which lookup it
// opens, and a largo of 0 sets no length limit. The place in the array is the index used for
// TxtFields, m_validar and the handlers, so an entry inserted in the middle would shift the
// numbers written out in armaFiltros and armaEquivalencia.
struct DefCampo {
    const char* dataField;
    const char* tag;
    int largo;
};
// The filter fields in array order (12 and 13 are the purchase-unit panel's).
const DefCampo kCampos[] = {
    {"CodigoDesde", "Ma_articulos", 0},        {"CodigoHasta", "ma_articulos", 0},
    {"ProveedorDesde", "vt_proveedores", 0},   {"ProveedorHasta", "vt_proveedores", 0},
    {"RubroDesde", "v_ta_rubros", 0},          {"RubroHasta", "v_ta_rubros", 0},
    {"DEPOSITO", "V_Ta_deposito", 4},          {"Descripcion", "ma_articulosdes", 0},
    {"TipoHasta", "V_TA_TipoArticulo", 0},     {"TipoDesde", "V_TA_TipoArticulo", 0},
    {"FamiliaHasta", "V_TA_Familias", 0},      {"FamiliaDesde", "V_TA_Familias", 0},
    {"IDUNIDAD", "v_ta_unidad", 4},            {"ud_cpra", "v_ta_unidad", 4},
    {"FechaAlta", "FECHA", 10},
};

// Labels have their own numbering, which parts from that of the fields after the sixth: label 6
// belongs to field 7 (Descripcion), label 7 to field 6 (DEPOSITO) and label 12 to field 14
// (FechaAlta).
const char* kEtiquetas[] = {"Código Desde", "Hasta", "Proveedor Desde", "Hasta", "Rubro Desde", "Hasta", "Descripción",
                            "Dep.:", "Hasta", "Marca Desde", "Familia Desde", "Hasta", "Fecha Alta"};

// The date field: its search is a calendar with a text mask, never the field's typed text.
bool EsCampoFecha(const QLineEdit* t) { return TagOf(t).trimmed().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0; }

// The lowest byte is red and the third one blue, the reverse of the usual #RRGGBB reading: 255
// gives pure red and 65280 pure green.
QColor ColorRgb(long rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

} // namespace

Frm_PlanillaEdt::Frm_PlanillaEdt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_PlanillaEdt"));
    setWindowTitle(PlanillaEdt::CaptionDe(PlanillaEdt::Modo::Normal));
    // Comes first because the steps below work on the widgets it creates.
    construye();
    OrdenTabulacion::OrdenaAlMostrar(this);
    conecta();
    conectaComandos();
    conectaEdicion();
}

Frm_PlanillaEdt::~Frm_PlanillaEdt()
{
    // The callback given to ModGruposEmp captures this sheet, so it is withdrawn before anything
    // is destroyed. Form_Unload does it too, but a sheet may be destroyed without having been
    // closed.
    dejaDeEnviar();
    // The children are destroyed after this part of the sheet is gone: the cell editor losing its
    // focus then, or any other child's signal, must no longer reach the sheet's handlers.
    for (QObject* hijo : findChildren<QObject*>()) QObject::disconnect(hijo, nullptr, this, nullptr);
    // The application's focus signal too: closing the window moves the focus while it is destroyed.
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

void Frm_PlanillaEdt::construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 0);
    raiz->setSpacing(2);

    // The order of these calls is the order on screen and a dependency as well: armaFiltros
    // creates the whole TxtFields array, and armaEquivalencia later moves two of those fields into
    // its own panel.
    armaBarra(raiz);
    // Filters and commands.
    auto* medio = new QHBoxLayout;
    armaFiltros(medio);
    armaComandos(medio);
    armaListas(medio);
    raiz->addLayout(medio);
    armaGrilla(raiz);
    armaEquivalencia(raiz);
    armaEstado(raiz);

    // The code search (BusquedaCodigo1) is built when a filter field first needs it (BusquedaFiltros()).

    GrillaPlanilla = KxDbGrid1->MsFlexGrid;
    // Both are shortcuts to parts that belong to KxDbGrid1 and are not to be deleted here.
    // Form_Load takes them again, and CmdCargar_Click does so for the grid after a load.
    EditorCelda = KxDbGrid1->txtEdit;
    resize(KxFlexGrid::Pixeles(15060), KxFlexGrid::Pixeles(7050));
}

// Toolbar and templates.
void Frm_PlanillaEdt::armaBarra(QVBoxLayout* raiz)
{
    auto* arriba = new QHBoxLayout;
    // The bar is laid out and its icons drawn once, with every setting below in place.
    UtilVek1 = new UtilVek(this, [](UtilVek& barra) {
        for (const char* k : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
            barra.SetItemVisible(QString::fromLatin1(k), true);
        for (const char* k : {"PLANILLA", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "CAJA", "UNIDADNEGOCIO", "IMPORTAR",
                              "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES", "CAMBIAR", "CHANGE", "CAUS"})
            barra.SetItemVisible(QString::fromLatin1(k), false);
        for (const char* k : {"CAJA", "CAMBIAR", "CHANGE", "CAUS"}) barra.SetItemEnabled(QString::fromLatin1(k), false);
        barra.setItemHeight(600);
        barra.setIconSize(630);
        barra.setIconPx(42);
        // The bar's designed style, theme and colours are not read when the window loads: it keeps
        // its user's style until the window style hands it the theme (Form_Load).
    });
    UtilVek1->setObjectName(QStringLiteral("UtilVek1"));
    // The sheet is the program's window: Escape never closes it.
    UtilVek1->setEscapeCierra(false);
    UtilVek1->setMinimumHeight(KxFlexGrid::Pixeles(1095));
    arriba->addWidget(UtilVek1, 1);

    FrmPlantillas = new QGroupBox(QStringLiteral("PLANTILLAS"), this);
    FrmPlantillas->setObjectName(QStringLiteral("FrmPlantillas"));
    auto* lp = new QGridLayout(FrmPlantillas);
    CboPlantilla = new QComboBox(FrmPlantillas);
    CboPlantilla->setObjectName(QStringLiteral("CboPlantilla"));
    // Editable because a new template gets its name by typing: "Nueva" empties this text and
    // "Grabar" works with what is written in it.
    CboPlantilla->setEditable(true);
    CboPlantilla->setMinimumWidth(180);
    // One line, the chooser and its four commands: the band is as high as the toolbar, and every row
    // it does not take is a row of the sheet.
    lp->setContentsMargins(6, 2, 6, 4);
    lp->addWidget(CboPlantilla, 0, 0);
    // The captions are also the commands: CmdPlantilla_Click passes the button's text to
    // AplicarPlantilla, which compares it with these words. Changing or translating a caption here
    // needs the same change there, or the button does nothing.
    const char* plantillas[] = {"Nueva", "Grabar", "Eliminar", "Aplicar"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(plantillas[i]), FrmPlantillas);
        b->setObjectName(QStringLiteral("CmdPlantilla"));
        b->setProperty(ControlProp::Index, i);
        CmdPlantilla << b;
        lp->addWidget(b, 0, i + 1);
    }
    arriba->addWidget(FrmPlantillas);
    raiz->addLayout(arriba);
}

// The filter fields, with their labels and the stock options.
void Frm_PlanillaEdt::armaFiltros(QHBoxLayout* medio)
{
    Frame2 = new QGroupBox(QStringLiteral("Filtros"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* lf = new QGridLayout(Frame2);
    lf->setContentsMargins(6, 2, 6, 4);
    lf->setVerticalSpacing(2);
    // Fields and flags grow together, so that one index serves both TxtFields and m_validar; the
    // handlers rely on this when they check just one of the two. TxtFieldsArr keeps the same
    // fields for the search by dataField that IndiceCampo makes.
    for (const DefCampo& d : kCampos) {
        auto* t = new QLineEdit(Frame2);
        AgregaAlArreglo(TxtFieldsArr, t, QStringLiteral("TxtFields"), QString::fromLatin1(d.dataField));
        // The tag steers the field's behaviour: TxtFields_GotFocus enables the toolbar's query for
        // a tag that is not empty, EsCampoFecha recognises the date field by it, and CmdConsultar
        // looks up its table with it.
        SetTag(t, QString::fromLatin1(d.tag));
        if (d.largo > 0) t->setMaxLength(d.largo);
        // Brings the field's focus, mouse and key events to eventFilter; without it no TxtFields
        // handler would run for the field.
        t->installEventFilter(this);
        TxtFields << t;
        m_validar << false;
    }
    // The limit has to match the number of texts in kEtiquetas.
    for (int i = 0; i < 13; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kEtiquetas[i]), Frame2);
        l->setObjectName(QStringLiteral("Label1"));
        l->setProperty(ControlProp::Index, i);
        Label1 << l;
    }
    // Rows of the frame: label, from, label, to.
    auto fila = [&](int r, int lDesde, int cDesde, int lHasta, int cHasta) {
        lf->addWidget(Label1[lDesde], r, 0);
        lf->addWidget(TxtFields[cDesde], r, 1);
        // A negative label index would leave the right half of the row empty; the rows below that
        // have no "to" field are laid out by hand.
        if (lHasta >= 0) {
            lf->addWidget(Label1[lHasta], r, 2);
            lf->addWidget(TxtFields[cHasta], r, 3);
        }
    };
    fila(0, 0, 0, 1, 1);
    fila(1, 2, 2, 3, 3);
    fila(2, 4, 4, 5, 5);
    fila(3, 9, 9, 8, 8);
    // The array holds the "to" field of the family before its "from" field, so the indices cross:
    // label 10 ("Familia Desde") goes with field 11 and label 11 ("Hasta") with field 10.
    fila(4, 10, 11, 11, 10);
    lf->addWidget(Label1[6], 5, 0);
    lf->addWidget(TxtFields[7], 5, 1, 1, 3);
    lf->addWidget(Label1[12], 6, 0);
    lf->addWidget(TxtFields[14], 6, 1);
    frmOptStock = new QWidget(Frame2);
    frmOptStock->setObjectName(QStringLiteral("frmOptStock"));
    auto* lo = new QGridLayout(frmOptStock);
    lo->setContentsMargins(0, 0, 0, 0);
    chkMuestraStock = new QCheckBox(QStringLiteral("&Muestra Stock"), frmOptStock);
    chkMuestraStock->setObjectName(QStringLiteral("chkMuestraStock"));
    chkStockMinimo = new QCheckBox(QStringLiteral("&Solo artículos con Stock en punto de pedido."), frmOptStock);
    chkStockMinimo->setObjectName(QStringLiteral("chkStockMinimo"));
    // The deposit and both stock options on one line.
    lo->addWidget(Label1[7], 0, 0);
    // Being added to this layout moves the deposit field from Frame2 into frmOptStock. Hiding
    // frmOptStock, as the draft mode does in Form_Load, therefore hides the deposit together with
    // the stock options.
    lo->addWidget(TxtFields[6], 0, 1);
    lo->addWidget(chkMuestraStock, 0, 2);
    lo->addWidget(chkStockMinimo, 0, 3);
    lo->setColumnStretch(1, 1);
    lf->addWidget(frmOptStock, 7, 0, 1, 4);
    chkActivos = new QCheckBox(QStringLiteral("Incluir Bajas"), Frame2);
    chkActivos->setObjectName(QStringLiteral("chkActivos"));
    ChkUdCompra = new QCheckBox(QStringLiteral("Cambiar Equivalencia "), Frame2);
    ChkUdCompra->setObjectName(QStringLiteral("ChkUdCompra"));
    cmdVerBorrador = new QPushButton(QStringLiteral("&Ver Borrador"), Frame2);
    cmdVerBorrador->setObjectName(QStringLiteral("cmdVerBorrador"));
    cmdVerBorrador->setToolTip(QStringLiteral("Ver Borrador"));
    // Appears in draft mode alone, where Form_Load shows it.
    cmdVerBorrador->hide();
    lf->addWidget(chkActivos, 6, 2);
    lf->addWidget(ChkUdCompra, 6, 3);
    lf->addWidget(cmdVerBorrador, 8, 0, 1, 2);
    lf->setColumnStretch(1, 1);
    lf->setColumnStretch(3, 1);
    // Tab runs through the frame as it reads: row by row, "from" before "to".
    {
        QList<QWidget*> orden;
        for (int i : {0, 1, 2, 3, 4, 5, 9, 8, 11, 10, 7, 14}) orden << TxtFields[i];
        orden << chkActivos << ChkUdCompra << TxtFields[6] << chkMuestraStock << chkStockMinimo;
        // setTabOrder links one pair at a time, so the chain has to be walked from first to last;
        // a widget added to the list in its reading place needs no other change.
        for (int i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
    }
    // The filters take the width the commands leave (the price-list picker, when shown, beside them).
    medio->addWidget(Frame2, 1);
}

// The commands and the operator's notices.
void Frm_PlanillaEdt::armaComandos(QHBoxLayout* medio)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lc = new QGridLayout(Frame1);
    auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, const QString& tip) {
        b = new QPushButton(texto, Frame1);
        b->setObjectName(QString::fromLatin1(nombre));
        if (!tip.isEmpty()) b->setToolTip(tip);
    };
    boton(CmdCargar, "CmdCargar", QStringLiteral("&Ejecutar"), QStringLiteral("[Alt+E] Cargar los Artículos en la Planilla"));
    boton(CmdCompletar, "CmdCompletar", QStringLiteral("Completar"),
          QStringLiteral("Completa la columna seleccionada, con el valor del 1er campo marcado."));
    boton(CmdExcel, "CmdExcel", QStringLiteral("E&xportar"), QStringLiteral("[Alt+X] Exportar a Excel"));
    boton(cmdEditar, "cmdEditar", QStringLiteral("Modificar Precio"), QStringLiteral("[F12]  Modificar Precios"));
    boton(cmdArticulos, "cmdArticulos", QStringLiteral("Modificar Artículo"), QStringLiteral("[F11] Modificar Artículos"));
    boton(CmdPublicar, "CmdPublicar", QStringLiteral("Publicar Lista"), QString());
    boton(CmdOrdenar, "CmdOrdenar", QStringLiteral("Ordenar"), QStringLiteral("Ordenar por la columna seleccionada"));
    boton(CmdPreciosVenta, "CmdPreciosVenta", QStringLiteral("[Enter] Precios de Venta"), QStringLiteral("Lista de Precios"));
    boton(cmdAumento, "cmdAumento", QStringLiteral("Aumentar %  o  MarkUP"), QString());
    // This caption doubles as the state of the picker: "Ocultar" means it is open.
    // cmdIncluirListas_Click and CmdCargar_Click compare the text, so the wording has to stay the
    // same in the three places.
    boton(cmdIncluirListas, "cmdIncluirListas", QStringLiteral("Incluir Listas de Precios >>"), QString());
    CmdOrdenar->hide();
    CmdPreciosVenta->hide();
    QFont negrita = CmdCargar->font();
    negrita.setBold(true);
    CmdCargar->setFont(negrita);
    CmdCargar->setMinimumHeight(40);
    lc->addWidget(CmdCargar, 0, 0, 2, 1);
    lc->addWidget(CmdCompletar, 0, 1);
    lc->addWidget(CmdExcel, 0, 2);
    lc->addWidget(cmdEditar, 0, 3);
    lc->addWidget(cmdArticulos, 1, 1);
    lc->addWidget(CmdPublicar, 1, 2);
    lc->addWidget(cmdAumento, 1, 3);
    lc->addWidget(cmdIncluirListas, 2, 1, 1, 2);
    lc->addWidget(CmdPreciosVenta, 2, 3);
    lc->addWidget(CmdOrdenar, 2, 0);
    ChkAbajo = new QCheckBox(QStringLiteral("ENTER avanza a &Próxima Columna"), Frame1);
    ChkAbajo->setObjectName(QStringLiteral("ChkAbajo"));
    lc->addWidget(ChkAbajo, 3, 0, 1, 2);
    Label2 = new QLabel(QStringLiteral("Recuerde: La información se graba al pulsar Enter en cada campo."), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    lc->addWidget(Label2, 4, 0, 1, 4);
    // Holds a dot until DatosUsuario writes the user's name, or the notice that prices may not be
    // changed.
    LblUsuario = new QLabel(QStringLiteral("."), Frame1);
    LblUsuario->setObjectName(QStringLiteral("LblUsuario"));
    LblUsuario->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lc->addWidget(LblUsuario, 5, 0, 1, 4);
    LblAviso = new QLabel(QStringLiteral("CONFIGURACIÓN RETAIL ACTIVA : El precio de venta solo podra editarlo desde la "
                                         "lista de precios."),
                          Frame1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->hide();
    lc->addWidget(LblAviso, 6, 0, 1, 4);
    LBLAVISOIVA = new QLabel(QStringLiteral("LOS PRECIOS DE VENTA INCLUYEN EL IVA"), Frame1);
    LBLAVISOIVA->setObjectName(QStringLiteral("LBLAVISOIVA"));
    LBLAVISOIVA->hide();
    lc->addWidget(LBLAVISOIVA, 7, 0, 1, 4);
    lc->setRowStretch(8, 1);
    medio->addWidget(Frame1);
}

// The price-list picker, beside the commands when shown.
void Frm_PlanillaEdt::armaListas(QHBoxLayout* medio)
{
    frmIncluirListas = new QGroupBox(this);
    frmIncluirListas->setObjectName(QStringLiteral("frmIncluirListas"));
    auto* ll = new QVBoxLayout(frmIncluirListas);
    lstListas = new QTreeWidget(frmIncluirListas);
    lstListas->setObjectName(QStringLiteral("lstListas"));
    lstListas->setHeaderLabels({QStringLiteral("Lista")});
    lstListas->setRootIsDecorated(false);
    lstListas->setMinimumWidth(KxFlexGrid::Pixeles(4575));
    ll->addWidget(lstListas);
    // Hiding the picker does not clear its check marks: AgregaListas reads them whether it is
    // visible or not.
    frmIncluirListas->hide();
    medio->addWidget(frmIncluirListas);
}

void Frm_PlanillaEdt::armaGrilla(QVBoxLayout* raiz)
{
    KxDbGrid1 = new KxDbGrid(this);
    KxDbGrid1->setObjectName(QStringLiteral("KxDbGrid1"));
    // The grid adds this key to what it loads as the last column. The sheet finds the article of a
    // row through it, which is why AgregaListas and AgregaDescuentos move the key to the new end
    // when they widen the grid.
    KxDbGrid1->setPrimaryKey(QStringLiteral("ID"));
    KxDbGrid1->setPagesize(4000);
    KxDbGrid1->setColumnas(false);
    KxDbGrid1->setAnchoColFijo(false);
    KxDbGrid1->setFormatDate(103);
    KxDbGrid1->setMinimumHeight(240);
    // Every number of a page comes from its load as its column shows numbers.
    KxDbGrid1->setFormatoAlCargar([this](const QString& titulo) { return FormatoColumna(titulo); });
    // The titles in the operator's words; the count beside the page names what it counts.
    KxDbGrid1->setTitulosEnPalabras(&PlanillaEdt::TituloEnPalabras);
    KxDbGrid1->pNombreFilas = QStringLiteral("artículos");
    raiz->addWidget(KxDbGrid1, 1);
    // The ruler under the current row, which follows the row itself.
    PicRegla = new ReglaFila(KxDbGrid1, this);
}

// The purchase-unit equivalence panel.
void Frm_PlanillaEdt::armaEquivalencia(QVBoxLayout* raiz)
{
    FrmUdCpra = new QGroupBox(
        QStringLiteral("Ingrese  la cantidad equivalente para compras  ///// Ud Vta //// Ud Cpra //// Cantidad ///"), this);
    FrmUdCpra->setObjectName(QStringLiteral("FrmUdCpra"));
    auto* lu = new QHBoxLayout(FrmUdCpra);
    lblart = new QLabel(QStringLiteral("..."), FrmUdCpra);
    lblart->setObjectName(QStringLiteral("lblart"));
    // Fields 12 and 13 were created with the others in armaFiltros but given no place in that
    // frame. They keep their index, tag and event filter after the move, so they behave like the
    // rest of the filter fields.
    TxtFields[12]->setParent(FrmUdCpra);
    TxtFields[12]->setToolTip(QStringLiteral("Ud.Venta"));
    TxtFields[13]->setParent(FrmUdCpra);
    TxtFields[13]->setToolTip(QStringLiteral("Ud.Compra"));
    txtUdCompra = new QLineEdit(QStringLiteral("1"), FrmUdCpra);
    gExtForm().HazCampoNumerico(txtUdCompra);
    txtUdCompra->setObjectName(QStringLiteral("txtUdCompra"));
    txtUdCompra->setAlignment(Qt::AlignRight);
    txtUdCompra->setToolTip(QStringLiteral("equivalencia ud. compra"));
    txtUdCompra->setStyleSheet(QStringLiteral("color: white; background-color: blue;"));
    lu->addWidget(lblart);
    lu->addWidget(TxtFields[12]);
    lu->addWidget(TxtFields[13]);
    lu->addWidget(txtUdCompra);
    FrmUdCpra->hide();
    raiz->addWidget(FrmUdCpra);
}

void Frm_PlanillaEdt::armaEstado(QVBoxLayout* raiz)
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    raiz->addWidget(sbStatusBar);
    LblPendientes = new QLabel(sbStatusBar);
    LblPendientes->setObjectName(QStringLiteral("LblPendientes"));
    sbStatusBar->addPermanentWidget(LblPendientes);
    // MuestraPendientes shows it as soon as there is something to report.
    LblPendientes->hide();
}

void Frm_PlanillaEdt::conecta()
{
    connect(CmdCargar, &QPushButton::clicked, this, [this] { CmdCargar_Click(); });
    connect(CmdCompletar, &QPushButton::clicked, this, [this] { CmdCompletar_Click(); });
    connect(CmdExcel, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
    connect(cmdEditar, &QPushButton::clicked, this, [this] { cmdEditar_Click(); });
    connect(cmdArticulos, &QPushButton::clicked, this, [this] { cmdArticulos_Click(); });
    connect(CmdPublicar, &QPushButton::clicked, this, [this] { CmdPublicar_Click(); });
    connect(CmdOrdenar, &QPushButton::clicked, this, [this] { CmdOrdenar_Click(); });
    connect(CmdPreciosVenta, &QPushButton::clicked, this, [this] { CmdPreciosVenta_Click(); });
    connect(cmdAumento, &QPushButton::clicked, this, [this] { cmdAumento_Click(); });
    connect(cmdIncluirListas, &QPushButton::clicked, this, [this] { cmdIncluirListas_Click(); });
    connect(cmdVerBorrador, &QPushButton::clicked, this, [this] { cmdVerBorrador_Click(); });
    // clicked, unlike toggled, comes from the operator and not from setChecked. Form_Load and
    // KxDbGrid1_PaginaCargada clear these boxes in code and must not start their handlers by doing
    // so.
    connect(chkStockMinimo, &QCheckBox::clicked, this, [this] { chkStockMinimo_Click(); });
    connect(chkMuestraStock, &QCheckBox::clicked, this, [this] { chkMuestraStock_Click(); });
    connect(ChkUdCompra, &QCheckBox::clicked, this, [this] { ChkUdCompra_Click(); });
    // i is captured by value: the lambda outlives the loop, and a reference would be left
    // dangling.
    for (int i = 0; i < CmdPlantilla.size(); ++i)
        connect(CmdPlantilla[i], &QPushButton::clicked, this, [this, i] { CmdPlantilla_Click(i); });
    connect(CboPlantilla, qOverload<int>(&QComboBox::activated), this, [this](int) { CboPlantilla_Click(); });
    // The search loses the focus when it goes to another control of the sheet (not to a message).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // Three things have to hold: the search is open, the focus was inside it, and it goes to a
        // widget of this window outside the search. When the program loses the focus altogether
        // ahora is null, and for a message box window() is the box, so in both cases the search
        // stays open with what was typed.
        if (BusquedaCodigo1 && !BusquedaCodigo1->isHidden() && enBusqueda(antes) && !enBusqueda(ahora) && ahora &&
            ahora->window() == this)
            BusquedaCodigo1_LostFocus();
    });
    connect(UtilVek1, &UtilVek::click, this, [this](const QString& k) { UtilVek1_click(k); });
    connect(KxDbGrid1, &KxDbGrid::PaginaCargada, this, [this](int* p) { KxDbGrid1_PaginaCargada(p); });
    // The page the column choice loaded again came with its numbers formatted.
    connect(KxDbGrid1, &KxDbGrid::cmdColumnsClick, this, [this] { AplicaAnchosColumnas(); });
    // The price-list columns are appended by AgregaListas and not by the grid, so a change of
    // order calls it again.
    connect(KxDbGrid1, &KxDbGrid::ImgOrdenAscClick, this, [this] { AgregaListas(); });
    connect(KxDbGrid1, &KxDbGrid::ImgOrdenDescClick, this, [this] { AgregaListas(); });
}

BusquedaCodigo* Frm_PlanillaEdt::BusquedaFiltros()
{
    // Returns the same control once it is made. Code that just wants to know whether the search is
    // open tests the pointer instead, since a call here would create the control for nothing.
    if (BusquedaCodigo1) return BusquedaCodigo1;
    // Hidden until a filter field shows it: made on first use. The window's style gives a control
    // of its kind nothing of its own, so it looks as one made with the window.
    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->setObjectName(QStringLiteral("BusquedaCodigo1"));
    BusquedaCodigo1->hide();
    BusquedaCodigo1->installEventFilter(this);
    // The code is read when the signal arrives, so the handler gets the choice just made.
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this,
            [this] { BusquedaCodigo1_CodigoSeleccionado(BusquedaCodigo1->codigo); });
    return BusquedaCodigo1;
}

// ---- start-up, resize, shut-down --------------------------------------------------------------------

void Frm_PlanillaEdt::Form_Load()
{
    using namespace PlanillaEdt;
    // Every step of the load: one that fails is skipped and the next one runs.
    RunIgnoringErrors({
        [&] { gExtUtil().PreparaFormulario(this); },
        [&] { ModBarraEstado::AsignaIconoFormulario(this); },
        [&] { ModEstilos::AplicarEstilo(this, true, -1); },
        [&] {
            LblAviso->setVisible(ModConfiguracion::CfgGuardado(QStringLiteral("Retail")).compare(QLatin1String("SI"), Qt::CaseInsensitive)
                                 == 0);
        },
        [&] { ModBarraEstado::InicializaBarraEstado(sbStatusBar, QString()); },
        [&] {
            // Taken again here so that the steps below and the handlers work on the parts the grid
            // has at this moment.
            GrillaPlanilla = KxDbGrid1->MsFlexGrid;
            EditorCelda = KxDbGrid1->txtEdit;
            KxDbGrid1->setColumnas(true);
        },
        [&] {
            // The eight names are kept one per member, and NombresClases returns them in this same
            // order. They serve as column titles: the statement receives them,
            // EsColumnaImporteVista recognises amounts by them and MuestraBorrador finds its
            // columns with them. A blank setting becomes "Clase 3" for the third, for instance, so
            // that the title is not empty.
            QString* clases[] = {&NOM_PCLASE1, &NOM_PCLASE2, &NOM_PCLASE3, &NOM_PCLASE4,
                                 &NOM_PCLASE5, &NOM_PCLASE6, &NOM_PCLASE7, &NOM_PCLASE8};
            for (int k = 0; k < 8; ++k) {
                const QString v = ModConfiguracion::CfgGuardado(QStringLiteral("NOM_PCLASE%1").arg(k + 1));
                *clases[k] = v.trimmed().isEmpty() ? QStringLiteral("Clase %1").arg(k + 1) : v;
            }
        },
        [&] { ClaseListaProv = CfgDatos(QStringLiteral("ClasePrecioListaProv")).trimmed(); },
        [&] { ValorRetail = CfgDatos(QStringLiteral("Retail")).trimmed(); },
        [&] { ClaseVenta = CfgDatos(QStringLiteral("ClasePrecioVenta")).trimmed(); },
        [&] {
            // Anything but "SI" in either case, an empty value included, counts as prices without
            // VAT.
            PreciosConIva = CfgDatos(QStringLiteral("MaestroArticuloConIVA")).trimmed().compare(QLatin1String("SI"),
                                                                                               Qt::CaseInsensitive) == 0;
            LBLAVISOIVA->setVisible(PreciosConIva);
        },
        [&] {
            const Currency c = gExtUtil().ValorCurrency(CfgDatos(QStringLiteral("CantidadDecimalesArticulos")));
            // Rounded and held within the range of the 16-bit member, since a plain cast of a
            // larger number would wrap round: a setting of 2 gives 2, one of 40000 gives 32767.
            DecimalesArticulos = qint16(qBound(qint64(-32768), qint64(qRound64(c.toDouble())), qint64(32767)));
        },
        [&] {
            // A warning and no more: the load goes on with the names as they are.
            if (!ModCotizacion::VerificaNombresClases())
                MsgBox(QStringLiteral("Debe corregir los nombres asignados a las clases de precios, esto puede causar mal "
                                      "funcionamiento de las consultas de articulos"),
                       MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador!"));
        },
        [&] { InicializaGrid(); },
        [&] {
            const UtilVekLote lote(UtilVek1);
            for (const char* k : {"REPORTE", "CANCELAR", "PLANILLA", "GRABAR"})
                UtilVek1->SetItemEnabled(QString::fromLatin1(k), false);
        },
        [&] {
            // The colours are kept as they were read. Whether a value is usable as a colour is
            // decided when a row is painted, by ColorNivel.
            ColorNivelStock1 = ModConfiguracion::CfgGuardado(QStringLiteral("Stk_Nivel1"));
            ColorNivelStock2 = ModConfiguracion::CfgGuardado(QStringLiteral("Stk_Nivel2"));
            ColorNivelStock3 = ModConfiguracion::CfgGuardado(QStringLiteral("Stk_Nivel3"));
            ColorNivelStock4 = ModConfiguracion::CfgGuardado(QStringLiteral("Stk_Nivel4"));
        },
        [&] { DatosUsuario(); },
        [&] {
            // The start parameter decides the mode once for the life of the window. The flags set
            // here are read later, by CmdCargar_Click among others, so this step has to come
            // before a load of the sheet.
            const Modo modo = ModoDe(ModGlobal::gParametroAdicional);
            ModoCodigosBarra = modo == Modo::CodigosBarra;
            ModoBorrador = modo == Modo::Borrador;
            AjusteBorrador = Articulos::BorradorActivo();
            setWindowTitle(CaptionDe(modo));
            if (ModoBorrador) {
                // The same window serves the staged prices. In that mode the bulk completion, the
                // article editing and the notes on Enter make way for the sale prices and the view
                // of the draft.
                for (QWidget* w : {static_cast<QWidget*>(CmdCompletar), static_cast<QWidget*>(cmdArticulos),
                                   static_cast<QWidget*>(Label2), static_cast<QWidget*>(ChkAbajo), frmOptStock})
                    w->hide();
                CmdPreciosVenta->show();
                cmdVerBorrador->show();
            }
        },
        [&] { FrmUdCpra->setVisible(ChkUdCompra->isChecked()); },
        [&] {
            lstListas->clear();
            RecordsetPtr rs;
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE TIPOLISTA='V' ORDER BY IDLISTA"),
                                            rs, nullptr, 0, 1, -1, true);
            if (rs && rs->isOpen()) {
                for (; !rs->eof(); rs->moveNext()) {
                    auto* item = new QTreeWidgetItem(lstListas);
                    // The item's text is the sole place where the list's code is kept:
                    // AgregaListas gets it back with ClaveItemLista. A change to the text
                    // TextoItemLista builds has to be followed there.
                    item->setText(0, TextoItemLista(rs->field(QStringLiteral("idLista")).toString(),
                                                    rs->field(QStringLiteral("Nombre")).toString()));
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    // Setting a state is also what makes the check box appear; the lists start
                    // unchecked, so the first load adds no list columns.
                    item->setCheckState(0, Qt::Unchecked);
                }
                rs->close();
            }
            // Leaves some room beside the column and does not go below 10 pixels, which also
            // covers a picker too narrow for the subtraction.
            lstListas->setColumnWidth(0, qMax(10, lstListas->width() - KxFlexGrid::Pixeles(300)));
        },
        [&] {
            Completando = false;
            ChkUdCompra->setChecked(false);
            FrmUdCpra->hide();
        },
        [&] { ModConfigForm::CargaPlantillas(QStringLiteral("TARVEL"), this); },
        // A price run of this station that the program's end cut short.
        [&] { CorridaRegistrada::AvisaInconclusas(); },
        // What the points of sale still lack goes now, and on an interval while the sheet is open;
        // the status bar says how much each still lacks.
        [&] {
            // Installed before the first send, so that what it reports can reach the status bar.
            // The lambda captures the sheet and is therefore valid only until dejaDeEnviar
            // replaces it. The direct call to MuestraPendientes then shows the state as it is now,
            // and the interval starts last.
            ModGruposEmp::SetAvisoPendientes([this](const QList<QPair<QString, int>>& p) { MuestraPendientes(p); });
            ModGruposEmp::EnviaPendientes();
            MuestraPendientes(ModGruposEmp::PendientesPorDestino());
            ModGruposEmp::EnviaPendientesCada(kEnvioPendientesMs);
        },
    });
}

void Frm_PlanillaEdt::MuestraPendientes(const QList<QPair<QString, int>>& pendientes)
{
    if (!LblPendientes) return;
    QStringList partes;
    // Builds one line from the pairs: 3 for "A" and 1 for "B" give "Pendiente de enviar: A: 3, B:
    // 1". An empty list clears the text and hides the label, so the bar stays free when nothing
    // waits.
    for (const auto& [destino, cambios] : pendientes)
        partes << destino + QStringLiteral(": ") + QString::number(cambios);
    LblPendientes->setText(partes.isEmpty() ? QString() : QStringLiteral("Pendiente de enviar: ") + partes.join(QStringLiteral(", ")));
    LblPendientes->setVisible(!partes.isEmpty());
}

void Frm_PlanillaEdt::dejaDeEnviar()
{
    // An interval of 0 ends the repeated sending, and the empty callback lets go of the sheet.
    // Closing and destruction both come through here, so it has to bear being called twice.
    ModGruposEmp::EnviaPendientesCada(0);
    ModGruposEmp::SetAvisoPendientes({});
}

void Frm_PlanillaEdt::Form_Resize()
{
    // The layouts give the grid the height and width the window leaves it.
    RunIgnoringErrors({[&] { KxDbGrid1->updateGeometry(); }});
}

void Frm_PlanillaEdt::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Frm_PlanillaEdt::Form_Unload()
{
    if (m_descargado) return;
    // Set before the work starts, not after: the steps and the final hide() can raise events that
    // lead back here or to TxtFields_Validate, and both leave at once when they find the flag set.
    m_descargado = true;
    StepRunner pasos([](const ProgramError& err) {
        return gExtUtil().TratamientoErrores(err, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("Form_Unload"));
    });
    dejaDeEnviar();
    // Values and widths are written through the database, so they come before the release of the
    // global objects. An error goes to the operator with the choice to abort, retry or ignore, and
    // the answer returns to the runner.
    pasos.step([&] { ModConfigForm::GuardaUltimosValoresDB(this, ModGlobal::gParametroAdicional, QString(), false); })
        .step([&] { GuardaAnchosColumnas(); })
        .step([&] { ModSesion::LiberaObjetosGlobales(); });
    pasos.run();
    hide();
}

void Frm_PlanillaEdt::closeEvent(QCloseEvent* e)
{
    // A value typed into a cell and not yet confirmed is dropped only when the operator says so.
    if (!m_descargado && EditorCelda && EditorCelda->isVisible() && GrillaPlanilla &&
        EditorCelda->text() != GrillaPlanilla->TextMatrix(GrillaPlanilla->Row(), GrillaPlanilla->Col()) &&
        MsgBox(QString::fromUtf8("¿Realmente desea abandonar la carga de datos?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
               QStringLiteral("Aviso al Operador")) != MsgBoxResult::Yes) {
        // Reached when the text in the editor differs from its cell and the answer was not Yes. No
        // is the default button, so an Enter pressed without reading keeps the window open. The
        // focus goes back to the editor so that the value can be confirmed.
        e->ignore();
        EditorCelda->setFocus();
        return;
    }
    Form_Unload();
    // Form_Unload has already hidden the window and released the session; accepting lets Qt finish
    // the close.
    e->accept();
}

// ---- the load of the sheet -----------------------------------------------------------------------------

int Frm_PlanillaEdt::IndiceCampo(const QString& dataField) const { return gExtForm().IndiceCampo(dataField, TxtFieldsArr); }

QString Frm_PlanillaEdt::TextoCampo(const QString& dataField) const
{
    const int i = IndiceCampo(dataField);
    // An unknown name gives an empty text, which FiltrosActuales passes on just like a field left
    // blank.
    return i >= 0 && i < TxtFields.size() ? TxtFields[i]->text() : QString();
}

QStringList Frm_PlanillaEdt::NombresClases() const
{
    // The position is the class number less one, so NombresClases().at(2) is the title of PRECIO3.
    // MuestraBorrador relies on that order.
    return {NOM_PCLASE1, NOM_PCLASE2, NOM_PCLASE3, NOM_PCLASE4, NOM_PCLASE5, NOM_PCLASE6, NOM_PCLASE7, NOM_PCLASE8};
}

PlanillaEdt::Filtros Frm_PlanillaEdt::FiltrosActuales() const
{
    // Collects the filters as they stand on screen, without checking them. The texts go on as
    // typed, except for the deposit, whose blanks at the ends are removed.
    PlanillaEdt::Filtros f;
    f.CodigoDesde = TextoCampo(QStringLiteral("CodigoDesde"));
    f.CodigoHasta = TextoCampo(QStringLiteral("CodigoHasta"));
    f.Descripcion = TextoCampo(QStringLiteral("Descripcion"));
    f.ProveedorDesde = TextoCampo(QStringLiteral("ProveedorDesde"));
    f.ProveedorHasta = TextoCampo(QStringLiteral("ProveedorHasta"));
    f.RubroDesde = TextoCampo(QStringLiteral("RubroDesde"));
    f.RubroHasta = TextoCampo(QStringLiteral("RubroHasta"));
    f.TipoDesde = TextoCampo(QStringLiteral("TipoDesde"));
    f.TipoHasta = TextoCampo(QStringLiteral("TipoHasta"));
    f.Deposito = TextoCampo(QStringLiteral("Deposito")).trimmed();
    f.FamiliaDesde = TextoCampo(QStringLiteral("FamiliaDesde"));
    f.FamiliaHasta = TextoCampo(QStringLiteral("FamiliaHasta"));
    f.FechaAlta = TextoCampo(QStringLiteral("FechaAlta"));
    // A half-checked box counts as checked here, while the two stock options below require a full
    // check.
    f.IncluirBajas = chkActivos->checkState() != Qt::Unchecked;
    f.StockMinimo = chkStockMinimo->checkState() == Qt::Checked;
    f.MuestraStock = chkMuestraStock->checkState() == Qt::Checked;
    return f;
}

void Frm_PlanillaEdt::CmdCargar_Click()
{
    using namespace PlanillaEdt;
    // "&Ejecutar" by its key takes the focus as a click of the button does, so that a code search
    // still open is left the same way (what was typed is the field's text, validated) and the
    // key's release lands on the button, not on the field (where it would search again).
    if (BusquedaCodigo1 && !BusquedaCodigo1->isHidden()) {
        CmdCargar->setFocus(Qt::ShortcutFocusReason);
        // Moving the focus normally closes the search through the focusChanged connection. It is
        // still open at this point if the focus was not inside it, and then it has to be closed by
        // hand, so that its text reaches the field before the filters are read.
        if (!BusquedaCodigo1->isHidden()) BusquedaCodigo1_LostFocus();
    }
    GrillaPlanilla->setEnabled(true);
    if (cmdIncluirListas->text().compare(QLatin1String("Ocultar"), Qt::CaseInsensitive) == 0) {
        // Closes the picker but keeps the lists checked in it, which AgregaListas reads further
        // down.
        frmIncluirListas->hide();
        cmdIncluirListas->setText(QStringLiteral("Incluir Listas de Precios >>"));
    }
    // A NUL in a filter (a template's, a paste never validated) would end the statement where it
    // stands: the field is named, keeps its text without it, and nothing is loaded.
    for (QLineEdit* t : TxtFields) {
        if (!t->text().contains(QChar(0))) continue;
        // The first field found ends the attempt. After the message the operator can run the load
        // again, and a second field with the same problem would be named then.
        t->setText(t->text().remove(QChar(0)));
        MsgBox(PlanillaEdicion::MensajeCaracterNulo(DataFieldOf(t).trimmed()), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly,
               QStringLiteral("Aviso al operador..."));
        return;
    }
    // The bar-code mode uses the normal statement: of the modes Form_Load tells apart, just the
    // draft one changes what is loaded.
    const Modo modo = ModoBorrador ? Modo::Borrador : Modo::Normal;
    const QString sentencia = SentenciaPlanilla(FiltrosActuales(), modo, NombresClases());
    // Has to come before the load, which replaces the columns: widths the operator dragged since
    // the last load are read from the grid as it still is, and AplicaAnchosColumnas puts them back
    // at the end.
    CapturaAnchosColumnas();
    // Kept with its order, so that the member holds exactly the text given to the grid.
    UltimaSentencia = sentencia + OrdenPlanilla();
    KxDbGrid1->setSql(UltimaSentencia);
    KxDbGrid1->setColumnas(true);
    KxDbGrid1->setAnchoColFijo(false);
    KxDbGrid1->setPagesize(2000);
    KxDbGrid1->setPrimaryKey(QStringLiteral("ID"));
    KxDbGrid1->pColorIntercalado = true;
    {
        // Keys typed while the page loads belong to no filter: they would land in whatever field
        // the load's events left the focus on.
        struct Cargando {
            // Bound to m_cargando itself, because the assignment in the initialiser below yields
            // the flag and not a copy of it. The destructor clears it even when the load throws;
            // if it stayed set, eventFilter would swallow the keys of the filter fields from then
            // on.
            bool& b;
            ~Cargando() { b = false; }
        } cargando{m_cargando = true};
        KxDbGrid1->LoadKxDBGrid();
    }
    // Taken again after the load, before anything below touches the cells.
    GrillaPlanilla = KxDbGrid1->MsFlexGrid;
    // The page came with its numbers formatted; the price-list columns come formatted.
    AgregaListas();
    // A code is a text: shown from its left, as typed, not right-aligned as a number.
    for (int c = 1; c < GrillaPlanilla->Cols(); ++c)
        if (PlanillaComandos::EsColumnaCodigo(GrillaPlanilla->TextMatrix(0, c))) GrillaPlanilla->setColAlignment(c, 1);
    // Runs after AgregaListas because it looks for the lists' columns by their titles; run
    // earlier, it would mark the article's own columns and none of the lists.
    MuestraBorrador(1, GrillaPlanilla->Rows() - 1);
    // Only the saved page size stays: the chosen columns of this load are kept.
    const QString campos = KxDbGrid1->CamposSel();
    ModConfigForm::RecuperaUltimosValoresDB(this, ModGlobal::gParametroAdicional, QStringLiteral("KxDbGrid1"));
    KxDbGrid1->setCamposSel(campos);
    AplicaAnchosColumnas();
    // An empty result says so: an empty grid alone looks like a load that failed.
    const bool vacia = GrillaPlanilla->Rows() <= 1 || (GrillaPlanilla->Rows() == 2 && FilaSinArticulo(1));
    // One row is the heading alone. Two rows can also mean an empty page, when the single row
    // below the heading has no key; a result of one article has a key there and gives no message.
    if (vacia)
        Operator().notice(QString::fromUtf8("Ningún artículo cumple con los filtros indicados."), QStringLiteral("Atención"));
}

std::optional<KxDbGrid::FormatoCarga> Frm_PlanillaEdt::FormatoColumna(const QString& titulo) const
{
    using ModFormato::FormatoMoneda;
    // The first test that matches wins: amounts, then the titles EsColumnaNumero accepts, then the
    // short list below. A class name is free text, so a class named like one of the other columns
    // gets the amount format. The extra true on the second kind is ceroComoViene, which shows a
    // zero as a bare "0".
    if (EsColumnaImporteVista(titulo)) return KxDbGrid::FormatoCarga{FormatoMoneda(-1, true, true)};
    if (EsColumnaNumero(titulo)) return KxDbGrid::FormatoCarga{FormatoMoneda(2, false, true), true};
    const QString t = titulo.trimmed();
    for (const char* n : {"Stock", "PuntoPedido", "PuntoMaximo", "TasaIVA", "Kilos", "M3"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return KxDbGrid::FormatoCarga{FormatoMoneda(-2, false, true)};
    // No format means that TextoCelda shows the stored value's text and TextoCeldaTecleado the
    // typed one.
    return std::nullopt;
}

QString Frm_PlanillaEdt::TextoCelda(const QString& titulo, const QVariant& guardado) const
{
    // Gives a stored value the look its column has after a load, so that a cell rewritten later
    // matches its neighbours. Currency is formatted directly, other values go through their text,
    // and null or invalid ones get whatever TextoValor makes of them.
    const std::optional<KxDbGrid::FormatoCarga> f = FormatoColumna(titulo);
    if (!f) return KxFlexGrid::TextoValor(guardado);
    Currency c;
    bool numero = false;
    if (guardado.metaType() == QMetaType::fromType<Currency>()) {
        c = guardado.value<Currency>();
        numero = true;
    } else if (!guardado.isNull() && guardado.isValid()) {
        // The stored value's own text ("1234.5"), never one the operator typed.
        QString salida;
        const QString texto = KxFlexGrid::TextoValor(guardado);
        // A text the format cannot read is shown as it is and not replaced by a zero.
        if (!f->formato.TextoCelda(texto, salida)) return texto;
        if (!f->ceroComoViene) return salida;
        // The number is needed just to find out whether it is zero; if it cannot be read, the text
        // already formatted is good enough.
        c = Currency::fromString(texto, &numero);
        if (!numero) return salida;
    } else {
        return KxFlexGrid::TextoValor(guardado);
    }
    // In a column with ceroComoViene a zero becomes "0", while 12.5 goes through the column's
    // format; in the other columns a zero is formatted like the rest.
    return f->ceroComoViene && c.isZero() ? QStringLiteral("0") : f->formato.Texto(c);
}

QString Frm_PlanillaEdt::TextoCeldaTecleado(const QString& titulo, const QString& tecleado) const
{
    const std::optional<KxDbGrid::FormatoCarga> f = FormatoColumna(titulo);
    Currency c;
    // Reads the text as the operator writes amounts, which is what sets this method apart from
    // TextoCelda, where the text is the stored one. Something that is no amount, or a column
    // without a format, returns what was typed.
    if (!f || !ModFormato::LeeImporte(tecleado, c)) return tecleado;
    return f->ceroComoViene && c.isZero() ? QStringLiteral("0") : f->formato.Texto(c);
}

bool Frm_PlanillaEdt::EsColumnaImporteVista(const QString& titulo) const
{
    const QString t = titulo.trimmed();
    // These titles are compared without regard to case or outer blanks, since MuestraBorrador for
    // one asks for "UTILIDAD" while the list says "Utilidad".
    for (const char* n : {"Costo", "CostoInsumos", "Impuestos", "Utilidad"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    // Blank names are skipped, because a blank name would match a column without a title and turn
    // its contents into amounts.
    for (const QString& c : NombresClases())
        if (!c.trimmed().isEmpty() && t.compare(c.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Callers treat a negative result as "the column is not in the grid". The operator chooses the
// columns shown, so a name that is found today may be absent after the next load and the result
// has to be tested before use.
int Frm_PlanillaEdt::ColId(const QString& columnName) const { return GrillaPlanilla->ColPorTitulo(columnName); }

bool Frm_PlanillaEdt::FilaSinArticulo(int fila) const
{
    // The page's key column is the last one (the grid adds it to every load).
    return fila < 1 || fila >= GrillaPlanilla->Rows() || GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1).trimmed().isEmpty();
}

// ---- price-list and discount columns -----------------------------------------------------------------------

void Frm_PlanillaEdt::AgregaListas()
{
    KxFlexGrid* g = GrillaPlanilla;
    DB_Dll& db = ModGlobal::gDB();
    auto trata = [](const ProgramError& e) {
        // The progress notice is taken down before the error is shown.
        gDisplay().CartelCerrar();
        return gExtUtil().TratamientoErrores(e);
    };
    QString clase;
    int colIdInicial = 0;
    QStringList claves;
    QString filtro;
    StepRunner preparacion(trata);
    preparacion
        .step([&] {
            clase = CfgDatos(QStringLiteral("ClasePrecioVenta")).trimmed();
            // The key column before the grid grows. It is remembered because its place is about to
            // be taken by the first list's margin, and the rows still hold their keys there until
            // they are filled.
            colIdInicial = g->Cols() - 1;
            for (int i = 0; i < lstListas->topLevelItemCount(); ++i) {
                QTreeWidgetItem* it = lstListas->topLevelItem(i);
                // The checked lists give their codes, from which FiltroListas makes the condition
                // for the query below.
                if (it->checkState(0) == Qt::Checked) claves << PlanillaEdt::ClaveItemLista(it->text(0));
            }
            filtro = PlanillaEdt::FiltroListas(claves);
        });
    // With no list checked the filter is empty and the sheet stays as it was loaded.
    if (!preparacion.run() || filtro.trimmed().isEmpty()) return;
    const QString condicion = QStringLiteral(" AND (") + filtro + QStringLiteral(") ");
    gDisplay().CartelInicio(QStringLiteral("Listas de Precios"), true);
    bool sigue = true;
    StepRunner columnas(trata);
    columnas.step([&] {
        RecordsetPtr rs;
        db.AbrirRecordset(QStringLiteral("SELECT nombre,idlista FROM v_ma_precioscab where tipolista='v' ") + condicion, rs);
        if (!rs || !rs->isOpen()) return;
        for (; !rs->eof(); rs->moveNext()) {
            // Each list takes six columns. In a grid of 10, whose key is column 9, n becomes 16:
            // column 9 turns into the margin, 10 is the price, 11 to 14 are the offers and 15 is
            // the new key. A second list makes n 22 and does the same from column 15 on.
            g->setCols(g->Cols() + 6);
            const int n = g->Cols();
            g->setTextMatrix(0, n - 1, g->TextMatrix(0, n - 7));
            const QString idLista = rs->field(QStringLiteral("idlista")).toString();
            g->setColWidth(n - 7, 800);
            g->setColAlignment(n - 7, 7);
            g->setTextMatrix(0, n - 7, QStringLiteral("Utilidad ") + idLista.trimmed());
            // The caption is read back later: the row loop takes its first four characters as the
            // code, and the four blanks make sure that no letter of the name gets into them, so
            // "12" gives "12" and two blanks. MuestraBorrador recognises the column by the code,
            // these blanks and the closing asterisk.
            const QStringList titulos = {idLista + QStringLiteral("    ") + rs->field(QStringLiteral("nombre")).toString() +
                                             QLatin1Char('*'),
                                         QStringLiteral("CantOf1"), QStringLiteral("DescOf1"), QStringLiteral("CantOf2"),
                                         QStringLiteral("DescOf2")};
            for (int k = 0; k < 5; ++k) {
                g->setColWidth(n - 6 + k, 1250);
                g->setColAlignment(n - 6 + k, 7);
                g->setTextMatrix(0, n - 6 + k, titulos[k]);
            }
        }
        rs->close();
    });
    // If the headings could not be completed the rows are not filled; trata has already closed the
    // notice.
    if (!columnas.run()) return;
    const ExtUtil& u = gExtUtil();
    const ModFormato::FormatoMoneda importe(-1, true, true), margen(-1, false, true), cantidad(-2, false, true);
    for (int r = 1; r < g->Rows() && sigue; ++r) {
        // Read from the old key column before the loop below writes the first list's margin over
        // it. A row without a positive key holds no article and is passed over.
        const long id = long(PlanillaEdt::NumeroInicial(g->TextMatrix(r, colIdInicial)));
        if (id <= 0) continue;
        QString codigo;
        StepRunner fila(trata);
        fila.step([&] {
                // The code is looked up by the key and not read from the grid, so the load works
                // even when the operator left the code column out.
                codigo = u.LimitaLargo(db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), QString::number(id),
                                                     QStringLiteral("IDARTICULO"), QStringLiteral("ID"), 3, QString(),
                                                     true, false)
                                           .toString(),
                                       25);
            })
            .step([&] {
                // Copies the key to the last column, where FilaSinArticulo expects it. It has to
                // happen before the lists are filled, because the old key cell is the margin cell
                // of the first list.
                g->setTextMatrix(r, g->Cols() - 1, g->TextMatrix(r, colIdInicial));
                QApplication::processEvents();
                bool cancelado = false;
                // The notice names the article and the row, and reports through cancelado whether
                // the operator stopped it. processEvents above lets the click on it be handled
                // during the loop.
                gDisplay().CartelMostrar(cancelado, codigo, QStringLiteral("%1 de %2").arg(r).arg(g->Rows()));
                if (cancelado) sigue = false;
            });
        if (!fila.run()) {
            sigue = false;
            break;
        }
        if (!sigue) break;
        // k stands on the price column of each list: with the key at 9 and two lists it takes 10
        // and 16, and the last column, 21, is left out by the limit. The margin is at k - 1 and
        // the offers at k + 1 to k + 4.
        for (int k = colIdInicial + 1; k < g->Cols() - 1; k += 6) {
            StepRunner grupo(trata);
            grupo.step([&] {
                QApplication::processEvents();
                const QString clave = u.LimitaLargo(g->TextMatrix(0, k).left(4), 4);
                // A blank heading or the key's own is no list, and querying with it would be
                // pointless.
                if (clave.isEmpty() || clave.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) return;
                RecordsetPtr rs;
                const QString cond = QStringLiteral(" WHERE IdArticulo = ") + DB_Dll::SQLValue(u.LimitaLargo(codigo, 25), "'") +
                                     QStringLiteral(" AND ") + QStringLiteral(" IdLista = ") +
                                     DB_Dll::SQLValue(u.LimitaLargo(clave, 4), "'");
                if (db.ExisteEnTabla(QStringLiteral("V_MA_PRECIOS"), QString(), QStringLiteral("idarticulo"), &rs, 8, cond,
                                     true)) {
                    // The sale class is a suffix of the field's name: with class 2 the price comes
                    // from PRECIO2.
                    const QString campo = QStringLiteral("PRECIO") + clase;
                    const QVariant precio = rs->field(campo);
                    g->setTextMatrix(r, k, importe.Texto(Currency::fromVariant(precio)));
                    const QVariant util = CalculaUtilidadGrid(codigo, Currency::fromVariant(rs->field(QStringLiteral("costo"))),
                                                              Currency::fromVariant(precio),
                                                              rs->field(QStringLiteral("coniva")).toInt() == 1);
                    // An invalid result means that no margin could be worked out, as with an
                    // article without a cost, and is shown as zero.
                    g->setTextMatrix(r, k - 1, margen.Texto(util.isValid() ? Currency::fromVariant(util) : Currency()));
                    // The offers' quantities and prices, as the operator reads numbers and amounts.
                    const char* ofertas[] = {"CantidadOf2", "precio9", "CantidadOf3", "precio10"};
                    // Even positions are quantities and odd ones prices, which decides the format.
                    // With k at 10, the fields go to columns 11, 12, 13 and 14 in the order of the
                    // array; a null leaves its cell empty.
                    for (int o = 0; o < 4; ++o) {
                        const QVariant v = rs->field(QString::fromLatin1(ofertas[o]));
                        g->setTextMatrix(r, k + 1 + o, v.isNull() || !v.isValid() ? QString()
                                                       : (o % 2 == 0 ? cantidad : importe).Texto(Currency::fromVariant(v)));
                    }
                } else {
                    // The article is not in this list: its six cells, from the margin at k - 1 to
                    // the last offer at k + 4, get a plain zero.
                    for (int o = -1; o <= 4; ++o) g->setTextMatrix(r, k + o, QStringLiteral("0"));
                }
                if (rs) rs->close();
            });
            if (!grupo.run()) {
                sigue = false;
                break;
            }
        }
    }
    gDisplay().CartelCerrar();
}

void Frm_PlanillaEdt::MuestraBorrador(int Primera, int Ultima)
{
    if (!PreciosAlBorrador()) return;
    KxFlexGrid* g = GrillaPlanilla;
    // Without the article's code in the grid there is nothing to match the staged rows with, so
    // the sheet stays as it is.
    const int colCodigo = ColId(QStringLiteral("IDARTICULO"));
    if (colCodigo < 0) return;
    // The range is held to the rows that exist, leaving out the heading; an empty range simply
    // collects no codes.
    Primera = std::max(Primera, 1);
    Ultima = std::min(Ultima, g->Rows() - 1);
    QStringList codigos;
    QHash<QString, QList<int>> filas;
    for (int r = Primera; r <= Ultima; ++r) {
        if (g->TextMatrix(r, colCodigo).trimmed().isEmpty()) continue;
        // The code goes to the query in its stored form, and once even if several rows show the
        // article. The hash is keyed by the trimmed upper-case code, the same form given below to
        // the code that comes back, and remembers the rows to be written.
        const QString guardado = CodigoGuardado::Articulo(g->TextMatrix(r, colCodigo));
        if (!filas.contains(guardado.trimmed().toUpper())) codigos << guardado;
        filas[guardado.trimmed().toUpper()] << r;
    }
    if (codigos.isEmpty() || !ModGlobal::gDB().gCnn) return;
    // The staged values shown over what the lists and the article hold now, marked as staged.
    const QStringList clases = NombresClases();
    const QString clase = CfgDatos(QStringLiteral("ClasePrecioVenta")).trimmed();
    const ModFormato::FormatoMoneda importe(-1, true, true), margen(-1, false, true);
    auto marca = [&](int r, int c, const QString& texto) {
        // A column the operator left out has a negative index and is skipped, so the callers need
        // not test ColId.
        if (c < 0) return;
        g->setTextMatrix(r, c, texto);
        g->setCellBackColorAt(r, c, kColorBorrador);
    };
    RunIgnoringErrors({[&] {
        // The codes take the place of %VALORES%. The rows come in order of ID and marca
        // overwrites, so of two staged rows for the same article and list the one with the higher
        // ID is what stays on screen.
        for (const RecordsetPtr& rs : SentenciasPorLote::Lee(
                 *ModGlobal::gDB().gCnn,
                 QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA IN ('B', 'V') AND IDARTICULO IN (%VALORES%) ORDER BY ID"),
                 codigos))
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                const QString codigo = rs->field(QStringLiteral("IDARTICULO")).toString().trimmed().toUpper();
                // "B" rows carry the article's own cost, margin and eight class prices; "V" rows
                // belong to one price list and touch that list's columns.
                const bool base = rs->field(QStringLiteral("TIPOLISTA")).toString().compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
                for (int r : filas.value(codigo)) {
                    if (base) {
                        marca(r, ColId(QStringLiteral("Costo")), TextoCelda(QStringLiteral("Costo"), rs->field(QStringLiteral("COSTO"))));
                        marca(r, ColId(QStringLiteral("UTILIDAD")), TextoCelda(QStringLiteral("UTILIDAD"), rs->field(QStringLiteral("UTILIDAD"))));
                        for (int k = 0; k < 8 && k < clases.size(); ++k)
                            marca(r, ColId(clases.at(k)), TextoCelda(clases.at(k), rs->field(QStringLiteral("PRECIO%1").arg(k + 1))));
                        continue;
                    }
                    // A list's columns: its sale price (its caption begins with the list's code) and
                    // its margin ("Utilidad" and the code).
                    const QString lista = rs->field(QStringLiteral("IDLISTA")).toString();
                    for (int c = 1; c < g->Cols(); ++c) {
                        // The blanks after the code are part of the comparison, so list "1" does
                        // not match the caption of list "12". The columns exist if AgregaListas
                        // has added them; otherwise no title matches and nothing is written.
                        const QString t = g->TextMatrix(0, c);
                        if (t.endsWith(QLatin1Char('*')) && t.startsWith(lista + QStringLiteral("    ")))
                            marca(r, c, importe.Texto(Currency::fromVariant(rs->field(QStringLiteral("PRECIO") + clase))));
                        else if (t.compare(QStringLiteral("Utilidad ") + lista.trimmed(), Qt::CaseInsensitive) == 0)
                            marca(r, c, margen.Texto(Currency::fromVariant(rs->field(QStringLiteral("UTILIDAD")))));
                    }
                }
            }
    }});
}

void Frm_PlanillaEdt::AgregaDescuentos()
{
    KxFlexGrid* g = GrillaPlanilla;
    DB_Dll& db = ModGlobal::gDB();
    auto trata = [](const ProgramError& e) {
        gDisplay().CartelCerrar();
        return gExtUtil().TratamientoErrores(e);
    };
    gDisplay().CartelInicio(QStringLiteral("Descuentos"), false);
    const ModFormato::FormatoMoneda dos(2, false, true);
    // The key's place before the grid grows; after six more columns it is also n - 7, the first
    // discount. With 10 columns the key is column 9, n is 16, the discounts go to 9 to 14 and the
    // key moves to 15.
    const int colId = g->Cols() - 1;
    g->setCols(g->Cols() + 6);
    const int n = g->Cols();
    g->setTextMatrix(0, n - 1, g->TextMatrix(0, n - 7));
    const QStringList titulos = {"DTO1", "DTO2", "DTO3", "DTO7", "DTO8", "DTO9"};
    for (int k = 0; k < 6; ++k) {
        g->setColWidth(n - 7 + k, 800);
        g->setColAlignment(n - 7 + k, 7);
        g->setTextMatrix(0, n - 7 + k, titulos[k]);
    }
    for (int r = 1; r < g->Rows(); ++r) {
        StepRunner fila(trata);
        fila.step([&] {
            // Has to be read first, since the next line clears the seven cells from the old key to
            // the new one.
            const long id = long(PlanillaEdt::NumeroInicial(g->TextMatrix(r, colId)));
            for (int k = 0; k < 7; ++k) g->setTextMatrix(r, n - 7 + k, QString());
            // A row without an article keeps its new cells empty, the key included, so that
            // FilaSinArticulo still recognises it.
            if (id <= 0) return;
            RecordsetPtr rs;
            db.AbrirRecordset(QStringLiteral("SELECT DTO1,DTO2,DTO3,DTO7,DTO8,DTO9,PoliticaPrecios FROM V_MA_ARTICULOS WHERE ID=") +
                                  DB_Dll::SQLValue(qlonglong(id), QStringLiteral("@")),
                              rs);
            if (rs && rs->isOpen() && !rs->eof()) {
                // Written with a blank in front; readers go through NumeroInicial or trim the
                // text.
                g->setTextMatrix(r, n - 1, QLatin1Char(' ') + QString::number(id));
                // Percentages with two decimals, as the sheet's own discount columns show them.
                for (int k = 0; k < 6; ++k) {
                    const QVariant v = rs->field(titulos[k]);
                    // A null discount leaves the cell empty, a stored zero shows "0" and 5 goes
                    // through the two-decimal format, so "not set" and "none" can be told apart.
                    const Currency d = v.isNull() || !v.isValid() ? Currency() : Currency::fromVariant(v);
                    g->setTextMatrix(r, n - 7 + k, v.isNull() || !v.isValid() ? QString()
                                                   : d.isZero()                 ? QStringLiteral("0")
                                                                                : dos.Texto(d));
                }
            }
            if (rs) rs->close();
            QApplication::processEvents();
        });
        // After an error that ends the runner the remaining rows are not filled; the notice is
        // closed below in either case.
        if (!fila.run()) break;
    }
    gDisplay().CartelCerrar();
}

QVariant Frm_PlanillaEdt::CalculaUtilidadGrid(const QString& IdArticulo, const Currency& pUtilidad, const Currency& pFinal,
                                              bool ConIva)
{
    // An invalid value stands for "no margin", which AgregaListas shows as zero. It comes back for
    // a blank code, for a zero cost and after an error.
    if (IdArticulo.trimmed().isEmpty()) return QVariant();
    QVariant resultado;
    StepRunner pasos([](const ProgramError& e) { return gExtUtil().TratamientoErrores(e); });
    pasos.step([&] {
        const ExtUtil& u = gExtUtil();
        const Currency costo = u.ValorCurrency(ModGlobal::gDB()
                                                   .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), IdArticulo,
                                                               QStringLiteral("Costo"), QStringLiteral("Idarticulo"), 8,
                                                               QString(), true, false)
                                                   .toString());
        // A margin is a percentage over the cost, so with a cost of zero there is none to work
        // out.
        if (costo == Currency()) return;
        QString codigo = IdArticulo;
        // Works on a copy because CalPorcUtilidad shortens the code it is given. The base is the
        // cost the article holds now; pUtilidad is passed along but not read when the margin is
        // what is being calculated.
        resultado = QVariant::fromValue(CalPorcUtilidad(codigo, costo, pUtilidad, pFinal, true, ConIva).toString());
    });
    pasos.run();
    return resultado;
}

Currency Frm_PlanillaEdt::CalPorcUtilidad(QString& IdArticulo, const Currency& pBase, const Currency& pUtilidad,
                                          const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA)
{
    const ExtUtil& u = gExtUtil();
    // Shortens the caller's string as well, since the parameter is a reference.
    IdArticulo = u.LimitaLargo(IdArticulo, 25);
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=") +
                                        DB_Dll::SQLValue(IdArticulo, QStringLiteral("'")),
                                    rs);
    const bool hay = rs && rs->isOpen() && !rs->eof();
    // An article that is not found goes on as a null pointer and is treated as not exempt and
    // without a rate of its own.
    const Currency c = CalPorcUtilidadFila(hay ? rs.get() : nullptr, pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA);
    if (hay) rs->close();
    return c;
}

Currency Frm_PlanillaEdt::CalPorcUtilidadFila(const Recordset* Articulo, const Currency& pBase, const Currency& pUtilidad,
                                              const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA)
{
    const ExtUtil& u = gExtUtil();
    Currency tasa;
    bool exento = false;
    // The rate and the exemption come from the article's row; without a row, or with a blank
    // "Exento", the article is taken as not exempt.
    if (Articulo) {
        tasa = u.ValorCurrency(u.ValorCampoTexto(Articulo->field(QStringLiteral("TasaIVA"))));
        const QString ex = u.ValorCampoTexto(Articulo->field(QStringLiteral("Exento")));
        if (!ex.isEmpty()) exento = ModFormato::EsVerdadero(ex);
    }
    const bool aplica = VentaCIVA && !exento;
    // The general rate steps in just when VAT applies and the article has none: a rate of 10.5
    // stays, a rate of 0 takes the "piva" setting, and an exempt article is left without VAT
    // whatever its rate.
    if (aplica && tasa == Currency()) tasa = u.ValorCurrency(CfgDatos(QStringLiteral("piva")));
    const PrecioArticulo::Iva iva{aplica, tasa};
    // The sheet's margin takes the price without VAT at two decimals.
    if (pCalUtilidad) return PrecioArticulo::Margen(pFinal, pBase, iva, PlanillaEdt::kDecimalesSinIvaPlanilla);
    // The opposite direction: from the cost and the wanted margin to the price, with the same VAT
    // rule.
    return PrecioArticulo::Precio(pBase, pUtilidad, iva);
}

// ---- stock colouring -------------------------------------------------------------------------------------

void Frm_PlanillaEdt::KxDbGrid1_PaginaCargada(int* /*Pagina*/)
{
    // Loading a page writes the stored prices into the cells, so the staged ones have to be laid
    // over them again.
    MuestraBorrador(1, GrillaPlanilla->Rows() - 1);
    // The page's amounts were written with the configured decimals as it was loaded.
    if (chkMuestraStock->checkState() != Qt::Checked && chkStockMinimo->checkState() != Qt::Checked) return;
    if (ColId(QStringLiteral("Stock")) < 0 || ColId(QStringLiteral("PuntoPedido")) < 0) {
        MsgBox(QStringLiteral("Imposible mostrar Stock.") + QStringLiteral("\r\n") +
                   QStringLiteral("Para realizar esta operación es condición obligatoria que se encuentren en el Grid los "
                                  "campos ''Stock'' y ''PuntoPedido''"),
               MsgBoxStyle::Information, QStringLiteral("Aviso al Usuario"));
        // Both options are cleared so that the message does not come back with the next page.
        // setChecked raises no clicked signal, so their handlers do not run.
        chkMuestraStock->setChecked(false);
        chkStockMinimo->setChecked(false);
        return;
    }
    // Without a saved choice of columns the rows are not coloured.
    if (!CfgDatos(QStringLiteral("TARVEL")).trimmed().isEmpty()) PintaFilasStock();
}

void Frm_PlanillaEdt::PintaFilasStock()
{
    KxFlexGrid* g = GrillaPlanilla;
    const int ultima = g->Rows() - 1;
    if (chkMuestraStock->checkState() != Qt::Checked && chkStockMinimo->checkState() != Qt::Checked) return;
    const QVariant* colores[] = {&ColorNivelStock1, &ColorNivelStock2, &ColorNivelStock3, &ColorNivelStock4};
    QColor color(Qt::white);
    for (int r = 1; r <= ultima; ++r) {
        if (r == 1) {
            // The first row is read without a trap: a missing column goes back to the caller.
            const int cs = ColId(QStringLiteral("Stock")), cp = ColId(QStringLiteral("PuntoPedido"));
            if (cs < 0 || cp < 0) throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("PintaFilasStock"));
        }
        RunIgnoringErrors({[&] {
            // The cells as the operator reads them (the page wrote them so).
            const Currency S = ModFormato::ValorImporte(g->TextMatrix(r, ColId(QStringLiteral("Stock"))));
            const Currency P = ModFormato::ValorImporte(g->TextMatrix(r, ColId(QStringLiteral("PuntoPedido"))));
            QColor c;
            // NivelStock has to return 1 to 4, since the result less one is the index into the
            // four colours. ColorNivel reports whether the setting holds a usable colour and fills
            // c just for this row.
            if (PlanillaEdt::ColorNivel(*colores[PlanillaEdt::NivelStock(S, P) - 1], c)) color = c;
            PintarFila(r, color);
        }});
    }
}

void Frm_PlanillaEdt::PintarFila(int Cual, const QColor& Color)
{
    // The grid colours its current cell, so the row and column are moved along. The grid's current
    // cell is left at the end of the painted row, and a caller that needs the old position has to
    // save it. Column 0 is not coloured.
    GrillaPlanilla->setRow(Cual);
    for (int c = 1; c < GrillaPlanilla->Cols(); ++c) {
        GrillaPlanilla->setCol(c);
        GrillaPlanilla->setCellBackColor(Color);
    }
}

// ---- column widths -------------------------------------------------------------------------------------------

QString Frm_PlanillaEdt::ClaveAnchosColumnas() const
{
    // The key joins the form and the start parameter, so the modes of the sheet keep their widths
    // apart; the user is added in the statements.
    return PlanillaEdt::ClaveAnchosColumnas(NombreFormulario(this), ModGlobal::gParametroAdicional);
}

void Frm_PlanillaEdt::LeeAnchosGuardados()
{
    m_anchos.clear();
    // Set before the reading, so a failed read is not repeated: the sheet then works with the
    // widths it captures itself.
    m_hayAnchos = true;
    RunIgnoringErrors({[&] {
        RecordsetPtr rs;
        ModGlobal::gDB().AbrirRecordset(PlanillaEdt::SentenciaLeeAnchos(ClaveAnchosColumnas(), ModGlobal::gUsuarioSistema), rs);
        if (!rs || !rs->isOpen()) return;
        for (; !rs->eof(); rs->moveNext()) {
            const QString t = rs->field(QStringLiteral("DATAFIELD")).toString().trimmed().toUpper();
            if (t.isEmpty()) continue;
            const int v = qRound(PlanillaEdt::NumeroInicial(rs->field(QStringLiteral("VALOR")).toString()));
            bool visto = false;
            // Titles are unique in m_anchos, compared trimmed and in upper case. If the table
            // holds one twice, the later row gives the width.
            for (auto& a : m_anchos)
                if (a.first == t) {
                    a.second = v;
                    visto = true;
                }
            if (!visto) m_anchos.append({t, v});
        }
        rs->close();
    }});
}

void Frm_PlanillaEdt::CapturaAnchosColumnas()
{
    // The saved widths are read first and then updated title by title. Columns that are not on
    // screen now thus keep what was stored for them; without this step GuardaAnchosColumnas, which
    // rewrites the whole set, would forget them.
    if (!m_hayAnchos) LeeAnchosGuardados();
    RunIgnoringErrors({[&] {
        KxFlexGrid* g = GrillaPlanilla;
        // A grid with two columns or fewer is taken as not loaded, and its widths are not worth
        // keeping.
        if (g->Cols() <= 2) return;
        for (int c = 1; c < g->Cols(); ++c) {
            const QString t = g->TextMatrix(0, c).trimmed().toUpper();
            // A column without a title cannot be found again, and a title of 51 characters or more
            // is not remembered.
            if (t.isEmpty() || t.size() > 50) continue;
            const int w = g->ColWidth(c);
            bool visto = false;
            for (auto& a : m_anchos)
                if (a.first == t) {
                    a.second = w;
                    visto = true;
                }
            if (!visto) m_anchos.append({t, w});
        }
    }});
}

void Frm_PlanillaEdt::AplicaAnchosColumnas()
{
    if (!m_hayAnchos) LeeAnchosGuardados();
    KxFlexGrid* g = GrillaPlanilla;
    // Matches by title and not by position, so a width follows its column when the operator
    // changes the order. A column with no remembered width keeps the one it has, and an error in
    // one column does not stop the others.
    for (int c = 1; c < g->Cols(); ++c) {
        RunIgnoringErrors({[&] {
            const QString t = g->TextMatrix(0, c).trimmed().toUpper();
            if (t.isEmpty()) return;
            for (const auto& a : m_anchos)
                if (a.first == t) {
                    g->setColWidth(c, a.second);
                    return;
                }
        }});
    }
}

void Frm_PlanillaEdt::GuardaAnchosColumnas()
{
    // Takes the latest widths from the grid while it still exists; Form_Unload calls this before
    // the session's objects are released.
    CapturaAnchosColumnas();
    if (!m_hayAnchos) return;
    const QString clave = ClaveAnchosColumnas();
    const QString usuario = ModGlobal::gUsuarioSistema;
    DB_Dll& db = ModGlobal::gDB();
    // The user's old rows go first and are then replaced by the whole set. Every insert runs on
    // its own, so one that fails costs the width of that column and not the rest.
    RunIgnoringErrors({[&] { db.EjecutaConsultaSQL(PlanillaEdt::SentenciaBorraAnchos(clave, usuario)); }});
    for (const QString& s : PlanillaEdt::SentenciasInsertaAnchos(clave, usuario, m_anchos))
        RunIgnoringErrors({[&] { db.EjecutaConsultaSQL(s); }});
}

// ---- templates ---------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::AplicarPlantilla(const QString& Cual)
{
    const QString clave = PlanillaEdt::ClaveProgramaPlantillas();
    RunIgnoringErrors({[&] {
        if (CboPlantilla->currentText().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Debe seleccionar una plantilla"), MsgBoxStyle::Information,
                   QStringLiteral("Aviso al Operador"));
            return;
        }
        if (Cual.compare(QLatin1String("Aplicar"), Qt::CaseInsensitive) == 0) {
            ModConfigForm::AplicaPlantilla(clave, this);
        } else if (Cual.compare(QLatin1String("Nueva"), Qt::CaseInsensitive) == 0) {
            // Just clears the name for typing; the template comes into being with "Grabar".
            CboPlantilla->setEditText(QString());
            CboPlantilla->setFocus();
        } else if (Cual.compare(QLatin1String("Grabar"), Qt::CaseInsensitive) == 0) {
            ModConfigForm::GuardaPlantilla(clave, this);
        } else if (Cual.compare(QLatin1String("Eliminar"), Qt::CaseInsensitive) == 0) {
            if (MsgBox(QStringLiteral("Seguro desea borrar la plantilla ") + CboPlantilla->currentText(),
                       MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2, QStringLiteral("Aviso al Operador")) ==
                MsgBoxResult::Yes)
                ModConfigForm::BorraPlantilla(clave, this);
        }
    }});
    // Runs after whatever command was chosen, even if it failed, because the return above leaves
    // just its own step. The grid thus follows the name now in the box.
    RunIgnoringErrors({[&] { KxDbGrid1->pOnlyObjectName = PlanillaEdt::NombreObjetoPlantilla(CboPlantilla->currentText()); }});
}

void Frm_PlanillaEdt::CmdPlantilla_Click(int Index)
{
    RunIgnoringErrors({[&] { AplicarPlantilla(CmdPlantilla.value(Index)->text().trimmed()); }});
}

void Frm_PlanillaEdt::CboPlantilla_Click() { AplicarPlantilla(QStringLiteral("Aplicar")); }

// ---- toolbar and the price-list picker ------------------------------------------------------------------------------

void Frm_PlanillaEdt::cmdIncluirListas_Click()
{
    // Shows and hides the price-list picker over the filters.
    if (cmdIncluirListas->text().compare(QLatin1String("Ocultar"), Qt::CaseInsensitive) == 0) {
        frmIncluirListas->hide();
        cmdIncluirListas->setText(QStringLiteral("Incluir Listas de Precios >>"));
    } else {
        frmIncluirListas->show();
        cmdIncluirListas->setText(QStringLiteral("Ocultar"));
    }
}

// ---- filter fields ---------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::DatosUsuario()
{
    // The right is granted only by the user's own row: a row that cannot be read, or a user the
    // table does not hold, leaves it denied.
    PuedeModificarPrecios = false;
    RecordsetPtr rs;
    if (ModBusquedas::BuscaEnTabla(QStringLiteral("TA_Usuarios"), ModGlobal::gUsuarioSistema, QStringLiteral("Nombre"), &rs,
                                   8)) {
        const QVariant v = rs->field(QStringLiteral("V_ModificaPrecio"));
        // With the user's row found, an empty field grants the right; it takes a stored value that
        // does not read as true to withhold it. The label shows the name or the notice
        // accordingly.
        PuedeModificarPrecios = v.isNull() || !v.isValid() || ModFormato::EsVerdadero(v.toString());
        LblUsuario->setText(PuedeModificarPrecios ? gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Nombre")))
                                                  : QStringLiteral("(No autorizado para modificar precios) "));
        rs->close();
    } else {
        LblUsuario->setText(QStringLiteral("(No autorizado para modificar precios) "));
    }
}

void Frm_PlanillaEdt::TxtFields_GotFocus(int Index)
{
    QLineEdit* t = TxtFields.value(Index);
    if (!t) return;
    // From here on this is the field the code search and CmdConsultar write to. The flag says that
    // the field owes a validation, which TxtFields_KeyDown or TxtFields_Validate settles,
    // whichever comes first.
    IndiceFiltro = Index;
    m_validar[Index] = true;
    t->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                         .arg(ColorRgb(ModCfgMasUsadas::gColorFondo).name(), ColorRgb(ModCfgMasUsadas::gColorLetra).name()));
    CampoActual = t;
    UtilVek1->setConsultaEnabled(!TagOf(t).isEmpty());
    // Blanks at the end stay out of the selection: with "AB" followed by three blanks, two
    // characters are selected.
    t->setSelection(0, t->text().trimmed().size());
}

void Frm_PlanillaEdt::TxtFields_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    QLineEdit* t = TxtFields.value(Index);
    if (!t) return;
    CampoActual = t;
    // The key has not reached the field yet, so this is the text as it was before it. The call
    // also creates the search when the first key is pressed in a filter.
    BusquedaFiltros()->CodigoAnt = t->text();
    int k = KeyCode;
    if (gExtForm().EsTeclaAceptar(k)) {
        // What is typed or clicked meanwhile is for the field the focus moves on to.
        const EntradaRetenida espera(m_entradaEnEspera);
        CampoValida(t);
        // Cleared before the focus moves: PasaFoco makes the field lose the focus, eventFilter
        // then calls TxtFields_Validate, and with the flag still up the same text would be
        // validated twice.
        m_validar[Index] = false;
        gExtForm().PasaFoco(k, t);
    }
    UtilVek1->setConsultaEnabled(!TagOf(t).trimmed().isEmpty());
}

void Frm_PlanillaEdt::TxtFields_KeyUp(int Index, int KeyCode, int /*Shift*/)
{
    QLineEdit* t = TxtFields.value(Index);
    if (!t) return;
    QString tag = TagOf(t);
    if (tag.compare(QLatin1String("Ma_articulosdes"), Qt::CaseInsensitive) == 0 ||
        tag.compare(QLatin1String("Ma_articulos"), Qt::CaseInsensitive) == 0)
        tag = QStringLiteral("v_ma_articulos");
    // The control knows the article table by that name: the field's own tag comes back after.
    const QString propio = TagOf(t);
    // The tag is changed just for the call and put back on both ways out, by exception or not.
    // EsCampoFecha, CmdConsultar and the next key all depend on the field's own tag; a changed one
    // left behind would send the description field to the search by code.
    SetTag(t, tag);
    BusquedaCodigo* busqueda = BusquedaFiltros();
    busqueda->setGConnString(ModGlobal::gDB().gConnString);
    busqueda->Buscar = t->text();
    try {
        Rt_BusquedaCodigo::MostrarBusquedaCodigo(busqueda, t, KeyCode, QStringLiteral("0"));
    } catch (...) {
        SetTag(t, propio);
        throw;
    }
    SetTag(t, propio);
}

void Frm_PlanillaEdt::TxtFields_LostFocus(int Index)
{
    if (QLineEdit* t = TxtFields.value(Index)) t->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
}

void Frm_PlanillaEdt::TxtFields_Validate(int Index)
{
    // The sheet closing (its connection released) validates nothing: the focus its hiding moves
    // would look the field's code up on a connection no longer there.
    if (m_descargado) return;
    // A field already validated by Enter has its flag down and is left without a second look-up.
    if (Index >= 0 && Index < m_validar.size() && m_validar[Index]) {
        m_validar[Index] = false;
        // Left by a click: the click lands whole (press, then release) once the field is validated.
        const EntradaRetenida espera(m_entradaEnEspera);
        CampoValida(TxtFields[Index]);
    }
}

bool Frm_PlanillaEdt::enBusqueda(const QWidget* w) const
{
    // True for the control itself and for whatever is inside it, such as its text box. While no
    // search has been made, or for a null widget, the answer is false, so callers need not test
    // either.
    return BusquedaCodigo1 && w && (w == BusquedaCodigo1 || BusquedaCodigo1->isAncestorOf(w));
}

void Frm_PlanillaEdt::BusquedaCodigo1_CodigoSeleccionado(const QString& codigo)
{
    QLineEdit* t = TxtFields.value(IndiceFiltro);
    // Giving the focus back to the field looks like leaving the search, and
    // BusquedaCodigo1_LostFocus would then write the typed text over the code chosen. While this
    // flag is up it finds no field to write to. Fin lowers it on every way out.
    m_eligiendo = true;
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{m_eligiendo};
    if (BusquedaCodigo1 && BusquedaCodigo1->Cancelado) {
        // Escape (or the close image) leaves the search only: the field keeps what was typed and
        // is validated when it is left.
        RunIgnoringErrors({
            [&] { if (t && !EsCampoFecha(t)) t->setText(BusquedaCodigo1->TextoCancelado); },
            [&] { if (t) t->setFocus(); },
            [&] { BusquedaCodigo1->hide(); },
        });
        return;
    }
    // The order counts: the code goes into the field, the field gets the focus, and then an Enter
    // is played on it, which validates the code and moves on to the next filter. The date field
    // takes its chosen date by this same path.
    RunIgnoringErrors({
        [&] { if (t) t->setText(codigo.trimmed()); },
        [&] { if (t) t->setFocus(); },
        [&] { TxtFields_KeyDown(IndiceFiltro, 13, 0); },
        [&] { if (BusquedaCodigo1) BusquedaCodigo1->hide(); },
    });
}

void Frm_PlanillaEdt::BusquedaCodigo1_LostFocus()
{
    // Left for another control (a button, another field): what was typed in the search is the
    // field's text, and the field is validated with it as it is left.
    const int i = m_campoBusqueda;
    QLineEdit* t = m_eligiendo ? nullptr : TxtFields.value(i);
    // Read before the hiding, which moves the focus and may bring focusChanged back here; that
    // inner call finds the search closed and changes nothing.
    const bool visible = BusquedaCodigo1 && !BusquedaCodigo1->isHidden();
    // The field is the one eventFilter noted in m_campoBusqueda when the focus went into the
    // search. If it has the focus again the operator is back in it, so it is neither validated nor
    // given its resting colours. The date field does not take the typed text, which belongs to the
    // calendar's mask.
    RunIgnoringErrors({
        [&] { if (BusquedaCodigo1) BusquedaCodigo1->hide(); },
        [&] { if (visible && t && !EsCampoFecha(t)) t->setText(BusquedaCodigo1->TextoIngresado); },
        [&] { if (visible && t && !t->hasFocus()) TxtFields_Validate(i); },
        [&] { if (visible && t && !t->hasFocus()) TxtFields_LostFocus(i); },
    });
}

void Frm_PlanillaEdt::CmdConsultar(bool /*LSinKeyDown*/)
{
    QWidget* campo = CampoActual;
    const QString tag = campo ? TagOf(campo) : QString();
    if (BusquedaCodigo1) BusquedaCodigo1->hide();
    if (tag.isEmpty()) return;
    // Links a field's tag with the key column and the source of its list. flag is set for the
    // entries whose source is a whole SELECT statement and not the name of a table or view.
    struct Consulta {
        const char* tag;
        const char* clave;
        const char* origen;
        bool flag;
    };
    static const Consulta tabla[] = {
        {"ma_articulos", "idarticulo", "v_ma_articulos", false},
        {"ma_articulosdes", "descripcion", "v_ma_articulos", false},
        {"v_ta_rubros", "idrubro", "v_ta_rubros", false},
        {"v_ta_UNIDAD", "idUnidad", "v_ta_unidad", false},
        {"v_ta_tipoarticulo", "idtipo", "v_ta_tipoarticulo", false},
        {"vt_proveedores", "codigo", "vt_proveedores", false},
        {"v_ta_Familias", "IDFAMILIA", "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS order by idfamilia", true},
        {"Proveedores", "codigo", "vt_proveedores", false},
        {"UnidadMedida", "IdUnidad", "V_TA_UNIDAD", false},
        {"Rubros", "IdRubro", "V_TA_RUBROS", false},
        {"Tipos", "IdTipo", "V_TA_TIPOARTICULO", false},
        {"Marcas", "IdTipo", "V_TA_TIPOARTICULO", false},
        {"Familias", "IdFamilia", "SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA", true},
        {"Percepciones", "IdPercepcion", "V_TA_PERCEPCION", false},
        {"Monedas", "codigo", "TA_MONEDAS", false},
        {"CuentasContables", "codigo", "MA_CUENTAS", false},
    };
    for (const Consulta& c : tabla) {
        // Case is ignored, so "Ma_articulos" and "ma_articulos" reach the same entry; the first
        // match ends the search. A tag without an entry, such as the date field's "FECHA", opens
        // no list here.
        if (tag.compare(QLatin1String(c.tag), Qt::CaseInsensitive) != 0) continue;
        ExtConsulta& ec = gExtConsulta();
        ec.CampoClave = QString::fromLatin1(c.clave);
        ec.MuestraConsulta(QString::fromLatin1(c.origen), nullptr, QString(), QString(), QString(), QString(), c.flag ? 1 : 0);
        const QString elegido = ec.Seleccion();
        if (auto* t = qobject_cast<QLineEdit*>(campo)) t->setText(elegido.trimmed());
        break;
    }
    if (campo && campo->objectName().compare(QLatin1String("TXTFIELDS"), Qt::CaseInsensitive) == 0) {
        // Plays an Enter on the filter, so that a code taken from the list is validated and the
        // focus moves on, as if it had been typed.
        TxtFields_KeyDown(IndiceFiltro, 13, 0);
    } else if (campo && (campo == EditorCelda || campo->objectName().compare(QLatin1String("TxtEdit1"), Qt::CaseInsensitive) == 0)) {
        // The cell write-back belongs to the cell editing; here the editor gets the value and the focus.
        EditorCelda->show();
        EditorCelda->setFocus();
        // For the cell editor the Enter is announced through the grid's own signal, so that the
        // listeners which handle a typed value handle this one too.
        int k = 13, s = 0;
        emit KxDbGrid1->txtEditKeyDown(&k, &s);
    }
}

bool Frm_PlanillaEdt::eventFilter(QObject* o, QEvent* e)
{
    auto* t = qobject_cast<QLineEdit*>(o);
    // Just the fields of the TxtFields array are handled here. Other watched objects, the code
    // search among them, give -1 and go straight to the base class.
    const int i = t ? TxtFields.indexOf(t) : -1;
    if (i >= 0) {
        switch (e->type()) {
        case QEvent::FocusIn:
            TxtFields_GotFocus(i);
            // The field takes the focus with its text selected; the operator's first click in it
            // (the one that brought the focus, or one on a field the program moved to and filled,
            // as its "from" field does) would put the cursor where it fell and drop the selection,
            // so that typing went after the text: its release selects the text again.
            m_seleccionAlSoltar = i;
            break;
        case QEvent::MouseButtonRelease:
            if (m_seleccionAlSoltar == i) {
                // Lowered at the first release, so that a second click places the cursor as usual.
                m_seleccionAlSoltar = -1;
                // A selection dragged by the operator stays.
                if (!t->hasSelectedText()) t->setSelection(0, t->text().trimmed().size());
            }
            break;
        case QEvent::FocusOut:
            m_seleccionAlSoltar = -1;
            // The field's own code search takes the focus while the operator types: the field is
            // validated when the search is left, with what was typed there.
            if (enBusqueda(QApplication::focusWidget())) {
                // Remembered for BusquedaCodigo1_LostFocus, which needs to know which field the
                // search was opened from. The field keeps its validation pending and its active
                // colours meanwhile.
                m_campoBusqueda = i;
                break;
            }
            // Validation comes before the colours are reset; a field already settled by Enter
            // passes through without being looked up again.
            TxtFields_Validate(i);
            TxtFields_LostFocus(i);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // Returning true swallows the key, so that it does not reach the field at all.
            if (m_cargando) return true;
            m_seleccionAlSoltar = -1;
            // A key pressed as a shortcut is one until it is released, Ctrl let go first or not.
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) m_teclasAtajo.insert(k->key());
            else m_teclasAtajo.remove(k->key());
            // The shift of 25 turns Qt's modifier bits into small numbers: Shift gives 1, Ctrl 2
            // and Alt 4, so Ctrl+Shift is 3. This runs before the field gets the key, which is why
            // TxtFields_KeyDown still sees the old text.
            TxtFields_KeyDown(i, UtilVek::VirtualKey(k->key()), int(k->modifiers() >> 25));
            // Enter enters no character.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return true;
            break;
        }
        case QEvent::KeyRelease: {
            // With Ctrl+C the press stores C in m_teclasAtajo. If Ctrl is let go first, C is
            // released with no modifier and would pass for a typed letter; finding it in the set
            // is what keeps the search closed. The field already has its new text at this point.
            auto* k = static_cast<QKeyEvent*>(e);
            if (m_cargando) return true;
            // A shortcut (Ctrl+A, Ctrl+C ...) or a modifier alone edits nothing: it opens no search,
            // and the selection it made stays.
            if (m_teclasAtajo.remove(k->key()) || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
                k->key() == Qt::Key_Control ||
                k->key() == Qt::Key_Alt || k->key() == Qt::Key_Shift || k->key() == Qt::Key_Meta)
                break;
            // Every key the search knows (space, Backspace, Delete and the keypad as well).
            TxtFields_KeyUp(i, Rt_BusquedaCodigo::TeclaVirtual(k->key(), k->modifiers()), int(k->modifiers() >> 25));
            break;
        }
        default: break;
        }
    }
    // Reached by the events not swallowed above, so the field still does its own work with them.
    return QWidget::eventFilter(o, e);
}
