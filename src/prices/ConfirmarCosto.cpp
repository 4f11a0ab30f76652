/*
 * Drives a cost confirmation in two modes: quotations that use a changed article, or articles
 * composed from it. Activation fits the opener's code to 25 characters, searches, and fills a list
 * that runs parallel to the recordset unless every composition level is asked for. Authorising
 * then either walks that recordset, recomputing each quotation and writing it with its article in
 * one transaction, or hands the codes to the shared cost roll-up. Steps run through
 * RunTreatedStep, and StepAbandoned ends the action under way without closing the dialog. The
 * outcome is left in public flags and fields for the window to read.
 */
#include "ConfirmarCosto.h"

#include <QObject>
#include <QProgressBar>
#include <QSet>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModCotizacion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "MontoEscalado.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
ExtUtil& Util() { return gExtUtil(); }

bool NivelesInsumos()
{
    // Any other value, a blank one included, means that only the first level of compositions is
    // listed and passed on.
    return ModConfiguracion::Cfg(QStringLiteral("ActualizaNivelesInsumos")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// An amount rounded to the configured decimals, halves to even.
Currency Redondeo(const Currency& c) { return Util().ValorCurrency(ModFormato::FmtMoneda(c, -1, false, 0)); }

ConfirmarCosto::ImporteListaHook& HookImporte()
{
    // Created on first use and shared by the whole process. It is returned by reference so that
    // SetImporteListaHook can swap it in place; while it is empty, the built-in lookup runs.
    static ConfirmarCosto::ImporteListaHook h;
    return h;
}

} // namespace

int ConfirmarCosto::trata(const ProgramError& e) { return Util().TratamientoErrores(e); }

QString ConfirmarCosto::SentenciaInsumos(const QString& codigo)
{
    // The statement goes one step up: from an input to the articles that contain it. Articles
    // without ActualizaCosto = 1 are left out, so BuscaInsumos neither lists them nor climbs past
    // them.
    return QStringLiteral("SELECT v_ma_insumos.*, ") +
           QStringLiteral("V_MA_ARTICULOS.DESCRIPCION AS Descripcion, V_MA_ARTICULOS.COSTO AS Costo ") +
           QStringLiteral("FROM V_MA_INSUMOS INNER JOIN ") + QStringLiteral("V_MA_ARTICULOS ON ") +
           QStringLiteral("V_MA_INSUMOS.IdArticulo = V_MA_Articulos.IDARTICULO") +
           QStringLiteral(" where V_MA_INSUMOS.idarticuloINSUMO = ") + Q(codigo) +
           QStringLiteral(" and v_ma_articulos.ActualizaCosto = 1");
}

// ---- load and search ---------------------------------------------------------------------------------

void ConfirmarCosto::Form_Load()
{
    // Form_Activate absorbs an abandoned step, so the cancel flag is cleared even when the search
    // was given up.
    Form_Activate();
    gCancelo = false;
}

void ConfirmarCosto::Form_Activate()
{
    // The searches only ever raise this flag, so it must be lowered before each one; otherwise a
    // dialog that was empty once would stay hidden.
    Oculto = false;
    try {
        // Must come before either search, since both build their SQL from CodigoArticulo.
        RunTreatedStep([this](const ProgramError& e) { return trata(e); },
                       [this] { CodigoArticulo = Util().LimitaLargo(CodigoFormulario, 25); });
        if (!Insumos)
            buscaCotizaciones();
        else
            buscaCompuestos();
    } catch (const StepAbandoned&) {
    }
}

void ConfirmarCosto::buscaCotizaciones()
{
    auto t = [this](const ProgramError& e) { return trata(e); };
    RunTreatedStep(t, [this] {
        // The article may stand in any of ten item columns. One statement with OR returns a
        // quotation once even when several of its columns match, so it is not recomputed twice.
        const QString c = Q(CodigoArticulo);
        const QString sql = QStringLiteral("Select * from v_mv_cotizar where Cot_Material= ") + c +
                            QStringLiteral(" or Cot_CodImpresion= ") + c + QStringLiteral(" or Cot_Extrusion= ") + c +
                            QStringLiteral(" or Cot_Otros1= ") + c + QStringLiteral(" or Cot_Otros2= ") + c +
                            QStringLiteral(" or Cot_Otros3= ") + c + QStringLiteral(" or Cot_Otros4= ") + c +
                            QStringLiteral(" or Cot_Otros5= ") + c + QStringLiteral(" or Cot_Otros6= ") + c +
                            QStringLiteral(" or Cot_Otros7= ") + c;
        // The recordset stays open after the search: Totaliza_Cotizar later sets fields on its
        // current row and autorizaCotizaciones saves them.
        Db().AbrirRecordset(sql, RsActualizar, nullptr, 2, 3, -1, true);
    });
    // The null and open checks come first because a treated step may return without having opened
    // anything. bof right after opening means there are no rows.
    if (!RsActualizar || !RsActualizar->isOpen() || RsActualizar->bof()) {
        Oculto = true;
        HayDatos = false;
        return;
    }
    HayDatos = true;
    // LlenaLista appends, so without this clearing a second activation would list everything
    // twice.
    RunTreatedStep(t, [this] { InicializaLista(); });
    RunTreatedStep(t, [this] { LlenaLista(QString()); });
}

void ConfirmarCosto::buscaCompuestos()
{
    auto t = [this](const ProgramError& e) { return trata(e); };
    RunTreatedStep(t, [this] { Db().AbrirRecordset(SentenciaInsumos(CodigoArticulo), RsActualizar, nullptr, 0, 1, -1, true); });
    if (!RsActualizar || !RsActualizar->isOpen() || RsActualizar->bof()) {
        Oculto = true;
        HayDatos = false;
        return;
    }
    // With every level asked for, the open recordset only shows that there is something to
    // confirm. BuscaInsumos runs the same statement again and collects the codes itself.
    if (NivelesInsumos()) {
        QString finales;
        RunTreatedStep(t, [&] { BuscaInsumos(SentenciaInsumos(CodigoArticulo), finales); });
        HayDatos = true;
        RunTreatedStep(t, [this] { InicializaLista(); });
        RunTreatedStep(t, [&] { LlenaLista(finales); });
    } else {
        HayDatos = true;
        RunTreatedStep(t, [this] { InicializaLista(); });
        RunTreatedStep(t, [this] { LlenaLista(QString()); });
    }
}

void ConfirmarCosto::BuscaInsumos(const QString& sql, QString& Finales)
{
    // Climbs breadth first, one level per turn of the outer loop. If P goes into A and B, and both
    // go into C, the first level is "A,B", the next "C,C", and the result "A,B,C,C"; C is searched
    // from once, finds nothing, and the loop ends.
    if (sql.isEmpty()) return;
    // The codes of one level, each preceded by ",".
    auto nivel = [](const QString& sentencia, QString& L) {
        RecordsetPtr rs;
        Db().AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
        for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext())
            L += QLatin1Char(',') + Util().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo"))).trimmed();
        Db().CierraRecordset(rs);
    };
    QString L;
    nivel(sql, L);
    if (L.startsWith(QLatin1Char(','))) L.remove(0, 1);
    // Overwrites whatever the caller passed in; the later levels are appended to it.
    Finales = L;
    // A composition that loops (an article that is, through others, an input of itself) would
    // keep the search going for ever: a code is searched from once only, though it is listed
    // each time a path reaches it.
    QSet<QString> buscados;
    // The starting article counts as searched already, so a composition leading back to it does
    // not start over.
    buscados.insert(CodigoArticulo.trimmed().toUpper());
    while (!L.isEmpty()) {
        // The comma is the only separator between codes, so this relies on codes that hold none.
        const QStringList elementos = L.split(QLatin1Char(','));
        L.clear();
        for (const QString& e : elementos) {
            // The key ignores case and outer spaces, so "ab1 " and "AB1" count as one article. The
            // search itself uses the code as it was read.
            const QString clave = e.trimmed().toUpper();
            if (clave.isEmpty() || buscados.contains(clave)) continue;
            buscados.insert(clave);
            nivel(SentenciaInsumos(Util().LimitaLargo(e, 25)), L);
        }
        // Leaves before the append below, which would otherwise put a trailing comma on the
        // result.
        if (L.isEmpty()) break;
        if (L.startsWith(QLatin1Char(','))) L.remove(0, 1);
        // A blank code at the end of a level leaves a comma behind: ",A," becomes "A,", and here
        // "A".
        if (L.endsWith(QLatin1Char(','))) L.chop(1);
        Finales += QLatin1Char(',') + L;
    }
}

void ConfirmarCosto::InicializaLista() { LvwActualizar.clear(); }

void ConfirmarCosto::LlenaLista(const QString& codigos)
{
    auto descripcion = [](const QString& codigo) {
        return Db()
            .DatosTabla(QStringLiteral("V_Ma_Articulos"), Util().LimitaLargo(codigo, 25), QStringLiteral("Descripcion"),
                        QStringLiteral("IdArticulo"), 8, QString(), true, false)
            .toString();
    };
    if (!codigos.isEmpty()) {
        // A code repeated in the text gets a line each time it appears.
        for (const QString& e : codigos.split(QLatin1Char(','))) LvwActualizar.push_back({e, descripcion(e)});
        return;
    }
    if (!RsActualizar || !RsActualizar->isOpen() || RsActualizar->bof()) return;
    // Adds one line per row in recordset order. autorizaCotizaciones depends on this: it pairs
    // line i with the i-th row.
    for (RsActualizar->moveFirst(); !RsActualizar->eof(); RsActualizar->moveNext()) {
        const QString codigo = Util().ValorCampoTexto(RsActualizar->field(QStringLiteral("IdArticulo")));
        LvwActualizar.push_back({codigo, descripcion(codigo)});
    }
    RsActualizar->moveFirst();
}

// ---- the update ----------------------------------------------------------------------------------------

void ConfirmarCosto::progreso(int valor)
{
    // Kept even when there is no window or no bar, so the value can still be read from here.
    PBValor = valor;
    if (!Formulario) return;
    auto* barra = Formulario->findChild<QProgressBar*>(QStringLiteral("PBActualizando"));
    if (!barra) return;
    // The range goes first because QProgressBar ignores a value outside its current range.
    barra->setRange(PBMinimo, PBMaximo);
    barra->setValue(valor);
}

void ConfirmarCosto::cmdAutorizar_Click()
{
    auto t = [this](const ProgramError& e) { return trata(e); };
    try {
        // Only quotation mode honours SoloAutorizar. It leaves with the flags set and nothing
        // written; composition mode goes on to the roll-up regardless.
        if (SoloAutorizar && !Insumos) {
            // The quotations are recomputed once the article holds its new cost.
            Autorizado = true;
            gCancelo = false;
            Descargado = true;
            return;
        }
        if (Insumos) {
            // A roll-up the database refused has left nothing and told why: no success notice.
            if (!autorizaCompuestos())
                return;
        } else {
            // An abandoned step leaves this call by exception, so the notice and the closing flags
            // below are reached only if it returns normally.
            autorizaCotizaciones();
        }
        RunTreatedStep(t, [] {
            MsgBox(QStringLiteral("Actualizanción Finalizada!!!"), MsgBoxStyle::Information,
                   QStringLiteral("Aviso al Usuario"));
        });
        gCancelo = false;
        Autorizado = true;
        Descargado = true;
    } catch (const StepAbandoned&) {
        // The dialog stays open; what was written is kept.
    }
}

bool ConfirmarCosto::autorizaCompuestos()
{
    // The article's composed articles and, with every level asked for, those of each one listed:
    // one action, landing whole or not at all.
    QStringList insumos{CodigoFormulario};
    // With the form on P and lines A and C, the roll-up receives P, A, C when every level is asked
    // for, and P alone otherwise.
    if (NivelesInsumos())
        for (const Linea& l : LvwActualizar) insumos << l.Codigo;
    return RT_ARTICULOS::ActualizaCostoCompuestos(Formulario, insumos, pMonedaOriginal);
}

void ConfirmarCosto::autorizaCotizaciones()
{
    auto t = [this](const ProgramError& e) { return trata(e); };
    PBMinimo = 1;
    PBMaximo = 100;
    RunTreatedStep(t, [this] {
        // Thrown inside the step so that a missing recordset reaches the error treatment instead
        // of being dereferenced.
        if (!RsActualizar) throw ProgramError(91, QStringLiteral("Object variable not set"), QStringLiteral("FrmConfirmar"));
        RsActualizar->moveFirst();
    });
    // The list sets the number of turns while the recordset advances beside it, so the two must
    // not be changed separately between the search and the update.
    const int n = LvwActualizar.size();
    for (int i = 1; i <= n; ++i) {
        // The quotation's row and its article land together: a refusal of either leaves both as
        // they were and goes to the error treatment (a retry recomputes and writes both again).
        RunTreatedStep(t, [&] {
            // Must run before the SQL is built: it sets CostoCotizacion and PrecioCotizacion for
            // this row and leaves the row's new values pending.
            Totaliza_Cotizar();
            const QString sql =
                QStringLiteral("UPDATE v_ma_articulos SET costo = ") +
                DB_Dll::SQLValue(ModFormato::FmtMoneda(CostoCotizacion, -1, false, 0), QStringLiteral("@")) +
                QStringLiteral(" , precio1= ") +
                DB_Dll::SQLValue(ModFormato::FmtMoneda(PrecioCotizacion, -1, false, 0), QStringLiteral("@")) +
                QStringLiteral(", usuario = ") + Q(ModGlobal::gUsuarioSistema) + QStringLiteral("  WHERE idarticulo= ") +
                Q(Util().LimitaLargo(LvwActualizar[i - 1].Codigo, 25));
            DbProvider* cnn = Db().gCnn.get();
            if (!cnn || !cnn->isOpen()) {
                // Drops the values Totaliza_Cotizar left pending, so that a retry starts from the
                // row as it was read.
                RsActualizar->cancelUpdate();
                throw ProgramError(3709, QStringLiteral("La conexion no se puede usar para esta operacion: esta cerrada o no es valida."),
                                   QStringLiteral("FrmConfirmar"));
            }
            try {
                cnn->beginTransaction();
                cnn->execute(sql);
                // Written last: a refused row write undoes its own pending values.
                RsActualizar->update();
                cnn->commitTransaction();
            } catch (const ProgramError&) {
                RsActualizar->cancelUpdate();
                try {
                    // The transaction may never have begun or may already have ended, so it is
                    // checked first. A failing rollback is swallowed to keep the first error as
                    // the one reported.
                    if (cnn->inTransaction()) cnn->rollbackTransaction();
                } catch (const ProgramError&) {
                }
                // Rethrows the original error to RunTreatedStep, which applies the treatment's
                // answer.
                throw;
            }
        });
        // Three lines give 33, 66 and 100. The product is taken in 64 bits so that a long list
        // cannot overflow it.
        progreso(int(qint64(i) * 100 / n));
        // Keeps the row in step with the next list line, and is a step of its own so that its
        // failure does not repeat the write.
        RunTreatedStep(t, [this] { RsActualizar->moveNext(); });
    }
}

void ConfirmarCosto::cmdCancelar_Click()
{
    // Any answer but Yes leaves the dialog open and its flags untouched.
    if (MsgBox(QStringLiteral("Si no autoriza, los cambios realizados no se aplicaran. ¿Continuar?"),
               MsgBoxStyle::Critical | MsgBoxStyle::YesNo, QStringLiteral("Aviso al Operador")) != MsgBoxResult::Yes)
        return;
    gCancelo = true;
    MsgBox(QStringLiteral("Grabación Cancelada"), MsgBoxStyle::Information, QStringLiteral("Aviso al Operador"));
    Descargado = true;
}

// ---- quotation totals ----------------------------------------------------------------------------------

void ConfirmarCosto::Totaliza_Cotizar()
{
    // The recordset must be open and on a row. The setField calls below leave values pending; the
    // caller saves or cancels them.
    Recordset& rs = *RsActualizar;
    auto num = [&](const char* campo) { return Util().ValorCurrency(rs.field(QString::fromLatin1(campo))); };
    auto texto = [&](const char* campo) { return Util().ValorCampoTexto(rs.field(QString::fromLatin1(campo))); };

    // The default is stored in the member, so the following quotations use it too.
    if (pMonedaOriginal.trimmed().isEmpty()) pMonedaOriginal = QStringLiteral("1");
    // With 50, 70, 100 and 0.92 the product is 322000, and W is 32.2.
    const Currency W = MontoEscalado::ProductoSobre({num("Cot_Ancho") * num("Cot_Largo") * num("Cot_micrones") * num("Cot_Pesoesp")}, 10000);
    const QString lista = texto("cot_lista");
    Currency M = MontoEscalado::NumeroInicial(ModConfiguracion::Cfg(QStringLiteral("CotizarCostoImpresionMts")));
    // M divides the printing price and items 3 and 4 below, so it must not be zero.
    if (M.isZero()) M = Currency::fromInt(1);
    // A length of 50 and 1000 bags give 500.
    const Currency Mt = Redondeo(MontoEscalado::ProductoSobre({num("Cot_Largo"), num("Cot_Bolsas")}, 100));

    const QVariant fecha = rs.field(QStringLiteral("Cot_fecha"));
    // Class 0 asks for the cost column, at the quotation's own date and in the opener's currency.
    auto precio = [&](const char* campo) {
        return ImporteLista(lista, 0, texto(campo), fecha.toString(), pMonedaOriginal);
    };
    const Currency Pmat = precio("Cot_Material");
    const Currency Pimp = precio("Cot_CodImpresion");
    const Currency Pext = precio("Cot_Extrusion");
    // Element 0 stays unused so that each index matches the number in its Cot_Otros column.
    Currency P[8];
    for (int i = 1; i <= 7; ++i) P[i] = precio(QStringLiteral("Cot_Otros%1").arg(i).toLatin1().constData());

    Currency Mat = Redondeo(Pmat * W);
    Currency Col;
    // Shares and per-metre figures are taken exactly and rounded once to four decimals.
    const Currency colorPor = MontoEscalado::NumeroInicial(texto("cot_colorpor"));
    // The colour share replaces part of the material. With Mat 200 and a share of 5, Mat drops to
    // 190; with W 32.2 and a value per kilo of 10, Col is 322 × 5 / 100 = 16.1. A share of zero or
    // less leaves Mat whole and Col at zero.
    if (colorPor > Currency()) {
        Mat = Mat - MontoEscalado::ProductoSobre({Mat, colorPor}, 100);
        Col = MontoEscalado::ProductoSobre({W * num("Cot_ColorValorKg"), num("cot_colorpor")}, 100);
    }
    const Currency Ext = Redondeo(Pext * W);
    const Currency O1 = P[1] * W;
    const Currency O2 = P[2] * W;
    // This field and the two after it store the unit prices, not the amounts multiplied by W.
    rs.setField(QStringLiteral("Cot_CostoExtrusion"), Pext.toVariant());
    rs.setField(QStringLiteral("cot_costootros1"), P[1].toVariant());
    rs.setField(QStringLiteral("cot_costootros2"), P[2].toVariant());
    const Currency F = Redondeo(Mat + Ext + Col + O1 + O2);

    // A price of 30 with M at 1000 gives 0.03, which times an Mt of 500 makes 15.
    const Currency Imp1 = Pimp / M;
    const Currency Q3 = P[3] / M;
    const Currency Q4 = P[4] / M;
    const Currency Imp = Imp1 * Mt;
    const Currency O3 = Q3 * Mt;
    const Currency O4 = Q4 * Mt;
    rs.setField(QStringLiteral("cot_costoimp"), Imp1.toVariant());
    Currency F2;
    if (MontoEscalado::NumeroInicial(texto("cot_caras")) == Currency::fromInt(2)) {
        // With Imp 15 and a percentage of 50, the second face costs 15 + 7.5 = 22.5. For any other
        // number of faces F2 stays zero.
        const Currency PI = MontoEscalado::NumeroInicial(ModConfiguracion::Cfg(QStringLiteral("cotizarporcentajeimpresion")));
        F2 = Imp + MontoEscalado::ProductoSobre({Imp, PI}, 100);
    }
    rs.setField(QStringLiteral("cot_costoimpresion"), Redondeo(Imp + F2 + O3 + O4).toVariant());

    const Currency O5 = P[5] * num("Cot_Cant5");
    const Currency O6 = P[6] * num("Cot_Cant6");
    const Currency O7 = P[7] * num("Cot_Cant7");
    rs.setField(QStringLiteral("cot_CostoOtros5"), P[5].toVariant());
    rs.setField(QStringLiteral("cot_CostoOtros6"), P[6].toVariant());
    rs.setField(QStringLiteral("cot_CostoOtros7"), P[7].toVariant());

    // The article's cost takes one face of printing; the second face and items 3 and 4 count
    // only in the stored printing total.
    const Currency Base = F + Imp + O5 + O6 + O7;
    // The surcharge comes first and the margin is taken on the result: a base of 200 with a
    // surcharge of 10 costs 220, and a margin of 25 makes the price 275.
    CostoCotizacion = Base + MontoEscalado::ProductoSobre({Base, MontoEscalado::NumeroInicial(texto("Cot_PorRecargo"))}, 100);
    const Currency U = num("Cot_porutilidad");
    // A margin of zero or less makes the price equal to the cost.
    PrecioCotizacion = U > Currency() ? CostoCotizacion + MontoEscalado::ProductoSobre({CostoCotizacion, U}, 100)
                                      : CostoCotizacion;
}

// ---- price of an item ------------------------------------------------------------------------------------

ConfirmarCosto::ImporteListaHook ConfirmarCosto::SetImporteListaHook(ImporteListaHook hook)
{
    // Returns the previous hook so that the caller can put it back later; passing an empty one
    // restores the built-in lookup.
    return std::exchange(HookImporte(), std::move(hook));
}

Currency ConfirmarCosto::ImporteLista(const QString& Lista, int Clase, const QString& Articulo, const QString& Fecha,
                                      const QString& Moneda)
{
    // An installed hook replaces everything below, including the checks for a blank article and a
    // class out of range, so it has to deal with those itself.
    if (HookImporte()) return HookImporte()(Lista, Clase, Articulo, Fecha, Moneda);
    // An item left blank has no price.
    if (Articulo.trimmed().isEmpty()) return Currency();
    // The class becomes part of a column name below, so only 0 to 8 may pass.
    if (Clase < 0 || Clase > 8) {
        MsgBox(QStringLiteral("La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"),
               MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
        return Currency();
    }
    const QString columna = Clase == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(Clase);
    const QString art = Util().LimitaLargo(Articulo, 25);
    RecordsetPtr ra;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(art), ra);
    if (!ra || !ra->isOpen() || ra->eof()) {
        Db().CierraRecordset(ra);
        MsgBox(QStringLiteral("El Articulo informado no existe!!!"), MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador"));
        return Currency();
    }
    Currency importe = Util().ValorCurrency(ra->field(columna));
    // A master row without a currency leaves this blank, and a blank currency means no conversion
    // at the end.
    QString monedaPrecio = ra->hasField(QStringLiteral("MONEDA")) ? Util().ValorCampoTexto(ra->field(QStringLiteral("MONEDA"))) : QString();
    Db().CierraRecordset(ra);

    const QString lista = Util().LimitaLargo(Lista, 4);
    // No list named: the article's own (base) prices.
    if (!lista.isEmpty()) {
        RecordsetPtr rp;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = ") + Q(lista) +
                                QStringLiteral(" AND TIPOLISTA = 'V' AND IDARTICULO = ") + Q(art),
                            rp);
        if (rp && rp->isOpen() && !rp->eof()) {
            // The list's row replaces both the amount and its currency. Without such a row, the
            // master's pair stands after the notice.
            importe = Util().ValorCurrency(rp->field(columna));
            monedaPrecio = Util().ValorCampoTexto(rp->field(QStringLiteral("IDMONEDA")));
        } else {
            MsgBox(QStringLiteral("El Articulo informado no existe en la lista de precios especificada, se tomaran los "
                                  "precios de la lista base"),
                   MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
        }
        Db().CierraRecordset(rp);
    }
    // Into the requested currency, through the local one.
    const QString destino = Moneda.trimmed().isEmpty() ? QStringLiteral("1") : Moneda.trimmed();
    monedaPrecio = monedaPrecio.trimmed();
    // A blank currency, "0", or the requested one itself needs no conversion, and no rates are
    // looked up.
    if (!monedaPrecio.isEmpty() && monedaPrecio != QLatin1String("0") && monedaPrecio != destino) {
        const Currency origen = ModCotizacion::Cotizacion(monedaPrecio, Fecha);
        const Currency hacia = ModCotizacion::Cotizacion(destino, Fecha);
        // An amount of 10 at a rate of 1000, asked for in a currency at 500, becomes 20. A target
        // rate of zero cannot divide, so the amount then stays in its own currency.
        if (!hacia.isZero()) importe = MontoEscalado::ProductoEntre(importe, origen, hacia);
    }
    return importe;
}
