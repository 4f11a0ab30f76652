#include "ModFormato.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include "Currency.h"
#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "ModFechas.h"
#include "ModConfiguracion.h"
#include "Paths.h"
#include "TextoNumero.h"
#include "ExtUtil.h"

namespace ModFormato {

QVector<ModSQL::ParCampoValor> gListaTotalizador;

void Reset() { gListaTotalizador.clear(); }

bool EsVerdadero(QString& Texto, bool PorDefectoVerdadero)
{
    if (Texto.isEmpty())
        Texto = QStringLiteral("0");
    const QString t = Texto.toUpper();
    if (!PorDefectoVerdadero) {
        static const QStringList verdaderos{"TRUE", "VERDADERO", "-1", "1", "SI", "S"};
        return verdaderos.contains(t);
    }
    static const QStringList falsos{"FALSE", "FALSO", "0", "NO", "N"};
    return !falsos.contains(t);
}

bool EsVerdadero(const QString& Texto, bool PorDefectoVerdadero)
{
    QString copia = Texto;
    return EsVerdadero(copia, PorDefectoVerdadero);
}

QString FormatoFechaHora() { return ModFechas::FormatoFechaHora(); }
QString FormatoFecha() { return ModFechas::FormatoFecha(); }
QString FormatoHora() { return ModFechas::FormatoHora(); }

int DecimalesMonedaLocale()
{
    // The locale's own currency precision: format a unit without a symbol and count the decimals.
    const QLocale loc;
    const QString s = loc.toCurrencyString(1.0, QStringLiteral(" "));
    const int p = s.lastIndexOf(loc.decimalPoint());
    if (p < 0)
        return 0;
    int n = 0;
    for (int i = p + int(loc.decimalPoint().size()); i < s.size() && s.at(i).isDigit(); ++i)
        ++n;
    return n;
}

namespace {

// The decimals FmtMoneda writes for its Decimales (not -3).
int DecimalesFmt(int Decimales)
{
    int d = Decimales == -1 ? int(Rt::Val(ModCfgMasUsadas::gCantidadDecimales)) : Decimales;
    if (d == 0)
        d = DecimalesMonedaLocale();
    if (d == -2)
        d = 0;
    if (d < 0)
        d = 0; // a negative count other than the ones above means no decimals, as the mask would
    if (d > 4)
        d = 4; // the amount holds four decimals; more would only add zeros
    return d;
}

// A cell as the database writes a number ("-1234.5", "12"): digits, at most one point, a sign in
// front. Other texts (grouped, with a comma, an exponent) take the general reading. Fourteen whole
// digits at most keep the amount far inside the money type.
bool EsNumeroLlano(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') ++i;
    qsizetype enteros = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ++i; ++enteros; }
    if (enteros == 0 || enteros > 14) return false;
    if (i == t.size()) return true;
    if (t[i] != u'.') return false;
    ++i;
    qsizetype decimales = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ++i; ++decimales; }
    return decimales > 0 && i == t.size();
}

} // namespace

namespace {

bool EsCifra(QChar c) { return c.isDigit() && c.unicode() < 128; }

// The plain form the keys write: digits with at most one mark, which is the decimal mark whether
// it is "." or "," or the workstation's own ("1.5", "1,5", "1.500" are one and a half: a "." or ","
// key becomes the decimal mark as it is typed, so a lone mark is never a group mark).
QString LlanoTecleado(QStringView t, const QString& punto)
{
    QString llano;
    qsizetype marcas = 0, cifras = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (EsCifra(t[i])) {
            llano += t[i];
            ++cifras;
        } else if (t[i] == u'.' || t[i] == u',' || t.mid(i).startsWith(punto)) {
            if (++marcas > 1) return {};
            if (!t.mid(i).startsWith(u'.') && !t.mid(i).startsWith(u',')) i += punto.size() - 1;
            llano += u'.';
        } else {
            return {};
        }
    }
    if (cifras == 0) return {};
    if (llano.endsWith(u'.')) llano.chop(1);
    if (llano.startsWith(u'.')) llano.prepend(u'0');
    return llano;
}

// The grouped form the windows show ("1.234,50", "1.234.567"): one to three digits, never a lone
// zero nor a leading one, then groups of three after the workstation's group mark, and the
// decimals after its decimal mark. A single group with no decimal mark is the plain form's.
QString LlanoAgrupado(QStringView t, const QString& punto, const QString& miles)
{
    if (miles.isEmpty() || t.isEmpty() || t[0] == u'0') return {};
    QString llano;
    qsizetype i = 0, grupos = 0, enGrupo = 0;
    while (i < t.size()) {
        if (EsCifra(t[i])) {
            llano += t[i];
            ++enGrupo;
            ++i;
        } else if (t.mid(i).startsWith(miles)) {
            if (grupos == 0 ? (enGrupo == 0 || enGrupo > 3) : enGrupo != 3) return {};
            ++grupos;
            enGrupo = 0;
            i += miles.size();
        } else {
            break;
        }
    }
    if (grupos == 0 || enGrupo != 3) return {};
    bool decimal = false;
    if (i < t.size() && t.mid(i).startsWith(punto)) {
        decimal = true;
        i += punto.size();
        llano += u'.';
        qsizetype decimales = 0;
        while (i < t.size() && EsCifra(t[i])) {
            llano += t[i];
            ++decimales;
            ++i;
        }
        if (decimales == 0) llano.chop(1);
    }
    if (i != t.size() || (grupos == 1 && !decimal)) return {};
    return llano;
}

// The program's own text ("-1234.5") of an amount an operator typed, pasted or was shown: the plain
// form the keys write, or the workstation's grouped form; blanks around it and a sign in front.
// Anything else ("1,234,5", "0.5.00", a group mark after a lone "0", an exponent) is no number.
QString TextoLlanoOperador(const QString& Texto)
{
    const QLocale loc;
    const QString punto = loc.decimalPoint().isEmpty() ? QStringLiteral(".") : loc.decimalPoint();
    // A locale that groups with its decimal mark (none known) is read without groups.
    const QString miles = loc.groupSeparator() == punto ? QString() : loc.groupSeparator();
    QStringView t = QStringView(Texto).trimmed();
    QString signo;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        if (t.startsWith(u'-')) signo = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    QString llano = LlanoTecleado(t, punto);
    if (llano.isEmpty()) llano = LlanoAgrupado(t, punto, miles);
    return llano.isEmpty() ? QString() : signo + llano;
}

} // namespace

bool LeeImporte(const QString& Texto, Currency& Importe)
{
    const QString llano = TextoLlanoOperador(Texto);
    if (llano.isEmpty()) return false;
    bool ok = false;
    const Currency c = Currency::fromString(llano, &ok);
    if (!ok) return false;
    Importe = c;
    return true;
}

bool LeeNumero(const QString& Texto, double& Numero)
{
    const QString llano = TextoLlanoOperador(Texto);
    if (llano.isEmpty()) return false;
    double v = 0;
    if (!TextoNumero::Lee(llano, &v)) return false;
    Numero = v;
    return true;
}

QChar MarcaTecleada(QString& Texto, int& Cursor)
{
    const QLocale loc;
    const QChar punto = loc.decimalPoint().isEmpty() ? QChar(u'.') : loc.decimalPoint().at(0);
    const auto esMarca = [&](QChar c) { return c == punto || c == u'.' || c == u','; };
    qsizetype marca = -1;
    for (qsizetype i = 0; i < Texto.size(); ++i)
        if (esMarca(Texto[i])) {
            if (marca >= 0) return QChar(); // two already: the text is no number the keys wrote
            marca = i;
        }
    if (marca < 0) return punto;
    Cursor = std::clamp(Cursor, 0, int(Texto.size()));
    const bool tresAntes = Cursor - marca == 4 && Cursor == Texto.size() &&
                           std::all_of(Texto.cbegin() + marca + 1, Texto.cend(), [](QChar c) { return EsCifra(c); });
    QStringView entero = QStringView(Texto).left(marca).trimmed();
    if (entero.startsWith(u'-') || entero.startsWith(u'+')) entero = entero.mid(1);
    const bool numero = !entero.isEmpty() && entero != u"0" &&
                        std::all_of(entero.cbegin(), entero.cend(), [](QChar c) { return EsCifra(c); });
    if (!tresAntes || !numero) return QChar();
    Texto.remove(marca, 1);
    --Cursor;
    return punto;
}

Currency ValorImporte(const QString& Texto)
{
    Currency c;
    LeeImporte(Texto, c);
    return c;
}

double ValorNumero(const QString& Texto)
{
    double v = 0;
    LeeNumero(Texto, v);
    return v;
}

double NumeroInicial(const QString& Texto)
{
    const QString s = Texto.trimmed();
    for (qsizetype n = s.size(); n > 0; --n) {
        double v = 0;
        if (LeeNumero(s.left(n), v))
            return v;
    }
    return 0;
}

namespace {

// The program's own text of a number ("-1234.5") with the workstation's decimal mark.
QString ConMarcaDecimal(QString texto)
{
    const QString punto = QLocale().decimalPoint();
    if (punto != QLatin1String("."))
        texto.replace(QLatin1Char('.'), punto);
    return texto;
}

} // namespace

QString FmtPlano(const Currency& Importe) { return ConMarcaDecimal(Importe.toString()); }

QString FmtNumero(double Numero)
{
    if (Numero == 0)
        return QStringLiteral("0"); // never "-0"
    return ConMarcaDecimal(TextoNumero::Escribe(Numero, 'G', 15));
}

QString FmtNumero(const QVariant& Valor)
{
    if (Valor.metaType() == QMetaType::fromType<Currency>())
        return FmtPlano(Valor.value<Currency>());
    const QString t = gExtUtil().ValorCampoTexto(Valor);
    if (t.isEmpty() || !gExtUtil().EsNumero(t))
        return t;
    return FmtNumero(gExtUtil().ValorDouble(t));
}

FormatoMoneda::FormatoMoneda(int Decimales, bool SeparaMiles, bool Exacto) : mExacto(Exacto)
{
    if (Decimales == -3) {
        mSinCambio = true;
        return;
    }
    mDecimales = DecimalesFmt(Decimales);
    const QLocale loc;
    mPunto = loc.decimalPoint();
    if (SeparaMiles)
        mMiles = loc.groupSeparator();
}

// The mask "###,###,###,###0." / "############0." followed by d zeros, in the user's separators,
// the amount rounded to d decimals with ties to even; with no decimals a trailing "." or "," goes.
QString FormatoMoneda::Texto(const Currency& Importe) const
{
    if (mSinCambio)
        return FmtPlano(Importe); // an amount's own text, as the operator reads it
    int d = mDecimales;
    if (mExacto) {
        // The decimals the amount holds, past the trailing zeros of its four.
        std::int64_t r = Importe.raw();
        int propios = 4;
        while (propios > d && r % 10 == 0) {
            r /= 10;
            --propios;
        }
        d = propios;
    }
    // "-1234.50": rounded to d decimals with ties to even, "." before the decimals.
    QString texto = Importe.round(d, Currency::Rounding::HalfEven).toString(d);
    const qsizetype punto = d > 0 ? texto.size() - d - 1 : texto.size();
    if (d > 0) {
        if (mPunto != QLatin1String("."))
            texto.replace(punto, 1, mPunto);
    } else {
        texto += mPunto;
        if (texto.endsWith(u'.') || texto.endsWith(u','))
            texto.chop(1);
    }
    if (!mMiles.isEmpty()) {
        // From the right, so that each group's place is not moved by the ones put in before it.
        const qsizetype inicio = texto.startsWith(u'-') ? 1 : 0;
        for (qsizetype i = punto - 3; i > inicio; i -= 3)
            texto.insert(i, mMiles);
    }
    return texto;
}

QString FormatoMoneda::Texto(const QString& Importe) const
{
    if (mSinCambio)
        return Importe;
    const QStringView t = QStringView(Importe).trimmed();
    if (EsNumeroLlano(t)) {
        bool ok = false;
        const Currency c = Currency::fromString(t, &ok);
        if (ok)
            return Texto(c);
    }
    return Texto(gExtUtil().ValorCurrency(Importe));
}

bool FormatoMoneda::TextoCelda(const QString& Celda, QString& Salida) const
{
    const QStringView t = QStringView(Celda).trimmed();
    if (t.isEmpty())
        return false;
    if (EsNumeroLlano(t)) {
        Salida = mSinCambio ? t.toString() : Texto(Celda);
        return true;
    }
    const QString recortado = t.toString();
    if (!gExtUtil().EsNumero(recortado))
        return false;
    Salida = Texto(recortado);
    return true;
}

namespace {

// Fitted into Ancho when it is above 0, limited to 25 (in the caller's value too).
QString ConAncho(QString texto, int& Ancho)
{
    if (Ancho > 0) {
        if (Ancho > 25)
            Ancho = 25;
        texto = gExtUtil().AjustaAncho(texto, Ancho);
    }
    return texto;
}

} // namespace

QString FmtMoneda(const QString& Importe, int Decimales, bool SeparaMiles, int* AnchoEnt)
{
    int sinAncho = 0;
    int& Ancho = AnchoEnt ? *AnchoEnt : sinAncho;
    if (Decimales == -3)
        return Importe;
    return ConAncho(FormatoMoneda(Decimales, SeparaMiles).Texto(Importe), Ancho);
}

QString FmtMoneda(const QString& Importe, int Decimales, bool SeparaMiles, int Ancho)
{
    return FmtMoneda(Importe, Decimales, SeparaMiles, &Ancho);
}

// An amount's own text reads back as the same amount, so it is formatted without the text.
QString FmtMoneda(const Currency& Importe, int Decimales, bool SeparaMiles, int Ancho)
{
    if (Decimales == -3)
        return FmtPlano(Importe);
    return ConAncho(FormatoMoneda(Decimales, SeparaMiles).Texto(Importe), Ancho);
}

namespace {

void PartesDeHora(const QString& hora, double& horas, double& minutos)
{
    const int p = hora.indexOf(':');
    if (p >= 0) {
        horas = Rt::Val(hora.left(p));
        minutos = Rt::Val(hora.mid(p + 1));
    } else {
        horas = Rt::Val(hora);
        minutos = 0;
    }
}

} // namespace

double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos, bool SoloTexto)
{
    double h = 0, m = 0;
    if (SoloTexto) {
        PartesDeHora(Hora, h, m);
        return h * 60 + m;
    }
    QDateTime t;
    if (Rt::TryParseDate(Hora, &t))
        return double(t.time().hour()) * 60 + t.time().minute();
    if (!Hora.trimmed().isEmpty()) {
        PartesDeHora(Hora, h, m);
        return h * 60 + m;
    }
    const double hs = Rt::Val(Horas), ms = Rt::Val(Minutos);
    if (hs > 0 || ms > 0)
        return hs * 60 + ms;
    return 0;
}

QString MinutosAHoraCon(const QVariant& Minutos, const QString& Separador, long& Horas, long& RestoMinutos)
{
    const double minutos = Rt::Val(Minutos.toString());
    if (Separador != QLatin1String(".")) {
        const long total = long(Rt::Round(minutos));
        Horas = total / 60;
        RestoMinutos = total % 60;
        return Rt::Format(double(Horas), QStringLiteral("#####00")) + Separador
               + Rt::Format(double(RestoMinutos), QStringLiteral("#####00"));
    }
    QString s = Rt::Format(minutos / 60.0, QStringLiteral("#####.00"));
    s.replace(',', '.');
    return s;
}

QString MinutosAHora(const QVariant& Minutos, long& Horas, long& RestoMinutos, bool ForzarDosPuntos)
{
    QString sep = ForzarDosPuntos ? QString() : ModConfiguracion::Cfg(QStringLiteral("SeparadorHora"));
    if (sep.trimmed().isEmpty())
        sep = QStringLiteral(":");
    return MinutosAHoraCon(Minutos, sep, Horas, RestoMinutos);
}

QString MinutosAHora(const QVariant& Minutos, bool ForzarDosPuntos)
{
    long h = 0, r = 0;
    return MinutosAHora(Minutos, h, r, ForzarDosPuntos);
}

namespace {

bool EsRutaAbsoluta(const QString& ruta)
{
    // Besides the suite's forms ("\\server\..." and "C:..."), a native absolute path counts too.
    return ruta.startsWith(QLatin1String("\\\\")) || (ruta.size() > 1 && ruta.at(1) == ':')
           || ruta.startsWith('/');
}

} // namespace

QString RutaAbsoluta(const QString& Ruta)
{
    if (Ruta.size() < 3)
        return QString();
    const int punto = Ruta.indexOf('.');
    const bool esCarpeta = punto <= 0;
    if (esCarpeta) {
        if (EsRutaAbsoluta(Ruta))
            return Paths::AgregaBarra(Ruta);
        return Paths::AgregaBarra(Paths::AgregaBarra(Paths::CarpetaPrograma()) + Ruta);
    }
    if (EsRutaAbsoluta(Ruta))
        return Ruta;
    return Paths::AgregaBarra(Paths::CarpetaPrograma()) + Ruta;
}

bool ExisteArchivoSinComillas(const QString& Ruta)
{
    QString ruta = Ruta;
    ruta.remove('"');
    const QString local = Paths::NativePath(ruta);
    if (local.isEmpty() || QFileInfo(local).isDir())
        return false;
    QFile f(local);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    f.close();
    return true;
}

bool CopiaArchivo(const QString& Origen, const QString& Destino)
{
    if (!ExisteArchivoSinComillas(Origen))
        return false;
    QFile origen(Paths::NativePath(Origen));
    QFile destino(Paths::NativePath(Destino));
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        origen.close();
        return false;
    }
    const qint64 n = origen.size();
    auto copiaBloque = [&](qint64 largo) {
        if (largo <= 0)
            return true;
        const QByteArray b = origen.read(largo);
        return b.size() == largo && destino.write(b) == largo;
    };
    bool ok = copiaBloque(n % 32768);
    for (qint64 i = 0; ok && i < 2 * (n / 32768); ++i)
        ok = copiaBloque(16384);
    origen.close();
    destino.close();
    return ok;
}

QString SeparadorDecimal()
{
    return QLocale().toString(10.0 / 3.0).contains(',') ? QStringLiteral(",") : QStringLiteral(".");
}

void SeparaTexto(QString& Texto, const QString& Separador, QStringList& Partes)
{
    Partes = QStringList{QString()};
    const QString sep = Separador.left(1);
    while (!Texto.isEmpty()) {
        const int p = sep.isEmpty() ? -1 : Texto.indexOf(sep);
        if (p < 0) {
            Partes.last() = Texto;
            Texto.clear();
        } else {
            Partes.last() = Texto.left(p);
            Texto = Texto.mid(p + 1);
        }
        Partes.append(QString());
    }
}

QStringList SeparaTexto(const QString& Texto, const QString& Separador)
{
    QString t = Texto;
    QStringList partes;
    SeparaTexto(t, Separador, partes);
    return partes;
}

int ColumnaPorTitulo(const QAbstractItemModel* Grilla, const QString& Titulo)
{
    if (!Grilla)
        return -1;
    for (int c = 0; c < Grilla->columnCount(); ++c)
        if (Grilla->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().compare(Titulo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int ColumnaPorTitulo(const QStringList& Titulos, const QString& Titulo)
{
    for (int c = 0; c < Titulos.size(); ++c)
        if (Titulos.at(c).compare(Titulo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString ArmaCondicionOr(const QString& Campo, const QString& Operador, const QStringList& Valores,
                        const QString& Conector, const QString& Comilla, const QVariant& IncluirNulos,
                        bool OmitirVacios)
{
    if (Valores.isEmpty())
        return QStringLiteral("1=1");
    // Quoted values are literals: an apostrophe inside one is doubled so it cannot end the literal.
    auto valor = [&](QString v) {
        if (Comilla == QLatin1String("'"))
            v.replace('\'', QLatin1String("''"));
        return v;
    };
    QString texto = Campo + Operador + Comilla + valor(Valores.at(0)) + Comilla;
    for (int i = 1; i < Valores.size(); ++i) {
        if (OmitirVacios && Valores.at(i).trimmed().isEmpty())
            continue;
        texto += Conector + Campo + Operador + Comilla + valor(Valores.at(i)) + Comilla;
    }
    if (IncluirNulos.toBool())
        texto += Conector + Campo + QStringLiteral(" is null ");
    return texto;
}

namespace {
QString SinNulosNi255(const QString& t, bool tambienSaltos)
{
    return gExtUtil().QuitaCaracteres(t, QString(QChar(0)), QString(QChar(255)),
                                      tambienSaltos ? QStringLiteral("\n") : QString());
}
} // namespace

int PosicionEnListaControl(const QString& Texto)
{
    const QString buscado = Texto.trimmed();
    for (int i = 0; i < gListaTotalizador.size(); ++i)
        if (SinNulosNi255(gListaTotalizador.at(i).Campo, false).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LimpiaTextoControl(const QVariant& Texto)
{
    return SinNulosNi255(Texto.toString(), true).trimmed();
}

namespace {

// Weighted sum of the data digits, weight 3 on the rightmost one; a non-digit counts as 0.
int DigitoControl(const QString& datos)
{
    int suma = 0;
    const int n = int(datos.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = datos.at(i);
        const int v = (c >= '0' && c <= '9') ? c.unicode() - '0' : 0;
        suma += v * (((n - 1 - i) % 2 == 0) ? 3 : 1);
    }
    const int ultimo = suma % 10;
    return ultimo == 0 ? 0 : 10 - ultimo;
}

} // namespace

bool VerificaDigitoEAN(const QString& Codigo)
{
    const int n = int(Codigo.size());
    if (n != 8 && n != 13 && n != 14)
        return false;
    return int(Rt::Val(Codigo.right(1))) == DigitoControl(Codigo.left(n - 1));
}

QString DigitoEAN(const QString& Codigo)
{
    const int n = int(Codigo.size());
    if (n != 8 && n != 12 && n != 13)
        return QString();
    return QString::number(DigitoControl(Codigo));
}

} // namespace ModFormato
