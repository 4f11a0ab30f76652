/*
 * Offers the picture uploads that run outside the shop synchronisation, as thin layers over
 * KWBMySQL, which does the transfer. The category upload first clears leftover work files from the
 * program folder, then sends a single picture if it exists. Errors while clearing go to the
 * operator through the local paso.
 */
#include "KWBImgWeb.h"

#include <QFile>

#include "Dll_Display.h"
#include "ExtUtil.h"
#include "KWBMySQL.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"

namespace KWBImgWeb {

void SubirImagenesArticulosWeb(const QStringList& Archivos, bool& HayError)
{
    KWBMySQL::SubirImagenesTienda(KWBMySQL::DestinoSubida::ArticulosWeb, Archivos, HayError);
}

namespace {
// Thrown by paso and caught in SubirImagenesRubros, to end the routine without an error for the
// caller.
struct Salir {};

// Retry repeats the step, ignore goes on with the next, anything else leaves the routine.
void paso(const std::function<void()>& f)
{
    for (;;) {
        try {
            f();
            return;
        } catch (const ProgramError& e) {
            const int r = gExtUtil().TratamientoErrores(e);
            if (r == MsgBoxResult::Retry) continue;
            if (r == MsgBoxResult::Ignore) return;
            throw Salir{};
        }
    }
}
} // namespace

void SubirImagenesRubros(const QString& IdRubro)
{
    Dll_Display& aviso = gDisplay();
    bool cancelado = false;
    try {
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Procesando Imagenes.")),
                            QVariant(QStringLiteral("Este proceso puede demorarse")),
                            QVariant(QStringLiteral("según la cantidad de imagenes.")));
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Subiendo Imagenes")));
        const QString carpeta = Paths::AgregaBarra(Paths::CarpetaPrograma());
        for (const char* nombre : {"TMPCMD.CMD", "tmpcomandos.txt", "imagenesactuales.txt"}) {
            paso([&] {
                const QString ruta = carpeta + QLatin1String(nombre);
                // A file that is not there counts as done; one that cannot be removed becomes a
                // ProgramError, so the operator can close its user and retry.
                if (ModFormato::ExisteArchivoSinComillas(ruta) && !QFile::remove(ruta))
                    throw ProgramError(75, QStringLiteral("No se pudo borrar ") + ruta, QStringLiteral("KWBImgWeb"));
            });
        }
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Finalizado.")));
        // Entry 0 is a filler, since the upload reads from entry 1; category " 12 " gives
        // "Rubro_12.bmp".
        const QStringList lista = {QString(), QStringLiteral("Rubro_") + IdRubro.trimmed() + QStringLiteral(".bmp")};
        // Without the picture no upload is started.
        if (!ModFechas::ExisteArchivo(KWBMySQL::CarpetaImagenesLocal() + lista.at(1))) return;
        bool error = false;
        KWBMySQL::SubirImagenesWordPress(lista, error);
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Finalizado")));
    } catch (const Salir&) {
    }
}

QString LimpiarTexto(const QString& Texto, const QString& /*Ignorado*/)
{
    return KWBMySQL::LimpiarTextoWeb(Texto);
}

} // namespace KWBImgWeb
