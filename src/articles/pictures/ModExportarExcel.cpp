#include "ModExportarExcel.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>

#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModFechas.h"
#include "Paths.h"
#include "ProgramError.h"

namespace ModExportarExcel {

namespace {

QString& carpetaExportacion()
{
    static QString c;
    return c;
}

// The spreadsheet's palette colours the export uses.
QString colorPaleta(int indice)
{
    switch (indice) {
    case 1: return QStringLiteral("#000000");
    case 2: return QStringLiteral("#FFFFFF");
    case 3: return QStringLiteral("#FF0000");
    case 4: return QStringLiteral("#00FF00");
    case 5: return QStringLiteral("#0000FF");
    case 6: return QStringLiteral("#FFFF00");
    default: return QString();
    }
}

int indicePaleta(const QString& color)
{
    for (int i = 1; i <= 6; ++i)
        if (colorPaleta(i).compare(color, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A colour value (red in the low byte) as "#RRGGBB", and back.
QString colorHtml(int valor)
{
    return QStringLiteral("#%1%2%3")
        .arg(valor & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((valor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((valor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

int colorValor(const QString& html)
{
    bool ok = false;
    const int rgb = html.mid(1).toInt(&ok, 16);
    if (!ok)
        return -1;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Day-first dates as the program writes them.
QDate leeFecha(const QString& t)
{
    const QString s = t.trimmed();
    for (const char* f : {"d/M/yyyy", "d/M/yy", "yyyy/M/d", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "d/M/yy H:mm",
                          "d/M/yy H:mm:ss"}) {
        const QString formato = QString::fromLatin1(f);
        if (formato.contains(QLatin1Char('H'))) {
            const QDateTime dt = QDateTime::fromString(s, formato);
            if (dt.isValid())
                return dt.date();
        } else {
            QDate d = QDate::fromString(s, formato);
            if (d.isValid()) {
                if (formato.endsWith(QLatin1String("/yy")) && d.year() < 1930)
                    d = d.addYears(100);
                return d;
            }
        }
    }
    return QDate();
}

// Whether the text reads as an amount greater than 0, with "," or "." as its decimal point.
bool mayorQueCero(const QString& texto)
{
    auto mayor = [](const QString& t) {
        try {
            return gExtUtil().ValorCurrency(t) > Currency();
        } catch (const ProgramError&) {
            return false; // beyond what an amount holds: written as text
        }
    };
    return mayor(texto) || (!texto.contains(QLatin1Char('.')) && mayor(QString(texto).replace(QLatin1Char(','), QLatin1Char('.'))));
}

QString estilo(const Celda& c, const QString& formatoColumna)
{
    QStringList s;
    if (c.Tamanio != 11)
        s << QStringLiteral("font-size:%1pt").arg(c.Tamanio);
    if (c.Negrita)
        s << QStringLiteral("font-weight:bold");
    if (c.Color >= 0)
        s << QStringLiteral("color:") + colorHtml(c.Color);
    if (c.Relleno >= 0 && !colorPaleta(c.Relleno).isEmpty())
        s << QStringLiteral("background:") + colorPaleta(c.Relleno);
    if (c.Bordes)
        s << QStringLiteral("border:.5pt solid windowtext");
    const QString formato = c.Formato.isEmpty() ? formatoColumna : c.Formato;
    if (!formato.isEmpty()) {
        QString f = formato;
        f.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        f.replace(QLatin1Char('"'), QLatin1String("\\\""));
        s << QStringLiteral("mso-number-format:\"") + f + QLatin1Char('"');
    }
    return s.join(QLatin1Char(';'));
}

// Excel's character unit in pixels at its default font.
int anchoPixeles(double caracteres) { return int(std::lround(caracteres * 7.0)) + 5; }
double anchoCaracteres(int pixeles) { return (pixeles - 5) / 7.0; }

// The declarations of a style, split at the ";" that stand outside quotes.
QStringList partesEstilo(const QString& texto)
{
    QStringList partes;
    QString actual;
    bool comillas = false;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar ch = texto.at(i);
        if (ch == QLatin1Char('\\') && comillas && i + 1 < texto.size()) {
            actual += ch;
            actual += texto.at(++i);
            continue;
        }
        if (ch == QLatin1Char('"'))
            comillas = !comillas;
        if (ch == QLatin1Char(';') && !comillas) {
            partes << actual;
            actual.clear();
        } else {
            actual += ch;
        }
    }
    if (!actual.isEmpty())
        partes << actual;
    return partes;
}

void leeEstilo(const QString& texto, Celda& c, QString& formato)
{
    for (const QString& parte : partesEstilo(texto)) {
        const int dos = parte.indexOf(QLatin1Char(':'));
        if (dos < 0)
            continue;
        const QString k = parte.left(dos).trimmed();
        const QString v = parte.mid(dos + 1).trimmed();
        if (k == QLatin1String("font-size"))
            c.Tamanio = QString(v).remove(QLatin1String("pt")).toInt();
        else if (k == QLatin1String("font-weight"))
            c.Negrita = v == QLatin1String("bold");
        else if (k == QLatin1String("color"))
            c.Color = colorValor(v);
        else if (k == QLatin1String("background"))
            c.Relleno = indicePaleta(v);
        else if (k == QLatin1String("border"))
            c.Bordes = true;
        else if (k == QLatin1String("mso-number-format")) {
            QString f = v.mid(1, v.size() - 2);
            f.replace(QLatin1String("\\\""), QLatin1String("\""));
            f.replace(QLatin1String("\\\\"), QLatin1String("\\"));
            formato = f;
        }
    }
}

} // namespace

Celda& Hoja::En(int fila, int columna)
{
    Filas = qMax(Filas, fila);
    Columnas = qMax(Columnas, columna);
    return Celdas[fila][columna];
}

QString Hoja::Texto(int fila, int columna) const { return Celdas.value(fila).value(columna).Valor; }

QString ValorCelda(const QString& Texto, bool EsDbGrid, bool* Fecha)
{
    const QString v = Texto.trimmed();
    if (Fecha)
        *Fecha = false;
    if (mayorQueCero(Texto))
        return QString(v).replace(QLatin1Char(','), QLatin1Char('.'));
    const QDate d = leeFecha(v);
    const int barra = (EsDbGrid ? v : Texto).indexOf(QLatin1Char('/'));
    if (d.isValid() && barra >= 2) {
        if (Fecha)
            *Fecha = true;
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    }
    return v;
}

Hoja ArmaHoja(const Grilla& Grilla, const QString& Titulo1, const QString& Titulo2, int ColFecha1, int ColFecha2,
              int ColFecha3, bool EsDbGrid, const std::function<void(int, int)>& Avance)
{
    Hoja h;
    const QVector<QStringList>& g = Grilla.Celdas;
    int cols = 0;
    for (const QStringList& f : g)
        cols = qMax(cols, int(f.size()));
    auto ancho = [&](int c) { return c < Grilla.Anchos.size() ? Grilla.Anchos[c] : -1; };
    auto celda = [&](int r, int c) { return r < g.size() && c < g[r].size() ? g[r][c] : QString(); };

    // The exported columns: wider than 50 twips, or of the grid's default width.
    QStringList encabezados;
    QVector<int> anchos, columnas;
    for (int c = 0; c < cols; ++c)
        if (ancho(c) > 50 || ancho(c) == -1) {
            columnas << c;
            encabezados << celda(0, c);
            anchos << ancho(c);
        }
    const int m = int(columnas.size());

    // The header step.
    int fila = 1;
    auto titulo = [&](int c, const QString& v) {
        if (c < 1)
            return;
        Celda& t = h.En(fila, c);
        t.Valor = v;
        t.Color = 255;
        t.Tamanio = 16;
        t.Negrita = true;
    };
    if (!Titulo1.isEmpty()) {
        titulo(2, Titulo1);
        titulo(m, ModFechas::FechaServidor().toString(QStringLiteral("dd/MM")));
        ++fila;
    }
    if (!Titulo2.isEmpty()) {
        titulo(1, Titulo2);
        ++fila;
    }
    for (int k = 1; k <= m; ++k) {
        Celda& e = h.En(fila, k);
        e.Bordes = true;
        e.Relleno = 5;
        e.Color = 16777215;
        e.Negrita = true;
        e.Valor = encabezados[k - 1];
        if (anchos[k - 1] != -1)
            h.AnchoColumna[k] = anchos[k - 1] / 90.0;
    }
    h.FilaEncabezado = fila;

    for (int c : {ColFecha1, ColFecha2, ColFecha3})
        if (c >= 1)
            h.FormatoColumna[c] = QStringLiteral("d/m/yyyy;@");

    for (int r = 1; r < g.size(); ++r) {
        if (Avance)
            Avance(r, int(g.size()) - 1);
        for (int k = 1; k <= m; ++k) {
            bool fecha = false;
            const QString v = ValorCelda(celda(r, columnas[k - 1]), EsDbGrid, &fecha);
            Celda& c = h.En(h.FilaEncabezado + r, k);
            c.Valor = v;
            if (fecha && EsDbGrid)
                h.FormatoColumna[k] = QStringLiteral("dd/mm/yyyy");
        }
    }
    h.Filas = qMax(h.Filas, h.FilaEncabezado + int(g.size()) - 1);
    return h;
}

bool EscribeHoja(const Hoja& h, const QString& Archivo)
{
    QString html;
    html += QStringLiteral("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
                           "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>"
                           "<style>td{font-size:11pt}</style></head>\n<body>\n<table>\n");
    for (int c = 1; c <= h.Columnas; ++c) {
        if (h.AnchoColumna.contains(c))
            html += QStringLiteral("<col width=\"%1\"/>\n").arg(anchoPixeles(h.AnchoColumna.value(c)));
        else
            html += QStringLiteral("<col/>\n");
    }
    for (int r = 1; r <= h.Filas; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 1; c <= h.Columnas; ++c) {
            const Celda celda = h.Celdas.value(r).value(c);
            const QString s = estilo(celda, h.FormatoColumna.value(c));
            html += s.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td style=\"") + s.toHtmlEscaped() + "\">";
            html += celda.Valor.toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    QFile f(Archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray datos = html.toUtf8();
    return f.write(datos) == datos.size() && f.flush();
}

bool LeeHoja(const QString& Archivo, Hoja& h)
{
    h = Hoja();
    QFile f(Archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader x(&f);
    int fila = 0, col = 0, colDef = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QString n = x.name().toString();
        if (n == QLatin1String("col")) {
            ++colDef;
            const QString w = x.attributes().value(QStringLiteral("width")).toString();
            if (!w.isEmpty())
                h.AnchoColumna[colDef] = anchoCaracteres(w.toInt());
            h.Columnas = qMax(h.Columnas, colDef);
        } else if (n == QLatin1String("tr")) {
            ++fila;
            col = 0;
            h.Filas = fila;
        } else if (n == QLatin1String("td")) {
            ++col;
            Celda c;
            QString formato;
            leeEstilo(x.attributes().value(QStringLiteral("style")).toString(), c, formato);
            c.Formato = formato;
            c.Valor = x.readElementText();
            h.En(fila, col) = c;
        }
    }
    return !x.hasError();
}

QString ExportarGrillaExcel(const Grilla& Grilla, bool VistaPrevia, const QString& Titulo1, const QString& Titulo2,
                            int ColFecha1, int ColFecha2, int ColFecha3)
{
    Q_UNUSED(VistaPrevia); // the program that opens the file shows it; its preview is the operator's
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), false);
    bool cancelado = false;
    const Hoja h = ArmaHoja(Grilla, Titulo1, Titulo2, ColFecha1, ColFecha2, ColFecha3, false, [&](int r, int n) {
        QCoreApplication::processEvents();
        d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                        QStringLiteral("%1 de %2").arg(r).arg(n));
    });
    d.CartelCerrar();

    QString carpeta = carpetaExportacion().isEmpty() ? Paths::CarpetaTemporal() : carpetaExportacion();
    const QString sello = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString archivo;
    for (int n = 0;; ++n) {
        archivo = QDir(carpeta).filePath(QStringLiteral("Exportacion_%1%2.xls")
                                             .arg(sello, n ? QStringLiteral("_%1").arg(n) : QString()));
        if (!QFileInfo::exists(archivo))
            break;
    }
    if (!EscribeHoja(h, archivo))
        return QString();
    ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), archivo);
    return archivo;
}

QString ExportarGrillaExcel(const QVector<QStringList>& Celdas, bool VistaPrevia, const QString& Titulo1,
                            const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3)
{
    Grilla g;
    g.Celdas = Celdas;
    return ExportarGrillaExcel(g, VistaPrevia, Titulo1, Titulo2, ColFecha1, ColFecha2, ColFecha3);
}

void SetCarpetaExportacion(const QString& Carpeta) { carpetaExportacion() = Carpeta; }

} // namespace ModExportarExcel
