#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class cFTP;

// The state and rules of the catalogue publishing window FrmSubirWeb: its entry fields (the control
// array TxtFields, found by data field), option boxes, labels and the commands that store the
// publishing settings, build the catalogue rows, publish a catalogue with its images, generate the
// image upload script and register the scheduled publishing task. The window copies this state into
// its controls (Refresca) and hands its events here; tests drive it with no window.
class SubirWeb {
public:
    // One element of TxtFields.
    struct Campo {
        QString DataField;
        QString Text;
        bool Enabled = true;
        bool Mascara = false; // shown with "*"
        int MaxLength = 0;    // 0: no limit
        QString Tag;
    };
    // A check box: its value and whether it is shown.
    struct Check {
        bool Value = false;
        bool Visible = true;
    };

    SubirWeb();

    // ---- form values ----------------------------------------------------------------------------
    QString catalogo;
    QString Server, Dbname, User, Pass;

    std::vector<Campo> TxtFields; // indexes as the window's array (14 is unused)
    Check chkCfgServerKesa, chkCfgCatalogoWeb, chkCfgQrPredeterminado, chkQrPredeterminado, chkIgnorarPrecio;
    QString lblTitulo = QStringLiteral("Publicar Catalogo");
    QString LblGrabado = QStringLiteral("...");
    QString txtcorreo;
    QString txtLink;
    QString txtURLQR;
    QString cmdEditarCaption = QStringLiteral("Habilitar edicion");
    int optSizeQR = 2; // selected element (-1: none)
    static QStringList TamaniosQR();
    // Visibility the window follows.
    bool FrmCatalogoWebVisible = false;
    bool Frame4Visible = false;
    bool PublicarVisible = true; // Label6, Label7, CmdPublicar, cmdPublicarTodo, chkIgnorarPrecio
    bool cmdEditarCatalogoVisible = false;
    bool frmTareaProgramadaVisible = false;
    int Width = 10245;
    int TabSeleccionada = 0;
    int ImagenActiva = 0;
    // Fill colours of the shapes under the task frame's icons (Shape2, paired with Image1 by
    // index): the grey of rest, the button face under the mouse.
    static QColor ColorReposo() { return QColor(200, 200, 200); }
    QColor ColorCaraBoton = QColor(240, 240, 240); // the window gives its palette's
    std::vector<QColor> Shape2Relleno{ColorReposo()};
    // Progress of the publishing steps ("Leidos: i de n" and its percentage).
    QString ProgresoTexto;
    double ProgresoPorcentaje = 0;
    // The transfer message window of the image publishing: shown, its two lines and its bar.
    bool MsgVisible = false;
    QString MsgLinea1, MsgArchivo;
    int MsgProgreso = 0;
    // The window closed (by "&Salir", its close box or the automatic publish run).
    bool Cerrada = false;

    // Private values of the window, readable by tests.
    bool Cargando = false;
    bool PublicarTodasImagenes = false;
    bool Automatico = false;
    bool ModoCatalogo = false;
    bool EsDesdeCatalogo = false;
    bool ModoLista = false;

    // The window repaints what changed (called between long steps).
    std::function<void()> Refresca;

    // ---- fields ---------------------------------------------------------------------------------
    // Index of the element with that data field (without regard to case); -1 when none.
    int IndiceCampo(const QString& DataField) const;
    Campo& Campo_(const QString& DataField);
    QString Texto(const QString& DataField) const;
    void SetTexto(const QString& DataField, const QString& Texto);
    // The nine server fields, in their order.
    static QStringList CamposServidor();
    // The program's setter of a check box: runs the box's click steps when the value changes.
    void SetCheck(Check SubirWeb::*caja, bool valor);

    // ---- window (load, boxes, unlock, task frame) -----------------------------------------------
    void Form_Load();
    void chkCfgServerKesa_Click();
    void chkCfgCatalogoWeb_Click();
    void chkCfgQrPredeterminado_Click();
    void chkQrPredeterminado_Click();
    void AplicaModoCatalogoWeb();
    void enableControls(bool Off);
    void AplicaQrPredeterminado();
    void cmdEditar_Click();
    void TxtFields_LostFocus(int Index);
    void cmdCrearTarea_Click();
    void Image1_Click(int Index);
    // The mouse over an icon lights its shape; over the window, the task frame or the tabs it
    // puts the last one back to rest.
    void Image1_MouseMove(int Index);
    void ImagenMouse(int Index);
    void Form_MouseMove();
    void cmdEditarCatalogo_Click();
    void cmdPublicarTodo_Click();
    void cmdSalir_Click();
    // The mode words of the uploader's additional parameter.
    void LeeModos(const QString& ParametroAdicional);
    // The catalogue editor's command line.
    QString LineaEditorCatalogo() const;

    // ---- settings save ---------------------------------------------------------------------------
    void CmdGuardar_Click();
    void cmdGrabar_Click();
    QString codigoSucursalTPV() const;

    // ---- link and QR ----------------------------------------------------------------------------
    void CmdCopiarLink_Click();
    void cmdCopiarURL_Click();
    void CmdVerCatalogo_Click();
    void cmdGenerarQR_Click();
    // The QR address at the image service for a size caption and a link (not percent-encoded).
    static QString DireccionQR(const QString& host, const QString& tamanio, const QString& link);
    // The QR image of the link written as a PNG of the size caption ("300x300"); false when it
    // could not be drawn or written.
    static bool EscribeImagenQR(const QString& link, const QString& tamanio, const QString& archivo);
    // Downloads an address into a file; true when the whole answer was written.
    bool DownloadFile(const QString& sSourceUrl, const QString& sLocalFile);
    // The text last put on the clipboard (tests read it).
    QString Portapapeles;

    // ---- images over FTP, upload script, scheduled task -------------------------------------------
    void cmdPublicarImagenes_Click();
    void cmdGenerarScriptImagenes_Click();
    // The script's text: a POSIX shell script, lines ended by LF, every value quoted for the shell.
    static QString TextoScriptImagenes(const QString& programa, const QDate& fecha, const QString& carpeta,
                                       const QString& cuenta, const QString& idBase, const QString& host,
                                       const QString& usuario);
    // A value between apostrophes for the shell (an apostrophe inside it closed, escaped, reopened).
    static QString ComillasShell(const QString& valor);
    void CmdAceptar_Click();
    struct TareaProgramada {
        QString unidad;     // file name of the task (the scheduler's unit)
        QString documento;  // its text
        std::vector<QStringList> comandos; // program and arguments, in order
    };
    // The task that starts the uploader at the user's logon with the current connection.
    static TareaProgramada ArmaTarea(const QString& nombre, const QString& parametros, const QString& usuario,
                                     const QString& carpetaPrograma, const QString& carpetaUnidades,
                                     const QDate& hoy);
    // Runs one program (argument list) and waits for its end, letting window events run. False
    // with a reason when it could not be started.
    static bool EjecutarCmd(const QStringList& programaYArgumentos, QString& ErrDevuelto);

    // ---- catalogue rows and publish run -----------------------------------------------------------
    void CrearCatalogo();
    void CmdPublicar_Click();
    // Steps "paso 3" and "paso 4"; false when the operator cancelled (the run stops).
    bool PublicaImagenesYRubros();

    // What the window uses of the web-shop synchronisation and the cloud links. Until their area
    // installs them, the shop connection and synchronisation do nothing and no link is built.
    struct Servicios {
        std::function<void(SubirWeb&, const QString& server, const QString& db, const QString& user,
                           const QString& pass)>
            conectarMySQL;
        // True when the whole catalogue reached the shop.
        std::function<bool(SubirWeb&, const QString& catalogo)> enviarCatalogoWeb;
        std::function<void(SubirWeb&, bool Ejecuta)> generaLink;
        std::function<QString(const SubirWeb&)> obtenerIdWeb;
        std::function<long(const SubirWeb&)> obtenerIdBase;
        std::function<QString(const SubirWeb&)> urlBaseKesaCore;
    };
    static Servicios InstalaServicios(Servicios s);
    static Servicios& ServiciosInstalados();
    // How a program is started and waited for (tests record the commands).
    using Ejecutor = std::function<bool(const QStringList& programaYArgumentos, QString& error)>;
    static Ejecutor InstalaEjecutor(Ejecutor e);

private:
    void GeneraLink(bool Ejecuta);
    QString ObtenerIdWeb() const;
    long ObtenerIdBase() const;
    QString UrlBaseKesaCore() const;
    void refresca();
    QString carpetaPrograma() const;
};

// The window's registration in the sheet's openers.
void InstalaSubirWeb();
