#include "ModImagenesKC.h"

#include <QFile>

#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "KWBMySQL.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "Paths.h"

namespace ModImagenesKC {

namespace {
QString cfg(const QString& clave)
{
    return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS"));
}
// The shipped password of the image server's upload account, used while the installation sets
// none.
QString clavePorDefecto()
{
    return QStringLiteral("Rivo@6143");
}
} // namespace

ServidorImagenes LeeServidorImagenes()
{
    ServidorImagenes s;
    s.servidor = cfg(QStringLiteral("KC_IMG_SERVIDOR")).trimmed();
    s.usuario = cfg(QStringLiteral("KC_IMG_USUARIO")).trimmed();
    const QString clave = cfg(QStringLiteral("KC_IMG_CLAVE")).trimmed();
    if (s.servidor.isEmpty()) s.servidor = kServidorPorDefecto;
    if (s.usuario.isEmpty()) s.usuario = kUsuarioPorDefecto;
    s.clave = clave.isEmpty() ? clavePorDefecto() : gExtUtil().Decodifica(clave);
    return s;
}

void SubirImagenesArticulo(const QStringList& Archivos, bool& HayError, QString& Mensaje)
{
    HayError = false;
    const ExtUtil& u = gExtUtil();
    if (!KWBMySQL::ClienteFTPInstalado()) {
        Mensaje = QStringLiteral("No se encuentra el cliente FRP KXFTP. Comuniquelo al encargado de sistemas.");
        HayError = true;
        return;
    }
    if (cfg(QStringLiteral("RutaImagenes")).trimmed().isEmpty())
        ModConfiguracion::GrabaCfg(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb\\"), QString(),
                                   false, QStringLiteral("DATOS"), true, false);
    const QString rutaImagenes = cfg(QStringLiteral("RutaImagenes")).trimmed();
    const QString cuenta = cfg(QStringLiteral("FTP_CODIGOCTA"));
    if (cuenta.trimmed().isEmpty()) {
        Mensaje = QStringLiteral("No tiene informado el codigo de cuenta de kesavek.");
        HayError = true;
        return;
    }
    const QString remota = QStringLiteral("/public_html/kc/public/assets/images/") + cuenta;
    const QString local = u.AgregaBarra(ModFormato::RutaAbsoluta(rutaImagenes));
    const QString comandos = KWBMySQL::ArchivoComandos();

    Dll_Display& aviso = gDisplay();
    bool cancelado = false;
    aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Subiendo imagenes")));
    aviso.CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    Eventos::Procesa();
    if (ModFormato::ExisteArchivoSinComillas(comandos)) QFile::remove(Paths::NativePath(comandos));
    for (const QString& entrada : Archivos) {
        if (!entrada.trimmed().isEmpty()) {
            KWBMySQL::GrabarArchivoTexto(comandos, entrada, false);
            Eventos::Procesa();
            aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Preparando para subir ")), QVariant(entrada.trimmed()));
        }
        if (cancelado) {
            aviso.CartelCerrar();
            return;
        }
    }
    aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Subiendo imagenes ")),
                        QVariant(QStringLiteral("Total a subir ") + QString::number(Archivos.size())));
    if (Archivos.size() == 1 && !ModFechas::ExisteArchivo(local + Archivos.first())) {
        aviso.CartelCerrar();
        return;
    }
    const ServidorImagenes s = LeeServidorImagenes();
    QString carpetaComandos;
    KWBMySQL::EjecutarTareaFTP(KWBMySQL::TareaSubida(s.servidor, s.usuario, s.clave, remota, local), HayError,
                               carpetaComandos);
    aviso.CartelCerrar();
    Eventos::Procesa();
}

} // namespace ModImagenesKC
