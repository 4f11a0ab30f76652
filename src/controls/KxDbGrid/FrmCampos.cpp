/*
 * Lets the user tick and order the columns of a grid in a frameless dialog. The choice travels
 * through shared strings: Form_Load turns gCampos, gCamposSel, gOrdinalSel and gCamposCheck into
 * list entries, so they must be set before it runs, and the apply handlers write the new choice
 * back and accept. The last column is a key that is held apart in m_columnaClave and added again
 * on applying. Cancelling leaves the strings alone and sets Cancelar. MostrarModal runs the dialog
 * or hands it to an installed hook.
 */
#include "FrmCampos.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "KxFlexGrid.h"
#include "ModEstilos.h"

namespace {

// One hook shared by all dialogs, created on first use, so it can be set even during static
// initialisation. Empty means that the dialog runs normally.
FrmCampos::Mostrar& HookMostrar()
{
    static FrmCampos::Mostrar hook;
    return hook;
}

QRect Tw(int x, int y, int w, int h)
{
    return QRect(KxFlexGrid::Pixeles(x), KxFlexGrid::Pixeles(y), KxFlexGrid::Pixeles(w), KxFlexGrid::Pixeles(h));
}

// Brackets are removed wherever they stand, then the outer blanks: " [Codigo]" gives "Codigo".
QString SinCorchetes(QString t)
{
    t.remove(u'[');
    t.remove(u']');
    return t.trimmed();
}

} // namespace

// Returns the earlier hook so that the caller can put it back; it has to be moved out before the
// new one overwrites it.
FrmCampos::Mostrar FrmCampos::SetMostrar(Mostrar hook)
{
    Mostrar previo = std::move(HookMostrar());
    HookMostrar() = std::move(hook);
    return previo;
}

FrmCampos::FrmCampos(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmCampos"));
    // The width of 3645 is what hides the second set of controls, whose x positions start at 4200.
    setFixedSize(KxFlexGrid::Pixeles(3645), KxFlexGrid::Pixeles(6420));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    Label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Tw(75, 60, 3360, 390));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setItalic(true);
    Label1->setFont(f);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(Tw(3225, 0, 210, 210));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    ImgCancelar = new QToolButton(this);
    ImgCancelar->setObjectName(QStringLiteral("ImgCancelar"));
    ImgCancelar->setGeometry(Tw(3210, 0, 240, 240));
    ImgCancelar->setText(QStringLiteral("×"));
    ImgCancelar->setToolTip(QStringLiteral("Cerrar"));
    ImgCancelar->setAutoRaise(true);
    // Entering and leaving the button is seen through eventFilter, which colours Shape1 behind it.
    ImgCancelar->installEventFilter(this);
    resaltaCierre(false);

    LstLista = new QListWidget(this);
    LstLista->setObjectName(QStringLiteral("LstLista"));
    LstLista->setGeometry(Tw(120, 600, 3375, 5295));
    ImgSube = new QToolButton(this);
    ImgSube->setObjectName(QStringLiteral("ImgSube"));
    ImgSube->setGeometry(Tw(120, 6000, 240, 240));
    ImgSube->setArrowType(Qt::UpArrow);
    ImgSube->setAutoRaise(true);
    ImgBaja = new QToolButton(this);
    ImgBaja->setObjectName(QStringLiteral("ImgBaja"));
    ImgBaja->setGeometry(Tw(405, 6000, 240, 240));
    ImgBaja->setArrowType(Qt::DownArrow);
    ImgBaja->setAutoRaise(true);
    CmdAll = new QPushButton(QStringLiteral("Todos"), this);
    CmdAll->setObjectName(QStringLiteral("CmdAll"));
    CmdAll->setGeometry(Tw(720, 5940, 975, 315));
    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setObjectName(QStringLiteral("CmdAplica"));
    CmdAplica->setGeometry(Tw(1800, 5940, 1575, 315));

    // The second set, placed outside the visible area as the dialog always had it.
    LstCampos = new QListWidget(this);
    LstCampos->setObjectName(QStringLiteral("LstCampos"));
    // Several rows must be selectable here: cmdAplicar_Click reads the selection, not ticks, and
    // cmdTodos_Click selects every row.
    LstCampos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstCampos->setGeometry(Tw(4200, 240, 3390, 2205));
    cmdTodos = new QPushButton(QStringLiteral("&Todas"), this);
    cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
    cmdTodos->setGeometry(Tw(4320, 2520, 960, 315));
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar Seleccón"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    cmdAplicar->setGeometry(Tw(5400, 2520, 1710, 315));
    ImgSubir = new QToolButton(this);
    ImgSubir->setObjectName(QStringLiteral("ImgSubir"));
    ImgSubir->setGeometry(Tw(5640, 2925, 180, 180));
    ImgBajar = new QToolButton(this);
    ImgBajar->setObjectName(QStringLiteral("ImgBajar"));
    ImgBajar->setGeometry(Tw(5925, 2925, 180, 180));

    connect(ImgSube, &QToolButton::clicked, this, &FrmCampos::ImgSube_Click);
    connect(ImgBaja, &QToolButton::clicked, this, &FrmCampos::ImgBaja_Click);
    connect(CmdAplica, &QPushButton::clicked, this, &FrmCampos::CmdAplica_Click);
    connect(CmdAll, &QPushButton::clicked, this, &FrmCampos::CmdAll_Click);
    connect(ImgCancelar, &QToolButton::clicked, this, &FrmCampos::ImgCancelar_Click);
    connect(cmdAplicar, &QPushButton::clicked, this, &FrmCampos::cmdAplicar_Click);
    connect(cmdTodos, &QPushButton::clicked, this, &FrmCampos::cmdTodos_Click);
    // The hidden twins move on the press and again on the click.
    connect(ImgSubir, &QToolButton::pressed, this, &FrmCampos::ImgSubir_Click);
    connect(ImgSubir, &QToolButton::clicked, this, &FrmCampos::ImgSubir_Click);
    connect(ImgBajar, &QToolButton::pressed, this, &FrmCampos::ImgBajar_Click);
    connect(ImgBajar, &QToolButton::clicked, this, &FrmCampos::ImgBajar_Click);
}

void FrmCampos::agrega(const QString& texto, bool marcado)
{
    auto* it = new QListWidgetItem(texto, LstLista);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

// With gCampos "[A]|[B]|[C]|[ID]|", gCamposSel "[A], [C], [ID]" and gOrdinalSel "1|3|", the two
// positions take A and C, ticked, and leave "[ID]" in C. The second pass adds B and then ID,
// unticked, and the end takes ID off as the key. The list shows A, C, B.
void FrmCampos::Form_Load()
{
    Cancelar = false;
    LstLista->clear();
    QString O = gOrdinalSel;
    QString C = gCamposSel;
    // The previous choice first, ticked, in its order: as many of its columns as positions were kept.
    if (!C.trimmed().isEmpty()) {
        while (!O.trimmed().isEmpty() && !C.trimmed().isEmpty()) {
            const int k = C.indexOf(u',');
            agrega(SinCorchetes(k < 0 ? C : C.left(k)), true);
            const int b = O.indexOf(u'|');
            O = b < 0 ? QString() : O.mid(b + 1);
            C = k < 0 ? QString() : C.mid(k + 1);
        }
    }
    if (gOrdinalSel.trimmed().isEmpty() && !gCamposSel.trimmed().isEmpty()) {
        // Without kept positions the choice is read as separated by "|", and the piece after the
        // last "|" is not used: "A|B|" adds A and B.
        const QStringList partes = gCamposSel.split(u'|');
        for (int i = 0; i + 1 < partes.size(); ++i)
            agrega(SinCorchetes(partes[i]), true);
    }
    // The other columns, unticked; the key column comes back when the previous choice ends with it.
    QString w = gCampos;
    // Each name must be closed by "|", as text after the last one is not read. The test below is a
    // substring match; with brackets, "[Cod]" is not found inside "[Codigo]".
    for (int k = w.indexOf(u'|'); k >= 0; k = w.indexOf(u'|')) {
        const QString P = w.left(k);
        w = w.mid(k + 1);
        if (P.trimmed().isEmpty()) continue;
        if (!gCamposSel.contains(P) || P.trimmed() == C.trimmed()) agrega(SinCorchetes(P), false);
    }
    // Adds ticks and takes none away. At least two names are needed; a single one changes nothing.
    if (!gCamposCheck.isEmpty()) {
        QString t = gCamposCheck;
        t.remove(u'[');
        t.remove(u']');
        const QStringList captions = t.split(u',');
        if (captions.size() >= 2)
            for (int i = 0; i < LstLista->count(); ++i)
                if (captions.contains(LstLista->item(i)->text().trimmed())) LstLista->item(i)->setCheckState(Qt::Checked);
    }
    // The last entry is the key column: never offered.
    if (LstLista->count() > 0) {
        QListWidgetItem* u = LstLista->takeItem(LstLista->count() - 1);
        m_columnaClave = u->text();
        // takeItem hands the entry over to the caller, so it has to be deleted here.
        delete u;
    }
    ModEstilos::AplicarEstilo(this, true);
}

// Moves one entry by removing it and inserting a copy of its text; a position outside the list
// does nothing.
void FrmCampos::mueve(int desde, int hacia, bool seleccionar)
{
    if (desde < 0 || hacia < 0 || desde >= LstLista->count() || hacia >= LstLista->count()) return;
    // A moved entry is a new one: it arrives unticked.
    const QString texto = LstLista->item(desde)->text();
    delete LstLista->takeItem(desde);
    auto* it = new QListWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // The target counts in the list after the removal. Moving row 1 to 2 in A, B, C leaves A, C,
    // and inserting at 2 gives A, C, B.
    LstLista->insertItem(hacia, it);
    if (seleccionar) LstLista->setCurrentRow(hacia);
}

void FrmCampos::ImgSube_Click()
{
    // The current row is -1 when there is none, so the test below covers that case as well as the
    // top row.
    const int s = LstLista->currentRow();
    if (s > 0) mueve(s, s - 1, true);
}

void FrmCampos::ImgBaja_Click()
{
    const int s = LstLista->currentRow();
    if (s >= 0 && s < LstLista->count() - 1) mueve(s, s + 1, true);
}

void FrmCampos::ImgSubir_Click()
{
    const int s = LstLista->currentRow();
    if (s > 0) mueve(s, s - 1, true);
}

void FrmCampos::ImgBajar_Click()
{
    const int s = LstLista->currentRow();
    // Unlike ImgBaja_Click, this does not ask mueve to make the moved entry current.
    if (s >= 0 && s < LstLista->count() - 1) mueve(s, s + 1, false);
}

// With A and C ticked in A, B, C and the key ID, gCamposSel becomes "[A], [C], [ID]", gOrdinalSel
// "1|3|" and gCamposOrden "[A], [B], [C], [ID]". Positions count from 1 in the order shown.
void FrmCampos::CmdAplica_Click()
{
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    gCamposOrden.clear();
    for (int i = 1; i <= LstLista->count(); ++i) {
        const QListWidgetItem* it = LstLista->item(i - 1);
        const QString b = u'[' + it->text() + u']';
        if (it->checkState() == Qt::Checked) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + b;
            gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(i);
        }
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + b;
    }
    // The key follows just when something is ticked, so an empty gCamposSel means no choice. It
    // gets no position of its own, which is how Form_Load finds it left over.
    if (!gCamposSel.trimmed().isEmpty()) gCamposSel += QStringLiteral(", [") + m_columnaClave + u']';
    gCamposOrden += (gCamposOrden.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + m_columnaClave + u']';
    if (!gOrdinalSel.isEmpty()) gOrdinalSel += u'|';
    accept();
}

// Ticks everything and applies at once, which also closes the dialog.
void FrmCampos::CmdAll_Click()
{
    for (int i = 0; i < LstLista->count(); ++i)
        LstLista->item(i)->setCheckState(Qt::Checked);
    CmdAplica_Click();
}

void FrmCampos::ImgCancelar_Click()
{
    Cancelar = true;
    reject();
}

// Takes the selected rows of LstCampos. Positions count from 0 here, not from 1 as in
// CmdAplica_Click, and gCamposOrden stays empty.
void FrmCampos::cmdAplicar_Click()
{
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    gCamposOrden.clear();
    for (int i = 0; i < LstCampos->count(); ++i) {
        const QListWidgetItem* it = LstCampos->item(i);
        if (!it->isSelected()) continue;
        gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + u'[' + it->text() + u']';
        gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(i);
    }
    if (!gCamposSel.trimmed().isEmpty()) gCamposSel += QStringLiteral(", [") + m_columnaClave + u']';
    if (!gOrdinalSel.isEmpty()) gOrdinalSel += u'|';
    accept();
}

void FrmCampos::cmdTodos_Click()
{
    LstCampos->selectAll();
    cmdAplicar_Click();
}

// The colour shows because the constructor turned on Shape1's automatic background fill.
void FrmCampos::resaltaCierre(bool on)
{
    QPalette p = Shape1->palette();
    p.setColor(QPalette::Window, on ? QColor(200, 200, 200) : Qt::white);
    Shape1->setPalette(p);
}

bool FrmCampos::eventFilter(QObject* o, QEvent* e)
{
    if (o == ImgCancelar) {
        if (e->type() == QEvent::Enter) resaltaCierre(true);
        else if (e->type() == QEvent::Leave) resaltaCierre(false);
    }
    // The event is passed on rather than swallowed, so the button still gets its own hover
    // handling.
    return QDialog::eventFilter(o, e);
}

// A hook replaces exec entirely and has to drive the dialog itself. Nothing is returned either
// way; the outcome is read from Cancelar and the shared strings.
void FrmCampos::MostrarModal()
{
    if (HookMostrar()) {
        HookMostrar()(*this);
        return;
    }
    exec();
}
