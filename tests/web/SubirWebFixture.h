/*
 * Brackets each publishing case with resets of state that outlives a test object: Limpia runs at
 * both ends, around the environment variables, the hooks and the database session that SetUp puts
 * in place. TearDown judges the scripted answers, then takes out the hooks and drops the database.
 * In between, a case seeds settings with Config, reads them back with Valor, and handles files
 * with Escribe, Lee and EnPrograma.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "ModInicio.h"
#include "articles/rules/ModImagenesArticulo.h"
#include "Paths.h"
#include "ScriptedOperator.h"
#include "TestDb.h"
#include "ftp/ModTareaFTP.h"
#include "settings/AjustesPublicacion.h"
#include "publishing/SubirWeb.h"
#include "shop/KWBMySQL.h"

// A fresh main database, a program folder and a TEMP folder of the test's own, the publishing
// settings at their defaults, what the shell was asked to open recorded.
class SubirWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: run after the assignments below, these resets could undo them.
        Limpia();
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        qputenv("TEMP", temp.path().toUtf8());
        db = std::make_unique<TestDb>("principal.db");
        ASSERT_TRUE(db->AbreSesion(QStringLiteral("prueba"), QStringLiteral("clave-de-la-base")));
        ModGlobal::gDB().gEsAdmin = true;
        ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
        ModCfgMasUsadas::gUNegocio = QStringLiteral("   1");
        // The hook keeps this fixture's address, so TearDown must replace it before the object is
        // destroyed.
        ExtSistema::SetShellHook([this](const ExtSistema::ShellRequest& r) {
            abiertos.push_back(r);
            return true;
        });
        ModTareaFTP::InstalaNavegador({});
        // The shop uploads go through the FTP job runner, as the program installs it.
        KWBMySQL::InstalaEjecutorTareaFTP(ModTareaFTP::EjecutarTareaFTP);
    }
    void TearDown() override
    {
        // Checked before Limpia, which clears the operator and with it any answer left unused.
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        ExtSistema::SetShellHook({});
        SubirWeb::InstalaServicios({});
        SubirWeb::InstalaEjecutor({});
        KWBMySQL::InstalaEjecutorTareaFTP(nullptr);
        gDisplay().CartelCerrar();
        Limpia();
        db.reset();
        qunsetenv("TARVEL_PROGRAM_DIR");
        qunsetenv("TEMP");
    }
    static void Limpia()
    {
        TestOperator().clear();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
        AjustesPublicacion::Reset();
        KWBMySQL::ResetKWBMySQL();
        ModTareaFTP::ResetModTareaFTP();
    }
    void Config(const QString& clave, const QString& valor)
    {
        // Quotes are doubled for the SQL literal: O'Higgins goes in as O''Higgins. Both texts are
        // then placed in a single arg call, so a value containing %1 is stored as written.
        QString v = valor;
        v.replace('\'', QLatin1String("''"));
        db->exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')").arg(clave, v));
    }
    QString Valor(const QString& clave)
    {
        return db->scalar(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave)).toString();
    }
    static void Escribe(const QString& ruta, const QByteArray& datos)
    {
        // Opening a file for writing does not create its missing parent folders.
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        // A failure here leaves only this function; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    static QByteArray Lee(const QString& ruta)
    {
        QFile f(ruta);
        // The marker tells a file that cannot be opened from an empty one, which gives an empty
        // array.
        if (!f.open(QIODevice::ReadOnly)) return QByteArray("<no existe>");
        return f.readAll();
    }
    QString EnPrograma(const QString& rel) const { return programa.path() + QLatin1Char('/') + rel; }

    QTemporaryDir programa;
    QTemporaryDir temp;
    std::unique_ptr<TestDb> db;
    std::vector<ExtSistema::ShellRequest> abiertos;
};
