/*
 * Shows one stored picture in a white modal window. VerImagenArticulo sets the name, has Form_Load
 * read the file into m_imagen and then runs the dialog. Painting happens in the event filter on
 * Picture1, which asks Destino for the rectangle on each paint, so the picture follows the size of
 * the window without any stored geometry.
 */
#include "FrmImgNew.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "ModErrores.h"
#include "ModEstilos.h"
#include "ModImagenesArticulo.h"
#include "Paths.h"
#include "ProgramError.h"

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    // 7590 x 7215 twips.
    resize(506, 481);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(p);
    // Lets this dialog paint on a plain QWidget, with no widget class of its own for it.
    Picture1->installEventFilter(this);
    lay->addWidget(Picture1);
}

// The fitted sides are rounded to whole pixels before centring. A picture of 1012 x 400 in a box
// of 506 x 481 becomes 506 x 200, placed at x = 0, y = 281 / 2 = 140.
QRect FrmImgNew::Escalar_Imagen(const QSize& Imagen, const QSize& Caja)
{
    if (Imagen.width() < 1 || Imagen.height() < 1)
        return QRect();
    float w = 0, h = 0;
    ModImagenesArticulo::AjustarTamanioProporcional(float(Imagen.width()), float(Imagen.height()), float(Caja.width()),
                                                    float(Caja.height()), w, h);
    const int ancho = int(std::lround(w)), alto = int(std::lround(h));
    return QRect((Caja.width() - ancho) / 2, (Caja.height() - alto) / 2, ancho, alto);
}

void FrmImgNew::Form_Load()
{
    setWindowTitle(pImagen);
    // Dropped before the name is resolved, so a name without a path shows an empty window and no
    // earlier picture.
    m_imagen = QImage();
    const QString ruta = ModImagenesArticulo::RutaAbsolutaImagenes(pImagen);
    if (ruta.isEmpty())
        return;
    for (;;) {
        // A new reader on each turn opens the file afresh, so a retry sees a file that has been
        // put right meanwhile.
        QImageReader lector(Paths::NativePath(ruta));
        // The format is taken from the file's content, so a picture with the wrong extension still
        // loads.
        lector.setDecideFormatFromContent(true);
        lector.setAutoTransform(true);
        m_imagen = lector.read();
        if (!m_imagen.isNull())
            break;
        const int r = ModErrores::MuestraError(ProgramError(53, lector.errorString() + QStringLiteral(": ") + ruta,
                                                            QStringLiteral("FrmImgNew")),
                                               std::nullopt, QStringLiteral("Load"));
        // 4 is the retry answer; 5, ignore, leaves the loop without a picture and without
        // restyling the window.
        if (r == 4)
            continue;
        if (r != 5)
            ModEstilos::AplicarEstilo(this, true, -1);
        break;
    }
    if (Picture1)
        Picture1->update();
}

QRect FrmImgNew::Destino() const
{
    return Picture1 ? Escalar_Imagen(m_imagen.size(), Picture1->size()) : QRect();
}

bool FrmImgNew::eventFilter(QObject* obj, QEvent* ev)
{
    // Qt has already filled the white background when this runs. Returning true ends the event
    // here; without a picture it goes the normal way and the box stays white.
    if (obj == Picture1 && ev->type() == QEvent::Paint && !m_imagen.isNull()) {
        QPainter p(Picture1);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(Destino(), m_imagen);
        return true;
    }
    return QDialog::eventFilter(obj, ev);
}

void VerImagenArticulo(const QString& pImagen)
{
    if (pImagen.trimmed().isEmpty())
        return;
    FrmImgNew f;
    f.pImagen = pImagen;
    // Form_Load reads pImagen, so the name must be set before it, and the load must come before
    // exec, which blocks until the window is closed.
    f.Form_Load();
    f.exec();
}
