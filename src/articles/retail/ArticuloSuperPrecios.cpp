/*
 * Works out and shows an article's prices: policy locks, freight, currency, mark-ups, the grid of
 * sale lists, and the competitor survey. DatosTab1 drives the tab in a fixed order, loading
 * MSFlexGrid6 through CargarListasDeVentas before it recalculates and compares with the draft. A
 * cell is edited in txtEditV; Enter validates it, puts it back in the grid and lets
 * CalculaUtilidadGrid derive price from mark-up or mark-up from price. The grid's text is the
 * working data, so most routines find columns by title and rows by their last two hidden columns.
 * The snapshots taken at the end of a load are what later tells an edited cell from an untouched
 * one.
 */
#include "ArticuloSuper.h"

#include <QCoreApplication>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "articles/rules/ListasDelGrupo.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/rules/PrecioArticulo.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// The price column of a configured class: "PRECIO1".."PRECIO8"; empty for anything else, so a
// configuration value never reaches a statement as text.
QString columnaClase(const QString& clase)
{
    bool ok = false;
    // " 3 " gives "PRECIO3"; "0", "9", "abc" and an empty text give an empty name. Callers take
    // the empty name as a class not configured and stop.
    const int n = clase.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 8 ? QStringLiteral("PRECIO%1").arg(n) : QString();
}

// The display name of a class: the configuration "NOM_PCLASE" and the number.
QString nombreClase(const QString& clase) { return Cfg(QStringLiteral("NOM_PCLASE") + clase.trimmed()); }

void fijaFilas(ArticuloSuper::Grilla& g, int filas)
{
    if (filas < 0)
        filas = 0;
    // Cuts or adds rows at the end until the count is exact, so the rows before keep their texts.
    // New rows are filled to Cols cells.
    while (g.Filas.size() > filas)
        g.Filas.removeLast();
    while (g.Filas.size() < filas) {
        QStringList f;
        for (int c = 0; c < g.Cols; ++c)
            f << QString();
        g.Filas << f;
    }
    // A current row that was cut off moves to the last one left, or to -1 when no row remains.
    if (g.Row >= filas)
        g.Row = filas - 1;
}

void fijaColumnas(ArticuloSuper::Grilla& g, int cols)
{
    // Every row is brought to the same length as Cols, so that a cell of any column exists in each
    // of them.
    g.Cols = cols;
    for (QStringList& f : g.Filas) {
        while (f.size() > cols)
            f.removeLast();
        while (f.size() < cols)
            f << QString();
    }
}

// The treatment of the grid routines: the general one, no buttons given, with the routine's name.
int trata(const ProgramError& e, const QString& rutina = QString())
{
    return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, rutina);
}

// The staged columns that DatosTab1 compares with the form. Each name serves twice, as a column in
// its SELECT and as the name of a form field, so an entry must exist in V_MA_PRECIOS_BORRADOR; one
// without a field on the form is passed over.
const char* const kDatosBorrador[] = {"UTILIDAD", "COSTO",  "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5",
                                      "PRECIO6",  "PRECIO7", "PRECIO8", "DTO1",    "DTO2",    "DTO3",    "DTO4",
                                      "DTO5",     "REC1",   "REC2",    "REC3",    "POLITICAPRECIOS", "IMPUESTOS",
                                      "TASAIVA"};

// A staged value (its stored text) and a grid cell (the operator's text): amounts compare as
// amounts (18 and 18.00 are one value), dates as dates, any other text as text, without regard to
// case.
bool mismoValor(const QString& borrador, const QString& celda)
{
    const ExtUtil& u = gExtUtil();
    Currency enCelda;
    // The two sides are read differently on purpose: the staged text in its stored form, the cell
    // in the operator's notation. If either is empty neither amounts nor dates are tried, so an
    // empty cell and a staged "0" count as different.
    if (!borrador.trimmed().isEmpty() && !celda.trimmed().isEmpty() && u.EsNumero(borrador) && ModFormato::LeeImporte(celda, enCelda))
        return u.ValorCurrency(borrador) == enCelda;
    if (!borrador.trimmed().isEmpty() && !celda.trimmed().isEmpty() && Rt::IsDate(borrador) && Rt::IsDate(celda))
        return Rt::CDate(borrador) == Rt::CDate(celda);
    return borrador.compare(celda, Qt::CaseInsensitive) == 0;
}

// A loaded cell: the trimmed text of the value; the offer dates as the operator types them.
QString textoCelda(const QVariant& v, bool fecha)
{
    if (fecha && !v.isNull() && Rt::IsDate(v))
        return Rt::CDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    return gExtUtil().ValorCampoTexto(v).trimmed();
}

} // namespace

// ---- price-policy locks -------------------------------------------------------------------------------

void ArticuloSuper::PoliticaEnabled()
{
    const QString codigo = Texto(QStringLiteral("PoliticaPrecios"));
    Campo* costo = CampoDe(QStringLiteral("Costo"));
    // The policy's row stays in RsPolitica. With no such policy, the cost and the eight prices are
    // all open to the operator.
    if (!gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), codigo, QStringLiteral("codigo"), &RsPolitica,
                             QVariant(8), QString(), true)) {
        costo->Enabled = true;
        for (int k = 1; k <= 8; ++k)
            CampoDe(QStringLiteral("Precio%1").arg(k))->Enabled = true;
        return;
    }
    const Recordset& rs = *RsPolitica;
    // A formula the policy does not carry (Null) leaves the value to the operator, as the token does.
    auto esToken = [&](const QString& columna, const QString& token) {
        const QVariant v = rs.field(columna);
        return v.isNull() || v.toString().compare(token, Qt::CaseInsensitive) == 0;
    };
    // The cost is open if the policy's formula is just the token <COSTO>, in any case, or Null.
    // Any other formula locks it.
    costo->Enabled = esToken(QStringLiteral("FCOSTO"), QStringLiteral("<COSTO>"));
    for (int k = 1; k <= 8; ++k) {
        // A price is locked for either of two reasons: its formula is something other than its own
        // token, or the policy ties it to another class by a number above zero. With fClase2 =
        // "<CLASE2>" and clase2 = 0, Precio2 can be typed; with clase2 = 1 it cannot.
        const bool formula = !esToken(QStringLiteral("fClase%1").arg(k), QStringLiteral("<CLASE%1>").arg(k));
        const bool porClase = gExtUtil().ValorDouble(rs.field(QStringLiteral("clase%1").arg(k))) > 0;
        CampoDe(QStringLiteral("Precio%1").arg(k))->Enabled = !(formula || porClase);
    }
}

// ---- freight and currency ---------------------------------------------------------------------------------

void ArticuloSuper::CalculaFlete()
{
    const QString tarifa = gExtUtil().LimitaLargo(Texto(QStringLiteral("IDTARIFAFLETE")), 4);
    // With no such tariff the description is cleared and the method leaves precio2 as it was.
    if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_TARIFAFLETE"), tarifa, QStringLiteral("IdTARIFAFLETE"), &RsAuxiliar,
                             QVariant(8), QString(), true)) {
        LblDescFlete.clear();
        return;
    }
    const Recordset& rs = *RsAuxiliar;
    const QString tipo = gExtUtil().ValorCampoTexto(rs.field(QStringLiteral("Tipo")));
    const QVariant importe = rs.field(QStringLiteral("Importe"));
    // The label is built in two parts. The parenthesis opened here is closed at the end, once the
    // rate and the quantity are known.
    LblDescFlete = gExtUtil().ValorCampoTexto(rs.field(QStringLiteral("Descripcion"))) + QStringLiteral(" (") + tipo;
    // Type M charges by volume and takes the quantity from the m3 field; any other type takes it
    // from kilos.
    const QString campoCantidad = tipo.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0 ? QStringLiteral("m3")
                                                                                               : QStringLiteral("kilos");
    const QString cantidad = Texto(campoCantidad);
    // Quantity times rate: 12.5 at a rate of 40 gives 500. The result is written over precio2 at
    // the articles' decimals, so this field is replaced each time a tariff is found.
    const Currency flete = ModFormato::ValorImporte(cantidad) * gExtUtil().ValorCurrency(importe);
    SetTexto(QStringLiteral("precio2"), Articulos::TextoImporte(flete, int(DecimalesArticulos)));
    LblDescFlete += QStringLiteral(" ") + amountText(gExtUtil().ValorCampoTexto(importe)) + QStringLiteral(" X ") + cantidad +
                    QStringLiteral(")");
}

void ArticuloSuper::CargaMoneda()
{
    auto usa = [] {
        return Cfg(QStringLiteral("UsaMultilesMonedas")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    };
    // The steps fail independently: a query error, for instance, does not keep the combo's
    // visibility from being set.
    RunIgnoringErrors({
        [&] { CmbMonedaVisible = usa(); },
        [&] {
            // Emptied before the setting is tested, so with several currencies switched off the
            // combo is left empty with nothing selected.
            CmbMoneda.Items.clear();
            CmbMoneda.ListIndex = -1;
        },
        [&] {
            if (!usa())
                return;
            RecordsetPtr rs;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS ORDER BY CODIGO"), rs);
            if (rs && rs->isOpen())
                for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                    CmbMoneda.Items << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))).trimmed().toUpper();
            gDB().CierraRecordset(rs);
            // The first currency is selected as the default, but only if there is one; otherwise
            // the index stays at -1.
            if (!CmbMoneda.Items.isEmpty())
                CmbMoneda.ListIndex = 0;
        },
        [&] { CmbMonedaVisible = usa(); },
    });
}

void ArticuloSuper::CargaMonedaCotizacion()
{
    CmbMonedaToolTip = QStringLiteral("Los Precios están expresados en la Moneda seleccionada");
    // The code is made from the position in the combo, which CargaMoneda fills in order of CODIGO,
    // and is not read from the table. The first entry gives " 1", and no selection gives " 0".
    MonedaSeleccionada = QStringLiteral(" ") + QString::number(CmbMoneda.ListIndex + 1);
}

void ArticuloSuper::CmbMoneda_Click()
{
    CargaMonedaCotizacion();
    // The flag marks the redisplay as a change of currency while MuestraArticulo runs. It is
    // lowered on the error path too, before the error goes on to the caller, so a failed redisplay
    // cannot leave it raised.
    CambiandoMoneda = true;
    try {
        MuestraArticulo();
    } catch (...) {
        CambiandoMoneda = false;
        throw;
    }
    CambiandoMoneda = false;
}

void ArticuloSuper::CmbMoneda_KeyDown(int /*KeyCode*/, int /*Shift*/) { CmbMoneda_Click(); }

// Discards the typed character, so the combo's text can be changed by choosing an entry but not by
// typing.
void ArticuloSuper::CmbMoneda_KeyPress(int& KeyAscii) { KeyAscii = 0; }

// ---- mark-up ---------------------------------------------------------------------------------------------

Currency ArticuloSuper::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                        bool pCalUtilidad, bool VentaCIVA) const
{
    // Returns a price or a mark-up depending on the flags, so the caller must know which it asked
    // for. Unless the sale includes VAT, iva keeps its default value and the rates are not looked
    // at.
    PrecioArticulo::Iva iva;
    if (VentaCIVA) {
        const int ex = IndiceCheck(QStringLiteral("Exento"));
        // A form without the Exento check box counts as not exempt.
        const bool exento = ex >= 0 && ChkFields[ex].Value != 0;
        iva = PrecioArticulo::IvaDe(true, exento, Currency::fromDouble(gExtUtil().ValorSingle(Texto(QStringLiteral("tasaiva")))),
                                    Currency::fromDouble(float(PorcentajeIva)));
    }
    // Respecting the mark-up, a mark-up gives the price, whichever way the caller asked.
    if (!pCalUtilidad || (!pUtilidad.isZero() && mRespetarMKUP)) return PrecioArticulo::Precio(pBase, pUtilidad, iva);
    // The price without VAT as the grid would show it: at the articles' decimals.
    return PrecioArticulo::Margen(pFinal, pBase, iva, PrecioArticulo::Decimales(int(DecimalesArticulos)));
}

bool ArticuloSuper::VentaEnPanelCosto() const
{
    // The insurance is always class 3 (the cost correction writes it there); the list price is the
    // supplier-list class.
    const int clase = int(Rt::Val(ClaseVenta));
    // The blank test comes first because a blank class reads as 0 and would otherwise match a
    // blank sale class.
    return clase == 3 || (!ClaseListaProveedor.trimmed().isEmpty() && clase == int(Rt::Val(ClaseListaProveedor)));
}

void ArticuloSuper::CalculaUtilidadGrid()
{
    // While the article is being saved the grid is left alone, since its texts are what the save
    // writes.
    if (Grabando)
        return;
    // A negative value means the setting has not been read yet, so the configuration is consulted
    // once. A setting of 0 or none falls back to the articles' decimals.
    if (DecimalesMarkup < 0) {
        DecimalesMarkup = gExtUtil().ValorDouble(Cfg(QStringLiteral("CantidadDecimalesMarkup")));
        if (DecimalesMarkup == 0)
            DecimalesMarkup = DecimalesArticulos;
    }
    const int decPrecio = int(DecimalesArticulos), decMarkup = int(DecimalesMarkup);
    StepRunner pasos([](const ProgramError& e) { return trata(e); });
    int c = -1, m = -1, iva = -1;
    Currency costo;
    pasos.step([&] {
        c = ColGrid(NombreClaseVenta);
        m = ColGrid(QStringLiteral("MK REAL"));
        iva = ColGrid(QStringLiteral("ConIVA"));
        costo = ModFormato::ValorImporte(Texto(QStringLiteral("Costo")));
    });
    if (!pasos.run())
        return;
    // Without a cost there is no base for a mark-up, so the rows are not recalculated; the
    // rounding at the end still runs.
    if (!costo.isZero()) {
        for (int i = 1; i < MSFlexGrid6.Rows(); ++i) {
            StepRunner fila([](const ProgramError& e) { return trata(e); });
            fila.step([&, i] {
                // Column 2 is the real mark-up, and a row with none there is skipped. The return
                // leaves just this row's step, and the loop goes on with the next row.
                if (MSFlexGrid6.TextMatrix(i, 2).trimmed().isEmpty())
                    return;
                // A title missing from the header is reported as an error for the row, before a
                // column of -1 could be used.
                if (c < 0 || m < 0 || iva < 0)
                    throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("CalculaUtilidadGrid"));
                const Currency costoFila = ModFormato::ValorImporte(Texto(QStringLiteral("Costo")));
                const Currency mk = ModFormato::ValorImporte(MSFlexGrid6.TextMatrix(i, m));
                const Currency precio = ModFormato::ValorImporte(MSFlexGrid6.TextMatrix(i, c));
                const bool conIva = ModFormato::EsVerdadero(MSFlexGrid6.TextMatrix(i, iva), true);
                auto markupDesdePrecio = [&](int dec) {
                    // Zero is passed as the mark-up on purpose: with the row's own mark-up and
                    // mRespetarMKUP on, CalPorcUtilidad would return a price, and that price would
                    // land in the mark-up column.
                    const Currency x = CalPorcUtilidad(costoFila, Currency(), precio, true, conIva);
                    MSFlexGrid6.SetTextMatrix(i, m, ModFormato::FmtMoneda(x, dec, false, 0));
                };
                // The current column decides the direction. On the mark-up column the price
                // follows from the mark-up, but it is written only while that cell is being
                // edited; merely standing on it leaves the row unchanged.
                if (MSFlexGrid6Col == m) {
                    const Currency x = CalPorcUtilidad(costoFila, mk, precio, false, conIva);
                    if (mEditandoMkReal)
                        MSFlexGrid6.SetTextMatrix(i, c, ModFormato::FmtMoneda(x, decPrecio, false, 0));
                } else if (!mk.isZero() && mRespetarMKUP) {
                    // The mark-up is being respected here. If the sale price is allowed to
                    // prevail, the mark-up is worked out from it; if not, the price is rebuilt
                    // from the mark-up.
                    if (VentaSobreMkupActivo) {
                        markupDesdePrecio(decMarkup);
                    } else {
                        // Asks with pCalUtilidad true but gets a price, because the mark-up is not
                        // zero and mRespetarMKUP is on. That is why the result goes to the price
                        // column.
                        const Currency x = CalPorcUtilidad(costoFila, mk, precio, true, conIva);
                        MSFlexGrid6.SetTextMatrix(i, c, ModFormato::FmtMoneda(x, decPrecio, false, 0));
                    }
                } else if (mRespetarMKUP) {
                    // A respected mark-up of zero means selling at cost: with a cost of 100 the
                    // price becomes 100, unless the sale price prevails and gives the mark-up.
                    if (VentaSobreMkupActivo)
                        markupDesdePrecio(decMarkup);
                    else
                        MSFlexGrid6.SetTextMatrix(i, c, ModFormato::FmtMoneda(costoFila, decPrecio, false, 0));
                } else {
                    // The mark-up is not being respected here, so the price stands and the mark-up
                    // is derived from it.
                    const Currency x = CalPorcUtilidad(costoFila, mk, precio, true, conIva);
                    MSFlexGrid6.SetTextMatrix(i, m, ModFormato::FmtMoneda(x, decPrecio, false, 0));
                }
            });
            if (!fila.run())
                return;
        }
    }
    // Rounding comes last and works on the prices just written; the mark-ups are not worked out
    // again from the rounded price.
    RedondeaPrecios();
}

// ---- the sale price-list grid -------------------------------------------------------------------------

int ArticuloSuper::ColGrid(const QString& Titulo) const
{
    // Looks in the header row and returns the first match. -1 means there is no such column, also
    // while the header has not been written yet, so callers must test for it before reading a
    // cell.
    for (int c = 0; c < MSFlexGrid6.Cols; ++c)
        if (IgualRecortado(MSFlexGrid6.TextMatrix(0, c), Titulo))
            return c;
    return -1;
}

int ArticuloSuper::IndiceGrid6(const QString& Titulo) const
{
    // A missing title gives the column count, one past the last column, where ColGrid gives -1.
    // The two results need different tests.
    const int c = ColGrid(Titulo);
    return c < 0 ? MSFlexGrid6.Cols : c;
}

void ArticuloSuper::CargarListasDeVentas(const QString& Grupo)
{
    Grilla& g = MSFlexGrid6;
    // An empty Grupo shows one row per group; a name opens that group into its lists. What was
    // read before is dropped first, so a load that stops early leaves no rows or snapshots of
    // another article.
    g.Limpia(2, 10);
    LeidoListas.clear();
    LeidoGrupos.clear();
    // Column 1 is the theoretical mark-up. Standing there keeps the recalculation during the load
    // out of the branch meant for the real mark-up column.
    MSFlexGrid6Col = 1;
    MSFlexGrid6Anchos.clear();
    bool cabeceraPendiente = true;
    const QString colVenta = columnaClase(ClaseVenta), colCompulsa = columnaClase(ClaseCompulsa),
                  colSugerido = columnaClase(ClaseSugerida), colOferta = columnaClase(ClaseOferta);
    // All four classes must be configured from 1 to 8, since their column names go straight into
    // the statement. If one is not, the grid stays cleared.
    if (colVenta.isEmpty() || colCompulsa.isEmpty() || colSugerido.isEmpty() || colOferta.isEmpty())
        return;
    MSFlexGrid6Visible = true;
    g.Limpia(2, 10);

    const QString codigo = Q(gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25));
    // True for the starting view, in which the groups are collapsed.
    const bool agrupado = Grupo.trimmed().isEmpty();

    // The statement's columns and, beside them, the titles the header shows.
    QStringList titulos;
    auto columnas = [&](const QString& nombre, bool conCantidades, const char* clase) {
        // Titles and selected columns are built side by side and must keep the same order, because
        // cells are filled by position. Fixed places are used elsewhere: 0 the name, 2 the real
        // mark-up, 4 to 6 the other prices, 7 and 8 the offer dates, and the last two the row type
        // and the ID.
        titulos = QStringList{QStringLiteral("LISTA O GRUPO"), QStringLiteral("MKTEORICO"), QStringLiteral("MK REAL"),
                              NombreClaseVenta, nombreClase(ClaseCompulsa).trimmed() + QStringLiteral(" "),
                              nombreClase(ClaseSugerida).trimmed() + QStringLiteral(" "),
                              nombreClase(ClaseOferta).trimmed() + QStringLiteral(" "), QStringLiteral("Oferta_Desde"),
                              QStringLiteral("Oferta_Hasta")};
        QString s = QStringLiteral("SELECT a.%1 AS [LISTA O GRUPO], a.MKTEORICO, a.UTILIDAD, a.%2, a.%3, a.%4, a.%5, "
                                   "a.FhOfertaDesde AS Oferta_Desde, a.FhOfertaHasta AS Oferta_Hasta, ")
                        .arg(nombre, colVenta, colCompulsa, colSugerido, colOferta);
        if (conCantidades) {
            const bool porDescuento = Cfg(QStringLiteral("OfertaPorDescuento")).trimmed().compare(
                                          QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            // Offers by discount change only the titles; the four columns read are the same. Code
            // that maps titles back to columns has to know both sets.
            titulos << (porDescuento ? QStringList{QStringLiteral("Cant. 1"), QStringLiteral("% Desc. 1"),
                                                   QStringLiteral("Cant. 2"), QStringLiteral("% Desc. 2")}
                                     : QStringList{QStringLiteral("CantidadOf2"), QStringLiteral("Precio9"),
                                                   QStringLiteral("CantidadOf3"), QStringLiteral("Precio10")});
            s += QStringLiteral("b.CantidadOf2, b.Precio9, b.CantidadOf3, b.Precio10, ");
        }
        // The row type gets a blank title, as its column is hidden. It holds L for a list and G
        // for a group.
        titulos << QStringLiteral("ConIVA") << QString() << QStringLiteral("ID");
        s += QStringLiteral("a.ConIVA, '%1' AS TIPOFILA, a.ID FROM VT_MA_PRECIOS2 a").arg(QLatin1String(clase));
        if (conCantidades)
            s += QStringLiteral(" LEFT JOIN VT_MA_PRECIOS_ARTICULOS b ON a.IDARTICULO = b.IdArticulo AND a.IdLista = "
                                "b.IdLista AND a.TipoLista = b.TipoLista");
        s += QStringLiteral(" WHERE a.IDARTICULO = ") + codigo +
             QStringLiteral(" AND a.TipoLista = 'V' AND a.ACTUALIZABASE <> 1 AND ");
        return s;
    };

    auto cargaFilas = [&](const QString& sentencia, bool modoGrupo) {
        StepRunner pasos([](const ProgramError& e) { return trata(e, QStringLiteral("CargarListasDeVentas")); });
        RecordsetPtr rs;
        // A load that found rows leaves two blank ones at the end, and one is removed so the next
        // load goes on right after the data. With three lists the grid grows from 2 rows to 5 and
        // then 6; cut to 5, the next row is written at index 4, just below the third list.
        pasos.step([&] {
            if (!cabeceraPendiente)
                fijaFilas(g, g.Rows() - 1);
        });
        // A failing statement is treated by the data layer itself.
        pasos.step([&] { gDB().AbrirRecordset(sentencia, rs); });
        pasos.step([&] {
            // Returning here also skips the blank row added at the end, so a load with no rows
            // leaves the grid as the step before it did.
            if (!rs || !rs->isOpen() || rs->recordCount() == 0)
                return;
            QString anterior;
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                if (modoGrupo) {
                    // A row whose group name equals the one just before it is skipped, so
                    // consecutive lists of a group share one grid row, which shows the values of
                    // the first.
                    const QString nombre = gExtUtil().ValorCampoTexto(rs->value(0));
                    const bool repetido = nombre.compare(anterior, Qt::CaseInsensitive) == 0;
                    anterior = nombre;
                    if (repetido)
                        continue;
                }
                // The header waits for the first row found in either load, because the number of
                // columns depends on the statement. An article without lists keeps the cleared
                // grid with no titles.
                if (cabeceraPendiente) {
                    fijaColumnas(g, titulos.size());
                    for (int i = 0; i < titulos.size(); ++i)
                        g.SetTextMatrix(0, i, titulos[i]);
                    AjustaColumnasListas();
                    cabeceraPendiente = false;
                }
                // The last row is the blank one waiting to be filled; a new one is added after it
                // once the row is complete.
                const int fila = g.Rows() - 1;
                // A list's row as read; a group's row writes several lists, each as read.
                if (modoGrupo) {
                    ListasDelGrupo::Lee(codigo, gExtUtil().ValorCampoTexto(rs->value(0)).trimmed(), LeidoGrupos);
                } else if (gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("TIPOFILA"))).trimmed() == QLatin1String("L")) {
                    // Keyed by the ID of the price row, so that what was read can be matched to
                    // the row it came from.
                    RegistroLeido& r = LeidoListas[textoCelda(rs->field(QStringLiteral("ID")), false).trimmed()];
                    r.Toma(*rs, QStringLiteral("V_MA_PRECIOS"),
                           QStringLiteral("Id = ") + QString::number(rs->field(QStringLiteral("ID")).toLongLong()));
                    // The statement returns the two offer dates under other names, so they are
                    // handed over here under their stored column names.
                    r.Supone(QStringLiteral("FhOfertaDesde"), rs->field(QStringLiteral("Oferta_Desde")));
                    r.Supone(QStringLiteral("FhOfertaHasta"), rs->field(QStringLiteral("Oferta_Hasta")));
                }
                // Bounded by both counts, so a difference between the statement and the header
                // cannot write outside the grid.
                for (int i = 0; i < rs->fieldCount() && i < g.Cols; ++i) {
                    const QString t = textoCelda(rs->value(i), i == 7 || i == 8);
                    // The survey, suggested and offer prices as the sale price shows (exactly: the
                    // grid's text is what a save writes).
                    const bool precio = i >= 4 && i <= 6 && !t.isEmpty();
                    g.SetTextMatrix(fila, i, precio ? Articulos::TextoImporte(gExtUtil().ValorCurrency(t), int(DecimalesArticulos)) : t);
                }
                // Raised only around this calculation, so the stored sale price can prevail over
                // the mark-up while loading. The calculation covers all rows loaded so far, not
                // just the new one.
                VentaSobreMkupActivo = RespetaVentaSobreMarkUp;
                CalculaUtilidadGrid();
                VentaSobreMkupActivo = false;
                fijaFilas(g, g.Rows() + 1);
            }
            fijaFilas(g, g.Rows() + 1);
        });
        pasos.run();
        gDB().CierraRecordset(rs);
    };

    if (agrupado) {
        cargaFilas(columnas(QStringLiteral("NOMBRE"), true, "L") +
                       QStringLiteral("(a.GRUPO IS NULL OR a.GRUPO = '') ORDER BY a.idlista, a.nombre"),
                   false);
        cargaFilas(columnas(QStringLiteral("GRUPO"), true, "G") +
                       QStringLiteral("(a.GRUPO IS NOT NULL OR a.GRUPO <> '') ORDER BY a.nombre"),
                   true);
    } else {
        // The opened group's lists appear as single rows beside the lists without a group, while
        // the other groups stay as one row each.
        const QString grupo = Q(Grupo);
        cargaFilas(columnas(QStringLiteral("NOMBRE"), false, "L") +
                       QStringLiteral("(a.GRUPO IS NULL OR a.GRUPO = '' OR a.GRUPO = %1)").arg(grupo),
                   false);
        cargaFilas(columnas(QStringLiteral("GRUPO"), false, "G") +
                       QStringLiteral("(a.GRUPO IS NOT NULL AND a.GRUPO <> '' AND a.GRUPO <> %1)").arg(grupo),
                   true);
    }
    // The article's drafts of its lists as they stand now (the draft save compares with them).
    LeidoBorrador.clear();
    // Read only in draft mode; a failure leaves the record empty and does not spoil the loaded
    // grid.
    if (pBorrador)
        RunIgnoringErrors({[&] { ListasDelGrupo::LeeBorradores(codigo, LeidoBorrador); }});
    FilasListasLeidas.clear();
    m_origenesListas.clear();
    // The snapshot is taken after the recalculation, so mark-ups and prices that the load itself
    // adjusted do not look like edits. Any later difference from it counts as a change.
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList fila;
        for (int c = 0; c < g.Cols; ++c)
            fila << g.TextMatrix(r, c);
        FilasListasLeidas.insert(ClaveFilaListas(g, r), fila);
    }
}

QString ArticuloSuper::condicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista)
{
    return ListasDelGrupo::CondicionBorrador(idArticulo, tipo, idLista);
}

QString ArticuloSuper::ClaveFilaListas(const Grilla& g, int Fila)
{
    // Name and row type together, as in "MINORISTA|L", so a list and a group of the same name do
    // not share a key. Blanks and case are ignored. The grid needs at least two columns.
    return g.TextMatrix(Fila, 0).trimmed().toUpper() + QLatin1Char('|') + g.TextMatrix(Fila, g.Cols - 2).trimmed().toUpper();
}

QString ArticuloSuper::ColumnaListaDe(const QString& Titulo) const
{
    // Position k in NOM_PCLASE gives the price column k + 1, so the third name leads to PRECIO3.
    // Unnamed classes are skipped, or a blank title would match one of them.
    for (int k = 0; k < 8; ++k)
        if (!NOM_PCLASE[k].trimmed().isEmpty() && IgualRecortado(Titulo, NOM_PCLASE[k]))
            return QStringLiteral("PRECIO%1").arg(k + 1);
    if (IgualRecortado(Titulo, QStringLiteral("MK REAL")))
        return QStringLiteral("UTILIDAD");
    if (IgualRecortado(Titulo, QStringLiteral("MKTEORICO")))
        return QStringLiteral("MKTEORICO");
    // An empty result means the title is none of these columns; callers then try their own titles
    // or leave the cell out.
    return QString();
}

bool ArticuloSuper::ConfirmaNivelarGrupos()
{
    const Grilla& g = MSFlexGrid6;
    // Only where the save writes the lists themselves (the draft stages a group row as one).
    if (!MSFlexGrid6Visible || !FrmPreciosEnabled || pBorrador || g.Cols < 3 || !(EsAlta || PuedeModificarPrecios))
        return true;
    const QString codigo = Q(gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25));
    const bool porDescuento = IgualRecortado(Cfg(QStringLiteral("OfertaPorDescuento")).trimmed(), QStringLiteral("SI"));
    const int colVenta = ColGrid(NombreClaseVenta);
    // Stops before the closing columns that are not written as prices. With quantities the grid
    // has 16 columns and the limit is 12, the last quantity or discount; without them it has 12
    // columns and the limit is 8, the offer's end date.
    const int ultima = qMin(12, g.Cols - 4);
    for (int i = 1; i < g.Rows(); ++i) {
        if (!IgualRecortado(g.TextMatrix(i, g.Cols - 2).trimmed(), QStringLiteral("G")))
            continue;
        // A group row that is not in the snapshot gives an empty list, and then all its columns
        // count as changed.
        const QStringList antes = FilasListasLeidas.value(ClaveFilaListas(g, i));
        auto cambiada = [&](int c) { return !(c < antes.size() && antes[c] == g.TextMatrix(i, c)); };
        // Every column the save writes to the group's lists (the same rule as the save's).
        QList<ListasDelGrupo::Nivel> niveles;
        for (int c = 1; c <= ultima; ++c) {
            if (!cambiada(c))
                continue;
            const QString titulo = g.TextMatrix(0, c).trimmed();
            QString columna = ColumnaListaDe(titulo);
            if (IgualRecortado(titulo, QStringLiteral("Oferta_Desde")))
                columna = QStringLiteral("FhOfertaDesde");
            else if (IgualRecortado(titulo, QStringLiteral("Oferta_Hasta")))
                columna = QStringLiteral("FhOfertaHasta");
            for (const char* n : {"CantidadOf2", "CantidadOf3", "Precio9", "Precio10"})
                if (IgualRecortado(titulo, QLatin1String(n)))
                    columna = QLatin1String(n);
            if (porDescuento) {
                // These titles exist only when offers go by discount, and they lead to the same
                // four stored columns as the plain titles above.
                if (IgualRecortado(titulo, QStringLiteral("Cant. 1")))
                    columna = QStringLiteral("CantidadOf2");
                else if (IgualRecortado(titulo, QStringLiteral("Cant. 2")))
                    columna = QStringLiteral("CantidadOf3");
                else if (IgualRecortado(titulo, QStringLiteral("% Desc. 1")))
                    columna = QStringLiteral("precio9");
                else if (IgualRecortado(titulo, QStringLiteral("% Desc. 2")))
                    columna = QStringLiteral("precio10");
            }
            if (columna.isEmpty())
                continue;
            // The real mark-up goes only with the row's sale price.
            if (columna == QLatin1String("UTILIDAD") && (colVenta < 0 || !cambiada(colVenta)))
                continue;
            niveles << ListasDelGrupo::Nivel{columna, titulo, g.TextMatrix(i, c)};
        }
        // One question per group row, with the columns changed in it. The first refusal ends the
        // check with false, and the groups after it are not asked about.
        if (!ListasDelGrupo::ConfirmaNivelar(codigo, g.TextMatrix(i, 0).trimmed(), niveles, int(DecimalesArticulos)))
            return false;
    }
    return true;
}

void ArticuloSuper::AjustaColumnasListas()
{
    const Grilla& g = MSFlexGrid6;
    MSFlexGrid6Anchos = QVector<int>(g.Cols, 0);
    auto ancho = [this](int letras) {
        const QString x(letras, QLatin1Char('X'));
        // Without a measuring hook each letter counts as 120 units. The text measured is a run of
        // X, a wide letter, so ordinary text fits.
        return TextWidth ? TextWidth(x) : letras * 120;
    };
    for (int i = 1; i < g.Cols; ++i) {
        // Starts from the title's length and grows with the longest cell. A cell that reads VENTA
        // sets the count to 10, and a longer text further down can still raise it.
        int n = int(g.TextMatrix(0, i).size());
        for (int j = 0; j < g.Rows(); ++j) {
            const QString t = g.TextMatrix(j, i);
            if (t.size() > n)
                n = int(t.size());
            if (t.compare(QLatin1String("VENTA"), Qt::CaseInsensitive) == 0)
                n = 10;
        }
        // Short columns get a margin and long ones are trimmed: at 120 units a letter, 8 letters
        // give 960 + 100 = 1060 and 25 give 3000 - 100 = 2900.
        MSFlexGrid6Anchos[i] = ancho(n) + (n < 20 ? 100 : -100);
    }
    if (g.Cols > 0)
        MSFlexGrid6Anchos[0] = 2000;
    if (g.Cols > 1) {
        // The row type and the ID have no width, so the operator does not see them, but their
        // cells remain and other methods read them.
        MSFlexGrid6Anchos[g.Cols - 1] = 0;
        MSFlexGrid6Anchos[g.Cols - 2] = 0;
    }
}

void ArticuloSuper::RedondeaPrecios()
{
    const int c = ColGrid(NombreClaseVenta);
    if (c < 0)
        return;
    // Rows are rounded one by one with errors ignored, so a price that cannot be handled does not
    // stop the rows after it. A row with no real mark-up is left as it is, as in
    // CalculaUtilidadGrid.
    for (int i = 1; i < MSFlexGrid6.Rows(); ++i)
        RunIgnoringErrors({[&] {
            if (MSFlexGrid6.TextMatrix(i, 2).trimmed().isEmpty())
                return;
            const Currency p = Articulos::RedondeaPrecio(ModFormato::ValorImporte(MSFlexGrid6.TextMatrix(i, c)));
            MSFlexGrid6.SetTextMatrix(i, c, Articulos::TextoImporte(p, int(DecimalesArticulos)));
        }});
}

void ArticuloSuper::cmdDesagrupar_Click()
{
    cmdDesagruparVisible = false;
    // Column 0 of the current row holds the group's name; passing it reloads the whole grid with
    // that group opened into its lists.
    CargarListasDeVentas(MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, 0));
}

// ---- editing the grid ---------------------------------------------------------------------------------

void ArticuloSuper::TextPropiedadesV(Campo& Texto, int Columna)
{
    // Sets the Tag as well as the title and length, so the editor's kind follows the column. The
    // set-up used on entering a cell leaves the Tag as it was.
    Texto.DataField = MSFlexGrid6.TextMatrix(0, Columna);
    if (IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Desde")) || IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Hasta"))) {
        Texto.MaxLength = 10;
        Texto.Tag = QStringLiteral("Fecha");
    } else if (IgualRecortado(Texto.DataField, QStringLiteral("PoliticaPrecios"))) {
        Texto.MaxLength = 4;
        Texto.Tag = QStringLiteral("V_Ta_PoliticaPrecios");
    } else {
        Texto.MaxLength = 0;
        Texto.Tag.clear();
    }
}

namespace {
// The shared editor set-up for this grid: the column's title and its length, the lookup kept.
void propiedadesEditor(ArticuloSuper& f, int columna)
{
    f.txtEditV.DataField = f.MSFlexGrid6.TextMatrix(0, columna);
    const bool fecha = IgualRecortado(f.txtEditV.DataField, QStringLiteral("Oferta_Desde")) ||
                       IgualRecortado(f.txtEditV.DataField, QStringLiteral("Oferta_Hasta"));
    // Ten characters are what a date such as 31/12/2024 takes.
    f.txtEditV.MaxLength = fecha ? 10 : 0;
}
} // namespace

bool ArticuloSuper::ColEdit(int /*col*/, int Row)
{
    // A row with no list name, such as the blank ones at the end of the grid, cannot be edited.
    if (MSFlexGrid6.TextMatrix(Row, 0).isEmpty())
        return false;
    txtEditV.DataField = txtEditV.DataField.trimmed();
    // The decision rests on the editor's DataField, not on the column passed in, so the editor
    // must be set up for the cell before this is called.
    const QString campo = txtEditV.DataField;
    for (const char* no : {"LISTA O GRUPO", "ID", "POLITICAPRECIOS", "ConIva"})
        if (campo.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    // The cost and the class prices stay editable: no class is barred from the grid.
    return true;
}

void ArticuloSuper::UpdateaCampo(Campo& txt, bool Prim)
{
    // Works on the grid's current row, and a row without an ID has no stored price to update. The
    // field is only added to the pending statement here; running it is left to the caller.
    if (MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, MSFlexGrid6.Cols - 1).trimmed().isEmpty())
        return;
    StepRunner pasos([](const ProgramError& e) { return trata(e, QStringLiteral("UpdateaCampo")); });
    QString campo = txt.DataField.trimmed();
    QString columna;
    bool numero = true;
    pasos.step([&] {
        // The configured class names are tried before the fixed titles, so a title that matches
        // both is taken as a price class.
        for (int k = 0; k < 8 && columna.isEmpty(); ++k)
            if (IgualRecortado(campo, NOM_PCLASE[k]))
                columna = QStringLiteral("PRECIO%1").arg(k + 1);
        if (!columna.isEmpty())
            return;
        if (IgualRecortado(campo, QStringLiteral("Oferta_Desde"))) {
            columna = QStringLiteral("FhOfertaDesde");
            numero = false;
        } else if (IgualRecortado(campo, QStringLiteral("Oferta_Hasta"))) {
            columna = QStringLiteral("FhOfertaHasta");
            numero = false;
        } else if (IgualRecortado(campo, QStringLiteral("MK REAL"))) {
            columna = QStringLiteral("UTILIDAD");
        } else {
            // These titles are already the names of the stored columns, so they go through
            // unchanged.
            for (const char* n : {"COSTO", "MKTEORICO", "CantidadOf2", "CantidadOf3", "Precio9", "Precio10"})
                if (IgualRecortado(campo, QLatin1String(n)))
                    columna = QLatin1String(n);
        }
        // Inside the save's transaction the notice does not wait for an answer: nothing is held.
        if (columna.isEmpty() && WriteTransactionOpen())
            Operator().notice(QStringLiteral("No se puede Actualizar el campo ") + campo, QStringLiteral("Aviso al operador"));
        else if (columna.isEmpty())
            MsgBox(QStringLiteral("No se puede Actualizar el campo ") + campo, MsgBoxStyle::Information,
                   QStringLiteral("Aviso al operador"));
    });
    pasos.step([&] {
        // A title with no column was reported in the step before and adds nothing to the
        // statement.
        if (columna.isEmpty())
            return;
        QString valor = txt.Texto.trimmed();
        if (numero) {
            // The cell's text is the operator's; the statement takes the stored form.
            Currency importe;
            // An emptied number goes as 0, so clearing a price cell sets it to zero and does not
            // leave the old one. An emptied date goes as the word NULL.
            if (valor.isEmpty())
                valor = QStringLiteral("0");
            else if (ModFormato::LeeImporte(valor, importe))
                valor = importe.toString();
        } else if (valor.isEmpty()) {
            valor = QStringLiteral("NULL");
        } else if (Rt::IsDate(valor)) {
            // A date goes in the one form every server reads the same way.
            valor = Rt::CDate(valor).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        // The mark tells how the value is written: "@" for a number, a quote for a date.
        ModSQL::AgregaCampoSQL(columna, valor, numero ? QStringLiteral("@") : QStringLiteral("'"), Prim);
    });
    pasos.step([] { QCoreApplication::processEvents(); });
    pasos.run();
}

void ArticuloSuper::MSFlexGrid6_Click()
{
    ControlActivo = &txtEditV;
    // Until the first click on the grid MuestraCompulsa shows nothing, so moving through cells
    // while the form is filled runs no survey queries.
    ClickEnGrillaListas = true;
    TextPropiedadesV(txtEditV, MSFlexGrid6Col);
}

void ArticuloSuper::MSFlexGrid6_EnterCell()
{
    ControlActivo = &txtEditV;
    propiedadesEditor(*this, MSFlexGrid6Col);
    // The survey and the offer belong to the row, so they are refreshed each time a cell is
    // entered.
    MuestraCompulsa();
}

void ArticuloSuper::MSFlexGrid6_KeyDown()
{
    ControlActivo = &txtEditV;
    propiedadesEditor(*this, MSFlexGrid6Col);
}

bool ArticuloSuper::MSFlexGrid6_KeyPress(int KeyAscii)
{
    ControlActivo = &txtEditV;
    propiedadesEditor(*this, MSFlexGrid6Col);
    // The editor was set up for this cell just above, which ColEdit needs. The result tells
    // whether the editor was opened.
    if (!ColEdit(MSFlexGrid6Col, MSFlexGrid6.Row)) {
        // A refused cell passes the selection on to the next one.
        if (MSFlexGrid6Col < MSFlexGrid6.Cols - 1)
            ++MSFlexGrid6Col;
        return false;
    }
    // A printable character replaces the cell's text and starts a new one. A space or a control
    // key opens the editor on the existing text, which is how a double click, sent as 32, edits
    // what is there.
    if (KeyAscii < 0 || KeyAscii > 32)
        txtEditV.Texto = QString(QChar(KeyAscii));
    else
        txtEditV.Texto = MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, MSFlexGrid6Col);
    txtEditVVisible = true;
    propiedadesEditor(*this, MSFlexGrid6Col);
    return true;
}

bool ArticuloSuper::MSFlexGrid6_DblClick()
{
    ControlActivo = &txtEditV;
    return MSFlexGrid6_KeyPress(32);
}

void ArticuloSuper::MSFlexGrid6_GotFocus()
{
    ControlActivo = &txtEditV;
    propiedadesEditor(*this, MSFlexGrid6Col);
    // Coming back to the grid closes an open editor and keeps its text. txtEditV_KeyDown relies on
    // this to put the typed value in the cell.
    MSFlexGrid6_LeaveCell();
}

void ArticuloSuper::MSFlexGrid6_LeaveCell()
{
    // With the editor closed its text belongs to some earlier cell, so nothing is copied. The text
    // goes to the current row and column, so this has to run before the selection moves.
    if (!txtEditVVisible)
        return;
    MSFlexGrid6.SetTextMatrix(MSFlexGrid6.Row, MSFlexGrid6Col, txtEditV.Texto);
    txtEditVVisible = false;
}

void ArticuloSuper::MSFlexGrid6_RowColChange()
{
    // The button to open a group shows only when the selection is on the name of a group row.
    cmdDesagruparVisible = MSFlexGrid6Col == 0 && MSFlexGrid6.Cols >= 2 &&
                           MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, MSFlexGrid6.Cols - 2)
                                   .compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
}

void ArticuloSuper::txtEditV_GotFocus()
{
    propiedadesEditor(*this, MSFlexGrid6Col);
    ControlActivo = &txtEditV;
}

void ArticuloSuper::txtEditV_KeyDown(int KeyCode, int /*Shift*/)
{
    ControlActivo = &txtEditV;
    TextPropiedadesV(txtEditV, MSFlexGrid6Col);
    if (!gExtForm().EsTeclaAceptar(KeyCode))
        return;
    // The cell typed is the operator's; what its rules change in its row comes from it, and they
    // change no other row.
    Grilla& g = MSFlexGrid6;
    // The position is kept because the column moves on before the closing step below runs.
    const int filaTecleada = g.Row, colTecleada = MSFlexGrid6Col;
    const QVector<QStringList> antes = g.Filas;
    const QString textoAntes = g.TextMatrix(filaTecleada, colTecleada);
    // Its destructor runs on whichever way the method ends, so the comparison with the grid as it
    // was is made once all the rules have acted, even when the value is refused.
    struct AlSalir {
        std::function<void()> f;
        ~AlSalir() { f(); }
    } origenes{[&] {
        // If the number of rows has changed the grid was loaded again, and the old rows can no
        // longer be compared one to one.
        if (g.Filas.size() != antes.size() || filaTecleada < 1 || filaTecleada >= g.Rows())
            return;
        const bool tecleada = g.TextMatrix(filaTecleada, colTecleada) != textoAntes;
        const QString origen = rotuloCelda(filaTecleada, colTecleada);
        if (tecleada)
            m_origenesListas.insert(claveCelda(g, filaTecleada, colTecleada), origen);
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 1; c < g.Cols; ++c) {
                // The typed cell was dealt with above, and an unchanged cell needs nothing.
                if ((r == filaTecleada && c == colTecleada) || g.TextMatrix(r, c) == antes[r].value(c))
                    continue;
                // A change in the typed row is kept with the typed cell as its origin. Anything
                // else goes back to its old text: CalculaUtilidadGrid recalculates the whole grid,
                // and without this an edit in row 2 could also move the price in row 5.
                if (r == filaTecleada && tecleada)
                    m_origenesListas.insert(claveCelda(g, r, c), origen);
                else
                    g.SetTextMatrix(r, c, antes[r].value(c));
            }
    }};
    // Set before the recalculation, which writes the price from the mark-up only while this is
    // true.
    mEditandoMkReal = IgualRecortado(txtEditV.DataField, QStringLiteral("MK REAL"));
    CampoValida(*ControlActivo);
    // Enter: back to the grid (the editor's text lands in the cell unless leaving it is refused),
    // the mark-ups follow an edit of the real mark-up or of the sale price, then the next cell.
    if (!ErrorValidacion && !txtEditV_Validate()) {
        // The editor's text has to reach the cell first, because the recalculation reads the grid
        // and not the editor.
        MSFlexGrid6_GotFocus();
        const QString titulo = MSFlexGrid6.TextMatrix(0, MSFlexGrid6Col);
        if (IgualRecortado(titulo, QStringLiteral("MK REAL"))) {
            CalculaUtilidadGrid();
        } else if (IgualRecortado(titulo, NombreClaseVenta)) {
            // After typing a sale price, the setting may let that price prevail, so that the
            // mark-up gives way. The flag is lowered at once so that other recalculations keep the
            // usual direction.
            VentaSobreMkupActivo = RespetaVentaSobreMarkUp;
            CalculaUtilidadGrid();
            VentaSobreMkupActivo = false;
        }
        if (MSFlexGrid6Col < MSFlexGrid6.Cols - 1)
            ++MSFlexGrid6Col;
    }
    mEditandoMkReal = false;
}

int ArticuloSuper::txtEditV_KeyPress(int KeyAscii)
{
    const bool fecha = IgualRecortado(txtEditV.DataField, QStringLiteral("Oferta_Hasta")) ||
                       IgualRecortado(txtEditV.DataField, QStringLiteral("Oferta_Desde"));
    if (fecha) {
        // Adds the slashes as the digits come: 25122024 typed straight on becomes 25/12/2024.
        // Backspace is exempt, or deleting back to two or five characters would put the slash in
        // again.
        if (KeyAscii != 8 && (txtEditV.Texto.size() == 2 || txtEditV.Texto.size() == 5))
            txtEditV.Texto += QLatin1Char('/');
    }
    // The editor is no numeric field: the general key filter lets every character pass.
    if (KeyAscii == 13)
        KeyAscii = 0;
    return KeyAscii;
}

bool ArticuloSuper::txtEditV_Validate()
{
    CampoValida(txtEditV);
    // True means the value was refused, so callers go on when this returns false.
    return ErrorValidacion;
}

// ---- prices sub-tab refresh ------------------------------------------------------------------------------

void ArticuloSuper::DatosTab1()
{
    StepRunner pasos([](const ProgramError& e) {
        // A focus the window cannot give, or a key press the system refuses, is passed over.
        if (e.number() == 5 || e.number() == 70)
            return 5;
        return gExtUtil().TratamientoErrores(e);
    });
    auto enfoca = [this](const QString& campo) {
        if (Enfoca)
            Enfoca(IndiceCampo(campo));
    };
    pasos.step([&] {
        LblDesc1[0] = QStringLiteral("Cod: ") + Texto(QStringLiteral("IdArticulo")).trimmed();
        LblDesc1[2] = Texto(QStringLiteral("descripcion")).trimmed();
        LblDesc1[1] = QStringLiteral("EAN: ") + Texto(QStringLiteral("CodigoBarra")).trimmed();
        LblDesc1[3] = QStringLiteral("(") + Texto(QStringLiteral("IdUnidad")).trimmed() + QStringLiteral(")") +
                      QStringLiteral(" ") + Texto(QStringLiteral("Presentacion")).trimmed();
        LblDesc1[4] = lblDesc0.trimmed();
    });
    pasos.step([&] {
        // The first three discounts cannot be typed here, because a later step fills them from the
        // supplier's record.
        for (const char* f : {"DTO1", "DTO2", "DTO3"})
            CampoDe(QString::fromLatin1(f))->Enabled = false;
    });
    pasos.step([&] { CalculaFlete(); });
    pasos.step([&] {
        QString cuenta = Texto(QStringLiteral("CuentaProveedor")).trimmed();
        if (cuenta.isEmpty())
            return;
        // With no supplier, or one that is not found, the discounts keep the values they had.
        if (!ModBusquedas::ExisteCliPro(QStringLiteral("VT_PROVEEDORES"), cuenta, RsAuxiliar, true, 0))
            return;
        for (const char* f : {"DTO1", "DTO2", "DTO3"})
            SetTexto(QString::fromLatin1(f), gExtUtil().ValorCampoTexto(RsAuxiliar->field(QString::fromLatin1(f))));
    });
    // Loaded with no group, so the tab opens with the groups collapsed. The recalculation and the
    // draft comparison further down read the rows this leaves.
    pasos.step([&] { CargarListasDeVentas(QString()); });
    pasos.step([&] { CampoValida(*CampoDe(QStringLiteral("PRECIO1"))); });
    pasos.step([&] { CalculaUtilidadGrid(); });
    pasos.step([&] {
        if (CampoDe(QStringLiteral("TasaIVA"))->Enabled)
            enfoca(QStringLiteral("TasaIVA"));
        else
            enfoca(QStringLiteral("DTO4"));
    });
    pasos.step([&] { CampoDe(QStringLiteral("costo"))->Locked = true; });
    pasos.step([&] {
        if (!Articulos::gBorrador)
            return;
        Articulos::gCod = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
        const int dec = int(DecimalesArticulos);
        // The article's own staged row.
        QStringList cols;
        for (const char* c : kDatosBorrador)
            cols << QString::fromLatin1(c);
        RecordsetPtr rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                                 QStringLiteral(" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(Articulos::gCod) +
                                 QStringLiteral(" AND TIPOLISTA = 'B'"),
                             rs);
        if (rs && rs->isOpen() && !rs->eof()) {
            for (const QString& c : cols) {
                const int i = IndiceCampo(c);
                if (i < 0)
                    continue;
                // Both sides are written with the same decimals before comparing, so a staged 18
                // and a field showing 18.00 do not count as a change.
                const QString borrador =
                    ModFormato::FmtMoneda(gExtUtil().ValorCampoTexto(rs->field(c)), dec, false, 0);
                const QString campo =
                    ModFormato::FmtMoneda(ModFormato::ValorImporte(TxtFields[i].Texto), dec, false, 0);
                if (borrador.compare(campo, Qt::CaseInsensitive) != 0) {
                    // A field that differs is marked once, however often the tab is refreshed, and
                    // its tooltip shows the staged value.
                    if (!CamposMarcados.contains(i))
                        CamposMarcados << i;
                    TxtFields[i].ToolTip = borrador;
                }
            }
        }
        gDB().CierraRecordset(rs);
        // Each list row of the grid against its staged row.
        const QString nombres[4] = {nombreClase(ClaseVenta).trimmed(), nombreClase(ClaseCompulsa).trimmed() + QStringLiteral(" "),
                                    nombreClase(ClaseSugerida).trimmed() + QStringLiteral(" "),
                                    nombreClase(ClaseOferta).trimmed() + QStringLiteral(" ")};
        const QString precios[4] = {columnaClase(ClaseVenta), columnaClase(ClaseCompulsa), columnaClase(ClaseSugerida),
                                    columnaClase(ClaseOferta)};
        // A blank class key leaves the grid without rows (its load stops): no list to compare.
        for (const QString& p : precios)
            if (p.isEmpty())
                return;
        // Titles, selected columns and grid columns run in step: for j = 1 the query gives
        // UTILIDAD, the title is MK REAL and the cell is in column 2; for j = 7 it is the offer's
        // end date, in column 8.
        const QString titulos[7] = {QStringLiteral("MK REAL"), nombres[0], nombres[1], nombres[2], nombres[3],
                                    QStringLiteral("Oferta_Desde"), QStringLiteral("Oferta_Hasta")};
        for (int r = 1; r < MSFlexGrid6.Rows(); ++r) {
            const QString lista = MSFlexGrid6.TextMatrix(r, 0);
            if (lista.isEmpty())
                continue;
            RecordsetPtr d;
            gDB().AbrirRecordset(QStringLiteral("SELECT NOMBRE, UTILIDAD, %1, %2, %3, %4, FhOfertaDesde, FhOfertaHasta "
                                                "FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = %5 AND TIPOLISTA <> 'B' "
                                                "AND NOMBRE = %6")
                                     .arg(precios[0], precios[1], precios[2], precios[3], Q(Articulos::gCod), Q(lista)),
                                 d);
            if (d && d->isOpen() && !d->eof()) {
                // Starts a new line for each list after the first, so one text gathers the staged
                // values of the whole grid.
                if (!txtToolsTips.isEmpty())
                    txtToolsTips += QStringLiteral("\r\n");
                txtToolsTips += gExtUtil().ValorCampoTexto(d->value(0)) + QStringLiteral(": ");
                for (int j = 1; j <= 7; ++j) {
                    const QString valor = gExtUtil().ValorCampoTexto(d->value(j));
                    // When mark-ups are respected all seven staged values are marked, also those
                    // equal to the cell; otherwise only the ones that differ.
                    if (!mismoValor(valor, MSFlexGrid6.TextMatrix(r, j + 1)) || mRespetarMKUP) {
                        // Marking moves the grid's current cell, and it stays on the last one
                        // marked.
                        MSFlexGrid6.Row = r;
                        MSFlexGrid6Col = j + 1;
                        if (!CeldasMarcadas6.contains(qMakePair(r, j + 1)))
                            CeldasMarcadas6 << qMakePair(r, j + 1);
                        ImgToolTipsVisible = true;
                        txtToolsTips += QStringLiteral("\t") + titulos[j - 1] + QStringLiteral(" = ") + valor;
                    }
                }
            }
            gDB().CierraRecordset(d);
        }
    });
    pasos.step([&] {
        // With the cost panel disabled the focus goes to the grid and the VAT rate is not
        // validated.
        if (!FrmCostoEnabled) {
            if (EnfocaMSFlexGrid6)
                EnfocaMSFlexGrid6();
            return;
        }
        // The VAT rate accepted as with Enter; the focus then stays on it. No key press is sent:
        // on the hidden road it would reach whichever window is active.
        const int iva = IndiceCampo(QStringLiteral("TasaIVA"));
        TxtFields_KeyDown(iva, 13, 0);
        enfoca(QStringLiteral("TasaIVA"));
    });
    pasos.run();
}

// ---- competitor survey and offer ------------------------------------------------------------------------

void ArticuloSuper::MuestraCompulsa()
{
    // Hidden and set to zero first, so a row without survey or offer does not show those of the
    // row before.
    FrmCompulsa.Visible = false;
    LblPrecioInsert = ModFormato::FmtMoneda(Currency(), 2);
    if (Grabando || !ClickEnGrillaListas)
        return;
    auto muestra = [this] {
        FrmCompulsa.Visible = true;
        FrmCompulsa.Top = 15;
        FrmCompulsa.Left = 30;
    };
    try {
        const QString clave = MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, MSFlexGrid6.Cols - 1).trimmed();
        if (clave.isEmpty())
            return;
        // The key is the row's numeric id; it enters the statement as a number.
        const QString id = DB_Dll::SQLValue(clave, QStringLiteral("@"));
        const ExtUtil& u = gExtUtil();
        RecordsetPtr rs;
        gDB().AbrirRecordset(
            QStringLiteral("SELECT V_MA_PRECIOS.idcompulsa,v_mv_compulsa.fechacarga,v_mv_compulsa.usuario,"
                           "v_mv_compulsa.competidor1,v_mv_compulsa.competidor2,v_mv_compulsa.competidor3,"
                           "v_mv_compulsa.compulsa1,v_mv_compulsa.compulsa2,v_mv_compulsa.compulsa3,"
                           "v_mv_compulsa.observaciones FROM V_MA_PRECIOS inner join v_mv_compulsa on "
                           "v_ma_precios.idcompulsa= v_mv_compulsa.idcompulsa and v_ma_precios.idarticulo= "
                           "v_mv_compulsa.idarticulo WHERE V_MA_PRECIOS.ID=") +
                id,
            rs);
        // The data layer reports a failed statement by a flag, not by throwing. Throwing here
        // leads to the common exit, which hides the panel.
        if (gDB().FalloUltimaSentencia)
            throw ProgramError();
        if (rs && rs->isOpen() && !rs->eof() && u.ValorDouble(rs->field(QStringLiteral("idcompulsa"))) != 0) {
            // The survey number is shown with eight digits, so 123 appears as 00000123.
            FrmCompulsa.lblNumeroCompulsa =
                QStringLiteral("%1").arg(u.ValorLong(rs->field(QStringLiteral("idcompulsa"))), 8, 10, QLatin1Char('0'));
            FrmCompulsa.lblFechaCargaCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("fechacarga")));
            FrmCompulsa.lblUsuarioCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("usuario")));
            FrmCompulsa.LBLObservacionesCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("observaciones")));
            for (int k = 0; k < 3; ++k) {
                const QString nombre = u.ValorCampoTexto(rs->field(QStringLiteral("competidor%1").arg(k + 1))).trimmed();
                // A competitor without a name is shown by its position, such as "Competidor 2".
                FrmCompulsa.lblCompetidor[k] = nombre.isEmpty() ? QStringLiteral("Competidor %1").arg(k + 1) : nombre;
                FrmCompulsa.lblCompulsa[k] =
                    ModFormato::FmtMoneda(u.ValorCampoTexto(rs->field(QStringLiteral("compulsa%1").arg(k + 1))), -1);
            }
            muestra();
        }
        gDB().CierraRecordset(rs);
        // The offer is a second, separate query on the same row: a list can have a survey, an
        // offer, both or neither, and either is enough to show the panel.
        gDB().AbrirRecordset(QStringLiteral("SELECT V_MA_PRECIOS.idInsert,v_mv_insert.VigenciaDesde,v_mv_insert.VigenciaHasta "
                                            ",v_mv_insert.PrecioOferta  FROM V_MA_PRECIOS inner join v_mv_insert on "
                                            "v_ma_precios.idinsert= v_mv_insert.idinsert and v_ma_precios.idarticulo= "
                                            "v_mv_insert.idarticulo WHERE V_MA_PRECIOS.ID=") +
                                 id,
                             rs);
        if (gDB().FalloUltimaSentencia)
            throw ProgramError();
        if (rs && rs->isOpen() && !rs->eof() && u.ValorDouble(rs->field(QStringLiteral("IdInsert"))) != 0) {
            FrmCompulsa.lblOfertDesde =
                QStringLiteral("Oferta Desde....: ") + u.ValorCampoTexto(rs->field(QStringLiteral("VigenciaDesde")));
            FrmCompulsa.lblOfertHasta = QStringLiteral("Oferta Hasta....: ") +
                                        u.ValorCampoTexto(rs->field(QStringLiteral("VigenciaHasta"))) +
                                        QStringLiteral("    Precio Oferta ..: ");
            // the offer price as stored, in plain text: its decimals are not the article's
            LblPrecioInsert = ModFormato::FmtPlano(u.ValorCurrency(rs->field(QStringLiteral("PrecioOferta"))));
            muestra();
        }
        gDB().CierraRecordset(rs);
    } catch (...) {
        // The panel is only informative, so an error ends here with it hidden, and moving through
        // the grid goes on without a message.
        FrmCompulsa.Visible = false;
    }
}
