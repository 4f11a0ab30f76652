// The field validation of the totals window: total and discount fields, payment account and
// amount cells, cheque, bank, clearing and due-date cells.
#include "VentasTotales.h"

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModContabilidad.h"
#include "ModCuentas.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
// The window's texts are the operator's: read back by the formatter's reader.
Currency Cur(const QString& t) { return ModFormato::ValorImporte(t); }
QString Fmt(const Currency& c) { return ModFormato::FmtMoneda(c, -1); }
QString Fmt(const QString& t) { return ModFormato::FmtMoneda(t, -1); }
QString CampoRs(const RecordsetPtr& rs, const char* nombre) { return U().ValorCampoTexto(rs->field(QString::fromLatin1(nombre))); }
bool Numerico(const QString& t)
{
    double v = 0;
    return ModFormato::LeeNumero(t, v);
}
// A stored flag: a number other than 0, or a text that says true.
bool Verdadero(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (Rt::IsNumeric(t)) return Rt::CDbl(t) != 0;
    return Igual(t, "True") || Igual(t, "Verdadero") || Igual(t, "SI");
}

// A rejection: carried to the frame, which shows it.
struct Rechazo {
    QString mensaje;
};

QString ListaMedios(QString& codigos)
{
    if (!Dialogos().ListaMediosDePago) return QString();
    return Dialogos().ListaMediosDePago(codigos);
}
bool EsTarjeta(const QString& c) { return Dialogos().EsTarjeta && Dialogos().EsTarjeta(c); }
bool EsCheque(const QString& c) { return Dialogos().EsCheque && Dialogos().EsCheque(c); }
bool EsChequePropio(const QString& c) { return Dialogos().EsChequePropio && Dialogos().EsChequePropio(c); }

} // namespace

void VentasTotales::Rechaza(const QString& mensaje) { throw Rechazo{mensaje}; }

void VentasTotales::CampoValida(CampoTotales& Texto)
{
    mErrorValidacion = false;
    const QString campo = Texto.DataField.trimmed();
    const QString texto = Texto.Text.trimmed();
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("CampoValida")); };
    try {
        RunTreatedStep(trata, [&] {
            if (campo.startsWith(QLatin1String("MP_"), Qt::CaseInsensitive)) {
                if (Igual(campo, "MP_IMPORTE")) ValidaImporte(texto);
                else if (Igual(campo, "MP_CLEARING")) ValidaClearing(texto);
                else if (Igual(campo, "MP_SERIE")) return;
                else if (Igual(campo, "MP_COMPROBANTE")) ValidaComprobante(texto);
                else if (Igual(campo, "MP_BANCO")) ValidaBanco(texto);
                else if (Igual(campo, "MP_VENCIMIENTO")) ValidaVencimiento(texto);
                else if (Igual(campo, "MP_CUENTA")) ValidaCuenta(texto);
                return;
            }
            ValidaTotal(campo, Texto, texto);
        });
    } catch (const Rechazo& r) {
        mErrorValidacion = true;
        MsgBox(r.mensaje, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador!!"));
    } catch (const StepAbandoned&) {
    }
}

void VentasTotales::ValidaTotal(const QString& campo, CampoTotales& c, const QString& texto)
{
    MiembrosVentanaTotales& w = m;
    const Currency importe = Cur(texto);
    const double valor = ModFormato::ValorNumero(texto);
    const Currency sumaBase = Valor(QStringLiteral("NetoGravado")) + Valor(QStringLiteral("NetoNoGravado"))
                              + Valor(QStringLiteral("ImpuestoInt"));
    const bool subtotalDifiere = Valor(QStringLiteral("SubTotal")) != sumaBase;
    auto CT = [&](bool a, bool b) { CalcularTotales(a, b); };
    auto numerico = [&](const char* msg) {
        if (!Numerico(texto)) Rechaza(QString::fromUtf8(msg));
    };
    // A rate that is no number (a paste) is out of range too: it never reads as 0.
    auto rango = [&] {
        if ((!texto.isEmpty() && !Numerico(texto)) || !(valor >= 0 && valor <= 100))
            Rechaza(QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"));
    };
    auto alicuota = [&] { return Fmt(importe); };

    if (Igual(campo, "AlicIva")) {
        rango();
        w.pAlicIVA = alicuota();
        if (importe != Cur(mAntAlicIva)) {
            mRecalculaIVA = true;
            mAntAlicIva = texto;
            if (!mAceptando) CT(true, Valor(QStringLiteral("PorcentDescuento")) > Currency());
        }
    } else if (Igual(campo, "ImporteIVA") || Igual(campo, "ImpIVARec") || Igual(campo, "ImpIVA2") || Igual(campo, "ImpIVA3")
               || Igual(campo, "ImpuestoInt")) {
        numerico("El campo debe ser numerico!!!");
        Currency* destino = &w.pImporteIVA;
        const QString* ant = &mAntImporteIVA;
        if (Igual(campo, "ImpIVARec")) destino = &w.pImporteIVARec, ant = &mAntImpIVARec;
        else if (Igual(campo, "ImpIVA2")) destino = &w.pImporteIVA2, ant = &mAntImpIVA2;
        else if (Igual(campo, "ImpIVA3")) destino = &w.pImporteIVA3, ant = &mAntImpIVA3;
        else if (Igual(campo, "ImpuestoInt")) destino = &w.pImpuestoInterno, ant = &mAntImpuestoInt;
        *destino = importe;
        if (w.pEsProveedores && !mAceptando && importe != Cur(*ant)) CT(false, false);
    } else if (Igual(campo, "AlicIvaRec")) {
        rango();
        w.pAlicIVARec = alicuota();
        if (importe != Cur(mAntAlicIvaRec)) {
            mRecalculaIVARec = true;
            mAntAlicIvaRec = texto;
            if (!mAceptando) CT(false, false);
        }
    } else if (Igual(campo, "AlicIva2") || Igual(campo, "AlicIva3")) {
        rango();
        const bool tres = Igual(campo, "AlicIva3");
        QString& ant = tres ? mAntAlicIVA3 : mAntAlicIVA2;
        if (importe != Cur(ant)) {
            (tres ? mRecalculaIVA3 : mRecalculaIVA2) = true;
            ant = texto;
            (tres ? w.pAlicIVA3 : w.pAlicIVA2) = alicuota();
            if (!mAceptando) CT(false, false);
        }
        if (tres) w.pAlicIVA3 = alicuota();
    } else if (Igual(campo, "TOTAL")) {
        numerico("Debe Ingresar un valor numérico.");
        if (!c.Locked && importe < Currency()) Rechaza(QStringLiteral("Debe ingresar un positivo."));
        c.Text = Fmt(texto);
    } else if (Igual(campo, "ImpDescuento")) {
        if (texto.isEmpty()) return;
        numerico("El Campo debe ser numerico");
        if (!mAceptando && Fmt(texto) != Fmt(w.pImporteDescuento)) {
            const Currency total = Valor(QStringLiteral("Total"));
            CampoTotales& porc = Campo(QStringLiteral("PorcentDescuento"));
            porc.Text = ModFormato::FmtPlano(Currency::fromDouble(100.0 * importe.toDouble() / total.toDouble()));
            CampoValida(porc);
        }
    } else if (Igual(campo, "PorcentDescuento")) {
        numerico("El Campo debe ser numerico");
        if (!(valor >= 0 && valor <= 100)) Rechaza(QStringLiteral("El Porcentaje debe ser >= 0 y <= 100"));
        w.pDescuento = ModFormato::ValorNumero(texto);
        bool cambio = false;
        if (importe != Cur(mAntPorcentDescuento)) {
            mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
            cambio = true;
            mAntPorcentDescuento = texto;
        }
        if (!w.pEsProveedores && importe > Currency() && importe != Currency::fromInt(100) && importe > ModCfgMasUsadas::gMaxDto)
            Rechaza(QStringLiteral("* No se puede ingresar un descuento mayor al ") + ModFormato::FmtPlano(ModCfgMasUsadas::gMaxDto)
                    + QStringLiteral(" %"));
        if (!mAceptando && (importe <= Currency() || mRecalculaIVA)) {
            CT(true, true);
            if (!w.pEsProveedores && (w.pPercepcionIVA > Currency() || w.pPercepcionIBrutos > Currency())) {
                RecalculaPercepcion(cambio);
                CT(true, true);
                if (w.pEsFacturaContado) MediosPagoDefault();
            }
        }
    } else if (Igual(campo, "PorcentDescuento1") || Igual(campo, "PorcentDescuento2") || Igual(campo, "PorcentDescuento3")) {
        numerico("El Campo debe ser numerico");
        if (!(valor >= 0 && valor <= 100)) Rechaza(QStringLiteral("El Porcentaje debe ser >= 0 y <= 100"));
        const int s = campo.right(1).toInt();
        const Currency base[] = {mServiciosSinIVAInicial, mRepuestosSinIVAInicial, mOtrosSinIVAInicial};
        const char* nombres[] = {"Servicios", "Articulos", "Otros Conceptos"};
        if (valor > 0 && base[s - 1].isZero()) {
            c.Text = Fmt(Currency());
            Rechaza(QStringLiteral("No puede descontar %1 porque el Importe es 0.00").arg(QString::fromLatin1(nombres[s - 1])));
        }
        double* d[] = {&w.pDescuento1, &w.pDescuento2, &w.pDescuento3};
        QString* ant[] = {&mAntPorcentDescuento1, &mAntPorcentDescuento2, &mAntPorcentDescuento3};
        *d[s - 1] = ModFormato::ValorNumero(texto);
        if (importe != Cur(*ant[s - 1])) {
            mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
            *ant[s - 1] = texto;
        }
        if (!mAceptando) CT(false, false);
    } else if (Igual(campo, "NetoGravado")) {
        numerico("El Campo debe ser numerico");
        if (!c.Locked && subtotalDifiere) {
            if (ModFormato::FmtPlano(importe) != Fmt(w.pNetoGravado)) {
                mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
                w.pNetoGravado = mNetoGravadoInicial = importe;
                mNetoGravado2Inicial = w.pNetoGravado2;
                mNetoGravado3Inicial = w.pNetoGravado3;
            }
            CT(false, false);
        }
    } else if (Igual(campo, "NetoNoGravado")) {
        numerico("El Campo debe ser numerico");
        if (!c.Locked && subtotalDifiere) {
            if (importe != w.pNetoNoGravado) mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
            w.pNetoNoGravado = mNetoNoGravadoInicial = importe;
            if (!mAceptando) CT(false, false);
        }
    } else if (Igual(campo, "Parcial")) {
        if (!c.Enabled) return;
        numerico("El Campo debe ser numerico");
        if (importe != w.pParcial) mRecalculaIVA = mRecalculaIVARec = mRecalculaIVA2 = true;
        w.pParcial = mParcialInicial = importe;
        if (!mAceptando) CT(false, false);
    } else if (Igual(campo, "PercepIVA") || Igual(campo, "PercepIB")) {
        numerico("El Campo debe ser numerico");
        const bool iva = Igual(campo, "PercepIVA");
        (iva ? w.pPercepcionIVA : w.pPercepcionIBrutos) = importe;
        (iva ? w.mTotalRetIVA : w.mTotalRetIB) = importe;
        if (w.pEsProveedores && !mAceptando && importe != Cur(iva ? mAntPercepIVA : mAntPercepIb)) CT(false, false);
    } else if (campo.startsWith(QLatin1String("PorcMDescuento"), Qt::CaseInsensitive) && campo.size() == 15) {
        numerico("El Campo debe ser numerico");
        double* d[] = {&w.PorcMDescuento1, &w.PorcMDescuento2, &w.PorcMDescuento3, &w.PorcMDescuento4, &w.PorcMDescuento5};
        const int k = campo.right(1).toInt();
        if (k >= 1 && k <= 5) *d[k - 1] = ModFormato::ValorNumero(texto);
        if (!mAceptando) CT(true, false);
    } else if (Igual(campo, "SubServicios") || Igual(campo, "SubArticulos") || Igual(campo, "SubOtrosConceptos")) {
        if (!w.pEsProveedores) return;
        if (Igual(campo, "SubServicios")) w.pServiciosSinIVA = importe;
        else if (Igual(campo, "SubArticulos")) w.pRepuestosSinIVA = importe;
        else w.pOtrosSinIVA = importe;
    }
}

// ---- the account and amount cells of a payment line ------------------------------------------

void VentasTotales::ValidaCuenta(const QString& texto)
{
    GrillaPagos& g = MSFlexGrid2;
    QString codigos;
    if (texto.isEmpty()) {
        const QString lista = ListaMedios(codigos);
        Rechaza(QStringLiteral("Debe informar el Medio de Pago\r") + lista);
    }
    RecordsetPtr rs;
    if (!ModBusquedas::BuscaEnTabla(QStringLiteral("ma_cuentas"), texto, QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true)
        || !HayFila(rs)) {
        const QString lista = ListaMedios(codigos);
        if (!codigos.trimmed().isEmpty())
            Rechaza(QStringLiteral("Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r") + lista);
        Rechaza(QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago"));
    }
    QString opcional = texto;
    if (!ModCuentas::CuentaHabilitadaUsuario(opcional))
        Rechaza(QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"));
    const QString tipoVista = CampoRs(rs, "TipoVista").trimmed();
    const QString medio = CampoRs(rs, "MedioDePago").trimmed();
    const bool esTarjeta = tipoVista.isEmpty() && Igual(medio, "TJ");
    if (mAceptando) {
        if (esTarjeta && g.Celda(GrillaPagos::SocioNro).trimmed().isEmpty())
            for (int c : {GrillaPagos::SocioNro, GrillaPagos::CuponNro, GrillaPagos::Autorizacion, GrillaPagos::Observaciones})
                g.SetCelda(c, QStringLiteral("1"));
        return;
    }
    const QString codigo = CampoRs(rs, "codigo").trimmed();
    g.SetCelda(GrillaPagos::Descripcion, CampoRs(rs, "Descripcion"));
    g.SetCelda(GrillaPagos::AuxMedioDePago, CampoRs(rs, "MedioDePago"));
    m.esSolicitudCredito = Igual(medio, "TJ") && codigo == ModConfiguracion::Cfg(QStringLiteral("CtaSolicitudCredito"));
    const QVariant noPide = rs->field(QStringLiteral("NoPideDatosTarjeta"));
    if (Igual(tipoVista, "BC")) {
        g.SetCelda(GrillaPagos::CodBco, ModContabilidad::ObtieneBancoDeCuenta(codigo, QStringLiteral("NOENVIADA"), false));
    } else if (esTarjeta && !noPide.isNull()) {
        QString socio = g.Celda(GrillaPagos::SocioNro), cupon = g.Celda(GrillaPagos::CuponNro),
                autorizo = g.Celda(GrillaPagos::Autorizacion);
        Currency saldo = Cur(g.Celda(GrillaPagos::Importe));
        VerCuotas(codigo, mCuotasTjt, mImporteTjt, mRecargoTarjetaImporte, saldo, socio, cupon, autorizo);
        if (mCuotasTjt == 0) mCuotasTjt = 1;
        for (QString* t : {&socio, &cupon, &autorizo})
            if (t->trimmed().isEmpty()) *t = QStringLiteral("1");
        if (Verdadero(noPide)) {
            g.SetCelda(GrillaPagos::SocioNro, socio);
            g.SetCelda(GrillaPagos::CuponNro, cupon);
            g.SetCelda(GrillaPagos::Autorizacion, autorizo);
            g.SetCelda(GrillaPagos::Observaciones, QStringLiteral("1"));
        }
        if (mRecargoTarjetaImporte > Currency()) {
            g.SetCelda(GrillaPagos::Observaciones, QStringLiteral("@") + ModFormato::FmtPlano(mRecargoTarjetaImporte));
            g.SetCelda(GrillaPagos::Cuotas, QString::number(mCuotasTjt));
            g.SetCelda(GrillaPagos::Importe, ModFormato::FmtPlano(mImporteTjt));
            g.SetCelda(GrillaPagos::Autorizacion, autorizo);
            g.SetCelda(GrillaPagos::SocioNro, socio);
            g.SetCelda(GrillaPagos::CuponNro, cupon);
        } else if (Cur(g.Celda(GrillaPagos::Importe)).isZero()) {
            g.SetCelda(GrillaPagos::Importe,
                       ModFormato::FmtPlano(Cur(TxtTot_Debitos) - (Cur(TxtTot_Cobrado) + Cur(TxtTot_Descuentos))));
        }
        TxtAux2.Text = g.Celda(GrillaPagos::Importe);
    }
    const QVariant moneda = rs->field(QStringLiteral("Moneda"));
    g.SetCelda(GrillaPagos::Cotizacion, QStringLiteral("1"));
    g.SetCelda(GrillaPagos::Moneda, U().ValorCampoTexto(moneda));
    if (!moneda.isNull() && U().ValorDouble(moneda) > 1) {
        QString mon = U().ValorCampoTexto(moneda), cot, cantidad, importe;
        if (Dialogos().PideCotizacionMoneda)
            Dialogos().PideCotizacionMoneda(mon, cot, cantidad, importe,
                                            ModFechas::FechaServidor().toString(QStringLiteral("dd/MM/yyyy")));
        g.SetCelda(GrillaPagos::Moneda, mon);
        g.SetCelda(GrillaPagos::Cotizacion, cot);
        g.SetCelda(GrillaPagos::Importe, importe);
        TxtAux2.Text = importe;
    }
}

void VentasTotales::ValidaImporte(const QString& texto)
{
    GrillaPagos& g = MSFlexGrid2;
    if (texto.isEmpty()) Rechaza(QStringLiteral("Debe informar el Importe"));
    const QString aProbar = m.pEsProveedores ? texto : U().QuitaCaracteres(texto, QStringLiteral("-"));
    if (!Numerico(aProbar)) Rechaza(QStringLiteral("Campo Importe: Se requiere un valor numerico"));
    g.SetCelda(GrillaPagos::Importe, texto);
    const QString cuenta = g.Celda(GrillaPagos::Cpte).trimmed();
    if (ModCuentas::EsMedioPagoPoint(cuenta) && !mAceptando) {
        if (!ProcesarPagoPointFila(0)) Rechaza(QStringLiteral("El pago con Mercado Pago Point no fue aprobado o fue cancelado."));
    } else if (!mAceptando && EsTarjeta(cuenta)) {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT codigo, Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = %1")
                                .arg(DB_Dll::SQLValue(cuenta, QStringLiteral("'"))),
                            rs);
        QString codigo, descripcion;
        if (HayFila(rs)) {
            codigo = CampoRs(rs, "codigo");
            descripcion = CampoRs(rs, "Descripcion");
        }
        Db().CierraRecordset(rs);
        QString socio = g.Celda(GrillaPagos::SocioNro).trimmed(), cupon = g.Celda(GrillaPagos::CuponNro).trimmed(),
                cuotas = g.Celda(GrillaPagos::Cuotas).trimmed(), autorizo = g.Celda(GrillaPagos::Autorizacion).trimmed(),
                obs = g.Celda(GrillaPagos::Observaciones).trimmed();
        const QString flag = U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("MA_CUENTAS"), cuenta,
                                                                 QStringLiteral("NoPideDatosTarjeta"),
                                                                 QStringLiteral("CodigoOpcional"), 8));
        const bool falso = Igual(flag, "Falso") || Igual(flag, "False") || flag.trimmed() == QLatin1String("0");
        if (falso) {
            if (!obs.startsWith(QLatin1Char('@')) && Dialogos().PideDatosTarjetaCredito)
                Dialogos().PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas, autorizo, obs);
        } else {
            for (QString* t : {&socio, &cupon, &autorizo})
                if (t->trimmed().isEmpty()) *t = QStringLiteral("1");
            if (!obs.startsWith(QLatin1Char('@'))) {
                cuotas = QStringLiteral("1");
                if (obs.trimmed().isEmpty()) obs = QStringLiteral("1");
            }
        }
        g.SetCelda(GrillaPagos::SocioNro, socio.trimmed());
        g.SetCelda(GrillaPagos::CuponNro, cupon.trimmed());
        g.SetCelda(GrillaPagos::Cuotas, cuotas.trimmed());
        g.SetCelda(GrillaPagos::Autorizacion, autorizo.trimmed());
        g.SetCelda(GrillaPagos::Observaciones, obs.trimmed());
    }
    PintarImportes();
}

// ---- cheque, bank, clearing and due-date cells ----------------------------------------------

void VentasTotales::ValidaClearing(const QString& texto)
{
    GrillaPagos& g = MSFlexGrid2;
    if (!texto.isEmpty()) {
        if (!Numerico(texto)) Rechaza(QStringLiteral("Campo Clearing: Se requiere un valor numerico"));
        const double v = ModFormato::ValorNumero(texto);
        for (int ok : {24, 48, 72, 96, 120, 144, 168})
            if (v == ok) return;
        Rechaza(QStringLiteral("Campo Clearing: Valor incorrecto"));
    }
    if (!g.Celda(GrillaPagos::CodBco).trimmed().isEmpty()) g.SetCelda(GrillaPagos::Clearing, QStringLiteral("48"));
}

void VentasTotales::ValidaComprobante(const QString& texto)
{
    GrillaPagos& g = MSFlexGrid2;
    const QString cuenta = g.Celda(GrillaPagos::Cpte).trimmed();
    if (texto.isEmpty()) {
        if (EsCheque(cuenta)) Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor"));
        return;
    }
    if (!Numerico(texto)) Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor numerico"));
    if (!m.pEsProveedores) return;
    RecordsetPtr rs;
    if (!ModBusquedas::BuscaEnTabla(QStringLiteral("ma_cuentas"), cuenta, QStringLiteral("CodigoOpcional"), &rs, 8, QString(), true)
        || !HayFila(rs))
        return;
    const QString medio = U().ValorCampoTexto(rs->field(QStringLiteral("MedioDePago")));
    if (!Igual(medio, "CH") && !Igual(medio, "DB")) return;
    const QString serie = g.Celda(GrillaPagos::Serie).trimmed();
    const QString serieNumero = serie + QLatin1Char('-') + texto;
    if (Igual(U().ValorCampoTexto(rs->field(QStringLiteral("TipoVista"))), "BC")) {
        if (!ModContabilidad::ValidaChequera(g.Celda(GrillaPagos::CodBco), g.Celda(GrillaPagos::Serie), U().ValorDouble(texto), true))
            Rechaza(QStringLiteral("El Numero informado no es valido, verifique el control de Chequeras"));
        const QString diferida = ModContabilidad::ObtieneCuentasDeBanco(g.Celda(GrillaPagos::CodBco), true, false);
        if (ModContabilidad::ExisteChequeFirmado(diferida, serieNumero))
            Rechaza(QStringLiteral("El Numero de Cheque ya se encuentra registrado"));
        int fila = 0;
        if (PagoCpteMPDuplicado(cuenta, g.Celda(GrillaPagos::CodBco).trimmed(), serie + texto, fila))
            Rechaza(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(fila));
        return;
    }
    RecordsetPtr cartera;
    if (!ModContabilidad::ExisteChequeEnCartera(g.Celda(GrillaPagos::CodBco).trimmed(), serieNumero, cartera, Currency()))
        Rechaza(QStringLiteral("El Cheque Informado es Inexistente!!"));
    AgregaCheque(g.Celda(GrillaPagos::CodBco).trimmed(), serieNumero);
}

void VentasTotales::ValidaBanco(const QString& texto)
{
    GrillaPagos& g = MSFlexGrid2;
    const QString cuenta = g.Celda(GrillaPagos::Cpte).trimmed();
    if (texto.isEmpty()) {
        if (EsCheque(cuenta)) Rechaza(QStringLiteral("Codigo de Banco: Se requiere un valor"));
        return;
    }
    g.SetCelda(GrillaPagos::Banco, U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("V_TA_BANCOS"), texto,
                                                                       QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"), 8)));
    if (g.Celda(GrillaPagos::Banco).trimmed().isEmpty()) Rechaza(QStringLiteral("Codigo de Banco Inexistente!!1"));
    if (!m.pEsProveedores) return;
    if (EsChequePropio(cuenta)) {
        const QString ctaBanco = ModContabilidad::ObtieneCuentasDeBanco(texto, false, false);
        if (!ModBusquedas::BuscaEnTabla(QStringLiteral("MA_CUENTAS"), ctaBanco, QStringLiteral("Codigo"), nullptr, 8, QString(), true))
            Rechaza(QStringLiteral("El Banco Informado no es correcto!!"));
    }
}

void VentasTotales::ValidaVencimiento(const QString& texto)
{
    const QString cuenta = MSFlexGrid2.Celda(GrillaPagos::Cpte).trimmed();
    if (texto.isEmpty()) {
        if (EsCheque(cuenta)) Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
        return;
    }
    if (!Rt::IsDate(texto)) Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
    const QString fc = pFechaCpte.trimmed();
    if (!fc.isEmpty() && Rt::IsDate(fc) && Rt::CDate(fc).date() > Rt::CDate(texto).date())
        Rechaza(QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (") + pFechaCpte
                + QStringLiteral(")"));
}

// ---- key handling of the total fields ----------------------------------------------------------

void VentasTotales::TxtFields_GotFocus(int Index)
{
    mIndiceFoco = Index;
    if (Index >= 0 && Index < TxtFields.size()) mControlEdicion = &TxtFields[Index];
    Resalta(Index, true);
}

void VentasTotales::TxtFields_KeyDown(int Index, int KeyCode)
{
    if (KeyCode != 13 || Index < 0 || Index >= TxtFields.size()) return;
    CampoValida(TxtFields[Index]);
    const int percep = IndiceCampo(QStringLiteral("PercepIb")), total = IndiceCampo(QStringLiteral("TOTAL"));
    if (!mErrorValidacion) {
        if (Index == percep && !TxtFields[Index].Locked) TxtFields_GotFocus(total);
        else if (Index == total) mIndiceFoco = -1;
    }
    if (Index == total && !TxtFields[Index].Locked) {
        Currency neto = Valor(QStringLiteral("TOTAL"));
        for (const char* c : {"PercepIb", "PercepIva", "ImpuestoInt", "ImpIva3", "ImpIva2", "ImpIvaRec", "ImporteIva", "NetoNoGravado"})
            neto -= Valor(QString::fromLatin1(c));
        if (neto < Currency()) neto = Currency();
        Campo(QStringLiteral("NetoGravado")).Text = Fmt(neto);
    }
}

void VentasTotales::TxtFields_LostFocus(int Index) { Resalta(Index, false); }

void VentasTotales::Resalta(int lIndex, bool Resaltado)
{
    if (mAceptando) return;
    QString etiqueta;
    switch (lIndex) {
    case 0: etiqueta = QStringLiteral("lblTotales(0)"); break;
    case 4: etiqueta = QStringLiteral("lblTotales(3)"); break;
    case 6: etiqueta = QStringLiteral("lblTotales(4)"); break;
    case 7: etiqueta = QStringLiteral("lblTotales(5)"); break;
    case 8: etiqueta = QStringLiteral("lblTotales(6)"); break;
    case 9: etiqueta = QStringLiteral("lblTotales(7)"); break;
    case 10: etiqueta = QStringLiteral("lblTotales(8)"); break;
    case 11: etiqueta = QStringLiteral("lblTotales(9)"); break;
    case 13: etiqueta = QStringLiteral("lblTotales(1)"); break;
    case 14: case 29: case 32: etiqueta = QStringLiteral("lbldescServicios"); break;
    case 15: case 30: case 33: etiqueta = QStringLiteral("lbldescArticulos"); break;
    case 16: case 31: case 34: etiqueta = QStringLiteral("LblOtrosConceptos"); break;
    case 28: etiqueta = QStringLiteral("lblTotales(21)"); break;
    case 36: etiqueta = QStringLiteral("lblTotales(2)"); break;
    default: return;
    }
    if (Resaltado) EtiquetaResaltada = etiqueta;
    else if (EtiquetaResaltada == etiqueta) EtiquetaResaltada.clear();
    MiembrosVentanaTotales& w = m;
    if (lIndex == 10 && w.pEsProveedores) {
        w.pNetoGravado = Cur(TxtFields[10].Text);
        mNetoGravadoInicial = w.pNetoGravado;
    } else if (lIndex == 11 && w.pEsProveedores) {
        w.pNetoNoGravado = Cur(TxtFields[11].Text);
        mNetoNoGravadoInicial = w.pNetoNoGravado;
    } else if ((lIndex >= 14 && lIndex <= 16) || (lIndex >= 29 && lIndex <= 34)) {
        if (!w.pTotalManual) return;
        Campo(QStringLiteral("total")).Locked = false;
        w.pDescuento1 = Valor(QStringLiteral("PorcentDescuento1")).toDouble();
        w.pDescuento2 = Valor(QStringLiteral("PorcentDescuento2")).toDouble();
        w.pDescuento3 = Valor(QStringLiteral("PorcentDescuento3")).toDouble();
        mServiciosSinIVAInicial = Valor(QStringLiteral("SubServicios"));
        mRepuestosSinIVAInicial = Valor(QStringLiteral("SubArticulos"));
        mOtrosSinIVAInicial = Valor(QStringLiteral("SubOtrosConceptos"));
        w.pParcial = mServiciosSinIVAInicial + mRepuestosSinIVAInicial + mOtrosSinIVAInicial;
        mParcialInicial = w.pParcial;
        Campo(QStringLiteral("parcial")).Text = ModFormato::FmtPlano(w.pParcial);
        w.pNetoGravado = w.pParcial;
        Campo(QStringLiteral("NetoGravado")).Text = ModFormato::FmtPlano(w.pNetoGravado);
        CalcularTotales(false, false);
    }
}
