/*
 * Reprints a stored voucher by choosing a route from its type text; each route ends in the same
 * voucher print call. Receipts and payment orders first pass through a layout callback that fills
 * the parameter list, purchase invoices get a selection formula instead, and the remaining types
 * have their print data generated. The callback is shared state of the module, so
 * InstalaReimpresion has to run before receipts are reprinted; without it they print with the
 * empty starter parameter alone.
 */
#include "reprint/ModReimpresion.h"

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "VentanasRelacionadas.h"
#include "kitchen/ModImprimeEnComandera.h"
#include "receipt/ModRecibos.h"
#include "driver/ImprimirComprobante.h"
#include "printdata/GeneraAuxiliar.h"

namespace ModReimpresion {

namespace {

PreparaRecibo& Recibo()
{
    static PreparaRecibo p;
    return p;
}

// Whole-text match without trimming: "cbct" matches "CBCT", while "CB " with a trailing blank
// matches nothing, so callers trim first.
bool EnLista(const QString& v, std::initializer_list<const char*> l)
{
    for (const char* x : l)
        if (v.compare(QLatin1String(x), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

PreparaRecibo SetPreparaRecibo(PreparaRecibo prepara)
{
    // The previous callback is handed back so that a caller can put it back later. The slot is
    // assigned right after the move, because a moved-from std::function has no defined content.
    PreparaRecibo a = std::move(Recibo());
    Recibo() = std::move(prepara);
    return a;
}

void ImprimirComprobanteGenerico(QString& TipoComprobante, QString& NumeroComprobante, QString& CuentaTitular,
                                 QString& Fecha)
{
    TipoComprobante = TipoComprobante.trimmed();
    // "000100001234A" splits into "0001", "00001234" and "A"; a shorter text leaves the later
    // parts empty rather than failing.
    const QString sucursal = NumeroComprobante.mid(0, 4);
    const QString numero = NumeroComprobante.mid(4, 8);
    const QString letra = NumeroComprobante.mid(12, 1);
    const QString complemento = QStringLiteral("0");
    QStringList orden{QString()};
    QStringList parametros{QString()};
    const QStringList vacio{QString()};
    QString seleccion;
    int destino = 0;
    bool contable = false;

    const bool recibo = EnLista(TipoComprobante, {"CB", "CBCT", "CBFP"});
    const bool pago = EnLista(TipoComprobante, {"PG", "PGFP", "OPG"});
    if (recibo || pago) {
        const int items = gExtUtil().ValorLong(ModConfiguracion::Cfg(QStringLiteral("CobranzasItems")));
        // Calling an empty std::function throws, so the layout is skipped when none is installed.
        if (Recibo())
            Recibo()(TipoComprobante, sucursal, numero, letra, CuentaTitular, parametros, 1, items);
        // Receipts print on the form named after their own type; the payment types share the form
        // "LiqOPG".
        ModImprimirComprobante::ImprimirComprobante(TipoComprobante, NumeroComprobante, complemento,
                                                    recibo ? TipoComprobante : QStringLiteral("LiqOPG"), orden,
                                                    seleccion, parametros, destino, false, QString(), QString(),
                                                    contable, false);
    } else if (TipoComprobante.compare(QLatin1String("FCC"), Qt::CaseInsensitive) == 0) {
        seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= ") + DB_Dll::SQLValue(CuentaTitular.trimmed(), QStringLiteral("'"));
        ModImprimirComprobante::ImprimirComprobante(TipoComprobante, NumeroComprobante, complemento, TipoComprobante,
                                                    orden, seleccion, vacio, destino, false, Fecha, QString(),
                                                    contable, false);
    } else {
        // The generator works on a copy, so TipoComprobante reaches the print below as it was
        // trimmed above.
        QString tc = TipoComprobante;
        ModGeneraAuxiliar::GeneraAuxiliarComprobantes(tc, sucursal, numero, letra, complemento, 3);
        ModImprimirComprobante::ImprimirComprobante(TipoComprobante, NumeroComprobante, complemento, TipoComprobante,
                                                    orden, seleccion, vacio, destino, false, QString(), QString(),
                                                    contable, false);
    }
}

void InstalaReimpresion()
{
    ModImprimeEnComandera::InstalaComandera();
    // The receipt layout, which the reprint prints receipts and payment orders with.
    SetPreparaRecibo([](const QString& TC, const QString& Suc, const QString& Num, const QString& Letra,
                        const QString& Cuenta, QStringList& Parametros, int Copias, int Items) {
        ModRecibos::GeneraAuxiliarRecibo_PagoCobranza(TC, Suc, Num, Letra, Cuenta, Parametros, Copias, Items);
    });
    VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico =
        [](const QString& TC, const QString& Id, const QString& Cuenta, const QString& Fecha) {
            // The reprint takes modifiable references, so the constant arguments are copied; the
            // trimmed type stays in these copies.
            QString tc = TC, id = Id, cuenta = Cuenta, fecha = Fecha;
            ImprimirComprobanteGenerico(tc, id, cuenta, fecha);
        };
}

} // namespace ModReimpresion
