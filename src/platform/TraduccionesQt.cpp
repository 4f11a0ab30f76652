/*
 * Loads Qt's base catalogue for Spanish and installs it in the application object, which must
 * exist before the call.
 */
#include "TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace TraduccionesQt {

bool CargaEspanol()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Kept for the life of the application, which owns it.
    auto* traductor = new QTranslator(app);
    const QLocale espanol(QLocale::Spanish);
    if (!traductor->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted now, since its parent would otherwise keep it until the application ends.
        delete traductor;
        return false;
    }
    return QCoreApplication::installTranslator(traductor);
}

} // namespace TraduccionesQt
