// The purchase and sale price-list views of the standard article form ("Listas " tab): their
// load from the article's price rows, the marking, sorting and the dialog of a checked row, the
// save of the checked lists as price rows, and the new supplier purchase list.
#include "Articulo.h"

#include <algorithm>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "FrmPreciosLP.h"
#include "ModBusquedas.h"
#include "ModCodigos.h"
#include "ModFormato.h"
#include "articles/rules/ModBorrador.h"
#include "articles/rules/ModRedondeo.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"
#include "articles/window/ValidaCampos.h"

using ModGlobal::gDB;

namespace {

// The amounts of the save's update statement pass through here, while its texts and codes pass
// through Q.
QString num(const QString& texto) { return DB_Dll::SQLValue(texto, QStringLiteral("@")); }

// The views are told apart only by their Name, whatever its case. The load does nothing for a view
// whose name is neither of the two, while the save takes whatever is not LvwCompras as the sale
// view.
bool esVista(const Articulo::ListaPrecios& v, const char* nombre)
{
    return v.Name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// The list text of a purchase row: the list name, this separator and the supplier's article code.
const QString kSeparador = QStringLiteral(" \u00A6 ");
// The save looks for this character alone, without the blanks around it, to cut the supplier's
// code out of a purchase row's text. It has to stay the same character that kSeparador carries.
const QChar kBarra = QChar(0x00A6);

// A row's cells carry the numbers of the view's columns: 1 the list text, 2 the list code, 3 the
// cost, 4 to 11 the eight prices, 12 the currency. The load, the marking and the save all count on
// these positions.
PreciosLP::Fila filaVacia()
{
    PreciosLP::Fila f;
    for (int i = 0; i < 14; ++i)
        f.SubItems << QString();
    return f;
}

} // namespace

void Articulo::AceptaCodigoListas()
{
    // Each step runs on its own: a purchase load that fails with a ProgramError still leaves the
    // sale lists to be loaded and the locks of the price policy to be set.
    auto trata = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ProgramError&) {
        }
    };
    // This has to be set before the loads, because ExisteEnList compares it with the code on the
    // form and gives no position when the two differ.
    ArticuloLista = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
    trata([&] {
        InicializaListasPrecios(LvwCompras);
        CargaListasPrecios(LvwCompras);
    });
    trata([&] {
        InicializaListasPrecios(LvwVentas);
        CargaListasPrecios(LvwVentas);
    });
    trata([&] { PoliticaEnabled(); });
}

void Articulo::InicializaListasPrecios(ListaPrecios& Lvw)
{
    // The load only adds rows or fills those it finds by name, so the rows of the article shown
    // before have to go first.
    Lvw.ListItems.clear();
    Lvw.ColumnHeaders.clear();
    Lvw.ColumnHeaders << ListaPrecios::Columna{QString(), 400} << ListaPrecios::Columna{QStringLiteral("Lista de Precios"), 3500}
                      << ListaPrecios::Columna{QStringLiteral("Codigo"), 700} << ListaPrecios::Columna{QStringLiteral("COSTO"), 1200};
    for (const QString& n : NOM_PCLASE)
        Lvw.ColumnHeaders << ListaPrecios::Columna{n, 1200};
    Lvw.ColumnHeaders << ListaPrecios::Columna{QStringLiteral("Moneda"), 700} << ListaPrecios::Columna{QString(), 0};
}

// The purchase view takes one pass over the article's own rows. The sale view takes two: the heads
// of all sale lists, unchecked and without amounts, and then the article's rows, which fill and
// check the lists it belongs to.
void Articulo::CargaListasPrecios(ListaPrecios& Lvw)
{
    const bool compras = esVista(Lvw, "LvwCompras");
    if (!compras && !esVista(Lvw, "LvwVentas"))
        return;
    // The view's rows are read anew: what was read of another article's goes.
    const QString prefijo = compras ? QStringLiteral("C|") : QStringLiteral("V|");
    // The keys begin with the type of the list, so loading one view leaves what was read for the
    // other. Since erase gives back the next position, the loop moves on by itself in both cases.
    for (auto it = LeidoListasPrecios.begin(); it != LeidoListasPrecios.end();)
        it = it.key().startsWith(prefijo) ? LeidoListasPrecios.erase(it) : std::next(it);
    const ExtUtil& u = gExtUtil();
    const int dec = int(mDecimales);
    // Amounts read as values: an empty amount of a row shows as zero and the load goes on.
    auto importeDe = [&](const Recordset& r, const QString& columna) {
        // what the list shows is what it writes back: every decimal stored
        return Articulos::TextoImporte(u.ValorCurrency(r.field(columna)), dec);
    };
    auto llenaValores = [&](PreciosLP::Fila& fila, const Recordset& r, bool conValores) {
        // The head of a list has no prices of this article: the cost, the prices and the currency
        // are blanked, and nothing is kept as read, since there is no price row behind it.
        if (!conValores) {
            for (int i = 3; i <= 12; ++i)
                fila.SetSubItem(i, QString());
            return;
        }
        // The row as read, found again by the keys the save writes it with.
        const QString lista = u.LimitaLargo(u.ValorCampoTexto(r.field(QStringLiteral("idLista"))), 4);
        // The save looks this entry up with the type, the bar and the list code cut to the same
        // form, for example "V|" and the code. A change of the key here must be made there too, or
        // the save no longer finds what was read.
        LeidoListasPrecios[(compras ? QStringLiteral("C|") : QStringLiteral("V|")) + lista].Toma(
            r, QStringLiteral("v_ma_precios"),
            QStringLiteral("idarticulo = ") + Q(r.field(QStringLiteral("IdArticulo")).toString()) + QStringLiteral(" and TipoLista = ") +
                Q(compras ? QStringLiteral("C") : QStringLiteral("V")) + QStringLiteral(" and idlista = ") + Q(lista));
        fila.SetSubItem(3, importeDe(r, QStringLiteral("COSTO")));
        // PRECIO1 goes to cell 4 and PRECIO8 to cell 11.
        for (int k = 1; k <= 8; ++k)
            fila.SetSubItem(3 + k, importeDe(r, QStringLiteral("PRECIO%1").arg(k)));
        // The row stores the currency's code and the view shows its description; codigoMoneda in
        // the save makes the way back from the description to the code.
        fila.SetSubItem(12, gDB()
                                .DatosTabla(QStringLiteral("ta_monedas"), u.ValorCampoTexto(r.field(QStringLiteral("IdMoneda"))),
                                            QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QVariant(8), QString(),
                                            true, false)
                                .toString());
    };
    auto unaFila = [&](const Recordset& r, bool conValores) {
        const QString nombre = u.ValorCampoTexto(r.field(QStringLiteral("Nombre")));
        const QString idLista = u.ValorCampoTexto(r.field(QStringLiteral("idLista")));
        const QString articulo = Texto(QStringLiteral("idarticulo"));
        int pos = 0;
        // In the sale view's second pass this finds the row that the first pass added, so that it
        // is filled instead of added twice.
        if (!ExisteEnList(Lvw, nombre, articulo, pos)) {
            PreciosLP::Fila fila = filaVacia();
            if (compras) {
                RecordsetPtr prov;
                // The supplier's article code is looked up by article, list and type. If that row
                // is gone or cannot be read, the list is left out of the view.
                const QString cond = QStringLiteral(" idarticulo = ") + Q(u.LimitaLargo(articulo, 25)) +
                                     QStringLiteral(" and idlista = ") + Q(idLista) + QStringLiteral(" and tipolista = 'C' ");
                const bool hay = ModBusquedas::BuscaEnTabla(QStringLiteral("v_ma_precios"), articulo, QStringLiteral("IdArticulo"),
                                                            &prov, QVariant(8), cond, true);
                if (!hay || !prov || !prov->isOpen() || prov->eof()) {
                    gDB().CierraRecordset(prov);
                    return;
                }
                fila.SetSubItem(1, nombre.trimmed() + kSeparador +
                                       u.ValorCampoTexto(prov->field(QStringLiteral("IDARTICULOPROVEEDOR"))).trimmed());
                gDB().CierraRecordset(prov);
            } else {
                fila.SetSubItem(1, nombre);
            }
            fila.SetSubItem(2, idLista);
            llenaValores(fila, r, conValores);
            // A purchase row is there because the article is in that list, so it starts checked. A
            // sale list starts unchecked until the article's own row turns up in the second pass.
            fila.Checked = compras || conValores;
            Lvw.ListItems << fila;
            return;
        }
        // The position is still 0 when the name was found but ArticuloLista is not the article on
        // the form; the row then stays as it was.
        if (pos < 1 || pos > Lvw.ListItems.size())
            return;
        PreciosLP::Fila& fila = Lvw.ListItems[pos - 1];
        llenaValores(fila, r, conValores);
        fila.Checked = conValores;
    };
    // A failing row goes to the operator: retry it, go on with the next, or stop the load.
    auto pasada = [&](const QString& sentencia, bool conValores) {
        RecordsetPtr rs;
        gDB().AbrirRecordset(sentencia, rs, nullptr, 2, 3);
        if (rs && rs->isOpen())
            for (rs->moveFirst(); !rs->eof(); rs->moveNext())
                for (;;) {
                    // The inner loop holds one record: it leaves through the break once the row is
                    // done or passed over, and goes round again only for a retry.
                    try {
                        unaFila(*rs, conValores);
                    } catch (const ProgramError& e) {
                        const int r = gExtUtil().TratamientoErrores(e);
                        if (r == 4)
                            continue;
                        // Answer 4 has already gone back to the same record, and 5 falls through
                        // to the break and the next one. With any other answer the recordset is
                        // closed before the error travels on, because the catch at the end of the
                        // load has no hold of it.
                        if (r != 5) {
                            gDB().CierraRecordset(rs);
                            throw;
                        }
                    }
                    break;
                }
        gDB().CierraRecordset(rs);
    };
    const QString codigo = Q(u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25));
    try {
        if (compras) {
            pasada(SqlListasArticulo(QStringLiteral("C"), codigo), true);
            // Once loaded, the purchase rows take the article's own eight prices and the currency
            // chosen on the form in place of those just read. The cost in cell 3 stays as the row
            // had it.
            MarcaLista(LvwCompras, true);
        } else {
            // The order of the two passes matters: run last, the pass over the heads would find
            // the article's lists by name, blank their amounts and uncheck them.
            pasada(QStringLiteral("select * from v_ma_preciosCAB where tipolista='V'"), false);
            pasada(SqlListasArticulo(QStringLiteral("V"), codigo), true);
        }
    } catch (const ProgramError&) {
        // The operator stopped the load: the rows added so far stay.
    }
}

// The result says only that a row with this name exists. Pos is set, and the row checked, only
// when ArticuloLista is also the given article, so the caller has to start Pos at 0 to tell the
// two cases apart.
bool Articulo::ExisteEnList(ListaPrecios& Lvw, const QString& Nombre, const QString& ArticuloCodigo, int& Pos)
{
    for (int i = 1; i <= Lvw.ListItems.size(); ++i) {
        PreciosLP::Fila& fila = Lvw.ListItems[i - 1];
        if (fila.SubItem(1).compare(Nombre, Qt::CaseInsensitive) != 0)
            continue;
        if (ArticuloLista.trimmed().compare(ArticuloCodigo.trimmed(), Qt::CaseInsensitive) == 0) {
            Pos = i;
            fila.Checked = true;
        }
        return true;
    }
    return false;
}

// Marking does more than check the rows: it writes the form's prices and currency over each one.
// Taking the marks off leaves the cells alone.
void Articulo::MarcaLista(ListaPrecios& Lvw, bool Marcar)
{
    // With no currency chosen, value() finds nothing at that index and gives an empty text, which
    // then goes into the currency cell.
    const QString moneda = CmbMoneda.Items.value(CmbMoneda.ListIndex);
    for (PreciosLP::Fila& fila : Lvw.ListItems) {
        fila.Checked = Marcar;
        if (!Marcar)
            continue;
        for (int k = 1; k <= 8; ++k)
            fila.SetSubItem(3 + k, Texto(QStringLiteral("Precio%1").arg(k)));
        fila.SetSubItem(12, moneda);
    }
}

void Articulo::ListView_ColumnClick(ListaPrecios& Lvw, int Posicion)
{
    // The sort gets at the cells through this function, which hands it the text of cell k of a
    // row.
    OrdenaLista(Lvw, Posicion, [](const PreciosLP::Fila& f, int k) { return f.SubItem(k); });
}

void Articulo::ItemCheck(ListaPrecios& Lvw, int Item)
{
    // Rows are counted from 1 here, as in ExisteEnList, while the list behind them counts from 0.
    if (Item < 1 || Item > Lvw.ListItems.size())
        return;
    PreciosLP::Fila& fila = Lvw.ListItems[Item - 1];
    // Unchecking opens no dialog. It takes effect at the save, which deletes the price row of an
    // unchecked list.
    if (!fila.Checked)
        return;
    FrmPreciosLP::AbreLista(FormularioListas, Lvw.Name, fila, VentanaListas);
}

// ---- the checked lists as price rows ---------------------------------------------------------------------

void Articulo::GrabaListasPreciosAmbas()
{
    GrabaListasPrecios(LvwCompras);
    // Saving the purchase view leaves a supplier's code in ArticuloLista. The sale view deletes
    // its unchecked rows by that member, so it must hold the article's own code again before the
    // second call.
    ArticuloLista = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
    GrabaListasPrecios(LvwVentas);
}

// In the purchase view only the unchecked rows count, and their price rows are deleted. In the
// sale view an unchecked row is deleted too, and a checked one is inserted, updated, or staged in
// the draft when that is in use. Rows are handled one by one, and an error that is thrown ends the
// save of the remaining ones.
void Articulo::GrabaListasPrecios(ListaPrecios& Lvw)
{
    const ExtUtil& u = gExtUtil();
    const bool compras = esVista(Lvw, "LvwCompras");
    const QString tipo = compras ? QStringLiteral("C") : QStringLiteral("V");
    // A sale row written or taken off here reaches the points of sale that take prices once the
    // save has committed (the save runs ReplicasListas then).
    auto replica = [&](ModGruposEmp::Operacion operacion, const QString& lista, const QString& articulo) {
        if (compras)
            return;
        const QString l = Q(lista), t = Q(tipo), a = Q(articulo);
        // The task runs after this method has ended, so it carries its own copies of the quoted
        // keys and refers to nothing local. The purchase view queues nothing.
        ReplicasListas.push_back(
            [operacion, l, t, a] { ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS"), operacion,
                                                                    ModGruposEmp::ClaveCambio::Valores({l, t, a})); });
    };
    // The statements passed in ask for TOP 1, so at most one row goes per call. A row that does
    // not exist is no error, and nothing is queued for it.
    auto borra = [&](const QString& sentencia) {
        RecordsetPtr rs;
        gDB().AbrirRecordset(sentencia, rs, nullptr, 2, 3);
        if (rs && rs->isOpen() && !rs->eof()) {
            // The keys as stored (untrimmed), so that the points of sale find the row.
            const QString lista = rs->field(QStringLiteral("IdLista")).toString();
            const QString articulo = rs->field(QStringLiteral("IdArticulo")).toString();
            rs->deleteCurrent();
            gDB().CierraRecordset(rs);
            replica(ModGruposEmp::Operacion::Baja, lista, articulo);
            return;
        }
        gDB().CierraRecordset(rs);
    };
    auto codigoMoneda = [&](const QString& descripcion) {
        return gDB()
            .DatosTabla(QStringLiteral("ta_monedas"), descripcion, QStringLiteral("Codigo"), QStringLiteral("Descripcion"),
                        QVariant(8), QString(), true, false)
            .toString()
            .trimmed();
    };
    for (const PreciosLP::Fila& fila : Lvw.ListItems) {
        // The view shows the list code trimmed; the rows hold it in the stored form of list codes.
        const QString lista = u.LimitaLargo(fila.SubItem(2), 4);
        if (compras) {
            // A purchase list that stays checked is not written here; only taking one off is this
            // method's work.
            if (fila.Checked)
                continue;
            const QString texto = fila.SubItem(1);
            // For a text such as "Lista Norte ¦ A-15" the part after the bar, trimmed, gives
            // "A-15". A text without the bar has no supplier's code to read, and its row is passed
            // over without deleting anything.
            const int barra = texto.indexOf(kBarra);
            if (barra < 0)
                continue;
            ArticuloLista = u.LimitaLargo(texto.mid(barra + 1).trimmed(), 25);
            // Only the article's own row of that supplier list goes: the supplier's code alone
            // may be empty or shared with another article of the list.
            QString s = QStringLiteral("select TOP 1 * from v_ma_precios where idarticulo = ") + Q(CodigoArticulo()) +
                        QStringLiteral(" and tipolista = ") + Q(tipo) + QStringLiteral(" and IdLista = ") + Q(lista);
            // With no supplier's code the row is found by article, type and list alone.
            if (!ArticuloLista.isEmpty())
                s += QStringLiteral(" and idarticuloPROVEEDOR = ") + Q(ArticuloLista);
            borra(s);
            continue;
        }
        if (!fila.Checked) {
            // At this point ArticuloLista is the article's code, either set by
            // GrabaListasPreciosAmbas or taken again from the form by a checked row earlier in the
            // loop.
            borra(QStringLiteral("select TOP 1 * from v_ma_precios where idarticulo = ") + Q(ArticuloLista) +
                  QStringLiteral(" and tipolista = ") + Q(tipo) + QStringLiteral(" and IdLista = ") + Q(lista));
            continue;
        }
        ArticuloLista = u.LimitaLargo(TxtFields[0].Texto.trimmed(), 25);
        RecordsetPtr rs;
        gDB().AbrirRecordset(QStringLiteral("Select TOP 1 * from v_ma_precios where idarticulo= ") + Q(ArticuloLista) +
                                 QStringLiteral(" and IdLista= ") + Q(lista) + QStringLiteral(" and tipolista= ") + Q(tipo),
                             rs, nullptr, 2, 3);
        // A row whose query could not be opened is skipped, and the rest of the lists are still
        // saved.
        if (!rs || !rs->isOpen()) {
            gDB().CierraRecordset(rs);
            continue;
        }
        // The article is not yet in this list: a new row is made with the list's keys, the amounts
        // of the view, and the VAT mark and currency of the list.
        if (rs->eof()) {
            rs->addNew();
            rs->setField(QStringLiteral("idLista"), lista);
            rs->setField(QStringLiteral("Nombre"), fila.SubItem(1));
            rs->setField(QStringLiteral("IdArticulo"), ArticuloLista);
            // Any row of the same list tells whether its prices carry VAT and in which currency
            // they are, so that a list stays uniform. The new record is written only further down,
            // so this query cannot come upon it.
            RecordsetPtr otra;
            gDB().AbrirRecordset(QStringLiteral("select top 1 *  from v_ma_precios where IdLista= ") + Q(lista) +
                                     QStringLiteral(" and tipolista= ") + Q(tipo),
                                 otra);
            if (otra && otra->isOpen() && !otra->eof()) {
                rs->setField(QStringLiteral("ConIva"), otra->field(QStringLiteral("ConIva")));
                rs->setField(QStringLiteral("IdMoneda"), otra->field(QStringLiteral("IdMoneda")));
            } else {
                // For the first row of a list there is nothing to copy: the prices count as
                // without VAT and the currency is the one shown in the view.
                rs->setField(QStringLiteral("ConIva"), 0);
                rs->setField(QStringLiteral("IdMoneda"), codigoMoneda(fila.SubItem(12)));
            }
            gDB().CierraRecordset(otra);
            // The cells hold text written for the operator, so each amount is read back with
            // ValorImporte before it goes into the record.
            rs->setField(QStringLiteral("Costo"), ModFormato::ValorImporte(fila.SubItem(3)).toDouble());
            for (int k = 1; k <= 8; ++k)
                rs->setField(QStringLiteral("precio%1").arg(k), ModFormato::ValorImporte(fila.SubItem(3 + k)).toDouble());
            rs->setField(QStringLiteral("TipoLista"), tipo);
            rs->setField(QStringLiteral("desdetrigger"), 0);
            rs->update();
            gDB().CierraRecordset(rs);
            replica(ModGruposEmp::Operacion::Alta, lista, ArticuloLista);
            continue;
        }
        // The row exists. The recordset served only to find that out: the change is made with a
        // statement, or in the draft, so that just the columns that need it are written.
        gDB().CierraRecordset(rs);
        // Ten pairs of column and value, eight prices, the cost and the currency, with the values
        // already in the form SQL takes. This is the whole row as the view holds it, before it is
        // set against what was read.
        QVector<ModSQL::ParCampoValor> pares;
        for (int k = 1; k <= 8; ++k)
            pares.append({QStringLiteral("Precio%1").arg(k), num(ModFormato::ValorImporte(fila.SubItem(3 + k)).toString())});
        pares.append({QStringLiteral("Costo"), num(ModFormato::ValorImporte(fila.SubItem(3)).toString())});
        pares.append({QStringLiteral("IdMoneda"), Q(codigoMoneda(fila.SubItem(12)))});
        // Inside the save's transaction: the prices changed, and none another station changed
        // since the list was read.
        if (const auto leido = LeidoListasPrecios.constFind(tipo + QStringLiteral("|") + lista); leido != LeidoListasPrecios.constEnd())
            leido->Prepara(pares);
        if (pares.isEmpty()) {
            // Nothing the list view holds changed; the save's own cost statement may still have
            // given the row the article's cost, so the row goes to the points of sale as it stands.
            replica(ModGruposEmp::Operacion::Alta, lista, u.LimitaLargo(ArticuloLista, 25));
            continue;
        }
        if (preciosAlBorrador()) {
            // With the draft in use the list's new prices are staged as its draft row, on top of
            // what the draft holds for it (or the list's own row): nothing of the list changes live.
            const QString articulo = u.LimitaLargo(ArticuloLista, 25);
            RecordsetPtr actual;
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ") + Q(articulo) +
                                     QStringLiteral(" AND TIPOLISTA = 'V' AND IDLISTA = ") + Q(lista),
                                 actual, nullptr, 0, 1, -1, true);
            // AbreBorradorLista gives the record of this list's draft, which may be a new one. The
            // live row is opened beside it because a new draft starts from its values.
            RecordsetPtr b = Articulos::AbreBorradorLista(articulo, lista);
            // Without both records the change cannot be staged, and the error thrown makes the
            // save fail instead of dropping the new prices.
            if (!b || !actual || !actual->isOpen() || actual->eof()) {
                gDB().CierraRecordset(actual);
                throw ProgramError(3704, QStringLiteral("El borrador de precios no se pudo leer."), QStringLiteral("GrabaArticulo"));
            }
            // A record without an ID has not been stored yet, so it is first filled from the live
            // row. A draft that already exists keeps the changes staged in it, and only the pairs
            // below are put on top.
            if (!b->field(QStringLiteral("ID")).isValid()) {
                for (const char* c : {"Nombre", "IdMoneda", "Utilidad", "FhOfertaDesde", "FhOfertaHasta", "DESCRIPCIONARTICULO",
                                      "CantidadOf2", "CantidadOf3", "precio9", "precio10", "Costo"})
                    b->setField(QLatin1String(c), actual->field(QLatin1String(c)));
                for (int k = 1; k <= 8; ++k)
                    b->setField(QStringLiteral("precio%1").arg(k), actual->field(QStringLiteral("precio%1").arg(k)));
            }
            gDB().CierraRecordset(actual);
            for (const ModSQL::ParCampoValor& p : pares) {
                // The pair holds the currency quoted for a statement, but a record's field takes
                // the plain code, so it is worked out again from the view.
                if (p.Campo.compare(QLatin1String("IdMoneda"), Qt::CaseInsensitive) == 0) {
                    b->setField(p.Campo, codigoMoneda(fila.SubItem(12)));
                    continue;
                }
                // The column's name leads back to its cell: "Precio3" without its first six
                // letters is 3, which gives cell 6, and the cost is cell 3. The value comes from
                // the cell because the pair holds it as SQL text.
                const int columna = p.Campo.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0 ? 3 : 3 + int(Rt::Val(p.Campo.mid(6)));
                b->setField(p.Campo, ModFormato::ValorImporte(fila.SubItem(columna)).toVariant());
            }
            b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
            b->update();
            gDB().CierraRecordset(b);
            const QString condicion = Articulos::CondicionBorradorLista(articulo, lista);
            // The draft is told to the points of sale by a condition and not by key values, and
            // like the other tasks it waits for the save to commit.
            ReplicasListas.push_back([condicion] {
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                                 ModGruposEmp::ClaveCambio::Donde(condicion));
            });
            continue;
        }
        // Outside the draft, the pairs that are left become the assignments of a single update, so
        // columns that did not change are not touched.
        QStringList asignaciones;
        for (const ModSQL::ParCampoValor& p : pares)
            asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
        QString s = QStringLiteral("update @admin_v_ma_precios set ") + asignaciones.join(QStringLiteral(", ")) +
                    QStringLiteral(" where idarticulo = ") + Q(u.LimitaLargo(ArticuloLista, 25)) + QStringLiteral(" and TipoLista= ") +
                    Q(tipo) + QStringLiteral(" and idlista= ") + Q(lista);
        long filas = 0;
        gDB().EjecutaConsultaSQL(s, filas);
        // A refused update fails the save it belongs to, never passes for written.
        if (gDB().FalloUltimaSentencia)
            throw gDB().UltimoError;
        replica(ModGruposEmp::Operacion::Alta, lista, u.LimitaLargo(ArticuloLista, 25));
    }
}

// ---- new supplier purchase list ----------------------------------------------------------------------------

void Articulo::cmdAltaNLC_Click()
{
    // The checks run in the order of the fields and stop at the first one that fails, so the
    // operator gets one message at a time and nothing has been recorded by then.
    QString articulo = gExtUtil().LimitaLargo(Texto(QStringLiteral("IdArticulo")), 25);
    QString cuenta = Texto(QStringLiteral("NLCCuentaProveedor")).trimmed();
    QString codigo = Texto(QStringLiteral("NLCCodigoArt")).trimmed();
    QString costo = Texto(QStringLiteral("NLCCosto")).trimmed();
    QString moneda = cmbNLCMoneda.Items.value(cmbNLCMoneda.ListIndex).trimmed();
    // The helper returns nothing, which lets the checks below show their message and leave the
    // method in one statement.
    auto aviso = [](const QString& texto) { MsgBox(texto, MsgBoxStyle::Information, QStringLiteral("Aviso")); };
    if (cuenta.isEmpty())
        return aviso(QStringLiteral("Debe informar la cuenta del proveedor!"));
    if (codigo.isEmpty())
        return aviso(QStringLiteral("Debe informar el código de articulo del proveedor!"));
    // A cost that is no amount would be recorded as zero in the supplier's list.
    // The field's text is the operator's; the supplier's list takes it in the stored form.
    Currency importeCosto;
    // LeeImporte answers whether the text is an amount and leaves the value read in importeCosto.
    // An empty text is tested first.
    if (costo.isEmpty() || !ModFormato::LeeImporte(costo, importeCosto))
        return aviso(QStringLiteral("Debe informar el costo del producto!"));
    costo = importeCosto.toString();
    GrabaNuevaListaCompras(articulo, costo, cuenta, codigo, moneda);
}

void Articulo::RecargaListasCompras()
{
    // The view is emptied and read anew, so a list just added shows up and none appears twice. The
    // sale view, and what was read for it, are not touched.
    InicializaListasPrecios(LvwCompras);
    CargaListasPrecios(LvwCompras);
}

std::optional<RegistroLeido::Renglon> Articulo::renglonListas(const RegistroLeido::Conflicto& k) const
{
    // The draft another station staged: named as its field.
    if (LeidoBorrador.Es(k))
        return RegistroLeido::Renglon{ValidaCampos::NombreCampo(k.Columna) + QStringLiteral(" (borrador)"), QString(), k.Ahora, k.Escrito};
    // The key is the type, a bar and the list code, so leaving out its first two characters gives
    // the code shown to the operator. The first entry that knows the conflict is the one reported.
    for (auto it = LeidoListasPrecios.cbegin(); it != LeidoListasPrecios.cend(); ++it)
        if (it->Es(k))
            return RegistroLeido::Renglon{QStringLiteral("Lista ") + it.key().mid(2).trimmed() + QStringLiteral(", ") +
                                              ValidaCampos::NombreCampo(k.Columna),
                                          QString(), k.Ahora, k.Escrito};
    // The conflict belongs to neither the draft nor a list, and the caller gets no line for it
    // from here.
    return std::nullopt;
}

LecturasVentana Articulo::lecturas()
{
    // The window's reads are of three kinds, the article, its list rows by key and the draft, and
    // they are handed over together.
    LecturasVentana l;
    l.Agrega(Leido);
    l.Agrega(LeidoListasPrecios);
    l.Agrega(LeidoBorrador);
    return l;
}

// The caption beside each bound field; empty for the fields that carry none of their own.
QString Articulo::EtiquetaCampo(int i)
{
    // The number is the field's position on the form, 0 being the article's code. Captions are
    // given exactly as they stand, blanks at either end included, and a position that is not
    // listed gives an empty text.
    switch (i) {
    case 0: return QStringLiteral("Código Interno:");
    case 1: return QStringLiteral("Descripción:");
    case 2: return QStringLiteral("Código de Barras EAN 13 ");
    case 3: return QStringLiteral("Rubro:");
    case 4: return QStringLiteral("Marca");
    case 5: return QStringLiteral("Stock Mínimo :");
    case 6: return QStringLiteral("Proveedor:");
    case 7: return QStringLiteral("Unid de Medida:");
    case 8: return QStringLiteral("Costo:");
    case 9: return QStringLiteral("Impuestos:");
    case 15: return QStringLiteral("Stock Máximo:");
    case 16: return QStringLiteral("Especificaciones de Calidad / Recepción");
    case 17: return QStringLiteral("Política de Precios");
    case 18: return QStringLiteral("Alícuota de IVA");
    case 19: return QStringLiteral("Ubicación de la Imagen");
    case 20: return QStringLiteral("Observaciones");
    case 21: return QStringLiteral("Ventas");
    case 22: return QStringLiteral("Compras");
    case 23: return QStringLiteral("Familia:");
    case 24: return QStringLiteral("Compra:");
    case 25: return QStringLiteral("Stock:");
    case 26: return QStringLiteral("DUN14");
    case 27: return QStringLiteral("Pedido/Tte");
    case 28: return QStringLiteral("Abreviada:");
    case 29: return QStringLiteral("Costo de Insumos:");
    case 32: return QStringLiteral("Utilidad (Mark UP) ");
    case 33: return QStringLiteral("Categorías:");
    case 35: return QStringLiteral("Venta:");
    case 42: return QStringLiteral("Kilos");
    case 43: return QStringLiteral("M3");
    case 53: return QStringLiteral("Presentación:");
    case 54: return QStringLiteral("Código Proveedor:");
    case 55: return QStringLiteral("Ancho");
    case 56: return QStringLiteral("Espesor");
    case 57: return QStringLiteral("Largo ML");
    case 66: return QStringLiteral("ITC:");
    case 67: return QStringLiteral("Ubicación  ");
    case 68: return QStringLiteral("Procedencia");
    case 69: return QStringLiteral("Información del producto en la web");
    case 70: return QStringLiteral(" Último Costo");
    case 71: return QStringLiteral(" Alta");
    case 72: return QStringLiteral("Cuenta Proveedor");
    case 73: return QStringLiteral("Código Artículo Proveedor");
    case 74: return QStringLiteral("Costo");
    default: return QString();
    }
}
