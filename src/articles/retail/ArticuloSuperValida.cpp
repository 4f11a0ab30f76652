/*
 * Checks one field of the article form at a time and rewrites whatever depends on it: cost, class
 * prices, mark-up, unit coefficients and grid rows. CampoValida builds a short-lived Validacion
 * whose corre picks a case by the field's DataField; the case writes into the form, refuses by
 * exception or marks a message, and callers learn the outcome from ErrorValidacion. Prices flow
 * one way: list price and discounts give the cost, cost and policy give the class prices, and
 * those give the mark-up. DatosValidos repeats the field checks over the whole form and then
 * recalculates once, with Grabando and ValidandoTodo controlling when recalculation may run.
 */
#include "ArticuloSuper.h"
#include "articles/window/ValidaCampos.h"
#include "VentanasRelacionadas.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "Breves.h"
#include "CfgMasUsadas.h"
#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModConsultas.h"
#include "ModEmpresa.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "articles/rules/ModRedondeo.h"
#include "articles/rules/PrecioArticulo.h"
#include "ModGlobal.h"
#include "MoneyRange.h"
#include "ModSubConsultas.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "articles/rules/Stock.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

using Campo = ArticuloSuper::Campo;

const QString kAvisoRechazo = QStringLiteral("Aviso al operador...");
const QString kAvisoOperador = QStringLiteral("Aviso al Operador!");
constexpr int kInformacion = MsgBoxStyle::Information | MsgBoxStyle::OKOnly;

bool enLista(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (Igual(nombre, QString::fromLatin1(n)))
            return true;
    return false;
}

// A stored value (a recordset field, a policy's column): the stored form.
Currency importeGuardado(const QVariant& v) { return gExtUtil().ValorCurrency(v); }
// A text the operator typed or reads (a field, a cell, a caption): the workstation's marks.
using ValidaCampos::Mostrado;
using ValidaCampos::NumeroMostrado;
using ValidaCampos::EsNumeroMostrado;

using ValidaCampos::AbreConsulta;
using ValidaCampos::Rechazo;

// The strict reading of a field and the amount from a double, with the routine that raises.
Currency valorEstricto(const QString& texto, const char* rutina)
{
    return ValidaCampos::ValorEstricto(texto, QString::fromLatin1(rutina));
}
Currency aMoneda(double v, const char* rutina) { return ValidaCampos::AMoneda(v, QString::fromLatin1(rutina)); }

// The cases of one validation. Their statements run straight: an error leaves through the
// routine's own trap.
class Validacion : public ValidaCampos::Trabajo {
public:
    // Keeps references to the form and to the field, so the object must not outlive either; each
    // run builds a new one and nothing carries over between validations except what is written to
    // the form.
    Validacion(ArticuloSuper& form, Campo& control) : Trabajo(form.ErrorValidacion), f(form), texto(control) {}
    void corre();

private:
    ArticuloSuper& f;
    Campo& texto;
    // List price minus the price after discounts and surcharges, set by recalculaPrecios and read
    // again by recalculaPorFormulas in the same run. A list price of 100 that the formula turns
    // into 90 gives 10; surcharges that outweigh the discounts make it negative.
    Currency importeDescuento;
    // Quantity of the component row being worked. casoInsumoUnidad takes it from the grid and
    // casoInsumoCantidad from the typed value; it must be set before recomputaInsumo, which would
    // otherwise multiply the cost by 0.
    double cantidadInsumo = 0;

    QString fmt(const Currency& c) const
    {
        // The amount travels as text, not as a double, so no binary rounding comes in before it is
        // cut to the article's decimals.
        return ModFormato::FmtMoneda(c.toString(), int(f.DecimalesArticulos), false, 0);
    }
    // Class 2 holds the freight here, which may lower the cost (a freight credited).
    void reglaPropia(const QString& c, ValorNumerico::Regla& regla) const override
    {
        if (Igual(c, QStringLiteral("precio2")))
            regla.negativo = true;
    }
    // A field as the operator reads it (the workstation's marks).
    Currency monto(const QString& dataField) const { return ModFormato::ValorImporte(f.Texto(dataField)); }
    void escribe(const QString& dataField, const QString& t) { f.SetTexto(dataField, t); }
    int indiceEnCampos() const;
    void enfocaControl();

    bool despacha();
    bool casoCodigo();
    RecordsetPtr cuentaExistente(QString& codigo);
    void casoProveedor();
    void casoCuenta();
    void casoCodigoArtProveedor();
    void casoPuntoMaximo();
    void casoFechaDesde();
    void casoFechaHasta();
    void casoCosto();
    void casoPrecio();
    void casoTasaIva();
    void casoDescripcion();
    void casoPolitica();
    void casoUnidad();
    void casoCoeficiente(bool actualiza);
    void casoUtilidad();
    void casoDescuento();
    void casoCodigoBarra();
    void casoRubro();
    void casoTareaCodigo();
    void casoTareaMinutos();
    void casoTareaSegundos();
    void casoInsumoCodigo();
    void casoInsumoUnidad();
    void casoInsumoCantidad();
    void grillaVentas();

    void actualizaCoeficientesUnidad();
    void compruebaCodigoBarra();
    void refrescaTarea();
    void recomputaInsumo();
    void recalculaPrecios();
    // The recalculation, and the mark-up follow-up when it changed the cost: the sale lists
    // follow every new cost, whichever field of the cost panel brought it.
    void recalculaConCosto();
    void recalculaPorPolitica();
    void recalculaPorFormulas(const QString& politica);
    void recalculaUtilidad();
};

// Searches by address, not by DataField, so a control outside TxtFields, such as a coefficient box
// or the grid editor, gives -1.
int Validacion::indiceEnCampos() const
{
    for (int i = 0; i < f.TxtFields.size(); ++i)
        if (&f.TxtFields.at(i) == &texto)
            return i;
    return -1;
}

// Returns the focus to the refused field when it is in TxtFields and a focus callback is
// installed. Exceptions from the callback are swallowed because corre calls this from its handlers
// and after them, where nothing would catch a second error.
void Validacion::enfocaControl()
{
    const int i = indiceEnCampos();
    if (i >= 0 && f.Enfoca) {
        try {
            f.Enfoca(i);
        } catch (...) {
        }
    }
}

// Runs one validation and turns its failures into ErrorValidacion and a message. A refusal raised
// as Rechazo needs no work in its handler, because its text already waits in mensaje. A successful
// run returns from inside the try, so the step at the end is reached only after an exception or
// when a case marked an error and carried on.
void Validacion::corre()
{
    try {
        // The cost panel's first classes are the supplier's list price and the freight here.
        const QString df = texto.DataField.trimmed();
        const QString nombre = df.compare(QLatin1String("precio1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("P.L. Proveed.")
            : df.compare(QLatin1String("precio2"), Qt::CaseInsensitive) == 0                 ? QStringLiteral("Flete")
                                                                                             : QString();
        inicia(texto.Texto, texto.DataField, f.AvisosNumeros, &texto, f.Grabando, nombre);
        // txtEditV is one box lent to the sale grid's cells, with the column heading as its
        // DataField. It is recognised by address and goes to the grid's rules, not to the field
        // names in despacha.
        if (&texto == &f.txtEditV) {
            grillaVentas();
        } else {
            if (!despacha())
                return;
            // Set only by the closing pass of DatosValidos. While saving, the recalculations asked
            // for by single fields return at once, so the whole price chain runs here, after the
            // field's own case.
            if (f.ValidandoTodo) {
                recalculaPrecios();
                recalculaUtilidad();
            }
        }
        if (!f.ErrorValidacion) {
            // Tag names the table behind a code field. Descriptions are refreshed only outside a
            // save, and VerRelacion may still set ErrorValidacion after showing its own message
            // for a code with no description.
            if (!texto.Tag.trimmed().isEmpty() && !f.Grabando)
                f.VerRelacion();
            return;
        }
    } catch (const Rechazo&) {
    } catch (const ProgramError& e) {
        // A failure never lets the value through: the reason gathered so far, or the error itself;
        // a value the case could not work with is the refusal of the field it names.
        f.ErrorValidacion = true;
        // The unreadable text may belong to another field than the one being validated, since a
        // price case also reads discounts, surcharges and taxes. The message names the field the
        // error carries, and falls back to the current one when it carries none.
        if (mensaje.isEmpty() && ValidaCampos::EsErrorDeValor(e)) {
            const ValidaCampos::ValorInvalido v = ValidaCampos::CampoDelError(e);
            mensaje = v.dataField.isEmpty() ? ValidaCampos::MensajeValorInvalido(campo, valor)
                                            : ValidaCampos::MensajeValorInvalido(v.dataField, v.texto);
        }
        // An error that is not about a value has no text for the operator, so it goes to the
        // general handler and returns, which skips the refusal message at the end.
        if (mensaje.isEmpty()) {
            gExtUtil().TratamientoErrores(e, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, QStringLiteral("CampoValida"));
            enfocaControl();
            return;
        }
    } catch (const std::exception& e) {
        f.ErrorValidacion = true;
        // A domain_error is reported as a division by zero through the general handler. Another
        // standard exception counts as a value that could not be worked with and becomes a refusal
        // of the field.
        const bool cero = dynamic_cast<const std::domain_error*>(&e) != nullptr;
        if (mensaje.isEmpty() && !cero)
            mensaje = ValidaCampos::MensajeValorInvalido(campo, valor);
        if (mensaje.isEmpty()) {
            gExtUtil().TratamientoErrores(
                ProgramError(cero ? ErrNumber::DivisionByZero : ErrNumber::Overflow,
                             cero ? QStringLiteral("Division by zero") : QString::fromLocal8Bit(e.what()),
                             QStringLiteral("FrmMA_ArticulosSuper")),
                MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, QStringLiteral("CampoValida"));
            enfocaControl();
            return;
        }
    }
    // Rejection step.
    if (!mensaje.isEmpty()) {
        MsgBox(mensaje, kInformacion, kAvisoRechazo);
        mensaje.clear();
        enfocaControl();
    }
}

// Picks one case by the field's data name. A field without a branch has no rule here and still
// returns true, so corre goes on to the related descriptions; false comes only from casoCodigo.
bool Validacion::despacha()
{
    const QString& c = campo;
    auto es = [&](const char* n) { return Igual(c, QString::fromLatin1(n)); };
    if (es("IDArticulo"))
        return casoCodigo();
    if (es("CuentaProveedor"))
        casoProveedor();
    else if (enLista(c, {"CuentaContable", "CuentaContableC"}))
        casoCuenta();
    else if (es("PuntoMaximo"))
        casoPuntoMaximo();
    else if (es("IdTarifaFlete")) {
        // An empty tariff computes no freight, but the cost is still worked again with whatever
        // precio2 holds at that moment.
        if (!valor.isEmpty())
            f.CalculaFlete();
        recalculaConCosto();
    } else if (es("FhDtoDesde"))
        casoFechaDesde();
    else if (es("FhDtoHasta"))
        casoFechaHasta();
    else if (es("Costo"))
        casoCosto();
    else if (enLista(c, {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8",
                         "IMPUESTOS"}))
        casoPrecio();
    else if (es("PorcSeguro"))
        recalculaConCosto();
    else if (es("TasaIVA"))
        casoTasaIva();
    else if (es("descripcion"))
        casoDescripcion();
    else if (es("INSUMO_IDArticulo"))
        casoInsumoCodigo();
    else if (es("INSUMO_IDUnidad"))
        casoInsumoUnidad();
    else if (es("INSUMO_Cantidad"))
        casoInsumoCantidad();
    else if (es("IdUnidad"))
        casoUnidad();
    else if (enLista(c, {"UD_CPRA", "UD_STOCK", "UD_TTE"}))
        actualizaCoeficientesUnidad();
    else if (es("PoliticaPrecios"))
        casoPolitica();
    else if (es("TAREA_IDArticulo"))
        casoTareaCodigo();
    else if (es("TAREA_MINUTOS"))
        casoTareaMinutos();
    else if (es("TAREA_SEGUNDOS"))
        casoTareaSegundos();
    else if (es("UTILIDAD"))
        casoUtilidad();
    else if (enLista(c, {"CoefCpra", "CoefStk", "CoefTTe"}))
        casoCoeficiente(true);
    else if (enLista(c, {"CoefEAN1", "CoefEAN2", "CoefEAN3", "CoefEAN4"}))
        casoCoeficiente(false);
    else if (enLista(c, {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"}))
        casoCodigoBarra();
    else if (enLista(c, {"DTO1", "DTO2", "DTO3", "DTO4", "DTO5", "DTO6", "DTO7", "DTO8", "DTO9", "REC1", "REC2", "REC3"}))
        casoDescuento();
    else if (es("CodigoArtProveedor"))
        casoCodigoArtProveedor();
    else if (es("IdRubro"))
        casoRubro();
    return true;
}

// ---- article code ------------------------------------------------------------------------------------

// False when the code is empty: the validation then ends at once, without the related codes.
bool Validacion::casoCodigo()
{
    // A blank code is refused only while saving and when a description is present. casoDescripcion
    // holds the mirror rule, a code without a description, so a form with neither passes both.
    if (f.Grabando && valor.isEmpty() && !f.Texto(QStringLiteral("descripcion")).trimmed().isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    if (valor.isEmpty())
        return false;
    // Pads numeric codes with zeros: with AnchoCodigo 6, "123" becomes "000123" and "1234567"
    // stays. A code with letters, or a number too long for 64 bits, is left as typed. This comes
    // before the duplicate search and the label, which both use the padded valor.
    if (f.RellenaCodigo && f.AnchoCodigo > 0) {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        if (ok)
            valor = QStringLiteral("%1").arg(n, f.AnchoCodigo, 10, QLatin1Char('0'));
        texto.Texto = valor;
    }
    f.LblArt = valor;
    // A new article must not take the code of an existing one: the save would overwrite it.
    if (f.EsAlta && f.Grabando) {
        // The search gets its own copy, so whatever it does to its argument leaves valor untouched
        // for the steps below.
        QString buscado = valor;
        RecordsetPtr rs;
        if (ModArticulos::ExisteArticulo(buscado, rs, true)) {
            // Set before the refusal, because rechaza leaves by exception and nothing after it
            // would run.
            f.mCodigoDuplicado = true;
            rechaza(QStringLiteral(" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"));
        }
    }
    // The code may have been validated from another control. TxtFields[0] is the one the title is
    // built from and the quick entry writes to, so it takes the same text.
    if (&texto != &f.TxtFields[0])
        f.TxtFields[0].Texto = texto.Texto;
    f.ValidaCodigo();
    f.PoliticaEnabled();
    // Both branches apply outside a save only. During a save DatosValidos passes through here on
    // its way over the fields, and the tab and focus stay where they are.
    if (f.SubTab == ArticuloSuper::SubPrecios && f.EsModificacion && !f.Grabando) {
        f.DatosTab1();
        f.CalculaCostoConInsumos(false);
        f.Enfocar(QStringLiteral("TASAIVA"));
    } else if (f.EsAlta && !f.Grabando) {
        f.SubTab = ArticuloSuper::SubDatosGenerales;
    }
    // A long new code is likely a barcode: the quick entry may create the article from it.
    const auto& porCodigo = VentanasRelacionadas::Instalados().AltaRapidaCodigo;
    // More than 11 characters, so codes of 12 or 13 digits qualify. The form's own AltaRapida
    // callback wins over the installed window. An empty answer, or a window left without
    // accepting, keeps the code as typed.
    if (valor.size() > 11 && f.EsAlta && !f.Grabando && (f.AltaRapida || porCodigo)) {
        QString nuevo;
        if (f.AltaRapida) {
            nuevo = f.AltaRapida(valor).trimmed();
        } else {
            const VentanasRelacionadas::AltaRapida r = porCodigo(valor);
            if (r.pAceptar) nuevo = r.CodArtNuevo.trimmed();
        }
        if (!nuevo.isEmpty()) {
            f.TxtFields[0].Texto = nuevo;
            f.Enfocar(QStringLiteral("descripcion"));
            // Validates the new code with a fresh Validacion nested in this one, and its
            // ErrorValidacion is what the outer corre then reads. If the new code also exceeds 11
            // characters and the form is still adding an article, the quick entry can open again.
            f.CampoValida(f.TxtFields[0]);
        }
    }
    return true;
}

// ---- supplier, accounts and supplier article code ---------------------------------------------------

// The account the code names (the code is completed to the account's own); none is a rejection.
RecordsetPtr Validacion::cuentaExistente(QString& codigo)
{
    RecordsetPtr rs;
    bool porOpcional = false;
    if (!ModBusquedas::ExisteCuenta(codigo, rs, true, porOpcional))
        rechaza(QStringLiteral("El Codigo Ingresado es inexistente!!!"));
    return rs;
}

void Validacion::casoProveedor()
{
    if (valor.isEmpty())
        return;
    QString codigo = valor;
    RecordsetPtr rs = cuentaExistente(codigo);
    // Written before the type check, so an account refused for not being a supplier is shown with
    // its completed code.
    texto.Texto = codigo;
    if (!Igual(ArticuloSuper::ValorTexto(*rs, QStringLiteral("TipoVista")).trimmed(), QStringLiteral("PR")))
        rechaza(QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor "));
    texto.Texto = codigo;
    f.EnfocaProveedor();
}

void Validacion::casoCuenta()
{
    if (valor.isEmpty())
        return;
    QString codigo = valor;
    RecordsetPtr rs = cuentaExistente(codigo);
    // A heading account cannot take entries, so it is refused. The completed code is written only
    // after this check: a refused account leaves the text as the operator typed it.
    if (ModFormato::EsVerdadero(ArticuloSuper::ValorTexto(*rs, QStringLiteral("Titulo")), true))
        rechaza(QStringLiteral("El Codigo Ingresado no es imputable"));
    texto.Texto = codigo;
}

void Validacion::casoCodigoArtProveedor()
{
    if (valor.isEmpty())
        return;
    RecordsetPtr rs;
    AbreConsulta(QStringLiteral("SELECT idarticulo FROM v_ma_articulos WHERE cuentaproveedor = ") +
                             Q(f.Texto(QStringLiteral("cuentaproveedor")).trimmed()) +
                             QStringLiteral(" AND codigoartproveedor = ") + Q(valor), rs);
    const bool repetido = rs && rs->isOpen() && rs->recordCount() > 1;
    // Closed before the test below, because rechaza throws and would skip a close placed after it.
    gDB().CierraRecordset(rs);
    if (repetido) {
        texto.Texto.clear();
        rechaza(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!"));
    }
}

// ---- stock limits and offer dates -------------------------------------------------------------------

void Validacion::casoPuntoMaximo()
{
    if (valor.isEmpty())
        return;
    // A maximum of 0 or less is not compared, and neither is the pair when the PuntoPedido box is
    // disabled. With a minimum of 10, a maximum of 5 is refused while 10 and 0 pass.
    const Currency maximo = ModFormato::ValorImporte(valor);
    const Currency minimo = monto(QStringLiteral("PuntoPedido"));
    if (maximo < minimo && maximo > Currency() && f.CampoDe(QStringLiteral("PuntoPedido"))->Enabled)
        rechaza(QStringLiteral("El Stock Maximo no puede ser inferior al minimo!"));
}

// Discounts 4 to 6 are the ones recalculaPrecios ties to the offer dates. When they add up to
// zero, a dated offer has nothing to grant, and both date cases refuse it.
Currency sumaBonificaciones(const ArticuloSuper& f)
{
    return Mostrado(f.Texto(QStringLiteral("Dto4"))) + Mostrado(f.Texto(QStringLiteral("Dto5"))) +
           Mostrado(f.Texto(QStringLiteral("Dto6")));
}

// Uses marca, which notes the error and lets the routine continue, instead of rechaza, which
// throws. The prices are therefore worked again even after a bad date, and an unreadable date
// drops the offer's discounts from them.
void Validacion::casoFechaDesde()
{
    if (!valor.isEmpty()) {
        if (!Rt::IsDate(QVariant(valor)))
            marca(QStringLiteral("Fecha oferta desde, incorrecta!"));
        else if (sumaBonificaciones(f).isZero())
            marca(QStringLiteral("No ha informado bonificaciones!"));
    }
    recalculaPrecios();
}

void Validacion::casoFechaHasta()
{
    if (!valor.isEmpty()) {
        if (!Rt::IsDate(QVariant(valor))) {
            marca(QStringLiteral("Fecha oferta Hasta, incorrecta!"));
        } else {
            // The closing date needs a readable opening date to be compared with. Only the days
            // count, not the hours, so an offer that starts and ends on the same day is accepted.
            const QString desde = f.Texto(QStringLiteral("FhDtoDesde")).trimmed();
            if (!Rt::IsDate(QVariant(desde)))
                marca(QStringLiteral("Fecha desde no informada o incorrecta!"));
            else if (Rt::CDate(QVariant(valor)).date() < Rt::CDate(QVariant(desde)).date())
                marca(QStringLiteral("Error de Carga! Fecha Ofera Desde Mayor que Hasta"));
            if (sumaBonificaciones(f).isZero())
                marca(QStringLiteral("No ha informado bonificaciones!"));
        }
    }
    recalculaPrecios();
}

// ---- cost, class prices, taxes ----------------------------------------------------------------------

void Validacion::casoCosto()
{
    // CostoValidado is the cost at its last validation. Confirming the field unchanged therefore
    // does not reprice, which would overwrite class prices typed by hand. A changed cost moves the
    // prices only when the article has a policy; the mark-up is refreshed in either case.
    if (Mostrado(valor) != f.CostoValidado && !f.Texto(QStringLiteral("PoliticaPrecios")).trimmed().isEmpty())
        recalculaPrecios();
    f.CostoValidado = Mostrado(valor);
    recalculaUtilidad();
}

void Validacion::casoPrecio()
{
    const int porc = valor.indexOf(QLatin1Char('%'));
    if (porc >= 0) {
        // "25%": the cost plus that percentage.
        if (porc != valor.size() - 1) {
            // A percent sign anywhere but at the end makes the text unusable, so the field is
            // emptied. A zero cost or a zero percentage does the same below, since neither gives a
            // price.
            texto.Texto.clear();
        } else {
            // With a cost of 200, "25%" becomes 200 + 200 * 25 / 100 = 250, and "-10%" becomes
            // 180. The field then holds the amount; the percentage is not kept.
            const double p = NumeroMostrado(valor.left(porc));
            const Currency base = monto(QStringLiteral("Costo"));
            if (base.isZero() || p == 0)
                texto.Texto.clear();
            else
                texto.Texto = fmt(base + aMoneda(base.toDouble() * p / 100.0, "CampoValida"));
        }
    } else if (f.Clase2ConIva && Igual(campo, QStringLiteral("PRECIO2"))) {
        // Class 2 holds the price with VAT: class 1 is that price without it.
        double tasa = f.PorcentajeIva;
        // The article's own rate wins over the configured one when it is above 0. With a rate of
        // 21 and 121 in class 2, class 1 becomes 100. A zero price or a zero rate leaves class 1
        // as it was.
        const double tasaCampo = NumeroMostrado(f.Texto(QStringLiteral("TasaIVA")));
        if (tasaCampo > 0)
            tasa = tasaCampo;
        const Currency precio2 = Mostrado(valor);
        if (!precio2.isZero() && tasa != 0)
            escribe(QStringLiteral("PRECIO1"), fmt(PrecioArticulo::SinIva(precio2, {true, aMoneda(tasa, "CampoValida")})));
    }
    // A new sale price changes the mark-up directly, so it is worked out at once. Another class,
    // or IMPUESTOS, affects it only through the cost, which recalculaConCosto compares. Both paths
    // read the form's fields again, so the text resolved above must already be in place.
    if (Igual(campo, QStringLiteral("PRECIO") + f.ClaseVenta)) {
        recalculaPrecios();
        recalculaUtilidad();
    } else {
        recalculaConCosto();
    }
}

// ---- VAT, description, policy -----------------------------------------------------------------------

void Validacion::casoTasaIva()
{
    // A blank or zero rate skips both checks and only reprices. Any other rate must lie between 0
    // and 100 and be one the company has enabled. Unlike a bad offer date, a refused rate returns
    // before the recalculation, so the prices stay as they were.
    const Currency tasa = Mostrado(valor);
    if (!valor.isEmpty() && !tasa.isZero()) {
        if (tasa > Currency::fromInt(100) || tasa < Currency()) {
            marca(QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"));
            return;
        }
        if (!ModEmpresa::EsAlicuotaIva(float(tasa.toDouble()))) {
            marca(QStringLiteral("Alicuota de IVA no habilitada en configuración"));
            return;
        }
    }
    recalculaPrecios();
}

void Validacion::casoDescripcion()
{
    if (valor.isEmpty() && f.Grabando && !f.Texto(QStringLiteral("IdArticulo")).trimmed().isEmpty())
        rechaza(QStringLiteral(" Debe informar la Descripción! "));
}

void Validacion::casoPolitica()
{
    // Clearing the policy is accepted and leaves the current prices alone. An unknown policy
    // throws before the recalculation and before PoliticaEnabled, so neither acts on a code that
    // does not exist.
    if (!f.Texto(QStringLiteral("PoliticaPrecios")).trimmed().isEmpty()) {
        if (!gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), valor, QStringLiteral("codigo"), nullptr,
                                 QVariant(8), QString(), true))
            rechaza(QStringLiteral("La Politica informada no existe"));
        recalculaPrecios();
    }
    f.PoliticaEnabled();
}

// ---- units, coefficients, mark-up, discounts ---------------------------------------------------------

void Validacion::casoUnidad()
{
    // The unit may not be blank even outside a save, unlike the account and category codes, which
    // accept an empty field.
    if (valor.isEmpty())
        rechaza(QStringLiteral("Debe Informar la Unidad!!!"));
    f.Enfocar(QStringLiteral("IdUnidad"));
}

// actualiza is true for CoefCpra, CoefStk and CoefTTe, which depend on one another through their
// units. The CoefEAN boxes are only checked for being numeric. A blank box passes in both groups.
void Validacion::casoCoeficiente(bool actualiza)
{
    if (!valor.isEmpty() && !EsNumeroMostrado(valor))
        rechaza(QStringLiteral("Debe ingresar un valor numérico!!!"));
    if (actualiza)
        actualizaCoeficientesUnidad();
}

// Works in two passes, and their order matters. First a unit equal to the article's own gets
// coefficient 1; then equal units share one coefficient, copied from UD_CPRA to UD_STOCK and from
// both to UD_TTE. With IdUnidad UN, UD_CPRA and UD_STOCK both CJ and CoefCpra 12, CoefStk becomes
// 12, replacing whatever was typed there.
void Validacion::actualizaCoeficientesUnidad()
{
    auto coef = [&](const char* nombre) -> Campo& {
        for (Campo& c : f.TxtCoeficiente)
            if (Igual(c.DataField, QString::fromLatin1(nombre)))
                return c;
        throw ProgramError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(QString::fromLatin1(nombre)),
                           QStringLiteral("FrmMA_ArticulosSuper"));
    };
    auto ud = [&](const char* nombre) { return f.CampoDe(QString::fromLatin1(nombre))->Texto.trimmed(); };
    const QString unidad = ud("IdUnidad"), compra = ud("UD_CPRA"), stock = ud("UD_STOCK"), tte = ud("UD_TTE");
    // The three boxes are looked up before any is written, so a missing one raises its error with
    // the texts still unchanged.
    Campo& cCompra = coef("CoefCpra");
    Campo& cStock = coef("CoefStk");
    Campo& cTte = coef("CoefTTe");
    if (Igual(compra, unidad))
        cCompra.Texto = QStringLiteral("1");
    if (Igual(stock, unidad))
        cStock.Texto = QStringLiteral("1");
    if (Igual(tte, unidad))
        cTte.Texto = QStringLiteral("1");
    if (Igual(stock, compra))
        cStock.Texto = cCompra.Texto;
    if (Igual(tte, compra))
        cTte.Texto = cCompra.Texto;
    if (Igual(tte, stock))
        cTte.Texto = cStock.Texto;
}

// The reverse of recalculaUtilidad: here the typed mark-up sets the price of the sale class. It
// does not call recalculaUtilidad afterwards, which would derive the mark-up again from the
// rounded price and could alter what was typed. Without a sale class there is no price to set.
void Validacion::casoUtilidad()
{
    if (f.ClaseVenta.trimmed().isEmpty())
        return;
    const QString clase = QStringLiteral("PRECIO") + f.ClaseVenta.trimmed();
    // The price without VAT that the mark-up gives over the cost (the cost itself for no mark-up).
    const Currency precio =
        f.CalPorcUtilidad(monto(QStringLiteral("COSTO")), monto(QStringLiteral("UTILIDAD")), monto(clase), false, false);
    escribe(clase, Articulos::TextoImporte(precio, int(f.DecimalesArticulos)));
}

void Validacion::casoDescuento()
{
    if (valor.isEmpty())
        return;
    if (!EsNumeroMostrado(valor))
        rechaza(QStringLiteral("Debe ingresar un valor numérico."));
    recalculaPrecios();
    // Stores the cost the discounts have just produced, so that a later validation of the cost
    // field sees no change and does not reprice.
    f.CostoValidado = Mostrado(f.Texto(QStringLiteral("COSTO")));
    recalculaUtilidad();
}

// ---- barcodes ---------------------------------------------------------------------------------------------

const char* const kCamposBarra[6] = {"CodigoBarra",  "CodigoBarraDun", "CodigoBarra1",
                                     "CodigoBarra2", "CodigoBarra3",   "CodigoBarra4"};

void Validacion::casoCodigoBarra()
{
    if (valor.isEmpty())
        return;
    // A weighed article skips the barcode checks, both the check digit and the duplicates. If the
    // form has no Pesable box the index is negative and the checks do run.
    const int pesable = f.IndiceCheck(QStringLiteral("Pesable"));
    if (pesable < 0 || f.ChkFields[pesable].Value == 0)
        compruebaCodigoBarra();
    // The main barcode is mirrored in txtCodigoBarra, a separate box that writes back into this
    // field when it loses the focus, so the two must hold the same text.
    if (Igual(campo, QStringLiteral("CodigoBarra"))) {
        f.txtCodigoBarra = f.Texto(QStringLiteral("CodigoBarra"));
        if (f.DescargaImagen)
            f.DescargaImagen();
    }
}

// Checks go from cheap to costly: the check digit, which refuses only when the configuration asks
// for it, then the article's other barcode fields, and finally, while saving, the barcodes of
// other articles in the database.
void Validacion::compruebaCodigoBarra()
{
    if (!ModFormato::VerificaDigitoEAN(valor) && ModCfgMasUsadas::gValidaCodigoBarra)
        rechaza(QStringLiteral("El Codigo de barra ingresado no es valido."));
    bool repetido = false;
    // The field being validated is skipped by name; otherwise its own value would count as a
    // repetition.
    for (const char* otro : kCamposBarra)
        if (!Igual(campo, QString::fromLatin1(otro)) && Igual(valor, f.Texto(QString::fromLatin1(otro))))
            repetido = true;
    if (repetido)
        rechaza(QStringLiteral("No puede haber dos Codigo de barra iguales."));
    if (!f.Grabando)
        return;
    // Both codes in their stored form, as every writer leaves them.
    const QString codigo = CodigoGuardado::Articulo(f.Texto(QStringLiteral("IDARTICULO")));
    const QString barra = CodigoGuardado::Articulo(valor);
    // Another article may hold the same code in a different column, so each of the six is
    // searched. The condition leaves out this article's own row, which would otherwise be found
    // when saving an article whose barcode has not changed.
    for (const char* columna : kCamposBarra) {
        const QString col = QString::fromLatin1(columna).toUpper();
        const QString cond = QStringLiteral("IDARTICULO <> ") + Q(codigo) + QStringLiteral(" AND ") + col +
                             QStringLiteral(" = ") + Q(barra);
        RecordsetPtr rs;
        if (gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), valor, col, &rs, QVariant(8), cond, true)) {
            // The text is put together while the recordset is still open. It is then closed before
            // rechaza, which throws.
            const QString otro = ArticuloSuper::ValorTexto(*rs, QStringLiteral("IdArticulo")).trimmed() +
                                 QStringLiteral(" - ") + ArticuloSuper::ValorTexto(*rs, QStringLiteral("Descripcion"));
            gDB().CierraRecordset(rs);
            rechaza(QStringLiteral("El Codigo de barras se repite en el artículo ") + otro);
        }
        gDB().CierraRecordset(rs);
    }
}

// ---- category -------------------------------------------------------------------------------------------

void Validacion::casoRubro()
{
    // Only a new article takes the weighed mark from its category; changing the category of an
    // existing one leaves its check box alone. A category that is not found changes nothing.
    if (!f.EsAlta || valor.isEmpty())
        return;
    RecordsetPtr rs;
    AbreConsulta(QStringLiteral("SELECT pesable FROM v_ta_rubros WHERE idrubro = ") +
                             Q(gExtUtil().LimitaLargo(valor, 4)), rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        const int i = f.IndiceCheck(QStringLiteral("pesable"));
        if (i >= 0)
            f.ChkFields[i].Value = gExtUtil().ValorDouble(rs->field(QStringLiteral("pesable"))) != 0 ? 1 : 0;
    }
    gDB().CierraRecordset(rs);
}

// ---- task rows -------------------------------------------------------------------------------------------

void Validacion::casoTareaCodigo()
{
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    RecordsetPtr rs;
    if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_TAREAS"), valor, QStringLiteral("IdTAREA"), &rs, QVariant(8), QString(),
                             true))
        rechaza(QStringLiteral("Codigo Inexistente! "));
    // MSFlexGrid4 holds one task per row: code in column 0, description in 1, minutes in 2,
    // seconds in 3 and cost in 4. The task cases work on the grid's current Row, so it must stand
    // on the edited row before they run.
    if (!f.Grabando)
        f.MSFlexGrid4.SetTextMatrix(f.MSFlexGrid4.Row, 1, ArticuloSuper::ValorTexto(*rs, QStringLiteral("Descripcion")));
    gDB().CierraRecordset(rs);
}

void Validacion::casoTareaMinutos()
{
    // The value goes into the cell first because refrescaTarea reads the time from the grid, not
    // from valor.
    f.MSFlexGrid4.SetTextMatrix(f.MSFlexGrid4.Row, 2, valor);
    refrescaTarea();
}

void Validacion::casoTareaSegundos()
{
    // Blank seconds are none: the row's time is its minutes.
    const double segundos = valor.trimmed().isEmpty() ? 0 : Rt::CDbl(QVariant(valor));
    // Both ends are accepted, 60 included. The test comes before the cell is written, so a refused
    // value leaves the row with its earlier seconds.
    if (segundos < 0 || segundos > 60)
        rechaza(QStringLiteral("Debe ingresar un valor entre 0 y 60 !!!"));
    f.MSFlexGrid4.SetTextMatrix(f.MSFlexGrid4.Row, 3, valor);
    refrescaTarea();
}

// The row's cost: the task's hourly cost times its time in hours; then the cost from the parts.
void Validacion::refrescaTarea()
{
    ArticuloSuper::Grilla& g = f.MSFlexGrid4;
    const int fila = g.Row;
    RecordsetPtr rs;
    // The code is trimmed on both sides of the comparison, so one stored with padding is found by
    // its bare text.
    AbreConsulta(QStringLiteral("SELECT * FROM v_ta_tareas WHERE LTRIM(RTRIM(IdTarea)) = ") +
                             Q(gExtUtil().LimitaLargo(g.TextMatrix(fila, 0), 4).trimmed()), rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        const QString m = g.TextMatrix(fila, 2).trimmed();
        const QString s = g.TextMatrix(fila, 3).trimmed();
        // Minutes go through the strict reading, whereas blank seconds count as 0. Half an hour of
        // a task that costs 200 an hour gives 0.5 * 200 = 100 in column 4.
        Currency minutos = valorEstricto(m, "CampoValida");
        const int segundos = s.isEmpty() ? 0 : Rt::CInt(QVariant(s));
        const Currency horas = RT_ARTICULOS::ConvierteTiempoAHoras(minutos, segundos);
        const Currency costo = horas * importeGuardado(rs->field(QStringLiteral("VALORCOSTO")));
        g.SetTextMatrix(fila, 4, fmt(costo));
    }
    gDB().CierraRecordset(rs);
    // Outside the condition, so the article's cost is worked again even when the task is not found
    // and its row keeps the earlier amount.
    f.CalculaCostoConInsumos(false);
}

// ---- component rows -------------------------------------------------------------------------------------

void Validacion::casoInsumoCodigo()
{
    ArticuloSuper::Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    // MSFlexGrid2 holds code, description and unit in columns 0 to 2, and the quantity or
    // percentage in column 3. Column 5 is an amount that these cases write only when components go
    // by quantity.
    const bool porCantidad = f.ChkInsumosPorPorcentaje == 0;
    if (valor.isEmpty()) {
        // An emptied code clears the row. Column 0 is what marks a row as used for DatosValidos,
        // and column 3 must go too, or its percentage would still count in the sum.
        for (int c : {1, 2, 3, 0})
            g.SetTextMatrix(fila, c, QString());
        if (porCantidad)
            g.SetTextMatrix(fila, 5, QString());
        return;
    }
    RecordsetPtr rs;
    if (!gDB().ExisteEnTabla(f.TablaArticulos, valor, QStringLiteral("IdArticulo"), &rs, QVariant(8), QString(), true))
        rechaza(QStringLiteral("Codigo Inexistente! "));
    // An article listed as its own component would have a cost that depends on itself. Only this
    // direct case is tested here.
    if (Igual(valor, f.Texto(QStringLiteral("IDARTICULO")).trimmed()))
        rechaza(QStringLiteral("El codigo de Insumo no puede ser el mismo que lo contiene! "));
    g.SetTextMatrix(fila, 1, ArticuloSuper::ValorTexto(*rs, QStringLiteral("Descripcion")));
    g.SetTextMatrix(fila, 2, ArticuloSuper::ValorTexto(*rs, QStringLiteral("IdUnidad")));
    if (porCantidad)
        g.SetTextMatrix(fila, 5, Articulos::TextoImporte(importeGuardado(ArticuloSuper::ValorTexto(*rs, QStringLiteral("Costo"))),
                                                             int(f.DecimalesArticulos)));
    gDB().CierraRecordset(rs);
    // Row 0 is left out as the heading row, and the edited row is skipped so that it does not
    // count as its own duplicate.
    for (int i = 1; i < g.Rows(); ++i)
        if (i != fila && Igual(g.TextMatrix(i, 0).trimmed(), valor))
            rechaza(QStringLiteral("El insumo ya ha sido informado!"));
}

void Validacion::casoInsumoUnidad()
{
    ArticuloSuper::Grilla& g = f.MSFlexGrid2;
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar el Codigo!"));
    if (!gDB().ExisteEnTabla(QStringLiteral("V_TA_UNIDAD"), valor, QStringLiteral("IdUnidad"), nullptr, QVariant(8),
                             QString(), true))
        rechaza(QStringLiteral("Codigo de Unidad Inexistente! "));
    // The unit goes into the grid first because recomputaInsumo reads it from there. The quantity
    // comes from column 3, since valor holds the unit in this case.
    g.SetTextMatrix(g.Row, 2, valor);
    cantidadInsumo = NumeroMostrado(g.TextMatrix(g.Row, 3));
    recomputaInsumo();
}

void Validacion::casoInsumoCantidad()
{
    ArticuloSuper::Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    if (g.TextMatrix(fila, 0).trimmed().isEmpty())
        return;
    if (valor.isEmpty())
        rechaza(QStringLiteral(" Debe informar la Cantidad!"));
    if (!EsNumeroMostrado(valor))
        rechaza(QStringLiteral(" Campo Cantidad: Ingrese un dato numerico!"));
    // The sum takes the typed value for this row and the cells for the others. With 60 and 30
    // elsewhere, typing 20 makes 110 and is refused. A sum under 100 is accepted while the list is
    // still being filled in and refused only when saving.
    if (f.ChkInsumosPorPorcentaje == 1) {
        Currency total = Mostrado(valor);
        for (int i = 1; i < g.Rows(); ++i)
            if (i != fila)
                total += Mostrado(g.TextMatrix(i, 3));
        if (total > Currency::fromInt(100))
            rechaza(QStringLiteral(" La Suma de los porcentajes es Mayor a 100 %"));
        if (f.Grabando && total < Currency::fromInt(100))
            rechaza(QStringLiteral(" La Suma de los porcentajes es Menor a 100 %"));
    }
    cantidadInsumo = NumeroMostrado(valor);
    if (f.ChkInsumosPorPorcentaje == 0)
        recomputaInsumo();
}

// The row's amount: the component's cost (in the row's unit when it differs from its own) times
// the quantity; then the article's cost from all its parts.
void Validacion::recomputaInsumo()
{
    ArticuloSuper::Grilla& g = f.MSFlexGrid2;
    const int fila = g.Row;
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    RecordsetPtr rs;
    AbreConsulta(QStringLiteral("SELECT * FROM v_ma_articulos WHERE idarticulo = ") +
                             Q(gExtUtil().LimitaLargo(codigo, 25)), rs);
    // A component that cannot be found ends the work here: the row's amount and the article's cost
    // both stay as they were.
    if (!rs || !rs->isOpen() || rs->eof()) {
        gDB().CierraRecordset(rs);
        return;
    }
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    const bool otraUnidad = !Igual(ArticuloSuper::ValorTexto(*rs, QStringLiteral("IdUnidad")).trimmed(), unidadFila);
    gDB().CierraRecordset(rs);
    QString operador;
    double coeficiente = 0;
    if (otraUnidad) {
        QString base;
        bool sinUnidad = false;
        // Without an equivalence between the two units the row is refused, since the component's
        // cost would otherwise be multiplied by a quantity in another unit. When the units match,
        // the search is skipped and the cost is used unconverted.
        if (!Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, operador, base, coeficiente, sinUnidad))
            rechaza(QStringLiteral("No tiene equivalencia informada"));
    }
    // The currency goes as the list position plus one, so the first entry, index 0, is passed as
    // "1".
    Currency costo = RT_ARTICULOS::CostoDeArticulo(g.TextMatrix(fila, 0), QString::number(f.CmbMoneda.ListIndex + 1));
    if (otraUnidad)
        costo = Stock::AplicaCoeficiente(costo, operador, coeficiente);
    // The quantity is a double, so the product is made in double and converted back: a cost of
    // 12.50 times 4 gives 50.
    const Currency importe = aMoneda(costo.toDouble() * cantidadInsumo, "CampoValida");
    if (f.ChkInsumosPorPorcentaje == 0)
        g.SetTextMatrix(fila, 5, fmt(importe));
    f.CalculaCostoConInsumos(true);
}

// ---- sale price-list grid ---------------------------------------------------------------------------------

void Validacion::grillaVentas()
{
    // The rules depend on the column heading held in campo: a price class, one of the two offer
    // dates or the theoretical mark-up. A column with another heading is accepted without checks.
    // The refused cell's row is the grid's current Row.
    ArticuloSuper::Grilla& g = f.MSFlexGrid6;
    const int fila = g.Row;
    const QString incorrecto = QStringLiteral("El valor del campo ") + campo + QStringLiteral(" es Incorrecto");
    const int colDesde = f.ColGrid(QStringLiteral("Oferta_Desde"));
    const int colHasta = f.ColGrid(QStringLiteral("Oferta_Hasta"));
    // Keeps the day and drops the time, so an offer may begin and end on the same day. The text
    // must be known to be a date, or the conversion raises.
    auto fecha = [](const QString& t) { return Rt::CDate(QVariant(t.trimmed())).date(); };
    for (const QString& clase : f.NOM_PCLASE) {
        if (!Igual(campo, clase.trimmed()))
            continue;
        if (valor.isEmpty())
            return;
        const QString m = ValorNumerico::Rechazo(clase, valor);
        if (!m.isEmpty())
            rechaza(m);
        const QString hasta = g.TextMatrix(fila, colHasta).trimmed();
        // A notice only: the price is still accepted. It needs three things together: the edited
        // column is the offer class, an insert price above 0 is on record, and the row's offer
        // ends after the date FechaServidor gives. The recalculation of prices, in contrast, goes
        // by the workstation's own date.
        if (Igual(Cfg(QStringLiteral("NOM_PCLASE") + f.ClaseOferta.trimmed()).trimmed(), campo) &&
            Mostrado(f.LblPrecioInsert) > Currency() && Rt::IsDate(QVariant(hasta)) &&
            Rt::CDate(QVariant(hasta)) > ModFechas::FechaServidor())
            MsgBox(QStringLiteral("Atencion, el articulo esta en un Insert"), kInformacion, kAvisoOperador);
        return;
    }
    if (Igual(campo, QStringLiteral("Oferta_Desde"))) {
        // Clearing the start withdraws the offer, so the end is cleared with it; otherwise the row
        // would keep an end date with no beginning.
        if (valor.isEmpty()) {
            g.SetTextMatrix(fila, colHasta, QString());
            return;
        }
        if (!Rt::IsDate(QVariant(valor)))
            rechaza(incorrecto);
        // The end may still be missing while the operator enters the start, so the order of the
        // dates is tested only when both are there.
        const QString hasta = g.TextMatrix(fila, colHasta).trimmed();
        if (hasta.isEmpty())
            return;
        if (fecha(hasta) < fecha(valor))
            rechaza(QStringLiteral("Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo"));
    } else if (Igual(campo, QStringLiteral("Oferta_Hasta"))) {
        const QString desde = g.TextMatrix(fila, colDesde).trimmed();
        if (valor.isEmpty()) {
            // The end may be blank only when the start is blank too; a started offer has to say
            // when it finishes.
            if (!desde.isEmpty())
                rechaza(QStringLiteral("Debe informar la Fecha Hasta"));
            return;
        }
        if (!Rt::IsDate(QVariant(valor)))
            rechaza(incorrecto);
        if (fecha(valor) < fecha(desde))
            rechaza(QStringLiteral("Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo"));
    } else if (Igual(campo, QStringLiteral("MKTEORICO"))) {
        ValorNumerico::Regla porciento;
        porciento.maximo = 100;
        const QString m = ValorNumerico::Rechazo(QString::fromUtf8("Mk Teórico"), valor, porciento);
        if (!m.isEmpty())
            rechaza(m);
        const Currency mk = Mostrado(valor);
        if (mk < Currency() || mk > Currency::fromInt(100))
            rechaza(QStringLiteral("El valor ingresado para el Mk Teórico debe ser entre 0 y 100."));
    }
}

// ---- price recalculation ------------------------------------------------------------------------------

// List price, discounts and surcharges to cost; then the sale classes by the price policy.
void Validacion::recalculaPrecios()
{
    // While saving, each field is validated in turn, and repricing after each one would rewrite
    // fields that are still to be checked. The work is left to the closing pass of DatosValidos,
    // which sets ValidandoTodo.
    if (f.Grabando && !f.ValidandoTodo)
        return;
    // Whether the offer discounts apply today. With two valid dates, today must lie between them,
    // both days included: an offer from the 1st to the 10th still counts on the 10th. With both
    // dates blank the discounts have no time limit. With only one date, or an unreadable one, they
    // do not apply.
    bool vigente = false;
    const QString desde = f.Texto(QStringLiteral("FhDtoDesde")).trimmed();
    const QString hasta = f.Texto(QStringLiteral("FhDtoHasta")).trimmed();
    if (Rt::IsDate(QVariant(desde)) && Rt::IsDate(QVariant(hasta))) {
        const QDate d = Rt::CDate(QVariant(desde)).date();
        const QDate h = Rt::CDate(QVariant(hasta)).date();
        const QDate hoy = QDate::currentDate();
        vigente = h >= d && d <= hoy && h >= hoy;
    } else if (desde.isEmpty() && hasta.isEmpty()) {
        vigente = true;
    }
    importeDescuento = Currency();
    // The supplier list class names one of the eight price fields; any other value (none
    // configured, or a class outside 1..8) leaves the cost alone.
    const QString n = f.ClaseListaProveedor.trimmed();
    const bool hayLista = n.size() == 1 && n[0] >= QLatin1Char('1') && n[0] <= QLatin1Char('8');
    const QString campoLista = QStringLiteral("PRECIO") + n;
    if (hayLista) {
        // The offer's bonuses (discounts 4 to 6) count only while the offer is on.
        QList<Currency> descuentos, recargos;
        // An offer discount out of its dates is passed as zero rather than left out, so the nine
        // discounts keep their positions in the list.
        for (int i = 1; i <= 9; ++i)
            descuentos << (i >= 4 && i <= 6 && !vigente ? Currency() : monto(QStringLiteral("dto%1").arg(i)));
        for (int i = 1; i <= 3; ++i)
            recargos << monto(QStringLiteral("Rec%1").arg(i));
        QString formula = ValidaCampos::FormulaLista(n, descuentos, recargos);
        const Currency resultado = f.EvaluaFormulaPrecio(formula);
        // Kept as an amount rather than as the discounted price, because it is taken off different
        // bases: the list price here, and the result of Fcosto when the policy works by formulas.
        importeDescuento = monto(campoLista) - resultado;
    }
    const Currency seguro = monto(QStringLiteral("PorcSeguro"));
    if (seguro > Currency()) {
        // The insurance is a percentage of the list price: 1000 at 2 gives 20 in precio3. Without
        // a supplier list class the base is 0, and so is the amount. A percentage of 0 or less
        // resets both the amount and the percentage to 0.
        const Currency lista = hayLista ? monto(campoLista) : Currency();
        // with the article's decimals, as the cost it goes into and the other price boxes
        const double importe = (lista * seguro).toDouble() / 100.0;
        escribe(QStringLiteral("precio3"), fmt(Currency::fromDouble(importe)));
    } else {
        escribe(QStringLiteral("precio3"), QStringLiteral("0"));
        escribe(QStringLiteral("PorcSeguro"), QStringLiteral("0"));
    }
    // The insurance must already be in precio3, because the cost reads it back from the form. A
    // list price of 1000 with 100 off, freight 50, insurance 20 and taxes 40 gives a net price of
    // 940 and a cost of 1010: freight and insurance count in the cost but not in PrecioNeto.
    if (hayLista) {
        const Currency lista = monto(campoLista);
        const Currency impuestos = monto(QStringLiteral("Impuestos"));
        f.PrecioNeto = fmt(lista - importeDescuento + impuestos);
        escribe(QStringLiteral("Costo"), fmt(lista - importeDescuento + monto(QStringLiteral("precio2")) +
                                             monto(QStringLiteral("precio3")) + impuestos));
    }
    recalculaPorPolitica();
}

void Validacion::recalculaConCosto()
{
    // Compares the cost as the field shows it, before and after, so a change lost in rounding to
    // the article's decimals does not disturb the mark-up.
    const Currency antes = monto(QStringLiteral("Costo"));
    recalculaPrecios();
    if (monto(QStringLiteral("Costo")) != antes)
        recalculaUtilidad();
}

// Each call reads a single column of the policy, so a policy that works by formulas takes eight
// reads for its percentages and nine more for its formulas.
QVariant columnaPolitica(const QString& politica, const QString& columna)
{
    return gDB().DatosTabla(QStringLiteral("v_ta_politicaprecios"), gExtUtil().LimitaLargo(politica),
                            columna, QStringLiteral("Codigo"), QVariant(8), QString(), true, false);
}

void Validacion::recalculaPorPolitica()
{
    const QString politica = f.Texto(QStringLiteral("PoliticaPrecios")).trimmed();
    // A stored code whose policy row has gone prices nothing: its empty formulas would zero every price.
    if (!politica.isEmpty() &&
        gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), politica, QStringLiteral("codigo"), nullptr, QVariant(8),
                            QString(), true)) {
        Currency p[8];
        Currency suma;
        // The sum tells the two kinds of policy apart. With all eight percentages at zero the
        // policy works by formulas; otherwise each class takes its percentage over the cost.
        for (int i = 0; i < 8; ++i) {
            p[i] = importeGuardado(columnaPolitica(politica, QStringLiteral("clase%1").arg(i + 1)));
            suma += p[i];
        }
        if (suma.isZero()) {
            recalculaPorFormulas(politica);
        } else {
            for (int i = 0; i < 8; ++i) {
                // A class without a positive percentage keeps the price it has. With a cost of
                // 200, a class at 35 becomes 200 + 70 = 270.
                if (!(p[i] > Currency()))
                    continue;
                const Currency costo = monto(QStringLiteral("Costo"));
                const Currency q = aMoneda((costo * p[i]).toDouble() / 100.0, "CampoValida");
                escribe(QStringLiteral("precio%1").arg(i + 1), fmt(costo + q));
            }
        }
    }
    // Runs after either kind of policy and also without one, since the cost may have changed even
    // when the class prices did not.
    f.CalculaUtilidadGrid();
}

// The policy's nine formulas, each written before the next one is read: a class formula sees
// the cost just written.
void Validacion::recalculaPorFormulas(const QString& politica)
{
    for (int paso = 0; paso < 9; ++paso) {
        const QString columna = paso == 0 ? QStringLiteral("Fcosto") : QStringLiteral("Fclase%1").arg(paso);
        QString formula = gExtUtil().ValorCampoTexto(columnaPolitica(politica, columna));
        Currency v = f.EvaluaFormulaPrecio(formula);
        // Only the cost formula has the discount taken off; class formulas receive it through the
        // COSTO already written. An Fcosto result of 1000 with a discount of 100 writes a cost of
        // 900.
        if (paso == 0)
            v -= importeDescuento;
        escribe(paso == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(paso), fmt(v));
    }
}

// The article's mark-up from its cost and sale-class price, and the sale lists confirmed again.
void Validacion::recalculaUtilidad()
{
    // The same guard as in recalculaPrecios: single-field validations in a save leave the mark-up
    // alone, and the closing pass works it out once.
    if (f.Grabando && !f.ValidandoTodo)
        return;
    if (f.ClaseVenta.trimmed().isEmpty())
        return;
    const Currency costo = monto(QStringLiteral("Costo"));
    const Currency precio = monto(QStringLiteral("PRECIO") + f.ClaseVenta.trimmed());
    // A sale class of the cost panel is no sale price: the stored mark-up stays.
    const bool claseDeCosto = f.VentaEnPanelCosto();
    // With "respect the mark-up" and a mark-up typed, the mark-up stays as it is: the rule
    // would give a price, which is no mark-up.
    // The mark-up as plain decimal text with the workstation's decimal mark.
    if (!claseDeCosto && !(f.mRespetarMKUP && !monto(QStringLiteral("Utilidad")).isZero()))
        escribe(QStringLiteral("Utilidad"),
                ModFormato::FmtPlano(f.CalPorcUtilidad(costo, monto(QStringLiteral("Utilidad")), precio, true, false)));
    if (f.MSFlexGrid6Visible) {
        ArticuloSuper::Grilla& g = f.MSFlexGrid6;
        // Counted before the loop, so rows that a confirmation callback might add are not visited.
        const int filas = g.Rows();
        // A row is confirmed only if the heading row shows the sale class, which also guarantees a
        // real column for ColGrid to look up. Row 0 holds those headings and is skipped.
        for (int r = 1; r < filas; ++r) {
            bool hay = false;
            for (int c = 0; c < g.Cols && !hay; ++c)
                hay = Igual(g.TextMatrix(0, c).trimmed(), f.NombreClaseVenta);
            if (!hay)
                continue;
            const int col = f.ColGrid(f.NombreClaseVenta);
            // Row and txtEditV are set as if the operator were editing this cell, because the
            // callback works through them. DataField must carry the column heading, as that is the
            // name grillaVentas compares when it picks its rule.
            g.Row = r;
            f.txtEditV.Texto = g.TextMatrix(r, col);
            // Rows without a sale price are left alone, as there is nothing to confirm in them.
            if (Mostrado(f.txtEditV.Texto) > Currency()) {
                f.txtEditV.DataField = g.TextMatrix(0, col);
                if (f.EditKeyCodeVentas)
                    f.EditKeyCodeVentas(r, col);
                else
                    f.CalculaUtilidadGrid();
            }
        }
    }
    // Gives the focus back to the field under validation, since confirming the grid rows may have
    // moved it. A hidden or disabled field is skipped.
    const int i = f.IndiceCampo(campo);
    if (i >= 0 && f.TxtFields[i].Enabled && f.TxtFields[i].Visible && f.Enfoca)
        f.Enfoca(i);
}

// ---- related codes --------------------------------------------------------------------------------------

// The leading number of a text with "." as decimal point ("" reads 0).
Currency numeroInicial(const QString& t) { return aMoneda(Rt::Val(t), "VerRelacion"); }

} // namespace

// ---- entry points ---------------------------------------------------------------------------------------

void ArticuloSuper::CampoValida(Campo& Texto)
{
    // What a field's rules change comes from that field (nothing, where the operator left it).
    int i = -1;
    // Looks the control up by address. A field of TxtFields runs inside Deriva under its index,
    // while coefficient boxes and the grid editor are not in that array and run directly. The last
    // argument is true only for field 0 during a save, which is where DatosValidos starts its
    // pass.
    for (int k = 0; k < TxtFields.size() && i < 0; ++k)
        if (&TxtFields[k] == &Texto) i = k;
    if (i >= 0 && i < TxtFields.size())
        Deriva(i, [&] { Validacion(*this, Texto).corre(); }, i == 0 && Grabando);
    else
        Validacion(*this, Texto).corre();
}

void ArticuloSuper::TxtFields_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    int tecla = KeyCode;
    // Notas is left out, so the accept key does not validate that field or move on from it.
    if (gExtForm().EsTeclaAceptar(tecla) && !Igual(TxtFields[Index].DataField.trimmed(), QStringLiteral("Notas"))) {
        // Cleared before validating: passing the focus on makes the field lose it, and
        // TxtFields_LostFocus would otherwise validate the same value a second time.
        CampoCambiado = false;
        CampoValida(TxtFields[Index]);
        // After the article code the focus is not passed on here, because casoCodigo chooses the
        // tab and the next field itself.
        if (!ErrorValidacion && Index != IndiceCampo(QStringLiteral("idarticulo")) && PasaFoco)
            PasaFoco();
    }
    ConsultaEnabled = !TxtFields[Index].Tag.trimmed().isEmpty();
}

void ArticuloSuper::TxtFields_GotFocus(int Index)
{
    if (Index < 0 || Index >= TxtFields.size())
        return;
    // Entering a field clears CampoCambiado, so TxtFields_LostFocus reacts only to changes made
    // during this stay. ControlActivo is the control ConsultaCampo will work on, and the lookup is
    // enabled only if its Tag names something to consult.
    IndiceCampoActual = Index;
    CampoCambiado = false;
    ClickEnGrillaListas = false;
    ControlActivo = &TxtFields[Index];
    ConsultaEnabled = !TxtFields[Index].Tag.trimmed().isEmpty();
    if (Index == IndiceCampo(QStringLiteral("Costo"))) {
        // The cost is derived, so the box is locked each time it is entered, whether or not
        // components determine it. AvisoCostoBloqueado gives the reason for either case.
        TxtFields[Index].Locked = true;
        if (chkCosto != 0)
            TxtFields[Index].ToolTip = QStringLiteral("El Costo se Calcula Automáticamente segun insumos!!!");
    }
}

QString ArticuloSuper::AvisoCostoBloqueado(int Index) const
{
    if (Index < 0 || Index != IndiceCampo(QStringLiteral("Costo")) || !TxtFields[Index].Locked) return QString();
    if (chkCosto != 0) return QStringLiteral("El Costo se Calcula Automáticamente segun insumos!!!");
    return QStringLiteral("El Costo se calcula con el precio de lista del proveedor, sus descuentos y recargos, el flete, el seguro "
                          "y los impuestos: ingrese el precio de lista.");
}

void ArticuloSuper::TxtFields_LostFocus(int Index)
{
    // Only a numeric field with a pending change is validated on leaving. A value already
    // confirmed with the accept key has its mark cleared and passes straight through.
    if (Index < 0 || Index >= TxtFields.size() || !CampoCambiado || !TxtFields[Index].Numerico)
        return;
    CampoCambiado = false;
    // The operator has gone on to another control: the validation leaves the focus there.
    const auto enfoca = std::exchange(Enfoca, nullptr);
    CampoValida(TxtFields[Index]);
    // The focus callback comes back only after the validation, so cases that ask for a focus
    // change cannot pull the operator away. It is then used at once if the value was refused, the
    // one case where the focus returns to this field.
    Enfoca = enfoca;
    EnfocarEditor = nullptr;
    EnfocarGrilla = nullptr;
    if (ErrorValidacion && Enfoca)
        Enfoca(Index);
}

void ArticuloSuper::TxtFields_Change(int Index)
{
    CampoCambiado = true;
    if (Index == 1)
        lbltitulo = TxtFields[0].Texto.trimmed() + QStringLiteral(" \u2013 ") + TxtFields[1].Texto;
}

// The result says whether the field is one of the listed price boxes, not whether the key was
// accepted; a refused key is reported by setting KeyAscii to 0. The percent sign is let through
// because casoPrecio takes a percentage over the cost, and 8 is backspace.
bool ArticuloSuper::FiltraTeclaPrecio(int Index, int& KeyAscii) const
{
    if (Index < 0 || Index >= TxtFields.size())
        return false;
    if (!enLista(TxtFields[Index].DataField.trimmed(),
                 {"PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7"}))
        return false;
    // A "." or "," is left to the window, which knows where the caret stands
    // (ExtForm::MarcaDecimal).
    if (KeyAscii == '.' || KeyAscii == ',')
        return true;
    if (!((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-' || KeyAscii == '%' || KeyAscii == 8)) {
        KeyAscii = 0;
    }
    return true;
}

void ArticuloSuper::txtCodigoBarra_LostFocus()
{
    // Copies the box as typed, without checking it. The barcode rules apply when the CodigoBarra
    // field itself is validated.
    SetTexto(QStringLiteral("CodigoBarra"), txtCodigoBarra);
    if (DescargaImagen)
        DescargaImagen();
}

void ArticuloSuper::TxtCoeficiente_KeyDown(int Index, int KeyCode)
{
    if (Index < 0 || Index >= TxtCoeficiente.size())
        return;
    Campo& caja = TxtCoeficiente[Index];
    // The comma in the callback runs the validation first and then yields whether it passed, so
    // both steps fit in the one answer AceptaCaja asks for.
    ValidaCampos::AceptaCaja(KeyCode, [&] { return CampoValida(caja), !ErrorValidacion; }, PasaFoco);
    ConsultaEnabled = !caja.Tag.trimmed().isEmpty();
}

void ArticuloSuper::txtCoefEAN_KeyDown(int Index, int KeyCode)
{
    if (Index >= 0 && Index < txtCoefEAN.size())
        ValidaCampos::AceptaCaja(KeyCode, [&] { return CampoValida(txtCoefEAN[Index]), !ErrorValidacion; }, PasaFoco);
}

void ArticuloSuper::TxtDiasCaducidad_GotFocus()
{
    // Val reads blank or non-numeric text as 0, so any such content is cleared on entry along with
    // its grey mark. TxtDiasCaducidad_LostFocus handles the way out for the same two members.
    if (Rt::Val(TxtDiasCaducidad) == 0) {
        TxtDiasCaducidad.clear();
        TxtDiasCaducidadGris = false;
    }
}

void ArticuloSuper::TxtDiasCaducidad_LostFocus() { ValidaCampos::SaleDiasCaducidad(TxtDiasCaducidad, TxtDiasCaducidadGris); }

void ArticuloSuper::Enfocar(const QString& Cual)
{
    const int i = IndiceCampo(Cual);
    if (i < 0 || !Enfoca)
        return;
    // Cases call this in the middle of a validation, where an exception would reach corre and turn
    // an accepted value into a refusal. A failed focus change is therefore ignored.
    try {
        Enfoca(i);
    } catch (...) {
    }
}

void ArticuloSuper::EnfocaProveedor() { Enfocar(QStringLiteral("cuentaproveedor")); }

// Checks in a fixed order: the fields one by one up to the first refusal, then the prices as a
// whole, then the real mark-ups against the family's base, and last the component percentages. The
// fields go first because the recalculation reads their texts. The result is false whenever
// ErrorValidacion ends up set.
bool ArticuloSuper::DatosValidos()
{
    ErrorValidacion = false;
    for (int i = 0; i < TxtFields.size(); ++i) {
        CampoValida(TxtFields[i]);
        if (ErrorValidacion)
            break;
    }
    if (!ErrorValidacion && !TxtFields.isEmpty()) {
        // The prices worked again as a whole come from the price fields the operator changed.
        ValidandoTodo = true;
        // The last field only serves as a carrier: its own case runs once more, and corre then
        // sees ValidandoTodo and recalculates. The flag must be down again afterwards, or single
        // fields of a later save would start repricing.
        Deriva(int(TxtFields.size()) - 1, [&] { Validacion(*this, TxtFields.last()).corre(); }, true);
        ValidandoTodo = false;
    }
    // The base is the one descripcionFamilia left at the last family lookup, as corre does not
    // refresh descriptions while saving. A base of 0 means the family has none, and the check is
    // skipped.
    if (UsaMarkUpBase && mMarkUpBaseFamilia > Currency()) {
        const int col = ColGrid(QStringLiteral("MK REAL"));
        for (int j = 1; j < MSFlexGrid6.Rows(); ++j) {
            if (MSFlexGrid6.TextMatrix(j, 2).trimmed().isEmpty())
                continue;
            const Currency real = Mostrado(MSFlexGrid6.TextMatrix(j, col));
            // A mark-up equal to the base passes: with a base of 30, 29.5 is refused and 30 is
            // not. The first row below it stops the search, so the operator gets one message.
            if (real < mMarkUpBaseFamilia) {
                MsgBox(QStringLiteral("El Mark UP Real informado (") + ModFormato::FmtPlano(real) +
                           QStringLiteral(") esta por debajo del Mark Up base informado para la familia del producto! (") +
                           ModFormato::FmtPlano(mMarkUpBaseFamilia) + QStringLiteral(")"),
                       kInformacion, kAvisoOperador);
                ErrorValidacion = true;
                break;
            }
        }
        if (ErrorValidacion)
            return false;
    }
    // The empty grid keeps one blank row: the sum is checked only once a component is listed.
    bool hayInsumos = false;
    for (int j = 1; j < MSFlexGrid2.Rows(); ++j)
        hayInsumos = hayInsumos || !MSFlexGrid2.TextMatrix(j, 0).trimmed().isEmpty();
    // The percentages must add up to exactly 100: 60 and 30 are refused, 60 and 40 pass.
    // casoInsumoCantidad checks the sum only when a row's quantity is validated, so this also
    // covers rows cleared since then.
    if (ChkInsumosPorPorcentaje != 0 && hayInsumos) {
        Currency suma;
        for (int j = 1; j < MSFlexGrid2.Rows(); ++j)
            suma += Mostrado(MSFlexGrid2.TextMatrix(j, 3));
        QString m;
        if (suma > Currency::fromInt(100))
            m = QStringLiteral(" La Suma de los porcentajes de Insumos es Mayor a 100 %");
        else if (suma < Currency::fromInt(100))
            m = QStringLiteral(" La Suma de los porcentajes de Insumos es Menor a 100 %");
        if (!m.isEmpty()) {
            MsgBox(m, kInformacion, kAvisoRechazo);
            ErrorValidacion = true;
            return false;
        }
    }
    return !ErrorValidacion;
}

QVector<ArticuloSuper::Campo> ArticuloSuper::DescripcionesIniciales()
{
    // Each pair gives the field that holds a code and the column its description is read from. In
    // these labels Tag is therefore a column, whereas in TxtFields it is a table; VerRelacion
    // joins the two by their equal DataField.
    static const char* const etiquetas[14][2] = {
        {"IdTipo", "descripcion"},          {"IdRubro", "Descripcion"},         {"IdUnidad", "descripcion"},
        {"CuentaProveedor", "Razon_Social"}, {"UMCB4", "Descripcion"},           {"CuentaContable", "Descripcion"},
        {"CuentaContableC", "Descripcion"},  {"IdFamilia", "Descripcion"},       {"UD_CPRA", "descripcion"},
        {"UD_STOCK", "descripcion"},         {"UD_TTE", "descripcion"},          {"UMCB1", "Descripcion"},
        {"UMCB2", "Descripcion"},            {"UMCB3", "Descripcion"},
    };
    QVector<Campo> r;
    for (const auto& e : etiquetas) {
        Campo c;
        c.DataField = QString::fromLatin1(e[0]);
        c.Tag = QString::fromLatin1(e[1]);
        c.Texto = QStringLiteral("...");
        r << c;
    }
    return r;
}

namespace {

// The family's description, with its base mark-up (its own, or the first above 0 of the codes it
// begins with, shortened from the right); the mark-up is left in the form.
QString descripcionFamilia(ArticuloSuper& f, const QString& codigo)
{
    // Reset first, so an unknown family does not keep the base of the one consulted before it.
    f.mMarkUpBaseFamilia = Currency();
    RecordsetPtr rs;
    // Compared trimmed on both sides, as every code lookup of the form is: a code stored fitted to
    // its width ("   3") is the code typed ("3").
    AbreConsulta(QStringLiteral("SELECT * FROM v_ta_familias WHERE LTRIM(RTRIM(idfamilia)) = ") + Q(codigo.trimmed()), rs);
    if (!rs || !rs->isOpen() || rs->eof())
        return QString();
    const QString descripcion = ArticuloSuper::ValorTexto(*rs, QStringLiteral("Descripcion"));
    Currency base = numeroInicial(ArticuloSuper::ValorTexto(*rs, QStringLiteral("MKBase")));
    gDB().CierraRecordset(rs);
    if (base.isZero()) {
        // A family "1234" without a base of its own tries "123", "12" and "1", and stops at the
        // first base above 0. A one-character code has nothing shorter to try and stays without a
        // base.
        for (int largo = codigo.size() - 1; largo >= 1; --largo) {
            gDB().AbrirRecordset(QStringLiteral("SELECT MKBASE FROM v_ta_familias WHERE LEFT(LTRIM(idfamilia), %1) = ").arg(largo) +
                                     Q(codigo.trimmed().left(largo)),
                                 rs);
            base = rs && rs->isOpen() && !rs->eof() ? numeroInicial(ArticuloSuper::ValorTexto(*rs, QStringLiteral("MKBASE")))
                                                    : Currency();
            gDB().CierraRecordset(rs);
            if (base > Currency())
                break;
        }
    }
    f.mMarkUpBaseFamilia = base;
    if (base > Currency())
        return descripcion + QStringLiteral(" (MKBase=") + ModFormato::FmtPlano(base) + QStringLiteral(")");
    return descripcion;
}

} // namespace

void ArticuloSuper::VerRelacion()
{
    // Each label is filled from the fields that share its DataField. A field without a Tag has no
    // table to read, and FECHA marks a date, which has no description. A blank code shows "..."
    // and is no error.
    for (Campo& etiqueta : lblDesc) {
        const QString dfEtiqueta = etiqueta.DataField.trimmed();
        for (int j = 0; j < TxtFields.size(); ++j) {
            const Campo& c = TxtFields[j];
            const QString df = c.DataField.trimmed();
            if (df.isEmpty() || c.Tag.trimmed().isEmpty() || Igual(c.Tag.trimmed(), QStringLiteral("FECHA")) ||
                !Igual(dfEtiqueta, df))
                continue;
            const QString codigo = c.Texto.trimmed();
            if (codigo.isEmpty()) {
                etiqueta.Texto = QStringLiteral("...");
                continue;
            }
            QString descripcion;
            if (Igual(df, QStringLiteral("IdFamilia"))) {
                descripcion = descripcionFamilia(*this, codigo);
            } else {
                QString clave = df;
                // The key column often differs from the field's name: unit fields look up IDUNIDAD
                // and account fields CODIGO. A field outside both lists must have the same name as
                // the key column of its table.
                if (enLista(df, {"UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"}))
                    clave = QStringLiteral("IDUNIDAD");
                else if (enLista(df, {"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC"}))
                    clave = QStringLiteral("CODIGO");
                descripcion = gDB()
                                  .DatosTabla(c.Tag.trimmed(), codigo, etiqueta.Tag.trimmed(), clave, QVariant(8),
                                              QString(), true, false)
                                  .toString();
            }
            etiqueta.Texto = descripcion;
            etiqueta.ToolTip = descripcion;
            // No description counts as an unknown code, so a row that exists with a blank
            // description is refused as well. The message is shown here directly, because this
            // method has no access to the mensaje of the running Validacion.
            if (descripcion.isEmpty()) {
                ErrorValidacion = true;
                MsgBox(QStringLiteral("Codigo Inexistente, Tabla ") + c.Tag, kInformacion, kAvisoRechazo);
            }
        }
    }
}

void ArticuloSuper::ConsultaCampo()
{
    Campo* control = ControlActivo;
    if (!control)
        return;
    const QString tag = control->Tag.trimmed();
    if (tag.isEmpty())
        return;
    int indice = -1;
    for (int i = 0; i < TxtFields.size(); ++i)
        if (&TxtFields.at(i) == control)
            indice = i;
    // Sends the choice through the same path as a typed value. A field of TxtFields gets key code
    // 13, the Enter key; another control goes to the installed AceptaEditor, or straight to
    // validation without one. The sale-grid editor only receives the text, and its validation is
    // left for later.
    auto acepta = [&] {
        if (indice >= 0)
            TxtFields_KeyDown(indice, 13, 0);
        else if (control != &txtEditV) {
            if (AceptaEditor)
                AceptaEditor(*control);
            else
                CampoValida(*control);
        }
    };
    ExtConsulta& consulta = gExtConsulta();
    QString eleccion;
    if (Igual(tag, QStringLiteral("FECHA"))) {
        if (EligeFecha)
            EligeFecha(*control);
        return;
    }
    if (Igual(tag, QStringLiteral("V_TA_FAMILIAS"))) {
        consulta.CampoClave = QStringLiteral("IDFAMILIA");
        consulta.MuestraConsulta(QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), nullptr,
                                 QString(), QString(), QString(), QString(), 1, QString());
        if (!consulta.Seleccion().isEmpty()) {
            control->Texto = consulta.Seleccion();
            acepta();
        }
        return;
    }
    if (Igual(tag, QStringLiteral("V_TA_CATEGORIAarticulo"))) {
        consulta.CampoClave = QStringLiteral("IDCATEGORIA");
        consulta.MultiSeleccion = true;
        consulta.MuestraConsulta(QStringLiteral("V_TA_CATEGORIAarticulo"), nullptr, QString(), QString(), QString(),
                                 QString(), 0, Texto(QStringLiteral("idcategoria")));
        // The dialog is shared: the next lookup is a single choice again.
        consulta.MultiSeleccion = false;
        const QStringList claves = consulta.Valores();
        if (!claves.isEmpty()) {
            control->Texto.clear();
            // Keys are stored from index 1 and slot 0 is not used, so three chosen categories need
            // a list of four entries.
            while (CategoriasArticulo.size() < claves.size() + 1)
                CategoriasArticulo << QVariant();
            for (int k = 0; k < claves.size(); ++k) {
                // The field shows the descriptions, each followed by a comma, so two choices read
                // "A, B, ". The codes themselves are kept only in CategoriasArticulo.
                control->Texto += gDB().DatosTabla(QStringLiteral("v_ta_categoriaarticulo"), claves[k],
                                                   QStringLiteral("descripcion"), QStringLiteral("idcategoria"),
                                                   QVariant(8), QString(), true)
                                      .toString() +
                                  QStringLiteral(", ");
                CategoriasArticulo[k + 1] = claves[k];
            }
        }
        acepta();
        return;
    }
    if (Igual(tag, QStringLiteral("V_TA_TARIFAFLETE"))) {
        consulta.CampoClave = QStringLiteral("IDTARIFAFLETE");
        consulta.MuestraConsulta(QStringLiteral("V_TA_TARIFAFLETE"), nullptr, QString(), QString(), QString(), QString(),
                                 0, QString());
        eleccion = consulta.Seleccion();
    } else if (Igual(tag, QStringLiteral("V_MA_ARTICULOS")) || Igual(tag, QStringLiteral("V_MA_ARTICULOS_Insumos"))) {
        QString tabla = QStringLiteral("V_MA_Articulos");
        QString buscado = control->Texto;
        ModSubConsultas::SubConsultaLike(tabla, buscado, eleccion, 0, BuscaPorCodigo);
    } else if (Igual(tag, QStringLiteral("MA_CUENTAS"))) {
        QString tabla = QStringLiteral("ma_cuentas");
        QString buscado = control->Texto;
        // Offers only accounts that are not headings, in line with casoCuenta, which would refuse
        // a heading after the choice.
        ModSubConsultas::SubConsultaLike(tabla, buscado, eleccion, 0, false, QStringLiteral("  TITULO = 0 "));
    } else {
        QString tabla = tag, descripcion, extra;
        ModConsultas::DefineConsulta(tabla, descripcion, eleccion, extra, true);
    }
    eleccion = eleccion.trimmed();
    // Leaving the lookup without choosing keeps the field's text and triggers no validation.
    if (eleccion.isEmpty())
        return;
    control->Texto = eleccion;
    acepta();
}

// Changes the caller's own string: its blanks are removed before evaluation. Callers pass a local
// copy, so the stored formula is not affected.
Currency ArticuloSuper::EvaluaFormulaPrecio(QString& Formula)
{
    Formula = gExtUtil().ReemplazaTexto(Formula, QStringLiteral(" "), QString());
    ValidaCampos::FuenteFormula fuente;
    // The formula reads the form's fields through this callback at each evaluation.
    // recalculaPorFormulas depends on that: a class formula has to see the cost written a step
    // earlier.
    fuente.texto = [this](const QString& df) { return Texto(df); };
    // None for an exempt article; else the article's rate, or the configured one.
    fuente.iva = [this] {
        // A negative index means the form has no Exento box, and the article is then treated as
        // taxed.
        const int exento = IndiceCheck(QStringLiteral("Exento"));
        if (exento >= 0 && ChkFields[exento].Value == 1)
            return Currency();
        const Currency tasa = Mostrado(Texto(QStringLiteral("TasaIVA")));
        return tasa.isZero() ? aMoneda(PorcentajeIva, "EvaluaFormulaPrecio") : tasa;
    };
    return ValidaCampos::EvaluaFormula(Formula, fuente, QStringLiteral("EvaluaFormulaPrecio"));
}
