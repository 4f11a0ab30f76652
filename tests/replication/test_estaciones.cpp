// Stations as the shop runs them: real processes of the station program on one database file with
// three points of sale, two at once, or one killed with SIGKILL at a random moment of its action
// and started again. The counts are small here; tools/estaciones.sh runs the long ones (the same
// cases with TARVEL_ESTACIONES_MUERTES and TARVEL_ESTACIONES_ARTICULOS set).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "EstacionesFixture.h"
#include "SqliteProvider.h"
#include "TestDb.h"

namespace test_estaciones {

using namespace estaciones;

namespace {

// Two stations each saving new articles through the retail form's save road at once, on one
// file with three points of sale: every save lands, none is refused, no box is shown, and every
// point of sale holds every article with its price row.
TEST_F(Estaciones, TwoStationsSavingAtOnceLoseNothingAndAreRefusedNothing)
{
    const int n = Cuenta("TARVEL_ESTACIONES_GUARDADOS", 300);
    const QString senal = dir.filePath("ya");
    Estacion a({principal, "graba", "X", QString::number(n)}, senal);
    Estacion b({principal, "graba", "Y", QString::number(n)}, senal);
    ASSERT_TRUE(a.EsperaLinea("espera"));
    ASSERT_TRUE(b.EsperaLinea("espera"));
    QFile(senal).open(QIODevice::WriteOnly);
    for (Estacion* e : {&a, &b}) {
        const Salida s = e->Termina();
        ASSERT_EQ(s.codigo, 0) << s.Texto().toStdString();
        EXPECT_EQ(s.Con("ok "), n) << s.Texto().toStdString();
        EXPECT_EQ(s.Con("rechazo "), 0);
        EXPECT_EQ(s.Cifra("cajas"), 0) << s.Texto().toStdString();
        EXPECT_EQ(s.Cifra("pendientes"), 0);
    }
    for (const QString& f : Archivos()) {
        EXPECT_EQ(Valor(f, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'X%' OR IDARTICULO LIKE 'Y%'").toInt(),
                  2 * n)
            << f.toStdString();
        EXPECT_EQ(Valor(f, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND (IDARTICULO LIKE 'X%' OR "
                           "IDARTICULO LIKE 'Y%')")
                      .toInt(),
                  2 * n)
            << f.toStdString();
    }
    EXPECT_EQ(Diferencias(), 0);
    EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    Integros();
}

// The same increase started at once at two stations: one runs it, the other is told once that
// it is in course and writes nothing; the run's record is the one that ran, finished, with every
// article of the list, and the list was raised once.
TEST_F(Estaciones, TwoIncreasesStartedAtOnceRunOnceAndTheOtherIsToldOnce)
{
    // A run long enough that the other station's start falls inside it on a loaded machine too.
    articulos = std::max(articulos, 3000);
    const Salida creada = Corre({"crea", dir.path(), QString::number(articulos)});
    ASSERT_EQ(creada.codigo, 0) << creada.Texto().toStdString();
    const QString senal = dir.filePath("ya");
    // Each batch lasts a while, so that whichever station takes the run still holds it when the
    // other one starts, however the machine shares its cores.
    const QHash<QString, QString> pausa{{"TARVEL_ESTACION_PAUSA_LOTE", "300"}};
    Estacion a({principal, "aumento", "1", "10"}, senal, pausa);
    Estacion b({principal, "aumento", "1", "10"}, senal, pausa);
    ASSERT_TRUE(a.EsperaLinea("espera"));
    ASSERT_TRUE(b.EsperaLinea("espera"));
    QFile(senal).open(QIODevice::WriteOnly);
    const Salida sa = a.Termina(), sb = b.Termina();
    ASSERT_EQ(sa.codigo, 0) << sa.Texto().toStdString();
    ASSERT_EQ(sb.codigo, 0) << sb.Texto().toStdString();
    const Salida& corrio = sa.Cifra("aumentados") > 0 ? sa : sb;
    const Salida& otra = sa.Cifra("aumentados") > 0 ? sb : sa;
    EXPECT_EQ(corrio.Cifra("aumentados"), articulos);
    EXPECT_EQ(corrio.Cifra("cajas"), 0) << corrio.Texto().toStdString();
    EXPECT_EQ(otra.Cifra("aumentados"), 0) << otra.Texto().toStdString();
    EXPECT_EQ(otra.Cifra("cajas"), 1) << otra.Texto().toStdString();
    EXPECT_EQ(otra.Con("caja Aviso al operador: El aumento de precios iniciado el "), 1) << otra.Texto().toStdString();
    EXPECT_TRUE(otra.Texto().contains("esta en curso en la estacion")) << otra.Texto().toStdString();

    EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS").toInt(), 1);
    EXPECT_EQ(Valor(principal, QString("SELECT COUNT(*) FROM AUX_CORRIDAS WHERE FIN IS NOT NULL AND LATIDO IS NULL AND "
                                       "TOTAL = %1 AND ALCANZADOS = %1")
                                   .arg(articulos))
                  .toInt(),
              1);
    for (const QString& f : Archivos())
        EXPECT_EQ(Valor(f, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND ROUND(PRECIO4, 2) = 143").toInt(),
                  articulos)
            << f.toStdString();
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}

// An increase of a list killed at random moments of it, then started again at once, by turns from
// the same station and from another. The cut run is told at every station's next opening, once
// (on its own station at once, its process being gone; at another within seconds, its beat gone
// stale): its lists are free again. Started again it offers to finish, which the station takes (the
// default): every article of the list ends raised exactly once, here and at each point of sale.
TEST_F(Estaciones, ACutIncreaseStartedAgainIsFinishedAndNoArticleIsRaisedTwice)
{
    const int cortes = Cuenta("TARVEL_ESTACIONES_CORTES", 3);
    const quint32 semilla = quint32(Cuenta("TARVEL_ESTACIONES_SEMILLA", int(QRandomGenerator::global()->bounded(1, 1 << 30))));
    QRandomGenerator azar(semilla);
    SCOPED_TRACE(QString("semilla %1").arg(semilla).toStdString());
    articulos = std::max(articulos, 3000);
    const Salida creada = Corre({"crea", dir.path(), QString::number(articulos)});
    ASSERT_EQ(creada.codigo, 0) << creada.Texto().toStdString();
    auto precios = [&] {
        QHash<QString, double> p;
        SqliteProvider c;
        ConnectionParams params;
        params.database = principal;
        c.open(params);
        for (RecordsetPtr rs = c.queryNative("SELECT IDARTICULO, ROUND(PRECIO4, 4) FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
             rs && !rs->eof(); rs->moveNext())
            p.insert(rs->value(0).toString(), rs->value(1).toDouble());
        c.close();
        return p;
    };
    // Each batch waits a little at its acknowledgements, so that the run lasts long enough, and alike
    // from one round to the next, for a kill at a random moment to fall inside it however loaded the
    // machine is.
    auto estacion = [](const QString& nombre) {
        QHash<QString, QString> v = Equipo(nombre);
        v.insert("TARVEL_ESTACION_PAUSA_LOTE", "50");
        return v;
    };
    // The span the kills fall in: the same run over the other list, whole.
    qint64 duracion = 0;
    {
        Estacion medida({principal, "aumento", "2", "10"}, QString(), estacion("PC1"));
        ASSERT_TRUE(medida.EsperaLinea("listo")) << medida.salida().Texto().toStdString();
        QElapsedTimer reloj;
        reloj.start();
        const Salida s = medida.Termina();
        duracion = reloj.elapsed();
        ASSERT_EQ(s.Cifra("aumentados"), articulos) << s.Texto().toStdString();
    }
    int cortadas = 0;
    qint64 esperaMaxima = 0;
    for (int r = 1; cortadas < cortes && r <= 4 * cortes; ++r) {
        QHash<QString, double> antes = precios();
        const qlonglong ultima = Valor(principal, "SELECT IFNULL(MAX(ID), 0) FROM AUX_CORRIDAS").toLongLong();
        const QString propia = "PC1", otra = "PC2";
        {
            Estacion a({principal, "aumento", "1", "10"}, QString(), estacion(propia));
            ASSERT_TRUE(a.EsperaLinea("listo")) << a.salida().Texto().toStdString();
            QThread::msleep(azar.bounded(std::max<qint64>(1, duracion)));
            a.Mata();
        }
        const QString suya = " AND ID > " + QString::number(ultima);
        const bool cortada = Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS WHERE FIN IS NULL" + suya).toInt() == 1;
        // A run cut before it recorded how far it got changed nothing: it is told, but has nothing
        // to finish; one that recorded it lists the codes it lacks where it lacks any.
        const bool conAlcance =
            cortada
            && Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS c WHERE FIN IS NULL" + suya
                                    + " AND (MARCA IS NOT NULL OR EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID))")
                       .toInt()
                == 1;
        const bool conFaltantes =
            cortada
            && Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS c WHERE FIN IS NULL" + suya
                                    + " AND ((MARCA IS NOT NULL AND COALESCE(TOTAL, 0) > COALESCE(ALCANZADOS, 0)) OR (MARCA IS NULL "
                                      "AND EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID AND a.ALCANZADO = 0)))")
                       .toInt()
                == 1;
        // Killed before it took its record, or after its end: the round starts from what it left.
        if (!cortada) antes = precios();
        else {
            ++cortadas;
            // Told at the other station as soon as it is known gone there, and at its own.
            QElapsedTimer espera;
            espera.start();
            Salida alli;
            do {
                alli = Corre({principal, "pone-al-dia"}, otra);
            } while (alli.Con("caja Aviso al operador: ") == 0 && espera.elapsed() < 60000);
            esperaMaxima = std::max(esperaMaxima, espera.elapsed());
            EXPECT_EQ(alli.Con("caja Aviso al operador: "), 1) << alli.Texto().toStdString();
            EXPECT_TRUE(alli.Texto().contains("(estacion PC1, usuario ANA)")) << alli.Texto().toStdString();
            const Salida aqui = Corre({principal, "pone-al-dia"}, propia);
            EXPECT_EQ(aqui.Con("caja Aviso al operador: "), 1) << aqui.Texto().toStdString();
            EXPECT_EQ(aqui.Con("caja Articulos que faltan: "), int(conFaltantes)) << aqui.Texto().toStdString();
            // Once at each.
            EXPECT_EQ(Corre({principal, "pone-al-dia"}, otra).Cifra("cajas"), 0);
        }
        // Started again at once, by turns from the same station and from another.
        const Salida otraVez = Corre({principal, "aumento", "1", "10"}, r % 2 ? propia : otra);
        ASSERT_EQ(otraVez.codigo, 0) << otraVez.Texto().toStdString();
        EXPECT_EQ(otraVez.Con("caja Proceso sin terminar: "), int(conAlcance)) << otraVez.Texto().toStdString();
        EXPECT_FALSE(otraVez.Texto().contains("esta en curso")) << otraVez.Texto().toStdString();
        // Every article raised once since the round began, and no run left open.
        const QHash<QString, double> ahora = precios();
        int distintos = 0;
        for (auto it = antes.begin(); it != antes.end(); ++it)
            if (std::abs(ahora.value(it.key()) - std::round(it.value() * 110) / 100) > 0.005) ++distintos;
        EXPECT_EQ(distintos, 0) << "round " << r << (cortada ? ", cut" : "");
        EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS WHERE FIN IS NULL AND CERRADA IS NULL").toInt(), 0);
        EXPECT_EQ(Diferencias(), 0) << "round " << r;
    }
    EXPECT_EQ(cortadas, cortes);
    EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS_ALCANCE").toInt(), 0);
    Integros();
    RecordProperty("cortes", cortadas);
    RecordProperty("espera_ms", int(esperaMaxima));
    std::printf("aumento cortado: %d cortes, la otra estacion supo de cada uno en %lld ms a lo sumo, %d articulos, semilla %u\n",
                cortadas, static_cast<long long>(esperaMaxima), articulos, semilla);
}

// ---- killed at a random moment -----------------------------------------------------------------

// An action of a station, round after round on the same files.
struct Accion {
    const char* nombre;
    // The arguments of round r, after the main database's path.
    QStringList (*argumentos)(int r, int articulos);
    int cajas; // the boxes of a round that runs whole: its confirmation, where it asks one
};

QStringList Graba(int r, int) { return {"graba", QString("K%1_").arg(r), "40"}; }
QStringList Aumento(int, int) { return {"aumento", "1", "10"}; }
// The same increase staged in the draft (the configuration the round sets).
QStringList AlBorrador(int, int) { return {"aumento", "1", "10"}; }
QStringList Borrador(int, int articulos) { return {"borrador", QString::number(std::min(articulos, 500))}; }
QStringList Celda(int r, int) { return {"celda", "40", QString::number(r)}; }

class EstacionMuerta : public Estaciones, public ::testing::WithParamInterface<Accion> {
protected:
    // The sale class of every row of list 1 in the main database, by article.
    QHash<QString, double> PreciosLista1() const
    {
        QHash<QString, double> precios;
        SqliteProvider p;
        ConnectionParams params;
        params.database = principal;
        p.open(params);
        for (RecordsetPtr rs = p.queryNative("SELECT IDARTICULO, ROUND(PRECIO4, 4) FROM V_MA_PRECIOS WHERE IDLISTA = '   1'");
             rs && !rs->eof(); rs->moveNext())
            precios.insert(rs->value(0).toString(), rs->value(1).toDouble());
        p.close();
        return precios;
    }
    // What the round starts from, read before it: the list rows' prices (increase) or the
    // staged lines (draft apply, whose rows are staged here and at each point of sale).
    void Prepara(int r)
    {
        const QString accion = GetParam().nombre;
        ultimaCorrida = Valor(principal, "SELECT IFNULL(MAX(ID), 0) FROM AUX_CORRIDAS").toLongLong();
        if (accion == "aumento") {
            antes = PreciosLista1();
        } else if (accion == "alborrador") {
            // The draft on, and empty everywhere: what the round stages is all it holds.
            Ejecuta(principal, "BEGIN; DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('RETAIL', 'PreciosArticulosPorBorrador'); "
                               "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'RETAIL', 'SI'), "
                               "('DATOS', 'PreciosArticulosPorBorrador', 'SI'); COMMIT;");
            for (const QString& f : Archivos()) Ejecuta(f, "DELETE FROM V_MA_PRECIOS_BORRADOR");
        } else if (accion == "borrador") {
            escenificado = 140 + r;
            const QString sql = QString("BEGIN; DELETE FROM V_MA_PRECIOS_BORRADOR; INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, "
                                        "TIPOLISTA, IDLISTA, NOMBRE, USUARIO, COSTO, PRECIO4, UTILIDAD) SELECT IDARTICULO, 'V', "
                                        "'   1', 'GENERAL', 'ANA', 100, %1, 40 FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE 'A%'; "
                                        "COMMIT;")
                                    .arg(escenificado);
            for (const QString& f : Archivos()) Ejecuta(f, sql);
        }
    }
    // Nothing of an action half-written in the main database.
    void Enteras(int r)
    {
        const QString accion = GetParam().nombre;
        if (accion == "graba") {
            // An article and its price row landed together.
            EXPECT_EQ(Valor(principal, QString("SELECT COUNT(*) FROM V_MA_ARTICULOS a WHERE IDARTICULO LIKE 'K%1_%' AND NOT "
                                               "EXISTS (SELECT 1 FROM V_MA_PRECIOS p WHERE p.IDARTICULO = a.IDARTICULO AND "
                                               "p.IDLISTA = '   1')")
                                           .arg(r))
                          .toInt(),
                      0);
        } else if (accion == "aumento") {
            // The run's record counts exactly the rows that were raised.
            int subidos = 0;
            const QHash<QString, double> ahora = PreciosLista1();
            for (auto it = ahora.begin(); it != ahora.end(); ++it)
                if (it.value() != antes.value(it.key())) ++subidos;
            SqliteProvider p;
            ConnectionParams params;
            params.database = principal;
            p.open(params);
            // (A run killed before it took its record raised nothing.)
            const RecordsetPtr c = p.queryNative(
                "SELECT ALCANZADOS, TOTAL, FIN FROM AUX_CORRIDAS WHERE ID > " + QString::number(ultimaCorrida));
            // Started again, a cut run is finished, never raised again: the list holds at most
            // two prices, one increase apart (those the open run reached, and the rest).
            QList<double> niveles;
            for (const double v : ahora)
                if (!niveles.contains(v)) niveles << v;
            std::sort(niveles.begin(), niveles.end());
            EXPECT_LE(niveles.size(), 2) << "an article raised twice";
            if (niveles.size() == 2) {
                EXPECT_NEAR(niveles[1], std::round(niveles[0] * 110) / 100, 0.005);
            }
            if (c && !c->eof()) {
                EXPECT_EQ(c->value(0).toInt(), subidos);
                // Finished exactly when every article landed (a run cut before it counted its
                // selection has no total and raised nothing).
                if (c->value(1).toInt() > 0) EXPECT_EQ(!c->value(2).isNull(), c->value(0).toInt() == c->value(1).toInt());
                else EXPECT_TRUE(c->value(2).isNull() && subidos == 0);
            } else {
                EXPECT_EQ(subidos, 0);
            }
            p.close();
        } else if (accion == "alborrador") {
            // Each article staged once, at its list price raised, and the round's run records (a run
            // that finished a cut one counts what it lacked) count exactly the rows staged.
            EXPECT_EQ(Valor(principal, "SELECT COUNT(*) - COUNT(DISTINCT IDARTICULO) FROM V_MA_PRECIOS_BORRADOR").toInt(), 0);
            EXPECT_EQ(Valor(principal, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR b JOIN V_MA_PRECIOS p ON p.IDARTICULO = "
                                       "b.IDARTICULO AND p.IDLISTA = b.IDLISTA AND p.TIPOLISTA = 'V' WHERE ABS(b.PRECIO4 - "
                                       "ROUND(p.PRECIO4 * 1.1, 2)) > 0.006")
                          .toInt(),
                      0);
            EXPECT_EQ(Valor(principal, "SELECT IFNULL(SUM(ALCANZADOS), 0) FROM AUX_CORRIDAS WHERE ID > " + QString::number(ultimaCorrida))
                          .toInt(),
                      Valor(principal, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt());
        } else if (accion == "borrador") {
            // A line applied has its price and no staged row left; one not applied, the reverse.
            EXPECT_EQ(Valor(principal, QString("SELECT COUNT(*) FROM V_MA_PRECIOS p WHERE IDLISTA = '   1' AND "
                                               "(ROUND(PRECIO4, 4) = %1) = EXISTS (SELECT 1 FROM V_MA_PRECIOS_BORRADOR b WHERE "
                                               "b.IDARTICULO = p.IDARTICULO)")
                                           .arg(escenificado))
                          .toInt(),
                      0);
        }
    }

    QHash<QString, double> antes;
    qlonglong ultimaCorrida = 0;
    int escenificado = 0;
};

// Each round: the action is started, killed with SIGKILL at a random moment of it, and the station
// started again, which sends what the journal holds. Then every file is whole, no action is
// half-written in the main database, and every point of sale equals the main database on every
// touched row. The first round runs whole: it gives the span the kills fall in.
TEST_P(EstacionMuerta, AfterAKillAndARestartEveryPointOfSaleEqualsTheMainDatabase)
{
    const int muertes = Cuenta("TARVEL_ESTACIONES_MUERTES", 3);
    const quint32 semilla = quint32(Cuenta("TARVEL_ESTACIONES_SEMILLA", int(QRandomGenerator::global()->bounded(1, 1 << 30))));
    QRandomGenerator azar(semilla);
    SCOPED_TRACE(QString("%1, semilla %2").arg(GetParam().nombre).arg(semilla).toStdString());

    qint64 duracion = 0;
    int muertas = 0, sinCorte = 0, perdidas = 0;
    for (int r = 1; muertas < muertes && r <= 4 * muertes + 1; ++r) {
        Prepara(r);
        Estacion e(QStringList{principal} + GetParam().argumentos(r, articulos));
        ASSERT_TRUE(e.EsperaLinea("listo")) << e.salida().Texto().toStdString();
        QElapsedTimer reloj;
        reloj.start();
        if (r == 1) {
            const Salida s = e.Termina();
            duracion = reloj.elapsed();
            ASSERT_EQ(s.codigo, 0) << s.Texto().toStdString();
            EXPECT_EQ(s.Cifra("cajas"), GetParam().cajas) << s.Texto().toStdString();
        } else {
            QThread::msleep(azar.bounded(std::max<qint64>(1, duracion)));
            if (e.Mata()) ++muertas;
            else ++sinCorte;
        }
        // The run the kill cut short is told at the start, once, the codes it lacks on request
        // (the station asks for them: a second box); nothing else is.
        const int inconclusas =
            Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS WHERE FIN IS NULL AND ID > " + QString::number(ultimaCorrida))
                .toInt();
        // A run cut before it recorded its articles has no codes to offer: its notice is the one box.
        const int conCodigos =
            Valor(principal, "SELECT COUNT(*) FROM AUX_CORRIDAS c WHERE FIN IS NULL AND ID > " + QString::number(ultimaCorrida)
                                 + " AND ((MARCA IS NOT NULL AND COALESCE(TOTAL, 0) > COALESCE(ALCANZADOS, 0)) OR (MARCA IS NULL AND "
                                   "EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID AND a.ALCANZADO = 0)))")
                .toInt();
        const Salida inicio = Corre({principal, "pone-al-dia"});
        ASSERT_EQ(inicio.codigo, 0) << inicio.Texto().toStdString();
        EXPECT_EQ(inicio.Cifra("pendientes"), 0) << inicio.Texto().toStdString();
        EXPECT_EQ(inicio.Cifra("cajas"), inconclusas + inicio.Con("caja Articulos que faltan: ")) << inicio.Texto().toStdString();
        EXPECT_EQ(inicio.Con("caja Articulos que faltan: "), conCodigos) << inicio.Texto().toStdString();
        EXPECT_LE(inicio.lineas.filter("se corto antes de contar los articulos").size(), inconclusas - conCodigos)
            << inicio.Texto().toStdString();
        EXPECT_EQ(inicio.Con("caja Aviso al operador: "), inconclusas) << inicio.Texto().toStdString();
        Integros();
        Enteras(r);
        const int d = Diferencias();
        EXPECT_EQ(d, 0) << "round " << r;
        perdidas += d;
    }
    EXPECT_EQ(muertas, muertes);
    RecordProperty("muertes", muertas);
    RecordProperty("filas_perdidas", perdidas);
    std::printf("%s: %d muertes, %d terminaron antes del corte, %d filas distintas en los puntos de venta, "
                "%d articulos, semilla %u\n",
                GetParam().nombre, muertas, sinCorte, perdidas, articulos, semilla);
}

INSTANTIATE_TEST_SUITE_P(Acciones, EstacionMuerta,
                         ::testing::Values(Accion{"graba", &Graba, 0}, Accion{"aumento", &Aumento, 0},
                                           Accion{"alborrador", &AlBorrador, 0}, Accion{"borrador", &Borrador, 1},
                                           Accion{"celda", &Celda, 0}));

} // namespace


namespace {

// The program left by each of its roads (the window closed, TerminateProgram, an article form run
// on its own, the lost connection's question, a damaged file's question) while its sender
// delivers a mass increase: the process ends as that road ends it, never by a crash, and after
// the next start every point of sale equals the main database.
class SalidaEnEnvio : public Estaciones, public ::testing::WithParamInterface<const char*> {};

TEST_P(SalidaEnEnvio, TheProgramLeftWhileItsSenderDeliversEndsWholeAndThePointsOfSaleCatchUp)
{
    const QString camino = QString::fromLatin1(GetParam());
    const int salidas = Cuenta("TARVEL_ESTACIONES_SALIDAS", 3);
    const quint32 semilla = quint32(Cuenta("TARVEL_ESTACIONES_SEMILLA", int(QRandomGenerator::global()->bounded(1, 1 << 30))));
    QRandomGenerator azar(semilla);
    SCOPED_TRACE(QString("%1, semilla %2").arg(camino).arg(semilla).toStdString());
    int enviando = 0;
    for (int r = 1; r <= salidas; ++r) {
        // Each round raises the list by 1%; the exit comes at a random moment of the delivery.
        Estacion e({principal, "sale", camino, "   1", "1"}, QString(),
                   {{"TARVEL_ESTACION_SALIDA_MS", QString::number(azar.bounded(120))}});
        const Salida s = e.Termina();
        ASSERT_TRUE(s.terminada) << "round " << r << ": " << s.Texto().toStdString();
        EXPECT_EQ(s.codigo, camino == "danado" ? 1 : 0) << "round " << r << ": " << s.Texto().toStdString();
        EXPECT_EQ(s.Con("no salio"), 0) << s.Texto().toStdString();
        enviando += s.Con("sale " + camino + " enviando");
    }
    const Salida inicio = Corre({principal, "pone-al-dia"});
    ASSERT_EQ(inicio.codigo, 0) << inicio.Texto().toStdString();
    EXPECT_EQ(inicio.Cifra("pendientes"), 0) << inicio.Texto().toStdString();
    Integros();
    EXPECT_EQ(Diferencias(), 0);
    std::printf("%s: %d salidas, %d con el envio en curso, semilla %u\n", qPrintable(camino), salidas, enviando, semilla);
}

INSTANTIATE_TEST_SUITE_P(Caminos, SalidaEnEnvio, ::testing::Values("ventana", "termina", "forma", "conexion", "danado"));

} // namespace

// Two stations on one article, each in a form or the sheet: the article shown at both, then saved
// in one order, in the other, or at once.
class DosEnUnArticulo : public Estaciones {
protected:
    struct Lado {
        const char* forma; // "super", "estandar", "alta", "hoja"
        const char* campo;
        const char* texto;
        const char* condicion; // what the row holds once this side's change landed
    };
    enum Orden { PrimeroA, PrimeroB, ALaVez };
    // Both stations' output, the article's code and whether each asked about the other's change.
    struct Vuelta {
        Salida a, b;
        QString codigo;
    };
    Vuelta Corre2(const Lado& a, const Lado& b, Orden orden, int articulo, const QString& conflicto = QString())
    {
        Vuelta v;
        v.codigo = "A" + QString::number(articulo);
        const QString ga = dir.filePath(QStringLiteral("graba-a-%1").arg(articulo));
        const QString gb = orden == ALaVez ? ga : dir.filePath(QStringLiteral("graba-b-%1").arg(articulo));
        auto variables = [&](const QString& graba) {
            QHash<QString, QString> e{{"TARVEL_ESTACION_GRABA", graba}};
            if (!conflicto.isEmpty()) e.insert("TARVEL_ESTACION_CONFLICTO", conflicto);
            return e;
        };
        Estacion ea({principal, "edita", a.forma, v.codigo, a.campo, a.texto}, QString(), variables(ga));
        Estacion eb({principal, "edita", b.forma, v.codigo, b.campo, b.texto}, QString(), variables(gb));
        EXPECT_TRUE(ea.EsperaLinea("abierto")) << ea.salida().Texto().toStdString();
        EXPECT_TRUE(eb.EsperaLinea("abierto")) << eb.salida().Texto().toStdString();
        auto suelta = [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); };
        Estacion& primera = orden == PrimeroB ? eb : ea;
        suelta(orden == PrimeroB ? gb : ga);
        if (orden != ALaVez) {
            EXPECT_TRUE(primera.EsperaLinea("pendientes")) << primera.salida().Texto().toStdString();
            suelta(orden == PrimeroB ? ga : gb);
        }
        v.a = ea.Termina();
        v.b = eb.Termina();
        return v;
    }
    int Filas(const QString& ruta, const QString& codigo, const QString& condicion) const
    {
        return Valor(ruta, "SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE IDARTICULO = '" + codigo + "' AND " + condicion).toInt();
    }
    static const char* Nombre(Orden o) { return o == PrimeroA ? "A first" : o == PrimeroB ? "B first" : "at once"; }
};

// A different field on each station (description, unit, a price, a stock figure), in the retail
// form, the standard form, the quick entry and the sheet, saved in both orders and at once: both
// changes land, nobody is asked, and every point of sale holds the article as the main database
// does.
TEST_F(DosEnUnArticulo, ADifferentFieldOnEachStationKeepsBothChangesEverywhere)
{
    const struct {
        Lado a, b;
    } casos[] = {
        {{"super", "descripcion", "SILLA A", "DESCRIPCION = 'SILLA A'"}, {"super", "IdUnidad", "CJ", "IDUNIDAD = 'CJ'"}},
        {{"estandar", "descripcion", "MESA B", "DESCRIPCION = 'MESA B'"}, {"estandar", "precio1", "150", "PRECIO1 = 150"}},
        {{"alta", "Descripcion", "BANCO C", "DESCRIPCION = 'BANCO C'"}, {"hoja", "Costo", "120", "COSTO = 120"}},
        {{"hoja", "PuntoPedido", "9", "PUNTOPEDIDO = 9"}, {"super", "descripcion", "SILLON D", "DESCRIPCION = 'SILLON D'"}},
        {{"estandar", "IdUnidad", "KG", "IDUNIDAD = 'KG'"}, {"alta", "Costo", "130", "COSTO = 130"}},
    };
    int articulo = 0;
    for (const auto& c : casos) {
        for (Orden orden : {PrimeroA, PrimeroB, ALaVez}) {
            const Vuelta v = Corre2(c.a, c.b, orden, ++articulo);
            const std::string donde = std::string(c.a.forma) + "/" + c.b.forma + ", " + Nombre(orden) + ": " +
                                      (v.a.Texto() + "\n--\n" + v.b.Texto()).toStdString();
            EXPECT_EQ(v.a.Con("ok " + v.codigo) + v.b.Con("ok " + v.codigo), 2) << donde;
            EXPECT_EQ(v.a.Cifra("cajas") + v.b.Cifra("cajas"), 0) << donde;
            EXPECT_EQ(v.a.Cifra("pendientes") + v.b.Cifra("pendientes"), 0) << donde;
            const QString ambos = QString::fromLatin1(c.a.condicion) + " AND " + QString::fromLatin1(c.b.condicion);
            for (const QString& f : Archivos()) EXPECT_EQ(Filas(f, v.codigo, ambos), 1) << f.toStdString() << " " << donde;
        }
    }
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}

// The same field on both stations (the description in both forms; the cost in the sheet and the
// quick entry): the later save is asked (which field, its value now, the value typed) before it
// writes, in both orders and at once; answered Yes its value stands, answered No the other
// station's, here and at every point of sale.
TEST_F(DosEnUnArticulo, TheSameFieldOnBothStationsIsAskedOnceAndTheAnswerStandsEverywhere)
{
    const struct {
        Lado a, b;
        const char* nombre; // the field as the question names it
    } casos[] = {
        {{"super", "descripcion", "SILLA A", "DESCRIPCION = 'SILLA A'"},
         {"estandar", "descripcion", "SILLA B", "DESCRIPCION = 'SILLA B'"},
         "Descripción"},
        {{"hoja", "Costo", "120", "COSTO = 120"}, {"alta", "Costo", "130", "COSTO = 130"}, "Costo"},
    };
    int articulo = 100;
    for (const auto& caso : casos) {
        for (const QString& respuesta : {QString(), QStringLiteral("conserva")}) {
            for (Orden orden : {PrimeroA, PrimeroB, ALaVez}) {
                const Lado& a = caso.a;
                const Lado& b = caso.b;
                const Vuelta v = Corre2(a, b, orden, ++articulo, respuesta);
                const std::string donde = std::string(a.forma) + "/" + b.forma + " " + respuesta.toStdString() + " " +
                                          Nombre(orden) + ": " + (v.a.Texto() + "\n--\n" + v.b.Texto()).toStdString();
                const int preguntaA = v.a.Con("caja Cambio en otra estación"), preguntaB = v.b.Con("caja Cambio en otra estación");
                ASSERT_EQ(preguntaA + preguntaB, 1) << donde;
                EXPECT_EQ(v.a.Cifra("cajas") + v.b.Cifra("cajas"), 1) << donde;
                if (orden == PrimeroA) {
                    EXPECT_EQ(preguntaB, 1) << donde;
                }
                if (orden == PrimeroB) {
                    EXPECT_EQ(preguntaA, 1) << donde;
                }
                // The one asked names the field, the other station's value and its own.
                const Salida& preguntada = preguntaA ? v.a : v.b;
                const Lado& suyo = preguntaA ? a : b;
                const Lado& otro = preguntaA ? b : a;
                for (const QString& l : preguntada.lineas)
                    if (l.startsWith("caja Cambio en otra estación")) {
                        EXPECT_TRUE(l.contains(QString::fromUtf8(caso.nombre)) && l.contains(otro.texto) && l.contains(suyo.texto))
                            << l.toStdString();
                    }
                const Lado& queda = respuesta.isEmpty() ? suyo : otro;
                for (const QString& f : Archivos())
                    EXPECT_EQ(Filas(f, v.codigo, QString::fromLatin1(queda.condicion)), 1) << f.toStdString() << " " << donde;
            }
        }
    }
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}

// A group row of the retail form's sale lists (both lists in one group) edited at two stations: a
// different column on each lands in both lists with nobody asked; the same column is asked at the
// later save (the sale price, and the mark-up that follows it), in both orders and at once, and
// the answer stands in both lists, here and at every point of sale.
TEST_F(DosEnUnArticulo, AGroupRowOfTheRetailListsKeepsOrAsksAndEveryListAgreesEverywhere)
{
    for (const QString& f : Archivos()) Ejecuta(f, "UPDATE V_MA_PRECIOSCAB SET GRUPO = 'ZONA'");
    Ejecuta(principal, "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioCompulsa', '5'), "
                       "('DATOS', 'ClasePrecioSugerido', '6'), ('DATOS', 'ClasePrecioOferta', '7'), ('DATOS', 'NOM_PCLASE4', 'Venta'), "
                       "('DATOS', 'NOM_PCLASE5', 'Compulsa'), ('DATOS', 'NOM_PCLASE6', 'Sugerido'), ('DATOS', 'NOM_PCLASE7', 'Oferta')");
    // Both lists of the article hold it, in every file.
    auto listas = [&](const QString& codigo, const QString& condicion) {
        int n = 0;
        for (const QString& f : Archivos())
            n += Valor(f, "SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = '" + codigo + "' AND TIPOLISTA = 'V' AND " + condicion)
                     .toInt();
        return n;
    };
    const int todas = 2 * int(Archivos().size());
    const Lado venta{"super", "lista:ZONA:Venta", "140", "PRECIO4 = 140"}, otraVenta{"super", "lista:ZONA:Venta", "150", "PRECIO4 = 150"},
        compulsa{"super", "lista:ZONA:Compulsa", "99", "PRECIO5 = 99"};
    int articulo = 200;
    for (Orden orden : {PrimeroA, PrimeroB, ALaVez}) {
        const Vuelta v = Corre2(venta, compulsa, orden, ++articulo);
        const std::string donde = std::string("different, ") + Nombre(orden) + ": " + (v.a.Texto() + "\n--\n" + v.b.Texto()).toStdString();
        EXPECT_EQ(v.a.Con("ok " + v.codigo) + v.b.Con("ok " + v.codigo), 2) << donde;
        EXPECT_EQ(v.a.Cifra("cajas") + v.b.Cifra("cajas"), 0) << donde;
        EXPECT_EQ(listas(v.codigo, "PRECIO4 = 140 AND PRECIO5 = 99"), todas) << donde;
    }
    for (const QString& respuesta : {QString(), QStringLiteral("conserva")}) {
        for (Orden orden : {PrimeroA, PrimeroB, ALaVez}) {
            const Vuelta v = Corre2(venta, otraVenta, orden, ++articulo, respuesta);
            const std::string donde = "same " + respuesta.toStdString() + ", " + Nombre(orden) + ": " +
                                      (v.a.Texto() + "\n--\n" + v.b.Texto()).toStdString();
            const int preguntaA = v.a.Con("caja Cambio en otra estación"), preguntaB = v.b.Con("caja Cambio en otra estación");
            // One station asked, about every column of the row the other wrote; no other box.
            ASSERT_TRUE((preguntaA > 0) != (preguntaB > 0)) << donde;
            EXPECT_EQ(v.a.Cifra("cajas") + v.b.Cifra("cajas"), preguntaA + preguntaB) << donde;
            if (orden == PrimeroA) {
                EXPECT_GT(preguntaB, 0) << donde;
            }
            if (orden == PrimeroB) {
                EXPECT_GT(preguntaA, 0) << donde;
            }
            const Lado& suyo = preguntaA ? venta : otraVenta;
            const Lado& otro = preguntaA ? otraVenta : venta;
            const Salida& preguntada = preguntaA ? v.a : v.b;
            bool nombrada = false;
            for (const QString& l : preguntada.lineas)
                nombrada = nombrada || (l.startsWith("caja Cambio en otra estación") && l.contains("ZONA (") && l.contains("Venta") &&
                                        l.contains(otro.texto) && l.contains(suyo.texto));
            EXPECT_TRUE(nombrada) << donde;
            const Lado& queda = respuesta.isEmpty() ? suyo : otro;
            EXPECT_EQ(listas(v.codigo, QString::fromLatin1(queda.condicion)), todas) << donde;
        }
    }
    EXPECT_EQ(Diferencias(), 0);
    Integros();
}

} // namespace test_estaciones
