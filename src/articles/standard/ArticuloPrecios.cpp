// The price side of the standard article form: each class price tied to its own mark-up over
// cost, the rounding of the prices, the general mark-up, the locks of the price policy and its
// formulas, the article's currency with its local equivalent, and the price history.
#include "Articulo.h"

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModCotizacion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/rules/PrecioArticulo.h"
#include "ProgramError.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// A step that fails is passed over and the next one runs.
void paso(const std::function<void()>& f)
{
    // What a step had set before it failed stays set, and what it did not reach keeps its earlier
    // value. That is why the amounts and the VAT factor below are given harmless starting values.
    try {
        f();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

// A field's or caption's text, as the operator reads it.
Currency monto(const QString& texto) { return ModFormato::ValorImporte(texto); }
// A configuration value: its stored form.
Currency guardado(const QString& valor) { return gExtUtil().ValorCurrency(valor); }

// All percentages here are whole ones, 21 for 21 %, so they are divided by this before use.
const Currency kCien = Currency::fromInt(100);

} // namespace

// ---- class prices and mark-ups ---------------------------------------------------------------------------

bool Articulo::ClaseConIva(int n) const
{
    // A class carries VAT when all prices do, or when it is class 2 and that class alone is set
    // to. An exempt article, or a cost that already includes VAT, rules it out for every class.
    // IndiceCheck is negative when the form has no such box, and the article then counts as not
    // exempt.
    const int ex = IndiceCheck(QStringLiteral("Exento"));
    const bool exento = ex >= 0 && ChkFields[ex].Value != 0;
    return (mPreciosConIVA || (n == 2 && mClase2ConIVA)) && !exento && !mCostoConIVA;
}

// Works in both directions: from a mark-up field such as "Utl_P3" it sets the price of class 3,
// and from a price field such as "Precio3" it sets that class's mark-up. Either way it refreshes
// the price without VAT shown under the class and rounds the prices at the end.
void Articulo::CalculaPrecio(const QString& DataField, const QString& TextoCampo, bool DesdeUtilidad)
{
    // A zero or empty mark-up leaves the price as it is, instead of setting it to the bare cost.
    if (DesdeUtilidad && monto(TextoCampo).isZero())
        return;
    int n = 0;
    // The class is the digit after the prefix, at position 5 in "Utl_P3" and 6 in "Precio3". A
    // name without a digit from 1 to 8 there ends the calculation with nothing changed.
    paso([&] { n = int(Rt::Val(DataField.mid(DesdeUtilidad ? 5 : 6, 1))); });
    if (n < 1 || n > 8)
        return;
    Currency N, C, T, r, f = Currency::fromInt(1), m, P;
    paso([&] { C = monto(Texto(QStringLiteral("Costo"))); });
    // The article's own rate comes first, and the configured one stands in when it is zero.
    paso([&] {
        r = monto(Texto(QStringLiteral("TasaIVA")));
        if (r.isZero())
            r = guardado(Cfg(QStringLiteral("PIVA")));
    });
    // This has to come after the configured rate has been applied: an exempt article would
    // otherwise end up with that rate instead of zero.
    paso([&] {
        const int ex = IndiceCheck(QStringLiteral("Exento"));
        if (ex >= 0 && ChkFields[ex].Value != 0)
            r = Currency();
    });
    // A rate of 21 gives the factor 1.21.
    paso([&] { f = Currency::fromInt(1) + r / kCien; });
    paso([&] { T = monto(Texto(QStringLiteral("Impuestos"))); });
    const bool conIva = ClaseConIva(n);
    // The class's VAT where its price carries it, and the article's rate (0 when exempt) for the
    // price without VAT shown under it.
    const PrecioArticulo::Iva iva{conIva, r}, ivaArticulo{true, r};
    if (DesdeUtilidad) {
        paso([&] { m = monto(Texto(DataField)); });
        if (conIva && T > Currency()) {
            // Internal taxes carry no VAT and no mark-up of their own: the price is built from the
            // cost without them, the mark-up's share of the taxes and the VAT of both.
            paso([&] {
                N = PrecioArticulo::Precio(C, m, {});
                // With cost 110, taxes 10, mark-up 20 and rate 21, the cost without taxes is 100
                // and its price 120. VAT on that is 25.20, the mark-up on the taxes is 2 and its
                // VAT 0.42. Together with the taxes themselves the price is 157.62.
                const Currency B = C - T;
                P = B + (m * B) / kCien;
                Currency V = (P * r) / kCien;
                const Currency M = (m * T) / kCien;
                V = V + (M * r) / kCien;
                P = P + V + M + T;
            });
        } else if (conIva) {
            paso([&] {
                N = PrecioArticulo::Precio(C, m, {});
                P = PrecioArticulo::Precio(C, m, iva);
            });
        } else {
            paso([&] {
                P = PrecioArticulo::Precio(C, m, {});
                N = PrecioArticulo::SinIva(P, ivaArticulo);
            });
        }
        paso([&] { SetTexto(QStringLiteral("Precio%1").arg(n), importe(P.toString())); });
    } else {
        paso([&] { P = monto(Texto(DataField)); });
        // Without a cost a price gives no mark-up: the field keeps the one it had.
        if (!P.isZero()) {
            if (conIva && T > Currency()) {
                paso([&] {
                    m = (kCien * P) / ((C - T) * f + T) - kCien;
                    const Currency V = ((P - T) * r) / kCien;
                    P = P - V;
                    N = P;
                    if (C > Currency()) m = PrecioArticulo::Margen(P, C, {}, 4);
                });
            } else if (conIva) {
                paso([&] {
                    if (C > Currency()) m = PrecioArticulo::Margen(P, C, iva, 4);
                    N = PrecioArticulo::SinIva(P, iva);
                });
            } else {
                // The price carries no VAT: its mark-up is plainly over cost, so that typing the
                // price back gives the mark-up that priced it.
                N = P;
                paso([&] {
                    if (C > Currency()) m = PrecioArticulo::Margen(P, C, {}, 4);
                });
            }
        }
        // While the article has a price policy its mark-up fields are left alone, and only the
        // price without VAT is refreshed.
        paso([&] {
            if (Texto(QStringLiteral("PoliticaPrecios")).trimmed().isEmpty())
                SetTexto(QStringLiteral("Utl_P%1").arg(n), importe(m.toString()));
        });
    }
    // The labels count from 0, so class 1 uses the first one. With an empty price the amount is
    // still zero, and that is what is shown.
    paso([&] { lblPrecioSinIVA[n - 1] = importe(N.toString()); });
    // All eight prices are rounded here, not just the one of this class.
    RedondeaPrecios();
}

void Articulo::RecalculaPrecios()
{
    // The prices are taken as given and the mark-ups follow from them and the present cost.
    for (int n = 1; n <= 8; ++n) {
        const QString campo = QStringLiteral("Precio%1").arg(n);
        CalculaPrecio(campo, Texto(campo), false);
    }
}

void Articulo::RedondeaPrecios()
{
    for (int n = 1; n <= 8; ++n)
        paso([&] {
            // The class that takes its price from the supplier's list keeps that price unrounded.
            // When no such class is set, Val gives 0 and none is skipped.
            if (int(Rt::Val(mClasePrecioListaProv)) == n)
                return;
            const QString campo = QStringLiteral("Precio%1").arg(n);
            if (IndiceCampo(campo) < 0)
                return;
            SetTexto(campo, Articulos::TextoImporte(Articulos::RedondeaPrecio(monto(Texto(campo))), int(mDecimales)));
        });
}

// One method for both directions: with pCalUtilidad it gives the mark-up that leads from the base
// to the final price, otherwise the price that the mark-up gives over the base. It reads the form
// but changes nothing on it.
Currency Articulo::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                   bool pCalUtilidad, bool VentaCIVA) const
{
    const int ex = IndiceCheck(QStringLiteral("Exento"));
    PrecioArticulo::Iva iva;
    // VAT comes in only when the caller asks for it and the article is not exempt. Otherwise the
    // value stays as constructed, the same empty one used elsewhere for a price without VAT.
    if (VentaCIVA && !(ex >= 0 && ChkFields[ex].Value != 0))
        iva = PrecioArticulo::IvaDe(true, false, monto(Texto(QStringLiteral("TasaIVA"))));
    // The price without VAT at the articles' decimals.
    if (pCalUtilidad) return PrecioArticulo::Margen(pFinal, pBase, iva, PrecioArticulo::Decimales(int(mDecimales)));
    // Without a cost the price stays as it is.
    if (pBase <= Currency()) return pFinal;
    return PrecioArticulo::Precio(pBase, pUtilidad, iva);
}

void Articulo::UtilidadEnabled()
{
    // The general mark-up is shown only when a sale class is set and the box that keeps the
    // percentages is off.
    paso([&] {
        CampoDe(QStringLiteral("UTILIDAD"))->Visible = !mClasePrecioVenta.trimmed().isEmpty() && ChkRespetaPorcentaje == 0;
    });
}

void Articulo::ChkRespetaPorcentaje_Click()
{
    // Switching the box on only hides the general mark-up. Switching it off shows it again if a
    // sale class is set, and also clears the price policy, so the boxes have to be unlocked below.
    if (ChkRespetaPorcentaje != 0) {
        paso([&] { CampoDe(QStringLiteral("UTILIDAD"))->Visible = false; });
        return;
    }
    paso([&] { UtilidadEnabled(); });
    // The code is emptied before the field is validated, because the validation and the locks both
    // work from what the field holds.
    paso([&] { SetTexto(QStringLiteral("PoliticaPrecios"), QString()); });
    paso([&] { CampoValida(*CampoDe(QStringLiteral("PoliticaPrecios"))); });
    // The validation of an empty code unlocks everything; done here as well so that the boxes
    // follow whatever the validation of the code does.
    paso([&] { PoliticaEnabled(); });
}

// ---- the price policy --------------------------------------------------------------------------------------

void Articulo::PoliticaEnabled()
{
    const QString codigo = Texto(QStringLiteral("PoliticaPrecios"));
    // There is a policy only when the code is not blank, its row exists and the recordset kept in
    // mPolitica stands on it. The fields read below depend on all of that.
    const bool hay = !codigo.trimmed().isEmpty() &&
                     gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), codigo, QStringLiteral("codigo"), &mPolitica,
                                         QVariant(8), QString(), true) &&
                     mPolitica && mPolitica->isOpen() && !mPolitica->eof();
    // Everything starts unlocked, so an article without a policy, or with a code that is not
    // found, has all its boxes open.
    std::array<bool, 8> bloqueada{};
    if (hay) {
        const Recordset& rs = *mPolitica;
        for (int n = 1; n <= 8; ++n) {
            const QVariant formula = rs.field(QStringLiteral("Fclase%1").arg(n));
            // A class whose formula is null or just names itself, such as "<CLASE3>" in class 3,
            // sets its own price. With "<COSTO>*1.3", or with a percentage above zero, the policy
            // sets it and the operator cannot type it.
            const bool propia =
                formula.isNull() || formula.toString().trimmed().compare(QStringLiteral("<CLASE%1>").arg(n), Qt::CaseInsensitive) == 0;
            const bool porcentaje = gExtUtil().ValorCurrency(rs.field(QStringLiteral("clase%1").arg(n))) > Currency();
            bloqueada[n - 1] = !propia || porcentaje;
        }
    }
    for (int n = 1; n <= 8; ++n)
        CampoDe(QStringLiteral("Precio%1").arg(n))->Enabled = !bloqueada[n - 1];
    // A class's price and mark-up are locked together, since typing in one changes the other.
    for (int n = 1; n <= 8; ++n)
        CampoDe(QStringLiteral("Utl_P%1").arg(n))->Enabled = !bloqueada[n - 1];
    if (mClasePrecioCigarrillo >= 1 && mClasePrecioCigarrillo <= 8)
        lblPrecioSinIVAVisible[mClasePrecioCigarrillo - 1] = false;
    // The supplier-list class decides whether the cost can be typed: its price comes from the
    // supplier's list, and so does the cost.
    if (!mClasePrecioListaProv.trimmed().isEmpty()) {
        CampoDe(QStringLiteral("Costo"))->Enabled = false;
        lblTipPrecioProvVisible = true;
        // The class is stored as text. A value outside 1 to 8 hides no label, though the cost is
        // locked all the same.
        const int c = int(Rt::Val(mClasePrecioListaProv));
        if (c >= 1 && c <= 8)
            lblPrecioSinIVAVisible[c - 1] = false;
    } else {
        CampoDe(QStringLiteral("Costo"))->Enabled = true;
        lblTipPrecioProvVisible = false;
        lblPrecioSinIVAVisible.fill(true);
    }
}

// Works strictly from left to right, with no precedence and no parentheses: with a cost of 100,
// "<COSTO>+10*2" gives 220 and not 120. Names go between angle brackets and are read from the form
// at that moment. A formula that cannot be read throws a type mismatch.
Currency Articulo::EvaluaFormulaPolitica(const QString& Formula) const
{
    const char* const rutina = "EvaluaFormulaPolitica";
    const QString f = QString(Formula).remove(QLatin1Char(' '));
    auto noEs = [&] {
        return ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QString::fromLatin1(rutina));
    };
    auto token = [&](const QString& nombre) -> Currency {
        const QString t = nombre.toUpper();
        if (t == QLatin1String("COSTO"))
            return monto(Texto(QStringLiteral("Costo")));
        // "<CLASE3>" reads the field of price 3, so the result depends on what that field holds
        // when the formula is evaluated.
        if (t.size() == 6 && t.startsWith(QLatin1String("CLASE")) && t[5] >= QLatin1Char('1') && t[5] <= QLatin1Char('8'))
            return monto(Texto(QStringLiteral("precio") + t[5]));
        if (t == QLatin1String("KILOS"))
            return monto(Texto(QStringLiteral("Kilos")));
        if (t == QLatin1String("M3"))
            return monto(Texto(QStringLiteral("M3")));
        if (t == QLatin1String("IMPUESTOS"))
            return monto(Texto(QStringLiteral("Impuestos")));
        // The rate is found as in CalculaPrecio: zero for an exempt article, otherwise its own, or
        // the configured one when that is zero.
        if (t == QLatin1String("IVA")) {
            const int ex = IndiceCheck(QStringLiteral("Exento"));
            if (ex >= 0 && ChkFields[ex].Value != 0)
                return Currency();
            const Currency r = monto(Texto(QStringLiteral("TasaIVA")));
            return r.isZero() ? guardado(Cfg(QStringLiteral("PIVA"))) : r;
        }
        throw noEs();
    };
    // The position in the formula is shared: the operand reader leaves it just after what it read,
    // and the loop moves it past the operator.
    int i = 0;
    auto operando = [&]() -> Currency {
        if (i < f.size() && f[i] == QLatin1Char('<')) {
            const int fin = f.indexOf(QLatin1Char('>'), i);
            if (fin < 0)
                throw noEs();
            const Currency v = token(f.mid(i + 1, fin - i - 1));
            i = fin + 1;
            return v;
        }
        const int inicio = i;
        // Only digits, points and commas belong to a number; a sign is taken as an operator.
        while (i < f.size() && (f[i].isDigit() || f[i] == QLatin1Char('.') || f[i] == QLatin1Char(',')))
            ++i;
        bool ok = false;
        // A comma counts as a decimal point, so "1,21" and "1.21" are the same number. There is no
        // thousands separator.
        const Currency v = Currency::fromString(f.mid(inicio, i - inicio).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (!ok)
            throw noEs();
        return v;
    };
    if (f.isEmpty())
        return Currency();
    Currency v = operando();
    while (i < f.size()) {
        QString op = f.mid(i, 1);
        // The percent sign is only half of an operator and needs a plus or minus after it. That is
        // why the position advances by the operator's length, one character or two.
        if (op == QLatin1String("%")) {
            op = f.mid(i, 2);
            if (op != QLatin1String("%+") && op != QLatin1String("%-"))
                throw noEs();
        } else if (!QStringLiteral("+-*/\\").contains(op)) {
            throw noEs();
        }
        i += op.size();
        const Currency o = operando();
        if (op == QLatin1String("+"))
            v = v + o;
        else if (op == QLatin1String("-"))
            v = v - o;
        else if (op == QLatin1String("*"))
            v = v * o;
        else if (op == QLatin1String("/") || op == QLatin1String("\\")) {
            if (o.isZero())
                throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division by zero"), QString::fromLatin1(rutina));
            // The backslash divides whole numbers: both sides are turned into whole ones first and
            // the remainder is dropped, so 7\2 gives 3, while 7/2 keeps its decimals.
            v = op == QLatin1String("/") ? v / o : Currency::fromInt(Rt::CLng(v.toDouble()) / Rt::CLng(o.toDouble()));
        } else {
            // The percentage is taken of the value reached so far: 200%+15 gives 230 and 200%-15
            // gives 170.
            const Currency parte = (v * o) / kCien;
            v = op == QLatin1String("%+") ? v + parte : v - parte;
        }
    }
    return v;
}

void Articulo::CalculaPreciosPolitica()
{
    const QString codigo = Texto(QStringLiteral("PoliticaPrecios"));
    // Without a policy code, or with one whose row is not found, the cost and the prices on the
    // form stay as they are.
    if (codigo.trimmed().isEmpty())
        return;
    if (!gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), codigo, QStringLiteral("codigo"), &mPolitica, QVariant(8),
                             QString(), true) ||
        !mPolitica || !mPolitica->isOpen() || mPolitica->eof())
        return;
    const Recordset& rs = *mPolitica;
    // An empty result means that the policy leaves the value alone, because the formula is null,
    // blank or just names its own field.
    auto formula = [&](const QString& columna, const QString& propio) {
        const QVariant v = rs.field(columna);
        const QString t = v.isNull() ? QString() : v.toString().trimmed();
        return t.isEmpty() || t.compare(propio, Qt::CaseInsensitive) == 0 ? QString() : t;
    };
    // The cost goes first, because the percentages and formulas below read it from the form. A
    // formula that fails is not caught in this method: the error reaches the caller, and the
    // values already set stay on the form.
    const QString fCosto = formula(QStringLiteral("FCOSTO"), QStringLiteral("<COSTO>"));
    if (!fCosto.isEmpty())
        SetTexto(QStringLiteral("Costo"), importe(EvaluaFormulaPolitica(fCosto).toString()));
    // Classes are worked out in ascending order and each is written to its field at once. The
    // formula of class 3 therefore sees the new price of class 1, but still the old one of class
    // 5.
    for (int n = 1; n <= 8; ++n) {
        const Currency porcentaje = gExtUtil().ValorCurrency(rs.field(QStringLiteral("clase%1").arg(n)));
        const QString campo = QStringLiteral("Precio%1").arg(n);
        // A percentage above zero wins over the class's formula: a cost of 200 and 15 give 230.
        // The mark-up is plainly over cost, and no VAT is added.
        if (porcentaje > Currency()) {
            const Currency C = monto(Texto(QStringLiteral("Costo")));
            SetTexto(campo, importe((C + (C * porcentaje) / kCien).toString()));
            continue;
        }
        const QString fClase = formula(QStringLiteral("Fclase%1").arg(n), QStringLiteral("<CLASE%1>").arg(n));
        if (!fClase.isEmpty())
            SetTexto(campo, importe(EvaluaFormulaPolitica(fClase).toString()));
    }
    // Rounding waits until all classes are done, so formulas that use another class work with its
    // price before rounding.
    RedondeaPrecios();
}

// ---- currency --------------------------------------------------------------------------------------------------

void Articulo::CargaMoneda()
{
    auto usa = [] { return EsSIRecortado(Cfg(QStringLiteral("UsaMultilesMonedas"))); };
    paso([&] { CmbMonedaVisible = usa(); });
    // The list is emptied even when several currencies are not in use, and no currency is then
    // chosen.
    paso([&] {
        CmbMoneda.Items.clear();
        CmbMoneda.ListIndex = -1;
    });
    paso([&] {
        if (!usa())
            return;
        // The order is not just for show: elsewhere a currency's number is its position in this
        // list plus one.
        RecordsetPtr rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS ORDER BY CODIGO"), rs);
        if (rs && rs->isOpen() && !rs->eof()) {
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                CmbMoneda.Items << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))).trimmed().toUpper();
            if (!CmbMoneda.Items.isEmpty())
                CmbMoneda.ListIndex = 0;
        }
        gDB().CierraRecordset(rs);
    });
    paso([&] { CmbMonedaVisible = usa(); });
}

void Articulo::CargaMonedaCotizacion()
{
    CmbMonedaToolTip = QStringLiteral("Los Precios están expresados en la Moneda seleccionada");
    // The first currency, at index 0, becomes "1", and with none chosen the result is "0".
    mMonedaElegida = QString::number(CmbMoneda.ListIndex + 1);
}

void Articulo::CmbMoneda_Click()
{
    // The chosen currency has to be noted before the article is shown again.
    CargaMonedaCotizacion();
    // With no article shown there is nothing to show again.
    if (!mModificacion || !mRegistro || !mRegistro->isOpen())
        return;
    // The mark is up only while the article is being shown. As the step swallows its errors, a
    // failed display still reaches the line that takes it down.
    mCambiandoMoneda = true;
    paso([&] { MuestraArticulo(); });
    mCambiandoMoneda = false;
}

void Articulo::ValorEnPesos()
{
    // The first currency of the list counts as the local one, so for it, or with none chosen,
    // there is nothing to convert and the captions are hidden.
    if (CmbMoneda.ListIndex <= 0) {
        LBLMONEDAPESOSVisible = false;
        return;
    }
    // If the rate cannot be read it stays at zero, and the captions are still filled, with a rate
    // and an amount of zero.
    double tasa = 0;
    paso([&] {
        const QString fecha = ModFechas::FechaServidor().toString(QStringLiteral("dd/MM/yyyy"));
        tasa = ModCotizacion::Cotizacion(QString::number(CmbMoneda.ListIndex + 1), fecha).toDouble();
    });
    paso([&] {
        LBLMONEDAPESOS[1] = QStringLiteral("Cotiz: ") +
                            ModFormato::FmtMoneda(QString::number(tasa, 'f', 10), int(mDecimales), true, 0);
        LBLMONEDAPESOSVisible = true;
    });
    paso([&] {
        // The local amount is the price of the sale class times the rate: 12.5 at 1000 gives
        // 12500. With no sale class set, the amount's caption keeps the text it had.
        const int clase = int(Rt::Val(mClasePrecioVenta));
        if (clase <= 0)
            return;
        const double precio = monto(Texto(QStringLiteral("PRECIO%1").arg(clase))).toDouble();
        LBLMONEDAPESOS[0] = ModFormato::FmtMoneda(QString::number(precio * tasa, 'f', 10), int(mDecimales), true, 0);
    });
}

// ---- price history and side commands ---------------------------------------------------------------------------

void Articulo::CmdPreciosHis_Click()
{
    Grilla& g = MSFlexGrid1;
    const ExtUtil& u = gExtUtil();
    // The grid starts with two rows, one for the headings and an empty one that takes the first
    // record, and 15 columns.
    paso([&] { g.Limpia(2, 15); });
    paso([&] {
        MSFlexGrid1Letras = {20, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 20, 20, 20};
        QStringList t{QStringLiteral("Fecha/Hora"), QStringLiteral("Costo"), QStringLiteral("Impuestos")};
        for (const QString& n : NOM_PCLASE)
            t << n;
        t << QStringLiteral("Moneda") << QStringLiteral("Usuario") << QStringLiteral("Observaciones") << QStringLiteral("Lista");
        g.Filas[0] = t;
    });
    RecordsetPtr rs;
    paso([&] {
        const QString codigo = u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25);
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ") +
                                 DB_Dll::SQLValue(codigo, QStringLiteral("'")) + QStringLiteral(" ORDER BY FECHAHORA DESC"),
                             rs);
    });
    // With no history, or when the query failed, the grid stays with its headings and one empty
    // row.
    if (!rs || !rs->isOpen() || rs->eof()) {
        paso([&] { gDB().CierraRecordset(rs); });
        return;
    }
    // These are the fields behind the headings, in the same order: a column moved here has to move
    // in the headings and the widths too. Positions 1 to 10 are the amounts, a range the loop
    // below relies on.
    static const char* const columnas[15] = {"FechaHora", "Costo",   "Impuestos", "precio1", "precio2",
                                             "precio3",   "precio4", "precio5",   "precio6", "precio7",
                                             "precio8",   "Moneda",  "Usuario",   "Observaciones", "idLista"};
    bool primera = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // The first record uses the empty row the grid already has, and only later ones add a row.
        if (!primera)
            g.AgregaFila();
        primera = false;
        const int fila = g.Rows() - 1;
        // Each cell is a step of its own, so a field that cannot be read leaves just its cell
        // unfilled and the rest of the record is still shown.
        for (int c = 0; c < 15; ++c)
            paso([&] {
                const QString v = u.ValorCampoTexto(rs->field(QString::fromLatin1(columnas[c]))).trimmed();
                // The cost, the taxes and the eight prices as the form's fields show amounts.
                g.SetTextMatrix(fila, c, c >= 1 && c <= 10 && !v.isEmpty() ? importe(v) : v);
            });
    }
    paso([&] { gDB().CierraRecordset(rs); });
}

