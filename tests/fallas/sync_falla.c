/* Faults of the disk for the tests, put in front of the C library with LD_PRELOAD: the syncs
 * (fsync, fdatasync) of the files whose path holds a given text fail with EIO from the n-th one on,
 * as a failing disk refuses them; or their writes fail with ENOSPC, as a full disk refuses them.
 * The text names the file of any database: the main one's, or a point of sale's ("TPV1.db", its
 * log and journal with it) while the main one's disk stays sound.
 * Armed and read through tv_falla_sync / tv_falla_escritura / tv_syncs_fallidas. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static pthread_mutex_t g_cerrojo = PTHREAD_MUTEX_INITIALIZER;
static char g_archivo[PATH_MAX];
static int g_desde;   /* 0: every sync goes through */
static int g_vistas;  /* syncs of the matching files since armed */
static int g_fallidas;
static int g_escrituras; /* the writes fail, not the syncs */

/* From the `desde`-th sync (1: the next one) of a file whose path contains `archivo`, every one
 * fails; desde 0 disarms. The counts start again. */
void tv_falla_sync(const char* archivo, int desde)
{
    pthread_mutex_lock(&g_cerrojo);
    snprintf(g_archivo, sizeof g_archivo, "%s", archivo ? archivo : "");
    g_desde = desde;
    g_escrituras = 0;
    g_vistas = 0;
    g_fallidas = 0;
    pthread_mutex_unlock(&g_cerrojo);
}

/* The same for the writes: from the `desde`-th on, every write of the files fails as the disk is full. */
void tv_falla_escritura(const char* archivo, int desde)
{
    tv_falla_sync(archivo, desde);
    pthread_mutex_lock(&g_cerrojo);
    g_escrituras = 1;
    pthread_mutex_unlock(&g_cerrojo);
}

/* The syncs or writes of the files seen since armed. */
int tv_vistas(void)
{
    pthread_mutex_lock(&g_cerrojo);
    const int n = g_vistas;
    pthread_mutex_unlock(&g_cerrojo);
    return n;
}

/* The syncs or writes refused since armed. */
int tv_syncs_fallidas(void)
{
    pthread_mutex_lock(&g_cerrojo);
    const int n = g_fallidas;
    pthread_mutex_unlock(&g_cerrojo);
    return n;
}

static int falla(int fd, int escritura)
{
    char enlace[64], ruta[PATH_MAX];
    if (!__atomic_load_n(&g_desde, __ATOMIC_RELAXED)) return 0;
    snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(enlace, ruta, sizeof ruta - 1);
    if (n <= 0) return 0;
    ruta[n] = 0;
    int si = 0;
    pthread_mutex_lock(&g_cerrojo);
    if (g_desde > 0 && g_escrituras == escritura && g_archivo[0] && strstr(ruta, g_archivo)) {
        si = ++g_vistas >= g_desde;
        if (si) ++g_fallidas;
    }
    pthread_mutex_unlock(&g_cerrojo);
    return si;
}

int fsync(int fd)
{
    static int (*real)(int);
    if (falla(fd, 0)) {
        errno = EIO;
        return -1;
    }
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return real(fd);
}

int fdatasync(int fd)
{
    static int (*real)(int);
    if (falla(fd, 0)) {
        errno = EIO;
        return -1;
    }
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return real(fd);
}

ssize_t write(int fd, const void* buf, size_t n)
{
    static ssize_t (*real)(int, const void*, size_t);
    if (falla(fd, 1)) {
        errno = ENOSPC;
        return -1;
    }
    if (!real) real = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t desde)
{
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (falla(fd, 1)) {
        errno = ENOSPC;
        return -1;
    }
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    return real(fd, buf, n, desde);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t desde)
{
    static ssize_t (*real)(int, const void*, size_t, off64_t);
    if (falla(fd, 1)) {
        errno = ENOSPC;
        return -1;
    }
    if (!real) real = (ssize_t (*)(int, const void*, size_t, off64_t))dlsym(RTLD_NEXT, "pwrite64");
    return real(fd, buf, n, desde);
}
