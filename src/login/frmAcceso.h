#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The suite's login form "Control de Acceso": application user and password, database, server
// and platform, the registered connections of "BASES.TXT" (pick one, register the typed one), a
// desktop entry that starts the program for the typed connection, and the supplier's web link.
// Callers fill the boxes, show it modally (MuestraModal) and read Aceptar and the boxes.
// Besides the suite's platforms it offers the embedded database ("Base local", the server text
// "#SQLITE" with the file as the database), made from the schema when the file does not exist;
// a platform this build cannot reach is said to be unavailable, and "Conectar" refuses it.
class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);
    ~frmAcceso() override;

    // ---- controls ----------------------------------------------------------------------------
    QVector<QLabel*> Label1; // 0 left header, 1 right header, 2 title strip
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr; // the supplier's web address
    QFrame* framAcceso = nullptr;
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QLabel* LblPlataforma = nullptr;         // what the chosen platform is, or that it is not available
    QCheckBox* ChkCatalogoDemo = nullptr;    // a new local database gets the demo catalogue
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;

    // True when the form was left with "Conectar".
    bool Aceptar = false;

    // Shows the form modally (or hands it to the installed replacement) and returns Aceptar.
    bool MuestraModal();
    // Tests drive the form instead of the modal loop: the replacement fills boxes and presses
    // buttons; it is called where exec() would run.
    using MostrarModal = std::function<void(frmAcceso& form)>;
    static MostrarModal SetMostrarModal(MostrarModal reemplazo);

    // ---- events ------------------------------------------------------------------------------
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Label8_Click();
    void lstBases_Click();
    void lstBases_DblClick();
    // The operator chose a platform in the list: the boxes follow it.
    void CboPlataformaDB_Click();

    // ---- operations --------------------------------------------------------------------------
    void MensajeInicial(QLineEdit* ObjTxt);
    void llenarlist();
    // Looks a registered connection up by name; true when found (the found entry is then set).
    bool DatosBase(const QString& Nombre);
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    void AsignarDatosBase();
    void RegistrarBases();
    // The hint a box keeps while empty.
    static QString Pista(const QLineEdit* box);
    // Whether this build reaches a platform of the list (ParametrosAcceso::Plataforma).
    static bool PlataformaDisponible(int plataforma);
    // "Base local": the file named exists, or is made now when the operator agrees; false (the form
    // stays) when there is none.
    bool PreparaBaseLocal();

    // The entry found by the last lookup (the password decoded).
    QString EncontradoServidor, EncontradoBase, EncontradoUsuario, EncontradoClave;
    QVariant Puerto;

    // Full path of the registered connections file in the program folder.
    static QString RutaBases();
    // Where the desktop entry goes (the user's desktop folder unless set) and the program it
    // starts (this executable unless set).
    static void SetCarpetaEscritorio(const QString& carpeta);
    static QString CarpetaEscritorio();
    static void SetProgramaAccesoDirecto(const QString& programa);
    static QString ProgramaAccesoDirecto();
    // The command line the desktop entry carries for the boxes as they stand.
    QString ArgumentosAccesoDirecto() const;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void construye();
    // The note, the boxes' state and the demo check box for the platform shown.
    void ActualizaPlataforma();
    bool m_enPista = false;
    // What the boxes held before a click on the list emptied them (the double click's first half).
    QString m_usuarioTipeado, m_claveTipeada;
};

// The registered connections file.
namespace LBM_Common {
// Appends one line: name, database, login user, login password in its stored form
// (ClavesEstacion: the desktop's keyring or sealed, never in the clear), server
// (with "#" for Oracle and "/address:" when an address is given), separated by ",", ended by
// CR LF; a lone CR goes first when the file does not end with a line break. Raises on failure.
void RegistraBaseEnArchivo(const QString& Nombre, const QString& Base, const QString& Usuario, const QString& Clave,
                           const QString& Servidor, const QString& Direccion, bool EsOracle);
// The lines of the file split into their fields (lines end with CR LF or a lone CR); empty when
// the file does not exist.
QVector<QStringList> LeeBases(const QString& ruta);
// Writes the password of the lines named `Nombre` anew in its stored form (an old encoded one is
// replaced); the rest of the file stays byte for byte. Errors are kept from the caller: the line
// keeps its old form and is read again the next time.
void ReescribeClaveBase(const QString& ruta, const QString& Nombre, const QString& Clave);
} // namespace LBM_Common

// Desktop entries (the freedesktop format) that start a program with one command-line text.
namespace AccesoDirecto {
// One argument of an Exec key: quoted when it holds a reserved character, with '"', '`', '$'
// and '\' escaped inside the quotes.
QString ArgumentoExec(const QString& argumento);
// The Exec value for the program and its arguments, "%" doubled, as it goes into the file
// (string escapes applied: "\" as "\\", line breaks and tabs as \n, \r, \t).
QString ValorExec(const QString& programa, const QStringList& argumentos);
// The whole entry.
QString TextoEntrada(const QString& nombre, const QString& programa, const QStringList& argumentos,
                     const QString& icono);
} // namespace AccesoDirecto
