#include "FrmCargaPercepciones.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <optional>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Operator.h"

void EstadoCargaPercepciones::LlenarComboProvincias()
{
    Provincias.clear();
    ProvinciaSeleccionada = -1;
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION"), rs, nullptr, 0, 1,
                                    -1, true);
    if (!rs || !rs->isOpen())
        return;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant d = rs->field(QStringLiteral("Descripcion"));
        const QVariant c = rs->field(QStringLiteral("codigo"));
        if (d.isNull() || c.isNull())
            continue;
        Provincias << d.toString() + QString(200, QLatin1Char(' ')) + c.toString();
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

void EstadoCargaPercepciones::Agregar()
{
    if (ProvinciaSeleccionada < 0 || ProvinciaSeleccionada >= Provincias.size()) {
        MsgBox(QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
               MsgBoxStyle::Critical, QStringLiteral("Aviso al operador!!!"));
        return;
    }
    // The amount as every window reads one: a text that is none reads 0, and is asked for again.
    if (ModFormato::ValorImporte(TxtImporte).isZero()) {
        MsgBox(QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador!!!"));
        return;
    }
    const QString item = Provincias[ProvinciaSeleccionada];
    const QString codigo = item.right(4).trimmed();
    int i = 0;
    for (; i < Entradas.size(); ++i)
        if (Entradas[i].Provincia.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
            break;
    if (i == Entradas.size())
        Entradas.append(Entrada{codigo, QString(), QString()});
    Entradas[i].Descripcion = item.left(200).trimmed();
    Entradas[i].Percepcion = TxtImporte;
    ProvinciaSeleccionada = -1;
    TxtImporte.clear();
}

void EstadoCargaPercepciones::Eliminar()
{
    if (EntradaSeleccionada < 0 || EntradaSeleccionada >= Entradas.size()) {
        MsgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    if (MsgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question, QString()) == MsgBoxResult::Yes) {
        Entradas.removeAt(EntradaSeleccionada);
        EntradaSeleccionada = -1;
    }
}

void EstadoCargaPercepciones::Aceptar()
{
    pTotalPercepciones = Currency();
    for (const Entrada& e : Entradas)
        pTotalPercepciones += ModFormato::ValorImporte(e.Percepcion);
    pAcepto = true;
}

// ---- window -------------------------------------------------------------------------------------------

FrmCargaPercepciones::FrmCargaPercepciones(EstadoCargaPercepciones& estado, QWidget* parent)
    : QDialog(parent), m_estado(estado)
{
    setObjectName(QStringLiteral("FrmCargaPercepciones"));
    setWindowTitle(QStringLiteral("Carga de Percepciones"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(460, 320);
    CmbProvincias = new QComboBox(this);
    CmbProvincias->setObjectName(QStringLiteral("CmbProvincias"));
    CmbProvincias->setGeometry(8, 8, 240, 22);
    CmbProvincias->installEventFilter(this);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setGeometry(256, 8, 110, 22);
    txtImporte->installEventFilter(this);
    gExtForm().HazCampoNumerico(txtImporte);
    auto* agregar = new QPushButton(QStringLiteral("+"), this);
    agregar->setObjectName(QStringLiteral("imgAgregar"));
    agregar->setToolTip(QStringLiteral("Agregar Item"));
    agregar->setGeometry(372, 8, 24, 22);
    agregar->setCursor(Qt::PointingHandCursor);
    agregar->setAutoDefault(false);
    auto* eliminar = new QPushButton(QStringLiteral("-"), this);
    eliminar->setObjectName(QStringLiteral("imgEliminar"));
    eliminar->setToolTip(QStringLiteral("Eliminar Item"));
    eliminar->setGeometry(400, 8, 24, 22);
    eliminar->setCursor(Qt::PointingHandCursor);
    eliminar->setAutoDefault(false);
    LstPercepciones = new QTreeWidget(this);
    LstPercepciones->setObjectName(QStringLiteral("LstPercepciones"));
    LstPercepciones->setGeometry(8, 38, 444, 230);
    LstPercepciones->setHeaderLabels({QStringLiteral("Provincia"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Percepcion")});
    LstPercepciones->setRootIsDecorated(false);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar->setGeometry(120, 280, 100, 30);
    aceptar->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setGeometry(240, 280, 100, 30);
    cancelar->setAutoDefault(false);
    connect(agregar, &QPushButton::clicked, this, [this] {
        Toma();
        m_estado.Agregar();
        Refresca();
    });
    connect(eliminar, &QPushButton::clicked, this, [this] {
        Toma();
        m_estado.Eliminar();
        Refresca();
    });
    connect(aceptar, &QPushButton::clicked, this, [this] {
        m_estado.Aceptar();
        hide();
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        m_estado.Cancelar();
        hide();
        reject();
    });
    Refresca();
    ModEstilos::AplicarEstilo(this, true, -1);
}

void FrmCargaPercepciones::Toma()
{
    m_estado.ProvinciaSeleccionada = CmbProvincias->currentIndex();
    m_estado.TxtImporte = txtImporte->text();
    QTreeWidgetItem* actual = LstPercepciones->currentItem();
    m_estado.EntradaSeleccionada = actual && actual->isSelected() ? LstPercepciones->indexOfTopLevelItem(actual) : -1;
}

void FrmCargaPercepciones::Refresca()
{
    if (CmbProvincias->count() != m_estado.Provincias.size()) {
        CmbProvincias->clear();
        CmbProvincias->addItems(m_estado.Provincias);
    }
    CmbProvincias->setCurrentIndex(m_estado.ProvinciaSeleccionada);
    txtImporte->setText(m_estado.TxtImporte);
    LstPercepciones->clear();
    for (const auto& e : m_estado.Entradas)
        LstPercepciones->addTopLevelItem(new QTreeWidgetItem({e.Provincia, e.Descripcion, e.Percepcion}));
}

void FrmCargaPercepciones::closeEvent(QCloseEvent* ev)
{
    // The title bar's close box unloads the dialog without touching its results.
    setProperty("cerrada", true);
    QDialog::closeEvent(ev);
}

void FrmCargaPercepciones::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_F2) {
        m_estado.Aceptar();
        hide();
        accept();
        return;
    }
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter)
        return; // neither button is the default or the cancel one
    QDialog::keyPressEvent(ev);
}

bool FrmCargaPercepciones::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        if (ke->key() == Qt::Key_F2) {
            keyPressEvent(ke);
            return true;
        }
        if (enter && obj == CmbProvincias) {
            txtImporte->setFocus();
            return true;
        }
        if (enter && obj == txtImporte) {
            Toma();
            m_estado.Agregar();
            Refresca();
            CmbProvincias->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

namespace {
std::optional<EstadoCargaPercepciones>& Instancia()
{
    static std::optional<EstadoCargaPercepciones> e;
    return e;
}
bool& Cargado()
{
    static bool c = false;
    return c;
}
MostradorCargaPercepciones& Mostrador()
{
    static MostradorCargaPercepciones m;
    return m;
}
} // namespace

EstadoCargaPercepciones& CargaPercepciones()
{
    if (!Instancia())
        Instancia().emplace();
    return *Instancia();
}

void MuestraCargaPercepciones()
{
    EstadoCargaPercepciones& e = CargaPercepciones();
    if (!Cargado()) {
        e.Entradas.clear();
        e.EntradaSeleccionada = -1;
        e.TxtImporte.clear();
        e.Cargar();
        Cargado() = true;
    }
    if (Mostrador()) {
        Mostrador()(e);
        return;
    }
    FrmCargaPercepciones f(e);
    f.exec();
    if (f.property("cerrada").toBool())
        DescargaCargaPercepciones();
}

void DescargaCargaPercepciones() { Cargado() = false; }

MostradorCargaPercepciones SetMostradorCargaPercepciones(MostradorCargaPercepciones m)
{
    MostradorCargaPercepciones previo = Mostrador();
    Mostrador() = std::move(m);
    return previo;
}
