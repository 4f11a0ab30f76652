#pragma once

class FrmMA_ArticulosSuper;

// The prices side of the retail form's window: the in-cell editor and the group button of the
// sale price-list grid, the marks of the staged draft values, the price history grid and the two
// list views of the "Listas" tab, each over the form's state. Installed once by the window.
void InstalaPreciosVentana(FrmMA_ArticulosSuper* ventana);
