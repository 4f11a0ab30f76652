/*
 * Lets the operator pick columns of V_MA_ARTICULOS by moving texts between two lists. The
 * constructor builds the widgets and then loads the price class names, the selection saved under
 * TARVEL and, last, the remaining columns, leaving out what is already selected. The list widgets
 * hold the state: the buttons move or swap item texts, and nothing is stored until
 * CmdAceptar_Click passes the right-hand list, in its order, to Guardar_Campos.
 */
#include "FrmTarVelCFG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModGlobal.h"
#include "PlanillaComandos.h"
#include "ProgramError.h"

namespace {

const QString kVista = QStringLiteral("V_MA_ARTICULOS");
// One row is enough, since the queries here serve to read the column names; with an empty view
// Obtener_Campos finds no row and lists nothing.
const QString kPrimeraFila = QStringLiteral("SELECT TOP 1 * FROM V_MA_ARTICULOS");

// The five price columns stand for the price classes in the lists.
int ClaseDeColumna(const QString& nombre)
{
    // Gives 1 to 5 for PRECIO1 to PRECIO5 whatever the case, and 0 for other names: "precio3"
    // gives 3, "PRECIO6" gives 0. Callers use 0 as "not a price column".
    for (int k = 1; k <= 5; ++k)
        if (nombre.compare(QStringLiteral("PRECIO%1").arg(k), Qt::CaseInsensitive) == 0) return k;
    return 0;
}

} // namespace

FrmTarVelCFG::FrmTarVelCFG(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTarVelCFG"));
    // The widgets have to exist before Form_Load, which fills them.
    construye();
    Form_Load();
}

void FrmTarVelCFG::construye()
{
    setWindowTitle(QStringLiteral("Definición de Campos a Visualizar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(KxFlexGrid::Pixeles(7725), KxFlexGrid::Pixeles(3705));
    auto* l = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Nombre "), this);
    CmbDefinicion = new QComboBox(this);
    CmbDefinicion->setObjectName(QStringLiteral("CmbDefinicion"));
    l->addWidget(Label1, 0, 0);
    l->addWidget(CmbDefinicion, 0, 1, 1, 3);
    lblAll = new QLabel(QStringLiteral("Todos los campos"), this);
    lblSelected = new QLabel(QStringLiteral("Campos Seleccionados"), this);
    lstTodos = new QListWidget(this);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    lstSeleccionado = new QListWidget(this);
    lstSeleccionado->setObjectName(QStringLiteral("lstSeleccionado"));
    l->addWidget(lblAll, 1, 0);
    l->addWidget(lblSelected, 1, 2);
    l->addWidget(lstTodos, 2, 0);
    l->addWidget(lstSeleccionado, 2, 2);

    // Creates the button into the member passed by reference, so the pointers are valid only after
    // these calls; the loop that lays out the four move buttons relies on that.
    auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, bool negrita) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        if (negrita) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
    };
    auto* mover = new QVBoxLayout;
    boton(cmdAgregar, "cmdAgregar", QStringLiteral(">"), true);
    boton(cmdAgregarTodos, "cmdAgregarTodos", QStringLiteral(">>"), true);
    boton(cmdQuitar, "cmdQuitar", QStringLiteral("<"), true);
    boton(cmdQuitartodos, "cmdQuitartodos", QStringLiteral("<<"), true);
    for (QPushButton* b : {cmdAgregar, cmdAgregarTodos, cmdQuitar, cmdQuitartodos}) mover->addWidget(b);
    mover->addStretch(1);
    l->addLayout(mover, 2, 1);
    auto* orden = new QVBoxLayout;
    boton(cmdSubir, "cmdSubir", QString(), false);
    boton(cmdBajar, "cmdBajar", QString(), false);
    cmdSubir->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdBajar->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    orden->addWidget(cmdSubir);
    orden->addWidget(cmdBajar);
    orden->addStretch(1);
    l->addLayout(orden, 2, 3);
    boton(CmdAceptar, "CmdAceptar", QStringLiteral("&Aceptar"), false);
    boton(cmdCancelar, "cmdCancelar", QStringLiteral("&Terminar"), false);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(CmdAceptar);
    pie->addWidget(cmdCancelar);
    l->addLayout(pie, 3, 0, 1, 4);

    connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connect(cmdAgregarTodos, &QPushButton::clicked, this, [this] { cmdAgregarTodos_Click(); });
    connect(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    connect(cmdQuitartodos, &QPushButton::clicked, this, [this] { cmdQuitartodos_Click(); });
    connect(cmdSubir, &QPushButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QPushButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(lstTodos, &QListWidget::itemDoubleClicked, this, [this] { cmdAgregar_Click(); });
    connect(lstSeleccionado, &QListWidget::itemDoubleClicked, this, [this] { cmdQuitar_Click(); });
    // activated comes from the operator's choice and not from setCurrentIndex, which is why
    // Cargar_ListaDefiniciones calls Obtener_Campos itself.
    connect(CmbDefinicion, qOverload<int>(&QComboBox::activated), this, [this](int) { Obtener_Campos(CmbDefinicion->currentText()); });
}

void FrmTarVelCFG::Form_Load()
{
    // The order matters: the class names go into the item texts, and the selection has to be in
    // its list before the last Obtener_Campos, which drops from the left list what it finds there.
    // The call made inside Cargar_ListaDefiniciones still sees an empty selection.
    RunIgnoringErrors({
        [&] { gExtUtil().PreparaFormulario(this); },
        [&] {
            m_clases.clear();
            for (int k = 1; k <= 8; ++k) {
                const QString v = ModConfiguracion::Cfg(QStringLiteral("NOM_PCLASE%1").arg(k), nullptr, QStringLiteral("DATOS"));
                // A blank name is replaced, so that the class can still be told apart: class 3
                // becomes "Clase 3".
                m_clases << (v.trimmed().isEmpty() ? QStringLiteral("Clase %1").arg(k) : v);
            }
        },
        [&] { Cargar_ListaDefiniciones(); },
        [&] { CargarSeleccion(); },
        [&] { Obtener_Campos(CmbDefinicion->currentText()); },
        [&] { ModEstilos::AplicarEstilo(this, true, -1); },
    });
}

void FrmTarVelCFG::Cargar_ListaDefiniciones()
{
    CmbDefinicion->clear();
    CmbDefinicion->addItem(kVista);
    CmbDefinicion->setCurrentIndex(0);
    Obtener_Campos(kVista);
    // With a single definition there is nothing to choose, so the box just shows it.
    CmbDefinicion->setEnabled(false);
}

void FrmTarVelCFG::Obtener_Campos(const QString& /*Definicion*/)
{
    // Errors do not stop the work: the last one is kept and shown once, after the recordset is
    // closed, instead of one message per column.
    std::optional<ProgramError> ultimo;
    auto anota = [&](const ProgramError& e) { ultimo = e; };
    RecordsetPtr rs;
    RunIgnoringErrors({[&] { lstTodos->clear(); }}, anota);
    RunIgnoringErrors({[&] { ModGlobal::gDB().AbrirRecordset(kPrimeraFila, rs, nullptr, 0, 1); }}, anota);
    if (rs && rs->isOpen() && !rs->eof()) {
        // Starts at 1, so the view's first column is not offered; p is the 0-based position that
        // goes into the item and later into TARVEL.
        for (int p = 1; p < rs->fieldCount(); ++p) {
            RunIgnoringErrors({[&] {
                                  const QString nombre = rs->fieldName(p);
                                  const int clase = ClaseDeColumna(nombre);
                                  const QString item = PlanillaComandos::ItemColumna(p, clase ? NombreClase(clase) : nombre);
                                  // ItemSelect compares whole texts, so a column is left out only
                                  // if ItemColumna writes it just as CargarSeleccion did. A change
                                  // to the format on one side would show the column in both lists.
                                  if (!ItemSelect(item)) lstTodos->addItem(item);
                              }},
                              anota);
        }
    }
    RunIgnoringErrors({[&] { ModGlobal::gDB().CierraRecordset(rs); }}, anota);
    if (ultimo) gExtUtil().TratamientoErrores(*ultimo, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                              QStringLiteral("VerificaCampos"));
}

void FrmTarVelCFG::CargarSeleccion()
{
    lstSeleccionado->clear();
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(kPrimeraFila, rs, nullptr, 0, 1);
    // For "02|15|" the loop adds "02 - " with the name of column 2, then "15 - " with the name of
    // class 1, and ends when the text is used up.
    QString valor = ModConfiguracion::Cfg(QStringLiteral("TARVEL"), nullptr, QStringLiteral("DATOS"));
    // The loading stops at the first entry that cannot be read: a position without its "|", or
    // one past the view's columns.
    while (!valor.isEmpty()) {
        const int barra = valor.indexOf(QLatin1Char('|'));
        if (barra < 0) break;
        const QString posicion = valor.left(barra);
        valor = valor.mid(barra + 1);
        QString nombre;
        const int numero = int(Rt::Val(posicion));
        // Positions 15 to 19 stand for classes 1 to 5, so 17 gives NombreClase(3). The text has to
        // be the plain two digits: "015" goes on to the column at position 15 and shows its own
        // name. These five need no open recordset.
        if (posicion.size() == 2 && numero >= 15 && numero <= 19 && posicion == QString::number(numero)) {
            nombre = NombreClase(numero - 14);
        } else {
            if (!rs || !rs->isOpen() || numero < 0 || numero >= rs->fieldCount()) break;
            nombre = rs->fieldName(numero);
        }
        lstSeleccionado->addItem(posicion + QStringLiteral(" - ") + nombre);
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

bool FrmTarVelCFG::ItemSelect(const QString& Item) const
{
    for (int i = 0; i < lstSeleccionado->count(); ++i)
        if (lstSeleccionado->item(i)->text().compare(Item, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void FrmTarVelCFG::Guardar_Campos(const QString& /*Definicion*/)
{
    QStringList items;
    // The order of the list is the order of the columns in the stored value, which is what
    // cmdSubir and cmdBajar change.
    for (int i = 0; i < lstSeleccionado->count(); ++i) items << lstSeleccionado->item(i)->text();
    ModConfiguracion::GrabaCfg(QStringLiteral("TARVEL"), PlanillaComandos::ValorSeleccion(items), QString(), false,
                               QStringLiteral("DATOS"), true, false);
}

namespace {

// Moves the current entry of one list to the end of the other.
void MueveActual(QListWidget* origen, QListWidget* destino)
{
    const int i = origen->currentRow();
    // currentRow is -1 when no row is current; without this test item(i) would be null.
    if (origen->count() == 0 || i < 0) return;
    destino->addItem(origen->item(i)->text());
    // takeItem hands the item over to the caller, so it has to be deleted here; its text was
    // copied to the other list first.
    delete origen->takeItem(i);
    // The row that moved up becomes current, or the new last one: taking row 4 of 5 leaves row 3
    // current. Repeated clicks thus keep moving entries.
    if (origen->count() > 0) origen->setCurrentRow(qMin(i, origen->count() - 1));
    destino->setCurrentRow(destino->count() - 1);
}

void MueveTodos(QListWidget* origen, QListWidget* destino, bool primeraActual)
{
    // The count before the move is the row of the first entry added. With 3 entries there and 4
    // moved, primeraActual selects row 3, otherwise row 6; if nothing was moved, qMin holds it at
    // the last row, 2.
    const int antes = destino->count();
    for (int i = 0; i < origen->count(); ++i) destino->addItem(origen->item(i)->text());
    origen->clear();
    if (destino->count() > 0) destino->setCurrentRow(primeraActual ? qMin(antes, destino->count() - 1) : destino->count() - 1);
}

void Intercambia(QListWidget* lista, int desplazamiento)
{
    const int i = lista->currentRow();
    const int j = i + desplazamiento;
    // i is tested apart from j: with no current row and a step of 1, j would be 0 and look valid.
    if (i < 0 || j < 0 || j >= lista->count()) return;
    const QString t = lista->item(i)->text();
    lista->item(i)->setText(lista->item(j)->text());
    lista->item(j)->setText(t);
    // The selection follows the moved text, so that pressing again carries the same entry further.
    lista->setCurrentRow(j);
}

} // namespace

void FrmTarVelCFG::cmdAgregar_Click()
{
    RunIgnoringErrors({[&] { MueveActual(lstTodos, lstSeleccionado); }});
}

void FrmTarVelCFG::cmdQuitar_Click()
{
    RunIgnoringErrors({[&] { MueveActual(lstSeleccionado, lstTodos); }});
}

void FrmTarVelCFG::cmdAgregarTodos_Click()
{
    RunIgnoringErrors({[&] {
        MueveTodos(lstTodos, lstSeleccionado, true);
        // Overrides the row MueveTodos chose: after adding everything, the top of the selection is
        // current.
        if (lstSeleccionado->count() > 0) lstSeleccionado->setCurrentRow(0);
    }});
}

void FrmTarVelCFG::cmdQuitartodos_Click()
{
    RunIgnoringErrors({[&] { MueveTodos(lstSeleccionado, lstTodos, false); }});
}

void FrmTarVelCFG::cmdSubir_Click()
{
    RunIgnoringErrors({[&] { Intercambia(lstSeleccionado, -1); }});
}

void FrmTarVelCFG::cmdBajar_Click()
{
    RunIgnoringErrors({[&] { Intercambia(lstSeleccionado, 1); }});
}

// Saves and leaves the dialog open; closing is up to the other button.
void FrmTarVelCFG::CmdAceptar_Click() { Guardar_Campos(kVista); }

// Closes without saving: changes made since the last "Aceptar" are dropped.
void FrmTarVelCFG::cmdCancelar_Click() { close(); }
