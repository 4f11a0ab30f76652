// The stock-cost accounting entry of a voucher: its article lines valued at cost, one line on the
// counter-account (the stock motive's account, or the sale motive's cost of goods sold) for the
// whole value and one per stock account of the articles on the other side, handed back as the
// MV_ASIENTOS statements for the caller's own script.

#include "ClsCmnCptes.h"
#include "ClsCmnCptesAyudas.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include "Breves.h"

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModNumeracion.h"
#include "ModSQL.h"
#include "Operator.h"

namespace {

using CptesAyudas::Db;
using CptesAyudas::EnLista;
using CptesAyudas::U;
// Turns the rows of an article grid into INSERT or UPDATE text for MV_ASIENTOS; the statements are
// returned, not run here. GeneraAsientoStock settles motive, side and value column, looks up the
// counter-account, takes an entry number, adds up values per article code and regroups them per
// stock account before it writes the lines. An empty result means that there is no entry to store.
// The entry number lives in mUltimoAsiento between calls, and several arguments are the caller's
// own variables and come back changed, so the order of calls matters.
QString Monto(const Currency& c) { return DB_Dll::SQLValue(c.toString(), QStringLiteral("@")); }
QString Campo(const RecordsetPtr& rs, const QString& nombre) { return U().ValorCampoTexto(rs->field(nombre)); }

// The month of a voucher date as the entry numbers it (1 to 12); 0 when the text is no date.
int MesDe(const QString& fecha)
{
    QDateTime f;
    return Rt::TryParseDate(fecha.trimmed(), &f) ? f.date().month() : 0;
}

// One line of the entry before it becomes SQL. GeneraAsientoStock skips a line whose importe is
// not above zero.
struct Linea {
    QString cuenta;
    Currency importe;
    // "D" or "H", written as it stands to [DEBE-HABER].
    QString lado;
    int secuencia = 0;
};

// The counter-account of the motive (the cost of goods sold of a sale's motive for TipoMov 99)
// and its description; false when there is none.
bool Contracuenta(std::int16_t TipoMov, const QString& motivo, QString& contracuenta, QString& detalle)
{
    // An empty account counts as no counter-account, so a true result means that contracuenta can
    // be posted to. Every exit closes the recordset first.
    RecordsetPtr rs;
    if (TipoMov != 99) {
        // motivo is joined to the condition as it comes, so the caller must pass it already
        // quoted.
        Db().AbrirRecordset(QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = ") +
                                motivo,
                            rs);
        if (!HayFila(rs)) {
            Db().CierraRecordset(rs);
            return false;
        }
        contracuenta = Campo(rs, QStringLiteral("CuentaContable")).trimmed();
        detalle = Campo(rs, QStringLiteral("Descripcion"));
    } else {
        // For a sale the account comes from V_TA_Input_Ventas and the description from the motive
        // itself, hence the join.
        Db().AbrirRecordset(QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                                           "V_TA_Input_Ventas.COSTO_MERCADERIA FROM V_TA_Input_Ventas INNER JOIN "
                                           "V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta "
                                           "WHERE V_TA_MotivoVta.IdMotivoVta = ") +
                                motivo,
                            rs);
        if (!HayFila(rs)) {
            Db().CierraRecordset(rs);
            return false;
        }
        contracuenta = Campo(rs, QStringLiteral("COSTO_MERCADERIA")).trimmed();
        detalle = Campo(rs, QStringLiteral("Descripcion"));
        // The operator is told of a missing cost account here; the stock branch ends with a plain
        // false at the last line.
        if (contracuenta.isEmpty()) {
            Db().CierraRecordset(rs);
            MsgBox(QStringLiteral("No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"),
                   MsgBoxStyle::Information | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador"));
            return false;
        }
    }
    Db().CierraRecordset(rs);
    return !contracuenta.isEmpty();
}

// The rows' value (quantity times the value column) added up per article code: of one row, or
// of the whole grid when SoloRegistro is 0.
void ValoresPorCodigo(KxFlexGrid* Grid, long SoloRegistro, int columnaValor, QStringList& codigos,
                      QVector<Currency>& valores)
{
    auto valorFila = [&](int r) {
        // Both factors are Currency, so the product does not pass through a double: quantity 3 at
        // 12.50 gives 37.50.
        return U().ValorCurrency(Grid->TextMatrix(r, 8)) * U().ValorCurrency(Grid->TextMatrix(r, columnaValor));
    };
    // SoloRegistro doubles as the row number. The code is added here even when blank;
    // GeneraAsientoStock catches that case.
    if (SoloRegistro != 0) {
        codigos << U().CortaTexto(Grid->TextMatrix(int(SoloRegistro), 0), 25);
        valores << valorFila(int(SoloRegistro));
    } else {
        for (int r = 1; r < Grid->Rows(); ++r) {
            // Moves the grid's current row, which is left on the last row after the loop.
            Grid->setRow(r);
            const QString codigo = U().CortaTexto(Grid->TextMatrix(r, 0), 25);
            if (codigo.isEmpty()) continue;
            const int i = ModSQL::PosicionEnArray(codigos, codigo);
            // Rows A 10, B 5 and A 7 leave codigos A, B and valores 17, 5. The two lists share
            // their index, so they must grow together.
            if (i >= 0)
                valores[i] += valorFila(r);
            else {
                codigos << codigo;
                valores << valorFila(r);
            }
        }
    }
}

// The stock accounts of the codes, each with the value of its codes.
void CuentasDeStock(const QStringList& codigos, const QVector<Currency>& valores, QStringList& cuentas,
                    QVector<Currency>& importes)
{
    RecordsetPtr rs;
    // Expects at least one code; the caller has already returned when the list is empty.
    const QString condicion =
        ModFormato::ArmaCondicionOr(QStringLiteral(" idarticulo "), QStringLiteral("="), codigos, QStringLiteral(" OR "),
                                    QStringLiteral("'"), false);
    // The grouping gives each account once. Articles with a null account give none, so their value
    // enters no line of the entry.
    Db().AbrirRecordset(QStringLiteral("select cuentacontableC from v_ma_articulos where (") + condicion +
                            QStringLiteral(") and not cuentacontableC is null group by cuentacontableC"),
                        rs);
    for (; HayFila(rs); rs->moveNext()) cuentas << Campo(rs, QStringLiteral("cuentacontableC"));
    Db().CierraRecordset(rs);
    // Each account goes through all the codes again, with one query per code: 2 accounts and 10
    // codes make 20 queries. importes ends up with the same index as cuentas.
    for (const QString& cuenta : cuentas) {
        Currency valor;
        for (int i = 0; i < codigos.size(); ++i) {
            RecordsetPtr art;
            Db().AbrirRecordset(QStringLiteral("select cuentacontableC, costo from v_ma_articulos where idarticulo=") +
                                    Q(codigos.at(i)),
                                art);
            if (HayFila(art) && Campo(art, QStringLiteral("cuentacontableC")).compare(cuenta, Qt::CaseInsensitive) == 0)
                valor += valores.at(i);
            Db().CierraRecordset(art);
        }
        importes << valor;
    }
}

} // namespace

// SoloRegistro 0 posts the whole grid; any other value posts that one row and adds to lines
// already stored. In row mode the entry number is taken at row 1 and reused by the later rows, so
// row 1 has to come first. EsDebito and Secuencia are set for the caller, and with TipoMov 99 TC
// changes as well.
QString ClsCmnCptes::GeneraAsientoStock(KxFlexGrid* Grid, QString& eMotivoStock, QString& TC, QString& Suc, QString& Nro,
                                        QString& Letra, const QString& Fecha, bool& EsDebito, std::int16_t TipoMov,
                                        long SoloRegistro, std::int16_t& Secuencia)
{
    if (!gAsientosXStock) return QString();
    eMotivoStock = U().Reemplaza(eMotivoStock, QStringLiteral("'"), QString());

    // These types do not go on under the other movement types: an FC with TipoMov 1 ends here,
    // while with TipoMov 99 it continues to its cost entry.
    if (TipoMov != 99 && EnLista(TC, {"FC", "TK", "FKFC", "FP", "NC", "NCP", "ND"})) return QString();
    if (EnLista(TC, {"FCC", "FPC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"})) return QString();

    // Motive, value column and side.
    const bool diferencias = Grid->objectName().compare(QLatin1String("MSFlexGridDif"), Qt::CaseInsensitive) == 0;
    // The voucher loader puts the cost in column 41 and the price without VAT in column 20;
    // receptions switch to the latter.
    int columnaValor = 41;
    QString tcOrigen, cpteOrigen;
    // On the differences grid the caller's motive is kept and the side is reversed: case 1 gives a
    // debit normally and a credit there.
    auto configurado = [&](const char* clave, bool debito) {
        if (!diferencias)
            eMotivoStock = ModConfiguracion::Cfg(QLatin1String(clave));
        EsDebito = diferencias ? !debito : debito;
    };
    switch (TipoMov) {
    case 1: configurado("MotivoStockRemito", true); break;
    case 2: configurado("MotivoStockComodato", true); break;
    case 3: configurado("MotivoStockTransferencias", true); break;
    // Shares its motive with case 3; the side alone tells the two ends of a transfer apart.
    case 4: configurado("MotivoStockTransferencias", false); break;
    case 5:
        configurado("MotivoStockRecepcionOC", false);
        columnaValor = 20;
        break;
    case 99: {
        if (EnLista(TC, {"FC", "TK", "TKFC", "FP", "ND"}))
            EsDebito = true;
        else if (EnLista(TC, {"NC", "NCFP"}))
            EsDebito = false;
        else
            return QString();
        // The origin is noted before TC becomes CMV and a new number is requested, because
        // TC_ORIGEN and CPTE_ORIGEN must still name the sale.
        tcOrigen = TC;
        cpteOrigen = Suc + Nro + Letra;
        TC = QStringLiteral("CMV");
        // A copy is passed, so the numbering call cannot alter TC itself.
        QString tc = TC;
        bool modificable = false;
        ModNumeracion::Obtener_Nro_Comprobante(tc, Suc, Nro, Letra, modificable, true);
        break;
    }
    default:
        // An RMC is treated like case 5, with the same motive, side and column.
        if (Igual(TC, "RMC")) {
            configurado("MotivoStockRecepcionOC", false);
            columnaValor = 20;
        } else if (EnLista(TC, {"IR", "AJP", "SI"}))
            EsDebito = false;
        else if (EnLista(TC, {"VS", "AJN"}))
            EsDebito = true;
        else
            EsDebito = ObtieneSignoComprobante(TC, false) == 0;
    }

    // Counter-account.
    QString contracuenta, detalle;
    // Has to follow the switch, which may have replaced the motive with the configured one. The
    // motive is limited to 4 characters and quoted here.
    if (!Contracuenta(TipoMov, Q(U().LimitaLargo(eMotivoStock, 4)), contracuenta, detalle)) return QString();

    // Period, registration type and entry number.
    const QString periodo = QString::number(ModCfgMasUsadas::gPeriodo).trimmed();
    // Row mode skips this check, since it is meant to extend lines that are already there.
    if (SoloRegistro == 0) {
        // The voucher's entry is already stored; the stored entry is not added to.
        QString asiento;
        if (ModNumeracion::ObtieneAsientoComprobante(TC, Suc, Nro, Letra, asiento, QString(), true)) return QString();
    }
    // Depends on the final TC, so a sale's cost entry takes the registration type of CMV.
    const QString tipoReg = ModNumeracion::ObtieneTipoRegCont(TC);
    if (tipoReg.isEmpty()) return QString();
    const int mes = MesDe(Fecha);
    // If the first whole-grid call obtains 120, the next one uses 121 without asking again. In row
    // mode row 1 obtains the number and the later rows keep it.
    if (SoloRegistro == 0 && mUltimoAsiento != 0)
        ++mUltimoAsiento;
    else if (SoloRegistro == 0 || SoloRegistro == 1)
        mUltimoAsiento = ModNumeracion::ValidaTCRegistraciones(mes, periodo, tipoReg);

    // Value of each article code.
    QStringList codigos;
    QVector<Currency> valores;
    ValoresPorCodigo(Grid, SoloRegistro, columnaValor, codigos, valores);
    if (codigos.isEmpty() || (codigos.size() == 1 && codigos.first().isEmpty())) return QString();

    // Stock account of each code.
    QStringList cuentas;
    QVector<Currency> importes;
    CuentasDeStock(codigos, valores, cuentas, importes);

    // Lines: the counter-account for the whole, each stock account on the other side.
    Currency total;
    // Adds up the account amounts and not the article values, so that articles without an account
    // do not unbalance the entry.
    for (const Currency& v : importes) total += v;
    QVector<Linea> lineas;
    int secuencia = Secuencia;
    lineas.append({contracuenta, total, EsDebito ? QStringLiteral("D") : QStringLiteral("H"), secuencia});
    for (int i = 0; i < cuentas.size(); ++i) {
        ++secuencia;
        const Currency v = importes.at(i);
        // A negative account moves to the counter-account's side with its sign removed. With X at
        // 100 and Y at -30 the total is 70: the counter-account's 70 and Y's 30 face X's 100.
        const bool negativo = v < Currency();
        const bool debe = negativo ? EsDebito : !EsDebito;
        lineas.append({cuentas.at(i), negativo ? -v : v, debe ? QStringLiteral("D") : QStringLiteral("H"), secuencia});
    }

    QString resultado;
    // Taken once, so all lines of the entry carry the same time.
    const QString ahora = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    for (const Linea& l : lineas) {
        // A skipped line still uses up its sequence number.
        if (!(l.importe > Currency())) continue;
        // Each statement has its own pair list: nothing that runs meanwhile can touch it.
        QVector<ModSQL::ParCampoValor> pares;
        auto par = [&](const char* c, const QString& v) { pares.append({QLatin1String(c), v}); };
        par("Cuenta", Q(l.cuenta));
        par("Secuencia", Q(QString::number(l.secuencia)));
        par("Mes_Operativo", Q(QString::number(mes)));
        par("[Numero Asiento]", Q(QString::number(mUltimoAsiento)));
        par("Fecha", Q(Fecha));
        par("FechaSubDiario", Q(Fecha));
        par("Detalle", Q(detalle));
        par("TC", Q(TC));
        par("SUCURSAL", Q(Suc));
        par("NUMERO", Q(Nro));
        par("LETRA", Q(Letra));
        par("PERIODO", Q(periodo));
        par("Tipo_Reg", Q(tipoReg));
        par("[DEBE-HABER]", Q(l.lado));
        par("FechaHora_Grabacion", Q(ahora));
        par("USUARIO_LOGEADO", Q(ModGlobal::gUsuarioSistema));
        par("Importe", Monto(l.importe));
        par("Moneda", QStringLiteral("'   1'"));
        par("Cotizacion", QStringLiteral("1"));
        par("CABImporte", Monto(total));
        par("CABCuenta", Q(contracuenta.trimmed()));
        par("CABNombre", Q(eMotivoStock));
        // The word Null must go in without quotes, or it would be stored as text.
        par("Unegocio", Igual(ModCfgMasUsadas::gUNegocio, "Null") ? ModCfgMasUsadas::gUNegocio
                                                                : Q(ModCfgMasUsadas::gUNegocio));
        const QString caja = U().CortaTexto(ModGlobal::gCaja.trimmed(), 4);
        par("IdCajas", caja.isEmpty() ? QStringLiteral("NULL") : Q(caja));
        if (TipoMov == 99) {
            par("TC_ORIGEN", Q(U().CortaTexto(tcOrigen.trimmed(), 4)));
            par("CPTE_ORIGEN", Q(cpteOrigen));
        }
        QString sql = QStringLiteral("INSERT INTO MV_ASIENTOS ");
        if (SoloRegistro != 0) {
            // Line by line: the voucher's line of this account and side grows by the row's value.
            const QString donde = QStringLiteral(" WHERE TC = ") + Q(U().LimitaLargo(TC, 4)) +
                                  QStringLiteral(" AND SUCURSAL = ") + Q(Suc) + QStringLiteral(" AND NUMERO = ") +
                                  Q(Nro) + QStringLiteral(" AND LETRA = ") + Q(Letra) +
                                  QStringLiteral(" AND CUENTA = ") + Q(l.cuenta) +
                                  QStringLiteral(" AND [DEBE-HABER] = ") + Q(l.lado);
            RecordsetPtr hay;
            // The lookup runs now while the statements are merely returned, so an earlier row's
            // line is found only once the caller has run it.
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock) ") + donde, hay);
            const bool existe = HayFila(hay);
            Db().CierraRecordset(hay);
            if (existe) {
                resultado += QStringLiteral("\r\nUPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ") + Monto(l.importe) + donde;
                // The line has its UPDATE, so the INSERT below must not be added too.
                continue;
            }
        }
        ModSQL::ArmaValoresSQL(sql, pares, true);
        resultado += QStringLiteral("\r\n") + sql;
    }
    // Counts the skipped lines as well: starting at 1 with two accounts, the lines take 1, 2 and 3
    // and the caller gets 4 back.
    Secuencia = std::int16_t(Secuencia + cuentas.size() + 1);
    return resultado;
}
