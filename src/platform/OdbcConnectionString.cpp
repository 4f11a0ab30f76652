/*
 * Assembles the ODBC connection string from the connection's parameters, or raises an error when a
 * value cannot be written in it. Build takes the first case that applies: a ready-made string, a
 * SQLite database, then a server reached through a named driver. Value does the quoting, and the
 * SQLite case calls it with braces forbidden.
 */
#include "OdbcConnectionString.h"

#include "ProgramError.h"

namespace OdbcConnectionString {

namespace {
// Raised for a connection the provider refuses to build (ADO's "invalid connection string").
constexpr long InvalidConnection = 3706;

// The message names the attribute and the reason but not the value, so a refused password does not
// show up in the error text.
[[noreturn]] void refuse(const QString& attribute, const QString& why)
{
    throw ProgramError(InvalidConnection,
                       QStringLiteral("No se puede armar la conexion ODBC: el valor de %1 %2.").arg(attribute, why),
                       QStringLiteral("ODBC"));
}
} // namespace

bool TargetsSqlite(const ConnectionParams& params)
{
    // A ready-made string makes this false, even if it names a SQLite driver itself.
    return params.odbcConnectionString.isEmpty() && params.driver.contains(QLatin1String("SQLite"), Qt::CaseInsensitive);
}

QString Value(const QString& attribute, const QString& value, bool bracesAllowed)
{
    // Checked before quoting, since braces do not help here: a NUL, for one, ends a C string.
    for (QChar c : value)
        if (c.unicode() == 0 || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            refuse(attribute, QStringLiteral("contiene un caracter de control"));
    // Blanks at either end need braces to count as part of the value; the emptiness test guards
    // front() and back().
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
                             || value.contains(QLatin1Char('}'))
                             || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsBraces) return value;
    // The SQLite driver reads a value up to the next ';' and knows no braces.
    if (!bracesAllowed) refuse(attribute, QStringLiteral("contiene ';', '{', '}' o blancos en los extremos"));
    QString out = QStringLiteral("{");
    // A closing brace is doubled so that it does not end the quoted value: a;b}c becomes {a;b}}c}.
    for (QChar c : value) {
        out.append(c);
        if (c == QLatin1Char('}')) out.append(c);
    }
    out.append(QLatin1Char('}'));
    return out;
}

QString Build(const ConnectionParams& params)
{
    if (!params.odbcConnectionString.isEmpty()) return params.odbcConnectionString;
    if (TargetsSqlite(params)) {
        if (params.database.isEmpty()) refuse(QStringLiteral("Database"), QStringLiteral("esta vacio"));
        return QStringLiteral("DRIVER={SQLite3};Database=%1;")
            .arg(Value(QStringLiteral("Database"), params.database, false));
    }
    if (params.driver.isEmpty()) refuse(QStringLiteral("DRIVER"), QStringLiteral("esta vacio"));
    // The driver's name is put between braces directly, without passing through Value, so a
    // closing brace in it would end the name early.
    if (params.driver.contains(QLatin1Char('}')))
        refuse(QStringLiteral("DRIVER"), QStringLiteral("contiene '}'"));
    QString cs = QStringLiteral("DRIVER={%1};").arg(params.driver);
    const auto add = [&cs](const char* attr, const QString& v) {
        const QString a = QLatin1String(attr);
        // Empty parameters are left out altogether, so a connection without user and password
        // carries neither UID nor PWD.
        if (!v.isEmpty()) cs += a + QLatin1Char('=') + Value(a, v) + QLatin1Char(';');
    };
    add("SERVER", params.server);
    add("DATABASE", params.database);
    add("UID", params.user);
    add("PWD", params.password);
    // FreeTDS talks the server's code page unless told otherwise; the provider speaks UTF-8.
    if (params.driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
        cs += QStringLiteral("ClientCharset=UTF-8;");
        add("TDS_Version", params.tdsVersion);
    }
    return cs;
}

} // namespace OdbcConnectionString
