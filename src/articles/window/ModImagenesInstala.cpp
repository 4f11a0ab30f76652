#include "ModImagenesInstala.h"

#include "articles/pictures/FrmImgNew.h"
#include "articles/pictures/FrmSimilares.h"
#include "articles/pictures/ModExportarExcel.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "VentanasRelacionadas.h"

namespace ModImagenesArticulo {

void InstalaImagenes()
{
    VentanasRelacionadas::Abridores& a = VentanasRelacionadas::Instalados();
    a.VerImagen = [](const QString& pImagen) { VerImagenArticulo(pImagen); };
    a.ArticulosSimilares = [](const QString& iIdarticulo) { AbreArticulosSimilares(iIdarticulo); };
    a.CopiarImagenArticulos = [](const QString& RutaImagen, const QString& Carpeta, const QString& Codigo) {
        QString imagen = RutaImagen;
        return CopiarImagenArticulos(imagen, Carpeta, Codigo);
    };
    a.ExportarGrillaExcel = [](const QVector<QStringList>& Celdas, bool VistaPrevia, const QString& Titulo1,
                               const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3) {
        ModExportarExcel::ExportarGrillaExcel(Celdas, VistaPrevia, Titulo1, Titulo2, ColFecha1, ColFecha2, ColFecha3);
    };
}

} // namespace ModImagenesArticulo
