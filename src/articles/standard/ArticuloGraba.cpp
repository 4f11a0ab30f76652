#include "Articulo.h"
#include "ArticuloGrabaEstado.h"

#include <QDateTime>
#include <QSet>

#include <functional>
#include <vector>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtPlanilla.h"
#include "ExtUtil.h"
#include "FrmConfirmar.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "articles/rules/ModBorrador.h"
#include "articles/rules/ModPoliticaPrecios.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/window/FilasGraba.h"

// The commands GRABAR, BORRAR, REPORTE and PLANILLA of the standard article form and its save.
//
// One save is one transaction of the main connection: the script of the article and its rows, the
// trigger reset, the variants, the completion of the stored row and the closing writes all land
// together or not at all. The point-of-sale and group databases receive the script and the rows
// only after the commit.

using ModConfiguracion::Cfg;
using ModGlobal::gDB;
using ModSQL::AgregaCampoSQL;
using namespace FilasGraba;

namespace {

void deshace()
{
    DB_Dll& db = gDB();
    while (db.gCnn && db.gCnn->inTransaction())
        RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
}

void avisoError(const QString& texto) { MsgBox(texto, MsgBoxStyle::OKOnly, QString()); }

} // namespace

namespace {

// The save's error treatment: the pending edit cancelled, the form failed, the error explained
// naming the field the save stood at; retry, skip, or leave the save.
template <class F> void paso(Articulo& a, Articulo::GrabaEstado& g, F&& f)
{
    RunTreatedStep(
        [&](const ProgramError& e) {
            gExtUtil().EstableceEstado(0);
            if (g.edicion && a.mRegistro && a.mRegistro->isOpen())
                RunIgnoringErrors({[&] { a.mRegistro->cancelUpdate(); }});
            a.mHayError = true;
            const int i = a.IndiceCampoGraba;
            const bool hay = i >= 0 && i < a.TxtFields.size();
            const int r = ModSQL::ErrorGrabacion(e, hay ? a.TxtFields[i].DataField : QString());
            if (r != 3 && r != 4 && r != 5 && hay && a.Enfoca)
                RunIgnoringErrors({[&] { a.Enfoca(i); }});
            return r;
        },
        std::forward<F>(f), QStringLiteral("GrabaArticulo"));
}

// The variants follow the saved parent inside the save's transaction; their copies to the points
// of sale go with the save's own, after its commit.
void actualizaVariantes(Articulo& a, Articulo::GrabaEstado& g)
{
    paso(a, g, [&] { a.ActualizaTalleColor(false); });
    for (const auto& r : std::exchange(a.ReplicasVariantes, {}))
        g.replicas.push_back([r] {
            ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), r.first,
                                             ModGruposEmp::ClaveCambio::Donde(r.second));
        });
}

} // namespace

Articulo::ImprimeReporteHook& Articulo::ImprimeReporte()
{
    static ImprimeReporteHook hook;
    return hook;
}

// ---- toolbar ---------------------------------------------------------------------------------------------

std::function<void(const Articulo::Confirmacion&)>& Articulo::ConfirmaCosto()
{
    static std::function<void(const Confirmacion&)> hook;
    return hook;
}

// Its answer changes nothing: before the save the operator only sees what the cost affects, after
// it the save has already run.
void Articulo::grabaConfirma(bool insumos)
{
    Confirmacion c;
    c.Insumos = insumos;
    c.Codigo = TxtFields[0].Texto;
    c.LblTitulo = QStringLiteral("El cambio en el Costo del Articulo ") + TxtFields[0].Texto.trimmed() +
                  QStringLiteral(" afecta el costo de los siguientes articulos:");
    c.pMonedaOriginal = mMonedaElegida;
    if (ConfirmaCosto()) {
        ConfirmaCosto()(c);
        return;
    }
    ModConfirmar::Confirmacion d;
    d.Insumos = c.Insumos;
    d.Codigo = c.Codigo;
    d.LblTitulo = c.LblTitulo;
    d.pMonedaOriginal = c.pMonedaOriginal;
    ModConfirmar::Confirma(d);
}

bool Articulo::ComandoGraba(const QString& Tag)
{
    const QString k = Tag.trimmed();
    auto focoCodigo = [&] {
        if (Enfoca)
            RunIgnoringErrors({[&] { Enfoca(0); }});
    };
    try {
        if (Igual(k, QStringLiteral("NUEVO"))) {
            comandoNuevo(*this, [&] { Inicializa(); }, mAlta, mBaja, mModificacion);
            focoCodigo();
            Tab = TabDatosGenerales;
            return true;
        }
        if (Igual(k, QStringLiteral("CANCELAR"))) {
            // Asked only where something typed would be lost; abandoned, what the form holds is
            // left without a second question.
            if (!ConfirmaAbandono())
                return true;
            if (pLlamadaInterna) {
                UtilVek1_click(QStringLiteral("CERRAR"));
                return true;
            }
            pasoComando([&] { Inicializa(); });
            focoCodigo();
            mGrabando = false;
            Tab = TabDatosGenerales;
            return true;
        }
        if (Igual(k, QStringLiteral("BORRAR"))) {
            if (!confirmaBaja(QStringLiteral("Atención!")))
                return true;
            if (comandoBorrar([&] { GrabaArticulo(); }, mAlta, mBaja, mModificacion, mHayError)) {
                pasoComando([&] { Inicializa(); });
                focoCodigo();
            }
            return true;
        }
        if (Igual(k, QStringLiteral("GRABAR"))) {
            mGrabando = true;
            bool valido = true;
            pasoComando([&] { valido = ValidaAntesDeGrabar ? ValidaAntesDeGrabar() : true; });
            if (valido) {
                RestauraPreciosSinPolitica();
                bool cambioCosto = false;
                if (!preciosAlBorrador()) {
                    cambioCosto = montoMostrado(Texto(QStringLiteral("Costo"))) != mCostoOriginal;
                    if (cambioCosto)
                        pasoComando([&] { grabaConfirma(false); });
                }
                // The checked lists go first, inside the save's transaction: they land with the
                // article or not at all.
                auto listas = [&] {
                    pasoComando([&] {
                        if (GrabaListasMarcadas)
                            GrabaListasMarcadas(false);
                    });
                    CodigoActual = corta(Texto(QStringLiteral("IdArticulo")), 25);
                    pasoComando([&] {
                        if (GrabaListasMarcadas)
                            GrabaListasMarcadas(true);
                    });
                };
                pasoComando([&] { GrabaArticulo(listas); });
                // A save that did not commit has shown why; the form keeps what was typed and
                // nothing that follows a save runs.
                if (!mHayError) {
                    // Saved: nothing typed is left to lose.
                    TomaMuestra();
                    if (cambioCosto)
                        pasoComando([&] { grabaConfirma(true); });
                    if (pLlamadaInterna) {
                        mGrabando = false;
                        UtilVek1_click(QStringLiteral("CERRAR"));
                    } else {
                        pasoComando([&] { Inicializa(); });
                        focoCodigo();
                        pAceptar = true;
                    }
                } else if (cambioCosto && !ConfirmaCosto()) {
                    // The quotations authorised before the write are not priced from a cost
                    // that was never stored.
                    ModConfirmar::Reset();
                }
            }
            mGrabando = false;
            Tab = TabDatosGenerales;
            return true;
        }
        if (Igual(k, QStringLiteral("PLANILLA"))) {
            pasoComando([&] {
                ExtPlanilla::MuestraPlanilla(QStringLiteral("SELECT * FROM vt_pl_articulos"), gDB().gConnString,
                                             QStringLiteral("Artículos"), QStringLiteral("ARTICULO"));
            });
            return true;
        }
        if (Igual(k, QStringLiteral("REPORTE"))) {
            pasoComando([&] {
                if (!ImprimeReporte())
                    return;
                QString codigo = corta(TxtFields[0].Texto, 25);
                codigo.replace(QLatin1Char('\''), QLatin1String("''"));
                ImprimeReporte()(QStringLiteral("MA_ART5"),
                                 QStringLiteral("{V_MA_ARTICULOS.IdArticulo} = '") + codigo + QStringLiteral("'"),
                                 ModGlobal::gCadenaODBC,
                                 {QStringLiteral("PreciosHistoricos"), QStringLiteral("Saldos"), QStringLiteral("Lista de Precios")});
            });
            return true;
        }
    } catch (const StepAbandoned&) {
        mGrabando = false;
        Tab = TabDatosGenerales;
        return true;
    }
    return false;
}

// ---- price-change check -----------------------------------------------------------------------------------

bool Articulo::HayCambioPrecios(const Recordset& Registro, bool Cabecera, int Fila) const
{
    (void)Cabecera;
    (void)Fila;
    auto distinto = [&](const QString& campo, bool texto) { return difiere(*this, Registro.field(campo), campo, texto); };
    if (distinto(QStringLiteral("Costo"), false))
        return true;
    for (int k = 1; k <= 8; ++k)
        if (distinto(QStringLiteral("precio%1").arg(k), false))
            return true;
    if (distinto(QStringLiteral("PoliticaPrecios"), true) || distinto(QStringLiteral("Utilidad"), false))
        return true;
    for (int k = 1; k <= 5; ++k)
        if (distinto(QStringLiteral("Dto%1").arg(k), false))
            return true;
    for (int k = 1; k <= 3; ++k)
        if (distinto(QStringLiteral("Rec%1").arg(k), false))
            return true;
    return distinto(QStringLiteral("Impuestos"), false) || distinto(QStringLiteral("TasaIVA"), false);
}

// ---- the save -----------------------------------------------------------------------------------------------

bool Articulo::preciosAlBorrador() const { return pBorrador || (mModificacion && Articulos::BorradorActivo()); }

void Articulo::grabaMargenes()
{
    if (ChkRespetaPorcentaje == 1) {
        ModConfiguracion::GrabaCfg(QStringLiteral("RespetaPorcentaje"), QStringLiteral("SI"));
        std::array<Currency, 8> clases;
        for (int k = 0; k < 8; ++k)
            clases[k] = montoMostrado(Texto(QStringLiteral("Utl_P%1").arg(k + 1)));
        const QString codigo = Articulos::ObtenerPoliticaPrecios(clases);
        if (Texto(QStringLiteral("POLITICAPRECIOS")).trimmed().isEmpty())
            SetTexto(QStringLiteral("POLITICAPRECIOS"), codigo);
    } else {
        ModConfiguracion::GrabaCfg(QStringLiteral("RespetaPorcentaje"), QStringLiteral("NO"));
    }
}

void Articulo::GrabaArticulo(const std::function<void()>& Primero)
{
    DB_Dll& db = gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) {
        mHayError = true;
        avisoError(QStringLiteral("No hay conexion con la base de datos."));
        return;
    }
    // Every question of the save comes before its first write; what a step only tells waits for
    // the save's end.
    const bool soloBorra = mBaja && !mAlta && !mModificacion;
    // A value the database or a point of sale cannot hold is never written, however the field got it.
    if (!soloBorra) {
        if (const QString rechazo = RechazoDeCampos(); !rechazo.isEmpty()) {
            mHayError = true;
            MsgBox(rechazo, MsgBoxStyle::Exclamation | MsgBoxStyle::OKOnly, QStringLiteral("Atención"));
            return;
        }
    }
    const TellsAfterWrite avisos;
    if (mAlta && !pBorrador && !soloBorra) preguntaListasVenta();
    // A step that fails inside the save's transaction undoes it before its question; Retry runs
    // the save again from its start, Ignore runs it again without that step.
    int corridas = 0;
    // A column another station changed since the article was shown is asked once the save's
    // transaction is undone, and the save runs again with the answers.
    for (;;) {
        try {
            RunWriteAction([&] {
                if (corridas++ > 0) mHayError = false;
                lecturas().Comienza();
                grabaEnTransaccion(Primero);
            });
            // What landed is the form's read now: the next save compares with it.
            if (!mHayError)
                lecturas().Asienta();
            return;
        } catch (const RegistroLeido::Cambiado& c) {
            LecturasVentana l = lecturas();
            PreguntaCambiados(c, l, [this](const RegistroLeido::Conflicto& k) { return renglonListas(k); });
        }
    }
}

void Articulo::grabaEnTransaccion(const std::function<void()>& Primero)
{
    mSentencias = QStringList{QString()};
    IndiceCampoGraba = 0;
    DB_Dll& db = gDB();
    GrabaEstado g;
    g.codigo = CodigoArticulo();
    ReplicasListas.clear();
    try {
        if (!db.gCnn || !db.gCnn->isOpen()) {
            mHayError = true;
            avisoError(QStringLiteral("No hay conexion con la base de datos."));
            return;
        }
        RestauraPreciosSinPolitica();
        db.gCnn->beginTransaction();
        if (Primero)
            Primero();
        if (!enTransaccion())
            throw ProgramError(3704, QStringLiteral("La transaccion de la grabacion se perdio."), QStringLiteral("GrabaArticulo"));
        paso(*this, g, [&] { grabaMargenes(); });

        if (pBorrador) {
            grabaBorrador(g);
            grabaComplementarios(g);
        } else if (mBaja && !mAlta && !mModificacion) {
            grabaBorra(g);
            if (!enTransaccion())
                return;
        } else {
            if (mAlta) {
                g.edicion = true;
                AbrirRecordset(mTablaActiva);
            } else if (mModificacion) {
                // The cost as this form read it (a new cost is the operator's, never another station's).
                paso(*this, g, [&] {
                    g.costoGuardado = monto(gExtUtil().ValorCampo(Leido.Conoce(QStringLiteral("Costo")) ? Leido.Leido(QStringLiteral("Costo"))
                                                                                                      : mRegistro->field(QStringLiteral("Costo"))));
                });
            }
            // With the price draft in use the full form stages the article's prices as the draft
            // window does, and saves the rest.
            if (preciosAlBorrador())
                grabaBorrador(g);
            grabaRegistro(g);
            if (mModificacion &&
                (!Igual(Texto(QStringLiteral("IDRUBRO")).trimmed(), mRubroAlCargar.trimmed()) ||
                 !Igual(Texto(QStringLiteral("CodigoBarra")).trimmed(), mCodigoBarraAlCargar.trimmed()) ||
                 !Igual(Texto(QStringLiteral("descripcion")).trimmed(), mDescripcionAlCargar.trimmed())))
                NovedadPreciosHis(corta(g.codigo, 25));
            grabaCategorias(g);
            grabaEquivalencias(g);
            grabaInsumos(g);
            grabaCompartidas(g);
            if (mAlta)
                grabaListasVenta(g);

            bool error = false;
            long nativo = 0;
            QString descripcion;
            ModSQL::GActualizarDatoScript(mSentencias, error, nativo, false, false, mScriptGrabado, descripcion, true);
            mHayError = error;
            if (error || !enTransaccion()) {
                mHayError = true;
                if (nativo == NativeError::UniqueKey)
                    mConservaDetalle = true;
                deshace();
                return;
            }
            const QString script = mScriptGrabado;
            g.replicas.push_back([script] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_ARTICULOS"), script); });

            // The trigger mark back to 0, with the user who saved.
            mSentencias = QStringList{QStringLiteral("UPDATE V_MA_ARTICULOS SET DESDETRIGGER = 0, usuario = ") +
                                      Q(ModGlobal::gUsuarioSistema) + QStringLiteral(" WHERE IDARTICULO = ") + Q(g.codigo)};
            bool error2 = false;
            QString script2;
            ModSQL::GActualizarDatoScript(mSentencias, error2, nativo, false, false, script2, descripcion, true);
            if (!error2 && !script2.trimmed().isEmpty())
                g.replicas.push_back([script2] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_ARTICULOS"), script2); });
            if (!enTransaccion()) {
                mHayError = true;
                deshace();
                return;
            }

            actualizaVariantes(*this, g);
            if (mBaja)
                grabaBajaLogica(g);
            else
                grabaCompleta(g);
            grabaComplementarios(g);
        }
        if (!enTransaccion())
            throw ProgramError(3704, QStringLiteral("La transaccion de la grabacion se perdio."), QStringLiteral("GrabaArticulo"));
        // Another station's change of what this save writes is asked before anything lands.
        lecturas().Comprueba();
        // What the other databases are to receive lands with the save, in its commit: the
        // article's own statements before the rows of its lists.
        for (const auto& r : g.replicas)
            r();
        for (const auto& r : ReplicasListas)
            r();
        ReplicasListas.clear();
        db.gCnn->commitTransaction();
    } catch (const StepAbandoned&) {
        mHayError = true;
        ReplicasListas.clear();
        deshace();
        return;
    } catch (const RegistroLeido::Cambiado&) {
        ReplicasListas.clear();
        deshace();
        throw;
    } catch (const ProgramError& e) {
        mHayError = true;
        ReplicasListas.clear();
        deshace();
        gExtUtil().EstableceEstado(0);
        ModSQL::ErrorGrabacion(e, QString());
        return;
    }
    // The files of what landed, once it landed.
    for (const auto& f : g.despues)
        RunIgnoringErrors({f});
}

// ---- deletion --------------------------------------------------------------------------------------------------

// The article, its equivalences, price rows and draft rows, and its variants go together: when the
// database refuses one of them (the article is still referenced), nothing is deleted anywhere, the
// database's message is shown and the form keeps the article with its deletion pending.
void Articulo::grabaBorra(GrabaEstado& g)
{
    DB_Dll& db = gDB();
    g.edicion = true;
    const QString clave = Q(g.codigo);
    const char* const tablas[4][2] = {{"S_TA_EQUIV", "DELETE FROM S_TA_EQUIV WHERE IDARTICULO = "},
                                      {"V_MA_PRECIOS", "DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = "},
                                      {"V_Ma_PRECIOS_BORRADOR", "DELETE FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "},
                                      {"V_MA_ARTICULOS", "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = "}};
    for (const auto& t : tablas) {
        bool fallo = false;
        paso(*this, g, [&] {
            db.EjecutaConsultaSQL(QString::fromLatin1(t[1]) + clave);
            fallo = db.FalloUltimaSentencia;
        });
        if (fallo) {
            const QString mensaje = db.UltimoError.description();
            deshace();
            mHayError = true;
            avisoError(mensaje);
            return;
        }
        const QString tabla = QString::fromLatin1(t[0]);
        const QString condicion = QStringLiteral("IDARTICULO = ") + clave;
        g.replicas.push_back([tabla, condicion] {
            ModGruposEmp::ActualizaGEmpresas(tabla, ModGruposEmp::Operacion::Baja,
                                             ModGruposEmp::ClaveCambio::Donde(condicion));
        });
    }
    actualizaVariantes(*this, g);
    if (!enTransaccion())
        return;
    for (const auto& r : g.replicas)
        r();
    g.replicas.clear();
    db.gCnn->commitTransaction();
    mHayError = false;
    Inicializa();
}

// The deletion left pending by a refused one: the article stays, suspended.
void Articulo::grabaBajaLogica(GrabaEstado& g)
{
    DB_Dll& db = gDB();
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE v_ma_articulos SET suspendido = 1, usuario = ") + Q(ModGlobal::gUsuarioSistema) +
                          QStringLiteral(" WHERE idarticulo = ") + Q(g.codigo));
    if (db.FalloUltimaSentencia) {
        avisoError(db.UltimoError.description());
        return;
    }
    const QString carpeta = mRutaImagenes, codigo = g.codigo.trimmed();
    g.despues.push_back([carpeta, codigo] { ModImagenesArticulo::BorrarImagenArticulo(carpeta, codigo, 0); });
}

// ---- draft row ------------------------------------------------------------------------------------------------

void Articulo::TomaBorrador(const QString& codigo)
{
    LeidoBorrador.Olvida();
    RunIgnoringErrors({[&] {
        RecordsetPtr b;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(codigo) +
                                 QStringLiteral(" AND TIPOLISTA = 'B'"),
                             b, nullptr, 0, 1, -1, true);
        if (b && b->isOpen() && !b->bof() && !b->eof())
            LeidoBorrador.Toma(*b, QStringLiteral("V_MA_PRECIOS_BORRADOR"),
                               QStringLiteral("IDARTICULO = ") + Q(codigo) + QStringLiteral(" AND TIPOLISTA = 'B'"));
        gDB().CierraRecordset(b);
    }});
}

void Articulo::grabaBorrador(GrabaEstado& g)
{
    bool cambio = false;
    paso(*this, g, [&] { cambio = mRegistro && mRegistro->isOpen() && !mRegistro->eof() && HayCambioPrecios(*mRegistro, true, 0); });
    if (!cambio)
        return;
    DB_Dll& db = gDB();
    RecordsetPtr rs;
    paso(*this, g, [&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(g.codigo) +
                              QStringLiteral(" AND TIPOLISTA = 'B'"),
                          rs, nullptr, 2, 3, -1, true);
    });
    // An existing draft takes the prices the operator changed here (against the article as the
    // fields showed it) and keeps the others as staged; one another station staged since the
    // article was shown, and changed here too, is asked first (inside the transaction, before any
    // write), against the draft then read or, where there was none, the prices the fields showed.
    const bool existia = rs && rs->isOpen() && !rs->bof() && !rs->eof();
    QSet<QString> cambiadas;
    if (existia) {
        QVector<ModSQL::ParCampoValor> pares;
        asignaPrecios([&](const QString& col, const QString& v) { pares.append({col, num(v)}); },
                      [&](const QString& campo) { return numTecleado(Texto(campo)); }, 5);
        pares.append({QStringLiteral("Utilidad"), num(numTecleado(Texto(QStringLiteral("utilidad"))))});
        Leido.Filtra(pares, [this](const QString& c) { return ColumnaTocada(c); });
        for (const ModSQL::ParCampoValor& p : pares)
            cambiadas.insert(p.Campo.toUpper());
        if (!LeidoBorrador.Tomado()) {
            const QString condicion = QStringLiteral("IDARTICULO = ") + Q(g.codigo) + QStringLiteral(" AND TIPOLISTA = 'B'");
            for (const ModSQL::ParCampoValor& p : pares)
                if (Leido.Conoce(p.Campo))
                    LeidoBorrador.TomaColumna(QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion, p.Campo, Leido.Leido(p.Campo));
        }
        QVector<ModSQL::ParCampoValor> verificados;
        for (const ModSQL::ParCampoValor& p : pares)
            if (!LeidoBorrador.Conservada(p.Campo))
                verificados.append(p);
        // Another station's staging of one of them since is asked with the save's others.
        LeidoBorrador.Reune(verificados);
    }
    auto escribe = [&](const QString& col) { return !existia || (cambiadas.contains(col.toUpper()) && !LeidoBorrador.Conservada(col)); };
    QString idArticulo, idLista;
    paso(*this, g, [&] {
        auto asigna = filaParaEscribir(rs, QStringLiteral("El borrador de precios no esta abierto."));
        rs->setField(QStringLiteral("idLista"), QStringLiteral(""));
        asigna(QStringLiteral("Nombre"), QStringLiteral("Lista Base"));
        asigna(QStringLiteral("IdArticulo"), g.codigo);
        asignaPrecios(
            [&](const QString& col, const QString& v) {
                if (escribe(col))
                    asigna(col, v);
            },
            [&](const QString& campo) { return numTecleado(Texto(campo)); }, 5);
        rs->setField(QStringLiteral("PoliticaPrecios"), Texto(QStringLiteral("politicaprecios")));
        rs->setField(QStringLiteral("DESCRIPCIONARTICULO"), Texto(QStringLiteral("descripcion")));
        asigna(QStringLiteral("desdetrigger"), QStringLiteral("0"));
        if (escribe(QStringLiteral("Utilidad")))
            asigna(QStringLiteral("Utilidad"), numTecleado(Texto(QStringLiteral("utilidad"))));
        asigna(QStringLiteral("TipoLista"), QStringLiteral("B"));
        rs->update();
        // The codes as stored (a padded code trimmed would name no row at the points of sale).
        idArticulo = rs->field(QStringLiteral("IdArticulo")).toString();
        idLista = rs->field(QStringLiteral("idLista")).toString();
    });
    db.CierraRecordset(rs);
    const QString condicion = QStringLiteral("IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = 'B' AND idlista = ") +
                              Q(idLista);
    g.replicas.push_back([condicion] {
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(condicion));
    });
}
