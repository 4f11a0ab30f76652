#include "UtilVek.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "Conversions.h"
#include "ModErrores.h"
#include "ModUtilVekBar.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"
#include "UtilVekIconos.h"

namespace {

constexpr double kAnchoCaja = 840; // design width of the item boxes
constexpr int kSinValor = 32767;   // "not stored" marker of the gap names

struct Paleta {
    long normal, active, bar;
};
constexpr Paleta kPaletas[5] = {
    {RGBColor(96, 138, 204), RGBColor(20, 78, 170), RGBColor(170, 205, 245)},
    {RGBColor(42, 42, 42), RGBColor(59, 59, 59), RGBColor(204, 204, 204)},
    {RGBColor(160, 155, 135), RGBColor(130, 125, 105), RGBColor(70, 70, 70)},
    {RGBColor(135, 133, 150), RGBColor(105, 103, 125), RGBColor(35, 75, 150)},
    {RGBColor(122, 122, 122), RGBColor(88, 88, 88), RGBColor(212, 212, 212)},
};

// The standard set: key, caption, tooltip.
struct Estandar {
    const char* key;
    const char* caption;
    const char* tooltip;
};
const Estandar kEstandar[19] = {
    // Each tooltip names the key that presses the button (KeyAnalisis).
    {"NUEVO", "Nuevo", "Crear nuevo (F3)"},
    // Deleting shows its key: F10 is one a hand finds by accident.
    {"BORRAR", "Borrar F10", "Borrar actual (F10)"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones (F4)"},
    {"CONSULTAR", "Consultar", "Consultar (F5)"},
    {"PLANILLA", "Planilla", "Abrir planilla (F6)"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso (Esc)"},
    {"GRABAR", "Grabar", "Grabar cambios (F2)"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

// The keys whose flags are stored with the host form, in their order; CONSULTAR is read as
// "Consultar" and written as "consultar".
struct ClaveGuardada {
    const char* key;
    const char* leida;
    const char* escrita;
};
const ClaveGuardada kClavesGuardadas[23] = {
    {"NUEVO", "Nuevo", "Nuevo"},         {"BORRAR", "Borrar", "Borrar"},
    {"REPORTE", "Reporte", "Reporte"},   {"CONSULTAR", "Consultar", "consultar"},
    {"PLANILLA", "Planilla", "Planilla"}, {"CANCELAR", "Cancelar", "Cancelar"},
    {"GRABAR", "Grabar", "Grabar"},      {"CERRAR", "Cerrar", "Cerrar"},
    {"CLIENTE", "Cliente", "Cliente"},   {"PEDIDO", "Pedido", "Pedido"},
    {"REMITO", "Remito", "Remito"},      {"CAJERO", "Cajero", "Cajero"},
    {"CAJA", "Caja", "Caja"},            {"UNIDADNEGOCIO", "UnidadNegocio", "UnidadNegocio"},
    {"IMPORTAR", "Importar", "Importar"}, {"PROCESARIA", "ProcesarIA", "ProcesarIA"},
    {"PANTALLA", "Pantalla", "Pantalla"}, {"IMPRESORA", "Impresora", "Impresora"},
    {"COMPARTIR", "Compartir", "Compartir"}, {"AJUSTES", "Ajustes", "Ajustes"},
    {"CAMBIAR", "Cambiar", "Cambiar"},   {"CHANGE", "Change", "Change"},
    {"CAUS", "Caus", "Caus"},
};

QString Up(const QString& s) { return s.trimmed().toUpper(); }

double PixelsToTwips(double px) { return px * UtilVek::kTwipsPorPixel; }
int TwipsToPixels(double tw) { return int(std::lround(tw / UtilVek::kTwipsPorPixel)); }
QRectF APixeles(const QRectF& r)
{
    const double f = UtilVek::kTwipsPorPixel;
    return QRectF(r.x() / f, r.y() / f, r.width() / f, r.height() / f);
}

QString Sep() { return QString(QDir::separator()); }
QString Sub(const char* rel) { return Paths::NativePath(QString::fromLatin1(rel)); }

bool FolderExists(const QString& folder)
{
    if (folder.trimmed().isEmpty()) return false;
    return QFileInfo(Paths::NativePath(folder)).isDir();
}

QString ModuleFolder()
{
    if (!QCoreApplication::instance()) return QString();
    const QString d = QCoreApplication::applicationDirPath();
    return d.isEmpty() ? QString() : ModUtilVekBar::AgregarBarraFinal(QDir::toNativeSeparators(d));
}

QString ProgramFolder() { return ModUtilVekBar::AgregarBarraFinal(Paths::CarpetaPrograma()); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation, defaults and persistence

UtilVek::UtilVek(QWidget* parent) : QWidget(parent)
{
    BeginUpdate();
    Initialize();
    InitProperties();
    EndUpdate();
}

UtilVek::UtilVek(QWidget* parent, const std::function<void(UtilVek&)>& ajustes) : QWidget(parent)
{
    BeginUpdate();
    Initialize();
    InitProperties();
    if (ajustes) ajustes(*this);
    EndUpdate();
}

UtilVek::UtilVek(const PropertyBag& bag, QWidget* parent) : QWidget(parent)
{
    BeginUpdate();
    Initialize();
    ReadProperties(bag);
    EndUpdate();
}

UtilVek::~UtilVek() { ReleaseCaches(); }

void UtilVek::Initialize()
{
    setObjectName(QStringLiteral("UtilVek1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(int(9585 / kTwipsPorPixel), int(4830 / kTwipsPorPixel));

    // Element 0 of each part as designed.
    UtilVekElemento e0;
    QFont f = font();
    f.setPointSizeF(8.25);
    e0.TextoFont = f;
    QFont fb(QStringLiteral("MS Sans Serif"));
    fb.setPointSizeF(8.25);
    e0.BadgeFont = fb;
    m_elementos.push_back(e0);

    EnsureCapacity(18);
    // The item boxes carry the pictures of the standard keys, so the base icons are not empty.
    for (int i = 0; i <= 18 && i <= LoadedElements(); ++i)
        m_elementos[size_t(i)].CajaImagen = QString::fromLatin1(kEstandar[i].key);
    EnsureControls(0);
    CaptureBaseIcons();
    ApplyCaptionFont();
    RecalcularDisposicion();
}

void UtilVek::InitProperties()
{
    EnsureCapacity(18);
    m_itemHeight = 520;
    m_itemGap = 0;
    m_topOffset = 10;
    m_horizontalStartPad = 120;
    m_horizontalGap = 120;
    m_groupGap = 0;
    m_groupBreakAfterTag.clear();
    m_iconPx = 42;
    m_iconSize = PixelsToTwips(42);
    m_showCaptions = true;
    m_soloTitulo = false;
    m_horizontal = false;
    m_autoOrientacion = true;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    m_styleNumber = NormalizeStyle(StyleFromContext());
    ApplyColorStyle(m_styleNumber);
    m_imageFolder.clear();
    m_debugMode = false;
    m_estiloVSCode = false;
    m_barEnabled = true;
    m_impresoraCheckable = true;
    m_impresoraChecked = false;
    m_compartirCheckable = false;
    m_compartirChecked = false;
    LoadDefaultItems();
}

void UtilVek::ReadProperties(const PropertyBag& bag)
{
    auto rd = [&](const char* name, const QVariant& def) { return bag.ReadProperty(QString::fromLatin1(name), def); };
    BeginUpdate();
    m_barEnabled = rd("Enabled", true).toBool();
    bool sc = rd("ShowCaptions", true).toBool();
    m_soloTitulo = rd("SoloTitulo", false).toBool();
    sc = rd("MostrarTitulo", sc).toBool();
    m_showCaptions = rd("ConTitulo", sc).toBool();
    const bool hz = rd("Horizontal", false).toBool();
    m_horizontal = rd("ModoHorizontal", hz).toBool();
    m_autoOrientacion = rd("AutoOrientacion", true).toBool();
    m_itemHeight = rd("ItemHeight", 520).toDouble();

    const double g = rd("ItemGap", 30).toDouble();
    double b = rd("ButtonGap", kSinValor).toDouble();
    if (b == kSinValor) b = rd("SeparacionBotones", kSinValor).toDouble();
    m_itemGap = (b != kSinValor) ? b : (g == 30 ? 0 : g);
    m_itemGap = std::max(m_itemGap, -300.0);

    const double top = rd("TopBotones", 10).toDouble();
    m_topOffset = rd("TopOffset", top).toDouble();
    m_horizontalStartPad = std::max(rd("HorizontalStartPad", 120).toDouble(), -300.0);
    m_horizontalGap = std::max(rd("HorizontalGap", 120).toDouble(), -300.0);
    m_groupGap = rd("GroupGap", 0).toDouble();
    const QString gb = rd("GroupBreakTag", QString()).toString();
    m_groupBreakAfterTag = Up(rd("GroupBreakAfterTag", gb).toString());

    m_iconSize = rd("IconSize", 480).toDouble();
    int px = rd("IconPx", TwipsToPixels(m_iconSize)).toInt();
    px = rd("TamanoIcono", px).toInt();
    m_iconPx = px < 1 ? 42 : px;
    m_iconSize = PixelsToTwips(m_iconPx);

    m_styleNumber = NormalizeStyle(StyleFromContext());
    ApplyColorStyle(m_styleNumber);

    QString sistema = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), QStringLiteral("KesaGestion"),
                                            QStringLiteral("PathSistema"), Paths::CarpetaPrograma())
                          .trimmed();
    if (sistema.isEmpty()) sistema = Paths::CarpetaPrograma();
    m_imageFolder = ModUtilVekBar::AgregarBarraFinal(Paths::NativePath(sistema)) + QStringLiteral("img_menu") + Sep();

    m_contextUserName = rd("ContextUserName", QString()).toString();
    m_contextDbName = rd("ContextDbName", QString()).toString();
    m_debugMode = rd("DebugMode", false).toBool();
    m_estiloVSCode = rd("EstiloVSCode", false).toBool();
    m_impresoraCheckable = rd("ImpresoraCheckable", true).toBool();
    m_impresoraChecked = rd("ImpresoraChecked", false).toBool();
    m_compartirCheckable = rd("CompartirCheckable", false).toBool();
    m_compartirChecked = rd("CompartirChecked", false).toBool();
    if (m_estiloVSCode) AplicarEstiloVSCode(m_showCaptions, m_iconPx);
    ReadAllItemFlags(bag);
    RecalcularDisposicion();
    EndUpdate();
    RefreshIcons();
}

void UtilVek::WriteProperties(PropertyBag& bag) const
{
    auto wr = [&](const char* name, const QVariant& v, const QVariant& def) {
        bag.WriteProperty(QString::fromLatin1(name), v, def);
    };
    wr("Enabled", m_barEnabled, true);
    wr("ShowCaptions", m_showCaptions, true);
    wr("SoloTitulo", m_soloTitulo, false);
    wr("MostrarTitulo", m_showCaptions, true);
    wr("ConTitulo", m_showCaptions, true);
    wr("Horizontal", m_horizontal, false);
    wr("ModoHorizontal", m_horizontal, false);
    wr("AutoOrientacion", m_autoOrientacion, true);
    wr("ItemHeight", m_itemHeight, 520.0);
    wr("ItemGap", m_itemGap, 0.0);
    wr("ButtonGap", m_itemGap, 0.0);
    wr("SeparacionBotones", m_itemGap, 0.0);
    wr("TopOffset", m_topOffset, 10.0);
    wr("TopBotones", m_topOffset, 10.0);
    wr("HorizontalStartPad", m_horizontalStartPad, 120.0);
    wr("HorizontalGap", m_horizontalGap, 120.0);
    wr("GroupGap", m_groupGap, 0.0);
    wr("GroupBreakAfterTag", m_groupBreakAfterTag, QString());
    wr("GroupBreakTag", m_groupBreakAfterTag, QString());
    wr("IconSize", m_iconSize, 480.0);
    wr("IconPx", m_iconPx, 32);
    wr("TamanoIcono", m_iconPx, 32);
    wr("Estilo", m_styleNumber, 2);
    wr("Theme", m_styleNumber, 2);
    wr("NormalBackColor", qlonglong(m_normalBackColor), qlonglong(RGBColor(52, 52, 52)));
    wr("ActiveBackColor", qlonglong(m_activeBackColor), qlonglong(RGBColor(64, 64, 64)));
    wr("ActiveBarColor", qlonglong(m_activeBarColor), qlonglong(RGBColor(255, 255, 255)));
    wr("ImageFolder", m_imageFolder, QString());
    wr("ContextUserName", m_contextUserName, QString());
    wr("ContextDbName", m_contextDbName, QString());
    wr("DebugMode", m_debugMode, false);
    wr("EstiloVSCode", m_estiloVSCode, false);
    wr("ImpresoraCheckable", m_impresoraCheckable, true);
    wr("ImpresoraChecked", m_impresoraChecked, false);
    wr("CompartirCheckable", m_compartirCheckable, false);
    wr("CompartirChecked", m_compartirChecked, false);
    WriteAllItemFlags(bag);
}

void UtilVek::ReadAllItemFlags(const PropertyBag& bag)
{
    EnsureDefaults();
    for (const auto& k : kClavesGuardadas) {
        const QString key = QString::fromLatin1(k.key);
        const QString p = QString::fromLatin1(k.leida);
        SetItemEnabled(key, bag.ReadProperty(p + QStringLiteral("Enabled"), ItemEnabled(key)).toBool());
        SetItemVisible(key, bag.ReadProperty(p + QStringLiteral("Visible"), ItemVisible(key)).toBool());
    }
}

void UtilVek::WriteAllItemFlags(PropertyBag& bag) const
{
    for (const auto& k : kClavesGuardadas) {
        const QString key = QString::fromLatin1(k.key);
        const QString p = QString::fromLatin1(k.escrita);
        bag.WriteProperty(p + QStringLiteral("Enabled"), ItemEnabled(key));
        bag.WriteProperty(p + QStringLiteral("Visible"), ItemVisible(key));
    }
}

void UtilVek::ActualizarBotones()
{
    RunIgnoringErrors({[this] { ApplyCaptionFont(); }, [this] { RefreshIcons(); }, [this] { RecalcularDisposicion(); }});
}

// ---------------------------------------------------------------------------------------------
// Properties

#define UTILVEK_PAR_IMPL(Nombre, Clave)                                                               \
    QVariant UtilVek::Nombre##Enabled() { return GetEnabledVariant(QStringLiteral(Clave)); }          \
    void UtilVek::set##Nombre##Enabled(const QVariant& zValue)                                        \
    {                                                                                                 \
        SetEnabledVariant(QStringLiteral(Clave), zValue, QStringLiteral(#Nombre "Enabled"));          \
    }                                                                                                 \
    QVariant UtilVek::Nombre##Visible() { return GetVisibleVariant(QStringLiteral(Clave)); }          \
    void UtilVek::set##Nombre##Visible(const QVariant& zValue)                                        \
    {                                                                                                 \
        SetVisibleVariant(QStringLiteral(Clave), zValue, QStringLiteral(#Nombre "Visible"));          \
    }
UTILVEK_PAR_IMPL(Nuevo, "NUEVO")
UTILVEK_PAR_IMPL(Borrar, "BORRAR")
UTILVEK_PAR_IMPL(Reporte, "REPORTE")
UTILVEK_PAR_IMPL(Consulta, "CONSULTAR")
UTILVEK_PAR_IMPL(consultar, "CONSULTAR")
UTILVEK_PAR_IMPL(Planilla, "PLANILLA")
UTILVEK_PAR_IMPL(Cancelar, "CANCELAR")
UTILVEK_PAR_IMPL(Grabar, "GRABAR")
UTILVEK_PAR_IMPL(Cerrar, "CERRAR")
UTILVEK_PAR_IMPL(Cliente, "CLIENTE")
UTILVEK_PAR_IMPL(Pedido, "PEDIDO")
UTILVEK_PAR_IMPL(Remito, "REMITO")
UTILVEK_PAR_IMPL(Cajero, "CAJERO")
UTILVEK_PAR_IMPL(Caja, "CAJA")
UTILVEK_PAR_IMPL(UnidadNegocio, "UNIDADNEGOCIO")
UTILVEK_PAR_IMPL(Importar, "IMPORTAR")
UTILVEK_PAR_IMPL(ProcesarIA, "PROCESARIA")
UTILVEK_PAR_IMPL(Pantalla, "PANTALLA")
UTILVEK_PAR_IMPL(Impresora, "IMPRESORA")
UTILVEK_PAR_IMPL(Compartir, "COMPARTIR")
UTILVEK_PAR_IMPL(Ajustes, "AJUSTES")
UTILVEK_PAR_IMPL(Cambiar, "CAMBIAR")
UTILVEK_PAR_IMPL(Change, "CHANGE")
UTILVEK_PAR_IMPL(Caus, "CAUS")
#undef UTILVEK_PAR_IMPL

void UtilVek::setGroupGap(double zValue)
{
    m_groupGap = std::max(zValue, 0.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupGap"));
}

void UtilVek::setGroupBreakAfterTag(const QString& zValue)
{
    m_groupBreakAfterTag = Up(zValue);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupBreakAfterTag"));
}

void UtilVek::setGroupBreakTag(const QString& zValue)
{
    m_groupBreakAfterTag = Up(zValue);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("GroupBreakTag"));
}

void UtilVek::setSoloTitulo(bool zValue)
{
    m_soloTitulo = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("SoloTitulo"));
}

void UtilVek::setShowCaptions(bool zValue)
{
    m_showCaptions = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ShowCaptions"));
}

void UtilVek::setMostrarTitulo(bool zValue)
{
    m_showCaptions = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("MostrarTitulo"));
}

void UtilVek::setConTitulo(const QVariant& zValue)
{
    m_showCaptions = zValue.toBool();
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ConTitulo"));
}

void UtilVek::setHorizontal(bool zValue)
{
    m_horizontal = zValue;
    m_autoOrientacion = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("Horizontal"));
}

void UtilVek::setModoHorizontal(bool zValue)
{
    m_horizontal = zValue;
    m_autoOrientacion = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ModoHorizontal"));
}

void UtilVek::setAutoOrientacion(bool zValue)
{
    m_autoOrientacion = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("AutoOrientacion"));
}

void UtilVek::setBarEnabled(const QVariant& zValue)
{
    m_barEnabled = zValue.toBool();
    if (!m_barEnabled) m_hoverIndex = -1;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void UtilVek::setItemHeight(double zValue)
{
    m_itemHeight = std::max(zValue, 480.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ItemHeight"));
}

void UtilVek::setItemGap(double zValue)
{
    m_itemGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ItemGap"));
}

void UtilVek::setButtonGap(double zValue)
{
    m_itemGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ButtonGap"));
}

void UtilVek::setSeparacionBotones(double zValue)
{
    setButtonGap(zValue);
    emit PropertyChanged(QStringLiteral("SeparacionBotones"));
}

void UtilVek::setTopOffset(double zValue)
{
    m_topOffset = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("TopOffset"));
}

void UtilVek::setTopBotones(double zValue)
{
    setTopOffset(zValue);
    emit PropertyChanged(QStringLiteral("TopBotones"));
}

void UtilVek::setHorizontalStartPad(double zValue)
{
    m_horizontalStartPad = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("HorizontalStartPad"));
}

void UtilVek::setHorizontalGap(double zValue)
{
    m_horizontalGap = std::max(zValue, -300.0);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("HorizontalGap"));
}

void UtilVek::setIconSize(double zValue)
{
    if (zValue <= 0) return;
    m_iconSize = zValue;
    const int px = int(Rt::Round(zValue / kTwipsPorPixel));
    m_iconPx = px > 0 ? px : 42;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("IconSize"));
}

void UtilVek::setIconPx(int zValue)
{
    m_iconPx = zValue <= 0 ? 42 : zValue;
    m_iconSize = PixelsToTwips(m_iconPx);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("IconPx"));
}

void UtilVek::setTamanoIcono(int zValue)
{
    setIconPx(zValue);
    emit PropertyChanged(QStringLiteral("TamanoIcono"));
}

void UtilVek::setImageFolder(const QString& zValue)
{
    LoadIconsFromFolder(zValue);
    emit PropertyChanged(QStringLiteral("ImageFolder"));
}

void UtilVek::setDebugMode(bool zValue)
{
    m_debugMode = zValue;
    emit PropertyChanged(QStringLiteral("DebugMode"));
}

void UtilVek::setContextUserName(const QString& zValue)
{
    m_contextUserName = zValue.trimmed();
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    emit PropertyChanged(QStringLiteral("ContextUserName"));
}

void UtilVek::setContextDbName(const QString& zValue)
{
    m_contextDbName = zValue.trimmed();
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    emit PropertyChanged(QStringLiteral("ContextDbName"));
}

void UtilVek::setEstiloVSCode(bool zValue)
{
    m_estiloVSCode = zValue;
    if (zValue) AplicarEstiloVSCode(m_showCaptions, m_iconPx);
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("EstiloVSCode"));
}

void UtilVek::setEstilo(int zValue)
{
    ApplyColorStyle(NormalizeStyle(zValue));
    emit PropertyChanged(QStringLiteral("Estilo"));
}

void UtilVek::setTheme(int)
{
    // The bar follows the style of its user and database, whatever number the form passes.
    ApplyColorStyle(NormalizeStyle(StyleFromContext()));
    emit PropertyChanged(QStringLiteral("Theme"));
}

void UtilVek::setNormalBackColor(long zValue)
{
    m_normalBackColor = zValue;
    m_backColor = BarBackColor();
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("NormalBackColor"));
}

void UtilVek::setActiveBackColor(long zValue)
{
    m_activeBackColor = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ActiveBackColor"));
}

void UtilVek::setActiveBarColor(long zValue)
{
    m_activeBarColor = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ActiveBarColor"));
}

void UtilVek::setImpresoraCheckable(bool zValue)
{
    m_impresoraCheckable = zValue;
    if (!zValue) m_impresoraChecked = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ImpresoraCheckable"));
}

void UtilVek::setImpresoraChecked(bool zValue)
{
    if (!m_impresoraCheckable) return;
    m_impresoraChecked = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("ImpresoraChecked"));
}

void UtilVek::setCompartirCheckable(bool zValue)
{
    m_compartirCheckable = zValue;
    if (!zValue) m_compartirChecked = false;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("CompartirCheckable"));
}

void UtilVek::setCompartirChecked(bool zValue)
{
    if (!m_compartirCheckable) return;
    m_compartirChecked = zValue;
    RecalcularDisposicion();
    emit PropertyChanged(QStringLiteral("CompartirChecked"));
}

// ---------------------------------------------------------------------------------------------
// Colour styles

int UtilVek::ClampByte(int v) { return v < 0 ? 0 : (v >= 256 ? 255 : v); }

long UtilVek::ShadeColor(long c, int d)
{
    const int r = int(c % 256), g = int((c / 256) % 256), b = int((c / 65536) % 256);
    return RGBColor(ClampByte(r + d), ClampByte(g + d), ClampByte(b + d));
}

bool UtilVek::IsLightColor(long c)
{
    const int r = int(c % 256), g = int((c / 256) % 256), b = int((c / 65536) % 256);
    return (299 * r + 587 * g + 114 * b) / 1000 >= 205;
}

QColor UtilVek::ToQColor(long c) { return QColor(int(c % 256), int((c / 256) % 256), int((c / 65536) % 256)); }

int UtilVek::NormalizeStyle(int n) { return (n >= 1 && n <= 5) ? n : 2; }

int UtilVek::StyleFromContext() const
{
    return NormalizeStyle(ModUtilVekBar::LeerEstiloBarra(m_contextUserName, m_contextDbName));
}

long UtilVek::StyleNormalColor() const { return kPaletas[NormalizeStyle(m_styleNumber) - 1].normal; }
long UtilVek::StyleActiveColor() const { return kPaletas[NormalizeStyle(m_styleNumber) - 1].active; }

long UtilVek::BarBackColor() const
{
    if (m_soloTitulo && IsLightColor(m_normalBackColor)) return StyleNormalColor();
    return m_normalBackColor;
}

long UtilVek::HighlightBackColor() const
{
    if (m_soloTitulo) {
        if (IsLightColor(m_normalBackColor) || IsLightColor(m_activeBackColor)) return StyleActiveColor();
        return m_activeBackColor;
    }
    return m_normalBackColor;
}

long UtilVek::SeparatorColor() const { return ShadeColor(BarBackColor(), 28); }

void UtilVek::ApplyColorStyle(int nStyle)
{
    m_styleNumber = NormalizeStyle(nStyle);
    const Paleta& p = kPaletas[m_styleNumber - 1];
    m_normalBackColor = p.normal;
    m_activeBackColor = p.active;
    m_activeBarColor = p.bar;
    m_backColor = BarBackColor();
    RecalcularDisposicion();
}

void UtilVek::AplicarEstiloVSCode(bool MostrarTitulos, int /*TamIconoPx*/)
{
    m_estiloVSCode = true;
    m_horizontal = false;
    m_showCaptions = MostrarTitulos;
    m_iconPx = 42;
    m_iconSize = PixelsToTwips(42);
    m_itemHeight = MostrarTitulos ? 520 : 600;
    m_itemGap = 0;
    m_normalBackColor = RGBColor(52, 52, 52);
    m_activeBackColor = RGBColor(74, 74, 74);
    m_activeBarColor = RGBColor(255, 255, 255);
    RecalcularDisposicion();
}

// ---------------------------------------------------------------------------------------------
// Layout engine

void UtilVek::BeginUpdate()
{
    if (m_updateDepth >= 32767) throw ProgramError(ErrNumber::Overflow, QStringLiteral("Overflow"), QStringLiteral("UtilVek"));
    ++m_updateDepth;
}

void UtilVek::EndUpdate()
{
    if (m_updateDepth > 0) --m_updateDepth;
    if (m_updateDepth == 0 && m_layoutPending) {
        m_layoutPending = false;
        RecalcularDisposicion();
    }
}

void UtilVek::EnsureCapacity(int n)
{
    if (n < 0) return;
    if (m_items.empty()) {
        m_items.resize(size_t(std::max(n, 18) + 1));
        EnsureControls(n);
        for (int i = 0; i <= ItemCapacity(); ++i) ClearItemSlot(i);
        return;
    }
    const int anterior = ItemCapacity();
    if (n <= anterior) return;
    int cap = anterior;
    while (cap < n) cap = cap * 2 + 1;
    m_items.resize(size_t(cap + 1));
    EnsureControls(n);
    for (int i = anterior + 1; i <= cap; ++i) ClearItemSlot(i);
}

void UtilVek::EnsureControls(int n)
{
    if (n < 0) n = 18;
    if (n < LoadedElements()) return;
    while (LoadedElements() < n) m_elementos.push_back(m_elementos.front());
    for (int i = 0; i <= n; ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        e.CajaVisible = false;
        e.CajaBorde = false;
        e.BarraVisible = false;
        e.TextoWrap = false;
        e.TextoVisible = false;
        e.BadgeVisible = false;
        e.IconoVisible = false;
    }
    if (m_captionFontSize <= 0) m_captionFontSize = m_elementos.front().TextoFont.pointSizeF();
    if (m_captionAlignment == 0) m_captionAlignment = m_elementos.front().TextoAlineacion;
}

void UtilVek::ClearItemSlot(int i)
{
    if (i < 0 || i > ItemCapacity()) return;
    m_items[size_t(i)] = BarItem();
}

int UtilVek::VisibleItemCount() const
{
    int n = 0;
    for (int i = 0; i < m_itemCount; ++i)
        if (m_items[size_t(i)].Visible) ++n;
    return n;
}

bool UtilVek::ShowsIcon(int i) const
{
    if (i < 0 || i >= m_itemCount) return false;
    return m_items[size_t(i)].HasIcon || BaseIconIndex(m_items[size_t(i)].Tag) >= 0;
}

bool UtilVek::ItemCheckableAt(int i) const
{
    if (i < 0 || i >= m_itemCount) return false;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA")) return m_impresoraCheckable;
    if (k == QLatin1String("COMPARTIR")) return m_compartirCheckable;
    return m_items[size_t(i)].Checkable;
}

bool UtilVek::ItemCheckedAt(int i) const
{
    if (i < 0 || i >= m_itemCount) return false;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA")) return m_impresoraChecked;
    if (k == QLatin1String("COMPARTIR")) return m_compartirChecked;
    return m_items[size_t(i)].Checked;
}

void UtilVek::SetItemCheckedAt(int i, bool value)
{
    if (i < 0 || i >= m_itemCount) return;
    const QString k = Up(m_items[size_t(i)].Tag);
    if (k == QLatin1String("IMPRESORA"))
        m_impresoraChecked = value;
    else if (k == QLatin1String("COMPARTIR"))
        m_compartirChecked = value;
    else
        m_items[size_t(i)].Checked = value;
}

static void OcultarElemento(UtilVekElemento& e)
{
    e.CajaVisible = false;
    e.BarraVisible = false;
    e.TextoVisible = false;
    e.BadgeVisible = false;
    e.IconoVisible = false;
}

void UtilVek::RecalcularDisposicion()
{
    if (m_updateDepth >= 1) {
        m_layoutPending = true;
        return;
    }
    m_backColor = BarBackColor();
    m_banda = QRectF();
    if (m_soloTitulo) {
        LayoutTitleOnly();
        update();
        return;
    }
    const double w = kAnchoCaja;
    double h = m_itemHeight;
    if (h <= 0) h = m_elementos.front().Caja.height();
    if (h <= 0) h = 480;

    const double iw = InnerWidth(), ih = InnerHeight();
    const bool horiz = m_autoOrientacion ? (iw >= ih) : m_horizontal;
    m_ultimaHorizontal = horiz;
    m_bandaColor = SeparatorColor();
    if (horiz && ih > 975) m_banda = QRectF(0, 975, iw, ih - 975);
    if (!horiz && iw > 1020) m_banda = QRectF(1020, 0, iw - 1020, ih);

    double x = m_horizontalStartPad;
    const double top = m_topOffset - 60;
    double y = m_topOffset + 80;
    double paso;
    if (m_showCaptions) {
        const int n = VisibleItemCount();
        double s = 20;
        if (n > 1) {
            const double espacio = (ih - 60 - (m_topOffset + 80) - n * h - n * 400) / (n - 1);
            if (espacio < s) s = espacio;
            if (s < 0) s = 0;
        }
        paso = h + 400 + s + m_itemGap;
    } else {
        paso = h + m_itemGap;
    }

    for (int i = 0; i <= LoadedElements(); ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        if (i < m_itemCount && m_items[size_t(i)].Visible) {
            const QRectF r = horiz ? QRectF(x, top, w, h) : QRectF(120, y, w, h);
            e.Caja = r;
            e.Barra = QRectF(r.x(), r.y(), 60, r.height());
            PaintItemColors(i);
            PlaceItemParts(i);
            if (horiz)
                x += w + m_horizontalGap + m_itemGap;
            else
                y += paso;
            if (m_groupGap > 0 && !m_groupBreakAfterTag.isEmpty() && Up(m_items[size_t(i)].Tag) == m_groupBreakAfterTag) {
                if (horiz)
                    x += m_groupGap;
                else
                    y += m_groupGap;
            }
        } else {
            OcultarElemento(e);
        }
    }
    update();
}

double UtilVek::CaptionWidth(int i) const
{
    QFont f = m_elementos[size_t(i)].TextoFont;
    if (m_captionFontSize > 0) f.setPointSizeF(m_captionFontSize);
    return QFontMetricsF(f).horizontalAdvance(m_items[size_t(i)].Caption.trimmed()) * kTwipsPorPixel;
}

double UtilVek::TitleChipWidth(int i) const
{
    const UtilVekElemento& e = m_elementos[size_t(i)];
    const double ancho = QFontMetricsF(e.TextoFont).horizontalAdvance(m_items[size_t(i)].Caption.trimmed()) * kTwipsPorPixel;
    return std::max(ancho + 420, 780.0);
}

void UtilVek::LayoutTitleOnly()
{
    const double g = std::max(m_itemGap + 90, 15.0);
    double c = m_itemHeight / 2;
    if (c <= 0) c = 300;
    c = std::clamp(c, 255.0, 420.0);
    const double L = std::max(InnerWidth() - 90, 690.0);
    double x = 90, y = 45;
    for (int i = 0; i <= LoadedElements(); ++i) {
        UtilVekElemento& e = m_elementos[size_t(i)];
        if (i < m_itemCount && m_items[size_t(i)].Visible) {
            PaintItemColors(i);
            const double cw = std::min(TitleChipWidth(i), L - 90);
            if (x > 90 && x + cw > L) {
                x = 90;
                y += c + 30;
            }
            e.Caja = QRectF(x, y, cw, c);
            e.Texto = QRectF(x, y, cw, c);
            e.TextoWrap = false;
            e.TextoCaption = FitCaption(i, m_items[size_t(i)].Caption, cw - 30).replace(QLatin1Char(' '), QChar(160));
            e.TextoVisible = true;
            e.BarraVisible = false;
            e.BadgeVisible = false;
            e.CajaVisible = false;
            x += cw + g;
        } else {
            OcultarElemento(e);
        }
        e.IconoVisible = false;
    }
}

void UtilVek::PlaceTitleCaption(int i)
{
    UtilVekElemento& e = m_elementos[size_t(i)];
    e.TextoWrap = false;
    e.TextoCaption = FitCaption(i, m_items[size_t(i)].Caption, e.Texto.width() - 30).replace(QLatin1Char(' '), QChar(160));
    e.TextoVisible = m_items[size_t(i)].Visible;
    e.BarraVisible = false;
    e.BadgeVisible = false;
    e.CajaVisible = false;
    e.IconoVisible = false;
}

void UtilVek::RepaintItem(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items[size_t(i)].Visible) return;
    if (m_updateDepth >= 1) {
        m_layoutPending = true;
        return;
    }
    PaintItemColors(i);
    PlaceItemParts(i);
    update();
}

void UtilVek::PaintItemColors(int i)
{
    const BarItem& it = m_items[size_t(i)];
    UtilVekElemento& e = m_elementos[size_t(i)];
    bool active = (i == m_activeIndex), hovered = (i == m_hoverIndex);
    const bool enabled = it.Enabled && m_barEnabled;
    const bool iconShown = m_soloTitulo ? false : ShowsIcon(i);
    if (ItemCheckableAt(i)) active = hovered = false;

    long b = (active || hovered) ? HighlightBackColor() : BarBackColor();
    if (m_styleNumber == 5) {
        if (active)
            b = ShadeColor(BarBackColor(), -20);
        else if (hovered)
            b = BarBackColor();
    }
    if (!enabled) b = ShadeColor(BarBackColor(), -6);

    e.CajaColor = b;
    e.CajaCapa = NuevaCapa(e.Caja, b);
    e.BarraColor = m_activeBarColor;
    e.BarraVisible = false;
    e.ToolTip = it.ToolTip;

    e.TextoOpaco = true;
    e.TextoFondo = b;
    if (m_captionFontSize <= 0) m_captionFontSize = m_elementos.front().TextoFont.pointSizeF();
    e.TextoFont.setPointSizeF(m_captionFontSize);
    e.TextoAlineacion = m_captionAlignment;
    if (enabled)
        e.TextoColor = active ? RGBColor(250, 250, 250) : RGBColor(255, 255, 255);
    else
        e.TextoColor = m_soloTitulo ? RGBColor(155, 155, 155) : RGBColor(138, 138, 138);
    e.TextoFont.setBold(false);
    e.TextoFont.setItalic(false);
    if (!iconShown) {
        e.TextoFont.setPointSizeF(m_captionFontSize + 2);
        e.TextoAlineacion = 2;
    }

    if (it.Badge >= 100)
        e.BadgeTexto = QStringLiteral("99+");
    else if (it.Badge >= 1)
        e.BadgeTexto = QString::number(it.Badge);
    else
        e.BadgeTexto.clear();
    if (!it.Attention) {
        e.BadgeFondo = RGBColor(0, 120, 215);
        QFont fb(QStringLiteral("MS Sans Serif"));
        fb.setPointSizeF(8.25);
        e.BadgeFont = fb;
        e.Badge.setSize(QSizeF(240, 225));
    } else if (it.Badge > 0) {
        e.BadgeFondo = it.AttentionColor;
        e.Badge.setSize(QSizeF(240, 225));
    }

    e.CajaVisible = it.Visible;
    e.CajaEnabled = enabled;
    e.CajaBorde = !iconShown;
    e.BadgeEnabled = enabled;
    e.BadgeColor = enabled ? RGBColor(255, 255, 255) : RGBColor(120, 120, 120);
    e.IconoColor = b;
    e.IconoEnabled = enabled;
    if (m_soloTitulo) {
        e.CajaVisible = false;
        e.IconoVisible = false;
        e.BarraVisible = false;
    } else {
        // The drawn icons of the standard keys count as the item's icon when it has no file.
        e.IconoVisible = it.Visible && iconShown;
    }
}

void UtilVek::PlaceItemParts(int i)
{
    if (m_soloTitulo) {
        PlaceTitleCaption(i);
        return;
    }
    const BarItem& it = m_items[size_t(i)];
    UtilVekElemento& e = m_elementos[size_t(i)];
    const QRectF r = e.Caja;
    const double ch = std::max(QFontMetricsF(e.TextoFont).height() * kTwipsPorPixel + 45, 400.0);
    const bool conIcono = ShowsIcon(i);
    if (conIcono) {
        // Across, a caption a little wider than its box (one that names its key) takes the gaps
        // beside it before it is cut.
        double extra = 0;
        if (m_ultimaHorizontal) extra = std::clamp(CaptionWidth(i) + 20 - r.width(), 0.0, m_horizontalGap + m_itemGap);
        e.Texto = QRectF(r.x() - extra / 2, r.y() + r.height() + 10, r.width() + extra, ch);
        e.TextoWrap = false;
        // Still too wide: a size a little smaller before it is cut.
        const auto ancho = [&] { return QFontMetricsF(e.TextoFont).horizontalAdvance(it.Caption.trimmed()) * kTwipsPorPixel; };
        for (double tam = e.TextoFont.pointSizeF(), minimo = tam * 0.8; tam > minimo && ancho() > e.Texto.width() - 20;) {
            tam -= 0.5;
            e.TextoFont.setPointSizeF(tam);
        }
        e.TextoCaption = FitCaption(i, it.Caption, e.Texto.width() - 20).replace(QLatin1Char(' '), QChar(160));
        e.TextoVisible = m_showCaptions;
    } else {
        e.Texto = r;
        e.TextoWrap = true;
        e.TextoAlineacion = 2;
        // Without an icon the caption fills the box on the lines it needs: only a word wider than
        // the box is cut, never the caption to its first line.
        QStringList palabras = it.Caption.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& p : palabras)
            p = FitCaption(i, p, e.Texto.width() - 20);
        e.TextoCaption = palabras.join(QLatin1Char(' '));
        e.TextoVisible = true;
    }
    e.Barra = QRectF(r.x() - 80, r.y(), 60, e.Texto.y() + e.Texto.height() - r.y());
    e.Badge = QRectF(r.x() + r.width() - 315, r.y() + 75, 240, 225);
    e.BadgeVisible = it.Badge > 0;
    e.Icono = r;
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    if (it.HasIcon)
        DrawItemIcon(i);
    else if (conIcono)
        DrawBaseIcon(i);
    DrawCheckBox(i, e.CajaColor);
    DrawAttentionDot(i, e.CajaColor);
}

QString UtilVek::FitCaption(int i, const QString& text, double maxWidth) const
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (t.isEmpty()) return QString();
    const QFontMetricsF fm(m_elementos[size_t(i)].TextoFont);
    auto ancho = [&](const QString& s) { return fm.horizontalAdvance(s) * kTwipsPorPixel; };
    if (ancho(t) <= maxWidth) return t;
    for (int n = int(t.size()); n >= 1; --n) {
        const QString c = t.left(n) + QStringLiteral("...");
        if (ancho(c) <= maxWidth) return c;
    }
    return QStringLiteral("...");
}

void UtilVek::ApplyCaptionFont()
{
    try {
        const QString seccion = ModUtilVekBar::UsuarioContexto().toUpper() + QLatin1Char('_') +
                                ModUtilVekBar::BaseContexto().toUpper() + QStringLiteral("Font");
        QString nombre = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), seccion,
                                               QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                             .trimmed();
        if (nombre.isEmpty()) nombre = QStringLiteral("Segoe UI");
        for (auto& e : m_elementos) e.TextoFont.setFamily(nombre);
    } catch (const ProgramError&) {
    }
}

void UtilVek::SetHover(int i)
{
    if (!m_barEnabled || i < -1 || i >= m_itemCount) i = -1;
    if (i == m_hoverIndex) return;
    const int anterior = m_hoverIndex;
    m_hoverIndex = i;
    RepaintItem(anterior);
    RepaintItem(i);
}

void UtilVek::ClickItem(int i)
{
    if (!m_barEnabled || i < 0 || i >= m_itemCount) return;
    const BarItem& it = m_items[size_t(i)];
    if (!it.Visible || !it.Enabled) return;
    const QString key = Up(it.Tag);
    if (ItemCheckableAt(i)) {
        const bool nuevo = !ItemCheckedAt(i);
        SetItemCheckedAt(i, nuevo);
        emit CheckClick(key, nuevo);
    }
    const int anterior = m_activeIndex;
    m_activeIndex = i;
    if (anterior != i) RepaintItem(anterior);
    RepaintItem(i);
    try {
        emit click(key);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        // A command that failed must not look done: the operator sees why.
        ProgramError err = ToProgramError(std::current_exception(), objectName());
        ModErrores::TratamientoErroresComun(err, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical,
                                            objectName() + QStringLiteral("_click"));
    }
}

// ---------------------------------------------------------------------------------------------
// Item operations and dispatch

int UtilVek::FindItem(const QString& key) const
{
    const QString k = Up(key);
    if (k.isEmpty()) return -1;
    for (int i = 0; i < m_itemCount; ++i)
        if (m_items[size_t(i)].Tag.toUpper() == k) return i;
    return -1;
}

bool UtilVek::ItemAvailable(const QString& key) const
{
    const int i = FindItem(key);
    return i >= 0 && m_items[size_t(i)].Visible && m_items[size_t(i)].Enabled;
}

void UtilVek::ClearItems()
{
    for (int i = 0; i <= ItemCapacity(); ++i) ClearItemSlot(i);
    m_itemCount = 0;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable)
{
    if (BTag.trimmed().isEmpty()) return false;
    int i = FindItem(BTag);
    const bool nuevo = i < 0;
    if (nuevo) {
        EnsureCapacity(m_itemCount);
        i = m_itemCount;
        ++m_itemCount;
        EnsureControls(i);
    }
    BarItem& it = m_items[size_t(i)];
    it.Tag = BTag.trimmed();
    ApplyBaseIcon(i, it.Tag);
    it.Caption = BCaption;
    it.ToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    it.Visible = true;
    if (nuevo) it.Enabled = true;
    const QString f = ResolveImageFolder();
    const QString k = Up(it.Tag);
    it.IconFile = IconFileName(f, k);
    it.IconFileOver = IconVariantFileName(f, k, QStringLiteral("over"));
    it.IconFileDis = IconVariantFileName(f, k, QStringLiteral("dis"));
    LoadItemIcon(i);
    RecalcularDisposicion();
    SetItemCheckable(it.Tag, bCheckable);
    return true;
}

bool UtilVek::SetItemIcon(const QString&, const QString&) { return false; }

void UtilVek::SetItemBadge(const QString& BTag, long nCount)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    m_items[size_t(i)].Badge = nCount < 0 ? 0 : nCount;
    RepaintItem(i);
}

void UtilVek::SetItemAttention(const QString& BTag, bool bAttention, long nColor)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    m_items[size_t(i)].Attention = bAttention;
    if (nColor != -1) m_items[size_t(i)].AttentionColor = nColor;
    if (m_items[size_t(i)].Visible) {
        PlaceItemParts(i);
        update();
    }
}

bool UtilVek::ItemAttention(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Attention;
}

void UtilVek::SetItemVisible(const QString& BTag, bool bVisible)
{
    const int i = FindItem(BTag);
    if (i < 0 || m_items[size_t(i)].Visible == bVisible) return;
    m_items[size_t(i)].Visible = bVisible;
    if (bVisible)
        RefreshItemIcon(i);
    else if (m_activeIndex == i)
        m_activeIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::ItemVisible(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Visible;
}

void UtilVek::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int i = FindItem(BTag);
    if (i < 0 || m_items[size_t(i)].Enabled == bEnabled) return;
    m_items[size_t(i)].Enabled = bEnabled;
    if (!bEnabled) {
        if (m_activeIndex == i) m_activeIndex = -1;
        if (m_hoverIndex == i) m_hoverIndex = -1;
    }
    RepaintItem(i);
}

bool UtilVek::ItemEnabled(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && m_items[size_t(i)].Enabled;
}

void UtilVek::SetActive(const QString& BTag)
{
    const int i = FindItem(BTag);
    if (i < 0 || !m_items[size_t(i)].Visible || !m_items[size_t(i)].Enabled) return;
    m_activeIndex = i;
    RecalcularDisposicion();
}

void UtilVek::KeyAnalisis(int& KeyCode)
{
    QString key;
    switch (KeyCode) {
    case 27: key = QStringLiteral("CANCELAR"); break;
    case 113: key = QStringLiteral("GRABAR"); break;
    case 114: key = QStringLiteral("NUEVO"); break;
    case 115: key = QStringLiteral("REPORTE"); break;
    case 116: key = QStringLiteral("CONSULTAR"); break;
    case 117: key = QStringLiteral("PLANILLA"); break;
    case 121: key = QStringLiteral("BORRAR"); break;
    default: return;
    }
    if (!ItemAvailable(key)) {
        if (key == QLatin1String("CANCELAR") && ItemAvailable(QStringLiteral("CERRAR")))
            key = QStringLiteral("CERRAR");
        else
            return;
    }
    emit click(key);
}

int UtilVek::VirtualKey(int qtKey)
{
    if (qtKey == Qt::Key_Escape) return 27;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return 13;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    return 0;
}

void UtilVek::LoadVSCodeSample()
{
    ClearItems();
    AddItem(QStringLiteral("FILES"), QStringLiteral("Files"), QStringLiteral("Explorador"));
    AddItem(QStringLiteral("SEARCH"), QStringLiteral("Search"), QStringLiteral("Busqueda"));
    AddItem(QStringLiteral("GIT"), QStringLiteral("Source"), QStringLiteral("Control de codigo"));
    AddItem(QStringLiteral("RUN"), QStringLiteral("Run"), QStringLiteral("Run y debug"));
    AddItem(QStringLiteral("EXT"), QStringLiteral("Ext"), QStringLiteral("Extensiones"));
    AddItem(QStringLiteral("AI"), QStringLiteral("AI"), QStringLiteral("Asistente"));
}

void UtilVek::EnsureDefaults()
{
    if (m_itemCount <= 0) LoadDefaultItems();
}

QVariant UtilVek::GetEnabledVariant(const QString& key)
{
    EnsureDefaults();
    return ItemEnabled(key);
}

void UtilVek::SetEnabledVariant(const QString& key, const QVariant& value, const QString& name)
{
    EnsureDefaults();
    SetItemEnabled(key, value.toBool());
    emit PropertyChanged(name);
}

QVariant UtilVek::GetVisibleVariant(const QString& key)
{
    EnsureDefaults();
    return ItemVisible(key);
}

void UtilVek::SetVisibleVariant(const QString& key, const QVariant& value, const QString& name)
{
    EnsureDefaults();
    SetItemVisible(key, value.toBool());
    emit PropertyChanged(name);
}

void UtilVek::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    const int i = FindItem(BTag);
    if (i < 0) return;
    const QString k = Up(BTag);
    if (k == QLatin1String("IMPRESORA")) {
        m_impresoraCheckable = bCheckable;
        if (!bCheckable) m_impresoraChecked = false;
    } else if (k == QLatin1String("COMPARTIR")) {
        m_compartirCheckable = bCheckable;
        if (!bCheckable) m_compartirChecked = false;
    } else {
        m_items[size_t(i)].Checkable = bCheckable;
        if (!bCheckable) m_items[size_t(i)].Checked = false;
    }
    RepaintItem(i);
}

bool UtilVek::ItemCheckable(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && ItemCheckableAt(i);
}

void UtilVek::SetItemChecked(const QString& BTag, bool bChecked)
{
    const int i = FindItem(BTag);
    if (i < 0 || !ItemCheckableAt(i)) return;
    SetItemCheckedAt(i, bChecked);
    RepaintItem(i);
}

bool UtilVek::ItemChecked(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && ItemCheckedAt(i);
}

// ---------------------------------------------------------------------------------------------
// Standard item sets

bool UtilVek::IsDefaultVisibleKey(const QString& key)
{
    static const QStringList visibles = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"};
    return visibles.contains(Up(key));
}

int UtilVek::BaseIconIndex(const QString& key)
{
    const QString k = Up(key);
    for (int i = 0; i < 19; ++i)
        if (k == QLatin1String(kEstandar[i].key)) return i;
    if (k == QLatin1String("CAJA")) return 11;
    if (k == QLatin1String("UNIDAD DE NEGOCIO") || k == QLatin1String("CAMBIAR") || k == QLatin1String("CHANGE")) return 12;
    if (k == QLatin1String("PROCESAR IA") || k == QLatin1String("PROCESAR CON IA") || k == QLatin1String("PROCESAR CON I.A."))
        return 14;
    return -1;
}

void UtilVek::LoadDefaultItems()
{
    ClearItems();
    for (const auto& s : kEstandar)
        AddDefaultItem(QString::fromLatin1(s.key), QString::fromLatin1(s.caption), QString::fromLatin1(s.tooltip));
    m_activeIndex = -1;
    RecalcularDisposicion();
}

void UtilVek::AddDefaultItem(const QString& key, const QString& caption, const QString& tooltip)
{
    EnsureCapacity(m_itemCount);
    const int i = m_itemCount;
    ++m_itemCount;
    EnsureControls(i);
    UtilVekElemento& e = m_elementos[size_t(i)];
    const QString tag = e.CajaTag.trimmed();
    BarItem& it = m_items[size_t(i)];
    it.Tag = key;
    it.Caption = tag.isEmpty() ? caption : tag;
    it.ToolTip = tooltip;
    it.Visible = IsDefaultVisibleKey(key);
    it.Enabled = true;
    it.Badge = 0;
    e.CajaTag = caption;
}

void UtilVek::LoadDefaultItemsReportes()
{
    static const int filas[5] = {15, 16, 3, 17, 7};
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    for (int i = 0; i <= ItemCapacity(); ++i) {
        ClearItemSlot(i);
        if (i > 4) continue;
        EnsureControls(i);
        const Estandar& s = kEstandar[filas[i]];
        BarItem& it = m_items[size_t(i)];
        it.Tag = QString::fromLatin1(s.key);
        it.Caption = QString::fromLatin1(s.caption);
        it.ToolTip = QString::fromLatin1(s.tooltip);
        it.Visible = true;
        it.Enabled = true;
        it.Badge = 0;
        m_elementos[size_t(i)].CajaImagen = m_baseIcons[size_t(filas[i])];
        m_elementos[size_t(i)].CajaTag = it.Caption;
    }
    m_itemCount = 5;
    m_activeIndex = -1;
    m_hoverIndex = -1;
    RecalcularDisposicion();
}

void UtilVek::CaptureBaseIcons()
{
    if (m_baseIconsCaptured) return;
    for (int i = 0; i < 19; ++i) m_baseIcons[size_t(i)] = i <= LoadedElements() ? m_elementos[size_t(i)].CajaImagen : QString();
    m_baseIconsCaptured = true;
}

void UtilVek::ApplyBaseIcon(int i, const QString& key)
{
    if (i < 0 || i > ItemCapacity()) return;
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    const int b = BaseIconIndex(key);
    if (b >= 0 && i <= LoadedElements()) m_elementos[size_t(i)].CajaImagen = m_baseIcons[size_t(b)];
}

// ---------------------------------------------------------------------------------------------
// Icon loading

void UtilVek::LoadIconsFromFolder(const QString& zFolder)
{
    const QString f = zFolder.trimmed();
    m_imageFolder = f.isEmpty() ? QString() : ModUtilVekBar::AgregarBarraFinal(f);
    RefreshIcons();
}

QString UtilVek::ResolveImageFolder() const
{
    if (!m_imageFolder.isEmpty() && FolderExists(m_imageFolder)) return ModUtilVekBar::AgregarBarraFinal(m_imageFolder);
    const QString subs[3] = {Sub("img_menu"), Sub("imagenes/img_menu"), Sub("images/img_menu")};
    const QString M = ModuleFolder();
    for (const QString& s : subs)
        if (FolderExists(M + s)) return M + s + Sep();
    if (!M.isEmpty() && FolderExists(M)) return M;
    const QString A = ProgramFolder();
    for (const QString& s : subs)
        if (FolderExists(A + s)) return A + s + Sep();
    if (FolderExists(A)) return A;
    return A + Sub("img_menu") + Sep();
}

QString UtilVek::FallbackIconFolders() const
{
    if (m_fallbackFoldersFixed) return m_fallbackFolders;
    QString A, M, S;
    RunIgnoringErrors({[&] { A = ProgramFolder(); }, [&] { M = ModuleFolder(); },
                       [&] {
                           S = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), QStringLiteral("KesaGestion"),
                                                     QStringLiteral("PathSistema"), QString())
                                   .trimmed();
                       }});
    QString list;
    AddFallbackFolder(list, A + Sub("img_menu") + Sep());
    if (!M.isEmpty()) AddFallbackFolder(list, M + Sub("img_menu") + Sep());
    if (!S.isEmpty()) AddFallbackFolder(list, ModUtilVekBar::AgregarBarraFinal(Paths::NativePath(S)) + Sub("img_menu") + Sep());
    AddFallbackFolder(list, A + Sub("imagenes/img_menu") + Sep());
    if (!M.isEmpty()) AddFallbackFolder(list, M + Sub("imagenes/img_menu") + Sep());
    m_fallbackFolders = list;
    m_fallbackFoldersFixed = !M.isEmpty();
    return list;
}

void UtilVek::AddFallbackFolder(QString& list, const QString& folder) const
{
    if (folder.trimmed().isEmpty()) return;
    // Kept as written: on this system names are case sensitive, so the list compares as given.
    if ((QLatin1Char('|') + list).contains(QLatin1Char('|') + folder + QLatin1Char('|'))) return;
    if (FolderExists(folder)) list += folder + QLatin1Char('|');
}

QString UtilVek::FindIconFile(const QString& folder, const QString& fileName) const
{
    if (!folder.trimmed().isEmpty()) {
        const QString p = ExistingFile(folder + fileName);
        if (!p.isEmpty()) return p;
    }
    const QStringList entries = FallbackIconFolders().split(QLatin1Char('|'));
    for (const QString& e : entries) {
        if (e.trimmed().isEmpty() || e.toLower() == folder.toLower()) continue;
        const QString p = ExistingFile(e + fileName);
        if (!p.isEmpty()) return p;
    }
    return QString();
}

QString UtilVek::IconFileName(const QString& folder, const QString& key) const
{
    if (key.trimmed().isEmpty()) return QString();
    // PNG first; icon and bitmap files of the same name are taken when no PNG exists.
    for (const char* ext : {".png", ".ico", ".bmp"}) {
        const QString p = FindIconFile(folder, key + QLatin1String(ext));
        if (!p.isEmpty()) return p;
    }
    return QString();
}

QString UtilVek::IconVariantFileName(const QString& folder, const QString& key, const QString& variant) const
{
    if (key.trimmed().isEmpty() || variant.trimmed().isEmpty()) return QString();
    for (const char* ext : {".png", ".ico", ".bmp"}) {
        const QString p = FindIconFile(folder, key + QLatin1Char('_') + variant.toLower() + QLatin1String(ext));
        if (!p.isEmpty()) return p;
    }
    return QString();
}

QString UtilVek::ExistingFile(const QString& path) const
{
    if (path.trimmed().isEmpty()) return QString();
    const QString clave = QStringLiteral("k") + path.toLower();
    auto it = m_fileExistsCache.constFind(clave);
    if (it != m_fileExistsCache.constEnd()) return *it;
    QString real;
    const QFileInfo fi(Paths::NativePath(path));
    bool found = false;
    const QString p = Paths::FindFileNoCase(fi.path(), fi.fileName(), &found);
    if (found) {
        const QFileInfo f2(p);
        if (f2.isFile() && !f2.isHidden()) real = p;
    }
    m_fileExistsCache.insert(clave, real);
    return real;
}

bool UtilVek::FileExistsCached(const QString& path) const { return !ExistingFile(path).isEmpty(); }

void UtilVek::RefreshIcons()
{
    const QString f = ResolveImageFolder();
    BeginUpdate();
    for (int i = 0; i < m_itemCount; ++i) {
        BarItem& it = m_items[size_t(i)];
        const QString k = Up(it.Tag);
        it.IconFile = IconFileName(f, k);
        it.IconFileOver = IconVariantFileName(f, k, QStringLiteral("over"));
        it.IconFileDis = IconVariantFileName(f, k, QStringLiteral("dis"));
        if (it.Visible) LoadItemIcon(i);
    }
    EndUpdate();
    RecalcularDisposicion();
}

void UtilVek::RefreshItemIcon(int i)
{
    if (i < 0 || i >= m_itemCount) return;
    const QString f = ResolveImageFolder();
    BarItem& it = m_items[size_t(i)];
    const QString k = Up(it.Tag);
    it.IconFile = IconFileName(f, k);
    it.IconFileOver = IconVariantFileName(f, k, QStringLiteral("over"));
    it.IconFileDis = IconVariantFileName(f, k, QStringLiteral("dis"));
    LoadItemIcon(i);
}

void UtilVek::LoadItemIcon(int i)
{
    if (i < 0 || i >= m_itemCount) return;
    BarItem& it = m_items[size_t(i)];
    const QString p = it.IconFile.trimmed();
    if (p.isEmpty() || !FileExistsCached(p)) {
        it.HasIcon = false;
        SetBaseIcon(i);
        return;
    }
    it.HasIcon = true;
    it.Picture = QImage();
}

void UtilVek::SetBaseIcon(int i)
{
    if (i < 0 || i > ItemCapacity()) return;
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    m_items[size_t(i)].Picture = QImage();
    if (i > LoadedElements()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    int b = BaseIconIndex(m_items[size_t(i)].Tag);
    if (b < 0) b = i;
    if (b <= 18) e.CajaImagen = m_baseIcons[size_t(b)];
}

QString UtilVek::IconFileForState(int i) const
{
    if (i < 0 || i >= m_itemCount) return QString();
    const BarItem& it = m_items[size_t(i)];
    const bool E = it.Enabled && m_barEnabled;
    if (!it.IconFileDis.trimmed().isEmpty() && !E) return it.IconFileDis;
    if (!it.IconFileOver.trimmed().isEmpty() && E && (i == m_hoverIndex || i == m_activeIndex)) return it.IconFileOver;
    return it.IconFile;
}

bool UtilVek::GetImageSize(const QString& path, int& w, int& h) const
{
    const QString clave = QStringLiteral("k") + path.toLower();
    auto it = m_imageSizes.constFind(clave);
    if (it != m_imageSizes.constEnd()) {
        w = it->width();
        h = it->height();
        return w > 0 && h > 0;
    }
    w = h = 0;
    const QString real = ExistingFile(path);
    if (real.isEmpty()) return false;
    QImageReader r(real);
    QSize s = r.size();
    if (!s.isValid()) s = r.read().size();
    if (s.isValid()) {
        w = s.width();
        h = s.height();
    }
    m_imageSizes.insert(clave, QSize(w, h));
    return w > 0 && h > 0;
}

QImage UtilVek::GetScaledBitmap(const QString& path, int w, int h) const
{
    if (w <= 0 || h <= 0) return QImage();
    const QString clave = QStringLiteral("k") + path.toLower() + QLatin1Char('|') + QString::number(w) + QLatin1Char('x') +
                          QString::number(h);
    auto it = m_scaledBitmaps.constFind(clave);
    if (it != m_scaledBitmaps.constEnd()) return *it;
    const QString real = ExistingFile(path);
    if (real.isEmpty()) return QImage();
    const QImage src(real);
    if (src.isNull()) return QImage();
    const QImage out = src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull()) return QImage();
    m_scaledBitmaps.insert(clave, out);
    return out;
}

QImage UtilVek::LoadPictureFile(const QString& path) const
{
    const QString real = ExistingFile(path);
    if (real.isEmpty()) return QImage();
    QImageReader r(real);
    r.setDecideFormatFromContent(true);
    return r.read();
}

void UtilVek::ReleaseCaches()
{
    m_scaledBitmaps.clear();
    m_imageSizes.clear();
    m_fileExistsCache.clear();
}

// ---------------------------------------------------------------------------------------------
// Icon and mark painting

QImage UtilVek::NuevaCapa(const QRectF& twips, long back)
{
    const int w = std::max(1, TwipsToPixels(twips.width()));
    const int h = std::max(1, TwipsToPixels(twips.height()));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(ToQColor(back));
    return img;
}

void UtilVek::DrawItemIcon(int i)
{
    if (i < 0 || i >= m_itemCount || !m_items[size_t(i)].HasIcon) return;
    const BarItem& it = m_items[size_t(i)];
    QString file = IconFileForState(i);
    if (file.isEmpty()) file = it.IconFile;
    if (file.isEmpty()) return;
    const double t = PixelsToTwips(std::lround(m_iconPx * 1.0));
    if (file.trimmed().toLower().endsWith(QStringLiteral(".png")) && DrawPngIcon(i, file, t, t)) return;

    QImage pic = LoadPictureFile(file);
    if (pic.isNull()) pic = it.Picture;
    if (pic.isNull()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    double pw = PixelsToTwips(pic.width()), ph = PixelsToTwips(pic.height());
    if (pw <= 0 || ph <= 0) return;
    double bw = t, bh = t;
    if (bw <= 0) bw = e.Icono.width();
    if (bh <= 0) bh = e.Icono.height();
    if (pw > bw || ph > bh) {
        double f = bw / pw;
        if (ph * f > bh) f = bh / ph;
        pw *= f;
        ph *= f;
    }
    const double x = std::max(0.0, (e.Icono.width() - pw) / 2), y = std::max(0.0, (e.Icono.height() - ph) / 2);
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    QPainter p(&e.IconoCapa);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(APixeles(QRectF(x, y, pw, ph)), pic);
}

bool UtilVek::DrawPngIcon(int i, const QString& file, double w, double h)
{
    if (i < 0 || i > ItemCapacity() || i > LoadedElements() || !FileExistsCached(file)) return false;
    int iw = 0, ih = 0;
    if (!GetImageSize(file, iw, ih)) return false;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const int bw = TwipsToPixels(e.Icono.width()), bh = TwipsToPixels(e.Icono.height());
    int tw = TwipsToPixels(w), th = TwipsToPixels(h);
    if (tw < 1) tw = bw;
    if (th < 1) th = bh;
    if (bw <= 0 || bh <= 0) return false;
    double dw = iw, dh = ih;
    if (tw < iw || th < ih) {
        double f = double(tw) / iw;
        if (ih * f > th) f = double(th) / ih;
        dw = std::lround(iw * f);
        dh = std::lround(ih * f);
    }
    const int sw = std::max(1, int(dw)), sh = std::max(1, int(dh));
    const int x = std::max(0, (bw - sw) / 2), y = std::max(0, (bh - sh) / 2);
    const QImage bmp = GetScaledBitmap(file, sw, sh);
    if (bmp.isNull()) return false;
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    QPainter p(&e.IconoCapa);
    p.drawImage(QPoint(x, y), bmp);
    return true;
}

void UtilVek::DrawBaseIcon(int i)
{
    if (i < 0 || i >= m_itemCount || i > LoadedElements()) return;
    const int b = BaseIconIndex(m_items[size_t(i)].Tag);
    if (b < 0) return;
    const QString key = m_baseIcons[size_t(b)];
    if (key.isEmpty()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const BarItem& it = m_items[size_t(i)];
    const bool enabled = it.Enabled && m_barEnabled;
    const int bw = TwipsToPixels(e.Icono.width()), bh = TwipsToPixels(e.Icono.height());
    // The drawn icons are fitted into the box rather than cut by it.
    const int lado = std::min({m_iconPx, bw - 2, bh - 2});
    if (lado < 4) return;
    const bool placa = enabled && !ItemCheckableAt(i) && (i == m_hoverIndex || i == m_activeIndex);
    // Each drawing is made once per look and shared by every bar (every window has one, laid out
    // again at each change): the layer is what the same strokes over the same background give.
    static QHash<QString, QImage> dibujados;
    const QString clave = key + QLatin1Char('|') + QString::number(e.IconoCapa.width()) + QLatin1Char('x') +
                          QString::number(e.IconoCapa.height()) + QLatin1Char('|') + QString::number(lado) +
                          QLatin1Char('|') + QString::number(e.IconoColor) + QLatin1Char('|') +
                          QLatin1Char(enabled ? '1' : '0') + QLatin1Char(placa ? '1' : '0') + QLatin1Char('|') +
                          QString::number(int(e.IconoCapa.format()));
    const auto hecho = dibujados.constFind(clave);
    if (hecho != dibujados.cend()) {
        e.IconoCapa = *hecho;
        return;
    }
    {
        QPainter p(&e.IconoCapa);
        p.setRenderHint(QPainter::Antialiasing);
        if (placa) {
            // The over look of the drawn set: a soft plate behind the icon.
            p.setPen(Qt::NoPen);
            p.setBrush(ToQColor(ShadeColor(e.IconoColor, 22)));
            p.drawRoundedRect(QRectF((bw - lado) / 2.0 - 1, (bh - lado) / 2.0 - 1, lado + 2, lado + 2), 4, 4);
        }
        UtilVekIconos::Dibujar(p, QRectF((bw - lado) / 2.0, (bh - lado) / 2.0, lado, lado), key, enabled);
    }
    if (dibujados.size() < 512) dibujados.insert(clave, e.IconoCapa);
}

void UtilVek::DrawCheckBox(int i, long back)
{
    if (i < 0 || i >= m_itemCount || !ItemCheckableAt(i) || i > LoadedElements()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const bool enIcono = ShowsIcon(i);
    QImage& capa = enIcono ? e.IconoCapa : e.CajaCapa;
    const double sw = (enIcono ? e.Icono : e.Caja).width();
    const double x = std::max(0.0, sw - 230 - 14), y = 14;
    QPainter p(&capa);
    p.scale(1 / kTwipsPorPixel, 1 / kTwipsPorPixel);
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidth(1);
    p.fillRect(QRectF(x - 4, 10, 238, 238), ToQColor(back));
    pen.setColor(ToQColor(RGBColor(238, 238, 238)));
    p.setPen(pen);
    p.drawRect(QRectF(x, 14, 230, 230));
    auto linea = [&](double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x + x1, y + y1), QPointF(x + x2, y + y2)); };
    if (ItemCheckedAt(i)) {
        pen.setColor(ToQColor(ShadeColor(back, -55)));
        p.setPen(pen);
        linea(45, 127, 85, 167);
        linea(85, 167, 179, 61);
        pen.setColor(ToQColor(RGBColor(255, 255, 255)));
        p.setPen(pen);
        linea(44, 126, 84, 166);
        linea(84, 166, 178, 60);
        linea(46, 128, 86, 168);
        linea(86, 168, 180, 62);
    } else {
        pen.setColor(ToQColor(ShadeColor(back, 34)));
        p.setPen(pen);
        linea(44, 126, 84, 166);
        linea(84, 166, 178, 60);
    }
}

void UtilVek::DrawAttentionDot(int i, long back)
{
    if (i < 0 || i >= m_itemCount || i > LoadedElements()) return;
    const BarItem& it = m_items[size_t(i)];
    if (!it.Attention || it.Badge >= 1) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    const bool enIcono = ShowsIcon(i);
    QImage& capa = enIcono ? e.IconoCapa : e.CajaCapa;
    const double sw = (enIcono ? e.Icono : e.Caja).width();
    const double cx = std::max(sw - 70 - 28, 70.0), cy = 98;
    QPainter p(&capa);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(1 / kTwipsPorPixel, 1 / kTwipsPorPixel);
    const QColor sombra = ToQColor(ShadeColor(back, -45));
    p.setPen(QPen(sombra, 0));
    p.setBrush(sombra);
    p.drawEllipse(QPointF(cx + 10, cy + 10), 70, 70);
    const QColor dot = ToQColor(it.AttentionColor);
    p.setPen(QPen(dot, 0));
    p.setBrush(dot);
    p.drawEllipse(QPointF(cx, cy), 70, 70);
}

// ---------------------------------------------------------------------------------------------
// Window events

int UtilVek::ItemAt(const QPoint& px) const
{
    const QPointF t(px.x() * kTwipsPorPixel, px.y() * kTwipsPorPixel);
    for (int i = LoadedElements(); i >= 0; --i) {
        const UtilVekElemento& e = m_elementos[size_t(i)];
        if ((e.BarraVisible && e.Barra.contains(t)) || (e.BadgeVisible && e.Badge.contains(t)) ||
            (e.TextoVisible && e.Texto.contains(t)) || (e.IconoVisible && e.Icono.contains(t)) ||
            (e.CajaVisible && e.Caja.contains(t)))
            return i;
    }
    return -1;
}

void UtilVek::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_backColor));
    if (!m_banda.isEmpty()) p.fillRect(APixeles(m_banda), ToQColor(m_bandaColor));
    for (int i = 0; i <= LoadedElements(); ++i) {
        const UtilVekElemento& e = m_elementos[size_t(i)];
        if (e.CajaVisible) {
            const QRectF r = APixeles(e.Caja);
            p.fillRect(r, ToQColor(e.CajaColor));
            p.drawImage(r.topLeft(), e.CajaCapa);
            if (e.CajaBorde) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        if (e.IconoVisible) {
            const QRectF r = APixeles(e.Icono);
            p.save();
            p.setClipRect(r);
            p.fillRect(r, ToQColor(e.IconoColor));
            p.drawImage(r.topLeft(), e.IconoCapa);
            p.restore();
        }
        if (e.TextoVisible) {
            const QRectF r = APixeles(e.Texto);
            if (e.TextoOpaco) p.fillRect(r, ToQColor(e.TextoFondo));
            p.setFont(e.TextoFont);
            p.setPen(ToQColor(e.TextoColor));
            int flags = Qt::AlignTop;
            flags |= e.TextoAlineacion == 0 ? Qt::AlignLeft : (e.TextoAlineacion == 1 ? Qt::AlignRight : Qt::AlignHCenter);
            if (e.TextoWrap) flags |= Qt::TextWordWrap;
            QString texto = e.TextoCaption;
            if (e.TextoWrap) texto.replace(QChar(160), QLatin1Char(' '));
            p.save();
            p.setClipRect(r);
            p.drawText(r.adjusted(0, 2, 0, 0), flags, texto);
            p.restore();
        }
        if (e.BadgeVisible) {
            const QRectF r = APixeles(e.Badge);
            p.fillRect(r, ToQColor(e.BadgeFondo));
            p.setFont(e.BadgeFont);
            p.setPen(ToQColor(e.BadgeColor));
            p.drawText(r, Qt::AlignCenter, e.BadgeTexto);
        }
        if (e.BarraVisible) p.fillRect(APixeles(e.Barra), ToQColor(e.BarraColor));
    }
}

void UtilVek::mousePressEvent(QMouseEvent* e)
{
    m_pressIndex = e->button() == Qt::LeftButton ? ItemAt(e->position().toPoint()) : -1;
    QWidget::mousePressEvent(e);
}

void UtilVek::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        const int i = ItemAt(e->position().toPoint());
        const int pulsado = m_pressIndex;
        m_pressIndex = -1;
        if (i >= 0 && i == pulsado) ClickItem(i);
    }
}

void UtilVek::mouseMoveEvent(QMouseEvent* e)
{
    const int i = ItemAt(e->position().toPoint());
    if (i >= 0 && i < m_itemCount && m_items[size_t(i)].Visible && m_items[size_t(i)].Enabled)
        SetHover(i);
    else
        SetHover(-1);
}

void UtilVek::leaveEvent(QEvent*)
{
    // No item stays lit once the pointer has left the bar.
    SetHover(-1);
}

void UtilVek::focusOutEvent(QFocusEvent*)
{
    m_hoverIndex = -1;
    m_activeIndex = -1;
    RecalcularDisposicion();
}

bool UtilVek::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = ItemAt(he->pos());
        if (i >= 0 && !m_elementos[size_t(i)].ToolTip.isEmpty())
            QToolTip::showText(he->globalPos(), m_elementos[size_t(i)].ToolTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    // Forms here size their children after creating them, so the bar lays itself out again
    // when its size changes instead of waiting for the next property change.
    if (e->type() == QEvent::Resize) {
        const bool r = QWidget::event(e);
        RecalcularDisposicion();
        return r;
    }
    return QWidget::event(e);
}
