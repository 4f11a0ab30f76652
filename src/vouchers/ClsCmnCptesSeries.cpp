// The serial, batch and position lists of a voucher line ("|A|B|C|", items with an optional
// detail after the character 255, positions as "P*Q"), and the requests that fill them through
// the serial-and-batch and the batch-and-position forms.

#include "ClsCmnCptes.h"

#include <QDialog>
#include <QLabel>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ProgramError.h"
#include "articles/lots/FrmCargaLotesySeries.h"
#include "articles/lots/FrmLoteyPosicion.h"
#include "articles/rules/SerieLote.h"

namespace {

ExtUtil& U() { return gExtUtil(); }
DB_Dll& Db() { return ModGlobal::gDB(); }
const QChar kMarca(0xFF);

// Trimming removes the space character only.
QString Recorta(const QString& s)
{
    int a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// The items of a list up to its last "|" (text after it is not an item).
QStringList Items(const QString& lista)
{
    QString s = Recorta(lista);
    if (s.startsWith(QLatin1Char('|'))) s.remove(0, 1);
    QStringList items;
    while (!Recorta(s).isEmpty()) {
        const int p = s.indexOf(QLatin1Char('|'));
        if (p < 0) break;
        items << s.left(p);
        s = s.mid(p + 1);
    }
    return items;
}

struct Tratamiento {
    QString rutina;
    int operator()(const ProgramError& e) const { return Db().TratamientoErrores(e, 18, rutina); }
};

ClsCmnCptes::MostradorForma& Mostrador()
{
    static ClsCmnCptes::MostradorForma m;
    return m;
}
void Muestra(QDialog& forma)
{
    if (Mostrador())
        Mostrador()(forma);
    else
        forma.exec();
}

// A request through one of the lot windows, each stage a step of the error treatment: a fresh
// window (so that each request starts with empty values) filled in, its data loaded under the
// article's caption, shown, and its results read back.
template <class Ventana>
void PideEnVentana(const QString& leyenda, const std::function<void(Ventana&)>& llena,
                   const std::function<void(Ventana&)>& lee)
{
    const Tratamiento trata{QStringLiteral("PideSerieLote")};
    std::unique_ptr<Ventana> f;
    try {
        RunTreatedStep(trata, [&] {
            f = std::make_unique<Ventana>();
            llena(*f);
        });
        RunTreatedStep(trata, [&] {
            f->CargaDatos();
            f->lblArticulo->setText(leyenda);
        });
        RunTreatedStep(trata, [&] { Muestra(*f); });
        RunTreatedStep(trata, [&] { lee(*f); });
    } catch (const StepAbandoned&) {
    }
}

} // namespace

ClsCmnCptes::MostradorForma ClsCmnCptes::SetMostradorForma(MostradorForma m) { return std::exchange(Mostrador(), std::move(m)); }

QString ClsCmnCptes::StrSerieLote(const QString& Serie_Lote) const
{
    QString resultado;
    QStringList tomados;
    for (const QString& it : Items(Serie_Lote)) {
        const QString item = Recorta(it);
        if (item.isEmpty() || tomados.contains(item, Qt::CaseInsensitive)) continue;
        resultado += QLatin1Char(' ') + item;
        tomados << item;
    }
    return resultado;
}

void ClsCmnCptes::DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo) const
{
    arreglo = SerieLote::DescomponeSerieLote(Serie_Lote);
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                 QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                 QStringList& ArrLote) const
{
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    const Tratamiento trata{QStringLiteral("Cuenta_Series_Y_Lotes%")};
    try {
        RunTreatedStep(trata, [&] {
            QString s = Recorta(Posicion_Lote);
            if (s.startsWith(QLatin1Char('|'))) s.remove(0, 1);
            if (!s.contains(QLatin1Char('|'))) return;
            // A last item without its "|" is not a well-formed list.
            if (!s.endsWith(QLatin1Char('|')))
                throw ProgramError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
            QStringList posiciones;
            for (const QString& it : Items(s)) posiciones << Recorta(it);
            QStringList cantidades;
            for (QString& p : posiciones) {
                const int asterisco = p.indexOf(QLatin1Char('*'));
                if (asterisco < 0) throw ProgramError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
                cantidades << p.mid(asterisco + 1);
                p = p.left(asterisco);
            }
            ArrPosiciones = posiciones << QString();
            ArrCantidades = cantidades << QString();
        });
        RunTreatedStep(trata, [&] { DescomponeSerieLote(PIPELotes, ArrLote); });
    } catch (const StepAbandoned&) {
    }
}

QString ClsCmnCptes::ExtraeSerieLoteConValor(QString& Serie, QString& Lote) const
{
    Lote = U().QuitaCaracteres(Lote, QString(kMarca));
    Serie = U().QuitaCaracteres(Serie, QString(kMarca));
    const QStringList lotes = SerieLote::DescomponeSerieLote(Lote);
    const QStringList valores = SerieLote::DescomponeSerieLote(Serie);
    for (int i = 0; i < valores.size(); ++i) {
        if (!(U().ValorCurrency(Recorta(valores.at(i))) > Currency())) continue;
        if (i >= lotes.size())
            throw ProgramError(9, QStringLiteral("El subíndice está fuera del intervalo"));
        return lotes.at(i);
    }
    return QString();
}

long ClsCmnCptes::Cantidad_Series_Lotes(const QString& Pipes) const
{
    if (Pipes.isEmpty()) return 0;
    return SerieLote::DescomponeSerieLote(Pipes).size() - 1;
}

QString ClsCmnCptes::InsertaCHR255(const QString& iPipe) const
{
    QString resto = iPipe.mid(1);
    resto.replace(QLatin1Char('|'), QString(kMarca) + QLatin1Char('|'));
    return QLatin1Char('|') + resto;
}

long ClsCmnCptes::Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote) const
{
    return SerieLote::Busca_Lotes_Series(PipeSeriesLotes, QueSerieLote);
}

// ---------------------------------------------------------------------------------------------
// Requests

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                                QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote, bool Talle)
{
    if (Cantidad == 0) {
        SerieNvo.clear();
        LoteNvo.clear();
        return;
    }
    PideEnVentana<FrmCargaLotesySeries>(
        Articulo,
        [&](FrmCargaLotesySeries& f) {
            f.Cantidad = Cantidad;
            f.EsSerie = Serie;
            f.EsLote = Lote;
            f.EsTalle = Talle;
            f.Articulo = Articulo;
            f.SeriesAnteriores = SerieAnt;
            f.LotesAnteriores = LoteAnt;
        },
        [&](FrmCargaLotesySeries& f) {
            SerieNvo = f.Series.trimmed();
            LoteNvo = f.Lotes.trimmed();
        });
}

void ClsCmnCptes::PideSerieLote_Salidas(KxFlexGrid* Grilla, const QString& Articulo, const QString& Descripcion,
                                        double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                                        QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie, bool Talle,
                                        QString& Deposito, bool MostrarForm)
{
    const Tratamiento trata{QStringLiteral("PideSerieLote")};
    std::unique_ptr<FrmCargaLotesySeries> f;
    try {
        RunTreatedStep(trata, [&] {
            if (Deposito.isEmpty()) Deposito = ModConfiguracion::Cfg(QStringLiteral("DepositoDefault"));
        });
        if (Cantidad == 0) return;
        RunTreatedStep(trata, [&] {
            f = std::make_unique<FrmCargaLotesySeries>();
            f->Cantidad = Cantidad;
            f->Articulo = Articulo;
            f->EsConsultaDeSerieLote = true;
            f->EsLote = Lote;
            f->EsSerie = Serie;
            f->EsTalle = Talle;
            f->Deposito = U().LimitaLargo(Deposito.trimmed(), 4);
            f->Lotes = SeriesLoteAnt;
            f->Series = CantidadANT;
        });
        RunTreatedStep(trata, [&] {
            QString lotes, cantidades;
            CuentaLotesEnGrilla(Grilla, Articulo, lotes, cantidades);
            f->LotesExistentes = lotes;
            f->SeriesExistentes = cantidades;
        });
        RunTreatedStep(trata, [&] {
            f->CargaDatos();
            f->lblArticulo->setText(Articulo + QStringLiteral(" - ") + Descripcion);
            f->MostrarForm = MostrarForm;
        });
        RunTreatedStep(trata, [&] {
            if (MostrarForm)
                Muestra(*f);
            else
                f->CmdAceptar_Click(); // accepts what the form proposed, as if accept were pressed at once
        });
        RunTreatedStep(trata, [&] {
            SeriesLoteNvo = f->Lotes;
            CantidadesNvo = f->Series;
            Cantidad = f->Cantidad;
        });
    } catch (const StepAbandoned&) {
    }
}

void ClsCmnCptes::CuentaLotesEnGrilla(KxFlexGrid* Grilla, const QString& Articulo, QString& LotesEnGrid,
                                      QString& CantidadesEnGrid) const
{
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    for (int r = 1; r < Grilla->Rows(); ++r) {
        if (Grilla->TextMatrix(r, 0).compare(Articulo, Qt::CaseInsensitive) != 0) continue;
        const QString lotes = Grilla->TextMatrix(r, 24), cantidades = Grilla->TextMatrix(r, 25);
        LotesEnGrid += LotesEnGrid.isEmpty() ? lotes : lotes.mid(1);
        CantidadesEnGrid += CantidadesEnGrid.isEmpty() ? cantidades : cantidades.mid(1);
    }
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote)
{
    if (Cantidad == 0) {
        PosicionNVO.clear();
        LoteNvo.clear();
        return;
    }
    PideEnVentana<FrmLoteyPosicion>(
        Articulo,
        [&](FrmLoteyPosicion& f) {
            f.Cantidad1 = Cantidad;
            f.EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
            f.EsPosicion = Posicion;
            f.EsLote = Lote;
            f.IUNIDAD = IdUnidad;
            f.Articulo = Articulo;
            f.Deposito = Deposito;
            f.PosicionesAnteriores = PosicionAnt;
            f.LotesAnteriores = LoteAnt;
        },
        [&](FrmLoteyPosicion& f) {
            PosicionNVO = f.Posiciones.trimmed();
            LoteNvo = f.Lotes.trimmed();
        });
}

void ClsCmnCptes::ControlDeCargosReales(QObject* FrmCtrlCargosReales, const QString& Cliente, const QString& Matricula)
{
    FrmCtrlCargosReales->setProperty("Cliente", Cliente);
    FrmCtrlCargosReales->setProperty("Matricula", Matricula);
    if (auto* d = qobject_cast<QDialog*>(FrmCtrlCargosReales))
        Muestra(*d);
    else if (!QMetaObject::invokeMethod(FrmCtrlCargosReales, "Show", Q_ARG(int, 1)))
        throw ProgramError(438, QStringLiteral("El objeto no admite esta propiedad o método"));
}
