/*
 * Checks reading and writing of configuration values in TA_CONFIGURACION, through Cfg, CfgAux and
 * GrabaCfg, and in the statistics base through CfgKX and GrabaCfgKX. Rows are planted or altered
 * with direct SQL, past the program's own functions, so a test can tell an answer from the
 * database apart from one kept in memory. Two kinds of memory are covered: the start's reading,
 * switched by CfgLecturaArranque, and the cache, which the executable's name turns on. A missing
 * key gives one blank and a closed connection gives empty text, a difference many checks rely on.
 */
#include <QStringList>

#include "CfgTestFixture.h"
#include "SqliteProvider.h"

namespace test_configuracion {

using namespace ModConfiguracion;

namespace {

class Configuracion : public CfgTest {
protected:
    // A null aux is stored as SQL NULL, whereas an empty but non-null one is stored as ''. Group,
    // key and value are stored exactly as given, without the trimming and upper case that GrabaCfg
    // applies to keys.
    void Fila(const QString& grupo, const QString& clave, const QString& valor, const QString& aux = QString())
    {
        // All four values go into one arg call, which replaces them in a single pass; a value that
        // itself contains "%1" is therefore not expanded again.
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('%1', '%2', '%3', %4)")
                     .arg(QString(grupo).replace("'", "''"), QString(clave).replace("'", "''"),
                          QString(valor).replace("'", "''"),
                          aux.isNull() ? QStringLiteral("NULL") : "'" + QString(aux).replace("'", "''") + "'"));
    }
    // Changes the stored value behind the program's back (another station).
    void CambiaDirecto(const QString& clave, const QString& valor)
    {
        // Apostrophes are not doubled here, so callers pass plain text. The cache is not told of
        // the change, which is what the stale-read checks need.
        db->exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '%1' WHERE CLAVE = '%2'").arg(valor, clave));
    }
    // The condition is raw SQL; "1 = 1" counts the whole table.
    int Filas(const QString& where) { return db->count("TA_CONFIGURACION", where); }
};

} // namespace

TEST_F(Configuracion, MissingKeyReadsOneBlankAndThemeReadsOne)
{
    // Filled beforehand to show that a missing key clears the auxiliary value, unlike a closed
    // connection, which leaves it as it was.
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg("NOEXISTE", &aux), " ");
    EXPECT_EQ(aux, "");
    EXPECT_EQ(Cfg("theme"), "1");
    EXPECT_EQ(gTablaConfiguracion, "TA_CONFIGURACION");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Configuracion, StoredValueAndAuxiliaryValue)
{
    Fila("DATOS", "RETAIL", "SI", "detalle");
    QString aux;
    EXPECT_EQ(Cfg("Retail", &aux), "SI");
    EXPECT_EQ(aux, "detalle");
    EXPECT_EQ(Cfg("  retail  "), "SI"); // the key is read trimmed
    EXPECT_EQ(CfgAux("RETAIL"), "detalle");
    EXPECT_EQ(CfgAux("RETAIL", "SI"), "detalle");
    // The second argument is a condition on the stored value: RETAIL holds "SI", so asking with
    // "NO" gives the blank of a missing key.
    EXPECT_EQ(CfgAux("RETAIL", "NO"), " ");
    EXPECT_EQ(CfgAux("NOEXISTE"), " ");
}

TEST_F(Configuracion, ClosedConnectionGivesEmptyTextWithoutMessage)
{
    Fila("DATOS", "RETAIL", "SI");
    ModGlobal::gDB().gCnn->close();
    ModGlobal::gDB().gOpenFlag = false;
    QString aux = QStringLiteral("se queda");
    // Zero characters, not the single blank of a missing key, so a caller can tell "no connection"
    // from "no row".
    EXPECT_EQ(Cfg("RETAIL", &aux), "");
    EXPECT_EQ(aux, "se queda");
    // A released main object comes back unconnected: the same.
    ModGlobal::LiberaDB();
    EXPECT_EQ(Cfg("RETAIL"), "");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Configuracion, GroupDatosFindsTheKeyInAnyGroupOtherGroupsOnlyTheirOwn)
{
    Fila("X", "SOLOENX", "valor x");
    EXPECT_EQ(Cfg("SOLOENX"), "valor x");
    EXPECT_EQ(Cfg("SOLOENX", nullptr, "datos"), "valor x");
    EXPECT_EQ(Cfg("SOLOENX", nullptr, "X"), "valor x");
    // The row exists in group X, but a named group other than DATOS does not look beyond itself.
    EXPECT_EQ(Cfg("SOLOENX", nullptr, "Y"), " ");
}

TEST_F(Configuracion, WriteThenReadGivesTheNewValue)
{
    // Without a group argument the row goes to DATOS, which the query on GRUPO below confirms.
    GrabaCfg("NUEVA", "uno");
    EXPECT_EQ(Cfg("NUEVA"), "uno");
    GrabaCfg("NUEVA", "dos", "aux");
    QString aux;
    EXPECT_EQ(Cfg("NUEVA", &aux), "dos");
    EXPECT_EQ(aux, "aux");
    // An empty auxiliary value keeps the stored one.
    GrabaCfg("NUEVA", "tres");
    EXPECT_EQ(Cfg("NUEVA", &aux), "tres");
    EXPECT_EQ(aux, "aux");
    EXPECT_EQ(Filas("CLAVE = 'NUEVA'"), 1);
    EXPECT_EQ(db->scalar("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA'").toString(), "DATOS");
    // Other groups and numbers.
    GrabaCfg("PAGO", 15, QString(), true, "Mercado_Pago");
    EXPECT_EQ(Cfg("PAGO", nullptr, "Mercado_Pago"), "15");
    // The fourth argument of GrabaCfg, true in this write, is what reaches PoliticaNegocio as 1.
    EXPECT_EQ(db->scalar("SELECT PoliticaNegocio FROM TA_CONFIGURACION WHERE CLAVE = 'PAGO'").toInt(), 1);
    EXPECT_TRUE(TestOperator().shown().empty());
}

// A write of what the row already holds writes nothing; any value that differs, as stored (blanks
// and case included), or a stored Null, writes the row.
TEST_F(Configuracion, AWriteOfWhatTheRowHoldsWritesNothing)
{
    db->exec("CREATE TABLE ESCRITAS (N INTEGER)");
    // The trigger adds one row to ESCRITAS for each updated row, so the count shows real updates
    // and not calls. It ignores inserts, which is why the first GrabaCfg below leaves the count at
    // 0.
    db->exec("CREATE TRIGGER TR_ESCRITAS AFTER UPDATE ON TA_CONFIGURACION BEGIN INSERT INTO ESCRITAS VALUES (1); END");
    auto escritas = [&] { return db->count("ESCRITAS", "1 = 1"); };
    GrabaCfg("RESPETAPORCENTAJE", "NO");
    GrabaCfg("RESPETAPORCENTAJE", "NO");
    EXPECT_EQ(escritas(), 0);
    // Differs from the stored "NO" in case alone, and that is enough to write: the count goes to
    // 1.
    GrabaCfg("RESPETAPORCENTAJE", "No");
    EXPECT_EQ(escritas(), 1);
    EXPECT_EQ(Cfg("RESPETAPORCENTAJE"), "No");
    GrabaCfg("RESPETAPORCENTAJE", "No", "aux");
    EXPECT_EQ(escritas(), 2);
    GrabaCfg("RESPETAPORCENTAJE", "No", "aux");
    // An empty auxiliary value means "keep the stored one", so this call matches the row just as
    // the previous one does and the count stays at 2.
    GrabaCfg("RESPETAPORCENTAJE", "No");
    EXPECT_EQ(escritas(), 2);
    // Value and auxiliary value are unchanged; the business-policy flag alone differs and brings
    // the third update.
    GrabaCfg("RESPETAPORCENTAJE", "No", QString(), true);
    EXPECT_EQ(escritas(), 3);
    Fila("DATOS", "BLANCOS", "SI ");
    // A comparison that ignored trailing blanks, as SQL Server's does, would find "SI " equal to
    // "SI" and skip this write.
    GrabaCfg("BLANCOS", "SI");
    EXPECT_EQ(db->scalar("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'BLANCOS'").toString(), "SI");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = NULL WHERE CLAVE = 'BLANCOS'");
    GrabaCfg("BLANCOS", "");
    // Null and empty text count as different, so writing "" replaces the Null and the test IS NULL
    // gives 0.
    EXPECT_EQ(db->scalar("SELECT VALOR IS NULL FROM TA_CONFIGURACION WHERE CLAVE = 'BLANCOS'").toInt(), 0);
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Configuracion, KeyWithBlanksAroundIsStoredTrimmedUpperCaseAndUpdatesItsRow)
{
    GrabaCfg(" abc ", "1");
    EXPECT_EQ(Filas("CLAVE = 'ABC'"), 1);
    // The search with 'abc' finds the row because the column compares without case; the returned
    // CLAVE shows the letters really stored.
    EXPECT_EQ(db->scalar("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'abc'").toString(), "ABC");
    GrabaCfg(" abc ", "2");
    // One row in total proves that the second write found the trimmed key and updated it, rather
    // than inserting " abc " beside it.
    EXPECT_EQ(Filas("1 = 1"), 1);
    EXPECT_EQ(Cfg("abc"), "2");
}

TEST_F(Configuracion, DatosWriteMovesARowOfAnotherGroup)
{
    Fila("X", "MOVIDA", "viejo");
    // A write to DATOS looks for the key in any group, as a read does, and takes over the row it
    // finds: X|viejo becomes DATOS|nuevo.
    GrabaCfg("MOVIDA", "nuevo");
    EXPECT_EQ(Filas("1 = 1"), 1);
    EXPECT_EQ(db->scalar("SELECT GRUPO || '|' || VALOR FROM TA_CONFIGURACION").toString(), "DATOS|nuevo");
}

TEST_F(Configuracion, DeleteRemovesTheRowAndWritesNothingForAMissingKey)
{
    Fila("DATOS", "BORRAME", "x");
    // With the last two arguments true the row is deleted, and the value may be an invalid
    // QVariant since nothing is stored.
    GrabaCfg("BORRAME", QVariant(), QString(), false, "DATOS", true, true);
    EXPECT_EQ(Filas("CLAVE = 'BORRAME'"), 0);
    // Deleting an unknown key must not fall through to the insert that a normal write of a new key
    // makes.
    GrabaCfg("NOESTA", QVariant(), QString(), false, "DATOS", true, true);
    EXPECT_EQ(Filas("1 = 1"), 0);
}

TEST_F(Configuracion, KeysAndValuesWithApostrophes)
{
    GrabaCfg("O'BRIEN", "it's 'quoted'", "d'aux", false, "G'rupo");
    EXPECT_EQ(Filas("CLAVE = 'O''BRIEN' AND GRUPO = 'G''rupo'"), 1);
    QString aux;
    EXPECT_EQ(Cfg("o'brien", &aux, "G'rupo"), "it's 'quoted'");
    EXPECT_EQ(aux, "d'aux");
    EXPECT_EQ(Cfg("O'BRIEN"), "it's 'quoted'");
    EXPECT_EQ(CfgAux("O'BRIEN", "it's 'quoted'"), "d'aux");
    // A value that would end the literal early finds nothing rather than something else.
    EXPECT_EQ(Cfg("X' OR '1'='1"), " ");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Configuracion, AWriteTheDatabaseRefusesIsReportedNotLost)
{
    // GRUPO holds 50 characters: the write fails with the server's truncation error.
    TestOperator().answerMsgBox(MsgBoxResult::Abort);
    // The answer to the message box is queued before this call because the box opens inside it.
    // The group has 60 characters against a limit of 50, so the insert fails.
    GrabaCfg("LARGO", "v", QString(), false, QString(60, QChar('g')));
    // Fatal on purpose: last() on an empty list below would be invalid.
    ASSERT_GE(TestOperator().messages().size(), 1);
    EXPECT_TRUE(TestOperator().messages().last().startsWith("Ha ocurrido el Siguiente Error ("));
    EXPECT_TRUE(TestOperator().titles().last().contains(" - GrabaCfg Aviso al operador!!! - 2 "));
    EXPECT_EQ(Filas("CLAVE = 'LARGO'"), 0);
}

// The start's reading answers every read as the database does (groups, a key in another group, a
// missing key, blanks around, apostrophes, a value too long to keep, THEME) with one statement for
// all of them; a key the start writes reads as written; switched off, another station's change is
// read at once.
TEST_F(Configuracion, TheStartsReadingAnswersAsTheDatabaseWithOneStatement)
{
    Fila("DATOS", "RETAIL", "SI", "detalle");
    // The same key in X and Y makes the DATOS read ambiguous, and the start's reading has to
    // settle on the row that the database itself would return.
    Fila("X", "SOLOENX", "valor x");
    Fila("Y", "SOLOENX", "valor y");
    Fila("", "SINGRUPO", "s");
    Fila("G'rupo", "O'BRIEN", "it's", "d'aux");
    Fila("DATOS", "LARGA", QString(9000, QChar('z')));
    Fila("DATOS", "THEME", "");
    Fila("DATOS", "NULO", "v");
    db->exec("UPDATE TA_CONFIGURACION SET VALOR = NULL WHERE CLAVE = 'NULO'");
    const struct {
        const char* clave;
        const char* grupo;
    } lecturas[] = {{"RETAIL", "DATOS"}, {"  retail ", "datos"}, {"SOLOENX", "DATOS"}, {"SOLOENX", "Y"},
                    {"SOLOENX", "Z"},    {"SINGRUPO", "DATOS"},  {"o'brien", "G'rupo"}, {"O'BRIEN", "DATOS"},
                    {"LARGA", "DATOS"},  {"THEME", "DATOS"},    {"NULO", "DATOS"},     {"NOEXISTE", "DATOS"}};
    QStringList directas;
    for (const auto& l : lecturas) {
        // Refilled on each turn, so an auxiliary value that a read fails to set shows up as
        // "previo" in the comparison.
        QString aux = "previo";
        directas << Cfg(l.clave, &aux, l.grupo) + "|" + aux;
    }
    // Switched on after the direct answers were collected; both passes therefore see the same rows
    // and differ just in where the answer comes from.
    CfgLecturaArranque(true);
    DbProvider& cnn = *ModGlobal::gDB().gCnn;
    // Counted after switching on, yet the whole-table read falls within the two statements
    // expected below. The table is thus loaded by the first Cfg and not by CfgLecturaArranque;
    // twelve reads cost two statements.
    const quint64 antes = cnn.sentenciasEnviadas();
    QStringList deArranque;
    for (const auto& l : lecturas) {
        QString aux = "previo";
        deArranque << Cfg(l.clave, &aux, l.grupo) + "|" + aux;
    }
    EXPECT_EQ(deArranque, directas);
    // The whole table once, and the value too long to keep on its own.
    EXPECT_EQ(cnn.sentenciasEnviadas() - antes, 2u);
    // The rows were already loaded, so the next read gives "NO" just because a write also reaches
    // what the start's reading holds.
    GrabaCfg("RETAIL", "NO");
    EXPECT_EQ(Cfg("RETAIL"), "NO");
    CfgLecturaArranque(false);
    CambiaDirecto("RETAIL", "otra estacion");
    EXPECT_EQ(Cfg("RETAIL"), "otra estacion");
    EXPECT_TRUE(TestOperator().shown().empty());
}

TEST_F(Configuracion, WithoutTheCacheEveryReadQueries)
{
    ASSERT_EQ(ModGlobal::NombreEjecutable(), "Tarvel");
    EXPECT_FALSE(CfgCacheActiva());
    Fila("DATOS", "CLAVE1", "antes");
    EXPECT_EQ(Cfg("CLAVE1"), "antes");
    CambiaDirecto("CLAVE1", "despues");
    EXPECT_EQ(Cfg("CLAVE1"), "despues");
    // Even a forced preload does nothing while the executable's name leaves the cache off.
    CfgCachePrecargarConfiguracion(true);
    EXPECT_FALSE(CfgCacheExiste());
    EXPECT_FALSE(gCacheConfiguracionCargada);
}

TEST_F(Configuracion, WithTheCacheASecondReadDoesNotQueryAndAWriteDropsTheKey)
{
    // The name decides whether the cache is active, and its case does not matter: the preload test
    // uses "Gastrel".
    ModGlobal::SetNombreEjecutable("gastrel");
    EXPECT_TRUE(CfgCacheActiva());
    Fila("DATOS", "CLAVE1", "antes", "a1");
    EXPECT_EQ(Cfg("CLAVE1"), "antes");
    // Changing the row behind the cache makes the source visible: "antes" can now come from memory
    // alone.
    CambiaDirecto("CLAVE1", "otra estacion");
    QString aux;
    EXPECT_EQ(Cfg("clave1 ", &aux), "antes"); // from the cache
    EXPECT_EQ(aux, "a1");
    // The write removes the key from the cache, so the next Cfg queries again and finds the new
    // value.
    GrabaCfg("CLAVE1", "grabado");
    EXPECT_EQ(Cfg("CLAVE1"), "grabado");
    // Missing keys and the THEME rule are cached as read.
    EXPECT_EQ(Cfg("NOEXISTE"), " ");
    Fila("DATOS", "NOEXISTE", "tarde");
    // The row added after the first read stays unseen, because the blank of a missing key is an
    // entry like any other until it is dropped.
    EXPECT_EQ(Cfg("NOEXISTE"), " ");
    EXPECT_EQ(Cfg("THEME"), "1");
    QString v, a;
    // CfgCacheLeer tells by its result whether an entry exists and fills v and a from it. THEME is
    // kept with its substituted "1", so the rule need not run again.
    EXPECT_TRUE(CfgCacheLeer("THEME", v, a, "DATOS"));
    EXPECT_EQ(v, "1");
    EXPECT_EQ(CfgCacheClave(" clave1 ", "datos"), "TA_CONFIGURACION|DATOS|CLAVE1");
    // An empty key empties the cache.
    CfgCacheQuitar(" ", "DATOS");
    EXPECT_EQ(CfgCacheEntradas(), 0);
}

TEST_F(Configuracion, PreloadLeavesOutLongValuesAndKeepsGroups)
{
    ModGlobal::SetNombreEjecutable("Gastrel");
    Fila("DATOS", "CORTA", "c");
    Fila("", "SINGRUPO", "s");
    Fila("X", "ENX", "x");
    Fila("DATOS", "LARGA", QString(9000, QChar('z')));
    QStringList etiquetas, detalles;
    // The hook has to be in place before the preload, which reports each value it leaves out first
    // and the totals last.
    SetLogRendimientoHook([&](const QString& e, const QString& d) {
        etiquetas << e;
        detalles << d;
    });
    CfgCachePrecargarConfiguracion(true);
    // The lambda holds references to local lists, so it is removed before they go out of scope.
    SetLogRendimientoHook({});

    EXPECT_TRUE(gCacheConfiguracionCargada);
    // CORTA, SINGRUPO and ENX; the 9000-character LARGA is left out.
    EXPECT_EQ(CfgCacheEntradas(), 3);
    ASSERT_EQ(etiquetas.size(), 2) << detalles.join("|").toStdString();
    EXPECT_EQ(etiquetas[0], "CfgCachePrecargarConfiguracion clave excedida, no se cachea");
    // BytesValorAux is empty because the planted auxiliary value is Null.
    EXPECT_EQ(detalles[0], "Clave=LARGA Grupo=DATOS BytesValor=9000 BytesValorAux=");
    EXPECT_EQ(etiquetas[1], "CfgCachePrecargarConfiguracion");
    EXPECT_EQ(detalles[1], "Claves=3 Excedidas=1");

    QString v, a;
    // A row with an empty group is filed under DATOS.
    EXPECT_TRUE(CfgCacheLeer("SINGRUPO", v, a, "DATOS"));
    EXPECT_TRUE(CfgCacheLeer("ENX", v, a, "X"));
    // The preload files ENX under its own group, so a DATOS lookup in the cache misses although
    // Cfg would find the row in the database.
    EXPECT_FALSE(CfgCacheLeer("ENX", v, a, "DATOS"));
    EXPECT_FALSE(CfgCacheLeer("LARGA", v, a, "DATOS"));
    // The first reads go to the database and are cached.
    EXPECT_EQ(Cfg("ENX"), "x");
    // The read through DATOS adds a second entry for ENX, under DATOS this time.
    EXPECT_TRUE(CfgCacheLeer("ENX", v, a, "DATOS"));
    // The length limit belongs to the preload; a value of 9000 characters read singly is kept.
    EXPECT_EQ(Cfg("LARGA").size(), 9000);
    EXPECT_TRUE(CfgCacheLeer("LARGA", v, a, "DATOS"));
    // A loaded cache is not reloaded unless forced.
    Fila("DATOS", "DESPUES", "d");
    CfgCachePrecargarConfiguracion(false);
    EXPECT_FALSE(CfgCacheLeer("DESPUES", v, a, "DATOS"));
    CfgCachePrecargarConfiguracion(true);
    // Forcing rebuilds the cache from the table, which brings in the row added after the first
    // preload.
    EXPECT_TRUE(CfgCacheLeer("DESPUES", v, a, "DATOS"));
}

TEST_F(Configuracion, StatisticsDatabaseReadsAndWritesItsOwnTable)
{
    CreaBaseHermana("KX_ESTADISTICAS");
    ConexionesRemotas::VerificaConexionKX();
    ASSERT_TRUE(ModGlobal::gDBEstadisticas().gOpenFlag);
    GrabaCfgKX(" grServer ", "  SRV01  ", "  aux  ", false, "DATOS", false);
    QString aux;
    // Key and value were given with blanks around them and read back without any, and the key is
    // found in another case.
    EXPECT_EQ(CfgKX("GRSERVER", &aux), "SRV01");
    EXPECT_EQ(aux, "aux"); // the auxiliary value is always trimmed
    // Selected by key alone, whatever the group.
    GrabaCfgKX("grServer", "SRV02", QString(), false, "OTRO");
    EXPECT_EQ(CfgKX("grserver"), "SRV02");
    EXPECT_EQ(Filas("1 = 1"), 0); // the main table was not touched
    EXPECT_EQ(CfgKX("NOEXISTE"), " ");
}

} // namespace test_configuracion
