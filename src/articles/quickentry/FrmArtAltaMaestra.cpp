// The quick entry's outside lookups: the master barcode service, the product-information
// service (description, brand, unit, picture) and the reference prices of commerces.

#include "FrmArtAltaEstado.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ExtSistema.h"
#include "ExtUtil.h"
#include "HttpClient.h"
#include "JSON.h"
#include "articles/rules/ModBaseCodigos.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"

namespace {

// Colours passed to MensajeProceso together with the text: yellow for a lookup under way, switched
// off or without connection, green when the master knows the code, white when it does not.
const QColor Amarillo(255, 255, 0);
const QColor Verde(0, 255, 0);
const QColor Blanco(255, 255, 255);

QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }

// Cuts after whichever separator comes last, so both slash styles work: for "a/b\c.png" they stand
// at 1 and 3, and mid(4) gives "c.png". With no separator both searches give -1 and the whole name
// is returned; a name ending in a separator gives an empty text.
QString ParteArchivo(const QString& nombre)
{
    const qsizetype corte = qMax(nombre.lastIndexOf(QLatin1Char('/')), nombre.lastIndexOf(QLatin1Char('\\')));
    return nombre.mid(corte + 1);
}

} // namespace

// The default of qEnvironmentVariable applies only when a variable is not set; one that is set but
// empty leads to the .temp folder under the program folder, which mkpath creates when needed.
QString ArtAlta::ObtenerCarpetaTemp()
{
    const QString temp = qEnvironmentVariable("Temp", qEnvironmentVariable("TEMP"));
    if (!temp.isEmpty()) return temp;
    const QString carpeta = gExtUtil().AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral(".temp");
    QDir().mkpath(carpeta);
    return carpeta;
}

// Runs with URL_SERVICE and API_KEY as ObtenerDescMaestra2025 left them. The members are
// overwritten even when the call fails: info starts empty, so nothing of the previous product
// survives, though a reply that broke off halfway leaves the part already read.
bool ArtAlta::GetProductInfo(const QString& ean)
{
    ModServicioProductos::InfoProducto info;
    const bool ok = ModServicioProductos::GetProductInfo(URL_SERVICE, API_KEY, ean, info, ErrMessage);
    Description = info.Description;
    ImageLinkToDownload = info.ImageLinkToDownload;
    ImageName = info.ImageName;
    DescriptionBrand = info.DescriptionBrand;
    DescriptionUnitOfMeasurement = info.DescriptionUnitOfMeasurement;
    PreciosReferencia = info.Precios;
    return ok;
}

// Works in two modes. With llenarlist false it resets the form, fills it from the service and
// returns the description; with true it keeps the texts the caller has already placed, adds only
// prices and picture, and returns an empty text. A failed query is explained in LblProceso and
// also returns an empty text.
QString ArtAlta::ObtenerDescMaestra2025(const QString& codigo, bool pError, const QString& Mensaje, bool llenarlist)
{
    Q_UNUSED(pError);
    Q_UNUSED(Mensaje);
    try {
        if (!llenarlist) {
            // The code is written after Inicializa, so the field ends up holding it whatever the
            // reset does there.
            Inicializa();
            TxtFields[iCodigo].Texto = codigo;
        }
        Label9Tag = codigo;
        URL_SERVICE = Cfg(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
        if (URL_SERVICE.isEmpty()) URL_SERVICE = ModServicioProductos::DireccionPorDefecto();
        while (URL_SERVICE.endsWith(QLatin1Char('/'))) URL_SERVICE.chop(1);
        API_KEY = Cfg(QStringLiteral("WS_PRODUCTINFO_API_KEY")).trimmed();
        if (API_KEY.isEmpty()) API_KEY = ModServicioProductos::ClavePorDefecto();
        // Rows, marks and selection refer to each other by index, so they are cleared together.
        // This happens before the request, so a failed query leaves no prices of the previous
        // product on view.
        ListView1.clear();
        ListView1Marcas.clear();
        ListView1Seleccion = -1;
        LblProceso.clear();
        pDescription.clear();
        pDescriptionBrand.clear();
        pDescriptionUnitOfMeasurement.clear();
        pImageLinkToDownload.clear();
        pImageName.clear();
        MensajeProceso(QStringLiteral("Consultando Base Maestra..."), Amarillo);
        if (!GetProductInfo(codigo)) {
            LblProcesoVisible = true;
            LblProceso = QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: ") +
                         QStringLiteral("\r\n\r\n") + ErrMessage;
            if (Refresca) Refresca();
            return QString();
        }
        // Stays false when only the list is being filled, and the picture then goes to the
        // temporary folder.
        bool cacheUsable = false;
        if (!llenarlist) {
            TxtFields[iDescripcion].Texto = Description.toUpper();
            DescDe(QStringLiteral("idtipo"))->Texto = DescriptionBrand.toUpper();
            DescDe(QStringLiteral("IdUnidad"))->Texto = DescriptionUnitOfMeasurement.toUpper();
            pDescription = TxtFields[iDescripcion].Texto;
            pDescriptionBrand = DescDe(QStringLiteral("idtipo"))->Texto;
            pDescriptionUnitOfMeasurement = DescDe(QStringLiteral("IdUnidad"))->Texto;
            pImageLinkToDownload = ImageLinkToDownload;
            // Taken before ImageName is trimmed below, so pImageName keeps the name exactly as the
            // service sent it.
            pImageName = ImageName;
            // Only the file part of the reply's name counts: it never names another folder.
            ImageName = ParteArchivo(ImageName);
            // The cut is at the first dot, not the last: "foto.v2.png" becomes "foto.jpg". The
            // extension is fixed because the picture is requested as a JPG further down.
            const int punto = ImageName.indexOf(QLatin1Char('.'));
            if (punto >= 0) ImageName = ImageName.left(punto);
            ImageName += QStringLiteral(".jpg");
            const QString cache = Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed();
            cacheUsable = !cache.isEmpty() && QFileInfo(cache).isDir();
        }
        if (ChkBaseMaestra == 1) {
            const QString temp = ObtenerCarpetaTemp();
            const QString carpeta = cacheUsable ? Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed() : temp;
            // The name comes from the reply: only its file-name part is used.
            const QString nombre = ModImagenesArticulo::NombreArchivoCodigo(ParteArchivo(ImageName));
            // From here an empty ruta means "no picture": there was no usable file name, or the
            // download failed. A file already in the folder is used without asking the service
            // again. A failed picture does not stop the prices from being listed.
            QString ruta = nombre.isEmpty() ? QString() : gExtUtil().AgregaBarra(carpeta) + nombre;
            if (!ruta.isEmpty() && !QFileInfo(ruta).isFile()) {
                if (!ModServicioProductos::DownloadProductImage(URL_SERVICE, API_KEY, codigo, ruta, ErrMessage, true))
                    ruta.clear();
            }
            if (!ruta.isEmpty()) {
                // QImage is null when the file cannot be read as a picture; the current logo and
                // the RutaImagen field are then left as they were.
                const QImage img(ruta);
                if (!img.isNull()) {
                    imglogo = img;
                    SetTexto(QStringLiteral("RutaImagen"), ruta);
                    Escalar_Imagen(imglogo);
                }
            }
        }
        // Rows are added in the order of PreciosReferencia, so row i shows price i.
        // MarcaPreciosReferencia relies on that match and must run once the rows exist.
        for (const auto& p : PreciosReferencia) AddGetPriceListItem(p);
        MarcaPreciosReferencia(QDate::currentDate());
        if (Refresca) Refresca();
        return llenarlist ? QString() : pDescription;
    } catch (const ProgramError& e) {
        ModErrores::TratamientoErroresComun(e, 18, QStringLiteral("PerformSearch"));
        return QString();
    }
}

// Asks the master service first and turns to ObtenerDescMaestra2025 when that service cannot be
// reached or its reply has no description. pError becomes true for a blank or unknown code and
// false when the service is not configured; other paths leave it as the caller passed it, so it
// needs a value beforehand. A ProgramError is shown here and does not reach the caller.
QString ArtAlta::ObtenerDescMaestra(const QString& codigo, bool& pError, QString& Mensaje)
{
    if (!ModFormato::EsVerdadero(QString::number(ChkBaseMaestra), true)) {
        MensajeProceso(QStringLiteral("Consultando Base Maestra DESACTIVADA..."), Amarillo);
        return QString();
    }
    MensajeProceso(QStringLiteral("Consultando Base Maestra..."), Amarillo);
    const QString prefijo = Cfg(QStringLiteral("WSArticulos")).trimmed();
    if (prefijo.isEmpty()) {
        LblProceso = QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, Configuracion del "
                                    "Sistema, Solapa Articulos");
        pError = false;
        return QString();
    }
    if (codigo.trimmed().isEmpty()) {
        Mensaje = QStringLiteral("Debe informar el codigo.");
        MsgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al Operador"));
        pError = true;
        return QString();
    }
    // Announced before the blocking request, so this is the message in place if a ProgramError
    // ends the lookup before a later one replaces it.
    MensajeProceso(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"), Amarillo);
    QString resultado;
    try {
        const HttpClient::Response r = HttpClient::Get(prefijo + HttpClient::EscapaParteUrl(codigo.trimmed()));
        if (!r.ok) // the service cannot be reached: the product-information service answers instead
            return ObtenerDescMaestra2025(codigo, false, QString(), false);
        QString texto = r.text();
        // Without the brackets a list of one, [{"descripcion":"X"}], can be read as a plain
        // object, and an empty list "[]" becomes a blank text, which is treated as an unknown
        // code.
        texto.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        auto noExiste = [&] {
            pError = true;
            Mensaje = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");
            MensajeProceso(Mensaje, Blanco);
        };
        if (texto.trimmed().isEmpty()) {
            noExiste();
            return QString();
        }
        const JsonValue raiz = JSON::ParseJson(texto);
        if (!raiz.isObject())
            throw ProgramError(424, QStringLiteral("Object required"), QStringLiteral("ObtenerDescMaestra"));
        const QString descripcion = raiz.item(QStringLiteral("descripcion")).toText();
        if (!descripcion.trimmed().isEmpty()) {
            resultado = descripcion;
            QString dRubro = raiz.item(QStringLiteral("descRubro")).toText();
            QString dMarca = raiz.item(QStringLiteral("descMarca")).toText();
            QString dUnidad = raiz.item(QStringLiteral("descUnidad")).toText();
            // ElCodigo looks up each text in the named table; the fields receive its results and
            // the labels the texts themselves.
            const QString cRubro = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_rubros"), dRubro);
            const QString cMarca = ModBaseCodigos::ElCodigo(QStringLiteral("V_TA_TipoArticulo"), dMarca);
            const QString cUnidad = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_unidad"), dUnidad);
            SetTexto(QStringLiteral("idRubro"), cRubro);
            SetTexto(QStringLiteral("idTipo"), cMarca);
            SetTexto(QStringLiteral("idUnidad"), cUnidad);
            EtiquetaDe(QStringLiteral("idRubro"))->Texto = dRubro;
            EtiquetaDe(QStringLiteral("idTipo"))->Texto = dMarca;
            EtiquetaDe(QStringLiteral("idUnidad"))->Texto = dUnidad;
            MensajeProceso(QStringLiteral("Encontrado..."), Verde);
            // Called with llenarlist true so the fields just filled are kept. Its result is
            // ignored because that mode returns no description.
            ObtenerDescMaestra2025(codigo, false, QString(), true);
            return resultado;
        }
        resultado = ObtenerDescMaestra2025(codigo, false, QString(), false);
        noExiste();
        return resultado;
    } catch (const ProgramError& e) {
        ModErrores::MuestraError(e, std::nullopt, QStringLiteral("AltaArticulos"));
        return resultado;
    }
}

// The column order matters: ListView1_DblClick reads the address from index 5. An empty mark is
// added with every row so that ListView1 and ListView1Marcas keep the same length.
void ArtAlta::AddGetPriceListItem(const ModServicioProductos::ProductPrice& p)
{
    QStringList fila;
    fila << p.Commerce << p.PriceDate.toString(QStringLiteral("dd/MM/yy"))
         << QStringLiteral("$ ") + p.CurrentPrice.toString(2).replace(QLatin1Char('.'), ModFormato::SeparadorDecimal())
         << QString::number(p.AvailableQuantity) << (p.IsAvailable ? QStringLiteral("SI") : QStringLiteral("NO")) << p.Url;
    ListView1.push_back(fila);
    ListView1Marcas.push_back({});
}

// A row outside the list is ignored. The whole mark is replaced, so the last call for a row
// decides both its colour and its bold.
void ArtAlta::PaintListviewItem(int Fila, long Color, bool Negrita)
{
    if (Fila < 0 || Fila >= ListView1Marcas.size()) return;
    ListView1Marcas[Fila] = {Color, Negrita};
}

// Gives colour 255 to offers that are five or more days old, out of stock or unavailable. With Hoy
// on the 10th, a price of the 5th is marked and one of the 6th is not.
void ArtAlta::MarcaPreciosReferencia(const QDate& Hoy)
{
    int barata = -1;
    Currency menor;
    for (int i = 0; i < PreciosReferencia.size() && i < ListView1.size(); ++i) {
        const auto& p = PreciosReferencia[i];
        if (p.PriceDate.daysTo(Hoy) >= 5 || p.AvailableQuantity == 0 || !p.IsAvailable) PaintListviewItem(i, 255, false);
        // The comparison is strict, so the first of equal prices wins: 120, 100, 100 selects row
        // 1. Until a candidate has been found, menor is zero and the first one is accepted.
        if (p.PriceDate >= Hoy && p.AvailableQuantity > 0 && p.IsAvailable && (menor.isZero() || p.CurrentPrice < menor)) {
            menor = p.CurrentPrice;
            barata = i;
        }
    }
    // The winner never carries the 255 mark, since its date, stock and availability already rule
    // out all three conditions for it.
    if (barata >= 0) PaintListviewItem(barata, 65280, true);
}

// An icon already on disk counts as success without a request. Otherwise the address and key set
// by ObtenerDescMaestra2025 are needed, so a lookup must have run before. The reason for a failure
// is dropped; the caller sees only false.
bool ArtAlta::TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
{
    if (QFileInfo(iconFile).isFile()) return true;
    QString error;
    return ModServicioProductos::DownloadCommerceFavIcon(URL_SERVICE, API_KEY, commerce, iconFile, error, true);
}

void ArtAlta::ListView1_DblClick()
{
    // The selection is -1 after each new lookup, so a double click with no row chosen ends here.
    if (ListView1Seleccion < 0 || ListView1Seleccion >= ListView1.size()) {
        MsgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"),
               MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
        return;
    }
    const QString url = ListView1[ListView1Seleccion].value(5).trimmed();
    const QUrl u(url);
    // Only a web address is handed to the system.
    if (!u.isValid() || (u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
                         u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0))
        return;
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), url, QString(), QString(), 0);
}
