/*
 * Holds the fields of a quotation form, works out its costing and saves the record. Validating a
 * field is the centre: it loads or starts a quotation by its code, recalculates through
 * Totaliza_Cotizar and refreshes the descriptions. Changed result captions are copied into work
 * fields of the record, so the costing has to run before GrabaCotizacion writes the row. The flags
 * mNuevo, mModificar and mBorrar decide what a save does, and mError tells the callers that a step
 * was refused. Article code, prices and report printing can be supplied by hooks.
 */
#include "Cotizacion.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <stdexcept>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtPlanilla.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModConsultas.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ModSubConsultas.h"
#include "MontoEscalado.h"
#include "Operator.h"
#include "ProgramError.h"
#include "TextoNumero.h"
#include "ValorNumerico.h"

namespace {

// One row of the field table. The tag names the table a lookup or description reads, or marks a
// date; an empty tag means the field has no lookup.
struct DefCampo {
    const char* dataField;
    const char* tag;
    int maxLength;
    bool visible;
    const char* numero = nullptr; // a number the operator types: the caption that names the field
};

const char* const kArticulos = "v_ma_articulos";

// The record's columns in the order of the form's control array.
const DefCampo kCampos[Cotizacion::CantidadCampos] = {
    {"IdArticulo", "V_MV_Cotizar", 10, true},
    {"Cot_Observaciones", "", 0, true},
    {"Cot_Fecha", "Fecha", 10, true},
    {"Cot_Lista", "V_MA_PRECIOS", 0, true},
    {"Cot_Material", kArticulos, 0, true},
    {"Cot_Bolsas", "", 0, true, "Bolsas"},
    {"Cot_Ancho", "", 0, true, "Ancho"},
    {"Cot_Largo", "", 0, true, "Largo"},
    {"Cot_Micrones", "", 0, true, "Mic."},
    {"Cot_PesoEsp", "", 0, true, "P.Esp."},
    {"Cot_Color", "V_TA_Colores", 0, true},
    {"cot_ColorPor", "", 0, true, "Porc. Color"},
    {"Cot_ColorValorKg", "", 0, true, "Valor por kilo del color"},
    {"Cot_Extrusion", kArticulos, 0, true},
    {"Cot_Otros1", kArticulos, 0, true},
    {"Cot_Otros2", kArticulos, 0, true},
    {"Cot_CodImpresion", kArticulos, 0, true},
    {"Cot_Caras", "", 0, true},
    {"Cot_Otros3", kArticulos, 0, true},
    {"Cot_Otros4", kArticulos, 0, true},
    {"Cot_Otros5", kArticulos, 0, true},
    {"Cot_Cant5", kArticulos, 0, true, "Cantidad"},
    {"Cot_Otros6", kArticulos, 0, true},
    {"Cot_Cant6", kArticulos, 0, true, "Cantidad"},
    {"Cot_Otros7", kArticulos, 0, true},
    {"Cot_Cant7", kArticulos, 0, true, "Cantidad"},
    {"Cot_PorRecargo", "", 0, true, "% Recargo"},
    {"Cot_porutilidad", "", 0, true, "% Utilidad"},
    {"Cot_CostoOtros5", "", 0, false},
    {"Cot_CostoOtros3", "", 0, false},
    {"Cot_CostoOtros6", "", 0, false},
    {"Cot_CostoImpresion", "", 0, false},
    {"Cot_CostoOtros7", "", 0, false},
    {"Cot_CostoMaterial", "", 0, false},
    {"Cot_CostoExtrusion", "", 0, false},
    {"Cot_CostoOtros1", "", 0, false},
    {"Cot_TotalCaras", kArticulos, 0, true},
    {"Cot_porRecargovs", "", 0, true, "% Recargo"},
    {"Cot_CostoOtros2", "", 0, false},
    {"Cot_CostoOtros4", "", 0, false},
    {"Cot_Costoimp", "", 0, false},
    {"Cot_CostoMat", "", 0, true},
};

// The description labels and the code field each describes.
const struct {
    // The key of the label in lblDesc; the keys here run from 5 to 14 and are unrelated to field
    // positions.
    int indice;
    const char* dataField;
} kDescripciones[] = {
    {5, "Cot_Extrusion"}, {6, "Cot_Material"}, {7, "Cot_Otros1"},       {8, "Cot_Otros2"}, {9, "Cot_Otros4"},
    {10, "Cot_Otros3"},   {11, "Cot_CodImpresion"}, {12, "Cot_Otros7"}, {13, "Cot_Otros6"}, {14, "Cot_Otros5"},
};

// Result labels whose caption is kept in a work field of the record.
const QMap<QString, QString>& CamposDeEtiquetas()
{
    // The lookup is case-sensitive, and some labels start with "Lbl" instead of "lbl". A name
    // spelt differently here and in SetCaption would leave the work field unfilled without any
    // error.
    static const QMap<QString, QString> m = {
        {QStringLiteral("lblValMat"), QStringLiteral("Cot_CostoMat")},
        {QStringLiteral("lblMaterial"), QStringLiteral("Cot_CostoMaterial")},
        {QStringLiteral("lblValExt"), QStringLiteral("Cot_CostoExtrusion")},
        {QStringLiteral("lblValImp"), QStringLiteral("Cot_Costoimp")},
        {QStringLiteral("lblValCaras"), QStringLiteral("Cot_TotalCaras")},
        {QString::fromUtf8("lblImpresión"), QStringLiteral("Cot_CostoImpresion")},
        {QStringLiteral("lblValOtros1"), QStringLiteral("Cot_CostoOtros1")},
        {QStringLiteral("lblValOtros2"), QStringLiteral("Cot_CostoOtros2")},
        {QStringLiteral("lblValOtros3"), QStringLiteral("Cot_CostoOtros3")},
        {QStringLiteral("lblValOtros4"), QStringLiteral("Cot_CostoOtros4")},
        {QStringLiteral("LblValOtros5"), QStringLiteral("Cot_CostoOtros5")},
        {QStringLiteral("LblValOtros6"), QStringLiteral("Cot_CostoOtros6")},
        {QStringLiteral("LblValOtros7"), QStringLiteral("Cot_CostoOtros7")},
    };
    return m;
}

const QString kAviso = QStringLiteral("Aviso al operador...");
constexpr int kAnchoProcesoLog = 100; // AUX_ERR.Proceso

// The hooks are function-local statics: built on first use, and shared by all Cotizacion objects
// rather than held per form.
Cotizacion::CodigoArticuloHook& HookCodigo()
{
    static Cotizacion::CodigoArticuloHook h;
    return h;
}
Cotizacion::ImporteListaHook& HookImporte()
{
    static Cotizacion::ImporteListaHook h;
    return h;
}
Cotizacion::ImprimeReporteHook& HookReporte()
{
    static Cotizacion::ImprimeReporteHook h;
    return h;
}

// ---- the costing's conversions -----------------------------------------------------------------
// A figure as a caption shows it: the workstation's decimal mark, no groups, no trailing zeros.
QString Txt(const Currency& x) { return ModFormato::FmtPlano(x); }
// A field's or caption's text is the operator's, read as every window reads an amount; the field
// refused a text that is none, so an empty one is all that reads as 0.
Currency Amt(const QString& t) { return ModFormato::ValorImporte(t); }
// A configuration value is stored text: the number it begins with, "." its decimal point.
Currency Ajuste(const QString& clave) { return MontoEscalado::NumeroInicial(ModConfiguracion::Cfg(clave)); }
// Unlike Amt, which reads an empty text as 0, this raises error 13 for it. The costing uses it
// where a missing figure must stop the calculation.
Currency Dbl(const QString& t)
{
    Currency c;
    if (!ModFormato::LeeImporte(t, c)) // an empty text is no number either
        throw ProgramError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Totaliza_Cotizar"));
    return c;
}
// An amount at the configured decimals, as the operator reads it back.
Currency Rnd(const Currency& x) { return Amt(ModFormato::FmtMoneda(x, -1, false, 0)); }
// a × b / divisor taken exactly and rounded once to four decimals.
Currency Sobre(const Currency& a, const Currency& b, std::int64_t divisor)
{
    // Percentages use this with divisor 100: 15 percent of 200 is 200 × 15 / 100 = 30, with no
    // rounding between the product and the division.
    return MontoEscalado::ProductoSobre({a, b}, divisor);
}
// An amount divided by a whole number, rounded once to four decimals.
Currency Entre(const Currency& a, std::int64_t divisor) { return MontoEscalado::ProductoSobre({a}, divisor); }

// A stored value as the field shows it: a number as the operator reads one.
QString TextoDeValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    // Currency is a registered type of its own without a case in the switch below, so it has to be
    // recognised before it.
    if (v.metaType() == QMetaType::fromType<Currency>()) return ModFormato::FmtPlano(v.value<Currency>());
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return ModFormato::FmtNumero(v.toDouble());
    default:
        return v.toString().trimmed();
    }
}

} // namespace

// ---- construction and field access -----------------------------------------------------------------

Cotizacion::Cotizacion()
{
    // Fields take their position from the table, and other code relies on it: index 0 is the
    // quotation code, and indexes from PrimerCampoTrabajo on are treated as work fields.
    TxtFields.resize(CantidadCampos);
    for (int i = 0; i < CantidadCampos; ++i) {
        TxtFields[i].DataField = QString::fromLatin1(kCampos[i].dataField);
        TxtFields[i].Tag = QString::fromLatin1(kCampos[i].tag);
        TxtFields[i].MaxLength = kCampos[i].maxLength;
        TxtFields[i].Visible = kCampos[i].visible;
        // Numero stays empty for the other fields; validation and saving use exactly that to tell
        // typed numbers from plain text.
        if (kCampos[i].numero) TxtFields[i].Numero = QString::fromUtf8(kCampos[i].numero);
    }
    for (const auto& d : kDescripciones) lblDesc[d.indice].DataField = QString::fromLatin1(d.dataField);
    for (const char* k : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        ItemEnabled[QString::fromLatin1(k)] = true;
}

// Case is ignored because callers spell the names in several ways, such as "Cot_largo" and
// "Cot_Largo". The first match wins, and -1 means that there is none.
int Cotizacion::IndiceCampo(const QString& dataField) const
{
    for (int i = 0; i < TxtFields.size(); ++i)
        if (TxtFields[i].DataField.compare(dataField.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Cotizacion::Texto(const QString& dataField) const
{
    const int i = IndiceCampo(dataField);
    // An unknown name is an error instead of an empty text, which the costing would otherwise read
    // as 0.
    if (i < 0) throw ProgramError(3265, QStringLiteral("No existe el campo %1").arg(dataField), QStringLiteral("Cotizar"));
    return TxtFields[i].Texto;
}

void Cotizacion::SetTexto(const QString& dataField, const QString& texto)
{
    const int i = IndiceCampo(dataField);
    if (i < 0) throw ProgramError(3265, QStringLiteral("No existe el campo %1").arg(dataField), QStringLiteral("Cotizar"));
    TxtFields[i].Texto = texto;
}

void Cotizacion::SetCaption(const QString& etiqueta, const QString& texto)
{
    // A label that was never set counts as changed even for an empty text; value() alone would
    // give a null text, which compares equal to an empty one.
    const bool cambia = !m_captions.contains(etiqueta) || m_captions.value(etiqueta) != texto;
    m_captions[etiqueta] = texto;
    // The change handler: the record keeps the caption in its work field.
    const auto& m = CamposDeEtiquetas();
    if (cambia && m.contains(etiqueta)) SetTexto(m.value(etiqueta), texto);
}

const QStringList& Cotizacion::Etiquetas()
{
    // The labels that Totaliza_Cotizar sets, spelt with the same upper and lower case, since the
    // caption map is keyed by these names.
    static const QStringList l = {
        QStringLiteral("lblMetros"),    QStringLiteral("lblKilos"),      QStringLiteral("lblValMat"),
        QStringLiteral("lblValMatT"),   QStringLiteral("lblValColT"),    QStringLiteral("lblValExt"),
        QStringLiteral("lblValExtt"),   QStringLiteral("lblValOtros1"),  QStringLiteral("lblValOtros1t"),
        QStringLiteral("lblValOtros2"), QStringLiteral("lblValOtros2t"), QStringLiteral("lblMaterial"),
        QStringLiteral("lblValImp"),    QStringLiteral("lblValImpt"),    QStringLiteral("lblValCaras"),
        QStringLiteral("lblValOtros3"), QStringLiteral("lblValOtros3t"), QStringLiteral("lblValOtros4"),
        QStringLiteral("lblValOtros4t"), QString::fromUtf8("lblImpresión"), QStringLiteral("LblValOtros5"),
        QStringLiteral("LblValOtros5t"), QStringLiteral("LblValOtros6"), QStringLiteral("LblValOtros6t"),
        QStringLiteral("LblValOtros7"), QStringLiteral("LblValOtros7t"), QStringLiteral("LblTotOtros"),
        QStringLiteral("lblCosto"),     QStringLiteral("LblTotFinal"),
    };
    return l;
}

// ---- hooks ---------------------------------------------------------------------------------------------

Cotizacion::CodigoArticuloHook Cotizacion::SetCodigoFormularioArticulos(CodigoArticuloHook hook)
{
    // After the swap the parameter holds the previous hook, which is returned so that the caller
    // can restore it. Passing an empty hook uninstalls the current one.
    std::swap(HookCodigo(), hook);
    return hook;
}

Cotizacion::ImporteListaHook Cotizacion::SetImporteLista(ImporteListaHook hook)
{
    // With no hook here, precio falls back on ImporteListaPropio.
    std::swap(HookImporte(), hook);
    return hook;
}

Cotizacion::ImprimeReporteHook Cotizacion::SetImprimeReporte(ImprimeReporteHook hook)
{
    // With no hook here, the REPORTE command does nothing.
    std::swap(HookReporte(), hook);
    return hook;
}

// ---- form procedures -------------------------------------------------------------------------------------

void Cotizacion::Form_Load()
{
    Visible = true;
    // The record set and the modes are prepared first, because the simulated Enter on the code
    // field at the end already looks the code up and shows its quotation. A blank code ends there
    // in the message that asks for one.
    Inicializa();
    TxtFields[0].Texto = HookCodigo() ? HookCodigo()() : QString();
    TxtFields_KeyDown(0, 13, 0);
}

void Cotizacion::Inicializa()
{
    // With the three modes off, GrabaCotizacion returns without touching the table until a code
    // has been validated again or a command sets a mode.
    mNuevo = mBorrar = mModificar = false;
    mTablaActiva = QStringLiteral("V_Mv_COTIZAR");
    // Uses mTablaActiva, so the table name is set just before.
    AbrirRecordset(mTablaActiva);
    InicializaDetalle();
    DetalleOn(false);
}

void Cotizacion::AbrirRecordset(const QString& tablaActiva)
{
    DB_Dll& db = ModGlobal::gDB();
    const auto trata = [](const ProgramError& e) {
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("Abrir Recordset"));
    };
    try {
        RunTreatedStep(trata, [&] {
            // The row fetched here is not chosen by any code; it gives an open record set that
            // addNew can work on. The row of a given quotation is looked up later by
            // campoValidaPasos.
            db.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + tablaActiva, mRegistro, db.gCnn, 2, 3, -1, true);
        });
    } catch (const StepAbandoned&) {
    }
}

void Cotizacion::MuestraCotizacion()
{
    mModificar = true;
    // With no current row the fields keep what they show.
    if (!mRegistro || mRegistro->eof() || mRegistro->bof()) return;
    for (Campo& c : TxtFields) {
        try {
            const int i = mRegistro->fieldIndex(c.DataField);
            // A column that the record set lacks is skipped, and its field keeps its text.
            if (i < 0) continue;
            QVariant v = mRegistro->field(c.DataField);
            QDateTime fecha;
            // A date column may deliver its value as text; it is parsed here so that TextoDeValor
            // shows it as dd/MM/yyyy like a real date.
            if (mRegistro->columns().value(i).isDate() && v.typeId() == QMetaType::QString &&
                Rt::TryParseDate(v.toString(), &fecha))
                v = fecha;
            c.Texto = TextoDeValor(v);
        } catch (...) {
            // shown field by field; one that cannot be read keeps its text
        }
    }
}

void Cotizacion::Form_Unload() { Visible = false; }

void Cotizacion::Form_KeyDown(int KeyCode, int)
{
    // F11: the articles of the quotation's price list.
    if (KeyCode == 122 && mIndiceActual >= 0) {
        // The special tag makes ConsultaCampoCotizar list the articles of the price list; that
        // method then sets the tag to V_MA_ARTICULOS itself.
        TxtFields[mIndiceActual].Tag = QStringLiteral("V_MA_ARTICULOSESP");
        ConsultaCampoCotizar();
    }
}

void Cotizacion::seleccionaCodigo()
{
    // The window supplies this callback; without one, nothing is selected.
    if (SeleccionaCampo) SeleccionaCampo(0);
}

QString Cotizacion::SeleccionReporte(const QString& codigo)
{
    // The length limit is applied before the quotes are doubled, so that it cannot cut a doubled
    // pair in half. A code A"1 is written as "A""1" in the formula.
    QString c = gExtUtil().LimitaLargo(codigo, 25);
    c.replace('"', QLatin1String("\"\""));
    return QStringLiteral("{V_MV_Cotizar.IdArticulo} = \"") + c + '"';
}

void Cotizacion::UtilVek1_click(const QString& Key)
{
    // Keys are compared in upper case, and one that matches no branch does nothing.
    const QString k = Key.toUpper();
    // Statement by statement: retry runs the failing statement again, ignore goes on with the
    // next one, any other answer leaves the command where it stands (a GRABAR keeps mGrabando).
    const auto trata = [](const ProgramError& e) {
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("UtilVek1_Click"));
    };
    // Each call that can fail is a step of its own, so a retry repeats just that call and not the
    // ones before it.
    const auto paso = [&](const std::function<void()>& f) { RunTreatedStep(trata, f, QStringLiteral("UtilVek1_Click")); };
    try {
        if (k == QLatin1String("NUEVO")) {
            paso([&] { Inicializa(); });
            // Set after Inicializa, which clears all three modes.
            mNuevo = true;
            mBorrar = mModificar = false;
            paso([&] { seleccionaCodigo(); });
        } else if (k == QLatin1String("BORRAR")) {
            // Starts as no answer, so a question that failed and was ignored does not delete
            // anything.
            int respuesta = 0;
            paso([&] {
                respuesta = MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                                   MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2,
                                   QStringLiteral("Atención!"));
            });
            if (respuesta == MsgBoxResult::Yes) {
                // The save tests mNuevo first, then mModificar, then mBorrar; both others have to
                // be off for the delete to be reached.
                mNuevo = false;
                mBorrar = true;
                mModificar = false;
                paso([&] { GrabaCotizacion(); });
                if (!mError) {
                    paso([&] { Inicializa(); });
                    paso([&] { seleccionaCodigo(); });
                }
            }
            paso([&] { Form_Unload(); });
        } else if (k == QLatin1String("GRABAR")) {
            // While this is set, validating the code does not reload the stored record over the
            // operator's texts, and the totals are not recalculated after each field.
            mGrabando = true;
            bool validos = false;
            paso([&] { validos = DatosValidos(); });
            if (validos) {
                paso([&] { GrabaCotizacion(); });
                // After a failed save the form is not reinitialised, so the typed texts are not
                // cleared.
                if (!mError) {
                    paso([&] { Inicializa(); });
                    paso([&] { seleccionaCodigo(); });
                }
            }
            mGrabando = false;
            paso([&] { Form_Unload(); });
        } else if (k == QLatin1String("PLANILLA")) {
            paso([&] {
                ExtPlanilla::MuestraPlanilla(mTablaActiva, ModGlobal::gDB().gConnString, QString::fromUtf8("Artículos"),
                                             QString());
            });
        } else if (k == QLatin1String("CONSULTAR")) {
            paso([&] { ConsultaCampoCotizar(); });
        } else if (k == QLatin1String("REPORTE")) {
            paso([&] {
                if (HookReporte())
                    HookReporte()(QStringLiteral("MA_ART5Cot"), QStringList{QString(), QString()},
                                  SeleccionReporte(TxtFields[0].Texto), ModGlobal::gCadenaODBC);
            });
        } else if (k == QLatin1String("CERRAR")) {
            paso([&] { Form_Unload(); });
        } else if (k == QLatin1String("CANCELAR")) {
            int respuesta = 0;
            paso([&] {
                respuesta = MsgBox(QString::fromUtf8("¿Realmente desea abandonar la carga de datos?"),
                                   MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                                   QStringLiteral("Aviso al Operador"));
            });
            if (respuesta == MsgBoxResult::Yes) {
                paso([&] { Inicializa(); });
                paso([&] { seleccionaCodigo(); });
                // An abandoned GRABAR can leave this set; cancelling restores normal validation,
                // where records are loaded and totals follow each field.
                mGrabando = false;
            }
        }
    } catch (const StepAbandoned&) {
    }
}

// ---- detail state and descriptions -----------------------------------------------------------------------

void Cotizacion::DetalleOn(bool Off)
{
    // Despite its name, a true Off opens the detail: all fields and the BORRAR, GRABAR and
    // CANCELAR commands are enabled. False leaves the code field, NUEVO and CERRAR. CONSULTAR is
    // set elsewhere, by the focus and key handlers.
    for (Campo& c : TxtFields) c.Enabled = Off;
    if (!Off) {
        // The loop has just disabled the code field too; without this no quotation could be
        // chosen.
        TxtFields[0].Enabled = true;
        ItemEnabled[QStringLiteral("NUEVO")] = true;
        ItemEnabled[QStringLiteral("BORRAR")] = false;
        ItemEnabled[QStringLiteral("GRABAR")] = false;
        ItemEnabled[QStringLiteral("CANCELAR")] = false;
        ItemEnabled[QStringLiteral("CERRAR")] = true;
    } else {
        ItemEnabled[QStringLiteral("NUEVO")] = false;
        ItemEnabled[QStringLiteral("CANCELAR")] = true;
        ItemEnabled[QStringLiteral("BORRAR")] = true;
        ItemEnabled[QStringLiteral("GRABAR")] = true;
        ItemEnabled[QStringLiteral("CERRAR")] = false;
    }
}

void Cotizacion::InicializaDetalle()
{
    // A new quotation keeps the code it is started for.
    for (int i = 1; i < TxtFields.size(); ++i) TxtFields[i].Texto.clear();
}

// Pairs each label with the field of the same DataField and reads the description from the table
// in that field's Tag. It goes over the whole set of labels, not just the field being validated,
// so each filled code costs a database lookup per call.
void Cotizacion::VerRelacion()
{
    DB_Dll& db = ModGlobal::gDB();
    for (auto it = lblDesc.begin(); it != lblDesc.end(); ++it) {
        Descripcion& d = it.value();
        for (const Campo& c : TxtFields) {
            if (c.DataField.trimmed().isEmpty() || c.Tag.trimmed().isEmpty() || IgualRecortado(c.Tag, QStringLiteral("FECHA")))
                continue;
            if (!IgualRecortado(d.DataField, c.DataField)) continue;
            // An empty code is no error: the label shows dots and no lookup is made.
            if (c.Texto.trimmed().isEmpty()) {
                d.Caption = QStringLiteral("...");
                continue;
            }
            // The record's column name is not always the key of the looked-up table. Cot_Material
            // or Cot_Otros3 hold article codes, so they are searched as IdArticulo; names without
            // a rule here are searched as they stand.
            QString clave = d.DataField.trimmed();
            if (IgualRecortado(clave, QStringLiteral("politicaprecios")) || IgualRecortado(clave, QStringLiteral("CUENTAPROVEEDOR")))
                clave = QStringLiteral("CODIGO");
            else if (IgualRecortado(clave, QStringLiteral("Cot_Material")) || IgualRecortado(clave, QStringLiteral("Cot_Extrusion")) ||
                     IgualRecortado(clave, QStringLiteral("Cot_CodImpresion")) ||
                     clave.startsWith(QLatin1String("Cot_Otros"), Qt::CaseInsensitive))
                clave = QStringLiteral("IdArticulo");
            d.Caption = db.DatosTabla(c.Tag.trimmed(), c.Texto.trimmed(), d.Tag.trimmed(), clave, 8, QString(), true,
                                      false)
                            .toString();
            // An empty description is taken as an unknown code. mError then keeps the focus from
            // moving on and makes DatosValidos stop, while the loop still goes on with the other
            // labels.
            if (d.Caption.isEmpty()) {
                mError = true;
                MsgBox(QStringLiteral("Codigo Inexistente, Tabla ") + c.Tag, MsgBoxStyle::Information, kAviso);
                if (mIndiceActual >= 0 && SeleccionaTexto) SeleccionaTexto(mIndiceActual);
            }
        }
    }
}

// ---- field entry -------------------------------------------------------------------------------------------

void Cotizacion::TxtFields_GotFocus(int Index)
{
    // The lookup command and F11 work on this field, and it stays remembered when a toolbar button
    // is pressed.
    mIndiceActual = Index;
    ItemEnabled[QStringLiteral("CONSULTAR")] = !TxtFields[Index].Tag.trimmed().isEmpty();
}

void Cotizacion::TxtFields_KeyDown(int Index, int KeyCode, int)
{
    if (KeyCode == 13) {
        CampoValida(Index);
        // The focus moves on only from an accepted field; a refused one stays ready to be
        // corrected.
        if (!mError && PasaFoco) PasaFoco(Index);
    }
    // Worked out again here because the F11 lookup changes the field's Tag.
    ItemEnabled[QStringLiteral("CONSULTAR")] = !TxtFields[Index].Tag.trimmed().isEmpty();
}

void Cotizacion::CampoValida(int Index)
{
    // Cleared for each field, so a caller that validates several has to test mError after every
    // one.
    mError = false;
    QString mensaje;
    try {
        // mensaje comes back filled when a rule refused the field. If it is empty, a failure
        // further down is shown with its own description.
        campoValidaPasos(Index, mensaje);
    } catch (const ProgramError& e) {
        // The field counts as accepted; the operator is told what went wrong.
        MsgBox(mensaje.isEmpty() ? e.description() : mensaje, MsgBoxStyle::Information, kAviso);
    } catch (const std::exception& e) {
        MsgBox(mensaje.isEmpty() ? QString::fromUtf8(e.what()) : mensaje, MsgBoxStyle::Information, kAviso);
    }
}

void Cotizacion::campoValidaPasos(int Index, QString& mensaje)
{
    // The checks run in a fixed order: number format, the rule of the field, totals, descriptions.
    // A refusal returns at once, so no totals are calculated from a refused text.
    Campo& c = TxtFields[Index];
    const QString valor = c.Texto.trimmed();
    const QString campo = c.DataField;
    // A refused text is left selected, so that the next key types over it.
    const auto falla = [&](const QString& m) {
        mensaje = m;
        mError = true;
        MsgBox(m, MsgBoxStyle::Information, kAviso);
        if (SeleccionaTexto) SeleccionaTexto(Index);
    };

    // A number the keys could not have written (a paste) is refused before any rule of its own.
    if (!c.Numero.isEmpty()) {
        ValorNumerico::Regla regla;
        // A minus sign is accepted at this point; fields that may not be negative refuse it by
        // their own rule. A surcharge of -5 gets past here and fails the 0 to 100 range below.
        regla.negativo = true;
        const QString rechazo = ValorNumerico::Rechazo(c.Numero, valor, regla);
        if (!rechazo.isEmpty()) return falla(rechazo);
    }
    if (IgualRecortado(campo, QStringLiteral("IdArticulo"))) {
        if (valor.isEmpty()) return falla(QStringLiteral(" Debe informar el Codigo!"));
        DB_Dll& db = ModGlobal::gDB();
        // The lookup is given mRegistro, so a quotation that is found becomes the record that is
        // shown and later changed by the save.
        if (db.ExisteEnTabla(mTablaActiva, valor, campo, &mRegistro, 8, QString(), false, 3)) {
            mNuevo = false;
            mModificar = true;
            // During a save the lookup just settles the mode; showing the stored record would
            // overwrite what the operator typed.
            if (!mGrabando) MuestraCotizacion();
        } else {
            if (!mGrabando) {
                InicializaDetalle();
                QString codigo = valor;
                // A new quotation starts with the article's description as its remarks when the
                // code is a known article; an unknown one is still accepted.
                RecordsetPtr art;
                if (ModArticulos::ExisteArticulo(codigo, art, true) && art && !art->eof())
                    SetTexto(QStringLiteral("Cot_Observaciones"), gExtUtil().ValorCampoTexto(art->field("Descripcion")));
                SetTexto(QStringLiteral("Cot_Fecha"), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
            }
            // Set during a save as well, because this is what makes GrabaCotizacion add a row
            // instead of changing one.
            mNuevo = true;
            mModificar = false;
        }
        DetalleOn(true);
    } else if (IgualRecortado(campo, QStringLiteral("Cot_porRecargo")) || IgualRecortado(campo, QStringLiteral("Cot_porRecargovs"))) {
        // An empty text reads as 0 and is therefore within the range.
        const double n = ModFormato::ValorNumero(valor);
        if (n < 0 || n > 100) return falla(QStringLiteral("El porcentaje de recargo debe estar entre 0 y 100"));
    } else if (IgualRecortado(campo, QStringLiteral("Cot_porUtilidad"))) {
        // The recalculation at the end is skipped during a save, so it happens once here. The
        // fields that the costing reads do not come later in the table than this one, so they have
        // been validated by now, and the work fields get their figures before the row is written.
        if (mGrabando) Totaliza_Cotizar(valor);
        if (ModFormato::ValorNumero(valor) < 0) return falla(QStringLiteral("El porcentaje de utilidad debe ser mayor o igual a 0"));
    } else if (IgualRecortado(campo, QStringLiteral("Cot_Caras"))) {
        // Blank is allowed; the costing charges the extra face for the value 2 alone.
        if (!valor.isEmpty()) {
            const double n = ModFormato::ValorNumero(valor);
            if (n != 1 && n != 2) return falla(QStringLiteral("El valor de las caras debe ser entre 1 y 2"));
        }
    }

    if (!mGrabando) Totaliza_Cotizar(valor);
    // Comes after the totals, so an unknown code is reported once the figures have been refreshed.
    if (!c.Tag.trimmed().isEmpty()) VerRelacion();
}

bool Cotizacion::DatosValidos()
{
    mError = false;
    // Starting at the code field matters, since validating it chooses between adding and changing.
    // The loop ends at the first refusal, and the next field would otherwise clear mError.
    for (int i = 0; i < TxtFields.size(); ++i) {
        CampoValida(i);
        if (mError) break;
    }
    return !mError;
}

void Cotizacion::ConsultaCampoCotizar()
{
    if (mIndiceActual < 0) return; // no field has had the focus yet
    // Kept in a local, so the choice goes back to the field it was asked for even if a dialog
    // causes a focus event that changes mIndiceActual.
    const int indice = mIndiceActual;
    Campo& c = TxtFields[indice];
    // A copy of the tag: the tests further down still see the original value after c.Tag has been
    // changed.
    const QString tag = c.Tag.trimmed();
    QString eleccion;
    if (tag.isEmpty()) return;

    if (IgualRecortado(tag, QStringLiteral("V_MA_ARTICULOSESP"))) {
        // Without a price list in the quotation there is nothing to list; the tag is still put
        // back and the field keeps its text.
        const QString lista = Texto(QStringLiteral("Cot_Lista")).trimmed();
        if (!lista.isEmpty()) {
            ExtConsulta consulta;
            consulta.CampoClave = QStringLiteral("IDARTICULO");
            const QString sql =
                QStringLiteral("SELECT P.IDARTICULO, A.DESCRIPCION AS DESCRIPCION FROM V_MA_Precios P INNER JOIN "
                               "V_MA_ARTICULOS A ON A.IdArticulo = P.IdArticulo WHERE P.IDLISTA = ") +
                DB_Dll::SQLValue(gExtUtil().LimitaLargo(lista, 4), QStringLiteral("'"));
            consulta.MuestraConsulta(sql);
            eleccion = consulta.Seleccion();
        }
        c.Tag = QStringLiteral("V_MA_ARTICULOS");
        if (eleccion.trimmed().isEmpty()) return;
    } else if (IgualRecortado(tag, QStringLiteral("V_MV_COTIZAR"))) {
        QString tabla = tag, descripcion, clave, extra;
        ModConsultas::DefineConsulta(tabla, descripcion, clave, extra, true, QString());
        eleccion = clave;
    } else if (IgualRecortado(tag, QStringLiteral("FECHA"))) {
        // The picker writes into mFechaElegida, which keeps its value between calls. Without a
        // picker the date held there is used.
        if (ElegirFecha) ElegirFecha(mFechaElegida);
    } else if (IgualRecortado(tag, QStringLiteral("V_MA_PRECIOS"))) {
        ExtConsulta consulta;
        consulta.CampoClave = QStringLiteral("IDLISTA");
        consulta.MuestraConsulta(
            QStringLiteral("SELECT DISTINCT IDLISTA, NOMBRE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'"));
        eleccion = consulta.Seleccion();
    } else if (IgualRecortado(tag, QStringLiteral("V_TA_Colores"))) {
        ExtConsulta consulta;
        consulta.CampoClave = QStringLiteral("Color");
        // The order of the extra columns fixes the order of Valores: 0 is the percentage, 1 the
        // value. A missing element reads as an empty text.
        consulta.CamposExtra() << QStringLiteral("Porcentaje") << QStringLiteral("Valor");
        consulta.MuestraConsulta(QStringLiteral("select * from v_ta_colores"), &consulta.CamposExtra());
        eleccion = consulta.Seleccion();
        if (!eleccion.isEmpty()) {
            const QStringList v = consulta.Valores();
            SetTexto(QStringLiteral("cot_ColorPor"), v.value(0));
            SetTexto(QStringLiteral("Cot_ColorValorKg"), v.value(1));
        }
    } else if (IgualRecortado(tag, QStringLiteral("V_MA_ARTICULOS"))) {
        QString tabla = QStringLiteral("V_MA_Articulos"), texto = c.Texto, resultado;
        ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
        eleccion = resultado;
    } else {
        return;
    }

    // The result is written even when it is empty; the price-list lookup has already returned in
    // that case.
    if (IgualRecortado(tag, QStringLiteral("FECHA")))
        c.Texto = mFechaElegida;
    else
        c.Texto = eleccion.trimmed();
    // A chosen value goes through the same path as a typed one followed by Enter: validation,
    // totals, descriptions and the move to the next field.
    TxtFields_KeyDown(indice, 13, 0);
}

// ---- costing ---------------------------------------------------------------------------------------------------

Currency Cotizacion::ImporteListaPropio(const QString& idLista, int& ClasePR, const QString& CodArticulo,
                                        QString& FechaCPte, const QString&)
{
    // FechaCPte and ClasePR are references, so the caller also gets the date filled in here and
    // the offer class chosen below.
    if (FechaCPte.trimmed().isEmpty()) FechaCPte = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // An item left blank in the quotation costs 0 and gives no message.
    if (CodArticulo.trimmed().isEmpty()) return Currency();
    if (ClasePR > 8 || ClasePR < 0) {
        MsgBox(QStringLiteral("La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"),
               MsgBoxStyle::OKOnly, QStringLiteral("Error de Carga!!!"));
        return Currency();
    }
    const auto columna = [](int clase) {
        // Class 0 reads COSTO, and class 3 reads PRECIO3.
        return clase == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(clase);
    };
    DB_Dll& db = ModGlobal::gDB();
    // The code in its stored form, which the column's index serves.
    const QString codigo = DB_Dll::SQLValue(CodigoGuardado::Articulo(CodArticulo), QStringLiteral("'"));
    if (!idLista.trimmed().isEmpty()) {
        // The row of the given sales list comes first; the article's own prices are read only
        // without a list or when the list has no row for the article.
        const RecordsetPtr rs = db.gCnn->query(
            QStringLiteral("SELECT * FROM V_MA_PRECIOS with(nolock) WHERE IDARTICULO = ") + codigo +
            QStringLiteral(" AND LTRIM(RTRIM(IDLISTA)) = ") + DB_Dll::SQLValue(idLista.trimmed(), QStringLiteral("'")) +
            QStringLiteral(" AND TIPOLISTA = 'V'"));
        if (rs && !rs->eof()) {
            // An offer period that covers the date prices at the offer class.
            QDateTime fecha, desde, hasta;
            if (Rt::TryParseDate(FechaCPte, &fecha)) {
                const QVariant d = rs->field(QStringLiteral("FHOFERTADESDE"));
                const QVariant h = rs->field(QStringLiteral("FHOFERTAHASTA"));
                // An offer needs a start date, while a blank end date leaves it open. Both ends
                // are inclusive and the time of day is dropped, so an offer from 01/03 to 31/03
                // still applies on 31/03.
                const bool desdeOk = !d.isNull() && Rt::TryParseDate(d.toString(), &desde) && desde.date() <= fecha.date();
                const bool hastaOk = h.isNull() || h.toString().trimmed().isEmpty() ||
                                     (Rt::TryParseDate(h.toString(), &hasta) && hasta.date() >= fecha.date());
                const int oferta = int(Rt::Val(ModConfiguracion::Cfg(QStringLiteral("ClasePrecioOferta"))));
                // A configured class outside 1 to 8, such as 0 from an empty setting, leaves the
                // requested class in place.
                if (desdeOk && hastaOk && oferta >= 1 && oferta <= 8) ClasePR = oferta;
            }
            return Currency::fromVariant(rs->field(columna(ClasePR)));
        }
    }
    const RecordsetPtr art = db.gCnn->query(
        QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") + codigo);
    if (!art || art->eof()) {
        MsgBox(QStringLiteral("El Articulo informado no existe!!!"), MsgBoxStyle::OKOnly,
               QStringLiteral("Error de Carga!!!"));
        return Currency();
    }
    // An article table without a column for the class falls back on COSTO.
    const QString col = art->hasField(columna(ClasePR)) ? columna(ClasePR) : QStringLiteral("COSTO");
    if (!idLista.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("El Articulo informado no existe en la lista de precios especificada, se tomaran los "
                              "precios de la lista base"),
               MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador"));
        // With a list named, the operator is told about the substitute price, and it is rounded to
        // the configured decimals; without one it is returned below as stored.
        return Amt(ModFormato::FmtMoneda(Currency::fromVariant(art->field(col)), -1, false, 0));
    }
    return Currency::fromVariant(art->field(col));
}

Currency Cotizacion::precio(const QString& dataField)
{
    // Class 0 makes the quotation work from costs; ImporteListaPropio can still replace it with
    // the offer class on a list row.
    int clase = 0;
    QString fecha = Texto(QStringLiteral("Cot_Fecha"));
    const QString lista = Texto(QStringLiteral("Cot_Lista")).trimmed();
    const QString codigo = Texto(dataField);
    // An installed hook replaces the own lookup completely and gets the same values.
    if (HookImporte()) return HookImporte()(lista, clase, codigo, fecha, pMonedaOriginal);
    return ImporteListaPropio(lista, clase, codigo, fecha, pMonedaOriginal);
}

void Cotizacion::Totaliza_Cotizar(const QString&)
{
    // The price lookups receive the currency, and a blank one becomes "1" before the first of
    // them.
    if (pMonedaOriginal.trimmed().isEmpty()) pMonedaOriginal = QStringLiteral("1");

    const QString A = Texto(QStringLiteral("Cot_Ancho")), L = Texto(QStringLiteral("Cot_largo")),
                  Mi = Texto(QStringLiteral("Cot_Micrones")), D = Texto(QStringLiteral("Cot_PesoEsp")),
                  B = Texto(QStringLiteral("Cot_Bolsas"));

    // The factor for the prices of material, extrusion and items 1 and 2. With 50, 80, 100 and
    // 0.92 it is 368000 / 10000 = 36.8.
    const Currency W = Entre(((Amt(A) * Amt(L)) * Amt(Mi)) * Amt(D), 10000);
    Currency S = Ajuste(QStringLiteral("CotizarCostoImpresionMts"));
    // S divides the printing prices below, so a missing or zero setting becomes 1 and leaves them
    // unchanged.
    if (S.isZero()) S = Currency::fromInt(1);

    // The metres that printing and items 3 and 4 are multiplied by: length 80 and 1000 bags give
    // 80 × 1000 / 100 = 800.
    const Currency M = Rnd(Sobre(Amt(L), Amt(B), 100));
    SetCaption(QStringLiteral("lblMetros"), Txt(M));
    // Each measure at the configured decimals, as the operator reads it.
    const Currency K = MontoEscalado::ProductoSobre({Rnd(Amt(A)), Rnd(Amt(Mi)), Rnd(Amt(D))}, 100);
    SetCaption(QStringLiteral("lblKilos"), Txt(K));

    const Currency Pm = precio(QStringLiteral("Cot_Material"));
    const Currency Pi = precio(QStringLiteral("Cot_CodImpresion"));
    const Currency Pe = precio(QStringLiteral("Cot_Extrusion"));
    // Sized so that P[n] is the price of item n; element 0 is unused.
    Currency P[8];
    for (int i = 1; i <= 7; ++i) P[i] = precio(QStringLiteral("Cot_Otros%1").arg(i));

    // Material and colour: the colour replaces its share of the material.
    const QString Cp = Texto(QStringLiteral("cot_colorpor"));
    Currency MatT = Rnd(Pm * W);
    Currency ColT;
    if (Amt(Cp) > Currency()) {
        // With W 36.8 and a price of 10 the material is 368. A colour share of 5 percent takes off
        // 18.4 and leaves 349.6; at a colour value of 20 the colour is 736 × 5 / 100 = 36.8.
        MatT = MatT - Sobre(MatT, Amt(Cp), 100);
        // The colour's weight value is taken as the amount it shows, then its share.
        const Currency wcv = Sobre(W, Dbl(Texto(QStringLiteral("Cot_ColorValorKg"))), 1);
        ColT = Sobre(wcv, Amt(Cp), 100);
    }
    SetCaption(QStringLiteral("lblValMat"), Txt(Pm));
    SetCaption(QStringLiteral("lblValMatT"), Txt(MatT));
    SetCaption(QStringLiteral("lblValColT"), Txt(ColT));

    const Currency ExtT = Rnd(Pe * W);
    const Currency T1 = P[1] * W, T2 = P[2] * W;
    SetCaption(QStringLiteral("lblValExt"), Txt(Pe));
    SetCaption(QStringLiteral("lblValOtros1"), Txt(P[1]));
    SetCaption(QStringLiteral("lblValOtros2"), Txt(P[2]));
    SetCaption(QStringLiteral("lblValExtt"), Txt(ExtT));
    SetCaption(QStringLiteral("lblValOtros1t"), Txt(T1));
    SetCaption(QStringLiteral("lblValOtros2t"), Txt(T2));
    // The sum stays unrounded here; its caption and the subtotal below each round it to the
    // configured decimals.
    const Currency SM = MatT + ExtT + ColT + T1 + T2;
    SetCaption(QStringLiteral("lblMaterial"), ModFormato::FmtMoneda(SM, -1, false, 0));

    // Printing and items 3 and 4 are priced per metre.
    const Currency Iu = Pi / S;
    const Currency U3 = P[3] / S;
    const Currency U4 = P[4] / S;
    const Currency It = Iu * M, T3 = U3 * M, T4 = U4 * M;
    SetCaption(QStringLiteral("lblValImp"), Txt(Iu));
    SetCaption(QStringLiteral("lblValImpt"), Txt(It));
    SetCaption(QStringLiteral("lblValOtros3"), Txt(U3));
    SetCaption(QStringLiteral("lblValOtros4"), Txt(U4));
    SetCaption(QStringLiteral("lblValOtros3t"), Txt(T3));
    SetCaption(QStringLiteral("lblValOtros4t"), Txt(T4));

    Currency Ct;
    if (Amt(Texto(QStringLiteral("cot_caras"))) == Currency::fromInt(2)) {
        const Currency p = Ajuste(QStringLiteral("cotizarporcentajeimpresion"));
        // Two faces add a second amount on top of It: with It 80 and a setting of 50, Ct is 80 +
        // 40 = 120 and printing comes to 200 in all. Otherwise Ct stays 0.
        Ct = It + Sobre(It, p, 100);
    }
    SetCaption(QStringLiteral("lblValCaras"), Txt(Ct));
    const Currency SI = It + Ct + T3 + T4;
    SetCaption(QString::fromUtf8("lblImpresión"), ModFormato::FmtMoneda(SI, -1, false, 0));

    // Other items 5 to 7 by quantity.
    Currency T[8];
    Currency SO;
    for (int i = 5; i <= 7; ++i) {
        // A blank quantity reads as 0, so the item adds nothing although its unit price is still
        // shown.
        T[i] = P[i] * Amt(Texto(QStringLiteral("Cot_Cant%1").arg(i)));
        SO += T[i];
    }
    for (int i = 5; i <= 7; ++i) SetCaption(QStringLiteral("LblValOtros%1").arg(i), Txt(P[i]));
    for (int i = 5; i <= 7; ++i) SetCaption(QStringLiteral("LblValOtros%1t").arg(i), Txt(T[i]));
    SetCaption(QStringLiteral("LblTotOtros"), Txt(SO));

    // Material and printing enter as rounded, so the cost agrees with the two subtotals that the
    // operator sees.
    const Currency Sub = Rnd(SM) + Rnd(SI) + SO;
    const Currency Costo = Sub + Sobre(Sub, Amt(Texto(QStringLiteral("Cot_PorRecargo"))), 100);
    SetCaption(QStringLiteral("lblCosto"), Txt(Costo));

    // The final total starts from the cost as it is shown. The profit applies to the cost with its
    // surcharge: a subtotal of 1000 with a 10 percent surcharge is 1100, and 20 percent profit
    // makes it 1320.
    Currency Fin = Amt(Caption(QStringLiteral("lblCosto")));
    const Currency U = Amt(Texto(QStringLiteral("Cot_porutilidad")));
    if (U > Currency()) Fin = Fin + Sobre(Fin, U, 100);
    SetCaption(QStringLiteral("LblTotFinal"), Txt(Fin));
}

// ---- saving ------------------------------------------------------------------------------------------------------

QString Cotizacion::Guardado(int Index) const
{
    // A typed number and a work field's caption are the operator's texts: the row takes the
    // number they show, in its stored form.
    const Campo& c = TxtFields[Index];
    double v = 0;
    // A text that LeeNumero cannot read is passed on unchanged.
    if ((!c.Numero.isEmpty() || Index >= PrimerCampoTrabajo) && ModFormato::LeeNumero(c.Texto, v))
        return TextoNumero::Escribe(v);
    return c.Texto;
}

int Cotizacion::trataErrorGrabacion(const ProgramError& e, int campo, bool& enEdicion)
{
    gExtUtil().EstableceEstado(0);
    // A half-made edit is cancelled before the operator is asked, so the record set is not left
    // waiting in the middle of an edit.
    if (enEdicion && mRegistro) {
        // A failure of the cancel itself is swallowed, so that the message below still names the
        // original error.
        try {
            mRegistro->cancelUpdate();
        } catch (...) {
        }
        enEdicion = false;
    }
    mError = true;
    // A negative campo means that no field was being written; the code field is named instead.
    const int indice = campo < 0 ? 0 : campo;
    const int respuesta = ModSQL::ErrorGrabacion(e, TxtFields[indice].DataField);
    // 4 is retry and 5 is ignore, as the save's loop reads them. These and 3 leave the focus
    // alone; any other answer takes the operator to the field named in the error.
    if (respuesta != 4 && respuesta != 5 && respuesta != 3 && SeleccionaCampo) SeleccionaCampo(indice);
    return respuesta;
}

void Cotizacion::GrabaCotizacion()
{
    // The last element is the free slot: a finished statement is written there and a new empty one
    // is appended.
    QStringList Sentencias{QString()};
    bool enEdicion = false;
    int campo = -1;

    // One step of the save: a failure goes to the save's treatment; retry runs the step again,
    // ignore goes on with the next one, any other answer ends the save.
    const auto paso = [&](const std::function<void()>& f) {
        // Returns true when the save may go on, after success or ignore, and false when it has to
        // end. A retry runs the same function again, so each step has to bear being repeated.
        for (;;) {
            try {
                f();
                return true;
            } catch (const ProgramError& e) {
                const int r = trataErrorGrabacion(e, campo, enEdicion);
                if (r == 4) continue;
                return r == 5;
            }
        }
    };

    if (mNuevo) {
        // Set before addNew, so that a failure inside it also cancels the started row.
        enEdicion = true;
        if (!paso([&] {
                if (!mRegistro) throw ProgramError(3021, QStringLiteral("No hay registro actual."), "GrabaCotizacion");
                mRegistro->addNew();
            }))
            return;
    } else if (mModificar) {
        // the current row is the one to change
    } else if (mBorrar) {
        enEdicion = true;
        if (!paso([&] {
                if (!mRegistro) throw ProgramError(3021, QStringLiteral("No hay registro actual."), "GrabaCotizacion");
                // A delete ends in this branch: no fields are written and the colour table is left
                // alone.
                mRegistro->deleteCurrent();
            }))
            return;
        enEdicion = false;
        Inicializa();
        return;
    } else {
        // No mode is set, as after Inicializa, so there is nothing to save.
        return;
    }

    for (int i = 0; i < TxtFields.size(); ++i) {
        // Tells the error treatment which field to name and select.
        campo = i;
        if (!paso([&] { ModSQL::AsignaCampoRecordset(*mRegistro, TxtFields[i].DataField, Guardado(i)); }))
            return;
    }
    // From here no field is being written: a failure names the code field.
    campo = 0;
    enEdicion = true;
    if (!paso([&] {
            mRegistro->update();
            // Cleared between update and close: a failure to close must not cancel a row that has
            // already been written.
            enEdicion = false;
            mRegistro->close();
        }))
        return;

    // The colour with its percentage and value per kilo, for every later lookup of it.
    QString color, porcentaje, valor;
    if (!paso([&] {
            color = Texto(QStringLiteral("Cot_Color")).trimmed();
            porcentaje = DB_Dll::SQLValue(Guardado(IndiceCampo(QStringLiteral("cot_ColorPor"))), QStringLiteral("@"));
            valor = DB_Dll::SQLValue(Guardado(IndiceCampo(QStringLiteral("Cot_ColorValorKg"))), QStringLiteral("@"));
            // The list is global, so columns left by an earlier statement would otherwise end up
            // in this insert.
            ModSQL::gCamposSQL.clear();
            QString sentencia;
            // A colour not yet in the table is inserted; a known one takes the percentage and
            // value of this quotation, which later lookups then offer.
            if (!ModGlobal::gDB().ExisteEnTabla(QStringLiteral("V_TA_Colores"), color, QStringLiteral("Color"), nullptr,
                                                8, QString(), true)) {
                ModSQL::gCamposSQL.append({QStringLiteral("Color"), DB_Dll::SQLValue(color, QStringLiteral("'"))});
                ModSQL::gCamposSQL.append({QStringLiteral("Porcentaje"), porcentaje});
                ModSQL::gCamposSQL.append({QStringLiteral("Valor"), valor});
                sentencia = QStringLiteral("INSERT INTO V_TA_Colores ");
                ModSQL::ArmaValoresSQL(sentencia, ModSQL::gCamposSQL, true);
            } else {
                sentencia = QStringLiteral("UPDATE V_TA_Colores SET Porcentaje = ") + porcentaje +
                            QStringLiteral(", Valor = ") + valor +
                            QStringLiteral(" WHERE LTRIM(RTRIM(Color)) = ") +
                            DB_Dll::SQLValue(color, QStringLiteral("'"));
            }
            Sentencias.last() = sentencia;
            Sentencias << QString();
        }))
        return;

    QString script;
    for (const QString& s : Sentencias) script += s + QStringLiteral("\r\r");
    // The transaction is opened inside the script but ended by a separate call further down,
    // because commit or rollback depends on how the script went.
    if (!script.trimmed().isEmpty()) script = QStringLiteral("BEGIN TRANSACTION\r") + script + QStringLiteral("\r");

    DB_Dll& db = ModGlobal::gDB();
    // Errors left from earlier commands would be taken for failures of this script.
    db.gCnn->clearErrors();
    QString descripcion;
    try {
        db.gCnn->execute(script);
    } catch (const ProgramError& e) {
        descripcion = e.description();
    }
    // A failure can show as an exception or as entries in the connection's error list, so both are
    // tested. The first entry of the list is preferred for the message.
    if (!db.gCnn->errors().isEmpty() || !descripcion.isEmpty()) {
        if (!db.gCnn->errors().isEmpty()) descripcion = db.gCnn->errors().first().description;
        // Fitted to the log's process column: a longer text would lose the whole row.
        const QString proceso = QStringLiteral("Artorn.EXE - ACTUALIZARDATOS (ERROR:") + descripcion + ')';
        ModErrores::RegistraErrorSQL(script, gExtUtil().CortaTexto(proceso, kAnchoProcesoLog), 0, QString());
        // Makes the end of the transaction a rollback and keeps UtilVek1_click from reinitialising
        // the form.
        mError = true;
        MsgBox(descripcion, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador"));
        db.gCnn->clearErrors();
    }
    try {
        db.gCnn->execute(mError ? QStringLiteral("ROLLBACK TRANSACTION") : QStringLiteral("COMMIT TRANSACTION"));
    } catch (const ProgramError&) {
        // errors ignored: a failed batch was already rolled back by the connection
    }
    // Also drops what the commit or rollback reported, so that the next user of the connection
    // starts with an empty list.
    db.gCnn->clearErrors();
}
