/*
 * Levels the prices of one article across the sale lists of a group: it asks before differing
 * values are made equal, snapshots the rows as read, and builds one update per list. Lee fills a
 * map keyed by Clave, and SentenciasDelGrupo finds each list's snapshot under the same key, so
 * reading has to come first for the snapshots to count. Nombre goes back from a row's condition to
 * a caption for the operator. ConfirmaNivelar does its own read and leaves that map alone. The
 * drafts have their own map, with another key form. Wherever `codigo` is a parameter it enters the
 * SQL as it comes, so it must already be a quoted literal.
 */
#include "ListasDelGrupo.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

#include "Conversions.h"
#include "Currency.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Recordset.h"

namespace ListasDelGrupo {

namespace {

// Chosen by the column name's prefix, in any case; whatever does not match is treated as an
// amount, both when shown and when compared.
bool esFecha(const QString& columna) { return columna.startsWith(QLatin1String("FhOferta"), Qt::CaseInsensitive); }

// A value as the question shows it: an amount with its decimals and thousands, a date as the
// grid shows dates, "sin fecha" for none.
QString texto(const Nivel& n, const QVariant& v, int decimales)
{
    if (esFecha(n.columna)) {
        const QString t = gExtUtil().ValorCampoTexto(v).trimmed();
        return t.isEmpty() || !Rt::IsDate(v) ? QStringLiteral("sin fecha") : Rt::CDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    }
    return ModFormato::FmtMoneda(Currency::fromVariant(v), decimales, true, 0);
}

// The typed value, shown in the same form as the stored ones so the operator can compare them; a
// date, or an amount that cannot be read, is shown as typed.
QString nuevoTexto(const Nivel& n, int decimales)
{
    const QString t = n.nuevo.trimmed();
    if (esFecha(n.columna))
        return t.isEmpty() ? QStringLiteral("sin fecha") : t;
    Currency c;
    return ModFormato::LeeImporte(t, c) ? ModFormato::FmtMoneda(c, decimales, true, 0) : t;
}

// The key two values of a column compare by: the amount, or the day.
QString clave(const Nivel& n, const QVariant& v)
{
    if (esFecha(n.columna)) {
        const QString t = gExtUtil().ValorCampoTexto(v).trimmed();
        // The time of day is dropped, and an empty value and one that is no date share the empty
        // key: two lists without a date agree, while one with a date and one without differ.
        return t.isEmpty() || !Rt::IsDate(v) ? QString() : Rt::CDate(v).date().toString(Qt::ISODate);
    }
    // The raw amount is compared, not its shown text, so two prices can count as different even
    // where the shown decimals look alike.
    return QString::number(Currency::fromVariant(v).raw());
}

} // namespace

// True lets the save go on, and comes without a question when there is nothing to level or the
// lists already agree; false comes only from an answer other than Yes.
bool ConfirmaNivelar(const QString& codigo, const QString& grupo, const QList<Nivel>& niveles, int decimales)
{
    if (niveles.isEmpty())
        return true;
    DB_Dll& db = ModGlobal::gDB();
    // The columns are the save's own names of price-row columns, never the operator's text.
    QStringList columnas;
    // Each column is aliased by its position (V0, V1...), which is how the loop below finds the
    // value of level k.
    for (int k = 0; k < niveles.size(); ++k)
        columnas << QStringLiteral("p.%1 AS V%2").arg(niveles[k].columna).arg(k);
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT c.NOMBRE, ") + columnas.join(QStringLiteral(", ")) +
                          QStringLiteral(" FROM V_MA_PRECIOS p INNER JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA "
                                         "AND c.TIPOLISTA = p.TIPOLISTA WHERE p.IDARTICULO = ") +
                          codigo + QStringLiteral(" AND p.TIPOLISTA = 'V' AND c.GRUPO = ") + DB_Dll::SQLValue(grupo, QStringLiteral("'")) +
                          QStringLiteral(" ORDER BY p.IDLISTA"),
                      rs, nullptr, 0, 1);
    // The names and each column's texts grow together, one entry per row, so index l means the
    // same list in all of them.
    QStringList nombres;
    QVector<QStringList> valores(niveles.size());
    QVector<QSet<QString>> distintos(niveles.size());
    for (; rs && rs->isOpen() && !rs->bof() && !rs->eof(); rs->moveNext()) {
        nombres << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("NOMBRE"))).trimmed();
        for (int k = 0; k < niveles.size(); ++k) {
            const QVariant v = rs->field(QStringLiteral("V%1").arg(k));
            valores[k] << texto(niveles[k], v, decimales);
            distintos[k].insert(clave(niveles[k], v));
        }
    }
    db.CierraRecordset(rs);
    // Only the columns where the lists differ are named.
    QList<int> difieren;
    // No rows give an empty set and a single list gives one key, so neither raises the question;
    // prices 10, 10 and 12 give two keys and do.
    for (int k = 0; k < niveles.size(); ++k)
        if (distintos[k].size() > 1)
            difieren << k;
    if (difieren.isEmpty())
        return true;
    // With one differing column its title is already in the sentence and the values go bare; with
    // several, each value carries its title to tell them apart.
    const bool una = difieren.size() == 1;
    QStringList titulos, listas, nuevos;
    for (int k : difieren) {
        titulos << niveles[k].titulo.trimmed();
        nuevos << (una ? QString() : niveles[k].titulo.trimmed() + QLatin1Char(' ')) + nuevoTexto(niveles[k], decimales);
    }
    for (int l = 0; l < nombres.size(); ++l) {
        QStringList propios;
        for (int k : difieren)
            propios << (una ? QString() : niveles[k].titulo.trimmed() + QLatin1Char(' ')) + valores[k].value(l);
        listas << nombres[l] + QLatin1Char(' ') + propios.join(QStringLiteral(", "));
    }
    // The texts go in through one multi-argument call, so a percent sign and digit inside a list's
    // name is not taken for a placeholder. The default button is No: a stray Enter levels nothing.
    if (MsgBox(QString::fromUtf8("Las %1 listas del grupo %2 no tienen el mismo %3: %4.\n¿Las deja todas en %5?")
                   .arg(nombres.size())
                   .arg(grupo, titulos.join(QStringLiteral(" ni el mismo ")), listas.join(QStringLiteral("; ")),
                        nuevos.join(QStringLiteral(", "))),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2,
               QStringLiteral("Listas del grupo")) == MsgBoxResult::Yes)
        return true;
    // The save stops whole: the operator is told that the other changes did not land either.
    MsgBox(QString::fromUtf8("No se grabó nada: ni las listas del grupo %1 ni los demás cambios. Lo tecleado sigue en la ventana.")
               .arg(grupo),
           MsgBoxStyle::Information, QStringLiteral("Listas del grupo"));
    return false;
}

// Trimmed and upper-cased on both sides of the bar, so "g1 " and "l2" give "G1|L2" whether storing
// or looking up.
QString Clave(const QString& grupo, const QString& idLista)
{
    return grupo.trimmed().toUpper() + QLatin1Char('|') + idLista.trimmed().toUpper();
}

// Adds to the map without clearing it, so several groups can be gathered by successive calls; a
// list read again goes to its same entry.
void Lee(const QString& codigo, const QString& grupo, QHash<QString, RegistroLeido>& leidos)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT p.*, c.NOMBRE AS NOMBRELISTA, c.GRUPO AS GRUPOLISTA FROM V_MA_PRECIOS p INNER JOIN V_MA_PRECIOSCAB c ON "
                                     "c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA WHERE p.IDARTICULO = ") +
                          codigo + QStringLiteral(" AND p.TIPOLISTA = 'V' AND c.GRUPO = ") + DB_Dll::SQLValue(grupo, QStringLiteral("'")),
                      rs, nullptr, 0, 1);
    for (; rs && rs->isOpen() && !rs->bof() && !rs->eof(); rs->moveNext())
        leidos[Clave(grupo, rs->field(QStringLiteral("IDLISTA")).toString())].Toma(
            *rs, QStringLiteral("V_MA_PRECIOS"), QStringLiteral("Id = ") + QString::number(rs->field(QStringLiteral("ID")).toLongLong()));
    db.CierraRecordset(rs);
}

// The condition must match the stored text exactly, such as "Id = 15"; no match gives an empty
// string. A list without a name is shown by its code, taken from the key after the bar.
QString Nombre(const QHash<QString, RegistroLeido>& leidos, const QString& condicion)
{
    for (auto it = leidos.cbegin(); it != leidos.cend(); ++it)
        if (it->Condicion() == condicion) {
            const QString lista = gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("NOMBRELISTA"))).trimmed();
            return gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("GRUPOLISTA"))).trimmed() + QStringLiteral(" (") +
                   (lista.isEmpty() ? it.key().section(QLatin1Char('|'), 1) : lista) + QLatin1Char(')');
        }
    return QString();
}

// Walks `cab` from its first row and leaves it at the end. Each list works on its own copy of the
// pairs, so what one snapshot changes does not reach the next list; a list with no snapshot keeps
// the pairs as given.
void SentenciasDelGrupo(Recordset& cab, const QString& codigo, const QString& grupo, const QHash<QString, RegistroLeido>& leidos,
                        const QVector<ModSQL::ParCampoValor>& pares, QStringList& sentencias, const RegistroLeido::Cambio& cambiada)
{
    for (cab.moveFirst(); !cab.eof(); cab.moveNext()) {
        const QString idLista = cab.field(QStringLiteral("idLista")).toString();
        QVector<ModSQL::ParCampoValor> lista = pares;
        if (const auto leido = leidos.constFind(Clave(grupo, idLista)); leido != leidos.constEnd())
            leido->Prepara(lista, cambiada);
        // Nothing but marks means no real column to write, so the list gets no statement; an empty
        // set of pairs passes this test too.
        if (std::all_of(lista.cbegin(), lista.cend(), [](const ModSQL::ParCampoValor& p) { return RegistroLeido::EsMarca(p.Campo); }))
            continue;
        ModSQL::ArmaSentenciaSQL(lista, sentencias, QStringLiteral("v_ma_precios"), true,
                                 QStringLiteral("IDLISTA = ") + DB_Dll::SQLValue(idLista, QStringLiteral("'")) +
                                     QStringLiteral(" AND IDARTICULO = ") + codigo + QStringLiteral(" AND TIPOLISTA = 'V'"),
                                 false);
    }
}

// Quotes all three values itself, so the article code comes here plain, unlike `codigo` elsewhere.
QString CondicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista)
{
    const QString q = QStringLiteral("'");
    return QStringLiteral("IDARTICULO = ") + DB_Dll::SQLValue(idArticulo, q) + QStringLiteral(" AND TIPOLISTA = ") +
           DB_Dll::SQLValue(tipo, q) + QStringLiteral(" AND idlista = ") + DB_Dll::SQLValue(idLista, q);
}

// Starts from an empty map, unlike Lee. The key upper-cases the type but only trims the list, so a
// lookup must keep the list code's stored case. The filter also drops rows whose type is null, as
// SQL comparisons do.
void LeeBorradores(const QString& codigo, QHash<QString, RegistroLeido>& leidos)
{
    leidos.clear();
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr b;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + codigo +
                          QStringLiteral(" AND TIPOLISTA <> 'B'"),
                      b, nullptr, 0, 1, -1, true);
    for (; b && b->isOpen() && !b->bof() && !b->eof(); b->moveNext()) {
        const QString tipo = b->field(QStringLiteral("TipoLista")).toString(), lista = b->field(QStringLiteral("idLista")).toString();
        leidos[tipo.trimmed().toUpper() + QLatin1Char('|') + lista.trimmed()].Toma(
            *b, QStringLiteral("V_MA_PRECIOS_BORRADOR"), CondicionBorrador(b->field(QStringLiteral("IdArticulo")).toString(), tipo, lista));
    }
    db.CierraRecordset(b);
}

} // namespace ListasDelGrupo
