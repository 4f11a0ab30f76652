#include "ListasDelGrupo.h"

#include <QSet>
#include <QStringList>

#include "Currency.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"

namespace ListasDelGrupo {

bool ConfirmaNivelar(const QString& codigo, const QString& grupo, const QString& columna, const QString& titulo,
                     const QString& nuevo, int decimales)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT c.NOMBRE, p.") + columna +
                          QStringLiteral(" AS VALOR FROM V_MA_PRECIOS p INNER JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA "
                                         "AND c.TIPOLISTA = p.TIPOLISTA WHERE p.IDARTICULO = ") +
                          codigo + QStringLiteral(" AND p.TIPOLISTA = 'V' AND c.GRUPO = ") + DB_Dll::SQLValue(grupo, QStringLiteral("'")) +
                          QStringLiteral(" ORDER BY p.IDLISTA"),
                      rs, nullptr, 0, 1);
    QStringList listas;
    QSet<qint64> valores;
    for (; rs && rs->isOpen() && !rs->bof() && !rs->eof(); rs->moveNext()) {
        const Currency v = Currency::fromVariant(rs->field(QStringLiteral("VALOR")));
        valores.insert(v.raw());
        listas << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("NOMBRE"))).trimmed() + QStringLiteral(" ") +
                      ModFormato::FmtMoneda(v, decimales, true, 0);
    }
    db.CierraRecordset(rs);
    if (valores.size() < 2)
        return true;
    return MsgBox(QString::fromUtf8("Las %1 listas del grupo %2 no tienen el mismo %3: %4.\n¿Las deja todas en %5?")
                      .arg(listas.size())
                      .arg(grupo, titulo, listas.join(QStringLiteral("; ")), nuevo.trimmed()),
                  MsgBoxStyle::Question | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2,
                  QStringLiteral("Listas del grupo")) == MsgBoxResult::Yes;
}

QString Clave(const QString& grupo, const QString& idLista)
{
    return grupo.trimmed().toUpper() + QLatin1Char('|') + idLista.trimmed().toUpper();
}

void Lee(const QString& codigo, const QString& grupo, QHash<QString, RegistroLeido>& leidos)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT p.*, c.NOMBRE AS NOMBRELISTA, c.GRUPO AS GRUPOLISTA FROM V_MA_PRECIOS p INNER JOIN V_MA_PRECIOSCAB c ON "
                                     "c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA WHERE p.IDARTICULO = ") +
                          codigo + QStringLiteral(" AND p.TIPOLISTA = 'V' AND c.GRUPO = ") + DB_Dll::SQLValue(grupo, QStringLiteral("'")),
                      rs, nullptr, 0, 1);
    for (; rs && rs->isOpen() && !rs->bof() && !rs->eof(); rs->moveNext())
        leidos[Clave(grupo, rs->field(QStringLiteral("IDLISTA")).toString())].Toma(
            *rs, QStringLiteral("V_MA_PRECIOS"), QStringLiteral("Id = ") + QString::number(rs->field(QStringLiteral("ID")).toLongLong()));
    db.CierraRecordset(rs);
}

QString Nombre(const QHash<QString, RegistroLeido>& leidos, const QString& condicion)
{
    for (auto it = leidos.cbegin(); it != leidos.cend(); ++it)
        if (it->Condicion() == condicion) {
            const QString lista = gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("NOMBRELISTA"))).trimmed();
            return gExtUtil().ValorCampoTexto(it->Leido(QStringLiteral("GRUPOLISTA"))).trimmed() + QStringLiteral(" (") +
                   (lista.isEmpty() ? it.key().section(QLatin1Char('|'), 1) : lista) + QLatin1Char(')');
        }
    return QString();
}

} // namespace ListasDelGrupo
