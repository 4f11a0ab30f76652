/*
 * Keeps the state and rules behind the catalogue publishing window: settings are read into text
 * fields and check boxes, edited, and written back. Form_Load fills everything and sets the FTP
 * globals of KWBMySQL; the click handlers then change the state and several call refresca, the
 * callback through which a window repaints. Fields are found by DataField name, and box changes go
 * through SetCheck so that the matching handler runs. Links and cloud identifiers come from
 * installable services shared by all instances. The rest builds two text files from the saved
 * settings: a systemd user unit that publishes at logon, and a shell script that uploads article
 * pictures.
 */
#include "publishing/SubirWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTime>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "Paths.h"
#include "Win1252.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "ftp/cFTP.h"
#include "settings/AjustesPublicacion.h"
#include "shop/KWBMySQL.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString kAviso = QStringLiteral("Aviso");
const QString kGrabado = QStringLiteral("Grabado correctamente!.");

QString Cfg(const QString& clave)
{
    return ModConfiguracion::Cfg(clave);
}

void GrabaCfg(const QString& clave, const QString& valor)
{
    ModConfiguracion::GrabaCfg(clave, valor, QString(), false, QStringLiteral("DATOS"), true, false);
}

// Matches "SI" in any letter case. A blank setting, "NO" or "SI" with a space around it counts as
// not set.
bool EsSi(const QString& v)
{
    return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// A text read as a number: its leading numeric characters (leading blanks skipped, "." the decimal
// point); 0 when it starts with anything else.
double Numero(const QString& texto)
{
    // Examples: "12.5abc" gives 12.5, "12,5" gives 12 because the comma ends the match, and "abc"
    // or an empty text gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const auto m = re.match(texto);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

DB_Dll& Db()
{
    return ModGlobal::gDB();
}

// A null recordset or a column the query did not return gives an empty text, so the caller needs
// no check of its own for either.
QString ValorTexto(const RecordsetPtr& rs, const QString& campo)
{
    if (!rs || !rs->hasField(campo)) return QString();
    return gExtUtil().ValorCampoTexto(rs->field(campo));
}

// Serves as an existence test before deleting a file: it tries to open the path for reading, and
// the local QFile closes it again on return. Double quotes are removed first, so a quoted path
// works too.
bool AbreLectura(const QString& ruta)
{
    QFile f(Paths::NativePath(QString(ruta).remove(QLatin1Char('"'))));
    return f.open(QIODevice::ReadOnly);
}

// Text written in the system's code page with CR LF line ends, replacing the file.
bool EscribeTexto(const QString& ruta, const QString& texto)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the old file whole. The result of write needs no check here, because commit returns
    // false after a write error. Line ends go out as the caller built them: LF for the unit
    // document, CR LF for the command log.
    QSaveFile f(Paths::NativePath(ruta));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Win1252::Encode(texto));
    return f.commit();
}

// Lets the window repaint and answer while a command is being waited for. The events handled here
// include clicks, so another handler can run before the waiting one returns. Without an
// application object it does nothing.
void Cede()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// One set for the whole process, shared by every SubirWeb object. Being local to the function, it
// is built on first use, whatever the order in which other globals start. The same holds for
// ejecutor below.
SubirWeb::Servicios& servicios()
{
    static SubirWeb::Servicios s;
    return s;
}

SubirWeb::Ejecutor& ejecutor()
{
    static SubirWeb::Ejecutor e;
    return e;
}

} // namespace

// ---- construction and fields ------------------------------------------------------------------------------

SubirWeb::SubirWeb()
{
    const auto& aj = AjustesPublicacion::Actuales();
    // Builds one field from its name, with length 0, no mask and no text unless given.
    auto campo = [](const char* df, int max = 0, bool mascara = false, const QString& texto = QString()) {
        Campo c;
        c.DataField = QString::fromLatin1(df);
        c.MaxLength = max;
        c.Mascara = mascara;
        c.Text = texto;
        return c;
    };
    // The order matters: other code can address a field by position as well as by name, as the Tag
    // line after the list does with index 10, VREL_ClasePr. The nameless entry at index 14 holds
    // its place so that CATALOGOS-NOMBRE-PUBLICO stays at 15. Insert a field in the middle and the
    // later positions shift.
    TxtFields = {campo("USUARIO", 100),
                 campo("DBNAME", 100),
                 campo("FTPSERVER", 0, false, aj.hostWebKesa),
                 campo("FTPUSER"),
                 campo("FTPPASS", 0, true),
                 campo("RutaImagenes", 0, false, QStringLiteral("\\Imagenes\\ImagenesWeb")),
                 campo("PASSWORD", 50, true),
                 campo("DIR_WEB_IMG"),
                 campo("SERVER", 100),
                 campo("codigoKesa"),
                 campo("VREL_ClasePr"),
                 campo("Parametros", 0, false, QStringLiteral("0")),
                 campo("Nombre"),
                 campo("PUERTO", 100),
                 Campo{},
                 campo("CATALOGOS-NOMBRE-PUBLICO", 100),
                 campo("CATALOGOS-RutaWeb", 100),
                 campo("CAT_CodigoKesa", 50),
                 campo("IDBASE", 50)};
    TxtFields[10].Tag = QStringLiteral("v_ta_precio");
    // These three start locked; cmdEditar_Click is where they are unlocked, after the edit
    // password.
    for (const char* df : {"CATALOGOS-RutaWeb", "CAT_CodigoKesa", "IDBASE"}) Campo_(QString::fromLatin1(df)).Enabled = false;
    chkQrPredeterminado.Visible = false;
}

QStringList SubirWeb::TamaniosQR()
{
    return {QStringLiteral("150x150"), QStringLiteral("200x200"), QStringLiteral("300x300"), QStringLiteral("500x500")};
}

// Compares the whole name without regard to case and returns the first match, so "codigokesa"
// finds index 9 and does not stop at CAT_CodigoKesa. Nameless fields are skipped, so searching for
// an empty name gives -1 rather than the placeholder.
int SubirWeb::IndiceCampo(const QString& DataField) const
{
    for (int i = 0; i < static_cast<int>(TxtFields.size()); ++i)
        if (!TxtFields[i].DataField.isEmpty() && TxtFields[i].DataField.compare(DataField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown name throws, unlike Texto, which gives an empty text for it. SetTexto goes through
// here, so a misspelt name fails at once on writing but passes silently on reading. The reference
// points into TxtFields and is valid as long as that list is not resized.
SubirWeb::Campo& SubirWeb::Campo_(const QString& DataField)
{
    const int i = IndiceCampo(DataField);
    if (i < 0) throw ProgramError(9, QStringLiteral("Subscript out of range: ") + DataField);
    return TxtFields[static_cast<size_t>(i)];
}

QString SubirWeb::Texto(const QString& DataField) const
{
    const int i = IndiceCampo(DataField);
    return i < 0 ? QString() : TxtFields[static_cast<size_t>(i)].Text;
}

void SubirWeb::SetTexto(const QString& DataField, const QString& Texto)
{
    Campo_(DataField).Text = Texto;
}

// The nine fields that the chkCfgServerKesa box fills, locks and clears as a group.
// chkCfgServerKesa_Click pairs its values with this list by position, so both must change
// together.
QStringList SubirWeb::CamposServidor()
{
    return {QStringLiteral("FTPSERVER"), QStringLiteral("DIR_WEB_IMG"), QStringLiteral("SERVER"),
            QStringLiteral("DBNAME"),    QStringLiteral("USUARIO"),     QStringLiteral("PASSWORD"),
            QStringLiteral("PUERTO"),    QStringLiteral("FTPUSER"),     QStringLiteral("FTPPASS")};
}

// Gives a box a value the way a user's click would: the value is stored first, then the box's
// handler runs and reads it. Setting the value a box already has does nothing, so callers that
// depend on the handler's effect must apply it themselves, as Form_Load does. A box that is not
// among the four tested here just changes its value.
void SubirWeb::SetCheck(Check SubirWeb::*caja, bool valor)
{
    Check& c = this->*caja;
    if (c.Value == valor) return;
    c.Value = valor;
    if (caja == &SubirWeb::chkCfgServerKesa)
        chkCfgServerKesa_Click();
    else if (caja == &SubirWeb::chkCfgCatalogoWeb)
        chkCfgCatalogoWeb_Click();
    else if (caja == &SubirWeb::chkCfgQrPredeterminado)
        chkCfgQrPredeterminado_Click();
    else if (caja == &SubirWeb::chkQrPredeterminado)
        chkQrPredeterminado_Click();
}

// The callback is optional, so the same handlers work with no window attached.
void SubirWeb::refresca()
{
    if (Refresca) Refresca();
}

QString SubirWeb::carpetaPrograma() const
{
    return Paths::AgregaBarra(Paths::CarpetaPrograma());
}

// ---- services of the shop and the cloud links --------------------------------------------------------------

SubirWeb::Servicios SubirWeb::InstalaServicios(Servicios s)
{
    // After the swap the parameter holds the previous set, which is returned so that a caller can
    // put it back later. InstalaEjecutor works the same way.
    std::swap(s, servicios());
    return s;
}

SubirWeb::Servicios& SubirWeb::ServiciosInstalados()
{
    return servicios();
}

SubirWeb::Ejecutor SubirWeb::InstalaEjecutor(Ejecutor e)
{
    std::swap(e, ejecutor());
    return e;
}

// Without an installed service the link stays as it was, and the callers carry on normally.
void SubirWeb::GeneraLink(bool Ejecuta)
{
    if (servicios().generaLink) servicios().generaLink(*this, Ejecuta);
}

QString SubirWeb::ObtenerIdWeb() const
{
    return servicios().obtenerIdWeb ? servicios().obtenerIdWeb(*this) : QString();
}

// With no service installed the identifier comes from the saved KESACORE_IDBASE setting, read by
// its leading digits: "15 x" gives 15 and a blank setting gives 0.
long SubirWeb::ObtenerIdBase() const
{
    return servicios().obtenerIdBase ? servicios().obtenerIdBase(*this)
                                     : static_cast<long>(Numero(Cfg(QStringLiteral("KESACORE_IDBASE"))));
}

QString SubirWeb::UrlBaseKesaCore() const
{
    return servicios().urlBaseKesaCore ? servicios().urlBaseKesaCore(*this) : QString();
}

// ---- load ---------------------------------------------------------------------------------------------------

void SubirWeb::LeeModos(const QString& p)
{
    auto tiene = [&](const char* w) { return p.contains(QLatin1String(w), Qt::CaseInsensitive); };
    // Cuts at the given word, while antesBarra cuts at the first bar: for "12|X|AUTOMATICO" this
    // one gives "12|X" and the other "12". It must be called only after tiene has found the word.
    auto antes = [&](const QString& w) { return p.left(p.indexOf(w, 0, Qt::CaseInsensitive)).trimmed(); };
    const QString antesBarra = p.contains(QLatin1Char('|')) ? p.left(p.indexOf(QLatin1Char('|'))).trimmed() : p.trimmed();
    if (tiene("|ModoCatalogo")) ModoCatalogo = true;
    // A catalogue that is already set wins over the parameter. From here on nothing else is read,
    // so apart from ModoCatalogo above, the mode flags stay as they were.
    if (!catalogo.isEmpty()) return;
    if (tiene("|AUTOMATICO")) {
        catalogo = antes(QStringLiteral("|AUTOMATICO"));
        Automatico = true;
    } else if (tiene("|EsDesdeCatalogo")) {
        EsDesdeCatalogo = true;
        catalogo = antesBarra;
        ModoCatalogo = true;
    } else if (tiene("|ModoLista")) {
        ModoLista = true;
        catalogo = antesBarra;
    } else if (p.trimmed().isEmpty()) {
        catalogo = QStringLiteral("0");
    } else {
        catalogo = antesBarra;
    }
}

// Brings the window to its starting state in a fixed order: mode and catalogue, saved settings,
// the database row of the shop, the FTP globals, and last the link and the repaint. An automatic
// run publishes at the very end, when all of that is in place.
void SubirWeb::Form_Load()
{
    PublicarTodasImagenes = false;
    Automatico = false;
    EsDesdeCatalogo = false;
    // The extra parameter is read just when the running program is one of these two. ArmaTarea
    // starts Zq_Sendor, so a scheduled run gets its catalogue and its AUTOMATICO mode here.
    const QString exe = ModGlobal::NombreEjecutable();
    if (exe.compare(QLatin1String("Sendor"), Qt::CaseInsensitive) == 0 ||
        exe.compare(QLatin1String("Zq_Sendor"), Qt::CaseInsensitive) == 0) {
        QString conexion;
        ModInicio::VerificaConexion(false, QString(), conexion, 3);
        LeeModos(ModGlobal::gParametroAdicional);
    }
    // Table 1 rows 1 to 7.
    txtcorreo = Cfg(QStringLiteral("EMAIL_DE")).trimmed();
    SetTexto(QStringLiteral("FTPSERVER"), Cfg(QStringLiteral("SHOPCART_SERVER")));
    SetTexto(QStringLiteral("FTPUSER"), Cfg(QStringLiteral("SHOPCART_USER")));
    // The password is kept encoded; a value stored plain by an older save is read as it is.
    const QString clave = Cfg(QStringLiteral("SHOPCART_PASS"));
    const QString decodificada = gExtUtil().Decodifica(clave);
    SetTexto(QStringLiteral("FTPPASS"), decodificada.isEmpty() && !clave.trimmed().isEmpty() ? clave : decodificada);
    SetTexto(QStringLiteral("RutaImagenes"), Cfg(QStringLiteral("SHOPCART_CARPETAIMG")));
    // The FTP_CODIGOCTA setting feeds two fields, this one and CAT_CodigoKesa below.
    // CmdGuardar_Click saves the first and cmdGrabar_Click the second, both into that same key.
    SetTexto(QStringLiteral("codigoKesa"), Cfg(QStringLiteral("FTP_CODIGOCTA")));
    SetTexto(QStringLiteral("DIR_WEB_IMG"), Cfg(QStringLiteral("DIR_WEB_IMG")));
    // Must be on before the next line: ticking chkCfgServerKesa outside of loading replaces the
    // nine server fields with the preset values and saves them. While loading, its handler just
    // locks and masks the fields.
    Cargando = true;
    SetCheck(&SubirWeb::chkCfgServerKesa, EsSi(Cfg(QStringLiteral("CATALOGO_SERVER_KESA"))));
    SetTexto(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"), Cfg(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO")));
    SetTexto(QStringLiteral("CATALOGOS-RutaWeb"), Cfg(QStringLiteral("CATALOGOS-RutaWeb")));
    SetTexto(QStringLiteral("CAT_CodigoKesa"), Cfg(QStringLiteral("FTP_CODIGOCTA")));
    SetTexto(QStringLiteral("IDBASE"), Cfg(QStringLiteral("KESACORE_IDBASE")));
    // Comes after CATALOGOS-RutaWeb and IDBASE are filled, because the handler computes those two
    // when it finds them empty. Ticking the box earlier would put computed values in the fields
    // before the saved ones are read.
    SetCheck(&SubirWeb::chkCfgCatalogoWeb, EsSi(Cfg(QStringLiteral("CATALOGOS-ConfigurarWeb"))));
    SetCheck(&SubirWeb::chkCfgQrPredeterminado, EsSi(Cfg(QStringLiteral("CATALOGOS-QR-USAR-PRED"))));
    SetCheck(&SubirWeb::chkQrPredeterminado, chkCfgQrPredeterminado.Value);
    AplicaQrPredeterminado();
    FrmCatalogoWebVisible = chkCfgCatalogoWeb.Value;
    // Repeated here because SetCheck runs no handler when the box already had the saved value, and
    // the frame and the publish controls must match the box in that case too.
    AplicaModoCatalogoWeb();
    SetTexto(QStringLiteral("VREL_ClasePr"), Cfg(QStringLiteral("VREL_ClasePr")));
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TPV WHERE PUERTO = 3306"), rs);
    // With no row for the shop's port the five connection fields keep the text they had.
    if (rs && rs->isOpen() && !rs->eof()) {
        SetTexto(QStringLiteral("SERVER"), ValorTexto(rs, QStringLiteral("Server")));
        SetTexto(QStringLiteral("USUARIO"), ValorTexto(rs, QStringLiteral("Usuario")));
        SetTexto(QStringLiteral("PASSWORD"), ValorTexto(rs, QStringLiteral("Password")));
        SetTexto(QStringLiteral("DBNAME"), ValorTexto(rs, QStringLiteral("Dbname")));
        SetTexto(QStringLiteral("PUERTO"), ValorTexto(rs, QStringLiteral("Puerto")));
    }
    if (rs) rs->close();
    // A blank pictures folder gets the default, which is saved as well, so later reads of the
    // setting find it.
    if (Texto(QStringLiteral("RutaImagenes")).trimmed().isEmpty()) {
        GrabaCfg(QStringLiteral("SHOPCART_CARPETAIMG"), QStringLiteral("Imagenes\\ImagenesWeb"));
        SetTexto(QStringLiteral("RutaImagenes"), QStringLiteral("Imagenes\\ImagenesWeb"));
    }
    KWBMySQL::gRutaImagenesWeb = Texto(QStringLiteral("RutaImagenes"));
    KWBMySQL::gFTPServidor = Texto(QStringLiteral("FTPSERVER"));
    KWBMySQL::gFTPClave = Texto(QStringLiteral("FTPPASS"));
    KWBMySQL::gFTPUsuario = Texto(QStringLiteral("FTPUSER"));
    // Removes working files left in the program folder by an earlier run.
    for (const char* n : {"TMPCMD.CMD", "tmpcomandos.txt", "imagenesactuales.txt"}) {
        const QString r = carpetaPrograma() + QString::fromLatin1(n);
        if (AbreLectura(r)) QFile::remove(Paths::NativePath(r));
    }
    // The setting is relative to the program folder, so the global gets the full path while the
    // text field keeps the short form. A blank value is left blank instead of turning into the
    // program folder itself.
    if (!KWBMySQL::gRutaImagenesWeb.trimmed().isEmpty())
        KWBMySQL::gRutaImagenesWeb = carpetaPrograma() + KWBMySQL::gRutaImagenesWeb;
    if (!catalogo.trimmed().isEmpty()) lblTitulo = QStringLiteral("Publicar Catalogo Nro ") + catalogo.trimmed();
    // Loading ends here, so a box ticked from now on counts as the user's choice.
    Cargando = false;
    // The width with the scheduled task frame closed; cmdCrearTarea_Click widens the window to
    // 14745 and the close icon brings it back to this value.
    Width = 10245;
    TabSeleccionada = 0;
    cmdEditarCatalogoVisible = ModoLista;
    if (!catalogo.trimmed().isEmpty()) GeneraLink(false);
    refresca();
    // Last on purpose: publishing needs the fields, the globals and the link prepared above.
    if (Automatico) CmdPublicar_Click();
}

// ---- option boxes -------------------------------------------------------------------------------------------

void SubirWeb::chkCfgCatalogoWeb_Click()
{
    if (chkCfgCatalogoWeb.Value) {
        FrmCatalogoWebVisible = true;
        // The service is tested here because ObtenerIdBase falls back to the saved setting without
        // one, and a blank setting would fill the field with "0".
        if (Texto(QStringLiteral("IDBASE")).isEmpty() && servicios().obtenerIdBase)
            SetTexto(QStringLiteral("IDBASE"), QString::number(ObtenerIdBase()));
        if (Texto(QStringLiteral("CATALOGOS-RutaWeb")).isEmpty() && servicios().urlBaseKesaCore) {
            const QString base = UrlBaseKesaCore();
            const QString web = ObtenerIdWeb();
            const long id = ObtenerIdBase();
            // Joins the parts as base/web/id/, for example "base/abc/15/" for web id "abc" and
            // base id 15. The closing slash is part of the stored value.
            SetTexto(QStringLiteral("CATALOGOS-RutaWeb"), base + QLatin1Char('/') + web + QLatin1Char('/') +
                                                              QString::number(id) + QLatin1Char('/'));
        }
    } else {
        FrmCatalogoWebVisible = false;
    }
    AplicaModoCatalogoWeb();
    txtLink.clear();
    GeneraLink(false);
}

// The two are exclusive: with the web catalogue on, Frame4 shows and the publish controls hide,
// and the other way round.
void SubirWeb::AplicaModoCatalogoWeb()
{
    Frame4Visible = chkCfgCatalogoWeb.Value;
    PublicarVisible = !chkCfgCatalogoWeb.Value;
}

void SubirWeb::chkCfgServerKesa_Click()
{
    // SetCheck has already stored the new value, so the save at the end of this block records
    // CATALOGO_SERVER_KESA as "SI" along with the nine texts.
    if (chkCfgServerKesa.Value && !Cargando) {
        const auto& aj = AjustesPublicacion::Actuales();
        const QStringList valores = {aj.hostWebKesa + QStringLiteral("/catalogo"),
                                     QStringLiteral("catalogo/assets/images/"),
                                     aj.servidorMySQLKesa,
                                     QStringLiteral("kesagest_catalogo"),
                                     QStringLiteral("superadmin"),
                                     aj.claveMySQLKesa,
                                     QStringLiteral("3306"),
                                     aj.usuarioFTPKesa,
                                     aj.claveFTPKesa};
        const QStringList campos = CamposServidor();
        // Pairs by position: valores[0] goes to FTPSERVER, valores[6] to PUERTO and valores[8] to
        // FTPPASS. Both lists need the same length and order, or values land in the wrong fields.
        for (int i = 0; i < campos.size(); ++i) SetTexto(campos[i], valores[i]);
        CmdGuardar_Click();
    }
    // Runs after the save, and while loading too. Ticked means locked, so the value is inverted.
    enableControls(!chkCfgServerKesa.Value);
}

// Off set to true opens the nine server fields for editing and empties them; false locks and masks
// them but keeps their texts. Emptying them as the mask goes away keeps the preset passwords from
// showing in plain text. Nothing is saved here, so the cleared values reach the settings just when
// the user saves.
void SubirWeb::enableControls(bool Off)
{
    for (const QString& c : CamposServidor()) Campo_(c).Enabled = Off;
    for (const QString& c : CamposServidor()) {
        Campo& f = Campo_(c);
        if (Off) {
            f.Mascara = false;
            f.Text.clear();
        } else {
            f.Mascara = true;
        }
    }
}

// AplicaQrPredeterminado comes first because it may change chkQrPredeterminado, and the link is
// built after that.
void SubirWeb::chkCfgQrPredeterminado_Click()
{
    AplicaQrPredeterminado();
    GeneraLink(false);
}

void SubirWeb::chkQrPredeterminado_Click()
{
    GeneraLink(false);
}

// Whether the box on the publish page shows depends on the saved setting, not on the tick the user
// has just made: a new tick on chkCfgQrPredeterminado makes it appear once cmdGrabar_Click has
// saved it. Value is set directly, without SetCheck, so no handler runs and no extra link is
// generated.
void SubirWeb::AplicaQrPredeterminado()
{
    if (EsSi(Cfg(QStringLiteral("CATALOGOS-QR-USAR-PRED")))) {
        chkQrPredeterminado.Value = chkCfgQrPredeterminado.Value;
        chkQrPredeterminado.Visible = true;
    } else {
        chkQrPredeterminado.Value = false;
        chkQrPredeterminado.Visible = false;
    }
}

// The button's caption is the state: "Habilitar edicion" means the three fields are locked. Any
// other caption locks them again without a question. From the locked state, a cancelled, empty or
// wrong answer leaves caption and fields locked.
void SubirWeb::cmdEditar_Click()
{
    bool desbloquea = false;
    if (cmdEditarCaption.compare(QLatin1String("Habilitar edicion"), Qt::CaseInsensitive) != 0) {
        cmdEditarCaption = QStringLiteral("Habilitar edicion");
    } else {
        bool ok = false;
        const QString r = InputBox(QStringLiteral("Ingrese la clave para habilitar la edicion:"),
                                   QStringLiteral("Habilitar edicion"), QString(), &ok);
        if (ok && !r.isEmpty() &&
            r.compare(AjustesPublicacion::Actuales().claveEdicion, Qt::CaseInsensitive) == 0) {
            cmdEditarCaption = QStringLiteral("Bloquear edicion");
            desbloquea = true;
        }
    }
    // Applied on every path, so the fields follow desbloquea even when nothing was unlocked.
    for (const char* df : {"CATALOGOS-RutaWeb", "CAT_CodigoKesa", "IDBASE"}) Campo_(QString::fromLatin1(df)).Enabled = desbloquea;
}

// The index is ignored: whichever field loses the focus, the price class is saved. Neither
// CmdGuardar_Click nor cmdGrabar_Click writes this key, so an edit to that field is stored here.
void SubirWeb::TxtFields_LostFocus(int)
{
    GrabaCfg(QStringLiteral("VREL_ClasePr"), Texto(QStringLiteral("VREL_ClasePr")));
}

void SubirWeb::cmdCrearTarea_Click()
{
    frmTareaProgramadaVisible = true;
    Width = 14745;
    SetTexto(QStringLiteral("Nombre"), QStringLiteral("CATALOGO"));
}

void SubirWeb::Image1_Click(int Index)
{
    // Only the close icon (element 0, Tag "Cerrar") exists.
    if (Index == 0) {
        frmTareaProgramadaVisible = false;
        Width = 10245;
    }
}

void SubirWeb::Image1_MouseMove(int Index)
{
    ImagenMouse(Index);
    // Remembered so that Form_MouseMove can grey this one shape when the pointer leaves the icon
    // for the form.
    ImagenActiva = Index;
}

void SubirWeb::ImagenMouse(int Index)
{
    // Errors ignored: an index without a shape lights none and greys every one.
    for (size_t i = 0; i < Shape2Relleno.size(); ++i)
        Shape2Relleno[i] = static_cast<int>(i) == Index ? ColorCaraBoton : ColorReposo();
}

void SubirWeb::Form_MouseMove()
{
    // The range test covers the case where no icon has been touched yet or the index has no shape.
    if (ImagenActiva >= 0 && ImagenActiva < static_cast<int>(Shape2Relleno.size()))
        Shape2Relleno[static_cast<size_t>(ImagenActiva)] = ColorReposo();
}

// For catalogue 12 the parameter item reads "@ParametroAdicional=12|; ". The bar ends the number,
// the same form LeeModos cuts at. The whole text is handed over as one argument, so the spaces
// inside it do not split it.
QString SubirWeb::LineaEditorCatalogo() const
{
    const DB_Dll& db = Db();
    // The sibling receives the hand-over value as its password (it reads the stored one), never
    // the login password: a command line can be read by every user of the machine.
    return QStringLiteral("@server=") + db.gServidor + QStringLiteral("; @dbname=") + db.gDBName +
           QStringLiteral(";@usuario=") + db.gUsuario + QStringLiteral("; @Password=") + db.gDBName +
           QStringLiteral("; @ParametroAdicional=") + catalogo + QStringLiteral("|; ") +
           ModInicio::Ajustes().marcaLineaComando;
}

void SubirWeb::cmdEditarCatalogo_Click()
{
    ExtSistema s;
    s.EjecutaPrograma(carpetaPrograma() + QStringLiteral("Catalvo.exe"), {LineaEditorCatalogo()},
                      Paths::CarpetaPrograma());
}

void SubirWeb::cmdPublicarTodo_Click()
{
    // Set before the call so that it is already on when publishing starts; Form_Load turns it off
    // again.
    PublicarTodasImagenes = true;
    CmdPublicar_Click();
}

void SubirWeb::cmdSalir_Click()
{
    // The object closes nothing itself: it marks the state, and the callback lets the window act
    // on it.
    Cerrada = true;
    refresca();
}

// ---- settings save ------------------------------------------------------------------------------------------

void SubirWeb::CmdGuardar_Click()
{
    GrabaCfg(QStringLiteral("SHOPCART_SERVER"), Texto(QStringLiteral("FTPSERVER")));
    GrabaCfg(QStringLiteral("SHOPCART_USER"), Texto(QStringLiteral("FTPUSER")));
    // Never stored in clear.
    GrabaCfg(QStringLiteral("SHOPCART_PASS"), gExtUtil().Codifica(Texto(QStringLiteral("FTPPASS")).trimmed()));
    GrabaCfg(QStringLiteral("SHOPCART_CARPETAIMG"), Texto(QStringLiteral("RutaImagenes")));
    GrabaCfg(QStringLiteral("DIR_WEB_IMG"), Texto(QStringLiteral("DIR_WEB_IMG")));
    GrabaCfg(QStringLiteral("FTP_CODIGOCTA"), Texto(QStringLiteral("codigoKesa")).trimmed());
    GrabaCfg(QStringLiteral("CATALOGO_SERVER_KESA"), chkCfgServerKesa.Value ? QStringLiteral("SI") : QStringLiteral("NO"));
    GrabaCfg(QStringLiteral("EMAIL_DE"), txtcorreo.trimmed());
    KWBMySQL::gRutaImagenesWeb = carpetaPrograma() + Texto(QStringLiteral("RutaImagenes"));
    KWBMySQL::gFTPServidor = Texto(QStringLiteral("FTPSERVER"));
    KWBMySQL::gFTPClave = Texto(QStringLiteral("FTPPASS"));
    KWBMySQL::gFTPUsuario = Texto(QStringLiteral("FTPUSER"));

    RecordsetPtr rs;
    // Looks for a terminal row on the shop's port; a new one is inserted just when there is none.
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(PUERTO) = '3306' ORDER BY CODIGO "), rs);
    const bool hay = rs && rs->isOpen() && !rs->eof();
    if (rs) rs->close();
    if (!hay) {
        // The same free code is used for both the codigo and the Sucursal columns of the new row.
        const QString codigo = codigoSucursalTPV();
        const QString t = QStringLiteral("'");
        Db().EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO V_TA_TPV (Server, Dbname, Usuario, Password, Puerto, internet, codigo, Sucursal, "
                           "UNegocio, Descripcion) VALUES (") +
            DB_Dll::SQLValue(Texto(QStringLiteral("SERVER")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(Texto(QStringLiteral("DBNAME")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(Texto(QStringLiteral("USUARIO")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(Texto(QStringLiteral("PASSWORD")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(Texto(QStringLiteral("PUERTO")), t) + QStringLiteral(", 1, ") + DB_Dll::SQLValue(codigo, t) +
            QStringLiteral(", ") + DB_Dll::SQLValue(codigo, t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(ModCfgMasUsadas::gUNegocio, t) + QStringLiteral(", 'Tienda Catalogo')"));
        if (Db().FalloUltimaSentencia)
            MsgBox(QStringLiteral("No se pudo crear la terminal de la tienda: ") + Db().UltimoError.description(),
                   MsgBoxStyle::Critical, kAviso);
    }
    LblGrabado = kGrabado;
    refresca();
}

// Saves the web catalogue page. The settings are written first because AplicaQrPredeterminado
// reads CATALOGOS-QR-USAR-PRED back from the store, not from the box.
void SubirWeb::cmdGrabar_Click()
{
    GrabaCfg(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO"), Texto(QStringLiteral("CATALOGOS-NOMBRE-PUBLICO")).trimmed());
    GrabaCfg(QStringLiteral("CATALOGOS-RutaWeb"), Texto(QStringLiteral("CATALOGOS-RutaWeb")).trimmed());
    GrabaCfg(QStringLiteral("CATALOGOS-ConfigurarWeb"), chkCfgCatalogoWeb.Value ? QStringLiteral("SI") : QStringLiteral("NO"));
    GrabaCfg(QStringLiteral("CATALOGOS-QR-USAR-PRED"),
             chkCfgQrPredeterminado.Value ? QStringLiteral("SI") : QStringLiteral("NO"));
    GrabaCfg(QStringLiteral("FTP_CODIGOCTA"), Texto(QStringLiteral("CAT_CodigoKesa")).trimmed());
    GrabaCfg(QStringLiteral("KESACORE_IDBASE"), Texto(QStringLiteral("IDBASE")).trimmed());
    txtLink.clear();
    GeneraLink(false);
    LblGrabado = kGrabado;
    AplicaQrPredeterminado();
    refresca();
}

// Finds a free terminal code by counting down from 9999: if 9999 and 9998 are taken, the result is
// "9997". A query that yields no open recordset counts as free, which also ends the loop when the
// table cannot be read.
QString SubirWeb::codigoSucursalTPV() const
{
    QString codigo = QStringLiteral("9999");
    for (;;) {
        RecordsetPtr rs;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_TPV WHERE LTRIM(CODIGO)=") +
                                DB_Dll::SQLValue(codigo, QStringLiteral("'")),
                            rs);
        const bool libre = !rs || !rs->isOpen() || rs->eof();
        if (rs) rs->close();
        if (libre) return codigo;
        codigo = QString::number(static_cast<long long>(Numero(codigo)) - 1);
    }
}

// ---- scheduled task -----------------------------------------------------------------------------------------

namespace {

// A value inside a unit file's quoted command word: backslash, quote, "%" and "$" escaped, no line break.
QString ComillasUnidad(const QString& v)
{
    QString r;
    for (const QChar c : v) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) r += QLatin1Char('\\');
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            r += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('%')) {
            r += QStringLiteral("%%");
            continue;
        }
        if (c == QLatin1Char('$')) {
            r += QStringLiteral("$$");
            continue;
        }
        r += c;
    }
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// The task name as a unit name: letters, digits, "_", "-" and "." as they are, anything else as \xNN.
QString NombreUnidad(const QString& nombre)
{
    QString r;
    const QByteArray b = nombre.toUtf8();
    // Works on UTF-8 bytes, so a letter outside ASCII gives one escape per byte. "Lista 1" becomes
    // "Lista\x201.service": \x20 is the space and the 1 follows it. A slash becomes \x2f, so the
    // result stays a single file name, and a leading dot is escaped too, so the file is not
    // hidden.
    for (const char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '_' || c == '-' || (c == '.' && !r.isEmpty()))
            r += QLatin1Char(static_cast<char>(c));
        else
            r += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return r + QStringLiteral(".service");
}

// For the comment and Description lines of the unit: a line break there would begin a new line
// that systemd reads as a directive of its own. A CR LF pair becomes two spaces.
QString SinSaltos(const QString& v)
{
    return QString(v).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

// Builds the unit name, its text and the commands to install it, without touching the disk or
// running anything. CmdAceptar_Click does both with the result.
SubirWeb::TareaProgramada SubirWeb::ArmaTarea(const QString& nombre, const QString& parametros, const QString& usuario,
                                              const QString& carpetaPrograma, const QString& carpetaUnidades,
                                              const QDate& hoy)
{
    const DB_Dll& db = Db();
    TareaProgramada t;
    t.unidad = NombreUnidad(nombre);
    // The uploader's command line, as the suite passes it to a sibling: the password item carries
    // the hand-over value (the database name), never the login password.
    const QString argumentos = QStringLiteral(" @server=") + db.gServidor + QStringLiteral("; @dbname=") + db.gDBName +
                               QStringLiteral(";@usuario=") + db.gUsuario + QStringLiteral("; @Password=") + db.gDBName +
                               QStringLiteral("; @ParametroAdicional=") + parametros + QStringLiteral("|AUTOMATICO; ") +
                               ModInicio::Ajustes().marcaLineaComando + QStringLiteral("  ");
    // This name has to be one that Form_Load accepts, otherwise the parameter with AUTOMATICO
    // would not be read and nothing would be published.
    const QString programa = Paths::AgregaBarra(carpetaPrograma) + QStringLiteral("Zq_Sendor");
    // All the arguments form one quoted word after the program, so the program gets the line in
    // one piece, spaces and semicolons included. With Type=oneshot the start lasts as long as the
    // program runs, so TimeoutStartSec bounds the whole publication: a run is stopped after 72
    // hours.
    const QStringList lineas = {
        QStringLiteral("# Tarea programada: ") + SinSaltos(nombre),
        QStringLiteral("# Autor: KESA"),
        QStringLiteral("# Fecha: ") + hoy.toString(QStringLiteral("yyyy-MM-dd")),
        QStringLiteral("[Unit]"),
        QStringLiteral("Description=Publicar catalogo ") + SinSaltos(nombre),
        QStringLiteral("After=graphical-session.target"),
        QString(),
        QStringLiteral("[Service]"),
        // One start at a time: a start while one runs is not queued.
        QStringLiteral("Type=oneshot"),
        QStringLiteral("ExecStart=") + ComillasUnidad(programa) + QLatin1Char(' ') + ComillasUnidad(argumentos),
        QStringLiteral("WorkingDirectory=") + ComillasUnidad(Paths::NativePath(carpetaPrograma)),
        QStringLiteral("TimeoutStartSec=72h"),
        QStringLiteral("Nice=7"),
        QString(),
        QStringLiteral("[Install]"),
        // Started at each logon of the user, by the user's own service manager.
        QStringLiteral("WantedBy=default.target"),
        QStringLiteral("# Usuario: ") + SinSaltos(usuario),
    };
    t.documento = lineas.join(QLatin1Char('\n')) + QLatin1Char('\n');
    const QString destino = Paths::AgregaBarra(carpetaUnidades) + t.unidad;
    // The order counts. The old unit is disabled and stopped while its file is still the old one,
    // then the new file is copied, the manager rereads its units, and the new one is enabled. On a
    // first install there is nothing to disable; that command's failure does not stop the rest,
    // because EjecutarCmd ignores exit codes. Enabling without --now means the first run comes at
    // the next logon. The source name must match the document CmdAceptar_Click writes.
    t.comandos = {{QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("disable"), QStringLiteral("--now"),
                   t.unidad},
                  {QStringLiteral("install"), QStringLiteral("-D"), QStringLiteral("-m"), QStringLiteral("0644"),
                   Paths::AgregaBarra(carpetaPrograma) + QStringLiteral("CATALOGO.service"), destino},
                  {QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("daemon-reload")},
                  {QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("enable"), t.unidad}};
    return t;
}

// True means the command was started and has ended, not that it succeeded: the exit code is not
// looked at. False means an empty list or a program that did not start within five seconds, with
// the reason in ErrDevuelto for the latter. An installed executor takes over completely, empty
// lists included.
bool SubirWeb::EjecutarCmd(const QStringList& programaYArgumentos, QString& ErrDevuelto)
{
    if (ejecutor()) return ejecutor()(programaYArgumentos, ErrDevuelto);
    if (programaYArgumentos.isEmpty()) {
        ErrDevuelto.clear();
        return false;
    }
    QProcess p;
    p.start(programaYArgumentos.first(), programaYArgumentos.mid(1));
    if (!p.waitForStarted(5000)) {
        ErrDevuelto = QStringLiteral("No se pudo ejecutar ") + programaYArgumentos.first();
        return false;
    }
    // Waits in slices of 100 ms and lets the window handle its events in between. waitForFinished
    // also returns false for a process that has already ended, so the state test is what ends the
    // loop in that case.
    while (!p.waitForFinished(100)) {
        if (p.state() == QProcess::NotRunning) break;
        Cede();
    }
    return true;
}

// Installs the scheduled task: writes the unit text beside the program, logs the commands to
// TAREA.CMD, runs them in order, and removes the working copy once it is no longer needed. A step
// given up after an error leaves through StepAbandoned, so the steps after it are not run.
void SubirWeb::CmdAceptar_Click()
{
    const QString carpeta = carpetaPrograma();
    const QString documento = carpeta + QStringLiteral("CATALOGO.service");
    const QString cmd = carpeta + QStringLiteral("TAREA.CMD");
    const QString nombre = Texto(QStringLiteral("Nombre"));
    // The user units folder by the XDG rule: $XDG_CONFIG_HOME/systemd/user, or
    // ~/.config/systemd/user when the variable is unset or empty.
    QString unidades = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (unidades.isEmpty()) unidades = QDir::homePath() + QStringLiteral("/.config");
    unidades += QStringLiteral("/systemd/user");
    const ExtSistema sis;
    try {
        auto treat = [](const ProgramError& e) {
            return ModErrores::TratamientoErroresComun(e, 18, QStringLiteral("Aceptar"));
        };
        if (AbreLectura(documento)) QFile::remove(Paths::NativePath(documento));
        // Declared outside the step because the step fills it and the loops further down read its
        // commands.
        TareaProgramada t;
        RunTreatedStep(treat, [&] {
            // The Parametros field starts as "0", so an untouched form schedules "0|AUTOMATICO",
            // which LeeModos reads as catalogue "0".
            t = ArmaTarea(nombre, Texto(QStringLiteral("Parametros")), sis.UsuarioEquipo(), Paths::CarpetaPrograma(),
                          unidades, QDate::currentDate());
            // A failed write is thrown as ProgramError so that it goes through the same common
            // error treatment as the rest of the step.
            if (!EscribeTexto(documento, t.documento))
                throw ProgramError(75, QStringLiteral("No se pudo escribir ") + documento, QStringLiteral("Aceptar"));
        });
        // The commands run, one line each, kept beside the program for the operator to see.
        QStringList registro;
        for (const QStringList& c : t.comandos) {
            QStringList palabras;
            for (const QString& a : c) palabras << ComillasUnidad(a);
            registro << palabras.join(QLatin1Char(' '));
        }
        RunTreatedStep(treat, [&] {
            if (!EscribeTexto(cmd, registro.join(CRLF) + CRLF))
                throw ProgramError(75, QStringLiteral("No se pudo escribir ") + cmd, QStringLiteral("Aceptar"));
        });
        // Stops at the first command that cannot be started, since each one builds on those before
        // it.
        for (const QStringList& c : t.comandos) {
            QString error;
            if (!EjecutarCmd(c, error)) {
                MsgBox(error.isEmpty() ? QStringLiteral("No se pudo ejecutar la tarea.") : error);
                break;
            }
        }
        MsgBox(QStringLiteral("Proceso ejecutado. Por favor verifique desde el Programador de tareas la tarea ") + nombre);
        // By now the install command has had its turn to copy the document to the units folder.
        // TAREA.CMD is kept.
        QFile::remove(Paths::NativePath(documento));
    } catch (const StepAbandoned&) {
    }
}

// ---- upload script ------------------------------------------------------------------------------------------

QString SubirWeb::ComillasShell(const QString& valor)
{
    QString v = valor;
    v.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Returns the whole script as text and writes nothing. The folder, account and base also appear
// unquoted in the heading's "#" lines, where a line break would end the comment and leave the rest
// as a command. The caller therefore has to refuse such values first.
QString SubirWeb::TextoScriptImagenes(const QString& programa, const QDate& fecha, const QString& carpeta,
                                      const QString& cuenta, const QString& idBase, const QString& host,
                                      const QString& usuario)
{
    const QString F = carpeta;
    // Patterns in a shell case are case-sensitive, so each letter is given in both forms: 526.JPG
    // and 526.jpg both match.
    const QString extensiones = QStringLiteral("*.[jJ][pP][gG]|*.[jJ][pP][eE][gG]|*.[pP][nN][gG]|*.[wW][eE][bB][pP]|"
                                               "*.[bB][mM][pP]");
    QStringList l;
    // The script's first part: the saved values become defaults, up to three arguments replace
    // them, and it stops if the folder or curl is missing. One trailing slash is cut from the
    // folder before "/thumbs4" is added. cuenta_curl prints the account as a line of curl
    // configuration, with backslashes and quotes escaped because curl reads the value as a quoted
    // string: a"b is sent as a\"b.
    l << QStringLiteral("#!/bin/sh")
      << QStringLiteral("# Sube al FTP de KesaVek las imagenes de una carpeta local que esten")
      << QStringLiteral("# nombradas por codigo de articulo (ej: 526.jpg), a la carpeta")
      << QStringLiteral("# Clientes/IDCLIENTE/IDBASE/imagenes. Tambien sube la subcarpeta")
      << QStringLiteral("# \"thumbs4\" (miniaturas, mismo nombre de archivo que el original) a")
      << QStringLiteral("# Clientes/IDCLIENTE/IDBASE/thumbs4. Ignora cualquier archivo cuyo")
      << QStringLiteral("# nombre empiece con \"TMP_\" (fotos temporales sin relacionar a un")
      << QStringLiteral("# articulo).") << QStringLiteral("#")
      << QStringLiteral("# Usa curl, que sube en modo pasivo y funciona detras de la mayoria de")
      << QStringLiteral("# los routers/firewalls sin configurar nada.") << QStringLiteral("#")
      << QStringLiteral("# Generado automaticamente desde ") + programa + QStringLiteral(" el ") +
             fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", con los valores")
      << QStringLiteral("# configurados en ese momento:")
      << QStringLiteral("#   Carpeta:   ") + F + QStringLiteral("/  (y su subcarpeta thumbs4/)")
      << QStringLiteral("#   IDCLIENTE: ") + cuenta << QStringLiteral("#   IDBASE:    ") + idBase
      << QStringLiteral("#")
      << QStringLiteral("# Para usarlo con otro cliente o carpeta, los parametros pisan estos valores:")
      << QStringLiteral("#   sh subir_imagenes_articulos.sh \"/ruta/a/carpeta/imagenes\" IDCLIENTE IDBASE")
      << QStringLiteral("# La contrasena se toma de FTP_PASS o se pregunta una vez; no queda escrita.") << QString()
      << QStringLiteral("CARPETA_ORIGEN=") + ComillasShell(F) << QStringLiteral("IDCLIENTE=") + ComillasShell(cuenta)
      << QStringLiteral("IDBASE=") + ComillasShell(idBase) << QString()
      << QStringLiteral("[ -n \"$1\" ] && CARPETA_ORIGEN=$1") << QStringLiteral("[ -n \"$2\" ] && IDCLIENTE=$2")
      << QStringLiteral("[ -n \"$3\" ] && IDBASE=$3") << QString()
      << QStringLiteral("CARPETA_ORIGEN=${CARPETA_ORIGEN%/}")
      << QStringLiteral("CARPETA_THUMBS=$CARPETA_ORIGEN/thumbs4") << QString()
      << QStringLiteral("if [ ! -d \"$CARPETA_ORIGEN\" ]; then")
      << QStringLiteral("    echo \"No se encontro la carpeta: $CARPETA_ORIGEN\"") << QStringLiteral("    exit 1")
      << QStringLiteral("fi") << QString() << QStringLiteral("if ! command -v curl >/dev/null 2>&1; then")
      << QStringLiteral("    echo \"No se encontro curl en este equipo; instalelo (paquete curl).\"")
      << QStringLiteral("    exit 1") << QStringLiteral("fi") << QString()
      << QStringLiteral("FTP_HOST=") + ComillasShell(host) << QStringLiteral("FTP_USER=") + ComillasShell(usuario)
      // The password is never written here: taken from FTP_PASS, or asked once.
      << QStringLiteral("if [ -z \"${FTP_PASS:-}\" ]; then")
      << QStringLiteral("    printf 'Contrasena del FTP de imagenes: '")
      << QStringLiteral("    stty -echo 2>/dev/null") << QStringLiteral("    read -r FTP_PASS")
      << QStringLiteral("    stty echo 2>/dev/null") << QStringLiteral("    echo") << QStringLiteral("fi")
      << QStringLiteral("FTP_CARPETA_BASE=Clientes/$IDCLIENTE/$IDBASE") << QString()
      << QStringLiteral("echo ===============================================")
      << QStringLiteral("echo \"Subida de imagenes de articulos\"") << QStringLiteral("echo \"Cliente: $IDCLIENTE\"")
      << QStringLiteral("echo \"Base   : $IDBASE\"") << QStringLiteral("echo \"Origen : $CARPETA_ORIGEN\"")
      << QStringLiteral("echo \"Destino: ftp://$FTP_HOST/$FTP_CARPETA_BASE/\"")
      << QStringLiteral("echo ===============================================") << QStringLiteral("echo")
      << QString()
      // The account travels to curl on its standard input, never on its command line.
      << QStringLiteral("cuenta_curl() {")
      << QStringLiteral("    printf 'user = \"%s\"\\n' \"$(printf '%s:%s' \"$FTP_USER\" \"$FTP_PASS\" | sed 's/[\\\\\"]/\\\\&/g')\"")
      << QStringLiteral("}") << QString()
      << QStringLiteral("subir_carpeta() {") << QStringLiteral("    ORIGEN=$1") << QStringLiteral("    DESTINO=$2")
      << QStringLiteral("    ETIQUETA=$3") << QStringLiteral("    TOTAL=0") << QStringLiteral("    OMITIDOS=0");
    // These four lines are used twice in the script, in the loop that counts and in the loop that
    // uploads. Sharing them makes both loops pick the same files, so "Subiendo 3 de 10" matches
    // the announced total.
    const QString para = QStringLiteral("    for F in \"$ORIGEN\"/*; do");
    const QString caso = QStringLiteral("        [ -f \"$F\" ] || continue");
    const QString filtro = QStringLiteral("        case \"$F\" in ") + extensiones + QStringLiteral(") ;; *) continue ;; esac");
    // Strips everything up to the last slash: /fotos/526.jpg becomes 526.jpg, the name the TMP_
    // test and the messages need.
    const QString base = QStringLiteral("        BASE=${F##*/}");
    // With 526.jpg, TMP_1.jpg and nota.txt in the folder, the filter drops nota.txt, the count
    // gives TOTAL=1 and OMITIDOS=1, and the upload shows "1 de 1". The address ends in a slash, so
    // curl keeps the local file name, and --ftp-create-dirs makes missing folders on the server. A
    // failed file is counted and the loop goes on. The thumbs4 folder goes through the same
    // function when it exists.
    l << para << caso << filtro << base << QStringLiteral("        case \"$BASE\" in")
      << QStringLiteral("            [Tt][Mm][Pp]_*) OMITIDOS=$((OMITIDOS + 1)) ;;")
      << QStringLiteral("            *) TOTAL=$((TOTAL + 1)) ;;") << QStringLiteral("        esac")
      << QStringLiteral("    done") << QString() << QStringLiteral("    echo \"--- Subiendo $ETIQUETA ---\"")
      << QStringLiteral("    echo \"Archivos a subir: $TOTAL (omitidos TMP_: $OMITIDOS)\"") << QString()
      << QStringLiteral("    if [ \"$TOTAL\" -eq 0 ]; then")
      << QStringLiteral("        echo \"No hay archivos para subir en esta carpeta.\"") << QStringLiteral("        return 0")
      << QStringLiteral("    fi") << QString() << QStringLiteral("    SUBIDOS=0") << QStringLiteral("    ERRORES=0")
      << QStringLiteral("    ACTUAL=0") << QString() << para << caso << filtro << base
      << QStringLiteral("        case \"$BASE\" in") << QStringLiteral("            [Tt][Mm][Pp]_*) continue ;;")
      << QStringLiteral("        esac") << QStringLiteral("        ACTUAL=$((ACTUAL + 1))")
      << QStringLiteral("        echo \"Subiendo $ACTUAL de $TOTAL: $BASE\"")
      << QStringLiteral("        if cuenta_curl | curl -K - -s -S --ftp-create-dirs -T \"$F\" "
                        "\"ftp://$FTP_HOST/$DESTINO/\"; then")
      << QStringLiteral("            SUBIDOS=$((SUBIDOS + 1))") << QStringLiteral("        else")
      << QStringLiteral("            echo \"    ERROR subiendo $BASE\"") << QStringLiteral("            ERRORES=$((ERRORES + 1))")
      << QStringLiteral("        fi") << QStringLiteral("    done") << QString()
      << QStringLiteral("    echo \"Subidos correctamente: $SUBIDOS | Con error: $ERRORES\"") << QStringLiteral("}")
      << QString()
      << QStringLiteral("subir_carpeta \"$CARPETA_ORIGEN\" \"$FTP_CARPETA_BASE/imagenes\" \"originales\"")
      << QStringLiteral("echo") << QString() << QStringLiteral("if [ -d \"$CARPETA_THUMBS\" ]; then")
      << QStringLiteral("    subir_carpeta \"$CARPETA_THUMBS\" \"$FTP_CARPETA_BASE/thumbs4\" \"miniaturas (thumbs4)\"")
      << QStringLiteral("else") << QStringLiteral("    echo \"No se encontro la carpeta de miniaturas: $CARPETA_THUMBS\"")
      << QStringLiteral("    echo \"Se omite la subida de thumbs4.\"") << QStringLiteral("fi") << QString()
      << QStringLiteral("exit 0");
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void SubirWeb::cmdGenerarScriptImagenes_Click()
{
    // Account and base come from the saved settings, not from the text fields, so changes on the
    // form count once they have been saved.
    const QString cuenta = Cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    const QString idBase = Cfg(QStringLiteral("KESACORE_IDBASE")).trimmed();
    if (cuenta.isEmpty() || idBase.isEmpty()) {
        MsgBox(QStringLiteral("Debe completar 'Codigo Kesa' e 'Id Base' antes de generar el script."),
               MsgBoxStyle::Exclamation, kAviso);
        return;
    }
    QString F = ModImagenesArticulo::RutaAbsolutaImagenes(Cfg(QStringLiteral("SHOPCART_CARPETAIMG")));
    // The script and its heading add their own slash after the folder, so one at the end is
    // removed.
    if (F.endsWith(QLatin1Char('\\')) || F.endsWith(QLatin1Char('/'))) F.chop(1);
    // The values are quoted for the shell; codes, host and user must still be what they say (a code
    // names a folder of the server, the host a host and its port), and no value may hold a line break.
    static const QRegularExpression codigo(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    static const QRegularExpression carpetaMala(QStringLiteral("[\\r\\n]"));
    // The name must begin and end with a letter or digit, and a port of one to five digits may
    // follow: "servidor:2121" passes, while "-servidor" or "servidor/x" does not.
    static const QRegularExpression servidor(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    // A colon is not allowed, because the script sends user and password to curl joined by one,
    // and curl splits them at the first colon.
    static const QRegularExpression cuentaFtp(QStringLiteral("^[A-Za-z0-9._@+-]+$"));
    const auto& aj = AjustesPublicacion::Actuales();
    // An empty host or user fails its pattern as well, so no script is written without them.
    if (!codigo.match(cuenta).hasMatch() || !codigo.match(idBase).hasMatch() || F.contains(carpetaMala)
        || !servidor.match(aj.hostImagenesCatalogo).hasMatch() || !cuentaFtp.match(aj.usuarioImagenesCatalogo).hasMatch()) {
        MsgBox(QStringLiteral("El codigo, la base o la carpeta configurados tienen caracteres que no pueden ir en el "
                              "script."),
               MsgBoxStyle::Exclamation, kAviso);
        return;
    }
    const QString ruta = carpetaPrograma() + QStringLiteral("subir_imagenes_articulos.sh");
    try {
        RunTreatedStep(
            [](const ProgramError& e) {
                return ModErrores::TratamientoErroresComun(e, 18, QStringLiteral("cmdGenerarScriptImagenes_Click"));
            },
            [&] {
                const QString texto = TextoScriptImagenes(ModGlobal::NombreEjecutable(), ModFechas::FechaServidor().date(),
                                                          F, cuenta, idBase, aj.hostImagenesCatalogo,
                                                          aj.usuarioImagenesCatalogo);
                // UTF-8, executable by its owner: the shell runs it as it stands.
                QSaveFile f(Paths::NativePath(ruta));
                // The tests run in this order and stop at the first failure. The permissions come
                // after commit because until then the new content is not under its final name. If
                // opening, writing or committing fails, an earlier script stays as it was.
                if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit()
                    || !QFile::setPermissions(Paths::NativePath(ruta), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                           | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                                           | QFileDevice::ExeGroup))
                    throw ProgramError(75, QStringLiteral("No se pudo escribir ") + ruta,
                                       QStringLiteral("cmdGenerarScriptImagenes_Click"));
            });
    } catch (const StepAbandoned&) {
        // Leaves before the success message, as the error treatment has already dealt with the
        // failure.
        return;
    }
    MsgBox(QStringLiteral("Script generado correctamente:") + CRLF + Paths::NativePath(ruta), MsgBoxStyle::Information,
           QStringLiteral("Generar Script"));
}
