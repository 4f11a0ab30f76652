// What the benchmarks on a generated database share: an operator that answers at once, the
// database file made from the schema and the benchmark's own rows, and the program's connection.
#pragma once

#include <QString>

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

} // namespace bench
