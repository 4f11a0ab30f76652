#include "ClavesEstacion.h"
#include "ftp/frmMainFTP.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ExtUtil.h"
#include "ModEstilos.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ftp/ModTareaFTP.h"
#include "ftp/cFTP.h"

namespace {

const QString kAvisoOperador = QStringLiteral("Aviso al Operador");
// A protected password is told from a plain one stored earlier by this mark.
const QString kProtegida = QStringLiteral("enc:");

QString& archivoAjustes()
{
    static QString a;
    return a;
}

std::unique_ptr<QSettings> Ajustes()
{
    auto s = archivoAjustes().isEmpty()
                 ? std::make_unique<QSettings>(QStringLiteral("RUDOZEzuziva"), QStringLiteral("RUDOZEzuziva"))
                 : std::make_unique<QSettings>(archivoAjustes(), QSettings::IniFormat);
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

QString Segundos(qint64 ms)
{
    return QLocale().toString(ms / 1000.0, 'f', 2);
}

} // namespace

frmMainFTP::frmMainFTP(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMainFTP"));
    setWindowTitle(QStringLiteral("No Conectado"));
    auto* raiz = new QVBoxLayout(this);
    FraC = new QGroupBox(QStringLiteral("Propiedades de Conexion"), this);
    auto* fc = new QFormLayout(FraC);
    txtServer = new QLineEdit(FraC);
    txtUser = new QLineEdit(FraC);
    txtPassword = new QLineEdit(FraC);
    txtPassword->setEchoMode(QLineEdit::Password);
    fc->addRow(QStringLiteral("Server:"), txtServer);
    fc->addRow(QStringLiteral("Usuario:"), txtUser);
    fc->addRow(QStringLiteral("Password:"), txtPassword);
    auto* tipo = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), FraC);
    auto* tl = new QVBoxLayout(tipo);
    optBin = new QRadioButton(QStringLiteral("Transferencia de archivos binarios"), tipo);
    optAscii = new QRadioButton(QStringLiteral("Transferencia de archivos ASCII"), tipo);
    optBin->setChecked(true);
    tl->addWidget(optBin);
    tl->addWidget(optAscii);
    auto* modo = new QGroupBox(QStringLiteral("Modo de conexion"), FraC);
    auto* ml = new QVBoxLayout(modo);
    optActive = new QRadioButton(QStringLiteral("Conexion Activa"), modo);
    optPassive = new QRadioButton(QStringLiteral("Conexion Pasiva"), modo);
    // The client starts passive; the window shows it so.
    optPassive->setChecked(true);
    ml->addWidget(optActive);
    ml->addWidget(optPassive);
    fc->addRow(tipo);
    fc->addRow(modo);
    TxtProxy = new QLineEdit(FraC);
    TxtProxy->setEchoMode(QLineEdit::Password);
    TxtProxyPass = new QLineEdit(FraC);
    TxtProxyPass->setEchoMode(QLineEdit::Password);
    fc->addRow(QStringLiteral("Proxy:"), TxtProxy);
    fc->addRow(QStringLiteral("Password:"), TxtProxyPass);
    cmdConnect = new QPushButton(QStringLiteral("&Conectar"), FraC);
    cmdDisconnect = new QPushButton(QStringLiteral("&Desconectar"), FraC);
    fc->addRow(cmdConnect, cmdDisconnect);
    raiz->addWidget(FraC);
    TxtDir = new QLineEdit(this);
    raiz->addWidget(TxtDir);
    lv = new QTreeWidget(this);
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"),
                         QStringLiteral("Attributes")});
    raiz->addWidget(lv, 1);
    auto* b1 = new QHBoxLayout;
    cmdDownload = new QPushButton(QStringLiteral("Bajar Archivo del Servidor"), this);
    cmdDelete = new QPushButton(QStringLiteral("Eliminar Item"), this);
    cmdRefresh = new QPushButton(QStringLiteral("Refrescar Lista"), this);
    b1->addWidget(cmdDownload);
    b1->addWidget(cmdDelete);
    b1->addWidget(cmdRefresh);
    auto* b2 = new QHBoxLayout;
    cmdUpload = new QPushButton(QStringLiteral("Subir Archivo al Server"), this);
    cmdRename = new QPushButton(QStringLiteral("Renombrar Archivo"), this);
    cmdCreateDir = new QPushButton(QStringLiteral("Crear un Directorio"), this);
    b2->addWidget(cmdUpload);
    b2->addWidget(cmdRename);
    b2->addWidget(cmdCreateDir);
    raiz->addLayout(b1);
    raiz->addLayout(b2);
    pb = new QProgressBar(this);
    pb->hide();
    raiz->addWidget(pb);

    connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::cmdRefresh_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
    connect(TxtDir, &QLineEdit::returnPressed, this, [this] { TxtDir_KeyPress(13); });
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { lv_DblClick(); });
    connect(optActive, &QRadioButton::toggled, this, [this](bool on) { if (on) m_ftp->SetModeActive(); });
    connect(optPassive, &QRadioButton::toggled, this, [this](bool on) { if (on) m_ftp->SetModePassive(); });
    connect(optAscii, &QRadioButton::toggled, this, [this](bool on) { if (on) m_ftp->SetTransferASCII(); });
    connect(optBin, &QRadioButton::toggled, this, [this](bool on) { if (on) m_ftp->SetTransferBinary(); });
}

frmMainFTP::~frmMainFTP() = default;

void frmMainFTP::SetArchivoAjustes(const QString& ruta)
{
    archivoAjustes() = ruta;
}

void frmMainFTP::Form_Load()
{
    m_ftp = std::make_unique<cFTP>();
    m_ftp->FileTransferProgress = [this](std::int32_t a, std::int32_t t) { FileTransferProgress(a, t); };
    auto s = Ajustes();
    txtServer->setText(s->value(QStringLiteral("Server")).toString());
    txtUser->setText(s->value(QStringLiteral("User")).toString());
    const QString clave = s->value(QStringLiteral("Password")).toString();
    // The stored form (keyring or sealed); an earlier version's, encoded ("enc:") or plain, is read
    // once and written anew.
    const bool actual = clave.startsWith(QLatin1String("S1:")) || clave.startsWith(QLatin1String("K1:"));
    // One that cannot be read is asked for, and stored again as typed.
    bool pedida = false;
    const QString leida = actual ? ClavesEstacion::Lee(clave, &pedida, QStringLiteral("el servidor FTP ") + txtServer->text())
                          : clave.startsWith(kProtegida) ? gExtUtil().Decodifica(clave.mid(kProtegida.size()))
                                                         : clave;
    txtPassword->setText(leida);
    if ((!actual || pedida) && !clave.isEmpty() && !leida.isEmpty()) {
        try {
            s->setValue(QStringLiteral("Password"), ClavesEstacion::Guarda(leida, QStringLiteral("FTP ") + txtServer->text()));
        } catch (const ProgramError&) {
            // Kept as it was: read again the next time.
        }
    }
    m_ftp->SetModePassive();
    m_ftp->SetTransferBinary();
    setWindowTitle(QStringLiteral("No Conectado."));
    ModEstilos::AplicarEstilo(this, true);
}

void frmMainFTP::closeEvent(QCloseEvent* e)
{
    if (m_ftp) m_ftp->CloseConnection();
    QWidget::closeEvent(e);
}

void frmMainFTP::ListarDirectorio()
{
    TxtDir->setText(m_ftp->GetFTPDirectory().trimmed());
    m_ftp->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    auto* arriba = new QTreeWidgetItem(lv, {QStringLiteral("..")});
    arriba->setIcon(0, carpeta);
    for (const cDirItem& d : m_ftp->Directory()) {
        auto* it = new QTreeWidgetItem(lv, {d.Filename});
        if (d.Directory) {
            it->setIcon(0, carpeta);
            it->setText(1, QStringLiteral("< DIRECTORIO >"));
        } else {
            it->setIcon(0, archivo);
            it->setText(1, QString::number(d.FileSize));
            it->setText(2, QLocale().toString(d.LastWriteTime, QLocale::ShortFormat));
            auto celda = [](bool on, const char* c) { return on ? QString::fromLatin1(c) : QStringLiteral(" - "); };
            it->setText(3, celda(d.Archive, " A ") + celda(d.Compressed, " C ") + celda(d.Directory, " D ") +
                               celda(d.Hidden, " H ") + celda(d.Normal, " N ") + celda(d.Offline, " O ") +
                               celda(d.ReadOnly, " R ") + celda(d.System, " S ") + celda(d.Temporary, " T "));
        }
        it->setData(0, Qt::UserRole, d.Directory);
    }
}

void frmMainFTP::cmdConnect_Click()
{
    if (!m_ftp->OpenConnection(txtServer->text(), txtUser->text(), txtPassword->text(), 21)) {
        MsgBox(QStringLiteral("No se pudo conectar"), MsgBoxStyle::Critical, kAvisoOperador);
        return;
    }
    m_ftp->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") + txtUser->text() +
                   QStringLiteral(" a la hora: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    ListarDirectorio();
    auto s = Ajustes();
    s->setValue(QStringLiteral("Server"), txtServer->text());
    s->setValue(QStringLiteral("User"), txtUser->text());
    try {
        s->setValue(QStringLiteral("Password"),
                    ClavesEstacion::Guarda(txtPassword->text(), QStringLiteral("FTP ") + txtServer->text()));
    } catch (const ProgramError& e) {
        MsgBox(e.description(), MsgBoxStyle::Exclamation, QStringLiteral("FTP"));
    }
}

void frmMainFTP::cmdDisconnect_Click()
{
    m_ftp->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

void frmMainFTP::TxtDir_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13) return;
    if (m_ftp->SetFTPDirectory(TxtDir->text())) ListarDirectorio();
}

bool frmMainFTP::seleccion(QString& nombre, bool& carpeta) const
{
    const QTreeWidgetItem* it = lv->currentItem();
    if (!it || !it->isSelected()) return false;
    nombre = it->text(0);
    carpeta = it->data(0, Qt::UserRole).toBool() || nombre == QLatin1String("..");
    return true;
}

void frmMainFTP::informaFallo()
{
    MsgBox(m_ftp->GetLastErrorMessage(), MsgBoxStyle::OKOnly);
}

void frmMainFTP::lv_DblClick()
{
    QString nombre;
    bool carpeta = false;
    if (seleccion(nombre, carpeta)) {
        if (nombre == QLatin1String(".."))
            m_ftp->SetFTPDirectory(QStringLiteral(".."));
        else if (carpeta)
            m_ftp->SetFTPDirectory(nombre);
        else
            cmdDownload_Click();
    }
    ListarDirectorio();
}

void frmMainFTP::cmdDownload_Click()
{
    QString nombre;
    bool carpeta = false;
    if (!seleccion(nombre, carpeta) || carpeta) return;
    FileDialogRequest pedido;
    pedido.fileName = nombre;
    QString local = Operator().saveFileName(pedido).trimmed();
    pb->show();
    QElapsedTimer reloj;
    reloj.start();
    if (!local.isEmpty()) {
        QString remoto = nombre;
        if (m_ftp->FTPDownloadFile(local, remoto))
            MsgBox(QStringLiteral("Bajada completada en ") + Segundos(reloj.elapsed()) + QStringLiteral(" Segundos."));
        else
            informaFallo();
    }
    pb->hide();
    ListarDirectorio();
}

void frmMainFTP::cmdUpload_Click()
{
    const QString elegido = Operator().openFileName(FileDialogRequest{});
    const QString remotoNombre = QFileInfo(elegido).fileName().trimmed();
    pb->show();
    QElapsedTimer reloj;
    reloj.start();
    if (!remotoNombre.isEmpty()) {
        QString local = elegido, remoto = remotoNombre;
        if (m_ftp->FTPUploadFile(local, remoto))
            MsgBox(QStringLiteral("Subida de archivos completa en ") + Segundos(reloj.elapsed()) + QStringLiteral(" segundos."));
        else
            informaFallo();
    }
    pb->hide();
    ListarDirectorio();
}

void frmMainFTP::cmdRename_Click()
{
    QString nombre;
    bool carpeta = false;
    if (!seleccion(nombre, carpeta) || carpeta) return;
    const QString nuevo = InputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:")).trimmed();
    if (nuevo.isEmpty()) return;
    if (m_ftp->RenameFTPFile(nombre, nuevo)) {
        MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"), MsgBoxStyle::OKOnly);
        ListarDirectorio();
    } else {
        informaFallo();
    }
}

void frmMainFTP::cmdDelete_Click()
{
    QString nombre;
    bool carpeta = false;
    if (!seleccion(nombre, carpeta) || nombre == QLatin1String("..")) return;
    if (MsgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo, QStringLiteral("Delete?")) != MsgBoxResult::Yes)
        return;
    if (carpeta) {
        if (!m_ftp->RemoveFTPDirectory(nombre)) return informaFallo();
        MsgBox(QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente"),
               MsgBoxStyle::Information);
    } else {
        if (!m_ftp->DeleteFTPFile(nombre)) return informaFallo();
        MsgBox(QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
               MsgBoxStyle::Information);
    }
    ListarDirectorio();
}

void frmMainFTP::cmdCreateDir_Click()
{
    const QString nombre = InputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:")).trimmed();
    if (nombre.isEmpty()) return;
    if (!m_ftp->CreateFTPDirectory(nombre)) return informaFallo();
    MsgBox(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"), MsgBoxStyle::Information);
    ListarDirectorio();
}

void frmMainFTP::FileTransferProgress(std::int32_t lCurrentBytes, std::int32_t lTotalBytes)
{
    pb->setMaximum(lTotalBytes);
    pb->setMinimum(0);
    if (lCurrentBytes < lTotalBytes) pb->setValue(lCurrentBytes);
}

void InstalaNavegadorFTP()
{
    static QPointer<frmMainFTP> abierto;
    ModTareaFTP::InstalaNavegador({[] {
                                       if (!abierto) {
                                           abierto = new frmMainFTP();
                                           abierto->setAttribute(Qt::WA_DeleteOnClose);
                                           abierto->Form_Load();
                                       }
                                       abierto->show();
                                   },
                                   [] {
                                       if (abierto) abierto->close();
                                   }});
}
