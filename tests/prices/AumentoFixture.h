/*
 * Gives each price-increase test a fresh main database, a point-of-sale file and a session opened
 * on the main one. SetUp seeds through the db member, while the code under test works through the
 * global ModGlobal::gDB(), so both must point to the same path. The helpers then add rows or
 * settings before a run and read back list, draft or point-of-sale values after it. Much of the
 * state is global to the process, so the same reset runs before the seeding and after the final
 * check.
 */
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

#include "CfgMasUsadas.h"
#include "ConexionesRemotas.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtUtil.h"
#include "KxFlexGrid.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ScriptedOperator.h"
#include "SqliteProvider.h"
#include "TestDb.h"
#include "modAplicarAumento.h"

// A main database with one point of sale (TPV1, a file beside it built from the schema), the sale
// lists "   1" GENERAL, "   2" MAYOR and "   3" WEB, and the sheet's page as a grid of codes.
//   A1: cost 8, list 1 price 10 (margin 25), list 2 price 20.
//   B2: cost 100, list 1 price 130 (margin 30), a draft row of list 1 staged by LUIS.
//   C3: suspended, list 1 price 50.
class AumentoDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        Limpia();
        gExtUtil().setArchivoErrores(QDir(db.dir()).filePath("KXERR.LOG"));
        TestDb::BuildSchema(QDir(db.dir()).filePath("TPV1.db"));
        DB_Dll& m = ModGlobal::gDB();
        m.gServidor = "#SQLITE";
        m.gDBName = db.path();
        m.gUsuario = "prueba";
        m.gUserPassWord = "prueba";
        m.OpenServerADODB(false, 3, QString(), false, false);
        // A fatal failure here makes the framework skip the test body, though TearDown still runs.
        ASSERT_TRUE(m.gOpenFlag);
        ModGlobal::gUsuarioSistema = "ANA";
        db.exec("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES ('   1', 'Local 1', '#SQLITE', "
                "'TPV1', 'u1')");
        Config("ClasePrecioVenta", "1");
        Config("CantidadDecimalesArticulos", "2");
        // List 9 has type C, so tests can show that the dialog leaves it out and offers three
        // lists.
        db.exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V'), "
                "('   2', 'MAYOR', 'V'), ('   3', 'WEB', 'V'), ('   9', 'PROVEEDOR', 'C')");
        // Articles go in before prices because Precio copies the cost from the article row; with
        // no such row the stored cost is Null.
        Articulo("A1", 8, 0);
        Articulo("B2", 100, 0);
        Articulo("C3", 10, 1);
        Precio("   1", "A1", 10, 25);
        Precio("   2", "A1", 20, 150);
        Precio("   1", "B2", 130, 30);
        Precio("   1", "C3", 50, 400);
        // The staged price of 1 is far from the live 130, so a 10 % run giving 143 shows that it
        // started from the list row, not the draft.
        db.exec("INSERT INTO V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA, PRECIO1, USUARIO) VALUES "
                "('B2', 'V', '   1', 1, 'LUIS')");
        grilla.setCols(3);
        grilla.setRows(4);
        grilla.setTextMatrix(0, 1, "IdArticulo");
        for (int r = 1; r <= 3; ++r) grilla.setTextMatrix(r, 1, QStringList({"A1", "B2", "C3"})[r - 1]);
    }
    void TearDown() override
    {
        // This has to come before Limpia, which clears the operator's script and with it any
        // unused answer.
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        Limpia();
    }
    static void Limpia()
    {
        LiberaDisplay();
        ModGruposEmp::ResetModGruposEmp();
        ConexionesRemotas::ResetConexionesRemotas();
        ModGlobal::ResetSessionGlobals();
        ModConfiguracion::ResetModConfiguracion();
        ModCfgMasUsadas::ResetCfgMasUsadas();
        ResetExtUtil();
        modAplicarAumento::Reset();
        TestOperator().clear();
    }
    void Config(const QString& clave, const QString& valor)
    {
        // Deleting first keeps one row per key, and the module reset lets a test change a setting
        // midway.
        db.exec(QString("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        db.exec(QString("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')").arg(clave, valor));
        ModConfiguracion::ResetModConfiguracion();
    }
    void Borrador(bool si)
    {
        Config("RETAIL", si ? "SI" : "NO");
        Config("PreciosArticulosPorBorrador", si ? "SI" : "NO");
    }
    // The rate follows the suspended mark in the parameters but precedes it in the SQL, so the
    // order of the arg calls matters.
    void Articulo(const QString& codigo, double costo, int suspendido, double tasa = 21)
    {
        db.exec(QString("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO, TASAIVA, SUSPENDIDO, IMPUESTOS, "
                        "PORCSEGURO) VALUES ('%1', 'Art %1', %2, %3, %4, 0, 0)")
                    .arg(codigo)
                    .arg(costo)
                    .arg(tasa)
                    .arg(suspendido));
    }
    // The margin is stored as given, not worked out: 10 over a cost of 8 needs 25 passed in.
    // DESDETRIGGER starts at 1 so that a row written by a run shows up as 0.
    void Precio(const QString& lista, const QString& codigo, double precio, double utilidad, int conIva = 0,
                double precio4 = 0)
    {
        db.exec(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, TIPOLISTA, COSTO, PRECIO1, PRECIO4, UTILIDAD, "
                        "CONIVA, DESCRIPCIONARTICULO, CantidadOf2, PRECIO9, DESDETRIGGER) VALUES ('%1', '%2', 'V', (SELECT COSTO FROM V_MA_ARTICULOS WHERE IDARTICULO = '%2'), %3, "
                        "%4, %5, %6, 'Art %2', 6, 9.5, 1)")
                    .arg(lista, codigo)
                    .arg(precio)
                    .arg(precio4)
                    .arg(utilidad)
                    .arg(conIva));
    }
    QVariant Valor(const QString& sql) { return db.scalar(sql); }
    // A value of the point of sale's file.
    QVariant ValorTpv(const QString& sql)
    {
        // Waits for pending deliveries first; otherwise the file could be read before the rows
        // arrive.
        ModGruposEmp::EsperaEnvio();
        SqliteProvider p;
        ConnectionParams params;
        params.database = QDir(db.dir()).filePath("TPV1.db");
        p.open(params);
        auto rs = p.queryNative(sql);
        const QVariant v = rs && !rs->eof() ? rs->value(0) : QVariant();
        p.close();
        return v;
    }
    QVariant Lista(const QString& columna, const QString& lista, const QString& codigo)
    {
        // The list code must carry its padding, as in "   1", and the column is pasted in as SQL
        // text.
        return Valor(QString("SELECT %1 FROM V_MA_PRECIOS WHERE IDLISTA = '%2' AND IDARTICULO = '%3'").arg(columna, lista, codigo));
    }
    QVariant Draft(const QString& columna, const QString& lista, const QString& codigo)
    {
        return Valor(QString("SELECT %1 FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'V' AND IDLISTA = '%2' AND IDARTICULO = '%3'")
                         .arg(columna, lista, codigo));
    }
    static void Marca(QTreeWidget* l, const QStringList& claves)
    {
        // Only adds check marks: items not named keep their state, and unknown keys are ignored.
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (claves.contains(l->topLevelItem(i)->data(0, Qt::UserRole).toString()))
                l->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }

    // Outlives TearDown, so the session globals are reset while this object still exists.
    TestDb db{"principal.db"};
    KxFlexGrid grilla;
};
