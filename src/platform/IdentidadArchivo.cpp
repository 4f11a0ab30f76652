#include "IdentidadArchivo.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/vfs.h>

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

bool EnDiscoLocal(const QString& ruta)
{
    if (ruta.isEmpty()) return false;
    const QFileInfo f(ruta);
    const QString donde = f.exists() ? f.absoluteFilePath() : f.absolutePath();
    struct statfs fs {};
    if (::statfs(QFile::encodeName(donde).constData(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case 0x01021997UL: // 9P
    case 0x5346414FUL: // AFS
    case 0x00C36400UL: // Ceph
    case 0x564CUL:     // NCP
    case 0x73757245UL: // Coda
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
        return false;
    default: return true;
    }
}
