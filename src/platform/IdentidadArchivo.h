#pragma once

#include <QString>

#include <cstdint>

// Which file a path names on disk: its device and inode. A connection kept open on a database
// file goes on writing into that file even after the path was deleted or given to another file;
// comparing the identity taken at the open with the path's identity now tells whether the path
// still reaches what the connection writes.
struct IdentidadArchivo {
    std::uint64_t dispositivo = 0;
    std::uint64_t nodo = 0;
    bool existe = false;

    // The identity of what the path names now; existe false when it names nothing.
    static IdentidadArchivo De(const QString& ruta);

    // Both exist and are one file.
    bool MismoQue(const IdentidadArchivo& otra) const
    {
        return existe && otra.existe && dispositivo == otra.dispositivo && nodo == otra.nodo;
    }
};

// Whether the file (or the folder it would be made in) lies on a file system of this machine,
// not one reached over the network (NFS, SMB/CIFS, FUSE mounts such as sshfs, 9P, AFS, Ceph):
// the engine's shared-memory journal (WAL) works only where every connection is on the machine
// that holds the file.
bool EnDiscoLocal(const QString& ruta);
