#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include "GrillaHtml.h"

class KxFlexGrid;

// The sheet commands' rules that need no window: the catalogue uploader's command line, the
// grid's HTML export, the statements of an article's deletion, the catalogue rows and the
// stored column choice of the field-definition dialog.
namespace PlanillaComandos {

// ---- "Publicar Lista" ----------------------------------------------------------------------------
inline QString ProgramaPublicar() { return QStringLiteral("Zq_Sendor.exe"); }
// The uploader's command line (without the program): server, database, the database login's
// user, the hand-over value in the password item, the catalogue mode and the suite's marker.
QString LineaComandoPublicar(const QString& servidor, const QString& base, const QString& usuario,
                             const QString& entrega, const QString& marca);

// ---- HTML export: the grid's own (GrillaHtml.h) --------------------------------------------------
using GrillaHtml::TextoCeldaHtml;
using GrillaHtml::EscapaHtml;
using GrillaHtml::NombreArchivoXls;
using GrillaHtml::EsColumnaCodigo;
using GrillaHtml::MarcaCeldaHtml;
using GrillaHtml::LineasHtml;
using GrillaHtml::BytesHtml;
using GrillaHtml::ExportacionHtml;
using GrillaHtml::ExportaGrillaHtml;

// ---- deletion of an article -------------------------------------------------------------------------
// The four deletions, in order: unit equivalences, draft rows, price rows, the article.
QStringList SentenciasBorraArticulo(const QString& codigo);
// The price-history row of the deletion (FECHAHORA as the server literal of `fechaHora`).
QString SentenciaHistoriaBaja(const QString& fechaHora, const QString& codigo, const QString& usuario);
// The replication condition of a deleted article.
QString CondicionArticulo(const QString& codigo);
// "code - description" of one article, as the deletion's question and notice name it.
QString NombreArticulo(const QString& codigo, const QString& descripcion);
// The last question before a deletion: the article named when it is one (`nombre`), else how many.
QString PreguntaBorrado(int cantidad, const QString& nombre);
// What the deletion did: the article named when one was deleted, else how many.
QString AvisoBorrado(int borrados, const QString& nombre);

// ---- catalogue list ---------------------------------------------------------------------------------
// The price field of a class ("precio1" .. "precio8"); any other class gives "precio1".
QString CampoPrecioClase(const QString& clase);

// ---- field definitions (configuration key TARVEL) -----------------------------------------------------
// "position - name".
QString ItemColumna(int posicion, const QString& nombre);
// The text before the first " - " of an item (the whole text when there is none).
QString PosicionItem(const QString& item);
// Every item's position followed by "|", in order.
QString ValorSeleccion(const QStringList& items);

} // namespace PlanillaComandos
