#include "IdentidadArchivo.h"

#include <QFile>

#include <sys/stat.h>

IdentidadArchivo IdentidadArchivo::De(const QString& ruta)
{
    IdentidadArchivo id;
    struct stat st {};
    if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return id;
    id.dispositivo = std::uint64_t(st.st_dev);
    id.nodo = std::uint64_t(st.st_ino);
    id.existe = true;
    return id;
}
