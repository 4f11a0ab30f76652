/*
 * Exercises the pick list dialog from the SQL it builds to the values it hands back. Most tests
 * answer the list through a callback that receives its contents and returns the chosen row
 * numbers, so no window opens; the last one removes the callback and drives the real window with
 * keystrokes. All of them share one global dialog object, whose key column, connection string and
 * selection mode are set before a call and stay set for the next. The fixture supplies three
 * accounts to choose from.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ConexionFactory.h"
#include "LookupFixture.h"
#include "ModConsultas.h"
#include "ModCuentas.h"

namespace test_extconsulta {

namespace {

// Adds three accounts to the base fixture. 1103 has a NULL MedioDePago, so a condition on that
// column can drop it.
class ExtConsultaTest : public LookupTest {
protected:
    void SetUp() override
    {
        // Must come first, because the insert below needs the database.
        LookupTest::SetUp();
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, MedioDePago) VALUES "
                 "('1101', 'EF', 'EFECTIVO', 'EFECTIVO'), ('1102', 'TC', 'TARJETA', 'TARJETA'), "
                 "('1103', 'QU', 'QUEBRANTOS', NULL)");
    }
    // A reference to the global object, so properties set through it remain for later calls in the
    // same test.
    ExtConsulta& dlg() { return gExtConsulta(); }
};

// Runs `accion` on the pick list once it is on screen.
void CuandoAparezca(std::function<void(QWidget*)> accion, int intentos = 50)
{
    // Has to be queued before the call that opens the window, since that call returns only once
    // the window closes. It looks every 10 ms, at most 51 times with the default, and then gives
    // up silently; a test that needs proof that the action ran must record it itself.
    QTimer::singleShot(10, [accion, intentos] {
        QWidget* w = QApplication::activeModalWidget();
        if (w)
            accion(w);
        else if (intentos > 0)
            CuandoAparezca(accion, intentos - 1);
    });
}

} // namespace

TEST_F(ExtConsultaTest, SentenciaDelOrigen)
{
    // Stores the default definitions, from which the column lists expected below are taken.
    ModConsultas::CreaConsultasPorDefecto();
    const QString select = "select CODIGO, DESCRIPCION from MA_CUENTAS  order by 2 ";
    // A source that is already a SELECT passes through unchanged, trailing blank included; the
    // condition and the alternative statement are ignored.
    EXPECT_TXT(dlg().SentenciaConsulta(select, {}, "x = 1", "otra"), select);
    dlg().CampoClave = "IDARTICULO";
    // The key column is put in after DESCRIPCION and COSTO is appended, while "descripcion" is not
    // repeated because names match without case. The condition brings its own WHERE, so none is
    // added.
    EXPECT_TXT(dlg().SentenciaConsulta("V_MA_ARTICULOS", {"COSTO", "descripcion"}, "WHERE COSTO > 0", ""),
               "SELECT DESCRIPCION,IDARTICULO,COSTO FROM V_MA_ARTICULOS WHERE COSTO > 0");
    dlg().CampoClave = "ID";
    // The blanks around the table name are trimmed, and a leading ORDER BY is appended without a
    // WHERE.
    EXPECT_TXT(dlg().SentenciaConsulta(" MA_CUENTAS ", {}, "ORDER BY 1", ""),
               "SELECT DESCRIPCION,CODIGO,ID FROM MA_CUENTAS ORDER BY 1");
    // No definition: the caller's SELECT, else every column.
    EXPECT_TXT(dlg().SentenciaConsulta("TA_USUARIOS", {}, "", "select NOMBRE from TA_USUARIOS "),
               "select NOMBRE from TA_USUARIOS ");
    // A bare condition does get a WHERE in front.
    EXPECT_TXT(dlg().SentenciaConsulta("TA_USUARIOS", {}, "NOMBRE <> ''", ""), "SELECT * FROM TA_USUARIOS WHERE NOMBRE <> ''");

    // A stored condition goes first.
    QFile::remove(Qkz());
    // The definitions file was just removed, so this record is the only definition for MA_CUENTAS.
    ModConsultas::RegistroConsulta r;
    r.Tabla = "MA_CUENTAS";
    r.Campos = "|DESCRIPCION|CODIGO|";
    r.Consulta = "MedioDePago IS NOT NULL";
    ModConsultas::AgregaRegistroConsulta(Qkz(), r);
    dlg().CampoClave = "CODIGO";
    EXPECT_TXT(dlg().SentenciaConsulta("MA_CUENTAS", {}, "CODIGO > '1101'", ""),
               "SELECT DESCRIPCION,CODIGO FROM MA_CUENTAS WHERE MedioDePago IS NOT NULL and CODIGO > '1101'");
    // The stored condition drops 1103 and the caller's drops 1101, which leaves 1102 as the only
    // row.
    dlg().MuestraConsulta("MA_CUENTAS", nullptr, "", "", "CODIGO > '1101'");
    // Stops the test here if no list was shown, as the next line indexes the first one.
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].Filas.size(), 1);
    EXPECT_TXT(dlg().Seleccion(), "1102");
}

TEST_F(ExtConsultaTest, SeleccionYValores)
{
    dlg().CampoClave = "codigo";
    // Mixes an unknown column and a different letter case, in an order unlike that of the SELECT.
    const QStringList extra = {"DESCRIPCION", "NO_ESTA", "CodigoOpcional"};
    eleccion = 1;
    dlg().MuestraConsulta("SELECT CODIGO, CODIGOOPCIONAL, DESCRIPCION FROM MA_CUENTAS", &extra, "Cuentas");
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TXT(mostradas[0].Titulo, "Cuentas");
    EXPECT_EQ(mostradas[0].ColumnaClave, 0);
    EXPECT_TXT(mostradas[0].Columnas, QStringList({"CODIGO", "CODIGOOPCIONAL", "DESCRIPCION"}));
    EXPECT_TXT(dlg().Seleccion(), "1102");
    // Values follow the order of the requested names, not of the columns, and an unknown name
    // keeps its place as an empty text.
    EXPECT_TXT(dlg().Valores(), QStringList({"TARJETA", "", "TC"}));

    // Cancelled: nothing chosen.
    eleccion = -1;
    dlg().MuestraConsulta("SELECT CODIGO FROM MA_CUENTAS", &extra);
    EXPECT_TXT(dlg().Seleccion(), "");
    // The values of the previous choice are cleared too, not just the key.
    EXPECT_TXT(dlg().Valores(), QStringList());

    // A statement that fails is reported and chooses nothing.
    eleccion = 0;
    // The expected message is registered before the call that raises it.
    TestOperator().expectMsgBox("NINGUNA");
    dlg().MuestraConsulta("SELECT NADA FROM NINGUNA");
    EXPECT_TXT(dlg().Seleccion(), "");
    ASSERT_EQ(TestOperator().shown().size(), 1u);
    EXPECT_TXT(TestOperator().shown().front().title, "Aviso al Operador");
    EXPECT_EQ(TestOperator().shown().front().style, 16);
    // A failed statement and a cancelled list both leave the selection empty; this flag tells them
    // apart.
    EXPECT_TRUE(dlg().UltimaLista().Error);
}

TEST_F(ExtConsultaTest, MultiSeleccion)
{
    dlg().CampoClave = "CODIGO";
    dlg().MultiSeleccion = true;
    // Replaces the fixture's answer, so it has to record the list itself for the checks on
    // mostradas. It picks the first and third rows.
    ExtConsulta::SetRespuesta([this](const ExtConsulta::Lista& l) {
        mostradas << l;
        return QList<int>{0, 2};
    });
    dlg().MuestraConsulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", nullptr, "", "", "", "", -1,
                          "TARJETA, 1103, ");
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].MultiSeleccion);
    // "TARJETA, 1103, " marks row 1 by its description and row 2 by its code; the empty entry
    // after the last comma marks nothing.
    EXPECT_EQ(mostradas[0].Marcadas, QList<int>({1, 2}));
    // With several rows chosen, the single selection is the first of them.
    EXPECT_TXT(dlg().Seleccion(), "1101");
    // No extra columns were requested, so the values are the keys of the chosen rows.
    EXPECT_TXT(dlg().Valores(), QStringList({"1101", "1103"}));
    EXPECT_TXT(dlg().Selecciones(), QStringList({"1101", "1103"}));

    ExtConsulta::SetRespuesta([](const ExtConsulta::Lista& l) {
        EXPECT_TXT(l.Columnas, QStringList({"Clases de Precios"}));
        return QList<int>{1};
    });
    EXPECT_TXT(dlg().EligeDeLista("Clases de Precios", {"Costo", "Precio1", "Precio2"}), "Precio1");
    // Choosing from a plain list leaves the mode set by the caller as it was.
    EXPECT_TRUE(dlg().MultiSeleccion);
}

TEST_F(ExtConsultaTest, ConexionPropia)
{
    const QString principal = ModGlobal::gDB().gConnString;
    // An empty main string would make the reuse check below meaningless.
    ASSERT_FALSE(principal.isEmpty());
    QStringList abiertas;
    const QString ruta = db->path();
    // Logs each string it is asked to open and connects to the test's own database file whatever
    // the string says, so both connections see the same accounts.
    SetFabricaProveedor([&](const QString& cadena) {
        abiertas << cadena;
        ConnectionParams params;
        params.database = ruta;
        return CreateProvider(params);
    });
    dlg().CampoClave = "CODIGO";
    // The main connection's own string reuses it.
    dlg().CadenaConexion = principal;
    dlg().MuestraConsulta("SELECT CODIGO FROM MA_CUENTAS");
    // The factory was not called, so the main connection served the query.
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_TXT(dlg().Seleccion(), "1101");
    // Another string: a connection of the dialog's own, opened once.
    const QString otra = "Server=#SQLITE;Database=" + ruta + ";App=consulta";
    dlg().CadenaConexion = otra;
    dlg().MuestraConsulta("SELECT CODIGO FROM MA_CUENTAS");
    // Inserted between two calls through the fixture's connection: 0999 sorts first, so selecting
    // it proves that the rows are read afresh although the connection is kept.
    db->exec("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('0999', 'PRIMERA')");
    dlg().MuestraConsulta("SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO");
    EXPECT_TXT(abiertas, QStringList({otra}));
    EXPECT_TXT(dlg().Seleccion(), "0999");
    // The factory holds references to locals of this test, so it must be removed before they go
    // out of scope. The checks above are EXPECTs, which do not return early and skip this.
    SetFabricaProveedor({});
}

TEST_F(ExtConsultaTest, SelectorDeMediosDePago)
{
    // Connects the account module's selector to this dialog, so the call below ends up in the
    // fixture's answer.
    InstalaSelectorCuentas();
    eleccion = 1;
    // The selector returns the optional code of the chosen row, TC, not its key 1102.
    EXPECT_TXT(ModCuentas::SeleccionaMedioDePago(), "TC");
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].Sentencia.startsWith("Select Descripcion ,CodigoOpcional"));
    // Clears the hook so that later tests do not inherit it.
    ModCuentas::SetPickListHook({});
}

TEST_F(ExtConsultaTest, VentanaFiltraYElige)
{
    // An empty callback makes the dialog open its real window.
    ExtConsulta::SetRespuesta({});
    dlg().CampoClave = "CODIGO";
    const QStringList extra = {"DESCRIPCION"};
    // Set by the action itself, since CuandoAparezca reports nothing if the window never shows up.
    bool vista = false;
    CuandoAparezca([&](QWidget* w) {
        vista = true;
        auto* filtro = w->findChild<QLineEdit*>("txtFiltro");
        auto* grilla = w->findChild<QTableView*>("grdConsulta");
        ASSERT_TRUE(filtro && grilla);
        EXPECT_EQ(grilla->model()->rowCount(), 3);
        // Only TARJETA contains "tar", ignoring case, so the three rows become one.
        QTest::keyClicks(filtro, "tar");
        EXPECT_EQ(grilla->model()->rowCount(), 1);
        // Enter in the filter box accepts the row left, without moving the focus to the grid.
        QTest::keyClick(filtro, Qt::Key_Return);
    });
    dlg().MuestraConsulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", &extra, "Cuentas");
    EXPECT_TRUE(vista);
    EXPECT_TXT(dlg().Seleccion(), "1102");
    EXPECT_TXT(dlg().Valores(), QStringList({"TARJETA"}));

    // Down moves through the rows; Escape cancels.
    CuandoAparezca([](QWidget* w) {
        auto* filtro = w->findChild<QLineEdit*>("txtFiltro");
        QTest::keyClick(filtro, Qt::Key_Down);
        QTest::keyClick(filtro, Qt::Key_Escape);
    });
    dlg().MuestraConsulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", &extra);
    // Moving to a row does not choose it: after Escape the selection is empty, and 1102 from the
    // previous call is gone.
    EXPECT_TXT(dlg().Seleccion(), "");

    CuandoAparezca([](QWidget* w) {
        auto* filtro = w->findChild<QLineEdit*>("txtFiltro");
        QTest::keyClick(filtro, Qt::Key_Down);
        QTest::keyClick(filtro, Qt::Key_Return);
    });
    dlg().MuestraConsulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", &extra, "", "", "", "", -1);
    // The list starts on its first row, so one Down followed by Enter gives the second, 1102.
    EXPECT_TXT(dlg().Seleccion(), "1102");

    // A filter that leaves no row: Enter chooses nothing, the window stays until cancelled.
    CuandoAparezca([](QWidget* w) {
        auto* filtro = w->findChild<QLineEdit*>("txtFiltro");
        QTest::keyClicks(filtro, "zzz");
        QTest::keyClick(filtro, Qt::Key_Return);
        // Checked between Enter and Escape, because Escape closes the window in any case.
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(filtro, Qt::Key_Escape);
    });
    dlg().MuestraConsulta("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS", &extra);
    EXPECT_TXT(dlg().Seleccion(), "");
    // None of these steps, the empty filter included, raised a message to the operator.
    EXPECT_TRUE(TestOperator().shown().empty());
}

} // namespace test_extconsulta
