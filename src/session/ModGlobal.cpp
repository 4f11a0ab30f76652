/*
 * Keeps the program's three shared connections and the executable name in function-local statics,
 * so each is built at its first use. The connection accessors return references into those
 * holders: a reference taken before LiberaDB() or ResetSessionGlobals() releases its connection
 * must not be used afterwards, but fetched again. The Oracle rewrite reads the main connection's
 * string, so calling it creates that instance when there is none yet.
 */
#include "ModGlobal.h"

#include <QRegularExpression>

#include <memory>

#include "DB_Dll.h"

namespace ModGlobal {

namespace {

std::unique_ptr<DB_Dll>& principal()
{
    static std::unique_ptr<DB_Dll> db;
    return db;
}
std::unique_ptr<DB_Dll>& estadisticas()
{
    static std::unique_ptr<DB_Dll> db;
    return db;
}
std::unique_ptr<DB_Dll>& central()
{
    static std::unique_ptr<DB_Dll> db;
    return db;
}
QString& nombreEjecutable()
{
    static QString n = QStringLiteral("Tarvel");
    return n;
}

int cuentaPalabras(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
}

} // namespace

DB_Dll& gDB()
{
    if (!principal()) principal() = std::make_unique<DB_Dll>();
    return *principal();
}

bool HayDB()
{
    // Looks at the holder itself, because asking gDB() would create the instance in question.
    return bool(principal());
}

void LiberaDB()
{
    // The connection closes with its last holder, as the released object's did.
    principal().reset();
}

DB_Dll& gDBEstadisticas()
{
    if (!estadisticas()) estadisticas() = std::make_unique<DB_Dll>();
    return *estadisticas();
}

DB_Dll& gDBCentral()
{
    if (!central()) central() = std::make_unique<DB_Dll>();
    return *central();
}

QString NombreEjecutable()
{
    return nombreEjecutable();
}

void SetNombreEjecutable(const QString& nombre)
{
    nombreEjecutable() = nombre;
}

QString TraduceSQLOracle(const QString& texto)
{
    if (!gDB().gConnString.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) return texto;
    // An empty text counts zero words and comes back unchanged; a lone "len" in any case becomes
    // "LENGTH".
    if (cuentaPalabras(texto) <= 1) {
        if (texto.trimmed().compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0) return QStringLiteral("LENGTH");
        return texto;
    }
    if (!texto.contains(QLatin1String("top "), Qt::CaseInsensitive)) return texto;
    const int p = texto.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString cabeza = texto.left(p);
    const QString resto = texto.mid(p + 3);
    const int estrella = resto.indexOf(QLatin1Char('*'));
    if (estrella < 0)
        throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("TraduceSQLOracle"),
                           texto);
    // For "SELECT top 5 * FROM T", cabeza is "SELECT ", n is " 5 " and cuerpo is " FROM T"; blanks
    // apart, the result is "SELECT * FROM T WHERE ROWNUM <= 5".
    const QString n = resto.left(estrella);
    const QString cuerpo = resto.mid(estrella + 1);
    return cabeza + QStringLiteral(" * ") + cuerpo + QStringLiteral(" WHERE ROWNUM <= ") + n;
}

void ResetSessionGlobals()
{
    principal().reset();
    estadisticas().reset();
    central().reset();
    gUsuarioSistema.clear();
    gClaveUsuario.clear();
    gParametroAdicional.clear();
    gCaja = QStringLiteral("1");
    gSeccionIni.clear();
    gCadenaODBC.clear();
    gIdControlAcceso = 0;
    gTimeOut = 45;
    gConfidencialidad = false;
    gDriverODBC = QStringLiteral("FreeTDS");
    gVersionTDS = QStringLiteral("7.4");
    nombreEjecutable() = QStringLiteral("Tarvel");
}

} // namespace ModGlobal
