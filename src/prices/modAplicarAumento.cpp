#include "modAplicarAumento.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include <array>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "articles/rules/PrecioArticulo.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "AumentoDetalle.h"
#include "CfgMasUsadas.h"
#include "CorridaAumento.h"
#include "CorridaRegistrada.h"
#include "PrecioBorrador.h"
#include "SqliteProvider.h"

#include <sqlite3.h>

namespace modAplicarAumento {

namespace detalle {

const QString kRutina = QStringLiteral("ProcesoPirncipal");

bool Si(const QString& clave)
{
    return ModConfiguracion::Cfg(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// A list's code and name as the operator knows it ("1 - GENERAL"); the code alone when the name
// cannot be read.
QString NombreLista(const QString& lista)
{
    const QString codigo = gExtUtil().LimitaLargo(lista.trimmed(), 4);
    QString nombre;
    RunIgnoringErrors({[&] {
        nombre = ModGlobal::gDB()
                     .DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigo, QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), 8,
                                 QStringLiteral("IDLISTA=") + Q(codigo) + QStringLiteral(" AND TIPOLISTA='V'"), true, false)
                     .toString()
                     .trimmed();
    }});
    return nombre.isEmpty() ? lista.trimmed() : lista.trimmed() + QStringLiteral(" - ") + nombre;
}

// The cost component of a key, as the increase dialog names it.
QString NombreComponente(const QString& clave)
{
    if (clave == QLatin1String("P01")) return QStringLiteral("PRECIO PROVEEDOR");
    if (clave == QLatin1String("P02")) return QStringLiteral("FLETE");
    return QStringLiteral("SEGURO");
}

// Null-safe amount of a field.
Currency Monto(const QVariant& v) { return gExtUtil().ValorCurrency(gExtUtil().ValorCampo(v)); }

// Null-safe flag of a field: numbers other than 0, or a true word.
bool Marca(const QVariant& v)
{
    // A flag read as a number is that number: no text is made for it.
    if (!v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::LongLong: case QMetaType::Int: return v.toLongLong() != 0;
        case QMetaType::Bool: return v.toBool();
        default: break;
        }
    }
    const QString t = gExtUtil().ValorCampoTexto(v).trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return d != 0;
    return ModFormato::EsVerdadero(t);
}

void FaltaMonto(const QString& campo)
{
    throw ProgramError(94, QStringLiteral("Uso no valido de Null: ") + campo, kRutina);
}

Currency MontoRequerido(const Recordset& rs, const QString& campo)
{
    const QVariant v = rs.field(campo);
    if (v.isNull()) FaltaMonto(campo);
    return Monto(v);
}

// Halves to even at the given decimals; 0 stands for the currency digits of the user's locale.
Currency Redondea(const Currency& v, int decimales)
{
    if (decimales <= 0) decimales = ModFormato::DecimalesMonedaLocale();
    return v.round(decimales, Currency::Rounding::HalfEven);
}
Currency Dos(const Currency& v) { return v.round(2, Currency::Rounding::HalfEven); }

Currency Porcion(const Currency& v, const Currency& tasa)
{
    return (v * tasa) / Currency::fromInt(100);
}

bool Fecha(const QVariant& v, QDateTime& out)
{
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QDateTime) {
        out = v.toDateTime();
        return out.isValid();
    }
    if (v.typeId() == QMetaType::QDate) {
        out = QDateTime(v.toDate(), QTime(0, 0));
        return out.isValid();
    }
    const QString t = v.toString().trimmed();
    out = QDateTime::fromString(t, Qt::ISODate);
    if (!out.isValid()) out = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    return out.isValid();
}

// The discount period of the article's FhDtoDesde / FhDtoHasta.
bool PeriodoDescuento(const QVariant& desde, const QVariant& hasta)
{
    QDateTime d, h;
    const bool fd = Fecha(desde, d), fh = Fecha(hasta, h);
    if (fd && fh) {
        const QDateTime hoy(QDate::currentDate(), QTime(0, 0));
        return h >= d && d <= hoy && h >= hoy;
    }
    if (desde.isNull() || hasta.isNull()) return false;
    return desde.toString().trimmed().isEmpty() && hasta.toString().trimmed().isEmpty();
}

// Closes a recordset of the module when it goes out of scope.
struct Cierra {
    RecordsetPtr& rs;
    ~Cierra() { ModGlobal::gDB().CierraRecordset(rs); }
};

// The cost rebuild shared by the two cost corrections.
struct Reconstruccion {
    bool respetar = false;
    int clase = 0;
    std::array<Currency, 11> casillas{};
    Currency costo;
    QString idArticulo; // as the article row holds it
};

Reconstruccion Reconstruye(const QString& IdArticulo, int claseMaxima, const QString* Columna, const Currency* Valor)
{
    DB_Dll& db = ModGlobal::gDB();
    Reconstruccion r;
    r.respetar = Si(QStringLiteral("RespetarMKUP"));
    const QString claseTexto = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed();
    bool ok = false;
    r.clase = claseTexto.toInt(&ok);
    if (!ok || r.clase < 0 || r.clase > claseMaxima)
        throw ProgramError(13, QStringLiteral("No coinciden los tipos: ClasePrecioListaProv '") + claseTexto + u'\'', kRutina);

    RecordsetPtr art;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM v_ma_articulos WHERE idarticulo = ?"), {IdArticulo}, art);
    QApplication::processEvents();
    if (!art || !art->isOpen()) throw ProgramError(3704, QStringLiteral("El articulo no se pudo leer."), kRutina);
    Cierra cierra{art};
    const Recordset& a = *art;
    r.idArticulo = a.field(QStringLiteral("IdArticulo")).toString();

    const bool periodo = PeriodoDescuento(a.field(QStringLiteral("FhDtoDesde")), a.field(QStringLiteral("FhDtoHasta")));
    r.casillas[r.clase] = MontoRequerido(a, QStringLiteral("precio1"));
    for (int k = 2; k <= 8; ++k) r.casillas[k] = Monto(a.field(QStringLiteral("precio%1").arg(k)));
    if (Columna && Valor) {
        const int k = Columna->right(1).toInt();
        if (k >= 0 && k <= 10) r.casillas[k] = *Valor;
    }
    std::array<Currency, 10> dto{};
    for (int k = 1; k <= 9; ++k) dto[k] = Monto(a.field(QStringLiteral("Dto%1").arg(k)));
    std::array<Currency, 4> rec{};
    for (int k = 1; k <= 3; ++k) rec[k] = Monto(a.field(QStringLiteral("Rec%1").arg(k)));
    const Currency impuestos = MontoRequerido(a, QStringLiteral("Impuestos"));
    const Currency seguro = MontoRequerido(a, QStringLiteral("PorcSeguro"));

    Currency n = r.casillas[r.clase] - impuestos;
    for (int k = 1; k <= 9; ++k) {
        if (k >= 4 && k <= 6 && !periodo) continue;
        if (dto[k] > Currency()) n = n - Porcion(n, dto[k]);
    }
    for (int k = 1; k <= 3; ++k)
        if (rec[k] > Currency()) n = n + Porcion(n, rec[k]);
    if (!seguro.isZero()) r.casillas[3] = Redondea(Porcion(n, seguro), 0);
    r.costo = Redondea(n + r.casillas[2] + r.casillas[3], 0);
    return r;
}

// The article's sale-list rows (read only); null when they could not be read.
RecordsetPtr ListasVenta(const QString& idArticulo)
{
    RecordsetPtr listas;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ? AND TIPOLISTA = 'V'"),
                                    {idArticulo}, listas);
    if (!listas || !listas->isOpen()) return nullptr;
    return listas;
}

// A savepoint natively on the embedded database, in T-SQL on a server (Nombre is the program's
// own identifier).
bool HayPuntos(const DB_Dll& db)
{
    if (!db.gCnn) return false;
    return dynamic_cast<const SqliteProvider*>(db.gCnn.get()) || !db.gCnn->targetIsSqlite();
}

void PuntoGuardado(DB_Dll& db, Punto que, const QString& nombre)
{
    if (auto* p = dynamic_cast<SqliteProvider*>(db.gCnn.get())) {
        // Setting and releasing a savepoint, once for every article, run as kept statements.
        if (que != Punto::Vuelve) {
            p->queryNative((que == Punto::Fija ? QStringLiteral("SAVEPOINT ") : QStringLiteral("RELEASE ")) + nombre);
            return;
        }
        const QByteArray n = nombre.toUtf8();
        const QByteArray sql = que == Punto::Fija     ? "SAVEPOINT " + n
                               : que == Punto::Vuelve ? "ROLLBACK TO " + n + "; RELEASE " + n
                                                      : "RELEASE " + n;
        sqlite3* h = p->handle();
        if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw ProgramError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), kRutina,
                               QString::fromUtf8(sql));
        return;
    }
    if (que == Punto::Fija) db.gCnn->execute(QStringLiteral("SAVE TRANSACTION ") + nombre);
    if (que == Punto::Vuelve) db.gCnn->execute(QStringLiteral("ROLLBACK TRANSACTION ") + nombre);
}

} // namespace detalle

using namespace detalle;

bool AumentoAlBorrador() { return Articulos::BorradorActivo(); }

// ---- arithmetic ------------------------------------------------------------------------------

Currency AplicaPorcentaje(const Currency& Valor, double Porcentaje, const QString& ColumnaOrigen,
                          const QString& ColumnaDestino, Currency& TasaIVA, bool ConIva, bool Exento,
                          const QString& Tabla)
{
    Currency r = Valor;
    if (Porcentaje != 0)
        r = Valor + Currency::fromDouble(Valor.toDouble() * Porcentaje / 100.0, Currency::Rounding::HalfEven);
    auto igual = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    const bool conIva = ConIva && !Exento
        && ((igual(ColumnaOrigen, QStringLiteral("Costo")) && !igual(ColumnaDestino, QStringLiteral("Costo")))
            || (igual(Tabla, QStringLiteral("V_MA_ARTICULOS")) && !igual(ColumnaOrigen, ColumnaDestino)));
    if (!conIva) return r;
    if (TasaIVA.isZero()) TasaIVA = gExtUtil().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("piva")));
    return PrecioArticulo::ConIva(r, {true, TasaIVA});
}

Currency AumentaUtilidad(const QString& IdArticulo, const Currency& Costo, const Currency& Precio, Currency& Utilidad,
                         bool ConIva, double PuntosUtilidad, Currency& UtilidadNueva, const Recordset* Articulo)
{
    QString id = IdArticulo;
    auto calcula = [&](const Currency& utilidad, bool margen) {
        return Articulo ? RT_ARTICULOS::CalculaPrecioUtilidad(*Articulo, Costo, utilidad, Precio, margen, ConIva)
                        : RT_ARTICULOS::CalculaPrecioUtilidad(id, Costo, utilidad, Precio, margen, ConIva);
    };
    if (PuntosUtilidad > 0)
        Utilidad = calcula(Utilidad, true) + Currency::fromDouble(PuntosUtilidad, Currency::Rounding::HalfEven);
    const Currency precio = calcula(Utilidad, false);
    UtilidadNueva = Utilidad;
    return precio;
}

// ---- cost corrections ------------------------------------------------------------------------

void CorrigeCostoBorrador(const QString& IdArticulo, const QString& Columna, const Currency& Valor)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!Si(QStringLiteral("RETAIL"))) {
        // Outside the retail edition a component is a price class of the article and nothing is
        // re-costed from it: its own draft row takes the raised class.
        RecordsetPtr art;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"), {IdArticulo}, art);
        if (!art || !art->isOpen() || art->eof()) throw ProgramError(3704, QStringLiteral("El articulo no se pudo leer."), kRutina);
        Cierra cierraArt{art};
        RecordsetPtr b = Articulos::AbreBorradorBase(*art);
        if (!b) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
        Cierra cierraB{b};
        b->setField(Columna, Valor.toVariant());
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(QStringLiteral(" ") + Articulos::CondicionBorradorBase(art->field(QStringLiteral("IdArticulo")).toString())));
        return;
    }
    const Reconstruccion r = Reconstruye(IdArticulo, 10, &Columna, &Valor);

    // The article's own draft row takes the raised component, the rebuilt cost and its insurance,
    // as the re-costing in place writes them into the article.
    RecordsetPtr art;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"), {r.idArticulo}, art);
    if (!art || !art->isOpen() || art->eof()) throw ProgramError(3704, QStringLiteral("El articulo no se pudo leer."), kRutina);
    Cierra cierraArt{art};
    Currency tasa;
    bool exento = false;
    PrecioArticulo::IvaArticulo(art->field(QStringLiteral("TasaIVA")), art->field(QStringLiteral("Exento")), tasa, exento);
    {
        RecordsetPtr b = Articulos::AbreBorradorBase(*art);
        if (!b) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
        Cierra cierraB{b};
        b->setField(Columna, Valor.toVariant());
        b->setField(QStringLiteral("PRECIO3"), r.casillas[3].toVariant());
        b->setField(QStringLiteral("Costo"), r.costo.toVariant());
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(QStringLiteral(" ") + Articulos::CondicionBorradorBase(r.idArticulo)));
    }

    // Every sale list is staged with the new cost and the insurance (class 3 where it is not the
    // lists' sale price), re-priced from its margin where margins are kept, else its price kept and
    // its margin worked over the new cost; on top of what the draft holds for it so far.
    const CostoArticulo::Ajustes ajustes = CostoArticulo::Configurados();
    const QString venta = QStringLiteral("PRECIO%1").arg(ajustes.claseVenta);
    RecordsetPtr listas = ListasVenta(r.idArticulo);
    if (!listas) throw ProgramError(3704, QStringLiteral("Las listas no se pudieron leer."), kRutina);
    Cierra cierra{listas};
    for (; !listas->eof(); listas->moveNext()) {
        QApplication::processEvents();
        const Recordset& l = *listas;
        const QString codigo = gExtUtil().LimitaLargo(l.field(QStringLiteral("idLista")).toString().trimmed(), 4);
        RecordsetPtr b = PrecioBorrador::AbreFilaLista(l.field(QStringLiteral("IdArticulo")).toString(), codigo);
        if (!b) throw ProgramError(3704, QStringLiteral("El borrador no se pudo leer."), kRutina);
        Cierra cierraB{b};
        const bool staged = b->field(QStringLiteral("ID")).isValid() && !b->field(QStringLiteral("ID")).isNull();
        if (!staged) {
            // A list not staged yet starts from what it holds.
            for (int k = 1; k <= 10; ++k)
                b->setField(QStringLiteral("precio%1").arg(k), Monto(l.field(QStringLiteral("precio%1").arg(k))).toVariant());
            for (const char* c : {"Utilidad", "FhOfertaDesde", "FhOfertaHasta", "DESCRIPCIONARTICULO"})
                b->setField(QLatin1String(c), l.field(QLatin1String(c)));
            b->setField(QStringLiteral("CantidadOf2"), Monto(l.field(QStringLiteral("CantidadOf2"))).toVariant());
            b->setField(QStringLiteral("CantidadOf3"), Monto(l.field(QStringLiteral("CantidadOf3"))).toVariant());
        }
        const PrecioArticulo::Iva iva = PrecioArticulo::IvaDe(Marca(l.field(QStringLiteral("ConIva"))), exento, tasa);
        const Currency margen = Monto(b->field(QStringLiteral("Utilidad")));
        if (r.respetar) {
            b->setField(venta, PrecioArticulo::Precio(r.costo, margen, iva).toVariant());
        } else {
            b->setField(QStringLiteral("Utilidad"),
                        CostoArticulo::MargenLista(ajustes, Monto(b->field(venta)), r.costo, Marca(l.field(QStringLiteral("ConIva"))),
                                                   tasa, exento)
                            .toVariant());
        }
        if (ajustes.claseVenta != 3) b->setField(QStringLiteral("precio3"), r.casillas[3].toVariant());
        const QString nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigo, QStringLiteral("NOMBRE"),
                                             QStringLiteral("IDLISTA"), 8,
                                             QStringLiteral("IDLISTA=") + Q(codigo) + QStringLiteral(" AND TIPOLISTA='V'"),
                                             true, false)
                                   .toString();
        b->setField(QStringLiteral("Nombre"), nombre);
        b->setField(QStringLiteral("IdMoneda"), l.field(QStringLiteral("IdMoneda")));
        b->setField(QStringLiteral("Costo"), r.costo.toVariant());
        b->setField(QStringLiteral("desdetrigger"), 0);
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
        // Each staged row goes on to the points of sale as the increase's own draft rows do.
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(QStringLiteral(" ")
                                             + PrecioBorrador::CondicionFilaLista(
                                                 l.field(QStringLiteral("IdArticulo")).toString(), codigo)));
    }
}

CostoReconstruido CostoConComponente(const QString& IdArticulo, const QString& Columna, const Currency& Valor)
{
    const Reconstruccion r = Reconstruye(IdArticulo, 8, &Columna, &Valor);
    return {r.costo, r.casillas[3]};
}

void CorrigeCostoArticulo(const QString& IdArticulo, bool ArticuloEscrito)
{
    DB_Dll& db = ModGlobal::gDB();
    const Reconstruccion r = Reconstruye(IdArticulo, 8, nullptr, nullptr);
    // The new cost with the insurance it carries; every sale list takes both (class 3 where it is
    // not the lists' sale price), and keeps its margin (re-priced from it) where margins are kept,
    // else its price (its margin worked over the new cost by the lists' rule).
    CostoArticulo::Ajustes ajustes = CostoArticulo::Configurados();
    ajustes.listas = r.respetar ? CostoArticulo::Listas::ConservanMargen : CostoArticulo::Listas::ConservanPrecio;
    ajustes.desdeTrigger = 1;
    ajustes.escribeArticulo = !ArticuloEscrito;
    CostoArticulo::Cambio cambio{r.idArticulo, r.costo, {}, {{QStringLiteral("PRECIO3"), QVariant::fromValue(r.casillas[3])}}, {}};
    if (ajustes.claseVenta != 3) cambio.listas.append({QStringLiteral("PRECIO3"), QVariant::fromValue(r.casillas[3])});
    // The article, its lists and what the points of sale are to receive of them land together or
    // not at all; a refusal reaches the run's error treatment.
    if (!db.gCnn || !db.gCnn->isOpen())
        throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           kRutina);
    // Inside a transaction of the caller (a batch of the increase) they are undone alone.
    const bool anidada = db.gCnn->inTransaction() && HayPuntos(db);
    const QString punto = QStringLiteral("tv_costo");
    const int cambios = ModGruposEmp::CambiosEnTransaccion();
    try {
        if (anidada)
            PuntoGuardado(db, Punto::Fija, punto);
        else
            db.gCnn->beginTransaction();
        // The points of sale hear of the article and its lists with the same commit.
        CostoArticulo::Escribe(ajustes, cambio);
        if (anidada)
            PuntoGuardado(db, Punto::Libera, punto);
        else
            db.gCnn->commitTransaction();
    } catch (const ProgramError&) {
        try {
            if (db.gCnn->inTransaction()) {
                if (anidada) {
                    PuntoGuardado(db, Punto::Vuelve, punto);
                    ModGruposEmp::DescartaCambiosDesde(cambios);
                } else {
                    db.gCnn->rollbackTransaction();
                }
            }
        } catch (const ProgramError&) {
        }
        throw;
    }
    ++gListasActualizadas;
}

// ---- one article ------------------------------------------------------------------------------

PreciosAumento CalculaArticulo(const AjustesAumento& a, const FilaAumento& f)
{
    PreciosAumento r;
    const double pct = a.fijo.toDouble();
    // The article's own rate, or piva where it is 0, as the margin arithmetic would take it.
    const Currency tasaUsada = f.tasaIva.isZero() ? a.piva : f.tasaIva;
    auto margen = [&](const Currency& costo, const Currency& utilidad, const Currency& precio, bool conIva) {
        return RT_ARTICULOS::CalculaPrecioUtilidadConTasa(tasaUsada, f.exentoIva, costo, utilidad, precio, true, conIva);
    };
    // AumentaUtilidad on the rate read once: the margin first raised by the points, when above 0.
    auto aumentaUtilidad = [&](const Currency& costo, const Currency& precio, Currency utilidad, bool conIva,
                               double puntos, Currency& nueva) {
        if (puntos > 0) utilidad = margen(costo, utilidad, precio, conIva) + Currency::fromDouble(puntos, Currency::Rounding::HalfEven);
        nueva = utilidad;
        return RT_ARTICULOS::CalculaPrecioUtilidadConTasa(tasaUsada, f.exentoIva, costo, utilidad, precio, false, conIva);
    };
    // A sale list's margin by the lists' one rule: its price over the cost at the articles' decimals.
    auto margenLista = [&](const Currency& costo, const Currency& precio, bool conIva) {
        const int d = a.decimalesListas >= 0 ? a.decimalesListas : PrecioArticulo::Decimales(a.decimales);
        return CostoArticulo::MargenLista(precio, costo, PrecioArticulo::IvaDe(conIva, f.exentoIva, f.tasaIva, a.piva), d);
    };
    auto porcentaje = [&](const Currency& valor, const QString& columnaOrigen, bool conIva, const QString& tabla) {
        Currency tasa = tasaUsada;
        return AplicaPorcentaje(valor, pct, columnaOrigen, a.destino, tasa, conIva, f.exento, tabla);
    };

    if (a.rutaCostoBorrador) {
        r.destino = Dos(porcentaje(Monto(f.origen), a.origen, false, a.tabla));
        return r;
    }
    if (a.rutaBorrador) {
        if (!f.precio1.isNull()) r.precio1 = Redondea(Monto(f.precio1), a.decimales);
        const Currency precio = Monto(f.destino);
        const bool conIva = Marca(f.conIva);
        Currency m;
        if (a.markup) {
            Currency ignorada;
            r.destino = Dos(aumentaUtilidad(f.costoArticulo, precio, a.fijo, conIva, 0, ignorada));
            m = a.fijo;
        } else {
            r.destino = Dos(porcentaje(precio, a.destino, conIva, QString()));
            m = margenLista(f.costoArticulo, r.destino, conIva);
        }
        r.conUtilidad = true;
        r.utilidad = Redondea(m, a.decimales);
        return r;
    }
    if (a.markup) {
        Currency nueva;
        r.destino = Dos(aumentaUtilidad(Monto(f.origen), Monto(f.destino), Monto(f.utilidad), Marca(f.conIva), pct, nueva));
        r.conUtilidad = true;
        r.utilidad = nueva;
        return r;
    }
    if (Igual(a.tabla, QStringLiteral("V_MA_ARTICULOS"))) {
        bool conIva = a.maestroConIva || (Igual(a.destino, QStringLiteral("Precio2")) && a.clase2ConIva);
        if (a.retail) conIva = false;
        if (a.condIvaEmpresa == 5) conIva = false;
        r.destino = Dos(porcentaje(Monto(f.destino), a.destino, conIva, QStringLiteral("V_MA_ARTICULOS")));
        r.utilidad = margen(Monto(f.costo), Monto(f.utilidad), r.destino, conIva);
    } else {
        const bool conIva = Marca(f.conIva);
        r.destino = Dos(porcentaje(Monto(f.destino), a.destino, conIva, QString()));
        // A linked destination takes the margin of the origin's own, unraised price.
        r.utilidad = margenLista(Monto(f.costo), a.enlazada ? Monto(f.destino) : r.destino, conIva);
    }
    r.conUtilidad = Igual(a.destino, a.columnaVenta);
    return r;
}

// ---- the run ----------------------------------------------------------------------------------

QString CondicionArticulos(const QString& Articulos)
{
    if (Articulos.trimmed().isEmpty()) return QString();
    QStringList literales;
    for (const QString& c : Articulos.split(QLatin1Char(','))) literales << Q(c);
    return QStringLiteral(" where IdArticulo in (") + literales.join(QLatin1Char(',')) + QStringLiteral(") ");
}

QStringList CodigosConfirmacion(const QString& Articulos)
{
    QStringList codigos;
    for (const QString& c : Articulos.split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty()) codigos << c.trimmed();
    return codigos;
}

QString TextoConfirmacion(bool Markup, const Currency& Porcentaje, const QString& Objeto, const QString& Articulos)
{
    QString numero = Porcentaje.toString();
    numero.replace(QLatin1Char('.'), QLocale().decimalPoint());
    const qsizetype cuantos = CodigosConfirmacion(Articulos).size();
    // The sheet's count is of the whole query; the run covers the page it holds.
    const QString alcance = Articulos.trimmed().isEmpty() ? QString::fromUtf8("en todos sus artículos")
        : cuantos == 1 ? QString::fromUtf8("en 1 artículo de esta página de la planilla (el código que sigue)")
                       : QString::fromUtf8("en los %1 artículos de esta página de la planilla (los códigos que siguen)")
                             .arg(QLocale().toString(cuantos));
    return (Markup ? QStringLiteral("Esta por asignar el Margen de utilidad en ")
                   : QString::fromUtf8("Esta por aplicar una variación del "))
        + numero + QStringLiteral("% a ") + Objeto + QLatin1Char(' ') + alcance + QStringLiteral(".\r\n")
        + QString::fromUtf8("¿Confirma?");
}

void AplicarAumentoBorrador(double& Porcentaje, const QString& Articulos, QLabel* Progreso, QString& Lista,
                            const QVariant& SobreCosto, const QString& ListaDestino)
{
    const ExtUtil& u = gExtUtil();
    AjustesAumento a;
    gArticulosAumentados = 0;
    gAumentoRechazado = false;

    // 1. Run values.
    a.decimales = int(u.ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    a.decimalesListas = PrecioArticulo::Decimales(a.decimales);
    a.retail = Si(QStringLiteral("RETAIL"));
    const QString clase = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    a.borrador = AumentoAlBorrador();
    a.maestroConIva = Si(QStringLiteral("MaestroArticuloConIva"));
    a.clase2ConIva = Si(QStringLiteral("Clase2ConIva"));
    a.condIvaEmpresa = ModCfgMasUsadas::gCondIvaEmpresa;
    const QString tipoLista = QStringLiteral("V");
    a.fijo = Currency::fromDouble(Porcentaje, Currency::Rounding::HalfEven);
    a.markup = !SobreCosto.isNull() && SobreCosto.isValid() && SobreCosto.toBool();
    a.tabla = QStringLiteral("V_MA_ARTICULOS");

    // 2. Refusal.
    if (a.fijo.isZero()) {
        MsgBox(QStringLiteral("Debe informar un valor entre 0.0001 y 100.00"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador"));
        return;
    }

    // 3. Columns.
    const QString clave = Lista.trimmed().toUpper();
    if (clave == QLatin1String("P01") || clave == QLatin1String("P02") || clave == QLatin1String("P03")) {
        a.origen = a.destino = QStringLiteral("Precio") + clave.right(1);
        Lista.clear();
        a.esCosto = true;
    } else if (a.markup) {
        a.origen = QStringLiteral("Costo");
        a.destino = QStringLiteral("precio") + clase;
    } else {
        a.origen = a.destino = QStringLiteral("precio") + clase;
    }
    a.columnaVenta = QStringLiteral("PRECIO") + clase;

    // What the run writes, for the runs it may not overlap: another station's run of it in
    // course is told before anything is asked, and this one runs nothing.
    const QString claveCorrida = a.esCosto ? QStringLiteral("COSTO|") + a.origen
        : !ListaDestino.trimmed().isEmpty()  ? QStringLiteral("LISTA|") + u.LimitaLargo(ListaDestino.trimmed(), 4).trimmed()
        : !Lista.trimmed().isEmpty()         ? QStringLiteral("LISTA|") + u.LimitaLargo(Lista.trimmed(), 4).trimmed()
                                             : QStringLiteral("ARTICULOS|") + a.destino;
    if (const QString otra = CorridaRegistrada::EnCurso(claveCorrida); !otra.isEmpty()) {
        CorridaRegistrada::AvisaOcupada(otra);
        return;
    }

    // 4-6. Article condition and confirmation: what the run raises, by how much, over how many
    // articles, the codes in a list of their own so that the question fits the screen.
    QString condicion = CondicionArticulos(Articulos);
    if (!gAumentoConfirmado) {
        const QString objeto = a.esCosto ? QStringLiteral("el componente de costo ") + NombreComponente(clave)
            : !ListaDestino.trimmed().isEmpty() ? QStringLiteral("la lista ") + NombreLista(ListaDestino) + QStringLiteral(" desde la lista ") + NombreLista(Lista)
            : !Lista.trimmed().isEmpty()        ? QStringLiteral("la lista ") + NombreLista(Lista)
                                                : QString::fromUtf8("el maestro de artículos (") + a.destino + QLatin1Char(')');
        if (Operator().msgBoxLista(TextoConfirmacion(a.markup, a.fijo, objeto, Articulos), CodigosConfirmacion(Articulos),
                                   MsgBoxStyle::YesNo | MsgBoxStyle::Question, QString::fromUtf8("Atención"))
            == MsgBoxResult::No) {
            gAumentoRechazado = true;
            return;
        }
        gAumentoConfirmado = true;
    }

    // 7. List condition.
    auto clausula = [&](const QString& lista, const QString& cond) {
        const QString codigo = u.LimitaLargo(lista.trimmed(), 4);
        return (cond.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral(" IDLISTA = ")
            + Q(codigo) + QStringLiteral(" AND TIPOLISTA = ") + Q(tipoLista);
    };
    a.hayLista = !Lista.trimmed().isEmpty();
    a.enlazada = !ListaDestino.trimmed().isEmpty();
    QString condicionOrigen;
    // The lists' own condition, without the articles: a run that finishes a cut one takes the
    // articles that one lacked.
    QString condicionListas, condicionListasOrigen;
    if (!a.enlazada) {
        if (a.hayLista) {
            condicionListas = clausula(Lista, QString());
            condicion += clausula(Lista, condicion);
            a.tabla = QStringLiteral("VT_MA_PRECIOS_ARTICULOS");
        }
    } else {
        condicionListasOrigen = clausula(Lista, QString());
        condicionListas = clausula(ListaDestino, QString());
        condicionOrigen = condicion + clausula(Lista, condicion);
        condicion += clausula(ListaDestino, condicion);
        a.tabla = QStringLiteral("VT_MA_PRECIOS_ARTICULOS");
    }
    // With the draft in use every run stages, in both editions.
    a.rutaBorrador = a.hayLista && !tipoLista.isEmpty() && a.borrador;
    a.rutaCostoBorrador = a.esCosto && a.borrador;
    // What every article of the run shares is read once: the rate of an article whose own is 0.
    a.piva = u.ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("piva")));

    // What the run works on, as its record names it.
    const QString queLista = a.esCosto ? QStringLiteral("el costo ") + a.origen
        : a.enlazada                   ? QStringLiteral("la lista ") + ListaDestino.trimmed()
                             + QStringLiteral(" desde la lista ") + Lista.trimmed()
        : a.hayLista                   ? QStringLiteral("la lista ") + Lista.trimmed()
                                       : QStringLiteral("el maestro de articulos (") + a.destino + QStringLiteral(")");
    // The same run cut short (the same lists, column, figure and route): the operator finishes
    // it or starts anew, told how many articles would be raised a second time; asked before any
    // write.
    const QString definicion =
        QStringList{QStringLiteral("AUMENTO"), claveCorrida, u.LimitaLargo(Lista.trimmed(), 4).trimmed(), a.destino.toUpper(),
                    a.fijo.toString(), a.markup ? QStringLiteral("M") : QStringLiteral("P"),
                    a.rutaBorrador || a.rutaCostoBorrador ? QStringLiteral("B") : QStringLiteral("E")}
            .join(QLatin1Char('|'));
    const QString articulosRun = QStringLiteral("SELECT IDARTICULO FROM ") + a.tabla + QStringLiteral(" ") + condicion;
    const CorridaRegistrada::Reanudacion reanuda = CorridaRegistrada::Pregunta(
        definicion, [&](qlonglong cortada) { return CorridaRegistrada::Repetidos(cortada, articulosRun); });
    if (reanuda.cancelada) return;

    CorridaAumento::Seleccion sel;
    sel.alcance.definicion = definicion;
    sel.alcance.termina = reanuda.termina;
    sel.alcance.cierra = reanuda.cierra;
    if (reanuda.termina != 0) {
        condicion = condicionListas;
        condicionOrigen = condicionListasOrigen;
    } else if (a.hayLista && Articulos.trimmed().isEmpty()) {
        // A run over a whole list goes over its rows in code order: it records how far it got.
        sel.alcance.marca = u.LimitaLargo((a.enlazada ? ListaDestino : Lista).trimmed(), 4) + QLatin1Char('|') + tipoLista;
    } else {
        sel.alcance.consulta = articulosRun;
    }
    sel.condicion = condicion;
    sel.condicionOrigen = condicionOrigen;
    sel.tipoLista = tipoLista;
    // The code of the draft row's list.
    sel.codigoLista = u.LimitaLargo((a.enlazada ? ListaDestino : Lista).trimmed(), 4);
    sel.queLista = queLista;
    sel.clave = claveCorrida;
    // The retail re-costing of each article, after its write (cost-component runs).
    sel.recostea = Lista.isEmpty() && a.retail;
    CorridaAumento(a, sel, Progreso).Corre();
}

void Reset()
{
    SetFilasPorLote(0);
    SetPaginasPorSentencia(true);
    gAumentoConfirmado = false;
    gListasActualizadas = 0;
    gArticulosActualizados = 0;
    gArticulosAumentados = 0;
}

} // namespace modAplicarAumento
