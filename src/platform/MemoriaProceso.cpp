#include "MemoriaProceso.h"

#include <cstdio>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace MemoriaProceso {

void Ajusta()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

namespace {

// A figure of /proc/self/status (Linux), in kB read, given in megabytes.
double Estado(const char* clave)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char linea[256];
    double kb = 0;
    const size_t n = std::strlen(clave);
    while (std::fgets(linea, sizeof linea, f))
        if (std::strncmp(linea, clave, n) == 0) {
            kb = std::strtod(linea + n, nullptr);
            break;
        }
    std::fclose(f);
    return kb / 1024.0;
}

} // namespace

double PicoMb() { return Estado("VmHWM:"); }

double ResidenteMb() { return Estado("VmRSS:"); }

void ReiniciaPico()
{
    // "5" to clear_refs sets the resident peak back to what is resident now.
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

} // namespace MemoriaProceso
