#pragma once

#include <QDialog>

#include "ArticulosSimilares.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The window "Articulos Similares para la Venta" over ArticulosSimilares: shown without waiting
// beside the article form; the opener sets iIdarticulo (Abre loads it again for a new article).
class FrmSimilares : public QDialog {
    Q_OBJECT
public:
    explicit FrmSimilares(QWidget* parent = nullptr);

    ArticulosSimilares Estado;

    // Loads the article's lists (the window's opening) and shows them.
    void Abre(const QString& iIdarticulo);
    // Copies the state into the controls.
    void Refresca();

    void cmdGrabar_Click();
    void CmdConsultar_Click();
    void cmdSalir_Click();

    QLabel* LblDescripcion = nullptr;
    QLabel* lblDesc = nullptr;
    QTableWidget* MSFlexGrid5 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QPushButton* cmdGrabar = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* cmdSalir = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void muestraEditor();
    bool m_refrescando = false;
};

// Opens (or brings back, loaded for the new article) the similar-articles window.
void AbreArticulosSimilares(const QString& iIdarticulo);
