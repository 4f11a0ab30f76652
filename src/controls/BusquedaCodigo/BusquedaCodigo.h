#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include "DbProvider.h"
#include "ProgramError.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The code search shown under a code field: the field's tag names the table, the operator types
// part of a code or description, picks a row and the code comes back through `codigo` and
// CodigoSeleccionado. Date fields get a month calendar; some reference tables a direct insert of
// a new code. The control never hides itself: the host hides it on CodigoSeleccionado and when
// it loses the focus. Sizes and places in twips (15 per pixel).
class BusquedaCodigo : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTwips = 15;

    explicit BusquedaCodigo(QWidget* parent = nullptr);
    ~BusquedaCodigo() override;

    // ---- public variables ----------------------------------------------------------------------
    QString Buscar;             // text of the next search; every search empties it
    QString TextoIngresado;     // search box text when the last search ran
    QString codigo;             // the code chosen (set before CodigoSeleccionado)
    QString CodigoNoConfirmado; // host field text while typing
    QString CodigoAnt;          // host field text before the search
    QString idLista;            // price list: search the articles priced in it
    QString Cuenta;             // account: phone search, direct insert of maintenance rows
    QString Usuario;            // operator: insert right and salesman restriction
    QString TablaEspecial;      // kept for callers
    QString CampoEspecial;
    QString CodigoEspecial;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;
    QString FechaCalendario;
    // Set while CodigoSeleccionado reports a leave by Escape or the close image; the search text
    // as it was then (what the operator typed, which the host keeps).
    bool Cancelado = false;
    QString TextoCancelado;

    // ---- properties ----------------------------------------------------------------------------
    QString gConnString() const { return m_connString; }
    void setGConnString(const QString& s) { m_connString = s; }
    QString ConnString() const { return m_connString; }
    void setConnString(const QString& s) { m_connString = s; }
    QString Tabla() const { return m_tabla; }
    void setTabla(const QString& s) { m_tabla = s; }
    long SelStartInicial() const { return m_selStartInicial; }
    void setSelStartInicial(long v) { m_selStartInicial = v; }

    // ---- methods -------------------------------------------------------------------------------
    bool AltaDisponible();
    bool BusquedaDisponible(QString& TB);
    bool BusquedaDisponible(const QString& TB) { QString t = TB; return BusquedaDisponible(t); }
    void CargarCalendario();
    void AbrirConexion();
    void Busqueda();
    void ObtieneCodigo(bool DesdeTxt = false);
    int TratamientoErrores(const ProgramError& CodErr, int Botones = 18, const QString& Rutina = QString());
    static QString FmtLeerCodigo(const QString& codigo, int Largo = 0);
    static QVariant FieldVal(const QVariant& recFieldVal);
    // Date mask of a box tagged "FECHA"; KeyAscii 0 when the key was consumed.
    void ClsDatosOk(QLineEdit* Textos, int& KeyAscii);
    QString sp_Cfg(const QString& Campo, QString* ValorAux = nullptr);

    // Calendar helpers.
    int IndCaption(const QString& Caption) const;
    static QString NombreMes(int Nromes);
    static int Nromes(const QString& NombreMes);
    static int CantidadDeDiasDelmes(const QVariant& Mes, const QVariant& ano);
    void ArmarAlmanaque(const QVariant& Mes, const QVariant& ano);
    void Seleccionar(int DIA, bool Asignar = false);

    // ---- event handlers (also called by the host and the tests) ---------------------------------
    void imgMas_Click();
    void IMGOK_Click();
    void ImgX_Click();
    void TxtBusqueda_KeyPress(int& KeyAscii);
    void TxtBusqueda_KeyDown(int KeyCode);
    void LstBusqueda_DblClick();
    void OptDia_Click(int Index);
    void OptDia_DblClick(int Index);
    void CmbMesAno_Click();

    // ---- constituent controls -------------------------------------------------------------------
    QLineEdit* TxtBusqueda = nullptr;
    QListWidget* LstBusqueda = nullptr;
    QLabel* IMGOK = nullptr;
    QLabel* imgMas = nullptr;
    QLabel* ImgX = nullptr;
    QFrame* Calendar = nullptr;
    QComboBox* CmbMes = nullptr;
    QComboBox* CmbAno = nullptr;
    QVector<QPushButton*> OptDia;
    QVector<QLabel*> LblDesc;

    // State the host and the tests read.
    bool Conectado() const { return m_conectado; }
    DbProviderPtr Conexion() const { return m_conexion; }
    QString CampoCodigo() const { return m_campoCodigo; }
    QString CampoDescripcion() const { return m_campoDescripcion; }
    QString FiltroAdicional() const { return m_filtroAdicional; }
    int LargoCodigoAlta() const { return m_largoCodigoAlta; }
    bool OmitirBusqueda() const { return m_omitirBusqueda; }
    // Visibility as set, whether or not the host window is on screen.
    bool CalendarioVisible() const;
    bool AltaVisible() const;
    bool ListaVisible() const;
    // Search statement of the last search (empty when none ran).
    QString UltimaSentencia() const { return m_ultimaSentencia; }
    // The code of a list row.
    QString CodigoDeFila(int row) const;

    // Places and sizes in twips.
    int LeftTw() const { return x() * kTwips; }
    int TopTw() const { return y() * kTwips; }
    int WidthTw() const { return width() * kTwips; }
    int HeightTw() const { return height() * kTwips; }
    void MoveTw(int left, int top) { move(left / kTwips, top / kTwips); }
    // Resizes and lays the parts out at once (a hidden widget gets its resize event only when shown).
    void ResizeTw(int w, int h);

signals:
    void CodigoSeleccionado();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void focusInEvent(QFocusEvent* ev) override;

private:
    void construye();
    void InicializaAspecto();
    void Disposicion();
    void CargarMesAno();
    void TxtBusqueda_Change();
    void TxtBusqueda_GotFocus();
    void LstBusqueda_Click();
    void LstBusqueda_KeyUp(int KeyCode);
    void aplicaCaret();
    QString fechaDeDia(int Index) const;
    void abreConexionSiFalta();
    void altaDirecta();
    void ofreceAlta();
    void cancela();

    QString m_connString;
    QString m_tabla;
    long m_selStartInicial = 0;
    DbProviderPtr m_conexion;
    bool m_conectado = false;
    QString m_campoCodigo;
    QString m_campoDescripcion;
    QString m_filtroAdicional;
    int m_largoCodigoAlta = 4;
    bool m_omitirBusqueda = false;
    bool m_calendarioArmado = false;
    bool m_calendarioVisible = false;
    bool m_enBusqueda = false;
    bool m_enDisposicion = false;
    QString m_ultimaSentencia;
};
