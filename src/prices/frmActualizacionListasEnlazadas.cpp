/*
 * Copies sale prices from one list to another with a percentage increase, row by row, and keeps
 * the rows in the configuration between sessions. Form_Load has to follow the constructor, since
 * it is what fills the boxes from the stored links. cmdAplicar_Click reads all percentages first,
 * then stores and runs the usable rows through modAplicarAumento, and finishes with
 * corrigeMkRetail when at least one row ran. The event filter records in mListaActiva the list box
 * last focused, which is where the F5 lookup writes its choice.
 */
#include "frmActualizacionListasEnlazadas.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CorridaRegistrada.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "articles/rules/RT_ARTICULOS.h"
#include "modAplicarAumento.h"
#include "ModFormato.h"
#include "ValorNumerico.h"

namespace {

// Dynamic property that marks a box as holding a list id; the constructor sets it and CmdConsultar
// reads it back.
const char* const kTag = "Tag";
const QString kTablaListas = QStringLiteral("V_MA_PRECIOSCAB");

// Configuration key of row i, counted from 0: row 3 gives CFG_LISTA_ENLAZADA_3. Loading and
// storing both build it here, so a change to the prefix would leave the links already stored
// unread.
QString Clave(int i) { return QStringLiteral("CFG_LISTA_ENLAZADA_") + QString::number(i); }

} // namespace

frmActualizacionListasEnlazadas::frmActualizacionListasEnlazadas(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmActualizacionListasEnlazadas"));
    setWindowTitle(QString::fromUtf8("Actualización de precio"));
    auto* v = new QVBoxLayout(this);
    Label4 = new QLabel(QString::fromUtf8("Desde aquí podra aplicar un porcentaje de aumento sobre el precio de venta de "
                                          "una lista hacia otra."),
                        this);
    Label4->setWordWrap(true);
    v->addWidget(Label4);
    auto* g = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Lista origen"), this);
    Label2 = new QLabel(QStringLiteral("Lista destino"), this);
    Label3 = new QLabel(QStringLiteral("% aumento"), this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 0, 2);
    QWidget* anterior = nullptr;
    // Makes one box, puts it in the grid and appends it to its column's vector, so the index in
    // the vector is the row. Through anterior each box is chained after the one made before, and
    // Tab therefore runs across a row (origin, destination, percentage) before going down.
    auto caja = [&](QVector<QLineEdit*>& arreglo, const char* nombre, int fila, int columna, bool lista) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre) + QString::number(fila));
        if (lista) {
            // Just the list boxes get the mark and the filter; a percentage box that takes the
            // focus leaves mListaActiva as it was.
            e->setProperty(kTag, kTablaListas);
            e->installEventFilter(this);
        }
        // Grid row 0 holds the column titles.
        g->addWidget(e, fila + 1, columna);
        arreglo << e;
        if (anterior) setTabOrder(anterior, e);
        anterior = e;
    };
    for (int i = 0; i < kFilas; ++i) {
        caja(txtOrigen, "txtOrigen", i, 0, true);
        caja(txtDestino, "txtDestino", i, 1, true);
        caja(txtPorcentaje, "txtPorcentaje", i, 2, false);
        gExtForm().HazCampoNumerico(txtPorcentaje.last());
    }
    v->addLayout(g);
    auto* botones = new QHBoxLayout;
    cmdAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    // anterior is by now the percentage box of the last row, so the buttons follow it in the tab
    // order.
    setTabOrder(anterior, cmdAplicar);
    setTabOrder(cmdAplicar, cmdSalir);
    botones->addStretch();
    botones->addWidget(cmdAplicar);
    botones->addWidget(cmdSalir);
    v->addLayout(botones);
    lblEstado = new QLabel(QStringLiteral("..."), this);
    lblEstado->setAlignment(Qt::AlignCenter);
    v->addWidget(lblEstado);
    PicMsg = new QLabel(this);
    PicMsg->setObjectName(QStringLiteral("PicMsg"));
    PicMsg->setFixedHeight(15);
    PicMsg->setVisible(false);
    v->addWidget(PicMsg);
    // Gives F5 a target before any focus event has been seen.
    mListaActiva = txtOrigen[0];
    txtOrigen[0]->setFocus();

    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
}

// Fills the rows from their stored text, "origin|destination|percentage": "1|5|10,5" puts 1, 5 and
// 10,5 in the three boxes. A row with nothing stored stays blank, and a text with fewer parts
// leaves the remaining boxes empty, because value() returns an empty string past the end.
void frmActualizacionListasEnlazadas::Form_Load()
{
    for (int i = 0; i < kFilas; ++i) {
        const QString valor = ModConfiguracion::Cfg(Clave(i), nullptr, QStringLiteral("DATOS"));
        if (valor.trimmed().isEmpty()) continue;
        const QStringList partes = valor.split(QLatin1Char('|'));
        txtOrigen[i]->setText(partes.value(0));
        txtDestino[i]->setText(partes.value(1));
        txtPorcentaje[i]->setText(partes.value(2));
    }
    ModEstilos::AplicarEstilo(this, true, -1);
}

// Works in two passes so that an unreadable percentage in the last row stops the run before the
// first row has changed any price.
void frmActualizacionListasEnlazadas::cmdAplicar_Click()
{
    bool alguna = false;
    // The percentages typed, read as every window reads an amount ("10,5" and "10.5" are ten and a
    // half): a row whose text it cannot read (a paste) is refused before any row runs, naming the
    // column.
    double porcentajes[kFilas] = {};
    for (int i = 0; i < kFilas; ++i) {
        const QString t = txtPorcentaje[i]->text();
        // A blank percentage counts as readable and leaves the 0 set above, which makes the second
        // pass skip the row.
        if (t.trimmed().isEmpty() || ModFormato::LeeNumero(t, porcentajes[i])) continue;
        ValorNumerico::Regla regla;
        regla.negativo = true;
        lblEstado->setText(ValorNumerico::Rechazo(Label3->text(), t, regla));
        txtPorcentaje[i]->setFocus();
        txtPorcentaje[i]->selectAll();
        return;
    }
    // A list another station is running is told once for all the rows.
    const CorridaRegistrada::AvisoUnico unAviso;
    for (int i = 0; i < kFilas; ++i) {
        double porcentaje = porcentajes[i];
        const QString origen = txtOrigen[i]->text().trimmed();
        const QString destino = txtDestino[i]->text().trimmed();
        // A row lacking a list or with a zero percentage is neither stored nor run. A negative
        // percentage does go through.
        if (origen.isEmpty() || destino.isEmpty() || porcentaje == 0) continue;
        // The link is stored before its run and with the percentage as typed, not as parsed, so
        // Form_Load shows the same text again. The separator and the order of the parts must match
        // the split made there.
        ModConfiguracion::GrabaCfg(Clave(i), origen + QLatin1Char('|') + destino + QLatin1Char('|') + txtPorcentaje[i]->text().trimmed(),
                                   QString(), false, QStringLiteral("DATOS"), true, false);
        QString lista = origen;
        modAplicarAumento::AplicarAumentoBorrador(porcentaje, QString(), PicMsg, lista, QVariant(false), destino);
        alguna = true;
    }
    // Done once after all the rows, as it walks the whole article table whichever lists were
    // touched.
    if (alguna) corrigeMkRetail();
    lblEstado->setText(QStringLiteral("Finalizado"));
    lblEstado->repaint();
}

void frmActualizacionListasEnlazadas::cmdSalir_Click() { close(); }

// Brings the stored mark-up (Utilidad) of the sale rows into line with their precio4 and the
// article's cost. It reads the articles one at a time and, for each, its price rows of type 'V'; a
// row is updated by article, list type and list id. Events are processed on the way, so the window
// keeps painting during a long walk.
void frmActualizacionListasEnlazadas::corrigeMkRetail()
{
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();
    auto q = [](const QVariant& v) { return DB_Dll::SQLValue(v.toString(), QStringLiteral("'")); };
    RecordsetPtr arts;
    db.AbrirRecordset(QStringLiteral(" SELECT * ") + QStringLiteral(" From v_ma_articulos nolock ")
                          + QStringLiteral(" Order by IdArticulo "),
                      arts, nullptr, 0, 1);
    QApplication::processEvents();
    if (!arts || !arts->isOpen()) return;
    for (; !arts->eof(); arts->moveNext()) {
        const QVariant idArticulo = arts->field(QStringLiteral("IdArticulo"));
        const QVariant costoV = arts->field(QStringLiteral("Costo"));
        RecordsetPtr precios;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO=") + q(idArticulo)
                              + QStringLiteral(" AND TIPOLISTA='V'"),
                          precios, nullptr, 0, 1);
        if (precios && precios->isOpen()) {
            for (; !precios->eof(); precios->moveNext()) {
                QApplication::processEvents();
                lblEstado->setText(QStringLiteral("Verificando precios ") + precios->field(QStringLiteral("IdArticulo")).toString().trimmed());
                lblEstado->repaint();
                const QVariant p4 = precios->field(QStringLiteral("precio4"));
                const QVariant util = precios->field(QStringLiteral("Utilidad"));
                // Null values take part in no comparison: the row stays as it is.
                if (p4.isNull() || costoV.isNull()) continue;
                const Currency precio4 = u.ValorCurrency(p4), costo = u.ValorCurrency(costoV);
                // Shared by both branches below; %1 is left open for the mark-up each of them
                // decides.
                const QString sentencia = QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 1, utilidad =%1 WHERE IDARTICULO =  ")
                    + q(idArticulo) + QStringLiteral(" AND TIPOLISTA='V' AND IDLISTA=") + q(precios->field(QStringLiteral("idLista")));
                // With a price and a cost, the mark-up is computed from the two, and written only
                // if it comes out above zero.
                if (precio4 > Currency() && costo > Currency()) {
                    QString id = precios->field(QStringLiteral("IdArticulo")).toString();
                    const Currency mk = RT_ARTICULOS::CalculaPrecioUtilidad(
                        id, costo, u.ValorCurrency(u.ValorCampo(util)), precio4, true,
                        u.ValorDouble(u.ValorCampo(precios->field(QStringLiteral("ConIva")))) != 0);
                    if (mk > Currency()) db.EjecutaConsultaSQL(sentencia.arg(DB_Dll::SQLValue(mk.toVariant(), QStringLiteral("@"))));
                } else if (precio4 > Currency() && costo.isZero() && !util.isNull() && u.ValorCurrency(util) <= Currency()) {
                    // A priced article with zero cost has no base for a mark-up, so 100 is stored,
                    // but only over a value of zero or less: with price 150 and cost 0, a Utilidad
                    // of 0 becomes 100 while 35 is kept.
                    db.EjecutaConsultaSQL(sentencia.arg(DB_Dll::SQLValue(QStringLiteral("100"), QStringLiteral("@"))));
                }
            }
        }
        db.CierraRecordset(precios);
        QApplication::processEvents();
    }
    db.CierraRecordset(arts);
}

// Opens the lookup of sale lists and writes the chosen id, trimmed, over the text of the active
// box. It does nothing unless that box carries the list mark.
void frmActualizacionListasEnlazadas::CmdConsultar()
{
    if (!mListaActiva) return;
    const QString tag = mListaActiva->property(kTag).toString();
    if (tag.isEmpty() || tag.compare(kTablaListas, Qt::CaseInsensitive) != 0) return;
    ExtConsulta& c = gExtConsulta();
    c.CampoClave = QStringLiteral("idlista");
    const QStringList extra;
    c.MuestraConsulta(QStringLiteral("SELECT IDLISTA,NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA='V' ORDER BY IDLISTA"), &extra,
                      QString(), QString(), QString(), QString(), -1, QString());
    mListaActiva->setText(c.Seleccion().trimmed());
}

// 116 is the Windows virtual key code of F5; keyPressEvent translates Qt's own code to it.
void frmActualizacionListasEnlazadas::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == 116) CmdConsultar();
}

// Notes the focus and passes the event on, so the box still handles it as usual. The last list box
// stays active while the focus is on a percentage or a button, and F5 pressed there fills that
// box.
bool frmActualizacionListasEnlazadas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        if (auto* caja = qobject_cast<QLineEdit*>(o)) mListaActiva = caja;
    return QDialog::eventFilter(o, e);
}

// F5 ends here; other keys go to QDialog, which keeps Escape closing the window.
void frmActualizacionListasEnlazadas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        Form_KeyDown(116, int(e->modifiers()));
        return;
    }
    QDialog::keyPressEvent(e);
}
