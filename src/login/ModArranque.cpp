/*
 * Connects the session start-up to the windows it needs. InstalaServicios fills a table of
 * callbacks for notices, login, scripts, lookups and clean-up and hands it to ModSesion, and gives
 * the other modules their own hooks. The login callbacks follow one path: copy the parameters into
 * the form, show it, copy the boxes back and return whether the operator accepted.
 * TotalizadorControl is apart from this and sums values by category into a global list.
 */
#include "ModArranque.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "ClavesEstacion.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "clsInputBox.h"
#include "ExtUtil.h"
#include "ModConsultas.h"
#include "ModEmpresa.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ModSesion.h"
#include "frmAcceso.h"
#include "frmReconectar.h"
#include "ModEstilos.h"

namespace ModArranque {

namespace {

// The pointer turns null by itself if the form is destroyed elsewhere, so FormularioAcceso then
// makes a new one instead of returning a dead object.
QPointer<frmAcceso>& formulario()
{
    static QPointer<frmAcceso> f;
    return f;
}

void llena(frmAcceso& f, const ParametrosAcceso& p)
{
    // The platform first: the embedded database's server text then chooses "Base local".
    f.CboPlataformaDB->setCurrentIndex(qBound(0, p.CboPlataformaDB, f.CboPlataformaDB->count() - 1));
    f.TxtDbName->setText(p.TxtDbName);
    f.TxtServidor->setText(p.TxtServidor);
    f.TxtUserId->setText(p.TxtUserId);
    f.TxtUserPassword->setText(p.TxtUserPassword);
}

// The parameters are overwritten whether the form was accepted or cancelled, so a caller has to
// look at the returned flag before using them.
void lee(const frmAcceso& f, ParametrosAcceso& p)
{
    p.TxtDbName = f.TxtDbName->text();
    p.TxtServidor = f.TxtServidor->text();
    p.TxtUserId = f.TxtUserId->text();
    p.TxtUserPassword = f.TxtUserPassword->text();
    p.CboPlataformaDB = f.CboPlataformaDB->currentIndex();
}

} // namespace

frmAcceso& FormularioAcceso()
{
    if (!formulario()) formulario() = new frmAcceso;
    return *formulario();
}

void LiberaFormularioAcceso()
{
    // Deleting a null pointer does nothing, so this can be called when the form was not created or
    // was already released.
    delete formulario().data();
    formulario() = nullptr;
}

void InstalaServicios()
{
    // A stored password that could not be read is asked for with what is typed masked.
    ClavesEstacion::SetPideClave([](const QString& texto, bool& aceptada) {
        clsInputBox caja;
        caja.Titulo(QStringLiteral("Clave guardada"));
        caja.TextoDetalle(texto);
        caja.PassWordChar(QStringLiteral("*"));
        const QString clave = caja.Abrir();
        // An empty answer counts as a refusal, whether the operator cancelled or left the box
        // blank.
        aceptada = !clave.isEmpty();
        return clave;
    });
    ModSesion::Servicios s;
    s.CartelInicio = [](const QString& titulo, bool cancelar) { gDisplay().CartelInicio(titulo, cancelar); };
    s.CartelMostrar = [](const QString& l1, const QString& l2, const QString& l3) {
        // The notice reports a cancel request through this variable; here it is dropped, since the
        // service returns nothing.
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, QVariant(l1), QVariant(l2), QVariant(l3));
    };
    s.CartelCerrar = [] { gDisplay().CartelCerrar(); };
    s.MuestraAcceso = [](ParametrosAcceso& p) {
        frmAcceso& f = FormularioAcceso();
        llena(f, p);
        const bool aceptado = f.MuestraModal();
        lee(f, p);
        return aceptado;
    };
    s.EjecutaScript = [](const QStringList& sentencias) {
        return !ModSQL::GActualizarDatoScript(sentencias, true).HuboError;
    };
    // The login form goes too, so the next FormularioAcceso call builds a fresh one.
    s.LiberaObjetosVentanas = [] {
        LiberaDisplay();
        LiberaExtForm();
        LiberaFormularioAcceso();
    };
    s.PreparaConsultas = [](const QString& carpeta) {
        // A definition file that can't be written leaves the lookups with their defaults; the
        // session goes on, and the log says why.
        try {
            ModConsultas::IniciaConsultas(carpeta, ModGlobal::gDB().gConnString);
        } catch (const ProgramError& e) {
            AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("IniciaConsultas"), ErrorMessageText(e), 0);
        }
    };
    ModSesion::ServiciosVentanas() = s;
    frmReconectar::SetAplicaEstilo([](QWidget* w) { ModEstilos::AplicarEstilo(w, true, -1); });
    // The account picker of the payment means and the company data of the frequently used values.
    InstalaSelectorCuentas();
    ModEmpresa::InstalaEnCfgMasUsadas();

    // The connection's own prompt: a form of its own, unloaded afterwards.
    DB_Dll::SetPideParametrosHook([](ParametrosAcceso& p) {
        frmAcceso f;
        llena(f, p);
        const bool aceptado = f.MuestraModal();
        lee(f, p);
        return aceptado;
    });
}

void TotalizadorControl(const QList<QPair<QString, QVariant>>& filas)
{
    using ModFormato::gListaTotalizador;
    // The list is rebuilt on each call, so totals from an earlier call don't carry over.
    gListaTotalizador = QVector<ModSQL::ParCampoValor>(1);
    for (const auto& fila : filas) {
        const QString categoria = fila.first.trimmed();
        if (categoria.isEmpty()) continue;
        const double valor = gExtUtil().ValorDouble(fila.second);
        const int pos = ModFormato::PosicionEnListaControl(categoria);
        if (pos < 0) {
            // Totals are kept as text with 15 significant digits, which hides binary rounding: 0.1
            // plus 0.2 is stored as 0.3.
            gListaTotalizador.append(ModSQL::ParCampoValor{categoria, QString::number(valor, 'g', 15)});
        } else {
            auto& par = gListaTotalizador[pos];
            // Rows of 2 and 3 for one category first append "2", then find that element and turn
            // it into "5".
            par.Valor = QString::number(gExtUtil().ValorDouble(par.Valor) + valor, 'g', 15);
        }
    }
}

} // namespace ModArranque
