/*
 * Asks the product-information service for data, pictures and icons, and turns what comes back
 * into filled structures or files. GetProductInfo checks the connection, then the HTTP status, and
 * only then passes the body to LeeRespuesta, whose small readers raise an error on a member of the
 * wrong kind. Both downloads build their address and end in Descarga, which writes the body to
 * disk. Errors raised while reading a reply or escaping an icon address are caught here and become
 * a false result with a text. Nothing is remembered between calls: address and key arrive with
 * each one.
 */
#include "ModServicioProductos.h"

#include <QByteArray>
#include <QFile>

#include "ExtUtil.h"
#include "HttpClient.h"
#include "JSON.h"
#include "ProgramError.h"

namespace ModServicioProductos {

namespace {

constexpr long ErrUrlLarga = -2147166464; // object-error base + 55040

// Why the service gave no reply, in the system's words; the transfer library's own goes to the
// error log.
QString SinRespuesta(const HttpClient::Response& r, const QString& rutina)
{
    AppendErrorLogLine(gExtUtil().ArchivoErrores(), rutina, r.error, 0);
    return r.timedOut ? QStringLiteral("El servicio de productos no respondió a tiempo.")
                      : QStringLiteral("No se pudo conectar con el servicio de productos.");
}

QString EstadoHttp(long estado)
{
    return QStringLiteral("El servicio de productos respondió con un error (estado HTTP ") + QString::number(estado)
        + QStringLiteral(").");
}

// A member that must be a text: absent or null read as "" (Nula says whether null is refused).
QString TextoDe(const JsonValue& padre, const QString& nombre, bool NulaEsError = false)
{
    const JsonValue v = padre.item(nombre);
    // Refusal of null is asked for only by the description; the other texts may be absent.
    if (v.isNull() && NulaEsError)
        throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("GetProductInfo"));
    // Only objects and lists are refused; a number, for instance, goes on to toText.
    if (v.isObject() || v.isList())
        throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("GetProductInfo"));
    return v.toText();
}

// Reads by fixed position and ignores what follows the day: "2024-03-15T10:00:00" gives 2024, 3
// and 15. Parts that are not numbers become 0, which makes the date invalid, so an empty or
// malformed text raises Type mismatch.
QDate FechaDe(const QString& t)
{
    const int d = t.mid(8, 2).toInt();
    const int m = t.mid(5, 2).toInt();
    const int a = t.mid(0, 4).toInt();
    const QDate f(a, m, d);
    if (!f.isValid())
        throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("GetProductInfo"));
    return f;
}

// The file is opened only after a reply of status 200, so a failed request leaves an existing file
// untouched. A write of fewer bytes than the body counts as a failure.
bool Descarga(const QString& url, const QString& Filename, QString& ErrMessage)
{
    ErrMessage.clear();
    const HttpClient::Response r = HttpClient::Get(url);
    if (!r.ok) {
        ErrMessage = SinRespuesta(r, QStringLiteral("Descarga"));
        return false;
    }
    if (r.status != 200) {
        ErrMessage = EstadoHttp(r.status);
        return false;
    }
    QFile f(Filename);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(r.body) != r.body.size()) {
        ErrMessage = f.errorString();
        return false;
    }
    return true;
}

// Judges one UTF-8 byte, not a character. Everything from 0x7F up is unsafe, so each byte of an
// accented letter is escaped. "%" is unsafe too, which means text that is already escaped gets
// escaped again: "%20" becomes "%2520".
bool Inseguro(ushort c)
{
    if (c <= 0x20 || c >= 0x7F) return true;
    return QStringLiteral("%\"<>\\^`{|}").contains(QChar(c));
}

} // namespace

QString DireccionPorDefecto() { return QStringLiteral("http://localhost:5712/api/v1"); }
QString ClavePorDefecto() { return QString(); }

bool LeeRespuesta(const QString& texto, InfoProducto& Info, QString& ErrMessage)
{
    ErrMessage.clear();
    try {
        // The kind of reply is decided by searching the raw text, data before error. A body with
        // neither marker is itself returned as the reason.
        if (texto.contains(QStringLiteral("{\"data\":"), Qt::CaseInsensitive)) {
            const JsonValue raiz = JSON::ParseJson(texto);
            if (raiz.isNothing()) {
                ErrMessage = QStringLiteral("La respuesta del servicio de productos no se puede leer.");
                return false;
            }
            const JsonValue data = raiz.item(QStringLiteral("data"));
            Info.Description = TextoDe(data, QStringLiteral("description"), true);
            Info.ImageLinkToDownload = TextoDe(data, QStringLiteral("imageLinkToDownload"));
            Info.ImageName = TextoDe(data, QStringLiteral("imageName"));
            Info.DescriptionBrand = TextoDe(data, QStringLiteral("descriptionBrand"));
            Info.DescriptionUnitOfMeasurement = TextoDe(data, QStringLiteral("descriptionUnitOfMeasurement"));
            // Emptied first, so an Info used for an earlier product does not keep its old offers.
            Info.Precios.clear();
            const JsonValue precios = data.item(QStringLiteral("prices"));
            // The list is required: a missing or null "prices" fails the whole reply, while an
            // empty list is accepted and gives no offers.
            if (!precios.isList())
                throw ProgramError(424, QStringLiteral("Object required"), QStringLiteral("GetProductInfo"));
            // Positions in a JsonValue list are counted from 1 here. One offer with a bad date or
            // text fails the whole reply, with the earlier offers already in Info.Precios.
            for (int i = 1; i <= precios.count(); ++i) {
                const JsonValue p = precios.item(i);
                ProductPrice r;
                r.Commerce = TextoDe(p, QStringLiteral("commerce"));
                r.PriceDate = FechaDe(TextoDe(p, QStringLiteral("priceDate")));
                r.IsAvailable = p.item(QStringLiteral("isAvailable")).toBool();
                r.AvailableQuantity = p.item(QStringLiteral("availableQuantity")).toLong();
                r.CurrentPrice = p.item(QStringLiteral("currentPrice")).toCurrency();
                r.Url = TextoDe(p, QStringLiteral("url"));
                Info.Precios.push_back(r);
            }
            return true;
        }
        if (texto.contains(QStringLiteral("{\"error\":"), Qt::CaseInsensitive)) {
            const JsonValue raiz = JSON::ParseJson(texto);
            const QString mensaje = raiz.item(QStringLiteral("error")).item(QStringLiteral("message")).toText();
            // The known "not found" message is replaced by a text for the operator, whatever its
            // case. Other messages pass unchanged, and a blank one gives way to the whole body.
            if (mensaje.compare(QLatin1String("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
                ErrMessage = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");
            else
                ErrMessage = mensaje.trimmed().isEmpty() ? texto : mensaje;
            return false;
        }
        ErrMessage = texto;
        return false;
    } catch (...) {
        // A reply not of the service's form: the reader's own words go to the log.
        AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("GetProductInfo"),
                           ToProgramError(std::current_exception()).description(), 0);
        ErrMessage = QStringLiteral("La respuesta del servicio de productos no tiene la forma esperada.");
        return false;
    }
}

bool GetProductInfo(const QString& Base, const QString& Clave, const QString& ean, InfoProducto& Info,
                    QString& ErrMessage)
{
    ErrMessage.clear();
    const HttpClient::Response r = HttpClient::Get(Base + QStringLiteral("/ProductInfo/") +
                                                   HttpClient::EscapaParteUrl(ean) + QStringLiteral("?ApiKey=") +
                                                   HttpClient::EscapaParteUrl(Clave));
    if (!r.ok) {
        ErrMessage = SinRespuesta(r, QStringLiteral("GetProductInfo"));
        return false;
    }
    // The body of any other status is not read, so the service's own error object is recognised
    // only in a reply of status 200.
    if (r.status != 200) {
        ErrMessage = EstadoHttp(r.status);
        return false;
    }
    return LeeRespuesta(r.text(), Info, ErrMessage);
}

bool DownloadProductImage(const QString& Base, const QString& Clave, const QString& ean, const QString& Filename,
                          QString& ErrMessage, bool ComoJpg)
{
    QString url = Base + QStringLiteral("/ProductImage/") + HttpClient::EscapaParteUrl(ean) + QStringLiteral("?ApiKey=") +
                  HttpClient::EscapaParteUrl(Clave);
    // Joined with "&" because the address already has its query, opened by ApiKey.
    if (ComoJpg) url += QStringLiteral("&format=JPG");
    return Descarga(url, Filename, ErrMessage);
}

bool DownloadCommerceFavIcon(const QString& Base, const QString& Clave, const QString& commerce,
                             const QString& Filename, QString& ErrMessage, bool ComoIco)
{
    ErrMessage.clear();
    // The commerce goes in unescaped because URLEncode below handles everything before the "?";
    // escaping it here as well would turn its "%" into "%25". "Don José" ends as
    // "Don%20Jos%C3%A9", and the "/" and ":" of the address are left as they are.
    QString url = Base + QStringLiteral("/CommerceFavIcon/") + commerce + QStringLiteral("?ApiKey=") +
                  HttpClient::EscapaParteUrl(Clave);
    if (ComoIco) url += QStringLiteral("&format=ICO");
    try {
        url = URLEncode(url, true);
    } catch (const ProgramError& e) {
        ErrMessage = e.description();
        return false;
    }
    return Descarga(url, Filename, ErrMessage);
}

QString URLEncode(const QString& texto, bool Mas)
{
    // The length is measured before escaping: 2048 characters pass, 2049 raise the error, and the
    // result may be longer than the limit.
    if (texto.size() > 2048)
        throw ProgramError(ErrUrlLarga, QStringLiteral("URL parameter too long"), QStringLiteral("URLUtility.URLEncode"));
    qsizetype fin = texto.size();
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) == QLatin1Char('?') || texto.at(i) == QLatin1Char('#')) {
            fin = i;
            break;
        }
    QString out;
    const QByteArray parte = texto.left(fin).toUtf8();
    for (char ch : parte) {
        // The cast keeps the byte between 0 and 255 where char is signed, so "ñ" (bytes C3 B1)
        // gives "%C3%B1". Small values are padded to two digits: a line feed gives "%0A".
        const auto c = static_cast<unsigned char>(ch);
        if (Inseguro(c))
            out += QLatin1Char('%') + QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QLatin1Char(ch);
    }
    out += texto.mid(fin);
    // These replacements cover the query too. "+" goes first, or the ones made from blanks would
    // be escaped as well. Blanks before the query are already "%20" by now: "a b+c?q=x y" gives
    // "a%20b%2Bc?q=x+y".
    if (Mas) {
        out.replace(QLatin1Char('+'), QStringLiteral("%2B"));
        out.replace(QLatin1Char(' '), QLatin1Char('+'));
    }
    return out;
}

QString URLDecode(const QString& texto, bool Mas)
{
    QString t = texto;
    // Must come before the percent decoding, so that an escaped plus survives: "a%2Bb+c" becomes
    // "a%2Bb c" and then "a+b c". In the other order both would end as blanks.
    if (Mas) t.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QString::fromUtf8(QByteArray::fromPercentEncoding(t.toUtf8()));
}

} // namespace ModServicioProductos
