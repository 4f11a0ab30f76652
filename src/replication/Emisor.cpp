#include "Emisor.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "Aplicacion.h"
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
#include "Operator.h"
#include "ProgramError.h"

namespace ModGruposEmp::Emisor {

using namespace Destinos;
using Diario::Entrada;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// How much one read of the journal takes, and how much one transaction at a target.
constexpr int kEntradasPorLectura = 200;
constexpr int kEntradasPorEntrega = 50;
constexpr int kCambiosPorEntrega = 2000;

struct Estado {
    bool enviando = false;
    bool otraVez = false;
    // Targets whose queue an entry they refused stopped, in this session; at the next start the
    // entry is tried once more (the target may have been mended meanwhile).
    std::set<QString> detenidos;
    // Targets the operator was told could not take what is pending, until they take it.
    std::set<QString> avisados;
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
    if (!e.avisados.insert(d.clave).second) return;
    ModErrores::RegistraErrorSQL(sql, proceso(d.servidor, d.base), nativo, descripcion);
    gDisplay().CartelCerrar();
    MsgBox(mensaje, estilo, titulo);
}

// A point of sale that does not answer the connection test: told once while it stays so when a
// row copy is among what it lacks (a statement batch alone is only recorded, as the statement
// replication does).
void noAlcanzado(const Destino& d, bool conFilas, const QString& que)
{
    if (!d.codigo.isEmpty()) {
        const QString texto = QStringLiteral("No se pudo conectar al Punto de ventas ") + d.descripcion;
        if (!conFilas) {
            if (estado().avisados.insert(d.clave).second)
                ModErrores::RegistraErrorSQL(que, proceso(d.servidor, d.base), -1, texto.trimmed());
            return;
        }
        pasajero(d, que, -1, texto.trimmed(),
                 texto + CRLF + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando se pueda conectar."),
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

// An entry the target refused itself: the queue of that target stops there, the entry is kept
// with the refusal for review, and told about once.
void rechazada(const Destino& d, const Entrada& entrada, const Aplicacion::Resultado& r)
{
    estado().detenidos.insert(d.clave);
    DB_Dll& m = ModGlobal::gDB();
    RunIgnoringErrors({[&] {
        m.gCnn->execute(QStringLiteral("UPDATE AUX_REPLICACION SET RECHAZO = ?, AVISADO = 1 WHERE ID = ?"),
                        {gExtUtil().CortaTexto(r.descripcion, 1000), entrada.id});
    }});
    if (entrada.avisado) return;
    ModErrores::RegistraErrorSQL(r.sentencia.isEmpty() ? textoCambio(entrada) : r.sentencia,
                                 proceso(d.servidor, d.base), r.nativo, r.descripcion);
    gDisplay().CartelCerrar();
    MsgBox(textoRechazo(d, r.descripcion) + CRLF
               + QStringLiteral("Este cambio y los que le siguen quedan pendientes para esa base de datos hasta que se revise."),
           MsgBoxStyle::Critical, QStringLiteral("Atencion"));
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
};

// Delivers the target's entries, in order and in parts, touching nothing but the target (and the
// source rows): it may run on a thread of its own.
void entregaEn(Trabajo& t, const QString& origen)
{
    try {
        const QList<Entrada>& entradas = t.entradas;
        for (int i = 0; i < entradas.size();) {
            QList<Entrada> parte;
            int cambios = 0;
            while (i < entradas.size() && parte.size() < kEntradasPorEntrega
                   && (parte.isEmpty() || cambios < kCambiosPorEntrega)) {
                cambios += entradas[i].cambios;
                parte << entradas[i++];
            }
            Aplicacion::Resultado r = Aplicacion::Entrega(*t.c, t.d.base, parte, origen);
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
        ModErrores::RegistraErrorSQL(que, ModGlobal::NombreEjecutable() + QStringLiteral("/") + d.base, -1, porQue);
    tomadas += t.tomadas;
    if (t.alguna) e.avisados.erase(d.clave);
    if (t.ok) return true;
    const Aplicacion::Resultado& r = t.r;
    if (t.rechazo) {
        rechazada(d, t.fallida, r);
        return false;
    }
    if (!r.pasajero) return false; // the entries before a refusal could not land now
    const QString mensaje = r.desaparecido
        ? QStringLiteral("El archivo de la base de datos ") + d.nombre
              + QStringLiteral(" fue borrado o reemplazado mientras se la actualizaba: no se escribio en ella y queda "
                               "pendiente de actualizar.")
        : textoRechazo(d, r.descripcion) + CRLF + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando pueda recibirlos.");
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
        RunIgnoringErrors({[&] { ConexionesRemotas::RegistraConexion(abierta, d.codigo); }});
        d.conectado = abierta;
    }
    return abierta;
}

// A target out of reach, told in its turn among the others.
void avisaInalcanzable(const Trabajo& t)
{
    bool conFilas = false;
    for (const Entrada& x : t.entradas)
        for (const Diario::Cambio& k : x.lista) conFilas = conFilas || !k.EsLote();
    noAlcanzado(t.d, conFilas, textoCambio(t.entradas.first()));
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
    for (size_t k = 1; k < porConexion.size(); ++k) hilos.emplace_back([&, k] { entregaGrupo(porConexion[k]); });
    entregaGrupo(porConexion.front());
    for (std::thread& h : hilos) h.join();
}

QList<Entrada> leePendientes(const std::set<QString>& fuera)
{
    DB_Dll& m = ModGlobal::gDB();
    QString sql = QStringLiteral("SELECT TOP ") + QString::number(kEntradasPorLectura)
        + QStringLiteral(" ID, DESTINO, CAMBIOS, CONTENIDO, RECHAZO, AVISADO FROM AUX_REPLICACION");
    if (!fuera.empty()) {
        QStringList l;
        for (const QString& f : fuera) l << Q(f);
        sql += QStringLiteral(" WHERE DESTINO NOT IN (") + l.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    sql += QStringLiteral(" ORDER BY ID");
    QList<Entrada> l;
    const RecordsetPtr rs = m.gCnn->query(sql);
    for (; rs && !rs->eof(); rs->moveNext()) {
        Entrada x;
        x.id = rs->value(0).toLongLong();
        x.destino = TextoCampo(rs->value(1)).trimmed();
        x.cambios = rs->value(2).toInt();
        x.lista = Diario::Cambios(TextoCampo(rs->value(3)));
        x.rechazo = TextoCampo(rs->value(4));
        x.avisado = rs->value(5).toInt() != 0;
        l << x;
    }
    return l;
}

void acusa(const QList<qlonglong>& tomadas)
{
    DB_Dll& m = ModGlobal::gDB();
    for (int i = 0; i < tomadas.size(); i += 500) {
        QStringList ids;
        for (int j = i; j < std::min<int>(i + 500, tomadas.size()); ++j) ids << QString::number(tomadas[j]);
        // Not acknowledged now (the main database locked a long while): the next send delivers
        // them again, and the targets pass over what they applied.
        RunIgnoringErrors({[&] {
            m.gCnn->execute(QStringLiteral("DELETE FROM AUX_REPLICACION WHERE ID IN (") + ids.join(QLatin1Char(','))
                            + QStringLiteral(")"));
        }});
    }
}

void cuentaFaltantes(const Todos& todos, bool hayPendientes)
{
    Estado& e = estado();
    QList<QPair<QString, int>> l;
    if (hayPendientes) {
        RunIgnoringErrors({[&] {
            const RecordsetPtr rs = ModGlobal::gDB().gCnn->query(
                QStringLiteral("SELECT DESTINO, SUM(CAMBIOS) FROM AUX_REPLICACION GROUP BY DESTINO ORDER BY DESTINO"));
            for (; rs && !rs->eof(); rs->moveNext()) {
                const QString clave = TextoCampo(rs->value(0)).trimmed();
                const PuntoVenta* p = todos.Punto(clave);
                const QString nombre = p ? (p->descripcion.trimmed().isEmpty() ? p->base : p->descripcion.trimmed())
                                         : clave.mid(4);
                l.append({nombre, rs->value(1).toInt()});
            }
        }});
    }
    const bool cambio = !e.contados || l != e.faltantes;
    e.faltantes = l;
    e.contados = true;
    if (cambio && e.alCambiar) e.alCambiar(l);
}

void ronda(const Todos* leidos, bool conEventos)
{
    Estado& e = estado();
    Aplicacion::OlvidaFuentes();
    std::unique_ptr<Todos> propios;
    const Todos* todos = leidos;
    std::set<QString> fuera = e.detenidos;
    // A stopped queue still lacks what waits in it.
    bool quedan = !fuera.empty();
    bool cartel = false;
    QString origen;
    for (;;) {
        QList<Entrada> entradas;
        try {
            entradas = leePendientes(fuera);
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
        QList<qlonglong> tomadas;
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
            if (!cartel && conEventos && lotes && !d.codigo.isEmpty()) {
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
            Eventos::ProcesaEspaciado();
        }
        acusa(tomadas);
        if (entradas.size() < kEntradasPorLectura) break;
    }
    if (cartel) RunIgnoringErrors({[] { gDisplay().CartelCerrar(); }});
    if (!todos && quedan) {
        propios = std::make_unique<Todos>(Todos::Lee());
        todos = propios.get();
    }
    cuentaFaltantes(todos ? *todos : Todos(), quedan);
}

} // namespace

void Envia(const Todos* leidos, bool conEventos)
{
    Estado& e = estado();
    if (e.enviando) {
        e.otraVez = true;
        return;
    }
    DB_Dll& m = ModGlobal::gDB();
    if (!m.gCnn || !m.gCnn->isOpen() || m.gCnn->inTransaction()) return;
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
    return estado().enviando;
}

QList<QPair<QString, int>> Faltantes()
{
    return estado().faltantes;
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
    estado() = Estado();
}

} // namespace ModGruposEmp::Emisor
