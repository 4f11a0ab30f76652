#pragma once

#include <QHash>

#include <QString>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>
#include <set>

#include "AperturaConfirmarCosto.h"
#include "Currency.h"
#include "articles/window/EstadoArticulo.h"
#include "Recordset.h"

// The state and rules of the retail article form, with no widget: the article record, the
// bound fields by index (each with its data field), the check boxes, the detail grids' rows,
// the tabs and frames that are enabled, and the flags the commands read. FrmMA_ArticulosSuper
// is a window over one instance; the sheet's hidden price edits drive the same instance with no
// window at all (ArticuloSuper::Global()).
//
// One name per member. Where the form's two descriptions name one thing differently, these are
// the names kept (left) and the other name (right):
//   LrcsArticulo            mRsArticulo
//   TablaArticulos          mTablaActiva
//   PuedeModificarPrecios   mModificaPrecios
//   EsAlta                  mAltaNueva
//   EsModificacion          mArticuloCargado
//   ListasCargadas          mListasCargadas
//   ImagenModificada        mImagenModificada
//   ErrorValidacion         mErrorValidacion
//   Grabando                mGrabando
//   IndiceCampoActual       mIndiceCampo
//   ClaseVenta              mClasePrecioVenta
//   ClaseListaProveedor     mClasePrecioListaProv
//   ClaseOferta             mClasePrecioOferta
//   NombreClaseVenta        mTituloClaseVenta
//   Clase2ConIva            mClase2ConIVA
//   UsaMarkUpBase           mUsaMarkUpBase
//   RespetaVentaSobreMarkUp mRespetarVentaSobreMKUP
//   BuscaPorCodigo          mConsultaPorCodigo
//   NoModificaPreciosMaestro mNoModPreciosDesdeMaestro
//   DecimalesArticulos      mDecimalesArticulos
//   PorcentajeIva           mTasaIvaGeneral
//   RellenaCodigo           mRellenarCodigo
//   AnchoCodigo             mAnchoCodigo
//   CarpetaImagenes         mRutaImagenes
//   CategoriasArticulo      mCategoriasArticulo
//   CostoOriginal           mCostoCargado
//   CostoValidado           mCostoAnterior
//   PoliticaOriginal        mPoliticaCargada
//   ControlActivo           mControlActivo
// Members only one description names keep their own name (mInsumosCargados, mBorrando,
// mCodigoDuplicado, mEditandoMkReal, mRespetarMKUP ...).
class ArticuloSuper : public EstadoArticulo {
public:
    enum Tab1 { TabDatosGenerales = 0, TabObservaciones, TabDatos, TabListas, TabInsumos, TabOtras, TabPlanilla };

    ArticuloSuper();

    // The program-wide instance that serves the visible form and the sheet's hidden price edits;
    // created on first use, its load run then. Liberar() drops it (the next use creates a fresh one).
    // Opening the window starts a fresh instance and closing it drops it, so callers take Global()
    // anew for each use and never keep the reference across an opening of the window.
    static ArticuloSuper& Global();
    static bool Existe();
    static void Liberar();

    // ---- public members of the form ---------------------------------------------------------
    std::array<QString, 8> NOM_PCLASE; // NOM_PCLASE1 .. NOM_PCLASE8 at 0 .. 7
    bool pLlamadaInterna = false;
    bool pLlamadaPrecios = false;
    bool pLlamadaDesdeCostos = false;
    bool pCancelar = false;
    bool pAceptar = false;
    bool pBorrador = false;
    QString pIdArticulo;

    // ---- values the load reads --------------------------------------------------------------
    bool Clase2ConIva = false;
    QString CarpetaImagenes;
    QString ClaseVenta, ClaseCompulsa, ClaseSugerida, ClaseOferta;
    // The sale class is one of the article's cost panel (the supplier's list price, the insurance):
    // the article holds no sale price there, so its mark-up is not taken from it.
    bool VentaEnPanelCosto() const;
    QString NombreClaseVenta;
    bool UsaMarkUpBase = false;
    bool RespetaVentaSobreMarkUp = false;
    int PosicionesCodigo = 5;
    QString NoModificaPreciosMaestro;
    double DecimalesArticulos = 0;
    double PorcentajeIva = 0;
    QString CuentaVentasDefecto, CuentaComprasDefecto;
    bool RellenaCodigo = false;
    int AnchoCodigo = 0;
    bool BuscaPorCodigo = false;
    QString ClaseListaProveedor;
    QString TablaArticulos;
    QVariantList CategoriasArticulo{QVariant()};

    // ---- form state ---------------------------------------------------------------------------
    bool Cargado = false; // the load has run
    bool ActivacionHecha = false;
    int IndiceCampoActual = 0;
    bool ErrorValidacion = false;
    bool CancelarProceso = false;
    bool Grabando = false;
    bool ImagenModificada = false;
    QStringList ListaTalles, ListaColores; // with the extra empty element at the end
    bool ListasCargadas = false;
    bool EsAlta = false;
    bool EsModificacion = false;
    bool PuedeModificarPrecios = false;
    RecordsetPtr LrcsArticulo;
    // The article's row as shown (a copy: the save reads LrcsArticulo again): what the operator's
    // price right is checked against, so that a price another station changed since is no change
    // of this operator's.
    RecordsetPtr LrcsMostrado;
    bool mInsumosCargados = false;
    bool mBorrando = false;
    bool mCodigoDuplicado = false;
    bool mEditandoMkReal = false;
    bool mRespetarMKUP = false;
    bool CambiandoMoneda = false;
    bool ReflejarEditorTareas = true;
    Currency CostoValidado, CostoOriginal;
    QString PoliticaOriginal, UnidadOriginal, CodArtProveedorOriginal, RubroOriginal, CodigoBarraOriginal,
        DescripcionOriginal;

    // ---- controls ------------------------------------------------------------------------------
    // TxtFields: 70 elements; ChkFields: 12 elements.
    QVector<Campo> TxtCoeficiente;   // CoefCpra, CoefStk, CoefTTe
    QVector<Campo> txtCoefEAN;       // CoefEAN1 .. CoefEAN4
    std::array<bool, 7> TabEnabled{};
    std::array<bool, 3> SubTabEnabled{};
    int Tab = 0;
    int ChkLimpiar = 1;
    bool ChkLimpiarVisible = true;
    int ChkIVA0 = 0;
    int ChkProduccion = 0;
    int chkCosto = 0;
    int ChkInsumosPorPorcentaje = 0;
    bool FrmCostoEnabled = true, FrmPreciosEnabled = true, CmdAumentoGlobalEnabled = true;
    bool FrmTalleColorSexoVisible = false;
    bool KxDbGrid1Visible = false;
    bool MSFlexGrid6Visible = true;
    bool MSFlexGrid4Visible = true; // the tasks grid and its title
    bool UtilidadVisible = true;
    bool LblDescuentosVisible = true;
    bool CuentasImputacionEnabled = false; // labels of the sales and purchase accounts
    bool CmdUnidadesDeMedidaEnabled = false;
    bool CmbMonedaEnabled = true;
    bool CmbMonedaVisible = true;
    bool LblCalculoInsumosVisible = false;
    bool lblCostoVisible = false;
    bool lblAcumPorcentajeVisible = false;
    bool EnComodatoVisible = false;
    Combo dpdTalle, dpdColor, dpdSexo, CmbMoneda;
    QString LblUsuario, lblNombreArticulo = QStringLiteral("Codigo"), CmdAumentoGlobalCaption, lbRubroCaption;
    std::array<QString, 2> lblClase;
    QString LblArt, lblCosto, LblCalculoInsumos = QStringLiteral("..."), lblAcumPorcentaje, LblPrecioInsert;
    QString txtCodigoBarra, TxtDiasCaducidad, TxtDesde, Caption = QStringLiteral("Maestro de Articulos");
    QString TasaIvaToolTip;
    bool Precio1Cian = false;
    // The toolbar items that are enabled (NUEVO, BORRAR, GRABAR, CANCELAR, CERRAR).
    bool NuevoEnabled = true, BorrarEnabled = false, GrabarEnabled = false, CancelarEnabled = false,
         CerrarEnabled = true;
    Grilla MSFlexGrid6; // sale price lists (laid out by the prices)
    Grilla MSFlexGrid3; // stock card
    QVector<bool> MSFlexGrid3Amarilla; // per row: a balance or reservation row (painted yellow)

    // ---- load and activation -----------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    void CargaCombos();
    // The form-level keys (key code, Qt-independent: 13 Enter, 27 Escape, 116 F5; shift 1).
    // Returns true when the key was handled here (Shift+Enter); the toolbar gets the rest through
    // the KeyAnalisis hook.
    bool Form_KeyDown(int keyCode, int shift);
    std::function<void(int)> KeyAnalisis;

    // ---- clearing, detail and record -----------------------------------------------------------
    void Inicializa();
    void DetalleOn(bool Off);
    void InicializaDetalle();
    void AbrirRecordset(const QString& tablaActiva);
    void DatosUsuario();
    void LimpiaFormulario();
    void InicializaGrids() override;

    // The code field's case of the validation: looks the code up, shows an existing article or
    // prepares a new one, then switches the detail on. The full field validation extends it.
    bool ValidaCodigo();
    // Puts a code into the code field and accepts it, as the callers do.
    bool AbreArticulo(const QString& codigo);

    // ---- display -----------------------------------------------------------------------------------
    void MuestraArticulo();
    void ChkFields_Click(int index);
    void VerSiProduccion();
    void CargarInsumos();
    void CargaTareas();
    void CalculaCostoConInsumos(bool Pasar);
    void SumaPorcentajesInsumos() override;
    void AsignarPersonalizados(bool ConValores);
    void MuestraCoeficientes();

    // ---- stock card ------------------------------------------------------------------------------
    // Movements since the date of TxtDesde (30 days back when it holds no date), then the balances
    // by deposit, lot and serial number, then the open reservations.
    void CmdFicha_Click();
    // Type and number of the voucher of the card's current row; false on a row without a type.
    bool ComprobanteFicha(int fila, QString& tipo, QString& numero) const;

    // ---- tabs -----------------------------------------------------------------------------------------
    void SSTab1_Click(int nuevo) override;
    void SubPreciosElegido() override;
    // The embedded sheet's settings, applied by the window's grid.
    static QString SqlPlanilla() { return QStringLiteral("SELECT * FROM vt_pl_articulos"); }

    // Hooks the window installs: focus a field by index, the price-history load, the list loads,
    // the embedded sheet's load.
    std::function<void()> CargaHistorialPrecios;
    std::function<void()> CargaListas;
    std::function<void()> CargaTabArti;

    // Text of a recordset column (null-safe); empty when the column is absent.

    // ---- in-cell editing of the detail grids (ArticuloSuperGrillas.cpp; the events are
    // EstadoArticulo's: a typed Enter is dropped, and the tasks editor's text reaches its cell while
    // ReflejarEditorTareas is set) ---------------------------------------------------------------
    // The entry control or in-cell editor that last got the focus (the lookup command writes there).
    Campo* ControlActivo = nullptr;
    Campo& EditorDe(Grilla& g) override;
    Grilla* GrillaDe(const Campo& editor) override;
    void InicializaEditores();
    void TextPropiedades(Campo& Texto, int Columna) override;

    // ---- components and tasks commands (ArticuloSuperOtras.cpp) ---------------------------------
    void chkCosto_Click();
    void ChkInsumosPorPorcentaje_Click();
    void CmdAplicarCostosInsumos_Click();
    void CmdCopiarInsumos_Click();

    // ---- stock card commands (ArticuloSuperOtras.cpp) ---------------------------------------------
    void cmdVerComprobante_Click();
    void cmdExcelfh_Click();

    // ---- freight and insurance tab (ArticuloSuperOtras.cpp) ---------------------------------------
    // TxtAux1: Proveedor, Cpte_Sucursal, cpte_numero, cpte_letra, FhAlta, seguro, Neto.
    QVector<Campo> TxtAux1;
    int IndiceTxtAux = 0;
    QString lblprovotro = QStringLiteral("..."), lblnetofactura = QStringLiteral("0"),
            lblcalculoflete = QStringLiteral("0");
    // The list view lvwDetalleCpra: its column headers and its lines (code, description, % now).
    QStringList lvwDetalleCpraColumnas;
    QVector<QStringList> lvwDetalleCpra;
    int lvwDetalleCpraSeleccion = -1; // the selected line, -1 for none
    // Lets pending window events run inside the long loops (the apply loop); tests install their own.
    std::function<void()> Eventos;
    // Gives a field of TxtAux1 the focus (the window installs it).
    std::function<void(int)> EnfocaTxtAux1;
    void TxtAux1_GotFocus(int Index);
    void TxtAux1_KeyDown(int Index, int KeyCode, int Shift);
    void TxtAux1_KeyPress(int Index, int& KeyAscii);
    void cmdBuscarArts_Click();
    void cmdAplicar_Click();
    void cmdverfcc_Click();
    void lvwDetalleCpra_DblClick();

    // ---- code tools (ArticuloSuperOtras.cpp) ------------------------------------------------------
    void cmdBuscaHuecos_Click();
    void cmdlibre_Click();
    void cmdDV_Click();
    void CmdBaseMaestra_Click();
    void CmdArtSimilares_Click();
    void ChkLimpiar_Click();

    // ---- article picture and web tools (ArticuloSuperImagen.cpp) ---------------------------------
    // The loaded picture, the box as painted and the panel's message are the picture box's
    // (CajaImagenArticulo).
    static constexpr double AnchoPicLogo = 2655, AltoPicLogo = 2535; // the box, in twips
    // "Quitar" removes the article's picture files when the article is saved, not before: the
    // code whose files go then (empty: none).
    QString ImagenQuitadaCodigo;
    // The picture lookup of the display: thumbnails first, then the images folder.
    void MuestraImagen();
    void AsignarFoto(const QString& Imagen);
    void Escalar_Imagen(const QImage& Img1, QImage& Destino);
    void CmdBuscar_Click();
    void cmdQuitar_Click();
    // Run by the save once the article landed: deletes the files that "Quitar" left pending.
    void BorraImagenesQuitadas();
    void CmdPegar_Click();
    void cmdDescargar_Click();
    void CmdSubirWeb_Click();
    void cmdCopiarImagen_Click();
    void imglogo_Click();
    void imglogo_DblClick();
    void CmdGoogle_Click();
    void CmdImagenes_Click();
    // The images folder, absolute; the code as a file name (the safe reduction of every look-up).
    QString CarpetaImagenesAbsoluta() const;
    QString CodigoImagen() const;
    // Time-outs of the picture download, in milliseconds (tests shorten them).
    static void SetTiemposDescarga(int resolver, int conectar, int enviar, int recibir);

    // ---- field entry and validation (ArticuloSuperValida.cpp) ----------------------------------
    // Validates one entry control by its data field: a bound field, a coefficient box or a grid's
    // in-cell editor (the components' and tasks' editors act on their grid's current Row; the
    // sale-list editor is told by being txtEditV itself). Clears ErrorValidacion first and sets
    // it when the value is refused, after showing why; a run-time failure refuses it too.
    void CampoValida(Campo& Texto) override;
    // Every field validated again before a save; true when nothing was refused.
    bool DatosValidos();
    // The lookup dialog of the active field (the toolbar's CONSULTAR).
    void ConsultaCampo();
    // An accept key on a bound field (13 Enter): validates it and, when it was accepted and is not
    // the article code (whose case places the focus itself), moves the focus on (PasaFoco).
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift);
    // True only while the whole-form check revalidates the last field (the one full recalculation).
    bool ValidandoTodo = false;
    bool CampoCambiado = false; // the focused field's text was typed over since it got the focus
    //
    // The sheet's hidden price edits address the bound fields by index, so these indices are part
    // of this class's interface and must not move: 0 IdArticulo, 9 Impuestos, 10 precio1,
    // 11 precio2, 13 Dto9, 14 Dto8, 17 Dto7, 49 PorcSeguro, 50 Rec1, 51 Rec2, 52 Rec3.
    //
    // Entering a bound field: the active control, the lookup button, the cost field's tip.
    void TxtFields_GotFocus(int Index);
    // What the operator is told on typing into the cost field, which the form keeps locked: the
    // cost is made from the supplier's list price and what goes onto it, or from the components.
    // Empty for any other field.
    QString AvisoCostoBloqueado(int Index) const;
    // The title label follows the description as it is typed (index 1).
    void TxtFields_Change(int Index);
    // Leaving an amount field whose text the operator changed takes the value as Enter does (the
    // cost panel follows it), without moving the focus elsewhere unless the value is refused.
    void TxtFields_LostFocus(int Index);
    // The key filter of the class price fields (PRECIO1..PRECIO7 accept digits, "-", "%" and one
    // decimal separator). False for any other field: the ordinary filter (ExtForm) applies.
    bool FiltraTeclaPrecio(int Index, int& KeyAscii) const;
    // The side boxes: the second barcode box left (or Enter in it), an accept key in a unit or
    // barcode coefficient box, and the expiry-days box entered and left.
    void txtCodigoBarra_LostFocus();
    void TxtCoeficiente_KeyDown(int Index, int KeyCode);
    void txtCoefEAN_KeyDown(int Index, int KeyCode);
    void TxtDiasCaducidad_GotFocus();
    void TxtDiasCaducidad_LostFocus();
    bool TxtDiasCaducidadGris = true; // the days box shows its letters dark grey
    // The focus to the bound field of that data field; nothing when there is none or no window.
    void Enfocar(const QString& Cual);
    void EnfocaProveedor();
    // The descriptions of the related codes beside their fields; a missing code is reported.
    void VerRelacion();
    // The price-policy formula over the form's current fields (spaces are removed from Formula).
    Currency EvaluaFormulaPrecio(QString& Formula);
    // The description labels beside the coded fields: DataField the field, Tag the column shown,
    // Texto the caption.
    QVector<Campo> lblDesc = DescripcionesIniciales();
    static QVector<Campo> DescripcionesIniciales();
    Currency mMarkUpBaseFamilia;      // base mark-up of the article's family (its description)
    QString PrecioNeto = QStringLiteral("0.00"); // caption: discounted supplier price plus taxes
    QString lbltitulo;                // caption: code and description
    // Hooks the window installs (each optional: the hidden engine has none):
    std::function<void()> PasaFoco;                   // focus on to the next entry control
    std::function<void()> DescargaImagen;             // the picture by barcode when none is shown
    std::function<QString(const QString&)> AltaRapida; // quick entry by barcode; the new code or ""
    std::function<void(Campo&)> EligeFecha;           // the date picker into that field
    std::function<void(Campo&)> AceptaEditor;         // Enter through a grid editor's key handler
    std::function<void(int, int)> EditKeyCodeVentas;  // Enter on that row and column of the sale grid

    // ---- commands, saving and deleting (ArticuloSuperGraba.cpp, ArticuloSuperBorra.cpp) ---------
    // The toolbar command of the form, by its item key (NUEVO, BORRAR, GRABAR, CONSULTAR, ...).
    void UtilVek1_click(const QString& Key);
    // Saves the article shown with its satellite rows as one transaction; true when it landed.
    // In deletion mode (mBorrando) it deletes the article instead.
    bool GrabaArticulo();
    // The code of the article last saved, fitted to 25 characters; empty until the first save.
    QString ArticuloGrabado;
    // The last save failed, or one of its steps was treated as an error (mErrorGrabacion).
    bool mErrorGrabacion = false;
    // The statements of the save being built (mSentencias); empty elements are skipped.
    QStringList Sentencias;
    // The outcome of the last deletion.
    enum class Baja { Ninguna, Fisica, Logica };
    Baja UltimaBaja = Baja::Ninguna;

    // The update of the supplier's article code in the article's purchase-list rows.
    static QString UpdatearListasP(const QString& IdArticulo, const QString& CodProvArt);

    // The cost confirmation window, reached through its opener (AperturaConfirmarCosto.h), which
    // the price windows install.
    using DatosConfirmar = AperturaConfirmarCosto::Datos;
    static std::function<void(DatosConfirmar&)>& FrmConfirmar();
    // Hook of the window: the form's unload (hides it for an internal call, closes it otherwise).
    // Without a window the unload of a form not called internally ends the program.
    std::function<void()> DescargaFormulario;

private:
    // The save's phases.
    struct Grabacion;
    void seleccionaCodigo();
    void descarga();
    bool confirmaCosto(bool insumos);
    // The column of V_MA_PRECIOS behind a sale-list grid title ("" for none).
    QString ColumnaListaDe(const QString& Titulo) const;
    bool preciosPermitidos();
    void preparaPrecios();
    bool HayCambioPrecios(const Recordset& rs, bool Articulo, int Fila) const;
    void preciosMaestro(Grabacion& g);
    void borradorListas(Grabacion& g);
    bool grabaEnTransaccion(const QString& codigo);
    void sentenciaArticulo(Grabacion& g);
    void sentenciasCategorias(Grabacion& g);
    void sentenciaEquivalencia(Grabacion& g, const QString& campoUnidad, const QString& coeficiente,
                               bool conEspacios);
    void sentenciasEquivalencias(Grabacion& g);
    void sentenciasInsumos(Grabacion& g);
    void sentenciasCompartidas(Grabacion& g);
    void sentenciasListas(Grabacion& g);
    void despuesDeGrabar(Grabacion& g);
    // Each sale-list row of MSFlexGrid6 as read, by its ID cell: the save re-writes only the
    // cells the operator changed and asks first where another station changed one since.
    QHash<QString, RegistroLeido> LeidoListas;
    // Each list of a group row, as read when the row was shown (ListasDelGrupo::Lee).
    QHash<QString, RegistroLeido> LeidoGrupos;
    // In draft mode, each row's draft as the form read it, by its kind and list ("V|1", "G|3");
    // where it had none, the prices the row showed: the draft save writes the cells the operator
    // changed and asks first where another station staged one since.
    QHash<QString, RegistroLeido> LeidoBorrador;
    static QString condicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista);
    // Every record the form keeps of what it read: the article's row, the lists', the groups', the drafts'.
    LecturasVentana lecturas();
    // A save committed: what it wrote is the form's read.
    void asientaGrabado();
    // A conflict of the sale-list grid or of a draft row, as the question names it; none for a
    // conflict of no row of the grid.
    std::optional<RegistroLeido::Renglon> renglonListas(const RegistroLeido::Conflicto& k) const;
    // The grid's column of a price-row column (by the titles the save maps); -1 for none.
    int columnaListas(const QString& columna) const;
    // The grid's row of a conflict's row; -1 for none.
    int filaListas(const RegistroLeido::Conflicto& k) const;
    // Each sale-list cell this operator changed, by its row's key and column: the caption of the
    // field or cell it comes from.
    QHash<QString, QString> m_origenesListas;
    static QString claveCelda(const Grilla& g, int fila, int col) { return ClaveFilaListas(g, fila) + QLatin1Char('#') + QString::number(col); }
    // The caption of a sale-list cell for the operator: its row and column.
    QString rotuloCelda(int fila, int col) const;
    bool borraArticulo();

protected:
    QVector<Grilla*> GrillasDerivadas() override { return {&MSFlexGrid6}; }
    void CeldaDerivada(Grilla& g, int fila, int col, const QString& origen) override;
    void RevierteOtros(const QSet<QString>& origenes) override;

public:
    // The caption the window shows beside a bound field (empty for one without).
    static QString EtiquetaCampo(int i);
    QString Etiqueta(int i) const override { return EtiquetaCampo(i); }

    // ---- prices, sale price lists and history (ArticuloSuperPrecios.cpp, ArticuloSuperListas.cpp) --
    // The in-cell editor of the sale price-list grid MSFlexGrid6.
    Campo txtEditV;
    bool txtEditVVisible = false;
    // MSFlexGrid6's current column (its current row is MSFlexGrid6.Row) and its column widths in
    // twips (set with the header; the last two are 0, hidden).
    int MSFlexGrid6Col = 0;
    QVector<int> MSFlexGrid6Anchos;
    // The width in twips of a text in the form's font; the window installs it. Without it a
    // letter counts 120 twips.
    std::function<int(const QString&)> TextWidth;
    // Where the refresh of the prices sub-tab leaves the focus: on the grid (the window installs it).
    std::function<void()> EnfocaMSFlexGrid6;
    // The group button over column 0 of a group row.
    bool cmdDesagruparVisible = false;

    // Form state of the prices (the names of the form kept; see the list at the top).
    bool VentaSobreMkupActivo = false; // the price leads and the mark-up follows, for one recompute
    bool ClickEnGrillaListas = false;  // the grid was clicked since a bound field had the focus
    RecordsetPtr RsAuxiliar, RsPolitica;
    QString MonedaSeleccionada;        // " n": the chosen currency's position plus one
    QString CmbMonedaToolTip = QStringLiteral("Imprime equivalencia en la moneda seleccionada");
    QString LblDescFlete;
    double DecimalesMarkup = -1; // CantidadDecimalesMarkup (DecimalesArticulos when 0); -1 until read
    // Captions over the cost frame: code, barcode, description, unit and presentation, brand; the
    // brand's description label (lblDesc(0)) is the one the brand field's lookup writes.
    std::array<QString, 5> LblDesc1;
    QString lblDesc0;
    // The staged draft values that differ: marked fields (by index), marked grid cells, and the box
    // the image ImgToolTips shows and hides.
    QVector<int> CamposMarcados;
    QVector<QPair<int, int>> CeldasMarcadas6;
    QString txtToolsTips;
    bool txtToolsTipsVisible = false;
    bool ImgToolTipsVisible = false;

    void PoliticaEnabled();
    void CalculaFlete();
    void CargaMoneda();
    void CargaMonedaCotizacion();
    void CmbMoneda_Click();
    void CmbMoneda_KeyDown(int KeyCode, int Shift);
    void CmbMoneda_KeyPress(int& KeyAscii);

    // The form's mark-up rule (the sheet keeps its own): a price from a mark-up over the cost
    // (pCalUtilidad false) or, with pCalUtilidad, the price that respects the mark-up (when it is
    // not 0 and the mark-up is respected) or the mark-up of a price. VentaCIVA: the price includes
    // VAT (not for an exempt article).
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                             bool pCalUtilidad, bool VentaCIVA) const;
    // Recomputes the mark-up or the price of every non-empty row, then rounds the price column.
    void CalculaUtilidadGrid();
    // The first column of MSFlexGrid6 whose trimmed header equals the title (case-blind); -1 if none.
    int ColGrid(const QString& Titulo) const;
    // The same; Cols when none.
    int IndiceGrid6(const QString& Titulo) const;
    // Loads the sale lists of the article: grouped (a blank Grupo) or with that group opened.
    void CargarListasDeVentas(const QString& Grupo);
    // Each row of the sale lists as loaded, by its name and kind ("NOMBRE|L", "GRUPO|G"): a group
    // row writes to its lists only the cells the operator changed.
    QHash<QString, QStringList> FilasListasLeidas;
    static QString ClaveFilaListas(const Grilla& g, int Fila);
    // Before the save's transaction: for each group row whose changed price, mark-up or theoretical
    // mark-up its lists do not share, whether to level them all to it ("Sí"); false stops the save.
    bool ConfirmaNivelarGrupos();
    void AjustaColumnasListas();
    void RedondeaPrecios();
    void cmdDesagrupar_Click();

    // Editing the grid.
    void TextPropiedadesV(Campo& Texto, int Columna);
    bool ColEdit(int col, int Row);
    // Adds the (column, value) pair of the editor's cell to the statement builder's pairs.
    void UpdateaCampo(Campo& txt, bool Prim);
    void MSFlexGrid6_Click();
    void MSFlexGrid6_EnterCell();
    void MSFlexGrid6_KeyDown();
    // A character typed on the grid: true when the editor opened on the current cell.
    bool MSFlexGrid6_KeyPress(int KeyAscii);
    bool MSFlexGrid6_DblClick();
    void MSFlexGrid6_GotFocus();
    void MSFlexGrid6_LeaveCell();
    void MSFlexGrid6_RowColChange();
    void txtEditV_GotFocus();
    void txtEditV_KeyDown(int KeyCode, int Shift);
    // Returns the character to insert (0: none); may append the date slashes to the text first.
    int txtEditV_KeyPress(int KeyAscii);
    // True when leaving the editor is cancelled (the value was refused).
    bool txtEditV_Validate();

    // The prices sub-tab refresh: captions, supplier discounts, freight, the grid and its mark-ups,
    // and in draft mode the marks of the staged differences.
    void DatosTab1();
    void ImgToolTips_Click() { txtToolsTipsVisible = !txtToolsTipsVisible; }

    // The competitor survey and the offer of the grid's current row.
    struct PanelCompulsa {
        bool Visible = false;
        int Top = 0, Left = 0;
        QString lblNumeroCompulsa = QStringLiteral("..."), lblFechaCargaCompulsa = QStringLiteral("..."),
                lblUsuarioCompulsa = QStringLiteral("..."), LBLObservacionesCompulsa = QStringLiteral("...");
        std::array<QString, 3> lblCompetidor{QStringLiteral("Competidor 1....:"), QStringLiteral("Competidor 2....:"),
                                             QStringLiteral("Competidor 3....:")};
        std::array<QString, 3> lblCompulsa{QStringLiteral("..."), QStringLiteral("..."), QStringLiteral("...")};
        QString lblOfertDesde = QStringLiteral("Oferta Desde....:"), lblOfertHasta = QStringLiteral("Oferta Hasta....:");
    };
    PanelCompulsa FrmCompulsa;
    void MuestraCompulsa();
    void lblOcultarCompulsa_Click() { FrmCompulsa.Visible = false; }

    // ---- price history ------------------------------------------------------------------------
    Grilla MSFlexGrid1;
    QVector<int> MSFlexGrid1Anchos; // in letters "X"
    void CmdPreciosHis_Click();
    QString ObtenerPorcentajeVariacion(const QString& Articulo, const QString& Campo, const QString& ID,
                                       const QString& valor, const QString& idLista);
    // Exports the history; the file written, empty when none was.
    QString cmdexcelprecios_Click();

    // ---- purchase and sale list membership ("Listas" tab) ---------------------------------------
    // A report-view list with check boxes; SubItems[1..12] are its columns 1 to 12 (0 is the empty
    // row text). Columns: 1 list name, 2 list code, 3..10 class prices, 11 currency, 12 hidden.
    struct ListView {
        QString Name;
        struct Columna {
            QString Text;
            int Width = 0;
        };
        QVector<Columna> ColumnHeaders;
        struct Item {
            bool Checked = false;
            QStringList SubItems;
        };
        QVector<Item> ListItems; // position i + 1 is ListItems[i]
        bool Sorted = false;
        int SortKey = 0;
        bool SortDescending = false;
    };
    ListView LvwCompras = vistaLista(QStringLiteral("LvwCompras"));
    ListView LvwVentas = vistaLista(QStringLiteral("LvwVentas"));
    static ListView vistaLista(const QString& nombre)
    {
        ListView v;
        v.Name = nombre;
        return v;
    }
    // The label under the list views: red after a sale list was checked or cleared, white when the tab opens.
    bool LblMensajeListaRoja = false;
    void InicializaListasPrecios(ListView& Lvw);
    void CargaListasPrecios(ListView& Lvw);
    bool ExisteEnList(ListView& Lvw, const QString& CodigoLista, const QString& Articulo, int& Pos);
    void MarcaLista(ListView& Lvw, bool Marcar);
    void ListView_ColumnClick(ListView& Lvw, int Posicion); // Posicion: the header's, from 1
    // A check change made by the operator on a row (from 1).
    void LvwVentas_ItemCheck(int Item);
    void LvwCompras_ItemCheck(int /*Item*/) {}
    void cmdMarcarV_Click() { MarcaLista(LvwVentas, true); }
    void cmdDesMarcarV_Click() { MarcaLista(LvwVentas, false); }
    void cmdMarcarC_Click() { MarcaLista(LvwCompras, true); }
    void cmdDesMarcarC_Click() { MarcaLista(LvwCompras, false); }
    // The "Listas" tab opened: the background of the label, and the views filled the first time
    // (true then).
    bool CargaListasTab();

    // The frame "Nueva Lista de Compras".
    void cmdAltaNLC_Click();
    void RecargaListasCompras() override;

    // Writes the check marks of one view straight as price rows.
    void GrabaListasPrecios(ListView& Lvw);

private:
    void creaControles();
    QString amountText(const QString& texto) const;

protected:
    void ActivaControl(Campo* c) override;
    bool ErrorEnValidacion() const override;
    bool ReflejaEditorTareas() const override;
    bool CeldaSinEditor(Grilla& g) override;
    void AvanzaConEnter(Grilla& g) override;
};
