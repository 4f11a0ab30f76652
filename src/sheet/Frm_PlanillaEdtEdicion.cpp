#include "Frm_PlanillaEdt.h"

void Frm_PlanillaEdt::ReleerFila(double /*Rw*/, long long /*ID*/) {}
