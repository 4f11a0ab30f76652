#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

// A fresh main database built from schema/, opened through the session's connection (server
// "#SQLITE"), every module value back at its start, TEMP pointed at a folder of the test's own.
class CommonDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LimpiaModulos();
        m_tempAnterior = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        db = std::make_unique<TestDb>("principal.db");
        ASSERT_TRUE(db->AbreSesion());
        ModGlobal::gDB().gEsAdmin = true; // the confidential tables are read as they are
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
    }
    void TearDown() override
    {
        LimpiaModulos();
        db.reset();
        if (m_tempAnterior.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", m_tempAnterior);
    }

    // The module values a fixture puts back at its start and end; an area's fixture adds its own.
    virtual void LimpiaModulos() { Limpia(); }
    static void Limpia()
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
    }

    // A configuration row of group "DATOS" (or another).
    void Config(const QString& clave, const QString& valor, const QString& grupo = QStringLiteral("DATOS"))
    {
        QString v = valor;
        v.replace('\'', QLatin1String("''"));
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('%1', '%2', '%3')")
                     .arg(grupo, clave, v));
    }

    QTemporaryDir temp;
    std::unique_ptr<TestDb> db;

private:
    QByteArray m_tempAnterior;
};
