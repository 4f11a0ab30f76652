#include "Aplicacion.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <clocale>
#include <locale.h>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <set>
#include <vector>

#include "Currency.h"
#include "DB_Dll.h"
#include "ClavesTabla.h"
#include "Destinos.h"
#include "MismoArchivo.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "ModGruposEmp.h"
#include "ProgramError.h"
#include "SentenciasPorLote.h"
#include "SqliteProvider.h"

// Apply at the target: a delivery of entries in one transaction there, each entry once, the record
// of the last one applied (AUX_REPLICACION_APLICADA) moved with what it applied. Rows that carry
// their values are written as they are; the rows of an entry journalled without them (an older
// program's, a copy by a condition of another form) are read from the main database and compared;
// ready batches run as they stand. A delivery of the first kind goes in one request.
namespace ModGruposEmp::Aplicacion {

using namespace Destinos;
using namespace Claves;
using Diario::Cambio;

namespace {

const QString kAplicada = QStringLiteral("AUX_REPLICACION_APLICADA");

// How many rows one statement takes: a batch of a run reaches a target in a few statements.
constexpr int kFilasPorSentencia = 200;

struct Estado {
    AlConfirmar alConfirmar;
    // Source rows by their statement, for the round in course.
    QHash<QString, RecordsetPtr> fuentes;
    // The target connections whose record of applied entries is known to be there.
    std::vector<std::weak_ptr<DbProvider>> conRegistro;
    // Targets are written at once, each on a thread of its own: the source rows (and the main
    // connection they are read on) and the record above are theirs one at a time.
    std::mutex compartido;
};

// What a delivery could not send (no key column for a value, no condition), told by the sender.
thread_local QList<QPair<QString, QString>>* tNoReplicables = nullptr;

// A small delivery reaches its target in two requests: the target rows it reads go with the
// transaction's start, its writes are held to go with the commit.
struct Diferido {
    QHash<QString, RecordsetPtr> leidas; // by their statement
    QList<SentenciaLote> escrituras;
    QHash<QString, QString> lotes;       // the ready batches held, as the journal holds them, by their text sent
};
thread_local Diferido* tDiferido = nullptr;

// One delivery's scope on its thread: what it could not send goes to its result, and no deferred
// writes outlive it, however it ends.
struct AmbitoEntrega {
    QList<QPair<QString, QString>>* antes;
    explicit AmbitoEntrega(Resultado& r) : antes(std::exchange(tNoReplicables, &r.noReplicables)) {}
    ~AmbitoEntrega()
    {
        tNoReplicables = antes;
        tDiferido = nullptr;
    }
    AmbitoEntrega(const AmbitoEntrega&) = delete;
    AmbitoEntrega& operator=(const AmbitoEntrega&) = delete;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// The number a failure is recorded with when the target's file was deleted or replaced.
constexpr long kDesaparecido = -3;

// The file of the target was deleted or replaced while it was written.
struct Desaparecido {};

// The target is still the one the delivery began on, just before its commit (or just after it):
// a connection found closed is a link lost, not a file replaced; a file deleted or replaced
// meanwhile would take the commit with it.
void mismoDestino(const DB_Dll& d, const QString& base)
{
    if (!Abierta(d))
        throw ProgramError(3704, QStringLiteral("Se perdió la conexión con la base de datos ") + base, base, QString(), 0,
                           QStringLiteral("08003"));
    if (!MismoArchivo(d)) throw Desaparecido{};
}

// Whether a failure says the link to the target is gone.
bool enlacePerdido(const ProgramError& e, const DB_Dll& d)
{
    return e.sqlState().startsWith(QLatin1String("08")) || e.number() == 3704 || !Abierta(d);
}

RecordsetPtr lee(DbProvider& c, const QString& sql, const QVariantList& valores = {})
{
    RecordsetPtr rs = valores.isEmpty() ? c.query(sql) : c.query(sql, valores);
    if (!rs) rs = std::make_shared<Recordset>();
    return rs;
}

// A row of the main database is read once in a round, whichever target it goes to; each target
// walks its own copy of the rows.
RecordsetPtr fuente(const QString& sql, const QVariantList& valores = {})
{
    QString clave = sql;
    // Each value by its length and text: no text can pass for two.
    for (const QVariant& v : valores) {
        const QString t = v.toString();
        clave += QChar(0x1e) + QString::number(t.size()) + u':' + t;
    }
    Estado& e = estado();
    const std::lock_guard<std::mutex> turno(e.compartido);
    const auto it = e.fuentes.constFind(clave);
    if (it != e.fuentes.constEnd()) return std::make_shared<Recordset>(**it);
    RecordsetPtr rs = lee(*Principal().gCnn, sql, valores);
    if (e.fuentes.size() > 256) e.fuentes.clear();
    e.fuentes.insert(clave, rs);
    return std::make_shared<Recordset>(*rs);
}

// Rows of the target: those read ahead with the transaction's start where they were. A read not
// made ahead sends the writes held so far first, so that it sees them. Reads ahead bind no
// values.
RecordsetPtr leeDestino(DbProvider& c, const QString& sql, const QVariantList& valores = {})
{
    if (tDiferido) {
        if (valores.isEmpty())
            if (RecordsetPtr rs = tDiferido->leidas.take(sql)) return rs;
        if (!tDiferido->escrituras.isEmpty()) c.enviaLote(std::exchange(tDiferido->escrituras, {}), false, false);
    }
    return lee(c, sql, valores);
}

// A write at the target: sent now, or held for the commit's request.
void escribeDestino(DbProvider& c, const QString& sql, const QVariantList& valores = {})
{
    if (tDiferido) tDiferido->escrituras.append({sql, valores});
    else c.execute(sql, valores);
}

QList<SentenciaLote>* diferidas()
{
    return tDiferido ? &tDiferido->escrituras : nullptr;
}

QString sinWhere(const QString& w)
{
    static const QRegularExpression where(QStringLiteral("^\\s*WHERE\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString s = w;
    return s.remove(where).trimmed();
}

// The condition of a row copy, as the row replication builds it: the caller's text, then every
// key value given; empty when a value has no key column to go with.
QString condicionDe(const Cambio& c, const QStringList& claves, QString& porQue)
{
    QString w;
    if (!c.condicion.isEmpty()) {
        if (c.condicion.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive))
            w = c.condicion;
        else
            w = QStringLiteral(" WHERE ") + c.condicion;
    }
    for (int i = 0; i < 6; ++i) {
        const QString& valor = c.valores.value(i);
        if (valor.isEmpty()) continue;
        const QString k = claves.value(i);
        if (k.isEmpty()) {
            porQue = QStringLiteral("La tabla ") + c.tabla + QStringLiteral(" no tiene columna clave para el valor ") + valor
                + QStringLiteral(": no se replica.");
            return QString();
        }
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + k + QStringLiteral(" = ") + valor;
    }
    if (w.trimmed().isEmpty()) {
        // Without a condition the statement would reach every row of the target table.
        porQue = QStringLiteral("Replicacion sin condicion rechazada: la tabla ") + c.tabla
            + QStringLiteral(" no se copia ni se borra entera.");
        return QString();
    }
    return w;
}

// The columns of a row's key, read from the row; empty when the recordset lacks one of them.
QStringList clavesDeFilas(const QString& tabla)
{
    QStringList l;
    for (const QString& k : ModGruposEmp::CamposClaveTabla(tabla))
        if (!k.isEmpty()) l << k;
    return l;
}

QString campo(QString k)
{
    return k.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// The key of a row as the server compares it: letter case and trailing blanks aside.
QString claveFila(const Recordset& rs, const QStringList& claves)
{
    QString s;
    for (const QString& k : claves) {
        const QVariant v = rs.field(campo(k));
        QString t = v.isNull() ? QStringLiteral("\x01") : TextoCampo(v);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        s += t.toCaseFolded() + QChar(0x1f);
    }
    return s;
}

QString condicionFila(const Recordset& rs, const QStringList& claves)
{
    QString c;
    for (const QString& k : claves) {
        const QString nombre = campo(k);
        const QVariant v = rs.field(nombre);
        const int tipo = rs.columns().at(rs.fieldIndex(nombre)).adoType();
        c += (c.isEmpty() ? QString() : QStringLiteral(" AND ")) + k
            + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + ModGruposEmp::LiteralValor(v, tipo));
    }
    return c;
}

bool excluidaDeActualizar(const QString& nombre)
{
    return EsUno(nombre, {"ID", "IMAGEN", "OBSERVACIONES", "DescripcionAdicional"});
}

// A change the replication cannot send (no key column for a value, no condition): recorded as a
// target's refusal is, and passed over.
void noReplicable(const QString& base, const QString& que, const QString& porQue)
{
    if (tNoReplicables) tNoReplicables->append({que, porQue});
    else ModErrores::RegistraErrorSQL(que, ModGlobal::NombreEjecutable() + QStringLiteral("/") + base, -1, porQue);
}

// Two values that are the same as stored, found without writing them out: same kind, equal.
bool mismoValor(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (a.typeId() != b.typeId()) return false;
    switch (a.typeId()) {
    case QMetaType::QString: return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    case QMetaType::Double: return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
    case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    default:
        if (a.metaType() == QMetaType::fromType<Currency>()) return a.value<Currency>() == b.value<Currency>();
        return false;
    }
}

// A text compared as the server compares it: letter case and trailing blanks aside.
QString comparable(QString t)
{
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t.toCaseFolded();
}

// A column's name as a statement writes it: in brackets where it is not a plain word.
QString nombreEnSentencia(const QString& columna)
{
    for (const QChar ch : columna)
        if (!ch.isLetterOrNumber() && ch != u'_') return u'[' + columna + u']';
    return columna;
}


// Applies one target's part of a row copy or deletion for a run of changes of one table, kind
// and flags: read once at each end, compared in memory, written in statements of many rows, each
// shape of statement prepared once and its rows' values bound.
class Copia {
public:
    Copia(DB_Dll& destino, const QString& base) : m_d(destino), m_base(base) {}

    void Aplica(const QList<Cambio>& cambios)
    {
        const Plan p = planDe(cambios);
        for (const auto& f : p.fuera) noReplicable(m_base, f.first, f.second);
        if (p.condiciones.isEmpty()) return;
        const QString& tabla = p.tabla;
        QStringList condiciones = p.condiciones;
        // A delivery whose target rows were read ahead names its rows by their conditions' text.
        const bool ligar = !tDiferido;
        if (p.borra) {
            if (p.flags.mid(2, 1) != QLatin1String("1")) return;
            // Nothing is read ahead for a deletion: its texts are bound all the same.
            for (const Grupo& g : en(condiciones))
                escribeDestino(*m_d.gCnn, QStringLiteral("DELETE ") + tabla + g.donde, g.valores);
            return;
        }
        if (!prepara(p)) return;
        const QStringList filas = clavesDeFilas(tabla);
        if (!conClaves(filas)) {
            // Runs of conditions of one form go in groups, in their order; any other goes by itself.
            QStringList tramo;
            QString formaTramo;
            auto cierra = [&] {
                if (!tramo.isEmpty() && !porCondicion(tramo))
                    for (const QString& c : tramo) unaPorUna(c);
                escribe();
                tramo.clear();
            };
            for (const QString& c : condiciones) {
                const QString f = formaDe(c);
                if (f.isEmpty() || f != formaTramo) cierra();
                formaTramo = f;
                if (f.isEmpty()) unaPorUna(c);
                else tramo << c;
            }
            cierra();
            return;
        }
        condiciones.removeDuplicates();
        for (const Grupo& g : en(condiciones, ligar)) {
            const QString sql = QStringLiteral("SELECT * FROM ") + tabla + g.donde;
            const RecordsetPtr origen = fuente(sql, g.valores);
            const RecordsetPtr destino = leeDestino(*m_d.gCnn, sql, g.valores);
            porClave(*origen, *destino, filas);
        }
        escribe();
    }

    // What Aplica reads at the target for a run sent by key, in one statement: none for a deletion
    // or a run with nothing to send. No value where the run goes otherwise (a table without key
    // columns there, a change that cannot be sent, rows for more than one statement).
    std::optional<QStringList> LecturasPorClave(const QList<Cambio>& cambios)
    {
        if (cambios.first().ConValores()) return QStringList();
        const Plan p = planDe(cambios);
        if (!p.fuera.isEmpty()) return std::nullopt;
        if (p.condiciones.isEmpty() || p.borra || !copia(p)) return QStringList();
        if (!conClaves(clavesDeFilas(p.tabla))) return std::nullopt;
        QStringList condiciones = p.condiciones;
        condiciones.removeDuplicates();
        const std::vector<Grupo> grupos = en(condiciones, false);
        if (grupos.size() != 1) return std::nullopt;
        return QStringList{QStringLiteral("SELECT * FROM ") + p.tabla + grupos.front().donde};
    }

private:
    // A run's table, the conditions of its rows and what it may do there, found before anything
    // is read; the changes that cannot be sent (what, why) apart.
    struct Plan {
        QString tabla;
        QStringList condiciones;
        QString flags;
        bool borra = false;
        QList<QPair<QString, QString>> fuera;
    };

    static Plan planDe(const QList<Cambio>& cambios)
    {
        Plan p;
        const Cambio& primero = cambios.first();
        p.tabla = SinAdmin(primero.tabla);
        p.borra = primero.operacion == 3;
        p.flags = primero.flags.isEmpty() ? QStringLiteral("111") : primero.flags;
        QStringList claves = ModGruposEmp::CamposClaveTabla(p.tabla);
        // The article forms delete the draft rows of an article by its code.
        if (claves.value(0).isEmpty() && Igual(p.tabla, QStringLiteral("V_MA_PRECIOS_BORRADOR")))
            claves[0] = QStringLiteral("IDARTICULO");
        for (const Cambio& c : cambios) {
            if (c.operacion < 1 || c.operacion > 3) continue;
            QString porQue;
            const QString w = condicionDe(c, claves, porQue);
            if (w.isEmpty()) p.fuera.append({QStringLiteral("ActualizaGEmpresas ") + c.tabla, porQue});
            else p.condiciones << w;
        }
        return p;
    }

    // Whether a copy inserts and updates; false when it may do neither.
    bool copia(const Plan& p)
    {
        m_tabla = p.tabla;
        m_inserta = p.flags.left(1) == QLatin1String("1");
        m_actualiza = p.flags.mid(1, 1) == QLatin1String("1");
        return m_inserta || m_actualiza;
    }

    // The same, and the columns the copy writes.
    bool prepara(const Plan& p)
    {
        if (!copia(p)) return false;
        QString tipos;
        const QString columnas = ModGruposEmp::VerificaCampos(p.tabla, m_d, QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                                                              QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION"),
                                                              false, tipos, QStringLiteral("OBSERVACIONES"));
        m_columnas = columnas.isEmpty() ? QStringList() : columnas.split(QLatin1Char(','));
        return true;
    }

    // Whether the rows go by their key: the table has key columns, each of them at the target.
    bool conClaves(const QStringList& filas) const
    {
        if (filas.isEmpty()) return false;
        for (const QString& k : filas)
            if (!tieneColumna(k)) return false;
        return true;
    }

    // Where a target row is written: by its key's columns and values, bound (empty when a key
    // value is Null), else by the condition's text.
    struct Donde {
        QStringList columnas;
        QVariantList valores;
        QString texto;
    };

    // Whether the table has the key column at the target (the source's is read with its rows).
    bool tieneColumna(const QString& k) const
    {
        for (const ColumnInfo& c : m_d.gCnn->columns(m_tabla))
            if (Igual(c.name, campo(k))) return true;
        return false;
    }

    // A group of conditions, read or deleted by one statement: its text, and the values it binds.
    struct Grupo {
        QString donde;
        QVariantList valores;
    };

    // How many conditions of `k` values each one statement takes, on the target and on the main
    // connection (where the source rows are read).
    int porGrupo(qsizetype k) const
    {
        const int limite = std::min(m_d.gCnn->valoresPorSentencia(), Principal().gCnn->valoresPorSentencia());
        return std::max(1, std::min<int>(kFilasPorSentencia, int(limite / std::max<qsizetype>(1, k))));
    }

    // " WHERE (A = ? AND B = ?) OR ..." for `n` conditions on those columns.
    static QString ligada(const QStringList& columnas, qsizetype n)
    {
        QString una = QStringLiteral("(");
        for (qsizetype j = 0; j < columnas.size(); ++j)
            una += (j ? QStringLiteral(" AND ") : QString()) + nombreEnSentencia(columnas[j]) + QStringLiteral(" = ?");
        una += u')';
        QString s = QStringLiteral(" WHERE ") + una;
        for (qsizetype j = 1; j < n; ++j) s += QStringLiteral(" OR ") + una;
        return s;
    }

    // The conditions in groups: where every one is "A = 'x' AND B = 'y'" on the same columns, their
    // texts bound into one statement text for every full group, translated and prepared once on
    // each connection (a shorter group repeats its last condition to the same length: a row is
    // reached once all the same); otherwise, or unless `ligar`, each group one condition
    // ("WHERE (a) OR (b) ...").
    std::vector<Grupo> en(const QStringList& condiciones, bool ligar = true) const
    {
        std::vector<std::vector<QString>> valores;
        QStringList columnas;
        if (ligar && textosDe(condiciones, columnas, valores)) return ligados(columnas, valores);
        std::vector<Grupo> l;
        for (int i = 0; i < condiciones.size(); i += kFilasPorSentencia) {
            QString s;
            for (int j = i; j < std::min<int>(i + kFilasPorSentencia, condiciones.size()); ++j)
                s += (s.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" OR (")) + sinWhere(condiciones[j])
                    + QStringLiteral(")");
            l.push_back({s, {}});
        }
        return l;
    }

    // Each condition's texts in the order of the first one's columns; false where one is of
    // another form, names a column twice, or names other columns than the first.
    bool textosDe(const QStringList& condiciones, QStringList& columnas, std::vector<std::vector<QString>>& valores) const
    {
        QStringList suyas, textos;
        valores.clear();
        for (const QString& c : condiciones) {
            if (!Igualdades(c, suyas, textos)) return false;
            if (valores.empty()) {
                columnas = suyas;
                QStringList forma;
                for (const QString& k : columnas) forma << k.toUpper();
                if (forma.removeDuplicates() > 0) return false;
            }
            if (suyas.size() != columnas.size()) return false;
            std::vector<QString> enOrden(size_t(columnas.size()));
            std::vector<bool> puesto(size_t(columnas.size()), false);
            for (qsizetype j = 0; j < suyas.size(); ++j) {
                qsizetype i = 0;
                while (i < columnas.size() && !Igual(columnas[i], suyas[j])) ++i;
                if (i == columnas.size() || puesto[size_t(i)]) return false;
                puesto[size_t(i)] = true;
                enOrden[size_t(i)] = textos[j];
            }
            valores.push_back(std::move(enOrden));
        }
        return !valores.empty();
    }

    // The groups of these conditions' texts, bound (see `en`).
    std::vector<Grupo> ligados(const QStringList& columnas, const std::vector<std::vector<QString>>& valores) const
    {
        const qsizetype k = columnas.size();
        const int n = porGrupo(k);
        const qsizetype largo = std::min<qsizetype>(n, qsizetype(valores.size()));
        const QString donde = ligada(columnas, largo);
        std::vector<Grupo> l;
        for (size_t desde = 0; desde < valores.size(); desde += size_t(n)) {
            const size_t hasta = std::min(valores.size(), desde + size_t(n));
            Grupo g{donde, {}};
            g.valores.reserve(largo * k);
            for (size_t c = desde; c < hasta; ++c)
                for (const QString& t : valores[c]) g.valores << t;
            for (qsizetype c = qsizetype(hasta - desde); c < largo; ++c)
                for (const QString& t : valores[hasta - 1]) g.valores << t;
            l.push_back(std::move(g));
        }
        return l;
    }

    // Each source row goes to its own target row, found by its key values.
    void porClave(const Recordset& origen, const Recordset& destino, const QStringList& claves)
    {
        QHash<QString, int> enDestino;
        Recordset& d = const_cast<Recordset&>(destino);
        for (int i = 0; i < d.recordCount(); ++i) {
            d.setAbsolutePosition(i + 1);
            enDestino.insert(claveFila(d, claves), i + 1);
        }
        Recordset& o = const_cast<Recordset&>(origen);
        if (!o.hasField(campo(claves.first()))) return;
        for (o.moveFirst(); !o.eof(); o.moveNext()) {
            const QString k = claveFila(o, claves);
            // A row met again (in this group or an earlier one) is written once.
            if (!m_vistas.insert(k).second) continue;
            const auto it = enDestino.constFind(k);
            if (it == enDestino.constEnd()) {
                if (m_inserta) nueva(o);
                continue;
            }
            if (!m_actualiza) continue;
            d.setAbsolutePosition(*it);
            cambiada(o, d, dondeFila(o, claves));
        }
    }

    Donde dondeFila(const Recordset& rs, const QStringList& claves) const
    {
        Donde w;
        w.texto = condicionFila(rs, claves);
        for (const QString& k : claves) {
            const int i = rs.fieldIndex(campo(k));
            if (i < 0 || rs.value(i).isNull()) return {QStringList(), QVariantList(), w.texto};
            w.columnas << k;
            w.valores << ValorLigado(rs.value(i), rs.columns().at(i).adoType());
        }
        return w;
    }

    // The columns a condition of the form "A = 'x' AND B = 'y'" names, in one order; empty for
    // a condition of another form.
    static QString formaDe(const QString& condicion)
    {
        QStringList columnas, textos;
        if (!Igualdades(condicion, columnas, textos)) return QString();
        for (QString& k : columnas) k = k.toUpper();
        columnas.sort();
        if (columnas.removeDuplicates() > 0) return QString();
        return columnas.join(u',');
    }

    // A table without key columns whose conditions each name their rows by the same columns'
    // texts ("A = 'x' AND B = 'y'"), as the draft rows are named: the conditions go in groups,
    // read once at each end, and each condition's rows are told apart in memory by those columns.
    // False (nothing done) where the conditions are of another form.
    bool porCondicion(const QStringList& todas)
    {
        QStringList primeras;
        std::vector<std::vector<QString>> textos;
        if (!textosDe(todas, primeras, textos)) return false;
        for (const QString& k : primeras)
            if (!tieneColumna(k)) return false;
        auto clave = [](const std::vector<QString>& t) {
            QString s;
            for (const QString& x : t) s += comparable(x) + QChar(0x1f);
            return s;
        };
        // Each condition once: a condition given twice would find its rows not yet written the
        // second time.
        QStringList condiciones;
        std::vector<std::vector<QString>> valores;
        QSet<QString> vistas;
        for (qsizetype i = 0; i < todas.size(); ++i) {
            const QString k = clave(textos[size_t(i)]);
            if (vistas.contains(k)) continue;
            vistas.insert(k);
            condiciones << todas[i];
            valores.push_back(std::move(textos[size_t(i)]));
        }
        // The places of those columns in a recordset (the two ends may order them apart).
        auto lugaresEn = [&](const Recordset& rs) {
            QVector<int> l;
            for (const QString& k : primeras) l << rs.fieldIndex(campo(k));
            return l;
        };
        auto claveDe = [&](const Recordset& rs, const QVector<int>& lugares, bool& ok) {
            QString s;
            for (const int i : lugares) {
                if (i < 0 || rs.value(i).isNull()) {
                    ok = false;
                    return QString();
                }
                // The stored text as the engine compares it (leading blanks count).
                s += comparable(rs.value(i).toString()) + QChar(0x1f);
            }
            return s;
        };
        const int n = porGrupo(primeras.size());
        const std::vector<Grupo> grupos = ligados(primeras, valores);
        for (size_t g = 0; g < grupos.size(); ++g) {
            const int desde = int(g) * n;
            const int hasta = std::min<int>(desde + n, int(condiciones.size()));
            QHash<QString, int> porClave;
            for (int c = desde; c < hasta; ++c) porClave.insert(clave(valores[size_t(c)]), c);
            const QString lectura = QStringLiteral("SELECT * FROM ") + m_tabla + grupos[g].donde;
            const RecordsetPtr origen = fuente(lectura, grupos[g].valores);
            const RecordsetPtr destino = lee(*m_d.gCnn, lectura, grupos[g].valores);
            // Each condition's rows at each end, by position; a row the comparison in memory cannot
            // place (the engine compared otherwise) sends the group condition by condition.
            std::map<int, std::vector<int>> enOrigen, enDestino;
            bool ok = true;
            auto reparte = [&](Recordset& rs, std::map<int, std::vector<int>>& a) {
                const QVector<int> lugares = lugaresEn(rs);
                for (int i = 0; ok && i < rs.recordCount(); ++i) {
                    rs.setAbsolutePosition(i + 1);
                    const auto it = porClave.constFind(claveDe(rs, lugares, ok));
                    if (it == porClave.constEnd()) ok = false;
                    else a[*it].push_back(i + 1);
                }
            };
            reparte(*origen, enOrigen);
            reparte(*destino, enDestino);
            if (!ok) {
                escribe();
                for (int c = desde; c < hasta; ++c) unaPorUna(condiciones[c]);
                continue;
            }
            for (int c = desde; c < hasta; ++c) {
                const std::vector<int>& o = enOrigen[c];
                const std::vector<int>& d = enDestino[c];
                if (d.empty()) {
                    if (!m_inserta) continue;
                    for (int i : o) {
                        origen->setAbsolutePosition(i);
                        nueva(*origen);
                    }
                } else if (o.size() == 1) {
                    if (!m_actualiza) continue;
                    origen->setAbsolutePosition(o.front());
                    destino->setAbsolutePosition(d.front());
                    Donde w{primeras, {}, sinWhere(condiciones[c])};
                    for (const QString& t : valores[size_t(c)]) w.valores << t;
                    cambiada(*origen, *destino, w);
                } else if (o.size() > 1) {
                    muchas(condiciones[c]);
                }
            }
        }
        return true;
    }

    void muchas(const QString& donde)
    {
        noReplicable(m_base, QStringLiteral("ActualizaGEmpresas ") + m_tabla + donde,
                     QStringLiteral("La condicion elige varias filas de la tabla ") + m_tabla
                         + QStringLiteral(", que no tiene columnas clave: no se replica."));
    }

    // A table without key columns: the condition is all that names its row.
    void unaPorUna(const QString& donde)
    {
        const RecordsetPtr origen = fuente(QStringLiteral("SELECT * FROM ") + m_tabla + donde);
        const RecordsetPtr destino = lee(*m_d.gCnn, QStringLiteral("SELECT * FROM ") + m_tabla + donde);
        if (destino->eof()) {
            if (!m_inserta) return;
            for (origen->moveFirst(); !origen->eof(); origen->moveNext()) nueva(*origen);
        } else if (origen->recordCount() == 1) {
            if (!m_actualiza) return;
            origen->moveFirst();
            cambiada(*origen, *destino, {QStringList(), QVariantList(), sinWhere(donde)});
        } else if (origen->recordCount() > 1) {
            muchas(donde);
        }
        escribe();
    }

    void nueva(const Recordset& o)
    {
        if (m_columnas.isEmpty()) return;
        if (m_insertadas.size() != m_columnas.size()) {
            m_insertadas.clear();
            for (const QString& c : m_columnas) m_insertadas << o.fieldIndex(c);
        }
        QVariantList valores;
        valores.reserve(m_insertadas.size());
        for (const int i : std::as_const(m_insertadas))
            valores << (i < 0 ? QVariant() : ValorLigado(o.value(i), tipoOrigen(o, i)));
        m_nuevas << valores;
    }

    // The target row's columns that differ from the source's, compared as stored (a change of
    // letter case, or to or from Null, is a change); a column the source lacks keeps its value.
    void cambiada(const Recordset& o, const Recordset& d, const Donde& donde)
    {
        if (m_comparadas.isEmpty() && d.fieldCount() > 0) {
            for (int i = 0; i < d.fieldCount(); ++i) {
                const QString nombre = d.fieldName(i);
                const int j = excluidaDeActualizar(nombre) ? -1 : o.fieldIndex(nombre);
                if (j >= 0) m_comparadas.push_back({i, j});
            }
            if (m_comparadas.isEmpty()) m_comparadas.push_back({-1, -1});
        }
        Cambiada c{donde, {}, {}};
        for (const auto& [i, j] : std::as_const(m_comparadas)) {
            if (i < 0) continue;
            const QVariant enDestino = d.value(i);
            const QVariant enFuente = o.value(j);
            if (mismoValor(enDestino, enFuente)) continue;
            if (enDestino.isNull() == enFuente.isNull() && TextoCampo(enDestino) == TextoCampo(enFuente)) continue;
            c.columnas << d.fieldName(i);
            c.valores << ValorLigado(enFuente, tipoOrigen(o, j));
        }
        if (!c.columnas.isEmpty()) m_cambiadas.push_back(std::move(c));
    }

    // New rows in statements of many rows; changed rows of one shape (the same key columns and
    // columns changed) in statements of many rows, each row found by its key.
    void escribe()
    {
        SentenciasPorLote::Inserta(*m_d.gCnn, m_tabla, m_columnas, m_nuevas, diferidas());
        m_nuevas.clear();
        std::map<QString, std::vector<const Cambiada*>> porForma;
        QStringList formas;
        for (const Cambiada& c : m_cambiadas) {
            if (c.donde.columnas.isEmpty()) {
                QStringList set;
                for (const QString& k : c.columnas) set << k + QStringLiteral(" = ?");
                escribeDestino(*m_d.gCnn,
                               QStringLiteral("UPDATE ") + m_tabla + QStringLiteral(" SET ") + set.join(QStringLiteral(", "))
                                   + QStringLiteral(" WHERE ") + c.donde.texto,
                               c.valores);
                continue;
            }
            const QString forma = (c.donde.columnas.join(u',') + u'|' + c.columnas.join(u',')).toUpper();
            auto& l = porForma[forma];
            if (l.empty()) formas << forma;
            l.push_back(&c);
        }
        for (const QString& forma : formas) {
            const std::vector<const Cambiada*>& l = porForma[forma];
            QVector<QVariantList> filas;
            filas.reserve(qsizetype(l.size()));
            for (const Cambiada* c : l) filas << c->donde.valores + c->valores;
            SentenciasPorLote::Actualiza(*m_d.gCnn, m_tabla, l.front()->donde.columnas, l.front()->columnas, {}, filas, QString(),
                                         diferidas());
        }
        m_cambiadas.clear();
    }

    // A source column's kind, found once for the run: every source row comes from the same
    // "SELECT *" of the one table, and finding it from the declared type costs more than the copy.
    int tipoOrigen(const Recordset& o, int i)
    {
        if (m_tipos.size() != o.fieldCount()) {
            m_tipos.clear();
            for (const ColumnInfo& c : o.columns()) m_tipos << c.adoType();
        }
        return m_tipos.at(i);
    }

    struct Cambiada {
        Donde donde;
        QStringList columnas;
        QVariantList valores;
    };

    DB_Dll& m_d;
    QString m_base;
    QString m_tabla;
    QStringList m_columnas;
    bool m_inserta = false;
    bool m_actualiza = false;
    QVector<QVariantList> m_nuevas;
    std::vector<Cambiada> m_cambiadas;
    std::set<QString> m_vistas;
    QVector<int> m_tipos;
    // Every source row of a run comes from the same "SELECT *" of the one table, and every target
    // row too: where each inserted column is in a source row, and each compared column's place in
    // a target row and in a source row, are found once.
    QVector<int> m_insertadas;
    QVector<std::pair<int, int>> m_comparadas;
};
// Whether a column holds text, by its ADO type: its values compare as stored, letter case and all.
bool esTexto(int tipo)
{
    return tipo == 8 || tipo == 129 || tipo == 130 || (tipo >= 200 && tipo <= 203);
}

// The rows in statements of a few thousand values each: one statement of every value of a batch
// (a thousand rows of fifty columns) costs more to translate and prepare, and holds more while it
// is kept prepared, than its rows cost to write; each full statement's text is the same, prepared once.
constexpr int kValoresPorEscritura = 4000;

void enTramos(DbProvider& cnn, qsizetype filas, int valoresPorFila, const std::function<void(qsizetype, QVariantList&)>& pon,
              const std::function<QString(const QString& marcas)>& sentencia)
{
    const int porTramo = std::max(1, kValoresPorEscritura / std::max(1, valoresPorFila));
    SentenciasPorLote::EnTramos(cnn, filas, valoresPorFila, porTramo, pon, sentencia, diferidas());
}

// The rows at a target whose values go written into the statement's text (the server road): a
// column that holds the same value in every row of a statement goes once, in the rows' table,
// not once a row (the list and the list's kind of a run, the prices a run gives many articles
// alike); each statement takes as many rows as the values that differ from row to row allow.
// `plegaNulo`, by column: whether a Null there may go once (a Null written alone has no type a
// server can set a text's comparison on). A statement keeps a column given row by row, so that
// rows alike stay as many rows. The rows' values go with no blank between them.
// `porLista`, where given, writes a statement whose rows differ in one column at most (`varia`,
// -1 where none does) by the list of that column's values (`marcas`) instead, then a mark for
// each other column in their order.
using PorLista = std::function<QString(int varia, const QString& marcas)>;
void enTramosPlegados(DbProvider& cnn, const QVector<QVariantList>& filas, const QStringList& columnas,
                      const QVector<int>& deFuente, const QVector<bool>& plegaNulo,
                      const std::function<QString(const QString& filas)>& sentencia, const PorLista& porLista = {})
{
    const int nc = int(columnas.size());
    const auto valor = [&](qsizetype f, int k) {
        const int i = deFuente.value(k, -1);
        const QVariantList& r = filas.at(f);
        return i >= 0 && i < r.size() ? r.at(i) : QVariant();
    };
    // Which columns hold one value over the rows [desde, hasta).
    const auto unicas = [&](qsizetype desde, qsizetype hasta) {
        QVector<bool> una(nc, true);
        for (int k = 0; k < nc; ++k) {
            const QVariant primero = valor(desde, k);
            if (primero.isNull() && !plegaNulo.value(k, false)) {
                una[k] = false;
                continue;
            }
            for (qsizetype f = desde + 1; f < hasta && una[k]; ++f) una[k] = mismoValor(primero, valor(f, k));
        }
        if (hasta - desde > 1 && std::all_of(una.begin(), una.end(), [](bool b) { return b; })) una[0] = false;
        return una;
    };
    const QVector<bool> enTodas = unicas(0, filas.size());
    const int varian = std::max<int>(1, int(std::count(enTodas.begin(), enTodas.end(), false)));
    const int porSentencia = std::max(1, std::min(1000, kValoresPorEscritura / varian));
    for (qsizetype i = 0; i < filas.size(); i += porSentencia) {
        const qsizetype hasta = std::min<qsizetype>(filas.size(), i + porSentencia);
        const QVector<bool> una = unicas(i, hasta);
        QVariantList valores;
        const auto envia = [&](const QString& texto) {
            if (QList<SentenciaLote>* d = diferidas()) d->append({texto, std::move(valores)});
            else cnn.execute(texto, valores);
        };
        if (porLista && std::count(una.begin(), una.end(), false) <= 1) {
            const int varia = int(std::find(una.begin(), una.end(), false) - una.begin());
            QString marcas;
            for (qsizetype f = i; varia < nc && f < hasta; ++f) {
                marcas += f > i ? QStringLiteral(",?") : QStringLiteral("?");
                valores << valor(f, varia);
            }
            for (int k = 0; k < nc; ++k)
                if (una[k]) valores << valor(i, k);
            envia(porLista(varia < nc ? varia : -1, marcas));
            continue;
        }
        QStringList elegidas, dadas;
        for (int k = 0; k < nc; ++k) {
            if (una[k]) {
                elegidas << QStringLiteral("? AS ") + columnas[k];
                valores << valor(i, k);
            } else {
                elegidas << QStringLiteral("tw.") + columnas[k];
                dadas << columnas[k];
            }
        }
        QString tabla = QStringLiteral("(SELECT ") + elegidas.join(QStringLiteral(", "));
        if (!dadas.isEmpty()) {
            QStringList marcas;
            for (qsizetype f = i; f < hasta; ++f) {
                QString m = QStringLiteral("(");
                for (int k = 0; k < nc; ++k) {
                    if (una[k]) continue;
                    if (m.size() > 1) m += u',';
                    m += u'?';
                    valores << valor(f, k);
                }
                marcas << m + u')';
            }
            tabla += QStringLiteral(" FROM (VALUES ") + marcas.join(u',') + QStringLiteral(") AS tw (")
                + dadas.join(QStringLiteral(", ")) + u')';
        }
        tabla += QStringLiteral(") AS tv");
        envia(sentencia(tabla));
    }
}

// The most columns of a change whose rows an embedded target takes as their text.
constexpr qsizetype kColumnasPorTexto = 10;

// The rows of a change as one table of a statement, at an embedded target: the change's text of
// them bound as one value and read by the engine (json_each), each column taken from its place in
// a row (-1: a Null). Its text depends on the columns only, so one statement of each shape serves
// every delivery, however many rows it carries.
QString tablaDelTexto(const QStringList& columnas, const QVector<int>& deFuente)
{
    QString t = QStringLiteral("(SELECT ");
    for (int k = 0; k < columnas.size(); ++k) {
        if (k) t += QStringLiteral(", ");
        const int i = deFuente.value(k, -1);
        t += (i >= 0 ? QStringLiteral("j.value ->> %1").arg(i) : QStringLiteral("NULL")) + QStringLiteral(" AS ") + columnas[k];
    }
    return t + QStringLiteral(" FROM json_each(?) AS j) AS tv");
}

// The rows of a change (`filas`, its rows' table at an embedded target, bound to `texto`) that the
// target does not hold, found by their key (`dondeClave`), copied whole from the main database.
void copiaFaltantes(DB_Dll& d, const QString& base, const Cambio& c, const QString& filas, const QStringList& dondeClave,
                    const QVariantList& texto)
{
    auto* embebida = dynamic_cast<SqliteProvider*>(d.gCnn.get());
    if (!embebida) return;
    const QString tabla = SinAdmin(c.tabla);
    const QStringList posiciones = ModGruposEmp::CamposClaveTabla(tabla);
    QStringList elegidas;
    for (int k = 0; k < dondeClave.size(); ++k) elegidas << QStringLiteral("tv.tv_k%1").arg(k + 1);
    const RecordsetPtr rs = embebida->queryNative(QStringLiteral("SELECT ") + elegidas.join(QStringLiteral(", "))
                                                      + QStringLiteral(" FROM ") + filas + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ")
                                                      + tabla + QStringLiteral(" WHERE ") + dondeClave.join(QStringLiteral(" AND "))
                                                      + QStringLiteral(")"),
                                                  texto);
    QList<Cambio> copias;
    for (; rs && !rs->eof(); rs->moveNext()) {
        Cambio k;
        k.tabla = c.tabla;
        k.operacion = 2;
        k.flags = QStringLiteral("111");
        int j = 0;
        for (int i = 0; i < 6; ++i) {
            if (posiciones.value(i).isEmpty() || j >= rs->fieldCount()) {
                k.valores << QString();
                continue;
            }
            const QVariant v = rs->value(j++);
            k.valores << (v.typeId() == QMetaType::QString ? Q(v.toString()) : ModGruposEmp::LiteralValor(v, 20));
        }
        copias << k;
    }
    if (!copias.isEmpty()) Copia(d, base).Aplica(copias);
}

// Each column the rows set: its name, its place in a row, what its test of a difference takes,
// and the rows' column it takes (a key column its key's own: its value goes once a row).
struct Puesta {
    QString nombre;
    int deFuente;
    QString columna;
    bool esClave = false;
    // A long text compares on a server only as a plain one.
    bool comoTextoLargo = false;
    // The comparison a text takes as stored (a change of letter case is a change), where any.
    QString como;
    // A server compares texts as if padded with blanks: their lengths tell a change only in
    // trailing blanks (LEN leaves those out, so each text is measured with a mark after it).
    bool largo = false;
    // The column holds text; the target is SQLite.
    bool texto = false;
    bool sqlite = false;

    QString enDestino(const QString& tabla) const
    {
        const QString t = tabla.isEmpty() ? nombreEnSentencia(nombre) : tabla + u'.' + nombreEnSentencia(nombre);
        return comoTextoLargo ? QStringLiteral("CAST(%1 AS NVARCHAR(MAX))").arg(t) : t;
    }
    QString comoValor(const QString& v) const
    {
        return comoTextoLargo ? QStringLiteral("CAST(%1 AS NVARCHAR(MAX))").arg(v) : v;
    }
    // The test that the target's row differs from the rows' table `tv`.
    QString difiere(const QString& tabla) const
    {
        const QString t = enDestino(tabla);
        const QString v = comoValor(QStringLiteral("tv.") + columna);
        return QStringLiteral("(%1 <> %2%3%4 OR (%1 IS NULL AND %2 IS NOT NULL) OR (%1 IS NOT NULL AND %2 IS NULL))")
            .arg(t, v, como, largo ? QStringLiteral(" OR LEN(%1 + '.') <> LEN(%2 + '.')").arg(t, v) : QString());
    }
    // The same test against one row's value, written in place (a mark for each mention, told by
    // `menciones`), with no parentheses: the tests join by OR. A Null differs from what is not one,
    // any other value from a Null; a number compares as a number whatever the comparison of texts.
    QString difiereDe(const QVariant& valor, int& menciones) const
    {
        const QString t = enDestino(QString());
        if (valor.isNull()) {
            menciones = 0;
            return t + QStringLiteral(" IS NOT NULL");
        }
        const QString c = esNumero(valor) && !texto ? QString() : como;
        const QString v = comoValor(QStringLiteral("?"));
        menciones = largo ? 2 : 1;
        // SQLite has the comparison that takes a Null for a value of its own.
        if (sqlite) return QStringLiteral("%1 IS NOT %2%3").arg(t, v, c);
        return QStringLiteral("%1 <> %2%3 OR %1 IS NULL%4")
            .arg(t, v, c, largo ? QStringLiteral(" OR LEN(%1 + '.') <> LEN(%2 + '.')").arg(t, v) : QString());
    }
    static bool esNumero(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Bool:
            return true;
        default:
            return false;
        }
    }
};

// The columns of the target that a change's rows set, each with its test of a difference. A key
// column is still set (the key is found as the server compares it, letter case and trailing
// blanks aside), from the rows' key column `tv_k<n>` (`enClave`: its place in the key, or -1).
// A copy of changed columns only finds its rows by the key and leaves the key alone.
QVector<Puesta> columnasPuestas(const QList<ColumnInfo>& enDestino, const std::function<int(const QString&)>& lugar,
                                const std::function<int(const QString&)>& enClave, bool sqlite, bool porServidor,
                                const QStringList& sinTocar)
{
    QVector<Puesta> puestas;
    for (const ColumnInfo& col : enDestino) {
        if (excluidaDeActualizar(col.name)) continue;
        if (std::any_of(sinTocar.begin(), sinTocar.end(), [&](const QString& k) { return Igual(campo(k), col.name); })) continue;
        const int i = lugar(col.name);
        if (i < 0) continue;
        const int k = enClave(col.name);
        Puesta p;
        p.nombre = col.name;
        p.deFuente = i;
        p.columna = k >= 0 ? QStringLiteral("tv_k%1").arg(k + 1) : QStringLiteral("tv_a%1").arg(puestas.size() + 1);
        p.esClave = k >= 0;
        p.comoTextoLargo = !sqlite && (col.adoType() == 201 || col.adoType() == 203);
        if (esTexto(col.adoType()) || sqlite)
            p.como = sqlite ? QStringLiteral(" COLLATE BINARY") : QStringLiteral(" COLLATE Latin1_General_BIN2");
        // SQLite compares texts byte by byte, trailing blanks and all.
        p.largo = esTexto(col.adoType()) && porServidor && !sqlite;
        p.texto = esTexto(col.adoType());
        p.sqlite = sqlite;
        puestas.push_back(std::move(p));
    }
    return puestas;
}

// At an embedded target the columns an index holds (the key among them) go first, by an
// UPDATE of their own that touches only rows where one of them changed: the engine
// rewrites every index holding a column a statement sets, even to the same value, and the
// rows of a mass run change in the other columns. Where a trigger could tell, or for one row (the
// indexes of a row its change sets are rewritten either way), one UPDATE.
QVector<QVector<int>> tandasDePuestas(DbProvider& cnn, const QString& tabla, const QStringList& claves,
                                      const QVector<Puesta>& puestas, qsizetype filas)
{
    QVector<QVector<int>> tandas;
    auto* embebida = filas > 1 ? dynamic_cast<SqliteProvider*>(&cnn) : nullptr;
    if (embebida) {
        const SqliteProvider::Mantenimiento m = embebida->mantenimiento(tabla);
        if (!m.todas) {
            QSet<QString> apartadas = m.indexadas;
            for (const QString& k : claves) apartadas.insert(campo(k).toUpper());
            QStringList escritas;
            for (const Puesta& p : std::as_const(puestas)) escritas << p.nombre;
            const QStringList aparte = ColumnasAparte(escritas, apartadas, m.disparadores);
            if (!aparte.isEmpty()) {
                tandas.resize(2);
                for (int j = 0; j < puestas.size(); ++j) tandas[aparte.contains(puestas[j].nombre) ? 0 : 1] << j;
            }
        }
    }
    if (tandas.isEmpty() && !puestas.isEmpty()) {
        tandas.resize(1);
        for (int j = 0; j < puestas.size(); ++j) tandas[0] << j;
    }
    return tandas;
}

// The rows a change's target lacks go in by an INSERT of the columns it takes (a column the
// change does not carry takes its default), from the rows' table `tv` (key columns `nombres`, from
// the rows' places `deClaves`); none where it takes none of them.
struct Insercion {
    QStringList columnas;
    QVector<int> deFuente;
    QString cabeza, pie;
};

std::optional<Insercion> insercionDe(DB_Dll& d, const QString& tabla, const std::function<int(const QString&)>& lugar,
                                     const std::function<int(const QString&)>& enClave, const QStringList& nombres,
                                     const QVector<int>& deClaves, const QStringList& dondeClave)
{
    QString tipos;
    const QString lista = ModGruposEmp::VerificaCampos(tabla, d, QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                                                       QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION"), false,
                                                       tipos, QStringLiteral("OBSERVACIONES"));
    Insercion n;
    n.columnas = nombres;
    n.deFuente = deClaves;
    QStringList elegidas, nombradas;
    for (const QString& k : lista.isEmpty() ? QStringList() : lista.split(QLatin1Char(','))) {
        const int i = lugar(k);
        if (i < 0) continue;
        nombradas << nombreEnSentencia(k);
        if (const int j = enClave(k); j >= 0) {
            elegidas << QStringLiteral("tv.") + nombres.at(j);
            continue;
        }
        n.columnas << QStringLiteral("tv_c%1").arg(n.columnas.size() - nombres.size() + 1);
        elegidas << QStringLiteral("tv.") + n.columnas.back();
        n.deFuente << i;
    }
    if (nombradas.isEmpty()) return std::nullopt;
    n.cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombradas.join(QStringLiteral(", "))
        + QStringLiteral(") SELECT ") + elegidas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ");
    n.pie = QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ")
        + dondeClave.join(QStringLiteral(" AND ")) + u')';
    return n;
}

// One row on the server road (a cell's edit) goes as the row itself: its values written in place
// of a table of one row, each column's test against its value. At the delivery's end where its
// writes are held, now otherwise.
void actualizaFila(DbProvider& cnn, const QString& tabla, const QVariantList& fila, const QVector<Puesta>& puestas,
                   const QStringList& claves, const QVector<int>& deClaves, const std::function<int(const QString&)>& enClave)
{
    QStringList sets, donde, difiere;
    QVariantList valores, deDonde;
    for (const Puesta& p : puestas) {
        const QVariant v = fila.value(p.esClave ? deClaves.at(enClave(p.nombre)) : p.deFuente);
        sets << nombreEnSentencia(p.nombre) + QStringLiteral(" = ?");
        valores << v;
        int menciones = 0;
        difiere << p.difiereDe(v, menciones);
        for (int m = 0; m < menciones; ++m) deDonde << v;
    }
    QVariantList deClave;
    for (int k = 0; k < claves.size(); ++k) {
        donde << claves[k] + QStringLiteral(" = ?");
        deClave << fila.value(deClaves[k]);
    }
    valores << deClave << deDonde;
    const QString texto = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND ")) + QStringLiteral(" AND (")
        + difiere.join(QStringLiteral(" OR ")) + u')';
    if (QList<SentenciaLote>* l = diferidas()) l->append({texto, std::move(valores)});
    else cnn.execute(texto, valores);
}

// A copy with its rows' values, as the journal holds them, applied at the target: the rows the
// target has take the values by their key where one of them differs (the statement itself
// leaves alone a row whose values are the same, so that its triggers see no change), the rows
// it lacks are inserted (not those of a copy of its changed columns only); a column the source
// lacks keeps its value at the target (a new row takes its default there). At an embedded target
// the rows go as the journal's text of them, bound as one value, each statement prepared once;
// elsewhere many rows a statement, their values bound, each shape prepared once.
void aplicaValores(DB_Dll& d, const QString& base, const Cambio& c)
{
    const QString tabla = SinAdmin(c.tabla);
    const QString flags = c.flags.isEmpty() ? QStringLiteral("111") : c.flags;
    const bool inserta = flags.left(1) == QLatin1String("1");
    const bool actualiza = flags.mid(1, 1) == QLatin1String("1");
    if ((!inserta && !actualiza) || c.CuantasFilas() == 0) return;
    DbProvider& cnn = *d.gCnn;
    const QList<ColumnInfo> enDestino = cnn.columns(tabla);
    auto lugar = [&](const QString& nombre) {
        for (int i = 0; i < c.columnas.size(); ++i)
            if (Igual(c.columnas[i], nombre)) return i;
        return -1;
    };
    auto enLaTabla = [&](const QString& nombre) {
        return std::any_of(enDestino.begin(), enDestino.end(), [&](const ColumnInfo& k) { return Igual(k.name, nombre); });
    };
    QStringList claves;
    QVector<int> deClaves;
    for (const QString& k : c.claves.isEmpty() ? clavesDeFilas(tabla) : c.claves) {
        const QString nombre = campo(k);
        const int i = lugar(nombre);
        if (i < 0 || !enLaTabla(nombre)) {
            noReplicable(base, QStringLiteral("ActualizaGEmpresas ") + c.tabla,
                         QStringLiteral("La tabla ") + tabla + QStringLiteral(" no tiene la columna clave ") + nombre
                             + QStringLiteral(" en la base de datos destino: no se replica."));
            return;
        }
        claves << nombreEnSentencia(nombre);
        deClaves << i;
    }
    if (claves.isEmpty()) return;
    // The engine reads a column of a row from its text at each mention of it: rows of a few columns
    // go as their text, wider ones as values bound one by one.
    auto* embebida = dynamic_cast<SqliteProvider*>(&cnn);
    const bool porTexto = embebida && c.filas.isEmpty() && !c.textoFilas.isEmpty() && c.columnas.size() <= kColumnasPorTexto;
    const QVector<QVariantList> filas = porTexto ? QVector<QVariantList>() : Diario::Filas(c);
    // A statement's values, row after row: each row's values at those places (-1: a Null).
    auto ponDe = [&filas](const QVector<int>& lugares) {
        return [&filas, lugares](qsizetype k, QVariantList& out) {
            const QVariantList& f = filas.at(k);
            for (const int i : lugares) out << (i >= 0 && i < f.size() ? f.at(i) : QVariant());
        };
    };
    const QVariantList texto = porTexto ? QVariantList{QString::fromUtf8(c.textoFilas)} : QVariantList();
    // A statement at an embedded target that takes the rows' text runs now, after the writes
    // held so far, which keeps the delivery's order.
    const auto enviaDiferidas = [&] {
        if (tDiferido && !tDiferido->escrituras.isEmpty()) cnn.enviaLote(std::exchange(tDiferido->escrituras, {}), false, false);
    };
    const bool sqlite = cnn.targetIsSqlite();
    // The server road (SQLite through its driver takes the same text, translated).
    const bool porServidor = !sqlite || cnn.providerName() == QLatin1String("ODBC");
    // Every row written by the statement `sentencia` makes of a table of them.
    const auto escribeFilas = [&](const QStringList& columnas, const QVector<int>& deFuente,
                                  const std::function<QString(const QString& filas)>& sentencia,
                                  const PorLista& porLista = {}) -> long {
        if (porTexto) {
            enviaDiferidas();
            return embebida->executeNative(sentencia(tablaDelTexto(columnas, deFuente)), texto);
        }
        if (porServidor) {
            QVector<bool> plegaNulo;
            for (const int i : deFuente) {
                const QString nombre = c.columnas.value(i);
                const auto col = std::find_if(enDestino.begin(), enDestino.end(),
                                              [&](const ColumnInfo& k) { return Igual(k.name, nombre); });
                plegaNulo << (sqlite || (col != enDestino.end() && !esTexto(col->adoType())));
            }
            enTramosPlegados(cnn, filas, columnas, deFuente, plegaNulo, sentencia, porLista);
            return -1;
        }
        enTramos(cnn, filas.size(), int(columnas.size()), ponDe(deFuente),
                 [&](const QString& marcas) { return sentencia(SentenciasPorLote::TablaDeFilas(marcas, columnas)); });
        return -1;
    };
    QStringList nombres;
    QStringList dondeClave;
    for (int k = 0; k < claves.size(); ++k) {
        nombres << QStringLiteral("tv_k%1").arg(k + 1);
        dondeClave << tabla + u'.' + claves[k] + QStringLiteral(" = tv.") + nombres.back();
    }
    // A key column takes its value from the rows' key: it goes once a row.
    const auto enClave = [&](const QString& nombre) -> int {
        for (int k = 0; k < claves.size(); ++k)
            if (Igual(campo(claves[k]), nombre)) return k;
        return -1;
    };
    // The rows the target lacks go in by an INSERT of the columns it takes.
    const std::optional<Insercion> ins =
        inserta ? insercionDe(d, tabla, lugar, enClave, nombres, deClaves, dondeClave) : std::nullopt;
    // At an embedded target, rows written as new (a mass run's) are mostly new there too: they go
    // in at once, and only where the INSERT took fewer than the change holds (some were there) is
    // it undone, and the rows there written over first. Reading their keys beforehand cost as
    // much as writing them.
    if (actualiza && ins && c.operacion == 1 && embebida && !porTexto && cnn.inTransaction()) {
        enviaDiferidas();
        embebida->executeNative(QStringLiteral("SAVEPOINT tv_nuevas"));
        const int porTramo = std::max(1, kValoresPorEscritura / std::max(1, int(ins->columnas.size())));
        const long entraron = SentenciasPorLote::EnTramos(
            cnn, filas.size(), int(ins->columnas.size()), porTramo, ponDe(ins->deFuente),
            [&](const QString& marcas) {
                return ins->cabeza + SentenciasPorLote::TablaDeFilas(marcas, ins->columnas) + ins->pie;
            },
            nullptr);
        if (entraron == filas.size()) {
            embebida->executeNative(QStringLiteral("RELEASE tv_nuevas"));
            return;
        }
        embebida->executeNative(QStringLiteral("ROLLBACK TO tv_nuevas"));
        embebida->executeNative(QStringLiteral("RELEASE tv_nuevas"));
    }
    // At an embedded target, new rows (a copy of rows written as new) it holds none of have nothing
    // to update: that is told by reading their keys, a statement for many rows, inside the
    // delivery's transaction and after the writes held so far. Rows written over (most are there)
    // go straight to the UPDATE.
    bool alguna = actualiza;
    if (actualiza && inserta && c.operacion == 1 && !porServidor && cnn.inTransaction()) {
        alguna = false;
        const QString existe = QStringLiteral(" WHERE EXISTS (SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ")
            + dondeClave.join(QStringLiteral(" AND ")) + QStringLiteral(")");
        if (porTexto) {
            enviaDiferidas();
            const RecordsetPtr rs = embebida->queryNative(
                QStringLiteral("SELECT 1 FROM ") + tablaDelTexto(nombres, deClaves) + existe + QStringLiteral(" LIMIT 1"), texto);
            alguna = rs && !rs->eof();
        }
        const int porLectura = std::max(1, kValoresPorEscritura / std::max(1, int(deClaves.size())));
        const auto pon = ponDe(deClaves);
        for (qsizetype k = 0; !porTexto && k < filas.size() && !alguna; k += porLectura) {
            const int n = int(std::min<qsizetype>(porLectura, filas.size() - k));
            QVariantList valores;
            valores.reserve(n * deClaves.size());
            for (int j = 0; j < n; ++j) pon(k + j, valores);
            const RecordsetPtr rs = leeDestino(
                cnn,
                QStringLiteral("SELECT TOP 1 1 FROM ") + SentenciasPorLote::TablaDeFilas(SentenciasPorLote::Marcas(n, int(deClaves.size())), nombres)
                    + existe,
                valores);
            alguna = rs && !rs->eof();
        }
    }
    // On the server road, rows written as new of a table without key columns of its own (the draft
    // rows, known by article, list kind and list) take the place of what the target holds under
    // their key: the rows there (rare: left from a point of sale's own past) are deleted by the
    // key alone, and the rows go once, by the INSERT, not once more by an UPDATE.
    if (porServidor && actualiza && inserta && c.operacion == 1 && clavesDeFilas(tabla).isEmpty()) {
        alguna = false;
        // Where one key column differs from row to row (the article), by the list of its values.
        const auto porLista = [&](int varia, const QString& marcas) {
            QStringList donde;
            if (varia >= 0) donde << tabla + u'.' + claves[varia] + QStringLiteral(" IN (") + marcas + u')';
            for (int k = 0; k < claves.size(); ++k)
                if (k != varia) donde << tabla + u'.' + claves[k] + QStringLiteral(" = ?");
            return QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
        };
        escribeFilas(
            nombres, deClaves,
            [&](const QString& deFilas) {
                return QStringLiteral("DELETE ") + tabla + QStringLiteral(" FROM ") + tabla + QStringLiteral(", ") + deFilas
                    + QStringLiteral(" WHERE ") + dondeClave.join(QStringLiteral(" AND "));
            },
            porLista);
    }
    if (alguna) {
        const QVector<Puesta> puestas =
            columnasPuestas(enDestino, lugar, enClave, sqlite, porServidor, inserta ? QStringList() : claves);
        const QVector<QVector<int>> tandas = tandasDePuestas(cnn, tabla, claves, puestas, c.CuantasFilas());
        // One row on the server road (a cell's edit) goes as the row itself.
        const bool unaFila = porServidor && filas.size() == 1 && !puestas.isEmpty();
        if (unaFila) actualizaFila(cnn, tabla, filas.front(), puestas, claves, deClaves, enClave);
        long cambiadas = 0;
        for (const QVector<int>& tanda : unaFila ? QVector<QVector<int>>() : tandas) {
            QStringList sets, difiere;
            QStringList columnas = nombres;
            QVector<int> deFuente = deClaves;
            for (const int j : tanda) {
                if (!puestas[j].esClave) {
                    columnas << puestas[j].columna;
                    deFuente << puestas[j].deFuente;
                }
                sets << nombreEnSentencia(puestas[j].nombre) + QStringLiteral(" = tv.") + puestas[j].columna;
                difiere << puestas[j].difiere(tabla);
            }
            const QString cabeza = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" FROM ");
            const QString pie = QStringLiteral(" WHERE ") + dondeClave.join(QStringLiteral(" AND ")) + QStringLiteral(" AND (")
                + difiere.join(QStringLiteral(" OR ")) + u')';
            cambiadas += escribeFilas(columnas, deFuente, [&](const QString& deFilas) { return cabeza + deFilas + pie; });
        }
        // Rows of their changed columns only that the target lacks (a point of sale out of service
        // when they were added) are copied whole from the main database, as a copy by key is: an
        // embedded target tells which, where one UPDATE changed fewer rows than the change holds.
        if (!inserta && porTexto && c.claves.isEmpty() && (tandas.size() != 1 || cambiadas < c.CuantasFilas()))
            copiaFaltantes(d, base, c, tablaDelTexto(nombres, deClaves), dondeClave, texto);
    }
    if (ins) escribeFilas(ins->columnas, ins->deFuente, [&](const QString& deFilas) { return ins->cabeza + deFilas + ins->pie; });
}

// A ready batch of statements without the transaction it opens and commits: the delivery's own.
QString sinTransaccion(const QString& sentencia)
{
    static const QRegularExpression inicio(QStringLiteral("^\\s*BEGIN\\s+TRAN(SACTION)?\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fin(QStringLiteral("\\bCOMMIT\\s+TRAN(SACTION)?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = sentencia;
    s.remove(inicio);
    s.remove(fin);
    return s;
}

// A ready batch, run unchanged inside the target's transaction.
void lote(DB_Dll& d, const QString& sentencia)
{
    const QString s = sinTransaccion(sentencia);
    if (s.trimmed().isEmpty()) return;
    d.EjecutaConsultaSQL(s);
    if (d.FalloUltimaSentencia) throw d.UltimoError;
}

// The text a ready batch is sent as with the commit's request, as EjecutaConsultaSQL would send
// it (empty when nothing is left to run). No value where it goes by itself: a transaction
// statement left inside it would end or nest the delivery's own, and a connection that splits
// scripts itself runs it its own way.
std::optional<QString> loteConLaConfirmacion(const DB_Dll& d, const QString& sentencia)
{
    static const QRegularExpression transaccion(
        QStringLiteral("\\b(BEGIN|COMMIT|ROLLBACK|SAVE|END)\\s+(TRAN|WORK|IMMEDIATE|EXCLUSIVE|DEFERRED)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString s = sinTransaccion(sentencia);
    if (s.trimmed().isEmpty()) return QString();
    if (transaccion.match(s).hasMatch()) return std::nullopt;
    return d.TextoComoSeEnvia(s);
}

// The record of what the target applied from this main database.
void aseguraRegistro(DB_Dll& d)
{
    Estado& e = estado();
    DbProvider& c = *d.gCnn;
    {
        const std::lock_guard<std::mutex> turno(e.compartido);
        for (const auto& w : e.conRegistro)
            if (w.lock() == d.gCnn) return;
    }
    if (c.columns(kAplicada).isEmpty()) {
        if (auto* s = dynamic_cast<SqliteProvider*>(&c))
            s->executeNative(QStringLiteral("CREATE TABLE IF NOT EXISTS AUX_REPLICACION_APLICADA (ORIGEN VARCHAR(32) COLLATE "
                                            "NOCASE NOT NULL PRIMARY KEY, ULTIMA BIGINT NOT NULL DEFAULT 0, FECHA DATETIME)"));
        else
            c.execute(QStringLiteral("IF OBJECT_ID('AUX_REPLICACION_APLICADA') IS NULL CREATE TABLE AUX_REPLICACION_APLICADA "
                                     "(ORIGEN VARCHAR(32) NOT NULL PRIMARY KEY, ULTIMA BIGINT NOT NULL DEFAULT 0, FECHA DATETIME NULL)"));
    }
    const std::lock_guard<std::mutex> turno(e.compartido);
    std::erase_if(e.conRegistro, [](const std::weak_ptr<DbProvider>& w) { return w.expired(); });
    e.conRegistro.push_back(d.gCnn);
}

// The record of applied entries moved on to `ultima` where nothing of the delivery was applied
// before (the common case), and read: the first statements of the delivery's first request.
QList<SentenciaLote> mueveRegistro(const QString& origen, qlonglong primera, qlonglong ultima)
{
    return {{QStringLiteral("UPDATE AUX_REPLICACION_APLICADA SET ULTIMA = ?, FECHA = getDate() WHERE ORIGEN = ? AND "
                            "ULTIMA < ?"),
             {ultima, origen, primera}},
            {QStringLiteral("SELECT ULTIMA FROM AUX_REPLICACION_APLICADA WHERE ORIGEN = ?"), {origen}}};
}

// From what mueveRegistro gave: the last entry the target applied before this delivery (0 when
// none); what is still to record goes into `resto`.
qlonglong hechaSegun(const QList<ResultadoLote>& r, const QString& origen, qlonglong primera, qlonglong ultima,
                     QList<SentenciaLote>& resto)
{
    if (r.at(0).afectadas == 1) return primera - 1;
    const RecordsetPtr& rs = r.at(1).filas;
    if (!rs || rs->eof()) {
        resto.append({QStringLiteral("INSERT INTO AUX_REPLICACION_APLICADA (ORIGEN, ULTIMA, FECHA) VALUES (?, ?, getDate())"),
                      {origen, ultima}});
        return 0;
    }
    const qlonglong hecha = rs->value(0).toLongLong();
    if (ultima > hecha)
        resto.append(
            {QStringLiteral("UPDATE AUX_REPLICACION_APLICADA SET ULTIMA = ?, FECHA = getDate() WHERE ORIGEN = ?"), {ultima, origen}});
    return hecha;
}

// An entry's changes in the runs that go together: a ready batch alone; row changes of one table,
// kind and flags in a row.
QList<QList<Cambio>> tramosDe(const QList<Cambio>& lista)
{
    QList<QList<Cambio>> tramos;
    for (int i = 0; i < lista.size();) {
        const Cambio& c = lista[i];
        int j = i + 1;
        if (!c.EsLote()) {
            const bool borra = c.operacion == 3;
            while (j < lista.size() && !lista[j].EsLote() && Igual(lista[j].tabla, c.tabla)
                   && (lista[j].operacion == 3) == borra && lista[j].flags == c.flags
                   && lista[j].ConValores() == c.ConValores())
                ++j;
        }
        tramos << lista.mid(i, j - i);
        i = j;
    }
    return tramos;
}

void aplicaEntrada(DB_Dll& d, const QString& base, const Diario::Entrada& entrada)
{
    for (const QList<Cambio>& tramo : tramosDe(entrada.lista)) {
        const Cambio& c = tramo.first();
        if (c.EsLote()) {
            // Held for the commit's request where the delivery's writes go with it, in their order.
            if (tDiferido) {
                const QString texto = loteConLaConfirmacion(d, c.lote).value_or(QString());
                if (texto.isEmpty()) continue;
                tDiferido->escrituras.append({texto, {}, true});
                tDiferido->lotes.insert(texto, c.lote);
                continue;
            }
            // A refused batch is recorded as the batch it is.
            try {
                lote(d, c.lote);
            } catch (const ProgramError& e) {
                throw ProgramError(e.number(), e.description(), e.source(), c.lote, e.nativeError(), e.sqlState());
            }
            continue;
        }
        if (c.ConValores()) {
            for (const Cambio& v : tramo) aplicaValores(d, base, v);
            continue;
        }
        Copia(d, base).Aplica(tramo);
    }
}

// What a delivery of one entry reads at its target, when it can all be read ahead of its writes:
// only its first run reads, its rows going by key in one statement, and the runs after it only
// delete or run ready batches (a run that read after another wrote would miss what that write,
// or a trigger of it, changed). No value when it goes otherwise, and for the first delivery to a
// connection, which finds the record of applied entries.
std::optional<QStringList> lecturasAntes(DB_Dll& d, const QString& base, const QList<Diario::Entrada>& entradas)
{
    if (entradas.size() != 1) return std::nullopt;
    {
        Estado& e = estado();
        const std::lock_guard<std::mutex> turno(e.compartido);
        if (std::none_of(e.conRegistro.begin(), e.conRegistro.end(),
                         [&](const std::weak_ptr<DbProvider>& w) { return w.lock() == d.gCnn; }))
            return std::nullopt;
    }
    QStringList lecturas;
    const QList<QList<Cambio>> tramos = tramosDe(entradas.first().lista);
    for (int i = 0; i < tramos.size(); ++i) {
        if (tramos[i].first().EsLote()) {
            if (!loteConLaConfirmacion(d, tramos[i].first().lote)) return std::nullopt;
            continue;
        }
        const std::optional<QStringList> l = Copia(d, base).LecturasPorClave(tramos[i]);
        if (!l || (i > 0 && !l->isEmpty())) return std::nullopt;
        lecturas += *l;
    }
    return lecturas;
}

} // namespace

bool Pasajero(const ProgramError& e, const DB_Dll& destino)
{
    static const long pasan[] = {NativeError::LockTimeout, NativeError::Deadlock, NativeError::ReadOnly,
                                 NativeError::DiskFull,    9002,                  NativeError::FileIo,
                                 NativeError::FileCorrupt, NativeError::ConnectionLost};
    for (long n : pasan)
        if (e.nativeError() == n) return true;
    if (e.number() == 3704 || e.number() == 3709) return true;
    if (e.sqlState().startsWith(QLatin1String("08")) || e.sqlState().startsWith(QLatin1String("HYT"))) return true;
    return !Abierta(destino);
}

namespace {

// The delivery in its requests: the record of applied entries read first, then each entry not
// applied yet, the target rows it reads read there. Any delivery can go so.
Resultado entregaPorPartes(DB_Dll& d, const QString& base, const QList<Diario::Entrada>& entradas, const QString& origen)
{
    Resultado r;
    if (entradas.isEmpty()) {
        r.ok = true;
        return r;
    }
    Diferido diferido;
    const AmbitoEntrega ambito(r);
    std::optional<QStringList> lecturas;
    int indice = -1;
    try {
        if (!Abierta(d)) throw ProgramError(3704, QStringLiteral("No hay conexion con la base de datos ") + base, base);
        DbProvider& c = *d.gCnn;
        lecturas = lecturasAntes(d, base, entradas);
        aseguraRegistro(d);
        // The first request begins the transaction, moves the record of applied entries and
        // reads it, and reads the target rows where they can be read ahead.
        QList<SentenciaLote> primera = mueveRegistro(origen, entradas.first().id, entradas.last().id);
        if (lecturas)
            for (const QString& l : *lecturas) primera.append({l, {}});
        const QList<ResultadoLote> leido = c.enviaLote(primera, true, false);
        QList<SentenciaLote> resto;
        const qlonglong hecha = hechaSegun(leido, origen, entradas.first().id, entradas.last().id, resto);
        if (lecturas) {
            // The writes go with the commit, in a second request.
            for (int i = 0; i < lecturas->size(); ++i) diferido.leidas.insert(lecturas->at(i), leido.at(i + 2).filas);
            diferido.escrituras = resto;
            tDiferido = &diferido;
        } else if (!resto.isEmpty()) {
            c.enviaLote(resto, false, false);
        }
        for (int i = 0; i < entradas.size(); ++i) {
            if (entradas[i].id <= hecha) continue;
            indice = i;
            aplicaEntrada(d, base, entradas[i]);
        }
        indice = -1;
        tDiferido = nullptr;
        if (const AlConfirmar& f = estado().alConfirmar) f(base, false);
        // A file deleted or replaced while it was written would take the commit with it.
        mismoDestino(d, base);
        if (lecturas) c.enviaLote(diferido.escrituras, false, true);
        else c.commitTransaction();
        if (const AlConfirmar& f = estado().alConfirmar) f(base, true);
        r.ok = true;
        return r;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const Desaparecido&) {
        r.pasajero = true;
        r.desaparecido = true;
        r.nativo = kDesaparecido;
    } catch (...) {
        const ProgramError e = ToProgramError(std::current_exception(), base);
        // A target row read ahead, or a write sent with the commit, was refused: the entry's own.
        if (indice < 0 && lecturas
            && (lecturas->contains(e.statement())
                || std::any_of(diferido.escrituras.begin(), diferido.escrituras.end(), [&](const SentenciaLote& s) {
                       return s.sql == e.statement() && (s.texto || !s.sql.contains(kAplicada));
                   })))
            indice = 0;
        r.nativo = e.nativeError() ? e.nativeError() : e.number();
        r.descripcion = e.description();
        // A refused batch is recorded as the batch it is.
        r.sentencia = diferido.lotes.value(e.statement(), e.statement());
        r.pasajero = indice < 0 || Pasajero(e, d);
        r.perdida = r.pasajero && enlacePerdido(e, d);
        r.indice = indice;
    }
    try {
        if (d.gCnn && d.gCnn->isOpen() && d.gCnn->inTransaction()) d.gCnn->rollbackTransaction();
    } catch (...) {
    }
    return r;
}

// Whether every change of the entries can go in one request: rows with their values, deletions,
// ready batches that can go with the commit. A copy journalled without its values reads rows.
bool enUnEnvioPuede(const DB_Dll& d, const QList<Diario::Entrada>& entradas)
{
    for (const Diario::Entrada& x : entradas)
        for (const Cambio& c : x.lista) {
            if (c.EsLote()) {
                if (!loteConLaConfirmacion(d, c.lote)) return false;
            } else if (!c.ConValores() && (c.operacion == 1 || c.operacion == 2)) {
                return false;
            }
        }
    return true;
}

// The delivery in one request: the record of applied entries moved on, refused when the first
// entry was applied already, or made where missing; the entries' writes, the commit. No value where it does not go so: the delivery
// then goes in its parts, which find what was applied and tell each refusal precisely.
std::optional<Resultado> enUnEnvio(DB_Dll& d, const QString& base, const QList<Diario::Entrada>& entradas, const QString& origen)
{
    if (!Abierta(d) || !enUnEnvioPuede(d, entradas)) return std::nullopt;
    // The first delivery to a connection makes sure of the record's table (a target made by an
    // older program may lack it); a failure there goes by the parts, which tell it.
    try {
        aseguraRegistro(d);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
    Resultado r;
    Diferido diferido;
    const AmbitoEntrega ambito(r);
    DbProvider& c = *d.gCnn;
    // The record moved on where it is, refused (its count of the last entry emptied, which it may
    // not hold) where the delivery's first entry was applied already; made where it is missing.
    diferido.escrituras = {
        {QStringLiteral("UPDATE AUX_REPLICACION_APLICADA SET ULTIMA = CASE WHEN ULTIMA < ? THEN ? END, FECHA = getDate() "
                        "WHERE ORIGEN = ?"),
         {entradas.first().id, entradas.last().id, origen}},
        {QStringLiteral("IF @@ROWCOUNT = 0 INSERT INTO AUX_REPLICACION_APLICADA (ORIGEN, ULTIMA, FECHA) VALUES (?, ?, getDate())"),
         {origen, entradas.last().id}}};
    // An embedded target takes the request's parts in-process: its transaction begins with the
    // record, so that a read the entries make there (after the writes held so far) is inside it.
    const bool enProceso = dynamic_cast<SqliteProvider*>(&c) != nullptr;
    // What it hands the engine in-process is the one request a delivery is.
    std::optional<DbProvider::UnaPeticion> peticion;
    if (enProceso) peticion.emplace(c);
    try {
        if (enProceso) {
            // There the three are one statement: the record made or moved on, refused (its count
            // of the last entry emptied) where the delivery's first entry was applied already.
            diferido.escrituras.clear();
            c.beginTransaction();
            static_cast<SqliteProvider&>(c).executeNative(
                QStringLiteral("INSERT INTO AUX_REPLICACION_APLICADA (ORIGEN, ULTIMA, FECHA) VALUES (?1, ?2, "
                               "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime')) ON CONFLICT (ORIGEN) DO UPDATE SET ULTIMA = "
                               "CASE WHEN AUX_REPLICACION_APLICADA.ULTIMA < ?3 THEN excluded.ULTIMA END, FECHA = excluded.FECHA"),
                {origen, entradas.last().id, entradas.first().id});
        }
        tDiferido = &diferido;
        for (const Diario::Entrada& x : entradas) aplicaEntrada(d, base, x);
        tDiferido = nullptr;
        if (const AlConfirmar f = estado().alConfirmar) {
            // Stopped just before the commit: the writes go first, the commit after.
            c.enviaLote(diferido.escrituras, !enProceso, false);
            f(base, false);
            mismoDestino(d, base);
            c.commitTransaction();
            f(base, true);
        } else {
            if (enProceso) c.enviaLote(diferido.escrituras, false, true);
            else c.enviaTransaccion(diferido.escrituras);
            // A file deleted or replaced meanwhile took the commit with it.
            mismoDestino(d, base);
        }
        r.ok = true;
        return r;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const Desaparecido&) {
        r.pasajero = true;
        r.desaparecido = true;
        r.nativo = kDesaparecido;
    } catch (...) {
        const ProgramError e = ToProgramError(std::current_exception(), base);
        try {
            if (d.gCnn && d.gCnn->isOpen() && d.gCnn->inTransaction()) d.gCnn->rollbackTransaction();
        } catch (...) {
        }
        // Applied before, or refused by the target itself: the parts tell which entry, and what.
        if (!Pasajero(e, d)) return std::nullopt;
        r.pasajero = true;
        r.perdida = enlacePerdido(e, d);
        r.nativo = e.nativeError() ? e.nativeError() : e.number();
        r.descripcion = e.description();
        r.sentencia = diferido.lotes.value(e.statement(), e.statement());
    }
    try {
        if (d.gCnn && d.gCnn->isOpen() && d.gCnn->inTransaction()) d.gCnn->rollbackTransaction();
    } catch (...) {
    }
    return r;
}

} // namespace

namespace {
// A delivery reads the numbers of a change's text in the engine, whose reading of a real follows
// the C library's numeric locale: the operator's (a decimal comma) would cut "13.75" to 13. The
// delivering thread reads numbers as the text writes them while it delivers; nothing it tells the
// operator is formatted by that locale.
class NumerosComoSeEscriben {
public:
    NumerosComoSeEscriben()
    {
        // One locale per delivering thread, freed when the thread ends.
        struct DelHilo {
            locale_t c = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(locale_t(0))));
            ~DelHilo()
            {
                if (c) freelocale(c);
            }
        };
        thread_local const DelHilo delHilo;
        m_antes = delHilo.c ? uselocale(delHilo.c) : locale_t(0);
    }
    ~NumerosComoSeEscriben()
    {
        if (m_antes) uselocale(m_antes);
    }
    NumerosComoSeEscriben(const NumerosComoSeEscriben&) = delete;
    NumerosComoSeEscriben& operator=(const NumerosComoSeEscriben&) = delete;

private:
    locale_t m_antes;
};
} // namespace

Resultado Entrega(DB_Dll& d, const QString& base, const QList<Diario::Entrada>& entradas, const QString& origen)
{
    const NumerosComoSeEscriben numeros;
    if (entradas.isEmpty()) {
        Resultado r;
        r.ok = true;
        return r;
    }
    // An entry that holds changes none of which this program can read (written by a later version
    // of it, at another station) is refused where it stands: passed over as empty, it would be
    // acknowledged and leave the journal with its changes never applied. Nothing lands here; the
    // sender delivers the entries before it, as after any refusal.
    for (int i = 0; i < entradas.size(); ++i) {
        if (!entradas[i].danada && (!entradas[i].lista.isEmpty() || entradas[i].cambios <= 0)) continue;
        Resultado r;
        r.indice = i;
        r.descripcion = entradas[i].danada
            ? QStringLiteral("El texto de esta entrada del diario de replicación está dañado: no se puede leer. "
                             "Queda pendiente, con los cambios que le siguen, hasta que se revise.")
            : QStringLiteral("Los cambios de esta entrada no se pueden leer: los anotó otra versión del programa. "
                             "Quedan pendientes hasta que la estación que envía tenga esa versión.");
        return r;
    }
    if (std::optional<Resultado> r = enUnEnvio(d, base, entradas, origen)) return *r;
    return entregaPorPartes(d, base, entradas, origen);
}

void OlvidaFuentes()
{
    const std::lock_guard<std::mutex> turno(estado().compartido);
    estado().fuentes.clear();
}

bool EnParalelo()
{
    return !estado().alConfirmar;
}

AlConfirmar SetAlConfirmar(AlConfirmar f)
{
    AlConfirmar a = std::move(estado().alConfirmar);
    estado().alConfirmar = std::move(f);
    return a;
}

void Reset()
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> turno(e.compartido);
    e.alConfirmar = {};
    e.fuentes.clear();
    e.conRegistro.clear();
}

} // namespace ModGruposEmp::Aplicacion
