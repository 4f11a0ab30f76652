/*
 * Shows the purchase and sale price lists of one article in two grids and lets the operator change
 * costs, prices and margins in place. Abre builds the dialog, and Form_Load fills the grids before
 * it is shown. A key or double click in a grid lays a line editor over the cell; an accepted key
 * then runs CampoValida, UpdateaCampo and EditKeyCode in that order. Changes are queued in
 * m_pendientes, the typed value first and the price or margin derived from it next, and Graba
 * writes the queue in one transaction. While the price draft is in use, sale changes are staged
 * there instead of reaching the live lists.
 */
#include "FrmPEA_Precios.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>

#include <algorithm>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "KxTeclas.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ValorNumerico.h"
#include "Operator.h"
#include "ProgramError.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/rules/ListasDelGrupo.h"
#include "articles/rules/ModBorrador.h"
#include "articles/rules/PrecioArticulo.h"
#include "replication/ModGruposEmp.h"

namespace {

DB_Dll& Db() { return ModGlobal::gDB(); }
ExtUtil& Util() { return gExtUtil(); }
// Window geometry is written in twips and converted here; Tw goes the other way, for column widths
// and the distance the splitter was dragged.
int Px(int twips) { return KxFlexGrid::Pixeles(twips); }
int Tw(int px) { return KxFlexGrid::Twips(px); }

// Grid layout shared by both grids: 0 row number, 1 list or group name, 2 cost, 3 to 10 price
// classes 1 to 8, 11 margin, 12 policy, 13 row key. Price class n therefore sits in column n + 2.
// The order follows the SELECT built in select(), so the two have to change together.
constexpr int kColCosto = 2;
constexpr int kColUtilidad = 11;
constexpr int kColPolitica = 12;
constexpr int kColumnas = 14;

// Runs one step with errors ignored.
template <class F> void Ignorando(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

} // namespace

// ---- opening ------------------------------------------------------------------------------------------

FrmPEA_Precios::Origen FrmPEA_Precios::DesdePlanilla(const KxFlexGrid& Grilla, const std::array<QString, 8>& Clases)
{
    // Finds a column by its caption in row 0, ignoring case. A caption that is not there gives -1,
    // and the matching field of the result stays empty.
    auto columna = [&](const QString& titulo) {
        for (int c = 0; c < Grilla.Cols(); ++c)
            if (Grilla.TextMatrix(0, c).compare(titulo, Qt::CaseInsensitive) == 0) return c;
        return -1;
    };
    Origen o;
    const int r = Grilla.Row();
    const int ci = columna(QStringLiteral("IdArticulo"));
    const int cd = columna(QStringLiteral("Descripcion"));
    if (ci >= 0) o.IdArticulo = Grilla.TextMatrix(r, ci);
    if (cd >= 0) o.Descripcion = Grilla.TextMatrix(r, cd);
    o.NOM_PCLASE = Clases;
    return o;
}

void FrmPEA_Precios::Abre(const Origen& origen, QWidget* parent)
{
    // The dialog lives on the stack and runs modally. Form_Load has to come before exec, because
    // it returns false for an article without price rows and the window is then not run at all.
    FrmPEA_Precios f(origen, parent);
    if (!f.Form_Load()) return;
    f.exec();
}

FrmPEA_Precios::FrmPEA_Precios(const Origen& origen, QWidget* parent) : QDialog(parent), m_origen(origen)
{
    setObjectName(QStringLiteral("FrmPEA_Precios"));
    setWindowTitle(QStringLiteral("Precios"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(10095), Px(4710));

    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    // Positions are in twips. The label paints its own background, so it reads as a title bar
    // above its grid.
    auto etiqueta = [&](const QString& nombre, const QString& texto, int x, int y) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nombre);
        l->setFont(negrita);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Dark));
        l->setPalette(p);
        l->setGeometry(Px(x), Px(y), Px(10125), Px(240));
        return l;
    };
    lblCompras = etiqueta(QStringLiteral("lblCompras"), QStringLiteral("   Listas de Precios de Compras"), 0, 0);
    MSFlexGrid1 = new KxFlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(Px(-15), Px(210), Px(10110), Px(2070));
    PicNivel = new QFrame(this);
    PicNivel->setObjectName(QStringLiteral("PicNivel"));
    PicNivel->setAutoFillBackground(true);
    PicNivel->setCursor(Qt::SizeVerCursor);
    PicNivel->setGeometry(0, Px(2310), Px(10080), Px(90));
    {
        QPalette p = PicNivel->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Button));
        PicNivel->setPalette(p);
    }
    // The splitter is a plain frame without mouse signals of its own, so the dialog watches its
    // events and handles the drag in eventFilter.
    PicNivel->installEventFilter(this);
    lblVentas = etiqueta(QStringLiteral("lblVentas"), QStringLiteral("   Listas de Precios de Ventas"), 45, 2430);
    MSFlexGrid2 = new KxFlexGrid(this);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->setGeometry(0, Px(2700), Px(10110), Px(2025));
    for (KxFlexGrid* g : {MSFlexGrid1, MSFlexGrid2}) {
        g->setRows(2);
        g->setCols(2);
        g->setFixedRows(1);
        g->setFixedCols(1);
    }
    // The editors are children of the dialog, not of the grids, and start hidden; MsflexGridEdt
    // gives them the size of the cell. Their object names matter: grillaDe tells the purchase
    // editor from the sale one by the name txtEditC.
    auto editor = [&](const QString& nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setFrame(false);
        e->resize(Px(720), Px(285));
        e->hide();
        return e;
    };
    txtEditC = editor(QStringLiteral("txtEditC"));
    txtEditV = editor(QStringLiteral("txtEditV"));
    conecta(MSFlexGrid1, txtEditC);
    conecta(MSFlexGrid2, txtEditV);
}

// The first column is NOMBRE for lists and GRUPO for groups, under the same alias, so both kinds
// of row fit one grid. ID comes last because the rest of the code reads the row key from the last
// column.
QString FrmPEA_Precios::select(const QString& primera) const
{
    // The class columns take their captions in the grid's header, not as aliases of the
    // statement: a caption is configuration text and never becomes part of the SQL.
    return QStringLiteral("SELECT ") + primera +
           QStringLiteral(" AS [LISTA O GRUPO], COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, "
                          "PRECIO8, UTILIDAD, POLITICAPRECIOS, ID FROM V_MA_PRECIOS");
}

// Rows that belong to no group, whether GRUPO is null or empty. SentenciaGrupos takes the exact
// complement, so a price row is shown by one of the two queries and not by both.
QString FrmPEA_Precios::SentenciaListas(const QString& tipo) const
{
    return select(QStringLiteral("NOMBRE")) + QStringLiteral(" WHERE IDARTICULO = ") + Q(m_origen.IdArticulo) +
           QStringLiteral(" AND (GRUPO IS NULL OR GRUPO = '') AND TIPOLISTA = ") + Q(tipo);
}

QString FrmPEA_Precios::SentenciaGrupos(const QString& tipo) const
{
    return select(QStringLiteral("GRUPO")) + QStringLiteral(" WHERE IDARTICULO = ") + Q(m_origen.IdArticulo) +
           QStringLiteral(" AND NOT (GRUPO IS NULL OR GRUPO = '') AND TIPOLISTA = ") + Q(tipo) +
           // The rows of one group together, so that each group makes one row of the grid.
           QStringLiteral(" ORDER BY GRUPO, ID");
}

// Returns false when there is nothing to show. The steps are guarded one by one, so a failure in
// one grid does not keep the other from loading.
bool FrmPEA_Precios::Form_Load()
{
    Ignorando([&] {
        setWindowTitle(QStringLiteral(" Precios para el artículo:    ") + m_origen.IdArticulo.trimmed() +
                       QStringLiteral(" - ") + m_origen.Descripcion);
    });
    const std::pair<KxFlexGrid*, QString> grillas[] = {{MSFlexGrid1, QStringLiteral("C")}, {MSFlexGrid2, QStringLiteral("V")}};
    // The order matters within a grid: CargaListas sets HayListas, which AgregaGrupos reads to
    // know whether it has to build the header, and the widths are measured once the texts are in
    // place. HayListas is reused for the second grid.
    for (const auto& [g, tipo] : grillas) {
        Ignorando([&] { CargaListas(g, SentenciaListas(tipo)); });
        Ignorando([&] { AgregaGrupos(g, SentenciaGrupos(tipo)); });
        Ignorando([&] { AjustaAnchos(g); });
        Ignorando([&] { NumeraFilas(g); });
    }
    // One row means the header alone. This relies on AgregaGrupos cutting the grid down to one row
    // when neither lists nor groups were found.
    if (MSFlexGrid1->Rows() > 1) {
        MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    } else if (MSFlexGrid2->Rows() > 1) {
        MSFlexGrid2->setFocus(Qt::OtherFocusReason);
    } else {
        MsgBox(QStringLiteral("El artículo seleccionado no integra ninguna lista de precios."), MsgBoxStyle::Information,
               QStringLiteral("Aviso al Usuario"));
        close();
        return false;
    }
    Ignorando([&] { ModEstilos::AplicarEstilo(this, true, -1); });
    return true;
}

void FrmPEA_Precios::CargaListas(KxFlexGrid* grid, const QString& sql)
{
    // Cleared before the query and set again after the captions are in place, so a query or load
    // that fails counts as no lists and AgregaGrupos builds the header itself.
    HayListas = false;
    Ignorando([&] { grid->Clear(); });
    RecordsetPtr rs;
    Ignorando([&] { Db().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); });
    Ignorando([&] {
        if (rs && rs->isOpen() && !rs->eof()) {
            grid->CargarRecordset(*rs);
            // The configured class names replace PRECIO1 to PRECIO8 in the header. These captions
            // are more than display: TextPropiedades copies them into the editor, and the edit
            // rules and writes find the price class by them.
            for (int n = 1; n <= 8; ++n) grid->setTextMatrix(0, n + 2, m_origen.NOM_PCLASE[n - 1]);
            HayListas = true;
        }
    });
    Db().CierraRecordset(rs);
}

// Builds the header by hand for an article that has groups but no single lists. The 13 titles fill
// columns 1 to 13, and the second row is left blank for AgregaGrupos to fill first.
void FrmPEA_Precios::PreparaEncabezados(KxFlexGrid* grid)
{
    grid->Clear();
    grid->setCols(kColumnas);
    grid->setRows(2);
    QStringList titulos{QStringLiteral("LISTA O GRUPO"), QStringLiteral("COSTO")};
    for (const QString& c : m_origen.NOM_PCLASE) titulos << c;
    titulos << QStringLiteral("UTILIDAD") << QStringLiteral("POLITICAPRECIOS") << QStringLiteral("ID");
    for (int c = 1; c < kColumnas; ++c) grid->setTextMatrix(0, c, titulos[c - 1]);
}

// Adds one row per group in one of two ways. With lists loaded, a row is appended before it is
// filled. Without them the blank last row is filled, a new blank one is added after it, and the
// spare one is removed at the end. With groups A, A, B and no lists the row count goes 2, 3, 4 and
// ends at 3: the header, A and B.
void FrmPEA_Precios::AgregaGrupos(KxFlexGrid* grid, const QString& sql)
{
    if (!HayListas) Ignorando([&] { PreparaEncabezados(grid); });
    RecordsetPtr rs;
    Ignorando([&] { Db().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); });
    if (!rs || !rs->isOpen() || rs->eof()) {
        Db().CierraRecordset(rs);
        // Neither lists nor groups: the header row alone, so that the grid counts as empty.
        if (!HayListas) Ignorando([&] { grid->setRows(1); });
        return;
    }
    auto valor = [&](const QString& campo) { return Util().ValorCampoTexto(rs->field(campo)); };
    QString anterior;
    for (; !rs->eof(); rs->moveNext()) {
        Ignorando([&] {
            const QString grupo = valor(QStringLiteral("lista o grupo"));
            // Leaves the lambda, not the loop, so a further row of the same group is skipped and
            // reading goes on. Comparing with the previous name is enough because the query sorts
            // by group; the figures shown are those of the group's lowest ID.
            if (grupo.compare(anterior, Qt::CaseInsensitive) == 0 && !anterior.isEmpty()) return;
            if (HayListas) grid->setRows(grid->Rows() + 1);
            const int r = grid->Rows() - 1;
            grid->setTextMatrix(r, 1, grupo);
            grid->setTextMatrix(r, kColCosto, valor(QStringLiteral("Costo")));
            for (int n = 1; n <= 8; ++n) grid->setTextMatrix(r, n + 2, valor(QStringLiteral("PRECIO%1").arg(n)));
            grid->setTextMatrix(r, kColUtilidad, valor(QStringLiteral("Utilidad")));
            grid->setTextMatrix(r, kColPolitica, valor(QStringLiteral("PoliticaPrecios")));
            // Takes the place of the ID as row key. Code that finds "G" here addresses the rows by
            // group name, article and list type instead of by ID.
            grid->setTextMatrix(r, 13, QStringLiteral("G"));
            if (!HayListas) grid->setRows(grid->Rows() + 1);
            anterior = grupo;
        });
    }
    if (!HayListas) Ignorando([&] { grid->setRows(grid->Rows() - 1); });
    Db().CierraRecordset(rs);
}

// Width in twips of the given number of letters X in the dialog's font.
int FrmPEA_Precios::textoAncho(int letras) const
{
    return Tw(fontMetrics().horizontalAdvance(QString(letras, QLatin1Char('X'))));
}

void FrmPEA_Precios::AjustaAnchos(KxFlexGrid* grid)
{
    for (int c = 1; c < grid->Cols(); ++c) {
        int n = 0;
        for (int r = 0; r < grid->Rows(); ++r) n = std::max(n, int(grid->TextMatrix(r, c).size()));
        // Widths follow the longest text of the column, header included. Below 20 letters 500
        // twips are added, from 20 on 500 are taken off: 19 letters get the width of 19 X plus
        // 500, 20 letters that of 20 X minus 500.
        grid->setColWidth(c, n < 20 ? textoAncho(n) + 500 : textoAncho(n) - 500);
    }
    // The key column is hidden by a width of 0 rather than removed, since edits, writes and
    // refreshes still read the ID or "G" from it.
    grid->setColWidth(grid->Cols() - 1, 0);
}

void FrmPEA_Precios::NumeraFilas(KxFlexGrid* grid)
{
    for (int r = 1; r < grid->Rows(); ++r) grid->setTextMatrix(r, 0, QString::number(r));
    // Room for the digits of the row count plus two letters: with 12 rows, "12" has two digits and
    // the column is four X wide.
    grid->setColWidth(0, textoAncho(int(QString::number(grid->Rows()).size()) + 2));
}

// ---- window events ---------------------------------------------------------------------------------------

void FrmPEA_Precios::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int ancho = width();
    // Only widths follow the window here; the heights are shared out by the splitter in
    // PicNivel_MouseUp.
    for (QWidget* w : {static_cast<QWidget*>(lblCompras), static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(MSFlexGrid2)})
        if (w) w->resize(ancho - Px(100), w->height());
    if (lblVentas) lblVentas->resize(ancho - Px(11), lblVentas->height());
}

// Pressing only darkens the bar. The grids stay where they are until PicNivel_MouseUp gets the
// distance.
void FrmPEA_Precios::PicNivel_MouseDown()
{
    ArrastrandoNivel = true;
    QPalette p = PicNivel->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Mid));
    PicNivel->setPalette(p);
}

void FrmPEA_Precios::PicNivel_MouseUp(int Y)
{
    // The whole move happens at the release; a size a control refuses is skipped.
    const int dy = Px(Y);
    // The order of the three moves matters, as the label is placed from the grid's new top and the
    // bar from the label's. With dy = 20 the lower grid starts 20 pixels further down and loses 20
    // of height, so its bottom edge stays put, while the upper grid grows by 20.
    Ignorando([&] { MSFlexGrid2->move(MSFlexGrid2->x(), MSFlexGrid2->y() + dy); });
    Ignorando([&] { lblVentas->move(lblVentas->x(), MSFlexGrid2->y() - lblVentas->height()); });
    Ignorando([&] { PicNivel->move(PicNivel->x(), lblVentas->y() - Px(100)); });
    Ignorando([&] {
        // A drag longer than the grid is high would give a negative height, so the height is then
        // left as it was.
        if (MSFlexGrid2->height() - dy >= 0) MSFlexGrid2->resize(MSFlexGrid2->width(), MSFlexGrid2->height() - dy);
    });
    Ignorando([&] {
        if (MSFlexGrid1->height() + dy >= 0) MSFlexGrid1->resize(MSFlexGrid1->width(), MSFlexGrid1->height() + dy);
    });
    ArrastrandoNivel = false;
    QPalette p = PicNivel->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    PicNivel->setPalette(p);
}

void FrmPEA_Precios::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Pairs an editor with its grid by object name; anything but txtEditC, a null pointer included,
// gives the sale grid. editorDe is the way back.
KxFlexGrid* FrmPEA_Precios::grillaDe(const QLineEdit* edt) const
{
    return edt && edt->objectName() == QLatin1String("txtEditC") ? MSFlexGrid1 : MSFlexGrid2;
}

// The grid is named MSFlexGrid1, with another casing than the text here, so the comparison has to
// ignore case.
QLineEdit* FrmPEA_Precios::editorDe(const KxFlexGrid* grid) const
{
    return grid && grid->objectName().compare(QLatin1String("MsFlexGrid1"), Qt::CaseInsensitive) == 0 ? txtEditC : txtEditV;
}

// The editor carries the caption of the column it stands for in a dynamic property. ColEdit,
// CampoValida and UpdateaCampo go by this caption and not by the column number, so it must be set
// before they are called.
QString FrmPEA_Precios::DataField(const QLineEdit* Texto) { return Texto ? Texto->property("DataField").toString() : QString(); }

void FrmPEA_Precios::SetDataField(QLineEdit* Texto, const QString& nombre)
{
    if (Texto) Texto->setProperty("DataField", nombre);
}

void FrmPEA_Precios::TextPropiedades(QLineEdit* Texto, int Columna)
{
    SetDataField(Texto, grillaDe(Texto)->TextMatrix(0, Columna));
}

void FrmPEA_Precios::dejaCelda(KxFlexGrid* grid, QLineEdit* edt)
{
    // The cell shows the editor's text; nothing is written here. A text the operator was told is
    // refused is dropped: the cell keeps its value.
    if (edt->isHidden()) return;
    // The comparison is with the refused text itself, so once the operator types something else
    // the new text reaches the cell. A null m_rechazado stands for no refusal, which is why it is
    // reset to QString() afterwards.
    if (m_rechazado.isNull() || edt->text() != m_rechazado) grid->setTextMatrix(grid->Row(), grid->Col(), edt->text());
    m_rechazado = QString();
    edt->hide();
}

void FrmPEA_Precios::conecta(KxFlexGrid* grid, QLineEdit* edt)
{
    // Keeps EditorActivo and the editor's column caption in step with the grid's current column,
    // so a following edit is judged and written under the right column.
    auto activa = [this, grid, edt] {
        EditorActivo = edt;
        TextPropiedades(edt, grid->Col());
    };
    connect(grid, &KxFlexGrid::Click, this, activa);
    connect(grid, &KxFlexGrid::EnterCell, this, activa);
    connect(grid, &KxFlexGrid::KeyDown, this, [this, grid, edt, activa](int* KeyCode, int*) {
        if (*KeyCode == 27) {
            grid->ConsumirTecla();
            close();
            return;
        }
        activa();
    });
    // dejaCelda writes into the grid's current row and column, so this depends on the signal
    // arriving while the grid still stands on the cell being left.
    connect(grid, &KxFlexGrid::LeaveCell, this, [this, grid, edt] { dejaCelda(grid, edt); });
    // Covers the return from the editor: when focus comes back to the grid, an editor that is
    // still visible hands its text to the cell and is hidden.
    connect(grid, &KxFlexGrid::GotFocus, this, [this, grid, edt, activa] {
        activa();
        dejaCelda(grid, edt);
    });
    // A double click passes 32 without the Tecleada flag, which opens the editor on the existing
    // value; a space that was really typed comes through KeyPress with the flag set and is treated
    // as text.
    connect(grid, &KxFlexGrid::DblClick, this, [this, grid, edt] { MsflexGridEdt(grid, edt, 32); });
    connect(grid, &KxFlexGrid::KeyPress, this, [this, grid, edt](int* KeyAscii) {
        if (*KeyAscii == 27) return;
        MsflexGridEdt(grid, edt, *KeyAscii, true);
    });
    edt->installEventFilter(this);
}

bool FrmPEA_Precios::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == PicNivel) {
        if (ev->type() == QEvent::MouseButtonPress) {
            PicNivel_MouseDown();
        } else if (ev->type() == QEvent::MouseButtonRelease) {
            // The event gives the position in pixels from the top of the bar, while
            // PicNivel_MouseUp expects twips. Returning false below lets the bar receive its mouse
            // events as usual.
            PicNivel_MouseUp(Tw(int(static_cast<QMouseEvent*>(ev)->position().y())));
        }
        return false;
    }
    auto* edt = qobject_cast<QLineEdit*>(obj);
    if (edt && (edt == txtEditC || edt == txtEditV)) {
        if (ev->type() == QEvent::FocusIn) {
            TextPropiedades(edt, grillaDe(edt)->Col());
            EditorActivo = edt;
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            // The window sees every key first: Escape closes it, the editor's text dropped.
            if (ke->key() == Qt::Key_Escape) {
                // Hidden before closing, because dejaCelda does nothing for a hidden editor;
                // otherwise a focus change during the close could still put the text into the
                // cell.
                edt->hide();
                close();
                return true;
            }
            // One Qt key event is split into the two steps the handlers expect: first the key
            // code, which may accept the edit and move on, then the character, which may be
            // refused or replaced.
            const int k = KxTeclas::CodigoTecla(ke);
            if (k) txtEdit_KeyDown(edt, k);
            int a = KxTeclas::CodigoCaracter(ke);
            if (a) {
                const int original = a;
                txtEdit_KeyPress(edt, a);
                // A character set to 0 has been refused or already dealt with, such as Enter, and
                // is swallowed here so that neither the line edit nor the dialog reacts to it.
                if (a == 0) return true;
                // The filter put another character in place of the typed one. It is inserted by
                // hand and the event is stopped, or the line edit would add the original as well.
                if (a != original) {
                    edt->insert(QString(QChar(a)));
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Runs the whole acceptance of an edit. Keys that EsTeclaAceptar does not take return at once and
// leave the editor open, as does a text that CampoValida refuses.
void FrmPEA_Precios::txtEdit_KeyDown(QLineEdit* Edt, int KeyCode)
{
    EditorActivo = Edt;
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k)) return;
    CampoValida(EditorActivo);
    if (CampoInvalido) return;
    // Set by UpdateaCampo when the operator declines a group change and read by recalcula further
    // on, so it has to start afresh with each acceptance.
    m_grupoRehusado = false;
    // The value and what follows it from it land together.
    m_confirmando = true;
    try {
        // The typed value is queued first, while the grid still stands on the edited cell and the
        // caption names its column. EditKeyCode may then queue the derived value and move on. With
        // m_confirmando set neither is written yet, so Graba gets both together.
        UpdateaCampo(Edt);
        EditKeyCode(grillaDe(Edt), Edt, KeyCode, 0);
    } catch (...) {
        m_confirmando = false;
        // A half-built queue is dropped, or its entries would be written along with the next
        // accepted edit.
        m_pendientes.clear();
        throw;
    }
    m_confirmando = false;
    Graba();
}

void FrmPEA_Precios::txtEdit_KeyPress(QLineEdit* Edt, int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        EditorActivo = Edt;
        return;
    }
    EditorActivo = Edt;
    if (grillaDe(Edt)->Col() == 0) return;
    // A number's keys: digits, the sign, and a "." or "," that is its decimal mark.
    Edt->setProperty("SoloNumeros", columnaNumerica(DataField(Edt)));
    gExtForm().FiltraTecla(Edt, KeyAscii);
}

// Opens the editor over the grid's current cell, either on the cell's value or on the key just
// typed. The caption is set first because ColEdit reads it to decide whether the cell may change.
void FrmPEA_Precios::MsflexGridEdt(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyAscii, bool Tecleada)
{
    TextPropiedades(Edt, MsFlexGrid->Col());
    // The draft holds sale lists only: with it in use a purchase list is not changed here.
    if (MsFlexGrid == MSFlexGrid1 && Articulos::BorradorActivo()) {
        MsgBox(QStringLiteral("Con el borrador de precios en uso, las listas de compras no se modifican."), MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador"));
        return;
    }
    // A cell that may not be edited is passed over: the key moves the grid on to the next cell
    // instead of opening an editor.
    if (!ColEdit(MsFlexGrid, MsFlexGrid->Col(), MsFlexGrid->Row())) {
        avanza(MsFlexGrid);
        return;
    }
    const bool numero = columnaNumerica(DataField(Edt));
    Edt->setProperty("SoloNumeros", numero);
    // Control codes such as Enter, and the 32 of a double click, keep the existing value for
    // editing. Other keys replace it: typing 7 on a cell that shows 12 opens the editor with "7".
    if (KeyAscii >= 0 && (KeyAscii < 32 || (KeyAscii == 32 && !Tecleada))) {
        // The value itself; a number in the plain form the keys write (digits and the
        // workstation's decimal mark), so that typing back needs no other mark.
        QString texto = MsFlexGrid->Text().trimmed();
        const QString punto = gExtForm().CaracterDecimal();
        // Tells whether the text can be edited as it stands. With a comma as decimal mark, 1234,50
        // is plain, while 1.234,50 holds a grouping mark and is read as an amount and rewritten
        // without it.
        const bool plano = std::all_of(texto.cbegin(), texto.cend(), [&](QChar ch) {
            return (ch.isDigit() && ch.unicode() < 128) || ch == u'-' || punto.contains(ch);
        });
        Currency c;
        if (numero && !plano && ModFormato::LeeImporte(texto, c)) texto = ModFormato::FmtPlano(c);
        Edt->setText(texto);
        Edt->setCursorPosition(int(Edt->text().size()));
    } else {
        // The key typed starts the text, filtered as the editor filters it.
        Edt->clear();
        int tecla = KeyAscii;
        gExtForm().FiltraTecla(Edt, tecla);
        // The key was filtered out, or is a space in a numeric column; the editor is not opened
        // and the cell keeps its value.
        if (tecla == 0 || (numero && tecla == 32)) return;
        Edt->setText(QString(QChar(tecla)));
        Edt->setCursorPosition(1);
    }
    // Forgets an earlier refusal, which would otherwise make dejaCelda drop the same text when it
    // is entered in this edit.
    m_rechazado = QString();
    const QRect celda = MsFlexGrid->RectCelda(MsFlexGrid->Row(), MsFlexGrid->Col());
    // The cell's rectangle is in grid coordinates while the editor is a child of the dialog, so
    // the corner has to be mapped. Editor and grid are siblings, hence the raise() that puts the
    // editor on top.
    const QPoint p = MsFlexGrid->mapTo(this, celda.topLeft());
    Edt->setGeometry(QRect(p, celda.size()));
    Edt->show();
    Edt->raise();
    TextPropiedades(Edt, MsFlexGrid->Col());
    revisaDesplazamiento(MsFlexGrid);
    Edt->setFocus(Qt::OtherFocusReason);
    EditorActivo = Edt;
}

void FrmPEA_Precios::revisaDesplazamiento(KxFlexGrid* grid)
{
    // When the bottom of the current cell lies below the grid's height, the view scrolls by a
    // single row.
    if (grid->CellTop() + grid->CellHeight() > grid->Height()) grid->setTopRow(grid->TopRow() + 1);
}

void FrmPEA_Precios::avanza(KxFlexGrid* grid)
{
    // The keys are posted, not sent, so the grid handles them after the current handler has
    // returned. Qt deletes posted events itself, which is why they are created with new.
    auto envia = [grid](Qt::Key k) {
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier));
    };
    // Column 12 is the last visible one, since column 13 is hidden. From there the grid goes to
    // column 1 and one row down; on the last row it stays where it is.
    if (grid->Col() == grid->Cols() - 2) {
        if (grid->Row() < grid->Rows() - 1) {
            grid->setCol(1);
            envia(Qt::Key_Down);
        }
        return;
    }
    envia(Qt::Key_Right);
}

// Cost, margin and the eight configured class captions hold numbers. The answer selects the key
// filter, the plain form of the text and the check in CampoValida.
bool FrmPEA_Precios::columnaNumerica(const QString& D) const
{
    const QString d = D.trimmed();
    if (d.compare(QLatin1String("COSTO"), Qt::CaseInsensitive) == 0 || d.compare(QLatin1String("UTILIDAD"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& c : m_origen.NOM_PCLASE)
        if (d.compare(c, Qt::CaseInsensitive) == 0) return true;
    return false;
}

int FrmPEA_Precios::columnaVenta() const
{
    // Maps the configured sale class to its column: class 1 gives 3 and class 8 gives 10. A
    // setting of 0 gives 2, the cost column, so recalcula checks the range before using the
    // result.
    const int clase = int(Util().ValorCurrency(ModConfiguracion::Cfg(QStringLiteral("ClasePrecioVenta"))).toDouble());
    return clase + 2;
}

void FrmPEA_Precios::EditKeyCode(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyCode, int /*Shift*/)
{
    // Error number 5 gets its answer at once, without going through TratamientoErrores.
    auto trata = [](const ProgramError& e) {
        if (e.number() == 5) return 5;
        return Util().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("EditKeyCode"));
    };
    try {
        switch (KeyCode) {
        case 13: {
            // Focus goes back to the grid and pending events are processed, so its GotFocus
            // handler can place the text. The direct dejaCelda call that follows does nothing if
            // the handler has already hidden the editor.
            RunTreatedStep(trata, [&] {
                MsFlexGrid->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                // The grid's focus handler puts the text into the cell; where the focus did not
                // move (a window not active), the same is done here.
                dejaCelda(MsFlexGrid, Edt);
            });
            const int col = MsFlexGrid->Col();
            // Cost, sale price and margin depend on one another; the other price classes have no
            // derived value. This has to come before avanza, since recalcula works on the grid's
            // current row and column.
            if (col == kColCosto || col == columnaVenta() || col == kColUtilidad) RunTreatedStep(trata, [&] { recalcula(MsFlexGrid); });
            RunTreatedStep(trata, [&] { avanza(MsFlexGrid); });
            break;
        }
        case 27:
            RunTreatedStep(trata, [&] {
                Edt->hide();
                MsFlexGrid->setFocus(Qt::OtherFocusReason);
            });
            break;
        case 38:
            RunTreatedStep(trata, [&] {
                // Focus returns first so that the edited text lands in the row being left; the row
                // changes after that. The move stops at the first row below the header.
                MsFlexGrid->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                if (MsFlexGrid->Row() > MsFlexGrid->FixedRows()) MsFlexGrid->setRow(MsFlexGrid->Row() - 1);
            });
            break;
        case 40:
            RunTreatedStep(trata, [&] {
                MsFlexGrid->setFocus(Qt::OtherFocusReason);
                QCoreApplication::processEvents();
                // On the last row the grid stays where it is; otherwise it goes one row down and
                // to column 0, the row number.
                if (MsFlexGrid->Row() < MsFlexGrid->Rows() - 1) {
                    MsFlexGrid->setRow(MsFlexGrid->Row() + 1);
                    MsFlexGrid->setCol(0);
                }
            });
            break;
        default:
            break;
        }
        RunTreatedStep(trata, [&] { revisaDesplazamiento(MsFlexGrid); });
    } catch (const StepAbandoned&) {
    }
}

// Works out the value that depends on the one just edited: a new margin gives a new sale price, a
// new cost or sale price gives a new margin. The result goes into its cell and is queued through
// UpdateaCampo.
void FrmPEA_Precios::recalcula(KxFlexGrid* grid)
{
    const int P = columnaVenta();
    // Without a sale class (1 to 8) there is no sale price to follow or to follow from.
    if (P < 3 || P > 10) return;
    // A change the operator declined for a group is not followed by its derived value.
    if (m_grupoRehusado) return;
    const int r = grid->Row();
    const int col = grid->Col();
    // A sale list's cost is the article's new cost: every list's margin follows it in its write.
    if (grid == MSFlexGrid2 && col == kColCosto) return;
    QLineEdit* e = editorDe(grid);
    // The cells and the editor hold the operator's texts.
    auto monto = [&](const QString& t) { return ModFormato::ValorImporte(t); };
    // Tells UpdateaCampo not to ask again about a group change, since the operator has already
    // confirmed the value this one follows from.
    Recalculando = true;
    // The editor is borrowed to carry the derived value, because UpdateaCampo takes the number
    // from its text and the column from its caption. The operator's text is put back at the end
    // and also when an error passes through.
    const QString guardado = e->text();
    try {
        // A sale list's margin and price follow the lists' rule, with the list's VAT (the one every
        // road prices a list by); a purchase list's, the window's own arithmetic.
        const bool venta = grid == MSFlexGrid2;
        const Regla regla = venta ? reglaDe(grid, r) : Regla{};
        if (col == kColUtilidad) {
            const Currency costo = monto(grid->TextMatrix(r, kColCosto));
            const Currency precio = venta ? PrecioArticulo::Precio(costo, monto(e->text()), regla.iva)
                                          : CalPorcUtilidad(costo, monto(e->text()), monto(grid->TextMatrix(r, P)), false);
            // The cell gets the display format, while the editor gets the plain number that
            // UpdateaCampo will read back.
            grid->setTextMatrix(r, P, ModFormato::FmtMoneda(precio, -1, false, 0));
            e->setText(ModFormato::FmtPlano(precio));
            EditorActivo = e;
            TextPropiedades(e, P);
            UpdateaCampo(EditorActivo);
        } else {
            // The edited figure comes from the editor and the other one from its cell: after a
            // cost change the price is read from the grid, after a price change the cost is.
            const Currency costo = monto(col == kColCosto ? e->text() : grid->TextMatrix(r, kColCosto));
            const Currency precio = monto(col == kColCosto ? grid->TextMatrix(r, P) : e->text());
            const Currency margen = venta ? CostoArticulo::MargenLista(regla.ajustes, precio, costo, regla.conIva, regla.tasa, regla.exento)
                                          : CalPorcUtilidad(costo, monto(grid->TextMatrix(r, kColUtilidad)), precio, true);
            grid->setTextMatrix(r, kColUtilidad, ModFormato::FmtMoneda(margen, -1, false, 0));
            e->setText(ModFormato::FmtPlano(margen));
            EditorActivo = e;
            SetDataField(e, QStringLiteral("Utilidad"));
            UpdateaCampo(EditorActivo);
        }
    } catch (...) {
        e->setText(guardado);
        Recalculando = false;
        throw;
    }
    e->setText(guardado);
    Recalculando = false;
}

// Collects what pricing a sale list needs: the configured adjustments, whether the list includes
// VAT, and the article's rate and exemption. A group is judged by its lowest ID, the same row the
// grid shows. The list type is fixed to 'V' because recalcula calls this for the sale grid alone.
FrmPEA_Precios::Regla FrmPEA_Precios::reglaDe(KxFlexGrid* grid, int r) const
{
    Regla regla;
    regla.ajustes = CostoArticulo::Configurados();
    const QString K = grid->TextMatrix(r, grid->Cols() - 1).trimmed();
    const QString donde = K.compare(QLatin1String("G"), Qt::CaseInsensitive) != 0
                              ? QStringLiteral("p.ID = ") + QString::number(Util().ValorLong(K))
                              : QStringLiteral("p.GRUPO = ") + Q(grid->TextMatrix(r, 1)) + QStringLiteral(" AND p.IDARTICULO = ") +
                                    Q(m_origen.IdArticulo) + QStringLiteral(" AND p.TIPOLISTA = 'V'");
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT p.CONIVA, a.TASAIVA, a.EXENTO FROM V_MA_PRECIOS p INNER JOIN V_MA_ARTICULOS a ON "
                                       "a.IDARTICULO = p.IDARTICULO WHERE ") +
                            donde + QStringLiteral(" ORDER BY p.ID"),
                        rs, nullptr, 0, 1, -1, true);
    // When no row is found, the VAT fields keep the values Regla starts with, and iva is worked
    // out from those.
    if (rs && rs->isOpen() && !rs->eof()) {
        regla.conIva = Util().ValorLong(rs->field(QStringLiteral("CONIVA"))) != 0;
        PrecioArticulo::IvaArticulo(rs->field(QStringLiteral("TASAIVA")), rs->field(QStringLiteral("EXENTO")), regla.tasa, regla.exento);
    }
    Db().CierraRecordset(rs);
    regla.iva = PrecioArticulo::IvaDe(regla.conIva, regla.exento, regla.tasa);
    return regla;
}

// ---- cell rules ------------------------------------------------------------------------------------------

Currency FrmPEA_Precios::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                         bool pCalUtilidad)
{
    // Its prices carry no VAT; without a cost the margin is 0 here.
    if (pCalUtilidad) return pBase > Currency() ? PrecioArticulo::Margen(pFinal, pBase, {}, 4) : Currency();
    // Every margin means a price: 0 is the cost itself, never a price of 0.
    return PrecioArticulo::Precio(pBase, pUtilidad, {});
}

// Decides whether a cell may be edited, by the caption held in the editor of that grid; the caller
// must have set it for this same column. The margin passes at once, while a cost or price also has
// to pass the locks of its row and its price policy.
bool FrmPEA_Precios::ColEdit(KxFlexGrid* MsFlexGrid, int col, int Row)
{
    // A row without a list or group name is not a price row.
    if (MsFlexGrid->TextMatrix(Row, 1).isEmpty()) return false;
    const QString D = DataField(editorDe(MsFlexGrid));
    auto es = [&](const char* t) { return D.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; };
    if (es("LISTA O GRUPO") || es("ID") || es("POLITICAPRECIOS")) return false;
    int clase = 0;
    for (int n = 1; n <= 8 && !clase; ++n)
        if (D.compare(m_origen.NOM_PCLASE[n - 1], Qt::CaseInsensitive) == 0) clase = n;
    if (!es("COSTO") && !clase) return true;

    const QString bloqueos = Db()
                                 .DatosTabla(QStringLiteral("V_MA_PRECIOS"), MsFlexGrid->TextMatrix(Row, MsFlexGrid->Cols() - 1),
                                             QStringLiteral("MODIFICAPRECIOS"), QStringLiteral("ID"), 8, QString(), true, false)
                                 .toString();
    // The field lists locked columns as digits: 0 for the cost and 1 to 8 for the price classes.
    // With "03", the cost (2 - 2 = 0) and class 3 (5 - 2 = 3) cannot be edited.
    if (bloqueos.contains(QString::number(col - 2))) return false;

    const QString politica = MsFlexGrid->TextMatrix(Row, kColPolitica);
    if (politica.isEmpty()) return true;
    bool resultado = true;
    RecordsetPtr rs;
    Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_POLITICAPRECIOS WHERE CODIGO = ") + Q(Util().LimitaLargo(politica, 4)),
                        rs, nullptr, 0, 1, -1, true);
    // A row without a policy has already been allowed above; one whose policy code is not in the
    // table stays editable too.
    if (rs && rs->isOpen() && !rs->eof()) {
        auto texto = [&](const QString& c) { return rs->hasField(c) ? Util().ValorCampoTexto(rs->field(c)) : QString(); };
        if (es("COSTO")) {
            // The cost is open to editing only if its formula is the bare token <COSTO>, that is,
            // the cost itself and not something worked out from other values.
            if (texto(QStringLiteral("FCOSTO")).compare(QLatin1String("<COSTO>"), Qt::CaseInsensitive) != 0) resultado = false;
        } else {
            const QString numero = QStringLiteral("CLASE%1").arg(clase);
            const QString formula = clase == 8 ? QStringLiteral("FCLASE8") : QStringLiteral("fClase%1").arg(clase);
            const QString token = QStringLiteral("<CLASE%1>").arg(clase);
            // A class price is editable when its CLASE number is not above 0 and its formula is
            // just its own token. For class 3, a CLASE3 of 0 with <CLASE3> allows it, while any
            // other formula, or a formula field that does not exist and so reads as empty, closes
            // it.
            if (Util().ValorCurrency(rs->field(numero)) > Currency() ||
                texto(formula).compare(token, Qt::CaseInsensitive) != 0)
                resultado = false;
        }
    }
    Db().CierraRecordset(rs);
    return resultado;
}

// Sets CampoInvalido for txtEdit_KeyDown, which then stops before anything is queued. The check
// uses the trimmed text, but m_rechazado keeps the text as typed, because dejaCelda compares it
// with the raw editor text.
void FrmPEA_Precios::CampoValida(QLineEdit* Texto)
{
    CampoInvalido = false;
    try {
        RunTreatedStep([](const ProgramError& e) { return Util().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("CAMPO_VALIDA")); },
                       [&] {
                           const QString V = Texto->text().trimmed();
                           const QString D = DataField(Texto).trimmed();
                           const bool numerica = columnaNumerica(D);
                           // A number the price row does not hold is refused before it is written,
                           // naming the column; a margin may be below zero, a price or cost may not.
                           ValorNumerico::Regla regla;
                           regla.negativo = D.compare(QLatin1String("UTILIDAD"), Qt::CaseInsensitive) == 0;
                           const QString refusado = numerica ? ValorNumerico::Rechazo(D, V, regla) : QString();
                           if (!refusado.isEmpty()) {
                               CampoInvalido = true;
                               MsgBox(refusado, MsgBoxStyle::Critical, QStringLiteral("Aviso al operador..."));
                               // The next key types over the refused text; a click elsewhere leaves
                               // it unwritten.
                               m_rechazado = Texto->text();
                               Texto->setFocus(Qt::OtherFocusReason);
                               Texto->selectAll();
                           }
                       });
    } catch (const StepAbandoned&) {
    }
}

// Turns the editor's text and caption into a pending write. Inside an acceptance it is only
// queued; otherwise it is written straight away.
void FrmPEA_Precios::UpdateaCampo(QLineEdit* txt)
{
    try {
        const QString D = DataField(txt).trimmed();
        QString C;
        // Translates the configured caption back to its database column: the caption of class 2
        // becomes PRECIO2. This keeps the caption text out of the UPDATE, and the first class that
        // matches wins.
        for (int n = 1; n <= 8 && C.isEmpty(); ++n)
            if (D.compare(m_origen.NOM_PCLASE[n - 1], Qt::CaseInsensitive) == 0) C = QStringLiteral("PRECIO%1").arg(n);
        if (C.isEmpty() && (D.compare(QLatin1String("UTILIDAD"), Qt::CaseInsensitive) == 0 ||
                            D.compare(QLatin1String("COSTO"), Qt::CaseInsensitive) == 0))
            C = D;
        if (C.isEmpty()) {
            MsgBox(QStringLiteral("No se puede Actualizar el campo ") + D, MsgBoxStyle::Information,
                   QStringLiteral("Aviso al operador"));
            return;
        }
        KxFlexGrid* grid = grillaDe(txt);
        const int r = grid->Row();
        const QString K = grid->TextMatrix(r, grid->Cols() - 1).trimmed();
        // The editor's text is the operator's (or the recalculated figure): the number it shows.
        Escritura e{C, ModFormato::ValorImporte(txt->text().trimmed()), QString(), QString(),
                    grid == MSFlexGrid1 ? QStringLiteral("C") : QStringLiteral("V")};
        // A write is aimed either by id or by group. For a single list grupo stays null, and
        // Escribe tells the two cases apart by that.
        if (K.compare(QLatin1String("G"), Qt::CaseInsensitive) != 0) {
            e.id = QString::number(Util().ValorLong(K));
        } else {
            e.grupo = grid->TextMatrix(r, 1);
            // Asked before anything is written: no transaction is open while the question is shown.
            if (!Recalculando) {
                if (MsgBox(QStringLiteral("Ha cambiado un valor a un grupo, lo cual afectará a todas las listas de precios "
                                          "que integran este grupo.") +
                               QStringLiteral("\n") + QStringLiteral("¿Confirma?"),
                           MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Atención")) != MsgBoxResult::Yes) {
                    MsgBox(QStringLiteral("Los cambios no se han afectuado."), MsgBoxStyle::OKOnly, QString());
                    // Nothing is queued, and the flag keeps recalcula from deriving a price or
                    // margin from the declined value.
                    m_grupoRehusado = true;
                    return;
                }
            }
        }
        m_pendientes.push_back(e);
        if (!m_confirmando) Graba();
        QCoreApplication::processEvents();
    } catch (const StepAbandoned&) {
    }
}

void FrmPEA_Precios::Graba()
{
    // The queue is emptied before anything is written, so a failed write does not leave its
    // entries behind for the next one. A moved-from vector has no guaranteed content, hence the
    // explicit clear.
    const std::vector<Escritura> pendientes = std::move(m_pendientes);
    m_pendientes.clear();
    if (pendientes.empty()) return;
    auto trata = [](const ProgramError& e) {
        return Util().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QStringLiteral("UpdateaCampo"));
    };
    bool costo = false;
    try {
        RunTreatedStep(trata, [&] {
            DbProvider* cnn = Db().gCnn.get();
            if (!cnn || !cnn->isOpen())
                throw ProgramError(3709, QStringLiteral("La conexión no está abierta."), QStringLiteral("UpdateaCampo"));
            // The list and the flag start empty inside the step, so if the step is repeated after
            // an error it does not carry over replicas or a cost flag from the attempt that was
            // rolled back.
            std::vector<std::function<void()>> replicas;
            costo = false;
            cnn->beginTransaction();
            try {
                // Escribe stands on the left of the || on purpose: the other way round, a cost
                // already recorded would short-circuit the expression and the remaining writes
                // would be skipped.
                for (const Escritura& e : pendientes) costo = Escribe(e, replicas) || costo;
                // Journalled in the write's own transaction, as the sale prices form's are.
                for (const auto& replica : replicas) replica();
                cnn->commitTransaction();
            } catch (...) {
                // Undone before the error treatment asks anything.
                try {
                    // An error in the rollback is swallowed so that the one that caused it is the
                    // one rethrown.
                    if (cnn->inTransaction()) cnn->rollbackTransaction();
                } catch (const ProgramError&) {
                }
                throw;
            }
        });
    } catch (const StepAbandoned&) {
        // The write was given up, so the grids are not refreshed.
        return;
    }
    // A new cost moved every list of the article: the grids show them as they stand.
    if (costo && !Articulos::BorradorActivo()) refrescaCostos();
}

// Makes one change inside the transaction Graba has opened and adds to replicas what must be
// journalled after the writes. There are three ways: a direct UPDATE of the list or group, a live
// cost change through CostoArticulo, and a row in the draft. Returns true when the change was an
// article cost.
bool FrmPEA_Precios::Escribe(const Escritura& e, std::vector<std::function<void()>>& replicas)
{
    const bool borrador = Articulos::BorradorActivo();
    const QString donde = e.grupo.isNull() ? QStringLiteral("ID = ") + e.id
                                           : QStringLiteral("GRUPO = ") + Q(e.grupo) + QStringLiteral(" AND IDARTICULO = ") +
                                                 Q(m_origen.IdArticulo) + QStringLiteral(" AND TIPOLISTA = ") + Q(e.tipo);
    // A sale list's cost is the article's: it becomes the article's new cost, with every list.
    const bool costo = e.tipo == QLatin1String("V") && e.columna.compare(QLatin1String("COSTO"), Qt::CaseInsensitive) == 0;
    // Covers purchase lists whatever the column, and the prices and margins of sale lists. For a
    // group the condition matches its rows for this article and type, so one statement changes
    // them together.
    if (!borrador && !costo) {
        const QString sql = QStringLiteral("UPDATE V_MA_PRECIOS SET ") + e.columna + QStringLiteral(" = ") +
                            DB_Dll::SQLValue(e.valor.toString(), QStringLiteral("@")) + QStringLiteral(", DESDETRIGGER = 0 WHERE ") +
                            donde;
        Db().gCnn->execute(sql);
        // The statement is captured by value because the replica runs after this function has
        // returned.
        replicas.push_back([sql] { ModGruposEmp::ReplicaSentenciaPuntosVenta(QStringLiteral("V_MA_PRECIOS"), sql); });
        return false;
    }
    // The list's row, or the group's first (the one the grid shows); the codes as stored
    // (untrimmed), so that what is staged finds its rows again.
    RecordsetPtr p;
    Db().AbrirRecordset(QStringLiteral("SELECT IDARTICULO, IDLISTA FROM V_MA_PRECIOS WHERE ") + donde + QStringLiteral(" ORDER BY ID"), p,
                        nullptr, 0, 1, -1, true);
    // Throwing here makes Graba roll back the whole queue, so a typed value is not kept without
    // the one derived from it.
    if (!p || !p->isOpen() || p->eof()) {
        Db().CierraRecordset(p);
        throw ProgramError(3021, QStringLiteral("La lista de precios no se pudo leer."), QStringLiteral("UpdateaCampo"));
    }
    const QString articulo = p->field(QStringLiteral("IdArticulo")).toString();
    const QString lista = p->field(QStringLiteral("IdLista")).toString();
    Db().CierraRecordset(p);
    if (costo && !borrador) {
        CostoArticulo::Ajustes a = CostoArticulo::Configurados();
        QVector<QPair<QString, QString>> entradas;
        // Escribe fills the local list through this pointer. The lambda below then takes its own
        // copy, since the local one is gone by the time the replicas run.
        a.replicas = &entradas;
        CostoArticulo::Escribe(a, CostoArticulo::Cambio{articulo, e.valor, {}, {}, {}});
        replicas.push_back([entradas] { CostoArticulo::Journaliza(entradas); });
        return true;
    }
    // With the draft in use nothing live changes until it is applied: a cost is staged as the
    // article's own row, a price or margin as the list's or the group's.
    RecordsetPtr b;
    QString condicion;
    if (costo) {
        RecordsetPtr art;
        Db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(articulo), art, nullptr, 0, 1, -1, true);
        if (art && art->isOpen() && !art->eof()) b = Articulos::AbreBorradorBase(*art);
        Db().CierraRecordset(art);
        condicion = Articulos::CondicionBorradorBase(articulo);
    } else {
        // These are the draft's own row kinds, V for a single list and G for a group, and not the
        // purchase or sale type in e.tipo.
        const QString tipo = e.grupo.isNull() ? QStringLiteral("V") : QStringLiteral("G");
        b = Articulos::AbreBorradorDesdeLista(articulo, tipo, lista);
        // A group's row is applied to the lists of the group it names.
        if (b && !e.grupo.isNull()) b->setField(QStringLiteral("Nombre"), e.grupo);
        condicion = ListasDelGrupo::CondicionBorrador(articulo, tipo, lista);
    }
    // Reached with no draft row, for instance when the article's record was not found; the
    // exception undoes the transaction.
    if (!b) throw ProgramError(3704, QStringLiteral("El borrador de precios no se pudo leer."), QStringLiteral("UpdateaCampo"));
    b->setField(e.columna, e.valor.toVariant());
    b->setField(QStringLiteral("desdetrigger"), 0);
    b->setField(QStringLiteral("Usuario"), ModGlobal::gUsuarioSistema);
    b->update();
    Db().CierraRecordset(b);
    // The replica finds the staged row again by this condition, copied as text because the
    // recordset is already closed.
    replicas.push_back([condicion] {
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(condicion));
    });
    return costo;
}

// Reads cost and margin again for the rows of both grids after a live cost change. Prices are not
// read again. A group takes its figures from its lowest ID, as when the grid was loaded.
void FrmPEA_Precios::refrescaCostos()
{
    const std::pair<KxFlexGrid*, QString> grillas[] = {{MSFlexGrid1, QStringLiteral("C")}, {MSFlexGrid2, QStringLiteral("V")}};
    for (const auto& [g, tipo] : grillas)
        for (int r = 1; r < g->Rows(); ++r) {
            const QString K = g->TextMatrix(r, g->Cols() - 1).trimmed();
            if (K.isEmpty()) continue;
            const QString donde = K.compare(QLatin1String("G"), Qt::CaseInsensitive) != 0
                                      ? QStringLiteral("ID = ") + QString::number(Util().ValorLong(K))
                                      : QStringLiteral("GRUPO = ") + Q(g->TextMatrix(r, 1)) + QStringLiteral(" AND IDARTICULO = ") +
                                            Q(m_origen.IdArticulo) + QStringLiteral(" AND TIPOLISTA = ") + Q(tipo);
            // Declared outside the guarded step so that it is closed even when the read fails;
            // that row then keeps the texts it had.
            RecordsetPtr rs;
            Ignorando([&] {
                Db().AbrirRecordset(QStringLiteral("SELECT COSTO, UTILIDAD FROM V_MA_PRECIOS WHERE ") + donde + QStringLiteral(" ORDER BY ID"),
                                    rs, nullptr, 0, 1, -1, true);
                if (rs && rs->isOpen() && !rs->eof()) {
                    g->setTextMatrix(r, kColCosto, ModFormato::FmtMoneda(Util().ValorCurrency(rs->field(QStringLiteral("COSTO"))), -1, false, 0));
                    g->setTextMatrix(r, kColUtilidad,
                                     ModFormato::FmtMoneda(Util().ValorCurrency(rs->field(QStringLiteral("UTILIDAD"))), -1, false, 0));
                }
            });
            Db().CierraRecordset(rs);
        }
}
