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
#include "ModContabilidad.h"
#include "ModGlobal.h"
#include "ModNumeracion.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

// A fresh main database built from schema/, opened through the session's connection, every
// module value back at its start.
class VouchersDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpia();
        m_tempAnterior = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        db = std::make_unique<TestDb>("principal.db");
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = QStringLiteral("#SQLITE");
        m.gDBName = db->path();
        m.gUsuario = QStringLiteral("prueba");
        m.gUserPassWord = QStringLiteral("prueba");
        m.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(m.gOpenFlag);
        m.gEsAdmin = true;
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        TestOperator().clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        Limpia();
        db.reset();
        if (m_tempAnterior.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", m_tempAnterior);
    }

    static void Limpia()
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ModNumeracion::ResetModNumeracion();
        ModContabilidad::ResetModContabilidad();
        ResetExtUtil();
    }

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
