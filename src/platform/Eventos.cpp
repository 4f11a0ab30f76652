#include "Eventos.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Eventos {

namespace {
// Below a screen refresh or two: a running job still answers at once.
constexpr qint64 kIntervaloMs = 40;

bool& siempre()
{
    static bool s = false;
    return s;
}

QElapsedTimer& ultimo()
{
    static QElapsedTimer t;
    return t;
}
} // namespace

void Procesa()
{
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents();
    ultimo().start();
}

bool Toca()
{
    return QCoreApplication::instance() && (siempre() || !ultimo().isValid() || ultimo().elapsed() >= kIntervaloMs);
}

void ProcesaEspaciado()
{
    if (Toca()) Procesa();
}

void Atendidos()
{
    ultimo().start();
}

void ReiniciaEspaciado()
{
    ultimo().invalidate();
}

void EspaciadoSiempre(bool si) { siempre() = si; }

} // namespace Eventos
