// The quick entry's saves: a new article under a free code (with its catalogue rows, picture,
// scale barcode and price row), the update of an article that already exists, and the proposal
// of a free code at the first gap of the numeric codes.

#include "FrmArtAltaEstado.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "Breves.h"
#include "CodigoGuardado.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "articles/rules/ModBaseCodigos.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "articles/window/FilasGraba.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"

namespace {

DB_Dll& db() { return ModGlobal::gDB(); }
ExtUtil& util() { return gExtUtil(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
QString N(const QString& t) { return DB_Dll::SQLValue(t, QStringLiteral("@")); }

// The description of the error the last statement left ("" when it ran).
QString ErrorUltimaSentencia()
{
    DB_Dll& d = db();
    if (d.gCnn && !d.gCnn->errors().isEmpty()) return d.gCnn->errors().first().description;
    if (d.FalloUltimaSentencia) return d.UltimoError.description().isEmpty() ? QStringLiteral("Error") : d.UltimoError.description();
    return QString();
}

long NativoUltimaSentencia()
{
    DB_Dll& d = db();
    if (d.gCnn && !d.gCnn->errors().isEmpty()) return d.gCnn->errors().first().nativeError;
    return d.FalloUltimaSentencia ? d.UltimoError.nativeError() : 0;
}

bool Ejecuta(const QString& sql)
{
    QString s = sql;
    long n = 0;
    if (db().gCnn) db().gCnn->clearErrors();
    db().EjecutaConsultaSQL(s, n, nullptr);
    return ErrorUltimaSentencia().isEmpty();
}

// A column named twice in one statement is refused by the server: the later value stays.
template <class Pares> void QuitaRepetidos(Pares& pares)
{
    for (int i = pares.size() - 1; i >= 0; --i)
        for (int j = i - 1; j >= 0; --j)
            if (!pares[i].Campo.isEmpty() && Igual(pares[i].Campo, pares[j].Campo)) {
                pares.removeAt(j);
                --i;
            }
}

struct Par {
    QString Campo;
    QString Valor; // SQL literal
};

QString Insert(const QString& tabla, QVector<Par> pares)
{
    QuitaRepetidos(pares);
    QStringList c, v;
    for (const Par& p : pares) {
        c << p.Campo;
        v << p.Valor;
    }
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + c.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + v.join(QLatin1Char(',')) + QStringLiteral(")");
}

// A numeric code zero-padded to the width; other codes unchanged.
QString CodigoBalanza(const QString& codigo, int digitos)
{
    const QString t = codigo.trimmed();
    bool digitosSolo = !t.isEmpty();
    for (QChar ch : t)
        if (!ch.isDigit()) digitosSolo = false;
    return digitosSolo ? t.rightJustified(digitos, QLatin1Char('0')) : t;
}

RecordsetPtr AbreArticuloEditable(const QString& codigo25)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM v_ma_articulos WHERE IDARTICULO = ") + Q(codigo25), rs, nullptr, 2, 3,
                        -1, true);
    return rs;
}

// Supplier codes are stored as read (cut to their width); barcodes in the stored form of codes
// (CodigoGuardado), which every article look-up compares with.
QString Barra25(const QString& t) { return gExtUtil().CortaTexto(t.trimmed(), 25); }

// A save is one transaction of the main connection: the catalogue rows, the article row, its
// price row, its barcodes and its picture land together or not at all. The scripts that run
// inside it nest; a failing one rolls all of it back.
bool EnTransaccion()
{
    DB_Dll& d = db();
    return d.gCnn && d.gCnn->inTransaction();
}

void Comienza()
{
    DB_Dll& d = db();
    if (!d.gCnn || !d.gCnn->isOpen())
        throw ProgramError(ErrNumber::ProviderFailure, QStringLiteral("No hay conexion con la base de datos."),
                           QStringLiteral("AltaArticulos"));
    d.gCnn->beginTransaction();
}

void Deshace()
{
    DB_Dll& d = db();
    if (d.gCnn && d.gCnn->inTransaction()) RunIgnoringErrors({[&] { d.gCnn->rollbackTransaction(); }});
}

// The commit; "" when it landed, else why not (the transaction is then rolled back).
QString Confirma()
{
    if (!EnTransaccion()) return QStringLiteral("No se pudo confirmar la transaccion.");
    try {
        db().gCnn->commitTransaction();
    } catch (const ProgramError& e) {
        Deshace();
        return e.description().isEmpty() ? QStringLiteral("No se pudo confirmar la transaccion.") : e.description();
    }
    return QString();
}

const QString kNoSeGrabo = QStringLiteral("\r\nEl articulo no se grabo.");

// The columns of one statement in ModSQL's list, the first opening it.
class ColumnasSQL {
public:
    void operator()(const QString& col, const QString& valor, const char* delim)
    {
        ModSQL::AgregaCampoSQL(col, valor, QString::fromLatin1(delim), m_primero);
        m_primero = false;
    }
    void Nueva() { m_primero = true; }

private:
    bool m_primero = true;
};

// The statements of a new article's price row in the window's list: its insert, and its sale price
// set on it.
QStringList SentenciasListaAlta(const QString& lista, const QString& nombreLista, const QString& descripcion,
                                const QString& codigo, const QString& tipo, const QString& claseProv,
                                const QString& claseVenta, const QString& costo, const QString& precio, const QString& margen)
{
    QVector<Par> p{{QStringLiteral("IDLISTA"), Q(lista)},
                   {QStringLiteral("DESDETRIGGER"), QStringLiteral("0")},
                   {QStringLiteral("descripcionarticulo"), Q(descripcion)},
                   {QStringLiteral("IdArticulo"), Q(codigo)},
                   {QStringLiteral("ConIVA"), QStringLiteral("1")},
                   {QStringLiteral("TipoLista"), Q(tipo)},
                   {QStringLiteral("Nombre"), Q(nombreLista)},
                   {QStringLiteral("Costo"), N(costo)},
                   {QStringLiteral("Utilidad"), N(margen)}};
    if (!claseProv.isEmpty() && !Igual(claseProv, claseVenta))
        p.push_back({QStringLiteral("Precio") + claseProv, N(costo)});
    p.push_back({QStringLiteral("PRECIO") + claseVenta, N(precio)});
    return {Insert(QStringLiteral("V_MA_PRECIOS"), p),
            QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO") + claseVenta + QStringLiteral(" = ") + N(precio) +
                QStringLiteral(" WHERE IDARTICULO = ") + Q(codigo) + QStringLiteral(" AND IDLISTA = ") + Q(lista) +
                QStringLiteral(" AND tipolista = ") + Q(tipo)};
}

} // namespace

void ArtAlta::Replicar(const QString& codigo25, const QString& lista, const QString& tipo)
{
    const QString clave = Q(codigo25);
    if (Replica) {
        Replica(clave);
        return;
    }
    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                     ModGruposEmp::ClaveCambio::Valores({clave}));
    if (!lista.isEmpty()) ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS"), ModGruposEmp::Operacion::Modificacion,
                                                           ModGruposEmp::ClaveCambio::Valores({Q(lista), Q(tipo), clave}));
}

void ArtAlta::EjecutaMostrando(const QString& sql)
{
    if (!Ejecuta(sql)) TellAfterWrite(ErrorUltimaSentencia(), MsgBoxStyle::OKOnly);
}

void ArtAlta::UpkeepCatalogos(const QString& cRubro, const QString& dRubro, const QString& cTipo, const QString& dTipo,
                              const QString& cUnidad, const QString& dUnidad, bool DescripcionDeEtiqueta)
{
    struct Cat {
        const char* tabla;
        const char* col;
        const char* df;
        QString codigo, descripcion;
    };
    const Cat cats[] = {{"v_ta_rubros", "idrubro", "IdRubro", cRubro, dRubro},
                        {"v_ta_TipoArticulo", "idTipo", "idTipo", cTipo, dTipo},
                        {"v_ta_unidad", "idunidad", "IdUnidad", cUnidad, dUnidad}};
    for (const Cat& c : cats) {
        const QString tabla = QString::fromLatin1(c.tabla), col = QString::fromLatin1(c.col);
        const QString alta = DescripcionDeEtiqueta ? EtiquetaDe(QString::fromLatin1(c.df))->Texto : c.descripcion;
        EjecutaMostrando(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + col +
                         QStringLiteral(", descripcion) SELECT ") + Q(c.codigo) + QStringLiteral(", ") + Q(alta) +
                         QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ") + col +
                         QStringLiteral(" = ") + Q(c.codigo) + QStringLiteral(")"));
        // An empty description box leaves the stored description alone.
        if (!c.descripcion.isEmpty())
            EjecutaMostrando(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET descripcion = ") + Q(c.descripcion) +
                             QStringLiteral(" WHERE ") + col + QStringLiteral(" = ") + Q(c.codigo));
    }
}


bool ArtAlta::GuardaImagen(const QString& codigo25, bool& Borrar, bool& Guardada)
{
    Borrar = false;
    RsArticulo = AbreArticuloEditable(codigo25);
    const bool hay = HayFila(RsArticulo);
    if (hay) {
        QString ruta = Texto(QStringLiteral("RutaImagen")).trimmed();
        ruta.remove(QLatin1Char('"'));
        if (!ruta.isEmpty()) {
            QString nombre;
            if (ModImagenesArticulo::GuardarImagenArticulo(CarpetaImagenes, ruta, codigo25.trimmed(), false, nombre, true)) {
                Guardada = true;
                RsArticulo->setField(QStringLiteral("Imagen"), QVariant());
                RsArticulo->setField(QStringLiteral("desdetrigger"), 1);
                // The stored name holds the folder as configured: the row keeps the absolute one.
                RsArticulo->setField(QStringLiteral("RutaImagen"),
                                     ModImagenesArticulo::RutaAbsolutaImagenes(CarpetaImagenes) + QFileInfo(nombre).fileName());
            } else {
                TellAfterWrite(QStringLiteral("No se pudo cargar la imagen ") + ruta + QStringLiteral("\r\nen ") +
                                   ModImagenesArticulo::RutaAbsolutaImagenes(CarpetaImagenes),
                               MsgBoxStyle::OKOnly);
            }
        } else {
            // The files go once the save has committed.
            Borrar = true;
        }
        RsArticulo->update();
    }
    db().CierraRecordset(RsArticulo);
    return hay;
}

CostoArticulo::Ajustes ArtAlta::AjustesCosto() const
{
    // The lists' rule at the window's sale class, the article's row written by the save's own
    // statement.
    CostoArticulo::Ajustes a = CostoArticulo::ConClaseVenta(
        int(util().ValorDouble(ClasePrecio(QStringLiteral("ClasePrecioVenta")))),
        int(util().ValorCurrency(Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble()));
    a.escribeArticulo = false;
    return a;
}

void ArtAlta::CostoNuevo(const QString& codigo25, const Currency& costo, std::vector<std::function<void()>>& replicas)
{
    CostoArticulo::Ajustes a = AjustesCosto();
    QVector<QPair<QString, QString>> entradas;
    a.replicas = &entradas;
    CostoArticulo::Escribe(a, CostoArticulo::Cambio{codigo25, costo, {}, {}, {}});
    replicas.push_back([entradas] { CostoArticulo::Journaliza(entradas); });
}

void ArtAlta::StageBorrador(const QString& codigo25, const QList<QPair<QString, Currency>>& Articulo,
                            const QPair<QString, QList<QPair<QString, Currency>>>& Lista,
                            std::vector<std::function<void()>>& replicas)
{
    auto pon = [&](const RecordsetPtr& b, const QList<QPair<QString, Currency>>& valores) {
        for (const auto& [columna, valor] : valores) b->setField(columna, valor.toVariant());
        b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        b->update();
    };
    if (!Articulo.isEmpty()) {
        RecordsetPtr art = AbreArticuloEditable(codigo25);
        if (!HayFila(art)) throw ProgramError(3021, QStringLiteral("El articulo no se pudo leer."), QStringLiteral("ActualizarDatos"));
        RecordsetPtr b = Articulos::AbreBorradorBase(*art);
        db().CierraRecordset(art);
        if (!b) throw ProgramError(3704, QStringLiteral("El borrador de precios no se pudo leer."), QStringLiteral("ActualizarDatos"));
        pon(b, Articulo);
        db().CierraRecordset(b);
        const QString condicion = Articulos::CondicionBorradorBase(codigo25);
        replicas.push_back([condicion] {
            ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                             ModGruposEmp::ClaveCambio::Donde(condicion));
        });
    }
    if (!Lista.first.isEmpty()) {
        // A list not staged yet starts from what it holds.
        RecordsetPtr b = Articulos::AbreBorradorDesdeLista(codigo25, QStringLiteral("V"), Lista.first);
        if (!b) throw ProgramError(3704, QStringLiteral("El borrador de precios no se pudo leer."), QStringLiteral("ActualizarDatos"));
        pon(b, Lista.second);
        db().CierraRecordset(b);
        const QString condicion = Articulos::CondicionBorradorLista(codigo25, Lista.first);
        replicas.push_back([condicion] {
            ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                             ModGruposEmp::ClaveCambio::Donde(condicion));
        });
    }
}

// The creation's catalogue codes: those typed, or found or made from the descriptions typed.
void ArtAlta::catalogosDelAlta(QString& cRubro, QString& cTipo, QString& cUnidad)
{
    cRubro = util().LimitaLargo(Texto(QStringLiteral("idRubro")).trimmed(), 4);
    cTipo = util().LimitaLargo(Texto(QStringLiteral("idTipo")).trimmed(), 4);
    cUnidad = util().LimitaLargo(Texto(QStringLiteral("idUnidad")).trimmed(), 4);
    QString dRubro = DescDe(QStringLiteral("idRubro"))->Texto;
    QString dUnidad = DescDe(QStringLiteral("idunidad"))->Texto;
    QString dTipo = DescDe(QStringLiteral("idTipo"))->Texto;
    if (cRubro.trimmed().isEmpty() && !dRubro.trimmed().isEmpty())
        cRubro = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_rubros"), dRubro);
    if (cTipo.trimmed().isEmpty() && !dTipo.trimmed().isEmpty())
        cTipo = ModBaseCodigos::ElCodigo(QStringLiteral("V_TA_TipoArticulo"), dTipo);
    if (cUnidad.trimmed().isEmpty() && !dUnidad.trimmed().isEmpty())
        cUnidad = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_unidad"), dUnidad);
    if (cUnidad.isEmpty()) cUnidad = QStringLiteral("UD");
    if (dUnidad.isEmpty()) dUnidad = QStringLiteral("UNIDAD");
    UpkeepCatalogos(cRubro, dRubro, cTipo, dTipo, cUnidad, dUnidad, false);
}

// The scale barcode of an article sold by weight.
void ArtAlta::codigoBalanzaAlta(const QString& codigo)
{
    if (CheckDe(QStringLiteral("PESABLE"))->Value && Texto(QStringLiteral("Codigo")).trimmed().isEmpty()) {
        SetTexto(QStringLiteral("Codigo"), CodigoBalanza(codigo, DigitosCodigo));
        RsArticulo = AbreArticuloEditable(codigo);
        if (HayFila(RsArticulo)) {
            RsArticulo->setField(QStringLiteral("desdetrigger"), 1);
            RsArticulo->setField(QStringLiteral("codigobarra"), CodigoGuardado::Articulo(Texto(QStringLiteral("Codigo"))));
            RsArticulo->update();
        }
        db().CierraRecordset(RsArticulo);
    }
}

bool ArtAlta::AltaArticulos()
{
    const TellsAfterWrite avisos; // what goes wrong on the way is told once the save has ended
    QString codigo;        // the new code, fitted to 25
    bool guardada = false; // picture files stored under it
    // Nothing of the creation stays: the transaction goes back and the files stored go.
    auto deshaceAlta = [&] {
        db().CierraRecordset(RsArticulo);
        Deshace();
        if (guardada)
            RunIgnoringErrors({[&] { ModImagenesArticulo::BorrarImagenArticulo(CarpetaImagenes, codigo.trimmed(), 0); }});
        guardada = false;
        HayError = true;
        CodArtNuevo.clear();
    };
    try {
        // The cost goes to the supplier-list class too (the class the standard form takes the cost
        // from), wherever one is configured.
        QString claseProv;
        if (EsRetail || !Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed().isEmpty()) {
            claseProv = ClasePrecio(QStringLiteral("ClasePrecioListaProv"));
        }
        const QString claseVenta = ClasePrecio(QStringLiteral("ClasePrecioVenta"));
        const QString barra = Texto(QStringLiteral("Codigo")).trimmed();
        const QString descripcion = Texto(QStringLiteral("Descripcion")).trimmed();

        auto entregaAlUpdate = [&](const QString& cod) {
            ArticuloNuevo = false;
            ArticuloExistente = true;
            SetTexto(QStringLiteral("IdArticulo"), cod.trimmed());
            ActualizarDatos();
            return !HayError;
        };
        // The article shown is the one saved: two articles may share a description, and the
        // operator may be changing it.
        if (!ArticuloEnPantalla.isEmpty()) return entregaAlUpdate(ArticuloEnPantalla);
        RecordsetPtr rs;
        if (!barra.isEmpty() &&
            db().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), barra, QStringLiteral("codigobarra"), &rs, 8, QString(), true)) {
            db().CierraRecordset(rs);
            return entregaAlUpdate(db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), barra, QStringLiteral("IDARTICULO"),
                                                   QStringLiteral("codigobarra"), 8, QString(), true, false)
                                       .toString());
        }
        db().CierraRecordset(rs);
        ArticuloNuevo = true;
        ArticuloExistente = false;
        CodArtNuevo.clear();

        const QString libre = ModCodigos::BuscaCodigoLibre(0).trimmed();
        if (libre.isEmpty()) {
            MsgBox(QStringLiteral("No se pudo obtener un codigo libre para el articulo nuevo. No se grabo.") +
                       QStringLiteral("\r\n\r\nDetalle: ") + ModCodigos::gErrorCodigoLibre,
                   MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
            HayError = true;
            return false;
        }
        codigo = util().LimitaLargo(libre, 25);
        SetTexto(QStringLiteral("IdArticulo"), codigo.trimmed());
        {
            QString c = codigo;
            RecordsetPtr r;
            if (ModArticulos::ExisteArticulo(c, r, true)) {
                MsgBox(QStringLiteral("Error al obtener el nuevo codigo ") + codigo + QStringLiteral("\r\n") +
                           QStringLiteral("No se pudo dar de alta automaticamente"),
                       MsgBoxStyle::Critical, QStringLiteral("Atención"));
                HayError = true;
                return false;
            }
        }
        Comienza();
        const QString cuenta = Texto(QStringLiteral("CuentaProveedor")).trimmed();
        const QString codProv = Barra25(Texto(QStringLiteral("CodigoArtProveedor")));
        QString cRubro, cTipo, cUnidad;
        catalogosDelAlta(cRubro, cTipo, cUnidad);

        const QDateTime f1 = ModFechas::FechaServidor();
        const QDateTime f2 = ModFechas::FechaServidor();
        // The amounts as the window shows them.
        const QString costo = Importe(QStringLiteral("Costo")).toString(), precio = Importe(QStringLiteral("Precio")).toString(),
                      tasa = Importe(QStringLiteral("TasaIVA")).toString(), margen = Importe(QStringLiteral("Utl_P1")).toString();
        auto sentencia = [&](const QString& cod) {
            QVector<Par> p{{QStringLiteral("IdArticulo"), Q(cod)},
                           {QStringLiteral("DesdeTrigger"), QStringLiteral("0")},
                           {QStringLiteral("CodigoBarra"), Q(CodigoGuardado::Articulo(barra))},
                           {QStringLiteral("Descripcion"), Q(descripcion)},
                           {QStringLiteral("IdUnidad"), Q(util().LimitaLargo(cUnidad.trimmed(), 4))},
                           {QStringLiteral("UsaSerie"), QStringLiteral("0")},
                           {QStringLiteral("UsaLote"), QStringLiteral("0")},
                           {QStringLiteral("Exento"), CheckDe(QStringLiteral("Exento"))->Value ? QStringLiteral("1") : QStringLiteral("0")},
                           {QStringLiteral("Suspendido"), QStringLiteral("0")},
                           {QStringLiteral("Pesable"), CheckDe(QStringLiteral("Pesable"))->Value ? QStringLiteral("1") : QStringLiteral("0")},
                           {QStringLiteral("idTipo"), Q(util().LimitaLargo(cTipo.trimmed(), 4))},
                           {QStringLiteral("idRubro"), Q(util().LimitaLargo(cRubro.trimmed(), 4))},
                           {QStringLiteral("fhultimocosto"), DB_Dll::SQLValue(f1, QStringLiteral("'"))},
                           {QStringLiteral("fhalta"), DB_Dll::SQLValue(f2, QStringLiteral("'"))},
                           {QStringLiteral("Costo"), N(costo)},
                           {QStringLiteral("precio") + claseVenta, N(precio)},
                           {QStringLiteral("TasaIVA"), N(tasa)},
                           {QStringLiteral("Utilidad"), N(margen)}};
            // The sale class's column holds the sale price: the cost goes to the supplier-list
            // class only when that is another column.
            if (!claseProv.isEmpty() && !Igual(claseProv, claseVenta))
                p.push_back({QStringLiteral("precio") + claseProv, N(costo)});
            p.push_back({QStringLiteral("CuentaProveedor"), Q(cuenta)});
            p.push_back({QStringLiteral("CodigoArtProveedor"), Q(codProv)});
            p.push_back({QStringLiteral("RutaImagen"), Q(Texto(QStringLiteral("RutaImagen")).trimmed())});
            return Insert(QStringLiteral("V_MA_ARTICULOS"), p);
        };
        bool insertado = false;
        for (int reintentos = 0;;) {
            if (Ejecuta(sentencia(codigo))) {
                insertado = true;
                break;
            }
            // Another station took the code: the next free number above it.
            const bool clave = ErrorUltimaSentencia().contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive) ||
                               NativoUltimaSentencia() == 2627;
            if (!clave || reintentos >= 5) break;
            ++reintentos;
            const QString otro = ModCodigos::BuscaCodigoLibre(util().ValorDouble(codigo.trimmed())).trimmed();
            if (otro.isEmpty()) break;
            codigo = util().LimitaLargo(otro, 25);
            SetTexto(QStringLiteral("IdArticulo"), codigo.trimmed());
        }
        if (!insertado) {
            const QString e = ErrorUltimaSentencia();
            deshaceAlta();
            MsgBox(e, MsgBoxStyle::OKOnly);
            return false;
        }
        codigoBalanzaAlta(codigo);
        // The price row of the window's list.
        QString tipo = QStringLiteral("V");
        pIdLista = Cfg(QStringLiteral("Vrel_ListaPR"));
        if (Igual(ModGlobal::NombreEjecutable(), QStringLiteral("Dulbrek"))) {
            tipo = QStringLiteral("C");
            pIdLista.clear();
        }
        // A missing setting reads as one blank: no list either.
        const QString lista = pIdLista.trimmed().isEmpty() ? QString() : util().LimitaLargo(pIdLista, 4);
        if (!lista.isEmpty()) {
            const QString nombreLista = db().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"),
                                                        QStringLiteral("IdLista"), 8, QString(), true, false)
                                            .toString();
            for (const QString& s : SentenciasListaAlta(lista, nombreLista, descripcion, codigo, tipo, claseProv, claseVenta, costo,
                                                        precio, margen)) {
                if (!Ejecuta(s)) {
                    // An article without its price row is no save: nothing of it stays.
                    const QString e = ErrorUltimaSentencia();
                    deshaceAlta();
                    MsgBox(e + kNoSeGrabo, MsgBoxStyle::OKOnly);
                    return false;
                }
            }
        }
        // The new article's cost: its list's margin by the lists' rule, its supplier's purchase list.
        std::vector<std::function<void()>> replicasCosto;
        CostoNuevo(codigo, Importe(QStringLiteral("Costo")), replicasCosto);
        // The picture last: its files are the one write a rollback does not take back.
        bool borrar = false;
        if (!imglogo.isNull()) GuardaImagen(codigo, borrar, guardada);
        // What the points of sale are to receive lands with the rows, in one commit.
        Replicar(codigo, lista, tipo);
        for (const auto& r : replicasCosto) r();
        const QString e = Confirma();
        if (!e.isEmpty()) {
            deshaceAlta();
            MsgBox(e + kNoSeGrabo, MsgBoxStyle::OKOnly);
            return false;
        }
        if (borrar) RunIgnoringErrors({[&] { ModImagenesArticulo::BorrarImagenArticulo(CarpetaImagenes, codigo.trimmed(), 0); }});
        CodArtNuevo = codigo;
        return true;
    } catch (const ProgramError& e) {
        deshaceAlta();
        ModErrores::MuestraError(e, std::nullopt, QStringLiteral("AltaArticulos"));
        return false;
    }
}

// A column the operator changed (typed, or derived from what was typed) since the article was
// shown; the others keep what is stored.
RegistroLeido::Cambio ArtAlta::columnaTocada(bool lista)
{
    return [this, lista](const QString& columna) -> std::optional<bool> {
        const int i = CampoDeColumna(lista, columna);
        if (i < 0 || !Cambios.De(TxtFields.size(), Leido.Condicion())) return std::nullopt;
        return Cambios.Tocado(TxtFields, i);
    };
}

// The article's statement from the fields (`campoError`, the field being read); with the draft
// in use its changed prices go to `staged` instead. `codigo`: the article's code as it goes.
void ArtAlta::armaSentenciaArticulo(const QString& claseProv, bool costoEnLista, bool costoCambiado, bool borrador,
                                    int& campoError, QString& codigo, QList<QPair<QString, Currency>>& staged)
{
    ColumnasSQL par;
    for (campoError = 0; campoError < TxtFields.size(); ++campoError) {
        const Campo& f = TxtFields[campoError];
        const QString df = f.DataField;
        const QString t = f.Texto.trimmed();
        if (Igual(df, QStringLiteral("IdArticulo"))) par(QStringLiteral("IdArticulo"), util().LimitaLargo(t, 25), "'");
        else if (Igual(df, QStringLiteral("Codigo"))) par(QStringLiteral("CodigoBarra"), CodigoGuardado::Articulo(t), "'");
        else if (Igual(df, QStringLiteral("Precio"))) par(QStringLiteral("Precio") + ClaseVenta, Importe(df).toString(), "@");
        else if (Igual(df, QStringLiteral("Costo"))) {
            if (costoEnLista && costoCambiado) par(QStringLiteral("Precio") + claseProv, Importe(df).toString(), "@");
            par(QStringLiteral("Costo"), Importe(df).toString(), "@");
        } else if (Igual(df, QStringLiteral("Utl_P1"))) {
        } else if (Igual(df, QStringLiteral("TasaIVA"))) par(df, Importe(df).toString(), "@");
        else if (Igual(df, QStringLiteral("IdUnidad")) || Igual(df, QStringLiteral("IdRubro")) || Igual(df, QStringLiteral("IdTipo")))
            par(df, util().LimitaLargo(t, 4), "'");
        else if (Igual(df, QStringLiteral("CodigoArtProveedor"))) par(df, Barra25(t), "'");
        else par(df, t, "'");
    }
    for (campoError = 0; campoError < ChkFields.size(); ++campoError)
        if (!ChkFields[campoError].DataField.trimmed().isEmpty())
            par(ChkFields[campoError].DataField, ChkFields[campoError].Value ? QStringLiteral("1") : QStringLiteral("0"), "'");
    campoError = 0;
    codigo = Texto(QStringLiteral("IdArticulo")).trimmed();
    const QString codigo25 = util().LimitaLargo(codigo, 25);
    if (ArticuloNuevo || ArticuloExistente) {
        par(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), "'");
        QuitaRepetidos(ModSQL::gCamposSQL);
        // Inside the save's transaction: only what the operator changed, and nothing another
        // station changed since the article was shown.
        if (ArticuloExistente && Leido.Condicion() == QStringLiteral("IdArticulo = ") + Q(codigo25))
            Leido.Prepara(ModSQL::gCamposSQL, columnaTocada(false));
        // With the draft in use the article's changed prices are staged, not written.
        if (borrador)
            for (int i = int(ModSQL::gCamposSQL.size()) - 1; i >= 0; --i)
                if (FilasGraba::esColumnaDePrecio(ModSQL::gCamposSQL.at(i).Campo)) {
                    staged.append({ModSQL::gCamposSQL.at(i).Campo.toUpper(), Currency::fromString(ModSQL::gCamposSQL.at(i).Valor)});
                    ModSQL::gCamposSQL.remove(i);
                }
        ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("v_ma_articulos"), ArticuloExistente,
                                 QStringLiteral("IdArticulo = ") + Q(codigo25), false);
    }
}

// An existing article's row in the window's list: staged with the draft in use, or its statement
// (an update of the row the look-up found, or its insert).
void ArtAlta::armaSentenciaLista(const QString& codigo25, const QString& tipo, bool dulbrek, bool borrador,
                                 const QString& claseProv, bool costoEnLista, bool costoCambiado,
                                 QPair<QString, QList<QPair<QString, Currency>>>& stagedLista)
{
    ColumnasSQL par;
    pIdLista = dulbrek ? QString() : Cfg(QStringLiteral("Vrel_ListaPR"));
    ListaActualizar = pIdLista;
    if (!ListaActualizar.trimmed().isEmpty()) {
        const QString lista = util().LimitaLargo(ListaActualizar, 4);
        RecordsetPtr rs;
        db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = ") + Q(lista) +
                                QStringLiteral(" AND IDARTICULO = ") + Q(codigo25),
                            rs, nullptr, 0, 1, -1, true);
        const bool existe = HayFila(rs);
        // The list's margin is its price's over the cost by the lists' rule, with the
        // list's own VAT (the window's margin is the article's).
        const bool conIvaLista = existe && util().ValorLong(rs->field(QStringLiteral("CONIVA"))) != 0;
        db().CierraRecordset(rs);
        const QString precio = Importe(QStringLiteral("Precio")).toString();
        const QString costo = Importe(QStringLiteral("Costo")).toString();
        const QString margen = CostoArticulo::MargenLista(AjustesCosto(), Importe(QStringLiteral("Precio")),
                                                          Importe(QStringLiteral("Costo")), conIvaLista,
                                                          Importe(QStringLiteral("TasaIVA")), CheckDe(QStringLiteral("Exento"))->Value != 0)
                                   .toString();
        if (existe && borrador) {
            // The list's price and cost staged as its draft row, its margin worked at the apply.
            stagedLista = {lista, {{QStringLiteral("PRECIO") + ClaseVenta, Importe(QStringLiteral("Precio"))}}};
            if (costoCambiado) stagedLista.second.append({QStringLiteral("COSTO"), Importe(QStringLiteral("Costo"))});
        } else if (existe) {
            par(QStringLiteral("PRECIO") + ClaseVenta, precio, "@");
            par(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), "'");
            par(QStringLiteral("Costo"), costo, "@");
            if (costoEnLista) par(QStringLiteral("Precio") + claseProv, costo, "@");
            par(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), "@");
            par(QStringLiteral("TIPOLISTA"), tipo, "'");
            par(QStringLiteral("UTILIDAD"), margen, "@");
            par(QStringLiteral("DESCRIPCIONARTICULO"), Texto(QStringLiteral("Descripcion")), "'");
            par(QStringLiteral("RUBRO"), util().LimitaLargo(Texto(QStringLiteral("IdRubro")), 4), "'");
            par(QStringLiteral("Idunidad"), util().LimitaLargo(Texto(QStringLiteral("IdUnidad")), 4), "'");
            QuitaRepetidos(ModSQL::gCamposSQL);
            if (Leido.Condicion() == QStringLiteral("IdArticulo = ") + Q(codigo25)) LeidoLista.Prepara(ModSQL::gCamposSQL, columnaTocada(true));
            // The row the look-up found: the list in its stored form.
            ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), true,
                                     QStringLiteral("IdArticulo = ") + Q(codigo25) + QStringLiteral(" AND IDLISTA = ") +
                                         Q(lista),
                                     false);
        } else {
            par(QStringLiteral("IDLISTA"), lista, "'");
            par(QStringLiteral("NOMBRE"),
                db().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"),
                                QStringLiteral("IdLista"), 8, QString(), true, false)
                    .toString(),
                "'");
            par(QStringLiteral("IDARTICULO"), codigo25, "'");
            par(QStringLiteral("COSTO"), costo, "@");
            par(QStringLiteral("PRECIO") + ClaseVenta, precio, "@");
            par(QStringLiteral("UTILIDAD"), margen, "@");
            par(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), "'");
            par(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), "@");
            par(QStringLiteral("TIPOLISTA"), tipo, "'");
            par(QStringLiteral("DESCRIPCIONARTICULO"), Texto(QStringLiteral("Descripcion")), "'");
            par(QStringLiteral("RUBRO"), util().LimitaLargo(Texto(QStringLiteral("IdRubro")), 4), "'");
            par(QStringLiteral("Idunidad"), util().LimitaLargo(Texto(QStringLiteral("IdUnidad")), 4), "'");
            ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), false,
                                     QString(), false);
        }
    }
}

// A new article takes a copy of every equivalence other articles share for its unit.
void ArtAlta::armaEquivalencias(const QString& codigo25)
{
    ColumnasSQL par;
    const QString unidad = util().LimitaLargo(Texto(QStringLiteral("IdUnidad")), 4);
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT DISTINCT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV WHERE "
                                       "IDARTICULO <> ") +
                            Q(codigo25) + QStringLiteral(" AND PARATODOS = 1 AND (IDUNIDAD = ") + Q(unidad) +
                            QStringLiteral(" OR IDUNIDAD_EQUIV = ") + Q(unidad) + QStringLiteral(")"),
                        rs, nullptr, 0, 1, -1, true);
    for (bool hay = HayFila(rs); hay && !rs->eof(); rs->moveNext()) {
        const QString u = util().ValorCampoTexto(rs->field(QStringLiteral("IDUNIDAD")));
        const QString ue = util().ValorCampoTexto(rs->field(QStringLiteral("IDUNIDAD_EQUIV")));
        Sentencias << QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IdArticulo = ") + Q(codigo25) +
                          QStringLiteral(" AND idunidad = ") + Q(u) + QStringLiteral(" AND IDUNIDAD_EQUIV = ") + Q(ue);
        par.Nueva();
        par(QStringLiteral("IdArticulo"), codigo25, "'");
        par(QStringLiteral("IdUnidad"), u, "'");
        par(QStringLiteral("IDUNIDAD_EQUIV"), ue, "'");
        par(QStringLiteral("Coeficiente"), util().ValorCampoTexto(rs->field(QStringLiteral("COEFICIENTE"))), "@");
        par(QStringLiteral("PARATODOS"), QStringLiteral("1"), "'");
        ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("S_TA_EQUIV"), false, QString(), false);
    }
    db().CierraRecordset(rs);
}

// The new article's row in the list the window was opened with, in the save's transaction;
// false when it failed (the save undone).
bool ArtAlta::grabaListaNueva(const QString& codigo25, const QString& tipo)
{
    ColumnasSQL par;
    const QString lista = util().LimitaLargo(ListaActualizar, 4);
    Sentencias = QStringList{QString()};
    par(QStringLiteral("IDLISTA"), lista, "'");
    par(QStringLiteral("NOMBRE"),
        db().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("Nombre"), QStringLiteral("IdLista"), 8,
                        QString(), true, false)
            .toString(),
        "'");
    par(QStringLiteral("IDARTICULO"), codigo25, "'");
    par(QStringLiteral("COSTO"), Importe(QStringLiteral("Costo")).toString(), "@");
    par(QStringLiteral("PRECIO") + ClaseVenta, Importe(QStringLiteral("Precio")).toString(), "@");
    par(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), "'");
    par(QStringLiteral("TIPOLISTA"), tipo, "'");
    par(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), "@");
    par(QStringLiteral("DESCRIPCIONARTICULO"), Texto(QStringLiteral("Descripcion")), "'");
    par(QStringLiteral("RUBRO"), util().LimitaLargo(Texto(QStringLiteral("IdRubro")), 4), "'");
    par(QStringLiteral("Idunidad"), util().LimitaLargo(Texto(QStringLiteral("IdUnidad")), 4), "'");
    ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), false, QString(), false);
    return correSentencias();
}

// The statements so far, in the save's transaction; false when they failed: a failed script has
// rolled the whole save back.
bool ArtAlta::correSentencias()
{
    long nro = 0;
    QString script, error;
    ModSQL::GActualizarDatoScript(Sentencias, HayError, nro, false, false, script, error, true);
    if (HayError || !EnTransaccion()) {
        HayError = true;
        Deshace();
        return false;
    }
    return true;
}

void ArtAlta::ActualizarDatos()
{
    const TellsAfterWrite avisos;
    int campoError = 0;
    HayError = false; // the update's own verdict
    try {
        QString claseProv;
        if (EsRetail || !Cfg(QStringLiteral("ClasePrecioListaProv")).trimmed().isEmpty()) {
            claseProv = ClasePrecio(QStringLiteral("ClasePrecioListaProv"));
        }
        const bool dulbrek = Igual(ModGlobal::NombreEjecutable(), QStringLiteral("Dulbrek"));
        const QString tipo = dulbrek ? QStringLiteral("C") : QStringLiteral("V");
        QString codigo = Texto(QStringLiteral("IdArticulo")).trimmed();
        ListaActualizar = pIdLista;
        ClaseVenta = ClasePrecio(QStringLiteral("ClasePrecioVenta"));
        // The sale class's column holds the sale price; the cost goes to the supplier-list class
        // only when that is another column.
        const bool costoEnLista = !claseProv.isEmpty() && !Igual(claseProv, ClaseVenta);
        // A description the operator typed names a category, brand or unit to find or make; one
        // left as the article was shown (or the "..." of none) names nothing.
        auto tecleada = [&](const QString& df) {
            const Campo* d = DescDe(df);
            const QString t = d->Texto;
            if (t.trimmed() == QLatin1String("...")) return QString();
            if (ArticuloExistente && DescMostradas.value(df.toUpper()) == t) return QString();
            return t;
        };
        QString dRubro = tecleada(QStringLiteral("IdRubro"));
        QString dUnidad = tecleada(QStringLiteral("IdUnidad"));
        QString dTipo = tecleada(QStringLiteral("idTipo"));

        Comienza();
        QString cRubro = util().LimitaLargo(Texto(QStringLiteral("IdRubro")).trimmed(), 4);
        QString cTipo = util().LimitaLargo(Texto(QStringLiteral("IdTipo")).trimmed(), 4);
        QString cUnidad = util().LimitaLargo(Texto(QStringLiteral("IdUnidad")).trimmed(), 4);
        for (int pasada = 0; pasada < 2; ++pasada) {
            if (cRubro.isEmpty() && !dRubro.isEmpty()) cRubro = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_rubros"), dRubro);
            if (cTipo.isEmpty() && !dTipo.isEmpty()) cTipo = ModBaseCodigos::ElCodigo(QStringLiteral("V_TA_TipoArticulo"), dTipo);
            if (cUnidad.isEmpty() && !dUnidad.isEmpty()) cUnidad = ModBaseCodigos::ElCodigo(QStringLiteral("v_ta_unidad"), dUnidad);
        }
        if (cUnidad.isEmpty()) cUnidad = QStringLiteral("UD");
        SetTexto(QStringLiteral("IdRubro"), cRubro.left(4));
        SetTexto(QStringLiteral("IdTipo"), cTipo.left(4));
        SetTexto(QStringLiteral("IdUnidad"), cUnidad.left(4));
        UpkeepCatalogos(cRubro, dRubro, cTipo, dTipo, cUnidad, dUnidad, true);

        if (Texto(QStringLiteral("Codigo")).trimmed().isEmpty() && CheckDe(QStringLiteral("Pesable"))->Value == 1)
            SetTexto(QStringLiteral("Codigo"), CodigoBalanza(codigo, DigitosCodigo));

        // The cost the window shows is a new one where it is not the one read: only then does the
        // supplier-list class take it (a save of the price alone leaves that class as it stands).
        const QString codigoLeido = util().LimitaLargo(Texto(QStringLiteral("IdArticulo")).trimmed(), 25);
        const bool costoCambiado = !ArticuloExistente || Leido.Condicion() != QStringLiteral("IdArticulo = ") + Q(codigoLeido) ||
                                   !Leido.Conoce(QStringLiteral("Costo")) ||
                                   !RegistroLeido::Igual(Leido.Leido(QStringLiteral("Costo")),
                                                         RegistroLeido::ValorLiteral(Importe(QStringLiteral("Costo")).toString()));
        // The price draft in use: an existing article's prices and its list's are staged.
        const bool borrador = ArticuloExistente && Articulos::BorradorActivo();
        QList<QPair<QString, Currency>> staged;
        Sentencias = QStringList{QString()};
        ModSQL::gCamposSQL = {ModSQL::ParCampoValor()};
        armaSentenciaArticulo(claseProv, costoEnLista, costoCambiado, borrador, campoError, codigo, staged);
        const QString codigo25 = util().LimitaLargo(codigo, 25);
        QPair<QString, QList<QPair<QString, Currency>>> stagedLista;
        if (ArticuloExistente) armaSentenciaLista(codigo25, tipo, dulbrek, borrador, claseProv, costoEnLista, costoCambiado, stagedLista);
        if (ArticuloNuevo) armaEquivalencias(codigo25);
        if (!correSentencias()) return;
        if (ArticuloNuevo && !ListaActualizar.trimmed().isEmpty() && !grabaListaNueva(codigo25, tipo)) return;
        // A new cost reaches every list of the article and its supplier's purchase rows; with the
        // draft in use what changed is staged instead.
        std::vector<std::function<void()>> replicasCosto;
        if (borrador) StageBorrador(codigo25, staged, stagedLista, replicasCosto);
        else if (costoCambiado) CostoNuevo(codigo25, Importe(QStringLiteral("Costo")), replicasCosto);
        RsArticulo = AbreArticuloEditable(codigo25);
        if (HayFila(RsArticulo) && Igual(Cfg(QStringLiteral("CodigoBarraAutomatico")), QStringLiteral("SI"))) {
            RsArticulo->setField(QStringLiteral("codigobarra"),
                                 CodigoGuardado::Articulo(util().ValorCampoTexto(RsArticulo->field(QStringLiteral("ID")))));
            RsArticulo->update();
        }
        db().CierraRecordset(RsArticulo);
        // The picture last: its files are the one write a rollback does not take back.
        bool borrar = false, guardada = false;
        if (!imglogo.isNull()) GuardaImagen(codigo25, borrar, guardada);
        // Another station's change of what the save writes is asked before anything lands.
        Lecturas().Comprueba();
        // The points of sale take the row as it lands, barcode and picture included, in its commit.
        Replicar(codigo25, ListaActualizar.trimmed().isEmpty() ? QString() : util().LimitaLargo(ListaActualizar, 4), tipo);
        for (const auto& r : replicasCosto) r();
        const QString fallo = Confirma();
        if (!fallo.isEmpty()) {
            HayError = true;
            MsgBox(fallo + kNoSeGrabo, MsgBoxStyle::OKOnly);
            return;
        }
        if (borrar) RunIgnoringErrors({[&] { ModImagenesArticulo::BorrarImagenArticulo(CarpetaImagenes, codigo, 0); }});
    } catch (const RegistroLeido::Cambiado&) {
        // Asked by the command once nothing is held.
        Deshace();
        db().CierraRecordset(RsArticulo);
        throw;
    } catch (const ProgramError& e) {
        HayError = true;
        Deshace();
        db().CierraRecordset(RsArticulo);
        ModSQL::ErrorGrabacion(e, TxtFields.value(campoError).DataField);
        Foco = campoError;
    }
}

QString ArtAlta::ProximoCodigoLibre()
{
    QString resultado;
    RecordsetPtr rs;
    RunIgnoringErrors({
        [&] {
            db().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > ") +
                                    Q(util().LimitaLargo(QStringLiteral("1"), 25)) +
                                    QStringLiteral(" and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                                rs, nullptr, 0, 1, -1, true);
        },
        [&] {
            if (!HayFila(rs)) return;
            QString anterior;
            bool hay = false;
            auto numerico = [](const QString& t) {
                bool ok = false;
                t.trimmed().toDouble(&ok);
                return ok;
            };
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                QCoreApplication::processEvents();
                const QString c = rs->field(QStringLiteral("IDARTICULO")).toString();
                if (numerico(c) && hay && numerico(anterior) &&
                    util().ValorCurrency(c) != util().ValorCurrency(anterior) + Currency::fromInt(1)) {
                    TxtFields[iIdArticulo].Texto = QString::number(qint64(util().ValorDouble(anterior.trimmed())) + 1);
                    break;
                }
                anterior = c;
                hay = true;
            }
            if (hay && numerico(anterior)) resultado = QString::number(qint64(util().ValorDouble(anterior.trimmed())) + 1);
        },
        [&] {
            if (resultado.isEmpty()) return;
            QString c = util().LimitaLargo(resultado, 25);
            RecordsetPtr r;
            if (ModArticulos::ExisteArticulo(c, r, true))
                resultado = QString::number(qint64(db().BuscaUltimoCodigo(QStringLiteral("V_MA_ARTICULOS"),
                                                                          QStringLiteral("IDARTICULO"), 8, QString())
                                                       .toDouble()) +
                                            1);
        },
        [&] { db().CierraRecordset(rs); },
    });
    return resultado;
}
