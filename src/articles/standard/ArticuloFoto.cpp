// The standard article form's picture panel: the look-up of the article's picture, the fitting
// into the box, and the commands that choose, paste, download, publish, copy, view and remove it.
#include "Articulo.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include "ExtForm.h"
#include "ExtUtil.h"
#include "HttpClient.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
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

bool existe(const QString& ruta) { return ModFormato::ExisteArchivoSinComillas(ruta); }

} // namespace

QString Articulo::CarpetaArchivos() const
{
    // A relative images folder is taken under the program folder; an absolute one as it is
    // (joining it to the program folder would name a folder that does not exist).
    const QString carpeta = RutaAbsolutaImagenes(mRutaImagenes.trimmed());
    return Paths::AgregaBarra(carpeta.isEmpty() ? Paths::CarpetaPrograma() : carpeta);
}

void Articulo::MuestraImagen()
{
    const QString codigo = NombreArchivoCodigo(ValorTexto(*mRegistro, QStringLiteral("IdArticulo")));
    const QString carpeta = RutaAbsolutaImagenes(mRutaImagenes);
    if (!ValorTexto(*mRegistro, QStringLiteral("RutaImagen")).isEmpty()) {
        const QString miniaturas = carpeta + QStringLiteral("thumbs4") + QDir::separator();
        for (const char* ext : {".bmp", ".jpg"}) {
            const QString f = miniaturas + codigo + QLatin1String(ext);
            if (existe(f)) {
                AsignarFoto(f);
                return;
            }
        }
    } else {
        imglogo = QImage();
    }
    if (carpeta.isEmpty() || codigo.isEmpty())
        return;
    const QString base = Paths::AgregaBarra(carpeta);
    for (const char* ext : {".bmp", ".jpg"}) {
        const QString f = base + codigo + QLatin1String(ext);
        if (existe(f)) {
            AsignarFoto(f);
            SetTexto(QStringLiteral("RutaImagen"), f);
            return;
        }
    }
}

void Articulo::AjustaImagen(double W, double H, double AnchoCaja, double AltoCaja, double& AnchoFinal, double& AltoFinal)
{
    // Single precision, as the box's sizes are; a picture that fits is never enlarged.
    float w = float(W), h = float(H);
    const float bw = float(AnchoCaja), bh = float(AltoCaja);
    for (int vuelta = 0; vuelta < 8 && !(w <= bw && h <= bh); ++vuelta) {
        const bool porAlto = (w <= bw && h > bh) || (w > bw && h > bh && w < h);
        if (porAlto) {
            const float k = h > 0 ? w * 100 / h : 0;
            h = h - (h - bh);
            w = h * k / 100;
        } else {
            const float k = w > 0 ? h * 100 / w : 0;
            w = w - (w - bw);
            h = w * k / 100;
        }
    }
    AnchoFinal = w;
    AltoFinal = h;
}

void Articulo::Escalar_Imagen(const QImage& Img1, QImage& Destino)
{
    if (Img1.isNull())
        return;
    Destino = QImage(TwipsAPixeles(int(AnchoPicLogo)), TwipsAPixeles(int(AltoPicLogo)), QImage::Format_ARGB32);
    Destino.fill(Qt::white);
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

void Articulo::AsignarFoto(const QString& Imagen)
{
    if (!ModFechas::ExisteArchivo(Imagen)) {
        imglogoToolTip = QStringLiteral("No existe el archivo...");
        return;
    }
    QImageReader lector(Paths::NativePath(Imagen));
    lector.setAutoTransform(true);
    const QImage img = lector.read();
    if (img.isNull()) {
        MsgBox(lector.errorString(), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        imglogo = QImage();
        return;
    }
    imglogo = img;
    imglogoToolTip = Imagen;
    Escalar_Imagen(imglogo, PicLogo);
}

void Articulo::CmdBuscar_Click()
{
    try {
        FileDialogRequest pedido;
        pedido.title = QStringLiteral("Buscar Archivos");
        pedido.filter = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Jpeg;*.Gif;*.ico");
        const QString ruta = Operator().openFileName(pedido);
        if (ruta.isEmpty())
            return;
        SetTexto(QStringLiteral("RutaImagen"), ruta.trimmed());
        AsignarFoto(ruta);
        mImagenModificada = true;
        CmdSubirWeb_Click();
    } catch (const ProgramError&) {
        // ends the command without a message
    }
}

void Articulo::CmdPegar_Click()
{
    const QString carpeta = CarpetaArchivos();
    const QString ruta = carpeta + QStringLiteral("TMP_") + NormalizarNombreImagen(NombreArchivoCodigo(TxtFields[0].Texto)) +
                         QStringLiteral(".jpg");
    const std::function<void()> pasos[] = {
        [&] { mImagenModificada = true; },
        [&] {
            const QClipboard* cb = QGuiApplication::clipboard();
            imglogo = cb ? cb->image() : QImage();
            if (imglogo.isNull())
                throw ProgramError(481, QStringLiteral("Invalid picture"), QStringLiteral("frmMA_Articulos"));
        },
        [&] {
            QDir().mkpath(carpeta);
            if (!imglogo.save(ruta, "JPG"))
                throw ProgramError(75, QStringLiteral("Path/File access error"), QStringLiteral("frmMA_Articulos"));
        },
        [&] { TxtFields[19].Texto = ruta; },
        [&] {
            imglogo = QImage(ruta);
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

void Articulo::cmdQuitar_Click()
{
    imglogo = QImage();
    SetTexto(QStringLiteral("RutaImagen"), QString());
}

void Articulo::cmdDescargar_Click()
{
    if (mGrabando)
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
    const QString carpeta = CarpetaArchivos();
    const QString codigo = NombreArchivoCodigo(TxtFields[0].Texto);
    const QString temporal = carpeta + QStringLiteral("TMP_") + codigo + QStringLiteral(".jpg");
    LblMensaje = QStringLiteral("Descargando imagen...");
    QFile::remove(temporal);
    QString base = Cfg(QStringLiteral("ServidorImagenesCodigoBarra")).trimmed();
    if (!base.isEmpty()) {
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        // The barcode is one part of the address, whatever it holds.
        const HttpClient::Response r = HttpClient::Get(base + QStringLiteral("UPC/") + HttpClient::EscapaParteUrl(barra) +
                                                       QStringLiteral(".png"));
        if (r.ok && r.status == 200 && !r.body.isEmpty() && QDir().mkpath(carpeta)) {
            QFile f(temporal);
            if (f.open(QIODevice::WriteOnly))
                f.write(r.body);
        }
    }
    if (!existe(temporal)) {
        LblMensaje = QStringLiteral("No se encontro la imagen para el Codigo ") + barra;
        return;
    }
    LblMensaje = QStringLiteral("Imagen descargada con exito...");
    const QImage descargada(temporal);
    QFile::remove(temporal);
    if (descargada.isNull())
        return; // a reply that is no picture leaves the panel as it was
    imglogo = descargada;
    Escalar_Imagen(imglogo, PicLogo);
    const QString final = carpeta + codigo + QStringLiteral(".jpg");
    if (imglogo.save(final, "JPG"))
        TxtFields[19].Texto = final;
}

void Articulo::CmdSubirWeb_Click()
{
    const QStringList archivos{NormalizarNombreImagen(NombreArchivoCodigo(TxtFields[0].Texto)) + QStringLiteral(".jpg")};
    QString carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (carpeta.isEmpty()) {
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"));
        carpeta = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    }
    QString nombre;
    if (!GuardarImagenArticulo(carpeta, Texto(QStringLiteral("RutaImagen")).trimmed(), TxtFields[0].Texto.trimmed(), false,
                               nombre, true))
        return;
    if (const auto& subir = VentanasRelacionadas::Instalados().SubirImagenesArticulo) {
        int cantidad = 0;
        QString mensaje;
        subir(archivos, cantidad, mensaje);
    }
}

void Articulo::cmdCopiarImagen_Click()
{
    if (const auto& copiar = VentanasRelacionadas::Instalados().CopiarImagenArticulos)
        copiar(Texto(QStringLiteral("RutaImagen")).trimmed(), mRutaImagenes, TxtFields[0].Texto.trimmed());
}

void Articulo::imglogo_DblClick()
{
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    if (ruta.isEmpty())
        return;
    if (const auto& ver = VentanasRelacionadas::Instalados().VerImagen)
        ver(ruta);
}

void Articulo::CmdImagenes_Click()
{
    if (mControlActivo)
        mControlActivo->Texto.clear();
    mControlActivo = &TxtFields[0];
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
