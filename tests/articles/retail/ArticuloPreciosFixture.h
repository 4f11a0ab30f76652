#pragma once

#include <QString>
#include <QStringList>

#include <iostream>

#include "articles/retail/ArticuloSuper.h"
#include "articles/ArticulosFixture.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModSQL.h"

// The retail form over an article "A1" (cost 100 from a supplier list price of 100, VAT 21 %) that belongs to three sale lists:
// "1" MINORISTA (prices with VAT, mark-up 30), "2" MAYORISTA (without VAT, mark-up 20) and "3"
// NORTE of the group ZONA NORTE (with VAT, mark-up 10). Classes 4 to 7 are the grid's sale,
// survey, suggested and offer classes; every class has a name.
class ArticuloPreciosTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        ModSQL::Reset();
        db->exec("INSERT INTO TA_USUARIOS (NOMBRE) VALUES ('ANA')");
        Config("CantidadDecimalesArticulos", "2");
        Config("piva", "21");
        Config("ClasePrecioVenta", "4");
        Config("ClasePrecioCompulsa", "5");
        Config("ClasePrecioSugerido", "6");
        Config("ClasePrecioOferta", "7");
        const char* nombres[8] = {"Lista", "Flete", "Seguro", "Venta", "Compulsa", "Sugerido", "Oferta", "Especial"};
        for (int i = 0; i < 8; ++i)
            Config(QStringLiteral("NOM_PCLASE%1").arg(i + 1), QString::fromLatin1(nombres[i]));
        // The unit and the supplier the article names exist: the form looks their descriptions up.
        db->exec("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad')");
        db->exec("INSERT INTO VT_PROVEEDORES (Codigo, razon_social) VALUES ('P1', 'PROV UNO')");
        db->exec("INSERT INTO MA_CUENTAS (CODIGO, TIPOVISTA, RAZON_SOCIAL) VALUES ('P1', 'PR', 'PROV UNO')");
        // The supplier's list price (class 1, "Lista") is the cost the form works out.
        Articulo("A1", "UN", 100, "PRECIO1, TASAIVA, EXENTO, CODIGOBARRA, CUENTAPROVEEDOR", "100, 21, 0, '7790001', 'P1'");
        db->exec("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, GRUPO) VALUES ('1', 'MINORISTA', 'V', NULL), "
                 "('2', 'MAYORISTA', 'V', ''), ('3', 'NORTE', 'V', 'ZONA NORTE'), ('4', 'SIN USO', 'V', NULL)");
        Lista("1", "MINORISTA", 1, 30, "110, 0, 0, 150, 140, 160, 135, 0");
        Lista("2", "MAYORISTA", 0, 20, "110, 0, 0, 118, 115, 125, 0, 0");
        Lista("3", "NORTE", 1, 10, "110, 0, 0, 130, 120, 140, 0, 0");
    }
    void TearDown() override
    {
        ArticuloSuper::Liberar();
        Articulos::ResetArticulos();
        ModSQL::Reset();
        ArticulosTest::TearDown();
    }
    void Lista(const char* id, const char* nombre, int conIva, double utilidad, const char* precios,
               const char* articulo = "A1")
    {
        db->exec(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, CONIVA, TIPOLISTA, UTILIDAD, "
                                "MKTEORICO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8) "
                                "VALUES ('%1', '%2', '%3', %4, 'V', %5, 25, %6)")
                     .arg(QLatin1String(id), QLatin1String(nombre), QLatin1String(articulo))
                     .arg(conIva)
                     .arg(utilidad)
                     .arg(QLatin1String(precios)));
    }
    int IdLista(const char* id, const char* tipo = "V")
    {
        return db->scalar(QStringLiteral("SELECT ID FROM V_MA_PRECIOS WHERE IDARTICULO = 'A1' AND IDLISTA = '%1' AND "
                                         "TIPOLISTA = '%2'")
                              .arg(QLatin1String(id), QLatin1String(tipo)))
            .toInt();
    }
    // The form loaded and showing A1 ("Mantener valores" clear).
    ArticuloSuper& Form(const char* codigo = "A1")
    {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.ChkLimpiar = 0;
        a.AbreArticulo(QString::fromLatin1(codigo));
        return a;
    }
    static int Fila(const ArticuloSuper& a, const QString& nombre)
    {
        for (int f = 1; f < a.MSFlexGrid6.Rows(); ++f)
            if (a.MSFlexGrid6.TextMatrix(f, 0) == nombre)
                return f;
        return -1;
    }
    static QString Celda(const ArticuloSuper& a, const QString& nombre, const QString& titulo)
    {
        return a.MSFlexGrid6.TextMatrix(Fila(a, nombre), a.ColGrid(titulo));
    }
    // The grid as the operator sees it, one line per row (for the test's output).
    static QString Tabla(const ArticuloSuper::Grilla& g, int columnas = -1)
    {
        QString t;
        const int n = columnas < 0 ? g.Cols : columnas;
        for (int f = 0; f < g.Rows(); ++f) {
            QStringList celdas;
            for (int c = 0; c < n; ++c)
                celdas << g.TextMatrix(f, c).leftJustified(c == 0 ? 14 : 10);
            t += celdas.join(QStringLiteral("|")) + QStringLiteral("\n");
        }
        return t;
    }
    // Types a text into the open editor of the sale-list grid, key by key.
    static void Teclea(ArticuloSuper& a, const QString& texto)
    {
        for (QChar ch : texto) {
            const int k = a.txtEditV_KeyPress(ch.unicode());
            if (k != 0)
                a.txtEditV.Texto += QChar(k);
        }
    }
    // A value typed into a cell of a row of the sale-list grid and accepted with Enter.
    static void Edita(ArticuloSuper& a, int fila, const QString& titulo, const QString& texto)
    {
        a.MSFlexGrid6.Row = fila;
        a.MSFlexGrid6Col = a.ColGrid(titulo);
        a.MSFlexGrid6_Click();
        ASSERT_TRUE(a.MSFlexGrid6_KeyPress(texto.at(0).unicode())) << titulo.toStdString();
        Teclea(a, texto.mid(1));
        a.txtEditV_KeyDown(13, 0);
    }
    // Reads one grid row back into an UPDATE of its price row, as the article's save does.
    QStringList GuardaFila(ArticuloSuper& a, int fila)
    {
        a.MSFlexGrid6.Row = fila;
        bool primero = true;
        for (int c = 1; c <= 12 && c < a.MSFlexGrid6.Cols - 3; ++c) {
            a.txtEditV.DataField = a.MSFlexGrid6.TextMatrix(0, c);
            a.txtEditV.Texto = a.MSFlexGrid6.TextMatrix(fila, c);
            a.UpdateaCampo(a.txtEditV, primero);
            primero = false;
        }
        QStringList sentencias{QString()};
        ModSQL::AgregaCampoSQL(QStringLiteral("DesdeTrigger"), QStringLiteral("0"), QStringLiteral("@"), false);
        ModSQL::ArmaSentenciaSQL(ModSQL::gCamposSQL, sentencias, QStringLiteral("V_MA_PRECIOS"), true,
                                 QStringLiteral("ID = ") + a.MSFlexGrid6.TextMatrix(fila, a.MSFlexGrid6.Cols - 1));
        const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(sentencias, true);
        EXPECT_FALSE(r.HuboError) << r.DescripcionError.toStdString();
        return sentencias;
    }
};
