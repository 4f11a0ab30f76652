/*
 * Finds, loads, scales and paints article pictures, and moves them between disk, clipboard, web
 * and other windows. The picture in hand is kept in imglogo, which loading and pasting replace,
 * while painting takes its source as an argument and records the covered area in AreaPintada.
 * Clipboard and JPG failures are thrown as ProgramError, which CorrePasos turns into a retry,
 * ignore or stop when they run as its steps. Calls to other windows go through functions
 * registered in VentanasRelacionadas and do nothing when none is registered.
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
#include "ModImagenesArticulo.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "articles/rules/VentanasRelacionadas.h"

using ModConfiguracion::Cfg;

// Shrinks one side to its limit per pass and the other in proportion, until both fit; a picture
// that already fits is left as it is. For 4000 x 3000 in a box of 2000 x 1000, the first pass
// gives 2000 x 1500 (k = 75), the second 1333.3 x 1000 (k = 133.3).
void CajaImagenArticulo::AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal,
                                      double& AltoFinal)
{
    float w = float(W), h = float(H);
    const float bw = float(AnchoCaja), bh = float(AltoCaja);
    // A side can land a hair over its limit through float rounding, so the passes are capped to
    // make sure the loop ends.
    for (int vuelta = 0; vuelta < 8 && !(w <= bw && h <= bh); ++vuelta) {
        const bool porAlto = (w <= bw && h > bh) || (w > bw && h > bh && w < h);
        if (porAlto) {
            // The ratio is kept as a percentage; a zero side gives 0 instead of a division by
            // zero.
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
    // Without a source picture, both Destino and AreaPintada keep what they had.
    if (Img1.isNull())
        return;
    Destino = QImage(TwipsAPixeles(int(AnchoCaja)), TwipsAPixeles(int(AltoCaja)), QImage::Format_ARGB32);
    Destino.fill(fondo);
    // The picture's pixels are turned into twips because the box is given in twips and both must
    // be compared in one unit.
    const double w = double(Img1.width()) * TwipsPorPixel;
    const double h = double(Img1.height()) * TwipsPorPixel;
    double ancho = 0, alto = 0;
    AjustaImagen(w, h, AnchoCaja, AltoCaja, ancho, alto);
    // Centred in the box and kept in twips; only the painter below gets the area in pixels.
    AreaPintada = QRectF((AnchoCaja - ancho) / 2, (AltoCaja - alto) / 2, ancho, alto);
    QPainter p(&Destino);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(AreaPintada.x() / TwipsPorPixel, AreaPintada.y() / TwipsPorPixel,
                       AreaPintada.width() / TwipsPorPixel, AreaPintada.height() / TwipsPorPixel),
                Img1);
}

bool CajaImagenArticulo::LeeFoto(const QString& archivo)
{
    QImageReader lector(Paths::NativePath(archivo));
    // Applies the orientation stored in the file, so that photos taken with a turned camera come
    // out upright.
    lector.setAutoTransform(true);
    const QImage img = lector.read();
    if (img.isNull()) {
        MsgBox(lector.errorString(), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        // A failed read also drops the previous picture, so that it can't be taken for the one
        // just asked for.
        imglogo = QImage();
        return false;
    }
    imglogo = img;
    return true;
}

// The name is joined straight onto Carpeta, which must therefore end with a separator. When both
// files exist the .bmp wins, as it is tried first; an empty string means neither was found.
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

// rutaImagen only tells whether the article has a picture: when empty, imglogo is cleared.
// Otherwise the thumbnail is looked up by codigo, and loading it is left to the caller.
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

void CajaImagenArticulo::PegaPortapapeles(const QString& fuente)
{
    // Cleared first because ImagenPortapapeles throws when the clipboard holds no picture; imglogo
    // is then empty rather than still showing the old one.
    imglogo = QImage();
    imglogo = ImagenPortapapeles(fuente);
}

QImage CajaImagenArticulo::ImagenPortapapeles(const QString& fuente)
{
    const QClipboard* cb = QGuiApplication::clipboard();
    QImage imagen = cb ? cb->image() : QImage();
    if (imagen.isNull())
        throw ProgramError(481, QStringLiteral("Invalid picture"), fuente);
    return imagen;
}

void CajaImagenArticulo::GuardaJpg(const QImage& imagen, const QString& carpeta, const QString& ruta,
                                   const QString& fuente)
{
    // The result of mkpath isn't looked at here: a folder that could not be made shows up as a
    // failed save just below, with error 75.
    QDir().mkpath(carpeta);
    if (!imagen.save(ruta, "JPG"))
        throw ProgramError(75, QStringLiteral("Path/File access error"), fuente);
}

// Runs the steps in order. A ProgramError goes to the operator: retry runs the same step again
// from its beginning, ignore goes on with the next, any other answer drops the remaining steps.
// Other exception types pass through to the caller.
void CajaImagenArticulo::CorrePasos(std::initializer_list<std::function<void()>> pasos)
{
    const std::function<void()>* paso = pasos.begin();
    for (size_t i = 0; i < pasos.size(); ++i) {
        try {
            paso[i]();
        } catch (const ProgramError& e) {
            const int r = gExtUtil().TratamientoErrores(e);
            // Stepping back cancels the loop's own increment. At step 0 the unsigned index wraps
            // round and the increment brings it back to 0.
            if (r == MsgBoxResult::Retry)
                --i;
            else if (r != MsgBoxResult::Ignore)
                return;
        }
    }
}

// Gives the trimmed barcode to download with, asking the operator when the current one is blank.
// The result is empty while saving, or when no code was entered; in the second case the label says
// why.
QString CajaImagenArticulo::CodigoBarraDescarga(bool grabando, const QString& actual)
{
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

void CajaImagenArticulo::DescargaPorCodigoBarra(const QString& barra, const QString& carpeta, const QString& temporal,
                                                const HttpClient::Timeouts& tiempos)
{
    LblMensaje = QStringLiteral("Descargando imagen...");
    // The old file goes before any early return, so that an earlier article's picture isn't left
    // behind as the result when nothing is downloaded.
    QFile::remove(temporal);
    if (carpeta.isEmpty())
        return;
    QString base = Cfg(QStringLiteral("ServidorImagenesCodigoBarra")).trimmed();
    if (base.isEmpty())
        return;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The barcode is one part of the address, whatever it holds.
    const HttpClient::Response r = HttpClient::Get(
        base + QStringLiteral("UPC/") + HttpClient::EscapaParteUrl(barra) + QStringLiteral(".png"), {}, tiempos);
    // The method reports nothing: an answer other than a 200 with content simply leaves no file at
    // temporal.
    if (r.ok && r.status == 200 && !r.body.isEmpty() && QDir().mkpath(carpeta)) {
        QFile f(temporal);
        if (f.open(QIODevice::WriteOnly))
            f.write(r.body);
    }
}

void CajaImagenArticulo::SubeImagenWeb(const QString& codigoArchivo, const QString& codigo, const QString& rutaImagen)
{
    const QStringList archivos{ModImagenesArticulo::NormalizarNombreImagen(codigoArchivo) + QStringLiteral(".jpg")};
    QString carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    // The first use stores the default folder in the configuration, then reads it back the same
    // way as a configured one.
    if (carpeta.isEmpty()) {
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
        carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    }
    QString nombre;
    // The local copy comes first; if it can't be stored, nothing is uploaded.
    if (!ModImagenesArticulo::GuardarImagenArticulo(carpeta, rutaImagen, codigo, false, nombre, true))
        return;
    if (const auto& subir = VentanasRelacionadas::Instalados().SubirImagenesArticulo) {
        int cantidad = 0;
        QString mensaje;
        subir(archivos, cantidad, mensaje);
    }
}

void CajaImagenArticulo::CopiaImagen(const QString& rutaImagen, const QString& carpeta, const QString& codigo)
{
    if (const auto& copiar = VentanasRelacionadas::Instalados().CopiarImagenArticulos)
        copiar(rutaImagen, carpeta, codigo);
}

void CajaImagenArticulo::VerImagen(const QString& rutaImagen)
{
    if (const auto& ver = VentanasRelacionadas::Instalados().VerImagen)
        ver(rutaImagen);
}

// Runs the query with the user's own flag set to "SI", which the query window can read from the
// configuration. The flag is "NO" afterwards even if the query throws, and the exception still
// reaches the caller.
void CajaImagenArticulo::ConsultaConImagen(const std::function<void()>& consulta)
{
    const QString clave = ModGlobal::gUsuarioSistema + QStringLiteral("_ConsultaArticuloConImagenAUX");
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("SI"));
    try {
        consulta();
    } catch (...) {
        ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
        throw;
    }
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
}

void CajaImagenArticulo::BuscaEnLaWeb(const QString& descripcion)
{
    QString base = Cfg(QStringLiteral("BuscadorWeb")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://www.google.com");
    // Final slashes are removed because the search path added below brings its own.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Every blank becomes one "+"; each word is escaped so that it stays inside the query.
    QStringList palabras = descripcion.trimmed().split(QLatin1Char(' '));
    for (QString& p : palabras)
        p = HttpClient::EscapaParteUrl(p);
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), base + QStringLiteral("/search?q=") + palabras.join(QLatin1Char('+')),
                                QString(), QString(), 0);
}
