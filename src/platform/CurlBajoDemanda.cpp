// libcurl is opened when the first transfer needs it, not when the program starts: it brings some
// twenty-five libraries (TLS, Kerberos, LDAP ...) whose loading was a large part of every start of
// the program, and most sessions never send a file. The entry points the program calls are defined
// here and forward to the library's own.

// The compiler's type checks of curl.h are macros named like the functions defined here.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "BibliotecaBajoDemanda.h"

#include <cstdarg>

#define CURL_REAL(nombre) FUNCION_REAL("libcurl.so.4", nombre)

extern "C" {

CURLcode curl_global_init(long flags)
{
    CURL_REAL(curl_global_init);
    return real ? real(flags) : CURLE_FAILED_INIT;
}

// Without the library no handle is made: every caller treats a null handle as a failed transfer.
CURL* curl_easy_init()
{
    CURL_REAL(curl_easy_init);
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* h)
{
    CURL_REAL(curl_easy_cleanup);
    if (h && real) real(h);
}

void curl_easy_reset(CURL* h)
{
    CURL_REAL(curl_easy_reset);
    if (h && real) real(h);
}

CURLcode curl_easy_perform(CURL* h)
{
    CURL_REAL(curl_easy_perform);
    return h && real ? real(h) : CURLE_FAILED_INIT;
}

// An option's number says the type of its value, as the library reads it.
CURLcode curl_easy_setopt(CURL* h, CURLoption opcion, ...)
{
    CURL_REAL(curl_easy_setopt);
    if (!h || !real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, opcion);
    CURLcode r;
    if (opcion < CURLOPTTYPE_OBJECTPOINT) {
        r = real(h, opcion, va_arg(ap, long));
    } else if (opcion < CURLOPTTYPE_FUNCTIONPOINT) {
        r = real(h, opcion, va_arg(ap, void*));
    } else if (opcion < CURLOPTTYPE_OFF_T) {
        using Funcion = void (*)();
        r = real(h, opcion, va_arg(ap, Funcion));
    } else if (opcion < CURLOPTTYPE_BLOB) {
        r = real(h, opcion, va_arg(ap, curl_off_t));
    } else {
        r = real(h, opcion, va_arg(ap, void*));
    }
    va_end(ap);
    return r;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* h, CURLINFO dato, ...)
{
    CURL_REAL(curl_easy_getinfo);
    if (!h || !real) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, dato);
    void* destino = va_arg(ap, void*);
    va_end(ap);
    return real(h, dato, destino);
}

const char* curl_easy_strerror(CURLcode codigo)
{
    CURL_REAL(curl_easy_strerror);
    return real ? real(codigo) : "libcurl.so.4 could not be opened";
}

curl_slist* curl_slist_append(curl_slist* lista, const char* texto)
{
    CURL_REAL(curl_slist_append);
    return real ? real(lista, texto) : nullptr;
}

void curl_slist_free_all(curl_slist* lista)
{
    CURL_REAL(curl_slist_free_all);
    if (lista && real) real(lista);
}

} // extern "C"
