#include "ArticuloSuper.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtPlanilla.h"
#include "ExtUtil.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/ListasDelGrupo.h"
#include "articles/window/FilasGraba.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;
using ModSQL::AgregaCampoSQL;
using namespace FilasGraba;

namespace {

// A column of a recordset, or the recordset's own error for a column it does not have.
QVariant columna(const Recordset& rs, const QString& nombre) { return rs.field(nombre); }

// The save's error treatment: the operator retries the step, skips it or ends the save.
void paso(ArticuloSuper& a, const std::function<void()>& f)
{
    RunTreatedStep(
        [&](const ProgramError& e) {
            gExtUtil().EstableceEstado(0);
            a.mErrorGrabacion = true;
            const int i = a.IndiceCampoActual;
            const QString campo = i >= 0 && i < a.TxtFields.size() ? a.TxtFields[i].DataField : QString();
            return ModSQL::ErrorGrabacion(e, campo);
        },
        f, QStringLiteral("GrabaArticulo"));
}

// The statements of the list that go to one of the two replication texts.
// The article's own price-bearing columns: in draft mode the save stages them (its draft row)
// and writes none of them to the article.
QString textoReplica(const QStringList& sentencias, bool precios)
{
    QString t = QStringLiteral("BEGIN TRANSACTION");
    for (const QString& s : sentencias) {
        if (s.trimmed().isEmpty())
            continue;
        if (s.contains(QLatin1String("V_MA_PRECIOS"), Qt::CaseInsensitive) == precios)
            t += QStringLiteral("\r") + s;
    }
    return t;
}

// A price change the form may not store: its message.
const char* const kSinPermiso = "No esta autorizado a modificar precios. El articulo no se grabo.";

} // namespace

// What one save keeps for its phases, and what it sends once it has landed.
struct ArticuloSuper::Grabacion {
    QString codigo; // the article code of the statements
    Currency costoGuardado;
    Currency costoNuevo;
    std::vector<std::function<void()>> replicas;
    // The cost panel's percentages that the draft table of an older database has no column for:
    // they go to the article as typed, not lost with the staging.
    QSet<QString> sinBorrador;
};

// ---- toolbar ------------------------------------------------------------------------------------------

std::function<void(ArticuloSuper::DatosConfirmar&)>& ArticuloSuper::FrmConfirmar()
{
    return AperturaConfirmarCosto::Instalada();
}

void ArticuloSuper::seleccionaCodigo()
{
    if (Enfoca)
        Enfoca(0);
}

void ArticuloSuper::descarga()
{
    if (DescargaFormulario) {
        DescargaFormulario();
        return;
    }
    if (!pLlamadaInterna)
        TerminateProgram(0);
}

// The cost confirmation, before (insumos false) or after the save; true when the operator refused.
bool ArticuloSuper::confirmaCosto(bool insumos)
{
    auto& hook = FrmConfirmar();
    if (!hook)
        return false;
    DatosConfirmar d;
    d.Insumos = insumos;
    d.Codigo = TxtFields[0].Texto;
    d.LblTitulo = QStringLiteral("El cambio en el Costo del Articulo ") + TxtFields[0].Texto.trimmed() +
                  QStringLiteral(" afecta el costo de los siguientes articulos:");
    d.pMonedaOriginal = QString::number(CmbMoneda.ListIndex + 1);
    hook(d);
    return d.HayDatos && d.gCancelo;
}

void ArticuloSuper::UtilVek1_click(const QString& Key)
{
    pCancelar = false;
    pAceptar = false;
    const QString k = Key.toUpper();
    try {
        if (Igual(k, QStringLiteral("Carga Rapida")) || Igual(k, QStringLiteral("CARGARAPIDA"))) {
            pasoComando([&] { CmdBaseMaestra_Click(); });
        } else if (Igual(k, QStringLiteral("NUEVO"))) {
            comandoNuevo(*this, [&] { Inicializa(); }, EsAlta, mBorrando, EsModificacion);
            seleccionaCodigo();
        } else if (Igual(k, QStringLiteral("BORRAR"))) {
            if (!confirmaBaja(QStringLiteral("ATENCION!")))
                return;
            const bool alta = EsAlta, modificacion = EsModificacion;
            if (comandoBorrar([&] { GrabaArticulo(); }, EsAlta, mBorrando, EsModificacion, mErrorGrabacion)) {
                pasoComando([&] { Inicializa(); });
                seleccionaCodigo();
            } else {
                // Nothing was deleted: the form holds the article as before.
                mBorrando = false;
                EsAlta = alta;
                EsModificacion = modificacion;
            }
        } else if (Igual(k, QStringLiteral("GRABAR"))) {
            pAceptar = true;
            Grabando = true;
            bool valido = false;
            mErrorGrabacion = false;
            pasoComando([&] { valido = DatosValidos(); });
            // A refused field is a save that did not land: the hidden callers read it here.
            if (!valido || ErrorValidacion)
                mErrorGrabacion = true;
            if (!mErrorGrabacion) {
                const bool cambioCosto = montoMostrado(Texto(QStringLiteral("Costo"))) != CostoValidado;
                // A refusal before the save leaves the article as typed, unsaved.
                bool rehusado = false;
                pasoComando([&] { rehusado = !ConfirmaNivelarGrupos(); });
                if (rehusado)
                    mErrorGrabacion = true;
                rehusado = rehusado || (cambioCosto && confirmaCosto(false));
                if (!rehusado) {
                    pasoComando([&] { GrabaArticulo(); });
                    // What landed is no typing to lose: leaving the form now asks nothing.
                    if (!mErrorGrabacion)
                        TomaMuestra();
                    // The composed articles follow a cost that landed, never a refused one.
                    if (cambioCosto && !mErrorGrabacion)
                        confirmaCosto(true);
                    if (pLlamadaInterna) {
                        pAceptar = true;
                        descarga();
                    } else if (mErrorGrabacion) {
                        // Nothing landed: the form keeps what the operator typed, for correction.
                    } else {
                        const bool nuevo = EsAlta;
                        pasoComando([&] { Inicializa(); });
                        if (nuevo)
                            pasoComando([&] { TxtFields[0].Texto = ModCodigos::BuscaCodigoLibre(0); });
                        seleccionaCodigo();
                        pAceptar = true;
                    }
                }
            }
            Grabando = false;
            Tab = TabDatosGenerales;
        } else if (Igual(k, QStringLiteral("PLANILLA"))) {
            pasoComando([&] {
                ExtPlanilla::MuestraPlanilla(QStringLiteral("SELECT * FROM vt_pl_articulos"), gDB().gConnString,
                                             QStringLiteral("Artículos"), QStringLiteral("Articulo"));
            });
        } else if (Igual(k, QStringLiteral("CONSULTAR"))) {
            pasoComando([&] { ConsultaCampo(); });
        } else if (Igual(k, QStringLiteral("REPORTE"))) {
            MsgBox(QStringLiteral("Opcion no habilitada!!"), MsgBoxStyle::Information | MsgBoxStyle::OKOnly,
                   QStringLiteral("Atencion"));
        } else if (Igual(k, QStringLiteral("CERRAR"))) {
            if (!ConfirmaAbandono())
                return;
            descarga();
            pCancelar = true;
            pAceptar = false;
            if (pLlamadaInterna)
                descarga();
        } else if (Igual(k, QStringLiteral("CANCELAR"))) {
            // Escape with typing held asks first, as leaving by any road does.
            if (!ConfirmaAbandono())
                return;
            if (pLlamadaInterna) {
                pAceptar = false;
                pCancelar = true;
                descarga();
            } else {
                pasoComando([&] { Inicializa(); });
                seleccionaCodigo();
                Grabando = false;
            }
        }
    } catch (const StepAbandoned&) {
        Grabando = false;
    }
}

QString ArticuloSuper::UpdatearListasP(const QString& IdArticulo, const QString& CodProvArt)
{
    return QStringLiteral("UPDATE V_MA_PRECIOS SET IDARTICULOPROVEEDOR = ") + Q(corta(CodProvArt, 25)) +
           QStringLiteral(" WHERE IDARTICULO = ") + Q(corta(IdArticulo, 25)) + QStringLiteral(" AND TIPOLISTA = 'C'");
}

// ---- entry checks and prices -----------------------------------------------------------------------------

// A price change on an existing article needs the operator's price right, and a price that the
// article's policy computes cannot be typed over; the sheet's hidden edits come through here too.
bool ArticuloSuper::preciosPermitidos()
{
    if (!EsModificacion || !HayFila(LrcsArticulo))
        return true;
    // What the operator changed is told by the row as shown, not as another station left it since.
    const Recordset& rs = HayFila(LrcsMostrado) ? *LrcsMostrado : *LrcsArticulo;
    // In draft mode the form shows the article's own draft row where it has one: a change is told
    // against that.
    RecordsetPtr borrador;
    if (pBorrador && !PuedeModificarPrecios)
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") +
                                 Q(rs.field(QStringLiteral("IdArticulo")).toString()) + QStringLiteral(" AND TIPOLISTA = 'B'"),
                             borrador, nullptr, 0, 1);
    bool cambio = !PuedeModificarPrecios && HayCambioPrecios(HayFila(borrador) ? *borrador : rs, true, 0);
    gDB().CierraRecordset(borrador);
    // The sale-list cells are prices as well (written to the lists, or to the draft).
    for (int i = 1; !PuedeModificarPrecios && !cambio && i < MSFlexGrid6.Rows() && MSFlexGrid6.Cols > 2; ++i) {
        if (MSFlexGrid6.TextMatrix(i, 0).isEmpty())
            continue;
        RecordsetPtr p;
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE ID = ") +
                                 num(MSFlexGrid6.TextMatrix(i, MSFlexGrid6.Cols - 1)),
                             p, nullptr, 0, 1, -1, true);
        cambio = HayFila(p) && HayCambioPrecios(*p, false, i);
        gDB().CierraRecordset(p);
    }
    if (cambio) {
        MsgBox(QString::fromLatin1(kSinPermiso), MsgBoxStyle::Information | MsgBoxStyle::OKOnly,
               QStringLiteral("ATENCION"));
        return false;
    }
    // With the cost as stored, a class the policy computes must keep its stored price.
    if (rs.hasField(QStringLiteral("Costo")) && montoMostrado(Texto(QStringLiteral("Costo"))) == monto(rs.field(QStringLiteral("Costo")))) {
        PoliticaEnabled();
        for (int k = 1; k <= 8; ++k) {
            const QString c = QStringLiteral("precio%1").arg(k);
            const Campo* campo = CampoDe(c);
            if (campo->Enabled || !rs.hasField(c) || rs.field(c).isNull())
                continue;
            if (montoMostrado(campo->Texto) != monto(rs.field(c))) {
                MsgBox(QStringLiteral("El precio ") + NOM_PCLASE[k - 1] +
                           QStringLiteral(" lo calcula la politica de precios ") + Texto(QStringLiteral("PoliticaPrecios")).trimmed() +
                           QStringLiteral(". El articulo no se grabo."),
                       MsgBoxStyle::Information | MsgBoxStyle::OKOnly, QStringLiteral("ATENCION"));
                return false;
            }
        }
    }
    return true;
}

// The supplier's list price worked back from the final price: taxes taken away, surcharges and
// discounts undone (the bonus discounts only while in force). The hidden price classes 4 to 8
// and the policy keep what the form holds: the sheet writes them, and emptying them here would
// wipe them at every save.
void ArticuloSuper::preparaPrecios()
{
    if (mBorrando)
        return;
    // The caption is the operator's text (FmtMoneda), read as the operator reads it.
    const Currency neto = ModFormato::ValorImporte(PrecioNeto);
    // A final price never worked out (the caption still 0) leaves the list price as it is.
    if (neto == Currency())
        return;
    const QString desde = Texto(QStringLiteral("FhDtoDesde")), hasta = Texto(QStringLiteral("FhDtoHasta"));
    bool bonificacion = false;
    if (Rt::IsDate(desde) && Rt::IsDate(hasta)) {
        const QDate d = Rt::CDate(desde).date(), h = Rt::CDate(hasta).date(), hoy = QDate::currentDate();
        bonificacion = h >= d && d <= hoy && h >= hoy;
    } else {
        bonificacion = desde.trimmed().isEmpty() && hasta.trimmed().isEmpty();
    }
    auto valor = [&](const char* campo) { return ModFormato::ValorImporte(Texto(QString::fromLatin1(campo))); };
    Currency n = neto - valor("Impuestos");
    for (const char* r : {"Rec3", "Rec2", "Rec1"}) {
        const Currency v = valor(r);
        if (v > Currency())
            n = Currency::fromDouble(n.toDouble() / (1.0 + v.toDouble() / 100.0));
    }
    QStringList descuentos{QStringLiteral("Dto9"), QStringLiteral("Dto8"), QStringLiteral("Dto7")};
    if (bonificacion)
        descuentos << QStringLiteral("Dto6") << QStringLiteral("Dto5") << QStringLiteral("Dto4");
    descuentos << QStringLiteral("Dto3") << QStringLiteral("Dto2") << QStringLiteral("Dto1");
    for (const QString& d : descuentos) {
        const Currency v = ModFormato::ValorImporte(Texto(d));
        if (v <= Currency())
            continue;
        if (v == Currency::fromInt(100))
            throw ProgramError(11, QStringLiteral("División por cero"), QStringLiteral("GrabaArticulo"));
        n = Currency::fromDouble((n * std::int64_t(100)).toDouble() / (100.0 - v.toDouble()));
    }
    // The list price the field shows already gives the net price shown: it stays as the operator
    // typed it. Worked back from the rounded net price it could differ in its last decimals (13
    // under 13 % discounts comes back as 12.99), a value the field never showed.
    const Currency cien = Currency::fromInt(100);
    const int dec = int(DecimalesArticulos);
    try {
        Currency adelante = ModFormato::ValorImporte(Texto(QStringLiteral("precio1")));
        for (auto it = descuentos.crbegin(); it != descuentos.crend(); ++it) {
            const Currency v = ModFormato::ValorImporte(Texto(*it));
            if (v > Currency())
                adelante = adelante * (cien - v) / cien;
        }
        for (const char* r : {"Rec1", "Rec2", "Rec3"}) {
            const Currency v = valor(r);
            if (v > Currency())
                adelante = adelante * (cien + v) / cien;
        }
        adelante += valor("Impuestos");
        if (ModFormato::FmtMoneda(adelante, dec) == ModFormato::FmtMoneda(neto, dec))
            return;
    } catch (const ProgramError& e) {
        // A list price whose discounts and surcharges go beyond what an amount holds gives no net
        // price at all, never the one shown: it is worked back from the net price below.
        if (e.number() != ErrNumber::Overflow)
            throw;
    }
    SetTexto(QStringLiteral("precio1"), ModFormato::FmtMoneda(n, dec, false, 0));
}

bool ArticuloSuper::HayCambioPrecios(const Recordset& rs, bool Articulo, int Fila) const
{
    if (Articulo) {
        auto distinto = [&](const QString& campo, const QString& col, bool texto) {
            return difiere(*this, columna(rs, col), campo, texto);
        };
        if (distinto(QStringLiteral("costo"), QStringLiteral("Costo"), false))
            return true;
        for (int k = 1; k <= 8; ++k)
            if (distinto(QStringLiteral("precio%1").arg(k), QStringLiteral("precio%1").arg(k), false))
                return true;
        if (distinto(QStringLiteral("politicaprecios"), QStringLiteral("PoliticaPrecios"), true) ||
            distinto(QStringLiteral("utilidad"), QStringLiteral("Utilidad"), false))
            return true;
        for (int k = 1; k <= 5; ++k)
            if (distinto(QStringLiteral("dto%1").arg(k), QStringLiteral("Dto%1").arg(k), false))
                return true;
        for (int k = 1; k <= 3; ++k)
            if (distinto(QStringLiteral("rec%1").arg(k), QStringLiteral("Rec%1").arg(k), false))
                return true;
        // The cost panel's other percentages, where the form shows them.
        for (const char* c : {"Dto6", "Dto7", "Dto8", "Dto9", "PorcSeguro"})
            if (IndiceCampo(QString::fromLatin1(c)) >= 0 && rs.hasField(QString::fromLatin1(c)) &&
                !rs.field(QString::fromLatin1(c)).isNull() && distinto(QString::fromLatin1(c), QString::fromLatin1(c), false))
                return true;
        return distinto(QStringLiteral("Impuestos"), QStringLiteral("Impuestos"), false) ||
               distinto(QStringLiteral("TasaIva"), QStringLiteral("TasaIVA"), false);
    }
    const Grilla& g = MSFlexGrid6;
    auto importe = [&](int col, const QString& c) {
        return montoMostrado(g.TextMatrix(Fila, col)) != monto(gExtUtil().ValorCampo(columna(rs, c)));
    };
    auto texto = [&](int col, const QString& c) {
        return !Igual(g.TextMatrix(Fila, col).trimmed(), gExtUtil().ValorCampoTexto(columna(rs, c)).trimmed());
    };
    const QString clases[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerida, ClaseOferta};
    for (int i = 0; i < 4; ++i)
        if (importe(3 + i, QStringLiteral("precio") + clases[i].trimmed()))
            return true;
    if (texto(7, QStringLiteral("FhOfertaDesde")) || texto(8, QStringLiteral("FhOfertaHasta")))
        return true;
    // The layout of a split group has no quantity-discount columns.
    if (g.Cols < 16)
        return false;
    return importe(9, QStringLiteral("CantidadOf2")) || importe(10, QStringLiteral("precio9")) ||
           importe(11, QStringLiteral("CantidadOf3")) || importe(12, QStringLiteral("precio10"));
}

// Draft mode: the article's own prices go straight into its row.
void ArticuloSuper::preciosMaestro(Grabacion& g)
{
    // The article's own prices are staged as its draft row ("Lista Base"), as the sheet and the
    // standard form stage them: nothing of the article changes before the draft is applied.
    // The code as stored, blanks and all, so that the next save finds this row again.
    const QString codigo = LrcsArticulo && LrcsArticulo->isOpen() && !LrcsArticulo->eof()
                               ? LrcsArticulo->field(QStringLiteral("IdArticulo")).toString()
                               : g.codigo;
    RecordsetPtr rs;
    paso(*this, [&] {
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(codigo) +
                                 QStringLiteral(" AND TIPOLISTA = 'B'"),
                             rs, nullptr, 2, 3, -1, true);
    });
    QString idArticulo, idLista;
    paso(*this, [&] {
        auto asigna = filaParaEscribir(rs, QStringLiteral("El borrador de precios no esta abierto."));
        rs->setField(QStringLiteral("idLista"), QStringLiteral(""));
        asigna(QStringLiteral("Nombre"), QStringLiteral("Lista Base"));
        asigna(QStringLiteral("IdArticulo"), codigo);
        asignaPrecios(asigna, [&](const QString& campo) { return numeroTecleado(Texto(campo)); }, 5);
        // The cost panel's other percentages, where the draft keeps them.
        for (const char* c : {"Dto6", "Dto7", "Dto8", "Dto9", "PorcSeguro"}) {
            if (IndiceCampo(QString::fromLatin1(c)) < 0) continue;
            if (rs->hasField(QString::fromLatin1(c)))
                asigna(QString::fromLatin1(c), numeroTecleado(Texto(QString::fromLatin1(c))));
            else
                g.sinBorrador.insert(QString::fromLatin1(c).toLower());
        }
        rs->setField(QStringLiteral("PoliticaPrecios"), Texto(QStringLiteral("politicaprecios")));
        rs->setField(QStringLiteral("DESCRIPCIONARTICULO"), Texto(QStringLiteral("descripcion")));
        asigna(QStringLiteral("desdetrigger"), QStringLiteral("0"));
        asigna(QStringLiteral("Utilidad"), numeroTecleado(Texto(QStringLiteral("utilidad"))));
        asigna(QStringLiteral("TipoLista"), QStringLiteral("B"));
        asigna(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
        rs->update();
        idArticulo = rs->field(QStringLiteral("IdArticulo")).toString();
        idLista = rs->field(QStringLiteral("idLista")).toString();
    });
    gDB().CierraRecordset(rs);
    // Journalled with the save, as every staging is.
    const QString condicion = QStringLiteral("IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = 'B' AND idlista = ") +
                              Q(idLista);
    g.replicas.push_back([condicion] {
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(condicion));
    });
}

// Draft mode: every sale-list row whose prices changed becomes the list's draft row.
void ArticuloSuper::borradorListas(Grabacion& g)
{
    bool maestro = false;
    paso(*this, [&] { maestro = HayCambioPrecios(*LrcsArticulo, true, 0); });
    if (maestro)
        preciosMaestro(g);
    const int hasta = MSFlexGrid6.Rows() - 1;
    const int cols = MSFlexGrid6.Cols;
    const bool estandar = cols >= 16;
    for (int i = 1; i <= hasta; ++i) {
        if (MSFlexGrid6.TextMatrix(i, 0).isEmpty())
            continue;
        auto celda = [&](int c) { return MSFlexGrid6.TextMatrix(i, c); };
        RecordsetPtr p;
        paso(*this, [&] {
            gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE ID = ") + num(celda(cols - 1)), p,
                                 nullptr, 0, 1, -1, true);
        });
        bool cambio = false;
        if (HayFila(p))
            paso(*this, [&] { cambio = HayCambioPrecios(*p, false, i); });
        if (cambio) {
            // A group row stages the group (its marker is in the row-kind column).
            const QString tipo = Igual(celda(cols - 2).trimmed(), QStringLiteral("G")) ? QStringLiteral("G") : QStringLiteral("V");
            QString idArticulo, idLista;
            RecordsetPtr b;
            paso(*this, [&] {
                // Untrimmed: the stored form of the codes (a numeric code is right-aligned), so
                // that the next save finds this row again.
                idArticulo = p->field(QStringLiteral("IdArticulo")).toString();
                idLista = p->field(QStringLiteral("idLista")).toString();
                gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + Q(idArticulo) +
                                         QStringLiteral(" AND TIPOLISTA = ") + Q(tipo) + QStringLiteral(" AND idlista = ") +
                                         Q(idLista),
                                     b, nullptr, 2, 3, -1, true);
            });
            // The row's draft as the form read it, or, where it had none, the prices the row showed
            // (its list's, or its group's list's): a cell the operator changed that another station
            // staged since is asked before anything is written; a cell left as shown, or left to the
            // other station, keeps what is staged.
            const bool existia = HayFila(b);
            RegistroLeido& visto = LeidoBorrador[tipo + QLatin1Char('|') + idLista.trimmed()];
            const QStringList cargada = FilasListasLeidas.value(ClaveFilaListas(MSFlexGrid6, i));
            auto cambiada = [&](int c) { return c < 0 || !(c < cargada.size() && cargada[c] == celda(c)); };
            const QString clasesGrilla[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerida, ClaseOferta};
            // Each draft column the grid holds, by its grid column.
            QList<QPair<QString, int>> columnas{{QStringLiteral("Utilidad"), 2}, {QStringLiteral("FhOfertaDesde"), 7},
                                                {QStringLiteral("FhOfertaHasta"), 8}};
            for (int c = 0; c < 4; ++c)
                if (int(Rt::Val(clasesGrilla[c])) >= 1 && int(Rt::Val(clasesGrilla[c])) <= 8)
                    columnas.append({QStringLiteral("Precio") + clasesGrilla[c].trimmed(), 3 + c});
            if (estandar)
                columnas << qMakePair(QStringLiteral("CantidadOf2"), 9) << qMakePair(QStringLiteral("precio9"), 10)
                         << qMakePair(QStringLiteral("CantidadOf3"), 11) << qMakePair(QStringLiteral("precio10"), 12);
            auto columnaDe = [&](const QString& col) {
                for (const auto& c : columnas)
                    if (Igual(c.first, col))
                        return c.second;
                return -1;
            };
            auto suyo = [&](const QString& col) { return existia && (visto.Conservada(col) || !cambiada(columnaDe(col))); };
            if (existia) {
                if (!visto.Tomado()) {
                    const QString condicion = condicionBorrador(idArticulo, tipo, idLista);
                    const RegistroLeido vivo = tipo == QLatin1String("G") ? LeidoGrupos.value(ListasDelGrupo::Clave(celda(0), idLista))
                                                                        : LeidoListas.value(celda(cols - 1).trimmed());
                    for (const auto& c : columnas)
                        if (vivo.Conoce(c.first))
                            visto.TomaColumna(QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion, c.first, vivo.Leido(c.first));
                    visto.TomaColumna(QStringLiteral("V_MA_PRECIOS_BORRADOR"), condicion, QStringLiteral("NOMBRE"), celda(0));
                }
                QVector<ModSQL::ParCampoValor> pares;
                for (const auto& c : columnas) {
                    if (suyo(c.first))
                        continue;
                    const QString texto = celda(c.second).trimmed();
                    Currency importe;
                    pares.append({c.first, texto.isEmpty() ? QStringLiteral("Null")
                                           : c.first.startsWith(QLatin1String("Fh")) ? Q(texto)
                                           : ModFormato::LeeImporte(texto, importe) ? importe.toString() : Q(texto)});
                }
                // Another station's staging of one of them since is asked with the save's others.
                visto.Reune(pares);
            }
            paso(*this, [&] {
                auto asigna = filaParaEscribir(b, QStringLiteral("El borrador de precios no esta abierto."));
                asigna(QStringLiteral("idLista"), idLista);
                asigna(QStringLiteral("Nombre"), celda(0));
                asigna(QStringLiteral("IdArticulo"), idArticulo);
                asigna(QStringLiteral("Costo"), Texto(QStringLiteral("costo")));
                const QString clases[4] = {ClaseVenta, ClaseCompulsa, ClaseSugerida, ClaseOferta};
                for (int k = 1; k <= 8; ++k) {
                    bool enGrilla = false;
                    for (const QString& c : clases)
                        enGrilla = enGrilla || int(Rt::Val(c)) == k;
                    if (!enGrilla)
                        asigna(QStringLiteral("Precio%1").arg(k), textoColumna(*p, QStringLiteral("Precio%1").arg(k)));
                }
                for (int c = 0; c < 4; ++c)
                    if (int(Rt::Val(clases[c])) >= 1 && int(Rt::Val(clases[c])) <= 8 && !suyo(QStringLiteral("Precio") + clases[c].trimmed()))
                        asigna(QStringLiteral("Precio") + clases[c].trimmed(), celda(3 + c));
                if (!suyo(QStringLiteral("FhOfertaDesde")))
                    asigna(QStringLiteral("FhOfertaDesde"), celda(7).trimmed());
                if (!suyo(QStringLiteral("FhOfertaHasta")))
                    asigna(QStringLiteral("FhOfertaHasta"), celda(8).trimmed());
                asigna(QStringLiteral("DESCRIPCIONARTICULO"), textoColumna(*p, QStringLiteral("DESCRIPCIONARTICULO")));
                asigna(QStringLiteral("Impuestos"), numeroTecleado(Texto(QStringLiteral("Impuestos"))));
                asigna(QStringLiteral("TasaIVA"), numeroTecleado(Texto(QStringLiteral("TasaIva"))));
                // Where the grid does not show them, the list's own.
                for (const auto& [col, c] : {qMakePair(QStringLiteral("precio9"), 10), qMakePair(QStringLiteral("precio10"), 12),
                                             qMakePair(QStringLiteral("CantidadOf2"), 9), qMakePair(QStringLiteral("CantidadOf3"), 11)})
                    if (!estandar || !suyo(col))
                        asigna(col, estandar ? celda(c) : textoColumna(*p, col));
                asigna(QStringLiteral("desdetrigger"), QStringLiteral("0"));
                if (!suyo(QStringLiteral("Utilidad")))
                    asigna(QStringLiteral("Utilidad"), celda(2));
                asigna(QStringLiteral("TipoLista"), tipo);
                asigna(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
                b->update();
            });
            gDB().CierraRecordset(b);
            // Journalled with the save, as every staging is.
            {
                const QString condicion = QStringLiteral("IDARTICULO = ") + Q(idArticulo) + QStringLiteral(" AND TIPOLISTA = ") +
                                          Q(tipo) + QStringLiteral(" AND idlista = ") + Q(idLista);
                g.replicas.push_back([condicion] {
                    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                                     ModGruposEmp::ClaveCambio::Donde(condicion));
                });
            }
        }
        gDB().CierraRecordset(p);
    }
}

// ---- the article row -------------------------------------------------------------------------------------

void ArticuloSuper::sentenciaArticulo(Grabacion& g)
{
    const int pesable = IndiceCheck(QStringLiteral("PESABLE"));
    if (pesable >= 0 && ChkFields[pesable].Value == 1 && Texto(QStringLiteral("CodigoBarra")).trimmed().isEmpty())
        SetTexto(QStringLiteral("CodigoBarra"), conCeros(TxtFields[0].Texto, PosicionesCodigo));

    QString codigoEscrito = TxtFields[0].Texto.trimmed();
    // Draft mode: the article's prices went to its draft row (preciosMaestro).
    const bool preciosAlBorrador = EsModificacion && pBorrador;
    porCampo(*this, IndiceCampoActual, [&](auto&& f) { paso(*this, f); }, [&](Campo& c) {
        const QString df = c.DataField;
        auto es = [&](const char* n) { return Igual(df, QString::fromLatin1(n)); };
        if (es("Ubicacion_Habitual") || es("Largo") || sinColumnaArticulo(df) || (preciosAlBorrador && esColumnaDePrecio(df) && !g.sinBorrador.contains(df.trimmed().toLower())))
            return;
        if (es("IdArticulo")) {
            QString v = c.Texto.trimmed();
            if (EsAlta && RellenaCodigo && AnchoCodigo > 0)
                v = conCeros(v, AnchoCodigo);
            codigoEscrito = corta(v, 25);
            AgregaCampoSQL(QStringLiteral("IdArticulo"), codigoEscrito, kTexto, true);
        } else if (es("CuentaProveedor") || es("IdFamilia")) {
            const QString v = c.Texto.trimmed();
            AgregaCampoSQL(df, v.isEmpty() ? QStringLiteral("Null") : v, kTexto, false);
        } else if (es("TasaIVA")) {
            AgregaCampoSQL(df, TextoGuardado(c), kNumero, false);
        } else if (es("UMCB1") || es("UMCB2") || es("UMCB3") || es("UMCB4")) {
            AgregaCampoSQL(df, corta(c.Texto, 4), kTexto, false);
        } else if (es("CODIGOBARRA") || es("CODIGOBARRA1") || es("CODIGOBARRA2") || es("CODIGOBARRA3") ||
                   es("CODIGOBARRA4")) {
            AgregaCampoSQL(df, corta(c.Texto, 25), kTexto, false);
        } else if (es("CuentaContable")) {
            AgregaCampoSQL(df, c.Texto.trimmed().isEmpty() ? CuentaVentasDefecto : c.Texto, kTexto, false);
        } else if (es("CuentaContableC")) {
            AgregaCampoSQL(df, c.Texto.trimmed().isEmpty() ? CuentaComprasDefecto : c.Texto, kTexto, false);
        } else if (es("Procedencia")) {
            procedenciaEscrita(c, ChkProduccion == 1);
            AgregaCampoSQL(QStringLiteral("Procedencia"), c.Texto, kTexto, false);
        } else {
            if (es("Idunidad")) {
                if (c.Texto.trimmed().isEmpty())
                    c.Texto = QStringLiteral("1");
                else if (!gDB().ExisteEnTabla(QStringLiteral("v_Ta_unidad"), corta(c.Texto, 4), QStringLiteral("IdUnidad"),
                                              nullptr, 8, QString(), true))
                    c.Texto = Cfg(QStringLiteral("UNIDADDEMEDIDADEFAULT")).trimmed();
            }
            ModSQL::AgregaCampoSegunTipo(*LrcsArticulo, df, TextoGuardado(c), false);
        }
    });
    paso(*this, [&] { AgregaCampoSQL(QStringLiteral("Largo"), num(TxtDiasCaducidad), kTexto, false); });
    // The later phases key the rows by the code the row is written with.
    g.codigo = codigoEscrito;
    for (int i = 0; i < ChkFields.size(); ++i) {
        IndiceCampoActual = i;
        const Check& k = ChkFields[i];
        if (k.DataField.trimmed().isEmpty())
            continue;
        paso(*this, [&] {
            AgregaCampoSQL(k.DataField.trimmed(), k.Visible && k.Value != 0 ? QStringLiteral("1") : QStringLiteral("0"), kTexto, false);
        });
    }
    for (int f = 1; f < MSFlexGrid5.Rows(); ++f) {
        IndiceCampoActual = f;
        const QString nombre = MSFlexGrid5.TextMatrix(f, 0).trimmed();
        if (nombre.isEmpty())
            continue;
        paso(*this, [&] { agregaPersonalizado(*LrcsArticulo, nombre, MSFlexGrid5.TextMatrix(f, 1)); });
    }
    paso(*this, [&] {
        AgregaCampoSQL(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema.trimmed(), kTexto, false);
        AgregaCampoSQL(QStringLiteral("ActualizaCosto"), chkCosto == 1 ? QStringLiteral("1") : QStringLiteral("0"), kTexto, false);
        AgregaCampoSQL(QStringLiteral("InsumosPorPorcentaje"), ChkInsumosPorPorcentaje == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                       kTexto, false);
        const int talle = IndiceCheck(QStringLiteral("UsaTalle"));
        if (talle >= 0 && ChkFields[talle].Value == 1) {
            AgregaCampoSQL(QStringLiteral("TalleDefault"), textoCombo(dpdTalle).trimmed(), kTexto, false);
            AgregaCampoSQL(QStringLiteral("ColorDefault"), textoCombo(dpdColor).trimmed(), kTexto, false);
            AgregaCampoSQL(QStringLiteral("SexoDefault"), textoCombo(dpdSexo).right(1), kTexto, false);
        }
        if (CmbMonedaVisible)
            AgregaCampoSQL(QStringLiteral("Moneda"), corta(QString::number(CmbMoneda.ListIndex + 1), 4), kTexto, false);
    });
    paso(*this, [&] {
        g.costoNuevo = montoMostrado(Texto(QStringLiteral("costo")));
        if (g.costoNuevo != g.costoGuardado && !preciosAlBorrador)
            AgregaCampoSQL(QStringLiteral("FhUltimoCosto"), ahora(), kTexto, false);
        if (EsAlta)
            AgregaCampoSQL(QStringLiteral("FhAlta"), ahora(), kTexto, false);
    });
    const QString proveedor = Texto(QStringLiteral("CodigoArtProveedor")).trimmed();
    if (!Igual(proveedor, CodArtProveedorOriginal.trimmed())) {
        Sentencias << UpdatearListasP(g.codigo, proveedor);
        Sentencias << QString();
    }
    if (EsAlta || EsModificacion) {
        paso(*this, [&] {
            FilasGraba::sentenciaArticulo(Sentencias, TablaArticulos, EsModificacion, g.codigo, &Leido,
                                          [this](const QString& c) { return ColumnaTocada(c); });
        });
    }
}

// ---- satellite rows --------------------------------------------------------------------------------------

void ArticuloSuper::sentenciasCategorias(Grabacion& g)
{
    FilasGraba::sentenciasCategorias(Sentencias, g.codigo, CategoriasArticulo);
}

void ArticuloSuper::sentenciaEquivalencia(Grabacion& g, const QString& campoUnidad, const QString& coeficiente,
                                          bool conEspacios)
{
    const QString unidad = Texto(QStringLiteral("IdUnidad"));
    const QString otra = Texto(campoUnidad);
    if (Igual(unidad, otra) || otra.trimmed().isEmpty())
        return;
    const QString codigo = Q(corta(g.codigo, 25)), u = Q(corta(unidad, 4)), o = Q(corta(otra, 4));
    // The zero test reads the number the statement would carry.
    const QString numero = num(numeroTecleado(coeficiente));
    const QString coef = Rt::Val(numero) == 0 ? QStringLiteral("1") : numero;
    Sentencias << QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IDARTICULO = ") + codigo + QStringLiteral(" AND IDUNIDAD_EQUIV = ") +
                      u + QStringLiteral(" AND IDUNIDAD = ") + o;
    Sentencias << (conEspacios ? QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) ")
                               : QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) ")) +
                      QStringLiteral("VALUES (") + codigo + QStringLiteral(",") + u + QStringLiteral(",") + o +
                      QStringLiteral(",") + coef + QStringLiteral(")");
}

void ArticuloSuper::sentenciasEquivalencias(Grabacion& g)
{
    const QString unidades[3] = {QStringLiteral("UD_CPRA"), QStringLiteral("UD_STOCK"), QStringLiteral("UD_TTE")};
    for (int i = 0; i < 3; ++i)
        sentenciaEquivalencia(g, unidades[i], TxtCoeficiente.value(i).Texto, false);
    for (int s = 1; s <= 4; ++s) {
        QString coef;
        for (const Campo& c : txtCoefEAN)
            if (Igual(c.DataField, QStringLiteral("COEFEAN%1").arg(s)))
                coef = c.Texto;
        sentenciaEquivalencia(g, QStringLiteral("UMCB%1").arg(s), coef, true);
    }
    const QString codigo = Q(corta(g.codigo, 25)), u = Q(corta(Texto(QStringLiteral("IDUNIDAD")), 4));
    Sentencias << QStringLiteral("IF NOT EXISTS(SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = ") + codigo +
                      QStringLiteral(" AND IDUNIDAD = ") + u + QStringLiteral(" AND IDUNIDAD_EQUIV = ") + u +
                      QStringLiteral(" ) INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) VALUES (") +
                      codigo + QStringLiteral(",") + u + QStringLiteral(",") + u + QStringLiteral(",1)");
}

void ArticuloSuper::sentenciasInsumos(Grabacion& g)
{
    const QString codigo = Q(corta(g.codigo, 25));
    Sentencias << QStringLiteral("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = ") + codigo;
    const int componentes = MSFlexGrid2.Rows();
    for (int i = 1; i < componentes; ++i) {
        const QString insumo = MSFlexGrid2.TextMatrix(i, 0);
        const QString cantidad = MSFlexGrid2.TextMatrix(i, 3).trimmed();
        if (insumo.isEmpty() || montoMostrado(cantidad) <= Currency())
            continue;
        Sentencias << QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO,IDUNIDADinsumo,IDARTICULOINSUMO,CANTIDAD) VALUES (") +
                          codigo + QStringLiteral(",") + Q(corta(MSFlexGrid2.TextMatrix(i, 2).trimmed(), 4)) +
                          QStringLiteral(",") + Q(corta(insumo.trimmed(), 25)) + QStringLiteral(",") + numTecleado(cantidad) +
                          QStringLiteral(")");
    }
    Sentencias << QStringLiteral("DELETE FROM v_mA_insumostareas WHERE IDARTICULO = ") + codigo;
    const int tareas = MSFlexGrid4.Rows();
    for (int i = 1; i < tareas; ++i) {
        const QString tarea = MSFlexGrid4.TextMatrix(i, 0);
        if (tarea.isEmpty())
            continue;
        Sentencias << QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO,IDTAREA,DESCRIPCION,MINUTOS,SEGUNDOS) VALUES (") +
                          codigo + QStringLiteral(",") + Q(corta(tarea.trimmed(), 4)) + QStringLiteral(",") +
                          Q(MSFlexGrid4.TextMatrix(i, 1).trimmed()) + QStringLiteral(",") +
                          numTecleado(MSFlexGrid4.TextMatrix(i, 2).trimmed()) + QStringLiteral(",") +
                          num(MSFlexGrid4.TextMatrix(i, 3).trimmed()) + QStringLiteral(")");
    }
}

void ArticuloSuper::sentenciasCompartidas(Grabacion& g)
{
    equivalenciasCompartidas(*this, Sentencias, corta(g.codigo, 25), EsAlta, EsModificacion, UnidadOriginal, false,
                             [&](auto&& f) { paso(*this, f); });
}

void ArticuloSuper::sentenciasListas(Grabacion& g)
{
    if (!ListasCargadas)
        return;
    const QString codigo = corta(g.codigo, 25);
    auto pasada = [&](const ListView& vista, const QString& lado) {
        const int items = vista.ListItems.size();
        for (int i = 0; i < items; ++i) {
            const ListView::Item& item = vista.ListItems[i];
            // Sub-item 1 is the list's name as shown, sub-item 2 its code.
            const QString nombre = item.SubItems.value(1), lista = item.SubItems.value(2);
            const QString condicion = QStringLiteral(" WHERE TIPOLISTA = ") + Q(lado) + QStringLiteral(" AND IDARTICULO = ") +
                                      Q(codigo) + QStringLiteral(" AND IDLISTA = ") + Q(lista);
            if (!item.Checked) {
                Sentencias << QStringLiteral("DELETE FROM V_MA_PRECIOS") + condicion;
                continue;
            }
            paso(*this, [&] {
                RecordsetPtr rs;
                gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS") + condicion, rs, nullptr, 0, 1, -1, true);
                const bool existe = HayFila(rs);
                gDB().CierraRecordset(rs);
                if (existe)
                    return;
                gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 ConIva FROM V_MA_PRECIOS WHERE TIPOLISTA = ") + Q(lado) +
                                         QStringLiteral(" AND IDLISTA = ") + Q(lista),
                                     rs, nullptr, 0, 1, -1, true);
                QString conIva = QStringLiteral("0");
                if (HayFila(rs)) {
                    const QVariant v = rs->field(QStringLiteral("ConIva"));
                    if (!v.isNull() && gExtUtil().ValorLong(v) != 0)
                        conIva = QStringLiteral("1");
                }
                gDB().CierraRecordset(rs);
                AgregaCampoSQL(QStringLiteral("IDLISTA"), corta(lista.trimmed(), 4), kTexto, true);
                AgregaCampoSQL(QStringLiteral("NOMBRE"), nombre, kTexto, false);
                AgregaCampoSQL(QStringLiteral("TIPOLISTA"), lado, kTexto, false);
                AgregaCampoSQL(QStringLiteral("ConIVA"), conIva, kNumero, false);
                if (Igual(lado, QStringLiteral("V")))
                    AgregaCampoSQL(QStringLiteral("ModificaPrecios"), QStringLiteral("0123"), kTexto, false);
                AgregaCampoSQL(QStringLiteral("IDARTICULO"), codigo, kTexto, false);
                camposListaPrecios(*this, 9);
                AgregaCampoSQL(QStringLiteral("IDARTICULOPROVEEDOR"), corta(Texto(QStringLiteral("CodigoArtProveedor")), 25), kTexto,
                               false);
                ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), false);
            });
        }
    };
    pasada(LvwCompras, QStringLiteral("C"));
    pasada(LvwVentas, QStringLiteral("V"));
}

// ---- the save ------------------------------------------------------------------------------------------

namespace {

// Runs a list as one script; the text that ran, or an empty text when it failed or had nothing.
QString correScript(const QStringList& sentencias, bool& error, long& nativo)
{
    QString script, descripcion;
    ModSQL::GActualizarDatoScript(sentencias, error, nativo, false, false, script, descripcion, true);
    return error ? QString() : script;
}

// The whole save lives in one transaction of the main connection; the script runs of its steps
// open nested levels inside it, and any failure rolls all of it back.
void deshace()
{
    DB_Dll& db = gDB();
    if (db.gCnn && db.gCnn->inTransaction())
        RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
}

// A step outside the scripts whose failure voids the save.
struct FalloPaso {
    QString descripcion;
};

} // namespace

bool ArticuloSuper::GrabaArticulo()
{
    Sentencias = QStringList{QString()};
    const QString codigo = CodigoArticulo();
    if (codigo.isEmpty()) {
        MsgBox(QStringLiteral("Debe informar el codigo"), MsgBoxStyle::Information | MsgBoxStyle::OKOnly, QStringLiteral("ATENCION"));
        return false;
    }
    if (EsAlta && gDB().ExisteEnTabla(QStringLiteral("v_ma_articulos"), TxtFields[0].Texto, QStringLiteral("IdArticulo"), nullptr, 8,
                                      QString(), true)) {
        EsAlta = false;
        EsModificacion = true;
        // The update is compared with, and typed by, the stored row of that article.
        gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + TablaArticulos + QStringLiteral(" WHERE IDARTICULO = ") + Q(codigo),
                             LrcsArticulo, nullptr, 0, 1, -1, true);
    }
    mErrorGrabacion = false;
    if (!EsAlta && !EsModificacion && mBorrando)
        return borraArticulo();
    // A code that was never accepted is no article: its rows are not rewritten from an empty form.
    if (!EsAlta && !EsModificacion)
        return false;
    // A value the database or a point of sale cannot hold is never written, however the field got it.
    // Class 2 holds the freight here, which may be below zero (a freight credited).
    const QString rechazo = RechazoDeCampos([](const QString& campo, ValorNumerico::Regla& regla) {
        if (Igual(campo, QStringLiteral("precio2"))) regla.negativo = true;
    });
    if (!rechazo.isEmpty()) {
        MsgBox(rechazo, MsgBoxStyle::Exclamation | MsgBoxStyle::OKOnly, QStringLiteral("ATENCION"));
        mErrorGrabacion = true;
        return false;
    }
    bool permitido = false;
    try {
        paso(*this, [&] { permitido = preciosPermitidos(); });
    } catch (const StepAbandoned&) {
        permitido = false;
    }
    if (!permitido) {
        mErrorGrabacion = true;
        return false;
    }

    IndiceCampoActual = 0;
    // What the save asks comes before its first write.
    try {
        paso(*this, [&] { preparaPrecios(); });
    } catch (const StepAbandoned&) {
        mErrorGrabacion = true;
        return false;
    }
    // A step that fails inside the save's transaction undoes it before its question; Retry runs
    // the save again from its start, Ignore runs it again without that step.
    bool grabado = false;
    int corridas = 0;
    const QStringList sentencias = Sentencias;
    const bool alta = EsAlta, modificacion = EsModificacion;
    // A column another station changed since the article was shown is asked once the save's
    // transaction is undone, and the save runs again with the answers.
    for (;;) {
        try {
            if (!RunWriteAction([&] {
                    if (corridas++ > 0) {
                        mErrorGrabacion = false;
                        Sentencias = sentencias;
                        EsAlta = alta;
                        EsModificacion = modificacion;
                    }
                    lecturas().Comienza();
                    grabado = grabaEnTransaccion(codigo);
                })) {
                mErrorGrabacion = true;
                return false;
            }
            if (grabado)
                asientaGrabado();
            return grabado;
        } catch (const RegistroLeido::Cambiado& c) {
            LecturasVentana l = lecturas();
            PreguntaCambiados(c, l, [this](const RegistroLeido::Conflicto& k) { return renglonListas(k); });
        }
    }
}

bool ArticuloSuper::grabaEnTransaccion(const QString& codigo)
{
    DB_Dll& db = gDB();
    Grabacion g;
    g.codigo = codigo;
    IndiceCampoActual = 0;
    try {
        if (!db.gCnn || !db.gCnn->isOpen())
            throw FalloPaso{QStringLiteral("No hay conexion con la base de datos.")};
        db.gCnn->beginTransaction();
        if (EsAlta) {
            AbrirRecordset(TablaArticulos);
        } else if (EsModificacion) {
            // The cost as this form read it (a new cost is the operator's, never another station's).
            paso(*this, [&] {
                g.costoGuardado = monto(gExtUtil().ValorCampo(Leido.Conoce(QStringLiteral("Costo")) ? Leido.Leido(QStringLiteral("Costo"))
                                                                                                  : columna(*LrcsArticulo, QStringLiteral("Costo"))));
            });
            if (pBorrador)
                borradorListas(g);
        }
        if (!LrcsArticulo || !LrcsArticulo->isOpen())
            throw FalloPaso{QStringLiteral("No se pudo leer la tabla de articulos.")};
        sentenciaArticulo(g);
        sentenciasCategorias(g);
        sentenciasEquivalencias(g);
        sentenciasInsumos(g);
        sentenciasCompartidas(g);
        sentenciasListas(g);

        bool error = false;
        long nativo = 0;
        correScript(Sentencias, error, nativo);
        if (error || !enTransaccion()) {
            mErrorGrabacion = true;
            if (nativo == NativeError::UniqueKey)
                mCodigoDuplicado = true;
            deshace();
            return false;
        }
        const QString articulos = textoReplica(Sentencias, false), precios = textoReplica(Sentencias, true);
        g.replicas.push_back([articulos] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_ARTICULOS"), articulos); });
        g.replicas.push_back([precios] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_precios"), precios); });

        despuesDeGrabar(g);
        if (mErrorGrabacion && !enTransaccion()) {
            deshace();
            return false;
        }
        // Another station's change of what this save writes is asked before anything lands.
        lecturas().Comprueba();
        // What the points of sale are to receive lands with the save, in its commit.
        for (const auto& r : g.replicas)
            r();
        try {
            db.gCnn->commitTransaction();
        } catch (const ProgramError& e) {
            throw FalloPaso{e.description()};
        }
    } catch (const StepAbandoned&) {
        mErrorGrabacion = true;
        deshace();
        return false;
    } catch (const FalloPaso& f) {
        mErrorGrabacion = true;
        deshace();
        MsgBox(f.descripcion + QStringLiteral("\r\nEl articulo no se grabo."), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly,
               QStringLiteral("Aviso al Operador!"));
        return false;
    } catch (...) {
        mErrorGrabacion = true;
        deshace();
        throw;
    }
    ArticuloGrabado = corta(g.codigo, 25);
    // A picture taken away with "Quitar" loses its files only now that the article landed.
    RunIgnoringErrors({[&] { BorraImagenesQuitadas(); }});
    return !mErrorGrabacion;
}

void ArticuloSuper::asientaGrabado()
{
    // What landed is the form's read now: the next save compares with it.
    lecturas().Asienta();
    Grilla& g = MSFlexGrid6;
    for (int r = 1; r < g.Rows(); ++r)
        FilasListasLeidas.insert(ClaveFilaListas(g, r), g.Filas[r]);
    m_origenesListas.clear();
}

void ArticuloSuper::despuesDeGrabar(Grabacion& g)
{
    DB_Dll& db = gDB();
    const QString codigo25 = corta(g.codigo, 25);
    auto sigue = [&](const QString& que) {
        if (!enTransaccion())
            throw FalloPaso{que};
    };

    // Image: only when the picture box holds a picture.
    if (!imglogo.isNull()) {
        paso(*this, [&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + TablaArticulos + QStringLiteral(" WHERE IDARTICULO = ") + Q(codigo25),
                              LrcsArticulo, nullptr, 2, 3, -1, true);
            if (HayFila(LrcsArticulo)) {
                const QString ruta = Texto(QStringLiteral("RutaImagen")).trimmed();
                if (!ruta.isEmpty()) {
                    QString guardado;
                    if (ModImagenesArticulo::GuardarImagenArticulo(CarpetaImagenes, ruta, g.codigo.trimmed(), false, guardado,
                                                                   true)) {
                        LrcsArticulo->setField(QStringLiteral("Imagen"), QVariant());
                        LrcsArticulo->setField(QStringLiteral("desdetrigger"), 1);
                        LrcsArticulo->setField(QStringLiteral("RutaImagen"), guardado);
                    }
                } else {
                    ModImagenesArticulo::BorrarImagenArticulo(CarpetaImagenes, g.codigo.trimmed(), 0);
                }
                LrcsArticulo->update();
                const QString clave = Q(codigo25);
                g.replicas.push_back([clave] {
                    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                                     ModGruposEmp::ClaveCambio::Valores({clave}));
                });
            }
            db.CierraRecordset(LrcsArticulo);
        });
    }

    // The sale-list rows' own script: a failure marks the save failed; what ran goes to the points of sale.
    auto corrida = [&](const QString& que) {
        bool error = false;
        long nativo = 0;
        const QString texto = correScript(Sentencias, error, nativo);
        if (error) {
            mErrorGrabacion = true;
            sigue(que);
        }
        if (!texto.trimmed().isEmpty())
            g.replicas.push_back([texto] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_ARTICULOS"), texto); });
    };
    const int filas = MSFlexGrid6.Rows();
    const int cols = MSFlexGrid6.Cols;
    // The sale-list rows again, with the cells as the form shows them.
    if (MSFlexGrid6Visible && FrmPreciosEnabled && !pBorrador && cols > 2 && (EsAlta || PuedeModificarPrecios)) {
        const bool porDescuento = Igual(Cfg(QStringLiteral("OfertaPorDescuento")).trimmed(), QStringLiteral("SI"));
        Sentencias = QStringList{QString()};
        const int ultima = qMin(12, cols - 4);
        // A list's cost is the article's: written where the operator changed that (the cells are
        // the ones changed).
        const RegistroLeido::Cambio costoSuyo = [this](const QString& c) -> std::optional<bool> {
            if (Igual(c, QStringLiteral("Costo")))
                return ColumnaTocada(QStringLiteral("Costo"));
            return std::nullopt;
        };
        for (int i = 1; i < filas; ++i) {
            if (MSFlexGrid6.TextMatrix(i, 0).trimmed().isEmpty())
                continue;
            paso(*this, [&] {
                ModSQL::gCamposSQL.clear();
                MSFlexGrid6.Row = i;
                // A group row levels its lists only in the cells the operator changed (asked before
                // the transaction where they differed); the others keep each list's own.
                const bool filaGrupo = Igual(MSFlexGrid6.TextMatrix(i, cols - 2).trimmed(), QStringLiteral("G"));
                const QStringList cargada = FilasListasLeidas.value(ClaveFilaListas(MSFlexGrid6, i));
                auto cambiada = [&](int c) { return !(c < cargada.size() && cargada[c] == MSFlexGrid6.TextMatrix(i, c)); };
                // The row's real mark-up, recomputed over a new cost, goes only with its sale price:
                // each list otherwise keeps its own.
                const int colVenta = ColGrid(NombreClaseVenta);
                for (int c = 1; c <= ultima; ++c) {
                    if (!cambiada(c))
                        continue;
                    if (filaGrupo && Igual(MSFlexGrid6.TextMatrix(0, c).trimmed(), QStringLiteral("MK REAL")) &&
                        (colVenta < 0 || !cambiada(colVenta)))
                        continue;
                    const QString titulo = MSFlexGrid6.TextMatrix(0, c);
                    QString campo = titulo;
                    if (porDescuento) {
                        if (Igual(titulo.trimmed(), QStringLiteral("Cant. 1")))
                            campo = QStringLiteral("CantidadOf2");
                        else if (Igual(titulo.trimmed(), QStringLiteral("Cant. 2")))
                            campo = QStringLiteral("CantidadOf3");
                        else if (Igual(titulo.trimmed(), QStringLiteral("% Desc. 1")))
                            campo = QStringLiteral("precio9");
                        else if (Igual(titulo.trimmed(), QStringLiteral("% Desc. 2")))
                            campo = QStringLiteral("precio10");
                    }
                    txtEditV.DataField = campo;
                    txtEditV.Texto = MSFlexGrid6.TextMatrix(i, c);
                    UpdateaCampo(txtEditV, ModSQL::gCamposSQL.isEmpty());
                }
                // A row with nothing to write gets no statement (every list took a new cost above).
                if (ModSQL::gCamposSQL.isEmpty())
                    return;
                ModSQL::gCamposSQL.append({QStringLiteral("DesdeTrigger"), QStringLiteral("0")});
                const bool grupo = Igual(MSFlexGrid6.TextMatrix(i, cols - 2).trimmed(), QStringLiteral("G"));
                const QString id = num(MSFlexGrid6.TextMatrix(i, cols - 1));
                Sentencias << QString();
                if (grupo) {
                    RecordsetPtr rs;
                    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE GRUPO = ") + Q(MSFlexGrid6.TextMatrix(i, 0)) +
                                          QStringLiteral(" AND TIPOLISTA = 'V'"),
                                      rs, nullptr, 0, 1, -1, true);
                    // Each list takes what changed there, and none another station changed since the
                    // row was shown (inside the save's transaction).
                    if (HayFila(rs))
                        ListasDelGrupo::SentenciasDelGrupo(*rs, Q(codigo25), MSFlexGrid6.TextMatrix(i, 0), LeidoGrupos, ModSQL::gCamposSQL,
                                                           Sentencias, costoSuyo);
                    ModSQL::gCamposSQL.clear();
                    db.CierraRecordset(rs);
                } else {
                    // Inside the save's transaction: the cells changed, and none another station
                    // changed since the lists were read.
                    if (const auto leido = LeidoListas.constFind(MSFlexGrid6.TextMatrix(i, cols - 1).trimmed());
                        leido != LeidoListas.constEnd())
                        leido->Prepara(ModSQL::gCamposSQL, costoSuyo);
                    ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), true,
                                             QStringLiteral(" Where Id = ") + id, false);
                }
            });
        }
        corrida(QStringLiteral("No se pudieron grabar las listas de venta."));
    }

    // The cost in every sale list, each list's margin over the price it holds now, and the
    // supplier's purchase rows. A cost staged in the draft reaches no list before it is applied;
    // an unchanged cost only where the supplier is this operator's change.
    const bool proveedor = ColumnaTocada(QStringLiteral("CuentaProveedor")).value_or(true) ||
                           ColumnaTocada(QStringLiteral("CodigoArtProveedor")).value_or(true);
    if (!(EsModificacion && pBorrador) && (!EsModificacion || g.costoNuevo != g.costoGuardado || proveedor))
        paso(*this, [&] {
            costoGuardado(*this, codigo25, g.costoNuevo, EsAlta || g.costoGuardado != g.costoNuevo, int(Rt::Val(ClaseVenta)),
                          int(DecimalesArticulos), g.replicas);
        });
    sigue(QStringLiteral("No se pudo registrar el costo en la lista del proveedor."));

    // Draft mode: only the theoretical mark-ups reach the price rows.
    if (pBorrador && cols > 1) {
        Sentencias = QStringList{QString()};
        for (int i = 1; i < filas; ++i) {
            if (MSFlexGrid6.TextMatrix(i, 0).trimmed().isEmpty())
                continue;
            paso(*this, [&] {
                ModSQL::gCamposSQL.clear();
                MSFlexGrid6.Row = i;
                txtEditV.DataField = MSFlexGrid6.TextMatrix(0, 1);
                txtEditV.Texto = MSFlexGrid6.TextMatrix(i, 1);
                UpdateaCampo(txtEditV, true);
                if (ModSQL::gCamposSQL.isEmpty())
                    return;
                ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, Sentencias, QStringLiteral("V_MA_PRECIOS"), true,
                                         QStringLiteral(" Where Id = ") + num(MSFlexGrid6.TextMatrix(i, cols - 1)), false);
            });
        }
        corrida(QStringLiteral("No se pudieron grabar los markup de las listas."));
    }

    // The picture changed since the article was shown.
    if (ImagenModificada) {
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET ModificoImagen = '1' WHERE IDARTICULO = ") + Q(codigo25));
        if (db.FalloUltimaSentencia)
            throw FalloPaso{db.UltimoError.description()};
        sigue(QStringLiteral("No se pudo marcar la imagen del articulo."));
    }
}
