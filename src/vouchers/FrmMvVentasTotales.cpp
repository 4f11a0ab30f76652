#include "FrmMvVentasTotales.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ExtForm.h"
#include "FrmCargaPercepciones.h"
#include "FrmCuotas.h"
#include "ModBarraEstado.h"
#include "ModEstilos.h"
#include "ModMediosPago.h"
#include "ProgramError.h"
#include "VentasTotales.h"

namespace {
// Rows of the totals tab: caption, then the boxes of the row by index.
struct FilaTotales {
    const char* titulo;
    int cajas[3];
};
const FilaTotales kFilas[] = {
    {"Servicios", {14, 29, 32}},  {"Articulos", {15, 30, 33}},
    {"Otros Conceptos", {16, 31, 34}}, {"Parcial", {0, -1, -1}},
    {"Descuento %", {1, 2, 13}},  {"Neto Gravado", {10, -1, -1}},
    {"Neto No Gravado", {11, -1, -1}}, {"Alicuota IVA %", {3, 4, -1}},
    {"Alicuota IVA Recargo (R.No Insc.)  % ", {5, 6, -1}}, {"Alicuota IVA Adicional%", {27, 28, -1}},
    {"Alicuota IVA Adicional%", {35, 36, -1}}, {"Impuestos Internos", {37, 9, -1}},
    {QT_TR_NOOP("Percepción IVA"), {7, -1, -1}}, {QT_TR_NOOP("Percepción Ingresos Brutos"), {8, -1, -1}},
    {"TOTAL", {12, -1, -1}},
};
// The payment columns that hold an amount.
bool ColumnaImporte(int columna) { return columna == GrillaPagos::Importe || columna == GrillaPagos::Cotizacion; }

// The payment grid's editor: over an amount it takes the keys of every amount field.
class EditorPagos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w); e && ColumnaImporte(i.column())) gExtForm().HazCampoNumerico(e);
        return w;
    }
};

} // namespace

void InstalaVentasTotales()
{
    SetFabricaVentanaTotales([] { return std::make_unique<VentasTotales>(); });
    VentasTotales::SetPresentador(&FrmMvVentasTotales::Presenta);
    // The payment means' predicates and dialogs.
    DialogosTotales d;
    d.ListaMediosDePago = [](QString& Codigos) {
        QString lista;
        ModMediosPago::ListaMediosDePago(lista, Codigos);
        return lista;
    };
    d.EsTarjeta = [](const QString& c) {
        QString descripcion;
        return ModMediosPago::EsTarjeta(c, descripcion);
    };
    d.EsCheque = [](const QString& c) {
        QString descripcion;
        return ModMediosPago::EsCheque(c, descripcion);
    };
    d.EsChequePropio = [](const QString& c) {
        QString codigo, descripcion;
        return ModMediosPago::EsChequePropio(c, codigo, QString(), descripcion);
    };
    d.EsEfectivoORetencion = [](const QString& c) {
        QString descripcion;
        return ModMediosPago::EsEfectivoORetencion(c, descripcion);
    };
    d.PideDatosTarjetaCredito = [](const QString& Codigo, const QString& Descripcion, QString& Socio, QString& Cupon,
                                   QString& Cuotas, QString& Autorizacion, QString& Observaciones) {
        QString codigo = Codigo, descripcion = Descripcion;
        ModMediosPago::PideDatosTarjetaCredito(codigo, descripcion, Socio, Cupon, Cuotas, Autorizacion, Observaciones);
    };
    d.PideCotizacionMoneda = [](QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe,
                                const QString& Fecha) {
        ModMediosPago::PideCotizacionMoneda(Moneda, Cotizacion, Cantidad, Importe, Fecha);
    };
    d.FrmCuotas = [](DialogosTotales::Cuotas& c) {
        EstadoCuotas e;
        e.pCuenta = c.Cuenta;
        e.pTotalTjt = c.TotalTjt;
        e.pTotalPer = c.TotalPer;
        MuestraCuotas(e);
        if (!e.pAceptar) return false;
        c.CuotasTexto = e.Texto(EstadoCuotas::CUOTAS);
        c.Importe = e.Texto(EstadoCuotas::IMPORTE);
        c.Recargo = e.pRecargoTjt;
        c.TotalTjt = e.pTotalTjt;
        c.Socio = e.Texto(EstadoCuotas::SOCIO);
        c.Cupon = e.Texto(EstadoCuotas::CUPONNRO);
        c.Autorizacion = e.Texto(EstadoCuotas::AUTORIZACION);
        return true;
    };
    d.CargaPercepciones = [](Currency& Total) {
        MuestraCargaPercepciones();
        const EstadoCargaPercepciones& e = CargaPercepciones();
        if (!e.pAcepto) return false;
        Total = e.pTotalPercepciones;
        return true;
    };
    SetDialogosTotales(d);
}

void FrmMvVentasTotales::Presenta(VentasTotales& estado)
{
    FrmMvVentasTotales f(estado);
    if (!estado.Visible) return;
    f.exec();
}

FrmMvVentasTotales::FrmMvVentasTotales(VentasTotales& estado, QWidget* parent) : QDialog(parent), s(estado)
{
    setObjectName(QStringLiteral("FrmMvVentasTotales"));
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    raiz->addWidget(SSTab1);

    auto* tot = new QWidget;
    auto* grilla = new QGridLayout(tot);
    TxtFields.resize(s.TxtFields.size());
    for (int i = 0; i < TxtFields.size(); ++i) {
        TxtFields[i] = new QLineEdit(tot);
        TxtFields[i]->setAlignment(Qt::AlignRight);
        TxtFields[i]->installEventFilter(this);
        TxtFields[i]->setProperty("indice", i);
        // The totals' amounts and percentages; the voucher's holder and number are texts.
        if (i < VentasTotales::CamposImporte) gExtForm().HazCampoNumerico(TxtFields[i]);
        connect(TxtFields[i], &QLineEdit::textEdited, this, [this, i](const QString& t) { s.TxtFields[i].Text = t; });
    }
    int fila = 0;
    for (const FilaTotales& f : kFilas) {
        auto* l = new QLabel(QString::fromUtf8(f.titulo));
        Etiquetas << l;
        grilla->addWidget(l, fila, 0);
        for (int k = 0; k < 3; ++k)
            if (f.cajas[k] >= 0) grilla->addWidget(TxtFields[f.cajas[k]], fila, k + 1);
        ++fila;
    }
    auto* multiples = new QLabel(QString::fromUtf8("Descuentos Múltiples"));
    grilla->addWidget(multiples, 0, 4);
    for (int k = 0; k < 5; ++k) {
        grilla->addWidget(TxtFields[22 + k], k + 1, 4);
        grilla->addWidget(TxtFields[17 + k], k + 1, 5);
    }
    SSTab1->addTab(tot, QStringLiteral("&Totales"));

    auto* pagos = new QWidget;
    auto* vp = new QVBoxLayout(pagos);
    Label2 = new QLabel;
    vp->addWidget(Label2);
    auto* rapida = new QHBoxLayout;
    TxtAux1 = new QLineEdit;
    TxtAux1->setObjectName(QStringLiteral("TxtAux1"));
    TxtAux2 = new QLineEdit;
    TxtAux2->setObjectName(QStringLiteral("TxtAux2"));
    LblDescAux = new QLabel;
    rapida->addWidget(TxtAux1);
    rapida->addWidget(LblDescAux, 1);
    rapida->addWidget(TxtAux2);
    vp->addLayout(rapida);
    TxtAux1->installEventFilter(this);
    TxtAux2->installEventFilter(this);
    gExtForm().HazCampoNumerico(TxtAux2);
    connect(TxtAux1, &QLineEdit::textEdited, this, [this](const QString& t) { s.TxtAux1.Text = t; });
    connect(TxtAux2, &QLineEdit::textEdited, this, [this](const QString& t) { s.TxtAux2.Text = t; });
    MSFlexGrid2 = new QTableWidget(0, GrillaPagos::Columnas);
    MSFlexGrid2->verticalHeader()->hide();
    MSFlexGrid2->installEventFilter(this);
    MSFlexGrid2->setItemDelegate(new EditorPagos(MSFlexGrid2));
    connect(MSFlexGrid2, &QTableWidget::cellChanged, this, &FrmMvVentasTotales::CeldaEditada);
    vp->addWidget(MSFlexGrid2, 1);
    auto* totales = new QGridLayout;
    auto caja = [&](const char* titulo, int r, int c) {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        totales->addWidget(new QLabel(QString::fromLatin1(titulo)), r, c * 2);
        totales->addWidget(e, r, c * 2 + 1);
        return e;
    };
    TxtTot_Debitos = caja("Comprobantes", 0, 0);
    TxtTot_Cobrado = caja("Total Medios de Pago", 1, 0);
    TxtTot_Creditos = caja("Anticipos/N.Creditos Aplicados", 2, 0);
    TxtTot_Descuentos = caja("Importe Descuentos Otorgados", 0, 1);
    TxtTot_Descuentos->setReadOnly(false);
    gExtForm().HazCampoNumerico(TxtTot_Descuentos);
    connect(TxtTot_Descuentos, &QLineEdit::textEdited, this, [this](const QString& t) { s.TxtTot_Descuentos = t; });
    TxtAnticipo = caja("Anticipo a Generar", 1, 1);
    TxtImporteRecargo = caja("Importe Recargo ", 2, 1);
    vp->addLayout(totales);
    lblVuelto = new QLabel;
    LBLTOTAL = new QLabel;
    vp->addWidget(LBLTOTAL);
    vp->addWidget(lblVuelto);
    SSTab1->addTab(pagos, QStringLiteral("Carga de &Medios de pago"));
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int t) {
        if (m_refrescando) return;
        s.CambiaTab(t);
        Tras();
    });

    auto* botones = new QHBoxLayout;
    ChkImprimeCobranza = new QCheckBox(QStringLiteral("&Imprimir Recibo"));
    connect(ChkImprimeCobranza, &QCheckBox::toggled, this, [this](bool v) { s.ChkImprimeCobranza = v; });
    botones->addWidget(ChkImprimeCobranza);
    botones->addStretch();
    auto boton = [&](const QString& texto, auto accion) {
        auto* b = new QPushButton(texto);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, accion] {
            accion();
            Tras();
        });
        botones->addWidget(b);
    };
    boton(QStringLiteral("Aceptar e imprimir"), [this] { s.Command2_Click(); });
    boton(QStringLiteral("Aceptar / enviar e-mail"), [this] { s.Command1_Click(); });
    boton(QStringLiteral("Aceptar"), [this] { s.CmdAceptar_Click(); });
    boton(QStringLiteral("Consultar"), [this] { s.CmdConsultar(); });
    boton(QStringLiteral("Cancelar"), [this] { s.cmdCancelar_Click(); });
    raiz->addLayout(botones);
    RunIgnoringErrors({[this] { ModBarraEstado::AsignaIconoFormulario(this); }, [this] { ModEstilos::AplicarEstilo(this, true, -1); }});
    Refresca();
}

void FrmMvVentasTotales::Tras()
{
    if (!s.Visible) {
        accept();
        return;
    }
    Refresca();
}

void FrmMvVentasTotales::FocoEntradaRapida()
{
    if (!s.Visible) return;
    if (s.mControlEdicion == &s.TxtAux2) TxtAux2->setFocus();
    else if (s.mControlEdicion == &s.TxtAux1) TxtAux1->setFocus();
}

void FrmMvVentasTotales::Refresca()
{
    m_refrescando = true;
    setWindowTitle(s.Caption);
    SSTab1->setTabVisible(0, s.TabVisibleFlag[0]);
    SSTab1->setTabVisible(1, s.TabVisibleFlag[1]);
    SSTab1->setCurrentIndex(s.Tab);
    for (int i = 0; i < TxtFields.size(); ++i) {
        const CampoTotales& c = s.TxtFields[i];
        TxtFields[i]->setText(c.Text);
        TxtFields[i]->setReadOnly(c.Locked);
        TxtFields[i]->setEnabled(c.Enabled);
        TxtFields[i]->setVisible(c.Visible);
    }
    TxtAux1->setText(s.TxtAux1.Text);
    TxtAux2->setText(s.TxtAux2.Text);
    LblDescAux->setText(s.LblDescAux);
    lblVuelto->setText(s.lblVuelto);
    lblVuelto->setVisible(s.lblVueltoVisible);
    lblVuelto->setStyleSheet(s.lblVueltoRojo ? QStringLiteral("background:red;color:white")
                                             : QStringLiteral("background:black;color:white"));
    LBLTOTAL->setText(s.LBLTOTAL);
    Label2->setText(s.Label2);
    Label2->setStyleSheet(s.Label2Rojo ? QStringLiteral("background:rgb(255,0,0)") : QStringLiteral("background:rgb(0,255,255)"));
    TxtTot_Debitos->setText(s.TxtTot_Debitos);
    TxtTot_Cobrado->setText(s.TxtTot_Cobrado);
    TxtTot_Creditos->setText(s.TxtTot_Creditos);
    TxtTot_Descuentos->setText(s.TxtTot_Descuentos);
    TxtAnticipo->setText(s.TxtAnticipo);
    TxtImporteRecargo->setText(s.TxtImporteRecargo);
    ChkImprimeCobranza->setChecked(s.ChkImprimeCobranza);
    const GrillaPagos& g = s.MSFlexGrid2;
    QStringList titulos;
    for (int c = 0; c < GrillaPagos::Columnas; ++c) titulos << g.TextMatrix(0, c);
    MSFlexGrid2->setHorizontalHeaderLabels(titulos);
    MSFlexGrid2->setRowCount(g.Rows() - 1);
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < GrillaPagos::Columnas; ++c) {
            auto* it = new QTableWidgetItem(g.TextMatrix(r, c));
            if (!s.CeldaEditable(r, c)) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == GrillaPagos::Importe && g.ImporteRojo(r)) {
                it->setBackground(Qt::red);
                it->setForeground(Qt::white);
            }
            MSFlexGrid2->setItem(r - 1, c, it);
        }
    m_refrescando = false;
}

void FrmMvVentasTotales::CeldaEditada(int fila, int columna)
{
    if (m_refrescando) return;
    GrillaPagos& g = s.MSFlexGrid2;
    g.Row = fila + 1;
    g.Col = columna;
    if (!s.MsflexGridEdt(0)) {
        Tras();
        return;
    }
    s.txtEdit2.Text = MSFlexGrid2->item(fila, columna) ? MSFlexGrid2->item(fila, columna)->text() : QString();
    s.TxtEdit2_KeyDown(13);
    s.MuestraVuelto();
    Tras();
}

bool FrmMvVentasTotales::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == TxtAux1) {
            s.TxtAux1_GotFocus();
        } else if (o == TxtAux2) {
            s.TxtAux2_GotFocus();
            if (s.mControlEdicion == &s.TxtAux1) TxtAux1->setFocus(); // nothing to pay for without a code
            else TxtAux2->selectAll();
        } else if (auto* l = qobject_cast<QLineEdit*>(o); l && l->property("indice").isValid())
            s.TxtFields_GotFocus(l->property("indice").toInt());
    } else if (e->type() == QEvent::FocusOut) {
        if (!s.Visible || m_refrescando) return QDialog::eventFilter(o, e);
        if (auto* l = qobject_cast<QLineEdit*>(o); l && l->property("indice").isValid()) {
            const int i = l->property("indice").toInt();
            const QString campo = s.TxtFields[i].DataField;
            const bool amarillo = campo.compare(QLatin1String("SubServicios"), Qt::CaseInsensitive) == 0
                                  || campo.compare(QLatin1String("SubArticulos"), Qt::CaseInsensitive) == 0
                                  || campo.compare(QLatin1String("SubOtrosConceptos"), Qt::CaseInsensitive) == 0
                                  || campo.compare(QLatin1String("total"), Qt::CaseInsensitive) == 0;
            l->setStyleSheet(amarillo ? QStringLiteral("background:rgb(255,255,192);color:black")
                                      : QStringLiteral("background:white;color:black"));
            s.TxtFields_LostFocus(i);
            if (!m_refrescando && s.TxtFields[i].Text != l->text()) s.TxtFields[i].Text = l->text();
            s.CampoValida(s.TxtFields[i]);
            Tras();
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Over an amount a key no number holds, a blank among them, opens no editor.
        if (o == MSFlexGrid2 && ColumnaImporte(MSFlexGrid2->currentColumn()) && k->text().size() == 1 &&
            k->text().at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = k->text().at(0);
            if (!(c.isDigit() && c.unicode() < 128) && c != u'-' && c != u'.' && c != u',') return true;
        }
        if (o == MSFlexGrid2 && (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Insert)) {
            s.MSFlexGrid2.Row = MSFlexGrid2->currentRow() + 1;
            s.MsflexKey(k->key() == Qt::Key_Delete ? 46 : 45);
            s.MuestraVuelto();
            Tras();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            int ascii = 13;
            const bool rapida = o == TxtAux1 || o == TxtAux2;
            if (o == TxtAux1) s.TxtAux1_KeyPress(ascii);
            else if (o == TxtAux2) s.TxtAux2_KeyPress(ascii);
            else if (auto* l = qobject_cast<QLineEdit*>(o); l && l->property("indice").isValid())
                s.TxtFields_KeyDown(l->property("indice").toInt(), 13);
            else return QDialog::eventFilter(o, e);
            Tras();
            // a code accepted moves on to its amount, a line completed back to the code
            if (rapida) FocoEntradaRapida();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmMvVentasTotales::keyPressEvent(QKeyEvent* e)
{
    int codigo = 0;
    switch (e->key()) {
    case Qt::Key_F2: codigo = 113; break;
    case Qt::Key_F5: codigo = 116; break;
    case Qt::Key_Escape: codigo = 27; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: codigo = 13; break;
    default: break;
    }
    if (codigo == 0) {
        QDialog::keyPressEvent(e);
        return;
    }
    s.Form_KeyDown(codigo, (e->modifiers() & Qt::ShiftModifier) ? 1 : 0);
    Tras();
}
