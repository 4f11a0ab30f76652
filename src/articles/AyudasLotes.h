#pragma once

#include <QFontMetrics>
#include <QLocale>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include <exception>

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

// A quantity as the operator reads it: the workstation's decimal separator, no grouping.
inline QString NumeroTexto(double v)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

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

} // namespace AyudasLotes
