#pragma once

// A shared library the program needs only for some tasks (sending files, writing workbooks) is
// opened the first time one of its entry points is called, so that starting the program does not
// pay for loading it and everything it brings.

// The entry point `nombre` of the library `soname`, or null when the library cannot be opened or
// lacks it. Each entry point is looked up once; the library stays open.
void* SimboloBajoDemanda(const char* soname, const char* nombre);

template <typename F>
F FuncionBajoDemanda(const char* soname, const char* nombre)
{
    return reinterpret_cast<F>(SimboloBajoDemanda(soname, nombre));
}

// Inside a forwarding definition of the entry point `nombre`: `real`, the library's own, found once.
#define FUNCION_REAL(soname, nombre) \
    static const auto real = FuncionBajoDemanda<decltype(&nombre)>(soname, #nombre)
