#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>

#include "DB_Dll.h"
#include "ModArranque.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "ModSesion.h"

namespace {

// Until the article sheet opens here, the program shows that the session is ready.
class VentanaSesion : public QMainWindow {
public:
    VentanaSesion()
    {
        setObjectName(QStringLiteral("VentanaSesion"));
        setWindowTitle(QStringLiteral("Tarvel"));
        const DB_Dll& db = ModGlobal::gDB();
        auto* centro = new QWidget(this);
        auto* caja = new QVBoxLayout(centro);
        auto* titulo = new QLabel(QStringLiteral("Sesion iniciada"), centro);
        QFont f = titulo->font();
        f.setPointSize(f.pointSize() + 6);
        f.setBold(true);
        titulo->setFont(f);
        auto* datos = new QLabel(centro);
        datos->setObjectName(QStringLiteral("lblSesion"));
        datos->setTextFormat(Qt::PlainText);
        datos->setText(QStringLiteral("Usuario: ") + ModGlobal::gUsuarioSistema + QStringLiteral("\nBase de datos: ")
                       + db.gDBName + QStringLiteral("\nServidor: ") + db.gServidor + QStringLiteral("\nCaja: ")
                       + ModGlobal::gCaja
                       + (ModGlobal::gParametroAdicional.isEmpty()
                              ? QString()
                              : QStringLiteral("\nModo: ") + ModGlobal::gParametroAdicional));
        caja->addWidget(titulo);
        caja->addWidget(datos);
        caja->addStretch();
        setCentralWidget(centro);
        statusBar()->showMessage(QStringLiteral("Listo"));
        resize(520, 260);
    }
};

// Tests read what command text the program received (a non-empty password masked).
void EscribeEcoLineaComando()
{
    const QString ruta = qEnvironmentVariable("TARVEL_COMMAND_ECHO");
    if (ruta.isEmpty()) return;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(ModInicio::OcultaClaveLineaComando(ModInicio::LineaComandoProceso()).toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    // The program knows itself by this name, whatever its file is called.
    ModGlobal::SetNombreEjecutable(QStringLiteral("Tarvel"));
    EscribeEcoLineaComando();

    ModArranque::InstalaServicios();
    QString conexion;
    ModInicio::VerificaConexion(false, QString(), conexion, 3);

    int salida = 0;
    if (qEnvironmentVariable("TARVEL_EXIT_AFTER_START") != QLatin1String("1")) {
        VentanaSesion ventana;
        ventana.show();
        salida = app.exec();
    }
    ModSesion::LiberaObjetosGlobales();
    return salida;
}
