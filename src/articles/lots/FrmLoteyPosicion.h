#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

// The lot and storage-position dialog of the voucher engine: from which positions (and lots) of
// a deposit a quantity of one article is taken. The caller sets the public variables, calls
// CargaDatos, shows the form modally and reads Posiciones and Lotes after it is hidden. The form
// only reads the database.
class FrmLoteyPosicion : public QDialog {
    Q_OBJECT
public:
    explicit FrmLoteyPosicion(QWidget* parent = nullptr);

    // ---- public variables, in declaration order -----------------------------------------------
    QString Deposito;
    QString IUNIDAD;
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsPosicionYLote = false;
    double Cantidad1 = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones;
    QString Lotes;

    // ---- public procedures ------------------------------------------------------------------
    void CmdAceptar_Click();
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void Text_Propiedades(QLineEdit* Texto, int col);
    void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift);
    void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii);
    void CampoValida(QLineEdit* Texto);
    double SumaFilas(int MenosCual);
    bool ValidaCantidadCantidadPedida();
    void CmdCancelar_Click();
    // Toolbar1 button by index (1 fill below, 2 zero below, 3 propose).
    void Toolbar1_ButtonClick(int Index);

    // The grid as the flex grid's TextMatrix: row 0 holds the headers.
    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    int Rows() const;
    int Row() const;
    int Col() const;
    void SetCurrentCell(int fila, int columna);
    // True once the accept or the cancel has hidden the form.
    bool Oculto() const { return m_oculto; }
    bool CampoInvalido() const { return m_campoInvalido; }

    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QLabel* lblArticulo = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QToolBar* Toolbar1 = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;

private:
    void AjustaColumnas();
    void ProponeCantidades();
    void DescomponeAnteriores(QStringList& posiciones, QStringList& cantidades, QStringList& lotes);
    void AgregaFila(const QStringList& celdas);
    void EscribeEditor();
    void Oculta();

    bool m_campoInvalido = false;
    bool m_oculto = false;
    int m_filasDatos = 0;
    int m_filaDeposito = -1;
};
