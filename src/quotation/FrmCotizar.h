#pragma once

#include <QDialog>
#include <QMap>
#include <QVector>

#include "Cotizacion.h"

class QLabel;
class QLineEdit;
class UtilVek;

// The bag production quotation window ("Cotizar"): a thin window over a Cotizacion. It copies
// the state into its controls (Refresca) and hands the controls' events to the state. No command
// of this program opens it; Abrir is its entry point, for the article form that quotes bags.
class FrmCotizar : public QDialog {
    Q_OBJECT
public:
    explicit FrmCotizar(QWidget* parent = nullptr);
    ~FrmCotizar() override;

    // Opens the program-wide instance (created on first use, kept until the program ends, as the
    // form stays loaded when it is closed) and runs its load.
    static FrmCotizar* Abrir(QWidget* parent = nullptr);

    Cotizacion& Estado() { return m_estado; }

    UtilVek* UtilVek1 = nullptr;
    QVector<QLineEdit*> TxtFields;       // 0 .. 41
    QMap<int, QLabel*> lblDesc;          // 5 .. 14
    QMap<QString, QLabel*> Resultados;   // result labels by name

    void Form_Load();
    void Refresca();
    void UtilVek1_click(const QString& Key);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construye();
    void tomaTextos();
    void pasaFoco(int Index);

    Cotizacion m_estado;
    bool m_refrescando = false;
};
