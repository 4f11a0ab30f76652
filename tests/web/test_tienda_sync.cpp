#include "TiendaFixture.h"

#include "Currency.h"
#include "Lbf_CtrlDisplay.h"
#include "ModConfiguracion.h"

#include <QTimer>

namespace test_tienda_sync {

namespace {

class Sincronizacion : public TiendaTest {
protected:
    void SetUp() override
    {
        TiendaTest::SetUp();
        db->exec("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('0001', 'Bebidas'), ('0002', NULL), "
                 "('0003', 'Limpieza')");
        db->exec("INSERT INTO KesaOnLineVendedores (IdVendedor, Nombre, Clave) VALUES ('   1', 'Ana', '  pw1'), "
                 "('2', 'Beto', '')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, TIPOVISTA, RAZON_SOCIAL, CALLE, NUMERO, IVA, CLASE, IDVENDEDOR, "
                 "DADA_DE_BAJA, BLOQUEO) VALUES ('C1', 'CL', 'Perez SA', 'O''Higgins', NULL, NULL, NULL, '  07', 0, 0), "
                 "('C2', 'CL', 'De baja', 'x', 1, '1', 1, '', 1, 0), ('C3', 'CL', 'Bloqueado', 'x', 1, '1', 1, '', 0, 1), "
                 "('P1', 'PR', 'Proveedor', 'x', 1, '1', 1, '', 0, 0)");
        db->exec(QString::fromUtf8(
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, PRESENTACION, IDRUBRO, PRECIO1, PRECIO8, "
            "SUSPENDIDO, SUSPENDIDOV, CODIGOBARRA, EXENTO, TASAIVA, FHULTIMOCOSTO) VALUES "
            "('A1', 'Yerba d''Oro', '500g', '0001', 10, 8.5, 0, 0, '  779 ', 0, 0, '2024-03-05 10:11:12'), "
            "('A2', 'Jab\u00F3n C:\\x', NULL, '0003', 3, 2, 0, 0, NULL, 1, 10.5, NULL), "
            "('A3', 'Suspendido', '', '0001', 1, 1, 0, 1, NULL, 0, 21, NULL)"));
        db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, PRECIO1, PRECIO2, PRECIO4, "
                 "PRECIO9) VALUES ('0001', 'Lista Uno', 'A1', 0, 'V', 100, 10.01, 100, 50), "
                 "('0001', 'Lista Uno', 'A2', 1, 'V', 100, 0, 50, 0), "
                 "('0002', 'Otra', 'A1', 0, 'V', 0, -5, 0, 0), "
                 "('C001', 'Compra', 'A1', 0, 'C', 7, 7, 7, 7)");
        Conectar();
    }
};

// The same main database with the shop's SQLite stand-in, for what needs no server.
class SincronizacionSinServidor : public Sincronizacion {
protected:
    bool ConServidor() const override { return false; }
};

} // namespace

TEST_F(Sincronizacion, CorridaCompletaDosVecesSinDuplicados)
{
    // The shop connection goes through the ODBC driver and port the installation names.
    ASSERT_NE(KWBMySQL::gCnnMySQL(), nullptr);
    EXPECT_EQ(KWBMySQL::gCnnMySQL()->providerName(), "ODBC");
    EXPECT_EQ(KWBMySQL::gCnnMySQL()->commandTimeout(), 40);
    EXPECT_EQ(KWBMySQL::CadenaConexionMySQL("127.0.0.1", "tienda", "web", "secreta", false).toStdString(),
              "DRIVER={MariaDB Unicode};DATABASE=tienda;SERVER=127.0.0.1;UID=web;password=****;PORT="
                  + std::to_string(Servidor()->port()) + ";");

    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        EXPECT_TRUE(Enviar(QString(" "))); // every table landed
        EXPECT_EQ(Tienda("SELECT idrubro, descripcion FROM rubros ORDER BY 1"),
                  QStringList({"0001|Bebidas", "0002|<null>", "0003|Limpieza"}));
        // Only sellers with a password, without leading blanks.
        EXPECT_EQ(Tienda("SELECT * FROM vendedores"), QStringList({"1|Ana|pw1"}));
        // Only active customers; the apostrophe of the street comes as the normalised text.
        EXPECT_EQ(Tienda("SELECT codigo, razon_social, calle, numero, iva, clase, descuento, idvendedor, idvendedor1, "
                         "idvendedor6 FROM clientes"),
                  QStringList({QString::fromUtf8("C1|Perez SA|O\u00B4Higgins|0|1|1|0|07||")}));
        // Accents and a backslash arrive as they are; the barcode without its blanks; the date of
        // the last cost in the shop's date column.
        EXPECT_EQ(Tienda("SELECT idarticulo, descripcion, idrubro, impuestos, tasaiva, exento, precio1, precio8, "
                         "precio9, precio10, idlista, codbarra, fhultimocosto FROM articulos ORDER BY 1"),
                  QStringList({"A1|Yerba d'Oro 500g|0001|0|0|0|10|8.5|8.5|8.5||779|2024-03-05T10:11:12.000",
                               QString::fromUtf8("A2|Jab\u00F3n C:\\x |0003|0|0|1|3|2|2|2|||<null>")}));
        // Stored as the characters they are (not as the bytes of another character set).
        EXPECT_EQ(Tienda("SELECT CHAR_LENGTH(descripcion), HEX(SUBSTRING(descripcion, 4, 1)) FROM articulos WHERE "
                         "idarticulo = 'A2'"),
                  QStringList({"11|C3B3"}));
        // VAT added where the list's prices lack it (rate 21 when the article has none); purchase
        // rows are not sent.
        EXPECT_EQ(Tienda("SELECT idlista, nombre, idarticulo, precio1, precio2, precio9 FROM precios ORDER BY 1, 3"),
                  QStringList({"0001|Lista Uno|A1|121|12.1121|60.5", "0001|Lista Uno|A2|100|0|0", "0002|Otra|A1|0|-5|0"}));
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

// The server reads a backslash as an escape unless its SQL mode says NO_BACKSLASH_ESCAPES; the
// text arrives unchanged either way, and an apostrophe after a backslash cannot end the literal.
TEST_F(Sincronizacion, BarraInvertidaEnLosDosModosDelServidor)
{
    db->exec("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'fin\\'' OR 1=1 -- \\', PRESENTACION = '\\n' "
             "WHERE IDARTICULO = 'A1'");
    DbProviderPtr admin = Servidor()->Conecta();
    for (const char* modo : {"STRICT_ALL_TABLES", "STRICT_ALL_TABLES,NO_BACKSLASH_ESCAPES"}) {
        admin->execute(QStringLiteral("SET GLOBAL sql_mode = '%1'").arg(QLatin1String(modo)));
        Conectar(); // a new session takes the server's mode
        EXPECT_EQ(KWBMySQL::BarraEsEscape(), QByteArray(modo).contains("NO_BACKSLASH") == false) << modo;
        Enviar(QString(), "articulos");
        EXPECT_EQ(Tienda("SELECT descripcion FROM articulos WHERE idarticulo = 'A1'"),
                  QStringList({"fin\\' OR 1=1 -- \\ \\n"}))
            << modo;
        EXPECT_EQ(Filas("articulos"), 2) << modo;
    }
    admin->execute("SET GLOBAL sql_mode = 'STRICT_ALL_TABLES'");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Each table is one transaction: an error answered with "Anular" in the middle of the customers
// leaves that table as it was, with the tables before it sent and the ones after it untouched.
TEST_F(Sincronizacion, AbandonoAMitadDeUnaTablaLaDejaComoEstaba)
{
    tienda->execute("INSERT INTO clientes (codigo, razon_social) VALUES ('VIEJO', 'Cliente anterior')");
    tienda->execute("INSERT INTO articulos (idarticulo, descripcion) VALUES ('VIEJO', 'Articulo anterior')");
    tienda->execute("INSERT INTO precios (idlista, idarticulo) VALUES ('0009', 'VIEJO')");
    // A second customer whose name the shop's column cannot hold (strict mode refuses it).
    tienda->execute("ALTER TABLE clientes MODIFY razon_social VARCHAR(16)");
    db->exec("INSERT INTO MA_CUENTAS (CODIGO, TIPOVISTA, RAZON_SOCIAL, CALLE, DADA_DE_BAJA, BLOQUEO) VALUES "
             "('C9', 'CL', 'Razon demasiado larga', 'x', 0, 0)");
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    Enviar(QString());
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Filas("rubros"), 3);
    EXPECT_EQ(Filas("vendedores"), 1);
    EXPECT_EQ(Tienda("SELECT codigo FROM clientes"), QStringList({"VIEJO"}));
    EXPECT_EQ(Tienda("SELECT idarticulo FROM articulos"), QStringList({"VIEJO"}));
    EXPECT_EQ(Tienda("SELECT idarticulo FROM precios"), QStringList({"VIEJO"}));

    // Ignored, the refused row is missing and the rest of the table lands.
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    Enviar(QString());
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Tienda("SELECT codigo FROM clientes"), QStringList({"C1"}));
    EXPECT_EQ(Filas("precios"), 3);
}

TEST_F(Sincronizacion, CorridaCompletaConListaConfigurada)
{
    Config("IDLISTA_ENVIAR_WEB", "0002");
    QString catalogo, tabla, lista;
    int indice = 0;
    KWBMySQL::EnviarCatalogoWeb(catalogo, nullptr, tabla, indice, lista);
    EXPECT_EQ(lista, "0002"); // written back into the caller's variable
    EXPECT_EQ(Tienda("SELECT idarticulo FROM articulos"), QStringList({"A1"}));
    EXPECT_EQ(Tienda("SELECT idlista, idarticulo FROM precios"), QStringList({"0002|A1"}));
    // "Rubros" is no mode text: the full run.
    tienda->execute("DELETE FROM vendedores");
    Enviar(QString(), "Rubros");
    EXPECT_EQ(Filas("vendedores"), 1);
}

TEST_F(Sincronizacion, TablaSolaConSusEtiquetas)
{
    QStringList etiquetas;
    KWBMySQL::VentanaSincronizacion v;
    v.LblInfo = [&](int indice, const QString& t) { etiquetas << QString::number(indice) + ":" + t; };
    QString catalogo, tabla = "precios", lista = "0001";
    int indice = 3;
    KWBMySQL::EnviarCatalogoWeb(catalogo, &v, tabla, indice, lista);
    EXPECT_EQ(etiquetas, QStringList({"3:Enviando...", "3:Procesando 1 de 2", "3:Procesando 2 de 2", "3:Listo."}));
    EXPECT_EQ(Filas("precios"), 2);
    EXPECT_EQ(Filas("articulos"), 0); // nothing else is sent

    etiquetas.clear();
    Enviar(QString(), "clientes", QString(), &v);
    EXPECT_EQ(etiquetas, QStringList({"0:Enviando...", "0:Procesando 1 de 1", "0:Listo."}));
}

TEST_F(Sincronizacion, ErrorIgnoradoSaltaLaTablaYAbortarTerminaLaCorrida)
{
    tienda->execute("DROP TABLE clientes");
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    EXPECT_FALSE(Enviar(QString())); // a table was skipped: the run did not send everything
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Filas("rubros"), 3);
    EXPECT_EQ(Filas("articulos"), 2); // the run went on after the skipped table
    EXPECT_EQ(Filas("precios"), 3);

    tienda->execute("DELETE FROM articulos");
    tienda->execute("DELETE FROM vendedores");
    tienda->execute("DROP TABLE rubros");
    TestOperator().clear();
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    EXPECT_FALSE(Enviar(QString()));
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Filas("vendedores"), 0);
    EXPECT_EQ(Filas("articulos"), 0);
}

TEST_F(SincronizacionSinServidor, SinConexionCadaTablaVaAlCuadroDeError)
{
    // Without installation settings: the driver and the port the shop has always used.
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas.first().odbcConnectionString.toStdString(),
              "DRIVER={MySQL ODBC 3.51 Driver};DATABASE=tienda;SERVER=srv.tienda;UID=web;password={cl'ave;x};"
              "PORT=3306;OPTION=3;");
    KWBMySQL::SetAperturaTienda([](const ConnectionParams&) -> DbProviderPtr {
        throw ProgramError(-2147467259, "Can't connect to MySQL server", "MySQL ODBC");
    });
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    Conectar(); // the failure is shown; no connection is kept
    EXPECT_EQ(KWBMySQL::gCnnMySQL(), nullptr);
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    Enviar(QString());
    EXPECT_EQ(TestOperator().messages().size(), 2);
}

TEST_F(Sincronizacion, CorridaDeCatalogo)
{
    Config("FTP_CODIGOCTA", " 123 ");
    Config("PreciosFinales", "SI");
    Config("NOMBRE", "Mi Tienda");
    Config("TELEFONO", "555");
    Config("CALLE", "Mitre");
    Config("NUMERO", "12");
    Config("LOCALIDAD", "Rosario");
    db->exec("UPDATE V_MA_ARTICULOS SET IMPUESTOS = 10 WHERE IDARTICULO = 'A2'");
    db->exec("INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, IdLista, PRECIO, PrecioOferta, DescripcionArticulo, "
             "VigenciaDesde, VigenciaHasta, Observaciones) VALUES "
             "(7, 'A1', '0001', '80', 0, NULL, '2024-03-05', '2024-04-01T00:00:00', 'it''s'), "
             "(7, 'A2', '0001', '60', 45, 'Jabon promo', NULL, NULL, NULL), "
             "(8, 'A3', '0001', '1', 0, NULL, NULL, NULL, NULL)");
    tienda->execute("INSERT INTO rubros VALUES ('0009', 'Otra')");
    tienda->execute("INSERT INTO articulos (idarticulo) VALUES ('ZZ')");
    QStringList grabado, barra;
    KWBMySQL::VentanaSincronizacion v;
    v.LblGrabado = [&](const QString& t) { grabado << t; };
    v.PicMsg = [&](double p, const QString& t) { barra << QString::number(p) + " " + t; };

    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        grabado.clear();
        barra.clear();
        EXPECT_TRUE(Enviar(" 7 ", QString(), QString(), &v));
        EXPECT_EQ(Tienda("SELECT * FROM cuentas"), QStringList({"123|Mi Tienda|555| |555|Mitre 12 - Rosario|"}));
        EXPECT_EQ(Tienda("SELECT idCatalogo, idcliente, descripcion, idrubro, nombre_rubro, observaciones, "
                         "vigencia_desde, vigencia_hasta, idArticulo, precio, preciooferta, precio_original, idlista, "
                         "porc_descuento FROM catalogos ORDER BY idArticulo"),
                  QStringList({"7|123|Yerba d'Oro|0001|Bebidas|it's|2024-03-05|2024-04-01|A1|80|0|80|0001|20",
                               "7|123|Jabon promo|0003|Limpieza||<null>|<null>|A2|45|45|60|0001|25"}));
        // Only the catalogue's articles and their categories are replaced.
        EXPECT_EQ(Tienda("SELECT idarticulo FROM articulos ORDER BY 1"), QStringList({"A1", "A2", "ZZ"}));
        EXPECT_EQ(Tienda("SELECT idrubro FROM rubros ORDER BY 1"), QStringList({"0001", "0003", "0009"}));
        EXPECT_EQ(Filas("precios") + Filas("clientes") + Filas("vendedores"), 0);
    }
    EXPECT_EQ(grabado, QStringList({QString::fromUtf8("PREPARANDO INFORMACIÓN DE CATÁLOGO N° 7"), "INSERTANDO ARTICULO A1",
                                    "INSERTANDO ARTICULO A2"}));
    EXPECT_EQ(barra, QStringList({"50 Leidos: 1 de 2", "100 Leidos: 2 de 2"}));
    // DIR_WEB_IMG missing (one blank): the logo folder becomes "/logos".
    EXPECT_EQ(ModConfiguracion::Cfg("DIR_WEB_IMG_TMP"), "/logos");

    // The shop registered as a point of sale: no articles nor categories, the catalogue still.
    db->exec("INSERT INTO V_TA_TPV (CODIGO, Puerto) VALUES ('9', '3306')");
    tienda->execute("DELETE FROM articulos WHERE idarticulo <> 'ZZ'");
    Enviar("7");
    EXPECT_EQ(Tienda("SELECT idarticulo FROM articulos"), QStringList({"ZZ"}));
    EXPECT_EQ(Filas("catalogos"), 2);
}

TEST_F(Sincronizacion, CatalogoSinFilasSoloLaCuenta)
{
    Config("FTP_CODIGOCTA", "123");
    tienda->execute("INSERT INTO catalogos (idCatalogo, idcliente) VALUES (5, '123'), (6, '123')");
    Enviar("5");
    EXPECT_EQ(Filas("cuentas"), 1);
    EXPECT_EQ(Tienda("SELECT idCatalogo FROM catalogos"), QStringList({"6"}));
    EXPECT_EQ(Filas("articulos") + Filas("rubros"), 0);
}

TEST_F(SincronizacionSinServidor, PrecioVentaDeUnArticulo)
{
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('O''K', 'x')");
    db->exec("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO2, PRECIO3, PRECIO4) VALUES "
             "('0003', 'O''K', 'V', 2, NULL, 4), ('0003', 'A1', 'C', 9, 9, 9)");
    struct Caso {
        const char* clase; // nullptr: no configuration row
        const char* articulo;
        const char* lista;
        const char* precio;
    } casos[] = {
        {nullptr, "O'K", "0003", "4"},  {"2", "O'K", "0003", "2"},   {"04", "O'K", "0003", "4"},
        {"  ", "O'K", "0003", "4"},     {"3", "O'K", "0003", "0"},   {"2", "O'K", "||||", "0"},
        {"2", "A2", "0003", "0"},       {"2", "A1", "0003", "0"},    {nullptr, " A1 ", " 0001 ", "100"},
    };
    for (const Caso& c : casos) {
        db->exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ClasePrecioVenta'");
        if (c.clase) Config("ClasePrecioVenta", c.clase);
        EXPECT_EQ(KWBMySQL::PrecioVentaArticulo(c.articulo, c.lista).toString().toStdString(), c.precio)
            << (c.clase ? c.clase : "-") << " " << c.articulo << " " << c.lista;
    }
}

TEST(ValoresTienda, FormasDeLosValores)
{
    EXPECT_EQ(KWBMySQL::TextoTienda(QVariant()).toStdString(), "NULL");
    EXPECT_EQ(KWBMySQL::TextoTienda(QString("d'Oro \\ x")).toStdString(), "'d''Oro \\\\ x'");
    EXPECT_EQ(KWBMySQL::ComillasTienda(QString()).toStdString(), "''");
    EXPECT_EQ(KWBMySQL::NumeroTienda(QVariant()).toStdString(), "0");
    EXPECT_EQ(KWBMySQL::NumeroTienda(QString("12,5")).toStdString(), "12.5");
    EXPECT_EQ(KWBMySQL::FechaTienda(QString("2024-03-05T10:11:12")).toStdString(), "'2024-03-05'");
    EXPECT_EQ(KWBMySQL::FechaTienda(QDate(2024, 11, 1)).toStdString(), "'2024-11-01'");
    EXPECT_EQ(KWBMySQL::FechaTienda(QString()).toStdString(), "NULL");
    EXPECT_EQ(KWBMySQL::FechaTienda(QString("05/03/2024")).toStdString(), "'2024-03-05'");
}

// The notice's cancel button, pressed as soon as the run lets window events through.
TEST_F(Sincronizacion, CancelarLaCorrida)
{
    // (the notice's window may process events while it is being built: wait until it is shown)
    std::function<void()> pulsa = [&pulsa] {
        Lbf_CtrlDisplay* v = gDisplay().Ventana();
        if (v && v->isVisible()) v->CmdDisplayCancelar_Click();
        else QTimer::singleShot(0, pulsa);
    };
    const auto pulsaCancelar = [&] { QTimer::singleShot(0, pulsa); };
    // No: the run goes on to the end.
    pulsaCancelar();
    TestOperator().answerMsgBox(MsgBoxResult::No);
    Enviar(QString());
    EXPECT_EQ(TestOperator().messages(), QStringList({"Seguro de cancelar"}));
    EXPECT_EQ(TestOperator().titles(), QStringList({"Atencion"}));
    EXPECT_EQ(Filas("rubros") + Filas("vendedores") + Filas("clientes") + Filas("articulos") + Filas("precios"), 10);
    gDisplay().CartelCerrar();

    // Yes: the run stops at once; the table under way is rolled back, the rest is untouched.
    TestOperator().clear();
    tienda->execute("DELETE FROM precios");
    tienda->execute("DELETE FROM rubros WHERE idrubro = '0003'");
    pulsaCancelar();
    TestOperator().answerMsgBox(MsgBoxResult::Yes);
    Enviar(QString());
    EXPECT_EQ(TestOperator().messages().size(), 1);
    EXPECT_EQ(Tienda("SELECT idrubro FROM rubros ORDER BY 1"), QStringList({"0001", "0002"})); // as it was
    EXPECT_EQ(Filas("vendedores"), 1);
    EXPECT_EQ(Filas("precios"), 0);
    EXPECT_EQ(gDisplay().Ventana(), nullptr); // the notice stays closed
}

TEST_F(Sincronizacion, TablaSolaQueNoSePuedeBorrar)
{
    QStringList etiquetas;
    KWBMySQL::VentanaSincronizacion v;
    v.LblInfo = [&](int, const QString& t) { etiquetas << t; };
    tienda->execute("DROP TABLE clientes");
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    Enviar(QString(), "clientes", QString(), &v);
    EXPECT_EQ(etiquetas, QStringList({"Enviando...", "Error al borrar", "Listo."}));

    // A row the shop refuses is missing; the others go.
    etiquetas.clear();
    tienda->execute("DROP TABLE precios");
    tienda->execute("CREATE TABLE precios (idlista VARCHAR(4), nombre VARCHAR(100), idarticulo VARCHAR(25), precio1 "
                    "DECIMAL(15,4), precio2 DECIMAL(15,4), precio3 DECIMAL(15,4), precio4 DECIMAL(15,4), precio5 "
                    "DECIMAL(15,4), precio6 DECIMAL(15,4), precio7 DECIMAL(15,4), precio8 DECIMAL(15,4), precio9 "
                    "DECIMAL(15,4), precio10 DECIMAL(15,4) CHECK (precio10 >= 0), CHECK (idarticulo <> 'A2'))");
    TestOperator().answerMsgBox(MsgBoxResult::Ignore);
    Enviar(QString(), "precios", QString(), &v);
    EXPECT_EQ(etiquetas, QStringList({"Enviando...", "Procesando 1 de 3", "Procesando 2 de 3", "Error al insertar",
                                      "Procesando 3 de 3", "Listo."}));
    EXPECT_EQ(Filas("precios"), 2);
}

} // namespace test_tienda_sync
