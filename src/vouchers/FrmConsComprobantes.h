#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QLineEdit;
class QTreeWidget;

// The voucher query "Consulta de Comprobantes": the vouchers of one type (and mode: pending,
// transport) listed at once, narrowed by part of the name or number, sorted by a column, and the
// chosen one (or several purchase orders) handed back.
class EstadoConsComprobantes {
public:
    struct Columna {
        QString Titulo;
        int Equis = 0; // width sample: that many capital X
    };
    struct Item {
        QStringList Columnas; // column 1 (the item's text) to column 6
        QString Clave;        // state key: the type, "Anulado", "Aprobado" or "OCG"
        bool Marcado = false; // ticked (purchase orders)
        int ColumnaDestacada = -1; // the comment's column shown bold in orange
    };

    QString Filtro;
    QString TC;
    QString NroComprobante;
    QString IdComplemento;
    QString Proveedor;

    QString TxtNombre = QStringLiteral("Buscar por nombre...");
    QString TxtNumero = QStringLiteral("Buscar por Numero...");

    // The column set of a type ("RM-T" the transport listing).
    static QVector<Columna> ColumnasDe(const QString& tc);
    void Encolumnar() { Columnas = ColumnasDe(TC); }
    int ObtieneIndiceImagen(const QString&) const { return 0; }

    // Resolves the mode at the first listing, builds the columns and the statement, reads the
    // rows and fills the list.
    void ConsultaCptes();
    // The statement of the current type, mode, filter and search texts (after the mode is resolved).
    QString SentenciaConsulta();
    void ResuelveModo();
    bool ModoPendientes() const { return mModoPendientes; }
    bool ModoTransporte() const { return mModoTransporte; }

    QString UltimaSentencia; // the statement of the last listing
    QVector<Columna> Columnas;
    QVector<Item> Items;
    bool CheckBoxes = false;
    int Seleccionado = -1;

    // Sorting by a column (1-based; column 1 does nothing).
    void ClickColumna(int columna);
    bool Ordenado = false;
    bool Descendente = true; // so that the first click sorts ascending
    int ColumnaOrden = 0;

    void Aceptacion();

private:
    void Llena(const class Recordset& rs);
    bool mResuelto = false;
    bool mModoPendientes = false;
    bool mModoTransporte = false;
};

class FrmConsComprobantes : public QDialog {
    Q_OBJECT
public:
    explicit FrmConsComprobantes(EstadoConsComprobantes& estado, QWidget* parent = nullptr);
    QLineEdit* TxtNombre = nullptr;
    QLineEdit* TxtNumero = nullptr;
    QTreeWidget* ListView1 = nullptr;
    void Refresca();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void Toma();
    void Acepta();
    EstadoConsComprobantes& m_estado;
    bool m_tactil = false;
};

// The caller's protocol: the type, the filter; the chosen number ("" when none), complement and
// supplier come back.
using MostradorConsComprobantes = std::function<void(EstadoConsComprobantes&)>;
MostradorConsComprobantes SetMostradorConsComprobantes(MostradorConsComprobantes m);
QString ConsultaComprobante(const QString& TC, QString& respuesta, const QString& Filtro, QString& IdComplemento,
                            QString& Proveedor);
