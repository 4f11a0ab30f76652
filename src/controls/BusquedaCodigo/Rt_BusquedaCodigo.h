#pragma once

#include <QString>

#include "DbProvider.h"

class BusquedaCodigo;
class QKeyEvent;
class QLineEdit;

// Places the code search under any form's code field: the field's key-up handler calls
// MostrarBusquedaCodigo with the form's control, the field and the key released.
namespace Rt_BusquedaCodigo {

// KeyCode is the key's Windows code (TeclaVirtual). Ubicacion "0": the field's place in the
// coordinates of the control's own container; "1": the field's own Left and Top.
void MostrarBusquedaCodigo(BusquedaCodigo* ctlBusqueda, QLineEdit* txtCampo, int KeyCode,
                           const QString& Ubicacion = QStringLiteral("0"));

// Windows key code of a Qt key (letters and digits as their upper-case codes, F1 116 ... ), 0
// when it has none.
int TeclaVirtual(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);

// A configuration value by key through the stored procedure, on the program's main connection.
QString sp_Cfg(const QString& Campo, QString* ValorAux = nullptr);

// The embedded database has no stored procedures: its translation answers the configuration
// reader's call with a query that gives the same row. Idempotent; other providers are left alone.
void AseguraSp1GetCfg(const DbProviderPtr& conexion);

} // namespace Rt_BusquedaCodigo
