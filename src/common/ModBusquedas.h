#pragma once

#include <QString>
#include <QVariant>

#include "Recordset.h"

class QWidget;

// Whether a row exists, with the open recordset handed back: a value in any table or view, a
// customer or supplier account, an account of the plan.
namespace ModBusquedas {

// Reads Tabla where Campo equals Valor (Tipo: 8 text, 7 ready date literal, 3/4/5 number, other
// a ready SQL value), or where the caller's Condicion holds (SQL text, " WHERE " put in front
// unless it already has one), through the confidentiality synonyms. With Rs given it stays open
// on the result (an open one is closed first; without SoloLectura it keeps its editability).
// Errors: a box with abort, retry and ignore titled "Aviso al Operador".
bool BuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, RecordsetPtr* Rs = nullptr,
                  const QVariant& Tipo = QVariant(8), const QString& Condicion = QString(), bool SoloLectura = true);

// The statement BuscaEnTabla runs (before the synonym rewrite).
QString SentenciaBuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, const QVariant& Tipo,
                              const QString& Condicion);

// A customer or supplier account by its code, its optional code (Codigo then becomes the
// account's code) or, with Sucursal > 0, its code within a branch. A customer code that begins
// like the customers' title and exists only in the plan is marked as a customer account first.
bool ExisteCliPro(const QString& Tabla, QString& Codigo, RecordsetPtr& Rs, bool SoloLectura = true, long Sucursal = 0);

// An account of MA_CUENTAS by code or by optional code (PorCodigoOpcional True searches the
// optional code first; it becomes True when the account was found by its optional code in the
// second search). Codigo becomes the stored code when found by the first search or by the
// optional code.
bool ExisteCuenta(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoOpcional);
bool ExisteCuenta(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura = true);

// Called before saved control values are restored; nothing to prepare here.
void PreparaRecuperacionValores(QWidget* Formulario, const QString& OtrosParametros);

} // namespace ModBusquedas
