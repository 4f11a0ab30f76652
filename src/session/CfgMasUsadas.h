#pragma once

#include <QString>

#include <functional>

#include "Currency.h"

// The settings many windows consult, read once per login by CfgMasUsadas into session values;
// other routines read these instead of the configuration table. (The confidentiality flag lives
// with the connection values: ModGlobal::gConfidencialidad.)
namespace ModCfgMasUsadas {

inline bool gMostrarStockEnConsultas = false;
inline QString gTituloClientes;
inline QString gTituloProveedores;
inline QString gArchivoTareasDoc;
inline bool gExigeClaveConsultaLike = false;
inline bool gUsaConsultaLike = false;
inline QString gCantidadDecimales;
inline bool gUsaMultiplesMonedas = false;
inline bool gUsaFacturaProforma = false;
inline bool gUsaCCosto = false;
inline bool gUsaStockUdKg = false;
inline QString gUNegocio;              // the user's business unit ("   1" when none)
inline QString gClasesPrecioUsuario;
inline QString gUnidadM3;
inline QString gUnidadBL;
inline QString gUnidadKG;
inline int gPeriodo = 0;
inline bool gRazonSocialPorUneg = false;
inline bool gValidaCodigoBarra = false;
inline qint32 gColorFondo = 0;         // RGB of the entry field with the focus
inline qint32 gColorLetra = 0;
inline bool gModuloOrdenDeTrabajo = false;
inline bool gVModificaCPrecio = false;
inline bool gCModificaCPrecio = false;
inline bool gMaderera = false;
inline QString gMadTiras;
inline QString gMadP2;
inline QString gMadML;
inline QString gMadM2;
inline QString gMadHojas;
inline QString gMadMLP2;
inline QString gMadM2P2;
inline QString gMadMLM2;
inline QString gCuentaCtroDist;
inline Currency gMaxDto;
inline Currency gMaxDtoProforma;
inline bool gPideClaveStockNeg = false;
inline bool gPideClaveMarkUpBase = false;
inline bool gPideClaveLimiteCredito = false;
inline bool gBloqueoActivo = false;
inline bool gUtilizarFechaDia = false;
inline bool gAsignaLoteIng = false;
inline bool gAsignaLoteIngOP = false;
inline int gCondIvaEmpresa = 0;
inline QString gCondIvaEmpresaTxt;     // the company's VAT condition, as the company data give it
inline QString gTopDefault;

// Colours the start-up and the pair rule use.
constexpr qint32 ColorBlanco = 0xFFFFFF;
constexpr qint32 ColorCelesteClaro = 16774118; // RGB 230, 243, 255
constexpr qint32 ColorCian = 16776960;
constexpr qint32 ColorCremaClaro = 15072511;   // RGB 255, 252, 229

// Loads every value; Carpeta is the program folder ending in a separator. Errors are ignored
// value by value (a value that fails keeps what it had). Shows nothing.
void CfgMasUsadas(const QString& Carpeta);

// The company data of a business unit, as the shared business rules give them: returns the
// company's VAT condition text. Installed by the layer that holds those rules; without it the
// VAT condition stays the configured one.
using DatosEmpresaHook = std::function<QString(const QString& UNegocio)>;
DatosEmpresaHook SetDatosEmpresaHook(DatosEmpresaHook hook);

// Every value back to its start (empty, False, 0).
void ResetCfgMasUsadas();

} // namespace ModCfgMasUsadas
