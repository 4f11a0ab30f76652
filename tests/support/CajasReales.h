#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "Operator.h"
#include "QtOperator.h"

// The program's real message boxes for a stretch of a test (its boxes over a list too): the Qt
// operator shows them and each is
// answered from the keyboard as the operator does it (Enter unless `teclas` says otherwise: the keys
// of each box in order), recording its text, its title and the caption of the button that had the focus.
// A box the key does not close is closed by its first button and recorded as such. The test's
// scripted operator comes back when this goes.
class CajasReales {
public:
    struct Caja {
        QString texto, titulo, enfocado;
        QStringList items;     // a box over a list: its items
        QRect marco;           // where it stood, frame included
        bool enPantalla = false; // the box and every button of it within the screen's free area
        bool cerroConLaTecla = true;
    };

    // `alVer`, when given, sees each box as it came up, before it is answered (a screenshot).
    explicit CajasReales(std::vector<std::vector<Qt::Key>> teclas = {}, std::function<void(QDialog*)> alVer = {})
        : m_teclas(std::move(teclas)), m_alVer(std::move(alVer))
    {
        m_antes = SetOperator(std::make_unique<QtOperator>());
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { mira(); });
        m_reloj.start(20);
    }
    ~CajasReales()
    {
        m_reloj.stop();
        SetOperator(std::move(m_antes));
    }
    CajasReales(const CajasReales&) = delete;
    CajasReales& operator=(const CajasReales&) = delete;

    std::vector<Caja> cajas;

    QStringList Textos() const
    {
        QStringList t;
        for (const Caja& c : cajas) t << c.texto;
        return t;
    }

private:
    void mira()
    {
        // A box being looked at or answered is not looked at again meanwhile.
        if (m_ocupado) return;
        m_ocupado = true;
        struct Fin {
            bool& b;
            ~Fin() { b = false; }
        } fin{m_ocupado};
        // A message box, or the operator's box over a list (its text and list are named so).
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible() || caja->findChildren<QAbstractButton*>().isEmpty()) return;
        if (!qobject_cast<QMessageBox*>(caja) && !caja->findChild<QListWidget*>(QStringLiteral("lista"), Qt::FindDirectChildrenOnly))
            return;
        // Keys go to the box once it has the focus, as the keyboard's do; never to the window behind.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || (foco != caja && !caja->isAncestorOf(foco))) {
            caja->activateWindow();
            return;
        }
        if (caja == m_ultima) {
            // The key did not close it: its first button does, so that the test goes on.
            cajas.back().cerroConLaTecla = false;
            caja->findChildren<QAbstractButton*>().constFirst()->click();
            return;
        }
        m_ultima = caja;
        Caja c;
        if (auto* m = qobject_cast<QMessageBox*>(caja)) c.texto = m->text();
        else if (auto* t = caja->findChild<QLabel*>(QStringLiteral("texto"))) c.texto = t->text();
        if (auto* l = caja->findChild<QListWidget*>(QStringLiteral("lista")))
            for (int i = 0; i < l->count(); ++i) c.items << l->item(i)->text();
        c.titulo = caja->windowTitle();
        c.marco = caja->frameGeometry();
        const QRect libre = caja->screen() ? caja->screen()->availableGeometry() : QRect();
        c.enPantalla = libre.contains(c.marco);
        for (QAbstractButton* b : caja->findChildren<QAbstractButton*>())
            if (b->isVisible() && !libre.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) c.enPantalla = false;
        if (auto* b = qobject_cast<QAbstractButton*>(foco)) c.enfocado = b->text();
        cajas.push_back(c);
        if (m_alVer) m_alVer(caja);
        const std::vector<Qt::Key> teclas =
            cajas.size() <= m_teclas.size() ? m_teclas[cajas.size() - 1] : std::vector<Qt::Key>{Qt::Key_Return};
        for (Qt::Key tecla : teclas) {
            if (!caja->isVisible()) break;
            QWidget* destino = QApplication::focusWidget();
            QTest::keyClick(destino && caja->isAncestorOf(destino) ? destino : caja, tecla);
        }
    }

    std::vector<std::vector<Qt::Key>> m_teclas;
    std::function<void(QDialog*)> m_alVer;
    std::unique_ptr<OperatorInterface> m_antes;
    QTimer m_reloj;
    QPointer<QDialog> m_ultima;
    bool m_ocupado = false;
};
