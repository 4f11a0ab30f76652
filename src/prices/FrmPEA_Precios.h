#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "Currency.h"
#include "articles/rules/CostoArticulo.h"

class KxFlexGrid;
class QFrame;
class QLabel;
class QLineEdit;

// "Precios": every price list of one article in two grids (purchase lists above, sale lists
// below), one row per list outside a group and one per group, edited in place through a
// borderless editor over the cell. A confirmed cell is validated and written to V_MA_PRECIOS
// at once; an edited cost, margin or sale price makes the row's margin or sale price follow, in
// the same transaction, journalled for the points of sale. With the price draft in use the sale
// lists' cells are staged instead, and the purchase lists are not edited here.
class FrmPEA_Precios : public QDialog {
    Q_OBJECT
public:
    // The article the window shows and the sheet's class captions.
    struct Origen {
        QString IdArticulo;
        QString Descripcion;
        std::array<QString, 8> NOM_PCLASE;
    };
    // The sheet's current article: its grid's current row, the columns titled "IdArticulo" and
    // "Descripcion", and the sheet's class captions.
    static Origen DesdePlanilla(const KxFlexGrid& Grilla, const std::array<QString, 8>& Clases);
    // Loads the window and shows it modally; nothing is shown when the article is in no list.
    static void Abre(const Origen& origen, QWidget* parent = nullptr);

    explicit FrmPEA_Precios(const Origen& origen, QWidget* parent = nullptr);

    // Fills both grids; false when the article is in no list (told, and the window closes).
    bool Form_Load();

    // ---- operations ---------------------------------------------------------------------------
    void EditKeyCode(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyCode, int Shift);
    // Opens the cell's editor: on the cell's value (a number in its plain form) for a double click
    // or a control key, on the key typed (`Tecleada`) otherwise; over a number a key no number
    // holds, a blank among them, opens nothing.
    void MsflexGridEdt(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyAscii, bool Tecleada = false);
    void TextPropiedades(QLineEdit* Texto, int Columna);
    void CampoValida(QLineEdit* Texto);
    bool ColEdit(KxFlexGrid* MsFlexGrid, int col, int Row);
    // Takes the editor's value for its row (or group), asking first where it is a group's; written
    // at once, or with the rest of the confirmation it is part of (the value that follows it).
    void UpdateaCampo(QLineEdit* txt);
    static Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                    bool pCalUtilidad);

    // The editor's column name (the header of the column it was named after).
    static QString DataField(const QLineEdit* Texto);
    static void SetDataField(QLineEdit* Texto, const QString& nombre);

    // Key down and character typed in an editor (steps the editor's events take).
    void txtEdit_KeyDown(QLineEdit* Edt, int KeyCode);
    void txtEdit_KeyPress(QLineEdit* Edt, int& KeyAscii);
    // The splitter: button pressed, and released Y twips below the bar's top edge.
    void PicNivel_MouseDown();
    void PicNivel_MouseUp(int Y);

    // The list queries of one list type ("C" or "V").
    QString SentenciaListas(const QString& tipo) const;
    QString SentenciaGrupos(const QString& tipo) const;

    KxFlexGrid* MSFlexGrid1 = nullptr;
    KxFlexGrid* MSFlexGrid2 = nullptr;
    QLineEdit* txtEditC = nullptr;
    QLineEdit* txtEditV = nullptr;
    QLabel* lblCompras = nullptr;
    QLabel* lblVentas = nullptr;
    QFrame* PicNivel = nullptr;

    QLineEdit* EditorActivo = nullptr;
    bool CampoInvalido = false;
    bool Recalculando = false;
    bool HayListas = false;
    bool ArrastrandoNivel = false;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CargaListas(KxFlexGrid* grid, const QString& sql);
    void AgregaGrupos(KxFlexGrid* grid, const QString& sql);
    void AjustaAnchos(KxFlexGrid* grid);
    void NumeraFilas(KxFlexGrid* grid);
    void PreparaEncabezados(KxFlexGrid* grid);

    void conecta(KxFlexGrid* grid, QLineEdit* edt);
    KxFlexGrid* grillaDe(const QLineEdit* edt) const;
    QLineEdit* editorDe(const KxFlexGrid* grid) const;
    void dejaCelda(KxFlexGrid* grid, QLineEdit* edt);
    void avanza(KxFlexGrid* grid);
    void recalcula(KxFlexGrid* grid);
    void revisaDesplazamiento(KxFlexGrid* grid);
    int columnaVenta() const;
    // The lists' rule for a sale row's margin and price: the list's VAT (a group's, its first
    // list's) and the article's rate and exemption.
    struct Regla {
        CostoArticulo::Ajustes ajustes;
        bool conIva = false;
        bool exento = false;
        Currency tasa;
        PrecioArticulo::Iva iva;
    };
    Regla reglaDe(KxFlexGrid* grid, int r) const;
    // Whether a column (by the editor's name for it) holds a number: the cost, a class, the margin.
    bool columnaNumerica(const QString& D) const;
    QString select(const QString& primera) const;
    int textoAncho(int letras) const;

    // One value a confirmation writes: the price-row column, the value, and the list's row (its
    // ID) or the group (its name, and the kind of its lists) it goes to.
    struct Escritura {
        QString columna;
        Currency valor;
        QString id;
        QString grupo;
        QString tipo;
    };
    // Writes what the confirmation took, all of it in one transaction or none of it.
    void Graba();
    // One value's write (or staging) and its journal entries; true where it was the article's cost.
    bool Escribe(const Escritura& e, std::vector<std::function<void()>>& replicas);
    // The cost and margin cells as the rows hold them.
    void refrescaCostos();

    Origen m_origen;
    std::vector<Escritura> m_pendientes;
    bool m_confirmando = false; // a confirmation is under way: its values are written at its end
    bool m_grupoRehusado = false;
    QString m_rechazado; // the editor's text last refused (null: none)
};
