#pragma once

#include <QString>

// This process among the others running on the station. Each has a key of its own and holds a
// lock file named by it while it runs; the system frees the lock when the process is gone. What
// a process records as in course (a replication's pending marks, a price run) names its key, so
// that another process tells a record of work still going from one a killed process left behind.
namespace InstanciaProceso {

// This process's key: 32 hexadecimal digits.
QString Clave();

// Whether the process of that key is still running on this station. A text that is not a key
// counts as a process that ended.
bool Viva(const QString& clave);

} // namespace InstanciaProceso
