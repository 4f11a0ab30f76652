#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The windows and services of other areas that the retail article form opens: the quick entry by
// barcode, the picture viewer, the similar articles, the copy of a picture to other articles,
// the grid export to a spreadsheet, the web-shop picture upload and the voucher reprint. Each is
// an opener that its own area installs; until then the form's command does nothing (and a
// test installs its own to see what the form asked for).
namespace VentanasRelacionadas {

// The quick entry's answer: whether its save ran, and the code of the article it created.
struct AltaRapida {
    bool pAceptar = false;
    QString CodArtNuevo;
};

struct Abridores {
    // Quick entry opened from an article form (DesdeConsulta), shown modally.
    std::function<AltaRapida()> CargaRapida;
    // Quick entry opened from a code validation, the typed code in its barcode field, modal.
    std::function<AltaRapida(const QString& Codigo)> AltaRapidaCodigo;
    // The large picture viewer of one file, modal.
    std::function<void(const QString& pImagen)> VerImagen;
    // The similar-articles window of an article, without waiting.
    std::function<void(const QString& iIdarticulo)> ArticulosSimilares;
    // Stores the picture for the article and for the articles the operator picks; a status text.
    std::function<QString(const QString& RutaImagen, const QString& CarpetaImagenes, const QString& Codigo)>
        CopiarImagenArticulos;
    // Exports a grid's cells (row 0 the headers) to the spreadsheet application.
    std::function<void(const QVector<QStringList>& Celdas, bool VistaPrevia, const QString& Titulo1,
                       const QString& Titulo2, int ColFecha1, int ColFecha2, int ColFecha3)>
        ExportarGrillaExcel;
    // Uploads the named files of the images folder, with their thumbnails, to the web shop.
    std::function<void(const QStringList& Archivos, int& Cantidad, QString& Mensaje)> SubirImagenesArticulo;
    // Shows or prints a stored voucher again by its type.
    std::function<void(const QString& TC, const QString& IdComprobante, const QString& Cuenta, const QString& Extra)>
        ImprimirComprobanteGenerico;
};

// The openers in use (installed by their areas, or by a test).
Abridores& Instalados();
// Every opener removed (tests).
void Reset();

} // namespace VentanasRelacionadas
