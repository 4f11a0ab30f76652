#include "LibroExcel.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <clocale>
#include <cstdio>
#include <locale.h>

#include "Currency.h"
#include "ModFormato.h"
#include "ExtUtil.h"
#include "Paths.h"
#include "ProgramError.h"

namespace LibroExcel {

Celda& Hoja::En(int fila, int columna)
{
    Filas = qMax(Filas, fila);
    Columnas = qMax(Columnas, columna);
    return Celdas[fila][columna];
}

QString Hoja::Texto(int fila, int columna) const { return Celdas.value(fila).value(columna).Valor; }

QString FormatoDecimales(int d)
{
    d = qBound(0, d, 10);
    return d == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(d, QLatin1Char('0'));
}

void FormatosPorDecimales(Hoja& h)
{
    static const QRegularExpression conDecimales(QStringLiteral("^-?[0-9]+\\.([0-9]+)$"));
    QMap<int, int> decimales;
    for (auto fila = h.Celdas.cbegin(); fila != h.Celdas.cend(); ++fila) {
        if (fila.key() <= h.FilaEncabezado) continue;
        for (auto it = fila.value().cbegin(); it != fila.value().cend(); ++it) {
            const Celda& c = it.value();
            if (c.ComoTexto || !c.Formato.isEmpty() || h.FormatoColumna.contains(it.key())) continue;
            const QRegularExpressionMatch m = conDecimales.match(c.Valor);
            if (m.hasMatch()) decimales[it.key()] = qMax(decimales.value(it.key()), int(m.capturedLength(1)));
        }
    }
    for (auto it = decimales.cbegin(); it != decimales.cend(); ++it) h.FormatoColumna[it.key()] = FormatoDecimales(it.value());
}

int RgbPaleta(int indice)
{
    switch (indice) {
    case 1: return 0x000000;
    case 2: return 0xFFFFFF;
    case 3: return 0xFF0000;
    case 4: return 0x00FF00;
    case 5: return 0x0000FF;
    case 6: return 0xFFFF00;
    default: return -1;
    }
}

int RgbDeColor(int valor)
{
    return ((valor & 0xFF) << 16) | (valor & 0xFF00) | ((valor >> 16) & 0xFF);
}

namespace {

// Day-first dates as the program writes them.
QDate leeFecha(const QString& t)
{
    const QString s = t.trimmed();
    for (const char* f : {"d/M/yyyy", "d/M/yy", "yyyy/M/d", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "d/M/yy H:mm",
                          "d/M/yy H:mm:ss"}) {
        const QString formato = QString::fromLatin1(f);
        if (formato.contains(QLatin1Char('H'))) {
            const QDateTime dt = QDateTime::fromString(s, formato);
            if (dt.isValid())
                return dt.date();
        } else {
            QDate d = QDate::fromString(s, formato);
            if (d.isValid()) {
                if (formato.endsWith(QLatin1String("/yy")) && d.year() < 1930)
                    d = d.addYears(100);
                return d;
            }
        }
    }
    return QDate();
}

// Digits after the last `marca` of the text (0 when it has none).
int decimalesTras(const QString& t, QChar marca)
{
    const qsizetype p = t.lastIndexOf(marca);
    if (p < 0) return 0;
    int n = 0;
    for (qsizetype i = p + 1; i < t.size() && t[i].isDigit(); ++i) ++n;
    return n;
}

// The number a text shows as the operator writes it (the workstation's marks), in the "." form with
// the decimals it shows; also a text with one "," and no "." read with "," as its decimal point, the
// operators' own form on any station. "" when the text is no number the money type holds.
QString numeroOperador(const QString& v)
{
    // The workstation's group mark stands between groups of three digits: "12,5" on a station that
    // groups with "," is no grouped number (it is the operators' decimal form below).
    const QString miles = QLocale().groupSeparator();
    const QString punto = QLocale().decimalPoint();
    bool agrupado = true;
    if (!miles.isEmpty() && miles != punto) {
        const qsizetype fin = punto.isEmpty() ? -1 : v.indexOf(punto);
        const QString enteros = fin < 0 ? v : v.left(fin);
        for (qsizetype p = enteros.indexOf(miles); p >= 0 && agrupado; p = enteros.indexOf(miles, p + 1)) {
            qsizetype n = 0;
            for (qsizetype i = p + miles.size(); i < enteros.size() && enteros[i].isDigit(); ++i) ++n;
            agrupado = n == 3;
        }
    }
    Currency c;
    if (agrupado && ModFormato::LeeImporte(v, c)) {
        return c.toString(qMin(4, decimalesTras(v, punto.isEmpty() ? QLatin1Char('.') : punto.at(0))));
    }
    if (v.count(QLatin1Char(',')) == 1 && !v.contains(QLatin1Char('.'))) {
        bool ok = false;
        const Currency d = Currency::fromString(QString(v).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (ok) return d.toString(qMin(4, decimalesTras(v, QLatin1Char(','))));
    }
    return QString();
}

enum class Tipo { Texto, Numero, Importe, Fecha };

// How the spreadsheet takes the text as typed input.
Tipo tipoDe(const QString& v, double* numero, QDate* fecha)
{
    static const QRegularExpression entero(QStringLiteral("^-?(0|[1-9][0-9]{0,14})$"));
    static const QRegularExpression decimal(QStringLiteral("^-?(0|[1-9][0-9]{0,14})\\.[0-9]{1,10}$"));
    static const QRegularExpression dia(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
    if (entero.match(v).hasMatch()) {
        *numero = v.toDouble();
        return Tipo::Numero;
    }
    if (decimal.match(v).hasMatch()) {
        *numero = v.toDouble();
        return Tipo::Importe;
    }
    if (dia.match(v).hasMatch()) {
        *fecha = QDate::fromString(v, QStringLiteral("yyyy/MM/dd"));
        if (fecha->isValid() && fecha->year() >= 1900) return Tipo::Fecha;
    }
    return Tipo::Texto;
}

// The writer's colour for 0xRRGGBB (its zero means "no colour", black has a value of its own).
lxw_color_t colorLibro(int rgb)
{
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// One format of the workbook per distinct look of a cell.
class Formatos {
public:
    explicit Formatos(lxw_workbook* libro)
        : m_libro(libro)
    {
    }
    lxw_format* De(const Celda& c, const QString& numero)
    {
        const QString clave = QStringLiteral("%1|%2|%3|%4|%5|").arg(c.Tamanio).arg(c.Negrita).arg(c.Color).arg(c.Relleno).arg(c.Bordes)
                              + numero;
        if (lxw_format* f = m_cache.value(clave)) return f;
        lxw_format* f = workbook_add_format(m_libro);
        format_set_font_size(f, c.Tamanio);
        if (c.Negrita) format_set_bold(f);
        if (c.Color >= 0) format_set_font_color(f, colorLibro(RgbDeColor(c.Color)));
        if (RgbPaleta(c.Relleno) >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, colorLibro(RgbPaleta(c.Relleno)));
        }
        if (c.Bordes) format_set_border(f, LXW_BORDER_THIN);
        if (!numero.isEmpty()) {
            m_textos.append(numero.toUtf8());
            format_set_num_format(f, m_textos.last().constData());
        }
        m_cache.insert(clave, f);
        return f;
    }

private:
    lxw_workbook* m_libro;
    QHash<QString, lxw_format*> m_cache;
    QList<QByteArray> m_textos;
};

} // namespace

QString ValorCelda(const QString& Texto, bool EsDbGrid, bool* Fecha, int Tipo, bool* ComoTexto)
{
    const QString v = Texto.trimmed();
    if (Fecha)
        *Fecha = false;
    if (ComoTexto)
        *ComoTexto = false;
    if (Tipo == LibroExcel::Texto) {
        if (ComoTexto)
            *ComoTexto = true;
        return v;
    }
    if (Tipo == Importe || Tipo == Numero || Tipo == General) {
        static const QRegularExpression codigo(QStringLiteral("^0[0-9]+$"));
        if (Tipo == General && codigo.match(v).hasMatch()) {
            if (ComoTexto)
                *ComoTexto = true;
            return v;
        }
        const QString n = numeroOperador(v);
        if (!n.isEmpty())
            return n;
    }
    const QDate d = leeFecha(v);
    const int barra = (EsDbGrid ? v : Texto).indexOf(QLatin1Char('/'));
    if (d.isValid() && barra >= 2) {
        if (Fecha)
            *Fecha = true;
        return d.toString(QStringLiteral("yyyy/MM/dd"));
    }
    return v;
}

void Encabezado(Hoja& h, const QString& Titulo1, const QString& Titulo2, const QStringList& Encabezados,
                const QString& Fecha)
{
    const int m = int(Encabezados.size());
    int fila = 1;
    auto titulo = [&](int c, const QString& v) {
        if (c < 1)
            return;
        Celda& t = h.En(fila, c);
        t.Valor = v;
        t.Color = 255;
        t.Tamanio = 16;
        t.Negrita = true;
    };
    if (!Titulo1.isEmpty()) {
        titulo(2, Titulo1);
        titulo(m, Fecha);
        ++fila;
    }
    if (!Titulo2.isEmpty()) {
        titulo(1, Titulo2);
        ++fila;
    }
    for (int k = 1; k <= m; ++k) {
        Celda& e = h.En(fila, k);
        e.Bordes = true;
        e.Relleno = 5;
        e.Color = 16777215;
        e.Negrita = true;
        e.Valor = Encabezados[k - 1];
    }
    h.FilaEncabezado = fila;
}

namespace {
// The workbook library writes every number of the file (cell values, column widths) through the C
// runtime's printf, which follows the process locale: under a comma-decimal locale "12.5" would
// reach the file as "12,5", which no reader takes for a number. While the workbook is built and
// written this thread writes numbers in the C form.
class NumerosEnFormaC {
public:
    NumerosEnFormaC()
    {
        // The process locale as it stands, with its numbers in the C form.
        if (locale_t actual = duplocale(LC_GLOBAL_LOCALE)) {
            m_c = newlocale(LC_NUMERIC_MASK, "C", actual);
            if (!m_c) freelocale(actual);
        }
        if (m_c) m_antes = uselocale(m_c);
    }
    ~NumerosEnFormaC()
    {
        if (!m_c) return;
        uselocale(m_antes);
        freelocale(m_c);
    }
    NumerosEnFormaC(const NumerosEnFormaC&) = delete;
    NumerosEnFormaC& operator=(const NumerosEnFormaC&) = delete;

private:
    locale_t m_c = locale_t(nullptr);
    locale_t m_antes = LC_GLOBAL_LOCALE;
};
} // namespace

double AnchoEnCaracteres(int pixeles)
{
    return std::max(1.0, (pixeles - 5) / 7.0);
}

namespace {

bool EscribeEn(const Hoja& h, const QString& Archivo)
{
    const NumerosEnFormaC formaC;
    const QByteArray ruta = QFile::encodeName(Archivo);
    lxw_workbook_options opciones = {};
    opciones.tmpdir = nullptr;
    lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
    if (!libro) return false;
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");
    Formatos formatos(libro);
    bool ok = hoja != nullptr;

    for (int c = 1; ok && c <= h.Columnas; ++c) {
        const bool ancho = h.AnchoColumna.contains(c);
        const QString numero = h.FormatoColumna.value(c);
        if (!ancho && numero.isEmpty()) continue;
        lxw_format* f = numero.isEmpty() ? nullptr : formatos.De(Celda(), numero);
        worksheet_set_column(hoja, lxw_col_t(c - 1), lxw_col_t(c - 1),
                             ancho ? h.AnchoColumna.value(c) : LXW_DEF_COL_WIDTH, f);
    }
    if (ok && h.FilasFijas > 0)
        worksheet_freeze_panes(hoja, lxw_row_t(h.FilasFijas), 0);
    for (auto fila = h.Celdas.cbegin(); ok && fila != h.Celdas.cend(); ++fila) {
        for (auto it = fila.value().cbegin(); ok && it != fila.value().cend(); ++it) {
            const Celda& c = it.value();
            const lxw_row_t r = lxw_row_t(fila.key() - 1);
            const lxw_col_t k = lxw_col_t(it.key() - 1);
            const QString propio = c.Formato.isEmpty() ? h.FormatoColumna.value(it.key()) : c.Formato;
            double n = 0;
            QDate d;
            lxw_error e = LXW_NO_ERROR;
            switch (c.ComoTexto ? Tipo::Texto : tipoDe(c.Valor, &n, &d)) {
            case Tipo::Numero:
                e = worksheet_write_number(hoja, r, k, n, formatos.De(c, propio));
                break;
            case Tipo::Importe: {
                // Without a format, as many decimals as it shows.
                const int decimales = int(c.Valor.size() - c.Valor.indexOf(QLatin1Char('.')) - 1);
                e = worksheet_write_number(hoja, r, k, n, formatos.De(c, propio.isEmpty() ? FormatoDecimales(decimales) : propio));
                break;
            }
            case Tipo::Fecha: {
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0.0};
                e = worksheet_write_datetime(hoja, r, k, &dt,
                                             formatos.De(c, propio.isEmpty() ? QStringLiteral("dd/mm/yyyy") : propio));
                break;
            }
            case Tipo::Texto: {
                const QByteArray t = c.Valor.toUtf8();
                e = t.isEmpty() ? worksheet_write_blank(hoja, r, k, formatos.De(c, propio))
                                : worksheet_write_string(hoja, r, k, t.constData(), formatos.De(c, propio));
                break;
            }
            }
            // A cell the workbook cannot take (a text beyond its length) is left empty.
            if (e != LXW_NO_ERROR && e != LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) ok = false;
        }
    }
    const lxw_error cierre = workbook_close(libro);
    return ok && cierre == LXW_NO_ERROR;
}

} // namespace

bool Escribe(const Hoja& h, const QString& Archivo)
{
    // The workbook is written beside its place under a name of its own and takes the place's name
    // only when whole: a failed write leaves no half file, and the file there stays as it was.
    const QString destino = Paths::NativePath(Archivo);
    QString parcial;
    {
        QTemporaryFile reserva(destino + QStringLiteral(".XXXXXX.part"));
        reserva.setAutoRemove(false);
        if (!reserva.open()) return false;
        parcial = reserva.fileName();
    }
    // A workbook for the operator's own use: read and written by its user, read by the others.
    const bool escrito = EscribeEn(h, parcial) &&
                         QFile::setPermissions(parcial, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!escrito || std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(parcial);
        return false;
    }
    return true;
}

} // namespace LibroExcel
