#pragma once

#include <QDate>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include "EnPantalla.h"
#include "../common/CommonFixture.h"
#include "CfgMasUsadas.h"
#include "Cotizacion.h"
#include "ExtConsulta.h"
#include "Operator.h"

// The operator types the text into the field and accepts it with Enter.
inline void Entra(Cotizacion& c, const QString& dataField, const QString& texto)
{
    const int i = c.IndiceCampo(dataField);
    ASSERT_GE(i, 0) << dataField.toStdString();
    c.TxtFields_GotFocus(i);
    c.TxtFields[i].Texto = texto;
    c.TxtFields_KeyDown(i, 13, 0);
}

// Texts compared as std::string so that a failure prints them.
inline std::string S(const QString& s) { return '"' + s.toStdString() + '"'; }
#define EXPECT_TXT(a, b) EXPECT_EQ(S(a), S(QString::fromUtf8(b)))
// A number the window shows, written with "." in the test: the window shows it with the
// workstation's decimal separator.
#define EXPECT_NUMERO(a, b) EXPECT_EQ(S(a), S(EnPantalla(QString::fromUtf8(b))))

// The main database with a few articles and the sale list "1" that prices them, two amount
// decimals, and the quotation's outside hooks back at none after each test.
class CotizarTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        Articulo("BOL1", "Bolsa camiseta 30x40", 0);
        Articulo("MAT", "Polietileno baja densidad", 1.8);
        Articulo("IMP", "Impresion flexo", 90);
        Articulo("EXT", "Extrusion", 0.5);
        Precio("MAT", 2);
        Precio("IMP", 100);
        Precio("EXT", 0.5);
        Cotizacion::SetCodigoFormularioArticulos([this] { return codigoFormulario; });
    }
    void TearDown() override
    {
        Cotizacion::SetCodigoFormularioArticulos({});
        Cotizacion::SetImporteLista({});
        Cotizacion::SetImprimeReporte({});
        ExtConsulta::SetRespuesta({});
        CommonDbTest::TearDown();
    }

    void Articulo(const char* codigo, const char* descripcion, double costo)
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, COSTO) VALUES ('%1', '%2', %3)")
                     .arg(QString::fromUtf8(codigo), QString::fromUtf8(descripcion))
                     .arg(costo));
    }
    void Precio(const char* codigo, double costo, const char* lista = "1")
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO) "
                                "VALUES ('%1', 'Lista %1', '%2', 'V', %3)")
                     .arg(QString::fromUtf8(lista), QString::fromUtf8(codigo))
                     .arg(costo));
    }

    static QString Hoy() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yy")); }

    QString codigoFormulario;
};
