#pragma once

#include "Operator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// The test operator: records every dialog and answers from a queue. A dialog that no answer was
// queued for fails the current test, a plain OK box included (and answers Cancel/empty so the
// code goes on).
class ScriptedOperator : public OperatorInterface {
public:
    struct Shown {
        QString kind; // "msgbox", "input", "open", "save", "folder", "notice", "preview"
        QString text;
        QString title;
        int style = 0;
        QStringList items; // a box over a list: its items
    };
    struct Answer {
        QString kind;  // as in Shown; "msgbox" answers use `button`
        int button = 0;
        QString text;
        bool ok = true;
        std::function<void()> meanwhile; // what the operator does before answering
    };

    // Queue answers, in the order the dialogs will appear.
    ScriptedOperator& answerMsgBox(int button);
    // The next dialog is a message box whose text contains `saying`; answered with `button`.
    ScriptedOperator& expectMsgBox(const QString& saying, int button = 1 /* MsgBoxResult::OK */);
    // The same, with what the operator does while the box is up (mends the database, say) before
    // answering it.
    ScriptedOperator& expectMsgBox(const QString& saying, int button, std::function<void()> meanwhile);
    ScriptedOperator& answerInput(const QString& text, bool ok = true);
    ScriptedOperator& answerOpenFile(const QString& path);
    ScriptedOperator& answerSaveFile(const QString& path);
    ScriptedOperator& answerFolder(const QString& path);
    // The next dialog is a print preview; the operator looks at it and goes on ("Continuar"), or with
    // `sigue` false cancels it.
    ScriptedOperator& expectPreview(bool sigue = true);
    // The pages of the last preview, drawn as a PDF file would hold them.
    const QByteArray& lastPreviewPdf() const { return m_previewPdf; }

    // What was shown, once the sender (on its own thread) told what it had to.
    const std::vector<Shown>& shown() const;
    // Texts of the message boxes shown, in order.
    QStringList messages() const;
    QStringList titles() const;
    bool allAnswersUsed() const;
    void clear() { m_shown.clear(); m_answers.clear(); }

    int msgBox(const QString& text, int style, const QString& title) override;
    int msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString folderName(const QString& title, const QString& initialDir) override;
    void notice(const QString& text, const QString& title) override;
    bool printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw) override;

private:
    Answer take(const QString& kind, const QString& text);
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    QByteArray m_previewPdf;
};

// The operator installed for the running test binary.
ScriptedOperator& TestOperator();
