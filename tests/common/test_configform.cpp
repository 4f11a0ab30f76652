/*
 * Exercises saving the state of a form's controls as rows of TA_CONFIG_FORM, restoring it into a
 * newly built form, and the named templates that use the same rows. Rows are found by form name
 * plus a suffix and by user; a suffix that begins with @ stores an empty user, which shares them.
 * Most tests fill a FormPrueba, save it, build a second one with the same name and compare after
 * the restore. The user is the global gUsuarioSistema, which some tests change halfway to see
 * whose rows are read. Widths and positions are stored in twips, 15 to a pixel.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "CommonFixture.h"
#include "ExtForm.h"
#include "ModConfigForm.h"

namespace test_configform {

using namespace ModConfigForm;

namespace prueba {
// A grid control that shows its state only through properties and its inner table.
class KxDbGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Pagesize MEMBER Pagesize)
    Q_PROPERTY(QString CamposSel MEMBER CamposSel)
public:
    // The inner table is a child of the grid, so it can be reached through the object tree and is
    // freed with it.
    explicit KxDbGrid(QWidget* parent) : QWidget(parent), tabla(new QTableWidget(2, 3, this)) { setObjectName("Grilla2"); }
    int Pagesize = 100;
    QString CamposSel;
    QTableWidget* tabla;
};
} // namespace prueba

namespace {

// A paged grid as the saved state sees it: page size, chosen columns, inner column widths.
class GrillaPrueba : public QWidget, public EstadoGrillaFormulario {
public:
    // The column count is a parameter because the last column is treated differently from the
    // others on restore.
    explicit GrillaPrueba(QWidget* parent, int cols) : QWidget(parent), tabla(new QTableWidget(1, cols, this))
    {
        setObjectName("KxDbGrid1");
    }
    // The state is kept as text, so the number is converted on the way out and back on the way in.
    QString EstadoPagesize() const override { return QString::number(pagesize); }
    void SetEstadoPagesize(const QString& v) override { pagesize = v.toInt(); }
    QString EstadoCamposSel() const override { return camposSel; }
    void SetEstadoCamposSel(const QString& v) override { camposSel = v; }
    int EstadoCols() const override { return tabla->columnCount(); }
    // Widths travel in twips and the table works in pixels: 40 pixels leave as 600 and come back
    // as 40.
    int EstadoColWidth(int c) const override { return PixelesATwips(tabla->columnWidth(c)); }
    void SetEstadoColWidth(int c, int twips) override { tabla->setColumnWidth(c, TwipsAPixeles(twips)); }

    QTableWidget* tabla;
    // Differs from the 500 a test saves, so a restore that did nothing would be noticed.
    int pagesize = 2000;
    QString camposSel;
};

// The kinds of control a form remembers, built the same way each time ("recreated").
struct FormPrueba {
    // The name becomes part of the key of the saved rows, so two forms with the same name share
    // their state.
    explicit FormPrueba(const QString& nombre = "FrmPrueba")
    {
        form = std::make_unique<QWidget>();
        form->setObjectName(nombre);
        auto* lay = new QVBoxLayout(form.get());
        // The three boxes carry one control name and differ by data field. Codigo is element 0,
        // the place of the record's key.
        for (const char* df : {"Codigo", "Descripcion", "IDRUBRO"})
            lay->addWidget(AgregaAlArreglo(Txtfields, new QLineEdit(form.get()), "Txtfields", df));
        TxtNotas = new QTextEdit(form.get());
        TxtNotas->setObjectName("TxtNotas");
        SetDataField(TxtNotas, "NOTAS");
        ChkStock = new QCheckBox("Stock", form.get());
        ChkStock->setObjectName("ChkStock");
        SetDataField(ChkStock, "STOCK");
        // Needed for the partly checked state, which one test saves and expects back.
        ChkStock->setTristate(true);
        // These two have the same name and no data field, yet their values must come back
        // separately.
        for (int i = 0; i < 2; ++i)
            AgregaAlArreglo(ChkOpcion, new QCheckBox(form.get()), "ChkOpcion");
        OptA = new QRadioButton("A", form.get());
        OptA->setObjectName("OptA");
        OptB = new QRadioButton("B", form.get());
        OptB->setObjectName("OptB");
        // The opposite of what the test saves, so restoring OptA also has to switch this one off.
        OptB->setChecked(true);
        CboLista = new QComboBox(form.get());
        CboLista->setObjectName("CboLista");
        SetDataField(CboLista, "IDLISTA");
        CboLista->addItems({"Uno", "Dos", "Tres"});
        // Starts at 1, so that a remembered 0 or -1 that is not applied can be told from one that
        // is.
        CboLista->setCurrentIndex(1);
        CboPlantilla = new QComboBox(form.get());
        CboPlantilla->setObjectName("CboPlantilla");
        // The name of a template is typed here, so the text need not be one of the items.
        CboPlantilla->setEditable(true);
        LstSexo = new QListWidget(form.get());
        LstSexo->setObjectName("LstSexo");
        LstSexo->addItems({"Hombre", "Mujer", "Unisex"});
        LvColumnas = new QTreeWidget(form.get());
        LvColumnas->setObjectName("LvColumnas");
        LvColumnas->setHeaderLabels({"Codigo", "Nombre"});
        Spin = new QSpinBox(form.get());
        Spin->setObjectName("SpnCantidad");
        Spin->setRange(0, 1000);
        SetDataField(Spin, "CANTIDAD");
        Fecha = new QDateEdit(form.get());
        Fecha->setObjectName("DtpDesde");
        SetDataField(Fecha, "DESDE");
        Grilla = new GrillaPrueba(form.get(), 6);
        // A known place: the left edge of 100 pixels is stored as 1500.
        form->setGeometry(100, 80, 500, 400);
    }
    // The controls are children of the form and are freed with it, so the plain pointers below are
    // valid while it lives.
    std::unique_ptr<QWidget> form;
    ControlArray Txtfields, ChkOpcion;
    QTextEdit* TxtNotas;
    QCheckBox* ChkStock;
    QRadioButton *OptA, *OptB;
    QComboBox *CboLista, *CboPlantilla;
    QListWidget* LstSexo;
    QTreeWidget* LvColumnas;
    QSpinBox* Spin;
    QDateEdit* Fecha;
    GrillaPrueba* Grilla;

    // The cast holds because the constructor puts nothing but line edits into this array.
    QLineEdit* txt(int i) const { return static_cast<QLineEdit*>(Txtfields[i]); }
    QCheckBox* opcion(int i) const { return static_cast<QCheckBox*>(ChkOpcion[i]); }
};

class ConfigFormTest : public CommonDbTest {
protected:
    int Filas(const QString& where = QString()) { return db->count("TA_CONFIG_FORM", where); }
    // Gives the value of the first row that matches, so the condition should single out one row.
    QString Valor(const QString& where) { return db->scalar("SELECT VALOR FROM TA_CONFIG_FORM WHERE " + where).toString(); }
    // Statements the save sends, split in the delete and the tuple counts of each insert.
    static QList<int> TuplasPorInsert(const QStringList& sentencias)
    {
        QList<int> out;
        // Statement 0 is the delete, so counting starts at 1. Tuples are joined by "),(", so two
        // separators mean three tuples; a value containing that text would spoil the count.
        for (int i = 1; i < sentencias.size(); ++i)
            out << sentencias[i].count("),('") + 1;
        return out;
    }
};

} // namespace

TEST_F(ConfigFormTest, EstadoGuardadoVuelveEnFormularioNuevo)
{
    {
        FormPrueba f;
        f.txt(0)->setText("0001");
        // Quotes, comma and bar must survive the storage; the outer blanks are lost, as the check
        // after the restore shows.
        f.txt(1)->setText("  Tornillo 'largo', 3|4  ");
        f.txt(2)->setText("12");
        f.TxtNotas->setPlainText("linea uno\nlinea dos");
        f.ChkStock->setCheckState(Qt::PartiallyChecked);
        f.opcion(1)->setChecked(true);
        f.OptA->setChecked(true);
        f.CboLista->setCurrentIndex(2);
        f.Spin->setValue(42);
        f.Fecha->setDate(QDate(2024, 2, 29));
        f.Grilla->pagesize = 500;
        // The last column is an expression with commas of its own, so the list has to return as
        // one unchanged text.
        f.Grilla->camposSel = "IDARTICULO,DESCRIPCION,CONVERT(VARCHAR, FECHA, 103)";
        // Gives widths of 40, 50, 60, 70, 80 and 90 pixels. The first five return, while the sixth
        // comes back as 0.
        for (int c = 0; c < 6; ++c)
            f.Grilla->tabla->setColumnWidth(c, 40 + 10 * c);
        f.LvColumnas->header()->resizeSection(0, 120);
        f.form->setGeometry(130, 90, 640, 480);
        // An empty suffix and no control name save the controls together with the position and
        // size of the window.
        GuardaUltimosValoresDB(f.form.get(), "", "");
    }
    // Built after the first form is gone, so its values can come from the database alone.
    FormPrueba g;
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    EXPECT_EQ(g.txt(0)->text(), "") << "the record's key is not remembered";
    EXPECT_EQ(g.txt(1)->text(), "Tornillo 'largo', 3|4");
    EXPECT_EQ(g.txt(2)->text(), "12");
    EXPECT_EQ(g.TxtNotas->toPlainText(), "linea uno\nlinea dos");
    EXPECT_EQ(g.ChkStock->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(g.opcion(0)->isChecked());
    EXPECT_TRUE(g.opcion(1)->isChecked());
    EXPECT_TRUE(g.OptA->isChecked());
    EXPECT_FALSE(g.OptB->isChecked());
    EXPECT_EQ(g.CboLista->currentIndex(), 2);
    EXPECT_EQ(g.Spin->value(), 42);
    EXPECT_EQ(g.Fecha->date(), QDate(2024, 2, 29));
    EXPECT_EQ(g.Grilla->pagesize, 500);
    EXPECT_EQ(g.Grilla->camposSel, "IDARTICULO,DESCRIPCION,CONVERT(VARCHAR, FECHA, 103)");
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.Grilla->tabla->columnWidth(c), 40 + 10 * c) << c;
    EXPECT_EQ(g.Grilla->tabla->columnWidth(5), 0) << "the last inner column ends at width 0";
    EXPECT_EQ(g.LvColumnas->header()->sectionSize(0), 120);
    EXPECT_EQ(g.form->geometry(), QRect(130, 90, 640, 480));
    // The rows are the user's: another user restores nothing.
    FormPrueba h;
    // The same form name with another user matches no row, and the new form keeps the values it
    // was built with.
    ModGlobal::gUsuarioSistema = "LUIS";
    RecuperaUltimosValoresDB(h.form.get(), "", "");
    EXPECT_EQ(h.txt(1)->text(), "");
    EXPECT_EQ(h.CboLista->currentIndex(), 1);
}

TEST_F(ConfigFormTest, SentenciasDeUnFormularioChico)
{
    QWidget form;
    form.setObjectName("FrmChico");
    ControlArray t;
    // IDARTICULO in element 0 is taken as the record's key, so the statements below have no tuple
    // for O'Brien.
    AgregaAlArreglo(t, new QLineEdit("O'Brien", &form), "Txtfields", "IDARTICULO");
    AgregaAlArreglo(t, new QLineEdit("Rubro", &form), "Txtfields", "IDRUBRO");
    auto* chk = new QCheckBox(&form);
    chk->setObjectName("ChkActivo");
    chk->setChecked(true);
    SetDataField(chk, "ACTIVO");
    // The suffix is joined straight to the form name. The delete covers the whole key, and the
    // remaining controls go as two tuples of one insert, with no rows for the window.
    EXPECT_EQ(SentenciasGuardado(&form, "BORRADOR", ""),
              QStringList({"DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmChicoBORRADOR' AND USUARIO = 'ANA'",
                           "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                           "VALUES ('FrmChicoBORRADOR','ANA','TextBox','Txtfields','Text','IDRUBRO','Rubro'),"
                           "('FrmChicoBORRADOR','ANA','CheckBox','ChkActivo','Value','ACTIVO','1')"}));
    // A suffix that starts with @ is read with an empty user, and its quotes are doubled. Ordering
    // by ID returns the rows as they were saved.
    EXPECT_EQ(SentenciaLectura(&form, "@tarvel@Mi 'plantilla'"),
              "SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM with(nolock) WHERE "
              "FORMULARIO = 'FrmChico@tarvel@Mi ''plantilla''' AND USUARIO = '' ORDER BY ID");
}

TEST_F(ConfigFormTest, InsertsDeQuinientasTuplas)
{
    QWidget form;
    form.setObjectName("FrmLista");
    auto* lst = new QListWidget(&form);
    lst->setObjectName("LstItems");
    // Each item takes two rows, its text and whether it is selected, so 250 items make 500.
    for (int i = 0; i < 250; ++i)
        lst->addItem(QString("item %1").arg(i));
    // 500 rows: one insert.
    EXPECT_EQ(TuplasPorInsert(SentenciasGuardado(&form, "X", "", true)), QList<int>({500}));
    // 501: two, of 500 and 1.
    auto* txt = new QLineEdit(&form);
    txt->setObjectName("TxtUno");
    // The text box adds row 501, which no longer fits in the first insert.
    EXPECT_EQ(TuplasPorInsert(SentenciasGuardado(&form, "X", "", true)), QList<int>({500, 1}));
    // Without the lists there is one row, and no known control at all gives the delete alone.
    EXPECT_EQ(TuplasPorInsert(SentenciasGuardado(&form, "X", "", false)), QList<int>({1}));
    // Deleting the widget takes it off the form, which then has nothing to save outside the list.
    delete txt;
    EXPECT_EQ(SentenciasGuardado(&form, "X", "", false).size(), 1);
    // The 501 rows land and read back in order.
    new QLineEdit(&form);
    GuardaUltimosValoresDB(&form, "X", "", true);
    EXPECT_EQ(Filas("FORMULARIO = 'FrmListaX'"), 501);
    // The highest ID among the item texts belongs to the last item, so the order held across both
    // inserts.
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIG_FORM WHERE PROPIEDAD = 'List' ORDER BY ID DESC LIMIT 1").toString(),
              "item 249");
}

TEST_F(ConfigFormTest, ListaConGuardaListasYNoSeRestaura)
{
    FormPrueba f;
    f.LstSexo->item(1)->setSelected(true);
    // Naming the list keeps the other controls and the window out of the rows.
    GuardaUltimosValoresDB(f.form.get(), "", "LstSexo", true);
    QStringList filas;
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset("SELECT PROPIEDAD, VALOR FROM TA_CONFIG_FORM ORDER BY ID", rs);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        filas << rs->value(0).toString() + "=" + rs->value(1).toString();
    // For each item its text comes first and then its selected state, so a reader has to take the
    // rows in pairs.
    EXPECT_EQ(filas, QStringList({"List=Hombre", "Selected=False", "List=Mujer", "Selected=True", "List=Unisex",
                                  "Selected=False"}));
    FormPrueba g;
    g.LstSexo->clear();
    RecuperaUltimosValoresDB(g.form.get(), "X", "");
    EXPECT_EQ(g.LstSexo->count(), 0);
}

TEST_F(ConfigFormTest, SufijoConArrobaEsDeTodosLosUsuarios)
{
    FormPrueba f;
    f.txt(1)->setText("compartido");
    GuardaUltimosValoresDB(f.form.get(), "@ctx@uno", "");
    // The filtered count equals the total, so no row was stored under the user or under the bare
    // form name.
    EXPECT_EQ(Filas("USUARIO = '' AND FORMULARIO = 'FrmPrueba@ctx@uno'"), Filas());
    EXPECT_EQ(Filas("PROPIEDAD IN ('Top','Left','Width','Height')"), 0) << "no position with a suffix";
    // The restore works for another user because the shared rows do not name one.
    ModGlobal::gUsuarioSistema = "OTRO";
    FormPrueba g;
    RecuperaUltimosValoresDB(g.form.get(), "@ctx@uno", "");
    EXPECT_EQ(g.txt(1)->text(), "compartido");
}

TEST_F(ConfigFormTest, UnSoloControl)
{
    FormPrueba f;
    f.txt(1)->setText("antes");
    f.ChkStock->setChecked(false);
    GuardaUltimosValoresDB(f.form.get(), "", "");
    const int total = Filas();
    f.txt(1)->setText("despues");
    f.ChkStock->setChecked(true);
    f.form->move(300, 300);
    // The name is matched without regard to case. The row of that control is replaced and the rest
    // stay, so the total does not change.
    GuardaUltimosValoresDB(f.form.get(), "", "chkstock");
    EXPECT_EQ(Filas(), total);
    EXPECT_EQ(Valor("NOMBRE = 'ChkStock'"), "1");
    EXPECT_EQ(Valor("NOMBRE = 'Txtfields' AND DATAFIELD = 'Descripcion'"), "antes");
    // The form has moved to 300, but the stored edge is still 100 * 15 = 1500: saving one control
    // does not touch the window's rows.
    EXPECT_EQ(Valor("NOMBRE = 'FrmPrueba' AND PROPIEDAD = 'Left'"), QString::number(100 * 15));
    // Restoring one control touches only that one (and the window's place).
    FormPrueba g;
    g.ChkStock->setChecked(false);
    // The saved rows also hold the text "antes", which must not reach the other box.
    RecuperaUltimosValoresDB(g.form.get(), "", "ChkStock");
    EXPECT_TRUE(g.ChkStock->isChecked());
    EXPECT_EQ(g.txt(1)->text(), "");
    EXPECT_EQ(g.form->pos(), QPoint(100, 80));
}

TEST_F(ConfigFormTest, ClaveLargaSeCortaIgualEnTodo)
{
    // The name has 123 characters, more than the 100 that are stored.
    FormPrueba f(QString("Frm") + QString(120, 'x'));
    f.txt(1)->setText("uno");
    GuardaUltimosValoresDB(f.form.get(), "", "");
    const int total = Filas();
    f.txt(1)->setText("dos");
    GuardaUltimosValoresDB(f.form.get(), "", "");
    // If the delete looked for the full name while the insert stored the cut one, the old rows
    // would stay and the count would double.
    EXPECT_EQ(Filas(), total) << "the second save replaces the first";
    EXPECT_EQ(db->scalar("SELECT MAX(LENGTH(FORMULARIO)) FROM TA_CONFIG_FORM").toInt(), 100);
    FormPrueba g(QString("Frm") + QString(120, 'x'));
    // The read has to cut the name in the same way, or it would find nothing.
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    EXPECT_EQ(g.txt(1)->text(), "dos");
}

TEST_F(ConfigFormTest, ElementoCeroDeTxtfieldsConClave)
{
    // Data field of the box, its place in the array, and whether a row is expected for it.
    struct Caso {
        const char* dataField;
        int indice;
        bool escrito;
    };
    for (const Caso& c : {Caso{"Codigo", 0, false}, Caso{"cuenta", 0, false}, Caso{"IDARTICULO", 0, false},
                          Caso{"Descripcion", 0, true}, Caso{"IDRUBRO", 1, true}}) {
        QWidget form;
        form.setObjectName("FrmClave");
        ControlArray t;
        // Fills element 0 so that the tested box becomes element 1. The filler holds a key field
        // and adds no row itself.
        if (c.indice == 1)
            AgregaAlArreglo(t, new QLineEdit(&form), "TXTFIELDS", "Codigo");
        AgregaAlArreglo(t, new QLineEdit("v", &form), "TXTFIELDS", c.dataField);
        const QStringList s = SentenciasGuardado(&form, "X", "");
        // A written box gives the delete and one insert that has the data field followed by the
        // value; a skipped one gives the delete alone.
        EXPECT_EQ(s.size() == 2 && s[1].contains(QString("'%1','v'").arg(c.dataField)), c.escrito) << c.dataField;
    }
}

TEST_F(ConfigFormTest, CombosQueConservanSuSeleccion)
{
    FormPrueba f;
    f.CboLista->setCurrentIndex(0);
    f.CboPlantilla->addItems({"General", "Otra"});
    f.CboPlantilla->setCurrentIndex(1);
    // Stores index 0 for the list and index 1 for the template chooser; the second form starts
    // with those two the other way round.
    GuardaUltimosValoresDB(f.form.get(), "", "");
    FormPrueba g;
    g.CboPlantilla->addItems({"General", "Otra"});
    g.CboPlantilla->setCurrentIndex(0);
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    EXPECT_EQ(g.CboLista->currentIndex(), 1) << "a remembered 0 leaves the selection";
    EXPECT_EQ(g.CboPlantilla->currentIndex(), 0) << "the template chooser is never restored";
    f.CboLista->setCurrentIndex(-1);
    // The second save replaces the 0 with -1, the index of a combo with nothing selected.
    GuardaUltimosValoresDB(f.form.get(), "", "");
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    EXPECT_EQ(g.CboLista->currentIndex(), 1) << "so does -1";
}

TEST_F(ConfigFormTest, VentanaVuelveALaPantalla)
{
    QScreen* s = QGuiApplication::primaryScreen();
    // The screen is dereferenced below, so the test cannot go on without one.
    ASSERT_NE(s, nullptr);
    FormPrueba f;
    f.form->setGeometry(-50, 20, 100, 100);
    // Nothing has been saved, yet the window is still adjusted: the negative left edge becomes 0
    // and the top of 20 stays.
    RecuperaUltimosValoresDB(f.form.get(), "", "");
    EXPECT_EQ(f.form->x(), 0);
    EXPECT_EQ(f.form->y(), 20);
    // Sizes have a minimum of 3500 twips, 233 pixels; the 100 pixels of this form are 1500 and
    // fall below it.
    EXPECT_EQ(f.form->width(), 3500 / 15);
    EXPECT_EQ(f.form->height(), 3500 / 15);
    // Remembered beyond the screen: left edge 0, width the screen's.
    db->exec(QString("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR) "
                     "VALUES ('FrmPrueba','ANA','FrmPrueba','FrmPrueba','Left','','%1'),"
                     "('FrmPrueba','ANA','FrmPrueba','FrmPrueba','Width','','%2')")
                 .arg(s->geometry().width() * 15 + 15)
                 .arg(s->geometry().width() * 15 + 3000));
    // The stored left edge lies one pixel past the screen's width and the stored width is 200
    // pixels too large, so both have to be corrected.
    RecuperaUltimosValoresDB(f.form.get(), "", "");
    EXPECT_EQ(f.form->x(), 0);
    EXPECT_EQ(f.form->width(), s->geometry().width());
}

TEST_F(ConfigFormTest, VentanaMaximizadaQuedaDondeEsta)
{
    {
        FormPrueba f;
        f.txt(1)->setText("valor");
        f.form->setGeometry(10, 10, 300, 300);
        GuardaUltimosValoresDB(f.form.get(), "", "");
    }
    std::vector<QString> etiquetas;
    // The hook receives a label and a detail for each step; the labels are enough here to tell how
    // the restore ended.
    SetLogRendimientoHook([&](const QString& e, const QString&) { etiquetas.push_back(e); });
    FormPrueba g;
    g.form->showMaximized();
    // The window system reports the new state through events, so they are processed before the
    // state is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.form->isMaximized());
    const QRect antes = g.form->geometry();
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    // The hook refers to a local vector, so it is taken away before that vector goes out of scope.
    SetLogRendimientoHook({});
    EXPECT_EQ(g.txt(1)->text(), "valor");
    EXPECT_EQ(g.form->geometry(), antes);
    ASSERT_FALSE(etiquetas.empty());
    // The controls have their values by then; for a maximized window the restore ends with this
    // label instead of the usual one.
    EXPECT_EQ(etiquetas.back(), "RecuperaUltimosValoresDB error final");
}

TEST_F(ConfigFormTest, InformeDeLaRestauracion)
{
    FormPrueba f;
    f.CboLista->setCurrentIndex(2);
    GuardaUltimosValoresDB(f.form.get(), "", "");
    const int filas = Filas();
    FormPrueba g;
    // Index 2 was saved, and an empty combo cannot take it.
    g.CboLista->clear(); // the remembered index no longer exists: a control failure
    std::vector<std::pair<QString, QString>> log;
    SetLogRendimientoHook([&](const QString& e, const QString& d) { log.emplace_back(e, d); });
    RecuperaUltimosValoresDB(g.form.get(), "", "");
    SetLogRendimientoHook({});
    // The checks below index the log, so a different count has to stop the test here.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].first, "RecuperaUltimosValoresDB inicio");
    EXPECT_EQ(log[0].second, "Form=FrmPrueba OtrosParametros= OnlyObjectName=");
    EXPECT_EQ(log[1].first, "RecuperaUltimosValoresDB despues RecuperaColorDB");
    EXPECT_EQ(log[2].first, "RecuperaUltimosValoresDB error control");
    // The report names the control and the property that failed. The restore goes on after it,
    // since the closing entry still follows with one error counted.
    EXPECT_TRUE(log[2].second.endsWith("Control=CboLista Propiedad=ListIndex")) << log[2].second.toStdString();
    EXPECT_EQ(log[3].first, "RecuperaUltimosValoresDB fin");
    EXPECT_TRUE(log[3].second.contains(QString("Errores=1 FilasPrecargadas=%1").arg(filas))) << log[3].second.toStdString();
}

TEST_F(ConfigFormTest, ValorRepetidoTomaElDeMenorId)
{
    FormPrueba f;
    // Both rows have the same key and property and differ in value. IDs grow with insertion, so
    // "primero" has the lower one.
    db->exec("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR) VALUES "
             "('FrmPrueba','ANA','TextBox','Txtfields','Text','Descripcion','primero'),"
             "('FrmPrueba','ANA','TextBox','Txtfields','Text','Descripcion','segundo')");
    // Another suffix is another key: no row matches and the box stays empty.
    RecuperaUltimosValoresDB(f.form.get(), "X", "");
    EXPECT_EQ(f.txt(1)->text(), "");
    RecuperaUltimosValoresDB(f.form.get(), "", "");
    EXPECT_EQ(f.txt(1)->text(), "primero");
}

// ---- templates ---------------------------------------------------------------------------------

namespace {
// Texts of a combo in display order, to compare a whole list at once.
QStringList Items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
} // namespace

TEST_F(ConfigFormTest, PlantillasGuardarListarAplicarBorrar)
{
    FormPrueba f;
    CargaPlantillas("TARVEL", f.form.get());
    // With no template saved the list offers the single entry General.
    EXPECT_EQ(Items(f.CboPlantilla), QStringList({"General"}));
    EXPECT_EQ(f.CboPlantilla->currentText(), "General");

    f.txt(1)->setText("de plantilla");
    f.CboLista->setCurrentIndex(2);
    // The text of the chooser is the name under which the template is saved.
    f.CboPlantilla->setEditText("Precios");
    GuardaPlantilla("tarvel", f.form.get());
    // Saving reloads the list, where the real template takes the place of General. The context was
    // written in capitals before and in small letters here, and both mean the same.
    EXPECT_EQ(Items(f.CboPlantilla), QStringList({"Precios"}));
    EXPECT_EQ(f.CboPlantilla->currentText(), "Precios");
    EXPECT_EQ(Filas("USUARIO <> ''"), 0);
    f.CboPlantilla->setEditText("D'Angelo");
    GuardaPlantilla("tarvel", f.form.get());
    CargaPlantillas("TARVEL", f.form.get());
    // The names come sorted, not in the order they were saved, and the quote in D'Angelo is kept.
    EXPECT_EQ(Items(f.CboPlantilla), QStringList({"D'Angelo", "Precios"}));
    // Loading puts General in the text of the chooser even though the list no longer has that
    // entry.
    EXPECT_EQ(f.CboPlantilla->currentText(), "General");

    // Another user applies it; place and size stay, the chooser keeps its text.
    ModGlobal::gUsuarioSistema = "LUIS";
    FormPrueba g;
    g.form->setGeometry(5, 6, 700, 500);
    g.CboPlantilla->setEditText("Precios");
    AplicaPlantilla("tarvel", g.form.get());
    EXPECT_EQ(g.txt(1)->text(), "de plantilla");
    EXPECT_EQ(g.CboLista->currentIndex(), 2);
    EXPECT_EQ(g.form->geometry(), QRect(5, 6, 700, 500));
    EXPECT_EQ(g.CboPlantilla->currentText(), "Precios");

    // Saving under the same name replaces it.
    const int filas = Filas();
    g.txt(1)->setText("otra vez");
    GuardaPlantilla("tarvel", g.form.get());
    // An equal count shows that the old rows were removed before the new ones went in.
    EXPECT_EQ(Filas(), filas);

    g.CboPlantilla->setEditText("D'Angelo");
    // Deletes the template named in the chooser, whoever saved it, and reloads the list. When the
    // last one goes, General returns.
    BorraPlantilla("tarvel", g.form.get());
    EXPECT_EQ(Items(g.CboPlantilla), QStringList({"Precios"}));
    g.CboPlantilla->setEditText("Precios");
    BorraPlantilla("tarvel", g.form.get());
    EXPECT_EQ(Items(g.CboPlantilla), QStringList({"General"}));
    EXPECT_EQ(Filas(), 0);
}

TEST_F(ConfigFormTest, PlantillaConBlancosAlrededor)
{
    FormPrueba f;
    f.txt(1)->setText("con blancos");
    f.CboPlantilla->setEditText("  Semana  ");
    GuardaPlantilla("tarvel", f.form.get());
    EXPECT_EQ(f.CboPlantilla->currentText(), "  Semana  ");
    // Leading blanks belong to the name and trailing ones are cut, so the stored key ends in "
    // Semana" while the chooser keeps the text as typed.
    EXPECT_EQ(Filas("FORMULARIO = 'FrmPrueba@tarvel@  Semana'"), Filas());
    FormPrueba g;
    g.CboPlantilla->setEditText("  Semana  ");
    // The typed name still has its trailing blanks; it matches because they are cut on reading as
    // well.
    AplicaPlantilla("tarvel", g.form.get());
    EXPECT_EQ(g.txt(1)->text(), "con blancos");
    // Chosen from the list (the leading blanks kept) or typed, it is deleted.
    CargaPlantillas("tarvel", g.form.get());
    ASSERT_EQ(Items(g.CboPlantilla), QStringList({"  Semana"}));
    g.CboPlantilla->setCurrentIndex(0);
    BorraPlantilla("tarvel", g.form.get());
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(Items(g.CboPlantilla), QStringList({"General"}));
}

TEST_F(ConfigFormTest, DosFormulariosDelMismoContexto)
{
    // The forms have the same controls and different names, so their rows have different keys.
    FormPrueba a("FrmUno");
    FormPrueba b("FrmDos");
    a.txt(1)->setText("de uno");
    a.CboPlantilla->setEditText("Compartida");
    GuardaPlantilla("tarvel2", a.form.get());
    CargaPlantillas("TARVEL2", b.form.get());
    // Names are listed by context across forms, so this form is offered a template it has no rows
    // for.
    EXPECT_EQ(Items(b.CboPlantilla), QStringList({"Compartida"}));
    b.CboPlantilla->setEditText("Compartida");
    // The search is for FrmDos with this template, while the rows were saved for FrmUno, so
    // nothing is restored.
    AplicaPlantilla("tarvel2", b.form.get());
    EXPECT_EQ(b.txt(1)->text(), "") << "the template's rows are the other form's";
    // Another context does not list it.
    CargaPlantillas("otro", b.form.get());
    EXPECT_EQ(Items(b.CboPlantilla), QStringList({"General"}));
}

TEST_F(ConfigFormTest, GrillaPorSusPropiedades)
{
    {
        QWidget form;
        form.setObjectName("FrmGrilla");
        auto* g = new prueba::KxDbGrid(&form);
        // Differs from the initial 100, so the restored value can be told from the default.
        g->Pagesize = 250;
        g->CamposSel = "A,B";
        g->tabla->setColumnWidth(0, 77);
        GuardaUltimosValoresDB(&form, "", "");
        // Page size, chosen columns and three column widths make 5 rows.
        EXPECT_EQ(Filas("TIPOOBJETO = 'KxDbGrid' AND NOMBRE = 'Grilla2'"), 5);
    }
    QWidget form;
    form.setObjectName("FrmGrilla");
    auto* g = new prueba::KxDbGrid(&form);
    // The new grid has no interface for its state, so the values return through its properties and
    // its inner table.
    RecuperaUltimosValoresDB(&form, "", "");
    EXPECT_EQ(g->Pagesize, 250);
    EXPECT_EQ(g->CamposSel, "A,B");
    EXPECT_EQ(g->tabla->columnWidth(0), 77);
    // The last of the three columns ends at width 0, as with the grid that implements the
    // interface.
    EXPECT_EQ(g->tabla->columnWidth(2), 0);
}

} // namespace test_configform

#include "test_configform.moc"
