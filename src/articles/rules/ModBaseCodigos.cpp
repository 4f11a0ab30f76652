/*
 * Turns a description into the code of its catalogue row, adding the row when the description is
 * not there yet. ElCodigo strips the text and picks a road by table name: families walk a path
 * level by level, colours and sizes live in TA_CONFIGURACION, sex words are mapped without the
 * database, and the remaining catalogues look the description up, ask NuevoCodigoCatalogo for a
 * code and insert it. New codes come from the highest stored code plus one. A stored code that
 * cannot be read as a number raises ProgramError where the sum needs one, while a refused insert
 * is shown in a box.
 */
#include "ModBaseCodigos.h"

#include <QStringList>
#include <QVariant>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModBaseCodigos {

namespace {

DB_Dll& db() { return ModGlobal::gDB(); }

// Shows the first error the last statement left, in a plain box (once the save in course has ended).
void MuestraErrorSentencia()
{
    // The connection's own error list comes first; the failure flag and UltimoError count only
    // when that list is empty or there is no connection. With neither set nothing is shown, so
    // this can run after a statement that went well.
    DB_Dll& d = db();
    QString descripcion;
    if (d.gCnn && !d.gCnn->errors().isEmpty())
        descripcion = d.gCnn->errors().first().description;
    else if (d.FalloUltimaSentencia)
        descripcion = d.UltimoError.description();
    else
        return;
    TellAfterWrite(descripcion, MsgBoxStyle::OKOnly);
}

// Shows a failed write instead of raising it, so control returns to the caller either way.
void Ejecuta(const QString& sql)
{
    QString s = sql;
    long n = 0;
    db().EjecutaConsultaSQL(s, n, nullptr);
    MuestraErrorSentencia();
}

// Value of "Maximo" of a one-row query; an invalid QVariant when no row came back.
QVariant Maximo(const QString& sql)
{
    RecordsetPtr rs;
    db().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    QVariant m;
    if (rs && rs->isOpen() && !rs->bof() && !rs->eof()) {
        m = rs->field(QStringLiteral("Maximo"));
        // Callers here test with EsNulo, which takes this null and the invalid value of a missing
        // row alike.
        if (!m.isValid()) m = QVariant(QMetaType(QMetaType::QString)); // present but empty
    }
    db().CierraRecordset(rs);
    return m;
}

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The whole text must be a number: "041" gives 41, while "B41" and an empty text raise the type
// mismatch. NumeroInicial is the lenient counterpart.
double Numero(const QString& texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok) throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("ElCodigo"));
    return n;
}

// Goes through qint64 so the digits are written in full: QString::number on a double keeps six
// significant digits, and 1000000 would come out as "1e+06".
QString Digitos(double n) { return QString::number(qint64(n)); }

// The number at the start of the text, blanks skipped first; 0 when there is none.
qint64 NumeroInicial(const QString& texto)
{
    // A tail that is not digits is dropped without an error: "12B" gives 12 and "B12" gives 0.
    const QString t = texto.trimmed();
    int i = 0;
    while (i < t.size() && t.at(i).isDigit()) ++i;
    return i == 0 ? 0 : t.left(i).toLongLong();
}

// The candidate of one class, "" when it has none (or one longer than four characters).
QString CandidatoClase(const QString& Tabla, const QString& Columna, QChar k)
{
    const QString sql = QStringLiteral("SELECT MAX(") + Columna + QStringLiteral(") AS Maximo From ") + Tabla +
                        QStringLiteral(" WHERE (SUBSTRING(") + Columna + QStringLiteral(", 1, 1) = ") + Q(QString(k)) +
                        QStringLiteral(") ");
    const QVariant m = Maximo(sql);
    QString c;
    if (EsNulo(m)) {
        // The blank class is used only when it already holds a code. Any other empty class opens
        // with its first one: "3000" for 3, "B1" for B.
        if (k == QLatin1Char(' ')) return QString();
        c = k.isDigit() ? QString(k) + QStringLiteral("000") : QString(k) + QStringLiteral("1");
    } else {
        // In a digit class the leading digit is part of the number, so "1999" gives "2000", still
        // four characters and left for NuevoCodigoCatalogo to refuse. In a letter class the first
        // character stays out of the sum: "B041" gives "B42".
        const QString t = m.toString();
        if (k == QLatin1Char(' '))
            c = QStringLiteral(" ") + Digitos(gExtUtil().ValorCurrency(t).toDouble() + 1);
        else if (k.isDigit())
            c = Digitos(Numero(t) + 1);
        else
            c = QString(k) + Digitos(Numero(t.mid(1)) + 1);
    }
    // "B999" leads to "B1000", five characters, which marks the class as full.
    return c.size() > 4 ? QString() : c;
}

// Pads what follows the class character to three digits, so "B42" becomes "B042". With equal
// widths text order agrees with number order, which the MAX in CandidatoClase depends on: as text,
// "B9" would rank above "B010".
QString Normaliza(const QString& c)
{
    return c.left(1) + QStringLiteral("%1").arg(NumeroInicial(c.mid(1)), 3, 10, QLatin1Char('0'));
}

// ---- families, colours and sizes -----------------------------------------------------------------

QString NuevoCodigoFamilia(const QString& Tabla, int L, const QString& P)
{
    // The length test keeps deeper levels out of the maximum: as text, "010203" ranks above "0102"
    // and would otherwise win.
    const QString C = QStringLiteral("Idfamilia");
    QString sql = QStringLiteral("SELECT MAX(") + C + QStringLiteral(") AS Maximo From ") + Tabla;
    if (!P.isEmpty())
        sql += QStringLiteral(" WHERE substring(idfamilia,1,") + QString::number(P.size()) + QStringLiteral(") = ") +
               Q(P) + QStringLiteral(" and LEN(LTRIM(RTRIM(") + C + QStringLiteral("))) = ") + QString::number(L) +
               QStringLiteral(" ");
    else
        sql += QStringLiteral(" WHERE LEN(LTRIM(RTRIM(") + C + QStringLiteral("))) = ") + QString::number(L) +
               QStringLiteral(" ");
    RecordsetPtr rs;
    db().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    const bool hayFila = rs && rs->isOpen() && !rs->bof() && !rs->eof();
    const QVariant m = hayFila ? rs->field(QStringLiteral("Maximo")) : QVariant();
    db().CierraRecordset(rs);
    // MAX without grouping returns a row even for an empty table, so no row here means the read
    // gave nothing to count from.
    if (!hayFila) return QString();
    if (EsNulo(m))
        return P.isEmpty() ? QStringLiteral("%1").arg(1, L, 10, QLatin1Char('0')) : P + QStringLiteral("01");
    // With parent "01" and highest code "0107", the tail "07" gives 8 and the result is "0108".
    // Without a parent the whole code is the number: "07" gives "08" for L = 2.
    const QString t = m.toString().trimmed();
    if (!P.isEmpty())
        return P + QStringLiteral("%1").arg(NumeroInicial(t.mid(P.size())) + 1, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(qint64(Numero(t)) + 1, L, 10, QLatin1Char('0'));
}

// Walks the path from the top, its levels parted by U+00FF, and returns the code of the last level
// that is not blank. `padre` carries each code found or created down to the next level, where a
// new code is built on it. `valor` is reused for each piece, so the caller's variable ends up
// holding the last one, trimmed.
QString CodigoFamilia(const QString& Tabla, QString& valor)
{
    const QStringList niveles = valor.split(QChar(0xFF));
    QString codigo, padre;
    for (int i = 0; i < niveles.size(); ++i) {
        valor = niveles.at(i).trimmed();
        if (valor.isEmpty()) continue;
        // Each level adds two characters: 2 at the top, 4 below it, 6 next. The lookup needs this
        // length to tell apart equal descriptions on different levels.
        const int L = 2 * (i + 1);
        RecordsetPtr rs;
        const QString condicion = QStringLiteral(" where Descripcion = ") + Q(valor) +
                                  QStringLiteral(" and LEN(LTRIM(RTRIM(idfamilia))) = ") + QString::number(L);
        if (db().ExisteEnTablaST(Tabla, valor, QStringLiteral("descripcion"), &rs, 8, condicion, false)) {
            const QVariant v = rs->field(QStringLiteral("IdFamilia"));
            if (v.isNull()) throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("ElCodigo"));
            codigo = v.toString();
            padre = codigo;
        } else {
            codigo = NuevoCodigoFamilia(Tabla, L, padre).trimmed();
            padre = codigo;
            Ejecuta(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (idfamilia, descripcion) VALUES (") +
                    Q(codigo) + QStringLiteral(", ") + Q(valor) + QStringLiteral(")"));
        }
        db().CierraRecordset(rs);
    }
    return codigo;
}

QString CodigoColorTalle(const QString& Tabla, QString& valor, bool esColor)
{
    const QString nombre = valor.trimmed();
    if (nombre.isEmpty()) return QString();
    // Both kinds share one table: the key's prefix tells them apart, Valor holds the name and
    // Descripcion the code.
    const QString prefijo = esColor ? QStringLiteral("COLOR_ART_") : QStringLiteral("TALLE_ART_");
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE VALOR = ") + Q(nombre) +
                            QStringLiteral(" AND CLAVE LIKE ") + Q(prefijo + QStringLiteral("%")),
                        rs, nullptr, 0, 1, -1, true);
    if (rs && rs->isOpen() && !rs->bof() && !rs->eof()) {
        const QVariant v = rs->field(QStringLiteral("Descripcion"));
        db().CierraRecordset(rs);
        if (v.isNull()) throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("ElCodigo"));
        return v.toString();
    }
    db().CierraRecordset(rs);
    const QVariant m = Maximo(QStringLiteral("SELECT MAX(DESCRIPCION) AS Maximo From TA_CONFIGURACION WHERE CLAVE LIKE ") +
                              Q(Tabla + QStringLiteral("_ART_%")) + QStringLiteral(" "));
    QString codigo;
    if (EsNulo(m))
        codigo = gExtUtil().LimitaLargo(QStringLiteral("1"), 25);
    else
        codigo = gExtUtil().LimitaLargo(Digitos(Numero(m.toString().mid(1)) + 1), 25);
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, Descripcion) VALUES (") +
            Q(QStringLiteral("DATOS")) + QStringLiteral(", ") + Q(prefijo + nombre) + QStringLiteral(", ") +
            Q(esColor ? valor : nombre) + QStringLiteral(", ") + Q(codigo) + QStringLiteral(")"));
    return codigo;
}

} // namespace

QString NuevoCodigoCatalogo(const QString& Tabla, const QString& Columna)
{
    QString c = CandidatoClase(Tabla, Columna, QLatin1Char(' '));
    // `ultimo` is the class `c` was asked from; an empty `c` means that class had nothing to give.
    QChar ultimo = QLatin1Char(' ');
    for (char d = '1'; d <= '9'; ++d) {
        if (c.isEmpty()) {
            c = CandidatoClase(Tabla, Columna, QLatin1Char(d));
            ultimo = QLatin1Char(d);
        }
        if (!c.isEmpty()) {
            // With "1999" stored, class 1 answers "2000". It is dropped and class 2 is asked on
            // the next turn, since class 2 may already hold that code.
            if (c.at(0) != ultimo) {
                c.clear(); // the class overflowed into the next one
                continue;
            }
            break;
        }
    }
    for (const char* rango : {"AZ", "az"}) {
        if (!c.isEmpty()) break;
        for (char k = rango[0]; k <= rango[1]; ++k) {
            c = CandidatoClase(Tabla, Columna, QLatin1Char(k));
            if (!c.isEmpty()) break;
        }
    }
    return c.isEmpty() ? QString() : Normaliza(c);
}

// The word is compared whole, in upper case. Empty text counts as "F" and an unlisted word gives
// "U".
QString CodigoSexo(const QString& valor)
{
    const QString v = valor.toUpper();
    if (v.isEmpty() || v == QLatin1String("F") || v == QLatin1String("FEMENINO") || v == QLatin1String("FEMALE"))
        return QStringLiteral("F");
    if (v == QLatin1String("M") || v == QLatin1String("MASCULINO") || v == QLatin1String("MAN") || v == QLatin1String("MEN"))
        return QStringLiteral("M");
    if (v == QLatin1String("D") || v == QLatin1String("DERECHO") || v == QLatin1String("DERECHA"))
        return QStringLiteral("D");
    if (v == QLatin1String("I") || v == QLatin1String("IZQUIERDO") || v == QLatin1String("IZQUIERDA"))
        return QStringLiteral("I");
    return QStringLiteral("U");
}

QString ElCodigo(const QString& Tabla, QString& valor)
{
    valor = gExtUtil().QuitaCaracteres(valor, QStringLiteral("'"), QStringLiteral("\""), QStringLiteral(","));
    const QString t = Tabla.toLower();
    QString leer, columna;
    // When false, the new code is stored just as NuevoCodigoCatalogo gave it, without passing
    // through LimitaLargo.
    bool ajusta = true;
    if (t == QLatin1String("v_ta_tipoarticulo")) {
        leer = QStringLiteral("idTipo");
        columna = QStringLiteral("IdTipo");
        ajusta = false;
    } else if (t == QLatin1String("v_ta_rubros")) {
        leer = columna = QStringLiteral("IdRubro");
    } else if (t == QLatin1String("v_ta_unidad")) {
        leer = columna = QStringLiteral("IdUnidad");
    } else if (t == QLatin1String("v_ta_familias")) {
        return CodigoFamilia(Tabla, valor);
    } else if (t == QLatin1String("color") || t == QLatin1String("talle")) {
        return CodigoColorTalle(Tabla, valor, t == QLatin1String("color"));
    } else if (t == QLatin1String("sexo")) {
        return CodigoSexo(valor);
    } else {
        return QString();
    }
    RecordsetPtr rs;
    // Looking up first makes a repeated description return its existing code instead of a second
    // row.
    if (db().ExisteEnTablaST(Tabla, valor, QStringLiteral("descripcion"), &rs, 8, QString(), false)) {
        const QVariant v = rs->field(leer);
        db().CierraRecordset(rs);
        // A row that has the description but a null code stops here; going on would insert the
        // same description again.
        if (v.isNull()) throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("ElCodigo"));
        return v.toString();
    }
    db().CierraRecordset(rs);
    QString codigo = NuevoCodigoCatalogo(Tabla, columna);
    if (ajusta) codigo = gExtUtil().LimitaLargo(codigo, 4);
    Ejecuta(QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" (") + columna.toLower() +
            QStringLiteral(", descripcion) VALUES (") + Q(codigo) + QStringLiteral(", ") + Q(valor) + QStringLiteral(")"));
    return codigo;
}

} // namespace ModBaseCodigos
