/*
 * Reads rows of the draft price table into FilaBorrador values and builds the SQL text that
 * applies, deletes and reviews them. LeeFila feeds the apply: its result goes into the UPDATE
 * builders for the article table or for the sale lists, and the matching DELETE text then has to
 * pick the same draft row. The review side works on AUX_BORRADOR_PRECIOS, where rows are kept
 * apart by operator: the insert and update builders fill it and ConsultaGrilla reads it back for
 * the grid. The builders only return text, so running it, and in which order, is up to the caller.
 * A list's position in the label list is what ties its numbered columns together from the filling
 * to the grid.
 */
#include "PrecioBorrador.h"

#include "articles/rules/ModBorrador.h"

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "articles/rules/ModBorrador.h"

namespace PrecioBorrador {

namespace {

// The stored value read as an amount straight from its kind (a number is not written as text to
// be read back: an apply reads twenty of them a row).
Currency ImporteCampo(const Recordset& rs, const QString& campo)
{
    const QVariant v = rs.field(campo);
    // Only text is trimmed: a stored " 12.5 " is converted from "12.5", while a numeric value goes
    // on with its own type.
    return gExtUtil().ValorCurrency(v.metaType().id() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
}

// Null, blank text and anything that is not a date all come back as an empty QVariant, which Fecha
// then writes as Null. The time of day is dropped: 5 March 14:30 becomes 5 March.
QVariant FechaCampo(const Recordset& rs, const QString& campo)
{
    const QVariant v = rs.field(campo);
    if (v.isNull() || v.toString().trimmed().isEmpty()) return QVariant();
    if (!Rt::IsDate(v)) return QVariant();
    return QVariant(Rt::CDate(v).date());
}

// An offer date: Null when the draft holds none.
QString Fecha(const QVariant& v) { return v.isNull() ? QStringLiteral("Null") : DB_Dll::SQLValue(v, QStringLiteral("'")); }

QString N(int n) { return QString::number(n); }

} // namespace

// The name returned is a real column of AUX_BORRADOR_PRECIOS as well as a caption: ConsultaGrilla
// selects and sorts by it. Proveedor leaves the switch and shares the final return with any value
// outside the enumeration.
QString CaptionClave(TipoClave tipo)
{
    switch (tipo) {
    case TipoClave::Interno: return QStringLiteral("IDARTICULO");
    case TipoClave::Ean: return QStringLiteral("EAN");
    case TipoClave::Proveedor: break;
    }
    return QStringLiteral("CODIGOPROVEEDOR");
}

// The amounts in the statements below are all written through here, so a change of format here
// reaches every one of them.
QString Importe(const Currency& valor) { return DB_Dll::SQLValue(QVariant::fromValue(valor), QStringLiteral("@")); }

// ---- staging a sale-list row ----------------------------------------------------------------------

QString CondicionFilaLista(const QString& articulo, const QString& idLista) { return Articulos::CondicionBorradorLista(articulo, idLista); }

RecordsetPtr AbreFilaLista(const QString& articulo, const QString& idLista) { return Articulos::AbreBorradorLista(articulo, idLista); }

// ---- one draft row ---------------------------------------------------------------------------------

FilaBorrador LeeFila(const Recordset& rs)
{
    const ExtUtil& u = gExtUtil();
    FilaBorrador f;
    // Not every recordset has to carry ID; without it the row keeps the default Id of the
    // structure.
    if (rs.hasField(QStringLiteral("ID"))) f.Id = rs.field(QStringLiteral("ID")).toLongLong();
    // Untrimmed, as stored: a numeric list code is right-aligned, and the apply finds its rows by it.
    f.IdLista = rs.field(QStringLiteral("idLista")).toString();
    f.Nombre = u.ValorCampoTexto(rs.field(QStringLiteral("Nombre")));
    // A leading asterisk is a flag stored inside the name. It is taken off and kept as
    // MarcaArticulo, so "*Tornillo" becomes "Tornillo" with the flag set. Only one is removed:
    // "**A" leaves "*A".
    if (f.Nombre.startsWith(QLatin1Char('*'))) {
        f.Nombre = f.Nombre.mid(1);
        f.MarcaArticulo = true;
    }
    f.IdArticulo = rs.field(QStringLiteral("IdArticulo")).toString();
    f.Costo = ImporteCampo(rs, QStringLiteral("Costo"));
    // The arrays are used from 1, so that the index is the number in the column name: Precio[3]
    // comes from precio3. Element 0 is not filled here, and the builders below do not read it.
    for (int k = 1; k <= 10; ++k) f.Precio[k] = ImporteCampo(rs, QStringLiteral("precio") + N(k));
    f.CantidadOf2 = ImporteCampo(rs, QStringLiteral("CantidadOf2"));
    f.CantidadOf3 = ImporteCampo(rs, QStringLiteral("CantidadOf3"));
    for (int k = 1; k <= 5; ++k) f.Dto[k] = ImporteCampo(rs, QStringLiteral("Dto") + N(k));
    for (int k = 1; k <= 3; ++k) f.Rec[k] = ImporteCampo(rs, QStringLiteral("Rec") + N(k));
    f.Impuestos = ImporteCampo(rs, QStringLiteral("Impuestos"));
    f.TasaIVA = ImporteCampo(rs, QStringLiteral("TasaIVA"));
    f.Utilidad = ImporteCampo(rs, QStringLiteral("Utilidad"));
    // Empty dates are kept as empty, not replaced by a default day, because the list updates write
    // them as Null and so clear an earlier offer.
    f.FhOfertaDesde = FechaCampo(rs, QStringLiteral("FhOfertaDesde"));
    f.FhOfertaHasta = FechaCampo(rs, QStringLiteral("FhOfertaHasta"));
    f.Usuario = u.ValorCampoTexto(rs.field(QStringLiteral("Usuario")));
    f.TipoLista = u.ValorCampoTexto(rs.field(QStringLiteral("TipoLista")));
    f.Politica = u.ValorCampoTexto(rs.field(QStringLiteral("PoliticaPrecios")));
    // These columns may be missing or Null, and then they stay out of Panel, so
    // SentenciaAplicaBase does not name them and the article keeps its own values. A stored 0 is
    // different: it is appended and overwrites the article's value.
    for (const char* c : {"DTO6", "DTO7", "DTO8", "DTO9", "PORCSEGURO"}) {
        const QString columna = QString::fromLatin1(c);
        if (rs.hasField(columna) && !rs.field(columna).isNull()) f.Panel.append({columna, ImporteCampo(rs, columna)});
    }
    return f;
}

// ---- the apply ------------------------------------------------------------------------------------

QString SentenciaFilasArticulo(const QString& articulo)
{
    return QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(articulo);
}

// Selects the same rows that SentenciaPurgaExternas deletes; the two conditions are written
// separately and have to stay equal.
QString SentenciaFilasExternas() { return QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'M'"); }

QString SentenciaGrupo(const QString& grupo)
{
    return QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE GRUPO = ") + Q(grupo);
}

// Writes the draft to the article itself: cost, prices 1 to 8, mark-up, discounts, surcharges,
// policy and taxes. Precio[9] and Precio[10] are read by LeeFila but are not part of this
// statement; SentenciaAplicaLista is the one that writes them.
QString SentenciaAplicaBase(const FilaBorrador& f)
{
    QString s = QStringLiteral("UPDATE V_MA_ARTICULOS SET COSTO = ") + Importe(f.Costo);
    // Each added piece brings its own leading comma, so COSTO has to stay first and a piece can be
    // left out without breaking the statement.
    for (int k = 1; k <= 8; ++k) s += QStringLiteral(",  PRECIO") + N(k) + QStringLiteral(" = ") + Importe(f.Precio[k]);
    s += QStringLiteral(",  UTILIDAD = ") + Importe(f.Utilidad);
    s += QStringLiteral(",  DTO1 = ") + Importe(f.Dto[1]) + QStringLiteral(",  DTO2 = ") + Importe(f.Dto[2]) +
         QStringLiteral(",  DTO3 = ") + Importe(f.Dto[3]) + QStringLiteral(",  DTO4 = ") + Importe(f.Dto[4]) +
         QStringLiteral(",  DTO5= ") + Importe(f.Dto[5]);
    for (int k = 1; k <= 3; ++k) s += QStringLiteral(",  REC") + N(k) + QStringLiteral(" = ") + Importe(f.Rec[k]);
    // The policy is a code: it goes as the text the draft holds.
    s += QStringLiteral(",  POLITICAPRECIOS = ") + Q(f.Politica);
    s += QStringLiteral(",  IMPUESTOS = ") + Importe(f.Impuestos) + QStringLiteral(",  TASAIVA = ") + Importe(f.TasaIVA);
    // The columns are the fixed names LeeFila knows, never a value read.
    for (const auto& [columna, valor] : f.Panel) s += QStringLiteral(",  ") + columna + QStringLiteral(" = ") + Importe(valor);
    s += QStringLiteral(",  USUARIO = ") + Q(f.Usuario) + QStringLiteral("  WHERE IDARTICULO = ") + Q(f.IdArticulo);
    return s;
}

// The narrow article update: cost, the first three prices and the user, with desdetrigger set to
// 1. Discounts, surcharges, mark-up and taxes are not named here, so this statement leaves them as
// they are.
QString SentenciaAplicaMarca(const FilaBorrador& f)
{
    QString s = QStringLiteral("UPDATE V_MA_ARTICULOS SET COSTO = ") + Importe(f.Costo);
    for (int k = 1; k <= 3; ++k) s += QStringLiteral(",  PRECIO") + N(k) + QStringLiteral(" = ") + Importe(f.Precio[k]);
    s += QStringLiteral(",  USUARIO = ") + Q(f.Usuario) + QStringLiteral(", desdetrigger = 1  WHERE IDARTICULO = ") +
         Q(f.IdArticulo);
    return s;
}

// Updates one sale list of the article, found by article, list code and type V. The list code is
// used exactly as LeeFila kept it, padding included. This is the update that carries all ten
// prices and the two offer quantities.
QString SentenciaAplicaLista(const FilaBorrador& f)
{
    QString s = QStringLiteral("UPDATE V_MA_PRECIOS SET COSTO = ") + Importe(f.Costo);
    for (int k = 1; k <= 10; ++k) s += QStringLiteral(",  PRECIO") + N(k) + QStringLiteral(" = ") + Importe(f.Precio[k]);
    s += QStringLiteral(",  CantidadOf2 = ") + Importe(f.CantidadOf2) + QStringLiteral(",  CantidadOf3 = ") +
         Importe(f.CantidadOf3);
    s += QStringLiteral(",  UTILIDAD = ") + Importe(f.Utilidad);
    s += QStringLiteral(",  FHOFERTADESDE = ") + Fecha(f.FhOfertaDesde) + QStringLiteral(",  FHOFERTAHASTA = ") +
         Fecha(f.FhOfertaHasta);
    // IDLISTA is assigned to itself, so naming it in the SET part does not move the row to another
    // list.
    s += QStringLiteral(",  IDLISTA = IDLISTA,  DESDETRIGGER = 0,  USUARIO = ") + Q(f.Usuario) +
         QStringLiteral("  WHERE IDARTICULO = ") + Q(f.IdArticulo) + QStringLiteral(" AND IDLISTA = ") +
         Q(f.IdLista) + QStringLiteral(" AND TIPOLISTA ='V'");
    return s;
}

// The list code comes from the parameter and f.IdLista is ignored, so one draft row of a group can
// be applied to several lists by calling this once for each. Prices 9 and 10 and the offer
// quantities are not written, so the lists keep theirs.
QString SentenciaAplicaGrupo(const FilaBorrador& f, const QString& idLista)
{
    QString s = QStringLiteral("UPDATE V_MA_PRECIOS SET COSTO = ") + Importe(f.Costo);
    for (int k = 1; k <= 8; ++k) s += QStringLiteral(",  PRECIO") + N(k) + QStringLiteral(" = ") + Importe(f.Precio[k]);
    s += QStringLiteral(",  UTILIDAD = ") + Importe(f.Utilidad);
    s += QStringLiteral(",  FHOFERTADESDE = ") + Fecha(f.FhOfertaDesde) + QStringLiteral(",  FHOFERTAHASTA = ") +
         Fecha(f.FhOfertaHasta);
    s += QStringLiteral(",  IDLISTA = IDLISTA , DESDETRIGGER = 0,  USUARIO = ") + Q(f.Usuario) +
         QStringLiteral("  WHERE IDARTICULO = ") + Q(f.IdArticulo) + QStringLiteral(" AND IDLISTA = ") +
         Q(idLista) + QStringLiteral(" AND TIPOLISTA ='V'");
    return s;
}

// Carries only the cost, and to all the sale lists of the article at once; their prices are not
// touched.
QString SentenciaCostoListas(const FilaBorrador& f)
{
    return QStringLiteral("UPDATE V_MA_PRECIOS SET COSTO = ") + Importe(f.Costo) + QStringLiteral(",  DESDETRIGGER = 0  WHERE ") +
           CondicionListasVenta(f.IdArticulo);
}

QString CondicionListasVenta(const QString& articulo)
{
    return QStringLiteral("IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND TIPOLISTA = 'V'");
}

// The same key that SentenciaAplicaLista writes in its own WHERE, for callers that need the
// condition alone. A change to one has to be made in the other.
QString CondicionLista(const QString& articulo, const QString& idLista)
{
    return QStringLiteral("IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND IDLISTA = ") + Q(idLista) +
           QStringLiteral(" AND TIPOLISTA ='V'");
}

QString SentenciaBorraFila(const QString& articulo, const QString& tipo, const QString& idLista)
{
    return QStringLiteral("DELETE V_MA_PRECIOS_BORRADOR WHERE ") + CondicionFila(articulo, tipo, idLista);
}

QString CondicionFila(const QString& articulo, const QString& tipo, const QString& idLista)
{
    // A row without a list may hold Null or an empty text, and in SQL an equality test does not
    // match Null, so a blank code asks for both. A code that is not blank is compared as given,
    // untrimmed: "   1" keeps its spaces, as LeeFila returns them.
    const QString lista = idLista.trimmed().isEmpty() ? QStringLiteral(" AND (IDLISTA IS NULL OR IDLISTA = '')")
                                                      : QStringLiteral(" AND IDLISTA = ") + Q(idLista);
    return QStringLiteral("IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND TIPOLISTA = ") + Q(tipo) + lista;
}

QString SentenciaPurgaExternas() { return QStringLiteral("DELETE V_MA_PRECIOS_BORRADOR WHERE ") + CondicionExternas(); }
QString CondicionExternas() { return QStringLiteral("TIPOLISTA = 'M'"); }

// ---- the window's delete ---------------------------------------------------------------------------

QString SentenciaBorraArticulo(const QString& articulo)
{
    // No type or list is asked for, so the article's draft rows of every kind go, unlike
    // SentenciaBorraFila, which removes them for one type and list.
    return QStringLiteral("DELETE V_MA_PRECIOS_BORRADOR WHERE ") + CondicionArticulo(articulo);
}

QString CondicionArticulo(const QString& articulo) { return QStringLiteral("IDARTICULO = ") + Q(articulo); }

// ---- users -------------------------------------------------------------------------------------------

QString SentenciaUsuarios(bool administrador, const QString& usuario)
{
    // An administrator gets each user that has draft rows, once. Anyone else gets at most their
    // own name, and no row at all when they have no drafts.
    if (administrador)
        return QStringLiteral("SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE NOT USUARIO IS NULL GROUP BY USUARIO");
    return QStringLiteral("SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE USUARIO = ") + Q(usuario) +
           QStringLiteral(" GROUP BY USUARIO");
}

// ---- the review rebuild ------------------------------------------------------------------------------

QString SentenciaFilasRevision(const QString& usuarioElegido)
{
    // The article's discounts and surcharges get the ART_ prefix because the draft's own columns,
    // some with the same names, come in through the asterisk. The inner join drops draft rows
    // whose article does not exist; the left join keeps articles without a type, with MARCA Null.
    // The test on TIPOLISTA also leaves out rows where it is Null.
    QString s = QStringLiteral(
        "SELECT V_MA_PRECIOS_BORRADOR.*,v_ma_articulos.dto1 AS ART_DTO1, v_ma_articulos.dto2 AS ART_DTO2,"
        "v_ma_articulos.dto3 AS ART_DTO3,v_ma_articulos.dto7 AS ART_DTO7,v_ma_articulos.dto8 AS ART_DTO8,"
        "v_ma_articulos.dto9 AS ART_DTO9,v_ma_articulos.rec1 AS ART_REC1,v_ma_articulos.rec2 AS ART_REC2,"
        "v_ma_articulos.rec3 AS ART_REC3,v_ma_articulos.Descripcion AS ART_DESCRIPCION,CodigoBarra,Presentacion,"
        "CodigoArtProveedor,V_TA_TIPOARTICULO.DESCRIPCION AS MARCA FROM V_MA_PRECIOS_BORRADOR inner join "
        "V_MA_ARTICULOS ON V_MA_PRECIOS_BORRADOR.IDARTICULO = V_MA_ARTICULOS.IDARTICULO LEFT JOIN V_TA_TIPOARTICULO "
        "ON V_MA_ARTICULOS.IDTIPO = V_TA_TIPOARTICULO.IDTIPO WHERE TIPOLISTA <> 'M'");
    if (usuarioElegido.compare(QLatin1String("Todos"), Qt::CaseInsensitive) != 0)
        s += QStringLiteral(" AND V_MA_PRECIOS_BORRADOR.USUARIO=") + Q(usuarioElegido);
    return s;
}

QString SentenciaBorraRevision(const QString& operador)
{
    // Limited to the operator, so rebuilding one review leaves the rows of other operators in
    // place.
    return QStringLiteral("DELETE AUX_BORRADOR_PRECIOS WHERE USUARIO = ") + Q(operador);
}

QString SentenciaBuscaRevision(const QString& articulo, const QString& operador)
{
    // Article and operator together are the key of a review row; the two UPDATE builders below use
    // the same pair.
    return QStringLiteral("SELECT * FROM AUX_BORRADOR_PRECIOS WHERE IDARTICULO = ") + Q(articulo) +
           QStringLiteral(" AND USUARIO = ") + Q(operador);
}

QString EtiquetaLista(const QString& idLista, const QString& nombre) { return idLista + QStringLiteral(" - ") + nombre; }

// Returns the position of the label or, when it is new, the size of the list, which is the
// position it gets if the caller appends it. With "1 - A" and "2 - B" in the list, "2 - b" gives 1
// and "3 - C" gives 2. The position becomes the number in the GRUPOLISTA columns, so the list must
// not be reordered between filling the review and building the grid query.
int GrupoDeEtiqueta(const QStringList& listas, const QString& etiqueta)
{
    for (int i = 0; i < listas.size(); ++i)
        if (listas[i].compare(etiqueta, Qt::CaseInsensitive) == 0) return i;
    return int(listas.size());
}

// Inserts the article's review row with the prices of one group; grupo 2 fills GRUPOLISTA2,
// GRUPOLISTA2ANT and the offer columns ending in _2. Names and values are matched by position, 22
// of each, so a column added to one part needs its value at the same place in the other. Precio9
// and Precio10 go to the ANT offer columns, while the offer columns beside them start at 0.
QString SentenciaAltaRevision(int grupo, const AltaRevision& a, const QString& operador)
{
    const QString n = N(grupo);
    // Without ConCostos the supplier price, freight and insurance are stored as NULL, which stays
    // distinct from a real cost of 0. COSTO does not pass through here and is written in both
    // cases.
    const auto costo = [&a](const Currency& c) { return a.ConCostos ? Importe(c) : QStringLiteral("NULL"); };
    return QStringLiteral("INSERT INTO AUX_BORRADOR_PRECIOS (IDARTICULO,DESCRIPCION,EAN,PRESENTACION,CODIGOPROVEEDOR,"
                          "CODIGOARTPROVEEDOR ,MARCA,GRUPOLISTA") +
           n + QStringLiteral(",USUARIO,GRUPOLISTA") + n + QStringLiteral("ANT,GRUPOLISTA") + n +
           QStringLiteral("OFR,GRUPOLISTA") + n + QStringLiteral("FHOFR,PRECIOOFERTA9_") + n +
           QStringLiteral(",PRECIOOFERTA9ANT_") + n + QStringLiteral(",PRECIOOFERTA10_") + n +
           QStringLiteral(",PRECIOOFERTA10ANT_") + n +
           QStringLiteral(",COSTO,PRECIO_PROVEEDOR, DESCUENTOS, RECARGOS, PRECIO_FLETE, PRECIO_SEGURO)  VALUES (") +
           Q(a.IdArticulo) + QStringLiteral(",") + Q(a.Descripcion.left(50)) + QStringLiteral(",") +
           Q(a.Ean) + QStringLiteral(",") + Q(a.Presentacion) + QStringLiteral(",") + Q(a.CodigoProveedor) +
           QStringLiteral(",") + Q(a.CodigoArtProveedor) + QStringLiteral(",") + Q(a.Marca) +
           QStringLiteral(",") + Importe(a.Precio) + QStringLiteral(",") + Q(operador) + QStringLiteral(",") +
           Importe(a.PrecioActual) + QStringLiteral(",0,'',0,") + Importe(a.Precio9) + QStringLiteral(",0,") +
           Importe(a.Precio10) + QStringLiteral(",") + Importe(a.Costo) + QStringLiteral(",") +
           costo(a.PrecioProveedor) + QStringLiteral(",") + Q(a.Descuentos) + QStringLiteral(",") +
           Q(a.Recargos) + QStringLiteral(",") + costo(a.PrecioFlete) + QStringLiteral(",") +
           costo(a.PrecioSeguro) + QStringLiteral(")");
}

// Sets the three costs on a row that already exists. Amounts are written as they come, with no
// counterpart of the ConCostos choice made at the insert.
QString SentenciaCostosRevision(const Currency& proveedor, const Currency& flete, const Currency& seguro,
                                const QString& articulo, const QString& operador)
{
    return QStringLiteral("UPDATE AUX_BORRADOR_PRECIOS SET PRECIO_PROVEEDOR = ") + Importe(proveedor) +
           QStringLiteral(", PRECIO_FLETE = ") + Importe(flete) + QStringLiteral(", PRECIO_SEGURO = ") +
           Importe(seguro) + QStringLiteral(" WHERE IDARTICULO = ") + Q(articulo) +
           QStringLiteral(" AND USUARIO = ") + Q(operador);
}

// Adds a further group to a row already inserted, so an article found in several lists can share
// one row: grupo 3 sets GRUPOLISTA3 and GRUPOLISTA3ANT and leaves the other groups alone.
QString SentenciaGrupoRevision(int grupo, const Currency& precio, const Currency& actual, const QString& articulo,
                               const QString& operador)
{
    const QString n = N(grupo);
    return QStringLiteral("UPDATE AUX_BORRADOR_PRECIOS SET GRUPOLISTA") + n + QStringLiteral(" = ") + Importe(precio) +
           QStringLiteral(", GRUPOLISTA") + n + QStringLiteral("ANT = ") + Importe(actual) +
           QStringLiteral(" WHERE IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND USUARIO = ") +
           Q(operador);
}

// ---- the grid query -----------------------------------------------------------------------------------

QString CondicionUmbral(const Currency& umbral)
{
    // A threshold that is not above a default Currency gives an empty text, so the grid query goes
    // unfiltered.
    if (!(Currency() < umbral)) return QString();
    const QString x = Importe(umbral);
    QStringList pruebas;
    // One group passing is enough to keep the row. The difference is absolute, so cuts count like
    // rises: with a threshold of 5, going from 100 to 94 passes with 6 and from 100 to 103 does
    // not. A Null price makes its own test neither true nor false, and the other groups still
    // decide.
    for (int n = 1; n <= kGruposUmbral; ++n) {
        const QString d = QStringLiteral("ABS(GrupoLista") + N(n) + QStringLiteral("-GrupoLista") + N(n) +
                          QStringLiteral("Ant)");
        if (n == 1)
            pruebas << QStringLiteral("(") + d + QStringLiteral(" > ") + x + QStringLiteral(")");
        else
            pruebas << QStringLiteral("(") + d + QStringLiteral(" > ") + x + QStringLiteral(" AND ") + d +
                           QStringLiteral("  <> 0)");
    }
    return QStringLiteral(" and (") + pruebas.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// The label becomes a column alias between square brackets, where a closing bracket would end the
// alias early. "5 - Caja [x12]" turns into "5 - Caja (x12)".
QString CaptionLista(const QString& etiqueta)
{
    QString t = etiqueta;
    t.replace(QLatin1Char('['), QLatin1Char('('));
    t.replace(QLatin1Char(']'), QLatin1Char(')'));
    return t;
}

QString TituloEnPalabras(const QString& campo, const QStringList& ClasesCosto)
{
    const QString c = campo.trimmed();
    // Undoes the ANT_ alias given by ConsultaGrilla: "ANT_5 - Mayorista" is shown as "Ant. 5 -
    // Mayorista".
    if (c.startsWith(QLatin1String("ANT_"), Qt::CaseInsensitive)) return QStringLiteral("Ant. ") + c.mid(4);
    // The article's classes 1 to 3, as the edition names them.
    const char* const costos[] = {"PRECIO_PROVEEDOR", "PRECIO_FLETE", "PRECIO_SEGURO"};
    // Position k holds the name of class k + 1. A list that is too short, or a blank name, falls
    // through to the general column title; the empty list that ClasesCosto returns for retail
    // takes that way.
    for (int k = 0; k < 3; ++k)
        if (c.compare(QLatin1String(costos[k]), Qt::CaseInsensitive) == 0 && k < ClasesCosto.size() &&
            !ClasesCosto.at(k).trimmed().isEmpty())
            return ClasesCosto.at(k).trimmed();
    return ModArticulos::TituloDeColumna(c);
}

QStringList ClasesCosto(bool Retail)
{
    // The retail edition's classes 1 to 3 are the cost panel's list price, freight and insurance;
    // the standard edition's are the article's first three classes, by their configured names.
    if (Retail) return {};
    QStringList nombres;
    for (int k = 1; k <= 3; ++k) {
        // A class with no configured name still gets an entry, such as "Clase 2", so the names
        // keep their positions for TituloEnPalabras.
        const QString n = ModConfiguracion::Cfg(QStringLiteral("NOM_PCLASE%1").arg(k)).trimmed();
        nombres << (n.isEmpty() ? QStringLiteral("Clase %1").arg(k) : n);
    }
    return nombres;
}

QString SentenciaPrecioAnterior(const QString& tipo, const QString& articulo, const QString& nombre, int clase)
{
    // The class becomes part of a column name, so only 1 to 8 are accepted. An empty text means
    // there is no price to look up, and the caller has to test for it before running the query;
    // the same holds for a type that is neither base nor group.
    if (clase < 1 || clase > 8) return QString();
    const QString columna = QStringLiteral("PRECIO") + N(clase) + QStringLiteral(" AS PRECIO");
    const QString t = tipo.trimmed().toUpper();
    if (t == kTipoBase)
        return QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(articulo);
    // A group can cover several lists and so return several rows. Sorting by IDLISTA keeps the
    // first one the same from one call to the next.
    if (t == kTipoGrupo)
        return QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM V_MA_PRECIOS WHERE IDARTICULO = ") + Q(articulo) +
               QStringLiteral(" AND TIPOLISTA = 'V' AND IDLISTA IN (SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE GRUPO = ") +
               Q(nombre) + QStringLiteral(") ORDER BY IDLISTA");
    return QString();
}

// Builds the grid query: the chosen key column, the fixed columns, then for each list its new
// price and the price before, under the list's label.
QString ConsultaGrilla(TipoClave clave, const QStringList& listas, const Currency& umbral, const QString& operador)
{
    const QString resto = QStringLiteral(
        ",DESCRIPCION,PRESENTACION,MARCA,CODIGOARTPROVEEDOR,PRECIO_PROVEEDOR,DESCUENTOS,RECARGOS,PRECIO_FLETE,"
        "PRECIO_SEGURO,COSTO");
    const QString columna = CaptionClave(clave);
    QString s = QStringLiteral("SELECT ") + columna + resto;
    const QString orden = QStringLiteral(" [") + columna + QStringLiteral("] ASC");
    for (int n = 0; n < listas.size(); ++n) {
        const QString etiqueta = listas[n];
        // A blank label is skipped but keeps its number: with "1 - A", "" and "3 - C" the query
        // takes GRUPOLISTA0 and GRUPOLISTA2, matching the positions GrupoDeEtiqueta gave.
        if (etiqueta.trimmed().isEmpty()) continue;
        const QString lista =
            QStringLiteral(",GRUPOLISTA") + N(n) + QStringLiteral(" AS [") + CaptionLista(etiqueta) + QStringLiteral("] ");
        if (!s.contains(lista, Qt::CaseInsensitive)) s += lista;
        // The price before, named by the whole label beside it.
        const QString ant = QStringLiteral(",GRUPOLISTA") + N(n) + QStringLiteral("ANT AS [ANT_") + CaptionLista(etiqueta.trimmed()) +
                            QStringLiteral("] ");
        if (!s.contains(ant, Qt::CaseInsensitive)) s += ant;
    }
    // The text from CondicionUmbral begins with "and", so it needs the operator's condition before
    // it.
    return s + QStringLiteral(" FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = ") + Q(operador) +
           CondicionUmbral(umbral) + QStringLiteral("  ORDER BY ") + orden;
}

} // namespace PrecioBorrador
