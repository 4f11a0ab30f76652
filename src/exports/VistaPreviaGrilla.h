#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class QPagedPaintDevice;

// The print preview of a grid's export: the rows as the operator sees them, in the exported
// columns, on landscape pages with the header row at the top of each page.
namespace VistaPreviaGrilla {

struct Tabla {
    QString Titulo1, Titulo2;   // above the header on the first page, when not empty
    QStringList Encabezados;
    QVector<QStringList> Filas; // the cells' texts, one list per row
    QVector<int> Anchos;        // each column's width on screen, in pixels (0 or missing: even share)
    QVector<bool> Derecha;      // right-aligned columns (amounts and numbers)
};

// Paints the pages on the device.
void Dibuja(QPagedPaintDevice* Dispositivo, const Tabla& Tabla);
// Shows the preview to the operator (the title names the window); true when the operator goes on
// with what the preview leads to, false when they cancelled it.
bool Muestra(const QString& Titulo, const Tabla& Tabla);

} // namespace VistaPreviaGrilla
