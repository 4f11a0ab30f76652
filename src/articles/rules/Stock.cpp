/*
 * Converts an article's quantities and amounts between units and reads its stock balance.
 * IdArticuloTieneEquivalencias finds the relation of two units as an operator and a coefficient;
 * both quantity conversions look it up themselves, while AplicaCoeficiente takes a pair the caller
 * already holds. CompletaCantidadesEquivalentes uses the first conversion to fill cells of the
 * current grid row. Database steps run inside Paso, so after an error a routine can end with its
 * defaults instead of throwing.
 */
#include "Stock.h"

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "RT_ARTICULOS.h"

namespace Stock {

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
QString Ajusta(const QString& s, int largo) { return gExtUtil().LimitaLargo(s, largo); }

// One step under the module's error convention: retry runs it again, ignore goes on (true),
// any other answer leaves the routine (false).
template <class F> bool Paso(const QString& rutina, F&& f)
{
    // Retry runs f again from its first statement, so a step must assign its results and not add
    // to them.
    for (;;) {
        try {
            f();
            return true;
        } catch (...) {
            const ProgramError e = ToProgramError(std::current_exception(), rutina);
            const int r = Db().TratamientoErrores(e, 18, rutina);
            if (r == MsgBoxResult::Retry) continue;
            return r == MsgBoxResult::Ignore;
        }
    }
}

// A number as the grid cells show it, as the operator reads it.
QString TextoCantidad(double v) { return ModFormato::FmtNumero(v); }

} // namespace

// Tries a row from the reference unit to the asked one ("/"), then the opposite row ("*"), then,
// for kilograms, a route through the article's own unit. With a row BOX to UN of 12, reference UN
// and asked BOX, the second lookup answers "*" and 12: one BOX is 12 UN. Without a relation
// Coeficiente stays 0 and Operador empty.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadEquivalente, QString& Operador,
                                  QString& Unidad, double& Coeficiente, bool& SinUnidad)
{
    const QString rutina = QStringLiteral("IdArticuloTieneEquivalencias");
    Coeficiente = 0;
    Operador.clear();
    SinUnidad = false;
    bool resultado = false;
    QString referencia;
    bool salir = false;

    // One lookup of the pair (desde -> hacia); a coefficient not above 0 counts as no row.
    auto busca = [&](const QString& desde, const QString& hacia, const QString& op) {
        const QString sql = QStringLiteral("SELECT * FROM S_TA_EQUIV with(nolock) WHERE IdArticulo = ") +
                            Q(Ajusta(IdArticulo.trimmed(), 25)) + QStringLiteral(" AND IDUNIDAD = ") +
                            Q(Ajusta(desde.trimmed(), 4)) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
                            Q(Ajusta(hacia.trimmed(), 4));
        RecordsetPtr rs;
        Db().AbrirRecordset(sql, rs);
        if (rs && rs->isOpen() && !rs->eof()) {
            const double c = gExtUtil().ValorDouble(gExtUtil().ValorCampo(rs->field(QStringLiteral("Coeficiente"))));
            if (c > 0) {
                Coeficiente = c;
                Operador = op;
                resultado = true;
            }
        }
        Db().CierraRecordset(rs);
    };

    // The chain stops when the operator leaves a step, at a blank reference unit, or once a row is
    // found, so the direct row wins. An ignored error lets the next lookup run.
    const bool sigue =
        Paso(rutina, [&] {
            referencia = Unidad.isEmpty() ? RT_ARTICULOS::UnidadArticulo(IdArticulo) : Unidad;
            if (referencia.trimmed().isEmpty()) {
                SinUnidad = true;
                salir = true;
            }
            Unidad = referencia;
        }) &&
        !salir && Paso(rutina, [&] { busca(referencia, UnidadEquivalente, QStringLiteral("/")); }) &&
        (resultado || Paso(rutina, [&] { busca(UnidadEquivalente, referencia, QStringLiteral("*")); }));
    if (!sigue || salir || resultado) return resultado;

    // Kilogram chain: asked unit -> own unit -> reference unit.
    if (ModCfgMasUsadas::gUnidadKG.isEmpty() || !Igual(UnidadEquivalente, ModCfgMasUsadas::gUnidadKG)) return false;
    Paso(rutina, [&] {
        const QString base = RT_ARTICULOS::UnidadArticulo(IdArticulo).trimmed();
        const QString ref = referencia.trimmed();
        // These tests also end the recursion. The first inner call asks for the own unit, known
        // here not to be the kilogram unit, so it never enters this chain; the second has the own
        // unit as reference and leaves here.
        if (base.isEmpty() || Igual(ref, base) || Igual(UnidadEquivalente.trimmed(), base)) return;
        QString o1, o2, u1 = ref, u2 = base;
        double c1 = 0, c2 = 0;
        bool s1 = false, s2 = false;
        if (!IdArticuloTieneEquivalencias(IdArticulo, base, o1, u1, c1, s1)) return;
        if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquivalente, o2, u2, c2, s2)) return;
        // Both relations become multipliers before they are joined; accepted coefficients are
        // above 0, so neither division meets a zero. With 12 UN to a BOX ("/" 12) and 4 UN to a
        // kilogram ("*" 4), one kilogram is 4 / 12 = 0.3333 BOX.
        if (o1 == QLatin1String("/")) c1 = 1 / c1;
        if (o2 == QLatin1String("/")) c2 = 1 / c2;
        Coeficiente = c1 * c2;
        Operador = QStringLiteral("*");
        resultado = true;
    });
    return resultado;
}

double ConvierteCantidadEquivalente(const QString& IdArticulo, const QString& Unidad, double Cantidad,
                                    const QString& UnidadEquivalente)
{
    if (Cantidad == 0) return 0;
    if (Igual(Unidad.trimmed(), UnidadEquivalente.trimmed())) return Cantidad;
    QString op, unidad = Unidad;
    double coef = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquivalente, op, unidad, coef, sinUnidad)) return 0;
    double r = 0;
    // The pair tells how much Unidad one UnidadEquivalente holds, so it is applied the other way
    // round: 30 UN with "*" 12 are 2.5 BOX, and 2 BOX with "/" 12 are 24 UN.
    if (op == QLatin1String("*")) r = Cantidad / coef;
    else if (op == QLatin1String("/")) r = coef * Cantidad;
    return Currency::fromDouble(r, Currency::Rounding::HalfEven).toDouble();
}

// Applies the operator as it stands: 2.5 BOX with "*" 12 give back 30 UN. Without a relation the
// quantity returns as it came, where ConvierteCantidadEquivalente answers 0.
double ConvierteCantidadEquivalenteInversa(const QString& IdArticulo, const QString& Unidad, double Cantidad,
                                           const QString& UnidadEquivalente)
{
    if (Cantidad == 0) return 0;
    if (Igual(Unidad.trimmed(), UnidadEquivalente.trimmed())) return Cantidad;
    QString op, unidad = Unidad;
    double coef = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadEquivalente, op, unidad, coef, sinUnidad)) return Cantidad;
    if (op == QLatin1String("*")) return coef * Cantidad;
    if (op == QLatin1String("/")) return Cantidad / coef;
    return 0;
}

// A price of 10 per UN with "*" 12 becomes 120 per BOX. A coefficient of 0, which a failed search
// leaves, returns the amount unchanged; an unknown operator gives zero.
Currency AplicaCoeficiente(const Currency& Valor, const QString& Operador, double Coeficiente)
{
    if (Coeficiente == 0 || Valor.isZero()) return Valor;
    if (Operador == QLatin1String("*"))
        return Currency::fromDouble(Valor.toDouble() * Coeficiente, Currency::Rounding::HalfEven);
    if (Operador == QLatin1String("/"))
        return Currency::fromDouble(Valor.toDouble() / Coeficiente, Currency::Rounding::HalfEven);
    return Currency();
}

void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& Unidad, double& Stock)
{
    if (IdArticulo.trimmed().isEmpty()) return;
    const QString rutina = QStringLiteral("ControlStock");
    Paso(rutina, [&] {
        const QString articulo = Q(Ajusta(IdArticulo, 25));
        const QString deposito = IdDeposito.trimmed();
        QString sql;
        if (ModCfgMasUsadas::gUsaStockUdKg) {
            // Kept in units and kilograms: the unit plays no part; no warehouse sums them all,
            // as the balances by unit do.
            sql = deposito.isEmpty()
                      ? QStringLiteral("SELECT SUM(CantidadUd) AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") +
                            articulo
                      : QStringLiteral("SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") +
                            articulo + QStringLiteral(" AND IDDEPOSITO = ") + Q(Ajusta(deposito, 4));
        } else if (!deposito.isEmpty()) {
            sql = QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") +
                  articulo + QStringLiteral(" AND EQUIVALENCIA = ") + Q(Ajusta(Unidad, 4)) +
                  QStringLiteral(" AND IDDEPOSITO = ") + Q(Ajusta(deposito, 4));
        } else {
            sql = QStringLiteral("SELECT SUM(STOCK) AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") +
                  articulo + QStringLiteral(" AND EQUIVALENCIA = ") + Q(Ajusta(Unidad, 4));
        }
        RecordsetPtr rs;
        Db().AbrirRecordset(sql, rs);
        if (!rs || !rs->isOpen()) {
            // the data layer has treated the failure; the stock stays as it was
        } else if (rs->eof()) {
            // A query for one warehouse without a row means no stock. The SUM queries return a row
            // holding NULL even when nothing matches, so they take the branch below.
            Stock = 0;
        } else {
            Stock = gExtUtil().ValorDouble(gExtUtil().ValorCampo(rs->field(QStringLiteral("Stock"))));
        }
        Db().CierraRecordset(rs);
    });
}

void CompletaCantidadesEquivalentes(GrillaArticulos& Grilla)
{
    using namespace ColGrilla;
    const int r = Grilla.Row();
    const QString u = Grilla.TextMatrix(r, Unidad).trimmed();
    const QString u2 = Grilla.TextMatrix(r, UnidadEquiv).trimmed();
    auto completa = [&](const QString& unidadConfigurada, int columna, bool miraPideEquivalencia) {
        const QString destino = unidadConfigurada.trimmed();
        // A quantity the row already shows in the wanted unit is copied as text, with no lookup
        // and no rounding.
        if (Igual(destino, u)) {
            Grilla.SetTextMatrix(r, columna, Grilla.TextMatrix(r, Cantidad));
        } else if (Igual(destino, u2)) {
            Grilla.SetTextMatrix(r, columna, Grilla.TextMatrix(r, CantidadEquiv));
        } else if (!miraPideEquivalencia || Grilla.TextMatrix(r, PideEquivalencia) != QLatin1String("-1")) {
            // the cell's quantity as the operator typed or reads it
            const double cantidad = ModFormato::ValorNumero(Grilla.TextMatrix(r, Cantidad));
            Grilla.SetTextMatrix(r, columna,
                                 TextoCantidad(ConvierteCantidadEquivalente(Grilla.TextMatrix(r, Articulo), u, cantidad,
                                                                            destino)));
        }
    };
    // Only the package column heeds PideEquivalencia: with "-1" there its cell is left alone,
    // unless the package unit is one of the row's own two. A unit without a relation gets the text
    // of zero.
    completa(ModCfgMasUsadas::gUnidadBL, CantidadBultos, true);
    completa(ModCfgMasUsadas::gUnidadM3, CantidadM3, false);
    completa(ModCfgMasUsadas::gUnidadKG, CantidadKg, false);
}

} // namespace Stock
