#pragma once

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidgetList>

class QLineEdit;
class QWidget;
class Recordset;

// A control array (TxtFields(i) ...): the widgets in index order. Each element carries the
// dynamic properties below; the array's name is the objectName every element shares.
using ControlArray = QVector<QWidget*>;

namespace ControlProp {
constexpr const char* DataField = "DataField"; // the table column the control shows
constexpr const char* Tag = "Tag";             // free text the forms use
constexpr const char* Index = "index";         // element index in its control array
constexpr const char* Cancel = "Cancel";       // the button that Esc presses
constexpr const char* Tabla = "Tabla";         // table the array was prepared for
} // namespace ControlProp

// The platform counts 15 twips per pixel whatever the display; stored sizes and positions are in twips.
constexpr int TwipsPorPixel = 15;
inline int PixelesATwips(int px) { return px * TwipsPorPixel; }
inline int TwipsAPixeles(int twips) { return twips / TwipsPorPixel; }

QString DataFieldOf(const QWidget* w);
void SetDataField(QWidget* w, const QString& dataField);
QString TagOf(const QWidget* w);
void SetTag(QWidget* w, const QString& tag);
// Index of the element in its control array, -1 for a control that is no element of one.
int ControlIndex(const QWidget* w);
bool EsElementoArreglo(const QWidget* w);
// Makes w element arr.size() of the array named `nombre`, bound to `dataField`.
QWidget* AgregaAlArreglo(ControlArray& arr, QWidget* w, const QString& nombre, const QString& dataField = QString());

// The form's name: its objectName, or its class name when it has none.
QString NombreFormulario(const QWidget* form);
// The name of a control (all elements of a control array share it).
QString NombreControl(const QWidget* w);

// The form's controls in the order the style and the saved state walk them: every child widget,
// depth first in creation order, entering plain containers (frames, group boxes, tab pages, scroll
// areas, splitters) but not the insides of a control (a combo's editor, a table's viewport) nor of
// a user control of ours (the grid, the toolbar), which are one control each.
QWidgetList FormControls(QWidget* form);

// The platform type name of a control: "TextBox", "CheckBox", "OptionButton", "ComboBox",
// "ListBox", "ListView", "MSFlexGrid", "Label", "Frame", "CommandButton", "SSTab", "SpinBox",
// "DTPicker"; a user control gives its own class name ("KxDbGrid", "UtilVek"); other widgets
// their Qt class name.
QString TipoControl(const QWidget* w);

// The data-entry helper the forms share for their control arrays and keystrokes.
class ExtForm {
public:
    // Index of the element bound to dataField (without regard to case); the first when two share
    // it, -1 when none is.
    int IndiceCampo(const QString& dataField, const ControlArray& controls) const;
    // Enter (Qt's Return and Enter keys, or the code 13) accepts a field.
    bool EsTeclaAceptar(int& keyCode) const;
    // Moves the focus on to the next entry field of the window after `desde` (the focused widget
    // when null). Only an accept key moves it.
    void PasaFoco(int keyCode, QWidget* desde = nullptr) const;
    // Keystroke filter of an entry field: in a field bound to a numeric column only digits, the
    // sign, the decimal separator (a typed "." or "," becomes it) and control keys pass; other
    // characters become 0 ("%" passes too where the field's "AdmitePorcentaje" property is set: it
    // takes a percentage; where "AdmiteFormula" is set only "." and "," are turned, each number of
    // the formula taking one decimal mark, everything else passes). Text fields are left as typed.
    void FiltraTecla(QLineEdit* txt, int& keyAscii) const;
    // A "." or "," key typed into a number (keyAscii): the decimal mark, or 0 where the text holds
    // one already; where it follows the grouped form the windows show ("1.234" then ","), the field
    // shows the number plain first (ModFormato::MarcaTecleada). Other keys are left as they are.
    // EnFormula: the rule holds for the number of a formula the caret stands in.
    void MarcaDecimal(QLineEdit* txt, int& keyAscii, bool EnFormula = false) const;
    // Makes `txt` a number field of a window that filters no key of its own: its keys go through
    // FiltraTecla as they are typed (digits, the sign, one decimal mark as a "." or "," key gives
    // it; "%" too with `porcentaje`), so that it shows what it will read.
    void HazCampoNumerico(QLineEdit* txt, bool porcentaje = false) const;
    // The workstation's decimal separator.
    QString CaracterDecimal() const;
    // Empties the entry fields of the form (texts, combos, check boxes, spin boxes).
    void LimpiaFormulario(QWidget* form, int modo = 1) const;
    // Prepares the array for the table: records the table, and from the database's column list
    // sets each text box's maximum length and whether it takes numbers only.
    void InicializaControles(ControlArray& controls, const QString& tabla, const QString& connString);
    // Each element shows its data field's value of the current row (Null as empty).
    void CargaControles(ControlArray& controls, Recordset& rs) const;
    // Marks the text box as the highlighted entry field (the previous one loses the mark).
    void ResaltaControl(QLineEdit* txt, bool resaltar = true);

private:
    QPointer<QLineEdit> m_resaltado;
};

// The shared instance, created on first use.
ExtForm& gExtForm();
void LiberaExtForm();
