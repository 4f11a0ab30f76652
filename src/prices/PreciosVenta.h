#pragma once

#include <QHash>
#include <QPair>
#include <QSet>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "ValorNumerico.h"
#include "Currency.h"
#include "Recordset.h"
#include "RegistroLeido.h"

class cFormulas;

// The state and rules of the sale prices form "Modificacion de Precios de Venta", with no widget:
// one article's header, the grid of its sale lists and list groups (mark-ups, four configured
// price classes, offer dates), the in-cell editor, the survey and offer panel and the save to
// the price rows or to the price draft. FrmPreciosVenta is a thin window over one instance; the
// tests drive the state alone.
class PreciosVenta {
public:
    // A text box of the header (TxtFields) or the in-cell editor.
    struct Campo {
        QString Nombre;
        QString DataField;
        QString Texto;
        QString Tag;
        QString ToolTip;
        int MaxLength = 0;
        bool Marcado = false; // a pending draft value differs (dark red, bold)
        bool Visible = true;
    };
    // The grid: row 0 the titles, data rows from 1.
    struct Grilla {
        QVector<QStringList> Filas;
        int Cols = 0;
        int Row = 1;
        int Col = 0;
        bool Visible = true;
        QVector<int> Anchos;            // twips per column
        QSet<QPair<int, int>> Marcadas; // cells whose pending draft value differs
        void Limpia(int filas, int cols);
        void FijaFilas(int filas);
        void FijaColumnas(int cols);
        int Rows() const { return Filas.size(); }
        QString TextMatrix(int fila, int col) const;
        void SetTextMatrix(int fila, int col, const QString& texto);
    };
    // The survey and offer panel.
    struct PanelCompulsa {
        bool Visible = false;
        int Left = 0, Top = 0;
        QString lblNumeroCompulsa = QStringLiteral("...");
        QString lblFechaCargaCompulsa = QStringLiteral("...");
        QString lblUsuarioCompulsa = QStringLiteral("...");
        std::array<QString, 3> lblCompetidor{QStringLiteral("Competidor 1....:"), QStringLiteral("Competidor 2....:"),
                                             QStringLiteral("Competidor 3....:")};
        std::array<QString, 3> lblCompulsa{QStringLiteral("..."), QStringLiteral("..."), QStringLiteral("...")};
        QString LBLObservacionesCompulsa = QStringLiteral("...");
        QString lblOfertDesde = QStringLiteral("Oferta Desde....:");
        QString lblOfertHasta = QStringLiteral("Oferta Hasta....:");
    };

    PreciosVenta();
    ~PreciosVenta();

    // ---- public members of the form ----------------------------------------------------------
    QString pIdArticulo;
    bool pBorrador = false;
    std::array<QString, 8> NOM_PCLASE; // NOM_PCLASE1 .. NOM_PCLASE8 at 0 .. 7

    // ---- state read by the rules ---------------------------------------------------------------
    QString ClaseVenta, ClaseCompulsa, ClaseSugerido, ClaseOferta;
    QString NombreClaseVenta;
    float DecimalesArticulos = 0;
    float TasaIvaGeneral = 0;
    bool HayError = false;
    // The refusal of a number typed into a cell, shown once while the cell keeps that text.
    ValorNumerico::Avisos AvisosNumeros;
    bool EditandoMkReal = false;
    bool ClickEnGrilla = false;

    // ---- controls ------------------------------------------------------------------------------
    QVector<Campo> TxtFields; // IdArticulo, descripcion, Costo, TasaIVA, Impuestos, CuentaProveedor
    int ChkExento = 0;        // "Exento de IVA": 0 clear, 1 ticked, 2 greyed
    QString cboMoneda;
    Grilla MSFlexGrid6;
    Campo txtEditV;
    bool txtEditVVisible = false;
    bool cmdDesagruparVisible = false;
    QString txtToolsTips;
    bool txtToolsTipsVisible = false;
    PanelCompulsa FrmCompulsa;
    QString LblPrecioInsert = QStringLiteral("0.00");
    QStringList SentenciasSQL;
    // Each list row of the grid as it was read, by its ID: the save writes only the cells the
    // operator changed and asks first where another station changed one since (RegistroLeido).
    QHash<QString, RegistroLeido> LeidoFilas;
    // Each list of a group row, as read when the row was shown (ListasDelGrupo::Lee).
    QHash<QString, RegistroLeido> LeidoGrupos;
    // Each row's draft as the window read it, by its kind and list ("V|1", "G|3"); where it had none,
    // the prices the row showed: a draft save asks first where another station staged a price
    // since, as a live save does.
    QHash<QString, RegistroLeido> LeidoBorrador;
    // The save runs again after another station's change was asked: the questions it asked before
    // its transaction (the shared company's lists, the levelling of a group) stand as answered.
    bool m_reintento = false;
    // The one question of a save that met other stations' changes, each cell by its row and
    // column under the cell typed that it comes from; false on No, when every cell named shows the
    // row as stored again and the save leaves it to the other station (the save runs again either
    // way).
    bool preguntaCambiados(const RegistroLeido::Cambiado& c);
    // Every record the window keeps of what it read: the list rows', the groups', the drafts'.
    LecturasVentana lecturas();
    // Each cell this operator changed, by its row's key and column: the caption of the cell typed
    // it comes from.
    QHash<QString, QString> m_origenes;
    QString claveCelda(int fila, int col) const { return ClaveFila(fila) + QLatin1Char('#') + QString::number(col); }
    QString rotuloCelda(int fila, int col) const;
    // The grid's row of a conflict's row; -1 for none.
    int filaDe(const RegistroLeido::Conflicto& k) const;
    // The price-row column a title of the grid edits ("" for none).
    QString columnaDeTitulo(const QString& titulo) const;

    // Hooks the window sets: the width in twips of a text in the form's font, and the focus back
    // into the open editor after a refused value.
    std::function<int(const QString&)> TextWidth;
    std::function<void()> EnfocaEditor;

    // ---- load and configuration ----------------------------------------------------------------
    void Form_Load();
    void Inicializa();
    void CargarListasDeVentas(const QString& Grupo);
    // Each row as loaded, by its name and kind: a group row levels its lists only in the cells the
    // operator changed, and asks first (before the save's transaction) where they differ there.
    QHash<QString, QStringList> FilasLeidas;
    QString ClaveFila(int Fila) const;
    // The condition that finds a row's draft again: the article, the row's kind and its list.
    static QString condicionBorrador(const QString& idArticulo, const QString& tipo, const QString& idLista);
    bool CeldaCambiada(int Fila, int Col) const;
    bool ConfirmaNivelarGrupos();

    // ---- columns and the editor -----------------------------------------------------------------
    int IndiceGrid6(const QString& Titulo) const;
    int ColGrid(const QString& Titulo) const;
    void TextPropiedades(Campo& Texto, int Columna);
    void TextPropiedadesV(Campo& Texto, int Columna);
    bool ColEdit(int col, int Row);
    // Opens the editor over the current cell seeded from the key; false when the cell is refused
    // (the current column then moves one to the right).
    // Tecleada: KeyAscii is a key typed on the cell (a blank among them), which replaces its text;
    // otherwise 0 to 32 edit the text the cell holds.
    bool MsflexGridEdt(int KeyAscii, bool Tecleada = false);
    void EditKeyCode(int KeyCode);

    // ---- validation and statement pairs --------------------------------------------------------
    void CampoValida(Campo& Texto);
    void UpdateaCampo(Campo& txt, bool Prim);

    // ---- mark-up -------------------------------------------------------------------------------
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal, bool pCalUtilidad,
                             bool VentaCIVA) const;
    void CalculaUtilidadGrid();

    // ---- survey, save and change check -----------------------------------------------------------
    void MostrarCompulsaOferta();
    void ActualizarDatos();
    bool HayCambioPrecios(const Recordset& Registro, bool Cabecera, int Fila) const;

    // ---- events ----------------------------------------------------------------------------------
    void MSFlexGrid6_Click();
    void MSFlexGrid6_EnterCell();
    void MSFlexGrid6_KeyDown();
    bool MSFlexGrid6_KeyPress(int KeyAscii);
    bool MSFlexGrid6_DblClick();
    void MSFlexGrid6_GotFocus();
    void MSFlexGrid6_LeaveCell();
    void MSFlexGrid6_RowColChange();
    void txtEditV_GotFocus();
    int txtEditV_KeyPress(int KeyAscii); // the character to insert, 0 when cancelled
    void txtEditV_KeyDown(int KeyCode);
    bool txtEditV_Validate();            // true: the focus must stay in the editor
    void cmdDesagrupar_Click();
    // "[F2] &Aceptar": saves; true when the window may close (the save did not fail).
    bool CmdAceptar_Click();
    // A key seen by the window before its controls; true when it closes the window.
    bool Form_KeyDown(int KeyCode);

    // ---- helpers --------------------------------------------------------------------------------
    int IndiceCampo(const QString& dataField) const;
    QString Texto(const QString& dataField) const;
    bool Cargado() const { return m_cargado; }

    // The grid's amount columns (the classes' prices and the offer prices).
    bool EsColumnaImporteGrid(int Col) const;

private:
    // The save's steps (ActualizarDatos).
    using Replicas = std::vector<std::function<void()>>;
    void pasoGrabacion(const std::function<void()>& f);
    QString idFilaPrecio(int fila) const;
    bool esFilaGrupo(int fila) const;
    void stageFilaBorrador(int i, Replicas& replicas);
    void armaPasadaDirecta();
    void armaUtilidadesTeoricas();
    void MuestraBorrador();
    void AjustarAnchoColumnas();
    // A stored value of an amount column as its cell shows it: the configured decimals of the
    // articles, or every decimal it holds, the workstation's decimal mark.
    QString ImporteCelda(const QVariant& v) const;
    QString TituloClase(const QString& clase) const;

    std::unique_ptr<cFormulas> oFormulas;
    bool m_cargado = false;
};
