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
// apart (told then that nothing of the save landed); true when they hold one value already or the
// operator levels them. `codigo` is the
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
// already holds, keeping for the save's question where another station changed it since the row
// was shown (RegistroLeido::Prepara); by the list's code as stored, blanks and all. `codigo` is the article's code
// as a SQL literal.
void SentenciasDelGrupo(Recordset& cab, const QString& codigo, const QString& grupo, const QHash<QString, RegistroLeido>& leidos,
                        const QVector<ModSQL::ParCampoValor>& pares, QStringList& sentencias,
                        const RegistroLeido::Cambio& cambiada = {});

// A cell of a price grid as a save's question names it: its row and its column's title.
template <class Grilla> QString RotuloCelda(const Grilla& g, int fila, int col)
{
    return g.TextMatrix(fila, 0).trimmed() + QStringLiteral(", ") + g.TextMatrix(0, col).trimmed();
}

// The price grid's row of a conflict's row: a list's row by its ID (the last column) among the
// records `listas` keeps by ID, a group's row (kind "G" in the column before) by the group of the
// list `grupos` keeps under `Clave`; -1 for none.
template <class Grilla>
int FilaDe(const Grilla& g, const QHash<QString, RegistroLeido>& listas, const QHash<QString, RegistroLeido>& grupos,
           const RegistroLeido::Conflicto& k)
{
    auto esGrupo = [&](int fila) { return g.TextMatrix(fila, g.Cols - 2).trimmed().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0; };
    for (auto it = listas.cbegin(); it != listas.cend(); ++it)
        if (it->Es(k))
            for (int i = 1; i < g.Rows(); ++i)
                if (!esGrupo(i) && !it.key().trimmed().isEmpty() && g.TextMatrix(i, g.Cols - 1).trimmed().toLongLong() == it.key().trimmed().toLongLong())
                    return i;
    for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
        if (it->Es(k))
            for (int i = 1; i < g.Rows(); ++i)
                if (esGrupo(i) && g.TextMatrix(i, 0).trimmed().compare(it.key().section(QLatin1Char('|'), 0, 0), Qt::CaseInsensitive) == 0)
                    return i;
    return -1;
}

// The condition of an article's draft row of a list, the codes as stored (blanks and all).
QString CondicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista);
// The article's (`codigo`, a SQL literal) drafts of its lists as they stand now, under
// "<list type>|<list>", for a draft save to compare with (its own draft row, 'B', apart).
void LeeBorradores(const QString& codigo, QHash<QString, RegistroLeido>& leidos);

} // namespace ListasDelGrupo
