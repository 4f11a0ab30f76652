#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of the image publishing: a line, the file in transfer and the total bar.
class FrmMsg : public QWidget {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    QLabel* lbllinea1 = nullptr;
    QLabel* lblArchivo = nullptr;
    QProgressBar* pbTotal = nullptr;
};
