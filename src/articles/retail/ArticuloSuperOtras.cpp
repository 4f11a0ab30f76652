// The retail form's side tabs and small tools: the components tab's commands, the stock card's
// voucher and export, the freight and insurance tab, and the code tools.
#include "ArticuloSuper.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "VentanasRelacionadas.h"

using ModGlobal::gDB;

namespace {

// Runs one step and drops whatever it throws. The caller learns nothing of a failure, so it must
// judge by what the step was to set, such as a recordset still null or a flag still false.
void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (...) {
    }
}

// Lets the screen breathe during a long loop: the window's own hook, or Qt's event loop.
void procesaEventos(const ArticuloSuper& a)
{
    // The loops here call this on their way round. While it runs the operator can act on the form,
    // so state read before the call may differ after it.
    if (a.Eventos)
        a.Eventos();
    else
        QCoreApplication::processEvents();
}

// A whole number as text, zero-filled on the left to at least `ancho` digits.
QString ceros(double n, int ancho)
{
    // Rounds to the nearest whole number before padding. The sign stays outside the width: 37 with
    // width 4 gives "0037", and -5 gives "-0005". A number longer than the width is kept whole.
    const qlonglong v = qlonglong(std::llround(n));
    QString t = QString::number(std::llabs(v));
    if (t.size() < ancho)
        t = QString(ancho - t.size(), QLatin1Char('0')) + t;
    return v < 0 ? QStringLiteral("-") + t : t;
}

// A number as the code field shows it: no decimals when it is whole.
QString numeroTexto(const Currency& c)
{
    QString t = c.toString();
    // Zeros are cut only behind a decimal point, otherwise 100 would shrink to 1. So "18.50"
    // becomes "18.5", and "18.00" loses its zeros first and then the bare point, leaving "18".
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// An amount typed or shown with the workstation's grouping read back as the same number: the
// operator's reader, which reads FmtMoneda's grouped text as the amount it shows.
Currency importe(const QString& texto) { return ModFormato::ValorImporte(texto); }

} // namespace

// ---- components and tasks ---------------------------------------------------------------------------

void ArticuloSuper::chkCosto_Click()
{
    // The label follows the check box. The calculation runs only when the box is being set, and
    // with false, where CmdAplicarCostosInsumos_Click runs the same calculation with true.
    lblCostoVisible = chkCosto != 0;
    if (chkCosto != 0)
        CalculaCostoConInsumos(false);
}

void ArticuloSuper::ChkInsumosPorPorcentaje_Click()
{
    lblAcumPorcentajeVisible = ChkInsumosPorPorcentaje != 0;
    if (ChkInsumosPorPorcentaje != 0)
        SumaPorcentajesInsumos();
    // The grids are set up again whether the box was set or cleared; the percentages are added up
    // only when it was set, and before the grids are redone.
    InicializaGrids();
}

void ArticuloSuper::CmdAplicarCostosInsumos_Click() { CalculaCostoConInsumos(true); }

void ArticuloSuper::CmdCopiarInsumos_Click()
{
    // gCamposSQL is shared beyond this form, so it is emptied first and the copy does not start
    // with columns left by an earlier statement.
    ModSQL::gCamposSQL.clear();
    // Offers the articles that have components of their own. The condition on IdArticuloInsumo
    // drops articles the outer join found no component for, and the grouping gives one row per
    // article however many components it has.
    CopiaInsumos(QStringLiteral("SELECT V_MA_ARTICULOS.DESCRIPCION AS Descripcion, V_MA_ARTICULOS.IDARTICULO AS IdArticulo "
                                "FROM V_MA_ARTICULOS LEFT OUTER JOIN V_MA_INSUMOS ON V_MA_ARTICULOS.IDARTICULO = "
                                "V_MA_INSUMOS.IdArticulo WHERE V_MA_INSUMOS.IdArticuloInsumo <> '' "
                                "GROUP BY V_MA_ARTICULOS.DESCRIPCION, V_MA_ARTICULOS.IDARTICULO "
                                "ORDER BY V_MA_ARTICULOS.DESCRIPCION"));
}

// ---- stock card -------------------------------------------------------------------------------------

void ArticuloSuper::cmdVerComprobante_Click()
{
    QString tipo, numero;
    // The voucher's type and number come from the card's current row. A row that yields no voucher
    // ends the command with nothing printed.
    if (!ComprobanteFicha(MSFlexGrid3.Row, tipo, numero))
        return;
    QString cuenta;
    // Just the types FCC and FPC have their account looked up in C_MV_CPTE by type and number. Any
    // other type is printed with an empty account.
    if (tipo.compare(QLatin1String("FCC"), Qt::CaseInsensitive) == 0 ||
        tipo.compare(QLatin1String("FPC"), Qt::CaseInsensitive) == 0)
        cuenta = gDB().DatosTabla(QStringLiteral("C_MV_CPTE"), tipo, QStringLiteral("CUENTA"), QStringLiteral("TC"),
                                  QVariant(8),
                                  QStringLiteral(" TC=") + Q(tipo) + QStringLiteral(" AND IDCOMPROBANTE=") + Q(numero),
                                  true, false)
                     .toString();
    // The printing window is a hook that may not be installed; without it the command does
    // nothing. The same pattern guards the other related windows called from these commands.
    if (const auto& imprime = VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico)
        imprime(tipo, numero, cuenta, QString());
}

void ArticuloSuper::cmdExcelfh_Click()
{
    if (const auto& exporta = VentanasRelacionadas::Instalados().ExportarGrillaExcel)
        exporta(MSFlexGrid3.Filas, true, QString(), QString(), -1, -1, -1);
}

// ---- freight and insurance tab ----------------------------------------------------------------------

void ArticuloSuper::TxtAux1_GotFocus(int Index)
{
    if (Index < 0 || Index >= TxtAux1.size())
        return;
    // ControlActivo points at the element inside TxtAux1, not at a copy, so it holds good only
    // while that container keeps its elements in place.
    IndiceTxtAux = Index;
    ControlActivo = &TxtAux1[Index];
    // The lookup is offered only for a field with a Tag; a Tag of blanks counts as none.
    ConsultaEnabled = !TxtAux1[Index].Tag.trimmed().isEmpty();
}

void ArticuloSuper::TxtAux1_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (Index < 0 || Index >= TxtAux1.size())
        return;
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k))
        return;
    CampoValida(TxtAux1[Index]);
}

void ArticuloSuper::TxtAux1_KeyPress(int Index, int& KeyAscii)
{
    if (Index < 0 || Index >= TxtAux1.size())
        return;
    // Enter runs the step that belongs to the field: 0 the supplier, 1 to 3 the parts of the
    // invoice number, 4 the entry date, 6 the freight amount. Field 5 holds the percentage and has
    // no step here.
    Campo& c = TxtAux1[Index];
    if (c.Tag.trimmed().compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0 && KeyAscii != 13)
        return; // the date field's general key filter belongs to the entry control
    if (KeyAscii != 13)
        return;
    auto listado = [&](const QString& sentencia) {
        // The list is emptied before the query, so an empty statement or a query without rows
        // leaves no articles from the previous search. cmdAplicar_Click depends on the order of
        // the texts in a row: code at 0, current percentage at 2.
        lvwDetalleCpra.clear();
        lvwDetalleCpraSeleccion = -1;
        lvwDetalleCpraColumnas = QStringList{QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                                             QStringLiteral("% seg actual")};
        if (sentencia.isEmpty())
            return;
        RecordsetPtr rs;
        gDB().AbrirRecordset(sentencia, rs);
        if (rs && rs->isOpen())
            for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext())
                lvwDetalleCpra << QStringList{ValorTexto(*rs, QStringLiteral("idarticulo")).trimmed(),
                                              ValorTexto(*rs, QStringLiteral("descripcion")).trimmed(),
                                              ValorTexto(*rs, QStringLiteral("PorcSeguro")).trimmed()};
        gDB().CierraRecordset(rs);
    };
    switch (Index) {
    case 0: {
        QString codigo = c.Texto;
        if (codigo.trimmed().isEmpty()) {
            // With no supplier code the focus is asked back to the field and nothing is looked up.
            if (EnfocaTxtAux1)
                EnfocaTxtAux1(0);
            return;
        }
        RecordsetPtr rs;
        if (ModBusquedas::ExisteCliPro(QStringLiteral("vt_proveedores"), codigo, rs, true, 0) && rs && !rs->eof())
            lblprovotro = ValorTexto(*rs, QStringLiteral("razon_social")).trimmed();
        else if (EnfocaTxtAux1)
            EnfocaTxtAux1(0);
        gDB().CierraRecordset(rs);
        break;
    }
    case 1:
    case 2:
        // Pads the two numeric parts to 4 and 8 digits, because field 3 joins them as text to form
        // the voucher number. "1" becomes "0001" and "123" becomes "00000123"; an empty part stays
        // empty.
        if (!c.Texto.trimmed().isEmpty())
            c.Texto = ceros(Rt::Val(c.Texto), Index == 1 ? 4 : 8);
        break;
    case 3: {
        c.Texto = c.Texto.trimmed();
        // The three parts are joined with no separator: "0001", "00000123" and "A" give
        // "000100000123A". The search needs the earlier fields already padded by their own Enter.
        const QString idFactura = TxtAux1[1].Texto + TxtAux1[2].Texto + c.Texto;
        RecordsetPtr rs;
        const QString cond = QStringLiteral("tc = 'fcc' AND idcomprobante = ") + Q(idFactura) +
                             QStringLiteral(" AND cuenta = ") + Q(TxtAux1[0].Texto);
        // The invoice must match in type, number and supplier account. Without a match the step
        // ends before the net amount or the list is touched.
        if (!gDB().ExisteEnTabla(QStringLiteral("c_mv_cpte"), QString(), QString(), &rs, QVariant(8), cond, true) || !rs ||
            rs->eof()) {
            gDB().CierraRecordset(rs);
            return;
        }
        // The net amount without VAT is kept as the label's text, and the freight step reads it
        // back from there through importe.
        lblnetofactura = ModFormato::FmtMoneda(ValorTexto(*rs, QStringLiteral("Importe_S_IVA")), 2, true, 0);
        gDB().CierraRecordset(rs);
        // Lists the invoice's lines in their own order, with the insurance percentage each article
        // has now. The inner join leaves out a line whose article is not in v_ma_articulos.
        listado(QStringLiteral("SELECT c_mv_cpteinsumos.idarticulo AS idarticulo, c_mv_cpteinsumos.descripcion AS descripcion, "
                               "v_ma_articulos.PorcSeguro AS PorcSeguro FROM c_mv_cpteinsumos INNER JOIN v_ma_articulos "
                               "ON v_ma_articulos.idarticulo = c_mv_cpteinsumos.idarticulo "
                               "WHERE c_mv_cpteinsumos.tc = 'FCC' AND c_mv_cpteinsumos.idcomprobante = ") +
                Q(idFactura) + QStringLiteral(" AND c_mv_cpteinsumos.cuenta = ") + Q(TxtAux1[0].Texto) +
                QStringLiteral(" ORDER BY c_mv_cpteinsumos.secuencia, c_mv_cpteinsumos.idarticulo"));
        break;
    }
    case 4: {
        c.Texto = c.Texto.trimmed();
        if (c.Texto.isEmpty()) {
            // An article without a supplier account has an empty one, stored Null or not.
            listado(QStringLiteral("SELECT idarticulo, descripcion, PorcSeguro FROM v_ma_articulos "
                                   "WHERE ISNULL(cuentaproveedor, '') = ") +
                    Q(TxtAux1[0].Texto));
        } else {
            // The day goes as a date literal; a text that is no date lists nothing.
            const QDate dia = Rt::IsDate(c.Texto) ? Rt::CDate(c.Texto).date() : QDate();
            listado(!dia.isValid()
                        ? QString()
                        : QStringLiteral("SELECT idarticulo, descripcion, PorcSeguro FROM v_ma_articulos WHERE fhalta >= ") +
                              DB_Dll::SQLValue(QDateTime(dia, QTime(0, 0)), QStringLiteral("'")) +
                              QStringLiteral(" AND fhalta <= ") +
                              DB_Dll::SQLValue(QDateTime(dia, QTime(23, 59)), QStringLiteral("'")));
        }
        break;
    }
    case 6: {
        if (c.Texto.isEmpty())
            return;
        // A net amount of zero or an empty label skips the division, and the percentage field
        // keeps what it had.
        if (importe(lblnetofactura) > Currency()) {
            const double flete = importe(c.Texto).toDouble();
            // Freight as a share of the invoice's net amount: 150 on a net of 3000 gives 150 /
            // 3000 * 100 = 5.
            const double porcentaje = flete / importe(lblnetofactura).toDouble() * 100;
            lblcalculoflete = ModFormato::FmtMoneda(QString::number(porcentaje, 'f', 10), 2, false, 0);
            // Field 5 is where cmdAplicar_Click takes the percentage from, so the figure worked
            // out here is what it applies unless the operator types another.
            TxtAux1[5].Texto = lblcalculoflete;
        }
        // The freight is rewritten with two decimals and grouping after the calculation. Reading
        // it through importe lets a second Enter on the grouped text give the same amount.
        c.Texto = ModFormato::FmtMoneda(importe(c.Texto).toString(), 2, true, 0);
        break;
    }
    default:
        break;
    }
}

void ArticuloSuper::cmdBuscarArts_Click()
{
    // TxtAux1_KeyPress takes the key by reference, so it needs a variable and not the bare 13. The
    // button then does just what Enter does in the date field.
    int enter = 13;
    TxtAux1_KeyPress(4, enter);
}

void ArticuloSuper::cmdAplicar_Click()
{
    // Sets one insurance percentage on the listed articles by driving the form as an operator
    // would: load the code, type the percentage, save. It therefore replaces the article shown on
    // the form as it goes.
    const QString p = TxtAux1[5].Texto.trimmed();
    // A percentage that is empty, zero or negative stops the command before any article is loaded.
    if (importe(p) <= Currency()) {
        MsgBox(QStringLiteral("debe completar el % del campo seguro"));
        return;
    }
    if (lvwDetalleCpra.isEmpty()) {
        MsgBox(QStringLiteral("No hay articulos para procesar."), MsgBoxStyle::Information, QStringLiteral("Aviso"));
        return;
    }
    const qint16 lineas = qint16(lvwDetalleCpra.size());
    const int iPorcSeguro = IndiceCampo(QStringLiteral("PorcSeguro"));
    for (qint16 i = 0; i < lineas; ++i) {
        // The try sits inside the loop so that one article's error can be answered on its own and
        // the others still go through.
        try {
            procesaEventos(*this);
            // Tested right after the events are processed, since that is when a cancel can arrive.
            // The flag is lowered again, or the next run would stop at its first article. Articles
            // saved up to then stay saved.
            if (CancelarProceso) {
                MsgBox(QStringLiteral("Proceso cancelado."), MsgBoxStyle::Information);
                CancelarProceso = false;
                return;
            }
            // The row is copied, because the events processed below may change the list. The count
            // was fixed before the loop, so if the list has shrunk value(i) gives an empty row,
            // which the test for an empty code skips.
            const QStringList linea = lvwDetalleCpra.value(i);
            const QString codigo = linea.value(0).trimmed();
            if (codigo.isEmpty())
                continue;
            // An article that already has the wanted percentage is neither loaded nor saved.
            if (Rt::Val(linea.value(2)) == Rt::Val(p)) {
                procesaEventos(*this);
                continue;
            }
            procesaEventos(*this);
            TxtFields[0].Texto = codigo;
            // Enter on the code field loads the article with the form's usual rules.
            // ErrorValidacion tells whether they refused it, and only a loaded article gets the
            // percentage.
            TxtFields_KeyDown(0, 13, 0);
            if (!ErrorValidacion) {
                TxtFields[iPorcSeguro].Texto = p;
                TxtFields_KeyDown(iPorcSeguro, 13, 0);
            }
            procesaEventos(*this);
            // Covers both refusals, that of the code and that of the percentage: the article is
            // passed over without saving.
            if (ErrorValidacion) {
                procesaEventos(*this);
                continue;
            }
            // Saves by the form's own GRABAR command, so the article goes through the same path as
            // a save asked for by the operator.
            UtilVek1_click(QStringLiteral("GRABAR"));
            procesaEventos(*this);
        } catch (const ProgramError& e) {
            const int r = gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                                        QStringLiteral("cmdAplicar_Click"));
            // Retry steps back one, which the loop's own increment cancels, so the same article is
            // tried again. Ignore goes on to the next, and any other answer ends the run.
            if (r == MsgBoxResult::Retry)
                --i;
            else if (r != MsgBoxResult::Ignore)
                return;
        }
    }
}

void ArticuloSuper::cmdverfcc_Click()
{
    // Joins the number as the invoice search does, so the parts must already be padded. With all
    // three parts empty there is nothing to print.
    const QString id = TxtAux1[1].Texto + TxtAux1[2].Texto + TxtAux1[3].Texto;
    if (id.trimmed().isEmpty())
        return;
    if (const auto& imprime = VentanasRelacionadas::Instalados().ImprimirComprobanteGenerico)
        imprime(QStringLiteral("fcc"), id.trimmed(), TxtAux1[0].Texto, QString());
}

void ArticuloSuper::lvwDetalleCpra_DblClick()
{
    if (lvwDetalleCpraSeleccion < 0 || lvwDetalleCpraSeleccion >= lvwDetalleCpra.size())
        return;
    // Loads the chosen article as if its code had been typed with Enter, and then brings the
    // general data tab forward.
    TxtFields[0].Texto = lvwDetalleCpra[lvwDetalleCpraSeleccion].value(0).trimmed();
    TxtFields_KeyDown(0, 13, 0);
    Tab = TabDatosGenerales;
}

// ---- code tools ----------------------------------------------------------------------------------

namespace {

// The code field's text padded to the configured width when it is a number.
QString rellena(const QString& texto, bool rellenaCodigo, int ancho)
{
    // With a width of 6, "123" becomes "000123". A code such as "A12", a width of zero or padding
    // switched off leaves the text as it came.
    if (!rellenaCodigo || ancho <= 0 || !Rt::IsNumeric(texto.trimmed()))
        return texto;
    return ceros(Rt::Val(texto), ancho);
}

// The codes above the given one that are numbers (stored right-aligned, so they begin with a
// space), in order; a failed query leaves none.
RecordsetPtr codigosNumericosDesde(const QString& desde)
{
    // Stays null if the query throws, so callers test the pointer before using it. With the codes
    // right-aligned by blanks, the text order of the query is the numeric order: a 9 with its
    // extra blank comes before 10.
    RecordsetPtr rs;
    ignora([&] {
        gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > ") +
                                 Q(gExtUtil().LimitaLargo(desde, 25)) +
                                 QStringLiteral(" and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                             rs);
    });
    return rs;
}

// The free code found put in the code field: without a gap, the next number after the last one;
// padded as configured, then the field focused.
void proponeCodigo(ArticuloSuper& a, bool hallado, const QString& ultimoNumero)
{
    // If the scan ended without a gap and the last number was 152, 153 is proposed. With no number
    // read at all, the code field keeps its text and is just padded.
    if (!hallado && !ultimoNumero.isEmpty())
        a.TxtFields[0].Texto = numeroTexto(gExtUtil().ValorCurrency(ultimoNumero) + Currency::fromInt(1));
    a.TxtFields[0].Texto = rellena(a.TxtFields[0].Texto, a.RellenaCodigo, a.AnchoCodigo);
    if (a.Enfoca)
        a.Enfoca(0);
}

} // namespace

void ArticuloSuper::cmdBuscaHuecos_Click()
{
    ignora([&] { gDisplay().CartelInicio(QStringLiteral("Buscando Numero disponible"), true); });
    procesaEventos(*this);
    // Walks the numeric codes in order and looks for the first one that is not its predecessor
    // plus one. With 10001, 10002 and 10005, the step to 10005 expects 10003 and that is the code
    // proposed.
    RecordsetPtr rs = codigosNumericosDesde(QStringLiteral("010000"));
    QString previo, ultimoNumero;
    bool hallado = false;
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QString actual = ValorTexto(*rs, QStringLiteral("IDARTICULO"));
            procesaEventos(*this);
            bool cancelado = false;
            ignora([&] { gDisplay().CartelMostrar(cancelado, previo.trimmed(), actual.trimmed()); });
            // Cancelling closes the notice and the recordset itself, because this way out skips
            // the common ending, and it proposes no code.
            if (cancelado) {
                ignora([&] { gDisplay().CartelCerrar(); });
                gDB().CierraRecordset(rs);
                return;
            }
            if (Rt::IsNumeric(actual.trimmed())) {
                ultimoNumero = actual;
                const Currency siguiente = gExtUtil().ValorCurrency(previo) + Currency::fromInt(1);
                if (!(siguiente == gExtUtil().ValorCurrency(actual))) {
                    TxtFields[0].Texto = numeroTexto(siguiente);
                    // The first row has no predecessor, so its difference is no gap. The text just
                    // written to the field is then provisional: a later gap or proponeCodigo
                    // replaces it.
                    if (!previo.isEmpty()) {
                        hallado = true;
                        break;
                    }
                }
            }
            previo = actual;
        }
    }
    ignora([&] { gDisplay().CartelCerrar(); });
    gDB().CierraRecordset(rs);
    proponeCodigo(*this, hallado, ultimoNumero);
}

void ArticuloSuper::cmdlibre_Click()
{
    // The form is initialised first, so the proposed code lands on an empty form and the search
    // starts with no article loaded. A failure there does not stop the search.
    ignora([&] { Inicializa(); });
    RecordsetPtr rs = codigosNumericosDesde(QStringLiteral("1"));
    QString previo, ultimoNumero;
    bool hallado = false;
    if (rs && rs->isOpen() && rs->recordCount() > 0) {
        for (rs->moveFirst(); !rs->eof() && !hallado; rs->moveNext()) {
            procesaEventos(*this);
            const QString actual = ValorTexto(*rs, QStringLiteral("IDARTICULO"));
            if (Rt::IsNumeric(actual.trimmed())) {
                ultimoNumero = actual;
                const Currency siguiente = gExtUtil().ValorCurrency(previo) + Currency::fromInt(1);
                TxtFields[0].Texto = numeroTexto(siguiente);
                if (!(siguiente == gExtUtil().ValorCurrency(actual)) && !previo.isEmpty()) {
                    ignora([&] {
                        // A gap in the scanned codes is not enough here. The scan covers only
                        // codes that begin with a space, so the candidate is looked up in the
                        // whole table; if it exists, or the lookup throws, the search goes on.
                        if (!gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                 gExtUtil().LimitaLargo(TxtFields[0].Texto.trimmed(), 25),
                                                 QStringLiteral("IDARTICULO"), nullptr, QVariant(8), QString(), true))
                            hallado = true;
                    });
                    if (hallado)
                        break;
                }
            }
            previo = actual;
        }
    }
    gDB().CierraRecordset(rs);
    proponeCodigo(*this, hallado, ultimoNumero);
}

void ArticuloSuper::cmdDV_Click()
{
    Campo* barra = CampoDe(QStringLiteral("CodigoBarra"));
    QString t = barra->Texto.trimmed();
    // A number is turned into twelve digits, a 7 and eleven zero-filled ones, and the check digit
    // then makes thirteen. "12345" gives "700000012345" before that digit. Text that is not
    // numeric keeps its first twelve characters.
    if (Rt::IsNumeric(t))
        t = QStringLiteral("7") + ceros(Rt::Val(t), 11);
    t = t.left(12);
    barra->Texto = t + ModFormato::DigitoEAN(t);
}

void ArticuloSuper::CmdBaseMaestra_Click()
{
    const auto& carga = VentanasRelacionadas::Instalados().CargaRapida;
    if (!carga)
        return;
    VentanasRelacionadas::AltaRapida r;
    // If the window throws, r keeps its empty code and the form stays on its article.
    ignora([&] { r = carga(); });
    // The article saved there is shown, also when the operator left with ESC; with none saved the
    // form keeps the article it held.
    if (!r.CodArtNuevo.trimmed().isEmpty()) {
        // The code is validated exactly as the window returned it, and only afterwards shown
        // without its blanks.
        TxtFields[0].Texto = r.CodArtNuevo;
        ignora([&] { CampoValida(TxtFields[0]); });
        TxtFields[0].Texto = r.CodArtNuevo.trimmed();
    }
    if (Enfoca)
        ignora([&] { Enfoca(0); });
}

void ArticuloSuper::CmdArtSimilares_Click()
{
    if (const auto& similares = VentanasRelacionadas::Instalados().ArticulosSimilares)
        similares(TxtFields[0].Texto.trimmed());
}

void ArticuloSuper::ChkLimpiar_Click()
{
    // The choice is stored as "1" or "0" under a section that starts with gSeccionIni, which keeps
    // it apart from the same setting of other sections.
    ExtIni().GrabaIni(QStringLiteral("ZM400qt.INI"), ModGlobal::gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"),
                      QStringLiteral("Valor"), QString::number(ChkLimpiar != 0 ? 1 : 0));
}
