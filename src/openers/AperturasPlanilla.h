#pragma once

#include <QString>

#include <functional>

class KxFlexGrid;
class QWidget;

// The windows of other areas that the sheet's commands open. Each area installs its opener when
// its window exists; until then the command says the option is not available. Tests install
// recording openers.
namespace AperturasPlanilla {

// The price draft window, created and loaded (not shown): the sheet gives it its saved template
// and shows it without waiting. Ownership passes to the window itself (deleted on close).
using CreaBorrador = std::function<QWidget*()>;
// The mass increase into the draft, shown modally over the sheet: it reads the loaded articles from
// the sheet's grid and returns when it has written the draft.
using AumentoBorrador = std::function<void(KxFlexGrid* grilla, QWidget* hoja)>;
// What the sheet tells the operator once the increase dialog has closed: where the prices went
// (empty: nothing to say). Without it, the draft reminder kAvisoBorrador.
using AvisoAumento = std::function<QString()>;
inline const QString kAvisoBorrador =
    QStringLiteral("Recuerde que los cambios de precios los verá unicamente haciendo clic en el boton 'VER BORRADOR'");
// The sale prices form for one article (the code trimmed), shown without waiting.
using PreciosVenta = std::function<void(const QString& pIdArticulo)>;
// The title of the catalogue publishing form (setting it loads the form without showing it).
using TituloSubirWeb = std::function<void(const QString& titulo)>;

struct Aperturas {
    CreaBorrador borrador;
    AumentoBorrador aumento;
    AvisoAumento avisoAumento;
    PreciosVenta preciosVenta;
    TituloSubirWeb tituloSubirWeb;
};

// The installed openers; Instala replaces them all and returns the previous set.
Aperturas& Instaladas();
Aperturas Instala(Aperturas nuevas);

// The message of a command whose window is not installed.
void AvisaNoDisponible(const QString& ventana);

} // namespace AperturasPlanilla
