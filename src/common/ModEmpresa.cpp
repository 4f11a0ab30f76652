#include "ModEmpresa.h"

#include <QLocale>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"

namespace ModEmpresa {

namespace {

QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }

} // namespace

void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondicionIva, QString& PuntoVenta, QString& Domicilio)
{
    ExtUtil& util = gExtUtil();
    if (!UNegocio.isEmpty()) {
        DB_Dll& db = ModGlobal::gDB();
        RecordsetPtr rs;
        if (db.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), util.LimitaLargo(UNegocio, 4), QStringLiteral("codigo"),
                             &rs, 8, QString(), true)) {
            RazonSocial = util.ValorCampoTexto(rs->field(QStringLiteral("razon_social")));
            Cuit = util.ValorCampoTexto(rs->field(QStringLiteral("Cuit")));
            const QString un = UNegocio.trimmed();
            if (!Cuit.isEmpty()) {
                InicioActividades = Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + un).trimmed();
                IngresosBrutos = Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + un).trimmed();
                CondicionIva = Cfg(QStringLiteral("CONDICIONIVA_UN_") + un).trimmed();
                Domicilio = Cfg(QStringLiteral("DOMICILIO_UN_") + un).trimmed();
            } else {
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondicionIva.clear();
                Domicilio.clear();
            }
            PuntoVenta = util.ValorCampoTexto(rs->field(QStringLiteral("PDV"))).trimmed();
        }
        db.CierraRecordset(rs);
    }
    if (RazonSocial.isEmpty())
        RazonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty())
        Cuit = Cfg(QStringLiteral("cuit"));
    if (CondicionIva.isEmpty())
        CondicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (InicioActividades.isEmpty())
        InicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (IngresosBrutos.isEmpty())
        IngresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    if (Domicilio.isEmpty())
        Domicilio = Cfg(QStringLiteral("CALLE")) + ' ' + Cfg(QStringLiteral("NUMERO")) + QStringLiteral("  ")
                    + Cfg(QStringLiteral("PISO")) + ' ' + Cfg(QStringLiteral("Departamento"));
    ModCfgMasUsadas::gCondIvaEmpresaTxt = CondicionIva;
    ModCfgMasUsadas::gCondIvaEmpresa = Rt::CInt(QVariant(CondicionIva));
}

bool EsAlicuotaIva(float Tasa)
{
    const Currency tasa = Currency::fromDouble(double(Tasa));
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"})
        if (gExtUtil().ValorCurrency(Cfg(QString::fromLatin1(clave))) == tasa)
            return true;
    return false;
}

namespace {

// Searches the "SI" rows of the per-unit keys for the user's unit; Ninguna is the answer when
// there are none.
bool BuscaUnidadEnClaves(const QString& prefijo, bool ninguna)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '") + prefijo
                          + QStringLiteral("%' AND VALOR='SI'"),
                      rs);
    bool resultado = ninguna;
    if (rs && rs->isOpen() && !rs->eof()) {
        resultado = false;
        const QString buscada = prefijo + ModCfgMasUsadas::gUNegocio.trimmed();
        for (; !rs->eof(); rs->moveNext()) {
            const QString clave = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Clave"))).trimmed();
            if (clave.compare(buscada, Qt::CaseInsensitive) == 0
                && EsSI(gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("valor"))))) {
                resultado = true;
                break;
            }
        }
    }
    db.CierraRecordset(rs);
    return resultado;
}

} // namespace

bool EsAgenteRetencion()
{
    if (!EsSI(Cfg(QStringLiteral("AGENTEDERETENCION"))))
        return false;
    return BuscaUnidadEnClaves(QStringLiteral("AGENTE_RETPERC_UN_"), true);
}

bool EsAgenteRetencionGanancias()
{
    return BuscaUnidadEnClaves(QStringLiteral("AGENTE_RETGAN_UN_"), EsSI(Cfg(QStringLiteral("AGENTEDERETENCIONGAN"))));
}

void VerificaCambioCosto(const Currency& CostoActual, const QString& CostoNuevo, bool& Cancelar, const QString&)
{
    const QString porcentajeTexto = Cfg(QStringLiteral("cfgVerificaCambioCosto"));
    const double porcentaje = Rt::Val(porcentajeTexto);
    if (!(porcentaje > 0))
        return;
    const Currency tolerancia = Currency::fromDouble(CostoActual.toDouble() * porcentaje / 100.0);
    const Currency superior = CostoActual + tolerancia;
    const Currency inferior = CostoActual - tolerancia;
    const Currency nuevo = gExtUtil().ValorCurrency(CostoNuevo);
    QString actualTexto = CostoActual.toString();
    actualTexto.replace('.', QLocale().decimalPoint());
    const QString texto = QStringLiteral("El costo a actualizar difiere mas de ") + porcentajeTexto
                          + QStringLiteral("% del costo anterior.") + QStringLiteral("\r\n")
                          + QStringLiteral("Desea confirmar la modificacion?") + QStringLiteral("\r\n")
                          + QStringLiteral("Costo Actual : ") + actualTexto + QStringLiteral("\r\n")
                          + QStringLiteral("Costo Informado : ") + CostoNuevo;
    const int estilo = MsgBoxStyle::YesNo | MsgBoxStyle::Information;
    if (nuevo > superior && nuevo > CostoActual) {
        if (MsgBox(texto, estilo, QStringLiteral("Aviso")) == MsgBoxResult::No) {
            Cancelar = true;
            return;
        }
    }
    if (nuevo < inferior && nuevo < CostoActual) {
        if (MsgBox(texto, estilo, QStringLiteral("Aviso")) == MsgBoxResult::No)
            Cancelar = true;
    }
}

void InstalaEnCfgMasUsadas()
{
    ModCfgMasUsadas::SetDatosEmpresaHook([](const QString& un) {
        QString razon, cuit, inicio, iibb, condIva, pdv, domicilio;
        DatosEmpresa(un, razon, cuit, inicio, iibb, condIva, pdv, domicilio);
        return condIva;
    });
}

} // namespace ModEmpresa
