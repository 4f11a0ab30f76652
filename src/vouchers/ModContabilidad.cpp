/*
 * Reads the level widths of account and family codes from the configuration, resolves banks,
 * accounts and cheques against the database, and builds the print request of an accounting entry.
 * The level tables are shared state: the bank functions reload the account plan table each time
 * they need a width, while the family lookup depends on an earlier load. Queries go through the
 * shared database object, and most functions close their recordset before returning. Printing goes
 * through a replaceable callback held in this unit.
 */
#include "ModContabilidad.h"

#include <algorithm>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModContabilidad {

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
ExtUtil& Util() { return gExtUtil(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }

RecordsetPtr Abre(const QString& sql)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(sql, rs);
    return rs;
}
void Cierra(RecordsetPtr& rs) { if (rs) Db().CierraRecordset(rs); }

// A configured width: its numeric value (0 for no number). A width below 0 means no digits.
double ValorNivel(const QString& clave) { return std::max(0.0, Rt::Val(Cfg(clave).trimmed())); }

// Fills only the widths and their sum; the ends of the levels stay as they were until CargaFines
// runs on the same table.
void CargaDigitos(TablaNiveles& t, const char* const claves[6])
{
    t.TotalDigitos = 0;
    for (int i = 0; i < 6; ++i) {
        t.Digitos[i] = Rt::CInt(ValorNivel(QString::fromLatin1(claves[i])));
        t.TotalDigitos += t.Digitos[i];
    }
}
// Each end is the running sum of the widths so far. Widths 1, 1, 2, 2, 3, 0 give ends 1, 2, 4, 6,
// 9, 9, and the last one is also the total length.
void CargaFines(TablaNiveles& t, const char* const claves[6])
{
    for (int i = 0; i < 6; ++i) {
        const double v = ValorNivel(QString::fromLatin1(claves[i]));
        t.Fin[i] = Rt::CInt(i == 0 ? v : v + t.Fin[i - 1]);
    }
    t.Total = t.Fin[5];
}

const char* const kPlanMinusculas[6] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                        "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
const char* const kPlanMayusculas[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                        "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA", "DIGITOS_SUBCUENTA"};
const char* const kFamilia[6] = {"FLIA_NIVEL1", "FLIA_NIVEL2", "FLIA_NIVEL3", "FLIA_NIVEL4", "FLIA_NIVEL5", "FLIA_NIVEL6"};

// The digits of a bank number under a title account: the level directly below the title's.
int AnchoNumeroBanco(const QString& titulo)
{
    // Both loads are needed: the loop matches the title's length against the ends and answers with
    // a width.
    CargaDigitosPlanCuentas();
    CargaDigitosPlanCuentas2();
    const int t = int(titulo.size());
    // With widths 1, 1, 2, 2, 3, 0 a title of 4 characters matches the third end and yields 2, the
    // width of the fourth level. The loop stops before the last level because nothing lies below
    // it.
    for (int k = 0; k < 5; ++k)
        if (t == NivelesPlanCuentas.Fin[k]) return NivelesPlanCuentas.Digitos[k + 1];
    MsgBox(QStringLiteral("Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, detectado al "
                          "intentar asignar la cuenta Banco"),
           MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Atencion"));
    // Callers go on with a width of 0 after the message, so no zero-filled number is appended to
    // the title.
    return 0;
}

// Accepts only the characters 0 to 9, not the digits of other scripts, and treats an empty text as
// not numeric.
bool SoloDigitos(const QString& t)
{
    if (t.isEmpty()) return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
}

// The callback lives in a function-local static, so it is constructed on first use and exists
// whenever another unit installs a printer.
ImpresorReportes& Impresor()
{
    static ImpresorReportes impresor;
    return impresor;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Levels

void CargaDigitosPlanCuentas() { CargaDigitos(NivelesPlanCuentas, kPlanMinusculas); }
void CargaDigitosPlanCuentas2() { CargaFines(NivelesPlanCuentas, kPlanMayusculas); }
void CargaNivelesFamilia() { CargaDigitos(NivelesFamilia, kFamilia); }
void CargaNivelesFamilia2() { CargaFines(NivelesFamilia, kFamilia); }

// The length of the code tells its level, and the parent is the code cut at the end of the level
// above. With ends 2, 4, 6 a code of 6 characters gives its first 4; one of 5 matches no level and
// gives an empty text. When unused levels repeat an end, the first match wins. Before the ends are
// loaded they are all 0 and every code comes back without a parent.
QString ObtieneFamiliaPadre(const QVariant& Codigo)
{
    const QString codigo = Codigo.isNull() ? QString() : Codigo.toString();
    const int n = int(codigo.size());
    if (n == NivelesFamilia.Fin[0]) return QString();
    for (int k = 1; k < 6; ++k)
        if (NivelesFamilia.Fin[k] == n) return codigo.left(NivelesFamilia.Fin[k - 1]);
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Banks and cheques

bool ExisteChequeEnCartera(const QString& IdBanco, const QVariant& NroCheque, RecordsetPtr& Registros,
                           const Currency& Importe)
{
    // Both values are passed in a single arg call, so a percent sign inside the first is not taken
    // as the place of the second. Registros is not closed here: the caller goes on reading the row
    // and has to close it.
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesEnCartera WHERE IdBanco = %1 AND NroComprobanteBancario = %2")
                            .arg(Q(Util().LimitaLargo(IdBanco, 4)), Q(NroCheque.toString().trimmed())),
                        Registros);
    if (!HayFila(Registros)) return false;
    // The amount only chooses among several rows with the same bank and number. If none has that
    // amount the cursor returns to the first row, and the result is still true.
    if (Importe > Currency() && Registros->recordCount() > 1) {
        Registros->moveFirst();
        while (!Registros->eof() && Util().ValorCurrency(Registros->field(QStringLiteral("Importe"))) != Importe)
            Registros->moveNext();
        if (Registros->eof()) Registros->moveFirst();
    }
    return true;
}

QString ObtieneBancoDeCuenta(const QVariant& Cuenta, const QString& /*Reservado*/, bool /*Reservado2*/)
{
    const QString cuenta = Cuenta.isNull() ? QString() : Cuenta.toString();
    // A text shorter than a bank number is returned unchanged, without a query.
    const int ancho = AnchoNumeroBanco(Cfg(QStringLiteral("TituloBancos")));
    if (cuenta.trimmed().size() < ancho) return cuenta;
    RecordsetPtr rs = Abre(QStringLiteral("SELECT IdBanco FROM V_TA_CTRL_CHEQUERAS WHERE CuentaBanco = %1 OR CuentaBancoDiferido = %1")
                               .arg(Q(cuenta)));
    // The bank is copied out before the recordset is closed; an account that no chequebook names
    // is returned as it came.
    const QString banco = HayFila(rs) ? Util().ValorCampoTexto(rs->field(QStringLiteral("IdBanco"))) : cuenta;
    Cierra(rs);
    return banco;
}

QString ObtieneCuentasDeBanco(const QString& Banco, bool Diferido, bool EsCuenta)
{
    QString titulo = Cfg(QStringLiteral("TituloBancos"));
    // A value longer than the bank title is taken for a full account even when EsCuenta is false.
    // That branch only confirms the account: it returns it unchanged, or an empty text when no
    // chequebook names it. The comparison uses the normal title because the deferred one is read
    // further down.
    if (EsCuenta || Banco.trimmed().size() > titulo.trimmed().size()) {
        RecordsetPtr rs = Abre(QStringLiteral("SELECT IdBanco FROM V_TA_CTRL_CHEQUERAS with(nolock) WHERE CuentaBanco = %1 OR "
                                              "CuentaBancoDiferido = %1")
                                   .arg(Q(Banco)));
        const bool hay = HayFila(rs);
        Cierra(rs);
        return hay ? Banco : QString();
    }
    if (Diferido) titulo = Cfg(QStringLiteral("TITULOBANCOSDIFERIDO"));
    // The number is padded on the left and cut to its last n characters: with n = 3, bank 7
    // becomes 007, and under title 1112 the account built below is 1112007.
    const int n = AnchoNumeroBanco(titulo);
    // A numeric bank code is zero-filled to the width; any other code stays as typed.
    const QString numero = SoloDigitos(Banco.trimmed()) ? (QString(n, QLatin1Char('0')) + Banco.trimmed()).right(n) : Banco;
    // The search uses the code as typed, not the zero-filled one. An account stored in the
    // chequebook takes precedence; title plus number is only the fallback for a bank without one.
    RecordsetPtr rs = Abre(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS with(nolock) WHERE IdBanco = %1")
                               .arg(Q(Util().LimitaLargo(Banco, 4))));
    QString cuenta;
    if (HayFila(rs))
        cuenta = Util().ValorCampoTexto(rs->field(Diferido ? QStringLiteral("CuentaBancoDiferido") : QStringLiteral("CuentaBanco")));
    else
        cuenta = titulo + numero;
    Cierra(rs);
    return cuenta;
}

bool ExisteChequeFirmado(const QString& Cuenta, const QVariant& NroCheque)
{
    RecordsetPtr rs = Abre(QStringLiteral("SELECT CUENTA FROM V_ChequesFirmados with(nolock) WHERE CUENTA = %1 AND "
                                          "NroComprobanteBancario = %2")
                               .arg(Q(Cuenta.trimmed()), Q(NroCheque.toString().trimmed())));
    const bool hay = HayFila(rs);
    Cierra(rs);
    return hay;
}

bool ValidaChequera(const QString& IdBanco, const QString& Serie, double Numero, bool Avisar)
{
    const QString banco = Q(Util().LimitaLargo(IdBanco.trimmed(), 4));
    RecordsetPtr rs = Abre(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS with(nolock) WHERE IdBanco = %1 AND Serie = %2")
                               .arg(banco, Q(Serie.trimmed())));
    // Nothing exists for this series, so a second query over the whole bank decides between
    // reporting that it has no chequebooks and listing those it has. These messages appear
    // whatever Avisar says; it only governs the out-of-range message at the end.
    if (!HayFila(rs)) {
        Cierra(rs);
        RecordsetPtr todas = Abre(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS with(nolock) WHERE IdBanco = %1").arg(banco));
        if (!HayFila(todas)) {
            MsgBox(QStringLiteral("No hay Chequeras Habilitadas "), MsgBoxStyle::Information, QStringLiteral("Atencion!"));
        } else {
            QString lineas;
            while (HayFila(todas)) {
                // Each line is put in front of the earlier ones, so the list shows the rows in the
                // reverse of the order read.
                lineas = QStringLiteral("Serie: ") + Util().ValorCampoTexto(todas->field(QStringLiteral("Serie")))
                         + QStringLiteral(" Desde: ") + Util().ValorCampoTexto(todas->field(QStringLiteral("Numero_Desde")))
                         + QStringLiteral(" Hasta: ") + Util().ValorCampoTexto(todas->field(QStringLiteral("Numero_Hasta")))
                         + QStringLiteral("\r\n") + lineas;
                todas->moveNext();
            }
            MsgBox(QStringLiteral("Chequeras Habilitadas:\r\n") + lineas, MsgBoxStyle::Information, QStringLiteral("Atencion!"));
        }
        Cierra(todas);
        return false;
    }
    QString desde, hasta;
    while (HayFila(rs)) {
        const double d = Util().ValorDouble(Util().ValorCampo(rs->field(QStringLiteral("Numero_Desde"))));
        const double h = Util().ValorDouble(Util().ValorCampo(rs->field(QStringLiteral("Numero_Hasta"))));
        // Both ends belong to the range: a chequebook from 100 to 150 accepts 100 and 150. One
        // matching row is enough when the series has several.
        if (d <= Numero && h >= Numero) {
            Cierra(rs);
            return true;
        }
        // Each pass overwrites the bounds, so the closing message names the range of the last row
        // read.
        desde = Util().ValorCampoTexto(rs->field(QStringLiteral("Numero_Desde")));
        hasta = Util().ValorCampoTexto(rs->field(QStringLiteral("Numero_Hasta")));
        rs->moveNext();
    }
    Cierra(rs);
    if (Avisar)
        MsgBox(QStringLiteral("Rangos Habilitados: \r\nSerie: ") + Serie + QStringLiteral(" Desde: ") + desde
                   + QStringLiteral(" Hasta: ") + hasta,
               MsgBoxStyle::Information, QStringLiteral("Atencion!"));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Tax and retention accounts

void CuentaIVADF(QString& CtaRetIVA, QString& CtaRetIB, QString& CtaRetGan, QString& CtaDescuento, bool EsCobranza)
{
    // The steps below run under this one error handler. When a step is abandoned the exception
    // skips those that follow, the accounts already assigned keep their values, and the recordset
    // is still closed at the end.
    auto trata = [](const ProgramError& e) { return Db().TratamientoErrores(e, 18, QStringLiteral("CuentaIVADF")); };
    RecordsetPtr rs;
    const QString lado = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    // Captures rs by reference because the recordset is opened later; it may be called only once
    // rs stands on a row.
    auto columna = [&](const QString& nombre) { return Util().ValorCampoTexto(rs->field(nombre)).trimmed(); };
    try {
        RunTreatedStep(trata, [&] { rs = Abre(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)")); });
        if (!HayFila(rs)) {
            CtaRetIVA.clear();
            CtaRetIB.clear();
            CtaRetGan.clear();
            RunTreatedStep(trata, [&] { CtaDescuento = Cfg(QStringLiteral("CuentaDesCuentosObtenidos")); });
            Cierra(rs);
            return;
        }
        RunTreatedStep(trata, [&] {
            // The column of the requested side comes first, CB_RETIVA for a receipt and PG_RETIVA
            // for a payment; when it is blank the column common to both sides is used. The next
            // two accounts follow the same pattern.
            CtaRetIVA = columna(lado + QStringLiteral("RETIVA"));
            if (CtaRetIVA.isEmpty()) CtaRetIVA = columna(QStringLiteral("CFI_RETPERC"));
        });
        RunTreatedStep(trata, [&] {
            CtaRetGan = columna(lado + QStringLiteral("RETGAN"));
            if (CtaRetGan.isEmpty()) CtaRetGan = columna(QStringLiteral("CFI_RETIGAN"));
        });
        RunTreatedStep(trata, [&] {
            CtaRetIB = columna(lado + QStringLiteral("RETIB"));
            if (CtaRetIB.isEmpty()) CtaRetIB = columna(QStringLiteral("CFI_RETIBTOS"));
        });
        RunTreatedStep(trata, [&] {
            // The discount has no common column, so its fallback is a configuration key that also
            // depends on the side.
            CtaDescuento = columna(lado + QStringLiteral("DESCUENTO"));
            if (CtaDescuento.isEmpty())
                CtaDescuento = Cfg(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                              : QStringLiteral("CuentaDesCuentosObtenidos"));
        });
    } catch (const StepAbandoned&) {
    }
    Cierra(rs);
}

// ---------------------------------------------------------------------------------------------
// Entry print

ImpresorReportes SetImpresorReportes(ImpresorReportes impresor)
{
    // The previous callback is moved out before the new one takes its place, so a caller can
    // install a printer for a while and then put the old one back.
    ImpresorReportes previo = std::move(Impresor());
    Impresor() = std::move(impresor);
    return previo;
}

QString FormulaSeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                                const QString& MesOperativo, const QString& NroAsiento, const QVariant& Periodo)
{
    QStringList partes;
    auto texto = [&](const char* campo, const QString& v) {
        // The value is appended after arg has run, so a percent sign in it stays literal.
        partes << QStringLiteral("{MV_ASIENTOS.%1} = ").arg(QLatin1String(campo)) + Q(v);
    };
    auto numero = [&](const char* campo, const QString& v) {
        partes << QStringLiteral("{MV_ASIENTOS.%1} = ").arg(QLatin1String(campo)) + Util().ValorCurrency(v).toString();
    };
    // Without a period (blank or 0) the month and the entry number are left out too, and the entry
    // is selected by its voucher key alone: type, branch, number and letter.
    const bool conPeriodo = Util().ValorDouble(Periodo) != 0;
    if (conPeriodo) texto("PERIODO", Util().ValorCampoTexto(Periodo));
    texto("TC", TC.trimmed());
    texto("SUCURSAL", Sucursal.trimmed());
    texto("NUMERO", Numero.trimmed());
    texto("LETRA", Letra.trimmed());
    if (conPeriodo) {
        numero("MES_OPERATIVO", MesOperativo);
        numero("NUMERO ASIENTO", NroAsiento.trimmed());
    }
    return partes.join(QStringLiteral(" AND "));
}

void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const QVariant& Periodo, bool CentroCostos,
                    bool EnPantalla, bool Ticket80mm)
{
    PedidoReporte p;
    p.Seleccion = FormulaSeleccionAsiento(TC, Sucursal, Numero, Letra, MesOperativo, NroAsiento, Periodo);
    p.Destino = EnPantalla ? PedidoReporte::DestinoPantalla : PedidoReporte::DestinoImpresora;
    p.OpcionImpresion = true;
    QString sub1;
    // The cost-centre layout takes precedence, so Ticket80mm has no effect with it. Only this
    // layout names a subreport; otherwise the first of the three names stays empty.
    if (CentroCostos) {
        p.Reporte = QStringLiteral("AsientoCCosto");
        sub1 = QStringLiteral("AsientoSueldosCC");
    } else {
        p.Reporte = Ticket80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
    }
    const QString empresa = Cfg(QStringLiteral("NOMBRE"));
    p.Formulas = QStringList{QString()};
    p.CadenaODBC = ModGlobal::gCadenaODBC;
    p.TextosFormula = QStringList{QStringLiteral("EMPRESA = ") + Q(empresa), QStringLiteral("ENQUEMONEDA = '1'")};
    p.SubReportes = QStringList{sub1, QString(), QString()};
    p.OpcionFinal = 10;
    if (Impresor()) Impresor()(p);
}

// Empties both level tables but leaves the installed printer. CargaNivelesFamilia2 must run again
// before parent families can be found.
void ResetModContabilidad()
{
    NivelesPlanCuentas = TablaNiveles{};
    NivelesFamilia = TablaNiveles{};
}

} // namespace ModContabilidad
