/*
 * Brings the program's own tables and columns into a server database from a T-SQL script that also
 * serves as the list of what must exist. Verifica takes the expected names out of the script's
 * text with Tablas and Columnas and compares them with the connection's catalogue. It runs the
 * batches from Lotes only when something is missing and the login has the rights, then compares
 * again, so the answer rests on the catalogue and not on the run having finished.
 */
#include "TablasPrograma.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"

namespace TablasPrograma {

namespace {

// Comment lines are no batch of their own.
bool soloComentarios(const QString& lote)
{
    for (const QString& linea : lote.split(QLatin1Char('\n'))) {
        const QString t = linea.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--"))) return false;
    }
    return true;
}

void anota(const QString& texto)
{
    AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("TablasPrograma"), texto, 0);
}

} // namespace

QString RutaScript()
{
    return QDir(DefaultSchemaDirectory()).filePath(QStringLiteral("server/tablas_programa.sql"));
}

QStringList Lotes(const QString& script)
{
    // GO separates batches for client tools and is not T-SQL, so it must not reach the server. The
    // optional \r lets files with Windows line ends match; "GO 5" does not cut.
    static const QRegularExpression go(QStringLiteral("^[ \\t]*GO[ \\t]*\\r?$"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList lotes;
    for (const QString& l : script.split(go)) {
        const QString lote = l.trimmed();
        if (!lote.isEmpty() && !soloComentarios(lote)) lotes << lote;
    }
    return lotes;
}

QStringList Tablas(const QString& script)
{
    // "CREATE TABLE [dbo].[Notas]" gives "Notas". The search is over plain text, so a statement
    // inside a comment counts too.
    static const QRegularExpression crea(QStringLiteral("\\bCREATE\\s+TABLE\\s+(?:\\[?dbo\\]?\\.)?\\[?(\\w+)\\]?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tablas;
    for (auto it = crea.globalMatch(script); it.hasNext();) tablas << it.next().captured(1);
    return tablas;
}

QStringList Columnas(const QString& script)
{
    // "COL_LENGTH(N'dbo.Notas', N'Color') IS NULL" gives "Notas.Color". A column added under a
    // test of another form is not checked by Verifica.
    static const QRegularExpression agrega(
        QStringLiteral("\\bCOL_LENGTH\\s*\\(\\s*N?'(?:\\[?dbo\\]?\\.)?\\[?(\\w+)\\]?'\\s*,\\s*N?'(\\w+)'\\s*\\)\\s*IS\\s+NULL"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList columnas;
    for (auto it = agrega.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        columnas << m.captured(1) + QLatin1Char('.') + m.captured(2);
    }
    return columnas;
}

QStringList Verifica(DB_Dll& db)
{
    // An empty result therefore also stands for "not checked": no open connection here, or an
    // unreadable script below.
    if (!db.gCnn || !db.gCnn->isOpen() || db.gCnn->targetIsSqlite() || db.EsSqlite()) return {};
    QFile f(RutaScript());
    if (!f.open(QIODevice::ReadOnly)) {
        anota(QStringLiteral("No se puede leer ") + RutaScript());
        return {};
    }
    const QString script = QString::fromUtf8(f.readAll());
    // Used before and after the run. While a table is missing its columns are not looked at, so
    // the list holds either tables or columns, never both.
    auto faltantes = [&] {
        QStringList hay;
        for (const QString& n : db.gCnn->tableNames()) hay << n.trimmed().toUpper();
        QStringList faltan;
        for (const QString& t : Tablas(script))
            if (!hay.contains(t.toUpper())) faltan << t;
        if (!faltan.isEmpty()) return faltan;
        // A table an earlier version made, without a column this one adds (a catalogue that tells
        // nothing of the table is taken at its word).
        for (const QString& tc : Columnas(script)) {
            const QString tabla = tc.section(QLatin1Char('.'), 0, 0), columna = tc.section(QLatin1Char('.'), 1);
            const QList<ColumnInfo> cols = db.gCnn->columns(tabla);
            const bool tiene = cols.isEmpty() || std::any_of(cols.begin(), cols.end(), [&](const ColumnInfo& c) {
                                   return c.name.compare(columna, Qt::CaseInsensitive) == 0;
                               });
            if (!tiene) faltan << tc;
        }
        return faltan;
    };
    try {
        QStringList faltan = faltantes();
        if (faltan.isEmpty()) return {};
        // Whether this login may create them: the database's right and the schema's.
        const RecordsetPtr rs = db.gCnn->query(QStringLiteral(
            "SELECT CASE WHEN HAS_PERMS_BY_NAME(NULL, 'DATABASE', 'CREATE TABLE') = 1 "
            "AND HAS_PERMS_BY_NAME('dbo', 'SCHEMA', 'ALTER') = 1 THEN 1 ELSE 0 END AS PUEDE"));
        // No row, or a null answer, counts as having no right.
        const bool puede = rs && !rs->eof() && rs->value(0).toInt() == 1;
        if (rs) rs->close();
        if (puede) {
            // Batches run in script order, and an exception stops the rest; nothing here undoes
            // those already executed.
            for (const QString& lote : Lotes(script)) db.gCnn->execute(lote);
            faltan = faltantes();
            if (faltan.isEmpty()) return {};
        }
        anota(QStringLiteral("Faltan en la base de datos las tablas o columnas ") + faltan.join(QStringLiteral(", "))
              + QStringLiteral(" del programa: el administrador de la base debe ejecutar ") + RutaScript());
        return faltan;
    } catch (const ProgramError& e) {
        anota(QStringLiteral("No se pudieron crear las tablas del programa (") + RutaScript() + QStringLiteral("): ")
              + e.description());
        // After an error the catalogue is not asked again: every table the script names is
        // returned, including those that exist, and no columns.
        return Tablas(script);
    }
}

} // namespace TablasPrograma
