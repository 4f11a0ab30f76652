#pragma once

#include <QString>

#include "VentanaLotes.h"

// The serial, lot and size-colour-sex dialog of the voucher engine, for one voucher line. Entry
// mode (incoming lines): one row per unit, one code per row. Stock-selection mode (outgoing
// lines): the article's serials and lots with stock in the deposit, less what other lines of the
// voucher take, with a proposed spread of the quantity. Results come back in the public
// variables as "|" lists; the form only reads the database.
class FrmCargaLotesySeries : public VentanaLotes {
    Q_OBJECT
public:
    explicit FrmCargaLotesySeries(QWidget* parent = nullptr);

    // ---- public variables, in declaration order (the shared ones are the frame's) ---------------
    bool EsConsultaDeSerieLote = false;
    bool EsSerieYLote = false;
    bool EsTalle = false;
    double Cantidad = 0;
    QString SeriesAnteriores;
    QString Series;
    QString SeriesExistentes;
    QString LotesExistentes;

    // ---- public procedures ------------------------------------------------------------------
    void CmdAceptar_Click() override;
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void CompletaTodoIgual();
    void Text_Propiedades(QLineEdit* Texto, int col);
    void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift) override;
    void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii) override;
    void CompletaCantidades();
    void CampoValida(QLineEdit* Texto) override;
    double SumaFilas(int MenosCual);
    bool ValidaCantidadCantidadPedida();
    void Toolbar1_ButtonClick(int Index) override;

    // The lot-serial key separator.
    static QChar Separador() { return QChar(255); }

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    // F2 accepts the window, also from the grid.
    bool TeclaDeVentana(int key) const override { return key == Qt::Key_F2; }

private:
    void ProponeCantidades();
    void AjustaColumnas();
    QString ListaColumna(int col) const;
    QString ClaveFila(int fila) const;

    bool m_formatoSerieAsterisco = false;
};
