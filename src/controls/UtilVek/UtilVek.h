#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

#include <array>
#include <vector>

#include "PropertyBag.h"

// Colours as the suite keeps them: red + 256 × green + 65536 × blue.
constexpr long RGBColor(int r, int g, int b) { return long(r) + 256L * g + 65536L * b; }

// One item of the bar.
struct BarItem {
    QString Tag;          // key as given (trimmed, case kept)
    QString Caption;
    QString ToolTip;
    QString IconFile;     // full paths found in the icon folders, empty when none
    QString IconFileOver;
    QString IconFileDis;
    bool Visible = false;
    bool Enabled = true;
    long Badge = 0;
    bool Attention = false;
    long AttentionColor = RGBColor(220, 64, 64);
    bool Checkable = false;
    bool Checked = false;
    QImage Picture;       // picture read from an icon file that is not PNG
    bool HasIcon = false; // the item has an icon file of its own
};

// The five parts one item is drawn with, as the layout left them. Positions in twips, relative
// to the control.
struct UtilVekElemento {
    // Item box: background, border, receives the mouse.
    QRectF Caja{0, 0, 840, 720};
    long CajaColor = RGBColor(52, 52, 52);
    bool CajaVisible = false;
    bool CajaEnabled = true;
    bool CajaBorde = false;
    QString CajaTag;       // free text the standard sets keep their captions in
    QString CajaImagen;    // key of the built-in picture the box carries (empty: none)
    QImage CajaCapa;       // what was drawn into the box (check box, attention dot)
    // Icon box, laid over the item box.
    QRectF Icono{0, 0, 345, 555};
    long IconoColor = RGBColor(52, 52, 52);
    bool IconoVisible = false;
    bool IconoEnabled = true;
    QImage IconoCapa;      // icon, check box and attention dot as drawn
    // Active-bar strip: coloured and placed, never shown.
    QRectF Barra{0, 0, 45, 720};
    long BarraColor = RGBColor(58, 162, 242);
    bool BarraVisible = false;
    // Caption.
    QRectF Texto{0, 0, 780, 210};
    QString TextoCaption = QStringLiteral("Nuevo");
    bool TextoVisible = false;
    bool TextoWrap = false;
    bool TextoOpaco = false;
    long TextoColor = RGBColor(218, 218, 218);
    long TextoFondo = RGBColor(52, 52, 52);
    QFont TextoFont;
    int TextoAlineacion = 2; // 0 left, 1 right, 2 centre
    // Badge.
    QRectF Badge{0, 0, 210, 210};
    QString BadgeTexto = QStringLiteral("1");
    bool BadgeVisible = false;
    bool BadgeEnabled = true;
    long BadgeFondo = RGBColor(0, 120, 215);
    long BadgeColor = RGBColor(255, 255, 255);
    QFont BadgeFont;
    QString ToolTip;
};

// The icon toolbar: a strip of command items identified by key (NUEVO, GRABAR, CERRAR ...).
// A click on an item, or a function key passed to KeyAnalisis, raises `click` with the key;
// host forms dispatch their commands on it. Painted by the control itself; sizes in twips
// (15 per pixel). One source per part: UtilVek.cpp (creation, items, keys and clicks),
// UtilVekPropiedades (the stored settings), UtilVekDisposicion (colours and layout),
// UtilVekArchivosIcono (the icon files) and UtilVekPintura (the drawing).
class UtilVek : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(int Estilo READ Estilo WRITE setEstilo)

public:
    // Settings changed between these two are laid out and drawn once, at the last EndUpdate.
    // Invokable by name: the window style batches its two theme calls on every bar of a form.
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();
    static constexpr double kTwipsPorPixel = 15.0;

    // A new instance placed on a form: its defaults, the context style and the standard set.
    explicit UtilVek(QWidget* parent = nullptr);
    // The same with the form's own settings made before the bar is first laid out: it is laid
    // out and its icons drawn once, with them in place.
    UtilVek(QWidget* parent, const std::function<void(UtilVek&)>& ajustes);
    // An instance loaded with its form from the values stored before.
    UtilVek(const PropertyBag& bag, QWidget* parent = nullptr);
    ~UtilVek() override;

    // Persistence with the host form.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Colour styles.
    Q_INVOKABLE void ApplyColorStyle(int nStyle);
    void AplicarEstiloVSCode(bool MostrarTitulos = true, int TamIconoPx = 32);

    // Item sets and operations.
    void LoadDefaultItems();
    void LoadDefaultItemsReportes();
    void ClearItems();
    bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip = QString(),
                 bool bCheckable = false);
    bool SetItemIcon(const QString& BTag, const QString& zFile);
    void SetItemBadge(const QString& BTag, long nCount);
    void SetItemAttention(const QString& BTag, bool bAttention, long nColor = -1);
    bool ItemAttention(const QString& BTag) const;
    void SetItemAviso(const QString& BTag, bool bAviso, long nColor = -1) { SetItemAttention(BTag, bAviso, nColor); }
    bool ItemAviso(const QString& BTag) const { return ItemAttention(BTag); }
    void SetItemVisible(const QString& BTag, bool bVisible);
    bool ItemVisible(const QString& BTag) const;
    void SetItemEnabled(const QString& BTag, bool bEnabled);
    bool ItemEnabled(const QString& BTag) const;
    void SetActive(const QString& BTag);
    // Windows key codes: Esc 27, F2 113, F3 114, F4 115, F5 116, F6 117, F10 121 (VirtualKey maps
    // Qt's keys to them). KeyCode is left unchanged. An error of the host's handler reaches the caller.
    void KeyAnalisis(int& KeyCode);
    // Escape closes the host through CERRAR where CANCELAR is not offered, unless the host's
    // closing ends the program (the sheet, a form run on its own): there Escape closes nothing.
    void setEscapeCierra(bool cierra) { m_escapeCierra = cierra; }
    bool EscapeCierra() const { return m_escapeCierra; }
    static int VirtualKey(int qtKey);
    void LoadVSCodeSample();
    void LoadIconsFromFolder(const QString& zFolder);
    void RefreshIcons();

    // The Enabled/Visible pair of every standard key.
#define UTILVEK_PAR(Nombre)                          \
    QVariant Nombre##Enabled();                      \
    void set##Nombre##Enabled(const QVariant& zValue); \
    QVariant Nombre##Visible();                      \
    void set##Nombre##Visible(const QVariant& zValue);
    UTILVEK_PAR(Nuevo)
    UTILVEK_PAR(Borrar)
    UTILVEK_PAR(Reporte)
    UTILVEK_PAR(Consulta)
    UTILVEK_PAR(consultar)
    UTILVEK_PAR(Planilla)
    UTILVEK_PAR(Cancelar)
    UTILVEK_PAR(Grabar)
    UTILVEK_PAR(Cerrar)
    UTILVEK_PAR(Cliente)
    UTILVEK_PAR(Pedido)
    UTILVEK_PAR(Remito)
    UTILVEK_PAR(Cajero)
    UTILVEK_PAR(Caja)
    UTILVEK_PAR(UnidadNegocio)
    UTILVEK_PAR(Importar)
    UTILVEK_PAR(ProcesarIA)
    UTILVEK_PAR(Pantalla)
    UTILVEK_PAR(Impresora)
    UTILVEK_PAR(Compartir)
    UTILVEK_PAR(Ajustes)
    UTILVEK_PAR(Cambiar)
    UTILVEK_PAR(Change)
    UTILVEK_PAR(Caus)
#undef UTILVEK_PAR

    // Check state.
    void SetItemCheckable(const QString& BTag, bool bCheckable);
    bool ItemCheckable(const QString& BTag) const;
    void SetItemChecked(const QString& BTag, bool bChecked);
    bool ItemChecked(const QString& BTag) const;
    bool ImpresoraCheckable() const { return m_impresoraCheckable; }
    void setImpresoraCheckable(bool zValue);
    bool ImpresoraChecked() const { return m_impresoraChecked; }
    void setImpresoraChecked(bool zValue);
    bool CompartirCheckable() const { return m_compartirCheckable; }
    void setCompartirCheckable(bool zValue);
    bool CompartirChecked() const { return m_compartirChecked; }
    void setCompartirChecked(bool zValue);

    // Layout and appearance.
    double GroupGap() const { return m_groupGap; }
    void setGroupGap(double zValue);
    QString GroupBreakAfterTag() const { return m_groupBreakAfterTag; }
    void setGroupBreakAfterTag(const QString& zValue);
    QString GroupBreakTag() const { return m_groupBreakAfterTag; }
    void setGroupBreakTag(const QString& zValue);
    bool SoloTitulo() const { return m_soloTitulo; }
    void setSoloTitulo(bool zValue);
    bool ShowCaptions() const { return m_showCaptions; }
    void setShowCaptions(bool zValue);
    bool MostrarTitulo() const { return m_showCaptions; }
    void setMostrarTitulo(bool zValue);
    QVariant ConTitulo() const { return m_showCaptions; }
    void setConTitulo(const QVariant& zValue);
    bool Horizontal() const { return m_horizontal; }
    void setHorizontal(bool zValue);
    bool ModoHorizontal() const { return m_horizontal; }
    void setModoHorizontal(bool zValue);
    bool AutoOrientacion() const { return m_autoOrientacion; }
    void setAutoOrientacion(bool zValue);
    // The bar's own Enabled (not QWidget's): gates the mouse, never the keys.
    QVariant BarEnabled() const { return m_barEnabled; }
    void setBarEnabled(const QVariant& zValue);
    double ItemHeight() const { return m_itemHeight; }
    void setItemHeight(double zValue);
    double ItemGap() const { return m_itemGap; }
    void setItemGap(double zValue);
    double ButtonGap() const { return m_itemGap; }
    void setButtonGap(double zValue);
    double SeparacionBotones() const { return m_itemGap; }
    void setSeparacionBotones(double zValue);
    double TopOffset() const { return m_topOffset; }
    void setTopOffset(double zValue);
    double TopBotones() const { return m_topOffset; }
    void setTopBotones(double zValue);
    double HorizontalStartPad() const { return m_horizontalStartPad; }
    void setHorizontalStartPad(double zValue);
    double HorizontalGap() const { return m_horizontalGap; }
    void setHorizontalGap(double zValue);
    double IconSize() const { return m_iconSize; }
    void setIconSize(double zValue);
    int IconPx() const { return m_iconPx; }
    void setIconPx(int zValue);
    int TamanoIcono() const { return m_iconPx; }
    void setTamanoIcono(int zValue);
    QString ImageFolder() const { return m_imageFolder; }
    void setImageFolder(const QString& zValue);
    bool DebugMode() const { return m_debugMode; }
    void setDebugMode(bool zValue);
    QString ContextUserName() const { return m_contextUserName; }
    void setContextUserName(const QString& zValue);
    QString ContextDbName() const { return m_contextDbName; }
    void setContextDbName(const QString& zValue);
    bool EstiloVSCode() const { return m_estiloVSCode; }
    void setEstiloVSCode(bool zValue);
    int Estilo() const { return m_styleNumber; }
    void setEstilo(int zValue);
    int Theme() const { return m_styleNumber; }
    void setTheme(int zValue);
    long NormalBackColor() const { return m_normalBackColor; }
    void setNormalBackColor(long zValue);
    long ActiveBackColor() const { return m_activeBackColor; }
    void setActiveBackColor(long zValue);
    long ActiveBarColor() const { return m_activeBarColor; }
    void setActiveBarColor(long zValue);

    void ActualizarBotones();

    // What the control holds, for hosts and checks.
    int ItemCount() const { return m_itemCount; }
    int ItemCapacity() const { return int(m_items.size()) - 1; }
    int LoadedElements() const { return int(m_elementos.size()) - 1; }
    int ActiveIndex() const { return m_activeIndex; }
    int HoverIndex() const { return m_hoverIndex; }
    int StyleNumber() const { return m_styleNumber; }
    const BarItem& Item(int i) const { return m_items.at(size_t(i)); }
    const UtilVekElemento& Elemento(int i) const { return m_elementos.at(size_t(i)); }
    // The index of the item with the key (trimmed, any case), -1 when none.
    int FindItem(const QString& key) const;
    // Horizontal strip in the last layout.
    bool LayoutHorizontal() const { return m_ultimaHorizontal; }
    // The band outside the strip, filled with the separator colour (empty when none).
    QRectF BandaSeparador() const { return m_banda; }
    long BackColor() const { return m_backColor; }
    // The item whose parts lie under the point (pixels), -1 for the bar's background.
    int ItemAt(const QPoint& px) const;

    // Colour rules.
    static int ClampByte(int v);
    static long ShadeColor(long c, int d);
    static bool IsLightColor(long c);
    static QColor ToQColor(long c);
    // The standard key's base-icon index, -1 for other keys.
    static int BaseIconIndex(const QString& key);

signals:
    // The item's key in upper case. From a mouse click an error of the handler is reported
    // through the error treatment; from KeyAnalisis it reaches the caller.
    void click(const QString& BTag);
    void CheckClick(const QString& BTag, bool Checked);
    // A property was set (its own name), so a host that keeps the design stores it again.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Initialize();
    void InitProperties();

    bool m_escapeCierra = true;

    // Layout engine.
    void EnsureCapacity(int n);
    void EnsureControls(int n);
    void ClearItemSlot(int i);
    void RecalcularDisposicion();
    void LayoutTitleOnly();
    double TitleChipWidth(int i) const;
    double CaptionWidth(int i) const; // twips
    void PlaceTitleCaption(int i);
    void RepaintItem(int i);
    void PaintItemColors(int i);
    void PlaceItemParts(int i);
    QString FitCaption(int i, const QString& text, double maxWidth) const;
    void ApplyCaptionFont();
    int VisibleItemCount() const;
    bool ShowsIcon(int i) const;
    bool ItemCheckableAt(int i) const;
    bool ItemCheckedAt(int i) const;
    void SetItemCheckedAt(int i, bool value);
    void SetHover(int i);
    void ClickItem(int i);
    double InnerWidth() const { return width() * kTwipsPorPixel; }
    double InnerHeight() const { return height() * kTwipsPorPixel; }

    // Keys compared trimmed and in upper case; the twips the bar is laid out in and the pixels it is
    // drawn in; the separator of the icon folders' paths.
    static QString Up(const QString& s);
    static double PixelsToTwips(double px);
    static int TwipsToPixels(double tw);
    static QString Sep();

    // Colours.
    long StyleNormalColor() const;
    long StyleActiveColor() const;
    long BarBackColor() const;
    long HighlightBackColor() const;
    long SeparatorColor() const;
    int StyleFromContext() const;
    static int NormalizeStyle(int n);

    // Items.
    bool ItemAvailable(const QString& key) const;
    void EnsureDefaults();
    QVariant GetEnabledVariant(const QString& key);
    void SetEnabledVariant(const QString& key, const QVariant& value, const QString& name);
    QVariant GetVisibleVariant(const QString& key);
    void SetVisibleVariant(const QString& key, const QVariant& value, const QString& name);
    void ReadAllItemFlags(const PropertyBag& bag);
    void WriteAllItemFlags(PropertyBag& bag) const;

    // Standard sets.
    void AddDefaultItem(const QString& key, const QString& caption, const QString& tooltip);
    static bool IsDefaultVisibleKey(const QString& key);
    void CaptureBaseIcons();
    void ApplyBaseIcon(int i, const QString& key);

    // Icons.
    QString ResolveImageFolder() const;
    QString FallbackIconFolders() const;
    void AddFallbackFolder(QString& list, const QString& folder) const;
    QString FindIconFile(const QString& folder, const QString& fileName) const;
    QString IconFileName(const QString& folder, const QString& key) const;
    QString IconVariantFileName(const QString& folder, const QString& key, const QString& variant) const;
    bool FileExistsCached(const QString& path) const;
    // The file as it exists (its name found without regard to case), empty when none; cached.
    QString ExistingFile(const QString& path) const;
    void LoadItemIcon(int i);
    void SetBaseIcon(int i);
    void RefreshItemIcon(int i);
    QString IconFileForState(int i) const;
    bool GetImageSize(const QString& path, int& w, int& h) const;
    QImage GetScaledBitmap(const QString& path, int w, int h) const;
    QImage LoadPictureFile(const QString& path) const;
    void ReleaseCaches();

    // Painting into the item's surfaces.
    void DrawItemIcon(int i);
    bool DrawPngIcon(int i, const QString& file, double w, double h);
    void DrawBaseIcon(int i);
    void DrawCheckBox(int i, long back);
    void DrawAttentionDot(int i, long back);
    QImage NuevaCapa(const QRectF& twips, long back) const;

    // Item store.
    std::vector<BarItem> m_items;
    std::vector<UtilVekElemento> m_elementos;
    int m_itemCount = 0;
    int m_activeIndex = -1;
    int m_hoverIndex = -1;
    int m_pressIndex = -1;
    bool m_barEnabled = true;
    int m_styleNumber = 2;
    int m_updateDepth = 0;
    bool m_layoutPending = false;
    double m_captionFontSize = 0;
    int m_captionAlignment = 0;
    std::array<QString, 19> m_baseIcons;
    bool m_baseIconsCaptured = false;

    // Properties.
    double m_groupGap = 0;
    QString m_groupBreakAfterTag;
    bool m_soloTitulo = false;
    bool m_showCaptions = true;
    bool m_horizontal = false;
    bool m_autoOrientacion = true;
    double m_itemHeight = 520;
    double m_itemGap = 0;
    double m_topOffset = 10;
    double m_horizontalStartPad = 120;
    double m_horizontalGap = 120;
    double m_iconSize = 42 * kTwipsPorPixel;
    int m_iconPx = 42;
    QString m_imageFolder;
    bool m_debugMode = false;
    QString m_contextUserName;
    QString m_contextDbName;
    bool m_estiloVSCode = false;
    long m_normalBackColor = RGBColor(52, 52, 52);
    long m_activeBackColor = RGBColor(64, 64, 64);
    long m_activeBarColor = RGBColor(255, 255, 255);
    bool m_impresoraCheckable = true;
    bool m_impresoraChecked = false;
    bool m_compartirCheckable = false;
    bool m_compartirChecked = false;

    // Drawing state.
    long m_backColor = RGBColor(52, 52, 52);
    QRectF m_banda;
    long m_bandaColor = 0;
    bool m_ultimaHorizontal = false;

    // Icon search and drawing caches, kept for the life of the control.
    mutable QString m_fallbackFolders;
    mutable bool m_fallbackFoldersFixed = false;
    mutable QHash<QString, QString> m_fileExistsCache; // resolved path, empty when missing
    mutable QHash<QString, QSize> m_imageSizes;
    mutable QHash<QString, QImage> m_scaledBitmaps;
};

// The bar's settings changed in a scope, laid out once when it ends (also when it is cut short).
class UtilVekLote {
public:
    explicit UtilVekLote(UtilVek* barra) : m_barra(barra) { m_barra->BeginUpdate(); }
    ~UtilVekLote() { m_barra->EndUpdate(); }
    UtilVekLote(const UtilVekLote&) = delete;
    UtilVekLote& operator=(const UtilVekLote&) = delete;

private:
    UtilVek* m_barra;
};
