#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include "Operator.h"
#include "QtOperator.h"

// The program's real message boxes for a stretch of a test: the Qt operator shows them and each is
// answered from the keyboard as the operator does it (Enter unless `teclas` says otherwise: the keys
// of each box in order), recording its text, its title and the caption of the button that had the focus.
// A box the key does not close is closed by its first button and recorded as such. The test's
// scripted operator comes back when this goes.
class CajasReales {
public:
    struct Caja {
        QString texto, titulo, enfocado;
        bool cerroConLaTecla = true;
    };

    explicit CajasReales(std::vector<std::vector<Qt::Key>> teclas = {}) : m_teclas(std::move(teclas))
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
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible()) return;
        // Keys go to the box once it has the focus, as the keyboard's do; never to the window behind.
        QWidget* foco = QApplication::focusWidget();
        if (!foco || (foco != caja && !caja->isAncestorOf(foco))) {
            caja->activateWindow();
            return;
        }
        if (caja == m_ultima) {
            // The key did not close it: its first button does, so that the test goes on.
            cajas.back().cerroConLaTecla = false;
            if (!caja->buttons().isEmpty()) caja->buttons().constFirst()->click();
            return;
        }
        m_ultima = caja;
        Caja c;
        c.texto = caja->text();
        c.titulo = caja->windowTitle();
        if (auto* b = qobject_cast<QAbstractButton*>(foco)) c.enfocado = b->text();
        cajas.push_back(c);
        const std::vector<Qt::Key> teclas =
            cajas.size() <= m_teclas.size() ? m_teclas[cajas.size() - 1] : std::vector<Qt::Key>{Qt::Key_Return};
        for (Qt::Key tecla : teclas) {
            if (!caja->isVisible()) break;
            QWidget* destino = QApplication::focusWidget();
            QTest::keyClick(destino && caja->isAncestorOf(destino) ? destino : caja, tecla);
        }
    }

    std::vector<std::vector<Qt::Key>> m_teclas;
    std::unique_ptr<OperatorInterface> m_antes;
    QTimer m_reloj;
    QPointer<QMessageBox> m_ultima;
};
