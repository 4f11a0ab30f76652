#include "Diario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "DB_Dll.h"
#include "Destinos.h"
#include "Emisor.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "SqliteProvider.h"

namespace ModGruposEmp::Diario {

using namespace Destinos;

QJsonObject Cambio::Json() const
{
    QJsonObject o{{QStringLiteral("tabla"), tabla}};
    if (EsLote()) {
        o.insert(QStringLiteral("lote"), lote);
        return o;
    }
    o.insert(QStringLiteral("operacion"), qint64(operacion));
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
    return c;
}

QList<Cambio> Cambios(const QString& contenido)
{
    // The points of sale of a transaction mostly take the same entry: it is read once for them.
    thread_local QString ultimo;
    thread_local QList<Cambio> leidos;
    if (!ultimo.isNull() && contenido == ultimo) return leidos;
    QList<Cambio> l;
    for (const QJsonValue& v : QJsonDocument::fromJson(contenido.toUtf8()).array()) l << Cambio::De(v.toObject());
    ultimo = contenido;
    leidos = l;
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
    bool tablasEnTransaccion = false;       // made inside the transaction in course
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

// The entries of the kept changes: one per target, in the order of V_TA_TPV, then the group.
void escribe()
{
    Estado& e = estado();
    if (e.enTransaccion.empty()) return;
    DB_Dll& m = ModGlobal::gDB();
    auto todos = std::make_unique<Destinos::Todos>(Destinos::Todos::Lee());
    std::vector<Cambio> cambios;
    cambios.swap(e.enTransaccion);
    // A target's entry is the JSON array of its changes; each change's text is written once,
    // whichever points of sale take it.
    struct Fila {
        QString destino;
        QByteArray lista;
        qlonglong cuantos = 0;
        void agrega(const QByteArray& cambio)
        {
            lista += cuantos++ ? ',' : '[';
            lista += cambio;
        }
    };
    auto texto = [](const Cambio& c) { return QJsonDocument(c.Json()).toJson(QJsonDocument::Compact); };
    std::vector<QByteArray> textos(cambios.size());
    QList<Fila> filas;
    for (const PuntoVenta& p : todos->puntos) {
        Fila f{ClavePunto(p.codigo), {}};
        for (size_t i = 0; i < cambios.size(); ++i) {
            if (!p.Recibe(cambios[i].tabla, cambios[i].EsLote())) continue;
            if (textos[i].isEmpty()) textos[i] = texto(cambios[i]);
            f.agrega(textos[i]);
        }
        if (f.cuantos) filas << f;
    }
    const Grupo& g = todos->grupo;
    if (g.habilitado) {
        Fila f{ClaveGrupo(g.base), {}};
        for (const Cambio& c : cambios) {
            if (!g.Recibe(c.tabla)) continue;
            Cambio k = c;
            // A row copy at the company-group database does only what GRP_Tipos allows.
            if (!k.EsLote()) k.flags = g.tipos.isEmpty() ? QStringLiteral("000") : g.tipos;
            f.agrega(texto(k));
        }
        if (f.cuantos) filas << f;
    }
    if (filas.isEmpty()) return;
    for (Fila& f : filas) f.lista += ']';
    AseguraTablas(m.gCnn);
    QString sql = QStringLiteral("INSERT INTO AUX_REPLICACION (DESTINO, CAMBIOS, CONTENIDO, FECHA) VALUES ");
    QVariantList valores;
    for (int i = 0; i < filas.size(); ++i) {
        sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, getDate())");
        valores << filas[i].destino << filas[i].cuantos << QString::fromUtf8(filas[i].lista);
    }
    m.gCnn->execute(sql, valores);
    e.escrito = true;
    e.leidos = std::move(todos);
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
    if (e.tablasEnTransaccion) e.conTablas.reset();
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

void AseguraTablas(const std::shared_ptr<DbProvider>& principal)
{
    Estado& e = estado();
    if (!principal || e.conTablas.lock() == principal) return;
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
    e.conTablas = principal;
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
    const std::lock_guard<std::mutex> turno(e.turno);
    e.origen.clear();
    e.origenDe.clear();
}

} // namespace ModGruposEmp::Diario
