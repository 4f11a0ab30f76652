/*
 * Turns a table name, the typed text and a condition into a SELECT, shows it in the shared lookup
 * dialog and returns the chosen key. SubConsultaLike first puts the condition stored in the
 * table's definition before the caller's, then takes one of three ways: articles, addressees, or
 * the remaining tables, whose statements are put together from the fragments of a Rama.
 * CamposConsulta supplies the column list and the column to search, both from the definition file.
 * For the stock view the helper functions rewrite columns and condition to table aliases, so that
 * ConsultaArticulosStock can join the stock to the articles. Work that may fail runs inside Paso,
 * and an Abandona ends the search with the caller's table name put back.
 */
#include "ModSubConsultas.h"

#include <QStringList>

#include <optional>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModConsultas.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Quoting.h"

namespace ModSubConsultas {

namespace {

const QString kRutina = QStringLiteral("SubConsultaLike");
const QString kAviso = QStringLiteral("Aviso al Operador");

using Abandona = StepAbandoned;

// Runs f under RunTreatedStep, with a treatment that shows a ProgramError under the name
// SubConsultaLike. Results leave f through variables captured by reference, so these need a usable
// value before the step starts.
template <class F> void Paso(F&& f)
{
    RunTreatedStep([](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, kRutina); },
                   std::forward<F>(f), kRutina);
}

// A setting counts as on only when it says SI; a blank one is off.
bool EsSi(const QString& v) { return Igual(v.trimmed(), "SI"); }
QString Cfg(const char* clave) { return ModConfiguracion::Cfg(QString::fromLatin1(clave)); }

// The characters that can continue a column name. CalificaIdArticulo uses it to tell the whole
// name IDARTICULO from a part of a longer one.
bool EsLetraODigito(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// One of the table kinds the search knows, apart from the articles and the addressees.
struct Rama {
    QString Clave;          // key column
    QString Definicion;     // table whose lookup definition gives the columns
    QString Medio;          // FROM ... WHERE, before the search column
    QString Cierre;         // after the text
    QString MedioSimple;    // FROM ..., when there is no text
    QString Mensaje;        // shown when the table has no definition ("" none)
};

QString SinDefinicion(const char* de)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + QLatin1String(de);
}

} // namespace

// ---- pieces of the statements -------------------------------------------------------------------

bool EsTablaStock(const QString& Tabla, const QString& /*Campos*/)
{
    // The table name alone decides; the field list has no part in it.
    return Tabla.trimmed().toUpper() == QLatin1String("STK_MA_ARTICULOS");
}

// SQL Server requires these options for work with indexed views, and ConsultaArticulosStock reads
// Stk_Stock_UDKG WITH(NOEXPAND), a hint for such views. They therefore have to be sent before that
// statement runs.
QString OpcionesSesionSQL()
{
    return QStringLiteral("SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; "
                          "SET ARITHABORT ON; SET CONCAT_NULL_YIELDS_NULL ON; SET NUMERIC_ROUNDABORT OFF; ");
}

QString DuplicaApostrofes(const QString& Texto)
{
    // The inside of the one quoting routine's literal.
    const QString q = SqlQuote(Texto);
    // Relies on SqlQuote putting exactly one quote at each end. The callers write their own quotes
    // around the result because the percent signs of LIKE must go inside them: O'Higgins becomes
    // O''Higgins.
    return q.mid(1, q.size() - 2);
}

// The dot is part of what is replaced, so "V_MA_ARTICULOS.PRECIO" becomes "A.PRECIO" while the
// table name without a column after it stays.
QString AliasArticulos(const QString& Texto)
{
    ExtUtil& u = gExtUtil();
    return u.Reemplaza(u.Reemplaza(Texto, QStringLiteral("STK_MA_ARTICULOS."), QStringLiteral("A.")),
                       QStringLiteral("V_MA_ARTICULOS."), QStringLiteral("A."));
}

// Names that belong to a joined table become columns of S, F, R, M or P; other plain names get
// "A.", so "*" becomes "A.*". Entries with a dot or parenthesis pass unchanged. The list is cut at
// each comma, so an entry cannot have one inside. The text written here matters to
// ConsultaArticulosStock, which looks for "F.Descripcion" and the like to decide on its joins.
QString CamposConAlias(const QString& Campos)
{
    QStringList out;
    for (const QString& parte : Campos.split(QLatin1Char(','))) {
        const QString p = AliasArticulos(parte.trimmed());
        if (p.isEmpty()) continue;
        const QString u = p.toUpper();
        // Accepts the name with and without the alias. Columns of the definition arrive qualified,
        // while Deposito, Stock and PuntoPedido are added bare by CamposConsulta.
        auto es = [&](const char* n) { return u == QLatin1String(n) || u == QLatin1String("A.") + QLatin1String(n); };
        if (es("DEPOSITO"))
            out << QStringLiteral("S.IdDeposito AS Deposito");
        else if (es("STOCK"))
            out << QStringLiteral("ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock");
        else if (es("PUNTOPEDIDO"))
            out << QStringLiteral("A.PuntoPedido AS PuntoPedido");
        else if (es("DESCFAMILIA"))
            out << QStringLiteral("F.Descripcion AS DescFamilia");
        else if (es("DESCRUBRO"))
            out << QStringLiteral("R.Descripcion AS DescRubro");
        else if (es("DESCMARCA"))
            out << QStringLiteral("M.Descripcion AS DescMarca");
        else if (es("DESCPROVEEDOR"))
            out << QStringLiteral("P.Descripcion AS DescProveedor");
        else if (!p.contains(QLatin1Char('(')) && !p.contains(QLatin1Char('.')))
            out << QStringLiteral("A.") + p;
        else
            out << p;
    }
    return out.join(QLatin1Char(','));
}

// Puts the prefix before each IDARTICULO that stands alone. With "A." the text "IDARTICULO = 5 AND
// S.IDARTICULO = 5" becomes "A.IDARTICULO = 5 AND S.IDARTICULO = 5". Without it the name would be
// ambiguous in the stock statement, where the stock table has the same column.
QString CalificaIdArticulo(const QString& Texto, const QString& Prefijo)
{
    static const QString kId = QStringLiteral("IDARTICULO");
    QString out;
    int desde = 0;
    for (;;) {
        const int p = Texto.indexOf(kId, desde, Qt::CaseInsensitive);
        if (p < 0) break;
        out += Texto.mid(desde, p - desde);
        const int fin = p + kId.size();
        // A dot before the name means it is already qualified. The tests on p and fin keep the
        // look at the neighbours inside the text.
        const bool antes = p > 0 && (EsLetraODigito(Texto.at(p - 1)) || Texto.at(p - 1) == QLatin1Char('.'));
        const bool despues = fin < Texto.size() && EsLetraODigito(Texto.at(fin));
        out += (antes || despues) ? Texto.mid(p, kId.size()) : Prefijo + kId;
        // The search goes on in the source text, after the name, so an inserted prefix is not
        // examined again.
        desde = fin;
    }
    return out + Texto.mid(desde);
}

// Takes out the warehouse group, which CondicionDeposito returns for the join, and then the AND
// left over at either end. "(Deposito = 1) AND SUSPENDIDO = 0" leaves "AND SUSPENDIDO = 0" and
// finally "SUSPENDIDO = 0".
QString CondicionSinDeposito(const QString& Condicion)
{
    QString c = Condicion;
    const int p = c.indexOf(QLatin1String("(DEPOSITO"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        // The group ends at the first closing parenthesis, so it cannot hold parentheses of its
        // own. CondicionDeposito cuts at the same place, and the two have to stay alike or part of
        // the condition would be lost or used twice.
        const int q = c.indexOf(QLatin1Char(')'), p);
        if (q >= 0) c = (c.left(p) + c.mid(q + 1)).trimmed();
        if (c.startsWith(QLatin1String("AND "), Qt::CaseInsensitive)) c = c.mid(4).trimmed();
        if (c.endsWith(QLatin1String(" AND"), Qt::CaseInsensitive)) c = c.left(c.size() - 4).trimmed();
    }
    return CalificaIdArticulo(AliasArticulos(c), QStringLiteral("A."));
}

// Returns the warehouse group for the ON clause: "(Deposito = 1)" gives " AND (S.IdDeposito = 1)".
// In the WHERE clause it would drop the articles without stock in that warehouse, which the LEFT
// JOIN keeps. Without a complete group the result is empty and the join goes by article alone.
QString CondicionDeposito(const QString& Condicion)
{
    const int p = Condicion.indexOf(QLatin1String("(DEPOSITO"), 0, Qt::CaseInsensitive);
    if (p < 0) return QString();
    const int q = Condicion.indexOf(QLatin1Char(')'), p);
    if (q < 0) return QString();
    return QStringLiteral(" AND ") +
           gExtUtil().Reemplaza(Condicion.mid(p, q - p + 1), QStringLiteral("Deposito"), QStringLiteral("S.IdDeposito"));
}

QString ConsultaArticulosStock(long Tope, const QString& Campos, const QString& JoinPrecios,
                               const QString& CampoBusqueda, const QString& Texto, const QString& Condicion,
                               bool UsaLike)
{
    const QString columnas = CamposConAlias(Campos);
    QString joins = AliasArticulos(JoinPrecios);
    // Each descriptive table is joined only when the rewritten columns name its alias, so the
    // statement does not read tables it does not show.
    if (columnas.contains(QLatin1String("F.Descripcion"), Qt::CaseInsensitive))
        joins += QStringLiteral(" LEFT JOIN V_TA_FAMILIAS F WITH(NOLOCK) ON A.IdFamilia = F.IdFamilia ");
    if (columnas.contains(QLatin1String("R.Descripcion"), Qt::CaseInsensitive))
        joins += QStringLiteral(" LEFT JOIN V_TA_RUBROS R WITH(NOLOCK) ON A.IdRubro = R.IdRubro ");
    if (columnas.contains(QLatin1String("M.Descripcion"), Qt::CaseInsensitive))
        joins += QStringLiteral(" LEFT JOIN V_TA_TIPOARTICULO M WITH(NOLOCK) ON A.IdTipo = M.IdTipo ");
    if (columnas.contains(QLatin1String("P.Descripcion"), Qt::CaseInsensitive))
        joins += QStringLiteral(" LEFT JOIN MA_CUENTAS P WITH(NOLOCK) ON A.CuentaProveedor = P.Codigo ");
    // The condition is divided in two: the warehouse goes into the join and the rest into the
    // WHERE clause.
    const QString resto = CondicionSinDeposito(Condicion);
    const QString deposito = CondicionDeposito(Condicion);
    const QString texto = DuplicaApostrofes(Texto.trimmed());
    QString columna = AliasArticulos(CampoBusqueda);
    // Several joined tables may have a column of the same name, so a bare search column is taken
    // as the article's.
    if (!columna.contains(QLatin1Char('.'))) columna = QStringLiteral("A.") + columna;
    // With UsaLike the text may stand anywhere and its blanks match anything: "casa roja" gives
    // LIKE '%casa%roja%'. Otherwise the column must begin with it: LIKE 'casa roja%'. The
    // replacement works on a copy, since texto is constant.
    const QString coincide = UsaLike ? columna + QStringLiteral(" LIKE '%") + QString(texto).replace(QLatin1Char(' '), QLatin1Char('%')) +
                                           QStringLiteral("%'")
                                     : columna + QStringLiteral(" LIKE '") + texto + QStringLiteral("%'");
    // deposito has to follow the ON condition directly, as it begins with AND. coincide is always
    // present, so WHERE never stands without a condition.
    return QStringLiteral("SELECT TOP ") + QString::number(Tope) + QLatin1Char(' ') + columnas +
           QStringLiteral(" FROM V_MA_ARTICULOS A WITH(NOLOCK) ") + joins +
           QStringLiteral(" LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo") + deposito +
           QStringLiteral(" WHERE ") + coincide + (resto.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) + resto;
}

void CamposConsulta(const QString& Tabla, QString& Campos, QString& CampoBusqueda, int Reservado)
{
    // The copy lets callers pass a constant name or a literal to the version that takes Tabla by
    // reference.
    QString t = Tabla;
    CamposConsulta(t, Campos, CampoBusqueda, Reservado);
}

// Campos is not cleared at the start, so callers pass it empty. Without a definition it comes back
// as "*" with CampoBusqueda empty, and SubConsultaLike recognises the missing definition by that
// star.
void CamposConsulta(QString& Tabla, QString& Campos, QString& CampoBusqueda, int /*Reservado*/)
{
    using namespace ModConsultas;
    ExtUtil& u = gExtUtil();
    CampoBusqueda.clear();
    const QString tabla = Tabla.trimmed();
    const bool stock = Igual(tabla, "STK_MA_ARTICULOS");

    auto toma = [&](const RegistroConsulta& r) {
        Campos = r.Campos;
        auto califica = [&](const QString& prefijo) {
            Campos = u.TextoFijo(Campos);
            // The last bar goes before the replacement, or the list would end in a qualifier
            // without a column. "|DESCRIPCION|IDARTICULO" then becomes
            // ",V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", and the comma in front is
            // removed below.
            if (Campos.endsWith(QLatin1Char('|'))) Campos.chop(1);
            Campos = u.Reemplaza(Campos, QStringLiteral("|"), prefijo).trimmed();
        };
        if (stock)
            califica(QStringLiteral(",STK_MA_ARTICULOS."));
        else if (Igual(tabla, "V_MA_ARTICULOS"))
            califica(QStringLiteral(",V_MA_ARTICULOS."));
        else
            Campos = Campos.replace(QLatin1Char('|'), QLatin1Char(',')).trimmed();
        if (Campos.startsWith(QLatin1Char(','))) Campos.remove(0, 1);
        if (Campos.endsWith(QLatin1Char(','))) Campos.chop(1);
        const int coma = Campos.indexOf(QLatin1Char(','));
        // The first column of the definition is the one searched, so the order of the columns in
        // the file decides what the typed text is compared with.
        CampoBusqueda = coma < 0 ? Campos : Campos.left(coma);
    };

    bool existe = false;
    const QString ruta = ResuelveRuta(gExtConsulta().ArchivoConsultas, &existe);
    if (existe) {
        for (const RegistroConsulta& r : LeeConsultas(ruta)) {
            gRegConsulta = r;
            const QString definida = LimpiaCampo(r.Tabla);
            if (Igual(definida, tabla)) {
                toma(r);
                break;
            }
            // The stock view can borrow the definition of the articles. Whichever of the two
            // records comes first in the file is used.
            if (stock && Igual(definida, "V_MA_ARTICULOS")) {
                toma(r);
                // Added after toma, so these columns stay without a qualifier and do not affect
                // the search column. CamposConAlias later turns them into columns of the stock
                // join.
                Campos += ModCfgMasUsadas::gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                                    : QStringLiteral(",Deposito");
                break;
            }
        }
    }
    if (Campos.trimmed().isEmpty()) Campos = QStringLiteral("*");
}

// ---- the search -----------------------------------------------------------------------------------

namespace {

// The search of articles: the stored fields, the price list joined when the condition names one,
// the stock view when its fields ask for it, the words typed in their order.
QString ConsultaDeArticulos(const QString& pasada, QString& Texto, bool PorCodigo, bool conImagen, long limite,
                            QString& cond)
{
    // Both lambdas look at Texto and cond when they are called, so they take in the SUSPENDIDO
    // filter and the percent signs added further down.
    auto texto = [&] { return DuplicaApostrofes(Texto.trimmed()); };
    auto conector = [&] { return cond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND "); };
    const QString top = QStringLiteral("SELECT top ") + QString::number(limite) + QLatin1Char(' ');
    // A condition on idlista refers to the price table, so that table has to be joined for the
    // statement to be valid.
    const bool conLista = cond.contains(QLatin1String("idlista"), Qt::CaseInsensitive);
    const QString join = conLista ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + pasada +
                                        QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                                  : QString();
    // A search by code leaves out suspended articles. Without text the filter is not added, even
    // when PorCodigo is set.
    if (!Texto.isEmpty() && PorCodigo)
        cond = cond.trimmed().isEmpty() ? QStringLiteral("SUSPENDIDO = 0") : cond + QStringLiteral(" AND SUSPENDIDO = 0");
    QString campos, busqueda;
    Paso([&] { CamposConsulta(pasada, campos, busqueda, 4); });
    // The image column takes the stock qualifier when the other columns have it; AliasArticulos
    // then changes them together.
    if (conImagen)
        campos += campos.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                      ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                      : QStringLiteral(",RutaImagen ");
    // With a price list in the condition, the price shown is the one of the list and not the
    // article's own.
    if (conLista) {
        ExtUtil& u = gExtUtil();
        campos = u.Reemplaza(campos, QStringLiteral("STK_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO")).trimmed();
        campos = u.Reemplaza(campos, QStringLiteral("V_MA_ARTICULOS.PRECIO"), QStringLiteral("V_MA_PRECIOS.PRECIO")).trimmed();
    }
    // A search by code replaces the definition's first column, which is often a description, with
    // the article id.
    if (!Texto.isEmpty() && PorCodigo) busqueda = pasada + QStringLiteral(".IdArticulo");

    QString sql;
    const bool usaLike = EsSi(Cfg("UsaConsultaLIKE"));
    if (EsTablaStock(pasada, campos)) {
        Paso([&] { ModGlobal::gDB().EjecutaConsultaSQL(OpcionesSesionSQL()); });
        // Without text the wide form is used whatever the setting says: it gives LIKE '%%', which
        // lets through each row whose search column is not null.
        sql = ConsultaArticulosStock(limite, campos, join, busqueda, Texto.isEmpty() ? QString() : Texto, cond,
                                     Texto.isEmpty() ? true : usaLike);
    } else if (!Texto.isEmpty() && usaLike) {
        // The words typed must appear in that order, anything between them.
        if (!PorCodigo) Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
        // Texto was changed in place, so the caller also gets "casa%roja" back for "casa roja"; a
        // code keeps its blanks. The statement reads LIKE '%casa%roja%'.
        sql = top + campos + QStringLiteral(" FROM ") + pasada + QStringLiteral(" with(nolock)  ") + join +
              QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '%") + texto() + QStringLiteral("%' ") +
              conector() + cond;
    } else if (!Texto.isEmpty()) {
        // With the setting off, the column must begin with the text, blanks included.
        sql = top + campos + QStringLiteral(" FROM ") + pasada + QStringLiteral("  with(nolock) ") + join +
              QStringLiteral(" WHERE ") + busqueda + QStringLiteral(" LIKE '") + texto() + QStringLiteral("%' ") +
              conector() + cond;
    } else {
        // Without text the condition alone limits the rows, and "where" is written only when there
        // is one.
        sql = top + campos + QStringLiteral(" FROM ") + pasada + QStringLiteral("  with(nolock) ") + join +
              (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" where ")) + cond;
    }
    return sql;
}

} // namespace

// For callers that need the key alone: the extra values, filled for addressees and consignments,
// are discarded with the local strings.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int Reservado, bool PorCodigo,
                     const QString& Condicion)
{
    QString a1, a2, a3;
    SubConsultaLike(Tabla, Texto, Resultado, Reservado, PorCodigo, Condicion, a1, a2, a3);
}

// When the search is abandoned, Resultado keeps what the caller passed, whereas a dialog closed
// without a selection empties it. Texto may come back changed: a caption is cleared and, for
// articles, blanks can become percent signs.
void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, int /*Reservado*/, bool PorCodigo,
                     const QString& Condicion, QString& Adicional1, QString& Adicional2, QString& Adicional3)
{
    ExtConsulta& dlg = gExtConsulta();
    // Tabla is replaced by V_MA_ARTICULOS for the stock view, but the article statement still
    // needs the name as received to choose its form.
    const QString pasada = Tabla;
    bool creado = false;
    bool conImagen = false;
    long limite = 1000;
    QString cond;

    auto texto = [&] { return DuplicaApostrofes(Texto.trimmed()); };
    auto conector = [&] { return cond.trimmed().isEmpty() ? QString() : QStringLiteral(" AND "); };
    auto muestra = [&](const QString& sql, const QStringList* extra) {
        Paso([&] { dlg.MuestraConsulta(sql, extra, QString(), QString(), QString(), QString(), 0, QString()); });
    };

    try {
        Paso([&] { conImagen = EsSi(Cfg("ConsultaArticuloConImagen")); });
        // Runs once, or twice when the definition file exists but lacks the table: the second turn
        // reads the record that AgregaConsultaFaltante may have appended. creado is set even when
        // nothing was added, which prevents a third turn.
        for (;;) {
            Paso([&] {
                const double v = Rt::Val(Cfg("TopConsArt"));
                // A blank setting reads as 0, and TOP 0 would list nothing, so 1000 is used in its
                // place.
                limite = v == 0 ? 1000 : Rt::CLng(v);
            });
            // Each turn starts again from the caller's condition, to which the stored one is then
            // joined.
            cond = Condicion;
            // The stock view has the articles' stored condition and takes their branch below.
            if (Igual(Tabla.trimmed(), "STK_MA_ARTICULOS")) Tabla = QStringLiteral("V_MA_ARTICULOS");
            // A text equal to one of these two captions is not something to search for, so it
            // counts as no text.
            if (Igual(Texto, ModCfgMasUsadas::gTituloClientes)) Texto.clear();
            if (Igual(Texto, ModCfgMasUsadas::gTituloProveedores)) Texto.clear();

            // The stored condition of the table's definition, stored condition first.
            bool otraVez = false;
            Paso([&] {
                bool existe = false;
                ModConsultas::ResuelveRuta(dlg.ArchivoConsultas, &existe);
                if (!existe) return;
                ModConsultas::RegistroConsulta r;
                if (ModConsultas::BuscaConsulta(dlg.ArchivoConsultas, Tabla, &r)) {
                    const QString guardada = ModConsultas::LimpiaCampo(r.Consulta);
                    // The stored condition stands first: with "A = 1" stored and "B = 2" passed,
                    // cond becomes "A = 1 and B = 2".
                    if (cond.trimmed().isEmpty())
                        cond = guardada;
                    else if (!guardada.isEmpty())
                        cond = guardada + QStringLiteral(" and ") + cond;
                } else if (!creado) {
                    ModConsultas::AgregaConsultaFaltante(Tabla);
                    creado = true;
                    otraVez = true;
                }
            });
            if (!otraVez) break;
        }

        const QString limiteTexto = QString::number(limite);
        const QString top = QStringLiteral("SELECT top ") + limiteTexto + QLatin1Char(' ');

        if (Igual(Tabla, "V_MA_ARTICULOS")) {
            if (ModCfgMasUsadas::gExigeClaveConsultaLike && Texto.trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se debe "
                                      "ingresar al menos parte de la clave..."),
                       MsgBoxStyle::Question | MsgBoxStyle::OKOnly, kAviso);
                // Leaves before any statement is built; the catch at the end swallows it and the
                // table name is restored.
                throw Abandona{};
            }
            dlg.CampoClave = QStringLiteral("IDARTICULO");
            const QString sql = ConsultaDeArticulos(pasada, Texto, PorCodigo, conImagen, limite, cond);
            muestra(sql, &dlg.CamposExtra());
            Resultado = dlg.Seleccion().trimmed();
        } else if (Igual(Tabla, "MA_DESTINATARIOS")) {
            dlg.CampoClave = QStringLiteral("ID");
            // Id joins three columns into one text, which is taken apart by position once a row is
            // chosen. This statement has no TOP and does not take its columns from the definition
            // file.
            const QString base = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
            const QString sql = !Texto.isEmpty()
                                    ? base + QStringLiteral("WHERE Nombre LIKE '%") + texto() + QStringLiteral("%'  ") +
                                          conector() + cond
                                    : base + (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + cond;
            muestra(sql, &dlg.CamposExtra());
            const QString id = dlg.Seleccion().trimmed();
            if (!id.isEmpty()) {
                // The cuts follow one another without gaps: characters 1 to 4, 5 to 20 and 21 to
                // 26. They are right only while the joined columns keep these fixed widths, and
                // each piece loses its padding afterwards.
                Adicional3 = Rt::Mid(id, 1, 4).trimmed();
                Resultado = Rt::Mid(id, 5, 16).trimmed();
                Adicional1 = Rt::Mid(id, 21, 6).trimmed();
                Adicional2.clear();
            } else {
                Resultado.clear();
            }
        } else {
            const QString T = Tabla;
            Rama r;
            // Names the tables that need more than their fragments; those left as Otra go through
            // the common steps alone.
            enum { Clientes, Proveedores, Tropa, Email, Calles, Localidades, Otra } tipo = Otra;
            const QString comoCuentas = QStringLiteral(" FROM ") + T + QStringLiteral("  with(nolock)   WHERE ");
            const QString comoCuentasSimple = QStringLiteral(" FROM ") + T + QStringLiteral("  with(nolock) ");
            const QString comoTecnicos = QStringLiteral(" FROM ") + T + QStringLiteral(" with(nolock)    WHERE ");
            const QString comoTecnicosSimple = QStringLiteral(" FROM ") + T + QStringLiteral(" with(nolock)  ");
            const QString cierre = QStringLiteral("%'");
            if (Igual(T, "VT_CLIENTES") || Igual(T, "VT_CLIENTESvs")) {
                tipo = Clientes;
                // The parenthesis opened before the search column is closed after the document
                // number, so that the OR does not escape the conditions that follow. "garcia"
                // gives (RAZON_SOCIAL LIKE '%garcia%' OR NUMERO_DOCUMENTO LIKE '%garcia%') AND
                // Dada_De_Baja = 0, when RAZON_SOCIAL is the search column.
                r = {QStringLiteral("CODIGO"), QStringLiteral("VT_CLIENTES"), QStringLiteral(" FROM ") + T + QStringLiteral(" with(nolock)  WHERE ("),
                     QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + texto() + QStringLiteral("%') "),
                     QStringLiteral(" FROM ") + T + QStringLiteral(" with(nolock)  "), SinDefinicion("Clientes")};
            } else if (Igual(T, "VT_PROVEEDORES")) {
                tipo = Proveedores;
                r = {QStringLiteral("CODIGO"), QStringLiteral("VT_PROVEEDORES"), QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE "),
                     cierre, QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) "), SinDefinicion("Proveedores")};
            } else if (Igual(T, "MA_CONTACTOS")) {
                r = {QStringLiteral("idContacto"), QStringLiteral("MA_CONTACTOS"), QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE "),
                     cierre, QStringLiteral(" FROM MA_CONTACTOS  with(nolock) "), SinDefinicion("Articulos")};
            } else if (Igual(T, "MA_CUENTAS")) {
                r = {QStringLiteral("CODIGO"), T, comoCuentas, cierre, comoCuentasSimple, SinDefinicion("Proveedores")};
            } else if (Igual(T, "VT_MAPINFO_CALLES")) {
                tipo = Calles;
                r = {QStringLiteral("STREET"), T, comoCuentas, cierre, comoCuentasSimple, QString()};
            } else if (Igual(T, "MAPINFO_LOCALIDADES")) {
                tipo = Localidades;
                r = {QStringLiteral("LOCALIDAD"), T, comoCuentas, cierre, comoCuentasSimple, QString()};
            } else if (Igual(T, "V_MA_EMAIL")) {
                tipo = Email;
                r = {QStringLiteral("EVENTO"), QStringLiteral("V_MA_EMAIL"), QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE "),
                     cierre, QStringLiteral(" FROM V_MA_EMAIL  with(nolock) "), QString()};
            } else if (Igual(T, "V_MV_TROPA")) {
                tipo = Tropa;
                // The id is added behind the columns of the definition because it is read back
                // into Adicional1 after the choice.
                r = {QStringLiteral("DTE"), QStringLiteral("V_MV_TROPA"), QStringLiteral(", id FROM ") + T + QStringLiteral("  with(nolock) WHERE "),
                     cierre, QStringLiteral(",id FROM ") + T + QStringLiteral("  with(nolock) "), SinDefinicion("E-MAIL")};
            } else if (Igual(T, "V_TA_TECNICOS")) {
                r = {QStringLiteral("IDTECNICO"), T, comoTecnicos, cierre, comoTecnicosSimple, SinDefinicion("Proveedores")};
            } else {
                // A table not named above has no key column here; its definition still supplies
                // the columns and the search column.
                r = {QString(), T, comoTecnicos, cierre, comoTecnicosSimple, SinDefinicion("Proveedores")};
            }

            dlg.CampoClave = r.Clave;
            // Customers get this filter on top of any condition, while suppliers get it only when
            // there is no other, neither passed nor stored.
            if (tipo == Clientes)
                cond = cond.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0") : cond + QStringLiteral(" and Dada_De_Baja = 0");
            if (tipo == Proveedores && cond.trimmed().isEmpty()) cond = QStringLiteral("Dada_De_Baja = 0");
            if (tipo == Tropa) {
                // Only the two columns this search reads back (an earlier lookup may have left others).
                dlg.CamposExtra().clear();
                dlg.CamposExtra() << QStringLiteral("DTE") << QStringLiteral("id");
            }
            QString campos, busqueda;
            Paso([&] { CamposConsulta(r.Definicion, campos, busqueda, 4); });
            // These tables work without a definition: the star is replaced by columns set here.
            // Their Mensaje is empty, so the check further down does not stop them.
            if (tipo == Calles) {
                if (busqueda.isEmpty()) busqueda = QStringLiteral(" STREET ");
                if (campos.isEmpty() || campos.trimmed() == QLatin1String("*")) campos = QStringLiteral(" STREET ");
            } else if (tipo == Localidades) {
                if (busqueda.isEmpty()) busqueda = QStringLiteral(" LOCALIDAD ");
                if (campos.isEmpty() || campos.trimmed() == QLatin1String("*"))
                    campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
            } else if (tipo == Email) {
                if (campos.trimmed() == QLatin1String("*")) campos = QStringLiteral("Evento");
                if (busqueda.isEmpty()) busqueda = QStringLiteral("Evento");
            } else if (tipo == Tropa) {
                // The text is compared with this column whatever the definition lists first.
                busqueda = QStringLiteral("DTe");
            }

            // The star left by CamposConsulta means the table has no definition. The message is
            // shown and the search ends; customers first get a plain list, without condition,
            // whose selection is not read.
            if (campos.trimmed() == QLatin1String("*") && !r.Mensaje.isEmpty()) {
                MsgBox(r.Mensaje, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, kAviso);
                if (tipo == Clientes)
                    muestra(top + campos + QStringLiteral(" FROM VT_CLIENTES  with(nolock) "), nullptr);
                throw Abandona{};
            }
            // For MA_CUENTAS with DESCRIPCION first and the text "caja" this gives ... WHERE
            // DESCRIPCION LIKE '%caja%', then AND and the condition if there is one. Without text
            // the condition needs its own WHERE, because MedioSimple has none.
            const QString sql = !Texto.isEmpty()
                                    ? top + campos + r.Medio + busqueda + QStringLiteral(" LIKE '%") + texto() + r.Cierre +
                                          conector() + cond
                                    : top + campos + r.MedioSimple +
                                          (cond.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + cond;
            muestra(sql, tipo == Tropa ? &dlg.CamposExtra() : nullptr);
            Resultado = dlg.Seleccion().trimmed();
            // The values come in the order of CamposExtra, DTE and then id, so the id is at
            // position 1. The size test covers a dialog that returned no values.
            if (tipo == Tropa && dlg.Valores().size() >= 2) Adicional1 = dlg.Valores().at(1);
        }
    } catch (const Abandona&) {
    }
    // The caller's table name, whatever way the search ended.
    Tabla = pasada;
}

} // namespace ModSubConsultas
