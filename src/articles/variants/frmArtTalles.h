#pragma once

#include <QDialog>

#include "ArtTalles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

// The window "Talles | Sexo | Color" over ArtTalles: the sex, size and colour tabs, the matrix
// of the children and their stock. The standard article form opens it modally for the article
// it shows (AbreArtTalles).
class frmArtTalles : public QDialog {
    Q_OBJECT
public:
    explicit frmArtTalles(QWidget* parent = nullptr);

    ArtTalles Estado;

    void Form_Load();
    // Copies the state into the controls.
    void Refresca();

    QWidget* fraPadre = nullptr;
    QLabel* lblIdarticulo = nullptr;
    QLabel* lblDetalle = nullptr;
    QCheckBox* chkMostrarWeb = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLabel* lblSexo = nullptr;
    QLabel* lblTalle = nullptr;
    QLabel* lblAyudaSexo = nullptr;
    QLabel* lblAyudaTalle = nullptr;
    QListWidget* LstSexo = nullptr;
    QListWidget* lstTalles = nullptr;
    QListWidget* lstColores = nullptr;
    QComboBox* cmbVista = nullptr;
    QLineEdit* txtNombreTalle = nullptr;
    QLabel* lblCodTalle = nullptr;
    QLabel* lblEstadoTalle = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtColor = nullptr;
    QLabel* lblCodColor = nullptr;
    QLabel* lblEstadoColores = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QTableWidget* MSFlexGrid2 = nullptr;
    QPushButton* cmdGrabarArticulos = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblMensaje = nullptr;
    QPushButton* cmdBuscarart = nullptr;
    QPushButton* cmdCambiarArt = nullptr;
    QPushButton* cmdCrearArt = nullptr;
    // The frame "Crear Articulo Padre".
    QWidget* fraCrearPadre = nullptr;
    QLineEdit* txtCodigoPadre = nullptr;
    QLineEdit* txtDescripcionPadre = nullptr;
    // The consult frame.
    QWidget* frmConsultar = nullptr;
    QLabel* lblConsultar = nullptr;
    QLineEdit* txtConsultar = nullptr;
    QTableWidget* lstConsultar = nullptr;
    QPushButton* cmdSeleccionarTodoConsultar = nullptr;
    QPushButton* cmdDeseleccionarTodoConsultar = nullptr;
    QPushButton* cmdPasarConsultar = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;

private:
    // The constructor's steps, in the order the window is built.
    void armaPadre(QVBoxLayout* lay);
    QWidget* nuevaPagina(const QString& titulo);
    QPushButton* botonSiguiente(QWidget* p);
    void armaPaginaSexo();
    void armaPaginaTalle();
    void armaPaginaColor();
    void armaPaginaMatriz();
    void armaPaginaStock();
    void armaConsulta();
    void armaPie(QVBoxLayout* lay);
    void conectaVentana();
    void listaCambiada(QListWidget* lista);
    bool m_refrescando = false;
    int m_tabMostrado = 3;
};

// The opener of the standard article form's size/colour command: an article not stored yet is
// told so; otherwise a new window for it, in side mode when SincronizaPrecios reads "SI" and tied
// by PROCEDENCIA when UsaProcedenciaComoId, shown modally.
void AbreArtTalles(const QString& Codigo, const QString& Descripcion, bool UsaProcedenciaComoId,
                   QWidget* parent = nullptr);
// The matrix of a stored parent article, shown modally with the values its caller has settled.
void MuestraArtTalles(const QString& pCodArtPadre, const QString& pDescPadre, bool pLados, bool UsaProcedenciaComoId,
                      QWidget* parent = nullptr);
