/*
 * Prints one voucher from its type, number and complement. ImprimirComprobante collects everything
 * in an Impresion and runs a fixed sequence: company formulas, configured printer and copies,
 * report files and selection, destination, then the prints themselves. Later steps read what
 * earlier ones stored, so their order matters. Prints go out through the shared report object,
 * whose destination, printer and formulas stay set between calls. Accounting vouchers leave early
 * and print their journal entries instead, by way of ModContabilidad. Two replaceable hooks supply
 * the list of installed printers and the order-ticket printing.
 */
#include "driver/ImprimirComprobante.h"

#include <QFileInfo>
#include <QPrinterInfo>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtReporte.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModContabilidad.h"
#include "ModEmpresa.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"
#include "words/ImporteEnLetras.h"

namespace ModImprimirComprobante {

namespace {

DB_Dll& DB() { return ModGlobal::gDB(); }
ExtUtil& U() { return gExtUtil(); }
ExtReporte& R() { return gExtReporte(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
bool EnLista(const QString& v, const QStringList& l) { return l.contains(v, Qt::CaseInsensitive); }
QString T(const RecordsetPtr& rs, const QString& campo) { return U().ValorCampoTexto(rs->field(campo)); }

// Holds the replaceable printer list in a function-local static, so it exists on first use
// whatever the initialization order of other units. It starts out empty, and Instaladas then asks
// Qt.
ListaImpresoras& Lista()
{
    static ListaImpresoras l;
    return l;
}
// Same holder pattern as Lista. While the hook is empty, a "Comandera" destination prints nothing.
Comandera& HookComandera()
{
    static Comandera c;
    return c;
}

// A list set through SetListaImpresoras replaces the system's list entirely; the two are not
// merged. For system printers, Qt's location text fills the port field, which ImpresoraDisponible
// may hand back as the detail.
QList<ImpresoraInstalada> Instaladas()
{
    if (Lista())
        return Lista()();
    QList<ImpresoraInstalada> r;
    for (const QPrinterInfo& i : QPrinterInfo::availablePrinters())
        r.append({i.printerName(), i.location()});
    return r;
}

// The operator cancelled at the printer question: nothing more is printed.
struct Cancelado {};

// Report keys of the retention certificates. In a payment print, one of these as ClaveOriginal
// changes which report is looked up and, for PG, also which table columns the selection names.
const QStringList kRetenciones = {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"};

// The state of one print job, passed by reference through the steps. Orden, Seleccion and
// CodigoDestino point at the caller's own variables, so changes made here are seen by the caller,
// and the object must not outlive that call. ClaveOriginal keeps the key as received, because
// ClaveReporte is overwritten once the report is looked up.
struct Impresion {
    QString TC, IdComprobante, IdComplemento, ClaveOriginal, ClaveReporte, OpcionReporte;
    QStringList* Orden = nullptr;
    QString* Seleccion = nullptr;
    int* CodigoDestino = nullptr;
    bool Varios = false, EsStock = false, EsElectronico = false;
    QString Letra;
    // The last element is an empty slot waiting for the next formula; agrega relies on there being
    // at least this one.
    QStringList Formulas{QString()};
    QString nombreEmpresa, cuit, inicio, ingresosBrutos, condIva, lineaDireccion;
    QString formulasEmpresa[4];
    ModReportes::ArchivosCopias Archivos;
    QString impresora, destino;
    int copias = 0;

    // Fills the empty last slot and opens a new one: {""} becomes {"A", ""}, then {"A", "B", ""}.
    // On a list with no elements, last() would be invalid.
    void agrega(const QString& f)
    {
        Formulas.last() = f;
        Formulas.append(QString());
    }
    // Joins a condition to the selection with AND, leaving out the AND when the selection is still
    // blank. Starting from blank, adding X and then Y gives "X AND Y". No parentheses are added,
    // so a condition containing OR has to bring its own.
    void anexa(const QString& c)
    {
        *Seleccion = Seleccion->trimmed().isEmpty() ? *Seleccion + c : *Seleccion + " AND " + c;
    }
};

// Builds the header formulas from the company data and the configuration. The caller's extra
// formulas go in last. It restarts the list, so anything that must survive, such as the footer
// formula, has to be added after this step.
template <class Tratar> void Formulas(Impresion& im, const QStringList& extra, Tratar&& tratar)
{
    // Stays null for types outside the list below and for vouchers not found; DatosEmpresa then
    // receives an empty unit.
    QString unidad;
    const QStringList conUnidad = {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP",
                                   "GF", "TK", "TKFC", "CB", "CBFP", "CBCT", "OPG", "PG", "REC"};
    if (EnLista(im.TC, conUnidad)) {
        RecordsetPtr rs;
        DB().AbrirRecordset("Select UNegocio from v_mv_cpte WHERE TC = " + Q(im.TC) + " AND IDCOMPROBANTE = " + Q(im.IdComprobante), rs);
        if (HayFila(rs))
            unidad = T(rs, QStringLiteral("UNegocio"));
    }
    QString pdv, domicilio;
    // The company data is read in a step of its own with the same handler, separate from the step
    // that runs this whole function.
    RunTreatedStep(tratar, [&] {
        ModEmpresa::DatosEmpresa(unidad, im.nombreEmpresa, im.cuit, im.inicio, im.ingresosBrutos, im.condIva, pdv, domicilio);
    });
    im.lineaDireccion = Cfg("CALLE").trimmed() + " " + Cfg("NUMERO").trimmed() + " (" + Cfg("CPOSTAL").trimmed() + ") " +
                        Cfg("Localidad").trimmed() + " - " + Cfg("PROVINCIA").trimmed() + " Tel:" + Cfg("TELEFONO").trimmed();
    // Back to the single empty slot that agrega needs.
    im.Formulas = {QString()};
    const QString localidad = Cfg("LOCALIDAD"), cpostal = Cfg("CPOSTAL"), telefono = Cfg("TELEFONO").trimmed();
    if (!Igual(im.TC, "IR") && !im.EsStock) {
        im.agrega("NombreEmpresa = '" + im.nombreEmpresa + "'");
        im.agrega("Direccion = '" + im.lineaDireccion + "'");
        im.agrega("Localidad= '" + localidad + "'");
        im.agrega("CodigoPostal= '" + cpostal + "'");
        im.agrega("Telefono= 'Telefono:" + telefono + "'");
    }
    // Stock vouchers get no company formulas and none of the caller's extra ones. The four texts
    // in formulasEmpresa are kept apart from the list because T3 and LQ prints pass them as direct
    // arguments of ImprimeReporte.
    if (!im.EsStock) {
        im.formulasEmpresa[0] = "Direccion = '" + im.lineaDireccion + "'";
        im.formulasEmpresa[1] = " Localidad= '" + localidad + "'";
        im.formulasEmpresa[2] = "CodigoPostal= '" + cpostal + "'";
        im.formulasEmpresa[3] = "Telefono= 'Telefono:" + telefono + "'";
        // T3, IR and these report keys go without the tax condition and tax number lines. The key
        // is tested on ClaveOriginal, as the caller gave it.
        if (!Igual(im.TC, "T3") && !Igual(im.TC, "IR") && !EnLista(im.ClaveOriginal.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"})) {
            const QString desc = DB().DatosTabla(QStringLiteral("TA_CONDIVA"), im.condIva, QStringLiteral("DESCRIPCION"),
                                                 QStringLiteral("Codigo"), 8, QString(), true, false)
                                     .toString();
            im.agrega("Condicion IVA= 'IVA:" + desc + "'");
            im.agrega("CUIT= 'CUIT:" + im.cuit + "'");
        }
        for (const QString& f : extra)
            im.agrega(f);
    }
}

// Chooses the report files and completes the selection according to the voucher type. The stock
// test comes first and returns, so a stock type never reaches the type branches. After that the
// first matching branch wins, and a type that matches none leaves the selection and key as they
// came. It needs Letra and destino filled in and Orden with at least one element.
void ArchivosYSeleccion(Impresion& im)
{
    const QString tipo = im.TC.trimmed();
    const QString tc4 = U().LimitaLargo(im.TC, 4);
    const QString id = im.IdComprobante.trimmed();
    const QString estacion = ModReportes::ClaveEstacion();
    const QString claveLetra = im.TC + "-" + im.Letra;
    // Looks up a report by key: the result replaces ClaveReporte, and the lookup also receives
    // Archivos, from which Copias takes the file of each copy.
    auto nombre = [&](const QString& clave, const QString& est = QString(), const QString& idc = QString()) {
        im.ClaveReporte = ModReportes::NombreReporte(clave, est, &im.Archivos, idc);
    };
    auto cond = [&](const QString& v) { return Q(v); };
    // The work table holds the rows of every station: each print reads its own station's rows.
    const QString deEstaEstacion = "{Aux_MV_CPte.USUARIO} = " + cond(estacion);
    // With several vouchers only the type is filtered here, so the caller's selection must narrow
    // the rest. The first sort field is cleared, which replaces whatever order the caller asked
    // for.
    if (im.EsStock) {
        im.anexa(" {V_MV_STOCK.TC} = " + cond(tc4));
        if (!im.Varios)
            im.anexa("{V_MV_STOCK.IDCOMPROBANTE} = " + cond(id) + " ");
        (*im.Orden)[0].clear();
        nombre(QStringLiteral("STK5"));
        return;
    }
    // The full key of one voucher, limited to this station's work rows. It is left out when Varios
    // is set, since it would cut the print down to a single number.
    const QString voucher = "{V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {V_MV_CPTE.IDCOMPLEMENTO} = " +
                            DB_Dll::SQLValue(im.IdComplemento, QStringLiteral("@")) + " AND {Aux_MV_CPte.USUARIO} = " + cond(estacion);
    if (EnLista(tipo, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC", "REC", "EEFC", "EENC", "EEND"})) {
        im.anexa(" {V_MV_CPTE.TC} = " + cond(tc4));
        if (!im.Varios)
            im.anexa(voucher);
        const bool ot2 = Igual(im.ClaveOriginal.trimmed(), "OT2");
        nombre(claveLetra, QString(), id);
        // The OT2 variant uses the files of the normal key with a 2 before the extension. Dropping
        // four characters removes ".rpt", so "Orden.rpt" becomes "Orden2.rpt". The four copy files
        // change along with ClaveReporte, because Copias prints from them.
        if (ot2) {
            im.ClaveReporte = im.ClaveReporte.left(im.ClaveReporte.size() - 4) + "2.rpt";
            for (int n = 1; n <= 4; ++n)
                im.Archivos[n] = im.Archivos[n].left(im.Archivos[n].size() - 4) + "2.rpt";
        }
    } else if (Igual(tipo, "OP")) {
        im.anexa(" {V_MV_CPTE.TC} = " + cond(tc4));
        if (!im.Varios)
            im.anexa("{V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " ");
        // The station condition stands outside the Varios test, so a print of several vouchers
        // also keeps to this station's rows.
        im.anexa(deEstaEstacion);
        (*im.Orden)[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
        nombre(claveLetra);
    } else if (Igual(tipo, "PE")) {
        (*im.Orden)[0].clear();
        nombre(QStringLiteral("ParteConsumoPE"));
    } else if (Igual(tipo, "IR")) {
        im.anexa(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!im.Varios)
            im.anexa("{V_MV_STOCK.IDCOMPROBANTE} = " + cond(id) + " ");
        (*im.Orden)[0].clear();
        nombre(QStringLiteral("IR-OC"));
    } else if (EnLista(tipo, {"PEC", "PECO", "PEBA", "PEBR"})) {
        // Only PEC follows the configured destination here. CodigoDestino is what carries the
        // printer choice forward, since ImprimirComprobante later sets the report object's
        // destination from it.
        if (Igual(tipo, "PEC")) {
            if (Igual(im.destino, "Impresora")) {
                *im.CodigoDestino = ExtReporte::DestinoImpresora;
                R().Destino = ExtReporte::DestinoImpresora;
            } else {
                R().Destino = ExtReporte::DestinoPantalla;
            }
        }
        // PEC, PECO, PEBA and PEBR are different tickets of the same order, whose rows are stored
        // under type PE. The type therefore selects the report, while the condition asks for PE.
        im.anexa("{V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {V_MV_CPTE.TC} = 'PE'");
        im.anexa(deEstaEstacion);
        nombre(Igual(tipo, "PEC") ? QStringLiteral("COMANDA") : Igual(tipo, "PECO") ? QStringLiteral("COMANDA_COCINA")
               : Igual(tipo, "PEBA") ? QStringLiteral("COMANDA_BAR") : QStringLiteral("COMANDA_BAR2"));
    } else if (Igual(tipo, "T3")) {
        // For one voucher the selection is replaced, not extended: a T3 print reads the OT voucher
        // of that number. For several, the caller's selection is used as it is.
        if (!im.Varios)
            *im.Seleccion = "({v_mv_cpte.tc} = 'OT') and (" + ("{V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " ") + ") AND " +
                            deEstaEstacion;
        nombre(QStringLiteral("RP_MV_3ros"), ModGlobal::gSeccionIni);
    } else if (Igual(tipo, "LQ")) {
        *im.Seleccion = "{V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {V_MV_CPTE.TC} = 'OT' AND " + deEstaEstacion;
        nombre(QStringLiteral("RP_Liq_Com"), ModGlobal::gSeccionIni);
    } else if (EnLista(tipo, {"STK5", "STK7"})) {
        // No condition is added in this branch. With STK5CLIENTE no file is looked up either, and
        // Copias prints ClaveReporte directly.
        if (!Igual(im.ClaveOriginal.trimmed(), "STK5CLIENTE"))
            nombre(claveLetra);
    } else if (Igual(tipo, "OPG")) {
        // Payments and their retention certificates read the rows the payment print data builder
        // marked with this station, one voucher or several.
        im.Seleccion->clear();
        // The selection was just cleared, so this becomes its first condition and whatever the
        // caller passed in is dropped.
        im.anexa("{V_MV_CPTE.TC} = " + cond(tc4));
        if (!EnLista(im.ClaveOriginal, kRetenciones))
            nombre(claveLetra);
        if (!im.Varios)
            im.anexa(" {V_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " and {AUX_MV_CPTE.USUARIO} = " + cond(ModGlobal::gSeccionIni));
        else
            im.anexa("{AUX_MV_CPTE.USUARIO} = " + cond(ModGlobal::gSeccionIni));
    } else if (EnLista(tipo, {"PG", "PGFP"})) {
        im.Seleccion->clear();
        const QString compl_ = DB_Dll::SQLValue(im.IdComplemento, QStringLiteral("@"));
        // Ordinary payments filter on the work table's own columns and use the LiqOPG report.
        // Certificates filter type and number through V_MV_CPTE and look the report up by their
        // own key. Both keep to this station's rows.
        if (!EnLista(im.ClaveOriginal, kRetenciones)) {
            im.anexa("{AUX_MV_CPTE.TC} = " + cond(tc4));
            im.anexa("{AUX_MV_CPTE.USUARIO} = " + cond(ModGlobal::gSeccionIni));
            if (!im.Varios)
                im.anexa(" {AUX_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {AUX_MV_CPTE.IDCOMPLEMENTO} = " + compl_);
            nombre(QStringLiteral("LiqOPG"));
        } else {
            im.anexa("{V_MV_CPTE.TC} = " + cond(tc4));
            if (!im.Varios)
                im.anexa(" {V_MV_CPTE.IDCOMPROBANTE} = " + cond(id));
            im.anexa("{AUX_MV_CPTE.USUARIO} = " + cond(ModGlobal::gSeccionIni));
            nombre(im.ClaveOriginal);
        }
    } else if (EnLista(tipo, {"CB", "CBCT", "CBFP"})) {
        *im.Orden = QStringList{QString()};
        im.anexa(" {AUX_MV_CPTE.TC} = " + cond(tc4));
        im.anexa(" {AUX_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {AUX_MV_CPTE.IDCOMPLEMENTO} = " +
                 DB_Dll::SQLValue(im.IdComplemento, QStringLiteral("@")));
        im.anexa(" {AUX_MV_CPTE.USUARIO} = " + cond(ModGlobal::gSeccionIni));
        (*im.Orden)[0].clear();
        nombre(claveLetra);
    } else if (Igual(tipo, "AutOt")) {
        // AutOt is a print of an OT voucher under another report, so the rows are selected as OT.
        im.anexa(" {V_MV_CPTE.TC} = " + cond(U().LimitaLargo(QStringLiteral("OT"), 4)));
        if (!im.Varios)
            im.anexa(voucher);
        (*im.Orden)[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
        nombre(QStringLiteral("AutOT"));
        // Every copy uses the same form, replacing whatever per-copy files the lookup stored.
        for (int n = 1; n <= 4; ++n)
            im.Archivos[n] = im.ClaveReporte;
    } else if (EnLista(tipo, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        im.anexa("{C_MV_CPTE.IDCOMPROBANTE} = " + cond(id) + " AND {C_MV_CPTE.TC} = " + cond(tipo));
        nombre(claveLetra);
    }
}

// Formats an amount for the footer text. Zero gives an empty string, so a payment kind that was
// not used shows no figure. The dot of the plain text is replaced by the configured decimal mark.
QString Numero(const Currency& c)
{
    if (c.isZero())
        return QString();
    QString t = c.toString();
    t.replace(QLatin1Char('.'), ModImporteEnLetras::SeparadorDecimal());
    return t;
}

// Turns a "name|detail" entry into the report object's printer. It asks the operator for as long
// as the printer cannot be found. A blank entry leaves the name empty, which ImpresoraDisponible
// accepts when at least one printer is installed.
void ResuelveImpresora(const QString& entrada)
{
    QString nombre, detalle;
    if (!entrada.trimmed().isEmpty()) {
        const int p = entrada.indexOf(QLatin1Char('|'));
        // An entry that is not blank must contain the bar; without it the name and detail cannot
        // be told apart, and the step fails with a ProgramError.
        if (p < 0)
            throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("ImprimirComprobante"));
        nombre = entrada.left(p).trimmed();
        detalle = entrada.mid(p + 1).trimmed();
    }
    // Each pass asks for the installed printers again, so one connected while the message is open
    // is found on retry. The name and detail found are copied back only on success; a failed pass
    // leaves the configured ones for the next try.
    for (;;) {
        QString encontrado, det = detalle;
        if (ImpresoraDisponible(nombre, encontrado, det)) {
            nombre = encontrado;
            detalle = det;
            break;
        }
        const int r = MsgBox("La impresora configurada para este comprobante no esta disponible:\n" + nombre +
                                 "\n\nDebe reconfigurarse desde Utilidades > Configuracion de impresion de comprobantes (lo debe hacer un administrador).\n\n"
                                 "Si = Reintentar\nNo = Ver el comprobante en pantalla\nCancelar = No imprimir",
                             MsgBoxStyle::YesNoCancel | MsgBoxStyle::Exclamation, QStringLiteral("No se pudo imprimir el comprobante"));
        if (r == MsgBoxResult::Yes)
            continue;
        // Changing the destination on the shared object affects the rest of the job: Copias tests
        // it before each copy, so later copies go to the screen without asking again.
        if (r == MsgBoxResult::No) {
            R().Destino = ExtReporte::DestinoPantalla;
            nombre.clear();
            detalle.clear();
            break;
        }
        // Cancelling is not an error to be shown. The exception leaves the copy loop and is caught
        // at the end of ImprimirComprobante, so no further copy is printed.
        throw Cancelado{};
    }
    R().ImpresoraNombre = nombre;
    R().ImpresoraDispositivo = nombre;
    R().ImpresoraDetalle = detalle;
}

// The stored path goes through NativePath before the disk is checked. A blank name counts as a
// missing report.
bool ExisteReporte(const QString& r)
{
    return !r.trimmed().isEmpty() && QFileInfo::exists(Paths::NativePath(r));
}

// Copies 1 and 2 have labels of their own; copy 3 and any later one read TRIPLICADO.
QString Etiqueta(int n)
{
    return n == 1 ? QStringLiteral("ORIGINAL") : n == 2 ? QStringLiteral("DUPLICADO") : QStringLiteral("TRIPLICADO");
}

// Reprints an order by sections. Each NPS_IMPRESION_ row pairs a printer, in valor, with a filter,
// in ValorAux, and the lines that pass the filter go to that printer as a print of their own.
// ValorAux has the form "categories|units", each side a comma-separated list. For "1,2|3" a line
// must have category 1 or 2 and its voucher must belong to unit 3. With no rows configured nothing
// is printed.
void SeccionesNP(Impresion& im, const QString& archivo, const QString& etiqueta)
{
    RecordsetPtr cfg;
    DB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"), cfg);
    if (!HayFila(cfg))
        return;
    for (cfg->moveFirst(); !cfg->eof(); cfg->moveNext()) {
        const QString aux = T(cfg, QStringLiteral("ValorAux")).trimmed();
        if (aux.isEmpty() || !aux.contains(QLatin1Char('|')))
            continue;
        // Turns one list into conditions joined by "or". Blank pieces are dropped, so "1,,2" gives
        // two conditions and an empty list gives an empty string.
        auto filtro = [](const QString& lista, const char* campo) {
            QStringList c;
            for (const QString& v : lista.split(QLatin1Char(','))) {
                if (!v.trimmed().isEmpty())
                    c << " " + QLatin1String(campo) + "=" + Q(U().LimitaLargo(v.trimmed(), 4));
            }
            return c.join(QStringLiteral(" or "));
        };
        QString f = filtro(aux.section(QLatin1Char('|'), 0, 0), "idrubro");
        if (!f.isEmpty())
            f = " (" + f + ") ";
        // Takes everything after the first bar. Either side may be empty, in which case only the
        // other one filters; when both are present they must both hold.
        const QString fu = filtro(aux.section(QLatin1Char('|'), 1), "unegocio");
        if (!fu.isEmpty())
            f = f.isEmpty() ? " (" + fu + ") " : f + " and (" + fu + ") ";
        // A value such as "|" has no codes at all. Going on would leave the query below ending in
        // a bare "and".
        if (f.isEmpty())
            continue;
        RecordsetPtr lineas;
        DB().AbrirRecordset("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro  from V_MV_Cpte a "
                            "LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = "
                            "b.IDCOMPLEMENTO  LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=" +
                                Q(im.TC) + " and a.IDCOMPROBANTE=" + Q(im.IdComprobante) + "  and " + f,
                            lineas);
        QStringList articulos;
        for (lineas->moveFirst(); HayFila(lineas) && !lineas->eof(); lineas->moveNext())
            articulos << " {AUX_MV_CPTE.IDARTICULO}=" + Q(T(lineas, QStringLiteral("IDARTICULO")).trimmed()) + " ";
        // A section with no lines in this voucher gets no print and does not ask for its printer.
        if (articulos.isEmpty())
            continue;
        // This overwrites the voucher's printer on the shared object. Copias resolves the
        // voucher's own printer again at the start of each copy, so the next copy does not stay on
        // the section's printer.
        if (R().Destino == ExtReporte::DestinoImpresora)
            ResuelveImpresora(T(cfg, QStringLiteral("valor")));
        // The voucher's selection, restricted to the lines of the section.
        const QString sel = im.Seleccion->trimmed().isEmpty() ? "(" + articulos.join(QStringLiteral(" OR ")) + ")"
                                                               : "(" + *im.Seleccion + ") AND (" + articulos.join(QStringLiteral(" OR ")) + ")";
        // The two halves of the selection are in parentheses because AND binds tighter than OR.
        // Without them, only the first article would be tied to the voucher, and the others would
        // match in any voucher.
        R().ImprimeReporte(archivo, *im.Orden, sel, ModGlobal::gCadenaODBC, QString(), QString(), QString(),
                           "Encabezado = '" + etiqueta + "'");
    }
}

// Prints every copy, choosing the file by copy number and the arguments by voucher type. A missing
// form shows a message and the loop goes on with the next copy.
void Copias(Impresion& im)
{
    const QString tc = im.TC;
    const bool grupoSerie = EnLista(tc, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"});
    const bool porClave = EnLista(im.ClaveOriginal, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"});
    const bool t3 = Igual(tc, "T3") || Igual(tc, "LQ");
    // The form of the previous copy. On screen, forms A, A, B are shown as A, B; on the other
    // destinations all three are printed.
    QString ultimo;
    for (int n = 1; n <= im.copias; ++n) {
        // Resolved anew for each copy, because SeccionesNP may have changed the printer and the
        // operator may have switched the job to the screen.
        if (R().Destino == ExtReporte::DestinoImpresora)
            ResuelveImpresora(im.impresora);
        // The fourth file serves copy 4 and all later ones: copy 6 uses Archivos[4].
        const QString reporte = im.Archivos[qMin(n, 4)];
        if (!t3) {
            // For the keys in porClave a missing copy file does not matter, since ClaveReporte is
            // printed instead.
            if (!ExisteReporte(reporte) && !porClave) {
                MsgBox("No se encuentra el Formulario " + reporte, MsgBoxStyle::Information, QStringLiteral("Atencion"));
            } else if (R().Destino == ExtReporte::DestinoPantalla && !ultimo.isEmpty() &&
                       ultimo.compare(reporte, Qt::CaseInsensitive) == 0) {
                // the same form is not shown twice on the screen
            } else if (grupoSerie) {
                // The serial numbers go as the first sub-report and the observations as the third;
                // the second is left empty.
                R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, {}, {}, {}, {}, {},
                                   QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs"));
            } else if (porClave) {
                R().ImprimeReporte(im.ClaveReporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC);
            } else if (Igual(tc.trimmed(), "OPG") || Igual(tc.trimmed(), "PG")) {
                // Payment orders list the vouchers they cancel only when this setting is "SI".
                // Otherwise the sub-report name is empty and that section is not printed.
                const bool sub = Igual(Cfg(QStringLiteral("ImpresionPagosConSubReporte")).trimmed(), "SI");
                R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, {}, {}, {}, {}, {},
                                   sub ? QStringLiteral("OPGSR") : QString());
            } else if (Igual(tc, "OP")) {
                R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, {}, {}, {}, {}, {},
                                   QStringLiteral("opSub"));
            } else {
                const QString etiqueta = Etiqueta(n);
                // Electronic vouchers reuse the header formulas for other texts: Localidad carries
                // the gross income number, Direccion the start of activities, Encabezado the
                // address line, and CodigoPostal the copy label. Other vouchers put the copy label
                // in Encabezado.
                if (im.EsElectronico)
                    R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC,
                                       "NombreEmpresa='" + im.nombreEmpresa + "'",
                                       "Localidad='Ingresos Brutos: " + im.ingresosBrutos + "'",
                                       "Direccion='Inicio de Actividades: " + im.inicio + "'",
                                       "Encabezado='" + im.lineaDireccion + "'", "CodigoPostal='" + etiqueta + "' ");
                else
                    R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, {}, {}, {},
                                       "Encabezado = '" + etiqueta + "'");
                // The section prints follow every copy of the order and carry that copy's label.
                if (Igual(tc, "NP") && !im.EsElectronico)
                    SeccionesNP(im, reporte, etiqueta);
            }
        } else if (!ExisteReporte(reporte)) {
            MsgBox("No se encuentra el Formulario " + reporte, MsgBoxStyle::Information, QStringLiteral("Atencion"));
        } else {
            // T3 and LQ pass the company lines as direct arguments, taken from formulasEmpresa.
            // They also skip the test for repeated forms, so each copy is shown even on screen.
            R().ImprimeReporte(reporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, "Empresa='" + Cfg("Nombre") + "'",
                               im.formulasEmpresa[0], im.formulasEmpresa[1], im.formulasEmpresa[2], im.formulasEmpresa[3]);
        }
        ultimo = reporte;
    }
}

// Prints the single report the operator chose by name, once, whatever the number of copies. The
// voucher types are told apart much as in Copias, but there is no copy label and no section print.
void UnReporte(Impresion& im)
{
    const QString& r = im.OpcionReporte;
    const QString tc = im.TC;
    if (Igual(tc, "T3") || Igual(tc, "LQ")) {
        if (!ExisteReporte(r))
            MsgBox("No se encuentra el Formulario " + r, MsgBoxStyle::Information, QStringLiteral("Atencion"));
        else
            R().ImprimeReporte(r, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, "Empresa='" + Cfg("Nombre") + "'",
                               im.formulasEmpresa[0], im.formulasEmpresa[1], im.formulasEmpresa[2], im.formulasEmpresa[3]);
        return;
    }
    if (!ExisteReporte(r)) {
        MsgBox("No se encuentra el Formulario " + r, MsgBoxStyle::Information, QStringLiteral("Atencion"));
    } else if (EnLista(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
        R().ImprimeReporte(r, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, {}, {}, {}, {}, {}, QStringLiteral("RP_CPTESER"),
                           QString(), QStringLiteral("RP_CpteObs"));
    } else if (EnLista(im.ClaveReporte, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"})) {
        R().ImprimeReporte(im.ClaveReporte, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC);
    } else if (im.EsElectronico) {
        // A single print has no copy number, so CodigoPostal, which carries the copy label in
        // electronic vouchers, is sent empty.
        R().ImprimeReporte(r, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC, "NombreEmpresa='" + im.nombreEmpresa + "'",
                           "Localidad='Ingresos Brutos: " + im.ingresosBrutos + "'",
                           "Direccion='Inicio de Actividades: " + im.inicio + "'", "Encabezado='" + im.lineaDireccion + "'",
                           QStringLiteral("CodigoPostal='") + "'");
    } else {
        R().ImprimeReporte(r, *im.Orden, *im.Seleccion, ModGlobal::gCadenaODBC);
    }
}

} // namespace

// Installs a new printer list and returns the previous one, so a caller can put it back
// afterwards. The old value is moved out before the new one is stored.
ListaImpresoras SetListaImpresoras(ListaImpresoras lista)
{
    ListaImpresoras a = std::move(Lista());
    Lista() = std::move(lista);
    return a;
}

// Works like SetListaImpresoras, for the order-ticket hook.
Comandera SetComandera(Comandera comandera)
{
    Comandera a = std::move(HookComandera());
    HookComandera() = std::move(comandera);
    return a;
}

// Remote sessions add a suffix such as "(redirected 3)" to a printer's name. Only the last
// parenthesis is examined, and it is cut only if "redir" appears in it: "Caja (redirected 3)"
// gives "Caja", while "Caja (piso 1)" stays whole.
QString NombreImpresoraSinRedireccion(const QString& Nombre)
{
    QString n = Nombre;
    const int p = n.lastIndexOf(QLatin1Char('('));
    if (p >= 0 && n.mid(p).toLower().contains(QLatin1String("redir")))
        n = n.left(p);
    return n.trimmed();
}

// Looks for an installed printer, ignoring case and outer spaces. Detalle is changed only when the
// match needed the redirection suffix removed; otherwise the caller's value stands. A blank name
// is accepted as long as some printer is installed.
bool ImpresoraDisponible(const QString& Nombre, QString& NombreEncontrado, QString& Detalle)
{
    NombreEncontrado = Nombre;
    const QList<ImpresoraInstalada> lista = Instaladas();
    if (Nombre.trimmed().isEmpty())
        return !lista.isEmpty();
    // The exact name is tried over the whole list first, so a printer with the same base name
    // earlier in the list cannot take its place.
    for (const auto& i : lista) {
        if (i.nombre.trimmed().compare(Nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    // The session number in the suffix can change between connections. A configured "Caja
    // (redirected 2)" matches an installed "Caja (redirected 5)", and the installed name and port
    // are returned for use.
    const QString buscado = NombreImpresoraSinRedireccion(Nombre);
    for (const auto& i : lista) {
        if (NombreImpresoraSinRedireccion(i.nombre.trimmed()).compare(buscado, Qt::CaseInsensitive) == 0) {
            NombreEncontrado = i.nombre.trimmed();
            Detalle = i.puerto.trimmed();
            return true;
        }
    }
    return false;
}

// Finds how a voucher was paid: from the voucher to the receipt applied to it, then to that
// receipt's journal entries that have a payment medium. The voucher number is cut by position:
// "000100000123A" is branch "0001", number "00000123" and letter "A".
MediosDePago ObtieneMediosDePagoComprobante(const QString& TC, const QString& IdComprobante)
{
    MediosDePago m;
    const QString recibo = Igual(TC, "FP") ? QStringLiteral("CBFP") : QStringLiteral("CBCT");
    RecordsetPtr ap;
    DB().AbrirRecordset("select * from mv_aplicacion where (tc = " + Q(recibo) + " ) and sucursal_origen = " +
                            Q(IdComprobante.left(4)) + " and numero_origen = " + Q(IdComprobante.mid(4, 8)) +
                            " and letra_origen = " + Q(IdComprobante.mid(12, 1)),
                        ap);
    // With no receipt applied, the result keeps its initial values. Otherwise only the row the
    // recordset stands on is used, so one receipt is read.
    if (!HayFila(ap))
        return m;
    RecordsetPtr rs;
    // The entry's key columns qualified: the account plan has a NUMERO of its own.
    DB().AbrirRecordset("Select cuenta,importe, mediodepago, [DEBE-HABER], ma_cuentas.DESCRIPCION  from mv_asientos INNER JOIN ma_cuentas on "
                        "cuenta = ma_cuentas.codigo where mv_asientos.tc = " + Q(recibo) + " and mv_asientos.sucursal = " +
                            Q(T(ap, "Sucursal")) + " and mv_asientos.numero = " + Q(T(ap, "Numero")) +
                            " and mv_asientos.letra = " + Q(T(ap, "Letra")) + "  and not MedioDePago is null",
                        rs);
    // The first account description seen for each of the four kinds, used to tell whether later
    // rows name the same account.
    QString primera[4];
    for (rs->moveFirst(); HayFila(rs) && !rs->eof(); rs->moveNext()) {
        const QString medio = T(rs, QStringLiteral("mediodepago")).trimmed();
        // Index into the three arrays below, which must keep the same order. A medium other than
        // EF, TJ or CH counts as "others".
        const int k = Igual(medio, "EF") ? 0 : Igual(medio, "TJ") ? 1 : Igual(medio, "CH") ? 3 : 2;
        static const char* const genericos[] = {"EFECTIVO", "TARJETA", "OTROS", "CHEQUE"};
        QString* textos[] = {&m.textoEfectivo, &m.textoTarjeta, &m.textoOtros, &m.textoCheque};
        Currency* totales[] = {&m.efectivo, &m.tarjeta, &m.otros, &m.cheque};
        const QString desc = T(rs, QStringLiteral("DESCRIPCION"));
        // A row whose description equals the first of its kind shows that description; a row that
        // differs puts the generic word in its place. Cards from two different accounts thus read
        // "TARJETA".
        if (primera[k].isEmpty())
            primera[k] = desc;
        *textos[k] = desc.compare(primera[k], Qt::CaseInsensitive) == 0 ? desc : QString::fromLatin1(genericos[k]);
        // Debits add and credits subtract: 1000 on the debit side and 200 on the credit side leave
        // 800 for that kind.
        const Currency imp = U().ValorCurrency(rs->field(QStringLiteral("importe")));
        *totales[k] = Igual(T(rs, QStringLiteral("DEBE-HABER")).trimmed(), "D") ? *totales[k] + imp : *totales[k] - imp;
    }
    return m;
}

// Composes the footer line of an invoice: the payment kinds with their amounts, then the
// configured legend.
QString TextoPieDePagina(const MediosDePago& m, const QString& LeyendaIn)
{
    QString prefijo = QStringLiteral("Su pago: ");
    if ((m.textoEfectivo.trimmed() + m.textoTarjeta.trimmed() + m.textoOtros.trimmed() + m.textoCheque.trimmed()).isEmpty())
        prefijo.clear();
    QString leyenda = LeyendaIn.trimmed();
    if (!leyenda.isEmpty()) {
        // Without amounts the legend stands as it is and the prefix is dropped. With amounts it is
        // set apart by 22 spaces and an arrow, so that it does not read as part of the payment.
        if ((m.efectivo + m.tarjeta + m.otros + m.cheque).isZero())
            prefijo.clear();
        else
            leyenda = QString(22, QLatin1Char(' ')) + "-> (" + leyenda + ")";
    }
    return prefijo + m.textoEfectivo + " " + Numero(m.efectivo) + " " + m.textoTarjeta + " " + Numero(m.tarjeta) + " " +
           m.textoOtros + " " + Numero(m.otros) + m.textoCheque + " " + Numero(m.cheque) + leyenda;
}

void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const QString& Periodo, bool CCosto,
                    bool EnPantalla, bool Formato80mm)
{
    ModContabilidad::ImprimeAsiento(TC, Sucursal, Numero, Letra, MesOperativo, NroAsiento, QVariant(Periodo), CCosto,
                                    EnPantalla, Formato80mm);
}

// Registers the function that carries out ModContabilidad's print requests. It works on the same
// shared object as voucher prints, so the destination and formulas it sets remain there
// afterwards.
void InstalaImpresionAsientos()
{
    // The accounting helpers hand their entry print to the report printing object.
    ModContabilidad::SetImpresorReportes([](const ModContabilidad::PedidoReporte& p) {
        ExtReporte& r = R();
        r.Destino = p.Destino == ModContabilidad::PedidoReporte::DestinoImpresora ? ExtReporte::DestinoImpresora
                                                                                  : ExtReporte::DestinoPantalla;
        r.OpcionImpresion = p.OpcionImpresion;
        // An empty last element is added, giving the same list shape that Impresion keeps for
        // voucher prints.
        QStringList formulas = p.TextosFormula;
        formulas << QString();
        int n = 0;
        r.AsignaFormulas(formulas, n);
        QStringList orden{QString()};
        // value(n) returns an empty string when the list is shorter, so a request may bring fewer
        // than three sub-reports, or no formula.
        r.ImprimeReporte(p.Reporte, orden, p.Seleccion, p.CadenaODBC, p.Formulas.value(0), {}, {}, {}, {},
                         p.SubReportes.value(0), p.SubReportes.value(1), p.SubReportes.value(2));
        r.FijaOpcionFinal(p.OpcionFinal);
    });
}

// Prints the journal entries of a voucher on screen. An entry has several lines; the GROUP BY
// reduces them to one row for each entry number, month and period, so each entry is printed once
// and not once per line.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool CCosto)
{
    const QString suc = IdComprobante.left(4), num = IdComprobante.mid(4, 8), letra = IdComprobante.mid(12, 1);
    RecordsetPtr rs;
    DB().AbrirRecordset("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM @ADMIN_MV_ASIENTOS "
                        "with(nolock) WHERE TC=" + Q(TC) + " AND SUCURSAL=" + Q(suc) + " AND NUMERO=" + Q(num) +
                            " AND LETRA=" + Q(letra) + " AND FECHA=" + Q(Fecha) +
                            " GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO",
                        rs);
    for (rs->moveFirst(); HayFila(rs) && !rs->eof(); rs->moveNext())
        ImprimeAsiento(TC, suc, num, letra, T(rs, QStringLiteral("Mes_Operativo")), T(rs, QStringLiteral("numero asiento")),
                       T(rs, QStringLiteral("Periodo")), CCosto, true, false);
    DB().CierraRecordset(rs);
}

// Runs the whole print. Orden, Seleccion, CodigoDestino and EsContable are in-out: the caller gets
// back the values actually used. CodigoDestino at -1 asks for the configured destination.
void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         QString ClaveReporte, QStringList& Orden, QString& Seleccion, const QStringList& FormulasExtra,
                         int& CodigoDestino, bool VariosComprobantes, const QString& FechaComprobante,
                         const QString& OpcionReporte, bool& EsContable, bool UnaCopia)
{
    auto tratar = [](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("ImprimirComprobante")); };
    Impresion im;
    im.TC = TC;
    im.IdComprobante = IdComprobante;
    // A blank complement becomes "0", the value then compared in the selections.
    im.IdComplemento = IdComplemento.trimmed().isEmpty() ? QStringLiteral("0") : IdComplemento;
    im.ClaveOriginal = ClaveReporte;
    im.ClaveReporte = ClaveReporte;
    im.OpcionReporte = OpcionReporte;
    im.Orden = &Orden;
    // ArchivosYSeleccion writes to element 0 without checking, so the list must not be empty.
    if (Orden.isEmpty())
        Orden << QString();
    im.Seleccion = &Seleccion;
    im.CodigoDestino = &CodigoDestino;
    im.Varios = VariosComprobantes;
    try {
        // The flag is only ever raised here: a caller that passes true gets the accounting print
        // even if the type is not found in the table.
        RunTreatedStep(tratar, [&] {
            if (DB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("CODIGO"), nullptr, 8,
                                   "CODIGO=" + Q(TC) + " AND SISTEMA='CONTABLE'", true) ||
                Igual(TC, "NCPE") || Igual(TC, "RN"))
                EsContable = true;
        });
        RunTreatedStep(tratar, [&] {
            im.EsStock = DB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("CODIGO"), nullptr, 8,
                                            "CODIGO=" + Q(TC) + " AND SISTEMA='STOCK'", true);
        });
        if (EsContable) {
            RunTreatedStep(tratar, [&] {
                ImprimeAsientosComprobante(TC, IdComprobante, FechaComprobante,
                                           Igual(OpcionReporte, "Asientos con Centro de Costo"));
            });
            return;
        }
        RunTreatedStep(tratar, [&] { Formulas(im, FormulasExtra, tratar); });
        // The letter is the 13th character; a shorter number gives an empty letter.
        im.Letra = IdComprobante.mid(12, 1);
        // A PEC ticket uses the printer set up for PE.
        RunTreatedStep(tratar, [&] {
            int lineas = 0;
            ModReportes::ObtieneImpresoraComprobante(Igual(TC, "PEC") ? QStringLiteral("PE") : TC, im.Letra, im.impresora,
                                                     im.copias, lineas, im.destino, QString());
        });
        // An electronic voucher takes its number of copies from its own setting, replacing the
        // printer's. A blank or zero setting prints one copy.
        RunTreatedStep(tratar, [&] {
            if (DB().ExisteEnTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), TC, QStringLiteral("TC"), nullptr, 8,
                                   " TC=" + Q(TC) + " AND IDCOMPROBANTE=" + Q(IdComprobante), true)) {
                // a whole number of 16 bits, halves to the even neighbour
                im.copias = Rt::CInt(QVariant::fromValue(U().ValorCurrency(Cfg(QStringLiteral("copias_efactura")))));
                if (im.copias == 0)
                    im.copias = 1;
                im.EsElectronico = true;
            }
        });
        // Placed after both sources of the copy count so that it overrides them.
        if (UnaCopia)
            im.copias = 1;
        // Must follow the printer lookup, because the PEC branch reads the configured destination,
        // and must follow the letter, which is part of the report keys.
        RunTreatedStep(tratar, [&] { ArchivosYSeleccion(im); });
        // Added now because the list is handed to the report object in the next step; later
        // additions would not reach the print.
        RunTreatedStep(tratar, [&] {
            if (Igual(TC, "FC") || Igual(TC, "FP"))
                im.agrega("PieDePagina = '" +
                          TextoPieDePagina(ObtieneMediosDePagoComprobante(TC, IdComprobante), Cfg(QStringLiteral("LEYENDACOMPROBANTES"))) +
                          "'");
        });
        // Printing: the formulas, destination and printer, the special destinations, the copies.
        RunTreatedStep(tratar, [&] {
            int n = 0;
            R().AsignaFormulas(im.Formulas, n);
        });
        RunTreatedStep(tratar, [&] {
            // Only -1 is replaced; a destination chosen by the caller stays. A configured text
            // that is none of these leaves -1, which the next test turns into the screen.
            if (CodigoDestino == -1) {
                if (Igual(im.destino, "Pantalla") || Igual(im.destino, "Ninguno"))
                    CodigoDestino = ExtReporte::DestinoPantalla;
                else if (Igual(im.destino, "Impresora"))
                    CodigoDestino = ExtReporte::DestinoImpresora;
                else if (Igual(im.destino, "E-M@ail"))
                    CodigoDestino = ExtReporte::DestinoCorreo;
            }
            if (CodigoDestino == -1)
                CodigoDestino = 0;
            R().Destino = CodigoDestino;
            // Resolving the printer here puts the question to the operator before anything is
            // printed. Copias asks again only if the printer is missing at that moment.
            if (R().Destino == ExtReporte::DestinoImpresora)
                ResuelveImpresora(im.impresora);
        });
        if (im.copias == 0)
            im.copias = 1;
        RunTreatedStep(tratar, [&] {
            // With this setting nothing is printed from here.
            if (Igual(im.destino, "Selectivo"))
                return;
            // This text is compared exactly, capitals and colon included. Only the executable
            // named here goes on to print; in any other the voucher stops at this point.
            if (im.destino == QLatin1String("Controlador Fiscal:") &&
                ModGlobal::NombreEjecutable().compare(QLatin1String("Solvik"), Qt::CaseInsensitive) != 0)
                return;
            // The ticket hook takes the place of the report print. Types beginning with PE are all
            // sent as PE, and the last two arguments tell them apart: the fourth is true for PECO,
            // the fifth for PEBA or PEBR. A plain PE has both false.
            if (im.destino.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
                const bool pe = TC.left(2).compare(QLatin1String("PE"), Qt::CaseInsensitive) == 0;
                if (HookComandera())
                    HookComandera()(pe ? QStringLiteral("PE") : TC, IdComprobante, im.destino, pe && Igual(TC, "PECO"),
                                    pe && (Igual(TC, "PEBA") || Igual(TC, "PEBR")));
                return;
            }
            if (OpcionReporte.trimmed().isEmpty() || Igual(OpcionReporte.trimmed(), "Todos"))
                Copias(im);
            else
                UnReporte(im);
        });
        // Reached also when the step above returned without printing, but not after an accounting
        // print or a cancellation.
        R().FijaOpcionFinal(30);
    } catch (const StepAbandoned&) {
    } catch (const Cancelado&) {
    }
}

} // namespace ModImprimirComprobante
