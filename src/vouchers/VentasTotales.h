#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>

#include "Currency.h"
#include "GrillaCpte.h"
#include "VentanaTotales.h"

// The e-mail request of the accept-and-send button, and the suite flag that makes the totals
// window accept itself as soon as it shows.
inline bool gEnviarEmail = false;
inline bool gAceptarTotalesAlCargar = false;
inline bool gAceptarTotalesAlActivar = false;

// The payment grid of the totals window: row 0 the headings, one payment line per row from 1 on,
// 18 text columns; a current row and column, and the colouring of the amount cells.
class GrillaPagos {
public:
    static constexpr int Columnas = 18;
    enum Col {
        Cpte = 0, Descripcion = 1, CodBco = 2, Banco = 3, Serie = 4, Numero = 5, Vencimiento = 6, Importe = 7,
        Clearing = 8, SocioNro = 9, CuponNro = 10, Cuotas = 11, Autorizacion = 12, Observaciones = 13,
        AuxCuentaOrigen = 14, AuxMedioDePago = 15, Moneda = 16, Cotizacion = 17
    };
    GrillaPagos();
    int Rows() const { return int(m_filas.size()); }
    void SetRows(int filas);
    int Row = 0, Col = 0;
    QString TextMatrix(int fila, int columna) const;
    void SetTextMatrix(int fila, int columna, const QString& texto);
    QString Celda(int columna) const { return TextMatrix(Row, columna); }
    void SetCelda(int columna, const QString& texto) { SetTextMatrix(Row, columna, texto); }
    void AgregaFila();
    void RemoveItem(int fila);
    // Amount cell painted red (negative) or white.
    bool ImporteRojo(int fila) const { return m_rojo.value(fila, false); }
    void PintaImporte(int fila, bool rojo);

private:
    QVector<QStringList> m_filas;
    QVector<bool> m_rojo;
};

// An entry control of the window as the validation sees it: a data field, its text, a tag and
// whether it is locked, visible and enabled.
struct CampoTotales {
    QString DataField;
    QString Text{};
    QString Tag{};
    int MaxLength = 0;
    bool Locked = false;
    bool Visible = true;
    bool Enabled = true;
};

// What the window asks of the payment-means predicates and dialogs, and of the card terminal.
// Every hook has a default that does the least: no list, no card, no cheque, dialogs that
// change nothing, no terminal.
struct DialogosTotales {
    // The lines "code: description\r\n" of the payment-means accounts and the codes " , " joined.
    std::function<QString(QString& Codigos)> ListaMediosDePago;
    std::function<bool(const QString& CodigoOpcional)> EsTarjeta;
    std::function<bool(const QString& CodigoOpcional)> EsCheque;
    std::function<bool(const QString& CodigoOpcional)> EsChequePropio;
    std::function<bool(const QString& CodigoOpcional)> EsEfectivoORetencion;
    // The card-data dialog: the five texts in and out.
    std::function<void(const QString& Codigo, const QString& Descripcion, QString& Socio, QString& Cupon,
                       QString& Cuotas, QString& Autorizacion, QString& Observaciones)>
        PideDatosTarjetaCredito;
    // The currency dialog: currency, rate, quantity and amount in and out.
    std::function<void(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe,
                       const QString& Fecha)>
        PideCotizacionMoneda;
    // The instalments dialog: account, card total and perceptions in; on acceptance true with the
    // instalments, the card total with its surcharge, the surcharge and the three card texts.
    struct Cuotas {
        QString Cuenta;
        Currency TotalTjt, TotalPer;
        QString Socio, Cupon, Autorizacion;
        QString CuotasTexto, Importe;
        Currency Recargo;
    };
    std::function<bool(Cuotas&)> FrmCuotas;
    // The perceptions by province: true when accepted, with the total.
    std::function<bool(Currency& Total)> CargaPercepciones;
    // The card terminal's payment window; absent (empty) in this program.
    struct CobroPoint {
        Currency Importe;
        QString Caja, Referencia, Cuenta, TipoCpte, NumeroVenta;
        bool Aprobado = false;
        QString ObservacionPreparada, CuotasResultado;
        Currency ImporteCobrado;
    };
    std::function<void(CobroPoint&)> PagoPoint;
    // The lookup of the control being edited (payment accounts, banks, cheques, dates): the value
    // chosen, empty when none.
    std::function<QString(const CampoTotales& control)> Consulta;
    // The other-concept lines of the open sales window (card surcharge rows), when there is one.
    std::function<GrillaCpte*()> OtrosConceptosVenta;
};
DialogosTotales SetDialogosTotales(DialogosTotales d);
DialogosTotales& Dialogos();

// The sale totals and payment-means window without its widgets: the members handed over by the
// voucher totals, the amount boxes TxtFields, the payment grid and totals, and every rule of the
// window. The Qt window copies this state into its controls and hands its events here.
class VentasTotales : public VentanaTotales {
public:
    VentasTotales();

    // ---- members the totals class does not know --------------------------------------------
    QString pAlicIVA1;
    QString pFechaCpte;
    Currency mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos, mTotalAnticipo;
    bool EnvioEmail = false;

    // ---- controls ------------------------------------------------------------------------------
    QVector<CampoTotales> TxtFields;             // index as laid out on the totals tab (0..37)
    static constexpr int CamposImporte = 38;     // 0..37 hold amounts and percentages
    int IndiceCampo(const QString& DataField) const; // -1 when no box has it
    CampoTotales& Campo(const QString& DataField);
    QString TextoDe(const QString& DataField) const;
    CampoTotales txtEdit2{QString(), QString()}, TxtAux1{QStringLiteral("codigo")}, TxtAux2{QStringLiteral("Cantidad")};
    QString TxtTot_Debitos, TxtTot_Cobrado, TxtTot_Creditos, TxtTot_Descuentos, TxtAnticipo, TxtImporteRecargo;
    QString LblDescAux, lblVuelto, LBLTOTAL, Label2, Caption, lblTotalDescontado, lblTotales2;
    bool lblVueltoRojo = false;
    bool Label2Rojo = false;
    bool ChkImprimeCobranza = false, ChkNoPasarACosto = false, ChkNoPasarACostoVisible = false;
    bool CmdCargaPercepcionesVisible = false, Frame1Visible = true, lblVueltoVisible = true;
    bool DescuentosPorSolapa = false;
    QString lbldescServicios, lbldescArticulos, LblOtrosConceptos;
    int Tab = 0;
    bool TabVisibleFlag[2] = {true, true};
    struct Atajo { QString Tag, Codigo, Descripcion; };
    Atajo Atajos[10];
    GrillaPagos MSFlexGrid2;
    bool Visible = false;
    bool Cargado = false;
    QString EtiquetaResaltada; // the caption shown bold and blue, "" when none

    // ---- VentanaTotales ------------------------------------------------------------------------
    void HabilitaCampo(const QString& DataField, bool Habilitado) override;
    void TextoCampo(const QString& DataField, const QString& Texto) override;
    QString Texto(const QString& Control) const override;
    void SetTexto(const QString& Control, const QString& Texto) override;
    QString ValorCheck(const QString& Control) const override;
    void TabVisible(int Tab, bool Visible) override;
    void CalcularTotales(bool CalcularIVA, bool ReCalcularNeto) override;
    void InicializaGrids() override;
    void MediosPagoDefault() override;
    void ObtieneTotales(bool& lerror) override;
    void MostrarModal() override;
    void Ocultar() override;
    void Descargar() override;

    // ---- loading and tabs ------------------------------------------------------------------------
    void Form_Load();
    void CargaSiHaceFalta();
    void SSTab1_Click();
    void CambiaTab(int nuevo);
    void Form_Activate();
    // The window's key preview: F5 looks up, Escape cancels, F2 accepts, Shift+Enter changes tab.
    void Form_KeyDown(int& KeyCode, int Shift);

    // ---- validation --------------------------------------------------------------------------------
    void CampoValida(CampoTotales& Texto);
    bool ErrorValidacion() const { return mErrorValidacion; }
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyDown(int Index, int KeyCode);
    void TxtFields_LostFocus(int Index);
    bool PagoCpteMPDuplicado(const QString& Tco, const QString& Banco, const QString& Cheque, int& Enfila);
    void TextPropiedades(CampoTotales& Texto, int Columna);

    // ---- payment grid editing --------------------------------------------------------------------
    // Opens the cell editor over the current cell for a typed character (0..32 keep the cell's
    // text); false when the cell may not be edited for the line's kind.
    bool MsflexGridEdt(int KeyAscii);
    bool CeldaEditable(int fila, int columna) const;
    void PasoSiguienteFila();
    void EditKeyCode(int KeyCode);
    void MsflexKey(int KeyCode);
    // Accepting key on the cell editor: validates, commits the text into the cell and moves on.
    void TxtEdit2_KeyDown(int KeyCode);
    void MSFlexGrid2_LeaveCell();

    // ---- payment side ------------------------------------------------------------------------------
    void MuestraVuelto();
    void PintarImportes();
    void TxtAux1_GotFocus();
    void TxtAux1_KeyPress(int& KeyAscii);
    // The amount box takes the focus: back to the code box while that is blank.
    void TxtAux2_GotFocus();
    void TxtAux2_KeyPress(int& KeyAscii);
    void ImgMP_Click(int Index);
    void Tot_Retenciones();
    void PagoCpteMPVaciaLinea(int Enfila);
    static void BlanqueaFila(GrillaPagos& g, int Fila, int Desde);
    bool CargoMediosDePago() const;
    void VerCuotas(const QString& pCuenta, std::int16_t& Cuotas, Currency& ImporteTJT, Currency& ImporteRecargoTJT,
                   Currency& SaldoPagar, QString& lSocio, QString& lCupon, QString& lAutorizo);
    bool ProcesarPagoPointFila(int Fila);
    void AgregaCheque(const QString& CodBanco, const QString& NroCheque);
    void RecalculaPercepcion(bool ForzarRecalcular);
    void CmdCargaPercepciones_Click();
    void CmdConsultar();
    QString ReferenciaExternaPago() const;
    // Branch, number and letter of the open sales window "FrmMvVentas" joined; "0" when it is
    // not open or shows none of them.
    static QString NumeroComprobanteVenta();

    // ---- accepting and cancelling --------------------------------------------------------------
    void CmdAceptar_Click();
    void Command1_Click(); // accept and send by e-mail
    void Command2_Click(); // accept and print
    void Aceptar();
    bool DatosValidos();
    void CargarValores();
    bool ValidaAlicuotasIVA() const;
    void cmdCancelar_Click();
    void Resalta(int lIndex, bool Resaltado);

    // ---- voucher letter, number and accounting equivalences ----------------------------------
    QString FNTC() const { return QStringLiteral("CB"); }
    void AsignarNumeroComprobante();
    QString ObtieneEQCpteCont(const QString& TC) const;
    QString ObtieneTipoRegCont() const;
    QString NumerarEnBaseA(const QString& TC) const;
    bool EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer) const;

    static Currency ImportePorcentajeDto(const Currency& Importe, double PorcDto);
    static Currency ImporteMenosPorcDto(const Currency& Importe, double PorcDto);

    // How the window is shown: the Qt window installs one that runs its dialog; tests script the
    // operator. Returns when the window hides itself.
    using Presentador = std::function<void(VentasTotales&)>;
    static Presentador SetPresentador(Presentador p);

    // The control the lookup fills (the quick-entry code, the cell editor or a total field).
    CampoTotales* mControlEdicion = nullptr;
    int mIndiceFoco = -1;

private:
    // Steps of CalcularTotales.
    void LeeRecargoTarjeta();
    void AplicaDescuentosMultiples();
    void CierraTotal();
    void Muestra(const QString& DataField, const Currency& v);
    void MuestraTexto(const QString& DataField, const QString& texto);
    Currency Valor(const QString& DataField) const;
    void Rechaza(const QString& mensaje);
    void ValidaTotal(const QString& campo, CampoTotales& c, const QString& texto);
    void ValidaCuenta(const QString& texto);
    void ValidaImporte(const QString& texto);
    void ValidaClearing(const QString& texto);
    void ValidaComprobante(const QString& texto);
    void ValidaBanco(const QString& texto);
    void ValidaVencimiento(const QString& texto);
    void ResultadoVuelto(const Currency& d, bool conOrden);
    Currency Diferencia() const;

    bool mErrorValidacion = false;
    bool mAceptando = false;
    int mIntentosAceptar = 0;
    QString mMedioDePagoContado;
    bool mUsaMultiplesDescuentos = false;
    bool mRecalculaIVA = false, mRecalculaIVARec = false, mRecalculaIVA2 = false, mRecalculaIVA3 = false;
    QString mAntImporteIVA, mAntImpIVARec, mAntImpIVA2, mAntImpIVA3;
    QString mAntPorcentDescuento, mAntPorcentDescuento1, mAntPorcentDescuento2, mAntPorcentDescuento3;
    QString mAntAlicIva, mAntImpuestoInt, mAntPercepIVA, mAntPercepIb, mAntAlicIvaRec, mAntAlicIVA2, mAntAlicIVA3;
    Currency mParcialInicial, mNetoGravadoInicial, mNetoGravado2Inicial, mNetoGravado3Inicial, mNetoNoGravadoInicial;
    Currency mServiciosSinIVAInicial, mRepuestosSinIVAInicial, mOtrosSinIVAInicial;
    Currency mRecargoTarjetaImporte, mRecargoTarjetaNeto;
    std::int16_t mCuotasTjt = 0;
    Currency mImporteTjt;
};
