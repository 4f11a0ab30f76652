#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include "Currency.h"
#include "Recordset.h"

class ProgramError;

// The state and rules of the bag production quotation form, with no widget: the quotation's
// entry fields by index (each with its data field and lookup tag), the result and description
// labels, the toolbar items that are enabled, the mode flags and the record source over
// V_MV_COTIZAR. FrmCotizar copies this state into its controls and hands the controls' events to
// it; the tests drive it with no window.
class Cotizacion {
public:
    // An entry field of TxtFields.
    struct Campo {
        QString DataField;
        QString Tag;       // lookup: a table or view, "Fecha", or blank
        QString Texto;
        int MaxLength = 0; // 0: the column's width
        bool Enabled = true;
        bool Visible = true;
        // A number the operator types: the caption that names the field in a refusal (empty for
        // a code, a text, a date and the work fields).
        QString Numero;
    };
    // A description label of lblDesc: the entry field it describes and the column it shows.
    struct Descripcion {
        QString DataField;
        QString Tag = QStringLiteral("Descripcion");
        QString Caption = QStringLiteral("...");
    };

    static constexpr int CantidadCampos = 42;
    static constexpr int PrimerCampoTrabajo = 28; // 28 .. 41 keep the costing's results
    static constexpr int DescDesde = 5;
    static constexpr int DescHasta = 14;

    Cotizacion();

    // ---- public members of the form ------------------------------------------------------------
    QString pMonedaOriginal; // currency handed to the price lookups; "1" when blank

    // ---- fields, labels, toolbar ----------------------------------------------------------------
    QVector<Campo> TxtFields;            // 0 .. 41
    QMap<int, Descripcion> lblDesc;      // 5 .. 14
    int IndiceCampo(const QString& dataField) const; // -1 when none (case ignored)
    QString Texto(const QString& dataField) const;
    void SetTexto(const QString& dataField, const QString& texto);

    // Result labels by name ("lblMetros", "lblImpresión" ...); setting one fires its change
    // handler, which copies the caption into the work field bound to it.
    QString Caption(const QString& etiqueta) const { return m_captions.value(etiqueta); }
    void SetCaption(const QString& etiqueta, const QString& texto);
    static const QStringList& Etiquetas(); // every result label, in the order of the layout

    // Toolbar items enabled (NUEVO, BORRAR, GRABAR, CANCELAR, CERRAR, CONSULTAR).
    QMap<QString, bool> ItemEnabled;

    // ---- form state --------------------------------------------------------------------------------
    RecordsetPtr mRegistro;
    QString mTablaActiva = QStringLiteral("V_Mv_COTIZAR");
    bool mNuevo = false;
    bool mModificar = false;
    bool mBorrar = false;
    bool mGrabando = false;
    bool mError = false;
    int mIndiceActual = -1; // the field that last got the focus; -1 before any
    QString mFechaElegida;
    bool Visible = false;   // the window is shown (Form_Unload hides it)

    // ---- form procedures -------------------------------------------------------------------------
    void Form_Load();
    void Inicializa();
    void AbrirRecordset(const QString& tablaActiva);
    void MuestraCotizacion();
    void Form_Unload();
    void Form_KeyDown(int KeyCode, int Shift);
    void UtilVek1_click(const QString& Key);

    // Detail state and code descriptions.
    void DetalleOn(bool Off);
    void InicializaDetalle();
    void VerRelacion();

    // Field entry.
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift = 0);
    void CampoValida(int Index);
    bool DatosValidos();
    void ConsultaCampoCotizar();

    // Costing.
    void Totaliza_Cotizar(const QString& Campo = QString());

    // Saving.
    void GrabaCotizacion();
    // The text the row takes for a field: a number in its stored form, any other text as typed.
    QString Guardado(int Index) const;

    // The text of REPORTE's record selection for a code.
    static QString SeleccionReporte(const QString& codigo);

    // ---- what the window provides (none in the tests unless set) ---------------------------------
    std::function<void(int Index)> SeleccionaCampo; // focus to the field, its whole text selected
    std::function<void(int Index)> SeleccionaTexto; // the field's trimmed text selected
    std::function<void(int Index)> PasaFoco;        // focus on after an accepted field
    std::function<bool(QString& Fecha)> ElegirFecha; // date picker; false when cancelled

    // ---- what other areas provide ------------------------------------------------------------------
    // The code field of the standard article form, read by the load ("" without that form).
    using CodigoArticuloHook = std::function<QString()>;
    static CodigoArticuloHook SetCodigoFormularioArticulos(CodigoArticuloHook hook);
    // The price of an article in a price list at a class (0 the cost), as the voucher totals
    // answer it; the built-in one reads the list rows and the article master.
    using ImporteListaHook = std::function<Currency(const QString& idLista, int& ClasePR, const QString& CodArticulo,
                                                    QString& FechaCPte, const QString& MonedaCpte)>;
    static ImporteListaHook SetImporteLista(ImporteListaHook hook);
    static Currency ImporteListaPropio(const QString& idLista, int& ClasePR, const QString& CodArticulo,
                                       QString& FechaCPte, const QString& MonedaCpte);
    // Report printing: report name, formulas, record selection, ODBC connection text.
    using ImprimeReporteHook = std::function<void(const QString& Reporte, const QStringList& Formulas,
                                                  const QString& Seleccion, const QString& Conexion)>;
    static ImprimeReporteHook SetImprimeReporte(ImprimeReporteHook hook);

private:
    void seleccionaCodigo();
    void campoValidaPasos(int Index, QString& mensaje);
    Currency precio(const QString& dataField);
    void grabaPasos();
    int trataErrorGrabacion(const ProgramError& e, int campo, bool& enEdicion);

    QMap<QString, QString> m_captions;
};
