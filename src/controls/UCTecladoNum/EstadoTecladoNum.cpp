/*
 * Holds the keypad's text and key colours without any widget. The button and edit handlers build a
 * new text and pass it to CambiaTexto, which stores it and notifies the host through
 * ImporteModificado.
 */
#include "EstadoTecladoNum.h"

#include "Currency.h"
#include "ModFormato.h"

void EstadoTecladoNum::CambiaTexto(const QString& texto)
{
    // This also ends echoes: a handler that writes the same text back gets no second notice.
    if (texto == m_texto)
        return;
    m_texto = texto;
    // Set before the notice, because a listener may read Cursor() from inside it.
    m_cursor = int(m_texto.size());
    TeclaPulsada();
}

void EstadoTecladoNum::TeclaPulsada()
{
    if (ImporteModificado) {
        QString copia = m_texto;
        ImporteModificado(copia);
    }
}

void EstadoTecladoNum::TeclaOK()
{
    if (ImporteAceptado)
        ImporteAceptado();
}

void EstadoTecladoNum::ColorTeclaPresionada(int KeyCode, bool presionada)
{
    if (KeyCode == 8)
        ColorTecla(Borrar, presionada);
    else if (KeyCode >= 48 && KeyCode <= 57)
        ColorTecla(KeyCode - 48, presionada);
    else if (KeyCode >= 96 && KeyCode <= 105)
        ColorTecla(KeyCode - 96, presionada);
}

void EstadoTecladoNum::BotonAbajo(int indice)
{
    if (indice < 0 || indice > Punto)
        return;
    // The first press of a fresh entry wipes the old amount, and the digit follows on release:
    // over "12", key 5 gives "" and then "5".
    if (!mEntradaIniciada) {
        mEntradaIniciada = true;
        CambiaTexto(QString());
    }
    ColorTecla(indice, true);
}

void EstadoTecladoNum::BotonArriba(int indice)
{
    if (indice < 0 || indice > Punto)
        return;
    ColorTecla(indice, false);
    if (indice == Punto) {
        // The point key is a "." key at the end of the text: the decimal mark, once.
        QString texto = m_texto;
        int cursor = int(texto.size());
        const QChar marca = ModFormato::MarcaTecleada(texto, cursor);
        if (!marca.isNull())
            CambiaTexto(texto + marca);
    } else {
        CambiaTexto(m_texto + QString::number(indice));
    }
    m_cursor = int(m_texto.size());
}

void EstadoTecladoNum::BorrarClick()
{
    const int posicion = int(m_texto.trimmed().size());
    m_cursor = posicion;
    if (posicion > 0)
        CambiaTexto(m_texto.left(posicion - 1));
}

void EstadoTecladoNum::AceptarClick()
{
    Currency valor;
    if (!ModFormato::LeeImporte(m_texto, valor))
        return;
    // The formatted text is stored and announced first, so the host already has it when
    // ImporteAceptado arrives.
    CambiaTexto(ModFormato::FmtPlano(valor));
    mEntradaIniciada = false;
    TeclaOK();
}
