// The window side of the standard form's prices: the purchase and sale list views with their
// check boxes and column sorting, the "Nueva Lista de Compras" panel, the side commands of the
// prices, and the layout of the price history.
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "ExtForm.h"
#include "frmMA_Articulos.h"

namespace {

// Rows taken out of a view, deleted once the change that took them out has returned, or with the
// view when no event is handled before it goes.
class FilasRetiradas : public QObject {
public:
    static constexpr const char* kNombre = "FilasRetiradas";
    explicit FilasRetiradas(QObject* vista) : QObject(vista) { setObjectName(QLatin1String(kNombre)); }
    static FilasRetiradas& De(QTreeWidget* vista)
    {
        // Found by its name: the class has no meta-object of its own to be cast to.
        QObject* o = vista->findChild<QObject*>(QLatin1String(kNombre), Qt::FindDirectChildrenOnly);
        return o ? *static_cast<FilasRetiradas*>(o) : *new FilasRetiradas(vista);
    }
    ~FilasRetiradas() override { qDeleteAll(m_filas); }
    void Agrega(const QList<QTreeWidgetItem*>& filas)
    {
        m_filas += filas;
        QTimer::singleShot(0, this, [this] {
            qDeleteAll(m_filas);
            m_filas.clear();
        });
    }

private:
    QList<QTreeWidgetItem*> m_filas;
};

// The state's rows into a view: titles, widths, texts and check boxes.
void llenaVista(QTreeWidget* t, const Articulo::ListaPrecios& v)
{
    QStringList titulos;
    for (const auto& c : v.ColumnHeaders)
        titulos << c.Text;
    // A check box's change refreshes the view from inside the item's own change: the old rows are
    // taken out of the view now and deleted once that change has returned, never under it.
    QList<QTreeWidgetItem*> viejas;
    while (t->topLevelItemCount() > 0)
        viejas << t->takeTopLevelItem(t->topLevelItemCount() - 1);
    if (!viejas.isEmpty()) FilasRetiradas::De(t).Agrega(viejas);
    t->setColumnCount(int(titulos.size()));
    t->setHeaderLabels(titulos);
    for (int c = 0; c < v.ColumnHeaders.size(); ++c) {
        const int ancho = v.ColumnHeaders[c].Width;
        t->setColumnHidden(c, ancho == 0 && c > 0);
        // At least as wide as its title: no caption is cut.
        if (ancho > 0)
            t->setColumnWidth(c, qMax(TwipsAPixeles(ancho), qMax(20, t->header()->sectionSizeHint(c))));
    }
    for (const PreciosLP::Fila& f : v.ListItems) {
        auto* it = new QTreeWidgetItem(t);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        for (int c = 0; c < t->columnCount(); ++c)
            it->setText(c, f.SubItem(c));
        it->setCheckState(0, f.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace

void frmMA_Articulos::conectaPrecios()
{
    m->VentanaListas = this;
    auto clic = [this](const char* nombre, std::function<void()> regla) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nombre)))
            connect(b, &QPushButton::clicked, this, [this, regla] { ejecuta(regla); });
    };
    clic("CmdAumentoGlobal", [this] { m->CmdAumentoGlobal_Click(); });
    clic("CmdCotizar", [this] { m->CmdCotizar_Click(); });
    clic("cmdMarcarC", [this] { m->cmdMarcarC_Click(); });
    clic("cmdMarcarV", [this] { m->cmdMarcarV_Click(); });
    clic("cmdDesMarcarV", [this] { m->cmdDesMarcarV_Click(); });
    clic("cmdNuevaListaCompras", [this] { m->cmdNuevaListaCompras_Click(); });
    for (QTreeWidget* t : {LvwCompras, LvwVentas}) {
        const bool compras = t == LvwCompras;
        t->setSortingEnabled(false);
        t->header()->setSectionsClickable(true);
        connect(t->header(), &QHeaderView::sectionClicked, this, [this, compras](int columna) {
            ejecuta([this, compras, columna] { m->ListView_ColumnClick(compras ? m->LvwCompras : m->LvwVentas, columna + 1); });
        });
        connect(t, &QTreeWidget::itemChanged, this, [this, t, compras](QTreeWidgetItem* it, int columna) {
            if (m_refrescando || columna != 0)
                return;
            Articulo::ListaPrecios& v = compras ? m->LvwCompras : m->LvwVentas;
            const int fila = t->indexOfTopLevelItem(it);
            if (fila < 0 || fila >= v.ListItems.size())
                return;
            const bool marcada = it->checkState(0) == Qt::Checked;
            if (v.ListItems[fila].Checked == marcada)
                return;
            v.ListItems[fila].Checked = marcada;
            ejecuta([this, compras, fila] {
                if (compras)
                    m->LvwCompras_ItemCheck(fila + 1);
                else
                    m->LvwVentas_ItemCheck(fila + 1);
            });
        });
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, compras] {
            if (!compras)
                m->LvwVentas_DblClick();
        });
    }
    if (auto* g = qobject_cast<QGridLayout*>(frmNLCFrame->layout())) {
        lbldescprov = new QLabel(m->lbldescprov, frmNLCFrame);
        lbldescprov->setObjectName(QStringLiteral("lbldescprov"));
        g->addWidget(lbldescprov, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Moneda"), frmNLCFrame), 3, 0);
        cmbNLCMoneda = new QComboBox(frmNLCFrame);
        cmbNLCMoneda->setObjectName(QStringLiteral("cmbNLCMoneda"));
        cmbNLCMoneda->setEditable(false);
        connect(cmbNLCMoneda, &QComboBox::activated, this, [this](int i) {
            if (!m_refrescando)
                m->cmbNLCMoneda.ListIndex = i;
        });
        g->addWidget(cmbNLCMoneda, 3, 1);
        auto* crear = new QPushButton(QStringLiteral("Crear"), frmNLCFrame);
        crear->setObjectName(QStringLiteral("cmdAltaNLC"));
        connect(crear, &QPushButton::clicked, this, [this] { ejecuta([this] { m->cmdAltaNLC_Click(); }); });
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), frmNLCFrame);
        cancelar->setObjectName(QStringLiteral("cmdNLCCancelar"));
        connect(cancelar, &QPushButton::clicked, this, [this] { ejecuta([this] { m->cmdNLCCancelar_Click(); }); });
        g->addWidget(crear, 4, 0);
        g->addWidget(cancelar, 4, 1);
        lblMensajeError = new QLabel(m->lblMensajeError, frmNLCFrame);
        lblMensajeError->setObjectName(QStringLiteral("lblMensajeError"));
        lblMensajeError->setAlignment(Qt::AlignCenter);
        g->addWidget(lblMensajeError, 5, 0, 1, 3);
    }
}

void frmMA_Articulos::refrescaPrecios()
{
    llenaVista(LvwCompras, m->LvwCompras);
    llenaVista(LvwVentas, m->LvwVentas);
    frmNLCFrame->setVisible(m->frmNLCFrameVisible);
    if (lbldescprov)
        lbldescprov->setText(m->lbldescprov);
    if (lblMensajeError)
        lblMensajeError->setText(m->lblMensajeError);
    if (cmbNLCMoneda) {
        QStringList actuales;
        for (int i = 0; i < cmbNLCMoneda->count(); ++i)
            actuales << cmbNLCMoneda->itemText(i);
        if (actuales != m->cmbNLCMoneda.Items) {
            cmbNLCMoneda->clear();
            cmbNLCMoneda->addItems(m->cmbNLCMoneda.Items);
        }
        cmbNLCMoneda->setCurrentIndex(m->cmbNLCMoneda.ListIndex);
    }
    for (int i = 0; i < 8 && i < lblPrecioSinIVA.size(); ++i)
        lblPrecioSinIVA[i]->setVisible(m->lblPrecioSinIVAVisible[i]);
    // The history's columns: each as wide as its number of letters "X" in the form's font.
    if (m->MSFlexGrid1Letras.size() == MSFlexGrid1->columnCount()) {
        const int x = QFontMetrics(MSFlexGrid1->font()).horizontalAdvance(QLatin1Char('X'));
        for (int c = 0; c < MSFlexGrid1->columnCount(); ++c)
            MSFlexGrid1->setColumnWidth(c, m->MSFlexGrid1Letras[c] * x);
        MSFlexGrid1->horizontalHeader()->setStretchLastSection(false);
    }
}
