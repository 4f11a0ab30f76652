// The retail form's article picture: the look-up by code, the painting into the picture box, and
// the picture and web tools of the form's right-hand column.
#include "ArticuloSuper.h"

#include <QFile>

#include "ExtSistema.h"
#include "HttpClient.h"
#include "ModFormato.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "Paths.h"
#include "ProgramError.h"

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
    const QString miniatura = MiniaturaNombrada(ValorTexto(*LrcsArticulo, QStringLiteral("RutaImagen")), a, c);
    if (!miniatura.isEmpty()) {
        AsignarFoto(miniatura);
        return;
    }
    const QString f = BuscaArchivoImagen(Paths::AgregaBarra(a), c);
    if (!f.isEmpty()) {
        AsignarFoto(f);
        SetTexto(QStringLiteral("RutaImagen"), f);
        return;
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
    if (!LeeFoto(Imagen.trimmed().remove(QLatin1Char('"'))))
        return;
    Escalar_Imagen(imglogo, PicLogo);
    imglogoToolTip = Imagen;
}

void ArticuloSuper::Escalar_Imagen(const QImage& Img1, QImage& Destino)
{
    PintaEnCaja(Img1, Destino, AnchoPicLogo, AltoPicLogo, Qt::transparent);
}

// ---- choosing and removing ------------------------------------------------------------------------

void ArticuloSuper::CmdBuscar_Click()
{
    try {
        const QString ruta = EligeRutaImagen(QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"));
        if (ruta.isEmpty())
            return;
        LblMensaje.clear();
        ImagenQuitadaCodigo.clear();
        AsignarFoto(ruta.trimmed());
        ImagenModificada = true;
        SubeImagenWeb(CodigoImagen(), TxtFields[0].Texto.trimmed(), Texto(QStringLiteral("RutaImagen")).trimmed(), false);
    } catch (const ProgramError&) {
        // ends the command without a message
    }
}

void ArticuloSuper::cmdQuitar_Click()
{
    if (imglogo.isNull() && PicLogo.isNull() && Texto(QStringLiteral("RutaImagen")).trimmed().isEmpty()) {
        LblMensaje = SinImagenPara(QStringLiteral("quitar"));
        return;
    }
    imglogo = QImage();
    PicLogo = QImage();
    SetTexto(QStringLiteral("RutaImagen"), QString());
    // The files go when the article is saved: until then the removal can still be abandoned.
    ImagenQuitadaCodigo = TxtFields[0].Texto.trimmed();
    LblMensaje = QStringLiteral("Imagen quitada: sus archivos se borran al grabar el artículo.");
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
    if (!PegaEnArchivo(carpeta, temporal, ImagenModificada))
        return;
    SetTexto(QStringLiteral("RutaImagen"), temporal);
    ImagenQuitadaCodigo.clear();
    imglogo = QImage(temporal);
    Escalar_Imagen(imglogo, PicLogo);
    SubeImagenWeb(CodigoImagen(), TxtFields[0].Texto.trimmed(), temporal, false);
}

void ArticuloSuper::cmdDescargar_Click()
{
    const QString barra = CodigoBarraDescarga(Grabando, Texto(QStringLiteral("CodigoBarra")));
    if (barra.isEmpty())
        return;
    SetTexto(QStringLiteral("CodigoBarra"), barra);
    const QString carpeta = RutaAbsolutaImagenes(CarpetaImagenes);
    const QString temporal = carpeta + QStringLiteral("TMP_") + CodigoImagen() + QStringLiteral(".jpg");
    if (!DescargaPorCodigoBarra(barra, carpeta, temporal, tiemposDescarga()))
        return;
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
    SubeImagenWeb(CodigoImagen(), TxtFields[0].Texto.trimmed(), Texto(QStringLiteral("RutaImagen")).trimmed(), true);
}

void ArticuloSuper::cmdCopiarImagen_Click()
{
    CopiaImagen(Texto(QStringLiteral("RutaImagen")).trimmed(), CarpetaImagenes, TxtFields[0].Texto.trimmed());
}

void ArticuloSuper::imglogo_Click()
{
    const QString ruta = Texto(QStringLiteral("RutaImagen"));
    if (ruta.trimmed().isEmpty())
        return;
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), ruta);
}

void ArticuloSuper::imglogo_DblClick() { VerImagen(Texto(QStringLiteral("RutaImagen"))); }

void ArticuloSuper::CmdGoogle_Click() { BuscaEnLaWebDe(Texto(QStringLiteral("Descripcion"))); }

void ArticuloSuper::CmdImagenes_Click()
{
    if (ControlActivo)
        ControlActivo->Texto.clear();
    ControlActivo = &TxtFields[0];
    ConsultaConImagen([this] { ConsultaCampo(); });
}
