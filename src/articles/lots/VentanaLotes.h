#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

// What the serial/lot and the lot/position entry windows of the voucher engine share: the window's
// frame (toolbar, article caption, grid with its floating editor, accept and cancel), the grid read
// and written as the flex grid's TextMatrix (row 0 holds the titles), the editor's keys and the
// hiding that hands the results back to the caller. Each window keeps its own columns, load, checks
// and results.
class VentanaLotes : public QDialog {
    Q_OBJECT
public:
    // ---- public variables both windows have --------------------------------------------------
    QString Deposito;
    bool MostrarForm = false;
    bool EsSerie = false;
    bool EsLote = false;
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString LotesAnteriores;
    QString Lotes;

    // ---- the procedures each window gives its own form ---------------------------------------
    virtual void CmdAceptar_Click() = 0;
    virtual void CmdCancelar_Click();
    virtual void Toolbar1_ButtonClick(int Index) = 0;
    virtual void MsflexGridEdt(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyAscii) = 0;
    virtual void CampoValida(QLineEdit* Texto) = 0;
    virtual void EditKeyCode(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift) = 0;

    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    int Rows() const;
    int Cols() const;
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
    // The window's look: its name and caption, the toolbar buttons' tips, the grid's columns, the
    // article caption's style sheet and the accept button's caption.
    struct Aspecto {
        QString nombre;
        QString titulo;
        QStringList consejos;
        int columnas = 2;
        QString estiloArticulo;
        bool fondoArticulo = false;
        QString textoAceptar;
    };
    VentanaLotes(const Aspecto& aspecto, QWidget* parent);

    bool eventFilter(QObject* obj, QEvent* ev) override;
    void reject() override;

    // A key on the grid the window leaves to its own key handling (no editor opens).
    virtual bool TeclaDeVentana(int /*key*/) const { return false; }
    // A key that accepts what the editor holds, besides Enter.
    virtual bool TeclaAceptaEditor(int /*key*/) const { return false; }

    void AgregaFila(const QStringList& celdas);
    // The grid's editor laid over the current cell: the cell's text for a control key, else the
    // character typed (over a quantity, only a character a number holds).
    void AbreEditor(QTableWidget* MsFlexGrid, QLineEdit* Edt, int fila, int col, int KeyAscii);
    // Escape, Up and Down in the editor: the same in both windows. False for any other key.
    bool TeclaComunEditor(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode);
    // When the quantities informed do not add up to the requested one: the operator adjusts the
    // request to their sum or goes back to the grid. True when the accept may go on.
    bool AjustaCantidadPedida(double& pedida, double informada, const QString& avisoMenor);
    void EscribeEditor();
    void Oculta();
    // A field the check refused: the message, and the editor stays open, its text selected.
    void RechazaCampo(const QString& mensaje);
    // The refusal of a quantity that is no number (a paste), naming the column; empty otherwise.
    QString RechazoCantidad(const QString& texto) const;
    // The article's description in the caption, each word capitalised.
    void MuestraArticulo();

    bool m_campoInvalido = false;
    bool m_oculto = false;
    QString m_rechazado; // the editor's text last refused (null: none)
};
