/*
 * Loads the session's settings from the configuration table and the user's row, through a list of
 * steps that RunIgnoringErrors runs one by one, so that a failing value does not stop the others.
 * The order matters: the table name is set before the cache is loaded, the cache comes before the
 * reads, the general settings before the user's row that narrows them, and both colours before the
 * pair is corrected. The results stay in the header's inline variables, which a new load
 * overwrites and ResetCfgMasUsadas empties.
 */
#include "CfgMasUsadas.h"

#include <QDateTime>
#include <QStringList>

#include <cstdlib>
#include <ctime>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace ModCfgMasUsadas {

namespace {

// Holds the installed hook in a function static, built on first use, so it can be set during the
// start-up of other modules. It is empty until SetDatosEmpresaHook is called.
DatosEmpresaHook& datosEmpresaHook()
{
    static DatosEmpresaHook h;
    return h;
}

// Reads one key of the DATOS group. Nothing is trimmed here: callers that tolerate blanks around
// the value trim it themselves.
QString leer(const char* clave)
{
    return ModConfiguracion::Cfg(QString::fromLatin1(clave), nullptr, QStringLiteral("DATOS"));
}

// Case does not matter but blanks do: "si" passes and "SI " does not, unless the caller trims
// first.
bool esSi(const QString& v)
{
    return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Compares like esSi. A blank value is not a "NO", so negating this turns an unset key into True.
bool esNo(const QString& v)
{
    return v.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

// "is SI": the value as read, blanks included.
bool esSiClave(const char* clave)
{
    return esSi(leer(clave));
}

// False when blank; otherwise True unless the value is "NO" (read twice, as the test needs it twice).
bool salvoNo(const char* clave)
{
    // An unset key is False here, unlike the plain !esNo used for ModuloOrdenDeTrabajo, where it
    // is True.
    if (leer(clave).trimmed().isEmpty()) return false;
    return !esNo(leer(clave));
}

// The leading number of the text, as a 16-bit whole number (ties to even; overflow raises).
int numeroEntero(const QString& v)
{
    return Rt::CInt(Rt::Val(v));
}

Currency moneda(const QString& v)
{
    return gExtUtil().ValorCurrency(v);
}

qint32 color(const QString& v)
{
    // The colour is a whole number with red in the lowest byte: 16774118 is FFF3E6 in hexadecimal,
    // that is red 230, green 243 and blue 255.
    return Rt::CLng(moneda(v).toDouble());
}

// CBool of a field value: Null raises, numbers are True unless 0, texts "True"/"False" or numbers.
bool booleano(const QVariant& v)
{
    // Raising on Null lets the caller's step be dropped, so the flag being set keeps its value
    // instead of turning False.
    if (!v.isValid() || v.isNull()) throw ProgramError(94, QStringLiteral("Uso no valido de Null"));
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
        return false;
    // Texts that are none of the four words must convert to a number: "-1" gives True and "0"
    // False.
    return Rt::CDbl(v) != 0.0;
}

// Null and invalid fields become an empty text, so a Null column clears the setting instead of
// raising.
QString texto(const QVariant& v)
{
    return (v.isValid() && !v.isNull()) ? v.toString() : QString();
}

// The user's own values, from the ta_usuarios row of the application user.
void valoresUsuario()
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    QString sql = QStringLiteral("SELECT * FROM ta_usuarios with(nolock) WHERE Nombre = ")
                  + DB_Dll::SQLValue(ModGlobal::gUsuarioSistema, QStringLiteral("'"));
    // The reading step runs even when opening raised, which is why it checks the recordset first.
    // Each field has its own step too, so a column missing from the table does not stop the fields
    // after it.
    RunIgnoringErrors({
        [&] { db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); },
        [&] {
            // Without a row for the user the three values stay as they were before the call.
            if (!rs || !rs->isOpen() || rs->eof()) return;
            RunIgnoringErrors({
                // Kept as stored: unit codes are right-aligned in four characters ("   1").
                [&] { gUNegocio = texto(rs->field(QStringLiteral("UNegocio"))); },
                [&] {
                    // The user's column can only switch the option off: it is looked at when the
                    // general setting is already True. UsaFacturaProforma must therefore be read
                    // before this function runs.
                    if (gUsaFacturaProforma) gUsaFacturaProforma = booleano(rs->field(QStringLiteral("verproforma")));
                },
                [&] {
                    // Commas are removed to leave the class digits together: "1,3,5" becomes
                    // "135".
                    gClasesPrecioUsuario =
                        texto(rs->field(QStringLiteral("CLASEPUSA"))).trimmed().remove(QLatin1Char(','));
                },
            });
        },
    });
    // Closes the recordset even when reading its fields failed, and keeps an error while closing
    // from leaving the function.
    if (rs && rs->isOpen()) {
        try {
            db.CierraRecordset(rs);
        } catch (...) {
        }
    }
    // Covers a blank column, a missing row and a failed query alike, so the steps after this one
    // find a unit to work with.
    if (gUNegocio.trimmed().isEmpty()) gUNegocio = QStringLiteral("   1");
}

void parColores()
{
    RunIgnoringErrors({
        [] {
            // Text in the colour of its background could not be read, so the pair is replaced and
            // also saved. The assignments come after the saving: if that raises, the colours stay
            // equal in memory and the next steps still apply. When neither key is set, both are 0
            // and this step gives pale blue with black.
            if (gColorFondo == gColorLetra) {
                ModConfiguracion::GrabaCfg(QStringLiteral("CFondo"), ColorCelesteClaro, QString(), false,
                                           QStringLiteral("DATOS"), true);
                ModConfiguracion::GrabaCfg(QStringLiteral("CLetra"), 0, QString(), false, QStringLiteral("DATOS"),
                                           true);
                gColorFondo = ColorCelesteClaro;
                gColorLetra = 0;
            }
        },
        [] {
            // This replacement and the next are made in memory only; the stored value does not
            // change.
            if (gColorFondo == ColorCian) gColorFondo = ColorCelesteClaro;
        },
        [] {
            // Reached with 0 when the letter colour is something else, or when the step for equal
            // colours failed.
            if (gColorFondo == 0) gColorFondo = ColorCremaClaro;
        },
    });
}

// Lets the company data replace the VAT condition already read from the configuration. The
// conversion is a step of its own, so a text that cannot be converted leaves the configured number
// standing; a final 0 becomes 1.
void datosEmpresa()
{
    RunIgnoringErrors({
        [] {
            if (datosEmpresaHook()) gCondIvaEmpresaTxt = datosEmpresaHook()(gUNegocio);
        },
        [] { gCondIvaEmpresa = Rt::CInt(QVariant(gCondIvaEmpresaTxt)); },
        [] {
            if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;
        },
    });
}

// The programs that may use a separate number of decimals for sales, recognised by the name of the
// running executable in any case.
bool decimalesDeVentas()
{
    static const QStringList programas = {
        QStringLiteral("Gastrel"),     QStringLiteral("FS_Gastrel"), QStringLiteral("FS_GastrelH"),
        QStringLiteral("FS_Trompel"),  QStringLiteral("FS_TrompelH"), QStringLiteral("Morvisk"),
        QStringLiteral("Ploskar"),     QStringLiteral("Wendrix"),    QStringLiteral("Solvik"),
        QStringLiteral("Tembrix")};
    return programas.contains(ModGlobal::NombreEjecutable(), Qt::CaseInsensitive);
}

} // namespace

void CfgMasUsadas(const QString& Carpeta)
{
    // Each value has its own step on purpose: when a step raises, the rest of that step is lost,
    // so two values in one lambda would fail together. Steps that depend on another must stay
    // below it.
    RunIgnoringErrors({
        [] { std::srand(unsigned(std::time(nullptr))); },
        [] { ModConfiguracion::gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
        [] { ModConfiguracion::CfgCachePrecargarConfiguracion(true); },
        [] { gMostrarStockEnConsultas = esSiClave("MostrarStockenConsultas"); },
        [] { gTituloClientes = leer("TituloClientes").trimmed(); },
        [] { gTituloProveedores = leer("TituloProveedores").trimmed(); },
        [&] { gArchivoTareasDoc = Carpeta + QStringLiteral("KXDOCTareas.qkz"); },
        [] { gExigeClaveConsultaLike = esSiClave("EXIGECLAVECONSULTALIKEARTICULOS"); },
        [] { gUsaConsultaLike = esSiClave("UsaConsultaLike"); },
        [] { gCantidadDecimales = leer("CantidadDecimales"); },
        [] { ModGlobal::gConfidencialidad = esSiClave("SS_CONFIDENCIALIDAD"); },
        [] {
            // Runs after CantidadDecimales and overrides it only with a number above 0; a blank or
            // "0" keeps the general setting.
            if (!decimalesDeVentas()) return;
            const QString v = leer("CantidadDecimalesVentas");
            if (Rt::Val(v) > 0) gCantidadDecimales = v;
        },
        [] { gUsaMultiplesMonedas = esSiClave("UsaMultilesMonedas"); },
        [] { gUsaFacturaProforma = esSiClave("UsaFacturaProforma"); },
        [] { gUsaCCosto = esSiClave("USACCOSTO"); },
        [] { gUsaStockUdKg = esSiClave("USA_STK_STOCK_UDKG"); },
        [] { valoresUsuario(); },
        [] { gUnidadM3 = leer("UNIDADDEMEDIDA_M3").trimmed(); },
        [] { gUnidadBL = leer("UNIDADDEMEDIDA_BL").trimmed(); },
        [] { gUnidadKG = leer("UNIDADDEMEDIDA_KG").trimmed(); },
        [] { gPeriodo = numeroEntero(leer("PERIODO")); },
        [] { gRazonSocialPorUneg = esSi(leer("RazonSocialPorUneg").trimmed()); },
        [] {
            if (leer("VALIDACODIGOBARRA").trimmed().isEmpty())
                gValidaCodigoBarra = false;
            else
                gValidaCodigoBarra = esSi(leer("VALIDACODIGOBARRA").trimmed());
        },
        [] { gColorFondo = color(leer("CFondo")); },
        [] { gColorLetra = color(leer("CLetra")); },
        [] { parColores(); },
        [] { gModuloOrdenDeTrabajo = !esNo(leer("ModuloOrdenDeTrabajo").trimmed()); },
        [] { gVModificaCPrecio = salvoNo("V_ModificaCPrecio"); },
        [] { gCModificaCPrecio = salvoNo("C_ModificaCPrecio"); },
        [] { gMaderera = salvoNo("MADERERA"); },
        [] { gMadTiras = leer("MAD_TIRAS").trimmed(); },
        [] { gMadP2 = leer("MAD_P2").trimmed(); },
        [] { gMadML = leer("MAD_ML").trimmed(); },
        [] { gMadM2 = leer("MAD_M2").trimmed(); },
        [] { gMadHojas = leer("MAD_HOJAS").trimmed(); },
        [] { gMadMLP2 = leer("MAD_ML_P2").trimmed(); },
        [] { gMadM2P2 = leer("MAD_M2_P2").trimmed(); },
        [] { gMadMLM2 = leer("MAD_ML_M2").trimmed(); },
        [] { gCuentaCtroDist = leer("CuentaCtroDist").trimmed(); },
        [] { gMaxDto = moneda(leer("MaxDto").trimmed()); },
        [] { gMaxDtoProforma = moneda(leer("MaxDtoProforma").trimmed()); },
        [] { gPideClaveStockNeg = salvoNo("PideClave_StockNeg"); },
        [] { gPideClaveMarkUpBase = salvoNo("PideClave_MarkUpBase"); },
        [] { gPideClaveLimiteCredito = salvoNo("PideClave_LimiteCredito"); },
        [] { gBloqueoActivo = esSiClave("SS_BloqueoActivo"); },
        [] { gUtilizarFechaDia = esSiClave("UTILIZARFECHADIA"); },
        [] { gAsignaLoteIng = esSiClave("AsignacionAutomaticaDeLoteING"); },
        [] { gAsignaLoteIngOP = esSiClave("AsignacionAutomaticaDeLoteINGOP"); },
        [] {
            // CONDIVA is the fallback when CONDIVAEMPRESA gives 0. If converting the first raises,
            // the second is not tried and the earlier value remains. The datosEmpresa step comes
            // next, as it starts from this number.
            gCondIvaEmpresa = numeroEntero(leer("CONDIVAEMPRESA"));
            if (gCondIvaEmpresa == 0) gCondIvaEmpresa = numeroEntero(leer("CONDIVA"));
        },
        [] { datosEmpresa(); },
        [] {
            // Kept as text and stored as read; trimming only serves to detect a blank, which
            // becomes "1000".
            gTopDefault = leer("Top_Default");
            if (gTopDefault.trimmed().isEmpty()) gTopDefault = QStringLiteral("1000");
        },
    });
}

DatosEmpresaHook SetDatosEmpresaHook(DatosEmpresaHook hook)
{
    // The old hook is moved out before the new one takes its place, and is returned so that a
    // caller can put it back later.
    DatosEmpresaHook old = std::move(datosEmpresaHook());
    datosEmpresaHook() = std::move(hook);
    return old;
}

// Repeats the initial values of the header's variables, so a setting added there needs its line
// here. The installed hook, the configuration table name and the confidentiality flag are not
// touched.
void ResetCfgMasUsadas()
{
    gMostrarStockEnConsultas = false;
    gTituloClientes.clear();
    gTituloProveedores.clear();
    gArchivoTareasDoc.clear();
    gExigeClaveConsultaLike = false;
    gUsaConsultaLike = false;
    gCantidadDecimales.clear();
    gUsaMultiplesMonedas = false;
    gUsaFacturaProforma = false;
    gUsaCCosto = false;
    gUsaStockUdKg = false;
    // Empty here, though a load never leaves it blank: valoresUsuario falls back to unit 1.
    gUNegocio.clear();
    gClasesPrecioUsuario.clear();
    gUnidadM3.clear();
    gUnidadBL.clear();
    gUnidadKG.clear();
    gPeriodo = 0;
    gRazonSocialPorUneg = false;
    gValidaCodigoBarra = false;
    gColorFondo = 0;
    gColorLetra = 0;
    // False until a load, while a load that finds the key blank sets it to True.
    gModuloOrdenDeTrabajo = false;
    gVModificaCPrecio = false;
    gCModificaCPrecio = false;
    gMaderera = false;
    gMadTiras.clear();
    gMadP2.clear();
    gMadML.clear();
    gMadM2.clear();
    gMadHojas.clear();
    gMadMLP2.clear();
    gMadM2P2.clear();
    gMadMLM2.clear();
    gCuentaCtroDist.clear();
    gMaxDto = Currency();
    gMaxDtoProforma = Currency();
    gPideClaveStockNeg = false;
    gPideClaveMarkUpBase = false;
    gPideClaveLimiteCredito = false;
    gBloqueoActivo = false;
    gUtilizarFechaDia = false;
    gAsignaLoteIng = false;
    gAsignaLoteIngOP = false;
    gCondIvaEmpresa = 0;
    gCondIvaEmpresaTxt.clear();
    gTopDefault.clear();
}

} // namespace ModCfgMasUsadas
