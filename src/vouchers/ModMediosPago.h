#pragma once

#include <QString>

#include <functional>

class GrillaCpte;

// Payment means: the accounts of MA_CUENTAS whose MedioDePago holds a kind ("EF" cash, "CH"
// cheque, "TJ" card, "DB", "DC", and the retentions "RI", "RG", "RB", "RO"), the layout of the
// totals form's payment grid and the prompts that ask a payment line's currency or card data.
namespace ModMediosPago {

// Lista: "code: description\r\n" per account; Codigos: " , " + internal code per account;
// result: " , " + operator code per account ("" when there is none).
QString ListaMediosDePago(QString& Lista, QString& Codigos);

// Internal code first (when given), else the operator code.
bool EsEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo = QString());
bool EsCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo = QString());
bool EsTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo = QString());
// Operator code first (when given), else the internal code; Codigo receives the internal code.
bool EsChequePropio(const QString& CodigoOpcional, QString& Codigo, const QString& Reservado, QString& Descripcion);
bool EsMedioDB(const QString& CodigoOpcional, QString& Codigo, const QString& Reservado, QString& Descripcion);
bool EsMedioDC(const QString& CodigoOpcional, QString& Codigo, const QString& Reservado, QString& Descripcion);

// ---- payment grid ------------------------------------------------------------------------------
enum ColumnaMP {
    MP_CPTE = 0, MP_DESCRIPCION = 1, MP_CODBANCO = 2, MP_BANCO = 3, MP_SERIE = 4, MP_NUMERO = 5,
    MP_VENCIMIENTO = 6, MP_IMPORTE = 7, MP_CLEARING = 8, MP_SOCIO = 9, MP_CUPON = 10, MP_CUOTAS = 11,
    MP_AUTORIZACION = 12, MP_OBSERVACIONES = 13, MP_CUENTAORIGEN = 14, MP_MEDIODEPAGO = 15, MP_MONEDA = 16,
    MP_COTIZACION = 17, MP_COLUMNAS = 18
};
// Title of a column and its width sample (capital X's; empty: the column is hidden).
QString TituloColumnaMP(int columna);
QString MuestraColumnaMP(int columna, bool Ancha);

// What the layout needs of the grid beyond its cells: its width, rows, columns and column widths.
class GrillaMP {
public:
    virtual ~GrillaMP() = default;
    virtual int Width() const = 0; // twips
    virtual void Clear() = 0;
    virtual void SetRows(int filas) = 0;
    virtual void SetCols(int columnas) = 0;
    virtual void SetColWidth(int columna, int ancho) = 0;
    virtual void SetTextMatrix(int fila, int columna, const QString& texto) = 0;
};
// Measures a text in the form's own font, in twips.
using MedidorTexto = std::function<int(const QString&)>;
void InicializaGridsMP(GrillaMP& Grilla, const MedidorTexto& TextWidth);

// ---- prompts -------------------------------------------------------------------------------------
void PideCotizacionMoneda(QString& Moneda, QString& Cotiz, QString& Cantidad, QString& Importe,
                          const QString& FechaAsiento);
void PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones);

} // namespace ModMediosPago

class QTableWidget;
// A table widget seen as the payment grid: row 0 is the header row, payment line r is widget
// row r - 1; widths in twips at 15 twips a pixel.
class GrillaMPTabla : public ModMediosPago::GrillaMP {
public:
    explicit GrillaMPTabla(QTableWidget* tabla) : m_tabla(tabla) {}
    int Width() const override;
    void Clear() override;
    void SetRows(int filas) override;
    void SetCols(int columnas) override;
    void SetColWidth(int columna, int ancho) override;
    void SetTextMatrix(int fila, int columna, const QString& texto) override;

private:
    QTableWidget* m_tabla;
};
