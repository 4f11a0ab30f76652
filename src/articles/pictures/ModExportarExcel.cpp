/*
 * Turns the contents of a grid into a workbook file and opens it. ColumnasExportadas picks the
 * columns for both the preview and the sheet, so the two agree. ArmaHoja builds the sheet in
 * memory, EscribeHoja writes it, and ExportarGrillaExcel leads through preview, progress notice,
 * file name, writing and opening. A cancel at the preview or the notice takes effect before a file
 * exists.
 */
#include "ModExportarExcel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "LibroExcel.h"
#include "ModFechas.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "VistaPreviaGrilla.h"

namespace ModExportarExcel {

namespace {

// One folder for the whole program, returned by reference so that the setter can assign through
// it; it starts empty, which means the temporary folder.
QString& carpetaExportacion()
{
    static QString c;
    return c;
}

// The exported columns (wider than 50 twips, or of the grid's default width).
QVector<int> ColumnasExportadas(const Grilla& Grilla)
{
    // Rows may differ in length, so the longest one sets the number of columns.
    int cols = 0;
    for (const QStringList& f : Grilla.Celdas)
        cols = qMax(cols, int(f.size()));
    QVector<int> columnas;
    // With widths 0, 800 and -1 and four columns, the result is 1, 2 and 3: column 0 is too narrow
    // and column 3, having no width, counts as default.
    for (int c = 0; c < cols; ++c) {
        const int a = c < Grilla.Anchos.size() ? Grilla.Anchos[c] : -1;
        if (a > 50 || a == -1)
            columnas << c;
    }
    return columnas;
}

// The preview of the grid's rows in the exported columns (a default width counts as 1,000 twips).
VistaPreviaGrilla::Tabla TablaDe(const Grilla& Grilla, const QString& Titulo1, const QString& Titulo2)
{
    VistaPreviaGrilla::Tabla t;
    t.Titulo1 = Titulo1;
    t.Titulo2 = Titulo2;
    const QVector<int> columnas = ColumnasExportadas(Grilla);
    for (int r = 0; r < Grilla.Celdas.size(); ++r) {
        QStringList fila;
        // value gives an empty text for a row that is too short, so the cells stay under their
        // headers.
        for (int c : columnas)
            fila << Grilla.Celdas[r].value(c).trimmed();
        if (r == 0)
            t.Encabezados = fila;
        else
            t.Filas << fila;
    }
    for (int c : columnas) {
        const int a = c < Grilla.Anchos.size() ? Grilla.Anchos[c] : -1;
        t.Anchos << (a == -1 ? 1000 : a);
    }
    return t;
}

} // namespace

Hoja ArmaHoja(const Grilla& Grilla, const QString& Titulo1, const QString& Titulo2, int ColFecha1, int ColFecha2,
              int ColFecha3, bool EsDbGrid, const std::function<void(int, int)>& Avance)
{
    Hoja h;
    const QVector<QStringList>& g = Grilla.Celdas;
    auto ancho = [&](int c) { return c < Grilla.Anchos.size() ? Grilla.Anchos[c] : -1; };
    // Short or missing rows read as empty texts, which also covers a grid without a header row.
    auto celda = [&](int r, int c) { return r < g.size() && c < g[r].size() ? g[r][c] : QString(); };

    QStringList encabezados;
    QVector<int> anchos;
    // Sheet column k shows grid column columnas[k - 1]. If only grid columns 1 and 3 are exported,
    // grid column 3 is sheet column 2, and that is the number a date column argument must use.
    const QVector<int> columnas = ColumnasExportadas(Grilla);
    for (int c : columnas) {
        encabezados << celda(0, c);
        anchos << ancho(c);
    }
    const int m = int(columnas.size());

    // The header step.
    // (the server's date is asked only for a title)
    LibroExcel::Encabezado(h, Titulo1, Titulo2, encabezados,
                           Titulo1.isEmpty() ? QString() : ModFechas::FechaServidor().toString(QStringLiteral("dd/MM")));
    // A width of 1800 twips becomes 1800 / 90 = 20 in the sheet; a default width is left unset.
    for (int k = 1; k <= m; ++k)
        if (anchos[k - 1] != -1)
            h.AnchoColumna[k] = anchos[k - 1] / 90.0;

    for (int c : {ColFecha1, ColFecha2, ColFecha3})
        if (c >= 1)
            h.FormatoColumna[c] = QStringLiteral("d/m/yyyy;@");

    // Starts at 1 because row 0 has already gone into the header.
    for (int r = 1; r < g.size(); ++r) {
        if (Avance)
            Avance(r, int(g.size()) - 1);
        for (int k = 1; k <= m; ++k) {
            bool fecha = false, texto = false;
            const QString v = ValorCelda(celda(r, columnas[k - 1]), EsDbGrid, &fecha, LibroExcel::General, &texto);
            Celda& c = h.En(h.FilaEncabezado + r, k);
            c.Valor = v;
            c.ComoTexto = texto;
            // Set while the rows are read, so in this mode a recognised date replaces the format
            // given to the column above.
            if (fecha && EsDbGrid)
                h.FormatoColumna[k] = QStringLiteral("dd/mm/yyyy");
        }
    }
    // Rows count up to the last grid row: with the header on row 3 and 5 grid rows, 3 + 5 - 1 = 7.
    // For an empty grid the sum falls below the header row, and qMax keeps the larger count.
    h.Filas = qMax(h.Filas, h.FilaEncabezado + int(g.size()) - 1);
    // Works on the finished sheet, so it has to follow the filling of the cells.
    LibroExcel::FormatosPorDecimales(h);
    return h;
}

bool EscribeHoja(const Hoja& h, const QString& Archivo)
{
    return LibroExcel::Escribe(h, Archivo);
}

QString ExportarGrillaExcel(const Grilla& Grilla, bool VistaPrevia, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    // Cancelled at the preview: nothing is written.
    if (VistaPrevia && !VistaPreviaGrilla::Muestra(QStringLiteral("Exportar a Excel"), TablaDe(Grilla, Titulo1, Titulo2)))
        return QString();
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), true);
    bool cancelado = false;
    // ArmaHoja can't be stopped from the callback. After a cancel it runs to its end without
    // further updates of the notice, and its sheet is thrown away below.
    const Hoja h = ArmaHoja(Grilla, Titulo1, Titulo2, ColFecha1, ColFecha2, ColFecha3, false, [&](int r, int n) {
        if (!cancelado)
            d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                            QStringLiteral("%1 de %2").arg(r).arg(n));
    });
    // A click on "Cancelar" during the last rows is told by one more look.
    if (!cancelado)
        d.CartelMostrar(cancelado);
    d.CartelCerrar();
    // Cancelled from the notice: no file is written.
    if (cancelado)
        return QString();

    QString carpeta = carpetaExportacion().isEmpty() ? Paths::CarpetaTemporal() : carpetaExportacion();
    const QString sello = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString archivo;
    // The stamp is exact to the second, so a second export within it finds the name taken and gets
    // "_1", then "_2" and so on; an existing file is not overwritten.
    for (int n = 0;; ++n) {
        archivo = QDir(carpeta).filePath(QStringLiteral("Exportacion_%1%2.xlsx")
                                             .arg(sello, n ? QStringLiteral("_%1").arg(n) : QString()));
        if (!QFileInfo::exists(archivo))
            break;
    }
    if (!EscribeHoja(h, archivo)) {
        MsgBox(QStringLiteral("No se pudo escribir la planilla ") + QDir::toNativeSeparators(archivo),
               MsgBoxStyle::Exclamation, QStringLiteral("Exportar a Excel"));
        return QString();
    }
    Operator().notice(QStringLiteral("Planilla exportada a ") + QDir::toNativeSeparators(archivo),
                      QStringLiteral("Exportar a Excel"));
    // Opened only after the file is completely written; the path is returned whatever the desktop
    // does with it.
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), archivo);
    return archivo;
}

// Passes no widths, so no column counts as narrow and the whole grid is exported.
QString ExportarGrillaExcel(const QVector<QStringList>& Celdas, bool VistaPrevia, const QString& Titulo1,
                            const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3)
{
    Grilla g;
    g.Celdas = Celdas;
    return ExportarGrillaExcel(g, VistaPrevia, Titulo1, Titulo2, ColFecha1, ColFecha2, ColFecha3);
}

void SetCarpetaExportacion(const QString& Carpeta) { carpetaExportacion() = Carpeta; }

} // namespace ModExportarExcel
