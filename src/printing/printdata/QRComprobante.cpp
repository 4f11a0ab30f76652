#include "printdata/QRComprobante.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>

#include "ImagenQR.h"
#include "printdata/GeneraAuxiliar.h"

namespace QRComprobante {

namespace {

// A text as a JSON string, quotes and escapes included.
QString Cadena(const QString& t)
{
    const QString a = QString::fromUtf8(QJsonDocument(QJsonArray{t}).toJson(QJsonDocument::Compact));
    return a.mid(1, a.size() - 2);
}

// A JSON number from a text of digits with an optional sign ("0" when there are none), leading
// zeros gone; with `decimales`, the text's last that many digits are the decimals. A value handed
// as a number, not a text (the rate 1 of the local currency), is that whole number.
QString Numero(const QVariant& v, int decimales = 0)
{
    if (v.typeId() != QMetaType::QString)
        return QString::number(v.toLongLong());
    QString t = v.toString().trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    QString digitos;
    for (const QChar c : t)
        if (c.isDigit())
            digitos += c;
    digitos = digitos.rightJustified(decimales + 1, QLatin1Char('0'));
    QString r = digitos.left(digitos.size() - decimales);
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    if (decimales > 0)
        r += QLatin1Char('.') + digitos.right(decimales);
    const bool cero = std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    return (negativo && !cero ? QStringLiteral("-") : QString()) + r;
}

class Generador : public ModGeneraAuxiliar::GeneradorQR {
public:
    QString CrearArchivo() override
    {
        // One picture at a time: the print data reads it before the next voucher is made.
        static QTemporaryDir carpeta;
        m_archivo = carpeta.isValid() ? QDir(carpeta.path()).filePath(QStringLiteral("qr.png")) : QString();
        return m_archivo;
    }
    QString GenerarImagen(const QVariantList& valores) override
    {
        if (m_archivo.isEmpty() || valores.size() < 13)
            return QString();
        QFile::remove(m_archivo);
        return ImagenQR::Escribe(Enlace(valores).toUtf8(), 0, m_archivo) ? QStringLiteral("OK") : QString();
    }

private:
    QString m_archivo;
};

} // namespace

QString Enlace(const QVariantList& valores)
{
    const auto val = [&](int i) { return i < valores.size() ? valores[i] : QVariant(); };
    const QString json = QLatin1Char('{') +                                                     //
                         QStringLiteral("\"ver\":") + Numero(val(0)) +                           //
                         QStringLiteral(",\"fecha\":") + Cadena(val(1).toString()) +             //
                         QStringLiteral(",\"cuit\":") + Numero(val(2)) +                         //
                         QStringLiteral(",\"ptoVta\":") + Numero(val(3)) +                       //
                         QStringLiteral(",\"tipoCmp\":") + Numero(val(4)) +                      //
                         QStringLiteral(",\"nroCmp\":") + Numero(val(5)) +                       //
                         QStringLiteral(",\"importe\":") + Numero(val(6), 2) +                   //
                         QStringLiteral(",\"moneda\":") + Cadena(val(7).toString()) +            //
                         QStringLiteral(",\"ctz\":") + Numero(val(8), 6) +                       //
                         QStringLiteral(",\"tipoDocRec\":") + Numero(val(9)) +                   //
                         QStringLiteral(",\"nroDocRec\":") + Numero(val(10)) +                   //
                         QStringLiteral(",\"tipoCodAut\":") + Cadena(val(11).toString()) +       //
                         QStringLiteral(",\"codAut\":") + Numero(val(12)) + QLatin1Char('}');
    return QLatin1String(kPaginaVerificacion) + QString::fromLatin1(json.toUtf8().toBase64());
}

void Instala()
{
    ModGeneraAuxiliar::SetFabricaQR([] { return std::make_unique<Generador>(); });
}

} // namespace QRComprobante
