#pragma once

#include <QString>

// The cause an operator understands of a server connection's failure, from the driver's
// diagnostic (its state and the server's or the driver's own number). The driver's words ("Adaptive
// Server is unavailable or does not exist", "Login failed for user ...") go to the error log only.
namespace OdbcCausas {

inline const QString kNoResponde = QStringLiteral("El servidor no responde");
inline const QString kClaveIncorrecta = QStringLiteral("Usuario o contraseña incorrectos");
inline const QString kConexionPerdida = QStringLiteral("Se perdió la conexión con el servidor");

// The cause, or an empty text when the failure is not the connection's (a statement's error, a
// statement's own time-out). `conectando`: the failure came while logging on.
QString Causa(const QString& sqlState, long nativo, bool conectando);

// True when the cause says the connection is gone (the session can be reconnected).
inline bool EsPerdida(const QString& causa) { return causa == kConexionPerdida; }

} // namespace OdbcCausas
