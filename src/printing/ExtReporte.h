#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QPagedPaintDevice;

// The report printing object of the voucher prints. It takes a report file, the sort fields, the
// selection formula, formulas and sub-report names, and prints to the current destination and
// printer.
//
// What it does: the selection formula ({TABLE.COLUMN} = 'value' conditions joined by AND, OR,
// NOT and parentheses) is turned into a query of the print work table AUX_MV_CPTE when it names
// the work table or the voucher view V_MV_CPTE (whose key columns the work table carries), or of
// the one table it names otherwise; every literal is quoted again by the program's quoting
// routine and every column name is checked, so the formula cannot change what the query does.
// The rows are drawn in the order of the sort fields (else by ID) on A4 pages: the company
// header formulas (NombreEmpresa, Direccion, Localidad, ...), the copy label (Encabezado), the
// header observation, section headings ("M" rows), the line rows ("IN", "OC", "TA": Columna1 to
// Columna7), dispatch and lot rows, the footer observation, the amount in words and the payment
// terms, then the sub-reports named (below). The voucher's pictures of AUX_MV_CPTEQR (the row of the type and number of the first
// selected row) go on its pages: the company logo above the header, at the left ("IZ") or in the
// centre ("CE"); the electronic-invoice QR at the foot with the tax agency's image beside it. A
// voucher without that row, or whose row holds no image, prints without them. A report file that holds "Titulo=" or "Columnas=" lines (a column list such as
// "Columna1:Codigo,Columna2:Descripcion") changes the title and the line columns. Amounts print
// with the configured decimals and other numbers with the workstation's decimal mark.
// Sub-reports are the voucher's rows (by the type and number of the first selected row) of a table
// of their own, each under its heading: "RP_CPTESER" the serial numbers of its stock rows,
// "RP_CpteObs" the observations of a purchase voucher, "OPGSR" the vouchers a payment order
// cancels, "opSub" the supply lines of an order; another name prints nothing.
// Printer destination: the installed printer ImpresoraDispositivo (QPrinter); screen: a print
// preview; e-mail: a PDF in the TEMP folder handed to the system. ArchivoSalida, when set, sends
// every print to that PDF file instead.
//
// What it does not do: it reads no report designer's files (a binary report file only gives its
// name as title), prints no grouping or totals of its own, and sends no mail. The connection text is recorded, unused: the rows come from the
// program's main connection. OpcionFinal and OpcionImpresion are kept.
class ExtReporte {
public:
    // Destination codes (never -1).
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoCorreo = 2;

    int Destino = DestinoPantalla;
    QString ImpresoraNombre;
    QString ImpresoraDispositivo;
    QString ImpresoraDetalle;
    int OpcionFinal = 0;
    bool OpcionImpresion = false;
    // When set, every print is written to this PDF file (tests, exports).
    QString ArchivoSalida;

    // One ImprimeReporte call, as it was made.
    struct Llamada {
        QString reporte;
        QStringList orden;
        QString seleccion;
        QString cadenaODBC;
        QStringList formulas;      // the five formula arguments
        QStringList subreportes;   // the three sub-report names
        QStringList subreportesImpresos; // each sub-report drawn and its rows: "RP_CpteObs:2"
        QStringList formulasCabecera; // the list of AsignaFormulas in force
        int destino = 0;
        QString impresora;
        QString detalle;
        int filas = 0;             // rows drawn
        QStringList imagenes;      // pictures placed: "LOGO_EMPRESA:IZ" or ":CE", "QR_AFIP", "IMG_AFIP"
    };
    QVector<Llamada> Llamadas;     // every call since the last Reset
    QVector<int> OpcionesFinales;  // every OpcionFinal set through FijaOpcionFinal

    void AsignaFormulas(QStringList& formulas, int& n);
    QStringList FormulasAsignadas() const { return m_formulas; }
    void FijaOpcionFinal(int opcion);
    // Prints the report; a failure (printer not installed, a selection that cannot be read)
    // raises a ProgramError.
    void ImprimeReporte(const QString& reporte, QStringList& orden, const QString& seleccion, const QString& cadenaODBC,
                        const QString& f1 = QString(), const QString& f2 = QString(), const QString& f3 = QString(),
                        const QString& f4 = QString(), const QString& f5 = QString(), const QString& sub1 = QString(),
                        const QString& sub2 = QString(), const QString& sub3 = QString());

    // The SQL query of a selection formula and sort fields (what ImprimeReporte reads). Raises
    // a ProgramError for a formula it cannot read.
    static QString ConsultaDeSeleccion(const QString& seleccion, const QStringList& orden);

    // How the screen destination shows a rendered document (default: a print preview dialog).
    using Vista = std::function<void(const std::function<void(QPagedPaintDevice*)>& dibuja)>;
    static Vista SetVistaPantalla(Vista vista);

    void Reset();

private:
    QStringList m_formulas;
};

// The shared instance, created on first use.
ExtReporte& gExtReporte();
// A report printed through the program's report object with its formulas set first (the way a
// window that builds its own formulas, such as the quotation, prints).
void ImprimeReporteConFormulas(const QString& reporte, const QStringList& formulas, const QString& seleccion,
                               const QString& conexion);
void ResetExtReporte();
