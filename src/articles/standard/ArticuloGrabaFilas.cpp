/*
 * Turns what the article form holds into SQL statements, and finishes the stored row once they
 * have run. The steps called before the script (record, categories, equivalences, components,
 * shared equivalences, sale lists) write nothing themselves: they append to mSentencias, which
 * grabaEnTransaccion then executes as one script in its open transaction. grabaCompleta and
 * grabaComplementarios come after that script and write directly on the same connection, so a
 * rollback undoes them too. Columns are gathered in a list shared through ModSQL, so the statement
 * of one row must be built before the columns of the next are collected.
 */
#include "Articulo.h"
#include "ArticuloGrabaEstado.h"

#include <QDateTime>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/window/FilasGraba.h"

// The statements of the standard article form's save: the article record, its categories, unit
// equivalences, components, tasks, stock cost, shared equivalences and sale price rows; then the
// completion of the stored row and the closing writes.

using ModGlobal::gDB;
using ModSQL::AgregaCampoSQL;
using namespace FilasGraba;

namespace {

// Runs one step of the save with the form's error treatment. Unlike the helper of the same name
// that takes the save's state, it cancels no pending edit on mRegistro; it marks the form failed
// and reports the error with the column name of the field at IndiceCampoGraba. Steps should
// therefore keep that index current before they run.
template <class F> void paso(Articulo& a, F&& f)
{
    RunTreatedStep(
        [&](const ProgramError& e) {
            gExtUtil().EstableceEstado(0);
            a.mHayError = true;
            const int i = a.IndiceCampoGraba;
            // The index also counts checks, grid rows and documents in the loops below, so it can
            // lie past the end of TxtFields; in that case the error is reported without a column
            // name and no field takes the focus.
            const bool hay = i >= 0 && i < a.TxtFields.size();
            const int r = ModSQL::ErrorGrabacion(e, hay ? a.TxtFields[i].DataField : QString());
            // Focus moves to the field unless the answer was 3, 4 or 5. A failure while focusing
            // is ignored so that it cannot replace the error being treated.
            if (r != 3 && r != 4 && r != 5 && hay && a.Enfoca)
                RunIgnoringErrors({[&] { a.Enfoca(i); }});
            return r;
        },
        std::forward<F>(f), QStringLiteral("GrabaArticulo"));
}

} // namespace

// ---- the article record -------------------------------------------------------------------------------------

void Articulo::grabaRegistro(GrabaEstado& g)
{
    // A check the form does not have counts as unticked: a negative index gives 0, so the rules
    // below need no separate test for its presence.
    const auto check = [&](const char* df) {
        const int i = IndiceCheck(QString::fromLatin1(df));
        return i >= 0 ? ChkFields[i].Value : 0;
    };
    // The first conditional price lives in the measures of an article without sizes or measures.
    if (check("UsaTalle") == 0 && check("PideMedidas") == 0) {
        // These two assignments, and the barcode one below, must precede the field loop, because
        // the loop writes whatever text the fields hold when it reaches them.
        SetTexto(QStringLiteral("Ancho"), TxtCondicionMayor.trimmed());
        SetTexto(QStringLiteral("Espesor"), TxtCondicionClase.trimmed());
    }
    // A weighable article saved without a barcode gets its own code, filled with zeros to
    // mDigitosCodigoEAN digits. A barcode already typed is left alone.
    if (check("PESABLE") == 1 && Texto(QStringLiteral("CodigoBarra")).trimmed().isEmpty())
        SetTexto(QStringLiteral("CodigoBarra"), conCeros(TxtFields[0].Texto, mDigitosCodigoEAN));

    // Each field adds its column to the shared list through one branch, chosen by column name; the
    // final branch lets the column's type in mRegistro decide how the value is written. mRegistro
    // must therefore be open on the article table here, for a new article as well as for a
    // modified one.
    porCampo(*this, IndiceCampoGraba, [&](auto&& f) { paso(*this, f); }, [&](Campo& c) {
        const QString df = c.DataField;
        auto es = [&](const char* n) { return Igual(df, QString::fromLatin1(n)); };
        // Fields with no column name, or with one the article table lacks, would break the
        // statement. The Utl_P margins are not written as columns either: grabaMargenes uses them
        // earlier to find the price policy.
        if (df.trimmed().isEmpty() || sinColumnaArticulo(df) || df.startsWith(QLatin1String("Utl_P"), Qt::CaseInsensitive))
            return;
        // Staged in the price draft, not written (grabaBorrador).
        if (preciosAlBorrador() && esColumnaDePrecio(df))
            return;
        // Only a new code is filled to mAnchoCodigo; a modified article keeps the code as it
        // stands, since padding it would name another row. This is the one column in the loop
        // passed with true as its last argument, as IDLISTA is in grabaListasVenta.
        if (es("IdArticulo")) {
            QString v = c.Texto.trimmed();
            if (mAlta && mRellenarCodigo && mAnchoCodigo > 0)
                v = conCeros(v, mAnchoCodigo);
            AgregaCampoSQL(df, corta(v, 25), kTexto, true);
        } else if (es("CuentaProveedor") || es("IdFamilia")) {
            // A blank supplier account or family is passed as the word Null instead of an empty
            // text.
            const QString v = c.Texto.trimmed();
            AgregaCampoSQL(df, v.isEmpty() ? QStringLiteral("Null") : v, kTexto, false);
        } else if (es("TasaIVA")) {
            AgregaCampoSQL(df, TextoGuardado(c), kNumero, false);
        } else if (es("CuentaContable")) {
            // A blank account takes the form's default account, here and in the next branch, so
            // clearing the field does not store an empty account.
            AgregaCampoSQL(df, c.Texto.trimmed().isEmpty() ? mCuentaContableDefecto : c.Texto, kTexto, false);
        } else if (es("CuentaContableC")) {
            AgregaCampoSQL(df, c.Texto.trimmed().isEmpty() ? mCuentaContableCDefecto : c.Texto, kTexto, false);
        } else if (es("CodigoBarra1") || es("CodigoBarra2") || es("CodigoBarra3") || es("CodigoBarra4")) {
            AgregaCampoSQL(df, corta(c.Texto, 25), kTexto, false);
        } else if (es("UMCB1") || es("UMCB2") || es("UMCB3") || es("UMCB4")) {
            // Units are cut to 4 characters here and again in grabaEquivalencias; both cuts must
            // stay equal, or the article would name a unit that its equivalence row does not.
            AgregaCampoSQL(df, corta(c.Texto, 4), kTexto, false);
        } else if (es("Largo")) {
            // The Largo column serves two purposes: for an article ticked as perecedero it stores
            // the days in TxtDiasCaducidad, and the text of the field itself is not used.
            if (check("perecedero") == 1)
                AgregaCampoSQL(df, num(TxtDiasCaducidad), kTexto, false);
            else
                AgregaCampoSQL(df, c.Texto, kTexto, false);
        } else if (es("Procedencia")) {
            // This call receives the field before its text is read on the next line, so the order
            // of the two matters.
            procedenciaEscrita(c, ChkProduccion == 1);
            AgregaCampoSQL(df, c.Texto, kTexto, false);
        } else if (es("URL1")) {
            if (!UsaProcedenciaComoId)
                ModSQL::AgregaCampoSegunTipo(*mRegistro, df, TextoGuardado(c), false);
        } else {
            ModSQL::AgregaCampoSegunTipo(*mRegistro, df, TextoGuardado(c), false);
        }
    });
    for (int i = 0; i < ChkFields.size(); ++i) {
        IndiceCampoGraba = i;
        const Check& k = ChkFields[i];
        if (k.DataField.trimmed().isEmpty() || Igual(k.DataField.trimmed(), QStringLiteral("url1")))
            continue;
        // A hidden check is stored as 0 whatever its value: Value 1 with Visible false writes 0,
        // while any nonzero value on a visible check writes 1.
        paso(*this, [&] {
            AgregaCampoSQL(k.DataField.trimmed(), k.Visible && k.Value != 0 ? QStringLiteral("1") : QStringLiteral("0"), kTexto, false);
        });
    }
    // Row 0 of the grid is not data. Column 0 gives the name of the custom column and column 1 its
    // value.
    for (int f = 1; f < MSFlexGrid5.Rows(); ++f) {
        IndiceCampoGraba = f;
        paso(*this, [&] {
            agregaPersonalizado(*mRegistro, MSFlexGrid5.TextMatrix(f, 0), MSFlexGrid5.TextMatrix(f, 1));
        });
    }
    paso(*this, [&] {
        AgregaCampoSQL(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema.trimmed(), kTexto, false);
        AgregaCampoSQL(QStringLiteral("ActualizaCosto"), chkCosto == 1 ? QStringLiteral("1") : QStringLiteral("0"), kTexto, false);
        AgregaCampoSQL(QStringLiteral("InsumosPorPorcentaje"), ChkInsumosPorPorcentaje == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                       kTexto, false);
        // ColorDefault and SexoDefault depend on UsaTalle. With sizes they keep the chosen colour
        // and the last character of the dpdSexo text; without sizes the same columns hold
        // TxtCondicionMayor1 and TxtCondicionClase1. Code reading them must look at UsaTalle
        // first.
        const bool talle = check("UsaTalle") == 1;
        if (talle)
            AgregaCampoSQL(QStringLiteral("TalleDefault"), textoCombo(dpdTalle).trimmed(), kTexto, false);
        AgregaCampoSQL(QStringLiteral("ColorDefault"), talle ? textoCombo(dpdColor).trimmed() : TxtCondicionMayor1.trimmed(), kTexto,
                       false);
        AgregaCampoSQL(QStringLiteral("SexoDefault"), talle ? textoCombo(dpdSexo).right(1) : TxtCondicionClase1.trimmed(), kTexto,
                       false);
        // Currencies are stored counting from 1, so the first entry of the combo (ListIndex 0) is
        // written as 1. While the combo is hidden the column is left out of the statement.
        if (CmbMonedaVisible)
            AgregaCampoSQL(QStringLiteral("Moneda"), corta(QString::number(CmbMoneda.ListIndex + 1).trimmed(), 4), kTexto, false);
        // The cost date moves only with a real change: 100 read and 120 typed stamps it, 100 typed
        // again does not. For a new article costoGuardado was never read and is still zero, so any
        // cost other than zero stamps it. With the price draft in use the cost is not written, and
        // neither is its date.
        g.costoNuevo = montoMostrado(Texto(QStringLiteral("costo")));
        if (g.costoNuevo != g.costoGuardado && !preciosAlBorrador())
            AgregaCampoSQL(QStringLiteral("FhUltimoCosto"), ahora(), kTexto, false);
        if (mAlta)
            AgregaCampoSQL(QStringLiteral("FhAlta"), ahora(), kTexto, false);
    });
    // This turns the collected columns into the article's statement, so it must follow every
    // AgregaCampoSQL above. Setting edicion tells the save's later steps that mRegistro may hold
    // an edit to cancel if they fail. Leido and ColumnaTocada supply the values read and the
    // columns the operator touched.
    if (mAlta || mModificacion) {
        paso(*this, [&] {
            g.edicion = true;
            FilasGraba::sentenciaArticulo(mSentencias, mTablaActiva, mModificacion, g.codigo, &Leido,
                                          [this](const QString& c) { return ColumnaTocada(c); });
        });
    }
}

// Works from the whole of mCategorias and only queues statements, so a script that fails leaves
// the stored categories as they were.
void Articulo::grabaCategorias(GrabaEstado& g)
{
    FilasGraba::sentenciasCategorias(mSentencias, g.codigo, mCategorias);
}

// ---- unit equivalences ------------------------------------------------------------------------------------------

void Articulo::grabaEquivalencias(GrabaEstado& g)
{
    // Each row states how one unit converts to the article's base unit. Only the rows of the units
    // handled here are replaced; the article's other equivalences stay.
    const QString base = Texto(QStringLiteral("IDUNIDAD"));
    const QString codigo = Q(corta(g.codigo, 25)), b = Q(corta(base, 4));
    // Finds the coefficient by its column name, not its position in txtCoefEAN. A missing one
    // gives an empty text.
    auto coefEAN = [&](int n) {
        for (const Campo& c : txtCoefEAN)
            if (Igual(c.DataField, QStringLiteral("COEFEAN%1").arg(n)))
                return c.Texto;
        return QString();
    };
    // The two arrays are read in parallel: position m of one belongs to position m of the other,
    // so a unit added here needs its coefficient at the same place below.
    const QString unidades[7] = {QStringLiteral("UD_CPRA"), QStringLiteral("UD_STOCK"), QStringLiteral("UD_TTE"), QStringLiteral("UMCB1"),
                                 QStringLiteral("UMCB2"),   QStringLiteral("UMCB3"),    QStringLiteral("UMCB4")};
    const QString coeficientes[7] = {TxtCoeficiente.value(0).Texto, TxtCoeficiente.value(1).Texto, TxtCoeficiente.value(2).Texto,
                                     coefEAN(1), coefEAN(2), coefEAN(3), coefEAN(4)};
    for (int m = 0; m < 7; ++m) {
        // The base unit is skipped because its own row is handled after the loop, and a blank unit
        // has no row to write.
        const QString u = Texto(unidades[m]);
        if (Igual(u, base) || u.trimmed().isEmpty())
            continue;
        // A coefficient that reads as zero becomes 1, so no unit is stored with a factor of zero:
        // 0 gives 1, while 12 stays 12.
        const QString k = ModFormato::NumeroInicial(coeficientes[m]) == 0 ? QStringLiteral("1") : numTecleado(coeficientes[m]);
        const QString us = Q(corta(u, 4));
        // Deleting before inserting keeps one row per unit, even when two fields name the same
        // one. If UD_CPRA and UMCB1 both hold CJ with 10 and 12, the second pass removes the 10
        // and the row ends with 12.
        mSentencias << QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IDARTICULO = ") + codigo + QStringLiteral(" AND IDUNIDAD_EQUIV = ") + b +
                           QStringLiteral(" AND IDUNIDAD = ") + us;
        mSentencias << QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) VALUES (") + codigo +
                           QStringLiteral(", ") + b + QStringLiteral(", ") + us + QStringLiteral(", ") + k + QStringLiteral(")");
    }
    // The base unit also needs a row to itself with coefficient 1. It is inserted only when
    // absent, so saving again adds no duplicate.
    mSentencias << QStringLiteral("IF NOT EXISTS(SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = ") + codigo + QStringLiteral(" AND IDUNIDAD = ") +
                       b + QStringLiteral(" AND IDUNIDAD_EQUIV = ") + b +
                       QStringLiteral(" ) INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) VALUES (") + codigo +
                       QStringLiteral(", ") + b + QStringLiteral(", ") + b + QStringLiteral(", 1)");
}

// ---- components, tasks, stock cost, shared equivalences -----------------------------------------------------------

void Articulo::grabaInsumos(GrabaEstado& g)
{
    // Components and tasks are replaced whole: the stored rows go first and the grid is written
    // anew, so a line removed on the form disappears from the table. Deletes and inserts run in
    // the same transaction, and a failure brings the old rows back.
    const QString codigo = Q(corta(g.codigo, 25));
    mSentencias << QStringLiteral("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = ") + codigo;
    for (int i = 1; i < MSFlexGrid2.Rows(); ++i) {
        const QString c0 = MSFlexGrid2.TextMatrix(i, 0);
        // A line without a code, or with a quantity of zero or less, is not stored.
        if (c0.isEmpty() || montoMostrado(MSFlexGrid2.TextMatrix(i, 3)) <= Currency())
            continue;
        // An asterisk in column 0 is a prefix and the code itself is in column 1: the asterisk
        // with AB1 beside it is stored as *AB1. Otherwise column 0 is the code.
        const QString insumo = c0 == QLatin1String("*") ? corta(c0.trimmed() + MSFlexGrid2.TextMatrix(i, 1).trimmed(), 25)
                                                        : corta(c0.trimmed(), 25);
        mSentencias << QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDUNIDADinsumo, IDARTICULOINSUMO, CANTIDAD, CLASEPR) VALUES (") +
                           codigo + QStringLiteral(", ") + Q(corta(MSFlexGrid2.TextMatrix(i, 2).trimmed(), 4)) + QStringLiteral(", ") +
                           Q(insumo) + QStringLiteral(", ") + numTecleado(MSFlexGrid2.TextMatrix(i, 3).trimmed()) + QStringLiteral(", ") +
                           num(MSFlexGrid2.TextMatrix(i, 4).trimmed()) + QStringLiteral(")");
    }
    mSentencias << QStringLiteral("DELETE FROM V_MA_INSUMOSTAREAS WHERE IDARTICULO = ") + codigo;
    for (int i = 1; i < MSFlexGrid4.Rows(); ++i) {
        if (MSFlexGrid4.TextMatrix(i, 0).isEmpty())
            continue;
        mSentencias << QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IDTAREA, DESCRIPCION, MINUTOS, SEGUNDOS) VALUES (") +
                           codigo + QStringLiteral(", ") + Q(corta(MSFlexGrid4.TextMatrix(i, 0).trimmed(), 4)) + QStringLiteral(", ") +
                           Q(MSFlexGrid4.TextMatrix(i, 1).trimmed()) + QStringLiteral(", ") +
                           numTecleado(MSFlexGrid4.TextMatrix(i, 2).trimmed()) + QStringLiteral(", ") +
                           num(MSFlexGrid4.TextMatrix(i, 3).trimmed()) + QStringLiteral(")");
    }
    // The first cost given to an existing article is carried to its stock movements that have
    // none. Going from 0 to 50 fills the rows with cost 0; going from 10 to 50 touches no
    // movement, and rows that already have a cost are kept.
    const Currency nuevo = montoMostrado(Texto(QStringLiteral("costo")));
    if (mCostoOriginal == Currency() && nuevo > Currency() && mModificacion)
        mSentencias << QStringLiteral("UPDATE v_mv_stock SET Costo = ") + num(nuevo.toString()) + QStringLiteral(" WHERE idarticulo = ") +
                           codigo + QStringLiteral(" AND Costo = 0");
}

void Articulo::grabaCompartidas(GrabaEstado& g)
{
    (void)g;
    // The helper receives this unit's paso, so its steps get the same error treatment, and the
    // unit the article had when loaded.
    equivalenciasCompartidas(*this, mSentencias, corta(TxtFields[0].Texto, 25), mAlta, mModificacion, mUnidadAlCargar, true,
                             [&](auto&& f) { paso(*this, f); });
}

// ---- sale price rows of a new article --------------------------------------------------------------------------------

// The question comes before the save's transaction opens: nothing is held while it is on screen.
void Articulo::preguntaListasVenta()
{
    // Cleared first so that a yes from an earlier save is not reused. The answer stays in the
    // member because the transaction may run again after a failure, and those runs must not ask
    // again.
    mATodasLasListas = false;
    RecordsetPtr rs;
    paso(*this, [&] { gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 idLista FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'"), rs, nullptr, 0, 1, -1, true); });
    const bool hay = HayFila(rs);
    gDB().CierraRecordset(rs);
    // With no sales list the question is not shown and the answer stays false.
    mATodasLasListas = hay && MsgBox(QStringLiteral("¿Desea agregar el artículo a todas las listas de precios de ventas?"),
                                     MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton1,
                                     QStringLiteral("ATENCIÓN")) == MsgBoxResult::Yes;
}

void Articulo::grabaListasVenta(GrabaEstado& g)
{
    (void)g;
    if (!mATodasLasListas) return;
    RecordsetPtr rs;
    paso(*this, [&] { gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'"), rs, nullptr, 0, 1, -1, true); });
    if (HayFila(rs)) {
        const QString articulo = corta(Texto(QStringLiteral("IDARTICULO")), 25);
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            // The list code as stored (a numeric code is right-aligned), for the check and the row.
            const QString idLista = rs->field(QStringLiteral("idLista")).toString();
            // A list the save already wrote the article into (a list ticked on the form, written
            // first in this same transaction) keeps that row: one row per list and article.
            bool yaEsta = false;
            // The check runs on the save's own connection, so it sees rows written earlier in this
            // transaction even though they are not committed.
            paso(*this, [&] {
                yaEsta = gDB().ExisteEnTabla(QStringLiteral("V_MA_PRECIOS"), articulo, QStringLiteral("IDARTICULO"), nullptr,
                                             QVariant(8),
                                             QStringLiteral("IDARTICULO = ") + Q(articulo) + QStringLiteral(" AND IDLISTA = ") +
                                                 Q(idLista) + QStringLiteral(" AND TIPOLISTA = 'V'"),
                                             true);
            });
            if (yaEsta)
                continue;
            // Builds one complete row: IDLISTA comes first, camposListaPrecios adds the prices,
            // and ArmaSentenciaSQL turns the shared list into a statement. The statement is only
            // queued, so this must finish before the script is executed.
            paso(*this, [&] {
                AgregaCampoSQL(QStringLiteral("IDLISTA"), idLista, kTexto, true);
                AgregaCampoSQL(QStringLiteral("NOMBRE"), textoColumna(*rs, QStringLiteral("Nombre")), kTexto, false);
                AgregaCampoSQL(QStringLiteral("IDARTICULO"), corta(Texto(QStringLiteral("IDARTICULO")), 25), kTexto, false);
                AgregaCampoSQL(QStringLiteral("MODIFICAPRECIOS"), QStringLiteral("0123"), kTexto, false);
                AgregaCampoSQL(QStringLiteral("COSTO"), montoMostrado(Texto(QStringLiteral("COSTO"))).toString(), kNumero, false);
                camposListaPrecios(*this, 5);
                ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, mSentencias, QStringLiteral("V_MA_PRECIOS"), false);
            });
        }
    }
    gDB().CierraRecordset(rs);
}

// ---- completion of the stored row ---------------------------------------------------------------------------------------

void Articulo::grabaCompleta(GrabaEstado& g)
{
    // Needs the article row already stored, so it runs after the script. If the row is not found,
    // nothing is completed and the recordset is simply closed.
    DB_Dll& db = gDB();
    const QString codigo25 = corta(Texto(QStringLiteral("IDARTICULO")).trimmed(), 25);
    paso(*this, [&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + mTablaActiva + QStringLiteral(" WHERE IDARTICULO = ") + Q(corta(g.codigo, 25)),
                          mRegistro, nullptr, 2, 3, -1, true);
    });
    if (HayFila(mRegistro)) {
        paso(*this, [&] {
            mRegistro->moveFirst();
            bool modificada = false;
            // Quotation marks are removed because they are not part of a file path.
            const QString r = Texto(QStringLiteral("RutaImagen")).trimmed().remove(QLatin1Char('"'));
            if (!r.isEmpty()) {
                QString guardado;
                QString carpeta = mRutaImagenes;
                // Only when the image file was stored does the row take its new path and drop the
                // image held in the Imagen column; otherwise both columns keep their values.
                if (ModImagenesArticulo::GuardarImagenArticulo(carpeta, r, g.codigo.trimmed(), 0, guardado, true)) {
                    mRegistro->setField(QStringLiteral("Imagen"), QVariant());
                    mRegistro->setField(QStringLiteral("RutaImagen"), guardado);
                    modificada = true;
                }
            } else {
                const QString carpeta = mRutaImagenes, codigo = g.codigo.trimmed();
                // The file is deleted after the commit, because a rollback could not bring it
                // back.
                g.despues.push_back([carpeta, codigo] { ModImagenesArticulo::BorrarImagenArticulo(carpeta, codigo, 0); });
            }
            // This mark alone does not cause a write: it reaches the row only when the image or
            // the barcode also changed, since update runs only then.
            mRegistro->setField(QStringLiteral("desdetrigger"), 1);
            // The automatic barcode is the ID of the stored row, which is why it is set here and
            // not with the other columns: ID 4512 gives barcode 4512.
            if (mCodigoBarraAutomatico) {
                mRegistro->setField(QStringLiteral("codigobarra"), corta(gExtUtil().ValorCampoTexto(mRegistro->field(QStringLiteral("ID"))), 25));
                modificada = true;
            }
            if (modificada) {
                mRegistro->update();
                const QString clave = Q(codigo25);
                // Queued behind the article's script, and the queue runs in order, so the other
                // databases get the row before this copy of its completed values.
                g.replicas.push_back([clave] {
                    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Alta,
                                                     ModGruposEmp::ClaveCambio::Valores({clave}));
                });
            }
        });
    }
    db.CierraRecordset(mRegistro);
}

// ---- closing writes: new family, cost of the sale rows, related documents, image flag ----------------------------------

void Articulo::grabaComplementarios(GrabaEstado& g)
{
    DB_Dll& db = gDB();
    const QString codigo25 = corta(Texto(QStringLiteral("IDARTICULO")).trimmed(), 25);
    // When families are not validated, an unknown one typed on the form is created here, with its
    // code also used as its description.
    if (Igual(mValidaFamilia.trimmed(), QStringLiteral("NO"))) {
        paso(*this, [&] {
            const QString f = Texto(QStringLiteral("idfamilia")).trimmed();
            if (!db.ExisteEnTabla(QStringLiteral("V_TA_FAMILIAS"), f, QStringLiteral("idfamilia"), nullptr, 8, QString(), true))
                db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES (") + Q(f) +
                                      QStringLiteral(", ") + Q(f) + QStringLiteral(")"));
        });
    }
    // The sale rows take the article's cost when the save writes it: a cost left as read keeps
    // what another station gave them since.
    const bool costoEscrito = !mModificacion || !Leido.Conoce(QStringLiteral("Costo")) ||
                              !RegistroLeido::Igual(Leido.Leido(QStringLiteral("Costo")),
                                                    RegistroLeido::ValorLiteral(num(numeroTecleado(Texto(QStringLiteral("costo"))))));
    // With the draft in use the cost is staged with the article's draft row: no list takes it
    // before then.
    if (!mBaja && !preciosAlBorrador())
        paso(*this, [&] {
            // the field's cost as the operator reads it
            costoGuardado(*this, codigo25, montoMostrado(Texto(QStringLiteral("costo"))), costoEscrito,
                          int(Rt::Val(mClasePrecioVenta)), int(mDecimales), ReplicasListas);
        });
    // The related documents are replaced whole: all rows are removed, then each document with a
    // path is inserted again, so an empty list leaves none.
    paso(*this, [&] {
        db.gCnn->execute(QStringLiteral("DELETE FROM V_MA_ARTICULOS_REL WHERE IDARTICULO = ") + Q(codigo25));
    });
    for (int i = 0; i < mDocumentos.size(); ++i) {
        IndiceCampoGraba = i;
        const QString r = mDocumentos[i].Ruta.trimmed();
        if (r.isEmpty())
            continue;
        const QString o = mDocumentos[i].Observaciones.trimmed();
        paso(*this, [&] {
            db.gCnn->execute(QStringLiteral("INSERT INTO V_MA_ARTICULOS_REL (IDARTICULO, RUTA_ARCHIVO, OBSERVACIONES) VALUES (") + Q(codigo25) +
                             QStringLiteral(", ") + Q(r) + QStringLiteral(", ") + Q(o) + QStringLiteral(")"));
        });
    }
    if (mImagenModificada) {
        mImagenModificada = false;
        // This comes after grabaEnTransaccion has set the trigger mark to 0, so a changed image
        // sets it to 1 again.
        paso(*this, [&] {
            db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET ModificoImagen = '1', desdetrigger = 1, usuario = ") +
                                  Q(ModGlobal::gUsuarioSistema) + QStringLiteral(" WHERE IDARTICULO = ") + Q(corta(g.codigo, 25)));
        });
    }
}
