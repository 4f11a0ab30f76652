/*
 * Prepares tests that lay out and load voucher grids: a text measurer with fixed widths, four
 * grids with three editors, and helpers that write voucher types, headers, lines and articles as
 * database rows. CptesTest builds the grids anew for each test and hands them to a ClsCmnCptes
 * through Inicializa. For the loading tests, rows go in first with Cabecera, Linea and Articulo;
 * Carga then lays the grids out and loads the voucher into them.
 */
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
        // "Xab" measures 150 + 75 + 75 = 300; a lowercase x counts 75 like the rest.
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
        // The fourth grid goes last, after the voucher type. Carga's loading call names three
        // grids only, so this is where the object is handed g4.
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

#include <QVariantMap>

// Stored vouchers for the loading tests.
class CargaTest : public CptesTest {
protected:
    void SetUp() override
    {
        CptesTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        Config("PIVA", "21");
        Config("CONDIVA", "1");
    }

    void Inserta(const QString& tabla, const QVariantMap& campos)
    {
        QStringList nombres, valores;
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            nombres << it.key();
            const QVariant& v = it.value();
            if (v.isNull())
                valores << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QString)
                valores << "'" + v.toString().replace('\'', QLatin1String("''")) + "'";
            else
                valores << QString::number(v.toDouble(), 'g', 15);
        }
        // The three-argument arg() fills the places in one pass, so a value that itself holds "%1"
        // stays as it is.
        db->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(','), valores.join(',')));
    }
    // A header of a sales voucher (complement 1) or of a purchase one (supplier P01).
    void Cabecera(const QString& prefijo, const QString& tc, const QString& id, QVariantMap extra = {})
    {
        // The key fields replace whatever the caller put in the map. The complement "1" and the
        // supplier "P01" are the same ones Carga asks for, so a row written here matches the
        // voucher it loads.
        extra["TC"] = tc;
        extra["IDCOMPROBANTE"] = id;
        if (prefijo == "V_")
            extra["IdComplemento"] = QStringLiteral("1");
        else
            extra["CUENTA"] = QStringLiteral("P01");
        Inserta(prefijo + "MV_CPTE", extra);
    }
    void Linea(const QString& prefijo, const QString& tc, const QString& id, QVariantMap campos)
    {
        campos["TC"] = tc;
        campos["IDCOMPROBANTE"] = id;
        if (prefijo == "V_")
            campos["IdComplemento"] = QStringLiteral("1");
        else
            campos["CUENTA"] = QStringLiteral("P01");
        Inserta(prefijo + "MV_CPTEINSUMOS", campos);
    }
    void Articulo(QVariantMap campos) { Inserta("V_MA_ARTICULOS", campos); }

    // Loads a voucher into the grids laid out for it.
    void Carga(ClsCmnCptes& c, const QString& tc, const QString& id, bool compras = false, const QString& destino = QString(),
               bool convertir = false, std::int16_t reparto = 0, QString letra = QStringLiteral("A"), bool modificacion = false)
    {
        Inicializa(c, tc);
        m_reparto = reparto;
        m_letra = letra;
        c.AsignarDatosComprobante(tc, id, QStringLiteral("1"), g1.get(), g2.get(), g3.get(), QVariant(), &cabecera, compras,
                                  QStringLiteral("P01"), m_reparto, convertir, QString(), destino, m_letra, modificacion);
    }

    RecordsetPtr cabecera;
    std::int16_t m_reparto = 0;
    QString m_letra;
};
