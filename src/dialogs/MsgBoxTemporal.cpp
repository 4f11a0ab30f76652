#include "MsgBoxTemporal.h"

#include <QLabel>

#include <functional>
#include <memory>

#include "FrmMsgBox.h"

int IndiceImagenAviso(int EstiloAviso)
{
    // The style is compared whole: an icon code with button flags added shows the default picture.
    switch (EstiloAviso) {
    case 16: return 0;
    case 64: return 1;
    case 32: return 2;
    case 48: return 3;
    default: return 4;
    }
}

void MsgBoxTemporal(const QString& TextoAviso, int EstiloAviso, const QString& TituloAviso, int SegundosEspera)
{
    const auto sinErrores = [](const std::function<void()>& paso) {
        try {
            paso();
        } catch (...) {
        }
    };
    // A fresh form for every notice.
    auto frm = std::make_unique<FrmMsgBox>();
    sinErrores([&] {
        frm->Mensaje = TextoAviso;
        frm->Titulo = TituloAviso;
        frm->Espera = short(qBound(-32768, SegundosEspera, 32767));
        frm->EstiloIcono = EstiloAviso;
    });
    sinErrores([&] {
        for (QLabel* l : frm->Image1)
            l->setVisible(false);
        frm->Image1[IndiceImagenAviso(EstiloAviso)]->setVisible(true);
    });
    sinErrores([&] { frm->MostrarModal(); });
}
