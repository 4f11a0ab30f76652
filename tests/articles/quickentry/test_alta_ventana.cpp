// The quick entry window as the article forms open it, the F5 search, the reference prices'
// double click and the retry of a code another station took.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "AltaFixture.h"
#include "articles/retail/ArticuloSuper.h"
#include "ExtSistema.h"
#include "articles/quickentry/FrmArtAlta.h"
#include "articles/window/CajaImagenArticulo.h"
#include "VentanasRelacionadas.h"
#include "CodigoGuardado.h"
#include "EnPantalla.h"
#include "articles/ImportesArticulo.h"
#include "replication/ModGruposEmp.h"

namespace test_alta_ventana {

namespace {

class AltaVentana : public AltaTest {
protected:
    void TearDown() override
    {
        VentanasRelacionadas::Reset();
        ExtSistema::SetShellHook({});
        ModGruposEmp::ResetModGruposEmp();
        AltaTest::TearDown();
    }
    // Runs f on the quick entry window once it is shown modally (its load lets events run before).
    static void EnVentana(std::function<void(FrmArtAlta*)> f)
    {
        QTimer::singleShot(10, [f] {
            auto* w = qobject_cast<FrmArtAlta*>(QApplication::activeModalWidget());
            if (!w) {
                EnVentana(f);
                return;
            }
            // Focus moves as the operator sees it only in the active window.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            f(w);
            if (w->isVisible()) w->close(); // never leave the test waiting
        });
    }
    static void Tecla(QWidget* w, int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // The operator goes to a field and types over what it holds.
    static void Escribe(FrmArtAlta* w, int campo, const QString& texto)
    {
        auto* e = w->findChild<QLineEdit*>(QStringLiteral("TxtFields_%1").arg(campo));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    static QLineEdit* Campo(FrmArtAlta* w, int campo)
    {
        return w->findChild<QLineEdit*>(QStringLiteral("TxtFields_%1").arg(campo));
    }
};

TEST_F(AltaVentana, DesdeElBotonDeCargaRapidaGrabaVariosYSaleConEsc)
{
    InstalaAltaRapida();
    ASSERT_TRUE(bool(VentanasRelacionadas::Instalados().CargaRapida));
    bool bannerOculto = false;
    EnVentana([&](FrmArtAlta* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Articulos");
        bannerOculto = !a().Label1Visible;
        auto* descripcion = w->findChild<QLineEdit*>("TxtFields_1");
        if (!descripcion) return;
        descripcion->setText("ARROZ LARGO FINO");
        emit descripcion->textEdited(descripcion->text());
        Tecla(w, Qt::Key_F2);
        EXPECT_TRUE(w->isVisible()); // from a quick-load button the window stays for the next article
        Tecla(w, Qt::Key_Escape);
    });
    const VentanasRelacionadas::AltaRapida r = VentanasRelacionadas::Instalados().CargaRapida();
    EXPECT_TRUE(bannerOculto);
    EXPECT_FALSE(r.pAceptar);
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "DESCRIPCION = 'ARROZ LARGO FINO'"), 1);
    // The caller's code field receives the article saved, not a barcode nobody asked for.
    EXPECT_EQ(r.CodArtNuevo,
              Valor("V_MA_ARTICULOS", "trim(IDARTICULO)", "DESCRIPCION = 'ARROZ LARGO FINO'").toString());
    EXPECT_EQ(db->count("V_MA_PRECIOS"), 0); // no sale list configured: no price row under a blank list
    EXPECT_FALSE(a().Cargada);
    // the operator's options were stored for the user on the way out
    EXPECT_GT(db->count("TA_CONFIG_FORM", "FORMULARIO LIKE 'FrmArtAlta%'"), 0);
}

TEST_F(AltaVentana, DesdeLaValidacionDeCodigoElF2Termina)
{
    InstalaAltaRapida();
    EnVentana([&](FrmArtAlta* w) {
        EXPECT_TRUE(a().Label1Visible);
        EXPECT_EQ(w->findChild<QLineEdit*>("TxtFields_8")->text().toStdString(), "7791234567890");
        Tecla(w, Qt::Key_F2); // no description: nothing saved, the display ends
    });
    const auto r = VentanasRelacionadas::Instalados().AltaRapidaCodigo("7791234567890");
    EXPECT_TRUE(r.pAceptar);
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 0);
}

// The picture buttons and "Obtener de Base Maestra", clicked as the operator does: each does its work
// or says why not in one line, and no box comes up.
TEST_F(AltaVentana, PictureButtonsAndTheMasterBaseSayWhyNot)
{
    InstalaAltaRapida();
    ExtSistema::SetShellHook([](const ExtSistema::ShellRequest&) { return false; }); // no browser
    QGuiApplication::clipboard()->setText("texto");
    QStringList vistas;
    EnVentana([&](FrmArtAlta* w) {
        auto boton = [w](const char* texto) {
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QLatin1String(texto)) return b;
            ADD_FAILURE() << texto;
            return static_cast<QPushButton*>(nullptr);
        };
        auto* mensaje = w->findChild<QLabel*>("lblMensaje");
        auto* proceso = w->findChild<QLabel*>("LblProceso");
        ASSERT_TRUE(mensaje && proceso);
        const std::pair<const char*, QString> casos[] = {
            {"PEGAR", CajaImagenArticulo::SinImagenEnPortapapeles()},
            {"Quitar", QString::fromUtf8("El artículo no tiene imagen para quitar.")},
            {"Google", QString::fromUtf8("Escriba la descripción del artículo para buscarla en la web.")},
        };
        for (const auto& [texto, linea] : casos) {
            QPushButton* b = boton(texto);
            if (!b) continue;
            QTest::mouseClick(b, Qt::LeftButton);
            vistas << mensaje->text();
            EXPECT_EQ(mensaje->text().toStdString(), linea.toStdString()) << texto;
        }
        auto* descripcion = w->findChild<QLineEdit*>("TxtFields_1");
        QTest::keyClicks(descripcion, "YERBA");
        QTest::mouseClick(boton("Google"), Qt::LeftButton);
        EXPECT_EQ(mensaje->text().toStdString(), "No se pudo abrir el navegador para buscar en la web.");
        if (QPushButton* b = boton("Obtener de Base Maestra")) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_TRUE(proceso->isVisible());
            EXPECT_EQ(proceso->text().toStdString(), "Escriba el código de barras para buscarlo en la Base Maestra.");
        }
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        Tecla(w, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().CargaRapida();
    EXPECT_EQ(vistas.size(), 3);
}

TEST_F(AltaVentana, ConsultaF5)
{
    const QString id = QString("42").rightJustified(25);
    Articulo(id, "UD", 10, "CODIGOBARRA", "'" + QString("7790003").rightJustified(25) + "'");
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('KG', 'KILO')");
    a().Form_Load();
    QStringList pedidas;
    a().BuscaArticulo = [] { return QStringLiteral("42"); };
    a().BuscaCodigoTabla = [&](const QString& t) {
        pedidas << t;
        return QStringLiteral(" KG ");
    };
    a().CampoActivo = ArtAlta::iDescripcion;
    a().Consultar(); // a field without lookup: nothing
    EXPECT_TRUE(pedidas.isEmpty());
    a().CampoActivo = ArtAlta::iCodigo;
    a().Consultar();
    EXPECT_TRUE(a().ArticuloExistente);
    EXPECT_EQ(Texto("Codigo").toStdString(), "7790003");
    EXPECT_EQ(Texto("IdArticulo").trimmed().toStdString(), "42");
    a().CampoActivo = ArtAlta::iIdUnidad;
    a().Consultar();
    EXPECT_EQ(pedidas, QStringList{"V_ta_unidad"});
    EXPECT_EQ(Texto("IdUnidad").toStdString(), "KG");
    EXPECT_EQ(a().TxtDesc[2].Texto.toStdString(), "KILO"); // validated as if typed
}

TEST_F(AltaVentana, PreciosDeReferenciaDobleClick)
{
    QStringList abiertas;
    ExtSistema::SetShellHook([&](const ExtSistema::ShellRequest& r) {
        abiertas << r.destino;
        return true;
    });
    a().ListView1 = {{"A", "07/03/25", "$ 1.00", "1", "SI", "https://a.example/o"},
                     {"B", "07/03/25", "$ 2.00", "0", "NO", "file:///etc/passwd"}};
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a().ListView1_DblClick();
    EXPECT_EQ(TestOperator().messages().value(0).toStdString(),
              "Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo");
    a().ListView1Seleccion = 0;
    a().ListView1_DblClick();
    a().ListView1Seleccion = 1; // not a web address: not handed to the system
    a().ListView1_DblClick();
    EXPECT_EQ(abiertas, QStringList{"https://a.example/o"});
}

TEST_F(AltaVentana, CodigoTomadoPorOtraEstacionPasaAlSiguiente)
{
    Articulo(QString("1").rightJustified(25), "UD");
    // Another station inserts code 2 between the free-code search and this insert.
    db->exec("CREATE TRIGGER otra_estacion BEFORE INSERT ON V_MA_ARTICULOS WHEN trim(NEW.IDARTICULO) = '2' "
             "BEGIN SELECT RAISE(ABORT, 'Violation of PRIMARY KEY constraint PK_V_MA_ARTICULOS'); END");
    a().Form_Load();
    Pone("Descripcion", "FIDEOS");
    a().CmdAlta_Click();
    EXPECT_FALSE(a().HayError) << TestOperator().messages().join("|").toStdString();
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "trim(IDARTICULO)", "DESCRIPCION = 'FIDEOS'").toString().toStdString(), "3");

    // Six collisions in a row: the save fails with the database's text.
    db->exec("DROP TRIGGER otra_estacion");
    db->exec("CREATE TRIGGER todas BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
             "SELECT RAISE(ABORT, 'Violation of PRIMARY KEY constraint PK_V_MA_ARTICULOS'); END");
    Pone("Descripcion", "SAL FINA");
    TestOperator().answerMsgBox(MsgBoxResult::OK);
    a().CmdAlta_Click();
    EXPECT_TRUE(a().HayError);
    EXPECT_TRUE(TestOperator().messages().value(0).contains("PRIMARY KEY"));
    EXPECT_EQ(db->count("V_MA_ARTICULOS", "DESCRIPCION = 'SAL FINA'"), 0);
}

} // namespace

namespace {

TEST_F(AltaVentana, MarcaDeLosPreciosDeReferencia)
{
    const QDate hoy(2025, 6, 10);
    auto oferta = [](const char* c, QDate f, const char* precio, int cant, bool disp) {
        ModServicioProductos::ProductPrice p;
        p.Commerce = c;
        p.PriceDate = f;
        p.CurrentPrice = Currency::fromString(precio);
        p.AvailableQuantity = cant;
        p.IsAvailable = disp;
        return p;
    };
    a().PreciosReferencia = {oferta("vieja", hoy.addDays(-5), "1", 3, true), oferta("cara", hoy, "20", 3, true),
                             oferta("barata", hoy, "15", 2, true), oferta("agotada", hoy, "5", 0, true),
                             oferta("ayer", hoy.addDays(-1), "2", 1, true)};
    for (const auto& p : a().PreciosReferencia) a().AddGetPriceListItem(p);
    a().MarcaPreciosReferencia(hoy);
    ASSERT_EQ(a().ListView1Marcas.size(), 5);
    EXPECT_EQ(a().ListView1Marcas[0].Color, 255);  // five days old
    EXPECT_EQ(a().ListView1Marcas[1].Color, -1);
    EXPECT_EQ(a().ListView1Marcas[2].Color, 65280); // the cheapest current offer
    EXPECT_TRUE(a().ListView1Marcas[2].Negrita);
    EXPECT_EQ(a().ListView1Marcas[3].Color, 255);  // none left
    EXPECT_EQ(a().ListView1Marcas[4].Color, -1);   // not current, not old enough to mark
}

} // namespace

namespace {

TEST_F(AltaVentana, ElFormularioMinoristaLaAbreConUnCodigoLargoNuevo)
{
    ArticuloSuper::Liberar();
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
    Config("PIVA", "21");
    Articulo("CREADO", "UD", 5);
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UD', 'UNIDAD')"); // the article's unit is known
    QStringList pedidos;
    VentanasRelacionadas::AltaRapida respuesta{false, "CREADO"};
    VentanasRelacionadas::Instalados().AltaRapidaCodigo = [&](const QString& codigo) {
        pedidos << codigo;
        return respuesta;
    };
    ArticuloSuper& f = ArticuloSuper::Global();
    f.ChkLimpiar = 0;
    f.TxtFields[0].Texto = "7791234567898";
    f.CampoValida(f.TxtFields[0]);
    EXPECT_EQ(pedidos, QStringList{"7791234567898"});
    EXPECT_EQ(f.TxtFields[0].Texto.toStdString(), "7791234567898"); // cancelled: nothing changes
    respuesta.pAceptar = true;
    f.TxtFields[0].Texto = "7791234567899";
    f.CampoValida(f.TxtFields[0]);
    EXPECT_EQ(f.TxtFields[0].Texto.trimmed().toStdString(), "CREADO"); // the article saved is shown
    EXPECT_TRUE(f.EsModificacion);
    ArticuloSuper::Liberar();
}

} // namespace

namespace {

TEST_F(AltaVentana, UnaFilaDePrecioRechazadaNoGrabaElArticuloYConservaLoTecleado)
{
    Config("Vrel_ListaPR", "1");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V')");
    // A price row left behind under the code the creation takes: the database refuses a second one.
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA) VALUES ('   1', 'GENERAL', '" +
             QString("1").rightJustified(25) + "', 'V')");
    InstalaAltaRapida();
    bool visible = false;
    QString descripcion, costo, exito;
    EnVentana([&](FrmArtAlta* w) {
        auto* d = w->findChild<QLineEdit*>("TxtFields_1");
        auto* c = w->findChild<QLineEdit*>("TxtFields_7");
        if (!d || !c) return;
        QTest::keyClicks(d, "ARROZ");
        QTest::keyClicks(c, "40");
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        QTest::keyClick(d, Qt::Key_F2);
        visible = w->isVisible();
        descripcion = d->text();
        costo = c->text();
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text().startsWith("Se ha grabado")) exito = l->text();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    const auto r = VentanasRelacionadas::Instalados().AltaRapidaCodigo("7791234567890");
    // The database's word and that nothing was saved; no success caption; the window stayed with
    // what was typed; the caller gets no article.
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages()[0].contains("El articulo no se grabo.")) << TestOperator().messages()[0].toStdString();
    EXPECT_TRUE(visible);
    EXPECT_TRUE(exito.isEmpty()) << exito.toStdString();
    EXPECT_EQ(descripcion.toStdString(), "ARROZ");
    EXPECT_EQ(costo.toStdString(), "40");
    EXPECT_FALSE(r.pAceptar);
    EXPECT_TRUE(r.CodArtNuevo.isEmpty());
    // No article row without its price row.
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 0);
    EXPECT_EQ(db->count("V_MA_PRECIOS"), 1);
}

} // namespace

namespace {

// A cost beyond the money type is refused where it is typed, by one message naming the field and
// what it takes (no box to retry or ignore); Enter again on the same text brings no box back, the
// field keeps the focus; the text corrected is taken.
TEST_F(AltaVentana, UnCostoFueraDeRangoSeRechazaConUnSoloMensaje)
{
    InstalaAltaRapida();
    QStringList mensajes, titulos;
    bool otraVez = false, corregido = false;
    EnVentana([&](FrmArtAlta* w) {
        auto* c = w->findChild<QLineEdit*>("TxtFields_7");
        if (!c) return;
        c->setFocus();
        QTest::keyClicks(c, "99999999999999999999");
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        QTest::keyClick(c, Qt::Key_Return);
        mensajes = TestOperator().messages();
        titulos = TestOperator().titles();
        QTest::keyClick(c, Qt::Key_Return);
        otraVez = TestOperator().messages().size() == 1 && w->focusWidget() == c;
        c->selectAll();
        QTest::keyClicks(c, "15");
        QTest::keyClick(c, Qt::Key_Return);
        corregido = TestOperator().messages().size() == 1 && !a().HayError;
        QTest::keyClick(c, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().AltaRapidaCodigo("7791234567890");
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].startsWith(QString::fromUtf8("Costo: «99999999999999999999» es mayor de lo que admite.\n")))
        << mensajes[0].toStdString();
    EXPECT_EQ(titulos[0].toStdString(), "Aviso al operador...");
    EXPECT_TRUE(otraVez);
    EXPECT_TRUE(corregido);
}

// The money type's very top as the sale price or the cost (as a real it reads back beyond the type,
// which no point of sale could take): refused where it is typed, as every window refuses it, and
// the save writes no article.
TEST_F(AltaVentana, LaCimaDelTipoMonedaSeRechazaEnElPrecioYElCosto)
{
    InstalaAltaRapida();
    const QString tope = QString("922337203685477") + QLocale().decimalPoint() + "5807";
    QStringList mensajes;
    EnVentana([&](FrmArtAlta* w) {
        for (int campo : {int(ArtAlta::iPrecio), 7}) {
            QLineEdit* c = Campo(w, campo);
            if (!c) return;
            c->setFocus();
            c->selectAll();
            QTest::keyClicks(c, tope);
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            QTest::keyClick(c, Qt::Key_Return);
            c->selectAll();
            QTest::keyClick(c, Qt::Key_Backspace);
        }
        mensajes = TestOperator().messages();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().AltaRapidaCodigo("7791234567890");
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join("|").toStdString();
    for (const QString& m : mensajes) EXPECT_TRUE(m.contains(QString::fromUtf8("«%1» es mayor de lo que admite").arg(tope))) << m.toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 0);
}

// Each field takes at most its column's width: 150 characters typed into the description keep
// the 100 its column holds. What a field holds however it got it (a description set past its column,
// a NUL in a description box) is refused by the save with the system's message, writing nothing.
TEST_F(AltaVentana, LosCamposTomanElAnchoDeSuColumnaYLaGrabacionRechazaLoQueNoCabe)
{
    InstalaAltaRapida();
    int largo = -1;
    QStringList mensajes;
    EnVentana([&](FrmArtAlta* w) {
        QLineEdit* d = Campo(w, ArtAlta::iDescripcion);
        if (!d) return;
        Escribe(w, ArtAlta::iDescripcion, QString(150, 'M'));
        largo = int(d->text().size());
        // Set past the fields, as a service's answer or a paste by code might.
        a().TxtFields[ArtAlta::iDescripcion].Texto = QString(120, 'M');
        TestOperator().expectMsgBox(QString::fromUtf8("el texto tiene 120 caracteres y admite hasta 100"));
        Tecla(w, Qt::Key_F2);
        a().TxtFields[ArtAlta::iDescripcion].Texto = QStringLiteral("MESA");
        a().TxtDesc[0].Texto = QStringLiteral("MUE") + QChar(0) + QStringLiteral("BLES");
        TestOperator().expectMsgBox(QString::fromUtf8("contiene un carácter nulo"));
        Tecla(w, Qt::Key_F2);
        mensajes = TestOperator().messages();
        Tecla(w, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().AltaRapidaCodigo("7791234567890");
    EXPECT_EQ(largo, 100);
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join("|").toStdString();
    EXPECT_TRUE(mensajes[0].startsWith(QString::fromUtf8("Descripción"))) << mensajes[0].toStdString();
    EXPECT_TRUE(mensajes[1].contains("Rubro")) << mensajes[1].toStdString();
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 0);
    EXPECT_EQ(db->count("V_TA_RUBROS"), 0);
}

} // namespace

namespace {

// Two articles of one description and no barcode: the one picked with F5 is the one F2 saves,
// in the main database and at the point of sale, also when the operator changes its description.
TEST_F(AltaVentana, F2GrabaElArticuloElegidoConF5AunqueOtroTengaSuDescripcion)
{
    PuntoVenta("TPV1");
    a().Replica = nullptr; // the points of sale themselves
    for (auto [codigo, costo] : {std::pair{"41", 10}, std::pair{"42", 20}})
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES ('%1', "
                                "'YERBA MATE', 'UD', %2)")
                     .arg(QString(codigo).rightJustified(25))
                     .arg(costo));
    a().BuscaArticulo = [] { return QStringLiteral("42"); };
    InstalaAltaRapida();
    QString costoMostrado;
    EnVentana([&](FrmArtAlta* w) {
        for (const char* descripcion : {"", "YERBA MATE SUAVE"}) {
            Campo(w, ArtAlta::iIdArticulo)->setFocus();
            QTest::keyClick(Campo(w, ArtAlta::iIdArticulo), Qt::Key_F5);
            if (!*descripcion) costoMostrado = Campo(w, ArtAlta::iCosto)->text();
            Escribe(w, ArtAlta::iCosto, "30");
            if (*descripcion) Escribe(w, ArtAlta::iDescripcion, descripcion);
            QTest::keyClick(Campo(w, ArtAlta::iCosto), Qt::Key_F2);
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const auto r = VentanasRelacionadas::Instalados().CargaRapida();
    EXPECT_EQ(costoMostrado.toStdString(), "20");
    EXPECT_EQ(r.CodArtNuevo.toStdString(), "42");
    EXPECT_EQ(db->count("V_MA_ARTICULOS"), 2);
    const QString w41 = "IDARTICULO = '" + QString("41").rightJustified(25) + "'";
    const QString w42 = "IDARTICULO = '" + QString("42").rightJustified(25) + "'";
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", w41).toDouble(), 10);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", w41).toString().toStdString(), "YERBA MATE");
    EXPECT_DOUBLE_EQ(Valor("V_MA_ARTICULOS", "COSTO", w42).toDouble(), 30);
    EXPECT_EQ(Valor("V_MA_ARTICULOS", "DESCRIPCION", w42).toString().toStdString(), "YERBA MATE SUAVE");
    EXPECT_DOUBLE_EQ(EnPuntoVenta("TPV1", "SELECT COSTO FROM V_MA_ARTICULOS WHERE " + w42).toDouble(), 30);
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE " + w42).toString().toStdString(),
              "YERBA MATE SUAVE");
    EXPECT_EQ(EnPuntoVenta("TPV1", "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE " + w41).toInt(), 0);
}

// A new article in the retail edition, whose sale prices include VAT: the margin shown is worked
// from the price without VAT, and the rate, the margin and the price row the window showed are
// the ones stored, in the main database and at the point of sale. Tab walks the price fields.
TEST_F(AltaVentana, ElArticuloNuevoGuardaLaTasaElMargenYLaFilaDePrecioQueMostro)
{
    PuntoVenta("TPV1");
    a().Replica = nullptr;
    Config("RETAIL", "SI");
    Config("PIVA", "21");
    Config("Vrel_ListaPR", "1");
    Config("ClasePrecioVenta", "3");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V')");
    InstalaAltaRapida();
    QString margen, tasa;
    QStringList recorrido;
    EnVentana([&](FrmArtAlta* w) {
        Escribe(w, ArtAlta::iDescripcion, "YERBA MATE");
        Escribe(w, ArtAlta::iCosto, "1000");
        Escribe(w, ArtAlta::iPrecio, EnPantalla("1500.50"));
        QTest::keyClick(Campo(w, ArtAlta::iPrecio), Qt::Key_Return);
        margen = Campo(w, ArtAlta::iUtl_P1)->text();
        tasa = Campo(w, ArtAlta::iTasaIVA)->text();
        Campo(w, ArtAlta::iPrecio)->setFocus();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents(); // as between two keys of the operator
            recorrido << w->focusWidget()->property("DataField").toString();
        }
        QTest::keyClick(Campo(w, ArtAlta::iPrecio), Qt::Key_F2);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const auto r = VentanasRelacionadas::Instalados().CargaRapida();
    // 1500.50 is 1240.08 without VAT: 24.01 % over the cost.
    EXPECT_EQ(margen, EnPantalla("24.01"));
    EXPECT_EQ(tasa.toStdString(), "21");
    EXPECT_EQ(recorrido, QStringList({"Costo", "TasaIVA", "Utl_P1"}));
    ASSERT_FALSE(r.CodArtNuevo.isEmpty()) << TestOperator().messages().join("|").toStdString();
    const QString w = "IDARTICULO = '" + r.CodArtNuevo.rightJustified(25) + "'";
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) {
            return base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql);
        };
        EXPECT_DOUBLE_EQ(valor("SELECT TASAIVA FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 21);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 24.01);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 1500.5);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 1000);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w).toDouble(), 24.01);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w).toDouble(), 1500.5);
    }
}

// The retail form's quick-load button: after ESC the form shows the article saved there, or,
// when none was, keeps the article it held.
TEST_F(AltaVentana, TrasEscElFormularioMinoristaMuestraElArticuloGrabado)
{
    ArticuloSuper::Liberar();
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
    Config("PIVA", "21");
    db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UD', 'UNIDAD')");
    Articulo("TRES", "UD", 5, "CODIGOBARRA", "'7790000000003'");
    InstalaAltaRapida();
    ArticuloSuper& f = ArticuloSuper::Global();
    f.ChkLimpiar = 0;
    f.TxtFields[0].Texto = "TRES";
    f.CampoValida(f.TxtFields[0]);
    ASSERT_EQ(f.Texto("Descripcion").toStdString(), "TRES");
    for (bool graba : {false, true}) {
        SCOPED_TRACE(graba);
        EnVentana([&](FrmArtAlta* w) {
            if (graba) {
                Escribe(w, ArtAlta::iDescripcion, "GALLETITAS");
                QTest::keyClick(Campo(w, ArtAlta::iDescripcion), Qt::Key_F2);
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        f.CmdBaseMaestra_Click();
        const QString nuevo = Valor("V_MA_ARTICULOS", "trim(IDARTICULO)", "DESCRIPCION = 'GALLETITAS'").toString();
        EXPECT_EQ(f.TxtFields[0].Texto.trimmed(), graba ? nuevo : QStringLiteral("TRES"));
        EXPECT_EQ(f.Texto("Descripcion").toStdString(), graba ? "GALLETITAS" : "TRES");
        EXPECT_EQ(f.Texto("CodigoBarra").trimmed().toStdString(), graba ? "" : "7790000000003");
    }
    ArticuloSuper::Liberar();
}

// The standard edition's new article through the operator's keys: Enter on a new barcode goes to
// the description; price, Enter, cost typed and F2 at once: the cost is taken as Enter takes it and
// the article stores the margin that price makes over it, its cost in the supplier-list class and
// its row of the configured list, here and at the point of sale.
TEST_F(AltaVentana, UnCodigoNuevoPideLaDescripcionYF2GuardaElMargenDelCostoTecleado)
{
    PuntoVenta("TPV1");
    a().Replica = nullptr;
    Config("RETAIL", "NO");
    Config("PIVA", "21");
    Config("Vrel_ListaPR", "1");
    Config("ClasePrecioVenta", "3");
    Config("ClasePrecioListaProv", "1");
    db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V')");
    InstalaAltaRapida();
    QString foco, margen;
    EnVentana([&](FrmArtAlta* w) {
        QLineEdit* barra = Campo(w, ArtAlta::iCodigo);
        barra->setFocus();
        barra->selectAll();
        QTest::keyClicks(barra, "7791234567898");
        QTest::keyClick(barra, Qt::Key_Return);
        QCoreApplication::processEvents();
        foco = w->focusWidget() ? w->focusWidget()->property("DataField").toString() : QString();
        QTest::keyClicks(w->focusWidget(), "YERBA MATE");
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->focusWidget(), Campo(w, ArtAlta::iPrecio));
        QTest::keyClicks(w->focusWidget(), EnPantalla("1500.50"));
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->focusWidget(), Campo(w, ArtAlta::iCosto));
        QTest::keyClicks(w->focusWidget(), "1000");
        QTest::keyClick(w->focusWidget(), Qt::Key_F2);
        margen = a().UltimoMensajeValidacion;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const auto r = VentanasRelacionadas::Instalados().CargaRapida();
    EXPECT_EQ(foco, "Descripcion");
    ASSERT_FALSE(r.CodArtNuevo.isEmpty()) << TestOperator().messages().join("|").toStdString();
    EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
    const QString w = "IDARTICULO = '" + r.CodArtNuevo.rightJustified(25) + "'";
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql); };
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE " + w).toString(), "YERBA MATE");
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 1000);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1 FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 1000);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 1500.5);
        // The article's margin is the window's (its prices without VAT); the list's row carries its
        // price with VAT, so its margin is of 1500.50 / 1.21 = 1240.08 over the cost.
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD FROM V_MA_ARTICULOS WHERE " + w).toDouble(), 50.05);
        EXPECT_EQ(valor("SELECT CONIVA FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w).toInt(), 1);
        EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w).toDouble(), 24.01);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w).toDouble(), 1500.5);
    }
}

// An existing article shown by its barcode with no list configured ("Vrel_ListaPR" missing) shows
// its own sale price and F2 keeps it; a VAT rate refused is told once, however often the field is
// left and clicked again, and the typing that follows goes into the field.
TEST_F(AltaVentana, SinListaElArticuloMostradoConservaSuPrecioYLaAlicuotaRechazadaSeDiceUnaVez)
{
    PuntoVenta("TPV1");
    a().Replica = nullptr;
    Config("RETAIL", "NO");
    Config("PIVA", "21");
    Config("ClasePrecioVenta", "3");
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, CODIGOBARRA, COSTO, PRECIO3, UTILIDAD, TASAIVA) VALUES "
             "('                        7', 'ACEITE', '" + CodigoGuardado::Articulo("7791234567898") + "', 800, 1234, 54.25, 21)");
    InstalaAltaRapida();
    QString precio;
    int mensajes = -1;
    QString tasa;
    EnVentana([&](FrmArtAlta* w) {
        QLineEdit* barra = Campo(w, ArtAlta::iCodigo);
        barra->setFocus();
        barra->selectAll();
        QTest::keyClicks(barra, "7791234567898");
        QTest::keyClick(barra, Qt::Key_Return);
        QCoreApplication::processEvents();
        precio = Campo(w, ArtAlta::iPrecio)->text();
        QLineEdit* t = Campo(w, ArtAlta::iTasaIVA);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, "33");
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        QTest::keyClick(t, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(Campo(w, ArtAlta::iCosto), Qt::LeftButton);
            QTest::mouseClick(t, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        mensajes = int(TestOperator().messages().size());
        t->selectAll();
        QTest::keyClicks(t, "21");
        QTest::keyClick(t, Qt::Key_Return);
        tasa = t->text();
        TestOperator().clear();
        QTest::keyClick(t, Qt::Key_F2);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().CargaRapida();
    EXPECT_EQ(precio, EnPantalla("1234"));
    EXPECT_EQ(mensajes, 1);
    EXPECT_EQ(tasa, "21");
    for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
        SCOPED_TRACE(base.toStdString());
        auto valor = [&](const QString& sql) { return base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql); };
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_ARTICULOS WHERE IDARTICULO = '                        7'").toDouble(), 1234);
        EXPECT_DOUBLE_EQ(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '                        7'").toDouble(), 800);
    }
}

// On a busy station the window is activated late: the focus reaches the cost field after the
// operator typed into it, or only after F2. The cost typed is taken all the same, as when the
// focus came first: the price comes from it by the margin shown, here and at the point of sale.
TEST_F(AltaVentana, ElCostoTecleadoAntesDeQueLlegueElFocoDaElPrecioPorElMargen)
{
    PuntoVenta("TPV1");
    a().Replica = nullptr;
    Config("RETAIL", "NO");
    Config("ClasePrecioVenta", "3");
    InstalaAltaRapida();
    enum class Foco { AntesDeTeclear, TrasTeclear, TrasGrabar };
    int codigo = 10;
    for (const Foco foco : {Foco::AntesDeTeclear, Foco::TrasTeclear, Foco::TrasGrabar}) {
        SCOPED_TRACE(foco == Foco::AntesDeTeclear ? "the focus before the keys"
                     : foco == Foco::TrasTeclear  ? "the focus after the keys"
                                                  : "the focus after F2");
        const QString clave = QString::number(++codigo);
        const QString w = "IDARTICULO = '" + clave.rightJustified(25) + "'";
        db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, PRECIO3, UTILIDAD) VALUES ('" + clave.rightJustified(25) +
                 "', 'ACEITE " + clave + "', 100, 150, 50)");
        a().BuscaArticulo = [clave] { return clave; };
        EnVentana([&](FrmArtAlta* v) {
            // Another window holds the activation until the quick entry's comes.
            QWidget otra;
            if (foco != Foco::AntesDeTeclear) {
                otra.show();
                otra.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&otra));
                EXPECT_FALSE(v->isActiveWindow());
            }
            Campo(v, ArtAlta::iIdArticulo)->setFocus();
            QTest::keyClick(Campo(v, ArtAlta::iIdArticulo), Qt::Key_F5);
            Escribe(v, ArtAlta::iCosto, "200");
            if (foco == Foco::TrasTeclear) {
                v->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(v));
                EXPECT_EQ(v->focusWidget(), Campo(v, ArtAlta::iCosto));
            }
            QTest::keyClick(Campo(v, ArtAlta::iCosto), Qt::Key_F2);
            if (foco == Foco::TrasGrabar) {
                v->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(v));
            }
            QTest::keyClick(v, Qt::Key_Escape);
        });
        VentanasRelacionadas::Instalados().CargaRapida();
        EXPECT_TRUE(TestOperator().messages().isEmpty()) << TestOperator().messages().join("|").toStdString();
        for (const QString& base : {QString(), QStringLiteral("TPV1")}) {
            SCOPED_TRACE(base.toStdString());
            auto valor = [&](const char* col) {
                const QString sql = QStringLiteral("SELECT %1 FROM V_MA_ARTICULOS WHERE ").arg(QLatin1String(col)) + w;
                return (base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql)).toDouble();
            };
            EXPECT_DOUBLE_EQ(valor("COSTO"), 200);
            EXPECT_DOUBLE_EQ(valor("PRECIO3"), 300);
            EXPECT_DOUBLE_EQ(valor("UTILIDAD"), 50);
        }
    }
}

} // namespace

namespace {

// An article "42" with a three-decimal cost and sale price (its list row), here and at a point of
// sale, that the quick entry shows by its barcode or by F5.
class AltaImportes : public AltaVentana {
protected:
    void SetUp() override
    {
        AltaVentana::SetUp();
        Config("PIVA", "21");
        Config("Vrel_ListaPR", "1");
        Config("ClasePrecioVenta", "2");
        PuntoVenta("TPV1");
        a().Replica = nullptr; // the points of sale themselves
        Articulo(c42, "UD", 12.345, "CODIGOBARRA, TASAIVA, PRECIO2", "'" + QString("7790042").rightJustified(25) + "', 21, 22.345");
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO2) VALUES ('   1', '" + c42 + "', 'V', 22.345)");
        CopiaAPuntoVenta("TPV1", "V_MA_ARTICULOS", w42);
        CopiaAPuntoVenta("TPV1", "V_MA_PRECIOS", w42);
        a().BuscaArticulo = [] { return QStringLiteral("42"); };
        InstalaAltaRapida();
    }
    // The article brought up by its barcode (Enter) or by F5.
    static void MuestraArticulo(FrmArtAlta* w, bool porCodigo)
    {
        if (porCodigo) {
            Escribe(w, ArtAlta::iCodigo, "7790042");
            QTest::keyClick(Campo(w, ArtAlta::iCodigo), Qt::Key_Return);
        } else {
            Campo(w, ArtAlta::iIdArticulo)->setFocus();
            QTest::keyClick(Campo(w, ArtAlta::iIdArticulo), Qt::Key_F5);
        }
    }
    // Cost, rate and sale price of 42: here, and at the point of sale.
    QStringList Guardados(const QString& base = {})
    {
        auto valor = [&](const QString& sql) {
            return S(Currency::fromDouble((base.isEmpty() ? db->scalar(sql) : EnPuntoVenta(base, sql)).toDouble()));
        };
        return {QString::fromStdString(valor("SELECT COSTO FROM V_MA_ARTICULOS WHERE " + w42)),
                QString::fromStdString(valor("SELECT TASAIVA FROM V_MA_ARTICULOS WHERE " + w42)),
                QString::fromStdString(valor("SELECT PRECIO2 FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND " + w42))};
    }
    const QString c42 = QString("42").rightJustified(25);
    const QString w42 = "IDARTICULO = '" + c42 + "'";
};

// Shown by its barcode or by F5 and saved with nothing typed: the three-decimal cost and price
// are shown as stored and stay as they were, here and at the point of sale.
TEST_F(AltaImportes, AnArticleShownAndSavedUntouchedKeepsItsThreeDecimals)
{
    const QStringList antes = Guardados();
    ASSERT_EQ(antes, (QStringList{"12.345", "21", "22.345"}));
    for (bool porCodigo : {true, false}) {
        QString costo, precio;
        EnVentana([&](FrmArtAlta* w) {
            MuestraArticulo(w, porCodigo);
            costo = Campo(w, ArtAlta::iCosto)->text();
            precio = Campo(w, ArtAlta::iPrecio)->text();
            QTest::keyClick(Campo(w, ArtAlta::iCosto), Qt::Key_F2);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        VentanasRelacionadas::Instalados().CargaRapida();
        EXPECT_EQ(costo, EnPantalla("12.345")) << porCodigo;
        EXPECT_EQ(precio, EnPantalla("22.345")) << porCodigo;
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        EXPECT_EQ(Guardados(), antes) << porCodigo;
        EXPECT_EQ(Guardados("TPV1"), antes) << porCodigo;
    }
}

// Every amount field of the quick entry, for each text of the table: what the field shows after
// Enter is what F2 stores here and at the point of sale, or the field refuses it with its message.
TEST_F(AltaImportes, EveryAmountFieldStoresWhatItShowsOrRefuses)
{
    const int campos[] = {ArtAlta::iCosto, ArtAlta::iTasaIVA, ArtAlta::iPrecio};
    for (const ImporteTecleado& tabla : kImportesTecleados) {
        const char* t = tabla.tecleado;
        const QString texto = QString::fromLatin1(t);
        QStringList textos;
        EnVentana([&](FrmArtAlta* w) {
            MuestraArticulo(w, false);
            for (int i : campos) {
                QString mensaje;
                if (!TecleaImporte(Campo(w, i), texto, mensaje)) {
                    EXPECT_TRUE(mensaje.startsWith("Aviso al operador...: ")) << t << " " << i << ": " << mensaje.toStdString();
                } else {
                    mensaje.clear();
                }
                EXPECT_TRUE(TomoImporte(Campo(w, i)->text(), mensaje, tabla)) << i;
            }
            for (int i : campos)
                textos << Campo(w, i)->text();
            TestOperator().clear();
            QTest::keyClick(Campo(w, ArtAlta::iCosto), Qt::Key_F2);
            EXPECT_TRUE(TestOperator().shown().empty()) << t << ": " << TestOperator().messages().join("|").toStdString();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        VentanasRelacionadas::Instalados().CargaRapida();
        ASSERT_EQ(textos.size(), 3) << t;
        QStringList mostrados;
        for (const QString& x : textos) {
            Currency c;
            EXPECT_TRUE(ModFormato::LeeImporte(x, c)) << t << " shows " << x.toStdString();
            mostrados << QString::fromStdString(S(c));
        }
        EXPECT_EQ(Guardados(), mostrados) << t << ": " << textos.join("|").toStdString();
        EXPECT_EQ(Guardados("TPV1"), mostrados) << t;
    }
}

// A value no column holds, in every amount field of the quick entry: refused where it is typed,
// and F2 with it still there writes nothing here or at the point of sale.
TEST_F(AltaImportes, ValuesNoColumnHoldsAreRefusedWhereTyped)
{
    EnVentana([&](FrmArtAlta* w) {
        MuestraArticulo(w, false);
        for (const QString& texto : kTextosSinCabida)
            for (int i : {ArtAlta::iCosto, ArtAlta::iTasaIVA, ArtAlta::iPrecio, ArtAlta::iUtl_P1}) {
                QLineEdit* e = Campo(w, i);
                const QString mostrado = e->text();
                TestOperator().clear();
                TestOperator().answerMsgBox(MsgBoxResult::OK);
                TecleaEnCampo(e, texto);
                if (!TestOperator().shown().empty()) {
                    // Refused as it came in (a paste): the field kept its own text.
                    EXPECT_EQ(e->text(), mostrado) << i;
                    TestOperator().clear();
                    continue;
                }
                const QString tecleado = e->text();
                QTest::keyClick(e, Qt::Key_Return);
                if (TestOperator().shown().empty()) {
                    // A key the field's filter drops never reaches the screen: what it shows is a number.
                    Currency c;
                    EXPECT_NE(tecleado, texto) << i << " took " << texto.toStdString();
                    EXPECT_TRUE(ImporteMostrado(e, c)) << i << " shows " << e->text().toStdString();
                    TecleaEnCampo(e, mostrado);
                    QTest::keyClick(e, Qt::Key_Return);
                    TestOperator().clear();
                    continue;
                }
                EXPECT_EQ(TestOperator().shown().front().title.toStdString(), "Aviso al operador...") << i;
                TestOperator().clear();
                TestOperator().answerMsgBox(MsgBoxResult::OK);
                const QStringList antes = Guardados(), antesAlla = Guardados("TPV1");
                QTest::keyClick(e, Qt::Key_F2);
                EXPECT_EQ(TestOperator().shown().size(), 1u) << i << ": " << TestOperator().messages().join("|").toStdString();
                TestOperator().clear();
                EXPECT_EQ(Guardados(), antes) << i << " " << texto.toStdString();
                EXPECT_EQ(Guardados("TPV1"), antesAlla) << i << " " << texto.toStdString();
                TecleaEnCampo(e, mostrado);
                QTest::keyClick(e, Qt::Key_Return);
                TestOperator().clear();
            }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    VentanasRelacionadas::Instalados().CargaRapida();
}

} // namespace

} // namespace test_alta_ventana
