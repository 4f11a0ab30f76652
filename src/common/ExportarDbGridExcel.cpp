/*
 * Copies the rows of a table model into an Excel sheet and writes it to a file. Both
 * ExportarDbGridExcel overloads check their source, ask for the file name with Pide and hand over
 * to EscribeGrillaExcel, which builds the whole sheet in memory, passing each value through Celda,
 * and writes it in one step at the end. The overload for a QTableView also works out which columns
 * to pass and in what order.
 */
#include "ExportarDbGridExcel.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "Dll_Display.h"
#include "LibroExcel.h"
#include "ModFechas.h"
#include "Operator.h"

namespace {

// Text of one cell. In a date column the time of day is dropped, and text in ISO form is turned
// round too: "2024-03-05" gives "05/03/2024". Text that does not parse as a date stays as it is.
QString Celda(const QVariant& v, bool fecha)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (fecha) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (dt.isValid())
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return v.toString();
}

// An empty result means no file was chosen; the callers then stop before anything is written.
QString Pide(const QString& nombre)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Exportar a Excel");
    r.filter = QStringLiteral("Libro de Excel|*.xlsx");
    r.fileName = nombre;
    return Operator().saveFileName(r);
}

} // namespace

bool EscribeGrillaExcel(const QAbstractItemModel* Modelo, const QString& Archivo, const QString& Titulo1,
                        const QString& Titulo2, const QList<int>& ColumnasFecha, const QList<int>& Columnas)
{
    if (!Modelo)
        return false;
    // Model column numbers, in the order they go to the sheet; an empty list stands for every
    // column of the model.
    QList<int> cols = Columnas;
    if (cols.isEmpty())
        for (int c = 0; c < Modelo->columnCount(); ++c)
            cols << c;
    const int m = int(cols.size());
    LibroExcel::Hoja h;
    QStringList encabezados;
    for (int c : cols)
        encabezados << Modelo->headerData(c, Qt::Horizontal).toString();
    // (the server's date is asked only for a title)
    LibroExcel::Encabezado(h, Titulo1, Titulo2, encabezados,
                           Titulo1.isEmpty() ? QString() : ModFechas::FechaServidor().toString(QStringLiteral("dd/MM")));
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    bool cancelado = false;
    const int filas = Modelo->rowCount();
    for (int r = 0; r < filas; ++r) {
        for (int k = 1; k <= m; ++k) {
            // Sheet columns count from 1, cols from 0. ColumnasFecha is compared with the model's
            // number, so a column moved on screen is still treated as a date.
            const int c = cols[k - 1];
            bool fecha = false;
            const QString v =
                LibroExcel::ValorCelda(Celda(Modelo->index(r, c).data(Qt::DisplayRole), ColumnasFecha.contains(c)), true,
                                       &fecha);
            h.En(h.FilaEncabezado + 1 + r, k).Valor = v;
            // One cell recognised as a date is enough to set the format of its whole sheet column.
            if (fecha)
                h.FormatoColumna[k] = QStringLiteral("dd/mm/yyyy");
        }
        // Progress is shown every 200 rows: with 450 rows, at 1, 201 and 401.
        if (r % 200 == 0)
            d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                            QStringLiteral("%1 de %2").arg(r + 1).arg(filas));
    }
    d.CartelCerrar();
    return LibroExcel::Escribe(h, Archivo);
}

QString ExportarDbGridExcel(const QAbstractItemModel* Modelo, bool, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    if (!Modelo)
        return QString();
    const QString archivo = Pide(QStringLiteral("Exportacion.xlsx"));
    if (archivo.isEmpty())
        return QString();
    // The path comes back only when the file was written; a cancelled dialog and a failed write
    // both give an empty text.
    return EscribeGrillaExcel(Modelo, archivo, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3}) ? archivo : QString();
}

QString ExportarDbGridExcel(const QTableView* Grilla, bool VistaPrevia, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    if (!Grilla || !Grilla->model())
        return QString();
    QList<int> cols;
    // The columns as the operator sees them: in their shown order, hidden ones left out.
    const QHeaderView* h = Grilla->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        // A column narrowed to zero width counts as hidden.
        if (!Grilla->isColumnHidden(c) && Grilla->columnWidth(c) > 0)
            cols << c;
    }
    Q_UNUSED(VistaPrevia);
    const QString archivo = Pide(QStringLiteral("Exportacion.xlsx"));
    if (archivo.isEmpty())
        return QString();
    return EscribeGrillaExcel(Grilla->model(), archivo, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3}, cols)
               ? archivo
               : QString();
}
