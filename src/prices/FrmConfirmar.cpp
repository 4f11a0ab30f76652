/*
 * Asks the operator to authorise the updates that follow from a cost change, in a modal dialog
 * that mirrors a ConfirmarCosto state. Button presses go to the state, Refresca copies the state
 * back to the controls, and the dialog closes once the state says it is unloaded. Confirma is
 * called on both sides of the article's write: the call before it notes an authorised quotation
 * update in a shared static, and the call after it carries that update out before asking about
 * composed articles.
 */
#include "FrmConfirmar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ModEstilos.h"
#include "AperturaConfirmarCosto.h"

namespace {

// Empty unless SetMuestra has filled it, in which case MuestraModal calls it instead of exec.
FrmConfirmar::Muestra& HookMuestra()
{
    static FrmConfirmar::Muestra m;
    return m;
}

// The quotation update the operator authorised before the article was written.
struct Pendiente {
    bool activo = false;
    QString codigo;
    QString moneda;
};
// One note for the whole process, because the two Confirma calls that share it each have their own
// window.
Pendiente& Pend()
{
    static Pendiente p;
    return p;
}

} // namespace

FrmConfirmar::FrmConfirmar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfirmar"));
    setWindowTitle(QStringLiteral("Confirmar Actualización"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    // Sizes divided at 15 units to the pixel: 395 by 206.
    setFixedSize(5925 / 15, 3090 / 15);

    lblTitulo = new QLabel(Estado.lblTitulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setWordWrap(true);
    LvwActualizar = new QTreeWidget(this);
    LvwActualizar->setObjectName(QStringLiteral("LvwActualizar"));
    LvwActualizar->setRootIsDecorated(false);
    PBActualizando = new QProgressBar(this);
    PBActualizando->setObjectName(QStringLiteral("PBActualizando"));
    PBActualizando->setTextVisible(false);
    cmdAutorizar = new QPushButton(QStringLiteral("&Autorizar"), this);
    cmdAutorizar->setObjectName(QStringLiteral("cmdAutorizar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAutorizar);
    botones->addStretch();
    botones->addWidget(cmdCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(lblTitulo);
    v->addWidget(LvwActualizar, 1);
    v->addWidget(PBActualizando);
    v->addLayout(botones);

    connect(cmdAutorizar, &QPushButton::clicked, this, [this] { cmdAutorizar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    Estado.Formulario = this;
}

void FrmConfirmar::Form_Load()
{
    Estado.Formulario = this;
    // Confirma writes the caption straight to the label. Without this copy into the state,
    // Refresca would put the state's own text back over it.
    Estado.lblTitulo = lblTitulo->text();
    Estado.Form_Load();
    ModEstilos::AplicarEstilo(this, true, -1);
    Refresca();
}

void FrmConfirmar::Form_Activate()
{
    Estado.Form_Activate();
    Refresca();
    // The repeated search may leave the state asking to be hidden, which is obeyed after the
    // controls are up to date.
    if (Estado.Oculto) hide();
}

void FrmConfirmar::Refresca()
{
    lblTitulo->setText(Estado.lblTitulo);
    LvwActualizar->clear();
    LvwActualizar->setColumnCount(3);
    LvwActualizar->setHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Descripción")});
    LvwActualizar->setColumnWidth(0, 0);
    LvwActualizar->header()->setSectionHidden(0, true);
    LvwActualizar->setColumnWidth(1, 1800 / 15);
    for (const ConfirmarCosto::Linea& l : Estado.LvwActualizar)
        LvwActualizar->addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), l.Codigo, l.Descripcion}));
    // The range goes before the value, since a progress bar ignores a value outside its range.
    // With limits 0 and 10, a value of 12 is shown as 10.
    PBActualizando->setRange(Estado.PBMinimo, Estado.PBMaximo);
    PBActualizando->setValue(qBound(Estado.PBMinimo, Estado.PBValor, Estado.PBMaximo));
}

void FrmConfirmar::cierraSiDescargado()
{
    // Closes as accepted after a refusal too; callers read gCancelo, not the dialog's result. It
    // uses done because reject is overridden to do nothing.
    if (Estado.Descargado) done(QDialog::Accepted);
}

void FrmConfirmar::cmdAutorizar_Click()
{
    Estado.cmdAutorizar_Click();
    Refresca();
    cierraSiDescargado();
}

void FrmConfirmar::cmdCancelar_Click()
{
    Estado.cmdCancelar_Click();
    cierraSiDescargado();
}

void FrmConfirmar::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Activation repeats the search: what is authorised is what the database holds now.
    if (m_activando) return;
    m_activando = true;
    Form_Activate();
    m_activando = false;
}

// Returns the earlier function, so a test can put it back afterwards.
FrmConfirmar::Muestra FrmConfirmar::SetMuestra(Muestra m) { return std::exchange(HookMuestra(), std::move(m)); }

void FrmConfirmar::MuestraModal()
{
    if (HookMuestra()) {
        HookMuestra()(*this);
        return;
    }
    exec();
}

namespace ModConfirmar {

void Reset() { Pend() = {}; }

void Confirma(Confirmacion& d)
{
    d.HayDatos = false;
    d.gCancelo = false;
    if (!d.Insumos) {
        // A new quotation round drops any note left by an article that was authorised but not
        // written.
        Pend() = {};
    } else if (Pend().activo) {
        // The quotations authorised before the write, priced now from the saved cost.
        const Pendiente p = Pend();
        // Cleared before use, so the note serves once, even if the code differs or the update
        // throws.
        Pend() = {};
        if (p.codigo.trimmed().compare(d.Codigo.trimmed(), Qt::CaseInsensitive) == 0) {
            ConfirmarCosto c;
            c.CodigoFormulario = p.codigo;
            c.pMonedaOriginal = p.moneda;
            c.Form_Load();
            // No window here: the operator has already agreed, so the update runs directly if the
            // search still finds something.
            if (c.HayDatos) c.cmdAutorizar_Click();
        }
    }

    FrmConfirmar f;
    f.Estado.Insumos = d.Insumos;
    f.Estado.CodigoFormulario = d.Codigo;
    f.Estado.pMonedaOriginal = d.pMonedaOriginal;
    f.lblTitulo->setText(d.LblTitulo);
    // Runs the search, so the fields above must be set first.
    f.Form_Load();
    d.HayDatos = f.Estado.HayDatos;
    // With nothing to confirm the window is never shown, and gCancelo stays false.
    if (!d.HayDatos) return;
    f.Estado.SoloAutorizar = !d.Insumos;
    f.MuestraModal();
    d.gCancelo = f.Estado.gCancelo;
    // Authorising article A1 before the write leaves {true, A1, currency}; the later call with
    // Insumos true and the same code then applies it.
    if (!d.Insumos && f.Estado.Autorizado && !f.Estado.gCancelo) Pend() = {true, d.Codigo, d.pMonedaOriginal};
}

void InstalaConfirmar()
{
    // Translates between the caller's structure and Confirmacion: inputs are copied in, and the
    // two answers are copied back once the dialog is over.
    AperturaConfirmarCosto::Instalada() = [](AperturaConfirmarCosto::Datos& datos) {
        Confirmacion c;
        c.Codigo = datos.Codigo;
        c.LblTitulo = datos.LblTitulo;
        c.pMonedaOriginal = datos.pMonedaOriginal;
        c.Insumos = datos.Insumos;
        Confirma(c);
        datos.HayDatos = c.HayDatos;
        datos.gCancelo = c.gCancelo;
    };
}

} // namespace ModConfirmar
