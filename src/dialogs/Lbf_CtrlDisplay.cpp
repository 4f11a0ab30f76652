#include "Lbf_CtrlDisplay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "ExtForm.h"
#include "ModEstilos.h"

namespace {

// Twelve frames of a turning ring of dots, one dot darker per frame.
QVector<QPixmap> CuadrosAnimacion()
{
    QVector<QPixmap> cuadros;
    constexpr int lado = 40;
    for (int f = 0; f < 12; ++f) {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const int distancia = (f - i + 12) % 12; // 0: the head of the ring
            const int alfa = qMax(40, 255 - distancia * 28);
            p.setBrush(QColor(28, 88, 150, alfa));
            const double ang = (i * 30 - 90) * M_PI / 180.0;
            p.drawEllipse(QPointF(lado / 2.0 + 14 * std::cos(ang), lado / 2.0 + 14 * std::sin(ang)), 3.2, 3.2);
        }
        p.end();
        cuadros.push_back(pm);
    }
    return cuadros;
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(TwipsAPixeles(7845), TwipsAPixeles(2790));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 10, 8, 10);
    lay->setSpacing(2);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol"));
        l->setProperty(ControlProp::Index, i);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(f);
        l->setTextFormat(Qt::PlainText);
        lay->addWidget(l);
        LblCtrol.push_back(l);
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumHeight(44);
    lay->addWidget(Image1, 1);
    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(CmdDisplayCancelar, 0, Qt::AlignHCenter);
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    ImageList1 = CuadrosAnimacion();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

    Form_Load();
}

void Lbf_CtrlDisplay::Form_Load()
{
    ModEstilos::AplicarEstilo(this, true);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    MuestraCuadro(1);
    // Layered window at 200 of 255.
    setWindowOpacity(200.0 / 255.0);
}

void Lbf_CtrlDisplay::MuestraCuadro(int n)
{
    // A missing frame leaves the previous picture.
    if (n >= 1 && n <= ImageList1.size())
        Image1->setPixmap(ImageList1[n - 1]);
    Image1->setProperty("Cuadro", n);
}

void Lbf_CtrlDisplay::Timer1_Timer()
{
    ++m_cuadro;
    MuestraCuadro(m_cuadro);
    if (m_cuadro >= 12)
        m_cuadro = 0;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() { CmdDisplayCancelar->setText(QStringLiteral("Abortado")); }
