/*
 * Turns item tags into image files on disk and hands out those images, whole or scaled, to the
 * rest of the control. A refresh settles on one folder, then asks for the plain, over and dis
 * names of the items, and the file lookups go through ExistingFile. Its cache remembers misses as
 * well as hits, so a file added or deleted later goes unnoticed until ReleaseCaches empties the
 * maps. Items without a file get a base picture instead.
 */
#include "UtilVek.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include "ModUtilVekBar.h"
#include "Paths.h"
#include "ProgramError.h"

// The items' icon files: the folder the bar reads them from and the folders it falls back on,
// each key's file and its over and disabled variants found without regard to case, and the
// caches of what exists and of the images read and scaled, kept for the life of the control.

namespace {

QString Sub(const char* rel) { return Paths::NativePath(QString::fromLatin1(rel)); }

bool FolderExists(const QString& folder)
{
    if (folder.trimmed().isEmpty()) return false;
    return QFileInfo(Paths::NativePath(folder)).isDir();
}

QString ModuleFolder()
{
    // applicationDirPath needs the application object. An empty result means the folder is not
    // known yet, and FallbackIconFolders tests for that.
    if (!QCoreApplication::instance()) return QString();
    const QString d = QCoreApplication::applicationDirPath();
    return d.isEmpty() ? QString() : ModUtilVekBar::AgregarBarraFinal(QDir::toNativeSeparators(d));
}

QString ProgramFolder() { return ModUtilVekBar::AgregarBarraFinal(Paths::CarpetaPrograma()); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Icon loading

void UtilVek::LoadIconsFromFolder(const QString& zFolder)
{
    // A blank folder drops the preference, so the search in ResolveImageFolder decides. The final
    // separator matters because file names are later joined straight onto the folder.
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
    // The last resort is returned without checking that it exists, so the result is a place to try
    // and not proof of a folder.
    return A + Sub("img_menu") + Sep();
}

QString UtilVek::FallbackIconFolders() const
{
    // The list is frozen only once the module folder is known. Before that it is rebuilt on each
    // call, since a list made too early would lack the module's entries for good.
    if (m_fallbackFoldersFixed) return m_fallbackFolders;
    QString A, M, S;
    // A step that throws before its assignment leaves its string empty. M and S are tested for
    // that below, and their entries are then left out.
    RunIgnoringErrors({[&] { A = ProgramFolder(); }, [&] { M = ModuleFolder(); },
                       [&] {
                           S = ModUtilVekBar::LeeIni(QString::fromLatin1(ModUtilVekBar::kArchivoIni), QStringLiteral("KesaGestion"),
                                                     QStringLiteral("PathSistema"), QString())
                                   .trimmed();
                       }});
    QString list;
    // The order is the priority, because FindIconFile stops at the first match: img_menu under the
    // three roots comes before imagenes/img_menu.
    AddFallbackFolder(list, A + Sub("img_menu") + Sep());
    if (!M.isEmpty()) AddFallbackFolder(list, M + Sub("img_menu") + Sep());
    if (!S.isEmpty()) AddFallbackFolder(list, ModUtilVekBar::AgregarBarraFinal(Paths::NativePath(S)) + Sub("img_menu") + Sep());
    AddFallbackFolder(list, A + Sub("imagenes/img_menu") + Sep());
    if (!M.isEmpty()) AddFallbackFolder(list, M + Sub("imagenes/img_menu") + Sep());
    m_fallbackFolders = list;
    m_fallbackFoldersFixed = !M.isEmpty();
    return list;
}

// The list ends each entry with a bar, and the test puts one in front as well, so only whole
// entries match: with "/a/img/|" in the list, "/img/" is still new.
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
        // Splitting "a/|b/|" gives an empty last entry, which is skipped, as is the folder already
        // tried above.
        if (e.trimmed().isEmpty() || e.toLower() == folder.toLower()) continue;
        const QString p = ExistingFile(e + fileName);
        if (!p.isEmpty()) return p;
    }
    return QString();
}

// The extension is the outer loop, so a PNG in the last fallback folder wins over an ICO in the
// preferred folder.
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

// Key PRN with variant Over looks for PRN_over.png, then .ico, then .bmp. An empty result makes
// IconFileForState use the plain file.
QString UtilVek::IconVariantFileName(const QString& folder, const QString& key, const QString& variant) const
{
    if (key.trimmed().isEmpty() || variant.trimmed().isEmpty()) return QString();
    for (const char* ext : {".png", ".ico", ".bmp"}) {
        const QString p = FindIconFile(folder, key + QLatin1Char('_') + variant.toLower() + QLatin1String(ext));
        if (!p.isEmpty()) return p;
    }
    return QString();
}

// Returns the path as found on disk, which may differ in case from the one asked for, or an empty
// string.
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
        // Folders and hidden files count as not found.
        if (f2.isFile() && !f2.isHidden()) real = p;
    }
    // A miss is stored as an empty string, so asking again does not search the disk.
    m_fileExistsCache.insert(clave, real);
    return real;
}

bool UtilVek::FileExistsCached(const QString& path) const { return !ExistingFile(path).isEmpty(); }

void UtilVek::RefreshIcons()
{
    const QString f = ResolveImageFolder();
    // Layouts requested inside the loop are only noted as pending. The call after EndUpdate places
    // the items with their new icons, unless a caller still holds an update open.
    BeginUpdate();
    for (int i = 0; i < m_itemCount; ++i) {
        BarItem& it = m_items[size_t(i)];
        const QString k = Up(it.Tag);
        it.IconFile = IconFileName(f, k);
        it.IconFileOver = IconVariantFileName(f, k, QStringLiteral("over"));
        it.IconFileDis = IconVariantFileName(f, k, QStringLiteral("dis"));
        // Hidden items get their file names here, but HasIcon and Picture stay as they were.
        if (it.Visible) LoadItemIcon(i);
    }
    EndUpdate();
    RecalcularDisposicion();
}

// Does no layout or repaint, unlike RefreshIcons, and loads the icon of a hidden item too.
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
    // No pixels are read here: HasIcon and the file name carry the result, and emptying Picture
    // drops the previous image.
    it.Picture = QImage();
}

void UtilVek::SetBaseIcon(int i)
{
    if (i < 0 || i > ItemCapacity()) return;
    // The base pictures must be captured before m_baseIcons is read below.
    if (!m_baseIconsCaptured) CaptureBaseIcons();
    m_items[size_t(i)].Picture = QImage();
    if (i > LoadedElements()) return;
    UtilVekElemento& e = m_elementos[size_t(i)];
    e.IconoCapa = NuevaCapa(e.Icono, e.IconoColor);
    // A tag without a base icon falls back on the item's position: item 4 takes picture 4, while
    // item 25 keeps the CajaImagen it had.
    int b = BaseIconIndex(m_items[size_t(i)].Tag);
    if (b < 0) b = i;
    if (b <= 18) e.CajaImagen = m_baseIcons[size_t(b)];
}

QString UtilVek::IconFileForState(int i) const
{
    if (i < 0 || i >= m_itemCount) return QString();
    const BarItem& it = m_items[size_t(i)];
    // A disabled bar disables its items. The dis file is then preferred, the over file serves an
    // enabled item that is hovered or active, and the plain file covers the rest.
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
    // Some formats do not give their size up front, and only then is the whole image decoded.
    if (!s.isValid()) s = r.read().size();
    if (s.isValid()) {
        w = s.width();
        h = s.height();
    }
    // An unreadable image is stored as 0 by 0, so it is not decoded again and later calls also
    // return false.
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
    // Premultiplied pixels keep the colour of transparent areas from bleeding into the edges when
    // smoothing. Proportions are not kept, so the caller must pass a width and height that suit
    // the image.
    const QImage out = src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.isNull()) return QImage();
    // Each size has its own entry, and failures are not stored, so they are tried again.
    m_scaledBitmaps.insert(clave, out);
    return out;
}

QImage UtilVek::LoadPictureFile(const QString& path) const
{
    const QString real = ExistingFile(path);
    if (real.isEmpty()) return QImage();
    QImageReader r(real);
    // The content decides the format, so a bitmap named .png still loads.
    r.setDecideFormatFromContent(true);
    return r.read();
}

// Items keep their file names and the fallback folder list stays. RefreshIcons must follow for
// changes on disk to reach the items.
void UtilVek::ReleaseCaches()
{
    m_scaledBitmaps.clear();
    m_imageSizes.clear();
    m_fileExistsCache.clear();
}
