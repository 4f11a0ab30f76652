#include "DB_Dll.h"
#include "DB_DllComun.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "Currency.h"
#include "Quoting.h"

// Texts of statements: the Oracle dialect (whether the connection is one, and the rewrite of the
// program's SQL for it), SQL literals and the ADO type tests, and the helpers of object names.

using namespace DB_DllComun;

namespace {

int cuentaPalabras(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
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

} // namespace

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
