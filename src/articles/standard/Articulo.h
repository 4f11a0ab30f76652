#pragma once

#include <QHash>

#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <vector>

#include "articles/window/EstadoArticulo.h"
#include "articles/retail/ArticuloSuper.h"
#include "Currency.h"
#include "PreciosLP.h"
#include "Recordset.h"

class ProgramError;
class QWidget;
namespace ModGruposEmp {
enum class Operacion : int;
}

// The state and rules of the standard article form frmMA_Articulos, with no widget: the article
// record, the bound fields by index (each with its data field), the check boxes, the detail grids
// as rows of texts, the tabs that are enabled or visible, and the flags the commands read. The
// window frmMA_Articulos only copies this state into its controls and hands their events back;
// the tests and the sheet's hidden use drive an instance with no window at all.
//
// The field validation, the toolbar commands with the save and the variants, and the price
// procedures of the form build on this class; they reach every bound field through its data field
// (IndiceCampo, CampoDe, Texto, SetTexto), except the code TxtFields[0] and the description
// TxtFields[1]. The indices below are part of the interface all the same and never move:
//
//   TxtFields (75)                                 ChkFields (15)
//    0 IdArticulo          38 CodigoBarra3           0 Suspendido
//    1 descripcion         39 UMCB3                  1 UsaSerie
//    2 CodigoBarra         40 CodigoBarra1           2 UsaLote
//    3 IdRubro             41 UMCB1                  3 Exento
//    4 IdTipo              42 Kilos                  4 Perecedero
//    5 PuntoPedido         43 M3                     5 Pesable
//    6 CuentaProveedor     44 precio8                6 SuspendidoV
//    7 IdUnidad            45..49 Dto1..Dto5         7 SuspendidoC
//    8 Costo               50..52 Rec1..Rec3         8 UsaTalle
//    9 Impuestos           53 Presentacion           9 PideMedidas
//   10..14 precio1..5      54 CodigoArtProveedor    10 EnComodato
//   15 PuntoMaximo         55 Ancho                 11 PideEquivalencia
//   16 Notas               56 Espesor               12 NO_CONTROLA_STOCK
//   17 PoliticaPrecios     57 Largo                 13 InsertaObserv
//   18 TasaIVA             58..65 Utl_P1..Utl_P8    14 url1
//   19 RutaImagen          66 ITC
//   20 Observaciones       67 Ubicacion_Habitual    TxtCoeficiente: CoefCpra, CoefStk, CoefTTe
//   21 CuentaContable      68 Procedencia           txtCoefEAN: CoefEAN4, CoefEAN1..CoefEAN3
//   22 CuentaContableC     69 URL1                  lblDesc (15): IdTipo, IdRubro, IdUnidad,
//   23 IdFamilia           70 FhUltimoCosto           CuentaProveedor, PoliticaPrecios,
//   24 UD_CPRA             71 FhAlta                  CuentaContable, CuentaContableC, IdFamilia,
//   25 UD_STOCK            72 NLCCuentaProveedor      UD_CPRA, UD_STOCK, UD_TTE, UMCB4, UMCB2,
//   26 CodigoBarraDun      73 NLCCodigoArt            UMCB3, UMCB1
//   27 UD_Tte              74 NLCCosto
//   28 DescripAbrev
//   29 CostoInsumos        Grids: MSFlexGrid2 components (Codigo, Descripción, UD, Cant./Porc.,
//   30 precio6               ClasePr, Costo), MSFlexGrid4 tasks (Código, Descripción, Minutos,
//   31 precio7               Segundos, Costo), MSFlexGrid5 custom fields (Campo, Valor),
//   32 UTILIDAD              MSFlexGrid1 price history.
//   33 IdCategoria
//   34 CodigoBarra4        Tabs: SSTab1 0 "&Datos Generales", 1 "&Observaciones", 2 "Datos",
//   35 UMCB4                 3 "Listas ", 4 "&Insumos", 5 "&Planilla"; SSTab2 0 "Datos &Generales",
//   36 CodigoBarra2          1 "Precios  (F12)", 2 "Mas Datos"; SSTab3 0 "Imputación Contable",
//   37 UMCB2                 1 "Usa Talle", 2 "Pide Medidas".
class Articulo : public EstadoArticulo {
public:
    // One related document (the two texts are kept at most 200 characters long).
    struct DocumentoRelacionado {
        QString Ruta;
        QString Observaciones;
    };
    // A row of the related-documents list: the path, the note and the file's icon.
    struct FilaDocumento {
        QString Ruta;
        QString Observaciones;
        QImage Icono;
    };

    enum Tab1 { TabDatosGenerales = 0, TabObservaciones, TabDatos, TabListas, TabInsumos, TabPlanilla };
    enum Tab3 { SubImputacion = 0, SubUsaTalle, SubPideMedidas };
    static constexpr int CantidadCampos = 75;
    static constexpr int CantidadChecks = 15;
    // The picture box, in twips.
    static constexpr double AnchoPicLogo = 2775, AltoPicLogo = 2535;
    // The form's designed height, in twips.
    static constexpr int AltoFormulario = 7425;

    Articulo();

    // ---- public variables ------------------------------------------------------------------------
    bool pLlamadaInterna = false;
    bool pLlamadaPrecios = false;
    bool pCancelar = false;
    bool pAceptar = false;
    bool pBorrador = false;
    std::array<QString, 8> NOM_PCLASE; // NOM_PCLASE1 .. NOM_PCLASE8 at 0 .. 7
    bool UsaProcedenciaComoId = false;

    // ---- configuration read at start-up and by the clearing ------------------------------------------
    QString mWSArticulos;
    bool mClase2ConIVA = false, mClase2ConIvaCalculo = false, mCotizarBolsas = false;
    QString mRutaImagenes;
    int mDigitosCodigoEAN = 5;
    QString mNoModPreciosDesdeMaestro;
    QString mCuentaContableDefecto, mCuentaContableCDefecto;
    bool mRellenarCodigo = false;
    int mAnchoCodigo = 0;
    bool mCodigoBarraAutomatico = false;
    int mClasePrecioCigarrillo = 0;
    bool mPreciosConIVA = false;
    double mDecimales = 0;
    QString mClaseListaProvRedondeo;
    bool mConsultaPorCodigo = false;
    QString mClasePrecioListaProv;
    bool mUsaComodato = false;
    QString mValidaFamilia, mClasePrecioVenta;
    bool mCostoConIVA = false;
    int Theme = 1;
    bool DeshabilitarBCArticulos = false, DeshabilitarBCTodos = false;

    // ---- private state of the form ----------------------------------------------------------------
    bool Cargado = false; // the start-up has run
    bool mAlta = false, mModificacion = false, mBaja = false, mGrabando = false, mHayError = false;
    bool mConservaDetalle = false;
    RecordsetPtr mRegistro;
    QString mTablaActiva;
    RecordsetPtr mPolitica;
    int mIndiceCampo = 0;
    Campo* mControlActivo = nullptr;
    QString mFechaElegida;
    Currency mCostoConfirmado, mCostoOriginal, mCostoInicial;
    QString mPoliticaAlCargar, mUnidadAlCargar, mUnidadActual;
    bool mCambioUnidad = false;
    QString mRubroAlCargar, mCodigoBarraAlCargar, mDescripcionAlCargar;
    QString mPrecioVentaAlEntrar, mIdArticulo;
    bool mImagenModificada = false;
    bool mCambiandoMoneda = false;
    QString mMonedaElegida;
    bool mTareasCargadas = false;
    Currency mCostoTarea;
    int mReintentosPrecio = 0;
    bool mCodigoValidado = false;
    QVariantList mCategorias{QVariant()};
    QVector<DocumentoRelacionado> mDocumentos{DocumentoRelacionado()};
    QStringList mSentencias;
    QString mScriptGrabado;
    QStringList mTalles, mColores; // with the extra empty element at the end
    bool mModificaPrecios = true;

    // ---- controls ------------------------------------------------------------------------------------
    // TxtFields: 75 elements, see the table above; ChkFields: 15 elements.
    QVector<Campo> TxtCoeficiente; // CoefCpra, CoefStk, CoefTTe
    QVector<Campo> txtCoefEAN;     // CoefEAN4, CoefEAN1, CoefEAN2, CoefEAN3
    QVector<Campo> lblDesc;        // DataField the coded field, Tag the column shown, Texto the caption
    std::array<QString, 8> lblClase;
    std::array<QString, 8> lblPrecioSinIVA;
    std::array<bool, 6> TabEnabled{}, TabVisible{};
    std::array<bool, 3> SubTabEnabled{}, SubTabVisible{};
    std::array<bool, 3> Tab3Enabled{}, Tab3Visible{};
    int Tab = 0, SubTab3 = 0;
    int ChkLimpiar = 1; // checked at design time
    bool ChkLimpiarVisible = true;
    int ChkIVA0 = 0, ChkProduccion = 0, chkCosto = 0, ChkInsumosPorPorcentaje = 0, ChkRespetaPorcentaje = 0;
    bool FrmPreciosEnabled = true, CmdAumentoGlobalEnabled = false, CmdUnidadesDeMedidaEnabled = false;
    bool CmdCotizarVisible = false, CmdCotizarEnabled = false, cmdTallesEnabled = false;
    bool CmbMonedaEnabled = true, CmbMonedaVisible = false;
    bool KxDbGrid1Visible = false;
    bool lblTareasVisible = true, MSFlexGrid4Visible = true;
    int MSFlexGrid2Alto = 0; // twips; 0 leaves the designed height
    bool LblDescuentosVisible = true;
    bool CuentasImputacionEnabled = false;
    bool lblCostoVisible = false, lblAcumPorcentajeVisible = false;
    bool lblPreciosIvaVisible = false, lblTipPrecioProvVisible = false;
    bool Label7Visible = true, UtilidadLabelVisible = true, LBLMONEDAPESOSVisible = false;
    bool Precio1Cian = false;
    bool TxtDiasCaducidadVisible = true;
    bool BusquedaCodigo1Visible = false;
    int CodigoMaxLength = 25;
    Combo dpdTalle, dpdColor, dpdSexo, CmbMoneda;
    QString Caption = QStringLiteral("Maestro de Articulos");
    QString lblTitulo = QStringLiteral("Actualizacion de articulos");
    QString LblUsuario = QStringLiteral(".");
    QString lblNombreArticulo = QStringLiteral("Código Interno:");
    QString CmdAumentoGlobalCaption = QStringLiteral("Aumento &Global");
    QString lbRubroCaption = QStringLiteral("Rubro:");
    QString cmdTallesCaption = QStringLiteral("Talles / Colores");
    QString lblPreciosIva = QStringLiteral("Todos los precios de venta informados incluyen IVA");
    QString lblCosto, lblAcumPorcentaje, txtCodigoBarra, TxtDiasCaducidad;
    QString TxtCondicionMayor, TxtCondicionClase, TxtCondicionMayor1, TxtCondicionClase1;
    QString TasaIvaToolTip, CmbMonedaToolTip = QStringLiteral("Imprime equivalencia en la moneda seleccionada");
    QStringList LBLMONEDAPESOS{QStringLiteral("0.00"), QStringLiteral("Equivale $")};
    // The toolbar items that are enabled.
    bool NuevoEnabled = true, BorrarEnabled = false, GrabarEnabled = false, CancelarEnabled = false,
         CerrarEnabled = true;
    Grilla MSFlexGrid1; // price history
    // Column widths of the components and tasks grids, in twips, as the layout leaves them.
    QVector<int> MSFlexGrid2Anchos, MSFlexGrid4Anchos;
    int AnchoGrillas = 8955; // the grids' width in twips (the window tells the one it has)


    // ---- start-up, activation, keys, closing ----------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    // The form-level keys: every key to the toolbar (KeyAnalisis hook), then F12 (123) selects the
    // prices sub-tab of the first tab.
    void Form_KeyDown(int KeyCode, int Shift);
    // Closing: hides the form for an internal call (the hook), ends the program otherwise.
    void Form_Unload();
    void CargaCombosTalleColor();
    void DatosUsuario();
    void AbrirRecordset(const QString& tablaActiva);
    void ChkLimpiar_Click();
    // The code-search control chose a code (into the field mIndiceCampo).
    void BusquedaCodigo1_CodigoSeleccionado(const QString& codigo);
    void SSTab1_Click(int nuevo) override;
    void SubPreciosElegido() override;
    // The browse list's settings; CargaTabArti loads it through the window's hook when it holds
    // no more than 2 rows.
    static QString SqlPlanilla() { return QStringLiteral("SELECT * FROM vt_pl_articulos  with(nolock) "); }
    void CargaTabArti();
    std::function<int()> FilasPlanilla;          // rows the browse grid holds
    std::function<void()> CargaPlanilla;         // loads the browse grid with SqlPlanilla()
    std::function<void(int)> KeyAnalisis;        // the toolbar's key mapping
    std::function<void()> OcultaFormulario;      // the window hides itself (internal call)
    std::function<void()> CargaHistorialPrecios; // the prices' history, when installed

    // ---- toolbar -----------------------------------------------------------------------------------------
    // The toolbar command by its item's tag (case-blind): "CARGARAPIDA" (or "Carga Rapida") the quick
    // load, NUEVO, CANCELAR, CERRAR and CONSULTAR here; the others (GRABAR, BORRAR, REPORTE,
    // PLANILLA) through the Comando hook of the save's part, which answers whether it took the
    // command. Every command starts with pAceptar and pCancelar False and ends on the first tab.
    void UtilVek1_click(const QString& Tag);
    std::function<bool(const QString&)> Comando;

    // ---- clearing, detail, grids, custom fields ---------------------------------------------------------
    void Inicializa();
    void DetalleOn(bool Off);
    void InicializaDetalle();
    void InicializaGrids() override;
    void LimpiaFormulario();
    void AsignarPersonalizados(Grilla& MSFlexGrid1, const RecordsetPtr& LRCS, bool ConValores);

    // ---- field validation (the cases this part relies on; the full validation extends it) -------------
    // Validates the value of a bound field or a grid editor by its data field: the article code
    // loads an existing article or prepares a new one, the barcode starts the picture download,
    // the components' and tasks' editors check and value their row. Clears mHayError first and
    // sets it when the value is refused, after showing why.
    void CampoValida(Campo& Texto) override;
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift);
    void TxtFields_Change(int Index);
    // The barcode box beside the picture left (or Enter in it): its text goes to the barcode
    // field and, with no picture held, the picture is downloaded for it.
    void txtCodigoBarra_LostFocus();
    void ChkFields_Click(int Index);
    void VerRelacion();
    void UtilidadEnabled();
    void ChkRespetaPorcentaje_Click();
    void CmbMoneda_Click();
    void RecalculaPrecios();
    void ValorEnPesos();
    void CmdPreciosHis_Click();
    void CargaMoneda();
    // A component row valued again: its price in its class, through the unit equivalence, times the
    // quantity.
    void ValorizaInsumo(int fila);
    // A task row valued again from its minutes and seconds.
    void ValorizaTarea(int fila);

    // ---- display -----------------------------------------------------------------------------------------
    void MuestraArticulo();

    // ---- in-place editors (ArticuloEdicion.cpp; the events are EstadoArticulo's) -----------------------------
    void TextPropiedades(Campo& Texto, int Columna) override;

    // ---- components, production, tasks ----------------------------------------------------------------------
    void CalculaCostoConInsumos();
    void SumaPorcentajesInsumos() override;
    void VerSiProduccion();
    void chkCosto_Click();
    void ChkInsumosPorPorcentaje_Click();
    void ChkProduccion_Click() { VerSiProduccion(); }
    void CmdCopiarInsumos_Click();
    bool DatosValidosInsumos(); // the percentage check of the save's check of all data

    // ---- picture (ArticuloFoto.cpp) -------------------------------------------------------------------------
    // The held picture, the box and the panel's message are the picture box's (CajaImagenArticulo).
    void Escalar_Imagen(const QImage& Img1, QImage& Destino);
    void AsignarFoto(const QString& Imagen);
    void MuestraImagen(); // the display's look-up of the article's picture
    void CmdBuscar_Click();
    void CmdPegar_Click();
    void cmdQuitar_Click();
    void cmdCopiarImagen_Click();
    void cmdDescargar_Click();
    void CmdSubirWeb_Click();
    // The picture into the web images folder and the upload; `avisa` says on the panel's line what
    // became of it (the operator's own "Subir Carrito").
    void subeImagen(bool avisa);
    void CmdAbrir_Click() { imglogo_DblClick(); }
    void imglogo_DblClick();
    void CmdImagenes_Click();
    // The folder F of the panel's files: the program folder and the images folder.
    QString CarpetaArchivos() const;
    // The lookup command (CONSULTAR) of the active control: by its Tag the price classes, the date
    // picker, the families, several categories, or the table's lookup; the choice is accepted as
    // by Enter.
    void ConsultaCampo();
    std::function<void(Campo&)> EligeFecha; // the date picker over that field (the window's)

    // ---- side commands (ArticuloHerramientas.cpp) ---------------------------------------------------------------
    void CmdAbreURL1_Click();
    void AbreURL2();
    void AbreURL3();
    void CmdGoogle_Click();
    void CmdArtSimilares_Click();
    void cmdTalles_Click();
    void ConsultaFichaStock();
    void CmdBaseMaestra_Click();
    // The variant matrix of sizes and colours, opened modally; its area installs it.
    struct PedidoTalles {
        QString pCodArtPadre, pDescPadre;
        bool pLados = false;
        bool UsaProcedenciaComoId = false;
    };
    static std::function<void(const PedidoTalles&)>& FrmArtTalles();

    // ---- related documents ------------------------------------------------------------------------------------------
    QVector<FilaDocumento> ListView1;
    int ListView1Seleccion = -1; // the selected row, -1 when none
    void CargarComprobantesRelacionados();
    void TbarDoc_ButtonClick(int Button);

    // ---- code tools -------------------------------------------------------------------------------------------------
    void ToolbarCodigo_ButtonClick(int Button);
    void cmdBuscaHuecos();
    void BuscaNumeroDisponible();
    void cmdDV_Click();
    std::function<void()> Eventos; // lets pending window events run during a scan

private:
    void creaControles();
    QString importe(const QString& texto) const; // FmtMoneda with mDecimales of a stored amount's text ("." decimals)
    void fijaCheck(int index, int valor);         // sets a box and runs its click when it changes
    void fijaChkInsumosPorPorcentaje(int valor);
    void fijaChkCosto(int valor);
    void fijaChkProduccion(int valor);
    void muestraInsumos();
    void muestraCategorias();
    void muestraTareas();
    void muestraCoeficientes();
    void procesaEventos();

    // ---- prices, policies, lists, history ----
public:
    // Class prices and their mark-ups over cost. The class n of a field is read from its data
    // field (the sixth character of "Utl_Pn", the seventh of "Precion").
    void CalculaPrecio(const QString& DataField, const QString& TextoCampo, bool DesdeUtilidad);
    void RedondeaPrecios();
    // The save stages the article's prices in the price draft: the draft window (pBorrador), or the
    // full form of an article that exists with the draft in use (its other fields saved as usual).
    bool preciosAlBorrador() const;
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal, bool pCalUtilidad,
                             bool VentaCIVA) const;
    std::array<bool, 8> lblPrecioSinIVAVisible{true, true, true, true, true, true, true, true};
    // Whether class n (1 to 8) carries VAT in its price for the article shown.
    bool ClaseConIva(int n) const;
    // Locks the prices, mark-ups and cost the article's price policy derives.
    void PoliticaEnabled();
    // The article's prices by its policy: the cost from its cost formula, then classes 1 to 8 in
    // turn from their percentage over cost or their formula, then the rounding. Nothing without
    // a policy, or with a code that is not in the policy table. For the validation of the cost,
    // the prices and the policy code.
    void CalculaPreciosPolitica();
    // A policy formula over the article's fields: numbers, the tokens <COSTO>, <CLASE1>..<CLASE8>,
    // <IVA>, <KILOS>, <M3>, <IMPUESTOS>, and the operators + - * / \ %+ %- from left to right.
    // Raises ProgramError for a text that is no formula.
    Currency EvaluaFormulaPolitica(const QString& Formula) const;

    // The purchase and sale price-list views of the "Listas " tab. Each row is a PreciosLP::Fila:
    // sub-item 1 list text, 2 list code, 3 cost, 4..11 class prices, 12 currency, 13 never used.
    struct ListaPrecios {
        QString Name;
        struct Columna {
            QString Text;
            int Width = 0;
        };
        QVector<Columna> ColumnHeaders{};
        QVector<PreciosLP::Fila> ListItems{}; // position i + 1 is ListItems[i]
        bool Sorted = false;
        int SortKey = 0;
        bool SortDescending = false;
    };
    ListaPrecios LvwCompras{QStringLiteral("LvwCompras")}, LvwVentas{QStringLiteral("LvwVentas")};
    QString ArticuloLista; // the article code the views load and save under (at most 25)
    // The code field accepted: the list article code set and both views rebuilt, the policy locks.
    void AceptaCodigoListas();
    void InicializaListasPrecios(ListaPrecios& Lvw);
    void CargaListasPrecios(ListaPrecios& Lvw);
    bool ExisteEnList(ListaPrecios& Lvw, const QString& Nombre, const QString& ArticuloCodigo, int& Pos);
    void MarcaLista(ListaPrecios& Lvw, bool Marcar);
    void ListView_ColumnClick(ListaPrecios& Lvw, int Posicion); // the header's position, from 1
    // The operator changed the check box of row Item (from 1; the row already holds the new state).
    void LvwCompras_ItemCheck(int Item) { ItemCheck(LvwCompras, Item); }
    void LvwVentas_ItemCheck(int Item) { ItemCheck(LvwVentas, Item); }
    void ItemCheck(ListaPrecios& Lvw, int Item);
    void LvwVentas_DblClick() {}
    void cmdMarcarC_Click() { MarcaLista(LvwCompras, true); }
    void cmdDesMarcarC_Click() { MarcaLista(LvwCompras, false); }
    void cmdMarcarV_Click() { MarcaLista(LvwVentas, true); }
    void cmdDesMarcarV_Click() { MarcaLista(LvwVentas, false); }
    // The views into the article's price rows; the save runs it for LvwCompras, sets ArticuloLista
    // from the code field again, then runs it for LvwVentas. Errors reach the caller.
    void GrabaListasPrecios(ListaPrecios& Lvw);
    // Each list row of the sale and purchase views as read, by its type and list: its save writes
    // the prices the operator changed and asks first where another station changed one since.
    QHash<QString, RegistroLeido> LeidoListasPrecios;
    // A conflict of a list row or of the draft, as the save's question names it.
    std::optional<RegistroLeido::Renglon> renglonListas(const RegistroLeido::Conflicto& k) const;
    // Every record the form keeps of what it read: the article's row, its lists', its draft's.
    LecturasVentana lecturas();

public:
    // The caption the window shows beside a bound field (empty for one without).
    static QString EtiquetaCampo(int i);
    QString Etiqueta(int i) const override { return EtiquetaCampo(i); }

    // In draft mode, the article's price draft as read when the article was shown (none: not
    // taken, the fields then showed the article's own prices): the staging of the fields writes the
    // prices the operator changed and asks first where another station staged one since.
    RegistroLeido LeidoBorrador;
    void TomaBorrador(const QString& codigo);
    // The three steps in the save's order.
    void GrabaListasPreciosAmbas();
    // The replication of the sale rows those calls wrote or took off, for the save to run once
    // it has committed (and to drop when it has not).
    std::vector<std::function<void()>> ReplicasListas;

    // The panel "Nueva Lista de Compras".
    QString lbldescprov = QStringLiteral("...");
    void cmdAltaNLC_Click();
    void RecargaListasCompras() override;

    // Currency: the selection's bookkeeping (mMonedaElegida holds the chosen currency number).
    void CargaMonedaCotizacion();
    void CmbMoneda_KeyDown(int /*KeyCode*/, int /*Shift*/) { CmbMoneda_Click(); }
    void CmbMoneda_KeyPress(int& KeyAscii) { KeyAscii = 0; }
    const QString& MonedaSeleccionada() const { return mMonedaElegida; }

    // Price history: the widths of its columns in letters "X" of the form's font.
    QVector<int> MSFlexGrid1Letras;
    void CmdCotizar_Click() {}

    // What the price-list dialog reads of this form.
    class FormularioLP : public FormularioPreciosLP {
    public:
        explicit FormularioLP(const Articulo& f) : m(f) {}
        QString TextoCampo(const QString& dataField) const override { return m.Texto(dataField); }
        QStringList ListaMonedas() const override { return m.CmbMoneda.Items; }
        QString TextoMoneda() const override { return m.CmbMoneda.Items.value(m.CmbMoneda.ListIndex); }
        QString NombreClase(int n) const override { return n >= 1 && n <= 8 ? m.NOM_PCLASE[n - 1] : QString(); }

    private:
        const Articulo& m;
    };
    FormularioLP FormularioListas{*this};
    QWidget* VentanaListas = nullptr; // parent of the dialog (the window sets it)
    // ---- commands, save, delete, variants ----
public:
    // NUEVO, CANCELAR, GRABAR, BORRAR, REPORTE and PLANILLA (the Comando hook); true when the key
    // was one of them.
    bool ComandoGraba(const QString& Tag);
    // The save: the article with everything that hangs off it (or its draft row, or its deletion),
    // all in one transaction of the main connection; the other databases get it once committed.
    // The outcome is in mHayError. Primero runs first inside the same transaction (the save
    // command's checked price lists).
    void GrabaArticulo(const std::function<void()>& Primero = {});
    // The form's price fields against a row of the article (the first difference answers true).
    bool HayCambioPrecios(const Recordset& Registro, bool Cabecera, int Fila) const;
    // Brings the size and colour variants in line with their parent (or deletes them with it).
    void ActualizaTalleColor(bool modificacion);
    // The variant copies (operation and condition) an update made inside the save's transaction
    // leaves for the save to send once it committed.
    QVector<QPair<ModGruposEmp::Operacion, QString>> ReplicasVariantes;
    QString obtenerTalle(const QString& Articulo) const;
    QString obtenerColor(const QString& Articulo) const;
    // Price-history hook: called with the code when the family, barcode or description changed.
    void NovedadPreciosHis(const QString& Art) { (void)Art; }
    // Filled by the field validation: every field checked again before a save (none: valid).
    std::function<bool()> ValidaAntesDeGrabar;
    // Filled by the price lists: the checked rows of the purchase (false) or sale (true) view
    // written before the article (none: nothing written).
    std::function<void(bool ventas)> GrabaListasMarcadas;
    // The article report: name, record selection, connection and sub-reports (none: nothing).
    using ImprimeReporteHook = std::function<void(const QString& Reporte, const QString& Seleccion,
                                                  const QString& Conexion, const QStringList& SubReportes)>;
    static ImprimeReporteHook& ImprimeReporte();
    // The cost roll-up confirmation, before (Insumos false) and after the save; the price area's
    // window unless replaced (tests).
    struct Confirmacion {
        QString Codigo, LblTitulo, pMonedaOriginal;
        bool Insumos = false;
    };
    static std::function<void(const Confirmacion&)>& ConfirmaCosto();
    QString CodigoActual;
    int IndiceCampoGraba = 0; // the field the save's walk stands at (for its error message)
    struct GrabaEstado;

private:
    void grabaConfirma(bool insumos);
    void grabaMargenes();
    void grabaBorra(GrabaEstado& g);
    void grabaRegistro(GrabaEstado& g);
    void grabaCategorias(GrabaEstado& g);
    void grabaEquivalencias(GrabaEstado& g);
    void grabaInsumos(GrabaEstado& g);
    void grabaCompartidas(GrabaEstado& g);
    void grabaListasVenta(GrabaEstado& g);
    // Whether a new article goes into every sale list: asked before the save's transaction.
    bool mATodasLasListas = false;
    void preguntaListasVenta();
    void grabaEnTransaccion(const std::function<void()>& Primero);
    void grabaBorrador(GrabaEstado& g);
    void grabaCompleta(GrabaEstado& g);
    void grabaComplementarios(GrabaEstado& g);
    void grabaBajaLogica(GrabaEstado& g);
    // ---- field validation (CampoValida) ----
public:
    // The pass counter of the policy formulas and the mark that a cycle of them has run: a policy
    // by formulas is applied once per change of its basis.
    int RondasFormula = 0;
    bool FormulasAplicadas = false;
    // Per element of TxtFields: the field is validated once more when it loses the focus.
    QVector<bool> CausaValidacion;
    // The price policy's locks on the price fields and the price lists of the code shown, when
    // the prices' part has installed them.
    std::function<void()> AplicaPoliticaPrecios;
    std::function<void()> CargaListasDelCodigo;
    // Grey text of the expiry days box when it shows no value.
    bool TxtDiasCaducidadGris = false;
    // Entry events of the text fields and the special boxes.
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void TxtFields_Validate(int Index);
    void TxtCoeficiente_KeyDown(int Index, int KeyCode);
    void txtCoefEAN_KeyDown(int Index, int KeyCode);
    void TxtDiasCaducidad_GotFocus();
    void TxtDiasCaducidad_LostFocus();
    void EnfocaProveedor();
    // The check of every field and of the form as a whole that the save runs first (with
    // mGrabando set): false after the first refusal, which has been shown.
    bool DatosValidos();
    // The value of a price formula over the fields as they stand (variables <COSTO>, <CLASE1>..
    // <CLASE8>, <IVA>, <KILOS>, <M3>, <IMPUESTOS>; operators applied left to right).
    Currency EvaluaFormula(const QString& Formula);
    // Cost from the supplier list and the class prices by the article's policy, then rounded.
    // Runs inside CampoValida, step by step under its error treatment. The cost is taken from the
    // list only with `costoDesdeLista`: when the operator typed the list price, a discount or
    // surcharge of it, or the taxes; any other road keeps the stored cost (docs/architecture.md).
    void RecalculoCostoPrecios(bool costoDesdeLista = false);
    // The validation's error treatment (answer 4 retry, 5 ignore, other leave) and one step
    // under it; leaving throws StepAbandoned, which CampoValida ends by.
    int TrataErrorValidacion(const ProgramError& e);
    // The cost and prices (by data field, upper case) that a policy code missing from the policy
    // table zeroed on the form, with the text it left; the save first puts back the stored value
    // of each one the operator did not type over.
    QMap<QString, QString> DerivadoSinPolitica;
    void RestauraPreciosSinPolitica();
    void PasoValidacion(const std::function<void()>& paso);
    // Validations running (one validation may start another).
    int mEnValidacion = 0;

protected:
    void ActivaControl(Campo* c) override;
    bool ErrorEnValidacion() const override;
    bool ReflejaEditorTareas() const override;
    bool CeldaSinEditor(Grilla& g) override;
    void InsumoCopiado(const Recordset& rs, int fila) override;
    void AvanzaConEnter(Grilla& g) override;
};
