#include "ArticuloSuper.h"

#include <QHash>
#include <QStandardItemModel>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExportarDbGridExcel.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModCodigos.h"
#include "ModFormato.h"
#include "articles/rules/ModRedondeo.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "ProgramError.h"

using ModGlobal::gDB;

namespace {

// The supplier's article code follows the list name after this dash in the purchase view.
const QString kGuion = QStringLiteral(" \u2013 ");

ArticuloSuper::ListView::Item nuevoItem()
{
    ArticuloSuper::ListView::Item it;
    for (int i = 0; i < 13; ++i)
        it.SubItems << QString();
    return it;
}

// The history's price columns, the ones whose change is shown beside each value.
const QStringList& columnasHistorial()
{
    static const QStringList columnas{QStringLiteral("Costo"),   QStringLiteral("Precio1"), QStringLiteral("Precio2"),
                                      QStringLiteral("Precio3"), QStringLiteral("Precio4"), QStringLiteral("Precio5"),
                                      QStringLiteral("Precio6"), QStringLiteral("Precio7"), QStringLiteral("Precio8")};
    return columnas;
}

// " (+ 12.50%)": the change of the amount V from the reference R, put after texto; nothing when
// there is none. The percentage is written with two decimals by dos, which a fill makes once for
// all its cells.
void agregaVariacion(QString& texto, const std::optional<Currency>& R, const Currency& V,
                     const ModFormato::FormatoMoneda& dos)
{
    // A zero amount has no change (the quotient below would not be finite either).
    if (V.isZero() || !R) return;
    const Currency variacion = Currency::fromDouble(100.0 - (100.0 * R->toDouble()) / V.toDouble());
    if (variacion.isZero()) return;
    const QString tam = dos.Texto(variacion < Currency() ? -variacion : variacion);
    texto.reserve(texto.size() + tam.size() + 6);
    texto += variacion > Currency() ? QLatin1String(" (+ ") : QLatin1String(" (- ");
    texto += tam;
    texto += QLatin1String("%)");
}

// The same for an amount as the grid shows it.
QString textoVariacion(const std::optional<Currency>& R, const QString& valor, const ModFormato::FormatoMoneda& dos)
{
    QString texto;
    if (Rt::Val(valor) != 0 && R) agregaVariacion(texto, R, gExtUtil().ValorCurrency(valor), dos);
    return texto;
}

// The amount of a history cell as ValorCurrency reads its value; a double's is parsed from the
// cell's text when that text is the double's own 15-digit one, which the conversion would write again.
// Nothing but a double or an amount is read this way: the others go through the cell's text.
std::optional<Currency> importeCelda(const QVariant& valor, const QString& texto)
{
    if (valor.metaType().id() == QMetaType::Double) {
        if (!texto.contains(QLatin1Char('e'))) {
            bool ok = false;
            const Currency c = Currency::fromString(texto, &ok);
            if (ok) return c;
        }
        return gExtUtil().ValorCurrency(valor);
    }
    if (valor.metaType() == QMetaType::fromType<Currency>()) return valor.value<Currency>();
    return std::nullopt;
}

// A double of at most four decimals (what the provider fetches of a money column) is that amount:
// its text, read again, gives it back, so neither is made. A zero with its sign is left to its text.
std::optional<Currency> importeExacto(const QVariant& valor)
{
    if (valor.metaType().id() != QMetaType::Double) return std::nullopt;
    const double d = valor.toDouble();
    if (!(std::fabs(d) < 1e11)) return std::nullopt;
    const double k = std::nearbyint(d * double(Currency::Scale));
    if (k / double(Currency::Scale) != d || (k == 0 && std::signbit(d))) return std::nullopt;
    return Currency::fromRaw(static_cast<std::int64_t>(k));
}

// A value's text as the grid shows it; nothing for a Null.
QString textoCampo(const QVariant& valor) { return gExtUtil().ValorCampoTexto(valor).trimmed(); }

// An amount as every amount of the form is shown: exacto when the value is one (importeExacto),
// else from the value's text, an empty text staying empty.
QString montoMostrado(const std::optional<Currency>& exacto, const QString& texto, const ModFormato::FormatoMoneda& formato)
{
    if (exacto) return formato.Texto(*exacto);
    return texto.isEmpty() ? texto : formato.Texto(texto);
}

// A price cell of the history, read once for the grid and for the changes of the rows after it.
struct CeldaPrecio {
    bool leida = false;                 // a Null, or an amount that cannot be read, shows nothing
    bool exacta = false;                // importe is the value itself (importeExacto)
    std::optional<Currency> importe;    // the amount the change is measured on (importeCelda's)
    QString texto;                      // the value's text, when it is not exacta
    std::optional<Currency> referencia; // the amount above 0 the rows after it compare with

    explicit CeldaPrecio(const QVariant& valor)
    {
        if (valor.isNull()) return;
        RunIgnoringError([&] {
            if ((importe = importeExacto(valor))) {
                exacta = true;
            } else {
                texto = textoCampo(valor);
                importe = importeCelda(valor, texto);
            }
            const Currency r = importe ? *importe : gExtUtil().ValorCurrency(valor);
            if (r > Currency()) referencia = r;
            leida = true;
        });
    }
    QString Mostrado(const ModFormato::FormatoMoneda& formato) const
    {
        return montoMostrado(exacta ? importe : std::nullopt, texto, formato);
    }
};

} // namespace

// ---- price history ---------------------------------------------------------------------------------

void ArticuloSuper::CmdPreciosHis_Click()
{
    static const int anchos[15] = {20, 18, 12, 18, 18, 18, 18, 18, 18, 18, 18, 12, 20, 20, 20};
    // The newest changes shown; one more is read to know whether they are the article's whole history.
    constexpr int kFilas = 500;
    Grilla& g = MSFlexGrid1;
    const ExtUtil& u = gExtUtil();
    RecordsetPtr rs;
    QString codigo;
    RunIgnoringErrors({
        [&] {
            g.Limpia(2, 15);
            MSFlexGrid1Anchos = QVector<int>(std::begin(anchos), std::end(anchos));
            QStringList t{QStringLiteral("Fecha/Hora"), QStringLiteral("Costo"), QStringLiteral("Impuestos")};
            for (const QString& n : NOM_PCLASE)
                t << n;
            t << QStringLiteral("Moneda") << QStringLiteral("Usuario") << QStringLiteral("Observaciones")
              << QStringLiteral("Lista");
            g.Filas[0] = t;
        },
        [&] { codigo = u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25); },
        [&] {
            gDB().AbrirRecordset(QStringLiteral("SELECT TOP %1 * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ").arg(kFilas + 1) +
                                     Q(codigo) + QStringLiteral(" ORDER BY FECHAHORA DESC, ID DESC"),
                                 rs);
        },
    });
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) {
        gDB().CierraRecordset(rs);
        return;
    }
    const Recordset& r = *rs;
    // When the rows read are the article's whole history, every cell's reference is among them
    // (one pass); otherwise each cell asks for its own.
    const bool completo = r.recordCount() <= kFilas;
    const int n = std::min(r.recordCount(), kFilas);
    // Fields by position, found once; a field the rows lack reads as Null.
    auto indice = [&](const char* c) { return r.fieldIndex(QString::fromLatin1(c)); };
    const int iLista = indice("idLista"), iArticulo = indice("IdArticulo"), iId = indice("ID"),
              iFecha = indice("FechaHora"), iImpuestos = indice("Impuestos"), iMoneda = indice("Moneda"),
              iUsuario = indice("Usuario"), iObs = indice("Observaciones");
    const QStringList& columnas = columnasHistorial();
    constexpr int kPrecios = 9, kArticulo = 4; // the article's own row: Costo and Precio1 to Precio3
    std::array<int, kPrecios> iPrecios{};
    for (int c = 0; c < kPrecios; ++c) iPrecios[size_t(c)] = r.fieldIndex(columnas[c]);

    // Each row's price cells, read once. A list's row shows Precio4 to Precio8 and compares them
    // with the same list's rows; the article's row shows the others and compares them with any
    // row, a list's too.
    struct Fila {
        const QVector<QVariant>* valores = nullptr;
        QString lista;
        qlonglong id = 0;
        std::vector<CeldaPrecio> celdas;
        std::array<std::optional<Currency>, kPrecios> referencias;
        const QVariant& valor(int k) const
        {
            static const QVariant nulo;
            return k >= 0 && k < valores->size() ? (*valores)[k] : nulo;
        }
    };
    std::vector<Fila> filas(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Fila& f = filas[size_t(i)];
        f.valores = &r.rows()[i];
        f.lista = textoCampo(f.valor(iLista));
        const QVariant& id = f.valor(iId);
        f.id = id.metaType().id() == QMetaType::LongLong ? id.toLongLong() : textoCampo(id).toLongLong();
        if (!completo) continue;
        const int leidas = f.lista.isEmpty() ? kArticulo : kPrecios;
        f.celdas.reserve(size_t(leidas));
        for (int c = 0; c < leidas; ++c)
            f.celdas.emplace_back(f.valor(iPrecios[size_t(c)]));
    }
    if (completo) {
        // A cell's reference: the nearest earlier row (by ID) holding a value above 0 in its column.
        std::vector<Fila*> orden;
        orden.reserve(filas.size());
        for (Fila& f : filas) orden.push_back(&f);
        std::stable_sort(orden.begin(), orden.end(), [](const Fila* a, const Fila* b) { return a->id < b->id; });
        std::array<std::optional<Currency>, kPrecios> ultimo;
        QHash<QString, std::array<std::optional<Currency>, kPrecios>> ultimoPorLista;
        for (Fila* f : orden) {
            if (f->lista.isEmpty()) {
                for (int c = 0; c < kArticulo; ++c) f->referencias[size_t(c)] = ultimo[size_t(c)];
            } else {
                const auto it = ultimoPorLista.constFind(f->lista);
                if (it != ultimoPorLista.constEnd())
                    for (int c = kArticulo; c < kPrecios; ++c) f->referencias[size_t(c)] = (*it)[size_t(c)];
            }
            for (int c = 0; c < int(f->celdas.size()); ++c) {
                const std::optional<Currency>& v = f->celdas[size_t(c)].referencia;
                if (!v) continue;
                if (c < kArticulo) ultimo[size_t(c)] = v;
                else ultimoPorLista[f->lista][size_t(c)] = v;
            }
        }
    }

    // The amounts as every amount of the form shows them, the changes with two decimals.
    const ModFormato::FormatoMoneda importe{int(DecimalesArticulos)}, dos{2};
    g.PoneFilas(n + 1);
    g.Row = g.Rows() - 1;
    for (int i = 0; i < n; ++i) {
        const int fila = i + 1;
        const Fila& f = filas[size_t(i)];
        auto texto = [&](int col, int k) { RunIgnoringError([&] { g.SetTextMatrix(fila, col, textoCampo(f.valor(k))); }); };
        texto(0, iFecha);
        RunIgnoringError([&] {
            const QVariant& v = f.valor(iImpuestos);
            const std::optional<Currency> e = importeExacto(v);
            g.SetTextMatrix(fila, 2, montoMostrado(e, e ? QString() : textoCampo(v), importe));
        });
        const QString id = completo ? QString() : textoCampo(f.valor(iId));
        const QString articulo = completo ? QString() : textoCampo(f.valor(iArticulo));
        // c: the column's place among the history's price columns.
        auto precio = [&](int col, int c) {
            if (completo) {
                const CeldaPrecio& celda = f.celdas[size_t(c)];
                if (!celda.leida) return;
                QString mostrado;
                if (!RunIgnoringError([&] { mostrado = celda.Mostrado(importe); })) return;
                RunIgnoringError([&] {
                    if (celda.importe)
                        agregaVariacion(mostrado, f.referencias[size_t(c)], *celda.importe, dos);
                    else
                        mostrado += textoVariacion(f.referencias[size_t(c)], celda.texto, dos);
                });
                g.SetTextMatrix(fila, col, mostrado);
            } else {
                RunIgnoringError([&] {
                    const QString v = textoCampo(f.valor(iPrecios[size_t(c)]));
                    const QString mostrado = v.isEmpty() ? v : importe.Texto(v);
                    g.SetTextMatrix(fila, col, mostrado);
                    g.SetTextMatrix(fila, col, mostrado + ObtenerPorcentajeVariacion(articulo, columnas[c], id, v, f.lista));
                });
            }
        };
        if (f.lista.isEmpty()) {
            for (int k = 0; k < kArticulo; ++k)
                precio(k == 0 ? 1 : 2 + k, k);
        } else {
            for (int k = kArticulo; k < kPrecios; ++k)
                precio(2 + k, k);
        }
        texto(11, iMoneda);
        texto(12, iUsuario);
        texto(13, iObs);
        g.SetTextMatrix(fila, 14, f.lista);
    }
    gDB().CierraRecordset(rs);
}

QString ArticuloSuper::ObtenerPorcentajeVariacion(const QString& Articulo, const QString& Campo, const QString& ID,
                                                  const QString& valor, const QString& idLista)
{
    if (Rt::Val(valor) == 0)
        return QString();
    // Only the history's price columns are compared.
    const QStringList& columnas = columnasHistorial();
    const int i = ModSQL::PosicionEnArray(columnas, Campo.trimmed());
    if (i < 0)
        return QString();
    const QString c = columnas[i];
    const ExtUtil& u = gExtUtil();
    // The change just before this one: the nearest earlier row that holds a value in the column.
    QString s = QStringLiteral("SELECT TOP 1 %1 AS Valor FROM V_MV_PRECIOSHIS WHERE %1 > 0 AND IDARTICULO = %2 AND ID < %3")
                    .arg(c, Q(u.LimitaLargo(Articulo, 25)), DB_Dll::SQLValue(ID, QStringLiteral("@")));
    if (!idLista.trimmed().isEmpty())
        s += QStringLiteral(" AND LTRIM(IDLISTA) = ") + Q(idLista.trimmed());
    s += QStringLiteral(" ORDER BY ID DESC");
    RecordsetPtr rs;
    gDB().AbrirRecordset(s, rs);
    if (!rs || !rs->isOpen() || rs->eof()) {
        gDB().CierraRecordset(rs);
        return QString();
    }
    const Currency R = u.ValorCurrency(rs->field(QStringLiteral("Valor")));
    gDB().CierraRecordset(rs);
    return textoVariacion(R, valor, ModFormato::FormatoMoneda(2));
}

QString ArticuloSuper::cmdexcelprecios_Click()
{
    const Grilla& g = MSFlexGrid1;
    QStandardItemModel modelo(std::max(0, g.Rows() - 1), g.Cols);
    for (int c = 0; c < g.Cols; ++c)
        modelo.setHeaderData(c, Qt::Horizontal, g.TextMatrix(0, c));
    for (int f = 1; f < g.Rows(); ++f)
        for (int c = 0; c < g.Cols; ++c)
            modelo.setItem(f - 1, c, new QStandardItem(g.TextMatrix(f, c)));
    return ExportarDbGridExcel(&modelo, true, QString(), QString(), -1, -1, -1);
}

// ---- purchase and sale list membership ----------------------------------------------------------------

void ArticuloSuper::InicializaListasPrecios(ListView& Lvw)
{
    Lvw.ListItems.clear();
    Lvw.ColumnHeaders.clear();
    Lvw.ColumnHeaders << ListView::Columna{QString(), 400} << ListView::Columna{QStringLiteral("Lista de Precios"), 3500}
                      << ListView::Columna{QStringLiteral("Codigo"), 700};
    for (const QString& n : NOM_PCLASE)
        Lvw.ColumnHeaders << ListView::Columna{n, 1200};
    Lvw.ColumnHeaders << ListView::Columna{QStringLiteral("Moneda"), 700} << ListView::Columna{QString(), 0};
}

void ArticuloSuper::CargaListasPrecios(ListView& Lvw)
{
    const ExtUtil& u = gExtUtil();
    const bool compras = Lvw.Name.compare(QLatin1String("LvwCompras"), Qt::CaseInsensitive) == 0;
    const bool ventas = Lvw.Name.compare(QLatin1String("LvwVentas"), Qt::CaseInsensitive) == 0;
    if (!compras && !ventas)
        return;
    const int dec = int(DecimalesArticulos);
    auto importe = [&](const Recordset& r, int k) {
        // what the list shows is what it writes back: every decimal stored
        return Articulos::TextoImporte(u.ValorCurrency(r.field(QStringLiteral("PRECIO%1").arg(k))), dec);
    };
    auto moneda = [&](const Recordset& r) {
        return gDB()
            .DatosTabla(QStringLiteral("ta_monedas"), u.ValorCampoTexto(r.field(QStringLiteral("IdMoneda"))),
                        QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QVariant(8), QString(), true)
            .toString();
    };
    auto llenaFila = [&](const Recordset& r, bool agregando) {
        const QString nombre = u.ValorCampoTexto(r.field(QStringLiteral("Nombre")));
        const QString idLista = u.ValorCampoTexto(r.field(QStringLiteral("idLista")));
        const QString articulo = Texto(QStringLiteral("idarticulo"));
        if (agregando) {
            ListView::Item it = nuevoItem();
            it.SubItems[1] = nombre;
            it.SubItems[2] = idLista;
            Lvw.ListItems << it;
            return;
        }
        int pos = 0;
        if (ExisteEnList(Lvw, idLista, articulo, pos)) {
            ListView::Item& it = Lvw.ListItems[pos - 1];
            for (int k = 1; k <= 8; ++k)
                it.SubItems[2 + k] = importe(r, k);
            it.SubItems[11] = moneda(r);
            it.Checked = true;
            return;
        }
        ListView::Item it = nuevoItem();
        if (compras) {
            RecordsetPtr prov;
            const QString cond = QStringLiteral(" idarticulo = %1 and idlista = %2 and tipolista = 'C' ")
                                     .arg(Q(u.LimitaLargo(articulo, 25)), Q(idLista));
            const bool hay = ModBusquedas::BuscaEnTabla(QStringLiteral("v_ma_precios"), articulo, QStringLiteral("IdArticulo"),
                                                        &prov, QVariant(8), cond, true);
            if (!hay) {
                gDB().CierraRecordset(prov);
                return;
            }
            it.SubItems[1] = nombre.trimmed() + kGuion +
                             u.ValorCampoTexto(prov->field(QStringLiteral("IDARTICULOPROVEEDOR"))).trimmed();
            gDB().CierraRecordset(prov);
        } else {
            it.SubItems[1] = nombre;
        }
        it.SubItems[2] = idLista;
        for (int k = 1; k <= 8; ++k)
            it.SubItems[2 + k] = importe(r, k);
        it.SubItems[11] = moneda(r);
        Lvw.ListItems << it;
    };
    auto recorre = [&](const QString& sentencia, bool agregando) {
        RecordsetPtr rs;
        gDB().AbrirRecordset(sentencia, rs);
        if (rs && rs->isOpen())
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                llenaFila(*rs, agregando);
        gDB().CierraRecordset(rs);
    };
    const QString codigo = Q(u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25));
    if (compras) {
        recorre(SqlListasArticulo(QStringLiteral("C"), codigo), false);
        MarcaLista(LvwCompras, true);
    } else {
        recorre(QStringLiteral("select * from v_ma_preciosCAB where tipolista='V'"), true);
        recorre(QStringLiteral("select  * from v_ma_precios where tipolista='V' and idarticulo = ") + codigo, false);
    }
}

bool ArticuloSuper::ExisteEnList(ListView& Lvw, const QString& CodigoLista, const QString& Articulo, int& Pos)
{
    for (int i = 1; i <= Lvw.ListItems.size(); ++i) {
        ListView::Item& it = Lvw.ListItems[i - 1];
        if (!IgualRecortado(it.SubItems.value(2), CodigoLista))
            continue;
        Pos = i;
        if (IgualRecortado(Articulo, ArticuloGrabado))
            it.Checked = true;
        return true;
    }
    return false;
}

void ArticuloSuper::MarcaLista(ListView& Lvw, bool Marcar)
{
    const QString moneda = CmbMoneda.ListIndex >= 0 ? CmbMoneda.Items.value(CmbMoneda.ListIndex) : QString();
    for (ListView::Item& it : Lvw.ListItems) {
        it.Checked = Marcar;
        if (!Marcar)
            continue;
        for (int k = 1; k <= 7; ++k)
            it.SubItems[2 + k] = Texto(QStringLiteral("Precio%1").arg(k));
        it.SubItems[11] = moneda;
    }
}

void ArticuloSuper::ListView_ColumnClick(ListView& Lvw, int Posicion)
{
    OrdenaLista(Lvw, Posicion, [](const ListView::Item& it, int k) { return it.SubItems.value(k); });
}

void ArticuloSuper::LvwVentas_ItemCheck(int /*Item*/)
{
    // The membership is saved at once, whatever the save's outcome the grid is reloaded.
    GrabaArticulo();
    CargarListasDeVentas(QString());
    LblMensajeListaRoja = true;
}

bool ArticuloSuper::CargaListasTab()
{
    LblMensajeListaRoja = false;
    if (ListasCargadas)
        return false;
    ListasCargadas = true;
    InicializaListasPrecios(LvwCompras);
    CargaListasPrecios(LvwCompras);
    InicializaListasPrecios(LvwVentas);
    CargaListasPrecios(LvwVentas);
    return true;
}

// ---- new purchase-list entry ---------------------------------------------------------------------------------

void ArticuloSuper::cmdAltaNLC_Click()
{
    QString articulo = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
    QString cuenta = Texto(QStringLiteral("NLCCuentaProveedor")).trimmed();
    QString codigo = Texto(QStringLiteral("NLCCodigoArt")).trimmed();
    QString costo = Texto(QStringLiteral("NLCCosto")).trimmed();
    QString moneda = cmbNLCMoneda.ListIndex >= 0 ? cmbNLCMoneda.Items.value(cmbNLCMoneda.ListIndex).trimmed() : QString();
    auto aviso = [](const char* texto) {
        MsgBox(QString::fromUtf8(texto), MsgBoxStyle::Information, QStringLiteral("Aviso"));
    };
    // The entry writes a cost into a price list: only for a user who may change prices.
    if (!PuedeModificarPrecios) {
        aviso("No está autorizado para modificar precios!");
        return;
    }
    if (cuenta.isEmpty()) {
        aviso("Debe informar la cuenta del proveedor!");
        return;
    }
    if (codigo.isEmpty()) {
        aviso("Debe informar el Codigo de articulo del proveedor!");
        return;
    }
    // The field's text is the operator's; the supplier's list takes it in the stored form.
    Currency importeCosto;
    if (costo.isEmpty() || !ModFormato::LeeImporte(costo, importeCosto)) {
        aviso("Debe informar el costo del producto!");
        return;
    }
    costo = importeCosto.toString();
    GrabaNuevaListaCompras(articulo, costo, cuenta, codigo, moneda);
}

void ArticuloSuper::RecargaListasCompras()
{
    InicializaListasPrecios(LvwCompras);
    CargaListasPrecios(LvwCompras);
}

// ---- checked lists as price rows -----------------------------------------------------------------------------

void ArticuloSuper::GrabaListasPrecios(ListView& Lvw)
{
    const QString tipo = Lvw.Name.compare(QLatin1String("LvwCompras"), Qt::CaseInsensitive) == 0 ? QStringLiteral("C")
                                                                                                  : QStringLiteral("V");
    const ExtUtil& u = gExtUtil();
    if (tipo == QLatin1String("V")) {
        // Before the form's first save there is no article to write rows for.
        if (ArticuloGrabado.trimmed().isEmpty())
            return;
        for (const ListView::Item& it : Lvw.ListItems) {
            const QString lista = it.SubItems.value(2);
            RecordsetPtr rs;
            if (!it.Checked) {
                gDB().AbrirRecordset(QStringLiteral("select TOP 1 * from v_ma_precios where idarticulo = %1 and tipolista = "
                                                    "%2 and IdLista = %3")
                                         .arg(Q(ArticuloGrabado), Q(tipo), Q(lista)),
                                     rs, nullptr, 2, 3);
                if (rs && rs->isOpen() && !rs->eof())
                    rs->deleteCurrent();
                gDB().CierraRecordset(rs);
                continue;
            }
            gDB().AbrirRecordset(QStringLiteral("Select TOP 1 * from v_ma_precios where idarticulo= %1 and IdLista= %2 and "
                                                "tipolista= %3")
                                     .arg(Q(ArticuloGrabado), Q(lista), Q(tipo)),
                                 rs, nullptr, 2, 3);
            if (!rs || !rs->isOpen() || !rs->eof()) {
                gDB().CierraRecordset(rs);
                continue;
            }
            rs->addNew();
            rs->setField(QStringLiteral("idLista"), lista);
            rs->setField(QStringLiteral("Nombre"), it.SubItems.value(1));
            rs->setField(QStringLiteral("IdArticulo"), ArticuloGrabado);
            RecordsetPtr otra;
            gDB().AbrirRecordset(QStringLiteral("select top 1 *  from v_ma_precios where IdLista= %1 and tipolista= %2")
                                     .arg(Q(lista), Q(tipo)),
                                 otra);
            if (!otra || !otra->isOpen() || otra->eof()) {
                rs->setField(QStringLiteral("ConIva"), 0);
                const QString m = gDB()
                                      .DatosTabla(QStringLiteral("ta_monedas"), it.SubItems.value(11),
                                                  QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QVariant(8),
                                                  QString(), true)
                                      .toString()
                                      .trimmed();
                rs->setField(QStringLiteral("IdMoneda"), m.isEmpty() ? QVariant() : QVariant(m));
            } else {
                rs->setField(QStringLiteral("ConIva"), otra->field(QStringLiteral("ConIva")));
                rs->setField(QStringLiteral("IdMoneda"), otra->field(QStringLiteral("IdMoneda")));
            }
            gDB().CierraRecordset(otra);
            for (int k = 1; k <= 8; ++k)
                rs->setField(QStringLiteral("precio%1").arg(k), ModFormato::ValorImporte(it.SubItems.value(2 + k)).toDouble());
            rs->setField(QStringLiteral("TipoLista"), tipo);
            rs->setField(QStringLiteral("desdetrigger"), 0);
            rs->setField(QStringLiteral("usuario"), ModGlobal::gUsuarioSistema);
            rs->update();
            gDB().CierraRecordset(rs);
        }
        return;
    }
    for (const ListView::Item& it : Lvw.ListItems) {
        if (it.Checked)
            continue;
        const QString nombre = it.SubItems.value(1);
        const int guion = nombre.indexOf(QChar(0x2013));
        if (guion < 0)
            continue;
        const QString codigo = u.LimitaLargo(nombre.mid(guion + 1).trimmed(), 25);
        RecordsetPtr rs;
        gDB().AbrirRecordset(QStringLiteral("select TOP 1 * from v_ma_precios where idarticuloPROVEEDOR = %1 and tipolista "
                                            "= %2 and IdLista = %3")
                                 .arg(Q(codigo), Q(tipo), Q(it.SubItems.value(2))),
                             rs, nullptr, 2, 3);
        if (rs && rs->isOpen() && !rs->eof())
            rs->deleteCurrent();
        gDB().CierraRecordset(rs);
    }
}

