#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "DbProvider.h"

// The lookup dialog: a modal pick list over a table or view name or a whole SELECT, with a
// filter box that narrows the rows as the operator types. Enter or a double click chooses,
// Escape cancels. The chosen row's key comes back in Seleccion, its extra columns in Valores.
//
// Rows are read through the program's own provider: the main connection when CadenaConexion is
// empty or the main connection's string, otherwise a connection of the dialog's own. What the
// operator types in the filter never reaches the statement.
class ExtConsulta {
public:
    // What the pick list shows, handed to the answer hook before it is shown.
    struct Lista {
        QString Titulo;
        QString Sentencia;        // the statement run ("" for EligeDeLista)
        QStringList Columnas;
        QVector<QStringList> Filas; // the rows as texts, in the statement's order
        int ColumnaClave = 0;     // column of CampoClave (the first one when not found)
        bool MultiSeleccion = false;
        QString FiltroInicial;
        QList<int> Marcadas;      // rows chosen beforehand (multiple choice)
        bool Error = false;       // the statement failed (the operator was told)
    };
    // Tests answer the pick list: the rows chosen (indexes of Filas), none to cancel.
    using Respuesta = std::function<QList<int>(const Lista&)>;
    static Respuesta SetRespuesta(Respuesta respuesta);

    ExtConsulta();
    ~ExtConsulta();
    ExtConsulta(const ExtConsulta&) = delete;
    ExtConsulta& operator=(const ExtConsulta&) = delete;

    QString CadenaConexion;   // connection string of the rows; empty: the main connection
    bool OpcionInicial = false;
    QString ArchivoConsultas; // path of the lookup definitions (consultas.qkz)
    QString CampoClave;       // column whose value Seleccion gives
    bool MultiSeleccion = false;

    // Extra columns whose values Valores gives after a single choice.
    QStringList& CamposExtra() { return m_camposExtra; }

    // Shows the pick list and waits.
    //  Origen: a table or view name, or a whole SELECT (used as it stands).
    //  Extra: extra columns (nullptr: none).
    //  Titulo: caption ("" gives "Consulta").  FiltroInicial: text put in the filter box.
    //  Condicion: SQL condition for a table origin (with or without its WHERE; an ORDER BY
    //    stays at the end).
    //  Consulta: the SELECT for a table origin without a lookup definition in ArchivoConsultas
    //    (without either, every column of the table).
    //  OrdenPropio: not 0 keeps the statement's order (no sorting by the column headers).
    //  Marcados: keys (or other texts of the rows) separated by "," chosen beforehand in a
    //    multiple choice.
    // Afterwards Seleccion is the key of the (first) chosen row, "" when cancelled. Valores: a
    // single choice gives the extra columns' values of the row (a column the rows lack gives
    // ""); a multiple choice gives the keys of every chosen row.
    void MuestraConsulta(const QString& Origen, const QStringList* Extra = nullptr, const QString& Titulo = QString(),
                         const QString& FiltroInicial = QString(), const QString& Condicion = QString(),
                         const QString& Consulta = QString(), int OrdenPropio = 0, const QString& Marcados = QString());

    QString Seleccion() const { return m_seleccion; }
    QStringList Valores() const { return m_valores; }
    // Every key of a multiple choice.
    QStringList Selecciones() const { return m_selecciones; }

    // A pick list of texts; the chosen text, "" when cancelled.
    QString EligeDeLista(const QString& Titulo, const QStringList& Opciones);

    // The statement MuestraConsulta runs for these arguments.
    QString SentenciaConsulta(const QString& Origen, const QStringList& Extra, const QString& Condicion,
                              const QString& Consulta) const;

    // What was shown last (tests).
    const Lista& UltimaLista() const { return m_ultima; }

private:
    RecordsetPtr corre(const QString& sql);
    QList<int> elige(Lista& lista, int OrdenPropio, const QString& Origen);

    QStringList m_camposExtra;
    QString m_seleccion;
    QStringList m_valores;
    QStringList m_selecciones;
    Lista m_ultima;
    DbProviderPtr m_propia; // the dialog's own connection
    QString m_cadenaPropia;
};

// The program's one lookup dialog, created on first use with the lookup definitions of the
// program folder. It lives until the process ends.
ExtConsulta& gExtConsulta();
// Tests: drops the instance.
void ResetExtConsulta();
// Makes the pick lists of other modules (payment-means accounts) show through this dialog.
void InstalaSelectorCuentas();
