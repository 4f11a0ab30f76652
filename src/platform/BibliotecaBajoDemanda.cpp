#include "BibliotecaBajoDemanda.h"

#include <dlfcn.h>

void* SimboloBajoDemanda(const char* soname, const char* nombre)
{
    // dlopen counts its openings and hands back the same library each time.
    void* lib = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    return lib ? ::dlsym(lib, nombre) : nullptr;
}
