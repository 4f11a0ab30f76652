/*
 * Edits one price list's cost, class prices and currency in a dialog that keeps its values in
 * Estado, not in the widgets. AbreLista hands the state the article form, the list view's name and
 * the checked row, then loads, draws and shows the window. Typing, picking a currency, leaving a
 * field and pressing a button each call the matching handler of Estado, and Refresca then copies
 * the state back wherever the window stays open. The buttons close the window through
 * cierraSiDescargado, once the state has set Descargado.
 */
#include "FrmPreciosLP.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModEstilos.h"

namespace {

// One hook for the whole process, empty until SetMuestra fills it. Being a function's static, it
// is built on first use, whatever the order of start-up.
FrmPreciosLP::Muestra& HookMuestra()
{
    static FrmPreciosLP::Muestra m;
    return m;
}

void Resalta(QLineEdit* t, bool foco)
{
    QPalette p = t->palette();
    p.setColor(QPalette::Base, foco ? QColor(Qt::cyan) : QColor(Qt::white));
    t->setPalette(p);
    QFont f = t->font();
    f.setBold(foco);
    t->setFont(f);
}

} // namespace

FrmPreciosLP::FrmPreciosLP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPreciosLP"));
    setWindowTitle(QStringLiteral("Lista de Precios"));
    // CustomizeWindowHint with the title hint alone asks for a title bar with no close button, in
    // step with the empty reject() that makes Esc do nothing.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    lblTitulo->setAutoFillBackground(true);
    QFont fb = lblTitulo->font();
    fb.setBold(true);
    lblTitulo->setFont(fb);
    QPalette pg = lblTitulo->palette();
    pg.setColor(QPalette::Window, QColor(192, 192, 192));
    lblTitulo->setPalette(pg);

    auto* marco = new QGroupBox(QStringLiteral(" Precios "), this);
    auto* g = new QGridLayout(marco);
    // The index is the state's: 0 to 7 are the classes and 8 the cost. The cost is drawn on row 0
    // and class n on row n + 1, but focus follows the order of creation, so Enter goes from the
    // last class to the cost and then to the currency.
    for (int i = 0; i < 9; ++i) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        t->setProperty("index", i);
        t->setProperty("DataField", Estado.TxtFields[i].DataField);
        t->installEventFilter(this);
        gExtForm().HazCampoNumerico(t);
        // textEdited comes from the user's typing and not from setText, so what Refresca writes
        // into a field does not return to SetTexto.
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString& s) {
            Estado.SetTexto(i, s);
            Refresca();
        });
        TxtFields << t;
    }
    auto* lblCosto = new QLabel(QStringLiteral("COSTO"), marco);
    g->addWidget(lblCosto, 0, 0);
    g->addWidget(TxtFields[8], 0, 1);
    for (int n = 0; n < 8; ++n) {
        auto* l = new QLabel(Estado.lblPrecio[n], marco);
        l->setObjectName(QStringLiteral("lblPrecio%1").arg(n + 1));
        lblPrecio << l;
        g->addWidget(l, n + 1, 0);
        g->addWidget(TxtFields[n], n + 1, 1);
    }
    cboMoneda = new QComboBox(marco);
    cboMoneda->setObjectName(QStringLiteral("cboMoneda"));
    // Editable only to show a currency text that is not listed; nothing can be typed into it.
    cboMoneda->setEditable(true);
    cboMoneda->lineEdit()->setReadOnly(true);
    cboMoneda->installEventFilter(this);
    cboMoneda->lineEdit()->installEventFilter(this);
    // activated is emitted for the user's choice only; the clear, addItems and setCurrentText of
    // Refresca do not reach cboMoneda_Click.
    connect(cboMoneda, &QComboBox::activated, this, [this](int i) {
        Estado.cboMoneda_Click(cboMoneda->itemText(i));
        Refresca();
    });
    g->addWidget(new QLabel(QStringLiteral("Moneda"), marco), 9, 0);
    g->addWidget(cboMoneda, 9, 1);

    cmdDatosAct = new QPushButton(QStringLiteral("&Establecer Datos Del Maestro"), this);
    cmdDatosAct->setObjectName(QStringLiteral("cmdDatosAct"));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setEnabled(false);
    CmdAceptar->setAutoDefault(false);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    cmdDatosAct->setAutoDefault(false);
    connect(cmdDatosAct, &QPushButton::clicked, this, [this] {
        Estado.cmdDatosAct_Click();
        Refresca();
    });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] {
        Estado.CmdAceptar_Click();
        // When the state does not unload, Foco names the field to go back to; a negative value
        // names none and the focus stays on the button.
        if (!Estado.Descargado && Estado.Foco >= 0) TxtFields[Estado.Foco]->setFocus(Qt::OtherFocusReason);
        cierraSiDescargado();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        Estado.cmdCancelar_Click();
        cierraSiDescargado();
    });

    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblTitulo);
    v->addWidget(marco);
    v->addWidget(cmdDatosAct);
    v->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Needs the state's form, list and row set beforehand, as AbreLista does. The state loads first
// because Refresca draws from it.
void FrmPreciosLP::Form_Load()
{
    Estado.Form_Load();
    ModEstilos::AplicarEstilo(this, true, -1);
    Refresca();
}

void FrmPreciosLP::Form_Activate()
{
    Estado.Form_Activate();
    if (Estado.Foco >= 0) TxtFields[Estado.Foco]->setFocus(Qt::OtherFocusReason);
}

void FrmPreciosLP::Refresca()
{
    // Disabling the field that has the focus moves the focus away, and that FocusOut validates and
    // calls Refresca again. The flag turns the nested call into nothing, so a half-copied state is
    // not drawn over.
    if (m_refrescando) return;
    m_refrescando = true;
    lblTitulo->setText(Estado.lblTitulo);
    for (int n = 0; n < 8; ++n) lblPrecio[n]->setText(Estado.lblPrecio[n]);
    for (int i = 0; i < 9; ++i) {
        // setText sends the cursor to the end, so it is called only on a difference. With "12"
        // made "152" by a 5 typed in the middle, and the state holding "152" too, the cursor stays
        // after the 5.
        if (TxtFields[i]->text() != Estado.TxtFields[i].Texto) TxtFields[i]->setText(Estado.TxtFields[i].Texto);
        TxtFields[i]->setEnabled(Estado.TxtFields[i].Enabled);
    }
    QStringList actuales;
    for (int i = 0; i < cboMoneda->count(); ++i) actuales << cboMoneda->itemText(i);
    // The list is refilled only when its items differ. Refilling loses the text shown, which is
    // why the current text is set after this and not before.
    if (actuales != Estado.cboMonedaList) {
        cboMoneda->clear();
        cboMoneda->addItems(Estado.cboMonedaList);
    }
    cboMoneda->setCurrentText(Estado.cboMonedaText);
    CmdAceptar->setEnabled(Estado.cmdAceptarEnabled);
    m_refrescando = false;
}

// Accepting and cancelling both end with QDialog::Accepted, so the dialog's result does not tell
// them apart; the row does. done() is called directly because reject() is empty here.
void FrmPreciosLP::cierraSiDescargado()
{
    if (Estado.Descargado) done(QDialog::Accepted);
}

bool FrmPreciosLP::eventFilter(QObject* obj, QEvent* ev)
{
    auto* t = qobject_cast<QLineEdit*>(obj);
    const int i = t ? TxtFields.indexOf(t) : -1;
    const bool combo = obj == cboMoneda || (cboMoneda && obj == cboMoneda->lineEdit());
    if (i >= 0) {
        switch (ev->type()) {
        case QEvent::FocusIn:
            Resalta(t, true);
            t->selectAll();
            break;
        case QEvent::FocusOut:
            Resalta(t, false);
            // The validate event of the field left.
            Estado.CampoValida(i);
            // The validation may have changed the state, so the controls are drawn again from it.
            Refresca();
            break;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(ev)->key();
            // These keys move like Tab. The move raises FocusOut on this field, which validates
            // it, and taking the key keeps Enter from reaching the dialog.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down || k == Qt::Key_PageDown) {
                focusNextChild();
                return true;
            }
            if (k == Qt::Key_Up || k == Qt::Key_PageUp) {
                focusPreviousChild();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (combo) {
        QWidget* w = cboMoneda;
        if (ev->type() == QEvent::FocusIn && obj == cboMoneda) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Qt::cyan);
            w->setPalette(p);
        } else if (ev->type() == QEvent::FocusOut && obj == cboMoneda) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Qt::white);
            w->setPalette(p);
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const int k = ke->key();
            // Up and Down are not in this list, unlike in the fields: they stay with the combo,
            // which uses them to move through the currencies.
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_PageDown) {
                focusNextChild();
                return true;
            }
            if (k == Qt::Key_PageUp) {
                focusPreviousChild();
                return true;
            }
            // No currency can be typed in.
            if (!ke->text().isEmpty() && ke->text().at(0).isPrint()) return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// The focus is set after the base class has handled the show, on each show event and not just the
// first.
void FrmPreciosLP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Returns the hook it replaces, so a caller can put the former one back; an empty one restores the
// modal show.
FrmPreciosLP::Muestra FrmPreciosLP::SetMuestra(Muestra m) { return std::exchange(HookMuestra(), std::move(m)); }

void FrmPreciosLP::MuestraModal()
{
    // With a hook set there is no exec() and no event loop of the dialog's own: the hook runs on
    // the loaded window and its return ends the call.
    if (HookMuestra()) {
        HookMuestra()(*this);
        return;
    }
    exec();
}

void FrmPreciosLP::AbreLista(const FormularioPreciosLP& Formulario, const QString& Lvw, PreciosLP::Fila& Item,
                             QWidget* parent)
{
    if (!Item.Checked) return;
    FrmPreciosLP f(parent);
    f.Estado.TasaIVAArt = gExtUtil().ValorCurrency(Formulario.TextoCampo(QStringLiteral("tasaiva")));
    f.Estado.frmMA_Articulos = &Formulario;
    f.Estado.Lvw = Lvw;
    // The state keeps pointers to the caller's form and row. Both must live until this function
    // returns, which holds because the dialog is local and the show blocks.
    f.Estado.Item = &Item;
    f.Form_Load();
    // Form_Load has already drawn the labels, so a title given after it needs the second Refresca
    // to appear.
    f.Estado.lblTitulo = QStringLiteral("Ingrese las clases de precios para la lista de precios ") + Item.SubItem(1);
    f.Refresca();
    f.MuestraModal();
}
