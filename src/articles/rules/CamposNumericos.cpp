/*
 * Decides whether a data field is numeric and under which limits, and gives the name by which the
 * operator knows it. Both functions trim the field name, ignore case, try the numbered families
 * such as precio1 to precio8 first and then search one shared table. A new numeric field outside
 * those families needs just a table row to be known to both.
 */
#include "CamposNumericos.h"

#include "ModConfiguracion.h"

namespace ValidaCampos {

namespace {

// One field with a fixed name: its caption and the three flags that ReglaNumerica copies into the
// caller's rule.
struct Numerico {
    const char* campo;
    const char* nombre; // empty: the price class's name
    bool negativo, porcentaje, entero;
};

// Every numeric field of both forms. A price, a cost, a quantity or a percentage below zero is
// refused; a margin may be negative (a price under the cost).
const Numerico kNumericos[] = {
    {"PuntoPedido", "Stock Mínimo", false, false, false},
    {"PuntoMaximo", "Stock Máximo", false, false, false},
    {"StockOferta", "Stock Oferta", false, false, false},
    {"Costo", "Costo", false, false, false},
    {"CostoInsumos", "Costo de Insumos", false, false, false},
    {"NLCCosto", "Costo de la nueva lista", false, false, false},
    {"Impuestos", "Impuestos", false, true, false},
    {"TasaIVA", "Alícuota de IVA", false, false, false},
    {"Utilidad", "Utilidad (Mark UP)", true, false, false},
    {"Kilos", "Kilos", false, false, false},
    {"M3", "M3", false, false, false},
    {"Ancho", "Ancho", false, false, false},
    {"Espesor", "Espesor", false, false, false},
    {"Largo", "Largo ML", false, false, false},
    {"ITC", "ITC", false, false, false},
    {"PorcSeguro", "% Seguro", false, false, false},
    {"CoefCpra", "Coeficiente de compra", false, false, false},
    {"CoefStk", "Coeficiente de stock", false, false, false},
    {"CoefTTe", "Coeficiente de transporte", false, false, false},
    {"INSUMO_Cantidad", "Cantidad del insumo", false, false, false},
    {"TAREA_Minutos", "Minutos de la tarea", false, false, false},
    {"TAREA_Segundos", "Segundos de la tarea", false, false, false},
};

} // namespace

// Returns false for a field that is not numeric. The rule is reset first, so flags left from an
// earlier field do not carry over.
bool ReglaNumerica(const QString& dataField, ValorNumerico::Regla& regla)
{
    const QString c = dataField.trimmed();
    regla = ValorNumerico::Regla();
    // Matches a prefix followed by a whole number within the range. For precio and 1 to 8,
    // "Precio3" leaves "3" and matches, "precio9" is out of range, and "PrecioNeto" fails because
    // "Neto" is no number.
    auto con = [&](const char* prefijo, int desde, int hasta) {
        const QString p = QString::fromLatin1(prefijo);
        if (!c.startsWith(p, Qt::CaseInsensitive)) return false;
        bool ok = false;
        const int n = c.mid(p.size()).toInt(&ok);
        return ok && n >= desde && n <= hasta;
    };
    if (con("precio", 1, 8)) {
        regla.porcentaje = true;
        return true;
    }
    if (con("Utl_P", 1, 8)) {
        regla.negativo = true;
        return true;
    }
    // These families keep the flags of a freshly built rule.
    if (con("Dto", 1, 9) || con("Rec", 1, 3) || con("CoefEAN", 1, 4)) return true;
    for (const Numerico& n : kNumericos)
        if (c.compare(QLatin1String(n.campo), Qt::CaseInsensitive) == 0) {
            regla.negativo = n.negativo;
            regla.porcentaje = n.porcentaje;
            regla.entero = n.entero;
            return true;
        }
    return false;
}

QString NombreCampo(const QString& dataField)
{
    const QString c = dataField.trimmed();
    // The class name comes from the configuration; if it is blank, class 3 reads "Clase 3".
    auto clase = [](const QString& n) {
        const QString nombre = ModConfiguracion::Cfg(QStringLiteral("NOM_PCLASE") + n).trimmed();
        return nombre.isEmpty() ? QStringLiteral("Clase ") + n : nombre;
    };
    // Seven characters are the prefix plus one: "precio3" passes "3" to clase. Longer names such
    // as "PrecioNeto" go on to the tests below.
    if (c.size() == 7 && c.startsWith(QLatin1String("precio"), Qt::CaseInsensitive)) return clase(c.right(1));
    if (c.size() == 6 && c.startsWith(QLatin1String("Utl_P"), Qt::CaseInsensitive))
        return QStringLiteral("Utilidad ") + clase(c.right(1));
    if (c.startsWith(QLatin1String("Dto"), Qt::CaseInsensitive)) return QStringLiteral("Dto ") + c.mid(3);
    if (c.startsWith(QLatin1String("Rec"), Qt::CaseInsensitive)) return QStringLiteral("Recargo ") + c.mid(3);
    if (c.startsWith(QLatin1String("CoefEAN"), Qt::CaseInsensitive)) return QStringLiteral("Coeficiente EAN ") + c.mid(7);
    // Captions contain accented letters and are read as UTF-8, while the field names are plain
    // ASCII.
    for (const Numerico& n : kNumericos)
        if (c.compare(QLatin1String(n.campo), Qt::CaseInsensitive) == 0) return QString::fromUtf8(n.nombre);
    // An unknown field is named by its own trimmed text.
    return c;
}

} // namespace ValidaCampos
