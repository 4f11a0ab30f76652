/*
 * Routes Enter on a bound field to CampoValida, which looks up the code when that field is the
 * first.
 */
#include "ArticuloSuper.h"

void ArticuloSuper::CampoValida(Campo& Texto)
{
    ErrorValidacion = false;
    // Compared by address, so a copy of the field would not start the lookup.
    if (&Texto == &TxtFields[0])
        ValidaCodigo();
}

bool ArticuloSuper::DatosValidos() { return true; }

void ArticuloSuper::ConsultaCampo() {}

void ArticuloSuper::TxtFields_KeyDown(int Index, int KeyCode, int /*Shift*/)
{
    if (KeyCode == 13 && Index >= 0 && Index < TxtFields.size())
        CampoValida(TxtFields[Index]);
}
