#include "FrmMsgBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "MsgBoxTemporal.h"
#include "Operator.h"

namespace {
int g_msPorSegundo = 1000;
}

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setModal(true);
    setFixedSize(TwipsAPixeles(6720), TwipsAPixeles(2010));

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    const QStyle::StandardPixmap iconos[5] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_CustomBase};
    for (int i = 0; i < 5; ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("Image1"));
        img->setProperty(ControlProp::Index, i);
        img->setFixedSize(40, 40);
        img->setScaledContents(true);
        const QIcon ic = i < 4 ? style()->standardIcon(iconos[i]) : ModBarraEstado::IconoPrograma();
        img->setPixmap(ic.pixmap(40, 40));
        img->setVisible(i == 4);
        arriba->addWidget(img, 0, Qt::AlignVCenter);
        Image1.push_back(img);
    }
    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setAlignment(Qt::AlignCenter);
    LblMensaje->setWordWrap(true);
    LblMensaje->setTextFormat(Qt::PlainText);
    arriba->addWidget(LblMensaje, 1);
    lay->addLayout(arriba, 1);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    lay->addWidget(Line1);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    lay->addWidget(CmdAceptar, 0, Qt::AlignHCenter);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMsgBox::CmdAceptar_Click);
}

void FrmMsgBox::SetMilisegundosPorSegundo(int ms) { g_msPorSegundo = ms; }
int FrmMsgBox::MilisegundosPorSegundo() { return g_msPorSegundo; }

int FrmMsgBox::MilisegundosEspera(short espera)
{
    // The wait is counted as a 16-bit product: above 32 seconds it does not fit and there is none.
    if (espera < 1 || int(espera) * 1000 > 32767)
        return -1;
    return int(espera) * g_msPorSegundo;
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    LblMensaje->setText(Mensaje);
    LblMensaje->repaint();
}

void FrmMsgBox::Form_Load()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    setWindowTitle(Titulo);
    LblMensaje->setText(Mensaje);
    ModEstilos::AplicarEstilo(this, true);
}

void FrmMsgBox::showEvent(QShowEvent* e)
{
    if (!m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, &FrmMsgBox::Form_Activate);
}

void FrmMsgBox::Form_Activate()
{
    const int ms = MilisegundosEspera(Espera);
    if (ms < 0 || m_esperando || !isVisible())
        return;
    m_esperando = true;
    // Events keep running while the time goes by; the notice then hides itself.
    QTimer::singleShot(ms, this, [this] {
        m_esperando = false;
        if (isVisible())
            hide();
    });
}

void FrmMsgBox::CmdAceptar_Click()
{
    setWindowTitle(QStringLiteral("ATENCION"));
    LblMensaje->clear();
    // Accepted: the caller goes on at once, whatever is left of the wait.
    done(QDialog::Accepted);
}

void FrmMsgBox::MostrarModal()
{
    if (MilisegundosEspera(Espera) < 0) {
        // No wait: the operator must accept it, as any message box.
        const int icono = (EstiloIcono == 16 || EstiloIcono == 32 || EstiloIcono == 48 || EstiloIcono == 64) ? EstiloIcono : 0;
        Operator().msgBox(Mensaje, MsgBoxStyle::OKOnly | icono, Titulo);
        return;
    }
    Operator().notice(Mensaje, Titulo);
    exec();
}
