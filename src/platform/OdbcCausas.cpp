#include "OdbcCausas.h"

namespace OdbcCausas {

namespace {
// FreeTDS's own numbers for a server it cannot reach or that went away.
constexpr long ConexionFallida = 20002;  // "Adaptive Server connection failed"
constexpr long SinRespuesta = 20003;     // "Adaptive Server connection timed out"
constexpr long LecturaFallida = 20004;   // "Read from the server failed"
constexpr long EscrituraFallida = 20006; // "Write to the server failed"
constexpr long NoDisponible = 20009;     // "Unable to connect: Adaptive Server is unavailable or does not exist"
constexpr long FinInesperado = 20017;    // "Unexpected EOF from the server"
constexpr long ProcesoMuerto = 20047;    // "DBPROCESS is dead or not enabled"
// The server's number of a refused login.
constexpr long LoginRechazado = 18456;
} // namespace

QString Causa(const QString& sqlState, long nativo, bool conectando)
{
    if (nativo == LoginRechazado || sqlState == QLatin1String("28000"))
        return kClaveIncorrecta;
    const bool estadoConexion = sqlState.startsWith(QLatin1String("08"));
    const bool caida = nativo == LecturaFallida || nativo == EscrituraFallida || nativo == FinInesperado
                       || nativo == ProcesoMuerto;
    if (conectando) {
        if (estadoConexion || caida || sqlState == QLatin1String("HYT00") || nativo == ConexionFallida
            || nativo == SinRespuesta || nativo == NoDisponible)
            return kNoResponde;
        return QString();
    }
    // In the session a time-out (HYT00) is the statement's own, not the connection's.
    return estadoConexion || caida ? kConexionPerdida : QString();
}

} // namespace OdbcCausas
