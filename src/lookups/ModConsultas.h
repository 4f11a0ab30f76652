#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Lookup definitions: the columns a lookup of a table lists (DefineConsulta), the definition file
// consultas.qkz of the program folder and the column widths of CONSULTASLEN.QKZ.
//
// consultas.qkz holds records of 1202 bytes, no header, Windows-1252: Nombre (100), Tabla (100),
// Campos (500, "|COL|COL|"), Consulta (500, a stored condition used as SQL text), CR LF; each
// field left-aligned and padded with blanks.
namespace ModConsultas {

struct RegistroConsulta {
    static constexpr int Largo = 1202;
    static constexpr int LargoNombre = 100;
    static constexpr int LargoTabla = 100;
    static constexpr int LargoCampos = 500;
    static constexpr int LargoConsulta = 500;

    // As read (with their padding) or as to be written.
    QString Nombre;
    QString Tabla;
    QString Campos;
    QString Consulta;
    QString FinLinea = QStringLiteral("\r\n");

    QByteArray ABytes() const;
    static RegistroConsulta DeBytes(const QByteArray& bytes);
};

// The record last read or about to be written.
inline RegistroConsulta gRegConsulta;

// A fixed field's text as the readers compare it: NUL and character 255 removed, trimmed.
QString LimpiaCampo(const QString& campo);
// The columns of a Campos field, in order.
QStringList ColumnasDe(const QString& campos);

// The path as found in its folder without regard to case; existe tells whether it exists.
QString ResuelveRuta(const QString& ruta, bool* existe = nullptr);
// Every whole record of the file, in order (none when it does not exist).
QVector<RegistroConsulta> LeeConsultas(const QString& ruta);
// The first record whose table is Tabla (trimmed, without regard to case); it is left in
// gRegConsulta. False when the file or the record is missing.
bool BuscaConsulta(const QString& ruta, const QString& Tabla, RegistroConsulta* Registro = nullptr);
// Appends the record at (file length \ 1202) + 1, creating the file. Raises ProgramError.
void AgregaRegistroConsulta(const QString& ruta, const RegistroConsulta& Registro);

// The columns describing a row of Tabla, its key column and the extra column to bring back
// (the rules alone; Tabla may change, as for TA_COMPROBANTES).
void ReglasConsulta(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra);
// The rules, then the lookup dialog: with consultas.qkz in the program folder over the table,
// without it only when MostrarSinArchivo. The choice comes back in CampoClave and CampoExtra.
void DefineConsulta(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                    bool MostrarSinArchivo, const QString& Condicion = QString());

// Appends the eleven default lookups to the file of the lookup dialog. Raises ProgramError.
void CreaConsultasPorDefecto();
// Appends the built-in lookup of a table that has one (the cattle consignments) with its
// column widths.
void AgregaConsultaFaltante(const QString& Tabla);
// Stores the column widths of a lookup in CONSULTASLEN.QKZ (one line per table). Errors are
// ignored.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos);
// The widths stored for a table ("" when none).
QString LeeAnchosConsulta(const QString& Tabla);

// The start-up step: the dialog gets the connection and the definition file of the folder,
// which is created with the defaults when missing. Raises ProgramError when it cannot be written.
void IniciaConsultas(const QString& CarpetaPrograma, const QString& CadenaConexion);

void Reset();

} // namespace ModConsultas
