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

QString clave(const QString& columna) { return columna.trimmed().toUpper(); }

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
    if (v.typeId() == QMetaType::QDate) {
        f = v.toDate().startOfDay();
        return f.isValid();
    }
    const QString t = v.toString().trimmed();
    // The stored form every database reads alike, with or without its time.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return false;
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

void RegistroLeido::TomaColumna(const QString& tabla, const QString& condicion, const QString& columna, const QVariant& valor,
                                int decimales)
{
    if (mTabla != tabla || mCondicion != condicion) {
        Olvida();
        mTabla = tabla;
        mCondicion = condicion;
    }
    Supone(columna, valor, decimales);
}

void RegistroLeido::Supone(const QString& columna, const QVariant& valor, int decimales)
{
    const QString c = clave(columna);
    mValores.insert(c, valor);
    mConservadas.remove(c);
    if (decimales >= 0)
        mDecimales.insert(c, decimales);
    else
        mDecimales.remove(c);
}

bool RegistroLeido::mismoLeido(const QString& columna, const QVariant& ahora) const
{
    const QString c = clave(columna);
    const QVariant leido = mValores.value(c);
    const auto d = mDecimales.constFind(c);
    double x = 0, y = 0;
    if (d != mDecimales.constEnd() && comoNumero(leido, x) && comoNumero(ahora, y)) {
        const double escala = std::pow(10.0, std::min(*d, 8));
        return std::llround(x * escala) == std::llround(y * escala);
    }
    return Igual(leido, ahora);
}

void RegistroLeido::Olvida()
{
    mTabla.clear();
    mCondicion.clear();
    mValores.clear();
    mConservadas.clear();
    mDecimales.clear();
}

bool RegistroLeido::EsMarca(const QString& columna)
{
    static const QSet<QString> marcas = {QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO"), QStringLiteral("FHULTIMOCOSTO"),
                                         QStringLiteral("FHALTA"), QStringLiteral("FHMODIFICACION")};
    return marcas.contains(clave(columna));
}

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

bool RegistroLeido::Igual(const QVariant& a, const QVariant& b)
{
    if (esNumero(a) || esNumero(b)) {
        double x = 0, y = 0;
        if (comoNumero(a, x) && comoNumero(b, y))
            return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    QDateTime f, g;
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
    return comoNumero(escrito, n) && n == 0;
}

QString RegistroLeido::Muestra(const QVariant& v)
{
    if (v.isNull() || comoTexto(v).trimmed().isEmpty())
        return QStringLiteral("(vacío)");
    if (esNumero(v))
        return ModFormato::FmtNumero(v.toDouble());
    return comoTexto(v).trimmed();
}

void RegistroLeido::Filtra(QVector<ModSQL::ParCampoValor>& pares) const
{
    if (!Tomado())
        return;
    QVector<ModSQL::ParCampoValor> quedan;
    quedan.reserve(pares.size());
    for (const ModSQL::ParCampoValor& p : pares) {
        const QString c = clave(p.Campo);
        if (!EsMarca(c) && mValores.contains(c) &&
            (mConservadas.contains(c) || Igual(mValores.value(c), ValorLiteral(p.Valor)) ||
             ceroDeVacio(mValores.value(c), ValorLiteral(p.Valor))))
            continue;
        quedan.append(p);
    }
    pares = quedan;
}

void RegistroLeido::Verifica(const QVector<ModSQL::ParCampoValor>& pares) const
{
    if (!Tomado())
        return;
    QStringList columnas;
    for (const ModSQL::ParCampoValor& p : pares)
        if (!EsMarca(p.Campo) && mValores.contains(clave(p.Campo)))
            columnas << p.Campo.trimmed();
    if (columnas.isEmpty())
        return;
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + mTabla +
                          QStringLiteral(" WHERE ") + mCondicion,
                      rs, nullptr, 0, 1, -1, true);
    // A row gone since is no conflict of columns: the save's own statement finds nothing to update.
    if (!rs || !rs->isOpen() || rs->bof() || rs->eof()) {
        db.CierraRecordset(rs);
        return;
    }
    Cambiado cambiado{mTabla, mCondicion, {}};
    for (const ModSQL::ParCampoValor& p : pares) {
        const QString c = clave(p.Campo);
        if (EsMarca(c) || !mValores.contains(c) || !rs->hasField(p.Campo.trimmed()))
            continue;
        const QVariant ahora = rs->field(p.Campo.trimmed());
        const QVariant escrito = ValorLiteral(p.Valor);
        // Changed elsewhere, and to something else than what this save writes.
        if (!mismoLeido(c, ahora) && !Igual(ahora, escrito))
            cambiado.Conflictos.append({p.Campo.trimmed(), mValores.value(c), ahora, escrito});
    }
    db.CierraRecordset(rs);
    if (!cambiado.Conflictos.isEmpty())
        throw cambiado;
}

void RegistroLeido::Pregunta(const Cambiado& c, const std::function<QString(const QString&)>& nombre,
                             const std::function<void(const QString&, const QVariant&)>& recarga)
{
    for (const Conflicto& k : c.Conflictos) {
        const QString n = nombre ? nombre(k.Columna) : QString();
        const QString campo = n.trimmed().isEmpty() ? k.Columna : n.trimmed();
        const int r = MsgBox(QStringLiteral("Otra estación cambió el campo ") + campo +
                                 QStringLiteral(" desde que se leyó.\r\nValor actual: ") + Muestra(k.Ahora) +
                                 QStringLiteral("\r\nValor escrito: ") + Muestra(k.Escrito) +
                                 QStringLiteral("\r\n\r\n¿Desea grabar el valor escrito? (No conserva el valor actual)"),
                             MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                             QStringLiteral("Cambio en otra estación"));
        const QString col = clave(k.Columna);
        // Either way the value now stored is the one this window has seen.
        mValores.insert(col, k.Ahora);
        mDecimales.remove(col);
        if (r == MsgBoxResult::Yes) {
            mConservadas.remove(col);
        } else {
            mConservadas.insert(col);
            if (recarga)
                recarga(k.Columna, k.Ahora);
        }
    }
}
