#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The picture viewer: one article picture of the images store, scaled down to fit the window,
// centred, never enlarged. The opener sets pImagen (the article's stored picture name), calls
// Form_Load and shows the window modally.
class FrmImgNew : public QDialog {
    Q_OBJECT
public:
    explicit FrmImgNew(QWidget* parent = nullptr);

    QString pImagen;

    // Where a picture of that size is painted in a box of that size: fitted by the store's rule
    // (a side beyond its limit reduced to it, the other in proportion; the height first when the
    // picture is narrower than tall), centred. An empty size gives an empty rectangle.
    static QRect Escalar_Imagen(const QSize& Imagen, const QSize& Caja);

    // Loads the picture named by pImagen. A picture that can't be loaded goes to the error
    // treatment: retry loads it again, ignore goes on without it, any other answer gives the
    // window the common style and ends the load (the window then opens empty).
    void Form_Load();

    // The picture loaded (null when none) and where it is painted now.
    const QImage& Imagen() const { return m_imagen; }
    QRect Destino() const;

    QWidget* Picture1 = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QImage m_imagen;
};

// Shows the viewer of one stored picture, modally; nothing for an empty name.
void VerImagenArticulo(const QString& pImagen);
