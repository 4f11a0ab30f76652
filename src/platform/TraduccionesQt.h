#pragma once

// Qt's own Spanish texts (the standard dialogs' buttons, the file dialog, the context menus of
// the entry fields), so that they match the program's Spanish captions.
namespace TraduccionesQt {

// Installs Qt's Spanish translations ("qtbase_es" from Qt's translations folder) in the running
// application. False when they are not installed (Debian's qt6-translations-l10n brings them).
bool CargaEspanol();

} // namespace TraduccionesQt
