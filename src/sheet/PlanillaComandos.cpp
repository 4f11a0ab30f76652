/*
 * Turns plain values into the texts the sheet's commands need: a command line, SQL statements,
 * questions and notices, and a packed list of column positions. Each function works from its
 * arguments alone and returns a new string or list, so no statement is run here and the caller
 * decides when to send one. Values bound for SQL pass through DB_Dll::SQLValue before they join a
 * statement.
 */
#include "PlanillaComandos.h"

#include "DB_Dll.h"

namespace PlanillaComandos {

QString LineaComandoPublicar(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& entrega, const QString& marca)
{
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname=") + base + QStringLiteral(";@usuario=") +
           usuario + QStringLiteral("; @Password=") + entrega +
           QStringLiteral("; @ParametroAdicional=0 |ModoCatalogo; ") + marca;
}

// ---- deletion of an article -------------------------------------------------------------------------

QStringList SentenciasBorraArticulo(const QString& codigo)
{
    const QString valor = DB_Dll::SQLValue(codigo, QStringLiteral("'"));
    QStringList s;
    // The article row comes last: when the list is run in order, a stop partway still leaves the
    // article in place, so the deletion can be asked for again.
    for (const char* t : {"S_TA_EQUIV", "V_MA_PRECIOS_BORRADOR", "V_MA_PRECIOS", "V_MA_ARTICULOS"})
        s << QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE IDARTICULO = ") + valor;
    return s;
}

QString SentenciaHistoriaBaja(const QString& fechaHora, const QString& codigo, const QString& usuario)
{
    const QString cero = DB_Dll::SQLValue(0, QStringLiteral("@"));
    QString precios;
    // Eight zeros for PRECIO1 to PRECIO8; this loop and the next must run the same number of
    // times, or the INSERT has more columns than values or the reverse. COSTO takes one more zero
    // of its own.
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
    // Blank parts are dropped so that no loose separator is left: " A1 " with an empty description
    // gives "A1", and two blanks give an empty text.
    for (const QString& t : {codigo.trimmed(), descripcion.trimmed()})
        if (!t.isEmpty()) partes << t;
    return partes.join(QStringLiteral(" - "));
}

QString PreguntaBorrado(int cantidad, const QString& nombre)
{
    // Only a count of exactly 1 uses the name; 0 takes the plural form as well.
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
    // The class is compared as text, not as a number: "3" gives "precio3", while "03", " 3" and
    // "9" fall through to "precio1".
    for (int k = 1; k <= 8; ++k)
        if (clase.compare(QString::number(k), Qt::CaseInsensitive) == 0) return QStringLiteral("precio%1").arg(k);
    return QStringLiteral("precio1");
}

// ---- field definitions ---------------------------------------------------------------------------------

QString ItemColumna(int posicion, const QString& nombre) { return QString::number(posicion) + QStringLiteral(" - ") + nombre; }

QString PosicionItem(const QString& item)
{
    // Cutting at the first separator keeps names that contain one harmless: "12 - Costo - neto"
    // gives "12".
    const int p = item.indexOf(QStringLiteral(" - "));
    return p < 0 ? item : item.left(p);
}

QString ValorSeleccion(const QStringList& items)
{
    QString v;
    // The bar closes each position, so the last one has it too: "3 - Costo" and "7 - Kilos" give
    // "3|7|", and an empty list gives an empty text.
    for (const QString& i : items) v += PosicionItem(i) + QLatin1Char('|');
    return v;
}

} // namespace PlanillaComandos
