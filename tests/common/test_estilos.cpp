/*
 * Styles small forms built in memory and checks the palettes, fonts and properties that
 * AplicarEstilo leaves on each kind of control. The fixture isolates each test: it points the
 * program at a temporary folder, where Ini writes the style and font of the user JUAN on the
 * database VENTAS, and clears the style remembered by the process. The usual order is to write the
 * INI, build the form with its controls, apply the style and then read the colours, since styling
 * acts on the controls present at the time of the call. Passing -1 as the style means "take it
 * from the INI".
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "DB_Dll.h"
#include "ExtForm.h"
#include "ModEstilos.h"
#include "ModGlobal.h"

namespace test_estilos {

using namespace ModEstilos;

// A toolbar as the style sees it: a Theme property and ApplyColorStyle.
class UtilVekBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Theme MEMBER Theme)
public:
    using QWidget::QWidget;
    // Reached by name as a Qt property, which is why the class needs Q_OBJECT and the .moc file
    // included at the end.
    int Theme = 0;
    // -1 is no theme used here, so it shows whether ApplyColorStyle was called at all, apart from
    // the property being set.
    int aplicado = -1;
    Q_INVOKABLE void ApplyColorStyle(int tema) { aplicado = tema; }
};

namespace {

// The operator JUAN on the database VENTAS, with the INI file of a program folder of the test's own.
class EstilosTest : public ::testing::Test {
protected:
    // Clears the remembered style and session first, and keeps the environment's old values before
    // replacing them, so that TearDown can put them back.
    void SetUp() override
    {
        ResetEstilos();
        ModGlobal::ResetSessionGlobals();
        m_dir = qgetenv("TARVEL_PROGRAM_DIR");
        m_user = qgetenv("USERNAME");
        qputenv("TARVEL_PROGRAM_DIR", carpeta.path().toUtf8());
        // User and database are in lower case on purpose: the INI sections are named JUAN_VENTAS,
        // so they are only found if the program raises the case.
        qputenv("USERNAME", "juan");
        ModGlobal::gDB().gDBName = "ventas";
    }
    void TearDown() override
    {
        ModGlobal::ResetSessionGlobals();
        ResetEstilos();
        restaura("TARVEL_PROGRAM_DIR", m_dir);
        restaura("USERNAME", m_user);
    }
    // qgetenv gives an empty array for a variable that is not set, so an empty value is restored
    // by removing the variable.
    static void restaura(const char* var, const QByteArray& v)
    {
        if (v.isEmpty())
            qunsetenv(var);
        else
            qputenv(var, v);
    }
    // Writes the whole file anew on each call, so nothing stays from an earlier style. A null
    // `estilo` leaves its section out, which is how the default is tested.
    void Ini(const QString& estilo, const QString& fuente = "DejaVu Sans", const QString& tamano = "10")
    {
        QFile f(QDir(carpeta.path()).filePath("ZM400qt.INI"));
        // In a helper the assertion only leaves the helper; the test is marked as failed but goes
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray t = "[JUAN_VENTASFont]\r\nFont=" + fuente.toLatin1() + "\r\n[JUAN_VENTASFontSize]\r\nFontSize="
                       + tamano.toLatin1() + "\r\n";
        if (!estilo.isNull())
            t += "[JUAN_VENTASStyles]\r\nStyles=" + estilo.toLatin1() + "\r\n";
        f.write(t);
    }
    static QColor Fondo(const QWidget& w) { return w.palette().color(QPalette::Window); }

    QTemporaryDir carpeta;

private:
    QByteArray m_dir, m_user;
};

// The parent must already have a layout, because the button is added to it here.
QPushButton* Boton(QWidget* padre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    padre->layout()->addWidget(b);
    return b;
}

} // namespace

TEST_F(EstilosTest, NumeroDeEstiloDelIni)
{
    struct Caso {
        const char* texto;
        int estilo;
        int tema;
        QColor fondo;
    };
    const QColor ultima(244, 245, 247);
    // Halves go to the even number: "2.5" gives 2 and "3.5" gives 4. Text that is no number gives
    // 0, and a missing entry gives 4. Styles 0 to 4 take the theme one higher, while 7 and -3 keep
    // their number but take theme 2 and the last palette.
    for (const Caso& c : {Caso{"7", 7, 2, ultima}, Caso{"-3", -3, 2, ultima}, Caso{"abc", 0, 1, QColor(239, 245, 250)},
                          Caso{"2.5", 2, 3, QColor(242, 241, 225)}, Caso{"3.5", 4, 5, QColor(235, 236, 238)},
                          Caso{" 1 ", 1, 2, QColor(205, 208, 211)}, Caso{nullptr, 4, 5, QColor(235, 236, 238)}}) {
        Ini(c.texto ? QString(c.texto) : QString());
        QWidget form;
        form.setObjectName("FrmPrueba");
        auto* bar = new UtilVekBar(&form);
        AplicarEstilo(&form, true, -1);
        EXPECT_EQ(gEstiloActual(), c.estilo) << (c.texto ? c.texto : "(none)");
        EXPECT_EQ(bar->Theme, c.tema) << c.texto;
        EXPECT_EQ(bar->aplicado, c.tema) << c.texto;
        EXPECT_EQ(Fondo(form), c.fondo) << c.texto;
    }
    // The argument overrides the INI; a number beyond 16 bits fails the read and keeps the last style.
    QWidget form;
    // Sets style 0 by argument, which differs from the INI's default of 4, so the failed read
    // below can be seen to leave it alone.
    AplicarEstilo(&form, true, 0);
    EXPECT_EQ(gEstiloActual(), 0);
    Ini("99999");
    AplicarEstilo(&form, true, -1);
    EXPECT_EQ(gEstiloActual(), 0);
}

TEST_F(EstilosTest, TonosDeLosBotones)
{
    Ini("4");
    QWidget form;
    // Boton adds to this layout, so it comes before the first button.
    form.setLayout(new QVBoxLayout);
    struct Caso {
        QPushButton* boton;
        QColor cara;
    };
    // "Listo" says nothing about the tone, so for this button and the next the Cancel property and
    // the default flag alone decide red or green.
    QPushButton* cancelPorPropiedad = Boton(&form, "Listo");
    cancelPorPropiedad->setProperty(ControlProp::Cancel, true);
    QPushButton* porDefecto = Boton(&form, "Listo");
    porDefecto->setDefault(true);
    const QColor verde(123, 187, 138), rojo(206, 131, 132), neutro(218, 221, 224);
    // The caption decides the rest: accepting and saving are green, cancelling and deleting are
    // red, others neutral. The "&" of the shortcut is ignored, and further words, as in "Grabar y
    // salir", do no harm.
    const std::vector<Caso> casos = {{Boton(&form, "&Aceptar"), verde},   {Boton(&form, "Cancelar"), rojo},
                                     {Boton(&form, "Buscar"), neutro},    {Boton(&form, "Grabar y salir"), verde},
                                     {Boton(&form, "&Eliminar"), rojo},   {cancelPorPropiedad, rojo},
                                     {porDefecto, verde}};
    AplicarEstilo(&form, true, -1);
    for (const Caso& c : casos) {
        EXPECT_EQ(c.boton->palette().color(QPalette::Button), c.cara) << c.boton->text().toStdString();
        EXPECT_EQ(c.boton->palette().color(QPalette::ButtonText), QColor(Qt::black)) << c.boton->text().toStdString();
    }
    // Without the flat look only the text colour changes.
    QWidget otro;
    otro.setLayout(new QVBoxLayout);
    QPushButton* b = Boton(&otro, "&Aceptar");
    // Read before styling, to compare with the face afterwards.
    const QColor cara = b->palette().color(QPalette::Button);
    AplicarEstilo(&otro, false, -1);
    EXPECT_EQ(b->palette().color(QPalette::Button), cara);
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(36, 38, 40));
    // A dark face takes white text.
    EXPECT_TRUE(EsColorOscuro(QColor(139, 139, 139)));
    EXPECT_FALSE(EsColorOscuro(QColor(140, 140, 140)));
    // Each channel is 0 + 255 * 0.5 = 127.5, which rounds to 128, the even neighbour.
    EXPECT_EQ(MezclaColor(QColor(0, 0, 0), QColor(255, 255, 255), 0.5f), QColor(128, 128, 128)) << "127.5 to even";
}

TEST_F(EstilosTest, EtiquetasYCuadrosDeTexto)
{
    Ini("2");
    QWidget form;
    auto* normal = new QLabel("normal", &form);
    auto* blancaTransparente = new QLabel("blanca", &form);
    auto* blancaSobreOscuro = new QLabel("oscuro", &form);
    auto* blancaSobreClaro = new QLabel("claro", &form);
    auto* total = new QLabel("total", &form);
    total->setObjectName("LblTotal");
    // Gives a label its starting colours. Without `fondo` it stays transparent, which the style
    // treats differently from a label with a filled background.
    const auto pinta = [](QLabel* l, QColor texto, std::optional<QColor> fondo) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, texto);
        if (fondo) {
            p.setColor(QPalette::Window, *fondo);
            l->setAutoFillBackground(true);
        }
        l->setPalette(p);
    };
    // White text is judged by what lies behind it: a transparent label gets a black box, one on a
    // dark background stays, and one on a light background turns black. Text of another colour, as
    // in `total`, keeps its own colours.
    pinta(blancaTransparente, Qt::white, std::nullopt);
    pinta(blancaSobreOscuro, Qt::white, QColor(20, 40, 90));
    pinta(blancaSobreClaro, Qt::white, QColor(250, 250, 200));
    pinta(total, QColor(255, 0, 0), QColor(255, 255, 0));
    auto* txtBlanco = new QLineEdit(&form);
    auto* txtGris = new QLineEdit(&form);
    // A grey base makes this box differ from the white one: the style replaces it with its own
    // (255, 255, 244).
    QPalette pg = txtGris->palette();
    pg.setColor(QPalette::Base, QColor(200, 200, 200));
    txtGris->setPalette(pg);
    AplicarEstilo(&form, true, -1);

    EXPECT_EQ(normal->palette().color(QPalette::WindowText), QColor(58, 56, 46));
    EXPECT_FALSE(normal->autoFillBackground());
    EXPECT_EQ(blancaTransparente->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(blancaTransparente->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_TRUE(blancaTransparente->autoFillBackground());
    EXPECT_EQ(blancaSobreOscuro->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(blancaSobreClaro->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(total->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(total->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(txtBlanco->palette().color(QPalette::Base), QColor(Qt::white)) << "white boxes stay white";
    EXPECT_EQ(txtGris->palette().color(QPalette::Base), QColor(255, 255, 244));
    EXPECT_EQ(txtGris->palette().color(QPalette::Text), QColor(58, 56, 46));
}

TEST_F(EstilosTest, FuentesChicasTomanLaConfigurada)
{
    Ini("4", "DejaVu Serif", "11");
    QWidget form;
    // 12 points is still small enough to take the configured family and size, here "DejaVu Serif"
    // at 11; the bold it had must survive.
    auto* l12 = new QLabel("doce", &form);
    QFont f = l12->font();
    f.setPointSize(12);
    f.setBold(true);
    l12->setFont(f);
    // 14 points is over the limit, so both family and size stay.
    auto* l14 = new QLabel("catorce", &form);
    f.setPointSize(14);
    l14->setFont(f);
    // At 8 points its size would let the font be replaced, so only the family can spare it.
    // Marlett draws symbols, and in another font the button would show a plain "r".
    auto* marlett = new QPushButton("r", &form);
    QFont m("Marlett");
    m.setPointSize(8);
    marlett->setFont(m);
    auto* otro = new QWidget(&form); // not a control the rule knows
    QFont o = otro->font();
    o.setFamily("Courier");
    otro->setFont(o);
    AplicarEstilo(&form, true, -1);
    EXPECT_EQ(l12->font().family(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(l12->font().pointSizeF(), 11.0);
    EXPECT_TRUE(l12->font().bold());
    EXPECT_EQ(l14->font().pointSize(), 14);
    EXPECT_NE(l14->font().family(), "DejaVu Serif");
    EXPECT_EQ(marlett->font().family(), "Marlett");
    EXPECT_EQ(otro->font().family(), "Courier");
}

TEST_F(EstilosTest, MarcosCasillasYSolapas)
{
    Ini("0");
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* marco = new QGroupBox("Marco", &form);
    lay->addWidget(marco);
    auto* enMarco = new QCheckBox("en marco", marco);
    auto* solapas = new QTabWidget(&form);
    lay->addWidget(solapas);
    // Made without a parent, because addTab hands the page over to the tab widget.
    auto* pagina = new QWidget;
    solapas->addTab(pagina, "Uno");
    auto* marcoEnSolapa = new QGroupBox("Interior", pagina);
    // The frame lies between this box and the tab, so EstaEnSSTab has to look beyond the direct
    // parent.
    auto* enSolapa = new QCheckBox("en solapa", marcoEnSolapa);
    auto* grilla = new QTableWidget(2, 2, &form);
    lay->addWidget(grilla);
    AplicarEstilo(&form, true, -1);
    EXPECT_FALSE(EstaEnSSTab(enMarco));
    EXPECT_TRUE(EstaEnSSTab(enSolapa));
    EXPECT_EQ(marco->palette().color(QPalette::Window), QColor(239, 245, 250));
    EXPECT_EQ(marco->palette().color(QPalette::WindowText), QColor(78, 94, 110));
    EXPECT_EQ(enMarco->palette().color(QPalette::Window), QColor(239, 245, 250));
    EXPECT_EQ(enMarco->palette().color(QPalette::WindowText), QColor(34, 48, 62));
    // Inside a tab page, frames and boxes take the button face colour; the same controls directly
    // on the form take the style's background.
    EXPECT_EQ(marcoEnSolapa->palette().color(QPalette::Window), CaraBoton());
    EXPECT_EQ(enSolapa->palette().color(QPalette::Window), CaraBoton());
    EXPECT_EQ(grilla->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(grilla->horizontalHeader()->palette().color(QPalette::Button), QColor(214, 228, 240));
    // A palette has no role for these two line colours, so they are left on the grid as
    // properties.
    EXPECT_EQ(grilla->property("LineaGrilla").value<QColor>(), QColor(210, 222, 234));
    EXPECT_EQ(grilla->property("LineaGrillaFija").value<QColor>(), QColor(184, 202, 218));
}

TEST_F(EstilosTest, VentanaMdiSoloFondoYTema)
{
    Ini("1");
    QWidget mdi;
    mdi.setObjectName("frmMDI");
    auto* l = new QLabel("sin tocar", &mdi);
    // Kept from before the call: on the window named frmMDI the labels must come out as they went
    // in.
    const QColor texto = l->palette().color(QPalette::WindowText);
    auto* bar = new UtilVekBar(&mdi);
    AplicarEstilo(&mdi, true, -1);
    EXPECT_EQ(Fondo(mdi), QColor(38, 40, 42)) << "the dark palette of style 1";
    EXPECT_EQ(l->palette().color(QPalette::WindowText), texto);
    EXPECT_EQ(bar->Theme, 2);
    EXPECT_EQ(bar->aplicado, 2);
}

// Under a dark desktop scheme (Fusion's dark colours as the application's palette) every text of a
// styled form stands out from what it is drawn on: the style fixes all the colours, the desktop's
// leave none of theirs behind.
TEST_F(EstilosTest, UnEsquemaOscuroDelEscritorioNoDejaTextosIlegibles)
{
    Ini("4");
    // The application's palette is shared by the whole process, so it is kept here and put back
    // once the form is gone.
    const QPalette antes = QApplication::palette();
    QPalette oscura;
    for (auto [rol, c] : {std::pair{QPalette::Window, QColor(53, 53, 53)}, {QPalette::WindowText, QColor(Qt::white)},
                          {QPalette::Base, QColor(42, 42, 42)}, {QPalette::AlternateBase, QColor(66, 66, 66)},
                          {QPalette::Text, QColor(Qt::white)}, {QPalette::Button, QColor(53, 53, 53)},
                          {QPalette::ButtonText, QColor(Qt::white)}, {QPalette::ToolTipBase, QColor(30, 30, 30)},
                          {QPalette::ToolTipText, QColor(Qt::white)}, {QPalette::PlaceholderText, QColor(160, 160, 160)}})
        oscura.setColor(rol, c);
    QApplication::setPalette(oscura);
    {
        QWidget form;
        auto* lay = new QVBoxLayout(&form);
        auto* etiqueta = new QLabel("Código Desde", &form);
        auto* campo = new QLineEdit(&form);
        auto* casilla = new QCheckBox("Activos", &form);
        auto* marco = new QGroupBox("Filtros", &form);
        auto* grilla = new QTableWidget(3, 2, &form);
        grilla->setAlternatingRowColors(true);
        auto* boton = new QPushButton("Ejecutar", &form);
        // The list names QWidget* because the controls are of different classes and no common type
        // could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{etiqueta, campo, casilla, marco, grilla, boton}) lay->addWidget(w);
        // The second pass styles the same form again, so it also checks that the flat look leaves
        // nothing unreadable for the plain one.
        for (bool plano : {true, false}) {
            AplicarEstilo(&form, plano, -1);
            // Weighs the channels as the eye does, from 0 for black to 255 for white. (36, 38, 40)
            // gives about 38 and (235, 236, 238) about 236, a gap well over the 100 asked for
            // below.
            const auto luz = [](QColor c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); };
            // Compares the colours of one control's own palette, so a text role left over from the
            // dark desktop beside a newly set background shows up here.
            const auto legible = [&](const QWidget* w, QPalette::ColorRole texto, QPalette::ColorRole fondo, const char* que) {
                const QPalette pal = w->palette();
                EXPECT_GT(std::abs(luz(pal.color(texto)) - luz(pal.color(fondo))), 100.0)
                    << que << (plano ? " flat" : "") << ": " << pal.color(texto).name().toStdString() << " on "
                    << pal.color(fondo).name().toStdString();
            };
            legible(etiqueta, QPalette::WindowText, QPalette::Window, "label");
            // A plain label takes the style's text on the form, not the black box of a white label.
            EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), PaletaSegunEstilo(4, false).Texto);
            EXPECT_FALSE(etiqueta->autoFillBackground());
            legible(campo, QPalette::Text, QPalette::Base, "text box");
            legible(campo, QPalette::PlaceholderText, QPalette::Base, "hint");
            legible(casilla, QPalette::WindowText, QPalette::Window, "check box");
            legible(marco, QPalette::WindowText, QPalette::Window, "frame");
            legible(grilla, QPalette::Text, QPalette::Base, "grid rows");
            legible(grilla, QPalette::Text, QPalette::AlternateBase, "grid's other rows");
            legible(grilla->horizontalHeader(), QPalette::ButtonText, QPalette::Button, "grid header");
            legible(boton, QPalette::ButtonText, QPalette::Button, "button");
            legible(&form, QPalette::ToolTipText, QPalette::ToolTipBase, "tooltip");
        }
    }
    QApplication::setPalette(antes);
}

TEST_F(EstilosTest, ColoresDelSistema)
{
    // Red is the lowest byte, then green, then blue: 46 + 40960 + 4390912 = 4431918. The way back
    // below follows the same order: 65535 is 255 + 256 * 255, red and green full, which is yellow.
    EXPECT_EQ(ColorAVB(QColor(46, 160, 67)), 46 + 256 * 160 + 65536 * 67);
    EXPECT_EQ(ColorDesdeVB(65535), QColor(255, 255, 0));
    // Only the number at the start counts and what follows is dropped; 3.5 then goes to the even
    // 4.
    EXPECT_EQ(EstiloDeTexto("3.5xyz"), 4);
    EXPECT_EQ(TemaSegunEstilo(-1), 2);
    // A null button is accepted and has type 0.
    EXPECT_EQ(TipoBoton(nullptr), 0);
}

} // namespace test_estilos

#include "test_estilos.moc"
