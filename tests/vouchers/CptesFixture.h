#pragma once

#include <QLineEdit>

#include <memory>

#include "CfgMasUsadas.h"
#include "ClsCmnCptes.h"
#include "KxFlexGrid.h"
#include "ModGlobal.h"
#include "VouchersFixture.h"

// Every capital X measures 150 twips (10 pixels); any other character 75.
class MedidorPrueba : public MedidorTexto {
public:
    int TextWidth(const QString& t) const override
    {
        int w = 0;
        for (QChar ch : t) w += ch == QLatin1Char('X') ? 150 : 75;
        return w;
    }
};

// The four grids of a voucher window, wide enough for any column, and their editors.
class CptesTest : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        for (auto* g : {&g1, &g2, &g3, &g4}) {
            *g = std::make_unique<KxFlexGrid>();
            (*g)->setFixedCols(0);
            (*g)->setFixedRows(1);
            (*g)->resize(2000, 400);
        }
        ed1.setObjectName(QStringLiteral("TxtEdit"));
        ed2.setObjectName(QStringLiteral("TxtEdit2"));
        ed3.setObjectName(QStringLiteral("TxtEdit3"));
    }
    void TearDown() override
    {
        ModGlobal::SetNombreEjecutable(QString());
        VouchersDbTest::TearDown();
    }

    void Tipo(const QString& codigo, const QString& sistema)
    {
        db->exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Sistema) VALUES ('%1', 1, '%2')").arg(codigo, sistema));
    }
    void Inicializa(ClsCmnCptes& c, const QString& TC)
    {
        c.InicializaGrids(g1.get(), g2.get(), g3.get(), &ed1, &ed2, &ed3, medidor, TC, g4.get());
    }
    QStringList Fila(KxFlexGrid* g, int r, std::initializer_list<int> cols) const
    {
        QStringList l;
        for (int c : cols) l << g->TextMatrix(r, c);
        return l;
    }

    std::unique_ptr<KxFlexGrid> g1, g2, g3, g4;
    QLineEdit ed1, ed2, ed3;
    MedidorPrueba medidor;
};
