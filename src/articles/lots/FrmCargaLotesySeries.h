#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

// The serial, lot and size-colour-sex dialog of the voucher engine, for one voucher line. Entry
// mode (incoming lines): one row per unit, one code per row. Stock-selection mode (outgoing
// lines): the article's serials and lots with stock in the deposit, less what other lines of the
// voucher take, with a proposed spread of the quantity. Results come back in the public
// variables as "|" lists; the form only reads the database.
class FrmCargaLotesySeries : public QDialog {
    Q_OBJECT
public:
    explicit FrmCargaLotesySeries(QWidget* parent = nullptr);

    // ---- public variables, in declaration order -----------------------------------------------
    QString Deposito;
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;
    bool EsTalle = false;
    double Cantidad = 0;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;
    QString LotesAnteriores;
    QString Series;
    QString Lotes;
    QString SeriesExistentes;
    QString LotesExistentes;

    // ---- public procedures ------------------------------------------------------------------
    void CmdAceptar_Click();
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void CompletaTodoIgual();
    void Text_Propiedades(QLineEdit* Texto, int col);
    void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift);
    void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii);
    void CompletaCantidades();
    void CampoValida(QLineEdit* Texto);
    double SumaFilas(int MenosCual);
    bool ValidaCantidadCantidadPedida();
    void CmdCancelar_Click();
    void Toolbar1_ButtonClick(int Index);

    // The grid as the flex grid's TextMatrix: row 0 holds the titles.
    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    int Rows() const;
    int Cols() const;
    int Row() const;
    int Col() const;
    void SetCurrentCell(int fila, int columna);
    bool Oculto() const { return m_oculto; }
    bool CampoInvalido() const { return m_campoInvalido; }
    // The lot-serial key separator.
    static QChar Separador() { return QChar(255); }

    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QLabel* lblArticulo = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QToolBar* Toolbar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;

private:
    void ProponeCantidades();
    void AjustaColumnas();
    void AgregaFila(const QStringList& celdas);
    QString ListaColumna(int col) const;
    QString ClaveFila(int fila) const;
    void Oculta();
    void EscribeEditor();

    bool m_formatoSerieAsterisco = false;
    bool m_campoInvalido = false;
    bool m_oculto = false;
};
