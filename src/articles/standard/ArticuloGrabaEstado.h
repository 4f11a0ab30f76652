#pragma once

#include <functional>
#include <vector>

#include "Articulo.h"

// What one run of the standard form's save keeps for its steps: the code, the stored and typed
// costs, whether the form's record may hold a pending edit, and what is sent to the other
// databases (or done to files) once the transaction has committed.
struct Articulo::GrabaEstado {
    QString codigo;
    Currency costoGuardado;
    Currency costoNuevo;
    bool edicion = false;
    std::vector<std::function<void()>> replicas;
    std::vector<std::function<void()>> despues;
};
