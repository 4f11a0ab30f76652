// Builds the demo database: the schema plus a generated catalogue (CatalogoDemo) and the
// configuration and user rows the program needs to start; or turns the price draft of one on or
// off.
#include "CatalogoDemo.h"
#include "ProgramError.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>

namespace {

void Uso(std::FILE* salida, const char* programa)
{
    std::fprintf(salida,
                 "usage: %s DATABASE_FILE [ARTICLES] [retail]\n"
                 "       %s --borrador SI|NO DATABASE_FILE\n"
                 "Writes DATABASE_FILE anew: the schema, the configuration, the users ADMIN (password admin)\n"
                 "and OPERADOR (operador), and ARTICLES generated articles (%d unless told) with their prices;\n"
                 "\"retail\" makes the catalogue for the retail edition. --borrador turns the price draft of an\n"
                 "existing demo database on (SI) or off (NO).\n",
                 programa, programa, CatalogoDemo::kArticulos);
}

// The price draft of an existing demo database on or off: the retail edition and prices by
// draft, the two keys that send price changes to the draft.
int Borrador(const QString& valor, const QString& archivo)
{
    SqliteProvider db;
    ConnectionParams params;
    params.database = archivo;
    db.open(params);
    sqlite3_stmt* st = nullptr;
    const char* sql = "UPDATE TA_CONFIGURACION SET VALOR = ? WHERE GRUPO = 'DATOS' AND CLAVE IN ('RETAIL', "
                      "'PRECIOSARTICULOSPORBORRADOR')";
    int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray v = valor.toUtf8();
        sqlite3_bind_text(st, 1, v.constData(), v.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db.handle()));
    sqlite3_finalize(st);
    db.close();
    return rc == SQLITE_OK ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains("--help") || args.contains("-h")) {
        Uso(stdout, argv[0]);
        return 0;
    }
    if (args.value(0) == "--borrador") {
        const QString valor = args.value(1).toUpper();
        if (args.size() != 3 || (valor != "SI" && valor != "NO")) {
            Uso(stderr, argv[0]);
            return 2;
        }
        return Borrador(valor, args.value(2));
    }
    // A file name that looks like an option is a mistyped one: nothing is written under it.
    bool ok = true;
    const int articles = args.size() > 1 ? args.value(1).toInt(&ok) : CatalogoDemo::kArticulos;
    const bool retail = args.size() > 2 && args.value(2).compare("retail", Qt::CaseInsensitive) == 0;
    if (args.isEmpty() || args.size() > 3 || args.value(0).startsWith('-') || !ok || articles < 1 ||
        (args.size() > 2 && !retail)) {
        Uso(stderr, argv[0]);
        return 2;
    }
    const QString path = args.value(0);
    // Without the schema every table would be passed over and an empty file reported as written.
    const QString esquema = DefaultSchemaDirectory();
    if (QDir(esquema).entryList({"*.sql"}, QDir::Files).isEmpty()) {
        std::fprintf(stderr, "no schema in %s\n", qPrintable(esquema));
        return 1;
    }
    QFile::remove(path);
    try {
        SqliteProvider db;
        ConnectionParams params;
        params.database = path;
        db.open(params);
        ApplySchemaDirectory(db, esquema);
        db.executeNative("BEGIN");
        CatalogoDemo::Usuarios(db);
        CatalogoDemo::Configuracion(db, retail);
        CatalogoDemo::Catalogo(db, articles, retail);
        db.executeNative("COMMIT");
        db.close();
    } catch (const ProgramError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        QFile::remove(path);
        return 1;
    }
    std::printf("demo database written: %s (%d articles)\n", qPrintable(path), articles);
    return 0;
}
