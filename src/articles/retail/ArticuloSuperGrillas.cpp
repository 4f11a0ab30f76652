// What the retail form's detail grids hold (the editing both forms share is EstadoArticulo's): the
// editors' names, the columns' fields and lookups, the cells that take no editor and where Enter
// moves on. The sale price-list grid MSFlexGrid6 and its editor txtEditV have their own editing
// with the prices (ArticuloSuperPrecios.cpp).
#include "ArticuloSuper.h"
#include "Breves.h"

// Puts the editors, grid names and freight fields back to their starting state. The names are
// working keys: the methods below compare Nombre to pick an editor, a column table or an Enter
// route, so this has to run before them.
void ArticuloSuper::InicializaEditores()
{
    const struct {
        Campo* editor;
        const char* nombre;
    } editores[] = {{&TxtEdit2, "TxtEdit2"}, {&txtEdit3, "txtEdit3"}, {&txtEdit, "txtEdit"}, {&txtEditV, "txtEditV"}};
    // Assigning a fresh Campo first drops the DataField and Tag that TextPropiedades left from an
    // earlier edit; the name has to be set after that reset.
    for (const auto& e : editores) {
        *e.editor = Campo();
        e.editor->Nombre = QString::fromLatin1(e.nombre);
        e.editor->Visible = false;
    }
    MSFlexGrid2.Nombre = QStringLiteral("MSFlexGrid2");
    MSFlexGrid3.Nombre = QStringLiteral("MSFlexGrid3");
    MSFlexGrid4.Nombre = QStringLiteral("MSFlexGrid4");
    MSFlexGrid5.Nombre = QStringLiteral("MSFlexGrid5");
    MSFlexGrid6.Nombre = QStringLiteral("MSFlexGrid6");

    // The freight tab's fields.
    const struct {
        const char* campo;
        const char* tag;
        int largo;
        const char* texto;
    } aux[] = {{"Proveedor", "VT_PROVEEDORES", 0, ""}, {"Cpte_Sucursal", " ", 4, ""}, {"cpte_numero", "", 0, ""},
               {"cpte_letra", "", 1, ""},             {"FhAlta", "fecha", 10, " "}, {"seguro", "", 0, ""},
               {"Neto", "", 0, " "}};
    // Emptied first so that a second call doesn't append the seven fields again. The order of aux
    // fixes each field's position in the list.
    TxtAux1.clear();
    for (const auto& a : aux) {
        Campo c = NuevoCampo(QStringLiteral("TxtAux1"), a.campo, a.tag, a.largo);
        c.Texto = QString::fromLatin1(a.texto);
        TxtAux1 << c;
    }
    lvwDetalleCpraColumnas = QStringList{QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                                         QStringLiteral("% seg actual")};
}

ArticuloSuper::Campo& ArticuloSuper::EditorDe(Grilla& g)
{
    if (IgualRecortado(g.Nombre, "MSFlexGrid6"))
        return txtEditV;
    return EstadoArticulo::EditorDe(g);
}

ArticuloSuper::Grilla* ArticuloSuper::GrillaDe(const Campo& editor)
{
    // Matched by address, while EditorDe matches by name: a copy of txtEditV would fall through to
    // the shared lookup.
    if (&editor == &txtEditV)
        return &MSFlexGrid6;
    return EstadoArticulo::GrillaDe(editor);
}

void ArticuloSuper::TextPropiedades(Campo& Texto, int Columna)
{
    struct P {
        const char* campo;
        const char* tabla;
    };
    // n must be the length of the table passed in, as it is the only upper bound on the index.
    // With the six-entry table, column 4 is skipped for its null field and column 6 for being out
    // of range.
    auto aplica = [&](const P* tabla, int n) {
        if (Columna < 0 || Columna >= n || !tabla[Columna].campo)
            return; // a column without an entry keeps the previous column's properties
        Texto.DataField = QString::fromLatin1(tabla[Columna].campo);
        Texto.Tag = QString::fromLatin1(tabla[Columna].tabla);
    };
    if (IgualRecortado(Texto.Nombre, "TxtEdit2")) {
        static const P t[] = {{"INSUMO_IdArticulo", "V_MA_ARTICULOS_Insumos"},
                              {"INSUMO_Descripcion", ""},
                              {"INSUMO_IdUnidad", "v_ta_unidad"},
                              {"INSUMO_Cantidad", ""},
                              {nullptr, nullptr},
                              {"INSUMO_Costo", ""}};
        aplica(t, 6);
    } else if (IgualRecortado(Texto.Nombre, "txtEdit3")) {
        static const P t[] = {{"TAREA_IDArticulo", "V_TA_TAREAS"},
                              {"TAREA_Descripcion", ""},
                              {"TAREA_Minutos", ""},
                              {"TAREA_Segundos", ""}};
        aplica(t, 4);
    }
}

// Besides answering, this can move g.Col, so a caller must read the column again after a true
// result.
bool ArticuloSuper::CeldaSinEditor(Grilla& g)
{
    const bool insumos = IgualRecortado(g.Nombre, "MSFlexGrid2");
    const bool porcentaje = ChkInsumosPorPorcentaje != 0;
    if (insumos && !porcentaje && g.Col == 1)
        return true;
    // In percentage mode, column 1 steps to 2 and column 2 to 3, both returning true. Column 3
    // itself is refused only while column 0 of its row is blank.
    if (insumos && porcentaje) {
        if (g.Col == 1 || g.Col == 2) {
            // Moving on goes one column to the right, within the grid being edited.
            if (g.Col + 1 < g.Cols)
                ++g.Col;
            return true;
        }
        if (g.Col == 3 && g.TextMatrix(g.Row, 0).trimmed().isEmpty())
            return true;
    }
    return false;
}

void ArticuloSuper::AvanzaConEnter(Grilla& g)
{
    const bool insumos = IgualRecortado(g.Nombre, "MSFlexGrid2");
    const bool tareas = IgualRecortado(g.Nombre, "MSFlexGrid4");
    const bool personalizados = IgualRecortado(g.Nombre, "MSFlexGrid5");
    const int ultima = personalizados ? 1 : 3;
    // Tested before the per-grid routes, so column 3 leaves the row there. MSFlexGrid2 goes 0, 3,
    // next row; MSFlexGrid4 goes 0, 2, 3, next row.
    if (g.Col == ultima) {
        if (personalizados) {
            // Enter runs down column 1 and stops at the bottom: with 5 rows, row 4 stays put.
            if (g.Row < g.Rows() - 1) {
                ++g.Row;
                g.Col = 1;
            }
        } else {
            g.FilaSiguiente();
        }
    } else if (insumos) {
        if (g.Col == 0)
            g.Col = 3;
        else if (g.Col == 5)
            g.FilaSiguiente();
        else
            ++g.Col;
    } else if (tareas) {
        if (g.Col == 0)
            g.Col = 2;
        else if (g.Col == 4)
            g.FilaSiguiente();
        else
            ++g.Col;
    }
}

// Stores the pointer, not a copy, so the field must outlive its use as the active control.
void ArticuloSuper::ActivaControl(Campo* c) { ControlActivo = c; }

bool ArticuloSuper::ErrorEnValidacion() const { return ErrorValidacion; }

bool ArticuloSuper::ReflejaEditorTareas() const { return ReflejarEditorTareas; }
