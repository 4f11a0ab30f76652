/*
 * Has LibreOffice convert an exported file to flat XML in a temporary folder, then parses the
 * first table of the result into rows of cells. LeeConLibreOffice runs the conversion and hands
 * the result to LeeTabla, which moves one stream reader through nested loops for table, row and
 * cell. FilaQueEmpiezaCon then searches a sheet read this way. A failure gives an empty sheet and
 * a reason in *error; on success *error keeps what it held.
 */
#include "HojaLibreOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

// The cells of the first table of a flat OpenDocument spreadsheet, repeated rows and cells
// unfolded (a long run of empty ones at the end of a row or the sheet is left out).
HojaLeida LeeTabla(QXmlStreamReader& x)
{
    HojaLeida hoja;
    int tablas = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("table")) {
            // Stopping at the second table is not a reader error, so the caller's hasError() check
            // still passes.
            if (++tablas > 1) break;
        } else if (tablas == 1 && x.isStartElement() && x.name() == QLatin1String("table-row")) {
            const int repetidas = qMax(1, x.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
            QVector<CeldaLeida> fila;
            while (!(x.isEndElement() && x.name() == QLatin1String("table-row")) && !x.atEnd()) {
                x.readNext();
                // Cells covered by a merged one count too, so that the cells to their right keep
                // their column.
                if (!x.isStartElement() || (x.name() != QLatin1String("table-cell") && x.name() != QLatin1String("covered-table-cell")))
                    continue;
                const QXmlStreamAttributes a = x.attributes();
                CeldaLeida c;
                c.tipo = a.value(QLatin1String("office:value-type")).toString();
                if (c.tipo == QLatin1String("date"))
                    c.valor = a.value(QLatin1String("office:date-value")).toString();
                else if (c.tipo == QLatin1String("string"))
                    c.valor.clear();
                else
                    c.valor = a.value(QLatin1String("office:value")).toString();
                const int veces = qMax(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
                const QString nombre = x.name().toString();
                // The reader leaves the cell's start tag here, which is why its attributes and
                // name were copied first.
                while (!(x.isEndElement() && x.name() == nombre) && !x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == QLatin1String("p")) {
                        if (!c.texto.isEmpty()) c.texto += QLatin1Char('\n');
                        c.texto += x.readElementText(QXmlStreamReader::IncludeChildElements);
                    }
                }
                // A text's value is complete once its paragraphs are read and joined with line
                // breaks.
                if (c.tipo == QLatin1String("string")) c.valor = c.texto;
                for (int i = 0; i < qMin(veces, 256); ++i) fila << c;
            }
            while (!fila.isEmpty() && fila.last().tipo.isEmpty() && fila.last().texto.isEmpty()) fila.removeLast();
            // The caps bound what a long filler run takes up: a row repeated 1000 times is added
            // 16 times.
            for (int i = 0; i < qMin(repetidas, 16); ++i) hoja << fila;
        }
    }
    while (!hoja.isEmpty() && hoja.last().isEmpty()) hoja.removeLast();
    return hoja;
}

} // namespace

HojaLeida LeeConLibreOffice(const QString& archivo, QString* error)
{
    auto falla = [&](const QString& por) {
        if (error) *error = por;
        return HojaLeida();
    };
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (programa.isEmpty())
        return falla(QStringLiteral("LibreOffice (soffice) is not installed: tools/setup.sh installs libreoffice-calc-nogui"));
    // Both folders are deleted on return, so the result has to be parsed before then. The separate
    // profile lets the conversion run beside a LibreOffice that is already open.
    QTemporaryDir perfil, salida;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The file goes in by a name of its own: the converter names its output after the input, and an
    // export named ".xls" that holds HTML is told apart by its contents.
    p.start(programa, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                       QStringLiteral("fods"), QStringLiteral("--outdir"), salida.path(), archivo});
    // This is false for a program that could not start as well as for one still running after four
    // minutes.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return falla(QStringLiteral("LibreOffice did not finish"));
    }
    const QString salidaTexto = QString::fromLocal8Bit(p.readAll());
    // Just the last suffix is dropped: "ventas.marzo.xls" is looked for as "ventas.marzo.fods".
    QFile f(QDir(salida.path()).filePath(QFileInfo(archivo).completeBaseName() + QStringLiteral(".fods")));
    if (!f.open(QIODevice::ReadOnly)) return falla(QStringLiteral("LibreOffice wrote nothing: ") + salidaTexto);
    QXmlStreamReader x(&f);
    HojaLeida hoja = LeeTabla(x);
    if (x.hasError()) return falla(QStringLiteral("unreadable flat document: ") + x.errorString());
    return hoja;
}

int FilaQueEmpiezaCon(const HojaLeida& hoja, const QString& texto)
{
    for (int r = 0; r < hoja.size(); ++r)
        for (const CeldaLeida& c : hoja[r]) {
            // The first cell with text decides the row: with "", "Total", "5" the text "Total"
            // matches and "5" does not. An empty texto never matches.
            if (c.texto.isEmpty()) continue;
            if (c.texto == texto) return r;
            break;
        }
    return -1;
}
