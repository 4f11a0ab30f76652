#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class ProgramError;
class Recordset;

// The statement builder every save goes through: column/value pairs become INSERT or UPDATE
// texts, the texts of one save are run together as one transaction script.
namespace ModSQL {

// One column and its value, the value already written as an SQL literal ('text', 12.5, Null).
struct ParCampoValor {
    QString Campo;
    QString Valor;
};

// The pair list of the statement under construction; shared by every caller, one statement at a
// time. Empty means "never dimensioned" (or erased by ArmaValoresSQL).
extern QVector<ParCampoValor> gCamposSQL;

// Adds one pair. Every apostrophe is removed from the value (in the caller's variable too): other
// programs of the suite read these rows in that form. "@" quotes as a number, "'" as a text.
void AgregaCampoSQL(const QString& Campo, QString& Valor, const QString& Delimitador, bool NuevaLista);
void AgregaCampoSQL(const QString& Campo, const QString& Valor, const QString& Delimitador, bool NuevaLista);

// Adds one pair quoted by the type of the column in the recordset open on the target table.
// The column name loses its brackets (in the caller's variable too).
void AgregaCampoSegunTipo(const Recordset& Registros, QString& Campo, const QString& Valor, bool NuevaLista);
void AgregaCampoSegunTipo(const Recordset& Registros, const QString& Campo, const QString& Valor, bool NuevaLista);

// Appends "INSERT INTO ..." or "UPDATE ... SET ..." to the statement list, then one empty element.
// For an UPDATE a condition without WHERE gets " WHERE " in front of it (in the caller's variable).
void ArmaSentenciaSQL(QVector<ParCampoValor>& Pares, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                      QString& Condicion, bool ConservarPares);
void ArmaSentenciaSQL(QVector<ParCampoValor>& Pares, QStringList& Sentencias, const QString& Tabla, bool EsUpdate,
                      const QString& Condicion = QString(), bool ConservarPares = false);

// Appends "(cols) VALUES (vals)" to Texto; with LimpiarPares the pair list is erased.
void ArmaValoresSQL(QString& Texto, QVector<ParCampoValor>& Pares, bool LimpiarPares);

// Runs the non-blank statements as one transaction script on the main connection. On any error
// nothing of the script remains: it is rolled back, logged in AUX_ERR and, when asked, shown.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HuboError, long& NroError, bool OmitirAvisoDuplicado,
                           bool OmitirAvisoReferencia, QString& Script, QString& DescripcionError, bool MostrarAviso);

// The outputs of a script run, for callers that want them together.
struct ResultadoScript {
    bool HuboError = false;
    long NroError = 0;
    QString Script;
    QString DescripcionError;
};
ResultadoScript GActualizarDatoScript(const QStringList& Sentencias, bool MostrarAviso = true);

// Explains a failed save to the operator; returns the answer code for the caller's handler
// (4 retry, 5 ignore, 3 abort, else 0).
int ErrorGrabacion(const ProgramError& CodErr, const QString& Campo = QString());

// Stores a value into a field of the current row of an editable recordset, converted by the column type.
void AsignaCampoRecordset(Recordset& Registros, QString& Campo, const QString& Valor);
void AsignaCampoRecordset(Recordset& Registros, const QString& Campo, const QString& Valor);

// First index from Desde whose text equals Texto without regard to case; -1 when none.
int PosicionEnArray(const QStringList& Lista, const QString& Texto, int Desde = 0);

// The width of a text column of the main database as its catalogue declares it (the characters
// an editor of it may take); 0 for a column that is no bounded text or is not there. Read once per
// table and database.
int AnchoColumna(const QString& tabla, const QString& columna);

// Resets the module values (tests).
void Reset();

} // namespace ModSQL
