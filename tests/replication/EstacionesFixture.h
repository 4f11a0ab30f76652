#pragma once

// The shop as the station cases run it: real processes of the station program (tarvel_estacion,
// built beside the test programs) on one database file with three points of sale, their output
// read line by line, and the checks of the files they leave.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SqliteProvider.h"
#include "TestDb.h"

namespace estaciones {

inline const QStringList kTpv = {"TPV1", "TPV2", "TPV3"};

inline int Cuenta(const char* variable, int porDefecto)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(variable, &ok);
    return ok && n > 0 ? n : porDefecto;
}

// What a station process said.
struct Salida {
    QStringList lineas;
    int codigo = -1;
    bool terminada = false;
    int Con(const QString& comienzo) const
    {
        int n = 0;
        for (const QString& l : lineas)
            if (l.startsWith(comienzo)) ++n;
        return n;
    }
    // The figure of a "<word> <n>" line, -1 without one.
    int Cifra(const QString& palabra) const
    {
        for (const QString& l : lineas)
            if (l.startsWith(palabra + QLatin1Char(' '))) return l.mid(palabra.size() + 1).toInt();
        return -1;
    }
    QString Texto() const { return lineas.join(QLatin1Char('\n')); }
};

// The variables that name a second station (the program takes its name from COMPUTERNAME).
inline QHash<QString, QString> Equipo(const QString& nombre)
{
    if (nombre.isEmpty()) return {};
    return {{QStringLiteral("COMPUTERNAME"), nombre}};
}

class Estacion {
public:
    Estacion(const QStringList& args, const QString& senal = QString(), const QHash<QString, QString>& variables = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!senal.isEmpty()) env.insert("TARVEL_ESTACION_SENAL", senal);
        for (auto v = variables.cbegin(); v != variables.cend(); ++v) env.insert(v.key(), v.value());
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_p.start(Programa(), args);
    }
    // Built beside the test programs.
    static QString Programa() { return QCoreApplication::applicationDirPath() + "/tarvel_estacion"; }
    // Waits for a line that begins so (false when the process ended first or time ran out).
    bool EsperaLinea(const QString& comienzo, int ms = 60000)
    {
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            lee();
            for (const QString& l : m_salida.lineas)
                if (l.startsWith(comienzo)) return true;
            if (m_p.state() == QProcess::NotRunning || reloj.elapsed() > ms) return false;
            m_p.waitForReadyRead(20);
        }
    }
    Salida Termina(int ms = 120000)
    {
        m_p.waitForFinished(ms);
        lee();
        m_salida.terminada = m_p.state() == QProcess::NotRunning && m_p.exitStatus() == QProcess::NormalExit;
        m_salida.codigo = m_salida.terminada ? m_p.exitCode() : -1;
        EXPECT_EQ(m_salida.Con("caja-en-transaccion"), 0) << m_salida.Texto().toStdString();
        return m_salida;
    }
    // SIGKILL: true when it was still running.
    bool Mata()
    {
        lee();
        const bool viva = m_p.state() != QProcess::NotRunning;
        m_p.kill();
        m_p.waitForFinished(10000);
        return viva;
    }
    const Salida& salida() const { return m_salida; }

private:
    void lee()
    {
        m_resto += m_p.readAllStandardOutput();
        qsizetype fin;
        while ((fin = m_resto.indexOf('\n')) >= 0) {
            m_salida.lineas << QString::fromUtf8(m_resto.left(fin));
            m_resto.remove(0, fin + 1);
        }
    }
    QProcess m_p;
    QByteArray m_resto;
    Salida m_salida;
};

inline Salida Corre(const QStringList& args, const QString& equipo = QString())
{
    Estacion e(args, QString(), Equipo(equipo));
    return e.Termina();
}

// The shop's files: the main database and three points of sale with the same catalogue.
class Estaciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Estacion::Programa()).isExecutable()) << Estacion::Programa().toStdString();
        articulos = Articulos();
        principal = dir.filePath("principal.db");
        const Salida s = Corre({"crea", dir.path(), QString::number(articulos)});
        ASSERT_EQ(s.codigo, 0) << s.Texto().toStdString();
    }
    // How many articles the shop makes.
    virtual int Articulos() const { return Cuenta("TARVEL_ESTACIONES_ARTICULOS", 1000); }
    QString Ruta(const QString& base) const { return dir.filePath(base + ".db"); }
    QStringList Archivos() const
    {
        QStringList a{principal};
        for (const QString& t : kTpv) a << Ruta(t);
        return a;
    }
    static QVariant Valor(const QString& ruta, const QString& sql) { return TestDb::ScalarIn(ruta, sql); }
    static void Ejecuta(const QString& ruta, const QString& sql) { TestDb::ExecIn(ruta, sql); }
    // Every file whole, as the engine checks it.
    void Integros() const
    {
        for (const QString& f : Archivos())
            EXPECT_EQ(Valor(f, "PRAGMA integrity_check").toString(), "ok") << f.toStdString();
    }
    // The rows where a point of sale differs from the main database (either way) on what the
    // actions touch: the articles, their list rows and their draft rows.
    int Diferencias(const QString& tpv) const
    {
        SqliteProvider p;
        ConnectionParams params;
        params.database = principal;
        p.open(params);
        p.executeNative("ATTACH DATABASE " + SqliteQuote(Ruta(tpv)) + " AS t");
        int n = 0;
        const QStringList formas = {
            "IDARTICULO, DESCRIPCION, IDUNIDAD, ROUND(COSTO, 4), ROUND(PRECIO1, 4), ROUND(PRECIO4, 4), ROUND(UTILIDAD, 4), "
            "ROUND(PUNTOPEDIDO, 4), SUSPENDIDO FROM %1V_MA_ARTICULOS",
            "IDLISTA, IDARTICULO, TIPOLISTA, ROUND(COSTO, 4), ROUND(UTILIDAD, 4), ROUND(PRECIO1, 4), ROUND(PRECIO2, 4), "
            "ROUND(PRECIO3, 4), ROUND(PRECIO4, 4), ROUND(PRECIO5, 4) FROM %1V_MA_PRECIOS",
            "IDARTICULO, TIPOLISTA, IDLISTA, ROUND(PRECIO4, 4) FROM %1V_MA_PRECIOS_BORRADOR"};
        for (const QString& f : formas) {
            const QString a = "SELECT " + f.arg("main."), b = "SELECT " + f.arg("t.");
            for (const QString& q : {a + " EXCEPT " + b, b + " EXCEPT " + a}) {
                const RecordsetPtr rs = p.queryNative("SELECT COUNT(*) FROM (" + q + ")");
                n += rs && !rs->eof() ? rs->value(0).toInt() : 1000000;
            }
        }
        p.close();
        return n;
    }
    static QString SqliteQuote(QString s) { return "'" + s.replace('\'', "''") + "'"; }
    int Diferencias() const
    {
        int n = 0;
        for (const QString& t : kTpv) n += Diferencias(t);
        return n;
    }

    QTemporaryDir dir;
    QString principal;
    int articulos = 0;
};

} // namespace estaciones
