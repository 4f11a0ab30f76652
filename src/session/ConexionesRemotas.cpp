#include "ConexionesRemotas.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <functional>

#include "Eventos.h"
#include "ClavesEstacion.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ConexionesRemotas {

namespace {

struct EstadoAjustes {
    Ajustes valores;
    bool leidos = false;
};

EstadoAjustes& estado()
{
    static EstadoAjustes e;
    return e;
}

// The installation's values from the INI file, each key falling back to its default. The
// statistics password is kept as ClavesEstacion keeps a password, never in the clear.
void leeAjustes(Ajustes& a)
{
    const ExtIni ini;
    const QString archivo = QStringLiteral("ZM400qt.INI");
    const QString seccion = QStringLiteral("Conexiones");
    auto lee = [&](const char* clave, QString& destino) {
        const QString v = ini.LeeIni(archivo, seccion, QString::fromLatin1(clave));
        if (!v.trimmed().isEmpty()) destino = v.trimmed();
    };
    lee("ServidorCentral", a.servidorCentral);
    lee("ServidorCentralAlternativo", a.servidorCentralAlternativo);
    lee("BaseCentral", a.baseCentral);
    lee("BaseEstadisticas", a.baseEstadisticas);
    lee("UsuarioEstadisticas", a.usuarioEstadisticas);
    lee("ProgramaVendedores", a.programaVendedores);
    lee("ProgramaArticulos", a.programaArticulos);
    QString retirados;
    lee("ServidoresRetirados", retirados);
    if (!retirados.isEmpty()) {
        a.servidoresRetirados.clear();
        for (const QString& r : retirados.split(QLatin1Char(','), Qt::SkipEmptyParts)) a.servidoresRetirados << r.trimmed();
    }
    // Kept on the station as every password is (the keyring's or sealed; the old encoded form is
    // read once and written anew).
    const QString clave = ClavesEstacion::LeeIni(archivo, seccion, QStringLiteral("ClaveEstadisticas"));
    if (!clave.isEmpty()) a.claveEstadisticas = clave;
}

Ajustes& ajustes()
{
    EstadoAjustes& e = estado();
    if (!e.leidos) {
        e.leidos = true;
        try {
            leeAjustes(e.valores);
        } catch (...) {
            // An unreadable INI file leaves the defaults.
        }
    }
    return e.valores;
}

// The host the connection goes to: the text after the first "/", up to the first ":".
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



// Points a connection object at a database and opens it quietly (the open reports through
// gOpenFlag alone). On the embedded database another database is a file beside the main one;
// one that does not exist is not reachable (opening it would create an empty file).
void abre(DB_Dll& destino, const QString& servidor, const QString& base, const QString& usuario,
          const QString& clave)
{
    destino.gProveedor = DB_Dll::pSQLOLEDB();
    destino.gServidor = servidor;
    destino.gUsuario = usuario;
    destino.gUserPassWord = clave;
    if (esSqlite(servidor)) {
        destino.gDBName = ModGlobal::gDB().RutaBaseHermana(base);
        if (!QFileInfo(destino.gDBName).isFile()) {
            destino.gOpenFlag = false;
            return;
        }
    } else {
        destino.gDBName = base;
    }
    destino.OpenServerADODB(false, 3, QString(), true, false);
}

void cierra(DB_Dll& db)
{
    if (db.gOpenFlag && db.gCnn && db.gCnn->isOpen()) db.gCnn->close();
    db.gOpenFlag = false;
}

bool abierta(const DB_Dll& db)
{
    return db.gOpenFlag && db.gCnn && db.gCnn->isOpen();
}

bool esPrograma(const QString& nombre)
{
    return ModGlobal::NombreEjecutable().compare(nombre, Qt::CaseInsensitive) == 0;
}

// The pending flags a failed program leaves on the point of sale.
QString pendientes()
{
    const Ajustes& a = ajustes();
    if (esPrograma(QStringLiteral("Justor")))
        return QStringLiteral(", PEND_CLIENTES = 1, PEND_PROVEEDORES = 1");
    if (esPrograma(QStringLiteral("Perbol")) || esPrograma(a.programaVendedores))
        return QStringLiteral(", PEND_TABLAS = 1");
    if (esPrograma(a.programaArticulos) || esPrograma(QStringLiteral("Artorn2")) || esPrograma(QStringLiteral("Tarvel2"))
        || esPrograma(QStringLiteral("Tarvel")))
        return QStringLiteral(", PEND_ARTICULOS = 1, PEND_PRECIOS = 1");
    return QString();
}

// Terminal codes are compared without their leading blanks: the stored form of a numeric code is
// right-aligned ("   1"), while callers may hand it trimmed.
QString condicionTPV(const QString& codigo)
{
    return QStringLiteral(" WHERE LTRIM(CODIGO) = ")
           + DB_Dll::SQLValue(gExtUtil().LimitaLargo(codigo), QStringLiteral("'"));
}

// The steps of ConectaBaseRemota: 3704 goes on with the next step; any other error goes to the
// treatment with Retry and Cancel, where Retry runs the step again. False when the routine left.
bool pasosRemotos(std::initializer_list<std::function<void()>> pasos)
{
    for (const auto& paso : pasos) {
        for (;;) {
            try {
                paso();
                break;
            } catch (const ProgramTerminated&) {
                throw;
            } catch (...) {
                const ProgramError e = ToProgramError(std::current_exception(), QStringLiteral("Conexion Base Remota"));
                if (e.number() == 3704) break;
                const int r = ModErrores::TratamientoErroresComun(e, MsgBoxStyle::RetryCancel,
                                                                   QStringLiteral("Conexion Base Remota"));
                if (r == MsgBoxResult::Retry) continue;
                return false;
            }
        }
    }
    return true;
}

// One attempt at the configured central server (keys with suffix "" or "1").
bool intentoCentral(const QString& sufijo, QString servidorPorDefecto, bool pruebaRetirados, bool& salio)
{
    const Ajustes& a = ajustes();
    DB_Dll& central = ModGlobal::gDBCentral();
    QString servidor, base, usuario, clave;
    auto escribe = [](const QString& k, const QString& v) {
        ModConfiguracion::GrabaCfgKX(k, v, QString(), false, QStringLiteral("DATOS"), true);
    };
    const QString kServidor = QStringLiteral("grServer") + sufijo;
    const QString kBase = QStringLiteral("grdbname") + sufijo;
    const QString kUsuario = QStringLiteral("gruser") + sufijo;
    const QString kClave = QStringLiteral("grpass") + sufijo;
    bool abierto = false;
    const bool completo = pasosRemotos({
        [&] {
            servidor = ModConfiguracion::CfgKX(kServidor);
            if (pruebaRetirados && a.servidoresRetirados.contains(servidor.trimmed(), Qt::CaseInsensitive)) {
                servidor = servidorPorDefecto;
                escribe(kServidor, servidor);
            }
        },
        [&] { base = ModConfiguracion::CfgKX(kBase); },
        [&] { usuario = ModConfiguracion::CfgKX(kUsuario); },
        [&] { clave = ModConfiguracion::CfgKX(kClave); },
        [&] {
            if (servidor.trimmed().isEmpty()) {
                servidor = servidorPorDefecto;
                escribe(kServidor, servidor);
            }
        },
        [&] {
            if (base.trimmed().isEmpty()) {
                base = a.baseCentral;
                escribe(kBase, base);
            }
        },
        [&] {
            if (usuario.trimmed().isEmpty()) {
                usuario = a.baseCentral;
                escribe(kUsuario, usuario);
            }
        },
        [&] {
            if (clave.trimmed().isEmpty()) {
                clave = a.baseCentral;
                escribe(kClave, clave);
            }
        },
        [&] {
            if (central.gCnn) central.gCnn->setCommandTimeout(ModGlobal::gTimeOut);
            Eventos::ProcesaEspaciado();
            abre(central, hostDe(servidor.trimmed()), base.trimmed(), usuario.trimmed(), clave.trimmed());
        },
        [&] {
            if (abierta(central)) {
                central.gCnn->setCommandTimeout(360);
                abierto = true;
            }
        },
    });
    if (!completo) salio = true;
    return abierto;
}

} // namespace

Ajustes& AjustesConexion()
{
    return ajustes();
}

void SetAjustesConexion(const Ajustes& a)
{
    estado().valores = a;
    estado().leidos = true;
}

void VerificaConexionKX()
{
    DB_Dll& kx = ModGlobal::gDBEstadisticas();
    const Ajustes& a = ajustes();
    RunIgnoringErrors({
        [] { ModGlobal::gTimeOut = 45; },
        [&] {
            if (kx.gOpenFlag) cierra(kx);
        },
        [&] {
            abre(kx, ModGlobal::gDB().gServidor, a.baseEstadisticas, a.usuarioEstadisticas, a.claveEstadisticas);
        },
        [&] {
            if (!abierta(kx)) return;
            ModGlobal::gTimeOut = Rt::CInt(Rt::Val(ModConfiguracion::CfgKX(QStringLiteral("TimeOut"))));
            if (ModGlobal::gTimeOut == 0)
                ModConfiguracion::GrabaCfgKX(QStringLiteral("TimeOut"), 0, QString(), false,
                                             QStringLiteral("BaseDeDatos"), true);
        },
        [] {
            if (ModGlobal::gTimeOut == 0) ModGlobal::gTimeOut = 45;
        },
    });
}

bool ConectaBaseRemota(const QString& Servidor, const QString& BaseDatos, const QString& Usuario,
                       const QString& Password, const QString& CodigoTPV, const QString& Puerto, bool SinEfecto)
{
    Q_UNUSED(SinEfecto);
    if (Puerto.trimmed() == QLatin1String("3306")) return false; // the web shop's MySQL database

    DB_Dll& central = ModGlobal::gDBCentral();

    if (!Servidor.isEmpty()) {
        bool abierto = false;
        if (!pasosRemotos({[&] {
                if (central.gOpenFlag) cierra(central);
            }}))
            return false;
        return PruebaConexion(
            [&] {
                Eventos::ProcesaEspaciado();
                abre(central, hostDe(Servidor.trimmed()), BaseDatos.trimmed(), Usuario.trimmed(), Password.trimmed());
                abierto = abierta(central);
                if (abierto) central.gCnn->setCommandTimeout(360);
                return abierto;
            },
            CodigoTPV);
    }

    // The configured central server, then the alternative one.
    bool salio = false;
    if (!pasosRemotos({[&] {
            if (central.gOpenFlag) cierra(central);
        }}))
        return false;
    if (intentoCentral(QString(), ajustes().servidorCentral, true, salio)) return true;
    if (salio) return false;
    if (intentoCentral(QStringLiteral("1"), ajustes().servidorCentralAlternativo, false, salio)) return true;
    return false;
}

void RegistraConexion(bool Abierta, const QString& CodigoTPV)
{
    if (CodigoTPV.isEmpty()) return;
    if (Abierta) {
        // A row that already says so is left as it is: rewriting it would cost a commit on
        // every replication.
        ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1") + condicionTPV(CodigoTPV)
                                            + QStringLiteral(" AND (CONECTADO IS NULL OR CONECTADO <> 1)"));
        return;
    }
    // The server's clock, so that every station records the failure on one time.
    const QString fecha = DB_Dll::SQLValue(ModFechas::FechaServidor(), QStringLiteral("'"));
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ") + fecha
                                        + pendientes() + condicionTPV(CodigoTPV));
}

bool PruebaConexion(const std::function<bool()>& Conecta, const QString& CodigoTPV)
{
    bool abierto = false;
    const bool completo = pasosRemotos({
        [&] { abierto = Conecta(); },
        [&] { RegistraConexion(abierto, CodigoTPV); },
    });
    return completo && abierto;
}

void ResetConexionesRemotas()
{
    estado() = EstadoAjustes();
}

} // namespace ConexionesRemotas
