/*
 * Edits the sale prices of one article in a grid where each row is a price list or a whole group
 * of lists. Form_Load reads the article and the configuration, and CargarListasDeVentas fills the
 * grid and keeps what was read, both as records (LeidoFilas, LeidoGrupos, LeidoBorrador) and as
 * cell texts (FilasLeidas). A cell is typed in the single editor txtEditV, checked by CampoValida
 * and copied to the grid; CalculaUtilidadGrid then keeps sale price and real mark-up in step.
 * CmdAceptar_Click saves through ActualizarDatos, in one transaction, either to the price rows or
 * to the draft table, depending on pBorrador. When another station changed a value meanwhile, the
 * transaction is undone, the operator is asked and the save runs again.
 */
#include "PreciosVenta.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <set>
#include <vector>
#include "Breves.h"

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "articles/rules/ListasDelGrupo.h"
#include "articles/rules/ModBorrador.h"
#include "AperturaArticulo.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/rules/PrecioArticulo.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ValorNumerico.h"
#include "cFormulas.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// Type marks that go with a value when a statement is built: kTexto for texts and dates, kNumero
// for amounts and ids.
const QString kTexto = QStringLiteral("'");
const QString kNumero = QStringLiteral("@");

// The class number of a configured class key, 0 when it names none of the eight classes: only a
// class number ever reaches a statement.
int numeroClase(const QString& clase)
{
    // "3" and " 3 " give 3; an empty key, "9" or a word gives 0. Callers must treat 0 as no column
    // and not build a name from it.
    bool ok = false;
    const int n = clase.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 8 ? n : 0;
}
QString columnaClase(const QString& clase, const QString& prefijo = QString())
{
    // "3" gives "PRECIO3", and with the prefix "a." it gives "a.PRECIO3". The empty result is what
    // the loads test before they put the four class columns into a query.
    const int n = numeroClase(clase);
    return n ? prefijo + QStringLiteral("PRECIO%1").arg(n) : QString();
}

// A loaded value as a cell shows it: its plain text, trimmed; dates as the operator types them.
QString textoCelda(const QVariant& v)
{
    // A text is taken for a date only when it has the full ISO shape and also passes IsDate, so
    // list names, codes and numbers that a lenient date parser might accept stay as they are.
    // "2024-03-05 00:00:00" becomes "05/03/2024"; the time part is not shown. A Null date falls
    // through to the plain text at the end.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const int tipo = v.metaType().id();
    if (!v.isNull() && (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate ||
                        (tipo == QMetaType::QString && iso.match(v.toString().trimmed()).hasMatch() && Rt::IsDate(v))))
        return Rt::CDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    // A number as text in the workstation's notation, as the cells show amounts: a draft value
    // equal to its cell compares equal under a comma-decimal locale too.
    if (tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == qMetaTypeId<Currency>())
        return ModFormato::FmtNumero(v);
    return gExtUtil().ValorCampoTexto(v).trimmed();
}

// Plain text of an amount: the locale's decimal separator, no grouping, no trailing zeros.
QString textoPlano(const Currency& c) { return ModFormato::FmtPlano(c); }

int trata(const ProgramError& e, const QString& rutina = QString())
{
    return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, rutina);
}

// Columns read from the article's own draft row (kind B). MuestraBorrador looks for a box of the
// same name for each and skips those for which IndiceCampo finds none.
const char* const kDatosBorrador[] = {"UTILIDAD", "COSTO",  "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5",
                                      "PRECIO6",  "PRECIO7", "PRECIO8", "DTO1",    "DTO2",    "DTO3",    "DTO4",
                                      "DTO5",     "REC1",   "REC2",    "REC3",    "POLITICAPRECIOS", "IMPUESTOS",
                                      "TASAIVA"};

} // namespace

// ---- the grid ----------------------------------------------------------------------------------------

void PreciosVenta::Grilla::Limpia(int filas, int cols)
{
    // Cols has to be set before FijaFilas runs, because new rows are created with Cols empty
    // cells. The row marks go with the old rows, as they are stored by row and column number.
    Filas.clear();
    Marcadas.clear();
    Cols = cols;
    FijaFilas(filas);
    // The current row is kept if it is still a data row; otherwise it goes to the first one, or to
    // the title row 0 when there is no other.
    if (Row < 1 || Row >= filas)
        Row = filas > 1 ? 1 : 0;
}

// Rows are added or removed at the end, so the remaining ones keep their number and text. A
// negative count works as 0, and the current row is pulled back inside the grid; with no rows at
// all it becomes -1.
void PreciosVenta::Grilla::FijaFilas(int filas)
{
    filas = std::max(filas, 0);
    while (Filas.size() > filas)
        Filas.removeLast();
    while (Filas.size() < filas) {
        QStringList f;
        for (int c = 0; c < Cols; ++c)
            f << QString();
        Filas << f;
    }
    if (Row >= filas)
        Row = filas - 1;
}

// Existing rows are cut or padded to the new width, which keeps the rule that each row holds
// exactly Cols cells. SetTextMatrix relies on it, as it indexes the row directly.
void PreciosVenta::Grilla::FijaColumnas(int cols)
{
    Cols = cols;
    for (QStringList& f : Filas) {
        while (f.size() > cols)
            f.removeLast();
        while (f.size() < cols)
            f << QString();
    }
    if (Col >= cols)
        Col = cols - 1;
}

// Raises error 381 for a position outside the grid instead of returning an empty text. CampoValida
// depends on this: a column title that is not in the grid becomes an index out of range and ends
// as a refused value.
QString PreciosVenta::Grilla::TextMatrix(int fila, int col) const
{
    if (fila < 0 || fila >= Filas.size() || col < 0 || col >= Cols)
        throw ProgramError(381, QStringLiteral("Subscript out of range"), QStringLiteral("MSFlexGrid6"));
    return Filas[fila].value(col);
}

void PreciosVenta::Grilla::SetTextMatrix(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= Filas.size() || col < 0 || col >= Cols)
        throw ProgramError(381, QStringLiteral("Subscript out of range"), QStringLiteral("MSFlexGrid6"));
    Filas[fila][col] = texto;
}

// ---- construction -------------------------------------------------------------------------------------

PreciosVenta::PreciosVenta()
{
    // The order of these boxes matters: Form_Load fills them by position, 0 the article to 5 the
    // supplier account, while the rest of the code finds them by name. A length of 0 is given to
    // the amounts and the rate.
    const struct {
        const char* campo;
        int largo;
    } campos[] = {{"IdArticulo", 25}, {"descripcion", 100}, {"Costo", 0},
                  {"TasaIVA", 0},     {"Impuestos", 0},     {"CuentaProveedor", 15}};
    for (const auto& c : campos) {
        Campo f;
        f.DataField = QString::fromLatin1(c.campo);
        f.MaxLength = c.largo;
        TxtFields << f;
    }
    TxtFields[5].Visible = false;
    txtEditV.Nombre = QStringLiteral("txtEditV");
    txtEditV.MaxLength = 20;
    txtEditV.ToolTip = QStringLiteral("Permite Formulas de calculo");
    // One title row and one blank data row. The column count is provisional; the load sets it from
    // the fields of its query.
    MSFlexGrid6.Limpia(2, 14);
}

PreciosVenta::~PreciosVenta() = default;

int PreciosVenta::IndiceCampo(const QString& dataField) const
{
    for (int i = 0; i < TxtFields.size(); ++i)
        if (IgualRecortado(TxtFields[i].DataField, dataField))
            return i;
    return -1;
}

// Raises error 9 for a name that has no box, unlike IndiceCampo, whose -1 the caller must test. It
// therefore suits boxes the constructor creates, such as Costo or TasaIVA.
QString PreciosVenta::Texto(const QString& dataField) const
{
    const int i = IndiceCampo(dataField);
    if (i < 0)
        throw ProgramError(9, QStringLiteral("Subscript out of range"), dataField);
    return TxtFields[i].Texto;
}

QString PreciosVenta::TituloClase(const QString& clase) const
{
    return Cfg(QStringLiteral("NOM_PCLASE") + clase.trimmed()).trimmed();
}

// ---- load ---------------------------------------------------------------------------------------------

void PreciosVenta::Form_Load()
{
    m_cargado = true;
    // The recordset stays open across both groups of steps, since the second one reads its fields,
    // and it is closed by the last step. sinArticulo stops the load between the two, after the
    // operator has been told.
    RecordsetPtr art;
    bool sinArticulo = false;
    auto hay = [&] { return !sinArticulo && HayFila(art); };
    const ExtUtil& u = gExtUtil();
    RunIgnoringErrors({
        [&] {
            // The draft in use, or the opener's word (the draft sheet's).
            if (Articulos::gBorrador || Articulos::BorradorActivo()) {
                // Both flags are set: the global one decides whether pending draft values are
                // shown, while pBorrador decides where this window's save goes.
                Articulos::gBorrador = true;
                pBorrador = true;
            }
        },
        [&] { pIdArticulo = u.LimitaLargo(pIdArticulo.trimmed(), 25); },
        [&] { gDB().AbrirRecordset(QStringLiteral("Select * from v_ma_articulos where idarticulo = ") + Q(pIdArticulo), art); },
        [&] {
            if (HayFila(art))
                return;
            sinArticulo = true;
            gDB().CierraRecordset(art);
            MsgBox(QStringLiteral("Debe seleccionar un articulo"), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        },
    });
    if (sinArticulo)
        return;
    // The order of these steps is needed. Inicializa supplies the class keys and titles the list
    // query uses, the cost and VAT boxes must be filled before the rows compute their mark-up, and
    // MuestraBorrador compares the draft with boxes and cells that are already loaded.
    RunIgnoringErrors({
        [&] { TxtFields[0].Texto = pIdArticulo; },
        [&] { TxtFields[1].Texto = u.ValorCampoTexto(art->field(QStringLiteral("Descripcion"))); },
        // The amounts as the operator reads them: the workstation's decimal mark, the configured
        // decimals; the rate in the operator's notation.
        [&] { TxtFields[2].Texto = Articulos::TextoImporte(u.ValorCurrency(art->field(QStringLiteral("Costo"))), -1); },
        [&] { TxtFields[3].Texto = textoCelda(art->field(QStringLiteral("TasaIVA"))); },
        [&] { TxtFields[4].Texto = Articulos::TextoImporte(u.ValorCurrency(art->field(QStringLiteral("Impuestos"))), -1); },
        [&] { TxtFields[5].Texto = u.ValorCampoTexto(art->field(QStringLiteral("CuentaProveedor"))); },
        [&] {
            if (!hay())
                return;
            // An exempt article shows a rate of 0 whatever it has stored. One that is not exempt
            // but has a zero rate shows the general rate from the configuration, so later
            // calculations read that rate from the box.
            if (ModFormato::EsVerdadero(u.ValorCampoTexto(art->field(QStringLiteral("Exento"))))) {
                ChkExento = 1;
                TxtFields[3].Texto = QStringLiteral("0");
            } else {
                ChkExento = 0;
                if (u.ValorDouble(art->field(QStringLiteral("TasaIVA"))) == 0)
                    TxtFields[3].Texto = textoPlano(u.ValorCurrency(Cfg(QStringLiteral("piva"))));
            }
        },
        [&] { cboMoneda = u.ValorCampoTexto(art->field(QStringLiteral("Moneda"))); },
        [&] { Inicializa(); },
        [&] { CargarListasDeVentas(QString()); },
        [&] {
            if (!Articulos::gBorrador)
                return;
            Articulos::gCod = u.LimitaLargo(TxtFields[0].Texto, 25);
            MuestraBorrador();
        },
        [&] {
            // The cursor starts on the sale price of the first row: column 3 comes after the name
            // and the two mark-ups.
            if (MSFlexGrid6.Rows() > 1 && MSFlexGrid6.Cols > 3) {
                MSFlexGrid6.Row = 1;
                MSFlexGrid6.Col = 3;
            }
        },
        [&] { gDB().CierraRecordset(art); },
    });
}

void PreciosVenta::Inicializa()
{
    const auto cfg = [](const char* clave) { return Cfg(QString::fromLatin1(clave)); };
    ClaseVenta = cfg("ClasePrecioVenta").trimmed();
    ClaseCompulsa = cfg("ClasePrecioCompulsa").trimmed();
    ClaseSugerido = cfg("ClasePrecioSugerido").trimmed();
    ClaseOferta = cfg("ClasePrecioOferta").trimmed();
    // This text is the title of the sale price column as well, and ColGrid finds the column by it
    // later, so both must come from the same value.
    NombreClaseVenta = Cfg(QStringLiteral("NOM_PCLASE") + ClaseVenta);
    // A class without a configured name is called "Clase 1" to "Clase 8". These eight names are
    // what turns a column title back into a PRECIO column in columnaDeTitulo and UpdateaCampo.
    for (int k = 0; k < 8; ++k) {
        const QString n = Cfg(QStringLiteral("NOM_PCLASE%1").arg(k + 1)).trimmed();
        NOM_PCLASE[k] = n.isEmpty() ? QStringLiteral("Clase %1").arg(k + 1) : n;
    }
    DecimalesArticulos = float(gExtUtil().ValorCurrency(cfg("CantidadDecimalesArticulos")).toDouble());
    TasaIvaGeneral = float(gExtUtil().ValorCurrency(cfg("piva")).toDouble());
}

void PreciosVenta::MuestraBorrador()
{
    // Works in two steps: the article's own draft row (kind B) is compared with the boxes, then
    // the other draft rows are compared with the grid rows. Nothing loaded is replaced; a
    // difference is only marked, and the pending value goes to a tooltip.
    const ExtUtil& u = gExtUtil();
    const int dec = int(DecimalesArticulos);
    const QString codigo = Q(Articulos::gCod);
    RunIgnoringErrors({
        [&] {
            QStringList cols;
            for (const char* c : kDatosBorrador)
                cols << QString::fromLatin1(c);
            RecordsetPtr rs;
            gDB().AbrirRecordset(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) +
                                     QStringLiteral(" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + codigo +
                                     QStringLiteral(" AND (TIPOLISTA = 'B')"),
                                 rs);
            if (HayFila(rs))
                for (const QString& c : cols) {
                    const int i = IndiceCampo(c);
                    if (i < 0)
                        continue;
                    // Draft and box are brought to the same format and decimals before they are
                    // compared as texts, so 12.5 against 12.50 is no difference when two decimals
                    // are configured.
                    const QString borrador = ModFormato::FmtMoneda(u.ValorCampoTexto(rs->field(c)), dec, false, 0);
                    const QString caja = ModFormato::FmtMoneda(ModFormato::ValorImporte(TxtFields[i].Texto), dec, false, 0);
                    if (borrador.compare(caja, Qt::CaseInsensitive) != 0) {
                        TxtFields[i].Marcado = true;
                        TxtFields[i].ToolTip = borrador;
                    }
                }
            gDB().CierraRecordset(rs);
        },
        [&] {
            // The four class columns go into one SELECT, so a single key that names no class skips
            // the comparison for the whole grid.
            const QString precios[4] = {columnaClase(ClaseVenta), columnaClase(ClaseCompulsa), columnaClase(ClaseSugerido),
                                        columnaClase(ClaseOferta)};
            for (const QString& p : precios)
                if (p.isEmpty())
                    return;
            const QString nombres[7] = {QStringLiteral("MK REAL"),
                                        TituloClase(ClaseVenta),
                                        TituloClase(ClaseCompulsa) + QStringLiteral(" "),
                                        TituloClase(ClaseSugerido) + QStringLiteral(" "),
                                        TituloClase(ClaseOferta) + QStringLiteral(" "),
                                        QStringLiteral("Oferta_Desde"),
                                        QStringLiteral("Oferta_Hasta")};
            // Trailing blank rows have no name and are passed over. The name in column 0 is the
            // link to the draft: stageFilaBorrador writes that same cell into Nombre, for a list
            // as for a group.
            for (int r = 1; r < MSFlexGrid6.Rows(); ++r) {
                const QString lista = MSFlexGrid6.TextMatrix(r, 0);
                if (lista.isEmpty())
                    continue;
                RunIgnoringErrors({[&] {
                    RecordsetPtr d;
                    // The values are filled in by a single call of arg, which replaces its markers
                    // in one pass. A percent sign followed by a digit inside a list name is
                    // therefore not taken for another marker.
                    gDB().AbrirRecordset(QStringLiteral("SELECT NOMBRE, UTILIDAD, %1, %2, %3, %4, FhOfertaDesde AS Oferta_Desde, "
                                                        "FhOfertaHasta AS Oferta_Hasta FROM V_MA_PRECIOS_BORRADOR WHERE "
                                                        "IDARTICULO = %5 AND TIPOLISTA <> 'B' AND NOMBRE = %6")
                                             .arg(precios[0], precios[1], precios[2], precios[3], codigo, Q(lista)),
                                         d);
                    if (HayFila(d)) {
                        if (!txtToolsTips.isEmpty())
                            txtToolsTips += QStringLiteral("\r\n");
                        txtToolsTips += u.ValorCampoTexto(d->value(0)) + QStringLiteral(": ");
                        // Field j of this query belongs to grid column j + 1 and to name j - 1.
                        // For example j = 2 is the sale price: grid column 3 and nombres[1]. A
                        // change in the SELECT's field order has to be made in nombres and in the
                        // grid query too.
                        for (int j = 1; j <= 7; ++j) {
                            const bool importe = EsColumnaImporteGrid(j + 1);
                            const QString valor = importe ? ImporteCelda(d->value(j)) : textoCelda(d->value(j));
                            if (valor.compare(MSFlexGrid6.TextMatrix(r, j + 1), Qt::CaseInsensitive) != 0) {
                                MSFlexGrid6.Marcadas.insert(qMakePair(r, j + 1));
                                txtToolsTips += QStringLiteral("\t") + nombres[j - 1] + QStringLiteral(" = ") + valor;
                            }
                        }
                    }
                    gDB().CierraRecordset(d);
                }});
            }
        },
    });
    // The pending values show under " En Borrador" only while this form's save goes to the draft.
    txtToolsTipsVisible = pBorrador;
}

// ---- the lists and groups -------------------------------------------------------------------------------

void PreciosVenta::CargarListasDeVentas(const QString& Grupo)
{
    // An empty Grupo loads the normal view: lists without a group one by one, and each group as a
    // row. A group name opens that group, whose lists then appear as rows of their own next to the
    // ungrouped ones. The grid is emptied before the class keys are checked, so a configuration
    // that names no class does not leave the previous article's rows behind.
    Grilla& g = MSFlexGrid6;
    g.Limpia(2, 14);
    g.Col = 1;
    g.Anchos.clear();
    // A class key that is blank, or names no class, leaves the grid empty and untitled.
    const QString cv = columnaClase(ClaseVenta), cc = columnaClase(ClaseCompulsa), cs = columnaClase(ClaseSugerido),
                  co = columnaClase(ClaseOferta);
    if (cv.isEmpty() || cc.isEmpty() || cs.isEmpty() || co.isEmpty())
        return;
    g.Visible = true;
    g.Limpia(2, 14);
    // The column matters for the load: CalculaUtilidadGrid runs after each row and looks at the
    // current column. On column 1 it derives the mark-up from the price; on the MK REAL column it
    // would skip the other rows.
    g.Col = 1;

    // Already quoted as an SQL literal, so it goes into the statements as it stands and must not
    // be quoted again.
    const QString codigo = Q(gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25));
    const bool normal = Grupo.trimmed().isEmpty();
    // The titles run parallel to the fields of the query, 16 in the normal view and 12 with a
    // group opened. Code elsewhere depends on two things holding in both: columns 1 to 8 are the
    // editable mark-ups, prices and offer dates, and the last two are the row type and the ID,
    // reached as Cols - 2 and Cols - 1.
    QStringList titulos{QStringLiteral("LISTA O GRUPO"), QStringLiteral("MKTEORICO"), QStringLiteral("MK REAL"),
                        NombreClaseVenta, TituloClase(ClaseCompulsa), TituloClase(ClaseSugerido), TituloClase(ClaseOferta),
                        QStringLiteral("Oferta_Desde"), QStringLiteral("Oferta_Hasta")};
    if (normal)
        titulos << QStringLiteral("CantidadOf2") << QStringLiteral("Precio9") << QStringLiteral("CantidadOf3")
                << QStringLiteral("Precio10");
    titulos << QStringLiteral("ConIVA") << QString() << QStringLiteral("ID");

    // Builds the query up to a trailing AND, so the caller must add a condition. The second source
    // is joined only in the normal view, for the quantity offers; being a left join, it keeps the
    // lists that have no such row. The prefix "a." exists only with that join, because both
    // sources have columns of the same name.
    auto seleccion = [&](const QString& nombre, const char* tipo) {
        const QString p = normal ? QStringLiteral("a.") : QString();
        QString s = QStringLiteral("SELECT %1%2 AS [LISTA O GRUPO], %1MKTEORICO, %1UTILIDAD, %1%3, %1%4, %1%5, %1%6, "
                                   "%1FhOfertaDesde AS Oferta_Desde, %1FhOfertaHasta AS Oferta_Hasta, ")
                        .arg(p, nombre, cv, cc, cs, co);
        if (normal)
            s += QStringLiteral("b.CantidadOf2, b.Precio9, b.CantidadOf3, b.Precio10, ");
        s += QStringLiteral("%1ConIVA, '%2' AS TIPOFILA, %1ID FROM VT_MA_PRECIOS2").arg(p, QLatin1String(tipo));
        if (normal)
            s += QStringLiteral(" a LEFT JOIN VT_MA_PRECIOS_ARTICULOS b ON a.IdArticulo = b.IdArticulo AND "
                                "a.IdLista = b.IdLista AND b.tipolista = 'V'");
        return s + QStringLiteral(" WHERE %1IDARTICULO = ").arg(p) + codigo + QStringLiteral(" AND ");
    };
    QString listas, grupos;
    // In the normal view the two queries split the lists by whether GRUPO is filled. With a group
    // opened, the first also takes the lists of that group and the second leaves them out, so they
    // do not show twice.
    if (normal) {
        listas = seleccion(QStringLiteral("NOMBRE"), "L") +
                 QStringLiteral("(a.GRUPO IS NULL OR a.GRUPO = '') AND a.TIPOLISTA = 'V' AND a.ACTUALIZABASE <> 1 "
                                "ORDER BY a.nombre");
        grupos = seleccion(QStringLiteral("GRUPO"), "G") +
                 QStringLiteral("(a.GRUPO IS NOT NULL AND a.GRUPO <> '') AND a.TIPOLISTA = 'V' AND a.ACTUALIZABASE <> 1 "
                                "ORDER BY a.nombre");
    } else {
        const QString grupo = Q(Grupo);
        listas = seleccion(QStringLiteral("NOMBRE"), "L") +
                 QStringLiteral("(GRUPO IS NULL OR GRUPO = '' OR GRUPO = %1) AND TIPOLISTA = 'V' AND ACTUALIZABASE <> 1")
                     .arg(grupo);
        grupos = seleccion(QStringLiteral("GRUPO"), "G") +
                 QStringLiteral("(NOT GRUPO IS NULL AND GRUPO <> '' AND GRUPO <> %1) AND TIPOLISTA = 'V' AND "
                                "ACTUALIZABASE <> 1")
                     .arg(grupo);
    }

    LeidoFilas.clear();
    LeidoGrupos.clear();
    bool titulosEscritos = false;
    // Loads one query below the rows already in the grid. It runs twice, for lists and then for
    // groups; the flag titulosEscritos is shared, so the titles are written by whichever query
    // brings the first row.
    auto carga = [&](const QString& sentencia, bool saltaRepetidos) {
        RecordsetPtr rs;
        StepRunner pasos([](const ProgramError& e) { return trata(e, QStringLiteral("CargarListasDeVentas")); });
        pasos.step([&] { gDB().AbrirRecordset(sentencia, rs); })
            .step([&] {
                // A load that found rows ends with two blank rows, and this cut lets the next one
                // start right below. With 2 lists the first load leaves 5 rows: title, 2 lists, 2
                // blanks. The cut makes it 4, and the first group is written to row 3, the last
                // one.
                if (titulosEscritos)
                    g.FijaFilas(g.Rows() - 1);
            })
            .step([&] {
                if (!HayFila(rs))
                    return;
                QString anterior;
                for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                    // The group query returns a record per list. Records that follow one another
                    // with the same group name, case ignored, give one grid row, which shows the
                    // values and the ID of the first of them.
                    if (saltaRepetidos) {
                        const QString nombre = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("lista o grupo")));
                        const bool repetido = nombre.compare(anterior, Qt::CaseInsensitive) == 0;
                        anterior = nombre;
                        if (repetido)
                            continue;
                    }
                    if (!titulosEscritos) {
                        // The width comes from the query itself, so the grid fits either view. A
                        // field beyond the prepared titles would take its own name.
                        g.FijaColumnas(rs->fieldCount());
                        for (int i = 0; i < g.Cols; ++i)
                            g.SetTextMatrix(0, i, titulos.value(i, rs->fieldName(i)));
                        AjustarAnchoColumnas();
                        titulosEscritos = true;
                    }
                    const int fila = g.Rows() - 1;
                    // A list's row as read; a group's row writes several lists, each as read.
                    const QString tipoFila = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("TIPOFILA"))).trimmed();
                    if (tipoFila == QLatin1String("G")) {
                        ListasDelGrupo::Lee(codigo, gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("lista o grupo"))).trimmed(),
                                            LeidoGrupos);
                    } else if (tipoFila == QLatin1String("L")) {
                        // The id is turned into a number and back so that the key has the same
                        // form as the one idFilaPrecio builds from the cell. Otherwise the save
                        // would not find the record read for its row.
                        const QString id = QString::number(rs->field(QStringLiteral("ID")).toLongLong());
                        RegistroLeido& r = LeidoFilas[id];
                        r.Toma(*rs, QStringLiteral("V_MA_PRECIOS"), QStringLiteral("Id = ") + id);
                        // The query returns the two dates under their grid names, while the save
                        // writes FhOfertaDesde and FhOfertaHasta. They are registered here under
                        // the column names so that they can be compared with what the save writes.
                        r.Supone(QStringLiteral("FhOfertaDesde"), rs->field(QStringLiteral("Oferta_Desde")));
                        r.Supone(QStringLiteral("FhOfertaHasta"), rs->field(QStringLiteral("Oferta_Hasta")));
                    }
                    // The title row must exist by now, because EsColumnaImporteGrid recognises the
                    // offer prices by their title.
                    for (int i = 0; i < rs->fieldCount() && i < g.Cols; ++i)
                        g.SetTextMatrix(fila, i, EsColumnaImporteGrid(i) ? ImporteCelda(rs->value(i)) : textoCelda(rs->value(i)));
                    // The real mark-up just read is replaced by the one computed from cost and
                    // sale price, unless the article has no cost.
                    CalculaUtilidadGrid();
                    // A blank row is kept at the end at all times during the loop, and the next
                    // record is written into it.
                    g.FijaFilas(g.Rows() + 1);
                }
                g.FijaFilas(g.Rows() + 1);
            });
        pasos.run();
        gDB().CierraRecordset(rs);
    };
    carga(listas, false);
    carga(grupos, true);
    // The widths once the rows are in: a column is as wide as its longest text, not only its title.
    if (titulosEscritos)
        AjustarAnchoColumnas();
    // The article's drafts of its lists as they stand now (the draft save compares with them).
    LeidoBorrador.clear();
    if (pBorrador)
        RunIgnoringErrors({[&] { ListasDelGrupo::LeeBorradores(codigo, LeidoBorrador); }});
    // This snapshot is taken last, so that recalculated mark-ups and formatted amounts count as
    // read. Taken earlier, untouched rows would look changed to CeldaCambiada and would be written
    // by the save. The origins are cleared with it, since they refer to row numbers of the old
    // grid.
    FilasLeidas.clear();
    m_origenes.clear();
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList fila;
        for (int c = 0; c < g.Cols; ++c)
            fila << g.TextMatrix(r, c);
        FilasLeidas.insert(ClaveFila(r), fila);
    }
}

QString PreciosVenta::condicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista)
{
    return ListasDelGrupo::CondicionBorrador(idArticulo, tipo, idLista);
}

// The row type is part of the key because a list and a group can share a name: "NORTE|L" and
// "NORTE|G" are different rows. The key does not use the row number, so it holds when rows are
// added at the end.
QString PreciosVenta::ClaveFila(int Fila) const
{
    const Grilla& g = MSFlexGrid6;
    return g.TextMatrix(Fila, 0).trimmed().toUpper() + QLatin1Char('|') + g.TextMatrix(Fila, g.Cols - 2).trimmed().toUpper();
}

// Compares the cell's text with the snapshot. A row that is not in the snapshot counts as changed
// in each of its cells. Accepted prices are rewritten by the same formatter as loaded ones, so
// typing the price that was already there leaves the cell unchanged and out of the save.
bool PreciosVenta::CeldaCambiada(int Fila, int Col) const
{
    const QStringList leida = FilasLeidas.value(ClaveFila(Fila));
    return !(Col < leida.size() && leida[Col] == MSFlexGrid6.TextMatrix(Fila, Col));
}

bool PreciosVenta::ConfirmaNivelarGrupos()
{
    // Asks before a group's value is written to its lists. It returns false at the first group the
    // operator declines, and ActualizarDatos then stops before opening its transaction. A draft
    // save is not asked, as it does not write prices to the lists.
    const Grilla& g = MSFlexGrid6;
    if (pBorrador || g.Cols < 3)
        return true;
    const QString codigo = Q(gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")).trimmed(), 25));
    const int venta = ColGrid(NombreClaseVenta);
    for (int i = 1; i < g.Rows(); ++i) {
        if (g.TextMatrix(i, g.Cols - 2).trimmed().compare(QLatin1String("G"), Qt::CaseInsensitive) != 0)
            continue;
        // Every column the save writes to the group's lists (the same rule as the save's).
        QList<ListasDelGrupo::Nivel> niveles;
        // Only columns 1 to 8 can be written by the save. The second limit keeps the loop away
        // from the type and ID columns when the grid is narrow.
        for (int c = 1; c <= 8 && c < g.Cols - 2; ++c) {
            if (!CeldaCambiada(i, c))
                continue;
            const QString titulo = g.TextMatrix(0, c).trimmed();
            const QString columna = columnaDeTitulo(titulo);
            if (columna.isEmpty())
                continue;
            // The real mark-up goes only with the row's sale price.
            if (columna == QLatin1String("UTILIDAD") && (venta < 0 || !CeldaCambiada(i, venta)))
                continue;
            niveles << ListasDelGrupo::Nivel{columna, titulo, g.TextMatrix(i, c)};
        }
        if (!ListasDelGrupo::ConfirmaNivelar(codigo, g.TextMatrix(i, 0).trimmed(), niveles, int(DecimalesArticulos)))
            return false;
    }
    return true;
}

bool PreciosVenta::EsColumnaImporteGrid(int Col) const
{
    // The four classes' prices, and on a list (not a group) the offer prices Precio9 and Precio10.
    if (Col >= 3 && Col <= 6)
        return true;
    const QString t = MSFlexGrid6.TextMatrix(0, Col).trimmed();
    return t.compare(QLatin1String("Precio9"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("Precio10"), Qt::CaseInsensitive) == 0;
}

// A Null or blank price stays an empty cell instead of turning into zero, so the operator can tell
// a price that was not set from one of 0.
QString PreciosVenta::ImporteCelda(const QVariant& v) const
{
    if (v.isNull() || gExtUtil().ValorCampoTexto(v).trimmed().isEmpty())
        return QString();
    return Articulos::TextoImporte(gExtUtil().ValorCurrency(v), int(DecimalesArticulos));
}

void PreciosVenta::AjustarAnchoColumnas()
{
    Grilla& g = MSFlexGrid6;
    // Widths follow the longest text of each column, title included. Without the TextWidth
    // callback a character counts 120, so a longest text of 10 characters gives 10 * 120 + 100 =
    // 1300, and one of 20 gives 2400 - 100 = 2300.
    g.Anchos = QVector<int>(g.Cols, 0);
    for (int i = 1; i < g.Cols; ++i) {
        const QString titulo = g.TextMatrix(0, i);
        int n = int(titulo.size());
        if (titulo.startsWith(QLatin1String("VENTA"), Qt::CaseInsensitive))
            n += 5;
        for (int r = 0; r < g.Rows(); ++r)
            n = std::max(n, int(g.TextMatrix(r, i).size()));
        const int ancho = TextWidth ? TextWidth(QString(n, QLatin1Char('X'))) : n * 120;
        g.Anchos[i] = ancho + (n < 20 ? 100 : -100);
    }
    if (g.Cols > 0)
        g.Anchos[0] = 2500;
    if (g.Cols > 1) {
        // Width 0 hides the ID and the row type. They must stay in the grid, because the save and
        // the group button read them from their cells.
        g.Anchos[g.Cols - 1] = 0;
        g.Anchos[g.Cols - 2] = 0;
    }
}

void PreciosVenta::cmdDesagrupar_Click()
{
    // Reads the rows again with the current row's group opened. The new load replaces the grid and
    // the snapshot together, so values typed but not saved are not carried over.
    cmdDesagruparVisible = false;
    CargarListasDeVentas(MSFlexGrid6.TextMatrix(MSFlexGrid6.Row, 0));
}

// ---- columns and the editor ---------------------------------------------------------------------------------

int PreciosVenta::ColGrid(const QString& Titulo) const
{
    if (MSFlexGrid6.Rows() == 0)
        return -1;
    for (int c = 0; c < MSFlexGrid6.Cols; ++c)
        if (IgualRecortado(MSFlexGrid6.TextMatrix(0, c), Titulo))
            return c;
    return -1;
}

int PreciosVenta::IndiceGrid6(const QString& Titulo) const
{
    // Returns Cols when the title is not found, one past the last column, so that the grid raises
    // its subscript error. ColGrid's -1 is for callers that test the result themselves.
    const int c = ColGrid(Titulo);
    return c < 0 ? MSFlexGrid6.Cols : c;
}

// Ties the editor to a column by copying the column's title into DataField, which is what
// CampoValida, ColEdit and UpdateaCampo decide by. Dates get 10 characters, the length of
// dd/MM/yyyy. Nothing happens for another box or a column outside the grid, and the previous title
// then stays.
void PreciosVenta::TextPropiedades(Campo& Texto, int Columna)
{
    if (Texto.Nombre.trimmed().compare(QLatin1String("txtEditV"), Qt::CaseInsensitive) != 0)
        return;
    if (Columna < 0 || Columna >= MSFlexGrid6.Cols || MSFlexGrid6.Rows() == 0)
        return;
    Texto.DataField = MSFlexGrid6.TextMatrix(0, Columna);
    const bool fecha = IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Desde")) || IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Hasta"));
    Texto.MaxLength = fecha ? 10 : 50;
}

void PreciosVenta::TextPropiedadesV(Campo& Texto, int Columna)
{
    if (Columna < 0 || Columna >= MSFlexGrid6.Cols || MSFlexGrid6.Rows() == 0)
        return;
    Texto.DataField = MSFlexGrid6.TextMatrix(0, Columna);
    const bool fecha = IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Desde")) || IgualRecortado(Texto.DataField, QStringLiteral("Oferta_Hasta"));
    Texto.MaxLength = fecha ? 10 : 50;
    Texto.Tag = fecha ? QStringLiteral("Fecha") : QString();
}

// Decides by the editor's DataField and not by the column number, so TextPropiedades must have run
// for the current cell first, as the key press and double click handlers do. A row without a name
// in column 0 cannot be edited.
bool PreciosVenta::ColEdit(int /*col*/, int Row)
{
    if (Row < 0 || Row >= MSFlexGrid6.Rows() || MSFlexGrid6.TextMatrix(Row, 0).isEmpty())
        return false;
    txtEditV.DataField = txtEditV.DataField.trimmed();
    for (const char* no : {"LISTA O GRUPO", "ID", "POLITICAPRECIOS", "ConIva"})
        if (IgualRecortado(txtEditV.DataField, QLatin1String(no)))
            return false;
    return true;
}

bool PreciosVenta::MsflexGridEdt(int KeyAscii, bool Tecleada)
{
    Grilla& g = MSFlexGrid6;
    // A cell that cannot be edited moves the cursor one column to the right instead of opening the
    // editor, and the events of the move are raised by hand.
    if (!ColEdit(g.Col, g.Row)) {
        if (g.Col < g.Cols - 1) {
            ++g.Col;
            MSFlexGrid6_RowColChange();
            MSFlexGrid6_EnterCell();
        }
        return false;
    }
    // A control key or a double click, which passes 32 as if it were a space, opens the editor
    // with the cell's text. A typed character replaces it: pressing 7 starts with "7", and a space
    // really typed starts with a space.
    if (KeyAscii >= 0 && (KeyAscii < 32 || (KeyAscii == 32 && !Tecleada)))
        txtEditV.Texto = g.TextMatrix(g.Row, g.Col);
    else
        txtEditV.Texto = QString(QChar(KeyAscii));
    txtEditVVisible = true;
    TextPropiedades(txtEditV, g.Col);
    return true;
}

void PreciosVenta::EditKeyCode(int KeyCode)
{
    Grilla& g = MSFlexGrid6;
    // On the last row a new blank one is added, so moving down with Enter always finds a row.
    auto siguienteFila = [&] {
        if (g.Row < g.Rows() - 1) {
            ++g.Row;
        } else {
            g.FijaFilas(g.Rows() + 1);
            g.Row = g.Rows() - 1;
        }
        if (g.Col == g.Cols - 1)
            g.Col = 0;
    };
    StepRunner pasos([](const ProgramError& e) { return e.number() == 5 ? 5 : trata(e, QStringLiteral("EditKeyCode")); });
    // The starting cell is kept so that the row and cell events are raised at the end only when
    // the cursor really moved.
    const int fila = g.Row, col = g.Col;
    switch (KeyCode) {
    case 13:
        // MSFlexGrid6_GotFocus stores the editor's text in the current cell. It has to come before
        // the move, because MSFlexGrid6_LeaveCell writes to whatever cell is current at that
        // moment.
        pasos.step([&] { MSFlexGrid6_GotFocus(); })
            .step([&] {
                if (g.Col == g.Cols - 1) {
                    siguienteFila();
                    return;
                }
                const QString titulo = g.TextMatrix(0, g.Col);
                // The calculation must run while the cursor is still on the column just typed:
                // CalculaUtilidadGrid takes its direction from it, from mark-up to price on MK
                // REAL and from price to mark-up elsewhere. After these two columns Enter goes
                // down a row; after the others it goes right.
                if (IgualRecortado(titulo, QStringLiteral("MK REAL")) || IgualRecortado(titulo, NombreClaseVenta)) {
                    CalculaUtilidadGrid();
                    siguienteFila();
                } else {
                    ++g.Col;
                }
            });
        break;
    case 27:
        pasos.step([&] {
            // Hiding the editor first is what discards the text, since MSFlexGrid6_LeaveCell
            // copies it only while the editor is visible.
            txtEditVVisible = false;
            MSFlexGrid6_GotFocus();
        });
        break;
    case 38:
        pasos.step([&] { MSFlexGrid6_GotFocus(); }).step([&] {
            if (g.Row > 1)
                --g.Row;
        });
        break;
    case 40:
        pasos.step([&] { MSFlexGrid6_GotFocus(); }).step([&] {
            if (g.Row < g.Rows() - 1) {
                ++g.Row;
                g.Col = 0;
            }
        });
        break;
    default:
        break;
    }
    pasos.run();
    if (g.Row != fila || g.Col != col) {
        MSFlexGrid6_RowColChange();
        MSFlexGrid6_EnterCell();
    }
}

// ---- events -----------------------------------------------------------------------------------------------

void PreciosVenta::MSFlexGrid6_GotFocus()
{
    TextPropiedades(txtEditV, MSFlexGrid6.Col);
    MSFlexGrid6_LeaveCell();
}

void PreciosVenta::MSFlexGrid6_LeaveCell()
{
    // With the editor closed its text belongs to an earlier cell and must not be written over the
    // current one.
    if (!txtEditVVisible)
        return;
    MSFlexGrid6.SetTextMatrix(MSFlexGrid6.Row, MSFlexGrid6.Col, txtEditV.Texto);
    txtEditVVisible = false;
}

void PreciosVenta::MSFlexGrid6_Click()
{
    // The survey and offer panel stays hidden until this flag is set, so moving the cursor during
    // the load does not query the database.
    ClickEnGrilla = true;
    TextPropiedadesV(txtEditV, MSFlexGrid6.Col);
}

void PreciosVenta::MSFlexGrid6_KeyDown() { TextPropiedades(txtEditV, MSFlexGrid6.Col); }

bool PreciosVenta::MSFlexGrid6_KeyPress(int KeyAscii)
{
    TextPropiedades(txtEditV, MSFlexGrid6.Col);
    return MsflexGridEdt(KeyAscii, true);
}

bool PreciosVenta::MSFlexGrid6_DblClick()
{
    TextPropiedades(txtEditV, MSFlexGrid6.Col);
    return MsflexGridEdt(32);
}

void PreciosVenta::MSFlexGrid6_EnterCell()
{
    TextPropiedades(txtEditV, MSFlexGrid6.Col);
    MostrarCompulsaOferta();
}

void PreciosVenta::MSFlexGrid6_RowColChange()
{
    try {
        const Grilla& g = MSFlexGrid6;
        // The button that opens a group shows only on the name cell of a group row. A position
        // outside the grid raises an error here.
        cmdDesagruparVisible = g.Col == 0 && g.Cols >= 2 &&
                               g.TextMatrix(g.Row, g.Cols - 2).trimmed().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
    } catch (const ProgramError&) {
        // the button keeps its last state
    }
}

void PreciosVenta::txtEditV_GotFocus() { TextPropiedades(txtEditV, MSFlexGrid6.Col); }

int PreciosVenta::txtEditV_KeyPress(int KeyAscii)
{
    const bool fecha = IgualRecortado(txtEditV.DataField, QStringLiteral("Oferta_Hasta")) || IgualRecortado(txtEditV.DataField, QStringLiteral("Oferta_Desde"));
    // Slashes are added before the next key: with "05" in the box, typing 0 makes it "05/" and the
    // returned key follows, giving "05/0"; at "05/03" the second slash is added. The code 8 is
    // left out so that deleting does not put a slash back.
    if (fecha && KeyAscii != 8 && (txtEditV.Texto.size() == 2 || txtEditV.Texto.size() == 5))
        txtEditV.Texto += QLatin1Char('/');
    if (KeyAscii == 13)
        return 0;
    return KeyAscii;
}

void PreciosVenta::txtEditV_KeyDown(int KeyCode)
{
    TextPropiedadesV(txtEditV, MSFlexGrid6.Col);
    // Escape drops what was typed: nothing to validate.
    if (KeyCode == 27) {
        EditKeyCode(27);
        return;
    }
    if (KeyCode != 13 && KeyCode != 38 && KeyCode != 40)
        return;
    // The cell typed is the operator's; what its rules change in its row comes from it, and they
    // change no other row.
    Grilla& g = MSFlexGrid6;
    const int filaTecleada = g.Row, colTecleada = g.Col;
    // A full copy of the cells before the key is handled. It is compared with the result to find
    // what the validation and the calculation changed.
    const QVector<QStringList> antes = g.Filas;
    // Only while this flag is set may CalculaUtilidadGrid write a price from the mark-up. It is
    // cleared right after, so a mere stay on the MK REAL column does not alter prices.
    EditandoMkReal = IgualRecortado(txtEditV.DataField, QStringLiteral("MK REAL"));
    CampoValida(txtEditV);
    if (!HayError)
        EditKeyCode(KeyCode);
    EditandoMkReal = false;
    // Enter on the last row adds one, and then the rows no longer match the copy; the comparison
    // is left out.
    if (g.Filas.size() != antes.size() || filaTecleada < 1 || filaTecleada >= g.Rows())
        return;
    const bool tecleada = g.TextMatrix(filaTecleada, colTecleada) != antes[filaTecleada].value(colTecleada);
    const QString origen = rotuloCelda(filaTecleada, colTecleada);
    if (tecleada)
        m_origenes.insert(claveCelda(filaTecleada, colTecleada), origen);
    // CalculaUtilidadGrid goes over all rows, so this loop limits the effect to the typed one. If
    // a price is typed in row 2, the new mark-up of row 2 is recorded as coming from that price,
    // while a mark-up that changed in row 3 gets its former text back. If the typed cell kept its
    // text, derived changes in its own row are taken back too.
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols; ++c) {
            if ((r == filaTecleada && c == colTecleada) || g.TextMatrix(r, c) == antes[r].value(c))
                continue;
            if (r == filaTecleada && tecleada)
                m_origenes.insert(claveCelda(r, c), origen);
            else
                g.SetTextMatrix(r, c, antes[r].value(c));
        }
}

bool PreciosVenta::txtEditV_Validate()
{
    // The result true means refused, and the focus should then stay in the editor.
    CampoValida(txtEditV);
    return HayError;
}

bool PreciosVenta::CmdAceptar_Click()
{
    // A value still open in the editor is checked as on leaving the box, and reaches its cell
    // before the save reads the grid; a refused one keeps the window and the editor open.
    if (txtEditVVisible) {
        // A save says why it does not go, even over a refusal already shown.
        AvisosNumeros.Olvida();
        if (txtEditV_Validate())
            return false;
        MSFlexGrid6_LeaveCell();
    }
    // A cell another station changed since the grid was read is asked with the save's
    // transaction undone; the save then runs again with the answer.
    struct Reintento {
        // Clears the flag however the command ends, by return or by exception, so a later save
        // asks its group question again.
        bool& r;
        ~Reintento() { r = false; }
    } reintento{m_reintento};
    m_reintento = false;
    for (;;) {
        try {
            // Each turn of the loop is a complete save attempt. It ends with a result, or with a
            // conflict that is put to the operator, after which m_reintento makes the next attempt
            // skip the group question already answered.
            lecturas().Comienza();
            ActualizarDatos();
            // What landed is the window's read now.
            if (!HayError)
                lecturas().Asienta();
            return !HayError;
        } catch (const RegistroLeido::Cambiado& c) {
            // Either answer runs the save again: on No without what the other station keeps.
            preguntaCambiados(c);
            m_reintento = true;
        }
    }
}

QString PreciosVenta::columnaDeTitulo(const QString& titulo) const
{
    // Translates a grid title into the price row's column, for instance "MK REAL" into UTILIDAD.
    // Titles that the save does not write, such as the offer quantities, give an empty text. The
    // class names come from the configuration, and the lowest class wins if two have the same
    // name.
    const QString campo = titulo.trimmed();
    for (int k = 0; k < 8; ++k)
        if (IgualRecortado(campo, NOM_PCLASE[k]))
            return QStringLiteral("PRECIO%1").arg(k + 1);
    if (IgualRecortado(campo, QStringLiteral("Oferta_Desde")))
        return QStringLiteral("FhOfertaDesde");
    if (IgualRecortado(campo, QStringLiteral("Oferta_Hasta")))
        return QStringLiteral("FhOfertaHasta");
    if (IgualRecortado(campo, QStringLiteral("MKTEORICO")))
        return QStringLiteral("MKTEORICO");
    if (IgualRecortado(campo, QStringLiteral("MK REAL")))
        return QStringLiteral("UTILIDAD");
    return QString();
}

LecturasVentana PreciosVenta::lecturas()
{
    // Puts the three sets of records together so that starting, checking and settling a save cover
    // lists, groups and drafts alike. It is built again for each use, after the maps may have
    // gained entries.
    LecturasVentana l;
    l.Agrega(LeidoFilas);
    l.Agrega(LeidoGrupos);
    l.Agrega(LeidoBorrador);
    return l;
}

QString PreciosVenta::rotuloCelda(int fila, int col) const { return ListasDelGrupo::RotuloCelda(MSFlexGrid6, fila, col); }

int PreciosVenta::filaDe(const RegistroLeido::Conflicto& k) const
{
    return ListasDelGrupo::FilaDe(MSFlexGrid6, LeidoFilas, LeidoGrupos, k);
}

bool PreciosVenta::preguntaCambiados(const RegistroLeido::Cambiado& c)
{
    // Turns the conflicts into lines the operator can read and asks once for all of them. True
    // means the operator's values stand; false means the cells named were given up and show stored
    // values again. It must run with no transaction open, because it waits for an answer.
    Grilla& g = MSFlexGrid6;
    auto columnaGrilla = [&](const QString& columna) {
        for (int k = 1; k <= 8 && k < g.Cols; ++k)
            if (IgualRecortado(columnaDeTitulo(g.TextMatrix(0, k)), columna))
                return k;
        return -1;
    };
    QVector<RegistroLeido::Renglon> renglones;
    for (const RegistroLeido::Conflicto& k : c.Conflictos) {
        const int col = columnaGrilla(k.Columna);
        const QString titulo = col > 0 ? g.TextMatrix(0, col).trimmed() : k.Columna;
        // A row's draft another station staged since: named by the row.
        bool borrador = false;
        for (auto it = LeidoBorrador.cbegin(); it != LeidoBorrador.cend() && !borrador; ++it)
            if (it->Es(k)) {
                const QString nombre = gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("NOMBRE"))).trimmed();
                // The draft map's key is the kind, a bar and the list code, so without a name
                // "V|0012" is shown as "Lista 0012".
                const QString fila = nombre.isEmpty() ? QStringLiteral("Lista ") + it.key().section(QLatin1Char('|'), 1) : nombre;
                renglones << RegistroLeido::Renglon{fila + QStringLiteral(" (borrador), ") + titulo, QString(), k.Ahora, k.Escrito};
                borrador = true;
            }
        if (borrador)
            continue;
        const int fila = filaDe(k);
        const QString propio = fila > 0 && col > 0 ? rotuloCelda(fila, col) : titulo;
        // A cell changed by calculation is presented under the cell the operator typed. A conflict
        // in the mark-up of a row whose price was typed is therefore listed by the price, with the
        // mark-up as the second name.
        const QString origen = fila > 0 && col > 0 ? m_origenes.value(claveCelda(fila, col), propio) : propio;
        // A list of a group row: by its group and its own name.
        const QString lista = ListasDelGrupo::Nombre(LeidoGrupos, k.Condicion);
        const QString nombre = lista.isEmpty() ? propio : lista + QStringLiteral(", ") + titulo;
        renglones << RegistroLeido::Renglon{origen, nombre == origen ? QString() : nombre, k.Ahora, k.Escrito};
    }
    const QString articulo = QStringLiteral("el artículo ") + Texto(QStringLiteral("IdArticulo")).trimmed() + QStringLiteral(" (") +
                             Texto(QStringLiteral("descripcion")).trimmed() + QLatin1Char(')');
    LecturasVentana l = lecturas();
    const std::optional<QSet<QString>> cedidos = l.Pregunta(articulo, c, renglones);
    if (!cedidos)
        return true;
    // No: every cell named, and what it derives, shows the row as stored again.
    const QSet<QString>& origenes = *cedidos;
    for (int fila = 1; fila < g.Rows(); ++fila) {
        auto leida = FilasLeidas.find(ClaveFila(fila));
        if (leida == FilasLeidas.end())
            continue;
        const bool grupo = IgualRecortado(g.TextMatrix(fila, g.Cols - 2).trimmed(), QStringLiteral("G"));
        // A group row stands for several stored lists, so it has no single record to show again
        // and falls back to the text read at the load.
        const auto registro =
            grupo ? LeidoFilas.constEnd() : LeidoFilas.constFind(QString::number(g.TextMatrix(fila, g.Cols - 1).trimmed().toLongLong()));
        for (int col = 1; col < g.Cols && col < leida->size(); ++col) {
            const QString celda = claveCelda(fila, col);
            // A changed cell without a recorded origin is its own origin. Unchanged cells without
            // one give an empty text and are skipped.
            const QString origen = m_origenes.value(celda, CeldaCambiada(fila, col) ? rotuloCelda(fila, col) : QString());
            if (origen.isEmpty() || !origenes.contains(origen))
                continue;
            QString texto = leida->at(col);
            const QString columna = columnaDeTitulo(g.TextMatrix(0, col));
            // Where the list's record knows the column, the value it holds now is shown and also
            // put into the snapshot. The cell then counts as unchanged, and the repeated save
            // leaves it out.
            if (registro != LeidoFilas.constEnd() && !columna.isEmpty() && registro->Conoce(columna)) {
                const QVariant v = registro->Leido(columna);
                texto = EsColumnaImporteGrid(col) ? ImporteCelda(v) : textoCelda(v);
                (*leida)[col] = texto;
            }
            g.SetTextMatrix(fila, col, texto);
            m_origenes.remove(celda);
        }
    }
    return false;
}

bool PreciosVenta::Form_KeyDown(int KeyCode)
{
    if (KeyCode == 113)
        return CmdAceptar_Click();
    return false;
}

// ---- validation ---------------------------------------------------------------------------------------------

void PreciosVenta::CampoValida(Campo& Texto)
{
    // Chooses the rule by the editor's column title and works on the grid's current row. The
    // outcome is left in HayError, which the key handler, the validate event and the save read. A
    // title that has no rule here is accepted.
    HayError = false;
    QString mensaje;
    const QString campo = Texto.DataField.trimmed();
    QString valor = Texto.Texto.trimmed();
    Grilla& g = MSFlexGrid6;
    auto celda = [&](const QString& titulo) { return g.TextMatrix(g.Row, IndiceGrid6(titulo)).trimmed(); };
    auto incorrecto = [&] { return QStringLiteral("El valor del campo ") + campo + QStringLiteral(" es Incorrecto"); };
    auto fecha = [](const QString& t) { return Rt::CDate(t).date(); };
    // An accepted value is shown at once as a loaded one is (the one formatter of its column).
    auto muestra = [&](const QString& titulo, const QString& texto) {
        // Editor and cell get the same text, because MSFlexGrid6_LeaveCell later copies the editor
        // into the cell and would otherwise undo the formatting.
        Texto.Texto = texto;
        g.SetTextMatrix(g.Row, IndiceGrid6(titulo), texto);
    };
    const QString rango = QStringLiteral("Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo");
    try {
        bool esClase = false;
        for (const QString& n : NOM_PCLASE)
            esClase = esClase || IgualRecortado(campo, n);
        if (esClase) {
            if (!oFormulas)
                oFormulas = std::make_unique<cFormulas>();
            // Kept because valor is about to be replaced by the result, while a refusal has to
            // quote what the operator typed.
            const QString tecleado = valor;
            try {
                valor = oFormulas->Calcular(valor);
            } catch (const ProgramError&) {
                // A formula whose result no number holds (the evaluator overflows) is refused
                // naming the column.
                mensaje = ValorNumerico::Excede(campo, tecleado);
            }
            // A price the row cannot hold, or below zero, is refused before anything is written.
            if (mensaje.isEmpty()) mensaje = ValorNumerico::Rechazo(campo, valor, {}, tecleado);
            // The cell shows the amount as a loaded one shows it (a plain number as typed comes
            // back from the evaluator unchanged): what it shows is what the save stores.
            Currency importe;
            // An empty price stays empty. Any other is written at the article's decimals, the same
            // way as a loaded cell, so the comparison with the snapshot works on equal forms.
            if (mensaje.isEmpty() && !valor.isEmpty() && ModFormato::LeeImporte(valor, importe))
                valor = Articulos::TextoImporte(importe, int(DecimalesArticulos));
            if (!mensaje.isEmpty()) {
            } else {
                // Only a notice, never a refusal. It needs a price in LblPrecioInsert, which
                // MostrarCompulsaOferta fills for the current row, the offer class as the column,
                // and an offer end later than the server's date.
                if (!valor.isEmpty() && ModFormato::ValorImporte(LblPrecioInsert) > Currency() && IgualRecortado(campo, TituloClase(ClaseOferta))) {
                    const QString hasta = celda(QStringLiteral("Oferta_Hasta"));
                    if (!hasta.isEmpty() && Rt::IsDate(hasta) && Rt::CDate(hasta) > ModFechas::FechaServidor())
                        MsgBox(QStringLiteral("Atencion, el articulo esta en un Insert"), MsgBoxStyle::Information,
                               QStringLiteral("Aviso al Operador!"));
                }
                Texto.Texto = valor;
                g.SetTextMatrix(g.Row, IndiceGrid6(campo), valor);
            }
        } else if (IgualRecortado(campo, QStringLiteral("Oferta_Desde"))) {
            // Clearing the start date clears the end as well, so no end is left without a start.
            // Otherwise the start may equal the end but not pass it: with an end of 09/05/2024,
            // 09/05/2024 is accepted and 10/05/2024 is refused.
            const QString hasta = celda(QStringLiteral("Oferta_Hasta"));
            if (valor.isEmpty())
                g.SetTextMatrix(g.Row, IndiceGrid6(QStringLiteral("Oferta_Hasta")), QString());
            else if (!Rt::IsDate(valor))
                mensaje = incorrecto();
            else if (!hasta.isEmpty() && (!Rt::IsDate(hasta) || fecha(hasta) < fecha(valor)))
                mensaje = rango;
            else
                muestra(QStringLiteral("Oferta_Desde"), fecha(valor).toString(QStringLiteral("dd/MM/yyyy")));
        } else if (IgualRecortado(campo, QStringLiteral("Oferta_Hasta"))) {
            // The end may stand without a start and may be the same day, but it cannot be left
            // empty once there is a start. This is the counterpart of the rule for the start date.
            const QString desde = celda(QStringLiteral("Oferta_Desde"));
            if (!valor.isEmpty() && !Rt::IsDate(valor))
                mensaje = incorrecto();
            else if (!valor.isEmpty())
                mensaje = desde.isEmpty() || (Rt::IsDate(desde) && fecha(valor) >= fecha(desde)) ? QString() : rango;
            else if (!desde.isEmpty())
                mensaje = QStringLiteral("Debe informar la Fecha Hasta");
            if (mensaje.isEmpty() && !valor.isEmpty())
                muestra(QStringLiteral("Oferta_Hasta"), fecha(valor).toString(QStringLiteral("dd/MM/yyyy")));
        } else if (IgualRecortado(campo, QStringLiteral("MKTEORICO"))) {
            // Both limits are included: 0 and 100 are accepted, 101 is not.
            ValorNumerico::Regla porciento;
            porciento.maximo = 100;
            mensaje = ValorNumerico::Rechazo(QString::fromUtf8("Mk Teórico"), valor, porciento);
            const Currency v = ModFormato::ValorImporte(valor);
            if (mensaje.isEmpty() && (v < Currency() || v > Currency::fromInt(100)))
                mensaje = QStringLiteral("El valor ingresado para el Mk Teórico debe ser entre 0 y 100.");
            if (mensaje.isEmpty() && !valor.isEmpty())
                muestra(QStringLiteral("MKTEORICO"), ModFormato::FmtNumero(QVariant::fromValue(v)));
        } else if (IgualRecortado(campo, QStringLiteral("MK REAL"))) {
            // A mark-up may be below the cost; the row's column holds a number, nothing else.
            ValorNumerico::Regla margen;
            margen.negativo = true;
            mensaje = ValorNumerico::Rechazo(QStringLiteral("Mk Real"), valor, margen);
            if (mensaje.isEmpty() && !valor.isEmpty())
                muestra(QStringLiteral("MK REAL"), Articulos::TextoImporte(ModFormato::ValorImporte(valor), int(DecimalesArticulos)));
        }
    } catch (const ProgramError&) {
        // Failed conversions, and a column title the grid does not have, end here as an incorrect
        // value instead of leaving the handler.
        mensaje = incorrecto();
    }
    // Names the cell for the repeated notice check, for example "3,MK REAL". Accepting a value
    // tells AvisosNumeros that the refusal is over.
    const QString celdaActual = QStringLiteral("%1,%2").arg(g.Row).arg(campo);
    if (mensaje.isEmpty()) {
        AvisosNumeros.Acepta(celdaActual);
        return;
    }
    HayError = true;
    // The same refusal of the same cell is not shown again while its text stays as it was.
    if (!AvisosNumeros.Muestra(celdaActual, Texto.Texto))
        return;
    MsgBox(mensaje, MsgBoxStyle::Information, QStringLiteral("Aviso al operador..."));
    if (EnfocaEditor)
        EnfocaEditor();
}

void PreciosVenta::UpdateaCampo(Campo& txt, bool Prim)
{
    // Adds the box's value to the pairs of the statement being built; Prim marks the first of
    // them. The caller must have set the grid's current row, since a row without an ID adds
    // nothing.
    Grilla& g = MSFlexGrid6;
    if (g.TextMatrix(g.Row, g.Cols - 1).trimmed().isEmpty())
        return;
    try {
    RunTreatedStep([](const ProgramError& e) { return trata(e, QStringLiteral("UpdateaCampo")); }, [&] {
        const QString campo = txt.DataField.trimmed();
        QString columna;
        bool numero = true;
        for (int k = 0; k < 8 && columna.isEmpty(); ++k)
            if (IgualRecortado(campo, NOM_PCLASE[k]))
                columna = QStringLiteral("PRECIO%1").arg(k + 1);
        if (columna.isEmpty()) {
            if (IgualRecortado(campo, QStringLiteral("Oferta_Desde"))) {
                columna = QStringLiteral("FhOfertaDesde");
                numero = false;
            } else if (IgualRecortado(campo, QStringLiteral("Oferta_Hasta"))) {
                columna = QStringLiteral("FhOfertaHasta");
                numero = false;
            } else if (IgualRecortado(campo, QStringLiteral("MKTEORICO"))) {
                columna = QStringLiteral("MKTEORICO");
            } else if (IgualRecortado(campo, QStringLiteral("MK REAL"))) {
                columna = QStringLiteral("UTILIDAD");
            }
        }
        if (columna.isEmpty()) {
            // Inside the save's transaction the notice does not wait for an answer: nothing is held.
            if (WriteTransactionOpen())
                Operator().notice(QStringLiteral("No se puede Actualizar el campo ") + campo, QStringLiteral("Aviso al operador"));
            else
                MsgBox(QStringLiteral("No se puede Actualizar el campo ") + campo, MsgBoxStyle::Information,
                       QStringLiteral("Aviso al operador"));
            return;
        }
        QString valor = txt.Texto.trimmed();
        if (numero) {
            // The cell's text is the operator's; the statement takes the stored form.
            Currency importe;
            // An empty amount is stored as 0, while an empty date further down is stored as NULL.
            // Text that LeeImporte reads is replaced by the stored notation, because the
            // operator's decimal mark need not be the one SQL expects.
            if (valor.isEmpty())
                valor = QStringLiteral("0");
            else if (ModFormato::LeeImporte(valor, importe))
                valor = importe.toString();
        } else if (valor.isEmpty()) {
            valor = QStringLiteral("NULL");
        } else if (Rt::IsDate(valor)) {
            // A date goes in the one form every server reads alike.
            valor = Rt::CDate(valor).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        }
        ModSQL::AgregaCampoSQL(columna, valor, numero ? kNumero : kTexto, Prim);
    });
    } catch (const StepAbandoned&) {
        return; // the answer left the routine without the pair
    }
}

// ---- mark-up ------------------------------------------------------------------------------------------------

Currency PreciosVenta::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                       bool pCalUtilidad, bool VentaCIVA) const
{
    // The rate comes from the box on the window, with the general rate at hand, and does not apply
    // to an exempt article. Whether the price includes VAT is decided per row through VentaCIVA.
    const PrecioArticulo::Iva iva =
        PrecioArticulo::IvaDe(VentaCIVA, ChkExento != 0,
                              Currency::fromDouble(float(ModFormato::ValorImporte(Texto(QStringLiteral("tasaiva"))).toDouble())),
                              Currency::fromDouble(TasaIvaGeneral));
    // Taking the VAT out divides by 1 + rate / 100, which is 0 for a rate of -100. The error is
    // raised before any division.
    if (iva.aplica && iva.tasa == Currency::fromInt(-100))
        throw ProgramError(11, QStringLiteral("Division by zero"), QStringLiteral("CalPorcUtilidad"));
    // The flag selects the direction: false gives the price for a cost and a mark-up, true gives
    // the mark-up for a price.
    if (!pCalUtilidad) return PrecioArticulo::Precio(pBase, pUtilidad, iva);
    // The price without VAT as the grid shows it: at the articles' decimals.
    return PrecioArticulo::Margen(pFinal, pBase, iva, PrecioArticulo::Decimales(int(DecimalesArticulos)));
}

void PreciosVenta::CalculaUtilidadGrid()
{
    Grilla& g = MSFlexGrid6;
    const int dec = int(DecimalesArticulos);
    int c = -1;
    Currency costo;
    try {
        RunTreatedStep([](const ProgramError& e) { return trata(e); }, [&] {
            c = ColGrid(NombreClaseVenta);
            costo = ModFormato::ValorImporte(Texto(QStringLiteral("Costo")));
        });
        // Without a cost there is nothing to relate a price to, so prices and mark-ups stay as
        // they are.
        if (costo.isZero())
            return;
        const int filas = g.Rows();
        const int editada = g.Row;
        for (int i = 1; i < filas; ++i) {
            RunTreatedStep([](const ProgramError& e) { return trata(e); }, [&] {
                // Column 2 is the real mark-up. A row where it is blank, as in the spare rows at
                // the end, is not calculated.
                if (g.TextMatrix(i, 2).trimmed().isEmpty())
                    return;
                const int m = ColGrid(QStringLiteral("MK REAL"));
                const int iva = ColGrid(QStringLiteral("ConIVA"));
                const Currency mk = ModFormato::ValorImporte(g.TextMatrix(i, m));
                const Currency precio = ModFormato::ValorImporte(g.TextMatrix(i, c));
                const bool conIva = ModFormato::EsVerdadero(g.TextMatrix(i, iva), true);
                // The current column gives the direction. On the mark-up column the price follows;
                // anywhere else the mark-up follows the price, for each row, and txtEditV_KeyDown
                // then restores the rows that were not typed in.
                if (g.Col == m) {
                    // A mark-up typed in one row prices that row only: the others keep their
                    // prices, never re-derived from their rounded mark-up.
                    if (i != editada)
                        return;
                    const Currency x = CalPorcUtilidad(costo, mk, precio, false, conIva);
                    if (EditandoMkReal)
                        g.SetTextMatrix(i, c, ModFormato::FmtMoneda(textoPlano(x), dec, false, 0));
                } else {
                    const Currency x = CalPorcUtilidad(costo, mk, precio, true, conIva);
                    g.SetTextMatrix(i, m, ModFormato::FmtMoneda(textoPlano(x), dec, false, 0));
                }
            });
        }
    } catch (const StepAbandoned&) {
        // the treatment's answer left the routine; cells already written keep their text
    }
}

// ---- survey and offer panel -------------------------------------------------------------------------------------

void PreciosVenta::MostrarCompulsaOferta()
{
    // Cleared first, so a row without data does not keep showing the previous row's panel, and the
    // insert price of that row no longer triggers the notice in CampoValida.
    FrmCompulsa.Visible = false;
    LblPrecioInsert = QStringLiteral("0.00");
    if (!ClickEnGrilla)
        return;
    auto muestra = [this] {
        FrmCompulsa.Visible = true;
        FrmCompulsa.Left = 30;
        FrmCompulsa.Top = 15;
    };
    RecordsetPtr rs;
    try {
        const Grilla& g = MSFlexGrid6;
        const QString clave = g.TextMatrix(g.Row, g.Cols - 1).trimmed();
        if (clave.isEmpty())
            return;
        // The row's key is a number and enters the statement as one.
        const QString id = DB_Dll::SQLValue(clave, kNumero);
        const ExtUtil& u = gExtUtil();
        gDB().AbrirRecordset(
            QStringLiteral("SELECT V_MA_PRECIOS.idcompulsa,v_mv_compulsa.fechacarga,v_mv_compulsa.usuario,"
                           "v_mv_compulsa.competidor1,v_mv_compulsa.competidor2,v_mv_compulsa.competidor3,"
                           "v_mv_compulsa.compulsa1,v_mv_compulsa.compulsa2,v_mv_compulsa.compulsa3,"
                           "v_mv_compulsa.observaciones FROM V_MA_PRECIOS inner join v_mv_compulsa on "
                           "v_ma_precios.idcompulsa= v_mv_compulsa.idcompulsa and v_ma_precios.idarticulo= "
                           "v_mv_compulsa.idarticulo WHERE V_MA_PRECIOS.ID=") + id,
            rs);
        // A failed query is turned into an error here, and the handler below then hides the panel
        // without a message.
        if (gDB().FalloUltimaSentencia)
            throw ProgramError();
        if (HayFila(rs) && u.ValorDouble(rs->field(QStringLiteral("idcompulsa"))) != 0) {
            // The number is filled with zeros to eight digits: 123 is shown as 00000123.
            FrmCompulsa.lblNumeroCompulsa =
                QStringLiteral("%1").arg(u.ValorLong(rs->field(QStringLiteral("idcompulsa"))), 8, 10, QLatin1Char('0'));
            FrmCompulsa.lblFechaCargaCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("fechacarga")));
            FrmCompulsa.lblUsuarioCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("usuario")));
            for (int k = 0; k < 3; ++k) {
                const QString nombre = u.ValorCampoTexto(rs->field(QStringLiteral("competidor%1").arg(k + 1))).trimmed();
                FrmCompulsa.lblCompetidor[k] = nombre.isEmpty() ? QStringLiteral("Competidor %1").arg(k + 1) : nombre;
                FrmCompulsa.lblCompulsa[k] =
                    ModFormato::FmtMoneda(u.ValorCampoTexto(rs->field(QStringLiteral("compulsa%1").arg(k + 1))), -1, false, 0);
            }
            FrmCompulsa.LBLObservacionesCompulsa = u.ValorCampoTexto(rs->field(QStringLiteral("observaciones")));
            muestra();
        }
        // The same recordset variable serves the second query, so the first result is closed
        // before it is opened again. Survey and insert are independent: either one is enough to
        // show the panel.
        gDB().CierraRecordset(rs);
        gDB().AbrirRecordset(QStringLiteral("SELECT V_MA_PRECIOS.idInsert,v_mv_insert.VigenciaDesde,v_mv_insert.VigenciaHasta "
                                            ",v_mv_insert.PrecioOferta  FROM V_MA_PRECIOS inner join v_mv_insert on "
                                            "v_ma_precios.idinsert= v_mv_insert.idinsert and v_ma_precios.idarticulo= "
                                            "v_mv_insert.idarticulo WHERE V_MA_PRECIOS.ID=") + id,
                             rs);
        if (gDB().FalloUltimaSentencia)
            throw ProgramError();
        if (HayFila(rs) && u.ValorDouble(rs->field(QStringLiteral("idInsert"))) != 0) {
            const QVariant precio = rs->field(QStringLiteral("PrecioOferta"));
            // An insert without a price stops the display. The panel is hidden even if the survey
            // had already been shown, and LblPrecioInsert keeps the zero set at the start.
            if (precio.isNull() || u.ValorCampoTexto(precio).trimmed().isEmpty())
                throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("MostrarCompulsaOferta"));
            FrmCompulsa.lblOfertDesde = QStringLiteral("Oferta Desde....: ") + u.ValorCampoTexto(rs->field(QStringLiteral("VigenciaDesde")));
            FrmCompulsa.lblOfertHasta = QStringLiteral("Oferta Hasta....: ") + u.ValorCampoTexto(rs->field(QStringLiteral("VigenciaHasta"))) +
                                        QStringLiteral("    Precio Oferta ..: ");
            LblPrecioInsert = textoPlano(u.ValorCurrency(precio));
            muestra();
        }
    } catch (const ProgramError&) {
        FrmCompulsa.Visible = false;
    }
    gDB().CierraRecordset(rs);
}

// ---- change check ------------------------------------------------------------------------------------------------

bool PreciosVenta::HayCambioPrecios(const Recordset& Registro, bool Cabecera, int Fila) const
{
    // Compares a stored row with the window: the article's boxes when Cabecera is true, otherwise
    // one grid row. It works on a record the caller has just read, not on the snapshot from the
    // load.
    const ExtUtil& u = gExtUtil();
    if (Cabecera) {
        // The article's price fields this window has a box for; a stored Null is no change.
        for (const char* c : {"Costo",  "precio1", "precio2", "precio3", "precio4", "precio5", "precio6",
                              "precio7", "precio8", "PoliticaPrecios", "Utilidad", "Dto1", "Dto2", "Dto3",
                              "Dto4",   "Dto5",    "Rec1",    "Rec2",    "Rec3",    "Impuestos", "TasaIVA"}) {
            const QString campo = QString::fromLatin1(c);
            const int i = IndiceCampo(campo);
            if (i < 0)
                continue;
            const QVariant guardado = Registro.field(campo);
            if (guardado.isNull())
                continue;
            if (IgualRecortado(campo, QStringLiteral("PoliticaPrecios"))) {
                if (TxtFields[i].Texto.compare(u.ValorCampoTexto(guardado), Qt::CaseInsensitive) != 0)
                    return true;
            } else if (ModFormato::ValorImporte(TxtFields[i].Texto) != u.ValorCurrency(guardado)) {
                return true;
            }
        }
        return false;
    }
    const Grilla& g = MSFlexGrid6;
    // The order sale, survey, suggested, offer is that of grid columns 3 to 6, as the load's query
    // has it; index k and column 3 + k must stay together. Amounts are compared as numbers, so
    // notation and trailing zeros do not matter.
    const QString clases[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerido, ClaseOferta};
    for (int k = 0; k < 4; ++k) {
        const QVariant guardado = u.ValorCampo(Registro.field(QStringLiteral("precio") + clases[k].trimmed()));
        if (ModFormato::ValorImporte(g.TextMatrix(Fila, 3 + k)) != u.ValorCurrency(guardado))
            return true;
    }
    const char* fechas[2] = {"FhOfertaDesde", "FhOfertaHasta"};
    for (int k = 0; k < 2; ++k) {
        // The stored date is given the cell's format first, since the two are compared as texts.
        const QString guardado = textoCelda(Registro.field(QString::fromLatin1(fechas[k])));
        if (g.TextMatrix(Fila, 7 + k).compare(guardado, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// ---- save ----------------------------------------------------------------------------------------------------------

// One step of the save under its error treatment: the save counts as failed.
void PreciosVenta::pasoGrabacion(const std::function<void()>& f)
{
    // HayError is set before the error is shown, so the save knows of the failure whatever the
    // answer. An answer that abandons the routine arrives in ActualizarDatos as StepAbandoned.
    auto trataGrabacion = [this](const ProgramError& e) {
        gExtUtil().EstableceEstado(0);
        HayError = true;
        return ModSQL::ErrorGrabacion(e, QStringLiteral("IdArticulo"));
    };
    RunTreatedStep(trataGrabacion, f, QStringLiteral("Actualizar Datos"));
}

// The price row's id of a grid row (its last column).
QString PreciosVenta::idFilaPrecio(int fila) const
{
    const Grilla& g = MSFlexGrid6;
    // The conversion to a number and back removes blanks and leading zeros, and it raises an error
    // for anything that is no number. The text can therefore go straight into a WHERE clause and
    // also serves as the key of LeidoFilas.
    return QString::number(Rt::CLng(QVariant(g.TextMatrix(fila, g.Cols - 1).trimmed())));
}

bool PreciosVenta::esFilaGrupo(int fila) const
{
    const Grilla& g = MSFlexGrid6;
    return g.TextMatrix(fila, g.Cols - 2).trimmed().compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
}

void PreciosVenta::ActualizarDatos()
{
    // A value refused in the grid earlier says nothing about this save.
    HayError = false;
    Grilla& g = MSFlexGrid6;
    // What goes to the other databases, journalled with the save's writes in their commit.
    Replicas replicas;
    // Runs the statements collected in SentenciasSQL. The script for the points of sale is only
    // queued, and only when the run succeeded and produced one; it is captured by value because it
    // is used after this function has returned.
    auto corre = [&] {
        bool fallo = false;
        long nro = 0;
        QString script, descripcion;
        pasoGrabacion([&] { ModSQL::GActualizarDatoScript(SentenciasSQL, fallo, nro, false, false, script, descripcion, true); });
        HayError = fallo;
        if (!HayError && !script.trimmed().isEmpty())
            // Price rows go to the points of sale that take prices.
            replicas.push_back([script] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_PRECIOS"), script); });
    };
    // The save is one action: its rows (on the draft road its draft rows and the theoretical
    // mark-ups) and what the other databases are to receive land together.
    DbProvider* cnn = gDB().gCnn.get();
    bool transaccion = false;
    // Drops what was queued for the other databases together with the transaction. The connection
    // is asked whether a transaction is still open, because a failed script may have ended it
    // already, and an error during the rollback does not hide the original one.
    auto deshace = [&] {
        replicas.clear();
        try {
            if (transaccion && cnn->inTransaction()) cnn->rollbackTransaction();
        } catch (const ProgramError&) {
        }
        transaccion = false;
    };
    try {
        // The question comes before the transaction, so nothing is locked while the operator
        // thinks. On a repeated attempt it was already answered.
        if (!pBorrador && g.Visible && !m_reintento) {
            bool sigue = true;
            pasoGrabacion([&] { sigue = ConfirmaNivelarGrupos(); });
            if (!sigue) {
                HayError = true;
                return;
            }
        }
        if (pBorrador || g.Visible) {
            pasoGrabacion([&] {
                if (!cnn || !cnn->isOpen())
                    throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                       QStringLiteral("Actualizar Datos"));
                cnn->beginTransaction();
                transaccion = true;
            });
        }
        if (pBorrador) {
            // Draft pass: each changed row becomes its draft row, one write at a time.
            for (int i = 1; i < g.Rows(); ++i) {
                if (g.TextMatrix(i, 0).isEmpty())
                    continue;
                stageFilaBorrador(i, replicas);
            }
        }
        if (g.Visible && !pBorrador) {
            // Direct pass: every data row in one script.
            armaPasadaDirecta();
            corre();
        }
        if (pBorrador) {
            // The theoretical mark-up of every row goes to the price rows directly.
            armaUtilidadesTeoricas();
            corre();
        }
        if (transaccion) {
            // A failed script has rolled the rows before it back with it.
            if (HayError || !cnn->inTransaction()) {
                HayError = true;
                deshace();
            } else {
                // Another station's change of what this save writes is asked before anything lands.
                lecturas().Comprueba();
                // The queued work runs inside the transaction and before the commit, so it lands
                // with the rows or not at all. The flag is cleared only after the commit; if it is
                // still set afterwards, the step failed and everything is undone.
                pasoGrabacion([&] {
                    for (const auto& replica : replicas) replica();
                    cnn->commitTransaction();
                    transaccion = false;
                });
                if (transaccion) {
                    HayError = true;
                    deshace();
                }
            }
        }
    } catch (const StepAbandoned&) {
        HayError = true;
        deshace();
    } catch (const RegistroLeido::Cambiado&) {
        // Asked by the command once nothing is held.
        deshace();
        throw;
    }
}

// The draft pass's row `i`: changed, it becomes its draft row (the list's, or the group's), with
// what the points of sale are to receive.
void PreciosVenta::stageFilaBorrador(int i, Replicas& replicas)
{
    Grilla& g = MSFlexGrid6;
    const ExtUtil& u = gExtUtil();
    RecordsetPtr p;
    pasoGrabacion([&] {
        // For a group row this is the price row of the list whose ID the grid row shows, the first
        // one met in the load. Its article and list codes identify the group's draft row.
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE ID = ") + idFilaPrecio(i), p, nullptr, 0, 1, -1, true);
    });
    bool cambio = false;
    if (HayFila(p))
        pasoGrabacion([&] { cambio = HayCambioPrecios(*p, false, i); });
    if (cambio) {
        // A group row is staged, and found again, as the group's draft row.
        const QString tipo = esFilaGrupo(i) ? QStringLiteral("G") : QStringLiteral("V");
        QString idArticulo, idLista;
        RecordsetPtr b;
        pasoGrabacion([&] {
            // Untrimmed: the stored form of the codes (a numeric code is right-aligned).
            idArticulo = p->field(QStringLiteral("IdArticulo")).toString();
            idLista = p->field(QStringLiteral("idLista")).toString();
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(idArticulo) +
                                     QStringLiteral(" AND TIPOLISTA = ") + Q(tipo) + QStringLiteral(" and idlista = ") +
                                     Q(idLista),
                                 b, nullptr, 2, 3, -1, true);
        });
        // The row's draft as the window read it, or, where it had none, the prices the
        // row showed (its list's, or its group's first list's): a price another station
        // staged since is asked before anything is written. One the operator left to the
        // other station keeps what is staged.
        const QString clave = tipo + QLatin1Char('|') + idLista.trimmed();
        RegistroLeido& visto = LeidoBorrador[clave];
        const QString clases[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerido, ClaseOferta};
        QStringList columnas{QStringLiteral("Utilidad"), QStringLiteral("FhOfertaDesde"), QStringLiteral("FhOfertaHasta")};
        for (const QString& c : clases)
            columnas << QStringLiteral("Precio") + c.trimmed();
        if (!visto.Tomado()) {
            const RegistroLeido vivo = esFilaGrupo(i) ? LeidoGrupos.value(ListasDelGrupo::Clave(g.TextMatrix(i, 0), idLista))
                                                  : LeidoFilas.value(idFilaPrecio(i));
            const QString condicion = condicionBorrador(idArticulo, tipo, idLista);
            for (const QString& c : columnas)
                if (vivo.Conoce(c))
                    visto.TomaColumna(QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion, c, vivo.Leido(c));
            // The row's name, as a question names it.
            visto.TomaColumna(QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion, QStringLiteral("NOMBRE"), g.TextMatrix(i, 0));
        }
        auto importeEscrito = [](const QString& texto) {
            Currency c;
            return ModFormato::LeeImporte(texto, c) ? c.toString() : texto;
        };
        // The grid's column of a draft column; a cell the operator left as shown keeps
        // what an existing draft holds (staged here earlier, or by another station).
        auto columnaGrid = [&](const QString& c) {
            if (IgualRecortado(c, QStringLiteral("Utilidad")))
                return 2;
            if (IgualRecortado(c, QStringLiteral("FhOfertaDesde")))
                return 7;
            if (IgualRecortado(c, QStringLiteral("FhOfertaHasta")))
                return 8;
            for (int k = 0; k < 4; ++k)
                if (IgualRecortado(c, QStringLiteral("Precio") + clases[k].trimmed()))
                    return 3 + k;
            return -1;
        };
        auto cambiada = [&](const QString& c) { return CeldaCambiada(i, columnaGrid(c)); };
        auto escrito = [&](const QString& c) -> QString {
            if (IgualRecortado(c, QStringLiteral("Utilidad")))
                return importeEscrito(g.TextMatrix(i, 2));
            if (IgualRecortado(c, QStringLiteral("FhOfertaDesde")))
                return g.TextMatrix(i, 7).trimmed();
            if (IgualRecortado(c, QStringLiteral("FhOfertaHasta")))
                return g.TextMatrix(i, 8).trimmed();
            for (int k = 0; k < 4; ++k)
                if (IgualRecortado(c, QStringLiteral("Precio") + clases[k].trimmed()))
                    return importeEscrito(g.TextMatrix(i, 3 + k));
            return QString();
        };
        // Only an existing draft row can hold another station's value, so a new one skips this.
        // The pairs contain just the cells changed here and not already left to the other station;
        // dates are quoted, amounts are not, and an empty text becomes Null.
        if (visto.Tomado() && HayFila(b)) {
            QVector<ModSQL::ParCampoValor> pares;
            for (const QString& c : columnas)
                if (cambiada(c) && !visto.Conservada(c)) {
                    const QString e = escrito(c);
                    pares.append({c, e.isEmpty() ? QStringLiteral("Null") : (IgualRecortado(c.left(2), QStringLiteral("Fh")) ? Q(e) : e)});
                }
            // Another station's staging of one of them since is asked with the save's others.
            visto.Reune(pares);
        }
        pasoGrabacion([&] {
            if (!b || !b->isOpen())
                throw ProgramError(3704, QStringLiteral("El borrador de precios no esta abierto."),
                                   QStringLiteral("Actualizar Datos"));
            // The lookup used article, kind and list, so an existing row is updated whoever staged
            // it, and a new one is added only when there is none.
            const bool nueva = b->bof() || b->eof();
            if (nueva)
                b->addNew();
            auto asigna = [&](const QString& col, const QString& valor) { ModSQL::AsignaCampoRecordset(*b, col, valor); };
            // A field's or cell's amount is the operator's text; the row takes its stored form.
            auto importe = [](const QString& texto) {
                Currency c;
                return ModFormato::LeeImporte(texto, c) ? c.toString() : texto;
            };
            // The keys go as the price row holds them, so the next save finds this row again.
            auto clave = [&](const QString& col, const QString& valor) {
                b->setField(col, valor.isEmpty() ? QVariant() : QVariant(valor));
            };
            clave(QStringLiteral("idLista"), idLista);
            asigna(QStringLiteral("Nombre"), g.TextMatrix(i, 0));
            clave(QStringLiteral("IdArticulo"), idArticulo);
            asigna(QStringLiteral("Costo"), importe(Texto(QStringLiteral("Costo"))));
            const QString clases[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerido, ClaseOferta};
            // Classes without a column in the grid are copied from the price row, so the draft row
            // holds the eight prices. With classes 1, 2, 3 and 5 on show, 4, 6, 7 and 8 come from
            // there.
            for (int k = 1; k <= 8; ++k) {
                bool mostrada = false;
                for (const QString& c : clases)
                    mostrada = mostrada || numeroClase(c) == k;
                if (!mostrada)
                    asigna(QStringLiteral("Precio%1").arg(k), u.ValorCampoTexto(p->field(QStringLiteral("Precio%1").arg(k))));
            }
            // A price the operator did not change here, or left to the other station,
            // keeps what is staged.
            auto suyo = [&](const QString& col) { return !nueva && (visto.Conservada(col) || !cambiada(col)); };
            for (int c = 0; c < 4; ++c)
                if (!suyo(QStringLiteral("Precio") + clases[c].trimmed()))
                    asigna(QStringLiteral("Precio") + clases[c].trimmed(), importe(g.TextMatrix(i, 3 + c)));
            if (!suyo(QStringLiteral("FhOfertaDesde")))
                asigna(QStringLiteral("FhOfertaDesde"), g.TextMatrix(i, 7).trimmed());
            if (!suyo(QStringLiteral("FhOfertaHasta")))
                asigna(QStringLiteral("FhOfertaHasta"), g.TextMatrix(i, 8).trimmed());
            asigna(QStringLiteral("DESCRIPCIONARTICULO"), u.ValorCampoTexto(p->field(QStringLiteral("DESCRIPCIONARTICULO"))));
            asigna(QStringLiteral("Impuestos"), importe(Texto(QStringLiteral("Impuestos"))));
            asigna(QStringLiteral("TasaIVA"), importe(Texto(QStringLiteral("TasaIva"))));
            asigna(QStringLiteral("desdetrigger"), QStringLiteral("0"));
            if (!suyo(QStringLiteral("Utilidad")))
                asigna(QStringLiteral("Utilidad"), importe(g.TextMatrix(i, 2)));
            clave(QStringLiteral("TipoLista"), tipo);
            asigna(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
            b->update();
        });
        // Journalled with the save, as every staging is: every point of sale holds the draft the
        // main database does.
        {
            // The same three keys as the lookup above, with the untrimmed codes. The text is
            // captured by value, since the queued call runs only just before the commit.
            const QString condicion = QStringLiteral(" IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = ") +
                                      Q(tipo) + QStringLiteral(" and idlista = ") + Q(idLista);
            replicas.push_back([condicion] {
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                                 ModGruposEmp::ClaveCambio::Donde(condicion));
            });
        }
        gDB().CierraRecordset(b);
    }
    gDB().CierraRecordset(p);
}

// The direct pass: every changed data row's statement into one script (SentenciasSQL).
void PreciosVenta::armaPasadaDirecta()
{
    Grilla& g = MSFlexGrid6;
    const ExtUtil& u = gExtUtil();
    // The script starts again as a list with one empty entry, so statements of an earlier attempt
    // are not sent twice.
    SentenciasSQL = QStringList{QString()};
    // Stores text still open in the editor in its cell. This must happen before the loop, which
    // moves the current row and column and uses the editor box for its own values.
    pasoGrabacion([&] { MSFlexGrid6_GotFocus(); });
    const QString codigo = Q(u.LimitaLargo(Texto(QStringLiteral("IdArticulo")).trimmed(), 25));
    for (int j = 1; j < g.Rows(); ++j) {
        if (g.TextMatrix(j, 0).trimmed().isEmpty() || g.TextMatrix(j, g.Cols - 1).trimmed().isEmpty())
            continue;
        pasoGrabacion([&] {
            // A group row writes to its lists only what the operator changed there; its real
            // mark-up only with its sale price.
            const int venta = ColGrid(NombreClaseVenta);
            bool primero = true;
            // The pairs are shared by the whole program; without clearing them a row would inherit
            // the changes of the one before.
            ModSQL::gCamposSQL.clear();
            for (int i = 1; i <= 8; ++i) {
                if (!CeldaCambiada(j, i))
                    continue;
                if (esFilaGrupo(j) && IgualRecortado(g.TextMatrix(0, i).trimmed(), QStringLiteral("MK REAL")) &&
                    (venta < 0 || !CeldaCambiada(j, venta)))
                    continue;
                // UpdateaCampo reads its row from the grid and its column and value from the
                // editor box, so the three are set for each cell. As a result the cursor ends on
                // the last changed cell.
                g.Row = j;
                g.Col = i;
                txtEditV.DataField = g.TextMatrix(0, i);
                txtEditV.Texto = g.TextMatrix(j, i);
                UpdateaCampo(txtEditV, primero);
                primero = false;
            }
            // Added only after a real change. Otherwise the pairs would never be empty and
            // untouched rows would be written.
            if (!ModSQL::gCamposSQL.isEmpty())
                ModSQL::AgregaCampoSQL(QStringLiteral("DesdeTrigger"), QStringLiteral("0"), kNumero, false);
        });
        // A group row the operator left as it was writes nothing.
        if (ModSQL::gCamposSQL.isEmpty())
            continue;
        if (esFilaGrupo(j)) {
            RecordsetPtr cab;
            pasoGrabacion([&] {
                // The group's lists are found by the group name shown in the grid, among sale
                // lists only. Each gets its own statement, built from the same changed columns.
                gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE GRUPO = ") + Q(g.TextMatrix(j, 0)) +
                                         QStringLiteral(" and TIPOLISTA = 'V'"),
                                     cab);
                // Each list of the group by its code as stored, blanks and all: it takes what
                // changed there, and none another station changed since the row was shown
                // (inside the save's transaction).
                if (HayFila(cab))
                    ListasDelGrupo::SentenciasDelGrupo(*cab, codigo, g.TextMatrix(j, 0), LeidoGrupos, ModSQL::gCamposSQL,
                                                       SentenciasSQL);
                ModSQL::gCamposSQL.clear();
            });
            gDB().CierraRecordset(cab);
        } else {
            pasoGrabacion([&] {
                // Inside the save's transaction: the cells changed, and none another
                // station changed since the row was read.
                if (const auto leido = LeidoFilas.constFind(idFilaPrecio(j)); leido != LeidoFilas.constEnd())
                    leido->Prepara(ModSQL::gCamposSQL);
                ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), true,
                                         QStringLiteral(" Where Id = ") + idFilaPrecio(j), false);
            });
        }
    }
}

// The draft pass's theoretical mark-up of every row, as statements on the price rows (SentenciasSQL).
void PreciosVenta::armaUtilidadesTeoricas()
{
    // The draft rows do not receive the theoretical mark-up, so a draft save stores it in the
    // price rows themselves. Rows are written whether or not the cell changed; blank rows without
    // a name or an ID are skipped.
    Grilla& g = MSFlexGrid6;
    SentenciasSQL = QStringList{QString()};
    for (int k = 1; k < g.Rows(); ++k) {
        if (g.TextMatrix(k, 0).trimmed().isEmpty() || g.TextMatrix(k, g.Cols - 1).trimmed().isEmpty())
            continue;
        pasoGrabacion([&] {
            g.Row = k;
            g.Col = 1;
            txtEditV.DataField = g.TextMatrix(0, 1);
            txtEditV.Texto = g.TextMatrix(k, 1);
            // Column 1 is the only pair of this statement, hence the first-pair mark on each row.
            // An empty cell is stored as 0.
            UpdateaCampo(txtEditV, true);
            ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), true,
                                     QStringLiteral(" Where Id = ") + idFilaPrecio(k), false);
        });
    }
}
