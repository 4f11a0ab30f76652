/*
 * Builds the publishing window in code and keeps it in step with the state object m, which holds
 * the values and carries out the commands. Typing is copied into m at once, while buttons and most
 * check boxes call a method of m, after which Refresca writes the state back to the widgets. The
 * flag m_refrescando marks that write-back, so that the signals and focus changes it causes are
 * not taken for user input. After construction Form_Load must run to load m and paint it for the
 * first time. One shared window is created on demand, and a hook installed for the sheet sets its
 * title through m.
 */
#include "publishing/FrmSubirWeb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtIni.h"
#include "ExtSistema.h"
#include "Paths.h"
#include "FrmMsg.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "ftp/frmMainFTP.h"
#include "AperturasPlanilla.h"

namespace {

// A line edit that reports losing the focus.
class CampoTexto : public QLineEdit {
public:
    // May stay empty, in which case the field behaves as a plain line edit.
    std::function<void()> alPerderFoco;
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* e) override
    {
        // The line edit finishes its own focus handling first, so the callback finds it settled
        // and may change its text or state.
        QLineEdit::focusOutEvent(e);
        if (alPerderFoco) alPerderFoco();
    }
};

// The whole name must match, in any case: "SENDOR" is accepted, while "Sendor2" or a name that
// carries an extension is not. closeEvent uses the answer to decide whether closing ends the
// program.
bool EsCargador()
{
    const QString exe = ModGlobal::NombreEjecutable();
    return exe.compare(QLatin1String("Sendor"), Qt::CaseInsensitive) == 0 ||
           exe.compare(QLatin1String("Zq_Sendor"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Qt::Window makes this a window of its own even when a parent is given; the parent then only owns
// it.
FrmSubirWeb::FrmSubirWeb(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmSubirWeb"));
    setWindowTitle(QStringLiteral("Publicar Catalogo"));
    // Gives m a way to repaint the window before a command has returned. The function holds this,
    // so the destructor has to take it back.
    m.Refresca = [this] { Refresca(); };
    auto* raiz = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    raiz->addLayout(izquierda, 1);

    // The fields must exist before the pages, because armaPaginaConfigurar and armaTareaProgramada
    // fetch them through campo. conectaEventos stays last for the same reason: it uses widgets
    // made by all the steps before it.
    armaCampos();
    SSTab1 = new QTabWidget(this);
    izquierda->addWidget(SSTab1);
    armaPaginaPublicar();
    armaPaginaConfigurar();
    armaPie(izquierda);
    armaTareaProgramada(raiz);
    Mensajes = new FrmMsg(this);
    Mensajes->hide();
    conectaEventos();
}

// The array of entry fields, indexed as the state's.
void FrmSubirWeb::armaCampos()
{
    // TxtFields[i] on screen and m.TxtFields[i] in the state are the same field. campo and
    // Refresca rely on this match, so every state field gets a widget, even one that is not shown.
    for (size_t i = 0; i < m.TxtFields.size(); ++i) {
        auto* e = new CampoTexto(this);
        e->setProperty("index", static_cast<int>(i));
        e->setObjectName(QStringLiteral("TxtFields"));
        const int indice = static_cast<int>(i);
        // textEdited is sent for the user's typing but not for setText, so the texts written by
        // Refresca do not come back here.
        connect(e, &QLineEdit::textEdited, this, [this, indice](const QString& t) { m.TxtFields[static_cast<size_t>(indice)].Text = t; });
        e->alPerderFoco = [this, indice] {
            // Refresca may disable the field that has the focus, which makes it lose the focus.
            // Without this test the lost-focus rules of m would run in the middle of a repaint.
            if (!m_refrescando) m.TxtFields_LostFocus(indice);
        };
        // A field without a data field name cannot be asked for by name and gets no place in a
        // layout. Left visible, it would lie loose over the window's corner.
        if (m.TxtFields[i].DataField.isEmpty()) e->hide();
        TxtFields.push_back(e);
    }
}

// The tab "Publicar": the publishing commands, the catalogue's link and its QR code.
void FrmSubirWeb::armaPaginaPublicar()
{
    auto* publicar = new QWidget;
    auto* pl = new QVBoxLayout(publicar);
    lblTitulo = new QLabel(publicar);
    lblTitulo->setStyleSheet(QStringLiteral("background:#8b0000;color:white;font-weight:bold;padding:4px"));
    pl->addWidget(lblTitulo);
    Label6 = new QLabel(publicar);
    Label7 = new QLabel(QStringLiteral("Este proceso puede demorar unos minutos, dependiendo de la cantidad de articulos "
                                       "que compongan el catalogo."),
                        publicar);
    Label7->setWordWrap(true);
    pl->addWidget(Label6);
    pl->addWidget(Label7);
    auto* botones = new QHBoxLayout;
    CmdPublicar = new QPushButton(QStringLiteral("PUBLICAR"), publicar);
    CmdPublicar->setToolTip(QStringLiteral("Publicar solo imagenes modificadas."));
    cmdPublicarTodo = new QPushButton(QStringLiteral("PUBLICAR TODO"), publicar);
    cmdPublicarTodo->setToolTip(QStringLiteral("Publica todas las imagenes."));
    chkIgnorarPrecio = new QCheckBox(QStringLiteral("Ignorar precio 0"), publicar);
    botones->addWidget(CmdPublicar);
    botones->addWidget(cmdPublicarTodo);
    botones->addWidget(chkIgnorarPrecio);
    pl->addLayout(botones);
    Frame4 = new QGroupBox(publicar);
    auto* f4 = new QVBoxLayout(Frame4);
    auto* info = new QLabel(QStringLiteral("El catalogo se administra automaticamente segun la configuracion de \"Configurar "
                                           "catalogo en web\". Si falta alguna imagen, haga clic en \"Publicar Imagenes\"."),
                            Frame4);
    info->setObjectName(QStringLiteral("lblCatalogoWebInfo"));
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignCenter);
    cmdPublicarImagenes = new QPushButton(QStringLiteral("Publicar Imagenes"), Frame4);
    f4->addWidget(info);
    f4->addWidget(cmdPublicarImagenes);
    pl->addWidget(Frame4);
    pl->addWidget(new QLabel(QStringLiteral("Copie el enlace para enviar a sus clientes via WhatsApp, email, etc."), publicar));
    auto* enlace = new QHBoxLayout;
    txtLink = new QLineEdit(publicar);
    CmdCopiarLink = new QPushButton(QStringLiteral("Copiar"), publicar);
    CmdVerCatalogo = new QPushButton(QStringLiteral("Ver Catalogo"), publicar);
    enlace->addWidget(txtLink, 1);
    enlace->addWidget(CmdCopiarLink);
    enlace->addWidget(CmdVerCatalogo);
    pl->addLayout(enlace);
    pl->addWidget(new QLabel(QStringLiteral("Genere un codigo QR con acceso al catalogo "), publicar));
    auto* frame1 = new QGroupBox(QStringLiteral("Generar QR segun medida seleccionada"), publicar);
    auto* f1 = new QGridLayout(frame1);
    // Serves both as the grid column and as the size's index, the value kept in m.optSizeQR: the
    // first size is 0, the second 1.
    int col = 0;
    for (const QString& t : SubirWeb::TamaniosQR()) {
        auto* o = new QRadioButton(t, frame1);
        // A copy for the lambda, because col moves on with each button.
        const int indice = col;
        connect(o, &QRadioButton::toggled, this, [this, indice](bool on) {
            // A change of choice sends toggled twice, off for the old button and on for the new
            // one. Going from size 0 to size 2, only the signal from button 2 stores a value. The
            // signals caused by Refresca are left out, since m already holds that choice.
            if (on && !m_refrescando) m.optSizeQR = indice;
        });
        f1->addWidget(o, 0, col++);
        optSizeQR.push_back(o);
    }
    cmdGenerarQR = new QPushButton(QStringLiteral("Generar QR"), frame1);
    txtURLQR = new QLineEdit(frame1);
    cmdCopiarURL = new QPushButton(QStringLiteral("Copiar"), frame1);
    chkQrPredeterminado = new QCheckBox(QStringLiteral("Usar Catalogo predeterminado en el QR"), frame1);
    // Rows 1 and 2 share the columns of the size buttons in row 0: the address takes columns 1 and
    // 2, and the check box spans columns 0 to 3.
    f1->addWidget(cmdGenerarQR, 1, 0);
    f1->addWidget(txtURLQR, 1, 1, 1, 2);
    f1->addWidget(cmdCopiarURL, 1, 3);
    f1->addWidget(chkQrPredeterminado, 2, 0, 1, 4);
    pl->addWidget(frame1);
    pl->addStretch();
    SSTab1->addTab(publicar, QStringLiteral("Publicar"));
}

// The tab "Configurar": the web site's, the database's and the catalogue's settings.
void FrmSubirWeb::armaPaginaConfigurar()
{
    auto* configurar = new QWidget;
    auto* cl = new QVBoxLayout(configurar);
    chkCfgServerKesa = new QCheckBox(QStringLiteral("Configurar servidores Kesa Vek"), configurar);
    chkCfgCatalogoWeb = new QCheckBox(QStringLiteral("Configurar catalogo en web"), configurar);
    cl->addWidget(chkCfgServerKesa);
    cl->addWidget(chkCfgCatalogoWeb);
    auto* generales = new QFormLayout;
    // campo creates nothing: it returns a field made by armaCampos, and the layout moves it from
    // the window to this page. A field can therefore stand in one row only; asking for the same
    // name again would take it out of its first place.
    generales->addRow(QStringLiteral("Lista de precios"), campo(QStringLiteral("VREL_ClasePr")));
    txtcorreo = new QLineEdit(configurar);
    txtcorreo->setMaxLength(150);
    // This box is not one of the TxtFields, so it needs its own link to m here and its own line in
    // Refresca.
    connect(txtcorreo, &QLineEdit::textEdited, this, [this](const QString& t) { m.txtcorreo = t; });
    generales->addRow(QStringLiteral("Los pedidos seran enviados al correo "), txtcorreo);
    cl->addLayout(generales);
    Frame5 = new QGroupBox(QStringLiteral("Datos de conexion al sitio web "), configurar);
    auto* f5 = new QFormLayout(Frame5);
    f5->addRow(QStringLiteral("Sitio Web"), campo(QStringLiteral("FTPSERVER")));
    f5->addRow(QStringLiteral("Usuario WordPress o FTP"), campo(QStringLiteral("FTPUSER")));
    f5->addRow(QStringLiteral("Contrasena"), campo(QStringLiteral("FTPPASS")));
    f5->addRow(QStringLiteral("Ruta Local de Imagenes. (Carpeta del sistema)"), campo(QStringLiteral("RutaImagenes")));
    f5->addRow(QStringLiteral("Ruta Remota de Imagenes"), campo(QStringLiteral("DIR_WEB_IMG")));
    f5->addRow(QStringLiteral("Codigo Kesa"), campo(QStringLiteral("codigoKesa")));
    f5->addRow(new QLabel(QStringLiteral("La ruta remota debe ser la ruta relativa al sitio web (por ej. catalogo/images/)")));
    CmdGuardar = new QPushButton(QStringLiteral("Grabar"), Frame5);
    f5->addRow(CmdGuardar);
    cl->addWidget(Frame5);
    Frame3 = new QGroupBox(QStringLiteral("Datos de conexion a WordPress / PEDIDOS / CATALOGO Base de datos MySQL"), configurar);
    auto* f3 = new QFormLayout(Frame3);
    f3->addRow(QStringLiteral("Servidor local (pc)"), campo(QStringLiteral("SERVER")));
    f3->addRow(QStringLiteral("Base de Datos"), campo(QStringLiteral("DBNAME")));
    f3->addRow(QStringLiteral("Usuario"), campo(QStringLiteral("USUARIO")));
    f3->addRow(QStringLiteral("Clave"), campo(QStringLiteral("PASSWORD")));
    f3->addRow(QStringLiteral("Puerto"), campo(QStringLiteral("PUERTO")));
    f3->addRow(new QLabel(QStringLiteral("Opciones configurables desde Configuracion Terminal Punto de Venta")));
    // A child of a disabled group stays disabled whatever its own setting, so Refresca may call
    // setEnabled(true) on these fields without making them editable.
    Frame3->setEnabled(false);
    cl->addWidget(Frame3);
    FrmCatalogoWeb = new QGroupBox(QStringLiteral("Configurar Catalogo web"), configurar);
    auto* fc = new QVBoxLayout(FrmCatalogoWeb);
    auto* frame2 = new QGroupBox(QStringLiteral("Datos:"), FrmCatalogoWeb);
    auto* f2 = new QFormLayout(frame2);
    f2->addRow(QStringLiteral("Nombre Visible: "), campo(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO")));
    f2->addRow(QStringLiteral("Ruta de la web: "), campo(QStringLiteral("CATALOGOS-RutaWeb")));
    f2->addRow(QStringLiteral("Codigo Kesa: "), campo(QStringLiteral("CAT_CodigoKesa")));
    f2->addRow(QStringLiteral("Id Base: "), campo(QStringLiteral("IDBASE")));
    // Has no caption yet; Refresca writes the one m holds.
    cmdEditar = new QPushButton(frame2);
    cmdGrabar = new QPushButton(QStringLiteral("Grabar"), frame2);
    chkCfgQrPredeterminado = new QCheckBox(QStringLiteral("Habilitar uso de Catalogo predeterminado en el QR"), frame2);
    f2->addRow(cmdEditar, cmdGrabar);
    f2->addRow(chkCfgQrPredeterminado);
    fc->addWidget(frame2);
    cmdGenerarScriptImagenes = new QPushButton(QStringLiteral("Generar script / bat para subir imagenes"), FrmCatalogoWeb);
    fc->addWidget(cmdGenerarScriptImagenes);
    cl->addWidget(FrmCatalogoWeb);
    cmdCrearTarea = new QPushButton(QStringLiteral("&Crear Tarea Programada"), configurar);
    cl->addWidget(cmdCrearTarea);
    cl->addStretch();
    SSTab1->addTab(configurar, QStringLiteral("Configurar"));
}

void FrmSubirWeb::armaPie(QVBoxLayout* izquierda)
{
    PicMsg = new QProgressBar(this);
    // With a range of 0 to 100 the bar's value is itself the percentage that Refresca takes from
    // m.
    PicMsg->setRange(0, 100);
    LblGrabado = new QLabel(this);
    izquierda->addWidget(PicMsg);
    izquierda->addWidget(LblGrabado);
    auto* pie = new QHBoxLayout;
    cmdEditarCatalogo = new QPushButton(QStringLiteral("Editar Catalogo"), this);
    cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pie->addWidget(cmdEditarCatalogo);
    pie->addStretch();
    pie->addWidget(cmdSalir);
    izquierda->addLayout(pie);
    sbStatusBar = new QStatusBar(this);
    izquierda->addWidget(sbStatusBar);
}

// The scheduled-task frame.
void FrmSubirWeb::armaTareaProgramada(QHBoxLayout* raiz)
{
    frmTareaProgramada = new QGroupBox(QStringLiteral("Tarea Programada"), this);
    auto* ft = new QFormLayout(frmTareaProgramada);
    // The close icon lies on its shape, a rounded rectangle that lights under the mouse.
    auto* forma = new QFrame(frmTareaProgramada);
    // PintaShape2 selects the frame by this name in its style sheet (QFrame#Shape2). With another
    // name the fill and border would not be applied.
    forma->setObjectName(QStringLiteral("Shape2"));
    forma->setProperty("index", 0);
    auto* lf = new QHBoxLayout(forma);
    lf->setContentsMargins(4, 4, 4, 4);
    Shape2.push_back(forma);
    Image1 = new QPushButton(QStringLiteral("X"), forma);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFlat(true);
    Image1->setToolTip(QStringLiteral("Cerrar"));
    // BuscarImagen reads this as the start of the icon's file name, so it is more than a label.
    Image1->setProperty("Tag", QStringLiteral("Cerrar"));
    // Without tracking, Qt sends moves only while a mouse button is held down, and the shape would
    // not light up on hovering.
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    lf->addWidget(Image1);
    ft->addRow(forma);
    auto* nombre = new QLabel(QStringLiteral("Nombre de la Tarea programada"), frmTareaProgramada);
    QFont negrita = nombre->font();
    negrita.setBold(true);
    nombre->setFont(negrita);
    ft->addRow(nombre, campo(QStringLiteral("Nombre")));
    ft->addRow(QStringLiteral("Catalogo"), campo(QStringLiteral("Parametros")));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), frmTareaProgramada);
    ft->addRow(CmdAceptar);
    // Added without a stretch factor, while the left column has 1, so spare width goes to the
    // tabs.
    raiz->addWidget(frmTareaProgramada);
}

void FrmSubirWeb::conectaEventos()
{
    // Joins a check box to its state member and its click method. The value is stored first so
    // that the method sees the new setting, and Refresca then shows whatever the method changed.
    // The signal is clicked, not toggled, because setChecked in Refresca sends toggled and would
    // run the method again.
    auto caja = [this](QCheckBox* c, SubirWeb::Check SubirWeb::*miembro, void (SubirWeb::*clic)()) {
        connect(c, &QCheckBox::clicked, this, [this, miembro, clic](bool on) {
            (m.*miembro).Value = on;
            (m.*clic)();
            Refresca();
        });
    };
    caja(chkCfgServerKesa, &SubirWeb::chkCfgServerKesa, &SubirWeb::chkCfgServerKesa_Click);
    caja(chkCfgCatalogoWeb, &SubirWeb::chkCfgCatalogoWeb, &SubirWeb::chkCfgCatalogoWeb_Click);
    caja(chkCfgQrPredeterminado, &SubirWeb::chkCfgQrPredeterminado, &SubirWeb::chkCfgQrPredeterminado_Click);
    caja(chkQrPredeterminado, &SubirWeb::chkQrPredeterminado, &SubirWeb::chkQrPredeterminado_Click);
    // Only a value to remember: no method of m runs, so there is nothing to repaint.
    connect(chkIgnorarPrecio, &QCheckBox::clicked, this, [this](bool on) { m.chkIgnorarPrecio.Value = on; });
    // Runs the action and then repaints. That repaint is also what closes the window when the
    // action has left m.Cerrada set, so an action must not be connected without it.
    auto boton = [this](QPushButton* b, void (SubirWeb::*accion)()) {
        connect(b, &QPushButton::clicked, this, [this, accion] {
            (m.*accion)();
            Refresca();
        });
    };
    boton(CmdPublicar, &SubirWeb::CmdPublicar_Click);
    boton(cmdPublicarTodo, &SubirWeb::cmdPublicarTodo_Click);
    boton(cmdPublicarImagenes, &SubirWeb::cmdPublicarImagenes_Click);
    boton(CmdCopiarLink, &SubirWeb::CmdCopiarLink_Click);
    boton(CmdVerCatalogo, &SubirWeb::CmdVerCatalogo_Click);
    boton(cmdGenerarQR, &SubirWeb::cmdGenerarQR_Click);
    boton(cmdCopiarURL, &SubirWeb::cmdCopiarURL_Click);
    boton(CmdGuardar, &SubirWeb::CmdGuardar_Click);
    boton(cmdGrabar, &SubirWeb::cmdGrabar_Click);
    boton(cmdEditar, &SubirWeb::cmdEditar_Click);
    boton(cmdGenerarScriptImagenes, &SubirWeb::cmdGenerarScriptImagenes_Click);
    boton(cmdCrearTarea, &SubirWeb::cmdCrearTarea_Click);
    boton(CmdAceptar, &SubirWeb::CmdAceptar_Click);
    boton(cmdEditarCatalogo, &SubirWeb::cmdEditarCatalogo_Click);
    boton(cmdSalir, &SubirWeb::cmdSalir_Click);
    connect(Image1, &QPushButton::clicked, this, [this] {
        m.Image1_Click(0);
        Refresca();
    });
    // Typing changes nothing else on the window, so no repaint follows.
    connect(txtLink, &QLineEdit::textEdited, this, [this](const QString& t) { m.txtLink = t; });
    // Mouse moves over the window, the task frame and the tabs (and whatever lies on them without
    // a move of its own) put the lit shape back to rest.
    m.ColorCaraBoton = palette().color(QPalette::Button);
    for (QWidget* w : std::initializer_list<QWidget*>{this, frmTareaProgramada, SSTab1}) {
        w->setMouseTracking(true);
        // The window receives its own moves in mouseMoveEvent; a filter on it as well would do the
        // same work twice.
        if (w != this) w->installEventFilter(this);
    }
    // Gives the shape its first fill; otherwise it would have no style until the mouse moved.
    PintaShape2();
}

// Watches mouse moves on the icon, the task frame and the tabs. A move on the icon lights the
// shape and stops here; a move on the other two resets it and still reaches the widget.
bool FrmSubirWeb::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        if (o == Image1) {
            m.Image1_MouseMove(0);
            PintaShape2();
            return true; // the icon's own move: the frame under it does not see it
        }
        // If the widget ignores the move, it travels up to the window and mouseMoveEvent repeats
        // the reset. PintaShape2 then finds the colour unchanged and does nothing.
        if (o == frmTareaProgramada || o == SSTab1) {
            m.Form_MouseMove();
            PintaShape2();
        }
    }
    return QWidget::eventFilter(o, e);
}

void FrmSubirWeb::mouseMoveEvent(QMouseEvent* e)
{
    m.Form_MouseMove();
    PintaShape2();
    QWidget::mouseMoveEvent(e);
}

void FrmSubirWeb::PintaShape2()
{
    // The frames and the colours are separate lists, so the loop stops at the end of the shorter
    // one.
    for (size_t i = 0; i < Shape2.size() && i < m.Shape2Relleno.size(); ++i) {
        const QString color = m.Shape2Relleno[i].name();
        // The property keeps the colour last painted, as text such as "#c0c0c0". On the first call
        // it is unset and reads as empty, which differs from any colour name, so the shape is
        // painted.
        if (Shape2[i]->property("relleno").toString() == color) continue; // a move repaints only a change
        Shape2[i]->setProperty("relleno", color);
        Shape2[i]->setStyleSheet(QStringLiteral("QFrame#Shape2 { background-color: %1; border: 3px solid rgb(200,200,200); "
                                                "border-radius: 6px; }")
                                     .arg(color));
    }
}

FrmSubirWeb::~FrmSubirWeb()
{
    // m is a member and is destroyed only after this body. Dropping the function keeps m from
    // calling Refresca on a window that is already coming apart.
    m.Refresca = nullptr;
}

// The name must belong to one of m's fields and armaCampos must have run, because the index is
// used without a range check.
QLineEdit* FrmSubirWeb::campo(const QString& dataField)
{
    return TxtFields[static_cast<size_t>(m.IndiceCampo(dataField))];
}

// The icon is only decoration: if the file is not found, or a standard exception is thrown while
// looking for it, the button keeps its "X".
void FrmSubirWeb::BuscarImagen()
{
    // The close icon of the task frame in the style of the user's INI section.
    try {
        const ExtSistema sis;
        // For the user "ana" and the database "ventas" the section is "ANA_VENTASStyles", with no
        // separator before the last word.
        const QString seccion = sis.UsuarioEquipo().toUpper() + QLatin1Char('_') + ModGlobal::gDB().gDBName.toUpper() +
                                QStringLiteral("Styles");
        // The default is style 1. A value that is not a number converts to 0, which counts as no
        // style below.
        const int estilo = ExtIni().LeeIni(QStringLiteral("zm400qt.ini"), seccion, QStringLiteral("Styles"),
                                           QStringLiteral("1")).trimmed().toInt();
        const QString letras = QStringLiteral("NMVI");
        // Styles 1 to 4 pick N, M, V and I. Style 3 therefore looks for CerrarV.GIF, while 0 or 5
        // adds no letter and looks for Cerrar.GIF.
        const QString letra = estilo >= 1 && estilo <= 4 ? QString(letras[estilo - 1]) : QString();
        const QString archivo = Paths::FindFileNoCase(Paths::CarpetaPrograma(), Image1->property("Tag").toString() + letra +
                                                                                    QStringLiteral(".GIF"));
        const QIcon icono(archivo);
        // An icon built from a file name is not null even when the file is missing, so the file is
        // checked too. Otherwise the "X" would be removed with nothing to take its place.
        if (!icono.isNull() && QFile::exists(archivo)) {
            Image1->setIcon(icono);
            Image1->setText(QString());
        }
    } catch (const std::exception&) {
    }
}

// To be called once after construction. m loads first and Refresca comes last, so that the first
// paint shows the loaded values.
void FrmSubirWeb::Form_Load()
{
    m.Form_Load();
    ModEstilos::AplicarEstilo(this, true);
    ModBarraEstado::InicializaBarraEstado(sbStatusBar, QStringLiteral("Publicar catalogo "));
    BuscarImagen();
    Refresca();
}

// Copies the whole state to the widgets, in that direction only. Anything changed on a widget but
// not in m is lost here, so code that wants a lasting change must make it in m and then call this.
void FrmSubirWeb::Refresca()
{
    m_refrescando = true;
    for (size_t i = 0; i < TxtFields.size(); ++i) {
        const SubirWeb::Campo& c = m.TxtFields[i];
        QLineEdit* e = TxtFields[i];
        // setText moves the cursor to the end and clears the undo history, so a text that already
        // matches is left alone.
        if (e->text() != c.Text) e->setText(c.Text);
        e->setEnabled(c.Enabled);
        e->setEchoMode(c.Mascara ? QLineEdit::Password : QLineEdit::Normal);
        // Zero means m sets no limit, and the line edit keeps the one it has.
        if (c.MaxLength > 0) e->setMaxLength(c.MaxLength);
    }
    chkCfgServerKesa->setChecked(m.chkCfgServerKesa.Value);
    chkCfgCatalogoWeb->setChecked(m.chkCfgCatalogoWeb.Value);
    chkCfgQrPredeterminado->setChecked(m.chkCfgQrPredeterminado.Value);
    chkQrPredeterminado->setChecked(m.chkQrPredeterminado.Value);
    chkQrPredeterminado->setVisible(m.chkQrPredeterminado.Visible);
    chkIgnorarPrecio->setChecked(m.chkIgnorarPrecio.Value);
    lblTitulo->setText(m.lblTitulo);
    LblGrabado->setText(m.LblGrabado);
    if (txtcorreo->text() != m.txtcorreo) txtcorreo->setText(m.txtcorreo);
    if (txtLink->text() != m.txtLink) txtLink->setText(m.txtLink);
    txtURLQR->setText(m.txtURLQR);
    cmdEditar->setText(m.cmdEditarCaption);
    // Qt does not let the chosen button of an exclusive group be switched off directly; it goes
    // off when another is switched on. From 0 to 2, the false for button 0 has no effect and the
    // true for button 2 clears it. An index outside the list leaves the present choice standing.
    for (int i = 0; i < static_cast<int>(optSizeQR.size()); ++i) optSizeQR[static_cast<size_t>(i)]->setChecked(i == m.optSizeQR);
    FrmCatalogoWeb->setVisible(m.FrmCatalogoWebVisible);
    Frame4->setVisible(m.Frame4Visible);
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, CmdPublicar, cmdPublicarTodo, chkIgnorarPrecio})
        w->setVisible(m.PublicarVisible);
    cmdEditarCatalogo->setVisible(m.cmdEditarCatalogoVisible);
    frmTareaProgramada->setVisible(m.frmTareaProgramadaVisible);
    // m gives the width in twips, so it is converted; the height stays as it is on screen.
    resize(TwipsAPixeles(m.Width), height());
    PicMsg->setValue(static_cast<int>(m.ProgresoPorcentaje));
    // The bar replaces %p with the percentage: the text "Imagenes" at 40 reads "Imagenes 40%".
    PicMsg->setFormat(m.ProgresoTexto + QStringLiteral(" %p%"));
    Mensajes->lbllinea1->setText(m.MsgLinea1);
    Mensajes->lblArchivo->setText(m.MsgArchivo);
    Mensajes->pbTotal->setValue(m.MsgProgreso);
    Mensajes->setVisible(m.MsgVisible);
    // Cleared before a possible close, so a field that loses the focus as the window closes still
    // runs its lost-focus rules.
    m_refrescando = false;
    // A request from m to close, used once. It is reset before close() so that a later repaint
    // does not close the window again.
    if (m.Cerrada) {
        m.Cerrada = false;
        close();
    }
}

void FrmSubirWeb::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Under the uploader's names the window is the program: closing it ends the run. Opened from
    // this program's sheet it only closes.
    if (EsCargador()) TerminateProgram(0);
}

// Returns the single window, building and loading it if there is none, but does not show it.
// Callers should ask again each time and not keep the reference, because closing the window
// deletes it.
FrmSubirWeb& VentanaSubirWeb()
{
    static QPointer<FrmSubirWeb> v;
    // QPointer turns null when the window is deleted, so the first call after a close builds a new
    // one.
    if (!v) {
        v = new FrmSubirWeb();
        // On close Qt schedules the deletion for the event loop, so Refresca and the handler that
        // called it can still return through the object.
        v->setAttribute(Qt::WA_DeleteOnClose);
        v->Form_Load();
    }
    return *v;
}

void InstalaSubirWeb()
{
    InstalaNavegadorFTP();
    // The window is looked up inside the function, at each call, because one found at installation
    // could have been closed since.
    AperturasPlanilla::Instaladas().tituloSubirWeb = [](const QString& titulo) {
        FrmSubirWeb& v = VentanaSubirWeb();
        // The title goes into the state, since text set directly on the label would be overwritten
        // by the next repaint.
        v.Estado().lblTitulo = titulo;
        v.Refresca();
    };
}
