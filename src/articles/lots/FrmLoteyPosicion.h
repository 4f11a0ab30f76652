#pragma once

#include <QString>
#include <QStringList>

#include "VentanaLotes.h"

// The lot and storage-position dialog of the voucher engine: from which positions (and lots) of
// a deposit a quantity of one article is taken. The caller sets the public variables, calls
// CargaDatos, shows the form modally and reads Posiciones and Lotes after it is hidden. The form
// only reads the database.
class FrmLoteyPosicion : public VentanaLotes {
    Q_OBJECT
public:
    explicit FrmLoteyPosicion(QWidget* parent = nullptr);

    // ---- public variables, in declaration order (the shared ones are the frame's) ---------------
    QString IUNIDAD;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsPosicionYLote = false;
    double Cantidad1 = 0;
    QString PosicionesAnteriores;
    QString Posiciones;

    // ---- public procedures ------------------------------------------------------------------
    void CmdAceptar_Click() override;
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void Text_Propiedades(QLineEdit* Texto, int col);
    void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift) override;
    void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii) override;
    void CampoValida(QLineEdit* Texto) override;
    double SumaFilas(int MenosCual);
    bool ValidaCantidadCantidadPedida();
    // Toolbar1 button by index (1 fill below, 2 zero below, 3 propose).
    void Toolbar1_ButtonClick(int Index) override;

protected:
    // The suite's accept keys accept the editor's quantity too.
    bool TeclaAceptaEditor(int key) const override;

private:
    void AjustaColumnas();
    void ProponeCantidades();
    void DescomponeAnteriores(QStringList& posiciones, QStringList& cantidades, QStringList& lotes);
    void AgregaFila(const QStringList& celdas);

    int m_filasDatos = 0;
    int m_filaDeposito = -1;
};
