#include "ModBarraEstado.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>

#include <cmath>
#include <functional>

#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Paths.h"

namespace ModBarraEstado {

namespace {

int g_mayor = -1, g_menor = 0, g_revision = 0;

void SinErrores(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (...) {
    }
}

// Relative widths of the seven panels.
constexpr int Proporciones[7] = {5, 15, 15, 15, 10, 10, 30};

QLabel* NuevoPanel(QStatusBar* barra, int indice)
{
    auto* l = new QLabel(barra);
    const QString clave = QString::fromLatin1(ClavesPaneles[indice - 1]);
    l->setObjectName(clave.isEmpty() ? QStringLiteral("PanelFecha") : clave);
    l->setProperty("Clave", clave);
    l->setProperty("Indice", indice);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(0);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    barra->addPermanentWidget(l, Proporciones[indice - 1]);
    return l;
}

// The host's panels, or seven new ones.
void AseguraPaneles(QStatusBar* barra)
{
    if (PanelBarraEstado(barra, 1))
        return;
    for (int i = 1; i <= 7; ++i)
        NuevoPanel(barra, i);
}

// The description of the cash box, read with trimming and errors ignored.
QString DescripcionCaja(const QString& tabla, const QString& caja)
{
    return ModGlobal::gDB()
        .DatosTabla(tabla, caja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8, QString(), true, true)
        .toString();
}

} // namespace

QLabel* PanelBarraEstado(QStatusBar* BarraEstado, int Indice)
{
    if (!BarraEstado)
        return nullptr;
    for (QLabel* l : BarraEstado->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->property("Indice").toInt() == Indice)
            return l;
    return nullptr;
}

QLabel* PanelBarraEstado(QStatusBar* BarraEstado, const QString& Clave)
{
    if (!BarraEstado || Clave.isEmpty())
        return nullptr;
    for (QLabel* l : BarraEstado->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->property("Clave").toString().compare(Clave, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

void SetVersionPrograma(int Mayor, int Menor, int Revision)
{
    g_mayor = Mayor;
    g_menor = Menor;
    g_revision = Revision;
}

QString TextoVersion()
{
    if (g_mayor < 0) {
        // The application's own version when it names one, else the one the program was built as.
        QString version = QCoreApplication::applicationVersion();
        if (version.isEmpty())
            version = QStringLiteral(TARVEL_VERSION);
        const QStringList p = version.split(QLatin1Char('.'));
        const auto parte = [&p](int i) { return i < p.size() ? p[i].toInt() : 0; };
        return QStringLiteral("V.%1.%2.%3").arg(parte(0)).arg(parte(1)).arg(parte(2));
    }
    return QStringLiteral("V.%1.%2.%3").arg(g_mayor).arg(g_menor).arg(g_revision);
}

void MuestraEstadoInicio(const QString& TextoEstado, bool ProcesarEventos)
{
    QString texto = TextoEstado.trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("...");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        SinErrores([&] {
            const QString nombre = NombreFormulario(w).toLower();
            if (nombre == QLatin1String("frmsplash")) {
                w->setWindowTitle(QStringLiteral("KESA GESTION - ") + texto);
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblVersion"))) {
                    l->setText(texto);
                    l->setVisible(true);
                    l->repaint();
                }
                w->repaint();
            } else if (nombre == QLatin1String("frmmdi")) {
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblDescBotonera"))) {
                    l->setText(texto);
                    l->repaint();
                }
            }
        });
    }
    if (ProcesarEventos)
        QCoreApplication::processEvents();
}

QIcon IconoPrograma()
{
    // The installed icon of the desktop entry ("tarvel" in the icon theme); a run from the build
    // tree takes the same picture from the program's resources. Kept for the whole run (never
    // destroyed after the application is gone).
    static QIcon* icono = new QIcon(QIcon::fromTheme(QStringLiteral("tarvel"), QIcon(QStringLiteral(":/tarvel/tarvel.svg"))));
    return *icono;
}

void AsignaIconoFormulario(QWidget* Formulario)
{
    if (!Formulario)
        return;
    SinErrores([&] {
        QIcon icono = IconoPrograma();
        if (icono.isNull()) {
            const QString archivo = QDir::current().filePath(QStringLiteral("vekware.ico"));
            if (QFile::exists(archivo))
                icono = QIcon(archivo);
        }
        // Without either, the window keeps the icon it was built with.
        if (!icono.isNull())
            Formulario->setWindowIcon(icono);
    });
    if (NombreFormulario(Formulario).compare(QLatin1String("frmmdi"), Qt::CaseInsensitive) != 0)
        QCoreApplication::processEvents();
}

void InicializaBarraEstado(QStatusBar* BarraEstado, const QString& TextoMensaje)
{
    if (!BarraEstado)
        return;
    SinErrores([&] { AseguraPaneles(BarraEstado); });
    const auto panel = [&](const char* clave) { return PanelBarraEstado(BarraEstado, QString::fromLatin1(clave)); };
    SinErrores([&] {
        if (QLabel* m = panel("MENSAJE"))
            m->setText(TextoMensaje);
    });
    // The server panel marks a bar filled before: later calls only change the message.
    if (QLabel* s = panel("SERVER"); s && !s->text().isEmpty())
        return;
    // The widths (5/15/15/15/10/10/30 of the bar) are the panels' stretch factors, so they follow
    // the bar at any width.
    SinErrores([&] {
        if (QLabel* l = panel("SERVER"))
            l->setText(QStringLiteral("Srv: ") + ModGlobal::gDB().gServidor);
    });
    SinErrores([&] {
        const QString usuario =
            ModGlobal::gUsuarioSistema.isEmpty() ? ModGlobal::gDB().gUsuario : ModGlobal::gUsuarioSistema;
        if (QLabel* l = panel("USUARIO"))
            l->setText(QStringLiteral("Uid: ") + usuario);
    });
    SinErrores([&] {
        if (QLabel* l = panel("BASEDEDATOS")) {
            // An embedded database's file by its name, which fits the panel; its whole path in
            // the tip.
            const QString base = ModGlobal::gDB().gDBName;
            const QString nombre = QFileInfo(Paths::NativePath(base)).fileName();
            const bool archivo = ModGlobal::gDB().gServidor.trimmed().compare(QLatin1String("#SQLITE"), Qt::CaseInsensitive) == 0;
            l->setText(QStringLiteral("Db: ") + (archivo && !nombre.isEmpty() ? nombre : base));
            l->setToolTip(QStringLiteral("Db: ") + base);
        }
    });
    SinErrores([&] {
        if (QLabel* l = PanelBarraEstado(BarraEstado, 6))
            l->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    // The cash box of the session must exist in the cash-box table.
    SinErrores([&] {
        if (ModGlobal::gCaja.isEmpty())
            ModGlobal::gCaja = QStringLiteral("1");
        const QString caja = ModGlobal::gCaja;
        QString desc;
        SinErrores([&] { desc = DescripcionCaja(QStringLiteral("@Admin_V_TA_Cajas"), caja); });
        if (desc.trimmed().isEmpty()) {
            SinErrores([&] {
                ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES (")
                                    + DB_Dll::SQLValue(gExtUtil().LimitaLargo(caja.trimmed(), 4), QStringLiteral("'")) + QStringLiteral(", ")
                                    + DB_Dll::SQLValue(QStringLiteral("CAJA ") + caja, QStringLiteral("'")) + QStringLiteral(")"));
            });
        }
        desc.clear();
        SinErrores([&] { desc = DescripcionCaja(QStringLiteral("V_TA_Cajas"), caja); });
        if (QLabel* l = panel("CAJA"))
            l->setText(caja + QLatin1Char(' ') + desc);
    });
    SinErrores([&] {
        if (QLabel* l = panel("VERSION"))
            l->setText(TextoVersion());
    });
    SinErrores([&] {
        // (the database's has its whole name already)
        for (const char* clave : {"SERVER", "USUARIO", "CAJA"})
            if (QLabel* l = panel(clave))
                l->setToolTip(l->text());
    });
}

QString TextoPorcentaje(const QString& Leyenda, double Porcentaje)
{
    // The "###" mask: no decimals, no leading zeros, zero as nothing.
    const double r = std::round(Porcentaje);
    const QString numero = r == 0 ? QString() : QString::number(qint64(r));
    return Leyenda + QLatin1Char(' ') + numero + QLatin1Char('%');
}

QImage ImagenPorcentaje(const QSize& Tamano, double Porcentaje, const QColor& ColorBarra, const QString& Leyenda,
                        const QColor& ColorTexto, const QColor& Fondo, const QFont& Fuente)
{
    QImage img(Tamano.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Fondo);
    QPainter p(&img);
    p.setFont(Fuente);
    p.setPen(ColorTexto);
    const QString leyenda = TextoPorcentaje(Leyenda, Porcentaje);
    const QFontMetrics fm(Fuente);
    const int x = img.width() / 2 - fm.horizontalAdvance(leyenda) / 2;
    const int y = (img.height() - fm.height()) / 2 + fm.ascent();
    p.drawText(x, y, leyenda);
    // The bar is drawn in not-XOR mode, so the caption shows inverted where the bar covers it.
    const double ancho = qMax(0.0, Porcentaje) * img.width() / 100.0;
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.fillRect(QRectF(0, 0, qMin<double>(ancho, img.width()), img.height()), ColorBarra);
    p.end();
    return img;
}

void DibujaPorcentaje(QLabel* Imagen, double Porcentaje, const QColor& ColorBarra, const QString& Leyenda)
{
    if (!Imagen)
        return;
    const QPalette& pal = Imagen->palette();
    const QImage img = ImagenPorcentaje(Imagen->contentsRect().size(), Porcentaje, ColorBarra, Leyenda,
                                        pal.color(QPalette::WindowText), pal.color(QPalette::Window), Imagen->font());
    Imagen->setPixmap(QPixmap::fromImage(img));
    Imagen->setProperty("Leyenda", TextoPorcentaje(Leyenda, Porcentaje));
    Imagen->repaint();
}

} // namespace ModBarraEstado
