#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QPaintDevice;

// The system helper object: who and where the program runs, and handing documents, addresses
// and programs to the system.
class ExtSistema {
public:
    // What EjecutaArchivo and EjecutaPrograma hand to the system (tests install a hook to see it).
    struct ShellRequest {
        QString operacion;      // "open", "" (the default action) ...; "run" for EjecutaPrograma
        QString destino;        // document, address or program, without surrounding quotes
        QStringList argumentos; // never passed through a shell
        QString carpeta;        // working folder, may be empty
        int modo = 1;           // show mode (1 normal, 6 minimised, 0 hidden); advisory here
        bool programa = false;  // started as a program rather than opened as a document
        qint64* tarea = nullptr; // where a started program's task (process) number goes, if asked
    };
    using ShellHook = std::function<bool(const ShellRequest&)>;

    // COMPUTERNAME, else the host name.
    QString NombreEquipo() const;
    // The operating-system user: USERNAME, else USER, else LOGNAME.
    QString UsuarioEquipo() const;
    // TEMP, else TMP, else the system's temporary folder (no final separator).
    QString CarpetaTemporal() const;

    // Opens a document or an address with the program the system associates with it; an
    // executable program file is started instead, its parameters split into arguments (no
    // shell). The window handle is not used. False when the file does not exist or the system
    // refused.
    bool EjecutaArchivo(quintptr ventana, const QString& operacion, const QString& archivo,
                        const QString& parametros = QString(), const QString& carpeta = QString(), int modo = 1);
    // Starts a program with an argument list, not awaited, no shell; its task (process) number
    // goes to tarea when given.
    bool EjecutaPrograma(const QString& programa, const QStringList& argumentos = {},
                         const QString& carpeta = QString(), qint64* tarea = nullptr);
    // Opens a web address in a browser: the program the installation names ("ZM400qt.INI" in the
    // program folder, section "Navegador", key "Programa"), the address its one argument, else the
    // desktop's opener. Only an http or https address with a host is opened: a text that names a
    // file, a program or another scheme is refused (false).
    bool AbreDireccionWeb(const QString& direccion);
    static bool EsDireccionWeb(const QString& direccion);

    // The icon the system shows for the file; a null icon when the file does not exist.
    QIcon ObtieneIcono(const QString& path) const;
    // Draws the icon at x, y (32x32) on the device. False for a null icon or device.
    bool DibujaIcono(QPaintDevice* device, int x, int y, const QIcon& icon) const;

    // Replaces the hand-over to the system (tests); returns the previous hook.
    static ShellHook SetShellHook(ShellHook hook);

private:
    bool handOver(const ShellRequest& request);
};
