#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QTimer;

// A long price run (a mass increase, a draft apply) recorded in AUX_CORRIDAS from its start to
// its end. Nothing of such a run is in one transaction: when the program is ended in the middle
// of it the articles written stay, and the row without an end is what tells so. The sheet's
// next opening on the same station shows every such run once (AvisaInconclusas).
//
// One run at a time works on the same lists, at any station: the record is taken, in a write
// transaction of its own, only when no other run of those lists is in course (its process still
// running on this station, or its beat recent from another one). A run that did not get it
// (Ocupada) writes nothing. The record says finished (FIN) only when every article of it was
// reached.
class CorridaRegistrada {
public:
    // Proceso: "AUMENTO" or "BORRADOR"; Lista the list or lists it works on, as its texts name
    // them; Porcentaje Null where the run has none; Total the articles it is to reach (0 when not
    // known). Clave names what it writes, for the runs it may not overlap: "*" every list (the
    // draft apply), empty: Lista.
    CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total,
                      const QString& Clave = QString());
    // Records the end: finished when every article was reached, else left without an end.
    ~CorridaRegistrada();
    CorridaRegistrada(const CorridaRegistrada&) = delete;
    CorridaRegistrada& operator=(const CorridaRegistrada&) = delete;

    // Whether another run of the same lists is in course: this one holds no record and is to
    // write nothing; Ocupante says which run, for the operator.
    // Also when the record could not be taken because the database stayed locked (the operator
    // was told; Ocupante is then empty).
    bool Ocupada() const { return m_ocupada; }
    const QString& Ocupante() const { return m_ocupante; }
    // The same question without taking the record (before a run's questions): the text of the
    // run in course, empty when there is none.
    static QString EnCurso(const QString& Clave);
    // Tells that text, once per AvisoUnico scope (a dialog's action that starts several runs);
    // an empty text was told already.
    static void AvisaOcupada(const QString& Texto);
    class AvisoUnico {
    public:
        AvisoUnico();
        ~AvisoUnico();
        AvisoUnico(const AvisoUnico&) = delete;
        AvisoUnico& operator=(const AvisoUnico&) = delete;
    };

    // One more article reached: the count is stored at once, so that a cut run tells how far it got.
    void Avanza();
    // The same for a run that commits its articles in batches: counted now, and added to the
    // stored count by Guarda inside each batch's transaction, just before its commit (what the
    // batch holds is seen by no one before then, and goes with it when it is undone: the stored
    // count is what landed, and only it decides whether the run finished).
    void Cuenta() { ++m_pendientes; }
    void Guarda();
    void SetTotal(long Total);

    // The texts of this station's runs that never finished and were not told yet; each is then
    // marked told. A run that a running process (this one too) still has in course is not one.
    static QStringList Inconclusas();
    // Shows them, one message each (title "Aviso al operador").
    static void AvisaInconclusas();

private:
    void escribe(const QString& asignaciones, QVariantList valores = {});
    void late();
    qlonglong m_id = 0;
    long m_pendientes = 0;
    bool m_ocupada = false;
    QString m_ocupante;
    std::unique_ptr<QTimer> m_latido;
};
