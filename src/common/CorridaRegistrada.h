#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DbProvider;
class QTimer;

// A long price run (a mass increase, a draft apply) recorded in AUX_CORRIDAS from its start to
// its end. Nothing of such a run is in one transaction: when the program is ended in the middle
// of it the articles written stay, and the row without an end is what tells so. The sheet's
// next opening on the same station shows every such run once (AvisaInconclusas).
//
// One run at a time works on the same lists, at any station: the record is taken, in a write
// transaction of its own, only when no other run of those lists is in course (its process still
// running on this station, or its beat of the last few seconds from another one). A run that did
// not get it (Ocupada) writes nothing. The record says finished (FIN) only when every article of it
// was reached. A run recorded with its articles (Alcance) knows which it reached, so that the same
// run started again after a cut finishes what it lacked instead of raising the rest a second time.
class CorridaRegistrada {
public:
    // Proceso: "AUMENTO" or "BORRADOR"; Lista the list or lists it works on, as its texts name
    // them; Porcentaje Null where the run has none; Total the articles it is to reach (0 when not
    // known). Clave names what it writes, for the runs it may not overlap: "*" every list (the
    // draft apply), empty: Lista.
    // What the run is to reach, recorded with it in the transaction that takes the record, so that
    // the record knows which articles it reached (each batch marks its own in its transaction).
    struct Alcance {
        QString consulta;       // a SELECT of the articles' codes (IDARTICULO), the program's own text
        QStringList codigos;    // or the codes themselves
        // or the codes a piece at a time (a run of many holds no more than a piece): each call
        // fills the next piece, and says false once there is none left
        std::function<bool(QStringList&)> lotes;
        // or the rows of a list the run goes over in code order ("<IDLISTA>|<TIPOLISTA>"): it
        // records how far it reached (the last code of each batch, with the batch), no article
        QString marca;
        qlonglong termina = 0;  // or what this cut run lacks: it is closed, this run following it
        qlonglong cierra = 0;   // a cut run the operator chose to start anew over: closed
        QString definicion;     // how the run was started (DefinicionAumento ...): the same run found again
    };
    CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total,
                      const QString& Clave = QString(), const Alcance* Seleccion = nullptr);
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
    // How long each part of a run's recorded articles holds the write lock before it is committed
    // and the next begins (a test's 0: a part for each piece); below 0, the program's own.
    static void SetMsPorParte(qint64 Ms);
    class AvisoUnico {
    public:
        AvisoUnico();
        ~AvisoUnico();
        AvisoUnico(const AvisoUnico&) = delete;
        AvisoUnico& operator=(const AvisoUnico&) = delete;
    };

    // One more article reached: the count is stored at once, so that a cut run tells how far it got.
    void Avanza() { Avanza(QVariant()); }
    // The same for a run that commits its articles in batches: counted now, and added to the
    // stored count by Guarda inside each batch's transaction, just before its commit (what the
    // batch holds is seen by no one before then, and goes with it when it is undone: the stored
    // count is what landed, and only it decides whether the run finished).
    // Articulo: the article reached, as stored (marked reached with the count).
    // A run recorded by its reach (Alcance::marca) keeps the last article counted, in code order.
    void Cuenta(const QVariant& Articulo = QVariant())
    {
        ++m_pendientes;
        if (m_porMarca) {
            if (!Articulo.isNull()) m_hasta = Articulo;
        } else if (m_conAlcance && !Articulo.isNull()) {
            m_alcanzados << Articulo;
        }
    }
    // The same for `Cuantos` articles at once, those of the run's recorded articles that
    // `Condicion` keeps (a condition on their IDARTICULO, its values apart), marked by Guarda in
    // the batch's transaction; `Hasta` the last code of them, for a run recorded by its reach.
    void CuentaCondicion(long Cuantos, const QString& Condicion, const QVariantList& Valores, const QVariant& Hasta = {})
    {
        m_pendientes += Cuantos;
        if (m_porMarca) {
            if (!Hasta.isNull()) m_hasta = Hasta;
        } else if (m_conAlcance && Cuantos > 0) {
            m_condiciones.emplace_back(Condicion, Valores);
        }
    }
    void Avanza(const QVariant& Articulo);
    void Guarda();
    void SetTotal(long Total);
    // The condition on Tabla's IDARTICULO that keeps a run's read to the articles recorded with it
    // (for a run that finishes another, what that one lacked); empty when none were recorded. Each
    // row is looked up by its code, so that a page of the run reads no more than its own rows. A
    // run that was to finish another and could not take its record is Ocupada: it runs nothing.
    QString CondicionSeleccion(const QString& Tabla) const;
    qlonglong Id() const { return m_id; }
    // Inside a batch's transaction, before its writes: whether another run took this one's place
    // (its record closed: the operator of another station finished or restarted it, having found it
    // gone, its beat stale while this process waited). The run is then to write nothing more.
    bool Relevada() const;
    // The articles recorded with the run (0 when none were, or not known).
    long Total() const { return m_conAlcance ? m_total : 0; }

    // A run of the same definition cut short (its process gone, or its beat stale): what the
    // operator is asked before a new one starts, and how many articles it still lacks.
    struct Cortada {
        qlonglong id = 0; // 0: none
        QString texto;    // "El aumento de precios iniciado el ... no termino: alcanzo ..."
        QString proceso;
        long faltan = 0;
    };
    static Cortada BuscaCortada(const QString& Definicion);
    // How many of the articles of a new run (a SELECT of their codes, or the codes) the cut run
    // reached: those the new run would raise a second time.
    static long Repetidos(qlonglong Cortada, const QString& Consulta, const QStringList& Codigos = {});
    // The articles the run still lacks, in code order: as stored, or trimmed to be shown.
    static QStringList Faltantes(qlonglong Id, bool ComoGuardados = false);
    // The same a page at a time, as stored: at most Cuantos of them, after Desde (from the first
    // when Desde is null).
    static QStringList FaltantesDesde(qlonglong Id, const QString& Desde, int Cuantos);
    // Before any write: with a cut run of the same definition, the operator chooses to finish it
    // (the default: only the articles it lacks), to start anew (saying how many articles would be
    // raised a second time) or to do nothing. Termina/Cierra go into the new run's Alcance.
    struct Reanudacion {
        qlonglong termina = 0, cierra = 0;
        bool cancelada = false;
    };
    static Reanudacion Pregunta(const QString& Definicion, const std::function<long(qlonglong)>& repetidos);

    // The texts of the runs, of any station, that never finished and were not told at this one
    // yet; each is then marked told here. A run that a running process (this one too) still has in
    // course is not one, nor one the operator let go or another run took over.
    struct Inconclusa {
        qlonglong id = 0;
        QString texto;
        long faltan = 0;
        bool conCodigos = false; // its articles were recorded: the codes it lacks can be listed
    };
    static std::vector<Inconclusa> InconclusasDetalle();
    static QStringList Inconclusas();
    // Shows them, one message each (title "Aviso al operador"), offering the codes each lacks.
    static void AvisaInconclusas();

private:
    void escribe(const QString& asignaciones, QVariantList valores = {});
    void registraAlcance(DbProvider& c, const Alcance& a, const std::function<void()>& parte);
    void late();
    qlonglong m_id = 0;
    qlonglong m_termina = 0;
    bool m_conAlcance = false;
    // Recorded by its reach: the code after which it begins (finishing a cut run), the last one
    // counted since the last batch, and whether the cut run it was to finish was taken over.
    bool m_porMarca = false;
    QVariant m_desde, m_hasta;
    bool m_nada = false;
    QVariantList m_alcanzados;
    std::vector<std::pair<QString, QVariantList>> m_condiciones;
    long m_pendientes = 0;
    long m_total = 0; // the articles recorded with the run
    bool m_ocupada = false;
    QString m_ocupante;
    std::unique_ptr<QTimer> m_latido;
};
