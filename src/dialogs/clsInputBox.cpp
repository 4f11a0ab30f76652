/*
 * Abrir takes one of two routes: with no mask character it asks through the operator's plain input
 * box; otherwise it builds a FrmInputBox, has PreparaDialogo fill it, and publishes it in
 * g_abierto for as long as exec runs.
 */
#include "clsInputBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

#include "FrmInputBox.h"
#include "Operator.h"
#include "ProgramError.h"

namespace {
// A QPointer turns null by itself when the dialog is destroyed, so DialogoAbierto gives no
// dangling pointer even if exec is left by an exception.
QPointer<FrmInputBox> g_abierto;
}

void clsInputBox::Icono(int QueIcono)
{
    // Checked before the narrowing below, which would otherwise wrap: 40000 would be stored as
    // -25536.
    if (QueIcono < -32768 || QueIcono > 32767)
        throw ProgramError(ErrNumber::Overflow, QStringLiteral("Desbordamiento"), QStringLiteral("clsInputBox"));
    m_icono = short(QueIcono);
}

void clsInputBox::PreparaDialogo(FrmInputBox& frm) const
{
    frm.setWindowTitle(m_titulo);
    frm.lblDescripcion->setText(m_detalle);
    frm.txtfields->setEchoMode(m_password.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    frm.txtfields->setProperty("PasswordChar", m_password);
    frm.txtfields->setText(m_default);
    // The picture for 0, 4 and any other number without a case.
    QLabel* origen = frm.ImKXS;
    switch (m_icono) {
    case 1: origen = frm.ImgCortaplumas; break;
    case 2: origen = frm.ImgConfiguracion; break;
    case 3: origen = frm.ImgCandado; break;
    case 5: origen = frm.Imgusuarios; break;
    case 6: origen = frm.imgLibro; break;
    default: break;
    }
    frm.ImgPrincipal->setPixmap(origen->pixmap());
    frm.ImgPrincipal->setProperty("Origen", origen->objectName());
}

FrmInputBox* clsInputBox::DialogoAbierto() { return g_abierto.data(); }

QString clsInputBox::Abrir()
{
    if (m_password.isEmpty()) {
        bool ok = false;
        const QString r = Operator().inputBox(m_detalle, m_titulo, m_default, &ok);
        return ok ? r : QString();
    }
    // A fresh dialog for every question, released afterwards.
    auto frm = std::make_unique<FrmInputBox>();
    PreparaDialogo(*frm);
    g_abierto = frm.get();
    frm->exec();
    g_abierto.clear();
    // The answer is copied out before frm is destroyed on return, while its widgets still exist.
    return frm->pAcepto ? frm->txtfields->text() : QString();
}
