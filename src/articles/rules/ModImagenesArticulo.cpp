/*
 * Keeps article pictures on disk: resolves stored texts to full paths, turns codes into file
 * names, copies a picture in, derives five reduced BMP copies from it and deletes them again.
 * Saving and deleting build their names with the same helpers, so a change of naming has to reach
 * both. The copy to several articles wraps the save: it stores the file, sets the row's picture
 * columns when that worked, then updates and replicates the row in one transaction. Folders go
 * through RutaAbsolutaImagenes first, because the thumbnail folder names are appended straight to
 * the separator it leaves.
 */
#include "ModImagenesArticulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "Operator.h"
#include "Paths.h"
#include "ProgramError.h"

namespace ModImagenesArticulo {

namespace {

bool esAbsoluta(const QString& r)
{
    return r.startsWith(QLatin1String("\\\\")) || (r.size() > 1 && r.at(1) == QLatin1Char(':')) ||
           QDir::isAbsolutePath(Paths::NativePath(r));
}

// Width and height in pixels. The position is the k of the folder "thumbs" + k, so reordering the
// boxes would leave stored thumbnails in folders of another size.
const QSize kMiniaturas[CantidadMiniaturas] = {{20, 24}, {60, 80}, {100, 120}, {200, 240}, {300, 360}};
const char* const kExtensiones[] = {"jpg", "jpeg", "bmp", "gif", "png"};

// Reduces the characters a file name can't hold safely; blanks stay (the thumbnails are named
// after the code as passed, trailing blanks included).
QString reducido(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.') ||
              c == QLatin1Char(' ')))
            c = QLatin1Char('_');
    return r;
}

// A blank stands where a minus sign would: 2 gives " 2" and -1 gives "-1", so the files are A1_
// 2.jpg and A1_-1.jpg. Saving and deleting must share this form, or a saved picture is not found
// again.
QString textoIndice(int Indice) { return Indice >= 0 ? QStringLiteral(" %1").arg(Indice) : QString::number(Indice); }

// carpetaAbsoluta must already end in a separator, since "thumbs" is appended to it as it is.
QString carpetaMiniatura(const QString& carpetaAbsoluta, int k)
{
    return Paths::AgregaBarra(carpetaAbsoluta + QStringLiteral("thumbs%1").arg(k));
}

// Both texts are resolved first, so a relative and an absolute spelling of one file match; upper
// and lower case count as equal.
bool mismaRuta(const QString& a, const QString& b)
{
    return QDir::cleanPath(RutaAbsolutaImagenes(a).trimmed())
               .compare(QDir::cleanPath(RutaAbsolutaImagenes(b).trimmed()), Qt::CaseInsensitive) == 0;
}

// Trimmed, cut to 25 characters and quoted. guardaEnArticulo uses the same literal to find the row
// and as the replication key, so the two cannot differ.
QString sqlCodigo(const QString& codigo)
{
    return DB_Dll::SQLValue(gExtUtil().CortaTexto(codigo.trimmed(), 25), QStringLiteral("'"));
}

// One article row re-saved with the picture: its picture columns set when the store took it, the
// row written and replicated either way.
void guardaEnArticulo(QString& Carpeta, const QString& Imagen, const QString& Codigo)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    const QString clave = sqlCodigo(Codigo);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + clave, rs, nullptr, 2, 3, -1,
                      true);
    if (!HayFila(rs)) {
        db.CierraRecordset(rs);
        return;
    }
    try {
        QString guardado;
        // The files are written before the transaction opens, so copying and scaling do not keep
        // it open.
        if (GuardarImagenArticulo(Carpeta, Imagen, Codigo.trimmed(), 0, guardado, true)) {
            rs->setField(QStringLiteral("Imagen"), QVariant());
            rs->setField(QStringLiteral("desdetrigger"), 1);
            rs->setField(QStringLiteral("RutaImagen"), guardado);
        }
        // The row and what the points of sale are to receive of it land together.
        db.gCnn->beginTransaction();
        rs->update();
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                         ModGruposEmp::ClaveCambio::Valores({clave}));
        db.gCnn->commitTransaction();
        db.CierraRecordset(rs);
    } catch (const ProgramError& e) {
        // Rolls back only when the failure came after beginTransaction. An error of the rollback
        // itself is ignored, so the first error is the one handed on.
        if (db.gCnn && db.gCnn->inTransaction()) RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
        db.CierraRecordset(rs);
        db.TratamientoErrores(e, 0, QStringLiteral("CopiarImagenArticulos"));
    }
}

} // namespace

QString RutaAbsolutaImagenes(const QString& Ruta)
{
    const QString r = Ruta.trimmed();
    if (r.size() < 3)
        return QString();
    // Judged on the text as given, before the program folder goes in front, so a dot in that
    // folder's own path does not count. "fotos" (-1) is a folder; "fotos/A1.jpg" (8) is a file.
    const bool carpeta = r.indexOf(QLatin1Char('.')) <= 0;
    QString ruta = Paths::NativePath(r);
    if (!esAbsoluta(r))
        ruta = Paths::AgregaBarra(Paths::CarpetaPrograma()) + ruta;
    return carpeta ? Paths::AgregaBarra(ruta) : ruta;
}

QString NormalizarNombreImagen(const QString& Nombre)
{
    QString base = Nombre;
    QString fin;
    // Tested before the four-character endings: "foto.v2.jpeg" gives "foto_v2", while
    // "foto.v2.jpg" gives "foto_v2.jpg". The "jpeg" entry below is therefore reached only by names
    // with no dot right before it.
    if (Nombre.right(5).trimmed() == QLatin1String(".jpeg")) {
        base = Nombre.left(Nombre.size() - 5);
    } else {
        const QString e = Nombre.right(4).trimmed();
        for (const char* k : {".bmp", ".jpg", ".png", "jpeg", ".gif"})
            if (e == QLatin1String(k)) {
                base = Nombre.left(Nombre.size() - 4);
                fin = e;
                break;
            }
    }
    base.replace(QLatin1Char('.'), QLatin1Char('_'));
    return base + fin;
}

QString NombreArchivoCodigo(const QString& Codigo) { return reducido(Codigo.trimmed()); }

bool CodigoValidoImagen(const QString& Codigo)
{
    // Judged by the file name the code is reduced to: a "/" or "\\" of the code is a "_" there, so
    // only a code that reduces to nothing or to dots alone cannot name a picture.
    const QString c = NombreArchivoCodigo(Codigo);
    if (c.isEmpty())
        return false;
    for (QChar ch : c)
        if (ch != QLatin1Char('.'))
            return true;
    return false;
}

// An index outside the table gives an invalid QSize instead of reading past the array.
QSize CajaMiniatura(int k) { return k >= 0 && k < CantidadMiniaturas ? kMiniaturas[k] : QSize(); }

void AjustarTamanioProporcional(float Ancho, float Alto, float AnchoCaja, float AltoCaja, float& NuevoAncho,
                                float& NuevoAlto)
{
    float w = Ancho, h = Alto;
    // Reduces side a to the limit, the other side b in proportion.
    auto reduce = [](float& a, float& b, float m) {
        // The ratio has to be taken before a changes. 800 x 600 into 60 x 80: p = 75, w becomes 60
        // and h = 60 * 75 / 100 = 45.
        const float p = a > 0 ? b * 100.0f / a : 0.0f;
        a = a - (a - m);
        b = a * p / 100.0f;
    };
    // Each pass brings one side to its limit; a few passes always do.
    for (int vuelta = 0; vuelta < 16; ++vuelta) {
        if (w > AnchoCaja && h <= AltoCaja)
            reduce(w, h, AnchoCaja);
        else if (w <= AnchoCaja && h > AltoCaja)
            reduce(h, w, AltoCaja);
        else if (w > AnchoCaja && h > AltoCaja) {
            // With both sides over, the longer one goes first, which can leave the other for the
            // next pass: 1000 x 1100 into 60 x 80 gives about 72.7 x 80, then 60 x 66.
            if (w < h)
                reduce(h, w, AltoCaja);
            else
                reduce(w, h, AnchoCaja);
        } else
            break;
    }
    NuevoAncho = w;
    NuevoAlto = h;
}

QSize TamanioMiniatura(const QSize& Imagen, int k)
{
    const QSize caja = CajaMiniatura(k);
    float w = 0, h = 0;
    AjustarTamanioProporcional(float(Imagen.width()), float(Imagen.height()), float(caja.width()),
                               float(caja.height()), w, h);
    // 400 x 500 with k = 0 fits as 19.2 x 24 and gives 19 x 24. A very flat picture can round to
    // nothing: 1000 x 10 gives 20 x 0.2, a height of 0, which the caller has to check.
    return QSize(int(std::nearbyint(w)), int(std::nearbyint(h)));
}

QString NombreImagen(const QString& Codigo, int Indice, const QString& Extension)
{
    QString n = NombreArchivoCodigo(Codigo);
    if (Indice != 0)
        n += QLatin1Char('_') + textoIndice(Indice);
    return n + QLatin1Char('.') + Extension;
}

bool GuardarImagenArticulo(QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& NombreDestino, bool ComoJpg)
{
    // ComoJpg changes the name only, not the bytes: a PNG may end up under a .jpg name, which is
    // why the reader below goes by content.
    const QString extension = ComoJpg ? QStringLiteral("jpg") : QFileInfo(Paths::NativePath(Origen.trimmed())).suffix();
    Carpeta = Paths::AgregaBarra(Carpeta);
    const bool valido = CodigoValidoImagen(Codigo);
    NombreDestino = valido ? Carpeta + NombreImagen(Codigo, Indice, extension) : QString();
    const QString carpeta = RutaAbsolutaImagenes(Carpeta);
    const QString destino = RutaAbsolutaImagenes(NombreDestino);
    // The paths as this system writes them, whatever separators the setting holds.
    const auto avisa = [&] {
        MsgBox(QStringLiteral("No se pudo cargar la imagen ") + Paths::NativePath(Origen.trimmed()) + QStringLiteral("\nen ")
                   + (destino.isEmpty() ? Paths::NativePath(NombreDestino) : destino),
               MsgBoxStyle::OKOnly, QString());
    };
    // carpeta is empty when the folder text, separator included, is shorter than 3 characters.
    if (!valido || carpeta.isEmpty()) {
        avisa();
        return false;
    }
    // Keeps the stored file from being copied onto itself when only its thumbnails are to be
    // rebuilt.
    const bool enSuLugar = mismaRuta(Origen, NombreDestino);

    if (!ExisteCarpeta(carpeta))
        CrearCarpeta(carpeta);
    // The parent is tested again because creating it may have failed, and CrearCarpeta makes one
    // level only.
    for (int k = 0; k < CantidadMiniaturas; ++k)
        if (ExisteCarpeta(carpeta) && !ExisteCarpeta(carpetaMiniatura(carpeta, k)))
            CrearCarpeta(carpetaMiniatura(carpeta, k));

    if (!enSuLugar && !ModFormato::CopiaArchivo(RutaAbsolutaImagenes(Origen), destino)) {
        avisa();
        return false;
    }

    // The thumbnails come from the stored file, whatever its name says its format is.
    QImageReader lector(destino);
    lector.setDecideFormatFromContent(true);
    const QImage imagen = lector.read();
    bool ok = true;
    const QString codigoMiniatura = reducido(Codigo);
    for (int k = 0; k < CantidadMiniaturas; ++k) {
        // A failed read leaves a null image with sides of 0, so every thumbnail is skipped and the
        // result is false.
        if (imagen.width() < 1 || imagen.height() < 1) {
            ok = false;
            continue;
        }
        const QSize t = TamanioMiniatura(imagen.size(), k);
        // One size collapsing to 0 makes the result false, but the other sizes are still written.
        if (t.width() < 1 || t.height() < 1) {
            ok = false;
            continue;
        }
        // t already holds the proportions, so the scaling must hit it exactly. RGB32 drops any
        // transparency.
        const QImage mini = imagen.convertToFormat(QImage::Format_RGB32)
                                .scaled(t, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The name carries no index, so pictures of one code with different indexes share these
        // files and the last one saved fills them.
        const QString archivo = carpetaMiniatura(carpeta, k) + codigoMiniatura + QStringLiteral(".bmp");
        QFile::remove(archivo);
        mini.save(archivo, "BMP");
    }
    return ok;
}

bool GuardarImagenArticulo(const QString& Carpeta, const QString& Origen, const QString& Codigo, int Indice,
                           QString& NombreDestino, bool ComoJpg)
{
    // The local copy takes the added separator, so the caller's text stays as it was. It must not
    // be const: the call below would then choose this same overload and recurse without end.
    QString carpeta = Carpeta;
    return GuardarImagenArticulo(carpeta, Origen, Codigo, Indice, NombreDestino, ComoJpg);
}

int BorrarImagenArticulo(const QString& Carpeta, const QString& Codigo, int Indice)
{
    const QString carpeta = RutaAbsolutaImagenes(Carpeta);
    if (carpeta.isEmpty() || !CodigoValidoImagen(Codigo))
        return 0;
    QString base = carpeta + NombreArchivoCodigo(Codigo);
    if (Indice != 0)
        base += QLatin1Char('_') + textoIndice(Indice);
    base += QLatin1Char('.');
    int borrados = 0;
    // Counts a file only when it existed and was really removed. A picture with one jpg and its
    // five thumbnails gives 6.
    auto borra = [&](const QString& f) {
        if (ModFormato::ExisteArchivoSinComillas(f) && QFile::remove(f))
            ++borrados;
    };
    for (const char* ext : kExtensiones)
        borra(base + QLatin1String(ext));
    for (int k = CantidadMiniaturas - 1; k >= 0; --k)
        borra(carpetaMiniatura(carpeta, k) + NombreArchivoCodigo(Codigo) + QStringLiteral(".bmp"));
    return borrados;
}

QString CopiarImagenArticulos(QString& Imagen, const QString& Carpeta, const QString& Codigo)
{
    if (Imagen.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Debe seleccionar una imagen!"), MsgBoxStyle::Information, QStringLiteral("Aviso"));
        return QString();
    }
    // guardaEnArticulo adds a separator to the folder it gets, and Carpeta is const, hence the
    // copy.
    QString carpeta = Carpeta;
    guardaEnArticulo(carpeta, Imagen, Codigo);

    ExtConsulta& consulta = gExtConsulta();
    consulta.MultiSeleccion = true;
    consulta.CampoClave = QStringLiteral("idArticulo");
    consulta.MuestraConsulta(QStringLiteral("SELECT top 1000 idArticulo,Descripcion FROM V_MA_ARTICULOS  with(nolock) "),
                             &consulta.CamposExtra());
    // Switched back at once, so the multiple selection does not stay on in the object for its next
    // use.
    consulta.MultiSeleccion = false;
    const QStringList elegidos = consulta.Selecciones();
    if (elegidos.isEmpty())
        return QString();
    for (const QString& valor : elegidos) {
        if (valor.trimmed().isEmpty())
            continue;
        if (!esAbsoluta(Imagen.trimmed()))
            Imagen = Paths::AgregaBarra(Paths::CarpetaPrograma()) + Imagen.trimmed();
        guardaEnArticulo(carpeta, Imagen, valor);
    }
    MsgBox(QStringLiteral("Finalizado"), MsgBoxStyle::Information, QStringLiteral("Aviso"));
    return QStringLiteral("Finalizado");
}

bool ExisteCarpeta(const QString& Carpeta) { return QFileInfo(Paths::NativePath(Carpeta)).isDir(); }

bool CrearCarpeta(const QString& Carpeta)
{
    // cleanPath takes off the final separator. mkdir also gives false for a folder that already
    // exists, so callers ask ExisteCarpeta first.
    QString c = QDir::cleanPath(Paths::NativePath(Carpeta));
    return QDir().mkdir(c);
}

} // namespace ModImagenesArticulo
