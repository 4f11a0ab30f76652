/*
 * Raises prices, or assigns a margin, for the articles shown in a grid, over the price lists or
 * cost components checked in a tree. Both buttons lead to corre, which checks the percentage and
 * the articles, then calls the increase engine once per checked entry and sums up the outcome in
 * the status line. The engine reports through the global counters and flags of modAplicarAumento,
 * so these are reset before a call and read right after it. InstalaAumento registers the window
 * with AperturasPlanilla, which opens it and asks AvisoAumento for the closing message.
 */
#include "frmAumentoBorradorPrecios.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

#include "CorridaRegistrada.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModEstilos.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "frmActualizacionListasEnlazadas.h"
#include "modAplicarAumento.h"
#include "ValorNumerico.h"
#include "AperturasPlanilla.h"

namespace {

// Holds the replacement engine set through SetMotor. It starts empty, and while it is empty corre
// uses modAplicarAumento::AplicarAumentoBorrador. Being a local static, it is built on first use
// and does not depend on the initialisation order of other files.
frmAumentoBorradorPrecios::Motor& motor()
{
    static frmAumentoBorradorPrecios::Motor m;
    return m;
}

// Same arrangement for the opener of the linked lists window; while empty,
// cmdListasEnlazadas_Click shows the real dialog.
frmAumentoBorradorPrecios::AbreEnlazadas& abreEnlazadas()
{
    static frmAumentoBorradorPrecios::AbreEnlazadas a;
    return a;
}

// Places and sizes of the design, in twips.
QRect T(int x, int y, int w, int h)
{
    return QRect(KxFlexGrid::Pixeles(x), KxFlexGrid::Pixeles(y), KxFlexGrid::Pixeles(w), KxFlexGrid::Pixeles(h));
}

// Item data role that carries the key of a tree entry: "L-" and the list id, or P01 to P03 for a
// cost. corre works from this key, not from the visible text.
const int kClave = Qt::UserRole;

} // namespace

// Installs an engine and hands back the previous one, so the caller can put it back afterwards; an
// empty Motor restores the default.
frmAumentoBorradorPrecios::Motor frmAumentoBorradorPrecios::SetMotor(Motor m) { return std::exchange(motor(), std::move(m)); }
frmAumentoBorradorPrecios::AbreEnlazadas frmAumentoBorradorPrecios::SetAbreEnlazadas(AbreEnlazadas a)
{
    return std::exchange(abreEnlazadas(), std::move(a));
}

// Builds the fixed layout and connects the buttons; the lists are loaded later, in Form_Load. The
// grid is only pointed to, not owned, so it must outlive the window. It may be null, in which case
// ListaArticulos finds no articles and corre refuses to run.
frmAumentoBorradorPrecios::frmAumentoBorradorPrecios(KxFlexGrid* grilla, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_grilla(grilla)
{
    setObjectName(QStringLiteral("frmAumentoBorradorPrecios"));
    setWindowTitle(QStringLiteral("Aumento de precio"));
    setFixedSize(KxFlexGrid::Pixeles(8055), KxFlexGrid::Pixeles(4650));

    auto etiqueta = [this](QLabel*& l, const char* nombre, const QString& texto, const QRect& r) {
        l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(r);
    };
    auto boton = [this](QPushButton*& b, const char* nombre, const QString& texto, const QRect& r) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(r);
    };
    etiqueta(Label1, "Label1", QStringLiteral("Listas de precios"), T(120, 120, 1400, 240));
    ChkProveedor = new QCheckBox(QStringLiteral("Sobre Costos"), this);
    ChkProveedor->setObjectName(QStringLiteral("ChkProveedor"));
    ChkProveedor->setGeometry(T(1560, 120, 1575, 255));
    chkAplicarMarkup = new QCheckBox(QStringLiteral("Aplicar sobre Markup"), this);
    chkAplicarMarkup->setObjectName(QStringLiteral("chkAplicarMarkup"));
    chkAplicarMarkup->setGeometry(T(5760, 120, 2055, 195));
    chkAplicarMarkup->setVisible(false);
    lstListas = new QTreeWidget(this);
    lstListas->setObjectName(QStringLiteral("lstListas"));
    lstListas->setGeometry(T(120, 360, 3015, 2895));
    lstListas->setColumnCount(1);
    lstListas->setRootIsDecorated(false);
    lstListas->setHeaderLabels({QStringLiteral("Lista")});
    etiqueta(Label3, "Label3",
             QString::fromUtf8("Este proceso aplicará un aumento de los articulos seleccionados, sobre las listas "
                               "indicadas. El cambio se hace efectivo al aplicar el Borrador de Precios"),
             T(3240, 360, 4695, 735));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    etiqueta(Label2, "Label2", QStringLiteral("% AUMENTO"), T(3360, 1200, 1200, 240));
    txtAumento = new QLineEdit(this);
    txtAumento->setObjectName(QStringLiteral("txtAumento"));
    txtAumento->setGeometry(T(3360, 1440, 975, 285));
    gExtForm().HazCampoNumerico(txtAumento);
    boton(cmdAplicar, "cmdAplicar", QStringLiteral("&Aplicar aumento"), T(4560, 1440, 1815, 375));
    etiqueta(Label4, "Label4", QStringLiteral("% Utilidad"), T(3360, 1920, 1200, 240));
    TxtUtilidad = new QLineEdit(this);
    TxtUtilidad->setObjectName(QStringLiteral("TxtUtilidad"));
    TxtUtilidad->setGeometry(T(3360, 2160, 975, 285));
    gExtForm().HazCampoNumerico(TxtUtilidad);
    boton(CmdAsignar, "CmdAsignar", QStringLiteral("A&signar % utilidad"), T(4560, 2160, 1815, 375));
    boton(cmdListasEnlazadas, "cmdListasEnlazadas", QStringLiteral("Aplicar aumento sobre listas"), T(3360, 2880, 1935, 495));
    boton(cmdSalir, "cmdSalir", QStringLiteral("&Salir"), T(6000, 2880, 1815, 495));
    // The caption whole, whatever the font: the button takes what its text needs and Salir moves
    // along, inside the window.
    if (const int ancho = cmdListasEnlazadas->sizeHint().width(); ancho > cmdListasEnlazadas->width()) {
        cmdListasEnlazadas->resize(ancho, cmdListasEnlazadas->height());
        // right() is the last pixel inside the button, and 8 pixels are kept between the buttons
        // and at the window edge. At 15 twips per pixel, a caption needing 200 pixels puts the
        // right edge at 423; Salir then moves from 400 to 431 and narrows from 121 to 98 to fit
        // the 537 pixel window.
        const int x = std::max(cmdSalir->x(), cmdListasEnlazadas->geometry().right() + 8);
        cmdSalir->setGeometry(x, cmdSalir->y(), std::min(cmdSalir->width(), width() - 8 - x), cmdSalir->height());
    }
    // The run's state line is empty until a run says something.
    etiqueta(lblEstado, "lblEstado", QString(), T(120, 3720, 7815, 375));
    lblEstado->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    lblEstado->setFont(f);
    etiqueta(PicMsg, "PicMsg", QString(), T(120, 4320, 7845, 225));
    PicMsg->setVisible(false);

    connect(ChkProveedor, &QCheckBox::clicked, this, [this] { ChkProveedor_Click(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(CmdAsignar, &QPushButton::clicked, this, [this] { CmdAsignar_Click(); });
    connect(cmdListasEnlazadas, &QPushButton::clicked, this, [this] { cmdListasEnlazadas_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
}

void frmAumentoBorradorPrecios::Form_Load()
{
    // The label speaks of the draft only when the runs go to it; otherwise they write the lists.
    if (!modAplicarAumento::AumentoAlBorrador())
        Label3->setText(QString::fromUtf8("Este proceso aplicará un aumento de los articulos seleccionados, sobre las "
                                          "listas indicadas."));
    // setChecked does not emit clicked, so ChkProveedor_Click is not run by this line and the
    // lists have to be loaded explicitly.
    ChkProveedor->setChecked(false);
    CargarListas();
    ModEstilos::AplicarEstilo(this, true, -1);
}

// Swaps the whole content of the tree, so entries checked before the switch are lost.
void frmAumentoBorradorPrecios::ChkProveedor_Click()
{
    if (ChkProveedor->isChecked())
        CargarCostos();
    else
        CargarListas();
}

// Fills the tree with the sale lists, all unchecked, and shows the margin controls again, which
// CargarCostos hides.
void frmAumentoBorradorPrecios::CargarListas()
{
    lstListas->clear();
    lstListas->setHeaderLabels({QStringLiteral("Lista")});
    // The column takes the width of the tree less 100 twips, and never goes below zero.
    lstListas->header()->resizeSection(0, std::max(0, lstListas->width() - KxFlexGrid::Pixeles(100)));
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT IdLista,nombre FROM v_ma_precioscab WHERE TipoLista='V'"), rs, nullptr, 0, 1);
    if (rs && rs->isOpen()) {
        for (; !rs->eof(); rs->moveNext()) {
            const QString id = u.ValorCampoTexto(rs->field(QStringLiteral("IdLista"))).trimmed();
            const QString nombre = u.ValorCampoTexto(rs->field(QStringLiteral("nombre"))).trimmed();
            auto* it = new QTreeWidgetItem(lstListas, {id + QStringLiteral(" - ") + nombre});
            // The prefix is two characters long because corre removes it with mid(2): list 12 is
            // kept as "L-12" and reaches the engine as "12".
            it->setData(0, kClave, QStringLiteral("L-") + id);
            it->setCheckState(0, Qt::Unchecked);
        }
    }
    db.CierraRecordset(rs);
    CmdAsignar->setVisible(true);
    TxtUtilidad->setVisible(true);
    Label4->setVisible(true);
}

// Fills the tree with the three fixed cost components in place of the lists. Their keys P01, P02
// and P03 go to the engine whole. The margin controls are hidden because a margin run treats every
// key as a list and would cut "P01" down to "1".
void frmAumentoBorradorPrecios::CargarCostos()
{
    lstListas->clear();
    lstListas->setHeaderLabels({QStringLiteral("Costos")});
    lstListas->header()->resizeSection(0, std::max(0, lstListas->width() - KxFlexGrid::Pixeles(100)));
    const QStringList textos = {QStringLiteral("1 - PRECIO PROVEEDOR"), QStringLiteral("2 - FLETE"),
                                QStringLiteral("3 - SEGURO")};
    for (int i = 0; i < 3; ++i) {
        auto* it = new QTreeWidgetItem(lstListas, {textos[i]});
        it->setData(0, kClave, QStringLiteral("P0%1").arg(i + 1));
        it->setCheckState(0, Qt::Unchecked);
    }
    CmdAsignar->setVisible(false);
    TxtUtilidad->setVisible(false);
    Label4->setVisible(false);
}

// repaint draws the text at once, without waiting for the event loop to regain control.
void frmAumentoBorradorPrecios::actualizaEstado(const QString& Texto)
{
    lblEstado->setText(Texto);
    lblEstado->repaint();
}

// Joins the article codes of the grid rows with commas, in grid order: rows A1, A2 and A3 give
// "A1,A2,A3". Without a grid, or without an IdArticulo column, the result is empty, which corre
// reports as no articles selected.
QString frmAumentoBorradorPrecios::ListaArticulos() const
{
    QString texto;
    if (!m_grilla) return texto;
    // The code column by its title, wherever the operator has moved it.
    const int col = m_grilla->ColPorTitulo(QStringLiteral("IdArticulo"));
    if (col < 0) return texto;
    const int filas = m_grilla->Rows();
    // Row 0 holds the titles, so the articles start at 1.
    for (int r = 1; r < filas; ++r)
        texto = (texto.isEmpty() ? QString() : texto + QLatin1Char(',')) + m_grilla->TextMatrix(r, col);
    return texto;
}

// Shared run behind both buttons: margen true assigns the profit percentage from TxtUtilidad,
// false applies the increase from txtAumento. The checks go from percentage to articles and each
// failure ends the run with its own message. Whether any entry is checked is only known after the
// loop.
void frmAumentoBorradorPrecios::corre(const QString& texto, bool margen)
{
    // The percentage typed, read as every window reads an amount (a "." or "," key is the decimal
    // mark: "0.500" is half a percent); a text it cannot read (a paste) is refused here, naming the
    // field, and nothing runs.
    double porcentaje = 0;
    // A blank text skips the reading and leaves 0, so it gets the message about a missing
    // percentage below instead of a refusal.
    if (!texto.trimmed().isEmpty() && !ModFormato::LeeNumero(texto, porcentaje)) {
        ValorNumerico::Regla regla;
        regla.negativo = true;
        actualizaEstado(ValorNumerico::Rechazo(margen ? Label4->text() : Label2->text(), texto, regla));
        QLineEdit* campo = margen ? TxtUtilidad : txtAumento;
        campo->setFocus();
        campo->selectAll();
        return;
    }
    // Zero and negative percentages stop here: "-5" is read correctly but is answered with the
    // same message as an empty box. The window of linked lists, by contrast, lets negatives
    // through.
    if (!(porcentaje > 0)) {
        actualizaEstado(margen ? QStringLiteral("Debe informar el porcentaje de utilidad.")
                               : QStringLiteral("Debe informar el porcentaje de aumento."));
        return;
    }
    const QString articulos = ListaArticulos();
    if (articulos.trimmed().isEmpty()) {
        actualizaEstado(QStringLiteral("Debe seleccionar los articulos a afectar por el aumento."));
        return;
    }
    // Cleared once per click and outside the loop, so whatever the engine records here during one
    // entry is still there for the following ones.
    if (!margen) modAplicarAumento::gAumentoConfirmado = false;
    // A list another station is running is told once for all the checked ones.
    const CorridaRegistrada::AvisoUnico unAviso;
    // Taken once before the loop, so all entries of a run go through the same engine even if
    // SetMotor is called meanwhile.
    const Motor llama = motor() ? motor() : Motor(&modAplicarAumento::AplicarAumentoBorrador);
    // Cost mode applies to increases alone; a margin run ignores the check box.
    const bool costos = !margen && ChkProveedor->isChecked();
    bool alguno = false;
    // What each checked entry's run reached, for the status line.
    QStringList hechos;
    int total = 0;
    int rechazados = 0, corridas = 0;
    // The commands stay off while a run yields to window events.
    cmdAplicar->setEnabled(false);
    CmdAsignar->setEnabled(false);
    cmdListasEnlazadas->setEnabled(false);
    for (int i = 0; i < lstListas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lstListas->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked) continue;
        alguno = true;
        const QString clave = it->data(0, kClave).toString();
        // A cost key is passed whole ("P02"), a list key without its prefix ("L-12" becomes "12").
        // It is a fresh variable on each turn, so nothing the engine does to it reaches the next
        // entry.
        QString lista = costos ? clave.trimmed() : clave.mid(2).trimmed();
        // The type matters as well as the value: costs send a boolean false, lists a 16-bit
        // integer, 1 for a margin or an increase on the mark-up and 0 for a plain increase. Keep
        // the types when changing this expression, since the variant carries them to the engine.
        const QVariant sobreCosto = costos ? QVariant(false)
                                   : margen ? QVariant(qint16(1))
                                            : QVariant(qint16(chkAplicarMarkup->isChecked() ? 1 : 0));
        // Both globals are reset before every call, so what is read after it belongs to this entry
        // alone and an earlier refusal is not counted twice.
        modAplicarAumento::gArticulosAumentados = 0;
        modAplicarAumento::gAumentoRechazado = false;
        // The empty last argument means no separate destination list; the window of linked lists
        // passes one there.
        llama(porcentaje, articulos, PicMsg, lista, sobreCosto, QString());
        ++corridas;
        if (modAplicarAumento::gAumentoRechazado) ++rechazados;
        total += modAplicarAumento::gArticulosAumentados;
        // One piece per entry for the summary, its visible text and its count, as in "12 -
        // Mayorista: 5".
        hechos << it->text(0).trimmed() + QStringLiteral(": ") + QString::number(modAplicarAumento::gArticulosAumentados);
    }
    // The loop has no early exit, so the buttons come back on after any run that returns normally.
    cmdAplicar->setEnabled(true);
    CmdAsignar->setEnabled(true);
    cmdListasEnlazadas->setEnabled(true);
    // Every question answered No: nothing was done, and the line says so.
    actualizaEstado(!alguno                                 ? QStringLiteral("Debe seleccionar una lista de precios.")
                    : corridas > 0 && rechazados == corridas ? QString::fromUtf8("No se aplicó ningún cambio: la confirmación se respondió No.")
                                                            : TextoFinalizado(margen, modAplicarAumento::AumentoAlBorrador(), total, hechos));
}

// Builds the closing line and agrees noun and participle with the total, singular for exactly 1.
// The draft wording takes precedence over the margin one. A total of 3 in the draft gives
// "Finalizado: 3 artículos pasados al borrador (1 - A: 2; 2 - B: 1)."
QString frmAumentoBorradorPrecios::TextoFinalizado(bool margen, bool borrador, int total, const QStringList& hechos)
{
    const bool uno = total == 1;
    const char* que = borrador ? (uno ? "pasado al borrador" : "pasados al borrador")
        : margen               ? "con el margen asignado"
                               : (uno ? "aumentado" : "aumentados");
    // The three texts go in through a single arg call, which replaces them in one pass; a list
    // name containing something like "%1" is therefore left as it is.
    return QString::fromUtf8("Finalizado: %1 %2 %3 (%4).")
        .arg(total)
        .arg(QString::fromUtf8(uno ? "artículo" : "artículos"), QString::fromLatin1(que), hechos.join(QStringLiteral("; ")));
}

void frmAumentoBorradorPrecios::cmdAplicar_Click() { corre(txtAumento->text(), false); }

void frmAumentoBorradorPrecios::CmdAsignar_Click() { corre(TxtUtilidad->text(), true); }

void frmAumentoBorradorPrecios::cmdListasEnlazadas_Click()
{
    // A replacement opener takes over completely; otherwise the dialog is built here, loaded and
    // run modally, and it is destroyed on return.
    if (abreEnlazadas()) {
        abreEnlazadas()();
        return;
    }
    frmActualizacionListasEnlazadas f;
    f.Form_Load();
    f.exec();
}

void frmAumentoBorradorPrecios::cmdSalir_Click() { close(); }

// Registers the two hooks through which the sheet reaches this window. It has to run before the
// sheet uses them.
void InstalaAumento()
{
    AperturasPlanilla::Instaladas().aumento = [](KxFlexGrid* grilla, QWidget* hoja) {
        // Reset on each opening, so AvisoAumento speaks of what this opening changed and not of an
        // earlier one. The counters then keep their values until the next opening.
        modAplicarAumento::gListasActualizadas = 0;
        modAplicarAumento::gArticulosActualizados = 0;
        frmAumentoBorradorPrecios f(grilla, hoja);
        f.Form_Load();
        f.exec();
    };
    AperturasPlanilla::Instaladas().avisoAumento = [] { return AvisoAumento(); };
}

// Message about what the last opening did, first match wins: draft mode, then lists, then
// articles. With 2 lists and 5 articles updated, only the lists are mentioned. In draft mode the
// notice is returned whatever the counters say; outside it, two zero counters give an empty text.
QString AvisoAumento()
{
    if (modAplicarAumento::AumentoAlBorrador()) return AperturasPlanilla::kAvisoBorrador;
    if (modAplicarAumento::gListasActualizadas > 0) return QStringLiteral("Los precios de las listas fueron actualizados.");
    if (modAplicarAumento::gArticulosActualizados > 0) return QStringLiteral("Los precios de los articulos fueron actualizados.");
    return QString();
}
