#pragma once

#include <QString>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "MsgBoxTemporal.h"
#include "Recordset.h"

// What the variant matrix's sources share: the program's connection, the one quoting routine,
// a recordset's text fields, the operator's notice and the catalogue's key prefixes. Every
// source of the matrix keeps a compiler run of its own (see TARVEL_UNITY_SOLO), so that these
// short names meet no other source's.
namespace ArtTallesComun {

inline DB_Dll& db() { return ModGlobal::gDB(); }
inline ExtUtil& util() { return gExtUtil(); }
inline QString l25(const QString& t) { return util().LimitaLargo(t, 25); }
inline QString corta(const QString& t, int n) { return util().CortaTexto(t, n); }
inline QString campo(const Recordset& rs, const char* nombre)
{
    return util().ValorCampoTexto(rs.field(QLatin1String(nombre))).trimmed();
}
inline void aviso(const QString& texto, int estilo = 64) { MsgBoxTemporal(texto, estilo, QStringLiteral("Aviso"), 0); }
// The first error the statement left on the connection, "" when it ran.
inline QString errorDe(long afectados)
{
    DB_Dll& d = db();
    if (afectados >= 0 && !d.FalloUltimaSentencia)
        return QString();
    return d.UltimoError.description().isEmpty() ? QStringLiteral("Error") : d.UltimoError.description();
}
inline long corre(const QString& s) { return db().EjecutaConsultaSQL(s); }

inline constexpr const char* kTalle = "TALLE_ART_";
inline constexpr const char* kColor = "COLOR_ART_";

} // namespace ArtTallesComun
