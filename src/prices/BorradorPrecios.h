#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "DbProvider.h"
#include "PrecioBorrador.h"
#include "articles/rules/CostoArticulo.h"

class CorridaRegistrada;

// The review grid as the draft window's commands read it: row 0 holds the captions, column 0 is
// the fixed column, data rows start at row 1; the selection runs from Row to RowSel.
class GrillaRevision {
public:
    virtual ~GrillaRevision() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual int Row() const = 0;
    virtual int RowSel() const = 0;
    virtual void SetRow(int r) = 0;
    virtual QString TextMatrix(int r, int c) const = 0;
    // The first column whose caption equals the text, case ignored; -1 when none does.
    int Columna(const QString& caption) const;
};

// The rules of the price draft window, without a widget: whose draft the operator may see, the
// rebuild of the operator's review rows, the grid query, and the apply, delete and sale-prices
// commands over the review grid. Every statement runs on the session connection (ModGlobal::gDB);
// the apply writes the draft rows of a piece of its lines, and deletes them, in one transaction
// (or, where the piece cannot go whole, each row in a transaction of its own), and replicates what
// landed to the points of sale and the company-group database once committed.
class BorradorPrecios {
public:
    // The labels of the lists the last rebuild met: entry n (from 1) is group n of the review table;
    // entry 0 is always empty.
    QStringList ListasBorrador{QString()};

    // What the window lends: pending window events run (once per draft row), and the banner of the
    // apply (an empty text hides it).
    std::function<void()> ProcesaEventos;
    std::function<void(const QString& texto)> Cartel;
    // The most lines the apply takes in one piece (tests take fewer): each piece takes as many as
    // hold the main file's write lock about kTramoMs, from what the last one took.
    int RenglonesPorTramo = 1000;

    // ---- users ---------------------------------------------------------------------------------------
    struct Usuarios {
        QStringList items;
        int seleccion = -1; // the session user's entry, else 0; -1 when the list is empty
    };
    // An administrator gets "Todos" and every user with draft rows; anybody else at most his own name.
    Usuarios CargarUsers();

    // ---- the load -----------------------------------------------------------------------------------
    // Rewrites the session user's review rows from the draft of the chosen user ("Todos": of every
    // user) and replaces ListasBorrador. A draft of more lists than the review table has groups is
    // refused with a message naming the first list that does not fit: nothing is written and the
    // result is false.
    bool GeneraBorradorAuxiliar(const QString& usuarioElegido);
    // The label of the first list past the review table's groups among the rows to review (the
    // recordset is left on its first row); a null text when every list fits.
    static QString ListaSinGrupo(const RecordsetPtr& filas);
    static QString TextoListaSinGrupo(const QString& etiqueta);
    // The grid query over the session user's review rows, the threshold read from its text.
    // The review's statement; `umbral` is the variation threshold the operator typed, as read.
    QString ConsultaGrilla(PrecioBorrador::TipoClave clave, const Currency& umbral) const;

    // The article code of a key cell ("" when no article has the barcode or supplier code).
    static QString ArticuloDeClave(PrecioBorrador::TipoClave clave, const QString& celda);

    // ---- commands (true: the window loads again) -------------------------------------------------------
    // Applies every draft row of the selected lines' articles to the article master and the sale
    // lists, deletes the applied rows (by article, kind and list) and purges kind "M". A row whose
    // write the database refused stays in the draft, nothing of it written, for another try.
    bool Aplicar(GrillaRevision& grilla);
    // What the last apply or deletion did, in one line for the window ("" before any).
    QString Resultado;
    // Deletes every draft row of the selected lines' articles, of every user, in one transaction: a
    // refusal is shown and nothing is deleted.
    bool Borrar(GrillaRevision& grilla, PrecioBorrador::TipoClave clave);
    // The article of the current line for the sale prices, from the key column found by its caption
    // ("" when the grid has no such column, or its key is empty or unknown).
    static QString ArticuloLineaActual(const GrillaRevision& grilla, PrecioBorrador::TipoClave clave);

    // What a piece or a row reads of its articles, under its write lock: each one's cost, rate and
    // exemption as stored (the cost as the piece's own article writes leave it), each of its sale
    // lists' VAT flag.
    struct ArticulosLeidos {
        struct Articulo {
            Currency costo, tasa;
            bool exento = false;
        };
        QHash<QString, Articulo> articulos;
        QHash<QString, bool> conIva;
        void Lee(DbProvider& cnn, const QStringList& codigos);
        const Articulo* De(const QString& codigo) const;
        // The article's cost, or `staged` where the article is not stored.
        Currency CostoDe(const QString& codigo, const Currency& staged) const;
        // A list's margin of its sale price over the cost by the lists' rule, with its VAT.
        Currency Margen(const CostoArticulo::Ajustes& ajustes, const QString& codigo, const QString& idLista,
                        const Currency& precio, const Currency& costo) const;
        // The cost an article takes in the piece.
        void Cuesta(const QString& codigo, const Currency& costo);
    };

private:
    // The lists' sale class and rule, read once per apply.
    CostoArticulo::Ajustes m_listas;
    // One draft row of the article: its writes and its deletion in one transaction, replicated once
    // committed, with the values the draft holds for it (by its ID) under that transaction's lock,
    // or those read where it is gone. A refused write is shown and the row stays; a refused deletion goes to the error
    // treatment (StepAbandoned when the operator ends the run).
    void aplicaFila(const QString& articulo, const PrecioBorrador::FilaBorrador& fila);
    // The draft rows of a piece of the run's articles (the lines it takes, `renglones`, counted in
    // the run's record) read under the write lock and applied and deleted in that transaction, a
    // statement for many rows (on the embedded database, a piece of plain sale-list rows by one
    // statement straight from the draft table), replicated once committed. False, with nothing
    // written, when the piece cannot go
    // whole: an article without rows or on two lines, two rows for one target, a statement
    // refused. Its articles then go one by one. `lineas`: each line's article (empty where none was
    // found), counted and marked reached in the run's record with the piece's commit.
    // `leidas`: the rows it read of each article (by the article's compared form), for them.
    // `vaciado`, where given: whether the commit left none of the articles' draft rows (the
    // straight road deletes every row it finds of them).
    // `retuvo`, where given: how long its transaction held the write lock (nanoseconds).
    bool aplicaTramo(const QStringList& articulos, CorridaRegistrada& corrida, const QStringList& lineas,
                     QHash<QString, std::vector<PrecioBorrador::FilaBorrador>>& leidas, bool* vaciado = nullptr,
                     qint64* retuvo = nullptr);
    // A piece that could not go whole, one article after the other (`tramo`, each line's article).
    void aplicaUnoPorUno(CorridaRegistrada& corrida, const QStringList& tramo,
                         const QHash<QString, std::vector<PrecioBorrador::FilaBorrador>>& leidas);
    void eventos() const
    {
        if (ProcesaEventos) ProcesaEventos();
    }
    void cartel(const QString& texto) const
    {
        if (Cartel) Cartel(texto);
    }
};
