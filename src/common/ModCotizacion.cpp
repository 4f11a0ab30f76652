#include "ModCotizacion.h"

#include <QDate>
#include <QDateTime>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "Operator.h"

namespace ModCotizacion {

namespace {

Currency ColumnaDeMoneda(const Recordset& rs, const QString& columna)
{
    return gExtUtil().ValorCurrency(rs.field(columna));
}

} // namespace

Currency Cotizacion(QString& Moneda, QString& FechaHora)
{
    Moneda = Moneda.trimmed();
    if (Moneda.isEmpty())
        return Currency::fromInt(1);
    if (FechaHora.trimmed().isEmpty())
        FechaHora = Rt::Format(QDate::currentDate(), QStringLiteral("Short Date"));

    // The caller's date text enters the statement as the date literal every server reads alike.
    QDateTime momento;
    if (!Rt::TryParseDate(FechaHora, &momento))
        return Currency(); // no date: the rate cannot be read
    const QString literal = DB_Dll::SQLValue(QVariant(momento), QStringLiteral("'"));

    Currency resultado;
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    try {
        db.AbrirRecordset(QStringLiteral("select * from ta_Cotizacion  with(nolock)  where fecha_hora = ") + literal, rs);
        if (rs && rs->isOpen() && !rs->eof()) {
            static const QStringList columnas{"", "", "Moneda2", "moneda3", "moneda4", "moneda5"};
            const int n = (Moneda.size() == 1 && Moneda.at(0) >= '2' && Moneda.at(0) <= '5') ? Moneda.at(0).digitValue() : 0;
            resultado = n > 0 ? ColumnaDeMoneda(*rs, columnas.at(n)) : Currency::fromInt(1);
        } else {
            db.CierraRecordset(rs);
            db.AbrirRecordset(QStringLiteral("select top 1 * from ta_Cotizacion  with(nolock)  where fecha_hora < ")
                                  + literal + QStringLiteral(" order by fecha_hora desc"),
                              rs);
            if (rs && rs->isOpen() && !rs->eof()) {
                static const QStringList columnas{"", "Moneda1", "Moneda2", "moneda3", "moneda4", "moneda5"};
                const double n = Rt::Val(Moneda);
                if (n == 1 || n == 2 || n == 3 || n == 4 || n == 5)
                    resultado = ColumnaDeMoneda(*rs, columnas.at(int(n)));
            } else if (rs && rs->isOpen()) {
                resultado = Currency::fromInt(1);
            }
        }
    } catch (...) {
        // Errors are passed over: an unreadable rate stays 0.
    }
    try {
        db.CierraRecordset(rs);
    } catch (...) {
    }
    return resultado;
}

Currency Cotizacion(const QString& Moneda, const QString& FechaHora)
{
    QString m = Moneda, f = FechaHora;
    return Cotizacion(m, f);
}

QString NombreClase(int n)
{
    const QString valor = ModConfiguracion::Cfg(QStringLiteral("NOM_PCLASE") + QString::number(n));
    return valor.trimmed().isEmpty() ? QStringLiteral("Clase ") + QString::number(n) : valor;
}

bool VerificaNombresClases()
{
    QStringList nombres;
    for (int n = 1; n <= 8; ++n)
        nombres << NombreClase(n);
    bool valido = true;
    for (int i = 0; i < nombres.size() && valido; ++i) {
        for (int j = i + 1; j < nombres.size() && valido; ++j)
            if (nombres.at(i).compare(nombres.at(j), Qt::CaseInsensitive) == 0)
                valido = false;
        for (QChar c : {QChar('\''), QChar('"'), QChar('*'), QChar('['), QChar(']'), QChar('('), QChar(')')})
            if (nombres.at(i).contains(c))
                valido = false;
    }
    if (!valido)
        MsgBox(QStringLiteral("Debe configurar correctamente el nombre de las Clases de Precios, esto debe hacerlo desde "
                              "UTILIDADES-CONFIGURACION DEL SISTEMA, solapa ARTICULOS")
                   + QStringLiteral("\r\n")
                   + QStringLiteral("Los nombre de Clases no se pueden repetir y no deben contener caracteres como (* ' "
                                    "'' , [])"),
               MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("ERROR EN CONFIGURACION!"));
    return valido;
}

} // namespace ModCotizacion
