#include "FrmMsg.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "ModEstilos.h"

FrmMsg::FrmMsg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("FPT-Vek"));
    setFixedSize(TwipsAPixeles(6585), TwipsAPixeles(2100));
    auto* lay = new QVBoxLayout(this);
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    lblArchivo = new QLabel(QStringLiteral("..."), this);
    lblArchivo->setObjectName(QStringLiteral("lblArchivo"));
    for (QLabel* l : {lbllinea1, lblArchivo}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        lay->addWidget(l);
    }
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    lay->addWidget(pbTotal);
    ModEstilos::AplicarEstilo(this, true);
}
