#include "Emisor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "Aplicacion.h"
#include "CodigoGuardado.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Destinos.h"
#include "Diario.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "ModGruposEmp.h"
#include "MoneyRange.h"
#include "Operator.h"
#include "ProgramError.h"
#include "SqliteErrors.h"
#include "TurnoArchivo.h"

// Delivery: the sender, off the operator's path. On its own thread and connections it reads the
// journal in order, connects each target and hands it its entries (Aplicacion applies them there),
// tells and records on the window's thread what the operator must hear, and takes from the journal
// what each target acknowledged. It writes nothing at a target itself.
namespace ModGruposEmp::Emisor {

using namespace Destinos;
using Diario::Entrada;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// How much one read of the journal takes, and how much one transaction at a target: two batches
// of a mass run, which hold the point of sale about as long as a batch holds the main database,
// and a read of two such transactions for each target (a round costs its read, a commit at each
// target and its acknowledgement: with one batch a transaction the targets fell behind the run).
constexpr int kEntradasPorLectura = 200;
constexpr int kEntradasPorEntrega = 50;
constexpr int kCambiosPorEntrega = 4000;
constexpr qlonglong kCambiosPorLectura = 24000;

// How long what the targets took may wait for its acknowledgement while the journal holds more.
constexpr std::chrono::milliseconds kAcuseCada{250};

// How long a round asked for while the sender rested waits for the window's thread to release it.
constexpr std::chrono::milliseconds kEsperaSuelta{30};

// How the sender's thread reaches the main database: the session's connection as the window's
// thread last saw it, opened again there on a connection of its own.
struct Acceso {
    QString proveedor, servidor, base, usuario, clave, cadena;
    bool operator==(const Acceso&) const = default;
};

// A target database's deliveries, on a thread of its own with its own connection to the main
// database and its target's kept connection, both kept between rounds: it reads its targets'
// entries in their order and delivers them, and a slow or locked target delays only itself. Its
// state is the sender's (Hilo::m).
struct Trabajador {
    std::thread t;
    bool pedido = false;
    bool ocupado = false;
    bool parar = false;
    QStringList destinos; // the targets it serves (two may share a database), in their order
    // Their entries as the sender's own read found them, and whether the journal held more past
    // that read (the thread then reads its targets' on its own).
    std::map<QString, QList<Entrada>> leidas;
    bool mas = false;
    std::shared_ptr<const Destinos::Todos> todos;
    QString origen;
    Acceso acceso;
    // What its targets took and the journal still holds (its acknowledgement to come).
    std::set<qlonglong> sinAcuse;
    // Its last round took every entry its targets had (none left behind by a failure, a cut or
    // a target out of reach).
    bool limpio = true;
};

// The sender's thread: it takes a request, hands each target database's thread its targets,
// acknowledges what they took, and waits for the next. What they have to tell or record goes to
// the window's thread, in order, outside any write transaction there.
struct Hilo {
    std::mutex m;
    std::condition_variable cv;
    std::thread t;
    bool pedido = false;
    // A request made while the sender rested waits, before its round starts, for the window's
    // thread to have done what follows the commit that asked (the row read again, the next cell
    // painted): released from that thread's event loop, or after kEsperaSuelta at most.
    bool suelto = true;
    std::chrono::steady_clock::time_point pedidoEn;
    bool ocupado = false;
    bool parar = false;
    Acceso acceso;
    std::optional<Destinos::Todos> leidos;
    std::deque<std::function<void()>> aVentana;
    bool avisoPuesto = false;
    // The window's thread is running one of them: one that lets events through (a record written
    // through a recordset) must not have the next told before it.
    bool drenando = false;
    // The access the thread could not open a connection with: sent on the window's thread.
    std::optional<Acceso> sinHilo;
    // The target databases' threads, by the database (server and name, upper case).
    std::map<QString, std::unique_ptr<Trabajador>> trabajadores;
    // What their targets took, to leave the journal, and since when the oldest of it waits.
    std::vector<qlonglong> acuses;
    std::chrono::steady_clock::time_point acusesDesde;
    // The round's read of the journal held all of it, every target of it was handed to its thread
    // and none is stopped: once those took everything and it was acknowledged, the journal holds
    // nothing of this round (what another station journalled since is read by the next one).
    bool rondaCompleta = false;
};

struct Estado {
    // What the targets' threads share of it (detenidos, avisados) is theirs one at a time.
    std::mutex m;
    bool enviando = false;
    bool otraVez = false;
    // Targets whose queue an entry they refused stopped, in this session; at the next start the
    // entry is tried once more (the target may have been mended meanwhile).
    std::set<QString> detenidos;
    // Targets the operator was told could not take what is pending, until they take it, with the
    // text of the box that told it (closed once they take it).
    std::set<QString> avisados;
    std::map<QString, QString> cajas;
    QList<QPair<QString, int>> faltantes;
    bool contados = false; // faltantes was counted in this session
    std::function<void(const QList<QPair<QString, int>>&)> alCambiar;
    std::unique_ptr<QTimer> reloj;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool detenido(const QString& clave)
{
    Estado& e = estado();
    const std::lock_guard<std::mutex> l(e.m);
    return e.detenidos.count(clave) > 0;
}

Hilo& hilo();
void paraHilo();

// The sender's thread stops with the process.
struct Dueno {
    Hilo h;
    ~Dueno() { paraHilo(); }
};

Hilo& hilo()
{
    static Dueno d;
    return d.h;
}

thread_local bool tEnHilo = false;

// The sender's shutdown: a round asked to stop ends at its next step (a read of the journal, a
// part of a target's delivery) instead of running through the journal; what landed at a target
// unacknowledged is found applied there at the next send.
std::atomic<bool> gCortaRonda{false};

// The main connection's user is in a write transaction: nothing is told or recorded meanwhile.
bool ventanaOcupada()
{
    DB_Dll& m = ModGlobal::gDB();
    return m.gCnn && m.gCnn->isOpen() && m.gCnn->inTransaction();
}

void drena();

void ponAviso(int ms)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (ms <= 0) QMetaObject::invokeMethod(app, [] { drena(); }, Qt::QueuedConnection);
    else QMetaObject::invokeMethod(app, [ms] { QTimer::singleShot(ms, [] { drena(); }); }, Qt::QueuedConnection);
}

// Runs on the window's thread what the sender's thread left to tell or record, in its order.
void drena()
{
    Hilo& h = hilo();
    {
        const std::lock_guard<std::mutex> l(h.m);
        if (h.drenando) return;
        h.drenando = true;
    }
    struct Fin {
        Hilo& h;
        ~Fin()
        {
            const std::lock_guard<std::mutex> l(h.m);
            h.drenando = false;
        }
    } fin{h};
    for (;;) {
        std::function<void()> f;
        {
            const std::lock_guard<std::mutex> l(h.m);
            h.avisoPuesto = false;
            if (h.aVentana.empty()) return;
            if (ventanaOcupada()) {
                // Asked again once the operator's transaction ended.
                h.avisoPuesto = true;
                ponAviso(25);
                return;
            }
            f = std::move(h.aVentana.front());
            h.aVentana.pop_front();
        }
        RunIgnoringErrors({f});
    }
}

// Something to tell the operator or to record on the main connection: on the sender's thread it
// waits for the window's; elsewhere it is done now.
void alVentana(std::function<void()> f)
{
    if (!tEnHilo) {
        f();
        return;
    }
    Hilo& h = hilo();
    const std::lock_guard<std::mutex> l(h.m);
    h.aVentana.push_back(std::move(f));
    if (!h.avisoPuesto) {
        h.avisoPuesto = true;
        ponAviso(0);
    }
}

// Lets a round that waits for the window's thread start.
void suelta()
{
    Hilo& h = hilo();
    {
        const std::lock_guard<std::mutex> l(h.m);
        if (h.suelto) return;
        h.suelto = true;
    }
    h.cv.notify_all();
}

// Releases the round from the window's thread's event loop, after what the handler that
// committed left for it: the event posted now comes once the handler returned, and the one it
// posts in turn at low priority comes after the repaints the handler asked for (a widget's
// repaint is a low-priority event, and events of one priority go in their order).
class Soltador : public QObject {
public:
    static constexpr QEvent::Type kTipo = QEvent::Type(QEvent::User + 0x5e1);
    static void Pide()
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [] {
                static Soltador* s = nullptr;
                QCoreApplication* a = QCoreApplication::instance();
                if (!s) {
                    // Made on the window's thread once, released with the application.
                    s = new Soltador;
                    s->setParent(a);
                    QObject::connect(s, &QObject::destroyed, [] { s = nullptr; });
                }
                QCoreApplication::postEvent(s, new QEvent(kTipo), Qt::LowEventPriority);
            },
            Qt::QueuedConnection);
    }

protected:
    void customEvent(QEvent* e) override
    {
        if (e->type() == kTipo) suelta();
    }
};

QString proceso(const QString& servidor, const QString& base)
{
    return ModGlobal::NombreEjecutable() + QStringLiteral("/") + servidor + QStringLiteral("/") + base;
}

// A target as one round serves it.
struct Destino {
    QString clave;
    QString servidor;
    QString base;
    QString nombre;      // as the operator reads it
    QString descripcion; // a point of sale's description
    QString codigo;      // a point of sale's CODIGO; empty for the company-group database
    bool conectado = false;
};

bool resuelve(const QString& clave, const Todos& todos, Destino& d)
{
    d.clave = clave;
    if (EsGrupo(clave)) {
        d.base = clave.mid(4);
        QString servidor = todos.grupo.servidor;
        const int dosPuntos = servidor.indexOf(QLatin1Char(':'));
        if (dosPuntos >= 0) servidor = servidor.left(dosPuntos);
        d.servidor = servidor.trimmed();
        d.nombre = d.base;
        return true;
    }
    const PuntoVenta* p = todos.Punto(clave);
    if (!p) return false;
    d.servidor = p->servidor;
    d.base = p->base;
    d.nombre = Nombre(*p);
    d.descripcion = p->descripcion;
    d.codigo = p->codigo;
    d.conectado = p->conectado;
    return true;
}

// What a change is recorded as: a batch as its text, a row change as the call that asked for it.
QString textoCambio(const Entrada& x)
{
    if (x.lista.isEmpty()) return QStringLiteral("ActualizaGEmpresas");
    const Diario::Cambio& c = x.lista.first();
    if (c.EsLote()) return c.lote;
    return QStringLiteral("ActualizaGEmpresas ") + c.tabla + QStringLiteral(" ") + QString::number(c.operacion)
        + QStringLiteral(" ") + c.valores.join(QLatin1Char(' ')).trimmed() + QStringLiteral(" ") + c.condicion;
}

// A failure that can pass: recorded and told once while the target stays so.
void pasajero(const Destino& d, const QString& sql, long nativo, const QString& descripcion, const QString& mensaje,
              int estilo, const QString& titulo)
{
    Estado& e = estado();
    {
        const std::lock_guard<std::mutex> l(e.m);
        if (!e.avisados.insert(d.clave).second) return;
        e.cajas[d.clave] = mensaje;
    }
    // The box holds no window: the station may be idle, and the fault pass before anyone reads it
    // (the status bar says what each point of sale lacks meanwhile).
    alVentana([sql, que = proceso(d.servidor, d.base), nativo, descripcion, mensaje, estilo, titulo] {
        ModErrores::RegistraErrorSQL(sql, que, nativo, descripcion);
        gDisplay().CartelCerrar();
        MsgBox(mensaje, estilo | MsgBoxStyle::Modeless, titulo);
    });
}

QString textoRechazo(const Destino& d, const QString& descripcion);

// A point of sale that does not answer the connection test (its file missing or failing, its
// server out of reach): told once while it stays so, naming it and, where it is a file that is not
// there, saying so; what it lacks stays pending. A file that is there but could not be opened for
// its disk (full, failing, refusing the write) or another station's lock is told by that cause:
// no connection is missing. `c`: the target's connection, which keeps why its open failed.
void noAlcanzado(const Destino& d, const QString& que, const DB_Dll* c = nullptr)
{
    const bool archivo = d.servidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0 && !d.base.isEmpty()
        && QFileInfo(Principal().RutaBaseHermana(d.base)).isFile();
    if (archivo && c && c->FalloApertura.number() != 0 && !c->FalloApertura.description().trimmed().isEmpty()) {
        const ProgramError& f = c->FalloApertura;
        const QString punto = d.codigo.isEmpty()
            ? QString()
            : QStringLiteral("Punto de ventas ") + (d.descripcion.trimmed().isEmpty() ? d.base : d.descripcion.trimmed())
                + QStringLiteral(":") + CRLF;
        const QString mensaje = punto + textoRechazo(d, f.description().trimmed()) + CRLF
            + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando pueda recibirlos.");
        pasajero(d, que, f.nativeError() ? f.nativeError() : f.number(), f.description(), mensaje, MsgBoxStyle::Critical,
                 QStringLiteral("Atencion"));
        return;
    }
    if (!d.codigo.isEmpty()) {
        const QString nombre = d.descripcion.trimmed().isEmpty() ? d.base : d.descripcion.trimmed();
        const QString texto = QStringLiteral("No se pudo conectar al Punto de ventas ") + nombre;
        QString causa;
        if (d.servidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0 && !d.base.isEmpty()
            && !QFileInfo(Principal().RutaBaseHermana(d.base)).isFile())
            causa = QStringLiteral("No se encuentra el archivo de su base de datos ") + d.base + QStringLiteral(".") + CRLF;
        pasajero(d, que, -1, texto,
                 texto + CRLF + causa
                     + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando se pueda conectar."),
                 MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
        return;
    }
    const QString texto = QStringLiteral("No se pudo conectar a la base de datos ") + d.base;
    pasajero(d, que, -1, texto,
             texto + CRLF + QStringLiteral("No se pudo actualizar la base de datos ") + d.base + QStringLiteral(" Server: ")
                 + d.servidor + CRLF + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando se pueda conectar."),
             MsgBoxStyle::Critical, QStringLiteral("Atencion"));
}

QString textoRechazo(const Destino& d, const QString& descripcion)
{
    return descripcion + CRLF + QStringLiteral("No se pudo actualizar la base de datos ") + d.base + QStringLiteral(" Server: ")
        + d.servidor;
}

// What a refused entry carries, as the operator reads it: the articles its changes name and, where
// the refusal names the value it could not take, that value.
QString queLleva(const Entrada& entrada, const QString& descripcion)
{
    QStringList articulos;
    auto articulo = [&](const QString& codigo) {
        const QString c = QString(codigo).remove(QLatin1Char('\'')).trimmed();
        if (!c.isEmpty() && !articulos.contains(c)) articulos << c;
    };
    for (const Diario::Cambio& c : entrada.lista) {
        if (c.ConValores()) {
            const int col = int(c.columnas.indexOf(QRegularExpression(QStringLiteral("^IDARTICULO$"),
                                                                      QRegularExpression::CaseInsensitiveOption)));
            if (col < 0) continue;
            for (const QVariantList& fila : Diario::Filas(c)) articulo(fila.value(col).toString());
        } else if (!c.EsLote() && c.tabla.contains(QLatin1String("ARTICULO"), Qt::CaseInsensitive) && !c.valores.isEmpty()) {
            articulo(c.valores.first());
        }
    }
    QString t;
    if (!articulos.isEmpty()) {
        const qsizetype mostrados = std::min<qsizetype>(articulos.size(), 5);
        t = (articulos.size() == 1 ? QStringLiteral("Artículo: ") : QStringLiteral("Artículos: "))
            + QStringList(articulos.mid(0, mostrados)).join(QStringLiteral(", "))
            + (articulos.size() > mostrados ? QStringLiteral(" y ") + QString::number(articulos.size() - mostrados) + QStringLiteral(" más")
                                            : QString())
            + CRLF;
    }
    // A value beyond what a money column holds (put there past the program's windows) is the
    // likely cause of an overflow: the article's row at the main database names it.
    if (descripcion.contains(QLatin1String("Desbordamiento"), Qt::CaseInsensitive)) {
        QStringList valores;
        for (const QString& a : articulos.mid(0, 5))
            RunIgnoringErrors({[&] {
                const RecordsetPtr rs = Principal().gCnn->query(
                    QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"), {CodigoGuardado::Articulo(a)});
                for (int i = 0; rs && !rs->eof() && i < rs->fieldCount(); ++i) {
                    const QVariant v = rs->value(i);
                    if (v.typeId() == QMetaType::Double && std::fabs(v.toDouble()) > kMoneyLargestStored)
                        valores << a + QStringLiteral(" ") + rs->columns().at(i).name + QStringLiteral(" = ")
                                + QString::number(v.toDouble(), 'f', 0);
                }
            }});
        if (!valores.isEmpty()) t += QStringLiteral("Valor que no admite: ") + valores.join(QStringLiteral(", ")) + CRLF;
    }
    return t;
}

// An entry the target refused itself: the queue of that target stops there, the entry is kept
// with the refusal for review, and told about once, naming the point of sale, the articles and
// what it could not take.
void rechazada(const Destino& d, const Entrada& entrada, const Aplicacion::Resultado& r)
{
    {
        const std::lock_guard<std::mutex> l(estado().m);
        estado().detenidos.insert(d.clave);
    }
    DB_Dll& m = Principal();
    RunIgnoringErrors({[&] {
        m.gCnn->execute(QStringLiteral("UPDATE AUX_REPLICACION SET RECHAZO = ?, AVISADO = 1 WHERE ID = ?"),
                        {gExtUtil().CortaTexto(r.descripcion, 1000), entrada.id});
    }});
    if (entrada.avisado) return;
    alVentana([sql = r.sentencia.isEmpty() ? textoCambio(entrada) : r.sentencia, que = proceso(d.servidor, d.base),
               nativo = r.nativo, descripcion = r.descripcion,
               mensaje = (d.codigo.isEmpty() ? QString()
                                             : QStringLiteral("El Punto de ventas ")
                                                 + (d.descripcion.trimmed().isEmpty() ? d.base : d.descripcion.trimmed())
                                                 + QStringLiteral(" rechazó un cambio.") + CRLF)
                   + queLleva(entrada, r.descripcion) + textoRechazo(d, r.descripcion) + CRLF
                   + QStringLiteral("Este cambio y los que le siguen quedan pendientes para esa base de datos hasta que se revise.")] {
        ModErrores::RegistraErrorSQL(sql, que, nativo, descripcion);
        gDisplay().CartelCerrar();
        MsgBox(mensaje, MsgBoxStyle::Critical | MsgBoxStyle::Modeless, QStringLiteral("Atencion"));
    });
}

// One target's part of a round: what it is sent, and how it went.
struct Trabajo {
    Destino d;
    DB_Dll* c = nullptr;
    QList<Entrada> entradas;
    QList<qlonglong> tomadas;      // acknowledged
    bool alguna = false;           // a part landed
    bool ok = false;
    Aplicacion::Resultado r;       // the failure, when not ok
    Entrada fallida;               // the first entry of the part that could not pass, or the refused one
    bool rechazo = false;          // refused by the target itself
    QList<QPair<QString, QString>> noReplicables;
    std::exception_ptr excepcion;
    bool alcanzado = false;
    bool perdido = false;          // its link was lost and could not be opened again
};

// Delivers the target's entries, in order and in parts, touching nothing but the target (and the
// source rows): it may run on a thread of its own.
void entregaEn(Trabajo& t, const QString& origen)
{
    try {
        const QList<Entrada>& entradas = t.entradas;
        for (int i = 0; i < entradas.size();) {
            if (gCortaRonda) return;
            QList<Entrada> parte;
            int cambios = 0;
            while (i < entradas.size() && parte.size() < kEntradasPorEntrega
                   && (parte.isEmpty() || cambios < kCambiosPorEntrega)) {
                cambios += entradas[i].cambios;
                parte << entradas[i++];
            }
            Aplicacion::Resultado r = Aplicacion::Entrega(*t.c, t.d.base, parte, origen);
            // A link found lost is opened again and the part sent once more: the record of applied
            // entries goes in the same request as the writes, so a part whose commit landed before
            // the loss is found applied. One that cannot be opened again is out of reach.
            if (!r.ok && r.perdida) {
                if (!Reabre(*t.c)) {
                    t.r = r;
                    t.fallida = parte.first();
                    t.perdido = true;
                    return;
                }
                r = Aplicacion::Entrega(*t.c, t.d.base, parte, origen);
            }
            t.noReplicables += r.noReplicables;
            if (r.ok) {
                for (const Entrada& x : parte) t.tomadas << x.id;
                t.alguna = true;
                continue;
            }
            t.r = r;
            if (r.pasajero) {
                t.fallida = parte.first();
                return;
            }
            // The entries before the refused one land; the refused one stops the queue.
            if (r.indice > 0) {
                const QList<Entrada> antes = parte.mid(0, r.indice);
                const Aplicacion::Resultado previo = Aplicacion::Entrega(*t.c, t.d.base, antes, origen);
                t.noReplicables += previo.noReplicables;
                if (!previo.ok) {
                    t.r = Aplicacion::Resultado();
                    return;
                }
                for (const Entrada& x : antes) t.tomadas << x.id;
            }
            t.rechazo = true;
            t.fallida = parte.value(std::max(0, r.indice));
            return;
        }
        t.ok = true;
    } catch (...) {
        t.excepcion = std::current_exception();
    }
}

// What the target's delivery leaves to tell and to record, on the window's thread; false when the
// target could not take its entries now, or stopped at a refusal.
bool cierraEntrega(Trabajo& t, QList<qlonglong>& tomadas)
{
    Estado& e = estado();
    Destino& d = t.d;
    for (const auto& [que, porQue] : t.noReplicables)
        alVentana([que, p = ModGlobal::NombreEjecutable() + QStringLiteral("/") + d.base, porQue] {
            ModErrores::RegistraErrorSQL(que, p, -1, porQue);
        });
    tomadas += t.tomadas;
    if (t.alguna) {
        const std::lock_guard<std::mutex> l(e.m);
        // Taking again: the box that told it could not goes.
        if (e.avisados.erase(d.clave))
            if (const auto c = e.cajas.find(d.clave); c != e.cajas.end()) {
                alVentana([texto = c->second] { CloseToldBox(texto); });
                e.cajas.erase(c);
            }
    }
    if (t.ok) return true;
    const Aplicacion::Resultado& r = t.r;
    if (t.perdido) {
        // Told and recorded as a connection test that failed.
        if (!d.codigo.isEmpty())
            alVentana([codigo = d.codigo] { ConexionesRemotas::RegistraConexion(false, codigo); });
        d.conectado = false;
        noAlcanzado(d, textoCambio(t.fallida), t.c);
        return false;
    }
    if (t.rechazo) {
        rechazada(d, t.fallida, r);
        return false;
    }
    if (!r.pasajero) return false; // the entries before a refusal could not land now
    // A point of sale is named as the operator knows it. Whether its commit landed needs no review:
    // the entry stays pending, and it applies an entry once.
    const QString punto = d.codigo.isEmpty()
        ? QString()
        : QStringLiteral("Punto de ventas ") + (d.descripcion.trimmed().isEmpty() ? d.base : d.descripcion.trimmed())
            + QStringLiteral(":") + CRLF;
    const QString mensaje = r.desaparecido
        ? QStringLiteral("El archivo de la base de datos ") + d.nombre
              + QStringLiteral(" fue borrado o reemplazado mientras se la actualizaba: no se escribio en ella y queda "
                               "pendiente de actualizar.")
        : punto + textoRechazo(d, QString(r.descripcion).remove(QString::fromUtf8(kConfirmacionDudosa))) + CRLF
            + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando pueda recibirlos.");
    pasajero(d, r.sentencia.isEmpty() ? textoCambio(t.fallida) : r.sentencia, r.nativo,
             r.desaparecido ? mensaje : r.descripcion, mensaje, MsgBoxStyle::Critical, QStringLiteral("Atencion"));
    return false;
}

// The target's connection, its test recorded where the row does not say it yet; false when it is
// out of reach.
bool conecta(Trabajo& t)
{
    Destino& d = t.d;
    DB_Dll& c = Conexion(d.servidor, d.base, ModGruposEmp::UsuarioDestino(d.base), ModGruposEmp::ClaveDestino(d.base));
    t.c = &c;
    const bool abierta = Abierta(c);
    if (!d.codigo.isEmpty() && (!abierta || !d.conectado)) {
        alVentana([abierta, codigo = d.codigo] { ConexionesRemotas::RegistraConexion(abierta, codigo); });
        d.conectado = abierta;
    }
    return abierta;
}

// A target out of reach, told in its turn among the others.
void avisaInalcanzable(const Trabajo& t)
{
    noAlcanzado(t.d, textoCambio(t.entradas.first()), t.c);
}

// The targets' deliveries, at once where more than one database goes (each database on a thread
// of its own, its targets in their order: two targets may share one database, or its connection);
// the window waits for the slowest, not for their sum.
void entregaTodos(std::vector<Trabajo*>& trabajos, const QString& origen)
{
    std::vector<std::vector<Trabajo*>> porConexion;
    for (Trabajo* t : trabajos) {
        auto it = std::find_if(porConexion.begin(), porConexion.end(), [&](const std::vector<Trabajo*>& g) {
            const Destino& o = g.front()->d;
            return g.front()->c == t->c || (Igual(o.servidor, t->d.servidor) && Igual(o.base, t->d.base));
        });
        if (it == porConexion.end()) porConexion.push_back({t});
        else it->push_back(t);
    }
    auto entregaGrupo = [&origen](const std::vector<Trabajo*>& g) {
        for (Trabajo* t : g) entregaEn(*t, origen);
    };
    if (porConexion.size() < 2 || !Aplicacion::EnParalelo()) {
        for (Trabajo* t : trabajos) entregaEn(*t, origen);
        return;
    }
    std::vector<std::thread> hilos;
    hilos.reserve(porConexion.size() - 1);
    // Each target's thread reads the source rows on the sender's connection, not the window's.
    DB_Dll* principal = &Principal();
    for (size_t k = 1; k < porConexion.size(); ++k)
        hilos.emplace_back([&, k, principal] {
            SetPrincipalDelHilo(principal);
            entregaGrupo(porConexion[k]);
        });
    entregaGrupo(porConexion.front());
    for (std::thread& h : hilos) h.join();
}

// The entries pending past `desde` (those up to it delivered, their acknowledgement to come), in
// order; `hayMas` where the journal holds more past them.
QList<Entrada> leePendientes(const std::set<QString>& fuera, qlonglong desde, bool& hayMas, const QString& destino = QString(),
                             const std::set<qlonglong>& tomadas = {})
{
    DB_Dll& m = Principal();
    QString sql = QStringLiteral("SELECT TOP ") + QString::number(kEntradasPorLectura)
        + QStringLiteral(" ID, DESTINO, CAMBIOS, CONTENIDO, RECHAZO, AVISADO FROM AUX_REPLICACION");
    QStringList donde;
    // One target's entries (its own thread's read).
    if (!destino.isEmpty()) donde << QStringLiteral("DESTINO = ") + Q(destino);
    if (desde > 0) donde << QStringLiteral("ID > ") + QString::number(desde);
    // Entries the targets took whose acknowledgement is still to be written are not read again.
    if (!tomadas.empty() && tomadas.size() <= 1000) {
        QStringList l;
        for (const qlonglong id : tomadas) l << QString::number(id);
        donde << QStringLiteral("ID NOT IN (") + l.join(QLatin1Char(',')) + u')';
    }
    if (!fuera.empty()) {
        QStringList l;
        for (const QString& f : fuera) l << Q(f);
        donde << QStringLiteral("DESTINO NOT IN (") + l.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    if (!donde.isEmpty()) sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ID");
    // An entry carries its rows' values: what one read holds is a few batches' worth of changes,
    // the rows past them not kept (the next read takes them).
    struct Lector : LectorFilas {
        QList<Entrada> l;
        qlonglong cambios = 0;
        int leidas = 0;
        void columnas(const QVector<ColumnInfo>&) override {}
        void fila(const QVariant* v, int n) override
        {
            ++leidas;
            if (n < 6 || (!l.isEmpty() && cambios >= kCambiosPorLectura)) return;
            Entrada x;
            x.id = v[0].toLongLong();
            x.destino = TextoCampo(v[1]).trimmed();
            x.cambios = v[2].toInt();
            x.lista = Diario::Cambios(TextoCampo(v[3]), &x.danada);
            x.rechazo = TextoCampo(v[4]);
            x.avisado = v[5].toInt() != 0;
            cambios += std::max(1, x.cambios);
            l << x;
        }
    } lector;
    m.gCnn->queryInto(sql, lector);
    hayMas = lector.leidas >= kEntradasPorLectura || lector.l.size() < lector.leidas;
    return lector.l;
}

// False where an acknowledgement could not be written now.
bool acusa(const QList<qlonglong>& tomadas)
{
    bool todo = true;
    DB_Dll& m = Principal();
    const IdentidadArchivo archivo = tomadas.isEmpty() ? IdentidadArchivo() : IdentidadArchivo::De(m.gCnn->databaseName());
    for (int i = 0; i < tomadas.size(); i += 500) {
        QStringList ids;
        for (int j = i; j < std::min<int>(i + 500, tomadas.size()); ++j) ids << QString::number(tomadas[j]);
        // Not acknowledged now (the main database locked a long while): the next send delivers
        // them again, and the targets pass over what they applied.
        bool hecho = false;
        // The statement takes its turn among this process's writers to the file: it goes before
        // the next write transaction another thread begins there (between two batches of a mass
        // run, which leave the engine's lock no gap its polling would find).
        const TurnoArchivo::Turno turno(archivo);
        RunIgnoringErrors({[&] {
            m.gCnn->execute(QStringLiteral("DELETE FROM AUX_REPLICACION WHERE ID IN (") + ids.join(QLatin1Char(','))
                            + QStringLiteral(")"));
            hecho = true;
        }});
        todo = todo && hecho;
    }
    return todo;
}

// What each target lacks as the journal holds it; a target whose queue an entry it refused stops
// is named so.
QList<QPair<QString, int>> leeFaltantes(const Todos& todos)
{
    QList<QPair<QString, int>> l;
    RunIgnoringErrors({[&] {
        const RecordsetPtr rs = Principal().gCnn->query(
            QStringLiteral("SELECT DESTINO, SUM(CAMBIOS), MAX(CASE WHEN RECHAZO IS NULL THEN 0 ELSE 1 END) FROM AUX_REPLICACION "
                           "GROUP BY DESTINO ORDER BY DESTINO"));
        for (; rs && !rs->eof(); rs->moveNext()) {
            const QString clave = TextoCampo(rs->value(0)).trimmed();
            const PuntoVenta* p = todos.Punto(clave);
            QString nombre = p ? (p->descripcion.trimmed().isEmpty() ? p->base : p->descripcion.trimmed()) : clave.mid(4);
            if (rs->value(2).toInt() != 0) nombre += QStringLiteral(" (detenido: rechazó un cambio)");
            l.append({nombre, rs->value(1).toInt()});
        }
    }});
    return l;
}

void cuentaFaltantes(const Todos& todos, bool hayPendientes)
{
    QList<QPair<QString, int>> l;
    if (hayPendientes) l = leeFaltantes(todos);
    // Read and told on the window's thread.
    alVentana([l] {
        Estado& e = estado();
        const bool cambio = !e.contados || l != e.faltantes;
        e.faltantes = l;
        e.contados = true;
        if (cambio && e.alCambiar) e.alCambiar(l);
    });
}

void ronda(const Todos* leidos, bool conEventos)
{
    Estado& e = estado();
    Aplicacion::OlvidaFuentes();
    std::unique_ptr<Todos> propios;
    const Todos* todos = leidos;
    std::set<QString> fuera;
    {
        const std::lock_guard<std::mutex> l(e.m);
        fuera = e.detenidos;
    }
    // A stopped queue still lacks what waits in it.
    bool quedan = !fuera.empty();
    bool cartel = false;
    QString origen;
    bool hayMas = false;
    // What the targets took, acknowledged a few reads at a time: each acknowledgement waits for its
    // turn among the main file's writers (between two batches of a mass run), and the reads go
    // on past what was taken meanwhile. Every entry read is taken or its target left out, so
    // nothing of a target's queue is passed over.
    QList<qlonglong> tomadas;
    qlonglong leidaHasta = 0;
    QElapsedTimer desdeAcuse;
    desdeAcuse.start();
    for (;;) {
        if (gCortaRonda) {
            quedan = true;
            break;
        }
        QList<Entrada> entradas;
        try {
            entradas = leePendientes(fuera, leidaHasta, hayMas);
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
            // A main database without the journal, or not answering: nothing to send now.
            break;
        }
        if (entradas.isEmpty()) break;
        if (!todos) {
            propios = std::make_unique<Todos>(Todos::Lee());
            todos = propios.get();
        }
        if (origen.isEmpty()) {
            try {
                origen = Diario::Origen();
            } catch (const ProgramTerminated&) {
                throw;
            } catch (...) {
                quedan = true;
                break;
            }
        }
        // Each target's entries, targets in the order of their oldest entry.
        QStringList orden;
        std::map<QString, QList<Entrada>> porDestino;
        for (const Entrada& x : entradas) {
            if (!porDestino.count(x.destino)) orden << x.destino;
            porDestino[x.destino] << x;
        }
        for (const Entrada& x : entradas) leidaHasta = std::max(leidaHasta, x.id);
        std::list<Trabajo> trabajos;
        std::vector<Trabajo*> alcanzados;
        std::vector<Trabajo*> enOrden; // every target resolved, reached or not
        for (const QString& clave : orden) {
            Trabajo& t = trabajos.emplace_back();
            t.entradas = porDestino[clave];
            if (!resuelve(clave, *todos, t.d)) {
                // A point of sale no longer listed: what it lacks stays in the journal.
                fuera.insert(clave);
                quedan = true;
                continue;
            }
            const Destino& d = t.d;
            // Statement batches show their progress, as the statement replication does.
            bool lotes = false;
            for (const Entrada& x : t.entradas)
                for (const Diario::Cambio& c : x.lista) lotes = lotes || c.EsLote();
            if (!cartel && conEventos && !tEnHilo && lotes && !d.codigo.isEmpty()) {
                cartel = true;
                RunIgnoringErrors({[] { gDisplay().CartelInicio(QStringLiteral("Actualizando Puntos de Venta"), false); }});
            }
            if (cartel)
                RunIgnoringErrors({[&] {
                    bool cancelado = false;
                    gDisplay().CartelMostrar(cancelado, QVariant(QStringLiteral("Servidor remoto:") + d.servidor),
                                             QVariant(QStringLiteral("Base:") + d.base));
                }});
            t.alcanzado = conecta(t);
            if (t.alcanzado) alcanzados.push_back(&t);
            enOrden.push_back(&t);
        }
        entregaTodos(alcanzados, origen);
        for (Trabajo* t : alcanzados)
            if (t->excepcion) std::rethrow_exception(t->excepcion);
        for (Trabajo* t : enOrden) {
            if (!t->alcanzado) {
                avisaInalcanzable(*t);
                fuera.insert(t->d.clave);
                quedan = true;
            } else if (!cierraEntrega(*t, tomadas)) {
                fuera.insert(t->d.clave);
                quedan = true;
            }
            // The window is served between targets, never inside a target's transaction.
            if (!tEnHilo) Eventos::ProcesaEspaciado();
        }
        // Read on while the journal holds more, unless what was taken could not be dropped from it
        // now (it would be read again).
        if (!hayMas || desdeAcuse.elapsed() >= kAcuseCada.count() || tomadas.size() >= kEntradasPorLectura) {
            const bool acusadas = acusa(tomadas);
            tomadas.clear();
            leidaHasta = 0;
            desdeAcuse.restart();
            if (!acusadas) {
                quedan = true;
                break;
            }
        }
        if (!hayMas) break;
    }
    // Left by a target's failure or the journal's: what was taken still goes.
    if (!tomadas.isEmpty() && !acusa(tomadas)) quedan = true;
    if (cartel) RunIgnoringErrors({[] { gDisplay().CartelCerrar(); }});
    if (!todos && quedan) {
        propios = std::make_unique<Todos>(Todos::Lee());
        todos = propios.get();
    }
    cuentaFaltantes(todos ? *todos : Todos(), quedan);
}

// A connection of the sender's own to the main database, opened again when the session's changed.
struct Propia {
    std::unique_ptr<DB_Dll> db;
    Acceso de;
};

void cierraPropia(Propia& p)
{
    if (!p.db) return;
    RunIgnoringErrors({[&] {
        if (p.db->gCnn && p.db->gCnn->isOpen()) p.db->gCnn->close();
    }});
    p.db.reset();
}

bool abrePropia(Propia& p, const Acceso& a)
{
    if (p.db && p.de == a && Abierta(*p.db) && !p.db->gCnn->inTransaction()) return true;
    cierraPropia(p);
    auto d = std::make_unique<DB_Dll>();
    d->gProveedor = a.proveedor;
    d->gServidor = a.servidor;
    d->gDBName = a.base;
    d->gUsuario = a.usuario;
    d->gUserPassWord = a.clave;
    // What it meets is the sender's to tell, on the window's thread.
    d->SinMensajes = true;
    try {
        d->OpenServerADODB(false, 3, a.cadena, false, false);
    } catch (...) {
        return false;
    }
    if (!Abierta(*d)) return false;
    CacheDePunto(*d);
    p.db = std::move(d);
    p.de = a;
    return true;
}

Acceso accesoDe(const DB_Dll& m)
{
    return {m.gProveedor, m.gServidor, m.gDBName, m.gUsuario, m.gUserPassWord, m.gConnString};
}

// Whether a second connection reaches the very database the session has open: not one held in
// memory.
bool alcanzableDeNuevo(const DB_Dll& m)
{
    const QString base = m.gCnn->databaseName();
    return !base.isEmpty() && base != QLatin1String(":memory:") && !base.contains(QLatin1String("mode=memory"));
}

// Whether some target database's thread has work or is at it (under Hilo::m).
bool trabajando(const Hilo& h)
{
    return std::any_of(h.trabajadores.begin(), h.trabajadores.end(),
                       [](const auto& t) { return t.second->pedido || t.second->ocupado; });
}

// Deliveries of a commit hook's test go one at a time, target after target.
std::mutex& turnoDeEntrega()
{
    static std::mutex m;
    return m;
}

// One target's entries delivered by its database's thread, in order and in parts, read past those
// delivered already in this session (`entregadas`, acknowledged or to be); what it took goes to the
// sender's acknowledgements.
bool entregaDestino(Trabajador* w, const QString& clave, const Todos& todos, const QString& origen, qlonglong& entregadas,
                    QList<Entrada> leidas, bool mas)
{
    Trabajo t;
    if (!resuelve(clave, todos, t.d)) return false;
    bool conectado = false;
    for (bool primera = true;; primera = false) {
        if (gCortaRonda) return false;
        bool hayMas = false;
        QList<Entrada> entradas;
        if (primera) {
            // What the sender's read found, past what was delivered already.
            for (Entrada& x : leidas)
                if (x.id > entregadas) entradas << std::move(x);
            hayMas = mas;
            if (entradas.isEmpty() && mas) entradas = leePendientes({}, entregadas, hayMas, clave);
        } else {
            entradas = leePendientes({}, entregadas, hayMas, clave);
        }
        if (entradas.isEmpty()) return true;
        if (!conectado) {
            t.alcanzado = conecta(t);
            conectado = true;
            if (!t.alcanzado) {
                t.entradas = entradas;
                avisaInalcanzable(t);
                return false;
            }
        }
        t.entradas = std::move(entradas);
        t.tomadas.clear();
        t.noReplicables.clear();
        t.alguna = t.ok = t.rechazo = t.perdido = false;
        t.r = Aplicacion::Resultado();
        {
            std::unique_lock<std::mutex> serie(turnoDeEntrega(), std::defer_lock);
            if (!Aplicacion::EnParalelo()) serie.lock();
            entregaEn(t, origen);
        }
        if (t.excepcion) std::rethrow_exception(t.excepcion);
        QList<qlonglong> tomadas;
        const bool ok = cierraEntrega(t, tomadas);
        if (!tomadas.isEmpty()) {
            for (const qlonglong id : std::as_const(tomadas)) entregadas = std::max(entregadas, id);
            Hilo& h = hilo();
            const std::lock_guard<std::mutex> l(h.m);
            if (h.acuses.empty()) h.acusesDesde = std::chrono::steady_clock::now();
            h.acuses.insert(h.acuses.end(), tomadas.begin(), tomadas.end());
            w->sinAcuse.insert(tomadas.begin(), tomadas.end());
            h.cv.notify_all();
        }
        if (!ok || !hayMas) return ok;
    }
}

// A target database's thread: each round delivers what its targets' journals hold.
void trabajaDestino(Trabajador* w)
{
    Hilo& h = hilo();
    tEnHilo = true;
    Propia propia;
    // The last entry each target was delivered in this session.
    std::map<QString, qlonglong> entregadas;
    std::unique_lock<std::mutex> l(h.m);
    for (;;) {
        h.cv.wait(l, [&] { return w->pedido || w->parar; });
        if (w->parar) break;
        w->pedido = false;
        w->ocupado = true;
        // Once every acknowledgement of its own was written, the journal holds nothing it delivered:
        // an entry found there again (another station's copy of it) is read and passed over by its
        // target.
        if (w->sinAcuse.empty()) entregadas.clear();
        const QStringList destinos = w->destinos;
        std::map<QString, QList<Entrada>> leidas = std::move(w->leidas);
        w->leidas.clear();
        const bool mas = w->mas;
        const std::shared_ptr<const Todos> todos = w->todos;
        const QString origen = w->origen;
        const Acceso a = w->acceso;
        l.unlock();
        bool limpio = false;
        if (todos && abrePropia(propia, a)) {
            SetPrincipalDelHilo(propia.db.get());
            try {
                const LecturaIngresos ingresos;
                limpio = true;
                for (const QString& d : destinos)
                    limpio = !detenido(d) && entregaDestino(w, d, *todos, origen, entregadas[d], std::move(leidas[d]), mas) && limpio;
            } catch (...) {
                limpio = false;
                const ProgramError e = ToProgramError(std::current_exception(), QStringLiteral("Envio"));
                alVentana([e] {
                    ModErrores::RegistraErrorSQL(e.statement(), ModGlobal::NombreEjecutable(), e.nativeError() ? e.nativeError() : e.number(),
                                                 e.description());
                });
            }
            SetPrincipalDelHilo(nullptr);
        }
        l.lock();
        w->ocupado = false;
        w->limpio = limpio;
        h.cv.notify_all();
    }
    l.unlock();
    cierraPropia(propia);
}

// The targets with entries pending, in the order of their oldest entry, each handed to its
// database's thread (made where missing), which is woken. What cannot be handed (a point of sale
// no longer listed) stays in the journal.
void reparte(const Todos* leidos, const Acceso& a)
{
    Aplicacion::OlvidaFuentes();
    std::set<QString> fuera;
    {
        const std::lock_guard<std::mutex> l(estado().m);
        fuera = estado().detenidos;
    }
    // One read of the journal for every target (a small change's whole delivery needs no other);
    // each target's thread reads on past it on its own.
    bool hayMas = false;
    Hilo& h = hilo();
    std::set<qlonglong> tomadas;
    {
        const std::lock_guard<std::mutex> l(h.m);
        h.rondaCompleta = false;
        tomadas.insert(h.acuses.begin(), h.acuses.end());
        for (const auto& [base, w] : h.trabajadores) tomadas.insert(w->sinAcuse.begin(), w->sinAcuse.end());
    }
    QList<Entrada> entradas = leePendientes(fuera, 0, hayMas, QString(), tomadas);
    if (entradas.isEmpty()) {
        const std::lock_guard<std::mutex> l(h.m);
        h.rondaCompleta = fuera.empty() && !trabajando(h);
        return;
    }
    auto todos = std::make_shared<const Todos>(leidos ? *leidos : Todos::Lee());
    const QString origen = Diario::Origen();
    QStringList claves;
    std::map<QString, QList<Entrada>> porDestino;
    for (Entrada& x : entradas) {
        if (!porDestino.count(x.destino)) claves << x.destino;
        porDestino[x.destino] << std::move(x);
    }
    // A read cut short (a mass run's journal) may have left out whole targets: each target that
    // has entries reads them on its own.
    if (hayMas) {
        const RecordsetPtr rs = Principal().gCnn->query(
            QStringLiteral("SELECT DESTINO, MIN(ID) AS PRIMERA FROM AUX_REPLICACION GROUP BY DESTINO ORDER BY MIN(ID)"));
        for (; rs && !rs->eof(); rs->moveNext()) {
            const QString clave = TextoCampo(rs->value(0)).trimmed();
            if (!porDestino.count(clave) && !fuera.count(clave)) {
                claves << clave;
                porDestino[clave];
            }
        }
    }
    const std::lock_guard<std::mutex> l(h.m);
    std::set<Trabajador*> pedidos;
    h.rondaCompleta = !hayMas && fuera.empty();
    for (auto& [base, w] : h.trabajadores) w->limpio = true;
    for (const QString& clave : std::as_const(claves)) {
        // A point of sale no longer listed: what it lacks stays in the journal.
        Destino d;
        if (!resuelve(clave, *todos, d)) {
            h.rondaCompleta = false;
            continue;
        }
        const QString base = d.servidor.toUpper() + QChar(0x1f) + d.base.toUpper();
        std::unique_ptr<Trabajador>& w = h.trabajadores[base];
        if (!w) {
            w = std::make_unique<Trabajador>();
            w->t = std::thread(trabajaDestino, w.get());
        }
        if (!pedidos.count(w.get())) {
            pedidos.insert(w.get());
            w->destinos.clear();
            w->leidas.clear();
        }
        w->destinos << clave;
        w->leidas[clave] = std::move(porDestino[clave]);
        w->mas = hayMas;
        w->todos = todos;
        w->origen = origen;
        w->acceso = a;
        w->pedido = true;
    }
    h.cv.notify_all();
}

// The sender's own thread: at each request it hands the targets to their threads, then
// acknowledges what they take, a few times a second, until they all rest; a request made meanwhile
// hands them their targets again.
void trabaja()
{
    Hilo& h = hilo();
    tEnHilo = true;
    Propia propia;
    std::unique_lock<std::mutex> l(h.m);
    for (;;) {
        h.cv.wait(l, [&] { return h.pedido || h.parar; });
        if (!h.suelto) h.cv.wait_until(l, h.pedidoEn + kEsperaSuelta, [&] { return h.suelto || h.parar; });
        if (h.parar) break;
        h.suelto = true;
        h.pedido = false;
        h.ocupado = true;
        // Told by the round that hands the targets to their threads.
        h.rondaCompleta = false;
        const Acceso a = h.acceso;
        std::optional<Todos> leidos = std::move(h.leidos);
        h.leidos.reset();
        l.unlock();
        if (abrePropia(propia, a)) {
            SetPrincipalDelHilo(propia.db.get());
            const IdentidadArchivo principal = IdentidadArchivo::De(propia.db->gCnn->databaseName());
            try {
                const LecturaIngresos ingresos;
                // While a commit hook is set (a test's) the targets are delivered one after another,
                // in their order, by this thread.
                if (!Aplicacion::EnParalelo()) ronda(leidos ? &*leidos : nullptr, false);
                else reparte(leidos ? &*leidos : nullptr, a);
            } catch (...) {
                // A main database without the journal, or not answering: nothing to send now.
            }
            // What the targets take leaves the journal a few times a second while they work, and
            // once they all rest.
            l.lock();
            for (;;) {
                const bool siguen = trabajando(h);
                if (h.parar || h.pedido || (!siguen && h.acuses.empty())) break;
                if (siguen) h.cv.wait_for(l, kAcuseCada, [&] { return h.parar || h.pedido || !trabajando(h); });
                // What was taken waits, kAcuseCada at most, while a round is asked for or another
                // writer of the process holds the main file (a batch of a mass run): the round goes
                // first (the batch's commit asks for it), and the acknowledgement after what the
                // targets take of it. Written now, it would wait for the batch, the round for it,
                // and the next batch for its turn.
                if (!h.parar && !h.acuses.empty() && h.acuses.size() < size_t(kEntradasPorLectura)
                    && std::chrono::steady_clock::now() < h.acusesDesde + kAcuseCada) {
                    if (h.pedido) break;
                    if (TurnoArchivo::OtroEscribe(principal)) {
                        h.cv.wait_until(l, h.acusesDesde + kAcuseCada, [&] { return h.parar || h.pedido; });
                        continue;
                    }
                }
                std::vector<qlonglong> ids = std::exchange(h.acuses, {});
                if (ids.empty()) continue;
                l.unlock();
                if (!acusa(QList<qlonglong>(ids.begin(), ids.end()))) {
                    // Not acknowledged now: the entries were applied, and go with a later
                    // acknowledgement or, delivered again, are passed over.
                    l.lock();
                    if (h.acuses.empty()) h.acusesDesde = std::chrono::steady_clock::now();
                    h.acuses.insert(h.acuses.begin(), ids.begin(), ids.end());
                    if (!trabajando(h)) break;
                    continue;
                }
                l.lock();
                for (auto& [base, w] : h.trabajadores)
                    for (const qlonglong id : ids) w->sinAcuse.erase(id);
            }
            const bool otraVez = h.pedido;
            const bool vacio = h.rondaCompleta && h.acuses.empty() && !trabajando(h)
                && std::all_of(h.trabajadores.begin(), h.trabajadores.end(), [](const auto& t) { return t.second->limpio; });
            l.unlock();
            if (!otraVez)
                RunIgnoringErrors({[&] { cuentaFaltantes(vacio ? Todos() : leidos ? *leidos : Todos::Lee(), !vacio); }});
            SetPrincipalDelHilo(nullptr);
            l.lock();
        } else {
            // The window's thread sends it itself, as it did before there was a thread.
            l.lock();
            h.sinHilo = a;
            h.aVentana.push_back([] { Envia(); });
            if (!h.avisoPuesto) {
                h.avisoPuesto = true;
                ponAviso(0);
            }
        }
        h.ocupado = false;
        h.cv.notify_all();
    }
    l.unlock();
    cierraPropia(propia);
}

void paraHilo()
{
    // Asked from the sender's own thread (a road out of the program met there) it cannot wait
    // for itself.
    if (tEnHilo) return;
    Hilo& h = hilo();
    std::map<QString, std::unique_ptr<Trabajador>> trabajadores;
    {
        const std::lock_guard<std::mutex> l(h.m);
        if (!h.t.joinable() && h.trabajadores.empty()) return;
        h.parar = true;
        gCortaRonda = true;
        for (auto& [base, w] : h.trabajadores) w->parar = true;
        h.cv.notify_all();
        trabajadores = std::move(h.trabajadores);
        h.trabajadores.clear();
    }
    if (h.t.joinable()) h.t.join();
    for (auto& [base, w] : trabajadores)
        if (w->t.joinable()) w->t.join();
    gCortaRonda = false;
    const std::lock_guard<std::mutex> l(h.m);
    h.t = std::thread();
    h.parar = false;
    h.pedido = false;
    h.suelto = true;
    h.leidos.reset();
    h.acuses.clear();
}

} // namespace

void Envia(const Todos* leidos, bool conEventos)
{
    if (tEnHilo) return;
    Estado& e = estado();
    if (e.enviando) {
        e.otraVez = true;
        return;
    }
    drena();
    DB_Dll& m = ModGlobal::gDB();
    if (!m.gCnn || !m.gCnn->isOpen() || m.gCnn->inTransaction()) return;
    // The sender's thread delivers on connections of its own: the operator waits for none of it.
    {
        Hilo& h = hilo();
        const Acceso a = accesoDe(m);
        const std::lock_guard<std::mutex> l(h.m);
        if (alcanzableDeNuevo(m) && !(h.sinHilo && *h.sinHilo == a)) {
            if (!h.t.joinable()) h.t = std::thread(trabaja);
            h.acceso = a;
            if (leidos && !h.pedido) h.leidos = *leidos;
            else h.leidos.reset();
            if (!h.pedido && !h.ocupado && QCoreApplication::instance()) {
                // The sender rests: it starts once this thread has done what follows the commit.
                h.suelto = false;
                h.pedidoEn = std::chrono::steady_clock::now();
                Soltador::Pide();
            } else if (h.ocupado) {
                // Busy already: it goes round again as soon as its round ends.
                h.suelto = true;
            }
            h.pedido = true;
            h.cv.notify_all();
            return;
        }
    }
    e.enviando = true;
    // The targets' logins are read from their file once for the whole send, not twice per target.
    const LecturaIngresos ingresos;
    try {
        do {
            e.otraVez = false;
            ronda(leidos, conEventos);
            leidos = nullptr;
        } while (e.otraVez);
    } catch (...) {
        e.enviando = false;
        throw;
    }
    e.enviando = false;
}

bool Enviando()
{
    if (estado().enviando) return true;
    Hilo& h = hilo();
    const std::lock_guard<std::mutex> l(h.m);
    return h.pedido || h.ocupado || trabajando(h) || !h.acuses.empty();
}

void Espera()
{
    // Asked from the sender's own round (a commit hook): it is the round being waited for.
    if (tEnHilo) return;
    // The window's thread waits for the sender: nothing of it comes first.
    suelta();
    Hilo& h = hilo();
    for (;;) {
        drena();
        std::unique_lock<std::mutex> l(h.m);
        // What waits for the window's thread is told by the call already telling it, or once the
        // operator's transaction ended.
        if (!h.pedido && !h.ocupado && !trabajando(h) && (h.aVentana.empty() || h.drenando || ventanaOcupada())) return;
        h.cv.wait_for(l, std::chrono::milliseconds(5));
    }
}

void Termina()
{
    paraHilo();
    Hilo& h = hilo();
    const std::lock_guard<std::mutex> l(h.m);
    h.aVentana.clear();
    h.sinHilo.reset();
}

QList<QPair<QString, int>> Faltantes()
{
    Estado& e = estado();
    // Before the sender's first round of the session the journal itself tells what each target
    // lacks, so that a start does not show nothing pending.
    if (!e.contados && !tEnHilo) {
        DB_Dll& m = ModGlobal::gDB();
        if (m.gCnn && m.gCnn->isOpen()) {
            RunIgnoringErrors({[&] {
                e.faltantes = leeFaltantes(Todos::Lee());
                e.contados = true;
            }});
        }
    }
    return e.faltantes;
}

void SetAlCambiarPendientes(std::function<void(const QList<QPair<QString, int>>&)> f)
{
    estado().alCambiar = std::move(f);
}

void EnviaCada(int milisegundos)
{
    Estado& e = estado();
    if (milisegundos <= 0) {
        e.reloj.reset();
        return;
    }
    if (!e.reloj) {
        e.reloj = std::make_unique<QTimer>();
        QObject::connect(e.reloj.get(), &QTimer::timeout, [] { RunIgnoringErrors({[] { Envia(); }}); });
    }
    e.reloj->start(milisegundos);
}

void Reset()
{
    Termina();
    Estado& e = estado();
    const std::lock_guard<std::mutex> l(e.m);
    e.enviando = e.otraVez = false;
    e.detenidos.clear();
    e.avisados.clear();
    e.cajas.clear();
    e.faltantes.clear();
    e.contados = false;
    e.alCambiar = {};
    e.reloj.reset();
}

} // namespace ModGruposEmp::Emisor
