#include "GrillaHtml.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include "Dll_Display.h"
#include "KxFlexGrid.h"
#include "LibroExcel.h"
#include "Paths.h"
#include "Win1252.h"

namespace GrillaHtml {

QString TextoCeldaHtml(int n)
{
    if (n == 1) return QStringLiteral("&nbsp");
    QString t;
    for (int i = 0; i < n; ++i) t += QStringLiteral("&nbsp;");
    return t;
}

QString EscapaHtml(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&#39;"); break;
        default: r += c;
        }
    }
    return r;
}

QString NombreArchivoXls(const QString& ruta)
{
    const int barra = qMax(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/')));
    const int punto = ruta.indexOf(QLatin1Char('.'), barra + 1);
    return (punto >= 0 ? ruta.left(punto) : ruta) + QStringLiteral(".xls");
}

bool EsColumnaCodigo(const QString& titulo)
{
    QString t = titulo.trimmed().normalized(QString::NormalizationForm_D).toUpper();
    t.remove(QRegularExpression(QStringLiteral("[^A-Z]")));
    return t.startsWith(QLatin1String("IDARTICULO")) || t.contains(QLatin1String("CODIGO"));
}

namespace {

// The spreadsheet's day number of a date (day 0 is 30/12/1899, as both spreadsheets count).
qint64 DiaPlanilla(const QDate& d) { return QDate(1899, 12, 30).daysTo(d); }

// A date as the program shows it, with its time when it has one.
QDateTime FechaMostrada(const QString& t)
{
    for (const char* f : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    return QDateTime();
}

} // namespace

QString MarcaCeldaHtml(const QString& texto, bool codigo)
{
    // A code is text in both spreadsheets: its leading zeros stay.
    const QString comoTexto = QStringLiteral(" style=\"mso-number-format:'\\@'\" sdnum=\"1033;0;@\"");
    if (codigo) return comoTexto;
    bool fecha = false, texto0 = false;
    const QString v = LibroExcel::ValorCelda(texto, true, &fecha, LibroExcel::General, &texto0);
    if (texto0) return comoTexto;
    // The value beside its shown text, so that the spreadsheet reads the number or the date the
    // grid shows whatever its own language (a day-first date is not read month first, "1.234,50"
    // is not a text): the value in the C form, the format in the words of the language 1033. A
    // date's format is that language's standard one, which the spreadsheet shows in its own
    // language's order (its HTML reader takes only the formats it has built in).
    if (fecha) {
        const QDate d = QDate::fromString(v, QStringLiteral("yyyy/MM/dd"));
        const QDateTime dt = FechaMostrada(texto.trimmed());
        if (dt.isValid() && dt.date() == d) {
            const double dia = double(DiaPlanilla(d)) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return QStringLiteral(" sdval=\"%1\" sdnum=\"1033;0;MM/DD/YYYY HH:MM:SS\"").arg(QString::number(dia, 'f', 8));
        }
        return QStringLiteral(" sdval=\"%1\" sdnum=\"1033;0;MM/DD/YYYY\"").arg(DiaPlanilla(d));
    }
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!numero.match(v).hasMatch()) return QString();
    const qsizetype punto = v.indexOf(QLatin1Char('.'));
    const int decimales = punto < 0 ? 0 : int(v.size() - punto - 1);
    const QString miles = QLocale().groupSeparator();
    const bool agrupado = !miles.isEmpty() && miles != QLocale().decimalPoint() && texto.contains(miles);
    QString formato = agrupado ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimales > 0) formato += QLatin1Char('.') + QString(decimales, QLatin1Char('0'));
    return QStringLiteral(" sdval=\"%1\" sdnum=\"1033;0;%2\"").arg(v, formato);
}

QStringList LineasHtml(const KxFlexGrid& g, const QString& titulo, const std::function<bool(int, int)>& Sigue)
{
    const QString q = QStringLiteral("\"");
    QStringList l;
    l << QStringLiteral("<html>");
    // The code page named, so that a reader that would take the file for UTF-8 reads its accents.
    l << QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    l << QString() << QStringLiteral("</head>") << QString();
    // No background picture: its path would be the station's, inside a file that is sent around.
    l << QStringLiteral("<body text=") + q + QStringLiteral("navy") + q + QStringLiteral(">");
    l << QStringLiteral("<br>");
    l << QStringLiteral("<H1 ALIGN = CENTER>") + EscapaHtml(titulo) + QStringLiteral("</H1>");
    l << QStringLiteral("<HR>") << QStringLiteral("<br>") << QStringLiteral("<br>");
    l << QStringLiteral("<TABLE Border=2 ALIGN = CENTER>") << QStringLiteral("<TR>");
    const QString relleno = TextoCeldaHtml(6);
    QVector<bool> codigo(g.Cols());
    for (int c = 0; c < g.Cols(); ++c)
        codigo[c] = EsColumnaCodigo(g.TextMatrix(0, c));
    for (int c = 0; c < g.Cols(); ++c)
        l << QStringLiteral("<TH bgcolor = ") + q + QStringLiteral("yellow") + q + QStringLiteral(">") + relleno +
                 EscapaHtml(g.TextMatrix(0, c).trimmed()) + relleno;
    for (int r = 1; r < g.Rows(); ++r) {
        if (Sigue && !Sigue(r, g.Rows() - 1)) return {};
        QString fila = QStringLiteral("<TR> ");
        for (int c = 0; c < g.Cols(); ++c) {
            const QString t = g.TextMatrix(r, c).trimmed();
            fila += t.isEmpty() ? QStringLiteral("<TD>") + TextoCeldaHtml(1)
                                : QStringLiteral("<TD") + MarcaCeldaHtml(t, codigo[c]) + QStringLiteral(">") + EscapaHtml(t);
        }
        l << fila;
    }
    l << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return l;
}

QByteArray BytesHtml(const QStringList& lineas)
{
    QString texto;
    for (const QString& l : lineas) {
        for (int i = 0; i < l.size(); ++i) {
            const QChar c = l.at(i);
            if (Win1252::CanEncode(c)) {
                texto += c;
            } else if (c.isHighSurrogate() && i + 1 < l.size() && l.at(i + 1).isLowSurrogate()) {
                texto += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, l.at(i + 1)));
                ++i;
            } else {
                texto += QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
        texto += QStringLiteral("\r\n");
    }
    return Win1252::Encode(texto);
}

ExportacionHtml ExportaGrillaHtml(const QString& ruta, const KxFlexGrid& grilla, const QString& titulo)
{
    // The file appears whole or not at all: a cancelled or failed export leaves what was there.
    QSaveFile f(Paths::NativePath(ruta));
    if (!f.open(QIODevice::WriteOnly)) return ExportacionHtml::NoEscrita;
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), true);
    bool cancelado = false;
    const QStringList lineas = LineasHtml(grilla, titulo, [&](int r, int n) {
        // The notice every 100 rows: its repaint costs more than a row.
        if (r % 100 != 1) return true;
        return !d.CartelMostrar(cancelado, QStringLiteral("Exportando a Excel"), QStringLiteral("Espere Por Favor"),
                                QStringLiteral("%1 de %2").arg(r).arg(n));
    });
    // A click on "Cancelar" during the last rows is told by one more look.
    if (!cancelado) d.CartelMostrar(cancelado);
    d.CartelCerrar();
    if (cancelado || lineas.isEmpty()) {
        f.cancelWriting();
        return ExportacionHtml::Cancelada;
    }
    f.write(BytesHtml(lineas));
    return f.commit() ? ExportacionHtml::Escrita : ExportacionHtml::NoEscrita;
}

} // namespace GrillaHtml
