/*
 * Keeps the state and the rules of an article form: fields, check boxes, combos and grids are
 * plain objects that the methods fill, enable and hide. Form_Load reads the configuration, clears
 * the form through Inicializa and may open an article at once. ValidaCodigo then decides between a
 * stored article, which MuestraArticulo displays, and a new one, for which the form is emptied and
 * opened for entry. MuestraArticulo works in a fixed order, because the cost total reads the
 * component and task grids loaded before it. Fields are reached both by position and by DataField,
 * so the table in creaControles must keep its order. Loading, clearing and display all end in
 * TomaMuestra, which sets the state that counts as unedited.
 */
#include "ArticuloSuper.h"

#include <QSet>

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <memory>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModArticulos.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModEtiquetaBalanza.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/window/ValidaCampos.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// Holder of the single form. It starts empty and is returned by reference, so that Global can fill
// it and Liberar can empty it.
std::unique_ptr<ArticuloSuper>& instancia()
{
    static std::unique_ptr<ArticuloSuper> p;
    return p;
}

// Each statement alone: a failure skips it and the next one runs (the display's and the
// activation's way with errors).
void ignora(const std::function<void()>& paso)
{
    // What the step did before it threw stays done, and the caller is not told. A step passed here
    // must therefore leave the form usable when it stops halfway.
    try {
        paso();
    } catch (...) {
    }
}

// INI file from which Inicializa takes the stored setting of ChkLimpiar.
const char* const kIni = "ZM400qt.INI";

} // namespace

// ---- instance -----------------------------------------------------------------------------------

ArticuloSuper::ArticuloSuper()
{
    m_consultaAlEntrar = true;
    m_activaAlValidar = true;
    m_descartaEnter = true;
    m_nombreFormulario = QStringLiteral("FrmMA_ArticulosSuper");
    // Runs before the code that addresses TxtFields and ChkFields by fixed index or by name, since
    // those lists are empty until then.
    creaControles();
    InicializaEditores();
    TabEnabled.fill(true);
    SubTabEnabled.fill(true);
}

// Creates and loads the form on first use. The pointer is stored before Form_Load runs, so code
// reached during the load that asks for Global gets this same instance, still loading, instead of
// building a second one.
ArticuloSuper& ArticuloSuper::Global()
{
    auto& p = instancia();
    if (!p) {
        p = std::make_unique<ArticuloSuper>();
        p->Form_Load();
    }
    return *p;
}

// Tells whether the form exists without creating it, which a call to Global would do.
bool ArticuloSuper::Existe() { return bool(instancia()); }

// Destroys the form, so references obtained from Global dangle afterwards. The next Global builds
// and loads a fresh one.
void ArticuloSuper::Liberar() { instancia().reset(); }

void ArticuloSuper::creaControles()
{
    // One row of the field table: column name, lookup tag, maximum length and whether the text is
    // a number.
    struct D {
        const char* campo;
        const char* tag;
        int largo;
        bool num;
    };
    // The position in this table is the index used across the class: 0 is the article code, 8 the
    // cost, 18 TasaIVA and 55 precio3. Inserting or moving a row shifts the fixed indexes further
    // down onto other fields, so a new field belongs at the end, with the array size raised.
    static const D campos[70] = {
        {"IdArticulo", "V_ma_articulos", 25, false}, {"descripcion", "", 100, false},
        {"CodigoBarra", "", 25, false}, {"IdRubro", "v_ta_rubros", 4, false},
        {"IdTipo", "V_ta_tipoarticulo", 4, false}, {"PuntoPedido", "", 0, true},
        {"CuentaProveedor", "vt_proveedores", 15, false}, {"IdUnidad", "V_ta_unidad", 4, false},
        {"Costo", "", 0, true}, {"Impuestos", "", 0, true},
        {"precio1", "", 0, true}, {"precio2", "", 0, true},
        {"IdTarifaFlete", "V_TA_TARIFAFLETE", 0, false}, {"Dto9", "", 0, true},
        {"Dto8", "", 0, true}, {"PuntoMaximo", "", 0, true},
        {"Notas", "", 0, false}, {"Dto7", "", 0, true},
        {"TasaIVA", "", 0, true}, {"RutaImagen", "", 100, false},
        {"Observaciones", "v_ma_articulos", 0, false}, {"CuentaContable", "MA_CUENTAS", 15, false},
        {"CuentaContableC", "MA_CUENTAS", 15, false}, {"IdFamilia", "V_TA_FAMILIAS", 15, false},
        {"UD_CPRA", "V_ta_unidad", 4, false}, {"UD_STOCK", "V_ta_unidad", 4, false},
        {"CodigoBarraDun", "", 25, false}, {"UD_Tte", "V_ta_unidad", 4, false},
        {"DescripAbrev", "", 100, false}, {"CostoInsumos", "", 4, true},
        {"Dto6", "", 0, true}, {"Dto5", "", 0, true},
        {"Dto4", "", 0, true}, {"IdCategoria", "V_TA_CATEGORIAarticulo", 0, false},
        {"CodigoBarra1", "", 25, false}, {"UMCB1", "V_ta_unidad", 4, false},
        {"CodigoBarra2", "", 25, false}, {"UMCB2", "V_ta_unidad", 4, false},
        {"CodigoBarra3", "", 25, false}, {"UMCB3", "V_ta_unidad", 4, false},
        {"CodigoBarra4", "", 25, false}, {"UMCB4", "V_ta_unidad", 4, false},
        {"Kilos", "", 0, true}, {"M3", "", 0, true},
        {"FhDtoDesde", "fecha", 10, false}, {"Dto1", "", 0, true},
        {"Dto2", "", 0, true}, {"Dto3", "", 0, true},
        {"FhDtoHasta", "fecha", 10, false}, {"PorcSeguro", "", 0, true},
        {"Rec1", "", 0, true}, {"Rec2", "", 0, true},
        {"Rec3", "", 0, true}, {"Presentacion", "", 100, false},
        {"FhUltimoCosto", "", 0, false}, {"precio3", "", 0, true},
        {"precio4", "", 0, true}, {"precio5", "", 0, true},
        {"precio6", "", 0, true}, {"precio7", "", 0, true},
        {"precio8", "", 0, true}, {"PoliticaPrecios", "", 0, false},
        {"Utilidad", "", 0, true}, {"CodigoArtProveedor", "", 15, false},
        {"Procedencia", "v_ta_rubros", 4, false}, {"StockOferta", "", 0, true},
        {"Ubicacion_Habitual", "", 15, false}, {"NLCCuentaProveedor", "vt_proveedores", 15, false},
        {"NLCCodigoArt", "", 25, false}, {"NLCCosto", "", 0, true},
    };
    // Emptied first, so that building the controls again would not append a second set behind the
    // first.
    TxtFields.clear();
    for (const D& d : campos) {
        Campo c;
        c.DataField = QString::fromLatin1(d.campo);
        c.Tag = QString::fromLatin1(d.tag);
        c.MaxLength = d.largo;
        c.Numerico = d.num;
        TxtFields << c;
    }
    TxtFields[8].Locked = true;  // the cost comes from the list price
    TxtFields[55].Locked = true;
    // Covers precio4 to precio8, PoliticaPrecios and Utilidad. DetalleOn rewrites Enabled on all
    // the fields later, so it is Visible that keeps these off the form.
    for (int i = 56; i <= 62; ++i) {
        TxtFields[i].Enabled = false;
        TxtFields[i].Visible = false;
    }
    TxtFields[63].ToolTip = QStringLiteral("Este es el codigo de articulo que utiliza el proveedor");
    // Indexes of Dto1 to Dto9, which are scattered over the table. mid(3) drops the prefix: index
    // 13 holds Dto9 and gets the tip "Dto 9".
    for (int i : {45, 46, 47, 13, 14, 17, 30, 31, 32})
        TxtFields[i].ToolTip = QStringLiteral("Dto ") + TxtFields[i].DataField.mid(3);

    // The order matters here too: MuestraArticulo runs the click rules in index order, and
    // Form_Load reaches EnComodato as index 9.
    static const char* const checks[12][2] = {
        {"Suspendido", "De Baja / Bloqueado"},  {"UsaSerie", "Usa Nº Serie"},
        {"UsaLote", "Usa Lote"},                {"Exento", "Es Exento de IVA"},
        {"Perecedero", "Perecedero"},           {"Pesable", "Producto para Balanza"},
        {"SuspendidoV", "Bloquear para Ventas"}, {"SuspendidoC", "Bloquear para Compras"},
        {"UsaTalle", "Usa Talle"},              {"EnComodato", "En Comodato"},
        {"PideEquivalencia", "Pide Equivalencia"}, {"NO_CONTROLA_STOCK", "NO Controla Stock"},
    };
    CargaChecks(checks);
    // Same order as the unit fields in MuestraCoeficientes, which pairs UD_CPRA, UD_STOCK and
    // UD_TTE with these three by index.
    TxtCoeficiente.clear();
    for (const char* f : {"CoefCpra", "CoefStk", "CoefTTe"}) {
        Campo c;
        c.DataField = QString::fromLatin1(f);
        c.Texto = QStringLiteral("0.00");
        c.Numerico = true;
        TxtCoeficiente << c;
    }
    // CoefEAN1 to CoefEAN4 belong to the units UMCB1 to UMCB4. The list counts from 0, so CoefEAN1
    // is element 0.
    txtCoefEAN.clear();
    for (int i = 1; i <= 4; ++i) {
        Campo c;
        c.DataField = QStringLiteral("CoefEAN%1").arg(i);
        c.Texto = QStringLiteral("0.00");
        c.MaxLength = 4;
        c.Numerico = true;
        txtCoefEAN << c;
    }
}


// ---- load and activation ---------------------------------------------------------------------------

void ArticuloSuper::Form_Load()
{
    // Trims because several values become part of a name: a class "1" gives NOM_PCLASE1 or
    // PRECIO1, and a stray blank would give a name that matches nothing.
    auto cfgT = [](const char* clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
    Clase2ConIva = EsSIRecortado(Cfg(QStringLiteral("Clase2ConIVA")));
    // The default folder is written to the configuration first and then read back through the same
    // key, so a missing setting is also filled in for later runs.
    if (cfgT("RutaImagenes").isEmpty())
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
    CarpetaImagenes = cfgT("RutaImagenes");
    ClaseVenta = cfgT("ClasePrecioVenta");
    ClaseCompulsa = cfgT("ClasePrecioCompulsa");
    ClaseSugerida = cfgT("ClasePrecioSugerido");
    ClaseOferta = cfgT("ClasePrecioOferta");
    NombreClaseVenta = Cfg(QStringLiteral("NOM_PCLASE") + ClaseVenta);
    UsaMarkUpBase = EsSIRecortado(Cfg(QStringLiteral("MarkUpBase")));
    RespetaVentaSobreMarkUp = EsSIRecortado(Cfg(QStringLiteral("RespetarVentaSobreMKUP")));

    ModEtiquetaBalanza::gTipoEAN = cfgT("TIPOEAN");
    // The number of letters C in the label pattern, in either case, is the number of code
    // positions: a pattern with six of them gives 6. An empty pattern, or one without a C, falls
    // back to 5.
    PosicionesCodigo = int(ModEtiquetaBalanza::gTipoEAN.count(QLatin1Char('C'), Qt::CaseInsensitive));
    if (PosicionesCodigo == 0)
        PosicionesCodigo = 5;
    // Keys count from 1 and the array from 0: NOM_PCLASE[2] comes from the key NOM_PCLASE3 and is
    // called "Clase 3" when that key is blank.
    for (int i = 0; i < 8; ++i) {
        NOM_PCLASE[i] = Cfg(QStringLiteral("NOM_PCLASE%1").arg(i + 1)).trimmed();
        if (NOM_PCLASE[i].isEmpty())
            NOM_PCLASE[i] = QStringLiteral("Clase %1").arg(i + 1);
    }
    NoModificaPreciosMaestro = cfgT("NoModPreciosDesdeMaestro");
    DecimalesArticulos = gExtUtil().ValorCurrency(Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble();
    PorcentajeIva = gExtUtil().ValorCurrency(Cfg(QStringLiteral("piva"))).toDouble();
    CuentaVentasDefecto = Cfg(QStringLiteral("ART_CuentaContable"));
    CuentaComprasDefecto = Cfg(QStringLiteral("ART_CuentaContableC"));
    RellenaCodigo = EsSIRecortado(Cfg(QStringLiteral("ART_RellenarCodigo")));
    AnchoCodigo = int(gExtUtil().ValorLong(Cfg(QStringLiteral("ART_AnchoCodigo"))));
    // The draft mode is recorded twice, in the global flag of Articulos and in this form. A
    // setting that is off leaves both as they were.
    if (EsSIRecortado(Cfg(QStringLiteral("PreciosArticulosPorBorrador")))) {
        Articulos::gBorrador = true;
        pBorrador = true;
    }

    // Inicializa uses values read above, among them the class names for lblClase and PorcentajeIva
    // for the tool tip, so it cannot move further up.
    Inicializa();
    CargaCombos();
    CargaMoneda();
    // Uses the recordset that Inicializa has just opened. No article is shown yet, hence no
    // values.
    AsignarPersonalizados(false);

    // An article named on the command line is opened here and not earlier, because MuestraArticulo
    // selects entries in the size, colour, sex and currency combos filled just above.
    const QString id = Articulos::ItemLineaComando(QStringLiteral("@IdArticulo"));
    if (!id.isEmpty()) {
        pIdArticulo = id;
        AbreArticulo(id);
    }
    AbrirRecordset(TablaArticulos);

    BuscaPorCodigo = EsSIRecortado(Cfg(QStringLiteral("ConsultaPorCodigo")));
    DatosUsuario();
    if (!PuedeModificarPrecios)
        TabEnabled[TabDatos] = false;
    LblUsuario = ModGlobal::gUsuarioSistema;
    // Without a system user the label identifies the workstation instead, as machine|user in
    // capitals, cut to 50 characters.
    if (LblUsuario.isEmpty()) {
        const ExtSistema sis;
        LblUsuario = (sis.NombreEquipo() + QStringLiteral("|") + sis.UsuarioEquipo()).toUpper().left(50);
    }
    // The value completes a field name: class 1 makes PRECIO1 the list price through which
    // CalculaCostoConInsumos passes the cost.
    ClaseListaProveedor = cfgT("ClasePrecioListaProv");
    if (ClaseListaProveedor.isEmpty())
        ClaseListaProveedor = QStringLiteral("1");

    // Only an explicit NO, in any letter case, hides the discounts and surcharges; a blank setting
    // shows them. Dto9 is not in the list below and keeps its own visibility.
    const bool multiples = Cfg(QStringLiteral("MultiplesDescuentosArticulos")).trimmed().compare(
                               QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    LblDescuentosVisible = multiples;
    for (const char* f : {"Dto1", "Dto2", "Dto3", "Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Rec1", "Rec2", "Rec3"})
        CampoDe(QString::fromLatin1(f))->Visible = multiples;

    MuestraCuentasImputacion(CuentasImputacionEnabled);

    // A single empty element stands for "no categories". Real ones are stored from index 1 on, as
    // MuestraArticulo does.
    CategoriasArticulo = QVariantList{QVariant()};

    // The extra parameter can name an article as well: PEA1234 opens article 1234, and the prefix
    // counts in either case.
    if (ModGlobal::gParametroAdicional.left(3).compare(QLatin1String("PEA"), Qt::CaseInsensitive) == 0)
        AbreArticulo(ModGlobal::gParametroAdicional.mid(3));

    MSFlexGrid6Visible = false;
    EnComodatoVisible = EsSIRecortado(Cfg(QStringLiteral("UsaComodato")));
    ChkFields[9].Visible = EnComodatoVisible;
    SubTab = SubDatosGenerales;
    // If the server's date cannot be read, TxtDesde stays as it was. CmdFicha_Click works out its
    // own start date when the text is not a valid date.
    ignora([&] {
        TxtDesde = ModFechas::FechaServidor().date().addDays(-30).toString(QStringLiteral("dd/MM/yy"));
    });
    Cargado = true;
    // Comes last, so that an article opened during the load is part of the unedited state and does
    // not count as a change.
    TomaMuestra();
}

void ArticuloSuper::CargaCombos()
{
    // Both calls fill a value list and its combo. MuestraArticulo looks a default up in the list
    // and uses the position found as the combo's index, so the two must stay in the same order.
    CargaListaConfiguracion(QStringLiteral("TallesHabilitados"), ListaTalles, dpdTalle);
    CargaListaConfiguracion(QStringLiteral("ColoresHabilitados"), ListaColores, dpdColor);
    const QString blancos(100, QLatin1Char(' '));
    // An item ends in its one-letter code, behind 100 blanks. The order H, M, U, J, O must match
    // the string HMUJO in MuestraArticulo, which turns a stored letter into an index of this
    // combo.
    for (const char* s : {"H - HOMBRE", "M - MUJER", "U - UNISEX", "J - JUNIOR", "O - OTROS"})
        dpdSexo.Items << QString::fromLatin1(s) + blancos + QLatin1Char(s[0]);
    // The first entry is selected, or -1, no selection, when the configuration supplied no
    // entries.
    for (Combo* c : {&dpdTalle, &dpdColor, &dpdSexo})
        c->ListIndex = c->Items.isEmpty() ? -1 : 0;
}

// Finishes the opening when another form called this one. It acts on the first activation only,
// since ActivacionHecha is set at the end even if a step failed; coming back to the form later
// must not validate the code again.
void ArticuloSuper::Form_Activate()
{
    if (pLlamadaInterna && !ActivacionHecha) {
        // The code the opener put into the field is accepted as if Enter were pressed on it.
        ignora([&] { TxtFields_KeyDown(IndiceCampo(QStringLiteral("IDARTICULO")), 13, 0); });
        // Separate from the step above, so that a failure while accepting the code still lets the
        // right tab or frame be prepared.
        ignora([&] {
            if (pLlamadaPrecios) {
                SubTab = SubPrecios;
                if (Enfoca)
                    Enfoca(IndiceCampo(QStringLiteral("TasaIVA")));
            } else {
                FrmCostoEnabled = true;
            }
        });
    }
    ActivacionHecha = true;
}

// Returns true when the key is used up here. Escape raises the cancel flag but is not used up: it
// goes on to KeyAnalisis and the result is false.
bool ArticuloSuper::Form_KeyDown(int keyCode, int shift)
{
    if (keyCode == 27)
        CancelarProceso = true;
    else if (keyCode == 13 && shift == 1) {
        // Shift+Enter walks through the subtabs of the general tab. From SubMasDatos on it wraps
        // back to SubDatosGenerales, and KeyAnalisis does not see the key.
        Tab = TabDatosGenerales;
        SubTab = SubTab >= SubMasDatos ? SubDatosGenerales : SubTab + 1;
        SSTab2_Click(SubTab);
        return true;
    }
    // An optional hook, tested first because it may be unset.
    if (KeyAnalisis)
        KeyAnalisis(keyCode);
    return false;
}

// ---- clearing, detail and record ---------------------------------------------------------------------

void ArticuloSuper::LimpiaFormulario()
{
    // Clears values only: Enabled, Visible and Locked stay as they are, and the click rules of the
    // check boxes do not run.
    for (Campo& c : TxtFields)
        c.Texto.clear();
    // The categories go with the field that shows them.
    CategoriasArticulo = QVariantList{QVariant()};
    for (Check& k : ChkFields)
        k.Value = 0;
}

// Brings the form back to waiting for a code. Both EsAlta and EsModificacion are false afterwards,
// until ValidaCodigo sets one of them.
void ArticuloSuper::Inicializa()
{
    mInsumosCargados = ImagenModificada = EsAlta = mBorrando = EsModificacion = mCodigoDuplicado = ListasCargadas =
        mEditandoMkReal = false;
    // A removal of the picture not followed by a save is abandoned.
    ImagenQuitadaCodigo.clear();
    for (Campo* e : {&TxtEdit2, &txtEdit3, &txtEdit})
        e->Visible = false;
    imglogo = QImage();
    PicLogo = QImage();
    TablaArticulos = QStringLiteral("V_MA_Articulos");
    AbrirRecordset(TablaArticulos);
    KxDbGrid1Visible = false;
    FrmTalleColorSexoVisible = false;
    LblCalculoInsumos = QStringLiteral("...");
    MSFlexGrid6.Limpia(2, 10);
    txtToolsTips.clear();
    txtCodigoBarra.clear();
    TxtDiasCaducidad.clear();
    ChkProduccion = 0;
    // The right is read again at each clearing, so a change in the user's row takes effect without
    // reopening the form. It has to come before DetalleOn, which uses it for the delete button.
    DatosUsuario();
    if (!PuedeModificarPrecios)
        TabEnabled[TabDatos] = false;
    // A non-zero ChkLimpiar means that the contents are kept as the starting point for the next
    // article, not that they are cleared.
    const bool mantener = ChkLimpiar != 0;
    if (!mantener)
        for (Check& k : ChkFields)
            k.Value = 0;
    if (mantener) {
        // With the contents kept, these codes still go: they identify the previous article and
        // must not be carried into another one.
        for (const char* f : {"CODIGOBARRA", "CodigoBarraDun", "CodigoArtProveedor"})
            CampoDe(QString::fromLatin1(f))->Texto.clear();
    } else {
        LimpiaFormulario();
    }
    if (!mantener && CmbMonedaVisible && !CmbMoneda.Items.isEmpty())
        CmbMoneda.ListIndex = 0;
    CostoOriginal = Currency();
    // mCodigoDuplicado was reset at the top, so the early return in InicializaDetalle is not taken
    // from here.
    InicializaDetalle();

    // Hides a check box only when its setting is NO. Visible is written in both cases, so a
    // setting that has been changed back shows the box again.
    auto oculta = [&](const char* clave, const char* campo) {
        const bool no = Cfg(QString::fromLatin1(clave)).trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
        ChkFields[IndiceCheck(QString::fromLatin1(campo))].Visible = !no;
    };
    oculta("UsaNroSerie", "UsaSerie");
    oculta("UsaNroLote", "UsaLote");
    oculta("UsaProductosExentos", "Exento");
    const QString nombre = Cfg(QStringLiteral("NombreArticulos")).trimmed();
    lblNombreArticulo = nombre.isEmpty() ? QStringLiteral("Código") : NombrePropio(nombre);
    ClaseVenta = Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    UtilidadVisible = !ClaseVenta.isEmpty();
    CampoDe(QStringLiteral("Utilidad"))->Enabled = false;

    lblClase[0] = NOM_PCLASE[0];
    lblClase[1] = NOM_PCLASE[1];
    RotulosConfigurados(lblClase[0], lblClase[1], Clase2ConIva, CmdAumentoGlobalCaption, lbRubroCaption);

    DetalleOn(false);
    InicializaGrids();
    // Read after the clearing, which has therefore used the box as the operator left it; the
    // stored setting counts from here on. If the read fails, the box keeps its value.
    ignora([&] {
        const ExtIni ini;
        ChkLimpiar = int(gExtUtil().ValorLong(ini.LeeIni(QString::fromLatin1(kIni),
                                                           ModGlobal::gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"),
                                                           QStringLiteral("Valor"), QStringLiteral("0"))));
    });
    // Placed after the clearing above, which would blank the default unit again.
    SetTexto(QStringLiteral("IdUnidad"), Cfg(QStringLiteral("UNIDADDEMEDIDADEFAULT")).trimmed());
    FijaToolTipTasaIva(QString::number(PorcentajeIva), TasaIvaToolTip);
    CostoValidado = Currency();
    PoliticaOriginal.clear();
    Precio1Cian = Clase2ConIva;
    Tab = TabDatosGenerales;
    LblArt.clear();
    lblCosto.clear();
    chkCosto = 0;
    lblCostoVisible = false;
    ChkInsumosPorPorcentaje = 0;
    lblAcumPorcentajeVisible = false;
    for (Campo& c : TxtCoeficiente)
        c.Texto = QStringLiteral("0");
    LblPrecioInsert = ModFormato::FmtMoneda(Currency(), 2);
    MSFlexGrid4Visible = EsSIRecortado(Cfg(QStringLiteral("UsaTareasEnArticulos")));
    mRespetarMKUP = EsSIRecortado(Cfg(QStringLiteral("RespetarMKUP")));
    ClaseListaProveedor = Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    // CalculaCostoConInsumos may have locked the cost and the list price for the previous article.
    // They are released here, after DetalleOn(false), which disables all the fields and would undo
    // it.
    CampoDe(QStringLiteral("COSTO"))->Enabled = true;
    // The index test skips a class that names no price field: 9 would ask for PRECIO9, and the
    // table ends at precio8.
    if (!ClaseListaProveedor.isEmpty() && IndiceCampo(QStringLiteral("PRECIO") + ClaseListaProveedor) >= 0)
        CampoDe(QStringLiteral("PRECIO") + ClaseListaProveedor)->Enabled = true;
    ChkIVA0 = 0;
    // What the form shows now is what the operator may leave without a question.
    TomaMuestra();
}

// Switches between waiting for a code and working on an article. The parameter reads backwards:
// true opens the detail. The code field, Nuevo and Cerrar go the other way, so the code cannot
// change while its article is open.
void ArticuloSuper::DetalleOn(bool Off)
{
    // Rewrites all the fields, whatever their state. Exceptions have to be applied after this
    // loop, as the end of this method and ValidaCodigo do.
    for (Campo& c : TxtFields)
        c.Enabled = Off;
    for (Check& k : ChkFields)
        k.Enabled = Off;
    TxtFields[0].Enabled = !Off;
    NuevoEnabled = !Off;
    BorrarEnabled = Off;
    GrabarEnabled = Off;
    CancelarEnabled = Off;
    CerrarEnabled = !Off;
    // A user without the right to change prices cannot delete an article either.
    if (!PuedeModificarPrecios)
        BorrarEnabled = false;
    CmbMonedaEnabled = Off;
    // The units belong to a stored article, so a new one has the button off. EsModificacion must
    // be set before this method is called.
    CmdUnidadesDeMedidaEnabled = EsModificacion && Off;
    for (int t = 1; t <= 4; ++t)
        TabEnabled[t] = Off;
    SubTabEnabled[1] = SubTabEnabled[2] = Off;
    // With the master closed to price changes, both frames are locked unless prices go to the
    // draft; a form called from the costs keeps the cost frame. ValidaCodigo calls this after
    // MuestraArticulo, so the lock prevails over the frames that one enables.
    if (EsSIRecortado(NoModificaPreciosMaestro) && !pBorrador) {
        FrmPreciosEnabled = false;
        FrmCostoEnabled = false;
        if (pLlamadaDesdeCostos)
            FrmCostoEnabled = true;
    }
    // Both show values the operator does not type, so they are disabled again even when the detail
    // is opened.
    CampoDe(QStringLiteral("COSTOINSUMOS"))->Enabled = false;
    CampoDe(QStringLiteral("FhUltimoCosto"))->Enabled = false;
}

// Empties what belongs to one article while the code in field 0 stays, which makes it fit for
// opening a new code.
void ArticuloSuper::InicializaDetalle()
{
    FrmTalleColorSexoVisible = false;
    // With a duplicated code the contents are what the new article starts from, so nothing but the
    // size frame is touched.
    if (mCodigoDuplicado)
        return;
    // With the contents kept, the date of the last cost still goes, as it tells the history of the
    // previous article.
    if (ChkLimpiar != 0) {
        CampoDe(QStringLiteral("FhUltimoCosto"))->Texto.clear();
    } else {
        // Mode 1 keeps the code just typed.
        const QString codigo = TxtFields[0].Texto;
        LimpiaFormulario();
        TxtFields[0].Texto = codigo;
    }
    // A new code never inherits the previous article's details (a save would write them into it).
    MSFlexGrid2.Limpia(2, MSFlexGrid2.Cols > 0 ? MSFlexGrid2.Cols : 6);
    // The fallback of 5 columns is the width InicializaGrids gives this grid, for the case that it
    // has not been laid out yet.
    MSFlexGrid4.Limpia(2, MSFlexGrid4.Cols > 0 ? MSFlexGrid4.Cols : 5);
    ListasCargadas = false;
    // Lets CargarInsumos read again; while this flag is true that method returns at once.
    mInsumosCargados = false;
    InicializaGrids();
}

// Leaves LrcsArticulo open on one row of the table. The query has no order and no condition, so
// nothing may depend on which article that row is. The answer 4 to the error message repeats the
// attempt and any other answer gives up.
void ArticuloSuper::AbrirRecordset(const QString& tablaActiva)
{
    for (;;) {
        gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tablaActiva, LrcsArticulo, nullptr, 2, 3);
        if (!gDB().FalloUltimaSentencia)
            return;
        const int r = gExtUtil().TratamientoErrores(gDB().UltimoError, 18, QStringLiteral("Abrir Recordset"));
        if (r != 4)
            return;
    }
}

// Reads the right to change prices. It starts as denied, so the early returns for a failed read or
// an unknown user need to set only the label.
void ArticuloSuper::DatosUsuario()
{
    PuedeModificarPrecios = false;
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_Usuarios with(nolock) WHERE Nombre = ") +
                             Q(ModGlobal::gUsuarioSistema),
                         rs);
    // A user row that cannot be read leaves the right denied.
    if (gDB().FalloUltimaSentencia || !rs || !rs->isOpen()) {
        LblUsuario = QStringLiteral("(No autorizado para modificar precios) ");
        gDB().CierraRecordset(rs);
        return;
    }
    // A user the table does not hold has no right recorded, so it gets none.
    if (rs->eof()) {
        LblUsuario = QStringLiteral("(No autorizado para modificar precios) ");
        gDB().CierraRecordset(rs);
        return;
    }
    const QVariant v = rs->hasField(QStringLiteral("V_ModificaPrecio")) ? rs->field(QStringLiteral("V_ModificaPrecio"))
                                                                          : QVariant();
    // A missing column or a null grants the right; within a row that was found, only a stored 0
    // takes it away.
    PuedeModificarPrecios = v.isNull() ? true : gExtUtil().ValorLong(v) != 0;
    const QString nombre = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Nombre")));
    LblUsuario = PuedeModificarPrecios ? nombre : QStringLiteral("(No autorizado para modificar precios) ");
    // From here on the user goes by the name as the table spells it.
    ModGlobal::gUsuarioSistema = nombre;
    gDB().CierraRecordset(rs);
}

// Lays out the component and task grids: row 0 holds the headings and row 1 is a blank row, which
// the loaders use for their first record.
void ArticuloSuper::InicializaGrids()
{
    const bool porc = ChkInsumosPorPorcentaje != 0;
    MSFlexGrid2.Limpia(2, 6);
    MSFlexGrid2.Filas[0] = QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripción"), QStringLiteral("UD"),
                                       porc ? QStringLiteral("Porc.") : QStringLiteral("Cant."), QString(),
                                       QStringLiteral("Importe")};
    // In percentage mode a component has no amount, so the last two columns go. The rows are cut
    // as well, so that their length agrees with Cols.
    if (porc) {
        MSFlexGrid2.Cols = 4;
        for (QStringList& f : MSFlexGrid2.Filas)
            f = f.mid(0, 4);
    }
    MSFlexGrid4.Limpia(2, 5);
    MSFlexGrid4.Filas[0] = QStringList{QStringLiteral("Codigo"), QStringLiteral("Descripción"),
                                       QStringLiteral("Minutos"), QStringLiteral("Segundos"), QStringLiteral("Costo")};
    // An editor left open belongs to a cell the new layout no longer has: it goes, its text with it.
    for (Campo* e : {&TxtEdit2, &txtEdit3}) {
        e->Visible = false;
        e->Texto.clear();
    }
}

// Opens an article from code, as if it had been typed. The text is cut to 25, the length of the
// code field. A false result is not necessarily a failure: it is also the answer for a new code,
// whose form is then open for entry.
bool ArticuloSuper::AbreArticulo(const QString& codigo)
{
    TxtFields[0].Texto = codigo.left(25);
    return ValidaCodigo();
}

// Makes the typed code the current article and returns whether the lookup found it. It also runs
// during a save (Grabando); then it renews LrcsArticulo and the flags but neither redisplays nor
// clears, which would overwrite the values about to be stored.
bool ArticuloSuper::ValidaCodigo()
{
    ErrorValidacion = false;
    QString codigo = TxtFields[0].Texto.trimmed();
    if (codigo.isEmpty())
        return false;
    // Only codes that are whole numbers are filled: with a width of 6, 123 becomes 000123 and AB12
    // stays. The number is parsed first, so surplus leading zeros go (00000123 gives 000123),
    // while a number longer than the width is not cut.
    if (RellenaCodigo && AnchoCodigo > 0) {
        bool ok = false;
        const qlonglong n = codigo.toLongLong(&ok);
        if (ok)
            codigo = QStringLiteral("%1").arg(n, AnchoCodigo, 10, QLatin1Char('0'));
        TxtFields[0].Texto = codigo;
    }
    LblArt = codigo;
    // A picture removal pending for another article is abandoned with it.
    if (ImagenQuitadaCodigo.compare(codigo, Qt::CaseInsensitive) != 0)
        ImagenQuitadaCodigo.clear();
    RecordsetPtr rs;
    // The lookup gets a copy, so codigo keeps the text for LblArt whatever happens to the
    // argument.
    QString buscado = codigo;
    const bool hallado = ModArticulos::ExisteArticulo(buscado, rs, true);
    if (hallado && rs && rs->isOpen() && !rs->eof()) {
        LrcsArticulo = rs;
        // The stored code replaces the typed one, so that the field names the row that was read.
        TxtFields[0].Texto = ValorTexto(*rs, QStringLiteral("IDARTICULO")).trimmed();
        LblArt = codigo + QStringLiteral(" ") + ValorTexto(*rs, QStringLiteral("Descripcion"));
        EsAlta = false;
        EsModificacion = true;
        // A save of a code the form did not read (typed over another article's) compares with
        // that article as stored now; the one read keeps its read, or its last save's.
        if (Grabando && Leido.Condicion() != QStringLiteral("IdArticulo = ") + Q(rs->field(QStringLiteral("IdArticulo")).toString()))
            TomaLeido(*rs, TablaArticulos);
        if (!Grabando) {
            // What the save compares with: the row as shown now.
            TomaLeido(*rs, TablaArticulos);
            // Copies the row into a recordset of its own. A later lookup during the save replaces
            // LrcsArticulo, while this copy goes on holding the values that were displayed.
            QVector<QVariant> fila;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fila << rs->value(i);
            LrcsMostrado = std::make_shared<Recordset>(rs->columns(), QVector<QVector<QVariant>>{fila});
            // Another article's details never stay behind the one now shown.
            mInsumosCargados = false;
            ListasCargadas = false;
            MuestraArticulo();
        }
    } else {
        // A new code has no stored row to compare with, so what was read before is forgotten.
        // During a save the form is left alone, since it holds the article being created.
        if (!Grabando) {
            Leido.Olvida();
            LrcsMostrado.reset();
            if (ChkLimpiar != 0)
                MsgBox(QStringLiteral("Se dará de alta un nuevo articulo"), 32, QStringLiteral("Altas"));
            InicializaDetalle();
        }
        EsAlta = true;
        EsModificacion = false;
    }
    // Follows the flags set above, because DetalleOn reads EsModificacion.
    DetalleOn(true);
    // Where limits are kept per warehouse, the two fields show their totals, summed in
    // MuestraArticulo, and cannot be edited as one figure. This must follow DetalleOn, which
    // enables them.
    if (gDB().ExisteEnTabla(QStringLiteral("V_TA_DEPOSITO_MM"), CodigoArticulo(), QStringLiteral("IdArticulo"), nullptr,
                            QVariant(8), QString(), true)) {
        CampoDe(QStringLiteral("PuntoPedido"))->Enabled = false;
        CampoDe(QStringLiteral("PuntoMaximo"))->Enabled = false;
    }
    if (!Grabando && EsAlta)
        SubTab = SubDatosGenerales;
    return hallado;
}

// ---- display ------------------------------------------------------------------------------------------

QString ArticuloSuper::amountText(const QString& texto) const
{
    return ModFormato::FmtMoneda(texto, int(DecimalesArticulos), false, 0);
}

// Displays the row in LrcsArticulo, and does nothing without one. Order matters: the percentage
// flag comes before the components, whose grid depends on it, and both grids come before the cost
// total. Many steps run under ignora, so a column that cannot be read costs its own step and not
// the whole display.
void ArticuloSuper::MuestraArticulo()
{
    if (!LrcsArticulo || !LrcsArticulo->isOpen() || LrcsArticulo->eof())
        return;
    Recordset& rs = *LrcsArticulo;
    auto col = [&](const QString& c) { return ValorTexto(rs, c); };
    // A missing column, a null and 0 all count as false, so a view without one of the optional
    // columns can still be shown.
    auto esCierto = [&](const QString& c) {
        if (!rs.hasField(c))
            return false;
        const QVariant v = rs.field(c);
        return !v.isNull() && gExtUtil().ValorLong(v) != 0;
    };

    EsModificacion = true;
    FrmTalleColorSexoVisible = false;
    // Binding.
    ignora([&] {
        for (Campo& c : TxtFields)
            if (rs.hasField(c.DataField)) {
                // A null clears the field, so the previous article's text does not remain. Dates
                // are shown as day, month and two-digit year: 5 March 2024 reads 05/03/24.
                const QVariant v = rs.field(c.DataField);
                QString t;
                if (v.isNull())
                    t.clear();
                else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                    t = v.toDate().toString(QStringLiteral("dd/MM/yy"));
                else
                    t = TextoDeCampo(c, v);
                c.Texto = t;
            }
    });
    const QString procedencia = col(QStringLiteral("procedencia"));
    ChkIVA0 = procedencia.compare(QLatin1String("EXENTO LEY"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    txtCodigoBarra = Texto(QStringLiteral("CodigoBarra"));
    // The cost and prices with the configured decimals, or every decimal they hold: the field
    // shows what is stored, and a save of it stores it unchanged.
    for (const char* f : {"costo", "precio1", "precio2", "precio3", "precio4", "precio5", "precio6", "precio7", "precio8"})
        ignora([&] {
            Campo* c = CampoDe(QString::fromLatin1(f));
            const QString df = c->DataField;
            if (rs.hasField(df) && !rs.field(df).isNull())
                c->Texto = Articulos::TextoImporte(gExtUtil().ValorCurrency(rs.field(df)), int(DecimalesArticulos));
        });
    // In draft mode the article's prices are the ones staged for it, where it has its own draft
    // row: a save builds on them (as the sheet's staging does) instead of the prices still live.
    if (pBorrador)
        ignora([&] {
            RecordsetPtr b;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") +
                                     Q(rs.field(QStringLiteral("IdArticulo")).toString()) + QStringLiteral(" AND TIPOLISTA = 'B'"),
                                 b, nullptr, 0, 1);
            // Without a draft row the live prices bound above stay in the fields.
            if (b && b->isOpen() && !b->bof() && !b->eof()) {
                // Names in lower case, as they are compared with n. These are amounts, shown with
                // the configured decimals; the other staged columns go through TextoDeCampo.
                static const QSet<QString> importes = [] {
                    QSet<QString> c{QStringLiteral("costo")};
                    for (int k = 1; k <= 8; ++k) c << QStringLiteral("precio%1").arg(k);
                    return c;
                }();
                for (Campo& c : TxtFields) {
                    const QString df = c.DataField.trimmed();
                    const QString n = df.toLower();
                    // The length test admits the prefix plus one character, which covers Dto1 to
                    // Dto9 and Rec1 to Rec3 and leaves out longer names with the same beginning.
                    const bool precio = importes.contains(n) || n == QLatin1String("utilidad") || n == QLatin1String("impuestos") ||
                                        n == QLatin1String("tasaiva") || n == QLatin1String("politicaprecios") ||
                                        n == QLatin1String("porcseguro") || (n.startsWith(QLatin1String("dto")) && n.size() == 4) ||
                                        (n.startsWith(QLatin1String("rec")) && n.size() == 4);
                    // A null in the draft keeps the live value, so a partly filled draft row
                    // replaces only what it holds.
                    if (!precio || !b->hasField(df) || b->field(df).isNull())
                        continue;
                    const QVariant v = b->field(df);
                    c.Texto = importes.contains(n) ? Articulos::TextoImporte(gExtUtil().ValorCurrency(v), int(DecimalesArticulos))
                                                   : TextoDeCampo(c, v);
                }
            }
            gDB().CierraRecordset(b);
        });
    if (procedencia.compare(QLatin1String("PRODUCCION"), Qt::CaseInsensitive) == 0) {
        ChkProduccion = 1;
        VerSiProduccion();
        CampoDe(QStringLiteral("Procedencia"))->Enabled = false;
    } else {
        ChkProduccion = 0;
        VerSiProduccion();
        SetTexto(QStringLiteral("Procedencia"), procedencia);
    }
    // Currency: the combo's entry of the stored currency (the nested redisplay of its click
    // handler is the prices' part; here the selection only).
    ignora([&] {
        if (CmbMonedaVisible && !CambiandoMoneda && rs.hasField(QStringLiteral("Moneda")) &&
            !rs.field(QStringLiteral("Moneda")).isNull()) {
            // The stored number counts from 1 and the combo from 0: currency 2 selects entry 1. A
            // number outside the list leaves the selection as it is.
            const int i = int(std::lround(gExtUtil().ValorDouble(rs.field(QStringLiteral("Moneda"))) - 1));
            if (i >= 0 && i < CmbMoneda.Items.size())
                CmbMoneda.ListIndex = i;
        }
    });
    // Size, colour and sex defaults.
    if (esCierto(QStringLiteral("UsaTalle"))) {
        FrmTalleColorSexoVisible = true;
        for (Combo* c : {&dpdTalle, &dpdColor, &dpdSexo})
            if (!c->Items.isEmpty())
                c->ListIndex = 0;
        // Selects the article's default by its position in the list. A list with at most one entry
        // keeps the first, and a null or unknown default falls back to position 0.
        auto defecto = [&](const QString& columna, const QStringList& lista, Combo& combo) {
            if (lista.size() <= 1)
                return;
            const QVariant v = rs.hasField(columna) ? rs.field(columna) : QVariant();
            int pos = v.isNull() ? -1 : ModSQL::PosicionEnArray(lista, v.toString(), 0);
            if (pos < 0)
                pos = 0;
            if (pos < combo.Items.size())
                combo.ListIndex = pos;
        };
        defecto(QStringLiteral("talledefault"), ListaTalles, dpdTalle);
        defecto(QStringLiteral("ColorDefault"), ListaColores, dpdColor);
        const QString sexo = col(QStringLiteral("SexoDefault")).toUpper();
        // The letter's position in HMUJO is the combo's index: U gives 2, "U - UNISEX". The length
        // test is needed because indexOf answers 0 for an empty text; empty, longer or unknown
        // values select the first entry.
        const int s = QStringLiteral("HMUJO").indexOf(sexo.left(1));
        dpdSexo.ListIndex = (sexo.size() == 1 && s >= 0) ? s : 0;
    }
    // Check boxes: each change runs its click rule, in index order.
    for (int i = 0; i < ChkFields.size(); ++i) {
        // Only a box that changes runs its rule, and a rule may clear boxes already set. If a row
        // holds both UsaLote (index 2) and UsaTalle (index 8), the later one wins and UsaLote ends
        // up cleared.
        const int v = esCierto(ChkFields[i].DataField) ? 1 : 0;
        if (ChkFields[i].Value != v) {
            ChkFields[i].Value = v;
            ChkFields_Click(i);
        }
    }
    CodArtProveedorOriginal = col(QStringLiteral("CodigoArtProveedor"));
    ignora([&] { MuestraImagen(); });
    // Taken from the stored row and not from the field, which in draft mode may already show a
    // staged cost.
    CostoValidado = gExtUtil().ValorCurrency(col(QStringLiteral("Costo")));
    CostoOriginal = CostoValidado;
    PoliticaOriginal = col(QStringLiteral("PoliticaPrecios"));
    UnidadOriginal = col(QStringLiteral("IdUnidad"));
    for (int i = 1; i <= 4; ++i)
        SetTexto(QStringLiteral("UMCB%1").arg(i), gExtUtil().LimitaLargo(col(QStringLiteral("UMCB%1").arg(i)), 4));
    for (int i = 1; i <= 4; ++i)
        SetTexto(QStringLiteral("CODIGOBARRA%1").arg(i), col(QStringLiteral("CODIGOBARRA%1").arg(i)));
    // The days are stored in the column Largo.
    TxtDiasCaducidad = col(QStringLiteral("Largo"));
    // No days read as none: the box shows its caption, as it does when left at 0.
    TxtDiasCaducidadGris = false;
    ValidaCampos::SaleDiasCaducidad(TxtDiasCaducidad, TxtDiasCaducidadGris);
    RubroOriginal = col(QStringLiteral("idRubro"));
    CodigoBarraOriginal = col(QStringLiteral("codigobarra"));
    DescripcionOriginal = col(QStringLiteral("Descripcion"));
    // Must be known before CargarInsumos runs: it decides whether the component grid has an amount
    // column and how its fourth column is read.
    if (!rs.hasField(QStringLiteral("InsumosPorPorcentaje")) || rs.field(QStringLiteral("InsumosPorPorcentaje")).isNull())
        ChkInsumosPorPorcentaje = 0;
    else
        ChkInsumosPorPorcentaje = ModFormato::EsVerdadero(col(QStringLiteral("InsumosPorPorcentaje")), true) ? 1 : 0;
    lblAcumPorcentajeVisible = ChkInsumosPorPorcentaje != 0;

    // The components' validation passes the cost on only under "Calcular Costo Automáticamente.",
    // which is the article's own further down: the previous article's box must not re-price this
    // one while its components load.
    chkCosto = 0;
    CargarInsumos();

    // Categories.
    ignora([&] {
        const QString codigo = CodigoArticulo();
        RecordsetPtr cat;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTCATREL with(nolock) WHERE IDArticulo = ") + Q(codigo), cat);
        // Emptied first, so that an article without categories does not keep the text of the
        // previous one.
        SetTexto(QStringLiteral("IDCATEGORIA"), QString());
        if (cat && cat->isOpen() && cat->recordCount() > 0) {
            const int n = cat->recordCount();
            CategoriasArticulo = QVariantList();
            // Makes n + 2 empty elements, with the categories going into 1 to n: two categories
            // give four elements, of which the first and the last stay empty.
            for (int i = 0; i <= n + 1; ++i)
                CategoriasArticulo << QVariant();
            QString texto;
            int i = 1;
            for (cat->moveFirst(); !cat->eof(); cat->moveNext(), ++i) {
                const QString id = ValorTexto(*cat, QStringLiteral("idcategoria"));
                CategoriasArticulo[i] = id;
                const QString desc = gDB().DatosTabla(QStringLiteral("v_ta_categoriaarticulo"), id,
                                                      QStringLiteral("descripcion"), QStringLiteral("idcategoria"),
                                                      QVariant(8), QString(), true).toString();
                // The separator follows each name, the last one too: A and B are shown as "A, B,
                // ".
                texto += desc + QStringLiteral(", ");
            }
            CampoDe(QStringLiteral("IDCATEGORIA"))->Texto = texto;
        } else {
            CategoriasArticulo = QVariantList{QVariant()};
        }
        gDB().CierraRecordset(cat);
    });

    CargaTareas();
    // Adds up the component grid, so it has to wait until CargarInsumos has filled it.
    SumaPorcentajesInsumos();
    AsignarPersonalizados(true);
    if (!rs.hasField(QStringLiteral("ActualizaCosto")) || rs.field(QStringLiteral("ActualizaCosto")).isNull())
        chkCosto = 0;
    else
        chkCosto = ModFormato::EsVerdadero(col(QStringLiteral("ActualizaCosto")), true) ? 1 : 0;
    lblCostoVisible = chkCosto != 0;
    FrmCostoEnabled = FrmPreciosEnabled = CmdAumentoGlobalEnabled = PuedeModificarPrecios;
    // False means that the totals are shown but not passed on: merely opening an article must not
    // replace its stored cost.
    CalculaCostoConInsumos(false);
    ignora([&] { MuestraCoeficientes(); });
    ignora([&] {
        // The query ends at the equals sign, to be completed with the article's code. ISNULL turns
        // the sum over no rows into 0 instead of null.
        MuestraLimitesStock(QStringLiteral("SELECT ISNULL(SUM(minimo), 0) AS Minimo, ISNULL(SUM(Maximo), 0) AS Maximo "
                                           "FROM V_TA_DEPOSITO_MM with(nolock) WHERE IdArticulo = "));
    });
    // The price policy stays as bound: its locks apply to the article shown and the save keeps it.
    LblCalculoInsumosVisible = chkCosto != 0;
    CalculaCostoConInsumos(false);
    ignora([&] { DatosTab1(); });
    // What the form shows now is what the operator may leave without a question.
    TomaMuestra();
}

void ArticuloSuper::VerSiProduccion() { MarcaProduccion(ChkProduccion != 0); }

// Perecedero, UsaLote and UsaTalle exclude one another: ticking one clears the other two. Values
// are written directly, so clearing a box does not start its own click rule. Ticking Exento sets
// the tax rate to 0; unticking it does not bring the old rate back.
void ArticuloSuper::ChkFields_Click(int index)
{
    const QString campo = ChkFields[index].DataField;
    auto limpia = [&](const char* f) { ChkFields[IndiceCheck(QString::fromLatin1(f))].Value = 0; };
    if (ChkFields[index].Value != 0) {
        if (campo.compare(QLatin1String("Perecedero"), Qt::CaseInsensitive) == 0) {
            limpia("UsaLote");
            limpia("UsaTalle");
        } else if (campo.compare(QLatin1String("UsaLote"), Qt::CaseInsensitive) == 0) {
            limpia("Perecedero");
            limpia("UsaTalle");
        } else if (campo.compare(QLatin1String("UsaTalle"), Qt::CaseInsensitive) == 0) {
            limpia("Perecedero");
            limpia("UsaLote");
        } else if (campo.compare(QLatin1String("Exento"), Qt::CaseInsensitive) == 0) {
            SetTexto(QStringLiteral("TasaIVA"), QStringLiteral("0"));
        }
    }
    if (campo.compare(QLatin1String("Pesable"), Qt::CaseInsensitive) == 0)
        CampoDe(QStringLiteral("IdUnidad"))->Enabled = true;
    // Read at the end, because the exclusions above may just have cleared UsaTalle.
    FrmTalleColorSexoVisible = ChkFields[IndiceCheck(QStringLiteral("UsaTalle"))].Value != 0;
}

// Loads the components of the current article into MSFlexGrid2, once until the flag is reset.
void ArticuloSuper::CargarInsumos()
{
    if (mInsumosCargados)
        return;
    // Set before the work starts, so that validation reached from the rows cannot begin a second
    // load. A read that fails is not repeated either, until the flag is reset.
    mInsumosCargados = true;
    InicializaGrids();
    const QString codigo = CodigoArticulo();
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT V_MA_INSUMOS.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, "
                                        "V_MA_ARTICULOS.COSTO AS Costo FROM V_MA_INSUMOS with(nolock) "
                                        "LEFT JOIN V_MA_ARTICULOS with(nolock) ON V_MA_ARTICULOS.IDARTICULO = "
                                        "V_MA_INSUMOS.IdArticuloInsumo WHERE V_MA_INSUMOS.idarticulo = ") +
                             Q(codigo),
                         rs);
    if (gDB().FalloUltimaSentencia) {
        gExtUtil().TratamientoErrores(gDB().UltimoError, 18, QStringLiteral("cargarinsumos"));
        return;
    }
    bool primera = true;
    for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
        // InicializaGrids has left one blank row, which takes the first component; rows are added
        // from the second on.
        if (!primera)
            MSFlexGrid2.AgregaFila();
        primera = false;
        const int f = MSFlexGrid2.Row;
        MSFlexGrid2.SetTextMatrix(f, 0, ValorTexto(*rs, QStringLiteral("IdArticuloInsumo")).trimmed());
        MSFlexGrid2.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
        MSFlexGrid2.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdUnidadInsumo")).trimmed());
        // as the operator reads numbers; the save reads it back the same way
        const QString cantidad = ModFormato::FmtNumero(rs->field(QStringLiteral("Cantidad")));
        MSFlexGrid2.SetTextMatrix(f, 3, cantidad);
        // The row's amount as the quantity's validation leaves it: cost times quantity.
        if (ChkInsumosPorPorcentaje == 0) {
            // For example, a cost of 12.50 and a quantity of 4 give 50. In percentage mode this is
            // skipped, since the grid then has no column 5.
            const Currency costo = gExtUtil().ValorCurrency(rs->field(QStringLiteral("Costo")));
            const Currency importe = costo * ModFormato::ValorImporte(cantidad);
            MSFlexGrid2.SetTextMatrix(f, 5, amountText(importe.toString()));
        }
        // Then the quantity is validated as if typed (a refusal is shown and the next row loads).
        MSFlexGrid2.Col = 3;
        // Sets up the cell editor as if the operator were in the quantity cell of this row. The
        // column, text, DataField and ControlActivo have to be in place before CampoValida is
        // called.
        TxtEdit2.Texto = cantidad;
        TxtEdit2.DataField = QStringLiteral("INSUMO_Cantidad");
        ControlActivo = &TxtEdit2;
        ignora([&] { CampoValida(TxtEdit2); });
    }
    gDB().CierraRecordset(rs);
}

// Loads the tasks into MSFlexGrid4. It does not clear the grid itself and relies on
// InicializaGrids, run by CargarInsumos just before, so the two calls must keep that order.
void ArticuloSuper::CargaTareas()
{
    ignora([&] {
        RecordsetPtr rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOSTAREAS with(nolock) WHERE idarticulo = ") +
                                 Q(CodigoArticulo()),
                             rs);
        bool primera = true;
        for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
            // As with the components, the first record uses the blank row and the later ones get a
            // row of their own.
            if (!primera)
                MSFlexGrid4.AgregaFila();
            else
                MSFlexGrid4.Row = MSFlexGrid4.Rows() - 1;
            primera = false;
            const int f = MSFlexGrid4.Row;
            const QString tarea = ValorTexto(*rs, QStringLiteral("IDTAREA")).trimmed();
            // the minutes as the operator types numbers
            const QString minutos = ModFormato::FmtNumero(rs->field(QStringLiteral("Minutos")));
            const QString segundos = ValorTexto(*rs, QStringLiteral("Segundos")).trimmed();
            MSFlexGrid4.SetTextMatrix(f, 0, tarea);
            MSFlexGrid4.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
            MSFlexGrid4.SetTextMatrix(f, 2, minutos);
            MSFlexGrid4.SetTextMatrix(f, 3, segundos);
            // The task row's cost as its minutes' validation leaves it: hours times the task's cost.
            ReflejarEditorTareas = false;
            const Currency valor = gExtUtil().ValorCurrency(gDB().DatosTabla(
                QStringLiteral("V_TA_TAREAS"), tarea, QStringLiteral("VALORCOSTO"), QStringLiteral("IDTAREA"), QVariant(8)));
            // Minutes and seconds become hours: 14 minutes and 60 seconds are 15 minutes, or 0.25
            // hours, and at a cost of 120 per hour the row shows 30.
            const double horas = (ModFormato::ValorNumero(minutos) + gExtUtil().ValorDouble(segundos) / 60.0) / 60.0;
            MSFlexGrid4.SetTextMatrix(f, 4, amountText(Currency::fromDouble(valor.toDouble() * horas).toString()));
            // The minutes are validated as if typed, the editor not reflected into the cell.
            MSFlexGrid4.Col = 2;
            txtEdit3.Texto = minutos;
            txtEdit3.DataField = QStringLiteral("TAREA_MINUTOS");
            ignora([&] { CampoValida(txtEdit3); });
            // Switched back on for the operator's own editing. The call above is wrapped, so this
            // line is reached even when the minutes are refused.
            ReflejarEditorTareas = true;
        }
        gDB().CierraRecordset(rs);
    });
}

// Adds the amounts of the components (column 5) and of the tasks (column 4) and shows the total.
// In percentage mode only the tasks count. The total becomes the article's cost only if Pasar is
// true and chkCosto is ticked.
void ArticuloSuper::CalculaCostoConInsumos(bool Pasar)
{
    Currency total;
    if (ChkInsumosPorPorcentaje == 0)
        for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
            ignora([&] { total = total + ModFormato::ValorImporte(MSFlexGrid2.TextMatrix(f, 5)); });
    for (int f = 1; f < MSFlexGrid4.Rows(); ++f)
        ignora([&] { total = total + ModFormato::ValorImporte(MSFlexGrid4.TextMatrix(f, 4)); });
    lblCosto = amountText(total.toString());
    ignora([&] { SetTexto(QStringLiteral("COSTOINSUMOS"), lblCosto); });
    LblCalculoInsumos = QStringLiteral("Calculo Insumos $ ") + lblCosto;
    if (!(chkCosto != 0 && Pasar))
        return;
    Campo* lista = nullptr;
    ignora([&] {
        // The total enters through the supplier's list price, from which the cost is derived. Both
        // fields are then disabled, since a typed value would be replaced by the next calculation.
        lista = CampoDe(QStringLiteral("PRECIO") + ClaseListaProveedor);
        lista->Texto = lblCosto;
        lista->Enabled = false;
        CampoDe(QStringLiteral("COSTO"))->Enabled = false;
    });
    // A changed cost is derived again from the list price, which re-prices the article.
    ignora([&] {
        // Compared as amounts, so that a mere difference in formatting does not re-price the
        // article. The list price is validated first, because the cost validated after it depends
        // on it.
        if (lista && !(ModFormato::ValorImporte(Texto(QStringLiteral("COSTO"))) == ModFormato::ValorImporte(lblCosto))) {
            CampoValida(*lista);
            CampoValida(*CampoDe(QStringLiteral("costo")));
        }
    });
}

// In percentage mode column 3 holds percentages: rows of 60 and 40 show a total of 100. In the
// other mode it holds quantities, whose sum would mean nothing here, so the method returns.
void ArticuloSuper::SumaPorcentajesInsumos()
{
    if (ChkInsumosPorPorcentaje == 0)
        return;
    Currency total;
    for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
        total = total + ModFormato::ValorImporte(MSFlexGrid2.TextMatrix(f, 3));
    lblAcumPorcentaje = ModFormato::FmtPlano(total) + QStringLiteral(" %");
    lblAcumPorcentajeVisible = true;
}

// The recordset is lent and stays owned by LrcsArticulo.
void ArticuloSuper::AsignarPersonalizados(bool ConValores)
{
    LlenaPersonalizados(MSFlexGrid5, LrcsArticulo.get(), ConValores);
}

// Shows how the article's purchase, stock and transport units and its four bar code units relate
// to its base unit u. A relation may be stored in either direction, hence the two lookups, which
// swap IDUNIDAD and IDUNIDAD_EQUIV.
void ArticuloSuper::MuestraCoeficientes()
{
    const QString codigo = CodigoArticulo();
    const QString u = Texto(QStringLiteral("idunidad")).left(4);
    auto directa = [&](const QString& x) {
        const QString cond = QStringLiteral("IDARTICULO = %1 AND IDUNIDAD_EQUIV = %2 AND IDUNIDAD = %3")
                                 .arg(Q(codigo), Q(u), Q(x));
        // as the operator reads numbers; the save reads it back the same way
        return ModFormato::FmtNumero(gDB().DatosTabla(QStringLiteral("S_TA_EQUIV"), codigo, QStringLiteral("COEFICIENTE"),
                                                      QStringLiteral("IDARTICULO"), QVariant(8), cond, true));
    };
    auto inversa = [&](const QString& x) {
        const QString cond = QStringLiteral("IDARTICULO = %1 AND IDUNIDAD = %2 AND IDUNIDAD_EQUIV = %3")
                                 .arg(Q(codigo), Q(u), Q(x));
        return gExtUtil().ValorCurrency(gDB().DatosTabla(QStringLiteral("S_TA_EQUIV"), codigo,
                                                         QStringLiteral("COEFICIENTE"), QStringLiteral("IDARTICULO"),
                                                         QVariant(8), cond, true));
    };
    const QString unidades[3] = {QStringLiteral("UD_CPRA"), QStringLiteral("UD_STOCK"), QStringLiteral("UD_TTE")};
    for (int i = 0; i < 3; ++i) {
        const QString x = Texto(unidades[i]).left(4);
        TxtCoeficiente[i].Texto = directa(x);
        if (TxtCoeficiente[i].Texto.isEmpty()) {
            // Without a direct row the opposite one is inverted: a stored 4 gives 1 / 4 = 0.25.
            // The test for more than zero keeps a missing or zero coefficient out of the division,
            // and the unit then counts as 1.
            const Currency c = inversa(x);
            if (c > Currency()) {
                TxtCoeficiente[i].Texto = ModFormato::FmtPlano(Currency::fromInt(1) / c);
            } else {
                TxtCoeficiente[i].Texto = QStringLiteral("1");
            }
        }
    }
    // Here only the direct relation is used; a bar code unit without one stays blank instead of
    // showing 1.
    for (int i = 0; i < 4; ++i)
        txtCoefEAN[i].Texto = directa(Texto(QStringLiteral("UMCB%1").arg(i + 1)).left(4));
}

// ---- stock card ---------------------------------------------------------------------------------

void ArticuloSuper::CmdFicha_Click()
{
    // Fills one grid with three blocks: the movements since the start date, the balances by
    // warehouse, lot and serial number, and the reservations.
    const QString codigo = CodigoArticulo();
    QDate desde;
    if (Rt::IsDate(TxtDesde.trimmed()))
        desde = Rt::CDate(TxtDesde.trimmed()).date();
    // An empty or unreadable start date becomes 30 days before the server's date.
    if (!desde.isValid())
        desde = ModFechas::FechaServidor().date().addDays(-30);
    MSFlexGrid3.Limpia(2, 9);
    MSFlexGrid3.Filas[0] = QStringList{QStringLiteral("Fecha"),    QStringLiteral("Cpte."),    QStringLiteral("Numero"),
                                       QStringLiteral("Entradas"), QStringLiteral("Salidas"),  QStringLiteral("Unid."),
                                       QStringLiteral("Importe"),  QStringLiteral("Nro.Lote"), QStringLiteral("Nro.Serie")};
    // One flag per grid row, starting with the heading row and the first blank one. Rows must be
    // added through nuevaFila, which keeps the flags and the grid the same length.
    MSFlexGrid3Amarilla = QVector<bool>(2, false);
    auto nuevaFila = [&](bool amarilla) {
        MSFlexGrid3.AgregaFila();
        MSFlexGrid3Amarilla << amarilla;
        return MSFlexGrid3.Rows() - 1;
    };
    // The date goes as a date literal, not as day/month/year text the server would have to guess.
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_STOCK WHERE IDARTICULO = ") + Q(codigo) +
                             QStringLiteral(" and fecha >= ") +
                             DB_Dll::SQLValue(QDateTime(desde, QTime(0, 0)), QStringLiteral("'")) +
                             QStringLiteral(" and ANULADO = 0 ORDER BY FECHA"),
                         rs);
    // Without movements since the start date the card ends here, with no balances and no
    // reservations.
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) {
        gDB().CierraRecordset(rs);
        return;
    }
    bool primera = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const int f = primera ? 1 : nuevaFila(false);
        primera = false;
        const QVariant fecha = rs->field(QStringLiteral("FECHA"));
        MSFlexGrid3.SetTextMatrix(f, 0, fecha.isNull() ? QString() : Rt::CDate(fecha).date().toString(QStringLiteral("dd/MM/yyyy")));
        MSFlexGrid3.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("TC")));
        MSFlexGrid3.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdComprobante")));
        // quantities as the operator reads numbers, beside the amounts in the same notation
        const double n = gExtUtil().ValorDouble(rs->field(QStringLiteral("Cantidad")));
        // Positive quantities go under Entradas. The others go under Salidas without their sign,
        // so -5 is shown there as 5.
        if (n > 0)
            MSFlexGrid3.SetTextMatrix(f, 3, ModFormato::FmtNumero(n));
        else
            MSFlexGrid3.SetTextMatrix(f, 4, ModFormato::FmtNumero(std::abs(n)));
        MSFlexGrid3.SetTextMatrix(f, 5, ValorTexto(*rs, QStringLiteral("IdUnidad")));
        MSFlexGrid3.SetTextMatrix(f, 6, ModFormato::FmtMoneda(ValorTexto(*rs, QStringLiteral("PrecioVenta")), -1));
    }
    gDB().CierraRecordset(rs);
    MSFlexGrid3.SetTextMatrix(nuevaFila(false), 2, QStringLiteral("Saldos en Uds"));
    // The balance has no start date: it sums all movements that are not cancelled, so it need not
    // agree with the movements listed above.
    gDB().AbrirRecordset(QStringLiteral("SELECT IdDeposito, IDArticulo, NroLote, NroSerie, ISNULL(SUM(Cantidadud), 0) AS CANTIDAD "
                                        "FROM V_MV_Stock WHERE IDARTICULO = ") +
                             Q(codigo) +
                             QStringLiteral(" and Anulado = 0 GROUP BY IdDeposito, IDArticulo, NroLote, NroSerie "
                                            "ORDER BY IDDEPOSITO"),
                         rs);
    // Adds a highlighted balance row. Lot and serial number are filled for the stock balances,
    // whose query groups by them, and left blank for reservations.
    auto filaSaldo = [&](const Recordset& r, bool conLote) {
        const int f = nuevaFila(true);
        MSFlexGrid3.SetTextMatrix(f, 0, QStringLiteral("DEPOSITO"));
        MSFlexGrid3.SetTextMatrix(f, 1, ValorTexto(r, QStringLiteral("IdDeposito")));
        MSFlexGrid3.SetTextMatrix(f, 2, QStringLiteral("SALDO"));
        MSFlexGrid3.SetTextMatrix(f, 3, ModFormato::FmtMoneda(ValorTexto(r, QStringLiteral("CANTIDAD")), -1));
        if (conLote) {
            MSFlexGrid3.SetTextMatrix(f, 7, ValorTexto(r, QStringLiteral("NroLote")));
            MSFlexGrid3.SetTextMatrix(f, 8, ValorTexto(r, QStringLiteral("NroSerie")));
        }
    };
    if (rs && rs->isOpen())
        for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext())
            filaSaldo(*rs, true);
    gDB().CierraRecordset(rs);
    MSFlexGrid3.SetTextMatrix(nuevaFila(false), 2, QStringLiteral("Reservas (Rtos/Ped.preparados)"));
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM STK_Reservas WHERE IDARTICULO = ") + Q(codigo) +
                             QStringLiteral(" ORDER BY IDDEPOSITO"),
                         rs);
    // Reservations whose quantity is 0 are left out.
    if (rs && rs->isOpen())
        for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext())
            if (gExtUtil().ValorDouble(rs->field(QStringLiteral("Cantidad"))) != 0)
                filaSaldo(*rs, false);
    gDB().CierraRecordset(rs);
}

// Gives the voucher type and number held in a row of the stock card. The heading row and title
// rows such as "Saldos en Uds", which have nothing in column 1, give false. Both texts are written
// before that test, so a caller has to check the result before using them.
bool ArticuloSuper::ComprobanteFicha(int fila, QString& tipo, QString& numero) const
{
    tipo = MSFlexGrid3.TextMatrix(fila, 1).trimmed();
    numero = MSFlexGrid3.TextMatrix(fila, 2).trimmed();
    return fila > 0 && !tipo.isEmpty();
}

// ---- tabs ------------------------------------------------------------------------------------------------

void ArticuloSuper::SSTab1_Click(int nuevo)
{
    Tab = nuevo;
    // Hidden on each change of tab and shown again only by the sheet's own branch below.
    KxDbGrid1Visible = false;
    if (nuevo == TabDatos) {
        // While the price frame is locked, the price history is not loaded either.
        if (FrmPreciosEnabled) {
            CmdPreciosHis_Click();
            if (CargaHistorialPrecios)
                CargaHistorialPrecios();
        }
    } else if (nuevo == TabListas) {
        // CargaListasTab is called first, whether or not the hook is set; the hook runs only if
        // that call returns true.
        if (CargaListasTab() && CargaListas)
            CargaListas();
    } else if (nuevo == TabPlanilla) {
        KxDbGrid1Visible = true;
        // The hooks in this method are tested before use, because they may be unset.
        if (CargaTabArti)
            CargaTabArti();
    }
}

void ArticuloSuper::SubPreciosElegido() { DatosTab1(); }

