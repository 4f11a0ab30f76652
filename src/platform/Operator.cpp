#include "Operator.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "Paths.h"
#include "QtOperator.h"

namespace {

std::unique_ptr<OperatorInterface>& current()
{
    static std::unique_ptr<OperatorInterface> op;
    return op;
}

QWidget* dialogParent() { return QApplication::activeWindow(); }

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

QString startPath(const FileDialogRequest& r)
{
    const QString dir = Paths::NativePath(r.initialDir);
    const QString name = Paths::NativePath(r.fileName);
    if (name.isEmpty()) return dir;
    if (dir.isEmpty() || QDir::isAbsolutePath(name)) return name;
    return QDir(dir).filePath(name);
}

} // namespace

OperatorInterface& Operator()
{
    auto& op = current();
    if (!op) op = std::make_unique<QtOperator>();
    return *op;
}

std::unique_ptr<OperatorInterface> SetOperator(std::unique_ptr<OperatorInterface> op)
{
    auto& cur = current();
    std::unique_ptr<OperatorInterface> old = std::move(cur);
    cur = op ? std::move(op) : std::make_unique<QtOperator>();
    return old;
}

int MsgBox(const QString& text, int style, const QString& title) { return Operator().msgBox(text, style, title); }

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok)
{
    bool accepted = false;
    const QString answer = Operator().inputBox(prompt, title, defaultText, &accepted);
    if (ok) *ok = accepted;
    return accepted ? answer : QString();
}

// ---------------------------------------------------------------------------------------------

int QtOperator::msgBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(titleOr(title));
    box.setText(text);
    switch (style & 0x70) {
    case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Btn { const char* caption; int result; };
    std::vector<Btn> offered;
    switch (style & 7) {
    case MsgBoxStyle::OKCancel:
        offered = {{"Aceptar", MsgBoxResult::OK}, {"Cancelar", MsgBoxResult::Cancel}};
        break;
    case MsgBoxStyle::AbortRetryIgnore:
        offered = {{"Anular", MsgBoxResult::Abort}, {"Reintentar", MsgBoxResult::Retry},
                {"Omitir", MsgBoxResult::Ignore}};
        break;
    case MsgBoxStyle::YesNoCancel:
        offered = {{"Sí", MsgBoxResult::Yes}, {"No", MsgBoxResult::No},
                {"Cancelar", MsgBoxResult::Cancel}};
        break;
    case MsgBoxStyle::YesNo:
        offered = {{"Sí", MsgBoxResult::Yes}, {"No", MsgBoxResult::No}};
        break;
    case MsgBoxStyle::RetryCancel:
        offered = {{"Reintentar", MsgBoxResult::Retry}, {"Cancelar", MsgBoxResult::Cancel}};
        break;
    default:
        offered = {{"Aceptar", MsgBoxResult::OK}};
        break;
    }
    // One role for all keeps the buttons in the suite's order (Qt sorts by role otherwise).
    std::vector<QPushButton*> buttons;
    for (const auto& b : offered) buttons.push_back(box.addButton(QString::fromUtf8(b.caption), QMessageBox::ActionRole));
    const int def = (style & 0x300) == MsgBoxStyle::DefaultButton2 ? 1 : (style & 0x300) == MsgBoxStyle::DefaultButton3 ? 2 : 0;
    // The default button has the focus too: Enter and Space both answer it.
    box.setDefaultButton(buttons[std::min<std::size_t>(def, buttons.size() - 1)]);
    // Escape: Cancel when offered, Abort on an Abort/Retry/Ignore box, OK on an OK-only box;
    // otherwise the box must be answered.
    int escape = -1;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i].result == MsgBoxResult::Cancel || offered[i].result == MsgBoxResult::Abort ||
            (offered.size() == 1 && offered[i].result == MsgBoxResult::OK))
            escape = int(i);
    if (escape >= 0) box.setEscapeButton(buttons[size_t(escape)]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return offered[i].result;
    // Closed otherwise: the escape answer, else Cancel.
    return escape >= 0 ? offered[size_t(escape)].result : MsgBoxResult::Cancel;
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

QString QtOperator::openFileName(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(dialogParent(), titleOr(request.title), startPath(request),
                                        QtFileFilter(request.filter));
}

QString QtOperator::saveFileName(const FileDialogRequest& request)
{
    QFileDialog dlg(dialogParent(), titleOr(request.title), startPath(request), QtFileFilter(request.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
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

void QtOperator::notice(const QString& text, const QString& title)
{
    QWidget* active = QApplication::activeWindow();
    if (auto* main = qobject_cast<QMainWindow*>(active)) {
        main->statusBar()->showMessage(text, 5000);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, titleOr(title), text, QMessageBox::NoButton, active);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box->show();
    QPointer<QMessageBox> guard(box);
    QTimer::singleShot(4000, box, [guard] { if (guard) guard->close(); });
}

void QtOperator::printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw)
{
    QPrintPreviewDialog vista(dialogParent());
    vista.setWindowTitle(titleOr(title));
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&draw](QPrinter* p) { draw(p); });
    vista.exec();
}

QString QtFileFilter(const QString& suiteFilter)
{
    const QStringList parts = suiteFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc.isEmpty() ? patterns.join(QLatin1Char(' ')) : desc,
                                             patterns.join(QLatin1Char(' ')));
    }
    // A lone description with no pattern shows every file.
    if (out.isEmpty() && !suiteFilter.trimmed().isEmpty()) out << suiteFilter.trimmed() + QStringLiteral(" (*)");
    return out.join(QStringLiteral(";;"));
}

QString FirstFilterSuffix(const QString& suiteFilter)
{
    const QStringList parts = suiteFilter.split(QLatin1Char('|'));
    if (parts.size() < 2) return QString();
    const QString first = parts.at(1).split(QLatin1Char(';')).value(0).trimmed();
    if (!first.startsWith(QStringLiteral("*."))) return QString();
    const QString ext = first.mid(2);
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}
