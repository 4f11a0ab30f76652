#include "CptesFixture.h"

TEST_F(CptesTest, CreacionLeeLaConfiguracion)
{
    Config("PIVA", "21");
    Config("entregado_mostrador", "si");
    Config("LenDescripcion", "60.5");
    ClsCmnCptes c;
    EXPECT_DOUBLE_EQ(c.PIVA(), 21);
    EXPECT_TRUE(c.EntregadoMostrador());
    EXPECT_EQ(c.gLenDesc, 60);
    EXPECT_TRUE(c.NPP_Cliente.isEmpty());
}
