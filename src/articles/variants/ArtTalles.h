#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <QHash>

#include "Recordset.h"
#include "RegistroLeido.h"

// The variant matrix of one parent article: its children, articles of their own for each
// combination of a sex (or side), a size (or measure) and a colour, with codes built from the
// parent's ("P|H|1|2": parent, sex letter, size code, colour code). The catalogue of sizes and
// colours is kept in TA_CONFIGURACION ("TALLE_ART_"/"COLOR_ART_" rows, the name in VALOR, the code
// in DESCRIPCION). When the installation ties children to their parent by PROCEDENCIA
// (UsaProcedenciaComoId) the children are found by that column and only the matrix tab is used.
//
// Widget-free: the window frmArtTalles copies this state into its controls and hands it their
// events. Tabs: 0 sexes/sides, 1 sizes/measures, 2 colours, 3 the matrix, 4 the stock.
// One source per part: ArtTalles.cpp (the grid, the opening, the tabs and the generation),
// ArtTallesCatalogo (the catalogue and the renumbering repair), ArtTallesGraba (the save),
// ArtTallesCeldas (cell editing and the consult list), ArtTallesPadre (the parent) and
// ArtTallesStock (the stock tab).
class ArtTalles {
public:
    // An item of one of the three lists.
    struct Item {
        QString Key;
        QString Text;
        bool Checked = false;
        int Color = -1; // text colour of a colour item (colour value, red in the low byte)
    };
    // A flex grid as rows of texts with a back colour per cell (-1 none); row 0 the headers.
    struct Grilla {
        QVector<QStringList> Filas;
        QVector<QVector<int>> Fondo;
        QVector<QVector<int>> Letra;
        QVector<int> Anchos; // twips, -1 the default
        int Row = 1;
        int Col = 2;
        int Rows() const { return int(Filas.size()); }
        int Cols() const { return int(Anchos.size()); }
        void Inicia(int cols, int rows);
        void SetRows(int rows);
        void SetCols(int cols);
        QString TextMatrix(int fila, int columna) const;
        void SetTextMatrix(int fila, int columna, const QString& texto);
        int CellBackColor(int fila, int columna) const;
        void SetCellBackColor(int fila, int columna, int color);
        void SetCellForeColor(int fila, int columna, int color);
    };
    // Matrix columns.
    enum Columna {
        ColClave = 0,
        ColWeb = 1,
        ColCodigo = 2,
        ColDescripcion = 3,
        ColSexo = 4,
        ColTalle = 5,
        ColColor = 6,
        ColBarra = 7,
        ColProveedor = 8,
        ColProcedencia = 9,
        ColSuspendido = 10,
        CantidadColumnas = 11
    };
    static constexpr int kRojo = 255;
    static constexpr int kVerde = 65280;
    static constexpr int kAmarillo = 65535;
    static constexpr int kBlanco = 16777215;
    static constexpr int kNegro = 0;

    // ---- public members -----------------------------------------------------------------------
    QString pCodArtPadre;
    QString pDescPadre;
    QString pCodArtSeleccionado;
    bool pLados = false;
    // The standard article form's reading of PROCEDENCIACOMOID (set by the opener).
    bool UsaProcedenciaComoId = false;

    // ---- what the window shows ---------------------------------------------------------------
    QString Caption;
    int Tab = 3;
    QString TabCaption[5];
    bool TabVisible[5] = {true, true, true, true, true};
    QString lblSexo, lblTalle, lblAyudaSexo, lblAyudaTalle;
    QVector<Item> LstSexo, lstTalles, lstColores;
    int SelTalle = -1, SelColor = -1; // selected list items
    bool lstColoresDetalle = false;   // report view ("Detalle") instead of a plain list
    QString cmbVista;
    Grilla MSFlexGrid1; // the matrix
    Grilla MSFlexGrid2; // the stock
    QString lblMensaje;
    bool lblMensajeVisible = false;
    bool cmdExcelVisible = false;
    bool fraPadreVisible = false;
    bool chkMostrarWeb = false;
    bool chkMostrarWebVisible = false;
    int chkMostrarWebColor = kNegro;
    // Size and colour entry.
    QString txtNombreTalle, lblCodTalle = QStringLiteral("."), lblEstadoTalle = QStringLiteral("...");
    QString txtNombre, txtColor, lblCodColor = QStringLiteral("."), lblEstadoColores = QStringLiteral("...");
    int txtColorFondo = kBlanco;
    bool Cerrado = false;

    // ---- form state --------------------------------------------------------------------------
    bool HayCambios = false;
    bool IgnorarClickSolapa = false;
    bool CargandoWeb = false;
    bool WebModificado = false;

    // ---- opening, layout and shared procedures ----------------------------------------------
    void Form_Load();
    void InicializaGrid();
    void cargaLabels();
    void ConfiguraPestanas();
    void tildaSexo(const QString& Key);
    bool UsaProcedencia() const { return UsaProcedenciaComoId; }
    QString FiltroArticulosHijos() const;
    static QString NormalizaSiNo(const QString& Texto);
    static QString SiNoAUnoCero(const QString& Texto);
    QString WebDeRegistro(const Recordset& Registros) const;
    QString ArmaProcedencia(const QString& Sexo, const QString& Talle) const;
    void PintaCeldaWeb(int Fila);
    void PintaFila(int Fila);
    void PintaFilas();
    void Mensaje(const QString& Cual, bool Apagar);
    void ActualizaProcedenciaFila(int Fila);
    void cmbVista_Click(const QString& Texto);
    // True when the window may close (no pending changes, or the operator agreed).
    bool cmdSalir_Click();
    // The variant code of a parent, sex, size code and colour code.
    QString CodigoVariante(const QString& Sexo, const QString& CodTalle, const QString& CodColor) const;

    // ---- loading the children ------------------------------------------------------------------
    void cargarArticulos();
    QString obtenerTalle(const QString& Articulo);
    QString obtenerColor(const QString& Articulo);
    QString SexoDeRegistro(const Recordset& Registros) const;
    QString TalleDeRegistro(const Recordset& Registros);
    QString ColorDeRegistro(const Recordset& Registros);
    static QString ProcedenciaDeRegistro(const Recordset& Registros);

    // ---- the catalogue -------------------------------------------------------------------------
    void cargaSexos();
    void cargaTalles();
    void cargaColores();
    QString NuevoTalle();
    QString NuevoColor();
    QString CodigoTalle(const QString& valor);
    QString CodigoColor(const QString& valor);
    void lstTalles_Click(int Indice);
    void lstColores_Click(int Indice);
    void LstSexo_Click() { HayCambios = true; }
    void CmdNuevo_Click();
    void CmdNuevocol_Click();
    // The colour picked in the colour dialog.
    void cmdSelColor_Click(int Color);
    // The colour typed in its field: its name (Spanish or the web's), "#RRGGBB" or its stored
    // number. False, with the colours' line saying what the field takes, when it reads as none;
    // an empty text leaves the colour as it is.
    bool txtColor_Validate(const QString& Texto);
    void cmdNuevoTalle_Click();
    void cmdNuevoColor_Click();
    void cmdEliminarTalle_Click();
    void cmdEliminarColor_Click();

    // ---- tabs and generation -----------------------------------------------------------------
    // Makes a tab current; a change raises the tab handler, as the tab control does.
    void SeleccionaTab(int Nuevo);
    void SSTab1_Click(int PreviousTab);
    void generar(bool suspende);
    // The wizard buttons of the first three tabs (the window carries them hidden).
    void cmdContinuar_Click();
    void cmdVolver_Click();
    void cmdGenerar_Click() { generar(false); }
    void suspenderSexo(const QString& Tipo);
    void suspenderTalle(const QString& Talle);
    void suspenderColor(const QString& Color);

    // ---- saving ----------------------------------------------------------------------------------
    void cmdGrabarArticulos_Click();
    void GrabarArtProcedencia();
    bool validarCodigoBarra(const QString& Barra, bool cierraCartel);

    // ---- cell editing and the parent's web flag ---------------------------------------------------
    // The in-cell editor over the matrix.
    QString txtEdit;
    bool EditorVisible = false;
    // Drag fill of the sex or colour column (procedencia mode).
    bool Arrastrando = false;
    int ColumnaArrastre = -1;
    int FilaArrastre = 0;
    int FinArrastre = 0;

    // Whether the editor opens on a column: 1 to 8 in procedencia mode, else 1, 3, 7 and 8.
    bool EsColumnaEditable(int Columna) const;
    // Opens the editor over the current cell for a key (0..32: on the cell's text; another key:
    // that character). False when the column takes no input.
    bool MsflexGridEdt(int KeyAscii);
    // A key typed on a cell that takes no typing (the code a child is given): the message line says
    // how the cell is filled.
    void CeldaSinEditor();
    // A key typed in the editor: marks a change; "," and "." become the decimal separator, a
    // second one dropped (0).
    int txtEdit_KeyPress(int KeyAscii);
    // A key pressed in the editor: a barcode is checked first (the editor stays open when it is
    // refused), then the move of EditKeyCode.
    void txtEdit_KeyDown(int KeyCode);
    void EditKeyCode(int KeyCode);
    // The editor's text into the cell being left (LeaveCell) or the current one; Guardar false
    // hides it without keeping the text (Escape).
    void CierraEditor(bool Guardar);
    // Delete suspends the current row's article and removes the row; Insert inserts an empty row.
    void MsflexKey(int KeyCode);
    // A double click: toggles the web flag of column 1, else opens the editor. Nothing on a
    // suspended row.
    void MSFlexGrid1_DblClick();
    bool EsColumnaArrastre(int Columna) const;
    void IniciaArrastre(int Fila, int Columna);
    void ExtiendeArrastre(int Fila);
    void CompletaArrastre();
    // Fills a matrix row from an article (found by its code or barcode).
    void CargaFilaArticulo(int Fila, const QString& Codigo);
    // F5 on the current cell: the article lookup fills the row (columns other than 4 to 6).
    void ConsultaDesdeCelda();
    // A cell edited in place by the window's own editor: committed as the editor's text is
    // (the barcode checked first: false, nothing kept, when refused).
    bool EditaCelda(int Fila, int Columna, const QString& Texto);
    void ResuelvePadre();
    void MuestraDatosPadre();
    void CargaWebPadre();
    void chkMostrarWeb_Click(bool Valor);
    void AplicaWebFilas(bool Valor);

    // The frame "Crear Articulo Padre".
    bool CreandoPadre = false;
    bool fraCrearPadreVisible = false;
    QString txtCodigoPadre;
    QString txtDescripcionPadre;
    // Opens the frame with the current parent's code and description (asks first when there are
    // unsaved changes).
    void cmdCrearArt_Click();
    // "Crear": the new parent copied from the current one; the listed rows tied to it when the
    // operator agrees; the window loaded again for it.
    void cmdAceptarCrearArt_Click();
    void CierraCrearPadre();
    bool CrearArticuloPadre(const QString& Codigo, const QString& Descripcion);
    bool HayArticulosListados() const;
    // "Buscar Articulo": another parent chosen in the article lookup.
    void cmdCambiarArt_Click();

    // ---- stock -------------------------------------------------------------------------------------
    void MostrarStock();
    double obtnerStock(const QString& codigo);
    int queFila(const QString& Color) const;
    int queColumna(const QString& Talle) const;
    void cmdExcel_Click();

    // ---- consult list and similar articles ---------------------------------------------------------
    struct EntradaConsulta {
        QString Texto;
        QString Descripcion;
        QString Barra;
        bool Checked = false;
    };
    int TipoConsulta = 0; // 0 closed, 1 catalogue value of a cell, 2 similar articles
    int FilaConsulta = 0;
    int ColumnaConsulta = 0;
    bool frmConsultarVisible = false;
    QString frmConsultarCaption;
    QString txtConsultar;
    QVector<EntradaConsulta> lstConsultar;
    QStringList lstConsultarColumnas;
    int SelConsulta = -1;
    bool cmdPasarVisible = false;
    QString cmdPasarCaption;
    bool cmdSeleccionarTodoVisible = false;

    void AbreConsulta(int Fila, int Columna, const QString& Texto);
    void cmdBuscarart_Click();
    // The search text changed: the list follows while the frame is shown.
    void txtConsultar_Change(const QString& Texto);
    void LlenaConsulta();
    void PreparaListaConsulta(int Tipo);
    void CargaArticulosSimilares();
    QString FiltroDescripcionSimilar() const;
    static bool EsPalabraTalle(const QString& Palabra);
    void EligeConsulta();
    static QString CodigoSexo(const QString& Texto);
    QString BuscaClaveSexo(const QString& Texto) const;
    void DarDeAltaConsulta();
    QString AgregaSexo(const QString& Texto);
    bool ExisteSexo(const QString& Clave, const QString& Texto) const;
    QString AgregaValorCatalogo(const QString& Prefijo, const QString& Texto);
    // The first catalogue value (sizes "TALLE_ART_", colours "COLOR_ART_") whose value or code is,
    // or holds, the text (case ignored); "" when none.
    QString BuscaValorCatalogo(const QString& Prefijo, const QString& Texto);
    bool ArticuloEnGrilla(const QString& Codigo) const;
    void AgregaArticuloGrilla(const QString& Codigo);
    int PrimeraFilaLibre();
    void cmdPasarConsultar_Click();
    void SeleccionaTodoConsulta(bool Valor);
    // Esc: the frame hidden, nothing taken.
    void CierraConsulta();

    // ---- renumbering repair -----------------------------------------------------------------------
    // The configuration key of the renumbering password; a blank setting lets nobody in.
    static constexpr const char* kClaveRenumerar = "CLAVE_RENUMERAR_TALLES";
    // Asks the password ("clave"); a wrong one is told "CLAVE INCORRECTA", the right one (any
    // letter case) runs Renumerar.
    void CmdQuiron_Click();
    // Codes for catalogue rows without one; old children whose code carries the size and colour
    // names get their codes (or go, when a name has none); the others get their description
    // rebuilt from their own parent's.
    void Renumerar();

private:
    void llenaFila(int fila, const Recordset& rs, bool primeraCarga);
    QString codigoPorNombre(const char* prefijo, const QString& valor);
    QString nuevoCodigo(const char* tabla);
    // A new catalogue entry (or the colour of an entry of that name) with its code, whole: "" when
    // it landed, else the database's reason.
    QString grabaEntrada(const char* prefijo, const QString& nombre, const QString& colorAux);
    // A catalogue entry holds that code.
    // Another entry (another code) of the catalogue already has that name.
    bool nombreDeOtro(const char* prefijo, const QString& nombre, const QString& codigo);
    bool existeCodigo(const char* prefijo, const QString& codigo);
    // An article answers the condition, or its code the pattern (none when empty): the entry is in use.
    bool usadoPorArticulos(const QString& condicion, const QString& patronCodigo);
    // The parent's children (and the parent itself) to the points of sale, after their commit.
    void ReplicaHijos(bool conPadre);
    QString nombrePorCodigo(const char* prefijo, const QString& codigo);
    void suspender(int parte, const QString& valor);
    // False when nothing was written: refused before (no parent row for a new child) or rolled back.
    bool grabaFilas(bool procedencia);
    // Each variant's row as the matrix read it, by its stored code: a save writes only the cells the
    // operator changed and asks first where another station changed one since (RegistroLeido).
    QHash<QString, RegistroLeido> LeidoHijos;
    void preguntaCambiados(const RegistroLeido::Cambiado& c);
    // The statement that gives the parent and its children the web flag; "" when it did not change.
    QString SentenciaWebPadreEHijos() const;
    QString columnasNuevoHijo(bool procedencia) const;
    int m_pasoMensaje = 0;
};
