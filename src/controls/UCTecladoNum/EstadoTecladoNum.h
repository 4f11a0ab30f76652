#pragma once

#include <QString>

#include <array>
#include <functional>

// The rules of the on-screen numeric keypad: one amount text, the fresh-entry mark and the
// colour of each key. Keys 0 to 9 are the digits, 10 the decimal point.
class EstadoTecladoNum {
public:
    static constexpr unsigned ColorPresionada = 0x0000FF00u; // RGB(0, 255, 0)
    static constexpr unsigned ColorNormal = 0x8000000Fu;     // the system's button face
    enum Tecla { Punto = 10, Borrar = 11, Aceptar = 12, CantidadTeclas = 13 };

    // ImporteModificado: the whole text after every change; ImporteAceptado: the OK key.
    std::function<void(QString&)> ImporteModificado;
    std::function<void()> ImporteAceptado;

    // The host writes the text; an equal text changes nothing and raises nothing.
    void SetImporte(const QString& texto) { CambiaTexto(texto); }
    QString Texto() const { return m_texto; }
    // The text as the keyboard changed it in the text box.
    void TextoEditado(const QString& texto) { CambiaTexto(texto); }

    void TeclaPulsada();
    void TeclaOK();
    void ColorTeclaPresionada(int KeyCode, bool presionada);

    // Digit and point keys: press and release of the mouse.
    void BotonAbajo(int indice);
    void BotonArriba(int indice);
    // Supr: the last character goes (the caret goes to the end of the trimmed text).
    void BorrarClick();
    // OK: the text as a number, a fresh entry next, then ImporteAceptado. A text that is no
    // number (empty, a lone point, letters) is left as it is and nothing is accepted.
    void AceptarClick();
    void ColorTecla(int tecla, bool presionada) { m_colores[tecla] = presionada ? ColorPresionada : ColorNormal; }

    unsigned Color(int tecla) const { return m_colores[tecla]; }
    bool EntradaIniciada() const { return mEntradaIniciada; }
    int Cursor() const { return m_cursor; }

private:
    void CambiaTexto(const QString& texto);

    QString m_texto;
    int m_cursor = 0;
    bool mEntradaIniciada = false;
    std::array<unsigned, CantidadTeclas> m_colores{ColorNormal, ColorNormal, ColorNormal, ColorNormal, ColorNormal,
                                                   ColorNormal, ColorNormal, ColorNormal, ColorNormal, ColorNormal,
                                                   ColorNormal, ColorNormal, ColorNormal};
};
