#pragma once

#include <QVector>

#include <functional>
#include <memory>

#include "Articulo.h"
#include "articles/window/VentanaArticulo.h"

class QPlainTextEdit;
class QToolBar;
class QTreeWidget;

// The standard article form "Maestro de Articulos": a window over one Articulo, which holds every
// value and rule. The window copies the state into its controls (Refresca) and hands the
// controls' events back to it. Each window has a state of its own; the opener releases the
// window after its modal showing, so the next opening starts afresh.
class frmMA_Articulos : public VentanaArticulo<Articulo> {
    Q_OBJECT
public:
    explicit frmMA_Articulos(QWidget* parent = nullptr);

    // Installs the standard edition's factory in the article-form registry.
    static void Registra();

    // ---- FormularioArticulo ------------------------------------------------------------------
    void SetSolapaVisible(int control, int indice, bool visible) override;
    void Form_Activate() override;
    void CampoValidaCodigo() override;
    void ActualizaTalleColor(bool modificacion) override;
    void NovedadPreciosHis(const QString& Art) override;

    void Refresca() override;

    // ---- controls of this form alone, named as the form's own ----------------------------------------
    QLabel* lblTitulo = nullptr;
    QLabel* lblMensaje = nullptr;
    QTabWidget* SSTab3 = nullptr;
    QVector<QLabel*> lblClase;
    QVector<QLabel*> lblPrecioSinIVA;
    QVector<QLabel*> etiquetas; // the caption beside each bound field (null when it has none)
    QCheckBox* ChkIVA0 = nullptr;
    QCheckBox* ChkRespetaPorcentaje = nullptr;
    QLabel* lblDescuentos = nullptr;
    QLabel* lblRecargos = nullptr;
    QLabel* lblUtilidad = nullptr;
    QLabel* lblPreciosIva = nullptr;
    QLabel* lblTipPrecioProv = nullptr;
    QLabel* Label7 = nullptr;
    QVector<QLabel*> LBLMONEDAPESOS;
    QPushButton* cmdMarcarC = nullptr;
    QPushButton* cmdTalles = nullptr;
    QPushButton* CmdCotizar = nullptr;
    QPushButton* CmdAbreURL1 = nullptr;
    QToolBar* ToolbarCodigo = nullptr;
    QToolBar* TbarDoc = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QTreeWidget* LvwCompras = nullptr;
    QTreeWidget* LvwVentas = nullptr;
    QGroupBox* FrmPrecios = nullptr;
    QPlainTextEdit* Notas = nullptr;         // multi-line text of TxtFields(16)
    QPlainTextEdit* Observaciones = nullptr; // multi-line text of TxtFields(20)
    QLineEdit* TxtCondicionMayor = nullptr;
    QLineEdit* TxtCondicionClase = nullptr;
    QLineEdit* TxtCondicionMayor1 = nullptr;
    QLineEdit* TxtCondicionClase1 = nullptr;
    QLabel* PicLogo = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void tomaTextos() override;
    void teclaFormulario(int codigo, Qt::KeyboardModifiers modificadores) override;
    // A program started for one article ends with the form closed by its box.
    void alCerrar() override;

private:
    void construye();
    struct Paginas; // the tab pages' and the picture column's construction, in the source
    // Puts the caption and the field of TxtFields(index) into a grid row; returns the field.
    QLineEdit* fila(QGridLayout* g, int fila, int col, int index, int span = 1);
    // The price side: the list views, the new-supplier-list panel, the side commands.
    void conectaPrecios();
    void refrescaPrecios();
    QLabel* lbldescprov = nullptr;
    QVector<QString> m_tips; // the tip last written to each bound field

    std::unique_ptr<Articulo> m_estado; // this window's own state (m points to it)
};

extern template class VentanaArticulo<Articulo>;

// Installs the standard article form in the article-form registry, and its size and colour
// command (called once at start-up).
void InstalaFormularioArticulo();
