/*
 * Works out the surcharge of a card payment in instalments and runs the dialog that collects it.
 * Cargar reads the account's plans, each a number of instalments with its percentage; CUOTAS picks
 * one, and from it follow RECARGO and IMPORTE, which the operator may then lower. The window
 * passes keys and focus changes to EstadoCuotas and redraws from it with Refresca. pRecargoTjt
 * changes meaning on the way: a percentage once a plan is chosen, an amount of money once Aceptar
 * has run. The caller must set pCuenta, pTotalTjt and pTotalPer before MuestraCuotas.
 */
#include "FrmCuotas.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ValorNumerico.h"

namespace {
// The boxes hold the operator's texts: read back by the formatter's reader.
Currency Valor(const QString& t) { return ModFormato::ValorImporte(t); }
// A plan's value as stored, shown as the operator reads it.
QString Plan(const QVariant& v)
{
    // A blank value stays blank, so it does not appear in the table as a 0.
    const QString t = gExtUtil().ValorCampoTexto(v);
    return t.isEmpty() ? t : ModFormato::FmtNumero(gExtUtil().ValorDouble(t));
}
// A whole number, halves to the even neighbour.
double Entero(const QString& t) { return std::nearbyint(Valor(t).toDouble()); }
} // namespace

QString EstadoCuotas::TextoPlano(const Currency& c) { return ModFormato::FmtPlano(c); }

QString EstadoCuotas::Leyenda(Campo c)
{
    // Indexed by Campo, so the order must follow the enum, as must the campos array in the
    // window's constructor. CampoValida uses the same captions to name a refused field.
    static const char* const captions[CantidadCampos] = {
        "INGRESE LA CANTIDAD DE CUOTAS   ", "IMPORTE A PAGAR   ", "IMPORTE RECARGO   ",
        "Importe Total Comprobante   ",     "Tarjeta Nº",         "Cupón Nº", "Autorización", "Percepciones"};
    return QString::fromUtf8(captions[c]);
}

void EstadoCuotas::Cargar()
{
    Titulo = QStringLiteral("TARJETA DE CREDITO ") + pCuenta;
    CargarCuotas();
    m_textos[TOTAL] = TextoPlano(pTotalTjt);
    m_textos[PERCEPCIONES] = TextoPlano(pTotalPer);
    // Case is ignored, so "si" counts as well as "SI". With another value the perceptions stay in
    // the base of the surcharge.
    mExcluirPercepciones =
        ModConfiguracion::Cfg(QStringLiteral("NoIncluirPercepcionEnCoefTJT")).compare(QLatin1String("SI"),
                                                                                       Qt::CaseInsensitive) == 0;
}

void EstadoCuotas::CargarCuotas()
{
    RecordsetPtr rs;
    // CuotaValida relies on this ascending order, since it takes the first plan that is large
    // enough.
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ") +
                                        DB_Dll::SQLValue(pCuenta, QStringLiteral("'")) +
                                        QStringLiteral(" ORDER BY DENOMINACION "),
                                    rs, nullptr, 0, 1, -1, true);
    if (!rs || !rs->isOpen() || rs->eof()) {
        // With no plans for the account the table is emptied, so those of an earlier one cannot be
        // matched.
        TxtBilletes.fill(QString());
        TxtCantidad.fill(QString());
        return;
    }
    // An account may have fewer plans than there are slots, and rows beyond CantidadPlanes are
    // left out.
    for (int i = 0; i < CantidadPlanes && !rs->eof(); ++i, rs->moveNext()) {
        TxtBilletes[i] = Plan(rs->field(QStringLiteral("Denominacion")));
        TxtCantidad[i] = Plan(rs->field(QStringLiteral("Recargo")));
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

bool EstadoCuotas::CuotaValida()
{
    // With plans for 1, 3, 6 and 12, asking for 5 stops at the 6 and takes its percentage. A
    // number above every plan returns false, with the highlight gone and pRecargoTjt unchanged.
    const double n = Entero(m_textos[CUOTAS]);
    Resaltado.fill(false);
    for (int i = 0; i < CantidadPlanes; ++i) {
        if (Entero(TxtBilletes[i]) >= n) {
            Resaltado[i] = true;
            pRecargoTjt = Valor(TxtCantidad[i]);
            CalculaRecargo();
            return true;
        }
    }
    return false;
}

void EstadoCuotas::CalculaRecargo()
{
    // The perceptions may leave the base but stay in the amount to pay. For a total of 1000 with
    // 100 of perceptions at 10 %, the surcharge is 90 and the amount 1090 when they are excluded,
    // or 100 and 1100 when they are not.
    const Currency base = mExcluirPercepciones ? pTotalTjt - pTotalPer : pTotalTjt;
    const double recargo = (base * pRecargoTjt).toDouble() / 100.0;
    m_textos[RECARGO] = ModFormato::FmtMoneda(Currency::fromDouble(recargo), -1, false, 0);
    // The surcharge is read back from its text, so the amount to pay agrees with the figure on
    // screen.
    m_textos[IMPORTE] = TextoPlano(pTotalTjt + Valor(m_textos[RECARGO]));
}

void EstadoCuotas::CampoValida(Campo c)
{
    mErrorValidacion = false;
    // An empty mensaje means that the field passes, which is how fields other than IMPORTE and
    // CUOTAS get through: they have no rule here.
    QString mensaje;
    // A text the keys could not have written (a paste), or instalments that are not whole, is
    // refused naming the field before the field's own rules.
    if (c == IMPORTE || c == CUOTAS) {
        ValorNumerico::Regla regla;
        regla.negativo = true;
        regla.entero = c == CUOTAS;
        mensaje = ValorNumerico::Rechazo(Leyenda(c), m_textos[c], regla);
    }
    if (mensaje.isEmpty() && c == IMPORTE) {
        // An amount below what is due less the perceptions is a partial payment, and its surcharge
        // is recalculated. With a total of 1000, no perceptions and 10 %, the surcharge is 100 and
        // the limit 1100: 1200 is refused, 1100 leaves the surcharge alone and 550 lowers it to
        // 55.
        const Currency v = Valor(m_textos[IMPORTE]);
        const Currency recargo = Valor(m_textos[RECARGO]);
        if (v <= Currency())
            mensaje = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
        else if (v > recargo + pTotalTjt)
            mensaje = QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos");
        else if (Rt::Round(v.toDouble(), 2) < Rt::Round((recargo + pTotalTjt - pTotalPer).toDouble(), 2))
            m_textos[RECARGO] = TextoPlano(Currency::fromDouble((v * pRecargoTjt).toDouble() / 100.0));
    } else if (mensaje.isEmpty() && c == CUOTAS) {
        // Tested before CuotaValida, where 0 would match the first plan. That call does more than
        // check: on success it rewrites RECARGO and IMPORTE, replacing an amount entered earlier.
        if (Valor(m_textos[CUOTAS]) <= Currency())
            mensaje = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
        else if (!CuotaValida())
            mensaje = QStringLiteral("Cantidad de Cuotas incorrecto");
    }
    if (!mensaje.isEmpty()) {
        mErrorValidacion = true;
        MsgBox(mensaje, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, QStringLiteral("Aviso al operador..."));
    }
}

bool EstadoCuotas::TeclaAceptar(Campo c)
{
    CampoValida(c);
    // With the mark gone, the focus move that follows an accepted key does not validate the field
    // again through SaleFoco.
    m_marcado[c] = false;
    return !mErrorValidacion;
}

void EstadoCuotas::SaleFoco(Campo c)
{
    if (!m_marcado[c] || c == IMPORTE)
        return;
    // Cleared before validating, so another focus-out while the message box is up does not repeat
    // the check.
    m_marcado[c] = false;
    CampoValida(c);
}

void EstadoCuotas::Aceptar()
{
    pAceptar = true;
    // The percentage gives way to the surcharge in money: 10 becomes 90 in the first case of
    // CalculaRecargo. That method must not run afterwards unless a plan is chosen again.
    pRecargoTjt = Valor(m_textos[RECARGO]);
}

void EstadoCuotas::Cancelar()
{
    // The percentage is wiped too, so a caller that adds pRecargoTjt to a total adds nothing after
    // a cancel.
    pRecargoTjt = Currency();
    pAceptar = false;
}

// ---- window -------------------------------------------------------------------------------------------

namespace {
int Px(int twips) { return twips / 15; }
} // namespace

FrmCuotas::FrmCuotas(EstadoCuotas& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("FrmCuotas"));
    setWindowTitle(QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
    setFixedSize(Px(9600), Px(5400));
    LBLTARJETA = new QLabel(this);
    LBLTARJETA->setObjectName(QStringLiteral("LBLTARJETA"));
    LBLTARJETA->setGeometry(Px(120), Px(60), Px(9300), Px(300));
    QFont negrita = LBLTARJETA->font();
    negrita.setBold(true);
    LBLTARJETA->setFont(negrita);
    const char* campos[EstadoCuotas::CantidadCampos] = {"CUOTAS", "IMPORTE", "RECARGO", "TOTAL",
                                                       "SOCIO", "CUPONNRO", "AUTORIZACION", "PERCEPCIONES"};
    for (int i = 0; i < EstadoCuotas::CantidadCampos; ++i) {
        auto* l = new QLabel(EstadoCuotas::Leyenda(EstadoCuotas::Campo(i)), this);
        l->setGeometry(Px(120), Px(480 + i * 330), Px(3000), Px(285));
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        t->setProperty("DataField", QString::fromLatin1(campos[i]));
        t->setGeometry(Px(3200), Px(480 + i * 330), Px(1800), Px(285));
        // RECARGO and TOTAL are calculated, so they stay disabled. PERCEPCIONES comes after SOCIO
        // and would pass this test, hence the extra condition on the next line.
        const bool entrada = i == EstadoCuotas::CUOTAS || i == EstadoCuotas::IMPORTE || i >= EstadoCuotas::SOCIO;
        t->setEnabled(entrada && i != EstadoCuotas::PERCEPCIONES);
        if (i >= EstadoCuotas::SOCIO && i <= EstadoCuotas::AUTORIZACION)
            t->setMaxLength(20);
        else
            t->setAlignment(Qt::AlignRight);
        if (i == EstadoCuotas::CUOTAS || i == EstadoCuotas::IMPORTE)
            gExtForm().HazCampoNumerico(t);
        t->installEventFilter(this);
        TxtFields[i] = t;
        // Captured by value below, so each box keeps its own index after the loop has moved on.
        const auto c = EstadoCuotas::Campo(i);
        connect(t, &QLineEdit::textEdited, this, [this, c](const QString& s) { m_estado.SetTexto(c, s); });
    }
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("FrmBillete"));
    marco->setGeometry(Px(120), Px(3200), Px(9300), Px(1300));
    // Disabling the group disables the boxes inside it, so the plans can be read but not edited.
    marco->setEnabled(false);
    for (int i = 0; i < EstadoCuotas::CantidadPlanes; ++i) {
        // Twelve plans to a band, instalments above and percentage below: plan 13 falls in band 1,
        // column 1, at 1590 twips from the left, or 106 pixels.
        const int banda = i / 12, col = i % 12;
        TxtBilletes[i] = new QLineEdit(marco);
        TxtBilletes[i]->setGeometry(Px(900 + col * 690), Px(60 + banda * 600), Px(660), Px(270));
        TxtCantidad[i] = new QLineEdit(marco);
        TxtCantidad[i]->setGeometry(Px(900 + col * 690), Px(330 + banda * 600), Px(660), Px(270));
    }
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar->setGeometry(Px(5400), Px(480), Px(1800), Px(600));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one.
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setToolTip(QStringLiteral("Cancelar"));
    cancelar->setGeometry(Px(5400), Px(1200), Px(1800), Px(600));
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        m_estado.Aceptar();
        hide();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        m_estado.Cancelar();
        hide();
        reject();
    });
    Refresca();
    ModEstilos::AplicarEstilo(this, true, -1);
}

void FrmCuotas::Refresca()
{
    LBLTARJETA->setText(m_estado.Titulo);
    for (int i = 0; i < EstadoCuotas::CantidadCampos; ++i)
        if (TxtFields[i]->text() != m_estado.Texto(EstadoCuotas::Campo(i)))
            TxtFields[i]->setText(m_estado.Texto(EstadoCuotas::Campo(i)));
    for (int i = 0; i < EstadoCuotas::CantidadPlanes; ++i) {
        TxtBilletes[i]->setText(m_estado.TxtBilletes[i]);
        TxtCantidad[i]->setText(m_estado.TxtCantidad[i]);
        // An empty style sheet takes the yellow off the plan chosen before.
        const QString estilo = m_estado.Resaltado[i] ? QStringLiteral("background: yellow;") : QString();
        TxtBilletes[i]->setStyleSheet(estilo);
        TxtCantidad[i]->setStyleSheet(estilo);
    }
}

void FrmCuotas::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_F2) {
        m_estado.Aceptar();
        hide();
        accept();
        return;
    }
    // Handled before QDialog sees it, since its own Esc would reject without Cancelar and leave
    // the percentage in pRecargoTjt.
    if (ev->key() == Qt::Key_Escape) {
        m_estado.Cancelar();
        hide();
        reject();
        return;
    }
    QDialog::keyPressEvent(ev);
}

void FrmCuotas::closeEvent(QCloseEvent* ev)
{
    // The state is told first, because QDialog's closeEvent goes on to reject and hide the window.
    m_estado.Descarga();
    QDialog::closeEvent(ev);
}

bool FrmCuotas::eventFilter(QObject* obj, QEvent* ev)
{
    for (int i = 0; i < EstadoCuotas::CantidadCampos; ++i) {
        if (obj != TxtFields[i])
            continue;
        const auto c = EstadoCuotas::Campo(i);
        if (ev->type() == QEvent::FocusIn) {
            m_estado.GanaFoco(c);
        } else if (ev->type() == QEvent::FocusOut) {
            // This may rewrite the surcharge and the amount, so the boxes are redrawn after it.
            m_estado.SaleFoco(c);
            Refresca();
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            // Passed straight to the dialog's handler, so both keys work from inside a box;
            // returning true keeps them from being handled twice.
            if (ke->key() == Qt::Key_F2 || ke->key() == Qt::Key_Escape) {
                keyPressEvent(ke);
                return true;
            }
            int k = ke->key();
            if (gExtForm().EsTeclaAceptar(k)) {
                const bool pasa = m_estado.TeclaAceptar(c);
                // Redrawn before selectAll, because a setText afterwards would drop the selection.
                Refresca();
                if (pasa)
                    gExtForm().PasaFoco(13, TxtFields[i]);
                else
                    TxtFields[i]->selectAll(); // the next key types over the refused text
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

namespace {
MostradorCuotas& Mostrador()
{
    static MostradorCuotas m;
    return m;
}
} // namespace

MostradorCuotas SetMostradorCuotas(MostradorCuotas m)
{
    MostradorCuotas previo = Mostrador();
    Mostrador() = std::move(m);
    return previo;
}

void MuestraCuotas(EstadoCuotas& estado)
{
    // Loaded ahead of the branch, so an installed handler finds the same plans and totals as the
    // window. The outcome is read from pAceptar and pRecargoTjt afterwards.
    estado.Cargar();
    if (Mostrador()) {
        Mostrador()(estado);
        return;
    }
    FrmCuotas f(estado);
    f.exec();
}
