#include "ModCuentas.h"

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"

namespace ModCuentas {

namespace {

PickListHook& Hook()
{
    static PickListHook h;
    return h;
}

// True when the query gives a row; the recordset is closed.
bool HayFilas(const QString& sql)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs);
    const bool hay = rs && rs->isOpen() && !rs->eof();
    db.CierraRecordset(rs);
    return hay;
}

QString CuentasDelUsuario()
{
    return QStringLiteral("select * from ma_cuentas_usuarios where grupouser = ") + Q(ModGlobal::gUsuarioSistema);
}

} // namespace

PickListHook SetPickListHook(PickListHook hook)
{
    PickListHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

QString SentenciaMediosDePago(bool UsuarioConCuentas)
{
    if (!UsuarioConCuentas)
        return QStringLiteral("Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not null "
                              "AND mediodepago <> '')  order by Descripcion, CodigoOpcional ");
    return QStringLiteral("SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,dbo.MA_CUENTAS_USUARIOS.Cuenta, "
                          "dbo.MA_CUENTAS_USUARIOS.GrupoUser, dbo.MA_CUENTAS.MedioDePago ")
           + QStringLiteral(" FROM dbo.MA_CUENTAS_USUARIOS LEFT OUTER JOIN dbo.MA_CUENTAS ON "
                            "dbo.MA_CUENTAS_USUARIOS.Cuenta = dbo.MA_CUENTAS.CODIGO")
           + QStringLiteral(" WHERE  (dbo.MA_CUENTAS.MedioDePago <> N'' OR NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND  "
                            "   (dbo.MA_CUENTAS_USUARIOS.GrupoUser = ")
           + Q(ModGlobal::gUsuarioSistema) + ')';
}

QString SeleccionaMedioDePago()
{
    const bool conCuentas = HayFilas(CuentasDelUsuario());
    const QString sentencia = SentenciaMediosDePago(conCuentas);
    if (!Hook())
        return QString();
    return Hook()(sentencia, QStringLiteral("CodigoOpcional"));
}

bool CuentaHabilitadaUsuario(QString& CodigoOpcional)
{
    CodigoOpcional = CodigoOpcional.trimmed();
    if (CodigoOpcional.isEmpty())
        return false;
    DB_Dll& db = ModGlobal::gDB();
    CodigoOpcional = db.DatosTabla(QStringLiteral("MA_CUENTAS"), CodigoOpcional, QStringLiteral("Codigo"),
                                   QStringLiteral("CODIGOOPCIONAL"), 8, QString(), true, false)
                         .toString();
    const QString delUsuario =
        QStringLiteral("select * from ma_cuentas_usuarios where grupouser=") + Q(ModGlobal::gUsuarioSistema);
    if (HayFilas(delUsuario + QStringLiteral(" and cuenta=") + Q(CodigoOpcional)))
        return true;
    return !HayFilas(delUsuario);
}

void Cuenta_Series_Y_Lotes(const QString& Lista, QStringList& Partes)
{
    Partes = QStringList{QString()};
    QString resto = Lista.trimmed();
    if (resto.startsWith('|'))
        resto.remove(0, 1);
    while (!resto.trimmed().isEmpty()) {
        const int p = resto.indexOf('|');
        Partes.last() = (p < 0 ? resto : resto.left(p)).trimmed();
        Partes.append(QString());
        if (p < 0)
            break;
        resto = resto.mid(p + 1);
    }
}

QString Cuenta_Series_Lotes(QString& Lotes, const QString& Cantidades)
{
    Lotes = gExtUtil().QuitaCaracteres(Lotes, QString(QChar(255)));
    QStringList lotes, cantidades;
    Cuenta_Series_Y_Lotes(Lotes, lotes);
    Cuenta_Series_Y_Lotes(Cantidades, cantidades);
    if (Cantidades.isEmpty() && !Lotes.isEmpty())
        cantidades = QStringList(QVector<QString>(lotes.size()).toList());
    QString resultado;
    for (int i = 0; i < lotes.size(); ++i)
        if (i < cantidades.size() && gExtUtil().ValorCurrency(cantidades.at(i)) > Currency())
            resultado += lotes.at(i) + ' ';
    return resultado;
}

void OrigenDespacho(const QString& NroLote, QString& ControladoPor, QString& IdOrigen)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM stk_despachos WHERE LTRIM(RTRIM(NroLote)) = ") + Q(NroLote.trimmed()),
                      rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        ExtUtil& util = gExtUtil();
        const QString control = util.ValorCampoTexto(rs->field(QStringLiteral("ControladoPor"))).trimmed();
        if (!control.isEmpty())
            ControladoPor = control;
        if (!util.ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))).trimmed().isEmpty())
            IdOrigen = util.ValorCampoTexto(rs->field(QStringLiteral("IdOrigen"))).trimmed();
    }
    db.CierraRecordset(rs);
}

bool EsMedioPagoPoint(const QString& MedioPago)
{
    const QString medio = MedioPago.trimmed();
    if (medio.isEmpty())
        return false;
    const QString grupo = QStringLiteral("Mercado_Pago");
    if (ModConfiguracion::Cfg(QStringLiteral("Point_Token"), nullptr, grupo).trimmed().isEmpty())
        return false;
    QString lista = ModConfiguracion::Cfg(QStringLiteral("Point_Medios_Pago"), nullptr, grupo).trimmed();
    lista.remove(' ');
    return (',' + lista + ',').contains(',' + medio + ',', Qt::CaseInsensitive);
}

} // namespace ModCuentas
