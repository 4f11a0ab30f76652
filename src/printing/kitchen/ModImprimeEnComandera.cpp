/*
 * Sends a voucher as a plain-text ticket to a receipt printer on a serial port. ImprimeEnComandera
 * takes its layout options from gRegComandera, opens the shared port, reads the voucher's header
 * and items, and writes the ticket as mode blocks and text lines until the paper cut. With Cocina
 * or Barra set, it becomes a station order without prices or total that lists the quantities still
 * pending. InstalaComandera must run first for the voucher print to reach this code.
 */
#include "kitchen/ModImprimeEnComandera.h"

#include <QDateTime>
#include <QRegularExpression>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModComanderas.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "MSComm.h"
#include "Operator.h"
#include "ProgramError.h"
#include "driver/ImprimirComprobante.h"

namespace ModImprimeEnComandera {

namespace {

ExtUtil& U() { return gExtUtil(); }
QString Cfg(const QString& clave) { return ModConfiguracion::Cfg(clave); }
// Trimmed here so that an option field holding only blanks counts as empty, which the fallbacks
// for both headings rely on.
QString Campo(const QString& f) { return U().TextoFijo(f).trimmed(); }
bool Activa(const QString& f) { return ModComanderas::OpcionActiva(Campo(f)); }

// The seven bytes of a block: ESC ! n, CR, ESC a j.
QString Modo(int n, int j)
{
    // Appended one character at a time because n and j may be 0, and a C string literal would end
    // at that character. Modo(0x20, 1) gives 1B 21 20 0D 1B 61 01: double width, carriage return,
    // centred. For j, 0 is left, 1 centred and 2 right.
    QString s;
    s += QChar(0x1B);
    s += QChar('!');
    s += QChar(n);
    s += QChar(0x0D);
    s += QChar(0x1B);
    s += QChar('a');
    s += QChar(j);
    return s;
}
const QString kDobleCentrado = Modo(0x20, 1);
const QString kNormalCentrado = Modo(0x00, 1);
const QString kNormalDerecha = Modo(0x00, 2);
const QString kNormalIzquierda = Modo(0x00, 0);
const QString kDobleDerecha = Modo(0x20, 2);

QString Fmt(double v, const char* mascara) { return Rt::Format(QVariant(v), QLatin1String(mascara)); }
QString Fmt(Currency v, const char* mascara) { return Fmt(v.toDouble(), mascara); }

} // namespace

// One port object for the whole process, created on first use. Tickets share it, so each must
// close it before the next can open it.
MSComm& PuertoComandera()
{
    static MSComm comm;
    return comm;
}

QString FormateaImporteComandera(const QString& Texto, Currency Importe, double Ancho)
{
    // "$ " plus a 7-wide amount takes 9 characters and the text gets the rest: a width of 33
    // leaves 24 for the description.
    const int largo = int(Ancho - 9);
    return U().CortaTexto(Texto.left(largo), largo) + QStringLiteral("$ ") + U().AjustaAncho(Fmt(Importe, "###0.00"), 7);
}

// With both flags false this prints the customer's ticket, with prices and total. Either flag
// makes it a station order; if both are set, Cocina decides the quantities and items, and both
// closing labels are printed.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Impresora, bool Cocina,
                        bool Barra)
{
    QString nombre = Impresora;
    // The destination may arrive with this prefix; the configuration is looked up by the bare
    // printer name.
    nombre.replace(QStringLiteral("Comandera :"), QString(), Qt::CaseInsensitive);
    nombre = nombre.trimmed();
    bool hay = false;
    ModComanderas::HayComanderaConfigurada(hay, nombre);
    if (!hay) {
        Operator().msgBox(
            QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }
    // Copied after the configuration check, so the options stay the same for the whole ticket even
    // if the global record changes meanwhile.
    const ModComanderas::RegistroComandera reg = ModComanderas::gRegComandera;
    MSComm& comm = PuertoComandera();
    auto tratar = [](const ProgramError& e) {
        return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("ImprimeEnComandera"));
    };
    // Each write is a treated step of its own, so an error is handled at the write that caused it.
    // Mode blocks go through out, without a line feed; printed text goes through linea, which adds
    // one.
    auto out = [&](const QString& s) { RunTreatedStep(tratar, [&] { comm.Output(s); }); };
    auto linea = [&](const QString& s) { out(s + QChar(0x0A)); };

    try {
        bool abierto = false;
        RunTreatedStep(tratar, [&] {
            // "COM 3" becomes "3" and then port 3. Text that leaves no whole number raises error
            // 13 before the port is touched.
            QString p = reg.Puerto;
            p.replace(QStringLiteral("COM"), QString(), Qt::CaseInsensitive);
            p.remove(QLatin1Char(' '));
            bool ok = false;
            const int n = p.toInt(&ok);
            if (!ok)
                throw ProgramError(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("ImprimeEnComandera"));
            comm.CommPort = n;
            comm.Settings = QStringLiteral("9600,n,8,1");
            try {
                comm.SetPortOpen(true);
                // Set only once the port is open. It carries the result out of the step, and
                // without it nothing below runs. A failed open is reported right here and does not
                // reach tratar.
                abierto = true;
            } catch (const ProgramError&) {
                Operator().msgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + reg.Puerto +
                                      QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                                  MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!"));
            }
        });
        if (!abierto)
            return;

        RecordsetPtr cab, items;
        RunTreatedStep(tratar, [&] {
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") + Q(TC) +
                                                QStringLiteral(" AND IDCOMPROBANTE = ") + Q(IdComprobante),
                                            cab, nullptr, 0, 1, -1, true);
            if (!cab || !cab->isOpen())
                throw ProgramError(3704, QStringLiteral("No se pudo leer el comprobante"), QStringLiteral("ImprimeEnComandera"));
        });
        RunTreatedStep(tratar, [&] {
            // The outer join keeps items whose article is not in V_MA_ARTICULOS, and the order by
            // ID fixes their sequence on the ticket.
            ModGlobal::gDB().AbrirRecordset(
                QStringLiteral(
                    "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
                    "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, V_MV_CpteInsumos.IMPORTE_S_IVA, "
                    "V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS "
                    "LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO"
                    " WHERE V_MV_CpteInsumos.TC = ") +
                    Q(TC) + QStringLiteral(" AND V_MV_CpteInsumos.IDCOMPROBANTE = ") + Q(IdComprobante) +
                    QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID"),
                items, nullptr, 0, 1, -1, true);
            if (!items || !items->isOpen())
                throw ProgramError(3704, QStringLiteral("No se pudieron leer los items"), QStringLiteral("ImprimeEnComandera"));
        });
        // A voucher without a header row still prints: C then returns empty text for every field,
        // and the total is formatted from an empty value.
        const bool hayCab = cab->isOpen() && !cab->eof();
        auto C = [&](const char* campo) {
            return hayCab ? U().ValorCampoTexto(cab->field(QLatin1String(campo))) : QString();
        };
        const bool estacion = Cocina || Barra;
        const bool detalle = Activa(reg.ImprimeDetalle);

        if (Activa(reg.ImprimeEncabezado1)) {
            out(kDobleCentrado);
            QString n = Campo(reg.Encabezado1);
            linea(n.isEmpty() ? Cfg(QStringLiteral("NOMBRE")) : n);
        }
        if (Activa(reg.ImprimeEncabezado2)) {
            out(kNormalCentrado);
            QString d = Campo(reg.Encabezado2);
            if (d.isEmpty())
                d = Cfg(QStringLiteral("CALLE")) + " " + Cfg(QStringLiteral("NUMERO")) + " - " + Cfg(QStringLiteral("LOCALIDAD"));
            linea(d);
        }
        out(kNormalDerecha);
        linea(QString());
        const QDateTime ahora = QDateTime::currentDateTime();
        linea(ahora.toString(QStringLiteral("dd/MM/yy")) + " " + ahora.toString(QStringLiteral("HH:mm")));
        // Declared outside the step so the line below can print even when no name was obtained.
        QString mozo;
        RunTreatedStep(tratar, [&] {
            mozo = ModGlobal::gDB()
                       .DatosTabla(QStringLiteral("V_TA_VENDEDORES"), C("IdVendedor").trimmed(), QStringLiteral("NOMBRE"),
                                   QStringLiteral("IdVendedor"), QVariant(8), QString(), true, false)
                       .toString()
                       .trimmed();
        });
        linea(QStringLiteral("MESA:") + C("transporte").trimmed() + QStringLiteral("  Mozo:") + mozo.left(15).trimmed());
        if (Activa(reg.ImprimeComprobante)) {
            out(kNormalDerecha);
            linea(TC + " " + IdComprobante);
        }
        if (Activa(reg.ImprimeCliente)) {
            out(kNormalIzquierda);
            linea(C("Nombre").trimmed());
            linea(QString());
            linea(QString());
        }

        for (; !items->eof(); items->moveNext()) {
            // One step per item: the return inside skips only that item, and the loop still moves
            // to the next.
            RunTreatedStep(tratar, [&] {
                const QString desc = U().ValorCampoTexto(items->field(QStringLiteral("DESCRIPCION")));
                const Currency p = U().ValorCurrency(U().ValorCampo(items->field(QStringLiteral("IMPORTE"))));
                double q = U().ValorCurrency(U().ValorCampo(items->field(QStringLiteral("CANTIDAD")))).toDouble();
                const QString talle = U().ValorCampoTexto(items->field(QStringLiteral("talledefault")));
                if (estacion) {
                    const double hecho =
                        U().ValorCurrency(U().ValorCampo(items->field(Cocina ? QStringLiteral("Cantidadpreparada")
                                                                              : QStringLiteral("CANTIDADAFACTURAR"))))
                            .toDouble();
                    // Pending quantity: 5 ordered with 3 already prepared prints 2. Items with
                    // nothing pending are skipped, as are those whose talledefault lacks the
                    // station's letter, C for the kitchen or B for the bar.
                    q = U().ValorCurrency(QVariant(q - hecho)).toDouble();
                    if (q == 0 || !talle.contains(Cocina ? QLatin1Char('C') : QLatin1Char('B'), Qt::CaseInsensitive))
                        return;
                }
                // Exact halves go to the even cent: 2.50 x 0.25 = 0.625 gives 0.62.
                const Currency t = (p * Currency::fromDouble(q)).round(2, Currency::Rounding::HalfEven);
                const QString cant = Fmt(q, "###0.00");
                const QString precio = Fmt(p, "#####0.00");
                if (estacion) {
                    // A mode stays in force until the next block, so without detalle the items
                    // keep the alignment last set by the heading.
                    if (detalle)
                        out(kNormalIzquierda);
                    // The description is split into at most three pieces of 27: 60 characters
                    // print as 27, 27 and 6, and anything past 81 is dropped. The six-space indent
                    // matches a quantity such as "1.00" plus its two blanks.
                    linea(cant + "  " + desc.mid(0, 27));
                    if (desc.size() > 27)
                        linea(QStringLiteral("      ") + desc.mid(27, 27));
                    if (desc.size() > 54)
                        linea(QStringLiteral("      ") + desc.mid(54, 27));
                } else if (detalle) {
                    out(kNormalIzquierda);
                    linea("[" + cant + " X $ " + precio + "]");
                    linea(FormateaImporteComandera(desc, t, 33));
                } else {
                    linea(FormateaImporteComandera("[" + cant + " X $ " + precio + "] " + desc, t, 33));
                }
            });
        }

        linea(QString());
        linea(QString());
        out(kDobleDerecha);
        // A station order gets a blank line where the customer's ticket shows the total, which is
        // read from the header and not summed from the items.
        if (estacion)
            linea(QString());
        else
            linea(QStringLiteral("TOTAL $") +
                  U().AjustaAncho(Fmt(U().ValorCurrency(U().ValorCampo(hayCab ? cab->field(QStringLiteral("Importe")) : QVariant())),
                                      "#######0.00"),
                                  9));
        linea(QString());
        if (Cocina)
            linea(QStringLiteral("** COCINA **"));
        if (Barra)
            linea(QStringLiteral("** BARRA **"));
        linea(QString());
        linea(QString());
        if (Activa(reg.ImprimePie) && !estacion) {
            out(kNormalCentrado);
            linea(Campo(reg.Pie));
        }
        linea(QString());
        linea(QString());
        linea(QString());
        // GS V 0, the paper cut. It goes last, after the blank lines that feed the text past the
        // cutter.
        out(QString(QChar(0x1D)) + QChar('V') + QChar(0));
    } catch (const StepAbandoned&) {
    }
    // Reached both after a full ticket and after an abandoned step, so the port is released in
    // either case. The earlier returns leave before the port has been opened.
    comm.SetPortOpen(false);
}

void InstalaComandera()
{
    // Registered as a callback, so the voucher print needs no dependency on this module. The
    // Comandera that SetComandera returns is not kept.
    ModImprimirComprobante::SetComandera(
        [](const QString& TC, const QString& Id, const QString& Destino, bool Cocina, bool Barra) {
            ImprimeEnComandera(TC, Id, Destino, Cocina, Barra);
        });
}

} // namespace ModImprimeEnComandera
