#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The notice the image publishing shows beside the task bar while files go up.
class FrmNotificacionRecepcioon : public QWidget {
    Q_OBJECT
public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);

    QLabel* LblTitulo = nullptr;
    QLabel* LblInfo = nullptr;
    QLabel* LblProgreso = nullptr;
    QProgressBar* pb = nullptr;
};
