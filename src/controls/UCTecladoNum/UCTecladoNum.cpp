/*
 * Builds the keypad and routes its input into the EstadoTecladoNum it owns. Mouse events on the
 * digit and point buttons are handled in the event filter, Supr and OK act through their clicked
 * signals, and typed characters go to the text box. A changed text comes back through the state's
 * callback, which brings the box into line and then emits the widget's own signal. Key colours
 * live in the state too, and Pinta copies them to the buttons.
 */
#include "UCTecladoNum.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include "ExtForm.h"

namespace {
// Twips to pixels at the usual 15 twips a pixel.
int Px(int twips) { return twips / 15; }

// Gives codes just to the keys that ColorTeclaPresionada can colour; 0 matches none of its ranges,
// so other keys leave the colours alone.
int CodigoTecla(const QKeyEvent* ke)
{
    const int k = ke->key();
    if (k == Qt::Key_Backspace)
        return 8;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (ke->modifiers() & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    return 0;
}
} // namespace

UCTecladoNum::UCTecladoNum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UCTecladoNum"));
    resize(Px(3720), Px(3420));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(p);
    QFont fuente(QStringLiteral("Calibri"));
    fuente.setPointSizeF(8.25);
    const int lefts[3] = {40, 960, 1875};
    const int tops[4] = {120, 960, 1800, 2640};
    for (int d = 1; d <= 9; ++d) {
        // Row 0 is the top one, which puts 7, 8 and 9 there: 7 gives 2 - 6/3 = 0, while 2 gives
        // row 2, column 1.
        const int fila = 2 - (d - 1) / 3;
        const int col = (d - 1) % 3;
        m_botones[d] = new QPushButton(QString::number(d), this);
        m_botones[d]->setGeometry(Px(lefts[col]), Px(tops[fila]), Px(855), Px(735));
    }
    m_botones[10] = new QPushButton(QStringLiteral("."), this);
    m_botones[10]->setGeometry(Px(40), Px(2640), Px(855), Px(735));
    m_botones[0] = new QPushButton(QStringLiteral("0"), this);
    m_botones[0]->setGeometry(Px(960), Px(2640), Px(855), Px(735));
    // A button's index is also its key number in the state (10 is Punto), so the event filter can
    // pass it on unchanged.
    for (int i = 0; i <= 10; ++i) {
        m_botones[i]->setObjectName(QStringLiteral("CmbBoton_%1").arg(i));
        m_botones[i]->setFont(fuente);
        m_botones[i]->installEventFilter(this);
    }
    m_borrar = new QPushButton(QStringLiteral("Supr"), this);
    m_borrar->setObjectName(QStringLiteral("CmdBorrar"));
    m_borrar->setGeometry(Px(2800), Px(120), Px(855), Px(735));
    m_borrar->setFont(fuente);
    m_borrar->installEventFilter(this);
    m_aceptar = new QPushButton(QStringLiteral("OK"), this);
    m_aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    m_aceptar->setGeometry(Px(2800), Px(960), Px(855), Px(2295));
    m_aceptar->setFont(fuente);
    m_aceptar->installEventFilter(this);
    m_txt = new QLineEdit(this);
    m_txt->setObjectName(QStringLiteral("TxtImporte"));
    m_txt->setGeometry(Px(2160), Px(2880), Px(255), Px(285));
    m_txt->setAlignment(Qt::AlignRight);
    QPalette pt = m_txt->palette();
    // Background and text both take the button colour, so the box blends in. It is not hidden with
    // hide(), since a hidden widget cannot hold the keyboard focus.
    const QColor cara = pt.color(QPalette::Button);
    pt.setColor(QPalette::Base, cara);
    pt.setColor(QPalette::Text, cara);
    m_txt->setPalette(pt);
    m_txt->installEventFilter(this);
    // Typed on the keyboard, the amount follows the rule of every amount field.
    gExtForm().HazCampoNumerico(m_txt);

    m_estado.ImporteModificado = [this](QString& t) {
        // When the change was typed in the box the texts already agree and nothing is written.
        // Otherwise signals are blocked, so that textChanged does not re-enter the state while it
        // is still announcing this change.
        if (m_txt->text() != t) {
            const QSignalBlocker b(m_txt);
            m_txt->setText(t);
        }
        m_txt->setCursorPosition(m_estado.Cursor());
        emit ImporteModificado(t);
    };
    m_estado.ImporteAceptado = [this] { emit ImporteAceptado(); };
    connect(m_txt, &QLineEdit::textChanged, this, [this](const QString& t) { m_estado.TextoEditado(t); });
    connect(m_borrar, &QPushButton::clicked, this, [this] {
        // The click may have moved the focus to the button; it goes back to the box so that typing
        // can continue.
        m_txt->setFocus();
        m_estado.BorrarClick();
    });
    connect(m_aceptar, &QPushButton::clicked, this, [this] { m_estado.AceptarClick(); });
}

// The host hears its own write: a text that differs from the current one raises ImporteModificado,
// just as a typed one does.
void UCTecladoNum::SetImporte(const QString& texto) { m_estado.SetImporte(texto); }

void UCTecladoNum::Pinta()
{
    auto pinta = [this](QPushButton* b, int tecla) {
        const bool presionada = m_estado.Color(tecla) == EstadoTecladoNum::ColorPresionada;
        // An empty style sheet takes the green off and gives the button its normal look again.
        b->setStyleSheet(presionada ? QStringLiteral("background-color: rgb(0,255,0);") : QString());
    };
    for (int i = 0; i <= 10; ++i)
        pinta(m_botones[i], i);
    pinta(m_borrar, EstadoTecladoNum::Borrar);
    pinta(m_aceptar, EstadoTecladoNum::Aceptar);
}

bool UCTecladoNum::eventFilter(QObject* obj, QEvent* ev)
{
    const auto tipo = ev->type();
    for (int i = 0; i <= 10; ++i) {
        if (obj != m_botones[i])
            continue;
        if (tipo == QEvent::MouseButtonPress) {
            m_estado.BotonAbajo(i);
            Pinta();
            return true; // no click action: the key enters its character on release only
        }
        if (tipo == QEvent::MouseButtonRelease) {
            m_estado.BotonArriba(i);
            Pinta();
            m_txt->setFocus();
            m_txt->setCursorPosition(int(m_txt->text().size()));
            return true;
        }
        if (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            // These keys would press a focused button; they are swallowed because digits are
            // entered by the mouse events above.
            if (ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                return true;
        }
        return false;
    }
    // Supr and OK are only coloured here. Their events go on to the button, whose clicked signal
    // does the work.
    if (obj == m_borrar) {
        if (tipo == QEvent::MouseButtonPress || tipo == QEvent::KeyPress)
            m_estado.ColorTecla(EstadoTecladoNum::Borrar, true), Pinta();
        else if (tipo == QEvent::MouseButtonRelease || tipo == QEvent::KeyRelease)
            m_estado.ColorTecla(EstadoTecladoNum::Borrar, false), Pinta();
    } else if (obj == m_aceptar) {
        if (tipo == QEvent::KeyPress)
            m_estado.ColorTecla(EstadoTecladoNum::Aceptar, true), Pinta();
        else if (tipo == QEvent::KeyRelease)
            m_estado.ColorTecla(EstadoTecladoNum::Aceptar, false), Pinta();
    } else if (obj == m_txt && (tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease)) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        // A held key can send repeated releases; skipping those keeps the key green until it is
        // really let go.
        if (!ke->isAutoRepeat() || tipo == QEvent::KeyPress) {
            // Colour only: the event still reaches the box below, and the character enters the
            // state through textChanged.
            m_estado.ColorTeclaPresionada(CodigoTecla(ke), tipo == QEvent::KeyPress);
            Pinta();
        }
    }
    return QWidget::eventFilter(obj, ev);
}
