#include "ArticuloSuper.h"

#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExportarDbGridExcel.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModCodigos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "ProgramError.h"

using ModGlobal::gDB;

namespace {

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QString sql(const QString& texto) { return DB_Dll::SQLValue(texto, QStringLiteral("'")); }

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

// " (+ 12.50%)": the change of the amount V from the reference R; empty when there is none.
// The percentage is written with two decimals by dos, which a fill makes once for all its cells.
QString textoVariacion(const std::optional<Currency>& R, const Currency& V, const ModFormato::FormatoMoneda& dos)
{
    // A zero amount has no change (the quotient below would not be finite either).
    if (V.isZero() || !R) return QString();
    const Currency variacion = Currency::fromDouble(100.0 - (100.0 * R->toDouble()) / V.toDouble());
    if (variacion.isZero()) return QString();
    const Currency tam = variacion < Currency() ? -variacion : variacion;
    return QStringLiteral(" (") + (variacion > Currency() ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral(" ") + dos.Texto(tam) + QStringLiteral("%)");
}

// The same for an amount as the grid shows it.
QString textoVariacion(const std::optional<Currency>& R, const QString& valor, const ModFormato::FormatoMoneda& dos)
{
    if (Rt::Val(valor) == 0 || !R) return QString();
    return textoVariacion(R, gExtUtil().ValorCurrency(valor), dos);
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

QString sinBlancosIniciales(QString s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' ')) ++i;
    return s.mid(i);
}

// The reference of every price cell of the rows read, when they are the article's whole history:
// the nearest earlier row (by ID) holding a value above 0 in the column, of the same list for a
// list's row, of any row for the others. Keyed by ID and column. The texts of the cells read are
// left in textos (by row and column) for the grid.
std::map<std::pair<qlonglong, int>, Currency> referenciasHistorial(const Recordset& rs,
                                                                   std::vector<std::vector<QString>>& textos)
{
    const ExtUtil& u = gExtUtil();
    const QStringList& columnas = columnasHistorial();
    struct Fila {
        qlonglong id;
        QString lista;    // trimmed, as the row's own list is compared
        QString listaIzq; // without leading blanks, as other rows' lists are compared
        std::vector<std::optional<Currency>> valores;
    };
    std::vector<Fila> filas;
    filas.reserve(size_t(rs.recordCount()));
    std::vector<int> indices;
    for (const QString& c : columnas) indices.push_back(rs.fieldIndex(c));
    const int iId = rs.fieldIndex(QStringLiteral("ID")), iLista = rs.fieldIndex(QStringLiteral("idLista"));
    textos.assign(size_t(rs.recordCount()), std::vector<QString>(size_t(columnas.size())));
    size_t fila = 0;
    for (const QVector<QVariant>& r : rs.rows()) {
        std::vector<QString>& textosFila = textos[fila++];
        Fila f;
        f.id = u.ValorCampoTexto(r.value(iId)).trimmed().toLongLong();
        const QString lista = iLista >= 0 ? u.ValorCampoTexto(r.value(iLista)) : QString();
        f.lista = lista.trimmed();
        f.listaIzq = sinBlancosIniciales(lista);
        for (size_t c = 0; c < indices.size(); ++c) {
            const int i = indices[c];
            if (i < 0 || r.value(i).isNull()) {
                f.valores.emplace_back();
                continue;
            }
            textosFila[c] = u.ValorCampoTexto(r.value(i)).trimmed();
            const std::optional<Currency> celda = importeCelda(r.value(i), textosFila[c]);
            const Currency v = celda ? *celda : u.ValorCurrency(r.value(i));
            f.valores.push_back(v > Currency() ? std::optional<Currency>(v) : std::nullopt);
        }
        filas.push_back(std::move(f));
    }
    std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.id < b.id; });
    std::map<std::pair<qlonglong, int>, Currency> refs;
    std::vector<std::optional<Currency>> ultimo(columnas.size());
    std::vector<std::map<QString, Currency>> ultimoPorLista(columnas.size());
    for (const Fila& f : filas) {
        for (int c = 0; c < columnas.size(); ++c) {
            if (f.lista.isEmpty()) {
                if (ultimo[c]) refs[{f.id, c}] = *ultimo[c];
            } else {
                const auto it = ultimoPorLista[c].find(f.lista);
                if (it != ultimoPorLista[c].end()) refs[{f.id, c}] = it->second;
            }
        }
        for (int c = 0; c < columnas.size(); ++c)
            if (f.valores[size_t(c)]) {
                ultimo[c] = f.valores[size_t(c)];
                ultimoPorLista[c][f.listaIzq] = *f.valores[size_t(c)];
            }
    }
    return refs;
}

} // namespace

// ---- price history ---------------------------------------------------------------------------------

void ArticuloSuper::CmdPreciosHis_Click()
{
    static const int anchos[15] = {20, 18, 12, 18, 18, 18, 18, 18, 18, 18, 18, 12, 20, 20, 20};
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
            gDB().AbrirRecordset(QStringLiteral("SELECT TOP 500 * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ") + sql(codigo) +
                                     QStringLiteral(" ORDER BY FECHAHORA DESC, ID DESC"),
                                 rs);
        },
    });
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) {
        gDB().CierraRecordset(rs);
        return;
    }
    // When the rows read are the article's whole history, every cell's reference is among them
    // (one pass); otherwise each cell asks for its own.
    bool completo = false;
    std::map<std::pair<qlonglong, int>, Currency> referencias;
    std::vector<std::vector<QString>> textos;
    RunIgnoringErrors({[&] {
        RecordsetPtr total;
        gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ") + sql(codigo), total);
        completo = total && total->isOpen() && !total->eof() && total->value(0).toLongLong() == rs->recordCount();
        gDB().CierraRecordset(total);
        if (completo) referencias = referenciasHistorial(*rs, textos);
    }});
    // Fields by position, found once; one the query lacks raises when read, as by name.
    const Recordset& r = *rs;
    auto indice = [&](const char* c) { return r.fieldIndex(QString::fromLatin1(c)); };
    auto leer = [&](int i, const char* c) {
        return u.ValorCampoTexto(i >= 0 ? r.value(i) : r.field(QString::fromLatin1(c))).trimmed();
    };
    const int iLista = indice("idLista"), iArticulo = indice("IdArticulo"), iId = indice("ID"),
              iFecha = indice("FechaHora"), iImpuestos = indice("Impuestos"), iMoneda = indice("Moneda"),
              iUsuario = indice("Usuario"), iObs = indice("Observaciones");
    const QStringList& columnas = columnasHistorial();
    std::vector<int> iPrecios;
    for (const QString& c : columnas) iPrecios.push_back(r.fieldIndex(c));
    // The amounts as every amount of the form shows them, the changes with two decimals.
    const ModFormato::FormatoMoneda importe{int(DecimalesArticulos)}, dos{2};
    bool primera = true;
    size_t fila = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++fila) {
        if (!primera)
            g.AgregaFila();
        primera = false;
        const int f = g.Rows() - 1;
        const std::vector<QString>* textosFila = fila < textos.size() ? &textos[fila] : nullptr;
        const QString lista = leer(iLista, "idLista");
        const QString articulo = leer(iArticulo, "IdArticulo"), id = leer(iId, "ID");
        const qlonglong idNumero = id.toLongLong();
        // A column the row leaves empty stays empty.
        auto monto = [&](const QString& v) { return v.isEmpty() ? v : importe.Texto(v); };
        // c: the column's place among the history's price columns.
        auto precio = [&](int col, int c) {
            RunIgnoringErrors({[&] {
                const QString& campo = columnas[c];
                const int i = iPrecios[size_t(c)];
                const QVariant valor = i >= 0 ? r.value(i) : r.field(campo);
                const QString* leido = textosFila ? &(*textosFila)[size_t(c)] : nullptr;
                const QString v = leido && !leido->isNull() ? *leido : u.ValorCampoTexto(valor).trimmed();
                const QString mostrado = monto(v);
                g.SetTextMatrix(f, col, mostrado);
                if (completo) {
                    const auto it = referencias.find({idNumero, c});
                    const std::optional<Currency> R =
                        it == referencias.end() ? std::nullopt : std::optional<Currency>(it->second);
                    const std::optional<Currency> V = importeCelda(valor, v);
                    g.SetTextMatrix(f, col, mostrado + (V ? textoVariacion(R, *V, dos) : textoVariacion(R, v, dos)));
                } else {
                    g.SetTextMatrix(f, col, mostrado + ObtenerPorcentajeVariacion(articulo, campo, id, v, lista));
                }
            }});
        };
        RunIgnoringErrors({[&] { g.SetTextMatrix(f, 0, leer(iFecha, "FechaHora")); },
                           [&] { g.SetTextMatrix(f, 2, monto(leer(iImpuestos, "Impuestos"))); }});
        if (lista.isEmpty()) {
            for (int k = 0; k <= 3; ++k)
                precio(k == 0 ? 1 : 2 + k, k);
        } else {
            for (int k = 4; k <= 8; ++k)
                precio(2 + k, k);
        }
        RunIgnoringErrors({[&] { g.SetTextMatrix(f, 11, leer(iMoneda, "Moneda")); },
                           [&] { g.SetTextMatrix(f, 12, leer(iUsuario, "Usuario")); },
                           [&] { g.SetTextMatrix(f, 13, leer(iObs, "Observaciones")); },
                           [&] { g.SetTextMatrix(f, 14, lista); }});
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
                    .arg(c, sql(u.LimitaLargo(Articulo, 25)), DB_Dll::SQLValue(ID, QStringLiteral("@")));
    if (!idLista.trimmed().isEmpty())
        s += QStringLiteral(" AND LTRIM(IDLISTA) = ") + sql(idLista.trimmed());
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
        return ModFormato::FmtMoneda(u.ValorCampoTexto(r.field(QStringLiteral("PRECIO%1").arg(k))), dec, false, 0);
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
                                     .arg(sql(u.LimitaLargo(articulo, 25)), sql(idLista));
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
    const QString codigo = sql(u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25));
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
        if (!igual(it.SubItems.value(2), CodigoLista))
            continue;
        Pos = i;
        if (igual(Articulo, ArticuloGrabado))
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
    if (costo.isEmpty() || !Rt::IsNumeric(costo)) {
        aviso("Debe informar el costo del producto!");
        return;
    }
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
                                         .arg(sql(ArticuloGrabado), sql(tipo), sql(lista)),
                                     rs, nullptr, 2, 3);
                if (rs && rs->isOpen() && !rs->eof())
                    rs->deleteCurrent();
                gDB().CierraRecordset(rs);
                continue;
            }
            gDB().AbrirRecordset(QStringLiteral("Select TOP 1 * from v_ma_precios where idarticulo= %1 and IdLista= %2 and "
                                                "tipolista= %3")
                                     .arg(sql(ArticuloGrabado), sql(lista), sql(tipo)),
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
                                     .arg(sql(lista), sql(tipo)),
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
                rs->setField(QStringLiteral("precio%1").arg(k), u.ValorCurrency(it.SubItems.value(2 + k)).toDouble());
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
                                 .arg(sql(codigo), sql(tipo), sql(it.SubItems.value(2))),
                             rs, nullptr, 2, 3);
        if (rs && rs->isOpen() && !rs->eof())
            rs->deleteCurrent();
        gDB().CierraRecordset(rs);
    }
}

