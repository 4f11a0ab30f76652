#pragma once

#include <QString>

#include <initializer_list>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"

// Small helpers the voucher class's posting files share: the program-wide objects, text compared
// without regard to case, and values quoted for a statement.
namespace CptesAyudas {

inline ExtUtil& U() { return gExtUtil(); }
inline DB_Dll& Db() { return ModGlobal::gDB(); }
inline bool EnLista(const QString& v, std::initializer_list<const char*> l)
{
    for (const char* x : l)
        if (Igual(v, x)) return true;
    return false;
}

} // namespace CptesAyudas
