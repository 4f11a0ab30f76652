#include "FrmInputBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

#include "ExtForm.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"

namespace {

enum class Dibujo { Libro, Usuarios, Candado, Cortaplumas, Configuracion };

QPixmap Dibuja(Dibujo d)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor azul(28, 88, 150), gris(120, 126, 134), oro(220, 170, 50);
    p.setPen(QPen(azul.darker(130), 1.2));
    switch (d) {
    case Dibujo::Libro:
        p.setBrush(azul);
        p.drawRoundedRect(QRectF(6, 4, 20, 24), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 8, 13, 4));
        break;
    case Dibujo::Usuarios:
        p.setBrush(gris);
        p.drawEllipse(QPointF(20, 10), 4.5, 4.5);
        p.drawChord(QRectF(11, 16, 18, 16), 0, 180 * 16);
        p.setBrush(azul);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.drawChord(QRectF(2, 18, 20, 18), 0, 180 * 16);
        break;
    case Dibujo::Candado:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(gris, 3));
        p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
        p.drawLine(QPointF(9, 11), QPointF(9, 15));
        p.drawLine(QPointF(23, 11), QPointF(23, 15));
        p.setPen(QPen(oro.darker(140), 1));
        p.setBrush(oro);
        p.drawRoundedRect(QRectF(6, 14, 20, 15), 2, 2);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(16, 21), 2, 2);
        break;
    case Dibujo::Cortaplumas: {
        p.setBrush(QColor(196, 57, 57));
        p.drawRoundedRect(QRectF(4, 17, 20, 8), 3, 3);
        QPainterPath hoja;
        hoja.moveTo(12, 17);
        hoja.lineTo(27, 6);
        hoja.lineTo(24, 15);
        hoja.lineTo(18, 17);
        hoja.closeSubpath();
        p.setBrush(QColor(210, 214, 220));
        p.drawPath(hoja);
        break;
    }
    case Dibujo::Configuracion:
        p.setBrush(gris);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 16);
            p.rotate(i * 45);
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.restore();
        }
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 4, 4);
        break;
    }
    p.end();
    return pm;
}

QLabel* Imagen(QWidget* padre, const char* nombre, const QPixmap& pm)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setPixmap(pm);
    l->setVisible(false);
    return l;
}

} // namespace

FrmInputBox::FrmInputBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmInputBox"));
    setModal(true);
    setFixedSize(TwipsAPixeles(6645), TwipsAPixeles(2160));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    FrmEncabezado = new QFrame(this);
    FrmEncabezado->setObjectName(QStringLiteral("FrmEncabezado"));
    FrmEncabezado->setFrameShape(QFrame::NoFrame);
    QPalette blanco = FrmEncabezado->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    FrmEncabezado->setPalette(blanco);
    FrmEncabezado->setAutoFillBackground(true);
    auto* cab = new QHBoxLayout(FrmEncabezado);
    ImgPrincipal = new QLabel(FrmEncabezado);
    ImgPrincipal->setObjectName(QStringLiteral("ImgPrincipal"));
    ImgPrincipal->setFixedSize(32, 32);
    cab->addWidget(ImgPrincipal);
    lblDescripcion = new QLabel(QStringLiteral("Ingrese el titulo para las contraseñas"), FrmEncabezado);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setAlignment(Qt::AlignCenter);
    lblDescripcion->setWordWrap(true);
    lblDescripcion->setTextFormat(Qt::PlainText);
    QFont negrita = lblDescripcion->font();
    negrita.setBold(true);
    lblDescripcion->setFont(negrita);
    QPalette azul = lblDescripcion->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblDescripcion->setPalette(azul);
    cab->addWidget(lblDescripcion, 1);
    lay->addWidget(FrmEncabezado);

    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 4, 10, 0);
    txtfields = new QLineEdit(this);
    txtfields->setObjectName(QStringLiteral("txtfields"));
    cuerpo->addWidget(txtfields);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setProperty(ControlProp::Cancel, true);
    CmdCancelar->setAutoDefault(false);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    cuerpo->addLayout(botones);
    lay->addLayout(cuerpo);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmInputBox::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmInputBox::CmdCancelar_Click);

    imgLibro = Imagen(this, "imgLibro", Dibuja(Dibujo::Libro));
    Imgusuarios = Imagen(this, "Imgusuarios", Dibuja(Dibujo::Usuarios));
    ImKXS = Imagen(this, "ImKXS", ModBarraEstado::IconoPrograma().pixmap(32, 32));
    ImgCandado = Imagen(this, "ImgCandado", Dibuja(Dibujo::Candado));
    ImgCortaplumas = Imagen(this, "ImgCortaplumas", Dibuja(Dibujo::Cortaplumas));
    ImgConfiguracion = Imagen(this, "ImgConfiguracion", Dibuja(Dibujo::Configuracion));
    Form_Load();
}

void FrmInputBox::Form_Load()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    ModEstilos::AplicarEstilo(this, true);
}

void FrmInputBox::CmdAceptar_Click()
{
    pAcepto = true;
    hide();
}

void FrmInputBox::CmdCancelar_Click()
{
    pAcepto = false;
    hide();
}

void FrmInputBox::Ocultar() { hide(); }
