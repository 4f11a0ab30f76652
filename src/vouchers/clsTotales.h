/*
 * Declares the object that turns a voucher's three grids into money amounts and keeps them in its
 * own, mostly public, members. A caller sets the inputs first (supplier and modification flags,
 * voucher key, discounts), calls Totalizar, then reads the results from the same object. Totalizar
 * gathers sums in an Acumuladores, lets Percepciones adjust them, and has Intercambio pass them to
 * the totals window and bring the accepted figures back. With SoloTotalizar it stops before that
 * exchange, which is how ObtieneImporte and ObtieneImporteNeto get their amounts. Inputs and
 * results share the members, so a new run overwrites what the last one left.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "Currency.h"
#include "GrillaCpte.h"
#include "Recordset.h"
#include "VentanaTotales.h"

// Forward declarations are enough because MuestraImporte takes both widgets by pointer; code that
// calls their methods must include the Qt headers itself.
class QLabel;
class QStatusBar;

// The inputs and outputs of one price lookup (ImporteLista), in the order the voucher programs
// pass them; the out values are written back into the same object.
struct ParametrosImporteLista {
    QString idLista;              // empty (not trimmed): the article master's own prices
    std::int16_t ClasePR = 0;     // in and out: 1 to 8, 0 the cost; the class taken
    QString CodArticulo;
    bool TieneIVA = false;        // in and out
    Currency PrecioConIVA;        // in and out
    QString TipoLista = QStringLiteral("V");
    double TasaIVA = 0;
    QString FechaCPte;            // in and out: filled with the server's clock when empty
    double MPorcRecargo = 0;
    QString MonedaCpte = QStringLiteral("1");
    QString CodArtPro;            // out
    Currency Precio_Lista;        // out (purchase side)
    bool esproveedores = false;
    // A borrowed pointer: this structure never frees the grid, so the grid has to outlive the
    // lookup that uses it.
    GrillaCpte* MsFlexGrid = nullptr;
    bool SinMensajeError = false;
    double CantidadOferta = 0;
    const Recordset* RsArt23 = nullptr;
    double DtoGlobal = 0;
    QString LetraComprobante;
};

// The money object of a voucher: line totals, voucher totals with VAT, perceptions and final
// prices, and the price of an article in a price list. Created once per voucher window (the
// configuration is read at creation) and asked any number of times.
class clsTotales {
public:
    clsTotales();
    ~clsTotales();
    // Copying is ruled out because the object owns its totals window through FrmMvVTotales, and a
    // window can have a single owner.
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    // ---- public members, in the order the voucher programs know them -------------------------
    QString apTC, apCpte, pTC, mUnegocio;
    std::int16_t scCuotas = 0;
    bool esSolicitudCredito = false;
    Currency scImporte, mTotalCobrarComanda;
    // These go both ways: PasaAVentana hands them to the window and TomaDeVentana stores what was
    // accepted, so a second run starts from the last accepted discounts.
    double mDescuento = 0, mDescuento1 = 0, mDescuento2 = 0, mDescuento3 = 0;
    Currency mImporteFCAnticipo;
    Currency mImporteDescuento, mImporteDescuento1, mImporteDescuento2, mImporteDescuento3;
    Currency mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    Currency mSubtotal;
    // Rates are held as text in the operator's number format, ready for display. Read them back
    // with the program's own converters, since the decimal mark may not be a point.
    QString mAlicIVA, mAlicIVARec, mAlicIVA2, mAlicIVA3;
    Currency mImporteIVA, mImporteIVARec, mImporteIVA2, mImporteIVA3;
    Currency mImporteNetoDelIVA, mImporteNetoDelIVA1, mImporteNetoDelIVA2, mImporteNetoDelIVA3;
    Currency mNetoGravado1CDto, mNetoGravado2CDto, mNetoGravado3CDto;
    Currency mImporteIVAInsumos, mImporteIVAOtros;
    QString mCtaPercepcionesOTRAS;
    // For suppliers the VAT, gross-income and OTRAS perceptions are inputs too: PasaAVentana reads
    // them before TomaDeVentana overwrites them, so they must be set before Totalizar. For
    // customers the first two are worked out from the grids and the perception table.
    Currency mPercepcionIVA, mPercepcionOTRAS, mPercepcionIBrutos, mPercepcionGanancias, mRetencionGanancias;
    Currency mImpuestoInterno, mImpuestoITC, mNetoGravado, mNetoNoGravado, mTotal;
    Currency mServiciosSinIVA, mRepuestosSinIVA, mOtrosSinIVA;
    Currency mTotalM3, mTotalBL, mTotalKG;
    // Tells whether the last exchange with the window was accepted; it becomes true without asking
    // when no window is shown. A SoloTotalizar run leaves it as it was.
    bool Aceptar = false;
    bool NoCalculaDescuentos = false;
    // Can be null between calls: Intercambio keeps the window after a run only if it was shown and
    // payments were loaded. Test the pointer before direct use.
    std::unique_ptr<VentanaTotales> FrmMvVTotales;
    bool mNoMostrarMediosDePago = false, mEsProveedores = false, mEsModificacion = false, mEsFacturaContado = false;
    bool PEnControladorFiscal = false;
    Currency mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos;
    Currency mTotalRetGan, mTotalRetIB, mTotalRetIVA, mTotalRetOTRAS, mTotalAnticipo;
    bool mTienePagos = false, mImprimirRecibo = false;
    // Zeroed at the start of each run. Percepciones fills the IB and IVA ones only when the taxed
    // net exceeds the minimum, so zero can also mean that nothing was perceived.
    Currency mPorcentajeRetGan, mPorcentajeRetIB, mPorcentajeRetIVA;
    std::int16_t mModoPedido = 0;
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0, MPorcMDescuento2 = 0, MPorcMDescuento3 = 0, MPorcMDescuento4 = 0, MPorcMDescuento5 = 0;
    Currency MImpMDescuento1, MImpMDescuento2, MImpMDescuento3, MImpMDescuento4, MImpMDescuento5;
    bool mOcultarTotales = false;
    QString mFechaCpte;
    double gAlicIVA = 0, gAlicIvaRec = 0;
    bool gDevolucionProveedor = false;
    QString MpNombreEfectivo, MpNombreTarjeta;
    Currency mCotizacion;
    // With mLetra these form the key of the purchase VAT book row that Totalizar reloads for a
    // modified supplier voucher. A mTc of "NP" also turns off the final-price adjustment in
    // SumaArticulos.
    QString mProveedor, mTc, mSucursal, mNumero, mLetra;
    QString mCondicionIvaEmpresa;
    bool PIvaComputable = false;
    // Used in place of the computed net and VAT when the voucher is a supplier's, the manual flag
    // is on and ia_TotFinal is above zero.
    double ia_TotFinal = 0, ia_TotNetoGravado = 0, ia_TotIVA21 = 0, ia_TotIVA105 = 0;

    // ---- operations ----------------------------------------------------------------------------
    void Inicializa();
    void VerAlicIVA();
    Currency ObtieneImporte(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3,
                            const QString& CondIVACliente = QString(), const QString& Letra = QString(),
                            const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                            bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    Currency ObtieneImporteNeto(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3,
                                const QString& CondIVACliente = QString(), const QString& Letra = QString(),
                                const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                                bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    double ImporteIVA(const Currency& Importe, double TasaIVA = 0);
    Currency ImporteProporcionalPercep(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3);
    Currency ImporteIVAREC(const Currency& Importe, const Currency& AlicuotaIREC = Currency());
    void EliminaRecargoTjt(GrillaCpte* MSFlexGrid3 = nullptr);
    // Totalmanual is read on entry and written on return, and null counts as false. The default
    // "NOENVIADO" for Proveedor means no supplier was given, which skips the purchase-condition
    // discounts.
    void Totalizar(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3, const QString& CondIVACliente,
                   const QString& Letra, bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false,
                   bool MuestraFormTotales = true, const QString& Proveedor = QStringLiteral("NOENVIADO"),
                   const QString& CondicionCpra = QString(), bool SoloTotalizar = false, const QString& IDPercIB = QString(),
                   const QString& IdPercIVA = QString(), bool* Totalmanual = nullptr, const QString& TcCtrol = QString(),
                   const QString& Sucursal = QString(), bool TotalizaTarjeta = false);
    // Always zero, so adding it to a total changes nothing.
    Currency ImportePercep5329() const { return Currency(); }
    void TotalizaLineaTareas(GrillaCpte& MSFlexGrid1, int Linea, const QString& Letra, const QString& IDTAREA,
                             bool TotalFinal = false, bool EsExentoDeIvaServicios = false);
    // Letra is a non-const reference here, unlike in the two sibling methods, so a caller needs a
    // real variable and cannot pass a literal.
    void TotalizaLineaArticulos(GrillaCpte& MSFlexGrid2, int Linea, QString& Letra, const QString& IdArticulo,
                                bool TotalFinal = false, bool Compras = false, bool EsExentoDeIvaArticulos = false,
                                bool Redondear = true, const QString& TC = QString(), bool RobaIvaProforma = true);
    void TotalizaLineaOtrosConceptos(GrillaCpte& MSFlexGrid3, int Linea, const QString& Letra, bool TotalFinal = false,
                                     bool Compras = false, bool ExentoIva = false);
    Currency ImporteSinIvaSegunLetra(const Currency& Importe, QString& Letra, bool Exento = false,
                                     bool ClienteExento = false, double Alic = 0);
    Currency ImporteConIvaSegunLetra(const Currency& Importe, const QString& Letra, bool Exento = false,
                                     bool ClienteExentoIVA = false, double Alic = 0);
    Currency ImporteLista(ParametrosImporteLista& p);
    // The form this program's article forms, cost roll-up and quotations use: no voucher, no grid.
    Currency ImporteLista(const QString& idLista, std::int16_t& ClasePR, const QString& CodArticulo, QString& FechaCPte,
                          const QString& MonedaCpte = QStringLiteral("1"));
    Currency ImporteMoneda(const Currency& Importe, bool& lHayError, const QString& Moneda = QStringLiteral("1"),
                           Currency* Cotizacion = nullptr, std::int32_t* IdCotizacion = nullptr, QString* Fecha = nullptr);
    Currency ImporteConIva(const Currency& Importe, double Alic);
    Currency ImporteSinAlicIva(const Currency& Importe, double Alic);
    void MuestraImporte(const QString& Importe, QStatusBar* StatB = nullptr, QLabel* LblBlack = nullptr,
                        const QString& neto = QString());
    Currency ImportePorcentajeDto(const Currency& Importe, double PorcDto);
    Currency ImporteMenosPorcDto(const Currency& Importe, double PorcDto);

private:
    // Only declared here: the private methods take these types by reference, so their fields can
    // change without touching this header.
    struct Acumuladores;
    struct CalculoLista;
    VentanaTotales& Ventana();
    void AsignaTotalExacto(Currency valor);
    void AsignaEsComprobanteC(bool valor);
    void ImporteConIvaLetraC(Currency& Importe, Currency& PrecioConIVA, bool& TieneIVA, const QString& Letra,
                             double TasaIVA, std::int16_t ClasePR, bool Exento, bool Compras, const QString& TipoLista);
    // The three sums add to what the accumulator already holds and choose the price column by its
    // EsLetraC, which must be set before the first of them runs.
    void SumaTareas(GrillaCpte* g, Acumuladores& a, bool ExIvaServicios);
    void SumaArticulos(GrillaCpte* g, Acumuladores& a, const QString& Letra, bool ExIvaArticulos);
    void SumaOtros(GrillaCpte* g, Acumuladores& a, bool ExIvaOtros);
    // The VAT id comes before the gross-income id here, while the public methods take them the
    // other way round. Both are strings, so a swapped call still compiles.
    void Percepciones(Acumuladores& a, const QString& IdPercIVA, const QString& IDPercIB, const QString& Sucursal);
    void Intercambio(Acumuladores& a, const QString& CondIVACliente, const QString& Letra, bool MuestraFormTotales,
                     const QString& Proveedor, const QString& CondicionCpra, const QString& IDPercIB,
                     const QString& IdPercIVA, bool Totalmanual, const QString& TcCtrol, bool TotalizaTarjeta);
    void CondicionesCompra(const QString& Proveedor, const QString& CondicionCpra);
    void PasaAVentana(Acumuladores& a, const QString& CondIVACliente, const QString& IDPercIB, const QString& IdPercIVA,
                      bool Totalmanual);
    void TomaDeVentana(int d);

    std::int16_t mClasePrecioOferta = 0;
    bool mOfertaCantidadPrecioUnitario = false, mOfertaPorDescuento = false, mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false, mMaestroArticuloConIVA = false, mCompraSoloLoDeLista = false;
    // The first flag treats shown prices as final, both per article and when perceptions are
    // added. The second does so for the gross-income perception alone, and the third switches off
    // the per-article adjustment.
    bool mPreciosFinales = false, mPreciosFinalesPerc = false, mPreciosFinalesNeto = false;
    bool mCompraImporteListaBruto = false;
};

// A gross-income perception rate obtained for the voucher by an online service (empty: none).
inline QString gIIBBOnLineValor;
