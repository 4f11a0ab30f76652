#include "MismoArchivo.h"

#include <QFileInfo>

#include "DB_Dll.h"
#include "SqliteProvider.h"

bool MismoArchivo(const DB_Dll& db)
{
    if (!db.gCnn || !db.gCnn->isOpen()) return false;
    if (!db.gCnn->targetIsSqlite()) return true;
    if (const auto* sqlite = dynamic_cast<const SqliteProvider*>(db.gCnn.get())) return sqlite->sameFileAsOpened();
    // Through a driver the file cannot be told from another: at least it must still be there.
    const QString ruta = db.gCnn->databaseName();
    return ruta.isEmpty() || QFileInfo(ruta).isFile();
}
