#include "ModEtiquetaBalanza.h"

#include "CfgMasUsadas.h"
#include "Conversions.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"

namespace ModEtiquetaBalanza {

namespace {

bool Es(const QString& mascara, const char* nombre)
{
    return mascara.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

Currency Valor(const QString& codigo, int inicio, int largo)
{
    return gExtUtil().ValorCurrency(Rt::Mid(codigo, inicio, largo));
}

// value ÷ divisor, at the four decimals of the currency type.
Currency Dividido(Currency valor, int divisor)
{
    return divisor == 1 ? valor : valor / Currency::fromInt(divisor);
}

double Milesimas(Currency valor) { return valor.toDouble() / 1000.0; }

bool Numerico(const QString& t) { return Rt::IsNumeric(QVariant(t)); }

// The length/prefix table of what counts as a label.
bool EsEtiqueta(const QString& codigo)
{
    const QString t = codigo.trimmed();
    const bool num = Numerico(codigo);
    if (codigo.size() == 13 && codigo.startsWith(QLatin1Char('2')) && num) return true;
    if (codigo.size() == 14 && codigo.startsWith(QLatin1String("-2")) && num) return true;
    if (t.size() == 12 && t.startsWith(QLatin1Char('0')) && num) return true;
    if (t.size() == 13 && t.startsWith(QLatin1String("-0")) && num) return true;
    if (t.size() == 13 && t.startsWith(QLatin1Char('0')) && num) return true;
    if (t.size() == 13 && t.startsWith(QLatin1Char('7')) && num) return true;
    return t.size() == 12;
}

} // namespace

void CargaTipoEAN()
{
    gTipoEAN = ModConfiguracion::Cfg(QStringLiteral("TIPOEAN")).trimmed();
}

int DivisorBalanza()
{
    const double d = Rt::Val(gDecimalesBalanza);
    if (d == 1) return 10;
    if (d == 2) return 100;
    if (d == 3) return 1000;
    if (d == 4) return 10000;
    return 1;
}

void DecodificaEtiqueta(QString& Codigo, double& Cantidad, Currency& Importe, EstadoEtiqueta& Estado)
{
    DecodificaEtiqueta(Codigo, Cantidad, Importe, Estado, gTipoEAN);
}

void DecodificaEtiqueta(QString& Codigo, double& Cantidad, Currency& Importe, EstadoEtiqueta& Estado,
                        const QString& Mascara)
{
    if (!Estado.Etiqueta) return;
    // Codes of this prefix are the country's own article numbers, never labels.
    if (Codigo.size() > 12 && Codigo.startsWith(QLatin1String("77"))) Estado.Etiqueta = false;
    if (Codigo.contains(QLatin1Char('.')) || Codigo.contains(QLatin1Char('/')) || Codigo.contains(QLatin1Char('$')) ||
        Codigo.contains(QLatin1Char('*')) || Codigo.indexOf(QLatin1Char('-'), 1) >= 1)
        Estado.Etiqueta = false;
    if (!Estado.Etiqueta) return;
    if (!EsEtiqueta(Codigo)) {
        Estado.Etiqueta = false;
        return;
    }

    // Sign and where the code starts.
    Estado.Inicio = 2;
    QString t = Codigo.trimmed();
    if (t.size() == 13 && t.startsWith(QLatin1Char('-'))) {
        Codigo.remove(QLatin1Char('-'));
        Estado.Inicio = 1;
        Estado.Signo = -1;
    }
    t = Codigo.trimmed();
    if (t.size() == 13 && t.startsWith(QLatin1Char('0'))) {
        Estado.Inicio = 2;
        Estado.Signo = 1;
    }
    if (t.size() == 14 && t.startsWith(QLatin1Char('-'))) {
        Codigo.remove(QLatin1Char('-'));
        Estado.Inicio = 2;
        Estado.Signo = -1;
    }
    if (Codigo.size() == 12) Estado.Inicio = 1;

    const QString m = Mascara.trimmed();
    if (m.isEmpty()) return;

    const int S = Estado.Inicio;
    const int signo = Estado.Signo;
    const int div = Estado.Divisor;
    const QString c = Codigo;
    const bool largoEtiqueta = c.size() == 12 || c.size() == 13;
    auto importe = [&](Currency v, bool conSigno) {
        Importe = Dividido(v, div);
        if (conSigno) Importe = Importe * std::int64_t(signo);
        Cantidad = signo;
    };
    auto sinValor = [&] {
        Cantidad = signo;
        Importe = Importe * std::int64_t(signo);
    };

    if (Es(m, "2CCCCCTTTTTT0")) {
        if (!largoEtiqueta) return sinValor();
        Codigo = Rt::Mid(c, S, 5);
        importe(Valor(c, c.size() == 12 ? 6 : 7, 6), true);
    } else if (Es(m, "0CCCCCPPPPPP")) {
        Codigo = Rt::Mid(c, S, 5);
        Cantidad = Milesimas(Valor(c, S + 5, 6)) * signo;
    } else if (Es(m, "0CCCCCTTTTT")) {
        if (!largoEtiqueta) return sinValor();
        Codigo = Rt::Mid(c, S + 1, 5);
        importe(Valor(c, S + 6, 5), true);
    } else if (Es(m, "CCCCCTTTTTT")) {
        if (!largoEtiqueta) return sinValor();
        Codigo = Rt::Mid(c, S, 5);
        importe(c.size() == 12 ? Valor(c, S + 5, 6) : Valor(c, S + 6, 5), true);
    } else if (Es(m, "CCCC0TTTTTT")) {
        Codigo = Rt::Mid(c, S, 4);
        Cantidad = signo;
    } else if (Es(m, "CCCCCCTTTTT")) {
        Codigo = Rt::Mid(c, S, 6);
        importe(Valor(c, S + 6, 5), false);
    } else if (Es(m, "CCCCC0PPPPP")) {
        Codigo = Rt::Mid(c, S, 4);
    } else if (Es(m, "CCCCC0QQQQQ")) {
        Codigo = Rt::Mid(c, S, 5);
    } else if (Es(m, "CCCCCCPPPPP")) {
        Codigo = Rt::Mid(c, S, 6);
        Cantidad = Milesimas(Valor(c, S + 6, 5)) * signo;
    } else if (Es(m, "CCCCCTTTTT")) {
        Codigo = Rt::Mid(c, S + 1, 5);
        importe(Valor(c, S + 6, 5), false);
    } else if (Es(m, "CCCCTTTTT")) {
        Codigo = Rt::Mid(c, S + 2, 4);
        importe(Valor(c, S + 6, 5), false);
    } else if (Es(m, "CCCCCCQQQQQ")) {
        Codigo = Rt::Mid(c, S, 6);
        Cantidad = Dividido(Valor(c, S + 6, 5), div).toDouble() * signo;
    } else if (Es(m, "00CCCCPPPPP")) {
        Codigo = Rt::Mid(c, S + 2, 4);
        Cantidad = Milesimas(Valor(c, S + 6, 5)) * signo;
    } else if (Es(m, "00CCCCQQQQQ")) {
        Codigo = Rt::Mid(c, S + 2, 4);
        Cantidad = Dividido(Valor(c, S + 6, 5), div).toDouble() * signo;
    } else if (Es(m, "0CCCCCPPPPP")) {
        Codigo = Rt::Mid(c, S + 1, 5);
        Cantidad = Milesimas(Valor(c, S + 6, 5)) * signo;
    } else if (Es(m, "0CCCCCQQQQQ")) {
        Codigo = Rt::Mid(c, S + 1, 5);
        Cantidad = Dividido(Valor(c, S + 6, 5), div).toDouble() * signo;
    } else if (Es(m, "7CCCPPPPPP")) {
        Codigo = Rt::Mid(c, S + 1, 3);
        Cantidad = Milesimas(Valor(c, S + 6, 5)) * signo;
    } else if (Es(m, "CCCCCPPPPPP")) {
        Codigo = Rt::Mid(c, S + 1, 5);
        Cantidad = Milesimas(Valor(c, S + 6, 5)) * signo;
    }
}

void CorrigeUnidad(double& Cantidad, const QString& UdBase, const EstadoEtiqueta& Estado)
{
    CorrigeUnidad(Cantidad, UdBase, Estado, gTipoEAN);
}

void CorrigeUnidad(double& Cantidad, const QString& UdBase, const EstadoEtiqueta& Estado, const QString& Mascara)
{
    if (!Estado.Etiqueta) return;
    if (UdBase.trimmed().compare(ModCfgMasUsadas::gUnidadKG.trimmed(), Qt::CaseInsensitive) == 0) return;
    const QString m = Mascara.trimmed();
    if (Es(m, "0CCCCCPPPPPP") || Es(m, "0CCCCCPPPPP"))
        Cantidad = Cantidad * 1000;
    else if (Es(m, "0CCCCCQQQQQ"))
        Cantidad = Estado.Signo;
}

void Reset()
{
    gTipoEAN.clear();
    gDecimalesBalanza.clear();
}

} // namespace ModEtiquetaBalanza
