/*
 * Gives out free article codes, adds articles to supplier purchase lists, and fills recordset
 * fields from files. The code search walks the numeric codes in use, tries the gaps between them
 * and then the numbers after the last, and leaves its failure text in gErrorCodigoLibre. The
 * purchase list path first settles which list to use, then refuses a duplicate, and at the end
 * sends the optional header and the row as one transaction. The file loaders read a file whole or
 * in chunks and put the bytes in the recordset's field without saving the row.
 */
#include "ModCodigos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace ModCodigos {

// Shared by the search functions: BuscaCodigoLibre clears it, CodigoEnUso replaces it, and
// BuscaNumeroLibre adds to it after " / ". BuscaNumeroLibre does not clear it, so a direct caller
// does that first with Reset.
QString gErrorCodigoLibre;

void Reset() { gErrorCodigoLibre.clear(); }

namespace {

// Both limits are compared with the same counter. If the gaps use up 1000 tries, 1000 remain for
// the numbers after the last code; if they use 200, 1800 remain.
constexpr int kCandidatosEnHuecos = 1000;
constexpr int kCandidatosTotal = 2000;

DbProvider& Conexion()
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn)
        throw ProgramError(3704, QStringLiteral("No hay conexion con la base de datos."), QStringLiteral("ModCodigos"));
    return *db.gCnn;
}

// The empty text fails, as do signs, decimal points and inner blanks.
bool SoloDigitos(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

} // namespace

QString BuscaCodigoLibre(double Inicio)
{
    gErrorCodigoLibre.clear();
    // A negative start is treated as 0, which means no start given. An empty answer gets a general
    // reason when no error left one.
    const QString r = BuscaNumeroLibre(Inicio < 0 ? 0 : Inicio).trimmed();
    if (r.isEmpty() && gErrorCodigoLibre.isEmpty())
        gErrorCodigoLibre = QStringLiteral("no se encontro un numero libre");
    return r;
}

// With codes 1, 2 and 5 in use and Inicio 0, the walk reaches 5 with ultimo at 2 and tries 3
// first. With Inicio 10, codes up to 10 are passed over and the first try is 11. Without a start,
// numbers below the first code found are not tried.
QString BuscaNumeroLibre(double Inicio)
{
    int probados = 0;
    double ultimo = 0;
    bool hayUltimo = false;
    if (Inicio > 0) {
        ultimo = Inicio;
        hayUltimo = true;
    }
    QString libre;
    // Each try costs a query, hence the counter. A number missing from the walk can still be
    // taken, since the walk reads just the codes that begin with a blank while CodigoEnUso asks
    // for the exact text.
    auto prueba = [&](double n) {
        ++probados;
        const QString codigo = FormatoCodigoLibre(n);
        if (!CodigoEnUso(codigo)) {
            libre = codigo;
            return true;
        }
        return false;
    };
    try {
        RecordsetPtr rs = Conexion().query(QStringLiteral(
            "SELECT IDARTICULO FROM V_MA_ARTICULOS WITH (NOLOCK) WHERE LEFT(IDARTICULO, 1) = ' ' ORDER BY IDARTICULO"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QString codigo = rs->field(QStringLiteral("IDARTICULO")).toString().trimmed();
            // Fifteen digits fit exactly in a double, so adding 1 and comparing stay exact; longer
            // codes and codes with letters are skipped.
            if (codigo.isEmpty() || codigo.size() > 15 || !SoloDigitos(codigo))
                continue;
            const double n = codigo.toDouble();
            if (!hayUltimo) {
                ultimo = n;
                hayUltimo = true;
            } else if (n > ultimo) {
                // Once the gap tries are spent the walk still goes on to the end, because ultimo
                // must reach the highest code before the second search starts.
                while (ultimo + 1 < n && probados < kCandidatosEnHuecos) {
                    ultimo += 1;
                    if (prueba(ultimo)) {
                        rs->close();
                        return libre;
                    }
                }
                ultimo = n;
            }
        }
        rs->close();
        // With no usable code and no start, the first number tried is 1.
        if (!hayUltimo)
            ultimo = 0;
        while (probados < kCandidatosTotal) {
            ultimo += 1;
            if (prueba(ultimo))
                return libre;
        }
    } catch (...) {
        // CodigoEnUso catches its own errors, so what arrives here comes from the walk or from
        // formatting a candidate. Its text is added after any earlier one, and the search ends
        // with an empty result.
        const ProgramError e = ToProgramError(std::current_exception(), QStringLiteral("BuscaNumeroLibre"));
        gErrorCodigoLibre += (gErrorCodigoLibre.isEmpty() ? QString() : QStringLiteral(" / "))
                             + QStringLiteral("recorrido: ") + e.description();
    }
    return QString();
}

// With filling on and a width of 6, 42 becomes "000042". A number already as wide or wider is left
// whole, and a width of 0 fills nothing.
QString FormatoCodigoLibre(double Numero)
{
    QString texto = Rt::Format(Numero, QStringLiteral("0"));
    if (ModConfiguracion::Cfg(QStringLiteral("ART_RellenarCodigo")).compare(QLatin1String("SI"), Qt::CaseInsensitive)
        == 0) {
        const int ancho = int(Rt::Val(ModConfiguracion::Cfg(QStringLiteral("ART_AnchoCodigo"))));
        if (texto.size() < ancho)
            texto = Rt::Format(Numero, QString(ancho, '0'));
    }
    return texto;
}

bool CodigoEnUso(const QString& Codigo)
{
    const QString codigo = Codigo.trimmed();
    // An empty code is reported as taken so that it is not offered as a free one.
    if (codigo.isEmpty())
        return true;
    try {
        // Asks for the code both as fitted to 25 by LimitaLargo and as plain trimmed text, since
        // either form may be the stored one.
        const QString sql = QStringLiteral("SELECT COUNT(*) AS cant FROM V_MA_ARTICULOS WITH(NOLOCK) WHERE IDARTICULO IN (")
                            + Q(gExtUtil().LimitaLargo(codigo, 25)) + QStringLiteral(", ") + Q(codigo) + ')';
        RecordsetPtr rs = Conexion().query(sql);
        const bool tomado = !rs->eof() && gExtUtil().ValorLong(rs->field(QStringLiteral("Cant"))) > 0;
        rs->close();
        return tomado;
    } catch (...) {
        // The text is replaced, not added to, so after several failed checks the last one shows.
        gErrorCodigoLibre = ToProgramError(std::current_exception(), QStringLiteral("CodigoEnUso")).description();
        return true;
    }
}

namespace {

// Limited to kind 'C': a list of another kind with the same id does not count as existing.
bool ExisteListaCompra(const QString& idLista)
{
    return ModGlobal::gDB().ExisteEnTabla(QStringLiteral("V_MA_PRECIOSCAB"), idLista, QStringLiteral("IDLISTA"),
                                          nullptr, 8,
                                          QStringLiteral("IDLISTA = ") + Q(idLista) + QStringLiteral(" AND TIPOLISTA = 'C'"));
}

// Runs the statements as one transaction: all of them land or none does. On failure Mensaje is
// the description of the first error.
bool EjecutaEnUnaTransaccion(const QString& lote, QString& Mensaje)
{
    DB_Dll& db = ModGlobal::gDB();
    // The connection's error list comes first and the failure flag of DB_Dll second; an empty
    // answer means that the statement went through.
    auto primerError = [&]() -> QString {
        if (db.gCnn && !db.gCnn->errors().isEmpty())
            return db.gCnn->errors().first().description;
        if (db.FalloUltimaSentencia)
            return db.UltimoError.description().isEmpty() ? QStringLiteral("La sentencia no pudo ejecutarse.")
                                                           : db.UltimoError.description();
        return QString();
    };
    auto ejecuta = [&](const QString& sql) {
        try {
            db.EjecutaConsultaSQL(sql);
        } catch (...) {
            // A thrown error is stored where primerError looks, unless DB_Dll already recorded
            // one. Nothing escapes from here, so the rollback below is reached after a failure.
            if (!db.FalloUltimaSentencia) {
                db.FalloUltimaSentencia = true;
                db.UltimoError = ToProgramError(std::current_exception(), QStringLiteral("ActualizaListaCostoProveedor"));
            }
        }
    };
    // Errors left by earlier statements would otherwise be taken for a failure of this batch.
    if (db.gCnn)
        db.gCnn->clearErrors();
    // The opening of the transaction and the statements travel as one text; the commit is sent
    // apart, after the errors have been looked at, and is checked in the same way.
    ejecuta(QStringLiteral("BEGIN TRANSACTION ") + QStringLiteral("\r") + lote);
    QString error = primerError();
    if (error.isEmpty()) {
        ejecuta(QStringLiteral("COMMIT TRANSACTION"));
        error = primerError();
        if (error.isEmpty()) {
            Mensaje = QStringLiteral("OK");
            return true;
        }
    }
    // The message is already copied into error, so clearing the list loses nothing, and trouble in
    // the rollback itself does not hide the first cause.
    if (db.gCnn)
        db.gCnn->clearErrors();
    ejecuta(QStringLiteral("ROLLBACK TRANSACTION"));
    if (db.gCnn)
        db.gCnn->clearErrors();
    Mensaje = error;
    return false;
}

} // namespace

// The list is chosen in this order: the one on the supplier's own row, then the one in an existing
// purchase price of the account, then a new id with its header.
bool ActualizaListaCostoProveedor(QString& IdArticulo, QString& Costo, QString& Cuenta, QString& CodigoArtProveedor,
                                  const QString& Moneda, QString& Mensaje, bool ListaRequerida)
{
    DB_Dll& db = ModGlobal::gDB();
    ExtUtil& util = gExtUtil();
    QString idLista, nombreProveedor;
    RecordsetPtr rs;
    ListaDelProveedor(Cuenta, idLista, nombreProveedor);
    // With ListaRequerida a supplier without a list of its own ends here: no other list is looked
    // for or created, and Mensaje keeps what it held.
    if (ListaRequerida && idLista.trimmed().isEmpty())
        return false;

    if (idLista.isEmpty()) {
        db.AbrirRecordset(QStringLiteral("SELECT IDLISTA FROM V_MA_PRECIOS WHERE CUENTAPROVEEDOR = ") + Q(Cuenta.trimmed())
                              + QStringLiteral(" AND TIPOLISTA = 'C'"),
                          rs);
        if (rs && rs->isOpen() && !rs->eof())
            idLista = util.ValorCampoTexto(rs->field(QStringLiteral("IDLISTA"))).trimmed();
        db.CierraRecordset(rs);
    }

    // The values are fitted before the duplicate check, so that the check and the new row use the
    // same form.
    idLista = util.LimitaLargo(idLista.trimmed(), 4);
    IdArticulo = util.LimitaLargo(IdArticulo.trimmed(), 25);
    CodigoArtProveedor = util.LimitaLargo(CodigoArtProveedor.trimmed(), 25);
    Cuenta = Cuenta.trimmed();

    // Stays empty when a list was found, and the batch then carries just the price row.
    QString cabecera;
    if (idLista.trimmed().isEmpty()) {
        // The first choice for a new id is the end of the account: "211010045" offers "0045". The
        // clock is used if a purchase list with that id exists.
        const QString finCuenta = Cuenta.right(4);
        if (!ExisteListaCompra(finCuenta)) {
            idLista = Rt::Format(finCuenta, QStringLiteral("0000"));
        } else {
            // Candidates from the server clock, checked at most five times; the sixth is taken as it is.
            auto candidato = [] {
                const int minuto = ModFechas::FechaServidor().time().minute();
                const int segundo = ModFechas::FechaServidor().time().second();
                return QStringLiteral("LC") + Rt::Format(minuto + segundo, QStringLiteral("00"));
            };
            idLista = candidato();
            QCoreApplication::processEvents();
            for (int verificaciones = 0; verificaciones < 5 && ExisteListaCompra(idLista); ++verificaciones) {
                idLista = candidato();
                QCoreApplication::processEvents();
            }
        }
        cabecera = QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA,NOMBRE,TIPOLISTA) VALUES (")
                   + Q(util.LimitaLargo(idLista, 4)) + ',' + Q(nombreProveedor) + QStringLiteral(",'C')");
    }

    // One row per list, supplier and article: a repeated article is refused with a message, and
    // the cost already stored is not changed.
    if (db.ExisteEnTabla(QStringLiteral("V_MA_PRECIOS"), QString(), QStringLiteral("IDLISTA"), nullptr, 8,
                         QStringLiteral("IDLISTA = ") + Q(idLista) + QStringLiteral(" AND TIPOLISTA = 'C' AND CUENTAPROVEEDOR = ")
                             + Q(Cuenta) + QStringLiteral(" AND IDARTICULO = ") + Q(IdArticulo))) {
        Mensaje = QStringLiteral("El articulo ya existe en la lista ") + idLista.trimmed()
                  + QStringLiteral(" del proveedor ") + Cuenta;
        return false;
    }

    const QString fila = FilaListaProveedor(idLista, nombreProveedor, IdArticulo, Costo, Moneda, Cuenta, CodigoArtProveedor);
    // Stopping here keeps a new header from being written without its row.
    if (fila.trimmed().isEmpty())
        return false;
    // Header and row land together or not at all.
    return EjecutaEnUnaTransaccion(cabecera + QStringLiteral("\r\n") + fila, Mensaje);
}

// Both outputs are cleared first, so nothing from an earlier call survives. A supplier without a
// list still fills Nombre while the answer is false; ActualizaListaCostoProveedor uses that name
// for the header it creates.
bool ListaDelProveedor(const QString& Cuenta, QString& IdLista, QString& Nombre)
{
    DB_Dll& db = ModGlobal::gDB();
    IdLista.clear();
    Nombre.clear();
    RecordsetPtr rs;
    if (db.ExisteEnTabla(QStringLiteral("VT_PROVEEDORES"), Cuenta, QStringLiteral("Codigo"), &rs, 8, QString(), true)) {
        IdLista = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("idLista"))).trimmed();
        Nombre = gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("razon_social"))).trimmed();
    }
    // Closed whether or not the supplier was found, and after the fields have been copied out.
    db.CierraRecordset(rs);
    return !IdLista.isEmpty();
}

QString FilaListaProveedor(const QString& IdLista, const QString& Nombre, const QString& IdArticulo, const QString& Costo,
                           const QString& Moneda, const QString& Cuenta, const QString& CodigoArtProveedor)
{
    const ExtUtil& util = gExtUtil();
    using ModSQL::AgregaCampoSQL;
    // The mark given to each field separates quoted texts from values passed with "@", here CONIVA
    // and COSTO. Costo goes on as the caller's text, with no conversion here.
    const QString txt = QStringLiteral("'"), num = QStringLiteral("@");
    // The fields gather in the global ModSQL::gCamposSQL, so these calls and ArmaSentenciaSQL
    // belong together with no other statement being built in between. The first field passes true
    // and the rest false.
    AgregaCampoSQL(QStringLiteral("IDLISTA"), util.LimitaLargo(IdLista, 4), txt, true);
    AgregaCampoSQL(QStringLiteral("NOMBRE"), Nombre, txt, false);
    AgregaCampoSQL(QStringLiteral("IDARTICULO"), util.LimitaLargo(IdArticulo, 25), txt, false);
    AgregaCampoSQL(QStringLiteral("CONIVA"), QStringLiteral("0"), num, false);
    AgregaCampoSQL(QStringLiteral("TIPOLISTA"), QStringLiteral("C"), txt, false);
    AgregaCampoSQL(QStringLiteral("COSTO"), Costo, num, false);
    AgregaCampoSQL(QStringLiteral("IDMONEDA"), util.LimitaLargo(Moneda, 4), txt, false);
    AgregaCampoSQL(QStringLiteral("CUENTAPROVEEDOR"), Cuenta, txt, false);
    AgregaCampoSQL(QStringLiteral("IDARTICULOPROVEEDOR"), util.LimitaLargo(CodigoArtProveedor, 25), txt, false);
    // Position 0 is a placeholder and the statement is expected at 1; value(1) gives an empty
    // string when none was added, which the caller tests for.
    QStringList sentencias{QString()};
    ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, sentencias, QStringLiteral("V_MA_PRECIOS"), false);
    return sentencias.value(1);
}

QString CondicionTalleDefault()
{
    return QStringLiteral("TalleDefault  <> '' AND not TalleDefault  is nulL ");
}

bool UsaTalleDefault()
{
    bool usa = false;
    // An error while reading leaves the answer at false. One row is enough to decide, hence the
    // "top 1".
    RunIgnoringErrors({[&] {
        DB_Dll& db = ModGlobal::gDB();
        RecordsetPtr rs;
        db.AbrirRecordset(QStringLiteral("select top 1 TalleDefault  from v_ma_articulos where ") + CondicionTalleDefault(), rs);
        usa = rs && rs->isOpen() && !rs->eof();
        db.CierraRecordset(rs);
    }});
    return usa;
}

void CargaArchivoEnCampo(Recordset& Registros, const QString& Campo, const QString& Ruta)
{
    QFile f(Paths::NativePath(Ruta));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray datos = f.readAll();
    f.close();
    if (datos.isEmpty())
        return; // nothing to assign: the field keeps its value
    // A field that refuses the value is left without notice to the caller.
    try {
        Registros.setField(Campo, QVariant(datos));
    } catch (...) {
    }
}

void CargaArchivoPorBloques(const QString& Ruta, const std::function<void(const QByteArray&)>& AppendChunk)
{
    QFile f(Paths::NativePath(Ruta));
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A file of 2500 bytes is delivered as 452 bytes and then two blocks of 1024; one of 2048 has
    // no remainder and starts with a full block. The reads follow each other, so the chunks stay
    // in file order.
    const qint64 largo = f.size();
    const qint64 bloques = largo / 1024;
    const qint64 resto = largo % 1024;
    auto agrega = [&](qint64 n) {
        const QByteArray b = f.read(n);
        if (!b.isEmpty()) {
            try {
                AppendChunk(b);
            } catch (...) {
            }
        }
    };
    if (resto > 0)
        agrega(resto);
    for (qint64 i = 0; i < bloques; ++i)
        agrega(1024);
    f.close();
}

void CargaArchivoEnCampoPorBloques(Recordset& Registros, const QString& Campo, const QString& Ruta)
{
    QByteArray acumulado;
    CargaArchivoPorBloques(Ruta, [&](const QByteArray& trozo) {
        // setField replaces the whole value, so each call assigns everything read so far: for 2500
        // bytes the field holds 452, then 1476, then 2500. An empty file makes no call and the
        // field keeps its value.
        acumulado += trozo;
        Registros.setField(Campo, QVariant(acumulado));
    });
}

QString UneDescripcion(const QString& Texto1, const QString& Texto2)
{
    // " Cuota " and "Marzo" give "Cuota | Marzo"; "1" and "Marzo" give "Marzo".
    const QString a = Texto1.trimmed();
    QString r = (!a.isEmpty() && a != QLatin1String("1")) ? a + QStringLiteral(" | ") + Texto2.trimmed()
                                                          : Texto2.trimmed();
    // The cut applies to the joined text, so a long first part takes room from the second.
    return r.left(200);
}

} // namespace ModCodigos
