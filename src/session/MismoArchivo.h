#pragma once

class DB_Dll;

// Whether a connection still writes into the database its path names. A connection kept open
// on a database file goes on writing into that file after the path was deleted or given to
// another file, and its commits then land where nobody reads them: on the embedded database the
// path must still name the very file (device and inode) the connection opened. False when the
// connection is closed; true on a server. Checked before a write that must not be lost so, and
// before each use of a connection kept open between calls.
bool MismoArchivo(const DB_Dll& db);
