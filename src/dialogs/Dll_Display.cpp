#include "Dll_Display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

#include "Lbf_CtrlDisplay.h"
#include "ProgramError.h"

namespace {
void SinErrores(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (...) {
    }
}
} // namespace

Dll_Display::~Dll_Display()
{
    // A window can only be destroyed while the application exists.
    if (QCoreApplication::instance())
        delete m_form.data();
}

Lbf_CtrlDisplay* Dll_Display::Ventana() const { return m_form.data(); }

Lbf_CtrlDisplay* Dll_Display::form()
{
    if (!m_form)
        m_form = new Lbf_CtrlDisplay();
    return m_form.data();
}

QString Dll_Display::TextoSinNulo(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (!v.canConvert<QString>())
        throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("No coinciden los tipos"), QStringLiteral("Dll_Display"));
    return v.toString();
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    Lbf_CtrlDisplay* f = form();
    SinErrores([&] {
        f->Timer1->setInterval(100);
        f->Timer1->start();
    });
    SinErrores([&] { f->setWindowTitle(Titulo); });
    SinErrores([&] { f->CmdDisplayCancelar->setVisible(PermiteCancelar); });
    SinErrores([&] { f->show(); });
}

bool Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1, const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3)
{
    Lbf_CtrlDisplay* f = form();
    const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (lineas[i]->has_value())
            f->LblCtrol[i]->setText(TextoSinNulo(**lineas[i]));
    f->repaint();
    // The flag is read before the events run: a click handled now is reported by the next call.
    Cancelado = f->CmdDisplayCancelar->text() == QLatin1String("Abortado");
    QCoreApplication::processEvents();
    return Cancelado;
}

void Dll_Display::CartelCerrar()
{
    Lbf_CtrlDisplay* f = form();
    SinErrores([&] {
        f->Timer1->setInterval(0);
        f->Timer1->stop();
    });
    SinErrores([&] { f->hide(); });
    delete f;
    m_form.clear();
}

void Dll_Display::Siempre_Visible(bool vNewValue)
{
    Lbf_CtrlDisplay* f = form();
    const QRect g = f->geometry();
    const bool visible = f->isVisible();
    f->setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    f->setGeometry(g);
    // Changing the flags hides a window; it keeps being shown as it was.
    if (visible)
        f->show();
}

namespace {
std::unique_ptr<Dll_Display>& InstanciaDisplay()
{
    static std::unique_ptr<Dll_Display> p;
    return p;
}
} // namespace

Dll_Display& gDisplay()
{
    auto& p = InstanciaDisplay();
    if (!p)
        p = std::make_unique<Dll_Display>();
    return *p;
}

void LiberaDisplay() { InstanciaDisplay().reset(); }
