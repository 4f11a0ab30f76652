#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "TraduccionesQt.h"

namespace test_traducciones_qt {

// The standard buttons Qt draws itself carry Spanish texts once its translations are loaded.
TEST(TraduccionesQt, LosBotonesEstandarEnEspanol)
{
    ASSERT_TRUE(TraduccionesQt::CargaEspanol()) << "qtbase_es is missing (qt6-translations-l10n)";
    QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove('&').toStdString(), "Cancelar");
    EXPECT_EQ(botones.button(QDialogButtonBox::Save)->text().remove('&').toStdString(), "Guardar");
}

} // namespace test_traducciones_qt
