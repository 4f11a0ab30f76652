#pragma once

#include <QDialog>
#include <QVector>

#include <functional>
#include <initializer_list>

#include "ExtForm.h"
#include "articles/window/FormularioArticulo.h"
#include "articles/window/GrillasVentana.h"
#include "articles/window/EstadoArticulo.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class KxDbGrid;
class BusquedaCodigo;
class UtilVek;

// What the windows of both article forms (the retail FrmMA_ArticulosSuper and the standard
// frmMA_Articulos) share and that touches no state: the controls both have, under the names the
// forms give them, and the pieces of layout both build alike. Each form lays out its own tabs.
class VentanaArticuloBase : public QDialog, public FormularioArticulo {
public:
    using Campo = EstadoArticulo::Campo;
    using Check = EstadoArticulo::Check;
    using Grilla = EstadoArticulo::Grilla;

    ControlArray TxtFieldsArreglo() const override;
    void MuestraSinEsperar() override;

    // ---- controls both forms have, named as the forms' own --------------------------------------
    UtilVek* UtilVek1 = nullptr;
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
    QLabel* lblCosto = nullptr;
    QLabel* LblCostoTitulo = nullptr;
    QLabel* lblAcumPorcentaje = nullptr;
    QLabel* lblTareas = nullptr;
    QLabel* lblMensajeError = nullptr;
    QPushButton* CmdAumentoGlobal = nullptr;
    QPushButton* CmdUnidadesDeMedida = nullptr;
    QPushButton* CmdArtSimilares = nullptr;
    QPushButton* CmdPreciosHis = nullptr;
    QPushButton* CmdCopiarInsumos = nullptr;
    QPushButton* cmdDV = nullptr;
    // The "Listas" tab's new purchase-list frame.
    QGroupBox* frmNLCFrame = nullptr;
    QComboBox* cmbNLCMoneda = nullptr;
    QComboBox* dpdTalle = nullptr;
    QComboBox* dpdColor = nullptr;
    QComboBox* dpdSexo = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QLineEdit* txtCodigoBarra = nullptr;
    QLineEdit* TxtDiasCaducidad = nullptr;
    // "Para descargar una imagen debe tener el codigo de barra", shown while the barcode is empty.
    QLabel* lblDescargaSinBarra = nullptr;
    // Picture column.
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
    // The in-cell editors of the components, tasks and custom-field grids.
    QLineEdit* TxtEdit2 = nullptr;
    QLineEdit* txtEdit3 = nullptr;
    QLineEdit* txtEdit = nullptr;
    KxDbGrid* KxDbGrid1 = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;

protected:
    // The window named `nombre`, captioned "Maestro de Articulos", of fixed size with a close box.
    VentanaArticuloBase(QWidget* parent, const QString& nombre);

    void showEvent(QShowEvent* e) override; // the first showing runs Form_Activate

    static QTableWidget* NuevaGrilla(const QString& nombre, QWidget* parent);
    // A grid's rows into its widget, the title row grey and bold. With one width (twips) per
    // column the columns take them and the last fills what is left; else they fit their texts.
    static void LlenaGrilla(QTableWidget* t, const Grilla& g, const QVector<int>& anchos = {});
    // A command that blocks the form until it ends (a download) runs under the wait cursor.
    static void ConCursorEspera(const std::function<void()>& regla);
    // The form-level key code of Escape and F1..F12 (and of Enter when `conEnter`); 0 for others.
    static int CodigoTecla(const QKeyEvent* e, bool conEnter);
    // A price class's field ("PRECIO1" .. "PRECIO7"), whose keys the form's own price filter takes.
    static bool EsClasePrecio(const QString& dataField);

    // The download's note, and the barcode field that shows it while it is empty.
    static QLabel* NotaDescargaSinBarra(QWidget* parent);
    static void AtaNotaDescarga(QLabel* nota, QLineEdit* barra);

    // The toolbar with the form's items and the quick load; `grupos` breaks it after CERRAR.
    void creaBarra(int anchoTwips, bool grupos);
    // The title beside the toolbar: large, bold, centred.
    static QLabel* NuevoTitulo(QWidget* parent);
    void creaSolapas();
    // A right-aligned box of the coefficient arrays.
    QLineEdit* nuevoCoeficiente(const QString& nombre, const QString& dataField);
    void creaDescripciones(int cantidad, int anchoMinimo);
    // The browse list (hidden), its amounts with the configured decimals.
    void creaPlanilla(QWidget* parent);
    void creaBarraEstado();
    BusquedaCodigo* nuevaBusqueda(const QString& nombre);
    void creaEditores();
    // The workstation's style on the window; a failure leaves it plain.
    void aplicaEstilo();
    // The code search under `campo` for a key released in it.
    static void MuestraBusqueda(BusquedaCodigo* b, QLineEdit* campo, const QKeyEvent* k);

    bool m_refrescando = false;
    bool m_activado = false;
    // Enter is a form key (it reaches the state's key handler) rather than the dialog's.
    bool m_enterDeFormulario = false;
    // The window is being closed by a command of its form (which asked what it had to).
    bool m_cierraComando = false;
};

// The part of both windows that reaches the form's state (ArticuloSuper or Articulo, whose members
// of the same meaning carry the same names): running a rule, the grids and their editors, the
// controls that are refreshed alike, the flags handed to the state and back.
template <class Estado>
class VentanaArticulo : public VentanaArticuloBase {
public:
    Estado& Modelo() { return *m; }

    void SetTextoCodigo(const QString& texto) override;
    QString TextoCodigo() const override;
    void OcultaChkLimpiar() override;
    void SetCaption(const QString& caption) override;
    QString Caption() const override;
    void MuestraModal() override;

    // Shows the state in the controls (after every rule that changed it).
    virtual void Refresca() = 0;
    // Runs a rule of the state with the controls' texts taken first and shown again after.
    void ejecuta(const std::function<void()>& regla);

protected:
    using VentanaArticuloBase::VentanaArticuloBase;

    // The controls' texts the state does not follow as they are typed, into the state.
    virtual void tomaTextos() = 0;

    // A form key (Escape, F1..F12, and Enter where the form takes it) reaches the state with the
    // controls' texts taken first and shown again after; Escape never closes the window by itself.
    // Other keys are the dialog's.
    void keyPressEvent(QKeyEvent* e) override;
    // The state's handler of a form key (how a failure of it is treated is each form's own).
    virtual void teclaFormulario(int codigo, Qt::KeyboardModifiers modificadores) = 0;
    // Closing by the box: the texts taken, the state's answer kept, then the form's own step.
    void closeEvent(QCloseEvent* e) override;
    virtual void alCerrar() {}

    // A field's key filters see the text the key leaves there (a selection is replaced by it), for
    // the one-mark rule: the state's text of field `i` is set to it.
    void dejaTextoDeLaTecla(int i);
    // After the filters turned the key `tecla` into `ascii`: swallowed (0) or typed as they gave it,
    // the state told of the change; true when the key was handled so, false when it goes on as typed.
    bool tecleaFiltrada(int i, int ascii, int tecla);

    // TxtFields from the fields of `modelo` (a state's): data field, tag, index, length (except the
    // fields in `sinLargo`, which code writes beyond their typing length), alignment, tip when
    // `conTips`. What the operator types goes to the state; `alDescripcion` after the description.
    void creaCampos(const QVector<Campo>& modelo, std::initializer_list<int> sinLargo, bool conTips,
                    const std::function<void()>& alDescripcion);
    // ChkFields from the check boxes of `modelo`; a click sets the state's value, then `alClic`.
    void creaChecks(const QVector<Check>& modelo, const std::function<void(int)>& alClic);
    // A check box whose click sets the state's value and runs its rule.
    // (The value and the rule may be the state's own or its base's.)
    template <class C1, class C2>
    void conectaCheck(QCheckBox* k, int C1::*valor, void (C2::*regla)());
    // A button that runs the state's rule (what the rule returns is not used).
    template <class R, class C>
    void conectaBoton(QPushButton* b, R (C::*regla)());
    // The components, tasks and custom-field grids with their editors.
    void conectaGrillas();
    QTableWidget* widgetGrilla(const Grilla* g) const { return m_grillasVentana.Widget(g); }
    QLineEdit* widgetEditor(const Campo* c) const { return m_grillasVentana.Editor(c); }
    bool filtroGrillas(QObject* o, QEvent* e) { return m_grillasVentana.Filtra(o, e); }
    // Enter in a unit or barcode-unit coefficient box validates it where it was typed; a refused
    // value stays there, selected, for its correction.
    bool filtroCoeficientes(QObject* o, QEvent* e);
    // The editors in place, then the focus where a rule asked for it (a grid only when shown,
    // with `grillaVisible`).
    void refrescaEditores(bool grillaVisible);
    // The check boxes, coefficients and captions both forms show alike.
    void refrescaComunes();
    // The size, colour, gender and currency boxes: their entries written again when they differ
    // (in any text with `porTextos`, else in number), the state's entry chosen, each box enabled
    // as the state says with `habilita`; the currency box as the form's flag says.
    void refrescaCombos(bool porTextos, bool habilita);
    // The toolbar's items and the caption.
    void refrescaBarra();
    void tomaCoeficientes();
    // The opener's flags, set on this side of the interface, to the state.
    void copiaFlags();

    Estado* m = nullptr;
    // The detail grids and their floating editors.
    GrillasVentana<Estado> m_grillasVentana{this, [this]() -> Estado& { return *m; },
                                            [this](const std::function<void()>& regla) { ejecuta(regla); }, m_refrescando};
};
