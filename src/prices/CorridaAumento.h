#pragma once

#include <QString>

#include <memory>

#include "CorridaRegistrada.h"
#include "modAplicarAumento.h"

class QLabel;

namespace modAplicarAumento {

// One increase run over its selected rows. The rows are read once; a batch of them (at most
// 1,000, and what 250 ms of the main database's time hold) reads its articles' rows once, computes
// each article's prices (CalculaArticulo) and writes them with one statement for many rows, in one
// transaction whose commit sends the rows' replications. A batch that fails is undone and its rows
// run again one by one, each under a savepoint and the error treatment of every step: the
// failing article is shown to the operator, who retries, ignores or ends the run. Runs whose
// articles need steps of their own after the write (a cost component's re-costing) go one by one.
class CorridaAumento {
public:
    struct Seleccion {
        QString condicion;       // of the selection ("" for all of the table)
        QString condicionOrigen; // a linked run: of the origin list's rows
        QString tipoLista;       // "V"
        QString codigoLista;     // the draft row's list, fitted to its four characters
        QString queLista;        // what the run works on, as its record names it
        QString clave;           // what it writes, for the runs it may not overlap (the record's CLAVE)
        bool recostea = false;   // each written article is re-costed into its lists (retail)
        // The articles the run is to reach, recorded with it (a SELECT of the selection's codes),
        // or the cut run it finishes, and how it was started.
        CorridaRegistrada::Alcance alcance;
    };

    CorridaAumento(const AjustesAumento& Ajustes, const Seleccion& Sel, QLabel* Progreso);
    ~CorridaAumento();
    CorridaAumento(const CorridaAumento&) = delete;
    CorridaAumento& operator=(const CorridaAumento&) = delete;

    void Corre();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace modAplicarAumento
