#include "BorradorPrecios.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include <cstdlib>

#include "Breves.h"
#include "CorridaRegistrada.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "Operator.h"
#include "SentenciasPorLote.h"
#include "SqliteProvider.h"
#include "TextoJson.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/rules/PrecioArticulo.h"

using namespace PrecioBorrador;

namespace {

const QString CRLF = QStringLiteral("\r\n");

int Trata(const ProgramError& e) { return gExtUtil().TratamientoErrores(e); }

// The session connection's DELETE: a refusal raises, for the caller's error treatment.
void Ejecuta(const QString& sql)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen())
        throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                           QStringLiteral("DB_Dll"), sql);
    db.gCnn->execute(sql);
}

void Replica(const QString& tabla, ModGruposEmp::Operacion operacion, const QString& valor1, const QString& condicion)
{
    ModGruposEmp::ActualizaGEmpresas(tabla, operacion, ModGruposEmp::ClaveCambio::Valores({valor1}, condicion));
}

QString TextoCampo(const Recordset& rs, const QString& campo) { return gExtUtil().ValorCampoTexto(rs.field(campo)); }
Currency ImporteCampo(const Recordset& rs, const QString& campo)
{
    return gExtUtil().ValorCurrency(TextoCampo(rs, campo));
}

// An article's code as the database compares it: case and trailing blanks left out.
QString ClaveArticulo(const QString& codigo)
{
    qsizetype n = codigo.size();
    while (n > 0 && codigo.at(n - 1) == u' ') --n;
    return codigo.left(n).toCaseFolded();
}

} // namespace

// ---- the articles an apply writes to ----------------------------------------------------------------

void BorradorPrecios::ArticulosLeidos::Lee(DbProvider& cnn, const QStringList& codigos)
{
    for (const RecordsetPtr& rs :
         SentenciasPorLote::Lee(cnn, QStringLiteral("SELECT IDARTICULO, COSTO, TASAIVA, EXENTO FROM V_MA_ARTICULOS WHERE IDARTICULO IN (%VALORES%)"),
                                codigos))
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Articulo a;
            a.costo = Currency::fromVariant(rs->field(QStringLiteral("COSTO")));
            PrecioArticulo::IvaArticulo(rs->field(QStringLiteral("TASAIVA")), rs->field(QStringLiteral("EXENTO")), a.tasa, a.exento);
            articulos.insert(ClaveArticulo(rs->field(QStringLiteral("IDARTICULO")).toString()), a);
        }
    for (const RecordsetPtr& rs : SentenciasPorLote::Lee(
             cnn, QStringLiteral("SELECT IDARTICULO, IDLISTA, CONIVA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO IN (%VALORES%)"),
             codigos))
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            conIva.insert(ClaveArticulo(rs->field(QStringLiteral("IDARTICULO")).toString()) + u'\n' +
                              ClaveArticulo(rs->field(QStringLiteral("IDLISTA")).toString()),
                          gExtUtil().ValorLong(rs->field(QStringLiteral("CONIVA"))) != 0);
}

const BorradorPrecios::ArticulosLeidos::Articulo* BorradorPrecios::ArticulosLeidos::De(const QString& codigo) const
{
    const auto it = articulos.constFind(ClaveArticulo(codigo));
    return it == articulos.constEnd() ? nullptr : &*it;
}

Currency BorradorPrecios::ArticulosLeidos::CostoDe(const QString& codigo, const Currency& staged) const
{
    const Articulo* a = De(codigo);
    return a ? a->costo : staged;
}

Currency BorradorPrecios::ArticulosLeidos::Margen(const CostoArticulo::Ajustes& ajustes, const QString& codigo,
                                                   const QString& idLista, const Currency& precio, const Currency& costo) const
{
    const Articulo* a = De(codigo);
    const bool iva = conIva.value(ClaveArticulo(codigo) + u'\n' + ClaveArticulo(idLista), false);
    return CostoArticulo::MargenLista(ajustes, precio, costo, iva, a ? a->tasa : Currency(), a && a->exento);
}

void BorradorPrecios::ArticulosLeidos::Cuesta(const QString& codigo, const Currency& costo)
{
    const auto it = articulos.find(ClaveArticulo(codigo));
    if (it != articulos.end()) it->costo = costo;
}

namespace {

// The change of an article's own draft row (or of a sale-list row that carries the article
// master's mark) as the cost's routine writes it: the staged cost, the article's other columns the
// row holds written with it in the article's one write.
CostoArticulo::Cambio CambioDeArticulo(const FilaBorrador& f)
{
    CostoArticulo::Cambio c;
    c.idArticulo = f.IdArticulo;
    c.costo = f.Costo;
    auto pon = [&](const QString& columna, const QVariant& valor) { c.articulo.append({columna, valor}); };
    auto monto = [](const Currency& v) { return QVariant::fromValue(v); };
    if (f.TipoLista.compare(kTipoBase, Qt::CaseInsensitive) == 0) {
        for (int k = 1; k <= 8; ++k) pon(QStringLiteral("PRECIO%1").arg(k), monto(f.Precio[k]));
        pon(QStringLiteral("UTILIDAD"), monto(f.Utilidad));
        for (int k = 1; k <= 5; ++k) pon(QStringLiteral("DTO%1").arg(k), monto(f.Dto[k]));
        for (int k = 1; k <= 3; ++k) pon(QStringLiteral("REC%1").arg(k), monto(f.Rec[k]));
        pon(QStringLiteral("POLITICAPRECIOS"), f.Politica);
        pon(QStringLiteral("IMPUESTOS"), monto(f.Impuestos));
        pon(QStringLiteral("TASAIVA"), monto(f.TasaIVA));
        // The columns are the fixed names LeeFila knows, never a value read.
        for (const auto& [columna, valor] : f.Panel) pon(columna, monto(valor));
    } else {
        for (int k = 1; k <= 3; ++k) pon(QStringLiteral("PRECIO%1").arg(k), monto(f.Precio[k]));
    }
    return c;
}

} // namespace

int GrillaRevision::Columna(const QString& caption) const
{
    QStringList titulos;
    for (int c = 0; c < Cols(); ++c) titulos << TextMatrix(0, c);
    return ModFormato::ColumnaPorTitulo(titulos, caption);
}

// ---- users ---------------------------------------------------------------------------------------

BorradorPrecios::Usuarios BorradorPrecios::CargarUsers()
{
    Usuarios u;
    DB_Dll& db = ModGlobal::gDB();
    const QString operador = ModGlobal::gUsuarioSistema;
    bool administrador = false;
    int posicion = -1;
    RecordsetPtr rs;
    auto trata = [](const ProgramError& e) {
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("CargarUsers"));
    };
    try {
        RunTreatedStep(trata, [&] {
            if (ModBusquedas::BuscaEnTabla(QStringLiteral("TA_Usuarios"), operador, QStringLiteral("Nombre"), &rs, 8) && rs &&
                !rs->eof())
                administrador = ModFormato::EsVerdadero(TextoCampo(*rs, QStringLiteral("Administrador")), true);
        });
        db.CierraRecordset(rs);
        if (administrador) u.items << QStringLiteral("Todos");
        RunTreatedStep(trata, [&] {
            db.AbrirRecordset(SentenciaUsuarios(administrador, operador), rs, nullptr, 0, 1, -1, true);
        });
        RunTreatedStep(trata, [&] {
            for (; rs && !rs->eof(); rs->moveNext()) {
                const QString nombre = TextoCampo(*rs, QStringLiteral("USUARIO"));
                if (posicion < 0 && nombre.compare(operador, Qt::CaseInsensitive) == 0) posicion = int(u.items.size());
                u.items << nombre;
            }
        });
    } catch (const StepAbandoned&) {
    }
    db.CierraRecordset(rs);
    if (!u.items.isEmpty()) u.seleccion = posicion >= 0 ? posicion : 0;
    return u;
}

// ---- the rebuild ----------------------------------------------------------------------------------

bool BorradorPrecios::GeneraBorradorAuxiliar(const QString& usuarioElegido)
{
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();
    const QString operador = ModGlobal::gUsuarioSistema;
    ListasBorrador = QStringList{QString()};
    QString clase = ModConfiguracion::Cfg(QStringLiteral("ClasePrecioVenta"), nullptr, QStringLiteral("DATOS")).trimmed();
    if (clase.isEmpty()) clase = QStringLiteral("1");
    const QString columnaPrecio = QStringLiteral("Precio") + clase;

    RecordsetPtr rs;
    db.AbrirRecordset(SentenciaFilasRevision(usuarioElegido), rs, nullptr, 0, 1, -1, true);
    // The review table has kGruposRevision groups: a draft with more lists is refused before the
    // review is touched, naming the first list that does not fit.
    const QString sobrante = ListaSinGrupo(rs);
    if (!sobrante.isNull()) {
        db.CierraRecordset(rs);
        MsgBox(TextoListaSinGrupo(sobrante), MsgBoxStyle::Exclamation, QStringLiteral("Aviso"));
        return false;
    }
    db.EjecutaConsultaSQL(SentenciaBorraRevision(operador));
    Dll_Display& cartel = gDisplay();
    cartel.CartelInicio(QStringLiteral("Generando Borrador"), false);
    if (!rs || rs->eof()) {
        db.CierraRecordset(rs);
        cartel.CartelCerrar();
        return true;
    }
    const int total = rs->recordCount();
    int posicion = 0;
    for (; !rs->eof(); rs->moveNext()) {
        ++posicion;
        eventos();
        bool cancelado = false;
        const Currency avance =
            Currency::fromInt(posicion) * Currency::fromInt(100) / Currency::fromInt(total > 0 ? total : 1);
        cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Generando Borrador")), rs->value(0),
                             QVariant(avance.toString() + QStringLiteral(" %")));

        const QString articulo = rs->field(QStringLiteral("IdArticulo")).toString();
        RecordsetPtr revision;
        db.AbrirRecordset(SentenciaBuscaRevision(articulo, operador), revision, nullptr, 0, 1, -1, true);
        const bool conocido = revision && !revision->eof();
        db.CierraRecordset(revision);

        const QString idLista = TextoCampo(*rs, QStringLiteral("IdLista"));
        const bool maestro = TextoCampo(*rs, QStringLiteral("TipoLista")).trimmed().compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
        const QString etiqueta = EtiquetaLista(idLista, TextoCampo(*rs, QStringLiteral("Nombre")));
        const int grupo = GrupoDeEtiqueta(ListasBorrador, etiqueta);

        const Currency precio = rs->hasField(columnaPrecio) ? ImporteCampo(*rs, columnaPrecio) : Currency();
        // The price before: the list's own, or for the article's base row its own class, for a
        // group's row the group's first list.
        Currency actual;
        const QString anterior = PrecioBorrador::SentenciaPrecioAnterior(TextoCampo(*rs, QStringLiteral("TipoLista")), articulo,
                                                                         TextoCampo(*rs, QStringLiteral("Nombre")), clase.toInt());
        if (!anterior.isEmpty()) {
            RecordsetPtr previo;
            db.AbrirRecordset(anterior, previo, nullptr, 0, 1, -1, true);
            if (previo && !previo->eof()) actual = ImporteCampo(*previo, QStringLiteral("PRECIO"));
            db.CierraRecordset(previo);
        } else {
            actual = u.ValorCurrency(db.DatosTabla(QStringLiteral("V_MA_PRECIOS"), idLista, columnaPrecio, QStringLiteral("IDLISTA"), 8,
                                                   QStringLiteral("IDARTICULO = ") + Q(articulo), true, false)
                                         .toString());
        }

        if (!conocido) {
            AltaRevision a;
            a.IdArticulo = articulo;
            a.Descripcion = TextoCampo(*rs, QStringLiteral("ART_DESCRIPCION"));
            a.Ean = TextoCampo(*rs, QStringLiteral("CodigoBarra"));
            a.Presentacion = TextoCampo(*rs, QStringLiteral("Presentacion"));
            a.CodigoProveedor = TextoCampo(*rs, QStringLiteral("IDARTICULOPROVEEDOR"));
            a.CodigoArtProveedor = TextoCampo(*rs, QStringLiteral("CodigoArtProveedor"));
            a.Marca = u.NormalizaTexto(TextoCampo(*rs, QStringLiteral("MARCA")));
            a.Precio = precio;
            a.PrecioActual = actual;
            a.Precio9 = ImporteCampo(*rs, QStringLiteral("Precio9"));
            a.Precio10 = ImporteCampo(*rs, QStringLiteral("Precio10"));
            a.Costo = ImporteCampo(*rs, QStringLiteral("Costo"));
            a.PrecioProveedor = ImporteCampo(*rs, QStringLiteral("Precio1"));
            a.PrecioFlete = ImporteCampo(*rs, QStringLiteral("Precio2"));
            a.PrecioSeguro = ImporteCampo(*rs, QStringLiteral("Precio3"));
            a.ConCostos = maestro;
            // the percentages as the operator reads numbers
            QStringList dtos;
            for (const char* d : {"ART_DTO1", "ART_DTO2", "ART_DTO3", "ART_DTO7", "ART_DTO8", "ART_DTO9"})
                dtos << ModFormato::FmtNumero(rs->field(QString::fromLatin1(d)));
            a.Descuentos = dtos.join(QStringLiteral(" + "));
            QStringList recs;
            for (const char* r : {"ART_REC1", "ART_REC2", "ART_REC3"}) recs << ModFormato::FmtNumero(rs->field(QString::fromLatin1(r)));
            a.Recargos = recs.join(QStringLiteral(" + "));
            if (db.EjecutaConsultaSQL(SentenciaAltaRevision(grupo, a, operador)) < 0 || db.FalloUltimaSentencia) {
                cartel.CartelCerrar();
                MsgBox(db.UltimoError.description(), MsgBoxStyle::OKOnly);
            }
        } else {
            db.EjecutaConsultaSQL(SentenciaGrupoRevision(grupo, precio, actual, articulo, operador));
            if (maestro)
                db.EjecutaConsultaSQL(SentenciaCostosRevision(ImporteCampo(*rs, QStringLiteral("Precio1")),
                                                              ImporteCampo(*rs, QStringLiteral("Precio2")),
                                                              ImporteCampo(*rs, QStringLiteral("Precio3")), articulo,
                                                              operador));
        }
        if (grupo == ListasBorrador.size()) ListasBorrador << etiqueta;
    }
    db.CierraRecordset(rs);
    cartel.CartelCerrar();
    return true;
}

QString BorradorPrecios::ListaSinGrupo(const RecordsetPtr& rs)
{
    if (!rs || !rs->isOpen()) return QString();
    QStringList listas{QString()};
    QString sobrante;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString etiqueta =
            EtiquetaLista(TextoCampo(*rs, QStringLiteral("IdLista")), TextoCampo(*rs, QStringLiteral("Nombre")));
        if (GrupoDeEtiqueta(listas, etiqueta) < listas.size()) continue;
        if (listas.size() > kGruposRevision) {
            sobrante = etiqueta;
            break;
        }
        listas << etiqueta;
    }
    rs->moveFirst();
    return sobrante;
}

QString BorradorPrecios::TextoListaSinGrupo(const QString& etiqueta)
{
    return QStringLiteral("El borrador tiene mas de ") + QString::number(kGruposRevision) +
           QStringLiteral(" listas de precios y la revision no puede mostrarlas todas: la lista ") + etiqueta +
           QStringLiteral(" no entra.") + CRLF + QStringLiteral("No se genero la revision: elija un usuario con menos listas.");
}

QString BorradorPrecios::ConsultaGrilla(TipoClave clave, const Currency& umbral) const
{
    return PrecioBorrador::ConsultaGrilla(clave, ListasBorrador, umbral, ModGlobal::gUsuarioSistema);
}

QString BorradorPrecios::ArticuloDeClave(TipoClave clave, const QString& celda)
{
    DB_Dll& db = ModGlobal::gDB();
    switch (clave) {
    case TipoClave::Interno: return celda;
    case TipoClave::Ean:
        return db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), celda, QStringLiteral("IDARTICULO"),
                             QStringLiteral("CODIGOBARRA"), 8, QString(), true, false)
            .toString();
    case TipoClave::Proveedor: break;
    }
    return db.DatosTabla(QStringLiteral("V_MA_PRECIOS"), celda, QStringLiteral("IDARTICULO"),
                         QStringLiteral("IDARTICULOPROVEEDOR"), 8, QString(), true, false)
        .toString();
}

// ---- apply ---------------------------------------------------------------------------------------------

void BorradorPrecios::aplicaFila(const QString& articulo, const FilaBorrador& leida)
{
    DB_Dll& db = ModGlobal::gDB();
    for (;;) {
        // The row's writes, the deletion of exactly this row (article, kind and list) and what the
        // points of sale are to receive of them, in one commit.
        std::vector<std::function<void()>> replicas;
        bool borrando = false;
        try {
            if (!db.gCnn || !db.gCnn->isOpen())
                throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("DB_Dll"));
            db.gCnn->beginTransaction();
            // The row as the draft holds it now, under the lock: another station may have staged it
            // again since it was read. A row gone meanwhile (an earlier row of the article for the
            // same target took it with its own) is written as it was read.
            FilaBorrador f = leida;
            if (leida.Id != 0) {
                const RecordsetPtr rs = db.gCnn->query(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE ID = ") +
                                                       DB_Dll::SQLValue(leida.Id, QString()));
                if (rs && !rs->eof()) f = LeeFila(*rs);
            }
            const QString tipo = f.TipoLista.toUpper();
            // The lists of a group, read in the transaction that writes them.
            QStringList listasGrupo;
            if (tipo == kTipoGrupo) {
                const RecordsetPtr listas = db.gCnn->query(SentenciaGrupo(f.Nombre));
                // The codes as stored (untrimmed), so that each list's update finds its rows.
                for (; listas && !listas->eof(); listas->moveNext())
                    listasGrupo << listas->field(QStringLiteral("idLista")).toString();
            }
            auto escribe = [&](const QString& sql, std::function<void()> replica) {
                db.gCnn->execute(sql);
                replicas.push_back(std::move(replica));
            };
            const QString id = f.IdArticulo;
            auto articuloReplica = [id] { Replica(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion, Q(id), QString()); };
            auto listaReplica = [id](const QString& lista) {
                return [id, lista] { Replica(QStringLiteral("V_MA_PRECIOS"), ModGruposEmp::Operacion::Modificacion, QString(), CondicionLista(id, lista)); };
            };
            // The article as it stands now, under the lock: its cost, rate and exemption, and its
            // lists' VAT.
            ArticulosLeidos leidos;
            leidos.Lee(*db.gCnn, {id});
            // The article's own row, or a list row with its mark: the staged cost lands as a typed
            // one, through the cost's routine (the article's row once, every list's cost and
            // margin, the supplier's purchase rows).
            auto costoArticulo = [&](int desdeTrigger) {
                const ArticulosLeidos::Articulo* art = leidos.De(id);
                if (!art) return;
                CostoArticulo::Ajustes a = m_listas;
                a.desdeTrigger = desdeTrigger;
                a.sellaFecha = art->costo != f.Costo;
                QVector<QPair<QString, QString>> entradas;
                a.replicas = &entradas;
                CostoArticulo::Cambio c = CambioDeArticulo(f);
                c.usuario = f.Usuario;
                CostoArticulo::Escribe(a, c);
                replicas.push_back([entradas] { CostoArticulo::Journaliza(entradas); });
                leidos.Cuesta(id, f.Costo);
            };
            // A list's row takes the article's cost, its margin worked over it from the row's price.
            auto deLaLista = [&](const QString& idLista) {
                FilaBorrador l = f;
                l.Costo = leidos.CostoDe(id, f.Costo);
                l.Utilidad = leidos.Margen(m_listas, id, idLista, f.Precio[m_listas.claseVenta], l.Costo);
                return l;
            };
            if (tipo == kTipoBase) {
                costoArticulo(0);
            } else if (tipo == kTipoLista) {
                if (f.MarcaArticulo) costoArticulo(1);
                escribe(SentenciaAplicaLista(deLaLista(f.IdLista)), listaReplica(f.IdLista));
            } else if (tipo == kTipoGrupo) {
                for (const QString& lista : listasGrupo) escribe(SentenciaAplicaGrupo(deLaLista(lista), lista), listaReplica(lista));
            }
            borrando = true;
            const QString condicion = CondicionFila(articulo, f.TipoLista, f.IdLista);
            escribe(SentenciaBorraFila(articulo, f.TipoLista, f.IdLista),
                    [condicion] { Replica(kTabla, ModGruposEmp::Operacion::Baja, QString(), condicion); });
            // What the row changed is journalled for the points of sale in the row's own transaction.
            for (const auto& replica : replicas) replica();
            db.gCnn->commitTransaction();
        } catch (const ProgramError& e) {
            try {
                if (db.gCnn && db.gCnn->inTransaction()) db.gCnn->rollbackTransaction();
            } catch (const ProgramError&) {
            }
            if (!borrando) {
                // A refused write: nothing of the row landed and the row stays staged for another try.
                cartel(QString());
                if (e.number() != ErrNumber::AlreadyTold) MsgBox(e.description(), MsgBoxStyle::OKOnly);
                return;
            }
            const int respuesta = Trata(e);
            if (respuesta == MsgBoxResult::Retry) continue;
            if (respuesta == MsgBoxResult::Ignore) return;
            throw StepAbandoned{};
        }
        return;
    }
}


namespace {

// Another run took the apply's place (its record closed): it writes nothing more.
struct ApplyRelevado {};

// The amounts of a draft row as its statements write them.
QVariant Monto(const Currency& c) { return QVariant::fromValue(c); }

// ---- a piece of plain sale-list rows, written straight from the draft table ----------------------

// The amounts a sale-list row writes into its list row, as the draft names them, and the list
// row's columns that take them, in the same order.
const char* const kMontosLista[] = {"COSTO",   "PRECIO1", "PRECIO2",     "PRECIO3",     "PRECIO4",  "PRECIO5",
                                    "PRECIO6", "PRECIO7", "PRECIO8",     "PRECIO9",     "PRECIO10", "CANTIDADOF2",
                                    "CANTIDADOF3", "UTILIDAD"};
const char* const kColumnasLista[] = {"COSTO",   "PRECIO1", "PRECIO2",     "PRECIO3",     "PRECIO4",  "PRECIO5",
                                      "PRECIO6", "PRECIO7", "PRECIO8",     "PRECIO9",     "PRECIO10", "CantidadOf2",
                                      "CantidadOf3", "UTILIDAD"};
// The amounts LeeFila reads of every row, a sale-list row writing none of them.
const char* const kMontosLeidos[] = {"DTO1", "DTO2", "DTO3",     "DTO4",    "DTO5", "REC1", "REC2", "REC3",
                                     "IMPUESTOS", "TASAIVA", "DTO6", "DTO7", "DTO8", "DTO9", "PORCSEGURO"};

// A draft row that the row-by-row road writes as the table holds it, so that one statement may
// copy it: a sale-list row (kind "V" as stored, a list named) without the article-master mark
// ("*" in its name) and without offer dates (the road writes a date without its time), whose user
// is a text with nothing to trim, and whose amounts are each Null (written 0) or a number within
// 10^11 that is already what the road makes of it (read rounded to four decimals, bound as that
// amount's ten-thousandths over 10000): a whole number, or its own ten-thousandths over 10000.
// The amounts it reads and does not write hold Null or a number within 10^11 (read without
// overflow). A text amount, more decimals, a date or a blank at a user's end sends the piece the
// old way. The amounts and the user are checked by the program's own function, one call a row.
const char* const kFuncionLlana = "tv_borrador_llano";
const QString& CondicionLlana()
{
    static const QString condicion = [] {
        QStringList montos;
        for (const char* c : kMontosLista) montos << QLatin1String(c);
        for (const char* c : kMontosLeidos) montos << QLatin1String(c);
        QStringList partes;
        partes << QLatin1String(kFuncionLlana) + u'(' + montos.join(QStringLiteral(", ")) + QStringLiteral(", USUARIO) = 1")
               << QStringLiteral("TIPOLISTA COLLATE BINARY IN ('V', 'v')") << QStringLiteral("typeof(IDARTICULO) = 'text'")
               << QStringLiteral("typeof(IDLISTA) = 'text' AND IDLISTA GLOB '*[!-~]*'")
               << QStringLiteral("(NOMBRE IS NULL OR (typeof(NOMBRE) = 'text' AND instr(NOMBRE, '*') = 0))")
               << QStringLiteral("FHOFERTADESDE IS NULL AND FHOFERTAHASTA IS NULL");
        return partes.join(QStringLiteral(" AND "));
    }();
    return condicion;
}

// The amounts' and the user's share of the condition, their values as stored: the written
// amounts (the first std::size(kMontosLista)) each Null, a whole number within the bounds, or a
// real within them that is a whole number or its own ten-thousandths over 10000 (rounded half
// away from zero as the road's read rounds, then divided in the engine's own arithmetic); the
// read ones each Null or a number within the bounds (a text or a blob is neither); the user, the
// last, a text with no blank at its ends that QString::trimmed would take. 1, or 0.
QVariant FilaLlana(const SqliteProvider::ArgumentosFuncion& a)
{
    using Tipo = SqliteProvider::ArgumentosFuncion::Tipo;
    constexpr qint64 kTopeEntero = 99999999999LL;
    constexpr double kTope = 99999999999.9999;
    const int escritos = int(std::size(kMontosLista));
    const int usuario = a.size() - 1;
    if (a.tipo(usuario) != Tipo::Texto) return 0;
    if (const QString u = a.texto(usuario); !u.isEmpty() && (u.front().isSpace() || u.back().isSpace())) return 0;
    for (int i = 0; i < usuario; ++i) {
        switch (a.tipo(i)) {
        case Tipo::Nulo:
            break;
        case Tipo::Entero:
            if (const qint64 v = a.entero(i); v < -kTopeEntero || v > kTopeEntero) return 0;
            break;
        case Tipo::Real: {
            const double v = a.real(i);
            if (!(v >= -kTope && v <= kTope)) return 0;
            if (i >= escritos || v == double(qint64(v))) break;
            const double producto = v * 10000.0;
            const double redondeado = double(qint64(producto + (v < 0 ? -0.5 : 0.5)));
            if (v != redondeado / 10000.0) return 0;
            break;
        }
        default:
            return 0;
        }
    }
    return 1;
}

enum class Directo { Escrito, NoLlano };

// A piece whose draft rows are all plain sale-list rows, read under the write lock the caller's
// transaction holds (what another station staged before it took the lock is what lands): each
// list row takes its staged row's values by one UPDATE … FROM over the draft table, a Null as 0,
// the rows are deleted by id, and journalled in the old road's order: the list rows, then the
// rows' deletions (one note by the articles' codes). NoLlano, with nothing written, when a row is
// not plain, an article has no row or two rows name one list row. A refused statement raises.
// The cost and the margin a plain list row takes, by the program's own functions on the
// connection (one call each a row), as the row-by-row road computes them: its article's cost (the
// staged one where the article is not stored) and the margin of its sale price over that cost by
// the lists' rule, with the list's VAT and the article's rate and exemption.
const char* const kFuncionCosto = "tv_costo_lista";
const char* const kFuncionMargen = "tv_margen_lista";

void DefineCostoYMargen(SqliteProvider& cnn, const CostoArticulo::Ajustes& ajustes)
{
    cnn.defineFuncion(QLatin1String(kFuncionCosto), 1, {true},
                      [](const SqliteProvider::ArgumentosFuncion& a) { return QVariant::fromValue(Currency::fromVariant(a[0])); });
    cnn.defineFuncion(QLatin1String(kFuncionMargen), 5, {true, true, false, false, false},
                      [ajustes](const SqliteProvider::ArgumentosFuncion& a) {
                          Currency tasa;
                          bool exento = false;
                          PrecioArticulo::IvaArticulo(a[3], a[4], tasa, exento);
                          return QVariant::fromValue(CostoArticulo::MargenLista(ajustes, Currency::fromVariant(a[0]),
                                                                                Currency::fromVariant(a[1]), a.entero(2) != 0, tasa,
                                                                                exento));
                      });
}

Directo EscribeDirecto(SqliteProvider& cnn, const QStringList& articulos, const QHash<QString, int>& indice,
                       const CostoArticulo::Ajustes& ajustesListas)
{
    // The piece's codes and then its rows' ids go bound, as one array each, so that every piece runs
    // the same statements, read once.
    cnn.defineFuncion(QLatin1String(kFuncionLlana), int(std::size(kMontosLista) + std::size(kMontosLeidos)) + 1, {}, FilaLlana);
    // The cost and the margin the UPDATE below writes, worked by the program's own functions.
    DefineCostoYMargen(cnn, ajustesListas);
    // The piece's draft rows, each with whether it is plain: the ids the writes below take.
    static const QString lectura =
        QStringLiteral("SELECT ID, IDARTICULO, IDLISTA, CASE WHEN ") + CondicionLlana()
        + QStringLiteral(" THEN 1 ELSE 0 END AS LLANO FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO IN (SELECT value FROM json_each(?))");
    const RecordsetPtr rs = cnn.queryNative(lectura, {TextoJson::Arreglo(articulos)});
    std::vector<int> conFilas(size_t(articulos.size()), 0);
    QSet<QString> destinos;
    QStringList ids;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (rs->value(3).toInt() != 1) return Directo::NoLlano;
        const QString clave = ClaveArticulo(rs->value(1).toString());
        const auto it = indice.constFind(clave);
        if (it == indice.constEnd()) return Directo::NoLlano;
        const QString destino = clave + u'\n' + ClaveArticulo(rs->value(2).toString());
        if (destinos.contains(destino)) return Directo::NoLlano;
        destinos.insert(destino);
        ++conFilas[size_t(it.value())];
        ids << DB_Dll::SQLValue(rs->value(0), QString());
    }
    if (std::find(conFilas.begin(), conFilas.end(), 0) != conFilas.end()) return Directo::NoLlano;
    const QString enIds = QStringLiteral(" WHERE ID IN (SELECT value FROM json_each(?))");
    const QVariantList deIds{QStringLiteral("[") + ids.join(u',') + u']'};
    // The list row takes the staged prices, and its article's cost with its margin worked over it
    // (from the cost as read, as money: the cost the row writes).
    QString sets, montos;
    for (size_t k = 0; k < std::size(kMontosLista); ++k) {
        montos += QStringLiteral(", b.") + QLatin1String(kMontosLista[k]);
        const QLatin1String monto(kMontosLista[k]);
        if (monto == QLatin1String("COSTO") || monto == QLatin1String("UTILIDAD")) continue;
        sets += QLatin1String(kColumnasLista[k]) + QStringLiteral(" = COALESCE(v.") + monto + QStringLiteral(", 0), ");
    }
    const QString venta = QStringLiteral("COALESCE(v.PRECIO%1, 0)").arg(ajustesListas.claseVenta);
    sets = QStringLiteral("COSTO = v.TV_COSTO, ") + sets + QStringLiteral("UTILIDAD = ") + QLatin1String(kFuncionMargen) + u'(' +
           venta + QStringLiteral(", v.TV_CRUDO, V_MA_PRECIOS.CONIVA, v.TV_TASA, v.TV_EXENTO), ");
    // The list rows are journalled from what the UPDATE wrote, as it gives each row back (the
    // schema's triggers change no list row): each by its key and the columns the UPDATE sets.
    QStringList columnas{QStringLiteral("IDLISTA"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDARTICULO")};
    for (const char* c : kColumnasLista) columnas << QLatin1String(c);
    columnas << QStringLiteral("FHOFERTADESDE") << QStringLiteral("FHOFERTAHASTA") << QStringLiteral("DESDETRIGGER")
             << QStringLiteral("USUARIO");
    const QString actualiza =
        QStringLiteral("UPDATE V_MA_PRECIOS SET ") + sets +
        QStringLiteral("FHOFERTADESDE = NULL, FHOFERTAHASTA = NULL, DESDETRIGGER = 0, USUARIO = v.USUARIO "
                       "FROM (SELECT b.IDARTICULO AS IDARTICULO, b.IDLISTA AS IDLISTA, b.USUARIO AS USUARIO") +
        montos + QStringLiteral(", ") + QLatin1String(kFuncionCosto) +
        QStringLiteral("(COALESCE(a.COSTO, b.COSTO, 0)) AS TV_COSTO, COALESCE(a.COSTO, b.COSTO, 0) AS TV_CRUDO, "
                       "a.TASAIVA AS TV_TASA, a.EXENTO AS TV_EXENTO "
                       "FROM V_MA_PRECIOS_BORRADOR b LEFT JOIN V_MA_ARTICULOS a ON a.IDARTICULO = b.IDARTICULO WHERE b.ID IN "
                       "(SELECT value FROM json_each(?))") +
        QStringLiteral(") AS v WHERE V_MA_PRECIOS.IDARTICULO = v.IDARTICULO AND V_MA_PRECIOS.IDLISTA = v.IDLISTA "
                       "AND V_MA_PRECIOS.TIPOLISTA = 'V' RETURNING ") + columnas.join(QStringLiteral(", "));
    // Each row the UPDATE gives back goes into the journal's text as the engine holds its values.
    struct Lector final : LectorFilas {
        ModGruposEmp::FilasEscritas escritas;
        QVector<bool> todas;
        void columnas(const QVector<ColumnInfo>& cols) override { todas = QVector<bool>(cols.size(), true); }
        const QVector<bool>* crudas() const override { return &todas; }
        void fila(const QVariant* valores, int n) override
        {
            escritas.Fila();
            for (int k = 0; k < n; ++k) escritas.Valor(valores[k]);
        }
        void fila(const QVariant* valores, const ValorCrudo* crudos, int n) override
        {
            if (!crudos) return fila(valores, n);
            escritas.Fila();
            for (int k = 0; k < n; ++k) {
                const ValorCrudo& v = crudos[k];
                switch (v.tipo) {
                case ValorCrudo::Tipo::Nulo: escritas.Nulo(); break;
                case ValorCrudo::Tipo::Entero: escritas.Entero(v.entero); break;
                case ValorCrudo::Tipo::Real: escritas.Real(v.dinero ? ValorCrudo::Monto(v.real) : v.real); break;
                case ValorCrudo::Tipo::Texto: escritas.Texto(QString::fromUtf8(v.bytes, v.largo)); break;
                default: escritas.Valor(v.Variante()); break;
                }
            }
        }
    } lector;
    cnn.queryNativeInto(actualiza, deIds, lector);
    cnn.executeNative(QStringLiteral("DELETE FROM V_MA_PRECIOS_BORRADOR") + enIds, deIds);
    lector.escritas.Anota(QStringLiteral("V_MA_PRECIOS"), ModGruposEmp::Operacion::Modificacion, columnas, true);
    // Every draft row of the piece's articles (each named once in it) went: their deletion is one
    // note by the articles' codes.
    QStringList codigos;
    codigos.reserve(articulos.size());
    for (const QString& a : articulos) codigos << Q(a);
    ModGruposEmp::ActualizaGEmpresasBorradas(kTabla, QStringLiteral("IDARTICULO IN (") + codigos.join(QStringLiteral(", ")) + u')',
                                             int(ids.size()));
    return Directo::Escrito;
}

// ---- any other piece: its rows read and written a statement for many rows -------------------------

// The piece's draft rows read (under the write lock the caller's transaction holds), their writes
// made a statement for many rows each and journalled, the list rows, the articles and the
// deletions a table after the other. False when the piece cannot go whole: a row of an article
// not in the piece, an article without rows, two rows for one target, a row carrying the cost
// panel's other percentages, a group not read; a refused statement raises. `leidas`: the rows
// read of each article, kept for the row-by-row road.
bool EscribePorFilas(DbProvider& cnn, const QStringList& articulos, const QHash<QString, int>& indice,
                     QHash<QString, std::vector<FilaBorrador>>& leidas, const CostoArticulo::Ajustes& ajustesListas)
{
    // Every draft row of the piece's articles, read once; each article's in the order read.
    struct Fila {
        QString articulo; // the grid's article
        FilaBorrador f;
    };
    std::vector<Fila> filas;
    try {
        std::vector<std::vector<FilaBorrador>> porArticulo(size_t(articulos.size()));
        for (const RecordsetPtr& rs : SentenciasPorLote::Lee(
                 cnn, QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO IN (%VALORES%)"), articulos))
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                const auto it = indice.constFind(ClaveArticulo(rs->field(QStringLiteral("IdArticulo")).toString()));
                if (it == indice.constEnd()) return false;
                porArticulo[size_t(it.value())].push_back(LeeFila(*rs));
            }
        // What was read serves the articles one by one too, where the piece cannot go whole.
        bool todos = true;
        for (int k = 0; k < articulos.size(); ++k) {
            // An article without rows reads the outside rows instead: one by one.
            if (porArticulo[size_t(k)].empty()) todos = false;
            for (const FilaBorrador& f : porArticulo[size_t(k)]) filas.push_back({articulos.at(k), f});
            leidas.insert(ClaveArticulo(articulos.at(k)), std::move(porArticulo[size_t(k)]));
        }
        if (!todos) return false;
    } catch (const ProgramError&) {
        leidas.clear();
        return false;
    }
    // The piece's articles as they stand, under the lock.
    BorradorPrecios::ArticulosLeidos leidos;
    try {
        leidos.Lee(cnn, articulos);
    } catch (const ProgramError&) {
        return false;
    }

    // The rows' writes, a statement for many rows each: two rows for one target (the later one's
    // values remain, with a history of both) go one by one. The articles' own rows (and list rows
    // with the article's mark) are new costs, written first by the cost's routine (the date of
    // the last cost stamped where the cost changes); the list rows then take the article's cost.
    QVector<CostoArticulo::Cambio> cambiosCosto, cambiosSinCosto, cambiosMarca, cambiosMarcaSinCosto;
    QVector<QVariantList> lista, grupo, borra;
    QSet<QString> articulosEscritos, listasEscritas;
    QHash<QString, QStringList> gruposLeidos;
    // The replications, a table after the other: a target takes a run of changes of one table in a
    // few statements.
    std::vector<std::function<void()>> replicasArticulo, replicas, replicasBorrado;
    auto listaReplica = [](const QString& id, const QString& idLista) {
        return [id, idLista] { Replica(QStringLiteral("V_MA_PRECIOS"), ModGruposEmp::Operacion::Modificacion, QString(), CondicionLista(id, idLista)); };
    };
    auto escribeLista = [&](const QString& id, const QString& idLista) {
        const QString destino = ClaveArticulo(id) + u'\n' + idLista;
        if (listasEscritas.contains(destino)) return false;
        listasEscritas.insert(destino);
        replicas.push_back(listaReplica(id, idLista));
        return true;
    };
    // The articles' new costs first, so that their list rows take them.
    for (const Fila& r : filas) {
        const FilaBorrador& f = r.f;
        const QString tipo = f.TipoLista.toUpper();
        if (!(tipo == kTipoBase || (tipo == kTipoLista && f.MarcaArticulo))) continue;
        const BorradorPrecios::ArticulosLeidos::Articulo* art = leidos.De(f.IdArticulo);
        if (!art) continue;
        CostoArticulo::Cambio c = CambioDeArticulo(f);
        c.usuario = f.Usuario;
        const bool nuevo = art->costo != f.Costo;
        (tipo == kTipoBase ? (nuevo ? cambiosCosto : cambiosSinCosto) : (nuevo ? cambiosMarca : cambiosMarcaSinCosto)) << c;
        leidos.Cuesta(f.IdArticulo, f.Costo);
    }
    for (const Fila& r : filas) {
        const FilaBorrador& f = r.f;
        const QString tipo = f.TipoLista.toUpper();
        const QString id = f.IdArticulo;
        if (tipo == kTipoGrupo && !gruposLeidos.contains(f.Nombre)) {
            // The lists of a group, read once for the piece; the codes as stored (untrimmed).
            QStringList listas;
            try {
                const RecordsetPtr rs = cnn.query(SentenciaGrupo(f.Nombre));
                for (rs->moveFirst(); !rs->eof(); rs->moveNext()) listas << rs->field(QStringLiteral("idLista")).toString();
            } catch (const ProgramError&) {
                return false;
            }
            gruposLeidos.insert(f.Nombre, listas);
        }
        if (tipo == kTipoBase || (tipo == kTipoLista && f.MarcaArticulo)) {
            if (articulosEscritos.contains(ClaveArticulo(id))) return false;
            articulosEscritos.insert(ClaveArticulo(id));
        }
        // A row carrying the cost panel's other percentages goes one by one, with all its columns.
        if (tipo == kTipoBase && !f.Panel.isEmpty()) return false;
        // A list's row takes the article's cost, its margin worked over it from the row's price.
        const Currency costo = leidos.CostoDe(id, f.Costo);
        auto margen = [&](const QString& idLista) {
            return Monto(leidos.Margen(ajustesListas, id, idLista, f.Precio[ajustesListas.claseVenta], costo));
        };
        if (tipo == kTipoLista) {
            if (!escribeLista(id, f.IdLista)) return false;
            QVariantList v{id, f.IdLista, Monto(costo)};
            for (int k = 1; k <= 10; ++k) v << Monto(f.Precio[k]);
            v << Monto(f.CantidadOf2) << Monto(f.CantidadOf3) << margen(f.IdLista) << f.FhOfertaDesde << f.FhOfertaHasta << 0
              << f.Usuario;
            lista << v;
        } else if (tipo == kTipoGrupo) {
            for (const QString& idLista : gruposLeidos.value(f.Nombre)) {
                if (!escribeLista(id, idLista)) return false;
                QVariantList v{id, idLista, Monto(costo)};
                for (int k = 1; k <= 8; ++k) v << Monto(f.Precio[k]);
                v << margen(idLista) << f.FhOfertaDesde << f.FhOfertaHasta << 0 << f.Usuario;
                grupo << v;
            }
        }
        borra << QVariantList{r.articulo, f.TipoLista, f.IdLista.trimmed().isEmpty() ? QString() : f.IdLista};
        const QString condicion = CondicionFila(r.articulo, f.TipoLista, f.IdLista);
        replicasBorrado.push_back([condicion] { Replica(kTabla, ModGruposEmp::Operacion::Baja, QString(), condicion); });
    }

    // The articles' new costs: each article's row once, every one of its lists' cost and margin, its
    // supplier's purchase rows (a list's own staged row, written after, carries the same cost).
    QVector<QPair<QString, QString>> entradas;
    for (const auto& [cambios, desdeTrigger, sella] :
         {std::tuple{&cambiosCosto, 0, true}, std::tuple{&cambiosSinCosto, 0, false}, std::tuple{&cambiosMarca, 1, true},
          std::tuple{&cambiosMarcaSinCosto, 1, false}}) {
        if (cambios->isEmpty()) continue;
        CostoArticulo::Ajustes a = ajustesListas;
        a.desdeTrigger = desdeTrigger;
        a.sellaFecha = sella;
        a.replicas = &entradas;
        CostoArticulo::Escribe(a, *cambios);
    }
    if (!entradas.isEmpty()) replicasArticulo.push_back([entradas] { CostoArticulo::Journaliza(entradas); });
    QStringList columnas{QStringLiteral("COSTO")};
    for (int k = 1; k <= 10; ++k) columnas << QStringLiteral("PRECIO%1").arg(k);
    columnas << QStringLiteral("CantidadOf2") << QStringLiteral("CantidadOf3") << QStringLiteral("UTILIDAD")
             << QStringLiteral("FHOFERTADESDE") << QStringLiteral("FHOFERTAHASTA") << QStringLiteral("DESDETRIGGER")
             << QStringLiteral("USUARIO");
    SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("IDARTICULO"), QStringLiteral("IDLISTA")},
                                 columnas, {}, lista, QStringLiteral("V_MA_PRECIOS.TIPOLISTA = 'V'"));
    // A group's lists take classes 1 to 8, the margin and the offer dates.
    columnas = QStringList{QStringLiteral("COSTO")};
    for (int k = 1; k <= 8; ++k) columnas << QStringLiteral("PRECIO%1").arg(k);
    columnas << QStringLiteral("UTILIDAD") << QStringLiteral("FHOFERTADESDE") << QStringLiteral("FHOFERTAHASTA")
             << QStringLiteral("DESDETRIGGER") << QStringLiteral("USUARIO");
    SentenciasPorLote::Actualiza(cnn, QStringLiteral("V_MA_PRECIOS"), {QStringLiteral("IDARTICULO"), QStringLiteral("IDLISTA")},
                                 columnas, {}, grupo, QStringLiteral("V_MA_PRECIOS.TIPOLISTA = 'V'"));
    // Each applied row's deletion: the article's rows of that kind and list (an empty list: the
    // article master's rows), whoever staged them.
    SentenciasPorLote::EnTramos(cnn, borra, 3, [](const QString& marcas) {
        return QStringLiteral("DELETE FROM V_MA_PRECIOS_BORRADOR WHERE ID IN (SELECT b.ID FROM ")
            + SentenciasPorLote::TablaDeFilas(marcas, {QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("l")})
            + QStringLiteral(" INNER JOIN V_MA_PRECIOS_BORRADOR b ON b.IDARTICULO = tv.a AND b.TIPOLISTA = tv.k AND "
                             "(b.IDLISTA = tv.l OR (tv.l = '' AND (b.IDLISTA IS NULL OR b.IDLISTA = ''))))");
    });
    for (const auto* grupo : {&replicasArticulo, &replicas, &replicasBorrado})
        for (const auto& replica : *grupo) replica();
    return true;
}

} // namespace

bool BorradorPrecios::aplicaTramo(const QStringList& articulos, CorridaRegistrada& corrida, const QStringList& lineas,
                                  QHash<QString, std::vector<FilaBorrador>>& leidas, bool* vaciado, qint64* retuvo)
{
    if (vaciado) *vaciado = false;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen() || articulos.isEmpty()) return false;
    DbProvider& cnn = *db.gCnn;
    QHash<QString, int> indice;
    for (int k = 0; k < articulos.size(); ++k) {
        // An article on two lines of the piece: the second finds what the first left.
        if (indice.contains(ClaveArticulo(articulos.at(k)))) return false;
        indice.insert(ClaveArticulo(articulos.at(k)), k);
    }
    // The piece's rows are read in the transaction that writes them, under its write lock: a row
    // another station staged again, or staged for another list, before this one took the lock is
    // applied as it stands then, never overwritten by values read before. The piece's writes,
    // deletions, journal entry for the points of sale and the run's count land together.
    auto suelta = [&] {
        try {
            if (cnn.inTransaction()) cnn.rollbackTransaction();
        } catch (const ProgramError&) {
        }
    };
    QElapsedTimer reloj;
    try {
        cnn.beginTransaction();
        reloj.start();
        // Another run took this one's place while it waited: nothing more of it is written.
        if (corrida.Relevada()) {
            cnn.rollbackTransaction();
            throw ApplyRelevado{};
        }
        // On the embedded database a piece of plain sale-list rows goes straight from the draft
        // table; any other piece the old way.
        auto* embebida = dynamic_cast<SqliteProvider*>(&cnn);
        const Directo directo = embebida ? EscribeDirecto(*embebida, articulos, indice, m_listas) : Directo::NoLlano;
        if (directo == Directo::NoLlano && !EscribePorFilas(cnn, articulos, indice, leidas, m_listas)) {
            suelta();
            return false;
        }
        for (const QString& l : lineas) corrida.Cuenta(l.isEmpty() ? QVariant() : QVariant(l));
        corrida.Guarda();
        cnn.commitTransaction();
        if (retuvo) *retuvo = reloj.nsecsElapsed();
        if (vaciado) *vaciado = directo == Directo::Escrito;
    } catch (const ProgramError&) {
        suelta();
        return false;
    }
    eventos();
    return true;
}

namespace {

// A piece's lines: as many as hold the main file's write lock about kTramoMs, from what the last
// one took (`lineas` in `ns`), growing at most twice and shrinking at most to half from one piece
// to the next, between kTramoMinimo (or the most, when fewer) and the most a piece takes.
constexpr qint64 kTramoMs = 50;
constexpr int kTramoMinimo = 50;
int TramoSiguiente(int lineas, qint64 ns, int maximo)
{
    const double porLinea = double(std::max<qint64>(ns, 1)) / std::max(lineas, 1);
    const double cabe = std::clamp(double(kTramoMs) * 1e6 / porLinea, lineas / 2.0, lineas * 2.0);
    return std::clamp(int(cabe), std::min(kTramoMinimo, maximo), maximo);
}

// The apply's question: it counts the lines, or names the one. True when the operator goes on.
bool PreguntaAplicar(const GrillaRevision& g, int primera, int ultima)
{
    const int claveUna = g.Columna(QStringLiteral("IdArticulo")) >= 0 ? g.Columna(QStringLiteral("IdArticulo"))
                         : g.Columna(QStringLiteral("EAN")) >= 0     ? g.Columna(QStringLiteral("EAN"))
                                                                     : g.Columna(QStringLiteral("CODIGOPROVEEDOR"));
    const QString una = claveUna >= 0 ? g.TextMatrix(primera, claveUna).trimmed() : QString();
    const QString pregunta =
        primera != ultima
            ? QString::fromUtf8("Esta opcion aplicará los %1 renglones seleccionados").arg(std::abs(ultima - primera) + 1) + CRLF +
                  QStringLiteral("-Esta seguro de Continuar...?")
            : QStringLiteral("Atención, hay solo un registro seleccionado") +
                  (una.isEmpty() ? QString() : QStringLiteral(" (") + una + QStringLiteral(")")) + QStringLiteral(", ") + CRLF +
                  QStringLiteral(" Para aplicar a todos recuerde seleccionarlos ") + CRLF +
                  QStringLiteral("-Esta seguro de Continuar...?");
    return MsgBox(pregunta, MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Atención!")) == MsgBoxResult::Yes;
}

// The grid's column of the lines' article, and the kind of key it holds; -1 where it has none.
int ColumnaArticulo(const GrillaRevision& g, TipoClave& clave)
{
    int columna = g.Columna(QStringLiteral("IdArticulo"));
    if (columna < 0) {
        columna = g.Columna(QStringLiteral("EAN"));
        clave = TipoClave::Ean;
    }
    if (columna < 0) {
        columna = g.Columna(QStringLiteral("CODIGOPROVEEDOR"));
        clave = TipoClave::Proveedor;
    }
    return columna;
}

// How many of a piece's articles were applied: each article once, as the lines name it; those
// the draft still holds are not applied (none, where the piece's commit left none of their rows).
int AplicadosDelTramo(const QStringList& piezas, bool vaciado)
{
    QSet<QString> vistos;
    QStringList distintos;
    for (const QString& a : piezas) {
        const QString k = a.trimmed().toUpper();
        if (k.isEmpty() || vistos.contains(k)) continue;
        vistos.insert(k);
        distintos << a;
    }
    if (distintos.isEmpty()) return 0;
    if (vaciado) return int(distintos.size());
    DB_Dll& db = ModGlobal::gDB();
    long quedan = 0;
    RunIgnoringErrors({[&] {
        for (const RecordsetPtr& rs :
             SentenciasPorLote::Lee(*db.gCnn,
                                    QStringLiteral("SELECT COUNT(DISTINCT IDARTICULO) AS N FROM ") + kTabla
                                        + QStringLiteral(" WHERE IDARTICULO IN (%VALORES%)"),
                                    distintos))
            if (rs && !rs->eof()) quedan += long(rs->field(QStringLiteral("N")).toLongLong());
    }});
    return int(distintos.size()) - int(std::min<long>(quedan, distintos.size()));
}

// The lines whose article was not found (the first ten named): they stay in the draft.
void AvisaSinResolver(TipoClave clave, int sinResolver, const QString& listaSinResolver)
{
    const QString por = clave == TipoClave::Ean         ? QStringLiteral(" por codigo de barras (EAN)")
                        : clave == TipoClave::Proveedor ? QStringLiteral(" por codigo de proveedor")
                                                        : QString();
    MsgBox(QString::number(sinResolver) +
               QStringLiteral(" renglon(es) NO se aplicaron porque no se encontro el articulo") + por +
               QStringLiteral(":") + listaSinResolver + (sinResolver > 10 ? CRLF + QStringLiteral("  ...") : QString()) +
               CRLF + CRLF + QStringLiteral("Siguen en el borrador. Cargue con 'Codigo Interno' y aplique de nuevo."),
           MsgBoxStyle::Exclamation, QStringLiteral("Aviso"));
}

// The purge of the draft rows of articles not stored and its journal entry for the points of
// sale land together.
void PurgaExternas()
{
    DB_Dll& db = ModGlobal::gDB();
    RunTreatedStep(Trata, [&] {
        if (!db.gCnn || !db.gCnn->isOpen()) return Ejecuta(SentenciaPurgaExternas());
        db.gCnn->beginTransaction();
        try {
            Ejecuta(SentenciaPurgaExternas());
            Replica(kTabla, ModGruposEmp::Operacion::Baja, QString(), CondicionExternas());
            db.gCnn->commitTransaction();
        } catch (...) {
            try {
                if (db.gCnn->inTransaction()) db.gCnn->rollbackTransaction();
            } catch (const ProgramError&) {
            }
            throw;
        }
    });
}

// The articles the draft still holds.
long ArticulosEnBorrador()
{
    DB_Dll& db = ModGlobal::gDB();
    long despues = 0;
    RunIgnoringErrors({[&] {
        if (!db.gCnn || !db.gCnn->isOpen()) return;
        const RecordsetPtr rs = db.gCnn->query(QStringLiteral("SELECT COUNT(DISTINCT IDARTICULO) AS N FROM ") + kTabla);
        if (rs && !rs->eof()) despues = long(rs->field(QStringLiteral("N")).toLongLong());
    }});
    return despues;
}

} // namespace

// A piece that cannot go whole, one article after the other: the rows the piece read, as they
// were read, or the article's rows read again, each row applied and deleted in a transaction of
// its own; each article marked reached in the run's record.
void BorradorPrecios::aplicaUnoPorUno(CorridaRegistrada& corrida, const QStringList& tramo,
                                      const QHash<QString, std::vector<FilaBorrador>>& leidas)
{
    DB_Dll& db = ModGlobal::gDB();
    auto avanza = [&](const QString& articulo) { corrida.Avanza(articulo.isEmpty() ? QVariant() : QVariant(articulo)); };
    if (corrida.Relevada()) throw ApplyRelevado{};
    for (const QString& articulo : tramo) {
        if (articulo.isEmpty()) {
            avanza(articulo);
            continue;
        }
        // The rows the piece read, as they were read.
        const auto ya = leidas.constFind(ClaveArticulo(articulo));
        if (ya != leidas.constEnd() && !ya->empty()) {
            for (const FilaBorrador& f : *ya) {
                aplicaFila(articulo, f);
                eventos();
            }
            avanza(articulo);
            continue;
        }
        RecordsetPtr rs;
        db.AbrirRecordset(SentenciaFilasArticulo(articulo), rs, nullptr, 0, 1, -1, true);
        if (!rs || rs->eof()) {
            db.CierraRecordset(rs);
            db.AbrirRecordset(SentenciaFilasExternas(), rs, nullptr, 0, 1, -1, true);
        }
        // The rows were read whole: each one is applied and deleted in a transaction of its own.
        for (; rs && !rs->eof(); rs->moveNext()) {
            FilaBorrador f;
            bool leida = false;
            RunTreatedStep(Trata, [&] {
                f = LeeFila(*rs);
                leida = true;
            });
            if (!leida) continue;
            aplicaFila(articulo, f);
            eventos();
        }
        db.CierraRecordset(rs);
        avanza(articulo);
    }
}

bool BorradorPrecios::Aplicar(GrillaRevision& g)
{
    // The draft apply writes every list: with another station's run in course it is told before
    // anything is asked, and runs nothing.
    if (const QString otra = CorridaRegistrada::EnCurso(QStringLiteral("*")); !otra.isEmpty()) {
        CorridaRegistrada::AvisaOcupada(otra);
        return false;
    }
    const int primera = g.Row();
    const int ultima = g.RowSel();
    RunIgnoringErrors({[&] { m_listas = CostoArticulo::Configurados(); }});
    if (!PreguntaAplicar(g, primera, ultima)) return false;
    const int paso = ultima >= primera ? 1 : -1;

    TipoClave clave = TipoClave::Interno;
    const int columna = ColumnaArticulo(g, clave);
    if (columna < 0) {
        cartel(QString());
        MsgBox(QStringLiteral("No se encontro en la grilla la columna del articulo (IDARTICULO, EAN o CODIGOPROVEEDOR).") +
                   CRLF + QStringLiteral("Vuelva a cargar el borrador con 'Cargar' y aplique de nuevo."),
               MsgBoxStyle::Exclamation, QStringLiteral("Aviso"));
        return true;
    }

    DB_Dll& db = ModGlobal::gDB();
    // The lines are read from the grid a piece at a time, never copied whole: a draft of a
    // catalogue holds no more than a piece in the apply. A line's article is its key cell; a code
    // that is no article's key is looked up (a code that cannot be read is the operator's question
    // now, with nothing held), and what was found is kept for the apply, one code a line.
    const int renglones = std::abs(ultima - primera) + 1;
    const bool porCelda = clave == TipoClave::Interno;
    QStringList buscados;
    int sinResolver = 0;
    QString listaSinResolver;
    auto filaDe = [&](int k) { return primera + k * paso; };
    auto articuloDe = [&](int k) { return porCelda ? g.TextMatrix(filaDe(k), columna) : buscados.at(k); };
    try {
        for (int k = 0; k < renglones; ++k) {
            const int r = filaDe(k);
            const QString celda = g.TextMatrix(r, columna);
            const QString llave = celda.trimmed();
            QString articulo;
            if (!llave.isEmpty())
                RunTreatedStep(Trata, [&] { articulo = porCelda ? celda : ArticuloDeClave(clave, llave); });
            if (articulo.trimmed().isEmpty()) {
                ++sinResolver;
                if (sinResolver <= 10) {
                    const QString entrada =
                        !llave.isEmpty() ? llave
                                         : QStringLiteral("(renglon ") + QString::number(r) + QStringLiteral(", ") +
                                               (clave == TipoClave::Ean ? QStringLiteral("sin codigo de barras")
                                                                        : QStringLiteral("sin codigo de proveedor")) +
                                               QStringLiteral(")");
                    listaSinResolver += CRLF + QStringLiteral("  - ") + entrada;
                }
                articulo.clear();
            }
            if (!porCelda) buscados << articulo;
        }
    } catch (const StepAbandoned&) {
        cartel(QString());
        return false;
    }
    // The lines' articles a piece at a time, from the first line each time it starts.
    auto piezas = [&] {
        return [&, k = 0](QStringList& pieza) mutable {
            for (; k < renglones && pieza.size() < RenglonesPorTramo; ++k) {
                const QString a = articuloDe(k);
                if (!a.trimmed().isEmpty()) pieza << a;
            }
            return !pieza.isEmpty();
        };
    };

    // The same apply cut short: the operator finishes it (the articles it lacked) or starts anew,
    // told how many of these it applied already.
    const QString definicion = QStringLiteral("BORRADOR|*");
    const CorridaRegistrada::Reanudacion reanuda = CorridaRegistrada::Pregunta(definicion, [&](qlonglong cortada) {
        long n = 0;
        QStringList pieza;
        for (auto siguiente = piezas(); siguiente(pieza); pieza.clear()) n += CorridaRegistrada::Repetidos(cortada, QString(), pieza);
        return n;
    });
    if (reanuda.cancelada) return false;
    CorridaRegistrada::Alcance alcance;
    alcance.definicion = definicion;
    alcance.termina = reanuda.termina;
    alcance.cierra = reanuda.cierra;
    if (reanuda.termina == 0) alcance.lotes = piezas();
    CorridaRegistrada corrida(QStringLiteral("BORRADOR"), QString(), QVariant(), long(renglones), QStringLiteral("*"), &alcance);
    if (corrida.Ocupada()) {
        CorridaRegistrada::AvisaOcupada(corrida.Ocupante());
        return false;
    }
    // Finishing a cut apply, the lines are what it lacked, as its successor's record took them
    // over, read a page at a time in code order.
    const qlonglong sigue = reanuda.termina != 0 ? (corrida.Id() != 0 ? corrida.Id() : reanuda.termina) : 0;
    if (sigue != 0) {
        sinResolver = 0;
        listaSinResolver.clear();
    }
    // The articles of the lines applied that the draft no longer holds, counted piece by piece.
    int aplicados = 0;
    // The lines are applied in pieces: a piece's draft rows go in one transaction, or, when it
    // cannot go whole, one article after the other.
    // The piece's lines: each one's article, empty where it was not found.
    QStringList tramo;
    QHash<QString, std::vector<FilaBorrador>> leidas;
    // The first piece small: the next ones take their size from it.
    int porTramo = std::min(RenglonesPorTramo, 4 * kTramoMinimo);
    auto aplicaPendientes = [&] {
        if (tramo.isEmpty()) return;
        QStringList articulos = tramo;
        articulos.removeAll(QString());
        const QStringList piezas = std::exchange(tramo, QStringList());
        leidas.clear();
        bool vaciado = false;
        qint64 retuvo = 0;
        const bool entero = !articulos.isEmpty() && aplicaTramo(articulos, corrida, piezas, leidas, &vaciado, &retuvo);
        if (entero) porTramo = TramoSiguiente(int(piezas.size()), retuvo, std::max(1, RenglonesPorTramo));
        if (!entero) {
            tramo = piezas;
            aplicaUnoPorUno(corrida, tramo, leidas);
            tramo.clear();
        }
        leidas.clear();
        if (db.gCnn && db.gCnn->isOpen()) aplicados += AplicadosDelTramo(piezas, vaciado);
    };
    auto linea = [&](int fila, const QString& llave, const QString& articulo, bool ultimaLinea) {
        // The grid's line and the banner are moved where the window will be drawn next (and the
        // line to the last one): a move of the grid's line between two drawings showed nothing
        // and cost as much as the apply. A piece's first line shows it at once; past it, where it
        // is time to draw, the window is drawn then, so that the lines after it wait for the next
        // time: left undrawn, every line after it drew the banner again until the next piece.
        const bool toca = !tramo.isEmpty() && Eventos::Toca();
        const bool dibuja = tramo.isEmpty() || toca;
        if (fila > 0 && (dibuja || ultimaLinea)) g.SetRow(fila);
        if (dibuja)
            cartel(QStringLiteral("Aplicando Cambio de Precios") + CRLF + QStringLiteral("Espere Por Favor") + CRLF + llave);
        if (toca) eventos();
        tramo << articulo;
        if (tramo.size() >= porTramo || ultimaLinea) aplicaPendientes();
    };
    try {
        if (sigue != 0) {
            QString desde;
            for (QStringList pagina = CorridaRegistrada::FaltantesDesde(sigue, desde, RenglonesPorTramo); !pagina.isEmpty();) {
                desde = pagina.constLast();
                QStringList siguiente = CorridaRegistrada::FaltantesDesde(sigue, desde, RenglonesPorTramo);
                for (qsizetype k = 0; k < pagina.size(); ++k)
                    linea(0, pagina.at(k).trimmed(), pagina.at(k), siguiente.isEmpty() && k + 1 == pagina.size());
                pagina = std::move(siguiente);
            }
        } else {
            for (int k = 0; k < renglones; ++k) {
                const QString articulo = articuloDe(k);
                linea(filaDe(k), porCelda ? articulo.trimmed() : g.TextMatrix(filaDe(k), columna).trimmed(),
                      articulo.trimmed().isEmpty() ? QString() : articulo, k + 1 == renglones);
            }
        }
        if (sinResolver > 0) {
            cartel(QString());
            AvisaSinResolver(clave, sinResolver, listaSinResolver);
        }
        // The purge and its journal entry for the points of sale land together.
        PurgaExternas();
    } catch (const StepAbandoned&) {
        cartel(QString());
        return false;
    } catch (const ApplyRelevado&) {
        cartel(QString());
        MsgBox(QStringLiteral("Otra estacion retomo esta aplicacion del borrador mientras esta esperaba: se detuvo aqui sin "
                              "escribir nada mas; la otra aplica los articulos que faltaban."),
               MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
        return true;
    }
    gDisplay().CartelCerrar();
    cartel(QString());
    const long despues = ArticulosEnBorrador();
    Resultado = QString::fromUtf8("Se aplicaron los precios de %1 %2; quedan %3 en el borrador.")
                    .arg(aplicados)
                    .arg(aplicados == 1 ? QString::fromUtf8("artículo") : QString::fromUtf8("artículos"))
                    .arg(despues);
    return true;
}

// ---- delete ---------------------------------------------------------------------------------------------

bool BorradorPrecios::Borrar(GrillaRevision& g, TipoClave clave)
{
    const int lineas = std::abs(g.RowSel() - g.Row()) + 1;
    if (MsgBox(QStringLiteral("Muy importante...") + CRLF +
                   (lineas == 1 ? QStringLiteral("Esta opcion borra del borrador el renglon seleccionado")
                                : QStringLiteral("Esta opcion borra del borrador los %1 renglones seleccionados").arg(lineas)) +
                   CRLF + QStringLiteral("-Esta seguro de Continuar...?"),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo, QStringLiteral("Atención!")) != MsgBoxResult::Yes)
        return false;
    const int primera = g.Row();
    const int ultima = g.RowSel();
    const int paso = ultima >= primera ? 1 : -1;
    QStringList articulos;
    try {
        for (int r = primera;; r += paso) {
            QString articulo;
            RunTreatedStep(Trata, [&] {
                g.SetRow(r);
                const int columna = g.Columna(CaptionClave(clave));
                const QString celda = columna >= 0 ? g.TextMatrix(r, columna) : QString();
                articulo = celda.trimmed().isEmpty() ? QString() : ArticuloDeClave(clave, celda);
            });
            if (!articulo.trimmed().isEmpty() && !articulos.contains(articulo)) articulos << articulo;
            if (r == ultima) break;
        }
    } catch (const StepAbandoned&) {
        return false;
    }
    if (articulos.isEmpty()) return true;
    // The selected lines go together: a refused deletion leaves every one of them in the draft, here
    // and at the points of sale, whose part goes into the journal in the same commit.
    DB_Dll& db = ModGlobal::gDB();
    try {
        if (!db.gCnn || !db.gCnn->isOpen())
            throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                               QStringLiteral("DB_Dll"));
        db.gCnn->beginTransaction();
        for (const QString& articulo : articulos) db.gCnn->execute(SentenciaBorraArticulo(articulo));
        for (const QString& articulo : articulos) Replica(kTabla, ModGruposEmp::Operacion::Baja, QString(), CondicionArticulo(articulo));
        db.gCnn->commitTransaction();
        Resultado = QString::fromUtf8("Se borraron del borrador los precios de %1 %2.")
                        .arg(articulos.size())
                        .arg(articulos.size() == 1 ? QString::fromUtf8("artículo") : QString::fromUtf8("artículos"));
    } catch (const ProgramError& e) {
        try {
            if (db.gCnn && db.gCnn->inTransaction()) db.gCnn->rollbackTransaction();
        } catch (const ProgramError&) {
        }
        if (e.number() != ErrNumber::AlreadyTold) MsgBox(e.description(), MsgBoxStyle::OKOnly);
        return true;
    }
    return true;
}

QString BorradorPrecios::ArticuloLineaActual(const GrillaRevision& g, TipoClave clave)
{
    // The key column is found by its caption: the operator may have moved or chosen the columns.
    const int columna = g.Columna(CaptionClave(clave));
    if (columna < 0) return QString();
    const QString llave = g.TextMatrix(g.Row(), columna).trimmed();
    if (llave.isEmpty()) return QString();
    return ArticuloDeClave(clave, llave);
}
