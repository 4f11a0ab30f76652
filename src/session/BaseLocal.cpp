/*
 * Creates a local database under a working name beside its destination and renames it into place
 * only after schema, configuration and first user are committed. A build that fails with a
 * ProgramError therefore leaves nothing under the final name: Crea deletes the working file and
 * reports the reason, with the path asked for, through falla.
 */
#include "BaseLocal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CatalogoDemo.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Quoting.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

namespace BaseLocal {

namespace {

[[noreturn]] void falla(const QString& archivo, const QString& motivo)
{
    throw ProgramError(75, QStringLiteral("No se pudo crear la base local ") + archivo + QStringLiteral(": ") + motivo,
                       QStringLiteral("BaseLocal"));
}

void BorraConDiario(const QString& archivo)
{
    // The empty suffix is the database itself; the others are the side files SQLite keeps next to
    // it. One left by an interrupted run could otherwise be taken as belonging to the new file.
    for (const QString& sufijo : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(archivo + sufijo);
}

} // namespace

QString ArchivoPorDefecto()
{
    return QDir::toNativeSeparators(QDir(Paths::CarpetaPrograma()).filePath(QStringLiteral("tarvel.db")));
}

void Crea(const QString& archivo, bool conCatalogoDemo, const QString& usuario, const QString& clave)
{
    const QFileInfo destino(archivo);
    if (destino.exists()) falla(archivo, QStringLiteral("el archivo ya existe"));
    if (!QDir().mkpath(destino.absolutePath())) falla(archivo, QStringLiteral("no se puede crear su carpeta"));
    const QString esquema = DefaultSchemaDirectory();
    // Checked before any database file is made, since a folder without scripts would give a
    // database without tables.
    if (QDir(esquema).entryList({QStringLiteral("*.sql")}, QDir::Files).isEmpty())
        falla(archivo, QStringLiteral("no se encuentra el esquema de la base de datos en ") + esquema);
    const QString nueva = destino.absoluteFilePath() + QStringLiteral(".nueva");
    BorraConDiario(nueva);
    try {
        SqliteProvider db;
        ConnectionParams params;
        params.database = nueva;
        db.open(params);
        ApplySchemaDirectory(db, esquema);
        db.executeNative(QStringLiteral("BEGIN"));
        CatalogoDemo::Configuracion(db, false);
        if (conCatalogoDemo) {
            CatalogoDemo::Usuarios(db);
            CatalogoDemo::Catalogo(db, CatalogoDemo::kArticulos, false);
        }
        // The one who made it enters with what was typed, a demo user of that name included.
        db.executeNative(QStringLiteral("DELETE FROM TA_USUARIOS WHERE NOMBRE = ") + SqlQuote(usuario.trimmed()));
        CatalogoDemo::Usuario(db, usuario.trimmed(), clave, true);
        db.executeNative(QStringLiteral("COMMIT"));
        // Closed before the rename, because Windows does not rename a file that is held open in
        // the ordinary way.
        db.close();
    } catch (const ProgramError& e) {
        BorraConDiario(nueva);
        falla(archivo, e.description());
    }
    // QFile::rename does not overwrite, so a file that appeared at the destination since the first
    // check is kept and the call ends in falla.
    if (!QFile::rename(nueva, destino.absoluteFilePath())) {
        BorraConDiario(nueva);
        falla(archivo, QStringLiteral("no se pudo ponerlo en su lugar"));
    }
}

} // namespace BaseLocal
