#include "PlanillaComandos.h"

#include <QSaveFile>

#include "DB_Dll.h"
#include "KxFlexGrid.h"
#include "Paths.h"
#include "Win1252.h"

namespace PlanillaComandos {

QString LineaComandoPublicar(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& entrega, const QString& marca)
{
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname=") + base + QStringLiteral(";@usuario=") +
           usuario + QStringLiteral("; @Password=") + entrega +
           QStringLiteral("; @ParametroAdicional=0 |ModoCatalogo; ") + marca;
}

// ---- HTML export -----------------------------------------------------------------------------------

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

QStringList LineasHtml(const KxFlexGrid& g, const QString& titulo)
{
    const QString q = QStringLiteral("\"");
    QStringList l;
    l << QStringLiteral("<html>") << QString() << QStringLiteral("</head>") << QString();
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
        QString fila = QStringLiteral("<TR> ");
        for (int c = 0; c < g.Cols(); ++c) {
            const QString t = g.TextMatrix(r, c).trimmed();
            // A code cell is text to the spreadsheet that opens the file: its leading zeros stay.
            fila += (codigo[c] ? QStringLiteral("<TD style=\"mso-number-format:'\\@'\">") : QStringLiteral("<TD>")) +
                    (t.isEmpty() ? TextoCeldaHtml(1) : EscapaHtml(t));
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

bool ExportaGrillaHtml(const QString& ruta, const KxFlexGrid& grilla, const QString& titulo)
{
    QSaveFile f(Paths::NativePath(ruta));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(BytesHtml(LineasHtml(grilla, titulo)));
    return f.commit();
}

// ---- deletion of an article -------------------------------------------------------------------------

QStringList SentenciasBorraArticulo(const QString& codigo)
{
    const QString valor = DB_Dll::SQLValue(codigo, QStringLiteral("'"));
    QStringList s;
    for (const char* t : {"S_TA_EQUIV", "V_MA_PRECIOS_BORRADOR", "V_MA_PRECIOS", "V_MA_ARTICULOS"})
        s << QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE IDARTICULO = ") + valor;
    return s;
}

QString SentenciaHistoriaBaja(const QString& fechaHora, const QString& codigo, const QString& usuario)
{
    const QString cero = DB_Dll::SQLValue(0, QStringLiteral("@"));
    QString precios;
    for (int k = 1; k <= 8; ++k) precios += QStringLiteral(", ") + cero;
    QString columnasPrecio;
    for (int k = 1; k <= 8; ++k) columnasPrecio += QStringLiteral(", PRECIO%1").arg(k);
    const QString vacio = DB_Dll::SQLValue(QString(), QStringLiteral("'"));
    return QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, IDUNIDAD, IDLISTA, OBSERVACIONES, MONEDA, "
                          "USUARIO, COSTO") +
           columnasPrecio + QStringLiteral(") VALUES (") + DB_Dll::SQLValue(fechaHora, QStringLiteral("'")) +
           QStringLiteral(", ") + DB_Dll::SQLValue(codigo, QStringLiteral("'")) + QStringLiteral(", ") + vacio +
           QStringLiteral(", ") + vacio + QStringLiteral(", ") +
           DB_Dll::SQLValue(QStringLiteral("BAJA DESDE LA PLANILLA"), QStringLiteral("'")) + QStringLiteral(", ") + vacio +
           QStringLiteral(", ") + DB_Dll::SQLValue(usuario, QStringLiteral("'")) + QStringLiteral(", ") + cero + precios +
           QStringLiteral(")");
}

QString NombreArticulo(const QString& codigo, const QString& descripcion)
{
    QStringList partes;
    for (const QString& t : {codigo.trimmed(), descripcion.trimmed()})
        if (!t.isEmpty()) partes << t;
    return partes.join(QStringLiteral(" - "));
}

QString PreguntaBorrado(int cantidad, const QString& nombre)
{
    if (cantidad == 1) return QString::fromUtf8("¿Está seguro de que desea borrar el artículo %1?").arg(nombre);
    return QString::fromUtf8("¿Está seguro de que desea borrar los %1 artículos seleccionados?").arg(cantidad);
}

QString AvisoBorrado(int borrados, const QString& nombre)
{
    if (borrados == 1) return QString::fromUtf8("Se borró el artículo %1.").arg(nombre);
    return QString::fromUtf8("Se borraron %1 artículos.").arg(borrados);
}

QString CondicionArticulo(const QString& codigo)
{
    return QStringLiteral("IDARTICULO = ") + DB_Dll::SQLValue(codigo, QStringLiteral("'"));
}

// ---- catalogue list ---------------------------------------------------------------------------------

QString CampoPrecioClase(const QString& clase)
{
    for (int k = 1; k <= 8; ++k)
        if (clase.compare(QString::number(k), Qt::CaseInsensitive) == 0) return QStringLiteral("precio%1").arg(k);
    return QStringLiteral("precio1");
}

// ---- field definitions ---------------------------------------------------------------------------------

QString ItemColumna(int posicion, const QString& nombre) { return QString::number(posicion) + QStringLiteral(" - ") + nombre; }

QString PosicionItem(const QString& item)
{
    const int p = item.indexOf(QStringLiteral(" - "));
    return p < 0 ? item : item.left(p);
}

QString ValorSeleccion(const QStringList& items)
{
    QString v;
    for (const QString& i : items) v += PosicionItem(i) + QLatin1Char('|');
    return v;
}

} // namespace PlanillaComandos
