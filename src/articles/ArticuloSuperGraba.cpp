/*
 * Ignores every toolbar key and answers each save with false.
 */
#include "ArticuloSuper.h"

void ArticuloSuper::UtilVek1_click(const QString& /*Key*/) {}

bool ArticuloSuper::GrabaArticulo() { return false; }
