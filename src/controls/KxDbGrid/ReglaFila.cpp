#include "ReglaFila.h"

#include <QEvent>
#include <QScrollBar>

#include "KxDbGrid.h"
#include "KxFlexGrid.h"

ReglaFila::ReglaFila(KxDbGrid* grilla, QWidget* parent) : QFrame(parent), m_grilla(grilla)
{
    setObjectName(QStringLiteral("PicRegla"));
    setFixedHeight(2);
    setStyleSheet(QStringLiteral("background-color: #8080FF;"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    KxFlexGrid* g = grilla->MsFlexGrid;
    for (QObject* o : {static_cast<QObject*>(grilla), static_cast<QObject*>(g->viewport())}) o->installEventFilter(this);
    connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReglaFila::Ubica);
    connect(g, &KxFlexGrid::RowColChange, this, &ReglaFila::Ubica);
}

void ReglaFila::Ubica()
{
    if (!m_grilla || !parentWidget()) return;
    KxFlexGrid* g = m_grilla->MsFlexGrid;
    // The cell and the cells' area, both in the inner grid's own coordinates.
    const QRect celda = g->RectCelda(g->Row(), g->Col());
    const QRect vista = g->viewport()->geometry();
    // A title row, a row above or below what the grid shows, a grid not on screen, or the one
    // empty row of a grid nothing was loaded into: no ruler.
    bool vacia = true;
    for (int c = 0; vacia && c < g->Cols(); ++c) vacia = g->TextMatrix(g->Row(), c).trimmed().isEmpty();
    if (!m_grilla->isVisible() || g->Row() < g->FixedRows() || vacia || celda.isEmpty() || celda.bottom() < vista.top() ||
        celda.bottom() >= vista.bottom()) {
        hide();
        return;
    }
    const QPoint grilla = m_grilla->mapTo(parentWidget(), QPoint(0, 0));
    const QPoint bajo = g->mapTo(parentWidget(), QPoint(0, celda.bottom() + 1));
    setGeometry(grilla.x() + KxFlexGrid::Pixeles(100), bajo.y(),
                std::max(1, m_grilla->width() - KxFlexGrid::Pixeles(400)), height());
    show();
    raise();
}

bool ReglaFila::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide: Ubica(); break;
    default: break;
    }
    return QFrame::eventFilter(o, e);
}
