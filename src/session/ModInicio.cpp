/*
 * Opens a session: it takes a command text from the caller, the process arguments or the INI file,
 * cuts it into items, opens the main connection with them and checks the user, with a login form
 * as the fallback. VerificaConexion drives the rest and runs its steps through paso(), which
 * decides whether an error skips a step or ends the program. Results stay in the ModGlobal values
 * and in the main DB_Dll, so the order of steps matters: the user check needs the open connection
 * and the user and password set before it.
 */
#include "ModInicio.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

#include "CfgMasUsadas.h"
#include "ClavesEstacion.h"
#include "ConexionesRemotas.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ModSesion.h"
#include "TablasPrograma.h"
#include "Paths.h"

namespace ModInicio {

namespace {

const QString kIni = QStringLiteral("ZM400qt.INI");
const QString CRLF = QStringLiteral("\r\n");

// Empty means "not read yet". SetAjustes fills it too, and then Ajustes() does not read the INI
// file.
std::optional<AjustesInicio>& ajustes()
{
    static std::optional<AjustesInicio> a;
    return a;
}

bool igualSinCaso(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool leeBandera(const QString& texto, bool porDefecto)
{
    const QString t = texto.trimmed().toUpper();
    // An empty text keeps the default, while a text outside the list is false: "NO", "0" and a
    // misspelt "SII" all switch the flag off.
    if (t.isEmpty()) return porDefecto;
    static const QStringList si = {QStringLiteral("SI"), QStringLiteral("S"), QStringLiteral("TRUE"),
                                   QStringLiteral("VERDADERO"), QStringLiteral("1"), QStringLiteral("-1")};
    return si.contains(t);
}

void cartelInicio(const QString& titulo, bool cancelar)
{
    // The window services are optional hooks; with none installed the notice calls do nothing and
    // the start-up still runs.
    if (const auto& f = ModSesion::ServiciosVentanas().CartelInicio) f(titulo, cancelar);
}
void cartelMostrar(const QString& l1, const QString& l2, const QString& l3)
{
    if (const auto& f = ModSesion::ServiciosVentanas().CartelMostrar) f(l1, l2, l3);
}
void cartelCerrar()
{
    if (const auto& f = ModSesion::ServiciosVentanas().CartelCerrar) {
        // Closing the notice happens inside paso()'s catch blocks and before termina() ends the
        // program. An exception let out here would replace the error being handled and skip its
        // log line.
        try {
            f();
        } catch (const std::exception&) {
        }
    }
}

// The end of a start that opened no session.
[[noreturn]] void termina()
{
    cartelCerrar();
    TerminateProgram(SalidaSinSesion);
}

// The start-up's error trap: the notice closes; error 5 goes on with the next step, any other
// error ends the program without a message (its line still goes to the error log).
void paso(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ProgramError& e) {
        cartelCerrar();
        // The rest of the failing step is skipped, not repeated; what it assigned before the error
        // stays, and the caller goes on with the following step.
        if (e.number() == 5) return;
        AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("VerificaConexion"), ErrorMessageText(e), 0);
        TerminateProgram(SalidaSinSesion);
    } catch (const std::exception& e) {
        cartelCerrar();
        AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("VerificaConexion"),
                           QString::fromLocal8Bit(e.what()), 0);
        TerminateProgram(SalidaSinSesion);
    }
}

void log(const QString& etiqueta, float inicio)
{
    ModSesion::LogRendimiento(etiqueta, inicio);
}

} // namespace

// ---- command line ------------------------------------------------------------------------------

QString ValorItem(const QString& texto, const QString& item, bool* presente)
{
    // For "@Caja" in "@server=A; @Caja=1;" pos is 11, desde 16 and fin 18, so the raw value is
    // "=1" and the result "1". The first match wins, and "@Usuario" is also the beginning of
    // "@UsuarioLogeado": a command text has to name @usuario first, as LineaComandoHermano does.
    const int pos = texto.indexOf(item, 0, Qt::CaseInsensitive);
    if (presente) *presente = pos >= 0;
    if (pos < 0) return QString();
    const int desde = pos + int(item.size());
    const int fin = texto.indexOf(QLatin1Char(';'), pos);
    QString valor;
    if (fin >= 0)
        valor = texto.mid(desde, fin - desde);
    else if (igualSinCaso(item, QStringLiteral("@ParametroAdicional")))
        valor = texto.mid(desde, int(item.size()));
    valor.remove(QLatin1Char('='));
    return valor.trimmed();
}

LineaComando LeeLineaComando(const QString& texto)
{
    LineaComando l;
    l.ParametroAdicional = ValorItem(texto, QStringLiteral("@ParametroAdicional"), &l.hayParametroAdicional);
    l.Menu = ValorItem(texto, QStringLiteral("@Menu"), &l.hayMenu);
    l.Servidor = ValorItem(texto, QStringLiteral("@Server"), &l.hayServidor);
    l.DbName = ValorItem(texto, QStringLiteral("@DbName"), &l.hayDbName);
    l.Usuario = ValorItem(texto, QStringLiteral("@Usuario"), &l.hayUsuario);
    l.UsuarioLogeado = ValorItem(texto, QStringLiteral("@UsuarioLogeado"), &l.hayUsuarioLogeado);
    l.Password = ValorItem(texto, QStringLiteral("@Password"), &l.hayPassword);
    l.Caja = ValorItem(texto, QStringLiteral("@Caja"), &l.hayCaja);
    return l;
}

QString LineaComandoProceso()
{
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself and not part of the command text.
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

QString OcultaClaveLineaComando(const QString& texto)
{
    const QString item = QStringLiteral("@Password");
    const int pos = texto.indexOf(item, 0, Qt::CaseInsensitive);
    if (pos < 0) return texto;
    const int desde = pos + int(item.size());
    int fin = texto.indexOf(QLatin1Char(';'), pos);
    // Here a password without a closing ";" is masked up to the end of the text, although
    // ValorItem would read it as empty.
    if (fin < 0) fin = int(texto.size());
    QString valor = texto.mid(desde, fin - desde);
    // "=" signs and blanks alone are no password, so such a text comes back unchanged. "@Password=
    // abc; @Caja=1;" becomes "@Password=****; @Caja=1;".
    if (valor.remove(QLatin1Char('=')).trimmed().isEmpty()) return texto;
    return texto.left(desde) + QStringLiteral("=****") + texto.mid(fin);
}

// ---- settings ------------------------------------------------------------------------------------

AjustesInicio& Ajustes()
{
    if (!ajustes()) {
        // Filled in a local copy that already holds the defaults. If a read throws, the settings
        // read so far and the defaults of the others are still stored, and the file is not tried
        // again until ResetModInicio().
        AjustesInicio a;
        try {
            const ExtIni ini;
            const QString s = QStringLiteral("Inicio");
            a.traspasoPorNombreDeBase =
                leeBandera(ini.LeeIni(kIni, s, QStringLiteral("TraspasoPorNombreDeBase")), a.traspasoPorNombreDeBase);
            a.clavePorDefecto = ClavesEstacion::LeeIni(kIni, s, QStringLiteral("ClavePorDefecto"));
            const QString marca = ini.LeeIni(kIni, s, QStringLiteral("MarcaLineaComando")).trimmed();
            // A missing or blank key keeps the default marker.
            if (!marca.isEmpty()) a.marcaLineaComando = marca;
            a.direccionWeb = ini.LeeIni(kIni, s, QStringLiteral("DireccionWeb")).trimmed();
        } catch (const std::exception&) {
        }
        ajustes() = a;
    }
    return *ajustes();
}

void SetAjustes(const AjustesInicio& a)
{
    ajustes() = a;
}

QString LineaComandoDesdeIni()
{
    const ExtIni ini;
    const ExtSistema sis;
    ExtUtil& u = gExtUtil();
    // No separator stands before "BaseDeDatos": computer "pc1" and user "ana" give
    // "PC1|ANABaseDeDatos". Unlike gSeccionIni, this name is not cut to 50 characters.
    const QString seccion =
        sis.NombreEquipo().toUpper() + QStringLiteral("|") + sis.UsuarioEquipo().toUpper() + QStringLiteral("BaseDeDatos");
    QString servidor = ini.LeeIni(kIni, seccion, QStringLiteral("Servidor"), QString());
    QString base = ini.LeeIni(kIni, seccion, QStringLiteral("DbName"), QString());
    // The default is encoded first because whatever LeeIni returns goes through Decodifica.
    QString usuario =
        u.Decodifica(ini.LeeIni(kIni, seccion, QStringLiteral("Usuario"), u.Codifica(QStringLiteral("VekWare"))));
    // The password as every one kept on the station; the default password where the key is missing.
    QString clave = ini.LeeIni(kIni, seccion, QStringLiteral("UserPassWord"), QString()).isEmpty()
                        ? Ajustes().clavePorDefecto
                        : ClavesEstacion::LeeIni(kIni, seccion, QStringLiteral("UserPassWord"));
    const QString barra = QStringLiteral("|");
    servidor = u.QuitaCaracteres(servidor, barra);
    base = u.QuitaCaracteres(base, barra);
    usuario = u.QuitaCaracteres(usuario, barra);
    clave = u.QuitaCaracteres(clave, barra);
    // The text must keep the form ValorItem reads: each item closed by ";", since a value without
    // one is read as empty. It carries no @UsuarioLogeado, so VerificaConexion takes @usuario as
    // the application user.
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base + QStringLiteral("; @usuario= ")
        + usuario + QStringLiteral("; @Password= ") + clave + QStringLiteral("; @ParametroAdicional=; @Caja=1;")
        + Ajustes().marcaLineaComando;
}

// ---- user check ----------------------------------------------------------------------------------

bool UsuarioValido(const QString& Usuario, const QString& Clave)
{
    using namespace ModGlobal;
    DB_Dll& db = gDB();
    if (Ajustes().traspasoPorNombreDeBase && igualSinCaso(Usuario, db.gDBName)) {
        gUsuarioSistema = Usuario;
        return true;
    }
    // The running program's name chooses which SISTEMA rows count: "HALVEC" in any case accepts
    // its own users, every other name the users of 'zm400qt' and 'KESA'.
    const QString sistemas = igualSinCaso(NombreEjecutable(), QStringLiteral("HALVEC"))
        ? QStringLiteral("('HALVEC')")
        : QStringLiteral("('zm400qt','KESA')");
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS with(nolock) WHERE NOMBRE = ")
        + DB_Dll::SQLValue(Usuario.trimmed(), QStringLiteral("'")) + QStringLiteral(" AND SISTEMA IN ") + sistemas;
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // Without a matching row the check fails before gUsuarioSistema and the administrator flag are
    // touched. The recordset may be null here, hence the test before closing it.
    if (!rs || !rs->isOpen() || rs->eof()) {
        if (rs) db.CierraRecordset(rs);
        return false;
    }
    // Set before the password's result is known, so a refused password still leaves the name that
    // was tried, and the login form proposes it again.
    gUsuarioSistema = Usuario;
    ExtUtil& u = gExtUtil();
    const bool ok = igualSinCaso(u.Decodifica(u.ValorCampoTexto(rs->field(QStringLiteral("Password")))), Clave);
    const QVariant adm = u.ValorCampo(rs->field(QStringLiteral("Administrador")));
    db.gEsAdmin = adm.toString().trimmed().isEmpty() ? false : Rt::Val(adm.toString()) != 0.0;
    // The password and the administrator field have been evaluated by now; nothing reads the
    // recordset after it is closed.
    db.CierraRecordset(rs);
    return ok;
}

// ---- start-up --------------------------------------------------------------------------------------

void VerificaConexion(bool UltimoValor, const QString& Comando, QString& ConnString, long lCursor)
{
    using namespace ModGlobal;
    // Every log line of this call gets the same starting time.
    const float inicio = ModSesion::Timer();
    QString carpeta;
    QString texto;

    // 1-2. Notice, folder, error log, colours.
    paso([&] {
        cartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        cartelMostrar(QStringLiteral("Iniciando Aplicacion"), NombreEjecutable(), QStringLiteral("Espere por favor"));
    });
    log(QStringLiteral("VerificaConexion inicio"), inicio);
    paso([&] {
        carpeta = Paths::AgregaBarra(Paths::CarpetaPrograma());
        ModErrores::RutaLogErrores(Paths::CarpetaPrograma());
        ModCfgMasUsadas::gColorLetra = 0;
        ModCfgMasUsadas::gColorFondo = ModCfgMasUsadas::ColorBlanco;
    });
    // 3-4. Command text, or the INI defaults when allowed.
    paso([&] {
        // A non-empty Comando wins over the process arguments, even when it is only blanks; in
        // that case the process arguments are not looked at, but the INI defaults still apply if
        // UltimoValor allows them.
        texto = !Comando.isEmpty() ? Comando : LineaComandoProceso();
        if (texto.trimmed().isEmpty() && UltimoValor) texto = LineaComandoDesdeIni();
    });
    // 5. INI section of this computer and user; toolbar flag; driver of server connections.
    paso([&] {
        const ExtSistema sis;
        const QString seccion = sis.NombreEquipo().toUpper() + QStringLiteral("|") + sis.UsuarioEquipo().toUpper();
        // Longer names are cut to 50 characters, and gSeccionIni is the name used for the reads
        // that follow, so a section written for this station must carry the cut name.
        gSeccionIni = seccion.trimmed().size() > 50 ? seccion.left(50) : seccion;
        const ExtIni ini;
        gFlatToolbars = Rt::Val(ini.LeeIni(kIni, gSeccionIni, QStringLiteral("FlatToolbars"), QStringLiteral("1")));
        const QString driver =
            ini.LeeIni(kIni, QStringLiteral("Conexiones"), QStringLiteral("DriverODBC"), QStringLiteral("FreeTDS")).trimmed();
        // A blank driver name falls back to FreeTDS, because a connection can't do without a
        // driver; the TDS version below may stay empty.
        gDriverODBC = driver.isEmpty() ? QStringLiteral("FreeTDS") : driver;
        // "TDS_Version" empty in the INI leaves the choice to the driver.
        gVersionTDS = ini.LeeIni(kIni, QStringLiteral("Conexiones"), QStringLiteral("TDS_Version"), QStringLiteral("7.4")).trimmed();
    });
    log(QStringLiteral("VerificaConexion parametros"), inicio);

    DB_Dll& db = gDB();
    // Declared outside the loop: the login form can replace servidor and base, and the next round
    // connects with them while usuario and clave keep their first values.
    QString servidor, base, usuario, clave;
    // 6. A connection opened by an earlier call is kept.
    bool conectar = !db.gOpenFlag;
    // With a connection already open, the items are not read again. The user check further down
    // then works with the gUsuarioSistema and gClaveUsuario left by the earlier call.
    if (conectar) {
        // 7. The items.
        paso([&] {
            const LineaComando l = LeeLineaComando(texto);
            gParametroAdicional = l.ParametroAdicional;
            gMenu = l.Menu;
            servidor = l.Servidor;
            base = l.DbName;
            usuario = l.Usuario;
            // The user logged in at the launcher takes precedence; a blank or absent
            // @UsuarioLogeado leaves @Usuario as the application user.
            gUsuarioSistema = l.UsuarioLogeado.trimmed().isEmpty() ? l.Usuario.trimmed() : l.UsuarioLogeado;
            clave = l.Password;
            // Without a @Password item gClaveUsuario keeps the value it had.
            if (l.hayPassword) {
                // "* *" is a mark, not a password: step 14 looks for it and puts the stored
                // password in its place. With "@dbname=DATOS" and "@Password=datos" the comparison
                // holds, and the mark is set. LineaComandoHermano hands over exactly this pair.
                const bool traspaso = Ajustes().traspasoPorNombreDeBase && igualSinCaso(clave, base);
                gClaveUsuario = traspaso ? QStringLiteral("* *") : clave;
            }
            // The default "1" covers a missing item; an item present but empty leaves gCaja empty.
            gCaja = l.hayCaja ? l.Caja : QStringLiteral("1");
        });
        // 8. Oracle server ("#SQLITE" is the embedded database, not Oracle).
        paso([&] {
            const QString s = servidor.trimmed();
            if (!s.isEmpty() && s.startsWith(QLatin1Char('#'))
                && !igualSinCaso(s, QStringLiteral("#SQLITE"))) {
                // The "#" only marks the kind of server and must be gone before ObtieneIP gets the
                // name: "#ORA1" becomes "ORA1". A connection string brought by the caller is left
                // as it is.
                servidor.remove(QLatin1Char('#'));
                if (ConnString.isEmpty())
                    ConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + base
                        + QStringLiteral(";User Id=") + usuario + QStringLiteral(";Password=") + clave + QStringLiteral(";");
            }
        });
    }

    // A round ends in one of three ways: a return with the session open, termina(), or another
    // round after the operator chose a different database or server. Each round that gets to the
    // login form allows three attempts of its own.
    for (;;) {
        if (conectar) {
            // 9. The database name is the database, the login user and its password.
            paso([&] {
                db.gUsuario = base;
                db.gDBName = base;
                db.gUserPassWord = base;
                db.gServidor = ModSesion::ObtieneIP(servidor);
            });
            log(QStringLiteral("VerificaConexion ObtieneIP"), inicio);
            // 10-11.
            paso([&] {
                // In a later round the connection to the previous database is still open and is
                // closed before the new one is opened.
                if (db.gCnn && db.gCnn->isOpen()) db.gCnn->close();
                // True when the server or the user is blank, that is, when the items are not
                // enough to connect with.
                const bool pide = servidor.trimmed().isEmpty() || usuario.trimmed().isEmpty();
                db.OpenServerADODB(pide, lCursor, ConnString, true, true);
            });
            log(QStringLiteral("VerificaConexion OpenServerADODB"), inicio);
            // paso() lets error 5 through, and an open can also fail without raising, so the flag
            // decides whether the start goes on.
            if (!db.gOpenFlag) termina();
            // 12. Statistics connection, time-out.
            paso([&] {
                ConexionesRemotas::VerificaConexionKX();
                if (db.gCnn) db.gCnn->setCommandTimeout(gTimeOut);
            });
            // A server database gets the program's own tables when it lacks them and may.
            paso([&] { TablasPrograma::Verifica(db); });
            log(QStringLiteral("VerificaConexion VerificaConexionKX"), inicio);
        }
        // 13. Helpers and the frequently used values.
        paso([&] {
            // This step and those after it also run for a connection kept from an earlier call.
            // Without a database name the ODBC string and the frequently used values stay as they
            // are.
            if (db.gDBName.isEmpty()) return;
            gCadenaODBC = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario
                + QStringLiteral("; PWD=") + db.gUserPassWord;
            ModCfgMasUsadas::CfgMasUsadas(carpeta);
        });
        // The lookup definitions, a step of their own: a program folder that can't be written
        // leaves the lookups with their defaults, not the session without its values.
        paso([&] {
            if (const auto& prepara = ModSesion::ServiciosVentanas().PreparaConsultas) prepara(carpeta);
        });
        log(QStringLiteral("VerificaConexion CfgMasUsadas"), inicio);
        // 14. The stored password, when the launcher handed over the database name.
        paso([&] {
            // Has to come before the user check, which would otherwise compare the mark itself
            // with the stored password. When the query finds no row the mark stays.
            if (!igualSinCaso(gClaveUsuario, QStringLiteral("* *"))) return;
            const QString sql = QStringLiteral("SELECT Password FROM TA_USUARIOS with(nolock) WHERE Nombre = ")
                + DB_Dll::SQLValue(gUsuarioSistema, QStringLiteral("'"));
            RecordsetPtr rs;
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
            if (rs && rs->isOpen() && !rs->eof())
                gClaveUsuario = gExtUtil().Decodifica(gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Password"))));
            if (rs) db.CierraRecordset(rs);
        });
        // 15. The user check.
        bool valido = false;
        // valido starts as false, so an error 5 inside the check counts as a refusal and leads to
        // the login form.
        paso([&] { valido = UsuarioValido(gUsuarioSistema, gClaveUsuario); });
        // Both successful exits share this closing: the run is registered once the user is
        // accepted, and then the notice is closed.
        auto registra = [&] {
            log(QStringLiteral("VerificaConexion RegistraIngresoTarea"), inicio);
            paso([&] { ModSesion::RegistraIngresoTarea(QString()); });
            cartelCerrar();
            log(QStringLiteral("VerificaConexion fin"), inicio);
        };
        if (valido) {
            log(QStringLiteral("VerificaConexion UsuarioValido ok"), inicio);
            registra();
            return;
        }
        log(QStringLiteral("VerificaConexion UsuarioValido fallo"), inicio);

        // 16. Three attempts on the login form.
        MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!") + CRLF
                   + QStringLiteral("Intentelo nuevamente"),
               MsgBoxStyle::Critical + MsgBoxStyle::OKOnly, QStringLiteral("Atencion!"));
        bool otraBase = false;
        for (int intento = 1; intento <= 3 && !otraBase; ++intento) {
            ParametrosAcceso p;
            // Filled anew for every attempt, so after a refusal the form shows the user last tried
            // and the database and server in use.
            p.TxtDbName = db.gDBName;
            p.TxtServidor = db.gServidor;
            p.TxtUserId = gUsuarioSistema;
            p.TxtUserPassword = gClaveUsuario;
            p.CboPlataformaDB = 0;
            const auto& form = ModSesion::ServiciosVentanas().MuestraAcceso;
            // A cancelled form and a program without a login form service end the same way, with
            // no session.
            const bool aceptado = form ? form(p) : false;
            if (!aceptado) termina();
            gUsuarioSistema = p.TxtUserId;
            // UsuarioValido sets the user but not the password, so the typed password is kept
            // here; AbrirModuloKesaCore reads gClaveUsuario later.
            gClaveUsuario = p.TxtUserPassword;
            bool ok = false;
            paso([&] { ok = UsuarioValido(gUsuarioSistema, gClaveUsuario); });
            if (!ok) {
                MsgBox(QStringLiteral("Usuario o Clave incorrecta"), MsgBoxStyle::Information + MsgBoxStyle::OKOnly,
                       QStringLiteral("Atencion"));
                // A variable is needed because RegistraAccion takes this argument by reference and
                // may write to it. A failed insert raises nothing, so the next attempt follows in
                // either case.
                QString complemento = QStringLiteral("0");
                ModFechas::RegistraAccion(QString(), QString(), complemento, true, false, false,
                                          QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
                continue;
            }
            // The form was filled from these same two fields, so values the operator left alone
            // compare equal and the session is accepted on the open connection.
            if (igualSinCaso(p.TxtDbName, db.gDBName) && igualSinCaso(p.TxtServidor, db.gServidor)) {
                registra();
                return;
            }
            // Another database or server: connect to it and check again from there.
            base = p.TxtDbName;
            servidor = p.TxtServidor;
            // Ends the attempts. The user has been accepted by the current database, and step 15
            // of the next round checks the same user and password in the chosen one.
            otraBase = true;
        }
        if (!otraBase) {
            MsgBox(QStringLiteral("Demasiados intentos para iniciar sesion!") + CRLF
                       + QStringLiteral("Comuniquese con el administrador de sistemas"),
                   MsgBoxStyle::Critical + MsgBoxStyle::OKOnly, QStringLiteral("Atencion!"));
            termina();
        }
        // Needed when this call began with a connection that was already open: conectar was false
        // then, and the next round would check the user against the old database again.
        conectar = true;
    }
}

void ResetModInicio()
{
    // Covers the values of this module; those in ModGlobal have their own ResetSessionGlobals(),
    // so a full reset calls both.
    gMenu.clear();
    gFlatToolbars = QVariant();
    ajustes().reset();
}

} // namespace ModInicio
