/*
 * One function-local static holds the opener, built empty on first call.
 */
#include "AperturaConfirmarCosto.h"

namespace AperturaConfirmarCosto {

std::function<void(Datos&)>& Instalada()
{
    static std::function<void(Datos&)> abre;
    return abre;
}

} // namespace AperturaConfirmarCosto
