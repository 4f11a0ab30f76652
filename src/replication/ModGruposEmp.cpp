#include "ModGruposEmp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <set>

#include "Eventos.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "InstanciaProceso.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "MismoArchivo.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModGruposEmp {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A target's pending mark in the main database, as one run of replications keeps it.
struct Marca {
    qlonglong idAux = 0;    // its AUX_ERR row; 0 when none could be written
    QString proceso;        // the Proceso of that row and of the target's failures
    QString codigo;         // its V_TA_TPV.CODIGO; empty for the company-group database
    QString nombre;         // the target as the operator reads it
    QStringList vistas;     // V_TA_TPV pending flags looked at in this run
    QStringList banderas;   // those this run raised (the others were up already)
    bool fallo = false;     // the target missed something in this run
    bool avisado = false;   // the operator was told about it (once per target and run)
    bool fuera = false;     // unreachable, read-only or vanished: left out for the rest of the run
    bool alDia = false;     // what it missed in earlier runs was looked for in this run
    int fallos = 0;         // failures at the target in this run
    int rechazos = 0;       // of them, changes the target refused (it would refuse them again)
    QString error;          // the target's last refusal
    QString que;            // the text of the first change the mark stands for
    // Outside a run: the one change, and whether the target refused it.
    QJsonObject replica;
    bool rechazado = false;
    // In a run: the journal entries owed to the target from desde on (0: none), those it
    // refused, and the desde its AUX_ERR row holds while the run goes on.
    bool enCorrida = false;
    qlonglong desde = 0;
    QList<qlonglong> rechazados;
    qlonglong guardado = 0;
};

// A target connection kept open between calls, one per connection text.
struct Conexion {
    std::unique_ptr<DB_Dll> db;
    bool escribible = false; // whether the embedded file could be written when it was opened
};

struct Estado {
    std::unique_ptr<DB_Dll> destino;           // gDBDestino before any target was connected
    std::map<QString, Conexion> conexiones;    // by connection text
    DB_Dll* actual = nullptr;                  // the current target's, in conexiones
    bool enCurso = false;
    std::deque<std::function<void()>> pendientes;
    std::map<QString, Marca> marcas; // by target, for the run in course
    int niveles = 0;                 // replications and open runs nested
    int corridas = 0;                // open runs (CorridaReplicacion)
    AlConfirmar alConfirmar;
    std::vector<std::function<void()>>* diferidas = nullptr; // kept until their caller committed
    std::vector<std::function<void()>>* marcadas = nullptr;  // marked now, sent once their caller committed
    std::set<qlonglong> marcadasEnEspera; // the AUX_ERR rows of those, while they wait to be sent
    std::map<QString, std::map<QString, int>> banderasEnEspera; // by target: the flags those raised
    // The open run's journal (AUX_REPLICAS): its key, made with its first change, and the entry
    // of the change being sent; sinDiario when the main database has no journal.
    QString corrida;
    qlonglong cambio = 0;
    bool sinDiario = false;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString sinAdmin(const QString& tabla)
{
    if (!tabla.contains(u'@')) return tabla;
    QString t = tabla;
    return t.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

QString textoCampo(const QVariant& v)
{
    return gExtUtil().ValorCampoTexto(v);
}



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

bool esSqlite(const QString& servidor)
{
    return servidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
}

void cierra(DB_Dll& db)
{
    if (db.gCnn && db.gCnn->isOpen()) db.gCnn->close();
    db.gOpenFlag = false;
}

bool abierta(const DB_Dll& db)
{
    return db.gOpenFlag && db.gCnn && db.gCnn->isOpen();
}

// ---- kept target connections ------------------------------------------------------------------
//
// Opening a target costs more than the change it takes (the embedded database reads its whole
// catalogue on a new connection's first statement), so a target's connection stays open between
// calls, one per connection text, until the session ends. Before each use it is checked: an
// embedded file must still be there and be the very file it opened (device and inode), with the
// same right to write it; a server must answer a cheap probe; a connection left inside a
// transaction is not used again. One that fails the check is opened afresh.

bool vigente(const Conexion& c)
{
    const DB_Dll& db = *c.db;
    if (!abierta(db)) return false;
    try {
        if (db.gCnn->inTransaction()) return false;
        if (db.gCnn->targetIsSqlite()) {
            if (!MismoArchivo(db)) return false;
            const QString ruta = db.gCnn->databaseName();
            return ruta.isEmpty() || QFileInfo(ruta).isWritable() == c.escribible;
        }
        db.gCnn->query(QStringLiteral("SELECT 1"));
        return true;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return false;
    }
}

// The kept connection to a target, checked and opened again when needed; it becomes gDBDestino.
// Quietly: a target that does not open is recorded by the replication (gOpenFlag false), and
// the login form would put the main connection's values on it.
DB_Dll& conexionDestino(const QString& servidor, const QString& base, const QString& usuario, const QString& clave)
{
    Estado& e = estado();
    const bool embebida = esSqlite(servidor);
    const QString ruta = embebida && !base.isEmpty() ? ModGlobal::gDB().RutaBaseHermana(base) : base;
    // The password takes part only as a digest.
    const QChar sep(0x1f);
    const QString digesto = QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex());
    Conexion& c = e.conexiones[servidor.toUpper() + sep + ruta + sep + usuario + sep + digesto];
    if (!c.db) c.db = std::make_unique<DB_Dll>();
    DB_Dll& d = *c.db;
    e.actual = &d;
    if (vigente(c)) {
        d.gOpenFlag = true;
        return d;
    }
    if (d.gOpenFlag || (d.gCnn && d.gCnn->isOpen())) cierra(d);
    d.gProveedor = DB_Dll::pSQLOLEDB();
    d.gServidor = servidor;
    d.gUsuario = usuario;
    d.gUserPassWord = clave;
    d.gDBName = ruta;
    d.gOpenFlag = false;
    if (servidor.isEmpty() || base.isEmpty()) return d;
    // Another embedded database is a file beside the main one; a missing one is not reachable
    // (opening it would create an empty file).
    if (embebida && !QFileInfo(ruta).isFile()) return d;
    d.OpenServerADODB(false, 3, QString(), true, false);
    if (abierta(d) && embebida) c.escribible = QFileInfo(ruta).isWritable();
    return d;
}

void cierraConexiones()
{
    Estado& e = estado();
    for (auto& [texto, c] : e.conexiones)
        if (c.db) {
            try {
                cierra(*c.db);
            } catch (...) {
            }
        }
    e.conexiones.clear();
    e.actual = nullptr;
}

// ---- target logins ----------------------------------------------------------------------------

// The login file of the targets. A replication reads it once, when its walk first needs a target's
// login (every replication reads it again; one with no target to log into never opens it); a
// lookup outside a walk reads the file itself.
struct ArchivoIngresos {
    IniFile ini;
    bool leido = false;
    bool buscado = false;
};

ArchivoIngresos*& ingresosEnCurso()
{
    static ArchivoIngresos* enCurso = nullptr;
    return enCurso;
}

class LeeIngresos {
public:
    LeeIngresos() : m_anterior(ingresosEnCurso()) { ingresosEnCurso() = &m_archivo; }
    ~LeeIngresos() { ingresosEnCurso() = m_anterior; }
    LeeIngresos(const LeeIngresos&) = delete;
    LeeIngresos& operator=(const LeeIngresos&) = delete;

private:
    ArchivoIngresos m_archivo;
    ArchivoIngresos* m_anterior;
};

QString valorIngreso(const QString& clave)
{
    if (ArchivoIngresos* a = ingresosEnCurso()) {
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

// ---- key columns ----------------------------------------------------------------------------

struct Regla {
    const char* tabla;
    const char* claves;
};

QStringList divide(const char* claves)
{
    return QString::fromLatin1(claves).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool buscaEn(const QString& t, std::initializer_list<Regla> reglas, QStringList& out)
{
    for (const Regla& r : reglas) {
        if (igual(t, QString::fromLatin1(r.tabla))) {
            out = divide(r.claves);
            return true;
        }
    }
    return false;
}

bool esUno(const QString& t, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres) {
        const QLatin1String nombre(n);
        if (nombre.size() == t.size() && t.compare(nombre, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString sinSFinal(QString s)
{
    if (s.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) s.chop(1);
    return s;
}

QStringList clavesDe(const QString& tabla)
{
    const QString t = sinAdmin(tabla);
    QStringList k;
    // 1. Explicit names before any prefix rule.
    if (buscaEn(t,
                {{"V_TA_CategoriaArticulo", "IdCategoria"},
                 {"s_ta_equiv", "IDARTICULO,IDUNIDAD,IDUNIDAD_EQUIV"},
                 {"V_MA_ARTCATREL", "IDARTICULO,IDCATEGORIA"},
                 {"V_TA_INTERODBC", "Proveedor"},
                 {"AC_VENTASDIARIA", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"AC_VENTASMES", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"ta_cai", "cuenta,cai,vencimiento,tc,Sucursal,Letra"},
                 {"V_TA_Cpte", "CODIGO,TALONARIO"},
                 {"V_TA_PERCEPCION", "IDPERCEPCION"},
                 {"V_TA_RETENCIONES", "IDRETENCION"},
                 {"V_ta_PoliticaPrecios", "codigo"},
                 {"V_TA_TarifaFlete", "IdTarifaFlete"},
                 {"V_TA_UnidadNegocio", "Codigo"},
                 {"V_TA_FAMILIAS", "IdFamilia"},
                 {"V_TA_FAMILIAS_USUARIOS", "GrupoUser,IdFamilia"}},
                k))
        return k;
    // 2. Reference tables keyed "ID" + the name after "V_TA_", in the caller's letters.
    if (igual(t, QStringLiteral("V_TA_CPRA_VTA"))) return {QStringLiteral("IDCOND_CPRA_VTA")};
    if (igual(t, QStringLiteral("V_TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (igual(t, QStringLiteral("V_TA_Cajas"))) return {QStringLiteral("IDCajas")};
    if (esUno(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos", "V_TA_Tareas",
                  "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    // 3. Personnel tables: "ID" + the name from its sixth character.
    if (igual(t, QStringLiteral("P_TA_Areas"))) return {QStringLiteral("ID") + t.mid(5)};
    if (esUno(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                  "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
                  "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE",
                  "P_TA_Parentesco", "P_TA_EstadoCivil"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    if (igual(t, QStringLiteral("P_SINDICATOS"))) return {QStringLiteral("IdSindicato")};
    if (igual(t, QStringLiteral("P_TA_Funciones"))) return {QStringLiteral("IDFunciones")};
    // 4. TA_ reference tables keyed by their name.
    if (igual(t, QStringLiteral("TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (esUno(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(3))};
    // 5. Further explicit names.
    if (buscaEn(t,
                {{"P_MA_Clientes", "IDCLIENTE"},
                 {"TA_Cpte", "CODIGO,DESCRIPCION"},
                 {"V_MA_ARTICULOS", "IDARTICULO"},
                 {"MA_ARTICULOS", "IDARTICULO,DESCRIPCION"},
                 {"MA_MODELOS", "TIPO_REG,NOMBRE,SECUENCIA"},
                 {"MA_CHOFERES", "CODIGO,NOMBRES"},
                 {"MA_DESTINATARIOS", "CODIGO,NOMBRE"},
                 {"MA_VEHICULOS", "PATENTE,MODELO"},
                 {"MA_CONTACTOS_CUENTAS", "IDCONTACTO,CUENTA"},
                 {"MA_CONTACTOS", "IDCONTACTO"},
                 {"MV_EJERCICIOS", "PERIODO"},
                 {"TA_USUARIOS", "NOMBRE,GRUPO"},
                 {"MV_APLICACION", "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"},
                 {"MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
                 {"MV_ASIENTOSCCOSTO", "PERIODO,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,TIPO_REG"},
                 {"MA_CUENTASCCOSTO", "CODIGO,CCOSTO"},
                 {"MA_CUENTASCCOSTO_UNEG", "CODIGO,CCOSTO,UNEGOCIO"},
                 {"MA_CUENTAS_CCDIST", "ID"},
                 {"TA_REPORTES", "NOMBRE"}},
                k))
        return k;
    const QString p3 = t.left(3).toUpper();
    const QString p6 = t.left(6).toUpper();
    // 6. Any other TA_ table: CODIGO unless named here.
    if (p3 == QLatin1String("TA_")) {
        if (buscaEn(t,
                    {{"ta_configuracion", "Clave"},
                     {"ta_cotizacion", "FECHA_HORA"},
                     {"ta_config_form", "Formulario,Usuario,TipoObjeto,Nombre"},
                     {"TA_CONFIG_IMP_CPTE", "tc,letra,usuario"},
                     {"TA_LOGOS", "IDLOGO"},
                     {"ta_cuentasiva", "CFI_IVARI"},
                     {"ta_menu", "Menu,Clave"},
                     {"TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
                     {"TA_TAREAS", "USUARIO,SISTEMA,TAREA"},
                     {"TA_VISTAS", "Nombre,Campo,TipoVista"},
                     {"TA_MONEDAS_BILLETE", "CUENTA,DENOMINACION"}},
                    k))
            return k;
        return {QStringLiteral("CODIGO")};
    }
    // 7. Any other MA_ table, by its first six characters.
    if (p3 == QLatin1String("MA_")) {
        if (p6 == QLatin1String("MA_PRO") || p6 == QLatin1String("MA_VEN") || p6 == QLatin1String("MA_TRA")
            || p6 == QLatin1String("MA_AGE"))
            return {QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
        if (p6 == QLatin1String("MA_CLI")) return {QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        if (p6 == QLatin1String("MA_CON")) return {QStringLiteral("id")};
        if (p6 == QLatin1String("MA_CUE")) {
            if (buscaEn(t,
                        {{"MA_CUENTAS_USUARIOS", "GrupoUser,Cuenta"},
                         {"MA_CUENTAS", "codigo"},
                         {"MA_CUENTASSUC", "CODIGO,SUCURSAL"},
                         {"MA_CUENTAS_AUTOCPTES", "CUENTA,SUCURSALCUENTA"},
                         {"MA_CUENTAS_SALDOS", "CUENTA,IDVENDEDOR"}},
                        k))
                return k;
            return {QStringLiteral("CODIGO")};
        }
        if (p6 == QLatin1String("MA_EST")) return {QStringLiteral("ID")};
        if (buscaEn(t,
                    {{"MA_ClavePIN", "CUENTA,MOTIVO,FECHASOLICITUD"},
                     {"MA_SUBDIARIOSCOMPROBANTES", "SUBDIARIO,TC"},
                     {"MA_CALENDARIO", "FECHA"},
                     {"MA_CASH_CONTROL", "ID"},
                     {"MA_CASH-DETALLE", "ID"},
                     {"MA_CASH_PROYECTADO", "ID"},
                     {"MA_CASH_CTAS_PRINCIPALES", "ID"},
                     {"MA_CASH-GRUPO", "CODIGO_CASH"}},
                    k))
            return k;
        return {QStringLiteral("Codigo")};
    }
    // 8. Bracketed MA_ names.
    if (p3 == QLatin1String("[MA")) {
        if (p6 == QLatin1String("[MA_CA")) return {QStringLiteral("Codigo"), QStringLiteral("nombre")};
        return {};
    }
    // 9. Any other MV_ table.
    if (p3 == QLatin1String("MV_")) {
        if (p6 == QLatin1String("MV_PRO")) return {QStringLiteral("ID"), QStringLiteral("ASUNTO")};
        if (p6 == QLatin1String("MV_AGE")) return {QStringLiteral("ID")};
        return {};
    }
    // 10. The remaining explicit names.
    if (buscaEn(t,
                {{"v_ta_input_compras", "IdMotivoCpra,CondIva"},
                 {"v_ta_input_ventas", "IdMotivoVta,CondIva"},
                 {"v_ta_colores", "Color"},
                 {"v_ta_ctrl_chequeras", "idbanco,Serie,Talonario"},
                 {"v_ta_cuentascomision", "id"},
                 {"v_ta_interfaces", "nombre"},
                 {"V_TA_Interfaces_Detalle", "INTERFACE,NOMBRE_CAMPO"},
                 {"V_TA_Interfaces_asignacionCampos", "INTERFACE,CAMPO_ORIGEN,CAMPO_TABLA,TABLA_ORIGEN,CAMPO"},
                 {"V_TA_Interfaces_EquiSueldo", "TIPO,SECUENCIA"},
                 {"V_TA_Interfaces_Equivalencia", "INTERFACE,CAMPO_ORIGEN,CAMPO"},
                 {"V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE,CAMPO"},
                 {"v_ta_vendedores", "idvendedor"},
                 {"v_ta_vendedorescm", "idvendedor"},
                 {"P_MA_FAMILIAR", "IDEMPRESA,LEGAJO,APELLIDO,NOMBRE"},
                 {"P_MA_LEGAJOS", "IDEMPRESA,LEGAJO"},
                 {"V_MA_INSUMOS", "IDARTICULO,IDARTICULOINSUMO"},
                 {"V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"},
                 {"V_MA_PRECIOSCAB", "IDLISTA,TIPOLISTA"},
                 {"V_MV_STATUS", "TC,IDCOMPROBANTE,IDTAREA,FECHAHORA"},
                 {"V_MV_CPTE", "TC,IDCOMPROBANTE,IDCOMPLEMENTO"},
                 {"V_MV_CPTE_ELECTRONICOS", "TC,IDCOMPROBANTE,IDREQUERIMIENTO"},
                 {"V_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA"},
                 {"V_MV_CPTEACCIONES", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO_ACCION,FECHAHORA,SYSTEMUSER"},
                 {"V_MV_CPTEDOC", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,DOCUMENTO"},
                 {"V_MV_CPTEENCOMISION", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,IMPORTE"},
                 {"V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"},
                 {"V_MV_CPTETAREAS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,SECUENCIA"},
                 {"V_MV_CPTETERCEROS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,DETALLE"},
                 {"C_MV_CPTE", "TC,IDCOMPROBANTE,CUENTA"},
                 {"C_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,CUENTA,TIPO_OBS,SECUENCIA"},
                 {"C_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,CUENTA,IDARTICULO,CANTIDAD"},
                 {"C_MV_CPTETAREAS", "TC,IDCOMPROBANTE,CUENTA,IDTAREA,HORAS"},
                 {"P_MV_CTROLHORARIOS", "IDEMPRESA,LEGAJO,FECHAOPERATIVA"},
                 {"P_MV_LIQUIDACIONES", "EMPRESA,NRO_LiQ,LEGAJO,PRIORIDAD,CONCEPTO"},
                 {"P_MV_LIQUIDACIONESCAB", "EMPRESA,NRO_LiQ,LEGAJO"},
                 {"Trompel", "COMANDA,IDCOMPROBANTE,IDCOMPROBANTEG"},
                 {"V_MV_PRECIOSHIS", "FECHAHORA,IDARTICULO,USUARIO"},
                 {"V_MV_STOCK", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO,CUENTAPROVEEDOR"}},
                k))
        return k;
    return {};
}

// ---- table families ---------------------------------------------------------------------------

enum class Familia { Ninguna, Articulos, Precios, Cuentas, CuentasFilas, Tablas, Configuracion };

Familia familiaDe(const QString& tabla, bool sentencias)
{
    const QString t = sinAdmin(tabla);
    if (esUno(t, {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"})) return Familia::Articulos;
    if (esUno(t, {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"})) return Familia::Precios;
    if (esUno(t, {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES"})) return Familia::Cuentas;
    if (sentencias) return Familia::Ninguna;
    if (esUno(t, {"MA_CUENTASADIC", "MA_CLAVEPIN"})) return Familia::CuentasFilas;
    if (esUno(t, {"TA_CCOSTO",         "TA_CONDIVA",        "TA_CUENTASIVA",     "TA_ESTADOS",
                  "TA_MONEDAS",        "TA_PAISES",         "TA_TAREAS",         "TA_TIPODOCUMENTO",
                  "TA_TIPOVEHICULO",   "TA_USUARIOS",       "V_TA_BANCOS",       "V_TA_CAJAS",
                  "V_TA_CATEGORIA",    "V_TA_COLORES",      "V_TA_CPRA_VTA",     "V_TA_CPRA_VTADIAS",
                  "V_TA_DEPOSITO",     "V_TA_FAMILIAS",     "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
                  "V_TA_MOTIVOCPRA",   "V_TA_MOTIVOVTA",    "V_TA_MOTIVOSTOCK",  "V_TA_PERCEPCION",
                  "V_TA_ORIGEN",       "V_TA_RUBROS",       "V_TA_STATUS",       "V_TA_TAREAS",
                  "V_TA_TECNICOS",     "V_TA_UNIDAD",       "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}))
        return Familia::Tablas;
    if (igual(t, QStringLiteral("TA_CONFIGURACION"))) return Familia::Configuracion;
    return Familia::Ninguna;
}

// True when the point of sale of this row is left out for the family (a Null flag is false).
bool exceptuado(const Recordset& rs, Familia f)
{
    QString columna;
    switch (f) {
    case Familia::Articulos: columna = QStringLiteral("OL_ExceptoArticulos"); break;
    case Familia::Precios: columna = QStringLiteral("OL_ExceptoPrecios"); break;
    case Familia::Cuentas:
    case Familia::CuentasFilas: columna = QStringLiteral("OL_ExceptoCuentas"); break;
    case Familia::Tablas: columna = QStringLiteral("OL_ExceptoTablas"); break;
    default: return false;
    }
    if (!rs.hasField(columna)) return false;
    const QVariant v = rs.field(columna);
    if (v.isNull()) return false;
    return ModFormato::EsVerdadero(textoCampo(v));
}

// ---- one replication at a time ------------------------------------------------------------------

// A replication asked for while another walks its targets (window events run in the middle of
// one) is kept and run when the running one has ended, in the order asked.
void enTurno(std::function<void()> trabajo)
{
    Estado& e = estado();
    if (e.enCurso) {
        e.pendientes.push_back(std::move(trabajo));
        return;
    }
    e.enCurso = true;
    try {
        trabajo();
        while (!e.pendientes.empty()) {
            std::function<void()> siguiente = std::move(e.pendientes.front());
            e.pendientes.pop_front();
            siguiente();
        }
    } catch (...) {
        e.enCurso = false;
        e.pendientes.clear();
        throw;
    }
    e.enCurso = false;
}

// The routine leaves (an answer other than retry or ignore).
struct Salir {};

// Runs one step under the error treatment: retry runs it again, ignore goes on, any other
// answer leaves the routine.
void paso(const std::function<void()>& f, const QString& rutina)
{
    for (;;) {
        try {
            f();
            return;
        } catch (const ProgramTerminated&) {
            throw;
        } catch (const Salir&) {
            throw;
        } catch (...) {
            const ProgramError e = ToProgramError(std::current_exception(), rutina);
            const int r = ModErrores::MuestraError(e, std::nullopt, rutina);
            if (r == MsgBoxResult::Retry) continue;
            if (r == MsgBoxResult::Ignore) return;
            throw Salir{};
        }
    }
}

QString nombreBasePrincipal()
{
    DB_Dll& db = ModGlobal::gDB();
    if (db.EsSqlite()) return QFileInfo(db.gDBName).completeBaseName();
    return db.gDBName;
}

// Where a failure is recorded: the program, the target's server and its database.
QString proceso(const QString& servidor, const QString& base)
{
    return ModGlobal::NombreEjecutable() + QStringLiteral("/") + servidor + QStringLiteral("/") + base;
}

// The first error the target connection holds after a statement; false when it ran.
bool errorDestino(DB_Dll& d, QString& descripcion, long& nativo)
{
    if (d.gCnn && !d.gCnn->errors().isEmpty()) {
        descripcion = d.gCnn->errors().first().description;
        nativo = d.gCnn->errors().first().nativeError;
        return true;
    }
    if (d.FalloUltimaSentencia) {
        descripcion = d.UltimoError.description();
        nativo = d.UltimoError.nativeError() ? d.UltimoError.nativeError() : d.UltimoError.number();
        return true;
    }
    return false;
}

// A target to serve.
struct Destino {
    QString servidor;
    QString base;
    QString usuario;
    QString flags; // insert, update, delete allowed ("1" each)
    bool grupo = false;
    // A point of sale: its V_TA_TPV row's values, and the pending flags of the table's family.
    QString codigo;
    QString descripcion;
    QString servidorTpv; // Server as stored
    QString baseTpv;     // Dbname as stored
    QStringList banderas;
    bool baja = false;              // BAJA not 0: no row copies
    std::set<Familia> exceptuadas;  // families its exception flags leave out
    QString clave() const
    {
        return grupo ? QStringLiteral("GRP|") + base.toUpper() : QStringLiteral("TPV|") + codigo.trimmed();
    }
};

// Result of the connection to a target.
bool conecta(Destino& d)
{
    ConectaGrupoEmpresas(d.servidor, d.base, d.usuario);
    return abierta(gDBDestino());
}

const long ErrSinConexion = -1;
const long ErrPendiente = -2; // AUX_ERR.Error of a pending mark

// ---- what each target missed ----------------------------------------------------------------
//
// Before a change is sent, every target it goes to is marked pending in the main database: the
// V_TA_TPV flags of the table's family raised and an AUX_ERR row naming the target. A target's
// mark is taken away only once it committed the change (at the end of the run when one is
// open), so a run cut short by a killed process, an unreachable, refusing or vanished target
// leaves marked every target that did not get everything.

QString condicionCodigo(const QString& codigo)
{
    return QStringLiteral(" WHERE LTRIM(CODIGO) = ") + DB_Dll::SQLValue(codigo.trimmed(), QStringLiteral("'"));
}

QStringList banderasDe(const QString& tabla, Familia f)
{
    switch (f) {
    case Familia::Articulos: return {QStringLiteral("PEND_ARTICULOS")};
    case Familia::Precios: return {QStringLiteral("PEND_PRECIOS")};
    case Familia::Cuentas:
    case Familia::CuentasFilas:
        return {igual(sinAdmin(tabla), QStringLiteral("VT_PROVEEDORES")) ? QStringLiteral("PEND_PROVEEDORES")
                                                                         : QStringLiteral("PEND_CLIENTES")};
    case Familia::Tablas:
    case Familia::Configuracion: return {QStringLiteral("PEND_TABLAS")};
    default: return {};
    }
}

QString nombreDestino(const Destino& d)
{
    return d.base + (d.descripcion.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + d.descripcion.trimmed() + QStringLiteral(")"));
}

// What a pending mark keeps to send the change again: after the change's own text, a line
// "-- replica: " with a JSON object: "tipo" "fila" (table, operation, key values, condition) or
// "lote" (table and batch) for one change; "corrida" for a run of many changes, naming its
// journal and the first entry the target is owed ("desde"); "rechazado" for what the target
// refused, which is not sent again. Besides, the flags the mark raised ("banderas"), the entries
// of a run the target refused ("rechazados") and the process that wrote it ("instancia").
const QString kReplica = QStringLiteral("\r\n-- replica: ");

QString Q(const QString& texto)
{
    return DB_Dll::SQLValue(texto, QStringLiteral("'"));
}

QJsonObject leeReplica(const QString& sql)
{
    const int i = sql.lastIndexOf(kReplica);
    if (i < 0) return {};
    return QJsonDocument::fromJson(sql.mid(i + kReplica.size()).toUtf8()).object();
}

QList<qlonglong> ids(const QJsonValue& v)
{
    QList<qlonglong> l;
    for (const QJsonValue& x : v.toArray()) l << qlonglong(x.toInteger());
    return l;
}

QJsonArray arregloIds(const QList<qlonglong>& l)
{
    QJsonArray a;
    for (qlonglong x : l) a.append(x);
    return a;
}

bool claveValida(const QString& clave)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
    return forma.match(clave).hasMatch();
}

// ---- the run's journal ----------------------------------------------------------------------
//
// A run of many changes writes each change, before any target is sent it, as an entry of
// AUX_REPLICAS under the run's key. A target's mark then names the first entry it is owed; the
// entries no mark needs any longer go when the run ends or a target caught up.

void anotaEnDiario(const QJsonObject& replica)
{
    Estado& e = estado();
    e.cambio = 0;
    if (e.sinDiario) return;
    DB_Dll& m = ModGlobal::gDB();
    if (e.corrida.isEmpty()) e.corrida = QUuid::createUuid().toString(QUuid::Id128);
    m.EjecutaConsultaSQL(QStringLiteral("INSERT INTO AUX_REPLICAS (CORRIDA, sql) VALUES (") + Q(e.corrida)
                         + QStringLiteral(", ") + Q(QString::fromUtf8(QJsonDocument(replica).toJson(QJsonDocument::Compact)))
                         + QStringLiteral(")"));
    // A main database without the journal: the run's marks name their first change only, and
    // what the targets missed is left to their own catch-up (the pending flags).
    if (m.FalloUltimaSentencia || !m.gCnn) {
        e.sinDiario = true;
        return;
    }
    e.cambio = m.gCnn->lastIdentity().toLongLong();
}

// Drops the entries of a run that no mark of a target needs: below the lowest "desde" of its
// marks, and not refused by a target (those stay with their mark).
void limpiaDiario(const QString& corrida)
{
    if (!claveValida(corrida)) return;
    DB_Dll& m = ModGlobal::gDB();
    try {
        RecordsetPtr rs;
        m.AbrirRecordset(QStringLiteral("SELECT sql FROM AUX_ERR WHERE Error = -2 AND sql LIKE ")
                             + Q(QStringLiteral("%") + corrida + QStringLiteral("%")),
                         rs);
        bool hayDesde = false;
        qlonglong minimo = 0;
        QStringList quedan;
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
            const QJsonObject r = leeReplica(textoCampo(rs->value(0)));
            if (r.value(QStringLiteral("corrida")).toString() != corrida) continue;
            const qlonglong desde = r.value(QStringLiteral("desde")).toInteger();
            if (r.value(QStringLiteral("tipo")).toString() == QLatin1String("corrida") && desde > 0) {
                minimo = hayDesde ? std::min(minimo, desde) : desde;
                hayDesde = true;
            }
            for (qlonglong id : ids(r.value(QStringLiteral("rechazados")))) quedan << QString::number(id);
        }
        m.CierraRecordset(rs);
        QString sql = QStringLiteral("DELETE FROM AUX_REPLICAS WHERE CORRIDA = ") + Q(corrida);
        if (hayDesde) sql += QStringLiteral(" AND ID < ") + QString::number(minimo);
        if (!quedan.isEmpty()) sql += QStringLiteral(" AND ID NOT IN (") + quedan.join(QLatin1Char(',')) + QStringLiteral(")");
        m.EjecutaConsultaSQL(sql);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

// ---- marks ------------------------------------------------------------------------------------

// The replay part of a mark: as the run goes on (final false) a run's mark names the first entry
// not known to be committed at the target; at its end, what the target is owed and refused.
QJsonObject replicaDe(const Marca& mk, bool final)
{
    Estado& e = estado();
    QJsonObject r;
    if (mk.enCorrida) {
        if (e.corrida.isEmpty() || e.sinDiario) {
            // Without a journal the run's changes cannot be sent again.
            r.insert(QStringLiteral("tipo"), QStringLiteral("corrida"));
        } else {
            const qlonglong desde = final ? mk.desde : (mk.desde ? std::min(mk.desde, mk.guardado) : mk.guardado);
            r.insert(QStringLiteral("tipo"), desde > 0 ? QStringLiteral("corrida") : QStringLiteral("rechazado"));
            r.insert(QStringLiteral("corrida"), e.corrida);
            if (desde > 0) r.insert(QStringLiteral("desde"), desde);
            if (!mk.rechazados.isEmpty()) r.insert(QStringLiteral("rechazados"), arregloIds(mk.rechazados));
        }
    } else if (final && mk.rechazado) {
        r.insert(QStringLiteral("tipo"), QStringLiteral("rechazado"));
        r.insert(QStringLiteral("cambio"), mk.replica);
    } else {
        r = mk.replica;
    }
    r.insert(QStringLiteral("banderas"), QJsonArray::fromStringList(mk.banderas));
    r.insert(QStringLiteral("instancia"), InstanciaProceso::Clave());
    return r;
}

QString textoMarca(const Marca& mk, bool final)
{
    return mk.que + kReplica + QString::fromUtf8(QJsonDocument(replicaDe(mk, final)).toJson(QJsonDocument::Compact));
}

QString textoPendiente(const QString& nombre)
{
    return QStringLiteral("Pendiente: la base de datos ") + nombre + QStringLiteral(" no recibio todavia este cambio.");
}

// Writes a mark's AUX_ERR row again: its whole text (the change and its replay part), and its
// description when given.
void actualizaMarca(qlonglong id, const QString& texto, const QString& descripcion = QString())
{
    if (!id) return;
    try {
        ModGlobal::gDB().EjecutaConsultaSQL(
            QStringLiteral("UPDATE AUX_ERR SET sql = ") + Q(texto)
            + (descripcion.isEmpty() ? QString()
                                     : QStringLiteral(", Descripcion = ") + Q(gExtUtil().CortaTexto(descripcion, 250)))
            + QStringLiteral(" WHERE ID = ") + QString::number(id));
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

void guardaMarca(const Marca& mk, bool final, const QString& descripcion = QString())
{
    actualizaMarca(mk.idAux, textoMarca(mk, final), descripcion);
}

QString textoRechazado(const QString& nombre, const QString& error)
{
    return QStringLiteral("Rechazado: la base de datos ") + nombre
        + QStringLiteral(" rechazo este cambio y no se le envia de nuevo: ") + error;
}

// How far a run goes between two writes of a target's progress into its mark: a run cut short
// sends again at most this many changes that had reached the target.
const qlonglong kAvanceGuardado = 100;

// Marks every target of a change pending, in one transaction of the main database, before the
// first of them is served; in a run, the change is written to the run's journal first. Never
// stops the replication: a mark that cannot be written is lost.
void marcaPendientes(const QList<Destino>& destinos, const QString& que, const QJsonObject& replica)
{
    Estado& e = estado();
    DB_Dll& m = ModGlobal::gDB();
    e.cambio = 0;
    // Nowhere to go: nothing to mark, and no transaction for it.
    if (destinos.isEmpty()) return;
    const bool propia = m.gCnn && m.gCnn->isOpen() && !m.gCnn->inTransaction();
    try {
        if (propia) m.gCnn->beginTransaction();
        if (e.corridas > 0 && !destinos.isEmpty()) anotaEnDiario(replica);
        for (const Destino& d : destinos) {
            Marca& mk = e.marcas[d.clave()];
            if (mk.proceso.isEmpty()) {
                mk.proceso = proceso(d.servidor, d.base);
                mk.codigo = d.grupo ? QString() : d.codigo;
                mk.nombre = nombreDestino(d);
            }
            bool cambiada = false;
            QStringList nuevas;
            for (const QString& b : d.banderas)
                if (!d.grupo && !mk.vistas.contains(b)) nuevas << b;
            if (!nuevas.isEmpty()) {
                mk.vistas << nuevas;
                // Only a flag that was down is this run's to take down again.
                RecordsetPtr rs;
                m.AbrirRecordset(QStringLiteral("SELECT ") + nuevas.join(QStringLiteral(", "))
                                     + QStringLiteral(" FROM V_TA_TPV") + condicionCodigo(d.codigo),
                                 rs);
                // A flag a copy still waiting to be sent raised is shared with it: the last of
                // them to be served takes it down.
                const auto enEspera = e.banderasEnEspera.find(d.clave());
                auto propia = [&](const QString& b) {
                    return enEspera != e.banderasEnEspera.end() && enEspera->second.count(b) > 0;
                };
                QStringList sube;
                if (rs && rs->isOpen() && !rs->eof())
                    for (const QString& b : nuevas)
                        if (gExtUtil().ValorLong(textoCampo(rs->field(b))) == 0 || propia(b)) {
                            sube << b + QStringLiteral(" = 1");
                            mk.banderas << b;
                        }
                m.CierraRecordset(rs);
                if (!sube.isEmpty()) {
                    m.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET ") + sube.join(QStringLiteral(", "))
                                         + condicionCodigo(d.codigo));
                    cambiada = true;
                }
            }
            if (mk.idAux == 0) {
                mk.que = que;
                mk.enCorrida = e.corridas > 0;
                mk.guardado = e.cambio;
                if (!mk.enCorrida) mk.replica = replica;
                ModErrores::RegistraErrorSQL(textoMarca(mk, false), mk.proceso, ErrPendiente, textoPendiente(mk.nombre));
                // The row just added on the main connection.
                if (m.gCnn) mk.idAux = m.gCnn->lastIdentity().toLongLong();
                continue;
            }
            // A run's progress at a target that takes every change, now and then, so that a cut
            // run does not send it everything again.
            if (mk.enCorrida && e.cambio && !mk.desde && e.cambio - mk.guardado >= kAvanceGuardado) {
                mk.guardado = e.cambio;
                cambiada = true;
            }
            if (cambiada) guardaMarca(mk, false);
        }
        if (propia) m.gCnn->commitTransaction();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        try {
            if (propia && m.gCnn && m.gCnn->inTransaction()) m.gCnn->rollbackTransaction();
        } catch (...) {
        }
    }
}

// Takes a mark away: its AUX_ERR row, and the flags it raised unless another mark of the same
// target (another change it missed, or one of another station) is still pending.
void quitaMarca(const QString& codigo, const QString& procesoMarca, qlonglong idAux, const QStringList& banderas)
{
    DB_Dll& m = ModGlobal::gDB();
    // The row and the flags go together, in one commit (or in the caller's transaction).
    bool propia = false;
    try {
        if (m.gCnn && m.gCnn->isOpen() && !m.gCnn->inTransaction()) {
            m.gCnn->beginTransaction();
            propia = true;
        }
        if (idAux) m.EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_ERR WHERE ID = ") + QString::number(idAux));
        if (!codigo.isEmpty() && !banderas.isEmpty()) {
            QStringList baja;
            for (const QString& b : banderas) baja << b + QStringLiteral(" = 0");
            m.EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET ") + baja.join(QStringLiteral(", "))
                                 + condicionCodigo(codigo)
                                 + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM AUX_ERR WHERE Proceso = ")
                                 + Q(procesoMarca) + QStringLiteral(" AND Error = ")
                                 + QString::number(ErrPendiente) + QStringLiteral(")"));
        }
        if (propia && m.gCnn->inTransaction()) m.gCnn->commitTransaction();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        try {
            if (propia && m.gCnn && m.gCnn->inTransaction()) m.gCnn->rollbackTransaction();
        } catch (...) {
        }
    }
}

void quitaMarca(const Marca& mk)
{
    quitaMarca(mk.codigo, mk.proceso, mk.idAux, mk.banderas);
}

Marca& marcaDe(const Destino& d)
{
    return estado().marcas[d.clave()];
}

// A target's failures before a change is sent to it, to tell afterwards how the change went.
struct Cuenta {
    int fallos = 0;
    int rechazos = 0;
};

Cuenta cuentaDe(const Destino& d)
{
    const Marca& mk = marcaDe(d);
    return {mk.fallos, mk.rechazos};
}

// A change that did not reach a target, by no refusal of its: it is to be sent again.
void sinEnviar(const Destino& d)
{
    Estado& e = estado();
    Marca& mk = marcaDe(d);
    mk.fallo = true;
    ++mk.fallos;
    if (mk.enCorrida && !mk.desde) mk.desde = e.cambio;
}

// After a change was sent to a target (or could not be): outside a run the target that took it
// loses its mark now; in a run what it missed is noted on its mark: from a target that could not
// be reached or written on, every change of the run from this one on; a refused change alone.
void enviado(const Destino& d, const Cuenta& antes)
{
    Estado& e = estado();
    const auto it = e.marcas.find(d.clave());
    if (it == e.marcas.end()) return;
    Marca& mk = it->second;
    if (mk.fallos == antes.fallos) {
        if (e.corridas > 0 || mk.fallo) return;
        // A row copy's mark goes with the other targets' at the end of the replication, in one
        // commit: sent again after a cut, a row copy changes nothing where it had landed. A
        // batch's mark goes at once, so that a target that took it is never sent it again.
        if (mk.replica.value(QStringLiteral("tipo")).toString() == QLatin1String("fila")) return;
        quitaMarca(mk);
        e.marcas.erase(it);
        return;
    }
    const bool rechazo = !mk.fuera && mk.rechazos > antes.rechazos;
    if (!mk.enCorrida) {
        mk.rechazado = rechazo;
        return;
    }
    if (!rechazo) {
        if (!mk.desde) mk.desde = e.cambio;
    } else if (e.cambio && !mk.rechazados.contains(e.cambio)) {
        mk.rechazados << e.cambio;
    }
}

// The end of the outermost replication or run: the targets that got everything lose their mark;
// the others' marks say what they are owed. A change a target refused stays marked, its mark
// saying so, and is not sent again by the next replications, which would only be refused again.
void finCorrida()
{
    Estado& e = estado();
    std::map<QString, Marca> marcas;
    marcas.swap(e.marcas);
    // Every mark's end in one transaction of the main database: one commit, whatever the number
    // of targets. A mark whose removal does not land stays, and its change is sent again.
    DB_Dll& m = ModGlobal::gDB();
    bool propia = false;
    try {
        if (!marcas.empty() && m.gCnn && m.gCnn->isOpen() && !m.gCnn->inTransaction()) {
            m.gCnn->beginTransaction();
            propia = true;
        }
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    for (const auto& [clave, mk] : marcas) {
        if (!mk.fallo) {
            quitaMarca(mk);
            continue;
        }
        const bool rechazo = mk.enCorrida ? !mk.desde && !mk.rechazados.isEmpty() : mk.rechazado;
        if (rechazo)
            guardaMarca(mk, true, textoRechazado(mk.nombre, mk.error));
        else if (mk.enCorrida)
            guardaMarca(mk, true);
    }
    limpiaDiario(e.corrida);
    try {
        if (propia && m.gCnn && m.gCnn->inTransaction()) m.gCnn->commitTransaction();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        try {
            if (m.gCnn && m.gCnn->inTransaction()) m.gCnn->rollbackTransaction();
        } catch (...) {
        }
    }
    e.corrida.clear();
    e.cambio = 0;
    e.sinDiario = false;
}

// One replication, or one open run, nested in the others.
class Nivel {
public:
    Nivel() { ++estado().niveles; }
    ~Nivel()
    {
        if (--estado().niveles > 0) return;
        try {
            finCorrida();
        } catch (...) {
        }
    }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;
};

// A failure at a target: recorded, and shown when the operator was not told yet in this run.
// Fuera leaves the target out for the rest of the run; a failure that is not is a refusal.
void falla(const Destino& d, const QString& sql, long nativo, const QString& descripcion, const QString& mensaje,
           bool fuera, int estilo = MsgBoxStyle::Critical, const QString& titulo = QStringLiteral("Atencion"))
{
    Marca& mk = marcaDe(d);
    mk.fallo = true;
    ++mk.fallos;
    if (fuera) {
        mk.fuera = true;
    } else {
        ++mk.rechazos;
        mk.error = descripcion;
    }
    ModErrores::RegistraErrorSQL(sql, proceso(d.servidor, d.base), nativo, descripcion);
    if (mk.avisado || mensaje.isEmpty()) return;
    mk.avisado = true;
    gDisplay().CartelCerrar();
    MsgBox(mensaje, estilo, titulo);
}

// A change the replication itself cannot send (no key column for a value, no condition): it is
// recorded as the target's refusal would be, without a message.
void noReplicable(const Destino& d, const QString& sql, const QString& descripcion)
{
    Marca& mk = marcaDe(d);
    mk.fallo = true;
    ++mk.fallos;
    ++mk.rechazos;
    mk.error = descripcion;
    ModErrores::RegistraErrorSQL(sql, proceso(d.servidor, d.base), ErrSinConexion, descripcion);
}

const long ErrArchivoDesaparecido = -3;

QString textoDesaparecida(const Destino& d)
{
    return QStringLiteral("El archivo de la base de datos ") + nombreDestino(d)
        + QStringLiteral(" fue borrado o reemplazado mientras se la actualizaba: no se escribio en ella y queda "
                         "pendiente de actualizar.");
}

// Before a write at the target: false when it is left out, or when its file is no longer the
// file the connection opened (reported once, never written).
bool puedeEscribir(const Destino& d, const QString& sql)
{
    if (marcaDe(d).fuera) return false;
    if (const AlConfirmar& f = estado().alConfirmar) f(d.base, false);
    if (MismoArchivo(gDBDestino())) return true;
    falla(d, sql, ErrArchivoDesaparecido, textoDesaparecida(d), textoDesaparecida(d), true);
    return false;
}

void escrito(const Destino& d)
{
    if (const AlConfirmar& f = estado().alConfirmar) f(d.base, true);
}

// A write the target refused. A read-only or unreachable target, one whose file vanished or
// that is locked by another writer past the wait, could not be written now: it is left out for
// the rest of the run and gets the change later. Another refusal is recorded each time and shown
// once.
void rechazado(const Destino& d, const QString& sql, long nativo, const QString& descripcion, const QString& prefijo,
               bool conServidor = true, int estilo = MsgBoxStyle::Critical)
{
    if (!MismoArchivo(gDBDestino())) {
        falla(d, sql, ErrArchivoDesaparecido, textoDesaparecida(d), textoDesaparecida(d), true);
        return;
    }
    const bool perdido = nativo == 3906 || nativo == 11 || nativo == 1222 || nativo == 1205 || !abierta(gDBDestino());
    falla(d, sql, nativo, descripcion,
          prefijo + descripcion + CRLF + QStringLiteral("No se pudo actualizar la base de datos ") + d.base
              + (conServidor ? QStringLiteral(" Server: ") + d.servidor : QString()),
          perdido, estilo);
}

// ---- row replication --------------------------------------------------------------------------

struct Fila {
    QString tabla;
    long operacion = 0;
    QStringList valores; // six ready literals
    QString condicion;
};


void trabajoFila(const Fila& f, Destino d)
{
    const QString rutina = QStringLiteral("ActualizaGEmpresas");
    DB_Dll& principal = ModGlobal::gDB();

    bool conectado = false;
    paso([&] { conectado = conecta(d); }, rutina);
    // The target's own kept connection, now gDBDestino.
    DB_Dll& destino = gDBDestino();
    if (!conectado) {
        // Only the company-group database gets here: a point of sale was tested just before.
        const QString texto = QStringLiteral("No se pudo conectar a la base de datos ") + d.base;
        falla(d, QStringLiteral("ActualizaGEmpresas ") + f.tabla, ErrSinConexion, texto,
              texto + CRLF + QStringLiteral("No se pudo actualizar la base de datos ") + d.base
                  + QStringLiteral(" Server: ") + d.servidor,
              true);
        return;
    }

    QStringList claves;
    paso([&] { claves = CamposClaveTabla(f.tabla); }, rutina);
    // The article forms delete the draft rows of an article by its code.
    if (claves.value(0).isEmpty() && igual(f.tabla, QStringLiteral("V_MA_PRECIOS_BORRADOR")))
        claves[0] = QStringLiteral("IDARTICULO");

    QString columnas;
    paso(
        [&] {
            QString tipos;
            columnas = VerificaCampos(f.tabla, destino, QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                                      QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION"), false, tipos,
                                      QStringLiteral("OBSERVACIONES"));
        },
        rutina);

    // The condition: the caller's text, then every key value given.
    QString w;
    if (!f.condicion.isEmpty()) {
        if (f.condicion.contains(QStringLiteral("WHERE "), Qt::CaseInsensitive))
            w = f.condicion;
        else
            w = QStringLiteral(" WHERE ") + f.condicion;
    }
    for (int i = 0; i < 6; ++i) {
        const QString& valor = f.valores.value(i);
        if (valor.isEmpty()) continue;
        const QString k = claves.value(i);
        if (k.isEmpty()) {
            // A value that no key column takes would leave the condition unsaid.
            noReplicable(d, QStringLiteral("ActualizaGEmpresas ") + f.tabla + QStringLiteral(" ") + valor,
                         QStringLiteral("La tabla ") + f.tabla + QStringLiteral(" no tiene columna clave para el valor ")
                             + valor + QStringLiteral(": no se replica."));
            return;
        }
        w += (w.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + k + QStringLiteral(" = ") + valor;
    }

    if (f.operacion < 1 || f.operacion > 3) return;
    if (w.trimmed().isEmpty()) {
        // Without a condition the statement would reach every row of the target table.
        noReplicable(d, QStringLiteral("ActualizaGEmpresas ") + f.tabla,
                     QStringLiteral("Replicacion sin condicion rechazada: la tabla ") + f.tabla
                         + QStringLiteral(" no se copia ni se borra entera."));
        return;
    }

    if (f.operacion == 3) {
        if (d.flags.mid(2, 1) != QLatin1String("1")) return;
        const QString sql = QStringLiteral("DELETE ") + f.tabla + w;
        if (!puedeEscribir(d, sql)) return;
        paso(
            [&] {
                destino.EjecutaConsultaSQL(sql);
                QString desc;
                long nativo = 0;
                if (errorDestino(destino, desc, nativo))
                    rechazado(d, sql, nativo, desc, QString());
                else
                    escrito(d);
            },
            rutina);
        return;
    }

    // Copy: probe the target.
    QString tablaProbe = f.tabla;
    if (esUno(f.tabla, {"MA_CUENTAS", "V_TA_DEPOSITO", "MV_ASIENTOS", "V_TA_FAMILIAS", "V_TA_CAJAS"}))
        tablaProbe = QStringLiteral("@admin_") + f.tabla;
    auto sondea = [&](const QString& cond, RecordsetPtr& rs) {
        paso([&] { destino.AbrirRecordset(QStringLiteral("SELECT * FROM ") + tablaProbe + cond, rs); }, rutina);
        return rs && rs->isOpen() && !rs->eof();
    };

    // Inserts every source row that cond selects.
    auto inserta = [&](const QString& cond) {
        if (d.flags.left(1) != QLatin1String("1")) return;
        if (columnas.isEmpty()) return;
        const QStringList lista = columnas.split(QLatin1Char(','));
        RecordsetPtr fuente;
        paso(
            [&] {
                principal.AbrirRecordset(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM [")
                                             + nombreBasePrincipal() + QStringLiteral("].DBO.") + f.tabla + cond,
                                         fuente);
            },
            rutina);
        if (!fuente || !fuente->isOpen()) return;
        while (!fuente->eof() && !marcaDe(d).fuera) {
            Eventos::ProcesaEspaciado();
            QStringList valores;
            paso(
                [&] {
                    valores.clear();
                    for (int i = 0; i < fuente->fieldCount(); ++i)
                        valores << LiteralValor(fuente->value(i), fuente->columns().at(i).adoType());
                },
                rutina);
            if (valores.size() == lista.size()) {
                const QString sql = QStringLiteral("INSERT INTO ") + f.tabla + QStringLiteral("(") + columnas
                    + QStringLiteral(") ") + QStringLiteral(" VALUES (") + valores.join(QLatin1Char(','))
                    + QStringLiteral(")");
                if (!puedeEscribir(d, sql)) break;
                paso(
                    [&] {
                        destino.EjecutaConsultaSQL(sql);
                        QString desc;
                        long nativo = 0;
                        if (errorDestino(destino, desc, nativo))
                            rechazado(d, sql, nativo, desc, QStringLiteral("Error en base de datos "), true,
                                      MsgBoxStyle::Information);
                        else
                            escrito(d);
                    },
                    rutina);
            }
            fuente->moveNext();
        }
        principal.CierraRecordset(fuente);
    };

    // Updates the changed columns of the target row(s) cond selects from the first source row it
    // selects; cond must name one row at each end. Closes both recordsets.
    auto actualiza = [&](RecordsetPtr& objetivo, RecordsetPtr& fuente, const QString& cond) {
        QString asignaciones;
        for (int i = 0; i < objetivo->fieldCount(); ++i) {
            const QString nombre = objetivo->fieldName(i);
            if (esUno(nombre, {"ID", "IMAGEN", "OBSERVACIONES", "DescripcionAdicional"})) continue;
            paso(
                [&] {
                    const QVariant enDestino = objetivo->value(i);
                    const QVariant enFuente = fuente->field(nombre);
                    // Compared as stored: a change of letter case, or to or from Null, is a change.
                    const bool distinto = enDestino.isNull() != enFuente.isNull()
                        || textoCampo(enDestino) != textoCampo(enFuente);
                    if (!distinto) return;
                    const int tipo = fuente->columns().at(fuente->fieldIndex(nombre)).adoType();
                    asignaciones += nombre + QStringLiteral("=") + LiteralValor(enFuente, tipo) + QStringLiteral("  , ");
                },
                rutina);
        }
        principal.CierraRecordset(fuente);
        destino.CierraRecordset(objetivo);
        if (asignaciones.isEmpty()) return;
        asignaciones = asignaciones.trimmed();
        asignaciones.chop(1);
        const QString sql = QStringLiteral("UPDATE ") + f.tabla + QStringLiteral(" SET ") + asignaciones + cond;
        if (!puedeEscribir(d, sql)) return;
        paso(
            [&] {
                destino.EjecutaConsultaSQL(sql);
                QString desc;
                long nativo = 0;
                if (errorDestino(destino, desc, nativo))
                    rechazado(d, sql, nativo, desc, QString());
                else
                    escrito(d);
            },
            rutina);
    };

    RecordsetPtr probe;
    if (!sondea(w, probe)) {
        destino.CierraRecordset(probe);
        inserta(w);
        return;
    }

    const bool insertaPermitido = d.flags.left(1) == QLatin1String("1");
    const bool actualizaPermitido = d.flags.mid(1, 1) == QLatin1String("1");
    if (!actualizaPermitido && !insertaPermitido) {
        destino.CierraRecordset(probe);
        return;
    }
    RecordsetPtr fuente;
    paso([&] { principal.AbrirRecordset(QStringLiteral("SELECT * FROM  ") + f.tabla + w, fuente); }, rutina);
    if (!fuente || !fuente->isOpen() || fuente->eof()) {
        destino.CierraRecordset(probe);
        principal.CierraRecordset(fuente);
        return;
    }

    // One row at each end: the condition names it.
    if (fuente->recordCount() == 1 && probe->recordCount() == 1) {
        if (!actualizaPermitido) {
            destino.CierraRecordset(probe);
            principal.CierraRecordset(fuente);
            return;
        }
        actualiza(probe, fuente, w);
        return;
    }

    // Several rows: each source row goes to its own target row, found by its own key values, so
    // that no target row takes the values of another.
    QStringList clavesFila;
    for (const QString& k : CamposClaveTabla(f.tabla))
        if (!k.isEmpty()) clavesFila << k;
    bool conClaves = !clavesFila.isEmpty();
    auto campoDe = [](QString k) { return k.remove(QLatin1Char('[')).remove(QLatin1Char(']')); };
    for (const QString& k : clavesFila)
        if (!fuente->hasField(campoDe(k))) conClaves = false;
    if (!conClaves) {
        if (fuente->recordCount() > 1) {
            destino.CierraRecordset(probe);
            principal.CierraRecordset(fuente);
            noReplicable(d, QStringLiteral("ActualizaGEmpresas ") + f.tabla + w,
                         QStringLiteral("La condicion elige varias filas de la tabla ") + f.tabla
                             + QStringLiteral(", que no tiene columnas clave: no se replica."));
            return;
        }
        // One source row for several target rows of a table without key: the condition is all
        // that names them.
        if (!actualizaPermitido) {
            destino.CierraRecordset(probe);
            principal.CierraRecordset(fuente);
            return;
        }
        actualiza(probe, fuente, w);
        return;
    }
    destino.CierraRecordset(probe);
    QStringList condiciones;
    paso(
        [&] {
            condiciones.clear();
            for (fuente->moveFirst(); !fuente->eof(); fuente->moveNext()) {
                QString c;
                for (const QString& k : clavesFila) {
                    const QVariant v = fuente->field(campoDe(k));
                    const int tipo = fuente->columns().at(fuente->fieldIndex(campoDe(k))).adoType();
                    c += (c.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + k
                        + (v.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ") + LiteralValor(v, tipo));
                }
                condiciones << c;
            }
        },
        rutina);
    principal.CierraRecordset(fuente);
    for (const QString& c : condiciones) {
        if (marcaDe(d).fuera) break;
        RecordsetPtr objetivo;
        if (!sondea(c, objetivo)) {
            destino.CierraRecordset(objetivo);
            inserta(c);
            continue;
        }
        if (!actualizaPermitido) {
            destino.CierraRecordset(objetivo);
            continue;
        }
        RecordsetPtr fila;
        paso([&] { principal.AbrirRecordset(QStringLiteral("SELECT * FROM  ") + f.tabla + c, fila); }, rutina);
        if (!fila || !fila->isOpen() || fila->eof()) {
            destino.CierraRecordset(objetivo);
            principal.CierraRecordset(fila);
            continue;
        }
        actualiza(objetivo, fila, c);
    }
}

// The group database's target values.
Destino destinoGrupo(bool conFlags)
{
    Destino d;
    d.grupo = true;
    d.flags = conFlags ? ModConfiguracion::Cfg(QStringLiteral("GRP_Tipos")).trimmed() : QStringLiteral("111");
    d.servidor = ModConfiguracion::Cfg(QStringLiteral("GRP_Server")).trimmed();
    d.base = ModConfiguracion::Cfg(QStringLiteral("GRP_Base")).trimmed();
    d.usuario = ModConfiguracion::Cfg(QStringLiteral("GRP_User")).trimmed();
    return d;
}

// A point of sale that did not answer the connection test: CONECTADO and the pending flags of its
// row were written by the test; the change it did not get is recorded as well, and it is left
// out for the rest of the run.
void noAlcanzado(const Destino& d, const QString& que, bool avisa)
{
    const QString texto = QStringLiteral("No se pudo conectar al Punto de ventas ") + d.descripcion.trimmed();
    falla(d, que, ErrSinConexion, texto,
          avisa ? QStringLiteral("No se pudo conectar al Punto de ventas ") + d.descripcion : QString(), true,
          MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
}

// The connection test of one point of sale, on its kept connection.
bool pruebaPuntoVenta(const Destino& d)
{
    return ConexionesRemotas::PruebaConexion(
        [&] {
            Eventos::ProcesaEspaciado();
            DB_Dll& c = conexionDestino(d.servidor, d.base, UsuarioDestino(d.base), ClaveDestino(d.base));
            if (!abierta(c)) return false;
            c.gCnn->setCommandTimeout(360);
            return true;
        },
        d.codigo);
}

Destino destinoPuntoVenta(const Recordset& rs, const QString& tabla, Familia fam)
{
    Destino d;
    d.servidorTpv = textoCampo(rs.field(QStringLiteral("Server")));
    d.baseTpv = textoCampo(rs.field(QStringLiteral("Dbname")));
    d.servidor = hostDe(d.servidorTpv.trimmed());
    d.base = d.baseTpv.trimmed();
    d.usuario = textoCampo(rs.field(QStringLiteral("Usuario")));
    d.codigo = textoCampo(rs.field(QStringLiteral("CODIGO")));
    d.descripcion = textoCampo(rs.field(QStringLiteral("Descripcion")));
    d.flags = QStringLiteral("111");
    d.banderas = banderasDe(tabla, fam);
    d.baja = gExtUtil().ValorLong(textoCampo(rs.field(QStringLiteral("BAJA")))) != 0;
    for (Familia f : {Familia::Articulos, Familia::Precios, Familia::Cuentas, Familia::CuentasFilas, Familia::Tablas})
        if (exceptuado(rs, f)) d.exceptuadas.insert(f);
    return d;
}

// The points of sale of the walk that the table's family reaches, in CODIGO order.
QList<Destino> puntosDeVenta(const QString& sql, const QString& tabla, bool sentencias,
                             const std::function<void(const std::function<void()>&)>& enPaso)
{
    QList<Destino> lista;
    DB_Dll& principal = ModGlobal::gDB();
    RecordsetPtr tpv;
    enPaso([&] { principal.AbrirRecordset(sql, tpv); });
    const Familia fam = familiaDe(tabla, sentencias);
    while (tpv && tpv->isOpen() && !tpv->eof()) {
        if (fam != Familia::Ninguna && !exceptuado(*tpv, fam)) lista << destinoPuntoVenta(*tpv, tabla, fam);
        tpv->moveNext();
    }
    principal.CierraRecordset(tpv);
    return lista;
}

QJsonObject replicaDeFila(const Fila& f)
{
    return {{QStringLiteral("tipo"), QStringLiteral("fila")},
            {QStringLiteral("tabla"), f.tabla},
            {QStringLiteral("operacion"), qint64(f.operacion)},
            {QStringLiteral("valores"), QJsonArray::fromStringList(f.valores)},
            {QStringLiteral("condicion"), f.condicion}};
}

void poneAlDia(const Destino& d);

QString textoFila(const Fila& f)
{
    return QStringLiteral("ActualizaGEmpresas ") + f.tabla + QStringLiteral(" ") + QString::number(f.operacion)
        + QStringLiteral(" ") + f.valores.join(QLatin1Char(' ')).trimmed() + QStringLiteral(" ") + f.condicion;
}

// The targets of a row copy: the points of sale of its table's family, then the company-group
// database when the table goes there.
QList<Destino> destinosFila(const Fila& f)
{
    const QString rutina = QStringLiteral("ActualizaGEmpresas");
    QList<Destino> destinos = puntosDeVenta(
        QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO "),
        f.tabla, false, [&](const std::function<void()>& p) { paso(p, rutina); });
    bool alGrupo = false;
    paso([&] { alGrupo = TablaEnGrupoEmpresas(f.tabla); }, rutina);
    if (alGrupo) destinos << destinoGrupo(true);
    return destinos;
}

// Serves the marked targets of a row copy one after the other.
void recorreFila(const Fila& f, const QList<Destino>& destinos, const QString& que)
{
    const QString rutina = QStringLiteral("ActualizaGEmpresas");
    int i = 0;
    try {
        for (; i < destinos.size(); ++i) {
            const Destino& d = destinos[i];
            if (marcaDe(d).fuera) continue;
            const Cuenta antes = cuentaDe(d);
            if (!d.grupo) {
                bool ok = false;
                paso([&] { ok = pruebaPuntoVenta(d); }, rutina);
                if (!ok) {
                    noAlcanzado(d, que, true);
                    enviado(d, antes);
                    continue;
                }
            }
            poneAlDia(d);
            if (!marcaDe(d).fuera) trabajoFila(f, d);
            enviado(d, antes);
        }
    } catch (const Salir&) {
        // The operator left the routine: the targets not served yet keep the change.
        for (; i < destinos.size(); ++i)
            if (!marcaDe(destinos[i]).fuera) sinEnviar(destinos[i]);
    }
}

// A row copy to its targets: those read now, or those its caller read when it asked for it.
void replicaFila(const Fila& f, const QList<Destino>* leidos = nullptr)
{
    const LeeIngresos ingresos;
    const Nivel nivel;
    try {
        const QList<Destino> destinos = leidos ? *leidos : destinosFila(f);
        if (destinos.isEmpty()) {
            estado().cambio = 0;
            return;
        }
        const QString que = textoFila(f);
        marcaPendientes(destinos, que, replicaDeFila(f));
        recorreFila(f, destinos, que);
    } catch (const Salir&) {
    }
}

// A row copy whose targets were marked when it was asked for (ReplicacionesMarcadas), to be
// sent once its caller committed.
struct FilaMarcada {
    Fila fila;
    QString que;
    QList<Destino> destinos;
    std::map<QString, Marca> marcas;
    // While it waits, its marks are its own: another replication does not send it in its place.
    bool espera = false;
    void esperando(bool si)
    {
        if (espera == si) return;
        espera = si;
        Estado& e = estado();
        for (const auto& [clave, mk] : marcas) {
            if (mk.idAux) {
                if (si) e.marcadasEnEspera.insert(mk.idAux);
                else e.marcadasEnEspera.erase(mk.idAux);
            }
            const auto t = si ? e.banderasEnEspera.try_emplace(clave).first : e.banderasEnEspera.find(clave);
            if (t == e.banderasEnEspera.end()) continue;
            for (const QString& b : mk.banderas) {
                if (si) {
                    ++t->second[b];
                } else if (const auto x = t->second.find(b); x != t->second.end() && --x->second <= 0) {
                    t->second.erase(x);
                }
            }
            if (t->second.empty()) e.banderasEnEspera.erase(t);
        }
    }
    ~FilaMarcada() { esperando(false); }
};

// Reads the targets of the copy and marks them, on the main connection as it stands (inside the
// caller's transaction); the marks are kept with the copy, not in the module state, until it is sent.
std::shared_ptr<FilaMarcada> marcaFila(const Fila& f)
{
    auto p = std::make_shared<FilaMarcada>();
    p->fila = f;
    p->que = textoFila(f);
    Estado& e = estado();
    try {
        p->destinos = destinosFila(f);
        marcaPendientes(p->destinos, p->que, replicaDeFila(f));
    } catch (const Salir&) {
        // The operator left the routine: nothing is sent.
        p->destinos.clear();
    } catch (...) {
        e.marcas.clear();
        throw;
    }
    p->marcas.swap(e.marcas);
    p->esperando(true);
    return p;
}

void enviaFilaMarcada(FilaMarcada& p)
{
    Estado& e = estado();
    if (e.niveles > 0 || !e.marcas.empty()) {
        // Inside a run of another replication: the copy goes as any other; its own marks, landed
        // with the caller's change, are then marks of an earlier replication, which the walk
        // sends first and takes away.
        p.esperando(false);
        replicaFila(p.fila);
        return;
    }
    const LeeIngresos ingresos;
    const Nivel nivel;
    p.esperando(false);
    e.marcas = std::move(p.marcas);
    recorreFila(p.fila, p.destinos, p.que);
}

// ---- statement replication --------------------------------------------------------------------

void trabajoSentencia(const QString& tabla, const QString& sentencia, Destino d)
{
    bool conectado = false;
    RunIgnoringErrors({[&] { conectado = conecta(d); }});
    DB_Dll& destino = gDBDestino();
    if (!conectado) {
        falla(d, sentencia, ErrSinConexion,
              QStringLiteral("No se pudo conectar a la base de datos ") + d.base + QStringLiteral(" (") + tabla
                  + QStringLiteral(")"),
              QString(), true);
        return;
    }
    // The batch must land whole or not at all: one that opens no transaction of its own gets one.
    QString lote = sentencia;
    if (!lote.trimmed().startsWith(QLatin1String("BEGIN TRAN"), Qt::CaseInsensitive))
        lote = QStringLiteral("BEGIN TRANSACTION") + CRLF + lote;
    bool cerrado = false; // committed, or its failure recorded
    RunIgnoringErrors(
        {[&] {
            destino.EjecutaConsultaSQL(lote);
            QString desc;
            long nativo = 0;
            bool fallo = errorDestino(destino, desc, nativo);
            if (!fallo) {
                // A file deleted or replaced while the batch ran would take the commit with it.
                if (!puedeEscribir(d, sentencia)) {
                    cerrado = true;
                    destino.EjecutaConsultaSQL(QStringLiteral("Rollback transaction"));
                    return;
                }
                destino.EjecutaConsultaSQL(QStringLiteral("Commit transaction"));
                fallo = errorDestino(destino, desc, nativo);
            }
            if (!fallo) {
                cerrado = true;
                escrito(d);
                return;
            }
            destino.EjecutaConsultaSQL(QStringLiteral("Rollback transaction"));
            cerrado = true;
            rechazado(d, sentencia, nativo, desc, QString(), false);
        }});
    if (cerrado) return;
    // A step failed on the way: nothing of the batch stays open there, and it is sent again.
    RunIgnoringErrors({[&] {
        if (destino.gCnn && destino.gCnn->isOpen() && destino.gCnn->inTransaction())
            destino.EjecutaConsultaSQL(QStringLiteral("Rollback transaction"));
    }});
    sinEnviar(d);
}

void replicaSentencia(const QString& tabla, const QString& sentencia)
{
    const LeeIngresos ingresos;
    const Nivel nivel;
    QList<Destino> destinos = puntosDeVenta(
        QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock) WHERE INTERNET = 0  ORDER BY CODIGO "), tabla, true,
        [](const std::function<void()>& p) { RunIgnoringErrors({p}); });
    const bool hayPuntos = !destinos.isEmpty();
    bool alGrupo = false;
    RunIgnoringErrors({[&] { alGrupo = TablaEnGrupoEmpresas(tabla); }});
    if (alGrupo) destinos << destinoGrupo(false);
    marcaPendientes(destinos, sentencia,
                    QJsonObject{{QStringLiteral("tipo"), QStringLiteral("lote")},
                                {QStringLiteral("tabla"), tabla},
                                {QStringLiteral("sentencia"), sentencia}});
    if (hayPuntos)
        RunIgnoringErrors({[] { gDisplay().CartelInicio(QStringLiteral("Actualizando Puntos de Venta"), false); }});
    for (const Destino& d : destinos) {
        if (marcaDe(d).fuera) continue;
        const Cuenta antes = cuentaDe(d);
        if (d.grupo) {
            RunIgnoringErrors({[] { gDisplay().CartelCerrar(); }});
            poneAlDia(d);
            if (!marcaDe(d).fuera) trabajoSentencia(tabla, sentencia, d);
            enviado(d, antes);
            continue;
        }
        bool servido = false;
        RunIgnoringErrors(
            {[&] {
                bool cancelado = false;
                gDisplay().CartelMostrar(cancelado, QVariant(QStringLiteral("Servidor remoto:") + d.servidorTpv),
                                         QVariant(QStringLiteral("Base:") + d.baseTpv), QVariant(tabla));
                if (pruebaPuntoVenta(d)) {
                    poneAlDia(d);
                    if (!marcaDe(d).fuera) trabajoSentencia(tabla, sentencia, d);
                } else {
                    noAlcanzado(d, sentencia, false);
                }
                servido = true;
            }});
        // A step that failed before the batch was sent leaves it to be sent again.
        if (!servido && marcaDe(d).fallos == antes.fallos) sinEnviar(d);
        enviado(d, antes);
    }
    if (!alGrupo) RunIgnoringErrors({[] { gDisplay().CartelCerrar(); }});
}

// Whether an earlier change goes to this target, as the walk of its kind would have sent it:
// row copies reach no point of sale given BAJA; a family its exception flags leave out reaches
// it not; the company-group database takes the tables it is given.
bool vaA(const QJsonObject& r, const Destino& d)
{
    const QString tabla = r.value(QStringLiteral("tabla")).toString();
    if (tabla.isEmpty()) return false;
    const bool lote = r.value(QStringLiteral("tipo")).toString() == QLatin1String("lote");
    if (d.grupo) {
        bool va = false;
        RunIgnoringErrors({[&] { va = TablaEnGrupoEmpresas(tabla); }});
        return va;
    }
    if (!lote && d.baja) return false;
    const Familia f = familiaDe(tabla, lote);
    return f != Familia::Ninguna && !d.exceptuadas.count(f);
}

enum class Reenvio { Tomado, Rechazado, NoLlego };

// Sends an earlier change to the target again, as its own kind of replication sends it.
Reenvio reenvia(const QJsonObject& r, const Destino& d)
{
    const Cuenta antes = cuentaDe(d);
    const QString tipo = r.value(QStringLiteral("tipo")).toString();
    if (tipo == QLatin1String("fila")) {
        Fila f;
        f.tabla = r.value(QStringLiteral("tabla")).toString();
        f.operacion = long(r.value(QStringLiteral("operacion")).toInteger());
        for (const QJsonValue& v : r.value(QStringLiteral("valores")).toArray()) f.valores << v.toString();
        f.condicion = r.value(QStringLiteral("condicion")).toString();
        if (f.tabla.isEmpty()) return Reenvio::Tomado;
        Destino destino = d;
        // A row copy at the company-group database does only what GRP_Tipos allows.
        if (d.grupo) destino.flags = ModConfiguracion::Cfg(QStringLiteral("GRP_Tipos")).trimmed();
        trabajoFila(f, destino);
    } else if (tipo == QLatin1String("lote")) {
        const QString sentencia = r.value(QStringLiteral("sentencia")).toString();
        if (sentencia.trimmed().isEmpty()) return Reenvio::Tomado;
        trabajoSentencia(r.value(QStringLiteral("tabla")).toString(), sentencia, d);
    }
    const Marca& mk = marcaDe(d);
    if (mk.fallos == antes.fallos) return Reenvio::Tomado;
    return !mk.fuera && mk.rechazos > antes.rechazos ? Reenvio::Rechazado : Reenvio::NoLlego;
}

// Writes an earlier mark again with a new replay part (and description, when given).
void reescribeMarca(qlonglong id, const QString& sql, const QJsonObject& replica, const QString& descripcion = QString())
{
    const int i = sql.lastIndexOf(kReplica);
    actualizaMarca(id,
                   (i < 0 ? sql : sql.left(i)) + kReplica
                       + QString::fromUtf8(QJsonDocument(replica).toJson(QJsonDocument::Compact)),
                   descripcion);
}

// What the target missed in earlier replications of this station that ended with its mark still
// there (the target could not be reached, or the process was cut): each such change is sent
// again before the current one, oldest first, and its mark goes once the target took it (the
// flags it raised go with the current run's mark). A run's mark sends every entry of the run's
// journal it names that goes to this target. The marks of a replication still in course (in
// this process, or in another one of this station that is still running) are left to it; a
// change the target refuses again is marked refused and not sent any more. Looked for once per
// target and run; what the target refuses here is told as its refusals are, and does not count
// against the current change.
void poneAlDia(const Destino& d)
{
    Estado& e = estado();
    Marca& mk = marcaDe(d);
    if (mk.alDia || mk.fuera || mk.fallo || mk.proceso.isEmpty()) return;
    mk.alDia = true;
    // An unreachable target is left to the current change, which tells of it as its kind does.
    bool conectado = false;
    Destino copia = d;
    RunIgnoringErrors({[&] { conectado = conecta(copia); }});
    if (!conectado) return;
    DB_Dll& m = ModGlobal::gDB();
    QList<QPair<qlonglong, QString>> viejas;
    try {
        RecordsetPtr rs;
        m.AbrirRecordset(QStringLiteral("SELECT ID, sql FROM AUX_ERR WHERE Error = ") + QString::number(ErrPendiente)
                             + QStringLiteral(" AND Proceso = ") + Q(mk.proceso) + QStringLiteral(" AND PC = ")
                             + Q(ExtSistema().NombreEquipo()) + QStringLiteral(" ORDER BY ID"),
                         rs);
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext())
            viejas.append({rs->value(0).toLongLong(), textoCampo(rs->value(1))});
        m.CierraRecordset(rs);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return;
    }
    std::set<qlonglong> enCurso = e.marcadasEnEspera;
    for (const auto& [clave, otra] : e.marcas)
        if (otra.idAux) enCurso.insert(otra.idAux);
    const QString propia = InstanciaProceso::Clave();
    const Cuenta antes = cuentaDe(d);
    const bool falloAntes = mk.fallo;
    const QString errorAntes = mk.error;
    // The flags of an earlier mark now taken go with the current one's.
    auto tomada = [&](qlonglong id, const QJsonObject& r) {
        for (const QJsonValue& b : r.value(QStringLiteral("banderas")).toArray())
            if (!mk.banderas.contains(b.toString())) mk.banderas << b.toString();
        m.EjecutaConsultaSQL(QStringLiteral("DELETE FROM AUX_ERR WHERE ID = ") + QString::number(id));
    };
    auto rechazadaPor = [&] { return textoRechazado(nombreDestino(d), mk.error); };
    try {
        for (const auto& [id, sql] : viejas) {
            if (enCurso.count(id)) continue;
            QJsonObject r = leeReplica(sql);
            const QString quien = r.value(QStringLiteral("instancia")).toString();
            if (quien != propia && InstanciaProceso::Viva(quien)) continue;
            const QString tipo = r.value(QStringLiteral("tipo")).toString();
            if (tipo == QLatin1String("fila") || tipo == QLatin1String("lote")) {
                const Reenvio x = reenvia(r, d);
                if (x == Reenvio::NoLlego) break;
                if (x == Reenvio::Tomado) {
                    tomada(id, r);
                    continue;
                }
                QJsonObject cambio = r;
                cambio.remove(QStringLiteral("banderas"));
                cambio.remove(QStringLiteral("instancia"));
                reescribeMarca(id, sql,
                               {{QStringLiteral("tipo"), QStringLiteral("rechazado")},
                                {QStringLiteral("cambio"), cambio},
                                {QStringLiteral("banderas"), r.value(QStringLiteral("banderas"))},
                                {QStringLiteral("instancia"), quien}},
                               rechazadaPor());
                continue;
            }
            if (tipo != QLatin1String("corrida")) continue;
            const QString corrida = r.value(QStringLiteral("corrida")).toString();
            qlonglong desde = r.value(QStringLiteral("desde")).toInteger();
            if (!claveValida(corrida) || desde <= 0) continue;
            QList<qlonglong> rechazados = ids(r.value(QStringLiteral("rechazados")));
            QList<QPair<qlonglong, QString>> entradas;
            RecordsetPtr rs;
            m.AbrirRecordset(QStringLiteral("SELECT ID, sql FROM AUX_REPLICAS WHERE CORRIDA = ") + Q(corrida)
                                 + QStringLiteral(" AND ID >= ") + QString::number(desde) + QStringLiteral(" ORDER BY ID"),
                             rs);
            for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext())
                entradas.append({rs->value(0).toLongLong(), textoCampo(rs->value(1))});
            m.CierraRecordset(rs);
            bool cortada = false;
            const int rechazadosAntes = rechazados.size();
            for (const auto& [entrada, texto] : entradas) {
                if (rechazados.contains(entrada)) continue;
                const QJsonObject c = QJsonDocument::fromJson(texto.toUtf8()).object();
                if (!vaA(c, d)) continue;
                const Reenvio x = reenvia(c, d);
                if (x == Reenvio::NoLlego) {
                    desde = entrada;
                    cortada = true;
                    break;
                }
                if (x == Reenvio::Rechazado) rechazados << entrada;
            }
            if (cortada) {
                r[QStringLiteral("desde")] = desde;
                if (!rechazados.isEmpty()) r[QStringLiteral("rechazados")] = arregloIds(rechazados);
                reescribeMarca(id, sql, r);
                break;
            }
            if (rechazados.isEmpty()) {
                tomada(id, r);
            } else {
                r[QStringLiteral("tipo")] = QStringLiteral("rechazado");
                r.remove(QStringLiteral("desde"));
                r[QStringLiteral("rechazados")] = arregloIds(rechazados);
                reescribeMarca(id, sql, r, rechazados.size() > rechazadosAntes ? rechazadaPor() : QString());
            }
            limpiaDiario(corrida);
        }
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const Salir&) {
        mk.rechazos = antes.rechazos;
        mk.error = errorAntes;
        throw;
    } catch (...) {
    }
    // The earlier changes' refusals are theirs, not the current change's.
    mk.rechazos = antes.rechazos;
    mk.error = errorAntes;
    if (!mk.fuera) {
        mk.fallos = antes.fallos;
        mk.fallo = falloAntes;
    }
}

} // namespace

// ==== public ====================================================================================

QStringList CamposClaveTabla(const QString& Tabla)
{
    QStringList k = clavesDe(Tabla);
    while (k.size() < 8) k << QString();
    return k.mid(0, 8);
}

void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8)
{
    const QStringList k = CamposClaveTabla(Tabla);
    K1 = k[0];
    K2 = k[1];
    K3 = k[2];
    K4 = k[3];
    K5 = k[4];
    K6 = k[5];
    K7 = k[6];
    K8 = k[7];
}

QString VerificaCampos(const QString& Tabla, DB_Dll& Conexion, const QString& Excluida1, const QString& Excluida2,
                       const QString& Excluida3, const QString& Excluida4, bool Corchetes, QString& Tipos,
                       const QString& Excluida5)
{
    Tipos.clear();
    QString resultado;
    QString tipos;
    const QStringList excluidas = {Excluida1, Excluida2, Excluida3, Excluida4, Excluida5};
    try {
        QList<ColumnInfo> columnas;
        paso(
            [&] {
                if (!Conexion.gCnn || !Conexion.gCnn->isOpen())
                    throw ProgramError(3704, QStringLiteral("No hay conexion con la base de datos."),
                                       QStringLiteral("VerificaCampos"));
                columnas = Conexion.gCnn->columns(sinAdmin(Tabla));
            },
            QStringLiteral("VerificaCampos"));
        for (const ColumnInfo& c : columnas) {
            bool fuera = false;
            for (const QString& x : excluidas)
                if (!x.isEmpty() && igual(c.name, x)) fuera = true;
            if (fuera) continue;
            if (!resultado.isEmpty()) {
                resultado += Corchetes ? QStringLiteral(",[") + c.name + QStringLiteral("]") : QStringLiteral(",") + c.name;
                tipos += QStringLiteral(",");
            } else {
                resultado = Corchetes ? QStringLiteral("[") + c.name + QStringLiteral("]") : c.name;
            }
            tipos += QString::number(c.adoType());
        }
    } catch (const Salir&) {
        return QString();
    }
    Tipos = tipos;
    return resultado;
}

DB_Dll& gDBDestino()
{
    Estado& e = estado();
    if (e.actual) return *e.actual;
    if (!e.destino) e.destino = std::make_unique<DB_Dll>();
    return *e.destino;
}

QString UsuarioDestino(const QString& Base)
{
    QString v;
    try {
        v = valorIngreso(QStringLiteral("Usuario_") + Base.trimmed());
    } catch (...) {
    }
    return v.trimmed().isEmpty() ? Base.trimmed() : v.trimmed();
}

QString ClaveDestino(const QString& Base)
{
    QString v;
    try {
        v = valorIngreso(QStringLiteral("Clave_") + Base.trimmed());
        if (!v.trimmed().isEmpty()) v = gExtUtil().Decodifica(v.trimmed());
    } catch (...) {
        v.clear();
    }
    return v.isEmpty() ? Base.trimmed() : v;
}

void ConectaGrupoEmpresas(QString& Servidor, QString& Base, QString& Usuario)
{
    if (Servidor.isEmpty()) Servidor = ModConfiguracion::Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty()) Base = ModConfiguracion::Cfg(QStringLiteral("GRP_Base"));
    if (Usuario.isEmpty()) Usuario = ModConfiguracion::Cfg(QStringLiteral("GRP_User"));
    QString servidor = Servidor.trimmed();
    const int dosPuntos = servidor.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) servidor = servidor.left(dosPuntos);
    const QString base = Base.trimmed();
    conexionDestino(servidor, base, UsuarioDestino(base), ClaveDestino(base));
}

bool TablaEnGrupoEmpresas(const QString& Tabla)
{
    QString lista;
    const QString deshabilitado = ModConfiguracion::Cfg(QStringLiteral("GRP_Deshabilitado")).trimmed();
    ModConfiguracion::Cfg(QStringLiteral("GRP_Tablas"), &lista);
    if (deshabilitado.isEmpty() || deshabilitado != QLatin1String("0")) return false;
    bool resultado = false;
    const QString t = sinAdmin(Tabla);
    lista = lista.trimmed();
    if (!lista.isEmpty()) {
        if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
        if (lista.contains(QStringLiteral("|") + t + QStringLiteral("|"), Qt::CaseInsensitive)) resultado = true;
        if (Tabla.contains(QStringLiteral("V_MV_STATUS"), Qt::CaseInsensitive)
            || Tabla.contains(QStringLiteral("V_MV_CPTE"), Qt::CaseInsensitive))
            resultado = true;
    }
    if (igual(Tabla, QStringLiteral("ma_contactos_cuentas")) || igual(Tabla, QStringLiteral("ma_cuentas_servicios")))
        resultado = true;
    if (igual(Tabla, QStringLiteral("MA_CUENTASADIC")) || igual(Tabla, QStringLiteral("MA_CUENTAS"))) {
        const QString checks = ModConfiguracion::Cfg(QStringLiteral("GRP_CHECKS")).trimmed();
        if (!checks.isEmpty()) {
            if (ModGlobal::gParametroAdicional == QLatin1String("1")) {
                if (checks.mid(0, 1) == QLatin1String("0")) resultado = false;
            } else if (checks.mid(2, 1) == QLatin1String("0")) {
                resultado = false;
            }
        }
    }
    return resultado;
}

void ActualizaGEmpresas(const QString& Tabla, long Operacion, const QString& Valor1, const QString& Valor2,
                        const QString& Valor3, const QString& Valor4, const QString& Valor5, const QString& Valor6,
                        const QString& Condicion)
{
    Fila f;
    f.tabla = sinAdmin(Tabla);
    f.operacion = Operacion;
    f.valores = {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6};
    f.condicion = Condicion;
    Estado& e = estado();
    if (auto* diferidas = e.diferidas) {
        // Its targets are read where it is asked for, inside the caller's transaction (no read
        // of its own on the file), and kept with it; it goes to them once the caller committed.
        // An operator who leaves the routine while they are read drops this copy, as when sent.
        QList<Destino> destinos;
        try {
            destinos = destinosFila(f);
        } catch (const Salir&) {
            return;
        }
        diferidas->push_back([f, destinos] { replicaFila(f, &destinos); });
        return;
    }
    if (auto* marcadas = e.marcadas) {
        // Marked now only outside any other replication: one walking its targets, or a run,
        // owns the module's marks until it ends.
        if (e.enCurso || e.niveles > 0) {
            marcadas->push_back([f] { replicaFila(f); });
            return;
        }
        std::shared_ptr<FilaMarcada> p;
        enTurno([&] { p = marcaFila(f); });
        if (p) marcadas->push_back([p] { enviaFilaMarcada(*p); });
        return;
    }
    enTurno([f] { replicaFila(f); });
}

void ReplicaSentenciaPuntosVenta(const QString& Tabla, const QString& Sentencia)
{
    const QString tabla = Tabla;
    const QString sentencia = Sentencia;
    Estado& e = estado();
    if (auto* guardadas = e.diferidas ? e.diferidas : e.marcadas) {
        guardadas->push_back([tabla, sentencia] { replicaSentencia(tabla, sentencia); });
        return;
    }
    enTurno([tabla, sentencia] { replicaSentencia(tabla, sentencia); });
}

bool ReplicacionEnCurso()
{
    return estado().enCurso;
}

CorridaReplicacion::CorridaReplicacion()
{
    ++estado().corridas;
    ++estado().niveles;
}

CorridaReplicacion::~CorridaReplicacion()
{
    Estado& e = estado();
    --e.corridas;
    if (--e.niveles > 0) return;
    try {
        finCorrida();
    } catch (...) {
    }
}

ReplicacionesDiferidas::ReplicacionesDiferidas() : m_anterior(estado().diferidas)
{
    estado().diferidas = &m_trabajos;
}

ReplicacionesDiferidas::~ReplicacionesDiferidas()
{
    estado().diferidas = m_anterior;
}

int ReplicacionesDiferidas::Cantidad() const
{
    return int(m_trabajos.size());
}

void ReplicacionesDiferidas::DescartaDesde(int Cantidad)
{
    if (Cantidad >= 0 && Cantidad < int(m_trabajos.size())) m_trabajos.resize(size_t(Cantidad));
}

namespace {

// Sends the replications a caller kept, in the order asked. While they go, what is asked for is
// kept (or not) as outside that caller: the ones these send are not kept again.
void enviaGuardadas(std::vector<std::function<void()>>& guardadas, std::vector<std::function<void()>>* diferidas,
                    std::vector<std::function<void()>>* marcadas)
{
    std::vector<std::function<void()>> trabajos;
    trabajos.swap(guardadas);
    Estado& e = estado();
    auto* diferidasAntes = e.diferidas;
    auto* marcadasAntes = e.marcadas;
    e.diferidas = diferidas;
    e.marcadas = marcadas;
    auto repone = [&] {
        e.diferidas = diferidasAntes;
        e.marcadas = marcadasAntes;
    };
    try {
        for (auto& t : trabajos) enTurno(std::move(t));
    } catch (...) {
        repone();
        throw;
    }
    repone();
}

} // namespace

void ReplicacionesDiferidas::Envia()
{
    enviaGuardadas(m_trabajos, m_anterior, estado().marcadas);
}

ReplicacionesMarcadas::ReplicacionesMarcadas()
    : m_anterior(estado().marcadas), m_diferidasAnteriores(estado().diferidas)
{
    estado().marcadas = &m_trabajos;
    estado().diferidas = nullptr;
}

ReplicacionesMarcadas::~ReplicacionesMarcadas()
{
    estado().marcadas = m_anterior;
    estado().diferidas = m_diferidasAnteriores;
}

int ReplicacionesMarcadas::Cantidad() const
{
    return int(m_trabajos.size());
}

void ReplicacionesMarcadas::Envia()
{
    enviaGuardadas(m_trabajos, m_diferidasAnteriores, m_anterior);
}

AlConfirmar SetAlConfirmar(AlConfirmar f)
{
    AlConfirmar a = std::move(estado().alConfirmar);
    estado().alConfirmar = std::move(f);
    return a;
}

QString LiteralValor(const QVariant& valor, int tipoAdo)
{
    if (valor.isNull() || !valor.isValid()) return QStringLiteral("Null");
    switch (tipoAdo) {
    case 2:
    case 3:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (ok && valor.typeId() != QMetaType::Double) return QString::number(n);
        return DB_Dll::SQLValue(valor, QStringLiteral("@"));
    }
    case 4:
    case 5: {
        bool ok = false;
        const double v = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                                              : valor.toDouble(&ok);
        if (!ok) return DB_Dll::SQLValue(valor, QStringLiteral("@"));
        return QString::number(v, 'g', QLocale::FloatingPointShortest);
    }
    case 6:
    case 14:
    case 131:
    case 139:
        return DB_Dll::SQLValue(valor, QStringLiteral("@"));
    case 11: {
        QString texto = textoCampo(valor).trimmed();
        if (texto.isEmpty()) return QStringLiteral("0");
        return ModFormato::EsVerdadero(texto, true) ? QStringLiteral("1") : QStringLiteral("0");
    }
    default:
        return DB_Dll::SQLValue(valor, QStringLiteral("'"));
    }
}

void CierraConexiones()
{
    cierraConexiones();
}

void ResetModGruposEmp()
{
    Estado& e = estado();
    cierraConexiones();
    if (e.destino) cierra(*e.destino);
    e.destino.reset();
    e.enCurso = false;
    e.pendientes.clear();
    e.marcas.clear();
    e.niveles = 0;
    e.corridas = 0;
    e.alConfirmar = nullptr;
    e.diferidas = nullptr;
    e.marcadas = nullptr;
    e.marcadasEnEspera.clear();
    e.banderasEnEspera.clear();
    e.corrida.clear();
    e.cambio = 0;
    e.sinDiario = false;
}

} // namespace ModGruposEmp
