/*
 * Plays the operator's part in tests: dialogs are recorded in m_shown and answered from the queue
 * m_answers. The test queues its answers first, in the order the dialogs will come; a dialog that
 * needs one calls take(), which accepts just the front of the queue and only if its kind matches.
 * The methods that read the record call EsperaEnvio() first, so that what the sender had to show
 * is already there.
 */
#include "ScriptedOperator.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include "DB_Dll.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"

namespace {

// A dialog shown while the main connection holds a write transaction keeps every other station
// waiting for as long as it stays on screen: the test that meets one fails.
void sinTransaccionAbierta(const QString& kind, const QString& text)
{
    const DB_Dll& db = ModGlobal::gDB();
    // ADD_FAILURE marks the test as failed but does not stop it, so the dialog still gets its
    // answer.
    if (db.gCnn && db.gCnn->isOpen() && db.gCnn->inTransaction())
        ADD_FAILURE() << kind.toStdString() << " dialog shown inside a write transaction: " << text.toStdString();
}

} // namespace

ScriptedOperator& ScriptedOperator::answerMsgBox(int button)
{
    // The empty text matches a box with any wording.
    m_answers.push_back({"msgbox", button, {}, true});
    return *this;
}
ScriptedOperator& ScriptedOperator::expectMsgBox(const QString& saying, int button)
{
    m_answers.push_back({"msgbox", button, saying, true});
    return *this;
}
ScriptedOperator& ScriptedOperator::expectMsgBox(const QString& saying, int button, std::function<void()> meanwhile)
{
    m_answers.push_back({"msgbox", button, saying, true, std::move(meanwhile)});
    return *this;
}
ScriptedOperator& ScriptedOperator::answerInput(const QString& text, bool ok)
{
    m_answers.push_back({"input", 0, text, ok});
    return *this;
}
ScriptedOperator& ScriptedOperator::answerOpenFile(const QString& path)
{
    // An empty path plays a cancelled dialog; openFileName hands it to the program as it is.
    m_answers.push_back({"open", 0, path, !path.isEmpty()});
    return *this;
}
ScriptedOperator& ScriptedOperator::answerSaveFile(const QString& path)
{
    m_answers.push_back({"save", 0, path, !path.isEmpty()});
    return *this;
}
ScriptedOperator& ScriptedOperator::answerFolder(const QString& path)
{
    m_answers.push_back({"folder", 0, path, !path.isEmpty()});
    return *this;
}

ScriptedOperator& ScriptedOperator::expectPreview(bool sigue)
{
    m_answers.push_back({"preview", 0, {}, sigue});
    return *this;
}

const std::vector<ScriptedOperator::Shown>& ScriptedOperator::shown() const
{
    ModGruposEmp::EsperaEnvio();
    // This is the live record, not a copy: a later dialog may move its elements, so references to
    // them should not be kept.
    return m_shown;
}

bool ScriptedOperator::allAnswersUsed() const
{
    ModGruposEmp::EsperaEnvio();
    // False means that a dialog the test announced never came.
    return m_answers.empty();
}

QStringList ScriptedOperator::messages() const
{
    ModGruposEmp::EsperaEnvio();
    QStringList out;
    // Notices are left out. titles() filters the same way, so equal positions in both lists belong
    // to the same box.
    for (const auto& s : m_shown)
        if (s.kind == "msgbox") out << s.text;
    return out;
}

QStringList ScriptedOperator::titles() const
{
    ModGruposEmp::EsperaEnvio();
    QStringList out;
    for (const auto& s : m_shown)
        if (s.kind == "msgbox") out << s.title;
    return out;
}

ScriptedOperator::Answer ScriptedOperator::take(const QString& kind, const QString& text)
{
    sinTransaccionAbierta(kind, text);
    // On a mismatch the front answer stays queued: an input box arriving before an expected
    // message box fails the test, and the message box can still take its answer later.
    if (m_answers.empty() || m_answers.front().kind != kind) {
        ADD_FAILURE() << "Unexpected " << kind.toStdString() << " dialog: " << text.toStdString()
                      << (m_answers.empty() ? std::string(" (no answer queued)")
                                            : " (next queued answer is for " + m_answers.front().kind.toStdString() + ")");
        // Button 2 is Cancel; with the empty text and false, the code under test sees a dismissed
        // dialog.
        return {kind, 2, {}, false};
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

int ScriptedOperator::msgBox(const QString& text, int style, const QString& title)
{
    // Recorded before the answer is taken, so an unexpected box appears in the record too.
    m_shown.push_back({"msgbox", text, title, style});
    // Every box needs its answer queued, a plain OK box too: a box the test did not expect fails it.
    Answer a = take("msgbox", text);
    // The match is a case-sensitive substring. A wrong text fails the test, but the answer is used
    // up and its button returned.
    if (!a.text.isEmpty() && !text.contains(a.text))
        ADD_FAILURE() << "Message box \"" << text.toStdString() << "\" shown where one saying \""
                      << a.text.toStdString() << "\" was expected";
    // The answer has already left the queue, so this callback may queue others.
    if (a.meanwhile)
        a.meanwhile();
    return a.button;
}

int ScriptedOperator::msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title)
{
    const int r = msgBox(text, style, title);
    // The items go to the last record, which is this box's as long as nothing else was shown
    // before msgBox returned.
    m_shown.back().items = items;
    return r;
}

QString ScriptedOperator::inputBox(const QString& prompt, const QString& title, const QString&, bool* ok)
{
    m_shown.push_back({"input", prompt, title, 0});
    Answer a = take("input", prompt);
    if (ok) *ok = a.ok;
    // The suggested default text is ignored; a cancelled box returns an empty string.
    return a.ok ? a.text : QString();
}

QString ScriptedOperator::openFileName(const FileDialogRequest& r)
{
    m_shown.push_back({"open", r.filter, r.title, 0});
    return take("open", r.title).text;
}

QString ScriptedOperator::saveFileName(const FileDialogRequest& r)
{
    m_shown.push_back({"save", r.filter, r.title, 0});
    return take("save", r.title).text;
}

QString ScriptedOperator::folderName(const QString& title, const QString&)
{
    m_shown.push_back({"folder", QString(), title, 0});
    return take("folder", title).text;
}

void ScriptedOperator::notice(const QString& text, const QString& title)
{
    // A notice needs no answer, so it skips take() and with it the check for an open transaction.
    m_shown.push_back({"notice", text, title, 0});
}

bool ScriptedOperator::printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw)
{
    m_shown.push_back({"preview", QString(), title, 0});
    // The pages are drawn whether the answer goes on or cancels.
    const Answer a = take("preview", title);
    // The pages are drawn as the preview would draw them, so that what they hold can be read.
    m_previewPdf.clear();
    QBuffer destino(&m_previewPdf);
    destino.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the writer while the buffer it writes to is still open.
        QPdfWriter pdf(&destino);
        pdf.setTitle(title);
        draw(&pdf);
    }
    return a.ok;
}
