// The standard article form's field validation: CampoValida and its cases by data field (code,
// accounts, cost, prices, margins, VAT rate, units and coefficients, family, policy, barcodes,
// supplier code, line, component and task cells), the cost and price recomputation with the
// policy formulas, the entry events around it and the check of the whole form before a save.
#include "Articulo.h"
#include "articles/window/FilasGraba.h"
#include "articles/window/ValidaCampos.h"
#include "VentanasRelacionadas.h"

#include <QDate>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModEmpresa.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/rules/PrecioArticulo.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "articles/rules/Stock.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

using Campo = Articulo::Campo;
using Grilla = Articulo::Grilla;
using ValidaCampos::Rechazo;

const QString kAviso = QStringLiteral("Aviso al operador...");

// Only the first text is trimmed; the second is compared as given, so callers trim what they join
// to it, as in "PRECIO" plus a trimmed class.
bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }
bool enLista(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (IgualRecortado(nombre, n))
            return true;
    return false;
}
// A stored value (a recordset field, a configuration value): the stored form.
Currency cur(const QVariant& v) { return gExtUtil().ValorCurrency(v); }
// A text the operator typed or reads (a field, a cell): the workstation's marks.
using ValidaCampos::Mostrado;
using ValidaCampos::EsNumeroMostrado;

Currency aMoneda(double v) { return ValidaCampos::AMoneda(v, QStringLiteral("CampoValida")); }

// x percent of a: the product, divided by 100 in double precision, back to four decimals.
Currency porcentaje(const Currency& a, const Currency& x) { return aMoneda((a * x).toDouble() / 100.0); }

// Exactly one character from 1 to 8, so an empty text, "0" and "12" all fail. Callers pass the
// class already trimmed and use this before building a field name such as "Precio3".
bool claseValida(const QString& n) { return n.size() == 1 && n[0] >= QLatin1Char('1') && n[0] <= QLatin1Char('8'); }

// A row of a query, or none: a lookup whose step was ignored leaves nothing to read.
bool hayFila(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->eof(); }

// One validation. Every statement of a case that can raise (a query, a conversion, a routine of
// the form) runs as a step of its own under the error treatment: retry runs that statement
// again, ignore goes on with the next one, any other answer leaves the validation failed.
class Validacion : public ValidaCampos::Trabajo {
public:
    // Built for one run of corre and dropped after it. The form and the control are held by
    // reference, so both must outlive the run.
    Validacion(Articulo& form, Campo& control) : Trabajo(form.mHayError), f(form), texto(control) {}
    void corre();

private:
    Articulo& f;
    // The control's address matters as much as its text: it tells a grid editor from a form field,
    // gives the field's index for the focus, and keeps a barcode from being compared with itself.
    Campo& texto;

    // A step can run more than once, because retry repeats it, and it may not complete at all,
    // because ignore moves on. So a step assigns its result afresh instead of adding to an earlier
    // attempt, and every result read later is declared with a default before the step.
    void paso(const std::function<void()>& sentencia) override { f.PasoValidacion(sentencia); }
    QString fmt(const Currency& c) const { return ModFormato::FmtMoneda(c.toString(), int(f.mDecimales), false, 0); }
    Currency monto(const QString& df) const { return Mostrado(f.Texto(df)); }
    QString politica() const { return f.Texto(QStringLiteral("PoliticaPrecios")).trimmed(); }
    // A form without the "Exento" check box counts as not exempt.
    bool exento() const
    {
        const int i = f.IndiceCheck(QStringLiteral("Exento"));
        return i >= 0 && f.ChkFields[i].Value == 1;
    }
    Campo* coeficiente(const QString& df);
    void enfocaControl();
    // The two grid editors are told by address, since they stand outside TxtFields and have no
    // index to focus by.
    bool esEditor() const { return &texto == &f.TxtEdit2 || &texto == &f.txtEdit3; }

    bool despacha();
    bool casoCodigo();
    void articuloHallado(const RecordsetPtr& rs);
    void articuloNuevo();
    void altaPorCodigoBarra();
    // One routine serves two supplier fields. With nuevaLista true it also fills or resets the
    // description label of the price list supplier; with false it returns the focus to the
    // article's own supplier field.
    void casoProveedor(bool nuevaLista);
    void casoCuenta();
    void casoCosto();
    void casoDescuento();
    void casoPrecio();
    void precioPorcentual();
    void casoMargenClase();
    void casoTasaIva();
    // The refusals made by rechaza in the cases below leave the case at once, and the lines after
    // them rely on it; marca records a refusal and lets the case run on.
    void casoUnidad();
    void casoCoeficiente(bool propaga);
    void propagaCoeficientes();
    void casoFamilia();
    void casoPolitica();
    void casoUtilidad();
    void casoCodigoBarra();
    void controlCodigoBarra();
    void casoCodigoArtProveedor();
    void casoRubro();
    void casoInsumoDescripcion();
    void casoInsumoCodigo();
    void casoInsumoUnidad();
    void casoInsumoClase();
    void casoInsumoCantidad();
    void recalculaCostoInsumo();
    void casoTareaCodigo();
    void casoTareaMinutos();
    void casoTareaSegundos();
    void recalculaCostoTarea();
    void ajusteUtilidad();
    void convierteClase2Iva();
    Currency calPorcUtilidad(const Currency& base, const Currency& utilidad, const Currency& final, bool calUtilidad);
};

// Coefficient boxes live in two arrays of their own, apart from TxtFields. The result is null when
// neither array holds the field, so callers test it before use.
Campo* Validacion::coeficiente(const QString& df)
{
    for (Campo& c : f.TxtCoeficiente)
        if (igual(c.DataField, df))
            return &c;
    for (Campo& c : f.txtCoefEAN)
        if (igual(c.DataField, df))
            return &c;
    return nullptr;
}

// Puts the operator back on the refused control. A grid editor is noted in EnfocarEditor, a form
// field is focused by index, and a control of another kind, such as a coefficient box, is left
// alone. An error while moving the focus is dropped, as the refusal has already been shown.
void Validacion::enfocaControl()
{
    if (esEditor()) {
        f.EnfocarEditor = &texto;
        return;
    }
    // The address must lie within the TxtFields storage before the subtraction below can give an
    // index; for a control held elsewhere that difference would mean nothing.
    if (f.Enfoca && f.TxtFields.data() <= &texto && &texto < f.TxtFields.data() + f.TxtFields.size()) {
        try {
            f.Enfoca(int(&texto - f.TxtFields.data()));
        } catch (...) {
        }
    }
}

// Runs the case for the field and settles the outcome. A pass refreshes the description labels and
// returns; a refusal falls through to the message at the end; a step the operator abandoned
// returns with the error flag set and no message.
void Validacion::corre()
{
    // While it runs, an error of a value becomes the refusal of the field it names.
    ++f.mEnValidacion;
    // The counter goes down on every way out, exceptions included. It is a count and not a flag
    // because validations nest: a family validates the policy field, and the policy formulas
    // validate the cost, each with a run of its own inside the outer one.
    struct Fin {
        int& n;
        ~Fin() { --n; }
    } fin{f.mEnValidacion};
    try {
        inicia(texto.Texto, texto.DataField, f.AvisosNumeros, &texto, f.mGrabando);
        // What no step of a case covers is treated as one step: retry runs the case again.
        bool sigue = true;
        paso([&] { sigue = despacha(); });
        // Only an empty article code outside a save gets here. It ends without labels, message or
        // error, so the operator can leave the field blank.
        if (!sigue)
            return;
        // A case can end normally and still have failed: a VAT rate refused through marca throws
        // nothing. It skips this block and reaches the message below.
        if (!f.mHayError) {
            // The Tag names the lookup table behind the field. Without one there is no description
            // to show, and a save does not refresh the labels.
            if (!texto.Tag.trimmed().isEmpty() && !f.mGrabando)
                paso([&] { f.VerRelacion(); });
            return;
        }
    } catch (const Rechazo&) {
    } catch (const ValidaCampos::ValorInvalido& v) {
        // The message names the field whose text could not be used, which may not be the one being
        // validated: checking the cost also reads the taxes, and a bad text there is reported as
        // theirs. If the error names no field, the current one is used.
        f.mHayError = true;
        mensaje = v.dataField.isEmpty() ? ValidaCampos::MensajeValorInvalido(campo, valor)
                                        : ValidaCampos::MensajeValorInvalido(v.dataField, v.texto);
    } catch (const StepAbandoned&) {
        // Left on the operator's answer: failed, with no message of its own.
        f.mHayError = true;
        return;
    } catch (const std::exception&) {
        f.mHayError = true;
    }
    // A refusal without a text stays silent, as when the operator cancels a change of cost.
    // Otherwise the box comes first and the focus moves after it closes.
    if (!mensaje.isEmpty()) {
        MsgBox(mensaje, MsgBoxStyle::Information | MsgBoxStyle::OKOnly, kAviso);
        mensaje.clear();
        enfocaControl();
    }
}

// Picks the case by the control's data field. A field with no rule of its own falls through to the
// end and is accepted. The code's case is the one that can return false.
bool Validacion::despacha()
{
    const QString& c = campo;
    // The code returns its own result because an empty code ends the run; the other cases report
    // through exceptions or the error flag.
    if (IgualRecortado(c, "IDArticulo"))
        return casoCodigo();
    if (IgualRecortado(c, "CuentaProveedor"))
        casoProveedor(false);
    else if (enLista(c, {"CuentaContable", "CuentaContableC"}))
        casoCuenta();
    else if (IgualRecortado(c, "Costo"))
        casoCosto();
    else if (enLista(c, {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8",
                         "IMPUESTOS"}))
        casoPrecio();
    else if (enLista(c, {"UTL_P1", "UTL_P2", "UTL_P3", "UTL_P4", "UTL_P5", "UTL_P6", "UTL_P7", "UTL_P8"}))
        casoMargenClase();
    else if (IgualRecortado(c, "TasaIVA"))
        casoTasaIva();
    else if (IgualRecortado(c, "descripcion")) {
        if (valor.isEmpty())
            rechaza(QStringLiteral(" Debe informar la Descripción! "));
    } else if (IgualRecortado(c, "INSUMO_Descripcion"))
        casoInsumoDescripcion();
    else if (IgualRecortado(c, "INSUMO_IDArticulo"))
        casoInsumoCodigo();
    else if (IgualRecortado(c, "INSUMO_IDUnidad"))
        casoInsumoUnidad();
    else if (IgualRecortado(c, "INSUMO_ClasePr"))
        casoInsumoClase();
    else if (IgualRecortado(c, "INSUMO_Cantidad"))
        casoInsumoCantidad();
    else if (IgualRecortado(c, "IdUnidad"))
        casoUnidad();
    else if (IgualRecortado(c, "PoliticaPrecios"))
        casoPolitica();
    else if (IgualRecortado(c, "TAREA_IDArticulo"))
        casoTareaCodigo();
    else if (IgualRecortado(c, "TAREA_MINUTOS"))
        casoTareaMinutos();
    else if (IgualRecortado(c, "TAREA_SEGUNDOS"))
        casoTareaSegundos();
    else if (IgualRecortado(c, "IDFAMILIA"))
        casoFamilia();
    else if (IgualRecortado(c, "UTILIDAD"))
        casoUtilidad();
    else if (enLista(c, {"UD_CPRA", "UD_STOCK", "UD_TTE"}))
        propagaCoeficientes();
    else if (enLista(c, {"CoefCpra", "CoefStk", "CoefTTe", "CoefEAN1", "CoefEAN2", "CoefEAN3", "CoefEAN4"}))
        // Only the unit coefficients carry on to the other units.
        casoCoeficiente(!c.startsWith(QLatin1String("CoefEAN"), Qt::CaseInsensitive));
    else if (enLista(c, {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"}))
        casoCodigoBarra();
    else if (enLista(c, {"DTO1", "DTO2", "DTO3", "DTO4", "DTO5", "REC1", "REC2", "REC3"}))
        casoDescuento();
    else if (IgualRecortado(c, "CodigoArtProveedor"))
        casoCodigoArtProveedor();
    else if (IgualRecortado(c, "IdRubro"))
        casoRubro();
    else if (IgualRecortado(c, "NLCCuentaProveedor"))
        casoProveedor(true);
    return true;
}

// ---- article code -----------------------------------------------------------------------------------

// False when the code is empty outside a save: the validation then ends at once.
bool Validacion::casoCodigo()
{
    // Clearing this lets the next change of cost start the formula rounds again, as casoCosto
    // resets their count only while it is false.
    f.FormulasAplicadas = false;
    // A newly entered code starts with nothing remembered. A save validates the code too and must
    // keep the list, which RestauraPreciosSinPolitica needs to put the stored values back.
    if (!f.mGrabando)
        f.DerivadoSinPolitica.clear();
    if (valor.isEmpty()) {
        if (f.mGrabando)
            rechaza(QStringLiteral(" Debe informar el Codigo!"));
        return false;
    }
    // A code of exactly four parts between bars is refused, and the message points to the first
    // part: "A10|R|40|X" sends the operator to "A10". With two, three or five parts the code goes
    // on to the lookup.
    if (valor.contains(QLatin1Char('|'))) {
        const QStringList partes = valor.split(QLatin1Char('|'));
        if (partes.size() == 4)
            rechaza(QStringLiteral(" CODIGO ") + valor +
                    QStringLiteral(" NO MODIFICABLE, SOLO PUEDE MODIFICAR EL CODIGO PRINCIPAL ") + partes[0].trimmed());
    }
    // A code that was free when typed may have been taken by the time of the save, so a new
    // article is looked up again here. Without this check the lookup below would find that other
    // article and turn the save into a change of it.
    if (f.mAlta && f.mGrabando) {
        bool usado = false;
        paso([&] {
            // The lookup gets a copy and a recordset of its own, so this check leaves the code and
            // the row used below untouched.
            QString v = valor;
            RecordsetPtr rs;
            usado = ModArticulos::ExisteArticulo(v, rs, true) && hayFila(rs);
        });
        if (usado) {
            // Set before the refusal, because rechaza leaves the routine.
            f.mConservaDetalle = true;
            rechaza(QStringLiteral(" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"));
        }
    }
    RecordsetPtr rs;
    bool hallado = false;
    // Found means both that the lookup says so and that there is a row to read, since
    // articuloHallado works from that row.
    paso([&] { hallado = ModArticulos::ExisteArticulo(valor, rs, true) && hayFila(rs); });
    if (hallado)
        articuloHallado(rs);
    else
        articuloNuevo();
    // Stock limits kept per warehouse are not typed here.
    paso([&] {
        if (gDB().ExisteEnTabla(QStringLiteral("V_TA_DEPOSITO_MM"), gExtUtil().LimitaLargo(f.TxtFields[0].Texto.trimmed(), 25),
                                QStringLiteral("IdArticulo"), nullptr, QVariant(8), QString(), true)) {
            f.CampoDe(QStringLiteral("PuntoPedido"))->Enabled = false;
            f.CampoDe(QStringLiteral("PuntoMaximo"))->Enabled = false;
        }
    });
    if (!f.mGrabando) {
        // Read from the field and not from the text typed, as articuloNuevo may have filled the
        // code with zeros by now.
        paso([&] { f.CodigoActual = gExtUtil().LimitaLargo(f.Texto(QStringLiteral("IdArticulo")), 25); });
        if (f.CargaListasDelCodigo)
            paso([&] { f.CargaListasDelCodigo(); });
    }
    // The policy is applied before the recomputation, which reads the policy field again to work
    // the prices out.
    if (f.AplicaPoliticaPrecios)
        paso([&] { f.AplicaPoliticaPrecios(); });
    paso([&] { f.RecalculoCostoPrecios(); });
    // Needs more than 12 characters, so a code of 13 qualifies and one of 12 does not. It must
    // come after the lookup above, which is what sets mAlta for a code not found.
    if (!f.mWSArticulos.trimmed().isEmpty() && valor.size() > 12 && f.mAlta && !f.mGrabando)
        altaPorCodigoBarra();
    return true;
}

void Validacion::articuloHallado(const RecordsetPtr& rs)
{
    // The row is kept on the form because RestauraPreciosSinPolitica later takes the stored cost
    // and prices from it.
    f.mRegistro = rs;
    f.mAlta = false;
    f.mModificacion = true;
    // What the save compares with: the row as shown now. A save of a code the form did not read
    // compares with that article as stored now; the one read keeps its read, or its last save's.
    if (f.mGrabando && rs && f.Leido.Condicion() != QStringLiteral("IdArticulo = ") + Q(rs->field(QStringLiteral("IdArticulo")).toString()))
        f.TomaLeido(*rs, f.mTablaActiva);
    // Outside a save the row just read becomes the base of comparison, and the draft prices are
    // taken only when the form keeps them in a draft.
    if (!f.mGrabando && rs) {
        f.TomaLeido(*rs, f.mTablaActiva);
        if (f.preciosAlBorrador())
            f.TomaBorrador(rs->field(QStringLiteral("IdArticulo")).toString());
    }
    // The detail opens before the display, which then locks what the article locks.
    paso([&] { f.DetalleOn(true); });
    // A save skips the display, which would show the article again over what the operator has
    // typed.
    if (!f.mGrabando)
        paso([&] { f.MuestraArticulo(); });
}

// Prepares the form for a code with no article. During a save it only sets the mode and opens the
// detail; the padding, the notice, the clearing and the suggested description belong to the moment
// the code is entered.
void Validacion::articuloNuevo()
{
    if (!f.mGrabando) {
        // A new article has no stored row to compare with, so the one read before is dropped.
        f.Leido.Olvida();
        // Codes made of digits alone are filled with zeros on the left up to the configured width:
        // with a width of 6, "123" becomes "000123". "A12" is only trimmed, and a longer number
        // keeps its length.
        if (f.mRellenarCodigo && f.mAnchoCodigo > 0) {
            QString t = f.TxtFields[0].Texto.trimmed();
            // An empty text starts as not numeric; otherwise the loop would leave it true and the
            // padding would turn it into a row of zeros.
            bool numerico = !t.isEmpty();
            for (const QChar ch : t)
                numerico = numerico && ch.isDigit();
            if (numerico && t.size() < f.mAnchoCodigo)
                t = t.rightJustified(f.mAnchoCodigo, QLatin1Char('0'));
            // Box and working value change together, so the description lookup and the length test
            // for a barcode use the padded code.
            f.TxtFields[0].Texto = t;
            valor = t;
        }
        if (f.ChkLimpiar != 0)
            paso([&] {
                MsgBox(QStringLiteral("Se dará de alta un nuevo articulo"), MsgBoxStyle::Question | MsgBoxStyle::OKOnly,
                       QStringLiteral("Altas"));
            });
        paso([&] { f.InicializaDetalle(); });
    }
    f.mAlta = true;
    f.mModificacion = false;
    if (!f.mGrabando)
        paso([&] { f.SetTexto(QStringLiteral("Descripcion"), RT_ARTICULOS::ObtieneDescripcionWS(valor)); });
    paso([&] { f.DetalleOn(true); });
}

// A long new code is likely a barcode: the quick entry may create the article from it.
void Validacion::altaPorCodigoBarra()
{
    // Stays at its defaults when no quick entry window is installed or its step is ignored, and
    // the test below then leaves.
    VentanasRelacionadas::AltaRapida r;
    if (const auto& alta = VentanasRelacionadas::Instalados().AltaRapidaCodigo)
        paso([&] { r = alta(valor); });
    if (!r.pAceptar || r.CodArtNuevo.isEmpty())
        return;
    // The new code goes into the box and is validated from the start, in a run nested in this one.
    // If the quick entry has stored the article, that run finds it, mAlta goes false and the
    // window does not open a second time.
    paso([&] { f.CampoDe(QStringLiteral("Idarticulo"))->Texto = r.CodArtNuevo; });
    if (f.Enfoca) {
        try {
            f.Enfoca(1);
        } catch (...) {
        }
    }
    paso([&] { f.CampoValida(f.TxtFields[0]); });
}

// ---- accounts ---------------------------------------------------------------------------------------

void Validacion::casoProveedor(bool nuevaLista)
{
    // The supplier is optional, so a blank passes without a lookup.
    if (valor.isEmpty())
        return;
    // The lookup works on a copy, and whatever it leaves there reaches the box only if the account
    // exists. A refused code stays as the operator typed it.
    QString codigo = valor;
    RecordsetPtr rs;
    bool existe = false;
    paso([&] { existe = ModBusquedas::ExisteCuenta(codigo, rs) && rs && !rs->eof(); });
    // Called before a refusal, since rechaza does not come back: the label must not keep the
    // description of the supplier entered earlier.
    auto sinDescripcion = [&] {
        if (nuevaLista)
            f.lbldescprov = QStringLiteral("...");
    };
    if (!existe) {
        sinDescripcion();
        rechaza(QStringLiteral("El Codigo Ingresado es inexistente!!!"));
    }
    valor = codigo;
    texto.Texto = codigo;
    if (nuevaLista)
        paso([&] { f.lbldescprov = Articulo::ValorTexto(*rs, QStringLiteral("Descripcion")); });
    QString vista;
    paso([&] { vista = Articulo::ValorTexto(*rs, QStringLiteral("TipoVista")).trimmed(); });
    // Accounts of these two views are accepted. If the step that reads the view is ignored, the
    // text stays empty and the code is refused.
    if (!IgualRecortado(vista, "PR") && !IgualRecortado(vista, "CL")) {
        sinDescripcion();
        rechaza(QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor "));
    }
    if (!nuevaLista) {
        texto.Texto = codigo;
        paso([&] { f.EnfocaProveedor(); });
    }
}

void Validacion::casoCuenta()
{
    if (valor.isEmpty())
        return;
    QString cuenta = valor;
    RecordsetPtr rs;
    bool existe = false;
    paso([&] { existe = ModBusquedas::ExisteCuenta(cuenta, rs) && rs && !rs->eof(); });
    if (!existe)
        rechaza(QStringLiteral("El Codigo Ingresado es inexistente!!!"));
    bool titulo = false;
    // An account with Titulo at 1 is a heading that takes no entries, so it cannot be used for the
    // article.
    paso([&] { titulo = cur(Articulo::ValorTexto(*rs, QStringLiteral("Titulo"))) == Currency::fromInt(1); });
    if (titulo)
        rechaza(QStringLiteral("El Codigo Ingresado no es imputable"));
    texto.Texto = cuenta;
}

// ---- cost, discounts, prices and margins -------------------------------------------------------------

void Validacion::casoCosto()
{
    // Outside a save, a cost different from the confirmed one may need the operator's consent. A
    // cancel throws the refusal directly, with the flag set by hand and no message, so corre
    // closes in silence.
    if (!f.mGrabando) {
        bool cancela = false;
        paso([&] { ModEmpresa::VerificaCambioCosto(f.mCostoConfirmado, valor, cancela); });
        if (cancela) {
            f.mHayError = true;
            throw Rechazo{};
        }
    }
    bool cambio = false;
    // The policy is worked out again only when there is one and the cost really differs from the
    // last confirmed. Passing through the field without a change recomputes nothing here.
    paso([&] { cambio = Mostrado(valor) != f.mCostoConfirmado && !politica().isEmpty(); });
    if (cambio) {
        // This stops an endless loop. RecalculoCostoPrecios validates the cost after running the
        // policy formulas, which leads back here. With FormulasAplicadas set, the count stays at 3
        // or more and the formulas are not run again; resetting it would start them over each
        // time.
        if (!f.FormulasAplicadas)
            f.RondasFormula = 0;
        paso([&] { f.RecalculoCostoPrecios(); });
    }
    // Must follow the comparison above: stored any earlier, the new cost would equal itself and no
    // change would be seen.
    paso([&] { f.mCostoConfirmado = Mostrado(valor); });
    ajusteUtilidad();
    if (!f.mGrabando)
        paso([&] { f.RecalculaPrecios(); });
}

// Handles the five discounts and three surcharges alike. A blank passes; a number makes the cost
// again from the list price, except in a save, where the cost stays as it stands.
void Validacion::casoDescuento()
{
    if (valor.isEmpty())
        return;
    if (!EsNumeroMostrado(valor))
        rechaza(QStringLiteral("Debe ingresar un valor numérico."));
    paso([&] { f.RecalculoCostoPrecios(!f.mGrabando); });
    // The cost just worked out counts as confirmed, so the next validation of the cost field does
    // not take it for a change made by the operator.
    paso([&] { f.mCostoConfirmado = Mostrado(f.Texto(QStringLiteral("Costo"))); });
    ajusteUtilidad();
}

void Validacion::casoPrecio()
{
    // A price entered by hand opens a new cycle, so the policy formulas may run their rounds
    // again.
    f.FormulasAplicadas = false;
    f.RondasFormula = 0;
    if (valor.contains(QLatin1Char('%'))) {
        precioPorcentual();
    } else {
        const QString lista = f.mClasePrecioListaProv.trimmed();
        // With a cigarette price class set, the list price is that price less the taxes: 500 with
        // taxes of 120 gives 380. It needs a valid list class to write to and a cigarette price
        // above zero.
        if (f.mClasePrecioCigarrillo > 0 && claseValida(lista))
            paso([&] {
                const Currency cig = monto(QStringLiteral("Precio%1").arg(f.mClasePrecioCigarrillo));
                if (cig > Currency())
                    f.SetTexto(QStringLiteral("Precio") + lista,
                               Articulos::TextoImporte(cig - monto(QStringLiteral("Impuestos")), int(f.mDecimales)));
            });
        if (f.mClase2ConIVA)
            convierteClase2Iva();
    }
    // Only the list price and the taxes make the cost; the save's check of every field does not.
    const bool daCosto = !f.mGrabando && (IgualRecortado(campo, "impuestos") || igual(campo, QStringLiteral("PRECIO") + f.mClasePrecioListaProv.trimmed()));
    paso([&] { f.RecalculoCostoPrecios(daCosto); });
    // Only the sale class has a mark-up tied to it, so the other price classes leave the mark-up
    // alone.
    if (igual(campo, QStringLiteral("PRECIO") + f.mClasePrecioVenta.trimmed()))
        ajusteUtilidad();
    // Taxes are not a price class, so they have no price to work out here. The last argument tells
    // a price from a margin: casoMargenClase passes true.
    if (!IgualRecortado(campo, "impuestos") && !f.mGrabando)
        paso([&] { f.CalculaPrecio(campo, texto.Texto.trimmed(), false); });
    paso([&] { f.ValorEnPesos(); });
}

// "25%": the cost plus that percentage.
void Validacion::precioPorcentual()
{
    // The sign must be the last character; "25%5" clears the box. With a cost of 200, "25%" gives
    // 200 + 200 * 25 / 100 = 250.
    const int p = int(valor.indexOf(QLatin1Char('%')));
    if (p != valor.size() - 1) {
        texto.Texto.clear();
        return;
    }
    double pct = 0;
    Currency costo;
    paso([&] { pct = ModFormato::ValorNumero(valor.left(p)); });
    paso([&] { costo = monto(QStringLiteral("Costo")); });
    // A percentage of zero, or no cost to apply it to, clears the box instead of leaving the
    // percentage text where a price belongs.
    if (pct == 0 || costo.isZero())
        texto.Texto.clear();
    else
        paso([&] {
            texto.Texto = ModFormato::FmtMoneda((costo + aMoneda(costo.toDouble() * pct / 100.0)).toString(), -1, false, 0);
        });
}

// Turns the margin from the workstation's marks into plain text before handing it on. The
// conversion also runs in a save, so a text it cannot read still fails there, while the price
// itself is worked out only on entry.
void Validacion::casoMargenClase()
{
    QString t;
    paso([&] { t = Mostrado(valor).toString(); });
    if (!f.mGrabando)
        paso([&] { f.CalculaPrecio(campo, t, true); });
}

// Class 2 held as class 1 plus VAT: the one typed gives the other.
void Validacion::convierteClase2Iva()
{
    Currency tasa;
    paso([&] {
        // The configured rate applies unless the article has one above zero.
        tasa = cur(Cfg(QStringLiteral("PIVA")));
        if (monto(QStringLiteral("TASAIVA")) > Currency())
            tasa = monto(QStringLiteral("TASAIVA"));
    });
    const PrecioArticulo::Iva iva{true, tasa};
    // The branch follows the field typed, so the other price is the one rewritten. At 21 percent,
    // a class 2 of 121 gives a class 1 of 100, and a class 1 of 100 gives 121 back. A zero price
    // or rate leaves the other class as it is.
    if (IgualRecortado(campo, "PRECIO2")) {
        paso([&] {
            const Currency p2 = monto(QStringLiteral("PRECIO2"));
            if (!p2.isZero() && !tasa.isZero())
                f.SetTexto(QStringLiteral("PRECIO1"), fmt(PrecioArticulo::SinIva(p2, iva)));
        });
    } else if (IgualRecortado(campo, "PRECIO1")) {
        paso([&] {
            const Currency p1 = monto(QStringLiteral("PRECIO1"));
            if (!p1.isZero() && !tasa.isZero())
                f.SetTexto(QStringLiteral("PRECIO2"), fmt(PrecioArticulo::ConIva(p1, iva)));
        });
    }
}

// The sale price from the cost and a mark-up, or the mark-up of a price over the cost, by the
// form's own price rule; the VAT is part of the price when the sale prices carry it.
Currency Validacion::calPorcUtilidad(const Currency& base, const Currency& utilidad, const Currency& final,
                                     bool calUtilidad)
{
    return f.CalPorcUtilidad(base, utilidad, final, calUtilidad, f.mPreciosConIVA && !exento());
}

// Keeps the mark-up and the sale price in step. A change of the sale price gives a new mark-up; a
// change of cost or VAT rate gives a new sale price, unless a policy rules the prices. Other
// fields, such as a discount, change neither one here.
void Validacion::ajusteUtilidad()
{
    const QString cv = f.mClasePrecioVenta.trimmed();
    if (!cv.isEmpty()) {
        const QString campoVenta = QStringLiteral("PRECIO") + cv;
        Currency costo, util, precio;
        paso([&] { costo = monto(QStringLiteral("Costo")); });
        paso([&] { util = monto(QStringLiteral("Utilidad")); });
        paso([&] { precio = monto(campoVenta); });
        if (!IgualRecortado(campo, "COSTO") && !IgualRecortado(campo, "tasaiva")) {
            // The price is compared with its text on entering the field. Leaving it unchanged must
            // not replace the operator's mark-up with one worked back from a rounded price.
            if (igual(campo, campoVenta) && f.Texto(campoVenta) != f.mPrecioVentaAlEntrar)
                paso([&] { f.SetTexto(QStringLiteral("Utilidad"), fmt(calPorcUtilidad(costo, util, precio, true))); });
        } else if (politica().isEmpty()) {
            paso([&] { f.SetTexto(campoVenta, fmt(calPorcUtilidad(costo, util, precio, false))); });
        }
        // Brings the focus back to the validated field, but only if it is one of TxtFields and can
        // take it.
        const int i = f.IndiceCampo(campo);
        if (i >= 0 && f.TxtFields[i].Enabled && f.TxtFields[i].Visible && f.Enfoca) {
            try {
                f.Enfoca(i);
            } catch (...) {
            }
        }
    }
    paso([&] { f.ValorEnPesos(); });
}

void Validacion::casoTasaIva()
{
    f.FormulasAplicadas = false;
    Currency v;
    paso([&] { v = Mostrado(valor); });
    // A blank or zero rate is accepted without looking at the configuration: RecalculoCostoPrecios
    // then uses the configured rate.
    if (!valor.isEmpty() && !v.isZero()) {
        bool habilitada = false;
        // The limits are tested first, so the configured rates are consulted only for a rate above
        // 0 and up to 100. Both refusals here go through marca, so the class 2 price and the
        // mark-up below are still worked out.
        if (v > Currency::fromInt(100) || v < Currency()) {
            marca(QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"));
        } else {
            paso([&] { habilitada = ModEmpresa::EsAlicuotaIva(float(v.toDouble())); });
            if (!habilitada)
                marca(QStringLiteral("Alicuota de IVA no habilitada en configuración"));
            else
                paso([&] { f.RecalculoCostoPrecios(); });
        }
    } else {
        paso([&] { f.RecalculoCostoPrecios(); });
    }
    if (f.mClase2ConIVA)
        paso([&] {
            // Class 2 is made from class 1 as it stands after the recomputation above, which may
            // just have changed it.
            const Currency p1 = monto(QStringLiteral("PRECIO1"));
            Currency r = cur(Cfg(QStringLiteral("PIVA")));
            if (monto(QStringLiteral("TASAIVA")) > Currency())
                r = monto(QStringLiteral("TASAIVA"));
            if (!p1.isZero() && !r.isZero())
                f.SetTexto(QStringLiteral("PRECIO2"), fmt(PrecioArticulo::ConIva(p1, {true, r})));
        });
    // The margin step clears the error flag of no one: a refused rate stays refused.
    const bool refusada = f.mHayError;
    ajusteUtilidad();
    f.mHayError = refusada || f.mHayError;
}

// ---- units, coefficients, family, policy, mark-up ------------------------------------------------------

void Validacion::casoUnidad()
{
    if (valor.isEmpty())
        rechaza(QStringLiteral("Debe Informar la Unidad!!!"));
}

void Validacion::casoCoeficiente(bool propaga)
{
    // A blank coefficient is allowed; only a text that is not a number is refused.
    if (!valor.isEmpty() && !EsNumeroMostrado(valor))
        rechaza(QStringLiteral("Debe ingresar un valor numérico!!!"));
    if (propaga)
        propagaCoeficientes();
}

// The order counts. Units equal to the article's own get 1, then stock copies purchase, and
// transport copies purchase and then stock, so a source is settled before it is copied. With
// purchase, stock and transport all in a unit of coefficient 12, the three end at 12. Two blank
// units compare as equal.
void Validacion::propagaCoeficientes()
{
    auto unidad = [&](const char* df) { return f.Texto(QString::fromLatin1(df)).trimmed(); };
    auto iguales = [&](const char* a, const char* b) {
        return unidad(a).compare(unidad(b), Qt::CaseInsensitive) == 0;
    };
    // A coefficient box the form does not have is skipped when writing and reads as an empty text.
    auto pon = [&](const char* df, const QString& t) {
        if (Campo* c = coeficiente(QString::fromLatin1(df)))
            c->Texto = t;
    };
    auto de = [&](const char* df) {
        Campo* c = coeficiente(QString::fromLatin1(df));
        return c ? c->Texto : QString();
    };
    if (iguales("UD_CPRA", "IDUNIDAD"))
        pon("CoefCpra", QStringLiteral("1"));
    if (iguales("UD_STOCK", "IDUNIDAD"))
        pon("CoefStk", QStringLiteral("1"));
    if (iguales("UD_TTE", "IDUNIDAD"))
        pon("CoefTTe", QStringLiteral("1"));
    if (iguales("UD_STOCK", "UD_CPRA"))
        pon("CoefStk", de("CoefCpra"));
    if (iguales("UD_TTE", "UD_CPRA"))
        pon("CoefTTe", de("CoefCpra"));
    if (iguales("UD_TTE", "UD_STOCK"))
        pon("CoefTTe", de("CoefStk"));
}

void Validacion::casoFamilia()
{
    // Left out of a save, where the family would put its own policy over the one chosen for the
    // article.
    if (valor.isEmpty() || f.mGrabando)
        return;
    RecordsetPtr rs;
    paso([&] {
        ValidaCampos::AbreConsulta(QStringLiteral("SELECT * FROM @admin_V_TA_FAMILIAS WHERE IDFAMILIA = ") + Q(valor), rs);
    });
    // An unknown family is not refused here; it simply brings no policy.
    if (!hayFila(rs))
        return;
    QString pol;
    paso([&] { pol = Articulo::ValorTexto(*rs, QStringLiteral("idpolitica")); });
    // The family's policy (none when it has none) becomes the form's and prices the article as
    // the policy field does; it is stored with the rest of the article by the save, or not at all.
    Campo* p = nullptr;
    paso([&] {
        p = f.CampoDe(QStringLiteral("PoliticaPrecios"));
        p->Texto = pol;
    });
    if (p)
        paso([&] { f.CampoValida(*p); });
}

// A blank policy passes without a lookup or a recomputation, but AplicaPoliticaPrecios still runs,
// so the form can take in that there is no policy.
void Validacion::casoPolitica()
{
    f.FormulasAplicadas = false;
    if (!valor.isEmpty()) {
        bool existe = false;
        paso([&] {
            existe = gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), valor, QStringLiteral("codigo"), nullptr,
                                         QVariant(8), QString(), true);
        });
        if (!existe)
            rechaza(QStringLiteral("La Politica informada no existe"));
        // Choosing a policy on entry allows a new set of formula rounds. A save keeps the count,
        // so formulas that have had their three rounds do not run again.
        if (!f.mGrabando)
            f.RondasFormula = 0;
        paso([&] { f.RecalculoCostoPrecios(); });
    }
    if (f.AplicaPoliticaPrecios)
        paso([&] { f.AplicaPoliticaPrecios(); });
}

// The mark-up makes the sale price only on entry, with a sale class set, no policy, and the option
// to respect the percentage off. In the other cases it is stored as typed and moves no price.
void Validacion::casoUtilidad()
{
    const QString cv = f.mClasePrecioVenta.trimmed();
    if (f.mGrabando || cv.isEmpty() || f.ChkRespetaPorcentaje != 0 || !politica().isEmpty())
        return;
    const QString campoVenta = QStringLiteral("PRECIO") + cv;
    paso([&] {
        f.SetTexto(campoVenta, fmt(calPorcUtilidad(monto(QStringLiteral("COSTO")), monto(QStringLiteral("UTILIDAD")),
                                                   monto(campoVenta), false)));
    });
}

// ---- barcodes, supplier code, line ----------------------------------------------------------------------

void Validacion::casoCodigoBarra()
{
    if (valor.isEmpty())
        return;
    // Articles marked "pesable" skip the barcode checks. A form without that check box has the
    // codes checked.
    const int balanza = f.IndiceCheck(QStringLiteral("pesable"));
    const bool controla = balanza < 0 || f.ChkFields[balanza].Value == 0;
    if (controla)
        controlCodigoBarra();
    // Only the main barcode feeds the barcode text and the picture; the other five end here. The
    // picture is fetched only if there is none yet.
    if (!IgualRecortado(campo, "CodigoBarra"))
        return;
    f.txtCodigoBarra = f.Texto(QStringLiteral("CodigoBarra"));
    if (f.imglogo.isNull())
        paso([&] { f.cmdDescargar_Click(); });
}

// Three checks in order of cost: the check digit, a repeat among the form's own barcodes, and, in
// a save, a repeat in another article. The database is left for last because it takes six queries.
void Validacion::controlCodigoBarra()
{
    const QString noValido = QStringLiteral("El Código de barra ingresado no es válido.");
    bool digitoBien = false;
    paso([&] { digitoBien = ModFormato::VerificaDigitoEAN(valor); });
    if (!digitoBien) {
        // With the strict setting a wrong digit is refused outright. Otherwise the operator
        // decides: yes goes on to the other checks, no refuses the code.
        if (ModCfgMasUsadas::gValidaCodigoBarra)
            rechaza(noValido);
        if (MsgBox(noValido + QStringLiteral("\n¿Desea continuar igualmente?"), MsgBoxStyle::Question | MsgBoxStyle::YesNo,
                   QStringLiteral("ATENCIÓN")) == MsgBoxResult::No)
            rechaza(QStringLiteral("Modifique el código de barra y vuelva a intentarlo."));
    }
    bool repetido = false;
    for (const char* c : {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"}) {
        const int i = f.IndiceCampo(QString::fromLatin1(c));
        // The validated box is skipped by address, or it would match itself. Blank boxes cannot
        // match, as the caller has already returned on an empty code.
        if (i >= 0 && &f.TxtFields[i] != &texto && f.TxtFields[i].Texto.compare(valor, Qt::CaseInsensitive) == 0)
            repetido = true;
    }
    if (repetido)
        rechaza(QStringLiteral("No puede haber dos código de barra iguales."));
    if (!f.mGrabando)
        return;
    QString propio, barra;
    paso([&] { propio = CodigoGuardado::Articulo(f.Texto(QStringLiteral("IDARTICULO"))); });
    paso([&] { barra = CodigoGuardado::Articulo(valor); });
    for (const char* col : {"CODIGOBARRA", "CODIGOBARRADUN", "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4"}) {
        // Declared inside the loop, so an ignored lookup leaves it empty and the next column is
        // still searched.
        QString otro;
        paso([&] {
            RecordsetPtr rs;
            // With a condition the lookup takes it as the whole filter; the barcode in its stored form.
            const QString condicion = QStringLiteral("IDARTICULO <> ") + Q(propio) + QStringLiteral(" AND ") +
                                      QString::fromLatin1(col) + QStringLiteral(" = ") + Q(barra);
            if (gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QString(), QString::fromLatin1(col), &rs,
                                    QVariant(8), condicion, true) &&
                rs && !rs->eof())
                otro = Articulo::ValorTexto(*rs, QStringLiteral("IdArticulo")).trimmed() + QStringLiteral(" - ") +
                       Articulo::ValorTexto(*rs, QStringLiteral("Descripcion"));
        });
        if (!otro.isEmpty())
            rechaza(QStringLiteral("El código de barras se repite en el artículo ") + otro);
    }
}

// Counts the articles that hold this code for the same supplier. One row passes, since it may be
// the article itself; two or more clear the box and refuse the code.
void Validacion::casoCodigoArtProveedor()
{
    if (valor.isEmpty())
        return;
    RecordsetPtr rs;
    paso([&] {
        ValidaCampos::AbreConsulta(QStringLiteral("SELECT idarticulo FROM V_MA_ARTICULOS WHERE cuentaproveedor = ") +
                                       Q(f.Texto(QStringLiteral("cuentaproveedor"))) +
                                       QStringLiteral(" AND codigoartproveedor = ") + Q(valor),
                                   rs);
    });
    int filas = 0;
    if (rs && rs->isOpen())
        paso([&] {
            // Starts again from zero so that a retry does not add to a count cut short.
            filas = 0;
            for (rs->moveFirst(); rs->recordCount() > 0 && !rs->eof(); rs->moveNext())
                ++filas;
        });
    // Closed before the test, because the refusal would leave without reaching a later close.
    gDB().CierraRecordset(rs);
    if (filas > 1) {
        texto.Texto.clear();
        rechaza(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!"));
    }
}

void Validacion::casoRubro()
{
    // The line suggests the "pesable" mark only while the article is new; an existing article
    // keeps its own. An unknown line changes nothing.
    if (!f.mAlta || valor.isEmpty())
        return;
    RecordsetPtr rs;
    paso([&] {
        ValidaCampos::AbreConsulta(QStringLiteral("SELECT * FROM v_ta_rubros WHERE idrubro = ") +
                                       Q(gExtUtil().LimitaLargo(valor, 4)),
                                   rs);
    });
    if (hayFila(rs))
        paso([&] {
            const int i = f.IndiceCheck(QStringLiteral("pesable"));
            if (i >= 0)
                f.ChkFields[i].Value =
                    ModFormato::EsVerdadero(Articulo::ValorTexto(*rs, QStringLiteral("pesable")), false) ? 1 : 0;
        });
    gDB().CierraRecordset(rs);
}

// ---- component and task cells -----------------------------------------------------------------------------

void Validacion::casoInsumoDescripcion()
{
    // Row 0 holds the headings, so rows count from 1. Only rows with the code "*" are compared, as
    // they have nothing but the description to tell them apart; components with a real code may
    // share one.
    Grilla& g = f.MSFlexGrid2;
    for (int i = 1; i < g.Rows(); ++i)
        if (i != g.Row && g.TextMatrix(i, 0).trimmed() == QLatin1String("*") &&
            g.TextMatrix(i, 1).trimmed().compare(valor, Qt::CaseInsensitive) == 0)
            rechaza(QStringLiteral("El insumo (la descripcion) ya ha sido informado!"));
}

// Checks the component code and fills its row. The grid's columns are 0 code, 1 description, 2
// unit, 3 quantity or percentage, 4 price class and 5 cost.
void Validacion::casoInsumoCodigo()
{
    Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    // "*" is the code of a component known only by its description.
    if (valor == QLatin1String("*")) {
        // Stored with no lookup and no test for repeats, since several rows may carry "*";
        // casoInsumoDescripcion keeps those apart.
        g.SetTextMatrix(fila, 0, valor);
        return;
    }
    RecordsetPtr rs;
    bool existe = false;
    paso([&] { existe = ModArticulos::ExisteArticulo(valor, rs, true) && rs && !rs->eof(); });
    if (!existe)
        rechaza(QStringLiteral("Codigo Inexistente! "));
    // An article cannot be its own component, as its cost would then depend on itself. Only this
    // direct case is tested here.
    if (valor.compare(f.Texto(QStringLiteral("IDARTICULO")).trimmed(), Qt::CaseInsensitive) == 0)
        rechaza(QStringLiteral("El codigo de Insumo no puede ser el mismo que lo contiene! "));
    for (int i = 1; i < g.Rows(); ++i)
        if (i != fila && g.TextMatrix(i, 0).trimmed().compare(valor, Qt::CaseInsensitive) == 0)
            rechaza(QStringLiteral("El insumo ya ha sido informado!"));
    // The lookup receives the value itself, so the box and the grid both take the code as it
    // stands after the search.
    texto.Texto = valor;
    g.SetTextMatrix(fila, 0, valor);
    paso([&] { g.SetTextMatrix(fila, 1, Articulo::ValorTexto(*rs, QStringLiteral("Descripcion"))); });
    paso([&] { g.SetTextMatrix(fila, 2, Articulo::ValorTexto(*rs, QStringLiteral("IdUnidad"))); });
}

void Validacion::casoInsumoUnidad()
{
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    bool existe = false;
    paso([&] {
        existe = gDB().ExisteEnTabla(QStringLiteral("V_TA_UNIDAD"), valor, QStringLiteral("IdUnidad"), nullptr, QVariant(8),
                                     QString(), true);
    });
    if (!existe)
        rechaza(QStringLiteral("Codigo de Unidad Inexistente! "));
    // The cell must hold the new unit before the recomputation, which reads the row back from the
    // grid and not from the editor.
    f.MSFlexGrid2.SetTextMatrix(f.MSFlexGrid2.Row, 2, valor);
    recalculaCostoInsumo();
}

void Validacion::casoInsumoClase()
{
    // Valid classes run from 0 to 8, where 0 stands for the cost. If the step is ignored the flag
    // stays false and the class is refused.
    bool enRango = false;
    paso([&] {
        enRango = Rt::IsNumeric(QVariant(valor)) && Rt::CDbl(QVariant(valor)) >= 0 && Rt::CDbl(QVariant(valor)) <= 8;
    });
    if (!enRango)
        rechaza(QStringLiteral("La Clase de precio informada es incorrecta\r\nDebe ser un número entre 0 y 8"));
    f.MSFlexGrid2.SetTextMatrix(f.MSFlexGrid2.Row, 4, valor);
    recalculaCostoInsumo();
}

void Validacion::casoInsumoCantidad()
{
    Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    // A row without a code has no component to measure, so its quantity is not checked.
    if (g.TextMatrix(fila, 0).trimmed().isEmpty())
        return;
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar la Cantidad!"));
    bool numero = false;
    paso([&] { numero = EsNumeroMostrado(valor); });
    if (!numero)
        rechaza(QStringLiteral(" Campo Cantidad: Ingrese un dato numerico!"));
    // In percentage mode the new value is added to the other rows: 60 with rows of 30 and 20 makes
    // 110 and is refused. A total below 100 is refused only in a save, as rows may still be
    // missing during entry. No row cost is worked out in this mode.
    if (f.ChkInsumosPorPorcentaje != 0) {
        Currency total;
        paso([&] {
            // Begins from the typed value on every attempt, so a retry does not count the other
            // rows twice.
            total = Mostrado(valor);
            for (int i = 1; i < g.Rows(); ++i)
                if (i != fila)
                    total = total + Mostrado(g.TextMatrix(i, 3));
        });
        if (total > Currency::fromInt(100))
            rechaza(QStringLiteral(" La Suma de los porcentajes es Mayor a 100 %"));
        if (f.mGrabando && total < Currency::fromInt(100))
            rechaza(QStringLiteral(" La Suma de los porcentajes es Menor a 100 %"));
        return;
    }
    g.SetTextMatrix(fila, 3, valor);
    recalculaCostoInsumo();
}

// The row's cost: the component's price in the row's class (0 the cost), per the row's unit
// through the article's equivalence, times the quantity.
void Validacion::recalculaCostoInsumo()
{
    Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    int clase = 0;
    double cantidad = 0;
    paso([&] { clase = Rt::CInt(Mostrado(g.TextMatrix(fila, 4)).toDouble()); });
    paso([&] { cantidad = ModFormato::ValorNumero(g.TextMatrix(fila, 3)); });
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    RecordsetPtr rs;
    paso([&] {
        ValidaCampos::AbreConsulta(QStringLiteral("SELECT * FROM v_ma_articulos WHERE idarticulo = ") +
                                       Q(gExtUtil().LimitaLargo(codigo, 25)),
                                   rs);
    });
    // A component without an article, such as "*", has no price to read, so its row and the
    // article's cost are left as they are.
    if (!hayFila(rs)) {
        gDB().CierraRecordset(rs);
        return;
    }
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    // Only a unit different from the component's own needs an equivalence; for the same unit the
    // price is used as read.
    const bool otraUnidad =
        unidadFila.compare(Articulo::ValorTexto(*rs, QStringLiteral("IdUnidad")).trimmed(), Qt::CaseInsensitive) != 0;
    QString oper, unidad;
    double coef = 0;
    if (otraUnidad) {
        // A lookup ignored finds no equivalence.
        bool tiene = false;
        paso([&] {
            bool sinUnidad = false;
            tiene = Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, oper, unidad, coef, sinUnidad);
        });
        if (!tiene) {
            gDB().CierraRecordset(rs);
            rechaza(QStringLiteral("No tiene equivalencia informada"));
        }
    }
    // The list index counts from 0 and the currency codes passed below from 1, so the first entry
    // of the list becomes "1".
    Currency precio, costo;
    // The component's price in the form's currency.
    paso([&] { precio = RT_ARTICULOS::PrecioEnMoneda(*rs, clase, QString::number(f.CmbMoneda.ListIndex + 1)); });
    if (otraUnidad)
        paso([&] { precio = Stock::AplicaCoeficiente(precio, oper, coef); });
    // The quantity multiplies the price already converted to the row's unit: 12.50 by 3 gives
    // 37.50.
    paso([&] { costo = aMoneda(precio.toDouble() * cantidad); });
    // In percentage mode the cost cell is not written here; CalculaCostoConInsumos still runs for
    // the whole article.
    if (f.ChkInsumosPorPorcentaje == 0)
        g.SetTextMatrix(fila, 5, fmt(costo));
    gDB().CierraRecordset(rs);
    paso([&] { f.CalculaCostoConInsumos(); });
}

void Validacion::casoTareaCodigo()
{
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    RecordsetPtr rs;
    bool existe = false;
    paso([&] {
        existe = gDB().ExisteEnTabla(QStringLiteral("V_TA_TAREAS"), valor, QStringLiteral("IdTAREA"), &rs, QVariant(8),
                                     QString(), true);
    });
    if (!existe)
        rechaza(QStringLiteral("Codigo Inexistente! "));
    // The task grid's columns are 0 code, 1 description, 2 minutes, 3 seconds and 4 cost. A save
    // stores the code but leaves the description shown in the row.
    Grilla& g = f.MSFlexGrid4;
    g.SetTextMatrix(g.Row, 0, valor);
    if (!f.mGrabando && hayFila(rs))
        paso([&] { g.SetTextMatrix(g.Row, 1, Articulo::ValorTexto(*rs, QStringLiteral("Descripcion"))); });
}

void Validacion::casoTareaMinutos()
{
    // There is no range check on the minutes; their text is converted when recalculaCostoTarea
    // reads the cell back.
    f.MSFlexGrid4.SetTextMatrix(f.MSFlexGrid4.Row, 2, valor);
    recalculaCostoTarea();
}

void Validacion::casoTareaSegundos()
{
    double s = 0;
    paso([&] {
        // A text that is not a number raises an error instead of a refusal, so it gets the same
        // treatment as any conversion that fails inside a step.
        if (!Rt::IsNumeric(QVariant(valor)))
            throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("CampoValida"));
        s = Rt::CDbl(QVariant(valor));
    });
    if (s < 0 || s > 60)
        rechaza(QStringLiteral("Debe ingresar un valor entre 0 y 60 !!!"));
    f.MSFlexGrid4.SetTextMatrix(f.MSFlexGrid4.Row, 3, valor);
    recalculaCostoTarea();
}

// The row's cost: the task's hourly cost times the row's time; then the article's cost from its parts.
void Validacion::recalculaCostoTarea()
{
    Grilla& g = f.MSFlexGrid4;
    const int fila = g.Row;
    RecordsetPtr rs;
    paso([&] {
        ValidaCampos::AbreConsulta(QStringLiteral("SELECT * FROM v_ta_tareas WHERE IdTarea = ") +
                                       Q(gExtUtil().LimitaLargo(g.TextMatrix(fila, 0), 4)),
                                   rs);
    });
    // An unknown task leaves the row's cost untouched, but the article's cost is still put
    // together again below.
    if (hayFila(rs)) {
        const QString rutina = QStringLiteral("EvaluaFormula");
        const QString m = g.TextMatrix(fila, 2).trimmed(), s = g.TextMatrix(fila, 3).trimmed();
        Currency minutos, horas;
        int segundos = 0;
        // Blank minutes or seconds count as zero, so a row can be filled one cell at a time.
        paso([&] { minutos = m.isEmpty() ? Currency() : ValidaCampos::ValorEstricto(m, rutina); });
        paso([&] { segundos = s.isEmpty() ? 0 : Rt::CInt(ValidaCampos::ValorEstricto(s, rutina).toDouble()); });
        paso([&] { horas = RT_ARTICULOS::ConvierteTiempoAHoras(minutos, segundos); });
        // An hourly cost of 600 for 15 minutes, a quarter of an hour, gives 150. The form's field
        // keeps the cost of the row worked out last.
        paso([&] { f.mCostoTarea = cur(Articulo::ValorTexto(*rs, QStringLiteral("VALORCOSTO"))) * horas; });
        g.SetTextMatrix(fila, 4, ModFormato::FmtMoneda(f.mCostoTarea.toString(), -1, false, 0));
    }
    gDB().CierraRecordset(rs);
    paso([&] { f.CalculaCostoConInsumos(); });
}

} // namespace

// ---- entry points --------------------------------------------------------------------------------------------

void Articulo::CampoValida(Campo& Texto)
{
    // What a field's rules change comes from that field (nothing, where the operator left it); the
    // code checked again by a save works the prices out as a whole.
    int i = -1;
    // The index is found by address. Coefficient boxes and grid editors are not in TxtFields, so
    // they stay at -1 and are validated without Deriva.
    for (int k = 0; k < TxtFields.size() && i < 0; ++k)
        if (&TxtFields[k] == &Texto) i = k;
    if (i >= 0 && i < TxtFields.size())
        Deriva(i, [&] { Validacion(*this, Texto).corre(); }, i == 0 && mGrabando);
    else
        Validacion(*this, Texto).corre();
}

// ---- cost and price recomputation ---------------------------------------------------------------------------

void Articulo::RecalculoCostoPrecios(bool costoDesdeLista)
{
    // Each step under the validation's error treatment: retry runs it again, ignore goes on
    // with the next one, any other answer leaves the validation.
    auto paso = [&](const std::function<void()>& f) { PasoValidacion(f); };
    auto monto = [&](const QString& df) { return Mostrado(Texto(df)); };
    // What a policy code missing from the policy table derives is shown, and remembered: the
    // save never stores it in place of the article's own cost and prices.
    bool sinPolitica = false;
    // Writes an amount and keeps the memory in step: the exact text is remembered under the
    // field's name in capitals while the policy is unknown, and forgotten as soon as a known
    // source writes the field.
    auto escribe = [&](const QString& df, const Currency& c) {
        const QString t = ModFormato::FmtMoneda(c.toString(), int(mDecimales), false, 0);
        SetTexto(df, t);
        if (sinPolitica)
            DerivadoSinPolitica.insert(df.toUpper(), t);
        else
            DerivadoSinPolitica.remove(df.toUpper());
    };
    Currency T, R;
    int exento = 0;
    paso([&] { T = monto(QStringLiteral("Impuestos")); });
    paso([&] {
        // The configured rate stands in for a blank or zero one. The exemption must come after
        // this, or its zero would be replaced by the configured rate.
        R = monto(QStringLiteral("TasaIVA"));
        if (R.isZero())
            R = cur(Cfg(QStringLiteral("PIVA")));
    });
    paso([&] {
        const int iExento = IndiceCheck(QStringLiteral("Exento"));
        exento = iExento >= 0 ? ChkFields[iExento].Value : 0;
        if (exento == 1)
            R = Currency();
    });
    // The amount the discounts and surcharges take off the list price; it stays zero without a
    // valid list class. If the list price is 100 and the formula gives 90, it is 10, and with
    // taxes of 5 the cost becomes 100 - 10 + 5 = 95. The policy's cost formula subtracts it too.
    Currency D;
    const QString c = mClasePrecioListaProv.trimmed();
    const bool hayLista = claseValida(c);
    if (hayLista) {
        Currency L;
        paso([&] {
            QList<Currency> descuentos, recargos;
            for (int i = 1; i <= 5; ++i)
                descuentos << monto(QStringLiteral("Dto%1").arg(i));
            for (int i = 1; i <= 3; ++i)
                recargos << monto(QStringLiteral("Rec%1").arg(i));
            const QString formula = ValidaCampos::FormulaLista(c, descuentos, recargos);
            L = monto(QStringLiteral("Precio") + c);
            D = L - EvaluaFormula(formula);
        });
        // Once the policy formulas have had their three rounds, the cost they gave is not
        // overwritten with the one from the list.
        if (RondasFormula < 3 && costoDesdeLista)
            paso([&] { escribe(QStringLiteral("Costo"), L - D + monto(QStringLiteral("Impuestos"))); });
    }
    // A policy works in one of two ways: by percentages per class, when their sum is not zero, or
    // by formulas for the cost and the eight prices.
    const QString politica = Texto(QStringLiteral("PoliticaPrecios")).trimmed();
    if (!politica.isEmpty()) {
        auto columna = [&](const QString& col) {
            return gDB()
                .DatosTabla(QStringLiteral("v_ta_politicaprecios"), gExtUtil().LimitaLargo(politica), col,
                            QStringLiteral("Codigo"), QVariant(8), QString(), true, false)
                .toString();
        };
        Currency p[8];
        Currency suma;
        for (int n = 0; n < 8; ++n)
            paso([&] {
                p[n] = cur(columna(QStringLiteral("clase%1").arg(n + 1)));
                // Added after the read in the same step, so a read that fails adds nothing and a
                // retry does not count a class twice.
                suma = suma + p[n];
            });
        if (!suma.isZero()) {
            // Each class with a percentage above zero is priced from the cost: 200 with 25 percent
            // gives 250. Classes at zero keep the price they have.
            for (int n = 0; n < 8; ++n)
                if (p[n] > Currency())
                    paso([&] {
                        const Currency C = monto(QStringLiteral("Costo"));
                        escribe(QStringLiteral("Precio%1").arg(n + 1), C + porcentaje(C, p[n]));
                    });
            // Adds VAT in a second pass over the prices just written, for prices that carry it
            // while the cost does not. The taxes stay out of the base: a price of 250 with taxes
            // of 50 at 21 percent becomes 250 + 42 = 292.
            if (exento == 0 && mPreciosConIVA && !mCostoConIVA)
                for (int n = 0; n < 8; ++n)
                    if (p[n] > Currency())
                        paso([&] {
                            const Currency P = monto(QStringLiteral("Precio%1").arg(n + 1));
                            escribe(QStringLiteral("Precio%1").arg(n + 1), P + porcentaje(P - T, R));
                        });
            // All eight margins are written, zeros included, so none is left over from an earlier
            // policy.
            for (int n = 0; n < 8; ++n)
                paso([&] { escribe(QStringLiteral("Utl_P%1").arg(n + 1), p[n]); });
        } else if (RondasFormula < 3) {
            paso([&] {
                // Tells a policy that has formulas and no percentages from a code missing in the
                // table, since both give a sum of zero.
                sinPolitica = !gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), gExtUtil().LimitaLargo(politica),
                                                   QStringLiteral("Codigo"), nullptr, QVariant(8), QString(), true);
            });
            // The formulas read the form's fields, and one may use a price that is written later
            // in the same round. Repeating them lets later results reach the earlier formulas. The
            // count rises before any formula runs.
            for (int vuelta = 0; vuelta < 3; ++vuelta) {
                ++RondasFormula;
                paso([&] { escribe(QStringLiteral("Costo"), EvaluaFormula(columna(QStringLiteral("Fcosto"))) - D); });
                for (int n = 1; n <= 8; ++n)
                    paso([&] {
                        escribe(QStringLiteral("Precio%1").arg(n), EvaluaFormula(columna(QStringLiteral("Fclase%1").arg(n))));
                    });
            }
            sinPolitica = false;
            // Must be set before the cost is validated, because casoCosto looks at it to decide
            // whether the formula rounds start again.
            FormulasAplicadas = true;
            CampoValida(*CampoDe(QStringLiteral("costo")));
        }
    }
    // The prices' own rounding, with the supplier-list class left as it is.
    const QString noRedondea = Cfg(QStringLiteral("CLASEPRECIOLISTAPROV")).trimmed();
    // Runs with or without a policy. Each price has its own guard, so a text that cannot be read
    // leaves that price alone and the others are still rounded, with no error box.
    for (int n = 1; n <= 8; ++n) {
        if (QString::number(n) == noRedondea)
            continue;
        try {
            // A price the rule leaves as it is keeps its text as shown.
            const QString df = QStringLiteral("PRECIO%1").arg(n);
            const Currency antes = monto(df), redondeado = Articulos::RedondeaPrecio(antes);
            if (redondeado != antes)
                SetTexto(df, Articulos::TextoImporte(redondeado, int(mDecimales)));
        } catch (...) {
        }
    }
}

void Articulo::RestauraPreciosSinPolitica()
{
    // Stored values exist only for an article being changed and with its row still at hand. A new
    // article has nothing to restore, and its remembered values are just forgotten.
    if (mModificacion && mRegistro && mRegistro->isOpen() && !mRegistro->bof() && !mRegistro->eof()) {
        for (auto it = DerivadoSinPolitica.cbegin(); it != DerivadoSinPolitica.cend(); ++it) {
            // A value the operator typed over is the operator's.
            if (Texto(it.key()) != it.value())
                continue;
            const QVariant v = mRegistro->field(it.key());
            // A null in the row comes back as an empty text, not as a zero.
            SetTexto(it.key(), v.isNull() ? QString() : Articulos::TextoImporte(cur(v), int(mDecimales)));
        }
    }
    DerivadoSinPolitica.clear();
}

int Articulo::TrataErrorValidacion(const ProgramError& e)
{
    return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("CampoValida"));
}

void Articulo::PasoValidacion(const std::function<void()>& paso)
{
    // A value a field's validation cannot work with is that field's refusal, not an error box.
    auto conValores = [&] {
        // Runs the step and sorts its errors. During a validation, an error about a value is
        // rethrown as one that names its field, which corre turns into a refusal. Other errors,
        // and those raised outside a validation, go to the retry or ignore treatment.
        try {
            paso();
        } catch (const ProgramError& e) {
            if (mEnValidacion > 0 && ValidaCampos::EsErrorDeValor(e)) throw ValidaCampos::CampoDelError(e);
            throw;
        }
    };
    RunTreatedStep([this](const ProgramError& e) { return TrataErrorValidacion(e); }, conValores,
                   QStringLiteral("CampoValida"));
}

// ---- policy formulas ----------------------------------------------------------------------------------------

Currency Articulo::EvaluaFormula(const QString& FormulaDada)
{
    // Spaces go first, so the length limit applies to what is left: 32767 characters pass and
    // 32768 overflow.
    const QString Formula = gExtUtil().ReemplazaTexto(FormulaDada, QStringLiteral(" "), QString());
    if (Formula.size() > 32767)
        throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), QStringLiteral("EvaluaFormula"));
    // The evaluator asks the form for each value through these functions, so a formula sees the
    // fields as they are at that moment. The repeated rounds in RecalculoCostoPrecios depend on
    // this.
    ValidaCampos::FuenteFormula fuente;
    fuente.texto = [this](const QString& df) { return Texto(df); };
    // The article's rate, else the configured one; none for an exempt article.
    fuente.iva = [this] {
        Currency tasa = Mostrado(Texto(QStringLiteral("TASAIVA")));
        if (tasa.isZero())
            tasa = cur(Cfg(QStringLiteral("PIVA")));
        const int i = IndiceCheck(QStringLiteral("Exento"));
        return i >= 0 && ChkFields[i].Value == 1 ? Currency() : tasa;
    };
    return ValidaCampos::EvaluaFormula(Formula, fuente, QStringLiteral("EvaluaFormula"));
}

// ---- entry events -----------------------------------------------------------------------------------------------

void Articulo::TxtFields_GotFocus(int Index)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    // The flags follow the number of fields; when that changes they all start again at false.
    if (CausaValidacion.size() != TxtFields.size())
        CausaValidacion = QVector<bool>(TxtFields.size(), false);
    // Arms the field for one validation. The accept key or TxtFields_Validate, whichever comes
    // first, uses it up, so leaving the field after the key does not validate it twice.
    CausaValidacion[Index] = true;
    mIndiceCampo = Index;
    Campo& c = TxtFields[Index];
    mControlActivo = &c;
    ConsultaEnabled = !c.Tag.trimmed().isEmpty();
    // With the automatic cost on, the field can be entered but not typed in, and the tip says why.
    if (IgualRecortado(c.DataField, "Costo") && chkCosto != 0) {
        c.Locked = true;
        c.ToolTip = QStringLiteral("El Costo se Calcula Automáticamente!!!");
    }
    // ajusteUtilidad compares this text with the one on leaving, to know whether the sale price
    // was really changed.
    if (!mClasePrecioVenta.trimmed().isEmpty() && igual(c.DataField, QStringLiteral("PRECIO") + mClasePrecioVenta.trimmed()))
        mPrecioVentaAlEntrar = c.Texto;
}

void Articulo::TxtFields_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    Campo& c = TxtFields[Index];
    // The free text fields take no part in key validation, so the accept key does nothing special
    // there.
    if (IgualRecortado(c.DataField, "Observaciones") || IgualRecortado(c.DataField, "Notas"))
        return;
    int k = KeyCode;
    if (gExtForm().EsTeclaAceptar(k)) {
        CampoValida(c);
        // Cleared before the focus moves, since leaving the field can call TxtFields_Validate at
        // once.
        if (CausaValidacion.size() == TxtFields.size())
            CausaValidacion[Index] = false;
        // The focus advances only after a pass, and not from the article code, whose validation
        // may place the focus itself.
        if (!mHayError && !IgualRecortado(c.DataField, "idarticulo") && PasaFocoSiguiente) {
            try {
                PasaFocoSiguiente();
            } catch (...) {
            }
        }
    }
    ConsultaEnabled = !c.Tag.trimmed().isEmpty();
}

void Articulo::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    const Campo& c = TxtFields[Index];
    if (IgualRecortado(c.DataField, "Observaciones") || IgualRecortado(c.DataField, "Notas"))
        return;
    // These price fields take digits, a minus, the percent sign that precioPorcentual reads, and
    // backspace, which is 8. Any other key is dropped by setting it to zero, except the two marks
    // left to the window.
    if (enLista(c.DataField, {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7"})) {
        // A "." or "," is left to the window, which knows where the caret stands
        // (ExtForm::MarcaDecimal).
        if (KeyAscii != '.' && KeyAscii != ',' &&
            !((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-' || KeyAscii == '%' || KeyAscii == 8)) {
            KeyAscii = 0;
        }
    }
    // Enter is swallowed here because TxtFields_KeyDown has already dealt with the accept key.
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void Articulo::TxtFields_Validate(int Index)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    Campo& c = TxtFields[Index];
    if (IgualRecortado(c.DataField, "Observaciones") || IgualRecortado(c.DataField, "Notas"))
        return;
    // Validates only a field that was entered and not yet validated by the accept key.
    if (CausaValidacion.size() != TxtFields.size() || !CausaValidacion[Index])
        return;
    CampoValida(c);
    CausaValidacion[Index] = false;
}

namespace {

// A coefficient box accepted by its key: validated, and the focus moved on when it passes.
void aceptaCoeficiente(Articulo& f, Campo& c, int tecla)
{
    ValidaCampos::AceptaCaja(tecla, [&] {
        f.CampoValida(c);
        return !f.mHayError;
    }, f.PasaFocoSiguiente);
}

} // namespace

void Articulo::TxtCoeficiente_KeyDown(int Index, int KeyCode)
{
    if (Index >= 0 && Index < TxtCoeficiente.size()) {
        aceptaCoeficiente(*this, TxtCoeficiente[Index], KeyCode);
        ConsultaEnabled = !TxtCoeficiente[Index].Tag.trimmed().isEmpty();
    }
}

void Articulo::txtCoefEAN_KeyDown(int Index, int KeyCode)
{
    if (Index >= 0 && Index < txtCoefEAN.size())
        aceptaCoeficiente(*this, txtCoefEAN[Index], KeyCode);
}

void Articulo::TxtDiasCaducidad_GotFocus()
{
    // A zero is cleared so that typing starts in an empty box, and the grey look is taken off
    // while the box has the focus.
    if (Rt::Val(TxtDiasCaducidad) == 0)
        TxtDiasCaducidad.clear();
    TxtDiasCaducidadGris = false;
}

void Articulo::TxtDiasCaducidad_LostFocus() { ValidaCampos::SaleDiasCaducidad(TxtDiasCaducidad, TxtDiasCaducidadGris); }

void Articulo::EnfocaProveedor()
{
    // Moving the focus is a convenience here: a missing field, no focus function or an error in it
    // must not fail a supplier already accepted.
    try {
        const int i = IndiceCampo(QStringLiteral("cuentaproveedor"));
        if (i >= 0 && Enfoca)
            Enfoca(i);
    } catch (...) {
    }
}

// ---- description labels --------------------------------------------------------------------------------------------

void Articulo::VerRelacion()
{
    // Pairs each label with the field of the same data field. The field's Tag gives the table, the
    // label's Tag the column to show, and the data field's own name the key. Fields without a
    // table, or tagged "FECHA", are passed over.
    for (Campo& etiqueta : lblDesc) {
        for (int i = 0; i < TxtFields.size(); ++i) {
            const Campo& c = TxtFields[i];
            if (c.DataField.trimmed().isEmpty() || c.Tag.trimmed().isEmpty() || IgualRecortado(c.Tag, "FECHA"))
                continue;
            if (!igual(c.DataField, etiqueta.DataField.trimmed()))
                continue;
            const QString codigo = c.Texto.trimmed();
            if (codigo.isEmpty()) {
                etiqueta.Texto = QStringLiteral("...");
                continue;
            }
            const QString df = c.DataField.trimmed();
            QString tabla = c.Tag.trimmed(), columna = etiqueta.Tag.trimmed(), clave = df;
            // The exceptions to that naming: suppliers are read from the accounts table by CODIGO,
            // the unit fields share the key IDUNIDAD, and the accounts and the policy use CODIGO.
            if (IgualRecortado(tabla, "VT_PROVEEDORES")) {
                tabla = QStringLiteral("MA_CUENTAS");
                columna = QStringLiteral("DESCRIPCION");
                clave = QStringLiteral("CODIGO");
            } else if (enLista(df, {"UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"})) {
                clave = QStringLiteral("IDUNIDAD");
            } else if (enLista(df, {"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC", "politicaprecios"})) {
                clave = QStringLiteral("CODIGO");
            }
            const QString valor =
                gDB().DatosTabla(tabla, codigo, columna, clave, QVariant(8), QString(), true, false).toString();
            etiqueta.Texto = valor;
            etiqueta.ToolTip = valor;
            // The missing code is reported only under this setting, and not for the family. The
            // flag makes the validation count as failed even though its own case passed, so the
            // accept key does not move on.
            if (IgualRecortado(mValidaFamilia, "NO") && valor.isEmpty() && !IgualRecortado(df, "IDFAMILIA")) {
                mHayError = true;
                MsgBox(QStringLiteral("Codigo Inexistente, Tabla ") + c.Tag, MsgBoxStyle::Information | MsgBoxStyle::OKOnly,
                       kAviso);
            }
        }
    }
}

// ---- the whole form before a save --------------------------------------------------------------------------------

bool Articulo::DatosValidos()
{
    // Validates the fields in order and stops at the first refusal, whose message has already been
    // shown. The code sits at index 0, so whether the article is new or existing is settled before
    // the other fields are checked.
    mHayError = false;
    for (int i = 0; i < TxtFields.size(); ++i) {
        CampoValida(TxtFields[i]);
        if (mHayError)
            return false;
    }
    QString mensaje;
    const Currency mayor = Mostrado(TxtCondicionMayor), mayor1 = Mostrado(TxtCondicionMayor1);
    // The second quantity is optional, but when given it must exceed the first and have a price
    // class: 10 and 20 pass, 20 and 20 are refused.
    if (mayor1 > Currency()) {
        if (!(mayor < mayor1))
            mensaje = QStringLiteral(" La cantidad condicional 1  debe ser mayor a la anterior");
        else if (!(Mostrado(TxtCondicionClase1) > Currency()))
            mensaje = QStringLiteral(" La cantidad condicional 1  debe tener una clase de precios asociada");
    }
    if (mensaje.isEmpty() && mayor > Currency() && !(Mostrado(TxtCondicionClase) > Currency()))
        mensaje = QStringLiteral(" La cantidad condicional   debe tener una clase de precios asociada");
    // Percentages must add up to exactly 100: 60 and 40 pass, 60 and 39.5 do not. A grid with only
    // its heading row has no components and is not checked. Adding in Currency avoids the small
    // errors a sum of doubles could bring to the comparison.
    if (mensaje.isEmpty() && ChkInsumosPorPorcentaje != 0 && MSFlexGrid2.Rows() > 1) {
        Currency total;
        for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
            total = total + Mostrado(MSFlexGrid2.TextMatrix(f, 3));
        if (total > Currency::fromInt(100))
            mensaje = QStringLiteral(" La Suma de los porcentajes de Insumos es Mayor a 100 %");
        else if (total < Currency::fromInt(100))
            mensaje = QStringLiteral(" La Suma de los porcentajes de Insumos es Menor a 100 %");
    }
    if (!mensaje.isEmpty()) {
        MsgBox(mensaje, MsgBoxStyle::Information | MsgBoxStyle::OKOnly, kAviso);
        mHayError = true;
        return false;
    }
    return !mHayError;
}
