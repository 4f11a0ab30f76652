// The receipt's letter and number, the accounting equivalences of voucher types and the
// fixed-asset check of an account, as the totals window offers them.
#include "VentasTotales.h"

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModEmpresa.h"
#include "ModGlobal.h"
#include "ModNumeracion.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace {
ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
} // namespace

// Works as a chain: the company's tax condition and the customer's give the letter, the letter and
// type give the number, and the last step alone writes the three fields. If an earlier step is
// abandoned, those fields keep what they had.
void VentasTotales::AsignarNumeroComprobante()
{
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("AsignarNumeroComprobante")); };
    QString condEmpresa, condCliente, letra, tc, sucursal, numero;
    try {
        RunTreatedStep(trata, [&] {
            QString razon, cuit, inicio, ib, pv, domicilio;
            ModEmpresa::DatosEmpresa(ModCfgMasUsadas::gUNegocio, razon, cuit, inicio, ib, condEmpresa, pv, domicilio);
            // Must follow the call above, which is also handed condEmpresa; the configured text
            // replaces whatever came back in it.
            condEmpresa = ModCfgMasUsadas::gCondIvaEmpresaTxt;
        });
        RunTreatedStep(trata, [&] {
            condCliente = U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("MA_CUENTASADIC"), TextoDe(QStringLiteral("CABCUENTA")),
                                                              QStringLiteral("IVA"), QStringLiteral("Codigo"), 8));
        });
        RunTreatedStep(trata, [&] { letra = ModNumeracion::ObtieneLetraComprobante(condEmpresa, condCliente); });
        RunTreatedStep(trata, [&] { tc = FNTC(); });
        RunTreatedStep(trata, [&] {
            bool modificable = false;
            ModNumeracion::Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modificable, true);
        });
        RunTreatedStep(trata, [&] {
            // Padded with zeros to four and eight digits: branch 3 becomes 0003 and number 1523
            // becomes 00001523.
            Campo(QStringLiteral("SUCURSAL")).Text = QStringLiteral("%1").arg(U().ValorLong(sucursal), 4, 10, QLatin1Char('0'));
            Campo(QStringLiteral("NUMERO")).Text = QStringLiteral("%1").arg(U().ValorLong(numero), 8, 10, QLatin1Char('0'));
            Campo(QStringLiteral("LETRA")).Text = letra.trimmed();
        });
    } catch (const StepAbandoned&) {
    }
}

QString VentasTotales::ObtieneEQCpteCont(const QString& TC) const
{
    const QString t = TC.trimmed().toUpper();
    // Four types have an equivalence; any other gives an empty text. For example " fc " is trimmed
    // and raised to FC, then read from the key EQU_FC.
    if (t == QLatin1String("FC") || t == QLatin1String("NC") || t == QLatin1String("ND") || t == QLatin1String("CB"))
        return ModConfiguracion::Cfg(QStringLiteral("EQU_") + t).trimmed();
    return QString();
}

QString VentasTotales::ObtieneTipoRegCont() const { return ModConfiguracion::Cfg(QStringLiteral("TIPOREGFACTURACION")); }

QString VentasTotales::NumerarEnBaseA(const QString& TC) const
{
    const QString base = ModConfiguracion::Cfg(QStringLiteral("NUM_") + TC.trimmed()).trimmed();
    // A type with no NUM_ setting is numbered as itself, and TC then goes back exactly as
    // received, untrimmed.
    return base.isEmpty() ? TC : base;
}

// Returns whether BIENES is non-zero for the account, and hands back its two depreciation codes
// through the reference arguments.
bool VentasTotales::EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer) const
{
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("UsaBienesDeUso")); };
    bool resultado = false;
    try {
        const QString codigo = U().QuitaCaracteres(QueCuenta, QString(QChar(0))).trimmed();
        RecordsetPtr rs;
        RunTreatedStep(trata, [&] {
            Db().AbrirRecordset(QStringLiteral("SELECT BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio FROM MA_CUENTAS "
                                               "WHERE CODIGO = %1")
                                    .arg(DB_Dll::SQLValue(codigo, QStringLiteral("'"))),
                                rs);
        });
        // An unknown account is a plain "no". Both codes are emptied so that the caller does not
        // go on with those of an account asked about before.
        if (!rs || !rs->isOpen() || rs->eof()) {
            CDAcum.clear();
            CdEjer.clear();
            Db().CierraRecordset(rs);
            return false;
        }
        RunTreatedStep(trata, [&] {
            const QVariant b = rs->field(QStringLiteral("BIENES"));
            // A null would convert to 0 and pass for an account that is not a fixed asset, so it
            // is raised as an error and left to the step's treatment.
            if (b.isNull()) throw ProgramError(94, QStringLiteral("Uso no valido de Null"));
            resultado = b.toDouble() != 0;
        });
        RunTreatedStep(trata, [&] { CDAcum = U().ValorCampoTexto(rs->field(QStringLiteral("Codigo_Deprec_Acumulada"))); });
        RunTreatedStep(trata, [&] { CdEjer = U().ValorCampoTexto(rs->field(QStringLiteral("Codigo_Deprec_Ejercicio"))); });
        Db().CierraRecordset(rs);
    } catch (const StepAbandoned&) {
    }
    return resultado;
}
