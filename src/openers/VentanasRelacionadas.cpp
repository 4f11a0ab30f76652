/*
 * One static set holds the openers, and Reset overwrites it with empty ones.
 */
#include "VentanasRelacionadas.h"

namespace VentanasRelacionadas {

Abridores& Instalados()
{
    static Abridores a;
    return a;
}

void Reset() { Instalados() = Abridores(); }

} // namespace VentanasRelacionadas
