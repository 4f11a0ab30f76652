// The retail form's article picture: the look-up by code, the painting into the picture box, and
// the picture and web tools of the form's right-hand column.
#include "ArticuloSuper.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include "ExtForm.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "HttpClient.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "articles/pictures/ModImagenesArticulo.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "articles/rules/VentanasRelacionadas.h"

using ModConfiguracion::Cfg;
using namespace ModImagenesArticulo;

namespace {

HttpClient::Timeouts& tiemposDescarga()
{
    static HttpClient::Timeouts t = [] {
        HttpClient::Timeouts x;
        x.resolveMs = 5000;
        x.connectMs = 5000;
        x.sendMs = 10000;
        x.receiveMs = 20000;
        return x;
    }();
    return t;
}

bool existe(const QString& ruta) { return ModFormato::ExisteArchivoSinComillas(ruta); }

} // namespace

void ArticuloSuper::SetTiemposDescarga(int resolver, int conectar, int enviar, int recibir)
{
    tiemposDescarga() = {resolver, conectar, enviar, recibir};
}

QString ArticuloSuper::CarpetaImagenesAbsoluta() const { return RutaAbsolutaImagenes(CarpetaImagenes); }

QString ArticuloSuper::CodigoImagen() const { return NombreArchivoCodigo(TxtFields[0].Texto); }

// ---- look-up and painting ---------------------------------------------------------------------------

void ArticuloSuper::MuestraImagen()
{
    if (!LrcsArticulo || !LrcsArticulo->isOpen() || LrcsArticulo->eof())
        return;
    const QString a = RutaAbsolutaImagenes(CarpetaImagenes);
    const QString c = NombreArchivoCodigo(ValorTexto(*LrcsArticulo, QStringLiteral("IdArticulo")));
    if (a.isEmpty() || c.isEmpty()) {
        imglogo = QImage();
        PicLogo = QImage();
        return;
    }
    if (!ValorTexto(*LrcsArticulo, QStringLiteral("RutaImagen")).isEmpty()) {
        const QString miniaturas = a + QStringLiteral("thumbs4") + QDir::separator();
        for (const char* ext : {".bmp", ".jpg"}) {
            const QString f = miniaturas + c + QLatin1String(ext);
            if (existe(f)) {
                AsignarFoto(f);
                return;
            }
        }
    } else {
        imglogo = QImage();
    }
    const QString carpeta = Paths::AgregaBarra(a);
    for (const char* ext : {".bmp", ".jpg"}) {
        const QString f = carpeta + c + QLatin1String(ext);
        if (existe(f)) {
            AsignarFoto(f);
            SetTexto(QStringLiteral("RutaImagen"), f);
            return;
        }
    }
    imglogo = QImage();
    PicLogo = QImage();
}

void ArticuloSuper::AsignarFoto(const QString& Imagen)
{
    if (!existe(Imagen)) {
        imglogoToolTip = QStringLiteral("No existe el archivo...");
        imglogo = QImage();
        PicLogo = QImage();
        return;
    }
    QImageReader lector(Paths::NativePath(Imagen.trimmed().remove(QLatin1Char('"'))));
    lector.setAutoTransform(true);
    const QImage img = lector.read();
    if (img.isNull()) {
        MsgBox(lector.errorString(), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        imglogo = QImage();
        return;
    }
    imglogo = img;
    Escalar_Imagen(imglogo, PicLogo);
    imglogoToolTip = Imagen;
}

void ArticuloSuper::AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal,
                                 double& AltoFinal)
{
    // Single precision, as the box's sizes are; a picture is never enlarged.
    float w = float(W), h = float(H);
    const float bw = float(AnchoCaja), bh = float(AltoCaja);
    for (int vuelta = 0; vuelta < 8 && !(w <= bw && h <= bh); ++vuelta) {
        const bool porAlto = (h > bh && w <= bw) || (w > bw && h > bh && w < h);
        if (porAlto) {
            const float r = h > 0 ? w * 100 / h : 0;
            h = bh;
            w = h * r / 100;
        } else {
            const float r = w > 0 ? h * 100 / w : 0;
            w = bw;
            h = w * r / 100;
        }
    }
    AnchoFinal = w;
    AltoFinal = h;
}

void ArticuloSuper::Escalar_Imagen(const QImage& Img1, QImage& Destino)
{
    if (Img1.isNull())
        return;
    Destino = QImage(TwipsAPixeles(int(AnchoPicLogo)), TwipsAPixeles(int(AltoPicLogo)), QImage::Format_ARGB32);
    Destino.fill(Qt::transparent);
    const double w = double(Img1.width()) * TwipsPorPixel;
    const double h = double(Img1.height()) * TwipsPorPixel;
    double ancho = 0, alto = 0;
    AjustaImagen(w, h, AnchoPicLogo, AltoPicLogo, ancho, alto);
    AreaPintada = QRectF((AnchoPicLogo - ancho) / 2, (AltoPicLogo - alto) / 2, ancho, alto);
    QPainter p(&Destino);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(AreaPintada.x() / TwipsPorPixel, AreaPintada.y() / TwipsPorPixel,
                       AreaPintada.width() / TwipsPorPixel, AreaPintada.height() / TwipsPorPixel),
                Img1);
}

// ---- choosing and removing ------------------------------------------------------------------------

void ArticuloSuper::CmdBuscar_Click()
{
    try {
        FileDialogRequest pedido;
        pedido.title = QStringLiteral("Buscar Archivos");
        pedido.filter = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico");
        const QString ruta = Operator().openFileName(pedido);
        if (ruta.isEmpty())
            return;
        SetTexto(QStringLiteral("RutaImagen"), ruta.trimmed());
        ImagenQuitadaCodigo.clear();
        AsignarFoto(ruta.trimmed());
        ImagenModificada = true;
        CmdSubirWeb_Click();
    } catch (const ProgramError&) {
        // ends the command without a message
    }
}

void ArticuloSuper::cmdQuitar_Click()
{
    imglogo = QImage();
    PicLogo = QImage();
    SetTexto(QStringLiteral("RutaImagen"), QString());
    // The files go when the article is saved: until then the removal can still be abandoned.
    ImagenQuitadaCodigo = TxtFields[0].Texto.trimmed();
}

void ArticuloSuper::BorraImagenesQuitadas()
{
    if (ImagenQuitadaCodigo.isEmpty())
        return;
    BorrarImagenArticulo(CarpetaImagenes, ImagenQuitadaCodigo, 0);
    ImagenQuitadaCodigo.clear();
}

// ---- paste and download -------------------------------------------------------------------------------

void ArticuloSuper::CmdPegar_Click()
{
    const QString carpeta = RutaAbsolutaImagenes(CarpetaImagenes);
    const QString temporal =
        carpeta + QStringLiteral("TMP_") + NormalizarNombreImagen(CodigoImagen()) + QStringLiteral(".jpg");
    const std::function<void()> pasos[] = {
        [&] { ImagenModificada = true; },
        [&] {
            const QClipboard* cb = QGuiApplication::clipboard();
            imglogo = cb ? cb->image() : QImage();
            if (imglogo.isNull())
                throw ProgramError(481, QStringLiteral("Invalid picture"), QStringLiteral("FrmMA_ArticulosSuper"));
        },
        [&] {
            QDir().mkpath(carpeta);
            if (!imglogo.save(temporal, "JPG"))
                throw ProgramError(75, QStringLiteral("Path/File access error"), QStringLiteral("FrmMA_ArticulosSuper"));
            SetTexto(QStringLiteral("RutaImagen"), temporal);
            ImagenQuitadaCodigo.clear();
        },
        [&] {
            imglogo = QImage(temporal);
            Escalar_Imagen(imglogo, PicLogo);
        },
        [&] { CmdSubirWeb_Click(); },
    };
    for (size_t i = 0; i < std::size(pasos); ++i) {
        try {
            pasos[i]();
        } catch (const ProgramError& e) {
            const int r = gExtUtil().TratamientoErrores(e);
            if (r == MsgBoxResult::Retry)
                --i;
            else if (r != MsgBoxResult::Ignore)
                return;
        }
    }
}

void ArticuloSuper::cmdDescargar_Click()
{
    if (Grabando)
        return;
    LblMensaje = QStringLiteral("Descargando imagen...");
    QString barra = Texto(QStringLiteral("CodigoBarra"));
    if (barra.trimmed().isEmpty())
        barra = InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    barra = barra.trimmed();
    if (barra.isEmpty()) {
        LblMensaje = QStringLiteral("para descargar la imagen debe informar el codigo de barras...");
        return;
    }
    SetTexto(QStringLiteral("CodigoBarra"), barra);
    const QString carpeta = RutaAbsolutaImagenes(CarpetaImagenes);
    const QString temporal = carpeta + QStringLiteral("TMP_") + CodigoImagen() + QStringLiteral(".jpg");
    LblMensaje = QStringLiteral("Descargando imagen...");
    QFile::remove(temporal);
    QString base = Cfg(QStringLiteral("ServidorImagenesCodigoBarra")).trimmed();
    if (!base.isEmpty() && !carpeta.isEmpty()) {
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        // The barcode is one part of the address, whatever it holds.
        const HttpClient::Response r = HttpClient::Get(
            base + QStringLiteral("UPC/") + HttpClient::EscapaParteUrl(barra) + QStringLiteral(".png"), {}, tiemposDescarga());
        if (r.ok && r.status == 200 && !r.body.isEmpty() && QDir().mkpath(carpeta)) {
            QFile f(temporal);
            if (f.open(QIODevice::WriteOnly))
                f.write(r.body);
        }
    }
    const QImage descargada = existe(temporal) ? QImage(temporal) : QImage();
    QFile::remove(temporal);
    if (descargada.isNull()) {
        // No file, or a reply that is no picture (an error page).
        LblMensaje = QStringLiteral("No se encontro la imagen para el Codigo ") + barra;
        return;
    }
    LblMensaje = QStringLiteral("Imagen descargada con exito...");
    imglogo = descargada;
    Escalar_Imagen(imglogo, PicLogo);
    const QString final = carpeta + CodigoImagen() + QStringLiteral(".jpg");
    if (imglogo.save(final, "JPG")) {
        SetTexto(QStringLiteral("RutaImagen"), final);
        ImagenQuitadaCodigo.clear();
    }
}

// ---- publication, copy, open and search ------------------------------------------------------------

void ArticuloSuper::CmdSubirWeb_Click()
{
    const QStringList archivos{NormalizarNombreImagen(CodigoImagen()) + QStringLiteral(".jpg")};
    QString carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (carpeta.isEmpty()) {
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
        carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    }
    QString nombre;
    if (!GuardarImagenArticulo(carpeta, Texto(QStringLiteral("RutaImagen")).trimmed(), TxtFields[0].Texto.trimmed(),
                               false, nombre, true))
        return;
    if (const auto& subir = VentanasRelacionadas::Instalados().SubirImagenesArticulo) {
        int cantidad = 0;
        QString mensaje;
        subir(archivos, cantidad, mensaje);
    }
}

void ArticuloSuper::cmdCopiarImagen_Click()
{
    if (const auto& copiar = VentanasRelacionadas::Instalados().CopiarImagenArticulos)
        copiar(Texto(QStringLiteral("RutaImagen")).trimmed(), CarpetaImagenes, TxtFields[0].Texto.trimmed());
}

void ArticuloSuper::imglogo_Click()
{
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    if (ruta.trimmed().isEmpty())
        return;
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), ruta);
}

void ArticuloSuper::imglogo_DblClick()
{
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    if (ruta.trimmed().isEmpty())
        return;
    if (const auto& ver = VentanasRelacionadas::Instalados().VerImagen)
        ver(ruta);
}

void ArticuloSuper::CmdGoogle_Click()
{
    QString base = Cfg(QStringLiteral("BuscadorWeb")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://www.google.com");
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Every blank becomes one "+"; each word is escaped so that it stays inside the query.
    QStringList palabras = Texto(QStringLiteral("Descripcion")).trimmed().split(QLatin1Char(' '));
    for (QString& p : palabras)
        p = HttpClient::EscapaParteUrl(p);
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), base + QStringLiteral("/search?q=") + palabras.join(QLatin1Char('+')),
                                QString(), QString(), 0);
}

void ArticuloSuper::CmdImagenes_Click()
{
    if (ControlActivo)
        ControlActivo->Texto.clear();
    ControlActivo = &TxtFields[0];
    const QString clave = ModGlobal::gUsuarioSistema + QStringLiteral("_ConsultaArticuloConImagenAUX");
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("SI"));
    try {
        ConsultaCampo();
    } catch (...) {
        ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
        throw;
    }
    ModConfiguracion::GrabaCfg(clave, QStringLiteral("NO"));
}
