/*
 * Finds the policy row whose eight class values match, or inserts one under a newly made code. The
 * new code comes from trying the series in order: blank, digits, then letters. BuscaSerie gives
 * the successor of a series' highest code or an empty text, and an empty text is the signal to try
 * the next series. The code found is then rewritten to one character plus at least three digits.
 */
#include "ModPoliticaPrecios.h"

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace Articulos {

namespace {

enum class Serie { Blanco, Digito, Letra };

// Fifteen significant digits write a whole number without decimals or exponent: 1000 gives "1000".
QString NumeroComoTexto(double v)
{
    return QString::number(v, 'g', 15);
}

// The highest code of the series that starts with c, turned into the next code; empty when the
// series is full (or, for the blank series, has no code). Raises when the maximum is no number.
QString BuscaSerie(QChar c, Serie tipo)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString sql = QStringLiteral("SELECT MAX(Codigo) AS Maximo FROM v_ta_politicaprecios WHERE SUBSTRING(Codigo, 1, 1) = ")
                        + DB_Dll::SQLValue(QString(c), QStringLiteral("'"));
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // Raised here so that a failed query is not taken for an empty series.
    if (db.FalloUltimaSentencia)
        throw db.UltimoError;
    QString codigo;
    if (!rs || !rs->isOpen() || rs->eof()) {
        db.CierraRecordset(rs);
        return codigo;
    }
    const QVariant maximo = rs->field(QStringLiteral("Maximo"));
    db.CierraRecordset(rs);
    // MAX over no rows still returns one row, holding null. A letter then starts at "A1" (later
    // "A001") and a digit at "1000"; the blank series is not started here.
    if (maximo.isNull()) {
        if (tipo == Serie::Letra)
            return QString(c) + QLatin1Char('1');
        if (tipo == Serie::Digito)
            return QString(c) + QStringLiteral("000");
        return codigo;
    }
    const QString texto = maximo.toString();
    switch (tipo) {
    case Serie::Blanco:
        codigo = QStringLiteral(" ") + NumeroComoTexto(Rt::CDbl(QVariant(texto)) + 1);
        break;
    case Serie::Digito:
        // The digit is part of the number: "1005" gives "1006". "1999" gives "2000", which still
        // has four characters, so NuevoCodigoPolitica has to compare the first one.
        codigo = NumeroComoTexto(Rt::CDbl(QVariant(texto)) + 1);
        break;
    case Serie::Letra:
        codigo = QString(c) + NumeroComoTexto(Rt::CDbl(QVariant(texto.mid(1))) + 1);
        break;
    }
    // Catches the series that overflow in length: " 999" gives " 1000", "A999" gives "A1000" and
    // "9999" gives "10000".
    if (codigo.size() > 4)
        codigo.clear();
    return codigo;
}

// First character and the number after it written with at least three digits.
QString Reescribe(const QString& codigo)
{
    // "B13" becomes "B013". The fixed width keeps text order equal to number order, which
    // MAX(Codigo) relies on: "B009" sorts before "B010".
    const QString resto = codigo.mid(1);
    const double n = resto.trimmed().isEmpty() ? 0 : Rt::CDbl(QVariant(resto));
    QString num = NumeroComoTexto(n);
    if (n >= 0)
        num = num.rightJustified(3, QLatin1Char('0'));
    return codigo.left(1) + num;
}

} // namespace

QString NuevoCodigoPolitica()
{
    QString codigo = BuscaSerie(QLatin1Char(' '), Serie::Blanco);
    QChar ultima = QLatin1Char(' ');
    for (char d = '1'; d <= '9'; ++d) {
        if (codigo.isEmpty()) {
            codigo = BuscaSerie(QLatin1Char(d), Serie::Digito);
            ultima = QLatin1Char(d);
        }
        if (!codigo.isEmpty()) {
            // A code of the blank series matches the initial blank in ultima and leaves on the
            // first pass, before any digit is queried.
            if (codigo.at(0) == ultima)
                break;
            codigo.clear(); // 1999 gave 2000: this digit's series is full
        }
    }
    for (const auto& [desde, hasta] : {std::pair<char, char>{'A', 'Z'}, std::pair<char, char>{'a', 'z'}}) {
        for (char l = desde; l <= hasta; ++l) {
            if (codigo.isEmpty())
                codigo = BuscaSerie(QLatin1Char(l), Serie::Letra);
            // Also reached by a code found before the letters, which is only rewritten. The break
            // leaves the inner loop alone, so a code from "A" to "Z" is rewritten again in the
            // second range; Reescribe gives the same text both times.
            if (!codigo.isEmpty()) {
                codigo = Reescribe(codigo);
                break;
            }
        }
    }
    return codigo;
}

QString DescripcionPolitica(const std::array<Currency, 8>& Clases)
{
    QStringList partes;
    for (const Currency& c : Clases)
        partes << c.toString();
    QString d = partes.join(QLatin1Char('/'));
    // Done after joining, as "/" separates the values and a comma can only be a decimal point:
    // "10,5/20" gives "10.5/20".
    d.replace(QLatin1Char(','), QLatin1Char('.'));
    return gExtUtil().CortaTexto(d, 50);
}

QString ObtenerPoliticaPrecios(const std::array<Currency, 8>& Clases)
{
    DB_Dll& db = ModGlobal::gDB();
    QStringList condiciones;
    // The columns count from 1 and the array from 0; all eight conditions must hold.
    for (int i = 0; i < 8; ++i)
        condiciones << QStringLiteral("CLASE%1 = %2").arg(i + 1).arg(DB_Dll::SQLValue(Clases[i].toString(), QStringLiteral("@")));
    const QString sql =
        QStringLiteral("SELECT * FROM v_ta_politicaprecios WHERE ") + condiciones.join(QStringLiteral(" and "));
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (db.FalloUltimaSentencia)
        throw db.UltimoError;
    if (rs && rs->isOpen() && !rs->eof()) {
        // Untrimmed: a code of the blank series begins with its blank.
        const QVariant v = rs->field(QStringLiteral("codigo"));
        db.CierraRecordset(rs);
        return v.isNull() ? QString() : v.toString();
    }
    db.CierraRecordset(rs);

    const QString codigo = gExtUtil().LimitaLargo(NuevoCodigoPolitica(), 4);
    QStringList valores;
    for (const Currency& c : Clases)
        valores << DB_Dll::SQLValue(c.toString(), QStringLiteral("@"));
    const QString insert =
        QStringLiteral("INSERT INTO v_ta_politicaprecios (CODIGO, DESCRIPCION, CLASE1, CLASE2, CLASE3, CLASE4, "
                       "CLASE5, CLASE6, CLASE7, CLASE8) VALUES (")
        + DB_Dll::SQLValue(codigo, QStringLiteral("'")) + QStringLiteral(", ")
        + DB_Dll::SQLValue(DescripcionPolitica(Clases), QStringLiteral("'")) + QStringLiteral(", ")
        + valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    db.EjecutaConsultaSQL(insert);
    // A failed insert is shown to the operator, not raised, and the code is returned in either
    // case.
    if (db.FalloUltimaSentencia)
        MsgBox(db.UltimoError.description(), MsgBoxStyle::OKOnly, ModGlobal::NombreEjecutable());
    return codigo;
}

} // namespace Articulos
