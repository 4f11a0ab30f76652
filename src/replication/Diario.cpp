#include "Diario.h"
#include "TextoJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Currency.h"
#include "DB_Dll.h"
#include "ClavesTabla.h"
#include "Destinos.h"
#include "Emisor.h"
#include "LecturaEntrada.h"
#include "Breves.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ModGruposEmp.h"
#include "ProgramError.h"
#include "SqliteProvider.h"

// Capture: the journal written in the change's own transaction. A writer's change is kept while its
// transaction is open and written just before its COMMIT (the connection's hooks), as one entry per
// target holding the changes that reach it; a copy carries its rows' values as the transaction
// leaves them, read there. A rollback drops what was kept. Nothing here reaches a target: the sender
// (Emisor) is only asked to go once the commit landed.
namespace ModGruposEmp::Diario {

using namespace Destinos;
using namespace Claves;

QJsonObject Cambio::Json() const
{
    QJsonObject o{{QStringLiteral("tabla"), tabla}};
    if (EsLote()) {
        o.insert(QStringLiteral("lote"), lote);
        return o;
    }
    o.insert(QStringLiteral("operacion"), qint64(operacion));
    if (ConValores()) {
        o.insert(QStringLiteral("columnas"), QJsonArray::fromStringList(columnas));
        if (textoFilas.isEmpty()) o.insert(QStringLiteral("filas"), filas);
        else if (filasEnTexto > 0) o.insert(QStringLiteral("filas"), QJsonDocument::fromJson(textoFilas).array());
        if (!claves.isEmpty()) o.insert(QStringLiteral("claves"), QJsonArray::fromStringList(claves));
        if (cuenta != 1) o.insert(QStringLiteral("n"), cuenta);
        if (!flags.isEmpty() && flags != QLatin1String("111")) o.insert(QStringLiteral("flags"), flags);
        return o;
    }
    o.insert(QStringLiteral("valores"), QJsonArray::fromStringList(valores));
    if (!condicion.isEmpty()) o.insert(QStringLiteral("condicion"), condicion);
    if (!flags.isEmpty() && flags != QLatin1String("111")) o.insert(QStringLiteral("flags"), flags);
    return o;
}

Cambio Cambio::De(const QJsonObject& o)
{
    Cambio c;
    c.tabla = o.value(QStringLiteral("tabla")).toString();
    c.lote = o.value(QStringLiteral("lote")).toString();
    c.operacion = long(o.value(QStringLiteral("operacion")).toInteger());
    for (const QJsonValue& v : o.value(QStringLiteral("valores")).toArray()) c.valores << v.toString();
    c.condicion = o.value(QStringLiteral("condicion")).toString();
    c.flags = o.value(QStringLiteral("flags")).toString(QStringLiteral("111"));
    for (const QJsonValue& v : o.value(QStringLiteral("columnas")).toArray()) c.columnas << v.toString();
    c.filas = o.value(QStringLiteral("filas")).toArray();
    for (const QJsonValue& v : o.value(QStringLiteral("claves")).toArray()) c.claves << v.toString();
    c.cuenta = o.value(QStringLiteral("n")).toInt(1);
    return c;
}

namespace {
// The mark of a packed entry, and the length past which an entry is packed: the rows' values of a
// batch are a few hundred kilobytes of text, written and dropped at the main database, while
// packed they are a tenth of that.
const char kEmpaquetado[] = "z:";
constexpr qsizetype kEmpaquetarDesde = 4096;
} // namespace

namespace {
// The changes of an entry, their rows kept as text (LecturaEntrada): false where the entry is not
// of the writers' form.
bool leeEntrada(const QByteArray& texto, QList<Cambio>& out)
{
    QByteArray resto;
    std::vector<LecturaEntrada::FilasDeCambio> filas;
    if (!LecturaEntrada::Entrada(texto, resto, filas)) return false;
    QJsonParseError error;
    const QJsonDocument d = QJsonDocument::fromJson(resto, &error);
    if (error.error != QJsonParseError::NoError || !d.isArray()) return false;
    const QJsonArray cambios = d.array();
    if (size_t(cambios.size()) != filas.size()) return false;
    for (qsizetype i = 0; i < cambios.size(); ++i) {
        Cambio c = Cambio::De(cambios.at(i).toObject());
        c.textoFilas = std::move(filas[size_t(i)].texto);
        c.filasEnTexto = filas[size_t(i)].cuantas;
        out << c;
    }
    return true;
}
} // namespace

QVector<QVariantList> Filas(const Cambio& c)
{
    QVector<QVariantList> filas;
    auto deJson = [&filas](const QJsonArray& a) {
        filas.reserve(a.size());
        for (const QJsonValue& f : a) {
            const QJsonArray fila = f.toArray();
            QVariantList v;
            v.reserve(fila.size());
            for (const QJsonValue& x : fila) v << (x.isNull() || x.isUndefined() ? QVariant() : x.toVariant());
            filas << v;
        }
    };
    if (!c.filas.isEmpty() || c.textoFilas.isEmpty()) {
        deJson(c.filas);
    } else {
        filas.reserve(c.filasEnTexto);
        if (!LecturaEntrada::Filas(c.textoFilas, filas)) {
            filas.clear();
            deJson(QJsonDocument::fromJson(c.textoFilas).array());
        }
    }
    return filas;
}

QList<Cambio> Cambios(const QString& contenido, bool* danada)
{
    // The points of sale of a transaction mostly take the same entry: it is read once for them.
    thread_local QString ultimo;
    thread_local QList<Cambio> leidos;
    thread_local bool ultimoDanado = false;
    if (!ultimo.isNull() && contenido == ultimo) {
        if (danada) *danada = ultimoDanado;
        return leidos;
    }
    QList<Cambio> l;
    bool mal = false;
    // A long entry is kept packed ("z:" and the packed text in base 64); an entry of an older
    // program is the text itself.
    QByteArray texto;
    if (contenido.startsWith(QLatin1String(kEmpaquetado)))
        mal = !LecturaEntrada::Desempaqueta(QByteArray::fromBase64(QStringView(contenido).mid(2).toLatin1()), texto);
    else
        texto = contenido.toUtf8();
    if (!mal && !leeEntrada(texto, l)) {
        l.clear();
        for (const QJsonValue& v : QJsonDocument::fromJson(texto).array()) l << Cambio::De(v.toObject());
    }
    ultimo = contenido;
    leidos = l;
    ultimoDanado = mal;
    if (danada) *danada = mal;
    return l;
}

namespace {

struct Estado {
    std::vector<Cambio> enTransaccion;      // kept for the open transaction
    std::weak_ptr<DbProvider> conGanchos;   // the main connection its hooks are on
    bool escrito = false;                   // the transaction being committed wrote entries
    std::unique_ptr<Destinos::Todos> leidos; // the targets its entries were written for
    bool envia = true;
    bool espera = false;
    std::weak_ptr<DbProvider> conTablas;    // the connection the tables were made sure on
    QString baseTablas;                     // and the database it had open then
    bool tablasEnTransaccion = false;       // made inside the transaction in course
    bool conVersion = false;                // that connection keeps the count of the targets' changes
    // The targets as last read on that connection, with their count: taken again while the count
    // stays the same (the entries' write checks it).
    std::shared_ptr<const Destinos::Todos> destinos;
    std::weak_ptr<DbProvider> destinosDe;
    QString origen;
    QString origenDe;                       // the main database it belongs to
    // The identity as the sender's thread finds it too, on its own connection: held only to read
    // or write these two (never while a statement runs, which may wait for the other thread).
    std::mutex turno;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// A whole number as the journal's text holds it, written in place (into the entry's bytes, or a
// row's own ahead of them).
template <class Bytes>
void anexaEntero(Bytes& a, qint64 n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    a.append(buf, qsizetype(r.ptr - buf));
}

// A real number as the journal's text holds it: the shortest text that reads back as the same
// number; Null for one that is not finite.
template <class Bytes>
void anexaReal(Bytes& a, double d)
{
    if (!std::isfinite(d)) {
        a += "null";
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    a.append(buf, qsizetype(r.ptr - buf));
}

// A value as the journal's text holds it (what the target binds): Null, a number, a text.
template <class Bytes>
void anexaJson(Bytes& a, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        a += "null";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: anexaEntero(a, v.toLongLong()); return;
    case QMetaType::Int: anexaEntero(a, v.toInt()); return;
    case QMetaType::Bool: a += v.toBool() ? "true" : "false"; return;
    case QMetaType::Double: anexaReal(a, v.toDouble()); return;
    case QMetaType::QString: TextoJson::Anexa(a, *static_cast<const QString*>(v.constData())); return;
    default: break;
    }
    TextoJson::Anexa(a, v.toString());
}

// A field's value, of the column of ADO type `tipo`, as the target binds it (ValorLigado): a text
// of a text column goes as it lies, without a copy of the value.
template <class Bytes>
void anexaLigado(Bytes& a, const QVariant& v, int tipo)
{
    if (v.typeId() == QMetaType::QString && ClaseDeTipo(tipo) == ClaseLigada::Texto) {
        TextoJson::Anexa(a, *static_cast<const QString*>(v.constData()));
        return;
    }
    anexaJson(a, ValorLigado(v, tipo));
}

// A value as the engine holds it, written as anexaLigado writes the recordset's value of it: the
// common kinds straight from what the engine holds (a whole number of a whole-number column, or of
// an amount column within the amounts' range, where it is its own amount; a real of a real
// column; a text of plain characters of a text column), any other through that value.
template <class Bytes>
void anexaCrudo(Bytes& a, const ValorCrudo& v, int tipo)
{
    const ClaseLigada clase = ClaseDeTipo(tipo);
    switch (v.tipo) {
    case ValorCrudo::Tipo::Nulo: a += "null"; return;
    case ValorCrudo::Tipo::Entero:
        if (v.dinero ? clase == ClaseLigada::Monto && v.entero > -100000000000000LL && v.entero < 100000000000000LL
                     : clase == ClaseLigada::Entero) {
            anexaEntero(a, v.entero);
            return;
        }
        break;
    case ValorCrudo::Tipo::Real:
        if (!v.dinero && clase == ClaseLigada::Real) {
            anexaReal(a, v.real);
            return;
        }
        break;
    case ValorCrudo::Tipo::Texto: {
        if (clase != ClaseLigada::Texto) break;
        const auto* p = reinterpret_cast<const unsigned char*>(v.bytes);
        const auto* const fin = p + v.largo;
        while (p < fin && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
        if (p != fin) break;
        a += '"';
        a.append(v.bytes, v.largo);
        a += '"';
        return;
    }
    case ValorCrudo::Tipo::Otro: break;
    }
    anexaLigado(a, v.Variante(), tipo);
}

// A key value as the engine compares it: letter case and trailing blanks aside.
QString comparable(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("\x01");
    QString t = TextoCampo(v);
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t.toCaseFolded();
}

// comparable(v) appended to `k`: a text of plain characters (the common code) folded in place,
// its blanks at either end left out as TextoCampo trims them; any other value through comparable.
void anexaComparable(QString& k, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString && !v.isNull()) {
        const QString& s = *static_cast<const QString*>(v.constData());
        const char16_t* const p = reinterpret_cast<const char16_t*>(s.constData());
        qsizetype a = 0, b = s.size();
        bool simple = true;
        for (qsizetype i = 0; i < b && simple; ++i) simple = p[i] < 0x80;
        if (simple) {
            const auto blanco = [](char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0d); };
            while (a < b && blanco(p[a])) ++a;
            while (b > a && blanco(p[b - 1])) --b;
            const qsizetype desde = k.size();
            k.resize(desde + (b - a));
            char16_t* q = reinterpret_cast<char16_t*>(k.data()) + desde;
            for (qsizetype i = a; i < b; ++i) *q++ = p[i] >= u'A' && p[i] <= u'Z' ? char16_t(p[i] + 32) : p[i];
            return;
        }
    }
    k += comparable(v);
}

// Columns no target is written: the row's identity at each end, its picture, its notes.
bool sinCopiar(const QString& columna)
{
    return EsUno(columna, {"ID", "IMAGEN", "OBSERVACIONES"});
}

// A copy that names its rows by columns' values (its key values, a condition of plain equalities,
// or both): those columns and values, bound, and the columns a target finds each row by.
struct PorClave {
    QString tabla;        // without "@ADMIN_"
    QStringList columnas; // the columns named
    QVariantList valores;
    QStringList todas;    // the table's key columns; the columns named where it has none
    bool sinClave = false;
};

// A table's key columns, as the writers name them (in brackets or not) and without the brackets.
struct ClavesDe {
    QStringList nombradas;
    QStringList todas;
};

std::optional<PorClave> porClave(const Cambio& c, QHash<QString, ClavesDe>& clavesPorTabla)
{
    if (c.EsLote() || c.ConValores() || (c.operacion != 1 && c.operacion != 2)) return std::nullopt;
    PorClave p;
    p.tabla = SinAdmin(c.tabla);
    // A run names one table a thousand times: its rules are found once.
    auto k = clavesPorTabla.find(p.tabla);
    if (k == clavesPorTabla.end()) {
        ClavesDe n;
        n.nombradas = ModGruposEmp::CamposClaveTabla(p.tabla);
        for (const QString& clave : std::as_const(n.nombradas))
            if (!clave.isEmpty()) n.todas << QString(clave).remove(u'[').remove(u']');
        k = clavesPorTabla.insert(p.tabla, n);
    }
    const QStringList& claves = k->nombradas;
    for (int i = 0; i < 6; ++i) {
        const QString& valor = c.valores.value(i);
        if (valor.isEmpty()) continue;
        const QString& k = claves.value(i);
        if (k.isEmpty()) return std::nullopt;
        p.columnas << (k.contains(u'[') ? QString(k).remove(u'[').remove(u']') : k);
        p.valores << ValorDeLiteral(valor);
    }
    if (std::any_of(c.condicion.begin(), c.condicion.end(), [](QChar ch) { return !ch.isSpace(); })) {
        QStringList columnas, textos;
        if (!Igualdades(c.condicion, columnas, textos)) return std::nullopt;
        for (int i = 0; i < columnas.size(); ++i) {
            p.columnas << columnas[i];
            p.valores << textos[i];
        }
    }
    if (p.columnas.isEmpty()) return std::nullopt;
    // A column named twice (in any case) leaves the copy as it was.
    for (qsizetype a = 0; a < p.columnas.size(); ++a)
        for (qsizetype b = a + 1; b < p.columnas.size(); ++b)
            if (Igual(p.columnas[a], p.columnas[b])) return std::nullopt;
    p.todas = k->todas;
    if (p.todas.isEmpty()) {
        // A table without key columns: its rows are found by the columns the copy names.
        p.todas = p.columnas;
        p.todas.sort(Qt::CaseInsensitive);
        p.sinClave = true;
    }
    return p;
}

// The rows of one table that the transaction's copies name, as they stand now.
struct FilasTabla {
    bool ok = true;
    bool sinClave = false;
    QStringList columnas;            // the columns copied
    QVector<int> lugares;            // their places in the rows read
    QVector<int> tipos;              // their kinds, found once
    QHash<QString, int> porClave;    // a row by the values of `nombresClave`
    std::vector<QVariant> ids;       // where the table has no key: each row's ID (invalid where it has none)
    QByteArray texto;                // the rows' values as the journal's text of them, one after another
    std::vector<std::pair<qsizetype, qsizetype>> filas; // each row's place and length in `texto`
    std::vector<QVariantList> claves; // each row's values of `nombres`, where they are kept
    bool guardaClaves = true;         // whether they are (the copies read at the commit match them)
    QStringList nombresClave;         // upper case: the columns a target finds a row by
    QStringList nombres;              // upper case: those, then every other column a copy names
    // The rows as a write gave them back (RETURNING), before the engine's reading of a column of
    // REAL affinity turns a whole number it holds into the real it reads.
    bool devueltas = false;
};

// Whether a column so declared has REAL affinity, by the engine's rules in their order.
bool afinidadReal(const QString& declarado)
{
    const QString t = declarado.toUpper();
    if (t.contains(u"INT") || t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT") || t.contains(u"BLOB"))
        return false;
    return t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB");
}

// Takes the rows of one table as the provider reads them, none kept: each row's values are
// written into the table's text as they lie, and the values that name it kept beside.
class LectorTabla final : public LectorFilas {
public:
    explicit LectorTabla(FilasTabla& f) : m_f(f) {}

    void columnas(const QVector<ColumnInfo>& cols) override
    {
        m_vale = false;
        m_nombres.clear();
        if (!m_f.ok) return;
        if (m_f.lugares.isEmpty() && m_f.columnas.isEmpty()) {
            for (int i = 0; i < cols.size(); ++i) {
                if (sinCopiar(cols[i].name)) continue;
                m_f.columnas << cols[i].name;
                m_f.lugares << i;
                m_f.tipos << cols[i].adoType();
            }
            for (const QString& k : std::as_const(m_f.nombres))
                if (!m_f.columnas.contains(k, Qt::CaseInsensitive)) m_f.ok = false;
            if (!m_f.ok) return;
        }
        const auto lugar = [&](const QString& nombre) {
            for (int i = 0; i < cols.size(); ++i)
                if (cols[i].name.compare(nombre, Qt::CaseInsensitive) == 0) return i;
            return -1;
        };
        m_id = lugar(QStringLiteral("ID"));
        for (const QString& k : std::as_const(m_f.nombres)) m_nombres << lugar(k);
        // The columns only written into the text are taken as the engine holds them; those that
        // name the row, as values.
        m_crudas = QVector<bool>(cols.size(), false);
        for (const int i : std::as_const(m_f.lugares))
            if (i >= 0 && i < cols.size()) m_crudas[i] = true;
        for (const int i : std::as_const(m_nombres))
            if (i >= 0) m_crudas[i] = false;
        if (m_id >= 0) m_crudas[m_id] = false;
        m_reales = QVector<bool>(cols.size(), false);
        if (m_f.devueltas) {
            for (int i = 0; i < cols.size(); ++i) m_reales[i] = afinidadReal(cols[i].declaredType);
            // A row named by a real: its value as read is not at hand.
            for (const int i : std::as_const(m_nombres))
                if (i >= 0 && m_reales[i]) m_f.ok = false;
            if (!m_f.ok) return;
        }
        m_vale = true;
    }

    const QVector<bool>* crudas() const override { return m_vale ? &m_crudas : nullptr; }

    void fila(const QVariant* valores, int n) override { fila(valores, nullptr, n); }

    void fila(const QVariant* valores, const ValorCrudo* crudos, int n) override
    {
        if (!m_vale || !m_f.ok) return;
        const auto valor = [&](int i) -> const QVariant& { return i >= 0 && i < n ? valores[i] : m_nulo; };
        const int* const nombres = m_nombres.constData();
        const qsizetype enClave = m_f.nombresClave.size();
        QVariantList claves;
        if (m_f.guardaClaves) claves.reserve(m_nombres.size());
        QString clave;
        clave.reserve(64);
        for (qsizetype m = 0; m < m_nombres.size(); ++m) {
            const QVariant& v = valor(nombres[m]);
            if (m_f.guardaClaves) claves << v;
            if (m < enClave) {
                anexaComparable(clave, v);
                clave += QChar(0x1f);
            }
        }
        // The row's text is made in bytes of its own, kept from row to row, and then added whole.
        std::string& t = m_texto;
        t.clear();
        t += '[';
        const int* const lugares = m_f.lugares.constData();
        const int* const tipos = m_f.tipos.constData();
        const bool* const crudas = m_crudas.constData();
        const bool* const reales = m_reales.constData();
        for (qsizetype j = 0; j < m_f.lugares.size(); ++j) {
            if (j) t += ',';
            const int i = lugares[j];
            if (!crudos || i < 0 || i >= n || !crudas[i]) {
                anexaLigado(t, valor(i), tipos[j]);
            } else if (reales[i] && crudos[i].tipo == ValorCrudo::Tipo::Entero) {
                ValorCrudo r = crudos[i];
                r.tipo = ValorCrudo::Tipo::Real;
                r.real = double(r.entero);
                anexaCrudo(t, r, tipos[j]);
            } else {
                anexaCrudo(t, crudos[i], tipos[j]);
            }
        }
        t += ']';
        const qsizetype desde = m_f.texto.size();
        const qsizetype antes = m_f.porClave.size();
        int& lugar = m_f.porClave[clave];
        if (m_f.porClave.size() == antes) {
            // Two rows a target could not tell apart: the table goes as before.
            if (m_f.sinClave && !mismaFila(size_t(lugar), valor(m_id), t)) m_f.ok = false;
            return;
        }
        lugar = int(m_f.filas.size());
        m_f.texto.append(t.data(), qsizetype(t.size()));
        if (m_f.sinClave) m_f.ids.push_back(m_id >= 0 ? valor(m_id) : QVariant());
        m_f.filas.emplace_back(desde, qsizetype(t.size()));
        if (m_f.guardaClaves) m_f.claves.push_back(std::move(claves));
    }

private:
    // Whether a row of a table without key columns is the row taken before at `lugar`: the same
    // ID where it has one, else all it holds.
    bool mismaFila(size_t lugar, const QVariant& id, const std::string& texto) const
    {
        if (m_id >= 0) return m_f.ids[lugar].isValid() && TextoCampo(m_f.ids[lugar]) == TextoCampo(id);
        if (m_f.ids[lugar].isValid()) return false;
        const auto& [desde, largo] = m_f.filas[lugar];
        return size_t(largo) == texto.size() && std::memcmp(m_f.texto.constData() + desde, texto.data(), texto.size()) == 0;
    }

    FilasTabla& m_f;
    bool m_vale = false;
    int m_id = -1;
    QVector<int> m_nombres; // the places of `nombres` in the rows
    QVector<bool> m_crudas;  // the columns taken as the engine holds them
    QVector<bool> m_reales;  // of rows given back: the columns of REAL affinity
    std::string m_texto;     // the row's text being made
    const QVariant m_nulo;
};

// Reads, in the transaction and just before its COMMIT, the rows that its copies name: one
// statement per table and form of naming (the values bound, the text the same for every full
// group, so it is prepared once), and replaces each run of copies of one table by one change
// holding those rows' values. A copy whose table or rows cannot be read so stays as it was (the
// target reads its rows when it applies it): a condition of another form, a table without key
// columns whose copies name their rows by different columns or one of whose rows they cannot tell
// from another.
void conValores(std::vector<Cambio>& cambios)
{
    DbProvider& c = *ModGlobal::gDB().gCnn;
    std::vector<std::optional<PorClave>> pedidos(cambios.size());
    std::map<QString, std::map<QString, std::vector<size_t>>> porTabla; // table, form, changes
    QHash<QString, ClavesDe> clavesPorTabla;
    // A run's copies mostly name one table by the same columns: their group is found once.
    const PorClave* anterior = nullptr;
    std::vector<size_t>* grupo = nullptr;
    for (size_t i = 0; i < cambios.size(); ++i) {
        pedidos[i] = porClave(cambios[i], clavesPorTabla);
        if (!pedidos[i]) continue;
        const PorClave& p = *pedidos[i];
        if (!anterior || anterior->tabla != p.tabla || anterior->columnas != p.columnas)
            grupo = &porTabla[p.tabla.toUpper()][p.columnas.join(u',').toUpper()];
        grupo->push_back(i);
        anterior = &p;
    }
    if (porTabla.empty()) return;
    std::map<QString, FilasTabla> leidas;
    for (const auto& [tabla, formas] : porTabla) {
        FilasTabla& f = leidas[tabla];
        const PorClave& primero = *pedidos[formas.begin()->second.front()];
        f.sinClave = primero.sinClave;
        for (const QString& k : primero.todas) f.nombresClave << k.toUpper();
        f.nombres = f.nombresClave;
        for (const auto& [forma, indices] : formas) {
            const PorClave& p = *pedidos[indices.front()];
            QStringList suyas;
            for (const QString& k : p.columnas) suyas << k.toUpper();
            suyas.sort();
            // Rows without a key are found by the one set of columns every copy names.
            if (f.sinClave && suyas != f.nombresClave) f.ok = false;
            for (const QString& k : suyas)
                if (!f.nombres.contains(k)) f.nombres << k;
        }
        LectorTabla lector(f);
        for (const auto& [forma, indices] : formas) {
            if (!f.ok) break;
            const PorClave& modelo = *pedidos[indices.front()];
            const int k = int(modelo.columnas.size());
            // Rows named by one column are read by a list of its values, a thousand a statement;
            // by more, by their equalities joined.
            const bool lista = k == 1;
            const int n = std::max(1, lista ? std::min(1000, c.valoresPorSentencia()) : std::min(200, c.valoresPorSentencia() / k));
            const int largo = std::min<int>(n, int(indices.size()));
            QString sql = QStringLiteral("SELECT * FROM ") + modelo.tabla + QStringLiteral(" WHERE ");
            if (lista) {
                sql.reserve(sql.size() + modelo.columnas[0].size() + 8 + 3 * largo);
                sql += modelo.columnas[0] + QStringLiteral(" IN (?");
                for (int j = 1; j < largo; ++j) sql += QStringLiteral(", ?");
                sql += u')';
            } else {
                QString una = QStringLiteral("(");
                for (int j = 0; j < k; ++j)
                    una += (j ? QStringLiteral(" AND ") : QString()) + modelo.columnas[j] + QStringLiteral(" = ?");
                una += u')';
                sql += una;
                for (int j = 1; j < largo; ++j) sql += QStringLiteral(" OR ") + una;
            }
            for (size_t desde = 0; f.ok && desde < indices.size(); desde += size_t(n)) {
                const size_t hasta = std::min(indices.size(), desde + size_t(n));
                QVariantList valores;
                valores.reserve(qsizetype(largo) * k);
                for (size_t j = desde; j < hasta; ++j) valores += pedidos[indices[j]]->valores;
                // A shorter group repeats its last copy: the text stays that of a full one.
                for (int j = int(hasta - desde); j < largo; ++j) valores += pedidos[indices[hasta - 1]]->valores;
                try {
                    c.queryInto(sql, valores, lector);
                } catch (const ProgramError&) {
                    // A table the main database cannot read so (missing, another form): the
                    // target reads its rows as before, and tells what it cannot send.
                    c.clearErrors();
                    f.ok = false;
                    break;
                }
            }
        }
    }
    // A table none of whose rows is there now still names its columns: its copies write nothing.
    for (auto& [tabla, f] : leidas) {
        if (!f.ok || !f.columnas.isEmpty()) continue;
        try {
            for (const ColumnInfo& k : c.columns(tabla))
                if (!sinCopiar(k.name)) f.columnas << k.name;
        } catch (const ProgramError&) {
            c.clearErrors();
        }
        for (const QString& k : std::as_const(f.nombres))
            if (!f.columnas.contains(k, Qt::CaseInsensitive)) f.ok = false;
        if (f.columnas.isEmpty()) f.ok = false;
    }
    // Each run of copies of one table (and of the same operations allowed) becomes one change with
    // the rows its copies name, in the order they were read.
    std::vector<Cambio> salida;
    salida.reserve(cambios.size());
    for (size_t i = 0; i < cambios.size();) {
        const auto it = pedidos[i] ? leidas.find(pedidos[i]->tabla.toUpper()) : leidas.end();
        if (it == leidas.end() || !it->second.ok) {
            salida.push_back(std::move(cambios[i++]));
            continue;
        }
        const FilasTabla& f = it->second;
        size_t j = i + 1;
        while (j < cambios.size() && pedidos[j] && Igual(pedidos[j]->tabla, pedidos[i]->tabla) && cambios[j].flags == cambios[i].flags)
            ++j;
        // A run that holds every copy of its table takes every row read.
        const bool todas = j - i == size_t(std::count_if(pedidos.begin(), pedidos.end(), [&](const auto& q) {
                               return q && Igual(q->tabla, pedidos[i]->tabla);
                           }));
        // What each copy of the run names: the places of its columns among `nombres`, and values
        // (not needed where the run takes every row).
        std::map<QString, QSet<QString>> nombradas;
        for (size_t k = i; k < j && !todas; ++k) {
            const PorClave& p = *pedidos[k];
            QString forma, texto;
            for (int m = 0; m < p.columnas.size(); ++m) {
                forma += QString::number(f.nombres.indexOf(p.columnas[m].toUpper())) + u',';
                texto += comparable(p.valores[m]) + QChar(0x1f);
            }
            nombradas[forma].insert(texto);
        }
        Cambio r;
        r.tabla = cambios[i].tabla;
        r.operacion = cambios[i].operacion;
        r.flags = cambios[i].flags;
        r.columnas = f.columnas;
        if (f.sinClave)
            for (const QString& k : f.nombresClave)
                for (const QString& nombre : f.columnas)
                    if (Igual(nombre, k)) r.claves << nombre;
        r.cuenta = int(j - i);
        if (todas) r.textoFilas.reserve(f.texto.size() + qsizetype(f.filas.size()) + 2);
        for (size_t fila = 0; fila < f.filas.size(); ++fila) {
            bool nombrada = todas;
            for (auto n = nombradas.begin(); !nombrada && n != nombradas.end(); ++n) {
                QString texto;
                for (const QString& lugar : n->first.split(u',', Qt::SkipEmptyParts))
                    texto += comparable(f.claves[fila].value(lugar.toInt())) + QChar(0x1f);
                nombrada = n->second.contains(texto);
            }
            if (!nombrada) continue;
            r.textoFilas += r.textoFilas.isEmpty() ? '[' : ',';
            r.textoFilas.append(f.texto.constData() + f.filas[fila].first, f.filas[fila].second);
        }
        r.textoFilas = r.textoFilas.isEmpty() ? QByteArray("[]") : r.textoFilas + ']';
        salida.push_back(std::move(r));
        i = j;
    }
    cambios.swap(salida);
}

} // namespace

bool TablasAseguradas(const std::shared_ptr<DbProvider>& principal);
namespace {
std::unique_ptr<Destinos::Todos> destinosEnTransaccion(bool tomaLeidos, bool& deAntes);
}

bool AnotaEscritas(const QString& tabla, long operacion, int copias,
                   const std::function<void(LectorFilas* devueltas)>& escribe, const QStringList& nombradas)
{
    // Only what some target takes is written for them, as the commit finds it; only the embedded
    // database gives a write's rows back.
    DB_Dll& m = ModGlobal::gDB();
    bool llega = m.gCnn && dynamic_cast<SqliteProvider*>(m.gCnn.get()) && m.gCnn->inTransaction();
    if (llega) {
        bool deAntes = false;
        const std::unique_ptr<Todos> leidos = destinosEnTransaccion(true, deAntes);
        const Todos& todos = *leidos;
        llega = todos.grupo.habilitado && todos.grupo.Recibe(tabla);
        for (const PuntoVenta& p : todos.puntos) llega = llega || p.Recibe(tabla, false);
    }
    if (!llega) {
        escribe(nullptr);
        return false;
    }
    FilasTabla f;
    f.devueltas = true;
    f.guardaClaves = false;
    for (const QString& k : ModGruposEmp::CamposClaveTabla(SinAdmin(tabla)))
        if (!k.isEmpty()) f.nombresClave << QString(k).remove(u'[').remove(u']').toUpper();
    if (f.nombresClave.isEmpty()) {
        // Rows of a table without key columns are found by the columns their copies name.
        QStringList suyas = nombradas;
        suyas.sort(Qt::CaseInsensitive);
        for (const QString& k : std::as_const(suyas)) f.nombresClave << k.toUpper();
        f.sinClave = true;
        if (f.nombresClave.isEmpty()) f.ok = false;
    }
    f.nombres = f.nombresClave;
    LectorTabla lector(f);
    escribe(&lector);
    if (!f.ok || f.filas.empty()) return false;
    Cambio r;
    r.tabla = SinAdmin(tabla);
    r.operacion = operacion;
    r.flags = QStringLiteral("111");
    r.columnas = f.columnas;
    if (f.sinClave)
        for (const QString& k : std::as_const(f.nombresClave))
            for (const QString& nombre : std::as_const(f.columnas))
                if (Igual(nombre, k)) r.claves << nombre;
    r.cuenta = copias > 0 ? copias : std::max(1, int(f.filas.size()));
    r.textoFilas.reserve(f.texto.size() + qsizetype(f.filas.size()) + 2);
    for (const auto& [desde, largo] : f.filas) {
        r.textoFilas += r.textoFilas.isEmpty() ? '[' : ',';
        r.textoFilas.append(f.texto.constData() + desde, largo);
    }
    r.textoFilas += ']';
    Anota(r);
    return true;
}

namespace {

// A value as a writer bound it, as the journal's text holds it: an amount as its number, a date as
// the text the embedded engine stores for it, any other as anexaJson writes it.
template <class Bytes>
void anexaEscrito(Bytes& a, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        a += "null";
        return;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        anexaReal(a, v.value<Currency>().toDouble());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        TextoJson::Anexa(a, v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00"));
        return;
    case QMetaType::QDateTime: TextoJson::Anexa(a, v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))); return;
    case QMetaType::QTime: TextoJson::Anexa(a, v.toTime().toString(QStringLiteral("HH:mm:ss"))); return;
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        anexaEntero(a, v.toLongLong());
        return;
    case QMetaType::ULongLong:
        if (v.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
            anexaEntero(a, v.toLongLong());
            return;
        }
        anexaReal(a, v.toDouble());
        return;
    case QMetaType::Float: anexaReal(a, v.toDouble()); return;
    default: anexaJson(a, v);
    }
}

} // namespace

namespace {
// A change of rows with their values, as the writer gives their text.
void anotaTexto(const QString& tabla, long operacion, const QStringList& columnas, QByteArray texto, qsizetype filas,
                bool soloCambiadas, int cuenta, const QStringList& claves)
{
    Cambio c;
    c.tabla = SinAdmin(tabla);
    c.operacion = operacion;
    c.flags = soloCambiadas ? QStringLiteral("010") : QStringLiteral("111");
    c.columnas = columnas;
    c.claves = claves;
    c.cuenta = cuenta > 0 ? cuenta : int(filas);
    c.textoFilas = std::move(texto);
    c.filasEnTexto = filas;
    Anota(c);
}
} // namespace

void AnotaFilas(const QString& tabla, long operacion, const QStringList& columnas, const QVector<QVariantList>& filas,
                bool soloCambiadas, int cuenta, const QStringList& claves)
{
    if (filas.isEmpty() || columnas.isEmpty()) return;
    FilasEnTexto t;
    for (const QVariantList& f : filas) {
        t.Fila();
        for (qsizetype j = 0; j < columnas.size(); ++j) t.Valor(f.value(j));
    }
    t.Anota(tabla, operacion, columnas, soloCambiadas, claves, cuenta);
}

void FilasEnTexto::Fila()
{
    if (m_filas == 0) {
        m_texto.reserve(4096);
        m_texto += "[[";
    } else {
        m_texto += "],[";
    }
    ++m_filas;
    m_primero = true;
}

void FilasEnTexto::Separa()
{
    if (!m_primero) m_texto += ',';
    m_primero = false;
}

void FilasEnTexto::Nulo()
{
    Separa();
    m_texto += "null";
}

void FilasEnTexto::Entero(qint64 n)
{
    Separa();
    anexaEntero(m_texto, n);
}

void FilasEnTexto::Real(double d)
{
    Separa();
    anexaReal(m_texto, d);
}

void FilasEnTexto::Texto(QStringView t)
{
    Separa();
    TextoJson::Anexa(m_texto, t);
}

void FilasEnTexto::Valor(const QVariant& v)
{
    Separa();
    anexaEscrito(m_texto, v);
}

void FilasEnTexto::Limpia()
{
    m_texto.clear();
    m_filas = 0;
    m_primero = true;
}

void FilasEnTexto::Anota(const QString& tabla, long operacion, const QStringList& columnas, bool soloCambiadas,
                         const QStringList& claves, int cuenta)
{
    if (m_filas == 0 || columnas.isEmpty()) return;
    m_texto += "]]";
    anotaTexto(tabla, operacion, columnas, std::exchange(m_texto, {}), std::exchange(m_filas, 0), soloCambiadas, cuenta, claves);
    m_primero = true;
}

namespace {

// A copy with its rows' values as the journal's text: the change's members in the order and form
// the JSON writer gives them (Cambio::Json), then the rows' text as it was read.
QByteArray TextoConValores(const Cambio& c)
{
    QByteArray t;
    t.reserve(c.textoFilas.size() + 64 + 24 * c.columnas.size());
    const auto nombres = [&t](const QStringList& l) {
        t += '[';
        for (qsizetype i = 0; i < l.size(); ++i) {
            if (i) t += ',';
            TextoJson::Anexa(t, l[i]);
        }
        t += ']';
    };
    t += '{';
    if (!c.claves.isEmpty()) {
        t += "\"claves\":";
        nombres(c.claves);
        t += ',';
    }
    t += "\"columnas\":";
    nombres(c.columnas);
    if (!c.flags.isEmpty() && c.flags != QLatin1String("111")) {
        t += ",\"flags\":";
        TextoJson::Anexa(t, c.flags);
    }
    if (c.cuenta != 1) t += ",\"n\":" + QByteArray::number(c.cuenta);
    t += ",\"operacion\":" + QByteArray::number(qint64(c.operacion));
    t += ",\"tabla\":";
    TextoJson::Anexa(t, c.tabla);
    t += ",\"filas\":";
    t += c.textoFilas;
    t += '}';
    return t;
}

// A change without rows' values (a row named by its keys or a condition, a batch) as the journal's
// text: its members in the order and form the JSON writer gives them (Cambio::Json). A mass run's
// deletions are a hundred thousand of them, which the writer would build as documents first.
QByteArray TextoSinValores(const Cambio& c)
{
    QByteArray t;
    t.reserve(64 + c.tabla.size() + c.condicion.size() + c.lote.size());
    t += '{';
    if (c.EsLote()) {
        t += "\"lote\":";
        TextoJson::Anexa(t, c.lote);
        t += ",\"tabla\":";
        TextoJson::Anexa(t, c.tabla);
        t += '}';
        return t;
    }
    if (!c.condicion.isEmpty()) {
        t += "\"condicion\":";
        TextoJson::Anexa(t, c.condicion);
        t += ',';
    }
    if (!c.flags.isEmpty() && c.flags != QLatin1String("111")) {
        t += "\"flags\":";
        TextoJson::Anexa(t, c.flags);
        t += ',';
    }
    t += "\"operacion\":" + QByteArray::number(qint64(c.operacion));
    t += ",\"tabla\":";
    TextoJson::Anexa(t, c.tabla);
    t += ",\"valores\":[";
    for (qsizetype i = 0; i < c.valores.size(); ++i) {
        if (i) t += ',';
        TextoJson::Anexa(t, c.valores[i]);
    }
    t += "]}";
    return t;
}

// The targets for the open transaction on the main connection: as last read there while the
// count of their changes is kept (`deAntes`: the entries' write then checks the count), else read
// now, with the count where it is kept.
std::unique_ptr<Destinos::Todos> destinosEnTransaccion(bool tomaLeidos, bool& deAntes)
{
    Estado& e = estado();
    const std::shared_ptr<DbProvider> principal = ModGlobal::gDB().gCnn;
    const bool conVersion = principal && e.conVersion && TablasAseguradas(principal);
    deAntes = tomaLeidos && conVersion && e.destinos && e.destinosDe.lock() == principal;
    if (deAntes) return std::make_unique<Destinos::Todos>(*e.destinos);
    auto todos = std::make_unique<Destinos::Todos>(Destinos::Todos::Lee(conVersion));
    if (conVersion && todos->version >= 0) {
        e.destinos = std::make_shared<const Destinos::Todos>(*todos);
        e.destinosDe = principal;
    } else {
        e.destinos.reset();
    }
    return todos;
}

bool escribeEntradas(const std::vector<Cambio>& kept, bool tomaLeidos, bool& deAntes);

void escribe()
{
    Estado& e = estado();
    if (e.enTransaccion.empty()) return;
    std::vector<Cambio> kept;
    kept.swap(e.enTransaccion);
    // On an embedded database the tables (and the count of the targets' changes) are made sure of
    // before the targets are read.
    if (dynamic_cast<SqliteProvider*>(ModGlobal::gDB().gCnn.get())) AseguraTablas(ModGlobal::gDB().gCnn);
    // The targets read before are taken first; a change of them since (the count moved on) or no
    // entry for them has the targets read again and the entries made anew.
    for (bool tomaLeidos = true;; tomaLeidos = false) {
        bool deAntes = false;
        if (escribeEntradas(kept, tomaLeidos, deAntes) || !deAntes) return;
    }
}

// The entries of the kept changes: one per target, in the order of V_TA_TPV, then the group. False
// where the targets were taken as read before and either none took a change or their count moved
// on meanwhile (nothing written).
bool escribeEntradas(const std::vector<Cambio>& kept, bool tomaLeidos, bool& deAntes)
{
    Estado& e = estado();
    DB_Dll& m = ModGlobal::gDB();
    auto todos = destinosEnTransaccion(tomaLeidos, deAntes);
    const Grupo& g = todos->grupo;
    // Only what some target takes is read and written: with every point of sale out of service
    // and no group, nothing of the transaction is read for the journal.
    std::vector<Cambio> cambios;
    {
        QHash<QString, bool> llega; // by table and kind, found once
        for (const Cambio& c : kept) {
            const QString clave = (c.EsLote() ? QStringLiteral("L|") : QStringLiteral("C|")) + c.tabla.toUpper();
            auto it = llega.constFind(clave);
            if (it == llega.constEnd()) {
                bool alguno = g.habilitado && g.Recibe(c.tabla);
                for (const PuntoVenta& p : todos->puntos)
                    if (!alguno && p.Recibe(c.tabla, c.EsLote())) alguno = true;
                it = llega.insert(clave, alguno);
            }
            if (*it) cambios.push_back(c);
        }
    }
    if (cambios.empty()) return !deAntes;
    conValores(cambios);
    // A target's entry is the JSON array of its changes; each change's text is written once,
    // whichever points of sale take it.
    struct Fila {
        QString destino;
        QByteArray lista;
        qlonglong cuantos = 0;
        void agrega(const QByteArray& cambio, int cuenta)
        {
            lista += cuantos ? ',' : '[';
            cuantos += cuenta;
            lista += cambio;
        }
    };
    auto texto = [](const Cambio& c) {
        if (!c.ConValores()) return TextoSinValores(c);
        if (c.textoFilas.isEmpty()) return QJsonDocument(c.Json()).toJson(QJsonDocument::Compact);
        return TextoConValores(c);
    };
    std::vector<QByteArray> textos(cambios.size());
    QList<Fila> filas;
    for (const PuntoVenta& p : todos->puntos) {
        Fila f{ClavePunto(p.codigo), {}};
        // A transaction's changes come in runs of one table: what the point of sale takes of it is
        // found once a run.
        const Cambio* anterior = nullptr;
        bool recibe = false;
        for (size_t i = 0; i < cambios.size(); ++i) {
            const Cambio& c = cambios[i];
            if (!anterior || anterior->EsLote() != c.EsLote() || anterior->tabla != c.tabla) recibe = p.Recibe(c.tabla, c.EsLote());
            anterior = &c;
            if (!recibe) continue;
            if (textos[i].isEmpty()) textos[i] = texto(cambios[i]);
            f.agrega(textos[i], cambios[i].cuenta);
        }
        if (f.cuantos) filas << f;
    }
    if (g.habilitado) {
        Fila f{ClaveGrupo(g.base), {}};
        for (const Cambio& c : cambios) {
            if (!g.Recibe(c.tabla)) continue;
            Cambio k = c;
            // A row copy at the company-group database does only what GRP_Tipos allows, and no
            // more than the copy itself allows (rows of their changed columns only add none).
            if (!k.EsLote()) {
                QString tipos = g.tipos.isEmpty() ? QStringLiteral("000") : g.tipos;
                for (qsizetype i = 0; i < tipos.size() && i < k.flags.size(); ++i)
                    if (k.flags[i] == u'0') tipos[i] = u'0';
                k.flags = tipos;
            }
            f.agrega(texto(k), k.cuenta);
        }
        if (f.cuantos) filas << f;
    }
    if (filas.isEmpty()) return !deAntes;
    for (Fila& f : filas) f.lista += ']';
    AseguraTablas(m.gCnn);
    // With the targets read before, the rows go in only while their count is the one they were
    // read at (the points of sale's values: `VALUES` as a table; the count compared last).
    QString sql = deAntes ? QStringLiteral("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO, FECHA) SELECT column1, column2, "
                                           "column3, strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime') FROM (VALUES ")
                          : QStringLiteral("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO, FECHA) VALUES ");
    QVariantList valores;
    for (int i = 0; i < filas.size(); ++i) {
        sql += (i ? QStringLiteral(", ") : QString()) + (deAntes ? QStringLiteral("(?, ?, ?)") : QStringLiteral("(?, ?, ?, getDate())"));
        // The points of sale mostly take the same text: converted once for them.
        QVariant contenido;
        if (i > 0 && filas[i].lista == filas[i - 1].lista) contenido = valores.last();
        else if (filas[i].lista.size() < kEmpaquetarDesde) contenido = QString::fromUtf8(filas[i].lista);
        else contenido = QLatin1String(kEmpaquetado) + QString::fromLatin1(qCompress(filas[i].lista, 1).toBase64());
        valores << filas[i].destino << filas[i].cuantos << contenido;
    }
    if (deAntes) {
        sql += QStringLiteral(") WHERE (SELECT MAX(N) FROM AUX_VERSION_DESTINOS) = ?");
        valores << todos->version;
        long escritas = -1;
        try {
            escritas = static_cast<SqliteProvider&>(*m.gCnn).executeNative(sql, valores);
        } catch (const ProgramTerminated&) {
            throw;
        } catch (const ProgramError&) {
            // The count is not there after all (the file was replaced): it is made sure of again.
            e.conTablas.reset();
            e.conVersion = false;
        }
        if (escritas != filas.size()) {
            e.destinos.reset();
            return false;
        }
    } else {
        m.gCnn->execute(sql, valores);
    }
    e.escrito = true;
    e.leidos = std::move(todos);
    return true;
}

void confirmada()
{
    Estado& e = estado();
    e.tablasEnTransaccion = false;
    e.enTransaccion.clear();
    if (!e.escrito) return;
    e.escrito = false;
    std::unique_ptr<Destinos::Todos> leidos = std::move(e.leidos);
    if (!e.envia) return;
    Emisor::Envia(leidos.get(), false);
    if (e.espera) Emisor::Espera();
}

void deshecha()
{
    Estado& e = estado();
    // Tables made inside the transaction went with it.
    if (e.tablasEnTransaccion) {
        e.conTablas.reset();
        e.conVersion = false;
    }
    e.tablasEnTransaccion = false;
    e.enTransaccion.clear();
    e.escrito = false;
    e.leidos.reset();
}

// The hooks of the main connection, put on it once per connection.
void engancha(const std::shared_ptr<DbProvider>& c)
{
    Estado& e = estado();
    if (e.conGanchos.lock() == c) return;
    e.conGanchos = c;
    c->setTransactionHooks({[] { escribe(); }, [] { confirmada(); }, [] { deshecha(); }});
}

} // namespace

void Anota(const Cambio& c)
{
    Estado& e = estado();
    DB_Dll& m = ModGlobal::gDB();
    if (!m.gCnn || !m.gCnn->isOpen())
        throw ProgramError(3704, QStringLiteral("No hay conexion con la base de datos."), QStringLiteral("ActualizaGEmpresas"));
    engancha(m.gCnn);
    e.enTransaccion.push_back(c);
    if (m.gCnn->inTransaction()) return;
    // Outside any transaction of the caller the change is written in one of its own.
    try {
        m.gCnn->beginTransaction();
        m.gCnn->commitTransaction();
    } catch (...) {
        e.enTransaccion.clear();
        try {
            if (m.gCnn->inTransaction()) m.gCnn->rollbackTransaction();
        } catch (...) {
        }
        throw;
    }
}

int Cantidad()
{
    return int(estado().enTransaccion.size());
}

void DescartaDesde(int n)
{
    auto& v = estado().enTransaccion;
    if (n >= 0 && n < int(v.size())) v.resize(size_t(n));
}

namespace {
const QString kClavesGrupoSql = QStringLiteral("('GRP_DESHABILITADO', 'GRP_TABLAS', 'GRP_CHECKS', 'GRP_TIPOS', 'GRP_SERVER', "
                                               "'GRP_BASE', 'GRP_USER')");
const QString kSumaVersion = QStringLiteral(" BEGIN UPDATE AUX_VERSION_DESTINOS SET N = N + 1; END;");
// What the targets are read from changes: a point of sale's row (but for the work counts and the
// time of the connection test, which the senders write), a group setting. The count starts at a
// number of its own, so that no two databases share one.
const QString kVersionDestinos = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS AUX_VERSION_DESTINOS (N INTEGER NOT NULL);"
    "INSERT INTO AUX_VERSION_DESTINOS (N) SELECT abs(random() / 2) WHERE NOT EXISTS (SELECT 1 FROM AUX_VERSION_DESTINOS);"
    "CREATE TRIGGER IF NOT EXISTS TR_V_TA_TPV_VERSION_I AFTER INSERT ON V_TA_TPV")
    + kSumaVersion + QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_V_TA_TPV_VERSION_D AFTER DELETE ON V_TA_TPV") + kSumaVersion
    + QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_V_TA_TPV_VERSION_U AFTER UPDATE ON V_TA_TPV WHEN NEW.CODIGO IS NOT OLD.CODIGO "
                     "OR NEW.Descripcion IS NOT OLD.Descripcion OR NEW.Server IS NOT OLD.Server OR NEW.Dbname IS NOT OLD.Dbname "
                     "OR NEW.Usuario IS NOT OLD.Usuario OR NEW.Password IS NOT OLD.Password OR NEW.Puerto IS NOT OLD.Puerto "
                     "OR NEW.INTERNET IS NOT OLD.INTERNET OR NEW.BAJA IS NOT OLD.BAJA OR NEW.Sucursal IS NOT OLD.Sucursal "
                     "OR NEW.UNegocio IS NOT OLD.UNegocio OR NEW.OL_ExceptoArticulos IS NOT OLD.OL_ExceptoArticulos "
                     "OR NEW.OL_ExceptoPrecios IS NOT OLD.OL_ExceptoPrecios OR NEW.OL_ExceptoCuentas IS NOT OLD.OL_ExceptoCuentas "
                     "OR NEW.OL_ExceptoTablas IS NOT OLD.OL_ExceptoTablas OR NEW.CONECTADO IS NOT OLD.CONECTADO")
    + kSumaVersion + QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_TA_CONFIGURACION_VERSION_I AFTER INSERT ON TA_CONFIGURACION WHEN "
                                    "upper(trim(NEW.CLAVE)) IN ") + kClavesGrupoSql + kSumaVersion
    + QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_TA_CONFIGURACION_VERSION_D AFTER DELETE ON TA_CONFIGURACION WHEN "
                     "upper(trim(OLD.CLAVE)) IN ") + kClavesGrupoSql + kSumaVersion
    + QStringLiteral("CREATE TRIGGER IF NOT EXISTS TR_TA_CONFIGURACION_VERSION_U AFTER UPDATE ON TA_CONFIGURACION WHEN "
                     "upper(trim(NEW.CLAVE)) IN ") + kClavesGrupoSql + QStringLiteral(" OR upper(trim(OLD.CLAVE)) IN ")
    + kClavesGrupoSql + kSumaVersion;
} // namespace

// Whether the tables were made sure of on this connection, with the database it has open now.
bool TablasAseguradas(const std::shared_ptr<DbProvider>& principal)
{
    const Estado& e = estado();
    return principal && e.conTablas.lock() == principal && e.baseTablas == principal->databaseName();
}

void AseguraTablas(const std::shared_ptr<DbProvider>& principal)
{
    Estado& e = estado();
    if (!principal || TablasAseguradas(principal)) return;
    DbProvider& c = *principal;
    if (c.columns(QStringLiteral("AUX_REPLICACION")).isEmpty() || c.columns(QStringLiteral("AUX_REPLICACION_ORIGEN")).isEmpty()) {
        if (auto* s = dynamic_cast<SqliteProvider*>(&c)) {
            s->executeNative(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS AUX_REPLICACION (ID INTEGER PRIMARY KEY AUTOINCREMENT, DESTINO VARCHAR(80) "
                "COLLATE NOCASE NOT NULL, CAMBIOS INTEGER NOT NULL DEFAULT 1, CONTENIDO TEXT NOT NULL, FECHA DATETIME, "
                "RECHAZO VARCHAR(1000) COLLATE NOCASE, AVISADO INTEGER NOT NULL DEFAULT 0);"
                "CREATE INDEX IF NOT EXISTS IX_AUX_REPLICACION_DESTINO ON AUX_REPLICACION (DESTINO, ID);"
                "CREATE TABLE IF NOT EXISTS AUX_REPLICACION_ORIGEN (ORIGEN VARCHAR(32) COLLATE NOCASE NOT NULL);"));
        } else {
            c.execute(QStringLiteral(
                "IF OBJECT_ID('AUX_REPLICACION') IS NULL CREATE TABLE AUX_REPLICACION (ID BIGINT IDENTITY(1,1) NOT NULL "
                "PRIMARY KEY, DESTINO VARCHAR(80) NOT NULL, CAMBIOS INT NOT NULL DEFAULT 1, CONTENIDO NVARCHAR(MAX) NOT NULL, "
                "FECHA DATETIME NULL, RECHAZO VARCHAR(1000) NULL, AVISADO INT NOT NULL DEFAULT 0)"));
            c.execute(QStringLiteral("IF OBJECT_ID('AUX_REPLICACION_ORIGEN') IS NULL CREATE TABLE AUX_REPLICACION_ORIGEN "
                                     "(ORIGEN VARCHAR(32) NOT NULL)"));
        }
    }
    e.conVersion = false;
    // Targets read on this connection before belong to the database it had open then.
    e.destinos.reset();
    if (auto* s = dynamic_cast<SqliteProvider*>(&c)) {
        // The count of changes to the points of sale and the group's settings, kept by the database
        // whoever writes them: the targets read once are taken again while it stays the same.
        const QString tabla = ModConfiguracion::gTablaConfiguracion.trimmed();
        if (tabla.isEmpty() || Igual(tabla, QLatin1String("TA_CONFIGURACION"))) {
            try {
                if (c.columns(QStringLiteral("AUX_VERSION_DESTINOS")).isEmpty()) s->executeNative(kVersionDestinos);
                e.conVersion = true;
            } catch (const ProgramTerminated&) {
                throw;
            } catch (...) {
                // A file that takes no new table (read-only): the targets are read in each transaction.
            }
        }
    }
    e.conTablas = principal;
    e.baseTablas = c.databaseName();
    e.tablasEnTransaccion = c.inTransaction();
}

QString Origen()
{
    Estado& e = estado();
    DB_Dll& m = Destinos::Principal();
    const QString de = m.gServidor + QLatin1Char('|') + m.gDBName;
    {
        const std::lock_guard<std::mutex> turno(e.turno);
        if (!e.origen.isEmpty() && e.origenDe == de) return e.origen;
    }
    // The sender's thread reads the journal before it asks: its tables are there.
    if (&m == &ModGlobal::gDB()) AseguraTablas(m.gCnn);
    auto lee = [&] {
        RecordsetPtr rs = m.gCnn->query(QStringLiteral("SELECT TOP 1 ORIGEN FROM AUX_REPLICACION_ORIGEN"));
        return rs && !rs->eof() ? TextoCampo(rs->value(0)).trimmed() : QString();
    };
    QString o = lee();
    if (o.isEmpty()) {
        // Two stations may make it at once: the one written first is the one both read.
        m.gCnn->execute(QStringLiteral("INSERT INTO AUX_REPLICACION_ORIGEN (ORIGEN) SELECT ") +
                        Q(QUuid::createUuid().toString(QUuid::Id128)) +
                        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM AUX_REPLICACION_ORIGEN)"));
        o = lee();
    }
    const std::lock_guard<std::mutex> turno(e.turno);
    e.origen = o;
    e.origenDe = de;
    return o;
}

void SetEnvioTrasConfirmar(bool envia)
{
    estado().envia = envia;
}

void SetEsperaTrasConfirmar(bool espera)
{
    estado().espera = espera;
}

void Reset()
{
    Estado& e = estado();
    if (auto c = e.conGanchos.lock()) c->setTransactionHooks({});
    e.enTransaccion.clear();
    e.conGanchos.reset();
    e.escrito = false;
    e.leidos.reset();
    e.envia = true;
    e.espera = false;
    e.conTablas.reset();
    e.tablasEnTransaccion = false;
    e.conVersion = false;
    e.destinos.reset();
    e.destinosDe.reset();
    const std::lock_guard<std::mutex> turno(e.turno);
    e.origen.clear();
    e.origenDe.clear();
}

} // namespace ModGruposEmp::Diario
