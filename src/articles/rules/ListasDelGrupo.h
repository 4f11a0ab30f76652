#pragma once

#include <QString>

// The lists of a price-list group, as one group row of a price grid shows and writes them.
namespace ListasDelGrupo {

// Before a group row's cell levels the group's lists to `nuevo` in `columna` (a price class,
// MKTEORICO): when the lists hold different values there, the operator is asked first, each list
// named with its value, No being the default. False when the operator keeps them apart; true when
// they hold one value already or the operator levels them. `codigo` is the article's code as a SQL
// literal; `titulo` the column as the grid names it. Asked with no transaction open.
bool ConfirmaNivelar(const QString& codigo, const QString& grupo, const QString& columna, const QString& titulo,
                     const QString& nuevo, int decimales);

} // namespace ListasDelGrupo
