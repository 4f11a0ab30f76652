/*
 * Works out a style number from 1 to 5 for a user and a database from ini settings.
 * LeerEstiloBarra leads: it settles both names, has SeccionEstilo pick a section, reads that
 * section's Styles value and passes the number through MapearEstilo. A missing database name is
 * sought on the command line by ValorParametro, then in the environment. The only state kept here
 * is the command line set by SetLineaComando, which replaces the real arguments.
 */
#include "ModUtilVekBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <limits>

#include "Conversions.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Win1252.h"

namespace ModUtilVekBar {

namespace {
// Unset means the process's own arguments; an empty string that was set still counts, and hides
// them.
std::optional<QString> g_lineaComando;

// An unset variable and a blank one both come back empty, so callers need one test.
QString Entorno(const char* nombre) { return qEnvironmentVariable(nombre).trimmed(); }

// The leading number rounded half to even; 16-bit overflow raises 6 as the runtime does.
int NumeroEntero(const QString& v) { return Rt::CInt(Rt::Val(v)); }
} // namespace

QString LineaComando()
{
    if (g_lineaComando) return *g_lineaComando;
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    // The first argument is the program itself.
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

void SetLineaComando(std::optional<QString> linea) { g_lineaComando = std::move(linea); }

QString AgregarBarraFinal(const QString& texto)
{
    const QString t = texto.trimmed();
    // An empty path stays empty; a separator added to it would name the root folder.
    if (t.isEmpty()) return QString();
    if (t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\'))) return t;
    return t + QDir::separator();
}

QString UsuarioContexto()
{
    const QString u = Entorno("USERNAME");
    return u.isEmpty() ? QStringLiteral("DEFAULT") : u;
}

QString BaseContexto()
{
    // The command line wins over the environment, whose variables are tried in the order listed.
    QString d = ValorParametro(QStringLiteral("@dbname"));
    if (!d.isEmpty()) return d;
    for (const char* v : {"QRT_DBNAME", "GDBNAME", "DBNAME"}) {
        d = Entorno(v);
        if (!d.isEmpty()) return d;
    }
    return QStringLiteral("DEFAULT");
}

// Reads name=value pairs ended by semicolons, ignoring the case of the name: from @DBName =
// "Ventas" ; x=1, the name @dbname gives Ventas.
QString ValorParametro(const QString& nombre)
{
    const QString linea = LineaComando().trimmed();
    const QString n = nombre.trimmed().toUpper();
    if (linea.isEmpty() || n.isEmpty()) return QString();
    const int pos = linea.toUpper().indexOf(n);
    if (pos < 0) return QString();
    const QString resto = linea.mid(pos + n.size()).trimmed();
    if (!resto.startsWith(QLatin1Char('='))) return QString();
    QString valor = resto.mid(1);
    // The cut comes before the quotes are removed, so a semicolon ends the value even inside
    // quotes.
    const int fin = valor.indexOf(QLatin1Char(';'));
    if (fin >= 0) valor.truncate(fin);
    valor = valor.trimmed();
    // The length test keeps a single quote mark from being taken for both ends of a pair.
    if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
        valor = valor.mid(1, valor.size() - 2);
    return valor.trimmed();
}

QString RutaIni(const QString& archivo, bool* existe)
{
    if (existe) *existe = true; // a path given whole is left to the reading to find
    const QString a = archivo.trimmed();
    if (a.isEmpty()) return QString();
    if (a.contains(QLatin1Char('/')) || a.contains(QLatin1Char('\\'))) return a;
    return ExtIni::RutaArchivo(a, existe);
}

QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& porDefecto)
{
    // A file that is not there reads as an empty one: nothing to open.
    bool existe = true;
    const QString ruta = RutaIni(archivo, &existe);
    if (ruta.isEmpty() || !existe) return porDefecto;
    IniFile ini;
    if (!ini.load(Paths::NativePath(ruta))) return porDefecto;
    bool found = false;
    const QString v = ini.value(seccion, clave, QString(), &found);
    // A key that is present but empty counts as missing and gives the default.
    return (found && !v.isEmpty()) ? v : porDefecto;
}

// Returns -1 when there is no usable style: a blank section name, no value, or a number outside 0
// to 99. A number too large for 16 bits raises an error instead, which SeccionEstilo catches.
int LeerEstiloSeccion(const QString& archivo, const QString& seccion)
{
    if (seccion.trimmed().isEmpty()) return -1;
    const QString v = LeeIni(archivo, seccion, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty()) return -1;
    const int n = NumeroEntero(v);
    return (n < 0 || n > 99) ? -1 : n;
}

QString PrimeraSeccionEstilos(const QString& archivo)
{
    bool existe = true;
    const QString ruta = RutaIni(archivo, &existe);
    if (ruta.isEmpty() || !existe) return QString();
    QFile f(Paths::NativePath(ruta));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    // Scans the lines in file order, because the first matching section wins. The name is returned
    // as written, without brackets: [U1Styles] gives U1Styles.
    while (!f.atEnd()) {
        const QString linea = Win1252::Decode(f.readLine()).trimmed();
        if (linea.size() < 3) continue;
        if (linea.startsWith(QLatin1Char('[')) && linea.endsWith(QLatin1Char(']'))) {
            const QString nombre = linea.mid(1, linea.size() - 2);
            if (nombre.toUpper().endsWith(QStringLiteral("STYLES"))) return nombre;
        }
    }
    return QString();
}

// For user U1, base B1 and computer PC the order is U1Styles, PC|U1Styles, U1_B1Styles,
// PC|U1_B1Styles, B1_B1Styles. The first with a usable style is returned, so reordering the list
// changes which setting wins.
QString SeccionEstilo(const QString& archivo, const QString& usuario, const QString& base)
{
    const QString u = usuario.trimmed().toUpper();
    const QString d = base.trimmed().toUpper();
    const QString c = Entorno("COMPUTERNAME").toUpper();
    QStringList candidatos;
    if (!u.isEmpty()) {
        candidatos << u + QStringLiteral("Styles");
        if (!c.isEmpty()) candidatos << c + QLatin1Char('|') + u + QStringLiteral("Styles");
    }
    if (!u.isEmpty() && !d.isEmpty()) {
        candidatos << u + QLatin1Char('_') + d + QStringLiteral("Styles");
        if (!c.isEmpty()) candidatos << c + QLatin1Char('|') + u + QLatin1Char('_') + d + QStringLiteral("Styles");
    }
    if (!d.isEmpty()) candidatos << d + QLatin1Char('_') + d + QStringLiteral("Styles");
    try {
        for (const QString& s : candidatos)
            if (LeerEstiloSeccion(archivo, s) != -1) return s;
    } catch (const ProgramTerminated&) {
        // Must get past the catch-all below, which would otherwise swallow the end of the program.
        throw;
    } catch (...) {
        // An unreadable number ends the search: no section at all.
        return QString();
    }
    // No candidate has a usable style: the first section ending in Styles is taken, whoever it
    // belongs to.
    return PrimeraSeccionEstilos(archivo);
}

// Shifts 0 to 4 up to 1 to 5; any other number becomes 2, so 4 gives 5 and 7 gives 2.
int MapearEstilo(int n) { return (n >= 0 && n <= 4) ? n + 1 : 2; }

int LeerEstiloBarra(const QString& usuario, const QString& base)
{
    // The file is looked up once for each section tried; its folder is listed once for them all.
    const Paths::ListadosCompartidos listados;
    const QString archivo = QString::fromLatin1(kArchivoIni);
    QString u, d, v;
    // The steps share u, d and v and depend on their order: both names must be settled before a
    // section is sought, and each later source is asked only while v is still empty.
    RunIgnoringErrors({
        [&] {
            u = usuario.trimmed().toUpper();
            if (u.isEmpty()) u = UsuarioContexto().toUpper();
        },
        [&] {
            d = base.trimmed().toUpper();
            if (d.isEmpty()) d = BaseContexto().toUpper();
        },
        [&] {
            const QString s = SeccionEstilo(archivo, u, d);
            if (!s.isEmpty()) v = LeeIni(archivo, s, QStringLiteral("Styles"), QString()).trimmed();
        },
        [&] {
            if (v.isEmpty())
                v = ExtIni().LeeIni(archivo, ExtSistema().UsuarioEquipo().toUpper() + QStringLiteral("Styles"),
                                    QStringLiteral("Styles"), QStringLiteral("0"));
        },
        [&] {
            if (v.isEmpty()) v = LeeIni(archivo, QStringLiteral("UtilVekBar_") + d, QStringLiteral("Estilo"), QString()).trimmed();
        },
    });
    // With no value from any source, 4 is used, which MapearEstilo turns into 5.
    if (v.isEmpty()) v = QStringLiteral("4");
    int n = 0;
    try {
        n = NumeroEntero(v);
    } catch (const ProgramError&) {
        // A number that cannot be converted counts as 0 and so ends as style 1, not as the 5 of a
        // missing value.
        n = 0;
    }
    return MapearEstilo(n);
}

} // namespace ModUtilVekBar
