#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>

class QTableWidget;
class Recordset;

// The sheet viewer: a window with a read-only grid over the rows of a SELECT, read on a
// connection of its own opened from a connection-string text.
namespace ExtPlanilla {

class FrmPlanilla : public QDialog {
    Q_OBJECT
public:
    explicit FrmPlanilla(QWidget* parent = nullptr);

    // Fills the grid: one column per field (headed by its name), one row per record.
    void Carga(const Recordset& rs);
    // The row whose key column holds the value; -1 when none.
    int FilaDeClave(const QString& valor) const;

    QTableWidget* Grilla = nullptr;
    QString ColumnaClave;
};

// Opens the connection, reads the source SELECT and shows its rows in the viewer, titled with
// Titulo, until the operator closes it. A connection or query failure is shown to the operator.
void MuestraPlanilla(const QString& Fuente, const QString& Conexion, const QVariant& Titulo = QVariant(),
                     const QVariant& ColumnaClave = QVariant());

// How the filled viewer is shown (modally by default). Tests replace it to look at the window
// without waiting on it; returns the previous way; an empty one restores the default.
using Muestra = std::function<void(FrmPlanilla&)>;
Muestra SetMuestra(Muestra m);

} // namespace ExtPlanilla
