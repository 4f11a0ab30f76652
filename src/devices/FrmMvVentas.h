#pragma once

#include <QVector>
#include <QWidget>

#include "Currency.h"
#include "MSComm.h"

class QLineEdit;
class QTableWidget;
class QToolBar;

// What this program keeps of the sales form: a hidden host for the kitchen printer's serial port
// and three members that do nothing. Never shown; no style, icon or status bar.
class FrmMvVentas : public QWidget {
    Q_OBJECT
public:
    explicit FrmMvVentas(QWidget* parent = nullptr);

    MSComm MSComm1;
    QVector<QLineEdit*> txtfields; // "sucursal", "letra", "numero"
    QTableWidget* MSFlexGrid1 = nullptr;
    QTableWidget* MSFlexGrid2 = nullptr;
    QTableWidget* MSFlexGrid3 = nullptr;
    QToolBar* tbarimp = nullptr;

    void AgregoRegargo(Currency& cualquierimporte);
    void AnulacionCompleta(QString& TC, QString& Sucursal, QString& Numero, QString& Letra);
    void ObtieneBorrador();
    void MSComm1_OnComm();
};

// The shared hidden instance, created on first use; it stays for the rest of the run.
FrmMvVentas& gFrmMvVentas();
void LiberaFrmMvVentas();
