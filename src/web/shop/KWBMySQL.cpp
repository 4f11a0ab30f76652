#include "shop/KWBMySQL.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "Dll_Display.h"
#include "ModConfiguracion.h"
#include "Paths.h"
#include "ftp/ModTareaFTP.h"

namespace KWBMySQL {

namespace {

QString ComandosI()
{
    return Paths::AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral("ComandosI.txt");
}

// A relative folder is the program folder's.
QString Absoluta(const QString& ruta)
{
    const QString n = Paths::NativePath(ruta);
    return QFileInfo(n).isAbsolute() || n.isEmpty() ? n : Paths::AgregaBarra(Paths::CarpetaPrograma()) + n;
}

bool Existe(const QString& ruta)
{
    QFile f(Absoluta(ruta));
    return f.open(QIODevice::ReadOnly);
}

QString CarpetaRemota(const QString& porDefecto, bool tmpSoloVacio)
{
    using ModConfiguracion::Cfg;
    QString r = Cfg(QStringLiteral("DIR_WEB_IMG_TMP"));
    if (tmpSoloVacio ? r.isEmpty() : r.trimmed().isEmpty()) r = Cfg(QStringLiteral("DIR_WEB_IMG"));
    if (r.trimmed().isEmpty()) r = porDefecto;
    return r;
}

void Ejecuta(const QString& local, const QString& remota, bool& HayError)
{
    // A host written with a path keeps only the host.
    const int barra = gFTPServidor.indexOf(QLatin1Char('/'));
    if (barra >= 0) gFTPServidor = gFTPServidor.left(barra);
    const QString trabajo = QStringLiteral("DOWNLOAD=NO;SERVER=") + gFTPServidor + QStringLiteral(";USUARIO=") +
                            gFTPUsuario + QStringLiteral(";PASSWORD=") + gFTPClave +
                            QStringLiteral(";ARCHIVO=ComandosI.txt;DIRWEB=") + remota + QStringLiteral(";DIRDESTINO=") +
                            local + QStringLiteral(";");
    QString carpeta;
    ModTareaFTP::EjecutarTareaFTP(trabajo, HayError, carpeta);
}

} // namespace

void GrabarArchivoTexto(const QString& Archivo, const QString& Texto, bool Sobrescribir)
{
    QFile f(Paths::NativePath(Archivo));
    if (!f.open(Sobrescribir ? (QIODevice::WriteOnly | QIODevice::Truncate) : (QIODevice::WriteOnly | QIODevice::Append)))
        return;
    f.write((Texto + QStringLiteral("\r\n")).toUtf8());
    f.close();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

QString DevuelveTexto(const QString& Texto)
{
    return Texto;
}

void SubirImagenesWeb(const QStringList& Archivos, bool& HayError)
{
    HayError = false;
    bool c = false;
    gDisplay().CartelMostrar(c, QStringLiteral("Subiendo imagenes"));
    gRutaImagenesWeb = Paths::AgregaBarra(ModConfiguracion::Cfg(QStringLiteral("SHOPCART_CARPETAIMG"))) +
                       QStringLiteral("thumbs3");
    // A relative folder is the program folder's, as everywhere else.
    const QString local = Paths::AgregaBarra(Absoluta(gRutaImagenesWeb));
    const QString remota = CarpetaRemota(QStringLiteral("kesagestion/assets/images/"), false);
    gDisplay().CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    const int total = static_cast<int>(Archivos.size()) - 1;
    gDisplay().CartelMostrar(c, QStringLiteral("Subiendo imagenes "), QStringLiteral("Total a subir ") + QString::number(total));
    if (total == 1 && !Existe(local + Archivos.value(1))) return;
    Ejecuta(local, remota, HayError);
}

void SubirImagenesWordPress(const QStringList& Archivos, bool& HayError)
{
    HayError = false;
    bool c = false;
    gDisplay().CartelMostrar(c, QStringLiteral("Subiendo imagenes"));
    const QString local = Paths::AgregaBarra(Absoluta(gRutaImagenesWeb));
    const QString remota = CarpetaRemota(QStringLiteral("public_html/wp-content/uploads/KesaShopCart"), true);
    gDisplay().CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    QFile::remove(Paths::NativePath(ComandosI()));
    for (int i = 1; i < Archivos.size(); ++i) {
        GrabarArchivoTexto(ComandosI(), Archivos[i], false);
        gDisplay().CartelMostrar(c, QStringLiteral("Preparando para subir "), Archivos[i].trimmed());
        if (c) return;
    }
    const int total = static_cast<int>(Archivos.size()) - 1;
    gDisplay().CartelMostrar(c, QStringLiteral("Subiendo imagenes "), QStringLiteral("Total a subir ") + QString::number(total));
    if (total == 1 && !Existe(local + Archivos.value(1))) return;
    Ejecuta(local, remota, HayError);
}

void SubirImagenesRubros(const QString& IdRubro)
{
    bool c = false;
    gDisplay().CartelMostrar(c, QStringLiteral("Procesando Imagenes."), QStringLiteral("Este proceso puede demorarse"),
                             QStringLiteral("según la cantidad de imagenes."));
    gDisplay().CartelMostrar(c, QStringLiteral("Subiendo Imagenes"));
    const QString carpeta = Paths::AgregaBarra(Paths::CarpetaPrograma());
    for (const char* n : {"TMPCMD.CMD", "tmpcomandos.txt", "imagenesactuales.txt"})
        QFile::remove(Paths::NativePath(carpeta + QString::fromLatin1(n)));
    gDisplay().CartelMostrar(c, QStringLiteral("Finalizado."));
    const QString nombre = QStringLiteral("Rubro_") + IdRubro.trimmed() + QStringLiteral(".bmp");
    if (!Existe(Paths::AgregaBarra(gRutaImagenesWeb) + nombre)) return;
    bool error = false;
    SubirImagenesWordPress({QString(), nombre}, error);
    gDisplay().CartelMostrar(c, QStringLiteral("Finalizado"));
}

void ResetKWBMySQL()
{
    gRutaImagenesWeb.clear();
    gFTPServidor.clear();
    gFTPClave.clear();
    gFTPUsuario.clear();
}

} // namespace KWBMySQL
