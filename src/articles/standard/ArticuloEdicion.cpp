// In-place editing of the standard article form's detail grids (components MSFlexGrid2, tasks
// MSFlexGrid4, custom fields MSFlexGrid5), and the components tab's rules: the cost from the
// components and tasks, the percentage mode, the production mark and the copy of components.
#include "Articulo.h"

#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

using ModGlobal::gDB;

namespace {

bool es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

} // namespace

Articulo::Campo& Articulo::EditorDe(Grilla& g)
{
    if (es(g.Nombre, "MSFlexGrid2"))
        return TxtEdit2;
    if (es(g.Nombre, "MSFlexGrid4"))
        return txtEdit3;
    return txtEdit;
}

Articulo::Grilla* Articulo::GrillaDe(const Campo& editor)
{
    if (&editor == &TxtEdit2)
        return &MSFlexGrid2;
    if (&editor == &txtEdit3)
        return &MSFlexGrid4;
    if (&editor == &txtEdit)
        return &MSFlexGrid5;
    return nullptr;
}

void Articulo::TextPropiedades(Campo& Texto, int Columna)
{
    struct P {
        const char* campo;
        const char* tabla;
    };
    if (es(Texto.Nombre, "TxtEdit2")) {
        static const P t[] = {{"INSUMO_IdArticulo", "v_ma_articulos"}, {"INSUMO_Descripcion", ""},
                              {"INSUMO_IdUnidad", "v_ta_unidad"},      {"INSUMO_Cantidad", ""},
                              {"INSUMO_ClasePr", "CLASES_PRECIOS"},    {"INSUMO_Costo", ""}};
        if (Columna < 0 || Columna >= 6)
            return;
        Texto.DataField = QString::fromLatin1(t[Columna].campo);
        Texto.Tag = QString::fromLatin1(t[Columna].tabla);
        if (Columna == 1)
            Texto.MaxLength = 24; // stays for the other columns
    } else if (es(Texto.Nombre, "TxtEdit3")) {
        static const P t[] = {{"TAREA_IDArticulo", "V_TA_TAREAS"}, {"TAREA_Descripcion", ""}, {"TAREA_Minutos", ""},
                              {"TAREA_Segundos", ""}};
        if (Columna < 0 || Columna >= 4)
            return; // the cost column keeps the previous column's properties
        Texto.DataField = QString::fromLatin1(t[Columna].campo);
        Texto.Tag = QString::fromLatin1(t[Columna].tabla);
    }
}

void Articulo::ComprometeEditor(Grilla& g)
{
    Campo& e = EditorDe(g);
    if (!e.Visible)
        return;
    ignora([&] { g.SetTextMatrix(g.Row, g.Col, e.Texto); });
    e.Visible = false;
}

void Articulo::MsflexGridEdt(Grilla& g, Campo& Edt, int KeyAscii)
{
    auto pasa = [&] {
        if (g.Col + 1 < g.Cols)
            ++g.Col;
    };
    if (es(g.Nombre, "MSFlexGrid2")) {
        if (g.Col == 1 && g.TextMatrix(g.Row, 0).trimmed() != QLatin1String("*"))
            return pasa();
        if (ChkInsumosPorPorcentaje != 0) {
            if (g.Col == 2 || g.Col == 5)
                return pasa();
            if (g.Col == 3 && g.TextMatrix(g.Row, 0).trimmed().isEmpty())
                return;
        }
    }
    if (es(g.Nombre, "MSFlexGrid5") && g.Col == 0)
        return; // the names are shown, never typed
    if (g.Row < 1 || g.Row >= g.Rows() || g.Col < 0 || g.Col >= g.Cols)
        return;
    Edt.Texto = g.TextoEditor(KeyAscii);
    Edt.Visible = true;
    TextPropiedades(Edt, g.Col);
    EnfocarEditor = &Edt;
    EnfocarGrilla = nullptr;
}

void Articulo::MsflexKey(Grilla& g, int KeyCode)
{
    if (es(g.Nombre, "MSFlexGrid5"))
        return;
    try {
        if (KeyCode == 46) {
            g.BorraFila();
        } else if (KeyCode == 45) {
            g.InsertaFila();
        } else if (KeyCode == 35) {
            if (PasaFocoSiguiente)
                PasaFocoSiguiente();
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                      QStringLiteral("MSFlexGrid1_KeyDown"));
    }
}

void Articulo::EditKeyCode(Grilla& g, Campo& Edt, int KeyCode, int /*Shift*/)
{
    const bool insumos = es(g.Nombre, "MSFlexGrid2");
    const bool tareas = es(g.Nombre, "MSFlexGrid4");
    auto alGrid = [&] {
        EnfocarGrilla = &g;
        EnfocarEditor = nullptr;
        Grilla_GotFocus(g); // commits into the cell that was edited
    };
    switch (KeyCode) {
    case 13:
        alGrid();
        if (insumos) {
            if (g.Col == 0)
                g.Col = g.TextMatrix(g.Row, 0).trimmed() == QLatin1String("*") ? 1 : 3;
            else if (g.Col == 3 || g.Col == 5)
                g.FilaSiguiente();
            else
                ++g.Col;
        } else if (tareas) {
            if (g.Col == 0)
                g.Col = 2;
            else if (g.Col == 3 || g.Col == 4)
                g.FilaSiguiente();
            else
                ++g.Col;
        } else if (g.Col == 1 && g.Row < g.Rows() - 1) {
            ++g.Row;
        }
        break;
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

Articulo::Campo& Articulo::ActivaEditor(Grilla& g)
{
    Campo& e = EditorDe(g);
    mControlActivo = &e;
    TextPropiedades(e, g.Col);
    return e;
}

void Articulo::Grilla_GotFocus(Grilla& g)
{
    ActivaEditor(g);
    ComprometeEditor(g);
}

void Articulo::Grilla_LeaveCell(Grilla& g)
{
    ConsultaEnabled = true;
    ComprometeEditor(g);
}

void Articulo::Grilla_EnterCell(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    if (!e.Visible)
        e.Texto.clear();
}

void Articulo::Grilla_Click(Grilla& g) { ActivaEditor(g); }

void Articulo::Grilla_DblClick(Grilla& g) { MsflexGridEdt(g, EditorDe(g), 32); }

void Articulo::Grilla_KeyPress(Grilla& g, int KeyAscii) { MsflexGridEdt(g, EditorDe(g), KeyAscii); }

void Articulo::Grilla_KeyDown(Grilla& g, int KeyCode)
{
    Grilla_Click(g);
    MsflexKey(g, KeyCode);
}

void Articulo::Editor_GotFocus(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    ConsultaEnabled = !e.Tag.trimmed().isEmpty();
}

void Articulo::Editor_KeyDown(Grilla& g, int KeyCode)
{
    Campo& e = EditorDe(g);
    if (KeyCode == 27) {
        EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    int k = KeyCode;
    if (!(gExtForm().EsTeclaAceptar(k) || KeyCode == 38 || KeyCode == 40))
        return;
    if (es(g.Nombre, "MSFlexGrid5")) {
        if (!mHayError)
            EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    CampoValida(e);
    if (mHayError)
        return; // the editor stays open with its text
    EditKeyCode(g, e, KeyCode, 0);
    if (es(g.Nombre, "MSFlexGrid2"))
        SumaPorcentajesInsumos();
}

void Articulo::Editor_KeyPress(Grilla& g, int& KeyAscii)
{
    if (g.Col == 0)
        return;
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString sep = gExtForm().CaracterDecimal();
        KeyAscii = EditorDe(g).Texto.trimmed().contains(sep) ? 0 : sep.at(0).unicode();
    }
}

void Articulo::Editor_Change(Grilla& g)
{
    if (&g == &MSFlexGrid4 && mTareasCargadas)
        ignora([&] { g.SetTextMatrix(g.Row, g.Col, txtEdit3.Texto); });
}

bool Articulo::TxtEdit2_Validate()
{
    CampoValida(TxtEdit2);
    if (mHayError)
        return true;
    SumaPorcentajesInsumos();
    return false;
}

// ---- components, production and tasks --------------------------------------------------------------------

void Articulo::CalculaCostoConInsumos()
{
    Currency total;
    if (ChkInsumosPorPorcentaje == 0)
        for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
            total = total + gExtUtil().ValorCurrency(MSFlexGrid2.TextMatrix(f, 5));
    for (int f = 1; f < MSFlexGrid4.Rows(); ++f)
        total = total + gExtUtil().ValorCurrency(MSFlexGrid4.TextMatrix(f, 4));
    lblCosto = importe(total.toString());
    SetTexto(QStringLiteral("CostoInsumos"), lblCosto);
    if (chkCosto != 0)
        SetTexto(QStringLiteral("Costo"), lblCosto);
}

void Articulo::SumaPorcentajesInsumos()
{
    if (ChkInsumosPorPorcentaje == 0)
        return;
    double total = 0;
    for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
        total += gExtUtil().ValorCurrency(MSFlexGrid2.TextMatrix(f, 3)).toDouble();
    lblAcumPorcentaje = QString::number(total, 'g', 15) + QStringLiteral(" %");
    lblAcumPorcentajeVisible = true;
}

bool Articulo::DatosValidosInsumos()
{
    if (ChkInsumosPorPorcentaje == 0 || MSFlexGrid2.Rows() <= 1)
        return true;
    Currency total;
    for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
        total = total + gExtUtil().ValorCurrency(MSFlexGrid2.TextMatrix(f, 3));
    QString mensaje;
    if (total > Currency::fromInt(100))
        mensaje = QStringLiteral(" La Suma de los porcentajes de Insumos es Mayor a 100 %");
    else if (total < Currency::fromInt(100))
        mensaje = QStringLiteral(" La Suma de los porcentajes de Insumos es Menor a 100 %");
    if (mensaje.isEmpty())
        return true;
    MsgBox(mensaje, MsgBoxStyle::Information, QStringLiteral("Aviso al operador..."));
    mHayError = true;
    return false;
}

void Articulo::VerSiProduccion()
{
    Campo* p = CampoDe(QStringLiteral("Procedencia"));
    if (ChkProduccion != 0) {
        p->Texto = QStringLiteral("PRODUCCION");
        p->Enabled = false;
    } else {
        p->Texto.clear();
        p->Enabled = true;
    }
}

void Articulo::chkCosto_Click()
{
    lblCostoVisible = chkCosto != 0;
    if (chkCosto != 0)
        CalculaCostoConInsumos();
}

void Articulo::ChkInsumosPorPorcentaje_Click()
{
    lblAcumPorcentajeVisible = ChkInsumosPorPorcentaje != 0;
    if (ChkInsumosPorPorcentaje != 0)
        SumaPorcentajesInsumos();
    InicializaGrids();
}

void Articulo::CmdCopiarInsumos_Click()
{
    // Each step through the error treatment: retry runs it again, ignore goes on, any other leaves.
    auto paso = [&](const std::function<void()>& f) {
        for (;;) {
            try {
                f();
                return true;
            } catch (const ProgramError& e) {
                const int r = gExtUtil().TratamientoErrores(e);
                if (r == MsgBoxResult::Retry)
                    continue;
                return r == MsgBoxResult::Ignore;
            }
        }
    };
    QString elegido;
    if (!paso([&] {
            ExtConsulta consulta;
            consulta.CampoClave = QStringLiteral("IdArticulo");
            const QStringList extra;
            consulta.MuestraConsulta(
                QStringLiteral("SELECT V_MA_ARTICULOS.DESCRIPCION, V_MA_ARTICULOS.IDARTICULO ") +
                    QStringLiteral(" FROM V_MA_ARTICULOS LEFT OUTER JOIN") +
                    QStringLiteral(" V_MA_INSUMOS ON V_MA_ARTICULOS.IDARTICULO = V_MA_INSUMOS.IdArticulo") +
                    QStringLiteral(" WHERE V_MA_INSUMOS.IdArticuloInsumo <> '' ") +
                    QStringLiteral(" GROUP BY V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO order by "
                                   "V_MA_ARTICULOS.DESCRIPCION"),
                &extra, QString(), QString(), QString(), QString());
            elegido = consulta.Seleccion();
        }))
        return;
    if (elegido.trimmed().isEmpty())
        return;
    InicializaGrids();
    RecordsetPtr rs;
    if (!paso([&] {
            gDB().AbrirRecordset(QStringLiteral("SELECT V_MA_INSUMOS.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, "
                                                "V_MA_ARTICULOS.COSTO AS Costo FROM V_MA_INSUMOS LEFT JOIN V_MA_ARTICULOS "
                                                "ON V_MA_INSUMOS.IdArticuloInsumo = V_MA_Articulos.IDARTICULO "
                                                "WHERE V_MA_INSUMOS.idarticulo = ") +
                                     DB_Dll::SQLValue(gExtUtil().LimitaLargo(elegido.trimmed(), 25), QStringLiteral("'")),
                                 rs);
        }))
        return;
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) {
        MsgBox(QStringLiteral("El Articulo Seleccionado no contiene insumos"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al Operador"));
        gDB().CierraRecordset(rs);
        return;
    }
    bool primera = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (!paso([&] {
                if (!primera)
                    MSFlexGrid2.AgregaFila();
                MSFlexGrid2.Row = MSFlexGrid2.Rows() - 1;
                primera = false;
                const int f = MSFlexGrid2.Row;
                const QString insumo = ValorTexto(*rs, QStringLiteral("IdArticuloInsumo")).trimmed();
                if (insumo.startsWith(QLatin1Char('*'))) {
                    MSFlexGrid2.SetTextMatrix(f, 0, QStringLiteral("*"));
                    MSFlexGrid2.SetTextMatrix(f, 1, insumo.mid(1));
                } else {
                    MSFlexGrid2.SetTextMatrix(f, 0, insumo);
                    MSFlexGrid2.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
                }
                MSFlexGrid2.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdUnidadInsumo")).trimmed());
                const QString cantidad = ValorTexto(*rs, QStringLiteral("Cantidad")).trimmed();
                MSFlexGrid2.SetTextMatrix(f, 3, cantidad);
                MSFlexGrid2.SetTextMatrix(f, 4, ValorTexto(*rs, QStringLiteral("ClasePR")).trimmed());
                MSFlexGrid2.Col = 3;
                TxtEdit2.Texto = cantidad;
                TxtEdit2.DataField = QStringLiteral("INSUMO_Cantidad");
                CampoValida(TxtEdit2);
            }))
            break;
    }
    gDB().CierraRecordset(rs);
}
