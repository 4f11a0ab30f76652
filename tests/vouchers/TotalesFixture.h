/*
 * Drives the totals calculation with a scripted window in place of a real one, over in-memory
 * grids the test fills row by row. SetUp installs a factory whose windows share one Guion: the
 * test writes its answers there beforehand and reads the counts and members back afterwards.
 * TearDown takes the factory out again before the base fixture cleans up.
 */
#pragma once

#include <memory>

#include "CfgMasUsadas.h"
#include "GrillaCpte.h"
#include "VouchersFixture.h"
#include "clsTotales.h"

// A totals window that records what the totals handed it and answers as scripted.
class VentanaPrueba : public VentanaTotales {
public:
    // Held through a shared_ptr because the window belongs to whoever asked the factory for it and
    // may be gone when the test looks. Several windows made in one test add to the same counts.
    struct Guion {
        bool acepta = false;
        bool conPagos = false;
        int mostrada = 0;
        int descargada = 0;
        int obtieneTotales = 0;
        QStringList habilitados, deshabilitados;
        MiembrosVentanaTotales ultimo; // the members as they were when the window was shown or released
        std::function<void(MiembrosVentanaTotales&)> alMostrar;
    };
    explicit VentanaPrueba(std::shared_ptr<Guion> g) : m_g(std::move(g)) {}
    // Takes the members once more, so that changes made after the window was shown are seen too.
    ~VentanaPrueba() override { m_g->ultimo = m; }
    void HabilitaCampo(const QString& campo, bool si) override { (si ? m_g->habilitados : m_g->deshabilitados) << campo; }
    void MostrarModal() override
    {
        ++m_g->mostrada;
        m.pAcepto = m_g->acepta;
        // Payments count only with an acceptance: conPagos without acepta leaves this false.
        m.pCargoMediosDePago = m_g->acepta && m_g->conPagos;
        // Runs after the scripted answers are set, so a test can change them here, and before the
        // copy below, which then holds its changes.
        if (m_g->alMostrar) m_g->alMostrar(m);
        m_g->ultimo = m;
    }
    void ObtieneTotales(bool&) override { ++m_g->obtieneTotales; }
    void Descargar() override { ++m_g->descargada; }

private:
    std::shared_ptr<Guion> m_g;
};

class TotalesTest : public VouchersDbTest {
protected:
    void SetUp() override
    {
        VouchersDbTest::SetUp();
        ModCfgMasUsadas::gCantidadDecimales = QStringLiteral("2");
        Config("PIVA", "21");
        Config("PIVARec", "10.5");
        Config("CONDIVAEMPRESA", "1");
        guion = std::make_shared<VentanaPrueba::Guion>();
        // The lambda holds the Guion itself and not the fixture. A test has to change the object
        // in place: pointing guion at another one would not reach the windows.
        auto g = guion;
        SetFabricaVentanaTotales([g] { return std::make_unique<VentanaPrueba>(g); });
    }
    void TearDown() override
    {
        SetFabricaVentanaTotales({});
        VouchersDbTest::TearDown();
    }
    static QString T(const Currency& c) { return c.toString(); }

public:

    // Grids with their heading row: tasks, articles, other concepts.
    GrillaMemoria tareas{30, 1}, articulos{120, 1}, otros{10, 1};
    std::shared_ptr<VentanaPrueba::Guion> guion;

    // An article line: code, quantity, discount %, shown price, exempt, price without VAT, VAT rate.
    int Articulo(const QString& codigo, const QString& cantidad, const QString& dto, const QString& mostrado,
                 const QString& exento, const QString& sinIva, const QString& tasa)
    {
        // The new row's index is returned so that a test can fill further columns. The same datum
        // sits elsewhere in each grid: the VAT rate is column 36 here, 23 in the tasks and 6 in
        // the other concepts.
        const int f = articulos.AgregaFila();
        articulos.SetTextMatrix(f, 0, codigo);
        articulos.SetTextMatrix(f, 8, cantidad);
        articulos.SetTextMatrix(f, 14, dto);
        articulos.SetTextMatrix(f, 17, mostrado);
        articulos.SetTextMatrix(f, 19, exento);
        articulos.SetTextMatrix(f, 20, sinIva);
        articulos.SetTextMatrix(f, 36, tasa);
        return f;
    }
    int Tarea(const QString& codigo, const QString& tiempo, const QString& importe, const QString& sinIva,
              const QString& exento = "0", const QString& tasa = "")
    {
        const int f = tareas.AgregaFila();
        tareas.SetTextMatrix(f, 0, codigo);
        tareas.SetTextMatrix(f, 2, tiempo);
        tareas.SetTextMatrix(f, 3, importe);
        tareas.SetTextMatrix(f, 5, exento);
        tareas.SetTextMatrix(f, 6, sinIva);
        tareas.SetTextMatrix(f, 23, tasa);
        return f;
    }
    int Otro(const QString& detalle, const QString& sinIva, const QString& importe, const QString& cuenta = "",
             const QString& tipo = "", const QString& tasa = "")
    {
        const int f = otros.AgregaFila();
        otros.SetTextMatrix(f, 0, detalle);
        otros.SetTextMatrix(f, 1, sinIva);
        otros.SetTextMatrix(f, 2, importe);
        otros.SetTextMatrix(f, 3, cuenta);
        otros.SetTextMatrix(f, 4, tipo);
        otros.SetTextMatrix(f, 6, tasa);
        return f;
    }
};
