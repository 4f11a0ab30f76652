/*
 * Supplies the steps behind a picture panel's commands: find an article's picture file by its
 * code, read it, fit and paint it into a box, paste, download, upload, copy and view it. The steps
 * work on shared members, with imglogo holding the picture and LblMensaje telling the operator how
 * a command went, so a caller chains them and reads those members afterwards. Sizes stay in twips
 * until the painter needs pixels. The upload, the copy to other articles and the viewer are
 * callbacks taken from VentanasRelacionadas, and each is tested before it is called because an
 * installation may not provide it.
 */
#include "CajaImagenArticulo.h"

#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include "ExtForm.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "VentanasRelacionadas.h"

using ModConfiguracion::Cfg;

// Shrinks the side that overflows to the box's and rescales the other, until both fit. One pass
// may not do: 3000 x 2900 in a box of 2000 x 1000 is first cut by width to 2000 x 1933, which is
// still too high, and the second pass cuts it by height to about 1034 x 1000.
void CajaImagenArticulo::AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal,
                                      double& AltoFinal)
{
    float w = float(W), h = float(H);
    const float bw = float(AnchoCaja), bh = float(AltoCaja);
    // The count bounds the loop, so sizes that never satisfy the comparison, such as a NaN, can't
    // keep it turning.
    for (int vuelta = 0; vuelta < 8 && !(w <= bw && h <= bh); ++vuelta) {
        const bool porAlto = (w <= bw && h > bh) || (w > bw && h > bh && w < h);
        if (porAlto) {
            // k is the other side as a percentage of the one being cut; the test for zero keeps
            // the division defined.
            const float k = h > 0 ? w * 100 / h : 0;
            h = bh;
            w = h * k / 100;
        } else {
            const float k = w > 0 ? h * 100 / w : 0;
            w = bw;
            h = w * k / 100;
        }
    }
    AnchoFinal = w;
    AltoFinal = h;
}

void CajaImagenArticulo::PintaEnCaja(const QImage& Img1, QImage& Destino, double AnchoCaja, double AltoCaja,
                                     const QColor& fondo)
{
    // Without a picture AreaPintada also keeps the place of the earlier painting.
    if (Img1.isNull())
        return;
    Destino = QImage(TwipsAPixeles(int(AnchoCaja)), TwipsAPixeles(int(AltoCaja)), QImage::Format_ARGB32);
    Destino.fill(fondo);
    // The picture's pixels become twips here, so that AjustaImagen compares both sizes in the same
    // unit.
    const double w = double(Img1.width()) * TwipsPorPixel;
    const double h = double(Img1.height()) * TwipsPorPixel;
    double ancho = 0, alto = 0;
    AjustaImagen(w, h, AnchoCaja, AltoCaja, ancho, alto);
    // Half of what is left over goes to each side: a picture of 1000 x 1000 in a box of 3000 x
    // 2000 starts at 1000, 500.
    AreaPintada = QRectF((AnchoCaja - ancho) / 2, (AltoCaja - alto) / 2, ancho, alto);
    QPainter p(&Destino);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter counts in pixels, so the area goes back from twips; the fractions are kept
    // rather than rounded, which keeps the picture centred.
    p.drawImage(QRectF(AreaPintada.x() / TwipsPorPixel, AreaPintada.y() / TwipsPorPixel,
                       AreaPintada.width() / TwipsPorPixel, AreaPintada.height() / TwipsPorPixel),
                Img1);
}

bool CajaImagenArticulo::LeeFoto(const QString& archivo)
{
    const QString ruta = Paths::NativePath(archivo);
    QImageReader lector(ruta);
    // Must be set before read(), which is where the rotation is applied.
    lector.setAutoTransform(true);
    const QImage img = lector.read();
    if (img.isNull()) {
        LblMensaje = QStringLiteral("El archivo ") + ruta + QStringLiteral(" no es una imagen que se pueda leer.");
        // The earlier picture is dropped too, so that the panel doesn't hold one article's picture
        // under another's message.
        imglogo = QImage();
        return false;
    }
    imglogo = img;
    return true;
}

// Carpeta is joined to the code as it stands, so it must end in a separator. When both files exist
// the .bmp wins, being tried first.
QString CajaImagenArticulo::BuscaArchivoImagen(const QString& Carpeta, const QString& codigo)
{
    for (const char* ext : {".bmp", ".jpg"}) {
        const QString f = Carpeta + codigo + QLatin1String(ext);
        if (ModFormato::ExisteArchivoSinComillas(f))
            return f;
    }
    return QString();
}

QString CajaImagenArticulo::BuscaMiniatura(const QString& Carpeta, const QString& codigo)
{
    return BuscaArchivoImagen(Carpeta + QStringLiteral("thumbs4") + QDir::separator(), codigo);
}

// rutaImagen is tested for being empty and nothing more; the thumbnail is looked up by code. When
// the row names a picture, imglogo is left alone even if no thumbnail is found.
QString CajaImagenArticulo::MiniaturaNombrada(const QString& rutaImagen, const QString& Carpeta, const QString& codigo)
{
    if (rutaImagen.isEmpty()) {
        imglogo = QImage();
        return QString();
    }
    return BuscaMiniatura(Carpeta, codigo);
}

QString CajaImagenArticulo::EligeArchivoImagen(const QString& filtro)
{
    FileDialogRequest pedido;
    pedido.title = QStringLiteral("Buscar Archivos");
    pedido.filter = filtro;
    return Operator().openFileName(pedido);
}

QString CajaImagenArticulo::SinImagenEnPortapapeles()
{
    return QStringLiteral("El portapapeles no tiene una imagen: copie una y pulse PEGAR otra vez.");
}

QString CajaImagenArticulo::SinImagenPara(const QString& accion)
{
    return QStringLiteral("El artículo no tiene imagen para ") + accion + QLatin1Char('.');
}

QImage CajaImagenArticulo::ImagenPortapapeles()
{
    const QClipboard* cb = QGuiApplication::clipboard();
    return cb ? cb->image() : QImage();
}

bool CajaImagenArticulo::PegaEnArchivo(const QString& carpeta, const QString& ruta, bool& modificada)
{
    const QImage imagen = ImagenPortapapeles();
    if (imagen.isNull()) {
        LblMensaje = SinImagenEnPortapapeles();
        return false;
    }
    // The picture is held and marked as changed before it is saved, so a failed save still leaves
    // it in the panel.
    imglogo = imagen;
    modificada = true;
    QDir().mkpath(carpeta);
    // The format is given by name, so the file is a JPG whatever extension `ruta` has.
    if (!imglogo.save(ruta, "JPG")) {
        LblMensaje = QStringLiteral("No se pudo guardar la imagen pegada en ") + Paths::NativePath(ruta);
        return false;
    }
    LblMensaje.clear();
    return true;
}

QString CajaImagenArticulo::CodigoBarraDescarga(bool grabando, const QString& actual)
{
    // While saving, neither the message nor an input box may appear, so this comes before both.
    if (grabando)
        return QString();
    LblMensaje = QStringLiteral("Descargando imagen...");
    QString barra = actual;
    if (barra.trimmed().isEmpty())
        barra = InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    barra = barra.trimmed();
    if (barra.isEmpty())
        LblMensaje = QStringLiteral("para descargar la imagen debe informar el codigo de barras...");
    return barra;
}

// A true result means that the request was made, not that a picture came: the caller learns that
// by looking for `temporal`.
bool CajaImagenArticulo::DescargaPorCodigoBarra(const QString& barra, const QString& carpeta, const QString& temporal,
                                                const HttpClient::Timeouts& tiempos)
{
    LblMensaje = QStringLiteral("Descargando imagen...");
    // Deleted before any check, so that a picture left by an earlier barcode can't be taken for
    // this one's.
    QFile::remove(temporal);
    if (carpeta.isEmpty()) {
        LblMensaje = QStringLiteral("No hay carpeta de imágenes configurada (RutaImagenes).");
        return false;
    }
    QString base = Cfg(QStringLiteral("ServidorImagenesCodigoBarra")).trimmed();
    if (base.isEmpty()) {
        LblMensaje = QStringLiteral("No hay servidor de imágenes por código de barras configurado.");
        return false;
    }
    // The configured address may come with or without its final slash; one is ensured before
    // "UPC/" follows.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The barcode is one part of the address, whatever it holds.
    const HttpClient::Response r = HttpClient::Get(
        base + QStringLiteral("UPC/") + HttpClient::EscapaParteUrl(barra) + QStringLiteral(".png"), {}, tiempos);
    // mkpath comes last in the condition, so the folder is made only when there is a picture to
    // put in it.
    if (r.ok && r.status == 200 && !r.body.isEmpty() && QDir().mkpath(carpeta)) {
        QFile f(temporal);
        if (f.open(QIODevice::WriteOnly))
            f.write(r.body);
    }
    return true;
}

// `codigoArchivo` gives the file name handed to the upload, while `codigo` is the one the stored
// picture is saved for. The picture is stored first and the upload receives just the name, so the
// two steps can't be swapped.
void CajaImagenArticulo::SubeImagenWeb(const QString& codigoArchivo, const QString& codigo, const QString& rutaImagen,
                                       bool avisa)
{
    if (rutaImagen.isEmpty()) {
        if (avisa)
            LblMensaje = SinImagenPara(QStringLiteral("subir"));
        return;
    }
    const QStringList archivos{ModImagenesArticulo::NormalizarNombreImagen(codigoArchivo) + QStringLiteral(".jpg")};
    QString carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (carpeta.isEmpty()) {
        // The default is written to the settings and read back, so that later reads of
        // RutaImagenes find the same folder.
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
        carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    }
    QString nombre;
    if (!ModImagenesArticulo::GuardarImagenArticulo(carpeta, rutaImagen, codigo, false, nombre, true))
        return;
    const auto& subir = VentanasRelacionadas::Instalados().SubirImagenesArticulo;
    if (!subir) {
        if (avisa)
            LblMensaje = QStringLiteral("La subida de imágenes al carrito no está disponible en esta instalación.");
        return;
    }
    int cantidad = 0;
    QString mensaje;
    subir(archivos, cantidad, mensaje);
    // Success is judged by the count the upload reports; its own message is used only when nothing
    // was uploaded.
    if (avisa)
        LblMensaje = cantidad > 0 ? QStringLiteral("Imagen subida al carrito.")
                                  : (mensaje.isEmpty() ? QStringLiteral("No se pudo subir la imagen al carrito.") : mensaje);
}

void CajaImagenArticulo::CopiaImagen(const QString& rutaImagen, const QString& carpeta, const QString& codigo)
{
    if (rutaImagen.isEmpty()) {
        LblMensaje = SinImagenPara(QStringLiteral("copiar"));
        return;
    }
    const auto& copiar = VentanasRelacionadas::Instalados().CopiarImagenArticulos;
    if (!copiar) {
        LblMensaje = QStringLiteral("La copia de imágenes a otros artículos no está disponible en esta instalación.");
        return;
    }
    copiar(rutaImagen, carpeta, codigo);
}

void CajaImagenArticulo::VerImagen(const QString& rutaImagen)
{
    const QString ruta = rutaImagen.trimmed();
    if (ruta.isEmpty()) {
        LblMensaje = SinImagenPara(QStringLiteral("abrir"));
        return;
    }
    // The path may be stored relative to the images folder: it is tried as given and then as
    // RutaAbsolutaImagenes resolves it, and either one is enough.
    if (!ModFormato::ExisteArchivoSinComillas(ruta)
        && !ModFormato::ExisteArchivoSinComillas(ModImagenesArticulo::RutaAbsolutaImagenes(ruta))) {
        LblMensaje = QStringLiteral("No se encuentra el archivo de la imagen: ") + Paths::NativePath(ruta);
        return;
    }
    const auto& ver = VentanasRelacionadas::Instalados().VerImagen;
    if (!ver) {
        LblMensaje = QStringLiteral("El visor de imágenes no está disponible en esta instalación.");
        return;
    }
    ver(rutaImagen);
}

void CajaImagenArticulo::ConsultaConImagen(const std::function<void()>& consulta)
{
    // The key is built once, so the setting put back to "NO" is the one that was set, even if
    // gUsuarioSistema changes during the look-up.
    const QString clave = ModGlobal::gUsuarioSistema + QStringLiteral("_ConsultaArticuloConImagenAUX");
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("SI"));
    try {
        consulta();
    } catch (...) {
        ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
        // The exception goes on to the caller once the setting is restored.
        throw;
    }
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
}

QString CajaImagenArticulo::BuscaEnLaWeb(const QString& descripcion)
{
    if (descripcion.trimmed().isEmpty())
        return QStringLiteral("Escriba la descripción del artículo para buscarla en la web.");
    QString base = Cfg(QStringLiteral("BuscadorWeb")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://www.google.com");
    // Final slashes are removed because the query below brings its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Every blank becomes one "+"; each word is escaped so that it stays inside the query.
    QStringList palabras = descripcion.trimmed().split(QLatin1Char(' '));
    // The words are escaped before they are joined, so the "+" signs put between them stay
    // separators. Two blanks in a row leave an empty word, and so "mesa  roja" becomes
    // "mesa++roja".
    for (QString& p : palabras)
        p = HttpClient::EscapaParteUrl(p);
    if (!ExtSistema().EjecutaArchivo(0, QStringLiteral("open"),
                                     base + QStringLiteral("/search?q=") + palabras.join(QLatin1Char('+')), QString(),
                                     QString(), 0))
        return QStringLiteral("No se pudo abrir el navegador para buscar en la web.");
    return QString();
}
