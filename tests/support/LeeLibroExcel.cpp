/*
 * Unpacks an .xlsx file in memory and rebuilds its first worksheet as a LibroExcel::Hoja. Entradas
 * splits the zip into named parts; LeeLibroExcel then reads the shared strings, the sheet names
 * and the styles before the worksheet, because cells refer to strings and styles by their position
 * in those lists. Estilos resolves fonts, fills, borders and number formats into one list of ready
 * styles. LeeHojaExcel runs the same path and keeps just the sheet.
 */
#include "LeeLibroExcel.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QVector>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cmath>

namespace {

// Little-endian: the bytes 50 4B 05 06 give 0x06054B50. The quint8 casts stop a byte of 0x80 or
// more from spreading its sign over the higher bits. The caller must make sure that i + 3 is
// inside the array.
quint32 u32(const QByteArray& b, qsizetype i)
{
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16
           | quint32(quint8(b[i + 3])) << 24;
}
quint16 u16(const QByteArray& b, qsizetype i) { return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8); }

// The entries of a zip file through its central directory (stored or deflated).
QHash<QString, QByteArray> Entradas(const QByteArray& z)
{
    QHash<QString, QByteArray> out;
    // The record that closes a zip sits at its end, so the search runs backwards. Without one the
    // result is empty, which LeeLibroExcel reports as false.
    const qsizetype fin = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fin < 0) return out;
    const int n = u16(z, fin + 10);
    qsizetype p = u32(z, fin + 16);
    for (int i = 0; i < n && p + 46 <= z.size(); ++i) {
        const int metodo = u16(z, p + 10);
        // The sizes come from the central directory because a local header may hold zeros when the
        // writer put them after the data.
        const quint32 comprimido = u32(z, p + 20), tamanio = u32(z, p + 24);
        const int ln = u16(z, p + 28), le = u16(z, p + 30), lc = u16(z, p + 32);
        const quint32 local = u32(z, p + 42);
        const QString nombre = QString::fromUtf8(z.mid(p + 46, ln));
        p += 46 + ln + le + lc;
        // The local header has its own name and extra lengths, and the extra one can differ from
        // the directory's, so the data offset is worked out from the local header.
        const qsizetype datos = local + 30 + u16(z, local + 26) + u16(z, local + 28);
        const QByteArray crudo = z.mid(datos, comprimido);
        if (metodo == 0) {
            out.insert(nombre, crudo);
            continue;
        }
        QByteArray plano(qsizetype(tamanio), '\0');
        z_stream s{};
        // The negative window size selects raw deflate, the form zip uses, with no zlib header or
        // checksum.
        inflateInit2(&s, -MAX_WBITS);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(crudo.constData()));
        s.avail_in = uInt(crudo.size());
        s.next_out = reinterpret_cast<Bytef*>(plano.data());
        s.avail_out = uInt(plano.size());
        inflate(&s, Z_FINISH);
        inflateEnd(&s);
        out.insert(nombre, plano);
    }
    return out;
}

// "B12" -> row 12, column 2.
void Referencia(const QString& r, int& fila, int& col)
{
    col = 0;
    int i = 0;
    // The letters are digits in base 26 counting from A = 1: "AB12" gives 1 * 26 + 2 = 28 and row
    // 12. Capital letters are assumed.
    for (; i < r.size() && r[i].isLetter(); ++i) col = col * 26 + (r[i].unicode() - 'A' + 1);
    fila = r.mid(i).toInt();
}

// One cell style with its references resolved. The number format stays beside the cell because a
// column can take it without the rest.
struct Estilo {
    LibroExcel::Celda celda;
    QString formato;
};

int ColorDeRgb(const QString& argb)
{
    bool ok = false;
    const int rgb = argb.right(6).toInt(&ok, 16);
    // Red and blue change places, leaving red in the low byte: "FFFF8000" becomes 0x0080FF. Text
    // that is not hexadecimal gives -1.
    return ok ? ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16) : -1;
}

int PaletaDeRgb(const QString& argb)
{
    bool ok = false;
    const int rgb = argb.right(6).toInt(&ok, 16);
    // Compared with red still in the high byte, unlike the result of ColorDeRgb. A colour outside
    // the six palette entries gives -1.
    for (int i = 1; i <= 6; ++i)
        if (ok && LibroExcel::RgbPaleta(i) == rgb) return i;
    return -1;
}

QVector<Estilo> Estilos(const QByteArray& xml)
{
    // The built-in formats the writer refers to by number.
    QHash<int, QString> formatos = {{1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "m/d/yy"}};
    QVector<LibroExcel::Celda> fuentes;
    QVector<int> rellenos;
    QVector<bool> bordes;
    QVector<Estilo> out;
    QXmlStreamReader x(xml);
    // The same element names occur in several parts of the styles, so the last section opened
    // tells them apart: an xf under cellStyleXfs must not enter the list that cells index.
    QString seccion;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const QString n = x.name().toString();
        const auto at = [&](const char* a) { return x.attributes().value(QLatin1String(a)).toString(); };
        if (n == "numFmt") formatos.insert(at("numFmtId").toInt(), at("formatCode"));
        else if (n == "fonts" || n == "fills" || n == "borders" || n == "cellXfs" || n == "cellStyleXfs") seccion = n;
        else if (n == "font" && seccion == "fonts") fuentes.append(LibroExcel::Celda());
        else if (n == "b" && seccion == "fonts") fuentes.last().Negrita = true;
        else if (n == "sz" && seccion == "fonts") fuentes.last().Tamanio = at("val").toInt();
        else if (n == "color" && seccion == "fonts" && !at("rgb").isEmpty()) fuentes.last().Color = ColorDeRgb(at("rgb"));
        else if (n == "fill") rellenos.append(-1);
        else if (n == "fgColor" && seccion == "fills") rellenos.last() = PaletaDeRgb(at("rgb"));
        else if (n == "border") bordes.append(false);
        else if ((n == "left" || n == "top") && seccion == "borders" && !at("style").isEmpty()) bordes.last() = true;
        else if (n == "xf" && seccion == "cellXfs") {
            // Fonts, fills, borders and formats come before cellXfs in the part, so one pass can
            // resolve them here. An index out of range falls back to a plain cell, no fill and no
            // borders; an unknown format number gives an empty format.
            Estilo e;
            e.celda = fuentes.value(at("fontId").toInt());
            e.celda.Relleno = rellenos.value(at("fillId").toInt(), -1);
            e.celda.Bordes = bordes.value(at("borderId").toInt(), false);
            e.formato = formatos.value(at("numFmtId").toInt());
            out.append(e);
        }
    }
    return out;
}

bool EsFormatoFecha(const QString& f)
{
    QString s = f;
    // Quoted text and bracketed marks go first, since their letters are not date codes:
    // "[Red]0.00" has a "d" but is a plain number format.
    s.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^]]*\\]")));
    return s.contains(QLatin1Char('y'), Qt::CaseInsensitive) || s.contains(QLatin1Char('d'), Qt::CaseInsensitive);
}

} // namespace

bool LeeLibroExcel(const QString& archivo, LibroLeido& libro)
{
    libro = LibroLeido();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QHash<QString, QByteArray> e = Entradas(f.readAll());
    if (!e.contains("xl/worksheets/sheet1.xml")) return false;
    QStringList compartidos;
    {
        QXmlStreamReader x(e.value("xl/sharedStrings.xml"));
        while (!x.atEnd()) {
            x.readNext();
            // There is one entry per si, and its t runs are joined into it, so a text in several
            // fonts still takes a single index.
            if (x.isStartElement() && x.name() == QLatin1String("si")) compartidos << QString();
            if (x.isStartElement() && x.name() == QLatin1String("t")) compartidos.last() += x.readElementText();
        }
    }
    {
        QXmlStreamReader x(e.value("xl/workbook.xml"));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
                libro.hojas << x.attributes().value(QLatin1String("name")).toString();
    }
    const QVector<Estilo> estilos = Estilos(e.value("xl/styles.xml"));
    LibroExcel::Hoja& h = libro.hoja;
    QXmlStreamReader x(e.value("xl/worksheets/sheet1.xml"));
    // These carry the position, type and style from a c element to the v element inside it.
    int fila = 0, col = 0;
    QString tipo;
    int estilo = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto at = [&](const char* a) { return x.attributes().value(QLatin1String(a)).toString(); };
        const QString n = x.name().toString();
        if (n == "pane") {
            // ySplit counts rows when the pane is frozen; for other splits it is a distance.
            if (at("state") == "frozen") h.FilasFijas = at("ySplit").toInt();
        } else if (n == "col") {
            const int desde = at("min").toInt(), hasta = at("max").toInt();
            const int s = at("style").toInt();
            // One col element covers a range: min 2 and max 4 set columns 2, 3 and 4. A stored
            // width of 15 becomes (105 - 5) / 7, about 14.29.
            for (int c = desde; c <= hasta; ++c) {
                // The stored width holds the cell padding (5 pixels of 7 per character).
                if (at("customWidth") == "1") h.AnchoColumna[c] = (at("width").toDouble() * 7.0 - 5.0) / 7.0;
                if (s > 0) h.FormatoColumna[c] = estilos.value(s).formato;
            }
        } else if (n == "c") {
            Referencia(at("r"), fila, col);
            tipo = at("t");
            estilo = at("s").toInt();
            LibroExcel::Celda& c = h.En(fila, col);
            // This replaces the whole cell, so the format is set after it and the value later, by
            // the v element.
            c = estilos.value(estilo).celda;
            c.Formato = estilos.value(estilo).formato;
        } else if (n == "v") {
            const QString v = x.readElementText();
            LibroExcel::Celda& c = h.En(fila, col);
            if (tipo == "s") {
                c.Valor = compartidos.value(v.toInt());
            } else if (tipo.isEmpty() || tipo == "n") {
                libro.numerica[fila][col] = true;
                // Both conversions use the C form whatever the locale. Fifteen digits hide binary
                // noise: 0.30000000000000004 comes back as "0.3".
                const double d = v.toDouble();
                // Day numbers count from 1899-12-30, which is right from March 1900 on: 45356 is
                // 2024/03/05. The floor drops the time of day.
                if (EsFormatoFecha(c.Formato) && d > 0)
                    c.Valor = QDate(1899, 12, 30).addDays(qint64(std::floor(d))).toString("yyyy/MM/dd");
                else
                    c.Valor = QString::number(d, 'g', 15);
            } else {
                c.Valor = v;
            }
        }
    }
    // When the worksheet's XML is malformed the result is false, yet libro keeps the cells read up
    // to that point.
    return !x.hasError();
}

bool LeeHojaExcel(const QString& archivo, LibroExcel::Hoja& hoja)
{
    LibroLeido l;
    const bool ok = LeeLibroExcel(archivo, l);
    hoja = l.hoja;
    return ok;
}
