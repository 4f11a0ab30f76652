#pragma once

#include <QString>

#include "DB_Dll.h"
#include "ModGlobal.h"
#include "ProgramError.h"

// What DB_Dll's sources share: the provider's error numbers the class tells apart, the case-blind
// text helpers, the number reader and the lost-connection question. Every source of the class
// keeps a compiler run of its own (see TARVEL_UNITY_SOLO), so that these short names meet no other
// source's.
namespace DB_DllComun {

inline const QString CRLF = QStringLiteral("\r\n");

// ADO error numbers of a connection that is gone.
inline constexpr long ErrObjetoCerrado = 3704;       // operation not allowed when the object is closed
inline constexpr long ErrConexionInvalida = 3709;    // the connection cannot be used
inline constexpr long ErrObjetoAbierto = 3705;       // operation not allowed when the object is open
inline constexpr long ErrContextoEdicion = 3219;     // operation not allowed in this context
inline constexpr long EFail = ErrNumber::ProviderFailure;
inline constexpr long DbEIntegrityViolation = -2147217873; // 0x80040E2F
inline constexpr long DbENoTable = -2147217865;            // 0x80040E37
inline constexpr long DbEErrorsInCommand = -2147217900;    // 0x80040E14
inline constexpr long MensajeOracleFinScript = 265929;

// A run of the same lost-connection error after successful reopens would never end: after this
// many the error takes the ordinary road.
inline constexpr int MaxReintentosSeguidos = 10;

inline bool contiene(const QString& texto, const QString& buscado)
{
    return texto.contains(buscado, Qt::CaseInsensitive);
}

inline QString reemplaza(QString texto, const QString& de, const QString& a)
{
    return texto.replace(de, a, Qt::CaseInsensitive);
}

// The number at the front of a text, "." as decimal point, 0 when the text does not begin with
// one (blanks inside are skipped, as the suite's Val did).
inline double valNumero(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t.append(c);
    int i = 0;
    const int n = t.size();
    QString num;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) num.append(t[i++]);
    bool digitos = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) { num.append(t[i++]); digitos = true; }
    if (i < n && t[i] == QLatin1Char('.')) {
        num.append(t[i++]);
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) { num.append(t[i++]); digitos = true; }
    }
    if (!digitos) return 0.0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                  || t[i] == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) exp.append(t[j++]);
        bool expDig = false;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) { exp.append(t[j++]); expDig = true; }
        if (expDig) num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

inline QString textoConexionPerdida()
{
    return CRLF + CRLF + CRLF + QStringLiteral("Se perdio la conexion con la base de datos ") + ModGlobal::gDB().gDBName + CRLF
        + QStringLiteral(" Servidor ") + ModGlobal::gDB().gServidor + CRLF + CRLF
        + QStringLiteral("Elija SI para reintentar conectarse") + CRLF
        + QStringLiteral("Elija NO para cerrar la aplicacion") + CRLF + CRLF + CRLF;
}

} // namespace DB_DllComun
