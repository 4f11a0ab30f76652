#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

#include "HttpClient.h"

class QColor;

// What the picture panels of both article forms share: the held picture, the box as painted and
// the panel's message, and the steps of their commands (look-up of the article's picture files,
// fitting and painting into the box, the file dialog, the clipboard, the download by barcode, the
// web upload, the copy, the viewer, the look-up with pictures, the web search). Each form keeps
// the order of the steps and what it does when one fails.
class CajaImagenArticulo {
public:
    QImage imglogo;          // the held picture
    QString imglogoToolTip;
    QImage PicLogo;          // what the box shows
    QRectF AreaPintada;      // where the picture was drawn in the box, in twips
    QString LblMensaje = QStringLiteral("Imagen");

    // Fits a picture of W x H twips into the box keeping its proportions, in single precision as
    // the box's sizes are; a picture that fits is never enlarged.
    static void AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal,
                             double& AltoFinal);

protected:
    // Paints Img1 fitted and centred into Destino, a box of that size in twips over the background;
    // AreaPintada is where it went. An empty picture leaves Destino as it is.
    void PintaEnCaja(const QImage& Img1, QImage& Destino, double AnchoCaja, double AltoCaja, const QColor& fondo);
    // Reads the picture (turned as its file says) into imglogo. A file without readable pixels is
    // told on the panel's line and leaves imglogo empty: false.
    bool LeeFoto(const QString& archivo);
    // The first of Carpeta + code + ".bmp" / ".jpg" that exists; "" when neither does.
    static QString BuscaArchivoImagen(const QString& Carpeta, const QString& codigo);
    // The same in the folder's largest thumbnails ("thumbs4").
    static QString BuscaMiniatura(const QString& Carpeta, const QString& codigo);
    // The display's first look: the article's thumbnail when its row names a picture (RutaImagen);
    // a row that names none empties imglogo. "" when no thumbnail is to be shown.
    QString MiniaturaNombrada(const QString& rutaImagen, const QString& Carpeta, const QString& codigo);
    // The file dialog of "Buscar" with that filter; "" when the operator cancels.
    static QString EligeArchivoImagen(const QString& filtro);

public:
    // The lines that say why a picture command did not do its work, shared by every picture panel.
    static QString SinImagenEnPortapapeles();
    static QString SinImagenPara(const QString& accion); // "El artículo no tiene imagen para abrir."
    // The clipboard's picture; null when it holds none.
    static QImage ImagenPortapapeles();
    // Opens the web search (the configured one, a default one when none is) for the words of the
    // text: "" when the browser took it, else the line that says why not.
    static QString BuscaEnLaWeb(const QString& descripcion);

protected:
    // PEGAR's first steps: the clipboard's picture held (`modificada` set) and saved as a JPG at
    // `ruta` (its folder made first); false, the panel's line saying why, when the clipboard holds
    // no picture or the file can't be written.
    bool PegaEnArchivo(const QString& carpeta, const QString& ruta, bool& modificada);
    // The barcode the download asks for: the article's, else the operator's answer. "" (with the
    // panel's message saying so) when there is none, and "" at once while the form is saving.
    QString CodigoBarraDescarga(bool grabando, const QString& actual);
    // Downloads the barcode's picture from the configured picture server into `temporal` (an
    // earlier file of that name is deleted first); nothing is written when the images folder is
    // empty, no server is configured (the panel's line says so: false), the server has none, or
    // the folder can't be made.
    bool DescargaPorCodigoBarra(const QString& barra, const QString& carpeta, const QString& temporal,
                                const HttpClient::Timeouts& tiempos);
    // Stores the article's picture in the web images folder (set to its default when empty) and
    // hands it to the installed upload. With `avisa` (the operator's own "Subir Carrito") the
    // panel's line says what became of it.
    void SubeImagenWeb(const QString& codigoArchivo, const QString& codigo, const QString& rutaImagen, bool avisa);
    void CopiaImagen(const QString& rutaImagen, const QString& carpeta, const QString& codigo);
    // The picture's viewer; the line says why not when there is no picture or file.
    void VerImagen(const QString& rutaImagen);
    // Runs the article look-up with pictures: the user's "_ConsultaArticuloConImagenAUX" setting
    // is "SI" during it and "NO" after it, also when it fails.
    static void ConsultaConImagen(const std::function<void()>& consulta);
    // The web search of the text, its line when it could not open.
    void BuscaEnLaWebDe(const QString& descripcion) { LblMensaje = BuscaEnLaWeb(descripcion); }
};
