/*
 * Classifies accounts as means of payment by the kind stored in their database row, lays out the
 * payment grid, and runs the prompts for exchange rates and card data. The classifiers share two
 * lookups that differ in which code is tried first and in what they hand back. The grid setup
 * works against an interface, and the widget adapter at the end maps its heading row and width
 * units to a Qt table. The prompts copy values into a state object, show it and copy the result
 * back.
 */
#include "ModMediosPago.h"

#include <QDate>

#include <cmath>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "FrmCotiz.h"
#include "FrmDatosTarjeta.h"
#include "ModBusquedas.h"
#include "ModCotizacion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ProgramError.h"

namespace ModMediosPago {

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }

QString Campo(const RecordsetPtr& rs, const QString& nombre)
{
    return gExtUtil().ValorCampo(rs->field(nombre)).toString();
}

// Trimmed and upper-cased, so a stored kind with padding or in lower case still equals the
// constants it is compared with.
QString Kind(const RecordsetPtr& rs) { return Campo(rs, QStringLiteral("MedioDePago")).trimmed().toUpper(); }

// The account by the chosen code: `primero` when not empty, else `segundo` when not blank.
bool BuscaCuenta(const QString& primero, const QString& campoPrimero, const QString& segundo,
                 const QString& campoSegundo, RecordsetPtr& rs)
{
    QString codigo;
    QString campo;
    if (!primero.isEmpty()) {
        codigo = primero;
        campo = campoPrimero;
    } else if (!segundo.trimmed().isEmpty()) {
        codigo = segundo;
        campo = campoSegundo;
    } else {
        return false;
    }
    return Db().ExisteEnTabla(QStringLiteral("ma_cuentas"), codigo.trimmed(), campo, &rs, 8, QString(), true);
}

// Codigo takes precedence over CodigoOpcional here. Descripcion is filled for any account found,
// even when its kind differs and the result is false; if none is found it keeps its old value.
bool PorCodigo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo, const QString& tipo)
{
    RecordsetPtr rs;
    if (!BuscaCuenta(Codigo, QStringLiteral("Codigo"), CodigoOpcional, QStringLiteral("CodigoOpcional"), rs))
        return false;
    Descripcion = Campo(rs, QStringLiteral("Descripcion")).trimmed();
    const bool es = Kind(rs) == tipo;
    Db().CierraRecordset(rs);
    return es;
}

// The order is the reverse of PorCodigo: the optional code is tried first. Codigo is both input
// and output, and is replaced by the stored code of the account found, whatever its kind.
bool PorOpcional(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion, const QString& tipo,
                 bool propio)
{
    RecordsetPtr rs;
    if (!BuscaCuenta(CodigoOpcional, QStringLiteral("CodigoOpcional"), Codigo, QStringLiteral("Codigo"), rs))
        return false;
    Descripcion = Campo(rs, QStringLiteral("Descripcion")).trimmed();
    Codigo = Campo(rs, QStringLiteral("Codigo")).trimmed();
    bool es = Kind(rs) == tipo;
    // An own instrument needs the view type BC besides the matching kind.
    if (propio)
        es = es && Campo(rs, QStringLiteral("TipoVista")).trimmed().toUpper() == QLatin1String("BC");
    Db().CierraRecordset(rs);
    return es;
}

} // namespace

// Builds three texts from one pass. Optional codes 10 and 20 return " , 10 , 20" with the
// separator in front of the first as well; Codigos has the same form with the account codes, and
// Lista holds one line per account to show.
QString ListaMediosDePago(QString& Lista, QString& Codigos)
{
    Lista.clear();
    Codigos.clear();
    QString resultado;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where (MedioDePago is "
                                       "not null AND MEDIODEPAGO <> '') order by CodigoOpcional"),
                        rs, nullptr, 0, 1, -1, true);
    if (rs && rs->isOpen()) {
        for (; !rs->eof(); rs->moveNext()) {
            const QString opcional = Campo(rs, QStringLiteral("CodigoOpcional"));
            // An account without an optional code is left out of all three texts, which keeps
            // their entries in step.
            if (opcional.trimmed().isEmpty())
                continue;
            Lista += opcional + QStringLiteral(": ") + Campo(rs, QStringLiteral("Descripcion")) + QStringLiteral("\r\n");
            resultado += QStringLiteral(" , ") + opcional;
            Codigos += QStringLiteral(" , ") + Campo(rs, QStringLiteral("Codigo"));
        }
    }
    Db().CierraRecordset(rs);
    return resultado;
}

bool EsEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    // Cleared first, so an account not found leaves a blank description, unlike EsCheque and
    // EsTarjeta.
    Descripcion.clear();
    RecordsetPtr rs;
    bool hallada = false;
    if (!Codigo.isEmpty()) {
        hallada = Db().ExisteEnTabla(QStringLiteral("ma_cuentas"), Codigo.trimmed(), QStringLiteral("Codigo"), &rs, 8,
                                     QString(), true);
    } else if (!CodigoOpcional.trimmed().isEmpty()) {
        // The search works on local copies, so the caller's code stays as it was.
        QString codigo = CodigoOpcional.trimmed();
        bool porOpcional = true;
        hallada = ModBusquedas::ExisteCuenta(codigo, rs, true, porOpcional);
    }
    if (!hallada || !rs)
        return false;
    Descripcion = Campo(rs, QStringLiteral("Descripcion")).trimmed();
    static const QStringList kinds{"EF", "RI", "RG", "RB", "RO"};
    const bool es = kinds.contains(Kind(rs));
    Db().CierraRecordset(rs);
    return es;
}

bool EsCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return PorCodigo(CodigoOpcional, Descripcion, Codigo, QStringLiteral("CH"));
}

bool EsTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo)
{
    return PorCodigo(CodigoOpcional, Descripcion, Codigo, QStringLiteral("TJ"));
}

// The unnamed third argument is ignored. On a find, Codigo and Descripcion come back from the
// account row.
bool EsChequePropio(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion)
{
    return PorOpcional(CodigoOpcional, Codigo, Descripcion, QStringLiteral("CH"), true);
}

bool EsMedioDB(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion)
{
    return PorOpcional(CodigoOpcional, Codigo, Descripcion, QStringLiteral("DB"), false);
}

bool EsMedioDC(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion)
{
    return PorOpcional(CodigoOpcional, Codigo, Descripcion, QStringLiteral("DC"), false);
}

// ---- payment grid ----------------------------------------------------------------------------------

QString TituloColumnaMP(int columna)
{
    static const char* titulos[MP_COLUMNAS] = {
        "Cpte", "Descripcion", "Cod.Bco.", "Banco", "Serie", "Numero", "Vencimiento", "Importe", "Clearing",
        "SocioNro", "CuponNro", "Cuotas", "Autorizacion/Bco.Destino", "Observaciones", "AuxCuentaOrigen",
        "AuxMedioDePago", "Moneda", "Cotizacion"};
    return columna >= 0 && columna < MP_COLUMNAS ? QString::fromLatin1(titulos[columna]) : QString();
}

// The sample's length stands for the column width, to be measured in the grid's font by the
// caller. Column 3 gets 16 characters in a wide grid and 4 in a narrow one; a count of 0 gives an
// empty text, which hides the column.
QString MuestraColumnaMP(int columna, bool Ancha)
{
    static const int angosta[MP_COLUMNAS] = {6, 23, 4, 4, 4, 5, 7, 14, 3, 0, 0, 0, 21, 0, 0, 0, 0, 0};
    static const int ancha[MP_COLUMNAS] = {6, 23, 6, 16, 4, 8, 10, 14, 6, 0, 0, 0, 21, 0, 0, 0, 0, 0};
    if (columna < 0 || columna >= MP_COLUMNAS)
        return QString();
    return QString(Ancha ? ancha[columna] : angosta[columna], QLatin1Char('X'));
}

void InicializaGridsMP(GrillaMP& Grilla, const MedidorTexto& TextWidth)
{
    int progreso = 0;
    bool ancha = true;
    // Runs one step and lets the error treatment decide: 4 repeats the step, 5 goes on as if it
    // had succeeded, and any other answer makes the whole setup stop.
    auto paso = [&](const std::function<void()>& f) {
        for (;;) {
            try {
                f();
                return true;
            } catch (const std::exception& e) {
                const int r = Db().TratamientoErrores(
                    ProgramError(1, QString::fromUtf8(e.what())), 18,
                    QStringLiteral("InicializaGridsMP NroErr% = ") + QString::number(progreso));
                if (r == 4)
                    continue;
                return r == 5;
            }
        }
    };
    // If this step fails and the error is passed over, ancha keeps its initial true and the wide
    // layout is used.
    if (!paso([&] { ancha = Grilla.Width() > 8000; }))
        return;
    if (!paso([&] {
            Grilla.Clear();
            Grilla.SetRows(2);
            Grilla.SetCols(MP_COLUMNAS);
        }))
        return;
    progreso = 1;
    // The order changes no result on screen, but it fixes the number reported in an error: column
    // 2 is the seventh handled, so a failure there reports 7.
    static const int orden[MP_COLUMNAS] = {0, 1, 4, 5, 6, 7, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int c : orden) {
        if (!paso([&] {
                const QString muestra = MuestraColumnaMP(c, ancha);
                Grilla.SetColWidth(c, muestra.isEmpty() ? 0 : TextWidth(muestra));
                Grilla.SetTextMatrix(0, c, TituloColumnaMP(c));
            }))
            return;
        ++progreso;
    }
}

// ---- prompts -----------------------------------------------------------------------------------------

void PideCotizacionMoneda(QString& Moneda, QString& Cotiz, QString& Cantidad, QString& Importe,
                          const QString& FechaAsiento)
{
    EstadoCotiz d;
    d.SetTexto(EstadoCotiz::Cantidad, Cantidad);
    d.SetTexto(EstadoCotiz::Importe, Importe);
    bool ok = false;
    // The currency arrives as a number counted from 1 and is selected by a position counted from
    // 0: "2" selects position 1. A text that is not a number selects -1. The last line of the
    // function adds the 1 back.
    const double n = Moneda.trimmed().toDouble(&ok);
    const int posicion = ok ? int(std::nearbyint(n)) - 1 : -1;
    d.SeleccionaMoneda(posicion);
    d.FechaAsiento = QDate::fromString(FechaAsiento, QStringLiteral("dd/MM/yyyy"));
    d.SeleccionaMoneda(posicion);
    d.MonedaHabilitada = false;
    QString codigo = Moneda;
    // A date that parses is passed on as yyyy-MM-dd, so 05/03/2024 becomes 2024-03-05; otherwise
    // the text goes on as received.
    QString fecha = FechaAsiento;
    if (d.FechaAsiento.isValid())
        fecha = d.FechaAsiento.toString(QStringLiteral("yyyy-MM-dd"));
    // The rate offered is always looked up here; the incoming value of Cotiz is not read.
    d.SetTexto(EstadoCotiz::Cotiz, ModFormato::FmtPlano(ModCotizacion::Cotizacion(codigo, fecha)));
    MuestraCotiz(d);
    Cantidad = d.Texto(EstadoCotiz::Cantidad);
    Cotiz = d.Texto(EstadoCotiz::Cotiz);
    Importe = d.Texto(EstadoCotiz::Importe);
    Moneda = QString::number(d.PosicionMoneda + 1);
}

void PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones)
{
    EstadoDatosTarjeta d;
    d.pCodigoCta = CodigoCta;
    d.pDescripcionCta = DescripcionCta;
    d.SocioNro = SocioNro;
    d.CuponNro = CuponNro;
    d.Cuotas = Cuotas;
    d.Autorizacion = Autorizacion;
    d.Observaciones = Observaciones;
    // All seven values are copied back after the prompt without testing how it ended, so the
    // caller receives whatever the state then holds.
    MuestraDatosTarjeta(d);
    CodigoCta = d.pCodigoCta;
    DescripcionCta = d.pDescripcionCta;
    SocioNro = d.SocioNro;
    CuponNro = d.CuponNro;
    Cuotas = d.Cuotas;
    Autorizacion = d.Autorizacion;
    Observaciones = d.Observaciones;
}

} // namespace ModMediosPago

// ---- the payment grid on a table widget -------------------------------------------------------------

#include <QHeaderView>
#include <QTableWidget>

// Widths are reported as pixels times 15, and SetColWidth divides by the same factor, so the two
// must change together. The limit of 8000 in InicializaGridsMP is thus passed from 534 pixels on
// (8010).
int GrillaMPTabla::Width() const { return m_tabla->width() * 15; }

void GrillaMPTabla::Clear()
{
    // clearContents leaves the header items alone, so the headings are blanked separately.
    m_tabla->clearContents();
    for (int c = 0; c < m_tabla->columnCount(); ++c)
        m_tabla->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
}

// The count includes the heading row, which the widget keeps apart: 2 rows here mean one data row.
void GrillaMPTabla::SetRows(int filas) { m_tabla->setRowCount(std::max(0, filas - 1)); }

void GrillaMPTabla::SetCols(int columnas) { m_tabla->setColumnCount(columnas); }

void GrillaMPTabla::SetColWidth(int columna, int ancho)
{
    m_tabla->setColumnWidth(columna, ancho / 15);
    // Set on every call, so a column hidden by width 0 shows again when it later gets a width.
    m_tabla->setColumnHidden(columna, ancho == 0);
}

void GrillaMPTabla::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila == 0) {
        m_tabla->setHorizontalHeaderItem(columna, new QTableWidgetItem(texto));
        return;
    }
    // Data rows sit one lower in the widget. A cell never written has no item yet, and the table
    // takes ownership of the one created here.
    QTableWidgetItem* it = m_tabla->item(fila - 1, columna);
    if (!it)
        m_tabla->setItem(fila - 1, columna, it = new QTableWidgetItem);
    it->setText(texto);
}
