#include "EnlacesPublicos.h"

#include <QStringList>

#include <chrono>
#include <future>

#include "DB_Dll.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "JSON.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ModKesaCore.h"
#include "ExtSistema.h"
#include "Operator.h"
#include "ProgramError.h"

namespace EnlacesPublicos {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kAviso = QStringLiteral("Aviso");

HttpClient::Timeouts& tiempos()
{
    static HttpClient::Timeouts t;
    return t;
}

QString cfg(const QString& clave)
{
    return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS")).trimmed();
}

long numero(const QString& t)
{
    const ExtUtil& u = gExtUtil();
    if (!u.EsNumero(t.trimmed())) return 0;
    return u.ValorLong(t.trimmed());
}

QString rutaPublica(const DatosEnlace& d)
{
    QString r = d.rutaWeb.trimmed();
    if (r.isEmpty()) r = cfg(QStringLiteral("CATALOGOS-RutaWeb"));
    return r;
}

QString sinBarrasFinales(QString t)
{
    while (t.endsWith(QLatin1Char('/'))) t.chop(1);
    return t;
}

QString sinBarrasIniciales(QString t)
{
    while (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    return t;
}

void aviso(const QString& t)
{
    MsgBox(t, MsgBoxStyle::Exclamation, kAviso);
}

QString textoEstado(long s)
{
    switch (s) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 204: return QStringLiteral("No Content");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 303: return QStringLiteral("See Other");
    case 307: return QStringLiteral("Temporary Redirect");
    case 308: return QStringLiteral("Permanent Redirect");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    default: return QString();
    }
}

// A member of the reply read as text; a member that cannot be read counts as absent.
bool leeTexto(const JsonValue& o, const QString& clave, QString& valor)
{
    try {
        if (!o.exists(clave)) return false;
        valor = o.item(clave).toText().trimmed();
        return true;
    } catch (const ProgramError&) {
        return false;
    }
}

} // namespace

void SetTiempos(const HttpClient::Timeouts& t)
{
    tiempos() = t;
}

QString ApiKeyPorDefecto()
{
    return QStringLiteral("Qm3vTr8LpXw2NcZk5HsYd7FgJa1UeRb9Ko4WnPt6Vx0=");
}

QString ObtenerIdWeb(const DatosEnlace& d)
{
    QString r = rutaPublica(d);
    if (r.isEmpty()) return QString();
    for (QChar corte : {QLatin1Char('?'), QLatin1Char('#')}) {
        const int p = r.indexOf(corte);
        if (p >= 0) r = r.left(p);
    }
    r = sinBarrasFinales(r);
    const int esquema = r.indexOf(QLatin1String("://"));
    if (esquema >= 0) {
        const int barra = r.indexOf(QLatin1Char('/'), esquema + 3);
        if (barra < 0) return QString();
        r = r.mid(barra + 1);
    }
    const QStringList seg = sinBarrasIniciales(r).split(QLatin1Char('/'));
    if (seg.isEmpty() || (seg.size() == 1 && seg.first().isEmpty())) return QString();
    if (seg.size() == 1) return seg.first().trimmed();
    if (!gExtUtil().EsNumero(seg.last().trimmed())) return seg.last().trimmed();
    return seg.at(seg.size() - 2).trimmed();
}

long ObtenerIdBase(const DatosEnlace& d)
{
    QString r = rutaPublica(d);
    if (!r.isEmpty()) {
        r = sinBarrasFinales(r);
        const int esquema = r.indexOf(QLatin1String("://"));
        if (esquema >= 0) {
            r = r.mid(esquema + 3);
            const int barra = r.indexOf(QLatin1Char('/'));
            if (barra >= 0) r = r.mid(barra + 1);
        }
        const QStringList seg = sinBarrasIniciales(r).split(QLatin1Char('/'));
        if (seg.size() >= 2 && gExtUtil().EsNumero(seg.last().trimmed())) return numero(seg.last());
    }
    QString id = d.idBase.trimmed();
    if (id.isEmpty()) id = cfg(QStringLiteral("KESACORE_IDBASE"));
    return numero(id);
}

QString OrigenUrlServicio(const QString& Url)
{
    QString t = Url.trimmed();
    if (t.isEmpty()) return QString();
    t = sinBarrasFinales(t);
    const int esquema = t.indexOf(QLatin1String("://"));
    if (esquema >= 0) {
        const int barra = t.indexOf(QLatin1Char('/'), esquema + 3);
        if (barra >= 0) t = t.left(barra);
    }
    return t.trimmed();
}

QString UrlBaseKesaCore(const DatosEnlace& d)
{
    QString r = rutaPublica(d);
    if (r.isEmpty()) r = ModConfiguracion::CfgKX(QStringLiteral("KESACORE_URL")).trimmed();
    if (r.isEmpty()) r = QStringLiteral("https://") + ModKesaCore::gHostCentral + QStringLiteral("/");
    return OrigenUrlServicio(r);
}

QString ApiKeyKesaCore()
{
    const QString k = ModConfiguracion::CfgKX(QStringLiteral("KESACORE_BACKUP_APIKEY")).trimmed();
    return k.isEmpty() ? ApiKeyPorDefecto() : k;
}

QString UrlConHostCentral(const QString& Url)
{
    const QString t = Url.trimmed();
    if (t.isEmpty()) return QString();
    const int esquema = t.indexOf(QLatin1String("://"));
    if (esquema < 0) return t;
    const int barra = t.indexOf(QLatin1Char('/'), esquema + 3);
    return t.left(esquema + 3) + ModKesaCore::gHostCentral + (barra < 0 ? QString() : t.mid(barra));
}

QString MensajeErrorEnlace(long Status, const QString& StatusTexto, const QString& Url, const QString& Respuesta)
{
    QString r = Respuesta.trimmed();
    if (r.size() > 250) r = r.left(250) + QStringLiteral("...");
    QString primera;
    switch (Status) {
    case 400: primera = QStringLiteral("KesaCore rechazo la solicitud del enlace publico (HTTP 400)."); break;
    case 401: primera = QStringLiteral("KesaCore rechazo la autenticacion para el enlace publico (HTTP 401)."); break;
    case 403: primera = QStringLiteral("KesaCore no autorizo este IdWeb/IdBase para el enlace publico (HTTP 403)."); break;
    case 404: primera = QStringLiteral("No se encontro el endpoint de enlaces publicos en KesaCore (HTTP 404)."); break;
    case 500: primera = QStringLiteral("KesaCore devolvio un error interno al generar el enlace publico (HTTP 500)."); break;
    default:
        primera = QStringLiteral("No se pudo obtener el enlace publico del catalogo. HTTP ") + QString::number(Status)
                  + QStringLiteral(" ") + StatusTexto.trimmed();
    }
    QStringList l{primera};
    if (!r.isEmpty()) l << r;
    l << QStringLiteral("URL: ") + Url;
    return l.join(kCRLF);
}

QString SolicitarEnlacePublico(const DatosEnlace& d, const QString& Tipo, const QString& IdWeb, long IdBase,
                               long IdReferencia, QString& MensajeError)
{
    MensajeError.clear();
    try {
        const QString base = UrlBaseKesaCore(d);
        if (base.isEmpty()) {
            MensajeError = QStringLiteral("No esta configurada la URL base de KesaCore (KESACORE_API_BASE / KESACORE_URL).");
            return QString();
        }
        const QString clave = ApiKeyKesaCore();
        if (clave.isEmpty()) {
            MensajeError = QStringLiteral("No esta configurada la credencial de KesaCore (KESACORE_BACKUP_APIKEY / "
                                          "KESACORE_API_KEY).");
            return QString();
        }
        QString baseDatos = ModGlobal::gDB().gDBName.trimmed();
        if (baseDatos.isEmpty()) baseDatos = d.dbName.trimmed();
        if (baseDatos.isEmpty()) {
            MensajeError = QStringLiteral("No esta disponible el nombre real de la base activa.");
            return QString();
        }
        const QString tipo = Tipo.trimmed().toLower();
        if (tipo.isEmpty()) MensajeError = QStringLiteral("Falta el tipo de recurso publico.");
        else if (IdWeb.trimmed().isEmpty()) MensajeError = QStringLiteral("Falta IdWeb para solicitar el enlace publico.");
        else if (IdBase <= 0) MensajeError = QStringLiteral("Falta IdBase para solicitar el enlace publico.");
        else if (IdReferencia <= 0)
            MensajeError = QStringLiteral("Falta Id de referencia para solicitar el enlace publico.");
        if (!MensajeError.isEmpty()) return QString();

        const QString url = base + QStringLiteral("/api/public-links/") + tipo + QStringLiteral("/") + IdWeb.trimmed()
                            + QStringLiteral("/") + QString::number(IdBase) + QStringLiteral("/")
                            + QString::number(IdReferencia);
        HttpClient::Request pedido;
        pedido.method = QStringLiteral("GET");
        pedido.url = url;
        pedido.followRedirects = false;
        pedido.timeouts = tiempos();
        pedido.headers = {{"Accept", "application/json"}, {"X-Api-Key", clave.toUtf8()},
                          {"X-Kesa-Database", baseDatos.toUtf8()}};
        // Sent aside and waited for in quarter-second slices, the windows answering meanwhile.
        std::future<HttpClient::Response> espera =
            std::async(std::launch::async, [pedido] { return HttpClient::Send(pedido); });
        while (espera.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready) Eventos::Procesa();
        const HttpClient::Response r = espera.get();
        if (!r.ok) throw ProgramError(-2147012894, r.error, QStringLiteral("WinHttp.WinHttpRequest"));
        if (r.status != 200) {
            MensajeError = MensajeErrorEnlace(r.status, textoEstado(r.status), url, r.text());
            return QString();
        }
        const QString texto = r.text().trimmed();
        if (texto.isEmpty()) {
            MensajeError = QStringLiteral("KesaCore respondio sin datos.");
            return QString();
        }
        const JsonValue o = JSON::ParseJson(texto);
        if (!o.isObject()) {
            MensajeError = QStringLiteral("KesaCore devolvio un JSON invalido.");
            return QString();
        }
        bool ok = false;
        try {
            ok = o.exists(QStringLiteral("ok")) && o.item(QStringLiteral("ok")).toBool();
        } catch (const ProgramError&) {
            ok = false;
        }
        QString enlace, mensaje;
        leeTexto(o, QStringLiteral("url"), enlace);
        if (!leeTexto(o, QStringLiteral("message"), mensaje)) leeTexto(o, QStringLiteral("error"), mensaje);
        if (ok) {
            // Only a web address is a public link: a reply naming a file or a program is refused.
            const QString publica = UrlConHostCentral(enlace);
            if (!ExtSistema::EsDireccionWeb(publica)) {
                MensajeError = QStringLiteral("KesaCore no devolvio una URL publica valida.");
                return QString();
            }
            return publica;
        }
        MensajeError = mensaje.isEmpty() ? QStringLiteral("KesaCore no indico exito al obtener el enlace publico.") : mensaje;
        return QString();
    } catch (const ProgramError& e) {
        MensajeError = QStringLiteral("No se pudo obtener el enlace publico del catalogo.") + kCRLF + e.description();
        return QString();
    }
}

QString ObtenerUrlPublicaCatalogo(const DatosEnlace& d, const QString& IdWeb, long idBase, long idCatalogo,
                                  QString& mensajeError)
{
    return SolicitarEnlacePublico(d, QStringLiteral("catalogo"), IdWeb, idBase, idCatalogo, mensajeError);
}

QString ObtenerUrlPublicaCarrito(const DatosEnlace& d, const QString& IdWeb, long idBase, long IdReferencia,
                                 QString& mensajeError)
{
    return SolicitarEnlacePublico(d, QStringLiteral("carrito"), IdWeb, idBase, IdReferencia, mensajeError);
}

void GeneraLink(DatosEnlace& d, bool& Ejecuta)
{
    try {
        const long catalogo = numero(d.catalogo);
        if (d.chkCfgCatalogoWeb) {
            if (catalogo <= 0) {
                aviso(QStringLiteral("Debe seleccionar un catalogo valido antes de generar el enlace publico."));
                return;
            }
            const QString idWeb = ObtenerIdWeb(d);
            if (idWeb.trimmed().isEmpty()) {
                aviso(QStringLiteral("No se pudo determinar el IdWeb a partir de la ruta publica configurada en "
                                     "CATALOGOS-RutaWeb."));
                return;
            }
            const long idBase = ObtenerIdBase(d);
            if (idBase <= 0) {
                aviso(QStringLiteral("No se pudo determinar el IdBase del catalogo. Verifique la configuracion IDBASE."));
                return;
            }
            d.txtLink.clear();
            QString error;
            const QString enlace = ObtenerUrlPublicaCatalogo(d, idWeb, idBase, catalogo, error);
            if (!enlace.trimmed().isEmpty()) {
                d.txtLink = enlace;
                if (Ejecuta) ExtSistema().AbreDireccionWeb(d.txtLink);
            } else {
                aviso(error.trimmed().isEmpty() ? QStringLiteral("No se pudo obtener el enlace publico del catalogo.") : error);
            }
            return;
        }
        if (d.txtLink.isEmpty()) {
            const QString cuenta = QString::number(numero(cfg(QStringLiteral("FTP_CODIGOCTA"))));
            QString cola = QStringLiteral("&op=articulos&idrubro=ALL");
            if (catalogo == 0 || d.ModoCatalogo) cola += QStringLiteral("&modo=catalogo");
            d.txtLink = QStringLiteral("https://") + d.sitioWeb.trimmed() + QStringLiteral("?catalogo=") + cuenta
                        + QString::number(catalogo) + cola;
        }
        if (Ejecuta && !ExtSistema().AbreDireccionWeb(d.txtLink))
            aviso(QStringLiteral("KesaCore no devolvio una URL publica valida."));
    } catch (const ProgramError& e) {
        d.txtLink.clear();
        aviso(QStringLiteral("No se pudo obtener el enlace publico del catalogo.") + kCRLF + e.description());
    }
}

} // namespace EnlacesPublicos
