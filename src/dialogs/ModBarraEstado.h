#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

class QLabel;
class QStatusBar;
class QWidget;

// Form icon, the status bar of the main windows, start-up notices and the percentage bar.
namespace ModBarraEstado {

// Keys of the status-bar panels, in their order; the sixth (the date) has no key.
inline const char* const ClavesPaneles[] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "", "MENSAJE"};

// Writes the text into the splash window ("frmsplash") or the MDI main window ("frmmdi") when one
// is open, and lets pending window events run when asked.
void MuestraEstadoInicio(const QString& TextoEstado, bool ProcesarEventos);
// The suite's icon for a window: the program's icon resource, else "vekware.ico" of the current
// folder, else the icon the window already has.
void AsignaIconoFormulario(QWidget* Formulario);
QIcon IconoPrograma();

// Fills the seven panels of a main window's status bar (created as labels when the bar has none)
// once, and its message panel on every call; makes sure the session's cash box exists.
void InicializaBarraEstado(QStatusBar* BarraEstado, const QString& TextoMensaje);
// Panel by key ("VERSION" ... "MENSAJE"), or by position 1..7; null when absent.
QLabel* PanelBarraEstado(QStatusBar* BarraEstado, const QString& Clave);
QLabel* PanelBarraEstado(QStatusBar* BarraEstado, int Indice);
// Version shown in the "VERSION" panel (the application's version by default).
void SetVersionPrograma(int Mayor, int Menor, int Revision);
QString TextoVersion();

// Draws the percentage bar with its caption into the picture (a label showing a pixmap of its size).
void DibujaPorcentaje(QLabel* Imagen, double Porcentaje, const QColor& ColorBarra, const QString& Leyenda);
// The caption: Leyenda, a blank, the percentage with no decimals (0 as nothing), "%".
QString TextoPorcentaje(const QString& Leyenda, double Porcentaje);
// The same drawing into an image of the given size (the text colour given).
QImage ImagenPorcentaje(const QSize& Tamano, double Porcentaje, const QColor& ColorBarra, const QString& Leyenda,
                        const QColor& ColorTexto, const QColor& Fondo, const QFont& Fuente);

} // namespace ModBarraEstado
