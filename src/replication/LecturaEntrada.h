#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVector>

#include <vector>

// A journal entry read as its writers write it: an array of changes, each an object whose rows
// ("filas", an array of arrays of plain values) are kept as their text and counted, for each
// target's delivery to read, the changes' other members left for the JSON reader. The rows'
// values are read as the JSON reader's would be: a number whose value is whole and fits 64 bits an
// integer, any other a real, a text, a mark, Null none. Anything else (a value that is an array or
// an object, text that is not JSON) is refused, and the caller reads the entry with that reader.
namespace ModGruposEmp::LecturaEntrada {

struct FilasDeCambio {
    QByteArray texto;     // the rows' text as the entry holds it; empty where the change has none
    qsizetype cuantas = 0;
};

// `resto`: the entry's changes without their rows, one JSON array; `filas`: each one's rows.
bool Entrada(const QByteArray& texto, QByteArray& resto, std::vector<FilasDeCambio>& filas);
// A change's rows' text read whole into values.
bool Filas(const QByteArray& texto, QVector<QVariantList>& filas);

// A packed entry's text opened (the packed bytes as qCompress wrote them): false where they are
// damaged. The length their head claims is trusted only within what deflate can make of that many
// bytes, so that a damaged head asks for no more memory than the entry could hold.
bool Desempaqueta(const QByteArray& empaquetado, QByteArray& texto);

} // namespace ModGruposEmp::LecturaEntrada
