#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// A long price run (a mass increase, a draft apply) recorded in AUX_CORRIDAS from its start to
// its end. Nothing of such a run is in one transaction: when the program is ended in the middle
// of it the articles written stay, and the row without an end is what tells so. The sheet's
// next opening on the same station shows every such run once (AvisaInconclusas).
class CorridaRegistrada {
public:
    // Proceso: "AUMENTO" or "BORRADOR"; Lista the list or lists it works on; Porcentaje Null
    // where the run has none; Total the articles it is to reach (0 when not known).
    CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total);
    // Records the end with the articles reached.
    ~CorridaRegistrada();
    CorridaRegistrada(const CorridaRegistrada&) = delete;
    CorridaRegistrada& operator=(const CorridaRegistrada&) = delete;

    // One more article written: the count is stored at once, so that a cut run tells how far it got.
    void Avanza();
    // The same for a run that commits its articles in batches: counted now, and stored with Guarda
    // inside each batch's transaction, just before its commit (what the batch holds is seen by no
    // one before then, and goes with it when it is undone).
    void Cuenta() { ++m_alcanzados; }
    void Guarda();
    void SetTotal(long Total);
    long Alcanzados() const { return m_alcanzados; }

    // The texts of this station's runs that never finished and were not told yet; each is then
    // marked told. A run that a running process (this one too) still has in course is not one.
    static QStringList Inconclusas();
    // Shows them, one message each (title "Aviso al operador").
    static void AvisaInconclusas();

private:
    void escribe(const QString& asignaciones, QVariantList valores = {});
    qlonglong m_id = 0;
    long m_alcanzados = 0;
};
