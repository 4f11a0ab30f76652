/*
 * Fills the work table Aux_MV_Cpte with the typed rows a voucher print reads, and AUX_MV_CPTEQR
 * with a row of images per voucher. GeneraAuxiliarComprobantes turns the request into a WHERE,
 * reads V_MV_CPTE and builds a Contexto for each voucher, which the Agrega and Actualiza functions
 * take as input. Rows are read back by ID, so insert order is print order, and the updates come
 * last because they write to rows already there. Statements built field by field share the global
 * list ModSQL::gCamposSQL, and the steps run inside Paso, so one that fails leaves the others
 * standing.
 */
#include "printdata/GeneraAuxiliar.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "words/ImporteEnLetras.h"
#include "ModConfiguracion.h"
#include "ModCuentas.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "reports/ModReportes.h"
#include "ModSQL.h"
#include "Operator.h"
#include "Paths.h"
#include "TextoNumero.h"

namespace ModGeneraAuxiliar {

namespace {

FabricaQR& Fabrica()
{
    // A local static is built on the first call, so a factory can be registered during start-up
    // whatever the order of static initialisation. It starts out empty, and AgregaFilaQR tests for
    // that before calling it.
    static FabricaQR f;
    return f;
}

DB_Dll& DB() { return ModGlobal::gDB(); }
ExtUtil& U() { return gExtUtil(); }
QString QV(const QVariant& v) { return DB_Dll::SQLValue(v, QStringLiteral("'")); }
// Unlike QV it passes the @ mark; it is used where a value goes in as a number, such as
// IdComplemento or CANTIDAD_ORIGEN.
QString N(const QVariant& v) { return DB_Dll::SQLValue(v, QStringLiteral("@")); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
// Blanks and case don't matter, so " si " counts as yes; an empty setting, or any other word,
// counts as no.
bool EsSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }
QString T(const RecordsetPtr& rs, const QString& campo)
{
    // A column the view doesn't have reads as empty text instead of failing, so the caller can't
    // tell a missing column from an empty one.
    return rs->hasField(campo) ? U().ValorCampoTexto(rs->field(campo)) : QString();
}
QVariant V(const RecordsetPtr& rs, const QString& campo)
{
    // A missing column gives an invalid QVariant, for which isNull() is true;
    // AgregaPendientesOrigen relies on that to stop early.
    return rs->hasField(campo) ? rs->field(campo) : QVariant();
}
Currency Cur(const QString& t) { return U().ValorCurrency(t); }
QString Fmt(const Currency& c) { return ModFormato::FmtMoneda(c, -1, false, 0); }

// Every step of the builder runs on its own: an error skips the step, silently.
template <class F> void Paso(F&& f)
{
    // A return inside the lambda ends this step alone, not the function or loop around it.
    // Whatever the step assigned before it threw stays assigned, so variables meant to outlive a
    // failure are declared outside with a usable default.
    try {
        f();
    } catch (...) {
    }
}

// One voucher being printed.
struct Contexto {
    QString tc;            // fitted to 4 characters
    // Cut from the voucher's IdComprobante by position: 4, 8 and 1 characters.
    QString puntoVenta, numero, letra, complemento;
    // Selects from the source views; condicionFilas() is its counterpart for the work table, which
    // also needs the station.
    QString filtro;        // " WHERE TC = ... AND IDCOMPROBANTE = ... AND IDCOMPLEMENTO = n"
    QString cae;
    bool esFacturaCredito = false;
    // "1" is the local currency: it prints as Pesos in the amount in words and as PES in the QR
    // data.
    QString moneda = QStringLiteral("1");
    QString textoImporte;
    // When set, the print is about one task: the header, supplies, other concepts and page foot
    // are left out and the task query is narrowed to this id.
    QString idTarea;
    // Height of a title band in rows, as FilasBanda lays it out.
    int lineasTitulo = 3;
    bool entregadoMostrador = false;
    // "NO", "IZ" or "CE", as LadoLogo returns it.
    QString ladoLogo = QStringLiteral("NO");
    RecordsetPtr fila;     // the voucher's own row

    QString id() const { return puntoVenta + numero + letra; }
    // The key values of every row: Usuario, TC, IdComprobante, IdComplemento.
    QString claves() const
    {
        // The order must match the four columns that open the INSERT lists using it. The
        // complement goes in here as quoted text, while the field-by-field inserts pass it through
        // N.
        return Q(ModReportes::ClaveEstacion()) + "," + Q(tc) + "," + Q(id()) + "," + Q(complemento);
    }
    QString condicionFilas() const
    {
        // Matches every row this station holds for the voucher, so an UPDATE with it also reaches
        // rows kept from an earlier call that ran with the same key.
        return " WHERE USUARIO = " + Q(ModReportes::ClaveEstacion().trimmed()) + " AND TC = " +
               Q(U().LimitaLargo(tc, 4)) + " AND IDCOMPROBANTE = " + Q(id()) + " AND IDCOMPLEMENTO = " + N(complemento);
    }
};

void Ejecuta(const QString& sql)
{
    // The outcome is not looked at; code that has to know whether the statement worked calls DB()
    // itself and reads FalloUltimaSentencia, as AgregaInsumos does.
    DB().EjecutaConsultaSQL(sql);
}

void AgregaLineaBlanca(const Contexto& c)
{
    // Tipo '3' is a row with keys and no text, the filler above and below a band's title.
    Ejecuta("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo) VALUES (" + c.claves() + ",'3')");
}

void AgregaBandaTitulo(const Contexto& c, const QString& titulo)
{
    const QStringList filas = FilasBanda(c.lineasTitulo);
    for (const QString& f : filas) {
        // Each row of the band is a step of its own, so a failed insert costs one row and not the
        // rest of the band.
        Paso([&] {
            if (f == QLatin1String("M"))
                Ejecuta("INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES (" +
                        c.claves() + ",'M'," + Q(titulo) + ")");
            else
                AgregaLineaBlanca(c);
        });
    }
}

QString PrimeraObservacion(const Contexto& c, const char* tipo, bool* hay)
{
    RecordsetPtr rs;
    // ORDER BY ID makes the first row the oldest one. The type is put between quotes as it stands,
    // so callers must pass a plain constant such as "EN" or "PP".
    DB().AbrirRecordset("SELECT * FROM V_MV_CPTE_Observ " + c.filtro + " AND Tipo_Obs = '" + QLatin1String(tipo) + "' ORDER BY ID", rs);
    *hay = HayFila(rs);
    // The flag tells "no observation" from "an observation with empty text", which both return an
    // empty string.
    return *hay ? T(rs, QStringLiteral("Observacion")) : QString();
}

void AgregaObservacionEncabezado(const Contexto& c)
{
    if (!c.idTarea.isEmpty())
        return;
    bool hay = false;
    const QString obs = PrimeraObservacion(c, "EN", &hay);
    // Without a header observation a "." is stored. The row goes in either way, so a voucher with
    // no lines at all still has a row for the later UPDATEs to fill.
    Ejecuta("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) VALUES (" + c.claves() +
            ",''," + Q(hay ? obs : QStringLiteral(".")) + ")");
}

QByteArray LeeArchivo(const QString& ruta)
{
    QFile f(Paths::NativePath(ruta));
    // An empty path, a file that can't be opened and a file of no bytes all give the same empty
    // array, which the caller treats as "no image".
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString SoloDigitos(QString t)
{
    // Takes out hyphens, blanks and slashes and nothing else: "20-1234 5678/9" becomes
    // "20123456789", while a dot or a letter would stay.
    t.remove(QLatin1Char('-')).remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
    return t;
}

// The number with `enteros` integer digits and `decimales` decimal digits, no separator, the
// decimals past those cut off: from the program's own text of the number ("1050.123456").
QString NumeroFijo(const QString& texto, int enteros, int decimales)
{
    // The sign is set aside first, otherwise the padding zeros would land in front of it. It is
    // added back outside the fixed width, so a negative number is one character longer.
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QString t = negativo ? texto.mid(1) : texto;
    const int p = t.indexOf(QLatin1Char('.'));
    const QString ent = p < 0 ? t : t.left(p);
    // Zeros are appended before the cut, so short and long decimals both end at the exact length:
    // for two places "5" becomes "50" and "129" becomes "12", cut and not rounded.
    const QString dec = ((p < 0 ? QString() : t.mid(p + 1)) + QString(decimales, QLatin1Char('0'))).left(decimales);
    // With 13 and 2 digits "1050.5" gives "0000000001050" plus "50", that is "000000000105050".
    // rightJustified pads but doesn't shorten, so a longer integer part is kept whole.
    return (negativo ? QStringLiteral("-") : QString()) + ent.rightJustified(enteros, QLatin1Char('0')) + dec;
}
QString NumeroFijo(const Currency& valor, int enteros, int decimales) { return NumeroFijo(valor.toString(4), enteros, decimales); }
// A rate is read as the number it is stored, not through an amount's four decimals.
QString NumeroFijo(double valor, int enteros, int decimales)
{
    // Nine decimals are written and the caller takes six, so a rate of 1050.123456 comes out as
    // "0000000001050123456".
    return NumeroFijo(TextoNumero::Escribe(valor, 'f', 9), enteros, decimales);
}

void AgregaFilaQR(const Contexto& c)
{
    // Declared outside the step that fills them: if the QR can't be made, the result stays empty
    // and the row is still written, without the images.
    QString rutaQR, resultadoQR;
    // A column that is no date type is read from its first ten characters as yyyy-MM-dd. If that
    // fails too the date is invalid and the AFIP image is kept below.
    const QDate fecha = V(c.fila, QStringLiteral("Fecha")).toDate().isValid()
                            ? V(c.fila, QStringLiteral("Fecha")).toDate()
                            : QDate::fromString(T(c.fila, QStringLiteral("Fecha")).left(10), QStringLiteral("yyyy-MM-dd"));
    Paso([&] {
        // With no factory installed, or one that returns nothing, the print goes on without a QR.
        if (!Fabrica())
            return;
        std::unique_ptr<GeneradorQR> qr = Fabrica()();
        if (!qr)
            return;
        // The generator is destroyed at the end of this step but its file is read in the last one,
        // so the file has to outlive the object.
        rutaQR = qr->CrearArchivo();
        QString moneda = c.moneda.trimmed();
        // An empty or "0" currency counts as the local one, which needs no look-up of a rate.
        if (moneda.isEmpty() || moneda == QLatin1String("0"))
            moneda = QStringLiteral("1");
        QVariant cotizacion = 1;
        // Takes the last quote (highest ID) of the voucher's own day. The column name comes from
        // the currency code, so currency "2" reads MONEDA2. With no quote that day, no such column
        // or a failed query the rate stays 1.
        if (moneda != QLatin1String("1")) {
            Paso([&] {
                RecordsetPtr rs;
                const QString dia = DB_Dll::SQLValue(QDateTime(fecha, QTime(0, 0)), QStringLiteral("'"));
                DB().AbrirRecordset("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = " + dia +
                                        " AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = " +
                                        dia + " )",
                                    rs);
                if (HayFila(rs) && rs->hasField("MONEDA" + moneda))
                    cotizacion = NumeroFijo(U().ValorDouble(rs->field("MONEDA" + moneda)), 13, 6);
            });
        }
        // The values travel by position, so their order is part of the agreement with
        // GenerarImagen. Voucher numbers go as integers, "00000012" as 12, and the amount as fixed
        // digits, 1050.50 as "000000000105050".
        const QVariantList valores = {1,
                                      fecha.toString(QStringLiteral("yyyy-MM-dd")),
                                      SoloDigitos(Cfg(QStringLiteral("CUIT")).trimmed()),
                                      c.puntoVenta.toLongLong(),
                                      0,
                                      c.numero.toLongLong(),
                                      NumeroFijo(Cur(T(c.fila, QStringLiteral("Importe"))), 13, 2),
                                      moneda == QLatin1String("1") ? QStringLiteral("PES") : QStringLiteral("DOL"),
                                      cotizacion,
                                      0,
                                      SoloDigitos(T(c.fila, QStringLiteral("DOCUMENTONUMERO"))),
                                      QStringLiteral("A"),
                                      c.cae};
        resultadoQR = qr->GenerarImagen(valores);
    });
    QString imagenOrganismo = QStringLiteral("AFIP.PNG");
    // The image depends on the voucher's date, not on today's, so a reprint of an old voucher
    // keeps the old one. When the setting is empty the default is used and also saved, so the next
    // run reads it from the configuration.
    Paso([&] {
        QString inicio = Cfg(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
        if (inicio.isEmpty()) {
            inicio = QStringLiteral("01/12/2024");
            ModConfiguracion::GrabaCfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio, QString(), false,
                                       QStringLiteral("DATOS"), true, false);
        }
        const QDate d = QDate::fromString(inicio, QStringLiteral("d/M/yyyy"));
        // The start day itself already gets ARCA.PNG and the day before it gets AFIP.PNG. If
        // either date can't be read, AFIP.PNG stays.
        if (d.isValid() && fecha.isValid() && !(d > fecha))
            imagenOrganismo = QStringLiteral("ARCA.PNG");
    });
    imagenOrganismo = Paths::AgregaBarra(Paths::CarpetaPrograma()) + imagenOrganismo;
    QString logo;
    Paso([&] {
        // The file name is joined straight onto the setting, so RutaImagenes has to end in its own
        // separator.
        logo = ModFormato::RutaAbsoluta(Cfg(QStringLiteral("RutaImagenes")).trimmed() + "logo.jpg");
        // An empty path from here on means "no logo" and turns muestra_logo into "NO", whatever
        // the side settings say.
        if (!ModFechas::ExisteArchivo(Paths::NativePath(logo)))
            logo.clear();
    });
    Paso([&] {
        // Clears by voucher and not by station, so the new row replaces the one any station left
        // for the same type and number.
        Ejecuta("DELETE AUX_MV_CPTEQR WHERE TC = " + Q(c.tc) + " AND IDCOMPROBANTE = " + Q(c.id()));
        const QString muestra = logo.isEmpty() ? QStringLiteral("NO") : c.ladoLogo;
        // The generator's returned text is the sign of success. The tax office's image goes only
        // with a QR, so neither file is read without it.
        const bool hayQR = !resultadoQR.trimmed().isEmpty();
        const QByteArray qr = hayQR ? LeeArchivo(rutaQR) : QByteArray();
        const QByteArray organismo = hayQR ? LeeArchivo(imagenOrganismo) : QByteArray();
        const QByteArray bytesLogo = (!logo.isEmpty() && muestra != QLatin1String("NO")) ? LeeArchivo(logo) : QByteArray();
        RecordsetPtr rs;
        // TOP 0 brings the columns without any row; it is opened just to add one, so the image
        // bytes go in as field values and not inside an SQL text.
        DB().AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), rs, nullptr, 2, 3);
        rs->addNew();
        rs->setField(QStringLiteral("Usuario"), ModGlobal::gSeccionIni);
        rs->setField(QStringLiteral("TC"), c.tc);
        rs->setField(QStringLiteral("IdComprobante"), c.id());
        rs->setField(QStringLiteral("muestra_logo"), muestra);
        // A missing image is stored as an empty string, while LOGO_EMPRESA below is simply not set
        // when there are no bytes.
        rs->setField(QStringLiteral("QR_AFIP"), qr.isEmpty() ? QVariant(QString()) : QVariant(qr));
        rs->setField(QStringLiteral("IMG_AFIP"), organismo.isEmpty() ? QVariant(QString()) : QVariant(organismo));
        if (!bytesLogo.isEmpty())
            rs->setField(QStringLiteral("LOGO_EMPRESA"), bytesLogo);
        rs->update();
    });
}

// The lot, dispatch text and summary of one supply line.
struct Lotes {
    // Three forms of the same lots: the short text that ends up in the 'ZZ' summary, the longer
    // one printed in Columna8, and the bare key that AgregaFilaDespacho looks up.
    QString textoLote, textoDespacho, claveDespacho;
};

Lotes LotesDeLinea(const Contexto& c, const RecordsetPtr& rs)
{
    Lotes l;
    QString nroLote = T(rs, QStringLiteral("Nro_Lote"));
    // A separate copy goes into the call, so nroLote stays as read from the row for the credit
    // note case and the fallback below.
    QString lista = nroLote;
    l.textoLote = ModCuentas::Cuenta_Series_Lotes(lista, T(rs, QStringLiteral("Nro_Serie")));
    l.textoDespacho = l.textoLote;
    // A credit note shows the lots as stored, less the separators. textoDespacho was copied before
    // this and keeps the calculated text.
    if (Igual(c.tc, "nc")) {
        l.textoLote = nroLote;
        l.textoLote.remove(QLatin1Char('|')).remove(QChar(0xFF));
    }
    // The cut to 50 comes after textoDespacho was copied, so the dispatch search below still uses
    // the full text.
    if (l.textoLote.trimmed().size() > 50)
        l.textoLote = U().CortaTexto(l.textoLote.trimmed(), 50);
    // Taken before the texts of the dispatch are added; with them in it the later search by
    // NroLote would find nothing.
    l.claveDespacho = l.textoDespacho.trimmed();
    if (!l.textoDespacho.trimmed().isEmpty()) {
        RecordsetPtr d;
        DB().AbrirRecordset(" select * from stk_despachos where ltrim(rtrim(NroLote)) = " + Q(l.textoDespacho.trimmed()), d);
        if (HayFila(d)) {
            // For lot "L25" controlled by "QA" with description "Chile" the text becomes "L25
            // /QA/Orig.Chile", provided the normalising calls change nothing. An empty field
            // leaves out its own part.
            QString t = l.textoDespacho.trimmed();
            if (!T(d, QStringLiteral("ControladoPor")).trimmed().isEmpty())
                t += " /" + T(d, QStringLiteral("ControladoPor")).trimmed();
            if (!T(d, QStringLiteral("Descripcion")).trimmed().isEmpty())
                t = t.trimmed() + "/Orig." + U().NormalizaDescripcion(T(d, QStringLiteral("Descripcion"))).trimmed();
            l.textoDespacho = U().NormalizaTexto(t);
        }
        DB().CierraRecordset(d);
    }
    // Nothing calculated and no dispatch found: the line shows its stored lot number as it is.
    if (l.textoDespacho.trimmed().isEmpty())
        l.textoDespacho = nroLote;
    return l;
}

void AgregaFilaDespacho(const Contexto& c, const QString& clave)
{
    // A lone "|" is a separator with no lot around it, so it counts as empty and no search is
    // made.
    QString k = clave.trimmed();
    if (k == QLatin1String("|"))
        k.clear();
    if (k.isEmpty())
        return;
    RecordsetPtr d;
    DB().AbrirRecordset(" select * from stk_despachos where ltrim(rtrim(NroLote)) = " + Q(k), d);
    if (HayFila(d)) {
        const QString texto = U().NormalizaTexto(k + " - " + U().NormalizaDescripcion(T(d, QStringLiteral("ControladoPor"))).trimmed() +
                                                 " Orig." + T(d, QStringLiteral("Descripcion")).trimmed());
        RecordsetPtr e;
        // Several lines can use the same lot. The finished text is looked up among this voucher's
        // 'XX' rows first, so a dispatch is listed once however many lines refer to it.
        DB().AbrirRecordset("select ID from Aux_MV_Cpte where Usuario = " + Q(ModReportes::ClaveEstacion()) + " and TC = " +
                                Q(c.tc) + " and IdComprobante = " + Q(c.id()) + " and IdComplemento = " + N(c.complemento) +
                                " and Tipo = 'XX' and SECCION = " + Q(texto),
                            e);
        if (!HayFila(e))
            Ejecuta("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (" + c.claves() +
                    ",'XX'," + Q(texto) + ")");
    }
    DB().CierraRecordset(d);
}

void AgregaInsumos(const Contexto& c)
{
    if (!c.idTarea.isEmpty())
        return;
    QString resumen;
    RecordsetPtr rs;
    DB().AbrirRecordset("SELECT * FROM V_MV_CPTEINSUMOS " + c.filtro + " ORDER BY ID", rs);
    if (HayFila(rs)) {
        const QString tipo = c.tc.trimmed();
        // PR and OT announce work still to be done, so their title says "a Utilizar"; the other
        // types say "Utilizados".
        AgregaBandaTitulo(c, Igual(tipo, "PR") || Igual(tipo, "OT") ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                                                     : QStringLiteral("Insumos - Materiales Utilizados - Productos"));
        const QString condicionIva = T(c.fila, QStringLiteral("CondicionIva"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Lotes l;
            // A failure here leaves l empty, and the line is still printed, without its lots.
            Paso([&] { l = LotesDeLinea(c, rs); });
            resumen += " " + l.textoLote.trimmed();
            Paso([&] {
                const bool roba = EsSi(Cfg(QStringLiteral("RobaIvaProforma")));
                const QString importe = T(rs, QStringLiteral("Importe")), sinIva = T(rs, QStringLiteral("Importe_S_IVA"));
                const QString alic = T(rs, QStringLiteral("AlicIVA")), total = T(rs, QStringLiteral("Total"));
                Currency unitario = Cur(importe), totalImp = Cur(total);
                // The price is raised only when it doesn't hold the tax yet: 100.00 at 21 becomes
                // 100 + 100 * 21 / 100 = 121.00. Unit price and total change together, while
                // Columna7 keeps the stored net price.
                if (SumaIvaAlPrecio(T(rs, QStringLiteral("TC")), T(rs, QStringLiteral("IdComprobante")), importe, sinIva, alic,
                                    condicionIva, roba)) {
                    const Currency a = Cur(alic);
                    unitario = unitario + unitario * a / Currency::fromInt(100);
                    totalImp = totalImp + totalImp * a / Currency::fromInt(100);
                }
                QString descripcion = T(rs, QStringLiteral("Descripcion")).trimmed();
                const Currency entregado = Cur(T(rs, QStringLiteral("EntregadoMostrador")));
                if (c.entregadoMostrador && entregado.raw() > 0)
                    descripcion += " *** ENTREGADO : " + ModFormato::FmtNumero(V(rs, QStringLiteral("EntregadoMostrador"))) + " ***";
                descripcion.remove(QLatin1Char('\''));
                QString serie = T(rs, QStringLiteral("Nro_Serie"));
                serie.remove(QLatin1Char('|'));

                // The list is global and shared with the other builders, so it is emptied for each
                // row, and nothing called before ArmaValoresSQL may refill it.
                auto& p = ModSQL::gCamposSQL;
                p.clear();
                // Takes a finished SQL literal: the caller has already passed the value through Q,
                // N or QV.
                auto agrega = [&](const char* campo, const QString& valor) { p.append({QString::fromLatin1(campo), valor}); };
                agrega("Usuario", Q(ModReportes::ClaveEstacion()));
                agrega("TC", Q(c.tc));
                agrega("IdComprobante", Q(c.id()));
                agrega("IdComplemento", N(c.complemento));
                agrega("Tipo", Q(QStringLiteral("IN")));
                agrega("Columna1", Q(T(rs, QStringLiteral("IdArticulo")).trimmed()));
                agrega("Columna2", Q(descripcion));
                agrega("Columna3", Q(T(rs, QStringLiteral("IdUnidad"))));
                agrega("Columna4", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("Cantidad")))));
                agrega("Columna5", Q(Fmt(unitario)));
                agrega("Columna6", Q(Fmt(totalImp)));
                agrega("Columna7", Q(Fmt(Cur(sinIva))));
                agrega("Columna8", Q(U().CortaTexto(l.textoDespacho.trimmed(), 50)));
                agrega("Columna9", Q(U().NormalizaTexto(serie)));
                // the numbers as the operator reads them on the print
                agrega("Columna10", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("PorcDto")))));
                agrega("Columna11", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("Impuestos")))));
                agrega("Columna12", Q(ModFormato::FmtPlano(Cur(T(rs, QStringLiteral("ControladoPor"))))));
                agrega("Columna13", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("CantidadUd")))));
                agrega("Columna14", Q(T(rs, QStringLiteral("IdUnidadBase"))));
                agrega("Columna15", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("Equiv_UDBase")))));
                agrega("CANTIDAD_ORIGEN", N(V(rs, QStringLiteral("CANTIDAD_ORIGEN"))));
                // COLUMNA16 and COLUMNA17 have two meanings, chosen by this switch: unit and unit
                // amount when it is on, short description and tax rate when it is off. A layout
                // that reads them has to follow the same switch.
                if (ModCfgMasUsadas::gMaderera) {
                    agrega("COLUMNA16", QV(V(rs, QStringLiteral("Ud_Pr"))));
                    agrega("COLUMNA17", N(V(rs, QStringLiteral("Importe_Ud"))));
                } else {
                    // Read again from the row, so this copy is free of the "*** ENTREGADO" mark
                    // that Columna2 may carry.
                    QString d16 = T(rs, QStringLiteral("Descripcion")).trimmed();
                    d16.remove(QLatin1Char('\''));
                    agrega("COLUMNA17", N(V(rs, QStringLiteral("AlicIVA"))));
                    agrega("Columna16", Q(U().CortaTexto(d16, 50)));
                    agrega("PiedePagina",
                           Q(DB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), T(rs, QStringLiteral("IdArticulo")).trimmed(),
                                             QStringLiteral("CodigoArtProveedor"), QStringLiteral("idarticulo"), 8, QString(),
                                             true, false)
                                 .toString()
                                 .trimmed()));
                }
                // The section prints of an order note find the line by its article.
                agrega("IDARTICULO", Q(T(rs, QStringLiteral("IdArticulo")).trimmed()));
                QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
                ModSQL::ArmaValoresSQL(sql, p, true);
                DB().EjecutaConsultaSQL(sql);
                // A lost supply line is the one failure told to the operator. The database class
                // is kept quiet by SinMensajes during the build, so the message is shown from
                // here.
                if (DB().FalloUltimaSentencia)
                    MsgBox(DB().UltimoError.description(), MsgBoxStyle::OKOnly, QString());
            });
            // A step of its own, tried even when the line's insert failed. Its 'XX' row follows
            // directly after the line that first used the lot.
            Paso([&] { AgregaFilaDespacho(c, l.claveDespacho); });
        }
    }
    resumen = resumen.trimmed();
    // Lines without a lot add just a blank to the summary, so after trimming an empty text means
    // no line had one and the 'ZZ' row is left out.
    if (!resumen.isEmpty())
        Paso([&] {
            Ejecuta("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (" + c.claves() +
                    ",'ZZ'," + Q(resumen) + ")");
        });
}

QString QuitaAcentosRTF(QString& texto)
{
    const std::pair<const char*, const char*> cambios[] = {{"\\e1", "a"}, {"\\e9", "e"}, {"\\ed", "i"}, {"\\f3", "o"}, {"\\fa", "u"}};
    // Changes the caller's string in place, which is what AgregaTareas uses; the returned copy is
    // ignored there. The codes match in either case, so \e1 and \E1 both become "a".
    for (const auto& c : cambios)
        texto.replace(QLatin1String(c.first), QLatin1String(c.second), Qt::CaseInsensitive);
    return texto;
}

void AgregaTareas(const Contexto& c, bool noMostrarImportesOT)
{
    RecordsetPtr rs;
    // The same task condition serves both the task view and the diary view read as a fallback.
    const QString porTarea = c.idTarea.isEmpty() ? QString() : " and idtarea = " + Q(c.idTarea);
    DB().AbrirRecordset("SELECT * FROM V_MV_CPTETAREAS  " + c.filtro + porTarea + " ORDER BY ID ", rs);
    const QString tipo = c.tc.trimmed();
    const QString titulo = Igual(tipo, "PR") || Igual(tipo, "OT") ? QStringLiteral("Detalles de Tareas a Realizar")
                                                                 : QStringLiteral("Detalles de Tareas Realizadas");
    // With the setting on, a work order prints six blanks in place of the time.
    auto horas = [&](const QVariant& minutos) {
        if (Igual(c.tc, "OT") && noMostrarImportesOT)
            return QString(6, QLatin1Char(' '));
        return ModFormato::MinutosAHora(U().ValorCampo(minutos), false);
    };
    // The parameter is generic because each row builds its own agrega lambda, and every lambda has
    // its own type.
    auto claves = [&](auto& agrega) {
        agrega("Usuario", Q(ModReportes::ClaveEstacion()));
        agrega("TC", Q(c.tc));
        agrega("IdComprobante", Q(c.id()));
        agrega("IdComplemento", N(c.complemento));
        agrega("Tipo", Q(QStringLiteral("TA")));
    };
    if (HayFila(rs)) {
        AgregaBandaTitulo(c, titulo);
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Paso([&] {
                auto& p = ModSQL::gCamposSQL;
                p.clear();
                auto agrega = [&](const char* campo, const QString& valor) { p.append({QString::fromLatin1(campo), valor}); };
                claves(agrega);
                const QString tarea = T(rs, QStringLiteral("IDTAREA")).trimmed();
                agrega("Columna1", Q(tarea));
                agrega("Columna2", Q(T(rs, QStringLiteral("Descripcion")).trimmed()));
                agrega("Columna3", Q(QStringLiteral(" ")));
                agrega("Columna4", Q(horas(V(rs, QStringLiteral("Horas")))));
                agrega("Columna5", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("ValorHora")), -1, false, 0)));
                agrega("Columna6", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("Total")), -1, false, 0)));
                agrega("Columna7", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("valorHora_S_Iva")), -1, false, 0)));
                QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
                ModSQL::ArmaValoresSQL(sql, p, true);
                DB().EjecutaConsultaSQL(sql);
                const QString adicional = V(rs, QStringLiteral("descripcionadicional")).toString();
                // A second row is added only if the task row went in and its extra text holds one
                // of these two RTF headers; plain extra text is not printed. The return leaves
                // this task's step, and the loop goes on with the next task.
                if (DB().FalloUltimaSentencia || !(adicional.trimmed().contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive) ||
                                                   adicional.trimmed().contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive)))
                    return;
                QString texto = adicional;
                QuitaAcentosRTF(texto);
                // Right after its task row (the rows are read back in the order of their ID).
                Ejecuta("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, COLUMNA1, COLUMNA2, COLUMNA3, "
                        "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7) VALUES (" + c.claves() + ",'TA'," + Q(tarea) + "," + Q(texto) +
                        ",'','0','0','0','0')");
            });
        }
        // Tasks were found, so the diary is not read; it would list the same work twice.
        return;
    }
    // The diary stands in only for a print about a single task; a whole voucher without tasks gets
    // no task section.
    if (c.idTarea.isEmpty())
        return;
    DB().AbrirRecordset("SELECT * FROM V_MV_DIARIOS " + c.filtro + porTarea + " ORDER BY ID ", rs);
    // The title goes in before the rows are looked at, so the section appears even when the task
    // has no diary entries.
    AgregaBandaTitulo(c, titulo);
    for (rs->moveFirst(); HayFila(rs) && !rs->eof(); rs->moveNext()) {
        Paso([&] {
            auto& p = ModSQL::gCamposSQL;
            p.clear();
            auto agrega = [&](const char* campo, const QString& valor) { p.append({QString::fromLatin1(campo), valor}); };
            claves(agrega);
            agrega("Columna1", Q(T(rs, QStringLiteral("IDTAREA")).trimmed()));
            const QString obs = T(rs, QStringLiteral("Observaciones"));
            const QString desc = T(rs, QStringLiteral("Descripcion")).trimmed();
            agrega("Columna2", Q(U().NormalizaTexto(obs.trimmed()).isEmpty() ? desc : "{\\rtf1\\ansi " + desc + "\r\n " + obs));
            agrega("Columna3", Q(QStringLiteral(" ")));
            agrega("Columna4", Q(horas(V(rs, QStringLiteral("Minutos")))));
            // Diary entries are printed without prices, so the three amount columns get a fixed
            // zero.
            agrega("Columna5", Q(QStringLiteral("0")));
            agrega("Columna6", Q(QStringLiteral("0")));
            agrega("Columna7", Q(QStringLiteral("0")));
            QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
            ModSQL::ArmaValoresSQL(sql, p, true);
            Ejecuta(sql);
        });
    }
}

void AgregaPendientesOrigen(const Contexto& c)
{
    // Works on a voucher that came from an order: only an origin of type NP goes on, and a missing
    // or null origin ends it without adding a row.
    const QVariant origen = V(c.fila, QStringLiteral("ComprobanteOrigen"));
    if (origen.isNull())
        return;
    if (!Igual(c.fila->hasField(QStringLiteral("TcOrigen")) ? c.fila->field(QStringLiteral("TcOrigen")).toString() : QString(), "NP"))
        return;
    RecordsetPtr rs;
    DB().AbrirRecordset("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE = " + QV(origen) + " ORDER BY ID", rs);
    if (!HayFila(rs))
        return;
    // The band is added once the order has lines, before checking which are still pending, so it
    // can stand with no line under it.
    AgregaBandaTitulo(c, QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Paso([&] {
            // Keeps the articles of the order that the pending view still holds. If an order has
            // three articles and one is pending, one row is added and the other two are passed
            // over.
            if (!DB().ExisteEnTabla(QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"), QStringLiteral("TC"), nullptr, 8,
                                    "TC = 'NP' AND IDCOMPROBANTE = " + QV(V(rs, QStringLiteral("IdComprobante"))) +
                                        " AND IDARTICULO = " + QV(V(rs, QStringLiteral("IdArticulo"))),
                                    true))
                return;
            QString descripcion = T(rs, QStringLiteral("Descripcion")).trimmed();
            descripcion.remove(QLatin1Char('\''));
            QString lotes = T(rs, QStringLiteral("Nro_Lote")), series = T(rs, QStringLiteral("Nro_Serie"));
            lotes.remove(QLatin1Char('|'));
            series.remove(QLatin1Char('|'));
            const QString controlado = ModFormato::FmtPlano(Cur(T(rs, QStringLiteral("ControladoPor"))));
            auto& p = ModSQL::gCamposSQL;
            p.clear();
            auto agrega = [&](const char* campo, const QString& valor) { p.append({QString::fromLatin1(campo), valor}); };
            agrega("Usuario", Q(ModReportes::ClaveEstacion()));
            agrega("TC", Q(c.tc));
            agrega("IdComprobante", Q(c.id()));
            agrega("IdComplemento", N(c.complemento));
            agrega("Tipo", Q(QStringLiteral("IN")));
            agrega("Columna1", Q(T(rs, QStringLiteral("IdArticulo")).trimmed()));
            agrega("Columna2", Q(descripcion));
            agrega("Columna3", Q(T(rs, QStringLiteral("IdUnidad"))));
            // The quantity on this voucher is zero because nothing of the line was prepared; the
            // quantity ordered goes into CANTIDAD_ORIGEN below.
            agrega("Columna4", Q(QStringLiteral("0")));
            agrega("Columna5", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("Importe")), -1, false, 0)));
            agrega("Columna6", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("Total")), -1, false, 0)));
            agrega("Columna7", Q(ModFormato::FmtMoneda(T(rs, QStringLiteral("Importe_S_IVA")), -1, false, 0)));
            agrega("Columna8", Q(U().NormalizaTexto(lotes).trimmed()));
            agrega("Columna9", Q(U().NormalizaTexto(series)));
            agrega("Columna10", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("PorcDto")))));
            agrega("Columna11", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("Impuestos")))));
            agrega("Columna12", Q(controlado));
            agrega("Columna13", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("CantidadUd")))));
            agrega("Columna14", Q(T(rs, QStringLiteral("IdUnidadBase"))));
            agrega("Columna15", Q(ModFormato::FmtNumero(V(rs, QStringLiteral("Equiv_UDBase")))));
            agrega("CANTIDAD_ORIGEN", N(V(rs, QStringLiteral("Cantidad"))));
            QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
            ModSQL::ArmaValoresSQL(sql, p, true);
            Ejecuta(sql);
        });
    }
}

void AgregaOtrosConceptos(const Contexto& c)
{
    if (!c.idTarea.isEmpty())
        return;
    const bool ignoraCero = EsSi(Cfg(QStringLiteral("IgnoraImportesCeroEnOC")));
    RecordsetPtr rs;
    DB().AbrirRecordset("SELECT * FROM V_MV_CPTE_Observ " + c.filtro + " AND Tipo_Obs = 'OC' " + " ORDER BY ID", rs);
    if (!HayFila(rs))
        return;
    AgregaBandaTitulo(c, QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
    // Reads the row the cursor is on. With IgnoraImportesCeroEnOC set, a zero amount comes back as
    // empty text, so a pure comment prints no "0.00" beside it.
    auto importe = [&](const QString& campo) {
        const QString t = T(rs, campo);
        if (ignoraCero && Cur(t).isZero())
            return QString();
        return ModFormato::FmtMoneda(t, -1, false, 0);
    };
    const QString cero = "'" + N(QString()) + "'";
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Paso([&] {
            QString texto = T(rs, QStringLiteral("Observacion")).trimmed();
            texto.remove(QLatin1Char('\''));
            // A voucher of letter A shows amounts without tax: with 121.00 and 100.00 stored,
            // Columna6 gets 100.00 for letter A and 121.00 for the others. Columna7 gets the net
            // amount in both cases.
            const bool letraA = T(rs, QStringLiteral("IdComprobante")).right(1).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
            auto& p = ModSQL::gCamposSQL;
            p.clear();
            auto agrega = [&](const char* campo, const QString& valor) { p.append({QString::fromLatin1(campo), valor}); };
            agrega("Usuario", Q(ModReportes::ClaveEstacion()));
            agrega("TC", Q(c.tc));
            agrega("IdComprobante", Q(c.id()));
            agrega("IdComplemento", N(c.complemento));
            agrega("Tipo", Q(QStringLiteral("OC")));
            agrega("Columna1", Q(QString()));
            agrega("Columna2", Q(texto));
            agrega("Columna3", cero);
            agrega("Columna4", cero);
            agrega("Columna5", cero);
            agrega("Columna6", Q(importe(letraA ? QStringLiteral("Importe_S_IVA") : QStringLiteral("Importe"))));
            agrega("Columna7", Q(importe(QStringLiteral("Importe_S_IVA"))));
            agrega("Columna8", cero);
            // A null is passed on as a null variant and not as T's empty text, so SQLValue can
            // tell the two apart.
            agrega("Columna12", QV(V(rs, QStringLiteral("fechavj")).isNull() ? QVariant() : QVariant(T(rs, QStringLiteral("fechavj")))));
            agrega("Columna13", QV(V(rs, QStringLiteral("NroViaje")).isNull() ? QVariant() : QVariant(T(rs, QStringLiteral("NroViaje")))));
            QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
            ModSQL::ArmaValoresSQL(sql, p, true);
            Ejecuta(sql);
        });
    }
}

void AgregaPieDePagina(const Contexto& c)
{
    if (!c.idTarea.isEmpty())
        return;
    bool hay = false;
    const QString obs = PrimeraObservacion(c, "PP", &hay);
    // Unlike the header there is no placeholder: without a foot observation no row is added.
    if (!hay)
        return;
    Ejecuta("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,PieDePagina) VALUES (" + c.claves() +
            ",''," + Q(obs) + ")");
}

void ActualizaImporteEnLetras(const Contexto& c)
{
    // Runs also for a print of a single task. If the amount couldn't be put into words,
    // textoImporte is empty and the rows get a single blank.
    Ejecuta("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = " + Q(" " + c.textoImporte) + c.condicionFilas());
}

void ActualizaEncabezado(const Contexto& c)
{
    if (!c.idTarea.isEmpty())
        return;
    bool hay = false;
    const QString obs = PrimeraObservacion(c, "EN", &hay);
    // Repeats the header on every row of the voucher, so a report can read it from whichever row
    // it is on. It has to run after the inserts, since later rows would miss it.
    Ejecuta("UPDATE Aux_MV_Cpte SET Encabezado=" + Q(hay ? obs : QStringLiteral(".")) + c.condicionFilas());
}

void ActualizaFormaDePago(const Contexto& c)
{
    // The payment text is set per business unit: unit "3" reads the setting FormaDePago_UN_3. With
    // no unit or no text the column is left as it was.
    const QString unidad = T(c.fila, QStringLiteral("UNegocio"));
    if (unidad.isEmpty())
        return;
    const QString texto = U().CortaTexto(ModConfiguracion::CfgAux("FormaDePago_UN_" + unidad.trimmed()).trimmed(), 250);
    if (texto.isEmpty())
        return;
    Ejecuta("UPDATE Aux_MV_Cpte SET FormaDePago=" + Q(texto) + c.condicionFilas());
}

// "1,2, 3" as a list of whole numbers; an item that is no whole number makes the list empty.
QString ListaNumeros(const QString& lista)
{
    QStringList r;
    for (const QString& item : lista.split(QLatin1Char(','))) {
        bool ok = false;
        const qlonglong n = item.trimmed().toLongLong(&ok);
        // IN(NULL) matches no row, so one bad item, as in "1,x", selects nothing instead of part
        // of the list. An empty list ends here too, because split returns one empty item.
        if (!ok)
            return QStringLiteral("NULL");
        // Writes the parsed number and not the text received, so nothing but digits, a sign and
        // commas reaches the statement.
        r << QString::number(n);
    }
    return r.join(QLatin1Char(','));
}

// "'0001000000012A','0001000000013A'" as literals of the database.
QString ListaTextos(const QString& lista)
{
    QStringList r;
    // The split is made at each comma, quoted or not, so a voucher id can't contain one.
    for (QString item : lista.split(QLatin1Char(','))) {
        item = item.trimmed();
        // The quotes that came with the item are taken off because Q adds its own. The length test
        // keeps a lone apostrophe, which both starts and ends with one, from being treated as a
        // pair.
        if (item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\'')) && item.size() >= 2)
            item = item.mid(1, item.size() - 2);
        r << Q(item);
    }
    return r.join(QLatin1Char(','));
}

QString ComplementoSuperior(const QString& t)
{
    const Currency v = Cur(t);
    const QString s = QString::number(v.toDouble(), 'g', 15);
    return v.raw() >= 0 ? " " + s : s;
}

} // namespace

FabricaQR SetFabricaQR(FabricaQR fabrica)
{
    // Returns the old factory so that a caller can put it back later. Setting an empty one turns
    // the QR off.
    FabricaQR anterior = std::move(Fabrica());
    Fabrica() = std::move(fabrica);
    return anterior;
}

QStringList FilasBanda(int LineasTitulo)
{
    QStringList r;
    // The title goes in the middle, or just below it for an even height: 3 gives 3,M,3 and 4 gives
    // 3,3,M,3.
    const int titulo = LineasTitulo / 2;
    int fila = 0;
    // The body runs before the test, so a height of 0 still gives one row, and since 0 / 2 is 0
    // that row is the title.
    do {
        r << (fila == titulo ? QStringLiteral("M") : QStringLiteral("3"));
        ++fila;
    } while (fila < LineasTitulo);
    return r;
}

bool SumaIvaAlPrecio(const QString& TC, const QString& IdComprobante, const QString& Importe, const QString& ImporteSinIva,
                     const QString& AlicIva, const QString& CondicionIva, bool RobaIvaProforma)
{
    // A price equal to the net price is the sign that the tax isn't in it yet: 100 against 100
    // qualifies, 121 against 100 doesn't. Missing values are ruled out first, or two empty texts
    // could pass as equal.
    const bool iguales = !Importe.isEmpty() && !ImporteSinIva.isEmpty() && Cur(Importe) == Cur(ImporteSinIva);
    const bool conIva = Cur(AlicIva).raw() > 0;
    // Proforma types need two more things: the RobaIvaProforma setting and a customer whose
    // CondicionIva is "1". The FC and NC of letter B below depend on neither.
    if (RobaIvaProforma && (Igual(TC, "FP") || Igual(TC, "NCFP") || Igual(TC, "NDFP")) && CondicionIva.trimmed() == "1" &&
        iguales && conIva)
        return true;
    return (Igual(TC, "FC") || Igual(TC, "NC")) && IdComprobante.right(1).compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 &&
           iguales && conIva;
}

QString LadoLogo(const QString& TCIn, const QString& ListaIds)
{
    const QString tc = TCIn.trimmed();
    const QStringList facturas = {"FC", "NC", "ND", "FCE"}, proformas = {"FP", "NCFP", "NDFP"};
    // The setting named by the key decides whether there is a logo at all; the side is read only
    // when there is one.
    auto lado = [](const char* clave) {
        if (!EsSi(Cfg(QLatin1String(clave))))
            return QStringLiteral("NO");
        return EsSi(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"))) ? QStringLiteral("IZ") : QStringLiteral("CE");
    };
    if (U().EstaEnLista(tc, facturas))
        return lado("PrintLogo_FC_NC_ND");
    if (U().EstaEnLista(tc, proformas))
        return lado("PrintLogo_Proforma");
    if (Igual(tc, "todo")) {
        RecordsetPtr rs;
        DB().AbrirRecordset("select * from v_mv_cpte WHERE ID IN(" + ListaNumeros(ListaIds) + ")", rs);
        if (!HayFila(rs))
            return QStringLiteral("NO");
        const QString t = T(rs, QStringLiteral("TC")).trimmed();
        if (U().EstaEnLista(t, facturas))
            return lado("PrintLogo_FC_NC_ND");
        if (U().EstaEnLista(t, proformas))
            return lado("PrintLogo_Proforma");
        return QStringLiteral("NO");
    }
    return lado("PrintLogo_Otros");
}

void GeneraAuxiliarComprobantes(QString& TC, const QString& PuntoVentaDesde, const QString& NumeroDesde,
                                const QString& LetraDesde, const QString& ComplementoDesde, int LineasTitulo,
                                const QString& PuntoVentaHasta, const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& ComplementoHasta, const QString& ListaIds, const QString& ListaComprobantes,
                                const QString& IdTarea, bool Agregar)
{
    DB_Dll& db = DB();
    // Kept so that the caller's own choice comes back at the end of the build.
    const bool sinMensajesAntes = db.SinMensajes;
    db.SinMensajes = true; // the builder shows no database error: a failed step is passed over
    // Holds what is the same for all the vouchers of this call; each one starts from a copy of it.
    Contexto base;
    base.idTarea = IdTarea;
    base.lineasTitulo = LineasTitulo;
    bool noMostrarImportesOT = false;
    Paso([&] {
        base.entregadoMostrador = EsSi(Cfg(QStringLiteral("entregado_mostrador")));
        noMostrarImportesOT = EsSi(Cfg(QStringLiteral("NoMostrarImportesEnOT")));
    });
    Paso([&] { base.ladoLogo = LadoLogo(TC, ListaIds); });
    // TC is the caller's variable, so the caller sees it fitted here and possibly replaced below.
    TC = U().LimitaLargo(TC, 4);

    QString filtro;
    Paso([&] {
        // The first selection given wins: the list of vouchers, then the ids, and the range only
        // when both are empty.
        if (!ListaComprobantes.isEmpty()) {
            filtro = " WHERE TC = " + Q(TC) + " AND IdComprobante IN ( " + ListaTextos(ListaComprobantes) + ")";
        } else if (!ListaIds.trimmed().isEmpty() && Igual(TC, "Todo")) {
            filtro = " WHERE ID IN(" + ListaNumeros(ListaIds) + ")";
            TC = db.DatosTabla(QStringLiteral("v_mv_cpte"), ListaIds, QStringLiteral("tc"), QStringLiteral("id"), 8, QString(),
                               true, false)
                     .toString();
        } else if (!ListaIds.trimmed().isEmpty()) {
            filtro = " WHERE TC = " + Q(TC) + " AND ID IN(" + ListaNumeros(ListaIds) + ")";
        } else {
            // The ids are compared as text, which follows the numbers only while each part has its
            // full width: "000100000009A" sorts before "000100000010A", but an unpadded 9 would
            // sort after 10.
            const QString desde = (PuntoVentaDesde + NumeroDesde + LetraDesde).trimmed();
            const QString hasta = (PuntoVentaHasta + NumeroHasta + LetraHasta).trimmed();
            QString superior;
            if (desde.isEmpty() && hasta.isEmpty())
                superior.clear();
            else if (hasta.isEmpty())
                superior = " AND (IDCOMPROBANTE <= " + Q(desde) + " AND IDCOMPLEMENTO <= " + ComplementoSuperior(ComplementoDesde) + ") ";
            else
                superior = " AND IDCOMPROBANTE <= " + Q(hasta) + " AND IDCOMPLEMENTO <= " + ComplementoSuperior(ComplementoHasta);
            filtro = " WHERE TC = " + Q(TC) + " AND (IDCOMPROBANTE >= " + Q(desde) + " AND IDCOMPLEMENTO >= " +
                     N(ComplementoDesde) + ") " + superior;
        }
    });
    RecordsetPtr cptes;
    Paso([&] { db.AbrirRecordset("SELECT * FROM V_MV_CPTE " + filtro, cptes); });
    // Runs even when no voucher was found, so the print can't show the station's previous one.
    // With Agregar the old rows stay and several calls build up one print.
    if (!Agregar)
        Paso([&] { Ejecuta("DELETE Aux_MV_Cpte where USUARIO = " + Q(ModReportes::ClaveEstacion().trimmed()) + " "); });
    if (HayFila(cptes)) {
        for (cptes->moveFirst(); !cptes->eof(); cptes->moveNext()) {
            // A fresh copy for each voucher, so a step that fails can't leave it with the CAE or
            // the amount in words of the one before.
            Contexto c = base;
            c.tc = TC;
            // absolutePosition counts from 1 and rows() from 0. The row is copied into a recordset
            // of its own, so the steps read its fields without touching the cursor of this loop.
            c.fila = std::make_shared<Recordset>(cptes->columns(), QVector<QVector<QVariant>>{cptes->rows().at(cptes->absolutePosition() - 1)});
            Paso([&] {
                // "000100000012A" splits into "0001", "00000012" and "A". This step must come
                // first, as the keys and filters of the others are made from these parts.
                const QString id = T(c.fila, QStringLiteral("IdComprobante")).trimmed();
                c.puntoVenta = id.left(4);
                c.numero = id.mid(4, 8);
                c.letra = id.mid(12, 1);
                c.complemento = T(c.fila, QStringLiteral("IdComplemento")).trimmed();
                // A blank complement counts as 0, so the condition and the row keys have a value
                // to compare.
                if (c.complemento.isEmpty())
                    c.complemento = QStringLiteral("0");
                c.complemento = N(c.complemento);
                c.filtro = " WHERE TC = " + Q(U().LimitaLargo(TC, 4)) + " AND IDCOMPROBANTE = " + Q(c.id().trimmed()) +
                           " AND IDCOMPLEMENTO = " + c.complemento;
            });
            Paso([&] {
                // The search is tied to TC because an FC and an NC can carry the same number.
                // Other types keep an empty CAE.
                if (Igual(TC, "FC") || Igual(TC, "NC") || Igual(TC, "ND"))
                    c.cae = db.DatosTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), c.id().trimmed(), QStringLiteral("CAE"),
                                          QStringLiteral("IDCOMPROBANTE"), 8, "TC=" + Q(TC), true, false)
                                .toString();
            });
            Paso([&] {
                const int cod = static_cast<int>(Cur(T(c.fila, QStringLiteral("CodCpteAfip"))).toDouble());
                c.esFacturaCredito = QList<int>{201, 202, 203, 206, 207, 208, 211, 212, 213}.contains(cod);
            });
            Paso([&] {
                c.moneda = T(c.fila, QStringLiteral("Moneda"));
                if (c.moneda.trimmed().isEmpty())
                    c.moneda = QStringLiteral("1");
            });
            Paso([&] {
                QString nombreMoneda = QStringLiteral("Pesos");
                // The name is looked up only for a currency above 1; the local one is always
                // "Pesos".
                if (Cur(c.moneda) > Currency::fromInt(1))
                    nombreMoneda = db.DatosTabla(QStringLiteral("ta_monedas"), c.moneda.trimmed(), QStringLiteral("Descripcion"),
                                                 QStringLiteral("Codigo"), 8, QString(), true, false)
                                       .toString();
                const QString importe = ModFormato::FmtPlano(Cur(T(c.fila, QStringLiteral("Importe"))));
                c.textoImporte = ModImporteEnLetras::ImporteEnLetras(importe, 0, nombreMoneda, QStringLiteral("Centavos"));
            });
            // The calls follow the order on paper: header, tasks, supplies, other concepts, foot.
            // The three updates close the list because they fill rows that must already be in the
            // table.
            Paso([&] { AgregaObservacionEncabezado(c); });
            Paso([&] { AgregaFilaQR(c); });
            Paso([&] { AgregaTareas(c, noMostrarImportesOT); });
            Paso([&] { AgregaInsumos(c); });
            Paso([&] {
                // The undelivered articles of the order are listed just for RM vouchers, and only
                // with the RETAIL setting on.
                if (Igual(TC, "RM") && EsSi(Cfg(QStringLiteral("RETAIL"))))
                    AgregaPendientesOrigen(c);
            });
            Paso([&] { AgregaOtrosConceptos(c); });
            Paso([&] { AgregaPieDePagina(c); });
            Paso([&] { ActualizaImporteEnLetras(c); });
            Paso([&] { ActualizaEncabezado(c); });
            Paso([&] { ActualizaFormaDePago(c); });
        }
    }
    // Leaves the shared list empty, so the next user doesn't start with the fields of the last row
    // built here.
    ModSQL::gCamposSQL.clear();
    db.SinMensajes = sinMensajesAntes;
}

} // namespace ModGeneraAuxiliar
