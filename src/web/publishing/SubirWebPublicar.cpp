#include "publishing/SubirWeb.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>
#include <QUrl>

#include <curl/curl.h>

#include <cmath>

#include "CodigoGuardado.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ImagenQR.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "Paths.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "ftp/ModTareaFTP.h"
#include "ftp/cFTP.h"
#include "settings/AjustesPublicacion.h"
#include "shop/KWBImgWeb.h"
#include "shop/KWBMySQL.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kAviso = QStringLiteral("Aviso");

QString Cfg(const QString& clave)
{
    return ModConfiguracion::Cfg(clave);
}

double Numero(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const auto m = re.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

DB_Dll& Db()
{
    return ModGlobal::gDB();
}

QString ValorTexto(const RecordsetPtr& rs, const QString& campo)
{
    if (!rs || !rs->hasField(campo)) return QString();
    return gExtUtil().ValorCampoTexto(rs->field(campo));
}

bool AbreLectura(const QString& ruta)
{
    QFile f(Paths::NativePath(QString(ruta).remove(QLatin1Char('"'))));
    return f.open(QIODevice::ReadOnly);
}

void Cede()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

QString Fecha(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

// ---- public link and QR ---------------------------------------------------------------------------------------

void SubirWeb::CmdCopiarLink_Click()
{
    if (txtLink.trimmed().isEmpty()) GeneraLink(false);
    if (txtLink.trimmed().isEmpty()) return;
    Portapapeles = txtLink;
    if (auto* c = QGuiApplication::clipboard()) c->setText(txtLink);
}

void SubirWeb::cmdCopiarURL_Click()
{
    Portapapeles = txtURLQR;
    if (auto* c = QGuiApplication::clipboard()) c->setText(txtURLQR);
}

void SubirWeb::CmdVerCatalogo_Click()
{
    GeneraLink(true);
}

QString SubirWeb::DireccionQR(const QString& host, const QString& tamanio, const QString& link)
{
    // The link is one value of the query: its own "&", "?", "#" and blanks are encoded, or the
    // service would read the link cut at its first "&".
    return QStringLiteral("https://") + host + QStringLiteral("/v1/create-qr-code/?size=") + tamanio +
           QStringLiteral("&data=") + QString::fromLatin1(QUrl::toPercentEncoding(link));
}

bool SubirWeb::EscribeImagenQR(const QString& link, const QString& tamanio, const QString& archivo)
{
    return ImagenQR::Escribe(link.toUtf8(), std::max(1, tamanio.section(QLatin1Char('x'), 0, 0).toInt()), archivo);
}

namespace {

size_t EscribeDescarga(char* p, size_t s, size_t n, void* destino)
{
    auto* f = static_cast<QSaveFile*>(destino);
    return f->write(p, static_cast<qint64>(s * n)) == static_cast<qint64>(s * n) ? s * n : 0;
}

} // namespace

bool SubirWeb::DownloadFile(const QString& sSourceUrl, const QString& sLocalFile)
{
    QSaveFile f(Paths::NativePath(sLocalFile));
    if (!f.open(QIODevice::WriteOnly)) return false;
    CURL* h = curl_easy_init();
    if (!h) return false;
    const QByteArray url = sSourceUrl.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    // Web addresses only, also after a redirection: a "file:" address would copy a local file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &EscribeDescarga);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &f);
    const CURLcode r = curl_easy_perform(h);
    curl_easy_cleanup(h);
    if (r != CURLE_OK) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void SubirWeb::cmdGenerarQR_Click()
{
    const QString carpeta = Paths::AgregaBarra(Paths::CarpetaTemporal());
    const QString hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString archivo = carpeta + hora.mid(0, 2) + hora.mid(3, 2) + hora.mid(6, 2) + QStringLiteral(".png");
    QString link;
    if (chkCfgCatalogoWeb.Value && chkQrPredeterminado.Value) {
        const QString idWeb = ObtenerIdWeb();
        if (idWeb.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("No se pudo determinar el IdWeb a partir de la ruta publica configurada en "
                                  "CATALOGOS-RutaWeb."),
                   MsgBoxStyle::Exclamation, kAviso);
            return;
        }
        const long idBase = ObtenerIdBase();
        if (idBase < 1) {
            MsgBox(QStringLiteral("No se pudo determinar el IdBase del catalogo. Verifique la configuracion IDBASE."),
                   MsgBoxStyle::Exclamation, kAviso);
            return;
        }
        link = (UrlBaseKesaCore() + QLatin1Char('/') + idWeb + QLatin1Char('/') + QString::number(idBase) +
                QStringLiteral("/catalogo/0"))
                   .trimmed();
    } else if (chkCfgCatalogoWeb.Value) {
        if (txtLink.trimmed().isEmpty()) GeneraLink(false);
        link = txtLink.trimmed();
    } else {
        link = txtLink.trimmed();
    }
    if (link.isEmpty()) return;
    const QStringList tamanios = TamaniosQR();
    QString tamanio = optSizeQR >= 0 && optSizeQR < tamanios.size() ? tamanios[optSizeQR] : QString();
    if (tamanio.trimmed().isEmpty()) tamanio = QStringLiteral("300x300");
    txtURLQR = DireccionQR(AjustesPublicacion::Actuales().hostServicioQR, tamanio, link);
    refresca();
    // The image is drawn here rather than fetched from the service: it needs no network and the link
    // never leaves the workstation. The service's address stays in the box to be copied.
    if (EscribeImagenQR(link, tamanio, archivo)) {
        ModLanzador::AbrirArchivo(Paths::NativePath(archivo), true);
    } else {
        MsgBox(QStringLiteral("Error al generar el QR."), MsgBoxStyle::Critical, kAviso);
    }
}

// ---- image publishing to the catalogue image server -------------------------------------------------------------

void SubirWeb::cmdPublicarImagenes_Click()
{
    if (static_cast<long long>(Numero(catalogo)) == 0) {
        MsgBox(QStringLiteral("Debe seleccionar un catalogo."), MsgBoxStyle::Information, kAviso);
        return;
    }
    const QString cuenta = Cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    const QString idBase = Cfg(QStringLiteral("KESACORE_IDBASE")).trimmed();
    if (cuenta.isEmpty() || idBase.isEmpty()) {
        MsgBox(QStringLiteral("Debe completar 'Codigo Kesa' e 'Id Base' antes de publicar imagenes."),
               MsgBoxStyle::Exclamation, kAviso);
        return;
    }
    auto treat = [](const ProgramError& e) {
        return ModErrores::TratamientoErroresComun(e, 18, QStringLiteral("cmdPublicarImagenes_Click"));
    };
    QStringList articulos;
    try {
        RunTreatedStep(treat, [&] {
            articulos.clear();
            RecordsetPtr rs;
            Db().AbrirRecordset(QStringLiteral("SELECT DISTINCT IDARTICULO FROM CATALOGOS_DETALLE WHERE idcatalogo = ") +
                                    DB_Dll::SQLValue(static_cast<long long>(Numero(catalogo)), QStringLiteral("@")) +
                                    QStringLiteral(" ORDER BY IDARTICULO"),
                                rs);
            // Each article by the file name its pictures are kept under in the images folder.
            for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext())
                articulos << ModImagenesArticulo::NombreArchivoCodigo(ValorTexto(rs, QStringLiteral("IDARTICULO")).trimmed());
            if (rs) rs->close();
        });
    } catch (const StepAbandoned&) {
        return;
    }
    if (articulos.isEmpty()) {
        MsgBox(QStringLiteral("El catalogo no tiene articulos cargados."), MsgBoxStyle::Information, kAviso);
        return;
    }
    const QString F = Paths::AgregaBarra(ModImagenesArticulo::RutaAbsolutaImagenes(Cfg(QStringLiteral("SHOPCART_CARPETAIMG"))));
    const QString imagenes = QStringLiteral("/Clientes/") + cuenta + QLatin1Char('/') + idBase + QStringLiteral("/imagenes");
    const QString miniaturas = imagenes + QStringLiteral("/thumbs4");
    const auto& aj = AjustesPublicacion::Actuales();

    MsgLinea1 = QStringLiteral("Conectando al FTP...");
    MsgArchivo.clear();
    MsgVisible = true;
    refresca();
    Cede();
    cFTP ftp;
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    if (!ftp.OpenConnection(aj.hostImagenesCatalogo, aj.usuarioImagenesCatalogo, aj.claveImagenesCatalogo,
                            aj.puertoImagenesCatalogo)) {
        MsgVisible = false;
        refresca();
        MsgBox(QStringLiteral("No se pudo conectar al servidor FTP ") + aj.hostImagenesCatalogo + QStringLiteral("."),
               MsgBoxStyle::Critical, kAviso);
        return;
    }
    ftp.FtpCreaArbolDirectorios(imagenes);
    MsgLinea1 = QStringLiteral("Conexion exitosa");
    MsgArchivo.clear();
    MsgProgreso = 0;
    refresca();
    Cede();
    MsgLinea1 = QStringLiteral("Contando articulos, por favor espere...");
    refresca();
    Cede();
    auto picture = [&](const QString& codigo) -> QString {
        if (AbreLectura(F + codigo + QStringLiteral(".bmp"))) return QStringLiteral(".bmp");
        if (AbreLectura(F + codigo + QStringLiteral(".jpg"))) return QStringLiteral(".jpg");
        return QString();
    };
    int conImagen = 0;
    for (const QString& c : articulos) {
        const bool bmp = AbreLectura(F + c + QStringLiteral(".bmp"));
        const bool jpg = AbreLectura(F + c + QStringLiteral(".jpg"));
        if (bmp || jpg) ++conImagen;
    }
    if (conImagen == 0) {
        MsgVisible = false;
        refresca();
        MsgBox(QStringLiteral("No se encontraron imagenes locales para subir."), MsgBoxStyle::Information, kAviso);
        return;
    }
    int total = 0, posicion = 0, subidas = 0, sinImagen = 0, fallidas = 0;
    for (const QString& c : articulos) {
        ++total;
        const QString ext = picture(c);
        if (ext.isEmpty()) {
            ++sinImagen;
            continue;
        }
        ++posicion;
        const QString remoto = c + ext;
        MsgLinea1 = QStringLiteral("Subiendo ") + QString::number(posicion) + QStringLiteral(" de ") + QString::number(conImagen);
        MsgArchivo = remoto;
        MsgProgreso = static_cast<int>(std::nearbyint(posicion * 100.0 / conImagen));
        refresca();
        Cede();
        ftp.SetFTPDirectory(imagenes);
        QString local = F + c + ext, r = remoto;
        if (!ftp.FTPUploadFile(local, r)) {
            ++fallidas;
            continue;
        }
        ++subidas;
        const QString miniatura = F + QStringLiteral("thumbs4\\") + c + QStringLiteral(".bmp");
        if (AbreLectura(miniatura)) {
            ftp.FtpCreaArbolDirectorios(miniaturas);
            ftp.SetFTPDirectory(miniaturas);
            QString lm = miniatura, rm = c + QStringLiteral(".bmp");
            ftp.FTPUploadFile(lm, rm);
        }
    }
    ftp.CloseConnection();
    MsgVisible = false;
    refresca();
    MsgBox(QStringLiteral("Publicacion de imagenes finalizada.") + CRLF + QStringLiteral("Articulos en el catalogo: ") +
               QString::number(total) + CRLF + QStringLiteral("Imagenes subidas OK: ") + QString::number(subidas) + CRLF +
               QStringLiteral("Sin imagen local: ") + QString::number(sinImagen) + CRLF +
               QStringLiteral("Con error al subir: ") + QString::number(fallidas),
           MsgBoxStyle::Information, QStringLiteral("Publicar Imagenes"));
}

// ---- catalogue rows -------------------------------------------------------------------------------------------------

void SubirWeb::CrearCatalogo()
{
    DB_Dll& db = Db();
    const ExtUtil& u = gExtUtil();
    const long long numero = static_cast<long long>(Numero(catalogo));
    const QString lista = numero != 0 ? catalogo : Cfg(QStringLiteral("VREL_LISTAPR"));
    QString clase = Cfg(QStringLiteral("VREL_ClasePr"));
    if (clase.isEmpty()) clase = QStringLiteral("1");
    QString columna = QStringLiteral("PRECIO1");
    for (int n = 1; n <= 8; ++n)
        if (clase.compare(QString::number(n), Qt::CaseInsensitive) == 0) columna = QStringLiteral("PRECIO%1").arg(n);

    gDisplay().CartelInicio(QStringLiteral("Preparando informacion"), true);
    db.EjecutaConsultaRSQL(QStringLiteral("DELETE FROM V_MV_INSERT WHERE IdInsert = ") +
                           DB_Dll::SQLValue(numero, QStringLiteral("@")));
    RecordsetPtr rs;
    if (!lista.isEmpty())
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = ") +
                              DB_Dll::SQLValue(u.LimitaLargo(lista, 4), QStringLiteral("'")),
                          rs);
    else
        db.AbrirRecordset(QStringLiteral("SELECT *,IDTIPO AS TIPO, DESCRIPCION AS DESCRIPCIONARTICULO FROM  V_MA_ARTICULOS "
                                         "WHERE  SUSPENDIDO = 0 AND SUSPENDIDOV = 0 ORDER BY IDRUBRO, DESCRIPCION"),
                          rs);
    const QString t = QStringLiteral("'");
    int filas = 0;
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        ++filas;
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, ValorTexto(rs, QStringLiteral("IdArticulo")), QStringLiteral("Espere por favor"));
        if (cancelado) return;
        const QVariant precio = rs->hasField(columna) ? rs->field(columna) : QVariant();
        const bool hayPrecio = precio.isValid() && !precio.isNull();
        const Currency importe = hayPrecio ? u.ValorCurrency(precio) : Currency();
        // "Ignorar precio 0" admits the articles whose price is zero or missing (Null counts as 0)
        // as well; without it only a positive price is published.
        const bool entra = chkIgnorarPrecio.Value ? !(importe < Currency()) : hayPrecio && Currency() < importe;
        if (!entra) continue;
        QString cantidades, columnas;
        for (int k = 1; k <= 10; ++k) {
            columnas += QStringLiteral(", Cantidad%1").arg(k);
            cantidades += QStringLiteral(", 0");
        }
        db.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO V_MV_INSERT (FECHACARGA, VigenciaDesde, VigenciaHasta, IdInsert, FINALIZADO, "
                           "presentacion") +
            columnas + QStringLiteral(", IdLista, marca, IdArticulo, DescripcionArticulo, COSTO, PRECIO) VALUES (") +
            DB_Dll::SQLValue(Fecha(ModFechas::FechaServidor()), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(Fecha(ModFechas::FechaServidor()), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(QStringLiteral("31/12/9999"), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(numero, QStringLiteral("@")) + QStringLiteral(", 0, ''") + cantidades + QStringLiteral(", ") +
            DB_Dll::SQLValue(lista, t) + QStringLiteral(", ") + DB_Dll::SQLValue(ValorTexto(rs, QStringLiteral("Tipo")), t) +
            QStringLiteral(", ") + DB_Dll::SQLValue(CodigoGuardado::Articulo(ValorTexto(rs, QStringLiteral("IdArticulo"))), t) +
            QStringLiteral(", ") +
            DB_Dll::SQLValue(ValorTexto(rs, QStringLiteral("DESCRIPCIONARTICULO")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(u.ValorCurrency(rs->hasField(QStringLiteral("Costo")) ? rs->field(QStringLiteral("Costo")) : QVariant())
                                 .toString(),
                             t) +
            QStringLiteral(", ") + DB_Dll::SQLValue(importe.toString(), t) + QStringLiteral(")"));
    }
    if (rs) rs->close();
    if (filas > 0) {
        const QString nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista.trimmed(), QStringLiteral("Nombre"),
                                             QStringLiteral("idlista"), 8, QString(), true, false)
                                   .toString();
        lblTitulo = QStringLiteral("Publicar Catalogo Nro ") + lista + QLatin1Char(' ') + nombre +
                    QStringLiteral(" Clase de precio ") + clase;
        refresca();
    }
    gDisplay().CartelCerrar();
}

// ---- publish run ------------------------------------------------------------------------------------------------------

void SubirWeb::CmdPublicar_Click()
{
    DB_Dll& db = Db();
    txtLink.clear();
    if (catalogo.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe seleccionar un catalogo!"), MsgBoxStyle::Information, kAviso);
        return;
    }
    const QString cuenta = Cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    if (cuenta.isEmpty()) {
        if (!Automatico)
            MsgBox(QStringLiteral("Debe configurar el codigo kesa para poder continuar."), MsgBoxStyle::Information, kAviso);
        return;
    }
    if (!EsDesdeCatalogo) CrearCatalogo();
    gDisplay().CartelInicio(QStringLiteral("Subiendo lista a la web"), true);
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(PUERTO) = '3306' ORDER BY CODIGO "), rs);
    QString puerto;
    if (rs && rs->isOpen() && !rs->eof()) {
        Server = ValorTexto(rs, QStringLiteral("Server"));
        Dbname = ValorTexto(rs, QStringLiteral("Dbname"));
        User = ValorTexto(rs, QStringLiteral("Usuario"));
        Pass = ValorTexto(rs, QStringLiteral("Password"));
        puerto = ValorTexto(rs, QStringLiteral("Puerto")).trimmed();
    }
    if (rs) rs->close();
    if (!Server.trimmed().isEmpty() && puerto == QLatin1String("3306")) {
        LblGrabado = QStringLiteral(" ENVIANDO AL SITIO WEB, ESPERE POR FAVOR... ");
        refresca();
        if (ServiciosInstalados().conectarMySQL) ServiciosInstalados().conectarMySQL(*this, Server, Dbname, User, Pass);
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, QStringLiteral("Subiendo lista a la web"), QStringLiteral("Espere por favor"),
                                 QStringLiteral("paso 1"));
        if (cancelado) return;
        const bool enviado =
            !ServiciosInstalados().enviarCatalogoWeb || ServiciosInstalados().enviarCatalogoWeb(*this, catalogo);
        gDisplay().CartelMostrar(cancelado, QStringLiteral("Subiendo lista a la web"), QStringLiteral("Espere por favor"),
                                 QStringLiteral("paso 2"));
        if (cancelado) return;
        if (!enviado) {
            // The run showed what failed: the catalogue is not marked finished, nothing more is sent.
            gDisplay().CartelCerrar();
            LblGrabado.clear();
            refresca();
            return;
        }
        const long long numero = static_cast<long long>(Numero(catalogo));
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MV_INSERT SET FINALIZADO=1 WHERE IDINSERT=") +
                              DB_Dll::SQLValue(numero, QStringLiteral("@")));
        if (db.gCnn && !db.gCnn->errors().isEmpty())
            MsgBox(db.gCnn->errors().first().description, MsgBoxStyle::Critical, kAviso);
        const QString dirWeb = Cfg(QStringLiteral("DIR_WEB_IMG"));
        if (!dirWeb.isEmpty()) {
            const QString valor = dirWeb + (dirWeb.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + cuenta +
                                  QString::number(numero);
            ModConfiguracion::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), valor, QString(), false, QStringLiteral("DATOS"),
                                       true, false);
        }
        if (!PublicaImagenesYRubros()) return;
        LblGrabado = QStringLiteral("FINALIZADO!");
        refresca();
        GeneraLink(false);
    }
    gDisplay().CartelCerrar();
    if (!txtLink.trimmed().isEmpty()) {
        if (Automatico)
            cmdSalir_Click();
        else
            ExtSistema().AbreDireccionWeb(txtLink);
    }
    PublicarTodasImagenes = false;
}

bool SubirWeb::PublicaImagenesYRubros()
{
    DB_Dll& db = Db();
    const ExtUtil& u = gExtUtil();
    bool cancelado = false;
    const QString titulo = QStringLiteral("Subiendo lista a la web");
    gDisplay().CartelMostrar(cancelado, titulo, QStringLiteral("Espere por favor"), QStringLiteral("paso 3"));
    if (cancelado) return false;
    const QString sql = QStringLiteral("SELECT CATALOGOS_DETALLE.IDCATALOGO,CATALOGOS_DETALLE.IDARTICULO,CATALOGOS_DETALLE.Precio,"
                                       "V_MA_ARTICULOS.IDRUBRO, V_MA_ARTICULOS.SexoDefault FROM CATALOGOS_DETALLE LEFT JOIN "
                                       "V_MA_ARTICULOS ON CATALOGOS_DETALLE.IDARTICULO=V_MA_ARTICULOS.IDARTICULO where "
                                       "IdCatalogo = ") +
                        DB_Dll::SQLValue(static_cast<long long>(Numero(catalogo)), QStringLiteral("@"));
    QString listaImagenes;
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs);
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        const QString codigo = ValorTexto(rs, QStringLiteral("IdArticulo")).trimmed();
        listaImagenes += (listaImagenes.trimmed().isEmpty() ? QString() : QStringLiteral(",")) + codigo;
        gDisplay().CartelMostrar(cancelado, QStringLiteral("PROCESANDO ") + listaImagenes, QStringLiteral("ESPERE POR FAVOR"));
        if (cancelado) return false;
        RecordsetPtr rel;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS_REL WHERE observaciones IN ('1','2','3') AND idarticulo = ") +
                              DB_Dll::SQLValue(u.LimitaLargo(codigo, 25), QStringLiteral("'")),
                          rel);
        for (; rel && rel->isOpen() && !rel->eof(); rel->moveNext())
            listaImagenes += (listaImagenes.trimmed().isEmpty() ? QString() : QStringLiteral(",")) + codigo + QLatin1Char('_') +
                             ValorTexto(rel, QStringLiteral("Observaciones")).trimmed();
        if (rel) rel->close();
    }
    if (rs) rs->close();
    gDisplay().CartelMostrar(cancelado, titulo, QStringLiteral("Espere por favor"), QStringLiteral("paso 4"));
    if (cancelado) return false;
    QString rubros;
    db.AbrirRecordset(sql, rs);
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        const QString id = ValorTexto(rs, QStringLiteral("idRubro")).trimmed();
        const QString entrada = QLatin1Char('|') + id + QLatin1Char('|');
        if (rubros.isEmpty())
            rubros = entrada;
        else if (!rubros.contains(entrada, Qt::CaseInsensitive))
            rubros += QLatin1Char(',') + entrada;
    }
    if (rs) rs->close();

    const QString carpeta = Paths::AgregaBarra(Paths::CarpetaPrograma());
    const QString comandos = carpeta + QStringLiteral("ComandosI.txt");
    if (!listaImagenes.trimmed().isEmpty()) {
        if (AbreLectura(comandos)) QFile::remove(Paths::NativePath(comandos));
        QString local = Paths::AgregaBarra(KWBMySQL::DevuelveTexto(KWBMySQL::gRutaImagenesWeb));
        if (KWBMySQL::gRutaImagenesWeb.indexOf(QStringLiteral("thumbs3\\"), 1, Qt::CaseInsensitive) > 0 ||
            KWBMySQL::gRutaImagenesWeb.indexOf(QStringLiteral("thumbs3/"), 1, Qt::CaseInsensitive) > 0)
            local += QStringLiteral("thumbs3\\");
        const QStringList nombres = listaImagenes.split(QLatin1Char(','));
        const int n = static_cast<int>(nombres.size()) - 1;
        QStringList subir{QString()};
        // The mark of each image to send goes back to 0 only once that image went up.
        QList<std::pair<QString, QString>> reinicios;
        bool hay = false;
        for (int i = 0; i <= n; ++i) {
            const QString nombre = nombres[i].trimmed();
            const QString archivo = local + nombre + QStringLiteral(".bmp");
            QString nativo = Paths::NativePath(archivo);
            if (!QFileInfo(nativo).isAbsolute()) nativo = Paths::AgregaBarra(Paths::CarpetaPrograma()) + nativo;
            QFile f(nativo);
            if (f.exists()) {
                QString marca = QStringLiteral("1");
                bool nulo = false;
                if (!PublicarTodasImagenes) {
                    const QVariant v = db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), u.LimitaLargo(nombre, 25),
                                                     QStringLiteral("ModificoImagen"), QStringLiteral("idarticulo"), 8,
                                                     QString(), true, false);
                    nulo = v.isNull() || !v.isValid();
                    marca = v.toString();
                }
                if ((nulo || marca.trimmed() == QLatin1String("1") || marca.isEmpty()) && f.size() > 0) {
                    KWBMySQL::GrabarArchivoTexto(comandos, nombre + QStringLiteral(".bmp"), false);
                    subir << nombre + QStringLiteral(".bmp");
                    reinicios.append({nombre + QStringLiteral(".bmp"),
                                      QStringLiteral("UPDATE V_MA_ARTICULOS SET ModificoImagen = 0 WHERE idarticulo = ") +
                                          DB_Dll::SQLValue(CodigoGuardado::Articulo(nombre), QStringLiteral("'"))});
                    hay = true;
                }
            }
            LblGrabado = QStringLiteral("CREANDO ARCHIVO ") + nombre;
            ProgresoPorcentaje = n == 0 ? i * 100.0 / 100.0 : i * 100.0 / n;
            ProgresoTexto = QStringLiteral("Leidos: ") + QString::number(i) + QStringLiteral(" de ") + QString::number(n);
            refresca();
        }
        if (hay) {
            LblGrabado = QStringLiteral("Subiendo Imagenes... ");
            refresca();
            bool error = false;
            ModTareaFTP::OlvidaEnviados();
            KWBMySQL::SubirImagenesWeb(subir, error);
            const QStringList& enviadas = ModTareaFTP::EnviadosUltimaTarea();
            QString reinicio;
            for (const auto& [archivo, sentencia] : reinicios)
                if (enviadas.contains(archivo, Qt::CaseInsensitive)) reinicio += QStringLiteral("\n") + sentencia;
            if (!reinicio.isEmpty()) db.EjecutaConsultaSQL(reinicio);
            LblGrabado = QStringLiteral("... ");
            refresca();
        }
        gDisplay().CartelCerrar();
    }
    if (!rubros.trimmed().isEmpty()) {
        const QStringList ids = QString(rubros).remove(QLatin1Char('|')).split(QLatin1Char(','));
        ModConfiguracion::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), Cfg(QStringLiteral("DIR_WEB_IMG_TMP")) + QStringLiteral("/rubros"),
                                   QString(), false, QStringLiteral("DATOS"), true, false);
        const int m = static_cast<int>(ids.size()) - 1;
        for (int j = 0; j <= m; ++j) {
            KWBImgWeb::SubirImagenesRubros(ids[j]);
            if (ServiciosInstalados().conectarMySQL) ServiciosInstalados().conectarMySQL(*this, Server, Dbname, User, Pass);
            LblGrabado = QStringLiteral("SUBIENDO RUBROS ") + ids[j].trimmed();
            ProgresoPorcentaje = m == 0 ? j * 100.0 / 100.0 : j * 100.0 / m;
            ProgresoTexto = QStringLiteral("Leidos: ") + QString::number(j) + QStringLiteral(" de ") + QString::number(m);
            refresca();
        }
        gDisplay().CartelCerrar();
    }
    return true;
}
