#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

// A fresh main database opened through the session's connection (server "#SQLITE"), every
// module value back at its start, TEMP pointed at a folder of the test's own.
class CfgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ConexionesRemotas::ResetConexionesRemotas();
        ResetExtUtil();
        m_tempAnterior = qgetenv("TEMP");
        qputenv("TEMP", temp.path().toUtf8());
        // The shared treatment logs into the test's folder, not beside the test binary.
        gExtUtil().setArchivoErrores(temp.filePath("KXERR.LOG"));
        db = std::make_unique<TestDb>("principal.db");
        AbrePrincipal();
    }
    void TearDown() override
    {
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ConexionesRemotas::ResetConexionesRemotas();
        ResetExtUtil();
        db.reset();
        if (m_tempAnterior.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", m_tempAnterior);
    }

    void AbrePrincipal()
    {
        ASSERT_TRUE(db->AbreSesion());
    }

    // A database of the given name beside the main one, built from the schema.
    QString CreaBaseHermana(const QString& nombre)
    {
        const QString ruta = ModGlobal::gDB().RutaBaseHermana(nombre);
        TestDb::BuildSchema(ruta);
        return ruta;
    }

    QTemporaryDir temp;
    std::unique_ptr<TestDb> db;

private:
    QByteArray m_tempAnterior;
};
