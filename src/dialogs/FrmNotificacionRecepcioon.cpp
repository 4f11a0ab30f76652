#include "FrmNotificacionRecepcioon.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "ModEstilos.h"

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setWindowTitle(QStringLiteral("Recepcionando..."));
    resize(TwipsAPixeles(6285), TwipsAPixeles(1830));
    auto* lay = new QVBoxLayout(this);
    const auto etiqueta = [this, lay](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        lay->addWidget(l);
        return l;
    };
    LblTitulo = etiqueta("LblTitulo", QStringLiteral("Recepcionando informacion de Puntos de Venta"));
    LblInfo = etiqueta("LblInfo", QStringLiteral("..."));
    LblInfo->setWordWrap(true);
    LblProgreso = etiqueta("LblProgreso", QStringLiteral("."));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    lay->addWidget(pb);
    ModEstilos::AplicarEstilo(this, true);
}
