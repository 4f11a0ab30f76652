// What the standard article form's detail grids hold (components MSFlexGrid2, tasks MSFlexGrid4,
// custom fields MSFlexGrid5; the editing both forms share is EstadoArticulo's), and the components
// tab's rules: the cost from the components and tasks, the percentage mode, the production mark
// and the copy of components.
#include "Articulo.h"

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

using ModGlobal::gDB;

void Articulo::TextPropiedades(Campo& Texto, int Columna)
{
    struct P {
        const char* campo;
        const char* tabla;
    };
    if (IgualRecortado(Texto.Nombre, "TxtEdit2")) {
        static const P t[] = {{"INSUMO_IdArticulo", "v_ma_articulos"}, {"INSUMO_Descripcion", ""},
                              {"INSUMO_IdUnidad", "v_ta_unidad"},      {"INSUMO_Cantidad", ""},
                              {"INSUMO_ClasePr", "CLASES_PRECIOS"},    {"INSUMO_Costo", ""}};
        if (Columna < 0 || Columna >= 6)
            return;
        Texto.DataField = QString::fromLatin1(t[Columna].campo);
        Texto.Tag = QString::fromLatin1(t[Columna].tabla);
        if (Columna == 1)
            Texto.MaxLength = 24; // stays for the other columns
    } else if (IgualRecortado(Texto.Nombre, "TxtEdit3")) {
        static const P t[] = {{"TAREA_IDArticulo", "V_TA_TAREAS"}, {"TAREA_Descripcion", ""}, {"TAREA_Minutos", ""},
                              {"TAREA_Segundos", ""}};
        if (Columna < 0 || Columna >= 4)
            return; // the cost column keeps the previous column's properties
        Texto.DataField = QString::fromLatin1(t[Columna].campo);
        Texto.Tag = QString::fromLatin1(t[Columna].tabla);
    }
}

bool Articulo::CeldaSinEditor(Grilla& g)
{
    auto pasa = [&] {
        if (g.Col + 1 < g.Cols)
            ++g.Col;
        return true;
    };
    if (IgualRecortado(g.Nombre, "MSFlexGrid2")) {
        if (g.Col == 1 && g.TextMatrix(g.Row, 0).trimmed() != QLatin1String("*"))
            return pasa();
        if (ChkInsumosPorPorcentaje != 0) {
            if (g.Col == 2 || g.Col == 5)
                return pasa();
            if (g.Col == 3 && g.TextMatrix(g.Row, 0).trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

void Articulo::AvanzaConEnter(Grilla& g)
{
    if (IgualRecortado(g.Nombre, "MSFlexGrid2")) {
        if (g.Col == 0)
            g.Col = g.TextMatrix(g.Row, 0).trimmed() == QLatin1String("*") ? 1 : 3;
        else if (g.Col == 3 || g.Col == 5)
            g.FilaSiguiente();
        else
            ++g.Col;
    } else if (IgualRecortado(g.Nombre, "MSFlexGrid4")) {
        if (g.Col == 0)
            g.Col = 2;
        else if (g.Col == 3 || g.Col == 4)
            g.FilaSiguiente();
        else
            ++g.Col;
    } else if (g.Col == 1 && g.Row < g.Rows() - 1) {
        ++g.Row;
    }
}

void Articulo::ActivaControl(Campo* c) { mControlActivo = c; }

bool Articulo::ErrorEnValidacion() const { return mHayError; }

bool Articulo::ReflejaEditorTareas() const { return mTareasCargadas; }

// ---- components, production and tasks --------------------------------------------------------------------

void Articulo::CalculaCostoConInsumos()
{
    Currency total;
    if (ChkInsumosPorPorcentaje == 0)
        for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
            total = total + ModFormato::ValorImporte(MSFlexGrid2.TextMatrix(f, 5));
    for (int f = 1; f < MSFlexGrid4.Rows(); ++f)
        total = total + ModFormato::ValorImporte(MSFlexGrid4.TextMatrix(f, 4));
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
        total += ModFormato::ValorNumero(MSFlexGrid2.TextMatrix(f, 3));
    lblAcumPorcentaje = ModFormato::FmtNumero(total) + QStringLiteral(" %");
    lblAcumPorcentajeVisible = true;
}

bool Articulo::DatosValidosInsumos()
{
    if (ChkInsumosPorPorcentaje == 0 || MSFlexGrid2.Rows() <= 1)
        return true;
    Currency total;
    for (int f = 1; f < MSFlexGrid2.Rows(); ++f)
        total = total + ModFormato::ValorImporte(MSFlexGrid2.TextMatrix(f, 3));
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

void Articulo::VerSiProduccion() { MarcaProduccion(ChkProduccion != 0); }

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
    CopiaInsumos(QStringLiteral("SELECT V_MA_ARTICULOS.DESCRIPCION, V_MA_ARTICULOS.IDARTICULO ") +
                 QStringLiteral(" FROM V_MA_ARTICULOS LEFT OUTER JOIN") +
                 QStringLiteral(" V_MA_INSUMOS ON V_MA_ARTICULOS.IDARTICULO = V_MA_INSUMOS.IdArticulo") +
                 QStringLiteral(" WHERE V_MA_INSUMOS.IdArticuloInsumo <> '' ") +
                 QStringLiteral(" GROUP BY V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO order by "
                                "V_MA_ARTICULOS.DESCRIPCION"));
}

void Articulo::InsumoCopiado(const Recordset& rs, int fila)
{
    MSFlexGrid2.SetTextMatrix(fila, 4, ValorTexto(rs, QStringLiteral("ClasePR")).trimmed());
}
