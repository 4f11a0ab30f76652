#include "ExportarDbGridExcel.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "Dll_Display.h"
#include "Operator.h"

namespace {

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

QString Pide(const QString& nombre)
{
    FileDialogRequest r;
    r.title = QStringLiteral("Exportar a Excel");
    r.filter = QStringLiteral("Planilla de Excel|*.xls");
    r.fileName = nombre;
    return Operator().saveFileName(r);
}

} // namespace

bool EscribeGrillaHtml(const QAbstractItemModel* Modelo, const QString& Archivo, const QString& Titulo1,
                       const QString& Titulo2, const QList<int>& ColumnasFecha, const QList<int>& Columnas)
{
    if (!Modelo)
        return false;
    QList<int> cols = Columnas;
    if (cols.isEmpty())
        for (int c = 0; c < Modelo->columnCount(); ++c)
            cols << c;
    QString html = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                                  "</head><body>\n");
    for (const QString& t : {Titulo1, Titulo2})
        if (!t.trimmed().isEmpty())
            html += QStringLiteral("<h3>") + t.toHtmlEscaped() + QStringLiteral("</h3>\n");
    html += QStringLiteral("<table border=\"1\">\n<tr>");
    for (int c : cols)
        html += QStringLiteral("<th>") + Modelo->headerData(c, Qt::Horizontal).toString().toHtmlEscaped()
                + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    bool cancelado = false;
    const int filas = Modelo->rowCount();
    for (int r = 0; r < filas; ++r) {
        html += QStringLiteral("<tr>");
        for (int c : cols)
            html += QStringLiteral("<td>")
                    + Celda(Modelo->index(r, c).data(Qt::DisplayRole), ColumnasFecha.contains(c)).toHtmlEscaped()
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
        if (r % 200 == 0)
            d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"),
                            QStringLiteral("%1 de %2").arg(r + 1).arg(filas));
    }
    html += QStringLiteral("</table></body></html>\n");
    d.CartelCerrar();
    QFile f(Archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(html.toUtf8()) >= 0 && f.flush();
}

QString ExportarDbGridExcel(const QAbstractItemModel* Modelo, bool, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    if (!Modelo)
        return QString();
    const QString archivo = Pide(QStringLiteral("Exportacion.xls"));
    if (archivo.isEmpty())
        return QString();
    return EscribeGrillaHtml(Modelo, archivo, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3}) ? archivo : QString();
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
        if (!Grilla->isColumnHidden(c) && Grilla->columnWidth(c) > 0)
            cols << c;
    }
    Q_UNUSED(VistaPrevia);
    const QString archivo = Pide(QStringLiteral("Exportacion.xls"));
    if (archivo.isEmpty())
        return QString();
    return EscribeGrillaHtml(Grilla->model(), archivo, Titulo1, Titulo2, {ColFecha1, ColFecha2, ColFecha3}, cols)
               ? archivo
               : QString();
}
