#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

#include "Currency.h"
#include "ExtForm.h"
#include "KxDbGrid.h"
#include "ModFormato.h"
#include "PlanillaEdt.h"
#include "ProgramError.h"
#include "RegistroLeido.h"

class BusquedaCodigo;
class KxDbGrid;
class KxFlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class ReglaFila;
class QTreeWidget;
class QVBoxLayout;
class EntradaEnEspera;
class UtilVek;

// The article sheet: the program's main window. Its load reads the settings of the run and fixes
// the mode; "&Ejecutar" loads the filtered articles into the paged grid.
class Frm_PlanillaEdt : public QWidget {
    Q_OBJECT
public:
    explicit Frm_PlanillaEdt(QWidget* parent = nullptr);
    ~Frm_PlanillaEdt() override;

    // The code-search popup under the filter fields (hidden by the sheet after a choice and when
    // it loses the focus); none until a filter field first needs it.
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    // The code search, made on first use.
    BusquedaCodigo* BusquedaFiltros();

    // ---- public variables ----------------------------------------------------------------------
    QString NOM_PCLASE1, NOM_PCLASE2, NOM_PCLASE3, NOM_PCLASE4, NOM_PCLASE5, NOM_PCLASE6, NOM_PCLASE7, NOM_PCLASE8;

    // ---- events ----------------------------------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    // The shut-down steps (closing the window runs them once).
    void Form_Unload();

    // ---- public procedures -------------------------------------------------------------------------
    void InicializaGrid() {}
    void PintarFila(int Cual, const QColor& Color);
    bool EsColumnaImporteVista(const QString& titulo) const;
    // How a column's cells show their numbers, the one formatter for each (none for a column that
    // holds no number): amounts with the configured decimals and grouped, discounts and surcharges
    // with two decimals (a zero as it is, "0"), quantities and rates plainly; each shows every
    // further decimal the value holds, so that a cell never hides a digit of what is stored and
    // the one reader reads it back as that value. Every page load formats its cells so.
    std::optional<KxDbGrid::FormatoCarga> FormatoColumna(const QString& titulo) const;
    // What a cell of the column shows for a stored value (a field read, the value written).
    QString TextoCelda(const QString& titulo, const QVariant& guardado) const;
    // What a cell of the column shows for a text the operator typed: the number the one reader
    // reads in it, formatted as the column shows its numbers; any other text as it was typed.
    QString TextoCeldaTecleado(const QString& titulo, const QString& tecleado) const;
    bool EsColumnaNumero(const QString& nombreColumna) const { return PlanillaEdt::EsColumnaNumero(nombreColumna); }
    void AgregaListas();
    void AgregaDescuentos();
    QVariant CalculaUtilidadGrid(const QString& IdArticulo, const Currency& pUtilidad, const Currency& pFinal, bool ConIva);
    int ColId(const QString& columnName) const;
    // A row that holds no article: the header, or the one empty row of a page that found none.
    bool FilaSinArticulo(int fila) const;
    void DatosUsuario();
    void AplicarPlantilla(const QString& Cual);
    void CmdConsultar(bool LSinKeyDown = false);
    void CampoValida(QLineEdit* Texto);
    Currency CalPorcUtilidad(QString& IdArticulo, const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                             bool pCalUtilidad, bool VentaCIVA);
    // The same from the article's row already read (its rate and exemption), read again nowhere.
    Currency CalPorcUtilidadFila(const Recordset* Articulo, const Currency& pBase, const Currency& pUtilidad,
                                 const Currency& pFinal, bool pCalUtilidad, bool VentaCIVA);

    // ---- handlers ----------------------------------------------------------------------------------
    void CmdCargar_Click();
    void PintaFilasStock();
    void KxDbGrid1_PaginaCargada(int* Pagina);
    void UtilVek1_click(const QString& Key);
    void CmdPlantilla_Click(int Index);
    void CboPlantilla_Click();
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift);
    void TxtFields_KeyUp(int Index, int KeyCode, int Shift);
    void TxtFields_LostFocus(int Index);
    void TxtFields_Validate(int Index);
    void BusquedaCodigo1_CodigoSeleccionado(const QString& codigo);
    void BusquedaCodigo1_LostFocus();
    // ---- commands (Frm_PlanillaEdtComandos.cpp) ---------------------------------------------------
    void cmdArticulos_Click();
    void cmdEditar_Click();
    void CmdExcel_Click();
    void CmdPublicar_Click();
    void cmdAumento_Click();
    void CmdCompletar_Click() { Completar(); }
    void CmdPreciosVenta_Click();
    void cmdVerBorrador_Click();
    void CmdOrdenar_Click() {}
    void chkStockMinimo_Click();
    void chkMuestraStock_Click();
    void ChkUdCompra_Click() {}
    void ChkAbajo_Click();
    void RotulaChkAbajo(); // the caption for the box's state
    void cmdIncluirListas_Click();
    // The window's key preview: F11, F12, F5 over the code search, the toolbar's keys.
    void Form_KeyDown(int& KeyCode, int Shift);
    // Deletes the marked rows' articles after the two confirmations (toolbar BORRAR).
    void BorraArticulosMarcados();
    // Fills the catalogue work table V_MV_INSERT for the configured list and class.
    void CrearCatalogo();
    // Connects the commands and installs the key preview (from the constructor).
    void conectaComandos();

    // ---- cell editing and write-back (Frm_PlanillaEdtEdicion.cpp) --------------------------------
    // Rewrites the cells of row Rw from a fresh read of the article with that ID (errors ignored;
    // an ID that matches no article leaves the row as it is).
    void ReleerFila(double Rw, long long ID);
    // True when the row's cost or the price entry fields differ from the article record.
    bool ComparaFilaConArticulo(const Recordset& rs);

    // The grid control's events (the control's signals are connected to these).
    void KxDbGrid1_MsFlexGridClick();
    void KxDbGrid1_MsFlexGridEnterCell();
    void KxDbGrid1_MSFlexGridKeyDown(int& KeyCode, int Shift);
    void KxDbGrid1_MSFlexGridLeaveCell();
    void KxDbGrid1_MsFlexGridDblClick();
    void KxDbGrid1_MsFlexGridGotFocus();
    void KxDbGrid1_MSFlexGridKeyPress(int& KeyAscii);
    void KxDbGrid1_MSFlexGridRowColChange();
    void KxDbGrid1_txtEditGotFocus();
    // The write road: an accept key validates the cell, writes it back and moves on.
    void KxDbGrid1_txtEditKeyDown(int KeyCode, int Shift);
    void KxDbGrid1_txtEditKeyPress(int& KeyAscii);
    void KxDbGrid1_txtEditLostFocus();
    // The cell editor's column (DataField) and lookup list (Tag); other controls are left alone.
    void TextPropiedades(QWidget* Texto, int Columna);
    void EditKeyCode(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift);
    void InicializaGrids();
    // Opens the cell editor over the current cell, or tells why the column is not edited and moves on.
    // Tecleada: KeyAscii is a key the operator typed on the cell (a blank among them), which
    // replaces the cell's text; otherwise 0 to 32 edit the text the cell holds.
    void MsflexGridEdt(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyAscii, bool Tecleada = false);
    // The key typed into the cell editor (or on a cell, starting it) as the column takes it: in a
    // number, a mark becomes the decimal mark as typed and a key no number holds becomes 0.
    int TeclaCelda(QLineEdit* editor, int KeyAscii) const;
    bool ColumnaEditable(int Columna) const;

    // What became of one write-back.
    // Borrador: staged in the price draft, nothing live changed.
    enum class Escritura { Escrita, Rechazada, Fallida, Formulario, Borrador };
    Escritura UpdateaCampo(QLineEdit* txt);
    Escritura actualizaCampo(QLineEdit* txt);
    // Rebuilds the cost of the article from its cost panel and re-prices its sale lists, in the
    // caller's transaction: `Tecleado`, the edited cell's columns and their literals, goes into the
    // panel first and is written with the new cost, the article's row once.
    void CorrigeCosto(QString& idArt, const QList<QPair<QString, QString>>& Tecleado = {});
    // The standard edition's Costo cell of the current row: the article's new cost with its sale class re-priced from
    // the stored mark-up (no policy), the article's row written once, its lists' margins worked
    // again over their prices; in the caller's transaction. What it wrote besides the cost.
    // The new cost of the sheet's cell; `verifica` is given the article's row as the cost's write
    // reads it, before any write.
    // `escrita`, where given, takes the row as the write left it, where every value written is known.
    QHash<QString, Currency> escribeCostoHoja(const Currency& costo,
                                              const std::function<void(const Recordset& articulo)>& verifica = {},
                                              RecordsetPtr* escrita = nullptr);
    // A statement of a new cost's write the database refused (the edit is told it, as any write).
    struct CostoRechazado {
        ProgramError error;
    };
    // The price draft is in use: the draft sheet, or the draft's rule (read at the load).
    bool PreciosAlBorrador() const;
    // With the draft in use, rows Primera to Ultima show what the draft holds for their articles
    // (the article's staged cost, classes and margin, each list's staged price and margin) over what
    // is stored, each such cell marked as staged.
    void MuestraBorrador(int Primera, int Ultima);
    // The colour of a staged cell.
    static inline const QColor kColorBorrador = QColor(255, 236, 179);
    // A price-bearing cell of the standard edition staged as the article's draft row (kind "B"):
    // the row staged so far, or the article's, with the cell's value and the sale class re-priced
    // as the live edit would; written and journalled in one transaction.
    Escritura stageBorradorBase(long id, const QString& columna, const QString& valor);
    // "Completar": copies the first marked cell into every marked row of its column.
    void Completar();
    // The purchase-unit equivalence panel.
    void txtUdCompra_KeyDown(int KeyCode, int Shift);
    void txtUdCompra_KeyPress(int& KeyAscii);

    bool ErrorValidacion = false;
    // The edited cell's column as the row showed it before the edit: the write asks first when
    // another station changed it since (RegistroLeido).
    RegistroLeido LeidoCelda;
    // The text the edited cell showed before the edit, and the check of it inside the edit's
    // transaction: the column of `tabla` as stored now against it (`Cambiado` where another
    // station changed it since, to something else than `literal`).
    QString m_celdaMostrada;
    // Another station's change of the cell's column since it was shown stops the edit (read here,
    // or in `leida`, the row as a write of the edit read it).
    void verificaCelda(const QString& tabla, long id, const QString& titulo, const QString& columna, bool numero, const QString& literal,
                       const Recordset* leida = nullptr);
    void compruebaCelda(const QString& tabla, const QString& condicion, const QString& titulo, const QString& columna, bool numero,
                        const QString& literal, const QVariant& ahora);
    // What the cell showed before a road that writes the cell first (the fill of marked rows).
    std::optional<QString> MostradoAntes;
    // Outcome of the last write road (a refused validation counts as Rechazada).
    Escritura UltimaEscritura = Escritura::Rechazada;

private:
    // The write of one typed cell (actualizaCampo), in its steps.
    class EscrituraLocal;
    struct CeldaTecleada;
    struct EdicionCelda;
    bool leeCeldaTecleada(QLineEdit* txt, const QStringList& clases, bool retail, int claseVenta, CeldaTecleada& c);
    std::optional<Escritura> celdaAlBorrador(const CeldaTecleada& c, bool retail);
    void escribeCelda(const CeldaTecleada& c, EdicionCelda& e, bool retail);
    void escribeListaProveedor(const CeldaTecleada& c, EdicionCelda& e);
    void muestraCostoCorregido(QLineEdit* txt, const CeldaTecleada& c, EdicionCelda& e);
    void reprecioClaseVenta(const CeldaTecleada& c, EdicionCelda& e, int claseVenta);
    QHash<QString, Currency> reprecioDe(const CeldaTecleada& c, const Recordset& a, int claseVenta);
    void muestraFilaEscrita(const EdicionCelda& e, const QStringList& clases);
    void actualizaVariantes(const CeldaTecleada& c, const EdicionCelda& e, bool retail);
    void conectaEdicion();
    bool editaPorFormulario(const QString& columna, const QString& valor);
    void actualizaVariantesDescripcion();
    void enviaTecla(int tecla);
    void avanzaCelda();
    QString celdaFila(const QString& titulo) const;
    void validaCodigoBarra(const QString& campo, const QString& valor, QString& mensaje);

public:

    // ---- column widths ---------------------------------------------------------------------------
    QString ClaveAnchosColumnas() const;
    void LeeAnchosGuardados();
    void CapturaAnchosColumnas();
    void AplicaAnchosColumnas();
    void GuardaAnchosColumnas();
    bool HayAnchosColumnas() const { return m_hayAnchos; }
    const QVector<QPair<QString, int>>& AnchosColumnas() const { return m_anchos; }

    // ---- private state (read by tests) -----------------------------------------------------------
    QString ClaseListaProv, ValorRetail, ClaseVenta;
    // "EsRetail" (the retail edition's locked columns), read the first time a column it may lock
    // is edited.
    std::optional<bool> m_esRetail;
    bool PreciosConIva = false;
    QVariant ColorNivelStock1, ColorNivelStock2, ColorNivelStock3, ColorNivelStock4;
    KxFlexGrid* GrillaPlanilla = nullptr;
    QLineEdit* EditorCelda = nullptr;
    bool PuedeModificarPrecios = false;
    bool ModoBorrador = false;
    // "PreciosArticulosPorBorrador" as the sheet's load read it.
    bool AjusteBorrador = false;
    bool ModoCodigosBarra = false;
    int DecimalesArticulos = 0;
    bool Completando = false;
    int IndiceFiltro = -1;
    QPointer<QWidget> CampoActual;
    // The SELECT of the last "&Ejecutar" (with its order).
    QString UltimaSentencia;
    PlanillaEdt::Filtros FiltrosActuales() const;
    QStringList NombresClases() const;

    // ---- controls ---------------------------------------------------------------------------------
    UtilVek* UtilVek1 = nullptr;
    QGroupBox* FrmPlantillas = nullptr;
    QComboBox* CboPlantilla = nullptr;
    QVector<QPushButton*> CmdPlantilla;
    ReglaFila* PicRegla = nullptr;
    QGroupBox* Frame2 = nullptr;
    ControlArray TxtFieldsArr;
    QVector<QLineEdit*> TxtFields;
    QVector<QLabel*> Label1;
    QWidget* frmOptStock = nullptr;
    QCheckBox* chkStockMinimo = nullptr;
    QCheckBox* chkMuestraStock = nullptr;
    QCheckBox* chkActivos = nullptr;
    QCheckBox* ChkUdCompra = nullptr;
    QPushButton* cmdVerBorrador = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* CmdCompletar = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdArticulos = nullptr;
    QPushButton* CmdPublicar = nullptr;
    QPushButton* CmdOrdenar = nullptr;
    QPushButton* CmdPreciosVenta = nullptr;
    QPushButton* cmdAumento = nullptr;
    QPushButton* cmdIncluirListas = nullptr;
    QCheckBox* ChkAbajo = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* frmIncluirListas = nullptr;
    QTreeWidget* lstListas = nullptr;
    KxDbGrid* KxDbGrid1 = nullptr;
    QGroupBox* FrmUdCpra = nullptr;
    QLineEdit* txtUdCompra = nullptr;
    QLabel* lblart = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* LBLAVISOIVA = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* LblAviso = nullptr;
    // What each point of sale still lacks, in the status bar while anything is pending.
    QLabel* LblPendientes = nullptr;
    void MuestraPendientes(const QList<QPair<QString, int>>& pendientes);

    int IndiceCampo(const QString& dataField) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    // The window's parts, in the order construye lays them out.
    void armaBarra(QVBoxLayout* raiz);
    void armaFiltros(QHBoxLayout* medio);
    void armaComandos(QHBoxLayout* medio);
    void armaListas(QHBoxLayout* medio);
    void armaGrilla(QVBoxLayout* raiz);
    void armaEquivalencia(QVBoxLayout* raiz);
    void armaEstado(QVBoxLayout* raiz);
    void conecta();
    void dejaDeEnviar();
    QString TextoCampo(const QString& dataField) const;
    // The interval at which what the points of sale lack is sent while the sheet is open.
    static constexpr int kEnvioPendientesMs = 60000;

    QVector<QPair<QString, int>> m_anchos; // title -> twips, in first-entry order
    bool m_hayAnchos = false;
    bool m_descargado = false;
    QVector<bool> m_validar; // CausesValidation per filter field
    bool m_eligiendo = false; // a code of the search is being put into its field
    bool m_cargando = false;  // a page is being loaded
    bool m_decimalTeclado = false; // the key being typed is the numeric keypad's decimal key
    QSet<int> m_teclasAtajo;  // keys pressed in a filter field with Ctrl or Alt, not yet released
    int m_seleccionAlSoltar = -1; // the focused filter field not clicked or typed in yet: a click's release selects its text again
    int m_campoBusqueda = -1; // the filter field the code search was opened for
    EntradaEnEspera* m_entradaEnEspera = nullptr; // keys and clicks held while a cell is written or a filter validated
    // Holds the keys and clicks that come while it lives, for after it (none held without a queue).
    class EntradaRetenida {
    public:
        explicit EntradaRetenida(EntradaEnEspera* e);
        ~EntradaRetenida();
        EntradaRetenida(const EntradaRetenida&) = delete;
        EntradaRetenida& operator=(const EntradaRetenida&) = delete;

    private:
        EntradaEnEspera* m_espera;
    };
    bool enBusqueda(const QWidget* w) const;
    QString m_tagOriginal;
};
