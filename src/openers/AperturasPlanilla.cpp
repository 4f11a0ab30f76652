/*
 * A single static set of openers is shared by the whole program.
 */
#include "AperturasPlanilla.h"

#include <utility>

#include "Operator.h"

namespace AperturasPlanilla {

Aperturas& Instaladas()
{
    static Aperturas a;
    return a;
}

// Members left unset in nuevas end up empty, so keep the returned set to restore it later.
Aperturas Instala(Aperturas nuevas) { return std::exchange(Instaladas(), std::move(nuevas)); }

void AvisaNoDisponible(const QString& ventana)
{
    MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r") + ventana, MsgBoxStyle::Exclamation,
           QStringLiteral("Atencion"));
}

} // namespace AperturasPlanilla
