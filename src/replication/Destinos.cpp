#include "Destinos.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <mutex>

#include <map>
#include <memory>
#include <optional>

#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "MismoArchivo.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModGruposEmp.h"
#include "ProgramError.h"
#include "SqliteProvider.h"

// The targets and their kept connections: the points of sale of V_TA_TPV and the company-group
// database, the families of tables each takes, the logins, and one connection per target kept
// open between deliveries, checked before each use.
namespace ModGruposEmp::Destinos {

bool EsUno(const QString& t, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres) {
        const QLatin1String nombre(n);
        if (nombre.size() == t.size() && t.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString SinAdmin(const QString& tabla)
{
    if (!tabla.contains(u'@')) return tabla;
    QString t = tabla;
    return t.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

QString TextoCampo(const QVariant& v)
{
    return gExtUtil().ValorCampoTexto(v);
}

// ---- families --------------------------------------------------------------------------------

Familia FamiliaDe(const QString& tabla, bool sentencias)
{
    const QString t = SinAdmin(tabla);
    if (EsUno(t, {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"})) return Familia::Articulos;
    if (EsUno(t, {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"})) return Familia::Precios;
    if (EsUno(t, {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES"})) return Familia::Cuentas;
    if (sentencias) return Familia::Ninguna;
    if (EsUno(t, {"MA_CUENTASADIC", "MA_CLAVEPIN"})) return Familia::CuentasFilas;
    if (EsUno(t, {"TA_CCOSTO",         "TA_CONDIVA",        "TA_CUENTASIVA",     "TA_ESTADOS",
                  "TA_MONEDAS",        "TA_PAISES",         "TA_TAREAS",         "TA_TIPODOCUMENTO",
                  "TA_TIPOVEHICULO",   "TA_USUARIOS",       "V_TA_BANCOS",       "V_TA_CAJAS",
                  "V_TA_CATEGORIA",    "V_TA_COLORES",      "V_TA_CPRA_VTA",     "V_TA_CPRA_VTADIAS",
                  "V_TA_DEPOSITO",     "V_TA_FAMILIAS",     "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
                  "V_TA_MOTIVOCPRA",   "V_TA_MOTIVOVTA",    "V_TA_MOTIVOSTOCK",  "V_TA_PERCEPCION",
                  "V_TA_ORIGEN",       "V_TA_RUBROS",       "V_TA_STATUS",       "V_TA_TAREAS",
                  "V_TA_TECNICOS",     "V_TA_UNIDAD",       "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}))
        return Familia::Tablas;
    if (Igual(t, QStringLiteral("TA_CONFIGURACION"))) return Familia::Configuracion;
    return Familia::Ninguna;
}

namespace {

// The host a server text names: the text after the first "/", up to the first ":".
QString hostDe(const QString& servidor)
{
    QString s = servidor;
    const int barra = s.indexOf(QLatin1Char('/'));
    if (barra >= 0) s = s.mid(barra + 1);
    const int dosPuntos = s.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) s = s.left(dosPuntos);
    return s;
}

bool marcado(const RecordsetPtr& rs, const QString& columna)
{
    if (!rs->hasField(columna)) return false;
    const QVariant v = rs->field(columna);
    return !v.isNull() && ModFormato::EsVerdadero(TextoCampo(v));
}

} // namespace

bool PuntoVenta::Recibe(const QString& tabla, bool sentencias) const
{
    if (!sentencias && baja) return false;
    const Familia f = FamiliaDe(tabla, sentencias);
    return f != Familia::Ninguna && !exceptuadas.count(f);
}

bool Grupo::Recibe(const QString& Tabla) const
{
    if (!habilitado) return false;
    bool resultado = false;
    const QString t = SinAdmin(Tabla);
    QString lista = tablas.trimmed();
    if (!lista.isEmpty()) {
        if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
        if (lista.contains(QStringLiteral("|") + t + QStringLiteral("|"), Qt::CaseInsensitive)) resultado = true;
        if (Tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive)
            || Tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive))
            resultado = true;
    }
    if (Igual(Tabla, QStringLiteral("ma_contactos_cuentas")) || Igual(Tabla, QStringLiteral("ma_cuentas_servicios")))
        resultado = true;
    if (Igual(Tabla, QStringLiteral("MA_CUENTASADIC")) || Igual(Tabla, QStringLiteral("MA_CUENTAS"))) {
        const QString c = checks.trimmed();
        if (!c.isEmpty()) {
            if (ModGlobal::gParametroAdicional == QLatin1String("1")) {
                if (c.mid(0, 1) == QLatin1String("0")) resultado = false;
            } else if (c.mid(2, 1) == QLatin1String("0")) {
                resultado = false;
            }
        }
    }
    return resultado;
}

// Read straight through the connection, in one statement each: they are read inside the
// transaction that journals a change, where nothing else may run (the data layer's recordsets
// let window events through).
namespace {

QString tablaConfiguracion()
{
    const QString tabla = ModConfiguracion::gTablaConfiguracion.trimmed();
    return tabla.isEmpty() ? QStringLiteral("TA_CONFIGURACION") : tabla;
}

const QString kClavesGrupo = QStringLiteral("CLAVE IN ('GRP_DESHABILITADO', 'GRP_TABLAS', 'GRP_CHECKS', 'GRP_TIPOS', "
                                            "'GRP_SERVER', 'GRP_BASE', 'GRP_USER')");

using ClavesGrupo = std::map<QString, std::pair<QString, QString>>;

// A setting's row as the group's settings take it (the first of a key repeated).
void anotaClave(ClavesGrupo& claves, const QVariant& clave, const QVariant& valor, const QVariant& aux)
{
    claves.emplace(TextoCampo(clave).trimmed().toUpper(), std::pair<QString, QString>{TextoCampo(valor), TextoCampo(aux)});
}

Grupo grupoDe(const ClavesGrupo& claves);

} // namespace

Grupo Grupo::Lee()
{
    Grupo g;
    DB_Dll& m = Principal();
    if (!m.gCnn || !m.gCnn->isOpen()) return g;
    ClavesGrupo claves;
    try {
        const RecordsetPtr rs = m.gCnn->query(QStringLiteral("SELECT CLAVE, VALOR, VALORAUX FROM ") + tablaConfiguracion()
                                              + QStringLiteral(" with(nolock) WHERE ") + kClavesGrupo);
        for (; rs && !rs->eof(); rs->moveNext()) anotaClave(claves, rs->value(0), rs->value(1), rs->value(2));
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return g;
    }
    return grupoDe(claves);
}

namespace {
Grupo grupoDe(const ClavesGrupo& claves)
{
    Grupo g;
    auto valor = [&](const char* clave) {
        const auto it = claves.find(QString::fromLatin1(clave));
        return it == claves.end() ? QString() : it->second.first;
    };
    g.habilitado = valor("GRP_DESHABILITADO").trimmed() == QLatin1String("0");
    if (!g.habilitado) return g;
    const auto tablas = claves.find(QStringLiteral("GRP_TABLAS"));
    if (tablas != claves.end()) g.tablas = tablas->second.second;
    g.checks = valor("GRP_CHECKS");
    g.tipos = valor("GRP_TIPOS").trimmed();
    g.servidor = valor("GRP_SERVER").trimmed();
    g.base = valor("GRP_BASE").trimmed();
    g.usuario = valor("GRP_USER").trimmed();
    return g;
}
} // namespace

Todos Todos::Lee(bool conVersion)
{
    Todos t;
    DB_Dll& m = Principal();
    if (!m.gCnn || !m.gCnn->isOpen()) return t;
    // The points of sale and the group's settings in one statement (they are read in every
    // transaction that journals a change): the settings' rows come first, with no point of sale's
    // columns, then each point of sale's row, with none of theirs. Where that statement is refused
    // (a listing of another shape), each is read by itself.
    RecordsetPtr rs;
    std::optional<ClavesGrupo> claves;
    try {
        rs = m.gCnn->query(QStringLiteral("SELECT g.CLAVE AS TV_CLAVE, g.VALOR AS TV_VALOR, g.VALORAUX AS TV_VALORAUX, ")
                           + (conVersion ? QStringLiteral("(SELECT MAX(N) FROM AUX_VERSION_DESTINOS) AS TV_VERSION, ") : QString())
                           + QStringLiteral("t.* FROM (SELECT CLAVE, VALOR, VALORAUX FROM ")
                           + tablaConfiguracion() + QStringLiteral(" with(nolock) WHERE ") + kClavesGrupo
                           + QStringLiteral(") g FULL OUTER JOIN (SELECT * FROM V_TA_TPV with(nolock) WHERE INTERNET = 0) t ON 1 = 0 "
                                            "ORDER BY t.CODIGO"));
        claves.emplace();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        rs.reset();
    }
    if (!claves) {
        try {
            rs = m.gCnn->query(QStringLiteral("SELECT * FROM V_TA_TPV with(nolock) WHERE INTERNET = 0 ORDER BY CODIGO"));
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
            rs.reset();
        }
    }
    // The count is read with the settings: with none of them, and no point of sale, it is read by itself.
    if (claves && conVersion && rs && rs->isOpen() && !rs->eof() && !rs->field(QStringLiteral("TV_VERSION")).isNull())
        t.version = rs->field(QStringLiteral("TV_VERSION")).toLongLong();
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        if (claves && !rs->field(QStringLiteral("TV_CLAVE")).isNull()) {
            anotaClave(*claves, rs->field(QStringLiteral("TV_CLAVE")), rs->field(QStringLiteral("TV_VALOR")),
                       rs->field(QStringLiteral("TV_VALORAUX")));
            continue;
        }
        PuntoVenta p;
        p.servidorTpv = TextoCampo(rs->field(QStringLiteral("Server")));
        p.baseTpv = TextoCampo(rs->field(QStringLiteral("Dbname")));
        p.servidor = hostDe(p.servidorTpv.trimmed());
        p.base = p.baseTpv.trimmed();
        p.usuario = TextoCampo(rs->field(QStringLiteral("Usuario")));
        p.codigo = TextoCampo(rs->field(QStringLiteral("CODIGO")));
        p.descripcion = TextoCampo(rs->field(QStringLiteral("Descripcion")));
        p.baja = gExtUtil().ValorLong(TextoCampo(rs->field(QStringLiteral("BAJA")))) != 0;
        p.conectado = rs->hasField(QStringLiteral("CONECTADO"))
            && gExtUtil().ValorLong(TextoCampo(rs->field(QStringLiteral("CONECTADO")))) == 1;
        const std::pair<Familia, const char*> columnas[] = {{Familia::Articulos, "OL_ExceptoArticulos"},
                                                            {Familia::Precios, "OL_ExceptoPrecios"},
                                                            {Familia::Cuentas, "OL_ExceptoCuentas"},
                                                            {Familia::CuentasFilas, "OL_ExceptoCuentas"},
                                                            {Familia::Tablas, "OL_ExceptoTablas"}};
        for (const auto& [f, c] : columnas)
            if (marcado(rs, QString::fromLatin1(c))) p.exceptuadas.insert(f);
        t.puntos << p;
    }
    t.grupo = claves ? grupoDe(*claves) : Grupo::Lee();
    return t;
}

const PuntoVenta* Todos::Punto(const QString& clave) const
{
    for (const PuntoVenta& p : puntos)
        if (ClavePunto(p.codigo) == clave) return &p;
    return nullptr;
}

QString ClavePunto(const QString& codigo)
{
    return QStringLiteral("TPV|") + codigo.trimmed();
}

QString ClaveGrupo(const QString& base)
{
    return QStringLiteral("GRP|") + base.trimmed().toUpper();
}

bool EsGrupo(const QString& clave)
{
    return clave.startsWith(QLatin1String("GRP|"));
}

QString Nombre(const PuntoVenta& p)
{
    return p.base + (p.descripcion.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + p.descripcion.trimmed() + QStringLiteral(")"));
}

// ---- kept connections -----------------------------------------------------------------------
//
// Opening a target costs more than the change it takes (the embedded database reads its whole
// catalogue on a new connection's first statement), so a target's connection stays open between
// calls until the session ends.

namespace {

struct Kept {
    std::unique_ptr<DB_Dll> db;
    bool escribible = false; // whether the embedded file could be written when it was opened
    qint64 uso = 0;          // when it was last connected to, in the order of the connections
};

struct Conexiones {
    // The targets' threads open and look up their connections at once.
    std::recursive_mutex m;
    std::map<QString, Kept> porTexto;
    DB_Dll* actual = nullptr;
    std::unique_ptr<DB_Dll> ninguna; // gDBDestino before any target was connected
};

// Used by the sender's thread while it runs, by the caller's where the send runs there.
Conexiones& conexiones()
{
    static Conexiones c;
    return c;
}

thread_local DB_Dll* tPrincipal = nullptr;

void cierra(DB_Dll& db)
{
    if (db.gCnn && db.gCnn->isOpen()) db.gCnn->close();
    db.gOpenFlag = false;
}

// A server connection is not asked anything here: that would cost the delivery a round trip of
// its own. A link found lost by the delivery is opened again there (Reabre).
bool vigente(const Kept& c)
{
    const DB_Dll& db = *c.db;
    if (!Abierta(db)) return false;
    try {
        if (db.gCnn->inTransaction()) return false;
        if (db.gCnn->targetIsSqlite()) {
            if (!MismoArchivo(db)) return false;
            const QString ruta = db.gCnn->databaseName();
            return ruta.isEmpty() || QFileInfo(ruta).isWritable() == c.escribible;
        }
        return true;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return false;
    }
}

bool esSqlite(const QString& servidor)
{
    return servidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
}

// Opens the target's connection with the settings its DB_Dll holds (gDBName is the file's path
// for an embedded target); a failure leaves it closed.
void abre(DB_Dll& d, bool& escribible)
{
    if (d.gOpenFlag || (d.gCnn && d.gCnn->isOpen())) cierra(d);
    d.gOpenFlag = false;
    d.FalloApertura = ProgramError();
    // A target's failures are the sender's to tell: its connection shows nothing of its own.
    d.SinMensajes = true;
    const bool embebida = esSqlite(d.gServidor);
    if (d.gServidor.isEmpty() || d.gDBName.isEmpty()) return;
    // Another embedded database is a file beside the main one; a missing one is not reachable
    // (opening it would create an empty file).
    if (embebida && !QFileInfo(d.gDBName).isFile()) return;
    // No administrator check: it would read the main database, maybe from another thread.
    d.OpenServerADODB(false, 3, QString(), false, false);
    if (Abierta(d)) {
        // A file, embedded or through a driver, is kept while its right to write stays the same.
        if (d.gCnn->targetIsSqlite()) {
            const QString archivo = d.gCnn->databaseName();
            escribible = archivo.isEmpty() || QFileInfo(archivo).isWritable();
        }
        // A locked target, or one that does not answer, is waited for a few seconds at most: what
        // it does not take now stays pending.
        d.gCnn->setCommandTimeout(embebida ? kEsperaDestino : 5 * kEsperaDestino);
        CacheDePunto(d);
    }
}

} // namespace

bool Abierta(const DB_Dll& db)
{
    return db.gOpenFlag && db.gCnn && db.gCnn->isOpen();
}

DB_Dll& Conexion(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    Conexiones& e = conexiones();
    const std::lock_guard<std::recursive_mutex> l(e.m);
    const bool embebida = esSqlite(servidor);
    const QString ruta = embebida && !base.isEmpty() ? Principal().RutaBaseHermana(base) : base;
    // The password takes part only as a digest.
    const QChar sep(0x1f);
    const QString digesto = QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex());
    Kept& c = e.porTexto[servidor.toUpper() + sep + ruta + sep + usuario + sep + digesto];
    static qint64 usos = 0;
    c.uso = ++usos;
    if (!c.db) c.db = std::make_unique<DB_Dll>();
    DB_Dll& d = *c.db;
    e.actual = &d;
    if (vigente(c)) {
        d.gOpenFlag = true;
        return d;
    }
    d.gProveedor = DB_Dll::pSQLOLEDB();
    d.gServidor = servidor;
    d.gUsuario = usuario;
    d.gUserPassWord = clave;
    d.gDBName = ruta;
    abre(d, c.escribible);
    return d;
}

bool Reabre(DB_Dll& db)
{
    Conexiones& e = conexiones();
    bool* escribible = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> l(e.m);
        for (auto& [texto, c] : e.porTexto)
            if (c.db.get() == &db) escribible = &c.escribible;
    }
    bool otra = false;
    abre(db, escribible ? *escribible : otra);
    return Abierta(db);
}

void CacheDePunto(DB_Dll& db)
{
    if (auto* s = dynamic_cast<SqliteProvider*>(db.gCnn.get())) {
        s->setPageCacheKib(kCachePuntoKib);
        // What a delivery wrote is told by the target's record of the entries applied: a commit
        // there reported failed is found by the next delivery, which applies nothing twice.
        s->setMarcaConfirmacion(false);
    }
}

DB_Dll& Principal()
{
    return tPrincipal ? *tPrincipal : ModGlobal::gDB();
}

void SetPrincipalDelHilo(DB_Dll* db)
{
    tPrincipal = db;
}

DB_Dll& Actual()
{
    Conexiones& e = conexiones();
    const std::lock_guard<std::recursive_mutex> l(e.m);
    if (e.actual) return *e.actual;
    if (!e.ninguna) e.ninguna = std::make_unique<DB_Dll>();
    return *e.ninguna;
}

DB_Dll* Guardada(const QString& servidor, const QString& base)
{
    Conexiones& e = conexiones();
    const std::lock_guard<std::recursive_mutex> l(e.m);
    const QString ruta = esSqlite(servidor) && !base.isEmpty() ? Principal().RutaBaseHermana(base) : base;
    const Kept* ultima = nullptr;
    for (const auto& [texto, c] : e.porTexto)
        if (c.db && Igual(c.db->gServidor, servidor) && Igual(c.db->gDBName, ruta) && (!ultima || c.uso > ultima->uso)) ultima = &c;
    return ultima ? ultima->db.get() : nullptr;
}

void CierraConexiones()
{
    Conexiones& e = conexiones();
    const std::lock_guard<std::recursive_mutex> l(e.m);
    for (auto& [texto, c] : e.porTexto)
        if (c.db) {
            try {
                cierra(*c.db);
            } catch (...) {
            }
        }
    e.porTexto.clear();
    e.actual = nullptr;
    if (e.ninguna) cierra(*e.ninguna);
    e.ninguna.reset();
}

// ---- target logins -----------------------------------------------------------------------------

struct LecturaIngresos::Archivo {
    IniFile ini;
    bool leido = false;
    bool buscado = false;
};

namespace {
LecturaIngresos::Archivo*& ingresosEnCurso()
{
    thread_local LecturaIngresos::Archivo* enCurso = nullptr;
    return enCurso;
}
} // namespace

LecturaIngresos::LecturaIngresos() : m_archivo(new Archivo), m_anterior(ingresosEnCurso())
{
    ingresosEnCurso() = m_archivo;
}

LecturaIngresos::~LecturaIngresos()
{
    ingresosEnCurso() = m_anterior;
    delete m_archivo;
}

QString ValorIngreso(const QString& clave)
{
    if (LecturaIngresos::Archivo* a = ingresosEnCurso()) {
        if (!a->buscado) {
            a->buscado = true;
            try {
                a->leido = a->ini.load(ExtIni::RutaArchivo(QStringLiteral("ZM400qt.INI")));
            } catch (...) {
                a->leido = false;
            }
        }
        return a->leido ? a->ini.value(QStringLiteral("Replicacion"), clave) : QString();
    }
    return ExtIni().LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("Replicacion"), clave);
}

} // namespace ModGruposEmp::Destinos
