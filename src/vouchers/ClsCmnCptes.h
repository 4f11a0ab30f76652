#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QColor>
#include <QVector>

#include <cstdint>
#include <functional>

#include "GrillaCpte.h"
#include "Recordset.h"
#include "Currency.h"

class KxFlexGrid;
class QDialog;
class QLineEdit;
class QObject;
class QTabWidget;
class QWidget;

// Measures texts for the grid layout: TextWidth gives the width of a text in twips, the unit of
// the grids' column widths.
class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    virtual int TextWidth(const QString& texto) const = 0;
};

// The measure of a widget's font.
class MedidorFuente : public MedidorTexto {
public:
    explicit MedidorFuente(const QWidget* w) : m_w(w) {}
    int TextWidth(const QString& texto) const override;

private:
    const QWidget* m_w;
};

// The status bar of a voucher window as the line details use it: panels numbered from 1, each
// with a text and a key.
class PanelesEstado {
public:
    virtual ~PanelesEstado() = default;
    virtual int Count() const = 0;
    virtual QString Key(int panel) const = 0;
    virtual QString Text(int panel) const = 0;
    virtual void SetText(int panel, const QString& texto) = 0;
};

// A flex grid of a voucher window seen as the totals and the unit rules read it.
class GrillaFlex : public GrillaCpte {
public:
    explicit GrillaFlex(KxFlexGrid* g) : m_g(g) {}
    int Rows() const override;
    int Cols() const override;
    int Row() const override;
    QString TextMatrix(int fila, int columna) const override;
    void SetTextMatrix(int fila, int columna, const QString& texto) override;

private:
    KxFlexGrid* m_g;
};

// One column of a laid-out voucher grid: header, width in twips, left-aligned or not, and
// whether the layout touches it at all.
struct ColumnaGrilla {
    QString titulo;
    int ancho = 0;
    bool izquierda = false;
    bool fijada = true;
};

// The voucher engine of a voucher window: lays out its four grids (tasks, articles, other
// concepts, counters), configures the cell editors, loads a stored voucher into the grids,
// checks and counts their lines and fills the counters. The settings below are read when the
// object is created and kept for its life.
class ClsCmnCptes {
public:
    ClsCmnCptes();

    // ---- public members ---------------------------------------------------------------------
    bool DebitoProveedor = false;
    std::int16_t gLenDesc = 100;
    QString NPP_Cliente;
    QString NPP_IDCpte;
    bool esElectronica = false;
    bool esCreditoElectronica = false;

    double PIVA() const { return gPIVA; }
    double PIVARec() const { return gPIVARec; }
    bool AsientosXStock() const { return gAsientosXStock; }
    bool EntregadoMostrador() const { return gEntregadoMostrador; }

    // ---- grid layout and editors -----------------------------------------------------------
    void InicializaGrids(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3, QLineEdit* txtEdit,
                         QLineEdit* TxtEdit2, QLineEdit* txtEdit3, const MedidorTexto& obj, const QString& TC,
                         KxFlexGrid* MSFlexGrid4);
    // The layout alone, as InicializaGrids applies it (the width limit of the article grid is
    // applied with AnchoGrilla2, the grid's width in twips; 0 leaves it out).
    struct Diseno {
        QVector<ColumnaGrilla> tareas, articulos, otros, contadores;
    };
    Diseno DisenoGrillas(const MedidorTexto& obj, const QString& TC, int AnchoGrilla2 = 0) const;

    void TextPropiedades(QLineEdit* Texto, std::int32_t Columna) const;
    void SetColVisible(KxFlexGrid* grd, std::int16_t ColIndex, bool Visible, int anchoChars = 0,
                       const MedidorTexto* obj = nullptr) const;

    // ---- loading a stored voucher -----------------------------------------------------------
    void AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                 KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                                 const QVariant& Inicializar, RecordsetPtr* LrcsCpte, bool Compras,
                                 const QString& Proveedor, std::int16_t& IdRepartoRM, bool ConvertirMoneda,
                                 const QString& WhrTareas, const QString& CpteDestino, QString& LetraDestino,
                                 const QVariant& esModificacion, const QString& WhrInsumos = QString());

    // Quantity of an article of a sales voucher still to deliver (never below 0); Aplicado gets
    // what was already moved to stock for it.
    double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo, double& Aplicado);

    // ---- stock and accounting posting ----
    // Posts the article lines of a saved voucher to stock: one V_MV_STOCK row per movement item,
    // run at once or (GeneraSentenciaSQL) appended to SqlTemp after a carriage return.
    void ActualizaStock(KxFlexGrid* MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                        const QString& IdComplemento, QString& Fecha, QString& IdDeposito, QString& IdDepositoDestino,
                        QString& IdMotivoStock, QString& TcOrigen, QString& ComprobanteOrigen, bool& EsTransferencia,
                        QString& Cuenta, bool& GeneraSentenciaSQL, QString& SqlTemp, bool& HayError,
                        QString& IdTecnico, QString& LoteFijo, QString& Aduana, QString& LoteOrigen,
                        std::int16_t& SignoRemota, bool& MuestraCartel, QString& IdVendedor, float& SecuenciaFija,
                        QString& ArtMoneda, Currency& ArtCotizacion);
    // +1 or -1 for stock (LibroIVA false) or for the VAT book; 0 when the type does not exist.
    std::int16_t ObtieneSignoComprobante(const QString& TC, bool LibroIVA);
    // A stock row of type "spnl" points to the voucher as its origin.
    bool TieneSPNL(const QString& Tcp, const QString& IdCptep);
    // The stock-cost accounting entry of the voucher (of one grid row, or of the whole grid when
    // SoloRegistro is 0) as MV_ASIENTOS statements, each after a carriage return and line feed;
    // empty when nothing is to be written. TipoMov 99 gives the cost of goods sold of a sale under
    // a "CMV" voucher of its own.
    QString GeneraAsientoStock(KxFlexGrid* Grid, QString& eMotivoStock, QString& TC, QString& Suc, QString& Nro,
                               QString& Letra, const QString& Fecha, bool& EsDebito, std::int16_t TipoMov,
                               long SoloRegistro, std::int16_t& Secuencia);

    // ---- serial and batch lists ("|A|B|C|") ----
    // Items of a serial (or batch) pipe list; consolidated: distinct non-empty ones.
    long Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) const;
    QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion) const;
    // The distinct non-empty items, each after one blank.
    QString StrSerieLote(const QString& Serie_Lote) const;
    // The items, trimmed, then one empty element.
    void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) const;
    // A position list ("|P*Q|") split into positions and quantities, and its batch list.
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                        QStringList& ArrLote) const;
    // The batch of the first value above zero; both lists lose their detail marks (character 255).
    QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote) const;
    long Cantidad_Series_Lotes(const QString& Pipes) const;
    // Every item marked with an empty detail (character 255).
    QString InsertaCHR255(const QString& iPipe) const;
    long Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) const;

    // ---- serial, batch and position requests ----
    // How a request shows its form: modally unless something else is installed (tests drive the
    // form there as the operator would). Returns the previous one; an empty one restores exec().
    using MostradorForma = std::function<void(QDialog& forma)>;
    static MostradorForma SetMostradorForma(MostradorForma m);
    void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                       QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote, bool Talle);
    void PideSerieLote_Salidas(KxFlexGrid* Grilla, const QString& Articulo, const QString& Descripcion, double& Cantidad,
                               const QString& SeriesLoteAnt, const QString& CantidadANT, QString& SeriesLoteNvo,
                               QString& CantidadesNvo, bool Lote, bool Serie, bool Talle, QString& Deposito,
                               bool MostrarForm);
    // What the grid's lines of the article already take: their batch and quantity lists joined.
    void CuentaLotesEnGrilla(KxFlexGrid* Grilla, const QString& Articulo, QString& LotesEnGrid,
                             QString& CantidadesEnGrid) const;
    void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad, const QString& Deposito,
                          const QString& PosicionAnt, const QString& LoteAnt, QString& PosicionNVO, QString& LoteNvo,
                          bool Posicion, bool Lote);

    // Audit row of an action on a voucher (created, changed or deleted) in V_MV_CPTEACCIONES, run
    // at once or handed back in SentenciaSQL.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento, bool lEsAlta,
                         bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL,
                         const QString& NroAsiento = QString(), const QString& Cuenta = QString(),
                         const QString& ProcesoLote = QString());
    Currency ImporteCargosReales(const QString& Cuenta);
    // Shows the caller's window of an account's applied charges: its properties Cliente and
    // Matricula set by name, then shown modally.
    void ControlDeCargosReales(QObject* FrmCtrlCargosReales, const QString& Cliente, const QString& Matricula);
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra, const QString& Complemento,
                                         bool TenerEnCuentaAnulados);
    Currency ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);
    // The next automatic batch number: one more than the largest stored automatic batch, "1" at first.
    QString ObtieneLoteAutomatico();

    // Balances: of a deposit in the base unit and an equivalent unit; of one batch; of a deposit
    // in a unit ("Ignorar" as batch and serial) or of the serial-and-batch rows narrowed by the rest.
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);
    double ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote, const QString& NroSerie,
                        const QString& IdPosicion, QString& IdUnidad);

    // ---- line limits and details ------------------------------------------------------------
    bool ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, KxFlexGrid* MSFlexGrid1,
                                  KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3, std::int16_t& CantLineas,
                                  std::int16_t& CantLineasUsadas, long Agragarle = 0, bool LineasAnteriores = false);
    long CuentaItems(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3, long& CantTareas,
                     long& CantArticulos, long& CantOtrosConceptos, double& TotUnidades);
    void MuestraDetalleTareas(KxFlexGrid* MSFlexGrid1, PanelesEstado& StatB);
    void MuestraDetalleArticulos(KxFlexGrid* MSFlexGrid2, PanelesEstado& StatB, long Columna);
    void MuestraDetalleOtrosConceptos(KxFlexGrid* MSFlexGrid3, PanelesEstado& StatB);
    void MuestraDetalle(const QString& Detalle, PanelesEstado& StatB, long Columna);

    // ---- counters, repeated entries, painting -----------------------------------------------
    void TotalizadorControl(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                            KxFlexGrid* MSFlexGrid4, QTabWidget* SSTab1, bool AbiertoPorRubro, bool AbiertoPorTipo);
    void PintarFila(long Fila, KxFlexGrid* MsFlexGrid, long Color);
    bool ExisteEnGrid(KxFlexGrid* MsFlexGrid, const QString& idArt) const;
    void PintarColuma(long Columna, KxFlexGrid* MsFlexGrid, long FilaDesde, long FilaHasta, long Color);
    bool TareaRepetida(KxFlexGrid* MSFlexGrid1, const QString& Tarea, long FilaIgnorar, long& FilaEncontrada) const;
    bool ArticuloRepetido(KxFlexGrid* MSFlexGrid2, const QString& Articulo, long FilaIgnorar, long& FilaEncontrada) const;
    bool OtrosConceptosRepetidos(KxFlexGrid* MSFlexGrid3, const QString& OtroConcepto, long FilaIgnorar,
                                 long& FilaEncontrada) const;
    bool NumeroEsFraccion(const QVariant& Numero) const;

private:
    // One run of the posting (ActualizaStock runs it again, from its start, at the operator's word).
    struct ArgumentosStock;
    struct PosteoStock;
    void actualizaStockUnaVez(const ArgumentosStock& a);
    struct Carga;
    void CargaTareas(Carga& c);
    void CargaArticulos(Carga& c);
    void CargaOtrosConceptos(Carga& c);
    bool LlenaFilaArticulo(Carga& c);
    // The steps of one article line, in the order they fill its row.
    void CantidadesPendientes(Carga& c);
    void LlenaCantidadesEImportes(Carga& c);
    void LlenaListaYArticulo(Carga& c);
    void LlenaUnidadesYCostos(Carga& c);
    void LlenaPreciosFinales(Carga& c);
    void LlenaLotesYTotales(Carga& c);
    void LlenaMadera(Carga& c);
    void LlenaUltimasColumnas(Carga& c);
    void CorrigeLineasPedido(Carga& c);
    void UneMaderaRepetida(Carga& c);

    double gPIVA = 0;
    double gPIVARec = 0;
    bool gAsientosXStock = false;
    bool gEntregadoMostrador = false;
    // The last entry number handed out by GeneraAsientoStock.
    long mUltimoAsiento = 0;
};

// Colours as the voucher windows pass them (0xBBGGRR).
QColor ColorDesdeLong(long color);
