#include "DB_Dll.h"
#include "DB_DllComun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <future>
#include <memory>

#include "Eventos.h"
#include "ConexionFactory.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"
#include "frmReconectar.h"
#include "OdbcCausas.h"

// The connection's life and recovery: the login hooks, the password kept out of every text, the
// wait for another station's write lock, opening (server, embedded file, local file), and what a
// lost connection does: reopen quietly, ask, reconnect with the progress window; and the error box
// with its log line.

using namespace ModGlobal;
using namespace DB_DllComun;

namespace {

DB_Dll::PideParametrosHook& hookParametros()
{
    static DB_Dll::PideParametrosHook h;
    return h;
}

void esperaPorDefecto(frmReconectar*, int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

DB_Dll::EsperaReconexion& hookEspera()
{
    static DB_Dll::EsperaReconexion h = esperaPorDefecto;
    return h;
}

} // namespace

// ==== hooks, the hidden password, the wait for the write lock ====================================

DB_Dll::PideParametrosHook DB_Dll::SetPideParametrosHook(PideParametrosHook hook)
{
    PideParametrosHook previo = std::move(hookParametros());
    hookParametros() = std::move(hook);
    return previo;
}

DB_Dll::EsperaReconexion DB_Dll::SetEsperaReconexion(EsperaReconexion espera)
{
    EsperaReconexion previa = std::move(hookEspera());
    hookEspera() = espera ? std::move(espera) : EsperaReconexion(esperaPorDefecto);
    return previa;
}

QString DB_Dll::OcultaClave(const QString& connString)
{
    // A value between braces (ODBC's form for one holding ";", with "}}" for a "}") is hidden whole,
    // up to its closing brace or, unclosed, to the end.
    static const QRegularExpression re(QStringLiteral("((?:pwd|password)\\s*=)(?:\\s*\\{(?:[^}]|\\}\\})*(?:\\}|$)|[^;]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString s = connString;
    return s.replace(re, QStringLiteral("\\1****"));
}

// The main connection's writers wait their turn: a write lock another station keeps past the
// wait is one question, and the write is tried again while the operator asks for it.
bool DB_Dll::escribiendo() const
{
    return this == &gDB() && gCnn && gCnn->isOpen() && gCnn->inTransaction();
}

namespace {

// What the operator sees while a write waits for another station's lock: a small window over the
// program saying so and for how long, repainted with the others while the wait goes on (input
// waits: the action under way is the one waiting).
class VentanaEspera {
public:
    void Muestra(const QString& base, int ms)
    {
        if (ms < 0) {
            m_ventana.reset();
            return;
        }
        if (ms < 300) return; // a short wait is not worth a window
        // A program without windows (a station's batch) waits as before.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (!m_ventana) {
            m_ventana = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
            m_ventana->setObjectName(QStringLiteral("EsperaOtraEstacion"));
            m_ventana->setWindowTitle(QStringLiteral("Aviso al operador"));
            m_ventana->setAttribute(Qt::WA_ShowWithoutActivating);
            auto* caja = new QVBoxLayout(m_ventana.get());
            m_texto = new QLabel(m_ventana.get());
            caja->addWidget(m_texto);
            m_segundos = -1;
        }
        if (ms / 1000 != m_segundos) {
            m_segundos = ms / 1000;
            m_texto->setText(QStringLiteral("La base de datos %1 está en uso por otra estación.\n"
                                            "Esperando que la libere... (%2 s)")
                                 .arg(base)
                                 .arg(m_segundos));
            m_ventana->adjustSize();
            m_ventana->show();
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    std::unique_ptr<QWidget> m_ventana;
    QLabel* m_texto = nullptr;
    int m_segundos = -1;
};

// The seconds a write waits for another station's lock before asking whether to keep waiting:
// "EsperaBloqueo" of section "Conexiones" of ZM400qt.INI, 5 unless told.
int segundosEsperaBloqueo()
{
    bool ok = false;
    const int s = ExtIni()
                      .LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("Conexiones"), QStringLiteral("EsperaBloqueo"),
                              QStringLiteral("5"))
                      .trimmed()
                      .toInt(&ok);
    return ok && s > 0 ? s : 5;
}

} // namespace

void DB_Dll::esperaTurno()
{
    if (!gCnn || this != &gDB()) return;
    SetWriteTransactionGuard({[] {
                                  const DB_Dll& d = gDB();
                                  return d.gCnn && d.gCnn->isOpen() && d.gCnn->inTransaction();
                              },
                              [] {
                                  DB_Dll& d = gDB();
                                  if (d.gCnn && d.gCnn->isOpen() && d.gCnn->inTransaction())
                                      RunIgnoringErrors({[&] { d.gCnn->rollbackTransaction(); }});
                              }});
    gCnn->setLockWaitQuestion([this] {
        const QString base = EsSqlite() ? QFileInfo(gDBName).completeBaseName() : gDBName;
        return MsgBox(QStringLiteral("La base de datos ") + base
                          + QStringLiteral(" está en uso por otra estación y no se pudo escribir en ella todavía.\r\n"
                                           "¿Desea seguir esperando? (Cancelar: la acción no se hace y no se graba nada "
                                           "de ella.)"),
                      MsgBoxStyle::RetryCancel | MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"))
            == MsgBoxResult::Retry;
    });
    SetLostConnectionTreatment([](const ProgramError& e, int botones, const QString& rutina) {
        return gDB().trataConexionPerdida(e, botones, rutina);
    });
    auto ventana = std::make_shared<VentanaEspera>();
    gCnn->setLockWaitProgress(
        [this, ventana](int ms) { ventana->Muestra(EsSqlite() ? QFileInfo(gDBName).completeBaseName() : gDBName, ms); },
        segundosEsperaBloqueo());
    gCnn->setDamageNotice([this] {
        const QString base = EsSqlite() ? QFileInfo(gDBName).completeBaseName() : gDBName;
        if (MsgBox(QStringLiteral("El archivo de la base de datos ") + base
                       + QStringLiteral(" está dañado: no se puede grabar en él.\r\n"
                                        "¿Desea cerrar el programa? (No: el programa sigue solo para consultar.)"),
                   MsgBoxStyle::YesNo | MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"))
            == MsgBoxResult::Yes)
            TerminateProgram(1);
    });
}

void DB_Dll::AsignarConexion(DbProviderPtr provider, const QString& connString)
{
    gCnn = std::move(provider);
    esperaTurno();
    if (!connString.isEmpty()) {
        gConnString = connString;
        m_cadenaAbierta = connString;
    }
    gOpenFlag = gCnn && gCnn->isOpen();
}

QString DB_Dll::RutaBaseHermana(const QString& nombre) const
{
    return ::RutaBaseHermana(nombre, gDBName);
}

bool DB_Dll::EsSqlite() const
{
    return gServidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
}

// ==== connection ========================================================================================

void DB_Dll::construyeCadenaServidor()
{
    // The embedded database takes the server form; only another "#" server is Oracle.
    if (gServidor.contains(QLatin1Char('#')) && !EsSqlite()) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName + QStringLiteral(";User Id=")
            + gUsuario + QStringLiteral(";Password=") + gUserPassWord + QStringLiteral(";");
        return;
    }
    gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") + gServidor
        + QStringLiteral(";") + QStringLiteral("Database =") + gDBName + QStringLiteral(";") + QStringLiteral("UId=")
        + gUsuario + QStringLiteral(";") + QStringLiteral("Pwd=") + gUserPassWord + QStringLiteral(";");
    if (!contiene(gConnString, QStringLiteral("Connect Timeout="))) gConnString += QStringLiteral("Connect Timeout=5;");
    gConnString += gExtended;
}

void DB_Dll::verificaValoresConexion() const
{
    // The values go into a text of items separated by ";": one that holds a separator or a
    // brace would change what the text says.
    for (const QString* v : {&gServidor, &gDBName, &gUsuario}) {
        if (v->contains(QLatin1Char(';')) || v->contains(QLatin1Char('{')) || v->contains(QLatin1Char('}')))
            throw ProgramError(ErrCadenaConexion,
                               QStringLiteral("El servidor, la base de datos o el usuario contienen caracteres no "
                                              "permitidos (\";\", \"{\" o \"}\")."),
                               QStringLiteral("DB_Dll"));
    }
}

bool DB_Dll::pideParametros()
{
    ParametrosAcceso p;
    p.TxtDbName = gDBName;
    p.TxtServidor = gServidor;
    p.TxtUserId = gUsuarioSistema;
    p.TxtUserPassword = gClaveUsuario;
    p.CboPlataformaDB = 0;
    const bool aceptado = hookParametros() ? hookParametros()(p) : false;
    if (!aceptado) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    gDBName = p.TxtDbName;
    gUsuario = p.TxtDbName;
    gUserPassWord = p.TxtDbName;
    gServidor = p.TxtServidor;
    if (p.CboPlataformaDB == ParametrosAcceso::Oracle) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#'))) gServidor = QStringLiteral("#") + gServidor;
    } else {
        gProveedor = pSQLOLEDB();
    }
    return true;
}

void DB_Dll::abreConexion(const QString& cadena)
{
    if (gCnn && gCnn->isOpen())
        throw ProgramError(ErrObjetoAbierto, QStringLiteral("Operation is not allowed when the object is open."),
                           QStringLiteral("DB_Dll"));
    gCnn = abreProveedor(cadena);
    m_cadenaAbierta = cadena;
    esperaTurno();
}

DbProviderPtr DB_Dll::abreProveedor(const QString& cadena)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (this != &gDB() || !app || QThread::currentThread() != app->thread() || HayFabricaProveedor())
        return AbrirProveedorDesdeCadena(cadena, gCnn);
    // A server that does not answer holds the open for its whole login time-out, and a window not
    // drawn that long shows black: the open runs on a thread of its own, and the windows are drawn
    // meanwhile (the operator's keys and clicks wait for it to end).
    if (!m_apertura.valid() || m_aperturaCadena != cadena) {
        DbProviderPtr previo = gCnn;
        // What the provider asks or shows is the windows' thread's: it is installed again once open.
        if (previo) {
            previo->setLockWaitQuestion({});
            previo->setLockWaitProgress({}, 0);
            previo->setDamageNotice({});
        }
        gExtUtil(); // made here, not by the open's thread
        m_aperturaCadena = cadena;
        m_apertura = std::async(std::launch::async, [cadena, previo] { return AbrirProveedorDesdeCadena(cadena, previo); })
                         .share();
    }
    const std::shared_future<DbProviderPtr> apertura = m_apertura;
    while (apertura.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    if (m_aperturaCadena == cadena) {
        m_apertura = {};
        m_aperturaCadena.clear();
    }
    return apertura.get();
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long /*lCursor*/, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError)
{
    gOpenFlag = true;
    bool reintentado = false;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    if (ConnString.trimmed().isEmpty())
        construyeCadenaServidor();
    else
        gConnString = ConnString;
    if (PideParametrosSQL) {
        if (!pideParametros()) return;
        construyeCadenaServidor();
    }

    FalloApertura = ProgramError();
    int paso = 0; // 0 open, 1 administrator check
    while (paso < 2) {
        try {
            if (paso == 0) {
                if (ConnString.trimmed().isEmpty()) verificaValoresConexion();
                abreConexion(gConnString);
            } else {
                if (!ValidaAdmin) {
                    gEsAdmin = true;
                } else if (!gDBName.trimmed().isEmpty()) {
                    if (gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                        if (!MuestraError) {
                            gEsAdmin = true;
                        } else {
                            const QVariant adm = DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioSistema,
                                                            QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                                            QString(), true, false);
                            gEsAdmin = valNumero(adm.toString()) == 1.0;
                        }
                    }
                }
            }
            ++paso;
        } catch (const ProgramError& e) {
            if (!MuestraError) {
                if (e.number() == ErrObjetoAbierto && !reintentado) {
                    reintentado = true;
                    if (gCnn) gCnn->close();
                    continue;
                }
                FalloApertura = e;
                gOpenFlag = false;
                return;
            }
            // A refused text and a second open of an open object are ours, not the provider's.
            const bool errorProveedor = e.number() != ErrCadenaConexion && e.number() != ErrObjetoAbierto;
            // An embedded file has no login to check: what the open met is said as it is, and a
            // database another station holds is waited for again at the operator's word.
            // A server's failure the provider names in Spanish is said as it is too.
            const bool causaServidor = e.description() == OdbcCausas::kNoResponde
                || e.description() == OdbcCausas::kClaveIncorrecta || e.description() == OdbcCausas::kConexionPerdida;
            if (errorProveedor && (EsSqlite() || causaServidor || e.nativeError() == NativeError::LockTimeout)) {
                const bool enUso = e.nativeError() == NativeError::LockTimeout;
                const int r = MsgBox(e.description() + CRLF + CRLF
                                         + (enUso ? QStringLiteral("Espere a que la otra estación termine. ") : QString())
                                         + QStringLiteral("¿Desea intentarlo nuevamente?"),
                                     MsgBoxStyle::YesNo + MsgBoxStyle::Critical,
                                     QStringLiteral(" Error de Conexion a Base de Datos"));
                if (r == MsgBoxResult::Yes) {
                    if (gCnn) gCnn->clearErrors();
                    if (!enUso) {
                        if (!pideParametros()) return;
                        construyeCadenaServidor();
                    }
                    continue;
                }
                gOpenFlag = false;
                return;
            }
            if (errorProveedor) {
                const QString texto = QStringLiteral(" Estado de Sql: ") + e.sqlState() + QStringLiteral("\r")
                    + QStringLiteral("Numero de Error: ") + QString::number(e.number()) + QStringLiteral("\r")
                    + QStringLiteral("Descripcion: ") + OcultaClave(e.description()) + QStringLiteral("\r")
                    + QStringLiteral("Codigo Nativo: ") + QString::number(e.nativeError()) + QStringLiteral("\r") + CRLF
                    + QStringLiteral("Nombre de Proceso: ") + NombreEjecutable() + QStringLiteral("\r") + CRLF + CRLF
                    + QStringLiteral("1. Verifique el Usuario, contrasena y base de datos") + CRLF
                    + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                                     "instancia, por ejemplo : ")
                    + gDB().gServidor + QStringLiteral("\\KESAVEK") + CRLF
                    + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDB().gUsuario
                    + QStringLiteral(" existe") + CRLF + CRLF + CRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
                const int r = MsgBox(texto, MsgBoxStyle::YesNo + MsgBoxStyle::Critical,
                                     QStringLiteral(" Error de Conexion a Base de Datos"));
                if (r == MsgBoxResult::Yes) {
                    if (gCnn) gCnn->clearErrors();
                    if (!pideParametros()) return;
                    construyeCadenaServidor();
                    continue;
                }
                gOpenFlag = false;
                return;
            }
            if (e.number() == ErrObjetoAbierto && !reintentado) {
                reintentado = true;
                if (gCnn) gCnn->close();
                continue;
            }
            MsgBox(OcultaClave(e.description()), MsgBoxStyle::OKOnly);
            // A connection that can't be made (a database file that does not exist, a refused
            // text): the login form asks for it; the open fails only when the operator leaves it.
            if (e.number() == ErrCadenaConexion && hookParametros() && pideParametros()) {
                construyeCadenaServidor();
                continue;
            }
            // The open failed: it must not read as done.
            gOpenFlag = false;
            return;
        }
    }
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    QString claveAccess;
    bool eligeArchivo = gDBName.trimmed().isEmpty();
    // The password prompt repeats while the password is refused; a stored password is tried once.
    bool claveGuardadaProbada = false;
    for (int vuelta = 0; vuelta < 50; ++vuelta) {
        if (eligeArchivo) {
            FileDialogRequest pedido;
            pedido.title = QStringLiteral("Buscar Base de Datos");
            pedido.filter = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
            const QString elegido = Operator().openFileName(pedido);
            if (elegido.isEmpty()) return;
            gDBName = elegido;
            eligeArchivo = false;
        }
        QString cadena = !ConnString.isEmpty()
            ? ConnString
            : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") + gDBName
                + QStringLiteral(";") + CadenaID + QStringLiteral("=") + gUsuario + QStringLiteral(";") + CadenaPWD
                + QStringLiteral("=") + gUserPassWord + QStringLiteral(";") + gExtended;
        cadena += claveAccess;
        try {
            abreConexion(cadena);
            gConnString = cadena;
            return;
        } catch (const ProgramError& e) {
            const QString estado = e.sqlState().trimmed();
            if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
                eligeArchivo = true;
                continue;
            }
            if (estado == QLatin1String("3031")) {
                if (gIgnoraPassWord.toBool() && !claveGuardadaProbada) {
                    claveGuardadaProbada = true;
                    claveAccess = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
                } else {
                    bool ok = true;
                    const QString clave = InputBox(QStringLiteral("ingrese el password:"),
                                                   QStringLiteral("Password Access"), QString(), &ok);
                    if (!ok) {
                        gOpenFlag = false;
                        return;
                    }
                    claveAccess = QStringLiteral(" Jet OLEDB:Database Password=") + clave + QStringLiteral(";");
                }
                continue;
            }
            MsgBox(QString::number(e.number()) + QStringLiteral("  ") + OcultaClave(e.description()),
                   MsgBoxStyle::Critical + MsgBoxStyle::OKOnly);
            gOpenFlag = false;
            return;
        }
    }
    gOpenFlag = false;
}

bool DB_Dll::AsegurarConexion()
{
    for (int vuelta = 0;; ++vuelta) {
        try {
            if (!gCnn || !gCnn->isOpen()) abreConexion(gConnString);
            gOpenFlag = gCnn && gCnn->isOpen();
            return gOpenFlag;
        } catch (const ProgramError& e) {
            gOpenFlag = false;
            const int r = vuelta < MaxReintentosSeguidos ? PreguntaConexionPerdida(e, m_reabrirAsegurar,
                                                                                   QStringLiteral("AsegurarConexion"))
                                                         : 0;
            if (r == 1) continue;
            if (r == 2) TerminateProgram();
            if (SinMensajes) return false;
            // The connection's own treatment is the helper object's; the password never reaches it.
            const ProgramError mostrado(e.number(), OcultaClave(e.description()), e.source(), QString(), e.nativeError(),
                                        e.sqlState());
            if (util().TratamientoErrores(mostrado, 18, QStringLiteral("AsegurarConexion")) == MsgBoxResult::Retry)
                continue;
            return false;
        }
    }
}

bool DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    QString cadena = gConnString;
    if (gCnn && gCnn->isOpen()) {
        try {
            gCnn->close();
        } catch (...) {
        }
    }
    if (cadena.isEmpty()) cadena = m_cadenaAbierta;
    if (cadena.isEmpty()) return false;
    if (!contiene(cadena, QStringLiteral("Connect Timeout="))) cadena += QStringLiteral(";Connect Timeout=5");
    try {
        abreConexion(cadena);
        gCnn->setCommandTimeout(10);
        gOpenFlag = gCnn->isOpen();
        return gOpenFlag;
    } catch (...) {
        return false;
    }
}

bool DB_Dll::esConexionPerdida(const ProgramError& e) const
{
    if (e.number() == ErrObjetoCerrado || e.number() == ErrConexionInvalida) return true;
    if (e.number() != EFail) return false;
    // Statement errors come as E_FAIL too; only a connection that is gone counts as lost, else a
    // plain error would be "reconnected" and retried for ever.
    return e.nativeError() == NativeError::ConnectionLost || e.sqlState().startsWith(QLatin1String("08"))
        || !gCnn || !gCnn->isOpen();
}

bool DB_Dll::perdioPrincipal(const ProgramError& e) const
{
    if (this != &gDB() || !gCnn || (gConnString.isEmpty() && m_cadenaAbierta.isEmpty())) return false;
    if (!gCnn->isOpen()) return esConexionPerdida(e);
    const auto perdida = [](long nativo, const QString& estado) {
        return nativo == NativeError::ConnectionLost || estado.startsWith(QLatin1String("08"));
    };
    if (!perdida(e.nativeError(), e.sqlState())) return false;
    // The error is this connection's: another one's loss (a point of sale, the central database) is
    // no reason to reconnect the main one.
    for (const ProviderErrorInfo& m : gCnn->errors())
        if (perdida(m.nativeError, m.sqlState)) return true;
    return false;
}

int DB_Dll::trataConexionPerdida(const ProgramError& e, int botones, const QString& rutina)
{
    if (!perdioPrincipal(e)) return 0;
    // The transaction went with the connection. A step run again on the new one would be outside
    // it: the action ends, with the connection back for the next one.
    const bool enTransaccion = gCnn->isOpen() && gCnn->inTransaction();
    if (enTransaccion) RunIgnoringErrors({[&] { gCnn->rollbackTransaction(); }});
    // The quiet reopen only where the step can run again: an action that ends must be told.
    int contador = enTransaccion ? 2 : m_reabrirTratamiento;
    const int r = PreguntaConexionPerdida(e, contador, rutina);
    if (!enTransaccion) m_reabrirTratamiento = contador;
    if (r == 2) TerminateProgram();
    if (r != 1) return 0;
    // Reconnected: Retry where the box would have offered it, else the answer that ends the step.
    switch (botones & 7) {
    case MsgBoxStyle::AbortRetryIgnore: return enTransaccion ? MsgBoxResult::Abort : MsgBoxResult::Retry;
    case MsgBoxStyle::RetryCancel: return enTransaccion ? MsgBoxResult::Cancel : MsgBoxResult::Retry;
    case MsgBoxStyle::OKCancel:
    case MsgBoxStyle::YesNoCancel: return MsgBoxResult::Cancel;
    case MsgBoxStyle::YesNo: return MsgBoxResult::No;
    default: return MsgBoxResult::OK;
    }
}

int DB_Dll::PreguntaConexionPerdida(const ProgramError& e, int& contador, const QString& rutina)
{
    if (!esConexionPerdida(e)) return 0;
    if (contador < 2) {
        ++contador;
        if (ReintentaConectar()) {
            contador = 0;
            return 1;
        }
    }
    if (SinMensajes || m_preguntaEnPantalla) return 0;
    m_preguntaEnPantalla = true;
    struct Bandera {
        bool& b;
        ~Bandera() { b = false; }
    } bandera{m_preguntaEnPantalla};
    const QString texto = QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (") + gDB().gServidor
        + QStringLiteral(") ") + CRLF + CRLF + QStringLiteral("Queres que intentemos reconectar (Si) ") + CRLF
        + QStringLiteral("o cerrar la aplicacion (No)?");
    const int r = MsgBox(texto, MsgBoxStyle::YesNo + MsgBoxStyle::Critical + MsgBoxStyle::EscapeIsDefault, QStringLiteral("Conexion a la base de datos"));
    if (r != MsgBoxResult::Yes) return 2;
    if (ReconectarConProgreso(10, rutina)) {
        contador = 0;
        return 1;
    }
    return 2;
}

bool DB_Dll::ReconectarConProgreso(int intentos, const QString& rutina)
{
    std::unique_ptr<frmReconectar> ventana;
    try {
        ventana = std::make_unique<frmReconectar>();
    } catch (...) {
        ventana.reset();
    }
    bool conectado = false;
    int n = intentos > 0 ? intentos : 10;
    for (;;) {
        try {
            if (ventana) {
                ventana->Cancelar = false;
                ventana->Reintentar = false;
                ventana->lblMensaje->setText(QStringLiteral("Intentando reconectar con el servidor...") + CRLF + rutina);
                ventana->prgIntentos->setValue(0);
                ventana->show();
                ventana->repaint();
            }
        } catch (...) {
        }
        for (int i = 1; i <= n; ++i) {
            if (ventana && (ventana->Cancelar || ventana->Reintentar)) break;
            if (ventana) {
                ventana->prgIntentos->setValue(i * 100 / n);
                ventana->CmdReintentar->setEnabled(i == n);
            }
            Eventos::Procesa();
            if (ReintentaConectar()) {
                conectado = true;
                break;
            }
            try {
                hookEspera()(ventana.get(), 500);
            } catch (...) {
            }
            Eventos::Procesa();
        }
        if (ventana && ventana->Cancelar) {
            ventana->hide();
            return conectado;
        }
        if (conectado) {
            if (ventana) ventana->hide();
            return true;
        }
        if (ventana) ventana->prgIntentos->setValue(0);
        n = 10;
    }
}

// ==== a lookup whose connection was lost ===================================================================

bool DB_Dll::reintentoConsulta(const ProgramError& e, int& reintentos, bool esDatosTabla, Desenlace& desenlace)
{
    // Returns true when the failed step is to run again; false with desenlace set otherwise
    // (Seguir meaning: go to the general box).
    bool nativo11 = e.nativeError() == NativeError::ConnectionLost;
    if (!nativo11 && gDB().gCnn)
        for (const ProviderErrorInfo& m : gDB().gCnn->errors())
            if (m.nativeError == NativeError::ConnectionLost) nativo11 = true;
    if (!nativo11 && gCnn)
        for (const ProviderErrorInfo& m : gCnn->errors())
            if (m.nativeError == NativeError::ConnectionLost) nativo11 = true;
    desenlace = Desenlace::Seguir;
    if (!nativo11) return false;

    if (ReintentaConectar()) return ++reintentos < 3;
    if (!esDatosTabla) {
        if (ReintentaConectar()) return ++reintentos < 3;
    } else {
        while (reintentos < 3) {
            ++reintentos;
            if (ReintentaConectar()) return true;
        }
    }
    if (SinMensajes) {
        desenlace = Desenlace::Salir;
        return false;
    }
    for (;;) {
        if (!preguntaReconectarOCerrar()) TerminateProgram();
        if (ReintentaConectar()) return true;
    }
}

bool DB_Dll::preguntaReconectarOCerrar()
{
    return MsgBox(textoConexionPerdida(), MsgBoxStyle::YesNo + MsgBoxStyle::Critical + MsgBoxStyle::EscapeIsDefault, QStringLiteral("AVISO AL OPERADOR"))
        == MsgBoxResult::Yes;
}

// ==== error treatment =========================================================================================

int DB_Dll::TratamientoErrores(const ProgramError& CodErr, int Botones, const QString& Rutina)
{
    if (SinMensajes) return 0;
    try {
        const QString ruta = gLogErr.trimmed().isEmpty()
            ? Paths::AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral("KXERR.LOG")
            : gLogErr;
        if (CodErr.number() == 0) return 0;
        if (CodErr.number() == ErrNumber::AlreadyTold) return MsgBoxResult::Abort;
        if (const int r = TreatLostConnection(CodErr, Botones, Rutina)) return r;
        const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (")
            + QString::number(CodErr.number()).trimmed() + QStringLiteral(") ")
            + OcultaClave(DescripcionParaOperador(CodErr)).trimmed();
        const QString titulo = CodErr.source()
            + (Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina) + QStringLiteral(" Aviso al operador!!! - 5 ");
        const int respuesta = MsgBox(mensaje, Botones, titulo);
        AppendErrorLogLine(ruta, Rutina, mensaje, respuesta);
        return respuesta;
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return 0;
    }
}
