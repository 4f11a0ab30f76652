// What the benchmarks on a generated database share: an operator that answers at once, the
// database file made from the schema and the benchmark's own rows, and the program's connection.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlite3.h>

#include <list>
#include <map>
#include <memory>

#include "DB_Dll.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "SqliteProvider.h"

namespace bench {

// A benchmark's fixture (database, windows), made on first use. It is released by ReleaseFixture
// before the application object goes: a window left to a static destructor would outlive it.
template <class T>
std::unique_ptr<T>& FixtureSlot()
{
    static std::unique_ptr<T> p;
    return p;
}
template <class T>
T& Fixture()
{
    auto& p = FixtureSlot<T>();
    if (!p) p = std::make_unique<T>();
    return *p;
}
template <class T>
void ReleaseFixture()
{
    FixtureSlot<T>().reset();
}

// No dialog may wait for an operator in a benchmark: each is counted and answered at once (a
// question with the answer given, anything else with OK).
class QuietOperator : public OperatorInterface {
public:
    explicit QuietOperator(int respuestaSiNo = 7) : siNo(respuestaSiNo) {}
    int shown = 0;
    int msgBox(const QString&, int style, const QString&) override
    {
        ++shown;
        return (style & 0xF) == 4 ? siNo : 1;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool* ok) override
    {
        ++shown;
        if (ok) *ok = false;
        return {};
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    void notice(const QString&, const QString&) override {}
    void printPreview(const QString&, const std::function<void(QPagedPaintDevice*)>&) override { ++shown; }

private:
    int siNo;
};

// A database file with the whole schema and the rows the script writes.
inline void CreaBase(const QString& path, const char* datos)
{
    SqliteProvider db;
    ConnectionParams params;
    params.database = path;
    db.open(params);
    ApplySchemaDirectory(db, DefaultSchemaDirectory());
    db.executeNative(datos);
    db.close();
}

// The program's session on that file, as the administrator user "ANA".
inline void ConectaPrograma(const QString& path)
{
    DB_Dll& m = ModGlobal::gDB();
    m.gServidor = "#SQLITE";
    m.gDBName = path;
    m.gUsuario = "EMPRESA";
    m.gUserPassWord = "EMPRESA";
    m.OpenServerADODB(false, 3, QString(), false, false);
    m.gEsAdmin = true;
    ModGlobal::gUsuarioSistema = "ANA";
}

// The raw side's statements kept prepared by their text, up to 64 a connection as the program's
// provider keeps its own, and run again after a reset: a raw side compiles a text where the
// program compiles it, and no more.
class Sentencias {
public:
    Sentencias() = default;
    Sentencias(const Sentencias&) = delete;
    Sentencias& operator=(const Sentencias&) = delete;
    ~Sentencias()
    {
        for (auto& [db, c] : m_conexiones)
            for (Kept& k : c.orden) sqlite3_finalize(k.st);
    }

    // The statement of the text on the connection, reset and without values.
    sqlite3_stmt* De(sqlite3* db, const QByteArray& sql)
    {
        Conexion& c = m_conexiones[db];
        if (auto it = c.porTexto.find(sql); it != c.porTexto.end()) {
            c.orden.splice(c.orden.begin(), c.orden, it.value());
            return it.value()->st;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        c.orden.push_front({sql, st});
        c.porTexto.insert(sql, c.orden.begin());
        if (c.orden.size() > 64) {
            sqlite3_finalize(c.orden.back().st);
            c.porTexto.remove(c.orden.back().sql);
            c.orden.pop_back();
        }
        return st;
    }

    // Runs the text, each value of each row read through `fila`, and leaves it reset.
    template <typename Fila>
    void Ejecuta(sqlite3* db, const QString& sql, Fila&& fila)
    {
        sqlite3_stmt* st = De(db, sql.toUtf8());
        while (sqlite3_step(st) == SQLITE_ROW) fila(st);
        sqlite3_reset(st);
    }

private:
    struct Kept {
        QByteArray sql;
        sqlite3_stmt* st;
    };
    struct Conexion {
        std::list<Kept> orden; // the most recently used first
        QHash<QByteArray, std::list<Kept>::iterator> porTexto;
    };
    std::map<sqlite3*, Conexion> m_conexiones;
};

} // namespace bench
