/*
 * Turns connection text into an opened provider. EspecDesdeCadena picks the items out by key,
 * decides between the embedded database and ODBC, and refuses the rest by throwing before anything
 * is opened. AbrirProveedorDesdeCadena then reopens the provider it was handed or asks
 * CreateProvider for a new one. An installed hook, held in one static shared by the functions
 * below, takes the place of that whole path.
 */
#include "ConexionFactory.h"

#include <QDir>
#include <QFileInfo>

#include "ModGlobal.h"
#include "ProgramError.h"

namespace {

// Built on the first call, so it does not depend on the start-up order of other statics. Callers
// get a reference, which lets SetFabricaProveedor replace what AbrirProveedorDesdeCadena reads.
FabricaProveedor& fabricaInstalada()
{
    static FabricaProveedor f;
    return f;
}

// Items "clave=valor" separated by ";"; keys compared trimmed and without regard to case.
QString valorDe(const QString& cadena, const QStringList& claves, bool* hallado = nullptr)
{
    if (hallado) *hallado = false;
    const QStringList items = cadena.split(QLatin1Char(';'));
    for (const QString& item : items) {
        // The first "=" splits the item, so a value may hold more of them: "Pwd=a=b" gives the
        // value "a=b".
        const int eq = item.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString k = item.left(eq).trimmed();
        for (const QString& c : claves) {
            // The order of the text decides, not that of `claves`: "Data Source=A;Server=B" gives
            // "A" for the server.
            if (k.compare(c, Qt::CaseInsensitive) == 0) {
                if (hallado) *hallado = true;
                return item.mid(eq + 1).trimmed();
            }
        }
    }
    return QString();
}

bool tieneCaracterProhibido(const QString& v)
{
    return v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}'));
}

// Does not return, so the checks in EspecDesdeCadena can go on to the next line without an else.
[[noreturn]] void rechaza(const QString& texto)
{
    throw ProgramError(ErrCadenaConexion, texto, QStringLiteral("ConexionFactory"));
}

} // namespace

QString ValorItemCadena(const QString& connString, const QString& clave)
{
    return valorDe(connString, {clave});
}

ConnectionParams EspecDesdeCadena(const QString& connString)
{
    const QString proveedor = valorDe(connString, {QStringLiteral("Provider")});
    const QString servidor = valorDe(connString, {QStringLiteral("Server"), QStringLiteral("Data Source")});
    const QString base = valorDe(connString, {QStringLiteral("Database"), QStringLiteral("Initial Catalog")});
    const QString usuario = valorDe(connString, {QStringLiteral("UId"), QStringLiteral("User Id"),
                                                 QStringLiteral("User")});
    const QString clave = valorDe(connString, {QStringLiteral("Pwd"), QStringLiteral("Password")});
    const QString espera = valorDe(connString, {QStringLiteral("Connect Timeout")});

    ConnectionParams params;
    params.user = usuario;
    params.password = clave;
    bool okEspera = false;
    const int segundos = espera.toInt(&okEspera);
    // "30" gives 30; a missing, unreadable, zero or negative value gives 5 seconds.
    params.loginTimeoutSeconds = okEspera && segundos > 0 ? segundos : 5;

    // The embedded database comes ahead of the Oracle rule, which would otherwise take the "#".
    if (servidor.compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0) {
        if (base.isEmpty()) rechaza(QStringLiteral("La conexion no indica el archivo de la base de datos."));
        // A mistyped path must not open a new, empty database as if it were the company's.
        if (base != QLatin1String(":memory:") && !base.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
            && !QFileInfo::exists(base))
            rechaza(QStringLiteral("No existe el archivo de la base de datos: ") + base);
        params.kind = ConnectionParams::Kind::Sqlite;
        params.database = base;
        params.server = servidor;
        return params;
    }
    if (proveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive) || servidor.contains(QLatin1Char('#')))
        rechaza(QStringLiteral("No hay proveedor Oracle en este sistema (no Oracle provider)."));
    if (proveedor.contains(QLatin1String("JET"), Qt::CaseInsensitive))
        rechaza(QStringLiteral("No hay proveedor para archivos Access en este sistema."));

    if (servidor.trimmed().isEmpty()) rechaza(QStringLiteral("La conexion no indica el servidor."));
    if (tieneCaracterProhibido(servidor) || tieneCaracterProhibido(base) || tieneCaracterProhibido(usuario))
        rechaza(QStringLiteral("El servidor, la base de datos o el usuario contienen caracteres no permitidos "
                               "(\";\", \"{\" o \"}\")."));
    params.kind = ConnectionParams::Kind::Odbc;
    params.server = servidor;
    params.database = base;
    // The blank test uses a trimmed copy, but a configured driver name is passed on as it stands.
    params.driver = ModGlobal::gDriverODBC.trimmed().isEmpty() ? QStringLiteral("FreeTDS") : ModGlobal::gDriverODBC;
    params.tdsVersion = ModGlobal::gVersionTDS.trimmed();
    return params;
}

DbProviderPtr AbrirProveedorDesdeCadena(const QString& connString, DbProviderPtr reutilizar)
{
    // The hook receives the text alone: `reutilizar` is neither reopened nor passed to it.
    if (fabricaInstalada()) return fabricaInstalada()(connString);
    const ConnectionParams params = EspecDesdeCadena(connString);
    // The text has been checked by now, so a refusal leaves `reutilizar` untouched. One that is
    // still open, or of the other kind, is left alone and a new provider is made.
    if (reutilizar && !reutilizar->isOpen()) {
        const bool mismoTipo = (params.kind == ConnectionParams::Kind::Sqlite && reutilizar->providerName() == QLatin1String("SQLite"))
            || (params.kind == ConnectionParams::Kind::Odbc && reutilizar->providerName() == QLatin1String("ODBC"));
        if (mismoTipo) {
            reutilizar->open(params);
            return reutilizar;
        }
    }
    return CreateProvider(params);
}

QString RutaBaseHermana(const QString& nombre, const QString& archivoPrincipal)
{
    // "VENTAS" beside "/datos/main.db" gives "/datos/VENTAS.db"; with no main file the result is
    // the relative "VENTAS.db".
    const QString archivo = nombre.trimmed() + QStringLiteral(".db");
    if (archivoPrincipal.trimmed().isEmpty()) return archivo;
    return QFileInfo(archivoPrincipal).absoluteDir().filePath(archivo);
}

FabricaProveedor SetFabricaProveedor(FabricaProveedor fabrica)
{
    // The old hook is moved out before the new one goes in, so a caller can keep it and put it
    // back later.
    FabricaProveedor previa = std::move(fabricaInstalada());
    fabricaInstalada() = std::move(fabrica);
    return previa;
}

bool HayFabricaProveedor()
{
    return bool(fabricaInstalada());
}
