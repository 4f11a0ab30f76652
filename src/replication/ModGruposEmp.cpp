/*
 * Turns each change a caller reports into a Diario record, or hands written rows to Diario as
 * given, so that no call here writes to a target itself. Delivery is a separate step:
 * EnviaPendientes or the interval asks Emisor for a send, and EsperaEnvio waits for it. The login
 * and configuration helpers serve the connection to a target and decide whether the group database
 * takes a table. State lives in the parts called, not here, apart from the stop hook installed
 * during start-up.
 */
#include "ModGruposEmp.h"

#include <algorithm>

#include "Aplicacion.h"
#include "DB_Dll.h"
#include "Destinos.h"
#include "Diario.h"
#include "Emisor.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "ProgramError.h"

// The names the writers and the rest of the program call, each passing to its part: the journal
// (Diario), the sender (Emisor), the apply (Aplicacion), the targets (Destinos), the key rules
// (ClavesTabla); and the column list of a table at a target.
namespace ModGruposEmp {

using namespace Destinos;

QString VerificaCampos(const QString& Tabla, DB_Dll& Conexion, const QString& Excluida1, const QString& Excluida2,
                       const QString& Excluida3, const QString& Excluida4, bool Corchetes, QString& Tipos,
                       const QString& Excluida5)
{
    // Cleared before the connection check, so that a closed connection or a table without columns
    // leaves no codes from an earlier call.
    Tipos.clear();
    if (!Conexion.gCnn || !Conexion.gCnn->isOpen()) return QString();
    const QList<ColumnInfo> columnas = Conexion.gCnn->columns(SinAdmin(Tabla));
    const QStringList excluidas = {Excluida1, Excluida2, Excluida3, Excluida4, Excluida5};
    QString resultado;
    QString tipos;
    for (const ColumnInfo& c : columnas) {
        bool fuera = false;
        // An empty exclusion is an unused argument and matches no column.
        for (const QString& x : excluidas)
            if (!x.isEmpty() && Igual(c.name, x)) fuera = true;
        if (fuera) continue;
        // Both lists take their comma in the same turn, so the nth code belongs to the nth name.
        // With columns ID, NOTA and NOMBRE, NOTA excluded and Corchetes set, the result is
        // "[ID],[NOMBRE]" and Tipos holds two codes.
        if (!resultado.isEmpty()) {
            resultado += Corchetes ? QStringLiteral(",[") + c.name + QStringLiteral("]") : QStringLiteral(",") + c.name;
            tipos += QStringLiteral(",");
        } else {
            resultado = Corchetes ? QStringLiteral("[") + c.name + QStringLiteral("]") : c.name;
        }
        tipos += QString::number(c.adoType());
    }
    Tipos = tipos;
    return resultado;
}

DB_Dll& gDBDestino()
{
    return Destinos::Actual();
}

// A setting whose reading throws counts as a blank one: either way the trimmed database name is
// the login.
QString UsuarioDestino(const QString& Base)
{
    QString v;
    try {
        v = ValorIngreso(QStringLiteral("Usuario_") + Base.trimmed());
    } catch (...) {
    }
    return v.trimmed().isEmpty() ? Base.trimmed() : v.trimmed();
}

QString ClaveDestino(const QString& Base)
{
    QString v;
    try {
        v = ValorIngreso(QStringLiteral("Clave_") + Base.trimmed());
        if (!v.trimmed().isEmpty()) v = gExtUtil().Decodifica(v.trimmed());
    } catch (...) {
        // When Decodifica throws, v still holds the encoded text; emptying it makes the return
        // fall back to the database name instead of offering that text as the password.
        v.clear();
    }
    return v.isEmpty() ? Base.trimmed() : v;
}

// Settings filled in here go back to the caller through the references, while trimming and cutting
// work on local copies. The login used comes from the database name, through UsuarioDestino and
// ClaveDestino.
void ConectaGrupoEmpresas(QString& Servidor, QString& Base, QString& Usuario)
{
    if (Servidor.isEmpty()) Servidor = ModConfiguracion::Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty()) Base = ModConfiguracion::Cfg(QStringLiteral("GRP_Base"));
    if (Usuario.isEmpty()) Usuario = ModConfiguracion::Cfg(QStringLiteral("GRP_User"));
    QString servidor = Servidor.trimmed();
    const int dosPuntos = servidor.indexOf(QLatin1Char(':'));
    // "srv:uno" becomes "srv"; a name without a colon stays whole.
    if (dosPuntos >= 0) servidor = servidor.left(dosPuntos);
    const QString base = Base.trimmed();
    Destinos::Conexion(servidor, base, UsuarioDestino(base), ClaveDestino(base));
}

bool TablaEnGrupoEmpresas(const QString& Tabla)
{
    using ModConfiguracion::Cfg;
    Grupo g;
    // Only "0", spaces aside, enables the group; a blank setting leaves it disabled.
    g.habilitado = Cfg(QStringLiteral("GRP_Deshabilitado")).trimmed() == QLatin1String("0");
    Cfg(QStringLiteral("GRP_Tablas"), &g.tablas);
    // GRP_CHECKS is read for these two tables alone and only while the group is enabled; for
    // others Recibe sees checks as Grupo initialises it.
    if (g.habilitado && (Igual(Tabla, QStringLiteral("MA_CUENTASADIC")) || Igual(Tabla, QStringLiteral("MA_CUENTAS"))))
        g.checks = Cfg(QStringLiteral("GRP_CHECKS"));
    return g.Recibe(Tabla);
}

ClaveCambio ClaveCambio::Valores(std::initializer_list<QString> valores, const QString& condicion)
{
    Q_ASSERT(valores.size() <= 6);
    ClaveCambio c;
    // Q_ASSERT vanishes in release builds, so the minimum is what keeps the copy inside the six
    // places there. Two values fill places 0 and 1 and leave the other four empty.
    std::copy_n(valores.begin(), std::min<std::size_t>(valores.size(), 6), c.valores.begin());
    c.condicion = condicion;
    return c;
}

void ActualizaGEmpresas(const QString& Tabla, Operacion Op, const ClaveCambio& Filas)
{
    const auto& v = Filas.valores;
    ActualizaGEmpresas(Tabla, long(Op), v[0], v[1], v[2], v[3], v[4], v[5], Filas.condicion);
}

void ActualizaGEmpresas(const QString& Tabla, long NumeroOperacion, const QString& Valor1, const QString& Valor2,
                        const QString& Valor3, const QString& Valor4, const QString& Valor5, const QString& Valor6,
                        const QString& Condicion)
{
    Diario::Cambio c;
    c.tabla = SinAdmin(Tabla);
    c.operacion = NumeroOperacion;
    c.valores = {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6};
    c.condicion = Condicion;
    c.flags = QStringLiteral("111");
    Diario::Anota(c);
}

void ActualizaGEmpresasBorradas(const QString& Tabla, const QString& Condicion, int Cuantas)
{
    // The condition is all that names the rows of this deletion, since no key values are set, so a
    // blank one is not journalled.
    if (Condicion.trimmed().isEmpty() || Cuantas <= 0) return;
    Diario::Cambio c;
    c.tabla = SinAdmin(Tabla);
    c.operacion = 3;
    c.condicion = Condicion;
    c.flags = QStringLiteral("111");
    // One record stands for all the rows: deleting 40 of them by one condition adds a single
    // change that counts as 40.
    c.cuenta = Cuantas;
    Diario::Anota(c);
}

bool ActualizaGEmpresasEscritas(const QString& Tabla, long Operacion, int Copias,
                                const std::function<void(LectorFilas*)>& Escribe, const QStringList& Nombradas)
{
    return Diario::AnotaEscritas(Tabla, Operacion, Copias, Escribe, Nombradas);
}

void ActualizaGEmpresasFilas(const QString& Tabla, long Operacion, const QStringList& Columnas,
                             const QVector<QVariantList>& Filas, bool SoloCambiadas, int Cuantas, const QStringList& Claves)
{
    Diario::AnotaFilas(Tabla, Operacion, Columnas, Filas, SoloCambiadas, Cuantas, Claves);
}

// The batch travels in lote alone, with operation, keys and condition left at their defaults; a
// blank batch is not journalled.
void ReplicaSentenciaPuntosVenta(const QString& Tabla, const QString& Sentencia)
{
    if (Sentencia.trimmed().isEmpty()) return;
    Diario::Cambio c;
    c.tabla = Tabla;
    c.lote = Sentencia;
    Diario::Anota(c);
}

void EnviaPendientes()
{
    // Named so that it lives until Envia returns; an unnamed temporary would be destroyed before
    // the call.
    const LecturaIngresos ingresos;
    Emisor::Envia();
}

void EnviaPendientesCada(int Milisegundos)
{
    Emisor::EnviaCada(Milisegundos);
}

QList<QPair<QString, int>> PendientesPorDestino()
{
    return Emisor::Faltantes();
}

void SetAvisoPendientes(std::function<void(const QList<QPair<QString, int>>&)> f)
{
    Emisor::SetAlCambiarPendientes(std::move(f));
}

bool ReplicacionEnCurso()
{
    return Emisor::Enviando();
}

void EsperaEnvio()
{
    Emisor::Espera();
}

int CambiosEnTransaccion()
{
    return Diario::Cantidad();
}

void DescartaCambiosDesde(int Cantidad)
{
    Diario::DescartaDesde(Cantidad);
}

AlConfirmar SetAlConfirmar(AlConfirmar f)
{
    return Aplicacion::SetAlConfirmar(std::move(f));
}

void CierraConexiones()
{
    // The interval stops first, so that it asks for no new send while the sender is ending; the
    // connections close last because deliveries go through them.
    Emisor::EnviaCada(0);
    Emisor::Termina();
    Destinos::CierraConexiones();
}

namespace {
// Every road out of the program (the window's close, TerminateProgram) stops the sender and closes
// the targets' connections before what they use is released.
const bool kParadaInstalada = [] {
    // Runs during static initialisation, where it only registers the hook; CierraConexiones itself
    // runs when the hook is called. The constant exists so that its initialiser is executed.
    SetStopBackgroundWork([] { ModGruposEmp::CierraConexiones(); });
    return true;
}();
} // namespace

void ResetModGruposEmp()
{
    // The sender ends before anything is cleared, so that it is not delivering while the
    // connections, the journal and its own state go.
    Emisor::Termina();
    Destinos::CierraConexiones();
    Diario::Reset();
    Emisor::Reset();
    Aplicacion::Reset();
}

} // namespace ModGruposEmp
