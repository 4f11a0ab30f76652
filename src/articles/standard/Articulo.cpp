// The standard article form's state: its controls, start-up, activation, clearing, detail
// switching, grid layouts, custom fields and the display of an article.
#include "Articulo.h"

#include <cmath>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModEtiquetaBalanza.h"
#include "ModFormato.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/window/ValidaCampos.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ModSesion.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "Rt_BusquedaCodigo.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// Blanks around the word and its case make no difference, and a blank setting is not a NO: an
// option tested this way stays on until the setting says NO.
bool esNO(const QString& v) { return v.trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0; }

// One statement with errors ignored: a failing step is skipped and the next one runs.
void ignora(const std::function<void()>& paso)
{
    // What the step did before it failed stays done. ProgramError and std::exception are swallowed
    // here, while any other kind of exception passes through to the caller. A return inside the
    // lambda ends that step and not the method around it.
    try {
        paso();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

// Rounded to the nearest whole twip, a half going to the even neighbour.
int redondeaPar(double v) { return int(std::nearbyint(v)); }

const char* const kIni = "ZM400qt.INI";

} // namespace

// ---- controls ------------------------------------------------------------------------------------------

Articulo::Articulo()
{
    m_recortaDataField = true;
    m_nombreFormulario = QStringLiteral("frmMA_Articulos");
    lblMensajeError = QStringLiteral("...");
    creaControles();
    // Comando answers true when it has dealt with a toolbar command. UtilVek1_click asks it before
    // trying its own names, so a command accepted here never reaches them.
    Comando = [this](const QString& t) { return ComandoGraba(t); };
    // An accepted code loads its price lists; a code or policy change locks what the policy derives.
    CargaListasDelCodigo = [this] { AceptaCodigoListas(); };
    // Every field is checked before a save.
    ValidaAntesDeGrabar = [this] { return DatosValidos(); };
    AplicaPoliticaPrecios = [this] { PoliticaEnabled(); };
    // The save writes the checked purchase lists, then (with the code taken again) the sale lists.
    GrabaListasMarcadas = [this](bool ventas) {
        if (!ventas) {
            GrabaListasPrecios(LvwCompras);
            return;
        }
        // The code is taken again from the field and cut to 25, the length the field table gives
        // IdArticulo, before GrabaListasPrecios runs for the sale lists.
        ArticuloLista = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
        GrabaListasPrecios(LvwVentas);
    };
    // All tabs start open and visible. Inicializa and DetalleOn narrow this later, so the arrays
    // must be filled before either of them runs.
    TabEnabled.fill(true);
    TabVisible.fill(true);
    SubTabEnabled.fill(true);
    SubTabVisible.fill(true);
    Tab3Enabled.fill(true);
    Tab3Visible.fill(true);
    // Names to show until Form_Load reads the settings NOM_PCLASE1 to NOM_PCLASE8. Index 0 is
    // class 1, so the first name is "Clase 1".
    for (int i = 0; i < 8; ++i)
        NOM_PCLASE[i] = QStringLiteral("Clase %1").arg(i + 1);
    lblPrecioSinIVA.fill(QStringLiteral("0"));
}

// Builds the controls as plain data from tables. A row's place in its table becomes the control's
// index, and other methods use some of those indexes as bare numbers.
void Articulo::creaControles()
{
    struct D {
        const char* campo;
        const char* tag;
        int largo;
    };
    // The order is fixed: TxtFields[0] is the code, 1 the description, 19 the image path, 54 the
    // supplier's article code and 69 URL1. A row inserted in the middle shifts every index after
    // it. Add new rows at the end and raise CantidadCampos with them: too many rows do not
    // compile, and too few leave empty entries at the end.
    static const D campos[CantidadCampos] = {
        {"IdArticulo", "V_ma_articulos", 25},  {"descripcion", "", 100},
        {"CodigoBarra", "", 25},               {"IdRubro", "v_ta_rubros", 4},
        {"IdTipo", "V_ta_tipoarticulo", 4},    {"PuntoPedido", "", 0},
        {"CuentaProveedor", "vt_proveedores", 15}, {"IdUnidad", "V_ta_unidad", 4},
        {"Costo", "", 0},                      {"Impuestos", "", 0},
        {"precio1", "", 0},                    {"precio2", "", 0},
        {"precio3", "", 0},                    {"precio4", "", 0},
        {"precio5", "", 0},                    {"PuntoMaximo", "", 0},
        {"Notas", "", 0},                      {"PoliticaPrecios", "V_ta_PoliticaPrecios", 0},
        {"TasaIVA", "", 0},                    {"RutaImagen", "", 100},
        {"Observaciones", "", 0},              {"CuentaContable", "MA_CUENTAS", 15},
        {"CuentaContableC", "MA_CUENTAS", 15}, {"IdFamilia", "V_TA_FAMILIAS", 15},
        {"UD_CPRA", "V_ta_unidad", 4},         {"UD_STOCK", "V_ta_unidad", 4},
        {"CodigoBarraDun", "", 25},            {"UD_Tte", "V_ta_unidad", 4},
        {"DescripAbrev", "", 100},             {"CostoInsumos", "", 4},
        {"precio6", "", 0},                    {"precio7", "", 0},
        {"UTILIDAD", "", 0},                   {"IdCategoria", "V_TA_CATEGORIAarticulo", 0},
        {"CodigoBarra4", "", 25},              {"UMCB4", "V_ta_unidad", 4},
        {"CodigoBarra2", "", 25},              {"UMCB2", "V_ta_unidad", 4},
        {"CodigoBarra3", "", 25},              {"UMCB3", "V_ta_unidad", 4},
        {"CodigoBarra1", "", 25},              {"UMCB1", "V_ta_unidad", 4},
        {"Kilos", "", 0},                      {"M3", "", 0},
        {"precio8", "", 0},                    {"Dto1", "", 0},
        {"Dto2", "", 0},                       {"Dto3", "", 0},
        {"Dto4", "", 0},                       {"Dto5", "", 0},
        {"Rec1", "", 0},                       {"Rec2", "", 0},
        {"Rec3", "", 0},                       {"Presentacion", "", 100},
        {"CodigoArtProveedor", "", 15},        {"Ancho", "", 0},
        {"Espesor", "", 0},                    {"Largo", "", 0},
        {"Utl_P1", "", 0},                     {"Utl_P2", "", 0},
        {"Utl_P3", "", 0},                     {"Utl_P4", "", 0},
        {"Utl_P5", "", 0},                     {"Utl_P6", "", 0},
        {"Utl_P7", "", 0},                     {"Utl_P8", "", 0},
        {"ITC", "", 0},                        {"Ubicacion_Habitual", "", 15},
        {"Procedencia", "", 15},               {"URL1", "", 100},
        {"FhUltimoCosto", "", 0},              {"FhAlta", "", 0},
        {"NLCCuentaProveedor", "vt_proveedores", 15}, {"NLCCodigoArt", "", 25},
        {"NLCCosto", "", 0},
    };
    // Numeric fields whose names share no prefix. The families precio, Dto, Rec and Utl_P are
    // recognised by their first letters when the fields are built below.
    static const QStringList numericos = {
        QStringLiteral("PuntoPedido"), QStringLiteral("PuntoMaximo"), QStringLiteral("Costo"),
        QStringLiteral("Impuestos"),   QStringLiteral("TasaIVA"),     QStringLiteral("CostoInsumos"),
        QStringLiteral("UTILIDAD"),    QStringLiteral("Kilos"),       QStringLiteral("M3"),
        QStringLiteral("ITC"),         QStringLiteral("NLCCosto")};
    TxtFields.clear();
    for (const D& d : campos) {
        Campo c = NuevoCampo(QStringLiteral("TxtFields"), d.campo, d.tag, d.largo);
        // The prefix tests ignore case and cover the numbered families, such as precio1 to
        // precio8. A new field whose name begins with one of these prefixes becomes numeric
        // without being listed, while PoliticaPrecios stays text because it does not begin with
        // precio.
        c.Numerico = numericos.contains(c.DataField, Qt::CaseInsensitive) ||
                     c.DataField.startsWith(QLatin1String("precio"), Qt::CaseInsensitive) ||
                     c.DataField.startsWith(QLatin1String("Dto"), Qt::CaseInsensitive) ||
                     c.DataField.startsWith(QLatin1String("Rec"), Qt::CaseInsensitive) ||
                     c.DataField.startsWith(QLatin1String("Utl_P"), Qt::CaseInsensitive);
        TxtFields << c;
    }
    TxtFields[19].ToolTip = QStringLiteral("Ubicacion de la imagen");
    TxtFields[54].ToolTip = QStringLiteral("Este es el codigo de articulo que utiliza el proveedor");
    TxtFields[68].ToolTip = QStringLiteral("Procedencia / Origen del producto");
    // CostoInsumos, FhUltimoCosto and FhAlta are not for typing. DetalleOn enables every field
    // when it opens the detail, so it has to close these three again by name.
    TxtFields[29].Enabled = TxtFields[70].Enabled = TxtFields[71].Enabled = false;

    // The order is fixed here too: MuestraArticulo tests 8 (UsaTalle) and 9 (PideMedidas) by
    // index, and runs the click rules in this order when it loads the flags.
    static const char* const checks[CantidadChecks][2] = {
        {"Suspendido", "De Baja / Bloqueado"},
        {"UsaSerie", "Usa Nº Serie"},
        {"UsaLote", "Usa Lote"},
        {"Exento", "Es Exento de IVA"},
        {"Perecedero", "Perecedero"},
        {"Pesable", "Producto para Balanza"},
        {"SuspendidoV", "Bloquear para Ventas"},
        {"SuspendidoC", "Bloquear para Compras"},
        {"UsaTalle", "Usa Talle"},
        {"PideMedidas", "Pide Medidas"},
        {"EnComodato", "En Comodato"},
        {"PideEquivalencia", "Pide Equivalencia"},
        {"NO_CONTROLA_STOCK", "NO Controla Stock"},
        {"InsertaObserv", "Insertar al cargar un presupuesto"},
        {"url1", "Mostrar en tienda web"},
    };
    CargaChecks(checks);
    ChkFields[8].Visible = false;
    // Check 14 and text field 69 stand for the same column, url1. The text field is the one shown
    // at first, and Form_Load swaps them when PROCEDENCIACOMOID is SI.
    ChkFields[14].Visible = false;

    TxtCoeficiente.clear();
    // Index 0 is the purchase unit, 1 the stock unit and 2 the UD_TTE unit. muestraCoeficientes
    // fills them by these positions.
    for (const char* f : {"CoefCpra", "CoefStk", "CoefTTe"}) {
        Campo c;
        c.Nombre = QStringLiteral("TxtCoeficiente");
        c.DataField = QString::fromLatin1(f);
        c.Texto = QStringLiteral("0.00");
        c.Numerico = true;
        TxtCoeficiente << c;
    }
    txtCoefEAN.clear();
    // The array runs 4, 1, 2, 3, so an index does not tell the barcode number. muestraCoeficientes
    // takes the number from the last character of DataField instead.
    for (const char* f : {"CoefEAN4", "CoefEAN1", "CoefEAN2", "CoefEAN3"}) {
        Campo c;
        c.Nombre = QStringLiteral("txtCoefEAN");
        c.DataField = QString::fromLatin1(f);
        c.Numerico = true;
        txtCoefEAN << c;
    }
    // Each pair joins a code field to the column that describes it, which is kept in Tag. UD_TTE
    // is written UD_Tte in the text field table, so a comparison between the two must ignore case.
    static const char* const desc[15][2] = {
        {"IdTipo", "descripcion"},          {"IdRubro", "Descripcion"},        {"IdUnidad", "descripcion"},
        {"CuentaProveedor", "Razon_Social"}, {"PoliticaPrecios", "descripcion"}, {"CuentaContable", "Descripcion"},
        {"CuentaContableC", "Descripcion"}, {"IdFamilia", "Descripcion"},      {"UD_CPRA", "descripcion"},
        {"UD_STOCK", "descripcion"},        {"UD_TTE", "descripcion"},         {"UMCB4", "Descripcion"},
        {"UMCB2", "Descripcion"},           {"UMCB3", "Descripcion"},          {"UMCB1", "Descripcion"},
    };
    lblDesc.clear();
    for (const auto& d : desc) {
        Campo c;
        c.Nombre = QStringLiteral("lblDesc");
        c.DataField = QString::fromLatin1(d[0]);
        c.Tag = QString::fromLatin1(d[1]);
        lblDesc << c;
    }
    // The cell editors start empty and hidden. TxtEdit2 and txtEdit3 are also used without being
    // shown: the loads of inputs and tasks pass each value through them to run its validation.
    for (auto [editor, nombre] : {std::pair{&TxtEdit2, "TxtEdit2"}, std::pair{&txtEdit3, "txtEdit3"},
                                  std::pair{&txtEdit, "txtEdit"}}) {
        *editor = Campo();
        editor->Nombre = QString::fromLatin1(nombre);
        editor->Visible = false;
    }
    MSFlexGrid1.Nombre = QStringLiteral("MSFlexGrid1");
    MSFlexGrid2.Nombre = QStringLiteral("MSFlexGrid2");
    MSFlexGrid4.Nombre = QStringLiteral("MSFlexGrid4");
    MSFlexGrid5.Nombre = QStringLiteral("MSFlexGrid5");
    // Rows come first and columns second. Grids 2 and 4 start with the heading and one blank line,
    // which the first record loaded will take.
    MSFlexGrid2.Limpia(2, 6);
    MSFlexGrid4.Limpia(2, 5);
    MSFlexGrid5.Limpia(1, 2);
}


QString Articulo::importe(const QString& texto) const { return ModFormato::FmtMoneda(texto, int(mDecimales), false, 0); }

// Sets a check as if it had been clicked, but runs the click rule only on a real change. The value
// is stored before the rule runs, so the rule sees the new state, and a rule that sets the same
// value again stops at the first test instead of looping.
void Articulo::fijaCheck(int index, int valor)
{
    if (ChkFields[index].Value == valor)
        return;
    ChkFields[index].Value = valor;
    ChkFields_Click(index);
}

// Follows the same pattern as fijaCheck. The heading and widths of the inputs grid depend on this
// value, so InicializaGrids has to run after it changes.
void Articulo::fijaChkInsumosPorPorcentaje(int valor)
{
    if (ChkInsumosPorPorcentaje == valor)
        return;
    ChkInsumosPorPorcentaje = valor;
    ChkInsumosPorPorcentaje_Click();
}

// Same pattern again: writing chkCosto directly would skip its click rule, so the loading and
// clearing code goes through here.
void Articulo::fijaChkCosto(int valor)
{
    if (chkCosto == valor)
        return;
    chkCosto = valor;
    chkCosto_Click();
}

// Same pattern again. MuestraArticulo sets it to 1 when the article's procedencia is PRODUCCION
// and to 0 otherwise.
void Articulo::fijaChkProduccion(int valor)
{
    if (ChkProduccion == valor)
        return;
    ChkProduccion = valor;
    ChkProduccion_Click();
}

// ---- start-up ------------------------------------------------------------------------------------------------

void Articulo::Form_Load()
{
    // Short form for settings whose outer blanks must not count, such as paths and codes. Settings
    // read with Cfg alone keep their blanks.
    auto cfgT = [](const char* clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
    InicializaGrids();
    // Both search switches are read under ignora, so a failed read leaves the switch as it was and
    // the start goes on.
    ignora([&] { DeshabilitarBCArticulos = EsSIRecortado(Rt_BusquedaCodigo::sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt"))); });
    ignora([&] { DeshabilitarBCTodos = EsSIRecortado(Rt_BusquedaCodigo::sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo"))); });
    BusquedaCodigo1Visible = false;

    mWSArticulos = Cfg(QStringLiteral("WSArticulos"));
    mClase2ConIVA = EsSIRecortado(Cfg(QStringLiteral("Clase2ConIVA")));
    mCotizarBolsas = EsSIRecortado(Cfg(QStringLiteral("CotizarBolsas")));
    mRutaImagenes = cfgT("RutaImagenes");
    // A blank folder setting is filled with the default and read back, so the form works with what
    // was really stored. If the write does not take, the path stays empty.
    if (mRutaImagenes.isEmpty()) {
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
        mRutaImagenes = cfgT("RutaImagenes");
    }
    ModEtiquetaBalanza::gTipoEAN = cfgT("TIPOEAN");
    // The width of the article code inside a scale label is the number of letters C in the
    // pattern, in either case. Six of them give 6; a blank pattern, or one with no C, falls back
    // to 5.
    mDigitosCodigoEAN = int(ModEtiquetaBalanza::gTipoEAN.count(QLatin1Char('C'), Qt::CaseInsensitive));
    if (mDigitosCodigoEAN == 0)
        mDigitosCodigoEAN = 5;
    // A name made only of blanks counts as missing and gives "Clase 1" to "Clase 8". A real name
    // is kept as stored, blanks included.
    for (int i = 0; i < 8; ++i) {
        const QString v = Cfg(QStringLiteral("NOM_PCLASE%1").arg(i + 1));
        NOM_PCLASE[i] = v.trimmed().isEmpty() ? QStringLiteral("Clase %1").arg(i + 1) : v;
    }
    // Kept as text and tested for SI in DetalleOn. It has to be read before Inicializa below,
    // because Inicializa calls DetalleOn.
    mNoModPreciosDesdeMaestro = cfgT("NoModPreciosDesdeMaestro");
    mCuentaContableDefecto = Cfg(QStringLiteral("ART_CuentaContable"));
    mCuentaContableCDefecto = Cfg(QStringLiteral("ART_CuentaContableC"));
    mRellenarCodigo = EsSIRecortado(Cfg(QStringLiteral("ART_RellenarCodigo")));
    // The text is turned into a number and rounded to a whole width. Inicializa applies it only
    // when ART_RellenarCodigo is SI and the width is above 0, so a blank setting limits nothing.
    mAnchoCodigo = int(std::lround(gExtUtil().ValorCurrency(Cfg(QStringLiteral("ART_AnchoCodigo"))).toDouble()));
    mCodigoBarraAutomatico = EsSIRecortado(Cfg(QStringLiteral("CodigoBarraAutomatico")));
    mClase2ConIvaCalculo = EsSIRecortado(Cfg(QStringLiteral("Clase2ConIva")));
    mClasePrecioCigarrillo =
        int(std::lround(gExtUtil().ValorCurrency(Cfg(QStringLiteral("CLASEPRECIOCIGARRILLO"))).toDouble()));
    mPreciosConIVA = EsSIRecortado(Cfg(QStringLiteral("MaestroArticuloConIva")));
    mDecimales = float(gExtUtil().ValorCurrency(Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    mClaseListaProvRedondeo = cfgT("CLASEPRECIOLISTAPROV");
    if (mClase2ConIvaCalculo) {
        lblPreciosIvaVisible = true;
        lblPreciosIva = QStringLiteral("Clase 2 con Iva - Clase 1 Neto según Clase 2 (Cálculo Automático)");
    }
    // This test comes second on purpose of precedence: with both settings on, its text replaces
    // the one about class 2.
    if (mPreciosConIVA) {
        lblPreciosIvaVisible = true;
        lblPreciosIva = QStringLiteral("Todos los precios de venta informados incluyen IVA");
    }

    // Everything Inicializa uses from the settings above must be set by now. It also opens
    // mRegistro, which the custom fields grid needs two lines further down, there without values.
    Inicializa();
    CargaCombosTalleColor();
    AsignarPersonalizados(MSFlexGrid5, mRegistro, false);

    // An article named on the command line is put in the code field and sent through the key
    // handler with key code 13, the same path a code picked in the search takes.
    const QString id = Articulos::ItemLineaComando(QStringLiteral("@IdArticulo"));
    if (!id.isEmpty()) {
        SetTexto(QStringLiteral("IdArticulo"), id);
        TxtFields_KeyDown(IndiceCampo(QStringLiteral("IdArticulo")), 13, 0);
    }
    ignora([&] { CargaMoneda(); });
    AbrirRecordset(mTablaActiva);
    mConsultaPorCodigo = EsSIRecortado(Cfg(QStringLiteral("ConsultaPorCodigo")));
    DatosUsuario();
    if (!mModificaPrecios)
        TabEnabled[TabDatos] = false;
    LblUsuario = ModGlobal::gUsuarioSistema.isEmpty() ? ModGlobal::gSeccionIni : ModGlobal::gUsuarioSistema;

    mClasePrecioListaProv = cfgT("ClasePrecioListaProv");
    // The discounts and surcharges show only when the setting is not NO and a supplier list class
    // is configured. A blank MultiplesDescuentosArticulos therefore does not hide them, but a
    // blank class does.
    if (esNO(Cfg(QStringLiteral("MultiplesDescuentosArticulos"))) || mClasePrecioListaProv.isEmpty()) {
        LblDescuentosVisible = false;
        for (const char* f : {"Dto1", "Dto2", "Dto3", "Dto4", "Dto5", "Rec1", "Rec2", "Rec3"})
            CampoDe(QString::fromLatin1(f))->Visible = false;
    }
    MuestraCuentasImputacion(CuentasImputacionEnabled);
    mCategorias = QVariantList{QVariant()};

    // A parameter that starts with PEA, in any case, carries an article code behind it: "PEA1234"
    // loads article 1234. The three letters are cut off before the code goes into the field.
    if (ModGlobal::gParametroAdicional.left(3).compare(QLatin1String("PEA"), Qt::CaseInsensitive) == 0) {
        SetTexto(QStringLiteral("IDARTICULO"), ModGlobal::gParametroAdicional.mid(3));
        TxtFields_KeyDown(IndiceCampo(QStringLiteral("IDARTICULO")), 13, 0);
    }
    mUsaComodato = EsSIRecortado(Cfg(QStringLiteral("UsaComodato")));
    CheckDe(QStringLiteral("ENCOMODATO"))->Visible = mUsaComodato;
    Theme = int(gExtUtil().ValorLong(Cfg(QStringLiteral("THEME"))));
    cmdTallesCaption = EsSIRecortado(Cfg(QStringLiteral("SincronizaPrecios"))) ? QStringLiteral("Lados")
                                                                        : QStringLiteral("Talles / Colores");
    UsaProcedenciaComoId = EsSIRecortado(Cfg(QStringLiteral("PROCEDENCIACOMOID")));
    // The text field is emptied as well as hidden, because the check takes over its column and a
    // hidden value should not linger in it.
    if (UsaProcedenciaComoId) {
        ChkFields[14].Visible = true;
        TxtFields[69].Visible = false;
        TxtFields[69].Texto.clear();
        Label7Visible = false;
    }
    // The fields have changed since Inicializa took its sample, so a new one is taken as the last
    // step. Without it, values set by the start itself could pass for changes by the operator.
    Cargado = true;
    TomaMuestra();
}

void Articulo::CargaCombosTalleColor()
{
    // The list and its combo are filled together and must keep the same order: MuestraArticulo
    // looks a stored value up in the list and uses its position as the combo index.
    CargaListaConfiguracion(QStringLiteral("TallesHabilitados"), mTalles, dpdTalle);
    CargaListaConfiguracion(QStringLiteral("ColoresHabilitados"), mColores, dpdColor);
    ignora([&] {
        // Each entry ends with its one-letter code after 100 blanks. The code can be read from the
        // last character, while the text in front stays readable.
        const QString blancos(100, QLatin1Char(' '));
        dpdSexo.Items.clear();
        const bool lados = EsSIRecortado(Cfg(QStringLiteral("SincronizaPrecios")));
        const QStringList items = lados ? QStringList{QStringLiteral("D - DERECHA"), QStringLiteral("I - IZQUIERA"),
                                                      QStringLiteral("U - UNICO / INDISTINTO")}
                                        : QStringList{QStringLiteral("H - HOMBRE"), QStringLiteral("M - MUJER"),
                                                      QStringLiteral("U - UNISEX"), QStringLiteral("J - JUNIOR"),
                                                      QStringLiteral("O - OTROS")};
        for (const QString& s : items)
            dpdSexo.Items << s + blancos + s.at(0);
    });
    for (Combo* c : {&dpdTalle, &dpdColor, &dpdSexo})
        c->ListIndex = c->Items.isEmpty() ? -1 : 0;
}

// Sets mModificaPrecios from the row of the current user. A user without a row, a missing column
// and a null all grant the right; only a stored value that reads as 0 takes it away.
void Articulo::DatosUsuario()
{
    RecordsetPtr rs;
    // A failure of the look-up leaves the right as it was and the program going.
    try {
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_Usuarios with(nolock) WHERE LTRIM(RTRIM(Nombre)) = ") +
                                 Q(ModGlobal::gUsuarioSistema.trimmed()),
                             rs);
    } catch (...) {
        return;
    }
    // The database layer can also report a failure by its flag instead of throwing. That case
    // leaves the right untouched too, just like the exception above.
    if (gDB().FalloUltimaSentencia || !rs || !rs->isOpen())
        return;
    if (rs->eof()) {
        mModificaPrecios = true;
        LblUsuario.clear();
    } else {
        const QVariant v = rs->hasField(QStringLiteral("V_ModificaPrecio")) ? rs->field(QStringLiteral("V_ModificaPrecio"))
                                                                              : QVariant();
        mModificaPrecios = v.isNull() ? true : gExtUtil().ValorLong(v) != 0;
        LblUsuario = mModificaPrecios ? gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Nombre")))
                                      : QStringLiteral("(No autorizado para modificar precios) ");
    }
    gDB().CierraRecordset(rs);
}

// Opens one row of the table into mRegistro and repeats for as long as the operator answers Retry.
// Abort and Ignore both return without a usable record, so whoever reads mRegistro must check it
// first, as MuestraArticulo does. The name goes into the statement unquoted and must be that of a
// table or view.
void Articulo::AbrirRecordset(const QString& tablaActiva)
{
    for (;;) {
        gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tablaActiva, mRegistro, nullptr, 2, 3);
        if (!gDB().FalloUltimaSentencia)
            return;
        const int r = gExtUtil().TratamientoErrores(gDB().UltimoError, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                                    QStringLiteral("Abrir Recordset"));
        if (r != MsgBoxResult::Retry)
            return;
    }
}

// ---- activation, keys, closing ---------------------------------------------------------------------------

void Articulo::Form_Activate()
{
    // Only a form opened from another one acts here: the caller leaves the code in field 0 and
    // each activation loads it again. The tab is chosen after the key handler, so that a tab set
    // during the load does not win.
    ignora([&] {
        if (pLlamadaInterna) {
            TxtFields_KeyDown(0, 13, 0);
            if (pLlamadaPrecios) {
                Tab = TabDatosGenerales;
                SubTab = SubPrecios;
            }
        }
    });
}

void Articulo::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyAnalisis)
        KeyAnalisis(KeyCode);
    // Jumps to the prices. Writing Tab or SubTab runs no rule by itself, so both click methods are
    // called as well, the outer tab first.
    if (KeyCode == 123) {
        Tab = TabDatosGenerales;
        SSTab1_Click(TabDatosGenerales);
        SubTab = SubPrecios;
        SSTab2_Click(SubPrecios);
    }
}

// Closes in two ways. Called from another form, it only hides, and the global objects stay alive
// for the caller. On its own, it releases them, drops the record and ends the program.
void Articulo::Form_Unload()
{
    if (pLlamadaInterna) {
        if (OcultaFormulario)
            OcultaFormulario();
        return;
    }
    ModSesion::LiberaObjetosGlobales();
    mRegistro.reset();
    if (OcultaFormulario)
        OcultaFormulario();
    TerminateProgram(0);
}

// The key carries the section name in front, so each section keeps its own choice. Inicializa
// reads it back under the same key, and the two must be changed together. A value other than 0
// means that the fields are kept from one article to the next.
void Articulo::ChkLimpiar_Click()
{
    // A failed write of the setting is no reason to stop the form.
    ignora([&] {
        ExtIni().GrabaIni(QString::fromLatin1(kIni), ModGlobal::gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"),
                          QStringLiteral("Valor"), QString::number(ChkLimpiar));
    });
}

// Puts the chosen code in the field the search was opened for and runs the key handler, as if it
// had been typed there. An index outside the fields is ignored.
void Articulo::BusquedaCodigo1_CodigoSeleccionado(const QString& codigo)
{
    ignora([&] {
        if (mIndiceCampo < 0 || mIndiceCampo >= TxtFields.size())
            return;
        TxtFields[mIndiceCampo].Texto = codigo.trimmed();
        if (Enfoca)
            Enfoca(mIndiceCampo);
        TxtFields_KeyDown(mIndiceCampo, 13, 0);
    });
    // Stands outside the guarded step, so the search closes even when the index was not valid or
    // the key handler failed.
    BusquedaCodigo1Visible = false;
}

// ---- tabs and the browse list ------------------------------------------------------------------------------

void Articulo::SSTab1_Click(int nuevo)
{
    Tab = nuevo;
    // The list is hidden on every change of tab and shown again only if the new tab is
    // TabPlanilla, so it cannot stay on top of another tab.
    ignora([&] { KxDbGrid1Visible = false; });
    ignora([&] {
        if (nuevo == TabInsumos) {
            ConsultaEnabled = true;
            // Points at a member of this form and does not own it; the pointer is good only while
            // the form lives.
            EnfocarGrilla = &MSFlexGrid2;
        }
    });
    ignora([&] {
        if (nuevo == TabPlanilla) {
            KxDbGrid1Visible = true;
            CargaTabArti();
        }
    });
}

// Loads the browse list only when it seems not to be loaded: with 3 rows or more it is left alone,
// with 2 or fewer CargaPlanilla runs. If nobody supplies FilasPlanilla, it loads on every visit.
void Articulo::CargaTabArti()
{
    // A load that fails leaves the list empty; the form goes on.
    ignora([&] {
        if (FilasPlanilla && FilasPlanilla() > 2)
            return;
        if (CargaPlanilla)
            CargaPlanilla();
    });
}

// Focus goes to the cost, or to Impuestos when the cost is locked. The prices are recalculated in
// either case, even with no Enfoca set.
void Articulo::SubPreciosElegido()
{
    if (Enfoca) {
        const int c = IndiceCampo(QStringLiteral("COSTO"));
        Enfoca(TxtFields[c].Enabled ? c : IndiceCampo(QStringLiteral("Impuestos")));
    }
    RecalculaPrecios();
}


// ---- toolbar ----------------------------------------------------------------------------------------------

void Articulo::UtilVek1_click(const QString& Tag)
{
    // Both answers are cleared first, so that a caller reading them afterwards never sees the
    // result of an earlier command.
    pAceptar = pCancelar = false;
    const QString t = Tag.trimmed();
    auto es = [&](const char* x) { return t.compare(QLatin1String(x), Qt::CaseInsensitive) == 0; };
    // The first match wins, and the names are compared without blanks or case. Except where a
    // branch returns early, the form ends on the general data tab, even after a command nobody
    // knows.
    if (Comando && Comando(t)) {
        // taken by the save's part
    } else if (es("CARGARAPIDA") || es("Carga Rapida")) {
        CmdBaseMaestra_Click();
    } else if (es("NUEVO")) {
        // Inicializa sets mAlta to false, so the flag for a new article has to be raised after it
        // and not before.
        Inicializa();
        mAlta = true;
    } else if (es("CANCELAR")) {
        mGrabando = false;
        // In a form opened by another one, cancelling means closing. The inner call asks about
        // unsaved changes and sets pCancelar; returning at once keeps this form from being cleared
        // as well.
        if (pLlamadaInterna) {
            UtilVek1_click(QStringLiteral("CERRAR"));
            return;
        }
        Inicializa();
    } else if (es("CERRAR")) {
        // If the operator decides to stay, nothing is touched: the tab remains where it was and
        // pCancelar stays false.
        if (!ConfirmaAbandono())
            return;
        // For a form opened by another one this only hides it, and pCancelar then tells the caller
        // how it ended.
        Form_Unload();
        pCancelar = true;
    } else if (es("CONSULTAR")) {
        ConsultaCampo();
    }
    Tab = TabDatosGenerales;
}

// ---- clearing ------------------------------------------------------------------------------------------------

void Articulo::LimpiaFormulario()
{
    for (Campo& c : TxtFields)
        c.Texto.clear();
    // The categories go with the field that shows them.
    mCategorias = QVariantList{QVariant()};
    // Written directly, so no click rule runs here. Inicializa runs those rules beforehand by
    // passing every check through fijaCheck.
    for (Check& k : ChkFields)
        k.Value = 0;
    txtCodigoBarra.clear();
    TxtDiasCaducidad.clear();
}

// Brings the form back to the state where it waits for a code. The order matters: the user's right
// and the settings come first, then the clearing, then DetalleOn, and the sample for unsaved
// changes at the very end.
void Articulo::Inicializa()
{
    mReintentosPrecio = 0;
    mAlta = mBaja = mModificacion = mImagenModificada = false;
    mTablaActiva = QStringLiteral("V_MA_Articulos");
    AbrirRecordset(mTablaActiva);
    UtilidadEnabled();
    DatosUsuario();
    if (!mModificaPrecios)
        TabEnabled[TabDatos] = false;
    {
        // The value is normalised to 1 or 0 and the click rule runs only when the setting differs
        // from what is shown.
        const int respeta = EsSIRecortado(Cfg(QStringLiteral("RespetaPorcentaje"))) ? 1 : 0;
        if (respeta != ChkRespetaPorcentaje) {
            ChkRespetaPorcentaje = respeta;
            ChkRespetaPorcentaje_Click();
        }
    }
    mCostoConIVA = EsSIRecortado(Cfg(QStringLiteral("MaestroArticuloCostoConIVA")));
    KxDbGrid1Visible = false;
    // With ChkLimpiar on, the data of the last article stays as the starting point for the next
    // one. It is read once here, so the whole clearing follows a single answer even though
    // ChkLimpiar may change further down.
    const bool mantener = ChkLimpiar != 0;
    if (!mantener)
        for (int i = 0; i < ChkFields.size(); ++i)
            fijaCheck(i, 0);
    // Barcodes and the supplier's article code belong to one article, so they are dropped even
    // when the rest is kept. Otherwise the next article would start with the codes of the previous
    // one.
    if (mantener) {
        for (const char* f : {"CODIGOBARRA", "CodigoBarraDun", "CodigoArtProveedor"})
            CampoDe(QString::fromLatin1(f))->Texto.clear();
    } else {
        LimpiaFormulario();
    }
    // The currency returns to the first entry only if another one is selected, so its click rule
    // does not run without need.
    if (!mantener && CmbMonedaVisible && !CmbMoneda.Items.isEmpty() && CmbMoneda.ListIndex != 0) {
        CmbMoneda.ListIndex = 0;
        CmbMoneda_Click();
    }
    mCostoInicial = Currency();
    // With ChkLimpiar on, this still blanks the two dates that must not pass to another article.
    InicializaDetalle();

    auto oculta = [&](const char* clave, const char* campo) {
        // Visible unless the setting says NO, so an installation that never set it shows the
        // check.
        CheckDe(QString::fromLatin1(campo))->Visible = !esNO(Cfg(QString::fromLatin1(clave)));
    };
    oculta("UsaNroSerie", "UsaSerie");
    oculta("UsaNroLote", "UsaLote");
    oculta("UsaProductosExentos", "Exento");
    const QString v = Cfg(QStringLiteral("ValidaFamilia")).trimmed();
    // A blank setting counts as SI: the family is validated unless it is turned off explicitly.
    mValidaFamilia = v.isEmpty() ? QStringLiteral("SI") : v;
    const QString nombre = Cfg(QStringLiteral("NombreArticulos")).trimmed();
    lblNombreArticulo = nombre.isEmpty() ? QStringLiteral("Código") : NombrePropio(nombre);
    mClasePrecioVenta = Cfg(QStringLiteral("ClasePrecioVenta"));
    Campo* utilidad = CampoDe(QStringLiteral("UTILIDAD"));
    // Without a sale price class the profit field has no use and is hidden. Visible is what lasts
    // here, since DetalleOn sets Enabled again on every text field.
    if (mClasePrecioVenta.trimmed().isEmpty()) {
        mClasePrecioVenta.clear();
        utilidad->Enabled = false;
        utilidad->Visible = false;
        UtilidadLabelVisible = false;
    } else {
        utilidad->Enabled = true;
        utilidad->Visible = true;
        UtilidadLabelVisible = true;
    }
    // Builds labels such as "1: Clase 1". RotulosConfigurados receives the first two of them
    // below, so they must be complete before that call.
    for (int i = 0; i < 8; ++i)
        lblClase[i] = QStringLiteral("%1: ").arg(i + 1) + NOM_PCLASE[i];
    TxtDiasCaducidad.clear();
    fijaChkProduccion(0);
    RotulosConfigurados(lblClase[0], lblClase[1], mClase2ConIVA, CmdAumentoGlobalCaption, lbRubroCaption);
    // Closes the detail and opens the code field. It has to follow the block above, which enables
    // UTILIDAD on its own.
    DetalleOn(false);
    InicializaGrids();
    {
        int leido = 0;
        ignora([&] {
            const ExtIni ini;
            leido = int(gExtUtil().ValorLong(ini.LeeIni(QString::fromLatin1(kIni),
                                                         ModGlobal::gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"),
                                                         QStringLiteral("Valor"), QStringLiteral("0"))));
        });
        // A value other than 0 counts as 1 and a failed read gives 0. When the result differs from
        // the check, the click method writes it back in this normalised form.
        leido = leido != 0 ? 1 : 0;
        if (leido != ChkLimpiar) {
            ChkLimpiar = leido;
            ChkLimpiar_Click();
        }
    }
    // The default unit goes only into a blank field, so a unit kept from the last article
    // survives.
    if (Texto(QStringLiteral("IdUnidad")).trimmed().isEmpty())
        SetTexto(QStringLiteral("IdUnidad"), Cfg(QStringLiteral("UNIDADDEMEDIDADEFAULT")).trimmed());
    FijaToolTipTasaIva(Cfg(QStringLiteral("PIVA")), TasaIvaToolTip);
    mCostoConfirmado = Currency();
    mPoliticaAlCargar.clear();
    Precio1Cian = mClase2ConIVA;
    Tab = TabDatosGenerales;
    SubTab = SubDatosGenerales;
    imglogo = QImage();
    PicLogo = QImage();
    MSFlexGrid1.Limpia(1, 0);
    lblCosto.clear();
    // Goes through the setter so that the click rule undoes what a tick had changed on the form.
    fijaChkCosto(0);
    fijaChkInsumosPorPorcentaje(0);
    CmdCotizarVisible = mCotizarBolsas;
    for (Campo& c : TxtCoeficiente)
        c.Texto = QStringLiteral("0");
    TxtCondicionMayor.clear();
    TxtCondicionClase.clear();
    txtCodigoBarra.clear();
    // Anything but SI hides the tasks, and the inputs grid is given the height of the form less
    // 2800 instead.
    if (!EsSIRecortado(Cfg(QStringLiteral("UsaTareasEnArticulos")))) {
        lblTareasVisible = false;
        MSFlexGrid4Visible = false;
        MSFlexGrid2Alto = AltoFormulario - 2800;
    } else {
        lblTareasVisible = true;
        MSFlexGrid4Visible = true;
        MSFlexGrid2Alto = 0;
    }
    Tab3Enabled[SubUsaTalle] = Tab3Enabled[SubPideMedidas] = false;
    SubTab3 = SubImputacion;
    // Asking for measures is offered only with gMaderera on. The check is hidden together with its
    // tab, so that neither can be reached without the other.
    if (!ModCfgMasUsadas::gMaderera) {
        Tab3Visible[SubPideMedidas] = false;
        CheckDe(QStringLiteral("PIDEMEDIDAS"))->Visible = false;
    }
    // The limit is set only for codes that get filled up to a width; in other cases
    // CodigoMaxLength stays as it is.
    if (mRellenarCodigo && mAnchoCodigo > 0)
        CodigoMaxLength = mAnchoCodigo;
    // Starts with a single empty entry instead of an empty list, the same shape mCategorias has
    // when there are no categories.
    mDocumentos = QVector<DocumentoRelacionado>{DocumentoRelacionado()};
    ListView1.clear();
    ListView1Seleccion = -1;
    ChkIVA0 = 0;
    const int clase = int(Rt::Val(mClasePrecioListaProv));
    // The profit field of the supplier list class is hidden: class "3" hides Utl_P3. A blank or
    // non-numeric setting reads as 0 and hides nothing, and the range test keeps the name within
    // the eight existing fields.
    if (clase > 0 && clase <= 8) {
        Campo* u = CampoDe(QStringLiteral("Utl_P") + mClasePrecioListaProv.trimmed());
        if (u->Visible)
            u->Visible = false;
    }
    // What the form shows now is what the operator may leave without a question.
    TomaMuestra();
}

// Read the parameter the other way round from its name: true opens the detail for editing and
// false closes it.
void Articulo::DetalleOn(bool Off)
{
    for (Campo& c : TxtFields)
        ignora([&] { c.Enabled = Off; });
    ignora([&] { cmdTallesEnabled = Off; });
    for (Check& k : ChkFields)
        ignora([&] { k.Enabled = Off; });
    // The loop above treated field 0 like the others. It must be the opposite: the code can be
    // changed only while the detail is closed, so it cannot be altered in the middle of an edit.
    ignora([&] { TxtFields[0].Enabled = !Off; });
    NuevoEnabled = !Off;
    CancelarEnabled = BorrarEnabled = GrabarEnabled = Off;
    CerrarEnabled = !Off;
    // Deleting needs the right to change prices. This comes after the line that opens the buttons,
    // or it would be overwritten.
    if (!mModificaPrecios)
        BorrarEnabled = false;
    CmbMonedaEnabled = Off;
    // Units can be edited only for an article that already exists, so mModificacion must be set
    // before the detail is opened.
    CmdUnidadesDeMedidaEnabled = Off && mModificacion;
    CmdCotizarEnabled = Off;
    // Tab 0 is left out: it holds the general data and stays reachable while the form waits for a
    // code.
    for (int t = 1; t <= 4; ++t)
        TabEnabled[t] = Off;
    SubTabEnabled[1] = SubTabEnabled[2] = Off;
    if (EsSIRecortado(mNoModPreciosDesdeMaestro))
        FrmPreciosEnabled = false;
    // These have to come last, because the first loop has just enabled them along with the rest.
    for (const char* f : {"COSTOINSUMOS", "FhUltimoCosto", "FhAlta"})
        ignora([&] { CampoDe(QString::fromLatin1(f))->Enabled = false; });
}

// Clears the detail for the next article, unless mConservaDetalle asks to leave it alone. With
// ChkLimpiar at 0 everything but the code goes; otherwise only the two dates do.
void Articulo::InicializaDetalle()
{
    if (mConservaDetalle)
        return;
    if (ChkLimpiar == 0) {
        // The clearing keeps the code just typed: it is the article being created.
        const QString codigo = TxtFields[0].Texto;
        LimpiaFormulario();
        TxtFields[0].Texto = codigo;
        return;
    }
    // The date of the last cost and the creation date describe the previous article, so they are
    // blanked even when its other data is kept.
    SetTexto(QStringLiteral("FhUltimoCosto"), QString());
    SetTexto(QStringLiteral("FhAlta"), QString());
}

// Empties the inputs and tasks grids to a heading and one blank row, and sets headings and widths.
// Lines already loaded are lost, so it must run before muestraInsumos and muestraTareas.
void Articulo::InicializaGrids()
{
    const bool porc = ChkInsumosPorPorcentaje != 0;
    // Every column gets an equal share, plus 1500 for the description or minus 500 for the others.
    // With a width of 12000 and six columns the share is 2000: the description takes 3500 and the
    // other five 1500 each, 11000 in all.
    auto ancho = [&](int cols, double mas) { return redondeaPar(double(AnchoGrillas) / cols + mas); };
    MSFlexGrid2.Limpia(2, 6);
    // The old widths are copied before the list is replaced, because percentage mode still needs
    // those of columns 4 and 5.
    const QVector<int> previos = MSFlexGrid2Anchos;
    MSFlexGrid2Anchos = QVector<int>(6, 0);
    MSFlexGrid2.Filas[0] = QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripción"), QStringLiteral("UD"),
                                       porc ? QStringLiteral("Porc.") : QStringLiteral("Cant."),
                                       porc ? QString() : QStringLiteral("ClasePr"),
                                       porc ? QString() : QStringLiteral("Costo")};
    for (int c = 0; c < 6; ++c) {
        // By percentage, the price class and cost columns lose their headings and keep the width
        // they had, or 0 the first time.
        if (porc && c >= 4)
            MSFlexGrid2Anchos[c] = previos.size() > c ? previos[c] : 0;
        else
            MSFlexGrid2Anchos[c] = ancho(6, c == 1 ? 1500 : -500);
    }
    TxtEdit2.Visible = false;
    txtEdit3.Visible = false;
    MSFlexGrid4.Limpia(2, 5);
    MSFlexGrid4.Filas[0] = QStringList{QStringLiteral("Código"), QStringLiteral("Descripción"),
                                       QStringLiteral("Minutos"), QStringLiteral("Segundos"), QStringLiteral("Costo")};
    MSFlexGrid4Anchos = QVector<int>(5, 0);
    for (int c = 0; c < 5; ++c)
        MSFlexGrid4Anchos[c] = ancho(5, c == 1 ? 1500 : -500);
}

// The filling code only borrows the record through a plain pointer; ownership stays with the
// shared one. A null record is allowed and leaves the current column as it was.
void Articulo::AsignarPersonalizados(Grilla& g, const RecordsetPtr& LRCS, bool ConValores)
{
    LlenaPersonalizados(g, LRCS.get(), ConValores);
    if (LRCS)
        g.Col = 1;
}

// ---- display -------------------------------------------------------------------------------------------------

void Articulo::MuestraArticulo()
{
    // Without a current row the method leaves before touching anything, so the form and
    // mModificacion keep their state.
    if (!mRegistro || !mRegistro->isOpen() || mRegistro->eof())
        return;
    const Recordset& rs = *mRegistro;
    auto col = [&](const QString& c) { return ValorTexto(rs, c); };
    // A column the view does not have is treated as null, so an older or smaller view does not
    // break the display.
    auto nulo = [&](const QString& c) { return !rs.hasField(c) || rs.field(c).isNull(); };

    // Raised before the rest because the price permission further down depends on it.
    mModificacion = true;
    // Binding: every field shows the column of its data field.
    for (Campo& c : TxtFields)
        ignora([&] {
            // A field without a column keeps its text. Each field is guarded separately, so one
            // unreadable value does not leave the following ones unfilled.
            if (!rs.hasField(c.DataField))
                return;
            const QVariant v = rs.field(c.DataField);
            if (v.isNull())
                c.Texto.clear();
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                c.Texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else
                c.Texto = TextoDeCampo(c, v);
        });
    // Filling the text runs no change rule, so the one for the description is called by hand once
    // all the fields hold their values.
    ignora([&] { TxtFields_Change(1); });
    const QString procedencia = col(QStringLiteral("procedencia"));
    ChkIVA0 = procedencia.compare(QLatin1String("EXENTO LEY"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    // The cost and prices with the configured decimals, or every decimal they hold: the field
    // shows what is stored, and a save of it stores it unchanged.
    for (const char* f : {"costo", "precio1", "precio2", "precio3", "precio4", "precio5", "precio6", "precio7", "precio8"})
        ignora([&] {
            Campo* c = CampoDe(QString::fromLatin1(f));
            if (!nulo(c->DataField))
                c->Texto = Articulos::TextoImporte(gExtUtil().ValorCurrency(rs.field(c->DataField)), int(mDecimales));
        });
    for (const char* f : {"fhultimocosto", "fhAlta"})
        ignora([&] {
            Campo* c = CampoDe(QString::fromLatin1(f));
            // Both dates were already filled by the general loop. Here a value that is not a valid
            // date is shown as its own text instead of as a blank.
            c->MaxLength = 20;
            if (nulo(QString::fromLatin1(f)))
                c->Texto.clear();
            else {
                const QVariant v = rs.field(QString::fromLatin1(f));
                c->Texto = v.toDateTime().isValid() ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                                                    : gExtUtil().ValorCampoTexto(v);
            }
        });
    ignora([&] {
        if (ChkFields[8].Value == 0 && ChkFields[9].Value == 0) {
            TxtCondicionMayor = col(QStringLiteral("ancho"));
            TxtCondicionClase = col(QStringLiteral("Espesor"));
            TxtCondicionMayor1 = col(QStringLiteral("ColorDefault"));
            TxtCondicionClase1 = col(QStringLiteral("SexoDefault"));
        }
    });
    // The column Largo does double duty: it is bound to a text field and also holds the days to
    // expiry shown here.
    TxtDiasCaducidad = col(QStringLiteral("Largo"));
    // No days read as none: the box shows its caption, as it does when left at 0.
    TxtDiasCaducidadGris = false;
    ValidaCampos::SaleDiasCaducidad(TxtDiasCaducidad, TxtDiasCaducidadGris);
    ignora([&] {
        // An article of own production ticks the check and locks procedencia. In the other case
        // the stored text is written after the tick is cleared, so it has the last word over the
        // click rule.
        if (procedencia.compare(QLatin1String("PRODUCCION"), Qt::CaseInsensitive) == 0) {
            fijaChkProduccion(1);
            CampoDe(QStringLiteral("procedencia"))->Enabled = false;
        } else {
            fijaChkProduccion(0);
            SetTexto(QStringLiteral("procedencia"), procedencia);
        }
    });
    // Runs after the cost and prices are in their fields, since it works on the article now being
    // shown.
    ignora([&] { RecalculaPrecios(); });
    ignora([&] {
        // Nothing is done while mCambiandoMoneda is on, so a display caused by a change of
        // currency does not select the currency again.
        if (mCambiandoMoneda || !CmbMonedaVisible || nulo(QStringLiteral("Moneda")))
            return;
        // The column counts from 1 and the combo from 0: a stored 2 selects index 1. A number
        // outside the list leaves the selection alone, and a value above 1 also calls
        // ValorEnPesos.
        const int v = int(Rt::Val(col(QStringLiteral("Moneda"))));
        if (v - 1 >= 0 && v - 1 < CmbMoneda.Items.size() && CmbMoneda.ListIndex != v - 1) {
            CmbMoneda.ListIndex = v - 1;
            CmbMoneda_Click();
        }
        if (v > 1)
            ValorEnPesos();
    });
    ignora([&] {
        if (nulo(QStringLiteral("UsaTalle")) || gExtUtil().ValorLong(rs.field(QStringLiteral("UsaTalle"))) == 0)
            return;
        for (Combo* c : {&dpdTalle, &dpdColor, &dpdSexo})
            c->ListIndex = c->Items.isEmpty() ? -1 : 0;
        auto defecto = [&](const QString& columna, const QStringList& lista, Combo& combo) {
            // With no entries, or only one, the first selection made above already stands and
            // there is nothing to look up.
            if (lista.size() - 1 == 0 || lista.isEmpty())
                return;
            // A null, an unknown value or a position beyond the combo falls back to the first
            // entry, so the combo is never left on an invalid index.
            int pos = nulo(columna) ? -1 : ModSQL::PosicionEnArray(lista, col(columna), 0);
            if (pos < 0 || pos >= combo.Items.size())
                pos = 0;
            if (!combo.Items.isEmpty())
                combo.ListIndex = pos;
        };
        defecto(QStringLiteral("talledefault"), mTalles, dpdTalle);
        defecto(QStringLiteral("ColorDefault"), mColores, dpdColor);
        // Position 0 covers H, D, null and any unknown letter. The other numbers follow the order
        // of the list built in CargaCombosTalleColor.
        int s = 0;
        if (!nulo(QStringLiteral("SexoDefault"))) {
            const QString sexo = col(QStringLiteral("SexoDefault")).toUpper();
            if (sexo == QLatin1String("M") || sexo == QLatin1String("I"))
                s = 1;
            else if (sexo == QLatin1String("U"))
                s = 2;
            else if (sexo == QLatin1String("J"))
                s = 3;
            else if (sexo == QLatin1String("O"))
                s = 4;
        }
        // The list of sides has only three entries, so J and O, which give 3 and 4, leave its
        // first entry selected.
        if (s < dpdSexo.Items.size())
            dpdSexo.ListIndex = s;
    });
    // Flags in index order; each change runs its click rule.
    for (int i = 0; i < ChkFields.size(); ++i)
        ignora([&] {
            const QString c = ChkFields[i].DataField;
            // A null or missing column counts as not ticked, which also removes ticks left from
            // the previous article.
            const bool cierto = !nulo(c) && gExtUtil().ValorLong(rs.field(c)) != 0;
            fijaCheck(i, cierto ? 1 : 0);
        });
    ignora([&] { mCostoInicial = gExtUtil().ValorCurrency(col(QStringLiteral("Costo"))); });
    ignora([&] { MuestraImagen(); });
    // These copies are taken from the record and not from the fields, so the formatting and
    // recalculation done above do not alter them.
    mCostoConfirmado = gExtUtil().ValorCurrency(col(QStringLiteral("Costo")));
    mCostoOriginal = mCostoConfirmado;
    mPoliticaAlCargar = col(QStringLiteral("PoliticaPrecios"));
    ignora([&] {
        // The error only ends this step, as ignora swallows it: with a null unit, mUnidadAlCargar
        // keeps its value and the display goes on.
        if (nulo(QStringLiteral("IdUnidad")))
            throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("frmMA_Articulos"));
        mUnidadAlCargar = col(QStringLiteral("IdUnidad"));
    });
    // Barcode units are cut to 4 characters, the length of their fields. A null ends the step for
    // that unit alone and leaves the text the binding gave it.
    for (int i = 1; i <= 4; ++i)
        ignora([&] {
            const QString c = QStringLiteral("UMCB%1").arg(i);
            if (nulo(c))
                throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("frmMA_Articulos"));
            SetTexto(c, gExtUtil().LimitaLargo(col(c), 4));
        });
    for (int i = 1; i <= 4; ++i)
        ignora([&] { SetTexto(QStringLiteral("CODIGOBARRA%1").arg(i), col(QStringLiteral("CODIGOBARRA%1").arg(i))); });
    txtCodigoBarra = Texto(QStringLiteral("CodigoBarra"));
    // Must be settled before InicializaGrids below, which chooses the headings and widths of the
    // inputs grid by this check.
    ignora([&] {
        if (nulo(QStringLiteral("InsumosPorPorcentaje")))
            fijaChkInsumosPorPorcentaje(0);
        else
            fijaChkInsumosPorPorcentaje(ModFormato::EsVerdadero(col(QStringLiteral("InsumosPorPorcentaje")), true) ? 1 : 0);
    });
    mRubroAlCargar = col(QStringLiteral("idRubro"));
    mCodigoBarraAlCargar = col(QStringLiteral("codigobarra"));
    mDescripcionAlCargar = col(QStringLiteral("Descripcion"));
    // Leaves one blank row in each grid. The two loads that follow count on it for their first
    // record, and without it the lines of the previous article would remain.
    ignora([&] { InicializaGrids(); });
    ignora([&] { muestraInsumos(); });
    ignora([&] { muestraCategorias(); });
    ignora([&] { muestraTareas(); });
    // Adds up the lines just loaded, so it cannot come before muestraInsumos.
    ignora([&] { SumaPorcentajesInsumos(); });
    ignora([&] { AsignarPersonalizados(MSFlexGrid5, mRegistro, true); });
    ignora([&] {
        const QString a = col(QStringLiteral("ActualizaCosto"));
        fijaChkCosto(a.isEmpty() ? 0 : (ModFormato::EsVerdadero(a, true) ? 1 : 0));
    });
    // As mModificacion is on by now, this comes down to whether the user may change prices. The
    // expression also allows a new article to be priced by a user without the right.
    const bool permitido = !(mModificacion && !mModificaPrecios);
    FrmPreciosEnabled = permitido;
    CmdAumentoGlobalEnabled = permitido;
    // The price history is loaded only for a user who can use the price frame.
    ignora([&] {
        if (FrmPreciosEnabled)
            CmdPreciosHis_Click();
    });
    ignora([&] { CalculaCostoConInsumos(); });
    ignora([&] { muestraCoeficientes(); });
    ignora([&] {
        // The statement stops at the equals sign, so MuestraLimitesStock has to complete it with
        // the article code. The isnull calls turn an article without limits into zeros.
        MuestraLimitesStock(QStringLiteral("select isnull(sum (minimo),0) as Minimo, isnull(sum (Maximo),0) as Maximo "
                                           "from V_TA_DEPOSITO_MM where idarticulo="));
    });
    ignora([&] { CargarComprobantesRelacionados(); });
    ignora([&] {
        if (mClasePrecioCigarrillo > 0)
            CampoDe(QStringLiteral("Utl_P%1").arg(mClasePrecioCigarrillo))->Visible = false;
    });
    ignora([&] {
        const int clase = int(Rt::Val(mClasePrecioListaProv));
        if (clase > 0 && clase <= 8) {
            Campo* u = CampoDe(QStringLiteral("Utl_P") + mClasePrecioListaProv.trimmed());
            if (u->Visible)
                u->Visible = false;
        }
    });
    // A blank usual location is filled with the first position found for the article, or stays
    // blank if there is none. It happens before the sample is taken, so it does not count as a
    // change by the operator.
    ignora([&] {
        if (!Texto(QStringLiteral("UBICACION_HABITUAL")).trimmed().isEmpty())
            return;
        QString deposito;
        QStringList posiciones;
        RT_ARTICULOS::ObtienePosicionesArticulo(TxtFields[0].Texto, deposito, posiciones, QString());
        SetTexto(QStringLiteral("UBICACION_HABITUAL"), posiciones.isEmpty() ? QString() : posiciones.first());
    });
    // What the form shows now is what the operator may leave without a question.
    TomaMuestra();
}

// Loads the inputs of the article into grid 2, which InicializaGrids must have emptied first. The
// left join keeps lines whose input has no article, with a null description and cost.
void Articulo::muestraInsumos()
{
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT v_ma_insumos.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, "
                                        "V_MA_ARTICULOS.COSTO AS Costo FROM V_MA_INSUMOS left JOIN V_MA_ARTICULOS ON "
                                        "V_MA_INSUMOS.IdArticuloInsumo = V_MA_Articulos.IDARTICULO "
                                        "WHERE V_MA_INSUMOS.idarticulo = ") +
                             Q(CodigoArticulo()),
                         rs);
    if (!rs || !rs->isOpen()) {
        gDB().CierraRecordset(rs);
        return;
    }
    // The first record takes the blank row under the heading and the others add one each: three
    // records end in rows 1 to 3, with no blank line between.
    bool primera = true;
    for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
        ignora([&] {
            if (!primera)
                MSFlexGrid2.AgregaFila();
            MSFlexGrid2.Row = MSFlexGrid2.Rows() - 1;
            primera = false;
            const int f = MSFlexGrid2.Row;
            const QString insumo = ValorTexto(*rs, QStringLiteral("IdArticuloInsumo"));
            // A code that starts with an asterisk is free text and not an article: "*Embalaje"
            // gives "*" in column 0 and "Embalaje" in column 1. Other codes take their description
            // from the joined article.
            if (insumo.startsWith(QLatin1Char('*'))) {
                MSFlexGrid2.SetTextMatrix(f, 0, insumo.trimmed().left(1));
                MSFlexGrid2.SetTextMatrix(f, 1, insumo.trimmed().mid(1));
            } else {
                MSFlexGrid2.SetTextMatrix(f, 0, insumo.trimmed());
                MSFlexGrid2.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
            }
            MSFlexGrid2.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdUnidadInsumo")).trimmed());
            // as the operator reads numbers; the save reads it back the same way
            const QString cantidad = ModFormato::FmtNumero(rs->field(QStringLiteral("Cantidad")));
            MSFlexGrid2.SetTextMatrix(f, 3, cantidad);
            MSFlexGrid2.SetTextMatrix(f, 4, ValorTexto(*rs, QStringLiteral("ClasePR")).trimmed());
            // The quantity goes through the same check as a typed one. Row, column, text and field
            // name must be in place first, because they tell CampoValida which cell it is working
            // on.
            MSFlexGrid2.Col = 3;
            TxtEdit2.Texto = cantidad;
            TxtEdit2.DataField = QStringLiteral("INSUMO_Cantidad");
            CampoValida(TxtEdit2);
        });
    }
    gDB().CierraRecordset(rs);
}

// Lists the article's categories in two forms: the identifiers in mCategorias and the descriptions
// joined in the idcategoria field. The field is emptied first, since the binding may have left
// something in it and the loop appends.
void Articulo::muestraCategorias()
{
    SetTexto(QStringLiteral("idcategoria"), QString());
    RecordsetPtr cat;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTCATREL WHERE IDArticulo = ") + Q(CodigoArticulo()), cat);
    if (cat && cat->isOpen() && cat->recordCount() > 0) {
        const int n = cat->recordCount();
        mCategorias = QVariantList();
        // Makes n + 2 entries: with three categories there are five, the identifiers at 1 to 3 and
        // the first and last empty. The limit on i in the loop keeps the writes inside this size.
        for (int i = 0; i <= n + 1; ++i)
            mCategorias << QVariant();
        int i = 1;
        for (cat->moveFirst(); !cat->eof() && i <= n; cat->moveNext(), ++i) {
            const QString id = ValorTexto(*cat, QStringLiteral("idcategoria"));
            mCategorias[i] = id;
            const QString d = gDB().DatosTabla(QStringLiteral("v_ta_categoriaarticulo"), id, QStringLiteral("descripcion"),
                                               QStringLiteral("idcategoria"), QVariant(8), QString(), true, false)
                                  .toString();
            // The separator follows each description, the last one too, so two categories read "A,
            // B, " with the trailing comma.
            SetTexto(QStringLiteral("IDCATEGORIA"), Texto(QStringLiteral("IDCATEGORIA")) + d + QStringLiteral(", "));
        }
    } else {
        mCategorias = QVariantList{QVariant()};
    }
    gDB().CierraRecordset(cat);
}

// Works like muestraInsumos, but for the tasks: grid 4 must come in with its one blank row, and
// the minutes are validated through txtEdit3.
void Articulo::muestraTareas()
{
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOSTAREAS WHERE V_MA_INSUMOSTAREAS.idarticulo = ") +
                             Q(CodigoArticulo()),
                         rs);
    if (!rs || !rs->isOpen()) {
        gDB().CierraRecordset(rs);
        return;
    }
    bool primera = true;
    for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
        ignora([&] {
            if (!primera)
                MSFlexGrid4.AgregaFila();
            MSFlexGrid4.Row = MSFlexGrid4.Rows() - 1;
            primera = false;
            const int f = MSFlexGrid4.Row;
            const QString minutos = ValorTexto(*rs, QStringLiteral("Minutos")).trimmed();
            MSFlexGrid4.SetTextMatrix(f, 0, ValorTexto(*rs, QStringLiteral("IDTAREA")).trimmed());
            MSFlexGrid4.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
            MSFlexGrid4.SetTextMatrix(f, 2, minutos);
            MSFlexGrid4.SetTextMatrix(f, 3, ValorTexto(*rs, QStringLiteral("Segundos")).trimmed());
            // Off while the row's minutes are validated and on again afterwards, so the validation
            // can tell a line being loaded from one being typed.
            mTareasCargadas = false;
            MSFlexGrid4.Col = 2;
            txtEdit3.Texto = minutos;
            txtEdit3.DataField = QStringLiteral("TAREA_MINUTOS");
            mControlActivo = &txtEdit3;
            CampoValida(txtEdit3);
            mTareasCargadas = true;
        });
    }
    gDB().CierraRecordset(rs);
}

// Shows how each unit of the article converts to its base unit. It reads the codes from the
// fields, so it can run only after MuestraArticulo has filled them.
void Articulo::muestraCoeficientes()
{
    const QString codigo = gExtUtil().LimitaLargo(Texto(QStringLiteral("idarticulo")).trimmed(), 25);
    const QString base = gExtUtil().LimitaLargo(Texto(QStringLiteral("idunidad")), 4);
    // Finds the coefficient from unit x to the base unit of the article. Code and units are cut to
    // 25 and 4, the lengths of their fields, so they compare equal to what those fields can hold.
    auto directa = [&](const QString& x) {
        const QString cond = QStringLiteral(" IDARTICULO = ") + Q(codigo) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
                             Q(base) + QStringLiteral(" AND IDUNIDAD = ") + Q(gExtUtil().LimitaLargo(x, 4));
        // as the operator reads numbers; the save reads it back the same way
        return ModFormato::FmtNumero(gDB().DatosTabla(QStringLiteral("S_TA_EQUIV"), codigo, QStringLiteral("COEFICIENTE"),
                                                      QStringLiteral("IDARTICULO"), QVariant(8), cond, true, false));
    };
    ignora([&] {
        const QString compra = Texto(QStringLiteral("UD_CPRA"));
        TxtCoeficiente[0].Texto = directa(compra);
        // With no direct entry, the purchase unit is looked up the other way round, from the base
        // unit, and inverted: a stored 4 is shown as 0.25.
        if (TxtCoeficiente[0].Texto.isEmpty()) {
            const QString cond = QStringLiteral(" IDARTICULO = ") + Q(codigo) + QStringLiteral(" AND IDUNIDAD = ") +
                                 Q(base) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
                                 Q(gExtUtil().LimitaLargo(compra, 4));
            const Currency c = gExtUtil().ValorCurrency(gDB().DatosTabla(QStringLiteral("S_TA_EQUIV"), codigo,
                                                                         QStringLiteral("COEFICIENTE"),
                                                                         QStringLiteral("IDARTICULO"), QVariant(8), cond,
                                                                         true, false));
            // A missing or zero coefficient leaves the field empty, which also avoids dividing by
            // zero.
            if (c > Currency())
                TxtCoeficiente[0].Texto = ModFormato::FmtPlano(Currency::fromInt(1) / c);
        }
    });
    // Only the direct entry counts for the stock and UD_TTE units; the inverted look-up is made
    // for the purchase unit alone.
    ignora([&] { TxtCoeficiente[1].Texto = directa(Texto(QStringLiteral("UD_STOCK"))); });
    ignora([&] { TxtCoeficiente[2].Texto = directa(Texto(QStringLiteral("UD_TTE"))); });
    // Pairs by the number in the name and not by position: CoefEAN4, at index 0, takes the unit in
    // UMCB4.
    for (Campo& c : txtCoefEAN)
        ignora([&] { c.Texto = directa(Texto(QStringLiteral("UMCB") + c.DataField.right(1))); });
}

