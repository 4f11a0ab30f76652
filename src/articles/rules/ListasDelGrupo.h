#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "RegistroLeido.h"

// The lists of a price-list group, as one group row of a price grid shows and writes them.
namespace ListasDelGrupo {

// One column a group row's save writes to every list of the group: the price-row column
// (PRECIOn, MKTEORICO, UTILIDAD, FhOfertaDesde, ...), its title in the grid and the cell's text.
struct Nivel {
    QString columna;
    QString titulo;
    QString nuevo;
};

// Before a group row levels the group's lists to its cells in `niveles`: when the lists hold
// different values in any of those columns, the operator is asked first, once for the row, each
// list named with its value there, No being the default. False when the operator keeps them
// apart; true when they hold one value already or the operator levels them. `codigo` is the
// article's code as a SQL literal. Asked with no transaction open.
bool ConfirmaNivelar(const QString& codigo, const QString& grupo, const QList<Nivel>& niveles, int decimales);

// The key a list of a group is read under: the group's name and the list's code, trimmed.
QString Clave(const QString& grupo, const QString& idLista);
// Each list row of the article (`codigo`, a SQL literal) in the group, as stored when the grid
// shows the group's row, under `Clave`: a save through the group row writes each list only what
// changed there and asks first where another station changed it since (RegistroLeido).
void Lee(const QString& codigo, const QString& grupo, QHash<QString, RegistroLeido>& leidos);
// The name of the group's list whose row a conflict names ("GRUPO (LISTA)"); empty for none.
QString Nombre(const QHash<QString, RegistroLeido>& leidos, const QString& condicion);

// The statements of a group row's save: each list of the group (`cab`, the group's list headers
// as read in the save's transaction) takes what changed on the row (`pares`), less what that list
// already holds, asking where another station changed it since the row was shown (RegistroLeido
// throws Cambiado); by the list's code as stored, blanks and all. `codigo` is the article's code
// as a SQL literal.
void SentenciasDelGrupo(Recordset& cab, const QString& codigo, const QString& grupo, const QHash<QString, RegistroLeido>& leidos,
                        const QVector<ModSQL::ParCampoValor>& pares, QStringList& sentencias);

// The condition of an article's draft row of a list, the codes as stored (blanks and all).
QString CondicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista);
// The article's (`codigo`, a SQL literal) drafts of its lists as they stand now, under
// "<list type>|<list>", for a draft save to compare with (its own draft row, 'B', apart).
void LeeBorradores(const QString& codigo, QHash<QString, RegistroLeido>& leidos);

} // namespace ListasDelGrupo
