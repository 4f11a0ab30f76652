#pragma once

#include <QDialog>
#include <QVector>

#include "VentanasRelacionadas.h"

class ArtAlta;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The quick article entry window ("Articulos"): a thin window over ArtAlta::Global(). It copies
// the state into its controls and hands keys, focus changes, clicks and typed text to it.
class FrmArtAlta : public QDialog {
    Q_OBJECT
public:
    explicit FrmArtAlta(QWidget* parent = nullptr);
    ~FrmArtAlta() override;

    ArtAlta& Estado() const;
    // Copies the state into the controls.
    void Refresca();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void InstalaGanchos();
    // The field took the focus: the state is told, and the window shows where it moves it.
    void Enfocado(int i);
    QVector<QLineEdit*> m_campos;
    QVector<QLineEdit*> m_desc;
    QVector<QLabel*> m_etiquetas;
    QVector<QCheckBox*> m_flags;
    QCheckBox *m_limpiar = nullptr, *m_control = nullptr, *m_ordenDP = nullptr, *m_imagen = nullptr, *m_maestra = nullptr;
    QLabel *m_proceso = nullptr, *m_lista = nullptr, *m_preciosIva = nullptr, *m_banner = nullptr, *m_mensaje = nullptr,
           *m_foto = nullptr, *m_proveedor = nullptr;
    QTreeWidget* m_precios = nullptr;
    bool m_refrescando = false;
};

// The quick entry as an article form opens it from its quick-load button: modal, the banner
// hidden; the answer of its save.
VentanasRelacionadas::AltaRapida AbreAltaRapida();
// The quick entry opened from a code validation with the typed code in its barcode field.
VentanasRelacionadas::AltaRapida AbreAltaRapidaConCodigo(const QString& Codigo);
// Installs the quick entry as the article forms' opener.
void InstalaAltaRapida();
