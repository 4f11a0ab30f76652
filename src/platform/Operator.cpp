/*
 * Carries what the program says and asks through one replaceable operator object: message boxes,
 * input boxes, file dialogs, notices and print previews. The free functions forward to Operator(),
 * which makes a QtOperator on first use unless SetOperator has put another in place.
 * TellAfterWrite keeps modal boxes from waiting while a write transaction is open: it queues them
 * until the outermost TellsAfterWrite scope ends, or turns them into a notice. Both modal boxes of
 * QtOperator take their buttons, default and Escape answer from Botones. The operator, the queue
 * and the list of open modeless boxes live in function-local statics, and the dialogs need the GUI
 * thread.
 */
#include "Operator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

#include "Paths.h"
#include "ProgramError.h"
#include "QtOperator.h"

namespace {

// Built on the first call, so it can be used before main. It returns the pointer itself by
// reference, so that Operator() and SetOperator can fill or replace it.
std::unique_ptr<OperatorInterface>& current()
{
    static std::unique_ptr<OperatorInterface> op;
    return op;
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// An absolute name wins over the folder, and without a name the folder alone is returned. A folder
// /datos with the name a.txt gives /datos/a.txt.
QString startPath(const FileDialogRequest& r)
{
    const QString dir = Paths::NativePath(r.initialDir);
    const QString name = Paths::NativePath(r.fileName);
    if (name.isEmpty()) return dir;
    if (dir.isEmpty() || QDir::isAbsolutePath(name)) return name;
    return QDir(dir).filePath(name);
}

} // namespace

// The reference lasts until the next SetOperator hands the object over, so callers should ask
// again rather than keep it.
OperatorInterface& Operator()
{
    auto& op = current();
    if (!op) op = std::make_unique<QtOperator>();
    return *op;
}

// Passing null puts a new QtOperator in place. The caller owns the one returned, which is null if
// none had been made yet; handing it back later restores it, or a fresh QtOperator for null.
std::unique_ptr<OperatorInterface> SetOperator(std::unique_ptr<OperatorInterface> op)
{
    auto& cur = current();
    // Moved out first: assigning over it would destroy the operator that has to be returned.
    std::unique_ptr<OperatorInterface> old = std::move(cur);
    cur = op ? std::move(op) : std::make_unique<QtOperator>();
    return old;
}

int MsgBox(const QString& text, int style, const QString& title) { return Operator().msgBox(text, style, title); }

namespace {

// The count of nested TellsAfterWrite scopes alive and the boxes waiting for the last of them to
// end, in order of arrival. Boxes are queued only while the count is above zero.
struct Diferidos {
    int scopes = 0;
    struct Caja {
        QString text, title;
        int style;
    };
    std::vector<Caja> cajas;
};

Diferidos& diferidos()
{
    static Diferidos d;
    return d;
}

} // namespace

TellsAfterWrite::TellsAfterWrite() { ++diferidos().scopes; }

// Only the outermost scope shows the queue: with two nested, the inner one takes the count from 2
// to 1 and returns. The scope must therefore enclose the whole transaction, or its boxes would
// come up while it is still open.
TellsAfterWrite::~TellsAfterWrite()
{
    Diferidos& d = diferidos();
    if (--d.scopes > 0) return;
    // The queue is emptied before the first box shows. A modal box runs an event loop, and code
    // run from it may open scopes and queue boxes of its own, which would disturb a loop over the
    // shared vector.
    std::vector<Diferidos::Caja> cajas;
    cajas.swap(d.cajas);
    for (const Diferidos::Caja& c : cajas) {
        // An exception leaving a destructor ends the program. Caught box by box, a failure does
        // not keep the following ones from being shown.
        try {
            MsgBox(c.text, c.style, c.title);
        } catch (...) {
        }
    }
}

// Without an open transaction the box shows at once, even inside a scope. The answer is dropped in
// every case, so this suits only messages that ask nothing.
void TellAfterWrite(const QString& text, int style, const QString& title)
{
    Diferidos& d = diferidos();
    if (!WriteTransactionOpen())
        MsgBox(text, style, title);
    else if (d.scopes > 0)
        d.cajas.push_back({text, title, style});
    else
        Operator().notice(text, title); // no end to wait for: told without waiting
}

// Plain form for operators that do not override it: the items follow the text after a blank line,
// separated by commas, as in "A, B, C". Without items the text goes alone.
int OperatorInterface::msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title)
{
    return msgBox(items.isEmpty() ? text : text + QStringLiteral("\n\n") + items.join(QStringLiteral(", ")), style, title);
}

// The ok pointer may be null. Cancelling returns a null string, which isEmpty() cannot tell from
// an accepted empty answer; only ok can.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    bool accepted = false;
    const QString answer = Operator().inputBox(prompt, title, defaultText, &accepted);
    if (ok) *ok = accepted;
    return accepted ? answer : QString();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The buttons a style offers, in the suite's order, its default and its Escape answer.
struct Botones {
    // The caption is UTF-8 and has to go through QString::fromUtf8, as "Sí" is not ASCII.
    struct Btn {
        const char* caption;
        int result;
    };
    // Every case of the constructor leaves at least one button here, so the default index is
    // valid.
    std::vector<Btn> offered;
    int defecto = 0;
    int escape = -1; // none: the box must be answered

    // The low three bits choose the set of buttons; a value not listed gets Aceptar alone.
    explicit Botones(int style)
    {
        switch (style & 7) {
        case MsgBoxStyle::OKCancel: offered = {{"Aceptar", MsgBoxResult::OK}, {"Cancelar", MsgBoxResult::Cancel}}; break;
        case MsgBoxStyle::AbortRetryIgnore:
            offered = {{"Anular", MsgBoxResult::Abort}, {"Reintentar", MsgBoxResult::Retry}, {"Omitir", MsgBoxResult::Ignore}};
            break;
        case MsgBoxStyle::YesNoCancel:
            offered = {{"Sí", MsgBoxResult::Yes}, {"No", MsgBoxResult::No}, {"Cancelar", MsgBoxResult::Cancel}};
            break;
        case MsgBoxStyle::YesNo: offered = {{"Sí", MsgBoxResult::Yes}, {"No", MsgBoxResult::No}}; break;
        case MsgBoxStyle::RetryCancel: offered = {{"Reintentar", MsgBoxResult::Retry}, {"Cancelar", MsgBoxResult::Cancel}}; break;
        default: offered = {{"Aceptar", MsgBoxResult::OK}}; break;
        }
        // A default beyond the last button falls back to the last: DefaultButton3 on a Yes/No box
        // gives min(2, 1) = 1, the No.
        const int d = (style & 0x300) == MsgBoxStyle::DefaultButton2 ? 1 : (style & 0x300) == MsgBoxStyle::DefaultButton3 ? 2 : 0;
        defecto = std::min(d, int(offered.size()) - 1);
        // Escape: the safe choice (MsgBoxStyle::EscapeIsDefault).
        if (style & MsgBoxStyle::EscapeIsDefault) {
            escape = defecto;
            return;
        }
        // Cancel or Abort answers Escape; No does so only in a pair, and OK only when alone.
        // Yes/No gives index 1, while Yes/No/Cancel passes over No and gives 2.
        for (std::size_t i = 0; i < offered.size(); ++i)
            if (offered[i].result == MsgBoxResult::Cancel || offered[i].result == MsgBoxResult::Abort ||
                (offered.size() == 2 && offered[i].result == MsgBoxResult::No) ||
                (offered.size() == 1 && offered[i].result == MsgBoxResult::OK))
                escape = int(i);
    }
    // The answer of the button clicked; closed otherwise, the Escape answer, else Cancel.
    int respuesta(const std::vector<QAbstractButton*>& botones, const QAbstractButton* pulsado) const
    {
        // Matching is by position, so the buttons must come in the order of the offered list. A
        // null pointer, from a box closed without a click, matches none.
        for (std::size_t i = 0; i < botones.size(); ++i)
            if (pulsado == botones[i]) return offered[i].result;
        return escape >= 0 ? offered[size_t(escape)].result : MsgBoxResult::Cancel;
    }
};

// The bits under the mask are compared as one value, not tested one by one; any other value shows
// no icon.
QMessageBox::Icon icono(int style)
{
    switch (style & 0x70) {
    case MsgBoxStyle::Critical: return QMessageBox::Critical;
    case MsgBoxStyle::Question: return QMessageBox::Question;
    case MsgBoxStyle::Exclamation: return QMessageBox::Warning;
    case MsgBoxStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

namespace {
// The modeless boxes on screen, by their text.
QList<QPointer<QMessageBox>>& abiertas()
{
    // The boxes delete themselves on closing, so the entries are guarded pointers that turn null
    // instead of dangling.
    static QList<QPointer<QMessageBox>> l;
    return l;
}
} // namespace

// Finds boxes by their exact text, and only those opened with the Modeless style: ClickThrough
// boxes and notices are not in the list. With no match nothing is closed.
void CloseToldBox(const QString& text)
{
    for (const QPointer<QMessageBox>& b : abiertas())
        if (b && b->text() == text) b->close();
    // A closed box is hidden at once but deleted later, so the visibility test drops it without
    // waiting for the pointer to turn null.
    abiertas().removeIf([](const QPointer<QMessageBox>& b) { return !b || !b->isVisible(); });
}

namespace {
// Closes its box at the first mouse press on another window: the press goes on to act there.
class CierraAlPulsarFuera : public QObject {
public:
    // The box owns the filter as its parent, and Qt drops a destroyed filter from the application,
    // so nobody has to remove it.
    explicit CierraAlPulsarFuera(QMessageBox* box) : QObject(box), m_box(box) { qApp->installEventFilter(this); }

protected:
    // Installed on the application, it sees the events of every object. Presses delivered to
    // objects that are not widgets are passed over by the cast.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress && m_box && m_box->isVisible()) {
            auto* w = qobject_cast<QWidget*>(o);
            // The close waits for the next turn of the event loop, so the press reaches its widget
            // first. The box is the timer's context and is guarded too, since several presses may
            // each have queued a close.
            if (w && w->window() != m_box) QTimer::singleShot(0, m_box, [b = m_box] {
                if (b) b->close();
            });
        }
        // Nothing is swallowed: returning true would stop the press from acting on the other
        // window.
        return false;
    }

private:
    QPointer<QMessageBox> m_box;
};
} // namespace

// ClickThrough is tested before Modeless and wins if both are set. Those two return OK at once,
// whatever the operator does later; only the modal box returns a real answer.
int QtOperator::msgBox(const QString& text, int style, const QString& title)
{
    if (style & MsgBoxStyle::ClickThrough) {
        QWidget* sobre = dialogParent();
        auto* box = new QMessageBox(icono(style), titleOr(title), text, QMessageBox::NoButton, sobre);
        // Shown without waiting, the box outlives this call and has to free itself.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        QPushButton* aceptar = box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        box->setDefaultButton(aceptar);
        box->setEscapeButton(aceptar);
        new CierraAlPulsarFuera(box);
        // Answered from the keyboard, the window it stood over gets the keys back (what a window
        // manager does; a station may run without one).
        QPointer<QWidget> vuelta(sobre);
        // If the operator has already moved to another window, the box is not active and no focus
        // is pulled back.
        QObject::connect(box, &QMessageBox::buttonClicked, box, [box, vuelta] {
            if (!vuelta || !box->isActiveWindow()) return;
            // Deferred so that the box has closed before the window under it is activated.
            QTimer::singleShot(0, vuelta.data(), [vuelta] {
                if (vuelta && vuelta->isVisible()) vuelta->activateWindow();
            });
        });
        box->show();
        box->raise();
        box->activateWindow();
        return MsgBoxResult::OK;
    }
    if (style & MsgBoxStyle::Modeless) {
        // Once the dead entries are out, the loop below can use each pointer without testing it.
        abiertas().removeIf([](const QPointer<QMessageBox>& b) { return !b || !b->isVisible(); });
        // A message still on screen is not repeated. Only the text counts: a different title or
        // icon does not make it another message.
        for (const QPointer<QMessageBox>& b : abiertas())
            if (b->text() == text) return MsgBoxResult::OK;
        auto* box = new QMessageBox(icono(style), titleOr(title), text, QMessageBox::NoButton, dialogParent());
        box->setAttribute(Qt::WA_DeleteOnClose);
        // It neither holds the windows nor takes the keys the operator is typing.
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        // Noted before the box shows, as showing it may change both.
        const QPointer<QWidget> activa = QApplication::activeWindow(), foco = QApplication::focusWidget();
        box->show();
        // Without a window manager to honour that, the window typed in gets its keys back.
        if (activa && activa->isVisible()) {
            activa->activateWindow();
            if (foco) foco->setFocus();
        }
        // From here on CloseToldBox and the test for repeats can find it.
        abiertas().append(box);
        return MsgBoxResult::OK;
    }
    QMessageBox box(dialogParent());
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    box.setIcon(icono(style));
    const Botones b(style);
    // One role for all keeps the buttons in the suite's order (Qt sorts by role otherwise).
    std::vector<QAbstractButton*> buttons;
    for (const auto& o : b.offered) buttons.push_back(box.addButton(QString::fromUtf8(o.caption), QMessageBox::ActionRole));
    // The default button has the focus too: Enter and Space both answer it.
    box.setDefaultButton(static_cast<QPushButton*>(buttons[size_t(b.defecto)]));
    // With an escape button set, Escape or the window's close control reports that button as the
    // one clicked.
    if (b.escape >= 0) box.setEscapeButton(buttons[size_t(b.escape)]);
    box.exec();
    return b.respuesta(buttons, box.clickedButton());
}

// Shows the items in a scrolling list instead of joining them to the text, so a long list cannot
// push the buttons off the screen. Buttons and answers follow the same rules as msgBox.
int QtOperator::msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title)
{
    QDialog dlg(dialogParent());
    dlg.setWindowTitle(titleOr(title));
    auto* l = new QVBoxLayout(&dlg);
    auto* arriba = new QHBoxLayout;
    const QMessageBox::Icon i = icono(style);
    if (i != QMessageBox::NoIcon) {
        auto* dibujo = new QLabel(&dlg);
        const int lado = dlg.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dlg);
        const QStyle::StandardPixmap figura = i == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical
                                              : i == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
                                              : i == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                                                           : QStyle::SP_MessageBoxInformation;
        dibujo->setPixmap(dlg.style()->standardIcon(figura, nullptr, &dlg).pixmap(lado, lado));
        dibujo->setAlignment(Qt::AlignTop);
        arriba->addWidget(dibujo);
    }
    auto* texto = new QLabel(text, &dlg);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setWordWrap(true);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    arriba->addWidget(texto, 1);
    l->addLayout(arriba);
    auto* lista = new QListWidget(&dlg);
    lista->setObjectName(QStringLiteral("lista"));
    // Items side by side, in as many columns as the width takes: codes are short.
    lista->setFlow(QListView::LeftToRight);
    lista->setWrapping(true);
    lista->setResizeMode(QListView::Adjust);
    lista->setUniformItemSizes(true);
    lista->setSpacing(2);
    lista->addItems(items);
    // Tab skips the list and stays among the buttons; a click can still focus it.
    lista->setFocusPolicy(Qt::ClickFocus);
    l->addWidget(lista, 1);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    const Botones b(style);
    std::vector<QAbstractButton*> buttons;
    // Stays null if the dialog is closed without a button, and respuesta then gives the Escape
    // answer. The lambdas may hold it by reference because exec() returns before it goes out of
    // scope.
    QAbstractButton* pulsado = nullptr;
    for (const auto& o : b.offered) {
        auto* boton = new QPushButton(QString::fromUtf8(o.caption), &dlg);
        fila->addWidget(boton);
        buttons.push_back(boton);
        QObject::connect(boton, &QPushButton::clicked, &dlg, [&dlg, &pulsado, boton] {
            pulsado = boton;
            dlg.accept();
        });
    }
    l->addLayout(fila);
    auto* defecto = static_cast<QPushButton*>(buttons[size_t(b.defecto)]);
    defecto->setDefault(true);
    defecto->setFocus();
    // Escape answers as on a message box; a box that must be answered ignores it.
    if (b.escape < 0) {
        // The shortcut takes the key before QDialog can treat it as a rejection.
        auto* nada = new QShortcut(QKeySequence(Qt::Key_Escape), &dlg);
        QObject::connect(nada, &QShortcut::activated, &dlg, [] {});
    } else {
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &dlg);
        QAbstractButton* boton = buttons[size_t(b.escape)];
        // Escape clicks the button itself, so the answer is recorded by the same path as a mouse
        // click.
        QObject::connect(esc, &QShortcut::activated, boton, &QAbstractButton::click);
    }
    // Whatever the number of items the box fits the screen: the list scrolls.
    const QRect pantalla = dlg.screen() ? dlg.screen()->availableGeometry() : QRect(0, 0, 1024, 600);
    const int filaAlto = lista->fontMetrics().height() + 8;
    int largo = 0;
    for (const QString& t : items) largo = std::max<int>(largo, lista->fontMetrics().horizontalAdvance(t));
    // At most 560 pixels wide, or nine tenths of a narrower screen: 600 pixels give 540.
    const int ancho = std::min(560, pantalla.width() * 9 / 10);
    // Estimates the items per row from the longest text: with 560 of width and a text of 48, (560
    // - 40) / (48 + 16) = 8. At least 1, which also keeps the next division from dividing by zero.
    const int porFila = std::max(1, (ancho - 40) / (largo + 16));
    // Rounds up: 20 items at 8 per row give (20 + 7) / 8 = 3 rows, and no items give 0.
    const int filas = (int(items.size()) + porFila - 1) / porFila;
    lista->setMinimumHeight(filaAlto * std::min(filas, 4) + 6);
    dlg.setMaximumSize(pantalla.width() * 9 / 10, pantalla.height() * 9 / 10);
    // The starting height counts up to 12 rows, while the minimum above keeps up to 4 visible;
    // further rows are reached by scrolling.
    dlg.resize(ancho, std::min(texto->sizeHint().height() + filaAlto * std::min(filas, 12) + 100, pantalla.height() * 9 / 10));
    dlg.exec();
    return b.respuesta(buttons, pulsado);
}

QString QtOperator::inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(titleOr(title));
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    const bool accepted = dlg.exec() == QDialog::Accepted;
    if (ok) *ok = accepted;
    return accepted ? dlg.textValue() : QString();
}

// Cancelling returns a null string, as it does for the folder dialog.
QString QtOperator::openFileName(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(dialogParent(), titleOr(request.title), startPath(request),
                                        QtFileFilter(request.filter));
}

// Built as an object rather than through the static call, so that the default suffix and the
// button captions can be set.
QString QtOperator::saveFileName(const FileDialogRequest& request)
{
    QFileDialog dlg(dialogParent(), titleOr(request.title), startPath(request), QtFileFilter(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without extension: with *.txt first in the filter, "informe" is
    // returned as "informe.txt".
    dlg.setDefaultSuffix(FirstFilterSuffix(request.filter));
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Guardar"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (!request.fileName.isEmpty()) dlg.selectFile(Paths::NativePath(request.fileName));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

QString QtOperator::folderName(const QString& title, const QString& initialDir)
{
    return QFileDialog::getExistingDirectory(dialogParent(), titleOr(title), Paths::NativePath(initialDir));
}

// Never waits for an answer. Over a main window the text goes to the status bar for five seconds;
// otherwise a modeless box shows it and closes itself after four.
void QtOperator::notice(const QString& text, const QString& title)
{
    // Taken before the box is shown, since the box then becomes the active window itself.
    QWidget* active = QApplication::activeWindow();
    if (auto* main = qobject_cast<QMainWindow*>(active)) {
        main->statusBar()->showMessage(text, 5000);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, titleOr(title), text, QMessageBox::NoButton, active);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    // The box takes the keyboard, so that Enter answers it, and gives it back to the window it
    // stood over when it goes while it has it: a window manager does both, but a station may run
    // without one.
    QPointer<QWidget> sobre(active);
    // Shared by the click and the timer. It captures by value because both run after this function
    // has returned.
    auto devuelve = [box, sobre] {
        if (!sobre || !box->isActiveWindow()) return;
        QTimer::singleShot(0, sobre.data(), [sobre] {
            if (sobre && sobre->isVisible()) sobre->activateWindow();
        });
    };
    QObject::connect(box, &QMessageBox::buttonClicked, box, devuelve);
    box->show();
    box->raise();
    box->activateWindow();
    QPointer<QMessageBox> guard(box);
    QTimer::singleShot(4000, box, [guard, devuelve] {
        if (!guard) return;
        // Must come before the close: a closed box is no longer active, and the focus would not be
        // given back.
        devuelve();
        guard->close();
    });
}

// True only if the operator chose Continuar. The preview may ask for its pages more than once, for
// instance when the page layout changes, so draw must be able to run again from the start.
bool QtOperator::printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw)
{
    QPrintPreviewDialog vista(dialogParent());
    vista.setWindowTitle(titleOr(title));
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&draw](QPrinter* p) { draw(p); });
    // The way on, and the way back, beside the preview's own tools: closing it is cancelling.
    bool sigue = false;
    // The buttons go into the preview's own toolbar; if none is found, the preview opens without
    // them and the result stays false.
    if (QToolBar* barra = vista.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* continuar = barra->addAction(QStringLiteral("Continuar"));
        continuar->setToolTip(QStringLiteral("Continuar"));
        QObject::connect(continuar, &QAction::triggered, &vista, [&] {
            sigue = true;
            vista.accept();
        });
        QAction* cancelar = barra->addAction(QStringLiteral("Cancelar"));
        cancelar->setToolTip(QStringLiteral("Cancelar [Esc]"));
        QObject::connect(cancelar, &QAction::triggered, &vista, &QDialog::reject);
        if (QWidget* boton = barra->widgetForAction(continuar)) boton->setObjectName(QStringLiteral("continuar"));
    }
    vista.exec();
    return sigue;
}

QString QtFileFilter(const QString& suiteFilter)
{
    const QStringList parts = suiteFilter.split(QLatin1Char('|'));
    QStringList out;
    // Advances by whole pairs; a last description without its pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        // Both values go in one arg() call, so a %2 inside a description is not taken for a place
        // to fill. An empty description shows the patterns instead.
        out << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? patterns.join(QLatin1Char(' ')) : desc,
                                             patterns.join(QLatin1Char(' ')));
    }
    // A lone description with no pattern shows every file.
    if (out.isEmpty() && !suiteFilter.trimmed().isEmpty()) out << suiteFilter.trimmed() + QStringLiteral(" (*)");
    return out.join(QStringLiteral(";;"));
}

// Only the first pattern of the first pair counts: "Textos|*.txt;*.log" gives "txt". A pattern not
// starting with "*." gives an empty string.
QString FirstFilterSuffix(const QString& suiteFilter)
{
    const QStringList parts = suiteFilter.split(QLatin1Char('|'));
    if (parts.size() < 2) return QString();
    const QString first = parts.at(1).split(QLatin1Char(';')).value(0).trimmed();
    if (!first.startsWith(QStringLiteral("*."))) return QString();
    const QString ext = first.mid(2);
    // An extension with wildcards cannot complete a name, so "*.*" gives no suffix.
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}
