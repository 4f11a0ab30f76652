#pragma once

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include "../articles/ArticulosFixture.h"
#include "FrmConfirmar.h"

// The main database of the article rules, with the scripted operator checked at the end.
class PreciosTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ModConfirmar::Reset();
    }
    void TearDown() override
    {
        FrmConfirmar::SetMuestra({});
        ModConfirmar::Reset();
        ArticulosTest::TearDown();
    }
    double Num(const QString& tabla, const QString& col, const QString& where)
    {
        return Valor(tabla, col, where).toDouble();
    }
};
