/*
 * Builds the quotation dialog by hand and runs its commands through one cycle: a toolbar click,
 * Enter or a function key first copies the field texts into m_estado, then the state acts, then
 * Refresca writes its answer back to the controls. The state reaches the window the other way
 * through four callbacks set in the constructor. Controls and state are matched by field index,
 * description index and result label name, so those three must agree on both sides. The controls
 * are built once, while Form_Load runs at each opening. m_refrescando keeps the focus changes a
 * refresh causes from reaching the state.
 */
#include "FrmCotizar.h"

#include <QCloseEvent>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "UtilVek.h"

namespace {

// Makes a read-only result box owned by padre. Totals get a green on black style sheet, the other
// results a plain frame.
QLabel* Resultado(QWidget* padre, const QString& nombre, bool total)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    if (total)
        l->setStyleSheet(QStringLiteral("QLabel { color: rgb(128,255,128); background: black; font-weight: bold; }"));
    else
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

// Turns the configured colour into the "#rrggbb" text a style sheet takes. Red is the lowest byte
// and blue the third: 65535 (0x00FFFF) gives red 255, green 255, blue 0, so "#ffff00". The masks
// drop whatever the top byte holds.
QString ColorFondo()
{
    const qint32 c = ModCfgMasUsadas::gColorFondo;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)).name();
}

} // namespace

// The controls are built before the callbacks are set, because the callbacks use TxtFields. They
// capture this, which is sound as m_estado is a member and ends with the window.
FrmCotizar::FrmCotizar(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCotizar"));
    setWindowTitle(QStringLiteral("Cotizar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    construye();

    m_estado.SeleccionaCampo = [this](int i) {
        QLineEdit* t = TxtFields.value(i);
        if (!t) return;
        // The refresh comes first: a field the state has just enabled or shown can take the focus
        // only once the control is too, and the selection below must measure the new text.
        Refresca();
        t->setFocus();
        // Taking the focus may already have selected the text without its outer blanks (see
        // eventFilter); this widens the selection to all of it, 4 characters for "AB  " instead of
        // 2.
        t->setSelection(0, t->text().size());
    };
    m_estado.SeleccionaTexto = [this](int i) {
        if (QLineEdit* t = TxtFields.value(i)) t->setSelection(0, t->text().trimmed().size());
    };
    m_estado.PasaFoco = [this](int i) { pasaFoco(i); };
    m_estado.ElegirFecha = [this](QString& fecha) {
        // A parentless edit box serves only to carry the date to the picker and back. When the
        // picker returns false, fecha keeps its value.
        QLineEdit caja;
        caja.setText(fecha);
        if (!gExtUtil().ElegirFecha(&caja)) return false;
        fecha = caja.text();
        return true;
    };
}

FrmCotizar::~FrmCotizar() = default;

FrmCotizar* FrmCotizar::Abrir(QWidget* parent)
{
    // The pointer clears itself if a parent destroys the window, and the next call then builds a
    // new one. The parent argument counts only in the call that creates the window.
    static QPointer<FrmCotizar> instancia;
    if (!instancia) instancia = new FrmCotizar(parent);
    // Loads on every call, even with the window already open, and before show so that it appears
    // already filled.
    instancia->Form_Load();
    instancia->show();
    return instancia;
}

// Creates all the fields first, in index order, then places them by column name. Adding a field to
// a layout also moves it from the dialog to the panel that owns the layout.
void FrmCotizar::construye()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(2, 2, 2, 2);

    UtilVek1 = new UtilVek(this);
    UtilVek1->setObjectName(QStringLiteral("UtilVek1"));
    for (const char* k : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        UtilVek1->SetItemVisible(QString::fromLatin1(k), true);
    for (const char* k : {"PLANILLA", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "CAJA", "UNIDADNEGOCIO", "IMPORTAR",
                          "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES", "CAMBIAR", "CHANGE", "CAUS"})
        UtilVek1->SetItemVisible(QString::fromLatin1(k), false);
    UtilVek1->setItemHeight(600);
    UtilVek1->setEstilo(1);
    UtilVek1->setTheme(1);
    UtilVek1->setNormalBackColor(13404768);
    UtilVek1->setActiveBackColor(11161108);
    // The height is written in twips and divided to give the pixels Qt expects.
    UtilVek1->setMinimumHeight(1095 / TwipsPorPixel);
    connect(UtilVek1, &UtilVek::click, this, &FrmCotizar::UtilVek1_click);
    raiz->addWidget(UtilVek1);

    // The entry fields, bound to their columns.
    TxtFields.resize(Cotizacion::CantidadCampos);
    ControlArray arreglo;
    for (int i = 0; i < Cotizacion::CantidadCampos; ++i) {
        auto* t = new QLineEdit(this);
        AgregaAlArreglo(arreglo, t, QStringLiteral("TxtFields"), m_estado.TxtFields[i].DataField);
        SetTag(t, m_estado.TxtFields[i].Tag);
        t->installEventFilter(this);
        // textEdited reports the user's typing but not setText, so the texts Refresca writes do
        // not come back through here.
        connect(t, &QLineEdit::textEdited, this, [this, i](const QString& s) { m_estado.TxtFields[i].Texto = s; });
        TxtFields[i] = t;
    }
    // The name must be a column the state knows, since the index found is used without a check.
    const auto campo = [this](const char* dataField) { return TxtFields[m_estado.IndiceCampo(QString::fromLatin1(dataField))]; };
    const auto desc = [this](QWidget* padre, int i) {
        auto* l = new QLabel(QStringLiteral("..."), padre);
        l->setObjectName(QStringLiteral("lblDesc"));
        l->setProperty(ControlProp::Index, i);
        SetTag(l, QStringLiteral("Descripcion"));
        l->setMinimumWidth(160);
        // The index is the state's own description number, which Refresca uses to fetch the
        // caption. It does not follow the order on screen.
        lblDesc[i] = l;
        return l;
    };
    const auto res = [this](QWidget* padre, const QString& nombre, bool total = false) {
        QLabel* l = Resultado(padre, nombre, total);
        // The name is also the key Refresca passes to m_estado.Caption, so renaming a label here
        // means renaming it in the state. A name used twice would leave the first label without
        // updates.
        Resultados[nombre] = l;
        return l;
    };

    // Article data.
    auto* datos = new QGroupBox(QStringLiteral("Datos del Articulo a Generar"), this);
    auto* ld = new QGridLayout(datos);
    ld->addWidget(new QLabel(QStringLiteral("Codigo"), datos), 0, 0);
    ld->addWidget(campo("IdArticulo"), 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Fecha:"), datos), 0, 2);
    ld->addWidget(campo("Cot_Fecha"), 0, 3);
    ld->addWidget(new QLabel(QStringLiteral("Lista Origen:"), datos), 0, 4);
    ld->addWidget(campo("Cot_Lista"), 0, 5);
    ld->addWidget(new QLabel(QStringLiteral("Detalle"), datos), 1, 0);
    ld->addWidget(campo("Cot_Observaciones"), 1, 1, 1, 5);
    raiz->addWidget(datos);

    // Costs.
    auto* costos = new QGroupBox(this);
    auto* lc = new QHBoxLayout(costos);
    auto* medidas = new QFrame(costos);
    medidas->setAutoFillBackground(true);
    medidas->setStyleSheet(QStringLiteral("QFrame { background: rgb(192,255,192); }"));
    auto* lm = new QGridLayout(medidas);
    int fila = 0;
    for (const auto& [cap, df] : {std::pair{"Bolsas", "Cot_Bolsas"}, std::pair{"Ancho", "Cot_Ancho"},
                                  std::pair{"Largo", "Cot_Largo"}, std::pair{"Mic.", "Cot_Micrones"},
                                  std::pair{"P.Esp.", "Cot_PesoEsp"}}) {
        lm->addWidget(new QLabel(QString::fromLatin1(cap), medidas), fila, 0);
        lm->addWidget(campo(df), fila++, 1);
    }
    lm->addWidget(new QLabel(QStringLiteral("Metros"), medidas), fila, 0);
    lm->addWidget(res(medidas, QStringLiteral("lblMetros"), true), fila++, 1);
    lm->addWidget(new QLabel(QStringLiteral("Kilos"), medidas), fila, 0);
    lm->addWidget(res(medidas, QStringLiteral("lblKilos"), true), fila++, 1);
    // fila is now 7, one past the five measures and two totals, so this empty row takes the spare
    // height and keeps the others together at the top.
    lm->setRowStretch(fila, 1);
    lc->addWidget(medidas);

    auto* secciones = new QWidget(costos);
    auto* ls = new QGridLayout(secciones);
    fila = 0;
    // Lays out one cost line and moves to the next row. A negative d leaves out the description
    // and an empty val the unit value: "Caras " passes both, so it fills only columns 0, 1 and 4.
    const auto filaItem = [&](const QString& cap, const char* df, int d, const QString& val, const QString& tot) {
        ls->addWidget(new QLabel(cap, secciones), fila, 0);
        ls->addWidget(campo(df), fila, 1);
        if (d >= 0) ls->addWidget(desc(secciones, d), fila, 2);
        if (!val.isEmpty()) ls->addWidget(res(secciones, val), fila, 3);
        ls->addWidget(res(secciones, tot), fila, 4);
        ++fila;
    };
    filaItem(QStringLiteral("Material"), "Cot_Material", 6, QStringLiteral("lblValMat"), QStringLiteral("lblValMatT"));
    ls->addWidget(new QLabel(QStringLiteral("Color"), secciones), fila, 0);
    ls->addWidget(campo("Cot_Color"), fila, 1);
    {
        // This layout has no parent yet; addLayout below gives its label and field to secciones.
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("Porc. Color"), secciones));
        h->addWidget(campo("cot_ColorPor"));
        ls->addLayout(h, fila, 2);
    }
    ls->addWidget(campo("Cot_ColorValorKg"), fila, 3);
    ls->addWidget(res(secciones, QStringLiteral("lblValColT")), fila++, 4);
    filaItem(QString::fromUtf8("Extrusión"), "Cot_Extrusion", 5, QStringLiteral("lblValExt"), QStringLiteral("lblValExtt"));
    filaItem(QString::fromUtf8("Código"), "Cot_Otros1", 7, QStringLiteral("lblValOtros1"), QStringLiteral("lblValOtros1t"));
    filaItem(QString::fromUtf8("Código"), "Cot_Otros2", 8, QStringLiteral("lblValOtros2"), QStringLiteral("lblValOtros2t"));
    ls->addWidget(new QLabel(QStringLiteral("Material"), secciones), fila, 3);
    ls->addWidget(res(secciones, QStringLiteral("lblMaterial"), true), fila++, 4);

    filaItem(QString::fromUtf8("Impresión "), "Cot_CodImpresion", 11, QStringLiteral("lblValImp"), QStringLiteral("lblValImpt"));
    filaItem(QStringLiteral("Caras "), "Cot_Caras", -1, QString(), QStringLiteral("lblValCaras"));
    filaItem(QString::fromUtf8("Código"), "Cot_Otros3", 10, QStringLiteral("lblValOtros3"), QStringLiteral("lblValOtros3t"));
    filaItem(QString::fromUtf8("Código"), "Cot_Otros4", 9, QStringLiteral("lblValOtros4"), QStringLiteral("lblValOtros4t"));
    ls->addWidget(new QLabel(QString::fromUtf8("Impresión"), secciones), fila, 3);
    ls->addWidget(res(secciones, QString::fromUtf8("lblImpresión"), true), fila++, 4);

    auto* cabecera = new QLabel(QStringLiteral("  CODIGO          DESCRIPCION                                       CANTIDAD  PRECIO          TOTAL"),
                                secciones);
    cabecera->setStyleSheet(QStringLiteral("QLabel { background: rgb(192,255,192); }"));
    ls->addWidget(cabecera, fila++, 0, 1, 6);
    // Each row pairs a code and a quantity with description d and the number n in its label names:
    // n = 5 gives "LblValOtros5" and "LblValOtros5t".
    const struct {
        const char* codigo;
        const char* cantidad;
        int d;
        int n;
    } otros[] = {{"Cot_Otros5", "Cot_Cant5", 14, 5}, {"Cot_Otros6", "Cot_Cant6", 13, 6}, {"Cot_Otros7", "Cot_Cant7", 12, 7}};
    for (const auto& o : otros) {
        ls->addWidget(campo(o.codigo), fila, 1);
        ls->addWidget(desc(secciones, o.d), fila, 2);
        ls->addWidget(campo(o.cantidad), fila, 3);
        ls->addWidget(res(secciones, QStringLiteral("LblValOtros%1").arg(o.n)), fila, 4);
        ls->addWidget(res(secciones, QStringLiteral("LblValOtros%1t").arg(o.n)), fila++, 5);
    }
    ls->addWidget(new QLabel(QStringLiteral("Otros"), secciones), fila, 4);
    ls->addWidget(res(secciones, QStringLiteral("LblTotOtros"), true), fila++, 5);

    auto* linea = new QFrame(secciones);
    linea->setFrameShape(QFrame::HLine);
    ls->addWidget(linea, fila++, 0, 1, 6);
    ls->addWidget(new QLabel(QStringLiteral("% Recargo"), secciones), fila, 0);
    ls->addWidget(campo("Cot_PorRecargo"), fila, 1);
    ls->addWidget(new QLabel(QStringLiteral("Costo: "), secciones), fila, 2);
    ls->addWidget(res(secciones, QStringLiteral("lblCosto"), true), fila++, 3);
    ls->addWidget(new QLabel(QStringLiteral("% Utilidad"), secciones), fila, 0);
    ls->addWidget(campo("Cot_porutilidad"), fila, 1);
    ls->addWidget(new QLabel(QStringLiteral("Total"), secciones), fila, 2);
    ls->addWidget(res(secciones, QStringLiteral("LblTotFinal"), true), fila++, 3);
    lc->addWidget(secciones, 1);

    // The work fields: the record keeps the costing's prices and totals in them.
    auto* trabajo = new QFrame(costos);
    trabajo->setObjectName(QStringLiteral("FrameTrabajo"));
    auto* lt = new QVBoxLayout(trabajo);
    // The 28 fields placed by name above are expected to be indexes 0 to 27. A column inserted
    // before 28 must move this start as well, or a field would be left without a layout or moved
    // out of its place.
    for (int i = 28; i < Cotizacion::CantidadCampos; ++i) lt->addWidget(TxtFields[i]);
    lc->addWidget(trabajo);
    raiz->addWidget(costos);

    // Runs once every field is registered in arreglo. The state's own lengths are applied after
    // it, so a positive MaxLength has the last word.
    gExtForm().InicializaControles(arreglo, m_estado.mTablaActiva, ModGlobal::gDB().gConnString);
    for (int i = 0; i < Cotizacion::CantidadCampos; ++i)
        if (m_estado.TxtFields[i].MaxLength > 0) TxtFields[i]->setMaxLength(m_estado.TxtFields[i].MaxLength);
}

// Refresca comes last so that the loaded texts and the enabled and visible flags are what the
// controls end up with, after the general preparation and the styling.
void FrmCotizar::Form_Load()
{
    gExtUtil().PreparaFormulario(this, 0);
    ModBarraEstado::AsignaIconoFormulario(this);
    m_estado.Form_Load();
    ModEstilos::AplicarEstilo(this, true);
    Refresca();
}

// Brings the state level with the screen before a command runs, including text that code put in a
// field without textEdited being raised.
void FrmCotizar::tomaTextos()
{
    for (int i = 0; i < TxtFields.size(); ++i) m_estado.TxtFields[i].Texto = TxtFields[i]->text();
}

void FrmCotizar::Refresca()
{
    // Disabling or hiding the focused field makes Qt move the focus; with this flag up,
    // eventFilter passes those events on without telling the state.
    m_refrescando = true;
    for (int i = 0; i < TxtFields.size(); ++i) {
        const Cotizacion::Campo& c = m_estado.TxtFields[i];
        QLineEdit* t = TxtFields[i];
        // Writing an equal text would still move the cursor to the end and drop the selection, so
        // unchanged fields are left alone.
        if (t->text() != c.Texto) t->setText(c.Texto);
        t->setEnabled(c.Enabled);
        t->setVisible(c.Visible);
        SetTag(t, c.Tag);
    }
    for (auto it = lblDesc.begin(); it != lblDesc.end(); ++it) it.value()->setText(m_estado.lblDesc.value(it.key()).Caption);
    for (auto it = Resultados.begin(); it != Resultados.end(); ++it) it.value()->setText(m_estado.Caption(it.key()));
    for (auto it = m_estado.ItemEnabled.begin(); it != m_estado.ItemEnabled.end(); ++it)
        UtilVek1->SetItemEnabled(it.key(), it.value());
    m_refrescando = false;
    // The state closes the window by clearing Visible. Hiding raises no close event, so
    // Form_Unload is not called from this path.
    if (!m_estado.Visible && isVisible()) hide();
}

// Moves to the first usable field after Index: from 3, with 4 disabled, it goes to 5. It does not
// wrap round, so with none left the focus stays where it is. The refresh comes first because the
// state may just have changed which fields are usable.
void FrmCotizar::pasaFoco(int Index)
{
    Refresca();
    for (int i = Index + 1; i < TxtFields.size(); ++i) {
        // isHidden tells only whether the field itself was hidden, so the search also works before
        // the window is shown.
        if (TxtFields[i]->isEnabled() && !TxtFields[i]->isHidden()) {
            TxtFields[i]->setFocus();
            return;
        }
    }
}

void FrmCotizar::UtilVek1_click(const QString& Key)
{
    tomaTextos();
    m_estado.UtilVek1_click(Key);
    Refresca();
}

bool FrmCotizar::eventFilter(QObject* o, QEvent* e)
{
    // Gives -1 for an object that is not one of the fields, and for a field still being created.
    const int i = TxtFields.indexOf(qobject_cast<QLineEdit*>(o));
    if (i < 0 || m_refrescando) return QDialog::eventFilter(o, e);
    QLineEdit* t = TxtFields[i];
    if (e->type() == QEvent::FocusIn) {
        m_estado.TxtFields_GotFocus(i);
        t->setSelection(0, t->text().trimmed().size());
        t->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(ColorFondo()));
        UtilVek1->SetItemEnabled(QStringLiteral("CONSULTAR"), m_estado.ItemEnabled.value(QStringLiteral("CONSULTAR")));
    } else if (e->type() == QEvent::FocusOut) {
        t->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; }"));
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tomaTextos();
            // Both Enter keys reach the state as 13. Returning true below stops the event here;
            // otherwise it would climb to keyPressEvent and be handled a second time.
            m_estado.TxtFields_KeyDown(i, 13, 0);
            Refresca();
            return true;
        }
        if (k->key() == Qt::Key_F11 || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) ||
            k->key() == Qt::Key_Escape) {
            // Handled directly and then consumed, so that the key is processed once and the field
            // never acts on it.
            keyPressEvent(k);
            return true;
        }
        // A key with Ctrl or Alt is a command (a paste), never a character for the filter.
        if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32 &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Only codes from 32 up get here, so Backspace (8) and Tab (9) skip the filter. The
            // filter answers through ascii: 0 drops the key, the same code lets the field type it,
            // another code is typed in its place.
            const int original = k->text().at(0).unicode();
            int ascii = original;
            gExtForm().FiltraTecla(t, ascii);
            if (ascii == 0) return true;
            if (ascii != original) { // the filter's character, a "." turned into the decimal mark
                // insert replaces any selected text, just as typing the character would.
                t->insert(QString(QChar(ascii)));
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// The state sees the key first and the toolbar last, once Refresca has set which buttons are
// enabled. QDialog's own handler is not called, so Escape does not close the dialog by itself.
void FrmCotizar::keyPressEvent(QKeyEvent* e)
{
    tomaTextos();
    int codigo = UtilVek::VirtualKey(e->key());
    if (e->key() == Qt::Key_F11) codigo = 122;
    m_estado.Form_KeyDown(codigo, 0);
    Refresca();
    UtilVek1->KeyAnalisis(codigo);
    e->accept();
}

// Closing only hides the window, as nothing asks for its deletion on close; the next Abrir loads
// the same instance again.
void FrmCotizar::closeEvent(QCloseEvent* e)
{
    m_estado.Form_Unload();
    QDialog::closeEvent(e);
}
