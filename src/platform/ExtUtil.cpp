/*
 * Converts loosely typed database and screen values to numbers and text, cleans and pads texts,
 * prepares forms, encodes credentials, and shows and logs errors. Number methods share one path:
 * missing values give zero, text goes through a canonical number form, and results out of range
 * raise an Overflow ProgramError. Error treatment builds the operator's message, asks for an
 * answer, then appends both to a log file. One shared ExtUtil is created on demand by gExtUtil and
 * dropped by ResetExtUtil.
 */
#include "ExtUtil.h"

#include <QCalendarWidget>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWidget>

#include <cfloat>
#include <cmath>
#include <memory>

#include "Conversions.h"
#include "DbProvider.h"
#include "Paths.h"

namespace {

const QString kOverflow = QStringLiteral("Desbordamiento");
// The largest amount a 64-bit count of ten-thousandths can hold; larger magnitudes are refused
// before a conversion to Currency.
constexpr double kCurrencyMax = 922337203685477.5807;

// Currency is the program's own type, so it has no built-in QMetaType id and the meta types
// themselves are compared.
bool isCurrency(const QVariant& v) { return v.metaType() == QMetaType::fromType<Currency>(); }

bool isText(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// Bool and Currency are left out on purpose: callers test them separately, because true counts as
// -1 and a Currency is already exact.
bool isPlainNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The text of a double with 15 significant digits ("g", 15). An amount of at most four decimals
// (what a money column holds) is written as the amount's own text, which is that text: the general
// conversion is slow on such values, and a fetched page holds thousands of them.
QString textoDoble(double v)
{
    // Below 1e11, an amount with four decimals has at most 15 significant digits, so the short
    // path loses none.
    if (std::isfinite(v) && std::fabs(v) < 1e11) {
        const double k = std::nearbyint(v * 10000.0);
        // The division proves that v is exactly the nearest double to a four-decimal amount. 12.5
        // gives k = 125000 and passes; 0.1 + 0.2 gives k = 3000, but 0.3 differs from v, so the
        // general conversion is used. Zero also goes there.
        if (k != 0 && k / 10000.0 == v) return Currency::fromRaw(static_cast<std::int64_t>(k)).toString();
    }
    return QString::number(v, 'g', 15);
}

// The canonical number text of a text value, empty when it holds no number.
QString canonicalOf(const QVariant& v)
{
    QString canonical;
    if (!Rt::NormalizeNumber(v.toString(), &canonical)) return QString();
    return canonical;
}

// Builds the key bytes by hashing the key with a block counter, 32 bytes a block: a length of 40
// takes blocks 0 and 1 and cuts 64 bytes to 40. Codifica and Decodifica must get identical bytes,
// so a change to the key, the ':' or the counter makes codes already stored unreadable.
QByteArray keyStream(int length)
{
    QByteArray key = qgetenv(kCodificaKeyVariable);
    if (key.isEmpty()) key = kCodificaKeyDefault;
    QByteArray out;
    for (int block = 0; out.size() < length; ++block)
        out += QCryptographicHash::hash(key + ':' + QByteArray::number(block), QCryptographicHash::Sha256);
    out.truncate(length);
    return out;
}

std::unique_ptr<ExtUtil>& sharedInstance()
{
    static std::unique_ptr<ExtUtil> instance;
    return instance;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Numbers

Currency ExtUtil::ValorCurrency(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return {};
    if (isCurrency(value)) return value.value<Currency>();
    // True is -1, as in Visual Basic, not the 1 that QVariant would give.
    if (value.metaType().id() == QMetaType::Bool) return Currency::fromInt(value.toBool() ? -1 : 0);
    double asDouble = 0;
    QString canonical;
    if (isPlainNumber(value)) {
        asDouble = value.toDouble();
    } else if (isText(value)) {
        canonical = canonicalOf(value);
        if (canonical.isEmpty()) return {};
        asDouble = canonical.toDouble();
    } else {
        return {};
    }
    // This must come before the conversions below. It also stops a text whose exponent is too
    // large for a double, which arrives here as infinity.
    if (!std::isfinite(asDouble) || std::fabs(asDouble) > kCurrencyMax)
        throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("ValorCurrency"));
    // Decimal text is read directly as Currency, so its digits do not pass through a binary
    // double. Text with an exponent, or text that Currency rejects, goes on to the rounding at the
    // end.
    if (!canonical.isEmpty() && !canonical.contains(QLatin1Char('e'))) {
        bool ok = false;
        const Currency c = Currency::fromString(canonical, &ok);
        if (ok) return c;
    }
    const int id = value.metaType().id();
    if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Long || id == QMetaType::Short)
        return Currency::fromInt(value.toLongLong());
    // Ties at the fourth decimal go to the even digit: 0.03125 is 312.5 ten-thousandths and
    // becomes 0.0312.
    return Currency::fromDouble(asDouble, Currency::Rounding::HalfEven);
}

// Null, text without a number and unsupported types give 0. Everything else ends in Rt::CLng, so
// rounding and range are decided in one place for numbers and text alike.
std::int32_t ExtUtil::ValorLong(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return 0;
    if (isCurrency(value) || value.metaType().id() == QMetaType::Bool || isPlainNumber(value)) return Rt::CLng(value);
    if (!isText(value)) return 0;
    const QString canonical = canonicalOf(value);
    if (canonical.isEmpty()) return 0;
    // Exact ties on the decimal text ("2.5" -> 2), not on its binary double.
    if (!canonical.contains(QLatin1Char('e'))) {
        bool ok = false;
        const Currency c = Currency::fromString(canonical, &ok);
        if (ok && std::fabs(canonical.toDouble()) < kCurrencyMax) return Rt::CLng(QVariant::fromValue(c));
    }
    // Reached by text with an exponent or too large for Currency; here the double is what gets
    // rounded.
    return Rt::CLng(canonical.toDouble());
}

double ExtUtil::ValorDouble(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return 0;
    if (isCurrency(value)) return value.value<Currency>().toDouble();
    if (value.metaType().id() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    if (isPlainNumber(value)) return value.toDouble();
    if (!isText(value)) return 0;
    const QString canonical = canonicalOf(value);
    if (canonical.isEmpty()) return 0;
    const double d = canonical.toDouble();
    if (!std::isfinite(d)) throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("ValorDouble"));
    return d;
}

float ExtUtil::ValorSingle(const QVariant& value) const
{
    const double d = ValorDouble(value);
    // Tested before the cast, because converting a double beyond the float range is undefined in
    // C++.
    if (std::fabs(d) > FLT_MAX) throw ProgramError(ErrNumber::Overflow, kOverflow, QStringLiteral("ValorSingle"));
    return static_cast<float>(d);
}

bool ExtUtil::EsNumero(const QVariant& value) const { return Rt::IsNumeric(value); }

// Null becomes an empty text and text loses its outer blanks; other types pass through unchanged,
// which lets ValorCampoTexto choose a format by type.
QVariant ExtUtil::ValorCampo(const QVariant& value) const
{
    if (!value.isValid() || value.isNull()) return QVariant(QString());
    if (isText(value)) return QVariant(value.toString().trimmed());
    return value;
}

QString ExtUtil::ValorCampoTexto(const QVariant& value) const
{
    // A text is its own text, trimmed (a fill reads thousands of them): no value is made for it.
    if (value.metaType().id() == QMetaType::QString) return value.toString().trimmed();
    const QVariant v = ValorCampo(value);
    if (isCurrency(v)) return v.value<Currency>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Double: case QMetaType::Float: return textoDoble(v.toDouble());
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime: return Rt::Format(v);
    default: return v.toString().trimmed();
    }
}

// ---------------------------------------------------------------------------------------------
// Texts

QString ExtUtil::CortaTexto(const QString& text, int largo) const
{
    if (largo <= 0) return QString();
    return text.left(largo);
}

QString ExtUtil::LimitaLargo(const QString& text, int largo) const
{
    QString t = text.trimmed();
    if (largo < 0) return t;
    // The cut comes before the digit test, so only the kept part decides. With largo 5, "123"
    // becomes "  123" and "1234567" becomes "12345", while "AB" stays "AB" without padding.
    t = t.left(largo);
    bool digits = !t.isEmpty();
    for (QChar c : t)
        if (!(c.unicode() >= '0' && c.unicode() <= '9')) { digits = false; break; }
    return digits ? t.rightJustified(largo, QLatin1Char(' ')) : t;
}

// Pads on the left but never cuts: an amount wider than ancho is returned whole rather than losing
// digits.
QString ExtUtil::AjustaAncho(const QString& importe, int ancho) const
{
    const QString t = importe.trimmed();
    return t.size() >= ancho ? t : t.rightJustified(ancho, QLatin1Char(' '));
}

// Each argument is removed as a whole piece of text, not as a set of characters. They are applied
// in order, so a removal can form a match for a later one.
QString ExtUtil::QuitaCaracteres(const QString& text, const QString& c1, const QString& c2, const QString& c3) const
{
    QString out = text;
    for (const QString* c : {&c1, &c2, &c3})
        if (!c->isEmpty()) out.remove(*c);
    return out;
}

QString ExtUtil::Reemplaza(const QString& text, const QString& buscar, const QString& nuevo) const
{
    // QString::replace with an empty search text would insert nuevo between all the characters.
    if (buscar.isEmpty()) return text;
    QString out = text;
    return out.replace(buscar, nuevo, Qt::CaseInsensitive);
}

QString ExtUtil::ReemplazaTexto(const QString& text, const QString& buscar, const QString& nuevo) const
{
    return Reemplaza(text, buscar, nuevo);
}

QString ExtUtil::NormalizaTexto(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    bool inControl = false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Control characters, including tab and line breaks, become one blank per unbroken run:
        // "a\r\nb" gives "a b". A real blank ends the run, so "a\r \nb" gives three blanks.
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) {
            if (!inControl) out += QLatin1Char(' ');
            inControl = true;
            continue;
        }
        inControl = false;
        // Straight quotes become the accent characters U+00B4 and U+00A8, so the result holds
        // neither kind of straight quote.
        if (c == QLatin1Char('\'')) out += QChar(0x00B4);
        else if (c == QLatin1Char('"')) out += QChar(0x00A8);
        else out += c;
    }
    return out.trimmed();
}

QString ExtUtil::NormalizaDescripcion(const QString& text) const
{
    const QString t = NormalizaTexto(text);
    QString out;
    out.reserve(t.size());
    for (QChar c : t) {
        // Only the plain blank needs testing, since NormalizaTexto has already turned tabs and
        // line breaks into blanks.
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
        out += c;
    }
    return out;
}

int ExtUtil::CuentaPalabras(const QString& sql) const
{
    int n = 0;
    bool inWord = false;
    for (QChar c : sql) {
        const bool blank = c.isSpace() || c.unicode() == 0;
        // A word is counted at its first character, so repeated, leading or trailing blanks add
        // nothing. A zero character separates words too.
        if (!blank && !inWord) ++n;
        inWord = !blank;
    }
    return n;
}

// Reads a fixed-width field: whatever follows the first zero character is dropped, then the
// trailing blanks. Leading blanks stay, as they may be part of the content.
QString ExtUtil::TextoFijo(const QString& field) const
{
    QString t = field;
    const int nul = t.indexOf(QChar(0));
    if (nul >= 0) t.truncate(nul);
    int end = t.size();
    while (end > 0 && t.at(end - 1) == QLatin1Char(' ')) --end;
    t.truncate(end);
    return t;
}

bool ExtUtil::EstaEnLista(const QVariant& value, const QString& lista) const
{
    return EstaEnLista(value, lista.split(QLatin1Char(',')));
}

bool ExtUtil::EstaEnLista(const QVariant& value, const QStringList& lista) const
{
    if (!value.isValid() || value.isNull()) return false;
    // The value is compared as its field text, so the number 5 matches "5" in "3, 5" and a true
    // matches "-1". Null matches nothing, but an empty text matches an empty item.
    const QString v = ValorCampoTexto(value);
    for (const QString& item : lista)
        if (item.trimmed().compare(v, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString ExtUtil::AgregaBarra(const QString& folder) const { return Paths::AgregaBarra(folder); }

QStringList ExtUtil::SeparaRuta(const QString& fullPath) const
{
    // Both separators are accepted. With neither, sep is -1, the folder is empty and mid(0) takes
    // the whole text as the file.
    const int sep = std::max(fullPath.lastIndexOf(QLatin1Char('\\')), fullPath.lastIndexOf(QLatin1Char('/')));
    const QString folder = sep < 0 ? QString() : fullPath.left(sep);
    const QString file = fullPath.mid(sep + 1);
    // Searched in the file name only, so a dot in a folder is no extension. "C:\data\a.b.txt"
    // gives "C:\data", "a.b", "txt" and "a.b.txt".
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? file : file.left(dot);
    const QString ext = dot < 0 ? QString() : file.mid(dot + 1);
    return {folder, name, ext, file};
}

// ---------------------------------------------------------------------------------------------
// Forms

void ExtUtil::PreparaFormulario(QWidget* form, int opcion) const
{
    if (!form) return;
    if (opcion != 0) {
        QRect area;
        // A form with a parent is centred on the parent's whole window, otherwise on the free area
        // of its screen.
        if (QWidget* p = form->parentWidget()) area = p->window()->frameGeometry();
        else if (QScreen* s = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
        if (area.isValid()) {
            QRect g = form->frameGeometry();
            g.moveCenter(area.center());
            form->move(g.topLeft());
        }
    }
    // The first control of the tab chain that takes the focus gets it.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        // The focus chain is a ring that runs through the whole window, hence the stop at form and
        // the ancestor test. isHidden is used because the children of a form not yet shown are not
        // visible, though not hidden either.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() && form->isAncestorOf(w)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void ExtUtil::EstableceEstado(int) const {}

bool ExtUtil::ElegirFecha(QLineEdit* box) const
{
    if (!box) return false;
    QDialog dlg(box->window());
    dlg.setWindowTitle(QStringLiteral("Fecha"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* cal = new QCalendarWidget(&dlg);
    QDateTime current;
    // Opens on the date already in the box, or on today when the text is no date.
    cal->setSelectedDate(Rt::TryParseDate(box->text(), &current) ? current.date() : QDate::currentDate());
    cal->setFirstDayOfWeek(Qt::Monday);
    layout->addWidget(cal);
    auto* buttons = new QDialogButtonBox(&dlg);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // Activating a day, by double click or Enter, accepts at once. Cancelling leaves the box
    // untouched.
    QObject::connect(cal, &QCalendarWidget::activated, &dlg, &QDialog::accept);
    if (dlg.exec() != QDialog::Accepted) return false;
    box->setText(cal->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

bool ExtUtil::EsArregloControles(const QObject* control) const
{
    // An array member is recognised by a property named "index" holding a value; a null control is
    // not one.
    return control && control->property("index").isValid();
}

// Only a code made wholly of the digits 0 to 9 is padded: "42" with ancho 6 gives "000042". Any
// other code comes back trimmed, and a longer one is not cut.
QString ExtUtil::EvaluaCodigo(const QString& cuenta, int ancho) const
{
    const QString t = cuenta.trimmed();
    if (t.isEmpty()) return t;
    for (QChar c : t)
        if (!(c.unicode() >= '0' && c.unicode() <= '9')) return t;
    return t.size() >= ancho ? t : t.rightJustified(ancho, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Credentials

QString ExtUtil::Codifica(const QString& text) const
{
    QByteArray bytes = text.toUtf8();
    const QByteArray ks = keyStream(bytes.size());
    // XOR is its own inverse, so Decodifica repeats this step with the same key bytes. The hex
    // text takes two characters for each UTF-8 byte.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ ks[i]);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// An empty result stands for malformed input as well as for an empty text, so a caller cannot tell
// them apart.
QString ExtUtil::Decodifica(const QString& code) const
{
    const QString c = code.trimmed();
    if (c.size() % 2 != 0) return QString();
    // fromHex skips characters that are not hex digits, which would shift the remaining bytes, so
    // they are refused first. Characters beyond ASCII are tested as 'x', because isxdigit is
    // undefined for values outside an unsigned char.
    for (QChar ch : c)
        if (!isxdigit(ch.unicode() < 128 ? ch.unicode() : 'x')) return QString();
    QByteArray bytes = QByteArray::fromHex(c.toLatin1());
    const QByteArray ks = keyStream(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ ks[i]);
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding happens in the conversion to QString, so hasError has to be asked after it. Bytes
    // decoded with a different key usually fail here as invalid UTF-8.
    const QString out = decoder(bytes);
    if (decoder.hasError()) return QString();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Error treatment

int ExtUtil::TratamientoErrores(const ProgramError& error, int botones, const QString& rutina)
{
    if (error.number() == 0) return 0;
    // The operator has already seen this error, so the answer is Abort with no second box and no
    // log line.
    if (error.number() == ErrNumber::AlreadyTold) return MsgBoxResult::Abort;
    // A non-zero result is the operator's answer to a lost connection and ends the treatment; zero
    // means an ordinary error.
    if (const int r = TreatLostConnection(error, botones, rutina)) return r;
    const QString message = ErrorMessageText(error);
    QString title = error.source();
    if (!rutina.isEmpty()) title += QStringLiteral(" - ") + rutina;
    title += QStringLiteral(" Aviso al operador!!! - 2 ");
    const int answer = MsgBox(message, botones, title);
    try {
        // The log keeps the engine's own words where the operator read the system's.
        const QString propia = error.description().trimmed();
        // ErrorMessageText ends with the description unless it was reworded for a truncated text;
        // only then are the engine's words added in brackets.
        AppendErrorLogLine(ArchivoErrores(), rutina,
                           message.endsWith(propia) ? message : message + QStringLiteral(" [") + propia + QStringLiteral("]"), answer);
    } catch (const std::exception&) {
        // The answer matters more than its log line.
    }
    return answer;
}

// A path set on the object wins. Otherwise the choice is made anew at each call, so the log can
// move if the program folder stops being writable.
QString ExtUtil::ArchivoErrores() const
{
    if (!m_archivoErrores.isEmpty()) return m_archivoErrores;
    return ChooseErrorLogPath(Paths::CarpetaPrograma());
}

// The reference is valid until ResetExtUtil; a call after that creates a fresh object, so callers
// should not keep it.
ExtUtil& gExtUtil()
{
    auto& p = sharedInstance();
    if (!p) p = std::make_unique<ExtUtil>();
    return *p;
}

void ResetExtUtil() { sharedInstance().reset(); }

QString DescripcionParaOperador(const ProgramError& error)
{
    const QString d = error.description().trimmed();
    // Truncation is recognised by its native number or by the engine's English words; other errors
    // keep their own description.
    if (error.nativeError() != NativeError::Truncation && !d.contains(QLatin1String("would be truncated"), Qt::CaseInsensitive))
        return d;
    // From "table 'dbo.CLIENTES', column 'NOMBRE'" this takes CLIENTES and NOMBRE. Without such a
    // match, the general sentence is used.
    static const QRegularExpression donde(QStringLiteral("table '(?:dbo\\.)?([^']+)', column '([^']+)'"));
    const QRegularExpressionMatch m = donde.match(d);
    return m.hasMatch() ? QStringLiteral("Un texto es más largo de lo que admite la columna ") + m.captured(2)
                              + QStringLiteral(" de la tabla ") + m.captured(1) + QStringLiteral(": no se grabó.")
                        : QStringLiteral("Un texto es más largo de lo que admite su columna en la base de datos: no se grabó.");
}

QString ErrorMessageText(const ProgramError& error)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.number()).trimmed() +
           QStringLiteral(") ") + DescripcionParaOperador(error);
}

QString ErrorAnswerWord(int answer)
{
    switch (answer) {
    case MsgBoxResult::Retry: return QStringLiteral("Reintentar");
    case MsgBoxResult::Ignore: return QStringLiteral("Ignorar");
    case MsgBoxResult::Abort: return QStringLiteral("Abortar");
    case MsgBoxResult::Cancel: return QStringLiteral("Cancelar");
    case MsgBoxResult::Yes: return QStringLiteral("Si");
    case MsgBoxResult::No: return QStringLiteral("No");
    // Other answers, such as OK, have no word, so the log line ends after "Respondio : ".
    default: return QString();
    }
}

QString ErrorLogLine(const QDateTime& when, const QString& routine, const QString& message, int answer)
{
    // Trimming removes the blank before the dash, as the label already ends in one: a routine
    // Graba gives "Rutina: - Graba".
    const QString routinePiece = routine.isEmpty() ? QString() : (QStringLiteral(" - ") + routine).trimmed();
    return when.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') + when.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(" Rutina: ") + routinePiece + QStringLiteral(" Mensaje ") + message.trimmed() +
           QStringLiteral(" Respondio : ") + ErrorAnswerWord(answer);
}

bool AppendErrorLogLine(const QString& path, const QString& routine, const QString& message, int answer)
{
    if (path.isEmpty()) return false;
    QFile f(Paths::NativePath(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray line = (ErrorLogLine(QDateTime::currentDateTime(), routine, message, answer) +
                             QStringLiteral("\r\n")).toUtf8();
    // Counted in bytes, since accented letters take more than one in UTF-8; a short write reports
    // false.
    const bool ok = f.write(line) == line.size();
    f.close();
    return ok;
}

QString ChooseErrorLogPath(const QString& programFolder)
{
    if (!programFolder.trimmed().isEmpty()) {
        const QString path = Paths::FindFileNoCase(programFolder, QStringLiteral("KXERR.LOG"));
        QFile f(path);
        // Opening for append tests write permission without touching existing lines, and creates
        // the file when it is missing. If it fails, the log goes to the temporary folder, whose
        // path is returned without a test.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            f.close();
            return path;
        }
    }
    return Paths::AgregaBarra(Paths::CarpetaTemporal()) + QStringLiteral("KXERR.LOG");
}
