// The standard article form's picture panel: the look-up of the article's picture and the commands
// that choose, paste, download, publish, copy, view and remove it (their common steps are the
// picture box's, CajaImagenArticulo).
#include "Articulo.h"

#include <QDir>
#include <QFile>

#include "HttpClient.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "Paths.h"
#include "ProgramError.h"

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
    const QString miniatura = MiniaturaNombrada(ValorTexto(*mRegistro, QStringLiteral("RutaImagen")), carpeta, codigo);
    if (!miniatura.isEmpty()) {
        AsignarFoto(miniatura);
        return;
    }
    if (carpeta.isEmpty() || codigo.isEmpty())
        return;
    const QString f = BuscaArchivoImagen(Paths::AgregaBarra(carpeta), codigo);
    if (!f.isEmpty()) {
        AsignarFoto(f);
        SetTexto(QStringLiteral("RutaImagen"), f);
    }
}

void Articulo::Escalar_Imagen(const QImage& Img1, QImage& Destino)
{
    PintaEnCaja(Img1, Destino, AnchoPicLogo, AltoPicLogo, Qt::white);
}

void Articulo::AsignarFoto(const QString& Imagen)
{
    if (!ModFechas::ExisteArchivo(Imagen)) {
        imglogoToolTip = QStringLiteral("No existe el archivo...");
        return;
    }
    if (!LeeFoto(Imagen))
        return;
    imglogoToolTip = Imagen;
    Escalar_Imagen(imglogo, PicLogo);
}

void Articulo::CmdBuscar_Click()
{
    try {
        const QString ruta = EligeRutaImagen(QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Jpeg;*.Gif;*.ico"));
        if (ruta.isEmpty())
            return;
        LblMensaje.clear();
        AsignarFoto(ruta);
        mImagenModificada = true;
        subeImagen(false);
    } catch (const ProgramError&) {
        // ends the command without a message
    }
}

void Articulo::CmdPegar_Click()
{
    const QString carpeta = CarpetaArchivos();
    const QString ruta = carpeta + QStringLiteral("TMP_") + NormalizarNombreImagen(NombreArchivoCodigo(TxtFields[0].Texto)) +
                         QStringLiteral(".jpg");
    if (!PegaEnArchivo(carpeta, ruta, mImagenModificada))
        return;
    TxtFields[19].Texto = ruta;
    imglogo = QImage(ruta);
    Escalar_Imagen(imglogo, PicLogo);
    subeImagen(false);
}

void Articulo::cmdQuitar_Click()
{
    if (imglogo.isNull() && PicLogo.isNull() && Texto(QStringLiteral("RutaImagen")).trimmed().isEmpty()) {
        LblMensaje = SinImagenPara(QStringLiteral("quitar"));
        return;
    }
    // The box goes blank with the picture: what it still showed would be saved as nothing.
    imglogo = QImage();
    PicLogo = QImage();
    imglogoToolTip.clear();
    SetTexto(QStringLiteral("RutaImagen"), QString());
    LblMensaje = QStringLiteral("Imagen quitada del artículo.");
}

void Articulo::cmdDescargar_Click()
{
    const QString barra = CodigoBarraDescarga(mGrabando, Texto(QStringLiteral("CodigoBarra")));
    if (barra.isEmpty())
        return;
    SetTexto(QStringLiteral("CodigoBarra"), barra);
    const QString carpeta = CarpetaArchivos();
    const QString codigo = NombreArchivoCodigo(TxtFields[0].Texto);
    const QString temporal = carpeta + QStringLiteral("TMP_") + codigo + QStringLiteral(".jpg");
    // The folder is never empty here (the program folder stands for a missing images folder).
    if (!DescargaPorCodigoBarra(barra, carpeta, temporal, HttpClient::Timeouts()))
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
    const QString final = carpeta + codigo + QStringLiteral(".jpg");
    if (imglogo.save(final, "JPG"))
        TxtFields[19].Texto = final;
}

void Articulo::subeImagen(bool avisa)
{
    SubeImagenWeb(NombreArchivoCodigo(TxtFields[0].Texto), TxtFields[0].Texto.trimmed(),
                  Texto(QStringLiteral("RutaImagen")).trimmed(), avisa);
}

void Articulo::CmdSubirWeb_Click() { subeImagen(true); }

void Articulo::cmdCopiarImagen_Click()
{
    CopiaImagen(Texto(QStringLiteral("RutaImagen")).trimmed(), mRutaImagenes, TxtFields[0].Texto.trimmed());
}

void Articulo::imglogo_DblClick() { VerImagen(Texto(QStringLiteral("RutaImagen"))); }

void Articulo::CmdImagenes_Click()
{
    if (mControlActivo)
        mControlActivo->Texto.clear();
    mControlActivo = &TxtFields[0];
    ConsultaConImagen([this] { ConsultaCampo(); });
}
