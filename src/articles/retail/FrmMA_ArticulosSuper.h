#pragma once

#include <QVector>

#include <functional>

#include "ArticuloSuper.h"
#include "articles/window/VentanaArticulo.h"

class QFrame;

// The retail article form "Maestro de Articulos": a window over the program-wide ArticuloSuper,
// which holds every value and rule. Creating the window loads a fresh state (the opener's
// "next opening gets a fresh form"); destroying it releases the state again.
class FrmMA_ArticulosSuper : public VentanaArticulo<ArticuloSuper> {
    Q_OBJECT
public:
    explicit FrmMA_ArticulosSuper(QWidget* parent = nullptr);
    ~FrmMA_ArticulosSuper() override;

    // Installs the retail edition's factory in the article-form registry.
    static void Registra();

    // ---- FormularioArticulo ------------------------------------------------------------------
    void Form_Activate() override;

    void Refresca() override;
    // The code field accepted with Enter, as the operator and the callers do.
    void TxtFields_KeyDown(int index, int keyCode, int shift);

    // ---- controls of this form alone, named as the form's own -------------------------------------
    QLabel* lbltitulo = nullptr;
    QLabel* PrecioNeto = nullptr; // discounted supplier price plus internal taxes
    QLabel* LblMensaje = nullptr;
    QLabel* lblClase0 = nullptr;
    QLabel* lblClase1 = nullptr;
    QLabel* LblCalculoInsumos = nullptr;
    QLabel* LblArt = nullptr;
    QLabel* LblDescuentos = nullptr;
    QPushButton* CmdAplicarCostosInsumos = nullptr;
    QPushButton* cmdBuscaHuecos = nullptr;
    QPushButton* cmdlibre = nullptr;
    QPushButton* CmdFicha = nullptr;
    QPushButton* cmdexcelprecios = nullptr;
    QPushButton* cmdNuevaListaCompras = nullptr;
    QPushButton* cmdAltaNLC = nullptr;
    QPushButton* cmdNLCCancelar = nullptr;
    QLabel* LblDescFlete = nullptr; // the freight tariff's description beside its field
    QLineEdit* TxtDesde = nullptr;
    QGroupBox* FrmCosto = nullptr;
    QFrame* FrmPrecios = nullptr;
    QGroupBox* FrmTalleColorSexo = nullptr;
    QLabel* imglogo = nullptr;
    QTableWidget* MSFlexGrid3 = nullptr; // stock card
    QTableWidget* MSFlexGrid6 = nullptr; // sale price lists (its editor is its window part's)
    // The code search under the freight tab's fields.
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
    QFrame* PicLogo = nullptr; // the picture column's frame
    QPushButton* cmdVerComprobante = nullptr;
    QPushButton* cmdExcelfh = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void tomaTextos() override;
    void teclaFormulario(int codigo, Qt::KeyboardModifiers modificadores) override;

private:
    bool m_costoAvisado = false; // the locked cost field's message shown in this visit to it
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
    QLineEdit* fila(QGridLayout* g, int fila, int col, const QString& etiqueta, int index);
    void CargaTabArti();
    void SSTab1_Click(int nuevo);
    void UtilVek1_click(const QString& BTag);
    bool filtroTxtAux1(QObject* o, QEvent* e);
};

extern template class VentanaArticulo<ArticuloSuper>;
