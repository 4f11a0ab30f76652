#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

#include "ValorNumerico.h"
#include "articles/rules/CostoArticulo.h"
#include "Currency.h"
#include "ModServicioProductos.h"
#include "Recordset.h"
#include "RegistroLeido.h"
#include "articles/window/CambiosCampos.h"

// The state and rules of the quick article entry window (FrmArtAlta), with no widget: the entry
// fields by index and data field, the description boxes and labels, the flags and option boxes,
// the picture, the status line and the reference prices. The operator scans a barcode; a known
// article is shown, an unknown one is filled from the master barcode service and the
// product-information service, and F2 creates the article (or saves the known one). The window
// copies this state into its controls and hands their events to it; the tests drive it alone.
class ArtAlta {
public:
    struct Campo {
        QString DataField;
        QString Tag;       // lookup table of the field (" " or "" for none)
        int MaxLength = 0; // 0: unlimited
        QString Texto;
        QString Caption;   // the label beside it
        bool Enabled = true;
        bool Visible = true;
        QString ToolTip;
        bool CausesValidation = true;
    };
    struct Check {
        QString DataField;
        QString Caption;
        int Value = 0;
    };
    enum Indice {
        iIdArticulo = 0, iDescripcion, iPrecio, iIdUnidad, iIdRubro, iIdTipo, iIdFamilia, iCosto, iCodigo,
        iTasaIVA, iUtl_P1, iCodigoArtProveedor, iCuentaProveedor, iRutaImagen
    };
    // The picture box of the window, in twips.
    static constexpr double AnchoPicLogo = 2775;
    static constexpr double AltoPicLogo = 2535;

    ArtAlta();

    // The program-wide instance (the window lives for the whole run: members keep their values
    // between openings). Liberar() drops it (tests).
    static ArtAlta& Global();
    static void Liberar();

    // ---- public members ----------------------------------------------------------------------
    bool pAceptar = false;
    QString CodArtNuevo;
    QString pIdLista;
    bool DesdeConsulta = false;
    bool AutoSearch = false;
    QString EANToSearh;
    bool pOnlySearch = false;
    bool pAccept = false;
    QString pEAN;
    QString pDescription, pDescriptionBrand, pDescriptionUnitOfMeasurement, pImageLinkToDownload, pImageName;
    QString URL_SERVICE, API_KEY;
    QString Description, ImageLinkToDownload, ImageName, DescriptionBrand, DescriptionUnitOfMeasurement, ErrMessage;

    // ---- controls ------------------------------------------------------------------------------
    QVector<Campo> TxtFields; // 14
    QVector<Campo> TxtDesc;   // category, brand, unit, family
    QVector<Campo> lblDesc;   // Texto is the caption; Tag the column shown
    QVector<Check> ChkFields; // Exento, Pesable
    int ChkLimpiar = 1, ChkControlPrecios = 0, ChkOrdenDP = 0, ChkBuscarImagen = 0, ChkBaseMaestra = 0;
    QString LblProceso;
    QColor LblProcesoFondo = Qt::white;
    bool LblProcesoVisible = true;
    QString LblLista = QStringLiteral("LISTA:");
    bool lblPreciosIvaVisible = false;
    bool Label1Visible = true;
    QString lblMensaje;
    QString Label9Tag;       // the barcode last sent to the product-information service
    QImage imglogo;          // the picture as loaded (a path in imglogoToolTip)
    QString imglogoToolTip;
    QImage PicLogoPicture;   // the box's own picture (a download by barcode loads it)
    QImage PicLogoDibujo;    // what is painted on the box's surface, in PicLogoArea
    QRectF PicLogoArea;
    bool Visible = false;    // the window is shown (F2 from a field validation hides it)
    bool Cargada = false;    // loaded: between Form_Load and Form_Unload
    // Reference prices: one row per offer (commerce, date, price, quantity, available, address).
    QVector<QStringList> ListView1;
    int ListView1Seleccion = -1;
    // Per row: its colour (red + 256 green + 65536 blue, -1 the list's own) and weight.
    struct MarcaFila {
        long Color = -1;
        bool Negrita = false;
    };
    QVector<MarcaFila> ListView1Marcas;

    // ---- form state ----------------------------------------------------------------------------
    int CampoActivo = 8;
    bool HayError = false;
    bool Grabando = false;
    bool ArticuloNuevo = false;
    bool ArticuloExistente = false;
    // The existing article the window shows (its code fitted to 25, and its barcode as stored):
    // F2 saves onto this one, whatever its description says. Empty while the window holds a new one.
    QString ArticuloEnPantalla, BarraEnPantalla;
    // The last article saved since the window was loaded: what the caller is handed, also after ESC.
    QString ArticuloGrabado;
    RecordsetPtr RsArticulo, RsCatalogo;
    // The article's row and its list's row as shown: a save of an existing article writes only
    // what the operator changed and asks first where another station changed it since.
    RegistroLeido Leido, LeidoLista;
    // The fields as the existing article was shown: what the operator changed since, and where
    // each changed field comes from.
    CambiosCampos Cambios;
    // The category, brand and unit descriptions as the article was shown, by their data field.
    QHash<QString, QString> DescMostradas;
    // The field a column of the article's row or of its list's row is written from (-1 for none).
    int CampoDeColumna(const RegistroLeido::Conflicto& k) const;
    int CampoDeColumna(bool lista, const QString& columna) const;
    // The one question of a save that met other stations' changes; false on No, when each field
    // named shows the row as stored again and the save leaves it to the other station.
    bool PreguntaCambiados(const RegistroLeido::Cambiado& c);
    LecturasVentana Lecturas();
    QStringList Sentencias;
    QString ListaActualizar;
    QString ClaseVenta = QStringLiteral("1");
    Currency TasaIvaActual;
    bool MaestroConIva = false;
    Currency UltimoPrecio, UltimoCosto, UltimaUtilidad;
    bool EsRetail = false;
    QString CarpetaImagenes;
    int DigitosCodigo = 5;
    QVector<ModServicioProductos::ProductPrice> PreciosReferencia;
    int Foco = 8;            // TxtFields index with the focus; 100 + i for TxtDesc(i)
    QString UltimoMensajeValidacion; // the message the last validation showed
    // The field, text and message of the last refusal shown: the same refusal again (the field
    // left and clicked back) is not shown again, and takes no typing; the save shows it always.
    QString UltimoRechazoMostrado;
    // The active field's text when it took the focus: F2 takes it first only when typed over.
    QString TextoAlEnfocar;
    // The active field was typed in since it was last taken: its focus arriving after the keys
    // (a busy station activates the window late) leaves TextoAlEnfocar as it was before them.
    bool TecleadoSinTomar = false;
    // The refusal of a number typed, shown once while the field keeps that text.
    ValorNumerico::Avisos AvisosNumeros;
    // The rate's text its own rule refused where it was typed (empty once one is taken): the save
    // refuses it again rather than store it.
    QString TasaRechazada;
    bool Validando = false;  // a validation is running (its message box takes the focus away)

    // ---- hooks the window installs (all optional) ----------------------------------------------
    std::function<void()> Refresca;                   // copy the state into the controls now
    std::function<void()> Oculta;                     // hide the window (ends the modal display)
    std::function<void(const QString& control)> GuardaOpcion; // one option box's state for the user
    std::function<void()> GuardaTodo;                 // every control's state for the user
    std::function<void()> RecuperaOpciones;           // the four option boxes from the user's rows
    std::function<QImage()> Portapapeles;             // the clipboard's picture
    // Searches (defaults: the shared lookups). The article search gives the chosen IdArticulo.
    std::function<QString()> BuscaArticulo;
    std::function<QString(const QString& Tabla)> BuscaCodigoTabla;
    // Replication of an article row (default: the point-of-sale and group databases).
    std::function<void(const QString& ClaveSql)> Replica;

    // ---- fields -----------------------------------------------------------------------------
    int IndiceCampo(const QString& DataField) const; // -1 when none (case ignored)
    Campo* CampoDe(const QString& DataField);
    QString Texto(const QString& DataField) const;
    void SetTexto(const QString& DataField, const QString& Texto);
    Campo* DescDe(const QString& DataField);
    Campo* EtiquetaDe(const QString& DataField);
    Check* CheckDe(const QString& DataField);

    // ---- frame (load, activation, unload, commands) --------------------------------------------
    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void Inicializa();
    void PonerCodigo();
    void PerformSearch(const QString& ean) { Q_UNUSED(ean); }
    void CmdAlta_Click();
    void cmdCancelar_Click();
    void CmdMaestro_Click();
    void CmdConsultar_Click() { Consultar(); }
    void CmdGoogle_Click();
    void Command1_Click();
    void UtilVek1_click(const QString& BTag);
    // Key codes: 113 F2, 27 ESC, 118 F7, 116 F5.
    void Form_KeyDown(int KeyCode);
    // An option box changed (by the operator or by code): stores it.
    void OpcionCambiada(const QString& Control);
    void SetOpcion(int& Opcion, const QString& Control, int Valor);
    QString SeccionIni() const;
    // A price class setting ("ClasePrecioVenta", "ClasePrecioListaProv"): "1" to "8", "1" when
    // blank. The class names a column, so any other text reads as "1" too.
    static QString ClasePrecio(const QString& Clave);
    // The cost's routine with the article's row written by the save's own statement.
    CostoArticulo::Ajustes AjustesCosto() const;
    // A new cost into every list of the article and its supplier's purchase rows, inside the save's
    // transaction, its journal entries kept in `replicas` for after the save's own.
    void CostoNuevo(const QString& codigo25, const Currency& costo, std::vector<std::function<void()>>& replicas);
    // With the price draft in use: the article's changed price columns staged as its own draft row,
    // its list's price (and cost) as the list's; their journal entries kept in `replicas`.
    void StageBorrador(const QString& codigo25, const QList<QPair<QString, Currency>>& Articulo,
                       const QPair<QString, QList<QPair<QString, Currency>>>& Lista,
                       std::vector<std::function<void()>>& replicas);

    // ---- validation -----------------------------------------------------------------------------
    void CampoValida(Campo& Texto);
    void validaCampo(Campo& Texto);
    // A number the field does not take, refused: its message (shown once while the field keeps that
    // text, always while saving) and the error flag. False when the field takes it or is no number.
    bool RechazaNumero(Campo& Texto);
    // What the save refuses of the fields as they stand, however they were filled: a number past
    // its field's rule, a text past its column, a NUL. Empty when every field can be written.
    QString RechazoDeCampos() const;
    void TxtFields_GotFocus(int Index);
    // The operator's typing changed the field's text.
    void TxtFields_Change(int Index, const QString& Texto);
    void TxtFields_KeyDown(int Index, int KeyCode);
    void TxtFields_Validate(int Index);
    void EnfocaProveedor();

    // ---- showing an article and price arithmetic -----------------------------------------------
    void AsignarDatos();
    void RecalculaPrecioUtilidad(const QString& Campo, const QString& Valor, bool DesdeUtilidad);
    void VerRelacion();
    void MuestraArticulo(); // the show sequence
    // The sale price typed includes VAT: the window says so (lblPreciosIva) and the article is not exempt.
    bool PrecioConIva() const;
    // The amount a field holds as the workstation writes it; 0 when empty or unreadable.
    Currency Importe(const QString& DataField) const;
    void Consultar();       // F5

    // ---- saving ---------------------------------------------------------------------------------
    // True when the article landed whole (creation or update of an existing one).
    bool AltaArticulos();
    void ActualizarDatos();
    QString ProximoCodigoLibre();

    // ---- master base and product information ---------------------------------------------------
    QString ObtenerDescMaestra(const QString& codigo, bool& pError, QString& Mensaje);
    QString ObtenerDescMaestra2025(const QString& codigo, bool pError, const QString& Mensaje, bool llenarlist);
    bool GetProductInfo(const QString& ean);
    static QString ObtenerCarpetaTemp();
    void AddGetPriceListItem(const ModServicioProductos::ProductPrice& Precio);
    // Marks a row: offers old, sold out or unavailable in red, the cheapest current one green and bold.
    void PaintListviewItem(int Fila, long Color, bool Negrita);
    void MarcaPreciosReferencia(const QDate& Hoy);
    static int IndiceIconoComercio(const QString& Comercio) { Q_UNUSED(Comercio); return 0; }
    void ListView1_DblClick();
    // The icon file of a commerce: true when it exists or was downloaded.
    bool TryGetFavIconCommerce(const QString& commerce, const QString& iconFile);

    // ---- picture --------------------------------------------------------------------------------
    void AsignarFoto(const QString& Imagen);
    void Escalar_Imagen(const QImage& Img1);
    static void AjustaImagen(double w, double h, double W, double H, double& rw, double& rh);
    static void ReducirProporcional(double& a, double& b, double r);
    void DescargarImagen();
    void CmdBuscar1_Click();
    void CmdPegar_Click();
    void CmdQuitar1_Click();
    QString ArchivoTemporal(const QString& Codigo) const;

private:
    void MensajeProceso(const QString& texto, const QColor& fondo);
    void Enfoca(int indice);
    void UpkeepCatalogos(const QString& cRubro, const QString& dRubro, const QString& cTipo, const QString& dTipo,
                         const QString& cUnidad, const QString& dUnidad, bool DescripcionDeEtiqueta);
    void EjecutaMostrando(const QString& sql);
    // The article's row, and its row of the window's list when it has one, to the points of sale.
    void Replicar(const QString& codigo25, const QString& lista = QString(), const QString& tipo = QString());
    // The window's picture stored under the code on its row; false when there is no row.
    // Borrar: the row names no picture, so its files go once the save has committed; Guardada:
    // files were stored (a rolled-back save takes them away again).
    bool GuardaImagen(const QString& codigo25, bool& Borrar, bool& Guardada);
    // The barcode's check (validaCampo).
    bool validaBarra(const QString& valor);
    // The creation's steps (AltaArticulos).
    void catalogosDelAlta(QString& cRubro, QString& cTipo, QString& cUnidad);
    void codigoBalanzaAlta(const QString& codigo);
    // The update's steps (ActualizarDatos), each adding its statements to Sentencias.
    RegistroLeido::Cambio columnaTocada(bool lista);
    void armaSentenciaArticulo(const QString& claseProv, bool costoEnLista, bool costoCambiado, bool borrador, int& campoError,
                               QString& codigo, QList<QPair<QString, Currency>>& staged);
    void armaSentenciaLista(const QString& codigo25, const QString& tipo, bool dulbrek, bool borrador, const QString& claseProv,
                            bool costoEnLista, bool costoCambiado, QPair<QString, QList<QPair<QString, Currency>>>& stagedLista);
    void armaEquivalencias(const QString& codigo25);
    bool grabaListaNueva(const QString& codigo25, const QString& tipo);
    bool correSentencias();
};
