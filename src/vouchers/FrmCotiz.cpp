/*
 * Holds the state of a currency, rate and quantity entry, and the dialog drawn over it. Edits from
 * the boxes or the keypad go into the texts of EstadoCotiz, which works out the amount, and
 * Refresca then copies the state back into the widgets. The state reaches the window through two
 * callbacks, ImporteTeclado and PasaFoco, set in the window's constructor and tested before each
 * call, so it also works with no window. Aceptar writes Moneda and Cotizacion once its checks have
 * passed, and the caller reads them after MuestraCotiz returns.
 */
#include "FrmCotiz.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "UCTecladoNum.h"
#include "ValorNumerico.h"

EstadoCotiz::EstadoCotiz()
{
    CargarMonedas();
    Cancelar = false;
}

void EstadoCotiz::CargarMonedas()
{
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO"), rs,
                                    nullptr, 0, 1, -1, true);
    // Cleared before the recordset is checked, so a failed read leaves an empty list and not the
    // previous one. PosicionMoneda then stays as it was, -1 on a new state.
    Monedas.clear();
    if (!rs || !rs->isOpen())
        return;
    for (; !rs->eof(); rs->moveNext())
        Monedas << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))).trimmed();
    if (!Monedas.isEmpty()) {
        PosicionMoneda = 0;
        CargarCotizacionMoneda(1);
    }
}

void EstadoCotiz::SeleccionaMoneda(int posicion)
{
    // A position outside the list becomes -1, which the combo box shows as no selection: with 3
    // currencies, 2 is kept while 3 gives -1.
    PosicionMoneda = posicion >= 0 && posicion < Monedas.size() ? posicion : -1;
    if (PosicionMoneda >= 0)
        CargarCotizacionMoneda(PosicionMoneda + 1);
}

void EstadoCotiz::ObtieneTxtImporte()
{
    // the operator's texts, read under the workstation's marks
    const Currency producto = ModFormato::ValorImporte(m_textos[Cantidad]) * ModFormato::ValorImporte(m_textos[Cotiz]);
    // The amount is rebuilt from the two texts each time, so whatever was typed into it is
    // replaced at the next recalculation. A quantity of 10 at a rate of 2.5 gives 25.
    m_textos[Importe] = ModFormato::FmtMoneda(producto, -1, false, 0);
}

void EstadoCotiz::SetTexto(Campo c, const QString& texto)
{
    // An unchanged text stops here. A text coming from the keypad is sent back to it below, and
    // this test ends the exchange should the keypad report the same text again; for that the text
    // must be stored before the call.
    if (c == Ninguno || m_textos[c] == texto)
        return;
    m_textos[c] = texto;
    if ((c == Cotiz || c == Cantidad) && ImporteTeclado)
        ImporteTeclado(texto);
}

void EstadoCotiz::GanaFoco(Campo c)
{
    // PierdeFoco does not clear this, so the keypad goes on editing the field that was just left.
    mCampoTeclado = c;
    if (ImporteTeclado)
        ImporteTeclado(m_textos[c]);
}

void EstadoCotiz::PierdeFoco(Campo c)
{
    if (c == Cotiz || c == Cantidad)
        ObtieneTxtImporte();
}

void EstadoCotiz::TeclaAceptar(Campo c)
{
    // The quantity is recalculated at once; for the rate, the focus move below makes the window
    // call PierdeFoco, which does it.
    if (c == Cantidad)
        ObtieneTxtImporte();
    if (PasaFoco)
        PasaFoco();
}

void EstadoCotiz::TecladoModificado(const QString& TextoImporte)
{
    // Until a box has had the focus there is no target and the keypad's text is dropped.
    if (mCampoTeclado != Ninguno)
        SetTexto(Campo(mCampoTeclado), TextoImporte);
    ObtieneTxtImporte();
}

void EstadoCotiz::TecladoAceptado()
{
    if (PasaFoco)
        PasaFoco();
    ObtieneTxtImporte();
}

bool EstadoCotiz::Aceptar()
{
    ObtieneTxtImporte();
    // A quantity that is no number (a paste) would make an amount of 0: refused, naming the field.
    ValorNumerico::Regla regla;
    regla.negativo = true;
    const QString rechazo = ValorNumerico::Rechazo(QStringLiteral("Cantidad"), m_textos[Cantidad], regla);
    if (!rechazo.isEmpty()) {
        MsgBox(rechazo, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
        return false;
    }
    // Read into a local, so a refused rate leaves Cotizacion as the caller had it.
    Currency cotizacion;
    if (!ModFormato::LeeImporte(m_textos[Cotiz], cotizacion)) {
        MsgBox(QStringLiteral("El campo cotización debe ser numérico"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador"));
        return false;
    }
    if (cotizacion.isZero()) {
        MsgBox(QStringLiteral("La cotización no puede ser un Cero (0)"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador"));
        return false;
    }
    // The currency goes back as its place in the list ordered by CODIGO, counted from 1: the third
    // entry gives "3", and no selection gives "0".
    Moneda = QString::number(PosicionMoneda + 1);
    Cotizacion = cotizacion;
    return true;
}

// ---- window -------------------------------------------------------------------------------------------

namespace {
// At 96 dpi a pixel is 15 twips: the window's width of 6705 becomes 447 pixels.
int Px(int twips) { return twips / 15; }
// Red is in the lowest byte and blue in the third, the reverse of 0xRRGGBB: 0xFF8000 gives red 0,
// green 128, blue 255.
QColor Rgb(qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
void Colorea(QLineEdit* t, const QColor& fondo, const QColor& letra)
{
    QPalette p = t->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, letra);
    t->setPalette(p);
}
} // namespace

FrmCotiz::FrmCotiz(EstadoCotiz& estado, QWidget* parent) : QDialog(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("FrmCotiz"));
    setWindowTitle(QStringLiteral("Ingrese Moneda y Cotización"));
    // CustomizeWindowHint with just the title hint leaves out the close button, so the dialog is
    // left through its push buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Px(6705), Px(3405));
    auto* marco = new QFrame(this);
    marco->setGeometry(0, 0, Px(3015), Px(1575));
    const char* etiquetas[4] = {"Moneda:", "Cotización:", "Cantidad", "Importe"};
    const int tops[4] = {240, 720, 960, 1200};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), marco);
        l->setGeometry(Px(120), Px(tops[i]), Px(840), Px(285));
    }
    CmbMoneda = new QComboBox(marco);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    CmbMoneda->setGeometry(Px(960), Px(240), Px(1935), Px(315));
    auto nuevo = [&](const char* nombre, int top) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setGeometry(Px(960), Px(top), Px(1695), Px(285));
        // The filter is installed before the caller has stored the pointer. An event arriving in
        // between matches no Campo and goes on to QDialog.
        t->installEventFilter(this);
        return t;
    };
    // Qt's tab order follows the order of creation, so creating the boxes in another order would
    // change where PasaFoco leads.
    TxtCotiz = nuevo("TxtCotiz", 720);
    TxtCantidad = nuevo("TxtCantidad", 960);
    gExtForm().HazCampoNumerico(TxtCotiz);
    gExtForm().HazCampoNumerico(TxtCantidad);
    TxtImporte = nuevo("TxtImporte", 1200);
    Colorea(TxtImporte, QColor(192, 255, 255), Qt::black);
    auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setGeometry(Px(120), Px(1680), Px(1215), Px(615));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setGeometry(Px(1680), Px(1680), Px(1215), Px(615));
    cancelar->setAutoDefault(false);
    ok->setAutoDefault(false);
    UCTecladoNum1 = new UCTecladoNum(this);
    UCTecladoNum1->setGeometry(Px(3000), 0, Px(3735), Px(3375));

    m_estado.ImporteTeclado = [this](const QString& t) { UCTecladoNum1->SetImporte(t); };
    m_estado.PasaFoco = [this] { focusNextChild(); };
    connect(UCTecladoNum1, &UCTecladoNum::ImporteModificado, this, [this](const QString& t) {
        m_estado.TecladoModificado(t);
        Refresca();
    });
    connect(UCTecladoNum1, &UCTecladoNum::ImporteAceptado, this, [this] {
        m_estado.TecladoAceptado();
        Refresca();
    });
    for (auto c : {EstadoCotiz::Cotiz, EstadoCotiz::Cantidad, EstadoCotiz::Importe}) {
        // textEdited fires for typing but not for setText, so Refresca cannot set off this handler
        // again.
        connect(Campo(c), &QLineEdit::textEdited, this, [this, c](const QString& t) {
            m_estado.SetTexto(c, t);
            Refresca();
        });
    }
    connect(CmbMoneda, &QComboBox::activated, this, [this](int i) { m_estado.SeleccionaMoneda(i); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_estado.Aceptar())
            hide(), accept();
        Refresca();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        m_estado.CancelarClick();
        hide();
        reject();
    });
    Refresca();
    ModEstilos::AplicarEstilo(this, true, -1);
}

QLineEdit* FrmCotiz::Campo(EstadoCotiz::Campo c) const
{
    switch (c) {
    case EstadoCotiz::Cotiz: return TxtCotiz;
    case EstadoCotiz::Cantidad: return TxtCantidad;
    case EstadoCotiz::Importe: return TxtImporte;
    default: return nullptr;
    }
}

void FrmCotiz::Refresca()
{
    CmbMoneda->clear();
    CmbMoneda->addItems(m_estado.Monedas);
    CmbMoneda->setCurrentIndex(m_estado.PosicionMoneda);
    CmbMoneda->setEnabled(m_estado.MonedaHabilitada);
    // setText moves the cursor to the end, so a box that already matches is left alone. Without
    // the test, typing in the middle of a number would lose the place at each key.
    for (auto c : {EstadoCotiz::Cotiz, EstadoCotiz::Cantidad, EstadoCotiz::Importe})
        if (Campo(c)->text() != m_estado.Texto(c))
            Campo(c)->setText(m_estado.Texto(c));
}

// Left to QDialog, Esc would reject the dialog without CancelarClick, and the caller would find
// Cancelar still false.
void FrmCotiz::keyPressEvent(QKeyEvent* ev)
{
    // Only the buttons close the dialog: Esc and Enter are bound to nothing.
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(ev);
}

bool FrmCotiz::eventFilter(QObject* obj, QEvent* ev)
{
    for (auto c : {EstadoCotiz::Cotiz, EstadoCotiz::Cantidad, EstadoCotiz::Importe}) {
        if (obj != Campo(c))
            continue;
        if (ev->type() == QEvent::FocusIn) {
            // The amount keeps its fixed colours, but it still becomes the keypad's target.
            if (c != EstadoCotiz::Importe)
                Colorea(Campo(c), Rgb(ModCfgMasUsadas::gColorFondo), Rgb(ModCfgMasUsadas::gColorLetra));
            m_estado.GanaFoco(c);
        } else if (ev->type() == QEvent::FocusOut && c != EstadoCotiz::Importe) {
            Colorea(Campo(c), Qt::white, Qt::black);
            m_estado.PierdeFoco(c);
            Refresca();
        } else if (ev->type() == QEvent::KeyPress && c != EstadoCotiz::Importe) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            int k = ke->key();
            if (gExtForm().EsTeclaAceptar(k)) {
                m_estado.TeclaAceptar(c);
                Refresca();
                // The key is consumed here. The focus events go on to the box, which needs them
                // for its own cursor and selection.
                return true;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

namespace {
MostradorCotiz& Mostrador()
{
    static MostradorCotiz m;
    return m;
}
} // namespace

MostradorCotiz SetMostradorCotiz(MostradorCotiz m)
{
    // The previous handler is returned so that it can be put back later; installing an empty one
    // brings back the real dialog.
    MostradorCotiz previo = Mostrador();
    Mostrador() = std::move(m);
    return previo;
}

void MuestraCotiz(EstadoCotiz& estado)
{
    if (Mostrador()) {
        Mostrador()(estado);
        return;
    }
    FrmCotiz f(estado);
    f.exec();
}
