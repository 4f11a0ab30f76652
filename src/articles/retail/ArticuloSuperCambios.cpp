/*
 * Traces the cells of the sale-list grid, MSFlexGrid6, back to the stored rows they were read from
 * and to the field or cell that made them change. CeldaDerivada records origins in
 * m_origenesListas; renglonListas uses them to word a save's conflicts, RevierteOtros to pick the
 * cells to restore, and asientaGrabado empties them once a save has landed. GrabaArticulo hands
 * renglonListas to PreguntaCambiados when a save meets another station's change.
 */
#include "ArticuloSuper.h"

#include "Breves.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "articles/rules/ListasDelGrupo.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/window/FilasGraba.h"

// What the retail form's operator changed since the article was read, beyond its bound fields:
// the sale-list grid's cells, each with the field or cell it comes from, and how a save's question
// names them.

// Captions of the bound fields that carry one beside them.
QString ArticuloSuper::EtiquetaCampo(int i)
{
    // A caption does not identify its field: 8 and 69 both give "Costo". An index without a case
    // gives a null string.
    switch (i) {
    case 2: return QStringLiteral("Cod. Barras EAN 13 ");
    case 3: return QStringLiteral("Rubro:");
    case 4: return QStringLiteral("Marca");
    case 5: return QStringLiteral("Stock Mínimo :");
    case 6: return QStringLiteral("Proveedor:");
    case 7: return QStringLiteral("Unid. de Medida:");
    case 8: return QStringLiteral("Costo");
    case 9: return QStringLiteral("Impuesto.Int.");
    case 10: return QStringLiteral("P.L. Proveed.");
    case 11: return QStringLiteral("Flete");
    case 12: return QStringLiteral("Tarifa Flete");
    case 15: return QStringLiteral("Stock Máximo:");
    case 18: return QStringLiteral("IVA %");
    case 19: return QStringLiteral("Imagen Web");
    case 20: return QStringLiteral(" Observaciones");
    case 21: return QStringLiteral("Ventas");
    case 22: return QStringLiteral("Compras");
    case 23: return QStringLiteral("Familia:");
    case 24: return QStringLiteral("Unid. Compra");
    case 25: return QStringLiteral("Unid. Stock");
    case 26: return QStringLiteral("DUN14");
    case 27: return QStringLiteral("Unid. Transporte");
    case 28: return QStringLiteral("Abreviada:");
    case 29: return QStringLiteral("Costo de Insumos:");
    case 33: return QStringLiteral("Categoría:");
    case 42: return QStringLiteral("Kilos");
    case 43: return QStringLiteral("M3");
    case 44: return QStringLiteral("Fecha Desde/Hasta");
    case 49: return QStringLiteral("   %     Seguro ");
    case 53: return QStringLiteral("Presentación:");
    case 54: return QStringLiteral(" Última Act. de Costo");
    case 55: return QStringLiteral("Seguro");
    case 63: return QStringLiteral("Cod. Art. Proveedor");
    case 64: return QStringLiteral("Procedencia / Más datos");
    case 65: return QStringLiteral("Stock Oferta");
    case 66: return QStringLiteral("Ubicación habitual");
    case 67: return QStringLiteral("Cuenta Proveedor");
    case 68: return QStringLiteral("Código Artículo Proveedor");
    case 69: return QStringLiteral("Costo");
    default: return QString();
    }
}

// Built anew at each call, so the Comprueba that precedes the commit also covers draft rows
// borradorListas added to LeidoBorrador during the same save.
LecturasVentana ArticuloSuper::lecturas()
{
    LecturasVentana l;
    l.Agrega(Leido);
    l.Agrega(LeidoListas);
    l.Agrega(LeidoGrupos);
    l.Agrega(LeidoBorrador);
    return l;
}

// This label is also the origin of a changed cell that has none recorded. renglonListas and
// RevierteOtros must both take it from here, or a cell would not be found again by its origin.
QString ArticuloSuper::rotuloCelda(int fila, int col) const { return ListasDelGrupo::RotuloCelda(MSFlexGrid6, fila, col); }

void ArticuloSuper::CeldaDerivada(Grilla& g, int fila, int col, const QString& origen)
{
    // Row 0 holds the captions. A later origin for the same cell replaces the earlier one.
    if (&g == &MSFlexGrid6 && fila > 0)
        m_origenesListas.insert(claveCelda(g, fila, col), origen);
}

int ArticuloSuper::columnaListas(const QString& columna) const
{
    const Grilla& g = MSFlexGrid6;
    // Column 0 names the row, and the last three columns are left out; the final two hold the row
    // kind and the list's id. With 16 columns, k runs from 1 to 12.
    for (int k = 1; k < g.Cols - 3; ++k) {
        const QString t = g.TextMatrix(0, k).trimmed();
        QString c = ColumnaListaDe(t);
        if (c.isEmpty())
            c = t;
        // These two captions differ from the stored column names, so they are mapped by hand.
        if (Igual(t, QStringLiteral("Oferta_Desde")))
            c = QStringLiteral("FhOfertaDesde");
        else if (Igual(t, QStringLiteral("Oferta_Hasta")))
            c = QStringLiteral("FhOfertaHasta");
        if (Igual(c, columna.trimmed()))
            return k;
    }
    // renglonListas tests for col > 0, so -1 means a column the grid does not show.
    return -1;
}

int ArticuloSuper::filaListas(const RegistroLeido::Conflicto& k) const
{
    return ListasDelGrupo::FilaDe(MSFlexGrid6, LeidoListas, LeidoGrupos, k);
}

std::optional<RegistroLeido::Renglon> ArticuloSuper::renglonListas(const RegistroLeido::Conflicto& k) const
{
    const Grilla& g = MSFlexGrid6;
    const int col = columnaListas(k.Columna);
    auto titulo = [&] { return col > 0 ? g.TextMatrix(0, col).trimmed() : k.Columna; };
    // A row's draft another station staged since: named by the row.
    for (auto it = LeidoBorrador.cbegin(); it != LeidoBorrador.cend(); ++it)
        if (it->Es(k)) {
            // With NOMBRE "Lista 2" and a conflict on FhOfertaDesde, the line reads "Lista 2
            // (borrador), Oferta_Desde".
            const QString fila = gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("NOMBRE"))).trimmed();
            return RegistroLeido::Renglon{fila + QStringLiteral(" (borrador), ") + titulo(), QString(), k.Ahora, k.Escrito};
        }
    const int fila = filaListas(k);
    if (fila < 0)
        return std::nullopt;
    // The cell by its row and column, under the field or cell it comes from: the cost every list
    // takes comes from the article's cost.
    const QString propio = col > 0 ? rotuloCelda(fila, col) : g.TextMatrix(fila, 0).trimmed() + QStringLiteral(", ") + k.Columna;
    QString origen;
    if (col > 0)
        origen = m_origenesListas.value(claveCelda(g, fila, col), propio);
    else if (Igual(k.Columna, QStringLiteral("Costo")))
        origen = OrigenDe(IndiceCampo(QStringLiteral("Costo")));
    // Still empty for a column outside the grid other than Costo; the row's own label then serves
    // as origin.
    if (origen.isEmpty())
        origen = propio;
    // A list of a group row: named by its group and its own name.
    const QString lista = ListasDelGrupo::Nombre(LeidoGrupos, k.Condicion);
    const QString nombre = lista.isEmpty() ? propio : lista + QStringLiteral(", ") + titulo();
    return RegistroLeido::Renglon{origen, nombre == origen ? QString() : nombre, k.Ahora, k.Escrito};
}

void ArticuloSuper::RevierteOtros(const QSet<QString>& origenes)
{
    Grilla& g = MSFlexGrid6;
    for (int fila = 1; fila < g.Rows(); ++fila) {
        // The key finds the row's texts as loaded; a row without them has nothing to go back to
        // and is skipped.
        const QString clave = ClaveFilaListas(g, fila);
        auto leida = FilasListasLeidas.find(clave);
        if (leida == FilasListasLeidas.end())
            continue;
        const bool grupo = Igual(g.TextMatrix(fila, g.Cols - 2).trimmed(), QStringLiteral("G"));
        // A group row stands for several lists and has no single stored value, so it goes back to
        // its loaded texts.
        const auto registro = grupo ? LeidoListas.constEnd() : LeidoListas.constFind(g.TextMatrix(fila, g.Cols - 1).trimmed());
        for (int col = 1; col < g.Cols && col < leida->size(); ++col) {
            const QString celda = claveCelda(g, fila, col);
            const bool cambiada = g.TextMatrix(fila, col) != leida->at(col);
            // A recorded origin counts even if the text did not change; an unchanged cell without
            // one gets an empty origin and is left alone.
            const QString origen = m_origenesListas.value(celda, cambiada ? rotuloCelda(fila, col) : QString());
            if (origen.isEmpty() || !origenes.contains(origen))
                continue;
            // The cell as stored now: a list's own value where the save met it changed, else as loaded.
            QString texto = leida->at(col);
            // Column 2 is matched by position, as borradorListas does for Utilidad.
            const QString columna = col == 2 ? QStringLiteral("UTILIDAD") : ColumnaListaDe(g.TextMatrix(0, col).trimmed());
            if (registro != LeidoListas.constEnd() && !columna.isEmpty() && registro->Conoce(columna) &&
                !RegistroLeido::Igual(registro->Leido(columna), ModFormato::ValorImporte(texto).toDouble())) {
                const QVariant v = registro->Leido(columna);
                // If the cell was loaded as 10 and the list's read value is now 12, both the cell
                // and its loaded text become 12. Without the second, the save's comparison would
                // take the restored cell for an operator's change and write it. A null gives an
                // empty cell, not a zero.
                texto = v.isNull() ? QString() : Articulos::TextoImporte(gExtUtil().ValorCurrency(v), int(DecimalesArticulos));
                (*leida)[col] = texto;
            }
            g.SetTextMatrix(fila, col, texto);
            m_origenesListas.remove(celda);
        }
    }
}
