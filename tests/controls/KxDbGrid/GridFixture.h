#pragma once

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "KxDbGrid.h"
#include "ModGlobal.h"
#include "ScriptedOperator.h"
#include "TestDb.h"

// A fresh database with a table of articles ARTGRID (ID 1..n, CODIGO "A0001" ..., DESCRIPCION
// "ARTICULO n", RUBRO n % 7 as a 4-character code, PRECIO n / 4, FHALTA a date per day), the
// main connection on it, and a grid of the control's default settings.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModGlobal::ResetSessionGlobals();
        ResetExtUtil();
        db = std::make_unique<TestDb>("grilla.db");
        db->exec("CREATE TABLE ARTGRID (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(25) COLLATE NOCASE, "
                 "DESCRIPCION VARCHAR(60) COLLATE NOCASE, RUBRO VARCHAR(4) COLLATE NOCASE, PRECIO REAL, "
                 "FHALTA DATETIME)");
        ModGlobal::gDB().ArchivoErrores(db->dir() + "/KXERR.LOG");
        ASSERT_TRUE(db->AbreSesion(QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")));
        ModGlobal::gDB().gEsAdmin = true;
    }
    void TearDown() override
    {
        grid.reset();
        ModGlobal::ResetSessionGlobals();
        db.reset();
    }

    void Filas(int n)
    {
        db->exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO ARTGRID (ID, CODIGO, DESCRIPCION, RUBRO, PRECIO, FHALTA) "
                     "SELECT i, printf('A%05d', i), 'ARTICULO ' || i, printf('%04d', i % 7), i / 4.0, "
                     "strftime('%Y-%m-%dT00:00:00', '2024-01-01', '+' || (i % 30) || ' days') FROM n")
                     .arg(n));
    }

    // A grid over `sql`, loaded.
    KxDbGrid& Carga(const QString& sql, long pagesize = 2000)
    {
        grid = std::make_unique<KxDbGrid>();
        grid->resize(900, 600);
        grid->setSql(sql);
        grid->setPrimaryKey("ID");
        grid->setPagesize(pagesize);
        grid->setAnchoColFijo(false);
        grid->pColorIntercalado = true;
        QObject::connect(grid.get(), &KxDbGrid::PaginaCargada, [this](int* p) { paginas.push_back(*p); });
        grid->LoadKxDBGrid();
        return *grid;
    }

    // The IDs shown, from the last column (the key the control appends).
    QList<int> Ids() const
    {
        QList<int> r;
        const KxFlexGrid* g = grid->MsFlexGrid;
        int col = -1;
        for (int c = 1; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c).compare("ID", Qt::CaseInsensitive) == 0) col = c;
        for (int i = 1; i < g->Rows(); ++i)
            r << g->TextMatrix(i, col).toInt();
        return r;
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<KxDbGrid> grid;
    std::vector<int> paginas;
};
