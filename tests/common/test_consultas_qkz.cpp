/*
 * Checks the fixed-width definitions file, the column-width file beside it, and the lookup built
 * on both. One group of tests writes definitions through the module and compares the raw bytes on
 * disk with records assembled here by hand, so an error shared by the module's writer and reader
 * would still show. Another drives the rules that turn a table name into its description, key and
 * extra columns. The rest run whole lookups against rows they insert, reading back the SQL text,
 * the output arguments and the state held by gExtConsulta().
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "LookupFixture.h"
#include "ModConsultas.h"
#include "ModGlobal.h"
#include "Win1252.h"

namespace test_consultas_qkz {

using namespace ModConsultas;

namespace {

// A record as the file holds it, built byte by byte.
QByteArray Registro(const QByteArray& nombre, const QByteArray& tabla, const QByteArray& campos,
                    const QByteArray& consulta = QByteArray())
{
    // The third argument of leftJustified makes it cut as well as pad, so a field can't push the
    // next one out of place. With the CR LF a record is 100 + 100 + 500 + 500 + 2 = 1202 bytes,
    // the stride used throughout these tests.
    auto fijo = [](QByteArray b, int n) { return b.leftJustified(n, ' ', true); };
    return fijo(nombre, 100) + fijo(tabla, 100) + fijo(campos, 500) + fijo(consulta, 500) + "\r\n";
}

// Order and letter case both matter: the rows are joined into one expected file image, and row i
// is also compared with record i. The fields are name, table and bar-delimited columns; the fourth
// field is left to Registro's blank default.
const char* const kPorDefecto[][3] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

// Adds nothing to LookupTest except the name the tests are grouped under. GoogleTest builds a new
// fixture object for each TEST_F, so a test has to create the definitions it relies on.
class ConsultasQkz : public LookupTest {};

} // namespace

TEST_F(ConsultasQkz, PorDefectoByteAByte)
{
    CreaConsultasPorDefecto();
    QByteArray esperado;
    for (const auto& r : kPorDefecto) esperado += Registro(r[0], r[1], r[2]);
    const QByteArray archivo = Lee(Qkz());
    EXPECT_EQ(archivo.size(), 11 * 1202);
    EXPECT_TRUE(archivo == esperado);

    const QVector<RegistroConsulta> leidos = LeeConsultas(Qkz());
    // Fatal on purpose, because the loop below indexes eleven elements.
    ASSERT_EQ(leidos.size(), 11);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TXT(LimpiaCampo(leidos[i].Nombre), kPorDefecto[i][0]);
        EXPECT_TXT(LimpiaCampo(leidos[i].Tabla), kPorDefecto[i][1]);
        EXPECT_TXT(LimpiaCampo(leidos[i].Campos), kPorDefecto[i][2]);
        EXPECT_TXT(LimpiaCampo(leidos[i].Consulta), "");
        EXPECT_TXT(leidos[i].FinLinea, "\r\n");
        // The raw field keeps its padding, which is why the text checks go through LimpiaCampo
        // first.
        EXPECT_EQ(leidos[i].Tabla.size(), 100);
        // Round trip: a record that was read must serialise to the same 1202 bytes it came from,
        // here the slice starting at i * 1202.
        EXPECT_TRUE(leidos[i].ABytes() == archivo.mid(i * 1202, 1202));
    }
    EXPECT_TXT(ColumnasDe(leidos[3].Campos), QStringList({"Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono"}));
    RegistroConsulta r;
    // The search is by table, not by name, and ignores outer blanks and case: " vt_proveedores "
    // finds the record named PROVEEDORES.
    EXPECT_TRUE(BuscaConsulta(Qkz(), " vt_proveedores ", &r));
    EXPECT_TXT(LimpiaCampo(r.Nombre), "PROVEEDORES");
    EXPECT_FALSE(BuscaConsulta(Qkz(), "V_MV_TROPA"));
}

// Widths count bytes, so text has to be stored at one byte per character. In UTF-8 the accented
// letters and the euro sign would take more and shift the fields after them.
TEST_F(ConsultasQkz, Win1252YCampos)
{
    RegistroConsulta r;
    r.Nombre = QStringLiteral("AÑO €");
    r.Tabla = QString(120, QLatin1Char('T')); // cut to its width
    r.Campos = QStringLiteral("|DESCRIPCIÓN|");
    r.Consulta = QStringLiteral("Activo = 1");
    AgregaRegistroConsulta(Qkz(), r);
    const QByteArray b = Lee(Qkz());
    ASSERT_EQ(b.size(), 1202);
    // In Windows-1252 Ñ is D1 and € is 80, so five characters fill exactly five bytes.
    EXPECT_TRUE(b.left(5) == QByteArray("A\xD1O \x80"));
    EXPECT_TRUE(b.mid(100, 100) == QByteArray(100, 'T'));
    // Offset 700 is where the fourth field starts (100 + 100 + 500). The eleventh byte compared is
    // the first blank of its padding.
    EXPECT_TRUE(b.mid(700, 11) == QByteArray("Activo = 1 "));
    // value(0) gives a default record if nothing was read, so a failed read shows up as failed
    // checks instead of an out-of-range access.
    const RegistroConsulta leido = LeeConsultas(Qkz()).value(0);
    EXPECT_TXT(LimpiaCampo(leido.Nombre), "AÑO €");
    EXPECT_TXT(LimpiaCampo(leido.Campos), "|DESCRIPCIÓN|");
    // Readers clean NUL and character 255 out of a field.
    EXPECT_TXT(LimpiaCampo(QString(QChar(0)) + QStringLiteral(" V_MA_ARTICULOS ") + QChar(255)), "V_MA_ARTICULOS");

    // A record goes at (length \ 1202) + 1: a fragment at the end is written over, and never read.
    QFile f(Qkz());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("12345");
    // Closing flushes the five bytes to disk before the module opens the file by itself.
    f.close();
    EXPECT_EQ(LeeConsultas(Qkz()).size(), 1);
    AgregaRegistroConsulta(Qkz(), r);
    EXPECT_EQ(QFileInfo(Qkz()).size(), 2 * 1202);
}

// Only tables with a built-in definition are added. OTRA has none and leaves no record, so three
// calls take the file from 11 records to 13.
TEST_F(ConsultasQkz, ConsultaFaltanteYAnchos)
{
    CreaConsultasPorDefecto();
    AgregaConsultaFaltante("v_mv_tropa");
    AgregaConsultaFaltante("OTRA");
    AgregaConsultaFaltante("V_MV_TROPA_STOCK");
    const QByteArray b = Lee(Qkz());
    ASSERT_EQ(b.size(), 13 * 1202);
    // The name is the table without its V_MV_ prefix, in capitals, while the table field keeps the
    // spelling the caller passed.
    EXPECT_TRUE(b.mid(11 * 1202, 1202) ==
                Registro("TROPA", "v_mv_tropa", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    EXPECT_TRUE(b.mid(12 * 1202, 1202) ==
                Registro("TROPA_STOCK", "V_MV_TROPA_STOCK",
                         "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
    // The definition file was found whatever the case of its name.
    EXPECT_TXT(QDir(programa.path()).entryList({"consultas.*"}, QDir::Files), QStringList({"consultas.qkz"}));
    // Adding a definition also writes its widths line, with one width per column: seven for the
    // first table, nine for the second.
    EXPECT_TRUE(Lee(Anchos()) == QByteArray("\"v_mv_tropa\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"
                                            "\"V_MV_TROPA_STOCK\",\"1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|"
                                            "1679.898|419.8328|419.8328|\"\r\n"));
    EXPECT_TXT(LeeAnchosConsulta("V_MV_TROPA"), "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
}

// Saving widths for a known table, whatever its case, drops the old line and puts the new one
// last. That is why VT_CLIENTES ends up first although it was saved second.
TEST_F(ConsultasQkz, GrabaAnchosUnaLineaPorTabla)
{
    GrabaAnchosConsulta("MA_CUENTAS", "100|200|");
    GrabaAnchosConsulta("VT_CLIENTES", "1|2|3|");
    GrabaAnchosConsulta("ma_cuentas", "300|400|");
    EXPECT_TRUE(Lee(Anchos()) == QByteArray("\"VT_CLIENTES\",\"1|2|3|\"\r\n\"ma_cuentas\",\"300|400|\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(QDir(programa.path()).filePath("CONSULTASLEN.AUX")));
    EXPECT_TXT(LeeAnchosConsulta("MA_CUENTAS"), "300|400|");
    EXPECT_TXT(LeeAnchosConsulta("NINGUNA"), "");
}

TEST(ReglasDeConsulta, Tabla)
{
    // One rule per row: the table passed in, then the four values expected afterwards. An empty
    // extra means the rule cleared it, not that it was left alone.
    struct Caso {
        const char* tabla;
        const char* tablaDespues;
        const char* descripcion;
        const char* clave;
        const char* extra;
    } casos[] = {
        {"vt_proveedores", "vt_proveedores", "Razon_Social", "Codigo", ""},
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"v_ta_cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_Bancos", "V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Unidad", "V_TA_Unidad", "DESCRIPCION", "IDUnidad", ""},
        {"P_TA_IDIOMAS", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MA_Articulos", "V_MA_Articulos", "DESCRIPCION", "IDArticulo", "DESCRIPCION"},
        {"MA_ARTICULOS", "MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO, NOMBRES", "CODIGO", "NOMBRES"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"TA_MONEDAS", "TA_MONEDAS", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"MA_CONTACTOS", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTESSUC", "MA_CLIENTESSUC", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMIONES]", "[MA_CAMIONES]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        {"V_OTRA", "V_OTRA", "d", "k", "e"}, // no rule: the caller's values
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        // ReglasConsulta changes its arguments in place. These one-letter presets make an
        // untouched argument visible, as in the V_OTRA row.
        QString tabla = c.tabla, d = "d", k = "k", e = "e";
        ReglasConsulta(tabla, d, k, e);
        EXPECT_TXT(tabla, c.tablaDespues);
        EXPECT_TXT(d, c.descripcion);
        EXPECT_TXT(k, c.clave);
        EXPECT_TXT(e, c.extra);
    }
}

// The arguments carry column names going in and values of the chosen row coming out, so the reused
// k and e hold old values at the next call until the table's rule replaces them.
TEST_F(ConsultasQkz, DefineConsultaConArchivo)
{
    CreaConsultasPorDefecto();
    db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'DISTRIBUIDORA')");
    db->exec("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', 'VINO')");
    db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA'), ('LUIS')");

    QString tabla = "VT_PROVEEDORES", d, k, e;
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TXT(UltimaSentencia(), "SELECT RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES");
    EXPECT_TXT(gExtConsulta().CampoClave, "CODIGO");
    EXPECT_TXT(k, "P1");
    EXPECT_TXT(e, "");

    // The extra column comes back with the key.
    tabla = "V_MA_Articulos";
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TXT(UltimaSentencia(), "SELECT DESCRIPCION,IDARTICULO FROM V_MA_Articulos");
    EXPECT_TXT(k, "A1");
    EXPECT_TXT(e, "VINO");
    EXPECT_TXT(gExtConsulta().CamposExtra(), QStringList({"DESCRIPCION"}));

    // A table without a definition is listed by the rule's columns and the condition.
    tabla = "TA_USUARIOS";
    // eleccion is the zero-based row the simulated operator picks: 1 takes LUIS, the second user.
    eleccion = 1;
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TXT(UltimaSentencia(), "select NOMBRE,NOMBRE from TA_USUARIOS ");
    EXPECT_TXT(k, "LUIS");
    EXPECT_TXT(gExtConsulta().CamposExtra(), QStringList());
    // With the condition applied LUIS is the only row listed, so row 0 now gives the same key.
    eleccion = 0;
    DefineConsulta(tabla, d, k, e, false, "WHERE NOMBRE = 'LUIS'");
    EXPECT_TXT(UltimaSentencia(), "select NOMBRE,NOMBRE from TA_USUARIOS WHERE NOMBRE = 'LUIS'");
    EXPECT_TXT(k, "LUIS");

    // Cancelled: both outputs empty.
    eleccion = -1;
    e = "x";
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TXT(k, "");
    EXPECT_TXT(e, "");

    // Under the three sibling programs the file is ignored.
    ModGlobal::SetNombreEjecutable("Halvec");
    // Emptied so that the check below sees only lists opened by the next call.
    mostradas.clear();
    tabla = "V_MA_ARTICULOS";
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TRUE(mostradas.isEmpty());
    // No list was opened, so k holds the key column's name from the rule rather than a value from
    // a row.
    EXPECT_TXT(k, "IDARTICULO");
    EXPECT_TRUE(TestOperator().shown().empty());
}

// Without a definitions file the last argument decides: false only fills in the rule's column
// names, true opens the list anyway.
TEST_F(ConsultasQkz, DefineConsultaSinArchivo)
{
    db->exec("INSERT INTO V_TA_FAMILIAS (CODIGO, DESCRIPCION) VALUES ('F1', 'VINOS')");
    QString tabla = "V_TA_Bancos", d, k, e;
    DefineConsulta(tabla, d, k, e, false);
    EXPECT_TRUE(mostradas.isEmpty());
    EXPECT_TXT(d, "DESCRIPCION");
    EXPECT_TXT(k, "IDBanco");

    tabla = "V_TA_FAMILIAS";
    d = "";
    k = "CODIGO";
    e = "X";
    DefineConsulta(tabla, d, k, e, true);
    // An empty description becomes " * ", which explains the double blank after select. The key
    // column is added after it so its value can be returned.
    EXPECT_TXT(UltimaSentencia(), "select  * ,CODIGO from V_TA_FAMILIAS ");
    EXPECT_TXT(d, " * ");
    EXPECT_TXT(k, "F1");
    EXPECT_TXT(e, "X");
    eleccion = -1;
    // The previous call replaced the column name with F1, so it must be set again before the next
    // lookup.
    k = "CODIGO";
    DefineConsulta(tabla, d, k, e, true);
    EXPECT_TXT(k, "");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(ConsultasQkz, InicioDeLaSesion)
{
    QTemporaryDir otra;
    IniciaConsultas(otra.path(), "Server=#SQLITE;Database=x.db");
    EXPECT_TXT(gExtConsulta().CadenaConexion, "Server=#SQLITE;Database=x.db");
    EXPECT_TRUE(gExtConsulta().OpcionInicial);
    const QString ruta = QDir(otra.path()).filePath("consultas.qkz");
    // Both sides are normalised, so a different but equivalent way of joining folder and file name
    // doesn't matter.
    EXPECT_TXT(QDir::cleanPath(gExtConsulta().ArchivoConsultas), QDir::cleanPath(ruta));
    EXPECT_EQ(QFileInfo(ruta).size(), 11 * 1202);
    // An existing file (any case of its name) is left as it is.
    QFile::rename(ruta, QDir(otra.path()).filePath("CONSULTAS.QKZ"));
    IniciaConsultas(otra.path(), QString());
    // Shows that no second file was created next to the renamed one. This relies on a file system
    // that distinguishes case; elsewhere ruta would match the renamed file.
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_EQ(QFileInfo(QDir(otra.path()).filePath("CONSULTAS.QKZ")).size(), 11 * 1202);
}

} // namespace test_consultas_qkz
