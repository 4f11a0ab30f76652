#pragma once

#include <QString>

#include "ExtForm.h"

// A number as the operator sees it: the test writes it with "." and the window shows it with the
// workstation's decimal separator (the separator every formatted amount and every typed number
// carries), so the same expectation holds under a comma-decimal locale as under "C".
inline QString EnPantalla(QString texto)
{
    return texto.replace(QLatin1Char('.'), gExtForm().CaracterDecimal());
}
