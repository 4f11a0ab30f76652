#pragma once

#include <QString>

#include "Currency.h"

// Company data per business unit, the configured VAT rates, the agent flags and the confirmation
// of a cost that moves more than the configured tolerance.
namespace ModEmpresa {

// The company's legal data for a business unit, the company-wide keys filling what the unit does
// not give. Sets the session's VAT condition (text and number); a VAT condition that is no number
// raises the type-mismatch error after the text has been set.
void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PuntoVenta, QString& Domicilio);

// True when the rate is one of "PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2".
bool EsAlicuotaIva(float Tasa);

// Perception/withholding agent for the user's business unit (needs the company-wide flag).
bool EsAgenteRetencion();
// Income-tax withholding agent for the user's business unit (a unit's own key suffices).
bool EsAgenteRetencionGanancias();

// Asks before a typed cost beyond the tolerance "cfgVerificaCambioCosto" (percent) is accepted;
// No sets Cancelar. Never clears Cancelar.
void VerificaCambioCosto(const Currency& CostoActual, const QString& CostoNuevo, bool& Cancelar,
                         const QString& Mensaje = QString());

// Lets the loading of the frequently used values reach DatosEmpresa.
void InstalaEnCfgMasUsadas();

} // namespace ModEmpresa
