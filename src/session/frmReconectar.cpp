/*
 * Builds a dialog with a message, a progress bar from 0 to 100 and two buttons, and leaves the
 * connection itself to its owner. A click just raises Reintentar or Cancelar, public flags the
 * owner has to read between attempts. The constructor ends with Form_Load, which clears Cancelar,
 * empties the bar and applies the installed style.
 */
#include "frmReconectar.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmReconectar::frmReconectar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Intentando reconectar con el servidor..."));
    // Fixed border and no control box: the window is left only through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);

    lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor..."), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setWordWrap(true);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(9.75);
    lblMensaje->setFont(f);

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    // Starts disabled: nothing here enables it, so the owner does so when a retry makes sense.
    CmdReintentar->setEnabled(false);
    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdReintentar);
    botones->addWidget(cmdCancelar);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(lblMensaje);
    capa->addWidget(prgIntentos);
    capa->addLayout(botones);

    connect(CmdReintentar, &QPushButton::clicked, this, [this] { CmdReintentar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    resize(420, 150);
    // Takes the larger of the layout's hint and 420x150 in each direction: a hint of 300x180 gives
    // 420x180.
    setFixedSize(sizeHint().expandedTo(QSize(420, 150)));
    Form_Load();
}

namespace {
std::function<void(QWidget*)>& aplicaEstilo()
{
    // Built on the first call, so SetAplicaEstilo may run before any window exists; a window
    // created earlier than that call finds it empty and stays unstyled.
    static std::function<void(QWidget*)> f;
    return f;
}
} // namespace

void frmReconectar::SetAplicaEstilo(std::function<void(QWidget*)> aplica)
{
    aplicaEstilo() = std::move(aplica);
}

void frmReconectar::Form_Load()
{
    Cancelar = false;
    prgIntentos->setValue(0);
    // Graphical buttons, as the other windows of the session.
    if (const auto& f = aplicaEstilo()) {
        // The style is decoration: a failure in it must not stop the window from opening.
        try {
            f(this);
        } catch (...) {
        }
    }
}

void frmReconectar::showEvent(QShowEvent* e)
{
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        // On a 1920x1040 work area a 420x150 window goes to (959-209, 519-74) = (750, 445).
        move(r.center() - rect().center());
    }
    QDialog::showEvent(e);
}

void frmReconectar::closeEvent(QCloseEvent* e)
{
    // Without a control box the window closes only when the attempts end.
    e->ignore();
}

void frmReconectar::keyPressEvent(QKeyEvent* e)
{
    // Escape must not close it behind the attempt loop's back.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

void frmReconectar::CmdReintentar_Click()
{
    Reintentar = true;
}

void frmReconectar::cmdCancelar_Click()
{
    Cancelar = true;
}
