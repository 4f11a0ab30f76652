#pragma once

#include <QString>

#include <functional>

// The cost confirmation window as the retail article form reaches it: the price windows install
// the opener, below which the form asks through it. The opener fills HayDatos, shows the window
// when there is something to show and reports a refusal.
namespace AperturaConfirmarCosto {

struct Datos {
    QString Codigo; // the text of the code field
    QString LblTitulo;
    QString pMonedaOriginal;
    bool Insumos = false;
    bool HayDatos = false;
    bool gCancelo = false;
};

// The installed opener (empty until its window's area installs it).
std::function<void(Datos&)>& Instalada();

} // namespace AperturaConfirmarCosto
