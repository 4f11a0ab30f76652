#pragma once

#include <QString>

class FrmInputBox;

// Asks the operator for one line of text. Without a password character it is a plain input box
// through Operator().inputBox (the explanatory text as the prompt); with one, the program's own
// dialog FrmInputBox masks what is typed. Cancel, Esc and the close box give an empty text.
class clsInputBox {
public:
    QString Abrir();

    int Icono() const { return m_icono; }
    // The picture number is 16-bit: a value outside it raises overflow (6).
    void Icono(int QueIcono);
    bool Multiline() const { return m_multiline; }
    void Multiline(bool EsMultiline) { m_multiline = EsMultiline; }
    QString Titulo() const { return m_titulo; }
    void Titulo(const QString& QueTitulo) { m_titulo = QueTitulo; }
    QString PassWordChar() const { return m_password; }
    void PassWordChar(const QString& QuePassword) { m_password = QuePassword; }
    QString TextoDetalle() const { return m_detalle; }
    void TextoDetalle(const QString& QueTextoDetalle) { m_detalle = QueTextoDetalle; }
    QString RespuestaDefault() const { return m_default; }
    void RespuestaDefault(const QString& QueRespuestaDefault) { m_default = QueRespuestaDefault; }

    // Fills a dialog with the settings (caption, text, mask, answer, header picture).
    void PreparaDialogo(FrmInputBox& frm) const;
    // The dialog shown with a password character (null otherwise); tests drive it from a timer.
    static FrmInputBox* DialogoAbierto();

private:
    short m_icono = 0;
    bool m_multiline = false;
    QString m_titulo;
    QString m_password;
    QString m_detalle;
    QString m_default;
};
