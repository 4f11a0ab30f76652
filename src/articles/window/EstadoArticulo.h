#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>

#include "Recordset.h"
#include "RegistroLeido.h"
#include "ValorNumerico.h"
#include "articles/window/CajaImagenArticulo.h"
#include "articles/window/CambiosCampos.h"

// What the states of both article forms (the retail ArticuloSuper and the standard Articulo)
// share beneath their own rules: the kinds of their controls, and the in-cell editing of the
// components grid MSFlexGrid2, the tasks grid MSFlexGrid4 and the custom-fields grid MSFlexGrid5,
// each with one floating editor laid over the current cell while a value is typed. What a grid's
// columns hold, how Enter moves on and how a value is validated are each state's own.
class EstadoArticulo : public CajaImagenArticulo {
public:
    // A bound text box of TxtFields (or of the coefficient arrays).
    struct Campo {
        QString Nombre;    // the control's name (the in-cell editors are told apart by it)
        QString DataField;
        QString Tag;       // lookup table, or "fecha"
        int MaxLength = 0; // 0: unlimited
        QString Texto;
        bool Enabled = true;
        bool Visible = true;
        bool Locked = false;
        bool Numerico = false; // right-aligned
        QString ToolTip;
    };
    // A bound check box of ChkFields.
    struct Check {
        QString DataField;
        QString Caption;
        int Value = 0;
        bool Enabled = true;
        bool Visible = true;
    };
    // A flex grid: row 0 is the header; data rows from 1. An empty grid keeps one empty data row.
    struct Grilla {
        QString Nombre;    // the control's name ("MSFlexGrid2" ...), which picks the grid's rules
        QVector<QStringList> Filas;
        int Cols = 0;
        int Row = 1;
        int Col = 0;
        void Limpia(int filas, int cols);
        // The grid made `filas` rows long (the title row counted): rows beyond it go, empty rows
        // of Cols cells are added; the current cell is not moved.
        void PoneFilas(int filas);
        int Rows() const { return Filas.size(); }
        QString TextMatrix(int fila, int col) const;
        void SetTextMatrix(int fila, int col, const QString& texto);
        void AgregaFila();
        // The grid keys both article forms share. Delete: the current row goes while more than
        // the title row and one row remain. Insert: an empty row before the current one.
        void BorraFila();
        void InsertaFila();
        // Enter past a row's last column: the next row, or a new one after the last; column 0.
        void FilaSiguiente();
        // Up and Down: the row before (never the title row), the row after at column 0.
        void FilaAnterior();
        void FilaPosterior();
        // The floating editor's first text: the cell's for a control key or a blank, else the
        // character typed.
        QString TextoEditor(int KeyAscii) const;
    };
    // A combo box with fixed entries.
    struct Combo {
        QStringList Items;
        int ListIndex = -1;
        bool Visible = true;
        bool Enabled = true;
    };

    // The inner tabs of the general data.
    enum Tab2 { SubDatosGenerales = 0, SubPrecios, SubMasDatos };

    virtual ~EstadoArticulo() = default;

    // The bound text boxes and check boxes, by index (each form's own table of them).
    QVector<Campo> TxtFields;
    QVector<Check> ChkFields;
    std::function<void(int)> Enfoca; // the window's focus to TxtFields[i]

    // ---- fields by data field (case-blind) -------------------------------------------------------
    int IndiceCampo(const QString& dataField) const; // -1 when none
    Campo* CampoDe(const QString& dataField);         // throws 340 when none
    QString Texto(const QString& dataField) const;
    // The maximum length limits typing only, as in the entry control; code sets any text.
    void SetTexto(const QString& dataField, const QString& texto);
    int IndiceCheck(const QString& dataField) const;
    Check* CheckDe(const QString& dataField);
    // The code field's code as the statements look it up: trimmed, fitted to 25 characters.
    QString CodigoArticulo() const;

    // ---- typing not saved -------------------------------------------------------------------------
    // What the form shows once its article was shown or the form cleared: the bound fields but the
    // code, the check boxes and the detail grids. Closing with anything else in it asks first.
    void TomaMuestra();
    bool CambiosSinGrabar() const;
    // A road that leaves the form while it holds typing not saved asks "¿Realmente desea abandonar
    // la carga de datos?" (No the default); true when the form may be left. Once left, what it
    // shows counts as seen.
    bool ConfirmaAbandono();
    // What a save refuses of the fields as they stand, however they were filled (typed, or set by
    // code): a number the field's rule or its column cannot hold, a text past its column's width, a
    // NUL. Empty when every field can be written; else the first refusal, in Spanish. `propia`
    // adjusts a field's rule as the form's own validation does.
    QString RechazoDeCampos(const std::function<void(const QString& campo, ValorNumerico::Regla& regla)>& propia = {}) const;
    // The refusal of a number typed, shown once while the field keeps that text.
    ValorNumerico::Avisos AvisosNumeros;
    // The last validation refused its value.
    bool ValorRechazado() const { return ErrorEnValidacion(); }
    static QString ValorTexto(const Recordset& rs, const QString& columna);
    // A bound field's text for a stored value: a numeric field's number as the operator reads and
    // types numbers (the workstation's decimal mark), any other as stored.
    static QString TextoDeCampo(const Campo& c, const QVariant& valor);
    // The text a bound field is stored from: a numeric field's typed number in the program's own
    // form, so that the database keeps that number; any other text as typed.
    static QString TextoGuardado(const Campo& c);

    // ---- what the form read of its article ------------------------------------------------------
    // The article's row as shown, so that a save writes only what the operator changed and is told
    // of a column another station changed since (RegistroLeido).
    RegistroLeido Leido;
    // Taken from the row shown, found again in `tabla` by its stored code.
    void TomaLeido(const Recordset& rs, const QString& tabla);
    // The one question of a save that met other stations' changes (with no transaction open): the
    // article's row by its fields' captions, the form's other rows as `otro` names them (the field
    // they come from, their own caption). Every conflict's column is read as stored now; on No
    // (false) each field named goes back to the row as stored, with what it derives, and the save
    // leaves it to the other station.
    using NombreOtro = std::function<std::optional<RegistroLeido::Renglon>(const RegistroLeido::Conflicto&)>;
    bool PreguntaCambiados(const RegistroLeido::Cambiado& c, LecturasVentana& lecturas, const NombreOtro& otro = {});
    // A stored value shown in the bound field or check box of that column, as read.
    void RecargaColumna(const QString& columna, const QVariant& valor);
    // The article as the question names it: its code and description as read.
    QString ArticuloLeido() const;

    // ---- what this operator changed since the read --------------------------------------------
    // The bound fields and check boxes as the form showed its article (taken with TomaMuestra): one
    // that shows something else now is this operator's change, typed or derived by a rule from a
    // field typed. A rule run over a field the operator left as shown changes nothing: the form
    // keeps showing the row as read, and its save writes nothing the operator did not touch.
    bool CampoTocado(int i) const;
    bool CheckTocado(int i) const;
    // A rule run over the bound field `i` (its validation): what it changes comes from that field
    // (from the prices as a whole, `precios`: a rule that works them all out again), or is undone
    // where the operator did not touch it.
    void Deriva(int i, const std::function<void()>& regla, bool precios = false);
    // The caption of the field the operator typed that the bound field `i` comes from (its own
    // where it was typed); empty where the field shows what was read.
    QString OrigenDe(int i) const;
    // The caption of the field the prices as a whole come from (the first price field touched).
    QString OrigenPrecios() const;
    // Whether the form changed that column of the article's row (a bound field, a check box); no
    // answer for the others.
    std::optional<bool> ColumnaTocada(const QString& columna) const;
    // A bound field as the operator knows it: the caption the form shows beside it (`Etiqueta`),
    // or its name.
    QString Rotulo(int i) const;
    virtual QString Etiqueta(int i) const
    {
        (void)i;
        return QString();
    }
    // The fields the prices are worked from.
    virtual bool EsCampoPrecio(int i) const;
    // Proper case: the first letter of each word in capitals, the others small.
    static QString NombrePropio(const QString& t);

    // An article made here: its origin reads "PRODUCCION" and is locked; else it is cleared and free.
    void MarcaProduccion(bool enProduccion);

    // The frame "Nueva Lista de Compras": opened with the article's supplier, code and cost and
    // the currencies to choose from.
    bool frmNLCFrameVisible = false;
    Combo cmbNLCMoneda;
    QString lblMensajeError;
    void cmdNuevaListaCompras_Click();
    void cmdNLCCancelar_Click() { frmNLCFrameVisible = false; }
    // The frame's entry, once the form has checked it, recorded in the supplier's list: a refusal
    // shows the list's message; else the operator is told, the purchase lists are read again and
    // the frame closes. `moneda`: the currency entry chosen (its code at the end), or empty.
    void GrabaNuevaListaCompras(QString articulo, QString costo, QString cuenta, QString codigo, QString moneda);
    virtual void RecargaListasCompras() = 0;
    // The price lists of kind `tipo` ("C" purchase, "V" sale) the article `codigo` (quoted) is in,
    // with each list's name, the article's cost, prices and currency.
    static QString SqlListasArticulo(const QString& tipo, const QString& codigo);
    // A list's rows ordered by the column clicked (Posicion, from 1): each click on a column turns
    // the order, compared without regard to case; rows that compare equal keep their order.
    template <class Lista, class TextoDe>
    static void OrdenaLista(Lista& Lvw, int Posicion, TextoDe textoDe)
    {
        Lvw.Sorted = true;
        Lvw.SortKey = Posicion - 1;
        Lvw.SortDescending = !Lvw.SortDescending;
        const int k = Lvw.SortKey;
        const bool desc = Lvw.SortDescending;
        std::stable_sort(Lvw.ListItems.begin(), Lvw.ListItems.end(), [&](const auto& a, const auto& b) {
            const int r = textoDe(a, k).compare(textoDe(b, k), Qt::CaseInsensitive);
            return desc ? r > 0 : r < 0;
        });
    }

    // "Unidades de Medida": the units program opened for the article's code; a code that would
    // break the program's command line is refused with a message.
    void CmdUnidadesDeMedida_Click();
    // "Aumento Global": the global price increase program.
    void CmdAumentoGlobal_Click();

    // The first tab chosen (the state's own rules for it).
    virtual void SSTab1_Click(int nuevo) = 0;
    // An inner tab chosen: the description takes the focus on the general data, the purchase unit
    // on the more data; the prices' page is the state's own (SubPreciosElegido). A failing step
    // leaves the form going.
    int SubTab = 0;
    void SSTab2_Click(int nuevo);
    // The window's focus to the bound field of that data field.
    void EnfocaCampo(const QString& dataField);
    // The stock's minimum and maximum of the loaded article over its warehouses, read by
    // `sqlSuma` followed by the code, into PuntoPedido and PuntoMaximo (0 without rows).
    void MuestraLimitesStock(const QString& sqlSuma);
    // Loads the article of the browse list's current row (its code in column 1), each step alone.
    void EDITAR(const QString& codigoFila);

    Grilla MSFlexGrid2; // components
    Grilla MSFlexGrid4; // tasks
    Grilla MSFlexGrid5; // custom fields
    // The floating editors of the three grids. An editor carries the column's field name and
    // lookup table, so that CampoValida and the lookup treat a cell like a bound field.
    Campo TxtEdit2, txtEdit3, txtEdit;
    bool ConsultaEnabled = false; // the toolbar's lookup item
    // Focus requests for the window: the editor that takes the focus, or the grid it goes back to.
    Campo* EnfocarEditor = nullptr;
    Grilla* EnfocarGrilla = nullptr;
    // The End key on a grid: the focus moves to the next control.
    std::function<void()> PasaFocoSiguiente;

    virtual Campo& EditorDe(Grilla& g);
    virtual Grilla* GrillaDe(const Campo& editor);
    // The field name and lookup table of the editor's column.
    virtual void TextPropiedades(Campo& Texto, int Columna) = 0;
    // Validates a bound field's or an editor's value; a refused value sets the state's error flag.
    virtual void CampoValida(Campo& Texto) = 0;
    virtual void SumaPorcentajesInsumos() = 0;
    // The components and tasks grids emptied, with their titles.
    virtual void InicializaGrids() = 0;
    // The editor opened over the current cell with its first text, unless the cell is not typed.
    void MsflexGridEdt(Grilla& g, Campo& Edt, int KeyAscii);
    // Delete, Insert and End on a grid (the custom fields keep their rows).
    void MsflexKey(Grilla& g, int KeyCode);
    // Enter, Escape, Up and Down in an editor: the cell committed and the current cell moved.
    void EditKeyCode(Grilla& g, Campo& Edt, int KeyCode, int Shift);
    // The visible editor's text goes into the current cell and the editor is hidden.
    void ComprometeEditor(Grilla& g);
    // The grids' and editors' events, one set for every grid (the grid's name picks its rules).
    // The grid's editor made the active control, with its column's properties.
    Campo& ActivaEditor(Grilla& g);
    void Grilla_GotFocus(Grilla& g);
    void Grilla_LeaveCell(Grilla& g);
    void Grilla_EnterCell(Grilla& g);
    void Grilla_Click(Grilla& g);
    void Grilla_DblClick(Grilla& g);
    void Grilla_KeyPress(Grilla& g, int KeyAscii);
    void Grilla_KeyDown(Grilla& g, int KeyCode);
    void Editor_GotFocus(Grilla& g);
    // Enter (13), Escape (27), Up (38) and Down (40) act in an editor.
    void Editor_KeyDown(Grilla& g, int KeyCode);
    // A typed "," or "." becomes the decimal separator (once). KeyAscii 0: dropped.
    void Editor_KeyPress(Grilla& g, int& KeyAscii);
    // The tasks editor's text reaches its cell at every keystroke while the state says so.
    void Editor_Change(Grilla& g);
    // The components editor loses the focus: true cancels the move (the value was refused).
    bool TxtEdit2_Validate();

private:
    QStringList m_muestra;
    QStringList Muestra() const;
    // The bound fields and check boxes as the article was shown, for the row read then (for
    // another row they tell nothing).
    CambiosCampos m_cambios;
    QVector<int> m_checksLeidos;
    bool muestraDeLeido() const;
    int m_derivando = 0;

protected:
    // "Buscar": the picture file the operator picks with that filter, its path (trimmed) into the
    // picture field; "" when the operator cancels (the field keeps its text).
    QString EligeRutaImagen(const QString& filtro);
    // The sibling program `opcion` started with `parametro`, unless the article's code holds one
    // of the characters `prohibidos`, which would break the program's command line (the operator
    // is told).
    static void LanzaParaCodigo(const QString& codigo, const QString& prohibidos, QString opcion, QString parametro);
    // The inner prices' tab chosen.
    virtual void SubPreciosElegido() = 0;
    // A bound text box of the control `nombre` for that data field, lookup table and typing length.
    static Campo NuevoCampo(const QString& nombre, const char* dataField, const char* tag, int largo);
    // The check boxes, each from its data field and caption, in order.
    template <std::size_t N>
    void CargaChecks(const char* const (&checks)[N][2])
    {
        CargaChecks(checks, N);
    }
    void CargaChecks(const char* const (*checks)[2], std::size_t cuantos);
    // The configuration list `clave` (its values separated by commas, with an empty last element)
    // into `destino`, and all but the last element as the combo's entries. A failing read leaves
    // both as they were.
    static void CargaListaConfiguracion(const QString& clave, QStringList& destino, Combo& combo);
    // The captions the load takes from the configuration: the first two price classes marked net
    // and with tax when the second class includes tax, and the global increase's and the
    // category's own names (proper case) where the configuration gives them.
    static void RotulosConfigurados(QString& clase1, QString& clase2, bool clase2ConIva, QString& aumento,
                                    QString& rubro);
    // The custom-fields grid built from the "P_" columns of `rs`, one row each with its name
    // (trimmed, the prefix dropped) and, when `conValores` and the record is on a row, its value
    // ("Verdadero" and "Falso" read as 1 and 0). No record: the grid keeps its titles only.
    static void LlenaPersonalizados(Grilla& g, const Recordset* rs, bool conValores);
    // The tax rate's hint: the rate `porcentaje` taken when none is given.
    void FijaToolTipTasaIva(const QString& porcentaje, QString& toolTip);
    // The account fields and their labels shown exactly when the articles carry their own accounts.
    void MuestraCuentasImputacion(bool& etiquetasVisibles);

    // "Copiar de...": the operator picks a finished product among those `sqlElegibles` lists, and its
    // components replace the grid's, each quantity validated as if typed. Each step goes through
    // the error treatment: retry runs it again, ignore goes on, any other answer leaves.
    void CopiaInsumos(const QString& sqlElegibles);
    // A copied component's row, beyond code, description, unit and quantity.
    virtual void InsumoCopiado(const Recordset& rs, int fila)
    {
        (void)rs;
        (void)fila;
    }

    // The grids a rule may change beside the bound fields: undone with them, or derived from the
    // field the rule ran over (`CeldaDerivada`, with the caption of its origin).
    virtual QVector<Grilla*> GrillasDerivadas() { return {}; }
    virtual void CeldaDerivada(Grilla& g, int fila, int col, const QString& origen)
    {
        (void)g;
        (void)fila;
        (void)col;
        (void)origen;
    }
    // A column of the article's row the save writes from a control other than its bound field
    // (the days to expiry): whether the operator changed it is told by its value.
    virtual bool EscritaDeOtroControl(const QString& columna) const { return columna.trimmed().compare(QLatin1String("Largo"), Qt::CaseInsensitive) == 0; }
    // On No, the rows other than the article's go back to what is stored for the fields named.
    virtual void RevierteOtros(const QSet<QString>& origenes) { (void)origenes; }

    // The state's active control (the lookup command writes there).
    virtual void ActivaControl(Campo* c) = 0;
    // The last validation refused its value.
    virtual bool ErrorEnValidacion() const = 0;
    // The tasks editor's typing is shown in its cell as it goes.
    virtual bool ReflejaEditorTareas() const = 0;
    // True when the current cell takes no editor (the column may move on instead).
    virtual bool CeldaSinEditor(Grilla& g) = 0;
    // Where Enter in an editor moves the current cell, once the cell is committed.
    virtual void AvanzaConEnter(Grilla& g) = 0;

    // How the editions differ in the events: entering a cell enables the lookup; Enter and the
    // moves in an editor activate it before validating; a typed Enter is dropped.
    bool m_consultaAlEntrar = false;
    bool m_activaAlValidar = false;
    bool m_descartaEnter = false;
    // The data field looked up is trimmed first (the standard form's); the form named in the
    // error of a field that does not exist.
    bool m_recortaDataField = false;
    QString m_nombreFormulario;
};
