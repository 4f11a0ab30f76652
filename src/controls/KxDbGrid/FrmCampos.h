#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The column chooser of the paged grid: the columns of the grid's query with tick boxes, in an
// order the operator can change. The grid fills the public values, shows the dialog modally
// and reads them back after it has hidden itself (Cancelar, gCamposSel, gOrdinalSel).
class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* parent = nullptr);

    // ---- public variables ------------------------------------------------------------------
    QString gCampos;      // "[col]|[col]|...|key|": every usable column
    QString gCamposOrden; // every entry in list order, then the key column
    QString gCamposSel;   // in: the grid's chosen columns; out: the ticked ones, then the key column
    QString gOrdinalSel;  // in: the grid's OrdinalSel; out: "n|n|" positions of the ticked entries
    bool Cancelar = false;
    QString gCamposCheck; // the grid's current captions, "[caption],[caption]"

    // The dialog's load: fills the list from the public values.
    void Form_Load();
    void ImgSube_Click();
    void ImgBaja_Click();
    void CmdAplica_Click();
    void CmdAll_Click();
    void ImgCancelar_Click();
    // The second set of commands, outside the visible area.
    void cmdAplicar_Click();
    void cmdTodos_Click();
    void ImgSubir_Click();
    void ImgBajar_Click();

    QString ColumnaClave() const { return m_columnaClave; }

    QLabel* Label1 = nullptr;
    QToolButton* ImgCancelar = nullptr;
    QFrame* Shape1 = nullptr;
    QListWidget* LstLista = nullptr;
    QToolButton* ImgSube = nullptr;
    QToolButton* ImgBaja = nullptr;
    QPushButton* CmdAll = nullptr;
    QPushButton* CmdAplica = nullptr;
    QListWidget* LstCampos = nullptr;
    QPushButton* cmdTodos = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QToolButton* ImgSubir = nullptr;
    QToolButton* ImgBajar = nullptr;

    // How the grid shows the dialog: modally, unless a hook is installed (tests operate the
    // dialog from it). Returns the previous hook.
    using Mostrar = std::function<void(FrmCampos&)>;
    static Mostrar SetMostrar(Mostrar hook);
    // Shows the dialog (after its load) through the hook or modally.
    void MostrarModal();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agrega(const QString& texto, bool marcado);
    void mueve(int desde, int hacia, bool seleccionar);
    void resaltaCierre(bool on);

    QString m_columnaClave;
};
