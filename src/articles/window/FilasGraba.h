#pragma once

// The small pieces both article forms' saves write their statements with: the quoting of texts
// and numbers, codes fitted to their width, amounts, rows of a recordset, the server's clock, and
// the command's error treatment.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

#include "Breves.h"
#include "Currency.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModCodigos.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "TextoNumero.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/window/EstadoArticulo.h"

namespace FilasGraba {

inline const QString kTexto = QStringLiteral("'");
inline const QString kNumero = QStringLiteral("@");

inline QString num(const QString& t) { return DB_Dll::SQLValue(t, kNumero); }
inline QString corta(const QString& t, int n) { return gExtUtil().LimitaLargo(t, n); }
// A stored amount (a recordset field): its stored form. A field's or cell's text is the
// operator's: montoMostrado.
inline Currency monto(const QVariant& v) { return gExtUtil().ValorCurrency(v); }
inline Currency montoMostrado(const QString& t) { return ModFormato::ValorImporte(t); }
inline QString textoColumna(const Recordset& rs, const QString& c) { return gExtUtil().ValorCampoTexto(rs.field(c)); }

// A number as the operator typed it (the workstation's marks), in the program's own text, so that
// the database stores that number; a text that is no number is left as it is.
inline QString numeroTecleado(const QString& t)
{
    double v = 0;
    return ModFormato::LeeNumero(t, v) ? TextoNumero::Escribe(v) : t;
}
// The literal of a typed number (the minutes of a task row).
inline QString numTecleado(const QString& t) { return num(numeroTecleado(t)); }

// A custom field's pair: a number typed into a numeric column is stored as that number (an empty
// one as Null); any other column takes the text as typed.
inline void agregaPersonalizado(const Recordset& articulo, const QString& nombre, const QString& texto)
{
    const QString campo = QStringLiteral("P_") + nombre;
    bool numerica = false;
    for (const ColumnInfo& c : articulo.columns())
        if (Igual(c.name.trimmed(), campo.trimmed()))
            numerica = c.isNumeric() && c.adoType() != 11; // a bit column keeps its 1 or 0
    double v = 0;
    if (numerica && texto.trimmed().isEmpty())
        ModSQL::AgregaCampoSQL(campo, QStringLiteral("Null"), kTexto, false);
    else if (numerica && ModFormato::LeeNumero(texto, v))
        ModSQL::AgregaCampoSQL(campo, TextoNumero::Escribe(v), kNumero, false);
    else
        ModSQL::AgregaCampoSQL(campo, texto, kTexto, false);
}

// A numeric code written with at least n digits (123 with five gives 00123); a longer code keeps
// its digits, a text that is no number stays as it is.
inline QString conCeros(const QString& codigo, int n)
{
    bool ok = false;
    const qlonglong v = codigo.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || n <= 0)
        return codigo;
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

inline QString textoCombo(const EstadoArticulo::Combo& c)
{
    return c.ListIndex >= 0 && c.ListIndex < c.Items.size() ? c.Items[c.ListIndex] : QString();
}

// The server's clock in the one form every database reads alike.
inline QString ahora() { return ModFechas::FechaServidor().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// The main connection holds an open transaction.
inline bool enTransaccion()
{
    DB_Dll& db = ModGlobal::gDB();
    return db.gCnn && db.gCnn->inTransaction();
}

// The toolbar command's error treatment.
inline void pasoComando(const std::function<void()>& f)
{
    RunTreatedStep(
        [](const ProgramError& e) {
            return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                                 QStringLiteral("UtilVek1_Click"));
        },
        f, QStringLiteral("UtilVek1_Click"));
}

// The row a save writes: the one read, or a new one when none was; a query that did not open is
// the error given. What it returns sets one column of that row.
inline auto filaParaEscribir(const RecordsetPtr& rs, const QString& noAbierto)
{
    if (!rs || !rs->isOpen())
        throw ProgramError(3704, noAbierto, QStringLiteral("GrabaArticulo"));
    if (rs->bof() || rs->eof())
        rs->addNew();
    return [r = rs.get()](const QString& col, const QString& valor) { ModSQL::AsignaCampoRecordset(*r, col, valor); };
}

// Each bound field in turn, its index kept in `indice` for the save's error treatment, its step
// run through `paso`.
template <class Paso, class Cuerpo>
void porCampo(EstadoArticulo& e, int& indice, Paso&& paso, Cuerpo&& cuerpo)
{
    for (int i = 0; i < e.TxtFields.size(); ++i) {
        indice = i;
        paso([&] { cuerpo(e.TxtFields[i]); });
    }
}

// The bound fields the article's own row has no column for: the category (its rows are apart),
// the dates the save stamps itself and the new purchase list's frame.
inline bool sinColumnaArticulo(const QString& df)
{
    for (const char* n : {"IdCategoria", "FhUltimoCosto", "FhAlta", "NLCCuentaProveedor", "NLCCodigoArt", "NLCCosto"})
        if (Igual(df, QString::fromLatin1(n)))
            return true;
    return false;
}

// The origin written: "PRODUCCION" for an article made here, and that word cleared otherwise.
inline void procedenciaEscrita(EstadoArticulo::Campo& c, bool produccion)
{
    if (produccion)
        c.Texto = QStringLiteral("PRODUCCION");
    else if (Igual(c.Texto.trimmed(), QStringLiteral("PRODUCCION")))
        c.Texto.clear();
}

// "BORRAR" asks first (No is the default answer); `titulo` is the box's caption.
inline bool confirmaBaja(const QString& titulo)
{
    return MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                  MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2, titulo) == MsgBoxResult::Yes;
}

// "BORRAR" once confirmed: the form marked as deleting (neither new nor modified) and saved
// through `graba`; true when the save went through (`error` is the save's own flag).
inline bool comandoBorrar(const std::function<void()>& graba, bool& alta, bool& baja, bool& modificacion,
                          const bool& error)
{
    alta = false;
    baja = true;
    modificacion = false;
    pasoComando(graba);
    return !error;
}

// "NUEVO": the form emptied and marked as a new article (neither deleted nor modified), with the
// next free code proposed in the code field, whatever was typed before.
inline void comandoNuevo(EstadoArticulo& e, const std::function<void()>& inicializa, bool& alta, bool& baja,
                         bool& modificacion)
{
    pasoComando(inicializa);
    alta = true;
    baja = false;
    modificacion = false;
    pasoComando([&] { e.TxtFields[0].Texto = ModCodigos::BuscaCodigoLibre(0); });
}

// The stored value of a price field differs from the typed one: as text (case-blind) or as an
// amount. A null stored value never differs.
inline bool difiere(const EstadoArticulo& e, const QVariant& guardado, const QString& campo, bool texto)
{
    if (guardado.isNull())
        return false;
    const QString t = e.Texto(campo);
    if (texto)
        return !Igual(t, gExtUtil().ValorCampoTexto(guardado));
    return montoMostrado(t) != monto(guardado);
}

// The article's cost, prices 1 to 8, the first `descuentos` discounts, the three surcharges, the
// taxes and the tax rate into a row, each written with `asigna` from the field's text through
// `valor`.
inline void asignaPrecios(const std::function<void(const QString&, const QString&)>& asigna,
                          const std::function<QString(const QString&)>& valor, int descuentos)
{
    asigna(QStringLiteral("Costo"), valor(QStringLiteral("costo")));
    for (int k = 1; k <= 8; ++k)
        asigna(QStringLiteral("precio%1").arg(k), valor(QStringLiteral("precio%1").arg(k)));
    for (int k = 1; k <= descuentos; ++k)
        asigna(QStringLiteral("Dto%1").arg(k), valor(QStringLiteral("dto%1").arg(k)));
    for (int k = 1; k <= 3; ++k)
        asigna(QStringLiteral("Rec%1").arg(k), valor(QStringLiteral("rec%1").arg(k)));
    asigna(QStringLiteral("Impuestos"), valor(QStringLiteral("Impuestos")));
    asigna(QStringLiteral("TasaIVA"), valor(QStringLiteral("TasaIva")));
}

// The columns a price-list row takes from the article: prices 1 to 8, the policy, the supplier,
// description, category, type and unit, the trigger mark, the margin, the first `descuentos`
// discounts and the three surcharges.
inline void camposListaPrecios(const EstadoArticulo& e, int descuentos)
{
    using ModSQL::AgregaCampoSQL;
    // the fields as the operator reads them
    auto numero = [&](const QString& campo) { return ModFormato::ValorImporte(e.Texto(campo)).toString(); };
    for (int k = 1; k <= 8; ++k)
        AgregaCampoSQL(QStringLiteral("PRECIO%1").arg(k), numero(QStringLiteral("PRECIO%1").arg(k)), kNumero, false);
    AgregaCampoSQL(QStringLiteral("POLITICAPRECIOS"), corta(e.Texto(QStringLiteral("POLITICAPRECIOS")), 4), kTexto, false);
    AgregaCampoSQL(QStringLiteral("CUENTAPROVEEDOR"), e.Texto(QStringLiteral("CUENTAPROVEEDOR")), kTexto, false);
    AgregaCampoSQL(QStringLiteral("DESCRIPCIONARTICULO"), e.Texto(QStringLiteral("DESCRIPCION")), kTexto, false);
    AgregaCampoSQL(QStringLiteral("RUBRO"), corta(e.Texto(QStringLiteral("IDRUBRO")), 4), kTexto, false);
    AgregaCampoSQL(QStringLiteral("TIPO"), corta(e.Texto(QStringLiteral("IDTIPO")), 4), kTexto, false);
    AgregaCampoSQL(QStringLiteral("IDUNIDAD"), corta(e.Texto(QStringLiteral("IDUNIDAD")), 4), kTexto, false);
    AgregaCampoSQL(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kNumero, false);
    AgregaCampoSQL(QStringLiteral("UTILIDAD"), numero(QStringLiteral("UTILIDAD")), kNumero, false);
    for (int k = 1; k <= descuentos; ++k)
        AgregaCampoSQL(QStringLiteral("DTO%1").arg(k), numero(QStringLiteral("DTO%1").arg(k)), kNumero, false);
    for (int k = 1; k <= 3; ++k)
        AgregaCampoSQL(QStringLiteral("REC%1").arg(k), numero(QStringLiteral("REC%1").arg(k)), kNumero, false);
}

// The article's own statement from the columns gathered: an insert, or the update of the row of
// `codigo`, marked as not coming from the trigger.
// With `leido` (the row as the form read it) an update writes only the columns the form changed
// (`cambiada` tells which the operator touched), and keeps for the save the conflicts where another
// station changed one of them since: this runs inside the save's transaction, whose runner asks
// once the transaction is rolled back.
inline void sentenciaArticulo(QStringList& sentencias, const QString& tabla, bool modificacion, const QString& codigo,
                              const RegistroLeido* leido = nullptr, const RegistroLeido::Cambio& cambiada = {})
{
    ModSQL::AgregaCampoSQL(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), kTexto, false);
    if (modificacion && leido)
        leido->Prepara(ModSQL::gCamposSQL, cambiada);
    ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, sentencias, tabla, modificacion,
                             QStringLiteral("IdArticulo = ") + Q(corta(codigo, 25)), false);
}

// The article's categories written anew: every row of the article removed, then one a category
// (the first entry of `categorias` is the empty one and blank entries are passed over).
inline void sentenciasCategorias(QStringList& sentencias, const QString& codigo, const QVariantList& categorias)
{
    const QString articulo = Q(corta(codigo, 25));
    sentencias << QStringLiteral("DELETE FROM V_MA_ARTCATREL WHERE IDARTICULO = ") + articulo;
    for (int i = 1; i < categorias.size(); ++i) {
        const QString c = categorias[i].toString();
        if (c.trimmed().isEmpty())
            continue;
        sentencias << QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (") + articulo +
                          QStringLiteral(", ") + Q(corta(c, 4)) + QStringLiteral(")");
    }
}

// The unit equivalences other articles share with everyone (PARATODOS) for the article's unit,
// given to the article `codigo` when it is new or its unit changed from `unidadCargada`.
// `reemplaza`: the article's own row of each pair goes first. Each step runs through `paso`.
template <class Paso>
void equivalenciasCompartidas(const EstadoArticulo& e, QStringList& sentencias, const QString& codigo, bool alta,
                              bool modificacion, const QString& unidadCargada, bool reemplaza, Paso&& paso)
{
    using ModSQL::AgregaCampoSQL;
    const QString unidad = corta(e.Texto(QStringLiteral("IdUnidad")), 4);
    if (!alta && !(modificacion && !Igual(unidad, unidadCargada)))
        return;
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    paso([&] {
        db.AbrirRecordset(QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV WHERE PARATODOS = 1 AND "
                                         "IDARTICULO <> ") +
                              Q(codigo) + QStringLiteral(" AND (IDUNIDAD = ") + Q(unidad) +
                              QStringLiteral(" OR IDUNIDAD_EQUIV = ") + Q(unidad) +
                              QStringLiteral(") GROUP BY IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE"),
                          rs, nullptr, 0, 1, -1, true);
    });
    if (HayFila(rs)) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            paso([&] {
                const QString u = textoColumna(*rs, QStringLiteral("IDUNIDAD"));
                const QString eq = textoColumna(*rs, QStringLiteral("IDUNIDAD_EQUIV"));
                if (reemplaza)
                    sentencias << QStringLiteral("DELETE FROM S_TA_EQUIV WHERE idarticulo = ") + Q(codigo) +
                                      QStringLiteral(" AND idunidad = ") + Q(u) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
                                      Q(eq);
                AgregaCampoSQL(QStringLiteral("IdArticulo"), codigo, kTexto, true);
                AgregaCampoSQL(QStringLiteral("IdUnidad"), u, kTexto, false);
                AgregaCampoSQL(QStringLiteral("IDUNIDAD_EQUIV"), eq, kTexto, false);
                AgregaCampoSQL(QStringLiteral("Coeficiente"), textoColumna(*rs, QStringLiteral("COEFICIENTE")), kNumero, false);
                AgregaCampoSQL(QStringLiteral("PARATODOS"), QStringLiteral("1"), kTexto, false);
                ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, sentencias, QStringLiteral("S_TA_EQUIV"), false);
            });
        }
    }
    db.CierraRecordset(rs);
}

// The article's new cost in its supplier's purchase list.
inline void costoEnListaProveedor(const EstadoArticulo& e, const QString& codigo25, const Currency& costo)
{
    QString id = codigo25, nuevo = costo.toString(), cuenta = e.Texto(QStringLiteral("CuentaProveedor")).trimmed(),
            prov = corta(e.Texto(QStringLiteral("CodigoArtProveedor")).trimmed(), 25), mensaje;
    ModCodigos::ActualizaListaCostoProveedor(id, nuevo, cuenta, prov, QStringLiteral("1"), mensaje, true);
}

// The article's price-bearing columns: the ones a save with the price draft in use stages
// instead of writing (the cost and its panel, the classes, the margin, the taxes, the VAT rate, the
// policy).
inline bool esColumnaDePrecio(const QString& df)
{
    static const QSet<QString> columnas = [] {
        QSet<QString> c{QStringLiteral("costo"), QStringLiteral("utilidad"), QStringLiteral("impuestos"), QStringLiteral("tasaiva"),
                        QStringLiteral("politicaprecios"), QStringLiteral("porcseguro")};
        for (int k = 1; k <= 8; ++k) c << QStringLiteral("precio%1").arg(k);
        for (int k = 1; k <= 9; ++k) c << QStringLiteral("dto%1").arg(k);
        for (int k = 1; k <= 3; ++k) c << QStringLiteral("rec%1").arg(k);
        return c;
    }();
    return columnas.contains(df.trimmed().toLower());
}

// A save's cost: a new one (`nuevo`; the article's row written by the save's own statement)
// reaches every sale list, each list's margin worked again over its price at the form's decimals,
// and the supplier's purchase rows, by the cost's own routine, journalled into `replicas` after the
// save's own statements; an unchanged one only puts the article in its supplier's purchase list
// where it is missing there.
inline void costoGuardado(const EstadoArticulo& e, const QString& codigo25, const Currency& costo, bool nuevo, int claseVenta,
                          int decimales, std::vector<std::function<void()>>& replicas)
{
    if (!nuevo) {
        costoEnListaProveedor(e, codigo25, costo);
        return;
    }
    CostoArticulo::Ajustes a = CostoArticulo::ConClaseVenta(claseVenta, decimales);
    a.escribeArticulo = false;
    QVector<QPair<QString, QString>> entradas;
    a.replicas = &entradas;
    CostoArticulo::Escribe(a, CostoArticulo::Cambio{codigo25, costo, {}, {}, {}});
    replicas.push_back([entradas] { CostoArticulo::Journaliza(entradas); });
}

} // namespace FilasGraba
