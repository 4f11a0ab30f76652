// The totalisation of a voucher: the sums over its three grids, the VAT rate slots, the
// perceptions and final prices, and the round trip with the totals window.

#include <QCoreApplication>

#include <cmath>
#include <functional>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModEmpresa.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "clsTotales.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
Currency Cur(const QString& t) { return U().ValorCurrency(t); }
// Values from a record pass through ValorCampo first, so database fields and grid texts end in the
// same conversion.
Currency Cur(const QVariant& v) { return U().ValorCurrency(U().ValorCampo(v)); }
double Dbl(const QString& t) { return U().ValorDouble(t); }
// Ties go to the even neighbour, so many small products rounded here do not drift upwards
// together.
Currency ADin(double v) { return Currency::fromDouble(v, Currency::Rounding::HalfEven); }
// The amount at those decimals, its text read back as the operator reads it.
Currency Redondea(const Currency& v, int decimales = -1) { return ModFormato::ValorImporte(ModFormato::FmtMoneda(v, decimales)); }
// The number at those decimals, its text read back as the operator reads it.
double RedondeaDoble(double v, int decimales) { return ModFormato::ValorNumero(ModFormato::FmtMoneda(QString::number(v, 'g', 15), decimales)); }
// Seven significant digits hide the noise of widening a float: 10.1f as a double is about
// 10.1000004, yet the text comes out as "10.1".
QString TextoSimple(float v) { return QString::number(double(v), 'g', 7); }
// A stored rate as the operator reads it (its plain text under the workstation's marks); a rate
// the row does not hold stays empty.
QString TasaGuardada(const QVariant& v)
{
    // A missing rate returns before any number formatting, so the field stays blank instead of
    // showing a rate that was not stored.
    const QString t = U().ValorCampoTexto(v);
    return t.isEmpty() ? t : ModFormato::FmtPlano(U().ValorCurrency(t));
}
QString Cuatro(const QString& t)
{
    // Numbers are padded to four digits so that differently typed codes compare equal: "3" and
    // "0003" both give "0003". A longer number such as 12345 keeps its five digits, and text that
    // is not a number, the empty one included, comes back unchanged.
    bool ok = false;
    const double n = t.trimmed().toDouble(&ok);
    if (!ok) return t;
    return QString::number(qint64(std::llround(n))).rightJustified(4, QLatin1Char('0'));
}

} // namespace

// Running sums of one totalisation. Its members are plain values, so a simple copy is a complete
// snapshot; Totalizar relies on that to restart a step. A pointer or shared resource added here
// would break the restart.
struct clsTotales::Acumuladores {
    Currency Parcial, NetoGravado, NetoNoGravado, TotalIVA, ImporteIVARec;
    float Alic1 = 0, Alic2 = 0, Alic3 = 0;
    Currency ImporteIVA1, ImporteIVA2, ImporteIVA3, NetoGravado1, NetoGravado2, NetoGravado3;
    Currency ImpuestoInterno, ImpuestoITC, PercepcionIVA, PercepcionIB;
    Currency ServiciosSinIVA, RepuestosSinIVA, OtrosSinIVA;
    Currency IvaServicios, NetoGravadoServicios, NetoNoGravadoServicios;
    Currency IvaInsumos, NetoGravadoInsumos, NetoNoGravadoInsumos;
    Currency IvaOtros, NetoGravadoOtros, NetoNoGravadoOtros;
    // TotalRecargo does not feed the total directly; Percepciones takes it off the base of both
    // perceptions.
    Currency TotalRecargo, TotalRedondeo;
    bool TieneTasaIVADiferencial = false;
    bool EsLetraC = false;
    // Decimals used when amounts travel to and from the window. Totalizar sets it after the sums,
    // to 4 for letter B and -1 otherwise.
    int DecimalesForm = -1;

    // Files a line under the first rate slot its rate claims or holds; a fourth distinct rate
    // stays in the voucher's totals only.
    void Archiva(float alic, const Currency& iva, const Currency& neto)
    {
        // With lines at 21, 10.5, 21 and 27, the slots become 21, 10.5 and 27. The third line
        // claims nothing, since its rate equals Alic1, and is then added to slot 1 below. The
        // comparison of floats is exact, which works because equal rates are narrowed the same
        // way.
        if (Alic1 == 0 && alic != 0) Alic1 = alic;
        else if (Alic2 == 0 && alic != 0) { if (alic != Alic1) Alic2 = alic; }
        else if (Alic3 == 0 && alic != 0) { if (alic != Alic1 && alic != Alic2) Alic3 = alic; }
        if (alic == Alic1) { ImporteIVA1 += iva; NetoGravado1 += neto; }
        else if (alic == Alic2) { ImporteIVA2 += iva; NetoGravado2 += neto; }
        else if (alic == Alic3) { ImporteIVA3 += iva; NetoGravado3 += neto; }
    }
    Currency TotalConPercepciones() const
    {
        // The amounts split by services, goods and others are left out because they break down the
        // same nets and VAT; adding them would count those twice.
        return TotalIVA + ImporteIVARec + NetoGravado + NetoNoGravado + PercepcionIB + PercepcionIVA + ImpuestoInterno + ImpuestoITC;
    }
};

// ---------------------------------------------------------------------------------------------
// Sums of the grids

void clsTotales::SumaTareas(GrillaCpte* g, Acumuladores& a, bool ExIvaServicios)
{
    // A null grid simply adds nothing, so a voucher may lack any of its three grids.
    if (!g) return;
    const int filas = g->Rows();
    for (int f = 1; f < filas; ++f) {
        // Lets waiting window events run between rows. Their handlers therefore execute in the
        // middle of the sum and must not change this grid or this object's totals.
        QCoreApplication::processEvents();
        Currency iva, neto;
        if (g->TextMatrix(f, 0).trimmed().isEmpty()) continue;
        const double tasaPropia = Dbl(g->TextMatrix(f, 23));
        // The line's own rate in column 23 wins; an empty or zero one falls back to the general
        // rate.
        const double tasa = tasaPropia != 0 ? tasaPropia : gAlicIVA;
        // Letter C does not separate VAT, so it takes column 3 instead of column 6 and the VAT
        // block below is skipped.
        const Currency precio = a.EsLetraC ? Cur(g->TextMatrix(f, 3)) : Cur(g->TextMatrix(f, 6));
        const double minutos = ModFormato::HoraAMinutos(g->TextMatrix(f, 2), QStringLiteral("HHHH"), QStringLiteral("MM"), true);
        // The price is per hour and the time is in minutes: 1200 an hour for 90 minutes gives 1200
        // * 90 / 60 = 1800.
        const Currency importe = ADin(precio.toDouble() * minutos / 60);
        a.Parcial += importe;
        a.ServiciosSinIVA += importe;
        // A line is untaxed either by its own mark or because the whole voucher is exempt for
        // services.
        const bool exento = g->TextMatrix(f, 5).trimmed() == QLatin1String("1") || ExIvaServicios;
        if (exento) {
            a.NetoNoGravado += importe;
            a.NetoNoGravadoServicios += importe;
        } else {
            neto = importe;
            a.NetoGravado += importe;
            a.NetoGravadoServicios += importe;
            if (!a.EsLetraC) {
                if (minutos > 0 && precio > Currency()) {
                    // VAT is taken on the hourly price and then scaled by time: if ImporteIVA
                    // returns 252 for an hour, 90 minutes carry 252 / 60 * 90 = 378.
                    iva = ADin(ImporteIVA(precio, tasa) / 60 * minutos);
                    a.TotalIVA += iva;
                    a.IvaServicios += iva;
                    // The additional VAT is asked for at half the line's rate, so a line at 21
                    // passes 10.5.
                    a.ImporteIVARec += ADin(ImporteIVAREC(precio, ADin(tasa / 2)).toDouble() / 60 * minutos);
                } else if (minutos <= 0) {
                    iva = ADin(ImporteIVA(precio, 0));
                    a.TotalIVA += iva;
                    a.IvaServicios += iva;
                    a.ImporteIVARec += ImporteIVAREC(precio, ADin(tasa / 2));
                }
            }
        }
        // A line with its own rate is filed under that rate and marks the voucher as having
        // differential VAT; other lines go under the general rate, and only when they produced
        // VAT.
        if (!a.EsLetraC && tasaPropia != 0) {
            a.TieneTasaIVADiferencial = true;
            if (!exento) a.Archiva(float(tasaPropia), iva, neto);
        } else if (iva > Currency() && !exento) {
            a.Archiva(float(gAlicIVA), iva, neto);
        }
    }
}

void clsTotales::SumaArticulos(GrillaCpte* g, Acumuladores& a, const QString& Letra, bool ExIvaArticulos)
{
    // Cleared before the null test, so a voucher without an article grid ends with zeros and a
    // repeated step does not add the measures twice.
    mTotalBL = mTotalM3 = mTotalKG = Currency();
    a.TotalRedondeo = Currency();
    if (!g) return;
    const int filas = g->Rows();
    for (int f = 1; f < filas; ++f) {
        Currency iva, neto;
        auto c = [&](int col) { return g->TextMatrix(f, col); };
        const bool exento = Rt::Val(c(19).trimmed()) != 0 || ExIvaArticulos;
        if (c(0).trimmed().isEmpty()) continue;
        if (!ModCfgMasUsadas::gUnidadM3.isEmpty()) mTotalM3 += Cur(c(65).trimmed());
        // When no BL unit is configured, this total counts plain quantities from column 8.
        if (!ModCfgMasUsadas::gUnidadBL.isEmpty()) mTotalBL += Cur(c(66).trimmed());
        else mTotalBL += Cur(c(8));
        if (!ModCfgMasUsadas::gUnidadKG.isEmpty()) mTotalKG += Cur(c(67).trimmed());
        Currency mostrado = Cur(c(17));
        Currency sinIva = Cur(c(20));
        if (a.EsLetraC) {
            sinIva = mostrado;
            // The per-unit internal tax comes off a final price because it is summed separately in
            // ImpuestoInterno; left in, it would reach the voucher total twice.
            if (mPreciosFinales) sinIva -= Cur(c(43));
        }
        const double cantidad = Cur(c(8)).toDouble();
        // The line's discount percentage is applied before VAT and quantity, so both the tax and
        // the net are those of the discounted price.
        sinIva = ImporteMenosPorcDto(sinIva, Dbl(c(14)));
        const Currency impuestoUnidad = Cur(c(43));
        // The shown price loses the internal tax as well, which keeps it comparable with net plus
        // VAT further down.
        if (mPreciosFinales) mostrado -= impuestoUnidad;
        const double tasa = Dbl(c(36));
        if (!exento && !a.EsLetraC) {
            iva = ADin(ImporteIVA(sinIva, tasa) * cantidad);
            a.TotalIVA += iva;
            a.IvaInsumos += iva;
            a.ImporteIVARec += ADin(ImporteIVAREC(sinIva, ADin(U().ValorDouble(mAlicIVARec))).toDouble() * cantidad);
        }
        const Currency importe = ADin(sinIva.toDouble() * cantidad);
        const Currency redondeo = Cur(c(99));
        // Each line's rounding enters the partial and goods amounts at once, but it reaches the
        // nets as one sum after the loop.
        a.TotalRedondeo += redondeo;
        a.Parcial += importe + redondeo;
        a.RepuestosSinIVA += importe + redondeo;
        a.ImpuestoInterno += ADin(impuestoUnidad.toDouble() * cantidad);
        a.ImpuestoITC += ADin(Cur(c(96)).toDouble() * cantidad);
        mImporteIVAInsumos += iva;
        if (exento) {
            a.NetoNoGravado += importe;
            a.NetoNoGravadoInsumos += importe;
        } else {
            neto = importe;
            // Final prices: the line's taxed amount and VAT are taken from the price shown, so
            // that they add up to what the customer sees.
            if (!mPreciosFinalesNeto && !a.EsLetraC && (Igual(Letra.trimmed(), "B") || mPreciosFinales) && !Igual(mTc, "NP")
                && !(Dbl(c(14)) > 0)) {
                const Currency final = ADin(mostrado.toDouble() * cantidad);
                // Take a shown price of 99.99, no internal tax, quantity 3 and rate 21: final is
                // 299.97. If net plus VAT misses that by more than 0.001, the net becomes 299.97 /
                // 1.21, about 247.91, and VAT the remainder, about 52.06. Taking VAT as the
                // difference, rather than computing it again, makes the two add up exactly.
                if (std::fabs((neto + iva - final).toDouble()) > 0.001 && tasa > 0) {
                    // The first VAT figure is taken out before the corrected one goes in, so
                    // TotalIVA holds the line once.
                    a.TotalIVA -= iva;
                    neto = ADin(final.toDouble() / (tasa / 100 + 1));
                    iva = final - neto;
                    a.TotalIVA += iva;
                }
            }
            a.NetoGravado += neto;
            a.NetoGravadoInsumos += importe;
        }
        // A line is filed under its own rate only if it really bore VAT, so exempt lines and
        // letter C claim no slot.
        if (tasa != 0 && !iva.isZero()) {
            a.TieneTasaIVADiferencial = true;
            if (!exento) a.Archiva(float(tasa), iva, neto);
        } else if (iva > Currency() && !exento) {
            a.Archiva(float(gAlicIVA), iva, neto);
        }
    }
    // The rounding joins the taxed net if there is one, otherwise the untaxed net. No VAT is
    // computed on it and the rate slots stay as they are.
    if (a.TotalRedondeo > Currency()) {
        if (a.NetoGravado > Currency()) a.NetoGravado += a.TotalRedondeo;
        else a.NetoNoGravado += a.TotalRedondeo;
    }
}

void clsTotales::SumaOtros(GrillaCpte* g, Acumuladores& a, bool ExIvaOtros)
{
    if (!g) return;
    const int filas = g->Rows();
    for (int f = 1; f < filas; ++f) {
        Currency iva, neto;
        auto c = [&](int col) { return g->TextMatrix(f, col); };
        QString cuentaRecargo = Cfg(QStringLiteral("CtaRecargo"));
        // Without a configured surcharge account this default account is used.
        if (cuentaRecargo.trimmed().isEmpty()) cuentaRecargo = QStringLiteral("43101");
        // Stands before the test on column 0, so a match on the account counts even if the line is
        // skipped next. A surcharge line that is not skipped still goes on to be summed as an
        // ordinary concept.
        if (c(3).trimmed().compare(cuentaRecargo, Qt::CaseInsensitive) == 0) a.TotalRecargo += Cur(c(1));
        if (c(0).trimmed().isEmpty()) continue;
        const QString tipo = c(4).trimmed();
        // RB and RI lines carry perceptions already worked out. They leave the loop here, so they
        // enter neither the nets nor the partial and bear no VAT.
        if (Igual(tipo, "RB")) { a.PercepcionIB += Cur(c(1)); continue; }
        if (Igual(tipo, "RI")) { a.PercepcionIVA += Cur(c(1)); continue; }
        const Currency importe = a.EsLetraC ? Cur(c(2)) : Cur(c(1));
        a.OtrosSinIVA += importe;
        a.Parcial += importe;
        // A rate of -1 marks an untaxed line; the text must be exactly "-1", as it is compared
        // without trimming.
        if (ExIvaOtros || c(6) == QLatin1String("-1")) {
            a.NetoNoGravado += importe;
            a.NetoNoGravadoOtros += importe;
        } else {
            neto = importe;
            a.NetoGravado += importe;
            if (!a.EsLetraC) {
                iva = ADin(ImporteIVA(importe, 0));
                a.TotalIVA += iva;
                a.IvaOtros += iva;
                a.ImporteIVARec += ImporteIVAREC(importe, Currency());
            }
            a.NetoGravadoOtros += importe;
            mImporteIVAOtros += iva;
        }
        // The -1 mark cannot reach a rate slot, because an untaxed line leaves iva at zero and
        // both branches need it to be non-zero.
        const double tasa = Dbl(c(6));
        if (tasa != 0 && !iva.isZero()) {
            a.TieneTasaIVADiferencial = true;
            if (!ExIvaOtros) a.Archiva(float(tasa), iva, neto);
        } else if (!ExIvaOtros && !iva.isZero()) {
            a.Archiva(float(gAlicIVA), iva, neto);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Perceptions and final prices

void clsTotales::Percepciones(Acumuladores& a, const QString& IdPercIVA, const QString& IDPercIB, const QString& Sucursal)
{
    // True when any two slots hold a positive rate. The final-price formulas below divide by one
    // combined rate, so they cannot be applied to a mix.
    const bool variasAlicuotas = (a.Alic1 > 0 && a.Alic2 > 0) || (a.Alic3 > 0 && a.Alic1 > 0) || (a.Alic2 > 0 && a.Alic3 > 0);
    // The total before perceptions. With final prices it is also the amount the customer must end
    // up paying, and the net is solved back from it below.
    mTotal = a.TotalIVA + a.ImporteIVARec + a.NetoGravado + a.NetoNoGravado + a.ImpuestoInterno + a.ImpuestoITC;
    // Supplier vouchers stop here: their perceptions come from the members that PasaAVentana
    // reads, not from the table.
    if (mEsProveedores) return;
    Currency minimo;
    const double g = gAlicIVA;
    auto recalculaIva = [&]() {
        // VAT is the rounded gross minus the net, so the two add up to that gross. It all goes to
        // slot 1, which is why callers first rule out several rates.
        a.TotalIVA = ADin(a.NetoGravado.toDouble() * (g / 100 + 1)) - a.NetoGravado;
        a.ImporteIVA1 = a.TotalIVA;
        a.NetoGravado1 = a.NetoGravado;
    };
    // Hands back an open recordset that the caller must close. The id is cut to four characters
    // before the lookup.
    auto leePercepcion = [&](const QString& id) {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_Ta_Percepcion with(nolock) WHERE IdPercepcion = ")
                                + Q(U().LimitaLargo(id.trimmed(), 4)),
                            rs);
        return rs;
    };

    if (!IdPercIVA.trimmed().isEmpty() && ModEmpresa::EsAgenteRetencionGanancias()) {
        RecordsetPtr rs = leePercepcion(IdPercIVA);
        const bool fila = HayFila(rs);
        const double p = fila ? Cur(rs->field(QStringLiteral("Percepcion"))).toDouble() : 0;
        // An excluded row, or one without a rate, perceives nothing: neither here nor in the
        // final-price recomputation below.
        const bool aplica = fila && p > 0 && U().ValorCampoTexto(rs->field(QStringLiteral("CIVA_Excluir3"))) != QLatin1String("1");
        if (aplica) {
            minimo = Cur(rs->field(QStringLiteral("MinimoNoImponible")).toString());
            // The surcharge is left out of the perceived base, while internal taxes are part of
            // it.
            a.PercepcionIVA += ADin((a.NetoGravado + a.ImpuestoInterno + a.ImpuestoITC - a.TotalRecargo).toDouble() * p / 100);
        }
        // Absolute values make negative vouchers behave like positive ones. A net equal to the
        // minimum perceives nothing; when the row does not apply, the minimum stays zero.
        if (std::fabs(a.NetoGravado.toDouble()) <= std::fabs(minimo.toDouble())) {
            a.PercepcionIVA = Currency();
        } else if (aplica) {
            mPorcentajeRetIVA = ADin(p);
            if (mPreciosFinales && !variasAlicuotas) {
                // Solves the net so that adding the perception leaves the price unchanged. With a
                // total of 1240 made of taxed goods only, VAT 21 and perception 3, the net is 1240
                // / 1.24 = 1000, VAT 210 and the perception 30, which again make 1240. Internal
                // taxes leave the base together with the perception they will bear.
                const Currency base = mTotal - ADin((a.ImpuestoInterno + a.ImpuestoITC).toDouble() * (1 + p / 100));
                a.NetoGravado = ADin(base.toDouble() / (g / 100 + 1 + p / 100));
                a.RepuestosSinIVA = a.Parcial = a.NetoGravado;
                recalculaIva();
                a.PercepcionIVA = ADin((a.NetoGravado + a.ImpuestoInterno + a.ImpuestoITC).toDouble() * p / 100);
            }
        }
        Db().CierraRecordset(rs);
    }

    if (!IDPercIB.trimmed().isEmpty() && ModEmpresa::EsAgenteRetencion()) {
        RecordsetPtr rs = leePercepcion(IDPercIB);
        const bool fila = HayFila(rs);
        Currency r;
        if (fila) {
            // A rate obtained online replaces the table's, but the table row is still needed,
            // since it brings the minimum and nothing is perceived without it.
            r = !gIIBBOnLineValor.isEmpty() ? Cur(gIIBBOnLineValor) : Cur(rs->field(QStringLiteral("Percepcion")));
            if (r > Currency()) {
                minimo = Cur(rs->field(QStringLiteral("MinimoNoImponible")).toString());
                a.PercepcionIB += ADin(((a.NetoGravado + a.ImpuestoInterno + a.ImpuestoITC - a.TotalRecargo) * r).toDouble() / 100);
            }
        }
        if (std::fabs(a.NetoGravado.toDouble()) <= minimo.toDouble()) {
            a.PercepcionIB = Currency();
        } else if (fila) {
            mPorcentajeRetIB = r;
            const double R = r.toDouble();
            if ((mPreciosFinales || mPreciosFinalesPerc) && !variasAlicuotas) {
                // Both codes are padded first, so a configured "3" matches a branch sent as
                // "0003".
                const bool mismoPunto = Cuatro(Cfg(QStringLiteral("PuntoVentaRentas"))).compare(Cuatro(Sucursal), Qt::CaseInsensitive) == 0;
                if (!mismoPunto && R > 0) {
                    // Here the perception is taken on the net alone. With total 1290, internal
                    // taxes 45, VAT 21 and R 3.5, the base is 1245 and the net 1245 / 1.245 =
                    // 1000; VAT 210, perception 35 and taxes 45 bring it back to 1290.
                    const Currency base = mTotal - (a.ImpuestoInterno + a.ImpuestoITC);
                    a.NetoGravado = ADin(base.toDouble() / (R / 100 + 1 + g / 100));
                    a.RepuestosSinIVA = a.Parcial = a.NetoGravado;
                    recalculaIva();
                    a.PercepcionIB = ADin((a.NetoGravado * r).toDouble() / 100);
                } else if (mismoPunto && !mPreciosFinalesPerc && R > 0) {
                    // For the matching branch internal taxes bear the perception too. With total
                    // 1348.50, taxes 100, VAT 21 and R 3.5, the base is 1348.50 - 103.50 = 1245
                    // and the net 1000; the perception is 3.5 % of 1100, that is 38.50.
                    const Currency base = mTotal - ADin((R / 100 + 1) * (a.ImpuestoInterno + a.ImpuestoITC).toDouble());
                    a.NetoGravado = ADin(base.toDouble() / (R / 100 + 1 + g / 100));
                    a.RepuestosSinIVA = a.Parcial = a.NetoGravado;
                    recalculaIva();
                    a.PercepcionIB = ADin(((a.NetoGravado + a.ImpuestoInterno + a.ImpuestoITC) * r).toDouble() / 100);
                }
            }
        }
        Db().CierraRecordset(rs);
    }
    // Rounded only at the end, after any recomputation, so that the formulas above work on
    // unrounded amounts.
    a.PercepcionIB = Redondea(a.PercepcionIB);
    a.PercepcionIVA = Redondea(a.PercepcionIVA);
}

// ---------------------------------------------------------------------------------------------
// Totalisation

Currency clsTotales::ObtieneImporte(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3,
                                    const QString& CondIVACliente, const QString& Letra, const QString& IDPercIB,
                                    const QString& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    // The manual flag is local and is discarded: this caller asks for sums alone, with the window
    // not shown and the exchange skipped.
    bool manual = false;
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, Letra, ExIvaServicios, ExIvaArticulos, ExIvaOtros, false,
              QStringLiteral("NOENVIADO"), QString(), true, IDPercIB, IdPercIVA, &manual);
    return mTotal;
}

Currency clsTotales::ObtieneImporteNeto(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3,
                                        const QString& CondIVACliente, const QString& Letra, const QString& IDPercIB,
                                        const QString& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    // Run for its effect on the members; the returned total is not needed. It therefore changes
    // mTotal and the other results just as ObtieneImporte does.
    ObtieneImporte(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, Letra, IDPercIB, IdPercIVA, ExIvaServicios,
                   ExIvaArticulos, ExIvaOtros);
    return mNetoGravado + mNetoNoGravado;
}

void clsTotales::Totalizar(GrillaCpte* MSFlexGrid1, GrillaCpte* MSFlexGrid2, GrillaCpte* MSFlexGrid3,
                           const QString& CondIVACliente, const QString& Letra, bool ExIvaServicios, bool ExIvaArticulos,
                           bool ExIvaOtros, bool MuestraFormTotales, const QString& Proveedor, const QString& CondicionCpra,
                           bool SoloTotalizar, const QString& IDPercIB, const QString& IdPercIVA, bool* Totalmanual,
                           const QString& TcCtrol, const QString& Sucursal, bool TotalizaTarjeta)
{
    // Decides how a failed step continues. Error 400 hides the window, 402 raises no message, and
    // the rest are shown through MuestraError, whose answer is passed on to RunTreatedStep.
    auto trata = [this](const ProgramError& e) {
        if (e.number() == 400) {
            if (FrmMvVTotales) FrmMvVTotales->Ocultar();
            return 4;
        }
        if (e.number() == 402) return 5;
        return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("Totalizar"));
    };
    bool totalManual = Totalmanual ? *Totalmanual : false;
    Acumuladores a;
    try {
        RunTreatedStep(trata, [&] {
            // Settled before the sums, which choose their price columns by it. Spaces and case do
            // not matter, so " c" counts as C.
            a.EsLetraC = Letra.trimmed().toUpper() == QLatin1String("C");
            AsignaEsComprobanteC(a.EsLetraC);
        });
        RunTreatedStep(trata, [&] {
            mTotalM3 = mTotalBL = mTotalKG = Currency();
            mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = Currency();
            mImporteIVAInsumos = mImporteIVAOtros = Currency();
            mImprimirRecibo = false;
            // Earlier payments are forgotten only if the window will be shown again; a silent
            // recalculation keeps the flag.
            if (MuestraFormTotales) mTienePagos = false;
        });
        RunTreatedStep(trata, [&] {
            VentanaTotales& v = Ventana();
            v.m.apTC = apTC;
            v.m.apCpte = apCpte;
            v.m.pCondicionIVA = CondIVACliente;
        });
        // A grid is summed as one step; a retry starts that step again from the sums before it.
        auto paso = [&](const std::function<void()>& suma) {
            // The two VAT members are saved besides the accumulator because the sums add to them
            // directly. Other members the steps write need no copy: SumaArticulos clears its
            // measures and Percepciones assigns mTotal afresh. A new step that adds to a member
            // must have it restored here.
            const Acumuladores antes = a;
            const Currency insumos = mImporteIVAInsumos, otrosIva = mImporteIVAOtros;
            RunTreatedStep(trata, [&] {
                a = antes;
                mImporteIVAInsumos = insumos;
                mImporteIVAOtros = otrosIva;
                suma();
            });
        };
        paso([&] { SumaTareas(MSFlexGrid1, a, ExIvaServicios); });
        paso([&] { SumaArticulos(MSFlexGrid2, a, Letra, ExIvaArticulos); });
        paso([&] { SumaOtros(MSFlexGrid3, a, ExIvaOtros); });
        // Has to come last, as it works on the complete nets, internal taxes and surcharge of the
        // three grids and may rewrite them.
        paso([&] { Percepciones(a, IdPercIVA, IDPercIB, Sucursal); });

        auto totalesSolos = [&] {
            mTotal = Redondea(a.TotalConPercepciones());
            mServiciosSinIVA = Redondea(a.ServiciosSinIVA);
            mRepuestosSinIVA = Redondea(a.RepuestosSinIVA);
            mOtrosSinIVA = Redondea(a.OtrosSinIVA);
            mAlicIVA = ModFormato::FmtMoneda(TextoSimple(a.Alic1), -1);
        };
        // The short way out: results are stored from the sums, the window's discounts play no
        // part, and the manual flag is written back here because the end of the method is not
        // reached.
        if (SoloTotalizar) {
            RunTreatedStep(trata, [&] {
                totalesSolos();
                mTotalDebitos = mTotal;
                // The nets are stored unrounded, unlike mTotal, so their sum can differ from it in
                // the last decimals even without taxes.
                mNetoGravado = a.NetoGravado;
                mNetoNoGravado = a.NetoNoGravado;
            });
            if (Totalmanual) *Totalmanual = totalManual;
            return;
        }
        if (TotalizaTarjeta)
            RunTreatedStep(trata, [&] {
                // Done before the exchange, because Intercambio hands mTotalCobrarComanda to the
                // window as the amount to collect and as its total.
                totalesSolos();
                mTotalDebitos = mTotal;
                mTotalCobrarComanda = mTotal;
            });
        a.DecimalesForm = Igual(Letra, "B") ? 4 : -1;

        RunTreatedStep(trata, [&] {
            // A supplier voucher reopened for modification whose grids add up to zero has nothing
            // to compute from, so its figures are read back from the purchase VAT book.
            if (!(mTotal.isZero() && mEsProveedores && mEsModificacion)) return;
            RecordsetPtr rs;
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM libroivacompras WHERE cuenta = %1 AND tc = %2 AND sucursal = %3 AND "
                                               "numero = %4 AND letra = %5")
                                    .arg(Q(mProveedor), Q(mTc), Q(mSucursal), Q(mNumero), Q(mLetra)),
                                rs);
            if (HayFila(rs)) {
                auto f = [&](const char* n) { return rs->field(QString::fromLatin1(n)); };
                // An empty total counts as zero, hence as not manual; any other stored amount
                // turns the manual flag on.
                totalManual = Rt::CDbl(U().ValorCampo(f("LIVA_TOTAL")).toString().isEmpty() ? QVariant(0) : f("LIVA_TOTAL")) != 0;
                a.NetoGravado = Cur(f("liva_impnetograv"));
                a.NetoNoGravado = Cur(f("LIVA_ImpNetoNGrav"));
                mAlicIVA = TasaGuardada(f("Liva_AlicIva"));
                // The numeric rate is kept beside the text because Intercambio fills the
                // supplier's rate field from Alic1, not from mAlicIVA.
                a.Alic1 = float(Cur(f("Liva_AlicIva")).toDouble());
                mAlicIVA2 = TasaGuardada(f("Liva_AlicIva2"));
                mAlicIVA3 = TasaGuardada(f("Liva_AlicIva3"));
                a.ImporteIVA1 = Cur(f("Liva_ImpIva"));
                a.ImporteIVA2 = Cur(f("Liva_ImpIva2"));
                a.ImporteIVA3 = Cur(f("Liva_ImpIva3"));
                mAlicIVARec = TasaGuardada(f("Liva_AlicIvaRec"));
                a.ImporteIVARec = Cur(f("Liva_ImpIvaRec"));
                a.ImpuestoInterno = Cur(f("Liva_Exento"));
                a.PercepcionIB = Cur(f("Liva_Ret_IBtos"));
                a.PercepcionIVA = Cur(f("Liva_Ret_Perc"));
            }
            Db().CierraRecordset(rs);
        });
        RunTreatedStep(trata, [&] {
            // Runs after the book has been read, so these figures replace the ones taken from it.
            if (!(totalManual && ia_TotFinal > 0 && mEsProveedores)) return;
            totalManual = ia_TotFinal != 0;
            a.NetoGravado = ADin(ia_TotNetoGravado);
            mAlicIVA = QStringLiteral("21");
            mAlicIVA2 = ModFormato::FmtNumero(10.5);
            a.ImporteIVA1 = ADin(ia_TotIVA21);
            a.ImporteIVA2 = ADin(ia_TotIVA105);
        });
        Intercambio(a, CondIVACliente, Letra, MuestraFormTotales, Proveedor, CondicionCpra, IDPercIB, IdPercIVA, totalManual,
                    TcCtrol, TotalizaTarjeta);
    } catch (const StepAbandoned&) {
    }
    // Reached after an abandoned step as well, so the caller gets the flag back in either case;
    // the members then hold whatever the finished steps stored.
    if (Totalmanual) *Totalmanual = totalManual;
}

void clsTotales::CondicionesCompra(const QString& Proveedor, const QString& CondicionCpra)
{
    if (!(mEsProveedores && mUsaMultiplesDescuentosCompras && !Igual(Proveedor, "NOENVIADO") && !CondicionCpra.trimmed().isEmpty()))
        return;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM C_PROVEEDORES_CCOMPRA with(nolock) WHERE IDPROVEEDOR = %1 AND "
                                       "IDCOND_CPRA_VTA = %2")
                            .arg(Q(Proveedor), Q(U().LimitaLargo(CondicionCpra, 4))),
                        rs);
    // If no row matches, the five percentages keep their earlier values, and Intercambio still
    // copies them to the window.
    if (HayFila(rs)) {
        double* destino[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4, &MPorcMDescuento5};
        for (int i = 0; i < 5; ++i) *destino[i] = Cur(rs->field(QStringLiteral("PorDto%1").arg(i + 1))).toDouble();
    }
    Db().CierraRecordset(rs);
}

// The voucher's sums and settings as the totals window takes them.
void clsTotales::PasaAVentana(Acumuladores& a, const QString& CondIVACliente, const QString& IDPercIB,
                              const QString& IdPercIVA, bool Totalmanual)
{
    // Most amounts are rounded to these decimals, four for letter B. The amounts without VAT by
    // origin use the default ones, and the VAT and net split by origin goes over unrounded.
    const int d = a.DecimalesForm;
    auto rd = [&](const Currency& v) { return Redondea(v, d); };
    MiembrosVentanaTotales& w = Ventana().m;
    w.pIdPercepIVA = IdPercIVA;
    w.pIdPercepIB = IDPercIB;
    w.pesModificacion = mEsModificacion;
    w.pTotalManual = Totalmanual;
    w.pParcial = rd(a.Parcial);
    w.pImpuestoInterno = rd(a.ImpuestoInterno);
    w.pimpuestoITC = rd(a.ImpuestoITC);
    w.pNetoGravado = rd(a.NetoGravado);
    w.pNetoGravado1 = rd(a.NetoGravado1);
    w.pNetoGravado2 = rd(a.NetoGravado2);
    w.pNetoGravado3 = rd(a.NetoGravado3);
    w.pNetoNoGravado = rd(a.NetoNoGravado);
    w.pCondicionIVA = CondIVACliente;
    // Must stay the same condition as the one that reads the VAT book in Totalizar: there the
    // rates came as stored text, while the slots of the accumulator were filled only in part.
    if (mTotal.isZero() && mEsProveedores && mEsModificacion) {
        w.pAlicIVA = mAlicIVA;
        w.pAlicIVA2 = mAlicIVA2;
        w.pAlicIVA3 = mAlicIVA3;
    } else {
        w.pAlicIVA = ModFormato::FmtMoneda(TextoSimple(a.Alic1), -1);
        w.pAlicIVA2 = ModFormato::FmtMoneda(TextoSimple(a.Alic2), -1);
        w.pAlicIVA3 = ModFormato::FmtMoneda(TextoSimple(a.Alic3), -1);
    }
    w.pImporteIVA = rd(a.ImporteIVA1);
    w.pImporteIVARec = rd(a.ImporteIVARec);
    w.pImporteIVA2 = rd(a.ImporteIVA2);
    w.pImporteIVA3 = rd(a.ImporteIVA3);
    w.pImporteFCAnticipo = Redondea(mImporteFCAnticipo);
    w.pDescuento = RedondeaDoble(mDescuento, d);
    w.pDescuento1 = RedondeaDoble(mDescuento1, d);
    w.pDescuento2 = RedondeaDoble(mDescuento2, d);
    w.pDescuento3 = RedondeaDoble(mDescuento3, d);
    w.pServiciosSinIVA = Redondea(a.ServiciosSinIVA);
    w.pRepuestosSinIVA = Redondea(a.RepuestosSinIVA);
    w.pOtrosSinIVA = Redondea(a.OtrosSinIVA);
    w.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
    w.pEsProveedores = mEsProveedores;
    w.pEsFacturaContado = mEsFacturaContado;
    w.pTieneTasaIVADiferencial = a.TieneTasaIVADiferencial;
    w.pImporteIvaServicios = a.IvaServicios;
    w.pNetoGravadoServicios = a.NetoGravadoServicios;
    w.pNetoNOGravadoServicios = a.NetoNoGravadoServicios;
    w.pImporteIvaInsumos = a.IvaInsumos;
    w.pNetoGravadoInsumos = a.NetoGravadoInsumos;
    w.pNetoNOGravadoInsumos = a.NetoNoGravadoInsumos;
    mNetoNOGravadoInsumos = a.NetoNoGravadoInsumos;
    w.pImporteIvaOtrosC = a.IvaOtros;
    w.pNetoGravadoOtrosC = a.NetoGravadoOtros;
    w.pNetoNOGravadoOtrosC = a.NetoNoGravadoOtros;
    // Copied into the accumulator, not just into the window, because Intercambio computes the
    // exact total from it in the next step. They replace what RB and RI lines had summed.
    if (mEsProveedores) {
        a.PercepcionIB = mPercepcionIBrutos;
        a.PercepcionIVA = mPercepcionIVA;
        w.pPercepcionIVA = mPercepcionIVA;
        w.pPercepcionOTRAS = mPercepcionOTRAS;
    }
    // A negative amount to collect is passed as zero.
    w.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
    w.pCotizacion = mCotizacion;
    w.pPercepcionIVA = a.PercepcionIVA;
    w.pPercepcionIBrutos = a.PercepcionIB;
}

// What the operator accepted in the totals window, rounded to the form's decimals.
void clsTotales::TomaDeVentana(int d)
{
    // Must be called while the window still exists, since the texts and the check box are read
    // from its controls.
    auto rd = [&](const Currency& v) { return Redondea(v, d); };
    VentanaTotales& v = Ventana();
    const MiembrosVentanaTotales& w = v.m;
    mDescuento = w.pDescuento;
    mDescuento1 = w.pDescuento1;
    mDescuento2 = w.pDescuento2;
    mDescuento3 = w.pDescuento3;
    mNoTrasladarDtoACosto = ModFormato::EsVerdadero(v.ValorCheck(QStringLiteral("ChkNoPasarACosto")), true);
    scCuotas = w.scCuotas;
    esSolicitudCredito = w.esSolicitudCredito;
    scImporte = w.scImporte;
    mImporteFCAnticipo = rd(w.pImporteFCAnticipo);
    mImporteDescuento = rd(w.pImporteDescuento);
    mImporteDescuento1 = rd(w.pImporteDescuento1);
    mImporteDescuento2 = rd(w.pImporteDescuento2);
    mImporteDescuento3 = rd(w.pImporteDescuento3);
    mSubtotal = rd(w.pSubtotal);
    mAlicIVA = w.pAlicIVA;
    mAlicIVARec = w.pAlicIVARec;
    mAlicIVA2 = w.pAlicIVA2;
    mAlicIVA3 = w.pAlicIVA3;
    mImporteIVA = rd(w.pImporteIVA);
    mImporteIVARec = rd(w.pImporteIVARec);
    mImporteIVA2 = rd(w.pImporteIVA2);
    mImporteIVA3 = rd(w.pImporteIVA3);
    mImporteNetoDelIVA = rd(w.pNetoGravado);
    mImporteNetoDelIVA1 = rd(w.pNetoGravado1);
    mImporteNetoDelIVA2 = rd(w.pNetoGravado2);
    mImporteNetoDelIVA3 = rd(w.pNetoGravado3);
    mNetoGravado1CDto = rd(w.pNetoGravado1CDto);
    mNetoGravado2CDto = rd(w.pNetoGravado2CDto);
    mNetoGravado3CDto = rd(w.pNetoGravado3CDto);
    mCtaPercepcionesOTRAS = w.pCtaPercepcionesOtras;
    mPercepcionIVA = rd(w.pPercepcionIVA);
    mPercepcionOTRAS = rd(w.pPercepcionOTRAS);
    // Rounded first to the default decimals and then to those of the form, so the perception keeps
    // its currency rounding even when the form works with four.
    mPercepcionIBrutos = rd(Redondea(w.pPercepcionIBrutos));
    mPercepcionGanancias = rd(Redondea(w.pPercepcionGan));
    mImpuestoInterno = rd(w.pImpuestoInterno);
    mImpuestoITC = rd(w.pimpuestoITC);
    mNetoGravado = rd(w.pNetoGravado);
    mNetoNoGravado = rd(w.pNetoNoGravado);
    // The total ignores the form's decimals and always takes the default ones, as this is the
    // amount to be paid.
    mTotal = Redondea(w.pTotal);
    mServiciosSinIVA = Redondea(w.pServiciosSinIVA);
    mRepuestosSinIVA = Redondea(w.pRepuestosSinIVA);
    mOtrosSinIVA = Redondea(w.pOtrosSinIVA);
    mTotalDebitos = Redondea(ModFormato::ValorImporte(v.Texto(QStringLiteral("TxtTot_Debitos"))));
    mTotalCobrado = Redondea(ModFormato::ValorImporte(v.Texto(QStringLiteral("TxtTot_Cobrado"))));
    mTotalCreditos = Redondea(ModFormato::ValorImporte(v.Texto(QStringLiteral("TxtTot_Creditos"))));
    // The box itself is filled with 0, so the window and the value read from it next agree.
    if (v.Texto(QStringLiteral("TxtTot_Descuentos")).isEmpty()) v.SetTexto(QStringLiteral("TxtTot_Descuentos"), QStringLiteral("0"));
    mTotalDescuentos = Redondea(ModFormato::ValorImporte(v.Texto(QStringLiteral("TxtTot_Descuentos"))));
    mTotalRetGan = Redondea(w.mTotalRetGan);
    mTotalRetIB = Redondea(w.mTotalRetIB);
    mTotalRetIVA = Redondea(w.mTotalRetIVA);
    mTotalRetOTRAS = Redondea(w.mTotalRetOTRAS);
    mTotalAnticipo = Redondea(ModFormato::ValorImporte(v.Texto(QStringLiteral("TxtAnticipo"))));
    // Also decides the window's fate: Intercambio keeps it after showing it only while this is
    // true.
    mTienePagos = w.pCargoMediosDePago;
    mImprimirRecibo = w.pImprimirRecibo;
    MPorcMDescuento1 = w.PorcMDescuento1;
    MPorcMDescuento2 = w.PorcMDescuento2;
    MPorcMDescuento3 = w.PorcMDescuento3;
    MPorcMDescuento4 = w.PorcMDescuento4;
    MPorcMDescuento5 = w.PorcMDescuento5;
    MImpMDescuento1 = w.ImpMDescuento1;
    MImpMDescuento2 = w.ImpMDescuento2;
    MImpMDescuento3 = w.ImpMDescuento3;
    MImpMDescuento4 = w.ImpMDescuento4;
    MImpMDescuento5 = w.ImpMDescuento5;
    MpNombreEfectivo = w.MpNombreEfectivo;
    MpNombreTarjeta = w.MpNombreTarjeta;
    PIvaComputable = w.IvaComputable;
}

void clsTotales::Intercambio(Acumuladores& a, const QString& CondIVACliente, const QString& /*Letra*/, bool MuestraFormTotales,
                             const QString& Proveedor, const QString& CondicionCpra, const QString& IDPercIB,
                             const QString& IdPercIVA, bool Totalmanual, const QString& TcCtrol, bool TotalizaTarjeta)
{
    // Same treatment of errors as in Totalizar. An abandoned step leaves this method by
    // StepAbandoned, which Totalizar catches.
    auto trata = [this](const ProgramError& e) {
        if (e.number() == 400) {
            if (FrmMvVTotales) FrmMvVTotales->Ocultar();
            return 4;
        }
        if (e.number() == 402) return 5;
        return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("Totalizar"));
    };
    const int d = a.DecimalesForm;
    RunTreatedStep(trata, [&] { PasaAVentana(a, CondIVACliente, IDPercIB, IdPercIVA, Totalmanual); });
    // Comes after PasaAVentana because that call puts a supplier's perceptions into the
    // accumulator; earlier, the total would lack them.
    RunTreatedStep(trata, [&] { AsignaTotalExacto(Redondea(a.TotalConPercepciones())); });
    RunTreatedStep(trata, [&] {
        // Tested here as well as in CondicionesCompra, so that the window's own five percentages
        // are not overwritten when no purchase condition applies.
        if (!(mEsProveedores && mUsaMultiplesDescuentosCompras && !Igual(Proveedor, "NOENVIADO")
              && !CondicionCpra.trimmed().isEmpty()))
            return;
        CondicionesCompra(Proveedor, CondicionCpra);
        MiembrosVentanaTotales& w = Ventana().m;
        w.PorcMDescuento1 = MPorcMDescuento1;
        w.PorcMDescuento2 = MPorcMDescuento2;
        w.PorcMDescuento3 = MPorcMDescuento3;
        w.PorcMDescuento4 = MPorcMDescuento4;
        w.PorcMDescuento5 = MPorcMDescuento5;
    });

    if (MuestraFormTotales) {
        RunTreatedStep(trata, [&] {
            // The user's discount permission concerns sales only, so supplier vouchers and
            // sessions without a user leave the fields as they are.
            if (ModGlobal::gUsuarioSistema.isEmpty() || mEsProveedores) return;
            RecordsetPtr rs;
            if (Db().ExisteEnTabla(QStringLiteral("TA_Usuarios"), ModGlobal::gUsuarioSistema, QStringLiteral("Nombre"), &rs, 8,
                                   QString(), true)
                && HayFila(rs) && !rs->field(QStringLiteral("V_Descuentos")).isNull()) {
                // The permission governs the VAT rate fields too, not just the discount. A null in
                // the user's row changes nothing.
                const bool habilita = Rt::CDbl(rs->field(QStringLiteral("V_Descuentos"))) != 0;
                for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
                    Ventana().HabilitaCampo(QString::fromLatin1(campo), habilita);
            }
            Db().CierraRecordset(rs);
        });
        RunTreatedStep(trata, [&] {
            if (!mEsProveedores) return;
            // For suppliers this replaces the rate PasaAVentana formatted, both in the window's
            // data and in its visible field, so that the two agree.
            const QString alicuota = ModFormato::FmtNumero(Rt::Val(TextoSimple(a.Alic1)));
            Ventana().m.pAlicIVA = alicuota;
            Ventana().TextoCampo(QStringLiteral("AlicIVA"), alicuota);
        });
        RunTreatedStep(trata, [&] {
            // With hidden totals the operator does not work on the first tab, so totals, grids and
            // default payments are prepared here in its place.
            if (!mOcultarTotales) return;
            VentanaTotales& v = Ventana();
            v.TabVisible(0, false);
            v.CalcularTotales(true, true);
            v.InicializaGrids();
            v.MediosPagoDefault();
            v.TabVisible(0, false);
        });
        RunTreatedStep(trata, [&] {
            MiembrosVentanaTotales& w = Ventana().m;
            w.pTotalCobrarComanda = mTotalCobrarComanda;
            w.pTotal = mTotalCobrarComanda;
            w.YaPaso = true;
            w.TcCtrol = TcCtrol;
            w.pTipoCpte = TcCtrol;
            w.pModoPedido = mModoPedido;
            w.PEnControladorFiscal = PEnControladorFiscal;
        });
        // Card totalisation never opens the window and counts as accepted.
        if (TotalizaTarjeta) {
            Aceptar = true;
        } else {
            // Waits until the operator closes the window; pAcepto is meaningful only after that.
            RunTreatedStep(trata, [&] { Ventana().MostrarModal(); });
            Aceptar = Ventana().m.pAcepto;
        }
    } else {
        // Without a visible window the totals are computed inside it and taken as accepted.
        RunTreatedStep(trata, [&] {
            bool lerror = false;
            Ventana().ObtieneTotales(lerror);
        });
        Aceptar = true;
    }

    // After a refusal the members are not refreshed from the window, so check Aceptar before using
    // them.
    if (Aceptar) RunTreatedStep(trata, [&] { TomaDeVentana(d); });

    RunTreatedStep(trata, [&] {
        if (MuestraFormTotales) {
            if (FrmMvVTotales) FrmMvVTotales->Ocultar();
            // Payments live in the window, so it is merely hidden while there are some. After a
            // refusal mTienePagos is still false from the start of Totalizar, and the window is
            // discarded.
            if (!mTienePagos && FrmMvVTotales) {
                FrmMvVTotales->Descargar();
                FrmMvVTotales.reset();
            }
        } else {
            // A window used just for computing is dropped after its figures have been copied;
            // resetting an empty pointer does nothing.
            FrmMvVTotales.reset();
        }
    });
}
