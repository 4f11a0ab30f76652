#pragma once

// The picture windows (src/articles/pictures) as openers of the article forms: the forms reach
// them only through VentanasRelacionadas, so the pictures room needs nothing of the forms.
namespace ModImagenesArticulo {

// Installs the picture viewer, the similar articles, the copy of a picture to other articles and
// the grid export as the openers of the article forms.
void InstalaImagenes();

} // namespace ModImagenesArticulo
