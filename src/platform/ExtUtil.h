#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

#include "Currency.h"
#include "Operator.h"
#include "ProgramError.h"

class QLineEdit;
class QObject;
class QWidget;

// Key of Codifica/Decodifica when the installation sets none (environment variable
// TARVEL_CODIFICA_KEY). Changing it makes every stored credential unreadable.
inline constexpr const char* kCodificaKeyDefault = "Tarvel-Codifica-2024";
inline constexpr const char* kCodificaKeyVariable = "TARVEL_CODIFICA_KEY";

// The four parts SeparaRuta gives.
enum SeparaRutaParte { RutaCarpeta = 0, RutaNombre = 1, RutaExtension = 2, RutaArchivo = 3 };

// The general helper object: conversions, null-safe values, text and path helpers, form
// preparation, credential encoding and the error treatment with its log.
class ExtUtil {
public:
    // Numbers in text (Null, empty and what is no number give 0). The number syntax is
    // Rt::NormalizeNumber's: "." and the workstation's decimal separator are decimal points,
    // never the locale alone for "."; with both "." and "," in the text the last one is the
    // decimal point. Numeric values pass through (booleans as -1/0). Out of range raises 6.
    Currency ValorCurrency(const QVariant& value) const;   // ties to even at four decimals
    std::int32_t ValorLong(const QVariant& value) const;   // ties to even
    float ValorSingle(const QVariant& value) const;
    double ValorDouble(const QVariant& value) const;
    // True when the value is a number or a text holding one (Rt::IsNumeric).
    bool EsNumero(const QVariant& value) const;
    // Never Null: Null gives the empty text, texts come trimmed, other values as they are.
    QVariant ValorCampo(const QVariant& value) const;
    // ValorCampo as text (numbers with "." as decimal point).
    QString ValorCampoTexto(const QVariant& value) const;

    // At most `largo` characters.
    QString CortaTexto(const QString& text, int largo) const;
    // Trimmed and cut to `largo` characters; a text of digits alone is then right-aligned in
    // `largo` characters (the stored form of numeric codes, so that they order by value). A
    // negative width only trims.
    QString LimitaLargo(const QString& text, int largo = -1) const;
    // A formatted amount right-aligned in a print column of `ancho`; a longer amount is kept
    // whole (cutting would print a different amount).
    QString AjustaAncho(const QString& importe, int ancho) const;
    // The text without any occurrence of the given characters (each may be several).
    QString QuitaCaracteres(const QString& text, const QString& c1, const QString& c2 = QString(),
                            const QString& c3 = QString()) const;
    // Every occurrence replaced, found without regard to case; an empty search changes nothing.
    QString Reemplaza(const QString& text, const QString& buscar, const QString& nuevo) const;
    QString ReemplazaTexto(const QString& text, const QString& buscar, const QString& nuevo) const;
    // Text cleaned before it leaves the program (SQL literals, files, comparisons): trimmed,
    // each run of control characters (tabs, line breaks, NUL ...) one blank, the apostrophe
    // "'" becomes the accent "´" and the double quote '"' becomes "¨" (both exist in
    // Windows-1252), so no text can end a literal or a quoted field.
    QString NormalizaTexto(const QString& text) const;
    // NormalizaTexto with inner runs of blanks collapsed to one (article descriptions).
    QString NormalizaDescripcion(const QString& text) const;
    // Words separated by blanks, tabs or line breaks.
    int CuentaPalabras(const QString& sql) const;
    // A fixed-length field's text: cut at the first NUL and without trailing blanks.
    QString TextoFijo(const QString& field) const;
    // Membership without regard to case or surrounding blanks; the list as comma-separated
    // text or as a list.
    bool EstaEnLista(const QVariant& value, const QString& lista) const;
    bool EstaEnLista(const QVariant& value, const QStringList& lista) const;
    // The folder ending in a separator (Paths::AgregaBarra).
    QString AgregaBarra(const QString& folder) const;
    // Folder (no final separator), name without extension, extension (no dot), file name.
    // "\" and "/" both separate folders.
    QStringList SeparaRuta(const QString& fullPath) const;

    // First step of a form's load: focus on the first control that takes it and, unless
    // `opcion` is 0, the window centred over its parent or the screen.
    void PreparaFormulario(QWidget* form, int opcion = 1) const;
    // Called at form load; nothing depends on it.
    void EstableceEstado(int estado) const;
    // A calendar to pick a date, written into the box as "dd/mm/yyyy". False when cancelled.
    bool ElegirFecha(QLineEdit* box) const;
    // True when the object is an element of a control array (carries the property "index").
    bool EsArregloControles(const QObject* control) const;
    // An account number made of digits alone, zero-filled on the left to the account width;
    // any other text (or a longer number) trimmed and otherwise unchanged.
    QString EvaluaCodigo(const QString& cuenta, int ancho = 8) const;

    // Reversible encoding for credentials kept in files and tables: the UTF-8 bytes XOR a key
    // stream derived from the installation key, written as upper-case hex. The same text
    // always gives the same code (stored codes are compared). Decodifica of what is no code
    // gives the empty text.
    QString Codifica(const QString& text) const;
    QString Decodifica(const QString& code) const;

    // Shows "Ha ocurrido el Siguiente Error (n) description" titled with the error's source,
    // " - " and the routine (when given) and " Aviso al operador!!! - 2 ", appends the log line
    // and returns the answer. Error number 0 shows and writes nothing and gives 0. Never raises.
    int TratamientoErrores(const ProgramError& error,
                           int botones = MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                           const QString& rutina = QString());
    // The log file of TratamientoErrores; when never set, the program folder's KXERR.LOG when it
    // can be opened for appending, else the one in the TEMP folder.
    void setArchivoErrores(const QString& path) { m_archivoErrores = path; }
    QString ArchivoErrores() const;

private:
    QString m_archivoErrores;
};

// The shared instance, created on first use; DB_Dll holds one of its own.
ExtUtil& gExtUtil();
// Tests: drops the shared instance (the next use creates a fresh one).
void ResetExtUtil();

// The error log shared by the three error treatments.
// "Ha ocurrido el Siguiente Error (" + number + ") " + description (both trimmed).
QString ErrorMessageText(const ProgramError& error);
// An error's description as the operator reads it: the engine's or server's English for a text too
// long for its column becomes the system's words, naming the table and column where it can;
// any other description as it stands.
QString DescripcionParaOperador(const ProgramError& error);
// The answer word of the log: "Reintentar", "Ignorar", "Abortar", "Cancelar", "Si", "No"; empty
// for any other answer (OK included).
QString ErrorAnswerWord(int answer);
// One log line without its line end: "MM-dd-yyyy hh:mm:ss Rutina: - routine Mensaje message
// Respondio : answer" (" Rutina: " directly followed by " Mensaje " without a routine).
QString ErrorLogLine(const QDateTime& when, const QString& routine, const QString& message, int answer);
// Appends the line for now, ended by CR LF, to the file (UTF-8). False when it could not be
// written; the line is then lost (a treatment never fails because of its log).
bool AppendErrorLogLine(const QString& path, const QString& routine, const QString& message, int answer);
// The log path chosen at start-up: the folder's KXERR.LOG when it can be opened for appending,
// else the TEMP folder's (Paths::CarpetaTemporal).
QString ChooseErrorLogPath(const QString& programFolder);
