/*
 * Checks the statements the search dialogs build for each table, the rows those give on a small
 * data set and the values handed back for the row picked. Most tests go through Busca, which calls
 * SubConsultaLike and returns the statement shown; the rows are then in mostradas and the choice
 * in resultado and a1 to a3. Columns and stored conditions come from the definitions file at
 * Qkz(), which SetUp fills and some tests remove or rewrite before searching. Settings and globals
 * change the form of the statement, so a test sets them before the search they are meant for. The
 * last tests call the text helpers directly, without a database.
 */
#include <gtest/gtest.h>

#include "CfgMasUsadas.h"
#include "LookupFixture.h"
#include "ModConsultas.h"
#include "ModSubConsultas.h"

namespace test_subconsultas {

using namespace ModSubConsultas;

namespace {

// The columns of the default article definition. They carry the table's name, which is needed once
// prices are joined, since both tables then have an IdArticulo.
const QString kCamposArt = QStringLiteral("V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO");

// A small data set in which each search has rows to find and rows to leave out. The expected
// counts in the tests below depend on it, so a row added here can change several of them.
class SubConsultas : public LookupTest {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below already use the database it provides.
        LookupTest::SetUp();
        // Writes the default definitions to the file at Qkz(). Without them an article search has
        // no column to search in, as SinArchivoDeDefiniciones shows.
        ModConsultas::CreaConsultasPorDefecto();
        // Three articles begin with VINO, two of them with VINO TINTO, and VS is suspended, so the
        // counts show whether a statement filters on SUSPENDIDO. L gives the code in its stored
        // form; the searches hand it back as plain 100.
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES "
                                "('%1', 'VINO TINTO FINO', 0), ('VT2', 'VINO BLANCO', 0), ('OH', 'WHISKY O''HARA', 0), "
                                "('VS', 'VINO TINTO VIEJO', 1)")
                     .arg(L("100")));
        // Article 100 alone has a price, which lets the price list test see the other articles
        // drop out.
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('1', 'Lista', 'V')");
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, PRECIO1) VALUES ('1', '%1', 'V', 12.5)")
                     .arg(L("100")));
        // C3 has "ana" in its document number and not in its name, and C2 has it in its name but
        // is out of use. A search for "ana" must therefore find C1 and C3.
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, RAZON_SOCIAL, NUMERO_DOCUMENTO, CONTACTO, TIPOVISTA, DADA_DE_BAJA) "
                 "VALUES ('1101', 'CAJA CHICA', NULL, NULL, NULL, NULL, 0), "
                 "('C1', 'Cliente', 'ANA PEREZ', '20123', 'X', 'CL', 0), ('C2', 'Baja', 'ANABEL', '999', 'X', 'CL', 1), "
                 "('C3', 'Otro', 'JUAN', '30ana', 'Y', 'CL', 0)");
        // P2 is out of use but on the same price list as P1, so it shows up when a statement does
        // not filter on Dada_De_Baja.
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social, idLista, DADA_DE_BAJA) VALUES "
                 "('P1', 'DISTRIBUIDORA', '1', 0), ('P2', 'BAJA SA', '1', 1)");
    }

    // Runs the search; the statement shown and the rows it gave on the fixture.
    QString Busca(QString tabla, QString& texto, bool porCodigo = false, const QString& condicion = QString())
    {
        // A start value the search never gives: "sin" afterwards means the result was not touched,
        // while an empty one means that nothing was picked.
        resultado = QStringLiteral("sin");
        tablaOut = tabla;
        // Forgets the lists of earlier searches, so a search that opens no dialog leaves this
        // empty instead of showing old rows.
        mostradas.clear();
        SubConsultaLike(tablaOut, texto, resultado, 0, porCodigo, condicion, a1, a2, a3);
        // Empty when the search ended in a message without opening a dialog.
        return UltimaSentencia();
    }
    // One column of the last list shown. It is empty when nothing was shown, and a row too short
    // for the column gives an empty text.
    QStringList Columna(int c) const
    {
        QStringList out;
        if (mostradas.isEmpty()) return out;
        for (const QStringList& f : mostradas.last().Filas) out << f.value(c);
        return out;
    }

    // Each of the three starts as its own name, so a value the search left alone can be told from
    // one it wrote. Busca does not reset them, so within a test they carry over from one search to
    // the next.
    QString resultado, tablaOut, a1 = QStringLiteral("a1"), a2 = QStringLiteral("a2"), a3 = QStringLiteral("a3");
};

// One article search: what goes in, the statement expected, the search text as it stands
// afterwards and the number of rows. usaLike turns the setting UsaConsultaLIKE on.
struct CasoArticulo {
    const char* texto;
    bool porCodigo;
    const char* condicion;
    bool usaLike;
    const char* sentencia; // after "SELECT top 1000 " + the article columns
    const char* textoDespues;
    int filas;
};

// Without the setting the text must begin the description; with it, it may stand anywhere and its
// blanks become %, also in the caller's text: "vino tinto" comes back as "vino%tinto". A search by
// code keeps its blanks and adds the filter on suspended articles, so "V" finds VT2 but not VS.
// Apostrophes are doubled in the statement and stay single in the text. O'HARA finds nothing as a
// beginning because the description starts with WHISKY.
const CasoArticulo kCasos[] = {
    {"vino tinto", false, "", true,
     " FROM V_MA_Articulos with(nolock)   WHERE V_MA_ARTICULOS.DESCRIPCION LIKE '%vino%tinto%' ", "vino%tinto", 2},
    {"vino tinto", false, "", false,
     " FROM V_MA_Articulos  with(nolock)  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'vino tinto%' ", "vino tinto", 2},
    {"vino", false, "SUSPENDIDO = 0", false,
     " FROM V_MA_Articulos  with(nolock)  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'vino%'  AND SUSPENDIDO = 0", "vino", 2},
    {"V", true, "", true,
     " FROM V_MA_Articulos with(nolock)   WHERE V_MA_Articulos.IdArticulo LIKE '%V%'  AND SUSPENDIDO = 0", "V", 1},
    {"vino tinto", true, "", true,
     " FROM V_MA_Articulos with(nolock)   WHERE V_MA_Articulos.IdArticulo LIKE '%vino tinto%'  AND SUSPENDIDO = 0",
     "vino tinto", 0},
    {"O'HARA", false, "", false,
     " FROM V_MA_Articulos  with(nolock)  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'O''HARA%' ", "O'HARA", 0},
    {"whisky o'h", false, "", true,
     " FROM V_MA_Articulos with(nolock)   WHERE V_MA_ARTICULOS.DESCRIPCION LIKE '%whisky%o''h%' ", "whisky%o'h", 1},
    {"", false, "", true, " FROM V_MA_Articulos  with(nolock) ", "", 4},
    {"", false, "SUSPENDIDO = 1", true, " FROM V_MA_Articulos  with(nolock)  where SUSPENDIDO = 1", "", 1},
};

} // namespace

TEST_F(SubConsultas, Articulos)
{
    for (const CasoArticulo& c : kCasos) {
        SCOPED_TRACE(c.sentencia);
        // UsaConsultaLIKE would otherwise stay on for the cases that follow.
        db->exec("DELETE FROM TA_CONFIGURACION");
        if (c.usaLike) Config("UsaConsultaLIKE", "si");
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_TXT(Busca("V_MA_Articulos", texto, c.porCodigo, QString::fromLatin1(c.condicion)),
                  QStringLiteral("SELECT top 1000 ") + kCamposArt + QString::fromLatin1(c.sentencia));
        EXPECT_TXT(texto, QString::fromLatin1(c.textoDespues));
        // Stops here when no list was shown, since the lines below read the last one.
        ASSERT_FALSE(mostradas.isEmpty());
        EXPECT_FALSE(mostradas.last().Error);
        EXPECT_TXT(mostradas.last().Filas.size(), c.filas);
        EXPECT_TXT(tablaOut, "V_MA_Articulos");
    }
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SubConsultas, ArticuloElegidoYCancelado)
{
    QString texto = QStringLiteral("vino tinto");
    Busca("V_MA_Articulos", texto);
    // CampoClave names the column whose value in the chosen row becomes the result.
    EXPECT_TXT(gExtConsulta().CampoClave, "IDARTICULO");
    EXPECT_TXT(resultado, "100"); // the key, trimmed
    // A choice of -1 closes the dialog without picking a row. The result is then emptied, not left
    // at "sin".
    eleccion = -1;
    texto = QStringLiteral("vino");
    Busca("V_MA_Articulos", texto);
    EXPECT_TXT(resultado, "");
}

TEST_F(SubConsultas, LimiteImagenYListaDePrecios)
{
    // TopConsArt replaces the usual 1000 rows, and the image setting puts RutaImagen after the
    // defined columns.
    Config("TopConsArt", "250");
    Config("ConsultaArticuloConImagen", "SI");
    QString texto = QStringLiteral("vino");
    EXPECT_TXT(Busca("V_MA_Articulos", texto),
              "SELECT top 250 " + kCamposArt + ",RutaImagen  FROM V_MA_Articulos  with(nolock)  WHERE "
                                               "V_MA_ARTICULOS.DESCRIPCION LIKE 'vino%' ");
    // Zero, blanks and text that is no number all go back to 1000. The search text can be used
    // again because without UsaConsultaLIKE it is not rewritten.
    for (const char* tope : {"0", "  ", "abc"}) {
        db->exec("UPDATE TA_CONFIGURACION SET VALOR = '" + QString::fromLatin1(tope) + "' WHERE CLAVE = 'TopConsArt'");
        EXPECT_TRUE(Busca("V_MA_Articulos", texto).startsWith("SELECT top 1000 ")) << tope;
    }

    // A condition on the price list joins the list and takes its prices.
    db->exec("DELETE FROM TA_CONFIGURACION");
    // The file starts again from nothing, so that the record below, which includes a price, is the
    // definition found.
    QFile::remove(Qkz());
    ModConsultas::RegistroConsulta r;
    r.Nombre = "ARTICULOS";
    r.Tabla = "V_MA_ARTICULOS";
    // Column names stand between bars, and the order here is the order in the statement. PRECIO1
    // is later qualified with the price table and the other two with the article table.
    r.Campos = "|DESCRIPCION|PRECIO1|IDARTICULO|";
    ModConsultas::AgregaRegistroConsulta(Qkz(), r);
    // A condition that names V_MA_Precios is what brings the join in.
    EXPECT_TXT(Busca("V_MA_Articulos", texto, false, "V_MA_Precios.IdLista = '1'"),
              "SELECT top 1000 V_MA_ARTICULOS.DESCRIPCION,V_MA_PRECIOS.PRECIO1,V_MA_ARTICULOS.IDARTICULO FROM "
              "V_MA_Articulos  with(nolock)  LEFT OUTER JOIN V_MA_Precios ON V_MA_Articulos.IdArticulo = "
              "V_MA_Precios.IdArticulo  WHERE V_MA_ARTICULOS.DESCRIPCION LIKE 'vino%'  AND V_MA_Precios.IdLista = '1'");
    // It is an outer join, but the condition on IdLista is in the WHERE and drops articles without
    // a price. Of the three descriptions that begin with VINO only article 100 is left.
    ASSERT_EQ(mostradas.last().Filas.size(), 1);
    EXPECT_TXT(mostradas.last().Filas.first().value(1), "12.5");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SubConsultas, CondicionGuardada)
{
    QFile::remove(Qkz());
    ModConsultas::RegistroConsulta r;
    r.Nombre = "CUENTAS";
    r.Tabla = "MA_CUENTAS";
    r.Campos = "|DESCRIPCION|CODIGO|";
    // A condition stored with the definition applies to every search of that table. It goes first,
    // and the caller's condition follows it.
    r.Consulta = "DADA_DE_BAJA = 0";
    ModConsultas::AgregaRegistroConsulta(Qkz(), r);
    QString texto;
    EXPECT_TXT(Busca("ma_cuentas", texto, false, "TIPOVISTA = 'CL'"),
              "SELECT top 1000 DESCRIPCION,CODIGO FROM ma_cuentas  with(nolock)  WHERE DADA_DE_BAJA = 0 and TIPOVISTA = 'CL'");
    EXPECT_TXT(Busca("ma_cuentas", texto),
              "SELECT top 1000 DESCRIPCION,CODIGO FROM ma_cuentas  with(nolock)  WHERE DADA_DE_BAJA = 0");
    // 1101, C1 and C3; the stored condition leaves out C2.
    EXPECT_TXT(mostradas.last().Filas.size(), 3);
}

TEST_F(SubConsultas, Cuentas)
{
    QString texto = QStringLiteral("caja");
    // Accounts are matched anywhere in the description even without UsaConsultaLIKE, unlike
    // articles.
    EXPECT_TXT(Busca("ma_cuentas", texto),
              "SELECT top 1000 DESCRIPCION,CODIGO FROM ma_cuentas  with(nolock)   WHERE DESCRIPCION LIKE '%caja%'");
    EXPECT_TXT(gExtConsulta().CampoClave, "CODIGO");
    EXPECT_TXT(resultado, "1101");
    texto.clear();
    EXPECT_TXT(Busca("ma_cuentas", texto), "SELECT top 1000 DESCRIPCION,CODIGO FROM ma_cuentas  with(nolock) ");
    // C2 is counted too: the default definition adds no filter on accounts out of use.
    EXPECT_TXT(mostradas.last().Filas.size(), 4);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SubConsultas, ClientesYProveedores)
{
    QString texto = QStringLiteral("ana");
    // Customers are searched by name or document number. The brackets keep the two together;
    // without them the AND would bind to the second alone, and ANABEL, who is out of use, would be
    // listed.
    EXPECT_TXT(Busca("VT_CLIENTES", texto),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE "
              "'%ana%' OR NUMERO_DOCUMENTO LIKE '%ana%')  AND Dada_De_Baja = 0");
    EXPECT_TXT(Columna(1), QStringList({"C1", "C3"}));
    // The caller's condition goes before the filter on Dada_De_Baja and does not replace it. C3
    // has another contact and drops out.
    EXPECT_TXT(Busca("VT_CLIENTES", texto, false, "CONTACTO = 'X'"),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)  WHERE (RAZON_SOCIAL LIKE "
              "'%ana%' OR NUMERO_DOCUMENTO LIKE '%ana%')  AND CONTACTO = 'X' and Dada_De_Baja = 0");
    EXPECT_TXT(Columna(1), QStringList({"C1"}));
    texto.clear();
    EXPECT_TXT(Busca("VT_CLIENTES", texto),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Dada_De_Baja = 0");

    // The customers' or suppliers' title typed is no search text.
    ModCfgMasUsadas::gTituloClientes = QStringLiteral("CLIENTES");
    ModCfgMasUsadas::gTituloProveedores = QStringLiteral("PROVEEDORES");
    texto = QStringLiteral("clientes");
    EXPECT_TXT(Busca("VT_CLIENTES", texto),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE Dada_De_Baja = 0");
    EXPECT_TXT(texto, "");

    texto = QStringLiteral("Proveedores");
    EXPECT_TXT(Busca("VT_PROVEEDORES", texto),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0");
    EXPECT_TXT(Columna(1), QStringList({"P1"}));
    // With a condition and no text, a supplier search carries that condition alone, so P2 is
    // listed although it is out of use. Customers keep the filter in the same case.
    EXPECT_TXT(Busca("VT_PROVEEDORES", texto, false, "idLista = '1'"),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE idLista = '1'");
    EXPECT_TXT(Columna(1), QStringList({"P1", "P2"}));
    // With a text the filter on Dada_De_Baja is there again, and the text may stand anywhere in
    // the name.
    texto = QStringLiteral("distri");
    EXPECT_TXT(Busca("VT_PROVEEDORES", texto),
              "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%distri%' "
              "AND Dada_De_Baja = 0");
    EXPECT_TXT(resultado, "P1");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SubConsultas, SinArchivoDeDefiniciones)
{
    // From here on no table has a definition. Each kind of search deals with that in its own way,
    // and the message counts below add up over the whole test.
    QFile::remove(Qkz());
    // Customers: the message, then every row of the view; the result is left alone.
    QString texto = QStringLiteral("ana");
    TestOperator().answerMsgBox(1);
    EXPECT_TXT(Busca("VT_CLIENTES", texto), "SELECT top 1000 * FROM VT_CLIENTES  with(nolock) ");
    // The dialog was shown but no value was taken from it: "sin" is what Busca put there.
    EXPECT_TXT(resultado, "sin");
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_TXT(TestOperator().messages().at(0), "No hay seleccionados campos personalizados para la consulta de Clientes");
    EXPECT_TXT(TestOperator().shown().at(0).style, 16);
    // Accounts: the message and no dialog.
    TestOperator().expectMsgBox("consulta de Proveedores");
    // The empty statement shows that no dialog was opened after the message.
    EXPECT_TXT(Busca("MA_CUENTAS", texto), "");
    EXPECT_TXT(TestOperator().messages().at(1), "No hay seleccionados campos personalizados para la consulta de Proveedores");
    // Articles have no message: every column and no search column, which the dialog reports as
    // the statement's own error.
    TestOperator().expectMsgBox("syntax");
    Busca("V_MA_ARTICULOS", texto);
    EXPECT_TXT(gExtConsulta().UltimaLista().Sentencia, "SELECT top 1000 * FROM V_MA_ARTICULOS  with(nolock)  WHERE  LIKE 'ana%' ");
    EXPECT_TRUE(gExtConsulta().UltimaLista().Error);
    // One box each for customers, accounts and articles so far.
    EXPECT_TXT(TestOperator().shown().size(), 3u);
    // Cattle consignments: the message and no dialog.
    TestOperator().expectMsgBox("consulta de E-MAIL");
    EXPECT_TXT(Busca("V_MV_TROPA", texto), "");
    EXPECT_TXT(TestOperator().messages().last(), "No hay seleccionados campos personalizados para la consulta de E-MAIL");
}

TEST_F(SubConsultas, ClaveExigida)
{
    // With this on, an article search without text is refused before any statement is built.
    ModCfgMasUsadas::gExigeClaveConsultaLike = true;
    // Blanks alone count as no text, just like an empty one.
    for (const char* t : {"", "   "}) {
        QString texto = QString::fromLatin1(t);
        TestOperator().answerMsgBox(1);
        EXPECT_TXT(Busca("V_MA_Articulos", texto), "");
        // A refused search does not touch the result, unlike a cancelled one, which empties it.
        EXPECT_TXT(resultado, "sin");
    }
    ASSERT_EQ(TestOperator().shown().size(), 2u);
    EXPECT_TXT(TestOperator().shown().at(0).text,
              "Atencion, por la gran cantidad de Articulos existentes al consultar se debe ingresar al menos parte de la "
              "clave...");
    EXPECT_TXT(TestOperator().shown().at(0).style, 32);
    EXPECT_TXT(TestOperator().shown().at(0).title, "Aviso al Operador");
}

TEST_F(SubConsultas, Destinatarios)
{
    // The widths matter: the statement joins client, code and branch into one Id, and the parts
    // are told apart again in what comes back, 4, 16 and 6 characters long.
    db->exec("CREATE TABLE ma_destinatarios (Nombre VARCHAR(50) COLLATE NOCASE, Domicilio VARCHAR(50), "
             "Cliente VARCHAR(4), Codigo VARCHAR(16), Sucursal VARCHAR(6))");
    // The code is filled up to 16 characters. The Id is then "0012", DEST15 with ten blanks and
    // "000003", which gives client 0012, code DEST15 and branch 000003.
    db->exec("INSERT INTO ma_destinatarios VALUES ('DEPOSITO NORTE', 'Calle 1', '0012', 'DEST15          ', '000003')");
    QString texto = QStringLiteral("norte");
    EXPECT_TXT(Busca("MA_DESTINATARIOS", texto, false, "Cliente = '0012'"),
              "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE Nombre LIKE "
              "'%norte%'   AND Cliente = '0012'");
    EXPECT_TXT(gExtConsulta().CampoClave, "ID");
    EXPECT_TXT(a3, "0012");
    EXPECT_TXT(resultado, "DEST15");
    EXPECT_TXT(a1, "000003");
    // This one is emptied by a successful search; it no longer holds its start value.
    EXPECT_TXT(a2, "");
    texto.clear();
    eleccion = -1;
    // The search above wrote the branch here. The start value is put back to show that a cancelled
    // search leaves it alone.
    a1 = "a1";
    EXPECT_TXT(Busca("MA_DESTINATARIOS", texto), "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
    EXPECT_TXT(resultado, "");
    EXPECT_TXT(a1, "a1");
}

TEST_F(SubConsultas, TropasAgregaSuDefinicion)
{
    db->exec("CREATE TABLE V_MV_TROPA (id INTEGER, FechaDte TEXT, Dte VARCHAR(20), IdTropa INTEGER, Patente TEXT, "
             "Chofer TEXT, NroGuia TEXT, CuitVendedor TEXT)");
    db->exec("INSERT INTO V_MV_TROPA VALUES (77, '2024-01-02', 'D-15', 1, 'AB123', 'JOSE', 'G1', '20')");
    // The size of the definitions file shows whether a search added a record to it.
    const qint64 antes = QFileInfo(Qkz()).size();
    QString texto = QStringLiteral("D-1");
    // The default definitions have none for this table, so the first search adds it to the file
    // and goes on with it.
    EXPECT_TXT(Busca("V_MV_TROPA", texto),
              "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM V_MV_TROPA  with(nolock) "
              "WHERE DTe LIKE '%D-1%'");
    EXPECT_TXT(QFileInfo(Qkz()).size(), antes + 1202); // added once
    // Two columns are read from the chosen row: the document number becomes the result and the id
    // goes to a1.
    EXPECT_TXT(gExtConsulta().CamposExtra(), QStringList({"DTE", "id"}));
    EXPECT_TXT(resultado, "D-15");
    EXPECT_TXT(a1, "77");
    texto.clear();
    EXPECT_TXT(Busca("V_MV_TROPA", texto),
              "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM V_MV_TROPA  with(nolock) ");
    // The second search finds the record the first one wrote, and the file does not grow again.
    EXPECT_TXT(QFileInfo(Qkz()).size(), antes + 1202);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(SubConsultas, OtrasTablas)
{
    // No built-in definition: one more reading, then the general branch's message.
    const qint64 antes = QFileInfo(Qkz()).size();
    QString texto = QStringLiteral("x");
    TestOperator().answerMsgBox(1);
    EXPECT_TXT(Busca("V_TA_RUBROS", texto), "");
    EXPECT_TXT(QFileInfo(Qkz()).size(), antes);
    EXPECT_TXT(TestOperator().messages().last(), "No hay seleccionados campos personalizados para la consulta de Proveedores");

    // Streets and localities have columns of their own when undefined.
    db->exec("CREATE TABLE MAPINFO_LOCALIDADES (LOCALIDAD TEXT, PARTIDO TEXT, Cod_postal TEXT)");
    db->exec("INSERT INTO MAPINFO_LOCALIDADES VALUES ('TANDIL', 'TANDIL', '7000')");
    texto = QStringLiteral("tan");
    // The columns come from the search itself and the first of them gives the result, so picking
    // the row returns TANDIL.
    EXPECT_TXT(Busca("MAPINFO_LOCALIDADES", texto),
              "SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES  with(nolock)   WHERE  LOCALIDAD  LIKE '%tan%'");
    EXPECT_TXT(resultado, "TANDIL");
    // Technicians and contacts by their definitions.
    db->exec("CREATE TABLE V_TA_TECNICOS (IDTECNICO INTEGER, NOMBRE TEXT)");
    db->exec("INSERT INTO V_TA_TECNICOS VALUES (4, 'PEDRO')");
    texto = QStringLiteral("ped");
    // The result is the technician's number, the second column, and not the name that was
    // searched.
    EXPECT_TXT(Busca("V_TA_TECNICOS", texto, false, "IDTECNICO > 0"),
              "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)    WHERE NOMBRE LIKE '%ped%' AND IDTECNICO > 0");
    EXPECT_TXT(resultado, "4");
    db->exec("CREATE TABLE MA_CONTACTOS (idContacto INTEGER, Nombre_y_Apellido TEXT, Domicilio TEXT, Localidad TEXT, Telefono TEXT)");
    texto.clear();
    EXPECT_TXT(Busca("MA_CONTACTOS", texto),
              "SELECT top 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS  with(nolock) ");
    // The table has no rows, so there is nothing to pick and the result is emptied.
    EXPECT_TXT(resultado, "");
}

TEST_F(SubConsultas, StockPorDeposito)
{
    // The stock area's schema may already have these; add only what is missing.
    auto ensureColumn = [&](const QString& table, const QString& column, const QString& type) {
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE")
                           .arg(table, column)).toInt() == 0)
            db->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type));
    };
    ensureColumn("V_MA_ARTICULOS", "IDFAMILIA", "VARCHAR(10)");
    ensureColumn("V_MA_ARTICULOS", "PuntoPedido", "REAL");
    ensureColumn("V_TA_FAMILIAS", "IDFAMILIA", "VARCHAR(10)");
    db->exec("CREATE TABLE IF NOT EXISTS Stk_Stock_UDKG (IDArticulo VARCHAR(25) COLLATE NOCASE, IdDeposito INTEGER, CantidadUD REAL)");
    // The same article has stock in two deposits, so a statement that forgot the deposit would
    // list it twice.
    db->exec(QStringLiteral("INSERT INTO Stk_Stock_UDKG (IDArticulo, IdDeposito, CantidadUD) VALUES ('%1', 3, 7.5), ('%1', 4, 1)")
                 .arg(L("100")));
    db->exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDFAMILIA = 'F1' WHERE IDARTICULO = '%1'").arg(L("100")));
    db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, DESCRIPCION, IDFAMILIA) VALUES ('F1', 'VINOS', 'F1')");
    // Adds the Stock and PuntoPedido columns to the list.
    ModCfgMasUsadas::gMostrarStockEnConsultas = true;
    QString texto = QStringLiteral("vino");
    // The condition is taken apart: the bracketed deposit goes into the join as S.IdDeposito = 3,
    // and the rest stays in the WHERE. In the WHERE the deposit would drop the articles that have
    // no stock row there.
    const QString sql = Busca("STK_MA_ARTICULOS", texto, false, "SUSPENDIDO = 0 AND (DEPOSITO = 3)");
    EXPECT_TXT(sql, "SELECT TOP 1000 A.DESCRIPCION,A.IDARTICULO,S.IdDeposito AS Deposito,"
                   "ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock,A.PuntoPedido AS PuntoPedido FROM "
                   "V_MA_ARTICULOS A WITH(NOLOCK)  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = "
                   "S.IDArticulo AND (S.IdDeposito = 3) WHERE A.DESCRIPCION LIKE 'vino%' AND SUSPENDIDO = 0");
    // The caller gets the stock name back although the statement reads from V_MA_ARTICULOS.
    EXPECT_TXT(tablaOut, "STK_MA_ARTICULOS");
    EXPECT_TXT(gExtConsulta().CampoClave, "IDARTICULO");

    ASSERT_FALSE(mostradas.isEmpty());
    // The two articles not suspended, with and without stock in deposit 3.
    EXPECT_TXT(mostradas.last().Filas.size(), 2);
    // With the family join.
    const QString corrida = ConsultaArticulosStock(
        1000, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,STK_MA_ARTICULOS.DescFamilia", "",
        "STK_MA_ARTICULOS.DESCRIPCION", "vino", "SUSPENDIDO = 0 AND (DEPOSITO = 3)", true);
    // Set by hand here, since SubConsultaLike, which otherwise leaves it set, is not called.
    gExtConsulta().CampoClave = "IDARTICULO";
    gExtConsulta().MuestraConsulta(corrida);
    ASSERT_FALSE(mostradas.last().Error) << corrida.toStdString();
    ASSERT_EQ(mostradas.last().Filas.size(), 2);
    EXPECT_TXT(mostradas.last().Filas.at(0), QStringList({"VINO TINTO FINO", "100", "3", "7.5", "VINOS"}));
    EXPECT_TXT(mostradas.last().Filas.at(1).value(3), "0"); // no stock in the deposit: still listed
    EXPECT_TRUE(TestOperator().shown().empty());
}

// ---- the pieces ------------------------------------------------------------------------------------

TEST_F(SubConsultas, CamposConsulta)
{
    // For each table, the columns to show and the one to search in. The stock name has no default
    // definition of its own and takes the articles' one under its own prefix, with Deposito added,
    // and Stock and PuntoPedido when the flag is on. The name may have blanks around it and be in
    // any case. An undefined table gives * and no search column.
    struct Caso {
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    } casos[] = {
        {"VT_PROVEEDORES", false, "RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL"},
        {" vt_proveedores ", false, "RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL"},
        {"V_MA_ARTICULOS", false, "V_MA_ARTICULOS.DESCRIPCION,V_MA_ARTICULOS.IDARTICULO", "V_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", true, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"NINGUNA", false, "*", ""},
    };
    for (const Caso& c : casos) {
        // A global, so it is set for each case and not left over from the one before.
        ModCfgMasUsadas::gMostrarStockEnConsultas = c.stock;
        QString campos, busqueda;
        CamposConsulta(QString::fromLatin1(c.tabla), campos, busqueda);
        EXPECT_TXT(campos, QString::fromLatin1(c.campos)) << c.tabla;
        EXPECT_TXT(busqueda, QString::fromLatin1(c.busqueda)) << c.tabla;
    }
    // A record of one column; and a record of the stock name itself before the view's wins.
    QFile::remove(Qkz());
    ModConsultas::RegistroConsulta r;
    r.Tabla = "STK_MA_ARTICULOS";
    r.Campos = "|IDARTICULO|";
    ModConsultas::AgregaRegistroConsulta(Qkz(), r);
    // The same record object serves again: table and columns are replaced before it is added a
    // second time.
    r.Tabla = "V_MA_ARTICULOS";
    r.Campos = "|DESCRIPCION|";
    ModConsultas::AgregaRegistroConsulta(Qkz(), r);
    QString campos, busqueda;
    CamposConsulta(QStringLiteral("STK_MA_ARTICULOS"), campos, busqueda);
    // The record under the stock name is used and Deposito is not added. Being the only column, it
    // is also the one searched.
    EXPECT_TXT(campos, "STK_MA_ARTICULOS.IDARTICULO");
    EXPECT_TXT(busqueda, "STK_MA_ARTICULOS.IDARTICULO");
    campos.clear();
    CamposConsulta(QStringLiteral("V_MA_ARTICULOS"), campos, busqueda);
    EXPECT_TXT(campos, "V_MA_ARTICULOS.DESCRIPCION");
    EXPECT_TXT(busqueda, "V_MA_ARTICULOS.DESCRIPCION");
    QFile::remove(Qkz());
    campos.clear();
    CamposConsulta(QStringLiteral("V_MA_ARTICULOS"), campos, busqueda);
    EXPECT_TXT(campos, "*");
    // busqueda still held the article description from the call before, so the function has to
    // blank it itself.
    EXPECT_TXT(busqueda, "");
}

TEST(PiezasDeConsulta, ColumnasConAlias)
{
    // Known names get the alias of the table they come from: A articles, S stock, F families, R, M
    // and P for item group, brand and supplier. The empty item between two commas is dropped, and
    // an expression or a prefix the function does not know is left as written.
    EXPECT_TXT(CamposConAlias("STK_MA_ARTICULOS.IdArticulo, Deposito,Stock,,STK_MA_ARTICULOS.DescFamilia, a.puntopedido,"
                             "DescRubro,DescMarca,DescProveedor,Descripcion,UPPER(Descripcion),X.Otra"),
              "A.IdArticulo,S.IdDeposito AS Deposito,ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock,"
              "F.Descripcion AS DescFamilia,A.PuntoPedido AS PuntoPedido,R.Descripcion AS DescRubro,"
              "M.Descripcion AS DescMarca,P.Descripcion AS DescProveedor,A.Descripcion,UPPER(Descripcion),X.Otra");
    // Both the stock name and the view's name become A, since the statement reads one table under
    // that alias.
    EXPECT_TXT(AliasArticulos("stk_ma_articulos.Precio1 + V_MA_Articulos.Costo"), "A.Precio1 + A.Costo");
    EXPECT_TRUE(EsTablaStock(" stk_ma_articulos "));
    EXPECT_FALSE(EsTablaStock("V_MA_ARTICULOS"));
    // SQL Server asks for these session options when it uses an indexed view, which is what the
    // NOEXPAND hint in the stock statement calls for.
    EXPECT_TXT(OpcionesSesionSQL(),
              "SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; SET ARITHABORT ON; "
              "SET CONCAT_NULL_YIELDS_NULL ON; SET NUMERIC_ROUNDABORT OFF; ");
    // Doubles each apostrophe without looking at its neighbours: two in a row become four. Text
    // that has been through it once must not go through it again.
    EXPECT_TXT(DuplicaApostrofes("O'HARA''"), "O''HARA''''");
}

TEST(PiezasDeConsulta, CalificaIdArticulo)
{
    // The alias is put before IdArticulo only when it is a whole word with no prefix.
    // A.IdArticulo, IdArticuloPadre and X_IDARTICULO stay as they are, and so does an empty
    // condition.
    const std::pair<const char*, const char*> casos[] = {
        {"idArticulo = 5", "A.IDARTICULO = 5"},
        {"A.IdArticulo = 5", "A.IdArticulo = 5"},
        {"S.IDArticulo = X.idarticulo", "S.IDArticulo = X.idarticulo"},
        {"IdArticuloPadre = 1 AND (idarticulo IN (1))", "IdArticuloPadre = 1 AND (A.IDARTICULO IN (1))"},
        {"X_IDARTICULO = 1", "X_IDARTICULO = 1"},
        {"", ""},
    };
    for (const auto& [entrada, salida] : casos) EXPECT_TXT(CalificaIdArticulo(entrada, "A."), salida) << entrada;
}

TEST(PiezasDeConsulta, CondicionesDeDeposito)
{
    // The bracketed deposit group goes together with the AND that tied it to the rest, on
    // whichever side that stands.
    EXPECT_TXT(CondicionSinDeposito("(DEPOSITO = 3) AND SUSPENDIDO = 0"), "SUSPENDIDO = 0");
    EXPECT_TXT(CondicionSinDeposito("SUSPENDIDO = 0 AND (DEPOSITO = 3)"), "SUSPENDIDO = 0");
    EXPECT_TXT(CondicionSinDeposito("idarticulo = 'X' AND (deposito IN (1,2))"), "A.IDARTICULO = 'X' AND )"); // the first ")" ends the group
    EXPECT_TXT(CondicionSinDeposito("V_MA_ARTICULOS.SUSPENDIDO = 0 AND (DEPOSITO = 3"),
              "A.SUSPENDIDO = 0 AND (DEPOSITO = 3"); // no closing bracket: the group stays
    // The counterpart of CondicionSinDeposito: it returns just the deposit group, starting with
    // AND so that it can follow the ON of the stock join.
    EXPECT_TXT(CondicionDeposito("SUSPENDIDO = 0 AND (DEPOSITO = 3)"), " AND (S.IdDeposito = 3)");
    // Without a closing bracket it finds no group and returns nothing.
    EXPECT_TXT(CondicionDeposito("SUSPENDIDO = 0 AND (DEPOSITO = 3"), "");
    EXPECT_TXT(CondicionDeposito("SUSPENDIDO = 0"), "");
}

TEST(PiezasDeConsulta, ConsultaArticulosStock)
{
    // The joins follow the columns asked for: group, brand and supplier are there, families are
    // not. The caller's join text gets the alias too. With no deposit in the condition the stock
    // is joined by article alone, and an empty text leaves '%%', which matches every description
    // that is not Null.
    EXPECT_TXT(ConsultaArticulosStock(50, "DESCRIPCION,DescRubro,DescMarca,DescProveedor", " LEFT OUTER JOIN V_MA_Precios ON "
                                     "STK_MA_ARTICULOS.IdArticulo = V_MA_Precios.IdArticulo ", "DESCRIPCION", "", "", true),
              "SELECT TOP 50 A.DESCRIPCION,R.Descripcion AS DescRubro,M.Descripcion AS DescMarca,P.Descripcion AS "
              "DescProveedor FROM V_MA_ARTICULOS A WITH(NOLOCK)  LEFT OUTER JOIN V_MA_Precios ON A.IdArticulo = "
              "V_MA_Precios.IdArticulo  LEFT JOIN V_TA_RUBROS R WITH(NOLOCK) ON A.IdRubro = R.IdRubro  LEFT JOIN "
              "V_TA_TIPOARTICULO M WITH(NOLOCK) ON A.IdTipo = M.IdTipo  LEFT JOIN MA_CUENTAS P WITH(NOLOCK) ON "
              "A.CuentaProveedor = P.Codigo  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo "
              "WHERE A.DESCRIPCION LIKE '%%'");
    // The text is trimmed, each inner blank becomes %, so two blanks give %%, and the apostrophe
    // is doubled. X has no prefix and gets A.
    EXPECT_TRUE(ConsultaArticulosStock(1, "X", "", "X", " o'h  vino ", "", true).endsWith("WHERE A.X LIKE '%o''h%%vino%'"));
    // With the last argument false the text must begin the column, and a search column that
    // already has a prefix keeps it.
    EXPECT_TRUE(ConsultaArticulosStock(1, "X", "", "B.X", "vino", "", false).endsWith("WHERE B.X LIKE 'vino%'"));
}

} // namespace test_subconsultas
