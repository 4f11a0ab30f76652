#pragma once

#include <QString>

// Numbers as fixed-width digit strings with an implied decimal point (the QR data of printed
// vouchers), and the two codes of that data the system has no mapping for.
namespace ModFormatoFijo {

// The integer part of the text zero-filled to at least Ancho digits, followed by Decimales
// digits of its fraction (cut, never rounded; zeros when it has fewer). The decimal separator
// looked for is the workstation's (SeparadorDecimal); a text without it is read whole.
QString FormatoNumeroFijo(const QString& Numero, int Ancho, int Decimales);
// The same with the separator given.
QString FormatoNumeroFijo(const QString& Numero, int Ancho, int Decimales, const QString& Separador);
// The voucher-type and document-type codes of the QR data: always 0.
int DevuelveCeroTC(int& TipoComprobante, QString& Texto, bool& Bandera);
int DevuelveCeroTexto(QString& Texto);

} // namespace ModFormatoFijo
