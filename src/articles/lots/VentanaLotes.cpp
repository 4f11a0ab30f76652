#include "VentanaLotes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "Conversions.h"
#include "ExtForm.h"
#include "Operator.h"
#include "ValorNumerico.h"
#include "AyudasLotes.h"

VentanaLotes::VentanaLotes(const Aspecto& aspecto, QWidget* parent) : QDialog(parent)
{
    setObjectName(aspecto.nombre);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(aspecto.titulo);
    resize(TwipsAPixeles(6675), TwipsAPixeles(4005));
    auto* lay = new QVBoxLayout(this);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    for (int i = 0; i < aspecto.consejos.size(); ++i) {
        QAction* a = Toolbar1->addAction(QString::number(i + 1));
        a->setToolTip(aspecto.consejos[i]);
        connect(a, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i + 1); });
    }
    lay->addWidget(Toolbar1);
    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    lblArticulo->setObjectName(QStringLiteral("lblArticulo"));
    lblArticulo->setAlignment(Qt::AlignCenter);
    lblArticulo->setAutoFillBackground(aspecto.fondoArticulo);
    lblArticulo->setStyleSheet(aspecto.estiloArticulo);
    lay->addWidget(lblArticulo);
    MSFlexGrid1 = new QTableWidget(2, aspecto.columnas, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(MSFlexGrid1, 1);
    TxtEdit = new QLineEdit(MSFlexGrid1->viewport());
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setFrame(false);
    TxtEdit->hide();
    auto* botones = new QHBoxLayout;
    CmdAceptar = new QPushButton(aspecto.textoAceptar, this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdAceptar->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    lay->addLayout(botones);
    MSFlexGrid1->installEventFilter(this);
    TxtEdit->installEventFilter(this);
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this, [this] { EscribeEditor(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
}

// ---- grid access -------------------------------------------------------------------------------

QString VentanaLotes::TextMatrix(int fila, int columna) const
{
    return AyudasLotes::TextoCelda(MSFlexGrid1, fila, columna);
}

void VentanaLotes::SetTextMatrix(int fila, int columna, const QString& texto)
{
    AyudasLotes::PonTextoCelda(MSFlexGrid1, fila, columna, texto);
}

int VentanaLotes::Rows() const { return MSFlexGrid1->rowCount(); }
int VentanaLotes::Cols() const { return MSFlexGrid1->columnCount(); }
int VentanaLotes::Row() const { return MSFlexGrid1->currentRow(); }
int VentanaLotes::Col() const { return MSFlexGrid1->currentColumn(); }
void VentanaLotes::SetCurrentCell(int fila, int columna) { MSFlexGrid1->setCurrentCell(fila, columna); }

void VentanaLotes::AgregaFila(const QStringList& celdas)
{
    const int fila = Rows();
    MSFlexGrid1->setRowCount(fila + 1);
    for (int c = 0; c < celdas.size(); ++c)
        SetTextMatrix(fila, c, celdas[c]);
}

void VentanaLotes::RechazaCampo(const QString& mensaje)
{
    if (mensaje.isEmpty())
        return;
    m_campoInvalido = true;
    MsgBox(mensaje, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador"));
    // The next key types over the refused text; a click on another cell leaves it unwritten.
    m_rechazado = TxtEdit->text();
    TxtEdit->setFocus();
    TxtEdit->selectAll();
}

QString VentanaLotes::RechazoCantidad(const QString& texto) const
{
    ValorNumerico::Regla regla;
    regla.negativo = true; // below zero: the window's own message
    return ValorNumerico::Rechazo(TextMatrix(0, Col()), texto, regla);
}

void VentanaLotes::MuestraArticulo()
{
    QStringList palabras = ArticuloDescripcion.toLower().split(QLatin1Char(' '));
    for (QString& p : palabras)
        if (!p.isEmpty())
            p[0] = p[0].toUpper();
    lblArticulo->setText(palabras.join(QLatin1Char(' ')));
}

// ---- editing -----------------------------------------------------------------------------------

void VentanaLotes::AbreEditor(QTableWidget* MsFlexGrid, QLineEdit* Edt, int fila, int col, int KeyAscii)
{
    if (KeyAscii >= 0 && KeyAscii < 32) {
        Edt->setText(TextMatrix(fila, col));
        Edt->setCursorPosition(Edt->text().size());
    } else {
        // The key typed replaces the cell's text, a blank too; over a quantity a key no number
        // holds opens nothing.
        Edt->clear();
        int tecla = KeyAscii;
        if (AyudasLotes::EsCantidad(Edt)) {
            Edt->setProperty("SoloNumeros", true);
            gExtForm().FiltraTecla(Edt, tecla);
            if (tecla == 0 || tecla == 32)
                return;
        }
        Edt->setText(QString(QChar(tecla)));
        Edt->setCursorPosition(1);
    }
    m_rechazado = QString();
    if (QTableWidgetItem* it = MsFlexGrid->item(fila, col))
        Edt->setGeometry(MsFlexGrid->visualItemRect(it));
    Edt->show();
    Edt->setFocus();
}

void VentanaLotes::EscribeEditor()
{
    if (TxtEdit->isHidden())
        return;
    // A text the operator was told is refused, left for another cell, is dropped.
    if (m_rechazado.isNull() || TxtEdit->text() != m_rechazado)
        SetTextMatrix(Row(), Col(), TxtEdit->text());
    m_rechazado = QString();
    TxtEdit->hide();
}

bool VentanaLotes::TeclaComunEditor(QTableWidget* MsFlexGrid, QLineEdit* Edt, int KeyCode)
{
    if (KeyCode == 27 || KeyCode == Qt::Key_Escape) {
        Edt->hide();
        MsFlexGrid->setFocus();
    } else if (KeyCode == Qt::Key_Up) {
        MsFlexGrid->setFocus();
        EscribeEditor();
        if (MsFlexGrid->currentRow() > 1)
            MsFlexGrid->setCurrentCell(MsFlexGrid->currentRow() - 1, MsFlexGrid->currentColumn());
    } else if (KeyCode == Qt::Key_Down) {
        MsFlexGrid->setFocus();
        EscribeEditor();
        if (MsFlexGrid->currentRow() < MsFlexGrid->rowCount() - 1)
            MsFlexGrid->setCurrentCell(MsFlexGrid->currentRow() + 1, 0);
    } else {
        return false;
    }
    return true;
}

bool VentanaLotes::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == MSFlexGrid1 && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if (TeclaDeVentana(k->key()))
            return false;
        const int ascii = k->text().isEmpty() ? (k->key() == Qt::Key_Space ? 32 : -1) : k->text().at(0).unicode();
        if (ascii >= 0) {
            MsflexGridEdt(MSFlexGrid1, TxtEdit, ascii);
            return true;
        }
    } else if (obj == MSFlexGrid1 && ev->type() == QEvent::FocusIn) {
        EscribeEditor();
    } else if (obj == TxtEdit && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        const int key = k->key() == Qt::Key_Enter ? Qt::Key_Return : k->key();
        if (key == Qt::Key_Return || TeclaAceptaEditor(key) || key == Qt::Key_Escape || key == Qt::Key_Up
            || key == Qt::Key_Down) {
            if (key == Qt::Key_Return) {
                CampoValida(TxtEdit);
                if (m_campoInvalido)
                    return true;
            }
            EditKeyCode(MSFlexGrid1, TxtEdit, key == Qt::Key_Return ? 13 : key, 0);
            return true;
        }
        return AyudasLotes::FiltraTeclaEditor(TxtEdit, k);
    }
    return QDialog::eventFilter(obj, ev);
}

// ---- accept and cancel -------------------------------------------------------------------------

bool VentanaLotes::AjustaCantidadPedida(double& pedida, double informada, const QString& avisoMenor)
{
    QString primera;
    if (informada > pedida) {
        primera = QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos");
    } else if (!MostrarForm) {
        MsgBox(avisoMenor, MsgBoxStyle::Information | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador!!!"));
        return false;
    } else {
        primera = QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos");
    }
    if (MsgBox(primera + QLatin1Char('\n') + QStringLiteral("¿Desea Ajustar la Cantidad Solicitada en el Formulario?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso al Operador!!!"))
        == MsgBoxResult::Yes) {
        pedida = informada;
        return true;
    }
    MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + AyudasLotes::NumeroTexto(pedida),
           MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador"));
    return false;
}

void VentanaLotes::CmdCancelar_Click()
{
    Oculta();
}

void VentanaLotes::reject()
{
    CmdCancelar_Click();
}

void VentanaLotes::Oculta()
{
    m_oculto = true;
    hide();
    if (isModal())
        done(QDialog::Accepted);
}
