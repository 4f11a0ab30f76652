#include "Emisor.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <set>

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

// Delivers one target's entries, in order and in parts; the ids it acknowledged go to `tomadas`.
// False when the target could not take them now, or stopped at a refusal.
bool entrega(Destino& d, const QList<Entrada>& entradas, QList<qlonglong>& tomadas, const QString& origen)
{
    Estado& e = estado();
    DB_Dll& c = Conexion(d.servidor, d.base, ModGruposEmp::UsuarioDestino(d.base), ModGruposEmp::ClaveDestino(d.base));
    const bool abierta = Abierta(c);
    // The connection test's outcome, where the row does not say it yet.
    if (!d.codigo.isEmpty() && (!abierta || !d.conectado)) {
        RunIgnoringErrors({[&] { ConexionesRemotas::RegistraConexion(abierta, d.codigo); }});
        d.conectado = abierta;
    }
    if (!abierta) {
        bool conFilas = false;
        for (const Entrada& x : entradas)
            for (const Diario::Cambio& c : x.lista) conFilas = conFilas || !c.EsLote();
        noAlcanzado(d, conFilas, textoCambio(entradas.first()));
        return false;
    }
    for (int i = 0; i < entradas.size();) {
        QList<Entrada> parte;
        int cambios = 0;
        while (i < entradas.size() && parte.size() < kEntradasPorEntrega && (parte.isEmpty() || cambios < kCambiosPorEntrega)) {
            cambios += entradas[i].cambios;
            parte << entradas[i++];
        }
        Aplicacion::Resultado r = Aplicacion::Entrega(c, d.base, parte, origen);
        if (r.ok) {
            for (const Entrada& x : parte) tomadas << x.id;
            e.avisados.erase(d.clave);
            continue;
        }
        if (r.pasajero) {
            const QString mensaje = r.desaparecido
                ? QStringLiteral("El archivo de la base de datos ") + d.nombre
                      + QStringLiteral(" fue borrado o reemplazado mientras se la actualizaba: no se escribio en ella y queda "
                                       "pendiente de actualizar.")
                : textoRechazo(d, r.descripcion) + CRLF
                      + QStringLiteral("Los cambios quedan pendientes: se le enviarán cuando pueda recibirlos.");
            pasajero(d, r.sentencia.isEmpty() ? textoCambio(parte.first()) : r.sentencia, r.nativo,
                     r.desaparecido ? mensaje : r.descripcion, mensaje, MsgBoxStyle::Critical, QStringLiteral("Atencion"));
            return false;
        }
        // The entries before the refused one land; the refused one stops the queue.
        if (r.indice > 0) {
            const QList<Entrada> antes = parte.mid(0, r.indice);
            const Aplicacion::Resultado previo = Aplicacion::Entrega(c, d.base, antes, origen);
            if (!previo.ok) return false;
            for (const Entrada& x : antes) tomadas << x.id;
        }
        rechazada(d, parte.value(std::max(0, r.indice)), r);
        return false;
    }
    return true;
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
        for (const QString& clave : orden) {
            Destino d;
            if (!resuelve(clave, *todos, d)) {
                // A point of sale no longer listed: what it lacks stays in the journal.
                fuera.insert(clave);
                quedan = true;
                continue;
            }
            // Statement batches show their progress, as the statement replication does.
            bool lotes = false;
            for (const Entrada& x : porDestino[clave])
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
            if (!entrega(d, porDestino[clave], tomadas, origen)) {
                fuera.insert(clave);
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
