/*
 * Copies data of the main database into the web shop's database over one shared connection, and
 * prepares picture uploads that an installed FTP executor carries out. AbrirConexionMySQL has to
 * come before EnviarCatalogoWeb, which sends one table, the full set or one catalogue. A table is
 * replaced by a delete and then inserts under a TransaccionTabla, while Filas reads the source
 * rows. Faults go through paso, where the operator chooses, and the steps that did not land are
 * counted to give the run's result. Connection, backslash mode, failure count and FTP data are
 * shared by the whole process, so runs must not overlap.
 */
#include "KWBMySQL.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtIni.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "OdbcConnectionString.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "articles/rules/ModImagenesArticulo.h"

namespace KWBMySQL {

namespace {

// The single shop connection, returned by reference so that AbrirConexionMySQL can replace it. It
// is null before the first opening and after ResetKWBMySQL, which is why its users test for null
// as well as isOpen().
DbProviderPtr& conexion()
{
    static DbProviderPtr c;
    return c;
}

// Whether the shop connection's server reads a backslash inside a literal as an escape.
bool& barraEscape()
{
    // Starts as true, so a literal built before any server was asked has its backslashes doubled.
    static bool b = true;
    return b;
}

// Stands in for CreateProvider when the shop connection is opened; while it is empty,
// CreateProvider is used.
AperturaTienda& apertura()
{
    static AperturaTienda a;
    return a;
}

// The callable that carries out FTP tasks. Its being set or empty is also the test
// ClienteFTPInstalado makes.
EjecutorTareaFTP& ejecutor()
{
    static EjecutorTareaFTP e;
    return e;
}

const QString kCRLF = QStringLiteral("\r\n");

// Reads and the one write of settings here both name "DATOS", so what corridaCatalogo stores with
// GrabaCfg is found again by carpetaRemota.
QString cfg(const QString& clave)
{
    return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS"));
}

// A field's value, never Null; texts as stored (not trimmed).
QString campo(const RecordsetPtr& rs, const QString& nombre)
{
    const QVariant v = rs->field(nombre);
    if (v.isNull()) return QString();
    // Goes through Currency because the plain text of a double can come out in exponent form, such
    // as 1e-05.
    if (v.typeId() == QMetaType::Double) return Currency::fromDouble(v.toDouble()).toString();
    return v.toString();
}

// Removes only the blank character, and only on the left: "  A1 " becomes "A1 ". Tabs stay, and a
// text of blanks alone becomes empty.
QString sinBlancosIzq(const QString& t)
{
    int i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' ')) ++i;
    return t.mid(i);
}

// A field with its leading blanks removed; Null stays Null.
QVariant campoSinBlancosIzq(const RecordsetPtr& rs, const QString& nombre)
{
    const QVariant v = rs->field(nombre);
    // Returned as it is so that TextoTienda writes NULL; an empty text would be written as ''.
    if (v.isNull()) return v;
    return sinBlancosIzq(v.toString());
}

// The text of a stored value for the shop: a date as the server reads it, "YYYY-MM-DD" (with
// " HH:MM:SS" when it has a time of day), anything else as its text.
QString textoPorDefecto(const QVariant& v)
{
    if (v.isNull()) return QString();
    QDateTime dt;
    // Only values that already have a date type are reformatted. A text that looks like a date is
    // passed on unchanged; fechaHora is the function that parses those.
    if (v.typeId() == QMetaType::QDateTime) dt = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate) dt = v.toDate().startOfDay();
    if (!dt.isValid()) {
        if (v.typeId() == QMetaType::Double) return Currency::fromDouble(v.toDouble()).toString();
        return v.toString();
    }
    // A time of exactly 00:00 counts as no time, so only the date is written, while 08:30 adds "
    // 08:30:00".
    if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A date and time of the main database read from any of its stored forms (a date, an ISO text, a
// "dd/mm/yyyy" text); invalid when the value holds none.
QDateTime fechaHora(const QVariant& v)
{
    if (v.isNull()) return QDateTime();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    // ISO puts a T between date and time where the stored text may have a blank. The change is
    // made on a copy, because the day-first forms tried below need the blank in t.
    QDateTime dt = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    if (!dt.isValid()) {
        // The form with a time is tried before the bare date. Each has to match the whole text, so
        // at most one of them fits.
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy"}) {
            dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid()) break;
        }
    }
    if (!dt.isValid()) {
        // Last resort for a text whose start is an ISO date but whose tail cannot be read: the day
        // is kept and the time becomes the start of that day.
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

// A date and time column of the shop: NULL when the value holds no date.
QString FechaHoraTienda(const QVariant& v)
{
    // The value is parsed and then written anew, so a day-first text reaches the shop in
    // year-month-day order. Null, empty or unreadable input becomes the bare word NULL, without
    // quotes.
    const QDateTime dt = fechaHora(v);
    return dt.isValid() ? ComillasTienda(textoPorDefecto(dt)) : QStringLiteral("NULL");
}

// The run was left (a Yes to the cancel question, or an error answered with neither retry nor
// ignore): nothing more is sent.
struct SalirCorrida {};

// The steps of the current run that did not land (an error ignored, a statement the shop refused,
// a commit that failed): a run with any of them did not send everything.
int& fallosCorrida()
{
    // Set back to 0 at the start of EnviarCatalogoWeb, whose result is true only if it is still 0
    // at the end. One fault may be counted twice, by paso and by hayErroresTienda, so only zero or
    // not zero has a meaning.
    static int n = 0;
    return n;
}

// One step under the error treatment: retry runs it again, ignore goes on (false), any other
// answer leaves the run.
bool paso(const std::function<void()>& f)
{
    // There is no limit on retries; the operator's answer ends the loop. Retry runs the whole
    // callable again, so whatever is passed in must be repeatable from its start. Exceptions other
    // than ProgramError go straight through to the caller.
    for (;;) {
        try {
            f();
            return true;
        } catch (const ProgramError& e) {
            const int r = gExtUtil().TratamientoErrores(e);
            if (r == MsgBoxResult::Retry) continue;
            if (r == MsgBoxResult::Ignore) {
                // Counted only on ignore: a step that fails twice and then succeeds on a retry
                // leaves the count alone.
                ++fallosCorrida();
                return false;
            }
            throw SalirCorrida{};
        }
    }
}

// A statement on the shop connection; the error collection is emptied first, as each new
// statement does.
void ejecutaTienda(const QString& sql)
{
    // The local copy holds the provider while the statement runs, even if the shared pointer is
    // replaced meanwhile.
    DbProviderPtr c = conexion();
    // A missing connection is raised as a ProgramError so that it reaches the operator through
    // paso like a failed statement.
    if (!c || !c->isOpen())
        throw ProgramError(3709, QStringLiteral("No hay conexion con la base de datos de la tienda."),
                           QStringLiteral("KWBMySQL"));
    // hayErroresTienda judges by this collection, so what an earlier statement left must not be
    // taken for a fault of this one.
    c->clearErrors();
    c->execute(sql);
}

// True when the last statement on the shop connection left errors (or there is no connection).
bool hayErroresTienda()
{
    // Besides answering, the call adds to the failure count. Call it once after a statement and
    // before the next one, which empties the collection.
    DbProviderPtr c = conexion();
    if (c && c->isOpen() && c->errors().isEmpty()) return false;
    ++fallosCorrida();
    return true;
}

// Read-only rows of the main database, closed when the holder goes.
struct Filas {
    RecordsetPtr rs;
    explicit Filas(const QString& sql)
    {
        QString s = sql;
        ModGlobal::gDB().AbrirRecordset(s, rs, nullptr, 0, 1, -1, true);
        // An empty recordset takes the place of a null one, so that fin() and the destructor have
        // an object to ask.
        if (!rs) rs = std::make_shared<Recordset>();
    }
    ~Filas()
    {
        // Runs on every way out of the scope, including the SalirCorrida thrown when the operator
        // cancels in the middle of a loop.
        if (rs && rs->isOpen()) rs->close();
    }
    // A recordset that is not open counts as finished, so the loops over it run zero times.
    bool fin() const { return !rs->isOpen() || rs->eof(); }
};

// One shop table's writes as one transaction of the shop connection: committed by Confirma, rolled
// back when the step is left before (a cancel, an error answered with neither retry nor ignore, a
// delete that failed).
class TransaccionTabla {
public:
    TransaccionTabla()
        : m_c(conexion())
    {
        // Without an open connection the object stays inactive, and Confirma and Deshace then do
        // nothing.
        if (!m_c || !m_c->isOpen()) return;
        try {
            m_c->beginTransaction();
            // Set only once the begin has succeeded, so a commit or rollback is tried only for a
            // transaction that was started.
            m_activa = true;
        } catch (const ProgramError&) {
            // the step's first statement meets the same fault under the error treatment
        }
        m_c->clearErrors();
    }
    // Leaving the scope without Confirma rolls back. The senders rely on this for early returns
    // and for exceptions alike, so a table needs no cleanup code of its own.
    ~TransaccionTabla() { Deshace(); }
    // Not copyable: two objects would both try to end the same transaction.
    TransaccionTabla(const TransaccionTabla&) = delete;
    TransaccionTabla& operator=(const TransaccionTabla&) = delete;

    void Confirma()
    {
        if (!m_activa) return;
        // Cleared before the commit is tried, so that the destructor does not follow a failed
        // commit with a rollback.
        m_activa = false;
        for (;;) {
            try {
                m_c->commitTransaction();
                return;
            } catch (const ProgramError& e) {
                // A commit that failed has undone the table's writes: retry sends nothing again.
                const int r = gExtUtil().TratamientoErrores(e);
                // Counted whatever the answer is, because the table's rows did not arrive and the
                // run must not report full success.
                ++fallosCorrida();
                if (r == MsgBoxResult::Ignore || r == MsgBoxResult::Retry) return;
                // An answer other than ignore or retry ends the whole run; with those two, the
                // next table is still sent.
                throw SalirCorrida{};
            }
        }
    }
    void Deshace()
    {
        if (!m_activa) return;
        m_activa = false;
        try {
            // Asks the provider as well, since the transaction may already be over on its side.
            if (m_c->inTransaction()) m_c->rollbackTransaction();
        } catch (const ProgramError&) {
            // the connection is gone: the server drops the open transaction itself
        }
    }

private:
    DbProviderPtr m_c;
    bool m_activa = false;
};

// Parameters and working state of one run, filled in by EnviarCatalogoWeb and handed by reference
// from sender to sender. Some fields are results of one step and input of a later one:
// enviaArticulos builds the category conditions that enviaRubros uses in a catalogue run.
struct Corrida {
    // May be null, and its callbacks may be empty; both are tested before use.
    VentanaSincronizacion* form = nullptr;
    // Empty for the full set or a catalogue; a name means progress is also shown on the window's
    // label.
    QString tabla;
    int indice = 0;
    QString idLista;
    // Final prices: when true, descuento adds the taxes to the sale price before comparing.
    bool finales = false;
    QString cuenta;
    QString carpetaImg;
    // Set by corridaCatalogo; when true, a catalogue run leaves the shop's articles and categories
    // alone.
    bool terminal = false;
    // Each filter exists twice, because the two databases quote and store codes differently: the
    // reading one goes to the main database, the deleting one to the shop. Both must select the
    // same articles.
    QString filtroLectura, filtroBorrado;
    // The same pair for categories. enviaArticulos gathers bare conditions here, and
    // corridaCatalogo turns them into a WHERE clause.
    QString rubroLectura, rubroBorrado;
    // Handed by reference to the notice window and looked at once per row by confirmaCancelar.
    bool cancelado = false;

    bool conTabla() const { return !tabla.isEmpty(); }
    void etiqueta(const QString& t) const
    {
        // Writes only in single-table runs, so senders may call it without testing the kind of run
        // first.
        if (conTabla() && form && form->LblInfo) form->LblInfo(indice, t);
    }
    void aviso(const QString& l1) { gDisplay().CartelMostrar(cancelado, QVariant(l1)); }
    static QString de(const RecordsetPtr& rs)
    {
        // Gives a text such as "3 de 120".
        return QString::number(rs->absolutePosition()) + QStringLiteral(" de ") + QString::number(rs->recordCount());
    }
    void confirmaCancelar()
    {
        // Called between rows, never inside paso. A Yes throws SalirCorrida, and as that unwinds
        // the sender its open transaction is rolled back, so the shop keeps the table as it was.
        if (!cancelado) return;
        // The progress notice is closed before the question is shown and brought back below if the
        // run goes on.
        gDisplay().CartelCerrar();
        if (MsgBox(QStringLiteral("Seguro de cancelar"), MsgBoxStyle::YesNo | MsgBoxStyle::Question,
                   QStringLiteral("Atencion")) == MsgBoxResult::Yes)
            throw SalirCorrida{};
        gDisplay().CartelMostrar(cancelado, QVariant(QString()));
    }
};

// ---- rubros -------------------------------------------------------------------------------------

void enviaRubros(Corrida& c)
{
    if (c.conTabla()) c.etiqueta(QStringLiteral("Enviando..."));
    else c.aviso(QStringLiteral("enviando Rubros"));
    // Created before the delete, so that the delete and the inserts stand or fall together.
    TransaccionTabla t;
    // rubroBorrado is empty when all categories are replaced, which empties the table. In a
    // catalogue run it is a WHERE clause limited to the categories of the articles sent.
    paso([&] { ejecutaTienda(QStringLiteral("delete FROM rubros") + c.rubroBorrado); });
    // If the delete was refused nothing is inserted, and t rolls back when it goes out of scope.
    if (!hayErroresTienda()) {
        Filas f(QStringLiteral("SELECT * FROM V_TA_RUBROS ") + c.rubroLectura);
        while (!f.fin()) {
            Eventos::Procesa();
            if (c.conTabla()) c.etiqueta(QStringLiteral("Procesando ") + Corrida::de(f.rs));
            else c.aviso(QStringLiteral("Enviando Rubros, Procesando ") + Corrida::de(f.rs));
            c.confirmaCancelar();
            // The code loses its leading blanks, as it does in the articles table, so that the two
            // still match in the shop. The description is sent as stored.
            const QString sql = QStringLiteral("INSERT INTO rubros (idrubro,descripcion) values(")
                                + TextoTienda(campoSinBlancosIzq(f.rs, QStringLiteral("idRubro"))) + QStringLiteral(",")
                                + TextoTienda(f.rs->field(QStringLiteral("Descripcion"))) + QStringLiteral(")");
            paso([&] { ejecutaTienda(sql); });
            // Called for its counting: a refused row marks the run as incomplete, but the
            // remaining rows are still sent and committed.
            hayErroresTienda();
            Eventos::Procesa();
            f.rs->moveNext();
        }
        t.Confirma();
    }
    if (c.conTabla()) c.etiqueta(QStringLiteral("Listo."));
}

// ---- vendedores ---------------------------------------------------------------------------------

void enviaVendedores(Corrida& c)
{
    // Part of the full run only, which is why progress goes to the notice and not to the label.
    TransaccionTabla t;
    paso([&] { ejecutaTienda(QStringLiteral("delete FROM vendedores ")); });
    // The early return leaves the transaction unconfirmed, so the sellers already in the shop
    // stay.
    if (hayErroresTienda()) return;
    // Sellers with an empty password are left out, and so are those where it is NULL, since the
    // comparison is not true for them.
    Filas f(QStringLiteral("SELECT * FROM KesaOnLineVendedores where clave<>''"));
    while (!f.fin()) {
        Eventos::Procesa();
        c.aviso(QStringLiteral("Enviando Vendedores, Procesando ") + Corrida::de(f.rs));
        c.confirmaCancelar();
        // The seller's web-shop password travels only inside the statement.
        const QString sql = QStringLiteral("INSERT INTO vendedores (idvendedor, nombre, clave) values(")
                            + TextoTienda(campoSinBlancosIzq(f.rs, QStringLiteral("IdVendedor"))) + QStringLiteral(",")
                            + TextoTienda(f.rs->field(QStringLiteral("Nombre"))) + QStringLiteral(",")
                            + TextoTienda(sinBlancosIzq(campo(f.rs, QStringLiteral("Clave")))) + QStringLiteral(")");
        paso([&] { ejecutaTienda(sql); });
        f.rs->moveNext();
    }
    t.Confirma();
}

// ---- clientes -----------------------------------------------------------------------------------

void enviaClientes(Corrida& c)
{
    // The ISNULL defaults keep NULL out of the shop's columns: texts become '', the street number
    // 0, and iva and clase '1'. Clients that are marked as dropped or blocked are not read, and
    // since the shop's table is emptied first, they disappear from it.
    const QString select = QStringLiteral(
        "select ISNULL( codigo,'') as codigo,ISNULL( codigoopcional,'') as codigoopcional,"
        "ISNULL( razon_social,'') as razon_social,ISNULL( calle, '') as calle,isnull(numero, 0) as numero,"
        "ISNULL( piso, '') as piso,ISNULL( departamento,'') as departamento,ISNULL( localidad, '') as localidad,"
        "ISNULL( numero_documento, '') as numero_documento,ISNULL( iva, '1') as iva,ISNULL( clase, '1') as clase,"
        "ISNULL( descuento, '') as descuento,LTRIM(ISNULL( idvendedor, '')) as idvendedor,"
        "ISNULL( TELEFONO, '') as TELEFONO,ISNULL( mail, '') as mail,ISNULL( idlista, '') as idlista,"
        "LTRIM(ISNULL(  idvendedor1, '')) as idvendedor1,LTRIM(ISNULL(  idvendedor2, '')) as idvendedor2,"
        "LTRIM(ISNULL(  idvendedor3, '')) as idvendedor3,LTRIM(ISNULL(  idvendedor4, '')) as idvendedor4,"
        "LTRIM(ISNULL(  idvendedor5, '')) as idvendedor5,'' as idvendedor6,LTRIM(isnull(clave,''))  as clave"
        " From Vt_Clientes where dada_de_baja=0 and BLOQUEO=0 ");
    if (c.conTabla()) c.etiqueta(QStringLiteral("Enviando..."));
    TransaccionTabla tx;
    paso([&] { ejecutaTienda(QStringLiteral("delete FROM clientes ")); });
    // With the old rows still in place, inserting would duplicate clients, so a failed delete
    // skips the copy.
    if (hayErroresTienda()) {
        if (c.conTabla()) c.etiqueta(QStringLiteral("Error al borrar"));
    } else {
        const ExtUtil& u = gExtUtil();
        Filas f(select);
        while (!f.fin()) {
            Eventos::Procesa();
            if (c.conTabla()) c.etiqueta(QStringLiteral("Procesando ") + Corrida::de(f.rs));
            else c.aviso(QStringLiteral("Enviando clientes, Procesando ") + Corrida::de(f.rs));
            c.confirmaCancelar();
            // Three ways to write a column: t quotes the value as stored, tn normalises the text
            // first (names, streets and towns), and num writes it through NumeroTienda.
            const auto t = [&](const char* n) { return TextoTienda(f.rs->field(QLatin1String(n))); };
            const auto tn = [&](const char* n) { return TextoTienda(u.NormalizaTexto(campo(f.rs, QLatin1String(n)))); };
            const auto num = [&](const char* n) { return NumeroTienda(f.rs->field(QLatin1String(n))); };
            // The order has to follow the column list of the INSERT below. These 21 values are
            // followed by a fixed '' for idvendedor6 and then by clave, which makes the 23 columns
            // named there.
            const QStringList valores = {
                t("codigo"), t("codigoopcional"), tn("razon_social"), tn("calle"), num("numero"), t("piso"),
                t("departamento"), tn("localidad"), t("numero_documento"), t("iva"), num("clase"), num("descuento"),
                t("idvendedor"), t("TELEFONO"), t("mail"), t("idlista"), t("idvendedor1"), t("idvendedor2"),
                t("idvendedor3"), t("idvendedor4"), t("idvendedor5")};
            const QString sql = QStringLiteral(
                "INSERT INTO clientes (codigo, codigoopcional, razon_social, calle, numero, piso, departamento, "
                "localidad, numero_documento, iva, clase, descuento, idvendedor, telefono, mail, idlista, idvendedor1, "
                "idvendedor2, idvendedor3, idvendedor4, idvendedor5, idvendedor6, clave) ")
                + QStringLiteral(" values(") + valores.join(QLatin1Char(',')) + QStringLiteral(",'',") + t("clave")
                + QStringLiteral("   )");
            paso([&] { ejecutaTienda(sql); });
            // hayErroresTienda stands first in the condition on purpose of its count: with the
            // operands swapped, a refused client would go uncounted in runs without a label.
            if (hayErroresTienda() && c.conTabla()) c.etiqueta(QStringLiteral("Error al insertar"));
            Eventos::Procesa();
            f.rs->moveNext();
        }
        tx.Confirma();
    }
    if (c.conTabla()) c.etiqueta(QStringLiteral("Listo."));
}

// ---- articulos ----------------------------------------------------------------------------------

void enviaArticulos(Corrida& c)
{
    const ExtUtil& u = gExtUtil();
    QString select;
    // Three sources, in this order: the articles with a sales price in the given list, those
    // matching the catalogue's filter, or all. Suspended articles are left out in each case. The
    // test on b.IdLista also drops articles that have no price in that list, although the join is
    // a LEFT JOIN.
    if (!c.idLista.trimmed().isEmpty())
        select = QStringLiteral("SELECT a.* FROM V_MA_ARTICULOS a LEFT JOIN V_MA_PRECIOS b ON a.idarticulo=b.idarticulo "
                                "WHERE b.TIPOLISTA='V' and b.IdLista=")
                 + DB_Dll::SQLValue(u.LimitaLargo(c.idLista, 4), QStringLiteral("'"))
                 + QStringLiteral(" and a.suspendido=0 and a.suspendidov=0");
    else if (!c.filtroLectura.isEmpty())
        select = QStringLiteral("SELECT * FROM V_MA_ARTICULOS ") + c.filtroLectura
                 + QStringLiteral(" and suspendido=0 and suspendidoV=0");
    else
        select = QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE suspendido=0 and suspendidoV=0");

    if (c.conTabla()) c.etiqueta(QStringLiteral("Enviando..."));
    Eventos::Procesa();
    TransaccionTabla tx;
    // filtroBorrado is empty outside a catalogue run, and the whole table is then emptied. In a
    // catalogue run only the catalogue's articles are removed and the others stay in the shop.
    paso([&] { ejecutaTienda(QStringLiteral("delete FROM articulos ") + c.filtroBorrado); });
    if (hayErroresTienda()) {
        c.etiqueta(QStringLiteral("Error al borrar"));
    } else {
        Filas f(select);
        while (!f.fin()) {
            Eventos::Procesa();
            c.aviso(QStringLiteral("Enviando Articulos, Procesando ") + Corrida::de(f.rs));
            c.confirmaCancelar();
            const RecordsetPtr& rs = f.rs;
            // Reads the column as text, turns it into Currency and writes it back, so that the
            // prices reach the statement in one number form.
            const auto precio = [&](const QString& n) {
                return NumeroTienda(u.ValorCurrency(campo(rs, n)).toString());
            };
            QStringList v;
            // Description and presentation share one shop column with a blank between them:
            // "Tornillo" and "x100" give "Tornillo x100". A Null presentation leaves just the
            // trailing blank.
            v << TextoTienda(campoSinBlancosIzq(rs, QStringLiteral("IdArticulo")))
              << TextoTienda(campo(rs, QStringLiteral("Descripcion")) + QStringLiteral(" ")
                             + campo(rs, QStringLiteral("Presentacion")))
              << TextoTienda(campoSinBlancosIzq(rs, QStringLiteral("idRubro")));
            // The two fixed zeros fill impuestos and tasaiva. Values are appended in the order of
            // the 20 columns named here, so a column added to the list needs its value at the same
            // place.
            QString sql = QStringLiteral(
                "INSERT INTO articulos (idarticulo, descripcion, idrubro, impuestos, tasaiva, exento, precio1, precio2, "
                "precio3, precio4, precio5, precio6, precio7, precio8, precio9, precio10, idlista, "
                "cant_propuesta,fhultimocosto,codbarra) ")
                + QStringLiteral(" values(") + v.join(QLatin1Char(',')) + QStringLiteral(",0,0,")
                + TextoTienda(rs->field(QStringLiteral("Exento")));
            for (int i = 1; i <= 8; ++i) sql += QStringLiteral(",") + precio(QStringLiteral("precio%1").arg(i));
            // The source supplies eight prices for ten shop columns, so precio8 also fills precio9
            // and precio10. The '' after them is idlista.
            sql += QStringLiteral(",") + precio(QStringLiteral("precio8")) + QStringLiteral(",")
                   + precio(QStringLiteral("precio8")) + QStringLiteral(",'',")
                   + NumeroTienda(u.ValorCurrency(campo(rs, QStringLiteral("cantidadpropuesta"))).toString())
                   + QStringLiteral(",") + FechaHoraTienda(rs->field(QStringLiteral("fhultimocosto")))
                   + QStringLiteral(",") + TextoTienda(campo(rs, QStringLiteral("codigobarra")).trimmed())
                   + QStringLiteral("   )");
            paso([&] { ejecutaTienda(sql); });
            if (hayErroresTienda()) c.etiqueta(QStringLiteral("Error al insertar"));
            // The categories of the articles sent (one condition per article).
            const QString rubro = campo(rs, QStringLiteral("idRubro"));
            // The same category in two forms. The main database gets the code through LimitaLargo
            // with length 4; the shop gets it trimmed, since enviaRubros stores it there without
            // leading blanks.
            const QString lectura = DB_Dll::SQLValue(u.LimitaLargo(rubro, 4), QStringLiteral("'"));
            const QString borrado = ComillasTienda(rubro.trimmed());
            // The first article starts the condition and later ones add " or ": categories 01 and
            // 02 give idrubro='01' or idrubro='02'. A category met twice is repeated, which
            // selects the same rows.
            if (c.rubroLectura.trimmed().isEmpty()) {
                c.rubroLectura = QStringLiteral(" idrubro=") + lectura + QStringLiteral(" ");
                c.rubroBorrado = QStringLiteral(" idrubro=") + borrado + QStringLiteral(" ");
            } else {
                c.rubroLectura += QStringLiteral(" or idrubro=") + lectura + QStringLiteral(" ");
                c.rubroBorrado += QStringLiteral(" or idrubro=") + borrado + QStringLiteral(" ");
            }
            Eventos::Procesa();
            rs->moveNext();
        }
        tx.Confirma();
    }
    c.etiqueta(QStringLiteral("Listo."));
}

// ---- precios ------------------------------------------------------------------------------------

void enviaPrecios(Corrida& c)
{
    const ExtUtil& u = gExtUtil();
    QString select = QStringLiteral("SELECT a.*,b.tasaiva FROM V_MA_PRECIOS a LEFT JOIN V_MA_ARTICULOS b ON "
                                    "a.idarticulo=b.idarticulo WHERE a.TIPOLISTA='V' ");
    // The select is trimmed first because it ends in a blank and the added part starts with one.
    // Without a list, the sales prices of all lists are sent.
    if (!c.idLista.trimmed().isEmpty())
        select = select.trimmed() + QStringLiteral(" AND a.IDLISTA=")
                 + DB_Dll::SQLValue(u.LimitaLargo(c.idLista, 4), QStringLiteral("'"));
    if (c.conTabla()) {
        c.etiqueta(QStringLiteral("Enviando..."));
    } else {
        // A flag of its own, so that this opening notice cannot mark the run as cancelled.
        bool ignorado = false;
        gDisplay().CartelMostrar(ignorado, QVariant(QStringLiteral("Procesando precios")),
                                 QVariant(QStringLiteral("Aguarde por favor")));
    }
    TransaccionTabla tx;
    // The whole table is emptied even when idLista narrows the select, so after a successful run
    // the shop holds the prices of that list alone.
    paso([&] { ejecutaTienda(QStringLiteral("delete FROM precios ")); });
    if (hayErroresTienda()) {
        gDisplay().CartelCerrar();
        c.etiqueta(QStringLiteral("Error al borrar"));
    } else {
        Filas f(select);
        const Currency cien = Currency::fromInt(100);
        while (!f.fin()) {
            Eventos::Procesa();
            if (c.conTabla()) c.etiqueta(QStringLiteral("Procesando ") + Corrida::de(f.rs));
            else c.aviso(QStringLiteral("Enviando Precios, Procesando ") + Corrida::de(f.rs));
            c.confirmaCancelar();
            const RecordsetPtr& rs = f.rs;
            Currency tasa = u.ValorCurrency(campo(rs, QStringLiteral("tasaiva")));
            // A rate of zero is replaced by 21, so the increase below applies to such articles
            // too.
            if (tasa.isZero()) tasa = Currency::fromInt(21);
            // Tells whether the stored prices already include the tax; a value that does not say
            // counts as not included.
            const bool conIva = ModFormato::EsVerdadero(campo(rs, QStringLiteral("ConIva")), false);
            QString sql = QStringLiteral("INSERT INTO precios (idlista, nombre, idarticulo,precio1, precio2, precio3, "
                                         "precio4, precio5, precio6, precio7, precio8, precio9, precio10) ")
                          + QStringLiteral(" values(") + TextoTienda(campoSinBlancosIzq(rs, QStringLiteral("idLista")))
                          + QStringLiteral(",") + TextoTienda(campoSinBlancosIzq(rs, QStringLiteral("Nombre")))
                          + QStringLiteral(",") + TextoTienda(campoSinBlancosIzq(rs, QStringLiteral("IdArticulo")));
            for (int i = 1; i <= 10; ++i) {
                Currency p = u.ValorCurrency(campo(rs, QStringLiteral("precio%1").arg(i)));
                // Adds the tax to prices that lack it. With a price of 100 and a rate of 21 the
                // result is 100 + (100 * 21) / 100 = 121. Zero and negative prices go out
                // unchanged, as do all prices of a row where conIva is true.
                if (!conIva && p > Currency()) p = p + (p * tasa) / cien;
                sql += QStringLiteral(",") + NumeroTienda(p.toString());
            }
            sql += QStringLiteral("   )");
            paso([&] { ejecutaTienda(sql); });
            if (hayErroresTienda()) c.etiqueta(QStringLiteral("Error al insertar"));
            Eventos::Procesa();
            rs->moveNext();
        }
        // Reached after the last row; a cancel in the loop has already left by exception and
        // undone the delete.
        tx.Confirma();
    }
    c.etiqueta(QStringLiteral("Listo."));
}

// ---- cuentas and catalogos -----------------------------------------------------------------------

// The account with its logo, in one transaction.
void enviaCuenta(Corrida& c)
{
    const ExtUtil& u = gExtUtil();
    // Stays empty when the account has no logo.bmp, and the account is then stored with an empty
    // logo.
    QString logo;
    paso([&] {
        const QString carpeta = ModImagenesArticulo::RutaAbsolutaImagenes(u.AgregaBarra(c.carpetaImg));
        const QString thumbs3 = Paths::AgregaBarra(carpeta + QStringLiteral("thumbs3"));
        const QString thumbs4 = Paths::AgregaBarra(carpeta + QStringLiteral("thumbs4"));
        // Returning from the callable ends only this step, and as a success: a missing logo is not
        // a failure.
        if (!ModFormato::ExisteArchivoSinComillas(thumbs3 + QStringLiteral("logo.bmp"))) return;
        const QDate hoy = ModFechas::FechaServidor().date();
        // The name joins account, day, month and year without padding, so day 5 of month 3 adds
        // "53" and the year. A new day therefore gives a new file name.
        logo = c.cuenta + QString::number(hoy.day()) + QString::number(hoy.month()) + QString::number(hoy.year())
               + QStringLiteral(".bmp");
        if (QFile::exists(Paths::NativePath(thumbs4 + logo))) QFile::remove(Paths::NativePath(thumbs4 + logo));
        const QString copia = Paths::NativePath(thumbs3 + logo);
        // QFile::copy does not overwrite, so a copy made earlier the same day has to go first.
        if (QFile::exists(copia)) QFile::remove(copia);
        // Raised as a ProgramError to let the operator retry, for instance after freeing the
        // folder.
        if (!QFile::copy(Paths::NativePath(thumbs3 + QStringLiteral("logo.bmp")), copia))
            throw ProgramError(75, QStringLiteral("No se pudo copiar el logo: ") + copia, QStringLiteral("KWBMySQL"));
        if (QFile::exists(copia)) {
            bool error = false;
            // The empty first entry is the filler the upload skips. As it is a one-file upload,
            // revisaMiniatura also looks at the copy.
            SubirImagenesTienda(DestinoSubida::ArticulosWeb, {QString(), logo}, error);
        }
    });

    // Builds "street number - town", and adds the postal code in parentheses only when there is
    // one, for example "Street 12 - Town (1000)".
    QString direccion = cfg(QStringLiteral("CALLE")) + QStringLiteral(" ") + cfg(QStringLiteral("NUMERO"))
                        + QStringLiteral(" - ") + cfg(QStringLiteral("LOCALIDAD"));
    const QString cp = cfg(QStringLiteral("CPOSTAL"));
    if (!cp.trimmed().isEmpty()) direccion += QStringLiteral(" (") + cp + QStringLiteral(")");
    const QString telefono = cfg(QStringLiteral("TELEFONO"));

    // Opened only after the logo work, so no shop transaction is held while files are copied and
    // sent.
    TransaccionTabla tx;
    paso([&] {
        ejecutaTienda(QStringLiteral("delete FROM cuentas where idcliente=") + ComillasTienda(c.cuenta));
    });
    // The configured telephone fills both telefono and whatsapp. An empty setting is stored as ''
    // and not as NULL, since ComillasTienda takes plain text.
    const QString alta = QStringLiteral("INSERT INTO cuentas (idcliente, nombre, telefono, email, whatsapp, direccion, "
                                        "logo) values(")
                         + QStringList{ComillasTienda(c.cuenta), ComillasTienda(cfg(QStringLiteral("NOMBRE"))),
                                       ComillasTienda(telefono), ComillasTienda(cfg(QStringLiteral("EMAIL_DE"))),
                                       ComillasTienda(telefono), ComillasTienda(direccion), ComillasTienda(logo)}
                               .join(QLatin1Char(','))
                         + QStringLiteral(")");
    paso([&] { ejecutaTienda(alta); });
    tx.Confirma();
}

// The discount, in percent, of the catalogue price against the normal sale price, rounded to 4
// decimals. A sale price of 200 and a catalogue price of 150 give 100 - 15000 / 200 = 25. A
// catalogue price above the sale price gives a negative value: 150 against 100 is -50.
Currency descuento(const Corrida& c, const RecordsetPtr& rs)
{
    const ExtUtil& u = gExtUtil();
    const QString articulo = campo(rs, QStringLiteral("IDARTICULO"));
    const QString lista = campo(rs, QStringLiteral("IDLISTA")).trimmed();
    Currency venta = PrecioVentaArticulo(articulo, lista);
    // With final prices the taxes of the same article and list are added first, so a sale price of
    // 100 with taxes of 21 is compared as 121. Without a list there is no row to take them from.
    if (!lista.isEmpty() && c.finales) {
        const QVariant imp = ModGlobal::gDB().DatosTabla(
            QStringLiteral("VT_MA_PRECIOS_ARTICULOS"), articulo, QStringLiteral("Impuestos"), QStringLiteral("IdArticulo"),
            8, QStringLiteral("IDLISTA=") + DB_Dll::SQLValue(u.LimitaLargo(lista, 4), QStringLiteral("'"))
                   + QStringLiteral(" AND TIPOLISTA='V'"),
            true);
        const Currency impuestos = u.ValorCurrency(imp.toString());
        if (impuestos > Currency()) venta += impuestos;
    }
    // Also keeps the division below from meeting a zero, which is what PrecioVentaArticulo returns
    // when it finds no price.
    if (venta <= Currency()) return Currency();
    // Precio is computed by the query of enviaCatalogos: the offer price, or the original price
    // when the offer is zero or missing.
    const Currency precio = u.ValorCurrency(campo(rs, QStringLiteral("Precio")));
    return (Currency::fromInt(100) - (precio * std::int64_t(100)) / venta).round(4);
}

void enviaCatalogos(Corrida& c, const QString& nroCatalogo)
{
    // The query settles two choices for the code below. Precio is the offer price unless that is 0
    // or NULL, and the description is the catalogue's own text, with the article's as the
    // fallback. The LEFT JOINs keep lines whose article or category no longer exists.
    const QString select = QStringLiteral(
        "SELECT a.IDINSERT,a.Observaciones,a.VigenciaDesde,a.VigenciaHasta,a.IDARTICULO,a.Precio as PrecioOriginal, "
        "ISNULL(a.PrecioOferta,0) as PrecioOferta, ISNULL(CASE WHEN a.preciooferta = 0 OR a.PrecioOferta is null THEN "
        "a.Precio ELSE a.PrecioOferta END,a.Precio) as Precio,a.IDLISTA,( CASE WHEN A.DescripcionArticulo IS NULL OR "
        "A.DescripcionArticulo = ''  THEN b.descripcion ELSE A.DescripcionArticulo END) AS descripcion  ,b.idrubro,"
        "c.descripcion as rubro FROM V_MV_INSERT a LEFT JOIN V_MA_ARTICULOS b ON a.IDARTICULO = b.IDARTICULO LEFT "
        "JOIN V_TA_RUBROS c on b.idrubro= c.idrubro Where idInsert=")
        + DB_Dll::SQLValue(nroCatalogo, QStringLiteral("@"));
    // The catalogue's rows are replaced in one transaction: the shop shows the previous ones until
    // the new ones are all there.
    TransaccionTabla tx;
    // Limited to this catalogue and this account, so catalogues of other accounts in the same
    // table are not touched.
    paso([&] {
        ejecutaTienda(QStringLiteral("delete FROM catalogos where idCatalogo=") + NumeroTienda(nroCatalogo)
                      + QStringLiteral(" and idcliente=") + ComillasTienda(c.cuenta));
    });
    if (hayErroresTienda()) return;
    Filas f(select);
    const int total = f.rs->recordCount();
    while (!f.fin()) {
        const RecordsetPtr& rs = f.rs;
        const int n = rs->absolutePosition();
        if (c.form) {
            if (c.form->LblGrabado)
                c.form->LblGrabado(QStringLiteral("INSERTANDO ARTICULO ") + campo(rs, QStringLiteral("IDARTICULO")).trimmed());
            // The first value is a percentage: row 3 of 12 gives 25. The test on total avoids a
            // division by zero.
            if (c.form->PicMsg)
                c.form->PicMsg(total > 0 ? double(n) * 100.0 / total : 0.0,
                               QStringLiteral("Leidos: ") + QString::number(n) + QStringLiteral(" de ") + QString::number(total));
        }
        // Declared outside the step: if the operator ignores an error in the calculation, the row
        // still goes out, with a discount of zero.
        Currency porc;
        paso([&] { porc = descuento(c, rs); });
        const QString sql =
            QStringLiteral("INSERT INTO catalogos (idCatalogo, idcliente, descripcion, idrubro, nombre_rubro, "
                           "observaciones, vigencia_desde, vigencia_hasta, idArticulo, precio, preciooferta, "
                           "precio_original, idlista, porc_descuento) values(")
            + QStringList{NumeroTienda(rs->field(QStringLiteral("IDINSERT"))), ComillasTienda(c.cuenta),
                          ComillasTienda(campo(rs, QStringLiteral("descripcion")).trimmed()),
                          ComillasTienda(campo(rs, QStringLiteral("idrubro")).trimmed()),
                          ComillasTienda(campo(rs, QStringLiteral("rubro")).trimmed()),
                          TextoTienda(campo(rs, QStringLiteral("Observaciones"))),
                          FechaTienda(rs->field(QStringLiteral("VigenciaDesde"))),
                          FechaTienda(rs->field(QStringLiteral("VigenciaHasta"))),
                          TextoTienda(campo(rs, QStringLiteral("IDARTICULO")).trimmed()),
                          NumeroTienda(campo(rs, QStringLiteral("Precio"))),
                          NumeroTienda(campo(rs, QStringLiteral("PrecioOferta"))),
                          NumeroTienda(campo(rs, QStringLiteral("PrecioOriginal"))),
                          TextoTienda(campo(rs, QStringLiteral("IDLISTA"))), ComillasTienda(porc.toString())}
                  .join(QLatin1Char(','))
            + QStringLiteral(")");
        paso([&] { ejecutaTienda(sql); });
        Eventos::Procesa();
        rs->moveNext();
    }
    tx.Confirma();
}

void corridaCatalogo(Corrida& c, const QString& nroCatalogo)
{
    const ExtUtil& u = gExtUtil();
    if (c.form && c.form->LblGrabado)
        c.form->LblGrabado(QStringLiteral("PREPARANDO INFORMACIÓN DE CATÁLOGO N° ") + nroCatalogo.trimmed());
    {
        // Any row with that port marks the run as terminal; from then on only the account and the
        // catalogue are written. The block around the query closes it before the next one starts.
        Filas tpv(QStringLiteral("SELECT TOP 1 * FROM V_TA_TPV WHERE PUERTO='3306'"));
        c.terminal = !tpv.fin();
    }
    // Only the exact text "SI" turns final prices on; an empty or lower-case value leaves them
    // off.
    c.finales = cfg(QStringLiteral("PreciosFinales")) == QLatin1String("SI");
    c.cuenta = cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    QString dirWeb = cfg(QStringLiteral("DIR_WEB_IMG"));
    // Stores the remote folder for logos under the key that carpetaRemota reads first: "a/b"
    // becomes "a/b/logos". It has to happen before enviaCuenta, which uploads the logo. An empty
    // setting leaves the stored value alone.
    if (!dirWeb.isEmpty()) {
        if (!dirWeb.endsWith(QLatin1Char('/'))) dirWeb += QLatin1Char('/');
        ModConfiguracion::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), (dirWeb + QStringLiteral("logos")).trimmed(),
                                   QString(), false, QStringLiteral("DATOS"), true, false);
    }
    c.carpetaImg = cfg(QStringLiteral("SHOPCART_CARPETAIMG"));
    enviaCuenta(c);

    // Two parallel lists with one condition per catalogue line, in the form of the main database
    // and in that of the shop.
    QStringList lectura, borrado;
    {
        Filas f(QStringLiteral("SELECT IDARTICULO FROM V_MV_INSERT Where idInsert=")
                + DB_Dll::SQLValue(nroCatalogo, QStringLiteral("@")));
        while (!f.fin()) {
            const QString codigo = campo(f.rs, QStringLiteral("IDARTICULO"));
            lectura << QStringLiteral("IDARTICULO=") + DB_Dll::SQLValue(u.LimitaLargo(codigo, 25), QStringLiteral("'"));
            // Trimmed, because enviaArticulos stores the code in the shop without its leading
            // blanks.
            borrado << QStringLiteral("idarticulo=") + ComillasTienda(codigo.trimmed());
            f.rs->moveNext();
        }
    }
    // A catalogue without lines must not get past here: with empty filters, enviaArticulos would
    // replace the shop's whole articles table.
    if (!lectura.isEmpty()) {
        c.filtroLectura = QStringLiteral(" WHERE (") + lectura.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        c.filtroBorrado = QStringLiteral(" WHERE (") + borrado.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        // Has to run before the categories, since it fills the conditions that select them.
        if (!c.terminal) enviaArticulos(c);
        // Empty when no article was read or the step was skipped. enviaRubros would then replace
        // all categories, so it is not called.
        if (!c.rubroLectura.trimmed().isEmpty()) {
            c.rubroLectura = QStringLiteral(" WHERE (") + c.rubroLectura + QStringLiteral(")");
            c.rubroBorrado = QStringLiteral(" WHERE (") + c.rubroBorrado + QStringLiteral(")");
            if (!c.terminal) enviaRubros(c);
        }
    }
    // Goes last, so the articles and categories its rows refer to have been sent already.
    enviaCatalogos(c, nroCatalogo);
}

} // namespace

// ==== connection =======================================================================================

DbProviderPtr gCnnMySQL()
{
    // Null until a connection has been opened, so callers have to test it.
    return conexion();
}

// A missing or blank key gives the built-in driver name. The ini file is read on each call, so a
// change applies to the next opening.
QString DriverMySQL()
{
    const QString d = ExtIni().LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("TiendaWeb"),
                                      QStringLiteral("DriverMySQL")).trimmed();
    return d.isEmpty() ? QStringLiteral("MySQL ODBC 3.51 Driver") : d;
}

// Accepts 1 to 65535. A missing key, a text such as "abc" or a number such as 70000 gives 3306.
int PuertoMySQL()
{
    bool ok = false;
    const int p = ExtIni().LeeIni(QStringLiteral("ZM400qt.INI"), QStringLiteral("TiendaWeb"),
                                  QStringLiteral("PuertoMySQL")).trimmed().toInt(&ok);
    return ok && p > 0 && p < 65536 ? p : 3306;
}

// Each value passes through Value, so that characters with a meaning in the connection string stay
// part of the value. With ConClave false, **** stands in the password's place.
QString CadenaConexionMySQL(const QString& Servidor, const QString& Base, const QString& Usuario,
                            const QString& Clave, bool ConClave)
{
    using OdbcConnectionString::Value;
    // The driver name stands in braces; one holding a brace could add items, so it is dropped.
    QString driver = DriverMySQL();
    driver.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    // Ends in a semicolon, which lets AbrirConexionMySQL append its OPTION item directly.
    return QStringLiteral("DRIVER={") + driver + QStringLiteral("};DATABASE=") + Value(QStringLiteral("DATABASE"), Base)
           + QStringLiteral(";SERVER=") + Value(QStringLiteral("SERVER"), Servidor) + QStringLiteral(";UID=")
           + Value(QStringLiteral("UID"), Usuario) + QStringLiteral(";password=")
           + (ConClave ? Value(QStringLiteral("password"), Clave) : QStringLiteral("****"))
           + QStringLiteral(";PORT=") + QString::number(PuertoMySQL()) + QStringLiteral(";");
}

namespace {

// The server's SQL mode decides how a backslash in a literal is read. A server that cannot say
// (not MySQL, or the question failed) gets backslashes doubled, the form that never ends a literal.
bool LeeBarraEscape(const DbProviderPtr& c)
{
    // Stays true on each path where the mode cannot be read: no row, no recordset or an error.
    bool escape = true;
    try {
        // A mode text containing NO_BACKSLASH_ESCAPES means that a backslash is an ordinary
        // character there, and the result is false.
        RecordsetPtr rs = c->query(QStringLiteral("SELECT @@SESSION.sql_mode"));
        if (rs && rs->isOpen() && !rs->eof())
            escape = !rs->value(0).toString().contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
        if (rs && rs->isOpen()) rs->close();
    } catch (const ProgramError&) {
    }
    // A refused question must not leave errors that would later be taken for those of a statement.
    c->clearErrors();
    return escape;
}

} // namespace

// Passes on to AbrirConexionMySQL; the fifth value has no effect.
void ConectarMySQL(const QString& Servidor, const QString& Base, const QString& Usuario, const QString& Clave,
                   const QString& /*Extra*/)
{
    AbrirConexionMySQL(Servidor, Base, Usuario, Clave);
}

// Reports no result. After a failure the connection is null, so the caller has to look at
// gCnnMySQL. The opening runs under paso, and a retry builds the parameters again and so picks up
// changes made to the driver or port in the ini file.
void AbrirConexionMySQL(const QString& Servidor, const QString& Base, const QString& Usuario, const QString& Clave)
{
    conexion().reset(); // the previous connection is released (closed)
    // The answer of the previous server must not apply to the new one, so the default stands until
    // LeeBarraEscape has asked.
    barraEscape() = true;
    try {
        paso([&] {
            ConnectionParams p;
            p.kind = ConnectionParams::Kind::Odbc;
            p.server = Servidor;
            p.database = Base;
            p.user = Usuario;
            p.password = Clave;
            p.driver = DriverMySQL();
            // The driver's option 3: do not optimise column widths, return the matched rows.
            p.odbcConnectionString = CadenaConexionMySQL(Servidor, Base, Usuario, Clave, true)
                                     + QStringLiteral("OPTION=3;");
            DbProviderPtr c = apertura() ? apertura()(p) : CreateProvider(p);
            // A null provider is turned into an error to give the operator the same retry as for a
            // failed opening.
            if (!c) throw ProgramError(3709, QStringLiteral("No se pudo abrir la base de datos de la tienda."),
                                       QStringLiteral("KWBMySQL"));
            c->setCommandTimeout(40);
            // Published only after the provider was obtained and set up; a fault before this point
            // leaves the shared pointer null.
            conexion() = c;
            barraEscape() = LeeBarraEscape(c);
        });
    } catch (const SalirCorrida&) {
        // the operator gave up; the connection stays closed
    }
}

// ==== the run =========================================================================================

bool EnviarCatalogoWeb(QString& NroCatalogo, VentanaSincronizacion* Formulario, QString& Tabla, int& Indice,
                       QString& IdLista)
{
    Corrida c;
    c.form = Formulario;
    c.tabla = Tabla;
    c.indice = Indice;
    c.idLista = IdLista;
    // Failures from opening the connection or from an earlier run must not count against this one.
    fallosCorrida() = 0;
    try {
        if (Tabla.isEmpty()) gDisplay().CartelInicio(QStringLiteral("Enviando informacion"), true);
        // Table names are compared exactly, and a match takes precedence over a catalogue number.
        if (Tabla == QLatin1String("rubros")) enviaRubros(c);
        else if (Tabla == QLatin1String("clientes")) enviaClientes(c);
        else if (Tabla == QLatin1String("articulos")) enviaArticulos(c);
        else if (Tabla == QLatin1String("precios")) enviaPrecios(c);
        // Any other mode text is no single-table run (its steps still report on the label).
        else if (NroCatalogo.trimmed().isEmpty()) {
            // The configured list is written back to the caller's variable, since IdLista is
            // passed by reference.
            if (IdLista.isEmpty()) IdLista = cfg(QStringLiteral("IDLISTA_ENVIAR_WEB"));
            c.idLista = IdLista;
            // Categories go before articles for a reason: enviaArticulos fills the category
            // conditions without a WHERE, in the form corridaCatalogo expects. Sent first,
            // enviaRubros still finds them empty and replaces all categories.
            enviaRubros(c);
            enviaVendedores(c);
            enviaClientes(c);
            enviaArticulos(c);
            enviaPrecios(c);
        } else {
            // The catalogue run builds the filters, so that only its own articles and categories
            // are replaced.
            corridaCatalogo(c, NroCatalogo);
        }
    } catch (const SalirCorrida&) {
        // left at the operator's word; what was sent stays
        return false;
    }
    // False even when the run reached its end but some step was ignored or refused on the way.
    return fallosCorrida() == 0;
}

// ==== sale price =======================================================================================

Currency PrecioVentaArticulo(const QString& IdArticulo, const QString& IdLista)
{
    const ExtUtil& u = gExtUtil();
    QString clase = cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    // Without a configured class the column PRECIO4 is read.
    if (clase.isEmpty()) clase = QStringLiteral("4");
    // This list value is answered with zero before any query is made.
    if (IdLista.trimmed() == QLatin1String("||||")) return Currency();
    int digitos = 0;
    while (digitos < clase.size() && clase.at(digitos).isDigit()) ++digitos;
    // Keeps only the leading digits: "4B" gives 4, and a text that starts with no digit gives 0.
    // The class becomes part of a column name, where a quoted value cannot be used, so nothing but
    // a number may reach the statement.
    clase = QString::number(clase.left(digitos).toLongLong());
    Filas f(QStringLiteral("SELECT PRECIO") + clase + QStringLiteral(" AS VENTA FROM VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO=")
            + DB_Dll::SQLValue(u.LimitaLargo(IdArticulo, 25), QStringLiteral("'")) + QStringLiteral(" AND IDLISTA=")
            + DB_Dll::SQLValue(u.LimitaLargo(IdLista, 4), QStringLiteral("'")) + QStringLiteral(" AND TIPOLISTA='V'"));
    // No sales price for this article in this list; descuento then answers with a discount of
    // zero.
    if (f.fin()) return Currency();
    return u.ValorCurrency(campo(f.rs, QStringLiteral("Venta")));
}

// ==== value forms =======================================================================================

bool BarraEsEscape()
{
    // Reports the mode of the last opened connection, or true while none has been asked.
    return barraEscape();
}

// Quotes a text for the shop. Literals for the main database use DB_Dll::SQLValue directly,
// because the doubling done here follows the shop server's own rule.
QString ComillasTienda(const QString& valor)
{
    QString t = valor;
    // Must come before the quoting. Where a backslash is an escape, a text ending in one would
    // otherwise take the closing quote with it and the literal would run on; a\b is sent as a\\b.
    if (barraEscape()) t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return DB_Dll::SQLValue(t, QStringLiteral("'"));
}

// Keeps Null and empty apart: Null becomes the word NULL, an empty text becomes ''. Date values
// are written in the server's form by textoPorDefecto.
QString TextoTienda(const QVariant& valor)
{
    if (valor.isNull()) return QStringLiteral("NULL");
    return ComillasTienda(textoPorDefecto(valor));
}

// Unlike FechaHoraTienda, drops the time of day, which suits the validity dates of a catalogue.
// Values without a readable date become NULL.
QString FechaTienda(const QVariant& valor)
{
    const QDateTime dt = fechaHora(valor);
    return dt.isValid() ? ComillasTienda(dt.date().toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL");
}

// Uses the same "@" form as the catalogue number in the queries on the main database.
QString NumeroTienda(const QVariant& valor)
{
    return DB_Dll::SQLValue(valor, QStringLiteral("@"));
}

// ==== uploads ==========================================================================================

EjecutorTareaFTP InstalaEjecutorTareaFTP(EjecutorTareaFTP e)
{
    // The previous executor is handed back, so that a caller can put it in place again later.
    EjecutorTareaFTP previo = std::move(ejecutor());
    ejecutor() = std::move(e);
    return previo;
}

void EjecutarTareaFTP(const QString& Tarea, bool& Resultado, QString& CarpetaComandos)
{
    // Resultado is true for a failure: SubirImagenesTienda passes its HayError here.
    // CarpetaComandos is left as it was in this case.
    if (!ejecutor()) {
        Resultado = true; // nothing can be sent without the FTP area
        return;
    }
    ejecutor()(Tarea, Resultado, CarpetaComandos);
}

QString TareaSubida(const QString& Servidor, const QString& Usuario, const QString& Clave, const QString& DirWeb,
                    const QString& DirDestino)
{
    // One line of KEY=value items, each closed by a semicolon. The ARCHIVO item must name the same
    // file that ArchivoComandos gives, since that is where the list of pictures is written.
    return QStringLiteral("DOWNLOAD=NO;SERVER=") + Servidor + QStringLiteral(";USUARIO=") + Usuario
           + QStringLiteral(";PASSWORD=") + Clave + QStringLiteral(";ARCHIVO=ComandosI.txt;DIRWEB=") + DirWeb
           + QStringLiteral(";DIRDESTINO=") + DirDestino + QStringLiteral(";");
}

// The list of files to send, one name per line, in the program folder. SubirImagenesTienda deletes
// and rewrites it, except for the destination Web.
QString ArchivoComandos()
{
    return Paths::AgregaBarra(Paths::CarpetaPrograma()) + QStringLiteral("ComandosI.txt");
}

QString CarpetaImagenesLocal()
{
    // Works on the shared gRutaImagenesWeb, so its result depends on who set that last. A relative
    // folder is taken from the program folder and not from the current directory; an absolute or
    // empty one is used as it stands.
    const QString n = Paths::NativePath(gRutaImagenesWeb);
    const QString absoluta =
        n.isEmpty() || QFileInfo(n).isAbsolute() ? n : Paths::AgregaBarra(Paths::CarpetaPrograma()) + n;
    return gExtUtil().AgregaBarra(absoluta);
}

// Tells only that an executor is set, not that a server can be reached.
bool ClienteFTPInstalado()
{
    return bool(ejecutor());
}

namespace {

// A one-file upload of a thumbnail too small to be a picture (under 10 pixels high) rebuilds the
// article's pictures from its source image first.
void revisaMiniatura(const QString& archivo, const QString& nombre)
{
    const QImage imagen(Paths::NativePath(archivo));
    // A file that cannot be read as a picture is left alone, and so is one 10 or more pixels high.
    if (imagen.isNull() || imagen.height() >= 10) return;
    const ExtUtil& u = gExtUtil();
    // The article code is the file name without its extension: "A10.bmp" gives "A10". If no
    // article has that code, nothing is rebuilt.
    const QString codigo = u.Reemplaza(nombre, QStringLiteral(".bmp"), QString());
    Filas f(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO=")
            + DB_Dll::SQLValue(u.LimitaLargo(codigo, 25), QStringLiteral("'")));
    if (f.fin()) return;
    const QString ruta = campo(f.rs, QStringLiteral("RutaImagen")).trimmed();
    if (ruta.isEmpty()) return;
    QString mensaje;
    // Quotes around the stored path are removed, since they are not part of the file name.
    ModImagenesArticulo::GuardarImagenArticulo(cfg(QStringLiteral("RutaImagenes")).trimmed(),
                                               QString(ruta).remove(QLatin1Char('"')), codigo.trimmed(), false, mensaje,
                                               true);
}

QString carpetaRemota(DestinoSubida destino)
{
    // The folder that corridaCatalogo stored comes first, then the general one, then a fixed
    // default for each kind of destination, so the result is never empty.
    QString r = cfg(QStringLiteral("DIR_WEB_IMG_TMP"));
    if (destino == DestinoSubida::WordPress) {
        if (r.isEmpty()) r = cfg(QStringLiteral("DIR_WEB_IMG"));
        if (r.trimmed().isEmpty()) r = QStringLiteral("public_html/wp-content/uploads/KesaShopCart");
        return r.trimmed();
    }
    if (r.trimmed().isEmpty()) r = cfg(QStringLiteral("DIR_WEB_IMG"));
    if (r.trimmed().isEmpty()) r = QStringLiteral("kesagestion/assets/images/");
    return r.trimmed();
}

} // namespace

void SubirImagenesTienda(DestinoSubida Destino, const QStringList& Archivos, bool& HayError)
{
    // Set at once, so that the early returns below leave it false; after that only the executor
    // changes it.
    HayError = false;
    try {
        const ExtUtil& u = gExtUtil();
        Dll_Display& aviso = gDisplay();
        bool cancelado = false;
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Subiendo imagenes")));
        // For the destination Web the command list is neither deleted nor written, so it has to be
        // in place before the call.
        const bool escribeLista = Destino != DestinoSubida::Web;
        // Must precede CarpetaImagenesLocal, which reads this variable. A WordPress upload keeps
        // the folder that was set earlier.
        if (Destino != DestinoSubida::WordPress)
            gRutaImagenesWeb = u.AgregaBarra(cfg(QStringLiteral("SHOPCART_CARPETAIMG"))) + QStringLiteral("thumbs3");
        if (!ClienteFTPInstalado()) {
            MsgBox(QStringLiteral("NO SE ENCUENTRA EL CLIENTE FTP KXFTP, COMUNIQUELO A SU PROVEEDOR DE SISTEMAS..."),
                   MsgBoxStyle::OKOnly);
            return;
        }
        const QString local = CarpetaImagenesLocal();
        const QString remota = carpetaRemota(Destino);
        aviso.CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
        // Entry 0 is a filler, so the last index is also the number of files: a list of three
        // sends two, and an empty list gives -1, shown as 0.
        const int ultimo = int(Archivos.size()) - 1;
        if (escribeLista) {
            Eventos::Procesa();
            // GrabarArchivoTexto appends below, so names left from the previous upload would be
            // sent again.
            if (ModFormato::ExisteArchivoSinComillas(ArchivoComandos())) QFile::remove(ArchivoComandos());
            for (int i = 1; i <= ultimo; ++i) {
                GrabarArchivoTexto(ArchivoComandos(), Archivos.at(i), false);
                Eventos::Procesa();
                aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Preparando para subir ")),
                                    QVariant(Archivos.at(i).trimmed()));
                // Leaves before any transfer. The partly written list does no harm, because the
                // next upload that writes a list deletes it first.
                if (cancelado) return;
            }
        }
        aviso.CartelMostrar(cancelado, QVariant(QStringLiteral("Subiendo imagenes ")),
                            QVariant(QStringLiteral("Total a subir ") + QString::number(qMax(ultimo, 0))));
        // With a single file the picture is checked before the transfer: if it is missing, no task
        // is started. Longer lists are not checked here.
        if (ultimo == 1) {
            if (!ModFechas::ExisteArchivo(local + Archivos.at(1))) return;
            if (Destino != DestinoSubida::WordPress) revisaMiniatura(local + Archivos.at(1), Archivos.at(1));
        }
        // The server setting may carry a folder after the host; "host/dir" is cut to "host". The
        // shared variable itself is changed, and cutting it again has no effect.
        const int barra = gFTPServidor.indexOf(QLatin1Char('/'));
        if (barra >= 0) gFTPServidor = gFTPServidor.left(barra);
        QString carpetaComandos;
        // The task names the remote folder as DIRWEB and the local one as DIRDESTINO.
        EjecutarTareaFTP(TareaSubida(gFTPServidor, gFTPUsuario, gFTPClave, remota, local), HayError, carpetaComandos);
    } catch (const ProgramError&) {
        // statement errors of the uploads are passed over
    } catch (const SalirCorrida&) {
    }
}

// Uses the pictures folder already in gRutaImagenesWeb and writes the command list from Archivos.
void SubirImagenesWordPress(const QStringList& Archivos, bool& HayError)
{
    SubirImagenesTienda(DestinoSubida::WordPress, Archivos, HayError);
}

// Sends what the existing command list names; Archivos serves here for the count and the one-file
// check.
void SubirImagenesWeb(const QStringList& Archivos, bool& HayError)
{
    SubirImagenesTienda(DestinoSubida::Web, Archivos, HayError);
}

// ==== text and file helpers =============================================================================

void GrabarArchivoTexto(const QString& Archivo, const QString& Texto, bool Sobrescribir)
{
    QFile f(Paths::NativePath(Archivo));
    // Opened without text mode, so the CR LF added below is written exactly as it is on every
    // platform.
    const QIODevice::OpenMode modo = QIODevice::WriteOnly | (Sobrescribir ? QIODevice::Truncate : QIODevice::Append);
    if (f.open(modo)) {
        f.write((Texto + kCRLF).toUtf8());
        Eventos::Procesa();
        f.close();
    }
}

// Gives the text back unchanged.
QString DevuelveTexto(const QString& Texto)
{
    return Texto;
}

QString LimpiarTextoWeb(const QString& Texto)
{
    QString t = gExtUtil().NormalizaTexto(Texto.trimmed());
    // Each listed character becomes one underscore, and neighbours are not merged: "Aros 3/4, x10"
    // gives "Aros_3_4__x10" if normalising leaves it as it is.
    for (const char* c : {"/", " ", ",", ".", "%", "&", "@"}) t.replace(QLatin1String(c), QStringLiteral("_"));
    return t;
}

// ==== tests ============================================================================================

AperturaTienda SetAperturaTienda(AperturaTienda a)
{
    // Returns the replaced function, so a test can restore it. It takes effect at the next opening
    // and does not touch a connection already open.
    AperturaTienda previa = std::move(apertura());
    apertura() = std::move(a);
    return previa;
}

// Clears the connection and the shared folder and FTP values. An installed opening function or FTP
// executor stays in place and has to be removed through its own setter.
void ResetKWBMySQL()
{
    conexion().reset();
    barraEscape() = true;
    gRutaImagenesWeb.clear();
    gFTPServidor.clear();
    gFTPClave.clear();
    gFTPUsuario.clear();
}

} // namespace KWBMySQL
