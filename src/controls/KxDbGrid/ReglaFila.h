#pragma once

#include <QFrame>
#include <QPointer>

class KxDbGrid;

// The ruler under a paged grid's current row: a thin line across the grid (100 twips in from its
// left, 400 twips short of its width). It follows the row wherever it goes: a new current row,
// the grid scrolled, resized or shown; while the row is out of sight it is hidden, never left
// across another part of the window.
class ReglaFila : public QFrame {
public:
    ReglaFila(KxDbGrid* grilla, QWidget* parent);
    // Placed under the current row now (also hidden when the row cannot be seen).
    void Ubica();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<KxDbGrid> m_grilla;
};
