#pragma once

#include <QDialog>
#include <QVector>

#include <functional>
#include <memory>

#include "Articulo.h"
#include "articles/rules/FormularioArticulo.h"
#include "articles/rules/GrillasVentana.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class KxDbGrid;
class BusquedaCodigo;
class UtilVek;

// The standard article form "Maestro de Articulos": a window over one Articulo, which holds every
// value and rule. The window copies the state into its controls (Refresca) and hands the
// controls' events back to it. Each window has a state of its own; the opener releases the
// window after its modal showing, so the next opening starts afresh.
class frmMA_Articulos : public QDialog, public FormularioArticulo {
    Q_OBJECT
public:
    explicit frmMA_Articulos(QWidget* parent = nullptr);
    ~frmMA_Articulos() override;

    // Installs the standard edition's factory in the article-form registry.
    static void Registra();

    Articulo& Modelo() { return *m; }

    // ---- FormularioArticulo ------------------------------------------------------------------
    void SetTextoCodigo(const QString& texto) override;
    QString TextoCodigo() const override;
    void OcultaChkLimpiar() override;
    void SetCaption(const QString& caption) override;
    QString Caption() const override;
    void SetSolapaVisible(int control, int indice, bool visible) override;
    void Form_Activate() override;
    ControlArray TxtFieldsArreglo() const override;
    void CampoValidaCodigo() override;
    void MuestraModal() override;
    void MuestraSinEsperar() override;

    // Shows the state in the controls (after every rule that changed it).
    void Refresca();
    // Runs a rule of the state with the controls' texts taken first and shown again after.
    void ejecuta(const std::function<void()>& regla);

    // ---- controls, named as the form's own ---------------------------------------------------------
    UtilVek* UtilVek1 = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblMensaje = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTabWidget* SSTab3 = nullptr;
    QVector<QLineEdit*> TxtFields;
    QVector<QCheckBox*> ChkFields;
    QVector<QLineEdit*> TxtCoeficiente;
    QVector<QLineEdit*> txtCoefEAN;
    QVector<QLabel*> lblDesc;
    QVector<QLabel*> lblClase;
    QVector<QLabel*> lblPrecioSinIVA;
    QVector<QLabel*> etiquetas; // the caption beside each bound field (null when it has none)
    QCheckBox* ChkLimpiar = nullptr;
    QCheckBox* ChkIVA0 = nullptr;
    QCheckBox* ChkRespetaPorcentaje = nullptr;
    QCheckBox* ChkProduccion = nullptr;
    QCheckBox* chkCosto = nullptr;
    QCheckBox* ChkInsumosPorPorcentaje = nullptr;
    QLabel* lblNombreArticulo = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* lbRubro = nullptr;
    QLabel* lblCosto = nullptr;
    QLabel* LblCostoTitulo = nullptr;
    QLabel* lblAcumPorcentaje = nullptr;
    QLabel* lblTareas = nullptr;
    QLabel* lblDescuentos = nullptr;
    QLabel* lblRecargos = nullptr;
    QLabel* lblUtilidad = nullptr;
    QLabel* lblPreciosIva = nullptr;
    QLabel* lblTipPrecioProv = nullptr;
    QLabel* Label7 = nullptr;
    QVector<QLabel*> LBLMONEDAPESOS;
    QPushButton* CmdUnidadesDeMedida = nullptr;
    QPushButton* CmdAumentoGlobal = nullptr;
    QPushButton* CmdArtSimilares = nullptr;
    QPushButton* cmdMarcarC = nullptr;
    QPushButton* cmdTalles = nullptr;
    QPushButton* CmdCotizar = nullptr;
    QPushButton* CmdAbreURL1 = nullptr;
    QPushButton* CmdPreciosHis = nullptr;
    QPushButton* CmdCopiarInsumos = nullptr;
    QPushButton* cmdDV = nullptr;
    QToolBar* ToolbarCodigo = nullptr;
    QToolBar* TbarDoc = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* LvwCompras = nullptr;
    QTreeWidget* LvwVentas = nullptr;
    QGroupBox* FrmPrecios = nullptr;
    QGroupBox* frmNLCFrame = nullptr;
    QComboBox* dpdTalle = nullptr;
    QComboBox* dpdColor = nullptr;
    QComboBox* dpdSexo = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QPlainTextEdit* Notas = nullptr;         // multi-line text of TxtFields(16)
    QPlainTextEdit* Observaciones = nullptr; // multi-line text of TxtFields(20)
    QLineEdit* txtCodigoBarra = nullptr;
    QLineEdit* TxtDiasCaducidad = nullptr;
    QLineEdit* TxtCondicionMayor = nullptr;
    QLineEdit* TxtCondicionClase = nullptr;
    QLineEdit* TxtCondicionMayor1 = nullptr;
    QLineEdit* TxtCondicionClase1 = nullptr;
    QLabel* PicLogo = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QPushButton* CmdAbrir = nullptr;
    QPushButton* CmdPegar = nullptr;
    QPushButton* cmdQuitar = nullptr;
    QPushButton* CmdGoogle = nullptr;
    QPushButton* cmdDescargar = nullptr;
    QPushButton* CmdSubirWeb = nullptr;
    QPushButton* CmdImagenes = nullptr;
    QPushButton* cmdCopiarImagen = nullptr;
    QPushButton* CmdBaseMaestra = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr; // price history
    QTableWidget* MSFlexGrid2 = nullptr; // components
    QTableWidget* MSFlexGrid4 = nullptr; // tasks
    QTableWidget* MSFlexGrid5 = nullptr; // custom fields
    QLineEdit* TxtEdit2 = nullptr;
    QLineEdit* txtEdit3 = nullptr;
    QLineEdit* txtEdit = nullptr;
    KxDbGrid* KxDbGrid1 = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;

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
    QWidget* construyeColumnaImagen();
    // Puts the caption and the field of TxtFields(index) into a grid row; returns the field.
    QLineEdit* fila(class QGridLayout* g, int fila, int col, int index, int span = 1);
    void tomaTextos();
    void conectaGrilla(QTableWidget* t, Articulo::Grilla& g, QLineEdit* editor);
    bool filtroGrillas(QObject* o, QEvent* e);
    void refrescaEditores();
    QTableWidget* widgetGrilla(const Articulo::Grilla* g) const;
    QLineEdit* widgetEditor(const Articulo::Campo* c) const;
    static void grilla(QTableWidget* t, const Articulo::Grilla& g, const QVector<int>& anchos = {});
    void copiaFlags();
    // The price side: the list views, the new-supplier-list panel, the side commands.
    void conectaPrecios();
    void refrescaPrecios();
    class QComboBox* cmbNLCMoneda = nullptr;
    QLabel* lbldescprov = nullptr;
    QLabel* lblMensajeError = nullptr;
    // The detail grids and their floating editors (the same wiring as the other article form's).
    GrillasVentana<Articulo> m_grillasVentana{this, [this]() -> Articulo& { return *m; },
                                           [this](const std::function<void()>& regla) { ejecuta(regla); },
                                           m_refrescando};
    QVector<QString> m_tips; // the tip last written to each bound field

    std::unique_ptr<Articulo> m;
    bool m_refrescando = false;
    bool m_activado = false;
};

// Installs the standard article form in the article-form registry (called once at start-up).
void InstalaFormularioArticulo();
