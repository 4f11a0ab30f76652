#include "ModKesaCore.h"

#include <QStringList>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModKesaCore {

namespace {

const QString kTitulo = QStringLiteral("KesaCore");
const QString kCRLF = QStringLiteral("\r\n");

HttpClient::Timeouts& tiempos()
{
    static HttpClient::Timeouts t;
    return t;
}

QString sinBarraFinal(QString t)
{
    t = t.trimmed();
    if (t.endsWith(QLatin1Char('/'))) t.chop(1);
    return t;
}

HttpClient::Response enviaFormulario(const QString& url, const QString& cuerpo)
{
    HttpClient::Request r;
    r.method = QStringLiteral("POST");
    r.url = url;
    r.body = cuerpo.toUtf8();
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}, {"Accept", "text/plain"}};
    r.timeouts = tiempos();
    return HttpClient::Send(r);
}

} // namespace

void SetTiempos(const HttpClient::Timeouts& t)
{
    tiempos() = t;
}

const HttpClient::Timeouts& Tiempos()
{
    return tiempos();
}

// ---- taking the command apart -----------------------------------------------------------------

QString UrlDeComando(const QString& Comando)
{
    const QString marca = QStringLiteral("--app=");
    const int pos = Comando.indexOf(marca, 0, Qt::CaseInsensitive);
    if (pos < 0) return QString();
    QString resto = Comando.mid(pos + int(marca.size())).trimmed();
    if (resto.isEmpty()) return QString();
    const QChar primero = resto.at(0);
    if (primero == QLatin1Char('"') || primero == QLatin1Char('\'')) {
        resto = resto.mid(1);
        const int fin = resto.indexOf(primero);
        if (fin >= 0) resto = resto.left(fin);
    } else {
        const int fin = resto.indexOf(QLatin1Char(' '));
        if (fin >= 0) resto = resto.left(fin);
    }
    return resto.trimmed();
}

QString OrigenUrl(const QString& Url)
{
    const int esquema = Url.indexOf(QLatin1String("://"));
    if (esquema < 0) return QString();
    const int barra = Url.indexOf(QLatin1Char('/'), esquema + 3);
    return barra < 0 ? Url : Url.left(barra);
}

QString RutaUrl(const QString& Url)
{
    const QString origen = OrigenUrl(Url);
    if (origen.isEmpty()) return QString();
    QString resto = Url.mid(origen.size());
    if (resto.startsWith(QLatin1Char('/'))) resto = resto.mid(1);
    int p = resto.indexOf(QLatin1Char('?'));
    if (p >= 0) resto = resto.left(p);
    p = resto.indexOf(QLatin1Char('#'));
    if (p >= 0) resto = resto.left(p);
    return resto.trimmed();
}

bool EsHostCentralKesaCore(const QString& UrlBase)
{
    return !gHostCentral.trimmed().isEmpty() && UrlBase.contains(gHostCentral.trimmed(), Qt::CaseInsensitive);
}

QString CodificaUrl(const QString& Texto)
{
    static const char* hex = "0123456789ABCDEF";
    QString out;
    const auto byte = [&](uint b) {
        out += QLatin1Char('%');
        out += QLatin1Char(hex[(b >> 4) & 0xF]);
        out += QLatin1Char(hex[b & 0xF]);
    };
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        const char16_t c = Texto.at(i).unicode();
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += QChar(c);
        } else if (c == ' ') {
            out += QStringLiteral("%20");
        } else if (c < 0x80) {
            byte(c);
        } else if (c < 0x800) {
            byte(0xC0 | (c >> 6));
            byte(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < Texto.size() && Texto.at(i + 1).isLowSurrogate()) {
            const uint cp = QChar::surrogateToUcs4(c, Texto.at(i + 1).unicode());
            ++i;
            byte(0xF0 | (cp >> 18));
            byte(0x80 | ((cp >> 12) & 0x3F));
            byte(0x80 | ((cp >> 6) & 0x3F));
            byte(0x80 | (cp & 0x3F));
        } else {
            byte(0xE0 | (c >> 12));
            byte(0x80 | ((c >> 6) & 0x3F));
            byte(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// ---- the base identifier ------------------------------------------------------------------------

void GrabaIdBase(long IdBase)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString valor = DB_Dll::SQLValue(QString::number(IdBase), QStringLiteral("'"));
    db.EjecutaConsultaSQL(QStringLiteral("IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'KESACORE_IDBASE') ")
                          + QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'KESACORE_IDBASE', ")
                          + valor + QStringLiteral(")"));
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + valor
                          + QStringLiteral(" WHERE CLAVE = 'KESACORE_IDBASE'"));
}

QString FormateaListaBases(const QString& Respuesta)
{
    QString t = Respuesta;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString out;
    for (const QString& linea : t.split(QLatin1Char('\n'))) {
        if (linea.trimmed().isEmpty()) continue;
        const int barra = linea.indexOf(QLatin1Char('|'));
        if (barra >= 0) {
            QString segunda = linea.mid(barra + 1);
            const int otra = segunda.indexOf(QLatin1Char('|'));
            if (otra >= 0) segunda = segunda.left(otra);
            out += QStringLiteral("  Id ") + linea.left(barra).trimmed() + QStringLiteral(" = ") + segunda.trimmed() + kCRLF;
        } else {
            out += QStringLiteral("  ") + linea.trimmed() + kCRLF;
        }
    }
    return out;
}

bool ConsultaIdBaseKesaCore(const QString& UrlBase, const QString& Licencia, const QString& BaseDatos,
                            const QString& UsuarioSql, const QString& ClaveSql, QString& IdBase, bool& VariasBases,
                            QString& Lista, QString& Error)
{
    IdBase.clear();
    Lista.clear();
    Error.clear();
    VariasBases = false;
    const QString url = sinBarraFinal(UrlBase) + QStringLiteral("/api/zt6/resolver-idbase");
    const QString cuerpo = QStringLiteral("licenciaPrincipal=") + CodificaUrl(Licencia) + QStringLiteral("&baseDatos=")
                           + CodificaUrl(BaseDatos) + QStringLiteral("&usuarioSql=") + CodificaUrl(UsuarioSql)
                           + QStringLiteral("&passwordSql=") + CodificaUrl(ClaveSql);
    const HttpClient::Response r = enviaFormulario(url, cuerpo);
    if (!r.ok) {
        Error = QStringLiteral("No se pudo resolver el Id de base automaticamente.") + kCRLF + r.error;
        return false;
    }
    const QString texto = r.text().trimmed();
    if (r.status >= 200 && r.status <= 299) {
        IdBase = texto;
        return !IdBase.isEmpty();
    }
    if (r.status == 300) {
        VariasBases = true;
        Lista = FormateaListaBases(r.text());
    }
    Error = texto;
    return false;
}

bool ResuelveIdBaseKesaCore(const QString& UrlBase, QString& IdBase)
{
    try {
        const QString licencia = ModConfiguracion::CfgKX(QStringLiteral("LICENCIAPRINCIPAL")).trimmed();
        if (licencia.isEmpty()) return false;
        const DB_Dll& db = ModGlobal::gDB();
        QString id, lista, error;
        bool varias = false;
        if (ConsultaIdBaseKesaCore(UrlBase, licencia, db.gDBName, db.gUsuario, db.gUserPassWord, id, varias, lista,
                                   error)) {
            const ExtUtil& u = gExtUtil();
            if (!u.EsNumero(id)) return false;
            const long n = u.ValorLong(id);
            if (n <= 0) return false;
            GrabaIdBase(n);
            IdBase = QString::number(n);
            return true;
        }
        if (varias && !lista.isEmpty())
            MsgBox(QStringLiteral("Hay mas de una base para esta licencia en KesaCore.") + kCRLF
                       + QStringLiteral("Carga el Id correcto segun esta lista:") + kCRLF + kCRLF + lista,
                   MsgBoxStyle::Information, kTitulo);
    } catch (const ProgramError&) {
        // the operator is asked instead
    }
    return false;
}

bool PideIdBaseKesaCore(QString& IdBase)
{
    try {
        const QString soporte = gContactoSoporte;
        const QString prompt =
            QStringLiteral("Este equipo todavia no tiene configurado el Id de base de KesaCore SaaS.") + kCRLF + kCRLF
            + QStringLiteral("Es el numero que identifica esta base en KESA_CENTRAL (Admin > Bases dentro de KesaCore).")
            + kCRLF + kCRLF
            + QStringLiteral("Si no lo sabes, consultale al administrador del sistema o escribinos por WhatsApp al ")
            + soporte + QStringLiteral(".");
        bool ok = false;
        const QString respuesta =
            InputBox(prompt, QStringLiteral("KesaCore - Falta un dato de configuracion"), QString(), &ok).trimmed();
        if (respuesta.isEmpty()) {
            MsgBox(QStringLiteral("No se configuro el Id de base.") + kCRLF
                       + QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ") + soporte
                       + QStringLiteral(" para poder abrir este modulo."),
                   MsgBoxStyle::Information, kTitulo);
            return false;
        }
        const ExtUtil& u = gExtUtil();
        if (!u.EsNumero(respuesta)) {
            MsgBox(QStringLiteral("El Id de base tiene que ser un numero.") + kCRLF
                       + QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ") + soporte
                       + QStringLiteral("."),
                   MsgBoxStyle::Exclamation, kTitulo);
            return false;
        }
        const long n = u.ValorLong(respuesta);
        if (n <= 0) {
            MsgBox(QStringLiteral("El Id de base no es valido."), MsgBoxStyle::Exclamation, kTitulo);
            return false;
        }
        GrabaIdBase(n);
        IdBase = QString::number(n);
        return true;
    } catch (const ProgramError& e) {
        MsgBox(QStringLiteral("No se pudo guardar el Id de base.") + kCRLF + e.description(), MsgBoxStyle::Critical,
               kTitulo);
        return false;
    }
}

// ---- the ticket -----------------------------------------------------------------------------------

QString MensajeErrorTicket(long Status, const QString& UrlLlamada, const QString& UrlBase, const QString& Modulo,
                           const QString& ServidorSql, const QString& BaseDatos, const QString& UsuarioSistema,
                           const QString& Respuesta)
{
    QString pista;
    if (Status == 400)
        pista = QStringLiteral("La solicitud llego a KesaCore, pero algun dato enviado no es valido. Revisar nombres de "
                               "campos y modulo.");
    else if (Status == 401 || Status == 403)
        pista = QStringLiteral("KesaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y "
                               "credenciales SQL.");
    else if (Status == 404)
        pista = QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que KesaCore tenga "
                               "publicado POST /api/zt6/auth-ticket.");
    else if (Status == 405)
        pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta /api/zt6/auth-ticket en KesaCore.");
    else if (Status == 428)
        pista = QStringLiteral("Falta configurar Cfg(\"KESACORE_IDBASE\") en este equipo (Id de la base en KESA_CENTRAL).");
    else if (Status >= 500 && Status <= 599)
        pista = QStringLiteral("KesaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de KesaCore.");
    else
        pista = QStringLiteral("Revisar respuesta HTTP y logs de KesaCore.");
    QStringList l;
    l << QStringLiteral("No se pudo obtener el ticket de KesaCore.") << QString()
      << QStringLiteral("HTTP: ") + QString::number(Status) << QStringLiteral("URL llamada: ") + UrlLlamada
      << QStringLiteral("URL base: ") + UrlBase << QStringLiteral("Modulo: ") + Modulo
      << QStringLiteral("Servidor/Base SQL: ") + ServidorSql + QStringLiteral(" / ") + BaseDatos
      << QStringLiteral("Usuario sistema: ") + UsuarioSistema << QString() << QStringLiteral("Pista: ") + pista;
    if (!Respuesta.trimmed().isEmpty()) l << QString() << QStringLiteral("Respuesta KesaCore:") << Respuesta;
    return l.join(kCRLF);
}

QString PideTicketKesaCore(const DatosTicket& d, bool& RequiereIdBase, QString& Error)
{
    const QString url = sinBarraFinal(d.urlBase) + QStringLiteral("/api/zt6/auth-ticket");
    QString cuerpo = QStringLiteral("servidor=") + CodificaUrl(d.servidorSql) + QStringLiteral("&baseDatos=")
                     + CodificaUrl(d.baseDatos) + QStringLiteral("&usuarioSql=") + CodificaUrl(d.usuarioSql)
                     + QStringLiteral("&passwordSql=") + CodificaUrl(d.claveSql) + QStringLiteral("&usuarioSistema=")
                     + CodificaUrl(d.usuarioSistema) + QStringLiteral("&passwordSistema=") + CodificaUrl(d.claveSistema)
                     + QStringLiteral("&modulo=") + CodificaUrl(d.modulo);
    if (!d.nombreSesion.trimmed().isEmpty()) cuerpo += QStringLiteral("&nombreSesion=") + CodificaUrl(d.nombreSesion);
    if (!d.idBase.trimmed().isEmpty()) cuerpo += QStringLiteral("&idBaseCentral=") + CodificaUrl(d.idBase);
    const HttpClient::Response r = enviaFormulario(url, cuerpo);
    if (!r.ok) {
        Error = QStringLiteral("No se pudo solicitar el ticket a KesaCore.") + kCRLF + QStringLiteral("URL: ") + url + kCRLF
                + QStringLiteral("Modulo: ") + d.modulo + kCRLF + QStringLiteral("Base: ") + d.servidorSql
                + QStringLiteral(" / ") + d.baseDatos + kCRLF + QStringLiteral("Detalle: ") + r.error;
        return QString();
    }
    if (r.status >= 200 && r.status <= 299) return r.text().trimmed();
    if (r.status == 428) RequiereIdBase = true;
    const QString respuesta = r.text().trimmed().left(500);
    Error = MensajeErrorTicket(r.status, url, d.urlBase, d.modulo, d.servidorSql, d.baseDatos, d.usuarioSistema,
                               respuesta);
    return QString();
}

int AbreEdgeModoApp(const QString& Url)
{
    // The module's page in the browser; the address is one argument, never split.
    return ExtSistema().AbreDireccionWeb(Url) ? 42 : 2;
}

bool AbreModuloConTicket(const DatosTicket& entrada, bool& RequiereIdBase, QString& Error)
{
    Error.clear();
    RequiereIdBase = false;
    DatosTicket d = entrada;
    d.urlBase = sinBarraFinal(d.urlBase);
    d.modulo = d.modulo.trimmed();
    const std::pair<const QString*, const char*> requeridos[] = {
        {&d.urlBase, "Falta serverBaseUrl."},         {&d.modulo, "Falta modulo."},
        {&d.servidorSql, "Falta servidor SQL."},      {&d.baseDatos, "Falta base de datos."},
        {&d.usuarioSql, "Falta usuario SQL."},        {&d.claveSql, "Falta clave SQL."},
        {&d.usuarioSistema, "Falta usuario del sistema."}, {&d.claveSistema, "Falta clave del sistema."}};
    for (const auto& [valor, texto] : requeridos) {
        if (valor->trimmed().isEmpty()) {
            Error = QString::fromUtf8(texto);
            return false;
        }
    }
    const QString ticket = PideTicketKesaCore(d, RequiereIdBase, Error);
    if (ticket.isEmpty()) {
        if (Error.isEmpty()) Error = QStringLiteral("KesaCore no devolvio ticket.");
        return false;
    }
    const QString url = d.urlBase + QStringLiteral("/zt6/consume?t=") + CodificaUrl(ticket);
    const int codigo = AbreEdgeModoApp(url);
    if (codigo > 32) return true;
    Error = QStringLiteral("No se pudo abrir KesaCore en modo app de Edge.") + kCRLF + QStringLiteral("URL: ") + url + kCRLF
            + QStringLiteral("Comando: msedge --app=") + url + kCRLF + QStringLiteral("Codigo ShellExecute: ")
            + QString::number(codigo);
    return false;
}

bool AbrirModuloKesaCore(const QString& Comando, bool MostrarMensajes)
{
    const QString modulo = UrlDeComando(Comando);
    if (modulo.isEmpty() || !modulo.contains(QLatin1String("directo=1"), Qt::CaseInsensitive)) return false;
    DatosTicket d;
    d.urlBase = OrigenUrl(modulo);
    d.modulo = RutaUrl(modulo);
    if (d.urlBase.isEmpty() || d.modulo.isEmpty()) return false;
    try {
        const DB_Dll& db = ModGlobal::gDB();
        d.nombreSesion = ModGlobal::NombreEjecutable() + QStringLiteral("|") + ModGlobal::gUsuarioSistema
                         + QStringLiteral("|") + ExtSistema().NombreEquipo();
        d.servidorSql = db.gServidor;
        d.baseDatos = db.gDBName;
        d.usuarioSql = db.gUsuario;
        d.claveSql = db.gUserPassWord;
        d.usuarioSistema = ModGlobal::gUsuarioSistema;
        d.claveSistema = ModGlobal::gClaveUsuario;
        bool preguntado = false;
        for (;;) {
            if (d.idBase.isEmpty())
                d.idBase = ModConfiguracion::Cfg(QStringLiteral("KESACORE_IDBASE"), nullptr, QStringLiteral("DATOS")).trimmed();
            const bool puede = !EsHostCentralKesaCore(d.urlBase) || !d.idBase.isEmpty()
                               || ResuelveIdBaseKesaCore(d.urlBase, d.idBase) || PideIdBaseKesaCore(d.idBase);
            if (!puede) return true;
            bool requiere = false;
            QString error;
            if (AbreModuloConTicket(d, requiere, error)) return true;
            if (requiere && !preguntado) {
                preguntado = true;
                QString nuevo;
                if (!PideIdBaseKesaCore(nuevo)) return true;
                d.idBase = nuevo;
                continue;
            }
            if (MostrarMensajes) MsgBox(error, MsgBoxStyle::Critical, kTitulo);
            return true;
        }
    } catch (const ProgramError& e) {
        if (MostrarMensajes)
            MsgBox(QStringLiteral("No se pudo abrir KesaCore.") + kCRLF + e.description(), MsgBoxStyle::Critical, kTitulo);
    }
    return true;
}

} // namespace ModKesaCore
