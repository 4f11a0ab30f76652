/*
 * Exercises the path from a tag to a lookup: MapaBusqueda::Resuelve turns the tag into a table,
 * its columns and a filter, and SentenciaBusqueda builds the SELECT from them, which the tests
 * compare as text or run on the fixture's database. Other tests drive the fixture's control `ctl`,
 * which gets its connection text through setGConnString before it answers BusquedaDisponible. Its
 * switches are read when that connection opens, so configuration rows have to be inserted earlier.
 * The remaining tests cover error boxes and the formatting of codes.
 */
#include <gtest/gtest.h>

#include "BusquedaFixture.h"
#include "MapaBusqueda.h"
#include "Recordset.h"

namespace test_busqueda_mapa {

namespace {

// One tag with the result expected for it. When `disponible` is false the remaining columns are
// not compared, so the table named in the V_TA_STATUS row has no effect.
struct Caso {
    const char* tag;
    bool disponible;
    // Usually the tag in the caller's own spelling, but some tags are aliases: TC gives
    // TA_COMPROBANTES and SERIE gives VT_MP_PAGOS.
    const char* tabla;
    // May hold a list of columns separated by commas, as for MA_VEHICULOS.
    const char* desc;
    const char* cod;
    // Begins with "and" because it continues an existing WHERE condition. Spaces count in the
    // comparison: MA_CUENTAS expects one at both ends.
    const char* filtro;
    bool ejecutable; // its table exists in the fixture
};

// Tags and the statements they give for the search text "fe rr".
const Caso kCasos[] = {
    {"vt_clientes", true, "vt_clientes", "Razon_Social", "Codigo", "and Dada_De_Baja = 0", true},
    {"Vt_Clientes", true, "Vt_Clientes", "Razon_Social", "Codigo", "and Dada_De_Baja = 0", true},
    {"VT_PROVEEDORES", true, "VT_PROVEEDORES", "Razon_Social", "Codigo", "and Dada_De_Baja = 0", true},
    {"V_TA_Rubros", true, "V_TA_Rubros", "DESCRIPCION", "IDRubro", "", true},
    {"v_ta_rubros", true, "v_ta_rubros", "DESCRIPCION", "IDrubro", "", true},
    {"V_TA_Cajas", true, "V_TA_Cajas", "DESCRIPCION", "IDCajas", "", true},
    {"V_TA_MotivoVta", true, "V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", "", true},
    {"V_TA_Cpra_Vta", true, "V_TA_Cpra_Vta", "DESCRIPCION", "IDCOND_CPRA_VTA", "", true},
    {"V_TA_Tecnicos", true, "V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", false},
    {"P_TA_Areas", true, "P_TA_Areas", "Descripcion", "IDAreas", "", false},
    {"P_TA_TITULOs", true, "P_TA_TITULOs", "Descripcion", "IDTITULO", "", false},
    {"P_MA_Empresas", true, "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", false},
    {"P_TA_Funciones", true, "P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", false},
    {"TA_Rubros", true, "TA_Rubros", "DESCRIPCION", "IDRubro", "", false},
    {"V_MA_ARTICULOS", true, "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "and SUSPENDIDO = 0", true},
    {"V_MA_MANTENIMIENTOS", true, "V_MA_MANTENIMIENTOS", "DESCRIPCION", "CODIGO", "", true},
    {"TA_USUARIOS", true, "TA_USUARIOS", "NOMBRE", "NOMBRE", "", true},
    {"FIS_TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", "", false},
    {"TC", true, "TA_COMPROBANTES", "DESCRIPCION", "CODIGO", "", false},
    {"SERIE", true, "VT_MP_PAGOS", "Descripcion", "CodigoOpcional", "", false},
    {"MA_CUENTAS", true, "MA_CUENTAS", "Descripcion", "Codigo", " and Dada_De_Baja = 0 ", true},
    {"MA_CUENTAS_CAJAYBANCO", true, "MA_CUENTAS", "Descripcion", "Codigo",
     "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1", true},
    {"MA_PROVEEDORES", true, "MA_PROVEEDORES", "Razon_Social", "Codigo", "", false},
    {"MA_CONTACTOS", true, "MA_CONTACTOS", "Nombre_y_Apellido", "IdContacto", "", false},
    {"V_TA_FAMILIAS", true, "V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA", "", false},
    {"V_TA_STATUS", false, "V_TA_STATUS", "", "", "", false},
    {"MA_VEHICULOS", true, "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "", false},
    {"", false, "", "", "", "", false},
    {"   ", false, "", "", "", "", false},
};

} // namespace

TEST_F(BusquedaTest, TableMapGivesTheTablesColumnsAndStatementsRunOnTheFixture)
{
    DbProviderPtr p = db->provider();
    for (const Caso& c : kCasos) {
        // The rows share the same assertions, so the tag has to be in the trace to tell which row
        // failed.
        SCOPED_TRACE(c.tag);
        const ResultadoMapa r = MapaBusqueda::Resuelve(QLatin1String(c.tag), false);
        EXPECT_EQ(r.disponible, c.disponible);
        if (!c.disponible) continue;
        EXPECT_EQ(r.tabla, QLatin1String(c.tabla));
        // The comparison is case sensitive: V_TA_Rubros expects IDRubro while v_ta_rubros expects
        // IDrubro.
        EXPECT_EQ(r.campoDescripcion, QLatin1String(c.desc));
        EXPECT_EQ(r.campoCodigo, QLatin1String(c.cod));
        EXPECT_EQ(r.filtroAdicional, QLatin1String(c.filtro));
        // The empty last argument means no price list, which gives the plain search on the
        // resolved table.
        const QString sql = MapaBusqueda::SentenciaBusqueda(r.tabla, r.campoDescripcion, r.campoCodigo, r.filtroAdicional,
                                                            QStringLiteral("fe rr"), QString());
        // A fatal assertion: an empty statement ends the test here and the rows after it are not
        // checked.
        ASSERT_FALSE(sql.isEmpty());
        if (c.ejecutable) {
            EXPECT_NO_THROW(p->query(sql)) << sql.toStdString();
        }
    }
}

// Pins the exact text, repeated spaces included. The space in "fe rr" becomes a wildcard,
// '%fe%rr%', so both parts must occur in that order. With NOMBRE as both description and code, the
// column is selected once and GROUP BY takes the place of ORDER BY.
TEST_F(BusquedaTest, SearchStatementTexts)
{
    EXPECT_EQ(MapaBusqueda::SentenciaBusqueda("V_TA_Rubros", "DESCRIPCION", "IDRubro", "", "fe rr", ""),
              QStringLiteral("SELECT TOP 100 DESCRIPCION, IDRubro FROM V_TA_Rubros WHERE (DESCRIPCION LIKE '%fe%rr%' OR "
                             "IDRubro LIKE '%fe%rr%')   ORDER BY DESCRIPCION"));
    // The text reaches SQL only as a value.
    EXPECT_EQ(MapaBusqueda::SentenciaBusqueda("MA_MODELOS", "NOMBRE", "NOMBRE", "", "o'h", ""),
              QStringLiteral("SELECT TOP 100 NOMBRE FROM MA_MODELOS WHERE NOMBRE LIKE '%o''h%' GROUP BY NOMBRE"));
    // A price list replaces the table and the code column passed in: neither V_TA_Rubros nor
    // IDRubro appears in the result. The list number is padded on the left to four characters, "3"
    // becoming '   3'.
    EXPECT_EQ(MapaBusqueda::SentenciaBusqueda("V_TA_Rubros", "DESCRIPCION", "IDRubro", "", "a", "3"),
              QStringLiteral("SELECT TOP 100 DESCRIPCION, v_ma_articulos.IDarticulo FROM v_ma_articulos INNER JOIN "
                             "v_ma_precios ON v_ma_articulos.idarticulo = v_ma_precios.idarticulo AND "
                             "v_ma_precios.idlista = '   3' WHERE (v_ma_articulos.idarticulo LIKE '%a%' OR Descripcion "
                             "LIKE '%a%')   ORDER BY DESCRIPCION"));
    // An empty search text gives no statement at all rather than one matching every row; an empty
    // table name does the same.
    EXPECT_TRUE(MapaBusqueda::SentenciaBusqueda("V_TA_Rubros", "DESCRIPCION", "IDRubro", "", "", "").isEmpty());
    EXPECT_TRUE(MapaBusqueda::SentenciaBusqueda("", "DESCRIPCION", "IDRubro", "", "a", "").isEmpty());
    // The price-list and model statements run too.
    EXPECT_NO_THROW(db->provider()->query(MapaBusqueda::SentenciaBusqueda("X", "", "", "", "a", "3")));
    EXPECT_NO_THROW(db->provider()->query(MapaBusqueda::SentenciaBusqueda("MA_MODELOS", "NOMBRE", "NOMBRE", "", "a", "")));
}

TEST_F(BusquedaTest, MapEdgeCases)
{
    // The article table switched off.
    EXPECT_FALSE(MapaBusqueda::Resuelve("V_MA_ARTICULOS", true).disponible);
    // Rewritten arguments.
    EXPECT_EQ(MapaBusqueda::Resuelve("V_TA_Cpte", false).argumento, QStringLiteral("VT_TA_Cpte"));
    // For this tag the argument is rewritten and the table is not, so the two fields cannot be
    // used for one another.
    EXPECT_EQ(MapaBusqueda::Resuelve("V_TA_Cpte", false).tabla, QStringLiteral("V_TA_Cpte"));
    EXPECT_EQ(MapaBusqueda::Resuelve("TC", false).argumento, QStringLiteral("TA_COMPROBANTES"));
    // Customers and suppliers may be restricted to a salesman; the phone union names the account as a value.
    EXPECT_TRUE(MapaBusqueda::Resuelve("VT_CLIENTES", false).restriccionVendedor);
    // The third argument is the account. The table returned is then a subquery, with the quote of
    // o'1 doubled inside its literal.
    const ResultadoMapa tel = MapaBusqueda::Resuelve("VT_CLIENTES_TEL", false, "o'1");
    EXPECT_TRUE(tel.tabla.contains(QStringLiteral("CUENTA = 'o''1'")));
    // The alias lets the union stand after FROM, where T-SQL requires a derived table to have a
    // name.
    EXPECT_TRUE(tel.tabla.endsWith(QStringLiteral(") X")));
    // Starts with " and " so that it can be appended to a condition already there.
    EXPECT_EQ(MapaBusqueda::FiltroVendedor("o'1"), QStringLiteral(" and IDVENDEDOR = 'o''1'"));
    // A date field.
    EXPECT_TRUE(MapaBusqueda::Resuelve("FECHA", false).calendario);
    // Families without columns of their own keep those of the previous check.
    EXPECT_EQ(MapaBusqueda::Resuelve("[MA_XX]", false, "", "A", "B").campoDescripcion, QStringLiteral("Descripcion"));
    EXPECT_EQ(MapaBusqueda::Resuelve("[MA_CAMIONES]", false).campoDescripcion, QStringLiteral("nombre"));
}

TEST_F(BusquedaTest, InsertRightsAndTheirQuery)
{
    // Output parameter: TareaAlta returns the task that grants inserting and writes here the
    // length of the table's codes.
    int largo = 0;
    EXPECT_EQ(MapaBusqueda::TareaAlta("v_ta_rubros", largo), QStringLiteral("D010301"));
    EXPECT_EQ(largo, 4);
    EXPECT_EQ(MapaBusqueda::TareaAlta("V_MA_MANTENIMIENTOS", largo), QStringLiteral("D010180"));
    EXPECT_EQ(largo, 25);
    EXPECT_EQ(MapaBusqueda::TareaAlta("V_TA_VENDEDORES", largo), QStringLiteral("D010160"));
    // An empty task marks a table without direct insert. The length is still set, to 4.
    EXPECT_TRUE(MapaBusqueda::TareaAlta("MA_CUENTAS", largo).isEmpty());
    EXPECT_EQ(largo, 4);
    EXPECT_EQ(MapaBusqueda::SentenciaDerecho("D010301", "ANA"),
              QStringLiteral("SELECT tarea FROM ta_tareas WHERE tarea = 'D010301' AND usuario = 'ANA'"));

    ctl->setGConnString(cadena);
    // AltaVisible is read after a BusquedaDisponible call, so the test repeats that call whenever
    // it changes the user or the table.
    EXPECT_TRUE(ctl->BusquedaDisponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_TRUE(ctl->AltaVisible());
    // Another user without the task: no insert image.
    ctl->Usuario = QStringLiteral("LUIS");
    // The missing task takes away inserting, not searching.
    EXPECT_TRUE(ctl->BusquedaDisponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_FALSE(ctl->AltaVisible());
    // A table without direct insert.
    ctl->Usuario.clear();
    // LUIS was cleared first, so what hides the image here is the table: TareaAlta gives no task
    // for MA_CUENTAS.
    EXPECT_TRUE(ctl->BusquedaDisponible(QStringLiteral("MA_CUENTAS")));
    EXPECT_FALSE(ctl->AltaVisible());
}

TEST_F(BusquedaTest, ConfigurationSwitchesAreReadThroughTheStoredProcedure)
{
    // Must run before the control connects. The switch has its value in VALOR, while the welcome
    // text has VALOR empty and its content in VALORAUX.
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'DeshabilitaBusquedaCodigo', 'si', ''), "
             "('DATOS', 'Mensaje_Bienvenida', '', 'Hola')");
    ctl->setGConnString(cadena);
    // The first check answers by the map; the flags are read when the connection opens.
    EXPECT_TRUE(ctl->BusquedaDisponible(QStringLiteral("V_TA_Rubros")));
    EXPECT_TRUE(ctl->DeshabilitarBCTodos);
    EXPECT_FALSE(ctl->DeshabilitarBCArticulos);
    // Same tag as in the first check, now refused because the flag has been loaded in between.
    EXPECT_FALSE(ctl->BusquedaDisponible(QStringLiteral("V_TA_Rubros")));
    // Filled beforehand so that the next call can be seen to empty it.
    QString aux = QStringLiteral("x");
    // A missing key gives a single space, not an empty string, so isEmpty() on the result does not
    // detect it.
    EXPECT_EQ(ctl->sp_Cfg(QStringLiteral("NoExiste"), &aux), QStringLiteral(" "));
    EXPECT_TRUE(aux.isEmpty());
    EXPECT_EQ(ctl->sp_Cfg(QStringLiteral("Mensaje_Bienvenida"), &aux), QStringLiteral("Hola"));
    EXPECT_EQ(MapaBusqueda::SentenciaCfg("o'k"), QStringLiteral("exec sp1_getCfg @Campo = 'o''k'"));
}

TEST_F(BusquedaTest, ModuleConfigurationReaderOnTheMainConnection)
{
    db->exec("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'TEXTOCONEXION_DEFAULT', '', 'Aux')");
    DB_Dll& m = ModGlobal::gDB();
    // The static sp_Cfg below receives no connection, so the shared object has to be given one
    // first.
    m.AsignarConexion(db->provider(), cadena);
    QString aux;
    EXPECT_EQ(Rt_BusquedaCodigo::sp_Cfg(QStringLiteral("TEXTOCONEXION_DEFAULT"), &aux), QStringLiteral("Aux"));
    EXPECT_EQ(Rt_BusquedaCodigo::sp_Cfg(QStringLiteral("NoExiste"), &aux), QStringLiteral(" "));
    EXPECT_TRUE(aux.isEmpty());
}

TEST_F(BusquedaTest, ErrorBoxNeverShowsThePassword)
{
    ctl->setGConnString(cadena);
    // The answer is queued before the call because the box is answered while TratamientoErrores is
    // still running.
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    // The whole connection text goes into the error's description, so the password has to be
    // removed from the message by the handler itself.
    const int r = ctl->TratamientoErrores(ProgramError(-1, QStringLiteral("No abre ") + cadena, QStringLiteral("Conexion")));
    EXPECT_EQ(r, MsgBoxResult::Abort);
    // Fatal on purpose: the lines below call first(), which is not valid on an empty list.
    ASSERT_EQ(TestOperator().messages().size(), 1);
    EXPECT_FALSE(TestOperator().messages().first().contains(QStringLiteral("secreto")));
    EXPECT_TRUE(TestOperator().messages().first().startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (-1) No abre")));
    EXPECT_EQ(TestOperator().titles().first(), QStringLiteral("Conexion Aviso al operador!!! "));
    // A default-constructed error returns 0, and no answer is queued for it.
    EXPECT_EQ(ctl->TratamientoErrores(ProgramError()), 0);
    // A connection text without a database name shows the box; ignoring goes on.
    BusquedaCodigo otro;
    otro.setGConnString(QStringLiteral("Server=x"));
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    otro.AbrirConexion();
    EXPECT_FALSE(otro.Conectado());
}

TEST_F(BusquedaTest, CodeFormatting)
{
    // Numeric text is aligned to the right in the given width; other text is trimmed and not
    // padded, as " AB " shows.
    EXPECT_EQ(MapaBusqueda::FmtLeerCodigo("3", 4), QStringLiteral("   3"));
    EXPECT_EQ(MapaBusqueda::FmtLeerCodigo(" AB ", 4), QStringLiteral("AB"));
    // Text longer than the width keeps its first characters.
    EXPECT_EQ(MapaBusqueda::FmtLeerCodigo("12345", 4), QStringLiteral("1234"));
    EXPECT_EQ(MapaBusqueda::CodigoAlta(1, 4), QStringLiteral("   1"));
    EXPECT_EQ(MapaBusqueda::CodigoAlta(1, 25), QString(24, ' ') + "1");
    // Unlike FmtLeerCodigo, a number too long for the width is not cut: 10000 stays at five
    // characters.
    EXPECT_EQ(MapaBusqueda::CodigoAlta(10000, 4), QStringLiteral("10000"));
    // A null value, which is what SQL's MAX gives over no rows, starts the numbering at 1.
    EXPECT_EQ(MapaBusqueda::SiguienteNumero(QVariant()), 1);
    // Leading padding is ignored, so a code stored as "  12" continues with 13.
    EXPECT_EQ(MapaBusqueda::SiguienteNumero(QStringLiteral("  12")), 13);
    EXPECT_EQ(MapaBusqueda::SiguienteNumero(QStringLiteral("9999")), 10000);
    // Text that is not a number restarts at 1, the same result as null.
    EXPECT_EQ(MapaBusqueda::SiguienteNumero(QStringLiteral("X1")), 1);
    EXPECT_EQ(MapaBusqueda::NombreTablaAviso("v_ta_rubros"), QStringLiteral("rubros"));
    // The outer spaces, the apostrophe and the comma are dropped; the space between the words
    // stays.
    EXPECT_EQ(MapaBusqueda::DescripcionAlta("  O'Hara, hijos  "), QStringLiteral("OHara hijos"));
}

} // namespace test_busqueda_mapa
