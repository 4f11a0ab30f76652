#pragma once

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include <exception>

#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ProgramError.h"

// Small helpers shared by the serial/lot and the lot/position entry windows.
namespace AyudasLotes {

// A step whose failure leaves the window as it was: the error is passed over.
template <class F>
void Paso(F&& f)
{
    try {
        f();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

// A quantity as the operator reads it, and the quantity of a cell's text: the workstation's
// decimal mark, no grouping; a cell that holds no number reads 0.
inline QString NumeroTexto(double v) { return ModFormato::FmtNumero(v); }
inline double NumeroDe(const QString& texto) { return ModFormato::ValorNumero(texto); }

// The width of n "X" characters in the widget's font.
inline int AnchoX(const QWidget* w, int n)
{
    return QFontMetrics(w->font()).horizontalAdvance(QString(n, QLatin1Char('X')));
}

// Cell texts of the windows' grids, as the flex grid gave them: a missing cell reads empty and
// is created when written.
inline QString TextoCelda(const QTableWidget* grilla, int fila, int columna)
{
    const QTableWidgetItem* it = grilla->item(fila, columna);
    return it ? it->text() : QString();
}

inline void PonTextoCelda(QTableWidget* grilla, int fila, int columna, const QString& texto)
{
    QTableWidgetItem* it = grilla->item(fila, columna);
    if (!it) {
        it = new QTableWidgetItem;
        grilla->setItem(fila, columna, it);
    }
    it->setText(texto);
}

// The windows' load: placed and focused, the form icon, and the program's style.
inline void PreparaVentana(QDialog* ventana)
{
    Paso([&] { gExtUtil().PreparaFormulario(ventana, 0); });
    Paso([&] { ModBarraEstado::AsignaIconoFormulario(ventana); });
    Paso([&] { ModEstilos::AplicarEstilo(ventana, true, -1); });
}

// Whether the grid's editor stands on a quantity (lots and serials take any character).
inline bool EsCantidad(const QLineEdit* editor)
{
    return DataFieldOf(editor).compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0;
}

// The general key filter of entry fields on a character typed into a grid's editor. True when
// the key was dealt with here (dropped, or replaced by the character the filter gave).
inline bool FiltraTeclaEditor(QLineEdit* editor, const QKeyEvent* k)
{
    if (k->text().isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Quantities are numbers; lots and serials take any character.
    editor->setProperty("SoloNumeros", EsCantidad(editor));
    const int original = k->text().at(0).unicode();
    int ascii = original;
    gExtForm().FiltraTecla(editor, ascii);
    if (ascii == original)
        return false;
    if (ascii > 0)
        editor->insert(QString(QChar(ascii)));
    return true;
}

} // namespace AyudasLotes
