#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "Currency.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

// The perceptions by province dialog "Carga de Percepciones": the amount perceived for each
// province of TA_ESTADOS, one entry a province, summed on accept. Loaded once, it keeps its
// entries for the rest of the run.
class EstadoCargaPercepciones {
public:
    struct Entrada {
        QString Provincia;   // the last four characters of the province code
        QString Descripcion; // at most 200 characters
        QString Percepcion;  // the amount as typed
    };

    bool pAcepto = false;
    Currency pTotalPercepciones;

    void Cargar() { LlenarComboProvincias(); }
    void LlenarComboProvincias();

    QStringList Provincias; // description, 200 blanks, code
    int ProvinciaSeleccionada = -1;
    QString TxtImporte;
    QVector<Entrada> Entradas;
    int EntradaSeleccionada = -1;

    // Add (the image button, or Enter in the amount box); Remove; Accept (also F2); Cancel.
    void Agregar();
    void Eliminar();
    void Aceptar();
    void Cancelar() { pAcepto = false; }
};

class FrmCargaPercepciones : public QDialog {
    Q_OBJECT
public:
    explicit FrmCargaPercepciones(EstadoCargaPercepciones& estado, QWidget* parent = nullptr);
    QComboBox* CmbProvincias = nullptr;
    QLineEdit* txtImporte = nullptr;
    QTreeWidget* LstPercepciones = nullptr;
    void Refresca();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    void Toma();
    EstadoCargaPercepciones& m_estado;
};

// The dialog of the run: loaded at its first showing, kept loaded afterwards.
EstadoCargaPercepciones& CargaPercepciones();
// Loads the dialog when it is not loaded and shows it modally.
void MuestraCargaPercepciones();
// Closing from the title bar: the next showing loads it afresh (results kept).
void DescargaCargaPercepciones();
using MostradorCargaPercepciones = std::function<void(EstadoCargaPercepciones&)>;
MostradorCargaPercepciones SetMostradorCargaPercepciones(MostradorCargaPercepciones m);
