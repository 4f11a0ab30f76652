// Loading a stored sales or purchase voucher into the grids of a voucher window: header, task
// lines, article lines (one row per line, built column group by column group) and other concepts.

#include "ClsCmnCptes.h"

#include <QColor>

#include <cmath>
#include <functional>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModArticulos.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModNumeracion.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/Stock.h"

namespace {

// Reads a stored voucher from the V_ or C_ tables and spreads it over up to three grids.
// AsignarDatosComprobante fills one Carga, the state that all the steps share, opens the
// recordsets and then loads tasks, articles and other concepts in that order. For an article line,
// LlenaFilaArticulo first works out what is pending and then runs the column groups in a fixed
// order, because later groups read cells that earlier ones wrote. Errors are treated step by step
// through Carga::paso, and a StepAbandoned that leaves a step ends the load.
ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
QString Nro(const QVariant& v) { return DB_Dll::SQLValue(v, QStringLiteral("@")); }
QString Programa() { return ModGlobal::NombreEjecutable(); }

bool Nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }
// A field's value as text, Null made safe: S as stored, T without the surrounding blanks.
QString S(const QVariant& v) { return U().ValorCampoTexto(v); }
QString T(const QVariant& v) { return S(v).trimmed(); }
double D(const QVariant& v) { return U().ValorDouble(U().ValorCampo(v)); }
Currency VC(const QString& texto) { return U().ValorCurrency(texto); }
// A computed number in its plain text form.
QString Num(double v)
{
    if (v == 0) return QStringLiteral("0");
    // Fifteen digits hide the binary remainder of a double: 0.1 + 0.2 is written as 0.3.
    return QString::number(v, 'g', 15);
}
QString Fmt(const QString& texto) { return ModFormato::FmtMoneda(texto.trimmed(), -1, false, 0); }
// Raises an error on a zero divisor, so that no infinity or NaN reaches a cell; the paso around
// the call then deals with it.
double Divide(double a, double b)
{
    if (b == 0) throw ProgramError(11, QStringLiteral("Division por cero"));
    return a / b;
}
// A flag of the article master as a grid cell: "-1" true, "0" false, Null or empty.
QString Bandera(const QVariant& v)
{
    // Numbers are tested before words: "1" and "-1" both give "-1", "0" gives "0", and other text
    // is left to EsVerdadero.
    QString t = T(v);
    if (t.isEmpty()) return QStringLiteral("0");
    bool esNumero = false;
    const double n = t.toDouble(&esNumero);
    if (esNumero) return n != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    return ModFormato::EsVerdadero(t) ? QStringLiteral("-1") : QStringLiteral("0");
}
bool Verdadero(const QVariant& v) { return !Nulo(v) && Bandera(v) == QLatin1String("-1"); }
bool EnLista(const QString& valor, std::initializer_list<const char*> lista)
{
    for (const char* x : lista)
        if (Igual(valor, x)) return true;
    return false;
}
std::int16_t Entero16(double v)
{
    // In the default rounding mode halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. A
    // value such as 40000 raises error 6 instead of wrapping round.
    const double r = std::nearbyint(v);
    if (r < -32768 || r > 32767) throw ProgramError(6, QStringLiteral("Desbordamiento"));
    return std::int16_t(r);
}

// The article grid as the unit rules reach it.
class FilaArticulos : public Stock::GrillaArticulos {
public:
    explicit FilaArticulos(KxFlexGrid* g) : m_g(g) {}
    // The unit rules work on the grid's current row, so the row must be set before this object is
    // handed to them.
    int Row() const override { return m_g->Row(); }
    QString TextMatrix(int f, int c) const override { return m_g->TextMatrix(f, c); }
    void SetTextMatrix(int f, int c, const QString& t) override { m_g->setTextMatrix(f, c, t); }

private:
    // Borrowed from the caller; this class does not delete it.
    KxFlexGrid* m_g;
};

} // namespace

// Lives for one call of AsignarDatosComprobante and is passed by reference to each loading method.
// The first members repeat the arguments, the next hold settings, and those from lineas onwards
// change as the lines are read.
struct ClsCmnCptes::Carga {
    QString TC, SucNroLetra, IdComplemento, Proveedor, CpteDestino, WhrTareas, WhrInsumos;
    QString* LetraDestino = nullptr;
    // Borrowed grids. A null one makes its loading method return at once.
    KxFlexGrid *g1 = nullptr, *g2 = nullptr, *g3 = nullptr;
    bool Compras = false, ConvertirMoneda = false, esModificacion = false;

    bool pideBultos = false, noConvertirBLaKG = false, facturaNPPreparadas = false, preciosFinales = false;
    bool descargaStockRemitos = false, entregaParcial = false, pideDeposito = false;

    // Both 9999 and 0 mean that no sheet limit applies.
    int lineasHoja = 9999;
    QString prefijo, condicion;
    // compraTipo comes from the voucher type's SISTEMA, whereas Compras is the caller's argument
    // that selects the tables; check which of the two a rule tests. Once negar is true it stays so
    // for the remaining lines.
    bool compraTipo = false, negar = false;
    // The position of lineas is the current line. art is looked up again for each line.
    RecordsetPtr cab, tareas, lineas, otros, art, listas;
    bool artEncontrado = false;
    // Set to 1 before each lookup and updated by it. A 2 makes the line be dropped, unless the
    // destination is FP or NCFP.
    int modoUN = 0;
    // Pending and applied quantity of the current line, reset for each one.
    double cantPend = 0, cantAplic = 0;
    // Lines counted against lineasHoja; a dropped line is taken off again.
    std::int16_t contador = 0;
    int fila = 0; // the row the current line is written into
    // The kilogram unit and the program, read once per line.
    QString kg;
    bool tresmol = false, quendal = false;

    // One step under the load's error treatment.
    void paso(const std::function<void()>& f) const
    {
        // An error inside f cuts off the rest of that step, so cells that should survive each
        // other's errors belong in separate steps. MuestraError's answer goes back to
        // RunTreatedStep.
        RunTreatedStep([](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("AsignarDatosPresupuesto")); },
                       f);
    }
    // L reads the current line, H the header and A the article found; C and P read and write a
    // cell of row fila in the article grid. A needs a found article, so its users test
    // artEncontrado first.
    QVariant L(const char* campo) const { return lineas->field(QLatin1String(campo)); }
    QVariant H(const char* campo) const { return cab->field(QLatin1String(campo)); }
    QVariant A(const char* campo) const { return art->field(QLatin1String(campo)); }
    QString C(int col) const { return g2->TextMatrix(fila, col); }
    void P(int col, const QString& t) const { g2->setTextMatrix(fila, col, t); }
    // An amount of the voucher in the local currency: money times the rate, exact to four decimals.
    QString convierte(const QVariant& importe) const
    {
        // An importe of 100 at a Cotizacion of 1050.5 gives 105050.
        return (U().ValorCurrency(U().ValorCampo(importe)) * U().ValorCurrency(U().ValorCampo(H("Cotizacion")))).toString();
    }
};

namespace {
// The code is trimmed and limited to 25 characters before the search. Of all that ExisteArticulo
// hands back, only the recordset and the mode are kept. modo is also an input, so set it before
// the call.
bool BuscaArticulo(const QVariant& idArticulo, RecordsetPtr& rs, int& modo)
{
    QString codigo = U().LimitaLargo(T(idArticulo), 25);
    bool porBarra = false;
    QString descripcion, udBase, lote;
    double cantidad = 0;
    Currency importe;
    return ModArticulos::ExisteArticulo(codigo, rs, true, porBarra, descripcion, QString(), udBase, QString(), cantidad,
                                        importe, lote, QString(), modo);
}
RecordsetPtr Abre(const QString& sql)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(sql, rs);
    return rs;
}
} // namespace

// Pending is the voucher's quantity less what stock movements have taken, and does not go below
// zero through excess movement: 10 with 4 moved gives 6, 10 with 12 moved gives 0. Aplicado
// receives the moved quantity uncut, 4 or 12 here.
double ClsCmnCptes::CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo, double& Aplicado)
{
    // The match is by voucher and article, not by line, so two lines of the same article get the
    // same figure. Callers cap it to their line where that matters.
    const QString donde = QStringLiteral(" WHERE TC = %1 AND IDCOMPROBANTE = %2 AND IDARTICULO = %3")
                              .arg(Q(TC), Q(SucNroLetra.trimmed()), Q(U().LimitaLargo(IdArticulo.trimmed(), 25)));
    RecordsetPtr rs = Abre(QStringLiteral("SELECT Cantidad FROM VT_V_MV_CPTEINSUMOS_CONS2 with(nolock)") + donde);
    const double cantidad = HayFila(rs) ? D(rs->field(QStringLiteral("Cantidad"))) : 0;
    Db().CierraRecordset(rs);
    // A SUM without matching rows still returns one row, holding Null, so HayFila alone does not
    // tell that nothing was moved.
    rs = Abre(QStringLiteral("SELECT SUM(CANTIDAD) AS Cantidad FROM VT_V_MV_Stock_Cons with(nolock)") + donde);
    const double movido = HayFila(rs) ? D(rs->field(QStringLiteral("Cantidad"))) : 0;
    Db().CierraRecordset(rs);
    Aplicado = movido;
    return movido > cantidad ? 0 : cantidad - movido;
}

// IdRepartoRM works both ways: -98 on entry asks for negated quantities, and for a voucher that is
// not of a purchase type it returns the header's delivery run. LetraDestino may also come back
// changed. The grids are expected to end in a blank row, which the first record fills.
void ClsCmnCptes::AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                          KxFlexGrid* MSFlexGrid1, KxFlexGrid* MSFlexGrid2, KxFlexGrid* MSFlexGrid3,
                                          const QVariant&, RecordsetPtr* LrcsCpte, bool Compras, const QString& Proveedor,
                                          std::int16_t& IdRepartoRM, bool ConvertirMoneda, const QString& WhrTareas,
                                          const QString& CpteDestino, QString& LetraDestino, const QVariant& esModificacion,
                                          const QString& WhrInsumos)
{
    Carga c;
    c.TC = TC;
    c.SucNroLetra = SucNroLetra;
    c.IdComplemento = IdComplemento;
    c.Proveedor = Proveedor;
    c.CpteDestino = CpteDestino;
    c.WhrTareas = WhrTareas;
    c.WhrInsumos = WhrInsumos;
    c.LetraDestino = &LetraDestino;
    c.g1 = MSFlexGrid1;
    c.g2 = MSFlexGrid2;
    c.g3 = MSFlexGrid3;
    c.Compras = Compras;
    c.ConvertirMoneda = ConvertirMoneda;
    c.esModificacion = esModificacion.toBool();
    // Has to be read here, because step 8 overwrites IdRepartoRM.
    c.negar = IdRepartoRM == -98;
    try {
        // 1. Settings.
        c.paso([&] {
            c.pideBultos = EsSI(Cfg(QStringLiteral("PideBultosAPP")));
            c.noConvertirBLaKG = EsSI(Cfg(QStringLiteral("NoConvertirBLaKG")));
            c.facturaNPPreparadas = EsSI(Cfg(QStringLiteral("FacturaNPPreparadas")));
            c.preciosFinales = EsSI(Cfg(QStringLiteral("PreciosFinales")));
            c.descargaStockRemitos = EsSI(Cfg(QStringLiteral("DescargaStockRemitos")));
            QString parcial = Cfg(QStringLiteral("EntregaParcialRemito"));
            c.entregaParcial = ModFormato::EsVerdadero(parcial, true);
        });
        // 2. Lines per printed sheet of the destination type and letter.
        c.paso([&] {
            RecordsetPtr rs = Abre(QStringLiteral("SELECT CantLineas FROM TA_CONFIG_IMP_CPTE with(nolock) WHERE TC = %1 AND LETRA = %2 ORDER BY ID")
                                       .arg(Q(CpteDestino), Q(LetraDestino)));
            // Without a configured row the limit becomes 9999, which the sheet warning treats as
            // no limit.
            c.lineasHoja = HayFila(rs) ? int(std::nearbyint(VC(S(rs->field(QStringLiteral("CantLineas")))).toDouble())) : 9999;
            Db().CierraRecordset(rs);
        });
        // 3. Tables and the voucher condition.
        c.prefijo = Compras ? QStringLiteral("C_") : QStringLiteral("V_");
        c.condicion = QStringLiteral(" WHERE TC = %1 AND IDCOMPROBANTE = %2")
                          .arg(Q(U().LimitaLargo(TC.trimmed(), 4)), Q(SucNroLetra.trimmed()));
        // Different suppliers can use the same voucher number, so the account completes the key of
        // a purchase; a sale is completed by IdComplemento.
        if (Compras)
            c.condicion += QStringLiteral(" AND CUENTA = ") + Q(Proveedor);
        else
            c.condicion += QStringLiteral(" AND IdComplemento = ") + Q(QString::number(qint64(Rt::Val(IdComplemento))));
        // 4. Stored order lines of branch 9999 are corrected before they are read.
        if (SucNroLetra.left(4) == QLatin1String("9999") && Igual(TC.trimmed(), "NP")) CorrigeLineasPedido(c);
        // 5. The voucher's rows.
        const QString orden = QStringLiteral(" ORDER BY ID ");
        c.paso([&] {
            // Needed before the article lines are opened, as the choice of their query already
            // tests it.
            c.compraTipo = Igual(T(Db().DatosTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"),
                                                   QStringLiteral("Codigo"), 8, QString(), true, false)),
                                 "COMPRAS");
        });
        c.paso([&] { c.cab = Abre(QStringLiteral("SELECT * FROM %1MV_CPTE with(nolock)").arg(c.prefijo) + c.condicion + orden); });
        c.paso([&] {
            // WhrTareas is joined straight on to the condition, so it must be empty or begin with
            // its own AND. The same holds for WhrInsumos below.
            c.tareas = Abre(QStringLiteral("SELECT * FROM %1MV_CPTETAREAS with(nolock)").arg(c.prefijo) + c.condicion + WhrTareas + orden);
        });
        const QString insumos = QStringLiteral("SELECT * FROM %1MV_CPTEINSUMOS with(nolock)").arg(c.prefijo) + c.condicion;
        c.paso([&] {
            // With the prepared-orders setting on, an order is read whole and in ID order: neither
            // WhrInsumos nor the sort by code applies.
            if (EsSI(Cfg(QStringLiteral("FacturaNPPreparadas"))) && Igual(TC, "NP") && !c.compraTipo)
                c.lineas = Abre(insumos + orden);
            else if (EsSI(Cfg(QStringLiteral("OrdenaPorCodigo"))))
                c.lineas = Abre(insumos + WhrInsumos + QStringLiteral(" ORDER BY IDARTICULO "));
            else
                c.lineas = Abre(insumos + WhrInsumos + orden);
        });
        // 6. An order being invoiced.
        if (Igual(TC, "NP") && (Igual(CpteDestino, "FC") || Igual(CpteDestino, "FP"))) {
            // The default letter also reaches the caller, since LetraDestino is a reference.
            if (LetraDestino.isEmpty()) LetraDestino = QStringLiteral("A");
            c.paso([&] {
                // Replaces the lines opened in step 5. When prepared orders are invoiced, lines
                // with nothing left to invoice are filtered out by the query itself.
                if (EsSI(Cfg(QStringLiteral("FacturaNPPreparadas"))))
                    c.lineas = Abre(insumos + QStringLiteral(" AND Cantidad >= 0 AND CANTIDADAFACTURAR > 0") + orden);
                else if (EsSI(Cfg(QStringLiteral("OrdenaPorCodigo"))))
                    c.lineas = Abre(insumos + QStringLiteral(" ORDER BY IDARTICULO "));
                else
                    c.lineas = Abre(insumos + orden);
            });
        }
        // 7. Other concepts.
        c.paso([&] {
            c.otros = Abre(QStringLiteral("SELECT * FROM %1MV_CPTE_Observ with(nolock)").arg(c.prefijo) + c.condicion
                           + QStringLiteral(" AND TIPO_OBS = 'OC'") + orden);
        });
        // 8. Delivery run of the header.
        if (!c.compraTipo) c.paso([&] { IdRepartoRM = Entero16(Rt::Val(S(c.H("IdReparto")))); });
        // 9. The grids.
        CargaTareas(c);
        CargaArticulos(c);
        CargaOtrosConceptos(c);
        // 10. The header goes to the caller when asked.
        if (LrcsCpte) *LrcsCpte = c.cab;
        Db().CierraRecordset(c.tareas);
        Db().CierraRecordset(c.lineas);
        Db().CierraRecordset(c.otros);
        Db().CierraRecordset(c.listas);
    } catch (const StepAbandoned&) {
    }
}

// Runs up to three independent corrections on each stored line: missing taxes, a price still
// without VAT, and a quantity to invoice above what was prepared. It must finish before
// AsignarDatosComprobante opens the lines, or the grid would show the old figures.
void ClsCmnCptes::CorrigeLineasPedido(Carga& c)
{
    RecordsetPtr cab, lin;
    c.paso([&] {
        cab = Abre(QStringLiteral("SELECT * FROM %1MV_CPTE with(nolock)").arg(c.prefijo) + c.condicion + QStringLiteral(" ORDER BY ID "));
        lin = Abre(QStringLiteral("SELECT * FROM %1MV_CPTEINSUMOS with(nolock)").arg(c.prefijo) + c.condicion);
    });
    if (!HayFila(lin)) return;
    auto ejecuta = [](const QString& sql) {
        // A failed statement is shown to the operator and the loop goes on with the next
        // correction.
        Db().EjecutaConsultaSQL(sql);
        if (Db().FalloUltimaSentencia)
            Operator().msgBox(Db().UltimoError.description(), MsgBoxStyle::OKOnly, QString());
    };
    auto F = [&](const char* campo) { return lin->field(QLatin1String(campo)); };
    // The rows corrected are the ones just read: a purchase order's lines live in the purchase
    // table, and the same ID in the sales table is another voucher's line.
    const QString tabla = c.prefijo + QStringLiteral("MV_CPTEINSUMOS");
    for (lin->moveFirst(); !lin->eof(); lin->moveNext()) {
        const QString id = Nro(F("ID"));
        c.paso([&] {
            RecordsetPtr a;
            int modo = 0;
            // Only a line with zero taxes is filled in, and only from an article whose taxes are
            // above zero; a tax already on the line is kept.
            if (BuscaArticulo(F("IdArticulo"), a, modo) && D(a->field(QStringLiteral("Impuestos"))) > 0 && D(F("Impuestos")) == 0)
                ejecuta(QStringLiteral("UPDATE %1 SET impuestos = %2 WHERE id = %3").arg(tabla, Nro(a->field(QStringLiteral("Impuestos"))), id));
        });
        c.paso([&] {
            if (!c.preciosFinales || Verdadero(F("Exento"))) return;
            const QString letra = ModNumeracion::ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), S(cab->field(QStringLiteral("CondicionIva"))));
            // An Importe equal to Importe_S_IVA shows that VAT has not been added yet. After the
            // update the two differ, so another load does not add a non-zero VAT twice.
            if (letra != QLatin1String("A") || D(F("Importe")) != D(F("Importe_S_IVA"))) return;
            // A net price of 100 at 21 per cent gives 121, and a quantity of 3 then gives a total
            // of 363.
            const double precio = D(F("Importe_S_IVA")) * (1 + D(F("AlicIVA")) / 100);
            ejecuta(QStringLiteral("UPDATE %1 SET IMPORTE = %2, TOTAL = %3 WHERE id = %4")
                        .arg(tabla, Nro(precio), Nro(precio * D(F("Cantidad"))), id));
        });
        c.paso([&] {
            // An order opened for modification keeps the quantity it was stored with.
            if (!Igual(T(F("TC")), "NP") || !c.facturaNPPreparadas || c.esModificacion) return;
            RecordsetPtr p = Abre(QStringLiteral("SELECT * FROM MV_PREPARACION_DETALLES with(nolock) WHERE tc = %1 AND idcomprobante = %2 AND idarticulo = %3")
                                      .arg(Q(S(F("TC"))), Q(S(F("IdComprobante"))), Q(S(F("IdArticulo")))));
            // With 4 prepared and 6 to invoice the line is lowered to 4; a prepared quantity that
            // is equal or larger changes nothing.
            if (HayFila(p) && D(p->field(QStringLiteral("Cantidadpreparada"))) < D(F("CANTIDADAFACTURAR")))
                ejecuta(QStringLiteral("UPDATE %1 SET cantidadafacturar = %2 WHERE id = %3")
                            .arg(tabla, Nro(p->field(QStringLiteral("Cantidadpreparada"))), id));
            Db().CierraRecordset(p);
        });
    }
    Db().CierraRecordset(lin);
    Db().CierraRecordset(cab);
}

// ---- task lines ----------------------------------------------------------------------------

void ClsCmnCptes::CargaTareas(Carga& c)
{
    // Without a grid or without tasks the method returns before adding any row.
    if (!c.g1 || !HayFila(c.tareas)) return;
    KxFlexGrid* g = c.g1;
    bool primera = true;
    for (; !c.tareas->eof(); c.tareas->moveNext()) {
        // The first task goes into the grid's existing last row; each later one adds its own.
        if (!primera) g->setRows(g->Rows() + 1);
        primera = false;
        const int r = g->Rows() - 1;
        auto F = [&](const char* campo) { return c.tareas->field(QLatin1String(campo)); };
        c.paso([&] {
            g->setTextMatrix(r, 0, T(F("IDTAREA")));
            g->setTextMatrix(r, 11, T(F("IDTAREA")));
            g->setTextMatrix(r, 1, T(F("Descripcion")));
            g->setTextMatrix(r, 2, ModFormato::MinutosAHora(T(F("Horas"))));
        });
        const std::pair<const char*, int> importes[] = {{"ValorHora", 3}, {"valorHora_S_Iva", 6}, {"Total", 4}};
        for (const auto& [campo, col] : importes)
            c.paso([&] {
                // Each amount has its own step, so an error in one does not keep the others from
                // being loaded.
                const QString v = c.ConvertirMoneda ? c.convierte(F(campo)) : T(F(campo));
                g->setTextMatrix(r, col, Fmt(v));
            });
        // The remaining columns are filled from sales tasks only.
        if (c.Compras) continue;
        c.paso([&] {
            const std::pair<const char*, int> textos[] = {{"descripcionadicional", 7}, {"FechaEstInicio", 8}, {"FechaEstFin", 9},
                                                          {"IdTecnico", 10}, {"FechaREALInicio", 12}, {"FechaREALFin", 13}};
            for (const auto& [campo, col] : textos) g->setTextMatrix(r, col, T(F(campo)));
            g->setTextMatrix(r, 15, Num(Rt::Val(S(F("Prioridad")))));
            g->setTextMatrix(r, 16, Num(Rt::Val(S(F("Usuario")))));
            g->setTextMatrix(r, 17, S(F("FHPRESENTACION")));
            g->setTextMatrix(r, 18, S(F("FhEmision")));
            g->setTextMatrix(r, 19, S(F("NroExp")));
            g->setTextMatrix(r, 20, S(F("FhEntrega")));
        });
    }
    // Leaves a blank row below the last task.
    g->setRows(g->Rows() + 1);
}

// ---- other concepts ------------------------------------------------------------------------

void ClsCmnCptes::CargaOtrosConceptos(Carga& c)
{
    // Follows the same row scheme as CargaTareas: the first concept uses the existing last row and
    // a blank one is added at the end.
    if (!c.g3 || !HayFila(c.otros)) return;
    KxFlexGrid* g = c.g3;
    bool primera = true;
    for (; !c.otros->eof(); c.otros->moveNext()) {
        if (!primera) g->setRows(g->Rows() + 1);
        primera = false;
        const int r = g->Rows() - 1;
        auto F = [&](const char* campo) { return c.otros->field(QLatin1String(campo)); };
        bool salta = false;
        c.paso([&] {
            // In one particular program, concepts of an RM whose NroViaje is TROPA are not shown.
            salta = Igual(Programa(), "Quendal") && Igual(c.TC, "RM") && Igual(T(F("NroViaje")), "TROPA");
        });
        if (salta) continue;
        c.paso([&] { g->setTextMatrix(r, 0, T(F("Observacion"))); });
        c.paso([&] {
            const QString v = c.ConvertirMoneda ? c.convierte(F("Importe")) : T(F("Importe"));
            g->setTextMatrix(r, 2, Fmt(v));
        });
        c.paso([&] {
            const QString v = c.ConvertirMoneda ? c.convierte(F("Importe_S_IVA")) : T(F("Importe_S_IVA"));
            g->setTextMatrix(r, 1, Fmt(v));
        });
        c.paso([&] {
            const QString detalle = g->TextMatrix(r, 0).trimmed();
            // The first word of the concept is tried as an account code: "411001 Flete" gives
            // 411001. Text without a blank has no such word and leaves column 3 alone.
            const int blanco = int(detalle.indexOf(QLatin1Char(' ')));
            if (blanco < 1) return;
            QString cuenta = detalle.left(blanco + 1);
            // The search gets its own copy, so column 3 receives the word as it stands in the
            // concept.
            QString codigo = cuenta.trimmed();
            RecordsetPtr rs;
            bool porOpcional = false;
            // A title account is refused, so column 3 stays as it was for it.
            if (ModBusquedas::ExisteCuenta(codigo, rs, true, porOpcional) && HayFila(rs)
                && !Verdadero(rs->field(QStringLiteral("Titulo"))))
                g->setTextMatrix(r, 3, cuenta.trimmed());
            Db().CierraRecordset(rs);
        });
    }
    g->setRows(g->Rows() + 1);
}

// ---- article lines -------------------------------------------------------------------------

void ClsCmnCptes::CargaArticulos(Carga& c)
{
    // Every load decides the order-sheet values anew: a voucher without article lines keeps
    // nothing of the voucher loaded before it.
    NPP_Cliente.clear();
    NPP_IDCpte.clear();
    // The order-sheet values must be cleared before this return, or those of the previous voucher
    // would live on.
    if (!c.g2 || !HayFila(c.lineas)) return;
    KxFlexGrid* g = c.g2;
    bool primera = true;
    c.paso([&] {
        // Warns when an invoiced order does not fit on one sheet, and marks that case by filling
        // NPP_Cliente and NPP_IDCpte. The loop below tests NPP_Cliente.
        const int total = c.lineas->recordCount();
        if (Igual(c.TC, "NP") && (Igual(c.CpteDestino, "FC") || Igual(c.CpteDestino, "FP")) && total > c.lineasHoja
            && c.lineasHoja != 9999 && c.lineasHoja != 0) {
            const QVariant cuenta = c.H("Cuenta"), id = c.H("IdComprobante");
            // Both values identify the order, so a Null in either raises error 94 instead of
            // leaving half a mark.
            if (Nulo(cuenta) || Nulo(id)) throw ProgramError(94, QStringLiteral("Uso no valido de Null"));
            NPP_Cliente = S(cuenta);
            NPP_IDCpte = S(id);
            // Rounds up: 25 lines at 10 per sheet are 2 full sheets plus 1, so 3.
            const int hojas = total / c.lineasHoja + (total % c.lineasHoja ? 1 : 0);
            Operator().msgBox(QStringLiteral("Recuerde que para facturar este pedido completo necesita %1 Hojas (El sistema tiene "
                                             "configurado %2 por hoja)")
                                  .arg(hojas)
                                  .arg(c.lineasHoja),
                              MsgBoxStyle::OKOnly | MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
        } else {
            NPP_Cliente.clear();
            NPP_IDCpte.clear();
        }
    });
    c.modoUN = 0;
    c.contador = 0;
    for (; !c.lineas->eof(); c.lineas->moveNext()) {
        bool salta = false;
        // Lines with -999 in Recepcion are passed over only while NPP_Cliente is set, that is, for
        // an order that takes more than one sheet.
        c.paso([&] { salta = D(c.L("Recepcion")) == -999 && !Nulo(c.L("Recepcion")) && !NPP_Cliente.isEmpty(); });
        if (salta) continue;
        // After a dropped line its row is still blank, so the next line may use it and no row is
        // added. If the line was kept because of an FP or NCFP destination, LlenaFilaArticulo adds
        // the row itself.
        if (c.modoUN == 2) primera = true;
        if (primera) {
            primera = false;
        } else {
            // In one particular program an article already in the grid is not loaded a second
            // time.
            c.paso([&] { salta = Igual(Programa(), "Tresmol") && ExisteEnGrid(g, S(c.L("IdArticulo"))); });
            if (salta) continue;
            g->setRows(g->Rows() + 1);
        }
        ++c.contador;
        // With 10 lines per sheet, the eleventh counted line ends the loop.
        if (c.contador > c.lineasHoja && c.lineasHoja > 0) break;
        LlenaFilaArticulo(c);
    }
    g->setRows(g->Rows() + 1);
}

// Returns false when the line is dropped, before any of its cells are written. The Llena methods
// must keep their order: for example, the quantity in column 8 and the VAT price in column 30 are
// inputs of the total in column 18, which in turn feeds column 21.
bool ClsCmnCptes::LlenaFilaArticulo(Carga& c)
{
    KxFlexGrid* g = c.g2;
    c.kg = ModCfgMasUsadas::gUnidadKG.trimmed();
    c.tresmol = Igual(Programa(), "Tresmol");
    c.quendal = Igual(Programa(), "Quendal");

    // Start of the row: never over a row that holds an article.
    c.paso([&] {
        // Read for each line and used later by LlenaListaYArticulo.
        c.pideDeposito = EsSI(Cfg(QStringLiteral("PideDepositoEnCptes")));
        // Needed when CargaArticulos added no row although the last one is taken, as happens after
        // a kept line of mode 2.
        if (!g->TextMatrix(g->Rows() - 1, 0).trimmed().isEmpty()) g->setRows(g->Rows() + 1);
    });
    c.fila = g->Rows() - 1;

    // Must come before the quantity columns, which subtract cantAplic.
    CantidadesPendientes(c);

    // Lookup; a line of another business unit is dropped unless the voucher is a proforma one.
    bool descarta = false;
    c.paso([&] {
        c.modoUN = 1;
        const bool existe = BuscaArticulo(c.L("IdArticulo"), c.art, c.modoUN);
        descarta = existe && !Igual(c.CpteDestino, "FP") && !Igual(c.CpteDestino, "NCFP") && c.modoUN == 2;
    });
    if (descarta) {
        // Gives the place back, so that a dropped line does not use up room on the sheet.
        if (c.contador != 0) --c.contador;
        return false;
    }

    LlenaCantidadesEImportes(c);
    LlenaListaYArticulo(c);
    LlenaUnidadesYCostos(c);
    LlenaPreciosFinales(c);
    LlenaLotesYTotales(c);
    LlenaMadera(c);
    LlenaUltimasColumnas(c);
    return true;
}

// Pending and applied quantities.
void ClsCmnCptes::CantidadesPendientes(Carga& c)
{
    const bool tresmol = c.tresmol, quendal = c.quendal;

    // Some branches below set just one of the two, so a value left from the previous line would
    // show through.
    c.cantPend = c.cantAplic = 0;
    c.paso([&] {
        const double cant = D(c.L("Cantidad"));
        const QVariant rep = c.H("IdReparto");
        // The header's IdReparto picks the source: -1 takes the balance from stock movements and 0
        // uses the prepared quantity. A Null matches neither.
        const bool repMenos1 = !Nulo(rep) && D(rep) == -1;
        const bool rep0 = !Nulo(rep) && D(rep) == 0;
        const QString tc = c.TC.trimmed();
        // The balance is per article, so it can exceed a single line: 15 pending on a line of 10
        // counts as 10.
        auto tope = [&](double v) { return v > cant ? cant : v; };
        auto aplicadaConsulta = [&] {
            RecordsetPtr rs = Abre(QStringLiteral("SELECT CantidadAplicada FROM VT_V_MV_INSUMOS_APLICACION with(nolock) WHERE "
                                                  "(TCO_ORIGEN = 'RM' OR TCO_ORIGEN = 'NP') AND IDCOMPROBANTEORIGEN = %1 AND IDARTICULO = %2")
                                       .arg(Q(c.SucNroLetra.trimmed()), Q(U().LimitaLargo(T(c.L("IdArticulo")), 25))));
            const double v = HayFila(rs) ? VC(S(rs->field(QStringLiteral("CantidadAplicada")))).toDouble() : 0;
            Db().CierraRecordset(rs);
            return v;
        };
        const QVariant prep = c.L("Cantidadpreparada");
        // Remitos and orders that may be delivered in parts, while the setting that makes remitos
        // take stock is off.
        if (!c.Compras && (Igual(tc, "RM") || Igual(tc, "NP")) && c.entregaParcial && !c.descargaStockRemitos) {
            if (repMenos1) {
                double aplicado = 0;
                const double pend = CantRepartoPend(c.TC, c.SucNroLetra, S(c.L("IdArticulo")), aplicado);
                // A negative remito line with no balance is pending in full, sign included.
                if (cant < 0 && Igual(c.TC, "RM") && pend == 0) {
                    c.cantPend = cant;
                } else if (!tresmol) {
                    // Pending and applied add up to the line's quantity in this branch; the other
                    // one takes both figures from the movements as they are.
                    c.cantPend = tope(pend);
                    c.cantAplic = cant - c.cantPend;
                } else {
                    c.cantPend = pend;
                    c.cantAplic = aplicado;
                }
            } else {
                // Sets the applied quantity alone; cantPend stays 0.
                c.cantAplic = aplicadaConsulta();
            }
        } else if (!c.Compras && (Igual(tc, "FC") || Igual(tc, "FP"))) {
            if (repMenos1) {
                double aplicado = 0;
                c.cantPend = tope(CantRepartoPend(c.TC, c.SucNroLetra, S(c.L("IdArticulo")), aplicado));
                c.cantAplic = cant - c.cantPend;
            } else {
                c.cantPend = cant;
            }
        } else if (!c.Compras) {
            if (repMenos1 && !c.descargaStockRemitos) {
                double aplicado = 0;
                c.cantPend = CantRepartoPend(c.TC, c.SucNroLetra, S(c.L("IdArticulo")), aplicado);
                c.cantAplic = cant - c.cantPend;
            } else if (repMenos1 && Igual(c.TC, "PR") && !Nulo(prep)) {
                // For a quantity of 10 with 4 prepared, 6 are pending and 4 applied.
                c.cantPend = tope(cant - D(prep));
                c.cantAplic = D(prep);
            } else if (repMenos1 && Igual(c.TC, "PR")) {
                c.cantPend = cant;
            } else if (rep0 && !Nulo(prep) && VC(S(c.L("CANTIDADAFACTURAR"))) > Currency()) {
                // With a quantity of 10, 4 prepared and 7 to invoice, 6 are pending and 3 count as
                // applied, so that quantity less applied gives back the 7.
                c.cantPend = cant - D(prep);
                c.cantAplic = cant - D(c.L("CANTIDADAFACTURAR"));
            } else if (rep0 && !Nulo(prep)) {
                c.cantPend = tope(cant - D(prep));
                c.cantAplic = D(prep);
            } else if (rep0) {
                c.cantPend = cant;
            }
        }
        // Stands after the branches on purpose: in one program it replaces the applied quantity
        // that they found.
        if (quendal && Igual(c.TC, "RM") && Igual(c.CpteDestino, "FC")) c.cantAplic = aplicadaConsulta();
    });
}

// Code, units, quantities and amounts.
void ClsCmnCptes::LlenaCantidadesEImportes(Carga& c)
{
    const QString& kg = c.kg;
    const bool tresmol = c.tresmol, quendal = c.quendal;

    // An order line sold in another unit but based on kilograms is loaded in kilograms, unless a
    // setting forbids it or the order is being modified. Unit and quantity below both follow this
    // flag and must agree.
    const bool reglaKg = !c.noConvertirBLaKG && !c.esModificacion && !Igual(T(c.L("IdUnidad")), kg)
                         && Igual(T(c.L("IdUnidadBase")), kg) && Igual(T(c.L("TC")), "NP");
    c.paso([&] {
        c.P(0, T(c.L("IdArticulo")));
        c.P(1, T(c.L("Descripcion")));
    });
    c.paso([&] { c.P(5, reglaKg ? T(c.L("IdUnidadBase")) : T(c.L("IdUnidad"))); });
    c.paso([&] {
        // Column 70 keeps the line's own unit even when column 5 shows kilograms.
        c.P(70, T(c.L("IdUnidad")));
        c.P(98, T(c.L("Secuencia")));
    });
    c.paso([&] {
        if (gEntregadoMostrador && !c.compraTipo) c.P(9, T(c.L("EntregadoMOstrador")));
    });
    // A remito that becomes a credit note is loaded with reversed quantities. The flag is not
    // reset between lines.
    if (Igual(c.TC, "RM") && (Igual(c.CpteDestino, "NC") || Igual(c.CpteDestino, "NCFP"))) c.negar = true;
    c.paso([&] {
        const double cant = D(c.L("Cantidad"));
        if (c.negar) {
            // The applied quantity changes sign first: 10 with 4 applied becomes -10 + 4, so
            // column 8 shows -6.
            c.cantAplic = -c.cantAplic;
            c.P(8, Num(-cant - c.cantAplic));
            return;
        }
        if (tresmol) {
            c.P(8, Num(c.cantPend));
        } else if (reglaKg) {
            c.P(8, T(c.L("CANT_KG")));
            c.P(12, T(c.L("CANT_KG")));
        } else if (EnLista(c.TC, {"FC", "FP", "TK", "TKFC"})) {
            // Invoices and tickets show the stored quantity, with nothing applied taken off.
            c.P(8, T(c.L("Cantidad")));
        } else if (c.facturaNPPreparadas && Igual(T(c.L("TC")), "NP") && !c.esModificacion) {
            c.P(8, T(c.L("CANTIDADAFACTURAR")));
        } else {
            c.P(8, Num(cant - c.cantAplic));
        }
        // Over-applied lines are cut to zero: 5 with 7 applied gives 0, not -2. A remito line
        // stored as negative, with nothing applied, keeps its sign.
        if (VC(c.C(8)) < Currency() && !(c.cantAplic == 0 && cant < 0 && Igual(c.TC, "RM"))) c.P(8, QStringLiteral("0"));
    });
    c.paso([&] { c.P(11, T(c.L("IdUnidadBase"))); });
    c.paso([&] {
        // Relies on columns 5, 8 and 11 being written. If column 12 is still zero it takes
        // Cantidad when the line's unit is the base unit, and CantidadUd otherwise.
        if (tresmol)
            c.P(12, Num(c.cantPend));
        else if (quendal)
            c.P(12, c.C(8));
        else if (VC(c.C(12)) == Currency())
            c.P(12, Igual(c.C(11).trimmed(), c.C(5).trimmed()) ? T(c.L("Cantidad")) : T(c.L("CantidadUd")));
    });
    c.paso([&] {
        // For IVA condition 1 the net price is taken when the stored price is higher, unless the
        // program works with final prices.
        if (c.ConvertirMoneda)
            c.P(17, c.convierte(c.L("Importe")));
        else if (T(c.H("CondicionIva")) == QLatin1String("1") && D(c.L("Importe")) > D(c.L("Importe_S_IVA")) && !c.preciosFinales)
            c.P(17, T(c.L("Importe_S_IVA")));
        else
            c.P(17, T(c.L("Importe")));
    });
    c.paso([&] {
        const QVariant exento = c.L("Exento");
        // A Null Exento is treated like an exempt line here, so column 30 stays unfilled.
        // LlenaUnidadesYCostos uses that blank to choose the total.
        if (Nulo(exento) || Verdadero(exento)) return;
        const QString letra = ModNumeracion::ObtieneLetraComprobante(Cfg(QStringLiteral("CONDIVA")), S(c.H("CondicionIva")));
        if (letra != QLatin1String("B") && !c.preciosFinales) return;
        // Column 30 is the price with VAT. With final prices the line's Impuestos are taken out:
        // 125 with 4 of taxes gives 121.
        if (c.ConvertirMoneda)
            c.P(30, c.convierte(c.L("Importe")));
        else if (c.preciosFinales)
            c.P(30, Num(D(c.L("Importe")) - D(c.L("Impuestos"))));
        else
            c.P(30, T(c.L("Importe")));
    });
}

// Price list, loan, deposit and the article's data.
void ClsCmnCptes::LlenaListaYArticulo(Carga& c)
{
    if (!c.compraTipo)
        c.paso([&] {
            c.P(14, T(c.L("PorcDto")));
            c.P(2, T(c.L("idLista")));
            const QString comodato = T(c.H("EnComodato"));
            // Any value other than 1, blank included, becomes 0.
            c.P(91, comodato.isEmpty() ? QStringLiteral("0") : (comodato == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0")));
            if (c.pideDeposito) c.P(6, T(c.L("IdDeposito")));
        });
    c.paso([&] {
        // The earlier search served to decide whether to drop the line; this one also records
        // whether there is an article row to read from.
        c.modoUN = 1;
        c.artEncontrado = BuscaArticulo(c.L("IdArticulo"), c.art, c.modoUN) && HayFila(c.art);
    });
    if (c.artEncontrado) {
        c.paso([&] {
            c.P(62, S(Db().DatosTabla(QStringLiteral("V_TA_TipoArticulo"), T(c.A("idTipo")), QStringLiteral("Descripcion"),
                                      QStringLiteral("IdTipo"), 8, QString(), true, false)));
        });
        c.paso([&] {
            c.P(63, T(c.A("Presentacion")));
            c.P(22, Bandera(c.A("UsaSerie")));
            c.P(23, Bandera(c.A("UsaLote")));
            // These settings force lot tracking whatever the article says, so they must come after
            // its own flag.
            if (ModCfgMasUsadas::gAsignaLoteIng || ModCfgMasUsadas::gAsignaLoteIngOP) c.P(23, QStringLiteral("-1"));
            c.P(49, Bandera(c.A("Perecedero")));
            // A starting coefficient of 1, which LlenaUnidadesYCostos replaces when the line's
            // unit differs from its base unit.
            c.P(10, QStringLiteral("1"));
            c.P(33, QStringLiteral("*"));
            c.P(64, Bandera(c.A("UsaTalle")));
            c.P(97, Bandera(c.A("PIDEEQUIVALENCIA")));
            c.P(79, Bandera(c.A("pesable")));
            c.P(80, T(c.A("codigobarra")));
            c.P(42, T(c.A("CuentaContable")));
            c.P(100, T(c.A("CodigoArtProveedor")));
        });
        c.paso([&] {
            c.P(36, S(c.L("AlicIVA")));
            // A zero rate on the line falls back on the general rate, or on the article's own for
            // orders in one program.
            if (U().ValorDouble(c.C(36)) == 0) {
                if (Igual(c.TC, "NP") && Igual(Programa(), "Venpor"))
                    c.P(36, T(c.A("TasaIVA")));
                else
                    c.P(36, Num(gPIVA));
            }
            // A credit note made from an FP takes the line's rate again, zero included, and so
            // undoes the fallback above.
            if (Igual(c.TC, "FP") && Igual(c.CpteDestino, "NCFP")) c.P(36, S(c.L("AlicIVA")));
        });
        // Stays in the voucher's currency even when the other prices are converted.
        c.paso([&] { c.P(81, T(c.L("Importe_S_IVA"))); });
    }
}

// Unit coefficient, base unit, presentation, cost and converted amounts.
void ClsCmnCptes::LlenaUnidadesYCostos(Carga& c)
{
    c.paso([&] {
        const QVariant ud = c.L("IdUnidad"), udBase = c.L("IdUnidadBase");
        // A coefficient is taken from the line only when both units are present and differ.
        const bool difieren = !Nulo(ud) && !Nulo(udBase) && !Igual(S(udBase), S(ud));
        // Purchases take the coefficient from Equiv_UDBase and sales from CantidadUd.
        if (c.compraTipo) {
            if (!Nulo(c.L("PorcDto"))) c.P(14, T(c.L("PorcDto")));
            if (!Nulo(c.L("Equiv_UDBase"))) {
                if (difieren) c.P(10, T(c.L("Equiv_UDBase")));
            } else {
                c.P(10, QStringLiteral("1"));
            }
        } else if (!Nulo(c.L("CantidadUd"))) {
            if (difieren) {
                c.P(10, T(c.L("CantidadUd")));
                // Quantity in base units: 5 boxes of 12 give 60.
                c.P(77, Num(D(c.L("CantidadUd")) * D(c.L("Cantidad"))));
            }
        } else {
            c.P(10, QStringLiteral("1"));
        }
    });
    // Without a base unit, the unit shown in column 5 stands in for it.
    c.paso([&] { c.P(44, Nulo(c.L("IdUnidadBase")) ? c.C(5) : T(c.L("IdUnidadBase"))); });
    c.paso([&] {
        // The line's presentation replaces the article's, which LlenaListaYArticulo put there.
        if (!Nulo(c.L("Presentacion"))) c.P(63, T(c.L("Presentacion")));
    });
    c.paso([&] {
        const bool conPrecioConIva = !c.C(30).trimmed().isEmpty();
        // With a VAT price the total is worked out from the quantity shown, as that may be less
        // than the stored one: 3 at 121 gives 363. Otherwise the stored Total is used.
        const double porPrecio = U().ValorDouble(c.C(8)) * U().ValorDouble(c.C(30));
        if (c.ConvertirMoneda) {
            c.P(41, c.convierte(c.L("Costo")));
            c.P(20, c.convierte(c.L("Importe_S_IVA")));
            c.P(43, c.convierte(c.L("Impuestos")));
            c.P(96, c.convierte(c.L("iTc")));
            // Column 30 was already converted when it was filled, so the product must not be
            // multiplied by the rate again.
            c.P(18, conPrecioConIva ? Num(porPrecio) : c.convierte(c.L("Total")));
        } else {
            // A purchase shows the article's present cost from the master, not the one stored on
            // the line.
            if (c.compraTipo)
                c.P(41, T(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), S(c.L("IdArticulo")), QStringLiteral("Costo"),
                                          QStringLiteral("IdArticulo"), 8, QString(), true, false)));
            else
                c.P(41, T(c.L("Costo")));
            c.P(20, T(c.L("Importe_S_IVA")));
            c.P(43, T(c.L("Impuestos")));
            c.P(96, T(c.L("iTc")));
            c.P(18, conPrecioConIva ? Num(porPrecio) : T(c.L("Total")));
        }
    });
}

// Final prices (sales lines, no conversion).
void ClsCmnCptes::LlenaPreciosFinales(Carga& c)
{
    // Adjusts the price and total that the earlier groups wrote, so it has to run after them.
    if (!c.ConvertirMoneda && !c.compraTipo) {
        const QVariant lista = c.L("idLista");
        if (!Nulo(lista)) {
            bool fin = false;
            c.paso([&] {
                Db().AbrirRecordset(QStringLiteral("SELECT CONIVA FROM VT_MA_PRECIOS_ARTICULOS with(nolock) WHERE IDARTICULO = %1 "
                                                   "AND IDLISTA = %2 AND TIPOLISTA = 'V'")
                                        .arg(Q(S(c.L("IdArticulo"))), Q(U().LimitaLargo(S(lista), 4))),
                                    c.listas);
                c.P(29, HayFila(c.listas) && Verdadero(c.listas->field(QStringLiteral("CONIVA"))) ? QStringLiteral("-1") : QStringLiteral("0"));
                // A credit note made from an FC keeps the price and total already loaded.
                fin = Igual(c.TC.trimmed(), "FC") && Igual(c.CpteDestino.trimmed(), "NC");
            });
            if (!fin)
                c.paso([&] {
                    const QVariant total = c.L("Total"), totalFinal = c.L("TotalFinal"), imp = c.L("Importe"), impSin = c.L("Importe_S_IVA");
                    // A final total larger than the total, with equal prices, shows that the
                    // stored price lacks VAT. Sizes are compared without sign, so negative lines
                    // qualify too.
                    if (c.preciosFinales && !Nulo(total) && !Nulo(totalFinal) && std::fabs(D(totalFinal)) > std::fabs(D(total))
                        && !Nulo(imp) && !Nulo(impSin) && D(imp) == D(impSin)) {
                        c.P(18, T(totalFinal));
                        // The unit price is worked back from the final total: 121 over 4 units
                        // gives 30.25.
                        c.P(17, Fmt(Num(Divide(D(totalFinal), D(c.L("Cantidad"))))));
                    }
                });
        } else if (c.preciosFinales) {
            c.paso([&] {
                const QVariant total = c.L("Total"), totalFinal = c.L("TotalFinal"), cantidad = c.L("Cantidad");
                if (!T(totalFinal).isEmpty()) {
                    c.P(18, T(totalFinal));
                    if (!Nulo(total) && D(total) > 0) {
                        // With a discount on the line, the price already in column 17 is kept.
                        if (!(D(c.L("PorcDto")) > 0)) c.P(17, Fmt(Num(Divide(D(total), D(cantidad)))));
                    } else if (!Nulo(cantidad) && D(cantidad) > 0) {
                        c.P(17, Fmt(Num(D(totalFinal) / D(cantidad))));
                    } else {
                        c.P(17, Fmt(T(totalFinal)));
                    }
                } else if (T(total).isEmpty() && Igual(c.TC, "NP")) {
                    // An order line with neither total gets price times stored quantity.
                    c.P(18, Fmt(Num(D(c.L("Importe")) * D(cantidad))));
                }
            });
        }
    }
}

// Lots, serials, exemption, VAT, line totals and what is still to apply.
void ClsCmnCptes::LlenaLotesYTotales(Carga& c)
{
    const bool tresmol = c.tresmol;

    // Taxes are per unit: a total of 100, taxes of 2 and 1 and a quantity of 3 give 100 + 6 + 3 =
    // 109. Columns 8, 18, 43 and 96 must be final by now.
    auto totalConImpuestos = [&] {
        const double q = U().ValorDouble(c.C(8));
        return VC(c.C(18)).toDouble() + VC(c.C(43)).toDouble() * q + VC(c.C(96)).toDouble() * q;
    };
    // Orders load no lot, serial or origin.
    if (!Igual(c.TC.trimmed(), "NP")) {
        c.paso([&] {
            c.P(24, T(c.L("Nro_Lote")));
            c.P(25, T(c.L("Nro_Serie")));
            c.P(40, T(c.L("ControladoPor")));
            c.P(39, T(c.L("IdOrigen")));
        });
        c.paso([&] {
            // A perishable purchase line without a lot takes it from the voucher's stock movement.
            // The flag in column 49 comes from the article, so an article that was not found does
            // not get here.
            if (c.C(49) == QLatin1String("-1") && c.compraTipo && c.C(24).trimmed().isEmpty())
                c.P(24, S(Db().DatosTabla(QStringLiteral("V_MV_STOCK"), U().LimitaLargo(c.C(0).trimmed(), 25), QStringLiteral("NROLOTE"),
                                          QStringLiteral("idarticulo"), 8,
                                          QStringLiteral("TC = %1 AND IDCOMPROBANTE = %2").arg(Q(c.TC), Q(c.SucNroLetra)), false,
                                          false)));
        });
    }
    c.paso([&] { c.P(19, Verdadero(c.L("Exento")) ? QStringLiteral("-1") : QStringLiteral("0")); });
    if (!c.compraTipo) {
        c.paso([&] {
            if (gEntregadoMostrador) c.P(9, S(c.L("EntregadoMOstrador")));
        });
        c.paso([&] {
            // A stored rate above zero replaces whatever column 36 holds; a zero leaves the
            // earlier fallback in place.
            if (VC(T(c.L("AlicIVA"))) > Currency()) c.P(36, T(c.L("AlicIVA")));
        });
        // Final prices already carry their taxes, so the total goes over unchanged.
        c.paso([&] { c.P(21, c.preciosFinales ? VC(c.C(18)).toString() : Num(totalConImpuestos())); });
    } else {
        c.paso([&] {
            const QVariant pl = c.L("Precio_Lista");
            if (!Nulo(pl)) c.P(82, c.ConvertirMoneda ? c.convierte(pl) : S(pl));
        });
        // For an FCC the stored total is used without adding taxes again.
        c.paso([&] { c.P(21, Igual(c.TC, "FCC") ? S(c.L("Total")) : Num(totalConImpuestos())); });
        c.paso([&] { c.P(78, S(c.L("CodigoArtProveedor"))); });
        c.paso([&] { c.P(117, (VC(c.C(8)) * VC(c.C(43))).toString()); });
        // Comes after columns 21 and 117, which it reads. In the example above, 109 less the 6 of
        // column 43 leaves 103.
        c.paso([&] { c.P(118, (VC(c.C(21)) - VC(c.C(117))).toString()); });
    }
    // Quantity still to be applied, which column 8 need not equal because of the unit and sign
    // rules there.
    c.paso([&] { c.P(26, tresmol ? Num(c.cantPend) : Num(D(c.L("Cantidad")) - c.cantAplic)); });
    c.paso([&] { c.P(72, c.SucNroLetra.trimmed()); });
}

// Timber measures and the merge of repeated pieces.
void ClsCmnCptes::LlenaMadera(Carga& c)
{
    KxFlexGrid* g = c.g2;

    if (ModCfgMasUsadas::gMaderera && !c.compraTipo) {
        bool porMedida = false;
        c.paso([&] {
            QString pm = T(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), T(c.L("IdArticulo")), QStringLiteral("PIDEMEDIDAS"),
                                           QStringLiteral("IDARTICULO"), 8, QString(), true, false));
            // An article without a value for PIDEMEDIDAS is taken as not sold by measure.
            if (pm.isEmpty()) pm = QStringLiteral("FALSO");
            porMedida = ModFormato::EsVerdadero(pm, true);
            c.P(86, porMedida ? QStringLiteral("1") : QStringLiteral("0"));
        });
        // Turns the text of a cell in the last row white and leaves its value there. It also moves
        // the grid's current cell.
        auto blanco = [&](int col) {
            g->setCol(col);
            g->setRow(g->Rows() - 1);
            g->setCellForeColor(QColor(255, 255, 255));
        };
        c.paso([&] {
            if (porMedida) {
                c.P(3, T(c.L("Espesor")));
                c.P(4, T(c.L("ancho")));
                c.P(70, T(c.L("IdUnidad")));
                // The coefficient is loaded from the line for the strip unit alone.
                if (Igual(c.C(5), ModCfgMasUsadas::gMadTiras))
                    c.P(10, T(c.L("Equiv_UDBase")));
                else
                    blanco(10);
            } else {
                blanco(3);
                blanco(4);
                blanco(10);
            }
        });
        c.paso([&] { c.P(15, T(c.L("Ud_Pr"))); });
        c.paso([&] { c.P(16, c.ConvertirMoneda ? c.convierte(c.L("Importe_Ud")) : T(c.L("Importe_Ud"))); });
        // Must follow the measures and the unit price, which the merge compares. It may change
        // fila, so the last columns are written to the merged row.
        UneMaderaRepetida(c);
    }
}

// Last columns: packages, kilograms, cubic metres, proforma and exempt marks, cost.
void ClsCmnCptes::LlenaUltimasColumnas(Carga& c)
{
    KxFlexGrid* g = c.g2;
    const QString& kg = c.kg;

    c.paso([&] {
        // The same test as the kilogram rule of LlenaCantidadesEImportes; change the two together.
        const bool kgPedido = Igual(T(c.L("TC")), "NP") && Igual(T(c.L("IdUnidadBase")), kg) && !Igual(T(c.L("IdUnidad")), kg)
                              && !c.esModificacion && !c.noConvertirBLaKG;
        c.P(66, kgPedido ? S(c.L("Equiv_UDBase")) : S(c.L("Cant_BL")));
    });
    c.paso([&] {
        c.P(67, S(c.L("CANT_KG")));
        c.P(65, S(c.L("CANT_M3")));
    });
    if (c.artEncontrado) {
        c.paso([&] {
            // These marks matter only when the destination is a proforma type.
            if (!Igual(c.CpteDestino, "FP") && !Igual(c.CpteDestino, "NCFP")) return;
            const QString abrev = T(c.A("Descripabrev"));
            // "PROFORMA" alone marks the line as exempt, while "PROFORMA10.5" puts 10.5 in column
            // 36 as its rate.
            if (Igual(abrev, "PROFORMA"))
                c.P(19, QStringLiteral("1"));
            else if (abrev.size() > 8 && Igual(abrev.left(8), "PROFORMA"))
                c.P(36, abrev.mid(8));
        });
        c.paso([&] {
            // Needs both the customer's IVA condition 3 and an article marked EXENTO LEY.
            if (T(c.H("CondicionIva")) == QLatin1String("3") && Igual(T(c.A("procedencia")), "EXENTO LEY")) c.P(19, QStringLiteral("1"));
        });
    }
    c.paso([&] {
        // An order line without cost takes the one in the article master. Column 41 must have been
        // filled first.
        if (Igual(S(c.L("TC")), "NP") && VC(c.C(41)) == Currency())
            c.P(41, S(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), S(c.L("IdArticulo")), QStringLiteral("Costo"),
                                      QStringLiteral("IdArticulo"), 8, QString(), true, false)));
    });
    c.paso([&] {
        // The unit rules read the grid's current row, which the timber columns may have moved.
        g->setRow(c.fila);
        FilaArticulos f(g);
        Stock::CompletaCantidadesEquivalentes(f);
    });
    c.paso([&] {
        // Repeated after the unit rules, so that with the packages setting on, column 66 ends with
        // the line's own Cant_BL.
        if (c.pideBultos) c.P(66, S(c.L("Cant_BL")));
    });
}

// Compares the row just filled with those above it. If one has the same code, unit, thickness,
// width and unit price, quantities and totals are added, prices and costs are averaged by
// quantity, and the new row is removed. Without a match nothing changes.
void ClsCmnCptes::UneMaderaRepetida(Carga& c)
{
    KxFlexGrid* g = c.g2;
    const int n = g->Rows() - 1;
    const int hasta = g->Rows() - 2;
    auto igual = [&](int i, int col) { return Igual(g->TextMatrix(i, col).trimmed(), g->TextMatrix(n, col).trimmed()); };
    // Row 0 is left out, and the search stops at the first match.
    int i = 1;
    for (; i <= hasta; ++i)
        if (igual(i, 0) && igual(i, 5) && g->TextMatrix(n, 0).trimmed() != QLatin1String("*") && igual(i, 3) && igual(i, 4)
            && igual(i, 16))
            break;
    if (i > hasta) return;
    auto cur = [&](int fila, int col) { return VC(g->TextMatrix(fila, col)); };
    auto dbl = [&](int fila, int col) { return U().ValorDouble(g->TextMatrix(fila, col)); };
    c.paso([&] {
        // Coefficient averaged by quantity: 2 pieces of 3 and 6 of 4 give (6 + 24) / 8 = 3.75.
        const double suma = U().ValorDouble(Num(dbl(i, 10) * dbl(i, 8) + dbl(n, 10) * dbl(n, 8)));
        g->setTextMatrix(i, 10, Num(Divide(suma, dbl(i, 8) + dbl(n, 8))));
    });
    c.paso([&] { g->setTextMatrix(i, 87, cur(i, 10).toString()); });
    c.paso([&] { g->setTextMatrix(i, 12, (cur(i, 12) + cur(n, 12)).toString()); });
    // Both quantities are read before column 8 is overwritten, since every average below is
    // weighted with them.
    const Currency qi = cur(i, 8), qn = cur(n, 8);
    // Prices of 10 for 2 pieces and 14 for 6 give 104 / 8 = 13. Quantities that cancel out raise
    // the division error.
    auto promedio = [&](int col) { return Divide((cur(i, col) * qi + cur(n, col) * qn).toDouble(), (qi + qn).toDouble()); };
    Currency precio, total, cantidad, final_;
    double c41 = 0, c43 = 0, c96 = 0;
    c.paso([&] { precio = Currency::fromDouble(promedio(17)); });
    c.paso([&] {
        total = cur(i, 18) + cur(n, 18);
        cantidad = qi + qn;
        final_ = cur(i, 21) + cur(n, 21);
    });
    c.paso([&] { c41 = promedio(41); });
    c.paso([&] { c43 = promedio(43); });
    c.paso([&] { c96 = promedio(96); });
    // Written once all the averages are known; an earlier write to column 8 would not change qi,
    // but it keeps reading and writing apart.
    g->setTextMatrix(i, 8, cantidad.toString());
    g->setTextMatrix(i, 17, precio.toString());
    g->setTextMatrix(i, 18, total.toString());
    g->setTextMatrix(i, 41, Num(c41));
    g->setTextMatrix(i, 43, Num(c43));
    g->setTextMatrix(i, 96, Num(c96));
    g->setTextMatrix(i, 21, final_.toString());
    // The price without VAT takes the same averaged price as column 17.
    g->setTextMatrix(i, 20, precio.toString());
    // Removes the new row, now contained in row i. The next line will add its own.
    g->setRows(g->Rows() - 1);
    // The line's remaining columns go to the row that received it.
    c.fila = i;
}
