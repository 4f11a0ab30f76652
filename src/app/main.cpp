#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "ConteoSentencias.h"
#include "ModConfiguracion.h"
#include "ConfirmarCosto.h"
#include "Cotizacion.h"
#include "DB_Dll.h"
#include "FrmBorradorPrecios.h"
#include "FrmConfirmar.h"
#include "articles/quickentry/FrmArtAlta.h"
#include "articles/retail/FrmMA_ArticulosSuper.h"
#include "FrmPreciosVenta.h"
#include "articles/standard/frmMA_Articulos.h"
#include "Frm_PlanillaEdt.h"
#include "KxFlexGrid.h"
#include "ModArranque.h"
#include "ModBarraEstado.h"
#include "ModGlobal.h"
#include "ModGruposEmp.h"
#include "articles/window/ModImagenesInstala.h"
#include "MemoriaProceso.h"
#include "ModInicio.h"
#include "ModNumeracion.h"
#include "ModSesion.h"
#include "TraduccionesQt.h"
#include "FrmMvVentasTotales.h"
#include "clsTotales.h"
#include "printing/ExtReporte.h"
#include "printing/driver/ImprimirComprobante.h"
#include "printing/printdata/QRComprobante.h"
#include "frmAumentoBorradorPrecios.h"
#include "publishing/SubirWeb.h"
#include "InstalaTiendaWeb.h"
#include "reprint/ModReimpresion.h"

#include <unistd.h>

namespace {

// A session without a runtime folder (started by su, cron or a service): Qt then uses a folder of
// its own and says so on every start. The program makes the same kind of folder itself (private
// to the user), so that the start says nothing.
void CarpetaEjecucion()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QString carpeta = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(::getuid());
    QDir().mkpath(carpeta);
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo info(carpeta);
    // Someone else's folder of that name is not used: Qt's own warning then stands.
    if (info.isDir() && info.ownerId() == ::getuid() &&
        info.permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                               QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(carpeta));
}

// Tests read what command text the program received (a non-empty password masked).
void EscribeEcoLineaComando()
{
    const QString ruta = qEnvironmentVariable("TARVEL_COMMAND_ECHO");
    if (ruta.isEmpty()) return;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(ModInicio::OcultaClaveLineaComando(ModInicio::LineaComandoProceso()).toUtf8());
}

// Tests read what the sheet showed: its caption, the statement of the last load, its rows, and
// the statements sent to the main database from the start to that page.
void EscribeInformePlanilla(const Frm_PlanillaEdt& planilla)
{
    const QString ruta = qEnvironmentVariable("TARVEL_INFORME_PLANILLA");
    if (ruta.isEmpty()) return;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const KxFlexGrid* g = planilla.GrillaPlanilla;
    QStringList ids;
    for (int r = 1; g && r < g->Rows(); ++r) {
        const QString id = g->TextMatrix(r, g->Cols() - 1).trimmed();
        if (!id.isEmpty()) ids << id;
    }
    f.write((planilla.windowTitle() + QLatin1Char('\n') + planilla.UltimaSentencia + QLatin1Char('\n') +
             ids.join(QLatin1Char(',')) + QLatin1Char('\n') +
             QString::number(ConteoSentencias::De(ModGlobal::gDB().gDBName)) + QLatin1Char('\n'))
                .toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    MemoriaProceso::Ajusta();
    CarpetaEjecucion();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    // The desktop entry the windows belong to, and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvel"));
    QApplication::setWindowIcon(ModBarraEstado::IconoPrograma());
    // Qt's standard dialogs speak Spanish like the rest of the program.
    TraduccionesQt::CargaEspanol();
    // The program knows itself by this name, whatever its file is called.
    ModGlobal::SetNombreEjecutable(QStringLiteral("Tarvel"));
    EscribeEcoLineaComando();

    ModArranque::InstalaServicios();
    // The article forms the opener can reach.
    FrmMA_ArticulosSuper::Registra();
    InstalaPreciosVenta();
    // The price draft window of "&Ver Borrador".
    InstalaBorrador();
    ModConfirmar::InstalaConfirmar();
    // The sheet's mass price increase.
    InstalaAumento();
    // The quotations and the cost roll-up price their items as a voucher line is priced.
    Cotizacion::SetImporteLista([](const QString& lista, int& clase, const QString& articulo, QString& fecha,
                                   const QString& moneda) {
        clsTotales totales;
        std::int16_t c = std::int16_t(clase);
        const Currency precio = totales.ImporteLista(lista, c, articulo, fecha, moneda);
        clase = c;
        return precio;
    });
    ConfirmarCosto::SetImporteListaHook([](const QString& lista, int clase, const QString& articulo, const QString& fecha,
                                           const QString& moneda) {
        clsTotales totales;
        std::int16_t c = std::int16_t(clase);
        QString f = fecha;
        return totales.ImporteLista(lista, c, articulo, f, moneda);
    });
    InstalaAltaRapida();
    ModImagenesArticulo::InstalaImagenes();
    InstalaFormularioArticulo();
    InstalaSubirWeb();
    InstalaTiendaWeb();
    ModReimpresion::InstalaReimpresion();
    ModImprimirComprobante::InstalaImpresionAsientos();
    // The QR of the electronic vouchers.
    QRComprobante::Instala();
    // The quotation's report through the report printing object.
    Cotizacion::SetImprimeReporte(&ImprimeReporteConFormulas);
    InstalaVentasTotales();
    // Stock vouchers (the production egress among them) are numbered by their voucher books.
    ModNumeracion::InstalaNumeracionStock();
    // The start reads the configuration once, whole; from its first page on, every read goes to the
    // database (another station's change is seen at once).
    ModConfiguracion::CfgLecturaArranque(true);
    QString conexion;
    ModInicio::VerificaConexion(false, QString(), conexion, 3);

    // The article sheet is the program's window: its load reads the settings of the run, and
    // closing it saves its state and ends the session.
    int salida = 0;
    Frm_PlanillaEdt planilla;
    planilla.Form_Load();
    const bool ejecutar = qEnvironmentVariable("TARVEL_EJECUTAR_AL_INICIO") == QLatin1String("1");
    if (qEnvironmentVariable("TARVEL_EXIT_AFTER_START") == QLatin1String("1")) {
        if (ejecutar) planilla.CmdCargar_Click();
        ModConfiguracion::CfgLecturaArranque(false);
        EscribeInformePlanilla(planilla);
    } else {
        // Maximised; without a window manager the window takes the screen itself.
        if (QScreen* pantalla = QGuiApplication::primaryScreen()) planilla.setGeometry(pantalla->availableGeometry());
        planilla.showMaximized();
        // A demonstration or a screenshot can ask for the first load at once.
        if (ejecutar)
            QTimer::singleShot(0, &planilla, [&planilla] {
                planilla.CmdCargar->click();
                ModConfiguracion::CfgLecturaArranque(false);
            });
        else
            ModConfiguracion::CfgLecturaArranque(false);
        salida = app.exec();
    }
    planilla.Form_Unload();
    // The points of sale's connections stay open through the session.
    ModGruposEmp::CierraConexiones();
    return salida;
}
