#include "ClavesTabla.h"

#include <QLocale>
#include <QVector>

#include <initializer_list>

#include "Currency.h"
#include "DB_Dll.h"
#include "Destinos.h"
#include "ModFormato.h"
#include "ModGruposEmp.h"

// The key rules: the key columns of the suite's tables, by the rules of the row replication; the
// conditions that name rows by plain equalities; the forms a value takes at a target.
namespace ModGruposEmp {

namespace Claves {
namespace {

// ---- key columns ----------------------------------------------------------------------------

struct Regla {
    const char* tabla;
    const char* claves;
};

QStringList divide(const char* claves)
{
    return QString::fromLatin1(claves).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool buscaEn(const QString& t, std::initializer_list<Regla> reglas, QStringList& out)
{
    for (const Regla& r : reglas) {
        if (Igual(t, QString::fromLatin1(r.tabla))) {
            out = divide(r.claves);
            return true;
        }
    }
    return false;
}


QString sinSFinal(QString s)
{
    if (s.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) s.chop(1);
    return s;
}

QStringList clavesDe(const QString& tabla)
{
    const QString t = Destinos::SinAdmin(tabla);
    QStringList k;
    // 1. Explicit names before any prefix rule.
    if (buscaEn(t,
                {{"V_TA_CategoriaArticulo", "IdCategoria"},
                 {"s_ta_equiv", "IDARTICULO,IDUNIDAD,IDUNIDAD_EQUIV"},
                 {"V_MA_ARTCATREL", "IDARTICULO,IDCATEGORIA"},
                 {"V_TA_INTERODBC", "Proveedor"},
                 {"AC_VENTASDIARIA", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"AC_VENTASMES", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"ta_cai", "cuenta,cai,vencimiento,tc,Sucursal,Letra"},
                 {"V_TA_Cpte", "CODIGO,TALONARIO"},
                 {"V_TA_PERCEPCION", "IDPERCEPCION"},
                 {"V_TA_RETENCIONES", "IDRETENCION"},
                 {"V_ta_PoliticaPrecios", "codigo"},
                 {"V_TA_TarifaFlete", "IdTarifaFlete"},
                 {"V_TA_UnidadNegocio", "Codigo"},
                 {"V_TA_FAMILIAS", "IdFamilia"},
                 {"V_TA_FAMILIAS_USUARIOS", "GrupoUser,IdFamilia"}},
                k))
        return k;
    // 2. Reference tables keyed "ID" + the name after "V_TA_", in the caller's letters.
    if (Igual(t, QStringLiteral("V_TA_CPRA_VTA"))) return {QStringLiteral("IDCOND_CPRA_VTA")};
    if (Igual(t, QStringLiteral("V_TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (Igual(t, QStringLiteral("V_TA_Cajas"))) return {QStringLiteral("IDCajas")};
    if (Destinos::EsUno(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos", "V_TA_Tareas",
                  "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    // 3. Personnel tables: "ID" + the name from its sixth character.
    if (Igual(t, QStringLiteral("P_TA_Areas"))) return {QStringLiteral("ID") + t.mid(5)};
    if (Destinos::EsUno(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                  "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
                  "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE",
                  "P_TA_Parentesco", "P_TA_EstadoCivil"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    if (Igual(t, QStringLiteral("P_SINDICATOS"))) return {QStringLiteral("IdSindicato")};
    if (Igual(t, QStringLiteral("P_TA_Funciones"))) return {QStringLiteral("IDFunciones")};
    // 4. TA_ reference tables keyed by their name.
    if (Igual(t, QStringLiteral("TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (Destinos::EsUno(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(3))};
    // 5. Further explicit names.
    if (buscaEn(t,
                {{"P_MA_Clientes", "IDCLIENTE"},
                 {"TA_Cpte", "CODIGO,DESCRIPCION"},
                 {"V_MA_ARTICULOS", "IDARTICULO"},
                 {"MA_ARTICULOS", "IDARTICULO,DESCRIPCION"},
                 {"MA_MODELOS", "TIPO_REG,NOMBRE,SECUENCIA"},
                 {"MA_CHOFERES", "CODIGO,NOMBRES"},
                 {"MA_DESTINATARIOS", "CODIGO,NOMBRE"},
                 {"MA_VEHICULOS", "PATENTE,MODELO"},
                 {"MA_CONTACTOS_CUENTAS", "IDCONTACTO,CUENTA"},
                 {"MA_CONTACTOS", "IDCONTACTO"},
                 {"MV_EJERCICIOS", "PERIODO"},
                 {"TA_USUARIOS", "NOMBRE,GRUPO"},
                 {"MV_APLICACION", "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"},
                 {"MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
                 {"MV_ASIENTOSCCOSTO", "PERIODO,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,TIPO_REG"},
                 {"MA_CUENTASCCOSTO", "CODIGO,CCOSTO"},
                 {"MA_CUENTASCCOSTO_UNEG", "CODIGO,CCOSTO,UNEGOCIO"},
                 {"MA_CUENTAS_CCDIST", "ID"},
                 {"TA_REPORTES", "NOMBRE"}},
                k))
        return k;
    const QString p3 = t.left(3).toUpper();
    const QString p6 = t.left(6).toUpper();
    // 6. Any other TA_ table: CODIGO unless named here.
    if (p3 == QLatin1String("TA_")) {
        if (buscaEn(t,
                    {{"ta_configuracion", "Clave"},
                     {"ta_cotizacion", "FECHA_HORA"},
                     {"ta_config_form", "Formulario,Usuario,TipoObjeto,Nombre"},
                     {"TA_CONFIG_IMP_CPTE", "tc,letra,usuario"},
                     {"TA_LOGOS", "IDLOGO"},
                     {"ta_cuentasiva", "CFI_IVARI"},
                     {"ta_menu", "Menu,Clave"},
                     {"TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
                     {"TA_TAREAS", "USUARIO,SISTEMA,TAREA"},
                     {"TA_VISTAS", "Nombre,Campo,TipoVista"},
                     {"TA_MONEDAS_BILLETE", "CUENTA,DENOMINACION"}},
                    k))
            return k;
        return {QStringLiteral("CODIGO")};
    }
    // 7. Any other MA_ table, by its first six characters.
    if (p3 == QLatin1String("MA_")) {
        if (p6 == QLatin1String("MA_PRO") || p6 == QLatin1String("MA_VEN") || p6 == QLatin1String("MA_TRA")
            || p6 == QLatin1String("MA_AGE"))
            return {QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
        if (p6 == QLatin1String("MA_CLI")) return {QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        if (p6 == QLatin1String("MA_CON")) return {QStringLiteral("id")};
        if (p6 == QLatin1String("MA_CUE")) {
            if (buscaEn(t,
                        {{"MA_CUENTAS_USUARIOS", "GrupoUser,Cuenta"},
                         {"MA_CUENTAS", "codigo"},
                         {"MA_CUENTASSUC", "CODIGO,SUCURSAL"},
                         {"MA_CUENTAS_AUTOCPTES", "CUENTA,SUCURSALCUENTA"},
                         {"MA_CUENTAS_SALDOS", "CUENTA,IDVENDEDOR"}},
                        k))
                return k;
            return {QStringLiteral("CODIGO")};
        }
        if (p6 == QLatin1String("MA_EST")) return {QStringLiteral("ID")};
        if (buscaEn(t,
                    {{"MA_ClavePIN", "CUENTA,MOTIVO,FECHASOLICITUD"},
                     {"MA_SUBDIARIOSCOMPROBANTES", "SUBDIARIO,TC"},
                     {"MA_CALENDARIO", "FECHA"},
                     {"MA_CASH_CONTROL", "ID"},
                     {"MA_CASH-DETALLE", "ID"},
                     {"MA_CASH_PROYECTADO", "ID"},
                     {"MA_CASH_CTAS_PRINCIPALES", "ID"},
                     {"MA_CASH-GRUPO", "CODIGO_CASH"}},
                    k))
            return k;
        return {QStringLiteral("Codigo")};
    }
    // 8. Bracketed MA_ names.
    if (p3 == QLatin1String("[MA")) {
        if (p6 == QLatin1String("[MA_CA")) return {QStringLiteral("Codigo"), QStringLiteral("nombre")};
        return {};
    }
    // 9. Any other MV_ table.
    if (p3 == QLatin1String("MV_")) {
        if (p6 == QLatin1String("MV_PRO")) return {QStringLiteral("ID"), QStringLiteral("ASUNTO")};
        if (p6 == QLatin1String("MV_AGE")) return {QStringLiteral("ID")};
        return {};
    }
    // 10. The remaining explicit names.
    if (buscaEn(t,
                {{"v_ta_input_compras", "IdMotivoCpra,CondIva"},
                 {"v_ta_input_ventas", "IdMotivoVta,CondIva"},
                 {"v_ta_colores", "Color"},
                 {"v_ta_ctrl_chequeras", "idbanco,Serie,Talonario"},
                 {"v_ta_cuentascomision", "id"},
                 {"v_ta_interfaces", "nombre"},
                 {"V_TA_Interfaces_Detalle", "INTERFACE,NOMBRE_CAMPO"},
                 {"V_TA_Interfaces_asignacionCampos", "INTERFACE,CAMPO_ORIGEN,CAMPO_TABLA,TABLA_ORIGEN,CAMPO"},
                 {"V_TA_Interfaces_EquiSueldo", "TIPO,SECUENCIA"},
                 {"V_TA_Interfaces_Equivalencia", "INTERFACE,CAMPO_ORIGEN,CAMPO"},
                 {"V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE,CAMPO"},
                 {"v_ta_vendedores", "idvendedor"},
                 {"v_ta_vendedorescm", "idvendedor"},
                 {"P_MA_FAMILIAR", "IDEMPRESA,LEGAJO,APELLIDO,NOMBRE"},
                 {"P_MA_LEGAJOS", "IDEMPRESA,LEGAJO"},
                 {"V_MA_INSUMOS", "IDARTICULO,IDARTICULOINSUMO"},
                 {"V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"},
                 {"V_MA_PRECIOSCAB", "IDLISTA,TIPOLISTA"},
                 {"V_MV_STATUS", "TC,IDCOMPROBANTE,IDTAREA,FECHAHORA"},
                 {"V_MV_CPTE", "TC,IDCOMPROBANTE,IDCOMPLEMENTO"},
                 {"V_MV_CPTE_ELECTRONICOS", "TC,IDCOMPROBANTE,IDREQUERIMIENTO"},
                 {"V_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA"},
                 {"V_MV_CPTEACCIONES", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO_ACCION,FECHAHORA,SYSTEMUSER"},
                 {"V_MV_CPTEDOC", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,DOCUMENTO"},
                 {"V_MV_CPTEENCOMISION", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,IMPORTE"},
                 {"V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"},
                 {"V_MV_CPTETAREAS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,SECUENCIA"},
                 {"V_MV_CPTETERCEROS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,DETALLE"},
                 {"C_MV_CPTE", "TC,IDCOMPROBANTE,CUENTA"},
                 {"C_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,CUENTA,TIPO_OBS,SECUENCIA"},
                 {"C_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,CUENTA,IDARTICULO,CANTIDAD"},
                 {"C_MV_CPTETAREAS", "TC,IDCOMPROBANTE,CUENTA,IDTAREA,HORAS"},
                 {"P_MV_CTROLHORARIOS", "IDEMPRESA,LEGAJO,FECHAOPERATIVA"},
                 {"P_MV_LIQUIDACIONES", "EMPRESA,NRO_LiQ,LEGAJO,PRIORIDAD,CONCEPTO"},
                 {"P_MV_LIQUIDACIONESCAB", "EMPRESA,NRO_LiQ,LEGAJO"},
                 {"Trompel", "COMANDA,IDCOMPROBANTE,IDCOMPROBANTEG"},
                 {"V_MV_PRECIOSHIS", "FECHAHORA,IDARTICULO,USUARIO"},
                 {"V_MV_STOCK", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO,CUENTAPROVEEDOR"}},
                k))
        return k;
    return {};
}

} // namespace
} // namespace Claves

QStringList CamposClaveTabla(const QString& Tabla)
{
    QStringList k = Claves::clavesDe(Tabla);
    while (k.size() < 8) k << QString();
    return k.mid(0, 8);
}

void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8)
{
    const QStringList k = CamposClaveTabla(Tabla);
    K1 = k[0];
    K2 = k[1];
    K3 = k[2];
    K4 = k[3];
    K5 = k[4];
    K6 = k[5];
    K7 = k[6];
    K8 = k[7];
}

// ---- values ----------------------------------------------------------------------------------

QString LiteralValor(const QVariant& valor, int tipoAdo)
{
    if (valor.isNull() || !valor.isValid()) return QStringLiteral("Null");
    switch (tipoAdo) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (ok && valor.typeId() != QMetaType::Double) return QString::number(n);
        return DB_Dll::SQLValue(valor, QStringLiteral("@"));
    }
    case 4:
    case 5: {
        bool ok = false;
        const double v = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                                              : valor.toDouble(&ok);
        if (!ok) return DB_Dll::SQLValue(valor, QStringLiteral("@"));
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    case 6:
    case 14:
    case 131:
    case 139:
        return DB_Dll::SQLValue(valor, QStringLiteral("@"));
    case 11: {
        QString texto = Destinos::TextoCampo(valor).trimmed();
        if (texto.isEmpty()) return QStringLiteral("0");
        return ModFormato::EsVerdadero(texto, true) ? QStringLiteral("1") : QStringLiteral("0");
    }
    default:
        return DB_Dll::SQLValue(valor, QStringLiteral("'"));
    }
}

} // namespace ModGruposEmp

namespace ModGruposEmp::Claves {

// A literal as the value it stands for: a text, a whole number, a number, or Null.
QVariant ValorDeLiteral(const QString& literal)
{
    if (literal.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) return QVariant();
    if (literal.size() >= 2 && literal.endsWith(u'\'')) {
        const qsizetype desde = literal.startsWith(u'\'') ? 1 : literal.startsWith(QLatin1String("N'"), Qt::CaseInsensitive) ? 2 : 0;
        if (desde > 0) return literal.mid(desde, literal.size() - desde - 1).replace(QLatin1String("''"), QLatin1String("'"));
    }
    bool ok = false;
    const qlonglong n = literal.toLongLong(&ok);
    if (ok) return n;
    const double d = literal.toDouble(&ok);
    if (ok) return d;
    return literal;
}

// The common kinds go as they are (a text of a text column, a number of a number column: the
// literal is the same value); the others by their literal.
ClaseLigada ClaseDeTipo(int tipo)
{
    if (tipo == 2 || tipo == 3 || (tipo >= 16 && tipo <= 21)) return ClaseLigada::Entero;
    if (tipo == 4 || tipo == 5) return ClaseLigada::Real;
    if (tipo == 6 || tipo == 14 || tipo == 131 || tipo == 139) return ClaseLigada::Monto;
    if (tipo == 11) return ClaseLigada::Logico;
    return ClaseLigada::Texto;
}

QVariant ValorLigado(const QVariant& v, int tipo)
{
    if (!v.isValid() || v.isNull()) return QVariant();
    const ClaseLigada clase = ClaseDeTipo(tipo);
    const bool entero = clase == ClaseLigada::Entero;
    const bool real = clase == ClaseLigada::Real;
    const bool monto = clase == ClaseLigada::Monto;
    switch (v.typeId()) {
    case QMetaType::QString:
        if (clase == ClaseLigada::Texto) return v;
        break;
    case QMetaType::Double:
        if (real) return v;
        if (monto) {
            // As its literal binds it: a whole amount as a whole number, any other as its amount.
            const Currency c = Currency::fromVariant(v);
            const Currency entero = c.round(0, Currency::Rounding::HalfEven);
            if (c == entero) return qlonglong(entero.toDouble());
            return c.toDouble();
        }
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        if (entero) return v;
        break;
    default:
        if (monto && v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
        break;
    }
    return ValorDeLiteral(ModGruposEmp::LiteralValor(v, tipo));
}

// A condition made only of "column = 'text'" joined by AND: its columns and texts. False for any
// other form (the condition is then run as it stands).
bool Igualdades(const QString& condicion, QStringList& columnas, QStringList& textos)
{
    const QStringView s(condicion);
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto blancos = [&] {
        while (i < n && s[i].isSpace()) ++i;
    };
    columnas.clear();
    textos.clear();
    // A leading "WHERE" is the condition's own.
    blancos();
    if (n - i > 5 && s.mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0 && s[i + 5].isSpace()) i += 5;
    for (;;) {
        blancos();
        QStringView columna;
        if (i < n && s[i] == u'[') {
            const qsizetype fin = s.indexOf(u']', i);
            if (fin < 0) return false;
            columna = s.mid(i + 1, fin - i - 1);
            i = fin + 1;
        } else {
            const qsizetype desde = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_')) ++i;
            columna = s.mid(desde, i - desde);
        }
        if (columna.isEmpty() || columna[0].isDigit()) return false;
        blancos();
        if (i >= n || s[i] != u'=') return false;
        ++i;
        blancos();
        if (i < n && (s[i] == u'N' || s[i] == u'n') && i + 1 < n && s[i + 1] == u'\'') ++i;
        if (i >= n || s[i] != u'\'') return false;
        // The text up to its closing apostrophe, a doubled one standing for one: an empty text is
        // a text all the same (bound, it is not a Null).
        QString texto = QStringLiteral("");
        for (++i;;) {
            const qsizetype fin = s.indexOf(u'\'', i);
            if (fin < 0) return false;
            texto += s.mid(i, fin - i);
            i = fin + 1;
            if (i < n && s[i] == u'\'') {
                texto += u'\'';
                ++i;
                continue;
            }
            break;
        }
        columnas << columna.toString();
        textos << texto;
        blancos();
        if (i >= n) return true;
        if (n - i <= 3 || s.mid(i, 3).compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 || !s[i + 3].isSpace()) return false;
        i += 3;
    }
}

// ---- columns set apart ------------------------------------------------------------------------

namespace {

// A trigger's text in words, names (quotes taken off), texts and marks.
struct Pieza {
    enum Tipo { Palabra, Nombre, Texto, Signo } tipo;
    QString t;
    bool es(const char* palabra) const
    {
        return (tipo == Palabra || tipo == Signo) && t.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
    }
};

QVector<Pieza> piezas(const QString& sql)
{
    QVector<Pieza> l;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar cierre = c == u'[' ? QChar(u']') : c;
            QString t;
            for (++i; i < n; ++i) {
                if (sql[i] != cierre) {
                    t += sql[i];
                } else if (cierre != u']' && i + 1 < n && sql[i + 1] == cierre) {
                    t += cierre;
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            l.push_back({c == u'\'' ? Pieza::Texto : Pieza::Nombre, t});
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
            const qsizetype desde = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$')) ++i;
            l.push_back({Pieza::Palabra, sql.mid(desde, i - desde)});
        } else {
            static const QStringList dobles = {"<>", "!=", "==", "<=", ">=", "||", "<<", ">>"};
            const QString dos = sql.mid(i, 2);
            const qsizetype largo = dobles.contains(dos) ? 2 : 1;
            l.push_back({Pieza::Signo, sql.mid(i, largo)});
            i += largo;
        }
    }
    return l;
}

bool esNombre(const Pieza& p)
{
    return p.tipo == Pieza::Palabra || p.tipo == Pieza::Nombre;
}

// Whether the condition cannot hold (false or Null) while the columns outside `aparte` keep their
// values: made, through AND, OR and parentheses, of comparisons "NEW.c IS NOT OLD.c" (or "<>",
// "!=", either way round) of such columns. Anything it cannot read counts as able to hold.
bool noSeCumple(const QVector<Pieza>& e, const QSet<QString>& aparte)
{
    if (e.isEmpty()) return false;
    // The parts joined by OR at the outer level, then by AND.
    auto partes = [&](const QVector<Pieza>& x, const char* union_) {
        QVector<QVector<Pieza>> l(1);
        int hondo = 0;
        for (const Pieza& p : x) {
            if (p.es("(")) ++hondo;
            if (p.es(")")) --hondo;
            if (hondo == 0 && p.es(union_)) l.push_back({});
            else l.back().push_back(p);
        }
        return l;
    };
    const QVector<QVector<Pieza>> o = partes(e, "OR");
    if (o.size() > 1) {
        for (const QVector<Pieza>& p : o)
            if (!noSeCumple(p, aparte)) return false;
        return true;
    }
    const QVector<QVector<Pieza>> y = partes(e, "AND");
    if (y.size() > 1) {
        for (const QVector<Pieza>& p : y)
            if (noSeCumple(p, aparte)) return true;
        return false;
    }
    // One term: in parentheses that close at its end, or a comparison.
    if (e.first().es("(") && e.last().es(")")) {
        int hondo = 0;
        for (qsizetype i = 0; i < e.size(); ++i) {
            if (e[i].es("(")) ++hondo;
            if (e[i].es(")") && --hondo == 0 && i + 1 < e.size()) return false;
        }
        return noSeCumple(e.mid(1, e.size() - 2), aparte);
    }
    auto valor = [&](qsizetype i, QString& fila, QString& columna) {
        if (i + 2 >= e.size() || (!e[i].es("NEW") && !e[i].es("OLD"))) return false;
        if (!e[i + 1].es(".") || !esNombre(e[i + 2])) return false;
        fila = e[i].t.toUpper();
        columna = e[i + 2].t.toUpper();
        return true;
    };
    QString f1, c1, f2, c2;
    if (!valor(0, f1, c1)) return false;
    qsizetype i = 3;
    if (i + 1 < e.size() && e[i].es("IS") && e[i + 1].es("NOT")) i += 2;
    else if (i < e.size() && (e[i].es("<>") || e[i].es("!="))) i += 1;
    else return false;
    if (!valor(i, f2, c2) || i + 3 != e.size()) return false;
    return f1 != f2 && c1 == c2 && !aparte.contains(c1);
}

// Whether the trigger's effect is the same when a row's columns apart are set by a statement run
// before the one that sets the others: a trigger of another event, or an UPDATE trigger that the
// first statement cannot fire (its condition cannot hold), that the second fires wherever the one
// did, and that reads no old value of a column apart. False for a text it cannot read.
bool igualEnDos(const QString& sql, const QSet<QString>& aparte, const QSet<QString>& escritas)
{
    const QVector<Pieza> p = piezas(sql);
    qsizetype i = 0;
    auto toma = [&](const char* palabra) {
        if (i < p.size() && p[i].es(palabra)) {
            ++i;
            return true;
        }
        return false;
    };
    if (!toma("CREATE")) return false;
    if (!toma("TEMP")) toma("TEMPORARY");
    if (!toma("TRIGGER")) return false;
    if (toma("IF") && !(toma("NOT") && toma("EXISTS"))) return false;
    if (i >= p.size() || !esNombre(p[i])) return false;
    ++i;
    if (toma(".")) {
        if (i >= p.size() || !esNombre(p[i])) return false;
        ++i;
    }
    if (!toma("BEFORE") && !toma("AFTER") && toma("INSTEAD") && !toma("OF")) return false;
    if (toma("DELETE") || toma("INSERT")) return true;
    if (!toma("UPDATE")) return false;
    // The columns it fires for, where it names them: the one statement set every column written.
    bool deEscritas = true, deOtras = true;
    if (toma("OF")) {
        deEscritas = deOtras = false;
        do {
            if (i >= p.size() || !esNombre(p[i])) return false;
            const QString c = p[i++].t.toUpper();
            deEscritas = deEscritas || escritas.contains(c);
            deOtras = deOtras || (escritas.contains(c) && !aparte.contains(c));
        } while (toma(","));
    }
    if (!toma("ON")) return false;
    const qsizetype cuerpo = i;
    qsizetype begin = i;
    while (begin < p.size() && !p[begin].es("BEGIN")) ++begin;
    qsizetype when = cuerpo;
    while (when < begin && !p[when].es("WHEN")) ++when;
    // No old value of a column apart, anywhere: the second statement sees it already new.
    for (qsizetype j = cuerpo; j + 2 < p.size(); ++j)
        if (p[j].es("OLD") && p[j + 1].es(".") && aparte.contains(p[j + 2].t.toUpper())) return false;
    if (!deEscritas) return true; // fired by neither
    if (!deOtras) return false;   // the one fired it where only the others changed; the second would not
    if (when >= begin) return false;
    const QVector<Pieza> condicion = p.mid(when + 1, begin - when - 1);
    // Forms whose AND is not a join of conditions.
    for (const Pieza& x : condicion)
        if (x.es("CASE") || x.es("BETWEEN")) return false;
    return noSeCumple(condicion, aparte);
}

} // namespace

QStringList ColumnasAparte(const QStringList& escritas, const QSet<QString>& apartadas, const QStringList& disparadores)
{
    QStringList aparte;
    QSet<QString> enAparte, todas;
    for (const QString& c : escritas) {
        const QString k = c.toUpper();
        todas.insert(k);
        if (!apartadas.contains(k)) continue;
        aparte << c;
        enAparte.insert(k);
    }
    if (aparte.isEmpty() || aparte.size() == escritas.size()) return {};
    for (const QString& d : disparadores)
        if (!igualEnDos(d, enAparte, todas)) return {};
    return aparte;
}

} // namespace ModGruposEmp::Claves
