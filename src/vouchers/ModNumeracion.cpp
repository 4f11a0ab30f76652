/*
 * Picks the next number of a voucher from the books in V_TA_CPTE, checks a number against its book
 * and moves the book on when the voucher is saved. The chosen book is shared through gTalonario:
 * the lookup and the check set it, and the update statements read it, so the order of these calls
 * matters. GrabaComprobanteNumerado joins the steps: it takes a proposal, builds the voucher's
 * statements, appends the book's update, runs the script and tries again when a unique key refuses
 * it. Routines that run steps under Tratamiento catch StepAbandoned themselves.
 */
#include "ModNumeracion.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"

namespace ModNumeracion {

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
ExtUtil& Util() { return gExtUtil(); }

QString Num(double n) { return DB_Dll::SQLValue(n, QStringLiteral("@")); }

bool EnLista(const QString& v, const char* lista) { return Util().EstaEnLista(v, QString::fromLatin1(lista)); }

// The type as the keys of the voucher tables hold it.
QString Tipo4(const QString& TC) { return Util().LimitaLargo(TC.trimmed(), 4); }

// Numeric value of a voucher number, branch or condition code: its leading number.
double Valor(const QString& texto) { return Rt::Val(texto.trimmed()); }
double ValorCampo(const QVariant& v) { return Util().ValorCurrency(Util().ValorCampo(v)).toDouble(); }

// Rounds to the nearest whole number and pads with zeros on the left: 12 at width 4 gives "0012".
// The width is a minimum, so 12345 at width 4 stays "12345". A minus sign goes in front of the
// padded digits and is not counted, so -7 gives "-0007".
QString Ceros(double n, int ancho)
{
    const qint64 v = qint64(std::llround(n));
    if (v < 0) return QLatin1Char('-') + QString::number(-v).rightJustified(ancho, QLatin1Char('0'));
    return QString::number(v).rightJustified(ancho, QLatin1Char('0'));
}
QString Numero8(double n) { return Ceros(n, 8); }

QString MensajeTalonariosAgotados(const QString& TC)
{
    return QStringLiteral("Todos los talonarios del comprobante ") + TC
           + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + TC;
}

// The number after the highest one stored. Eight digits hold at most 99999999: past it the
// operator is told that the books are used up and the proposal stays as it was (its save is then
// refused by the voucher's key rather than taking a nine-digit number).
void NumeroSiguiente(double alto, QString& Numero, const QString& TC)
{
    // A highest number of 99999998 still yields 99999999; from 99999999 on the message appears and
    // Numero is left alone. GrabaComprobanteNumerado relies on that: it compares Numero with the
    // refused number to see whether it moved.
    if (alto + 1 > 99999999) {
        MsgBox(MensajeTalonariosAgotados(TC), MsgBoxStyle::OKOnly);
        return;
    }
    Numero = Numero8(alto + 1);
}

// A flag column of the voucher books: Null or empty is no, anything else as EsVerdadero reads it
// leniently.
bool Bandera(const QVariant& v)
{
    QString t = Util().ValorCampoTexto(v);
    if (t.trimmed().isEmpty()) return false;
    return ModFormato::EsVerdadero(t, true);
}

bool LetraAceptada(const QString& letra)
{
    // The length test keeps out empty text and longer text that merely begins with an accepted
    // letter. Case is ignored here, which is why ColumnaLetra puts the letter in capitals before
    // it builds a name.
    return letra.size() == 1 && QString::fromLatin1(kLetrasValidas).split(QLatin1Char(',')).contains(letra, Qt::CaseInsensitive);
}

// The letter columns are named from the letter: only an accepted letter may name one.
QString ColumnaLetra(const QString& letra, const char* parte)
{
    // The letter becomes part of a column name, which cannot be quoted like a value, so it is
    // refused before a statement is built from it. Inside a treated step the exception goes to the
    // error treatment like a database error.
    if (!LetraAceptada(letra))
        throw ProgramError(3265, QStringLiteral("La letra %1 no tiene columnas de numeracion").arg(letra));
    return letra.toUpper() + QLatin1String(parte);
}

// The caller owns the open recordset and has to hand it to Cierra. It may hold no rows, so HayFila
// comes before reading a field.
RecordsetPtr Abre(const QString& sql, DbProviderPtr conexion = nullptr)
{
    RecordsetPtr rs;
    Db().AbrirRecordset(sql, rs, conexion);
    return rs;
}
// Accepts a null pointer, so the exit paths can call it whether or not the recordset was ever
// opened.
void Cierra(RecordsetPtr& rs) { if (rs) Db().CierraRecordset(rs); }

// Runs steps under the routine's error treatment: 4 runs a step again, 5 goes on, anything else
// leaves (StepAbandoned).
struct Tratamiento {
    QString rutina;
    int operator()(const ProgramError& e) const { return Db().TratamientoErrores(e, 18, rutina); }
};

// The highest IDCOMPROBANTE of a type, branch and letter in a voucher table; empty when none.
QString MaximoIdComprobante(const QString& tabla, const QString& TC, const QString& Sucursal, const QString& Letra)
{
    // The key is read as four digits of branch, eight of number and the letter in position 13, as
    // in 000100000042X. With branch and letter fixed and the number padded with zeros, the highest
    // text is also the highest number.
    RecordsetPtr rs = Abre(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS Maximo FROM %1 WHERE TC = %2 AND "
                                          "SUBSTRING(IDCOMPROBANTE, 1, 4) = %3 AND SUBSTRING(IDCOMPROBANTE, 13, 1) = %4")
                               .arg(tabla, Q(TC), Q(Sucursal), Q(Letra)));
    QString maximo;
    // MAX without grouping gives one row even when nothing matches, with Null in it. Callers
    // therefore test the returned text for emptiness.
    if (HayFila(rs)) maximo = Util().ValorCampoTexto(rs->field(QStringLiteral("Maximo")));
    Cierra(rs);
    return maximo;
}

bool ExisteComprobante(const QString& tabla, const QString& TC, const QString& IdComprobante)
{
    // with(nolock) does not wait for other stations' locks and can also see their uncommitted
    // rows, so the answer is a hint for the proposal. The final word belongs to the unique key
    // when the voucher is saved.
    RecordsetPtr rs = Abre(QStringLiteral("SELECT TC FROM %1 with(nolock) WHERE TC = %2 AND IDCOMPROBANTE = %3")
                               .arg(tabla, Q(TC), Q(IdComprobante)));
    const bool hay = HayFila(rs);
    Cierra(rs);
    return hay;
}

// Steps of the travel and stock checks: a stored proposal moves past the highest stored number.
void VerificaContraTabla(const QString& tabla, const QString& TC, const QString& Sucursal, QString& Numero,
                         const QString& Letra)
{
    // A proposal that is still free is kept even when higher numbers are stored, so a gap can be
    // filled.
    if (!ExisteComprobante(tabla, TC, Sucursal + Numero + Letra)) return;
    const QString maximo = MaximoIdComprobante(tabla, TC, Sucursal, Letra);
    if (maximo.isEmpty()) return;
    // Positions count from zero here: from 000100000042X this takes 00000042. If 00000040 was
    // proposed and is stored already, the proposal becomes 00000043, past the highest and not
    // merely past itself.
    const double alto = Valor(maximo.mid(4, 8));
    if (Valor(Numero) <= alto) NumeroSiguiente(alto, Numero, TC);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Letter

QString LetraPorCondiciones(const QString& CondicionIvaEmisor, const QString& CondicionIvaCliente, const QDateTime& Ahora)
{
    // Conditions are compared by their number, not as text. An issuer other than 1 gives C
    // whatever the customer's condition is; the customer counts only for issuer 1, where 1 gives
    // A, 5 depends on the date and the rest give B.
    if (Valor(CondicionIvaEmisor) != 1) return QStringLiteral("C");
    const double cliente = Valor(CondicionIvaCliente);
    if (cliente == 1) return QStringLiteral("A");
    // Single-tax customers take letter A from 1 July 2021 on.
    if (cliente == 5) return Ahora >= QDateTime(QDate(2021, 7, 1), QTime(0, 0)) ? QStringLiteral("A") : QStringLiteral("B");
    return QStringLiteral("B");
}

QString ObtieneLetraComprobante(const QString& CondicionIvaEmisor, const QString& CondicionIvaCliente)
{
    QString letra;
    // The station's clock is the starting value. The server's date replaces it only for issuer 1
    // with customer 5, the one pair for which LetraPorCondiciones looks at the date.
    QDateTime ahora = QDateTime::currentDateTime();
    RunIgnoringErrors({[&] {
                           if (Valor(CondicionIvaEmisor) == 1 && Valor(CondicionIvaCliente) == 5)
                               ahora = ModFechas::FechaServidor();
                       },
                       [&] { letra = LetraPorCondiciones(CondicionIvaEmisor, CondicionIvaCliente, ahora); }});
    return letra;
}

// ---------------------------------------------------------------------------------------------
// Next voucher number

void Obtener_Nro_Comprobante(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& NumeracionModificable, bool Verificar, const QString& /*Reservado*/,
                             const QString& UnidadNegocio, bool SinNumeracionBase)
{
    // Without a type there is no book to look for, and the caller's arguments stay as they came.
    if (TC.isEmpty()) return;
    const Tratamiento trata{QStringLiteral("Obtener_Nro_Comprobante")};
    const QString tipoPasado = TC;
    try {
        // The numbering base stands in for TC only while the book is chosen. The caller's type is
        // put back right after, because the checks below search the voucher tables under the
        // voucher's own type.
        RunTreatedStep(trata, [&] { if (!SinNumeracionBase) TC = NumerarEnBaseA(TC); });
        RunTreatedStep(trata, [&] {
            QString hasta = QStringLiteral("99999999");
            // The control date is passed empty, so no book is passed over here for its expiry
            // date. The upper end returned in hasta is not needed by this routine.
            Obtener_Nro_Comprobante_Contable(TC, Sucursal, Numero, Letra, NumeracionModificable, QString(),
                                             UnidadNegocio, hasta);
        });
        TC = tipoPasado;
        // Without Verificar the book's proposal is final. With it, each group of types is compared
        // with the table that holds its vouchers, since the book may lag behind what is stored.
        if (!Verificar) return;

        if (Igual(TC, "VJ")) {
            RunTreatedStep(trata, [&] { VerificaContraTabla(QStringLiteral("MV_VIAJES"), TC, Sucursal, Numero, Letra); });
            return;
        }
        if (EnLista(TC, "AJP,AJN,VS,IR,TR")) {
            RunTreatedStep(trata, [&] { VerificaContraTabla(QStringLiteral("V_MV_STOCK"), TC, Sucursal, Numero, Letra); });
            return;
        }
        bool tieneAsiento = false;
        // For the remaining types a ledger entry under the proposed number means that the number
        // is taken. ObtieneAsientoComprobante answers false for OC, so that type always goes on to
        // its own check further down.
        RunTreatedStep(trata, [&] {
            QString asiento;
            tieneAsiento = ObtieneAsientoComprobante(TC, Sucursal, Numero, Letra, asiento, QString(), true);
        });
        if (tieneAsiento) {
            bool hallado = false;
            RunTreatedStep(trata, [&] {
                // The search covers the whole type, branch and letter, so the new proposal follows
                // the highest entry and does not look for gaps: with 42 proposed and entries up to
                // 57, it becomes 00000058.
                RecordsetPtr rs = Abre(QStringLiteral("SELECT MAX(NUMERO) AS Maximo FROM MV_ASIENTOS with(nolock) WHERE "
                                                      "TC = %1 AND SUCURSAL = %2 AND LETRA = %3")
                                           .arg(Q(TC), Q(Sucursal), Q(Letra)));
                const QString maximo = HayFila(rs) ? Util().ValorCampoTexto(rs->field(QStringLiteral("Maximo"))) : QString();
                Cierra(rs);
                hallado = !maximo.isEmpty();
                if (hallado)
                    NumeroSiguiente(Valor(maximo), Numero, TC);
                else
                    Numero = QStringLiteral("00000001");
            });
            // CBFP numbers are looked for in V_MV_CPTE as well as in the ledger. If the ledger led
            // to 00000010 and the voucher table reaches 25, the proposal becomes 00000026.
            if (hallado && Igual(TC, "CBFP")) {
                RunTreatedStep(trata, [&] {
                    const QString maximo = MaximoIdComprobante(QStringLiteral("V_MV_CPTE"), TC, Sucursal, Letra);
                    if (maximo.isEmpty()) return;
                    const double alto = Valor(maximo.mid(4, 8));
                    if (Valor(Numero) < alto) NumeroSiguiente(alto, Numero, TC);
                });
            }
            return;
        }
        if (Igual(TC, "OC")) {
            RunTreatedStep(trata, [&] {
                if (!ExisteComprobante(QStringLiteral("C_MV_CPTE"), TC, Sucursal + Numero + Letra)) return;
                // The filter on NUMERO leaves out a row numbered 99999999. Counted as the highest,
                // it would make NumeroSiguiente report the books as used up while lower numbers
                // remain.
                RecordsetPtr rs = Abre(QStringLiteral("SELECT MAX(NUMERO) AS Maximo FROM C_MV_CPTE with(nolock) WHERE "
                                                      "TC = %1 AND SUCURSAL = %2 AND LETRA = %3 AND NUMERO < '99999999'")
                                           .arg(Q(TC), Q(Sucursal), Q(Letra)));
                const QString maximo = HayFila(rs) ? Util().ValorCampoTexto(rs->field(QStringLiteral("Maximo"))) : QString();
                Cierra(rs);
                if (maximo.isEmpty())
                    Numero = QStringLiteral("00000001");
                else
                    NumeroSiguiente(Valor(maximo), Numero, TC);
            });
            return;
        }
        // For these types the book's proposal stands once no ledger entry holds it, and their
        // control rows are left in place.
        if (EnLista(TC, "OPG,PG,FC,NC,ND,NP,GF,PR,RM,TK,TKFC,FP,EEFC,EEND,EENC,SI,TRP")) return;
        // The proposed number has no ledger entry, so a row in V_MV_CTROL_CPTE that marks it as
        // taken is removed before the number is offered. This runs only with Verificar, and only
        // for types not dealt with above.
        RunTreatedStep(trata, [&] {
            Db().EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = %1 AND SUCURSAL = %2 AND "
                                                   "NUMERO = %3 AND LETRA = %4")
                                        .arg(Q(Tipo4(TC)), Q(Sucursal), Q(Numero), Q(Letra)));
        });
    } catch (const StepAbandoned&) {
        // Left from the error treatment: the caller keeps its own type, never the numbering base's.
        TC = tipoPasado;
    }
}

bool ObtieneAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, QString& Asiento, const QString& Cuenta, bool SinBloqueo)
{
    // Orders are not looked up in the ledger; Obtener_Nro_Comprobante compares them with C_MV_CPTE
    // instead.
    if (Igual(TC, "OC")) return false;
    QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS%1 WHERE TC = %2 AND SUCURSAL = %3 AND NUMERO = %4 AND LETRA = %5")
                      .arg(SinBloqueo ? QStringLiteral(" with(nolock)") : QString(), Q(Tipo4(TC)), Q(Sucursal),
                           Q(Numero), Q(Letra));
    if (!Cuenta.isEmpty()) sql += QStringLiteral(" AND CUENTA = ") + Q(Cuenta);
    RecordsetPtr rs = Abre(sql);
    const bool hay = HayFila(rs);
    // The entry is shown as operating month and entry number taken from the first row found: month
    // 3 and entry 125 give "03 - 000125". When there is none, Asiento keeps the caller's value.
    if (hay)
        Asiento = Ceros(ValorCampo(rs->field(QStringLiteral("Mes_Operativo"))), 2) + QStringLiteral(" - ")
                  + Ceros(ValorCampo(rs->field(QStringLiteral("numero asiento"))), 6);
    Cierra(rs);
    return hay;
}

// ---------------------------------------------------------------------------------------------
// Number check and last-number update

bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                 QString& Mensaje, const QString& FechaControl)
{
    const double numero = Valor(Numero);
    const bool numeroPositivo = numero > 0;
    // An empty letter is let through and becomes X just below, also in the caller's variable. Past
    // this point the letter is an accepted one or that default, and column names are built from
    // it.
    if (!Letra.trimmed().isEmpty() && !LetraAceptada(Letra.trimmed())) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + QString::fromLatin1(kLetrasValidas);
        return false;
    }
    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
    const QString letra = Letra.trimmed();

    const QString externo = Db().DatosTabla(QStringLiteral("V_TA_CPTE"), TC.trimmed(), QStringLiteral("EXTERNO"),
                                            QStringLiteral("CODIGO"), 8, QString(), true, false).toString();
    // Types numbered outside the system are not held to a book's range. The three listed types
    // still need a letter other than R and X.
    if (Bandera(externo)) {
        if (EnLista(TC.trimmed(), "FCC,NDC,NCC") && (Igual(letra, "R") || Igual(letra, "X"))) return false;
        Mensaje.clear();
        return true;
    }

    const QString tipo = Tipo4(TC);
    bool finEnExterno = false;
    {
        RecordsetPtr rs = Abre(QStringLiteral("SELECT * FROM V_TA_CPTE with(nolock) WHERE CODIGO = %1 AND %2 = %3")
                                   .arg(Q(tipo), ColumnaLetra(letra, "_SUC_DEFAULT"),
                                        Num(Util().ValorCurrency(Sucursal).toDouble())));
        // Looks for the branch's book whose range holds the number and leaves it in gTalonario:
        // with books 1 to 100 and 101 to 500, number 150 picks the second. The walk does not stop
        // at a match, so the last matching book wins. When none matches, gTalonario keeps its
        // earlier value and the number is measured against that book below.
        while (HayFila(rs)) {
            const double desde = ValorCampo(rs->field(ColumnaLetra(letra, "_NRO_DESDE")));
            const double hasta = ValorCampo(rs->field(ColumnaLetra(letra, "_NRO_HASTA")));
            // An external book, or a modifiable one with both ends at 0, sets no limits. Finding
            // one ends the search, and the number is accepted below without a range check,
            // provided the book in gTalonario exists.
            if (Bandera(rs->field(QStringLiteral("Externo")))
                || (Bandera(rs->field(QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
                finEnExterno = true;
                break;
            }
            if (desde <= numero && hasta >= numero)
                gTalonario = std::int16_t(Rt::CInt(ValorCampo(rs->field(QStringLiteral("TALONARIO")))));
            rs->moveNext();
        }
        Cierra(rs);
    }

    RecordsetPtr libro = Abre(QStringLiteral("SELECT * FROM V_TA_CPTE with(nolock) WHERE CODIGO = %1 AND TALONARIO = %2")
                                  .arg(Q(tipo), Num(gTalonario)));
    if (!HayFila(libro)) {
        Cierra(libro);
        Mensaje = QStringLiteral("Debe configurar la numeracioN de Comprobantes");
        return false;
    }
    const double desde = ValorCampo(libro->field(ColumnaLetra(letra, "_NRO_DESDE")));
    const double hasta = ValorCampo(libro->field(ColumnaLetra(letra, "_NRO_HASTA")));
    if (finEnExterno || (Bandera(libro->field(QStringLiteral("Modificanumeracion"))) && desde == 0 && hasta == 0)) {
        Cierra(libro);
        Mensaje.clear();
        return true;
    }

    // From here on aceptable only ever goes from true to false. A number of zero or below starts
    // out refused, so the range tests are skipped for it.
    bool aceptable = numeroPositivo;
    const QString vence = Util().ValorCampoTexto(libro->field(QStringLiteral("Vence") + letra.toUpper()));
    // Expiry counts only when a control date was given, the book has an expiry date for this
    // letter and both can be read as dates. A control date equal to the expiry date still passes.
    if (!FechaControl.isEmpty() && !vence.trimmed().isEmpty()) {
        QDateTime fVence, fControl;
        if (Rt::TryParseDate(vence.trimmed(), &fVence) && Rt::TryParseDate(FechaControl.trimmed(), &fControl)
            && fVence < fControl) {
            aceptable = false;
            Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ")
                      + QString::number(gTalonario)
                      + QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") + TC;
        }
    }
    const QString numeroSinCeros = QString::number(qint64(std::llround(numero)));
    // Both ends of the range belong to the book: with 100 to 200, 100 and 200 pass, 99 fails here
    // and 201 fails in the next test. The test of aceptable keeps an expired book from being
    // reported a second time for its range.
    if (aceptable && numero < desde) {
        aceptable = false;
        Mensaje += QChar(13) + QStringLiteral("El Nomero de comprobante (") + numeroSinCeros
                   + QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (")
                   + Util().ValorCampoTexto(libro->field(ColumnaLetra(letra, "_NRO_DESDE")))
                   + QStringLiteral(") , Nro de Control: ") + QString::number(gTalonario);
    }
    if (aceptable && numero > hasta) {
        aceptable = false;
        Mensaje += QChar(13) + QStringLiteral("El Nomero de comprobante (") + numeroSinCeros
                   + QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (")
                   + Util().ValorCampoTexto(libro->field(ColumnaLetra(letra, "_NRO_HASTA")))
                   + QStringLiteral(") , Nro de Control: ") + QString::number(gTalonario);
    }
    Cierra(libro);
    // The closing advice is added in either case, and the message is then emptied if the number
    // was acceptable. A caller that receives true therefore gets no text.
    Mensaje += QString(QChar(13)) + QChar(13)
               + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
    if (aceptable) Mensaje.clear();
    return aceptable;
}

namespace {

// The statement aims at the book in gTalonario, so the lookup or the check must have run for this
// voucher first. For letter A, number 43 and book 3 it sets A_ULTIMO_NRO to 43 where TALONARIO is
// 3.
QString SentenciaUltimoNumero(const QString& tipo, const QString& letra, const QString& Numero)
{
    return QStringLiteral("UPDATE V_TA_CPTE SET %1 = %2 WHERE CODIGO = %3 AND TALONARIO = %4")
        .arg(ColumnaLetra(letra, "_ULTIMO_NRO"), Num(Valor(Numero)), Q(tipo), Num(gTalonario));
}

// The same for a book kept in TA_Comprobantes, which is the row that has to move.
QString SentenciaUltimoNumeroTA(const QString& tipo, const QString& sistema, const QString& letra, const QString& Numero)
{
    return QStringLiteral("UPDATE TA_Comprobantes SET %1 = %2 WHERE CODIGO = %3 AND SISTEMA = %4 AND TALONARIO = %5")
        .arg(ColumnaLetra(letra, "_ULTIMO_NRO"), Num(Valor(Numero)), Q(tipo), Q(sistema), Num(gTalonario));
}

// Numero is the number that follows the voucher's, as the book update receives it, so one is taken
// off to get back to the voucher: called with 43, it records 00000042. Rows are written for books
// of the Contable system, for OC, or when the caller forces it.
void AgregaControl(QString& Sentencias, const QVariant& sistema, bool ForzarControl, const QString& tipo,
                   const QString& Sucursal, const QString& Numero, const QString& Letra)
{
    if (!(Igual(Util().ValorCampoTexto(sistema), "Contable") || ForzarControl || Igual(tipo.trimmed(), "OC"))) return;
    // The row records the number as taken; the same voucher saved again finds its row there and
    // goes on. Two vouchers of one number are kept apart by the voucher tables' own keys.
    const QString valores = QStringLiteral("TC = %1 AND SUCURSAL = %2 AND NUMERO = %3 AND LETRA = %4")
                                .arg(Q(Tipo4(tipo)), Q(Ceros(Valor(Sucursal), 4)), Q(Numero8(Valor(Numero) - 1)),
                                     Q(Letra));
    // The text is appended, so an update already in Sentencias is kept. The line breaks around it
    // matter because GrabaComprobanteNumerado splits the result on them. All values go into a
    // single arg call, which fills the places at once, so a percent sign inside a value is not
    // taken for a place.
    Sentencias += QStringLiteral("\r\n")
                  + QStringLiteral("IF NOT EXISTS (SELECT TC FROM V_MV_CTROL_CPTE WHERE %5) "
                                   "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (%1, %2, %3, %4)")
                        .arg(Q(Tipo4(tipo)), Q(Ceros(Valor(Sucursal), 4)), Q(Numero8(Valor(Numero) - 1)), Q(Letra),
                             valores)
                  + QStringLiteral("\r\n");
}

} // namespace

// Numero is the number to hand out next, one past the voucher being saved, because
// Obtener_Nro_Comprobante_Contable proposes the stored value as it is. With SoloSentencias the
// changes come back as text for the caller's own script; otherwise they are written through the
// open recordset.
void ActualizaUltimoNroComprobante(QString& TC, const QString& SistemaTalonario, const QString& Sucursal,
                                   const QString& Numero, QString& Letra, bool SoloSentencias, QString& Sentencias,
                                   bool ForzarControl, bool SinActualizarUltimo)
{
    const Tratamiento trata{QStringLiteral("ConsultaComprobante")};
    const QString tipoPasado = TC;
    // Declared outside the try block so that it can be closed at the end on both the normal and
    // the abandoned path.
    RecordsetPtr rs;
    try {
        RunTreatedStep(trata, [&] { TC = NumerarEnBaseA(TC); });
        // The check is called for its effects: it points gTalonario at the book that holds the
        // number and fills in an empty letter. Its verdict and message are not used.
        RunTreatedStep(trata, [&] {
            QString mensaje;
            ValidaNumeracionComprobante(TC, Sucursal, Numero, Letra, mensaje, QString());
        });
        const QString tipo = Tipo4(TC);
        RunTreatedStep(trata, [&] {
            Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = %1 AND TALONARIO = %2")
                                    .arg(Q(tipo), Num(gTalonario)),
                                rs, Db().gCnn, 2, 3);
        });
        if (HayFila(rs)) {
            if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
            const QString letra = Letra.trimmed();
            RunTreatedStep(trata, [&] {
                if (Util().ValorDouble(Util().ValorCampo(rs->field(ColumnaLetra(letra, "_SUC_DEFAULT")))) != Valor(Sucursal))
                    return; // another branch: the book stays as it is
                // The book moves when the new number is at least one above the stored one, or when
                // nothing is stored. With 42 stored, 43 raises it, while 42 or a late save with 40
                // leaves it as it is.
                const QVariant ultimo = rs->field(ColumnaLetra(letra, "_ULTIMO_NRO"));
                // The stored number is only ever raised.
                const bool sube = ultimo.isNull()
                                  || !(Util().ValorCurrency(ultimo) + Currency::fromInt(1) > Util().ValorCurrency(Numero));
                if (SoloSentencias) {
                    if (sube && !SinActualizarUltimo) Sentencias = SentenciaUltimoNumero(tipo, letra, Numero);
                    // Outside the test above on purpose: the control row is asked for even when
                    // the book's number does not rise.
                    AgregaControl(Sentencias, rs->field(QStringLiteral("Sistema")), ForzarControl, TC, Sucursal, Numero, Letra);
                } else {
                    if (sube) {
                        rs->setField(ColumnaLetra(letra, "_ULTIMO_NRO"), qint64(std::llround(Valor(Numero))));
                        rs->setField(QStringLiteral("FechaHora_Modificacion"),
                                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm")));
                    }
                    rs->update();
                }
            });
        } else {
            // V_TA_CPTE has no such book, so the same recordset is closed and reused for
            // TA_Comprobantes, where the system is part of the search as well as type and number
            // of the book.
            Cierra(rs);
            RunTreatedStep(trata, [&] {
                Db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = %1 AND SISTEMA = %2 AND "
                                                   "TALONARIO = %3")
                                        .arg(Q(tipo), Q(SistemaTalonario.trimmed()), Num(gTalonario)),
                                    rs, Db().gCnn, 2, 3);
            });
            if (HayFila(rs)) {
                if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
                const QString letra = Letra.trimmed();
                RunTreatedStep(trata, [&] {
                    if (Util().ValorDouble(Util().ValorCampo(rs->field(ColumnaLetra(letra, "_SUC_DEFAULT")))) != Valor(Sucursal))
                        return;
                    if (SoloSentencias) {
                        Sentencias = SentenciaUltimoNumeroTA(tipo, SistemaTalonario.trimmed(), letra, Numero);
                        AgregaControl(Sentencias, rs->field(QStringLiteral("Sistema")), ForzarControl, TC, Sucursal, Numero, Letra);
                    } else {
                        rs->setField(ColumnaLetra(letra, "_ULTIMO_NRO"), qint64(std::llround(Valor(Numero))));
                        rs->setField(QStringLiteral("FechaHora_Modificacion"),
                                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm")));
                        rs->update();
                    }
                });
            } else {
                RunTreatedStep(trata, [&] {
                    RecordsetPtr tipoRs = Abre(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = %1").arg(Q(tipo)));
                    // A type numbered outside the system needs no book; any other type without
                    // one cannot move its number, and the save is told so.
                    if (HayFila(tipoRs) && Bandera(tipoRs->field(QStringLiteral("Externo"))))
                        Sentencias.clear();
                    else
                        TellAfterWrite(QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado"),
                                       MsgBoxStyle::Critical, QStringLiteral("ATENCION"));
                    Cierra(tipoRs);
                });
            }
        }
    } catch (const StepAbandoned&) {
        // Left from the error treatment: the caller's type comes back all the same, so that it
        // never goes on with the numbering base's type.
    }
    // Both the normal and the abandoned path end here, which closes the recordset and undoes the
    // change to the numbering base.
    Cierra(rs);
    TC = tipoPasado;
}

// ---------------------------------------------------------------------------------------------
// Book choice, sub-ledgers and entry numbers

QString NumerarEnBaseA(const QString& TC)
{
    // If the setting NUM_NC holds FC, NC vouchers are numbered from the books of FC. Without a
    // setting the type stands for itself. The lookup goes one step: a setting for the base type is
    // not followed in turn.
    const QString base = ModConfiguracion::Cfg(QStringLiteral("NUM_") + TC.trimmed()).trimmed();
    return base.isEmpty() ? TC : base;
}

void Obtener_Nro_Comprobante_Contable(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& NumeracionModificable, const QString& FechaControl,
                                      const QString& UnidadNegocio, QString& NroHasta)
{
    const Tratamiento trata{QStringLiteral("Obtener_Nro_Comprobante_Contable")};
    const QString tipo = TC.trimmed();
    const QString tipo4 = Tipo4(TC);
    RecordsetPtr rs;
    try {
        RunTreatedStep(trata, [&] {
            // For these types, when the caller gives no branch, the user's own branch and letter
            // serve as defaults. The branch gets an asterisk in front so that it is handled as a
            // filter further down; an empty one or "0000" counts as not set.
            if (!EnLista(tipo, "OT,FC,NC,ND") || !Sucursal.trimmed().isEmpty()) return;
            RecordsetPtr us;
            if (ModBusquedas::BuscaEnTabla(QStringLiteral("TA_Usuarios"), ModGlobal::gUsuarioSistema, QStringLiteral("Nombre"),
                                           &us, 8, QString(), true)
                && HayFila(us)) {
                const QString sucot = Util().ValorCampoTexto(us->field(QStringLiteral("sucot")));
                if (!sucot.isEmpty() && sucot != QLatin1String("0000")) Sucursal = QLatin1Char('*') + sucot;
                const QString letot = Util().ValorCampoTexto(us->field(QStringLiteral("letot")));
                if (!letot.trimmed().isEmpty()) Letra = letot;
            }
            Cierra(us);
        });
        if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
        QString filtro;
        // A leading asterisk turns the letter into a search of the books' Letras column: "*A"
        // becomes "A" and keeps books whose letters include it. The asterisk has to go before
        // column names are built from the letter.
        if (Letra.trimmed().size() > 1 && Letra.trimmed().startsWith(QLatin1Char('*'))) {
            Letra = Letra.trimmed().mid(1);
            // The letters stand for themselves: the pattern's own characters are escaped.
            QString patron;
            for (QChar c : Letra) {
                if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('!'))
                    patron += QLatin1Char('!');
                patron += c;
            }
            filtro = QStringLiteral(" AND Letras LIKE ") + Q(QLatin1Char('%') + patron + QLatin1Char('%')) +
                     QStringLiteral(" ESCAPE '!'");
        }
        if (Sucursal.trimmed().size() > 1 && Sucursal.trimmed().startsWith(QLatin1Char('*'))) {
            Sucursal = Sucursal.trimmed().mid(1);
            filtro = QStringLiteral(" AND A_SUC_DEFAULT = ") + Q(Sucursal);
            // The filter is tried first. If no book of the type carries this branch, it is
            // dropped, so that a default branch does not leave the type without books.
            RunTreatedStep(trata, [&] {
                RecordsetPtr prueba = Abre(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = %1%2").arg(Q(tipo4), filtro),
                                           Db().gCnn);
                if (!HayFila(prueba)) filtro.clear();
                Cierra(prueba);
            });
        }
        RunTreatedStep(trata, [&] {
            const QString base = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = %1").arg(Q(tipo4));
            // Descending order puts books of the given business unit ahead of the common ones,
            // whose unit is empty or Null. If neither kind exists, the search is repeated over all
            // books of the type, without unit or filter.
            if (!UnidadNegocio.trimmed().isEmpty()) {
                rs = Abre(base + filtro
                              + QStringLiteral(" AND (UNEGOCIO = %1 OR UNEGOCIO = '' OR UNEGOCIO IS NULL) "
                                               "ORDER BY UNEGOCIO DESC, TALONARIO")
                                    .arg(Q(Util().LimitaLargo(UnidadNegocio, 4))),
                          Db().gCnn);
                if (!HayFila(rs)) {
                    Cierra(rs);
                    rs = Abre(base + QStringLiteral(" ORDER BY TALONARIO"), Db().gCnn);
                }
            } else {
                rs = Abre(base + filtro + QStringLiteral(" ORDER BY TALONARIO"), Db().gCnn);
            }
        });
        // With no book at all, branch 1, number 1 and letter X are returned unpadded. gTalonario
        // and NumeracionModificable keep their earlier values.
        if (!HayFila(rs)) {
            Cierra(rs);
            Sucursal = QStringLiteral("1");
            Numero = QStringLiteral("1");
            Letra = QStringLiteral("X");
            return;
        }
        bool agotado = false;
        QString sucursalAlterna, numeroAlterno;
        while (HayFila(rs)) {
            bool siguiente = false;
            bool elegido = false;
            RunTreatedStep(trata, [&] {
                const QVariant letras = rs->field(QStringLiteral("Letras"));
                // A book that does not list the wanted letter imposes its own first one: asked for
                // C, a book with "AB" gives A. OT keeps its letter. The change is made in Letra
                // itself, so it carries over to the books examined after this one.
                if (!letras.isNull() && !letras.toString().contains(Letra.trimmed(), Qt::CaseInsensitive)) {
                    if (!Igual(tipo, "OT")) Letra = letras.toString().left(1);
                    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
                }
                const QString letra = Letra.trimmed();
                const QVariant ultimo = rs->field(ColumnaLetra(letra, "_ULTIMO_NRO"));
                const QVariant hasta = rs->field(ColumnaLetra(letra, "_NRO_HASTA"));
                // A book is passed over when its stored number has reached its upper end, or when
                // either value is Null: with an end of 500, a stored 500 counts as used up.
                if (ultimo.isNull() || hasta.isNull() || ValorCampo(ultimo) >= ValorCampo(hasta)) {
                    agotado = true;
                    siguiente = true;
                    return;
                }
                const QString vence = Util().ValorCampoTexto(rs->field(QStringLiteral("Vence") + letra.toUpper())).trimmed();
                if (!FechaControl.isEmpty() && !vence.isEmpty()
                    && FechaControl.compare(vence, Qt::CaseInsensitive) > 0) {
                    siguiente = true;
                    return;
                }
                const double suc = ValorCampo(rs->field(ColumnaLetra(letra, "_SUC_DEFAULT")));
                const double ult = ValorCampo(ultimo);
                // Kept before the branch test, so that a book refused only for its branch can
                // still supply a proposal after the loop. A stored 0 means that the book has not
                // started, and gives 00000001.
                sucursalAlterna = Ceros(suc, 4);
                numeroAlterno = Numero8(ult == 0 ? 1 : ult);
                // For these types a branch already given is binding, and a book of another branch
                // is passed over. For other types the book's branch replaces the caller's.
                if (EnLista(tipo, "FP,FC,NC,ND,OT,PR") && !Sucursal.trimmed().isEmpty() && suc != Valor(Sucursal)) {
                    siguiente = true;
                    return;
                }
                Sucursal = sucursalAlterna;
                Numero = numeroAlterno;
                NroHasta = Numero8(ValorCampo(hasta));
                // Records the choice for ActualizaUltimoNroComprobante and for the check, which
                // find the book again by this number.
                gTalonario = std::int16_t(Rt::CInt(ValorCampo(rs->field(QStringLiteral("TALONARIO")))));
                NumeracionModificable = ModFormato::EsVerdadero(Util().ValorCampoTexto(rs->field(QStringLiteral("Modificanumeracion"))), true);
                // An earlier used-up book no longer matters once this one serves, so the warning
                // after the loop is called off.
                agotado = false;
                elegido = true;
            });
            // A return inside the step leaves only the lambda, so this flag is what tells the loop
            // that a book was chosen. Without it the walk would go on and a later book could
            // replace the choice.
            if (elegido) break;
            (void)siguiente;
            rs->moveNext();
        }
        Cierra(rs);
        Letra = Letra.trimmed();
        // No book was chosen and the caller brought no number: the values of the last book refused
        // for its branch are used. A number that the caller did bring is kept.
        if (Numero.isEmpty()) {
            Sucursal = sucursalAlterna;
            Numero = numeroAlterno;
        }
        if (agotado && ModGlobal::NombreEjecutable().compare(QLatin1String("v_mv_stock"), Qt::CaseInsensitive) != 0)
            MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC
                       + QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") + TC,
                   MsgBoxStyle::OKOnly);
    } catch (const StepAbandoned&) {
        Cierra(rs);
    }
}

// There are three kinds of result: the sub-ledger's code when the type has one that exists in
// MA_SUBDIARIOS, four blanks when either lookup finds nothing, and empty text when the error
// treatment abandons the step.
QString ObtieneTipoRegCont(const QString& TC)
{
    const Tratamiento trata{QStringLiteral("ObtieneTipoRegCont$")};
    QString resultado;
    try {
        RunTreatedStep(trata, [&] {
            resultado = QStringLiteral("    ");
            RecordsetPtr rs = Abre(QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES with(nolock) WHERE TC = %1")
                                       .arg(Q(Util().LimitaLargo(TC.trimmed()))));
            if (!HayFila(rs)) { Cierra(rs); return; }
            const QVariant subdiario = rs->field(QStringLiteral("Subdiario"));
            Cierra(rs);
            RecordsetPtr sd = Abre(QStringLiteral("SELECT CODIGO FROM MA_SUBDIARIOS with(nolock) WHERE CODIGO = %1")
                                       .arg(DB_Dll::SQLValue(subdiario, QStringLiteral("'"))));
            const bool hay = HayFila(sd);
            Cierra(sd);
            if (hay) resultado = subdiario.isNull() ? QString() : subdiario.toString();
        });
    } catch (const StepAbandoned&) {
        return QString();
    }
    return resultado;
}

// Gives the next free entry number for a month, period and entry type, counting the ledger and the
// cost centre entries. If the ledger ends at 14 the candidate is 15; if the cost centre table
// already has 15 and ends at 17, the result is 18. Zero means that the step was abandoned.
long ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QString& TipoReg)
{
    const Tratamiento trata{QStringLiteral("ValidaTCRegistraciones")};
    long n = 0;
    try {
        RunTreatedStep(trata, [&] {
            const QString tipo = TipoReg.trimmed();
            QString condicion = QStringLiteral("MES_OPERATIVO = %1 AND PERIODO = %2")
                                    .arg(Num(Util().ValorDouble(MesOperativo)), Num(Util().ValorDouble(Periodo)));
            if (!tipo.isEmpty())
                condicion += QStringLiteral(" AND TIPO_REG = ") + Q(tipo);
            else
                condicion += QStringLiteral(" AND (TIPO_REG = %1 OR TIPO_REG = '')").arg(Q(QString(QChar(255)) + QStringLiteral("RS")));
            RecordsetPtr rs = Abre(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS Maximo FROM @ADMIN_MV_ASIENTOS with(nolock) WHERE ")
                                       + condicion,
                                   Db().gCnn);
            // Set before the result is read, so the first entry of a month and period gets 1, the
            // maximum then being Null.
            n = 1;
            if (HayFila(rs) && !rs->field(QStringLiteral("Maximo")).isNull())
                n = long(ValorCampo(rs->field(QStringLiteral("Maximo")))) + 1;
            Cierra(rs);
            RecordsetPtr cc = Abre(QStringLiteral("SELECT [NUMERO ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO with(nolock) WHERE ")
                                       + condicion + QStringLiteral(" AND [NUMERO ASIENTO] = ") + Num(n),
                                   Db().gCnn);
            const bool ocupado = HayFila(cc);
            Cierra(cc);
            if (!ocupado) return;
            RecordsetPtr mx = Abre(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS Maximo FROM @ADMIN_MV_ASIENTOSCCOSTO with(nolock) WHERE ")
                                       + condicion,
                                   Db().gCnn);
            if (HayFila(mx)) n = long(ValorCampo(mx->field(QStringLiteral("Maximo")))) + 1;
            Cierra(mx);
        });
    } catch (const StepAbandoned&) {
        return 0;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Saving a numbered voucher

namespace {

// The server's refusal of a row by a unique index (a unique constraint's is 2627).
constexpr long kRechazoIndiceUnico = 2601;

// The table whose key refused a statement, from the server's wording ("... in object 'dbo.T'").
QString TablaDeLaClave(const QString& descripcion)
{
    // From "... in object 'dbo.V_MV_STOCK' ..." this returns V_MV_STOCK: 8 is the length of the
    // text searched for, and the last part after a dot drops the schema. Wording without that text
    // gives an empty name, which GrabaComprobanteNumerado treats as a refusal by the voucher's own
    // table.
    const int p = descripcion.indexOf(QLatin1String("object '"));
    if (p < 0) return QString();
    QString t = descripcion.mid(p + 8);
    t = t.left(t.indexOf(QLatin1Char('\'')));
    return t.section(QLatin1Char('.'), -1);
}

} // namespace

// Sentencias is called again on each attempt with the key of that attempt, such as 000100000042X,
// so it has to build its list afresh and must not count on being called once. True means that the
// script ran, and Sucursal and Numero then hold the padded values used. After false they may
// differ from what the caller passed.
bool GrabaComprobanteNumerado(const QString& TC, const QString& SistemaTalonario, QString& Sucursal, QString& Numero,
                              QString& Letra, const std::function<QStringList(const QString& IdComprobante)>& Sentencias)
{
    // Each station that took the number before this one moves it on by one; a few dozen
    // refusals in a row mean something else keeps refusing it.
    constexpr int kIntentos = 50;
    bool modificable = false;
    // fallido is the number refused last. repetido is a number not to be tried again, because it
    // has had its second try or is known to be taken.
    QString fallido, repetido;
    for (int intento = 0; intento < kIntentos; ++intento) {
        if (Numero.trimmed().isEmpty()) {
            QString tc = TC;
            Obtener_Nro_Comprobante(tc, Sucursal, Numero, Letra, modificable, true);
        } else if (!fallido.isEmpty()) {
            // The lookup works on copies with an empty number, so it proposes freely and the
            // caller's branch changes only if the proposal is accepted.
            QString tc = TC, propuesto, sucursal = Sucursal;
            Obtener_Nro_Comprobante(tc, sucursal, propuesto, Letra, modificable, true);
            if (Valor(propuesto) > Valor(fallido)) {
                Sucursal = sucursal;
                Numero = propuesto;
            } else if (repetido != fallido) {
                // The book did not move: a stock movement's key (the production egress that
                // another station numbered) may have refused the save while the voucher's own
                // number is free. Its statements are built once more, asking their numbers anew.
                repetido = fallido;
                Numero = fallido;
            } else {
                // Reached when the book still proposes no more than the refused number and that
                // number has no try left. If V_MV_STOCK refuses 42, 42 is built once more and a
                // second refusal leads to 43; if the voucher's own table refuses 42, 43 follows at
                // once.
                NumeroSiguiente(Valor(fallido), Numero, TC);
                if (Valor(Numero) <= Valor(fallido)) return false; // used up, already told
            }
        }
        const QString sucursal = Ceros(Valor(Sucursal), 4), numero = Numero8(Valor(Numero));
        if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
        QStringList script = Sentencias(sucursal + numero + Letra.trimmed());
        // The book is told the number after this voucher's: saving 00000042 passes 43. The type is
        // passed as a copy because the routine changes it while it works.
        QString tc = TC, libro;
        ActualizaUltimoNroComprobante(tc, SistemaTalonario, sucursal, QString::number(qint64(Valor(numero)) + 1), Letra,
                                      true, libro);
        // The update and the control row become separate statements in the voucher's own script,
        // after its statements. Empty parts are skipped because the control row is wrapped in line
        // breaks.
        script << libro.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(script, false);
        if (!r.HuboError) {
            Sucursal = sucursal;
            Numero = numero;
            return true;
        }
        // A unique constraint refuses with 2627, a unique index (the stock rows' key on a server,
        // which leaves rows without a sequence out) with 2601: both mean the number is taken.
        if (r.NroError != NativeError::UniqueKey && r.NroError != kRechazoIndiceUnico) {
            MsgBox(r.DescripcionError, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
            return false;
        }
        fallido = numero;
        if (TablaDeLaClave(r.DescripcionError).compare(QLatin1String("V_MV_STOCK"), Qt::CaseInsensitive) != 0)
            repetido = fallido; // the voucher's own table: this number is taken
    }
    // All attempts were refused by a unique key; the operator gets the same message as for used-up
    // books.
    MsgBox(MensajeTalonariosAgotados(TC), MsgBoxStyle::OKOnly);
    return false;
}

void InstalaNumeracionStock()
{
    // The hook hands back only a number, so it works on copies, and the branch, letter and type
    // that the lookup may change stay inside. An empty or zero result becomes 00000001.
    RT_ARTICULOS::SetNumeracionHook([](const QString& TC, const QString& Sucursal, const QString& Letra, bool Verificar,
                                       const QString& UnidadNegocio) {
        QString tc = TC, sucursal = Sucursal, numero, letra = Letra;
        bool modificable = false;
        Obtener_Nro_Comprobante(tc, sucursal, numero, letra, modificable, Verificar, QString(), UnidadNegocio);
        return Numero8(Valor(numero) < 1 ? 1 : Valor(numero));
    });
}

// Drops the book remembered from earlier calls. A lookup or check has to choose one again before
// the update statements can aim at it.
void ResetModNumeracion() { gTalonario = 0; }

} // namespace ModNumeracion
