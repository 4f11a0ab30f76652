// Stock posting of a saved voucher: the voucher type's sign, the passes over the article grid,
// one V_MV_STOCK row per movement item (line, serial, batch or batch quantity), run at once or
// collected into the caller's script.

#include "ClsCmnCptes.h"
#include "ClsCmnCptesAyudas.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <limits>
#include <utility>
#include "Breves.h"

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModCuentas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ModArticulos.h"
#include "ModNumeracion.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "articles/rules/SerieLote.h"
#include "articles/rules/Stock.h"

namespace {

using CptesAyudas::Db;
using CptesAyudas::EnLista;
using CptesAyudas::U;
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
// The text goes through ValorCurrency first, so the literal has the precision of a Currency. Nro
// below writes a double as it stands, which suits figures already computed in this file.
QString NroTxt(const QString& s) { return DB_Dll::SQLValue(U().ValorCurrency(s).toDouble(), QStringLiteral("@")); }
QString Nro(double v) { return DB_Dll::SQLValue(v, QStringLiteral("@")); }
// Trimming removes the space character only.
QString Recorta(const QString& s)
{
    // a and b bound a half-open range that shrinks from both ends: for "  ab " a stops at 2 and b
    // at 4, and mid(2, 2) gives "ab". A text of spaces alone ends with a equal to b and comes back
    // empty, so callers can test the result with isEmpty. Tabs and line breaks stay.
    int a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}
QString Ajusta(const QString& s, int largo) { return U().LimitaLargo(s, largo); }
QString SinApostrofes(const QString& s) { return U().QuitaCaracteres(s, QStringLiteral("'")); }
bool Verdadero(const QString& celda) { return ModFormato::EsVerdadero(Recorta(celda), true); }
void Eventos() { QCoreApplication::processEvents(); }
// Splits one item of a serial and batch list: the batch stands before this character and the
// serial after it. AntesMarca and TrasMarca take the two halves.
const QChar kMarca(0xFF);

// Whole number with halves to the even neighbour, times the sign, kept in 32 bits.
double Bultos(const QString& celda, int signo)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4; with sign -1 they end as -2 and
    // -4. The range is tested before the sign is applied, and the product is a double, so the
    // multiplication itself cannot overflow an integer.
    const double r = std::nearbyint(U().ValorDouble(celda));
    if (r > std::numeric_limits<std::int32_t>::max() || r < std::numeric_limits<std::int32_t>::min())
        throw ProgramError(6, QStringLiteral("Desbordamiento"));
    return r * signo;
}

// Feeds the shared list ModSQL::gCamposSQL, which ActualizaBuchon clears and fills. Inside
// PosteoStock the member of the same name hides this one, so the stock rows go to their own list
// instead.
void Par(const QString& campo, const QString& valor)
{
    ModSQL::gCamposSQL.append({campo, valor});
}

// A transaction of the main connection for the life of one posting; rolled back unless confirmed.
// Without a connection (script mode) it does nothing: the caller runs the script.
class Transaccion {
public:
    explicit Transaccion(DbProviderPtr c) : m_c(std::move(c))
    {
        if (m_c) m_c->beginTransaction();
    }
    ~Transaccion() { Deshace(); }
    void Confirma()
    {
        if (!m_c) return;
        // The member is emptied before the commit, so Deshace and the destructor find a null
        // connection afterwards and return at once. A confirmed posting is therefore not followed
        // by a rollback when the object goes out of scope.
        DbProviderPtr c = std::exchange(m_c, nullptr);
        c->commitTransaction();
    }
    // May be called more than once: the first call takes the connection out of the member and
    // later ones do nothing. That lets the posting roll back before it shows a message, with the
    // destructor still running afterwards.
    void Deshace()
    {
        if (!m_c) return;
        DbProviderPtr c = std::exchange(m_c, nullptr);
        // This also runs from the destructor, where an exception that escaped would end the
        // program, so a ProgramError from the rollback is swallowed. When the rollback follows an
        // earlier error, that first error stays the one reported.
        try {
            c->rollbackTransaction();
        } catch (const ProgramError&) {
        }
    }

private:
    DbProviderPtr m_c;
};
// A grid line's item j of a pipe list, trimmed and fitted to 25.
QString Item25(const QString& lista, int j) { return Ajusta(Recorta(SerieLote::ExtraeSerieLote(lista, j)), 25); }
// A text without the mark counts wholly as batch: "L1" gives "L1" here and an empty text from
// TrasMarca. With the mark between L1 and S9 the two functions give "L1" and "S9".
QString AntesMarca(const QString& s)
{
    const int p = s.indexOf(kMarca);
    return p < 0 ? s : s.left(p);
}
QString TrasMarca(const QString& s)
{
    const int p = s.indexOf(kMarca);
    return p < 0 ? QString() : s.mid(p + 1);
}

} // namespace

// Gives the sign a voucher type has in the VAT book (LibroIVA) or in stock. Zero comes back solely
// when the type has no row in V_TA_CPTE, after the operator is told; a type that exists but
// settles nothing ends as 1. preparaArgumentos relies on that difference and turns the zero into
// -1.
std::int16_t ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA)
{
    // Settled before the query, so these types need no row in the table when the VAT book asks.
    if (LibroIVA && EnLista(TC, {"NC", "ENC"})) return -1;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO=") +
                            Q(Ajusta(Recorta(TC), 4)),
                        rs);
    if (!HayFila(rs)) {
        Db().CierraRecordset(rs);
        TellAfterWrite(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                       MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        return 0;
    }
    std::int16_t signo = 0;
    // For the VAT book the code outranks the table: ND depends on DebitoProveedor, and the listed
    // types are positive whatever Signo holds. For the remaining types the Signo column counts,
    // and when it is null the sign is derived from the voucher's system and side.
    if (LibroIVA) {
        const QVariant s = rs->field(QStringLiteral("Signo"));
        const bool nulo = !s.isValid() || s.isNull();
        if (Igual(TC, "ND"))
            signo = DebitoProveedor ? -1 : 1;
        else if (EnLista(TC, {"FCC", "NDC", "LNDC", "FC", "TK", "TKFC", "FP", "FPC"}))
            signo = 1;
        else if (nulo) {
            // Without a stored sign, the listed types are negative first. After them a Ventas type
            // on side H or a Compras type on side D is negative, and the rest are positive: Ventas
            // with D gives 1, Compras with D gives -1.
            const QString sis = U().ValorCampoTexto(rs->field(QStringLiteral("Sistema")));
            const QString dh = U().ValorCampoTexto(rs->field(QStringLiteral("DebeHaber")));
            if (EnLista(TC, {"NC", "NCC", "LNCC", "NCP", "NCCP"}))
                signo = -1;
            else if ((Igual(sis, "Ventas") && Igual(dh, "H")) || (Igual(sis, "Compras") && Igual(dh, "D")))
                signo = -1;
            else
                signo = 1;
        } else if (Igual(TC, "NC"))
            signo = -1;
        else
            signo = static_cast<std::int16_t>(U().ValorDouble(s));
    } else {
        // In stock the ES column decides, E for entry and S for exit. The two lists serve types
        // where it holds something else, and a type in neither list leaves signo at 0, which the
        // return turns into 1.
        const QString es = U().ValorCampoTexto(rs->field(QStringLiteral("ES")));
        if (Igual(es, "E"))
            signo = 1;
        else if (Igual(es, "S"))
            signo = -1;
        else if (EnLista(TC, {"IR", "AJP", "FCC", "NDC", "LNDC", "FPC", "NC", "RMC"}))
            signo = 1;
        else if (EnLista(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "LNCC", "RM", "TR"}))
            signo = -1;
    }
    Db().CierraRecordset(rs);
    return signo == 0 ? 1 : signo;
}

// Tells whether stock already holds rows of type spnl that name this voucher as their origin. For
// a production order this cuts the posting down to one pass and lets a negative quantity end a
// line.
bool ClsCmnCptes::TieneSPNL(const QString& Tcp, const QString& IdCptep)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("Select * from v_mv_stock where tc = 'spnl' and tc_origen = ") + Q(Tcp) +
                            QStringLiteral(" and idcomprobante_origen = ") + Q(IdCptep),
                        rs);
    const bool hay = HayFila(rs);
    Db().CierraRecordset(rs);
    return hay;
}

QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion) const
{
    return SerieLote::ExtraeSerieLote(Serie_Lote, QuePosicion);
}

// Counts the items of a serial list or, when that text is empty, of a batch list; both empty give
// 0. When serials are given the batch text is not looked at, since the batches are replaced by as
// many blanks as there are serials.
long ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar) const
{
    QStringList series = SerieLote::DescomponeSerieLote(PipeSeries);
    QStringList lotes = SerieLote::DescomponeSerieLote(PIPELotes);
    if (!PipeSeries.isEmpty())
        lotes = QStringList(series.size(), QString());
    else if (!PIPELotes.isEmpty())
        series = QStringList(lotes.size(), QString());
    else
        return 0;
    // Returns one less than the number of parts, blanks and repeats included. The counting below
    // drops both: the parts A1, a1, blank and B2 give 3 here and 2 there.
    if (SinConsolidar) return series.size() - 1;
    QStringList vistos;
    for (int i = 0; i < series.size(); ++i) {
        const QString par = Recorta(series.at(i)) + QLatin1Char('|') + Recorta(lotes.value(i));
        // A pair of two blanks is just the separator, so removing the bar and trimming leaves
        // nothing. Without this test, a blank part of the list would count as an item and
        // posteaLinea would ask for one row too many.
        if (Recorta(U().QuitaCaracteres(par, QStringLiteral("|"))).isEmpty()) continue;
        if (vistos.contains(par, Qt::CaseInsensitive)) continue;
        vistos << par;
    }
    return vistos.size();
}

// The arguments of one posting run, as ActualizaStock takes them.
struct ClsCmnCptes::ArgumentosStock {
    KxFlexGrid* grid;
    const QString& TC;
    const QString& SucNroLetra;
    const QString& IdComplemento;
    QString& Fecha;
    QString& IdDeposito;
    QString& IdDepositoDestino;
    QString& IdMotivoStock;
    QString& TcOrigen;
    QString& ComprobanteOrigen;
    bool& EsTransferencia;
    QString& Cuenta;
    bool& GeneraSentenciaSQL;
    QString& SqlTemp;
    bool& HayError;
    QString& IdTecnico;
    QString& LoteFijo;
    QString& Aduana;
    QString& LoteOrigen;
    std::int16_t& SignoRemota;
    QString& IdVendedor;
    float& SecuenciaFija;
    QString& ArtMoneda;
    Currency& ArtCotizacion;
};

// Takes a snapshot of the arguments and the grid, then lets RunWriteAction run
// actualizaStockUnaVez as often as needed, putting the snapshot back before every run after the
// first. HayError is not in the snapshot because each run clears it at its start.
void ClsCmnCptes::ActualizaStock(KxFlexGrid* MSFlexGrid2, const QString& TC, const QString& SucNroLetra,
                                 const QString& IdComplemento, QString& Fecha, QString& IdDeposito,
                                 QString& IdDepositoDestino, QString& IdMotivoStock, QString& TcOrigen,
                                 QString& ComprobanteOrigen, bool& EsTransferencia, QString& Cuenta,
                                 bool& GeneraSentenciaSQL, QString& SqlTemp, bool& HayError, QString& IdTecnico,
                                 QString& LoteFijo, QString& Aduana, QString& LoteOrigen, std::int16_t& SignoRemota,
                                 bool& MuestraCartel, QString& IdVendedor, float& SecuenciaFija, QString& ArtMoneda,
                                 Currency& ArtCotizacion)
{
    // A row that fails inside the posting's transaction undoes it before its question: Retry posts
    // the voucher again from its start, Ignore posts it again without that row. Each run starts
    // from what the caller handed over, the grid's cells included. What a row only tells waits for
    // the posting's end.
    const TellsAfterWrite avisos;
    // Paired by position with the saved texts in antes. A new text argument that the run rewrites
    // has to be added here, or a second run would start from the rewritten value.
    QString* textos[] = {&Fecha,     &IdDeposito, &IdDepositoDestino, &IdMotivoStock, &TcOrigen, &ComprobanteOrigen,
                         &Cuenta,    &SqlTemp,    &IdTecnico,         &LoteFijo,      &Aduana,   &LoteOrigen,
                         &IdVendedor, &ArtMoneda};
    QStringList antes;
    for (const QString* t : textos) antes << *t;
    const bool transferencia = EsTransferencia, sentencias = GeneraSentenciaSQL, cartel = MuestraCartel;
    const std::int16_t signo = SignoRemota;
    const float secuencia = SecuenciaFija;
    const Currency cotizacion = ArtCotizacion;
    // The whole grid is copied because a run writes into it: cells 10, 11, 64, 77 and 79 of a line
    // may be filled or replaced while its rows are built.
    QVector<QStringList> celdas;
    for (int r = 0; MSFlexGrid2 && r < MSFlexGrid2->Rows(); ++r) {
        QStringList fila;
        for (int c = 0; c < MSFlexGrid2->Cols(); ++c) fila << MSFlexGrid2->TextMatrix(r, c);
        celdas << fila;
    }
    int corridas = 0;
    const bool hecha = RunWriteAction([&] {
        // Without the restore, a second run would quote a deposit already turned into an SQL
        // literal, and SqlTemp would still hold the rows of the abandoned run. The first run needs
        // no restore, as nothing has changed yet.
        if (corridas++ > 0) {
            for (int i = 0; i < antes.size(); ++i) *textos[i] = antes[i];
            EsTransferencia = transferencia;
            GeneraSentenciaSQL = sentencias;
            MuestraCartel = cartel;
            SignoRemota = signo;
            SecuenciaFija = secuencia;
            ArtCotizacion = cotizacion;
            // Bounded by the copy and by the grid as it is now, so the loop stays inside both
            // should their sizes differ.
            for (int r = 0; MSFlexGrid2 && r < celdas.size() && r < MSFlexGrid2->Rows(); ++r)
                for (int c = 0; c < celdas[r].size() && c < MSFlexGrid2->Cols(); ++c) MSFlexGrid2->setTextMatrix(r, c, celdas[r][c]);
        }
        actualizaStockUnaVez({MSFlexGrid2, TC, SucNroLetra, IdComplemento, Fecha, IdDeposito, IdDepositoDestino,
                              IdMotivoStock, TcOrigen, ComprobanteOrigen, EsTransferencia, Cuenta, GeneraSentenciaSQL,
                              SqlTemp, HayError, IdTecnico, LoteFijo, Aduana, LoteOrigen, SignoRemota, IdVendedor,
                              SecuenciaFija, ArtMoneda, ArtCotizacion});
    });
    // Covers a write action that ended without completing, in which case the flag may still be
    // false from the start of the last run.
    if (!hecha) HayError = true;
}

// One run of the posting: the arguments, some rewritten as the run prepares them (the caller
// restores them before another run), and what the run carries from one row to the next. A step
// that meets a refused statement returns false; the run then undoes everything.
struct ClsCmnCptes::PosteoStock : ClsCmnCptes::ArgumentosStock {
    PosteoStock(ClsCmnCptes& c, const ArgumentosStock& a) : ArgumentosStock(a), cptes(c) {}

    ClsCmnCptes& cptes;
    // Settings, and what the arguments say of the voucher.
    bool cargaInsumos = false, loteAutoIng = false, loteAutoOp = false, confirmaUdEquiv = false;
    // The Cuenta argument as the caller gave it, compared with the CuentaCtroDist setting when
    // asientoDelComprobante picks the kind of entry.
    QString cuentaCopia;
    // Set when the argument reads ELDELGRID. The value then comes from the line being posted, cell
    // 37 for the origin type and voucher and cell 89 for the motive, and is rewritten row by row.
    bool marcaTcOrigen = false, marcaCpteOrigen = false, marcaMotivo = false;
    bool esOP = false, tieneSpnl = false, esCompras = false;
    // The sign of the pass, how many passes, the running sequence number.
    int signo = 0;
    int pasadas = 1;
    // The number last used, not the next one: posteaLinea and filaEgreso add one before they build
    // a row. A skipped item takes its one off again, which keeps the numbers running without gaps
    // across skipped items.
    double secuencia = 0;
    QString depositoLinea;
    // Turns true at the first posted line whose cell 91 is 1 and stays so for the rest of the run.
    // The closing entry of an RM voucher depends on it.
    bool comodato = false;
    // Each statement is built in a pair list of its own: the window events that run while a row
    // is built cannot reach it.
    QVector<ModSQL::ParCampoValor> pares;

    // A grid line as a pass posts it.
    struct Linea {
        int r = 0;
        QString articulo;
        bool c64 = false, c22 = false, c23 = false;
        // How many items the line's lists hold. Zero still yields one row, because posteaLinea
        // builds an item before it asks whether another follows.
        long n = 0;
        double cantLinea = 0;
        // An item without a batch of its own keeps the one before it.
        QString lote;
        // The line's stock-cost entry values the whole line: it goes with the line's first
        // row only, or a line of several serials would be valued once per serial.
        bool conAsiento = false;
    };
    // One movement item of a line, skipped when it moves nothing.
    struct Item {
        QString serie;
        double cant = 0;
        bool saltar = false;
    };
    // A grid line whose article is made of inputs, as the production-egress voucher takes it out.
    struct LineaInsumos {
        int r = 0;
        QString articulo;
        // Cell 8, or cell 77 when the inputs go by percentage and that cell is above zero.
        double cantLinea = 0;
        QString udLinea;
        bool porcentaje = false;
        // The sign of the input rows. The row of the article itself, written in percentage mode,
        // takes the opposite one.
        int sgn = 0;
        bool destinoPasada = false;
    };

    QString G(int r, int c) const { return grid->TextMatrix(r, c); }
    void SetG(int r, int c, const QString& t) { grid->setTextMatrix(r, c, t); }
    // Hides the function of the same name above, so code inside this struct cannot add to the
    // shared list by mistake.
    void Par(const QString& campo, const QString& valor) { pares.append({campo, valor}); }

    void preparaArgumentos();
    void preparaPasadas();
    bool posteaPasadas(const StepRunner::Treatment& trata);
    Linea lineaDe(int r) const;
    bool posteaLinea(int pasada, Linea& l, const StepRunner::Treatment& trata);
    Item itemDe(Linea& l, int j);
    bool escribeFila(int pasada, Linea& l, const Item& it);
    void paresDeLugarYArticulo(int pasada, const Linea& l, const Item& it);
    double cantidadDeFila(const Linea& l, const Item& it, bool conLoteOSerie);
    void paresDeUnidadBase(const Linea& l, double cantidad, bool conLoteOSerie);
    void paresDeImportesYOrigen(const Linea& l);
    void parCaja();
    void parCuentaProveedor(const QString& articulo);
    void parMotivo();
    bool descargaInsumos(int sgn, bool destinoPasada);
    bool egresaInsumos(const LineaInsumos& li, const QVector<RT_ARTICULOS::LoteAsignado>& insumos, const QString& nroPE);
    bool filaEgreso(const LineaInsumos& li, const QString& nroPE, const QString& idArt, const QString& desc,
                    const QString* lote, const QString& unidad, double cantUd, const QString& udBase, double equiv,
                    double cantidad, const QString& cuentaDe, double costo);
    void numeraEgreso(const QString& nroPE);
    void asientoDelComprobante();
};

// One complete attempt: it prepares the arguments, posts the grid, discharges the inputs, adds the
// closing entry in script mode and confirms. Each way out other than the confirmation leaves
// HayError true and, in run mode, nothing written by the transaction.
void ClsCmnCptes::actualizaStockUnaVez(const ArgumentosStock& a)
{
    a.HayError = false;
    // Checked before the transaction opens, so this early return has nothing to undo. The unit is
    // written into the rows of both the voucher and the production egress.
    if (Recorta(ModCfgMasUsadas::gUNegocio).isEmpty()) {
        MsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el usuario tiene asignado una "
                              "unidad de negocio"),
               MsgBoxStyle::Critical, QStringLiteral("Atencion!"));
        a.HayError = true;
        return;
    }
    PosteoStock p(*this, a);
    // Run mode writes the whole posting, from the first row to the discharge, in one transaction:
    // a refused row leaves nothing of the voucher in stock.
    Transaccion transaccion(p.GeneraSentenciaSQL ? DbProviderPtr() : Db().gCnn);
    // A row that fails while it is built: 4 builds it again, 5 passes over it, anything else
    // ends the posting with nothing written.
    const StepRunner::Treatment trata = [](const ProgramError& e) {
        return Db().TratamientoErrores(e, 18, QStringLiteral("ActualizaStock"));
    };
    // The rollback comes before the message: a box waits for the operator, and an open transaction
    // would hold its locks on the stock table all that time.
    auto rechazada = [&] {
        transaccion.Deshace();
        MsgBox(Db().UltimoError.description(), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
        p.HayError = true;
    };

    try {
        p.preparaArgumentos();
        p.preparaPasadas();
        if (!p.posteaPasadas(trata)) {
            rechazada();
            return;
        }
        Eventos();
        // p.signo is what the last pass left behind, which for a voucher with a single ordinary
        // pass is its own sign. A transfer runs the discharge a second time with the sign turned
        // round, and the || skips that second call when the first was refused.
        if (!p.descargaInsumos(p.signo, p.pasadas == 2 && p.EsTransferencia) ||
            (p.EsTransferencia && !p.descargaInsumos(-p.signo, true))) {
            rechazada();
            return;
        }
        Eventos();
        // In run mode the stock-cost entry went out together with the first row of each line, so
        // adding it here as well would post it twice.
        if (p.GeneraSentenciaSQL) p.asientoDelComprobante();
        transaccion.Confirma();
    } catch (const StepAbandoned&) {
        // Reached when the treatment of a failed row ends the posting. The operator has already
        // been asked by then, so no further message is shown.
        transaccion.Deshace();
        p.HayError = true;
    } catch (const ProgramError& e) {
        transaccion.Deshace();
        Db().TratamientoErrores(e, 0, QStringLiteral("ActualizaStock"));
        p.HayError = true;
    }
}

// Settings, and the arguments in the form the rows take them: origin, sign, deposits, motive.
void ClsCmnCptes::PosteoStock::preparaArgumentos()
{
    cargaInsumos = Igual(Cfg(QStringLiteral("CargaInsumosProduccion")), "SI");
    loteAutoIng = Igual(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING")), "SI");
    loteAutoOp = Igual(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")), "SI");
    confirmaUdEquiv = Igual(Cfg(QStringLiteral("ConfirmaUDEquiv")), "SI");

    // Origin arguments.
    cuentaCopia = Cuenta;
    marcaTcOrigen = Igual(Recorta(TcOrigen), "ELDELGRID");
    // From here TcOrigen is a piece of SQL, either a quoted code or the bare word NULL. That is
    // why the purchase-order test further down compares it with the quotes included.
    if (!marcaTcOrigen) {
        const QString t = Ajusta(Recorta(TcOrigen), 4);
        TcOrigen = Recorta(t).isEmpty() ? QStringLiteral("NULL") : Q(t);
    }
    esOP = Igual(TC, "OP");
    // The stock query runs for production orders alone; for other types the && stops before it.
    tieneSpnl = esOP && cptes.TieneSPNL(TC, SucNroLetra);
    marcaCpteOrigen = Igual(Recorta(ComprobanteOrigen), "ELDELGRID");
    if (!marcaCpteOrigen)
        ComprobanteOrigen = Recorta(ComprobanteOrigen).isEmpty() ? QStringLiteral("NULL") : Q(ComprobanteOrigen);

    // Reception date of the purchase order the voucher comes from.
    const QString irOblig = Cfg(QStringLiteral("IR_Oblig"));
    // Applies to an FCC or RMC voucher that names a purchase order, unless the IR_Oblig setting is
    // true. A date already on the order is kept, because the UPDATE depends on finding it null. An
    // origin taken from the grid does not match here, as the argument then holds the marker text.
    if (EnLista(TC, {"FCC", "RMC"}) && Igual(TcOrigen, "'OC'") && !ModFormato::EsVerdadero(Recorta(irOblig))) {
        Db().EjecutaConsultaSQL(QStringLiteral("if exists(select * from c_mv_cpte  with(nolock)  where TC=") +
                                TcOrigen + QStringLiteral(" and IDCOMPROBANTE=") + ComprobanteOrigen +
                                QStringLiteral(" and fecharecepcion is null)  UPDATE c_mv_cpte set FechaRecepcion=") +
                                Q(Fecha) + QStringLiteral(" where TC=") + TcOrigen +
                                QStringLiteral(" and IDCOMPROBANTE=") + ComprobanteOrigen);
    }

    // Sign.
    signo = SignoRemota != 0 ? SignoRemota : cptes.ObtieneSignoComprobante(TC, false);
    if (signo == 0) signo = -1;
    // Asked once per run, so the lines that fall back on LoteFijo share one new batch number. It
    // replaces a LoteFijo the caller may have passed, and happens just for entries.
    if (signo == 1 && (loteAutoIng || (esOP && loteAutoOp))) LoteFijo = cptes.ObtieneLoteAutomatico();
    Eventos();

    // Voucher system.
    const QString sistema = Recorta(U().ValorCampoTexto(
        Db().DatosTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8,
                        QString(), true, false)));
    // Rows of a purchase voucher are written without the IdComplemento column, both in its own
    // posting and in the production egress.
    esCompras = Igual(sistema, "COMPRAS");

    // Deposit and motive.
    if (!Igual(Recorta(IdDeposito), "ELDELGRID")) {
        if (!Recorta(IdDeposito).isEmpty())
            IdDeposito = Q(Ajusta(Recorta(IdDeposito), 4));
        else {
            QString def = Cfg(QStringLiteral("DepositoDefault"));
            if (def.isEmpty()) def = QStringLiteral(" ");
            IdDeposito = Q(Ajusta(def, 4));
        }
    }
    marcaMotivo = Igual(Recorta(IdMotivoStock), "ELDELGRID");
    if (!marcaMotivo) {
        IdMotivoStock = SinApostrofes(IdMotivoStock);
        // Three cases: an empty motive takes the MotivoStockDefault setting, one made of spaces
        // becomes NULL, and a real one is fitted to 4 and quoted. Apostrophes are removed first so
        // that a motive that arrives quoted is not quoted twice.
        if (IdMotivoStock.isEmpty()) {
            QString def = Cfg(QStringLiteral("MotivoStockDefault"));
            if (def.isEmpty()) def = QStringLiteral(" ");
            IdMotivoStock = Q(Ajusta(def, 4));
        } else if (Recorta(IdMotivoStock).isEmpty())
            IdMotivoStock = QStringLiteral("NULL");
        else
            IdMotivoStock = Q(Ajusta(IdMotivoStock, 4));
    }
    IdDepositoDestino = Recorta(IdDepositoDestino).isEmpty() ? QStringLiteral("NULL")
                                                             : Q(Ajusta(Recorta(IdDepositoDestino), 4));
}

// Passes and the running sequence number: a transfer (and a production order) posts its lines
// twice, out and in; a production order goes on from the voucher's last sequence.
void ClsCmnCptes::PosteoStock::preparaPasadas()
{
    // A transfer leaves one deposit and enters another, and a production order takes some lines in
    // and others out, so both need two passes. An order that already has spnl rows in stock keeps
    // the first pass alone.
    pasadas = (EsTransferencia || esOP) ? 2 : 1;
    if (esOP && tieneSpnl) pasadas = 1;
    // A fixed sequence of 10 gives the first row number 11, because posteaLinea adds one before it
    // writes.
    secuencia = SecuenciaFija > 0 ? SecuenciaFija : 0;
    if (esOP) {
        IdDepositoDestino = IdDeposito;
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = ") +
                                Q(Ajusta(Recorta(TC), 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                Q(SucNroLetra),
                            rs);
        secuencia = HayFila(rs) ? U().ValorDouble(U().ValorCampo(rs->field(QStringLiteral("MAX_SECUENCIA")))) : 0;
        Db().CierraRecordset(rs);
        // With a highest number of 12 this leaves 13, and the first new row gets 14 after the
        // increment in posteaLinea. With no earlier rows it stays 0 and the first row gets 1.
        if (secuencia != 0) secuencia += 1;
    }
}

bool ClsCmnCptes::PosteoStock::posteaPasadas(const StepRunner::Treatment& trata)
{
    // Kept apart because the loop overwrites signo, which the row builders read. A transfer goes
    // out first and in second; a production order goes in first and out second.
    const int signoVoucher = signo;
    for (int pasada = 1; pasada <= pasadas; ++pasada) {
        if (EsTransferencia)
            signo = pasada == 1 ? -1 : 1;
        else if (esOP)
            signo = pasada == 1 ? 1 : -1;
        else
            signo = signoVoucher;
        const int filas = grid->Rows();
        // Row 0 of the grid is not posted.
        for (int r = 1; r <= filas - 1; ++r) {
            if (G(r, 0).isEmpty()) continue;
            // A line counts if it has a quantity in cell 8 or packages in cell 66. One with
            // packages alone is still posted, with quantity zero where nothing else supplies one.
            if (U().ValorCurrency(G(r, 8)).toDouble() == 0 && U().ValorCurrency(G(r, 66)).toDouble() == 0) continue;
            // Cell 31 splits a production order's lines between the passes: those holding exactly
            // -1 as text enter in the first, the others leave in the second. Each line is thus
            // posted at most once, unlike a transfer's, which are posted in both.
            if (esOP &&
                ((pasada == 1 && G(r, 31) != QLatin1String("-1")) || (pasada == 2 && G(r, 31) == QLatin1String("-1"))))
                continue;
            Linea l = lineaDe(r);
            if (!posteaLinea(pasada, l, trata)) return false;
        }
    }
    return true;
}

// The line's article, its serial and batch flags and how many items its lists hold.
ClsCmnCptes::PosteoStock::Linea ClsCmnCptes::PosteoStock::lineaDe(int r) const
{
    Linea l;
    l.r = r;
    l.articulo = Recorta(G(r, 0));
    l.c64 = Verdadero(G(r, 64));
    l.c22 = Verdadero(G(r, 22));
    l.c23 = Verdadero(G(r, 23));
    // Which list is counted depends on the sign. An exit counts cell 24; an entry does too when
    // cell 64 is set or the voucher is a transfer, as the last two terms of the test together
    // cover any transfer. Other entries count the serials of cell 25, or the batches of cell 24
    // when there are none, with repeats kept if cell 22 is set.
    if (signo == 1) {
        if (l.c64 || (l.c22 && EsTransferencia) || (!l.c22 && EsTransferencia))
            l.n = cptes.Cuenta_Series_Lotes(G(r, 24), QString(), false);
        else
            l.n = cptes.Cuenta_Series_Lotes(G(r, 25), G(r, 24), l.c22);
    } else
        l.n = cptes.Cuenta_Series_Lotes(G(r, 24), QString(), false);
    l.cantLinea = U().ValorCurrency(G(r, 8)).toDouble();
    return l;
}

// The line's items, one row each; false when a row was refused.
bool ClsCmnCptes::PosteoStock::posteaLinea(int pasada, Linea& l, const StepRunner::Treatment& trata)
{
    int j = 0;
    while (true) {
        // The number is taken before the item is known to need a row, and is handed back further
        // down if none was written.
        secuencia += 1;
        ++j;
        const Item it = itemDe(l, j);
        if (!it.saltar && esOP && tieneSpnl && it.cant < 0) break;
        Eventos();
        bool refusada = false, escrita = false;
        // The lambda may run again when the operator chooses to retry, so escribeFila has to build
        // its row from nothing each time. When the row is passed over instead, escrita stays false
        // and the line goes on with its next item.
        if (!it.saltar) RunTreatedStep(trata, [&] {
            refusada = !escribeFila(pasada, l, it);
            escrita = true;
        });
        Eventos();
        if (refusada) return false;
        // A skipped item, or one whose row was passed over, gives its number back.
        if (!escrita) secuencia -= 1;
        // Further items of the line.
        bool otro;
        // A count of 0 or 1 means a single row. Lines under cell 64 or 22, and exits, go through
        // their n items. The remaining entries are also held by the quantity of the line: three
        // items with quantity 2 stop after the second.
        if (signo == 1 && (l.c64 || l.c22))
            otro = j < l.n && l.n > 1;
        else if (signo == 1)
            otro = j < l.cantLinea && l.n > 1 && j <= l.n;
        else
            otro = j < l.n && l.n > 1;
        if (!otro) break;
    }
    return true;
}

// Item j of the line: its batch (kept in the line), serial and quantity, by the line's lists.
ClsCmnCptes::PosteoStock::Item ClsCmnCptes::PosteoStock::itemDe(Linea& l, int j)
{
    const int r = l.r;
    const bool c64 = l.c64, c22 = l.c22, c23 = l.c23;
    QString& lote = l.lote;
    Item it;
    // Starting value for lines without lists: the whole quantity of the line. The branches below
    // replace it when the lists give the item a quantity of its own.
    it.cant = U().ValorDouble(G(r, 8));
    QString& serie = it.serie;
    double& cantItem = it.cant;
    bool& saltar = it.saltar;
    if (signo == 1) {
        lote = Item25(G(r, 24), j);
        serie = Item25(G(r, 25), j);
        // With cell 49 true, cell 24 is one batch and not a list, so it is taken whole for the
        // item, or LoteFijo when it is blank. The quantity stays that of the line.
        const QString c49 = Recorta(G(r, 49)).isEmpty() ? QStringLiteral("0") : G(r, 49);
        if (ModFormato::EsVerdadero(c49, true)) {
            lote = Ajusta(Recorta(G(r, 24)), 25);
            if (lote.isEmpty() && !Recorta(LoteFijo).isEmpty()) lote = Ajusta(Recorta(LoteFijo), 25);
        } else if (c64) {
            // Under cell 64 the lists run in parallel, batches in cell 24 and their quantities in
            // cell 25. The serial read above from cell 25 was really a quantity, hence it is
            // cleared.
            const QString s = SerieLote::ExtraeSerieLote(G(r, 24), j);
            if (!s.isEmpty()) {
                lote = Ajusta(Recorta(AntesMarca(s)), 25);
                serie.clear();
                cantItem = U().ValorDouble(SerieLote::ExtraeSerieLote(G(r, 25), j));
                if (cantItem == 0) saltar = true;
            }
        } else {
            if (lote.contains(kMarca)) lote = Ajusta(Recorta(lote.left(lote.size() - 1)), 25);
            if (lote.isEmpty() && !Recorta(LoteFijo).isEmpty()) lote = Ajusta(Recorta(LoteFijo), 25);
            // Cell 22 marks lines whose items pair a batch with a serial. Outside a transfer they
            // come from cell 25 and count 1 apiece: L1, the mark and S9 give batch L1, serial S9,
            // quantity 1. In a transfer the pairs are in cell 24, and cell 25 holds the
            // quantities.
            if (c22) {
                const QString s = SerieLote::ExtraeSerieLote(G(r, EsTransferencia ? 24 : 25), j);
                if (!s.isEmpty()) {
                    if (s.contains(kMarca)) {
                        lote = AntesMarca(s);
                        serie = TrasMarca(s);
                    }
                    lote = Ajusta(Recorta(lote), 25);
                    serie = Ajusta(Recorta(serie), 25);
                    cantItem = EsTransferencia ? U().ValorDouble(SerieLote::ExtraeSerieLote(G(r, 25), j)) : 1;
                    if (cantItem == 0) saltar = true;
                }
            } else if (LoteFijo.isEmpty()) {
                // The first item normally keeps the quantity of the line, later ones read theirs
                // from cell 25. In a transfer with cell 23 set, the first reads its own as well.
                if (j > 1 || (EsTransferencia && c23 && !c22))
                    cantItem = U().ValorDouble(SerieLote::ExtraeSerieLote(G(r, 25), j));
                // A zero means different things here: under cell 23 the item moves nothing and is
                // skipped, while a plain line falls back on its full quantity.
                if (cantItem == 0) {
                    if (c64 || c22 || c23)
                        saltar = true;
                    else
                        cantItem = l.cantLinea;
                }
            }
        }
    } else {
        // The flag for this line was read earlier in lineaDe, so filling the cell does not change
        // how the present item is taken.
        if (G(r, 64).isEmpty()) SetG(r, 64, QStringLiteral("0"));
        if (c64) {
            lote = Item25(G(r, 24), j);
            if (!lote.isEmpty()) lote.chop(1);
            serie.clear();
            cantItem = U().ValorDouble(SerieLote::ExtraeSerieLote(G(r, 25), j));
            if (cantItem == 0) saltar = true;
        } else {
            // For an exit, each item of cell 24 names a batch and perhaps a serial, and cell 25
            // says how much of it leaves. With no item here the quantity of the line stands and
            // l.lote is left as it was.
            const QString s = SerieLote::ExtraeSerieLote(G(r, 24), j);
            if (!s.isEmpty()) {
                lote = Ajusta(Recorta(AntesMarca(s)), 25);
                serie = Ajusta(Recorta(TrasMarca(s)), 25);
                cantItem = U().ValorDouble(SerieLote::ExtraeSerieLote(G(r, 25), j));
                if (cantItem == 0) saltar = true;
            }
        }
    }
    return it;
}

// The item's V_MV_STOCK row, its columns in the order of the table, run with the line's
// stock-cost entry (or added to the script); false when it was refused.
bool ClsCmnCptes::PosteoStock::escribeFila(int pasada, Linea& l, const Item& it)
{
    const int r = l.r;
    // The list is emptied at the start because the same row can be built again after a failure;
    // otherwise its columns would appear twice in the INSERT.
    pares.clear();
    paresDeLugarYArticulo(pasada, l, it);

    const bool conLoteOSerie = !Recorta(l.lote).isEmpty() || !Recorta(it.serie).isEmpty();
    Eventos();
    // Must run before paresDeUnidadBase: on exits it may store the item's quantity in cell 77,
    // which the base-unit step then reads. It returns the amount without sign, and the sign is
    // applied once, right after.
    double cantidad = cantidadDeFila(l, it, conLoteOSerie);
    cantidad *= signo;
    Eventos();
    Par(QStringLiteral("Cantidad"), Nro(cantidad));
    paresDeUnidadBase(l, cantidad, conLoteOSerie);
    parCuentaProveedor(l.articulo);
    // Has to precede the entry built further down, which takes the motive from the same variable.
    // parMotivo leaves it without apostrophes, so the entry receives the bare code.
    if (marcaMotivo) IdMotivoStock = Q(Ajusta(G(r, 89), 4));
    parMotivo();
    paresDeImportesYOrigen(l);

    QString sql = QStringLiteral("INSERT INTO V_MV_STOCK");
    ModSQL::ArmaValoresSQL(sql, pares, true);
    if (GeneraSentenciaSQL) {
        // A carriage return separates this statement from the script so far. Nothing is run here,
        // so the row cannot be refused.
        SqlTemp += QChar(13) + sql;
        return true;
    }
    // The line's stock-cost entry runs with its row.
    if (!l.conAsiento) {
        // The voucher text is cut by position: 000100000123X gives 0001, 00000123 and X. Handing
        // over local copies keeps whatever the callee does with them away from the run's own
        // arguments.
        QString motivo = IdMotivoStock, tc = TC, suc = SucNroLetra.left(4), nro = SucNroLetra.mid(4, 8),
                letra = SucNroLetra.mid(12, 1);
        bool debito = true;
        std::int16_t sec = 1;
        sql += QStringLiteral("\r\n ") +
               cptes.GeneraAsientoStock(grid, motivo, tc, suc, nro, letra, Fecha, debito, 0, r, sec);
    }
    Db().EjecutaConsultaSQL(sql);
    // Read straight after the statement, before another one can replace the outcome. conAsiento is
    // set just when the row went in, so a row that failed with an error and is built again still
    // carries its entry.
    const bool refusada = Db().FalloUltimaSentencia;
    l.conAsiento = !refusada;
    return !refusada;
}

// The row's voucher, sequence, deposits, article, batch, serial and unit.
void ClsCmnCptes::PosteoStock::paresDeLugarYArticulo(int pasada, const Linea& l, const Item& it)
{
    const int r = l.r;
    const QString& lote = l.lote;
    const QString& serie = it.serie;
    Par(QStringLiteral("TC"), Q(Ajusta(TC, 4)));
    Par(QStringLiteral("IdComprobante"), Q(SucNroLetra));
    if (!esCompras) Par(QStringLiteral("IdComplemento"), NroTxt(IdComplemento));
    // The cast drops decimals, so a fixed sequence of 10.5 numbers its first row 11.
    Par(QStringLiteral("Secuencia"), QString::number(static_cast<qint64>(secuencia)));
    Par(QStringLiteral("Fecha"), Q(Fecha));
    parCaja();
    QString deposito;
    // In the first pass the line's own deposit in cell 6 outranks the voucher's, except when the
    // caller forced the sign to 1, where the voucher's deposit is used for all lines. The second
    // pass writes the destination deposit.
    if (pasada == 1) {
        if (SignoRemota == 1)
            deposito = IdDeposito;
        else {
            // A prepared argument ('0001' or NULL) is kept whole; a line's own deposit is fitted
            // and quoted.
            QString d = Recorta(G(r, 6));
            if (d.isEmpty())
                d = IdDeposito;
            else
                d = Ajusta(d, 4);
            // The closing apostrophe tells a prepared literal from a bare code. Quoting a prepared
            // one again would store the apostrophes as part of the deposit.
            if (!d.endsWith(QLatin1Char('\'')) && !Igual(d, "NULL")) d = Q(d);
            deposito = d;
            depositoLinea = d;
        }
    } else
        deposito = IdDepositoDestino;
    Par(QStringLiteral("IdDeposito"), deposito);
    if (EsTransferencia) {
        QString dest = pasada == 1 ? IdDepositoDestino : depositoLinea;
        if (Recorta(dest).isEmpty()) dest = QStringLiteral("null");
        Par(QStringLiteral("IDDEPOSITO_DESTINO"), dest);
    }
    Par(QStringLiteral("IdPosicion"), Q(SinApostrofes(Recorta(G(r, 4)))));
    Par(QStringLiteral("IdArticulo"), Q(Ajusta(l.articulo, 25)));
    QString desc = Recorta(G(r, 1));
    // Cut before the apostrophes are removed, so the stored text can be shorter than gLenDesc but
    // not longer.
    if (desc.size() > cptes.gLenDesc) desc = desc.left(cptes.gLenDesc);
    Par(QStringLiteral("Descripcion"), Q(SinApostrofes(desc)));
    Eventos();
    Par(QStringLiteral("NroLote"), Recorta(lote).isEmpty() ? QStringLiteral("NULL") : Q(lote.left(25)));
    QString controlador, origen;
    // What can be found out from the batch itself is the last resort. ControladoPor prefers cell
    // 90, then cell 40, then the Aduana argument; IdOrigen prefers cell 39, then LoteOrigen.
    if (!Recorta(lote).isEmpty()) ModCuentas::OrigenDespacho(lote, controlador, origen);
    QString ctrl = Recorta(G(r, 90));
    if (ctrl.isEmpty()) ctrl = SinApostrofes(Recorta(G(r, 40)));
    if (ctrl.isEmpty()) ctrl = SinApostrofes(Recorta(Aduana));
    if (ctrl.isEmpty()) ctrl = controlador;
    Par(QStringLiteral("ControladoPor"), Q(ctrl));
    QString idOrigen = Ajusta(Recorta(G(r, 39)), 4);
    if (idOrigen.isEmpty()) idOrigen = Ajusta(Recorta(LoteOrigen), 4);
    if (idOrigen.isEmpty()) idOrigen = Ajusta(origen, 4);
    Par(QStringLiteral("IdOrigen"), idOrigen.isEmpty() ? QStringLiteral("NULL") : Q(idOrigen));
    // On the incoming side of a transfer a serial is stored just for lines with cell 22 set; for
    // the rest the column is NULL even if itemDe read a text from cell 25.
    const bool serieNula = Recorta(serie).isEmpty() || (EsTransferencia && signo == 1 && !l.c22);
    Par(QStringLiteral("NroSerie"), serieNula ? QStringLiteral("NULL") : Q(serie.left(25)));
    const QString ud = Ajusta(Recorta(G(r, 5)), 4);
    Par(QStringLiteral("IdUnidad"), ud.isEmpty() ? QStringLiteral("NULL") : Q(ud));
}

// The row's quantity before its sign.
double ClsCmnCptes::PosteoStock::cantidadDeFila(const Linea& l, const Item& it, bool conLoteOSerie)
{
    const int r = l.r;
    if (signo == 1) {
        if (l.c64) return it.cant;
        if (Recorta(l.lote).isEmpty() && !Recorta(it.serie).isEmpty()) return it.cant;
        // Under cell 22 several items count one unit each, while a line with a single item moves
        // its whole quantity: n of 3 gives 1 per row, n of 1 with quantity 5 gives 5.
        if (l.c22 && conLoteOSerie) return l.n > 1 ? 1 : l.cantLinea;
        return it.cant;
    }
    if (it.cant > 0 || conLoteOSerie) {
        // When the line's unit in cell 5 differs from the base unit in cell 44 and the equivalence
        // in cell 10 is not 1, the quantity of the line is used and cell 77 is left alone.
        // Otherwise the item's quantity goes into cell 77, so that the base-unit columns describe
        // this item and not the full line.
        if (Recorta(G(r, 5)).compare(Recorta(G(r, 44)), Qt::CaseInsensitive) != 0 && U().ValorDouble(G(r, 10)) != 1)
            return l.cantLinea;
        SetG(r, 77, QString::number(it.cant, 'g', 15));
        return it.cant;
    }
    return l.cantLinea;
}

// The quantity in the base unit, when the line has one.
void ClsCmnCptes::PosteoStock::paresDeUnidadBase(const Linea& l, double cantidad, bool conLoteOSerie)
{
    const int r = l.r;
    SetG(r, 11, Ajusta(Recorta(G(r, 11)), 4));
    if (G(r, 79).isEmpty()) SetG(r, 79, QStringLiteral("0"));
    bool conUd = true;
    double cantUd = 0;
    QString udBase;
    const QString c44 = Recorta(G(r, 44));
    // The base quantity has four sources in this order: cell 77 when cell 79 is true, cell 12
    // under the ConfirmaUDEquiv setting, the row's own quantity or cell 77 when cell 44 names a
    // base unit, and last the line's own unit. In the first case a missing base unit leaves both
    // columns out.
    if (Verdadero(G(r, 79))) {
        if (!c44.isEmpty()) {
            cantUd = U().ValorCurrency(G(r, 77)).toDouble() * signo;
            udBase = c44;
        } else
            conUd = false;
    } else if (confirmaUdEquiv) {
        cantUd = U().ValorCurrency(G(r, 12)).toDouble() * signo;
        udBase = G(r, 11);
    } else if (!c44.isEmpty()) {
        // cantidad already carries its sign, so it is used as it is, whereas the grid figures are
        // multiplied by signo: an exit with 12 in cell 77 gives -12. An entry with nothing in cell
        // 77 takes the row's quantity so that the base column is not zero.
        if (conLoteOSerie)
            cantUd = cantidad;
        else {
            const double c77 = U().ValorCurrency(G(r, 77)).toDouble();
            cantUd = (signo == 1 && c77 == 0 && cantidad != 0) ? cantidad : c77 * signo;
        }
        udBase = c44;
    } else {
        cantUd = conLoteOSerie ? cantidad : l.cantLinea * signo;
        udBase = G(r, 5);
    }
    if (conUd) {
        Par(QStringLiteral("CantidadUD"), Nro(cantUd));
        Par(QStringLiteral("IdUnidadBase"), Q(Ajusta(Recorta(udBase), 4)));
    }
}

// Prices, cost and taxes, the origin voucher, VAT rates and the rest of the line's columns.
void ClsCmnCptes::PosteoStock::paresDeImportesYOrigen(const Linea& l)
{
    const int r = l.r;
    Par(QStringLiteral("PrecioVenta"), NroTxt(G(r, 17)));
    Par(QStringLiteral("Importe_S_Iva"), NroTxt(G(r, 20)));
    double costo = U().ValorCurrency(G(r, 41)).toDouble();
    // A cost of zero in cell 41 counts as not given, and the article's current Costo is looked up
    // instead.
    if (costo == 0)
        costo = U().ValorCurrency(U().ValorCampo(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                                 Ajusta(l.articulo, 25), QStringLiteral("Costo"),
                                                                 QStringLiteral("idarticulo"), 8, QString(), false,
                                                                 false)))
                    .toDouble();
    Par(QStringLiteral("Costo"), Nro(costo));
    Par(QStringLiteral("Impuestos"),
        Nro(U().ValorCurrency(G(r, 43)).toDouble() + U().ValorCurrency(G(r, 96)).toDouble()));
    Par(QStringLiteral("DtoItem"), NroTxt(G(r, 14)));

    // Origin voucher.
    if (marcaTcOrigen) TcOrigen = Recorta(G(r, 37).left(4));
    if (marcaCpteOrigen) ComprobanteOrigen = Q(Recorta(G(r, 37).mid(4, 13)));
    // The test for NULL comes before the variable is stripped. It then stays without apostrophes
    // for later rows, and Q can quote it afresh each time without doubling them; the word NULL
    // survives the stripping and is still recognised on the next row.
    const bool tcNulo = TcOrigen == QLatin1String("NULL");
    TcOrigen = SinApostrofes(TcOrigen);
    Par(QStringLiteral("Tc_Origen"), tcNulo ? QStringLiteral("NULL") : Q(TcOrigen));
    Par(QStringLiteral("IdComprobante_Origen"), ComprobanteOrigen);
    Par(QStringLiteral("Id_Origen"), NroTxt(G(r, 38)));

    // VAT rates.
    double ivari = U().ValorCurrency(G(r, 36)).toDouble();
    // A rate of zero is replaced by the general gPIVA, unless cell 19 rounds to -1, where the zero
    // is kept as a real rate.
    if (ivari == 0 && std::nearbyint(U().ValorCurrency(G(r, 19)).toDouble()) != -1) ivari = cptes.gPIVA;
    Par(QStringLiteral("IVARI"), Nro(ivari));
    Par(QStringLiteral("IVARNI"), NroTxt(G(r, 48)));
    if (!Igual(Recorta(IdTecnico), "NULL")) Par(QStringLiteral("IdTecnico"), Q(Ajusta(IdTecnico, 4)));
    // A line without an equivalence is written as 1 to 1. The cell is filled as well, so later
    // readers of the grid see the same value.
    if (G(r, 10).isEmpty()) SetG(r, 10, QStringLiteral("1"));
    Par(QStringLiteral("EQUIV_UDBASE"), DB_Dll::SQLValue(G(r, 10), QStringLiteral("@")));
    Par(QStringLiteral("IDINSERT"), DB_Dll::SQLValue(G(r, 83), QStringLiteral("@")));
    Par(QStringLiteral("IDCOMPULSA"), DB_Dll::SQLValue(G(r, 84), QStringLiteral("@")));
    Par(QStringLiteral("Oferta"), DB_Dll::SQLValue(G(r, 88), QStringLiteral("@")));
    Par(QStringLiteral("IdVendedor"), Q(IdVendedor));
    Par(QStringLiteral("Importe_Ud"), DB_Dll::SQLValue(G(r, 16), QStringLiteral("@")));
    Par(QStringLiteral("Ud_Pr"), Q(Ajusta(G(r, 15), 4)));
    Par(QStringLiteral("UNEGOCIO"), Q(Ajusta(Recorta(ModCfgMasUsadas::gUNegocio), 4)));
    Par(QStringLiteral("ARTMONEDA"), Q(Ajusta(ArtMoneda, 4)));
    Par(QStringLiteral("ARTCOTIZACION"), Nro(ArtCotizacion.toDouble()));
    Par(QStringLiteral("EnComodato"), DB_Dll::SQLValue(G(r, 91), QStringLiteral("@")));
    if (!comodato && Rt::Val(Recorta(G(r, 91))) == 1) comodato = true;
    Par(QStringLiteral("CANT_BL"), Nro(Bultos(G(r, 66), signo)));
    Par(QStringLiteral("CANT_KG"), Nro(Bultos(G(r, 67), signo)));
    Par(QStringLiteral("CANT_M3"), Nro(Bultos(G(r, 65), signo)));
}

void ClsCmnCptes::PosteoStock::parCaja()
{
    // The column is left out when gCaja is blank. Otherwise the global itself loses its
    // apostrophes, and that lasts beyond this row.
    if (Recorta(ModGlobal::gCaja).isEmpty()) return;
    ModGlobal::gCaja = SinApostrofes(ModGlobal::gCaja);
    Par(QStringLiteral("IdCaja"), Q(Ajusta(ModGlobal::gCaja, 4)));
}

// The supplier account: the argument's, or with "PorDefault" the article's.
void ClsCmnCptes::PosteoStock::parCuentaProveedor(const QString& articulo)
{
    // The text NULL leaves the column out, and that is what an article without a supplier account
    // is turned into. The article is read again for each row because PorDefault can give a
    // different account per line.
    QString cuenta = Recorta(Cuenta);
    if (Igual(cuenta, "PorDefault")) {
        cuenta = Recorta(U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                             Ajusta(Recorta(articulo), 25),
                                                             QStringLiteral("CUENTAPROVEEDOR"),
                                                             QStringLiteral("IDARTICULO"), 8, QString(), true, false)));
        if (cuenta.isEmpty()) cuenta = QStringLiteral("NULL");
    }
    if (!Igual(cuenta, "NULL")) Par(QStringLiteral("CuentaProveedor"), Q(cuenta));
}

void ClsCmnCptes::PosteoStock::parMotivo()
{
    // The argument arrives as a prepared literal, so its apostrophes are removed before it is
    // quoted again: '0001' becomes 0001 and is written as '0001'. Calling this for row after row
    // gives the same result.
    IdMotivoStock = SinApostrofes(IdMotivoStock);
    Par(QStringLiteral("IdMotivoStock"), Q(Ajusta(Recorta(IdMotivoStock), 4)));
}

// Inputs of the articles made of them, under a production-egress voucher of their own; false
// when a row was refused.
bool ClsCmnCptes::PosteoStock::descargaInsumos(int sgn, bool destinoPasada)
{
    // These types write no production egress, nor does a voucher when DescargaInsumosProduccion is
    // SI. Each of these returns counts as success, so the posting goes on and is confirmed.
    if (EnLista(TC, {"OP", "SPL", "AJP", "AJN"})) return true;
    if (Igual(Cfg(QStringLiteral("DescargaInsumosProduccion")), "SI")) return true;
    if (Igual(ModGlobal::NombreEjecutable(), "Faldren") && cargaInsumos && !esOP) return true;
    // The egress voucher numbers its rows from 1, so the sequence of the posted voucher is dropped
    // here. In a destination pass the count runs on.
    if (!destinoPasada) secuencia = 0;
    QString nroPE;
    const int filas = grid->Rows();
    for (int r = 1; r <= filas - 1; ++r) {
        if (U().ValorCurrency(G(r, 8)).toDouble() == 0 || G(r, 0).isEmpty()) continue;
        LineaInsumos li;
        li.r = r;
        li.sgn = sgn;
        li.destinoPasada = destinoPasada;
        li.articulo = Recorta(G(r, 0));
        li.cantLinea = U().ValorCurrency(G(r, 8)).toDouble();
        li.udLinea = Recorta(G(r, 5));
        li.porcentaje = !G(r, 71).isEmpty() && ModFormato::EsVerdadero(Recorta(G(r, 71)), true);
        if (li.porcentaje && U().ValorCurrency(G(r, 77)).toDouble() > 0) li.cantLinea = U().ValorCurrency(G(r, 77)).toDouble();
        const QString procedencia = U().ValorCampoTexto(
            Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), li.articulo, QStringLiteral("PROCEDENCIA"),
                            QStringLiteral("IDARTICULO"), 8, QString(), false, false));
        // Articles of this origin are passed over before their inputs are looked up, so they cause
        // no egress rows.
        if (Igual(Recorta(procedencia), "PRODUCCION")) continue;
        QVector<RT_ARTICULOS::LoteAsignado> insumos;
        if (!RT_ARTICULOS::IdArticuloTieneInsumos(li.articulo, insumos, false)) continue;
        // The number is asked for at the first line that has inputs, so a voucher without them
        // takes none. Further lines reuse it, and their rows end up in one egress voucher.
        if (nroPE.isEmpty())
            nroPE = U().ValorCampoTexto(
                RT_ARTICULOS::AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")));
        if (!egresaInsumos(li, insumos, nroPE)) return false;
    }
    // The counter moves on only after rows were built under the number; with no rows it stays
    // available.
    if (secuencia > 0 && !Recorta(nroPE).isEmpty()) numeraEgreso(nroPE);
    return true;
}

// The line's rows of the production-egress voucher: the article itself when its inputs go by
// percentage, then each input (by its batches when the deposit keeps them).
bool ClsCmnCptes::PosteoStock::egresaInsumos(const LineaInsumos& li,
                                             const QVector<RT_ARTICULOS::LoteAsignado>& insumos, const QString& nroPE)
{
    const int r = li.r;
    if (li.porcentaje) {
        // The article moves against its inputs: with sgn -1 the inputs leave and the article
        // enters with a positive quantity. A line of 100 with an input at 30 percent gives +100
        // for the article and -30 for the input.
        const double s = li.sgn == -1 ? 1 : -1;
        double cantUd;
        QString udBase;
        if (ModFormato::EsVerdadero(Recorta(G(r, 79)), true) && !G(r, 79).isEmpty()) {
            cantUd = U().ValorCurrency(G(r, 77)).toDouble() * s;
            udBase = G(r, 44);
        } else if (confirmaUdEquiv) {
            cantUd = U().ValorCurrency(G(r, 12)).toDouble() * s;
            udBase = G(r, 11);
        } else {
            cantUd = U().ValorCurrency(G(r, 8)).toDouble() * s;
            udBase = G(r, 44);
        }
        if (!filaEgreso(li, nroPE, li.articulo, Recorta(G(r, 1)), nullptr, Q(Ajusta(G(r, 5), 4)), cantUd, udBase,
                        U().ValorCurrency(G(r, 10)).toDouble(), li.cantLinea * s, li.articulo,
                        U().ValorCurrency(G(r, 41)).toDouble()))
            return false;
    }
    for (const RT_ARTICULOS::LoteAsignado& in : insumos) {
        // The inputs travel in the same structure as batches: here NroLote holds the code of the
        // input and Cantidad its amount per unit of the article, or its percentage.
        const QString guardado = ModFormato::LimpiaTextoControl(in.NroLote);
        if (guardado.isEmpty()) continue;
        QString codigo = guardado, libre;
        // A code such as *Glue is free text and not an article: the row gets the code * and the
        // description Glue. Such inputs skip the check that the article exists, while other
        // unknown codes are passed over.
        if (codigo.size() > 1 && codigo.startsWith(QLatin1Char('*'))) {
            libre = codigo.mid(1);
            codigo = QStringLiteral("*");
        }
        double cant = li.cantLinea * in.Cantidad;
        if (li.porcentaje) cant /= 100;
        RecordsetPtr rsArt;
        if (codigo != QLatin1String("*") && !ModArticulos::ExisteArticulo(codigo, rsArt, true)) continue;
        const QString udIn = Recorta(ModFormato::LimpiaTextoControl(in.Unidad));
        const QString desc = libre.isEmpty() && codigo != QLatin1String("*")
                                 ? SinApostrofes(Recorta(U().ValorCampoTexto(Db().DatosTabla(
                                       QStringLiteral("V_MA_ARTICULOS"), guardado, QStringLiteral("DESCRIPCION"),
                                       QStringLiteral("IDARTICULO"), 8, QString(), true, false))))
                                 : libre;
        const double costo = U().ValorCurrency(U().ValorCampo(Db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), guardado,
                                                                              QStringLiteral("Costo"),
                                                                              QStringLiteral("idarticulo"), 8, QString(),
                                                                              true, false)))
                                 .toDouble();
        // Writes q of the input, converting just the base-unit figure when the input's unit
        // differs from the line's. The Cantidad column keeps q with its sign, and equiv stays 0
        // when no conversion is found.
        auto escribe = [&](double q, const QString* lote) -> bool {
            double cantUd = q * li.sgn, equiv = 0;
            if (udIn.compare(li.udLinea, Qt::CaseInsensitive) != 0) {
                QString op, ud = udIn;
                double coef = 0;
                bool sinUnidad = false;
                if (Stock::IdArticuloTieneEquivalencias(Ajusta(codigo, 25), li.udLinea, op, ud, coef, sinUnidad)) {
                    equiv = coef;
                    // The operator tells how the coefficient was defined, and the conversion goes
                    // the opposite way: -24 with * and 12 becomes -2, with / and 12 it becomes
                    // -288. The test for zero keeps the division from producing an infinite
                    // quantity.
                    if (op == QLatin1String("*") && coef != 0)
                        cantUd /= coef;
                    else if (op == QLatin1String("/"))
                        cantUd *= coef;
                }
            }
            return filaEgreso(li, nroPE, codigo, desc, lote,
                              udIn.isEmpty() ? QStringLiteral("NULL") : Q(Ajusta(udIn, 4)), cantUd, li.udLinea,
                              equiv, q * li.sgn, li.porcentaje ? li.articulo : guardado, costo);
        };
        QVector<RT_ARTICULOS::LoteAsignado> lotes;
        // With batches in the deposit, one row is written per batch with that batch's quantity;
        // otherwise one row carries the full amount without a batch. When deposits come from the
        // grid, IdDeposito holds the marker text and cannot be used for the search.
        if (!Igual(IdDeposito, "ELDELGRID") && RT_ARTICULOS::ArticuloTieneLotes(codigo, IdDeposito, lotes, cant)) {
            for (const RT_ARTICULOS::LoteAsignado& l : lotes)
                if (!escribe(l.Cantidad, &l.NroLote)) return false;
        } else if (!escribe(cant, nullptr))
            return false;
    }
    return true;
}

// One row of the production-egress voucher; false when it was refused.
bool ClsCmnCptes::PosteoStock::filaEgreso(const LineaInsumos& li, const QString& nroPE, const QString& idArt,
                                          const QString& desc, const QString* lote, const QString& unidad,
                                          double cantUd, const QString& udBase, double equiv, double cantidad,
                                          const QString& cuentaDe, double costo)
{
    // Unlike the grid rows, these are not built inside a treated step. A ProgramError raised here
    // leaves the posting altogether and is handled in actualizaStockUnaVez, which rolls everything
    // back.
    const int r = li.r;
    secuencia += 1;
    pares.clear();
    Par(QStringLiteral("TC"), Q(QStringLiteral("PE")));
    Par(QStringLiteral("IdComprobante"), Q(nroPE));
    if (!esCompras) Par(QStringLiteral("IdComplemento"), NroTxt(IdComplemento));
    Par(QStringLiteral("Secuencia"), QString::number(static_cast<qint64>(secuencia)));
    Par(QStringLiteral("Fecha"), Q(Fecha));
    QString dep;
    // The same choice as for the voucher's rows: the destination deposit in a destination pass,
    // otherwise the line's cell 6 and then the voucher's deposit, quoted unless it is already a
    // literal or NULL.
    if (li.destinoPasada)
        dep = IdDepositoDestino;
    else {
        dep = Recorta(G(r, 6));
        dep = dep.isEmpty() ? IdDeposito : Q(Ajusta(dep, 4));
        if (!dep.endsWith(QLatin1Char('\'')) && !Igual(dep, "NULL")) dep = Q(dep);
    }
    Par(QStringLiteral("IdDeposito"), dep);
    Par(QStringLiteral("IdArticulo"), Q(Ajusta(Recorta(idArt), 25)));
    Par(QStringLiteral("Descripcion"), Q(desc));
    // A null pointer means no batch is known, and the column is then left out of the INSERT.
    if (lote) Par(QStringLiteral("NroLote"), Q(Ajusta(U().TextoFijo(*lote), 25)));
    Par(QStringLiteral("IdUnidad"), unidad);
    Par(QStringLiteral("CantidadUD"), Nro(cantUd));
    Par(QStringLiteral("IdUnidadBase"), Q(Ajusta(Recorta(udBase), 4)));
    Par(QStringLiteral("equiv_udbase"), Nro(equiv));
    Par(QStringLiteral("Cantidad"), Nro(cantidad));
    parCaja();
    parCuentaProveedor(cuentaDe);
    parMotivo();
    Par(QStringLiteral("PrecioVenta"), Nro(0));
    Par(QStringLiteral("Importe_S_iva"), Nro(0));
    Par(QStringLiteral("Costo"), Nro(costo));
    if (marcaTcOrigen) TcOrigen = Q(Recorta(G(r, 37).left(4)));
    // The origin of an egress row is the voucher being posted, not the voucher that one came from.
    // ControladoPor further down names the article the input was used for, which ties each input
    // row to its product.
    Par(QStringLiteral("Tc_Origen"), Q(TC));
    Par(QStringLiteral("IdComprobante_Origen"), Q(SucNroLetra));
    Par(QStringLiteral("ControladoPor"), Q(li.articulo));
    Par(QStringLiteral("Unegocio"), Igual(ModCfgMasUsadas::gUNegocio, "Null") ? ModCfgMasUsadas::gUNegocio
                                                                              : Q(ModCfgMasUsadas::gUNegocio));
    Par(QStringLiteral("ARTMONEDA"), Q(Ajusta(ArtMoneda, 4)));
    Par(QStringLiteral("ARTCOTIZACION"), Nro(ArtCotizacion.toDouble()));
    QString sql = QStringLiteral("INSERT INTO V_MV_STOCK");
    ModSQL::ArmaValoresSQL(sql, pares, true);
    if (GeneraSentenciaSQL) {
        SqlTemp += QChar(13) + sql;
        return true;
    }
    Db().EjecutaConsultaSQL(sql);
    return !Db().FalloUltimaSentencia;
}

// The production-egress voucher's number moves on past the one just used.
void ClsCmnCptes::PosteoStock::numeraEgreso(const QString& nroPE)
{
    QString tcPE = QStringLiteral("PE"), letra = nroPE.mid(12, 1), sentencias;
    // Characters 4 to 11 hold the number: 000100000041X gives 41, and 42 is passed on, with branch
    // 0001 and letter X kept.
    const double siguiente = nroPE.mid(4, 8).toDouble() + 1;
    ModNumeracion::ActualizaUltimoNroComprobante(tcPE, QStringLiteral("STOCK"), nroPE.left(4),
                                                 QLatin1Char(' ') + QString::number(siguiente, 'f', 0), letra, true,
                                                 sentencias, false, false);
    SqlTemp += QChar(13) + sentencias;
}

// In script mode the voucher's stock-cost entry follows the rows, of a kind decided by the voucher.
void ClsCmnCptes::PosteoStock::asientoDelComprobante()
{
    // TcOrigen can be a quoted literal or bare text at this point, depending on whether rows were
    // built, so it is normalised before the comparisons.
    const QString origen = U().NormalizaTexto(TcOrigen);
    std::int16_t tipoMov = 0;
    if (Igual(TC, "IR") && Igual(origen, "OC"))
        tipoMov = 5;
    else if (Igual(TC, "RMC"))
        tipoMov = 5;
    else if (Igual(TC, "IR") && Igual(origen, "RM"))
        tipoMov = 4;
    else if (Igual(TC, "RM") && comodato)
        tipoMov = 2;
    else if (Igual(TC, "RM") && Cfg(QStringLiteral("CuentaCtroDist")) == cuentaCopia)
        tipoMov = 3;
    else if (Igual(TC, "RM"))
        tipoMov = 1;
    QString motivo = IdMotivoStock, tc = TC, suc = SucNroLetra.left(4), nro = SucNroLetra.mid(4, 8),
            letra = SucNroLetra.mid(12, 1);
    bool debito = true;
    std::int16_t sec = 1;
    // Row 0 is passed here where escribeFila passes the row of its line, since this single entry
    // stands for the voucher as a whole.
    SqlTemp += QChar(13) + cptes.GeneraAsientoStock(grid, motivo, tc, suc, nro, letra, Fecha, debito, tipoMov, 0, sec);
    Eventos();
}

void ClsCmnCptes::ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                  bool lEsAlta, bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL,
                                  const QString& NroAsiento, const QString& Cuenta, const QString& ProcesoLote)
{
    (void)U().ValorCurrency(NroAsiento);
    // The list is shared by the program, so what an earlier statement left in it must go before
    // the columns are added.
    ModSQL::gCamposSQL.clear();
    Par(QStringLiteral("TC"), Q(Ajusta(Recorta(TC), 4)));
    Par(QStringLiteral("IdComprobante"), Q(SucNroLetra));
    Par(QStringLiteral("IdComplemento"), NroTxt(IdComplemento));
    // lEsAlta is tested first and wins if both flags are set; with neither, the action is recorded
    // as B.
    Par(QStringLiteral("Tipo_accion"), lEsAlta ? QStringLiteral("'A'") : lEsModificacion ? QStringLiteral("'M'")
                                                                                        : QStringLiteral("'B'"));
    Par(QStringLiteral("FECHAHORA"), Q(ModFormato::FormatoFechaHora()));
    Par(QStringLiteral("Usuario"), Q(ModGlobal::gUsuarioSistema));
    Par(QStringLiteral("PC"), Q(ExtSistema().NombreEquipo()));
    Par(QStringLiteral("SYSTEMUSER"), Q(ModGlobal::NombreEjecutable()));
    Par(QStringLiteral("Proceso"),
        Q(U().CortaTexto(Recorta(ModGlobal::NombreEjecutable()) + QLatin1Char(' ') + ModGlobal::gParametroAdicional, 255)));
    Par(QStringLiteral("ProcesoLote"), Q(Recorta(U().CortaTexto(Recorta(ProcesoLote), 25))));
    Par(QStringLiteral("Cuenta"), Q(Recorta(U().CortaTexto(Recorta(Cuenta), 15))));
    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ModSQL::ArmaValoresSQL(sql, ModSQL::gCamposSQL, true);
    // The text replaces what SentenciaSQL held, whereas the stock posting appends to its script. A
    // caller gathering several statements has to join them itself.
    if (GeneraSentencia)
        SentenciaSQL = sql;
    else
        Db().EjecutaConsultaSQL(sql);
}

Currency ClsCmnCptes::ImporteCargosReales(const QString& Cuenta)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = ") +
                            Q(Recorta(Cuenta)),
                        rs);
    // A missing row gives a default Currency in place of an error.
    const Currency r = HayFila(rs) ? U().ValorCurrency(U().ValorCampo(rs->field(QStringLiteral("Importe")))) : Currency();
    Db().CierraRecordset(rs);
    return r;
}

bool ClsCmnCptes::EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra,
                                                  const QString& Complemento, bool TenerEnCuentaAnulados)
{
    QString sql = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") + Q(Ajusta(Recorta(TC), 4)) +
                  QStringLiteral(" AND COMPROBANTEORIGEN = ") + Q(Recorta(SucNroLetra)) +
                  QStringLiteral(" AND COMPLEMENTOORIGEN = ") + Q(Complemento) + QLatin1Char(' ');
    // By default of the flag's false value, cancelled vouchers do not count as related; passing
    // true drops the condition and lets them count.
    if (!TenerEnCuentaAnulados) sql += QStringLiteral(" AND ANULADA = 0");
    RecordsetPtr rs;
    Db().AbrirRecordset(sql, rs);
    const bool hay = HayFila(rs);
    Db().CierraRecordset(rs);
    return hay;
}

// Adds up Importe over the vouchers that name this one as origin and are not cancelled. The
// complement plays no part in the filter, unlike in EstaRelacionadoAOtroComprobante.
Currency ClsCmnCptes::ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = ") +
                            Q(Ajusta(Recorta(TC), 4)) + QStringLiteral(" AND COMPROBANTEORIGEN = ") +
                            Q(Recorta(SucNroLetra)) + QStringLiteral(" AND ANULADA = 0"),
                        rs);
    Currency total;
    // HayFila serves as the end test, so the loop depends on moveNext to finish, and an empty
    // result leaves the total at its starting value.
    while (HayFila(rs)) {
        total = total + U().ValorCurrency(U().ValorCampo(rs->field(QStringLiteral("Importe"))));
        rs->moveNext();
    }
    Db().CierraRecordset(rs);
    return total;
}

QString ClsCmnCptes::ObtieneLoteAutomatico()
{
    RecordsetPtr rs;
    Db().AbrirRecordset(
        QStringLiteral("SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE (SUBSTRING(NroLote, 1, 1) = ' ') "), rs);
    QString r = QStringLiteral("1");
    if (HayFila(rs)) {
        const QVariant m = rs->field(QStringLiteral("Maximo"));
        // MAX yields a row even when no batch matches, with a null in it. The null is tested so
        // that the first automatic batch is 1.
        if (m.isValid() && !m.isNull())
            r = QString::number(U().ValorCurrency(U().ValorCampo(m)).toDouble() + 1, 'f', 0);
    }
    Db().CierraRecordset(rs);
    return r;
}

void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                                     const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv)
{
    // The base stock has to be read first, because the conversion below starts from it. Without a
    // unit to convert to, StockEquiv is 0 and no conversion is tried.
    Stock::ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase);
    StockEquiv = udEquivBuscada.isEmpty() ? 0
                                          : Stock::ConvierteCantidadEquivalente(IdArticulo, UdBase, StockUdBase, udEquivBuscada);
}

namespace {
// Shared sum for the two stock queries below. The caller supplies the complete WHERE clause,
// already quoted, and a result without rows counts as 0.
double SaldoSeriesLotes(const QString& donde)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") + donde, rs);
    const double r = HayFila(rs) ? U().ValorDouble(U().ValorCampo(rs->field(QStringLiteral("SaldoStock")))) : 0;
    Db().CierraRecordset(rs);
    return r;
}
} // namespace

double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote)
{
    QString donde = QStringLiteral(" WHERE IDARTICULO = ") + Q(Ajusta(Recorta(IdArticulo), 25)) +
                    QStringLiteral(" AND IdDeposito = ") + Q(Ajusta(IdDeposito, 4)) + QLatin1Char(' ');
    // An empty NroLote asks for the stock that has no batch, not for the total of the article.
    // Both forms are matched because the column may hold an empty text or NULL.
    if (NroLote.isEmpty())
        donde += QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)");
    else
        donde += QStringLiteral(" AND NroLote = ") + Q(Ajusta(Recorta(NroLote), 25)) + QLatin1Char(' ');
    return SaldoSeriesLotes(donde);
}

double ClsCmnCptes::ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                                 const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad)
{
    // When neither batch nor serial matters, the balance comes from Stock::ControlStock.
    // IdDeposito and IdUnidad given as Ignorar are replaced by the default deposit and the
    // article's own unit, and the caller sees those values afterwards.
    if (Igual(NroLote, "Ignorar") && Igual(NroSerie, "Ignorar")) {
        if (Igual(IdDeposito, "Ignorar")) IdDeposito = Ajusta(Recorta(Cfg(QStringLiteral("DepositoDefault"))), 4);
        if (Igual(IdUnidad, "Ignorar"))
            IdUnidad = Ajusta(Recorta(U().ValorCampoTexto(Db().DatosTabla(QStringLiteral("v_ma_articulos"), IdArticulo,
                                                                          QStringLiteral("IdUnidad"),
                                                                          QStringLiteral("IdArticulo"), 8, QString(),
                                                                          true, false))),
                              4);
        double saldo = 0;
        Stock::ControlStock(IdDeposito, IdArticulo, IdUnidad, saldo);
        return saldo;
    }
    const QString codigo = Q(Ajusta(Recorta(IdArticulo), 25));
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + codigo +
                            QLatin1Char(' '),
                        rs);
    QVariant usaSerie, usaLote;
    if (HayFila(rs)) {
        usaSerie = rs->field(QStringLiteral("USASERIE"));
        usaLote = rs->field(QStringLiteral("USALOTE"));
    }
    Db().CierraRecordset(rs);
    QString donde = QStringLiteral(" WHERE IDARTICULO = ") + codigo;
    // A blank value or Ignorar adds no condition, so the sum then runs over every value of that
    // column. The test looks at the value as given, while the fitted one goes into the SQL.
    auto agrega = [&](const QString& valor, const char* columna, QString ajustado) {
        if (!Recorta(valor).isEmpty() && !Igual(valor, "Ignorar"))
            donde += QStringLiteral(" AND ") + QLatin1String(columna) + QStringLiteral(" = ") + Q(ajustado) +
                     QLatin1Char(' ');
    };
    agrega(IdDeposito, "IdDeposito", Ajusta(IdDeposito, 4));
    agrega(NroLote, "NroLote", Ajusta(Recorta(NroLote), 25));
    agrega(NroSerie, "NroSerie", Ajusta(Recorta(NroSerie), 25));
    agrega(IdPosicion, "IdPosicion", Ajusta(Recorta(IdPosicion), 15));
    // Returns whether the flag is known at all and puts its value in the second argument, so that
    // a null is not taken for a no.
    auto bandera = [](const QVariant& v, bool& valor) {
        if (!v.isValid() || v.isNull()) return false;
        valor = U().ValorDouble(v) != 0;
        return true;
    };
    bool serie = false, lote = false;
    const bool haySerie = bandera(usaSerie, serie), hayLote = bandera(usaLote, lote);
    // For an article that uses serials but not batches, rows with a batch are left out, and the
    // reverse likewise. If it uses both or neither, or one of the flags is unknown, no condition
    // is added.
    if (haySerie && hayLote) {
        if (serie && !lote) donde += QStringLiteral(" AND NroLote is NULL ");
        if (lote && !serie) donde += QStringLiteral(" AND NroSerie is NULL ");
    }
    return SaldoSeriesLotes(donde);
}
