/*
 * Checks the server date, the audit rows for operator actions and the test for an existing file.
 * The date and the rows both go through the global connection, and the rows are read back from
 * V_MV_CPTEACCIONES with the fixture's own database.
 */
#include <QDir>
#include <QFile>

#include "CfgTestFixture.h"
#include "ModFechas.h"

namespace test_fechas {

using namespace ModFechas;

namespace {

class Fechas : public CfgTest {
protected:
    // The field is pasted into the query as text, so an expression such as LENGTH(SYSTEMUSER)
    // works too. Without a filter it suits a table with one row.
    QString Campo(const QString& campo, const QString& where = "1 = 1")
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM V_MV_CPTEACCIONES WHERE %2").arg(campo, where)).toString();
    }
};

} // namespace

TEST_F(Fechas, ServerDateIsTheDatabaseClockToTheSecond)
{
    // The date has no milliseconds: 10:00:05.900 comes back as 10:00:05.000, before the real
    // moment, so the range needs a margin.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime f = FechaServidor();
    const QDateTime despues = QDateTime::currentDateTime().addSecs(2);
    EXPECT_TRUE(f >= antes && f <= despues) << f.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(f.time().msec(), 0);
}

TEST_F(Fechas, AFailedDateQueryRaisesInsteadOfGivingAZeroDate)
{
    // The connection is released first; the flag is then set on the object that the query will
    // use.
    ModGlobal::LiberaDB();
    ModGlobal::gDB().SinMensajes = true;
    EXPECT_THROW(FechaServidor(), ProgramError);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Fechas, ActionRows)
{
    ModGlobal::gUsuarioSistema = "O'Hara";
    ModGlobal::gParametroAdicional = "BORRADOR";
    QString complemento;
    RegistraAccion("", "", complemento, true, false, false, "Intento de inicio de sesion fallido", "", false);
    // An empty complement is turned into "0" in the caller's variable as well as in the row.
    EXPECT_EQ(complemento, "0");
    ASSERT_EQ(db->count("V_MV_CPTEACCIONES"), 1);
    EXPECT_EQ(Campo("IdComplemento"), "0");
    EXPECT_EQ(Campo("Tipo_accion"), "A");
    EXPECT_EQ(Campo("Usuario"), "O'Hara");
    EXPECT_EQ(Campo("SYSTEMUSER"), "Intento de inicio de sesion fallido");
    EXPECT_EQ(Campo("Proceso"), "Tarvel BORRADOR");
    EXPECT_EQ(Campo("ProcesoLote"), "");
    EXPECT_FALSE(Campo("PC").isEmpty());
    const QDateTime cuando = QDateTime::fromString(Campo("FECHAHORA"), Qt::ISODate);
    EXPECT_LE(qAbs(cuando.secsTo(QDateTime::currentDateTime())), 2) << Campo("FECHAHORA").toStdString();

    struct Caso {
        bool a1, a2, error;
        const char* tipo;
    };
    // The first flag gives A whatever the second says, the second alone gives M, neither gives B,
    // and the error flag overrides them with ER.
    const Caso casos[] = {{true, true, false, "A"}, {false, true, false, "M"}, {false, false, false, "B"},
                          {true, true, true, "ER"}};
    for (const auto& c : casos) {
        db->exec("DELETE FROM V_MV_CPTEACCIONES");
        QString comp = "7";
        RegistraAccion(" FA ", "0001-00000012", comp, c.a1, c.a2, true, "d", "", c.error);
        EXPECT_EQ(Campo("Tipo_accion"), c.tipo);
        EXPECT_EQ(Campo("IdComplemento"), "7");
        EXPECT_EQ(Campo("TC"), "FA");
        EXPECT_EQ(Campo("IdComprobante"), "0001-00000012");
    }
}

TEST_F(Fechas, LongDetailAndAccountAreCut)
{
    QString comp;
    // The detail is cut from 300 to 255 characters, the type to 4, and the account is trimmed and
    // then cut to 15.
    RegistraAccion("FACTURAS", "1", comp, false, true, false, QString(300, QChar('x')), " 1.1.01.001.0001.99 ", false);
    EXPECT_EQ(Campo("LENGTH(SYSTEMUSER)"), "255");
    EXPECT_EQ(Campo("Cuenta"), "1.1.01.001.0001");
    EXPECT_EQ(Campo("TC"), "FACT");
}

TEST_F(Fechas, ExisteArchivo)
{
    QFile f(temp.filePath("existe.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    EXPECT_TRUE(ExisteArchivo(temp.filePath("existe.txt")));
    // A folder that exists is still not a file.
    EXPECT_FALSE(ExisteArchivo(temp.path()));
    EXPECT_FALSE(ExisteArchivo(temp.filePath("no_existe.txt")));
    EXPECT_FALSE(ExisteArchivo(""));
}

} // namespace test_fechas
