/*
 * Works out which report file a voucher prints with and which printer settings apply to it.
 * NombreReporte reads the row in TA_REPORTES, then lets delivery notes of letter R and electronic
 * vouchers replace that result, so the order of its steps decides which form wins. Configured
 * names and the electronic form pass through RutaReporteCache, which fills in missing names, falls
 * back to the program folder and hands out a copy kept under the TEMP folder.
 * ObtieneImpresoraComprobante is a separate lookup for printer, copies, lines and destination. The
 * functions keep no state of their own between calls; what persists is the cache folder on disk.
 */
#include "reports/ModReportes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cfenv>
#include <cmath>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Paths.h"

namespace ModReportes {

namespace {

DB_Dll& DB() { return ModGlobal::gDB(); }
ExtUtil& U() { return gExtUtil(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
bool EsSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }
QString Texto(const RecordsetPtr& rs, const QString& campo)
{
    return U().ValorCampoTexto(rs->field(campo));
}

QString CarpetaProgramaBarra() { return Paths::AgregaBarra(Paths::CarpetaPrograma()); }

// The position after the last folder separator of a path ("\" or "/"); 0 when none.
int FinCarpeta(const QString& ruta)
{
    // With no separator both searches give -1, so the sum is 0 and callers get an empty folder
    // from left() and the whole text from mid(). For "C:\a\b.rpt" the result is 5, which splits it
    // into "C:\a\" and "b.rpt".
    return qMax(ruta.lastIndexOf(QLatin1Char('\\')), ruta.lastIndexOf(QLatin1Char('/'))) + 1;
}

bool ExisteListado(const QString& ruta)
{
    return !ruta.isEmpty() && QFileInfo::exists(Paths::NativePath(ruta));
}

// A date of the voucher tables or of the configuration: "dd/mm/yyyy" texts and stored dates.
QDate LeeFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    // Cutting at the first space drops a time part, so "15/3/2021 10:30" reads as 15 March 2021.
    // Day and month may have one or two digits.
    QDate d = QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("d/M/yyyy"));
    // The second form takes ten characters, so "2021-03-15T00:00" also parses. When neither form
    // fits, the date returned is invalid, and callers must test isValid() before comparing.
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}

QString NombreEquipoEstacion()
{
    // Trimmed and backed by the environment variable, unlike ClaveEstacion, which joins the raw
    // values. The two can therefore give different texts for the same station.
    QString n = ExtSistema().NombreEquipo().trimmed();
    if (n.isEmpty())
        n = qEnvironmentVariable("COMPUTERNAME");
    return n;
}
QString UsuarioEstacion()
{
    QString n = ExtSistema().UsuarioEquipo().trimmed();
    if (n.isEmpty())
        n = qEnvironmentVariable("USERNAME");
    return n;
}

// Substitute of a blank report file that the program folder lacks.
QString BuscaSustituto(const QString& nombre)
{
    const QString base = CarpetaProgramaBarra();
    QString r;
    const int n = nombre.size();
    // Accepts a short name whose dash stands just before a single last character: "FC-A" has
    // length 4 and its dash at index 2, so the candidate is FC.RPT. Lengths 5 and 6 cover prefixes
    // of three and four characters.
    for (int largo : {4, 5, 6}) {
        if (n == largo && nombre.mid(largo - 2, 1) == QLatin1String("-")) {
            const QString cand = base + nombre.left(largo - 2) + ".RPT";
            r = ExisteListado(cand) ? cand : QString();
            // Where file names are case-sensitive, the exact test misses a file stored as
            // "fc.rpt", so the program folder is searched before giving up.
            if (r.isEmpty()) {
                bool hallado = false;
                const QString otro = Paths::FindFileNoCase(Paths::CarpetaPrograma(), nombre.left(largo - 2) + ".RPT", &hallado);
                if (hallado)
                    r = otro;
            }
            break;
        }
    }
    // True when V_TA_CPTE assigns this voucher type to the Compras system, ignoring case and outer
    // spaces.
    auto esCompras = [](const QString& tipo) {
        const QString s = DB().DatosTabla(QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"),
                                          QStringLiteral("Codigo"), 8, QString(), true, false)
                              .toString();
        return s.trimmed().compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0;
    };
    const bool conGuion = (n == 4 && nombre.mid(2, 1) == "-") || (n == 5 && nombre.mid(3, 1) == "-") ||
                          (n == 6 && nombre.mid(4, 1) == "-");
    // A name outside the dash pattern is looked up whole as a voucher type. The path is returned
    // without checking that the file exists; RutaReporteCache makes that check afterwards.
    if (!conGuion && esCompras(nombre))
        r = base + "CpteCompras.RPT";
    // Reached with a dashed name too, once its prefix gave no file: the part before the first dash
    // is then tested as the voucher type. An empty result means that no substitute was found.
    if (r.isEmpty()) {
        const int g = nombre.indexOf('-');
        if (esCompras(g >= 0 ? nombre.left(g) : nombre))
            r = base + "CpteCompras.RPT";
    }
    return r;
}

// Swallows every exception, so a failing step leaves its variables as they stood at that moment
// and the caller carries on with the next one. Use it only where the following code copes with
// those values.
template <class F> void Ignora(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

QString ClaveEstacion()
{
    ExtSistema s;
    return s.NombreEquipo() + "|" + s.UsuarioEquipo();
}

QString NombreCarpetaCache(const QString& Carpeta)
{
    // Upper case and the dropped trailing separator make "c:\rpt" and "C:\RPT\" share one cache
    // folder.
    QString t = Carpeta.trimmed().toUpper();
    if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/')))
        t.chop(1);
    // Two hashes with different multipliers and moduli keep apart folders that end in the same
    // name. Both stay below 2^31, so the products fit in 64 bits and each result fits in eight hex
    // digits. For "C:\" the text is "C:", h1 = 67*31+58 = 2135 and h2 = 67*37+58 = 2537, giving
    // "C_00000857000009E9".
    quint64 h1 = 0, h2 = 0;
    for (const QChar c : t) {
        h1 = (h1 * 31 + c.unicode()) % 2147483629ULL;
        h2 = (h2 * 37 + c.unicode()) % 2147483587ULL;
    }
    QString etiqueta = t.mid(FinCarpeta(t));
    // A drive root leaves "C:" as the label, and the colon is not allowed in a Windows folder
    // name.
    etiqueta.remove(QLatin1Char(':'));
    etiqueta.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('.'), QLatin1Char('_'));
    etiqueta = etiqueta.left(20);
    if (etiqueta.isEmpty())
        etiqueta = QStringLiteral("RPT");
    return etiqueta + "_" + QStringLiteral("%1").arg(h1, 8, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral("%1").arg(h2, 8, 16, QLatin1Char('0')).toUpper();
}

QString RutaReporteCache(QString Archivo, const QString& Nombre)
{
    const QString programa = CarpetaProgramaBarra();
    const QString porDefecto = programa + Nombre + ".rpt";
    // The program's own file comes first and the substitute only if that is missing.
    // BuscaSustituto may return an empty path, which the existence check further down has to
    // catch.
    Ignora([&] {
        if (Archivo.isEmpty()) {
            Archivo = porDefecto;
            if (!ExisteListado(Archivo))
                Archivo = BuscaSustituto(Nombre);
        }
    });
    Ignora([&] {
        // A name without the extension is taken as relative to the program folder: "FC-A" becomes
        // FC-A.rpt there.
        if (Archivo.trimmed().right(4).compare(QLatin1String(".RPT"), Qt::CaseInsensitive) != 0)
            Archivo = programa + Archivo + ".rpt";
    });
    Ignora([&] {
        // The operator is told and the default path is taken, but that path is not tested again
        // here, so the function can still return a file that does not exist.
        if (!ModFormato::ExisteArchivoSinComillas(Paths::NativePath(Archivo))) {
            MsgBox("No se encuentra el Archivo " + Archivo + " (" + Nombre + ")" +
                       " por favor verifique la configuracion de Reportes" + "\r\n" +
                       " Se tomara en su lugar el formulario " + porDefecto,
                   MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al Operador"));
            Archivo = porDefecto;
        }
    });
    QString raiz = qEnvironmentVariable("TEMP");
    Ignora([&] {
        if (EsSi(Cfg(QStringLiteral("RPT_SinCache"))))
            raiz.clear();
    });
    // With no TEMP folder, or with RPT_SinCache set to SI, the source path itself is returned.
    if (raiz.trimmed().isEmpty())
        return Archivo;

    const QString fuente = Paths::NativePath(Archivo);
    QString cacheRaiz = Paths::AgregaBarra(raiz) + "QRT_RPT_CACHE";
    QString sub = Paths::AgregaBarra(cacheRaiz) + NombreCarpetaCache(Archivo.left(FinCarpeta(Archivo)));
    Ignora([&] {
        // mkdir creates one level only, so the root has to exist before the subfolder.
        if (!QFileInfo::exists(cacheRaiz))
            QDir().mkdir(cacheRaiz);
        if (!QFileInfo::exists(sub))
            QDir().mkdir(sub);
    });
    const QString nombreArchivo = Archivo.mid(FinCarpeta(Archivo));
    const QFileInfo info(fuente);
    // -1 marks a source that is missing or is not a regular file; neither that nor an empty file
    // is copied.
    const qint64 largo = info.exists() && info.isFile() ? info.size() : -1;
    const QDateTime hora = info.lastModified();
    QString base = nombreArchivo, ext = QStringLiteral(".rpt");
    const int punto = nombreArchivo.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) {
        base = nombreArchivo.left(punto);
        ext = nombreArchivo.mid(punto);
    }
    // Modification time and size are part of the name, so an edited report gets a new cache file.
    // A 5000-byte FC-A.rpt saved on 15 March 2021 at 10:30:00 becomes
    // FC-A_20210315103000_5000.rpt.
    const QString cache = Paths::AgregaBarra(sub) + base + "_" + hora.toString(QStringLiteral("yyyyMMddHHmmss")) + "_" +
                          QString::number(largo) + ext;
    const QFileInfo infoCache(cache);
    const bool copiar = !(infoCache.exists() && infoCache.size() == largo);
    Ignora([&] {
        if (copiar && largo > 0) {
            // QFile::copy refuses to overwrite, so a leftover of the wrong size must be removed
            // first.
            QFile::remove(cache);
            QFile::copy(fuente, cache);
            QDir d(sub);
            const QStringList viejos = d.entryList({base + "_*" + ext}, QDir::Files);
            for (const QString& v : viejos) {
                const QString ruta = d.filePath(v);
                // The copy just made matches the pattern as well; comparing both the raw and the
                // cleaned path keeps it from being deleted over a difference in separators.
                if (ruta.compare(cache, Qt::CaseInsensitive) != 0 &&
                    QDir::cleanPath(ruta).compare(QDir::cleanPath(cache), Qt::CaseInsensitive) != 0)
                    QFile::remove(ruta);
            }
        }
    });
    // Checked again on disk because a copy can fail or stop halfway. Unless the sizes agree, the
    // source path is returned.
    if (largo > 0 && QFileInfo(cache).exists() && QFileInfo(cache).size() == largo)
        return cache;
    return Archivo;
}

QString NombreReporte(const QString& Nombre, const QString& Estacion, ArchivosCopias* Archivos,
                      const QString& IdComprobante)
{
    QString resultado;
    auto tratar = [](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("NombreReporte$")); };
    try {
        QString equipo, usuario, tipo, nombre = Nombre, fechaCpte;
        bool electronico = false, aciertoPrimera = false;
        RunTreatedStep(tratar, [&] {
            equipo = NombreEquipoEstacion();
            usuario = UsuarioEstacion();
            // The type is what precedes the first dash of the name as received, before the prefix
            // is shortened below; without a dash it stays empty.
            const int g = Nombre.indexOf(QLatin1Char('-'));
            tipo = g >= 0 ? Nombre.left(g) : QString();
        });
        RunTreatedStep(tratar, [&] {
            RecordsetPtr rs;
            DB().AbrirRecordset("SELECT * FROM V_MV_CPTE_ELECTRONICOS WHERE TC = " + Q(tipo) +
                                    " AND IDCOMPROBANTE = " + Q(IdComprobante.trimmed()),
                                rs);
            if (HayFila(rs)) {
                electronico = true;
                fechaCpte = Texto(rs, QStringLiteral("Fecha_CPTE"));
            }
            DB().CierraRecordset(rs);
        });
        // Drops the first two letters, so "EEFC-E" continues as "FC-E" in the report lookup and in
        // the file name of the electronic form.
        for (const char* e : {"EEFC-E", "EENC-E", "EEND-E"}) {
            if (nombre.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
                nombre = nombre.mid(2);
        }

        RecordsetPtr fila;
        RunTreatedStep(tratar, [&] {
            // Without Estacion the station's own row "equipo|usuario|nombre" is tried first and
            // the row with the bare name second. With Estacion given, both tries use the bare
            // name.
            const QString clave = Estacion.trimmed().isEmpty() ? equipo + "|" + usuario + "|" + nombre : nombre;
            DB().AbrirRecordset("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = " + Q(clave.trimmed()), fila);
            if (HayFila(fila)) {
                // Set only when the caller also asked for the copies; the electronic step reads it
                // later.
                aciertoPrimera = Archivos != nullptr;
            } else {
                DB().AbrirRecordset("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = " + Q(nombre.trimmed()), fila);
            }
        });
        RunTreatedStep(tratar, [&] {
            if (HayFila(fila)) {
                resultado = RutaReporteCache(Texto(fila, QStringLiteral("archivo")), nombre);
                if (Archivos) {
                    (*Archivos)[1] = RutaReporteCache(Texto(fila, QStringLiteral("archivo")), nombre);
                    // An empty column repeats the slot before it, so order matters: with only
                    // Archivo2 filled, copies 2, 3 and 4 share that form. Slots run from 1 to 4.
                    for (int n = 2; n <= 4; ++n) {
                        const QString col = Texto(fila, QStringLiteral("Archivo%1").arg(n)).trimmed();
                        (*Archivos)[n] = col.isEmpty() ? (*Archivos)[n - 1] : RutaReporteCache(col, nombre);
                    }
                }
                // Leaves this step only; the delivery note and electronic steps still run and may
                // replace the result.
                return;
            }
            RecordsetPtr opg;
            if (nombre.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0) {
                DB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_REPORTES with(nolock) WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X'"), opg);
            }
            if (HayFila(opg)) {
                resultado = RutaReporteCache(Texto(opg, QStringLiteral("archivo")), nombre);
                if (Archivos) {
                    (*Archivos)[1] = RutaReporteCache(Texto(opg, QStringLiteral("archivo")), nombre);
                    // Unlike the branch above, an empty column here is resolved from the report
                    // name, not from the previous copy.
                    for (int n = 2; n <= 4; ++n)
                        (*Archivos)[n] = RutaReporteCache(Texto(opg, QStringLiteral("Archivo%1").arg(n)), nombre);
                }
                return;
            }
            resultado = RutaReporteCache(QString(), nombre);
            if (Archivos) {
                for (int n = 1; n <= 4; ++n)
                    (*Archivos)[n] = RutaReporteCache(QString(), nombre);
            }
        });

        // Delivery notes of letter R: the form of the business unit or of the forms folder.
        RunTreatedStep(tratar, [&] {
            if (tipo.trimmed().compare(QLatin1String("RM"), Qt::CaseInsensitive) != 0 ||
                IdComprobante.right(1).compare(QLatin1String("R"), Qt::CaseInsensitive) != 0)
                return;
            const QString unidad = DB().DatosTabla(QStringLiteral("V_MV_CPTE"), IdComprobante, QStringLiteral("UNEGOCIO"),
                                                   QStringLiteral("IDCOMPROBANTE"), 8, QStringLiteral("TC = 'RM'"), true, false)
                                       .toString();
            // A note without a business unit keeps the form found so far; the forms folder is not
            // consulted for it.
            if (unidad.trimmed().isEmpty())
                return;
            RecordsetPtr un;
            DB().AbrirRecordset("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO = " + Q(U().LimitaLargo(unidad, 4)), un);
            if (HayFila(un) && !Texto(un, QStringLiteral("ruta_reporte")).trimmed().isEmpty()) {
                const QString f = Paths::AgregaBarra(Texto(un, QStringLiteral("ruta_reporte")).trimmed()) + "RM-R.rpt";
                if (ModFormato::ExisteArchivoSinComillas(Paths::NativePath(f)) && Archivos) {
                    for (int n = 1; n <= 4; ++n)
                        (*Archivos)[n] = f;
                }
                return;
            }
            const QString carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
            if (!carpeta.isEmpty()) {
                const QString f = Paths::AgregaBarra(carpeta) + "RM-R.rpt";
                // The form is used only if the file is there, and its path is returned directly,
                // without a cache copy.
                if (ModFormato::ExisteArchivoSinComillas(Paths::NativePath(f))) {
                    resultado = f;
                    if (Archivos) {
                        for (int n = 1; n <= 4; ++n)
                            (*Archivos)[n] = f;
                    }
                }
            }
        });

        // Electronic vouchers: the form of the electronic-forms folder.
        RunTreatedStep(tratar, [&] {
            if (!electronico)
                return;
            QString inicioQR = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
            if (inicioQR.isEmpty())
                inicioQR = QStringLiteral("01/03/2021");
            // A folder configured for this computer takes precedence over the general one.
            QString configurada = Cfg(equipo + "_RUTA_FORMULARIOS_EFACTURA").trimmed();
            if (configurada.isEmpty())
                configurada = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
            QString carpeta;
            if (!IdComprobante.trimmed().isEmpty()) {
                RecordsetPtr un;
                DB().AbrirRecordset("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV) = " +
                                        Q(IdComprobante.trimmed().left(4).trimmed()),
                                    un);
                // The first four characters of the voucher id select the unit by its PDV. The
                // unit's own folder counts only if usaefc is on and the folder is filled in;
                // otherwise the configured one applies.
                if (HayFila(un)) {
                    const QString usa = Texto(un, QStringLiteral("usaefc")).trimmed();
                    const bool usaEfc = usa == QLatin1String("1") || usa.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                        usa == QLatin1String("-1");
                    const QString propia = Texto(un, QStringLiteral("ruta_reporte")).trimmed();
                    carpeta = usaEfc && !propia.isEmpty() ? propia : configurada;
                } else if (!aciertoPrimera) {
                    carpeta = configurada;
                }
            } else {
                carpeta = configurada;
            }
            if (carpeta.isEmpty())
                return;
            QString forma = Paths::AgregaBarra(carpeta) + "e" + nombre + ".RPT";
            const QDate inicio = LeeFecha(inicioQR), fecha = LeeFecha(fechaCpte);
            // A voucher dated before the start date takes the variant without QR: with the default
            // start, 28/02/2021 gives "eFC-A_SINQR.RPT", while 01/03/2021 itself keeps
            // "eFC-A.RPT". If either date cannot be read, the plain name stays.
            if (inicio.isValid() && fecha.isValid() && inicio > fecha)
                forma.replace(QRegularExpression(QStringLiteral("\\.RPT"), QRegularExpression::CaseInsensitiveOption),
                              QStringLiteral("_SINQR.RPT"));
            resultado = RutaReporteCache(forma, nombre);
            if (Archivos) {
                for (int n = 1; n <= 4; ++n)
                    (*Archivos)[n] = resultado;
            }
        });
        DB().CierraRecordset(fila);
    } catch (const StepAbandoned&) {
    }
    return resultado;
}

int NumeroInicial16(const QString& texto)
{
    // Reads the number at the start and ignores the rest: "12 hojas" gives 12, "1,5" gives 1, and
    // empty text gives 0.
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const auto m = numero.match(texto);
    if (!m.hasMatch())
        return 0;
    const double v = m.captured(1).toDouble();
    const int modo = std::fegetround();
    // nearbyint follows the thread's rounding mode, so it is set to nearest, with ties to even
    // (2.5 gives 2, 3.5 gives 4), and restored before the range check can throw.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(modo);
    // Tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and raises the
    // error.
    if (r > 32767 || r < -32768)
        throw ProgramError(6, QStringLiteral("Overflow"));
    return static_cast<int>(r);
}

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, int& Copias,
                                 int& Lineas, QString& Destino, const QString& Usuario)
{
    // Each pass repeats the whole lookup with a new recordset; it runs again only when the error
    // dialog returns 4.
    for (;;) {
        try {
            const QString estacion = Usuario.trimmed().isEmpty() ? ClaveEstacion() : Usuario;
            RecordsetPtr rs;
            const QString base = "SELECT * FROM TA_CONFIG_IMP_CPTE with(nolock) WHERE TC = " + Q(TC) + " AND LETRA = " + Q(Letra);
            DB().AbrirRecordset(base + " AND USUARIO = " + Q(estacion), rs);
            // The row without a user serves every station that has none of its own.
            if (!HayFila(rs))
                DB().AbrirRecordset(base + " AND USUARIO IS NULL", rs);
            if (!HayFila(rs)) {
                // Lineas and Destino keep the caller's values here, so the caller must set them
                // beforehand.
                Impresora.clear();
                Copias = 0;
                DB().CierraRecordset(rs);
                return;
            }
            const QString impresora = Texto(rs, QStringLiteral("impresora")).trimmed();
            // Both numbers are converted before any output is assigned, so an overflow leaves the
            // caller's variables untouched.
            const int copias = NumeroInicial16(Texto(rs, QStringLiteral("CantCopias")));
            const int lineas = NumeroInicial16(Texto(rs, QStringLiteral("CantLineas")));
            Impresora = impresora;
            Copias = copias;
            Lineas = lineas;
            Destino = Texto(rs, QStringLiteral("DestinoDefault")).trimmed();
            DB().CierraRecordset(rs);
            return;
        } catch (const ProgramError& e) {
            if (ModErrores::MuestraError(e, std::nullopt, QStringLiteral("ObtieneImpresoraComprobante")) != 4)
                return;
        }
    }
}

} // namespace ModReportes
