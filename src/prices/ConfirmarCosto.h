#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "Currency.h"
#include "Recordset.h"

class QObject;

// The rules of the cost confirmation window (FrmConfirmar): after an article's cost changed, the
// quotations that use the article as a cost item (quotation mode) or the composed articles built
// from it (composition mode, Insumos) are searched, listed and, when the operator authorises it,
// recomputed. No widget: the window copies the list and the progress into its controls.
class ConfirmarCosto {
public:
    // ---- public variables, in declaration order ------------------------------------------------
    QString pMonedaOriginal; // currency number of the opener ("1" when blank)
    bool HayDatos = false;   // the last search found something to confirm
    bool Insumos = false;    // composition mode; quotation mode when false
    bool gCancelo = false;   // the operator refused the update

    // What the dialog reads of the article form that opened it: the text of its code field.
    QString CodigoFormulario;
    // The caption of the title label (the caller replaces it).
    QString lblTitulo = QStringLiteral("Los siguientes artículos se actualizarán:");

    // One line of the list: sub-item 1 the code, sub-item 2 its description.
    struct Linea {
        QString Codigo;
        QString Descripcion;
    };
    QVector<Linea> LvwActualizar;
    // The progress bar's range and value.
    int PBMinimo = 0, PBMaximo = 100, PBValor = 0;
    // The window the cost roll-up moves the progress bar of ("PBActualizando"); may be null.
    QObject* Formulario = nullptr;

    // Set when the search found nothing (the dialog hides itself) and when it unloads itself.
    bool Oculto = false;
    bool Descargado = false;
    // The operator's authorisation only is taken: quotation mode before the article is written
    // records it in Autorizado, and the update runs once the article holds its new cost.
    bool SoloAutorizar = false;
    bool Autorizado = false;

    // ---- procedures ----------------------------------------------------------------------------
    void Form_Load();
    void Form_Activate();
    // Every level of composed articles above the first statement's rows, as "a,b,c".
    void BuscaInsumos(const QString& sql, QString& Finales);
    void InicializaLista();
    void LlenaLista(const QString& codigos);
    // Recomputes the current quotation of RsActualizar (its cost items, printing total, and the
    // cost and price of its article in CostoCotizacion / PrecioCotizacion).
    void Totaliza_Cotizar();
    void cmdAutorizar_Click();
    void cmdCancelar_Click();

    // The article whose cost changed, fitted to 25 characters.
    QString CodigoArticulo;
    RecordsetPtr RsActualizar;
    Currency CostoCotizacion;
    Currency PrecioCotizacion;

    // The composed articles of one article: the statement of the search.
    static QString SentenciaInsumos(const QString& codigo);

    // The price of a class (0: the cost) of an article in a sale list, in a currency, at a date:
    // the part of the voucher totals' price lookup the quotations need. The voucher totals may
    // install their own.
    using ImporteListaHook = std::function<Currency(const QString& Lista, int Clase, const QString& Articulo,
                                                    const QString& Fecha, const QString& Moneda)>;
    static ImporteListaHook SetImporteListaHook(ImporteListaHook hook);
    static Currency ImporteLista(const QString& Lista, int Clase, const QString& Articulo, const QString& Fecha,
                                 const QString& Moneda);

private:
    void buscaCotizaciones();
    void buscaCompuestos();
    void autorizaCotizaciones();
    bool autorizaCompuestos(); // false when nothing landed
    void progreso(int valor);
    int trata(const class ProgramError& e);
};
