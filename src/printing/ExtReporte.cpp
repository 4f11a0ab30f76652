/*
 * Turns a report request into a painted document: a selection formula becomes one SELECT, its rows
 * and the voucher's pictures and sub-report rows are gathered in a Documento, and a single drawing
 * routine paints it to PDF, printer or preview. ImprimeReporte drives that path; the query and the
 * recorded call must come before any painting, because the painter works only from the filled
 * Documento. The destination, the header formulas and the list of recorded calls live in the
 * ExtReporte object, and gExtReporte hands out one shared object, so settings carry over from one
 * print to the next until they are changed or reset.
 */
#include "ExtReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <memory>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Paths.h"
#include "ProgramError.h"

namespace {

// Kept outside the ExtReporte object, so Reset and ResetExtReporte leave it as it was. While it is
// empty, the screen destination opens the Qt preview dialog.
ExtReporte::Vista& VistaPantalla()
{
    static ExtReporte::Vista v;
    return v;
}

// Empty until gExtReporte first fills it. ResetExtReporte destroys the object, so a reference
// taken earlier must not be used after that.
std::unique_ptr<ExtReporte>& Instancia()
{
    static std::unique_ptr<ExtReporte> p;
    return p;
}

// Returns the error instead of throwing it, so that each caller writes the throw itself and passes
// just the piece of the formula that could not be read.
ProgramError ErrorFormula(const QString& detalle)
{
    return ProgramError(5, "La formula de seleccion no se puede leer: " + detalle, QStringLiteral("ExtReporte"));
}

// ConsultaDeSeleccion reads AUX_MV_CPTE for either name, so a formula written against V_MV_CPTE
// also runs on the work table.
bool EsTablaDeTrabajo(const QString& t)
{
    return t.compare(QLatin1String("AUX_MV_CPTE"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("V_MV_CPTE"), Qt::CaseInsensitive) == 0;
}

// Table and column names go into the SQL text as they are, so this pattern must keep out brackets,
// quotes and semicolons. Spaces and hyphens are allowed: "NUMERO ASIENTO" passes, "1Col" and "a]b"
// do not.
const QRegularExpression& Identificador()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ \\-]*$"));
    return re;
}

// "{TABLE.COLUMN}" into its two parts, checked.
void Campo(const QString& ref, QString& tabla, QString& columna)
{
    const int p = ref.indexOf(QLatin1Char('.'));
    // The split is at the first dot. Without a dot, or with nothing before it, the table stays
    // empty and the pattern refuses it, so "{Total}" raises the error; "{A.B.C}" does too, since
    // its column would be "B.C".
    tabla = p > 0 ? ref.left(p).trimmed() : QString();
    columna = p > 0 ? ref.mid(p + 1).trimmed() : ref.trimmed();
    if (!Identificador().match(tabla).hasMatch() || !Identificador().match(columna).hasMatch())
        throw ErrorFormula(ref);
}

struct Formula {
    QString nombre, valor;
};
// Reads "Name='value'". The value runs from the first quote to the last, so quotes inside it
// survive: Texto='a'b' gives a'b. Without an "=" the name stays empty, and ImprimeReporte skips
// the formula.
Formula LeeFormula(const QString& f)
{
    Formula r;
    const int igual = f.indexOf(QLatin1Char('='));
    if (igual < 0)
        return r;
    r.nombre = f.left(igual).trimmed();
    const QString resto = f.mid(igual + 1);
    const int a = resto.indexOf(QLatin1Char('\'')), b = resto.lastIndexOf(QLatin1Char('\''));
    // With one lone quote a equals b, so the text is taken whole, quote included.
    r.valor = a >= 0 && b > a ? resto.mid(a + 1, b - a - 1) : resto.trimmed();
    return r;
}

// A field as the operator reads it on paper: amounts with the configured decimals, other numbers
// with the workstation's decimal mark, texts as they are.
QString TextoCampo(const QVariant& v)
{
    // Tested before the switch because Currency is a registered type of the program, with no
    // constant among Qt's built-in type ids.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return ModFormato::FmtMoneda(v.value<Currency>(), -1);
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: return ModFormato::FmtNumero(v.toDouble());
    default: return gExtUtil().ValorCampoTexto(v);
    }
}

// The sub-reports the voucher prints name: the voucher's rows of a table of their own (by its type
// and number), drawn after the report's rows under their own heading.
struct ColumnaSubreporte {
    const char* campo;
    const char* titulo;
    bool importe = false; // an amount: the configured decimals
};
struct DefinicionSubreporte {
    const char* nombre;
    const char* titulo;
    const char* tabla;
    const char* condicion; // besides the voucher's, "" for none
    QVector<ColumnaSubreporte> columnas;
    // The columns its rows share with the report's rows, each distinct set of their values one
    // group of its rows; none: the voucher's type and number (TC, IDCOMPROBANTE).
    QVector<const char*> claves = {};
};
// Built once and never changed, so the pointers Subreporte returns stay valid. A new entry needs a
// table with an ID column, which LeeSubreportes sorts by, and with TC and IDCOMPROBANTE unless it
// names its own claves.
const QVector<DefinicionSubreporte>& Subreportes()
{
    static const QVector<DefinicionSubreporte> d = {
        {"RP_CPTESER", "Numeros de Serie", "V_MV_STOCK", "NROSERIE <> ''",
         {{"IDARTICULO", "Articulo"}, {"NROSERIE", "Nro.Serie"}, {"NROLOTE", "Nro.Lote"}}},
        {"RP_CpteObs", "Observaciones", "C_MV_CPTE_OBSERV", "", {{"OBSERVACION", "Observacion"}}},
        {"OPGSR", "Comprobantes Cancelados", "MV_APLICACION", "",
         {{"TCO_ORIGEN", "Cpte."}, {"IDCOMPROBANTE_ORIGEN", "Numero"}, {"IMPORTE", "Importe", true}}},
        {"opSub", "Insumos", "V_MV_CPTEINSUMOS", "",
         {{"IdArticulo", "Codigo"}, {"Descripcion", "Descripcion"}, {"Cantidad", "Cantidad"}}},
        // The payroll entry by cost centre: each entry's amounts by account and cost centre.
        {"AsientoSueldosCC", "Centros de Costo", "MV_ASIENTOSCCOSTO", "",
         {{"CUENTA", "Cuenta"}, {"CCOSTO", "Centro de Costo"}, {"IMPORTE", "Importe", true}},
         {"TC", "SUCURSAL", "NUMERO", "LETRA", "PERIODO", "MES_OPERATIVO", "NUMERO ASIENTO"}},
    };
    return d;
}
// Case and outer spaces are ignored. Null for an unknown name, which includes the empty names of
// sub-reports a caller did not ask for.
const DefinicionSubreporte* Subreporte(const QString& nombre)
{
    for (const DefinicionSubreporte& d : Subreportes())
        if (nombre.trimmed().compare(QLatin1String(d.nombre), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Ready to draw: titulos and each row of filas hold one text per column of the definition, in the
// same order, so that cells fall under their headings.
struct SeccionSubreporte {
    QString nombre, titulo;
    QStringList titulos;
    QVector<QStringList> filas;
};

// What one print needs, filled before drawing starts. The rows are a recordset with a single
// cursor that the readers and the painter all move, so each of them begins with moveFirst.
struct Documento {
    QString titulo;
    QVector<QPair<QString, QString>> columnas; // column, caption
    QHash<QString, QString> formulas;          // by lower-case name
    RecordsetPtr filas;
    // Chooses the layout: the voucher layout driven by each row's Tipo, or a plain listing of all
    // fields.
    bool tablaDeTrabajo = true;
    // The voucher's pictures (its AUX_MV_CPTEQR row): each null when the row has none.
    QImage qr, organismo, logo;
    // "IZ" is left and "CE" centre. It leaves "NO" only once a logo was really decoded.
    QString ladoLogo = QStringLiteral("NO");
    QVector<SeccionSubreporte> subreportes;
};

// A missing column, a Null, an empty value and bytes that are no readable picture all give a null
// image, so callers need just one isNull test.
QImage ImagenDeCampo(const RecordsetPtr& rs, const char* campo)
{
    if (!rs->hasField(QLatin1String(campo)))
        return QImage();
    const QVariant v = rs->field(QLatin1String(campo));
    if (v.isNull())
        return QImage();
    const QByteArray bytes = v.toByteArray();
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

// The type and number of the voucher the selected rows belong to (the first row's); false when
// the rows carry none.
bool ClaveComprobante(const Documento& doc, QString& tc, QString& id)
{
    const RecordsetPtr& rs = doc.filas;
    if (!rs || rs->recordCount() == 0 || !rs->hasField(QStringLiteral("TC")) || !rs->hasField(QStringLiteral("IdComprobante")))
        return false;
    // Moves the shared cursor to the first row; the empty recordset was already turned away above,
    // so the fields can be read.
    rs->moveFirst();
    tc = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("TC"))).trimmed();
    id = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("IdComprobante"))).trimmed();
    return !tc.isEmpty() && !id.isEmpty();
}

// The conditions that pick a sub-report's rows: one per distinct set of its key columns' values
// among the report's rows (a Null value is matched as Null); empty when the rows lack a key column.
QStringList CondicionesPorClaves(const Documento& doc, const QVector<const char*>& claves)
{
    QStringList condiciones;
    const RecordsetPtr& rs = doc.filas;
    if (!rs)
        return condiciones;
    // All the key columns are checked before any condition is built. Leaving out just the missing
    // one would widen the match and bring in rows of other entries.
    for (const char* c : claves)
        if (!rs->hasField(QLatin1String(c)))
            return condiciones;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        QStringList partes;
        for (const char* c : claves) {
            const QString columna = QLatin1Char('[') + QLatin1String(c) + QLatin1Char(']');
            const QVariant v = rs->field(QLatin1String(c));
            // In SQL a comparison with NULL is never true, so "= NULL" would lose these rows; IS
            // NULL finds them.
            partes << (v.isNull() ? columna + QStringLiteral(" IS NULL")
                                  : columna + QStringLiteral(" = ") +
                                        DB_Dll::SQLValue(gExtUtil().ValorCampoTexto(v).trimmed(), QStringLiteral("'")));
        }
        const QString condicion = partes.join(QStringLiteral(" AND "));
        // The condition's text serves as the group's identity. Three report rows with the same key
        // values give one condition, so their sub-report rows are read and printed once.
        if (!condiciones.contains(condicion))
            condiciones << condicion;
    }
    rs->moveFirst();
    return condiciones;
}

// The rows of each sub-report named, of the voucher the report prints; a name of no sub-report
// of these prints nothing.
void LeeSubreportes(Documento& doc, const QStringList& nombres)
{
    QString tc, id;
    const bool hayComprobante = ClaveComprobante(doc, tc, id);
    for (const QString& nombre : nombres) {
        const DefinicionSubreporte* d = Subreporte(nombre);
        if (!d)
            continue;
        SeccionSubreporte sec;
        sec.nombre = QString::fromLatin1(d->nombre);
        sec.titulo = QString::fromLatin1(d->titulo);
        QStringList campos;
        for (const ColumnaSubreporte& c : d->columnas) {
            campos << QString::fromLatin1(c.campo);
            sec.titulos << QString::fromLatin1(c.titulo);
        }
        QStringList condiciones;
        // A definition with its own keys ignores the voucher's type and number. If neither way
        // gives a condition, no query runs.
        if (!d->claves.isEmpty())
            condiciones = CondicionesPorClaves(doc, d->claves);
        else if (hayComprobante)
            condiciones << "TC = " + DB_Dll::SQLValue(tc, QStringLiteral("'")) +
                               " AND IDCOMPROBANTE = " + DB_Dll::SQLValue(id, QStringLiteral("'"));
        // One query per group: groups print in the order the report's rows first show them, and
        // rows inside a group by ID.
        for (const QString& condicion : condiciones) {
            QString sql = "SELECT " + campos.join(QStringLiteral(", ")) + " FROM " + QString::fromLatin1(d->tabla) +
                          " WHERE " + condicion;
            if (*d->condicion)
                sql += " AND " + QString::fromLatin1(d->condicion);
            RecordsetPtr rs;
            ModGlobal::gDB().AbrirRecordset(sql + " ORDER BY ID", rs);
            for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
                QStringList fila;
                for (const ColumnaSubreporte& c : d->columnas) {
                    const QVariant v = rs->field(QString::fromLatin1(c.campo));
                    // An amount is converted to Currency first, so the configured decimals apply
                    // whatever type the database returned. A Null skips that conversion and goes
                    // to TextoCampo.
                    fila << (c.importe && !v.isNull() ? ModFormato::FmtMoneda(gExtUtil().ValorCurrency(v), -1) : TextoCampo(v));
                }
                sec.filas << fila;
            }
        }
        // Added even without rows: the section then prints its title and column headings, and the
        // call's record shows it with a count of 0.
        doc.subreportes << sec;
    }
}

// The pictures of the voucher the selected work-table rows belong to (the first row's type and
// number): the QR with the tax agency's image, and the logo on its side.
void LeeImagenesComprobante(Documento& doc)
{
    QString tc, id;
    // Must run after tablaDeTrabajo and filas are set, since both decide whether there is a
    // voucher to look up.
    if (!doc.tablaDeTrabajo || !ClaveComprobante(doc, tc, id))
        return;
    RecordsetPtr qr;
    ModGlobal::gDB().AbrirRecordset("SELECT * FROM AUX_MV_CPTEQR WHERE TC = " + DB_Dll::SQLValue(tc, QStringLiteral("'")) +
                                        " AND IDCOMPROBANTE = " + DB_Dll::SQLValue(id, QStringLiteral("'")),
                                    qr);
    if (!qr || qr->recordCount() == 0)
        return;
    qr->moveFirst();
    doc.qr = ImagenDeCampo(qr, "QR_AFIP");
    // Read only along with a QR, because it is drawn beside it and has no place of its own.
    if (!doc.qr.isNull())
        doc.organismo = ImagenDeCampo(qr, "IMG_AFIP");
    const QString lado = qr->hasField(QStringLiteral("muestra_logo"))
                             ? gExtUtil().ValorCampoTexto(qr->field(QStringLiteral("muestra_logo"))).trimmed().toUpper()
                             : QString();
    // Other values, or a table without the column, leave the logo out.
    if (lado == QLatin1String("IZ") || lado == QLatin1String("CE")) {
        doc.logo = ImagenDeCampo(qr, "LOGO_EMPRESA");
        if (!doc.logo.isNull())
            doc.ladoLogo = lado;
    }
}

// The size of the picture fitted into w x h, keeping its proportions.
QSize Encaja(const QImage& img, int w, int h)
{
    // The tighter side decides: a 400 x 200 picture in a 300 x 100 box becomes 200 x 100. Small
    // pictures are enlarged too.
    return img.size().scaled(QSize(w, h), Qt::KeepAspectRatio);
}

// Draws the document with the painter over the page area; nuevaPagina starts the next page.
void DibujaCon(QPainter& p, const QRect& area, const std::function<void()>& nuevaPagina, const Documento& doc)
{
    QFont normal(QStringLiteral("Sans Serif"), 9);
    QFont negrita = normal;
    negrita.setBold(true);
    QFont titulo = negrita;
    titulo.setPointSize(13);
    // One margin for all sides, in device pixels: a page 2000 wide gets 100.
    const int margen = area.width() / 20;
    // The top of the next thing to draw. The two lambdas below and the picture blocks all advance
    // it, so the order of the calls is the order on paper.
    int y = margen;
    // Writes one line and moves y below it. The room is checked before drawing: with height 3000,
    // margin 100 and lines of 40, the last line starts at 2860 at the latest. A negative x means
    // the left margin.
    auto linea = [&](const QString& texto, const QFont& f, int x = -1) {
        p.setFont(f);
        const int alto = p.fontMetrics().lineSpacing();
        if (y + alto > area.height() - margen) {
            nuevaPagina();
            y = margen;
        }
        p.drawText(x < 0 ? margen : x, y + p.fontMetrics().ascent(), texto);
        y += alto;
    };
    // Lowers the name because the hash is keyed in lower case. A formula that was not given reads
    // as empty text, which the callers skip.
    auto formula = [&](const char* nombre) { return doc.formulas.value(QString::fromLatin1(nombre).toLower()); };

    if (!doc.logo.isNull()) {
        // The company logo above the header, at the left or in the centre.
        const QSize t = Encaja(doc.logo, area.width() / 3, area.height() / 12);
        const int x = doc.ladoLogo == QLatin1String("IZ") ? margen : (area.width() - t.width()) / 2;
        p.drawImage(QRect(QPoint(x, y), t), doc.logo);
        y += t.height() + margen / 4;
    }
    linea(doc.titulo, titulo);
    // The order here is the order on paper. Blank values take no line, so the header closes up.
    for (const char* n : {"NombreEmpresa", "Empresa", "Direccion", "Localidad", "CodigoPostal", "Telefono", "Condicion IVA", "CUIT"}) {
        const QString v = formula(n);
        if (!v.trimmed().isEmpty())
            linea(v, n == QLatin1String("NombreEmpresa") || n == QLatin1String("Empresa") ? negrita : normal);
    }
    if (!formula("Encabezado").trimmed().isEmpty())
        linea(formula("Encabezado"), negrita, area.width() - margen - p.fontMetrics().horizontalAdvance(formula("Encabezado")) - margen);
    y += p.fontMetrics().lineSpacing();

    const RecordsetPtr& rs = doc.filas;
    // Each keeps the first non-blank value found in the rows and prints once, after the rows and
    // the sub-reports.
    QString enLetras, formaPago;
    // Draws one row of equal columns. With width 2000, margin 100 and 7 texts, a column is 1800 /
    // 7 = 257 wide and the third starts at 614. Longer texts end in an ellipsis, 4 pixels short of
    // the next column. The qMax avoids a division by zero when there are no texts.
    auto celdas = [&](const QStringList& textos, const QFont& f) {
        const int ancho = (area.width() - 2 * margen) / qMax(1, int(textos.size()));
        p.setFont(f);
        const int alto = p.fontMetrics().lineSpacing();
        if (y + alto > area.height() - margen) {
            nuevaPagina();
            y = margen;
        }
        for (int i = 0; i < textos.size(); ++i)
            p.drawText(QRect(margen + i * ancho, y, ancho - 4, alto), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(textos.at(i), Qt::ElideRight, ancho - 4));
        y += alto;
    };
    // A column the rows do not have reads as empty text, so tables without the optional columns
    // still print.
    auto texto = [&](const char* c) { return rs->hasField(QLatin1String(c)) ? TextoCampo(rs->field(QLatin1String(c))) : QString(); };
    // The column headings print once per document, at the first "M" row.
    bool cabeceraColumnas = false;
    for (rs->moveFirst(); rs && !rs->eof(); rs->moveNext()) {
        // Rows from another table have no Tipo to follow: all their fields go on one line in query
        // order.
        if (!doc.tablaDeTrabajo) {
            QStringList v;
            for (int i = 0; i < rs->fieldCount(); ++i)
                v << TextoCampo(rs->value(i));
            linea(v.join(QStringLiteral(" | ")), normal);
            continue;
        }
        if (enLetras.isEmpty())
            enLetras = texto("IMPORTEENLETRAS").trimmed();
        if (formaPago.isEmpty())
            formaPago = texto("FormaDePago").trimmed();
        // Tipo picks the row's form: blank is free text, "M" a section title, "3" half a line of
        // space, "XX" and "ZZ" the text of Seccion, and anything else a detail row in columns.
        const QString tipo = texto("Tipo").trimmed().toUpper();
        if (tipo.isEmpty()) {
            // The foot text wins over the heading text when a row has both. A heading of just "."
            // prints nothing.
            const QString pie = texto("PieDePagina");
            if (!pie.trimmed().isEmpty())
                linea(pie, normal);
            else if (texto("Encabezado").trimmed() != QLatin1String(".") && !texto("Encabezado").trimmed().isEmpty())
                linea(texto("Encabezado"), normal);
        } else if (tipo == QLatin1String("M")) {
            linea(texto("Seccion"), negrita);
            if (!cabeceraColumnas) {
                QStringList t;
                for (const auto& c : doc.columnas)
                    t << c.second;
                celdas(t, negrita);
                cabeceraColumnas = true;
            }
        } else if (tipo == QLatin1String("3")) {
            y += p.fontMetrics().lineSpacing() / 2;
        } else if (tipo == QLatin1String("XX") || tipo == QLatin1String("ZZ")) {
            linea(texto("Seccion"), normal);
        } else {
            QStringList t;
            // A column missing from the rows still takes an empty cell; skipping it would shift
            // the later values under the wrong headings.
            for (const auto& c : doc.columnas)
                t << (rs->hasField(c.first) ? TextoCampo(rs->field(c.first)) : QString());
            celdas(t, normal);
        }
    }
    for (const SeccionSubreporte& sec : doc.subreportes) {
        y += p.fontMetrics().lineSpacing() / 2;
        linea(sec.titulo, negrita);
        celdas(sec.titulos, negrita);
        for (const QStringList& f : sec.filas)
            celdas(f, normal);
    }
    y += p.fontMetrics().lineSpacing();
    if (!enLetras.isEmpty())
        linea("Son: " + enLetras, normal);
    if (!formaPago.isEmpty())
        linea(formaPago, normal);
    // This is the formula of that name, printed once at the end; the column of the same name
    // prints where its row comes.
    if (!formula("PieDePagina").trimmed().isEmpty())
        linea(formula("PieDePagina"), normal);
    if (!doc.qr.isNull()) {
        // The QR at the foot, square and sharp (whole pixels per module), the agency's image beside it.
        const int lado = area.width() / 6;
        y += margen / 4;
        // The whole square must fit, otherwise it moves to a new page, so the code is never cut in
        // two.
        if (y + lado > area.height() - margen) {
            nuevaPagina();
            y = margen;
        }
        const int ancho = doc.qr.width();
        // Integer division gives a whole factor: with lado 400 and a picture 37 wide it is 10, so
        // the picture grows to 370. For a picture wider than lado the division gives 0, and qMax
        // keeps the factor at 1.
        const int escala = ancho > 0 ? qMax(1, lado / ancho) : 1;
        // The fast transformation repeats pixels; a smooth one would blend the edges between dark
        // and light modules.
        const QImage qr = doc.qr.scaled(ancho * escala, doc.qr.height() * escala, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        p.drawImage(QRect(margen, y, lado, lado * qr.height() / qMax(1, qr.width())), qr);
        if (!doc.organismo.isNull()) {
            // At most half the QR's height, and centred on it: with lado 400 and a height of 200
            // it starts 100 below the QR's top.
            const QSize t = Encaja(doc.organismo, area.width() / 3, lado / 2);
            p.drawImage(QRect(QPoint(margen + lado + margen / 2, y + (lado - t.height()) / 2), t), doc.organismo);
        }
        y += lado;
    }
}

// Title and columns of a report file of our own; the file's name otherwise.
void Dibuja(QPagedPaintDevice* dispositivo, const Documento& doc)
{
    // The painter opens the device here and finishes the document when it goes out of scope, so a
    // PDF is complete once this function returns. It is inactive when the device could not be
    // started, for example a file that cannot be written.
    QPainter p(dispositivo);
    if (!p.isActive())
        throw ProgramError(5, QStringLiteral("No se pudo iniciar la impresion"), QStringLiteral("ExtReporte"));
    DibujaCon(p, p.viewport(), [dispositivo] { dispositivo->newPage(); }, doc);
}

// Sets the defaults first, so each early return below leaves a title and columns the painter can
// use. A missing report file is therefore not an error.
void LeeArchivoReporte(const QString& reporte, Documento& doc)
{
    doc.titulo = QFileInfo(Paths::NativePath(reporte)).completeBaseName();
    doc.columnas = {{"Columna1", "Codigo"}, {"Columna2", "Descripcion"}, {"Columna3", "Unidad"}, {"Columna4", "Cantidad"},
                    {"Columna5", "Precio"}, {"Columna6", "Importe"}, {"Columna7", "Sin IVA"}};
    QFile f(Paths::NativePath(reporte));
    if (!f.open(QIODevice::ReadOnly) || f.size() > 65536)
        return;
    const QByteArray datos = f.readAll();
    // A zero byte marks a binary file, whose bytes are not to be read as lines of text.
    if (datos.contains('\0'))
        return;
    for (const QString& l : QString::fromUtf8(datos).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("Titulo="), Qt::CaseInsensitive)) {
            doc.titulo = t.mid(7).trimmed();
        } else if (t.startsWith(QLatin1String("Columnas="), Qt::CaseInsensitive)) {
            QVector<QPair<QString, QString>> cols;
            // "Columnas=Columna1:Codigo,Columna6:Importe" gives two columns. The caption is all
            // that follows the first colon; an entry without a colon gets an empty caption.
            for (const QString& c : t.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString col = c.section(QLatin1Char(':'), 0, 0).trimmed();
                if (Identificador().match(col).hasMatch())
                    cols.append({col, c.section(QLatin1Char(':'), 1).trimmed()});
            }
            // Entries with an invalid name were dropped; if none is left, the default columns
            // stay.
            if (!cols.isEmpty())
                doc.columnas = cols;
        }
    }
}

} // namespace

// Rebuilds the formula token by token and raises the error on anything it does not recognise, so
// no piece of the text reaches the SQL unread. {V_MV_CPTE.TC} = "FA" with no order becomes SELECT
// * FROM AUX_MV_CPTE WHERE [TC] = the quoted value, ORDER BY [ID].
QString ExtReporte::ConsultaDeSeleccion(const QString& seleccion, const QStringList& orden)
{
    QStringList partes;
    QStringList tablas;
    int i = 0;
    const QString s = seleccion;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            const int fin = s.indexOf(QLatin1Char('}'), i);
            if (fin < 0)
                throw ErrorFormula(s.mid(i));
            QString tabla, columna;
            Campo(s.mid(i + 1, fin - i - 1), tabla, columna);
            tablas << tabla;
            // Only the column goes into the condition: the query reads a single table, perhaps
            // under another name than the formula's. The table names are collected to choose it
            // below.
            partes << "[" + columna + "]";
            i = fin + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString valor;
            int j = i + 1;
            for (;;) {
                if (j >= s.size())
                    throw ErrorFormula(s.mid(i));
                // The text ends at the same quote that opened it, and that quote doubled stands
                // for itself: 'a''b' reads as a'b, while "a'b" needs no doubling. Running out of
                // text before the closing quote raises the error.
                if (s.at(j) == c) {
                    if (j + 1 < s.size() && s.at(j + 1) == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                valor += s.at(j++);
            }
            partes << DB_Dll::SQLValue(valor, QStringLiteral("'"));
            // A minus or a point starts a number only when a digit follows: -5 and .5 are read,
            // -.5 is refused.
            i = j + 1;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < s.size() && s.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            // The loop above takes any run of digits and points, so "1.2.3" arrives whole and
            // fails here. The conversion expects a point as decimal mark, whatever the workstation
            // uses.
            const double v = s.mid(i, j - i).toDouble(&ok);
            if (!ok)
                throw ErrorFormula(s.mid(i, j - i));
            partes << DB_Dll::SQLValue(v, QStringLiteral("@"));
            i = j;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            partes << QString(c);
            ++i;
        } else if (QStringLiteral("=<>").contains(c)) {
            // The two-character operators are tried first. Taken one by one, "<=" would come out
            // as "< =", since the tokens are joined with spaces.
            QString op(c);
            if (i + 1 < s.size() && (s.mid(i, 2) == QLatin1String("<>") || s.mid(i, 2) == QLatin1String("<=") ||
                                     s.mid(i, 2) == QLatin1String(">=")))
                op = s.mid(i, 2);
            partes << op;
            i += op.size();
        } else if (c.isLetter()) {
            int j = i;
            while (j < s.size() && s.at(j).isLetter())
                ++j;
            const QString palabra = s.mid(i, j - i).toUpper();
            // Any other word, such as a function name, raises the error.
            if (palabra != QLatin1String("AND") && palabra != QLatin1String("OR") && palabra != QLatin1String("NOT"))
                throw ErrorFormula(palabra);
            partes << palabra;
            i = j;
        } else {
            throw ErrorFormula(QString(c));
        }
    }
    QStringList orderBy;
    for (const QString& o : orden) {
        const QString t = o.trimmed();
        if (t.isEmpty())
            continue;
        // "-{T.Col}" sorts descending; "+" or no sign ascending. Blank entries were skipped above.
        const bool desc = t.startsWith(QLatin1Char('-'));
        QString ref = t;
        if (ref.startsWith(QLatin1Char('+')) || ref.startsWith(QLatin1Char('-')))
            ref = ref.mid(1).trimmed();
        if (!ref.startsWith(QLatin1Char('{')) || !ref.endsWith(QLatin1Char('}')))
            throw ErrorFormula(t);
        QString tabla, columna;
        Campo(ref.mid(1, ref.size() - 2), tabla, columna);
        tablas << tabla;
        orderBy << "[" + columna + "]" + (desc ? " DESC" : "");
    }
    bool trabajo = tablas.isEmpty();
    QString otra;
    // Apart from the work table's two names, a single other table may be named, in any case; a
    // second one raises the error.
    for (const QString& t : tablas) {
        if (EsTablaDeTrabajo(t))
            trabajo = true;
        else if (otra.isEmpty())
            otra = t;
        else if (otra.compare(t, Qt::CaseInsensitive) != 0)
            throw ErrorFormula(t);
    }
    bool soloOrdenOtra = false;
    if (trabajo && !otra.isEmpty()) {
        // Sort fields of a joined table ({V_Mv_CpteInsumos.Id}) order the work table by its own rows.
        soloOrdenOtra = true;
        orderBy.clear();
    }
    Q_UNUSED(soloOrdenOtra);
    const QString tabla = trabajo ? QStringLiteral("AUX_MV_CPTE") : otra;
    // Only the work table has a default order. Another table without sort fields gets no ORDER BY,
    // and its rows come as the database returns them.
    if (trabajo && orderBy.isEmpty())
        orderBy << QStringLiteral("[ID]");
    QString sql = "SELECT * FROM " + tabla;
    if (!partes.isEmpty())
        sql += " WHERE " + partes.join(QLatin1Char(' '));
    if (!orderBy.isEmpty())
        sql += " ORDER BY " + orderBy.join(QStringLiteral(", "));
    return sql;
}

// The formulas stay in the object for all later prints until replaced. The caller's counter is set
// back to 0.
void ExtReporte::AsignaFormulas(QStringList& formulas, int& n)
{
    m_formulas = formulas;
    n = 0;
}

// OpcionFinal holds the latest value, OpcionesFinales every value given, in order.
void ExtReporte::FijaOpcionFinal(int opcion)
{
    OpcionFinal = opcion;
    OpcionesFinales.append(opcion);
}

void ExtReporte::ImprimeReporte(const QString& reporte, QStringList& orden, const QString& seleccion,
                                const QString& cadenaODBC, const QString& f1, const QString& f2, const QString& f3,
                                const QString& f4, const QString& f5, const QString& sub1, const QString& sub2,
                                const QString& sub3)
{
    Llamada ll;
    ll.reporte = reporte;
    ll.orden = orden;
    ll.seleccion = seleccion;
    // The record keeps the connection as every log does: without its password.
    ll.cadenaODBC = DB_Dll::OcultaClave(cadenaODBC);
    ll.formulas = {f1, f2, f3, f4, f5};
    ll.subreportes = {sub1, sub2, sub3};
    ll.formulasCabecera = m_formulas;
    ll.destino = Destino;
    ll.impresora = ImpresoraDispositivo;
    ll.detalle = ImpresoraDetalle;

    Documento doc;
    LeeArchivoReporte(reporte, doc);
    // The header formulas go first and an insert replaces an equal name, so f1 to f5 win over
    // them.
    for (const QString& f : m_formulas + ll.formulas) {
        const Formula fo = LeeFormula(f);
        if (!fo.nombre.isEmpty())
            doc.formulas.insert(fo.nombre.toLower(), fo.valor);
    }
    const QString sql = ConsultaDeSeleccion(seleccion, orden);
    // Relies on the exact start of the text ConsultaDeSeleccion builds; a change to its SELECT
    // must be made here as well.
    doc.tablaDeTrabajo = sql.startsWith(QLatin1String("SELECT * FROM AUX_MV_CPTE"));
    ModGlobal::gDB().AbrirRecordset(sql, doc.filas);
    // An empty recordset takes the place of a null one, because the count below and the painter
    // use it without a test.
    if (!doc.filas)
        doc.filas = std::make_shared<Recordset>();
    ll.filas = doc.filas->recordCount();
    LeeImagenesComprobante(doc);
    LeeSubreportes(doc, ll.subreportes);
    for (const SeccionSubreporte& sec : doc.subreportes)
        ll.subreportesImpresos << sec.nombre + ":" + QString::number(sec.filas.size());
    if (!doc.logo.isNull())
        ll.imagenes << "LOGO_EMPRESA:" + doc.ladoLogo;
    if (!doc.qr.isNull())
        ll.imagenes << QStringLiteral("QR_AFIP");
    if (!doc.organismo.isNull())
        ll.imagenes << QStringLiteral("IMG_AFIP");
    // Recorded after the reading and before the output: a formula that cannot be read leaves no
    // record, while a print that fails at the printer does.
    Llamadas.append(ll);

    // Holds doc by reference, so it is valid only during this call. A function set with
    // SetVistaPantalla must use it before returning and not keep it.
    auto dibuja = [&doc](QPagedPaintDevice* d) { Dibuja(d, doc); };
    // An output file takes precedence over Destino.
    if (!ArchivoSalida.isEmpty()) {
        QPdfWriter pdf(ArchivoSalida);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(doc.titulo);
        dibuja(&pdf);
        return;
    }
    if (Destino == DestinoImpresora) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(ImpresoraDispositivo);
        if (info.isNull())
            throw ProgramError(5, "La impresora " + ImpresoraDispositivo + " no esta instalada", QStringLiteral("ExtReporte"));
        QPrinter impresora(info, QPrinter::HighResolution);
        impresora.setDocName(doc.titulo);
        dibuja(&impresora);
        return;
    }
    if (Destino == DestinoCorreo) {
        const QString ruta = QDir(Paths::CarpetaTemporal()).filePath(doc.titulo + ".pdf");
        QPdfWriter pdf(ruta);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        dibuja(&pdf);
        // The PDF is already finished here, as the painter ended inside dibuja. A later report
        // with the same title writes to the same path.
        ExtSistema().EjecutaArchivo(0, QStringLiteral("open"), ruta);
        return;
    }
    if (VistaPantalla()) {
        VistaPantalla()(dibuja);
        return;
    }
    QPrintPreviewDialog vista;
    vista.setWindowTitle(doc.titulo);
    // The dialog can ask for the pages more than once, for instance after a change of paper; the
    // painter rewinds the rows on each pass. The references stay valid because exec returns only
    // when the dialog closes.
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, [&](QPrinter* pr) { dibuja(pr); });
    vista.exec();
}

// Returns the previous function so that the caller can put it back. An empty one brings back the
// preview dialog.
ExtReporte::Vista ExtReporte::SetVistaPantalla(Vista vista)
{
    Vista anterior = std::move(VistaPantalla());
    VistaPantalla() = std::move(vista);
    return anterior;
}

// Returns every member to its initial value, the header formulas and recorded calls among them.
// The object stays in place, so references to it remain valid.
void ExtReporte::Reset()
{
    *this = ExtReporte();
}

ExtReporte& gExtReporte()
{
    if (!Instancia())
        Instancia() = std::make_unique<ExtReporte>();
    return *Instancia();
}

// Destroys the shared object; the next gExtReporte builds a new one.
void ResetExtReporte()
{
    Instancia().reset();
}

// Prints through the shared object, so its current destination and output file apply, and these
// formulas stay in it afterwards. The single blank order entry is skipped, which leaves the
// default order.
void ImprimeReporteConFormulas(const QString& reporte, const QStringList& formulas, const QString& seleccion,
                               const QString& conexion)
{
    ExtReporte& r = gExtReporte();
    QStringList f = formulas;
    int n = 0;
    r.AsignaFormulas(f, n);
    QStringList orden{QString()};
    r.ImprimeReporte(reporte, orden, seleccion, conexion);
}
