#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class KxFlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Aumento de precio": raises the prices of the articles the article sheet shows, by a percentage
// over the checked sale lists or cost components, or assigns them a margin, through the increase
// engine (modAplicarAumento) once per checked entry. The dialog itself computes no price.
class frmAumentoBorradorPrecios : public QDialog {
    Q_OBJECT
public:
    // The sheet's grid: column 1 of rows 1 .. Rows - 1 holds the article codes of its page.
    explicit frmAumentoBorradorPrecios(KxFlexGrid* grilla, QWidget* parent = nullptr);

    // The engine each command calls (the increase engine by default; tests record the calls).
    using Motor = std::function<void(double& Porcentaje, const QString& Articulos, QLabel* Progreso, QString& Lista,
                                     const QVariant& SobreCosto, const QString& ListaDestino)>;
    static Motor SetMotor(Motor motor);
    // The linked-lists window, shown modally (tests replace it).
    using AbreEnlazadas = std::function<void()>;
    static AbreEnlazadas SetAbreEnlazadas(AbreEnlazadas abre);

    void Form_Load();
    void ChkProveedor_Click();
    void cmdAplicar_Click();
    void CmdAsignar_Click();
    void cmdListasEnlazadas_Click();
    void cmdSalir_Click();
    void CargarListas();
    void CargarCostos();
    void actualizaEstado(const QString& Texto);
    // The codes of the sheet's page separated by "," (no blanks added).
    QString ListaArticulos() const;
    // The status line after a command: how many articles its runs reached in all, and per entry
    // ("1 - GENERAL: 2000").
    static QString TextoFinalizado(bool margen, bool borrador, int total, const QStringList& hechos);

    QLabel* Label1 = nullptr;
    QCheckBox* ChkProveedor = nullptr;
    QCheckBox* chkAplicarMarkup = nullptr;
    QTreeWidget* lstListas = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAumento = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TxtUtilidad = nullptr;
    QPushButton* CmdAsignar = nullptr;
    QPushButton* cmdListasEnlazadas = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblEstado = nullptr;
    QLabel* PicMsg = nullptr;

private:
    void corre(const QString& texto, bool margen);
    KxFlexGrid* m_grilla;
};

// Installs the dialog as the sheet's "Aumentar %  o  MarkUP", with the notice that follows it.
void InstalaAumento();
// The sheet's notice after the dialog: the draft reminder when the runs stage the draft, else what
// the runs wrote in place (empty when they wrote nothing).
QString AvisoAumento();
