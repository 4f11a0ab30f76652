#include "FrmMvVentas.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>

#include <memory>

#include "ExtForm.h"

FrmMvVentas::FrmMvVentas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMvVentas"));
    setWindowTitle(QStringLiteral("Form1"));
    resize(TwipsAPixeles(5955), TwipsAPixeles(3030));
    ControlArray arreglo;
    for (const char* campo : {"sucursal", "letra", "numero"}) {
        auto* t = new QLineEdit(this);
        AgregaAlArreglo(arreglo, t, QStringLiteral("txtfields"), QString::fromLatin1(campo));
        txtfields.push_back(t);
    }
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid2 = new QTableWidget(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid3 = new QTableWidget(this);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    tbarimp = new QToolBar(this);
    tbarimp->setObjectName(QStringLiteral("tbarimp"));
}

void FrmMvVentas::AgregoRegargo(Currency&) {}
void FrmMvVentas::AnulacionCompleta(QString&, QString&, QString&, QString&) {}
void FrmMvVentas::ObtieneBorrador() {}
void FrmMvVentas::MSComm1_OnComm() {}

namespace {
// A window can only be destroyed while the application exists.
struct BorraSiHayAplicacion {
    void operator()(FrmMvVentas* f) const
    {
        if (QCoreApplication::instance())
            delete f;
    }
};
std::unique_ptr<FrmMvVentas, BorraSiHayAplicacion>& Instancia()
{
    static std::unique_ptr<FrmMvVentas, BorraSiHayAplicacion> p;
    return p;
}
} // namespace

FrmMvVentas& gFrmMvVentas()
{
    auto& p = Instancia();
    if (!p)
        p.reset(new FrmMvVentas());
    return *p;
}

void LiberaFrmMvVentas() { Instancia().reset(); }
