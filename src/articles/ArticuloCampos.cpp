// The standard article form's field handlers that the display and the detail grids rely on: the
// code field's validation (which loads an article or prepares a new one), the barcode, the
// components' and tasks' editors and the flags' click rule.
#include "Articulo.h"

#include <cmath>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "RT_ARTICULOS.h"
#include "Stock.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

// Only the first argument is trimmed, so the literal in b must carry no outer blanks. The whole
// text must match: "INSUMO_IDArticulo" is not taken for "IDArticulo".
bool es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
QString sql(const QString& texto) { return DB_Dll::SQLValue(texto, QStringLiteral("'")); }

// Runs a step whose failure must not stop the caller. What the step did before it threw stays
// done, and a return inside it ends that step alone.
void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

const QString kAviso = QStringLiteral("Aviso al operador...");

} // namespace

// Checks one field and, when it is good, carries its value to where it belongs. The outcome is
// left in mHayError, which TxtFields_KeyDown reads before it moves the focus. The two grid editors
// are told apart by address, because their DataField names the column being edited at the moment.
void Articulo::CampoValida(Campo& Texto)
{
    mHayError = false;
    // Returns nothing, so that "return falla(...)" reports and leaves the method in one statement.
    auto falla = [&](const QString& mensaje) {
        MsgBox(mensaje, MsgBoxStyle::Information, kAviso);
        mHayError = true;
        // An editor is focused again through EnfocarEditor, a form field through Enfoca with its
        // index. The index comes from the field's address, which holds while TxtFields keeps its
        // elements contiguous; a Campo from elsewhere gets the message and the flag but no focus
        // request.
        if (&Texto == &TxtEdit2 || &Texto == &txtEdit3)
            EnfocarEditor = &Texto;
        else if (Enfoca && TxtFields.data() <= &Texto && &Texto < TxtFields.data() + TxtFields.size())
            ignora([&] { Enfoca(int(&Texto - TxtFields.data())); });
    };
    const QString campo = Texto.DataField;
    if (es(campo, "IDArticulo")) {
        QString codigo = Texto.Texto.trimmed();
        // An empty code fails without a message or a focus request; the flag alone tells the
        // caller.
        if (codigo.isEmpty()) {
            mHayError = true;
            return;
        }
        RecordsetPtr rs;
        const bool hallado = ModArticulos::ExisteArticulo(codigo, rs, true);
        if (hallado && rs && rs->isOpen() && !rs->eof()) {
            // A new article being saved under a code that already exists is refused here, before
            // mRegistro and mAlta are touched. The form therefore stays in its new-article state
            // and can be saved again under another code.
            if (mGrabando && mAlta) {
                mConservaDetalle = true;
                falla(QStringLiteral(" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"));
                return;
            }
            mRegistro = rs;
            mAlta = false;
            mModificacion = true;
            // The detail opens first: the display then locks what the article locks (the origin
            // of a production article).
            DetalleOn(true);
            // Saving runs this validation again; the form is then not filled from the record, as
            // what it holds is what is being saved.
            if (!mGrabando) {
                MuestraArticulo();
                VerRelacion();
                AceptaCodigoListas();
            }
            return;
        } else {
            // An unknown code is not an error: mHayError stays false and the form goes on to a new
            // article. During a save the detail is not initialised again, for its rows are part of
            // what is being saved.
            mAlta = true;
            if (!mGrabando) {
                InicializaDetalle();
                DetalleOn(true);
                AceptaCodigoListas();
            }
            return;
        }
        DetalleOn(true);
        return;
    }
    if (es(campo, "CodigoBarra")) {
        // The opposite copy is made by txtCodigoBarra_LostFocus, so both places hold the same
        // barcode. The picture is asked for just when there is none yet.
        txtCodigoBarra = Texto.Texto;
        if (imglogo.isNull() && !mGrabando)
            cmdDescargar_Click();
        return;
    }
    // TxtEdit2 edits the current row of the components' grid. Its columns are 0 code, 1
    // description, 2 unit, 3 quantity, 4 price class and 5 cost; row 0 is no component, so the
    // loops start at 1.
    if (&Texto == &TxtEdit2) {
        Grilla& g = MSFlexGrid2;
        const int f = g.Row;
        const QString v = Texto.Texto.trimmed();
        if (es(campo, "INSUMO_IDArticulo")) {
            if (v.isEmpty())
                return falla(QStringLiteral(" Debe informar el Codigo!"));
            // An asterisk stands for a component that is not in the article master. It skips the
            // lookup and the repeated-code check, its description is what must not repeat, and
            // ValorizaInsumo leaves it without a price.
            if (v == QLatin1String("*")) {
                g.SetTextMatrix(f, 0, v);
                return;
            }
            QString codigo = v;
            RecordsetPtr rs;
            if (!ModArticulos::ExisteArticulo(codigo, rs, true) || !rs || rs->eof())
                return falla(QStringLiteral("Codigo Inexistente! "));
            // From here on the code is the one the record holds, not the one typed, so the
            // comparisons and the grid use the master's spelling.
            const QString hallado = ValorTexto(*rs, QStringLiteral("IdArticulo")).trimmed();
            if (hallado.compare(TxtFields[0].Texto.trimmed(), Qt::CaseInsensitive) == 0)
                return falla(QStringLiteral("El codigo de Insumo no puede ser el mismo que lo contiene! "));
            // The row being edited is left out, or confirming its code a second time would report
            // it as its own duplicate.
            for (int i = 1; i < g.Rows(); ++i)
                if (i != f && g.TextMatrix(i, 0).trimmed() != QLatin1String("*") &&
                    g.TextMatrix(i, 0).trimmed().compare(hallado, Qt::CaseInsensitive) == 0)
                    return falla(QStringLiteral("El insumo ya ha sido informado!"));
            g.SetTextMatrix(f, 0, hallado);
            g.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
            g.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdUnidad")).trimmed());
            return;
        }
        if (es(campo, "INSUMO_Descripcion")) {
            // Descriptions are compared just with the other asterisk rows; two of those left blank
            // count as repeated too.
            for (int i = 1; i < g.Rows(); ++i)
                if (i != f && g.TextMatrix(i, 0).trimmed() == QLatin1String("*") &&
                    g.TextMatrix(i, 1).trimmed().compare(v, Qt::CaseInsensitive) == 0)
                    return falla(QStringLiteral("El insumo (la descripcion) ya ha sido informado!"));
            g.SetTextMatrix(f, 1, Texto.Texto);
            return;
        }
        if (es(campo, "INSUMO_IdUnidad")) {
            if (v.isEmpty())
                return falla(QStringLiteral(" Debe informar el Codigo!"));
            if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_UNIDAD"), v, QStringLiteral("IdUnidad"), nullptr, QVariant(8),
                                     QString(), true))
                return falla(QStringLiteral("Codigo de Unidad Inexistente! "));
            // The unit goes into the grid before the cost is worked out, because ValorizaInsumo
            // reads the row's cells and not the editor. The class and the quantity below keep the
            // same order.
            g.SetTextMatrix(f, 2, v);
            ValorizaInsumo(f);
            return;
        }
        if (es(campo, "INSUMO_ClasePr")) {
            bool ok = false;
            // An empty text or one such as "2.5" fails the conversion and is refused like 9 or -1.
            // Class 0 is the cost, 1 to 8 are the prices.
            const int c = v.toInt(&ok);
            if (!ok || c < 0 || c > 8)
                return falla(QStringLiteral("Debe ser un número entre 0 y 8\nLa Clase de precio informada es incorrecta"));
            g.SetTextMatrix(f, 4, v);
            ValorizaInsumo(f);
            return;
        }
        if (es(campo, "INSUMO_Cantidad")) {
            // A quantity on a row without a code is dropped without an error, so a blank row does
            // not hold up the operator or the save.
            if (g.TextMatrix(f, 0).trimmed().isEmpty())
                return;
            if (v.isEmpty())
                return falla(QStringLiteral(" Debe informar la Cantidad!"));
            if (!Rt::IsNumeric(v))
                return falla(QStringLiteral(" Campo Cantidad: Ingrese un dato numerico!"));
            if (ChkInsumosPorPorcentaje != 0) {
                // The sum starts from the value typed and skips this row, whose cell still holds
                // the old one. With another row at 60 and one at 30, typing 15 gives 105 and is
                // refused. Typing 5 gives 95, accepted during entry, when rows may still be added,
                // but refused while saving.
                Currency total = gExtUtil().ValorCurrency(v);
                for (int i = 1; i < g.Rows(); ++i)
                    if (i != f)
                        total = total + gExtUtil().ValorCurrency(g.TextMatrix(i, 3));
                if (total > Currency::fromInt(100))
                    return falla(QStringLiteral(" La Suma de los porcentajes es Mayor a 100 %"));
                if (mGrabando && total < Currency::fromInt(100))
                    return falla(QStringLiteral(" La Suma de los porcentajes es Menor a 100 %"));
                g.SetTextMatrix(f, 3, v);
                return;
            }
            g.SetTextMatrix(f, 3, v);
            ValorizaInsumo(f);
            return;
        }
        return; // INSUMO_Costo: no check
    }
    // txtEdit3 edits the current row of the tasks' grid: 0 code, 1 description, 2 minutes, 3
    // seconds, 4 cost.
    if (&Texto == &txtEdit3) {
        Grilla& g = MSFlexGrid4;
        const int f = g.Row;
        const QString v = Texto.Texto.trimmed();
        if (es(campo, "TAREA_IDArticulo")) {
            if (v.isEmpty())
                return falla(QStringLiteral(" Debe informar el Codigo!"));
            if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_TAREAS"), v, QStringLiteral("IdTarea"), nullptr, QVariant(8),
                                     QString(), true))
                return falla(QStringLiteral("Codigo Inexistente! "));
            g.SetTextMatrix(f, 0, v);
            if (!mGrabando)
                g.SetTextMatrix(f, 1, gDB().DatosTabla(QStringLiteral("V_TA_TAREAS"), v, QStringLiteral("Descripcion"),
                                                       QStringLiteral("IdTarea"), QVariant(8), QString(), true, true)
                                          .toString());
            return;
        }
        if (es(campo, "TAREA_MINUTOS")) {
            g.SetTextMatrix(f, 2, Texto.Texto);
            ValorizaTarea(f);
            return;
        }
        if (es(campo, "TAREA_SEGUNDOS")) {
            const double s = Rt::Val(v);
            // Both limits are accepted; 60 seconds count as one more minute in ValorizaTarea.
            if (s < 0 || s > 60)
                return falla(QStringLiteral("Debe ingresar un valor entre 0 y 60 !!!"));
            g.SetTextMatrix(f, 3, Texto.Texto);
            ValorizaTarea(f);
            return;
        }
        return;
    }
}

// Works out the cost of one component row from the cells already in the grid, then the article's
// total. Each early return leaves both the cost cell and the total as they were. With percentages
// there is no cost per row, so nothing is done.
void Articulo::ValorizaInsumo(int fila)
{
    if (ChkInsumosPorPorcentaje != 0)
        return;
    Grilla& g = MSFlexGrid2;
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("*"))
        return;
    // The component's price in the row's class (0 the cost) as the article master holds it.
    const int clase = int(Rt::Val(g.TextMatrix(fila, 4)));
    // Class 3 reads PRECIO3; 0 and anything outside 1 to 8 read COSTO.
    const QString columna = clase <= 0 || clase > 8 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(clase);
    Currency precio = gExtUtil().ValorCurrency(gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                                gExtUtil().LimitaLargo(codigo, 25), columna,
                                                                QStringLiteral("IDARTICULO"), QVariant(8), QString(),
                                                                true, true));
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    const QString unidadPropia = gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), gExtUtil().LimitaLargo(codigo, 25),
                                                  QStringLiteral("IDUNIDAD"), QStringLiteral("IDARTICULO"), QVariant(8),
                                                  QString(), true, true)
                                     .toString()
                                     .trimmed();
    // The master's price is for the article's own unit. A row in another unit needs the price
    // converted before it is multiplied by the quantity; an empty unit counts as the article's
    // own.
    if (!unidadFila.isEmpty() && unidadFila.compare(unidadPropia, Qt::CaseInsensitive) != 0) {
        QString oper, unidad = unidadPropia;
        double coef = 0;
        bool sinUnidad = false;
        if (!Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, oper, unidad, coef, sinUnidad)) {
            MsgBox(QStringLiteral("No tiene equivalencia informada"), MsgBoxStyle::Information, kAviso);
            mHayError = true;
            return;
        }
        precio = Stock::AplicaCoeficiente(precio, oper, coef);
    }
    // A price of 12.50 and a quantity of 3 give 37.50.
    const Currency costo = Currency::fromDouble(precio.toDouble() * gExtUtil().ValorCurrency(g.TextMatrix(fila, 3)).toDouble());
    g.SetTextMatrix(fila, 5, ModFormato::FmtMoneda(costo.toString(), int(mDecimales), false, 0));
    CalculaCostoConInsumos();
}

// Works out the cost of one task row from its time and the task's hourly cost. A task that is not
// found leaves the cost cell and mCostoTarea unchanged, though the total is still worked out
// again.
void Articulo::ValorizaTarea(int fila)
{
    Grilla& g = MSFlexGrid4;
    const QString tarea = gExtUtil().LimitaLargo(g.TextMatrix(fila, 0).trimmed(), 4);
    if (tarea.isEmpty())
        return;
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE IdTarea = ") + sql(tarea), rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        // Hours to four decimals, then times the hour's cost.
        const Currency minutos = gExtUtil().ValorCurrency(g.TextMatrix(fila, 2));
        const Currency segundos = gExtUtil().ValorCurrency(g.TextMatrix(fila, 3));
        // For 90 minutes and 30 seconds: 90.5 / 60 is kept as 1.5083 hours, and at 200 an hour the
        // task costs 301.66. Rounding the hours first matters, since the unrounded time would give
        // 301.67.
        const Currency horas = Currency::fromDouble((minutos.toDouble() + (segundos / Currency::fromInt(60)).toDouble()) / 60.0);
        mCostoTarea = Currency::fromDouble(gExtUtil().ValorCurrency(rs->field(QStringLiteral("VALORCOSTO"))).toDouble() *
                                           horas.toDouble());
        g.SetTextMatrix(fila, 4, ModFormato::FmtMoneda(mCostoTarea.toString(), -1, false, 0));
    }
    gDB().CierraRecordset(rs);
    CalculaCostoConInsumos();
}

void Articulo::TxtFields_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    Campo& c = TxtFields[Index];
    // In these two texts Enter neither validates nor moves the focus, and ConsultaEnabled keeps
    // its value.
    if (es(c.DataField, "Observaciones") || es(c.DataField, "Notas"))
        return;
    if (KeyCode == 13) {
        CampoValida(c);
        // After the code field, index 0, the focus is not moved on from here: its validation has
        // just loaded an article or prepared a new one.
        if (!mHayError && Index != 0 && PasaFocoSiguiente)
            ignora([&] { PasaFocoSiguiente(); });
    }
    // A field's Tag names the table or list that ConsultaCampo searches, so a field without one
    // has no lookup.
    ConsultaEnabled = !c.Tag.trimmed().isEmpty();
}

void Articulo::txtCodigoBarra_LostFocus()
{
    SetTexto(QStringLiteral("CodigoBarra"), txtCodigoBarra);
    if (imglogo.isNull())
        cmdDescargar_Click();
}

void Articulo::TxtFields_Change(int Index)
{
    // The title joins the first two fields, but is rebuilt on a change of the second.
    if (Index == 1)
        lblTitulo = TxtFields[0].Texto.trimmed() + QStringLiteral(" ¦ ") + TxtFields[1].Texto;
}

void Articulo::ChkFields_Click(int Index)
{
    ignora([&] {
        const QString campo = ChkFields[Index].DataField;
        // The tabs follow the checks' present values whichever check was clicked, so the nested
        // click below also disables the tab of a check it has just cleared.
        Tab3Enabled[SubUsaTalle] = CheckDe(QStringLiteral("UsaTalle"))->Value != 0;
        Tab3Enabled[SubPideMedidas] = CheckDe(QStringLiteral("PideMedidas"))->Value != 0;
        if (ChkFields[Index].Value != 0) {
            const char* excluyentes[] = {"Perecedero", "UsaLote", "UsaTalle"};
            for (const char* e : excluyentes)
                if (es(campo, e))
                    for (const char* otro : excluyentes)
                        if (!es(campo, otro)) {
                            Check* k = CheckDe(QString::fromLatin1(otro));
                            if (k->Value != 0) {
                                // Cleared before the nested click, which then takes the else
                                // branch and cannot recurse further. Ticking UsaLote with UsaTalle
                                // on clears UsaTalle this way.
                                k->Value = 0;
                                ChkFields_Click(IndiceCheck(QString::fromLatin1(otro)));
                            }
                        }
            // Chosen after the loop, because a nested click sets SubTab3 to SubImputacion and
            // would undo an earlier choice.
            if (es(campo, "UsaTalle"))
                SubTab3 = SubUsaTalle;
            else if (es(campo, "PideMedidas"))
                SubTab3 = SubPideMedidas;
        } else {
            SubTab3 = SubImputacion;
        }
        // Positions 9 and 4 are fixed, so reordering ChkFields changes which check hides which.
        const bool medidas = ChkFields[9].Value != 0;
        ChkFields[4].Visible = !medidas;
        TxtDiasCaducidadVisible = !medidas;
    });
}

void Articulo::VerRelacion()
{
    // Each description label shows the description of its coded field from the field's table; a
    // code that is not there leaves it empty (reporting it is the entry checks' part).
    for (Campo& etiqueta : lblDesc)
        ignora([&] {
            // The label's DataField finds its coded field. That field's Tag is the table to read,
            // and the label's own Tag is the column to show. A lookup that throws leaves its label
            // as it was and the loop goes on with the next.
            const int i = IndiceCampo(etiqueta.DataField);
            if (i < 0 || TxtFields[i].Tag.trimmed().isEmpty())
                return;
            const QString codigo = TxtFields[i].Texto.trimmed();
            if (codigo.isEmpty()) {
                etiqueta.Texto.clear();
                return;
            }
            const QString df = TxtFields[i].DataField;
            // The key column has the field's own name except for the unit fields, found by prefix,
            // and the four below, whose tables are keyed by CODIGO.
            QString clave = df;
            if (df.startsWith(QLatin1String("UD_"), Qt::CaseInsensitive) || df.startsWith(QLatin1String("UMCB"), Qt::CaseInsensitive))
                clave = QStringLiteral("IDUNIDAD");
            else if (es(df, "CuentaProveedor") || es(df, "CuentaContable") || es(df, "CuentaContableC") ||
                     es(df, "PoliticaPrecios"))
                clave = QStringLiteral("CODIGO");
            etiqueta.Texto = gDB()
                                 .DatosTabla(TxtFields[i].Tag.trimmed(), codigo, etiqueta.Tag.trimmed(), clave,
                                             QVariant(8), QString(), true, true)
                                 .toString();
            etiqueta.ToolTip = etiqueta.Texto;
        });
}

// Lets the operator pick a value for the active field, then sends it through the same Enter
// handling as a typed one, so a picked value gets the same checks.
void Articulo::ConsultaCampo()
{
    Campo* c = mControlActivo;
    if (!c || c->Tag.trimmed().isEmpty())
        return;
    QString elegido;
    if (es(c->Tag, "CLASES_PRECIOS")) {
        QStringList lista{QStringLiteral("Costo")};
        for (int i = 1; i <= 8; ++i)
            lista << QStringLiteral("Precio%1").arg(i);
        ExtConsulta consulta;
        elegido = consulta.EligeDeLista(QStringLiteral("Clases de Precios"), lista).trimmed();
        if (elegido.isEmpty())
            return;
        // The last character is the class: "Precio3" gives "3". This holds while the classes have
        // one digit.
        elegido = elegido.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : elegido.right(1);
    } else {
        ExtConsulta consulta;
        QString origen = c->Tag;
        // For articles the source is a query rather than the table's name; with nothing typed the
        // pattern is "%%", which matches any text.
        if (es(c->Tag, "V_ma_articulos")) {
            consulta.CampoClave = QStringLiteral("IdArticulo");
            // The text typed narrows the search: by code when the installation searches by code,
            // by description otherwise.
            origen = QStringLiteral("SELECT IDARTICULO AS IdArticulo, DESCRIPCION AS Descripcion FROM V_MA_Articulos "
                                    "WHERE ") +
                     (mConsultaPorCodigo ? QStringLiteral("IDARTICULO") : QStringLiteral("DESCRIPCION")) +
                     QStringLiteral(" LIKE ") + sql(QStringLiteral("%") + c->Texto.trimmed() + QStringLiteral("%"));
        }
        const QStringList extra;
        consulta.MuestraConsulta(origen, &extra, QString(), QString(), QString(), QString());
        elegido = consulta.Seleccion();
        // Leaving the search without a choice keeps the field's text and runs no validation.
        if (elegido.trimmed().isEmpty())
            return;
    }
    c->Texto = elegido.trimmed();
    // A grid editor is shown and focused again before Enter is passed on, so that the value goes
    // through its grid's handler.
    if (c == &TxtEdit2 || c == &txtEdit3) {
        c->Visible = true;
        EnfocarEditor = c;
        Grilla* g = GrillaDe(*c);
        if (g)
            Editor_KeyDown(*g, 13);
        return;
    }
    // The key handler takes an index, so the field is looked up by its address.
    for (int i = 0; i < TxtFields.size(); ++i)
        if (&TxtFields[i] == c) {
            TxtFields_KeyDown(i, 13, 0);
            break;
        }
}
