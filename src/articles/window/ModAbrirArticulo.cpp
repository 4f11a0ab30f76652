#include "ModAbrirArticulo.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>

#include <exception>
#include <map>

#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "FormularioArticulo.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ProgramError.h"
#include "Recordset.h"

namespace RegistroFormularios {

namespace {
struct Entrada {
    Fabrica fabrica;
    std::unique_ptr<FormularioArticulo> instancia;
};
std::map<Edicion, Entrada>& Registro()
{
    static std::map<Edicion, Entrada> r;
    return r;
}
} // namespace

Fabrica InstalaFabrica(Edicion edicion, Fabrica fabrica)
{
    Fabrica anterior = std::move(Registro()[edicion].fabrica);
    Registro()[edicion].fabrica = std::move(fabrica);
    return anterior;
}

FormularioArticulo* Formulario(Edicion edicion)
{
    Entrada& e = Registro()[edicion];
    if (!e.instancia && e.fabrica)
        e.instancia = e.fabrica();
    return e.instancia.get();
}

bool HayFormulario(Edicion edicion)
{
    auto it = Registro().find(edicion);
    return it != Registro().end() && it->second.instancia;
}

void LiberaFormulario(Edicion edicion)
{
    auto it = Registro().find(edicion);
    if (it != Registro().end())
        it->second.instancia.reset();
}

} // namespace RegistroFormularios

namespace Articulos {

using ModConfiguracion::Cfg;
using ModFormato::FmtMoneda;

namespace {

QString gLineaComandoPrueba;

// One statement with errors ignored: a failing step is skipped and the routine goes on. The end
// of the program (TerminateProgram) is no error and passes.
template <class F>
void Paso(F&& f)
{
    try {
        f();
    } catch (const ProgramError&) {
    } catch (const std::exception&) {
    }
}

bool EsRetail()
{
    return Cfg(QStringLiteral("retail")).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// The draft columns compared with the standard form's fields, in this order.
const QStringList& ColumnasBorrador()
{
    static const QStringList c = {
        QStringLiteral("UTILIDAD"), QStringLiteral("COSTO"),   QStringLiteral("PRECIO1"), QStringLiteral("PRECIO2"),
        QStringLiteral("PRECIO3"),  QStringLiteral("PRECIO4"), QStringLiteral("PRECIO5"), QStringLiteral("PRECIO6"),
        QStringLiteral("PRECIO7"),  QStringLiteral("PRECIO8"), QStringLiteral("DTO1"),    QStringLiteral("DTO2"),
        QStringLiteral("DTO3"),     QStringLiteral("DTO4"),    QStringLiteral("DTO5"),    QStringLiteral("REC1"),
        QStringLiteral("REC2"),     QStringLiteral("REC3"),    QStringLiteral("POLITICAPRECIOS"),
        QStringLiteral("IMPUESTOS"), QStringLiteral("TASAIVA")};
    return c;
}

// Fields whose draft value differs from the shown one turn dark red and bold, the draft value
// as their tooltip.
void MarcaDiferenciasBorrador(FormularioArticulo& frm)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    Paso([&] {
        const QString sql = QStringLiteral("SELECT ") + ColumnasBorrador().join(QStringLiteral(", "))
                            + QStringLiteral(" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ")
                            + DB_Dll::SQLValue(gCod, QStringLiteral("'")) + QStringLiteral(" AND TIPOLISTA = 'B'");
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    });
    Paso([&] {
        if (!rs || !rs->isOpen() || rs->eof())
            return;
        const ControlArray campos = frm.TxtFieldsArreglo();
        ExtForm ef;
        for (const QString& columna : ColumnasBorrador()) {
            Paso([&] {
                const int i = ef.IndiceCampo(columna, campos);
                if (i < 0)
                    return;
                auto* txt = qobject_cast<QLineEdit*>(campos.at(i));
                if (!txt)
                    return;
                const QString borrador =
                    FmtMoneda(gExtUtil().ValorCurrency(gExtUtil().ValorCampo(rs->field(columna))), -1, false, 0);
                const QString mostrado = FmtMoneda(gExtUtil().ValorCurrency(txt->text()), -1, false, 0);
                if (borrador.compare(mostrado, Qt::CaseInsensitive) == 0)
                    return;
                QPalette p = txt->palette();
                p.setColor(QPalette::Text, QColor(192, 0, 0));
                txt->setPalette(p);
                QFont f = txt->font();
                f.setBold(true);
                txt->setFont(f);
                txt->setToolTip(borrador);
            });
        }
    });
    Paso([&] { db.CierraRecordset(rs); });
}

} // namespace

QString LineaComando()
{
    if (!gLineaComandoPrueba.isEmpty())
        return gLineaComandoPrueba;
    return ModInicio::LineaComandoProceso();
}

void SetLineaComando(const QString& texto)
{
    gLineaComandoPrueba = texto;
}

QString ItemLineaComando(const QString& item)
{
    // @ParametroAdicional is the only item read differently without ";"; these never are.
    return ModInicio::ValorItem(LineaComando(), item);
}

void LeeValoresLineaComando()
{
    const QString uno = QStringLiteral("1");
    if (!gLlamadaInterna)
        gLlamadaInterna = ItemLineaComando(QStringLiteral("@LlamadaInterna")) == uno;
    if (!gBorrador)
        gBorrador = ItemLineaComando(QStringLiteral("@Borrador")) == uno;
    if (!gLlamadaPrecios)
        gLlamadaPrecios = ItemLineaComando(QStringLiteral("@LlamadaPrecios")) == uno;
    if (gCod.isEmpty())
        gCod = ItemLineaComando(QStringLiteral("@Cod"));
}

void CargaRedondeoArticulos()
{
    Paso([] { gRedondeoArticulos = gExtUtil().ValorSingle(Cfg(QStringLiteral("RedondeoDecimalesArticulos"))); });
    Paso([] {
        gDecimalesArticulos =
            float(gExtUtil().ValorCurrency(Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
    });
}

QString CaptionBorrador(const QString& codigo)
{
    QString descripcion;
    Paso([&] {
        const QVariant v = ModGlobal::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), codigo.trimmed(),
                                                      QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"),
                                                      8, QString(), true, true);
        descripcion = gExtUtil().ValorCampoTexto(v).trimmed();
    });
    return QStringLiteral("Borrador de Cambios de Precios (") + codigo.trimmed() + QStringLiteral(" - ") + descripcion
           + QStringLiteral(")");
}

void AbrirFichaArticulo()
{
    using RegistroFormularios::Edicion;
    Paso([] { LeeValoresLineaComando(); });

    if (!gLlamadaInterna) {
        // A program of the suite started for one article: it connects by itself and the form
        // runs as a stand-alone window (closing it ends the program).
        Paso([] {
            QString conn;
            ModInicio::VerificaConexion(false, gLineaComandoPrueba, conn, 3);
        });
        CargaRedondeoArticulos();
        bool retail = false;
        Paso([&] { retail = EsRetail(); });
        Paso([&] {
            if (FormularioArticulo* f = RegistroFormularios::Formulario(retail ? Edicion::Retail : Edicion::Estandar))
                f->MuestraSinEsperar();
        });
        return;
    }

    CargaRedondeoArticulos();
    bool retail = false;
    Paso([&] { retail = EsRetail(); });
    const Edicion edicion = retail ? Edicion::Retail : Edicion::Estandar;
    // The first touch of the code field creates and loads the form (the retail load may turn the
    // draft switch on, which the steps below then see).
    FormularioArticulo* frm = nullptr;
    Paso([&] {
        frm = RegistroFormularios::Formulario(edicion);
        if (frm)
            frm->SetTextoCodigo(gCod.trimmed());
    });
    if (!frm)
        return;

    if (retail) {
        Paso([&] {
            frm->pLlamadaInterna = gLlamadaInterna;
            frm->pLlamadaPrecios = gLlamadaPrecios;
            frm->pAceptar = false;
            frm->pCancelar = false;
        });
        Paso([&] { frm->SetTextoCodigo(gCod.trimmed()); }); // the load may have cleared it
        if (gBorrador) {
            Paso([&] { frm->pBorrador = true; });
            Paso([&] { frm->OcultaChkLimpiar(); });
            Paso([&] { frm->SetCaption(CaptionBorrador(gCod)); });
        }
    } else if (!gBorrador) {
        Paso([&] {
            frm->pLlamadaInterna = gLlamadaInterna;
            frm->pLlamadaPrecios = gLlamadaPrecios;
            frm->pAceptar = false;
            frm->pCancelar = false;
        });
        Paso([&] { frm->SetTextoCodigo(gCod.trimmed()); });
    } else {
        Paso([&] {
            frm->pLlamadaPrecios = gLlamadaPrecios;
            frm->pLlamadaInterna = gLlamadaInterna;
            frm->pAceptar = false;
            frm->pCancelar = false;
        });
        Paso([&] { frm->SetTextoCodigo(gCod.trimmed()); });
        Paso([&] { frm->pBorrador = gBorrador; });
        // Only the price sub-tab of the general tab stays in draft mode.
        for (int i : {1, 2, 3, 4})
            Paso([&] { frm->SetSolapaVisible(1, i, false); });
        for (int i : {0, 2})
            Paso([&] { frm->SetSolapaVisible(2, i, false); });
        Paso([&] { frm->OcultaChkLimpiar(); });
        Paso([&] { frm->SetCaption(CaptionBorrador(gCod)); });
        Paso([&] { frm->Form_Activate(); });
        Paso([&] { MarcaDiferenciasBorrador(*frm); });
    }

    Paso([&] { frm->MuestraModal(); });
    // Released after closing, so that the next opening gets a fresh form.
    RegistroFormularios::LiberaFormulario(edicion);
}

void ResetArticulos()
{
    gLlamadaInterna = false;
    gCod.clear();
    gBorrador = false;
    gLlamadaPrecios = false;
    gDecimalesArticulos = 0;
    gRedondeoArticulos = 0;
    gLineaComandoPrueba.clear();
}

} // namespace Articulos
