/*
 * Keeps one set of publishing settings for the whole process, starting from the built-in defaults
 * and overlaying what the station's ini file holds. The first call of Actuales reads the file and
 * later calls return the stored copy, so an edited ini takes effect only after Reset. Establece
 * stores a set directly, and then the file is not read.
 */
#include "ClavesEstacion.h"
#include "ProgramError.h"
#include "AjustesPublicacion.h"

#include <optional>

#include "ExtIni.h"
#include "ExtUtil.h"

namespace AjustesPublicacion {

namespace {

std::optional<Ajustes>& actuales()
{
    static std::optional<Ajustes> a;
    return a;
}

} // namespace

// The reference points into the stored optional, so it must not be kept across Reset.
const Ajustes& Actuales()
{
    if (!actuales()) {
        // Declared outside the try: if a read throws, the values taken so far stay and the rest
        // keep their defaults.
        Ajustes a;
        try {
            const ExtIni ini;
            const QString archivo = QStringLiteral("ZM400qt.INI");
            const QString s = QStringLiteral("Publicacion");
            auto texto = [&](const char* clave, QString& destino) {
                const QString v = ini.LeeIni(archivo, s, QString::fromLatin1(clave)).trimmed();
                if (!v.isEmpty()) destino = v;
            };
            // Passwords kept on the station: the keyring's or sealed; one of the old encoded form is
            // read once and written anew.
            auto clave = [&](const char* nombre, QString& destino) {
                const QString v = ClavesEstacion::LeeIni(archivo, s, QString::fromLatin1(nombre));
                if (!v.isEmpty()) destino = v;
            };
            texto("ServidorFTPAlternativo", a.servidorFTPAlternativo);
            texto("HostWebKesa", a.hostWebKesa);
            texto("ServidorMySQLKesa", a.servidorMySQLKesa);
            clave("ClaveMySQLKesa", a.claveMySQLKesa);
            texto("UsuarioFTPKesa", a.usuarioFTPKesa);
            clave("ClaveFTPKesa", a.claveFTPKesa);
            clave("ClaveEdicion", a.claveEdicion);
            texto("HostImagenesCatalogo", a.hostImagenesCatalogo);
            texto("UsuarioImagenesCatalogo", a.usuarioImagenesCatalogo);
            clave("ClaveImagenesCatalogo", a.claveImagenesCatalogo);
            QString puerto;
            texto("PuertoImagenesCatalogo", puerto);
            bool ok = false;
            const int p = puerto.toInt(&ok);
            // Text that is no number, or one outside 1 to 65535, leaves port 21.
            if (ok && p > 0 && p < 65536) a.puertoImagenesCatalogo = p;
            texto("HostServicioQR", a.hostServicioQR);
        } catch (const std::exception&) {
        }
        actuales() = a;
    }
    return *actuales();
}

void Establece(const Ajustes& a)
{
    actuales() = a;
}

void Reset()
{
    actuales().reset();
}

} // namespace AjustesPublicacion
