// One article's new cost or price through every road of both editions, with the draft in use and
// without: the same rows at the end in the main database and at each of the three points of sale.
//
// Article 5 is made an exact copy of article 4 (cost, prices, lists). Each case runs its road
// twice: on article 4 with the draft in use, where nothing live changes until "&Aplicar", and on
// article 5 without it. Both must end with the same article row, the same sale and purchase list
// rows, the same price history, everywhere; every sale list holding the article's cost and a
// margin that matches its price and that cost by the lists' rule.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

#include "AperturasPlanilla.h"
#include "EnPantalla.h"
#include "FrmPEA_Precios.h"
#include "FrmPreciosVenta.h"
#include "HojaFixture.h"
#include "KxFlexGrid.h"
#include "PreciosVenta.h"
#include "ScriptedOperator.h"
#include "articles/quickentry/FrmArtAlta.h"
#include "articles/quickentry/FrmArtAltaEstado.h"
#include "articles/rules/CostoArticulo.h"
#include "VentanasRelacionadas.h"
#include "frmAumentoBorradorPrecios.h"

namespace test_planilla_costo_caminos {

using namespace hoja_demo;

namespace {

enum class Camino {
    Hoja,         // the sheet's "Costo" cell (the retail edition's is the supplier's list price)
    Formulario,   // the edition's article form opened with F11: the supplier's list price
    AltaRapida,   // the quick entry on the article (F5), its cost
    PreciosVenta, // the sale prices form: the list WEB's sale price
    PreciosClase, // the class-price form ("Precios"): the list WEB's sale price
    PreciosClaseCosto, // the same form: the list WEB's cost, the article's new cost
    Aumento,      // "Aumentar %  o  MarkUP": 10 % on the first sale list
};

struct Caso {
    const char* nombre;
    Camino camino;
    bool retail;
    const char* tecleado; // the cost, the price or the percentage typed
    // The lists respect their mark-ups ("RespetarMKUP"): a new cost re-prices them.
    bool respetaMargen = false;
};

const Caso kCasos[] = {
    {"HojaEstandar", Camino::Hoja, false, "800"},
    {"HojaMinorista", Camino::Hoja, true, "800"},
    {"HojaMinoristaRespetaMargenes", Camino::Hoja, true, "800", true},
    {"FormularioEstandar", Camino::Formulario, false, "800"},
    {"FormularioMinorista", Camino::Formulario, true, "800"},
    {"AltaRapidaEstandar", Camino::AltaRapida, false, "800"},
    {"AltaRapidaMinorista", Camino::AltaRapida, true, "800"},
    {"PreciosVentaEstandar", Camino::PreciosVenta, false, "999.5"},
    {"PreciosVentaMinorista", Camino::PreciosVenta, true, "999.5"},
    {"PreciosClaseEstandar", Camino::PreciosClase, false, "999.5"},
    {"PreciosClaseMinorista", Camino::PreciosClase, true, "999.5"},
    {"PreciosClaseCostoEstandar", Camino::PreciosClaseCosto, false, "800"},
    {"PreciosClaseCostoMinorista", Camino::PreciosClaseCosto, true, "800"},
    {"AumentoEstandar", Camino::Aumento, false, "10"},
    {"AumentoMinorista", Camino::Aumento, true, "10"},
};

// The demo's sale class (Minorista) and the articles' decimals.
constexpr int kClaseVenta = 3;
constexpr int kDecimales = 2;

class CostoCaminos : public ManosDemo, public ::testing::WithParamInterface<Caso> {
protected:
    bool Retail() const override { return GetParam().retail; }

    QStringList Bases() const { return QStringList{QString()} + kPuntosVenta; }
    QVariant En(const QString& base, const QString& sql) { return base.isEmpty() ? db->scalar(sql) : Destino(base, sql); }
    static QString Donde(int id) { return "IDARTICULO = '" + Cod(id) + "'"; }

    // Article 5 takes article 4's cost, prices and lists; article 4's lists start with margins
    // that match their prices by the lists' rule; the points of sale hold the catalogue as the
    // main database does.
    void Prepara()
    {
        if (GetParam().respetaMargen) {
            Cfg("RespetarMKUP", "SI");
            // The group GENERAL's two lists at one margin and one price: the retail form stages a
            // group as one row, which lands on each of its lists.
            db->exec("UPDATE V_MA_PRECIOS SET (UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8) = "
                     "(SELECT UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8 FROM V_MA_PRECIOS q "
                     "WHERE q.IDARTICULO = V_MA_PRECIOS.IDARTICULO AND q.TIPOLISTA = 'V' AND trim(q.IDLISTA) = '1') "
                     "WHERE TIPOLISTA = 'V' AND trim(IDLISTA) = '2' AND ID IN (SELECT ID FROM V_MA_PRECIOS WHERE " + Donde(4) + ")");
        }
        // The class-price form edits a list's row under its name.
        if (GetParam().camino == Camino::PreciosClase || GetParam().camino == Camino::PreciosClaseCosto)
            db->exec("UPDATE V_MA_PRECIOS SET NOMBRE = (SELECT c.NOMBRE FROM V_MA_PRECIOSCAB c WHERE c.IDLISTA = V_MA_PRECIOS.IDLISTA "
                     "AND c.TIPOLISTA = V_MA_PRECIOS.TIPOLISTA) WHERE " + Donde(4));
        // Barcodes whose check digits hold: the standard form's save asks nothing about them.
        db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567898' WHERE ID = 4");
        db->exec("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '7791234567904' WHERE ID = 5");
        const QString listas = db->scalar("SELECT group_concat(ID || ';' || PRECIO3 || ';' || COSTO || ';' || ifnull(CONIVA, 0), '|') "
                                          "FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND " + Donde(4)).toString();
        const Currency tasa = Currency::fromString(db->scalar("SELECT TASAIVA FROM V_MA_ARTICULOS WHERE ID = 4").toString());
        const bool exento = db->scalar("SELECT ifnull(EXENTO, 0) FROM V_MA_ARTICULOS WHERE ID = 4").toInt() != 0;
        for (const QString& l : listas.split('|')) {
            const QStringList c = l.split(';');
            const Currency m = Margen(Currency::fromString(c[1]), Currency::fromString(c[2]), c[3].toInt() != 0, tasa, exento);
            db->exec("UPDATE V_MA_PRECIOS SET UTILIDAD = " + m.toString() + " WHERE ID = " + c[0]);
        }
        const QString art = db->scalar("SELECT group_concat(name, ',') FROM pragma_table_info('V_MA_ARTICULOS') WHERE upper(name) "
                                       "NOT IN ('ID', 'IDARTICULO', 'CODIGO', 'CODIGOBARRA', 'DESCRIPCION', 'DESCRIPABREV')")
                                .toString();
        db->exec(QString("UPDATE V_MA_ARTICULOS SET (%1) = (SELECT %1 FROM V_MA_ARTICULOS WHERE ID = 4) WHERE ID = 5").arg(art));
        const QString pre = db->scalar("SELECT group_concat(name, ',') FROM pragma_table_info('V_MA_PRECIOS') WHERE upper(name) NOT IN "
                                       "('ID', 'IDARTICULO')")
                                .toString();
        db->exec(QString("UPDATE V_MA_PRECIOS AS p SET (%1) = (SELECT %1 FROM V_MA_PRECIOS q WHERE q.%2 AND q.IDLISTA = p.IDLISTA AND "
                         "q.TIPOLISTA = p.TIPOLISTA) WHERE p.%3")
                     .arg(pre, Donde(4), Donde(5)));
        db->exec("DELETE FROM V_MA_PRECIOS_BORRADOR");
        // A copy of the file as the engine holds it (its journal's pages too).
        for (const QString& n : kPuntosVenta) {
            QFile::remove(Ruta(n));
            db->exec("VACUUM INTO '" + Ruta(n) + "'");
            ASSERT_TRUE(QFile::exists(Ruta(n)));
        }
    }
    static Currency Margen(const Currency& precio, const Currency& costo, bool conIva, const Currency& tasa, bool exento)
    {
        return CostoArticulo::MargenLista(CostoArticulo::ConClaseVenta(kClaseVenta, kDecimales), precio, costo, conIva, tasa, exento);
    }

    // The article's prices and its list rows as they stand live (what the draft must leave alone).
    std::string Vivos(const QString& base, int id)
    {
        return (En(base, "SELECT printf('%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f', COSTO, UTILIDAD, IMPUESTOS, PRECIO1, "
                        "PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8) FROM V_MA_ARTICULOS WHERE ID = " +
                            QString::number(id))
                   .toString() +
               " / " +
               En(base, "SELECT group_concat(TIPOLISTA || trim(IDLISTA) || ':' || printf('%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|"
                        "%.4f', COSTO, UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8), ' ') FROM "
                        "(SELECT * FROM V_MA_PRECIOS WHERE " + Donde(id) + " ORDER BY TIPOLISTA, IDLISTA)")
                   .toString())
            .toStdString();
    }
    std::string Borrador(const QString& base, int id)
    {
        return En(base, "SELECT group_concat(TIPOLISTA || trim(ifnull(IDLISTA, '')) || ':' || printf('%.4f|%.4f|%.4f|%.4f|%.4f|%.4f',"
                        " COSTO, UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4), ' ') FROM (SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE " +
                            Donde(id) + " ORDER BY TIPOLISTA, IDLISTA)")
            .toString()
            .toStdString();
    }
    // The article's price history rows past the first `desde`.
    std::string Historia(const QString& base, int id, int desde)
    {
        return En(base, QString("SELECT group_concat(trim(ifnull(IDLISTA, '')) || ':' || printf('%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|%.4f|"
                                "%.4f|%.4f', COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8), ' ') "
                                "FROM (SELECT * FROM V_MV_PRECIOSHIS WHERE %1 ORDER BY ID LIMIT -1 OFFSET %2)")
                               .arg(Donde(id))
                               .arg(desde))
            .toString()
            .toStdString();
    }
    int Historias(const QString& base, int id)
    {
        return En(base, "SELECT COUNT(*) FROM V_MV_PRECIOSHIS WHERE " + Donde(id)).toInt();
    }

    // Every sale list holds the article's cost and the margin of its price over it by the lists'
    // rule; the purchase list the cost too.
    void ListasDelCosto(const QString& base, int id)
    {
        SCOPED_TRACE("lists at " + base.toStdString());
        const QString a = " FROM V_MA_ARTICULOS WHERE ID = " + QString::number(id);
        const Currency costo = Currency::fromString(En(base, "SELECT COSTO" + a).toString());
        const Currency tasa = Currency::fromString(En(base, "SELECT TASAIVA" + a).toString());
        const bool exento = En(base, "SELECT ifnull(EXENTO, 0)" + a).toInt() != 0;
        const QString listas = En(base, "SELECT group_concat(TIPOLISTA || ';' || trim(IDLISTA) || ';' || PRECIO3 || ';' || COSTO || ';' || "
                                        "ifnull(CONIVA, 0) || ';' || UTILIDAD, '|') FROM V_MA_PRECIOS WHERE " + Donde(id))
                                   .toString();
        ASSERT_EQ(listas.count('|'), 3) << listas.toStdString();
        for (const QString& l : listas.split('|')) {
            SCOPED_TRACE(l.toStdString());
            const QStringList c = l.split(';');
            EXPECT_EQ(Currency::fromString(c[3]), costo);
            if (c[0] == "V") {
                EXPECT_EQ(Currency::fromString(c[5]), Margen(Currency::fromString(c[2]), costo, c[4].toInt() != 0, tasa, exento));
            }
        }
    }

    // The sheet of the edition, loaded with the article alone.
    void AbreSobre(int id)
    {
        f.reset();
        AbreConEdicion(GetParam().retail ? "SI" : "NO");
        Filtro("Descripcion")->setText(db->scalar("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE ID = " + QString::number(id)).toString());
        QTest::mouseClick(f->CmdCargar, Qt::LeftButton);
        ASSERT_EQ(g()->Rows(), 2);
        ASSERT_EQ(Fila(id), 1);
    }

    void Recorre(int id) { Recorre(id, GetParam().camino, GetParam().tecleado); }
    // The road over the article: a cost or price typed (`texto`), or the increase's percentage
    // over the sale list in the dialog's line `lista`.
    void Recorre(int id, Camino camino, const char* texto, int lista = 0)
    {
        switch (camino) {
        case Camino::Hoja: {
            Pulsa(id, "Costo");
            Teclea(EnPantalla(texto));
            Tecla(Qt::Key_Return);
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            break;
        }
        case Camino::Formulario:
            // The supplier's list price: both editions' forms take the cost from it.
            EnElFormularioDe(id, GetParam().retail, "Precio1", EnPantalla(texto));
            break;
        case Camino::AltaRapida: {
            ArtAlta::Liberar();
            const QString codigo = QString::number(id);
            ArtAlta::Global().BuscaArticulo = [codigo] { return codigo; };
            InstalaAltaRapida();
            const bool hecho = EnModal<FrmArtAlta>([] { VentanasRelacionadas::Instalados().CargaRapida(); }, [&](FrmArtAlta* w) {
                w->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                auto campo = [w](int n) { return w->findChild<QLineEdit*>(QStringLiteral("TxtFields_%1").arg(n)); };
                campo(ArtAlta::iIdArticulo)->setFocus();
                QTest::keyClick(campo(ArtAlta::iIdArticulo), Qt::Key_F5);
                QLineEdit* c = campo(ArtAlta::iCosto);
                c->setFocus();
                c->selectAll();
                QTest::keyClicks(c, EnPantalla(texto));
                QTest::keyClick(c, Qt::Key_F2);
                QTest::keyClick(w, Qt::Key_Escape);
                if (w->isVisible()) w->close();
            });
            EXPECT_TRUE(hecho);
            ArtAlta::Liberar();
            break;
        }
        case Camino::PreciosVenta: {
            InstalaPreciosVenta();
            g()->setRow(Fila(id));
            f->CmdPreciosVenta_Click();
            QPointer<FrmPreciosVenta> w = FrmPreciosVenta::Instancia();
            ASSERT_TRUE(w);
            PreciosVenta& m = w->Modelo();
            int fila = -1;
            for (int r = 1; r < m.MSFlexGrid6.Rows(); ++r)
                if (m.MSFlexGrid6.TextMatrix(r, 0).trimmed() == "WEB") fila = r;
            ASSERT_GT(fila, 0);
            w->MSFlexGrid6->setCurrentCell(fila, m.ColGrid("Minorista"));
            const QString precio = EnPantalla(texto);
            QTest::keyClick(w->MSFlexGrid6, precio.at(0).toLatin1());
            ASSERT_FALSE(w->txtEditV->isHidden());
            QTest::keyClicks(w->txtEditV, precio.mid(1));
            QTest::keyClick(w->txtEditV, Qt::Key_Return);
            QTest::keyClick(w->MSFlexGrid6, Qt::Key_F2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w.isNull()) << TestOperator().messages().join("|").toStdString();
            if (w) w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        }
        case Camino::PreciosClase:
        case Camino::PreciosClaseCosto: {
            g()->setRow(Fila(id));
            FrmPEA_Precios w(FrmPEA_Precios::DesdePlanilla(*g(), {f->NOM_PCLASE1, f->NOM_PCLASE2, f->NOM_PCLASE3, f->NOM_PCLASE4,
                                                               f->NOM_PCLASE5, f->NOM_PCLASE6, f->NOM_PCLASE7, f->NOM_PCLASE8}));
            ASSERT_TRUE(w.Form_Load());
            w.show();
            KxFlexGrid* v = w.MSFlexGrid2;
            int fila = -1;
            for (int r = 1; r < v->Rows(); ++r)
                if (v->TextMatrix(r, 1).trimmed() == "WEB") fila = r;
            ASSERT_GT(fila, 0);
            v->setRow(fila);
            v->setCol(camino == Camino::PreciosClase ? 2 + kClaseVenta : 2);
            v->setFocus();
            const QString precio = EnPantalla(texto);
            QTest::keyClick(v, precio.at(0).toLatin1());
            ASSERT_FALSE(w.txtEditV->isHidden());
            QTest::keyClicks(w.txtEditV, precio.mid(1));
            QTest::keyClick(w.txtEditV, Qt::Key_Return);
            QTest::keyClick(v, Qt::Key_Escape);
            break;
        }
        case Camino::Aumento: {
            InstalaAumento();
            // The confirmation, then what the sheet tells once the dialog is gone.
            TestOperator().expectMsgBox(QString::fromUtf8("Esta por aplicar una variación del ") + EnPantalla(texto) + "% a la lista",
                                        MsgBoxResult::Yes);
            TestOperator().answerMsgBox(MsgBoxResult::OK);
            EXPECT_TRUE(EnModal<frmAumentoBorradorPrecios>([&] { QTest::mouseClick(f->cmdAumento, Qt::LeftButton); },
                                                           [&](frmAumentoBorradorPrecios* d) {
                                                               d->lstListas->topLevelItem(lista)->setCheckState(0, Qt::Checked);
                                                               QTest::keyClicks(d->txtAumento, EnPantalla(texto));
                                                               QTest::mouseClick(d->cmdAplicar, Qt::LeftButton);
                                                               QTest::mouseClick(d->cmdSalir, Qt::LeftButton);
                                                           }));
            break;
        }
        }
        EXPECT_TRUE(TestOperator().allAnswersUsed());
        for (const auto& s : TestOperator().shown())
            EXPECT_TRUE(s.text.startsWith(QString::fromUtf8("Esta por aplicar")) || s.text == AperturasPlanilla::kAvisoBorrador ||
                        s.text.startsWith("Los precios de las listas"))
                << s.text.toStdString();
        TestOperator().clear();
        f.reset();
    }
    bool CambiaCosto() const
    {
        const Camino c = GetParam().camino;
        return c == Camino::Hoja || c == Camino::Formulario || c == Camino::AltaRapida || c == Camino::PreciosClaseCosto;
    }
};

TEST_P(CostoCaminos, TheDraftAndTheLiveRoadEndWithTheSameRowsEverywhere)
{
    Prepara();
    const Currency costoInicial = Currency::fromString(db->scalar("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 5").toString());
    std::map<QString, int> historia4, historia5;
    std::map<QString, std::string> vivos4, inicial5;
    for (const QString& base : Bases()) {
        historia4[base] = Historias(base, 4);
        historia5[base] = Historias(base, 5);
        vivos4[base] = Vivos(base, 4);
        inicial5[base] = Vivos(base, 5);
        // The copy holds what the original does.
        ASSERT_EQ(inicial5[base], vivos4[base]) << base.toStdString();
    }

    // With the draft in use the road stages: nothing live changes anywhere, the draft is the same
    // everywhere, until "&Aplicar".
    Cfg("PreciosArticulosPorBorrador", "SI");
    AbreSobre(4);
    Recorre(4);
    const std::string staged = Borrador(QString(), 4);
    EXPECT_FALSE(staged.empty());
    for (const QString& base : Bases()) {
        SCOPED_TRACE("staged " + base.toStdString());
        EXPECT_EQ(Vivos(base, 4), vivos4[base]);
        EXPECT_EQ(Borrador(base, 4), staged);
        EXPECT_EQ(Historias(base, 4), historia4[base]);
    }
    AplicaElBorrador();
    EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();

    // Without it the same road on the copy writes live.
    Cfg("PreciosArticulosPorBorrador", "NO");
    ModConfiguracion::ResetModConfiguracion();
    AbreSobre(5);
    Recorre(5);

    const std::string fin = Vivos(QString(), 5);
    EXPECT_NE(fin, inicial5[QString()]);
    const std::string historia = Historia(QString(), 5, historia5[QString()]);
    for (const QString& base : Bases()) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(Vivos(base, 4), fin);
        EXPECT_EQ(Vivos(base, 5), fin);
        EXPECT_EQ(Borrador(base, 4), "");
        EXPECT_EQ(Borrador(base, 5), "");
        EXPECT_EQ(Historia(base, 4, historia4[base]), historia);
        EXPECT_EQ(Historia(base, 5, historia5[base]), historia);
    }
    // One history row of the article's own for a new cost; a list's price a row of the list's
    // where its classes 4 to 8 changed.
    const int propias = db->scalar(QString("SELECT COUNT(*) FROM (SELECT * FROM V_MV_PRECIOSHIS WHERE %1 ORDER BY ID LIMIT -1 OFFSET "
                                           "%2) WHERE trim(ifnull(IDLISTA, '')) = ''")
                                       .arg(Donde(5))
                                       .arg(historia5[QString()]))
                            .toInt();
    EXPECT_EQ(propias, CambiaCosto() ? 1 : 0) << historia;

    EXPECT_EQ(Currency::fromString(db->scalar("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 5").toString()) != costoInicial,
              CambiaCosto());
    ListasDelCosto(QString(), 5);
}

INSTANTIATE_TEST_SUITE_P(Caminos, CostoCaminos, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// Two roads staged over one article and applied together: an increase of 7 % on the list WEB and
// a new cost typed in the sheet. Every list ends with the applied cost and the margin of its price
// over it (WEB's raised price among them), the same at every point of sale, in both editions.
class DosCaminos : public CostoCaminos {};

TEST_P(DosCaminos, AStagedIncreaseAndAStagedCostAppliedLeaveEveryListOnTheNewCost)
{
    Prepara();
    const std::string antes = Vivos(QString(), 4);
    Cfg("PreciosArticulosPorBorrador", "SI");
    AbreSobre(4);
    Recorre(4, Camino::Aumento, "7", 2);
    AbreSobre(4);
    Recorre(4, Camino::Hoja, "850");
    for (const QString& base : Bases()) EXPECT_EQ(Vivos(base, 4), antes) << base.toStdString();
    AplicaElBorrador();
    EXPECT_DOUBLE_EQ(Num("SELECT COSTO FROM V_MA_ARTICULOS WHERE ID = 4"), 850);
    const std::string fin = Vivos(QString(), 4);
    for (const QString& base : Bases()) {
        EXPECT_EQ(Vivos(base, 4), fin) << base.toStdString();
        EXPECT_EQ(Borrador(base, 4), "") << base.toStdString();
        ListasDelCosto(base, 4);
    }
    // WEB took the increase.
    EXPECT_GT(Num("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND trim(IDLISTA) = '3' AND " + Donde(4)),
              Num("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND trim(IDLISTA) = '3' AND " + Donde(5)));
}

INSTANTIATE_TEST_SUITE_P(Ediciones, DosCaminos,
                         ::testing::Values(Caso{"Estandar", Camino::Hoja, false, "850"}, Caso{"Minorista", Camino::Hoja, true, "850"}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// The retail form makes the cost from the supplier's list price (ClasePrecioListaProv) and what
// goes onto it, and keeps its "Costo" field locked: a cost typed there is refused with the form's
// message, once, and the save writes nothing of it anywhere.
class CostoBloqueado : public CostoCaminos {};

TEST_P(CostoBloqueado, ACostTypedInTheRetailFormIsRefusedWithItsMessage)
{
    Prepara();
    Cfg("ClasePrecioListaProv", "1");
    ModConfiguracion::ResetModConfiguracion();
    std::map<QString, std::string> antes;
    for (const QString& base : Bases()) antes[base] = Vivos(base, 5);
    AbreSobre(5);
    g()->setRow(Fila(5));
    f->chkActivos->setFocus();
    EnElFormulario(f->chkActivos, "FrmMA_ArticulosSuper", [&](QDialog* forma) {
        forma->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma));
        QLineEdit* costo = CampoDe(forma, "Costo");
        const QString mostrado = costo->text();
        TestOperator().answerMsgBox(MsgBoxResult::OK);
        TecleaCampo(forma, "Costo", EnPantalla("900"));
        EXPECT_EQ(costo->text(), mostrado);
        ASSERT_EQ(TestOperator().messages().size(), 1);
        EXPECT_TRUE(TestOperator().messages()[0].startsWith("El Costo se calcula con el precio de lista del proveedor"))
            << TestOperator().messages()[0].toStdString();
        TestOperator().clear();
        QTest::keyClick(forma->focusWidget() ? forma->focusWidget() : forma, Qt::Key_F2);
        EXPECT_FALSE(forma->isVisible()) << TestOperator().messages().join("|").toStdString();
        EXPECT_TRUE(TestOperator().shown().empty()) << TestOperator().messages().join("|").toStdString();
        if (forma->isVisible()) forma->hide();
    });
    for (const QString& base : Bases()) EXPECT_EQ(Vivos(base, 5), antes[base]) << base.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Minorista, CostoBloqueado, ::testing::Values(Caso{"Formulario", Camino::Formulario, true, "900"}),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace

} // namespace test_planilla_costo_caminos
