#pragma once

#include <QDialog>
#include <QVector>

#include <functional>

#include "ArticuloSuper.h"
#include "articles/rules/FormularioArticulo.h"
#include "articles/rules/GrillasVentana.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class KxDbGrid;
class BusquedaCodigo;
class UtilVek;

// The retail article form "Maestro de Articulos": a window over the program-wide ArticuloSuper,
// which holds every value and rule. Creating the window loads a fresh state (the opener's
// "next opening gets a fresh form"); destroying it releases the state again.
class FrmMA_ArticulosSuper : public QDialog, public FormularioArticulo {
    Q_OBJECT
public:
    explicit FrmMA_ArticulosSuper(QWidget* parent = nullptr);
    ~FrmMA_ArticulosSuper() override;

    // Installs the retail edition's factory in the article-form registry.
    static void Registra();

    ArticuloSuper& Modelo() { return *m; }

    // ---- FormularioArticulo ------------------------------------------------------------------
    void SetTextoCodigo(const QString& texto) override;
    QString TextoCodigo() const override;
    void OcultaChkLimpiar() override;
    void SetCaption(const QString& caption) override;
    QString Caption() const override;
    void Form_Activate() override;
    ControlArray TxtFieldsArreglo() const override;
    void MuestraModal() override;
    void MuestraSinEsperar() override;

    // Shows the state in the controls (after every rule that changed it).
    void Refresca();
    // The code field accepted with Enter, as the operator and the callers do.
    void TxtFields_KeyDown(int index, int keyCode, int shift);

    // ---- controls, named as the form's own -----------------------------------------------------
    UtilVek* UtilVek1 = nullptr;
    QLabel* lbltitulo = nullptr;
    QLabel* PrecioNeto = nullptr; // discounted supplier price plus internal taxes
    QLabel* LblMensaje = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QVector<QLineEdit*> TxtFields;
    QVector<QCheckBox*> ChkFields;
    QVector<QLineEdit*> TxtCoeficiente;
    QVector<QLineEdit*> txtCoefEAN;
    QVector<QLabel*> lblDesc;
    QCheckBox* ChkLimpiar = nullptr;
    QCheckBox* ChkProduccion = nullptr;
    QCheckBox* chkCosto = nullptr;
    QCheckBox* ChkInsumosPorPorcentaje = nullptr;
    QLabel* lblNombreArticulo = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* lbRubro = nullptr;
    QLabel* lblClase0 = nullptr;
    QLabel* lblClase1 = nullptr;
    QLabel* lblCosto = nullptr;
    QLabel* LblCostoTitulo = nullptr;
    QLabel* LblCalculoInsumos = nullptr;
    QLabel* lblAcumPorcentaje = nullptr;
    QLabel* LblArt = nullptr;
    QLabel* lblTareas = nullptr;
    QLabel* LblDescuentos = nullptr;
    QPushButton* CmdAumentoGlobal = nullptr;
    QPushButton* CmdUnidadesDeMedida = nullptr;
    QPushButton* CmdAplicarCostosInsumos = nullptr;
    QPushButton* cmdBuscaHuecos = nullptr;
    QPushButton* cmdlibre = nullptr;
    QPushButton* CmdFicha = nullptr;
    QPushButton* CmdPreciosHis = nullptr;
    QPushButton* cmdexcelprecios = nullptr;
    // The "Listas" tab's new purchase-list frame.
    QPushButton* cmdNuevaListaCompras = nullptr;
    QGroupBox* frmNLCFrame = nullptr;
    QComboBox* cmbNLCMoneda = nullptr;
    QPushButton* cmdAltaNLC = nullptr;
    QPushButton* cmdNLCCancelar = nullptr;
    QLabel* lblMensajeError = nullptr;
    QLabel* LblDescFlete = nullptr; // the freight tariff's description beside its field
    QLineEdit* TxtDesde = nullptr;
    QLineEdit* txtCodigoBarra = nullptr;
    QLineEdit* TxtDiasCaducidad = nullptr;
    QGroupBox* FrmCosto = nullptr;
    QFrame* FrmPrecios = nullptr;
    QGroupBox* FrmTalleColorSexo = nullptr;
    QComboBox* dpdTalle = nullptr;
    QComboBox* dpdColor = nullptr;
    QComboBox* dpdSexo = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QLabel* imglogo = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr; // price history
    QTableWidget* MSFlexGrid2 = nullptr; // components
    QTableWidget* MSFlexGrid3 = nullptr; // stock card
    QTableWidget* MSFlexGrid4 = nullptr; // tasks
    QTableWidget* MSFlexGrid5 = nullptr; // custom fields
    QTableWidget* MSFlexGrid6 = nullptr; // sale price lists
    KxDbGrid* KxDbGrid1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    // The in-cell editors of the detail grids (the sale price-list grid's editor is its window part's).
    QLineEdit* TxtEdit2 = nullptr;
    QLineEdit* txtEdit3 = nullptr;
    QLineEdit* txtEdit = nullptr;
    // The code searches under the data fields and under the freight tab's fields.
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    BusquedaCodigo* BusquedaCodigo2 = nullptr;
    // Freight and insurance tab.
    QVector<QLineEdit*> TxtAux1;
    QLabel* lblprovotro = nullptr;
    QLabel* lblnetofactura = nullptr;
    QLabel* lblcalculoflete = nullptr;
    QPushButton* cmdverfcc = nullptr;
    QPushButton* CmdAplicar = nullptr;
    QPushButton* cmdBuscarArts = nullptr;
    QTableWidget* lvwDetalleCpra = nullptr;
    // Picture column.
    QFrame* PicLogo = nullptr;
    QPushButton* CmdPegar = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QPushButton* CmdAbrir = nullptr;
    QPushButton* cmdQuitar = nullptr;
    QPushButton* cmdCopiarImagen = nullptr;
    QPushButton* CmdGoogle = nullptr;
    QPushButton* cmdDescargar = nullptr;
    QPushButton* CmdSubirWeb = nullptr;
    QPushButton* CmdImagenes = nullptr;
    // Code tools and other commands.
    QPushButton* CmdBaseMaestra = nullptr;
    QPushButton* CmdArtSimilares = nullptr;
    QPushButton* cmdDV = nullptr;
    QPushButton* cmdVerComprobante = nullptr;
    QPushButton* cmdExcelfh = nullptr;
    QPushButton* CmdCopiarInsumos = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye();
    QWidget* construyeGenerales();
    QWidget* construyePrecios();
    QWidget* construyeMasDatos();
    QWidget* construyeObservaciones();
    QWidget* construyeDatos();
    QWidget* construyeListas();
    QWidget* construyeInsumos();
    QWidget* construyeOtras();
    QWidget* construyeColumnaImagen();
    void campo(int index, QWidget* parent);
    QLineEdit* fila(class QGridLayout* g, int fila, int col, const QString& etiqueta, int index);
    void tomaTextos();
    void CargaTabArti();
    void SSTab1_Click(int nuevo);
    void UtilVek1_click(const QString& BTag);
    static void grilla(QTableWidget* t, const ArticuloSuper::Grilla& g);
    // Runs a rule of the state with the controls' texts taken first and shown again after.
    void ejecuta(const std::function<void()>& regla);
    void conectaGrilla(QTableWidget* t, ArticuloSuper::Grilla& g, QLineEdit* editor);
    bool filtroGrillas(QObject* o, QEvent* e);
    bool filtroTxtAux1(QObject* o, QEvent* e);
    void refrescaEditores();
    QTableWidget* widgetGrilla(const ArticuloSuper::Grilla* g) const;
    QLineEdit* widgetEditor(const ArticuloSuper::Campo* c) const;
    // The detail grids and their floating editors (the same wiring as the other article form's).
    GrillasVentana<ArticuloSuper> m_grillasVentana{this, [this]() -> ArticuloSuper& { return *m; },
                                           [this](const std::function<void()>& regla) { ejecuta(regla); },
                                           m_refrescando};

    ArticuloSuper* m = nullptr;
    bool m_refrescando = false;
    bool m_activado = false;
};
