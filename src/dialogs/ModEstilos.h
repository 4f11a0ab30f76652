#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QTableView;
class QWidget;

// The visual style every window applies when it loads: font, palette, button tints and the
// toolbar theme, from the operator's INI settings (zm400qt.ini, sections USER_DATABASE + key).
//
// Toolbars: a child whose class is UtilVek (or UtilVekBar) gets setProperty("Theme", n) and then
// QMetaObject::invokeMethod(bar, "ApplyColorStyle", int n), between its BeginUpdate and EndUpdate when
// it has them (laid out once); the control declares Q_PROPERTY(int Theme ...), Q_INVOKABLE void
// ApplyColorStyle(int) and Q_INVOKABLE BeginUpdate()/EndUpdate().
namespace ModEstilos {

struct Paleta {
    QColor Fondo;           // form background; frames, check boxes, option buttons
    QColor FondoFijo;       // fixed (header) cells of grids
    QColor FondoEntrada;    // text boxes, combos, lists, grids
    QColor Texto;           // text of labels and entry controls
    QColor TextoMarco;      // caption of frames
    QColor FondoBoton;      // face of flat buttons, base of their tints
    QColor TextoBoton;      // button text when the flat look is off
    QColor LineaGrilla;     // grid lines
    QColor LineaGrillaFija; // grid lines of the fixed cells
};

// What the INI gave for the operator and database of the session.
struct EstiloIni {
    QString Font = QStringLiteral("Segoe UI");
    double FontSize = 9;
    int Styles = 4;
    bool StylesLeido = false; // false when the read failed (the previous style number stays)
};

// The style number of the last call (0 before the first).
int gEstiloActual();
void ResetEstilos(); // tests

void AplicarEstilo(QWidget* Formulario, bool Plano = true, int Estilo = -1);

bool EstaEnSSTab(const QWidget* Control);
// 2 cancel, 1 confirm, 0 neutral. Cancel: the button's dynamic property "Cancel"; Default: isDefault().
int TipoBoton(const QAbstractButton* BotonEvaluado);
QColor MezclaColor(const QColor& ColorA, const QColor& ColorB, float Proporcion);
bool EsColorOscuro(const QColor& Color);
int TemaSegunEstilo(int Estilo);

// The nine colours of a style number (style 1 has a dark variant for an MDI main window).
Paleta PaletaSegunEstilo(int Estilo, bool VentanaMdi = false);
// The INI values as AplicarEstilo reads them.
EstiloIni LeeEstiloIni();
// "Styles" text to a style number: the leading number rounded to even ties; no number reads 0.
int EstiloDeTexto(const QString& Texto);
// The grid rule, for a control that holds a grid of its own (the paged grid control).
void EstilaGrilla(QTableView* Grilla, const Paleta& P);

// Colour as the suite packs it: red + 256 * green + 65536 * blue.
QColor ColorDesdeVB(long Color);
long ColorAVB(const QColor& Color);
// The button-face colour of the system.
QColor CaraBoton();

} // namespace ModEstilos
