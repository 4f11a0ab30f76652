#include "KxFlexGrid.h"

#include <QEvent>
#include <QLocale>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "Conversions.h"
#include "KxTeclas.h"
#include "LibroExcel.h"
#include "Recordset.h"

namespace {

int BotonVb(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Presses on the title row reach the grid's hosts as presses on row 0.
class FiltroCabecera : public QObject {
public:
    // The viewport is kept, not asked of the header at each event: the filter also sees the
    // events of a header that is being destroyed.
    FiltroCabecera(KxFlexGrid* grid, QHeaderView* cabecera, std::function<void(QMouseEvent*, bool)> f)
        : QObject(grid), m_viewport(cabecera->viewport()), m_f(std::move(f))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) && o == m_viewport.data())
            m_f(static_cast<QMouseEvent*>(e), e->type() == QEvent::MouseButtonPress);
        return false;
    }

private:
    QPointer<QWidget> m_viewport;
    std::function<void(QMouseEvent*, bool)> m_f;
};

// The titles of the grid. Neither clickable nor highlighted, their look follows neither the
// current cell nor the selection, which the view's own titles drew again at every move (the old
// and the new column's title, the old and the new row's).
//
// The size the titles ask for is measured title by title through the style; the view asks for it
// again whenever a width changed, and a load changes every width it fits, though a width changes
// nothing of that size. It is kept while all it is made of stays the same: the titles, their
// fonts, alignments and hidden ones, the header's font, style and sort mark.
class Titulos : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override
    {
        const auto* modelo = qobject_cast<const KxFlexGridModel*>(model());
        if (orientation() != Qt::Horizontal || !modelo) return QHeaderView::sizeHint();
        Clave actual = claveActual(*modelo);
        if (!m_medida || !(m_medida->first == actual)) m_medida.emplace(std::move(actual), QHeaderView::sizeHint());
        return m_medida->second;
    }

protected:
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
        case QEvent::LocaleChange: m_medida.reset(); break;
        default: break;
        }
        return QHeaderView::event(e);
    }
    bool siguenCelda() const { return sectionsClickable() || highlightSections(); }
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override
    {
        if (siguenCelda()) QHeaderView::currentChanged(current, old);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (siguenCelda()) QHeaderView::selectionChanged(selected, deselected);
    }

private:
    struct Clave {
        QStringList titulos;
        QList<int> formas; // per title: bold, alignment, hidden
        QFont fuente, base;
        const QStyle* estilo = nullptr;
        Qt::Alignment alineacion;
        int orden = -1;
        bool conOrden = false;
        Qt::SortOrder sentido = Qt::AscendingOrder;
        bool operator==(const Clave& o) const
        {
            return estilo == o.estilo && alineacion == o.alineacion && orden == o.orden && conOrden == o.conOrden &&
                   sentido == o.sentido && fuente == o.fuente && base == o.base && formas == o.formas && titulos == o.titulos;
        }
    };
    Clave claveActual(const KxFlexGridModel& m) const
    {
        Clave k;
        const int n = count(), hc = m.HeaderCols(), hr = m.HeaderRows();
        k.titulos.reserve(n);
        k.formas.reserve(n);
        for (int s = 0; s < n; ++s) {
            k.titulos << (hr ? m.tituloVisible(s + hc) : QString());
            k.formas << ((hr && m.cellFontBold(0, s + hc) ? 1 : 0) | (hr ? m.cellAlignment(0, s + hc) : 0) << 1 |
                         (isSectionHidden(s) ? 1 : 0) << 8);
        }
        k.fuente = font();
        k.base = m.BaseFont(); // the bold titles' font is made of it
        k.estilo = style();
        k.alineacion = defaultAlignment();
        k.conOrden = isSortIndicatorShown();
        k.orden = sortIndicatorSection();
        k.sentido = sortIndicatorOrder();
        return k;
    }
    mutable std::optional<std::pair<Clave, QSize>> m_medida;
};

// The row numbers' header. Its width is fixed by the grid (to the widest number of the page), so
// the size its contents ask for is never used; the view still asks for it after every load, and
// measuring the numbers of two hundred rows through the style took longer than the rest of the
// header's work. While the width is fixed, that width is the answer.
class CabeceraFilas : public Titulos {
public:
    explicit CabeceraFilas(QWidget* parent) : Titulos(Qt::Vertical, parent) {}
    QSize sizeHint() const override
    {
        if (minimumWidth() == maximumWidth()) return QSize(maximumWidth(), defaultSectionSize());
        return QHeaderView::sizeHint();
    }

protected:
    // A width given to the strip (a page's widest number, a stored column width) moves the cells
    // with it: the view fits its margins only when told, and the numbers would paint over the first
    // column until some later resize. Queued: a resize met while the view lays itself out is not
    // refitted by a direct call.
    void resizeEvent(QResizeEvent* e) override
    {
        Titulos::resizeEvent(e);
        if (e->oldSize().width() == e->size().width()) return;
        if (auto* vista = qobject_cast<QAbstractItemView*>(parentWidget()))
            QMetaObject::invokeMethod(vista, "updateGeometries", Qt::QueuedConnection);
    }
};

} // namespace

KxFlexGrid::KxFlexGrid(QWidget* parent) : QTableView(parent), m_model(new KxFlexGridModel(this))
{
    setObjectName(QStringLiteral("MsFlexGrid1"));
    setHorizontalHeader(new Titulos(Qt::Horizontal, this));
    setModel(m_model);
    m_model->setBaseFont(font());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* h = horizontalHeader();
    h->setSectionsClickable(false); // a press on a title must not select the column
    h->setHighlightSections(false);
    h->setMinimumSectionSize(0);
    h->setDefaultSectionSize(64);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setStretchLastSection(false);
    setVerticalHeader(new CabeceraFilas(this));
    QHeaderView* v = verticalHeader();
    v->setSectionsClickable(false);
    v->setHighlightSections(false);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setMinimumSectionSize(8);
    v->setDefaultSectionSize(21);
    v->setFixedWidth(Pixeles(480));

    auto* filtro = new FiltroCabecera(this, h, [this](QMouseEvent* e, bool pulsado) {
        const int hc = m_model->HeaderCols();
        QHeaderView* cabecera = horizontalHeader();
        const QPoint punto = e->position().toPoint();
        const int sec = cabecera->logicalIndexAt(punto);
        m_mouseRow = 0;
        m_mouseCol = sec < 0 ? -1 : sec + hc;
        // Near a title's edge a press starts a resize: only a press and release well inside one
        // title is a click on it.
        const auto dentro = [&] {
            if (sec < 0) return false;
            const int x = punto.x() + cabecera->offset() - cabecera->sectionPosition(sec);
            return x > 4 && x < cabecera->sectionSize(sec) - 4;
        };
        if (pulsado) m_tituloPulsado = dentro() ? sec : -1;
        const bool enTitulo =
            !pulsado && e->button() == Qt::LeftButton && m_tituloPulsado >= 0 && m_tituloPulsado == sec && dentro();
        if (!pulsado) m_tituloPulsado = -1;
        if (pulsado) {
            int b = BotonVb(e->button()), s = KxTeclas::EstadoShift(e->modifiers());
            const QPoint p = horizontalHeader()->mapTo(this, e->position().toPoint());
            float x = float(Twips(p.x())), y = float(Twips(p.y()));
            emit MouseDown(&b, &s, &x, &y);
        } else if (e->button() == Qt::LeftButton) {
            emit Click();
        }
        if (enTitulo) emit TituloClick(sec + hc);
    });
    h->viewport()->installEventFilter(filtro);
    // The cells' area paints its whole background itself (paintEvent): Qt then shifts what it
    // shows when the view scrolls and draws only the rows that come in, where it drew the whole
    // area (and the widgets under it) again at every row the current cell moved past.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    actualizaEstilo();
}

// ---- shape -------------------------------------------------------------------------------------

void KxFlexGrid::setRows(int n)
{
    m_model->setRows(n);
    if (m_row >= n) m_row = std::max(0, n - 1);
    if (m_rowSel >= n) m_rowSel = m_row;
}

void KxFlexGrid::setCols(int n)
{
    m_model->setCols(n);
    if (m_col >= n) m_col = std::max(0, n - 1);
    if (m_colSel >= n) m_colSel = m_col;
}

void KxFlexGrid::setFixedRows(int n)
{
    m_model->setFixedRows(n);
    horizontalHeader()->setVisible(m_model->HeaderRows() > 0);
}

void KxFlexGrid::setFixedCols(int n)
{
    m_model->setFixedCols(n);
    verticalHeader()->setVisible(m_model->HeaderCols() > 0);
}

// ---- current cell ------------------------------------------------------------------------------

void KxFlexGrid::moverA(int r, int c, bool desdeVista)
{
    if (r == m_row && c == m_col) {
        if (!desdeVista) sincronizaVista();
        return;
    }
    emit LeaveCell();
    m_row = r;
    m_col = c;
    m_rowSel = r;
    m_colSel = c;
    if (!desdeVista) sincronizaVista();
    emit EnterCell();
    emit RowColChange();
}

void KxFlexGrid::sincronizaVista()
{
    if (!selectionModel()) return;
    m_sincronizando = true;
    const int hr = m_model->HeaderRows(), hc = m_model->HeaderCols();
    const QModelIndex cur = m_model->index(m_row - hr, m_col - hc);
    if (cur.isValid()) selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
    const QModelIndex a = m_model->index(std::max(hr, std::min(m_row, m_rowSel)) - hr,
                                         std::max(hc, std::min(m_col, m_colSel)) - hc);
    const QModelIndex b = m_model->index(std::max(m_row, m_rowSel) - hr, std::max(m_col, m_colSel) - hc);
    if (a.isValid() && b.isValid())
        selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    m_sincronizando = false;
}

void KxFlexGrid::setRow(int r)
{
    if (r < 0 || r >= Rows()) return;
    moverA(r, m_col, false);
}

void KxFlexGrid::setCol(int c)
{
    if (c < 0 || c >= Cols()) return;
    moverA(m_row, c, false);
}

void KxFlexGrid::setRowSel(int r)
{
    if (r < 0 || r >= Rows()) return;
    m_rowSel = r;
    sincronizaVista();
}

void KxFlexGrid::setColSel(int c)
{
    if (c < 0 || c >= Cols()) return;
    m_colSel = c;
    sincronizaVista();
}

void KxFlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_sincronizando || !current.isValid()) return;
    moverA(current.row() + m_model->HeaderRows(), current.column() + m_model->HeaderCols(), true);
    // A move that extends the selection (Shift with a key or a click) keeps its other end: the
    // view selected before it moved the current cell.
    tomaSeleccion();
}

void KxFlexGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_sincronizando || !selectionModel()) return;
    tomaSeleccion();
}

void KxFlexGrid::tomaSeleccion()
{
    if (!selectionModel()) return;
    const QItemSelection s = selectionModel()->selection();
    const int hr = m_model->HeaderRows(), hc = m_model->HeaderCols();
    if (s.isEmpty()) {
        m_rowSel = m_row;
        m_colSel = m_col;
        return;
    }
    const QItemSelectionRange& g = s.last();
    m_rowSel = (g.top() + hr == m_row) ? g.bottom() + hr : g.top() + hr;
    m_colSel = (g.left() + hc == m_col) ? g.right() + hc : g.left() + hc;
}

int KxFlexGrid::ColPorTitulo(const QString& Titulo) const
{
    for (int c = 0; c < Cols(); ++c)
        if (TextMatrix(0, c).compare(Titulo, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int KxFlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + m_model->HeaderRows();
}

void KxFlexGrid::setTopRow(int r)
{
    verticalScrollBar()->setValue(std::max(0, r - m_model->HeaderRows()));
}

int KxFlexGrid::LeftCol() const
{
    const int c = columnAt(0);
    return (c < 0 ? 0 : c) + m_model->HeaderCols();
}

void KxFlexGrid::setLeftCol(int c)
{
    const QModelIndex i = m_model->index(std::max(0, m_row - m_model->HeaderRows()), c - m_model->HeaderCols());
    if (i.isValid()) scrollTo(i, QAbstractItemView::PositionAtTop);
}

bool KxFlexGrid::RowIsVisible(int r) const
{
    const int hr = m_model->HeaderRows();
    if (r < hr) return true;
    const int y = rowViewportPosition(r - hr);
    return y >= 0 && y < viewport()->height();
}

// ---- texts -------------------------------------------------------------------------------------

QString KxFlexGrid::TextArray(int i) const
{
    const int cols = Cols();
    if (cols <= 0 || i < 0) return QString();
    return TextMatrix(i / cols, i % cols);
}

void KxFlexGrid::setTextArray(int i, const QString& t)
{
    const int cols = Cols();
    if (cols <= 0 || i < 0) return;
    setTextMatrix(i / cols, i % cols, t);
}

void KxFlexGrid::setText(const QString& t)
{
    aplicaFormato([&](int r, int c) { m_model->setText(r, c, t); });
}

void KxFlexGrid::Clear() { m_model->clearCells(); }

void KxFlexGrid::AddItem(const QString& item, int index)
{
    m_model->insertRow(index < 0 ? Rows() : index, item.split(u'\t'));
}

void KxFlexGrid::RemoveItem(int index)
{
    m_model->removeRow(index);
    if (m_row >= Rows()) m_row = std::max(0, Rows() - 1);
    if (m_rowSel >= Rows()) m_rowSel = m_row;
}

namespace {

// `n` characters into `celda`, reusing its buffer where no one else sees it.
void Asignar(QString& celda, const char16_t* p, qsizetype n)
{
    if (celda.isDetached() && celda.capacity() >= n) {
        celda.resize(n);
        std::copy(p, p + n, reinterpret_cast<char16_t*>(celda.data()));
    } else {
        celda = QString(reinterpret_cast<const QChar*>(p), n);
    }
}

// The texts of the small whole numbers, made once: flags, counts and zeros fill many columns of
// every page, and each cell then shares its text instead of allocating and freeing one.
constexpr int kEnterosCompartidos = 1024;
const QString* EnterosCompartidos()
{
    static const QList<QString> textos = [] {
        QList<QString> t;
        t.reserve(kEnterosCompartidos);
        for (int i = 0; i < kEnterosCompartidos; ++i) t.append(QString::number(i));
        return t;
    }();
    return textos.constData();
}

// Without QString::number's locale machinery: a page converts thousands of them.
void PonerEntero(QString& celda, qint64 n)
{
    if (n >= 0 && n < kEnterosCompartidos) {
        const QString& t = EnterosCompartidos()[n];
        if (celda.constData() != t.constData()) celda = t;
        return;
    }
    char16_t buf[24];
    char16_t* fin = buf + 24;
    char16_t* p = fin;
    quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0) *--p = u'-';
    Asignar(celda, p, qsizetype(fin - p));
}

// A number with decimals between 0.001 and 10^15: the shortest digits that read back as the same
// number, in plain decimal form, which is what QString::number(d, 'g', shortest) writes there.
void PonerDecimal(QString& celda, double d)
{
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    char16_t texto[48];
    const qsizetype n = qsizetype(r.ptr - buf);
    std::copy(buf, r.ptr, texto);
    Asignar(celda, texto, n);
}

} // namespace

QString KxFlexGrid::TextoEntero(qint64 n)
{
    QString s;
    PonerEntero(s, n);
    return s;
}

QString KxFlexGrid::TextoValor(const QVariant& v)
{
    QString s;
    PonerTexto(s, v);
    return s;
}

void KxFlexGrid::PonerTexto(QString& celda, const QVariant& v)
{
    // The value is read where the variant holds it, by its type: the variant's conversions look
    // the type up again at each call, and a page is a hundred thousand cells.
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::QString: celda = *static_cast<const QString*>(v.constData()); return; // a null text stays null
    case QMetaType::Int: PonerEntero(celda, *static_cast<const int*>(v.constData())); return;
    case QMetaType::LongLong: PonerEntero(celda, *static_cast<const qlonglong*>(v.constData())); return;
    case QMetaType::UInt:
    case QMetaType::ULongLong: PonerEntero(celda, v.toLongLong()); return;
    case QMetaType::Double: d = *static_cast<const double*>(v.constData()); break;
    case QMetaType::Float: d = double(*static_cast<const float*>(v.constData())); break;
    default:
        // A Null read from the database is a variant of no type.
        if (v.isValid() && !v.isNull()) celda = Rt::Format(v);
        else if (!celda.isNull()) celda = QString();
        return;
    }
    // The shortest text that reads back as the same number, "." as the decimal point.
    if (d == std::floor(d) && std::fabs(d) < 1e15) PonerEntero(celda, qint64(d));
    else if (std::fabs(d) >= 1e-3 && std::fabs(d) < 1e15) PonerDecimal(celda, d);
    else celda = QString::number(d, 'g', QLocale::FloatingPointShortest);
}

void KxFlexGrid::CargarRecordset(const Recordset& rs) { CargarRecordset(rs, {}); }

void KxFlexGrid::formatosDe(const std::function<FormatoCelda(const QString& titulo)>& formatoDe,
                            const QVector<ColumnInfo>& columnas, std::vector<FormatoCelda>& formatos,
                            std::vector<const FormatoCelda*>& formatoCampo)
{
    const int campos = int(columnas.size());
    formatos.assign(formatoDe ? campos : 0, FormatoCelda());
    for (int i = 0; i < int(formatos.size()); ++i)
        formatos[i] = formatoDe(columnas[i].name);
    formatoCampo.assign(campos, nullptr);
    for (int i = 0; i < int(formatos.size()); ++i)
        if (formatos[i]) formatoCampo[i] = &formatos[i];
}

QVector<signed char> KxFlexGrid::tiposDe(const QVector<ColumnInfo>& columnas,
                                         const std::vector<const FormatoCelda*>& formatoCampo)
{
    QVector<signed char> tipos(columnas.size() + 1, LibroExcel::General);
    for (int i = 0; i < columnas.size(); ++i) {
        const ColumnInfo& c = columnas[i];
        int t = LibroExcel::General;
        if (i < int(formatoCampo.size()) && formatoCampo[i]) t = LibroExcel::Importe;
        else if (c.declaredType.trimmed().isEmpty()) t = LibroExcel::General; // an expression: no type told
        else if (c.isMoney()) t = LibroExcel::Importe;
        else if (c.isDate()) t = LibroExcel::Fecha;
        else if (c.isText()) t = LibroExcel::Texto;
        else if (c.isNumeric()) t = LibroExcel::Numero;
        tipos[i + 1] = static_cast<signed char>(t);
    }
    return tipos;
}

void KxFlexGrid::escribeFila(QString* fila, const QVariant* valores, int hay, int campos,
                             const FormatoCelda* const* formatoCampo)
{
    if (!fila[0].isNull()) fila[0] = QString();
    for (int i = 0; i < hay; ++i) {
        if (const FormatoCelda* formato = formatoCampo[i]) (*formato)(valores[i], fila[i + 1]);
        else PonerTexto(fila[i + 1], valores[i]);
    }
    for (int i = hay; i < campos; ++i)
        if (!fila[i + 1].isNull()) fila[i + 1] = QString();
}

void KxFlexGrid::ajustaTrasCarga()
{
    m_row = std::min(m_row, Rows() - 1);
    m_col = std::min(m_col, Cols() - 1);
    m_rowSel = m_row;
    m_colSel = m_col;
    sincronizaVista();
}

void KxFlexGrid::CargarRecordset(const Recordset& rs, const std::function<FormatoCelda(const QString& titulo)>& formatoDe)
{
    const int campos = rs.fieldCount();
    const int cols = campos + 1;
    const auto& filas = rs.rows();
    const int n = int(filas.size());
    std::vector<FormatoCelda> formatos;
    std::vector<const FormatoCelda*> formatoCampo;
    formatosDe(formatoDe, rs.columns(), formatos, formatoCampo);
    m_model->loadInPlace(std::max(n, 1) + 1, cols, [&](QVector<QVector<QString>>& celdas) {
        QVector<QString>& titulos = celdas[0];
        titulos[0] = QString();
        for (int i = 0; i < campos; ++i)
            titulos[i + 1] = rs.fieldName(i);
        for (int r = 0; r < n; ++r) {
            const QVector<QVariant>& f = filas[r];
            // The row's cells in a row: a page touches every one of them.
            escribeFila(celdas[r + 1].data(), f.constData(), std::min(campos, int(f.size())), campos,
                        formatoCampo.data());
        }
        if (n == 0)
            for (QString& c : celdas[1])
                c = QString();
    });
    m_model->setTiposColumna(tiposDe(rs.columns(), formatoCampo));
    ajustaTrasCarga();
}

KxFlexGrid::CargaDirecta::CargaDirecta(KxFlexGrid& grilla, std::function<FormatoCelda(const QString& titulo)> formatoDe)
    : m_grilla(grilla), m_formatoDe(std::move(formatoDe))
{
    m_celdas.resize(1);
}

void KxFlexGrid::CargaDirecta::columnas(const QVector<ColumnInfo>& columnas)
{
    // A statement read again starts over.
    m_campos = int(columnas.size());
    formatosDe(m_formatoDe, columnas, m_formatos, m_formatoCampo);
    m_tipos = tiposDe(columnas, m_formatoCampo);
    m_celdas.clear();
    QVector<QString>& titulos = m_celdas.emplace_back(m_campos + 1);
    m_largos.largo.fill(0, m_campos + 1);
    m_largos.fila.fill(0, m_campos + 1);
    for (int i = 0; i < m_campos; ++i) {
        titulos[i + 1] = columnas[i].name;
        m_largos.largo[i + 1] = int(titulos[i + 1].size());
    }
}

void KxFlexGrid::CargaDirecta::fila(const QVariant* valores, int n)
{
    QVector<QString>& f = m_celdas.emplace_back(m_campos + 1);
    QString* celda = f.data();
    escribeFila(celda, valores, std::min(m_campos, n), m_campos, m_formatoCampo.data());
    // The column's longest text, while the row's cells are at hand (the grid fits its widths to them).
    const int fila = int(m_celdas.size()) - 1;
    int* largo = m_largos.largo.data();
    for (int c = 1; c <= m_campos; ++c) {
        const int t = int(celda[c].size());
        if (t > largo[c]) {
            largo[c] = t;
            m_largos.fila[c] = fila;
        }
    }
}

void KxFlexGrid::CargaDirecta::Muestra()
{
    // No rows: the titles and one empty row (the model gives every row its cells).
    if (m_celdas.size() < 2) m_celdas.resize(2);
    m_grilla.m_model->load(std::move(m_celdas), m_campos + 1, std::move(m_largos));
    m_grilla.m_model->setTiposColumna(std::move(m_tipos));
    m_tipos = {};
    m_celdas.clear();
    m_celdas.resize(1);
    m_largos = {};
    m_grilla.ajustaTrasCarga();
}

// ---- sizes -------------------------------------------------------------------------------------

int KxFlexGrid::ColWidth(int c) const
{
    const int hc = m_model->HeaderCols();
    if (c < hc) return verticalHeader()->isVisible() || isHidden() ? Twips(verticalHeader()->width()) : 0;
    return Twips(columnWidth(c - hc));
}

void KxFlexGrid::setColWidth(int c, int twips)
{
    const int hc = m_model->HeaderCols();
    const int px = twips < 0 ? horizontalHeader()->defaultSectionSize() : Pixeles(twips);
    if (c < hc) {
        verticalHeader()->setFixedWidth(px);
        return;
    }
    setColumnWidth(c - hc, px);
}

int KxFlexGrid::RowHeight(int r) const
{
    const int hr = m_model->HeaderRows();
    return Twips(r < hr ? horizontalHeader()->height() : rowHeight(r - hr));
}

void KxFlexGrid::setRowHeightMin(int twips)
{
    const int px = Pixeles(twips);
    verticalHeader()->setMinimumSectionSize(px);
    verticalHeader()->setDefaultSectionSize(px);
    horizontalHeader()->setMinimumHeight(px);
}

QRect KxFlexGrid::RectCelda(int r, int c) const
{
    const int hr = m_model->HeaderRows(), hc = m_model->HeaderCols();
    const QPoint o = viewport()->pos();
    int x, w, y, h;
    if (c < hc) {
        x = 0;
        w = verticalHeader()->width();
    } else {
        x = o.x() + columnViewportPosition(c - hc);
        w = columnWidth(c - hc);
    }
    if (r < hr) {
        y = 0;
        h = horizontalHeader()->height();
    } else {
        y = o.y() + rowViewportPosition(r - hr);
        h = rowHeight(r - hr);
    }
    return QRect(x, y, w, h);
}

// ---- formats -----------------------------------------------------------------------------------

void KxFlexGrid::aplicaFormato(const std::function<void(int, int)>& f)
{
    if (m_fillStyle == 1) {
        for (int r = std::min(m_row, m_rowSel); r <= std::max(m_row, m_rowSel); ++r)
            for (int c = std::min(m_col, m_colSel); c <= std::max(m_col, m_colSel); ++c)
                f(r, c);
        return;
    }
    f(m_row, m_col);
}

void KxFlexGrid::setCellBackColor(const QColor& color)
{
    aplicaFormato([&](int r, int c) { m_model->setCellBackColor(r, c, color); });
}

void KxFlexGrid::setCellForeColor(const QColor& color)
{
    aplicaFormato([&](int r, int c) { m_model->setCellForeColor(r, c, color); });
}

void KxFlexGrid::setCellFontBold(bool bold)
{
    aplicaFormato([&](int r, int c) { m_model->setCellFontBold(r, c, bold); });
}

void KxFlexGrid::setCellAlignment(int a)
{
    aplicaFormato([&](int r, int c) { m_model->setCellAlignment(r, c, a); });
}

void KxFlexGrid::setRedraw(bool on)
{
    m_model->setRedraw(on);
    setUpdatesEnabled(on);
}

// ---- look --------------------------------------------------------------------------------------

void KxFlexGrid::setBackColor(const QColor& c)
{
    m_model->BackColor = c;
    actualizaEstilo();
}

void KxFlexGrid::setBackColorFixed(const QColor& c)
{
    m_model->BackColorFixed = c;
    viewport()->update();
}

void KxFlexGrid::setForeColorFixed(const QColor& c)
{
    m_model->ForeColorFixed = c;
    viewport()->update();
}

void KxFlexGrid::setGridColor(const QColor& normal, const QColor& fixed)
{
    m_gridColor = normal;
    m_gridColorFixed = fixed;
    actualizaEstilo();
}

void KxFlexGrid::setBackColorSel(const QColor& back, const QColor& fore)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, back);
    p.setColor(QPalette::HighlightedText, fore);
    p.setColor(QPalette::Inactive, QPalette::Highlight, back);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, fore);
    setPalette(p);
}

void KxFlexGrid::actualizaEstilo()
{
    const auto rgb = [](const QColor& c) { return c.name(QColor::HexRgb); };
    // The titles keep the style's own drawing: their colours come from the cells (sort marks).
    const QString estilo = QStringLiteral("QTableView { gridline-color: %1; background-color: %2; border: none; }")
                               .arg(rgb(m_gridColor), rgb(m_model->BackColor));
    // Setting a style sheet polishes the grid and all its parts again, even the same one: every
    // load sets the colours it already has.
    if (estilo != styleSheet()) setStyleSheet(estilo);
}

// ---- events ------------------------------------------------------------------------------------

void KxFlexGrid::keyPressEvent(QKeyEvent* e)
{
    m_teclaConsumida = false;
    int k = KxTeclas::CodigoTecla(e), s = KxTeclas::EstadoShift(e->modifiers());
    const bool tenia = k != 0;
    emit KeyDown(&k, &s);
    int a = KxTeclas::CodigoCaracter(e);
    const bool escribe = a >= 32 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (a) emit KeyPress(&a);
    e->accept();
    // Typed characters are the host's (they open its editor), never a search of the view's own.
    if (!tenia || k == 0 || m_teclaConsumida || escribe) return;
    QTableView::keyPressEvent(e);
}

void KxFlexGrid::keyReleaseEvent(QKeyEvent* e)
{
    int k = KxTeclas::CodigoTecla(e), s = KxTeclas::EstadoShift(e->modifiers());
    emit KeyUp(&k, &s);
    QTableView::keyReleaseEvent(e);
}

void KxFlexGrid::ubicaRaton(const QPoint& p)
{
    const QModelIndex i = indexAt(p);
    if (!i.isValid()) {
        m_mouseRow = m_mouseCol = -1;
        return;
    }
    m_mouseRow = i.row() + m_model->HeaderRows();
    m_mouseCol = i.column() + m_model->HeaderCols();
}

void KxFlexGrid::mousePressEvent(QMouseEvent* e)
{
    ubicaRaton(e->position().toPoint());
    int b = BotonVb(e->button()), s = KxTeclas::EstadoShift(e->modifiers());
    const QPoint p = viewport()->mapTo(this, e->position().toPoint());
    float x = float(Twips(p.x())), y = float(Twips(p.y()));
    emit MouseDown(&b, &s, &x, &y);
    QTableView::mousePressEvent(e);
}

void KxFlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) emit Click();
}

void KxFlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    emit DblClick();
}

void KxFlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    ubicaRaton(e->position().toPoint());
    QTableView::mouseMoveEvent(e);
}

// A change of focus draws the whole grid again (the view paints its selection with the colours of
// the focused or the unfocused window). When both sets of colours are the same, as the selection
// colours set here leave them, only the current cell (its focus frame) and the selection can look
// different: those are drawn again, not every cell, title and scroll bar of the grid, which the
// sheet paid for twice on every edited cell (the editor takes the focus and gives it back).
bool KxFlexGrid::mismoAspectoConFoco() const
{
    const QPalette& p = palette();
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto rol = QPalette::ColorRole(r);
        if (p.brush(QPalette::Active, rol) != p.brush(QPalette::Inactive, rol)) return false;
    }
    return true;
}

void KxFlexGrid::cambiaFoco(QFocusEvent* e, bool entra)
{
    if (!mismoAspectoConFoco()) {
        if (entra) QTableView::focusInEvent(e);
        else QTableView::focusOutEvent(e);
        return;
    }
    QWidget* partes[] = {this, viewport()};
    bool bloqueada[2];
    for (int i = 0; i < 2; ++i) {
        bloqueada[i] = partes[i]->testAttribute(Qt::WA_UpdatesDisabled);
        partes[i]->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    const QModelIndex antes = currentIndex();
    try {
        if (entra) QTableView::focusInEvent(e);
        else QTableView::focusOutEvent(e);
    } catch (...) {
        for (int i = 0; i < 2; ++i) partes[i]->setAttribute(Qt::WA_UpdatesDisabled, bloqueada[i]);
        throw;
    }
    for (int i = 0; i < 2; ++i) partes[i]->setAttribute(Qt::WA_UpdatesDisabled, bloqueada[i]);
    QRegion r;
    for (const QModelIndex& i : {antes, currentIndex()})
        if (i.isValid()) r += visualRect(i);
    if (selectionModel()) r += visualRegionForSelection(selectionModel()->selection());
    if (!r.isEmpty()) viewport()->update(r);
}

// The background the style sheet gives the cells' area, under what the view draws: every cell
// paints its own colour, the area past the last row and column shows this one.
void KxFlexGrid::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(viewport());
        for (const QRect& r : e->region()) p.fillRect(r, m_model->BackColor);
    }
    QTableView::paintEvent(e);
}

void KxFlexGrid::focusInEvent(QFocusEvent* e)
{
    cambiaFoco(e, true);
    emit GotFocus();
}

void KxFlexGrid::focusOutEvent(QFocusEvent* e)
{
    cambiaFoco(e, false);
    emit LostFocus();
}
