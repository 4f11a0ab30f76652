/*
 * Both ExportarDbGridExcel overloads reduce their source to a model, a list of model columns and
 * their widths, and pass these to Exporta, which runs the preview, the file question, the writing
 * and the closing message. EscribeGrillaExcel builds the whole sheet in memory from the cells'
 * display data and hands it to LibroExcel::Escribe only at the end, so a cancel before that leaves
 * nothing on disk. Throughout, the column list holds model indices, while sheet columns are
 * 1-based positions in that list: sheet column k is described by cols[k - 1], tipos[k - 1] and
 * AnchosPixeles[k - 1].
 */
#include "ExportarDbGridExcel.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "Dll_Display.h"
#include "LibroExcel.h"
#include "ModFechas.h"
#include "Operator.h"
#include "VistaPreviaGrilla.h"

namespace {

// Gives the text ValorCelda will read. In a date column dates become day-first without their time,
// the order ValorCelda understands: an ISO text "2024-03-05" becomes "05/03/2024".
QString Celda(const QVariant& v, bool fecha)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (fecha) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        // A text that is not ISO, such as "05/03/2024", falls through unchanged and is left for
        // ValorCelda to read.
        const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (dt.isValid())
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return v.toString();
}

QString Pide(const QString& nombre)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Exportar a Excel");
    r.filter = QStringLiteral("Libro de Excel|*.xlsx");
    r.fileName = nombre;
    return Operator().saveFileName(r);
}

} // namespace

namespace {

// The kind of each exported column, as the model tells it.
QList<int> TiposDe(const QAbstractItemModel* Modelo, const QList<int>& cols)
{
    // A model that answers nothing for this role gives an invalid QVariant, whose toInt is 0, that
    // is General: its cells are then judged one by one by their text.
    QList<int> tipos;
    for (int c : cols)
        tipos << Modelo->headerData(c, Qt::Horizontal, LibroExcel::RolTipoColumna).toInt();
    return tipos;
}

QList<int> TodasLasColumnas(const QAbstractItemModel* Modelo)
{
    QList<int> cols;
    for (int c = 0; c < Modelo->columnCount(); ++c)
        cols << c;
    return cols;
}

// The preview of the rows as the operator sees them, in the exported columns.
bool Previsualiza(const QAbstractItemModel* Modelo, const QList<int>& cols, const QVector<int>& anchos,
                  const QString& Titulo1, const QString& Titulo2)
{
    // The preview takes the display texts only trimmed; the conversion to numbers and dates
    // happens later, in EscribeGrillaExcel.
    VistaPreviaGrilla::Tabla t;
    t.Titulo1 = Titulo1;
    t.Titulo2 = Titulo2;
    t.Anchos = anchos;
    const QList<int> tipos = TiposDe(Modelo, cols);
    for (int k = 0; k < cols.size(); ++k) {
        t.Encabezados << Modelo->headerData(cols[k], Qt::Horizontal).toString();
        t.Derecha << (tipos[k] == LibroExcel::Importe || tipos[k] == LibroExcel::Numero);
    }
    const int filas = Modelo->rowCount();
    t.Filas.reserve(filas);
    for (int r = 0; r < filas; ++r) {
        QStringList fila;
        for (int c : cols)
            fila << Modelo->index(r, c).data(Qt::DisplayRole).toString().trimmed();
        t.Filas << fila;
    }
    return VistaPreviaGrilla::Muestra(QStringLiteral("Exportar a Excel"), t);
}

// Preview (when asked for), file name, the workbook, and the line that says where it went.
QString Exporta(const QAbstractItemModel* Modelo, const QList<int>& cols, const QVector<int>& anchos, bool VistaPrevia,
                const QString& Titulo1, const QString& Titulo2, const QList<int>& ColumnasFecha)
{
    // Cancelled at the preview: no file is asked for and none is written.
    if (VistaPrevia && !Previsualiza(Modelo, cols, anchos, Titulo1, Titulo2))
        return QString();
    const QString archivo = Pide(QStringLiteral("Exportacion.xlsx"));
    if (archivo.isEmpty())
        return QString();
    bool cancelado = false;
    if (!EscribeGrillaExcel(Modelo, archivo, Titulo1, Titulo2, ColumnasFecha, cols, anchos, &cancelado)) {
        // A false result has two causes: a cancel ends silently, a failed write is reported to the
        // operator.
        if (cancelado)
            return QString();
        MsgBox(QStringLiteral("No se pudo escribir la planilla ") + QDir::toNativeSeparators(archivo),
               MsgBoxStyle::Exclamation, QStringLiteral("Exportar a Excel"));
        return QString();
    }
    Operator().notice(QStringLiteral("Planilla exportada a ") + QDir::toNativeSeparators(archivo),
                      QStringLiteral("Exportar a Excel"));
    return archivo;
}

} // namespace

bool EscribeGrillaExcel(const QAbstractItemModel* Modelo, const QString& Archivo, const QString& Titulo1,
                        const QString& Titulo2, const QList<int>& ColumnasFecha, const QList<int>& Columnas,
                        const QVector<int>& AnchosPixeles, bool* Cancelado)
{
    // Cleared before any early return, so a false result with this still false means a failure and
    // not a cancel.
    if (Cancelado)
        *Cancelado = false;
    if (!Modelo)
        return false;
    // An empty list stands for all the model's columns, in model order.
    const QList<int> cols = Columnas.isEmpty() ? TodasLasColumnas(Modelo) : Columnas;
    const QList<int> tipos = TiposDe(Modelo, cols);
    const int m = int(cols.size());
    LibroExcel::Hoja h;
    QStringList encabezados;
    for (int c : cols)
        encabezados << Modelo->headerData(c, Qt::Horizontal).toString();
    // (the server's date is asked only for a title)
    LibroExcel::Encabezado(h, Titulo1, Titulo2, encabezados,
                           Titulo1.isEmpty() ? QString() : ModFechas::FechaServidor().toString(QStringLiteral("dd/MM")));
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), true);
    bool cancelado = false;
    const int filas = Modelo->rowCount();
    for (int r = 0; r < filas; ++r) {
        for (int k = 1; k <= m; ++k) {
            const int c = cols[k - 1];
            const bool esFecha = ColumnasFecha.contains(c);
            bool fecha = false, texto = false;
            // Rows start right below the header, whose row Encabezado has already set: with both
            // titles it is 3, so r = 0 goes to row 4.
            LibroExcel::Celda& celda = h.En(h.FilaEncabezado + 1 + r, k);
            // A column named in ColumnasFecha is read as a date whatever kind the model gives it.
            // A date comes back as "2024/03/05", the form Escribe recognises and stores as a real
            // date.
            celda.Valor = LibroExcel::ValorCelda(Celda(Modelo->index(r, c).data(Qt::DisplayRole), esFecha), true, &fecha,
                                                 esFecha ? LibroExcel::Fecha : tipos[k - 1], &texto);
            celda.ComoTexto = texto;
            // One cell read as a date is enough to give its whole column the date format; the
            // format steps after the loop then leave that column alone.
            if (fecha)
                h.FormatoColumna[k] = QStringLiteral("dd/mm/yyyy");
        }
        // The notice is refreshed, and a cancel looked for, at rows 0, 200, 400 and so on; at r =
        // 200 of 950 it reads "201 de 950".
        if (r % 200 == 0 &&
            d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                            QStringLiteral("%1 de %2").arg(r + 1).arg(filas))) {
            d.CartelCerrar();
            if (Cancelado)
                *Cancelado = true;
            return false;
        }
    }
    // A click on "Cancelar" during the last rows is told by one more look.
    const bool alFinal = d.CartelMostrar(cancelado);
    // Closed on both outcomes and before the file is written, so the operator can no longer cancel
    // once Escribe starts.
    d.CartelCerrar();
    if (alFinal) {
        if (Cancelado)
            *Cancelado = true;
        return false;
    }
    // The title rows stay in view too, since all rows down to the header are frozen.
    h.FilasFijas = h.FilaEncabezado;
    // The second condition allows a width list that is shorter or empty; columns without an entry
    // keep the default width. A 75 pixel column gets (75 - 5) / 7 = 10 characters.
    for (int k = 1; k <= m && k - 1 < AnchosPixeles.size(); ++k)
        h.AnchoColumna[k] = LibroExcel::AnchoEnCaracteres(AnchosPixeles[k - 1]);
    // Needs all rows in place, and must run before the whole-number format below: it skips columns
    // that already have a format, so "#,##0" set first would hide the decimals of an amount
    // column.
    LibroExcel::FormatosPorDecimales(h);
    // An amount column whose numbers are all whole shows them as amounts still.
    for (int k = 1; k <= m; ++k)
        if (tipos[k - 1] == LibroExcel::Importe && !h.FormatoColumna.contains(k))
            h.FormatoColumna[k] = LibroExcel::FormatoDecimales(0);
    return LibroExcel::Escribe(h, Archivo);
}

QString ExportarDbGridExcel(const QAbstractItemModel* Modelo, bool VistaPrevia, const QString& Titulo1,
                            const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3)
{
    if (!Modelo)
        return QString();
    // The -1 of an unused date column matches nothing, because model columns start at 0.
    return Exporta(Modelo, TodasLasColumnas(Modelo), {}, VistaPrevia, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3});
}

QString ExportarDbGridExcel(const QTableView* Grilla, bool VistaPrevia, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    if (!Grilla || !Grilla->model())
        return QString();
    QList<int> cols;
    QVector<int> anchos;
    // The columns as the operator sees them: in their shown order, hidden ones left out.
    const QHeaderView* h = Grilla->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // From the shown position to the model's column. If model column 2 was dragged to the
        // front, cols starts with 2, and a ColFecha of 2 still means that same column.
        const int c = h->logicalIndex(v);
        if (!Grilla->isColumnHidden(c) && Grilla->columnWidth(c) > 0) {
            // Both lists grow together, so each width stays paired with its column.
            cols << c;
            anchos << Grilla->columnWidth(c);
        }
    }
    return Exporta(Grilla->model(), cols, anchos, VistaPrevia, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3});
}
