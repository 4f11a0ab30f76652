/*
 * Gives each printing test a station of its own by pointing environment variables at a temporary
 * folder and setting the matching module globals. Guarda records a variable's old value before
 * overwriting it, and TearDown restores them. Derived fixtures call this SetUp first and this
 * TearDown last, since their own steps rely on the database and folders prepared here.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include "../common/CommonFixture.h"
#include "CfgMasUsadas.h"
#include "ExtReporte.h"
#include "ScriptedOperator.h"

// The main database with the voucher tables, a program folder and a station of the test's own
// (computer CAJA1, user ana), the report object fresh and the scripted operator checked at the end.
class ImpresionTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        TestOperator().clear();
        Guarda("TARVEL_PROGRAM_DIR", programa.path());
        Guarda("COMPUTERNAME", "CAJA1");
        Guarda("USERNAME", "ana");
        ModGlobal::gSeccionIni = QStringLiteral("CAJA1|ANA");
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        ResetExtReporte();
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        ResetExtReporte();
        // Undone newest first, so a variable saved twice ends with its oldest value; a null entry
        // means it was not set before.
        for (auto it = m_env.rbegin(); it != m_env.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
        m_env.clear();
        CommonDbTest::TearDown();
    }

    void Guarda(const char* var, const QString& valor)
    {
        m_env.push_back({QByteArray(var), qEnvironmentVariableIsSet(var) ? qgetenv(var) : QByteArray()});
        qputenv(var, valor.toUtf8());
    }

    // Doubles the apostrophes and adds the quotes: O'Brien becomes 'O''Brien'.
    static QString Sql(const QString& s)
    {
        QString t = s;
        return "'" + t.replace('\'', QLatin1String("''")) + "'";
    }
    // The user keeps the case of USERNAME here, while gSeccionIni holds ANA; comparisons on exact
    // text must pick the right one.
    static QString Station() { return QStringLiteral("CAJA1|ana"); }

    // A file in the program folder (or any path) with the given content.
    QString Archivo(const QString& nombre, const QByteArray& contenido = "Titulo=Factura\n", const QString& carpeta = QString())
    {
        const QString ruta = QDir(carpeta.isEmpty() ? programa.path() : carpeta).filePath(nombre);
        QFile f(ruta);
        // Truncating replaces an earlier file of that name, so a test can rewrite its
        // configuration halfway.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
        return ruta;
    }
    void Reporte(const QString& nombre, const QString& a1, const QString& a2 = {}, const QString& a3 = {}, const QString& a4 = {})
    {
        db->exec(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, archivo, Archivo2, Archivo3, Archivo4) VALUES (%1,%2,%3,%4,%5)")
                     .arg(Sql(nombre), Sql(a1), Sql(a2), Sql(a3), Sql(a4)));
    }
    QString CarpetaCache() const { return QDir(temp.path()).filePath("QRT_RPT_CACHE"); }

    QTemporaryDir programa;

private:
    std::vector<std::pair<QByteArray, QByteArray>> m_env;
};
