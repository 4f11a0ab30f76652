#pragma once

// The small pieces both article forms' saves write their statements with: the quoting of texts
// and numbers, codes fitted to their width, amounts, rows of a recordset, the server's clock, and
// the command's error treatment.
#include <QString>
#include <QVariant>

#include <functional>

#include "Currency.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "articles/rules/EstadoArticulo.h"

namespace FilasGraba {

inline const QString kTexto = QStringLiteral("'");
inline const QString kNumero = QStringLiteral("@");

inline QString sql(const QString& t) { return DB_Dll::SQLValue(t, kTexto); }
inline QString num(const QString& t) { return DB_Dll::SQLValue(t, kNumero); }
inline QString corta(const QString& t, int n) { return gExtUtil().LimitaLargo(t, n); }
inline Currency monto(const QVariant& v) { return gExtUtil().ValorCurrency(v); }
inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool hayFila(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->bof() && !rs->eof(); }
inline QString textoColumna(const Recordset& rs, const QString& c) { return gExtUtil().ValorCampoTexto(rs.field(c)); }

// A numeric code written with at least n digits (123 with five gives 00123); a longer code keeps
// its digits, a text that is no number stays as it is.
inline QString conCeros(const QString& codigo, int n)
{
    bool ok = false;
    const qlonglong v = codigo.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || n <= 0)
        return codigo;
    return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0'));
}

inline QString textoCombo(const EstadoArticulo::Combo& c)
{
    return c.ListIndex >= 0 && c.ListIndex < c.Items.size() ? c.Items[c.ListIndex] : QString();
}

// The server's clock in the one form every database reads alike.
inline QString ahora() { return ModFechas::FechaServidor().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// The main connection holds an open transaction.
inline bool enTransaccion()
{
    DB_Dll& db = ModGlobal::gDB();
    return db.gCnn && db.gCnn->inTransaction();
}

// The toolbar command's error treatment.
inline void pasoComando(const std::function<void()>& f)
{
    RunTreatedStep(
        [](const ProgramError& e) {
            return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                                 QStringLiteral("UtilVek1_Click"));
        },
        f, QStringLiteral("UtilVek1_Click"));
}

} // namespace FilasGraba
