#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "KxDbGridSql.h"
#include "KxFlexGrid.h"
#include "ModConfigForm.h"
#include "ModFormato.h"

class ConteoAparte;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;

// The paged database grid control: shows the rows of a host's SELECT page by page in a flex
// grid, with a filter bar (search in the page or over all pages, page size, tools), a command
// bar (navigation, page picker, column chooser, sorting) and a status bar with the load's
// progress and its cancel button. The host sets sql, PrimaryKey and Pagesize and calls
// LoadKxDBGrid; it reads and writes cells through MsFlexGrid and places txtEdit itself.
//
// Events are signals, in the control's order; arguments the host may change are pointers to
// the very values the control goes on using. Connect them directly (same thread).
class KxDbGrid : public QWidget, public EstadoGrillaFormulario {
    Q_OBJECT
public:
    explicit KxDbGrid(QWidget* parent = nullptr);
    ~KxDbGrid() override;

    // ---- public variables ------------------------------------------------------------------
    QString CamposColSel;
    KxFlexGrid* MsFlexGrid = nullptr;
    QLineEdit* txtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;
    bool pEsBorrador = false;
    QString pOnlyObjectName;

    // ---- methods ----------------------------------------------------------------------------------
    void LoadKxDBGrid();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const { return m.EquiCampo(Campo, Equivalencia); }
    void Inicializa();
    void LeerCampos();
    void GrabaCampos();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    // The page's cells of the columns whose title `esImporte` names, shown with the configured
    // decimals and any further decimal the amount holds, so that no cell hides a digit of what is
    // stored (the text of numbers only; the colours of the page were set from the values read).
    void FormateaImportes(const std::function<bool(const QString&)>& esImporte);
    // The columns whose title `esImporte` names come from every page load as FormateaImportes
    // writes them, without a second pass over the page.
    void setImportesAlCargar(std::function<bool(const QString&)> esImporte);
    // The formatter of each column's cells at every page load, by the column's title (none: the
    // value's own text); it is asked once per column and load, so a changed setting counts from
    // the next load on. With ceroComoViene a zero keeps its own text ("0").
    struct FormatoCarga {
        ModFormato::FormatoMoneda formato;
        bool ceroComoViene = false;
    };
    using FormatoColumna = std::function<std::optional<FormatoCarga>(const QString& titulo)>;
    void setFormatoAlCargar(FormatoColumna formatoDe) { m_formatoAlCargar = std::move(formatoDe); }
    void CargarPagina(int Cual);
    // Rows this program took away from the statement's result (a deletion): the count goes down by
    // them without counting again and the page shown is read again, alone.
    void QuitaFilas(long Cuantas);
    void CargarPaginas();
    void CargarCampos();
    void ConfigurarFlexGridModern();

    // ---- properties ------------------------------------------------------------------------------
    QString ConString() const { return pConnString; }
    void setConString(const QString& valor);
    QString sql() const { return m.sql; }
    void setSql(const QString& valor);
    QString PrimaryKey() const { return m.PrimaryKey; }
    void setPrimaryKey(const QString& valor);
    int Find() const { return m.Find; }
    void setFind(int valor);
    int Order() const { return m.Order; }
    void setOrder(int valor);
    long AlignCommandBar() const { return m_alignCommandBar; }
    void setAlignCommandBar(long valor);
    long AlignFilterBar() const { return m_alignFilterBar; }
    void setAlignFilterBar(long valor);
    long Pagesize() const { return m.Pagesize; }
    void setPagesize(long valor);
    bool AnchoColFijo() const { return m_anchoColFijo; }
    void setAnchoColFijo(bool valor);
    QString CamposSel() const { return m.CamposSel; }
    void setCamposSel(const QString& valor);
    QString Campos() const { return m.Campos; }
    void setCampos(const QString& valor);
    QString OrdinalSel() const { return m_ordinalSel; }
    void setOrdinalSel(const QString& valor);
    bool Columnas() const { return m_columnas; }
    void setColumnas(bool valor);
    bool OcultarOrdenar() const { return m_ocultarOrdenar; }
    void setOcultarOrdenar(bool valor);
    QString OrderBy() const { return m.OrderBy; }
    void setOrderBy(const QString& valor);
    int OrdenSent() const { return m.OrdenSent; }
    void setOrdenSent(int valor);
    int PaginaActual() const { return m.PaginaActual; }
    int UltimaPagina() const { return m.UltimaPagina; }
    int FormatDate() const { return m.FormatDate; }
    void setFormatDate(int valor);

    // ---- design-time property storage ---------------------------------------------------------
    void InitProperties();
    // Keys matched without regard to case; an absent key gives its default; a value that cannot
    // be applied is skipped.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // ---- operator commands (also what the bars' widgets run) --------------------------------
    void BuscarTexto();
    void Toolbar1_ButtonClick(const QString& Key);
    void Toolbar1_ButtonMenuClick(int Index); // 1 or 2
    void Toolbar2_ButtonMenuClick(int Index);
    void CboRegistros_Click();
    void CboRegistros_Enter();
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void cboPagSelect_Click();
    void CmdCancel_Click() { m_cancelarCarga = true; }
    void ImgOrdenN_Click();
    void cmdColumnas_Click();

    // ---- state, for the host's diagnostics and the tests ---------------------------------------
    const KxDbGridSql& Estado() const { return m; }
    long TotalRegistros() const { return m.TotalRegistros; }
    // A load shows its page before the rows are counted: the count follows apart (on the embedded
    // database, on a thread of its own) and completes the page label and the page list when it
    // arrives (ConteoCompletado). Until then the total, the last page and the page list are
    // provisional; navigation that needs them waits for the count first.
    bool ConteoPendiente() const { return m_conteoPendiente; }
    // Completes a pending count now (waits for it); nothing when none is pending.
    void EsperaConteo();
    QString FiltroBusqueda() const { return m.FiltroBusqueda; }
    bool CancelarCarga() const { return m_cancelarCarga; }
    // The statements the last probe, count and page load ran.
    QString UltimaSentenciaProbe;
    QString UltimaSentenciaConteo;
    QString UltimaSentenciaPagina;
    // Rows fetched from the database since the last LoadKxDBGrid (probe, count, pages).
    long FilasLeidas() const { return m_filasLeidas; }
    // The program's key of the saved column choice: executable and command line.
    static QString ClavePrograma();

    // ---- child controls ---------------------------------------------------------------------------
    QFrame* FrmFiltros = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QComboBox* CboRegistros = nullptr;
    QComboBox* CboFiltroCampo = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* FrmComandos = nullptr;
    QPushButton* cmdPrimero = nullptr;
    QPushButton* cmdAnterior = nullptr;
    QPushButton* cmdSiguiente = nullptr;
    QPushButton* cmdUltimo = nullptr;
    QLabel* lblPaginas = nullptr;
    QLabel* lblPagSelect = nullptr;
    QComboBox* cboPagSelect = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QToolButton* ImgOrdenN = nullptr;
    QToolButton* ImgOrdenAsc = nullptr;
    QToolButton* ImgOrdenDesc = nullptr;
    QPushButton* cmdColumnas = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QProgressBar* Pbar = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLineEdit* txtEdit1 = nullptr;
    // Menu entries: BUSCAR's (1 "ActualPage", 2 "AllPage") and Orden's.
    QAction* MenuBuscar(int Index) const;
    QAction* MenuOrden(int Index) const;
    QAction* Boton(const QString& Key) const;

    // ---- EstadoGrillaFormulario ---------------------------------------------------------------------
    QString EstadoPagesize() const override { return QString::number(m.Pagesize); }
    void SetEstadoPagesize(const QString& valor) override;
    QString EstadoCamposSel() const override { return m.CamposSel; }
    void SetEstadoCamposSel(const QString& valor) override { m.CamposSel = valor; }
    int EstadoCols() const override { return MsFlexGrid->Cols(); }
    int EstadoColWidth(int col) const override { return MsFlexGrid->ColWidth(col); }
    void SetEstadoColWidth(int col, int twips) override { MsFlexGrid->setColWidth(col, twips); }
    // A template's sort comes back with the next page the grid loads (the statement's columns are
    // then known).
    QString EstadoOrden() const override { return m.OrdenGuardado(); }
    void SetEstadoOrden(const QString& valor) override { m_ordenPendiente = valor; }

    // ---- what the bars say ----------------------------------------------------------------------
    // The titles the columns show for their field names (the host's words); the cells' row 0 keeps
    // the field names, by which the grid and its host find the columns.
    void setTitulosEnPalabras(std::function<QString(const QString&)> titulo);
    // The sort in force in the columns' titles: "Costo descendente, Rubro ascendente".
    QString OrdenEnPalabras() const;
    // A click on a column's title sorts by it: ascending, or descending when it is already the
    // first key ascending (as the sort images do; nothing where sorting is hidden).
    void OrdenaPorTitulo(int Col);
    // The rows the load counted, beside the page; "" until the count arrives.
    QLabel* lblTotal = nullptr;
    // What the count calls the rows ("registros"; the sheet counts articles).
    QString pNombreFilas = QStringLiteral("registros");

signals:
    void PaginaCargada(int* Pagina);
    // The rows of the load are counted: the total, the last page and the page list are final.
    void ConteoCompletado(long Total);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(int* KeyCode, int* Shift);
    void MSFlexGridKeyPress(int* KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int* Button, int* Shift, float* x, float* y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int* KeyCode, int* Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int* KeyCode, int* Shift);
    void txtEditKeyPress(int* KeyAscii);
    void txtEditMouseDown(int* Button, int* Shift, float* x, float* y);
    void ImgOrdenDescClick();
    void ImgOrdenAscClick();
    void cmdColumnsClick();
    // A design-time property changed (its stored name).
    void PropertyChanged(const QString& Nombre);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void conecta();
    void MostrarPagina();
    void muestraTotal();
    void RefrescarBarras();
    void MSFlexGrid1_KeyDown(int* KeyCode, int* Shift);
    void marcaMenu(QMenu* menu, int valor);
    void eligeMenu(QMenu* menu, int Index, int& campo);
    RecordsetPtr abre(const QString& sentencia);
    // The same with the rows read into `carga` (the recordset holds the columns only).
    RecordsetPtr abre(const QString& sentencia, KxFlexGrid::CargaDirecta& carga);
    void procesaEventos();
    bool esOracle() const;
    int anchoX(int n) const; // pixels of n "X" characters in the control's font
    long cuentaAhora();
    void iniciaConteo();
    void aplicaConteo(long total);
    void cancelaConteo();
    void escribePaginas();

    KxDbGridSql m;
    long m_alignCommandBar = 2;
    long m_alignFilterBar = 1;
    bool m_anchoColFijo = true;
    bool m_columnas = false;
    bool m_ocultarOrdenar = false;
    QString m_ordinalSel;
    bool m_omitirRecarga = false;
    bool m_cancelarCarga = false;
    bool m_preparando = false; // LoadKxDBGrid has not yet read the columns of its statement
    int m_contadorArriba = 0;
    int m_contadorAbajo = 0;
    long m_filasLeidas = 0;
    std::unique_ptr<ConteoAparte> m_conteo;
    bool m_conteoPendiente = false;
    long m_filasPagina = -1; // rows of the page loaded last
    FormatoColumna m_formatoAlCargar;
    std::optional<QString> m_ordenPendiente;
    QMenu* m_menuBuscar = nullptr;
    QMenu* m_menuOrden = nullptr;
};
