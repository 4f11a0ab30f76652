/*
 * Lays a table of texts out on landscape A4 pages and shows the result to the operator before the
 * export goes on. Muestra hands the operator window a callback, and each time the window needs the
 * pages the callback runs Dibuja on the device it is given. Dibuja works in device units: it
 * settles the column widths, groups the columns into page-wide bands, then paints band after band
 * with the header repeated on each new page.
 */
#include "VistaPreviaGrilla.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include "Operator.h"

namespace VistaPreviaGrilla {

// A null device, a painter that can't start on it or a table with no headers ends the call with
// nothing drawn. A table with headers and no rows still gets its titles and header row.
void Dibuja(QPagedPaintDevice* d, const Tabla& t)
{
    if (!d) return;
    // The layout is set before the painter starts because the page size measured below depends on
    // it.
    d->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter));
    QPainter p(d);
    if (!p.isActive()) return;
    const QRectF hoja(QPointF(0, 0), QSizeF(d->width(), d->height()));
    QFont letra(QStringLiteral("Sans Serif"));
    letra.setPointSizeF(8);
    QFont negrita = letra;
    negrita.setBold(true);
    p.setFont(letra);
    // Both fonts are measured against the device, so the widths match what the painter draws at
    // its resolution.
    const QFontMetricsF fm(letra, d), fmNegrita(negrita, d);
    const qreal alto = fm.height() * 1.5;
    const qreal margen = fm.averageCharWidth();
    const int n = int(t.Encabezados.size());
    if (n == 0) return;

    // Each column as wide as on screen (a screen pixel is a 96th of an inch), or as its texts where
    // the screen gave no width; never wider than the page.
    const qreal escala = d->logicalDpiX() / 96.0;
    QVector<qreal> anchos(n, 0);
    for (int c = 0; c < n; ++c) {
        // On a 1200 dpi device the scale is 12.5, so a column of 80 pixels takes 1000 units.
        qreal a = t.Anchos.value(c, 0) * escala;
        if (a <= 0) {
            a = fmNegrita.horizontalAdvance(t.Encabezados[c]);
            for (const QStringList& f : t.Filas) a = qMax(a, fm.horizontalAdvance(f.value(c)));
            a += 2 * margen;
        }
        anchos[c] = qMin(a, hoja.width());
    }
    // The columns in bands of one page's width: the rows run down the pages of a band, and the
    // next band's pages follow, as a spreadsheet prints a wide sheet.
    QVector<QPair<int, int>> bandas;
    // On a page 1000 wide, columns of 400, 500 and 300 give the bands 0-1 and 2. The first column
    // of a band is taken without a test, so each pass moves forward and the loop ends.
    for (int c = 0; c < n;) {
        int fin = c;
        qreal ancho = 0;
        while (fin < n && (fin == c || ancho + anchos[fin] <= hoja.width())) ancho += anchos[fin++];
        bandas.push_back({c, fin});
        c = fin;
    }

    // Half a margin stays free on either side, and text that doesn't fit ends in an ellipsis
    // instead of running into the next cell.
    auto celda = [&](qreal x, qreal y, int c, const QString& texto, bool derecha, const QFontMetricsF& m) {
        const QRectF r(x + margen / 2, y, anchos[c] - margen, alto);
        p.drawText(r, Qt::AlignVCenter | (derecha ? Qt::AlignRight : Qt::AlignLeft), m.elidedText(texto, Qt::ElideRight, r.width()));
    };
    auto encabezado = [&](qreal y, const QPair<int, int>& b) {
        qreal x = 0;
        p.setFont(negrita);
        for (int c = b.first; c < b.second; ++c) {
            p.fillRect(QRectF(x, y, anchos[c], alto), QColor(0, 0, 255));
            p.setPen(Qt::white);
            celda(x, y, c, t.Encabezados[c], false, fmNegrita);
            x += anchos[c];
        }
        p.setFont(letra);
        return y + alto;
    };
    auto titulo = [&](qreal y, const QString& texto) {
        if (texto.isEmpty()) return y;
        QFont grande = negrita;
        grande.setPointSizeF(12);
        p.setFont(grande);
        p.setPen(Qt::red);
        const qreal h = QFontMetricsF(grande, d).height() * 1.4;
        p.drawText(QRectF(0, y, hoja.width(), h), Qt::AlignVCenter | Qt::AlignLeft, texto);
        p.setFont(letra);
        return y + h;
    };

    bool primera = true;
    for (const QPair<int, int>& b : bandas) {
        if (!primera) d->newPage();
        // The inner call places the first title and returns where the second begins; an empty
        // title returns the same height and takes no room.
        qreal y = primera ? titulo(titulo(0, t.Titulo1), t.Titulo2) : 0;
        primera = false;
        y = encabezado(y, b);
        qreal ancho = 0;
        for (int c = b.first; c < b.second; ++c) ancho += anchos[c];
        for (int r = 0; r < t.Filas.size(); ++r) {
            // The test comes before the row is drawn, so a row isn't split between two pages.
            if (y + alto > hoja.height()) {
                d->newPage();
                y = encabezado(0, b);
            }
            qreal x = 0;
            p.setPen(Qt::black);
            for (int c = b.first; c < b.second; ++c) {
                celda(x, y, c, t.Filas[r].value(c), t.Derecha.value(c, false), fm);
                x += anchos[c];
            }
            p.setPen(QColor(210, 210, 210));
            p.drawLine(QPointF(0, y + alto), QPointF(ancho, y + alto));
            y += alto;
        }
    }
}

bool Muestra(const QString& Titulo, const Tabla& t)
{
    return Operator().printPreview(Titulo, [&t](QPagedPaintDevice* d) { Dibuja(d, t); });
}

} // namespace VistaPreviaGrilla
