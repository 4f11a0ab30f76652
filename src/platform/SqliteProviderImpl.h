#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <sqlite3.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "IdentidadArchivo.h"
#include "SqliteProvider.h"
#include "TurnoArchivo.h"

// The provider's private state, shared by its sources (SqliteProvider.cpp, SqliteEditable.cpp):
// the catalogue as read, the kept statements and translations, the commit's mark, and the shapes
// of the editable recordsets' changes.

struct SqliteProvider::FormaCambio {
    QStringList campos;          // the recordset's fields
    QVector<int> todos;          // the fields that are columns of the table, in order
    QStringList nombre;          // per field: its column's name, quoted
    QVector<bool> dinero;        // per field: a money column
    QVector<bool> esClave;       // per field: a column of the view's key
    QVector<int> pk;             // the fields of the primary key
    QVector<int> clave;          // a view: the first field of each column of its key
    bool pkCompleto = false;
    bool vista = false;
    bool claveCompleta = false;
    QString tabla;               // the table's name, quoted
    // A change's statement and where each of its values comes from, by the change's kind and, per
    // field, whether it changed and which of its values are Null: changes alike are written alike.
    struct Plan {
        QString sql;
        QVector<int> valores; // i: the field's current value; -1 - i: its fetched one
    };
    mutable QHash<QByteArray, Plan> planes;
};

// A function of the program's own (SqliteProvider::defineFuncion): registered once on the open
// connection, its function swapped in place afterwards.
struct FuncionDefinida {
    SqliteProvider::FuncionPropia f;
    QVector<bool> dinero;
    int argumentos = 0;
    bool registrada = false;
};

struct SqliteProvider::Impl {
    // The program's own functions, by name (upper case).
    std::map<QString, std::unique_ptr<FuncionDefinida>> funciones;
    QHash<QString, QList<ColumnInfo>> columns; // by upper-case table name
    QSet<QString> views;                        // upper-case names, valid while viewsRead
    bool viewsRead = false;
    QHash<QString, QSet<QString>> viewKeys;     // by upper-case view name: its key columns, upper case
    QHash<QString, SqliteProvider::Mantenimiento> mantenimientos; // by upper-case table name
    int tranCount = 0;
    // Where the engine's own statements are counted (a benchmark's connections): when the write
    // transaction open on the connection began, -1 when none is open.
    qint64 retieneDesde = -1;
    // The commit's mark: a row of AUX_CONFIRMACIONES this connection rewrites in each transaction
    // that changed something, just before its COMMIT, so that a commit the engine reports failed
    // can be looked for in the file (SqliteProvider::verdadDeConfirmacion).
    qint64 conexion = 0;      // the connection's own key (random), its row in the table
    qint64 confirmaciones = 0; // the mark the last transaction wrote
    bool tablaMarcas = false;  // the table is known to be in the file
    sqlite3_stmt* marca = nullptr;
    int cambiosAlEmpezar = 0; // sqlite3_total_changes when the transaction began
    bool conMarcas = true;    // setMarcaConfirmacion
    // The error of a statement after which the engine itself ended the open transaction (a full
    // disk, an I/O error): the COMMIT that follows tells that cause, not a missing transaction.
    std::optional<ProviderErrorInfo> finPorMotor;
    bool danada = false; // the file was found damaged and that was told (setDamageNotice)
    bool esperandoTurno = false; // a write waits for the lock, the window's events let through
    bool abriendo = false;         // the open reads the header: its failures are the open's
    bool pageCachePending = false; // the page cache size is set with the catalogue's first read
    int pageCacheKib = 65536;
    IdentidadArchivo archivo;      // the database file as the open found it
    // The open write transaction among this process's writers to the file: it lets a short write
    // of another thread that asked for its turn go first (TurnoArchivo).
    TurnoArchivo::Transaccion escritura;
    // Statements prepared once and run again with their values bound, by their text, the most
    // recently used first; finalized when the connection closes (SQLite prepares one again by
    // itself when the schema changed).
    // The columns a kept query's rows come in, as read the last time: good while the catalogue
    // stays as read and SQLite has not prepared the statement again.
    struct Columnas {
        // The value each mark takes ("?N" the N-th, a bare "?" the next one; -1 none), read once.
        QVector<int> marcas;
        bool marcasLeidas = false;
        QVector<ColumnInfo> cols;
        std::shared_ptr<const FieldNameIndex> indice; // of the names of cols
        QVector<bool> money;
        int generacion = -1;
        int reprepara = -1;
    };
    struct Guardada {
        sqlite3_stmt* st = nullptr;
        std::list<QString>::iterator orden;
        std::shared_ptr<Columnas> columnas = std::make_shared<Columnas>();
    };
    int generacion = 0; // of the catalogue as read
    static constexpr int kGuardadas = 64;
    QHash<QString, Guardada> guardadas;
    std::list<QString> orden;
    // The shapes of the editable recordsets' changes, by upper-case table (SqliteProvider::forma).
    QHash<QString, QVector<FormaCambio>> formas;
    QHash<QString, std::pair<QString, int>> numeradas; // statements by their text, their marks numbered
    // Translations by the program's text: they depend on the catalogue, and go with it.
    static constexpr int kTraducciones = 512;
    static constexpr int kTraduccionesLigadas = 64;
    QHash<QString, QStringList> traducciones;
    // Those of statements whose values go apart, kept apart: they repeat, while a run of statements
    // with their values written in (each text once) would clear them with the others.
    QHash<QString, QStringList> traduccionesLigadas;
    int versionTraducciones = -1;
    QHash<QString, QString> principales; // the table each translated statement reads (editable)
    void forgetCatalogue()
    {
        ++generacion;
        columns.clear();
        views.clear();
        viewsRead = false;
        viewKeys.clear();
        mantenimientos.clear();
        traducciones.clear();
        traduccionesLigadas.clear();
        formas.clear();
    }
    const Guardada* toma(const QString& sql)
    {
        const auto it = guardadas.find(sql);
        if (it == guardadas.end()) return nullptr;
        orden.splice(orden.begin(), orden, it->orden);
        return &*it;
    }
    Guardada guarda(const QString& sql, sqlite3_stmt* st)
    {
        if (guardadas.size() >= kGuardadas) {
            const auto viejo = guardadas.find(orden.back());
            sqlite3_finalize(viejo->st);
            guardadas.erase(viejo);
            orden.pop_back();
        }
        orden.push_front(sql);
        Guardada g;
        g.st = st;
        g.orden = orden.begin();
        guardadas.insert(sql, g);
        return g;
    }
    void olvidaSentencias()
    {
        if (marca) sqlite3_finalize(marca);
        marca = nullptr;
        tablaMarcas = false;
        for (const Guardada& g : std::as_const(guardadas)) sqlite3_finalize(g.st);
        guardadas.clear();
        orden.clear();
    }
    QSet<QString> viewKey(sqlite3* db, const QString& view,
                          const std::function<QList<ColumnInfo>(const QString&)>& columnsOf);
};
