#include "OrdenTabulacion.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QObject>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace OrdenTabulacion {
namespace {

bool TomaFoco(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; }

// A control that holds controls of its own to visit: plain frames, group boxes, tab pages,
// stacked pages and scroll areas' contents. Item views, edits and combos are one stop each.
bool EsContenedor(const QWidget* w)
{
    if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w) ||
        qobject_cast<const QGroupBox*>(w) || qobject_cast<const QScrollArea*>(w))
        return true;
    if (qobject_cast<const QAbstractScrollArea*>(w)) return false;
    return !TomaFoco(w);
}

// The child widgets of `w` in reading order: rows from the top, each row from the left.
QList<QWidget*> EnOrdenDeLectura(QWidget* w)
{
    QList<QWidget*> hijos;
    for (QObject* o : w->children()) {
        auto* h = qobject_cast<QWidget*>(o);
        if (h && !h->isWindow()) hijos << h;
    }
    // Pages that were never shown have not been laid out yet.
    if (auto* pila = qobject_cast<QStackedWidget*>(w)) {
        for (QWidget* h : hijos) {
            if (h != pila->currentWidget()) h->setGeometry(pila->currentWidget() ? pila->currentWidget()->geometry() : pila->rect());
            if (h->layout()) h->layout()->activate();
        }
        return hijos; // one page over the other: their own order
    }
    for (QWidget* h : hijos)
        if (h->layout()) h->layout()->activate();
    std::stable_sort(hijos.begin(), hijos.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> orden;
    for (qsizetype i = 0; i < hijos.size();) {
        const QWidget* cabeza = hijos[i];
        const int limite = cabeza->y() + std::max(1, cabeza->height() / 2);
        qsizetype j = i + 1;
        while (j < hijos.size() && hijos[j]->y() < limite) ++j;
        QList<QWidget*> fila = hijos.mid(i, j - i);
        std::stable_sort(fila.begin(), fila.end(), [](QWidget* a, QWidget* b) {
            return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
        });
        orden << fila;
        i = j;
    }
    return orden;
}

void Recorre(QWidget* w, QList<QWidget*>& paradas)
{
    for (QWidget* h : EnOrdenDeLectura(w)) {
        // A control hidden by the window (an in-cell editor, a popup frame) keeps its own place:
        // it stands where it was last put, not where it reads.
        if (h->isHidden() && !qobject_cast<QStackedWidget*>(w)) continue;
        if (EsContenedor(h)) {
            // A checkable group box is a stop of its own; a tab control's stop is its tab bar.
            if (TomaFoco(h) && qobject_cast<QGroupBox*>(h) && !h->focusProxy()) paradas << h;
            Recorre(h, paradas);
        } else if (TomaFoco(h)) {
            // A control that hands its focus to another stops there (setTabOrder follows the proxy).
            QWidget* destino = h;
            while (destino->focusProxy()) destino = destino->focusProxy();
            bool visto = false;
            for (QWidget* p : paradas) {
                QWidget* d = p;
                while (d->focusProxy()) d = d->focusProxy();
                if (d == destino) visto = true;
            }
            if (!visto) paradas << h;
        }
    }
}

class AlMostrar : public QObject {
public:
    explicit AlMostrar(QWidget* ventana) : QObject(ventana) { ventana->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) Ordena(static_cast<QWidget*>(o));
        return false;
    }
};

} // namespace

void Ordena(QWidget* ventana)
{
    if (!ventana) return;
    if (ventana->layout()) ventana->layout()->activate();
    QList<QWidget*> paradas;
    Recorre(ventana, paradas);
    for (qsizetype i = 1; i < paradas.size(); ++i) QWidget::setTabOrder(paradas[i - 1], paradas[i]);
}

void OrdenaAlMostrar(QWidget* ventana)
{
    if (ventana) new AlMostrar(ventana);
}

} // namespace OrdenTabulacion
