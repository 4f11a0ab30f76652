#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "Currency.h"

// What the voucher totals need of the sale totals window: its public members (the hand-over
// record, written before the window loads and read back after the operator accepts) and the few
// operations and controls the round trip uses. The window itself implements it; until it exists
// the record below stands in (it shows nothing and its operator never accepts).
struct MiembrosVentanaTotales {
    // in
    QString apTC, apCpte;
    QString pCondicionIVA;
    bool pEsComprobanteC = false;
    Currency pTotalExacto;
    QString pIdPercepIVA, pIdPercepIB;
    bool pesModificacion = false;
    bool pTotalManual = false;
    Currency pParcial, pImpuestoInterno, pimpuestoITC, pNetoGravado, pNetoGravado1, pNetoGravado2, pNetoGravado3,
        pNetoNoGravado;
    QString pAlicIVA, pAlicIVA2, pAlicIVA3, pAlicIVARec;
    Currency pImporteIVA, pImporteIVARec, pImporteIVA2, pImporteIVA3, pImporteFCAnticipo;
    double pDescuento = 0, pDescuento1 = 0, pDescuento2 = 0, pDescuento3 = 0;
    Currency pServiciosSinIVA, pRepuestosSinIVA, pOtrosSinIVA;
    bool pNoHabilitarMediosDePago = false, pEsProveedores = false, pEsFacturaContado = false,
         pTieneTasaIVADiferencial = false;
    Currency pImporteIvaServicios, pNetoGravadoServicios, pNetoNOGravadoServicios;
    Currency pImporteIvaInsumos, pNetoGravadoInsumos, pNetoNOGravadoInsumos;
    Currency pImporteIvaOtrosC, pNetoGravadoOtrosC, pNetoNOGravadoOtrosC;
    Currency pPercepcionIVA, pPercepcionOTRAS, pPercepcionIBrutos, pPercepcionGan;
    Currency pTotalCobrarComanda, pCotizacion, pTotal;
    double PorcMDescuento1 = 0, PorcMDescuento2 = 0, PorcMDescuento3 = 0, PorcMDescuento4 = 0, PorcMDescuento5 = 0;
    bool YaPaso = false;
    QString TcCtrol, pTipoCpte;
    std::int16_t pModoPedido = 0;
    bool PEnControladorFiscal = false;
    // out
    bool pAcepto = false;
    std::int16_t scCuotas = 0;
    bool esSolicitudCredito = false;
    Currency scImporte;
    Currency pImporteDescuento, pImporteDescuento1, pImporteDescuento2, pImporteDescuento3, pSubtotal;
    Currency pNetoGravado1CDto, pNetoGravado2CDto, pNetoGravado3CDto;
    QString pCtaPercepcionesOtras;
    Currency mTotalRetGan, mTotalRetIB, mTotalRetIVA, mTotalRetOTRAS;
    bool pCargoMediosDePago = false, pImprimirRecibo = false;
    Currency ImpMDescuento1, ImpMDescuento2, ImpMDescuento3, ImpMDescuento4, ImpMDescuento5;
    QString MpNombreEfectivo, MpNombreTarjeta;
    bool IvaComputable = false;
};

class VentanaTotales {
public:
    virtual ~VentanaTotales() = default;
    MiembrosVentanaTotales m;

    // A box of TxtFields found by its data field (without regard to case).
    virtual void HabilitaCampo(const QString& /*DataField*/, bool /*Habilitado*/) {}
    virtual void TextoCampo(const QString& /*DataField*/, const QString& /*Texto*/) {}
    // Text of a named control ("TxtTot_Debitos", "TxtTot_Cobrado", "TxtTot_Creditos", "TxtTot_Descuentos",
    // "TxtAnticipo") and the value of the check box "ChkNoPasarACosto" as text.
    virtual QString Texto(const QString& /*Control*/) const { return QString(); }
    virtual void SetTexto(const QString& /*Control*/, const QString& /*Texto*/) {}
    virtual QString ValorCheck(const QString& /*Control*/) const { return QStringLiteral("0"); }
    virtual void TabVisible(int /*Tab*/, bool /*Visible*/) {}
    virtual void CalcularTotales(bool /*a*/, bool /*b*/) {}
    virtual void InicializaGrids() {}
    virtual void MediosPagoDefault() {}
    virtual void ObtieneTotales(bool& /*lerror*/) {}
    // Shows the window modally; returns when it hides itself. Raises ProgramError 400 when it is
    // already shown and 402 when another modal window is above it.
    virtual void MostrarModal() {}
    virtual void Ocultar() {}
    virtual void Descargar() {}
};

// Creates the window object the totals hand their values to; installed by the window's area.
using FabricaVentanaTotales = std::function<std::unique_ptr<VentanaTotales>()>;
FabricaVentanaTotales SetFabricaVentanaTotales(FabricaVentanaTotales fabrica);
std::unique_ptr<VentanaTotales> NuevaVentanaTotales();
