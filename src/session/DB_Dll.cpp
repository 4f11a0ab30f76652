#include "DB_Dll.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <memory>

#include "Eventos.h"
#include "CodigoGuardado.h"
#include "ConexionFactory.h"
#include "Currency.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"
#include "Quoting.h"
#include "frmReconectar.h"
#include "OdbcCausas.h"

using namespace ModGlobal;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// ADO error numbers of a connection that is gone.
constexpr long ErrObjetoCerrado = 3704;       // operation not allowed when the object is closed
constexpr long ErrConexionInvalida = 3709;    // the connection cannot be used
constexpr long ErrObjetoAbierto = 3705;       // operation not allowed when the object is open
constexpr long ErrContextoEdicion = 3219;     // operation not allowed in this context
constexpr long EFail = ErrNumber::ProviderFailure;
constexpr long DbEIntegrityViolation = -2147217873; // 0x80040E2F
constexpr long DbENoTable = -2147217865;            // 0x80040E37
constexpr long DbEErrorsInCommand = -2147217900;    // 0x80040E14
constexpr long MensajeOracleFinScript = 265929;

// A run of the same lost-connection error after successful reopens would never end: after this
// many the error takes the ordinary road.
constexpr int MaxReintentosSeguidos = 10;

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



bool contiene(const QString& texto, const QString& buscado)
{
    return texto.contains(buscado, Qt::CaseInsensitive);
}

QString reemplaza(QString texto, const QString& de, const QString& a)
{
    return texto.replace(de, a, Qt::CaseInsensitive);
}

QString quitaAdmin(const QString& sql)
{
    // Most statements have no "@" at all: nothing to look for case-blind.
    if (!sql.contains(u'@')) return sql;
    return reemplaza(sql, QStringLiteral("@Admin_"), QString());
}

int cuentaPalabras(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
}

// The number at the front of a text, "." as decimal point, 0 when the text does not begin with
// one (blanks inside are skipped, as the suite's Val did).
double valNumero(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t.append(c);
    int i = 0;
    const int n = t.size();
    QString num;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) num.append(t[i++]);
    bool digitos = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) { num.append(t[i++]); digitos = true; }
    if (i < n && t[i] == QLatin1Char('.')) {
        num.append(t[i++]);
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) { num.append(t[i++]); digitos = true; }
    }
    if (!digitos) return 0.0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E') || t[i] == QLatin1Char('d')
                  || t[i] == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) exp.append(t[j++]);
        bool expDig = false;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) { exp.append(t[j++]); expDig = true; }
        if (expDig) num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

// A number as SQL text: "." as decimal point whatever the locale, no exponent for whole numbers.
QString numeroComoTexto(double v)
{
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

QString textoNumero(const QString& v)
{
    return numeroComoTexto(valNumero(v)).trimmed();
}

// The null-safe value of a field.
QVariant valorCampo(const QVariant& v)
{
    if (v.isNull()) return QString();
    return v;
}

QString textoValor(const QVariant& v)
{
    const QVariant s = valorCampo(v);
    if (s.typeId() == QMetaType::QDateTime) return s.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (s.typeId() == QMetaType::QDate) return s.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return s.toString();
}

// The type code of a lookup: a number; "'" counts as text in DatosTabla; absent: -1 (a ready
// SQL value).
int codigoTipo(const QVariant& tipo, bool apostrofeEsTexto)
{
    if (!tipo.isValid() || tipo.isNull()) return -1;
    const QString t = tipo.toString().trimmed();
    if (apostrofeEsTexto && t == QLatin1String("'")) return 8;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok) return n;
    const double d = t.toDouble(&ok);
    return ok ? static_cast<int>(d) : -1;
}

bool esNumerico(int tipo)
{
    return tipo == 3 || tipo == 4 || tipo == 5;
}

// A date under the workstation's reading (day before month), as the Oracle date rule needs.
bool leeFechaRegional(const QString& texto, QDate* fecha)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 30) return false;
    static const char* formatos[] = {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "d-M-yy", "d.M.yyyy", "yyyy-M-d", "yyyy/M/d",
                                     "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                     "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-M-d H:mm"};
    for (const char* f : formatos) {
        const QString fmt = QString::fromLatin1(f);
        QDate d;
        if (fmt.contains(QLatin1Char('H')))
            d = QDateTime::fromString(t, fmt).date();
        else
            d = QDate::fromString(t, fmt);
        if (d.isValid()) {
            // Two-digit years: up to 29 are this century, as the regional settings read them.
            if (fmt.endsWith(QLatin1String("yy")) && !fmt.endsWith(QLatin1String("yyyy")) && d.year() < 1930)
                d = d.addYears(100);
            *fecha = d;
            return true;
        }
    }
    // A short date "d/M" is this year's.
    const QDate corta = QDate::fromString(t, QStringLiteral("d/M"));
    if (corta.isValid()) {
        *fecha = QDate(QDate::currentDate().year(), corta.month(), corta.day());
        return fecha->isValid();
    }
    return false;
}

QString textoConexionPerdida()
{
    return CRLF + CRLF + CRLF + QStringLiteral("Se perdio la conexion con la base de datos ") + gDB().gDBName + CRLF
        + QStringLiteral(" Servidor ") + gDB().gServidor + CRLF + CRLF
        + QStringLiteral("Elija SI para reintentar conectarse") + CRLF
        + QStringLiteral("Elija NO para cerrar la aplicacion") + CRLF + CRLF + CRLF;
}

RecordsetPtr recordsetVacio()
{
    auto rs = std::make_shared<Recordset>();
    rs->close();
    return rs;
}

} // namespace

// ==== construction, hooks ============================================================================

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

ExtUtil& DB_Dll::util()
{
    if (!m_util) m_util = std::make_unique<ExtUtil>();
    return *m_util;
}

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
    gCnn = AbrirProveedorDesdeCadena(cadena, gCnn);
    m_cadenaAbierta = cadena;
    esperaTurno();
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
    const int r = MsgBox(texto, MsgBoxStyle::YesNo + MsgBoxStyle::Critical, QStringLiteral("Conexion a la base de datos"));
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

// ==== statements, recordsets and synonyms ====================================================================

QString DB_Dll::SS_TSinonimos(const QString& sql) const
{
    QString s = sql;
    const bool soloPlaceholder = gEsAdmin || (contiene(s, QStringLiteral("MV_ASIENTOS")) && !gConfidencialidad);
    if (!soloPlaceholder) {
        // A table name counts where it stands as a name of its own: after the start, a blank, a
        // line break, "(", ",", "{" or "[", and before the end, a blank, a line break, ".", ",",
        // ")" , "]", "}" or ";". "@Admin_" + name is preceded by "_" and keeps its name.
        auto redirige = [](const QString& texto, const QString& tabla, const QString& sinonimo) {
            static const QString antes = QStringLiteral(" \t\r\n(,{[");
            static const QString despues = QStringLiteral(" \t\r\n.,)]};");
            QString out;
            int desde = 0;
            for (;;) {
                const int p = texto.indexOf(tabla, desde, Qt::CaseInsensitive);
                if (p < 0) break;
                const int fin = p + tabla.size();
                const bool okAntes = p == 0 || antes.contains(texto.at(p - 1));
                const bool okDespues = fin >= texto.size() || despues.contains(texto.at(fin));
                out += texto.mid(desde, p - desde);
                // The synonym keeps the name as the statement wrote it ("ma_cuentas" becomes
                // "SS_ma_cuentas"); a synonym of another shape is written as it is.
                const QString nombre = texto.mid(p, tabla.size());
                const bool mismoNombre = sinonimo.compare(QStringLiteral("SS_") + tabla, Qt::CaseInsensitive) == 0;
                out += (okAntes && okDespues) ? (mismoNombre ? QStringLiteral("SS_") + nombre : sinonimo) : nombre;
                desde = fin;
            }
            out += texto.mid(desde);
            return out;
        };
        const QString exe = NombreEjecutable();
        auto esExe = [&exe](const char* n) { return exe.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };

        s = redirige(s, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"));
        if (contiene(s, QStringLiteral("@admin_"))) {
            s = reemplaza(s, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
            s = reemplaza(s, QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        }
        if (!esExe("Fichor") && !esExe("Brevan"))
            s = redirige(s, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"));
        s = redirige(s, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"));
        if (!esExe("BRINTEL") && !esExe("QOR"))
            s = redirige(s, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"));
        s = redirige(s, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"));
        s = redirige(s, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"));
        s = redirige(s, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"), QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"));
    }
    return quitaAdmin(s);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva,
                            int CursorType, int LockType, long Options, bool ConvOracle)
{
    QString copia = SentenciaSQL;
    AbrirRecordset(copia, LRCS, std::move(Conexionactiva), CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, const QVariantList& Valores, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, int /*CursorType*/, int LockType, long /*Options*/,
                            bool ConvOracle)
{
    QString copia = SentenciaSQL;
    abrirRecordset(copia, &Valores, LRCS, std::move(Conexionactiva), LockType, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva,
                            int /*CursorType*/, int LockType, long /*Options*/, bool ConvOracle)
{
    abrirRecordset(SentenciaSQL, nullptr, LRCS, std::move(Conexionactiva), LockType, ConvOracle);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, LectorFilas& Lector, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, bool ConvOracle)
{
    QString copia = SentenciaSQL;
    abrirRecordset(copia, nullptr, LRCS, std::move(Conexionactiva), 1, ConvOracle, &Lector);
}

void DB_Dll::abrirRecordset(QString& SentenciaSQL, const QVariantList* valores, RecordsetPtr& LRCS,
                            DbProviderPtr Conexionactiva, int LockType, bool ConvOracle, LectorFilas* lector)
{
    FalloUltimaSentencia = false;
    UltimoError = ProgramError();
    int paso = 0;
    int seguidos = 0;
    bool abierto = false;
    while (paso < 5) {
        try {
            switch (paso) {
            case 0:
                if (LRCS && LRCS->isOpen()) CierraRecordset(LRCS);
                break;
            case 1:
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                break;
            case 2:
                if (!AsegurarConexion())
                    throw ProgramError(ErrNumber::ObjectErrorBase + 1, QStringLiteral("No hay conexion con la base de datos."),
                                       QStringLiteral("DB_Dll"), SentenciaSQL);
                break;
            case 3: {
                const QString texto = (ConvOracle && conexionOracle()) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
                LRCS = abreDirecto(texto, LockType != 1, Conexionactiva, valores, lector);
                abierto = true;
                FalloUltimaSentencia = false;
                UltimoError = ProgramError();
                break;
            }
            case 4:
                Eventos::ProcesaEspaciado();
                break;
            }
            ++paso;
            seguidos = 0;
        } catch (const ProgramError& e) {
            FalloUltimaSentencia = true;
            UltimoError = e;
            // A connection reopened in the middle would run the rest of the write outside its
            // transaction: the write fails whole instead.
            if (escribiendo()) {
                if (SinMensajes) break;
                throw;
            }
            const int r = ++seguidos <= MaxReintentosSeguidos
                ? PreguntaConexionPerdida(e, m_reabrirAbrirRecordset, QStringLiteral("AbrirRecordset"))
                : 0;
            if (r == 1) continue;
            if (r == 2) TerminateProgram();
            if (SinMensajes) break;
            const int resp = TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset"));
            if (resp == MsgBoxResult::Retry) continue;
            if (resp == MsgBoxResult::Ignore) {
                ++paso;
                continue;
            }
            break;
        }
    }
    // A query that did not open leaves no rows of an earlier one behind.
    if (!abierto) LRCS = recordsetVacio();
}

RecordsetPtr DB_Dll::abreDirecto(const QString& sql, bool editable, DbProviderPtr conexion, const QVariantList* valores,
                                 LectorFilas* lector)
{
    DbProviderPtr c = conexion ? conexion : gCnn;
    if (!c || !c->isOpen())
        throw ProgramError(ErrConexionInvalida,
                           QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           QStringLiteral("DB_Dll"), sql);
    RecordsetPtr rs = lector  ? c->queryInto(sql, *lector)
                      : valores ? (editable ? c->queryEditable(sql, *valores) : c->query(sql, *valores))
                                : (editable ? c->queryEditable(sql) : c->query(sql));
    return rs ? rs : recordsetVacio();
}

QString DB_Dll::BlanqueaSentencia(const QString& sentencia)
{
    if (contiene(sentencia, QStringLiteral("SET NOCOUNT")) || contiene(sentencia, QStringLiteral("IF NOT EXIST")))
        return QString();
    return sentencia;
}

void DB_Dll::EjecutaScript(QString& script, long& total)
{
    QString s = script;
    s = reemplaza(s, QStringLiteral("SET NOCOUNT ON"), QString());
    s = reemplaza(s, QStringLiteral("SET NOCOUNT OFF"), QString());
    s = reemplaza(s, QStringLiteral(" GO "), QStringLiteral(" "));
    s = reemplaza(s, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
    s = reemplaza(s, CRLF + QStringLiteral("GO "), QStringLiteral(" "));
    s = reemplaza(s, CRLF + QStringLiteral("GO") + CRLF, QStringLiteral(" "));
    s = reemplaza(s, QStringLiteral("\r"), QStringLiteral(" "));
    s = reemplaza(s, CRLF, QStringLiteral(" "));
    s = reemplaza(s, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    s = reemplaza(s, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    s = reemplaza(s, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    s = reemplaza(s, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    s = reemplaza(s, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    s = reemplaza(s, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));

    static const QStringList claves = {QStringLiteral("INSERT "),      QStringLiteral("DELETE "),
                                       QStringLiteral("UPDATE "),      QStringLiteral("CREATE "),
                                       QStringLiteral("DROP "),        QStringLiteral("ALTER "),
                                       QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),
                                       QStringLiteral("ROLLBACK"),     QStringLiteral("IF NOT EXIST"),
                                       QStringLiteral("IF EXIST"),     QStringLiteral("GRANT ")};
    auto proxima = [](const QString& texto, int desde) {
        int mejor = -1;
        for (const QString& k : claves) {
            const int p = texto.indexOf(k, desde, Qt::CaseInsensitive);
            if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
        }
        return mejor;
    };
    for (;;) {
        const int inicio = proxima(s, 0);
        if (inicio < 0) break;
        const int fin = proxima(s, inicio + 1);
        const QString sentencia = (fin < 0 ? s.mid(inicio) : s.mid(inicio, fin - inicio)).trimmed();
        if (sentencia.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            gCnn->beginTransaction();
        } else if (sentencia.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            gCnn->commitTransaction();
        } else if (sentencia.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            gCnn->rollbackTransaction();
        } else {
            const QString traducida = BlanqueaSentencia(ORACLE_Dicc(sentencia));
            if (!traducida.isEmpty()) total += gCnn->execute(traducida);
        }
        if (fin < 0) break;
        s = s.mid(fin).trimmed();
    }
    if (gCnn->errors().size() == 1 && gCnn->errors().first().number == MensajeOracleFinScript) gCnn->clearErrors();
}

// Placeholder and synonyms: only scripts that both create and drop (and delete nothing) read
// through the synonyms.
QString DB_Dll::conSinonimos(const QString& sql) const
{
    if (!(contiene(sql, QStringLiteral("CREATE")) && contiene(sql, QStringLiteral("DROP")))) return quitaAdmin(sql);
    if (contiene(sql, QStringLiteral("DELETE")) || contiene(sql, QStringLiteral("@Admin_"))) return quitaAdmin(sql);
    return SS_TSinonimos(sql);
}

std::optional<QString> DB_Dll::TextoComoSeEnvia(const QString& SentenciaSQL) const
{
    if (conexionOracle()) return std::nullopt;
    return conSinonimos(SentenciaSQL);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS)
{
    ejecutaSQLComun(SentenciaSQL, RecordsAffected, LRCS, false);
}

long DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, false);
    return n;
}

long DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, const QVariantList& Valores)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, false, &Valores);
    return n;
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS)
{
    ejecutaSQLComun(SentenciaSQL, RecordsAffected, LRCS, true);
}

long DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL)
{
    QString s = SentenciaSQL;
    long n = 0;
    ejecutaSQLComun(s, n, nullptr, true);
    return n;
}

void DB_Dll::ejecutaSQLComun(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS, bool variante,
                             const QVariantList* valores)
{
    FalloUltimaSentencia = false;
    UltimoError = ProgramError();
    RecordsAffected = 0;

    SentenciaSQL = conSinonimos(SentenciaSQL);
    const bool trans = contiene(SentenciaSQL, QStringLiteral("TRANS"));
    const bool oracle = conexionOracle();

    auto falla = [&](const ProgramError& e) {
        FalloUltimaSentencia = true;
        UltimoError = e;
        RecordsAffected = -1;
    };

    if (variante && !oracle && !AsegurarConexion()) {
        falla(ProgramError(ErrNumber::ObjectErrorBase + 1, QStringLiteral("No hay conexion con el servidor."),
                           QStringLiteral("DB_Dll"), SentenciaSQL));
        if (!SinMensajes)
            MsgBox(QStringLiteral("No hay conexion con el servidor. Intenta de nuevo en unos segundos."),
                   MsgBoxStyle::Exclamation + MsgBoxStyle::OKOnly, NombreEjecutable());
        return;
    }

    int intentos = 0;
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"), SentenciaSQL);
            gCnn->clearErrors();
            if (oracle) {
                long total = 0;
                // The script is split by its text: the values go into it as literals.
                if (valores) {
                    SentenciaSQL = SqlConValores(SentenciaSQL, *valores);
                    valores = nullptr;
                }
                EjecutaScript(SentenciaSQL, total);
                RecordsAffected = total;
            } else if (LRCS) {
                *LRCS = valores ? gCnn->query(SentenciaSQL, *valores) : gCnn->query(SentenciaSQL);
                if (!*LRCS) *LRCS = recordsetVacio();
                RecordsAffected = 0;
            } else {
                RecordsAffected = valores ? gCnn->execute(SentenciaSQL, *valores) : gCnn->execute(SentenciaSQL);
            }
            FalloUltimaSentencia = false;
            UltimoError = ProgramError();
            const auto& msgs = gCnn->errors();
            if (!trans && (msgs.size() == 1 || msgs.size() == 2) && msgs.first().nativeError == NativeError::Truncation)
                gCnn->clearErrors();
            return;
        } catch (const ProgramError& e) {
            falla(e);
            // The messages are those of the connection that ran the statement.
            const QList<ProviderErrorInfo> msgs = gCnn ? gCnn->errors() : QList<ProviderErrorInfo>();
            if (msgs.isEmpty() || trans || escribiendo()) return;
            const long nativo = msgs.first().nativeError;
            if (variante) {
                if (nativo == NativeError::Truncation) {
                    gCnn->clearErrors();
                    return;
                }
                const long n = e.number();
                if (!SinMensajes && n != EFail && n != DbEIntegrityViolation && n != DbENoTable && n != DbEErrorsInCommand)
                    MsgBox(OcultaClave(e.description()), MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
                return;
            }
            if (nativo == NativeError::ConnectionLost) {
                bool conectado = ReintentaConectar();
                if (conectado) {
                    if (++intentos < 3) continue;
                    return;
                }
                while (!conectado && intentos < 3) {
                    ++intentos;
                    conectado = ReintentaConectar();
                }
                if (conectado) continue;
                if (SinMensajes) return;
                for (;;) {
                    const int r = MsgBox(textoConexionPerdida(), MsgBoxStyle::YesNo + MsgBoxStyle::Critical,
                                         QStringLiteral("AVISO AL OPERADOR"));
                    if (r != MsgBoxResult::Yes) TerminateProgram();
                    if (ReintentaConectar()) break;
                }
                continue;
            }
            if (nativo == NativeError::Truncation) {
                // The message goes, the failure stays known (RecordsAffected -1, FalloUltimaSentencia).
                gCnn->clearErrors();
                return;
            }
            return;
        }
    }
}

// ==== Oracle dialect ============================================================================================

bool DB_Dll::conexionOracle() const
{
    if (!m_oracleDe.isSharedWith(gConnString)) {
        if (m_oracleDe != gConnString) m_oracle = contiene(gConnString, QStringLiteral("ORACLE"));
        m_oracleDe = gConnString;
    }
    return m_oracle;
}

QString DB_Dll::ORACLE_Dicc(const QString& valor) const
{
    if (!conexionOracle()) return valor;
    if (cuentaPalabras(valor) <= 1) {
        if (valor.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0) return QStringLiteral("LENGTH");
        return valor;
    }
    QString s = valor;

    // 1. Row limit: TOP n becomes a ROWNUM condition placed before any grouping and ordering.
    if (contiene(valor, QStringLiteral("top "))) {
        const int p = valor.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
        const QString cabeza = valor.left(p);
        const QString resto = valor.mid(p + 3).trimmed();
        const int blanco = resto.indexOf(QLatin1Char(' '));
        if (blanco < 0)
            throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("ORACLE_Dicc"), valor);
        const QString n = resto.left(blanco);
        QString cuerpo = resto.mid(blanco + 1);
        QString agrupa, ordena;
        const int pg = valor.indexOf(QLatin1String(" GROUP BY "), 0, Qt::CaseInsensitive);
        if (pg >= 0) {
            agrupa = valor.mid(pg);
        } else {
            const int po = valor.indexOf(QLatin1String("ORDER BY "), 0, Qt::CaseInsensitive);
            if (po >= 0) ordena = valor.mid(po);
        }
        const QString condicion = contiene(valor, QStringLiteral(" WHERE ")) ? QStringLiteral(" AND ROWNUM <= ") + n
                                                                             : QStringLiteral(" WHERE ROWNUM <= ") + n;
        if (!agrupa.trimmed().isEmpty()) cuerpo = reemplaza(cuerpo, agrupa.trimmed(), QStringLiteral(" "));
        if (!ordena.trimmed().isEmpty()) cuerpo = reemplaza(cuerpo, ordena.trimmed(), QStringLiteral(" "));
        s = cabeza + QStringLiteral(" ") + cuerpo + QStringLiteral(" ") + condicion + QStringLiteral(" ") + agrupa
            + QStringLiteral(" ") + ordena;
    }

    // 2. Length function.
    for (const char* f : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        s = reemplaza(s, QString::fromLatin1(f), QStringLiteral(" LENGTH("));

    // 3. Quoted names.
    s.replace(QLatin1Char('['), QLatin1Char('"'));
    s.replace(QLatin1Char(']'), QLatin1Char('"'));

    // 4. Date literals.
    {
        QString copia = s;
        int desde = 0;
        for (;;) {
            const int abre = s.indexOf(QLatin1Char('\''), desde);
            if (abre < 0) break;
            const int cierra = s.indexOf(QLatin1Char('\''), abre + 1);
            if (cierra < 0)
                throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("ORACLE_Dicc"),
                                   valor);
            const QString literal = s.mid(abre + 1, cierra - abre - 1);
            QDate fecha;
            if (leeFechaRegional(literal, &fecha)) {
                const QString llamada = QStringLiteral("TO_DATE('") + fecha.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral("','DD/MM/YYYY')");
                copia = reemplaza(copia, QStringLiteral("'") + literal + QStringLiteral("'"), llamada);
                while (contiene(copia, QStringLiteral("TO_DATE(TO_DATE("))) {
                    copia = reemplaza(copia, QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("));
                    copia = reemplaza(copia, QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"), QStringLiteral("'DD/MM/YYYY')"));
                }
            }
            desde = cierra + 1;
        }
        s = copia;
    }

    // 5. Position function; 6. conversions.
    s = reemplaza(s, QStringLiteral("Charindex"), QStringLiteral("InStr"));
    s = reemplaza(s, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    s = reemplaza(s, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));

    // 7. Empty-text comparisons, after the WHERE only.
    {
        const int w = s.indexOf(QLatin1String("WHERE "), 0, Qt::CaseInsensitive);
        if (w >= 0) {
            QString cola = s.mid(w);
            cola = reemplaza(cola, QStringLiteral("= ''"), QStringLiteral(" IS NULL "));
            cola = reemplaza(cola, QStringLiteral("=''"), QStringLiteral(" IS NULL "));
            s = s.left(w) + cola;
        }
    }

    // 8. Date style 103 inside TO_CHAR(.
    {
        int desde = 0;
        for (;;) {
            const int p = s.indexOf(QLatin1String("103"), desde);
            if (p < 0) break;
            const int parentesis = s.lastIndexOf(QLatin1Char('('), p);
            if (parentesis >= 7 && s.mid(parentesis - 7, 8).compare(QLatin1String("TO_CHAR("), Qt::CaseInsensitive) == 0)
                s.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
            desde = p + 3;
        }
    }

    // 9. Substring; 10. null replacement.
    s = reemplaza(s, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    s = reemplaza(s, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
    return s;
}

// ==== lookups ================================================================================================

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
    return MsgBox(textoConexionPerdida(), MsgBoxStyle::YesNo + MsgBoxStyle::Critical, QStringLiteral("AVISO AL OPERADOR"))
        == MsgBoxResult::Yes;
}

DB_Dll::Desenlace DB_Dll::pasoConsulta(const std::function<void()>& paso, int& reintentos, bool esDatosTabla)
{
    for (;;) {
        try {
            paso();
            return Desenlace::Hecho;
        } catch (const ProgramError& e) {
            if (escribiendo()) {
                if (SinMensajes) return Desenlace::Salir;
                throw;
            }
            // Told already (a damaged file, a lock the operator gave up on): nothing more to show.
            if (e.number() == ErrNumber::AlreadyTold) return Desenlace::Salir;
            Desenlace d = Desenlace::Seguir;
            if (reintentoConsulta(e, reintentos, esDatosTabla, d)) continue;
            if (d == Desenlace::Salir || SinMensajes) return Desenlace::Salir;
            const int r = MsgBox(OcultaClave(e.description()), MsgBoxStyle::AbortRetryIgnore + MsgBoxStyle::Critical,
                                 QStringLiteral("Aviso al Operador"));
            if (r == MsgBoxResult::Retry) continue;
            if (r == MsgBoxResult::Ignore) return Desenlace::Seguir;
            return Desenlace::Salir;
        }
    }
}

bool DB_Dll::existeEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                RecordsetPtr* LRCS, const QVariant& Tipodato, const QString& Condicion,
                                bool SoloLectura, int TipoBloqueo, const QVariantList* valores)
{
    const int tipo = codigoTipo(Tipodato, false);
    QString sql;
    if (Condicion.trimmed().isEmpty()) {
        const QString cabeza = st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ")
                                  : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
        if (tipo == 8 && CodigoGuardado::Largo(Campo) > 0) {
            // An article, barcode or reference code is compared in its stored form, which the column's
            // index serves.
            sql = cabeza + Campo + QStringLiteral(" =") + SqlQuote(CodigoGuardado::Ajusta(Campo, ValorBuscado));
        } else if (tipo == 8) {
            sql = st ? cabeza + Campo + QStringLiteral(" =") + SqlQuote(ValorBuscado)
                     : QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(")
                    + Campo + QStringLiteral(")) =") + SqlQuote(ValorBuscado.trimmed());
        } else if (tipo == 7) {
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado.trimmed() + QStringLiteral(" ");
        } else if (esNumerico(tipo)) {
            sql = cabeza + Campo + QStringLiteral(" = ") + textoNumero(ValorBuscado);
        } else {
            sql = cabeza + Campo + QStringLiteral(" = ") + ValorBuscado;
        }
    } else {
        sql = (st ? QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
                  : QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) "))
            + (contiene(Condicion, QStringLiteral(" WHERE ")) ? QStringLiteral(" ") : QStringLiteral(" WHERE "))
            + Condicion;
    }
    if (!st) sql = SS_TSinonimos(sql);

    DbProviderPtr conexion = st ? gDB().gCnn : gCnn;
    bool resultado = false;
    int reintentos = 0;
    if (LRCS) {
        const bool editable = !SoloLectura && (TipoBloqueo != 1 || (*LRCS && (*LRCS)->isEditable()));
        if (pasoConsulta([&] { if (*LRCS && (*LRCS)->isOpen()) (*LRCS)->close(); }, reintentos, false)
            == Desenlace::Salir)
            return resultado;
        const Desenlace d = pasoConsulta([&] { *LRCS = abreDirecto(sql, editable, conexion, valores); }, reintentos, false);
        if (d == Desenlace::Salir) return resultado;
        if (d == Desenlace::Seguir && !*LRCS) *LRCS = recordsetVacio();
        resultado = *LRCS && (*LRCS)->isOpen() && !(*LRCS)->bof();
        return resultado;
    }
    const QString texto = st ? sql : ORACLE_Dicc(sql);
    RecordsetPtr rs;
    if (pasoConsulta([&] { rs = abreDirecto(texto, false, conexion, valores); }, reintentos, false) == Desenlace::Salir)
        return resultado;
    resultado = rs && rs->isOpen() && !rs->bof();
    if (rs) rs->close();
    return resultado;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                           const QVariant& Tipodato, const QString& Condicion, bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo);
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                           const QVariant& Tipodato, const QString& Condicion, const QVariantList& Valores,
                           bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo,
                              &Valores);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                             const QVariant& Tipodato, const QString& Condicion, bool SoloLectura, int TipoBloqueo)
{
    return existeEnTablaComun(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura, TipoBloqueo);
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError)
{
    const int tipo = codigoTipo(Tipodato, true);
    QString sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla;
    if (tipo == 8 && CodigoGuardado::Largo(Campo) > 0)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" =")
            + SqlQuote(CodigoGuardado::Ajusta(Campo, ValorBuscado)) + QStringLiteral(" ");
    else if (tipo == 8 && UsaTrim)
        sql += QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =")
            + SqlQuote(ValorBuscado.trimmed()) + QStringLiteral(" ");
    else if (tipo == 8)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" =") + SqlQuote(ValorBuscado)
            + QStringLiteral(" ");
    else if (tipo == 7)
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = #") + ValorBuscado.trimmed()
            + QStringLiteral("# ");
    else if (esNumerico(tipo))
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") + textoNumero(ValorBuscado);
    else
        sql += QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND ");
    sql += Condicion;

    QVariant resultado; // Empty
    RecordsetPtr rs;
    const bool silencioPrevio = SinMensajes;
    if (IgnoraError) SinMensajes = true;
    AbrirRecordset(sql, rs, gCnn, 0, 1, -1, true);
    SinMensajes = silencioPrevio;
    if (IgnoraError && FalloUltimaSentencia) {
        if (rs) rs->close();
        return QString();
    }
    if (!gOpenFlag) return resultado;

    auto lee = [&] {
        if (!rs || rs->bof() || rs->eof())
            resultado = QString();
        else
            resultado = textoValor(rs->field(CampoDevuelto));
    };
    if (IgnoraError) {
        try {
            lee();
        } catch (const ProgramError&) {
            resultado = QString();
        }
    } else {
        int reintentos = 0;
        pasoConsulta(lee, reintentos, true);
    }
    if (rs) rs->close();
    return resultado;
}

QVariant DB_Dll::buscaAgregado(const QString& sql)
{
    RecordsetPtr rs = abreDirecto(sql, false);
    QVariant v;
    const bool hayFila = rs && !rs->eof() && rs->fieldCount() > 0;
    if (hayFila) v = rs->value(0);
    if (rs) rs->close();
    if (!hayFila) return QVariant();
    return valorCampo(v);
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QString& Condicion)
{
    auto consulta = [&](const QString& cond) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (!cond.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + cond.trimmed();
        return buscaAgregado(sql);
    };
    QVariant v = consulta(Condicion);
    if (!v.isValid()) return QVariant();
    if (QueTabla.trimmed().compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0
        && textoValor(v).trimmed().startsWith(QLatin1Char('0'))) {
        const QString regla = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
        const QString cond = Condicion.trimmed().isEmpty() ? regla : Condicion + QStringLiteral(" and") + regla;
        v = consulta(cond);
        if (!v.isValid()) return QVariant();
    }
    if (codigoTipo(Tipo, false) == 7) return v;
    return valNumero(textoValor(v));
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& /*Tipo*/,
                             const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
        + QStringLiteral("  with(nolock) ");
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    const QVariant v = buscaAgregado(sql);
    return valNumero(textoValor(v));
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& /*Tipo*/,
                                   const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    const QVariant v = buscaAgregado(sql);
    if (!v.isValid()) return QVariant();
    return valNumero(textoValor(v));
}

// ==== literals and type predicates =============================================================================

QString DB_Dll::SQLValue(const QVariant& valor, const QString& Tipo)
{
    const QString t = Tipo.trimmed();
    if (t == QLatin1String("@")) {
        if (valor.isNull()) return QStringLiteral("0");
        if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        Currency c;
        if (valor.typeId() == QMetaType::QString) {
            bool ok = false;
            c = Currency::fromString(valor.toString().trimmed(), &ok);
            if (!ok) c = Currency::fromDouble(valNumero(valor.toString()));
        } else {
            c = Currency::fromVariant(valor);
        }
        return c.toString().replace(QLatin1Char(','), QLatin1Char('.'));
    }
    if (valor.isNull()) return QStringLiteral("NULL");
    QString texto;
    if (valor.typeId() == QMetaType::QDateTime)
        texto = valor.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    else if (valor.typeId() == QMetaType::QDate)
        texto = valor.toDate().startOfDay().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    else if (valor.typeId() == QMetaType::Bool)
        texto = valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (valor.canConvert<Currency>() && valor.userType() == qMetaTypeId<Currency>())
        texto = valor.value<Currency>().toString();
    else
        texto = valor.toString();
    if (t == QLatin1String("'")) return SqlQuote(texto);
    return texto;
}

bool DB_Dll::adodate(const QVariant& Qtype)
{
    switch (Qtype.toInt()) {
    case 7: case 64: case 133: case 134: case 135: case 137: return true;
    default: return false;
    }
}

bool DB_Dll::ADOText(const QVariant& Qtype)
{
    switch (Qtype.toInt()) {
    case 8: case 129: case 130: case 200: case 201: case 202: case 203: return true;
    default: return false;
    }
}

bool DB_Dll::ADONumeric(const QVariant& Qtype)
{
    switch (Qtype.toInt()) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return true;
    default: return false;
    }
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype)
{
    return Qtype.toInt() == 6;
}

bool DB_Dll::ADOBoolean(const QVariant& Qtype)
{
    return Qtype.toInt() == 11;
}

QString DB_Dll::ADOComilla(const QVariant& Qtype)
{
    return (adodate(Qtype) || ADOText(Qtype)) ? QStringLiteral("'") : QString();
}

void DB_Dll::CierraRecordset(RecordsetPtr& LrcsTemp)
{
    if (!LrcsTemp) return;
    for (;;) {
        try {
            if (LrcsTemp->isOpen()) LrcsTemp->close();
            return;
        } catch (const ProgramError& e) {
            if (e.number() == ErrContextoEdicion) {
                try {
                    LrcsTemp->cancelUpdate();
                } catch (...) {
                }
                try {
                    if (LrcsTemp->isOpen()) LrcsTemp->close();
                } catch (...) {
                }
                return;
            }
            const int r = TratamientoErrores(e, 18, QStringLiteral("CierraRecordset"));
            if (r == MsgBoxResult::Retry) continue;
            return;
        }
    }
}

void DB_Dll::QConsulta(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&)
{
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const QString&, const QString&)
{
}

// ==== schema helpers ============================================================================================

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"));
            const QString buscada = Tabla.trimmed();
            for (const QString& n : gCnn->tableNames())
                if (n.trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return true;
            return false;
        } catch (const ProgramError& e) {
            if (gDB().TratamientoErrores(e, 18, QStringLiteral("VerificaCampos")) == MsgBoxResult::Retry) continue;
            return false;
        }
    }
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    if (contiene(gDB().gProveedor, QStringLiteral("ORACLE"))) return true;
    for (;;) {
        try {
            if (!gCnn || !gCnn->isOpen())
                throw ProgramError(ErrConexionInvalida,
                                   QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"));
            const QString buscado = Campo.trimmed();
            for (const ColumnInfo& c : gCnn->columns(Tabla.trimmed()))
                if (c.name.trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
            return false;
        } catch (const ProgramError& e) {
            if (gDB().TratamientoErrores(e, 18, QStringLiteral("VerificaCampos")) == MsgBoxResult::Retry) continue;
            return false;
        }
    }
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ") + Tipo
        + (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    if (ValorDefault.isValid() && !ValorDefault.isNull())
        sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed()
            + QStringLiteral(" DEFAULT (") + ValorDefault.toString() + QStringLiteral(")");
    for (;;) {
        QString s = sql;
        long n = 0;
        EjecutaConsultaSQL(s, n);
        // The statement runner keeps failures quiet; the schema change is reported here.
        if (!FalloUltimaSentencia) return;
        if (gDB().TratamientoErrores(UltimoError, 18, QStringLiteral("errAddField")) == MsgBoxResult::Retry) continue;
        return;
    }
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                        const QVariant& ValorDefault)
{
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

// ==== object names ============================================================================================

QString DB_Dll::stSTF(QString& rsName, int rnPart)
{
    const int puntos = rsName.count(QLatin1Char('.'));
    if (puntos == 0) return rsName;
    if (puntos >= 2) return StripOwner(rsName);
    const int p = rsName.indexOf(QLatin1Char('.'));
    return rnPart != 0 ? rsName.mid(p + 1) : rsName.left(p);
}

QString DB_Dll::AddBrackets(const QString& rObjName)
{
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QStringLiteral("[") + rObjName + QStringLiteral("]");
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName)
{
    const int p = rsTblName.indexOf(QLatin1String("->"));
    if (p < 0) return rsTblName;
    return rsTblName.left(std::max(0, p - 1));
}

QString DB_Dll::StripBrackets(const QString& rsObjName)
{
    if (rsObjName.startsWith(QLatin1Char('['))) return rsObjName.mid(1, std::max<qsizetype>(0, rsObjName.size() - 2));
    return rsObjName;
}

QString DB_Dll::StripOwner(QString& rsTblName)
{
    const int p = rsTblName.indexOf(QLatin1Char('.'));
    if (p >= 0) rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName)
{
    const int p = rsFileName.lastIndexOf(QLatin1Char('\\'));
    if (p < 0) return QString();
    return rsFileName.left(p);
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
        const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (")
            + QString::number(CodErr.number()).trimmed() + QStringLiteral(") ")
            + OcultaClave(CodErr.description()).trimmed();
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
