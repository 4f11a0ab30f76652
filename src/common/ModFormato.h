#pragma once

#include "ModSQL.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;
class Currency;

// Small shared conversions: yes/no texts, amount and time formats, paths, list splitting and the
// GS1 check digits.
namespace ModFormato {

// "SI"/"S"/"TRUE"/"VERDADERO"/"1"/"-1" are true; with PorDefectoVerdadero everything but
// "NO"/"N"/"FALSE"/"FALSO"/"0" is. An empty text becomes "0" (in the caller's variable too).
bool EsVerdadero(QString& Texto, bool PorDefectoVerdadero = false);
bool EsVerdadero(const QString& Texto, bool PorDefectoVerdadero = false);

QString FormatoFechaHora(); // "dd/mm/yy hh:mm"
QString FormatoFecha();     // "dd/mm/yy"
QString FormatoHora();      // "hh:mm"

// Amount text with d decimals and the user's separators. Decimales: -1 the configured decimals,
// 0 the locale's currency decimals, -2 none, -3 the text unchanged, n > 0 n decimals.
// Ancho > 0 fits the text into that width (at most 25; through the pointer the caller's value is limited too).
QString FmtMoneda(const QString& Importe, int Decimales, bool SeparaMiles, int* Ancho);
QString FmtMoneda(const QString& Importe, int Decimales = -1, bool SeparaMiles = false, int Ancho = 0);
QString FmtMoneda(const Currency& Importe, int Decimales = -1, bool SeparaMiles = false, int Ancho = 0);
// The amount of a text an operator reads, typed or pasted: the plain form the keys write (digits
// with at most one mark, "." or ",", which is the decimal mark: "1.500" and "1,5" are one and a
// half), or the workstation's grouped form as FmtMoneda writes it with SeparaMiles ("1.234,50",
// "1.234.567" under es_AR); a sign in front, blanks around it ignored; decimals past the fourth
// round as the money type does. False (Importe left as it was) for an empty text, one that fits
// neither form ("1,234,5", "0.5.00", a group mark after a lone "0"), or one beyond the money type.
bool LeeImporte(const QString& Texto, Currency& Importe);
// The same reading for a number that is no amount (a quantity, a rate with more decimals); false
// (Numero left alone) as above, and for a value that is not finite.
bool LeeNumero(const QString& Texto, double& Numero);
// The same readings for callers that take any text as a value: 0 for an empty text, one that is
// no number, or one beyond the money type.
Currency ValorImporte(const QString& Texto);
double ValorNumero(const QString& Texto);
// The number a text begins with, under the same marks: its longest start that reads as one, blanks
// around it ignored ("12,5 kg" under a comma-decimal locale gives 12.5); 0 when it begins with none.
double NumeroInicial(const QString& Texto);
// What a "." or "," key (main keyboard or keypad) does to a number being typed. Texto is the
// field's text without the selection the key replaces, Cursor the caret there. The key is the
// workstation's decimal mark, or nothing (a null QChar) where the text holds a mark already. One
// exception, for the grouped form the windows show: where the text's mark stands just before the
// caret's last three digits and after a number that is no lone zero, that mark was a group mark
// ("1.234" then ","): Texto loses it, Cursor follows, and the key is the decimal mark, so that
// "1.234,5" typed shows "1234,5".
QChar MarcaTecleada(QString& Texto, int& Cursor);
// The plain text of an amount an operator reads: its shortest decimal text (no trailing zeros, no
// groups) with the workstation's decimal mark. LeeImporte reads it back as the same amount.
QString FmtPlano(const Currency& Importe);
// A number that is no amount (a rate or quotient with more decimals than an amount holds, a
// quantity) as the operator reads it: 15 significant digits at most, trailing zeros dropped, the
// workstation's decimal mark, no groups. LeeNumero reads it back.
QString FmtNumero(double Numero);
// A stored field's number so written (a report column, a grid cell); a Null or empty field gives an
// empty text, and a text that is no number is left as it is.
QString FmtNumero(const QVariant& Valor);
// The number of currency decimals of the user's locale.
int DecimalesMonedaLocale();

// FmtMoneda for a fill of many cells: the decimals (the configured ones for -1) and the locale's
// separators are read when the formatter is made, once per fill, so a changed setting counts from
// the next fill on. Ancho is not offered: the cells take no fixed width.
// Exacto: an amount that holds more decimals than those shows them all (up to the four the money
// type keeps), so that the text never hides a digit of the amount and LeeImporte reads it back as
// the amount itself ("12,345" with two decimals configured, "12,50" for 12.5).
class FormatoMoneda {
public:
    explicit FormatoMoneda(int Decimales = -1, bool SeparaMiles = false, bool Exacto = false);
    QString Texto(const Currency& Importe) const;
    QString Texto(const QString& Importe) const; // as FmtMoneda(Importe, Decimales, SeparaMiles)
    // A cell's text (blanks around it ignored) when it holds a number, as FmtMoneda writes it;
    // false for an empty text or one that is no number, which the caller leaves as it is.
    bool TextoCelda(const QString& Celda, QString& Salida) const;
    int Decimales() const { return mDecimales; }

private:
    bool mSinCambio = false; // Decimales -3: the text as it came
    bool mExacto = false;
    int mDecimales = 0;
    QString mPunto, mMiles;
};

// Minutes of "hh:mm" (or of the hours and minutes texts), as a floating-point number.
double HoraAMinutos(const QString& Hora, const QString& Horas = QString(), const QString& Minutos = QString(),
                    bool SoloTexto = false);
// "hh:mm" of a number of minutes with the configured hour separator ("." gives hours with decimals).
QString MinutosAHora(const QVariant& Minutos, long& Horas, long& RestoMinutos, bool ForzarDosPuntos = false);
QString MinutosAHora(const QVariant& Minutos, bool ForzarDosPuntos = false);
// The same with the separator given (the configured one is read by the overloads above).
QString MinutosAHoraCon(const QVariant& Minutos, const QString& Separador, long& Horas, long& RestoMinutos);

// Folder paths end with a separator; relative paths are put behind the program folder.
QString RutaAbsoluta(const QString& Ruta);
bool ExisteArchivoSinComillas(const QString& Ruta);
bool CopiaArchivo(const QString& Origen, const QString& Destino);

// "," or "." as the platform writes 10/3.
QString SeparadorDecimal();

// Splits at every separator; the result always ends with one more (empty) element. Texto is consumed.
void SeparaTexto(QString& Texto, const QString& Separador, QStringList& Partes);
QStringList SeparaTexto(const QString& Texto, const QString& Separador = QStringLiteral(","));

// The first column whose header text equals Titulo without regard to case; -1 when none.
int ColumnaPorTitulo(const QAbstractItemModel* Grilla, const QString& Titulo);
int ColumnaPorTitulo(const QStringList& Titulos, const QString& Titulo);

// Campo Operador 'v0' Conector Campo Operador 'v1' ... [Conector Campo is null ]; "1=1" on failure.
QString ArmaCondicionOr(const QString& Campo, const QString& Operador, const QStringList& Valores,
                        const QString& Conector, const QString& Comilla, const QVariant& IncluirNulos = false,
                        bool OmitirVacios = false);

// The counters list of the voucher engine.
extern QVector<ModSQL::ParCampoValor> gListaTotalizador;
int PosicionEnListaControl(const QString& Texto);
QString LimpiaTextoControl(const QVariant& Texto);

// GS1 modulo-10 check digits of EAN-8, EAN-13 and GTIN-14.
bool VerificaDigitoEAN(const QString& Codigo);
QString DigitoEAN(const QString& Codigo);

void Reset();

} // namespace ModFormato
