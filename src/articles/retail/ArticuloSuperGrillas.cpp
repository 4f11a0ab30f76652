// In-cell editing of the retail form's detail grids: the components grid MSFlexGrid2, the tasks
// grid MSFlexGrid4 and the custom-fields grid MSFlexGrid5. Each grid has one floating editor laid
// over the current cell while a value is typed. The sale price-list grid MSFlexGrid6 and its
// editor txtEditV have their own editing with the prices (ArticuloSuperPrecios.cpp).
#include "ArticuloSuper.h"

#include "ExtForm.h"
#include "ExtUtil.h"

namespace {

bool es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (...) {
    }
}

} // namespace

void ArticuloSuper::InicializaEditores()
{
    const struct {
        Campo* editor;
        const char* nombre;
    } editores[] = {{&TxtEdit2, "TxtEdit2"}, {&txtEdit3, "txtEdit3"}, {&txtEdit, "txtEdit"}, {&txtEditV, "txtEditV"}};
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
    TxtAux1.clear();
    for (const auto& a : aux) {
        Campo c;
        c.Nombre = QStringLiteral("TxtAux1");
        c.DataField = QString::fromLatin1(a.campo);
        c.Tag = QString::fromLatin1(a.tag);
        c.MaxLength = a.largo;
        c.Texto = QString::fromLatin1(a.texto);
        TxtAux1 << c;
    }
    lvwDetalleCpraColumnas = QStringList{QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                                         QStringLiteral("% seg actual")};
}

ArticuloSuper::Campo& ArticuloSuper::EditorDe(Grilla& g)
{
    if (es(g.Nombre, "MSFlexGrid2"))
        return TxtEdit2;
    if (es(g.Nombre, "MSFlexGrid4"))
        return txtEdit3;
    if (es(g.Nombre, "MSFlexGrid6"))
        return txtEditV;
    return txtEdit;
}

ArticuloSuper::Grilla* ArticuloSuper::GrillaDe(const Campo& editor)
{
    if (&editor == &TxtEdit2)
        return &MSFlexGrid2;
    if (&editor == &txtEdit3)
        return &MSFlexGrid4;
    if (&editor == &txtEdit)
        return &MSFlexGrid5;
    if (&editor == &txtEditV)
        return &MSFlexGrid6;
    return nullptr;
}

void ArticuloSuper::TextPropiedades(Campo& Texto, int Columna)
{
    struct P {
        const char* campo;
        const char* tabla;
    };
    auto aplica = [&](const P* tabla, int n) {
        if (Columna < 0 || Columna >= n || !tabla[Columna].campo)
            return; // a column without an entry keeps the previous column's properties
        Texto.DataField = QString::fromLatin1(tabla[Columna].campo);
        Texto.Tag = QString::fromLatin1(tabla[Columna].tabla);
    };
    if (es(Texto.Nombre, "TxtEdit2")) {
        static const P t[] = {{"INSUMO_IdArticulo", "V_MA_ARTICULOS_Insumos"},
                              {"INSUMO_Descripcion", ""},
                              {"INSUMO_IdUnidad", "v_ta_unidad"},
                              {"INSUMO_Cantidad", ""},
                              {nullptr, nullptr},
                              {"INSUMO_Costo", ""}};
        aplica(t, 6);
    } else if (es(Texto.Nombre, "txtEdit3")) {
        static const P t[] = {{"TAREA_IDArticulo", "V_TA_TAREAS"},
                              {"TAREA_Descripcion", ""},
                              {"TAREA_Minutos", ""},
                              {"TAREA_Segundos", ""}};
        aplica(t, 4);
    }
}

void ArticuloSuper::ComprometeEditor(Grilla& g)
{
    Campo& e = EditorDe(g);
    if (!e.Visible)
        return;
    ignora([&] { g.SetTextMatrix(g.Row, g.Col, e.Texto); });
    e.Visible = false;
}

void ArticuloSuper::MsflexGridEdt(Grilla& g, Campo& Edt, int KeyAscii)
{
    const bool insumos = es(g.Nombre, "MSFlexGrid2");
    const bool porcentaje = ChkInsumosPorPorcentaje != 0;
    auto avanza = [&] {
        // Moving on goes one column to the right, within the grid being edited.
        if (g.Col + 1 < g.Cols)
            ++g.Col;
    };
    if (insumos && !porcentaje && g.Col == 1)
        return;
    if (insumos && porcentaje) {
        if (g.Col == 1 || g.Col == 2) {
            avanza();
            return;
        }
        if (g.Col == 3 && g.TextMatrix(g.Row, 0).trimmed().isEmpty())
            return;
    }
    if (es(g.Nombre, "MSFlexGrid5") && g.Col == 0)
        return; // the names come from the table's columns
    if (g.Row < 1 || g.Row >= g.Rows() || g.Col < 0 || g.Col >= g.Cols)
        return;
    Edt.Texto = g.TextoEditor(KeyAscii);
    Edt.Visible = true;
    TextPropiedades(Edt, g.Col);
    EnfocarEditor = &Edt;
    EnfocarGrilla = nullptr;
}

void ArticuloSuper::MsflexKey(Grilla& g, int KeyCode)
{
    if (es(g.Nombre, "MSFlexGrid5"))
        return;
    try {
        if (KeyCode == 46) {
            g.BorraFila();
        } else if (KeyCode == 35) {
            if (PasaFocoSiguiente)
                PasaFocoSiguiente();
        } else if (KeyCode == 45) {
            g.InsertaFila();
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, 18, QStringLiteral("MSFlexGrid1_KeyDown"));
    }
}

void ArticuloSuper::EditKeyCode(Grilla& g, Campo& Edt, int KeyCode, int /*Shift*/)
{
    const bool insumos = es(g.Nombre, "MSFlexGrid2");
    const bool tareas = es(g.Nombre, "MSFlexGrid4");
    const bool personalizados = es(g.Nombre, "MSFlexGrid5");
    auto alGrid = [&] {
        EnfocarGrilla = &g;
        EnfocarEditor = nullptr;
        Grilla_GotFocus(g); // commits the cell
    };
    switch (KeyCode) {
    case 13: {
        alGrid();
        const int ultima = personalizados ? 1 : 3;
        if (g.Col == ultima) {
            if (personalizados) {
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
        break;
    }
    case 27:
        Edt.Visible = false;
        EnfocarGrilla = &g;
        EnfocarEditor = nullptr;
        break;
    case 38:
        alGrid();
        g.FilaAnterior();
        break;
    case 40:
        alGrid();
        g.FilaPosterior();
        break;
    default:
        break;
    }
}

// ---- events ---------------------------------------------------------------------------------------

ArticuloSuper::Campo& ArticuloSuper::ActivaEditor(Grilla& g)
{
    Campo& e = EditorDe(g);
    ControlActivo = &e;
    TextPropiedades(e, g.Col);
    return e;
}

void ArticuloSuper::Grilla_GotFocus(Grilla& g)
{
    ActivaEditor(g);
    ComprometeEditor(g);
}

void ArticuloSuper::Grilla_LeaveCell(Grilla& g)
{
    ConsultaEnabled = true;
    ComprometeEditor(g);
}

void ArticuloSuper::Grilla_EnterCell(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    if (!e.Visible)
        e.Texto.clear();
    ConsultaEnabled = true;
}

void ArticuloSuper::Grilla_Click(Grilla& g) { ActivaEditor(g); }

void ArticuloSuper::Grilla_DblClick(Grilla& g) { MsflexGridEdt(g, EditorDe(g), 32); }

void ArticuloSuper::Grilla_KeyPress(Grilla& g, int KeyAscii) { MsflexGridEdt(g, EditorDe(g), KeyAscii); }

void ArticuloSuper::Grilla_KeyDown(Grilla& g, int KeyCode)
{
    Grilla_Click(g);
    MsflexKey(g, KeyCode);
}

void ArticuloSuper::Editor_GotFocus(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    ConsultaEnabled = !e.Tag.trimmed().isEmpty();
}

void ArticuloSuper::Editor_KeyDown(Grilla& g, int KeyCode)
{
    Campo& e = EditorDe(g);
    if (KeyCode == 27) {
        // Escape drops the typed text without validating it.
        EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    int k = KeyCode;
    if (!(gExtForm().EsTeclaAceptar(k) || KeyCode == 38 || KeyCode == 40))
        return;
    if (es(g.Nombre, "MSFlexGrid5")) {
        if (!ErrorValidacion)
            EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    ControlActivo = &e;
    TextPropiedades(e, g.Col);
    CampoValida(e);
    if (ErrorValidacion)
        return; // the editor stays open with its text
    EditKeyCode(g, e, KeyCode, 0);
    if (es(g.Nombre, "MSFlexGrid2"))
        SumaPorcentajesInsumos();
}

void ArticuloSuper::Editor_KeyPress(Grilla& g, int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        return;
    }
    if (g.Col == 0)
        return;
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString sep = gExtForm().CaracterDecimal();
        KeyAscii = EditorDe(g).Texto.trimmed().contains(sep) ? 0 : sep.at(0).unicode();
    }
}

void ArticuloSuper::Editor_Change(Grilla& g)
{
    if (&g == &MSFlexGrid4 && ReflejarEditorTareas)
        ignora([&] { g.SetTextMatrix(g.Row, g.Col, txtEdit3.Texto); });
}

bool ArticuloSuper::TxtEdit2_Validate()
{
    CampoValida(TxtEdit2);
    if (ErrorValidacion)
        return true;
    SumaPorcentajesInsumos();
    return false;
}
