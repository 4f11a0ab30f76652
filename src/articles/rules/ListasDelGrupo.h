#pragma once

#include <QHash>
#include <QString>

#include "RegistroLeido.h"

// The lists of a price-list group, as one group row of a price grid shows and writes them.
namespace ListasDelGrupo {

// Before a group row's cell levels the group's lists to `nuevo` in `columna` (a price class,
// MKTEORICO): when the lists hold different values there, the operator is asked first, each list
// named with its value, No being the default. False when the operator keeps them apart; true when
// they hold one value already or the operator levels them. `codigo` is the article's code as a SQL
// literal; `titulo` the column as the grid names it. Asked with no transaction open.
bool ConfirmaNivelar(const QString& codigo, const QString& grupo, const QString& columna, const QString& titulo,
                     const QString& nuevo, int decimales);

// The key a list of a group is read under: the group's name and the list's code, trimmed.
QString Clave(const QString& grupo, const QString& idLista);
// Each list row of the article (`codigo`, a SQL literal) in the group, as stored when the grid
// shows the group's row, under `Clave`: a save through the group row writes each list only what
// changed there and asks first where another station changed it since (RegistroLeido).
void Lee(const QString& codigo, const QString& grupo, QHash<QString, RegistroLeido>& leidos);
// The name of the group's list whose row a conflict names ("GRUPO (LISTA)"); empty for none.
QString Nombre(const QHash<QString, RegistroLeido>& leidos, const QString& condicion);

} // namespace ListasDelGrupo
