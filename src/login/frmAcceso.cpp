/*
 * Asks for the user, password, database, server and platform of a connection, and keeps a list of
 * connections in BASES.TXT. Choosing a list entry looks its line up by name and fills the boxes;
 * accepting checks the platform, creates a local database if needed, stores the user in the
 * session globals and registers the connection when no list file exists yet. The boxes hold a hint
 * while nothing is typed, so code that reads them compares the text with Pista to know whether
 * there is a real value. Registering tries connections through the session's own database object,
 * which is why it saves and restores that object's settings. Helpers outside the form read and
 * write the list file and build the desktop entry.
 */
#include "frmAcceso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "BaseLocal.h"
#include "ClavesEstacion.h"
#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "Paths.h"
#include "Win1252.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// While this holds no function the form runs its normal modal loop; MuestraModal calls a stored
// one in its place.
frmAcceso::MostrarModal& reemplazoModal()
{
    static frmAcceso::MostrarModal r;
    return r;
}
QString& carpetaEscritorio()
{
    static QString c;
    return c;
}
QString& programaAcceso()
{
    static QString p;
    return p;
}

QString tituloPrograma()
{
    const QString t = QGuiApplication::applicationDisplayName().trimmed();
    return t.isEmpty() ? ModGlobal::NombreEjecutable() : t;
}

// Builds the key of a registered connection, the first field of its line. The port is cut off and
// both parts go to upper case, so "srv1:1433" with "ventas" gives "SRV1 / VENTAS", and the same
// server on another port gives the same key.
QString nombreConexion(const QString& servidor, const QString& base)
{
    QString s = servidor.trimmed().toUpper();
    const int p = s.indexOf(QLatin1Char(':'));
    if (p >= 0) s = s.left(p);
    return s + QStringLiteral(" / ") + base.trimmed().toUpper();
}

// Errors that "Registrar" passes over (closed object, service states, object errors).
bool errorTolerado(long n)
{
    return n == 3704 || n == -2147023840L || n == 1056 || n == 440 || n == 20480;
}

// Blanks around the marker and its letter case don't matter: " #sqlite " counts as local.
bool esServidorLocal(const QString& servidor)
{
    return servidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
}

// Characters of a desktop entry's Exec that make an argument need quotes.
bool reservado(QChar c)
{
    static const QString r = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    return r.contains(c);
}

} // namespace

// ==== registered connections file ==================================================================

namespace LBM_Common {

// Returns one list of raw fields per line: name, database, user, password and server. Fields are
// not trimmed and a line may have fewer of them, so callers read them with value(), which gives an
// empty text for a missing one. A file that is absent or can't be opened gives no lines and no
// error.
QVector<QStringList> LeeBases(const QString& ruta)
{
    QVector<QStringList> lineas;
    QFile f(ruta);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return lineas;
    QString texto = Win1252::Decode(f.readAll());
    // The pair is replaced before the lone CR; the other way round each CR LF would become two
    // breaks with an empty line between them.
    texto.replace(CRLF, QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList partes = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < partes.size(); ++i) {
        // The piece after the last line break is no line.
        if (i == partes.size() - 1 && partes.at(i).isEmpty()) break;
        lineas.append(partes.at(i).split(QLatin1Char(',')));
    }
    return lineas;
}

// Appends one line and leaves the existing ones untouched. It doesn't look for duplicates:
// CmdRegistrar_Click asks DatosBase first. A file that can't be read or written raises error 75.
void RegistraBaseEnArchivo(const QString& Nombre, const QString& Base, const QString& Usuario, const QString& Clave,
                           const QString& Servidor, const QString& Direccion, bool EsOracle)
{
    // The server field can carry a prefix and a suffix: server SRV with address X is written
    // "SRV/X:", or "#SRV/X:" for Oracle.
    const QString sufijo = Direccion.isEmpty() ? QString() : QStringLiteral("/") + Direccion + QStringLiteral(":");
    const QString campoServidor = EsOracle ? QStringLiteral("#") + Servidor : Servidor;
    const QString ruta = frmAcceso::RutaBases();

    QString previo;
    {
        QFile f(ruta);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw ProgramError(75, QStringLiteral("No se pudo leer ") + ruta, QStringLiteral("RegistraBaseEnArchivo"));
            previo = Win1252::Decode(f.readAll());
        }
    }
    // Splitting an empty text still gives one empty piece, so last() is valid for a new file,
    // which then counts as ending in a finished line.
    const QStringList piezas = previo.split(CRLF);
    const bool terminaEnLinea = piezas.last().trimmed().isEmpty();

    QFile f(ruta);
    if (!f.open(QIODevice::Append))
        throw ProgramError(75, QStringLiteral("No se pudo escribir ") + ruta, QStringLiteral("RegistraBaseEnArchivo"));
    QString linea;
    // A last line left without its ending is closed with a lone CR first, or the new entry would
    // become more fields of that line. LeeBases accepts this ending too.
    if (!terminaEnLinea) linea += QLatin1Char('\r');
    linea += Nombre.trimmed() + QLatin1Char(',') + Base.trimmed() + QLatin1Char(',') + Usuario.trimmed()
        + QLatin1Char(',') + ClavesEstacion::Guarda(Clave, QStringLiteral("BASES.TXT ") + Nombre.trimmed()).trimmed()
        + QLatin1Char(',') + campoServidor.trimmed() + sufijo
        + CRLF;
    // The text is encoded first so that the count of written bytes is compared with bytes, not
    // characters.
    const QByteArray bytes = Win1252::Encode(linea);
    if (f.write(bytes) != bytes.size())
        throw ProgramError(75, QStringLiteral("No se pudo escribir ") + ruta, QStringLiteral("RegistraBaseEnArchivo"));
}

// Replaces the stored password of the named connection when its line still holds the old form. The
// name must come trimmed, since only the file's side is trimmed here. It is a best effort: a file
// that can't be opened, or a ProgramError, ends it silently, and the caller already has the
// password it needs.
void ReescribeClaveBase(const QString& ruta, const QString& Nombre, const QString& Clave)
{
    try {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return;
        const QString texto = Win1252::Decode(f.readAll());
        f.close();
        // Lines end with CR LF or a lone CR; each keeps its own ending.
        static const QRegularExpression fin(QStringLiteral("(\\r\\n|\\r|\\n)"));
        QString nuevo;
        qsizetype desde = 0;
        // Lines that don't match come back as they were, because splitting and joining on the same
        // comma changes nothing. The size test protects the access to field 3 in short lines.
        auto linea = [&](const QString& l) {
            QStringList campos = l.split(QLatin1Char(','));
            if (campos.size() >= 4 && campos.value(0).trimmed() == Nombre) {
                bool vieja = false;
                ClavesEstacion::Lee(campos[3], &vieja);
                if (vieja) campos[3] = ClavesEstacion::Guarda(Clave, QStringLiteral("BASES.TXT ") + Nombre);
            }
            return campos.join(QLatin1Char(','));
        };
        for (auto it = fin.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            // Each pass copies the text since the previous ending, then that ending itself. In
            // "a\r\nb" the first pass writes "a" and CR LF, and "b" is left for the step after the
            // loop.
            nuevo += linea(texto.mid(desde, m.capturedStart() - desde)) + m.captured();
            desde = m.capturedEnd();
        }
        if (desde < texto.size()) nuevo += linea(texto.mid(desde));
        // The new content goes to a temporary file that takes the place of the list at commit, so
        // an interrupted write leaves the previous list whole.
        QSaveFile s(ruta);
        if (!s.open(QIODevice::WriteOnly)) return;
        s.write(Win1252::Encode(nuevo));
        s.commit();
    } catch (const ProgramError&) {
    }
}

} // namespace LBM_Common

// ==== desktop entries ===============================================================================

namespace AccesoDirecto {

// Quotes one argument the way a desktop entry's Exec key wants it. A plain word is returned
// unchanged, an empty argument becomes a pair of quotes so it isn't lost, and inside quotes the
// double quote, backtick, dollar and backslash get a backslash: a$b becomes "a\$b".
QString ArgumentoExec(const QString& argumento)
{
    bool comillas = argumento.isEmpty();
    for (QChar c : argumento)
        if (reservado(c)) comillas = true;
    if (!comillas) return argumento;
    QString s;
    for (QChar c : argumento) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            s += QLatin1Char('\\');
        s += c;
    }
    return QStringLiteral("\"") + s + QStringLiteral("\"");
}

// Applies three layers in a fixed order: quoting of each argument, doubling of percent signs, then
// the file's string escapes. The backslash added by the quoting is itself doubled by the last
// layer, so a$b ends up in the file as "a\\$b"; a reader undoes the layers in reverse.
QString ValorExec(const QString& programa, const QStringList& argumentos)
{
    QStringList partes{ArgumentoExec(programa)};
    for (const QString& a : argumentos) partes << ArgumentoExec(a);
    QString exec = partes.join(QLatin1Char(' '));
    // A single percent sign starts a field code in Exec, so a literal one is written twice.
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The string escapes of the file come on top of the quoting.
    QString valor;
    for (QChar c : exec) {
        if (c == QLatin1Char('\\')) valor += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) valor += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) valor += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t')) valor += QStringLiteral("\\t");
        else valor += c;
    }
    return valor;
}

// Builds the whole text of the entry. The name and the icon go through the string escapes here;
// the Exec value already has them from ValorExec and must not get them a second time.
QString TextoEntrada(const QString& nombre, const QString& programa, const QStringList& argumentos,
                     const QString& icono)
{
    auto cadena = [](QString v) {
        // The backslash goes first. Later it would double the backslashes that the line-break and
        // tab replacements have just added.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        return v;
    };
    return QStringLiteral("[Desktop Entry]\n") + QStringLiteral("Type=Application\n") + QStringLiteral("Version=1.0\n")
        + QStringLiteral("Name=") + cadena(nombre) + QStringLiteral("\n") + QStringLiteral("Exec=")
        + ValorExec(programa, argumentos) + QStringLiteral("\n") + QStringLiteral("Icon=") + cadena(icono)
        + QStringLiteral("\n") + QStringLiteral("Terminal=false\n");
}

} // namespace AccesoDirecto

// ==== the form =======================================================================================

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // The widgets must exist before Form_Load, which fills the list and puts the hints in the
    // boxes.
    construye();
    Form_Load();
}

frmAcceso::~frmAcceso() = default;

// Creates the widgets, lays them out and connects their signals last, so the starting texts set on
// the way don't run any handler. Each widget has a Qt parent and is destroyed with the form.
void frmAcceso::construye()
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label1"));
        l->setProperty("index", i);
        Label1.append(l);
    }
    Label1[2]->setText(QStringLiteral("Control de Acceso"));
    Label1[2]->setAlignment(Qt::AlignCenter);
    Label1[2]->setAutoFillBackground(true);
    Label1[2]->setStyleSheet(QStringLiteral("background-color: black; color: white; font-weight: bold; padding: 4px;"));
    Label1[0]->setText(QStringLiteral("AUTENTICACION"));
    Label1[1]->setText(QStringLiteral("Conexiones registradas"));
    for (int i : {0, 1}) {
        QFont f = Label1[i]->font();
        f.setBold(true);
        Label1[i]->setFont(f);
    }

    Label7 = new QLabel(QStringLiteral("KESA VEK"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    QFont grande(QStringLiteral("Tahoma"), 24);
    grande.setBold(true);
    Label7->setFont(grande);

    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setText(ModInicio::Ajustes().direccionWeb);
    Label8->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label8->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter watches for the mouse release on it.
    Label8->installEventFilter(this);

    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    framAcceso->setFrameShape(QFrame::NoFrame);

    auto caja = [this](const char* nombre, const QString& tip) {
        auto* t = new QLineEdit(framAcceso);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setToolTip(tip);
        t->installEventFilter(this);
        return t;
    };
    Label2 = new QLabel(QStringLiteral("Usuario"), framAcceso);
    TxtUserId = caja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
    // The single blank counts as empty, so Form_Load replaces it with the hint.
    TxtUserId->setText(QStringLiteral(" "));
    Label3 = new QLabel(QStringLiteral("Contrasena"), framAcceso);
    TxtUserPassword = caja("TxtUserPassword", QStringLiteral("Ingrese la contrasena"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    Label4 = new QLabel(QStringLiteral("Base de datos"), framAcceso);
    TxtDbName = caja("TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
    Label5 = new QLabel(QStringLiteral("Servidor"), framAcceso);
    TxtServidor = caja("TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
    Label6 = new QLabel(QStringLiteral("Plataforma"), framAcceso);
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    // The order of these items is a rule: their indexes are compared with
    // ParametrosAcceso::SqlServer, Oracle and BaseLocal across the form. Moving or inserting one
    // without changing those values would select the wrong platform.
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"), QStringLiteral("Base local")});
    TxtPuerto = caja("TxtPuerto", QStringLiteral("Ingrese el Puerto "));
    TxtPuerto->setText(QStringLiteral("1433"));
    Puerto = QStringLiteral("1433");
    LblPlataforma = new QLabel(framAcceso);
    LblPlataforma->setObjectName(QStringLiteral("LblPlataforma"));
    LblPlataforma->setWordWrap(true);
    ChkCatalogoDemo = new QCheckBox(QStringLiteral("Si no existe, crearla con el catalogo de demostracion"), framAcceso);
    ChkCatalogoDemo->setObjectName(QStringLiteral("ChkCatalogoDemo"));

    auto* grilla = new QGridLayout(framAcceso);
    grilla->addWidget(Label2, 0, 0);
    grilla->addWidget(TxtUserId, 0, 1, 1, 2);
    grilla->addWidget(Label3, 1, 0);
    grilla->addWidget(TxtUserPassword, 1, 1, 1, 2);
    grilla->addWidget(Label4, 2, 0);
    grilla->addWidget(TxtDbName, 2, 1, 1, 2);
    grilla->addWidget(Label5, 3, 0);
    grilla->addWidget(TxtServidor, 3, 1, 1, 2);
    grilla->addWidget(Label6, 4, 0);
    grilla->addWidget(CboPlataformaDB, 4, 1);
    grilla->addWidget(TxtPuerto, 4, 2);
    grilla->addWidget(LblPlataforma, 5, 1, 1, 2);
    grilla->addWidget(ChkCatalogoDemo, 6, 1, 1, 2);
    grilla->setColumnStretch(1, 1);

    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    lstBases->installEventFilter(this);
    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setObjectName(QStringLiteral("CmdRegistrar"));
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setObjectName(QStringLiteral("CmdLineaComando"));

    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setProperty("Cancel", true);
    for (QPushButton* b : {bcAceptar, bcCancelar}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // Enter moves between the boxes; on a button it presses that button, nothing presses one
    // by default.
    for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Label1[0]);
    izquierda->addWidget(framAcceso);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Label1[1]);
    derecha->addWidget(lstBases, 1);
    auto* botonesLista = new QHBoxLayout;
    botonesLista->addWidget(CmdRegistrar);
    botonesLista->addWidget(CmdLineaComando);
    derecha->addLayout(botonesLista);
    auto* bloques = new QHBoxLayout;
    bloques->addLayout(izquierda, 3);
    bloques->addLayout(derecha, 2);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(bcAceptar);
    abajo->addWidget(bcCancelar);

    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(Label7);
    cabecera->addStretch();
    cabecera->addWidget(Label8);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 8);
    todo->addWidget(Label1[2]);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(12, 4, 12, 0);
    cuerpo->addLayout(cabecera);
    cuerpo->addLayout(bloques);
    cuerpo->addWidget(linea);
    cuerpo->addLayout(abajo);
    todo->addLayout(cuerpo);
    resize(640, 380);

    connect(bcAceptar, &QPushButton::clicked, this, [this] { bcAceptar_Click(); });
    connect(bcCancelar, &QPushButton::clicked, this, [this] { bcCancelar_Click(); });
    connect(CmdRegistrar, &QPushButton::clicked, this, [this] { CmdRegistrar_Click(); });
    connect(CmdLineaComando, &QPushButton::clicked, this, [this] { CmdLineaComando_Click(); });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { lstBases_Click(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
    // Enter walks from user to password, database and server, and then gives the focus to Conectar
    // without pressing it. A second Enter there is turned into a click by eventFilter.
    connect(TxtUserId, &QLineEdit::returnPressed, this, [this] { TxtUserPassword->setFocus(); });
    connect(TxtUserPassword, &QLineEdit::returnPressed, this, [this] { TxtDbName->setFocus(); });
    connect(TxtDbName, &QLineEdit::returnPressed, this, [this] { TxtServidor->setFocus(); });
    connect(TxtServidor, &QLineEdit::returnPressed, this, [this] { bcAceptar->setFocus(); });
    // Emptying one of these boxes brings its hint back at once. The user box is left out on
    // purpose of this loop's effect: it gets its hint when it takes the focus, and
    // lstBases_DblClick needs to find it empty.
    for (QLineEdit* t : {TxtUserPassword, TxtDbName, TxtServidor})
        connect(t, &QLineEdit::textChanged, this, [this, t] { MensajeInicial(t); });
    // The first signal comes only when the operator picks an item, so the server and database
    // texts are rewritten just then. The second also comes when code changes the index, and
    // refreshes only what the form shows.
    connect(CboPlataformaDB, &QComboBox::activated, this, [this] { CboPlataformaDB_Click(); });
    connect(CboPlataformaDB, &QComboBox::currentIndexChanged, this, [this] { ActualizaPlataforma(); });
    // The server text says which platform it is: a caller's "#SQLITE", or a registered connection
    // chosen from the list.
    connect(TxtServidor, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // With SQL Server selected, a text of "#SQLITE" moves the platform to the local one, and
        // any other text moves it back to SQL Server. Oracle stays selected while the server typed
        // is not the local marker. Changing the index here doesn't touch the server text, so the
        // two don't call each other without end.
        const bool local = esServidorLocal(texto);
        const int actual = CboPlataformaDB->currentIndex();
        if (local && actual != ParametrosAcceso::BaseLocal) CboPlataformaDB->setCurrentIndex(ParametrosAcceso::BaseLocal);
        else if (!local && actual == ParametrosAcceso::BaseLocal) CboPlataformaDB->setCurrentIndex(ParametrosAcceso::SqlServer);
    });
    // The items were added before the signals were connected, so the first platform's state has to
    // be applied by hand.
    ActualizaPlataforma();
}

void frmAcceso::Form_Load()
{
    // Centres the form in the screen area left free by panels: at 640 by 380 its corner goes 320
    // left of and 190 above the centre. Without a screen the position is left to the system.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    llenarlist();
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(t);
    ModEstilos::AplicarEstilo(this, true, -1);
}

// The answer comes from Aceptar, which the accept and cancel handlers set, and not from the
// dialog's result code. A replacement installed with SetMostrarModal therefore has to go through
// those handlers to give an answer.
bool frmAcceso::MuestraModal()
{
    if (const auto& r = reemplazoModal())
        r(*this);
    else
        exec();
    return Aceptar;
}

// Hands back the previous replacement so the caller can put it back afterwards. An empty function
// restores the normal modal loop.
frmAcceso::MostrarModal frmAcceso::SetMostrarModal(MostrarModal reemplazo)
{
    MostrarModal previo = std::move(reemplazoModal());
    reemplazoModal() = std::move(reemplazo);
    return previo;
}

// Escape and closing the window arrive here in a QDialog; sending them to the cancel handler makes
// sure Aceptar ends as false.
void frmAcceso::reject()
{
    bcCancelar_Click();
}

// Returning true stops the event at this point. Whatever isn't fully handled goes on to QDialog,
// including the keys that reach the list after the boxes are filled.
bool frmAcceso::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == TxtUserId) {
        MensajeInicial(TxtUserId);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label8) {
        Label8_Click();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // A key that only moves the focus on (Tab) chooses nothing, nor does a list with no entry.
        const bool sigue = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (watched == lstBases && !enter && !sigue && k->key() != Qt::Key_Escape && lstBases->currentItem()) {
            AsignarDatosBase();
        } else if (enter) {
            // These buttons are neither default nor auto-default, so Qt would not press them on
            // Enter; the click is made here and the key goes no further.
            if (auto* b = qobject_cast<QPushButton*>(watched)) {
                b->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- hints ---------------------------------------------------------------------------------------

QString frmAcceso::Pista(const QLineEdit* box)
{
    // The hint is found by the object name set in construye, so renaming a box there loses its
    // hint. A null box, the password and the port give an empty hint. Callers also use this text
    // to tell an untouched box from a typed value.
    const QString n = box ? box->objectName() : QString();
    if (n == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (n == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (n == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

// Puts the hint in a box that is blank or already shows it; typed text is left alone. Setting the
// text fires textChanged, which is connected to this same method, and m_enPista makes that inner
// call return at once.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt)
{
    if (!ObjTxt || m_enPista) return;
    const QString pista = Pista(ObjTxt);
    if (ObjTxt->text() != pista && !ObjTxt->text().trimmed().isEmpty()) return;
    m_enPista = true;
    ObjTxt->setText(pista);
    QPalette p = ObjTxt->palette();
    p.setColor(QPalette::Text, ModEstilos::ColorDesdeVB(2));
    ObjTxt->setPalette(p);
    // The hint is left selected, so the first key typed replaces it.
    ObjTxt->setSelection(0, int(pista.trimmed().size()));
    ObjTxt->update();
    m_enPista = false;
}

// ---- buttons -------------------------------------------------------------------------------------

void frmAcceso::bcAceptar_Click()
{
    // The order matters: a refused platform or a local database that wasn't made leaves the form
    // open with the session globals unchanged. Once both checks pass, the user and password are
    // stored and the form closes as accepted, whatever comes of the registration.
    const int plataforma = CboPlataformaDB->currentIndex();
    if (!PlataformaDisponible(plataforma)) {
        MsgBox(LblPlataforma->text(), MsgBoxStyle::Information, QStringLiteral("Atencion"));
        return;
    }
    if (plataforma == ParametrosAcceso::BaseLocal && !PreparaBaseLocal()) return;
    ModGlobal::gUsuarioSistema = TxtUserId->text();
    ModGlobal::gClaveUsuario = TxtUserPassword->text();
    Aceptar = true;
    RegistrarBases();
    done(QDialog::Accepted);
    hide();
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    // The base class's done() is called directly. Calling reject() would come back to this method
    // without end.
    QDialog::done(QDialog::Rejected);
    hide();
}

// ---- platforms ---------------------------------------------------------------------------------

bool frmAcceso::PlataformaDisponible(int plataforma)
{
    // There is no Oracle provider here (ConexionFactory refuses it).
    return plataforma != ParametrosAcceso::Oracle;
}

void frmAcceso::CboPlataformaDB_Click()
{
    // Runs on the operator's choice of platform. Going to the local one writes its marker in the
    // server box, and leaving it removes the marker, which would otherwise keep naming the local
    // platform.
    if (CboPlataformaDB->currentIndex() == ParametrosAcceso::BaseLocal) {
        TxtServidor->setText(QStringLiteral("#SQLITE"));
        // A file already named stays; anything else gives way to the default file.
        if (!QFileInfo(TxtDbName->text().trimmed()).isFile()) TxtDbName->setText(BaseLocal::ArchivoPorDefecto());
    } else if (esServidorLocal(TxtServidor->text())) {
        TxtServidor->setText(QString());
    }
}

// Brings the controls in line with the selected platform. The server box is locked for the local
// one because its text is what identifies that platform, and the port applies to SQL Server alone.
// The message set here is also the one bcAceptar_Click shows when it refuses a platform.
void frmAcceso::ActualizaPlataforma()
{
    const int plataforma = CboPlataformaDB->currentIndex();
    const bool local = plataforma == ParametrosAcceso::BaseLocal;
    TxtServidor->setReadOnly(local);
    TxtPuerto->setEnabled(plataforma == ParametrosAcceso::SqlServer);
    ChkCatalogoDemo->setVisible(local);
    QPalette p = LblPlataforma->palette();
    p.setColor(QPalette::WindowText, PlataformaDisponible(plataforma) ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    LblPlataforma->setPalette(p);
    if (!PlataformaDisponible(plataforma))
        LblPlataforma->setText(QStringLiteral("La plataforma ") + CboPlataformaDB->currentText()
                               + QStringLiteral(" no esta disponible en esta instalacion."));
    else if (local)
        LblPlataforma->setText(QStringLiteral("Un archivo de este equipo; si no existe, se crea al conectar."));
    else
        LblPlataforma->clear();
}

// Returns true when the named file exists or has just been created, and false when the operator
// must correct something, declines or the creation fails. An existing file is accepted by its
// presence alone; whether it opens is seen later, at the connection.
bool frmAcceso::PreparaBaseLocal()
{
    const QString archivo = TxtDbName->text().trimmed();
    // The hint is text in the box, so it has to be ruled out too, or a file with the hint as its
    // name would be offered.
    if (archivo.isEmpty() || archivo == Pista(TxtDbName)) {
        MsgBox(QStringLiteral("Indique el archivo de la base local."), MsgBoxStyle::Information, QStringLiteral("Base local"));
        TxtDbName->setFocus();
        return false;
    }
    if (QFileInfo::exists(archivo)) return true;
    // A new database is entered by the one who makes it: nothing else could enter it.
    const QString usuario = TxtUserId->text().trimmed();
    if (usuario.isEmpty() || usuario == Pista(TxtUserId)) {
        MsgBox(QStringLiteral("No existe la base local ") + archivo + CRLF
                   + QStringLiteral("Para crearla, ingrese el usuario y la contrasena con que entrara en ella."),
               MsgBoxStyle::Information, QStringLiteral("Base local"));
        TxtUserId->setFocus();
        return false;
    }
    const bool demo = ChkCatalogoDemo->isChecked();
    const QString pregunta = QStringLiteral("No existe la base local ") + archivo + CRLF
        + (demo ? QStringLiteral("Desea crearla con el catalogo de demostracion?") : QStringLiteral("Desea crearla vacia?"))
        + CRLF + QStringLiteral("Entrara en ella el usuario ") + usuario + QStringLiteral(", como administrador.");
    if (MsgBox(pregunta, MsgBoxStyle::YesNo + MsgBoxStyle::Question, QStringLiteral("Base local")) != MsgBoxResult::Yes)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        BaseLocal::Crea(archivo, demo, usuario, TxtUserPassword->text());
    } catch (const ProgramError& e) {
        // The wait cursor is taken off before the message so the operator gets a normal pointer to
        // answer it. Each override needs one restore, hence the second call on the path without
        // error.
        QApplication::restoreOverrideCursor();
        MsgBox(e.description(), MsgBoxStyle::Critical, QStringLiteral("Base local"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    // The box gets the trimmed name, so the login that reads it opens the same file that was
    // created.
    TxtDbName->setText(archivo);
    return true;
}

void frmAcceso::RegistrarBases()
{
    // Accepting registers the connection by itself when there is no list file; after that, new
    // connections are added with the Registrar button.
    if (!ModFormato::ExisteArchivoSinComillas(RutaBases())) CmdRegistrar_Click();
}

// Registers what is in the boxes if a connection can be made with it. It tries the database name
// as login and then the typed login, writes the line, starts the ODBC tool if present, closes the
// connection and reloads the list. A name already registered, or a failure of both logins, returns
// early and skips those last steps.
void frmAcceso::CmdRegistrar_Click()
{
    DB_Dll& db = ModGlobal::gDB();
    const QString titulo = tituloPrograma();
    auto muestraError = [&](const ProgramError& e) {
        // A number that is not negative gets a leading blank in place of the sign: 75 is shown as
        // " 75" and -5 as "-5".
        const QString numero = (e.number() >= 0 ? QStringLiteral(" ") : QString()) + QString::number(e.number());
        MsgBox(QStringLiteral("SQL Server start failed.  ") + QStringLiteral("\r") + QStringLiteral("SQL-DMO error:  ")
                   + numero + QStringLiteral(" ") + e.description(),
               MsgBoxStyle::OKOnly, titulo);
    };
    bool registrar = false;
    QString servidor, base;
    try {
        // 1-2.
        const QString nombre = nombreConexion(TxtServidor->text(), TxtDbName->text());
        // DatosBase leaves these fields alone when it finds nothing, so they are emptied first to
        // keep an earlier entry's data from staying in them.
        EncontradoServidor.clear();
        EncontradoBase.clear();
        EncontradoUsuario.clear();
        EncontradoClave.clear();
        if (DatosBase(nombre)) {
            MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), MsgBoxStyle::Information,
                   QStringLiteral("Atencion"));
            return;
        }
        // 3-4.
        const Currency p = gExtUtil().ValorCurrency(TxtPuerto->text());
        // A port of zero is replaced by 1433.
        Puerto = p.isZero() ? QStringLiteral("1433") : p.toString();
        for (QLineEdit* t : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) t->setText(t->text().trimmed());
        servidor = TxtServidor->text();
        base = TxtDbName->text();
        // 5. The suite's convention first: the database name as login. The embedded database's
        // name is a file path, whose case matters here.
        const bool embebida = servidor.compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
        const QString login = embebida ? base : base.toUpper();
        if (ExisteBaseDeDatos(servidor, login, login, login, DB_Dll::pSQLOLEDB())) {
            registrar = true;
        } else {
            // 6. The typed login; when it cannot connect either, the session keeps its own.
            const QString antes[] = {db.gServidor, db.gUsuario, db.gUserPassWord, db.gDBName, db.gConnString};
            const bool abiertaAntes = db.gOpenFlag;
            if (db.gOpenFlag && db.gCnn) db.gCnn->close();
            db.gServidor = servidor;
            db.gUsuario = TxtUserId->text();
            db.gUserPassWord = TxtUserPassword->text();
            db.gDBName = base;
            db.OpenServerADODB(false, 3, QString(), true, true);
            if (db.gOpenFlag) {
                registrar = true;
            } else {
                // Each setting goes back from the position it was copied to. The connection itself
                // isn't reopened here.
                db.gServidor = antes[0];
                db.gUsuario = antes[1];
                db.gUserPassWord = antes[2];
                db.gDBName = antes[3];
                db.gConnString = antes[4];
                db.gOpenFlag = abiertaAntes;
                MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidor
                           + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       MsgBoxStyle::Information, QStringLiteral("AVISO AL OPERADOR"));
                return;
            }
        }
        // 7.
        if (registrar) {
            try {
                // The line takes the database name as user and password, even when the typed login
                // was the one that connected. The operator's own user and password are not passed
                // to the file.
                LBM_Common::RegistraBaseEnArchivo(nombre, base, base, base, servidor, QString(), false);
            } catch (const ProgramError& e) {
                if (!errorTolerado(e.number())) muestraError(e);
            }
        }
    } catch (const ProgramError& e) {
        // An error that is not passed over goes on at the ODBC tool.
        if (!errorTolerado(e.number())) muestraError(e);
    }
    // 8. The suite's ODBC tool, when installed beside the program.
    try {
        // This step also runs after an error in the steps above, since that error was caught and
        // either shown or passed over.
        bool hay = false;
        const QString odbc = Paths::FindFileNoCase(Paths::CarpetaPrograma(), QStringLiteral("ODBC.exe"), &hay);
        if (hay)
            ExtSistema().EjecutaPrograma(odbc, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=") + db.gDBName
                                                + QStringLiteral(";")});
    } catch (const ProgramError& e) {
        if (!errorTolerado(e.number())) muestraError(e);
    }
    // 9. The next statement reopens the session's connection.
    if (db.gCnn && db.gCnn->isOpen()) db.gCnn->close();
    // Reloading makes the new line visible and puts the selection back on the first entry.
    llenarlist();
}

// Tells whether a connection opens with these data, by opening one and closing it again. The
// session's connection is closed first and stays closed. A failure reported as a standard
// exception means false, so the caller can go on to another login without showing an error.
bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor)
{
    try {
        DB_Dll& db = ModGlobal::gDB();
        if (db.gOpenFlag && db.gCnn) db.gCnn->close();
        const QString cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";") + QStringLiteral("Server=")
            + Servidor + QStringLiteral(";") + QStringLiteral("Database =") + Dbname + QStringLiteral(";")
            + QStringLiteral("UId=") + Usuario + QStringLiteral(";") + QStringLiteral("Pwd=") + Password
            + QStringLiteral(";");
        DbProviderPtr prueba = AbrirProveedorDesdeCadena(cadena);
        const bool abierta = prueba && prueba->isOpen();
        if (prueba) prueba->close();
        return abierta;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes a desktop entry that starts the program with the connection in the boxes. An entry of the
// same name is left as it is, so changing its connection means deleting it first.
void frmAcceso::CmdLineaComando_Click()
{
    auto error = [](const QString& descripcion) {
        MsgBox(QStringLiteral("Se ha producido un error: ") + descripcion, MsgBoxStyle::Critical, QStringLiteral("Error"));
    };
    const QString carpeta = CarpetaEscritorio();
    QString nombre = QGuiApplication::applicationDisplayName().trimmed();
    const QString programa = ProgramaAccesoDirecto();
    // Without a display name the program's file name is used, less its last extension: "caja.bin"
    // gives "caja".
    if (nombre.isEmpty()) nombre = QFileInfo(programa).completeBaseName();
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".desktop"));
    if (QFileInfo::exists(ruta)) {
        MsgBox(QStringLiteral("El acceso directo ya existe."), MsgBoxStyle::Information, QStringLiteral("Acceso Directo"));
        return;
    }
    // The parameters travel as one list element, so ValorExec quotes them together and the program
    // receives a single argument with its blanks and semicolons. The program's path also serves as
    // the icon.
    const QString texto = AccesoDirecto::TextoEntrada(nombre, programa, {ArgumentosAccesoDirecto()}, programa);
    QDir().mkpath(carpeta);
    QFile f(ruta);
    bool grabado = false;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error(f.errorString());
    } else {
        const QByteArray bytes = texto.toUtf8();
        // A short write counts as a failure, and the success message below depends on this flag.
        grabado = f.write(bytes) == bytes.size();
        f.close();
        if (!grabado) error(f.errorString());
        // Desktops start only entries marked executable.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    // A shortcut that was not written is not reported as created.
    if (grabado)
        MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."), MsgBoxStyle::Information,
               QStringLiteral("Acceso Directo"));
}

// For server SRV, database VENTAS and user ANA the text begins " ; @server=SRV; @dbname=VENTAS;
// @usuario=ANA; @Password=;". The password is left blank, so it isn't written to the desktop file,
// and the port is not included.
QString frmAcceso::ArgumentosAccesoDirecto() const
{
    return QStringLiteral(" ; @server=") + TxtServidor->text() + QStringLiteral("; @dbname=") + TxtDbName->text()
        + QStringLiteral("; @usuario=") + TxtUserId->text() + QStringLiteral("; @Password=; @ParametroAdicional=; ")
        + ModInicio::Ajustes().marcaLineaComando + QStringLiteral(" ; @UsuarioLogeado = ; @Caja=;");
}

void frmAcceso::Label8_Click()
{
    QString direccion = ModInicio::Ajustes().direccionWeb.trimmed();
    if (direccion.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) direccion = QStringLiteral("http://") + direccion;
    ExtSistema().AbreDireccionWeb(direccion);
}

// ---- registered connections ------------------------------------------------------------------------

QString frmAcceso::RutaBases()
{
    // Loading, looking up, appending and the check at login all take the path from here, so they
    // work on the same file.
    return Paths::FindFileNoCase(Paths::CarpetaConfiguracion(), QStringLiteral("BASES.TXT"));
}

// Fills the list with the names in the file, skipping lines with a blank name. A row number
// therefore may not match a line number, and entries are looked up by their text.
void frmAcceso::llenarlist()
{
    lstBases->clear();
    StepRunner pasos([](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("FormLoad")); });
    // The first step fills this and the second reads it. Both hold it by reference, so it has to
    // outlive run().
    QVector<QStringList> lineas;
    pasos.step([&] { lineas = LBM_Common::LeeBases(RutaBases()); })
        .step([&] {
            for (const QStringList& campos : lineas)
                if (!campos.value(0).trimmed().isEmpty()) lstBases->addItem(campos.value(0));
            // Selecting a row from code doesn't emit itemClicked, so the boxes keep their contents
            // until the operator chooses an entry.
            if (lstBases->count() > 0) lstBases->setCurrentRow(0);
        });
    pasos.run();
}

// Copies the first line with this name into the Encontrado fields; later lines with the same name
// are not reached. With no match the fields keep their earlier values and the answer is false, as
// it is after a ProgramError, which is shown to the operator.
bool frmAcceso::DatosBase(const QString& Nombre)
{
    try {
        for (const QStringList& campos : LBM_Common::LeeBases(RutaBases())) {
            if (campos.value(0).trimmed() != Nombre.trimmed()) continue;
            // A line with fewer fields gives empty texts here instead of failing.
            EncontradoServidor = campos.value(4);
            EncontradoBase = campos.value(1);
            EncontradoUsuario = campos.value(2);
            bool vieja = false;
            EncontradoClave = ClavesEstacion::Lee(campos.value(3), &vieja,
                                                  QStringLiteral("la conexión registrada ") + Nombre.trimmed());
            // The old form is read once: the line gets the new one.
            if (vieja) LBM_Common::ReescribeClaveBase(RutaBases(), Nombre.trimmed(), EncontradoClave);
            return true;
        }
    } catch (const ProgramError& e) {
        ModErrores::MuestraError(e, std::nullopt, QStringLiteral("DatosBase"));
    }
    return false;
}

// Loads the selected entry into the boxes and empties the user and password, which belong to the
// operator and not to the entry.
void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* actual = lstBases->currentItem();
    DatosBase(actual ? actual->text().trimmed() : QString());
    QString servidor = EncontradoServidor;
    const int p = servidor.indexOf(QLatin1Char(':'));
    if (p >= 0) {
        // A server field of "srv1:1500" gives port 1500 and server "SRV1". Without a colon the
        // server keeps its letter case and Puerto its current value.
        Puerto = servidor.mid(p + 1);
        const QString t = servidor.trimmed().toUpper();
        servidor = t.left(t.indexOf(QLatin1Char(':')));
    }
    TxtServidor->setText(servidor);
    // The user box has no textChanged link to the hints, so it stays truly empty until it takes
    // the focus. lstBases_DblClick relies on that to recognise that a click has emptied the boxes.
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(EncontradoBase);
    TxtPuerto->setText(Puerto.toString());
}

void frmAcceso::lstBases_Click()
{
    // The first click of a double click empties the boxes too: what was typed is kept for it.
    m_usuarioTipeado = TxtUserId->text();
    // Both values are taken before AsignarDatosBase, which empties the boxes.
    m_claveTipeada = TxtUserPassword->text();
    AsignarDatosBase();
}

// With ANA typed, the first click stores ANA and empties the boxes; the double click finds them
// empty and takes ANA back. If either box has text by then, the boxes win over the stored values.
void frmAcceso::lstBases_DblClick()
{
    // The registered entry gives the server and the database; the application user and password
    // are the operator's (the file keeps none of them), so the ones typed stay. With no user typed
    // there is nothing to log on with: the user box takes the focus instead of a refused login.
    const bool vaciadas = TxtUserId->text().isEmpty() && TxtUserPassword->text().isEmpty();
    const QString usuario = vaciadas ? m_usuarioTipeado : TxtUserId->text();
    const QString clave = vaciadas ? m_claveTipeada : TxtUserPassword->text();
    // The stored values serve one double click; clearing them keeps an old user and password from
    // returning at a later one.
    m_usuarioTipeado.clear();
    m_claveTipeada.clear();
    AsignarDatosBase();
    // The boxes are filled after AsignarDatosBase because it empties them.
    TxtUserId->setText(usuario);
    TxtUserPassword->setText(clave);
    // The user box may have held its hint when the first click stored it, so the hint counts as no
    // user here.
    if (usuario.trimmed().isEmpty() || usuario == Pista(TxtUserId)) {
        MensajeInicial(TxtUserId);
        TxtUserId->setFocus();
        return;
    }
    // From here the login follows the same checks as the Conectar button.
    bcAceptar_Click();
}

// ---- desktop entry ---------------------------------------------------------------------------------

void frmAcceso::SetCarpetaEscritorio(const QString& carpeta)
{
    carpetaEscritorio() = carpeta;
}

// A folder set with SetCarpetaEscritorio comes first; setting an empty one goes back to the
// desktop folder the system reports.
QString frmAcceso::CarpetaEscritorio()
{
    if (!carpetaEscritorio().isEmpty()) return carpetaEscritorio();
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void frmAcceso::SetProgramaAccesoDirecto(const QString& programa)
{
    programaAcceso() = programa;
}

// The path set for shortcuts replaces the running executable's own path while it isn't empty. It
// ends up in both the Exec and the Icon keys of the entry.
QString frmAcceso::ProgramaAccesoDirecto()
{
    if (!programaAcceso().isEmpty()) return programaAcceso();
    return QCoreApplication::applicationFilePath();
}
