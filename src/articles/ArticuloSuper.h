#pragma once

#include <QString>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>

#include "Currency.h"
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
class ArticuloSuper {
public:
    // A bound text box of TxtFields (or of the coefficient arrays).
    struct Campo {
        QString Nombre;    // the control's name (the in-cell editors are told apart by it)
        QString DataField;
        QString Tag;       // lookup table, or "fecha"
        int MaxLength = 0; // 0: unlimited
        QString Texto;
        bool Enabled = true;
        bool Visible = true;
        bool Locked = false;
        bool Numerico = false; // right-aligned
        QString ToolTip;
    };
    // A bound check box of ChkFields.
    struct Check {
        QString DataField;
        QString Caption;
        int Value = 0;
        bool Enabled = true;
        bool Visible = true;
    };
    // A flex grid: row 0 is the header; data rows from 1. An empty grid keeps one empty data row.
    struct Grilla {
        QString Nombre;    // the control's name ("MSFlexGrid2" ...), which picks the grid's rules
        QVector<QStringList> Filas;
        int Cols = 0;
        int Row = 1;
        int Col = 0;
        void Limpia(int filas, int cols);
        int Rows() const { return Filas.size(); }
        QString TextMatrix(int fila, int col) const;
        void SetTextMatrix(int fila, int col, const QString& texto);
        void AgregaFila();
    };
    // A combo box with fixed entries.
    struct Combo {
        QStringList Items;
        int ListIndex = -1;
        bool Visible = true;
        bool Enabled = true;
    };

    enum Tab1 { TabDatosGenerales = 0, TabObservaciones, TabDatos, TabListas, TabInsumos, TabOtras, TabPlanilla };
    enum Tab2 { SubDatosGenerales = 0, SubPrecios, SubMasDatos };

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
    QVector<Campo> TxtFields;        // 70 elements
    QVector<Check> ChkFields;        // 12 elements
    QVector<Campo> TxtCoeficiente;   // CoefCpra, CoefStk, CoefTTe
    QVector<Campo> txtCoefEAN;       // CoefEAN1 .. CoefEAN4
    std::array<bool, 7> TabEnabled{};
    std::array<bool, 3> SubTabEnabled{};
    int Tab = 0;
    int SubTab = 0;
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
    Grilla MSFlexGrid2; // components
    Grilla MSFlexGrid4; // tasks
    Grilla MSFlexGrid5; // custom fields
    Grilla MSFlexGrid6; // sale price lists (laid out by the prices)
    Grilla MSFlexGrid3; // stock card
    QVector<bool> MSFlexGrid3Amarilla; // per row: a balance or reservation row (painted yellow)

    // ---- fields by data field -------------------------------------------------------------------
    int IndiceCampo(const QString& dataField) const; // -1 when none
    Campo* CampoDe(const QString& dataField);
    QString Texto(const QString& dataField) const;
    void SetTexto(const QString& dataField, const QString& texto);
    int IndiceCheck(const QString& dataField) const;
    // The code field's code as the statements look it up: trimmed, at most 25 characters.
    QString CodigoArticulo() const;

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
    void InicializaGrids();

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
    void SumaPorcentajesInsumos();
    void AsignarPersonalizados(bool ConValores);
    void MuestraCoeficientes();
    void MuestraLimitesStock();

    // ---- stock card ------------------------------------------------------------------------------
    // Movements since the date of TxtDesde (30 days back when it holds no date), then the balances
    // by deposit, lot and serial number, then the open reservations.
    void CmdFicha_Click();
    // Type and number of the voucher of the card's current row; false on a row without a type.
    bool ComprobanteFicha(int fila, QString& tipo, QString& numero) const;

    // ---- tabs -----------------------------------------------------------------------------------------
    void SSTab1_Click(int nuevo);
    void SSTab2_Click(int nuevo);
    // Picks the article of the embedded sheet's current row (its code in the first data column).
    void EDITAR(const QString& codigoFila);
    // The embedded sheet's settings, applied by the window's grid.
    static QString SqlPlanilla() { return QStringLiteral("SELECT * FROM vt_pl_articulos"); }

    // Hooks the window installs: focus a field by index, the price-history load, the list loads,
    // the embedded sheet's load, and the refresh of the prices sub-tab (DatosTab1).
    std::function<void(int)> Enfoca;
    std::function<void()> CargaHistorialPrecios;
    std::function<void()> CargaListas;
    std::function<void()> CargaTabArti;
    std::function<void()> DatosTab1;

    // Text of a recordset column (null-safe); empty when the column is absent.
    static QString ValorTexto(const Recordset& rs, const QString& columna);

    // ---- in-cell editing of the detail grids (ArticuloSuperGrillas.cpp) ------------------------
    // The floating editors of the components, tasks and custom-fields grids (txtEditV, of the sale
    // price lists, is declared with the prices). An editor carries the column's field name and
    // lookup table, so that CampoValida and the lookup treat a cell like a bound field.
    Campo TxtEdit2, txtEdit3, txtEdit;
    // The entry control or in-cell editor that last got the focus (the lookup command writes there).
    Campo* ControlActivo = nullptr;
    bool ConsultaEnabled = false; // the toolbar's lookup item
    bool mRecalculoPorVenta = false;
    // Focus requests for the window: the editor that takes the focus, or the grid it goes back to.
    Campo* EnfocarEditor = nullptr;
    Grilla* EnfocarGrilla = nullptr;
    // The End key on a grid: the focus moves to the next control.
    std::function<void()> PasaFocoSiguiente;
    Campo& EditorDe(Grilla& g);
    Grilla* GrillaDe(const Campo& editor);
    void InicializaEditores();
    void MsflexGridEdt(Grilla& g, Campo& Edt, int KeyAscii);
    void TextPropiedades(Campo& Texto, int Columna);
    void MsflexKey(Grilla& g, int KeyCode);
    void EditKeyCode(Grilla& g, Campo& Edt, int KeyCode, int Shift);
    // The visible editor's text goes into the current cell and the editor is hidden.
    void ComprometeEditor(Grilla& g);
    // The grids' and editors' events, one set for every grid (the grid's name picks its rules).
    void Grilla_GotFocus(Grilla& g);
    void Grilla_LeaveCell(Grilla& g);
    void Grilla_EnterCell(Grilla& g);
    void Grilla_Click(Grilla& g);
    void Grilla_DblClick(Grilla& g);
    void Grilla_KeyPress(Grilla& g, int KeyAscii);
    void Grilla_KeyDown(Grilla& g, int KeyCode);
    void Editor_GotFocus(Grilla& g);
    // Enter (13), Escape (27), Up (38) and Down (40) act in an editor.
    void Editor_KeyDown(Grilla& g, int KeyCode);
    // A typed "," or "." becomes the decimal separator (once); Enter is dropped. KeyAscii 0: dropped.
    void Editor_KeyPress(Grilla& g, int& KeyAscii);
    // The tasks editor's text reaches its cell at every keystroke while ReflejarEditorTareas is set.
    void Editor_Change(Grilla& g);
    // The components editor loses the focus: true cancels the move (the value was refused).
    bool TxtEdit2_Validate();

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
    void CmdUnidadesDeMedida_Click();
    void ChkLimpiar_Click();

    // ---- article picture and web tools (ArticuloSuperImagen.cpp) ---------------------------------
    QImage imglogo;                 // the loaded picture
    QString imglogoToolTip;
    QImage PicLogo;                 // the picture box as painted
    QRectF AreaPintada;             // where the picture was painted in the box, in twips
    static constexpr double AnchoPicLogo = 2655, AltoPicLogo = 2535; // the box, in twips
    QString LblMensaje = QStringLiteral("Imagen");
    // "Quitar" removes the article's picture files when the article is saved, not before: the
    // code whose files go then (empty: none).
    QString ImagenQuitadaCodigo;
    // The picture lookup of the display: thumbnails first, then the images folder.
    void MuestraImagen();
    void AsignarFoto(const QString& Imagen);
    void Escalar_Imagen(const QImage& Img1, QImage& Destino);
    static void AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal,
                             double& AltoFinal);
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
    // in-cell editor. Clears ErrorValidacion first and sets it when the value is refused.
    void CampoValida(Campo& Texto);
    // Every field validated again before a save; true when nothing was refused.
    bool DatosValidos();
    // The lookup dialog of the active field (the toolbar's CONSULTAR).
    void ConsultaCampo();
    // An accept key on a bound field (13 Enter).
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift);
    bool ValidandoTodo = false;

    // ---- commands, saving and deleting (ArticuloSuperGraba.cpp) ----------------------------------
    // The toolbar command of the form, by its item key (NUEVO, BORRAR, GRABAR, CONSULTAR, ...).
    void UtilVek1_click(const QString& Key);
    // Saves the article shown with its satellite rows as one transaction; true when it landed.
    bool GrabaArticulo();
    // The code of the article last saved, fitted to 25 characters; empty until the first save.
    QString ArticuloGrabado;

    // ---- prices, sale price lists and history (ArticuloSuperPrecios.cpp) -----------------------
    // The in-cell editor of the sale price-list grid MSFlexGrid6.
    Campo txtEditV;
    void PoliticaEnabled();
    void CalculaFlete();
    void CargaMoneda();
    void CalculaUtilidadGrid();
    // The first column of MSFlexGrid6 whose trimmed header equals the title (case-blind); -1 if none.
    int ColGrid(const QString& Titulo) const;
    void CargarListasDeVentas(const QString& Grupo);
    // Adds the (column, value) pair of the editor's cell to the statement builder's pairs.
    void UpdateaCampo(Campo& txt, bool Prim);

private:
    void creaControles();
    QString amountText(const QString& texto) const;
};
