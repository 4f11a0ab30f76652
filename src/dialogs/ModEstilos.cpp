/*
 * Restyles a whole window in one pass: AplicarEstilo settles a style number from the INI or its
 * argument, turns it into a palette and a toolbar theme, and hands the child controls to the rule
 * for their kind. The number stays in g_estiloActual, so a later window whose INI read fails still
 * has one. The order counts: the form gets its base palette first, because some rules read colours
 * a control inherits; captions are widened last, because fonts and button sheets change the width
 * they need. The FRMMDI form skips the per-control rules but gets its background, toolbar theme
 * and caption step.
 */
#include "ModEstilos.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "ExtForm.h"
#include "ModBarraEstado.h"
#include "ModGlobal.h"
#include "Paths.h"

namespace ModEstilos {

namespace {
int g_estiloActual = 0;

const QColor Verde(46, 160, 67);
const QColor Rojo(196, 57, 57);
constexpr float ProporcionAcento = 0.55f;

// Rounds to the nearest integer, ties to even (the platform's integer conversion).
long RedondeaPar(double v) { return long(std::nearbyint(v)); }

bool Iguales(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Works on a copy, since the palette a widget returns can't be changed in place. This setColor
// overload writes the active, inactive and disabled groups alike, so a disabled control gets the
// same colour.
void PonColor(QWidget* w, QPalette::ColorRole rol, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(rol, c);
    w->setPalette(p);
}

// Gathers several roles into one setPalette call, so the widget goes through one palette change
// instead of one per colour.
void PonColores(QWidget* w, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> colores)
{
    QPalette p = w->palette();
    for (const auto& [rol, c] : colores)
        p.setColor(rol, c);
    w->setPalette(p);
}

QString Css(const QColor& c) { return c.name(QColor::HexRgb); }

const QStringList& TiposConFuente()
{
    static const QStringList t = {"CommandButton", "Label", "TextBox", "CheckBox", "OptionButton", "ComboBox",
                                  "ListBox", "SSTab", "ListView", "MSFlexGrid", "Frame"};
    return t;
}

// Leaves alone Marlett, whose letters draw as symbols, and text above 12 points. With an INI size
// of 9, a 12-point label becomes 9 points, while a 14-point one keeps both family and size.
void ReglaFuente(QWidget* c, const QString& tipo, const EstiloIni& ini, bool fuenteLeida)
{
    if (!fuenteLeida || !TiposConFuente().contains(tipo, Qt::CaseInsensitive))
        return;
    QFont f = c->font();
    if (f.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0)
        return;
    // A font given in pixels has no point size; it counts as small.
    if (f.pointSizeF() > 12)
        return;
    f.setFamily(ini.Font);
    // A size of 0 also stands for a key that could not be read; then only the family changes.
    if (ini.FontSize > 0)
        f.setPointSizeF(ini.FontSize);
    c->setFont(f);
}

// Text that is not pure white takes the style's colour and loses its own fill. White text is
// handled apart, since on a light form it can't be read without a dark fill behind it.
void ReglaEtiqueta(QLabel* l, const Paleta& p)
{
    const QString n = l->objectName();
    if (Iguales(n, "LblDescAux") || Iguales(n, "LblTotal") || Iguales(n, "LblVuelto"))
        return;
    const QColor texto = l->palette().color(l->foregroundRole());
    if (texto.rgb() != qRgb(255, 255, 255)) {
        PonColor(l, QPalette::WindowText, p.Texto);
        l->setAutoFillBackground(false);
    } else if (l->autoFillBackground()) {
        // The fill stays and only the text is chosen again: a fill of (0, 0, 128) has luminance
        // 14.6 and gets white, one of (255, 255, 225) has 251.6 and gets black.
        const QColor fondo = l->palette().color(l->backgroundRole());
        PonColor(l, QPalette::WindowText, EsColorOscuro(fondo) ? Qt::white : Qt::black);
    } else {
        PonColores(l, {{QPalette::Window, Qt::black}, {QPalette::WindowText, Qt::white}});
        l->setAutoFillBackground(true);
    }
}

void ReglaBoton(QPushButton* b, const Paleta& p, bool plano)
{
    // Without the flat look only the caption colour changes; the tints by TipoBoton are not used.
    if (!plano) {
        PonColor(b, QPalette::ButtonText, p.TextoBoton);
        return;
    }
    QColor cara = p.FondoBoton;
    switch (TipoBoton(b)) {
    case 1: cara = MezclaColor(p.FondoBoton, Verde, ProporcionAcento); break;
    case 2: cara = MezclaColor(p.FondoBoton, Rojo, ProporcionAcento); break;
    default: break;
    }
    // Chosen from the tinted face, because a tint can change which text is readable. In style 4 a
    // confirm button mixes (218, 221, 224) with the green into (123, 187, 138), whose luminance of
    // about 162 asks for black.
    const QColor texto = EsColorOscuro(cara) ? QColor(Qt::white) : QColor(Qt::black);
    PonColores(b, {{QPalette::Button, cara}, {QPalette::ButtonText, texto}});
    // The sheet below takes its colours by position: %3, the darkened face, is both the border and
    // the pressed face, so the arguments must keep their order.
    b->setProperty("Plano", true);
    // The flat look: a button that paints its own face colour.
    b->setStyleSheet(QStringLiteral("QPushButton{background-color:%1;color:%2;border:1px solid %3;"
                                    "border-radius:3px;padding:3px 10px;}"
                                    "QPushButton:hover{background-color:%4;}"
                                    "QPushButton:pressed{background-color:%3;}"
                                    "QPushButton:focus{border:1px solid %5;}"
                                    "QPushButton:disabled{color:%6;}")
                         .arg(Css(cara), Css(texto), Css(cara.darker(130)), Css(cara.lighter(108)),
                              Css(cara.darker(190)), Css(MezclaColor(cara, texto, 0.4f))));
}

} // namespace

int gEstiloActual() { return g_estiloActual; }
void ResetEstilos() { g_estiloActual = 0; }

// A tie goes to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
int EstiloDeTexto(const QString& Texto)
{
    return int(RedondeaPar(Rt::Val(Texto)));
}

// Each key has its own try block, so a failing one leaves the others usable. Each failure leaves
// its own mark for AplicarEstilo: an empty family, a size of 0, or StylesLeido still false.
EstiloIni LeeEstiloIni()
{
    // Three keys of one file: its folder is listed once for the three.
    const Paths::ListadosCompartidos listados;
    EstiloIni r;
    // With ANA and VENTAS as the two names, the font is looked up in section ANA_VENTASFont: the
    // names are upper-cased, the suffix is not.
    const QString prefijo = ExtSistema().UsuarioEquipo().toUpper() + QLatin1Char('_') + ModGlobal::gDB().gDBName.toUpper();
    const QString archivo = QStringLiteral("zm400qt.ini");
    try {
        r.Font = ExtIni().LeeIni(archivo, prefijo + QStringLiteral("Font"), QStringLiteral("Font"),
                                    QStringLiteral("Segoe UI")).trimmed();
    } catch (...) {
        r.Font.clear();
    }
    try {
        r.FontSize = Rt::Val(ExtIni().LeeIni(archivo, prefijo + QStringLiteral("FontSize"),
                                                        QStringLiteral("FontSize"), QStringLiteral("9"))
                                         .trimmed());
    } catch (...) {
        r.FontSize = 0;
    }
    try {
        const double v = Rt::Val(ExtIni().LeeIni(archivo, prefijo + QStringLiteral("Styles"),
                                                            QStringLiteral("Styles"), QStringLiteral("4"))
                                             .trimmed());
        // The style number is a 16-bit integer; a value beyond it fails like an unreadable key.
        if (std::fabs(v) <= 32767.5) {
            // Number and flag are set together. A caller must check StylesLeido before using
            // Styles, whose default of 4 otherwise looks like a value that was read.
            r.Styles = int(RedondeaPar(v));
            r.StylesLeido = true;
        }
    } catch (...) {
    }
    return r;
}

// Themes run one ahead of styles. An unknown number such as 7 gets theme 2, the one of style 1,
// while PaletaSegunEstilo gives it a separate light palette.
int TemaSegunEstilo(int Estilo)
{
    switch (Estilo) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

// The lists fill Paleta by position, so they must follow the order of its fields. All nine are
// QColor, and a swapped pair would still compile.
Paleta PaletaSegunEstilo(int Estilo, bool VentanaMdi)
{
    using C = QColor;
    switch (Estilo) {
    case 0:
        return {C(239, 245, 250), C(214, 228, 240), C(255, 255, 255), C(34, 48, 62), C(78, 94, 110),
                C(216, 229, 242), C(28, 44, 60), C(210, 222, 234), C(184, 202, 218)};
    case 1:
        if (VentanaMdi)
            return {C(38, 40, 42), C(52, 54, 58), C(47, 50, 54), C(238, 238, 238), C(190, 194, 198),
                    C(64, 67, 72), C(245, 245, 245), C(70, 74, 80), C(88, 92, 98)};
        return {C(205, 208, 211), C(184, 188, 192), C(242, 243, 244), C(0, 0, 0), C(20, 20, 20),
                C(218, 220, 222), C(0, 0, 0), C(198, 202, 206), C(170, 176, 182)};
    case 2:
        return {C(242, 241, 225), C(220, 218, 200), C(255, 255, 244), C(58, 56, 46), C(95, 92, 76),
                C(224, 221, 205), C(54, 52, 42), C(212, 208, 188), C(188, 184, 164)};
    case 3:
        return {C(238, 238, 244), C(222, 222, 232), C(255, 255, 255), C(48, 48, 62), C(86, 86, 104),
                C(220, 220, 232), C(42, 42, 56), C(210, 210, 222), C(188, 188, 206)};
    case 4:
        return {C(235, 236, 238), C(218, 220, 222), C(255, 255, 255), C(42, 44, 46), C(88, 90, 92),
                C(218, 221, 224), C(36, 38, 40), C(210, 212, 214), C(188, 192, 196)};
    default:
        return {C(244, 245, 247), C(232, 235, 239), C(255, 255, 255), C(38, 42, 46), C(86, 90, 96),
                C(224, 229, 234), C(34, 38, 42), C(214, 219, 224), C(190, 198, 206)};
    }
}

// Looks at no more than 15 ancestors and stops at the first window. That test comes before the
// cast, so a tab control that is itself a window does not count.
bool EstaEnSSTab(const QWidget* Control)
{
    const QWidget* c = Control ? Control->parentWidget() : nullptr;
    for (int i = 0; i < 15; ++i) {
        if (!c || c->isWindow())
            return false;
        if (qobject_cast<const QTabWidget*>(c))
            return true;
        c = c->parentWidget();
    }
    return false;
}

// The first match wins: the Cancel property, then the default button, then the caption. A default
// button captioned "Cancelar" is therefore 1 unless it has the property set.
int TipoBoton(const QAbstractButton* BotonEvaluado)
{
    if (!BotonEvaluado)
        return 0;
    if (BotonEvaluado->property(ControlProp::Cancel).toBool())
        return 2;
    if (auto* pb = qobject_cast<const QPushButton*>(BotonEvaluado); pb && pb->isDefault())
        return 1;
    const QString t = BotonEvaluado->text().toUpper();
    // The words are searched for anywhere in the caption, the confirm list first: "Guardar y
    // salir" holds GUARDAR and returns 1 before SALIR is tried.
    for (const char* w : {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"})
        if (t.contains(QLatin1String(w)))
            return 1;
    for (const char* w : {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"})
        if (t.contains(QLatin1String(w)))
            return 2;
    return 0;
}

// Moves each channel from ColorA (share 0) towards ColorB (share 1); a share outside that range is
// held to 0..255 per channel. Alpha is not mixed, and the result is opaque.
QColor MezclaColor(const QColor& ColorA, const QColor& ColorB, float Proporcion)
{
    const double p = Proporcion;
    const auto canal = [p](int a, int b) { return int(qBound(0L, RedondeaPar(a + p * (b - a)), 255L)); };
    return QColor(canal(ColorA.red(), ColorB.red()), canal(ColorA.green(), ColorB.green()),
                  canal(ColorA.blue(), ColorB.blue()));
}

// Green weighs most and blue least, as in perceived brightness. The plain green (46, 160, 67)
// gives 115.3 and counts as dark; exactly 140 counts as light.
bool EsColorOscuro(const QColor& Color)
{
    const float lum = float(0.299 * Color.red() + 0.587 * Color.green() + 0.114 * Color.blue());
    return lum < 140.0f;
}

// Red sits in the lowest byte, the reverse of Qt's own packing: 33023 is 255 + 256 * 128 and gives
// (255, 128, 0). Bits above the third byte are dropped.
QColor ColorDesdeVB(long Color) { return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF)); }
// Alpha is not packed, so a colour converted there and back comes out opaque.
long ColorAVB(const QColor& Color) { return Color.red() + 256L * Color.green() + 65536L * Color.blue(); }

// Reads the same standard palette that AplicarEstilo uses as the form's base, so the two agree
// whatever palette the application has.
QColor CaraBoton() { return QApplication::style()->standardPalette().color(QPalette::Button); }

void EstilaGrilla(QTableView* Grilla, const Paleta& P)
{
    // In style 4 the alternate rows come out as (236, 238, 238): the midpoints between 255 and
    // 218, 220 and 222 are 236.5, 237.5 and 238.5, and ties go to the even number.
    PonColores(Grilla, {{QPalette::Base, P.FondoEntrada}, {QPalette::AlternateBase, MezclaColor(P.FondoEntrada, P.FondoFijo, 0.5f)},
                        {QPalette::Text, P.Texto}, {QPalette::WindowText, P.Texto}});
    for (QHeaderView* h : {Grilla->horizontalHeader(), Grilla->verticalHeader()})
        PonColores(h, {{QPalette::Button, P.FondoFijo}, {QPalette::Window, P.FondoFijo},
                       {QPalette::ButtonText, P.Texto}, {QPalette::WindowText, P.Texto}});
    Grilla->setProperty("LineaGrilla", P.LineaGrilla);
    Grilla->setProperty("LineaGrillaFija", P.LineaGrillaFija);
    // Replaces any sheet the grid had. Sections draw only their right and bottom lines, so
    // neighbours do not double them.
    Grilla->setStyleSheet(QStringLiteral("QTableView{gridline-color:%1;}"
                                         "QHeaderView::section{background-color:%2;color:%3;border:0px;"
                                         "border-right:1px solid %4;border-bottom:1px solid %4;padding:2px 4px;}"
                                         "QTableCornerButton::section{background-color:%2;border:0px;"
                                         "border-right:1px solid %4;border-bottom:1px solid %4;}")
                              .arg(Css(P.LineaGrilla), Css(P.FondoFijo), Css(P.Texto), Css(P.LineaGrillaFija)));
}

namespace {

// A caption the control cuts (its text wider than the control under the form's font) grows
// sideways into free room: to the right, or to the left for a right-aligned label, never over
// another control of its line nor past its container's edge. Controls placed by a layout are the
// layout's to size.
void AjustaRotulos(const QWidgetList& controles)
{
    // Geometry is read afresh for each control, so one that has already grown limits those handled
    // after it.
    for (QWidget* c : controles) {
        auto* l = qobject_cast<QLabel*>(c);
        const bool boton = qobject_cast<QPushButton*>(c) || qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c);
        // A wrapping label is left out because it can break its text into lines instead of needing
        // more width.
        if (!boton && !(l && !l->wordWrap() && !l->text().isEmpty())) continue;
        QWidget* padre = c->parentWidget();
        if (!padre || (padre->layout() && padre->layout()->indexOf(c) >= 0)) continue;
        // Polishing first lets sizeHint count the font and style sheet the rules have just set,
        // even on a form that has not been shown.
        c->ensurePolished();
        const int falta = c->sizeHint().width() - c->width();
        if (falta <= 0) continue;
        const QRect g = c->geometry();
        // izquierda is the first x the control may take and derecha the first it may not; both
        // start at the container's edges.
        int izquierda = 0, derecha = padre->width();
        for (QObject* o : padre->children()) {
            auto* h = qobject_cast<QWidget*>(o);
            // isHidden and not !isVisible: while the form is not yet shown its children are not
            // visible, but they still occupy their place.
            if (!h || h == c || h->isWindow() || h->isHidden()) continue;
            const QRect r = h->geometry();
            // Only neighbours that share at least one pixel row limit the growth.
            if (r.bottom() < g.top() || r.top() > g.bottom()) continue;
            if (r.right() < g.left()) izquierda = std::max(izquierda, r.right() + 2);
            else if (r.left() > g.right()) derecha = std::min(derecha, r.left() - 2);
        }
        // QRect::right() is the last pixel inside, hence the - 1. A control at x 10, 60 wide and
        // 20 short, beside a neighbour at x 85, has 83 - 69 - 1 = 13 free on the right; the other
        // 7 come from the left, and it ends at x 3, 80 wide.
        const int libreDerecha = std::max(0, derecha - g.right() - 1);
        const int libreIzquierda = std::max(0, g.left() - izquierda);
        // A right-aligned label keeps its right edge by its field; anything else keeps its left.
        int aDerecha, aIzquierda;
        if (l && (l->alignment() & Qt::AlignRight)) {
            aIzquierda = std::min(falta, libreIzquierda);
            aDerecha = std::min(falta - aIzquierda, libreDerecha);
        } else {
            aDerecha = std::min(falta, libreDerecha);
            aIzquierda = std::min(falta - aDerecha, libreIzquierda);
        }
        if (aDerecha + aIzquierda > 0)
            c->setGeometry(g.left() - aIzquierda, g.top(), g.width() + aIzquierda + aDerecha, g.height());
    }
}

} // namespace

void AplicarEstilo(QWidget* Formulario, bool Plano, int Estilo)
{
    if (!Formulario)
        return;
    // 1. The operator's INI values; a failed read of the style keeps the previous number.
    const EstiloIni ini = LeeEstiloIni();
    if (ini.StylesLeido)
        g_estiloActual = ini.Styles;
    // An explicit style wins over the INI and, being stored, also serves later calls whose read
    // fails.
    if (Estilo >= 0)
        g_estiloActual = Estilo;
    // An empty family switches off the whole font rule, size included.
    const bool fuenteLeida = !ini.Font.isEmpty();
    // 2, 3. Theme and palette.
    const int tema = TemaSegunEstilo(g_estiloActual);
    const QString nombre = NombreFormulario(Formulario);
    const bool mdi = Iguales(nombre, "FRMMDI");
    const Paleta p = PaletaSegunEstilo(g_estiloActual, mdi);
    // 4. Lets pending window events run on every form load.
    ModBarraEstado::MuestraEstadoInicio(QStringLiteral("Aplicando estilo liviano..."), true);
    // 5. The style fixes every colour of the form: what its rules leave is the style's standard
    // (light) palette, never the desktop's, so that a dark desktop scheme does not mix its light
    // texts and dark fields with the style's colours. Colours the form itself set stay.
    const QPalette estandar = QApplication::style()->standardPalette();
    // resolve keeps the roles the form has set and fills the others from the standard palette.
    Formulario->setPalette(Formulario->testAttribute(Qt::WA_SetPalette) ? Formulario->palette().resolve(estandar)
                                                                         : estandar);
    // Must come after the base palette, which could otherwise overwrite it.
    PonColor(Formulario, QPalette::Window, p.Fondo);
    Formulario->setAutoFillBackground(true);
    Formulario->setProperty("EstiloAplicado", g_estiloActual);

    const QWidgetList controles = FormControls(Formulario);
    // 6. Font rule, then colour rule by control type. The suite's configuration editor keeps its fonts.
    const bool reglaFuente =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().compare(QLatin1String("Cortalf"),
                                                                                      Qt::CaseInsensitive) != 0;
    if (!mdi) {
        for (QWidget* c : controles) {
            const QString tipo = TipoControl(c);
            if (reglaFuente)
                ReglaFuente(c, tipo, ini, fuenteLeida);
            if (auto* l = qobject_cast<QLabel*>(c)) {
                ReglaEtiqueta(l, p);
            } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
                // Inside a tab control the frame takes the colour the tab control itself gets
                // below; the form's background would show there as a patch.
                PonColores(g, {{QPalette::Window, EstaEnSSTab(g) ? CaraBoton() : p.Fondo},
                               {QPalette::WindowText, p.TextoMarco}});
            } else if (tipo == QLatin1String("TextBox")) {
                if (c->palette().color(QPalette::Base).rgb() != qRgb(255, 255, 255))
                    PonColores(c, {{QPalette::Base, p.FondoEntrada}, {QPalette::Text, p.Texto}});
                if (Plano) {
                    c->setProperty("Plano", true);
                    if (auto* le = qobject_cast<QLineEdit*>(c))
                        le->setFrame(true);
                }
            } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
                PonColores(cb, {{QPalette::Base, p.FondoEntrada}, {QPalette::Button, p.FondoEntrada},
                                {QPalette::Text, p.Texto}, {QPalette::ButtonText, p.Texto}});
                if (Plano)
                    cb->setProperty("Plano", true);
            } else if (tipo == QLatin1String("ListBox") || tipo == QLatin1String("ListView")) {
                // Chosen by type name ahead of the grid test, so a QTableView that TipoControl
                // calls ListView gets these colours and never reaches EstilaGrilla.
                PonColores(c, {{QPalette::Base, p.FondoEntrada}, {QPalette::Text, p.Texto}});
            } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
                PonColores(c, {{QPalette::Window, EstaEnSSTab(c) ? CaraBoton() : p.Fondo},
                               {QPalette::WindowText, p.Texto}, {QPalette::ButtonText, p.Texto}});
            } else if (auto* b = qobject_cast<QPushButton*>(c)) {
                ReglaBoton(b, p, Plano);
            } else if (auto* t = qobject_cast<QTabWidget*>(c)) {
                PonColores(t, {{QPalette::Window, CaraBoton()}, {QPalette::Button, CaraBoton()},
                               {QPalette::WindowText, p.Texto}, {QPalette::ButtonText, p.Texto}});
            } else if (auto* g2 = qobject_cast<QTableView*>(c)) {
                EstilaGrilla(g2, p);
            }
        }
    }
    // 7. Every toolbar on the form takes the theme, the MDI main window's included.
    for (QWidget* c : controles) {
        // className() includes any namespace, so only what follows the last colon is kept. Without
        // a colon lastIndexOf gives -1 and the whole name stays.
        QString cls = QString::fromLatin1(c->metaObject()->className());
        cls = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
        if (Iguales(cls, "UtilVek") || Iguales(cls, "UtilVekBar")) {
            // The bar is laid out once, after both: the theme's own style is replaced at once.
            const bool lote = QMetaObject::invokeMethod(c, "BeginUpdate", Qt::DirectConnection);
            c->setProperty("Theme", tema);
            QMetaObject::invokeMethod(c, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(int, tema));
            // Runs only if BeginUpdate was found and called, so the pair stays balanced for a bar
            // that lacks it.
            if (lote) QMetaObject::invokeMethod(c, "EndUpdate", Qt::DirectConnection);
        }
    }
    // 8. No caption cut under the form's font.
    AjustaRotulos(controles);
}

} // namespace ModEstilos
