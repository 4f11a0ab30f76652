/*
 * Moves data between the window's controls and the state object m in a cycle: the controls' texts
 * are taken, a rule runs on the state, and Refresca shows the state again. ejecuta is that cycle
 * for the connected buttons and check boxes, while keyPressEvent follows it by hand. Typing in
 * TxtFields skips the cycle and goes straight to the state. Positions in the control arrays equal
 * positions in the state's arrays, and m has to be set before a rule runs.
 */
#pragma once

// The definitions of VentanaArticulo's members: included by the two forms' windows alone, each of
// which instantiates it for its state.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <functional>

#include "ExtUtil.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ValorNumerico.h"
#include "UtilVek.h"
#include "articles/window/ValidaCampos.h"
#include "articles/window/VentanaArticulo.h"

template <class Estado>
void VentanaArticulo<Estado>::dejaTextoDeLaTecla(int i)
{
    QString queda = TxtFields[i]->text();
    // With "12,5" in the box and ",5" selected the state gets "12", so a filter that allows one
    // decimal mark can take a new one. The box itself is not changed.
    if (TxtFields[i]->hasSelectedText())
        queda.remove(TxtFields[i]->selectionStart(), TxtFields[i]->selectedText().size());
    m->TxtFields[i].Texto = queda;
}

template <class Estado>
bool VentanaArticulo<Estado>::tecleaFiltrada(int i, int ascii, int tecla)
{
    if (ascii == 0)
        return true;
    if (ascii == tecla)
        return false;
    // insert() replaces the selection, as a typed key would. A "." (46) that the filters turned
    // into "," (44) comes this way; a key they returned unchanged is left for Qt to type.
    TxtFields[i]->insert(QString(QChar(ascii)));
    m->TxtFields[i].Texto = TxtFields[i]->text();
    m->TxtFields_Change(i);
    return true;
}

template <class Estado>
void VentanaArticulo<Estado>::SetTextoCodigo(const QString& texto)
{
    m->TxtFields[0].Texto = texto.left(25);
    Refresca();
}

template <class Estado>
QString VentanaArticulo<Estado>::TextoCodigo() const
{
    return m->TxtFields[0].Texto;
}

template <class Estado>
void VentanaArticulo<Estado>::OcultaChkLimpiar()
{
    // refrescaComunes sets the box's visibility from this flag, so hiding the widget alone would
    // last only until the next refresh.
    m->ChkLimpiarVisible = false;
    ChkLimpiar->setVisible(false);
}

template <class Estado>
void VentanaArticulo<Estado>::SetCaption(const QString& caption)
{
    m->Caption = caption;
    setWindowTitle(caption);
}

template <class Estado>
QString VentanaArticulo<Estado>::Caption() const
{
    return m->Caption;
}

template <class Estado>
void VentanaArticulo<Estado>::MuestraModal()
{
    exec();
    pAceptar = m->pAceptar;
    pCancelar = m->pCancelar;
}

template <class Estado>
void VentanaArticulo<Estado>::ejecuta(const std::function<void()>& regla)
{
    tomaTextos();
    try {
        regla();
    } catch (const ProgramError& e) {
        // Only a ProgramError is handled here, and Refresca still follows, so what the rule
        // changed before failing is shown. Another exception leaves at once and skips the refresh.
        gExtUtil().TratamientoErrores(e);
    }
    Refresca();
}

template <class Estado>
void VentanaArticulo<Estado>::creaCampos(const QVector<Campo>& modelo, std::initializer_list<int> sinLargo, bool conTips,
                                         const std::function<void()>& alDescripcion)
{
    for (int i = 0; i < modelo.size(); ++i) {
        const Campo& c = modelo[i];
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("TxtFields"));
        t->setProperty(ControlProp::DataField, c.DataField);
        t->setProperty(ControlProp::Tag, c.Tag);
        t->setProperty(ControlProp::Index, i);
        // A free text takes at most what its column holds.
        ValorNumerico::Regla comoNumero;
        const int largo = c.Tag.trimmed().isEmpty() && !ValidaCampos::ReglaNumerica(c.DataField, comoNumero)
                              ? ValidaCampos::AnchoTexto(c.DataField, c.MaxLength)
                              : c.MaxLength;
        // A length of 0 sets no limit and leaves Qt's own. Fields with a tag or a numeric rule use
        // MaxLength as it is; the others are also bounded by the column's width.
        if (largo > 0 && std::find(sinLargo.begin(), sinLargo.end(), i) == sinLargo.end())
            t->setMaxLength(largo);
        if (c.Numerico)
            t->setAlignment(Qt::AlignRight);
        // A number's keys go through the general filter (the price classes have their own): the
        // keypad's "." is the decimal mark as it is typed, in every numeric field alike.
        ValorNumerico::Regla regla;
        if (ValidaCampos::ReglaNumerica(c.DataField, regla) && !EsClasePrecio(c.DataField)) {
            t->setProperty("SoloNumeros", true);
            t->setProperty("AdmitePorcentaje", regla.porcentaje);
        }
        if (conTips)
            t->setToolTip(c.ToolTip);
        // Only what the operator types goes back: a text set by code may be longer than the
        // control's maximum length, which limits typing alone.
        connect(t, &QLineEdit::textEdited, this, [this, t, i, alDescripcion](const QString& x) {
            if (m_refrescando)
                return;
            // A NUL (a paste brings it) no column holds: refused where it comes in, the field's
            // text left as it was.
            if (x.contains(QChar(0))) {
                // Put back before the message opens, so the field already shows its former text
                // while the box waits. setText() does not emit textEdited, so this handler is not
                // entered again.
                t->setText(m->TxtFields[i].Texto);
                MsgBox(ValorNumerico::RechazoNulo(ValidaCampos::NombreCampo(m->TxtFields[i].DataField)),
                       MsgBoxStyle::Information, QStringLiteral("Aviso al operador..."));
                return;
            }
            m->TxtFields[i].Texto = x;
            m->TxtFields_Change(i);
            if (i == 1)
                alDescripcion();
        });
        t->installEventFilter(this);
        TxtFields << t;
    }
}

template <class Estado>
void VentanaArticulo<Estado>::creaChecks(const QVector<Check>& modelo, const std::function<void(int)>& alClic)
{
    for (int i = 0; i < modelo.size(); ++i) {
        auto* k = new QCheckBox(modelo[i].Caption, this);
        k->setObjectName(QStringLiteral("ChkFields"));
        k->setProperty(ControlProp::DataField, modelo[i].DataField);
        k->setProperty(ControlProp::Index, i);
        // clicked comes from the operator, not from setChecked(), so refreshing the box does not
        // run this. alClic is called outside ejecuta: taking the texts and refreshing are left to
        // it.
        connect(k, &QCheckBox::clicked, this, [this, i, alClic](bool v) {
            if (m_refrescando)
                return;
            m->ChkFields[i].Value = v ? 1 : 0;
            alClic(i);
        });
        ChkFields << k;
    }
}

template <class Estado>
template <class C1, class C2>
void VentanaArticulo<Estado>::conectaCheck(QCheckBox* k, int C1::*valor, void (C2::*regla)())
{
    // The rule is called through std::mem_fn on the state as it is then: a member pointer called
    // from a lambda was read from outside its frame in GCC's sanitized build.
    const std::function<void()> accion = std::bind(std::mem_fn(regla), std::cref(m));
    // accion keeps a reference to the pointer m, so a click works on the state m points to at that
    // moment.
    connect(k, &QCheckBox::clicked, this, [this, valor, accion](bool v) {
        if (m_refrescando)
            return;
        // The cast reaches a member declared in a base of the state. The value is stored before
        // ejecuta, since a refresh sets the box again from the state and would undo the click.
        static_cast<C1&>(*m).*valor = v ? 1 : 0;
        ejecuta(accion);
    });
}

template <class Estado>
template <class R, class C>
void VentanaArticulo<Estado>::conectaBoton(QPushButton* b, R (C::*regla)())
{
    // As in conectaCheck.
    const std::function<void()> accion = std::bind(std::mem_fn(regla), std::cref(m));
    connect(b, &QPushButton::clicked, this, [this, accion] { ejecuta(accion); });
}

template <class Estado>
void VentanaArticulo<Estado>::conectaGrillas()
{
    // The widgets and the state's grids are read right here, so the grids, creaEditores and m must
    // all come first.
    m_grillasVentana.Conecta(MSFlexGrid2, m->MSFlexGrid2, TxtEdit2);
    m_grillasVentana.Conecta(MSFlexGrid4, m->MSFlexGrid4, txtEdit3);
    m_grillasVentana.Conecta(MSFlexGrid5, m->MSFlexGrid5, txtEdit);
    m_grillasVentana.EditorInsumos(MSFlexGrid2, TxtEdit2);
}

template <class Estado>
void VentanaArticulo<Estado>::refrescaEditores(bool grillaVisible)
{
    m_grillasVentana.RefrescaEditores();
    if (m->EnfocarEditor) {
        if (QLineEdit* ed = widgetEditor(m->EnfocarEditor))
            ed->setFocus();
        // A focus request serves once: it is cleared even when no widget answers, so a later
        // refresh does not pull the focus back. If a grid is requested as well, it is focused last
        // and keeps the focus.
        m->EnfocarEditor = nullptr;
    }
    if (m->EnfocarGrilla) {
        if (QTableWidget* t = widgetGrilla(m->EnfocarGrilla))
            if (!grillaVisible || t->isVisible())
                t->setFocus();
        m->EnfocarGrilla = nullptr;
    }
}

template <class Estado>
void VentanaArticulo<Estado>::refrescaComunes()
{
    for (int i = 0; i < ChkFields.size(); ++i) {
        ChkFields[i]->setChecked(m->ChkFields[i].Value != 0);
        ChkFields[i]->setEnabled(m->ChkFields[i].Enabled);
        ChkFields[i]->setVisible(m->ChkFields[i].Visible);
    }
    for (int i = 0; i < 3; ++i)
        TxtCoeficiente[i]->setText(m->TxtCoeficiente[i].Texto);
    for (int i = 0; i < 4; ++i)
        txtCoefEAN[i]->setText(m->txtCoefEAN[i].Texto);
    ChkLimpiar->setChecked(m->ChkLimpiar != 0);
    ChkLimpiar->setVisible(m->ChkLimpiarVisible);
    ChkProduccion->setChecked(m->ChkProduccion != 0);
    chkCosto->setChecked(m->chkCosto != 0);
    ChkInsumosPorPorcentaje->setChecked(m->ChkInsumosPorPorcentaje != 0);
    lblNombreArticulo->setText(m->lblNombreArticulo);
    LblUsuario->setText(m->LblUsuario);
    lbRubro->setText(m->lbRubroCaption);
    lblCosto->setText(m->lblCosto);
    lblCosto->setVisible(m->lblCostoVisible);
    LblCostoTitulo->setVisible(m->lblCostoVisible);
    lblAcumPorcentaje->setText(m->lblAcumPorcentaje);
    lblAcumPorcentaje->setVisible(m->lblAcumPorcentajeVisible);
    CmdAumentoGlobal->setText(m->CmdAumentoGlobalCaption);
    CmdAumentoGlobal->setEnabled(m->CmdAumentoGlobalEnabled);
    CmdUnidadesDeMedida->setEnabled(m->CmdUnidadesDeMedidaEnabled);
    txtCodigoBarra->setText(m->txtCodigoBarra);
    TxtDiasCaducidad->setText(m->TxtDiasCaducidad);
    MSFlexGrid4->setVisible(m->MSFlexGrid4Visible);
    // Indexes 5 and 6 need at least seven labels from creaDescripciones before the first refresh.
    lblDesc[5]->setEnabled(m->CuentasImputacionEnabled);
    lblDesc[6]->setEnabled(m->CuentasImputacionEnabled);
}

template <class Estado>
void VentanaArticulo<Estado>::refrescaCombos(bool porTextos, bool habilita)
{
    auto combo = [porTextos, habilita](QComboBox* c, const EstadoArticulo::Combo& s) {
        QStringList actuales;
        for (int i = 0; i < c->count(); ++i)
            actuales << c->itemText(i);
        // Going from S, M to S, L rewrites the list only with porTextos; by number both have two
        // entries and the old texts stay.
        if (porTextos ? actuales != s.Items : c->count() != s.Items.size()) {
            c->clear();
            c->addItems(s.Items);
        }
        c->setCurrentIndex(s.ListIndex);
        if (habilita)
            c->setEnabled(s.Enabled);
    };
    combo(dpdTalle, m->dpdTalle);
    combo(dpdColor, m->dpdColor);
    combo(dpdSexo, m->dpdSexo);
    combo(CmbMoneda, m->CmbMoneda);
    // Comes after combo(), so the form's flag prevails over the Enabled of the state's combo.
    CmbMoneda->setEnabled(m->CmbMonedaEnabled);
}

template <class Estado>
void VentanaArticulo<Estado>::refrescaBarra()
{
    UtilVek1->setConsultaEnabled(m->ConsultaEnabled);
    UtilVek1->SetItemEnabled(QStringLiteral("NUEVO"), m->NuevoEnabled);
    UtilVek1->SetItemEnabled(QStringLiteral("BORRAR"), m->BorrarEnabled);
    UtilVek1->SetItemEnabled(QStringLiteral("GRABAR"), m->GrabarEnabled);
    UtilVek1->SetItemEnabled(QStringLiteral("CANCELAR"), m->CancelarEnabled);
    UtilVek1->SetItemEnabled(QStringLiteral("CERRAR"), m->CerrarEnabled);
    setWindowTitle(m->Caption);
}

template <class Estado>
void VentanaArticulo<Estado>::tomaCoeficientes()
{
    // These boxes are not followed while typing, so this has to run before refrescaComunes, which
    // would overwrite them with the state's older texts.
    for (int i = 0; i < 3; ++i)
        m->TxtCoeficiente[i].Texto = TxtCoeficiente[i]->text();
    for (int i = 0; i < 4; ++i)
        m->txtCoefEAN[i].Texto = txtCoefEAN[i]->text();
}

template <class Estado>
void VentanaArticulo<Estado>::copiaFlags()
{
    m->pLlamadaInterna = pLlamadaInterna;
    m->pLlamadaPrecios = pLlamadaPrecios;
    // Called after a rule has given its answer, this would replace that answer with the opener's
    // flags.
    m->pAceptar = pAceptar;
    m->pCancelar = pCancelar;
    m->pBorrador = pBorrador;
}

template <class Estado>
bool VentanaArticulo<Estado>::filtroCoeficientes(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || m_refrescando)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() != Qt::NoModifier)
        return false;
    auto* caja = qobject_cast<QLineEdit*>(o);
    const int c = TxtCoeficiente.indexOf(caja), b = txtCoefEAN.indexOf(caja);
    if (!caja || (c < 0 && b < 0))
        return false;
    ejecuta([this, c, b] {
        if (c >= 0)
            m->TxtCoeficiente_KeyDown(c, 13);
        else
            m->txtCoefEAN_KeyDown(b, 13);
    });
    if (m->ValorRechazado()) {
        // Done after ejecuta because the refresh has just rewritten the text, which drops a
        // selection.
        caja->setFocus();
        caja->selectAll();
    }
    // Accepted or refused, Enter stops here and does not reach keyPressEvent or the dialog's
    // default button.
    return true;
}

template <class Estado>
void VentanaArticulo<Estado>::keyPressEvent(QKeyEvent* e)
{
    const int codigo = CodigoTecla(e, m_enterDeFormulario);
    if (codigo == 0) {
        QDialog::keyPressEvent(e);
        return;
    }
    tomaTextos();
    // Not wrapped in ejecuta, as each form treats its own failures; an exception that leaves
    // teclaFormulario skips the refresh.
    teclaFormulario(codigo, e->modifiers());
    Refresca();
    e->accept();
}

template <class Estado>
void VentanaArticulo<Estado>::closeEvent(QCloseEvent* e)
{
    // Taken first, so ConfirmaAbandono is asked with the state holding what is on the screen now.
    tomaTextos();
    // The close box leaves typing not saved only when the operator says so; the form's own
    // commands have asked before they close it.
    if (!m_cierraComando && !m->ConfirmaAbandono()) {
        e->ignore();
        return;
    }
    pAceptar = m->pAceptar;
    pCancelar = m->pCancelar;
    e->accept();
    alCerrar();
}
