// The standard article form's field handlers that the display and the detail grids rely on: the
// The standard article form's field handlers that the display and the detail grids rely on: the
// flags' click rule, the barcode box beside the picture, and the valuation of the components' and
// tasks' rows.
#include "Articulo.h"

#include <cmath>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "articles/rules/Stock.h"

using ModConfiguracion::Cfg;
using ModGlobal::gDB;

namespace {

void ignora(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

const QString kAviso = QStringLiteral("Aviso al operador...");

} // namespace

void Articulo::ValorizaInsumo(int fila)
{
    if (ChkInsumosPorPorcentaje != 0)
        return;
    Grilla& g = MSFlexGrid2;
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("*"))
        return;
    // The component's price in the row's class (0 the cost) as the article master holds it.
    const int clase = int(Rt::Val(g.TextMatrix(fila, 4)));
    const QString columna = clase <= 0 || clase > 8 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO%1").arg(clase);
    Currency precio = gExtUtil().ValorCurrency(gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"),
                                                                gExtUtil().LimitaLargo(codigo, 25), columna,
                                                                QStringLiteral("IDARTICULO"), QVariant(8), QString(),
                                                                true, true));
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    const QString unidadPropia = gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), gExtUtil().LimitaLargo(codigo, 25),
                                                  QStringLiteral("IDUNIDAD"), QStringLiteral("IDARTICULO"), QVariant(8),
                                                  QString(), true, true)
                                     .toString()
                                     .trimmed();
    if (!unidadFila.isEmpty() && unidadFila.compare(unidadPropia, Qt::CaseInsensitive) != 0) {
        QString oper, unidad = unidadPropia;
        double coef = 0;
        bool sinUnidad = false;
        if (!Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, oper, unidad, coef, sinUnidad)) {
            MsgBox(QStringLiteral("No tiene equivalencia informada"), MsgBoxStyle::Information, kAviso);
            mHayError = true;
            return;
        }
        precio = Stock::AplicaCoeficiente(precio, oper, coef);
    }
    const Currency costo = Currency::fromDouble(precio.toDouble() * ModFormato::ValorNumero(g.TextMatrix(fila, 3)));
    g.SetTextMatrix(fila, 5, ModFormato::FmtMoneda(costo.toString(), int(mDecimales), false, 0));
    CalculaCostoConInsumos();
}

void Articulo::ValorizaTarea(int fila)
{
    Grilla& g = MSFlexGrid4;
    const QString tarea = gExtUtil().LimitaLargo(g.TextMatrix(fila, 0).trimmed(), 4);
    if (tarea.isEmpty())
        return;
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE IdTarea = ") + Q(tarea), rs);
    if (rs && rs->isOpen() && !rs->eof()) {
        // Hours to four decimals, then times the hour's cost.
        const Currency minutos = ModFormato::ValorImporte(g.TextMatrix(fila, 2));
        const Currency segundos = ModFormato::ValorImporte(g.TextMatrix(fila, 3));
        const Currency horas = Currency::fromDouble((minutos.toDouble() + (segundos / Currency::fromInt(60)).toDouble()) / 60.0);
        mCostoTarea = Currency::fromDouble(gExtUtil().ValorCurrency(rs->field(QStringLiteral("VALORCOSTO"))).toDouble() *
                                           horas.toDouble());
        g.SetTextMatrix(fila, 4, ModFormato::FmtMoneda(mCostoTarea.toString(), -1, false, 0));
    }
    gDB().CierraRecordset(rs);
    CalculaCostoConInsumos();
}

void Articulo::txtCodigoBarra_LostFocus()
{
    SetTexto(QStringLiteral("CodigoBarra"), txtCodigoBarra);
    if (imglogo.isNull())
        cmdDescargar_Click();
}

void Articulo::TxtFields_Change(int Index)
{
    if (Index == 1)
        lblTitulo = TxtFields[0].Texto.trimmed() + QStringLiteral(" ¦ ") + TxtFields[1].Texto;
}

void Articulo::ChkFields_Click(int Index)
{
    ignora([&] {
        const QString campo = ChkFields[Index].DataField;
        Tab3Enabled[SubUsaTalle] = CheckDe(QStringLiteral("UsaTalle"))->Value != 0;
        Tab3Enabled[SubPideMedidas] = CheckDe(QStringLiteral("PideMedidas"))->Value != 0;
        if (ChkFields[Index].Value != 0) {
            const char* excluyentes[] = {"Perecedero", "UsaLote", "UsaTalle"};
            for (const char* e : excluyentes)
                if (IgualRecortado(campo, e))
                    for (const char* otro : excluyentes)
                        if (!IgualRecortado(campo, otro)) {
                            Check* k = CheckDe(QString::fromLatin1(otro));
                            if (k->Value != 0) {
                                k->Value = 0;
                                ChkFields_Click(IndiceCheck(QString::fromLatin1(otro)));
                            }
                        }
            if (IgualRecortado(campo, "UsaTalle"))
                SubTab3 = SubUsaTalle;
            else if (IgualRecortado(campo, "PideMedidas"))
                SubTab3 = SubPideMedidas;
        } else {
            SubTab3 = SubImputacion;
        }
        const bool medidas = ChkFields[9].Value != 0;
        ChkFields[4].Visible = !medidas;
        TxtDiasCaducidadVisible = !medidas;
    });
}

void Articulo::ConsultaCampo()
{
    BusquedaCodigo1Visible = false;
    Campo* c = mControlActivo;
    if (!c || c->Tag.trimmed().isEmpty() || IgualRecortado(c->Tag, "ConsLotes"))
        return;
    // The text field that last had the focus (the family and the categories are written there).
    Campo* actual = mIndiceCampo >= 0 && mIndiceCampo < TxtFields.size() ? &TxtFields[mIndiceCampo] : c;
    auto acepta = [&](Campo* campo) {
        if (campo == &TxtEdit2 || campo == &txtEdit3) {
            campo->Visible = true;
            EnfocarEditor = campo;
            if (Grilla* g = GrillaDe(*campo))
                Editor_KeyDown(*g, 13);
            return;
        }
        for (int i = 0; i < TxtFields.size(); ++i)
            if (&TxtFields[i] == campo) {
                TxtFields_KeyDown(i, 13, 0);
                break;
            }
    };
    QString elegido;
    if (IgualRecortado(c->Tag, "FECHA")) {
        // The picker writes into the box itself; this command writes nothing.
        if (EligeFecha)
            EligeFecha(*c);
        return;
    }
    if (IgualRecortado(c->Tag, "CLASES_PRECIOS")) {
        QStringList lista{QStringLiteral("Costo")};
        for (int i = 1; i <= 8; ++i)
            lista << QStringLiteral("Precio%1").arg(i);
        ExtConsulta consulta;
        elegido = consulta.EligeDeLista(QStringLiteral("Clases de Precios"), lista).trimmed();
        if (elegido.isEmpty())
            return;
        elegido = elegido.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : elegido.right(1);
    } else if (IgualRecortado(c->Tag, "V_TA_FAMILIAS")) {
        ExtConsulta consulta;
        consulta.CampoClave = QStringLiteral("IDFAMILIA");
        consulta.MuestraConsulta(QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), nullptr,
                                 QString(), QString(), QString(), QString(), -1);
        if (consulta.Seleccion().trimmed().isEmpty())
            return;
        actual->Texto = consulta.Seleccion().trimmed();
        acepta(actual);
        return;
    } else if (IgualRecortado(c->Tag, "V_TA_CATEGORIAarticulo")) {
        // Several categories: the field shows their descriptions, the save writes their keys.
        ExtConsulta consulta;
        consulta.CampoClave = QStringLiteral("IDCATEGORIA");
        consulta.MultiSeleccion = true;
        consulta.MuestraConsulta(QStringLiteral("V_TA_CATEGORIAarticulo"), nullptr, QString(), QString(), QString(), QString(), 0,
                                 Texto(QStringLiteral("idcategoria")));
        const QStringList claves = consulta.Valores();
        if (claves.isEmpty())
            return;
        actual->Texto.clear();
        mCategorias = QVariantList{QVariant()};
        for (const QString& clave : claves) {
            actual->Texto += gDB().DatosTabla(QStringLiteral("v_ta_categoriaarticulo"), clave, QStringLiteral("descripcion"),
                                              QStringLiteral("idcategoria"), QVariant(8), QString(), true, false)
                                 .toString() +
                             QStringLiteral(", ");
            mCategorias << clave;
        }
        acepta(actual);
        return;
    } else {
        ExtConsulta consulta;
        QString origen = c->Tag;
        if (IgualRecortado(c->Tag, "V_ma_articulos")) {
            consulta.CampoClave = QStringLiteral("IdArticulo");
            // The text typed narrows the search: by code when the installation searches by code,
            // by description otherwise.
            origen = QStringLiteral("SELECT IDARTICULO AS IdArticulo, DESCRIPCION AS Descripcion FROM V_MA_Articulos "
                                    "WHERE ") +
                     (mConsultaPorCodigo ? QStringLiteral("IDARTICULO") : QStringLiteral("DESCRIPCION")) +
                     QStringLiteral(" LIKE ") + Q(QStringLiteral("%") + c->Texto.trimmed() + QStringLiteral("%"));
        }
        const QStringList extra;
        consulta.MuestraConsulta(origen, &extra, QString(), QString(), QString(), QString());
        elegido = consulta.Seleccion();
        if (elegido.trimmed().isEmpty())
            return;
    }
    if (IgualRecortado(c->Tag, "COMPROBANTES"))
        return;
    c->Texto = elegido.trimmed();
    acepta(c);
}
