/*
 * Finds a sale price-list column by its header text; the other price commands leave the state
 * unchanged.
 */
#include "ArticuloSuper.h"

void ArticuloSuper::PoliticaEnabled() {}

void ArticuloSuper::CalculaFlete() {}

void ArticuloSuper::CargaMoneda() {}

void ArticuloSuper::CalculaUtilidadGrid() {}

int ArticuloSuper::ColGrid(const QString& Titulo) const
{
    // With Cols at 0 the loop is skipped and the answer is -1.
    for (int c = 0; c < MSFlexGrid6.Cols; ++c)
        if (MSFlexGrid6.TextMatrix(0, c).trimmed().compare(Titulo.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ArticuloSuper::CargarListasDeVentas(const QString& /*Grupo*/) {}

void ArticuloSuper::UpdateaCampo(Campo& /*txt*/, bool /*Prim*/) {}
