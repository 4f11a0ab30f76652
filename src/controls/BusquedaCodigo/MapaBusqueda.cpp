/*
 * Turns the tag of a code field into a table, its description and code columns and an extra
 * filter, and builds the SQL text for searching that table or inserting a new code in it. Nothing
 * here runs a statement or keeps state: results travel as return values, so what Resuelve finds is
 * what SentenciaBusqueda needs as arguments. For an insert, the maximum read with SentenciaMaximo
 * goes through SiguienteNumero and CodigoAlta to become the code that SentenciaAlta writes. The
 * two motive tables also need a template row, which LoteInsumos multiplies into a batch of
 * inserts.
 */
#include "MapaBusqueda.h"

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "Recordset.h"

namespace {

bool EnLista(const QString& a, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (Igual(a, QLatin1String(s))) return true;
    return false;
}
bool Empieza(const QString& a, const char* prefijo) { return a.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); }

} // namespace

namespace MapaBusqueda {

// Builds a code column name from a table name: skips the prefix of `desde` characters, drops one
// final s unless told to keep it, and puts ID in front. "V_TA_Rubros" from 5 gives "IDRubro";
// "P_TA_Areas" with conservaS gives "IDAreas".
QString CodigoDerivado(const QString& nombre, int desde, bool conservaS)
{
    QString resto = nombre.mid(desde);
    if (!conservaS && resto.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) resto.chop(1);
    return QStringLiteral("ID") + resto;
}

// Works in two steps. The first picks the columns from the tag and may rename the table; the
// second looks at the resulting table name to add filters, and can make available a name the first
// step rejected. Exact names must stay ahead of the prefix tests (TA_, MA_, MV_), because the
// first match wins and the prefixes would give them the generic columns.
ResultadoMapa Resuelve(const QString& tb, bool deshabilitarArticulos, const QString& cuenta, const QString& descAnterior,
                       const QString& codAnterior)
{
    ResultadoMapa r;
    r.argumento = tb;
    r.tabla = tb.trimmed();
    r.disponible = true;
    // The columns of the previous call are the starting value, so a tag whose branch sets none,
    // such as FECHA, hands them back unchanged.
    r.campoDescripcion = descAnterior;
    r.campoCodigo = codAnterior;
    auto cols = [&](const QString& d, const QString& c) {
        r.campoDescripcion = d;
        r.campoCodigo = c;
    };
    const QString t = tb; // the first step compares the tag as written, untrimmed

    // First step.
    if (Igual(t, QLatin1String("vt_clientes")) || Igual(t, QLatin1String("vt_proveedores"))) {
        cols(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"));
    } else if (Igual(t, QLatin1String("VT_CLIENTES_TEL"))) {
        cols(QStringLiteral("TELEFONO"), QStringLiteral("CODIGO"));
        // Phones only: no letters and at least six digits.
        const QString digitos = QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
                                               "REPLACE(REPLACE(TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',''),"
                                               "'6',''),'7',''),'8',''),'9','')");
        // Counts digits by comparing the length with and without them: "4555-1234" has 9
        // characters, 1 remains after the replacements, and 9 - 1 = 8 passes the limit of 6. A
        // null phone is excluded first.
        const QString cond = QStringLiteral("TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND LEN(TELEFONO) - LEN(")
            + digitos + QStringLiteral(") >= 6");
        // The table becomes a derived table, which is why it needs parentheses and the alias X:
        // SentenciaBusqueda puts it after FROM like a plain name. Both halves must give CODIGO and
        // TELEFONO, the latter with the name appended so that the operator can search by either.
        // The second half takes the phones from the vouchers of this account only, and there
        // CODIGO is the voucher id.
        r.tabla = QStringLiteral("(SELECT CODIGO, TELEFONO + CASE WHEN LTRIM(RTRIM(ISNULL(RAZON_SOCIAL,''))) <> '' THEN ' - ' + "
                                 "RAZON_SOCIAL ELSE '' END AS TELEFONO FROM VT_CLIENTES WHERE ")
            + cond
            + QStringLiteral(" UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, TELEFONO + CASE WHEN LTRIM(RTRIM(ISNULL(NOMBRE,''))) "
                             "<> '' THEN ' - ' + NOMBRE ELSE '' END AS TELEFONO FROM V_MV_CPTE WHERE CUENTA = ")
            + Q(cuenta.trimmed()) + QStringLiteral(" AND ") + cond + QStringLiteral(") X");
    } else if (Igual(t, QLatin1String("V_TA_Cpte")) || Igual(t, QLatin1String("TA_COMPROBANTES"))) {
        cols(QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
        // Only `argumento` is renamed; `tabla` keeps the name written in the tag.
        r.argumento = QStringLiteral("VT_TA_Cpte");
    } else if (Igual(t, QLatin1String("V_TA_PERCEPCION"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("IDPERCEPCION"));
    } else if (Igual(t, QLatin1String("V_TA_RETENCIONES"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("IDRETENCION"));
    } else if (Igual(t, QLatin1String("V_TA_UNIDADNEGOCIO"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Igual(t, QLatin1String("V_ta_PoliticaPrecios"))) {
        cols(QStringLiteral("Descripcion"), QStringLiteral("codigo"));
    } else if (Igual(t, QLatin1String("V_TA_CATEGORIAARTICULO"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("idcategoria"));
    } else if (EnLista(t, {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA", "V_TA_MotivoStock",
                           "V_TA_Rubros", "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_Tareas", "V_TA_Tecnicos",
                           "V_TA_Deposito", "V_TA_MotivoCpra", "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"})) {
        const QString desc = Igual(t, QLatin1String("V_TA_Tecnicos")) ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION");
        QString cod;
        // Three tables have code columns that the derivation would get wrong: V_TA_Cajas, for
        // instance, would give "IDCaja" instead of "IDCajas". A new table in this list needs its
        // own case here if its column does not follow the rule.
        if (Igual(t, QLatin1String("V_TA_CPRA_VTA"))) cod = QStringLiteral("IDCOND_CPRA_VTA");
        else if (Igual(t, QLatin1String("V_TA_TipoArticulo"))) cod = QStringLiteral("IDTIPO");
        else if (Igual(t, QLatin1String("V_TA_Cajas"))) cod = QStringLiteral("IDCajas");
        else cod = CodigoDerivado(t, 5);
        cols(desc, cod);
    } else if (EnLista(t, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs", "P_TA_IDIOMAS",
                           "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos", "P_TA_MotivoEgreso", "P_TA_ObraSocial",
                           "P_TA_ZONARESIDENCIA", "P_MA_Empresas", "P_TA_FormasDePago", "P_TA_CentroMedico",
                           "P_TA_Categorizacion", "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"})) {
        const QString desc = Igual(t, QLatin1String("P_MA_Empresas")) ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion");
        // P_TA_Areas is the one name in this list that keeps its final s. The prefix P_MA_ is as
        // long as P_TA_, so the same offset turns P_MA_Empresas into "IDEmpresa".
        cols(desc, CodigoDerivado(t, 5, Igual(t, QLatin1String("P_TA_Areas"))));
    } else if (Igual(t, QLatin1String("P_SINDICATOS"))) {
        cols(QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"));
    } else if (Igual(t, QLatin1String("P_TA_Funciones"))) {
        cols(QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 5, true));
    } else if (EnLista(t, {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"})) {
        // The prefix has three characters here, so "TA_Deposito" gives "IDDeposito". Left to the
        // generic TA_ branch further down, these tables would get CODIGO as their code column.
        cols(QStringLiteral("DESCRIPCION"),
             Igual(t, QLatin1String("TA_TipoArticulo")) ? QStringLiteral("IDTIPO") : CodigoDerivado(t, 3));
    } else if (Igual(t, QLatin1String("P_MA_Clientes"))) {
        cols(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"));
    } else if (Igual(t, QLatin1String("TA_Cpte")) || Igual(t, QLatin1String("V_MA_MANTENIMIENTOS"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Igual(t, QLatin1String("V_TA_VENDEDORES"))) {
        cols(QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"));
    } else if (Igual(t, QLatin1String("V_MA_ARTICULOS"))) {
        if (deshabilitarArticulos) {
            // Leaves at once because the second step sets `disponible` back to true for this
            // table, which would undo the host's wish to disable the article search.
            r.disponible = false;
            return r;
        }
        cols(QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 5));
    } else if (Igual(t, QLatin1String("V_MV_COTIZAR"))) {
        cols(QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"));
    } else if (Igual(t, QLatin1String("MA_ARTICULOS"))) {
        cols(QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 3));
    } else if (Igual(t, QLatin1String("MA_MODELOS"))) {
        // Name and code are the same column; SentenciaBusqueda has a statement of its own for this
        // table that selects it once.
        cols(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (Igual(t, QLatin1String("MA_CHOFERES"))) {
        cols(QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"));
    } else if (Igual(t, QLatin1String("MA_DESTINATARIOS"))) {
        cols(QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"));
    } else if (Igual(t, QLatin1String("MA_VEHICULOS"))) {
        // Five description columns: each is searched and the list shows them side by side.
        cols(QStringLiteral("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO"), QStringLiteral("PATENTE"));
    } else if (Igual(t, QLatin1String("MV_EJERCICIOS"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"));
    } else if (Igual(t, QLatin1String("TA_USUARIOS"))) {
        cols(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (t.mid(0, 3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0
               || t.mid(4, 3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0) {
        // Positions count from zero, so the second test finds TA_ after a prefix of four
        // characters, as in "FIS_TA_X". A name such as "V_TA_X" has it at position 2 and does not
        // come in here.
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        if (t.left(4).compare(QLatin1String("FIS_"), Qt::CaseInsensitive) == 0) {
            r.argumento = t.mid(4);
            r.tabla = r.tabla.mid(4);
        }
        // Runs after the FIS_ prefix is gone, so "FIS_TA_COMPROBANTES_1" becomes
        // "TA_COMPROBANTES_1" and then "TA_COMPROBANTES", in both fields.
        if (Igual(r.argumento, QLatin1String("TA_COMPROBANTES_1"))) r.argumento = QStringLiteral("TA_COMPROBANTES");
        if (Igual(r.tabla, QLatin1String("TA_COMPROBANTES_1"))) r.tabla = QStringLiteral("TA_COMPROBANTES");
    } else if (Empieza(t, "MA_")) {
        const QString seis = t.left(6);
        // The first six characters decide whether the description is a company name: "MA_CLI"
        // gives Razon_Social, "MA_CUE" gives Descripcion. MA_CONTACTOS also matches through
        // "MA_CON", but the second step replaces its columns.
        const bool razon = EnLista(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE", "MA_CLI"});
        cols(razon ? QStringLiteral("Razon_Social") : QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
    } else if (Empieza(t, "[MA")) {
        // Names of the other bracketed master tables follow the usual description/code pair.
        if (Igual(t.left(6), QLatin1String("[MA_CA"))) cols(QStringLiteral("nombre"), QStringLiteral("Codigo"));
        else cols(QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
    } else if (Empieza(t, "MV_")) {
        if (Igual(t.left(6), QLatin1String("MV_PRO"))) cols(QStringLiteral("ASUNTO"), QStringLiteral("ID"));
        else cols(QStringLiteral("DESCRIPCION"), QStringLiteral("ID"));
    } else if (Igual(t, QLatin1String("SERIE")) || Igual(t, QLatin1String("MPAGO"))) {
        cols(QStringLiteral("Descripcion"), QStringLiteral("CodigoOpcional"));
        r.tabla = QStringLiteral("VT_MP_PAGOS");
    } else if (Igual(t, QLatin1String("TC"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        r.tabla = QStringLiteral("TA_COMPROBANTES");
        r.argumento = QStringLiteral("TA_COMPROBANTES");
    } else if (Igual(t, QLatin1String("V_TA_MOTIVOS"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (Igual(t, QLatin1String("FECHA"))) {
        // A date has no table to search: the flag asks for the calendar, and the tag still counts
        // as available.
        r.calendario = true;
    } else {
        // Not final: the second step can still accept the name, as it does with V_TA_FAMILIAS and
        // VT_MA_ARTICULOS.
        r.disponible = false;
    }

    // Second step.
    r.filtroAdicional.clear();
    // This is a reference, not a copy: once a branch assigns r.tabla, `tab` shows the new name.
    // The tests are one else-if chain, so a renamed table is not tested again and
    // MA_CUENTAS_CAJAYBANCO does not pick up the filter of MA_CUENTAS as well.
    const QString& tab = r.tabla;
    if (Igual(tab, QLatin1String("MA_CUENTAS_CAJAYBANCO"))) {
        r.tabla = QStringLiteral("MA_CUENTAS");
        r.filtroAdicional = QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        r.disponible = true;
    } else if (Igual(tab, QLatin1String("MA_CUENTAS"))) {
        r.filtroAdicional = QStringLiteral(" and Dada_De_Baja = 0 ");
        r.disponible = true;
    } else if (Igual(tab, QLatin1String("MA_CUENTAS/SOLOIMPUTABLES"))) {
        r.tabla = QStringLiteral("MA_CUENTAS");
        // The filters start with "and" because they are appended to a WHERE that already has its
        // condition in parentheses. The OR groups inside need their own parentheses for the same
        // reason.
        r.filtroAdicional = QStringLiteral(" and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO "
                                           "= '' OR MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND "
                                           "TITULO = 0 AND Dada_De_Baja = 0 ");
        r.disponible = true;
    } else if (Igual(tab, QLatin1String("VT_PROVEEDORES")) || Igual(tab, QLatin1String("VT_CLIENTES"))) {
        r.filtroAdicional = QStringLiteral("and Dada_De_Baja = 0");
        // Only a flag: the salesman is not known here. The condition itself comes from
        // SentenciaVendedor and FiltroVendedor.
        r.restriccionVendedor = true;
    } else if (Igual(tab, QLatin1String("V_MA_ARTICULOS")) || Igual(tab, QLatin1String("VT_MA_ARTICULOS"))) {
        r.filtroAdicional = QStringLiteral("and SUSPENDIDO = 0");
        // The view of the articles keeps the columns of its table.
        if (Igual(tab, QLatin1String("VT_MA_ARTICULOS")) && !Igual(t, QLatin1String("V_MA_ARTICULOS")))
            cols(QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
        r.disponible = true;
    } else if (Igual(tab, QLatin1String("MA_CONTACTOS"))) {
        // Overrides the Razon_Social and Codigo pair that the MA_CON prefix gave in the first
        // step.
        cols(QStringLiteral("Nombre_y_Apellido"), QStringLiteral("IdContacto"));
        r.disponible = true;
    } else if (Igual(tab, QLatin1String("V_TA_FAMILIAS"))) {
        cols(QStringLiteral("DESCRIPCION"), QStringLiteral("IDFAMILIA"));
        r.tabla = tb;
        r.disponible = true;
    }
    if (r.tabla.trimmed().isEmpty()) r.disponible = false;
    return r;
}

// Blanks become wildcards so that words may have other text between them: "juan perez" gives
// "%juan%perez%". The words must still appear in that order.
QString PatronBusqueda(const QString& buscar)
{
    QString p = buscar;
    p.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QStringLiteral("%") + p + QStringLiteral("%");
}

QStringList ColumnasDescripcion(const QString& campoDescripcion)
{
    QStringList out;
    for (const QString& c : campoDescripcion.split(QLatin1Char(','), Qt::SkipEmptyParts)) out << c.trimmed();
    return out;
}

// An empty result means there is nothing to run. The empty search text is stopped first because
// its pattern would be "%%", which matches every text that is not null. In the general statement
// the descriptions come first and the code is the last column.
QString SentenciaBusqueda(const QString& tabla, const QString& campoDescripcion, const QString& campoCodigo,
                          const QString& filtroAdicional, const QString& buscar, const QString& idLista)
{
    if (buscar.isEmpty() || tabla.isEmpty()) return QString();
    const QString patron = Q(PatronBusqueda(buscar));
    if (!idLista.trimmed().isEmpty()) {
        // With a price list, `tabla` and the column arguments are ignored and the inner join keeps
        // just the articles priced in that list. The list id is padded to four places, so "1" is
        // compared as "   1". The additional filter still applies.
        return QStringLiteral("SELECT TOP 100 DESCRIPCION, v_ma_articulos.IDarticulo FROM v_ma_articulos INNER JOIN v_ma_precios "
                              "ON v_ma_articulos.idarticulo = v_ma_precios.idarticulo AND v_ma_precios.idlista = ")
            + Q(FmtLeerCodigo(idLista, 4)) + QStringLiteral(" WHERE (v_ma_articulos.idarticulo LIKE ") + patron
            + QStringLiteral(" OR Descripcion LIKE ") + patron + QStringLiteral(")  ") + filtroAdicional
            + QStringLiteral(" ORDER BY DESCRIPCION");
    }
    // Grouping makes each model name appear once. The result has one column, which serves as
    // description and code, and the additional filter is not used.
    if (tabla.compare(QLatin1String("MA_MODELOS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT TOP 100 NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE ") + patron
            + QStringLiteral(" GROUP BY NOMBRE");
    const QStringList desc = ColumnasDescripcion(campoDescripcion);
    if (desc.isEmpty() || campoCodigo.trimmed().isEmpty()) return QString();
    QStringList condicion;
    // Each description column and the code get their own LIKE, joined with OR. The parentheses
    // placed around them below make the additional filter bind to the whole group; without them
    // AND would bind to the last LIKE alone.
    for (const QString& c : desc) condicion << c + QStringLiteral(" LIKE ") + patron;
    condicion << campoCodigo + QStringLiteral(" LIKE ") + patron;
    return QStringLiteral("SELECT TOP 100 ") + desc.join(QStringLiteral(", ")) + QStringLiteral(", ") + campoCodigo
        + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE (") + condicion.join(QStringLiteral(" OR "))
        + QStringLiteral(")  ") + filtroAdicional + QStringLiteral(" ORDER BY ") + desc.first();
}

// Returns the task the user must hold to insert directly in the table, or an empty string when the
// table has none. The code width is an output and is set on every path: 4 unless the table is
// V_MA_MANTENIMIENTOS, which uses 25.
QString TareaAlta(const QString& tabla, int& largoCodigo)
{
    largoCodigo = 4;
    if (EnLista(tabla, {"TA_ESTADOS", "TA_CCOSTO", "TA_CLASIFICACIONES", "TA_TIPOVEHICULO", "TA_MARCAVEHICULO", "TA_PAISES",
                        "TA_TIPICOS", "TA_TIPODOCUMENTO", "V_TA_Bancos", "V_Ta_Cajas", "V_TA_Categoria", "V_TA_Cpra_Vta",
                        "V_TA_DEPOSITO", "V_TA_DESTINO", "V_TA_MotivoCpra", "V_TA_MotivoStock", "V_TA_MotivoVta",
                        "V_TA_Origen", "V_TA_Rubros", "V_TA_STATUS", "V_TA_Tecnicos", "V_TA_TIPOACEITES",
                        "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_UnidadNegocio"}))
        return QStringLiteral("D010301");
    if (Igual(tabla, QLatin1String("V_MA_MANTENIMIENTOS"))) {
        largoCodigo = 25;
        return QStringLiteral("D010180");
    }
    if (Igual(tabla, QLatin1String("V_TA_VENDEDORES"))) return QStringLiteral("D010160");
    return QString();
}

// The answer is whether a row comes back; the selected value only repeats the task asked for.
QString SentenciaDerecho(const QString& tarea, const QString& usuario)
{
    return QStringLiteral("SELECT tarea FROM ta_tareas WHERE tarea = ") + Q(tarea) + QStringLiteral(" AND usuario = ")
        + Q(usuario);
}

QString SentenciaVendedor(const QString& usuario)
{
    return QStringLiteral("SELECT IdVendedor FROM ta_USUARIOS WHERE LTRIM(RTRIM(NOMBRE)) = ") + Q(usuario);
}

// Starts with a blank and "and" so that it can be added straight after an existing filter.
QString FiltroVendedor(const QString& idVendedor)
{
    return QStringLiteral(" and IDVENDEDOR = ") + Q(idVendedor);
}

QString SentenciaCfg(const QString& campo)
{
    // The parameter is char(50) on the server.
    return QStringLiteral("exec sp1_getCfg @Campo = ") + Q(campo.left(50));
}

// The argument is put in as it comes, so it must already be a quoted SQL literal. If a key is
// repeated, the row with the lowest ID wins.
QString ConsultaCfgSqlite(const QString& campoLiteral)
{
    return QStringLiteral("SELECT VALOR AS Valor, VALORAUX AS ValorAux FROM TA_CONFIGURACION WHERE CLAVE = ")
        + campoLiteral + QStringLiteral(" ORDER BY ID LIMIT 1");
}

// `campoDescripcion` must be a single column here: a comma list, which the search accepts, would
// break the trim functions. `texto` is not trimmed, so it has to arrive without outer blanks to
// match.
QString SentenciaDuplicado(const QString& tabla, const QString& campoDescripcion, const QString& texto)
{
    // Both sides in capitals: a trimmed column loses its collation on the embedded database.
    return QStringLiteral("SELECT ") + campoDescripcion + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE UPPER(ltrim(rtrim(")
        + campoDescripcion + QStringLiteral("))) = UPPER(") + Q(texto) + QStringLiteral(")");
}

// The maximum is taken over text, which works for numbers because short codes are padded on the
// left: "  99" sorts below " 100". Codes whose first character is neither a blank nor a 9 are left
// out.
QString SentenciaMaximo(const QString& tabla, const QString& campoCodigo)
{
    const QString& c = campoCodigo;
    return QStringLiteral("SELECT MAX(") + c + QStringLiteral(") as ") + c + QStringLiteral(" FROM ") + tabla
        + QStringLiteral(" where (left(") + c + QStringLiteral(",1) = ' ' or left(") + c + QStringLiteral(",1) = '9') ");
}

// Null, the maximum of no rows, starts the numbering at 1. Otherwise only the leading digits
// count: "  12A" gives 12 and returns 13, and a text without leading digits also returns 1.
long SiguienteNumero(const QVariant& maximo)
{
    if (maximo.isNull() || !maximo.isValid()) return 1;
    const QString s = maximo.toString().trimmed();
    int i = 0;
    while (i < s.size() && s.at(i).isDigit()) ++i;
    const double n = i == 0 ? 0.0 : s.left(i).toDouble();
    // The sum is done in double so that the limit can be checked before converting to long; past
    // 2147483647 it throws instead of wrapping round.
    const double siguiente = n + 1;
    if (siguiente > 2147483647.0) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), QStringLiteral("BusquedaCodigo"));
    return long(siguiente);
}

// Pads on the left with blanks, the form SentenciaMaximo relies on: 13 with width 4 gives "  13".
// A number longer than the width is returned whole, not cut.
QString CodigoAlta(long numero, int largo)
{
    const QString n = QString::number(numero);
    return n.size() < largo ? n.rightJustified(largo, QLatin1Char(' ')) : n;
}

QString DescripcionAlta(const QString& texto)
{
    // Trimming comes first so that outer blanks do not use up part of the 50 passed to CortaTexto;
    // the characters are handled on the text already cut.
    const ExtUtil& u = gExtUtil();
    return u.QuitaCaracteres(u.CortaTexto(texto.trimmed(), 50), QStringLiteral(","), QStringLiteral("'"));
}

QString SentenciaAlta(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                      const QString& codigo, const QString& descripcion, const QString& cuenta, const QDate& hoy)
{
    // This table gets fixed starting values for its other columns besides code and description. It
    // is the only case that uses `hoy`, just as `cuenta` is used only for V_MA_MANTENIMIENTOS.
    if (Igual(tabla, QLatin1String("V_TA_Cpra_Vta")))
        return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campoCodigo + QStringLiteral(", ") + campoDescripcion
            + QStringLiteral(", CantidadDias, HabilitadoPara, DtoMaximo, FechaHora_Grabacion) VALUES (") + Q(codigo)
            + QStringLiteral(", ") + Q(descripcion) + QStringLiteral(", 1, 'VC', 100, ")
            + DB_Dll::SQLValue(QVariant(hoy), QStringLiteral("'")) + QStringLiteral(")");
    if (Igual(tabla, QLatin1String("V_MA_MANTENIMIENTOS")))
        return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campoCodigo + QStringLiteral(", ") + campoDescripcion
            + QStringLiteral(", CUENTA) VALUES (") + Q(codigo) + QStringLiteral(", ") + Q(descripcion)
            + QStringLiteral(", ") + Q(cuenta.trimmed()) + QStringLiteral(")");
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + campoCodigo + QStringLiteral(", ") + campoDescripcion
        + QStringLiteral(") VALUES (") + Q(codigo) + QStringLiteral(", ") + Q(descripcion) + QStringLiteral(")");
}

// `ventas` may be null. A false in it means purchases only when the function itself returns true;
// for an unrelated table both are false.
bool EsMotivo(const QString& tabla, bool* ventas)
{
    const bool v = Igual(tabla, QLatin1String("V_TA_MotivoVta"));
    const bool c = Igual(tabla, QLatin1String("V_TA_MotivoCpra"));
    if (ventas) *ventas = v;
    return v || c;
}

// The row with the lowest motive id serves as the template. All columns are selected because
// LoteInsumos looks them up by name.
QString SentenciaPlantilla(bool ventas)
{
    return ventas ? QStringLiteral("SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc")
                  : QStringLiteral("SELECT top 1 * FROM V_TA_Input_compras order by idMotivoCpra asc");
}

// The first two positions are fixed: LoteInsumos fills the motive id and CondIva itself and copies
// the template from the third on. New columns must go after them.
QStringList ColumnasInsumos(bool ventas)
{
    QStringList c;
    c << (ventas ? QStringLiteral("IdMotivoVta") : QStringLiteral("IdMotivoCpra")) << QStringLiteral("CondIva")
      << QStringLiteral("Repuestos") << QStringLiteral("Servicios") << QStringLiteral("Otros")
      << QStringLiteral("V_DFI_CTAVTA") << QStringLiteral("V_DFI_IMPINT") << QStringLiteral("V_DFI_PERCIB")
      << QStringLiteral("V_DFI_PERCIVA") << QStringLiteral("V_DFI_PERCGAN") << QStringLiteral("V_DFI_DESCUENTO")
      << QStringLiteral("C_CFI_CTACPRA") << QStringLiteral("C_CFI_IMPINT") << QStringLiteral("C_CFI_PERCIB")
      << QStringLiteral("C_CFI_PERCIVA") << QStringLiteral("C_CFI_PERCGAN") << QStringLiteral("C_CFI_DESCUENTO")
      << QStringLiteral("PG_DESCUENTO") << QStringLiteral("PG_RETGAN") << QStringLiteral("PG_RETIB")
      << QStringLiteral("PG_RETIVA") << QStringLiteral("PG_ANTICIPOS") << QStringLiteral("CB_DESCUENTO")
      << QStringLiteral("CB_RETGAN") << QStringLiteral("CB_RETIB") << QStringLiteral("CB_RETIVA")
      << QStringLiteral("CB_ANTICIPOS");
    if (ventas)
        c << QStringLiteral("DFI_IVARI") << QStringLiteral("DFI_IVARNI") << QStringLiteral("COSTO_MERCADERIA")
          << QStringLiteral("V_DFI_IMPITC");
    else
        c << QStringLiteral("CFI_IVARI") << QStringLiteral("CFI_IVARNI") << QStringLiteral("C_CFI_IMPITC")
          << QStringLiteral("CFI_IVARI1") << QStringLiteral("CFI_IVARI2");
    return c;
}

// Builds eight inserts for one new motive, one for each CondIva from "   1" to "   8", identical
// in the remaining columns. They come back as a single text, each starting on its own line.
QString LoteInsumos(bool ventas, const QString& codigo, const Recordset& plantilla)
{
    const QStringList cols = ColumnasInsumos(ventas);
    const QString tabla = ventas ? QStringLiteral("[dbo].[V_TA_Input_Ventas]") : QStringLiteral("V_TA_Input_Compras");
    QString lote;
    for (int cond = 1; cond <= 8; ++cond) {
        QStringList valores;
        valores << Q(codigo) << Q(QStringLiteral("   ") + QString::number(cond));
        // Starts at 2 because the two values above already cover the first two columns; values and
        // columns must stay equal in number and order. A column the template lacks, or holds as
        // null, is written as an empty text.
        for (int i = 2; i < cols.size(); ++i)
            valores << Q(plantilla.hasField(cols.at(i)) ? FieldVal(plantilla.field(cols.at(i))) : QString());
        lote += QStringLiteral("\r\nINSERT INTO ") + tabla + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return lote;
}

QString NombreTablaAviso(const QString& tabla)
{
    QString s = tabla;
    // The longer prefixes go first: removing "ta_" before "v_ta_" would turn "V_TA_Rubros" into
    // "V_Rubros" instead of "Rubros". Each is removed wherever it appears in the name, not just at
    // the start.
    for (const char* p : {"v_ta_", "v_ma_", "ta_", "ma_"}) s.remove(QLatin1String(p), Qt::CaseInsensitive);
    return s;
}

// Numeric codes are right-justified to the width, or cut to it: with 4, "12" gives "  12" and
// "12345" gives "1234". Other codes are only trimmed. Without a width, the length as received
// counts, blanks included, so "12  " becomes "  12".
QString FmtLeerCodigo(const QString& codigo, int largo)
{
    const int ancho = largo > 0 ? largo : int(codigo.size());
    const QString t = codigo.trimmed();
    if (Rt::IsNumeric(codigo)) return t.size() >= ancho ? t.left(ancho) : t.rightJustified(ancho, QLatin1Char(' '));
    return t;
}

// Turns a database null into an empty text, so callers can join the value into a statement without
// testing it.
QString FieldVal(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    return v.toString();
}

} // namespace MapaBusqueda
