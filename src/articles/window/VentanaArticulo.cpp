/*
 * Makes the controls both article windows use and handles the behaviour that needs no state
 * object. The crea functions fill public pointers that start as null, with children owned by the
 * window or by the given parent, so they have to run before a refresh or an event filter touches
 * those controls. The first showing of the window leads to Form_Activate. The static helpers turn
 * a grid model into table cells and a key event into a numeric code.
 */
#include "VentanaArticulo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#include "BusquedaCodigo.h"
#include "DB_Dll.h"
#include "KxDbGrid.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "Rt_BusquedaCodigo.h"
#include "UtilVek.h"

VentanaArticuloBase::VentanaArticuloBase(QWidget* parent, const QString& nombre) : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(QStringLiteral("Maestro de Articulos"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
}

ControlArray VentanaArticuloBase::TxtFieldsArreglo() const
{
    ControlArray a;
    for (QLineEdit* t : TxtFields)
        a << t;
    return a;
}

void VentanaArticuloBase::MuestraSinEsperar()
{
    setModal(false);
    show();
}

void VentanaArticuloBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_activado) {
        // Raised before the call, so a second show event arriving while Form_Activate is still
        // running does not start it again. Hiding and showing the window later finds it raised
        // too.
        m_activado = true;
        Form_Activate();
    }
}

QTableWidget* VentanaArticuloBase::NuevaGrilla(const QString& nombre, QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->setObjectName(nombre);
    // Both headers are hidden because LlenaGrilla puts the titles in row 0 of the cells, so a
    // widget row has the same number as its model row.
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setDefaultSectionSize(20);
    return t;
}

void VentanaArticuloBase::LlenaGrilla(QTableWidget* t, const Grilla& g, const QVector<int>& anchos)
{
    t->clear();
    t->setRowCount(g.Rows());
    t->setColumnCount(g.Cols);
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols; ++c) {
            auto* it = new QTableWidgetItem(g.TextMatrix(r, c));
            if (r == 0) {
                it->setBackground(QColor(224, 224, 224));
                QFont f = it->font();
                f.setBold(true);
                it->setFont(f);
            }
            t->setItem(r, c, it);
        }
    // Widths count only when there is one per column. With three, columns 0 and 1 take theirs,
    // never under 30 pixels, and column 2 stretches; a list of another length, such as the empty
    // default, sizes the columns to their texts.
    if (anchos.size() == g.Cols) {
        // The last column fills what is left (a fixed width there would scroll the first away).
        for (int c = 0; c + 1 < g.Cols; ++c)
            t->setColumnWidth(c, qMax(TwipsAPixeles(anchos[c]), 30));
        t->horizontalHeader()->setStretchLastSection(true);
    } else {
        t->resizeColumnsToContents();
        if (g.Cols > 1)
            t->horizontalHeader()->setStretchLastSection(true);
    }
}

void VentanaArticuloBase::ConCursorEspera(const std::function<void()>& regla)
{
    // Qt stacks override cursors, so each set needs exactly one restore: it is done on the failing
    // path too, and the error goes on to the caller.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        regla();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

bool VentanaArticuloBase::EsClasePrecio(const QString& dataField)
{
    const QString d = dataField.trimmed();
    // The length is tested first, which keeps at(6) within the text. " precio7 " passes, being
    // trimmed and compared without regard to case; "PRECIO8" and "PRECIO" do not.
    return d.size() == 7 && d.startsWith(QLatin1String("PRECIO"), Qt::CaseInsensitive) && d.at(6) >= QLatin1Char('1') &&
           d.at(6) <= QLatin1Char('7');
}

int VentanaArticuloBase::CodigoTecla(const QKeyEvent* e, bool conEnter)
{
    if (e->key() == Qt::Key_Escape)
        return 27;
    if (conEnter && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        return 13;
    // Qt numbers F1 to F12 in sequence, so F5 gives 112 + 4 = 116 and F12 gives 123. Modifiers are
    // not looked at: Shift+F5 gives 116 as well.
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12)
        return 112 + (e->key() - Qt::Key_F1);
    return 0;
}

void VentanaArticuloBase::creaBarra(int anchoTwips, bool grupos)
{
    UtilVek1 = new UtilVek(this);
    UtilVek1->setObjectName(QStringLiteral("UtilVek1"));
    UtilVek1->LoadDefaultItems();
    for (const char* k : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        UtilVek1->SetItemVisible(QString::fromLatin1(k), true);
    UtilVek1->SetItemVisible(QStringLiteral("PLANILLA"), false);
    if (grupos) {
        UtilVek1->setGroupBreakAfterTag(QStringLiteral("CERRAR"));
        UtilVek1->setGroupGap(460);
    }
    UtilVek1->AddItem(QStringLiteral("CARGARAPIDA"), QStringLiteral("Carga Rapida"), QStringLiteral("CARGA RAPIDA"));
    UtilVek1->setFixedSize(TwipsAPixeles(anchoTwips), TwipsAPixeles(975));
}

QLabel* VentanaArticuloBase::NuevoTitulo(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("Actualizacion de articulos"), parent);
    QFont f = l->font();
    f.setPointSize(12);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* VentanaArticuloBase::NotaDescargaSinBarra(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("Para descargar una imagen debe tener el codigo de barra"), parent);
    l->setObjectName(QStringLiteral("lblDescargaSinBarra"));
    l->setWordWrap(true);
    return l;
}

void VentanaArticuloBase::AtaNotaDescarga(QLabel* nota, QLineEdit* barra)
{
    // Hidden, not shown, until the barcode is known: a window not yet shown keeps it so.
    const auto ajusta = [nota](const QString& t) { nota->setVisible(t.trimmed().isEmpty()); };
    // textChanged also fires for a text set by code, so a refresh moves the note as typing does.
    // The note is the connection's context, so the lambda is dropped with it and never uses a
    // deleted label.
    QObject::connect(barra, &QLineEdit::textChanged, nota, ajusta);
    ajusta(barra->text());
}

void VentanaArticuloBase::creaSolapas()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setProperty(ControlProp::Tag, QStringLiteral("V_MA_Precios"));
}

QLineEdit* VentanaArticuloBase::nuevoCoeficiente(const QString& nombre, const QString& dataField)
{
    auto* t = new QLineEdit(this);
    t->setObjectName(nombre);
    t->setProperty(ControlProp::DataField, dataField);
    t->setAlignment(Qt::AlignRight);
    // No signal carries the typing to the state: tomaCoeficientes reads the box later, and this
    // filter lets the window see its keys first.
    t->installEventFilter(this);
    return t;
}

void VentanaArticuloBase::creaDescripciones(int cantidad, int anchoMinimo)
{
    for (int i = 0; i < cantidad; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblDesc"));
        l->setMinimumWidth(anchoMinimo);
        lblDesc << l;
    }
}

void VentanaArticuloBase::creaPlanilla(QWidget* parent)
{
    KxDbGrid1 = new KxDbGrid(parent);
    KxDbGrid1->setObjectName(QStringLiteral("KxDbGrid1"));
    KxDbGrid1->setPrimaryKey(QStringLiteral("ID"));
    KxDbGrid1->setPagesize(4000);
    KxDbGrid1->setVisible(false);
    // Runs on each loaded page. The pattern must match the whole name: "Precio8" is formatted,
    // "precio9" and "costo final" are not.
    connect(KxDbGrid1, &KxDbGrid::PaginaCargada, this, [this](int*) {
        KxDbGrid1->FormateaImportes([](const QString& t) {
            static const QRegularExpression importe(QStringLiteral("^(costo|impuestos|precio[1-8])$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            return importe.match(t).hasMatch();
        });
    });
}

void VentanaArticuloBase::creaBarraEstado()
{
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
}

BusquedaCodigo* VentanaArticuloBase::nuevaBusqueda(const QString& nombre)
{
    auto* b = new BusquedaCodigo(this);
    b->setObjectName(nombre);
    b->hide();
    b->installEventFilter(this);
    return b;
}

void VentanaArticuloBase::creaEditores()
{
    // Each pair holds the address of a member pointer, so the loop fills the three members
    // themselves; conectaGrillas reads them and so comes later.
    for (auto [editor, nombre] :
         {std::pair{&TxtEdit2, "TxtEdit2"}, std::pair{&txtEdit3, "txtEdit3"}, std::pair{&txtEdit, "txtEdit"}}) {
        *editor = new QLineEdit(this);
        (*editor)->setObjectName(QString::fromLatin1(nombre));
    }
}

void VentanaArticuloBase::MuestraBusqueda(BusquedaCodigo* b, QLineEdit* campo, const QKeyEvent* k)
{
    // An exception thrown in here goes no further: the key release then simply brings up no
    // search.
    try {
        b->setGConnString(ModGlobal::gDB().gConnString);
        b->Buscar = campo->text();
        Rt_BusquedaCodigo::MostrarBusquedaCodigo(b, campo, Rt_BusquedaCodigo::TeclaVirtual(k->key(), k->modifiers()),
                                                 QStringLiteral("0"));
    } catch (...) {
    }
}

void VentanaArticuloBase::aplicaEstilo()
{
    try {
        ModEstilos::AplicarEstilo(this);
    } catch (...) {
    }
}
