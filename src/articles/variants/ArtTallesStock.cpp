#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include "Breves.h"
#include "Dll_Display.h"
#include "ModFormato.h"
#include "articles/pictures/ModExportarExcel.h"

// The stock tab: the children's stock by colour (rows) and size (columns), and its export to a
// workbook.

using namespace ArtTallesComun;

void ArtTalles::MostrarStock()
{
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Cargando Stock"), false);
    Grilla& g = MSFlexGrid2;
    // Filled anew each time: no figure of an earlier display stays behind.
    g.Inicia(qMax(1, g.Cols()), 2);
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'TALLE_ART_%' ORDER BY valor"), rs);
    QStringList talles;
    for (; HayFila(rs); rs->moveNext())
        talles << util().ValorCampoTexto(rs->field(QStringLiteral("valor"))).trimmed();
    if (!talles.isEmpty()) {
        g.SetCols(int(talles.size()) + 1);
        for (int i = 0; i < talles.size(); ++i)
            g.SetTextMatrix(0, i + 1, talles[i]);
    }
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'COLOR_ART_%'"), rs);
    QVector<QPair<QString, int>> colores;
    for (; HayFila(rs); rs->moveNext())
        colores.append({util().ValorCampoTexto(rs->field(QStringLiteral("valor"))),
                        int(util().ValorLong(util().ValorCampo(rs->field(QStringLiteral("ValorAux")))))});
    if (!colores.isEmpty()) {
        g.SetRows(int(colores.size()) + 3);
        for (int i = 0; i < colores.size(); ++i) {
            g.SetTextMatrix(i + 1, 0, colores[i].first);
            if (colores[i].second != 0 && colores[i].second != 986895)
                g.SetCellBackColor(i + 1, 0, colores[i].second);
        }
    }
    if (g.Cols() > 0)
        g.Anchos[0] = 1500;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos() +
                            QStringLiteral(" AND not talledefault is null"),
                        rs);
    bool cancelado = false;
    for (; HayFila(rs); rs->moveNext()) {
        const QString codigo = campo(*rs, "IdArticulo");
        d.CartelMostrar(cancelado, QStringLiteral("Cargando Stock"), codigo, campo(*rs, "Descripcion"));
        const int fila = queFila(obtenerColor(codigo));
        const int col = queColumna(obtenerTalle(codigo));
        // A child whose size or colour is not in the catalogue has no cell of its own.
        if (fila < 1 || col < 1)
            continue;
        g.SetTextMatrix(fila, col, ModFormato::FmtNumero(obtnerStock(codigo))); // as the operator reads numbers
    }
    db().CierraRecordset(rs);
    d.CartelCerrar();
}

double ArtTalles::obtnerStock(const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT SUM(STOCK) AS stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = ") +
                            Q(l25(codigo)) + QStringLiteral(" GROUP BY IDARTICULO"),
                        rs);
    const double r = HayFila(rs) ? util().ValorDouble(util().ValorCampo(rs->field(QStringLiteral("stock")))) : 0.0;
    db().CierraRecordset(rs);
    return r;
}

int ArtTalles::queFila(const QString& Color) const
{
    for (int r = 1; r < MSFlexGrid2.Rows(); ++r)
        if (IgualRecortado(MSFlexGrid2.TextMatrix(r, 0), Color))
            return r;
    return 0;
}

int ArtTalles::queColumna(const QString& Talle) const
{
    for (int c = 1; c < MSFlexGrid2.Cols(); ++c)
        if (IgualRecortado(MSFlexGrid2.TextMatrix(0, c), Talle))
            return c;
    return 0;
}

void ArtTalles::cmdExcel_Click()
{
    ModExportarExcel::Grilla g;
    g.Celdas = MSFlexGrid2.Filas;
    g.Anchos = MSFlexGrid2.Anchos;
    ModExportarExcel::ExportarGrillaExcel(g, true, QString(), QString(), -1, -1, -1);
}
