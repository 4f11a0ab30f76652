#pragma once

#include "common/CommonFixture.h"
#include "ModContabilidad.h"
#include "ModNumeracion.h"

// The common fixture's main database, with the numbering and accounting module values back at their
// start too, and every scripted answer used by the end of the test.
class VouchersDbTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        TestOperator().clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        TestOperator().clear();
        CommonDbTest::TearDown();
    }

    void LimpiaModulos() override { Limpia(); }
    static void Limpia()
    {
        CommonDbTest::Limpia();
        ModNumeracion::ResetModNumeracion();
        ModContabilidad::ResetModContabilidad();
    }
};
