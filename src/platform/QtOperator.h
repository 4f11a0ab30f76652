#pragma once

#include <QString>

#include "Operator.h"

// The operator of the running program: real Qt dialogs with Spanish captions.
class QtOperator : public OperatorInterface {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    int msgBoxLista(const QString& text, const QStringList& items, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString folderName(const QString& title, const QString& initialDir) override;
    // On the status bar of the active main window when it has one, else a box that closes
    // itself after a few seconds; never waits.
    void notice(const QString& text, const QString& title) override;
    bool printPreview(const QString& title, const std::function<void(QPagedPaintDevice*)>& draw) override;
};

// The suite's filter "Texto|*.a;*.b|Otro|*.c" in Qt's form "Texto (*.a *.b);;Otro (*.c)".
QString QtFileFilter(const QString& suiteFilter);
// The extension of the filter's first pattern ("xls" for "...|*.xls"), empty when it has none.
QString FirstFilterSuffix(const QString& suiteFilter);
