#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Definición de Campos a Visualizar": the operator chooses which columns of the article view are
// shown, and in which order; the choice is kept in the configuration key TARVEL as the 0-based
// positions, each followed by "|". Needs nothing from whoever opens it: it loads on creation.
class FrmTarVelCFG : public QDialog {
    Q_OBJECT
public:
    explicit FrmTarVelCFG(QWidget* parent = nullptr);

    void Form_Load();
    void Obtener_Campos(const QString& Definicion);
    void Guardar_Campos(const QString& Definicion);
    bool ItemSelect(const QString& Item) const;
    void Cargar_ListaDefiniciones();

    void cmdAgregar_Click();
    void cmdAgregarTodos_Click();
    void cmdQuitar_Click();
    void cmdQuitartodos_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();
    void CmdAceptar_Click();
    void cmdCancelar_Click();

    // The display name of price class 1 to 8 (read at load).
    QString NombreClase(int clase) const { return m_clases.value(clase - 1); }

    QLabel* Label1 = nullptr;
    QComboBox* CmbDefinicion = nullptr;
    QLabel* lblAll = nullptr;
    QListWidget* lstTodos = nullptr;
    QLabel* lblSelected = nullptr;
    QListWidget* lstSeleccionado = nullptr;
    QPushButton* cmdAgregar = nullptr;
    QPushButton* cmdAgregarTodos = nullptr;
    QPushButton* cmdQuitar = nullptr;
    QPushButton* cmdQuitartodos = nullptr;
    QPushButton* cmdSubir = nullptr;
    QPushButton* cmdBajar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

private:
    void CargarSeleccion();
    void construye();
    QStringList m_clases;
};
