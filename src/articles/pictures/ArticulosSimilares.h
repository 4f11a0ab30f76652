#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The similar articles of one article, for sale: the links of b_articulos_equivalencias read
// from the article (IDARTICULO1) to the similar one (IDARTICULO2). The left list (MSFlexGrid5)
// holds this article's links and is edited; the right one (MSFlexGrid1) the articles that list
// this one, read only. Saving rewrites the left list as a whole. Widget-free: the window
// FrmSimilares copies it into its controls and hands it their events.
class ArticulosSimilares {
public:
    // A flex grid as rows of texts: row 0 the headers, 3 columns (fixed, "IdArticulo",
    // "Descripción"); Row and Col the current cell.
    struct Grilla {
        QVector<QStringList> Filas;
        int Row = 1;
        int Col = 1;
        int Rows() const { return int(Filas.size()); }
        QString TextMatrix(int fila, int columna) const;
        void SetTextMatrix(int fila, int columna, const QString& texto);
        void AgregaFila();
    };

    QString iIdarticulo;
    bool ErrorValidacion = false;
    QString LblDescripcion;
    QString lblDesc;
    Grilla MSFlexGrid5;
    Grilla MSFlexGrid1;

    // The in-cell editor over MSFlexGrid5.
    QString txtEdit;
    bool EditorVisible = false;
    QString EditorDataField;
    QString EditorTag;

    // Set by a successful save: the window closes.
    bool Cerrado = false;

    static const int kAnchos[3];

    // Captions, both grids laid out and loaded.
    void Form_Load();
    void InicializaGrids();
    void CargaArticulos(const QString& IdArticulo);
    void TextPropiedades(int Columna);
    // Opens the editor over the current cell of the left grid for a typed key (0..32: the cell's
    // text; another key: that character). False when the cell takes no input (column 2).
    bool MsflexGridEdt(int KeyAscii);
    // The key the editor takes: "," and "." become the decimal separator (a second one is
    // dropped), Enter is dropped; 0 for a dropped key.
    int txtEdit_KeyPress(int KeyAscii);
    // A key accepted in the editor: the code validated, then the move of EditKeyCode.
    void txtEdit_KeyDown(int KeyCode);
    void EditKeyCode(int KeyCode);
    // Insert adds an empty line below the current one; Delete removes the current line while
    // more than one remains.
    void MsflexKey(int KeyCode);
    void CampoValida();
    // The editor's text into the current cell, the editor hidden (leaving the cell, the grid
    // taking the focus). Escape hides it without keeping the text.
    void CierraEditor(bool Guardar);
    // The F5 consult: the article lookup; a choice fills the current line.
    void CmdConsultar_Click();
    // Rewrites the article's links from the left list (one transaction). On a failure the
    // description of the error is shown and the lines stay.
    bool cmdGrabar_Click();
};
