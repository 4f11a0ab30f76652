/*
 * Builds the column layout of the task, article, other-concept and counter grids for a voucher
 * type, then counts, checks, shows and paints what the user types in them. DisenoGrillas works out
 * titles and widths in memory from the database and the configuration, and InicializaGrids clears
 * the grids and puts that layout on them. Methods that read the grids rely on its fixed column
 * numbers, so a column moved in the layout must be moved in them too. Row 0 holds the headings,
 * and in the counting methods a line counts when its first column is not blank. Steps that may
 * fail run either through a handler that can abandon the rest or with their errors ignored.
 */
#include "ClsCmnCptes.h"

#include <QColor>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTabWidget>

#include <cmath>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ProgramError.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
QString Celda(const KxFlexGrid* g, int r, int c) { return g->TextMatrix(r, c); }
// The first column decides whether a line counts. A row with only spaces there is unused even if
// other columns hold text, and the line limit, the item counts and the totals all follow this
// test.
bool LineaUsada(const KxFlexGrid* g, int r) { return !Celda(g, r, 0).trimmed().isEmpty(); }

// Each word with its first letter in capitals and the rest in small letters.
QString NombrePropio(const QString& s)
{
    // Everything goes to small letters first, so that only the first letter of each word has to be
    // raised: "CODIGO ARTICULO" becomes "Codigo Articulo". Only white space starts a new word, so
    // "COD.ART" gives "Cod.art".
    QString r = s.toLower();
    bool inicio = true;
    for (QChar& ch : r) {
        if (ch.isSpace()) {
            inicio = true;
        } else if (inicio) {
            ch = ch.toUpper();
            inicio = false;
        }
    }
    return r;
}

std::int16_t Entero16(double v)
{
    const double r = std::nearbyint(v); // halves to even under the default rounding mode
    // The range is tested after rounding: 32767.4 gives 32767, while 32767.6 rounds to 32768 and
    // raises error 6. On exact halves 2.5 gives 2 and 3.5 gives 4.
    if (r < -32768 || r > 32767) throw ProgramError(6, QStringLiteral("Desbordamiento"));
    return std::int16_t(r);
}

} // namespace

// The lowest byte is red, the next green and the third blue, the reverse of the usual RRGGBB
// reading. 0xFF0000 therefore gives (0, 0, 255), which is blue.
QColor ColorDesdeLong(long color) { return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)); }

int MedidorFuente::TextWidth(const QString& texto) const
{
    if (!m_w || texto.isEmpty()) return 0;
    // The pixel width in the widget's present font is converted to twips, the unit in which the
    // grid widths of the layout are reckoned. A later font change needs a new measurement.
    return KxFlexGrid::Twips(QFontMetrics(m_w->font()).horizontalAdvance(texto));
}

// ---- the grid seen as a voucher grid -------------------------------------------------------

int GrillaFlex::Rows() const { return m_g ? m_g->Rows() : 0; }
int GrillaFlex::Cols() const { return m_g ? m_g->Cols() : 0; }
int GrillaFlex::Row() const { return m_g ? m_g->Row() : 0; }
QString GrillaFlex::TextMatrix(int fila, int columna) const
{
    // A cell outside the grid reads as an empty string instead of failing, so callers cannot tell
    // it from a blank cell.
    if (!m_g || fila < 0 || fila >= m_g->Rows() || columna < 0 || columna >= m_g->Cols()) return QString();
    return m_g->TextMatrix(fila, columna);
}
void GrillaFlex::SetTextMatrix(int fila, int columna, const QString& texto)
{
    // Writing outside the grid is silently dropped and does not add rows or columns.
    if (!m_g || fila < 0 || fila >= m_g->Rows() || columna < 0 || columna >= m_g->Cols()) return;
    m_g->setTextMatrix(fila, columna, texto);
}

// ---- creation ------------------------------------------------------------------------------

ClsCmnCptes::ClsCmnCptes()
{
    // The configuration is read here once and kept in members. DisenoGrillas later uses
    // gEntregadoMostrador from this moment, whereas it reads its other settings afresh at each
    // call.
    gPIVA = U().ValorCurrency(Cfg(QStringLiteral("PIVA"))).toDouble();
    gPIVARec = U().ValorCurrency(Cfg(QStringLiteral("PIVARec"))).toDouble();
    gAsientosXStock = EsSI(Cfg(QStringLiteral("AsientosXStock")));
    gEntregadoMostrador = EsSI(Cfg(QStringLiteral("entregado_mostrador")));
    const std::int16_t largo = Entero16(Rt::Val(Cfg(QStringLiteral("LenDescripcion"))));
    // A configured length of 0 means not set and becomes 100. The value must fit 16 bits, or
    // Entero16 throws and the object is not created.
    gLenDesc = largo == 0 ? 100 : largo;
}

// ---- layout --------------------------------------------------------------------------------

ClsCmnCptes::Diseno ClsCmnCptes::DisenoGrillas(const MedidorTexto& obj, const QString& TC, int AnchoGrilla2) const
{
    // Widths are given as a number of capital X's in the font of obj, so X(7) is the width of
    // "XXXXXXX" and the layout scales with the font.
    auto X = [&](int n) { return obj.TextWidth(QString(n, QLatin1Char('X'))); };

    // Voucher system of the type.
    QString sistema;
    // Tells a missing row from a row whose Sistema is blank. Only a missing row takes the default
    // below; a blank value stays blank and so gets none of the stock, sales or purchase columns.
    bool conFila = false;
    {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT Sistema FROM V_TA_CPTE with(nolock) WHERE CODIGO = ")
                                + Q(U().LimitaLargo(TC.trimmed(), 4)),
                            rs);
        if (rs && rs->isOpen() && !rs->eof()) {
            conFila = true;
            sistema = U().ValorCampoTexto(rs->field(QStringLiteral("Sistema"))).trimmed();
        }
        Db().CierraRecordset(rs);
    }
    // For a type that is not in the table the running program decides: V_MV_STOCK means stock, any
    // other executable means sales.
    if (!conFila)
        sistema = Igual(ModGlobal::NombreEjecutable(), "V_MV_STOCK") ? QStringLiteral("STOCK") : QStringLiteral("Ventas");

    const bool stock = Igual(sistema, "STOCK");
    // When ocultos is true the amount columns shrink to nothing. OP always hides them, and OT only
    // when the configuration says so.
    bool ocultos = false;
    bool deposito = EsSI(Cfg(QStringLiteral("PideDepositoEnCptes")));
    if (Igual(TC, "OP")) ocultos = true;
    if (Igual(TC, "OT")) {
        ocultos = EsSI(Cfg(QStringLiteral("NoMostrarImportesEnOT")));
        // OT and PR never show the deposit column, whatever PideDepositoEnCptes says, so these
        // lines must come after that setting is read.
        deposito = false;
    }
    if (Igual(TC, "PR")) deposito = false;
    // The delivered quantity is offered only for FC, FP and RM, and only with the counter delivery
    // option on.
    const bool entregado = (Igual(TC, "FC") || Igual(TC, "FP") || Igual(TC, "RM")) && gEntregadoMostrador;
    const bool madera = Igual(sistema, "VENTAS") && ModCfgMasUsadas::gMaderera;
    bool dtoArt = false;
    // Sales and purchases have separate settings for the discount per article. Stock vouchers, and
    // a system that is neither of the two, stay without it.
    if (!stock) {
        if (Igual(sistema, "Ventas"))
            dtoArt = EsSI(Cfg(QStringLiteral("V_DescuentoPorArticulos")));
        else if (Igual(sistema, "Compras"))
            dtoArt = EsSI(Cfg(QStringLiteral("ComprasDescuentoPorArticulo")).trimmed());
    }
    const bool lista = Igual(sistema, "VENTAS") && EsSI(Cfg(QStringLiteral("V_ListaPreciosPorItemArticulos")));
    const bool equiv = EsSI(Cfg(QStringLiteral("ConfirmaUDEquiv")));
    const bool itc = EsSI(Cfg(QStringLiteral("TransporteCombustibles"))) && !stock;
    const bool compras = Igual(sistema, "Compras");

    Diseno d;

    // Tasks.
    d.tareas.resize(24);
    // The positions in this list are the column numbers of the grid, so the order matters. A width
    // of 0 hides a column but leaves it in place to hold data for the line.
    auto& t = d.tareas;
    t[0] = {QStringLiteral("Codigo"), X(7)};
    t[1] = {QStringLiteral("Descripcion"), X(37), true};
    t[2] = {QStringLiteral("Cantidad"), X(7)};
    t[3] = {QStringLiteral("Importe"), X(11)};
    t[4] = {QStringLiteral("Total"), X(11)};
    if (ocultos) {
        // The description takes over the room of the hidden columns, and must do so before they
        // are set to 0. It grows from 37 to 37 + 11 + 11 = 59 X's.
        t[1].ancho += t[3].ancho + t[4].ancho;
        t[3].ancho = t[4].ancho = 0;
    }
    // An OT without amounts hides the quantity as well, which brings the description from 59 to 66
    // X's.
    if (Igual(TC, "OT") && ocultos) {
        t[1].ancho += t[2].ancho;
        t[2].ancho = 0;
    }
    // The names stand in column order, 16 of them for columns 5 to 20. The loop takes name c - 5,
    // so inserting one shifts all the later titles and needs a new upper bound.
    const char* ocultasTareas[] = {"AuxEsExento", "ImporteSinIVA", "AuxObservAdic", "AuxFechaInicio", "AuxFechaFin",
                                   "AuxIdTecnico", "CodigoOriginal", "AuxFechaREALInicio", "AuxFechaREALFin",
                                   "AuxCuentaContable", "Prioridad", "Usuario", "AuxFhPresentacion", "AuxFhEmision",
                                   "AuxNroExp", "AuxFhEntrega"};
    for (int c = 5; c <= 20; ++c) t[c] = {QLatin1String(ocultasTareas[c - 5]), 0};
    // Aplica skips columns that are not marked as fijada, so it sets neither title nor width for
    // these two.
    t[21].fijada = t[22].fijada = false;
    t[23] = {QStringLiteral("AuxTasaIVA"), 0};

    // Articles.
    QString nombre = Cfg(QStringLiteral("NombreArticulos")).trimmed();
    // The installation can choose its own title for the article code. A blank setting falls back
    // to "Codigo".
    if (nombre.isEmpty()) nombre = QStringLiteral("Codigo");
    nombre = NombrePropio(nombre);
    d.articulos.resize(120);
    auto& a = d.articulos;
    // Each call replaces the whole entry, flags included. Alignment or width changes must
    // therefore come after the pon call for that column, as the izquierda line and the adjustments
    // further down do.
    auto pon = [&](int c, const QString& titulo, int ancho) { a[c] = {titulo, ancho}; };
    const QString vacio;
    pon(0, nombre, X(15));
    pon(1, QStringLiteral("Descripcion"), stock ? X(39) : X(29));
    a[0].izquierda = a[1].izquierda = true;
    // Starts hidden and gets its width further down, where the price list per item is checked.
    // Column 14, the discount, works the same way.
    pon(2, QStringLiteral("Lista"), 0);
    // The wood columns 3, 4, 10, 15, 16 and 90 appear only for sales with gMaderera on. They keep
    // their numbers when hidden, so code that reads the grid needs no separate case.
    pon(3, madera ? QStringLiteral("Espesor") : vacio, madera ? X(7) : 0);
    pon(4, madera ? QStringLiteral("Ancho") : vacio, madera ? X(7) : 0);
    pon(5, QStringLiteral("UD"), X(4));
    pon(6, QStringLiteral("Dep."), deposito ? X(4) : 0);
    pon(7, QStringLiteral("Imp. Lista"), 0);
    pon(8, QStringLiteral("Cant."), X(6));
    pon(9, QStringLiteral("Entregado"), entregado ? X(8) : 0);
    pon(10, madera ? QStringLiteral("Largo") : QStringLiteral("AuxCoeficiente"), madera ? X(7) : 0);
    pon(11, equiv ? QStringLiteral("UDEquiv") : vacio, equiv ? X(7) : 0);
    pon(12, equiv ? QStringLiteral("Cant. Equiv") : vacio, equiv ? X(9) : 0);
    pon(13, QStringLiteral("% Dto."), 0);
    pon(14, stock ? vacio : QStringLiteral("% Dto."), 0);
    pon(15, madera ? QStringLiteral("UDP") : vacio, madera ? X(4) : 0);
    pon(16, madera ? QStringLiteral("Importe") : vacio, madera ? X(9) : 0);
    pon(17, QStringLiteral("Importe"), X(11));
    pon(18, QStringLiteral("Total"), 0);
    pon(19, QStringLiteral("AuxEsExento"), 0);
    pon(20, QStringLiteral("AuxPrecioSinIVA"), 0);
    pon(21, stock ? vacio : QStringLiteral("TOTAL"), stock ? 0 : X(10));
    pon(22, QStringLiteral("AuxPideSerie"), 0);
    pon(23, QStringLiteral("AuxPidelote"), 0);
    // Only DVPE shows lot and serial number. Other types keep both columns as hidden data under
    // the Aux titles.
    const bool dvpe = Igual(TC, "DVPE");
    pon(24, dvpe ? QStringLiteral("Nro. Lote") : QStringLiteral("AuxNroLote"), dvpe ? obj.TextWidth(QStringLiteral("Nro. de Lote")) : 0);
    pon(25, dvpe ? QStringLiteral("Nro. Serie") : QStringLiteral("AuxNroSerie"), dvpe ? obj.TextWidth(QStringLiteral("Nro. de Serie")) : 0);
    // Ten names for columns 26 to 35. Other methods read some of these hidden columns by number:
    // TotalizadorControl groups by 27 (type) and 28 (category), and MuestraDetalleArticulos shows
    // the stock from 34.
    const char* ocultas26[] = {"AuxRestoPorAplicar", "AuxTipoArticulo", "AuxRubroArticulo", "AuxListaConIVA",
                               "AuxPrecioConIVA", "AuxCantidadInsumo", "AuxImporteDescuentoArticulo",
                               "AuxTipoCoeficiente", "AuxStockDisponible", "AuxStockMinimo"};
    for (int c = 26; c <= 35; ++c) pon(c, QLatin1String(ocultas26[c - 26]), 0);
    pon(36, stock ? vacio : QStringLiteral("IVA"), stock ? 0 : X(10));
    pon(37, QStringLiteral("AuxCpteOrigen"), 0);
    pon(38, QStringLiteral("AuxIdCpteOrigen"), 0);
    pon(39, QStringLiteral("Lote_Origen"), 0);
    pon(40, QStringLiteral("Lote_Aduana"), 0);
    pon(43, stock ? vacio : QStringLiteral("Impuestos"), stock ? 0 : X(10));
    pon(66, QStringLiteral("Bl/Pq"), X(5));
    pon(86, QStringLiteral("PideMedidas"), 0);
    pon(87, QStringLiteral("LargoAnt"), 0);
    pon(90, madera ? QStringLiteral("ML/M2") : vacio, madera ? X(10) : 0);
    pon(91, QStringLiteral("EnComodato"), 0);
    pon(92, QStringLiteral("MKBaseFamilia"), 0);
    pon(93, QStringLiteral("CodError"), 0);
    pon(94, QStringLiteral("Moneda"), 0);
    pon(95, QStringLiteral("Cotizacion"), 0);
    pon(96, stock ? vacio : QStringLiteral("ITC"), itc ? X(10) : 0);
    pon(98, QStringLiteral("AuxSecuenciaOrigen"), 0);
    pon(99, QStringLiteral("AuxRedondeoLinea"), 0);
    pon(100, QStringLiteral("Cod.Proveedor"), X(11));
    pon(101, QStringLiteral("ColorDefault"), 0);
    pon(102, QStringLiteral("SexoDefault"), 0);
    pon(107, QStringLiteral("Descuentos"), compras ? X(10) : 0);
    pon(108, QStringLiteral("Recargos"), compras ? X(10) : 0);
    pon(109, QStringLiteral("Precio Proveedor"), compras ? X(10) : 0);
    pon(117, QStringLiteral("Tot.Imp.Int"), compras ? X(10) : 0);
    pon(118, QStringLiteral("Tot.Sin Imp.Int"), compras ? X(10) : 0);
    pon(119, QStringLiteral("AuxCodigoPercepcion"), 0);

    if (lista) {
        // The 4 X's for the list column come from the code (1) and the description (3), so the
        // total width stays about the same.
        a[0].ancho -= X(1);
        a[1].ancho -= X(3);
        a[2].ancho = X(4);
    }
    if (dtoArt) {
        // Again a swap of equal room: 1 + 1 + 3 X's taken away pay for the 5 of the discount. With
        // the list column shown as well, the description drops from 29 to 23.
        a[17].ancho -= X(1);
        a[0].ancho -= X(1);
        a[1].ancho -= X(3);
        a[14].ancho = X(5);
    }
    // This must follow the discount adjustment, since the description receives column 17 at its
    // final width and not at the 11 X's it started with.
    if (ocultos) {
        a[1].ancho += a[17].ancho + a[18].ancho + a[21].ancho;
        a[17].ancho = a[18].ancho = a[21].ancho = 0;
    }
    // Stock vouchers carry no prices. The room of the amount goes to the description, less 480,
    // and the unit and quantity columns are widened from 4 to 8 and from 6 to 13 X's.
    if (stock) {
        a[1].ancho += a[17].ancho - 480;
        a[17].ancho = a[36].ancho = 0;
        a[1].ancho += a[18].ancho;
        a[18].ancho = 0;
        a[5].ancho += X(4);
        a[8].ancho += X(7);
    }
    // With the wood columns shown, the amount is already visible in column 16, so column 17 is
    // hidden.
    if (madera) a[17].ancho = 0;
    // No column except the first may be wider than the grid less 400: in a grid of 9000 the limit
    // is 8600. This runs last so that it also catches widths enlarged above. An AnchoGrilla2 of 0
    // means no limit.
    if (AnchoGrilla2 > 0) {
        const int limite = AnchoGrilla2 - 400;
        for (int c = 1; c < a.size(); ++c)
            if (a[c].ancho > limite) a[c].ancho = limite;
    }

    // Other concepts.
    d.otros.resize(7);
    auto& o = d.otros;
    o[0] = {QStringLiteral("Detalle"), X(52), true};
    o[1] = {QStringLiteral("Importe S/Iva"), X(8)};
    o[2] = {QStringLiteral("Importe"), X(8)};
    o[3] = {QStringLiteral("Cuenta"), 0};
    if (ocultos) {
        // Detail absorbs both amounts, 52 + 8 + 8 = 68 X's, before they are set to 0.
        o[0].ancho += o[1].ancho + o[2].ancho;
        o[1].ancho = o[2].ancho = 0;
    }
    o[4] = o[5] = {QString(), 0};
    o[6].fijada = false;

    // Counters.
    d.contadores = {{QStringLiteral("Descripcion"), X(50), true},
                    {QStringLiteral("Cantidad ITEM'S"), X(15)},
                    {QStringLiteral("Cantidad"), X(10)}};
    return d;
}

namespace {
void Aplica(KxFlexGrid* g, const QVector<ColumnaGrilla>& cols, int filas)
{
    // The size comes first, because the titles are written by running index and index c falls in
    // the heading row only when the grid already has all its columns.
    g->setRows(filas);
    g->setCols(int(cols.size()));
    for (int c = 0; c < cols.size(); ++c) {
        if (!cols[c].fijada) continue;
        g->setTextArray(c, cols[c].titulo);
        g->setColWidth(c, cols[c].ancho);
        // Alignment is touched only for left-aligned columns. The others keep what the grid
        // already has.
        if (cols[c].izquierda) g->setColAlignment(c, 1);
    }
}
} // namespace

void ClsCmnCptes::InicializaGrids(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                                  QLineEdit* txtEdit, QLineEdit* TxtEdit2, QLineEdit* txtEdit3,
                                  const MedidorTexto& obj, const QString& TC, KxFlexGrid* MSFlexGrid4)
{
    // The whole layout is worked out before any grid is cleared, so an error in the query or the
    // configuration leaves the grids as they were. Without the article grid the width passed is 0
    // and no limit applies.
    const Diseno d = DisenoGrillas(obj, TC, MSFlexGrid2 ? MSFlexGrid2->Width() : 0);
    if (MSFlexGrid1) {
        MSFlexGrid1->Clear();
        Aplica(MSFlexGrid1, d.tareas, 2);
        MSFlexGrid1->Refresh();
        // The editor is required only when its grid is given. By this point the task grid has
        // already been cleared and laid out, whereas for the third grid the check comes before any
        // change.
        if (!txtEdit) throw ProgramError(91, QStringLiteral("Variable de objeto no establecida (txtEdit)"));
        txtEdit->setVisible(false);
    }
    if (MSFlexGrid2) {
        MSFlexGrid2->Clear();
        // As in the FlexGrid control, fill style 1 spreads a cell setting over the whole
        // selection. It goes back to 0 so that later cell settings, such as the colours in
        // PintarFila, reach one cell at a time.
        MSFlexGrid2->setFillStyle(1);
        MSFlexGrid2->setCellAlignment(0);
        MSFlexGrid2->setFillStyle(0);
        QFont f = MSFlexGrid2->font();
        f.setPointSize(10);
        MSFlexGrid2->setFont(f);
        Aplica(MSFlexGrid2, d.articulos, 2);
        MSFlexGrid2->Refresh();
        // Unlike the other two editors, this one may be missing.
        if (TxtEdit2) TxtEdit2->setVisible(false);
    }
    if (MSFlexGrid3) {
        if (!txtEdit3) throw ProgramError(91, QStringLiteral("Variable de objeto no establecida (txtEdit3)"));
        txtEdit3->clear();
        MSFlexGrid3->Clear();
        Aplica(MSFlexGrid3, d.otros, 2);
    }
    // The counters grid is optional. It starts with 5 rows, and TotalizadorControl later sets the
    // number it needs.
    if (!MSFlexGrid4) return;
    MSFlexGrid4->Clear();
    Aplica(MSFlexGrid4, d.contadores, 5);
}

// ---- cell editors --------------------------------------------------------------------------

void ClsCmnCptes::TextPropiedades(QLineEdit* Texto, std::int32_t Columna) const
{
    if (!Texto) throw ProgramError(91, QStringLiteral("Variable de objeto no establecida (Texto)"));
    auto pon = [&](const QString& campo, int largo, const QString& tag) {
        SetDataField(Texto, campo);
        // The property keeps the length as given, 0 included. QLineEdit itself would accept no
        // text at all with a maximum of 0, so there 0 is turned into 32767.
        Texto->setProperty("MaxLength", largo);
        Texto->setMaxLength(largo > 0 ? largo : 32767);
        SetTag(Texto, tag);
    };
    // The same editor moves from cell to cell, so the settings of the previous column are wiped
    // first. A column or editor that is not in the tables ends up with no field, no tag and no
    // length limit.
    pon(QString(), 0, QString());
    // One editable column: its number, the data field, the maximum length (0 for no limit) and the
    // tag.
    struct Fila {
        int col;
        const char* campo;
        int largo;
        const char* tag;
    };
    static const Fila tareas[] = {{0, "IdTarea", 4, "v_ta_tareas"},
                                  {1, "Descripcion", 0, ""},
                                  {2, "HorasEstimadas", 0, ""},
                                  {3, "ValorHora", 0, ""},
                                  {4, "Total", 0, ""}};
    // Rows are found by their col value and not by position, so gaps are allowed. Column 9, for
    // one, has no entry and stays with the blank settings.
    static const Fila articulos[] = {{0, "IdArticulo", 35, "v_ma_articulos"},
                                     {1, "Descripcion", 50, ""},
                                     {2, "IdListaPrecioArticulo", 4, "V_MA_PRECIOS"},
                                     {3, "Espesor", 0, ""},
                                     {4, "Ancho", 0, ""},
                                     {5, "IdUnidad", 4, "V_TA_UNIDAD"},
                                     {6, "IdDepositoArt", 4, "V_TA_DEPOSITO"},
                                     {7, "ImporteLista", 0, ""},
                                     {8, "Cantidad", 0, ""},
                                     {10, "Largo", 0, ""},
                                     {11, "IdUnidadEquiv", 4, "V_TA_UNIDAD"},
                                     {12, "CantidadEquiv", 0, ""},
                                     {13, "ProcDtoArticuloRenglon", 0, ""},
                                     {14, "PorcDtoArticulo", 0, ""},
                                     {15, "Ud_Pr", 4, "V_TA_UNIDAD"},
                                     {16, "Importe_Ud", 0, ""},
                                     {17, "ArtImporte", 0, ""},
                                     {18, "Total", 0, ""},
                                     {21, "TotalFinal", 0, ""},
                                     {36, "TasaIVA", 0, ""},
                                     {43, "Impuestos", 0, ""},
                                     {96, "ITC", 0, ""},
                                     {122, "porcentaje_cantidad", 0, ""}};
    static const Fila otros[] = {{0, "OCDescripcion", 200, "MA_CUENTAS/SOLOIMPUTABLES"},
                                 {1, "OCImporteSinIva", 0, ""},
                                 {2, "OCImporte", 0, ""}};
    // The object name of the editor picks the table, so renaming the widget in the form changes
    // which fields it gets. The three TXTAUX editors share the article columns.
    const QString nombre = Texto->objectName().trimmed();
    const Fila* tabla = nullptr;
    int n = 0;
    if (Igual(nombre, "TxtEdit")) {
        tabla = tareas;
        n = int(std::size(tareas));
    } else if (Igual(nombre, "TxtEdit2") || Igual(nombre, "TXTAUX1") || Igual(nombre, "TXTAUX2") || Igual(nombre, "TXTAUX3")) {
        tabla = articulos;
        n = int(std::size(articulos));
    } else if (Igual(nombre, "TxtEdit3")) {
        tabla = otros;
        n = int(std::size(otros));
    } else {
        return;
    }
    for (int i = 0; i < n; ++i)
        if (tabla[i].col == Columna) {
            pon(QLatin1String(tabla[i].campo), tabla[i].largo, QLatin1String(tabla[i].tag));
            return;
        }
}

void ClsCmnCptes::SetColVisible(KxFlexGrid* grd, std::int16_t ColIndex, bool Visible, int, const MedidorTexto*) const
{
    if (!grd) return;
    // Work is cut into steps so that a wrong column index, raised as error 381 in the middle one,
    // does not keep the redraw from being switched on again. A column shown again gets a width of
    // 1000, not the one it had before.
    RunIgnoringErrors({[&] { grd->setRedraw(false); },
                       [&] {
                           if (ColIndex < 0 || ColIndex >= grd->Cols())
                               throw ProgramError(381, QStringLiteral("Subindice fuera del intervalo"));
                           grd->setColWidth(ColIndex, Visible ? 1000 : 0);
                       },
                       [&] { grd->setRedraw(true); }});
}

// ---- line limits and details ---------------------------------------------------------------

bool ClsCmnCptes::ValidaCantidadLineasCpte(const QString& TC, const QString& Letra, KxFlexGrid* MSFlexGrid1,
                                           KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3, std::int16_t& CantLineas,
                                           std::int16_t& CantLineasUsadas, long Agragarle, bool LineasAnteriores)
{
    // Electronic vouchers have no line limit. The answer is yes without a query or a count, and
    // CantLineasUsadas keeps the caller's value.
    if (esElectronica) {
        CantLineas = 0;
        return true;
    }
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("ValidaCantidadLineasCpte")); };
    try {
        // CantLineas works both ways: with LineasAnteriores set, the limit already held by the
        // caller is used and the query is skipped; otherwise it is read here and handed back.
        if (!LineasAnteriores) {
            RecordsetPtr rs;
            RunTreatedStep(trata, [&] {
                // The type and letter go in as text literals: a letter or type with an apostrophe
                // must not change the statement.
                Db().AbrirRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=%1 AND LETRA=%2 ORDER BY ID")
                                        .arg(Q(TC), Q(Letra)),
                                    rs);
            });
            RunTreatedStep(trata, [&] {
                // A type and letter with no configuration row give 0, which just below means no
                // limit.
                if (!rs || !rs->isOpen() || rs->eof())
                    CantLineas = 0;
                else
                    CantLineas = Entero16(U().ValorCurrency(U().ValorCampo(rs->field(QStringLiteral("CANTLINEAS")))).toDouble());
            });
            Db().CierraRecordset(rs);
        }
        // With no limit the lines are not counted, so CantLineasUsadas is not updated on this
        // path.
        if (CantLineas == 0) return true;
        // It starts as false and is set by the last statement of the step, so a count that breaks
        // off does not let the line through.
        bool cabe = false;
        RunTreatedStep(trata, [&] {
            long usadas = 0;
            for (KxFlexGrid* g : {MSFlexGrid1, MSFlexGrid2, MSFlexGrid3}) {
                if (!g) continue;
                for (int r = 1; r < g->Rows(); ++r)
                    if (LineaUsada(g, r)) ++usadas;
            }
            if (usadas > 32767) throw ProgramError(6, QStringLiteral("Desbordamiento"));
            CantLineasUsadas = std::int16_t(usadas);
            // The limit itself is allowed. With 20 lines permitted and 18 used, adding 2 fits (20
            // <= 20) and adding 3 does not.
            cabe = CantLineasUsadas + Agragarle <= CantLineas;
        });
        return cabe;
    } catch (const StepAbandoned&) {
        return false;
    }
}

long ClsCmnCptes::CuentaItems(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                              long& CantTareas, long& CantArticulos, long& CantOtrosConceptos, double& TotUnidades)
{
    // The results are added up in the caller's variables, so they must start from zero even if
    // these hold an earlier count.
    CantTareas = CantArticulos = CantOtrosConceptos = 0;
    TotUnidades = 0;
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("CuentaItems&")); };
    try {
        RunTreatedStep(trata, [&] {
            if (MSFlexGrid1)
                for (int r = 1; r < MSFlexGrid1->Rows(); ++r)
                    if (LineaUsada(MSFlexGrid1, r)) ++CantTareas;
        });
        RunTreatedStep(trata, [&] {
            if (MSFlexGrid2)
                for (int r = 1; r < MSFlexGrid2->Rows(); ++r)
                    if (LineaUsada(MSFlexGrid2, r)) {
                        ++CantArticulos;
                        // Each addition is made in Currency and then turned back into double, so
                        // that small binary remainders of quantities such as 0.1 do not pile up.
                        // Column 8 is the quantity.
                        const Currency suma = Currency::fromDouble(TotUnidades) + U().ValorCurrency(Celda(MSFlexGrid2, r, 8).trimmed());
                        TotUnidades = suma.toDouble();
                    }
        });
        RunTreatedStep(trata, [&] {
            if (MSFlexGrid3)
                for (int r = 1; r < MSFlexGrid3->Rows(); ++r)
                    if (LineaUsada(MSFlexGrid3, r)) ++CantOtrosConceptos;
        });
    } catch (const StepAbandoned&) {
        // An abandoned count returns 0, but the output counters keep what was added before the
        // failure.
        return 0;
    }
    return CantTareas + CantArticulos + CantOtrosConceptos;
}

void ClsCmnCptes::MuestraDetalle(const QString& Detalle, PanelesEstado& StatB, long Columna)
{
    // Panels are numbered from 1. An index of 0 or above the count raises error 35600.
    if (Columna < 1 || Columna > StatB.Count())
        throw ProgramError(35600, QStringLiteral("Indice fuera de los limites"));
    StatB.SetText(int(Columna), Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(KxFlexGrid* MSFlexGrid1, PanelesEstado& StatB)
{
    // Shows the current row, so the grid must exist and be placed on the wanted line. The text
    // goes to panel 4, and a bar with fewer panels makes MuestraDetalle throw.
    const int r = MSFlexGrid1->Row();
    MuestraDetalle(Celda(MSFlexGrid1, r, 0).trimmed() + QStringLiteral(" - ") + Celda(MSFlexGrid1, r, 1).trimmed(), StatB, 4);
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(KxFlexGrid* MSFlexGrid3, PanelesEstado& StatB)
{
    MuestraDetalle(Celda(MSFlexGrid3, MSFlexGrid3->Row(), 0).trimmed(), StatB, 4);
}

void ClsCmnCptes::MuestraDetalleArticulos(KxFlexGrid* MSFlexGrid2, PanelesEstado& StatB, long Columna)
{
    int panelStock = 0;
    bool seguir = true;
    // Errors are ignored step by step: a wrong Columna loses the code and description, yet the
    // stock can still be shown in its own panel.
    RunIgnoringErrors({[&] {
                           const int r = MSFlexGrid2->Row();
                           MuestraDetalle(Celda(MSFlexGrid2, r, 0).trimmed() + QStringLiteral(" - ") + Celda(MSFlexGrid2, r, 1).trimmed(),
                                          StatB, Columna);
                       },
                       [&] {
                           // The stock panel is looked up by its key and not by position, so it
                           // may sit anywhere in the bar. If there is none, the next step does
                           // nothing.
                           for (int p = 1; p <= StatB.Count(); ++p)
                               if (StatB.Key(p).compare(QLatin1String("Stock"), Qt::CaseInsensitive) == 0) {
                                   panelStock = p;
                                   break;
                               }
                           seguir = panelStock > 0;
                       },
                       [&] {
                           if (!seguir) return;
                           // Column 34 is the hidden AuxStockDisponible column of the article
                           // layout. The figure shown is the one stored in the line, not a fresh
                           // query.
                           const double stock = U().ValorDouble(Celda(MSFlexGrid2, MSFlexGrid2->Row(), 34));
                           MuestraDetalle(QStringLiteral("Stock: ") + QLocale().toString(stock, 'g', 15).remove(QLocale().groupSeparator()),
                                          StatB, panelStock);
                       }});
}

// ---- counters, repeated entries, painting --------------------------------------------------

void ClsCmnCptes::PintarFila(long Fila, KxFlexGrid* MsFlexGrid, long Color)
{
    // Colouring a cell means making it the current one. The column is put back at the end, but the
    // current row stays at Fila, so a caller that needs its old row must save it.
    const int col = MsFlexGrid->Col();
    for (int c = 0; c < MsFlexGrid->Cols(); ++c) {
        MsFlexGrid->setCol(c);
        MsFlexGrid->setRow(int(Fila));
        MsFlexGrid->setCellBackColor(ColorDesdeLong(Color));
    }
    MsFlexGrid->setCol(col);
}

void ClsCmnCptes::PintarColuma(long Columna, KxFlexGrid* MsFlexGrid, long FilaDesde, long FilaHasta, long Color)
{
    if (!MsFlexGrid) return;
    int fila = 0;
    RunIgnoringErrors({[&] { fila = MsFlexGrid->Row(); }});
    // A limit of -1 means open: from row 0, headings included, to the last row. In a grid of 10
    // rows, -1 and -1 paint rows 0 to 9.
    const long desde = FilaDesde == -1 ? 0 : FilaDesde;
    const long hasta = FilaHasta == -1 ? MsFlexGrid->Rows() - 1 : FilaHasta;
    for (long r = desde; r <= hasta; ++r) {
        // Positions outside the grid are passed over, so a range that is too long paints only the
        // rows that exist.
        if (Columna < 0 || Columna >= MsFlexGrid->Cols() || r < 0 || r >= MsFlexGrid->Rows()) continue;
        MsFlexGrid->setCol(int(Columna));
        MsFlexGrid->setRow(int(r));
        MsFlexGrid->setCellBackColor(ColorDesdeLong(Color));
    }
    // Only the row is restored here. The current column remains at the painted one.
    RunIgnoringErrors({[&] { MsFlexGrid->setRow(fila); }});
}

bool ClsCmnCptes::ExisteEnGrid(KxFlexGrid* MsFlexGrid, const QString& idArt) const
{
    if (!MsFlexGrid) return false;
    if (MsFlexGrid->Rows() > 32767) throw ProgramError(6, QStringLiteral("Desbordamiento"));
    // Looks from row 0, so the heading text takes part in the search, while Repetido starts at row
    // 1. Case and surrounding spaces do not matter in either.
    for (int r = 0; r < MsFlexGrid->Rows(); ++r)
        if (Celda(MsFlexGrid, r, 0).trimmed().compare(idArt.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

namespace {
bool Repetido(KxFlexGrid* g, const QString& valor, long FilaIgnorar, long& FilaEncontrada)
{
    for (int r = 1; r < g->Rows(); ++r) {
        // FilaIgnorar leaves out one line, such as the one being edited, which would otherwise
        // match itself.
        if (r == FilaIgnorar) continue;
        if (Celda(g, r, 0).trimmed().compare(valor.trimmed(), Qt::CaseInsensitive) == 0) {
            // Written only on a match. When the answer is false the caller's variable keeps its
            // old value, so the result must be tested first.
            FilaEncontrada = r;
            return true;
        }
    }
    return false;
}
} // namespace

bool ClsCmnCptes::TareaRepetida(KxFlexGrid* g, const QString& Tarea, long FilaIgnorar, long& FilaEncontrada) const
{
    return Repetido(g, Tarea, FilaIgnorar, FilaEncontrada);
}
bool ClsCmnCptes::ArticuloRepetido(KxFlexGrid* g, const QString& Articulo, long FilaIgnorar, long& FilaEncontrada) const
{
    return Repetido(g, Articulo, FilaIgnorar, FilaEncontrada);
}
bool ClsCmnCptes::OtrosConceptosRepetidos(KxFlexGrid* g, const QString& OtroConcepto, long FilaIgnorar,
                                          long& FilaEncontrada) const
{
    return Repetido(g, OtroConcepto, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::NumeroEsFraccion(const QVariant& Numero) const
{
    const double v = U().ValorDouble(Numero.toString());
    // A number with decimals changes when rounded: 2.5 becomes 2 and gives true, 3 stays 3 and
    // gives false. A value that does not fit 16 bits, such as 40000, raises the overflow error
    // instead of an answer.
    return double(Entero16(v)) != v;
}

void ClsCmnCptes::TotalizadorControl(KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                                     KxFlexGrid* MSFlexGrid4, QTabWidget* SSTab1, bool AbiertoPorRubro, bool AbiertoPorTipo)
{
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("TotalizadorControl")); };
    const QColor amarillo(255, 255, 192), naranja(255, 224, 192);
    // A section is written only if its tab exists and is visible. Without a tab widget none is
    // written, which is why the sections can use SSTab1 without testing it again.
    auto visible = [&](int tab) { return SSTab1 && tab < SSTab1->count() && SSTab1->isTabVisible(tab); };
    // Worked out at each call, because the grid grows while it is filled. Each section writes in
    // the last row and then adds an empty one for whoever comes next.
    auto ultima = [&] { return MSFlexGrid4->Rows() - 1; };
    auto pinta = [&](const QColor& color) {
        // Colours by position and does not move the current cell, unlike PintarFila.
        for (int c = 0; c < MSFlexGrid4->Cols(); ++c) MSFlexGrid4->setCellBackColorAt(ultima(), c, color);
    };
    auto otraFila = [&] { MSFlexGrid4->setRows(MSFlexGrid4->Rows() + 1); };
    try {
        // Cutting back to the heading and one row drops the rows of the previous totals before new
        // ones are added.
        RunTreatedStep(trata, [&] { MSFlexGrid4->setRows(2); });
        if (visible(0)) {
            RunTreatedStep(trata, [&] {
                long horas = 0, minutos = 0, lineas = 0;
                if (MSFlexGrid1)
                    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
                        if (!LineaUsada(MSFlexGrid1, r)) continue;
                        const double m = ModFormato::HoraAMinutos(Celda(MSFlexGrid1, r, 2), QString(), QString(), true);
                        // Whole minutes are split per task into hours and rest: 90 gives 1 hour
                        // and 30 minutes. The rests are added apart and carried over after the
                        // loop.
                        const long mins = long(std::nearbyint(m));
                        horas += mins / 60;
                        minutos += mins % 60;
                        ++lineas;
                    }
                MSFlexGrid4->setTextMatrix(ultima(), 0, SSTab1->tabText(0));
                MSFlexGrid4->setTextMatrix(ultima(), 1, QString::number(lineas));
                // Minutes past the hour are carried into hours: two tasks of 0:40 are 1:20.
                horas += minutos / 60;
                minutos %= 60;
                MSFlexGrid4->setTextMatrix(ultima(), 2, QString::number(horas) + QLatin1Char(':') + QString::number(minutos));
                pinta(amarillo);
                otraFila();
            });
        }
        if (visible(1)) {
            RunTreatedStep(trata, [&] {
                auto& lista = ModFormato::gListaTotalizador;
                // The list is a global that keeps its contents after the call, so it is started
                // anew. Its first entry has a blank key, which gathers the articles whose group
                // cell is empty.
                lista = {ModSQL::ParCampoValor{}};
                int columna = 0;
                QString tabla, clave;
                // Category wins if both flags are set. With neither, column 0 is used, so the
                // grouping is by article code and no description is looked up.
                if (AbiertoPorRubro) {
                    columna = 28;
                    tabla = QStringLiteral("V_ta_Rubros");
                    clave = QStringLiteral("IdRubro");
                } else if (AbiertoPorTipo) {
                    columna = 27;
                    tabla = QStringLiteral("V_ta_TipoArticulo");
                    clave = QStringLiteral("Tipo");
                }
                double unidades = 0;
                long lineas = 0;
                auto numero = [](double v) { return QLocale().toString(v, 'g', 15).remove(QLocale().groupSeparator()); };
                if (MSFlexGrid2)
                    for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
                        if (!LineaUsada(MSFlexGrid2, r)) continue;
                        const QString k = Celda(MSFlexGrid2, r, columna).trimmed();
                        const double q = U().ValorDouble(Celda(MSFlexGrid2, r, 8));
                        int pos = -1;
                        // Groups are matched without regard to case and keep the order in which
                        // they first appear. The sum is stored as text and read back at each
                        // addition: "3" plus 2 becomes "5".
                        for (int i = 0; i < lista.size(); ++i)
                            if (lista[i].Campo.trimmed().compare(k, Qt::CaseInsensitive) == 0) {
                                pos = i;
                                break;
                            }
                        if (pos < 0)
                            lista.append({k, numero(q)});
                        else
                            lista[pos].Valor = numero(U().ValorDouble(lista[pos].Valor) + q);
                        unidades += q;
                        ++lineas;
                    }
                MSFlexGrid4->setTextMatrix(ultima(), 0, SSTab1->tabText(1));
                MSFlexGrid4->setTextMatrix(ultima(), 1, QString::number(lineas));
                MSFlexGrid4->setTextMatrix(ultima(), 2, numero(unidades));
                pinta(amarillo);
                otraFila();
                // Without articles only the summary row above is written, which also keeps the
                // blank starting entry from getting a row.
                if (lineas == 0) return;
                for (const auto& par : lista) {
                    QString descripcion;
                    if (!tabla.isEmpty()) {
                        QString buscado = par.Campo;
                        // Characters 255 and 0 are taken out of the key only for the lookup. The
                        // row itself shows the key as it was stored.
                        buscado.remove(QChar(255)).remove(QChar(0));
                        descripcion = U().ValorCampoTexto(Db().DatosTabla(tabla, buscado.trimmed(), QStringLiteral("Descripcion"),
                                                                          clave, 8, QString(), true, false));
                    }
                    MSFlexGrid4->setTextMatrix(ultima(), 0, par.Campo + QStringLiteral("-") + descripcion);
                    MSFlexGrid4->setTextMatrix(ultima(), 2, par.Valor);
                    pinta(naranja);
                    otraFila();
                }
            });
        }
        if (visible(2)) {
            RunTreatedStep(trata, [&] {
                long lineas = 0;
                if (MSFlexGrid3)
                    for (int r = 1; r < MSFlexGrid3->Rows(); ++r)
                        if (LineaUsada(MSFlexGrid3, r)) ++lineas;
                // This section gives the number of lines only. Other concepts have no quantity, so
                // the third column is not filled.
                MSFlexGrid4->setTextMatrix(ultima(), 0, SSTab1->tabText(2));
                MSFlexGrid4->setTextMatrix(ultima(), 1, QString::number(lineas));
                pinta(amarillo);
                otraFila();
            });
        }
        // After the last section an empty row is left over, and it is painted blue as the closing
        // line. If no tab is visible, that is row 1.
        RunTreatedStep(trata, [&] { PintarFila(ultima(), MSFlexGrid4, 0xFF0000); });
    } catch (const StepAbandoned&) {
    }
}
