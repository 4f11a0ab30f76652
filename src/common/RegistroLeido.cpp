/*
 * Keeps the values last read of a stored row and uses them to thin a save's pair list and to find
 * columns another station changed. Toma or TomaColumna fill a record; Prepara filters the pairs,
 * reads the row again and notes conflicts and surviving pairs. For a whole window, LecturasVentana
 * needs this order: Comienza empties those notes, the rows are prepared, Comprueba throws if any
 * conflict was noted, and Asienta follows the commit. After a throw, Pregunta moves the read
 * values to what is stored now, so the repeated save does not meet the same conflict again.
 */
#include "RegistroLeido.h"

#include <QDateTime>

#include <algorithm>

#include <cmath>

#include "DB_Dll.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Recordset.h"
#include "TextoNumero.h"

namespace {

// Keys of mValores and mConservadas have this form, so " Costo" and "COSTO" are one entry. The
// inline readers in the header spell out the same trim and capitals, and must change together with
// this.
QString clave(const QString& columna) { return columna.trimmed().toUpper(); }

// Goes by the type held, not by the content: a text "12" is no number here, while a Bool is one
// and compares as 1 or 0.
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool comoNumero(const QVariant& v, double& n)
{
    // Null and blank text read as 0, which is how Igual finds Null equal to a numeric 0.
    if (v.isNull()) {
        n = 0;
        return true;
    }
    if (esNumero(v)) {
        n = v.toDouble();
        return true;
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) {
        n = 0;
        return true;
    }
    return TextoNumero::Lee(t, &n);
}

bool comoFecha(const QVariant& v, QDateTime& f)
{
    if (v.typeId() == QMetaType::QDateTime) {
        f = v.toDateTime();
        return f.isValid();
    }
    // A date without time stands for the start of its day, so it equals a date and time stored at
    // that moment.
    if (v.typeId() == QMetaType::QDate) {
        f = v.toDate().startOfDay();
        return f.isValid();
    }
    const QString t = v.toString().trimmed();
    // The stored form every database reads alike, with or without its time.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return false;
    // Reads at most "yyyy-mm-dd hh:mm:ss", with the blank turned into the T of the ISO form. If
    // the time part is unreadable, the date alone still counts.
    f = QDateTime::fromString(t.left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    if (!f.isValid())
        f = QDate::fromString(t.left(10), Qt::ISODate).startOfDay();
    return f.isValid();
}

// A text as compared: without its outer blanks (a numeric code is stored right-aligned, a window
// shows it trimmed), and without the apostrophes the statement builder takes out of every value
// it writes.
QString comoTexto(const QVariant& v)
{
    QString t = v.isNull() ? QString() : v.toString();
    t.remove(QLatin1Char('\''));
    return t.trimmed();
}

} // namespace

// Forgets the earlier row before looking at the recordset, so one without a current row leaves
// nothing taken: Filtra then passes every pair and Compara finds nothing. The condition is kept
// without WHERE, because Compara writes that word itself.
void RegistroLeido::Toma(const Recordset& rs, const QString& tabla, const QString& condicion)
{
    Olvida();
    if (!rs.isOpen() || rs.bof() || rs.eof())
        return;
    mTabla = tabla;
    mCondicion = condicion;
    for (int i = 0; i < rs.fieldCount(); ++i)
        mValores.insert(clave(rs.fieldName(i)), rs.value(i));
}

// Cells of one row add up while table and condition stay the same texts. The match is exact: the
// same row under a condition written differently starts afresh and loses the columns gathered
// before.
void RegistroLeido::TomaColumna(const QString& tabla, const QString& condicion, const QString& columna, const QVariant& valor)
{
    if (mTabla != tabla || mCondicion != condicion) {
        Olvida();
        mTabla = tabla;
        mCondicion = condicion;
    }
    Supone(columna, valor);
}

// A newly supposed value also cancels an earlier choice to leave the column to the other station;
// otherwise Filtra would go on dropping it.
void RegistroLeido::Supone(const QString& columna, const QVariant& valor)
{
    const QString c = clave(columna);
    mValores.insert(c, valor);
    mConservadas.remove(c);
}

void RegistroLeido::Olvida()
{
    mTabla.clear();
    mCondicion.clear();
    mValores.clear();
    mConservadas.clear();
    mEscritos.clear();
    mHallados.clear();
}

bool RegistroLeido::EsMarca(const QString& columna)
{
    // A name added here escapes the comparison with the value read, the conflict check and the
    // pairs taken over by Asienta.
    static const QSet<QString> marcas = {QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO"), QStringLiteral("FHULTIMOCOSTO"),
                                         QStringLiteral("FHALTA"), QStringLiteral("FHMODIFICACION")};
    return marcas.contains(clave(columna));
}

QString RegistroLeido::MarcaDe(const QString& columna)
{
    return clave(columna) == QLatin1String("FHULTIMOCOSTO") ? QStringLiteral("COSTO") : QString();
}

// Tries Null, then quoted text, then number. N'a''b' gives a'b, 12.5 gives a double, '12' stays
// the text "12", and a quoted 'Null' stays text because its quotes fail the first test. Whatever
// fits none of these comes back as its own trimmed text.
QVariant RegistroLeido::ValorLiteral(const QString& literal)
{
    const QString t = literal.trimmed();
    if (t.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return QVariant();
    QString cuerpo = t;
    if (cuerpo.startsWith(QLatin1Char('N')) && cuerpo.size() > 1 && cuerpo[1] == QLatin1Char('\''))
        cuerpo.remove(0, 1);
    if (cuerpo.size() >= 2 && cuerpo.startsWith(QLatin1Char('\'')) && cuerpo.endsWith(QLatin1Char('\'')))
        return cuerpo.mid(1, cuerpo.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    double n = 0;
    if (TextoNumero::Lee(t, &n))
        return n;
    return t;
}

// Tries numbers, then dates, then text. One numeric side is enough for the first: 12.5 equals the
// text "12.50", whereas the two texts "01" and "1" differ.
bool RegistroLeido::Igual(const QVariant& a, const QVariant& b)
{
    if (esNumero(a) || esNumero(b)) {
        double x = 0, y = 0;
        // The margin grows with the values and never falls below 1e-9: around 2000000 it is 0.002.
        // It absorbs the rounding between a stored number and its literal.
        if (comoNumero(a, x) && comoNumero(b, y))
            return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    QDateTime f, g;
    // Null against a date skips this test and ends as empty text against a filled one, hence
    // different.
    if (!a.isNull() && !b.isNull() && comoFecha(a, f) && comoFecha(b, g))
        return f == g;
    return comoTexto(a) == comoTexto(b);
}

// A column stored empty (Null) that a window shows as a blank number or an unticked box writes
// back 0 when the operator left it: that is no change of theirs, and writing it would also ask
// about it wherever another station set the column since.
bool RegistroLeido::ceroDeVacio(const QVariant& leido, const QVariant& escrito)
{
    if (!leido.isNull())
        return false;
    double n = 0;
    // Covers the quoted '0' too: Igual compares that as text with the empty value and finds a
    // difference, but here it is read as a number.
    return comoNumero(escrito, n) && n == 0;
}

QString RegistroLeido::Muestra(const QVariant& v)
{
    if (v.isNull() || comoTexto(v).trimmed().isEmpty())
        return QStringLiteral("(vacío)");
    if (esNumero(v))
        return ModFormato::FmtNumero(v.toDouble());
    return QStringLiteral("«") + comoTexto(v).trimmed() + QStringLiteral("»");
}

// Works in two passes because a mark may stand before its column in the list: only after the first
// pass is it known which columns are written.
void RegistroLeido::Filtra(QVector<ModSQL::ParCampoValor>& pares, const Cambio& cambiada) const
{
    if (!Tomado())
        return;
    QVector<ModSQL::ParCampoValor> quedan;
    quedan.reserve(pares.size());
    QSet<QString> escritas;
    for (const ModSQL::ParCampoValor& p : pares) {
        const QString c = clave(p.Campo);
        if (EsMarca(c) || !mValores.contains(c)) {
            quedan.append(p);
            continue;
        }
        // A false answer drops the pair whatever its value. True does not force it through: like
        // no answer, it leaves the values to decide, so a column read as 10 and written as 10.0
        // still goes.
        const std::optional<bool> suya = cambiada ? cambiada(p.Campo.trimmed()) : std::nullopt;
        if ((suya && !*suya) || mConservadas.contains(c) || Igual(mValores.value(c), ValorLiteral(p.Valor)) ||
            ceroDeVacio(mValores.value(c), ValorLiteral(p.Valor)))
            continue;
        quedan.append(p);
        escritas.insert(c);
    }
    // A mark that goes with a column goes where the column does not.
    pares.clear();
    // With COSTO read but not written, FHULTIMOCOSTO goes as well; if COSTO was never read,
    // nothing can be said of it and the mark stays.
    for (const ModSQL::ParCampoValor& p : quedan)
        if (const QString de = MarcaDe(p.Campo); de.isEmpty() || !mValores.contains(de) || escritas.contains(de))
            pares.append(p);
}

QVector<RegistroLeido::Conflicto> RegistroLeido::Compara(const QVector<ModSQL::ParCampoValor>& pares) const
{
    QVector<Conflicto> hallados;
    if (!Tomado())
        return hallados;
    // Only columns with a read value can conflict, so only they are selected; with none, the query
    // is spared.
    QStringList columnas;
    for (const ModSQL::ParCampoValor& p : pares)
        if (!EsMarca(p.Campo) && mValores.contains(clave(p.Campo)))
            columnas << p.Campo.trimmed();
    if (columnas.isEmpty())
        return hallados;
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + mTabla +
                          QStringLiteral(" WHERE ") + mCondicion,
                      rs, nullptr, 0, 1, -1, true);
    // A row gone since is no conflict of columns: the save's own statement finds nothing to update.
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof()) {
        db.CierraRecordset(rs);
        return hallados;
    }
    // Example: read 10, stored now 12, writing 15 is a conflict. Stored now 15 is none, since both
    // stations agree, and stored now 10 is none, since nobody touched it.
    for (const ModSQL::ParCampoValor& p : pares) {
        const QString c = clave(p.Campo);
        if (EsMarca(c) || !mValores.contains(c) || !rs->hasField(p.Campo.trimmed()))
            continue;
        const QVariant ahora = rs->field(p.Campo.trimmed());
        const QVariant escrito = ValorLiteral(p.Valor);
        // Changed elsewhere, and to something else than what this save writes.
        if (!Igual(mValores.value(c), ahora) && !Igual(ahora, escrito))
            hallados.append({mTabla, mCondicion, p.Campo.trimmed(), mValores.value(c), ahora, escrito});
    }
    db.CierraRecordset(rs);
    return hallados;
}

// Notes nothing in the record: a later Asienta does not take these pairs over as read.
void RegistroLeido::Verifica(const QVector<ModSQL::ParCampoValor>& pares) const
{
    Cambiado cambiado{Compara(pares)};
    if (!cambiado.Conflictos.isEmpty())
        throw cambiado;
}

// Filtering comes first so that a column which is not going to be written cannot raise a conflict.
// The caller must build its statement from the reduced list, which may end up empty.
void RegistroLeido::Prepara(QVector<ModSQL::ParCampoValor>& pares, const Cambio& cambiada) const
{
    Filtra(pares, cambiada);
    Reune(pares);
}

// Adds to what earlier calls of the same run noted, so without Descarta at the start of a run old
// conflicts would be thrown again. Columns without a read value are left out, and Asienta
// therefore adds no new ones.
void RegistroLeido::Reune(const QVector<ModSQL::ParCampoValor>& pares) const
{
    if (!Tomado())
        return;
    mHallados += Compara(pares);
    for (const ModSQL::ParCampoValor& p : pares)
        if (!EsMarca(p.Campo) && mValores.contains(clave(p.Campo)))
            mEscritos.append(p);
}

// The read values and the columns left to the other station survive, because the repeated run
// depends on the answer they hold.
void RegistroLeido::Descarta() const
{
    mEscritos.clear();
    mHallados.clear();
}

// Must wait for the commit: after a rollback it would record values the row does not hold, and the
// next save would drop them as unchanged.
void RegistroLeido::Asienta()
{
    for (const ModSQL::ParCampoValor& p : std::as_const(mEscritos))
        mValores.insert(clave(p.Campo), ValorLiteral(p.Valor));
    mEscritos.clear();
    mHallados.clear();
    mConservadas.clear();
}

// With read 10, stored 12 and writing 15, the read value becomes 12: the next run finds 12 still
// stored, sees no conflict and writes 15.
bool RegistroLeido::Asume(const Conflicto& k)
{
    if (!Es(k))
        return false;
    mValores.insert(clave(k.Columna), k.Ahora);
    return true;
}

// Asume alone would let 15 be written over 12, as the two differ; this entry makes Filtra drop the
// pair.
void RegistroLeido::Cede(const Conflicto& k)
{
    if (Es(k))
        mConservadas.insert(clave(k.Columna));
}

bool RegistroLeido::Pregunta(const QString& que, const QVector<Renglon>& renglones)
{
    // Each field once, in the order met, its own column first and what it derives under it.
    QStringList campos;
    for (const Renglon& r : renglones)
        if (!campos.contains(r.Campo))
            campos << r.Campo;
    auto linea = [](const Renglon& r) {
        return QStringLiteral("ahora ") + Muestra(r.Ahora) + QStringLiteral(", esta grabación escribe ") + Muestra(r.Escrito);
    };
    QStringList lineas;
    for (const QString& campo : campos) {
        // A field may have only derived lines; its caption then stands alone with a colon.
        const auto propio = std::find_if(renglones.cbegin(), renglones.cend(),
                                         [&](const Renglon& r) { return r.Campo == campo && r.Nombre.trimmed().isEmpty(); });
        lineas << QStringLiteral("- ") + campo + (propio != renglones.cend() ? QStringLiteral(": ") + linea(*propio) : QStringLiteral(":"));
        for (const Renglon& r : renglones)
            if (r.Campo == campo && !r.Nombre.trimmed().isEmpty())
                lineas << QStringLiteral("    ") + r.Nombre.trimmed() + QStringLiteral(": ") + linea(r);
    }
    const QString texto = QStringLiteral("Otra estación grabó ") + que.trimmed() +
                          QStringLiteral(" desde que esta ventana lo leyó, en lo que usted cambió:\r\n") +
                          lineas.join(QStringLiteral("\r\n")) +
                          QStringLiteral("\r\n\r\nSí: se graba lo escrito en esta ventana.\r\nNo: queda lo que grabó la otra estación; lo que usted "
                                         "cambió en esos campos no se graba.");
    // Any result other than Yes counts as No.
    return MsgBox(texto, MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                  QStringLiteral("Cambio en otra estación")) == MsgBoxResult::Yes;
}

// ---- the records of a window ------------------------------------------------------------------------------

template <class F> void LecturasVentana::cada(F&& f) const
{
    // Only pointers are held, so what was registered must outlive this object. The hashes are
    // walked at each call, which covers rows added after Agrega.
    for (RegistroLeido* r : m_registros)
        f(*r);
    for (QHash<QString, RegistroLeido>* h : m_tablas)
        for (auto it = h->begin(); it != h->end(); ++it)
            f(*it);
}

void LecturasVentana::Comienza() const
{
    cada([](RegistroLeido& r) { r.Descarta(); });
}

// Belongs after the last row was prepared and before the commit. Everything is collected before
// throwing, so one question can cover all rows.
void LecturasVentana::Comprueba() const
{
    RegistroLeido::Cambiado c;
    cada([&](RegistroLeido& r) { c.Conflictos += r.Hallados(); });
    if (!c.Conflictos.isEmpty())
        throw c;
}

void LecturasVentana::Asienta()
{
    cada([](RegistroLeido& r) { r.Asienta(); });
}

// The walk cannot stop early, so the test on hallado keeps the first match. The pointer may lead
// into a registered hash and holds only until that hash changes.
RegistroLeido* LecturasVentana::De(const RegistroLeido::Conflicto& k)
{
    RegistroLeido* hallado = nullptr;
    cada([&](RegistroLeido& r) {
        if (!hallado && r.Es(k))
            hallado = &r;
    });
    return hallado;
}

void LecturasVentana::Asume(const RegistroLeido::Cambiado& c, bool cede)
{
    for (const RegistroLeido::Conflicto& k : c.Conflictos)
        if (RegistroLeido* r = De(k)) {
            r->Asume(k);
            if (cede)
                r->Cede(k);
        }
}

std::optional<QSet<QString>> LecturasVentana::Pregunta(const QString& que, const RegistroLeido::Cambiado& c,
                                                       const QVector<RegistroLeido::Renglon>& renglones)
{
    const bool graba = RegistroLeido::Pregunta(que, renglones);
    // Taken on both answers, before returning, so the save can simply be run again.
    Asume(c, !graba);
    if (graba)
        return std::nullopt;
    // No gives a set even when there were no lines; callers must test whether a set is present,
    // not whether it is empty.
    QSet<QString> campos;
    for (const RegistroLeido::Renglon& r : renglones)
        campos.insert(r.Campo);
    return campos;
}
