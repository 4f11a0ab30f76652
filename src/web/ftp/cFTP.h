#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FrmMsg;
class FrmNotificacionRecepcioon;

// One entry of a remote folder listing.
struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    QDateTime CreationTime;
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
    std::int32_t FileSize = 0; // the low 32 bits of the size
    QString Filename;
};

// Attribute bits of a listing entry.
namespace FtpAtributo {
constexpr std::uint32_t ReadOnly = 0x1, Hidden = 0x2, System = 0x4, Directory = 0x10, Archive = 0x20,
                        Normal = 0x80, Temporary = 0x100, Compressed = 0x800, Offline = 0x1000;
}

// The entries of a listing, keyed by file name without regard to case, in the order of addition.
class cDirList {
public:
    // A second name that differs only in case from one already listed is left out.
    void Add(std::uint32_t lAttrib, const QDateTime& dtCreationTime, const QDateTime& dtLastAccessTime,
             const QDateTime& dtLastWriteTime, std::int32_t lFileSize, const QString& sFilename);
    void Clear() { m_items.clear(); }
    // Position from 1, or the name; one the list does not hold raises error 5.
    const cDirItem& Item(int Index) const;
    const cDirItem& Item(const QString& Nombre) const;
    bool Existe(const QString& Nombre) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    std::vector<cDirItem>::const_iterator begin() const { return m_items.begin(); }
    std::vector<cDirItem>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<cDirItem> m_items;
};

// The program's FTP client: one session with at most one connection, block transfers of 255
// bytes with a progress event, one-call transfers, remote file and folder commands and listings.
// Every failing call leaves a readable error text (GetLastErrorMessage). The current remote folder
// is kept here and every command addresses its file by the full path, so a reused or renewed
// connection of the transport never changes what a command acts on.
class cFTP {
public:
    cFTP();
    ~cFTP();
    cFTP(const cFTP&) = delete;
    cFTP& operator=(const cFTP&) = delete;

    QVariant pProxyName; // consulted only at construction, when still empty
    QVariant pProxyPass;
    // Quiet mode: block transfers drive the notice window's bar, and a server reply is not copied
    // into the transfer message window.
    bool OcultarMsg = false;
    // The windows the client writes into when they are given (not owned).
    FrmNotificacionRecepcioon* Notificacion = nullptr;
    FrmMsg* Mensajes = nullptr;
    // Raised by the block transfers after every block and once at the end.
    std::function<void(std::int32_t lCurrentBytes, std::int32_t lTotalBytes)> FileTransferProgress;

    const cDirList& Directory();
    QString GetLastErrorMessage() const { return m_ultimoError; }
    bool Conectado() const { return m_conectado; }

    void CloseConnection();
    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    // sPort: text or number (error 13 when it is no number, 6 outside the port range 0-65535).
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword, const QVariant& sPort);
    // The names come back trimmed. The file goes up under a temporary name and is renamed to its
    // own once whole; a cut transfer deletes the temporary file and leaves the old one as it was.
    bool FTPUploadFile(QString& sLocal, QString& sRemote);
    static QString MuestraMB(std::int32_t sum, std::int32_t size);
    bool FTPDownloadFile(QString& sLocal, QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    void FtpCreaArbolDirectorios(const QString& sDir);
    // -1 when there is no such file (the error text unchanged), -2 on any other failure.
    std::int32_t GetFTPFileSize(const QString& sFile);
    // The listing of the current folder, or null (nothing matched, or a failure).
    const cDirList* GetDirectoryListing(const QString& sFilter);
    void SetTransferASCII() { m_tipoTransferencia = 1; }
    void SetTransferBinary() { m_tipoTransferencia = 2; }
    void SetModeActive() { m_pasivo = false; }
    void SetModePassive() { m_pasivo = true; }
    int TipoTransferencia() const { return m_tipoTransferencia; }

    // Whether a name is a plain entry of a folder: not empty, not "." or "..", no "/" or "\".
    static bool NombreDeCarpeta(const QString& nombre);

    // A file time (UTC, 100-nanosecond units since 1 January 1601) as a local date counted in
    // days from 30 December 1899, the time as the fraction.
    static double ConvertirFileTime(std::int64_t fileTime);

private:
    struct Impl;
    // The absolute remote path of a name given relative to the current folder (or absolute).
    QString rutaRemota(const QString& nombre) const;
    QString url(const QString& rutaAbsoluta, bool carpeta) const;
    // Sends one command (after login) with the path it names; true on a positive reply.
    bool comando(const QStringList& comandos, const QString& etiqueta);
    void error(long codigo, const QString& etiqueta);
    bool nombreValido(const QString& nombre, const QString& etiqueta);
    void progreso(std::int32_t actual, std::int32_t total, bool subida);
    QString temporalDe(const QString& destino) const;
    bool reemplaza(const QString& temporal, const QString& destino);
    void descartaTemporal(const QString& temporal);

    std::unique_ptr<Impl> m;
    bool m_sesion = false;
    bool m_conectado = false;
    int m_tipoTransferencia = 1;
    bool m_pasivo = false;
    bool m_pasivoConexion = false;
    QString m_servidor, m_usuario, m_clave;
    int m_puerto = 21;
    QString m_carpeta = QStringLiteral("/");
    QString m_ultimoError;
    std::unique_ptr<cDirList> m_listado;
};
