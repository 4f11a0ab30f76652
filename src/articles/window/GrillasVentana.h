#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QTableWidget>
#include <QVector>

#include <functional>

#include "ExtForm.h"
#include "articles/window/EstadoArticulo.h"

// The detail grids of both article forms' windows: each grid widget over its rows in the state
// (ArticuloSuper or Articulo), with a line edit laid over the current cell as its floating editor.
// The grids' clicks, cell changes, focus and keys reach the state's grid events; the editors are
// placed and filled from the state when the window refreshes. The window filters the widgets'
// events (it hands them to Filtra) and runs each rule through its own `ejecuta` (the typed texts
// taken first, errors treated, the window refreshed after).
template <class Estado>
class GrillasVentana {
public:
    using Grilla = EstadoArticulo::Grilla;
    using Campo = EstadoArticulo::Campo;
    using Ejecuta = std::function<void(const std::function<void()>&)>;

    // `refrescando` is the window's flag, true while it copies the state into its widgets.
    GrillasVentana(QObject* ventana, std::function<Estado&()> estado, Ejecuta ejecuta, const bool& refrescando)
        : m_ventana(ventana), m_estado(std::move(estado)), m_ejecuta(std::move(ejecuta)), m_refrescando(refrescando)
    {
    }

    // The components grid and its editor: when the editor loses the focus to a control outside its
    // grid its value is validated first, and a refused value keeps the focus in the editor.
    void EditorInsumos(QTableWidget* grilla, QLineEdit* editor)
    {
        m_grillaInsumos = grilla;
        m_editorInsumos = editor;
    }

    void Conecta(QTableWidget* t, Grilla& g, QLineEdit* editor)
    {
        m_grillas << t;
        m_modelosGrilla << &g;
        m_editores << editor;
        editor->setParent(t->viewport());
        editor->setFrame(false);
        editor->hide();
        editor->installEventFilter(m_ventana);
        t->installEventFilter(m_ventana);
        Grilla* pg = &g;
        QObject::connect(t, &QTableWidget::cellClicked, m_ventana, [this, pg](int fila, int col) {
            if (m_refrescando)
                return;
            pg->Row = fila;
            pg->Col = col;
            m_ejecuta([this, pg] { m().Grilla_Click(*pg); });
        });
        QObject::connect(t, &QTableWidget::cellDoubleClicked, m_ventana, [this, pg](int fila, int col) {
            if (m_refrescando)
                return;
            pg->Row = fila;
            pg->Col = col;
            m_ejecuta([this, pg] { m().Grilla_DblClick(*pg); });
        });
        QObject::connect(t, &QTableWidget::currentCellChanged, m_ventana, [this, pg](int fila, int col, int filaAnt, int colAnt) {
            if (m_refrescando || fila < 0)
                return;
            m_ejecuta([&] {
                if (filaAnt >= 0) {
                    pg->Row = filaAnt;
                    pg->Col = colAnt;
                    m().Grilla_LeaveCell(*pg);
                }
                pg->Row = fila;
                pg->Col = col;
                m().Grilla_EnterCell(*pg);
            });
        });
        QObject::connect(editor, &QLineEdit::textEdited, m_ventana, [this, pg, t](const QString& x) {
            if (m_refrescando)
                return;
            m().EditorDe(*pg).Texto = x;
            m().Editor_Change(*pg);
            if (QTableWidgetItem* it = t->item(pg->Row, pg->Col))
                it->setText(pg->TextMatrix(pg->Row, pg->Col));
        });
    }

    QTableWidget* Widget(const Grilla* g) const
    {
        const int i = m_modelosGrilla.indexOf(const_cast<Grilla*>(g));
        return i < 0 ? nullptr : m_grillas[i];
    }

    QLineEdit* Editor(const Campo* c) const
    {
        for (int i = 0; i < m_modelosGrilla.size(); ++i)
            if (&m().EditorDe(*m_modelosGrilla[i]) == c)
                return m_editores[i];
        return nullptr;
    }

    bool Filtra(QObject* o, QEvent* e)
    {
        const int ig = m_grillas.indexOf(qobject_cast<QTableWidget*>(o));
        const int ie = m_editores.indexOf(qobject_cast<QLineEdit*>(o));
        if (ig < 0 && ie < 0)
            return false;
        Grilla& g = *m_modelosGrilla[ig >= 0 ? ig : ie];
        if (m_refrescando)
            return false;
        if (e->type() == QEvent::FocusIn) {
            if (ig >= 0)
                m_ejecuta([&] { m().Grilla_GotFocus(g); });
            else
                m_ejecuta([&] { m().Editor_GotFocus(g); });
            return false;
        }
        if (e->type() == QEvent::FocusOut && ie >= 0 && m_editores[ie] == m_editorInsumos && m_editorInsumos->isVisible()) {
            // The components editor left for another control: its value is validated first, and a
            // refused value keeps the focus in the editor.
            QWidget* destino = QApplication::focusWidget();
            if (destino && destino != m_grillaInsumos && !m_grillaInsumos->isAncestorOf(destino)) {
                m().TxtEdit2.Texto = m_editorInsumos->text();
                bool cancela = false;
                m_ejecuta([&] { cancela = m().TxtEdit2_Validate(); });
                if (cancela)
                    m_editorInsumos->setFocus();
            }
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (ig >= 0) {
            const int codigo = k->key() == Qt::Key_Delete ? 46 : k->key() == Qt::Key_Insert ? 45 : k->key() == Qt::Key_End ? 35 : 0;
            if (codigo) {
                m_ejecuta([&] { m().Grilla_KeyDown(g, codigo); });
                return true;
            }
            const QString texto = k->text();
            if (!texto.isEmpty() && (texto.at(0).unicode() >= 32 || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                const int ascii = texto.at(0).unicode();
                m_ejecuta([&] { m().Grilla_KeyPress(g, ascii); });
                return true;
            }
            return false;
        }
        QLineEdit* ed = m_editores[ie];
        const int codigo = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ? 13
                           : k->key() == Qt::Key_Escape                             ? 27
                           : k->key() == Qt::Key_Up                                 ? 38
                           : k->key() == Qt::Key_Down                               ? 40
                                                                                    : 0;
        if (codigo) {
            m().EditorDe(g).Texto = ed->text();
            m_ejecuta([&] { m().Editor_KeyDown(g, codigo); });
            return true;
        }
        if (k->text().isEmpty())
            return false;
        const int original = k->text().at(0).unicode();
        int ascii = original;
        m().EditorDe(g).Texto = ed->text();
        m().Editor_KeyPress(g, ascii);
        if (ascii == original)
            return false;
        if (ascii > 0) {
            ed->insert(QString(QChar(ascii)));
            m().EditorDe(g).Texto = ed->text();
            m().Editor_Change(g);
        }
        return true;
    }

    // Each editor over its cell while the state shows it, with the state's text and properties;
    // each grid's current cell the state's.
    void RefrescaEditores()
    {
        for (int i = 0; i < m_grillas.size(); ++i) {
            QTableWidget* t = m_grillas[i];
            const Grilla& g = *m_modelosGrilla[i];
            const Campo& c = m().EditorDe(*m_modelosGrilla[i]);
            QLineEdit* ed = m_editores[i];
            if (g.Row >= 1 && g.Row < t->rowCount() && g.Col >= 0 && g.Col < t->columnCount())
                t->setCurrentCell(g.Row, g.Col);
            if (c.Visible && g.Row < t->rowCount() && g.Col < t->columnCount()) {
                ed->setGeometry(t->visualRect(t->model()->index(g.Row, g.Col)));
                if (ed->text() != c.Texto) {
                    ed->setText(c.Texto);
                    ed->setCursorPosition(int(c.Texto.size()));
                }
                ed->setMaxLength(c.MaxLength > 0 ? c.MaxLength : 32767);
                ed->setProperty(ControlProp::DataField, c.DataField);
                ed->setProperty(ControlProp::Tag, c.Tag);
                ed->show();
                ed->raise();
            } else {
                ed->hide();
            }
        }
    }

private:
    Estado& m() const { return m_estado(); }

    QObject* m_ventana;
    std::function<Estado&()> m_estado;
    Ejecuta m_ejecuta;
    const bool& m_refrescando;
    QTableWidget* m_grillaInsumos = nullptr;
    QLineEdit* m_editorInsumos = nullptr;
    QVector<QTableWidget*> m_grillas;
    QVector<Grilla*> m_modelosGrilla;
    QVector<QLineEdit*> m_editores;
};
