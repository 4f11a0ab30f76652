/*
 * Holds the data and rules of the quick article entry without any widget of its own. A session
 * runs from Form_Load to Form_Unload; between them a typed field goes through CampoValida, which
 * can bring up a stored article, look for a description in the master base or derive price and
 * margin from each other. CmdAlta_Click checks the fields again and saves, asking the operator
 * when a stored row has changed since it was shown. Leido and LeidoLista keep the rows as read and
 * Cambios the fields as shown, so MuestraArticulo has to renew them together. The window is
 * reached through hooks that may be empty.
 */
#include "FrmArtAltaEstado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>

#include "Breves.h"
#include "CodigoGuardado.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "HttpClient.h"
#include "ExtSistema.h"
#include "articles/window/CajaImagenArticulo.h"
#include "ExtUtil.h"
#include "ModBusquedas.h"
#include "ModConfiguracion.h"
#include "ModConsultas.h"
#include "ModEmpresa.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "articles/rules/PrecioArticulo.h"
#include "ModSubConsultas.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "ValorNumerico.h"
#include "articles/window/ValidaCampos.h"

namespace {

// A static local is created on first use, so the holder exists whichever source file asks for it
// first.
std::unique_ptr<ArtAlta>& instancia()
{
    static std::unique_ptr<ArtAlta> i;
    return i;
}

DB_Dll& db() { return ModGlobal::gDB(); }
ExtUtil& util() { return gExtUtil(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
// A stored amount (a configuration value, a row's field): the stored form, "." for the decimals.
// What a field shows or the operator typed is read by Importe() / ModFormato::ValorImporte.
Currency ImporteGuardado(const QVariant& v) { return util().ValorCurrency(v); }

// A field value as plain text: numbers with "." and no trailing zeros.
QString TextoValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    return util().ValorCampoTexto(v);
}

// A stored field as the quick entry's field shows it: an amount as the operator reads it, every
// decimal it holds and the workstation's mark (ModFormato::FmtPlano), so that a save of what is
// shown stores it unchanged; other fields as their plain text.
QString TextoMostrado(const QString& dataField, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return QString();
    // These amounts must be listed here to be shown with the workstation's decimal mark; a field
    // not named falls through to TextoValor and shows the stored form.
    for (const char* n : {"Costo", "Precio", "TasaIVA", "Utl_P1"})
        if (Igual(dataField, QString::fromLatin1(n))) return ModFormato::FmtPlano(ImporteGuardado(v));
    return TextoValor(v);
}

// A margin as plain text: trailing zeros dropped, the locale's decimal separator.
QString TextoMargen(const Currency& c) { return ModFormato::FmtPlano(c); }

// A step of a field's check, statement by statement: a control that does not exist (340) is
// passed over; any other error is the operator's to retry (the same statement again), ignore (the
// next one) or abort (leave without the final message).
void PasoValida(const std::function<void()>& f)
{
    const auto trata = [](const ProgramError& e) {
        // Answering 5 is the ignore answer, given without asking, so a check can name a control
        // that is not there and go on. When the operator aborts, StepAbandoned leaves the step and
        // validaCampo catches it.
        if (e.number() == 340) return 5;
        return db().TratamientoErrores(e, 18, QStringLiteral("CAMPO_VALIDA"));
    };
    RunTreatedStep(trata, f, QStringLiteral("CAMPO_VALIDA"));
}

} // namespace

// The order of these entries is the contract behind the index constants such as iPrecio and
// iCodigo, and the window builds its controls from it. In TxtFields, Tag is the table a code is
// looked up in, and a blank Tag marks free text.
ArtAlta::ArtAlta()
{
    auto campo = [](const char* df, const char* tag, int largo, const char* caption) {
        Campo c;
        c.DataField = QString::fromLatin1(df);
        c.Tag = QString::fromLatin1(tag);
        // A starting width only: Form_Load replaces it with the column's own where it can, and 0
        // means no limit.
        c.MaxLength = largo;
        // Captions are read as UTF-8 because some carry accents; the column and table names are
        // plain ASCII.
        c.Caption = QString::fromUtf8(caption);
        return c;
    };
    TxtFields = {campo("IdArticulo", "v_ma_articulos", 25, "Codigo :"),
                 campo("Descripcion", "", 150, "Descripción"),
                 campo("Precio", "", 0, "Precio de venta"),
                 campo("IdUnidad", "V_ta_unidad", 4, "Unidad Medida:"),
                 campo("IdRubro", "v_ta_rubros", 4, "Rubro:"),
                 campo("IdTipo", "v_ta_tipoArticulo", 4, "Marca"),
                 campo("IdFamilia", "v_ta_familias", 4, "Familia ( ** NO **)"),
                 campo("Costo", "", 0, "Costo."),
                 campo("Codigo", "V_MA_ARTICULOS", 25, "Codigo de Barras"),
                 campo("TasaIVA", "", 0, "Alicuota de IVA."),
                 campo("Utl_P1", "", 0, "Utilidad"),
                 campo("CodigoArtProveedor", " ", 25, "Artículo Proveedor"),
                 campo("CuentaProveedor", "vt_proveedores", 15, "Codigo Proveedor"),
                 campo("RutaImagen", " ", 0, "Imagen")};
    TxtFields[iIdFamilia].Enabled = TxtFields[iIdFamilia].Visible = false;
    TxtFields[iRutaImagen].Visible = false;
    TxtFields[iCodigoArtProveedor].ToolTip = QStringLiteral("Este es el codigo de articulo que utiliza el proveedor");
    // The order rubro, tipo, unidad, familia is repeated in Form_Load, in RechazoDeCampos and in
    // the window's layout, and a change here has to be made there too.
    TxtDesc = {campo("IdRubro", "", 50, ""), campo("idTipo", "", 50, ""), campo("IdUnidad", "", 50, ""),
               campo("idFamilia", "", 50, "")};
    TxtDesc[0].ToolTip = QStringLiteral("Ingrese la descripcion del rubro");
    TxtDesc[1].ToolTip = QStringLiteral("Ingrese la descripcion de la Marca");
    TxtDesc[2].ToolTip = QStringLiteral("Ingrese la descripcion de la Unidad de Medida");
    TxtDesc[3].Visible = false;
    // In a label, DataField names the code it describes and Tag the column whose value it shows.
    // VerRelacion joins labels to fields through DataField.
    lblDesc = {campo("IdRubro", "Descripcion", 0, ""), campo("idTipo", "Descripcion", 0, ""),
               campo("IdUnidad", "descripcion", 0, ""), campo("idFamilia", "Descripcion", 0, ""),
               campo("CuentaProveedor", "RazonSocial", 0, "")};
    for (int i = 0; i < 4; ++i) lblDesc[i].Visible = false;
    ChkFields = {{QStringLiteral("Exento"), QStringLiteral("Exento de IVA"), 0},
                 {QStringLiteral("Pesable"), QStringLiteral("Balanza"), 0}};
}

// Creates the state on the first call and returns the same object until Liberar. Texts and options
// therefore survive from one window to the next, and Form_Load and Inicializa decide what is
// reset.
ArtAlta& ArtAlta::Global()
{
    if (!instancia()) instancia() = std::make_unique<ArtAlta>();
    return *instancia();
}

// Ends the life of any reference obtained from Global; the next call there starts from a fresh
// state.
void ArtAlta::Liberar() { instancia().reset(); }

// ---- fields -------------------------------------------------------------------------------------

int ArtAlta::IndiceCampo(const QString& DataField) const
{
    // The comparison has to disregard case: callers ask for TasaIva and cuentaproveedor, while the
    // fields are called TasaIVA and CuentaProveedor.
    for (int i = 0; i < TxtFields.size(); ++i)
        if (Igual(TxtFields[i].DataField, DataField)) return i;
    return -1;
}

// For callers that write. An unknown name raises error 340, which PasoValida passes over, so the
// rest of a check still runs. The pointer is good only while TxtFields is not replaced or resized.
ArtAlta::Campo* ArtAlta::CampoDe(const QString& DataField)
{
    const int i = IndiceCampo(DataField);
    if (i < 0) throw ProgramError(340, QStringLiteral("Control array element does not exist"), QStringLiteral("FrmArtAlta"));
    return &TxtFields[i];
}

// For callers that read: an unknown field gives an empty text instead of an error.
QString ArtAlta::Texto(const QString& DataField) const
{
    const int i = IndiceCampo(DataField);
    return i < 0 ? QString() : TxtFields[i].Texto;
}

void ArtAlta::SetTexto(const QString& DataField, const QString& t) { CampoDe(DataField)->Texto = t; }

ArtAlta::Campo* ArtAlta::DescDe(const QString& DataField)
{
    for (Campo& c : TxtDesc)
        if (Igual(c.DataField, DataField)) return &c;
    throw ProgramError(340, QStringLiteral("Control array element does not exist"), QStringLiteral("FrmArtAlta"));
}

ArtAlta::Campo* ArtAlta::EtiquetaDe(const QString& DataField)
{
    for (Campo& c : lblDesc)
        if (Igual(c.DataField, DataField)) return &c;
    throw ProgramError(340, QStringLiteral("Control array element does not exist"), QStringLiteral("FrmArtAlta"));
}

ArtAlta::Check* ArtAlta::CheckDe(const QString& DataField)
{
    for (Check& c : ChkFields)
        if (Igual(c.DataField, DataField)) return &c;
    throw ProgramError(340, QStringLiteral("Control array element does not exist"), QStringLiteral("FrmArtAlta"));
}

// Only notes the wish; the window moves the real focus at its next Refresca. Validation is
// switched on again because Enter switches it off, and a field entered anew must be checked when
// left.
void ArtAlta::Enfoca(int indice)
{
    Foco = indice;
    if (indice >= 0 && indice < TxtFields.size()) TxtFields[indice].CausesValidation = true;
}

// Refreshes at once, so that the message is on screen before a slow lookup that may follow it.
void ArtAlta::MensajeProceso(const QString& texto, const QColor& fondo)
{
    LblProceso = texto;
    LblProcesoFondo = fondo;
    if (Refresca) Refresca();
}

// ---- frame ----------------------------------------------------------------------------------------

QString ArtAlta::ClasePrecio(const QString& Clave)
{
    const QString c = Cfg(Clave).trimmed();
    // One digit from 1 to 8 is let through, since the result is appended to a column name in SQL:
    // "3" leads to precio3, while an empty value, "9" or "12" fall back to "1".
    return (c.size() == 1 && c.at(0) >= QLatin1Char('1') && c.at(0) <= QLatin1Char('8')) ? c : QStringLiteral("1");
}

QString ArtAlta::SeccionIni() const { return ModGlobal::gSeccionIni + QStringLiteral("LimpiarPantallaDeArticulos"); }

// An equal value returns early, so restoring an option that already has its value stores nothing
// and causes no refresh.
void ArtAlta::SetOpcion(int& Opcion, const QString& Control, int Valor)
{
    if (Opcion == Valor) return;
    Opcion = Valor;
    OpcionCambiada(Control);
}

void ArtAlta::OpcionCambiada(const QString& Control)
{
    if (Igual(Control, QStringLiteral("ChkLimpiar"))) {
        // This option is kept per workstation in the INI file as 0 or 1; the others go through the
        // window's hook.
        ExtIni().GrabaIni(QStringLiteral("ZM400qt.INI"), SeccionIni(), QStringLiteral("Valor"), QString::number(ChkLimpiar ? 1 : 0));
        return;
    }
    if (GuardaOpcion) GuardaOpcion(Control);
}

// Cargada goes up first, because the window and Form_Unload use it to tell an open session.
// Inicializa runs before ChkLimpiar is read, so what it clears depends on the option as the state
// held it from before.
void ArtAlta::Form_Load()
{
    Cargada = true;
    ArticuloGrabado.clear();
    Label1Visible = !DesdeConsulta;
    Inicializa();
    CarpetaImagenes = Cfg(QStringLiteral("RutaImagenes")).trimmed();
    // A first value only: the box starts on when the WSArticulos setting is filled in, and
    // Form_Activate can then replace it with the one remembered for the window.
    SetOpcion(ChkBaseMaestra, QStringLiteral("ChkBaseMaestra"), Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty() ? 0 : 1);
    bool ok = false;
    int limpiar = ExtIni().LeeIni(QStringLiteral("ZM400qt.INI"), SeccionIni(), QStringLiteral("Valor"), QStringLiteral("0")).trimmed().toInt(&ok);
    // Text that is no number, or one outside 0 to 2, counts as off. Both 1 and 2 count as on,
    // since the option is tested for being non-zero.
    if (!ok || limpiar < 0 || limpiar > 2) limpiar = 0;
    SetOpcion(ChkLimpiar, QStringLiteral("ChkLimpiar"), limpiar);
    // Counts the letters C in the configured pattern, in either case: "PPCCCC" gives 4, and a
    // pattern with no C gives the default of 5.
    DigitosCodigo = int(Cfg(QStringLiteral("TIPOEAN")).trimmed().count(QLatin1Char('C'), Qt::CaseInsensitive));
    if (DigitosCodigo == 0) DigitosCodigo = 5;
    // Each text takes at most what its column holds (150 characters went into a 100-character
    // description, refused only by the engine at the save).
    RunIgnoringErrors({[&] {
        // The barcode field is called Codigo but its column is CODIGOBARRA, so its width is asked
        // for under that name.
        for (Campo& c : TxtFields)
            c.MaxLength = ValidaCampos::AnchoTexto(Igual(c.DataField, QStringLiteral("Codigo")) ? QStringLiteral("CODIGOBARRA") : c.DataField,
                                                   c.MaxLength);
        // One table for each description box, in the order of TxtDesc.
        const char* const catalogos[] = {"v_ta_rubros", "V_TA_TipoArticulo", "v_ta_unidad", "v_ta_familias"};
        for (int i = 0; i < TxtDesc.size() && i < 4; ++i)
            TxtDesc[i].MaxLength = ValidaCampos::AnchoTexto(QStringLiteral("Descripcion"), TxtDesc[i].MaxLength,
                                                            QString::fromLatin1(catalogos[i]));
    }});
    Visible = true;
}

// Returns the first reason not to save, or an empty text when there is none. It looks only at what
// is in the fields now, so it also catches a text that came from a lookup or a paste and never
// passed a field's validation.
QString ArtAlta::RechazoDeCampos() const
{
    for (const Campo& c : TxtFields) {
        ValorNumerico::Regla regla;
        // Precio is treated as a number without asking for a rule, which leaves regla at its
        // defaults. The other amounts get theirs from ReglaNumerica, which also tells whether the
        // field is numeric.
        const bool numero = Igual(c.DataField, QStringLiteral("Precio")) || ValidaCampos::ReglaNumerica(c.DataField, regla);
        // A code is fitted to its table by the save; a free text is bounded.
        const int largo = !numero && c.Tag.trimmed().isEmpty() ? c.MaxLength : 0;
        if (const QString m = ValidaCampos::RechazoAlGrabar(c.Caption, c.Texto, numero ? &regla : nullptr, largo); !m.isEmpty())
            return m;
    }
    // The description boxes, named after the code they describe.
    for (int i = 0; i < TxtDesc.size(); ++i) {
        // Pairs each description box with its code field, following the order of TxtDesc.
        const int codigo = i == 0 ? iIdRubro : i == 1 ? iIdTipo : i == 2 ? iIdUnidad : iIdFamilia;
        // The caption "Rubro:" becomes "Rubro (descripción)", so the message says which of the two
        // boxes is meant.
        const QString nombre = QString(TxtFields[codigo].Caption).remove(QLatin1Char(':')).trimmed() + QStringLiteral(" (descripción)");
        if (const QString m = ValidaCampos::RechazoAlGrabar(nombre, TxtDesc[i].Texto, nullptr, TxtDesc[i].MaxLength); !m.isEmpty())
            return m;
    }
    return QString();
}

void ArtAlta::Form_Activate()
{
    RunIgnoringErrors({[&] {
        if (RecuperaOpciones) RecuperaOpciones();
    }});
}

// Can be called more than once, as the Cargada test makes later calls do nothing. The stores run
// before the picture and the lists are cleared, and each is separate so that one failing does not
// stop the other. Field texts, pAceptar and ArticuloGrabado are left for the caller.
void ArtAlta::Form_Unload()
{
    if (!Cargada) return;
    Cargada = false;
    RunIgnoringErrors({[&] {
                           if (GuardaTodo) GuardaTodo();
                       },
                       [&] {
                           ExtIni().GrabaIni(QStringLiteral("ZM400qt.INI"), SeccionIni(), QStringLiteral("Valor"),
                                             QString::number(ChkLimpiar ? 1 : 0));
                       }});
    Visible = false;
    // Controls start from their design state at the next load.
    Label9Tag.clear();
    ListView1.clear();
    ListView1Marcas.clear();
    ListView1Seleccion = -1;
    imglogo = QImage();
    PicLogoPicture = PicLogoDibujo = QImage();
    lblMensaje.clear();
}

// Prepares the state for the next article, at load, after a save and before a master base lookup.
// Each step is independent, so a setting or a lookup that fails leaves the remaining ones to run.
void ArtAlta::Inicializa()
{
    // The article shown before is no longer the one the next save compares with.
    Leido.Olvida();
    LeidoLista.Olvida();
    RunIgnoringErrors({
        [&] { EsRetail = Igual(Cfg(QStringLiteral("RETAIL")), QStringLiteral("SI")); },
        [&] {
            // With the option to keep values on, only the article code is emptied, since the next
            // article needs its own; the other fields stay as a template.
            if (ChkLimpiar)
                TxtFields[iIdArticulo].Texto.clear();
            else
                for (Campo& c : TxtFields) c.Texto.clear();
        },
        [&] { Enfoca(iCodigo); },
        [&] { PicLogoPicture = PicLogoDibujo = QImage(); },
        [&] {
            MaestroConIva = Igual(Cfg(QStringLiteral("MaestroArticuloConIva")), QStringLiteral("SI"));
            lblPreciosIvaVisible = MaestroConIva;
        },
        [&] {
            // The retail edition makes the price and margin available and shows the VAT notice
            // even where the configuration leaves it off.
            if (EsRetail) {
                TxtFields[iPrecio].Enabled = TxtFields[iPrecio].Visible = true;
                TxtFields[iUtl_P1].Visible = true;
                lblPreciosIvaVisible = true;
            }
        },
        [&] {
            pIdLista = Cfg(QStringLiteral("Vrel_ListaPR"));
            // The list is looked up by its first four characters, while the label shows the
            // configured code whole.
            LblLista = QStringLiteral("Lista: ") + pIdLista + QStringLiteral(" ") +
                       db().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), util().LimitaLargo(pIdLista, 4),
                                       QStringLiteral("Nombre"), QStringLiteral("IdLista"), 8, QString(), true, false)
                           .toString();
        },
        [&] {
            // The rate of the last article shown carries over to the next one; the configured PIVA
            // is used only while there is none yet.
            if (TasaIvaActual.isZero()) TasaIvaActual = ImporteGuardado(Cfg(QStringLiteral("PIVA")));
            SetTexto(QStringLiteral("TasaIva"), TextoMargen(TasaIvaActual));
        },
        [&] {
            for (int i = 0; i < 3; ++i) TxtDesc[i].Texto.clear();
            for (Check& c : ChkFields) c.Value = 0;
        },
        [&] {
            LblProceso.clear();
            LblProcesoFondo = Qt::white;
            Grabando = false;
        },
        [&] { UltimoPrecio = UltimoCosto = UltimaUtilidad = Currency(); },
        [&] { TasaRechazada.clear(); },
        [&] { ArticuloEnPantalla.clear(), BarraEnPantalla.clear(); },
    });
}

void ArtAlta::PonerCodigo()
{
    SetTexto(QStringLiteral("Codigo"), CodArtNuevo.trimmed());
    CodArtNuevo.clear();
}

// Saves what is on screen in stages: take the field being typed, check the numbers, check what can
// be stored, then write. A refusal at any stage leaves the window open with its texts, and each
// early return lowers Grabando if it was already up.
void ArtAlta::CmdAlta_Click()
{
    // The field being typed is taken first, as Enter takes it: a price typed and F2 is saved with
    // the margin it gives.
    const bool importe = CampoActivo == iPrecio || CampoActivo == iCosto || CampoActivo == iTasaIVA || CampoActivo == iUtl_P1;
    // Applies only to an amount that Enter has not yet taken and whose text differs from the one
    // it had on entry. It has to come before Grabando goes up, since during a save validaCampo
    // does not recalculate. With a new price typed and F2 pressed, the margin is worked out here
    // or not at all.
    if (importe && CampoActivo < TxtFields.size() && TxtFields[CampoActivo].CausesValidation &&
        TxtFields[CampoActivo].Texto != TextoAlEnfocar) {
        CampoValida(TxtFields[CampoActivo]);
        // The field has been checked, so losing the focus should not check it again.
        TxtFields[CampoActivo].CausesValidation = false;
        if (HayError) {
            if (Refresca) Refresca();
            return;
        }
    }
    // While this is up, validaCampo leaves price and margin alone and a refusal is shown even if
    // the operator has already seen it.
    Grabando = true;
    // The numbers are checked again, each by its field's own rule (the rate's range and enabled
    // rates too): one refused where it was typed is not saved.
    for (int i : {iPrecio, iCosto, iTasaIVA, iUtl_P1}) {
        // TasaRechazada is the last VAT rate refused. While the field still holds that text,
        // CampoValida is run again to give the message and set HayError, which the comma
        // expression then returns.
        const bool tasaRechazada = i == iTasaIVA && !TasaRechazada.isEmpty() && TxtFields[i].Texto.trimmed() == TasaRechazada;
        if (RechazaNumero(TxtFields[i]) || (tasaRechazada && (CampoValida(TxtFields[i]), HayError))) {
            Grabando = false;
            // The focus goes to the refused field, so the message and the cursor point to the same
            // place.
            RunIgnoringErrors({[&] { Enfoca(i); }});
            if (Refresca) Refresca();
            return;
        }
    }
    // What the database or a point of sale cannot hold is never written, however the field got it
    // (a NUL, a text past its column): the forms' saves refuse the same.
    if (const QString rechazo = RechazoDeCampos(); !rechazo.isEmpty()) {
        Grabando = false;
        HayError = true;
        MsgBox(rechazo, MsgBoxStyle::Exclamation | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador..."));
        if (Refresca) Refresca();
        return;
    }
    if (TxtFields[iDescripcion].Texto.trimmed().isEmpty()) {
        // Nothing to save: the display ends all the same, with no article to hand back.
        pAceptar = true;
        CodArtNuevo.clear();
    } else {
        // AltaArticulos works on these same fields, so copies are kept to put back what was typed
        // if the save does not go through.
        const QVector<Campo> tecleados = TxtFields;
        const QVector<Check> marcas = ChkFields;
        // A column another station changed since the article was shown is asked with the save's
        // transaction undone; the save then runs again with the answer.
        bool grabado = false;
        // The loop ends when the save returns, with success or not. Only Cambiado brings another
        // round, and the answer given to PreguntaCambiados works through the fields themselves:
        // keeping the typed values leaves them alone, while yielding puts the stored ones back
        // before the next attempt.
        for (;;) {
            try {
                Lecturas().Comienza();
                grabado = AltaArticulos();
                // What landed is the window's read now.
                if (grabado) Lecturas().Asienta();
                break;
            } catch (const RegistroLeido::Cambiado& c) {
                PreguntaCambiados(c);
            }
        }
        if (!grabado) {
            // Nothing of the save stayed: the window keeps what the operator typed, for correction.
            HayError = true;
            // Restored before the refresh, so the operator sees the typed values and not what the
            // failed save made of them.
            TxtFields = tecleados;
            ChkFields = marcas;
            pAceptar = false;
            CodArtNuevo.clear();
            if (Refresca) Refresca();
            return;
        }
        HayError = false;
        pAceptar = true;
        // The caller is handed the article that was saved.
        CodArtNuevo = Texto(QStringLiteral("IdArticulo")).trimmed();
        ArticuloGrabado = CodArtNuevo;
        // Comes after the code has been copied, because it empties IdArticulo even when values are
        // kept, and before the success message, because it blanks LblProceso.
        Inicializa();
        LblProcesoFondo = Qt::white;
        LblProceso = QStringLiteral("Se ha grabado correctamente el articulo ") + CodArtNuevo;
    }
    // Opened for one code, the window closes after the save and hands it back; opened from an
    // article form, it stays for the next article.
    if (!DesdeConsulta) {
        Visible = false;
        if (Oculta) Oculta();
    }
    if (Refresca) Refresca();
}

// Hiding ends the modal run, and unloading lowers Cargada, which tells the window not to refresh
// after the key or click that led here.
void ArtAlta::cmdCancelar_Click()
{
    pAceptar = false;
    if (Oculta) Oculta();
    Form_Unload();
}

void ArtAlta::CmdMaestro_Click()
{
    // Nothing to look up: the line says what the command needs, and the barcode field takes the keys.
    if (TxtFields[iCodigo].Texto.trimmed().isEmpty()) {
        LblProcesoVisible = true;
        MensajeProceso(QStringLiteral("Escriba el código de barras para buscarlo en la Base Maestra."), Qt::white);
        Enfoca(iCodigo);
        return;
    }
    QString barra;
    // Inicializa empties the barcode, so it is saved and put back. It also forgets the article on
    // screen, without which validaBarra would take the same barcode as already shown and look
    // nothing up.
    RunIgnoringErrors({[&] { barra = TxtFields[iCodigo].Texto; }, [&] { Inicializa(); },
                       [&] { TxtFields[iCodigo].Texto = barra; }, [&] { CampoValida(TxtFields[iCodigo]); }});
    if (Refresca) Refresca();
}

void ArtAlta::CmdGoogle_Click() { lblMensaje = CajaImagenArticulo::BuscaEnLaWeb(TxtFields[iDescripcion].Texto); }

void ArtAlta::Command1_Click() { ObtenerDescMaestra2025(TxtFields[iCodigo].Texto, false, QString(), false); }

void ArtAlta::UtilVek1_click(const QString& BTag)
{
    if (Igual(BTag, QStringLiteral("CONSULTAR")))
        CmdConsultar_Click();
    else if (Igual(BTag, QStringLiteral("GRABAR")))
        CmdAlta_Click();
    else if (Igual(BTag, QStringLiteral("CANCELAR")))
        cmdCancelar_Click();
}

void ArtAlta::Form_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case 113: CmdAlta_Click(); break;
    case 27: cmdCancelar_Click(); break;
    case 118: CmdMaestro_Click(); break;
    case 116: Consultar(); break;
    default: break;
    }
}

// ---- validation ----------------------------------------------------------------------------------

void ArtAlta::CampoValida(Campo& Texto)
{
    // What a field's rules change on an article shown comes from that field (nothing, where the
    // operator left it); the barcode and the code show another article.
    int i = -1;
    // The field is recognised by its address, so the argument must be an element of TxtFields
    // itself. A copy would give -1 and be validated without recording where its changes come from.
    for (int k = 0; k < TxtFields.size() && i < 0; ++k)
        if (&TxtFields[k] == &Texto) i = k;
    // From here the typing counts as taken, and the next focus-in starts a fresh comparison.
    if (i >= 0 && i == CampoActivo) TecleadoSinTomar = false;
    if (i >= 0 && i < TxtFields.size() && i != iCodigo && i != iIdArticulo && Leido.Tomado() && ArticuloExistente &&
        Cambios.De(TxtFields.size(), Leido.Condicion())) {
        // Captions end in different ways: "Rubro:" and "Codigo :" become "Rubro" and "Codigo".
        // PreguntaCambiados builds its labels by the same rule, and the names have to match there.
        const QString rotulo = TxtFields[i].Caption.trimmed().remove(QLatin1Char(':')).trimmed();
        // Whatever validaCampo changes in other fields is booked to this one. If a typed cost
        // moves the price, the price counts as coming from the cost, and a later question about
        // changed columns treats them together.
        Cambios.Deriva(TxtFields, i, Cambios.Origen(TxtFields, i, rotulo), [&] { validaCampo(Texto); });
        return;
    }
    validaCampo(Texto);
}

// The barcode typed: the article it names shown, or a new one described from the master base;
// then its picture and the field the operator goes to. False when it is the barcode of the
// article shown (nothing more to check).
bool ArtAlta::validaBarra(const QString& valor)
{
    // The barcode of the article shown (none, for one that has none): it stays as shown,
    // with what the operator has typed over it since.
    if (!ArticuloEnPantalla.isEmpty() && CodigoGuardado::Articulo(valor) == BarraEnPantalla) return false;
    // From here no article counts as shown. MuestraArticulo sets both again when the barcode is
    // found, and the choice of the next field below relies on that.
    ArticuloEnPantalla.clear();
    BarraEnPantalla.clear();
    if (valor.trimmed().isEmpty()) {
        // An article may have no barcode; an empty one simply starts a new article, with no lookup
        // and no message.
        ArticuloNuevo = true;
        ArticuloExistente = false;
    } else {
        bool existe = false;
        PasoValida([&] {
            // The text is cut to 25 characters, the width the barcode field starts with, before it
            // is compared.
            existe = db().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), util().CortaTexto(valor.trimmed(), 25),
                                        QStringLiteral("codigobarra"), &RsArticulo, 8, QString(), true);
        });
        if (existe) {
            PasoValida([&] { MuestraArticulo(); });
        } else {
            QString d;
            PasoValida([&] {
                bool pError = false;
                QString msg;
                d = ObtenerDescMaestra(valor, pError, msg);
            });
            PasoValida([&] {
                // Three outcomes: a description found is shown; with none found, the old one is
                // emptied; but when values are being kept it stays, only the article code goes,
                // and the operator is told to complete it.
                if (!d.isEmpty()) {
                    TxtFields[iDescripcion].Texto = d;
                } else if (!ChkLimpiar) {
                    TxtFields[iDescripcion].Texto.clear();
                } else {
                    SetTexto(QStringLiteral("IdArticulo"), QString());
                    MsgBox(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
                           MsgBoxStyle::Information, QStringLiteral("Atenciòn"));
                }
            });
            ArticuloNuevo = true;
            ArticuloExistente = false;
        }
    }
    PasoValida([&] {
        if (PicLogoPicture.isNull() && ChkBuscarImagen) DescargarImagen();
    });
    // A new article with no description found is described first; one shown or described by
    // the master base is priced.
    PasoValida([&] {
        const bool describir = ArticuloEnPantalla.isEmpty() && TxtFields[iDescripcion].Texto.trimmed().isEmpty() &&
                               TxtFields[iDescripcion].Visible && TxtFields[iDescripcion].Enabled;
        Enfoca(describir ? iDescripcion : IndiceCampo(QStringLiteral("Precio")));
    });
    return true;
}

// Applies the rule of one field, chosen by its DataField. The result is left in HayError and
// UltimoMensajeValidacion, both reset at the start, so callers read them right after the call. A
// rule may also fill other fields or move Foco, and TxtFields_KeyDown watches for the latter.
void ArtAlta::validaCampo(Campo& Texto)
{
    // Raises Validando for the length of the call and puts the earlier value back on every way
    // out, exceptions and nested calls included. A message box takes the focus from the field, and
    // without this flag that would start the same validation again.
    struct Marca {
        bool& b;
        bool antes;
        explicit Marca(bool& x) : b(x), antes(x) { b = true; }
        ~Marca() { b = antes; }
    } marca(Validando);
    HayError = false;
    QString mensaje;
    // A copy, because the steps below can overwrite the field while its typed text is still
    // needed.
    const QString valor = Texto.Texto;
    const QString df = Texto.DataField;
    UltimoMensajeValidacion.clear();
    // A text that is no valid number stops here. RechazaNumero has already dealt with the message,
    // so the common ending is skipped.
    if (RechazaNumero(Texto)) return;
    try {
        if (Igual(df, QStringLiteral("Codigo"))) {
            if (!validaBarra(valor)) return;
        } else if (Igual(df, QStringLiteral("Utl_P1"))) {
            PasoValida([&] {
                if (!Grabando) RecalculaPrecioUtilidad(QStringLiteral("Utl_P1"), valor, true);
            });
        } else if (Igual(df, QStringLiteral("TasaIVA"))) {
            Currency tasa;
            PasoValida([&] { tasa = ModFormato::ValorImporte(valor); });
            PasoValida([&] {
                // Blank and zero pass without further checks. Otherwise the range comes first and
                // the configured rates second: 105 fails the range, and 13 passes it but is
                // refused if that rate is not enabled.
                if (!valor.trimmed().isEmpty() && !tasa.isZero()) {
                    if (tasa < Currency() || tasa > Currency::fromInt(100)) {
                        HayError = true;
                        mensaje = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
                    } else if (!ModEmpresa::EsAlicuotaIva(float(tasa.toDouble()))) {
                        HayError = true;
                        mensaje = QStringLiteral("Alicuota de IVA no habilitada en configuración");
                    }
                }
                // Keeps the refused text for CmdAlta_Click, or clears it once a valid rate is
                // entered.
                TasaRechazada = HayError ? valor.trimmed() : QString();
            });
        } else if (Igual(df, QStringLiteral("Costo")) || Igual(df, QStringLiteral("Precio"))) {
            const bool costo = Igual(df, QStringLiteral("Costo"));
            // The limit counts characters, not digits, and the decimal mark is one of them:
            // 12345678.90 has 11 and is refused.
            if (valor.size() > 10) {
                HayError = true;
                mensaje = costo ? QStringLiteral("Verifique el campo COSTO, limite 10 caracteres")
                                : QStringLiteral("Verifique el campo precio, limite 10 caracteres");
            }
            if (!Grabando) {
                Currency v;
                Currency& ultimo = costo ? UltimoCosto : UltimoPrecio;
                PasoValida([&] { v = ModFormato::ValorImporte(valor); });
                PasoValida([&] {
                    // Amounts are compared, not texts, so passing through the field or retyping 10
                    // as 10.00 leaves the other figures alone. Only a different amount
                    // recalculates.
                    if (v != ultimo) RecalculaPrecioUtilidad(costo ? QStringLiteral("Costo") : QStringLiteral("Precio"), valor, false);
                });
                ultimo = v;
            }
        } else if (Igual(df, QStringLiteral("IdUnidad")) || Igual(df, QStringLiteral("idTipo")) ||
                   Igual(df, QStringLiteral("idRubro"))) {
            QString tabla, col;
            if (Igual(df, QStringLiteral("IdUnidad"))) {
                tabla = QStringLiteral("v_ta_unidad");
                col = QStringLiteral("idunidad");
            } else if (Igual(df, QStringLiteral("idTipo"))) {
                tabla = QStringLiteral("v_ta_tipoarticulo");
                col = QStringLiteral("idTipo");
            } else {
                tabla = QStringLiteral("v_ta_rubros");
                col = QStringLiteral("idRubro");
            }
            bool existe = false;
            PasoValida([&] { existe = db().ExisteEnTabla(tabla, valor, col, &RsCatalogo, 8, QString(), true); });
            // The row found gives its description to both the label and the editable box, so the
            // two agree.
            if (existe) {
                PasoValida([&] {
                    const QString d = TextoValor(RsCatalogo->field(QStringLiteral("Descripcion")));
                    EtiquetaDe(df)->Texto = d;
                    DescDe(df)->Texto = d;
                });
            } else {
                // An unknown code is not an error. The focus goes to its description box, numbered
                // from 100 (100 for rubro, 101 for tipo, 102 for unidad), so that the operator can
                // describe the new entry.
                for (int i = 0; i < TxtDesc.size(); ++i)
                    if (Igual(TxtDesc[i].DataField, df)) Foco = 100 + i;
            }
            // The rubro also decides the scale check: its pesable column, where there is one,
            // replaces whatever the box held.
            if (Igual(df, QStringLiteral("idRubro")) && !valor.trimmed().isEmpty()) {
                RecordsetPtr rs;
                PasoValida([&] {
                    db().AbrirRecordset(QStringLiteral("SELECT * FROM v_ta_rubros WHERE idrubro = ") +
                                            DB_Dll::SQLValue(util().LimitaLargo(valor.trimmed(), 4), QStringLiteral("'")),
                                        rs, nullptr, 0, 1, -1, true);
                });
                PasoValida([&] {
                    if (rs && rs->isOpen() && !rs->bof() && !rs->eof() && rs->hasField(QStringLiteral("pesable")))
                        CheckDe(QStringLiteral("Pesable"))->Value =
                            util().ValorDouble(rs->field(QStringLiteral("pesable"))) != 0 ? 1 : 0;
                });
                db().CierraRecordset(rs);
            }
        } else if (Igual(df, QStringLiteral("CuentaProveedor"))) {
            if (!valor.trimmed().isEmpty()) {
                QString codigo = valor.trimmed();
                RecordsetPtr rs;
                bool existe = false;
                PasoValida([&] { existe = ModBusquedas::ExisteCuenta(codigo, rs, true); });
                // HayError keeps the operator in the supplier field; an empty code never gets
                // here, as the supplier is optional.
                if (!existe) {
                    HayError = true;
                    mensaje = QStringLiteral("El Codigo Ingresado es inexistente!!!");
                } else {
                    Texto.Texto = codigo;
                    QString tipo;
                    PasoValida([&] {
                        tipo = rs->hasField(QStringLiteral("TipoVista"))
                                   ? TextoValor(rs->field(QStringLiteral("TipoVista"))).trimmed()
                                   : QString();
                    });
                    // Both PR and CL accounts are accepted. A row without the TipoVista column
                    // gives an empty type and is refused like any other kind.
                    if (!Igual(tipo, QStringLiteral("PR")) && !Igual(tipo, QStringLiteral("CL"))) {
                        HayError = true;
                        mensaje = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
                    } else {
                        // Brings the supplier's name into its label now that the code is known to
                        // be good.
                        PasoValida([&] { VerRelacion(); });
                        Texto.Texto = codigo;
                        EnfocaProveedor();
                    }
                }
                db().CierraRecordset(rs);
            }
        } else if (Igual(df, QStringLiteral("CodigoArtProveedor"))) {
            if (!valor.trimmed().isEmpty()) {
                RecordsetPtr rs;
                bool hay = false;
                PasoValida([&] {
                    // The supplier's own code is looked for under the supplier on screen, since
                    // different suppliers may use the same one.
                    db().AbrirRecordset(QStringLiteral("SELECT idarticulo FROM v_ma_articulos WHERE cuentaproveedor = ") +
                                            DB_Dll::SQLValue(this->Texto(QStringLiteral("cuentaproveedor")), QStringLiteral("'")) +
                                            QStringLiteral(" AND codigoartproveedor = ") +
                                            DB_Dll::SQLValue(util().CortaTexto(valor.trimmed(), 25), QStringLiteral("'")),
                                        rs, nullptr, 0, 1, -1, true);
                    hay = rs && rs->isOpen() && !rs->bof() && !rs->eof();
                });
                db().CierraRecordset(rs);
                // Only a notice, so HayError stays down. It is left out for an existing article,
                // which would otherwise find itself.
                if (hay && !ArticuloExistente)
                    MsgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!") + QStringLiteral("\r\n") +
                               QStringLiteral("Es solo un aviso, puede continuar"),
                           MsgBoxStyle::Information, QStringLiteral("Atencion"));
            }
        }
    } catch (const StepAbandoned&) {
        // The operator abandoned a step, so the check ends here without its closing message.
        return;
    }
    // The control character closes the field's name, so that one name cannot match the beginning
    // of another in the startsWith test below.
    const QString clave = df.toUpper() + QChar(0x1f);
    if (HayError) {
        UltimoMensajeValidacion = mensaje;
        // Field, text and message together identify a refusal. The same one is not shown again
        // each time the operator leaves the field, but a save always shows it. Once the field
        // passes, the record is cleared and a repeated mistake is announced anew.
        const QString rechazo = clave + valor + QChar(0x1f) + mensaje;
        if (rechazo != UltimoRechazoMostrado || Grabando)
            MsgBox(mensaje, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador..."));
        UltimoRechazoMostrado = rechazo;
    } else if (UltimoRechazoMostrado.startsWith(clave)) {
        UltimoRechazoMostrado.clear();
    }
}

// Returns true when the field holds a number its rule refuses, with HayError and the message set.
// A field that is not numeric returns false at once and touches neither.
bool ArtAlta::RechazaNumero(Campo& Texto)
{
    ValorNumerico::Regla regla;
    if (!Igual(Texto.DataField, QStringLiteral("Precio")) && !ValidaCampos::ReglaNumerica(Texto.DataField, regla))
        return false;
    const QString m = ValorNumerico::Rechazo(Texto.Caption, Texto.Texto, regla);
    if (m.isEmpty()) {
        AvisosNumeros.Acepta(&Texto);
        return false;
    }
    HayError = true;
    UltimoMensajeValidacion = m;
    // Muestra decides whether this text is announced again when the operator only leaves the
    // field; during a save the message appears in any case.
    if (AvisosNumeros.Muestra(&Texto, Texto.Texto) || Grabando)
        MsgBox(m, MsgBoxStyle::Information, QStringLiteral("Aviso al operador..."));
    return true;
}

void ArtAlta::EnfocaProveedor()
{
    RunIgnoringErrors({[&] { Enfoca(IndiceCampo(QStringLiteral("cuentaproveedor"))); }});
}

void ArtAlta::TxtFields_GotFocus(int Index)
{
    // The focus reaching the field already being typed starts no new typing: F2 still takes it.
    const bool tecleado = Index == CampoActivo && TecleadoSinTomar;
    // CampoActivo is the field really entered and is what F2 and F5 act on. Foco starts equal to
    // it but may be moved on by the rules.
    CampoActivo = Index;
    Foco = Index;
    TxtFields[Index].CausesValidation = true;
    if (!tecleado) {
        // The text on entry is what CmdAlta_Click compares with to see whether an amount was typed
        // and not yet taken.
        TextoAlEnfocar = TxtFields[Index].Texto;
        TecleadoSinTomar = false;
    }
    // In this mode only the barcode is asked for, so entering any other field sends the focus back
    // there.
    if (ChkControlPrecios) Enfoca(iCodigo);
}

void ArtAlta::TxtFields_Change(int Index, const QString& Texto)
{
    TxtFields[Index].Texto = Texto;
    // Marks typing that no validation has seen yet. CampoValida lowers it, and TxtFields_GotFocus
    // uses it to keep the original comparison text if the focus arrives late.
    if (Index == CampoActivo) TecleadoSinTomar = true;
}

void ArtAlta::TxtFields_KeyDown(int Index, int KeyCode)
{
    // Enter (13) accepts the field, as the shared key filter does.
    if (KeyCode != 13) return;
    CampoValida(TxtFields[Index]);
    // Enter has just checked the field, so the focus-out that follows must not check it, or ask
    // the operator, a second time.
    TxtFields[Index].CausesValidation = false;
    if (HayError) {
        // Set back explicitly, because the rule may have pointed elsewhere before it failed.
        Foco = Index;
        return;
    }
    if (Foco != Index) return; // the validation moved the focus itself
    if (Index == iDescripcion && ChkOrdenDP) {
        Enfoca(iPrecio);
        return;
    }
    // The next visible, enabled field in tab order.
    static const int orden[] = {iCodigo, iIdArticulo, iDescripcion, iPrecio, iCosto, iTasaIVA, iUtl_P1, iIdUnidad,
                                iIdRubro, iIdTipo, iCodigoArtProveedor, iCuentaProveedor};
    const int n = int(sizeof orden / sizeof orden[0]);
    int p = 0;
    while (p < n && orden[p] != Index) ++p;
    // Starts after the current field and wraps round, trying the field itself last. From the
    // supplier, at position 11 of 12, the first try is (11 + 1) % 12 = 0, the barcode. Hidden or
    // disabled fields are passed over.
    for (int k = 1; k <= n; ++k) {
        const int j = orden[(p + k) % n];
        if (TxtFields[j].Visible && TxtFields[j].Enabled) {
            Enfoca(j);
            return;
        }
    }
}

void ArtAlta::TxtFields_Validate(int Index)
{
    if (Validando) return; // leaving the field for the validation's own message box
    // Enter leaves CausesValidation off, so only a field not yet accepted is checked on leaving.
    // The description has no rule in validaCampo and is skipped.
    if (TxtFields[Index].CausesValidation && Index != iDescripcion) CampoValida(TxtFields[Index]);
}

// ---- showing an article ------------------------------------------------------------------------

void ArtAlta::AsignarDatos()
{
    // Needs RsArticulo on the article's row. The order matters: the price class is known before
    // the price is read, the article code before the list is queried, and price, cost and VAT rate
    // before the margin is worked out.
    RunIgnoringErrors({
        [&] {
            ClaseVenta = ClasePrecio(QStringLiteral("ClasePrecioVenta"));
        },
        [&] { ArticuloExistente = true; },
        [&] {
            // A field whose data field the row lacks (the barcode, the sale price) keeps its text.
            for (Campo& c : TxtFields)
                if (RsArticulo->hasField(c.DataField)) c.Texto = TextoMostrado(c.DataField, RsArticulo->field(c.DataField));
        },
        [&] {
            const QVariant d = RsArticulo->field(QStringLiteral("Descripcion"));
            if (!d.isNull()) TxtFields[iDescripcion].Texto = d.toString();
        },
        [&] {
            for (Check& c : ChkFields) {
                // A column the row lacks, or a null in it, leaves the box unchecked.
                const QVariant v = RsArticulo->hasField(c.DataField) ? RsArticulo->field(c.DataField) : QVariant();
                c.Value = (!v.isNull() && v.isValid() && util().ValorDouble(v) != 0) ? 1 : 0;
            }
        },
        [&] { MensajeProceso(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"), LblProcesoFondo); },
        [&] { CodArtNuevo = Texto(QStringLiteral("IdArticulo")); },
        [&] {
            pIdLista = Cfg(QStringLiteral("Vrel_ListaPR"));
            // A missing setting reads as one blank: no list, the article's own sale class.
            if (!pIdLista.trimmed().isEmpty()) {
                RecordsetPtr rs;
                // ClaseVenta completes the column name: with class 2 the query reads precio2 of
                // the configured list.
                db().AbrirRecordset(QStringLiteral("SELECT precio") + ClaseVenta +
                                        QStringLiteral(" FROM V_MA_PRECIOS WHERE tipolista = 'V' AND idlista = ") +
                                        DB_Dll::SQLValue(util().LimitaLargo(pIdLista, 4), QStringLiteral("'")) +
                                        QStringLiteral(" AND idarticulo = ") +
                                        DB_Dll::SQLValue(util().LimitaLargo(CodArtNuevo, 25), QStringLiteral("'")),
                                    rs, nullptr, 0, 1, -1, true);
                // An article missing from the list leaves the price field as it was.
                if (rs && rs->isOpen() && !rs->bof() && !rs->eof())
                    TxtFields[iPrecio].Texto = TextoMostrado(QStringLiteral("Precio"), rs->value(0));
                db().CierraRecordset(rs);
            } else {
                TxtFields[iPrecio].Texto = TextoMostrado(QStringLiteral("Precio"), RsArticulo->field(QStringLiteral("Precio") + ClaseVenta));
            }
        },
        [&] {
            const Currency t = Importe(QStringLiteral("TasaIva"));
            // A stored rate of zero is replaced by the configured PIVA, both in the field and as
            // the rate carried to the next article.
            TasaIvaActual = t.isZero() ? ImporteGuardado(Cfg(QStringLiteral("PIVA"))) : t;
            SetTexto(QStringLiteral("TasaIva"), TextoMargen(TasaIvaActual));
        },
        [&] {
            Currency p;
            // A blank price counts as zero, but one that cannot be read leaves UltimoPrecio alone.
            // These last amounts let validaCampo see that nothing was typed when the operator only
            // passes through.
            if (TxtFields[iPrecio].Texto.trimmed().isEmpty() || ModFormato::LeeImporte(TxtFields[iPrecio].Texto, p)) UltimoPrecio = p;
            UltimoCosto = Importe(QStringLiteral("Costo"));
        },
        [&] { RecalculaPrecioUtilidad(QStringLiteral("Precio"), UltimoPrecio.toString(), false); },
        [&] {
            const QString F = ModImagenesArticulo::RutaAbsolutaImagenes(CarpetaImagenes);
            const QString C = RsArticulo->field(QStringLiteral("IdArticulo")).toString().trimmed();
            bool mostrado = false;
            if (!TextoValor(RsArticulo->field(QStringLiteral("RutaImagen"))).isEmpty()) {
                // The thumbnail is tried first, but only when the article has a picture path
                // stored, and .bmp goes before .jpg.
                for (const char* ext : {".bmp", ".jpg"}) {
                    const QString p = F + QStringLiteral("thumbs4") + QDir::separator() + C + QLatin1String(ext);
                    if (ModFormato::ExisteArchivoSinComillas(p)) {
                        AsignarFoto(p);
                        mostrado = true;
                        break;
                    }
                }
            } else {
                imglogo = QImage();
            }
            if (mostrado) return;
            // Reached when there is no stored path or no thumbnail for it. A file named after the
            // article code in the pictures folder is then used, and its path put in RutaImagen.
            const QString G = util().AgregaBarra(F);
            if (ModFormato::ExisteArchivoSinComillas(G + C + QStringLiteral(".bmp"))) {
                AsignarFoto(G + C + QStringLiteral(".bmp"));
                // The stored form of this path carries a closing quote.
                SetTexto(QStringLiteral("RutaImagen"), G + C + QStringLiteral(".bmp\""));
            } else if (ModFormato::ExisteArchivoSinComillas(G + C + QStringLiteral(".jpg"))) {
                AsignarFoto(G + C + QStringLiteral(".jpg"));
                SetTexto(QStringLiteral("RutaImagen"), G + C + QStringLiteral(".jpg"));
            } else {
                imglogo = QImage();
                PicLogoPicture = PicLogoDibujo = QImage();
            }
        },
        [&] {
            ObtenerDescMaestra2025(TextoValor(RsArticulo->field(QStringLiteral("codigobarra"))).trimmed(), false, QString(), true);
        },
    });
}

// Works from the texts now in the fields, so the typed one must already be stored; Valor plays no
// part. A margin gives the price and a price gives the margin. A cost gives the price if there is
// a positive margin, otherwise the margin if there is a positive price.
void ArtAlta::RecalculaPrecioUtilidad(const QString& CampoIn, const QString& Valor, bool DesdeUtilidad)
{
    Q_UNUSED(Valor);
    try {
        QString campo = Igual(CampoIn, QStringLiteral("UTL_P1")) ? QStringLiteral("Precio") : CampoIn;
        const Currency costo = Importe(QStringLiteral("Costo"));
        const Currency precio = Importe(QStringLiteral("Precio"));
        // How VAT enters the sum depends on whether prices include it, on the rate in the field
        // and on the configured rate. It is fixed once so that both directions use the same terms.
        const PrecioArticulo::Iva iva =
            PrecioArticulo::IvaDe(PrecioConIva(), false, Importe(QStringLiteral("TasaIVA")), ImporteGuardado(Cfg(QStringLiteral("PIVA"))));
        auto precioDesdeMargen = [&] {
            const Currency margen = Importe(QStringLiteral("UTL_P1"));
            // A zero or negative margin leaves the price as typed, so clearing the margin does not
            // overwrite it.
            if (margen <= Currency()) return;
            const Currency p = PrecioArticulo::Precio(costo, margen, iva);
            SetTexto(QStringLiteral("Precio"), ModFormato::FmtMoneda(p, -1, false, 0));
            // The calculated price becomes the last one known, so that validating the price field
            // with that same amount does not work the margin back.
            UltimoPrecio = p;
        };
        auto margenDesdePrecio = [&] {
            // The price without VAT to the amount's four decimals, the margin to the configured ones.
            const Currency base = PrecioArticulo::SinIva(precio, iva);
            Currency margen;
            // Without a cost there is nothing to measure the margin against, and it stays zero.
            if (!costo.isZero()) margen = PrecioArticulo::ADecimales(PrecioArticulo::Margen(precio, costo, iva, 4), -1);
            UltimaUtilidad = margen;
            // The field shows a margin only if the cost is below the price without VAT. With a
            // cost of 100 and a net price of 90 it shows 0, while UltimaUtilidad keeps the
            // calculated figure.
            SetTexto(QStringLiteral("Utl_P1"), (!costo.isZero() && costo < base) ? TextoMargen(margen) : QStringLiteral("0"));
        };
        if (DesdeUtilidad) {
            precioDesdeMargen();
        } else if (Igual(campo, QStringLiteral("Costo"))) {
            // A margin gives the price; without one, the price typed before the cost gives the margin.
            if (Importe(QStringLiteral("UTL_P1")) > Currency()) precioDesdeMargen();
            else if (precio > Currency()) margenDesdePrecio();
        } else if (Igual(campo, QStringLiteral("Precio"))) {
            margenDesdePrecio();
        }
    } catch (const ProgramError&) {
        // errors ignored: the step that failed leaves its target as it was
    }
}

// The exempt box is looked at first and outweighs the settings: an exempt article's price carries
// no VAT.
bool ArtAlta::PrecioConIva() const
{
    for (const Check& c : ChkFields)
        if (Igual(c.DataField, QStringLiteral("Exento")) && c.Value) return false;
    // As lblPreciosIva tells the operator: the retail edition's sale prices include VAT too.
    return MaestroConIva || EsRetail;
}

// A text that cannot be read gives zero, so callers cannot tell it from a real zero. Where that
// difference matters, as in AsignarDatos for the price, LeeImporte is called directly.
Currency ArtAlta::Importe(const QString& DataField) const
{
    Currency c;
    return ModFormato::LeeImporte(Texto(DataField), c) ? c : Currency();
}

void ArtAlta::VerRelacion()
{
    for (Campo& l : lblDesc)
        for (const Campo& f : TxtFields) {
            // A field without a table has nothing to look the description up in.
            if (f.DataField.trimmed().isEmpty() || f.Tag.trimmed().isEmpty()) continue;
            if (!Igual(f.DataField.trimmed(), l.DataField.trimmed())) continue;
            if (f.Texto.trimmed().isEmpty()) {
                // The dots show that the field has no code, as opposed to a code whose description
                // was not found.
                l.Texto = QStringLiteral("...");
                continue;
            }
            QString tabla = f.Tag, devuelto = l.Tag;
            QString columna = Igual(f.DataField, QStringLiteral("CuentaProveedor")) ? QStringLiteral("CODIGO") : l.DataField;
            // The supplier's name is read from MA_CUENTAS by CODIGO, not from the table in its
            // Tag, so table, key and returned column all change for it.
            if (Igual(f.Tag, QStringLiteral("VT_PROVEEDORES"))) {
                tabla = QStringLiteral("MA_CUENTAS");
                devuelto = QStringLiteral("DESCRIPCION");
            }
            l.Texto = db().DatosTabla(tabla, f.Texto.trimmed(), devuelto, columna, 8, QString(), true, false).toString();
            l.ToolTip = l.Texto;
        }
}

// Needs RsArticulo on the row to show. It notes which article is on screen, keeps the rows as
// read, fills the fields, and only then records the result as the unedited starting point.
void ArtAlta::MuestraArticulo()
{
    RunIgnoringErrors({[&] {
        ArticuloEnPantalla = util().LimitaLargo(TextoValor(RsArticulo->field(QStringLiteral("IdArticulo"))).trimmed(), 25);
        BarraEnPantalla = CodigoGuardado::Articulo(TextoValor(RsArticulo->field(QStringLiteral("codigobarra"))));
    }});
    RunIgnoringErrors({[&] {
        Leido.Olvida();
        LeidoLista.Olvida();
        // Leaves only this step: with no usable row both reads stay forgotten, and the rest of the
        // method still runs.
        if (!RsArticulo || !RsArticulo->isOpen() || RsArticulo->bof() || RsArticulo->eof()) return;
        const QString codigo = DB_Dll::SQLValue(RsArticulo->field(QStringLiteral("IdArticulo")).toString(), QStringLiteral("'"));
        // The row is kept with the condition that finds it again. The save compares against it to
        // notice a change made from another station.
        Leido.Toma(*RsArticulo, QStringLiteral("v_ma_articulos"), QStringLiteral("IdArticulo = ") + codigo);
        const QString lista = Cfg(QStringLiteral("Vrel_ListaPR"));
        // With no list configured there is no second row to guard, and LeidoLista stays empty.
        if (lista.trimmed().isEmpty()) return;
        const QString condicion = QStringLiteral("IdArticulo = ") + codigo + QStringLiteral(" AND IDLISTA = ") +
                                  DB_Dll::SQLValue(util().LimitaLargo(lista, 4), QStringLiteral("'"));
        RecordsetPtr rs;
        db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE ") + condicion, rs, nullptr, 0, 1, -1, true);
        if (rs && rs->isOpen() && !rs->bof() && !rs->eof()) LeidoLista.Toma(*rs, QStringLiteral("V_MA_PRECIOS"), condicion);
        db().CierraRecordset(rs);
    }});
    AsignarDatos();
    // Follows AsignarDatos because it looks up the codes that method has just put in the fields.
    VerRelacion();
    // The editable boxes start with the same descriptions as the labels; the hidden family box is
    // left out.
    for (int i = 0; i < 3; ++i) TxtDesc[i].Texto = lblDesc[i].Texto;
    ArticuloNuevo = false;
    ArticuloExistente = true;
    // Taken after everything is filled in, so that what the load itself wrote does not count as
    // the operator's change.
    Cambios.Toma(TxtFields, Leido.Condicion());
    DescMostradas.clear();
    for (const Campo& d : TxtDesc) DescMostradas.insert(d.DataField.toUpper(), d.Texto);
}

// Puts the article's row and its price list row in one group, so that starting, settling and
// asking cover both. It is built at each call and keeps nothing of its own.
LecturasVentana ArtAlta::Lecturas()
{
    LecturasVentana l;
    l.Agrega(Leido);
    l.Agrega(LeidoLista);
    return l;
}

// Finds the field that shows a column, or -1 if none does. With sale class 2 and supplier class 3,
// PRECIO2 belongs to the price and PRECIO3 to the cost. The sale class is tested first, so when
// both are the same the column counts as the price.
int ArtAlta::CampoDeColumna(bool lista, const QString& columna) const
{
    const QString c = columna.trimmed();
    const QString venta = QStringLiteral("PRECIO") + ClaseVenta.trimmed();
    const QString prov = QStringLiteral("PRECIO") + ClasePrecio(QStringLiteral("ClasePrecioListaProv")).trimmed();
    if (Igual(c, venta)) return iPrecio;
    if (Igual(c, QStringLiteral("Costo")) || Igual(c, prov)) return iCosto;
    if (Igual(c, QStringLiteral("CodigoBarra"))) return iCodigo;
    // The price list has its own names for some columns, and these are recognised only when the
    // column comes from it.
    if (lista) {
        if (Igual(c, QStringLiteral("Utilidad"))) return iUtl_P1;
        if (Igual(c, QStringLiteral("DescripcionArticulo"))) return iDescripcion;
        if (Igual(c, QStringLiteral("Rubro"))) return iIdRubro;
    }
    for (int i = 0; i < TxtFields.size(); ++i)
        if (Igual(TxtFields[i].DataField.trimmed(), c)) return i;
    return -1;
}

int ArtAlta::CampoDeColumna(const RegistroLeido::Conflicto& k) const
{
    return CampoDeColumna(LeidoLista.Es(k), k.Columna);
}

// Returns true when the operator keeps the typed values, and false when some fields were given
// back to what is stored now. The fields are already updated on return, so the save can simply be
// tried again.
bool ArtAlta::PreguntaCambiados(const RegistroLeido::Cambiado& c)
{
    auto rotulo = [&](int i) { return TxtFields[i].Caption.trimmed().remove(QLatin1Char(':')).trimmed(); };
    const QString lista = LeidoLista.Tomado() ? TextoValor(LeidoLista.Leido(QStringLiteral("Nombre"))).trimmed() : QString();
    QVector<RegistroLeido::Renglon> renglones;
    for (const RegistroLeido::Conflicto& k : c.Conflictos) {
        const int i = CampoDeColumna(k);
        const QString propio = i >= 0 ? rotulo(i) : k.Columna;
        // The question is grouped under the field whose typing caused the change. A column with no
        // field, or a field with no recorded origin, goes under its own name.
        QString origen = i >= 0 ? Cambios.Origen(TxtFields, i, propio) : QString();
        if (origen.isEmpty()) origen = propio;
        // The article's column under its field; the list's as the list's, and its class as the
        // field writes it (the supplier's class under the cost).
        QString nombre = LeidoLista.Es(k) ? QStringLiteral("Lista ") + (lista.isEmpty() ? QString() : lista + QStringLiteral(", ")) + propio
                                          : propio;
        const QString venta = QStringLiteral("PRECIO") + ClaseVenta.trimmed();
        // The cost field can stand for more than one column, so the name of the supplier's price
        // class is added to tell them apart.
        if (i == iCosto && !Igual(k.Columna, QStringLiteral("Costo")) && !Igual(k.Columna, venta))
            nombre += QStringLiteral(" (") + ValidaCampos::NombreCampo(k.Columna) + QLatin1Char(')');
        // The second name is left empty when it would only repeat the first.
        renglones << RegistroLeido::Renglon{origen, nombre == origen ? QString() : nombre, k.Ahora, k.Escrito};
    }
    const QString articulo = QStringLiteral("el artículo ") + TextoValor(Leido.Leido(QStringLiteral("IdArticulo"))).trimmed() +
                             QStringLiteral(" (") + TextoValor(Leido.Leido(QStringLiteral("Descripcion"))).trimmed() + QLatin1Char(')');
    LecturasVentana l = Lecturas();
    const std::optional<QSet<QString>> cedidos = l.Pregunta(articulo, c, renglones);
    // No value means that nothing was given up, and the fields are left alone.
    if (!cedidos) return true;
    // No: every field named, and what it derives, shows the row as stored again.
    const QSet<QString>& origenes = *cedidos;
    for (int i = 0; i < TxtFields.size(); ++i) {
        // Giving up a field also gives up what it caused: if a typed cost moved the price, both go
        // back to the stored figures.
        const QString o = Cambios.Origen(TxtFields, i, rotulo(i));
        if (o.isEmpty() || !origenes.contains(o)) continue;
        // The column the field shows: the article's, else its list's.
        QVariant v;
        bool hay = false;
        for (const bool enLista : {false, true}) {
            const RegistroLeido& r = enLista ? LeidoLista : Leido;
            if (hay || !r.Tomado()) continue;
            // A field may show a column under its own name, the sale price class or the list's
            // Utilidad. Each candidate must lead back to this field and be present in the row
            // read, and the first that does is used.
            for (const QString& col : {TxtFields[i].DataField, QStringLiteral("PRECIO") + ClaseVenta.trimmed(), QStringLiteral("Utilidad")})
                if (!hay && CampoDeColumna(enLista, col) == i && r.Conoce(col)) {
                    v = r.Leido(col);
                    hay = true;
                }
        }
        if (!hay) continue;
        TxtFields[i].Texto = TextoMostrado(TxtFields[i].DataField, v);
        // The restored text becomes the new starting point, so the field no longer counts as
        // edited in the next attempt.
        Cambios.Muestra(i, TxtFields[i].Texto);
    }
    return false;
}

// Searches according to the table in the active field's Tag. An article picked is shown whole; any
// other result is put in the field and accepted as if typed.
void ArtAlta::Consultar()
{
    try {
        if (CampoActivo < 0 || CampoActivo >= TxtFields.size()) return;
        const QString T = TxtFields[CampoActivo].Tag;
        if (T.isEmpty()) return;
        QString R;
        if (Igual(T, QStringLiteral("V_MA_ARTICULOS"))) {
            // The hooks, where installed, take the place of the search windows.
            if (BuscaArticulo) {
                R = BuscaArticulo();
            } else {
                QString tabla = QStringLiteral("V_MA_Articulos"), texto;
                ModSubConsultas::SubConsultaLike(tabla, texto, R);
            }
            // The search returns an article code, so it is looked up by IDARTICULO even when the
            // active field is the barcode.
            if (db().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), util().LimitaLargo(R.trimmed(), 25),
                                   QStringLiteral("IDARTICULO"), &RsArticulo, 8, QString(), true)) {
                const QString barra = TextoValor(RsArticulo->field(QStringLiteral("codigobarra")));
                // The barcode is put in by hand because AsignarDatos fills only fields whose name
                // is a column of the row, and this one's column is called codigobarra.
                SetTexto(QStringLiteral("Codigo"), barra);
                MuestraArticulo();
                SetTexto(QStringLiteral("Codigo"), barra.trimmed());
                if (Refresca) Refresca();
                return;
            }
        } else if (BuscaCodigoTabla) {
            R = BuscaCodigoTabla(T);
        } else {
            QString tabla = T, descripcion, clave, extra;
            ModConsultas::DefineConsulta(tabla, descripcion, clave, extra, true, QString());
            R = clave;
        }
        if (R.trimmed().isEmpty()) return;
        TxtFields[CampoActivo].Texto = R.trimmed();
        // Going through Enter gives the chosen code the same checks, description and move to the
        // next field as a typed one.
        TxtFields_KeyDown(CampoActivo, 13);
    } catch (const ProgramError& e) {
        ModErrores::MuestraError(e, std::nullopt, QStringLiteral("Consultar"));
    }
    if (Refresca) Refresca();
}

// ---- picture ----------------------------------------------------------------------------------------

void ArtAlta::AsignarFoto(const QString& Imagen)
{
    if (ModFechas::ExisteArchivo(Imagen)) {
        QImage img(Imagen);
        // QImage does not throw on a file it cannot decode but stays null, so this is where a
        // damaged or foreign file is noticed.
        if (img.isNull()) {
            lblMensaje =
                QStringLiteral("El archivo ") + Paths::NativePath(Imagen) + QStringLiteral(" no es una imagen que se pueda leer.");
            imglogo = QImage();
            return;
        }
        imglogo = img;
        Escalar_Imagen(imglogo);
        imglogoToolTip = Imagen;
    } else {
        imglogoToolTip = QStringLiteral("No existe el archivo...");
        imglogo = QImage();
        PicLogoPicture = PicLogoDibujo = QImage();
    }
}

void ArtAlta::Escalar_Imagen(const QImage& Img1)
{
    if (Img1.isNull()) return;
    // Pictures count 15 twips to the pixel (96 points to the inch).
    const double w = Img1.width() * 15.0, h = Img1.height() * 15.0;
    double rw = 0, rh = 0;
    AjustaImagen(w, h, AnchoPicLogo, AltoPicLogo, rw, rh);
    PicLogoDibujo = Img1;
    // Half of the space left over goes on each side, so a picture 1500 twips narrower than the box
    // starts 750 twips in. The window divides these figures by 15 to draw.
    PicLogoArea = QRectF((AnchoPicLogo - rw) / 2, (AltoPicLogo - rh) / 2, rw, rh);
}

// Shrinks a size until it fits in W by H, keeping its proportions and never enlarging. For 6000 by
// 4000 in a box of 3000 by 1000, the first round cuts the width to 3000 and the height follows to
// 2000; the second cuts the height to 1000 and the width ends at 1500. The limit on rounds ensures
// an end if rounding leaves a side just over.
void ArtAlta::AjustaImagen(double w, double h, double W, double H, double& rw, double& rh)
{
    float a = float(w), b = float(h);
    for (int vueltas = 0; vueltas < 1000; ++vueltas) {
        if (a > W && b > H) {
            double x = a, y = b;
            // With both sides over, the longer one is brought to its limit first; if the other is
            // still too long, the next round deals with it.
            if (a < b) ReducirProporcional(y, x, y - H);
            else ReducirProporcional(x, y, x - W);
            a = float(x);
            b = float(y);
        } else if (a > W) {
            double x = a, y = b;
            ReducirProporcional(x, y, x - W);
            a = float(x);
            b = float(y);
        } else if (b > H) {
            double x = a, y = b;
            ReducirProporcional(y, x, y - H);
            a = float(x);
            b = float(y);
        } else {
            break;
        }
    }
    rw = a;
    rh = b;
}

// Takes r off a and scales b by the same proportion: 6000 and 4000 with r = 3000 give a ratio of
// about 66.67 and end as 3000 and 2000. If a is not positive the ratio is 0, which avoids the
// division.
void ArtAlta::ReducirProporcional(double& a, double& b, double r)
{
    const float ratio = a > 0 ? float(b) * 100.0f / float(a) : 0.0f;
    a = float(a) - float(r);
    b = float(a) * ratio / 100.0f;
}

QString ArtAlta::ArchivoTemporal(const QString& Codigo) const
{
    // The pictures folder is taken as relative to the program's folder, and code A1 gives
    // TMP_A1.jpg inside it. The paste command stores its picture here too.
    return util().AgregaBarra(util().AgregaBarra(Paths::CarpetaPrograma()) + CarpetaImagenes) + QStringLiteral("TMP_") +
           Codigo + QStringLiteral(".jpg");
}

void ArtAlta::DescargarImagen()
{
    lblMensaje = QStringLiteral("Descargando imagen...");
    QString codigo = Texto(QStringLiteral("Codigo"));
    // The operator is asked only when the field is empty, and the answer is then written to the
    // field as if typed there.
    if (codigo.trimmed().isEmpty())
        codigo = InputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"));
    codigo = codigo.trimmed();
    if (codigo.isEmpty()) {
        lblMensaje = QStringLiteral("para descargar la imagen debe informar el codigo de barras...");
        return;
    }
    SetTexto(QStringLiteral("Codigo"), codigo);
    QString base = Cfg(QStringLiteral("ServidorImagenesCodigoBarra")).trimmed();
    const QString destino =
        ArchivoTemporal(ModImagenesArticulo::NombreArchivoCodigo(TxtFields[iIdArticulo].Texto.trimmed()));
    if (!base.isEmpty()) {
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
        // The barcode is escaped because it is typed text and becomes part of the address.
        const HttpClient::Response r =
            HttpClient::Get(base + QStringLiteral("UPC/") + HttpClient::EscapaParteUrl(codigo) + QStringLiteral(".png"));
        if (r.ok && r.status == 200 && !r.body.isEmpty() && QDir().mkpath(QFileInfo(destino).absolutePath())) {
            // The server's PNG is stored under a .jpg name; QImage goes by the content when the
            // extension does not fit.
            QFile f(destino);
            if (f.open(QIODevice::WriteOnly)) f.write(r.body);
        }
    }
    const QImage img = ModFormato::ExisteArchivoSinComillas(destino) ? QImage(destino) : QImage();
    // The file is only a stage in the decoding. The pixels are in memory by now, so it is removed
    // whether or not they could be read.
    QFile::remove(destino);
    if (img.isNull()) {
        lblMensaje = QStringLiteral("No se encontro la imagen para el Codigo ") + codigo;
        return;
    }
    lblMensaje = QStringLiteral("Imagen descargada con exito...");
    // Kept apart from imglogo: the window draws this one at its own size, and RutaImagen is not
    // changed.
    PicLogoPicture = img;
}

void ArtAlta::CmdBuscar1_Click()
{
    try {
        FileDialogRequest pedido;
        pedido.title = QStringLiteral("Buscar Archivos");
        pedido.filter = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico");
        const QString nombre = Operator().openFileName(pedido);
        // Cancelling the dialog gives an empty name and changes nothing.
        if (nombre.isEmpty()) return;
        SetTexto(QStringLiteral("RutaImagen"), nombre.trimmed());
        AsignarFoto(nombre.trimmed());
    } catch (const ProgramError&) {
        // ends silently
    }
}

void ArtAlta::CmdPegar_Click()
{
    const QString archivo =
        ArchivoTemporal(ModImagenesArticulo::NormalizarNombreImagen(ModImagenesArticulo::NombreArchivoCodigo(
            TxtFields[iIdArticulo].Texto.trimmed())));
    const QImage pegada = Portapapeles ? Portapapeles() : QImage();
    if (pegada.isNull()) {
        lblMensaje = CajaImagenArticulo::SinImagenEnPortapapeles();
        return;
    }
    imglogo = pegada;
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    // When the file cannot be written, RutaImagen keeps its earlier value and does not point to a
    // picture that is not there.
    if (!imglogo.save(archivo, "JPG")) {
        lblMensaje = QStringLiteral("No se pudo guardar la imagen pegada en ") + Paths::NativePath(archivo);
        return;
    }
    lblMensaje.clear();
    SetTexto(QStringLiteral("RutaImagen"), archivo);
    // Read back from the file, so the operator sees the picture as JPEG stored it.
    imglogo = QImage(archivo);
    Escalar_Imagen(imglogo);
}

void ArtAlta::CmdQuitar1_Click()
{
    // There is nothing to remove only if all three are empty. A stored path whose file could not
    // be shown still counts, so it can be cleared.
    if (imglogo.isNull() && PicLogoPicture.isNull() && Texto(QStringLiteral("RutaImagen")).trimmed().isEmpty()) {
        lblMensaje = CajaImagenArticulo::SinImagenPara(QStringLiteral("quitar"));
        return;
    }
    lblMensaje = QStringLiteral("Imagen quitada.");
    imglogo = QImage();
    PicLogoPicture = PicLogoDibujo = QImage();
    // Only the path in the field is emptied; the picture file stays on disk.
    SetTexto(QStringLiteral("RutaImagen"), QString());
}
