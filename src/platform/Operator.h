#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;

// Every message box, question, input box, file dialog and notice the program shows goes
// through the one operator object, so that tests can script the answers.
namespace MsgBoxStyle {
// Buttons (low nibble), as the suite numbers them.
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
// Icons.
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// Default button.
constexpr int DefaultButton1 = 0;
constexpr int DefaultButton2 = 256;
constexpr int DefaultButton3 = 512;
// Escape answers a question with its safe choice: Cancel where offered, Abort on an
// Abort/Retry/Ignore box, No on a Yes/No box, OK on a plain box. A question whose No would end
// the program (a lost connection: "reconnect, or close the program?") marks its default as the
// safe choice instead.
constexpr int EscapeIsDefault = 0x100000;
// A box that only tells and may come while nobody is at the station (the sender's faults): it holds
// no window and takes no key, is answered OK at once, and goes when the operator closes it or
// CloseToldBox is called with its text (the fault passed). One box per text at a time.
constexpr int Modeless = 0x200000;
// A box that only tells over the window being worked in (a reminder of where something went): it
// takes the keyboard, so that Enter or Escape answers it, but holds no click: a click on a window
// behind it acts there (the button the reminder names), and the box goes. Answered OK at once.
constexpr int ClickThrough = 0x400000;
} // namespace MsgBoxStyle

namespace MsgBoxResult {
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgBoxResult

struct FileDialogRequest {
    QString title;
    QString filter;      // suite form "Description|*.ext|Other|*.x;*.y"
    QString initialDir;
    QString fileName;    // proposed name
};

class OperatorInterface {
public:
    virtual ~OperatorInterface() = default;

    // Returns one of MsgBoxResult.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // A message box over many items (the codes a run covers): the text, then the items in a list
    // that scrolls, so that the box fits the screen whatever their number. Answers as msgBox;
    // without a list of its own, an operator gets them after the text.
    virtual int msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title);
    // ok=false when the operator cancelled; the text is then empty.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                             bool* ok) = 0;
    // Empty result when cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    virtual QString folderName(const QString& title, const QString& initialDir) = 0;
    // A notice that needs no answer (status, timed message): recorded, not awaited.
    virtual void notice(const QString& text, const QString& title) = 0;
    // A print preview of the pages `draw` paints on the device it is handed (it may be asked to
    // paint them again, for another zoom or a printer); returns when the operator leaves it: true
    // when they went on ("Continuar"), false when they cancelled or closed it.
    virtual bool printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw) = 0;
};

// The program-wide operator; the Qt one unless a test installed another.
OperatorInterface& Operator();
// Installs a replacement (tests); returns the previous one. Passing nullptr restores the Qt one.
std::unique_ptr<OperatorInterface> SetOperator(std::unique_ptr<OperatorInterface> op);

// Short forms used all over the program.
int MsgBox(const QString& text, int style = MsgBoxStyle::OKOnly, const QString& title = QString());
// Closes the modeless box showing `text`, if one is on screen (MsgBoxStyle::Modeless).
void CloseToldBox(const QString& text);
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString(),
                 bool* ok = nullptr);

// A box that only tells (nothing to choose) met while the main connection holds a write transaction
// would keep every other station waiting while it is on screen: inside a TellsAfterWrite scope it
// waits for the scope's end, by which the transaction has committed or rolled back; outside any
// scope it is a notice that waits for nothing. With no transaction open it shows at once.
class TellsAfterWrite {
public:
    TellsAfterWrite();
    ~TellsAfterWrite();
    TellsAfterWrite(const TellsAfterWrite&) = delete;
    TellsAfterWrite& operator=(const TellsAfterWrite&) = delete;
};
void TellAfterWrite(const QString& text, int style = MsgBoxStyle::OKOnly, const QString& title = QString());
