/*
 * Turns what the operator types into a code, by a list of matching rows or, for dates, by a
 * calendar. The host names a table to BusquedaDisponible, which has MapaBusqueda resolve its
 * columns and filter and opens the connection. From then on each change of the box's text runs
 * Busqueda, which fills the list or moves the calendar. Choosing, confirming and cancelling all
 * end in ObtieneCodigo, which leaves the result in `codigo` and emits CodigoSeleccionado. Code
 * here also writes to the box, so m_enBusqueda, m_omitirBusqueda and a depth counter keep those
 * writes from searching again.
 */
#include "BusquedaCodigo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QApplication>

#include "Breves.h"
#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "MapaBusqueda.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "Rt_BusquedaCodigo.h"

#include <algorithm>

namespace {

constexpr int T = BusquedaCodigo::kTwips;
// Integer division drops the remainder, so a length shorter than one pixel becomes 0.
int Px(int twips) { return twips / T; }
QRect Rect(int l, int t, int w, int h) { return QRect(Px(l), Px(t), Px(w), Px(h)); }

// Code and description are kept as item data beside the visible text, so that neither has to be
// cut out of it.
constexpr int RolCodigo = Qt::UserRole;
constexpr int RolDescripcion = Qt::UserRole + 1;
const QString kBlancos50(50, QLatin1Char(' '));

// The three small pictures: confirm, add, close.
QPixmap Imagen(char cual, int lado)
{
    // Any letter other than 'x' and '+' draws the tick. The strokes scale with the side: at 26
    // pixels the pen is about 4.3 wide and the lines run from 5.2 to 20.8, with the middle at 13.
    QPixmap pm(lado, lado);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(cual == 'x' ? QColor(200, 40, 40) : cual == '+' ? QColor(30, 110, 200) : QColor(30, 150, 60));
    pen.setWidthF(lado / 6.0);
    p.setPen(pen);
    const double a = lado * 0.2, b = lado * 0.8, m = lado * 0.5;
    if (cual == 'x') {
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(a, b), QPointF(b, a));
    } else if (cual == '+') {
        p.drawLine(QPointF(m, a), QPointF(m, b));
        p.drawLine(QPointF(a, m), QPointF(b, m));
    } else {
        p.drawLine(QPointF(a, m), QPointF(lado * 0.42, b));
        p.drawLine(QPointF(lado * 0.42, b), QPointF(b, a));
    }
    return pm;
}

// A row of the list: the description at the left, the code in a column of its own at the right
// (the item's text keeps them apart by fifty blanks, which a narrow list would cut off).
class FilaBusqueda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString cod = index.data(RolCodigo).toString().trimmed();
        // An item without the two roles is not one of Busqueda's rows and is painted in the usual
        // way.
        if (cod.isEmpty() && index.data(RolDescripcion).isNull()) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // With its text emptied, the style draws only the background and the selection; the two
        // texts are then drawn over them by hand.
        o.text.clear();
        const QWidget* w = option.widget;
        QStyle* st = w ? w->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        const QRect r = option.rect.adjusted(3, 0, -3, 0);
        // The code whole; the description takes what is left.
        const int anchoCodigo = std::min(r.width(), option.fontMetrics.horizontalAdvance(cod) + 8);
        p->save();
        p->setPen(o.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect rDesc(r.left(), r.top(), r.width() - anchoCodigo, r.height());
        p->drawText(rDesc, Qt::AlignLeft | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(index.data(RolDescripcion).toString().trimmed(), Qt::ElideRight, rDesc.width()));
        // A code that does not fit loses its beginning, not its end, whereas the description above
        // loses its end.
        p->drawText(QRect(r.right() - anchoCodigo, r.top(), anchoCodigo, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                    option.fontMetrics.elidedText(cod, Qt::ElideLeft, anchoCodigo));
        p->restore();
    }
    // As wide as the code alone: the row is as wide as the list, never wider (its text's fifty
    // blanks would widen it past the list's edge, and the code drawn at the row's right end with it).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height stays the base class's; only the width is replaced. The 14 added covers the 8
        // pixels paint gives the code and its two margins of 3.
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(RolDescripcion).isNull())
            s.setWidth(option.fontMetrics.horizontalAdvance(index.data(RolCodigo).toString().trimmed()) + 14);
        return s;
    }
};

// Both NombreMes and Nromes read this table, so a name written into the month box can be turned
// back into its number.
const char* const kMeses[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// A date written day, month, year with "/" between them.
QDate LeeFecha(const QString& s)
{
    // Blanks around each part are allowed and the day and month may have one digit, but the year
    // needs four characters: "5/3/2024" is 5 March 2024, while "5/3/24" gives an invalid date.
    const QStringList p = s.trimmed().split(QLatin1Char('/'));
    if (p.size() != 3) return QDate();
    bool o1 = false, o2 = false, o3 = false;
    const int d = p[0].trimmed().toInt(&o1), m = p[1].trimmed().toInt(&o2), y = p[2].trimmed().toInt(&o3);
    if (!o1 || !o2 || !o3 || p[2].trimmed().size() != 4) return QDate();
    // QDate is invalid for a day the month does not have, such as 31/02/2024, so callers have to
    // test isValid.
    return QDate(y, m, d);
}

} // namespace

BusquedaCodigo::BusquedaCodigo(QWidget* parent) : QWidget(parent)
{
    // The children must exist first, as InicializaAspecto sets the colours of TxtBusqueda.
    construye();
    InicializaAspecto();
}

BusquedaCodigo::~BusquedaCodigo() = default;

void BusquedaCodigo::construye()
{
    // Each child is given a parent, this control or the calendar frame, and Qt deletes it along
    // with that parent. Signals are connected at the end, so the setup does not run the handlers.
    setObjectName(QStringLiteral("BusquedaCodigo"));
    TxtBusqueda = new QLineEdit(this);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    TxtBusqueda->setGeometry(Rect(0, 0, 3045, 285));
    TxtBusqueda->setFont(QFont(QStringLiteral("Arial Rounded MT Bold"), 8));
    TxtBusqueda->setMaxLength(50);
    LstBusqueda = new QListWidget(this);
    LstBusqueda->setObjectName(QStringLiteral("LstBusqueda"));
    LstBusqueda->setGeometry(Rect(30, 280, 3885, 1590));
    LstBusqueda->setFont(QFont(QStringLiteral("Courier New"), 8));
    // setItemDelegate does not take ownership, so the delegate is given the list as its parent.
    LstBusqueda->setItemDelegate(new FilaBusqueda(LstBusqueda));
    LstBusqueda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A QLabel has no clicked signal: the pictures act through eventFilter, which sees the mouse
    // press and compares the object with each of them.
    auto imagen = [this](const char* nombre, char cual, QRect r) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        l->setGeometry(r);
        l->setScaledContents(true);
        l->setPixmap(Imagen(cual, 26));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        return l;
    };
    IMGOK = imagen("IMGOK", 'v', Rect(3160, 10, 200, 200));
    imgMas = imagen("imgMas", '+', Rect(3435, 0, 195, 195));
    imgMas->setToolTip(QStringLiteral("Alta directa"));
    // Stays hidden until BusquedaDisponible finds that the user may add rows to the table.
    imgMas->hide();
    ImgX = imagen("ImgX", 'x', Rect(3660, 10, 195, 195));

    Calendar = new QFrame(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setFrameShape(QFrame::NoFrame);
    Calendar->setGeometry(Rect(0, 240, 2775, 3255));
    Calendar->setAutoFillBackground(true);
    CmbMes = new QComboBox(Calendar);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    // Editable, so that setEditText can show a month or a year without selecting it in the list.
    // What the operator types there is not limited to the list either.
    CmbMes->setEditable(true);
    CmbMes->setGeometry(Rect(120, 240, 1335, 315));
    CmbAno = new QComboBox(Calendar);
    CmbAno->setObjectName(QStringLiteral("CmbAno"));
    CmbAno->setEditable(true);
    CmbAno->setGeometry(Rect(1680, 240, 975, 315));
    const char* const cabeceras[7] = {"D", "L", "Ma", "Mi", "J", "V", "S"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QLatin1String(cabeceras[i]), Calendar);
        l->setObjectName(QStringLiteral("LblDesc"));
        l->setProperty(ControlProp::Index, i);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(Rect(120 + 360 * i, 720, 360, 240));
        LblDesc << l;
    }
    // Six weeks of seven days hold any month: at most 6 empty cells before day 1 and 31 days make
    // 37. A cell without a day shows "." and is disabled.
    for (int i = 0; i < 42; ++i) {
        auto* b = new QPushButton(QStringLiteral("."), Calendar);
        b->setObjectName(QStringLiteral("OptDia"));
        b->setProperty(ControlProp::Index, i);
        b->setCheckable(true);
        b->setFont(QFont(QStringLiteral("Arial"), 8));
        // The remainder gives the weekday column and the quotient the week: cell 10 falls in
        // column 3 of row 1, at 1200 and 1320 twips.
        b->setGeometry(Rect(120 + 360 * (i % 7), 960 + 360 * (i / 7), 360, 360));
        b->setEnabled(false);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { OptDia_Click(i); });
        OptDia << b;
    }
    Calendar->hide();

    TxtBusqueda->installEventFilter(this);
    LstBusqueda->installEventFilter(this);
    CmbMes->installEventFilter(this);
    CmbAno->installEventFilter(this);
    // textChanged fires for text set by code as well as for typed text, which is why Busqueda and
    // CargarCalendario guard against being entered again.
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this] { TxtBusqueda_Change(); });
    // Moving through the rows with the arrow keys counts as a click too: the box follows the
    // current row.
    connect(LstBusqueda, &QListWidget::currentRowChanged, this, [this] { LstBusqueda_Click(); });
    connect(LstBusqueda, &QListWidget::itemDoubleClicked, this, [this] { LstBusqueda_DblClick(); });
    // activated comes only from the operator's choice, so filling the boxes or calling setEditText
    // does not redraw the calendar.
    connect(CmbMes, QOverload<int>::of(&QComboBox::activated), this, [this] { CmbMesAno_Click(); });
    connect(CmbAno, QOverload<int>::of(&QComboBox::activated), this, [this] { CmbMesAno_Click(); });
    // Focus given to the control goes straight to the text box.
    setFocusProxy(TxtBusqueda);
    resize(Px(3930), Px(3780));
}

void BusquedaCodigo::InicializaAspecto()
{
    // A plain child widget paints its Window colour only with this set; otherwise the parent's
    // background would show through.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    TxtBusqueda->setFrame(false);
    QPalette tp = TxtBusqueda->palette();
    tp.setColor(QPalette::Base, Qt::white);
    tp.setColor(QPalette::Text, Qt::black);
    TxtBusqueda->setPalette(tp);
}

// isHidden tells whether the child itself was hidden. isVisible would also be false while the host
// window is not shown yet, and the answers here would be wrong until then.
bool BusquedaCodigo::CalendarioVisible() const { return !Calendar->isHidden(); }
bool BusquedaCodigo::AltaVisible() const { return !imgMas->isHidden(); }
bool BusquedaCodigo::ListaVisible() const { return !LstBusqueda->isHidden(); }

// ---- connection and configuration --------------------------------------------------------------

int BusquedaCodigo::TratamientoErrores(const ProgramError& CodErr, int Botones, const QString& Rutina)
{
    // Number 0 stands for no error: no box is shown and 0 is returned.
    if (CodErr.number() == 0) return 0;
    // The connection text may carry the login's password: never shown.
    QString desc = CodErr.description().trimmed();
    // The whole connection text is replaced first by its masked form; the description then goes
    // through the mask as well, for an error that quotes only a part of it.
    if (!m_connString.isEmpty()) desc.replace(m_connString, DB_Dll::OcultaClave(m_connString));
    desc = DB_Dll::OcultaClave(desc);
    const QString texto = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.number())
        + QStringLiteral(") ") + desc;
    QString titulo = CodErr.source();
    if (!Rutina.isEmpty()) titulo += QStringLiteral(" - ") + Rutina;
    titulo += QStringLiteral(" Aviso al operador!!! ");
    return MsgBox(texto, Botones, titulo);
}

void BusquedaCodigo::AbrirConexion()
{
    // A blank connection text is not an error: the control just stays unconnected, without a
    // message.
    if (m_connString.trimmed().isEmpty()) {
        m_conectado = false;
        return;
    }
    QString nombreBase;
    StepRunner pasos([this](const ProgramError& e) { return TratamientoErrores(e); });
    pasos.step([&] {
             // The word is looked for in any letter case; a connection text that lacks it raises
             // error 5 in this step.
             const int i = m_connString.indexOf(QLatin1String("database"), 0, Qt::CaseInsensitive);
             if (i < 0)
                 throw ProgramError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("BusquedaCodigo"));
             const QString resto = m_connString.mid(i);
             const int pc = resto.indexOf(QLatin1Char(';'));
             const QString parte = pc >= 0 ? resto.left(pc) : QString();
             const int igual = parte.indexOf(QLatin1Char('='));
             nombreBase = igual >= 0 ? parte.mid(igual + 1) : QString();
         })
        .step([&] {
            // The provider already held is passed in and then replaced by the one returned.
            m_conexion = AbrirProveedorDesdeCadena(m_connString, m_conexion);
            Rt_BusquedaCodigo::AseguraSp1GetCfg(m_conexion);
        })
        .step([&] { m_conectado = true; })
        .step([&] {
            // The provider opened on the database the text names; nothing else to choose.
            if (!m_conexion) throw ProgramError(3704, QStringLiteral("La conexion no esta abierta."), QStringLiteral("BusquedaCodigo"));
        })
        .step([&] { m_conexion->setCommandTimeout(60); })
        .step([&] {
            // Only "SI", in any letter case, disables a search. A setting that is missing (" ") or
            // could not be read (empty) leaves it enabled.
            DeshabilitarBCArticulos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            DeshabilitarBCTodos = sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
        });
    pasos.run();
}

void BusquedaCodigo::abreConexionSiFalta()
{
    if (!m_conectado) AbrirConexion();
}

QString BusquedaCodigo::sp_Cfg(const QString& Campo, QString* ValorAux)
{
    QString valor;
    QString aux;
    RecordsetPtr rs;
    StepRunner pasos([this](const ProgramError& e) { return TratamientoErrores(e, 18, QStringLiteral("sp_Cfg")); });
    // Runs inside the key that opens the search: the keys typed meanwhile wait for that key's
    // handling to end, in order, instead of reaching the field half-way.
    pasos.step([&] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); })
        .step([&] {
            if (!m_conexion) throw ProgramError(3704, QStringLiteral("La conexion no esta abierta."), QStringLiteral("BusquedaCodigo"));
            rs = m_conexion->query(MapaBusqueda::SentenciaCfg(Campo));
        })
        .step([&] {
            // A setting without a row gives one blank, while a failed read gives an empty string
            // further down, so a caller can tell them apart.
            if (!rs || rs->recordCount() == 0) {
                valor = QStringLiteral(" ");
                aux.clear();
            } else {
                rs->moveFirst();
                valor = MapaBusqueda::FieldVal(rs->field(QStringLiteral("Valor")));
                aux = MapaBusqueda::FieldVal(rs->field(QStringLiteral("ValorAux")));
            }
        });
    if (!pasos.run()) {
        if (ValorAux) ValorAux->clear();
        return QString();
    }
    static const char* const conAux[] = {"Mensaje_Respuesta", "Mensaje_Recibido", "Mensaje_Bienvenida", "Mensaje_FueraHorario",
                                         "Mensaje_ContactosIgnorados"};
    // For these five keys ValorAux takes the place of an empty Valor. A missing row does not come
    // in here, as its Valor is a blank and its ValorAux empty.
    for (const char* k : conAux)
        if (IgualRecortado(Campo, k) && valor.isEmpty() && !aux.isEmpty()) valor = aux;
    if (ValorAux) *ValorAux = aux;
    return valor;
}

// ---- table map --------------------------------------------------------------------------------

bool BusquedaCodigo::BusquedaDisponible(QString& TB)
{
    // `TB` goes both ways: it brings the table's name and leaves with the argument MapaBusqueda
    // resolved. The tag is set before any return because ClsDatosOk and Disposicion read it to
    // know whether the box holds a date.
    SetTag(TxtBusqueda, TB);
    if (DeshabilitarBCTodos) return false;
    Calendar->hide();
    m_tabla = TB.trimmed();
    if (DeshabilitarBCArticulos && TB.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0) return false;
    // The columns in use go in with the name and the result replaces them, so the outcome can
    // depend on what was set before the call.
    const ResultadoMapa r = MapaBusqueda::Resuelve(TB, DeshabilitarBCArticulos, Cuenta, m_campoDescripcion, m_campoCodigo);
    m_tabla = r.tabla;
    m_campoDescripcion = r.campoDescripcion;
    m_campoCodigo = r.campoCodigo;
    m_filtroAdicional = r.filtroAdicional;
    TB = r.argumento;
    if (r.calendario) CargarCalendario();
    // The seller's condition is appended to the filter just resolved, so this has to come after
    // the assignment of m_filtroAdicional. Without a user, a row or a seller code the filter stays
    // as it is.
    if (r.restriccionVendedor) {
        const QString usuario = gExtUtil().ValorCampo(Usuario).toString().trimmed();
        if (!usuario.isEmpty()) {
            try {
                abreConexionSiFalta();
                if (m_conexion) {
                    RecordsetPtr rs = m_conexion->query(MapaBusqueda::SentenciaVendedor(usuario));
                    if (rs && rs->recordCount() > 0) {
                        const QString vendedor = MapaBusqueda::FieldVal(rs->field(QStringLiteral("IdVendedor"))).trimmed();
                        if (!vendedor.isEmpty()) m_filtroAdicional += MapaBusqueda::FiltroVendedor(vendedor);
                    }
                }
            } catch (const std::exception&) {
                // The search goes on without the restriction.
            }
        }
    }
    if (!m_conectado) AbrirConexion();
    try {
        // AltaDisponible raises when there is no connection or its query fails; the add picture is
        // then hidden and the search still works.
        imgMas->setVisible(AltaDisponible());
    } catch (const std::exception&) {
        imgMas->hide();
    }
    TxtBusqueda->setMaxLength(50);
    // Text the host left in Buscar is put in the box, and that change runs the first search
    // through TxtBusqueda_Change.
    if (!m_tabla.isEmpty() && !Buscar.isEmpty()) TxtBusqueda->setText(Buscar.trimmed());
    return r.disponible;
}

bool BusquedaCodigo::AltaDisponible()
{
    // The length is kept for altaDirecta, which writes the new code with it: 4 unless TareaAlta
    // sets another for the table. A table without a task takes no direct insert.
    m_largoCodigoAlta = 4;
    int largo = 4;
    const QString tarea = MapaBusqueda::TareaAlta(m_tabla, largo);
    if (tarea.isEmpty()) return false;
    m_largoCodigoAlta = largo;
    QString usuario = gExtUtil().ValorCampo(Usuario).toString().trimmed();
    // Without a user in the control's own field, the right is looked up for the system's current
    // user.
    if (usuario.isEmpty()) usuario = ModGlobal::gUsuarioSistema;
    if (!m_conexion) throw ProgramError(3704, QStringLiteral("La conexion no esta abierta."), QStringLiteral("BusquedaCodigo"));
    RecordsetPtr rs = m_conexion->query(MapaBusqueda::SentenciaDerecho(tarea, usuario));
    // One row is enough to grant the right; its contents are not read.
    return rs && rs->recordCount() > 0;
}

// ---- search -----------------------------------------------------------------------------------

void BusquedaCodigo::Busqueda()
{
    if (m_enBusqueda) return; // the text set by the calendar or the list must not search again
    m_enBusqueda = true;
    // Lowers the flag on each way out, the early returns and exceptions included. A flag left up
    // would stop every later search.
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{m_enBusqueda};

    // With the calendar open the text is a date and no query runs: it is handed over in Buscar for
    // CargarCalendario to show.
    if (CalendarioVisible()) {
        if (!TxtBusqueda->text().trimmed().isEmpty()) {
            TextoIngresado = TxtBusqueda->text();
            Buscar = TextoIngresado;
        } else {
            TextoIngresado = Buscar;
        }
        CargarCalendario();
        TxtBusqueda->setFocus();
        return;
    }
    // Raised by LstBusqueda_Click and good for one change of text. Without it, choosing a row
    // would clear the list the row belongs to.
    if (m_omitirBusqueda) {
        m_omitirBusqueda = false;
        return;
    }
    {
        // With signals blocked, emptying the list does not run LstBusqueda_Click.
        const QSignalBlocker b(LstBusqueda);
        LstBusqueda->clear();
    }
    TextoIngresado = TxtBusqueda->text();
    if (IgualRecortado(m_tabla, "FECHA")) return;
    m_ultimaSentencia.clear();
    if (!Buscar.isEmpty() && !m_tabla.isEmpty()) {
        try {
            const QString sql = MapaBusqueda::SentenciaBusqueda(m_tabla, m_campoDescripcion, m_campoCodigo, m_filtroAdicional,
                                                                Buscar, idLista);
            m_ultimaSentencia = sql;
            if (!sql.isEmpty() && m_conexion) {
                RecordsetPtr rs = m_conexion->query(sql);
                const bool modelos = idLista.trimmed().isEmpty() && IgualRecortado(m_tabla, "MA_MODELOS");
                // The description columns come first in each row and the code right after them:
                // with two, values 0 and 1 are joined and value 2 is the code. A search by
                // `idLista`, or of MA_MODELOS, has one description column.
                const int nDesc = modelos || !idLista.trimmed().isEmpty() ? 1
                                                                          : int(MapaBusqueda::ColumnasDescripcion(m_campoDescripcion).size());
                const QSignalBlocker b(LstBusqueda);
                for (const auto& fila : rs->rows()) {
                    QStringList partes;
                    for (int i = 0; i < nDesc && i < fila.size(); ++i) {
                        const QString s = MapaBusqueda::FieldVal(fila.at(i)).trimmed();
                        // Among several columns the empty ones are left out, so that joining does
                        // not double the blanks; a single column is kept even when empty.
                        if (!s.isEmpty() || nDesc == 1) partes << MapaBusqueda::FieldVal(fila.at(i));
                    }
                    const QString desc = partes.join(QLatin1Char(' '));
                    // In MA_MODELOS the description is the code as well. In other rows value()
                    // gives a null where the column is lacking instead of failing.
                    const QString cod = modelos ? desc : MapaBusqueda::FieldVal(fila.value(nDesc));
                    // CargarCalendario may have hidden the list; a row found brings it back.
                    LstBusqueda->setVisible(true);
                    auto* item = new QListWidgetItem(desc + kBlancos50 + cod);
                    item->setData(RolCodigo, cod);
                    item->setData(RolDescripcion, desc);
                    LstBusqueda->addItem(item);
                }
                rs->close();
            }
        } catch (const std::exception&) {
            // A failing search leaves the list as far as it was filled.
        }
    } else {
        const QSignalBlocker b(LstBusqueda);
        LstBusqueda->clear();
    }
    // The text is used up by the search. CodigoNoConfirmado and TextoIngresado still hold it for
    // whoever needs it afterwards.
    Buscar.clear();
}

QString BusquedaCodigo::FmtLeerCodigo(const QString& codigo, int Largo) { return MapaBusqueda::FmtLeerCodigo(codigo, Largo); }

QVariant BusquedaCodigo::FieldVal(const QVariant& recFieldVal) { return MapaBusqueda::FieldVal(recFieldVal); }

QString BusquedaCodigo::CodigoDeFila(int row) const
{
    // A row out of range, such as the -1 of a list without a current row, has no item and gives an
    // empty code.
    const QListWidgetItem* it = LstBusqueda->item(row);
    if (!it) return QString();
    // The whole code travels with the row: the visible text only shows it.
    return it->data(RolCodigo).toString().trimmed();
}

// ---- date mask ----------------------------------------------------------------------------------

void BusquedaCodigo::ClsDatosOk(QLineEdit* Textos, int& KeyAscii)
{
    if (!Textos || !IgualRecortado(TagOf(Textos), "FECHA")) return;
    // Positions are counted from 1, as the mask is written.
    QString w = gExtUtil().CortaTexto(Textos->text(), 10).leftJustified(10, QLatin1Char(' '));
    int pos = Textos->cursorPosition();
    if (pos == 0) pos = 1;
    w[2] = QLatin1Char('/');
    w[5] = QLatin1Char('/');
    auto pon = [&](int p, QChar c) {
        if (p >= 1 && p <= 10) w[p - 1] = c;
    };
    const int maxLen = Textos->maxLength();
    if (KeyAscii >= 48 && KeyAscii <= 57) {
        // A digit aimed at a separator goes to the place after it. Typing 2, 5, 0 in an empty box
        // writes places 1, 2 and 4, giving "25/0".
        if (pos == 3) pos = 4;
        else if (pos == 6) pos = 7;
        pon(pos, QChar(KeyAscii));
        Textos->setText(w);
        if (pos < maxLen) ++pos;
        else pos = Textos->cursorPosition();
    } else if (KeyAscii == 8) {
        // Going back skips the separator too: from place 4 the first Backspace blanks place 4 and
        // the next one place 2.
        if (pos == 3) pos = 2;
        else if (pos == 6) pos = 5;
        pon(pos, QLatin1Char(' '));
        Textos->setText(w);
        if (pos < 2) pos = Textos->cursorPosition();
        else --pos;
    } else if (KeyAscii == 13) {
        if (!LeeFecha(Textos->text()).isValid()) {
            Textos->clear();
            w.clear();
        }
    }
    // Whatever is not a digit outside the separators becomes a blank, so another character leaves
    // no trace in the mask.
    for (int i = 0; i < w.size(); ++i)
        if (i != 2 && i != 5 && !w.at(i).isDigit()) w[i] = QLatin1Char(' ');
    Textos->setText(w);
    // setText sends the cursor to the end, so the position has to be set after it, and never past
    // the text, which is empty after a rejected date.
    Textos->setCursorPosition(qMin(pos, int(w.size())));
    // Zero tells eventFilter that the key was used up, and the box does not insert it again.
    KeyAscii = 0;
}

// ---- keys, list and choice ----------------------------------------------------------------------

void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt)
{
    // The source depends on how the choice was made: the text for Enter, the date in the box while
    // the calendar is open (which is then closed), or else the current row's code.
    try {
        if (DesdeTxt) {
            codigo = TxtBusqueda->text().trimmed();
        } else if (CalendarioVisible()) {
            codigo = TxtBusqueda->text().trimmed();
            Calendar->hide();
        } else {
            codigo = CodigoDeFila(LstBusqueda->currentRow());
        }
    } catch (const std::exception&) {
    }
    // Emitted even when `codigo` is empty, which is how the host learns that the search ended
    // without a choice.
    emit CodigoSeleccionado();
}

void BusquedaCodigo::TxtBusqueda_Change()
{
    // Busqueda empties Buscar when it ends, so the typed text is kept apart in CodigoNoConfirmado.
    Buscar = TxtBusqueda->text();
    CodigoNoConfirmado = Buscar;
    Busqueda();
}

void BusquedaCodigo::TxtBusqueda_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // The text is taken as a code unless adding is allowed, nothing was found and it has more
        // than 4 characters: "0012" is returned as it is, while "Tornillo" without matches leads
        // to the offer of a new row.
        if (!AltaVisible() || LstBusqueda->count() > 0 || TxtBusqueda->text().trimmed().size() <= 4)
            ObtieneCodigo(true);
        else
            ofreceAlta();
        return;
    }
    if (KeyAscii == 27) {
        KeyAscii = 0;
        cancela();
        return;
    }
    ClsDatosOk(TxtBusqueda, KeyAscii);
}

void BusquedaCodigo::ofreceAlta()
{
    const QString texto = MapaBusqueda::NombreTablaAviso(m_tabla) + QStringLiteral("\r\n")
        + QStringLiteral("Desea dar de alta un registro nuevo?");
    // Refusing the offer still ends the search, with the typed text as the code.
    if (MsgBox(texto, MsgBoxStyle::YesNo, QStringLiteral("Aviso al operador")) == MsgBoxResult::Yes)
        imgMas_Click();
    else
        ObtieneCodigo(true);
}

void BusquedaCodigo::TxtBusqueda_KeyDown(int KeyCode)
{
    // 40 is the Down key. With the calendar open there is no list to move to, so the focus stays
    // in the box.
    if (KeyCode != 40 || CalendarioVisible()) return;
    LstBusqueda->setFocus();
    // Making the first row current runs LstBusqueda_Click, which writes its description in the
    // box.
    if (LstBusqueda->count() > 0) LstBusqueda->setCurrentRow(0);
}

void BusquedaCodigo::TxtBusqueda_GotFocus() { aplicaCaret(); }

void BusquedaCodigo::aplicaCaret()
{
    const int largo = int(TxtBusqueda->text().size());
    // A date keeps the starting position set for it while the text is long enough to hold it;
    // other text gets the cursor at its end.
    if (CalendarioVisible() && m_selStartInicial <= largo)
        TxtBusqueda->setCursorPosition(int(m_selStartInicial));
    else
        TxtBusqueda->setCursorPosition(largo);
}

void BusquedaCodigo::LstBusqueda_Click()
{
    const QListWidgetItem* it = LstBusqueda->currentItem();
    if (!it) return;
    // Has to be raised before setText, which runs the search at once.
    m_omitirBusqueda = true;
    TxtBusqueda->setText(it->data(RolDescripcion).toString().trimmed());
}

void BusquedaCodigo::LstBusqueda_DblClick() { ObtieneCodigo(false); }

void BusquedaCodigo::LstBusqueda_KeyUp(int KeyCode)
{
    // Backspace on the list shortens the text in the box, "TORN" becoming "TOR", and that change
    // searches again without leaving the list. From a single character the box ends up empty and
    // so does the list.
    if (KeyCode != 8) return;
    const QString t = TxtBusqueda->text();
    const int l = int(t.trimmed().size());
    if (l > 0) TxtBusqueda->setText(t.left(l - 1));
}

void BusquedaCodigo::ImgX_Click() { cancela(); }

void BusquedaCodigo::cancela()
{
    // Left without a code; the host reads what had been typed while Cancelado is set.
    TextoCancelado = TxtBusqueda->text();
    Cancelado = true;
    // Cancelado is true only during this call, so the host has to read it in a slot called
    // directly by CodigoSeleccionado; a queued one would find it false again.
    struct Fin {
        bool& f;
        ~Fin() { f = false; }
    } fin{Cancelado};
    TxtBusqueda->clear();
    Buscar.clear();
    // The box is empty by now, so the code handed over is empty. The text had to be copied to
    // TextoCancelado before clearing it.
    ObtieneCodigo(true);
}

void BusquedaCodigo::IMGOK_Click()
{
    // A current row is confirmed like a double click. Without one the picture acts as Enter in the
    // box, and so may offer to add the text.
    const QListWidgetItem* it = LstBusqueda->currentItem();
    if (it && !it->text().trimmed().isEmpty()) {
        LstBusqueda_DblClick();
    } else {
        int k = 13;
        TxtBusqueda_KeyPress(k);
    }
}

// ---- direct insert ------------------------------------------------------------------------------

void BusquedaCodigo::imgMas_Click() { altaDirecta(); }

void BusquedaCodigo::altaDirecta()
{
    const QString texto = TxtBusqueda->text().trimmed();
    if (texto.isEmpty() || m_tabla.trimmed().isEmpty()) return;
    const QString titulo = ModGlobal::NombreEjecutable();
    QString sqlAlta;
    QString nuevo;
    bool enAlta = false;
    try {
        if (!m_conexion || !m_conexion->isOpen())
            throw ProgramError(3704, QStringLiteral("La conexion no esta abierta."), QStringLiteral("BusquedaCodigo"));
        bool ventas = false;
        const bool motivo = MapaBusqueda::EsMotivo(m_tabla, &ventas);
        // The row and its input rows land together or not at all.
        m_conexion->beginTransaction();
        // The transaction is closed before the message, here and in the other refusals, so that
        // none stays open while the box waits for the operator.
        RecordsetPtr rs = m_conexion->query(MapaBusqueda::SentenciaDuplicado(m_tabla, m_campoDescripcion, texto));
        if (rs && rs->recordCount() > 0) {
            m_conexion->rollbackTransaction();
            MsgBox(QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista"), MsgBoxStyle::OKOnly, titulo);
            return;
        }
        rs = m_conexion->query(MapaBusqueda::SentenciaMaximo(m_tabla, m_campoCodigo));
        // A table without rows may give no maximum: SiguienteNumero then receives a null.
        const QVariant maximo = rs && rs->recordCount() > 0 ? rs->value(0) : QVariant();
        // Uses the length that AltaDisponible left for this table, so that check has to run before
        // the insert.
        nuevo = MapaBusqueda::CodigoAlta(MapaBusqueda::SiguienteNumero(maximo), m_largoCodigoAlta);
        sqlAlta = MapaBusqueda::SentenciaAlta(m_tabla, m_campoCodigo, m_campoDescripcion, nuevo,
                                              MapaBusqueda::DescripcionAlta(texto), Cuenta, QDate::currentDate());
        // Up only around the row's own INSERT: a repeated key there means the number is taken,
        // while the same error from the input rows gets the general message.
        enAlta = true;
        const long filas = m_conexion->execute(sqlAlta);
        enAlta = false;
        if (filas < 1) {
            m_conexion->rollbackTransaction();
            MsgBox(QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENU CORRESPONDIENTE.") + QStringLiteral("\r\n")
                       + m_tabla + QStringLiteral("\r\n") + sqlAlta,
                   MsgBoxStyle::OKOnly, titulo);
            return;
        }
        // Tables that MapaBusqueda counts as a motive also get input rows for the new code,
        // written from a template. Without a template only the row is inserted.
        if (motivo) {
            RecordsetPtr plantilla = m_conexion->query(MapaBusqueda::SentenciaPlantilla(ventas));
            if (plantilla && plantilla->recordCount() > 0) {
                plantilla->moveFirst();
                m_conexion->execute(MapaBusqueda::LoteInsumos(ventas, nuevo, *plantilla));
            }
        }
        m_conexion->commitTransaction();
    } catch (const ProgramError& e) {
        try {
            // A rollback that fails in turn is swallowed, so the operator is told of the first
            // error.
            if (m_conexion && m_conexion->inTransaction()) m_conexion->rollbackTransaction();
        } catch (const std::exception&) {
        }
        if (enAlta && e.nativeError() == NativeError::UniqueKey) {
            // Another station took the number in between: nothing was written.
            MsgBox(QStringLiteral("El codigo ") + nuevo.trimmed() + QStringLiteral(" ya existe en ") + m_tabla
                       + QStringLiteral(". Vuelva a intentar el alta."),
                   MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, titulo);
            return;
        }
        MsgBox(QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENU CORRESPONDIENTE.") + QStringLiteral("\r\n")
                   + m_tabla + sqlAlta,
               MsgBoxStyle::OKOnly, titulo);
        return;
    }
    // Only after the commit does the new code go to the box, from where ObtieneCodigo takes it as
    // if typed.
    TxtBusqueda->setText(nuevo);
    ObtieneCodigo(true);
}

// ---- calendar -----------------------------------------------------------------------------------

QString BusquedaCodigo::NombreMes(int n) { return n >= 1 && n <= 12 ? QLatin1String(kMeses[n - 1]) : QString(); }

int BusquedaCodigo::Nromes(const QString& nombre)
{
    // Blanks around the name and its letter case do not matter. The box is editable, so the text
    // may be no month at all, which gives 0.
    for (int i = 0; i < 12; ++i)
        if (nombre.trimmed().compare(QLatin1String(kMeses[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

int BusquedaCodigo::CantidadDeDiasDelmes(const QVariant& Mes, const QVariant& ano)
{
    bool okM = false, okA = false;
    const int m = Mes.toString().trimmed().toInt(&okM);
    // December is answered apart, since the count below needs the first day of the next month and
    // 13 is not one.
    if (okM && m == 12) return 31;
    const int a = ano.toString().trimmed().toInt(&okA);
    if (!okM || !okA || m < 1 || m > 11) return 0;
    // From the first of the month to the first of the next: February 2024 gives 29.
    return int(QDate(a, m, 1).daysTo(QDate(a, m + 1, 1)));
}

int BusquedaCodigo::IndCaption(const QString& Caption) const
{
    // Finds the cell by the number it shows, so it must be called after ArmarAlmanaque has
    // numbered the month. A text not found gives 0, the first cell.
    for (int i = 0; i < OptDia.size(); ++i)
        if (OptDia[i]->text().compare(Caption, Qt::CaseInsensitive) == 0) return i;
    return 0;
}

void BusquedaCodigo::CargarMesAno()
{
    const QDate hoy = QDate::currentDate();
    CmbMes->clear();
    for (int i = 1; i <= 12; ++i) CmbMes->addItem(NombreMes(i));
    CmbMes->setEditText(NombreMes(hoy.month()));
    CmbAno->clear();
    // The list runs from 1930 to 2049.
    for (int a = 1930; a <= 2049; ++a) CmbAno->addItem(QString::number(a));
    CmbAno->setEditText(QString::number(hoy.year()));
}

void BusquedaCodigo::ArmarAlmanaque(const QVariant& Mes, const QVariant& ano)
{
    bool okM = false, okA = false;
    const int m = Mes.toString().trimmed().toInt(&okM);
    const int a = ano.toString().trimmed().toInt(&okA);
    const QDate primero = okM && okA ? QDate(a, m, 1) : QDate();
    // dayOfWeek counts Monday as 1 and Sunday as 7, and the remainder turns Sunday into 0. 1 March
    // 2024, a Friday, gives 5, so the days fill cells 5 to 35.
    const int offset = primero.isValid() ? primero.dayOfWeek() % 7 : 0; // Sunday first
    const int dias = CantidadDeDiasDelmes(Mes, ano);
    // OptDia_Click ignores what arrives while the cells are being rewritten.
    m_calendarioArmado = false;
    int contador = 1;
    for (int i = 0; i < OptDia.size(); ++i) {
        QPushButton* b = OptDia[i];
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QPalette p = b->palette();
        // Without a valid month there are 0 days, so every cell falls in this branch and the
        // calendar is left blank.
        if (i < offset || i > offset + dias - 1) {
            b->setText(QStringLiteral("."));
            b->setEnabled(false);
            p.setColor(QPalette::ButtonText, Qt::black);
        } else {
            const QDate d = okA && okM ? QDate(a, m, contador) : QDate();
            // A date that cannot be formed counts as a weekend.
            const bool finDeSemana = !d.isValid() || d.dayOfWeek() >= 6;
            b->setText(QString::number(contador++));
            b->setEnabled(true);
            p.setColor(QPalette::ButtonText, finDeSemana ? QColor(255, 0, 0) : QColor(0, 0, 255));
        }
        b->setPalette(p);
        b->setChecked(false);
    }
    m_calendarioArmado = true;
}

void BusquedaCodigo::Seleccionar(int DIA, bool)
{
    for (QPushButton* b : OptDia) {
        if (b->text() == QLatin1String(".")) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, Qt::black);
            b->setPalette(p);
        }
    }
    m_calendarioArmado = false;
    // The buttons are checkable but not exclusive, so the other cells have to be unchecked here.
    for (int i = 0; i < OptDia.size(); ++i) OptDia[i]->setChecked(i == DIA);
    m_calendarioArmado = true;
}

void BusquedaCodigo::CargarCalendario()
{
    // Shared by all the controls of the thread, not one for each.
    static thread_local int profundidad = 0;
    if (profundidad > 0) return; // the text it sets runs the search, which would come back here
    ++profundidad;
    struct Fin {
        ~Fin() { --profundidad; }
    } fin;
    Calendar->show();
    Calendar->raise();
    LstBusqueda->hide();
    // Ten characters are a whole date, dd/MM/yyyy.
    TxtBusqueda->setMaxLength(10);
    TxtBusqueda->setText(Buscar);
    aplicaCaret();
    // Only the first opening fills the two boxes and draws the current month; later ones keep the
    // month that was on show.
    if (CmbMes->count() < 2) {
        const QDate hoy = QDate::currentDate();
        CargarMesAno();
        ArmarAlmanaque(hoy.month(), hoy.year());
        Seleccionar(IndCaption(QString::number(hoy.day())));
        CmbMes->setEditText(NombreMes(hoy.month()));
        CmbAno->setEditText(QString::number(hoy.year()));
    }
    const QDate d = LeeFecha(Buscar);
    // The calendar moves only for a whole date of ten characters: "05/03/2024" takes it to March
    // 2024, while a date half typed leaves the month as it is.
    if (d.isValid() && Buscar.trimmed().size() == 10) {
        ArmarAlmanaque(d.month(), d.year());
        TxtBusqueda->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        Seleccionar(IndCaption(QString::number(d.day())));
        CmbMes->setEditText(NombreMes(d.month()));
        CmbAno->setEditText(QString::number(d.year()));
    }
    TxtBusqueda->setFocus();
}

QString BusquedaCodigo::fechaDeDia(int Index) const
{
    // The day is padded to two digits and the month is not: 5 March 2024 is written "05/3/2024", a
    // form LeeFecha reads.
    const int dia = OptDia.value(Index) ? OptDia[Index]->text().toInt() : 0;
    return QString::number(dia).rightJustified(2, QLatin1Char('0')) + QStringLiteral("/")
        + QString::number(Nromes(CmbMes->currentText())) + QStringLiteral("/") + CmbAno->currentText().trimmed();
}

void BusquedaCodigo::OptDia_Click(int Index)
{
    if (!m_calendarioArmado || Index < 0 || Index >= OptDia.size()) return;
    TxtBusqueda->setText(fechaDeDia(Index));
    // The click has already toggled the button and setting the text may have redrawn the month, so
    // the day is looked up by its number and marked again.
    Seleccionar(IndCaption(OptDia[Index]->text()));
}

void BusquedaCodigo::OptDia_DblClick(int Index)
{
    if (Index < 0 || Index >= OptDia.size()) return;
    TxtBusqueda->setText(fechaDeDia(Index));
    // The calendar is open at this point, so ObtieneCodigo takes the date just written and closes
    // it.
    ObtieneCodigo(false);
}

// The year goes as text, typed or chosen; ArmarAlmanaque blanks the calendar when it is not a
// number.
void BusquedaCodigo::CmbMesAno_Click() { ArmarAlmanaque(Nromes(CmbMes->currentText()), CmbAno->currentText()); }

// ---- layout -------------------------------------------------------------------------------------

void BusquedaCodigo::Disposicion()
{
    // For a date the layout resizes the control, which brings resizeEvent back here; the flag
    // stops that second round.
    if (m_enDisposicion) return;
    m_enDisposicion = true;
    InicializaAspecto();
    if (IgualRecortado(TagOf(TxtBusqueda), "FECHA")) {
        resize(Calendar->width(), TxtBusqueda->height() + Calendar->height());
        LstBusqueda->hide();
    } else {
        Calendar->hide();
        LstBusqueda->show();
    }
    // Measured after the resize above, in twips like the distances that follow.
    const int W = width() * T, H = height() * T;
    // The box takes the width that the three pictures and 100 twips leave. The add picture's place
    // is kept even while it is hidden, so the others do not move when it appears.
    const int anchoCaja = W - (ImgX->width() * T + imgMas->width() * T + IMGOK->width() * T + 100);
    TxtBusqueda->setGeometry(TxtBusqueda->x(), TxtBusqueda->y(), qMax(0, Px(anchoCaja)), TxtBusqueda->height());
    // From here on each left edge is worked out from the one before, with 10 twips between
    // neighbours.
    const int okLeft = TxtBusqueda->x() * T + TxtBusqueda->width() * T + 10;
    IMGOK->move(Px(okLeft), IMGOK->y());
    const int masLeft = okLeft + IMGOK->width() * T + 10;
    imgMas->move(Px(masLeft), imgMas->y());
    ImgX->move(Px(masLeft + imgMas->width() * T + 10), ImgX->y());
    LstBusqueda->setGeometry(Px(20), Px(TxtBusqueda->y() * T + TxtBusqueda->height() * T + 20), qMax(0, Px(W - 40)), Px(H));
    m_enDisposicion = false;
}

void BusquedaCodigo::ResizeTw(int w, int h)
{
    resize(w / kTwips, h / kTwips);
    try {
        // A resize to the same size sends no event, so the layout is asked for explicitly.
        Disposicion();
    } catch (const std::exception&) {
        // An exception skips the line that lowers the flag at the end of Disposicion; left up, it
        // would block every later layout.
        m_enDisposicion = false;
    }
}

void BusquedaCodigo::resizeEvent(QResizeEvent* ev)
{
    QWidget::resizeEvent(ev);
    try {
        Disposicion();
    } catch (const std::exception&) {
        m_enDisposicion = false;
    }
}

void BusquedaCodigo::focusInEvent(QFocusEvent* ev)
{
    QWidget::focusInEvent(ev);
    TxtBusqueda->setFocus();
}

bool BusquedaCodigo::eventFilter(QObject* obj, QEvent* ev)
{
    const QEvent::Type t = ev->type();
    if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Key preview: Escape anywhere in the control leaves it without a code.
        if (k->key() == Qt::Key_Escape) {
            cancela();
            return true;
        }
        // The main Enter and the keypad's are different keys to Qt and count as one here.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (obj == TxtBusqueda) {
            if (k->key() == Qt::Key_Down) {
                TxtBusqueda_KeyDown(40);
                return true;
            }
            // Keys become the character codes TxtBusqueda_KeyPress expects. Those that write no
            // single character, such as the arrows, give -1 and are left to the box.
            int ascii = enter ? 13 : k->key() == Qt::Key_Backspace ? 8 : (k->text().size() == 1 ? k->text().at(0).unicode() : -1);
            if (ascii < 0) return false;
            // Outside a date the line edit handles its own typing and only Enter is taken from it.
            if (ascii != 13 && !IgualRecortado(TagOf(TxtBusqueda), "FECHA")) return false;
            TxtBusqueda_KeyPress(ascii);
            // Zero means that the handler used the key; returning true then keeps it from the box.
            return ascii == 0;
        }
        if (obj == LstBusqueda && enter) {
            LstBusqueda_DblClick();
            return true;
        }
        // Any object that is not a day button casts to null, which is not in the list, and gives
        // -1.
        const int i = OptDia.indexOf(qobject_cast<QPushButton*>(obj));
        if (i >= 0 && enter) {
            ObtieneCodigo(false);
            return true;
        }
    } else if (t == QEvent::KeyRelease && obj == LstBusqueda) {
        // Taken on release and not consumed, so the list still gets the event.
        if (static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Backspace) LstBusqueda_KeyUp(8);
    } else if (t == QEvent::MouseButtonPress) {
        if (obj == IMGOK) { IMGOK_Click(); return true; }
        if (obj == imgMas) { imgMas_Click(); return true; }
        if (obj == ImgX) { ImgX_Click(); return true; }
        // A click on selected text drops the selection first; the press then goes on to the box,
        // which places the cursor as usual.
        if (obj == TxtBusqueda && TxtBusqueda->hasSelectedText()) TxtBusqueda->setCursorPosition(TxtBusqueda->selectionStart());
    } else if (t == QEvent::MouseButtonDblClick) {
        const int i = OptDia.indexOf(qobject_cast<QPushButton*>(obj));
        if (i >= 0) {
            OptDia_DblClick(i);
            return true;
        }
    } else if (t == QEvent::FocusIn && obj == TxtBusqueda) {
        TxtBusqueda_GotFocus();
    }
    return QWidget::eventFilter(obj, ev);
}
