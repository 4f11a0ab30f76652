/*
 * Holds what an article window shows as plain values, with fields, check boxes, grids and combos,
 * and runs the window's events on them without touching a widget. Fields are found by data field
 * name, and each grid shares one floating editor among its cells: a key or double click opens it,
 * and its text reaches the cell when ComprometeEditor runs. Text is validated first through
 * CampoValida, with ErrorEnValidacion telling the outcome. Focus is requested through the Enfoca
 * callback and the EnfocarGrilla and EnfocarEditor pointers. TomaMuestra records the state as
 * shown, and later comparisons with it tell whether there is unsaved work.
 */
#include "EstadoArticulo.h"

#include <QDateTime>

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtConsulta.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "ProgramError.h"
#include "ValorNumerico.h"
#include "articles/window/FilasGraba.h"
#include "articles/window/ValidaCampos.h"

namespace {

bool grillaLlamada(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A cell written past its grid's bounds leaves the grid as it was.
void ignoraFueraDeRango(const std::function<void()>& paso)
{
    // Only a ProgramError, which SetTextMatrix throws for a bad index, is absorbed; anything else
    // still reaches the caller.
    try {
        paso();
    } catch (const ProgramError&) {
    }
}

// A failing step of the display is passed over and the next one runs.
void ignoraPaso(const std::function<void()>& paso)
{
    // Absorbs whatever is thrown, so it suits steps whose failure the operator need not hear
    // about.
    try {
        paso();
    } catch (...) {
    }
}

} // namespace

// ---- grids -----------------------------------------------------------------------------------------

void EstadoArticulo::Grilla::Limpia(int filas, int cols)
{
    // Cols is set before the rows are made, since PoneFilas gives each new row that many cells.
    Cols = cols;
    Filas.clear();
    PoneFilas(filas);
    // Row 0 is the header, so the first data row is selected when there is one: a grid cleared to
    // 2 rows stands on row 1, one cleared to 1 row on row 0.
    Row = filas > 1 ? 1 : 0;
    Col = 0;
}

// Cuts or extends the grid to `filas` rows, keeping the cells of those that stay; a negative count
// empties it. Row is not adjusted, so a caller that shortens the grid must place it again, as
// Limpia does.
void EstadoArticulo::Grilla::PoneFilas(int filas)
{
    // Each row made in one piece: a fill of hundreds of rows makes no row twice.
    if (filas < Filas.size())
        Filas.resize(std::max(filas, 0));
    else
        Filas.reserve(filas);
    while (Filas.size() < filas)
        Filas.append(QStringList(Cols));
}

// Reading outside the grid gives an empty text, while SetTextMatrix throws for it. The column is
// checked against the row's own length, as a row may hold fewer cells than Cols.
QString EstadoArticulo::Grilla::TextMatrix(int fila, int col) const
{
    if (fila < 0 || fila >= Filas.size() || col < 0 || col >= Filas[fila].size())
        return QString();
    return Filas[fila][col];
}

void EstadoArticulo::Grilla::SetTextMatrix(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= Filas.size() || col < 0 || col >= Cols)
        throw ProgramError(381, QStringLiteral("Subscript out of range"), QStringLiteral("Grilla"));
    // A row may be shorter than the grid is wide: writing column 4 of a row with 2 cells in a grid
    // of 5 columns first extends it to 5.
    while (Filas[fila].size() < Cols)
        Filas[fila] << QString();
    Filas[fila][col] = texto;
}

// The new row becomes the current one and Col stays, which callers rely on when they fill the row
// next.
void EstadoArticulo::Grilla::AgregaFila()
{
    Filas.append(QStringList(Cols));
    Row = Filas.size() - 1;
}

void EstadoArticulo::Grilla::BorraFila()
{
    // The header and one data row must remain, so a grid of 2 rows loses none. Deleting the last
    // of 4 rows (Row 3) leaves 3 and moves Row to 2.
    if (Rows() > 2 && Row >= 1 && Row < Rows()) {
        Filas.removeAt(Row);
        if (Row >= Rows())
            Row = Rows() - 1;
    }
}

void EstadoArticulo::Grilla::InsertaFila()
{
    // The blank row goes in above the current one and Row is unchanged, so the blank row is now
    // current. With Row at the header it goes in at 1, keeping the header first.
    Filas.insert(qBound(1, Row, int(Filas.size())), QStringList(Cols));
}

// Moving on from the last row adds a new one, whereas FilaPosterior stops there.
void EstadoArticulo::Grilla::FilaSiguiente()
{
    if (Row >= Rows() - 1)
        AgregaFila();
    else
        ++Row;
    Col = 0;
}

void EstadoArticulo::Grilla::FilaAnterior()
{
    // Stops at row 1, so the header is not entered; the column is kept.
    if (Row > 1)
        --Row;
}

void EstadoArticulo::Grilla::FilaPosterior()
{
    if (Row < Rows() - 1) {
        ++Row;
        Col = 0;
    }
}

QString EstadoArticulo::Grilla::TextoEditor(int KeyAscii) const
{
    // A blank or control key opens the editor on the cell's present text, and a printable one
    // replaces it: code 32 keeps "12", while code 53 starts with "5".
    return KeyAscii >= 0 && KeyAscii <= 32 ? TextMatrix(Row, Col) : QString(QChar(KeyAscii));
}

// ---- fields by data field ------------------------------------------------------------------------

namespace {

// The element of a control array bound to `dataField` (case-blind), -1 when none.
template <class T>
int indiceEnArreglo(const QVector<T>& arreglo, const QString& dataField)
{
    // The first match wins when two elements carry the same data field.
    for (int i = 0; i < arreglo.size(); ++i)
        if (arreglo[i].DataField.compare(dataField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

[[noreturn]] void noExiste(const QString& dataField, const QString& formulario)
{
    throw ProgramError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(dataField), formulario);
}

} // namespace

int EstadoArticulo::IndiceCampo(const QString& dataField) const
{
    // The flag trims the name asked for, not the stored DataField, so a stored name with blanks at
    // its ends would not be matched by it.
    return indiceEnArreglo(TxtFields, m_recortaDataField ? dataField.trimmed() : dataField);
}

// Throws for an unknown field, where Texto gives an empty text. The pointer leads into TxtFields
// and must not be kept across a change in that list's size.
EstadoArticulo::Campo* EstadoArticulo::CampoDe(const QString& dataField)
{
    const int i = IndiceCampo(dataField);
    if (i < 0)
        noExiste(dataField, m_nombreFormulario);
    return &TxtFields[i];
}

QString EstadoArticulo::Texto(const QString& dataField) const
{
    const int i = IndiceCampo(dataField);
    return i < 0 ? QString() : TxtFields[i].Texto;
}

void EstadoArticulo::SetTexto(const QString& dataField, const QString& texto) { CampoDe(dataField)->Texto = texto; }

int EstadoArticulo::IndiceCheck(const QString& dataField) const
{
    return indiceEnArreglo(ChkFields, m_recortaDataField ? dataField.trimmed() : dataField);
}

EstadoArticulo::Check* EstadoArticulo::CheckDe(const QString& dataField)
{
    const int i = IndiceCheck(dataField);
    if (i < 0)
        noExiste(dataField, m_nombreFormulario);
    return &ChkFields[i];
}

// Field 0 is the code field and must be loaded before this is called; the code is trimmed first
// and then cut to 25 characters.
QString EstadoArticulo::CodigoArticulo() const { return gExtUtil().LimitaLargo(TxtFields[0].Texto.trimmed(), 25); }

QStringList EstadoArticulo::Muestra() const
{
    // Flattens what can be edited into one list, so that two states are compared in one step. The
    // code field, index 0, is left out, and the grids start at row 1 to skip their headers. An
    // added blank row still adds an entry and so counts as a change.
    QStringList m;
    for (int i = 1; i < TxtFields.size(); ++i) m << TxtFields[i].Texto.trimmed();
    for (const Check& k : ChkFields) m << QString::number(k.Value);
    // The cells are joined with a control character that is not normally typed: "a", "bc" and
    // "ab", "c" would look the same without it.
    for (const Grilla* g : {&MSFlexGrid2, &MSFlexGrid4, &MSFlexGrid5})
        for (int r = 1; r < g->Rows(); ++r) m << g->Filas[r].join(QChar(0x1f)).trimmed();
    return m;
}

// Makes the present state the one later changes are measured from. It ties the field texts to
// Leido's condition, so Leido must already describe the row shown.
void EstadoArticulo::TomaMuestra()
{
    m_muestra = Muestra();
    m_cambios.Toma(TxtFields, Leido.Condicion());
    m_checksLeidos.clear();
    for (const Check& k : ChkFields) m_checksLeidos << k.Value;
}

// Before the first TomaMuestra there is nothing to compare with, and so nothing counts as unsaved.
bool EstadoArticulo::CambiosSinGrabar() const { return !m_muestra.isEmpty() && Muestra() != m_muestra; }

bool EstadoArticulo::ConfirmaAbandono()
{
    if (!CambiosSinGrabar()) return true;
    // The second button, No, is the default, so a stray Enter doesn't give up the data.
    if (MsgBox(QString::fromUtf8("¿Realmente desea abandonar la carga de datos?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
               QStringLiteral("Aviso al Operador")) != MsgBoxResult::Yes)
        return false;
    // The abandoned state becomes the new reference, so the same changes are not asked about
    // twice. The fields themselves are not restored here.
    TomaMuestra();
    return true;
}

// Returns the first refusal in field order, or an empty text when the fields pass. `propia` lets
// the window adjust a numeric field's rule before it is applied; fields without a data field are
// not checked.
QString EstadoArticulo::RechazoDeCampos(const std::function<void(const QString&, ValorNumerico::Regla&)>& propia) const
{
    for (const Campo& c : TxtFields) {
        if (c.DataField.trimmed().isEmpty()) continue;
        ValorNumerico::Regla regla;
        const bool numero = ValidaCampos::ReglaNumerica(c.DataField, regla);
        if (numero && propia) propia(c.DataField.trimmed(), regla);
        // A free text is bounded (a lookup's code is fitted to its table by the save).
        const int largo = !numero && c.Tag.trimmed().isEmpty() ? ValidaCampos::AnchoTexto(c.DataField, c.MaxLength) : 0;
        // A number is checked by its rule and gets no length limit; a text gets no rule, and its
        // limit is 0 when it has a Tag.
        if (const QString m = ValidaCampos::RechazoAlGrabar(ValidaCampos::NombreCampo(c.DataField), c.Texto,
                                                            numero ? &regla : nullptr, largo);
            !m.isEmpty())
            return m;
    }
    return QString();
}

QString EstadoArticulo::ValorTexto(const Recordset& rs, const QString& columna)
{
    // A column the query didn't return, or a recordset without a current row, reads as empty
    // instead of failing.
    if (!rs.hasField(columna) || rs.eof() || rs.bof())
        return QString();
    return gExtUtil().ValorCampoTexto(rs.field(columna));
}

QString EstadoArticulo::TextoDeCampo(const Campo& c, const QVariant& valor)
{
    if (c.Numerico) return ModFormato::FmtNumero(valor);
    // A date stored as its ISO text (the forms' saves write it so) is shown as every date is.
    if (valor.typeId() == QMetaType::QString) {
        // The shape is tested before parsing: at least 19 characters, with the dashes at 4 and 7
        // and a T or blank at 10, so that ordinary text is left alone.
        const QString t = valor.toString().trimmed();
        if (t.size() >= 19 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-') &&
            (t.at(10) == QLatin1Char('T') || t.at(10) == QLatin1Char(' '))) {
            // Cutting at 19 drops fractions of a second and any zone, and the blank becomes a T so
            // that both forms parse alike. A text with the right shape but an impossible date
            // falls through and is shown as stored.
            QDateTime d = QDateTime::fromString(t.left(19).replace(10, 1, QLatin1Char('T')), Qt::ISODate);
            if (d.isValid()) return gExtUtil().ValorCampoTexto(QVariant(d));
        }
    }
    return gExtUtil().ValorCampoTexto(valor);
}

QString EstadoArticulo::TextoGuardado(const Campo& c)
{
    // A numeric field was shown through FmtNumero, so its text is converted back from the way
    // numbers are typed; other text passes unchanged.
    return c.Numerico ? FilasGraba::numeroTecleado(c.Texto) : c.Texto;
}

void EstadoArticulo::TomaLeido(const Recordset& rs, const QString& tabla)
{
    // Without a row or its code nothing could find it again, so the row taken earlier is forgotten
    // rather than kept for the wrong article.
    if (!rs.isOpen() || rs.bof() || rs.eof() || !rs.hasField(QStringLiteral("IdArticulo"))) {
        Leido.Olvida();
        return;
    }
    // The row's own stored code finds it again, whatever the form shows in its code field.
    Leido.Toma(rs, tabla, QStringLiteral("IdArticulo = ") + Q(rs.field(QStringLiteral("IdArticulo")).toString()));
}

// Puts each word in lower case with a capital first: "LISTA DE PRECIOS" becomes "Lista De
// Precios". Only white space starts a new word, so "a/b" gives "A/b".
QString EstadoArticulo::NombrePropio(const QString& t)
{
    QString r = t.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (c.isSpace()) {
            inicio = true;
        } else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

void EstadoArticulo::EDITAR(const QString& codigoFila)
{
    // A failing step is passed over (an order to end the program is not a failure of the step).
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ProgramError&) {
        } catch (const std::exception&) {
        }
    };
    // The steps run in this order because each builds on the last: the tab, then the code put in
    // field 0, then its validation as if it had been typed, then focus on the field after it. Each
    // is wrapped on its own, so one that fails doesn't stop the rest.
    paso([&] { SSTab1_Click(0); });
    paso([&] { TxtFields[0].Texto = codigoFila; });
    paso([&] { CampoValida(TxtFields[0]); });
    paso([&] {
        if (Enfoca)
            Enfoca(1);
    });
}

// `sqlSuma` must end where a value is expected, since the quoted code is appended to it, and must
// return the columns Minimo and Maximo.
void EstadoArticulo::MuestraLimitesStock(const QString& sqlSuma)
{
    const QString codigo = CodigoArticulo();
    // An article that has no row in this table keeps the limits already in its fields.
    if (!ModGlobal::gDB().ExisteEnTabla(QStringLiteral("V_TA_DEPOSITO_MM"), codigo, QStringLiteral("IdArticulo"), nullptr,
                                        QVariant(8), QString(), true))
        return;
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(sqlSuma + DB_Dll::SQLValue(codigo, QStringLiteral("'")), rs);
    if (!rs || !rs->isOpen() || rs->eof()) {
        // A query that returns no row shows zeros, so that another article's limits don't remain.
        SetTexto(QStringLiteral("PuntoPedido"), QStringLiteral("0"));
        SetTexto(QStringLiteral("PuntoMaximo"), QStringLiteral("0"));
    } else {
        SetTexto(QStringLiteral("PuntoPedido"), ValorTexto(*rs, QStringLiteral("Minimo")));
        SetTexto(QStringLiteral("PuntoMaximo"), ValorTexto(*rs, QStringLiteral("Maximo")));
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

// Fixes or frees the Procedencia field. Passing false empties it whatever it held, so call that
// only when the old origin is no longer wanted.
void EstadoArticulo::MarcaProduccion(bool enProduccion)
{
    Campo* p = CampoDe(QStringLiteral("Procedencia"));
    if (enProduccion) {
        p->Texto = QStringLiteral("PRODUCCION");
        p->Enabled = false;
    } else {
        p->Texto.clear();
        p->Enabled = true;
    }
}

void EstadoArticulo::cmdNuevaListaCompras_Click()
{
    SetTexto(QStringLiteral("NLCCuentaProveedor"), Texto(QStringLiteral("CUENTAPROVEEDOR")));
    SetTexto(QStringLiteral("NLCCodigoArt"), Texto(QStringLiteral("CodigoArtProveedor")));
    SetTexto(QStringLiteral("NLCCosto"), Texto(QStringLiteral("COSTO")));
    lblMensajeError = QStringLiteral("...");
    // Emptied before it is filled, so that opening the frame again doesn't repeat the currencies.
    cmbNLCMoneda.Items.clear();
    cmbNLCMoneda.ListIndex = -1;
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS"), rs);
    if (rs && rs->isOpen())
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            cmbNLCMoneda.Items << gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))).trimmed() +
                                      QString(100, QLatin1Char(' ')) +
                                      gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("codigo"))).trimmed();
    ModGlobal::gDB().CierraRecordset(rs);
    frmNLCFrameVisible = true;
}

void EstadoArticulo::GrabaNuevaListaCompras(QString articulo, QString costo, QString cuenta, QString codigo, QString moneda)
{
    if (!moneda.isEmpty())
        moneda = moneda.right(5).trimmed();
    QString mensaje;
    if (!ModCodigos::ActualizaListaCostoProveedor(articulo, costo, cuenta, codigo, moneda, mensaje, false)) {
        // On failure the frame stays open with the reason, so the operator can correct the values
        // and try again.
        lblMensajeError = mensaje;
        return;
    }
    lblMensajeError.clear();
    MsgBox(QStringLiteral("Articulo agregado correctamente!"), MsgBoxStyle::Information, QStringLiteral("Aviso"));
    // The purchase lists are read again before the frame closes, so the new entry is there when it
    // does.
    RecargaListasCompras();
    frmNLCFrameVisible = false;
}

QString EstadoArticulo::SqlListasArticulo(const QString& tipo, const QString& codigo)
{
    // `tipo` is quoted here but `codigo` is joined as it comes, so the caller passes it as a
    // finished SQL value. The inner join leaves out prices whose list has no header row.
    return QStringLiteral("select  v_ma_precios.idlista as idlista, IDARTICULO, V_MA_PRECIOSCAB.NOMBRE AS NOMBRE, COSTO, "
                          "PRECIO1,PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, IdMoneda from "
                          "v_ma_precios INNER JOIN V_MA_PRECIOSCAB ON V_MA_PRECIOS.IDLISTA = V_MA_PRECIOSCAB.IDLISTA "
                          "where V_MA_PRECIOS.tipolista=") +
           DB_Dll::SQLValue(tipo, QStringLiteral("'")) + QStringLiteral(" and V_MA_PRECIOS.idarticulo = ") + codigo;
}

// ---- load -----------------------------------------------------------------------------------------

EstadoArticulo::Campo EstadoArticulo::NuevoCampo(const QString& nombre, const char* dataField, const char* tag, int largo)
{
    Campo c;
    c.Nombre = nombre;
    c.DataField = QString::fromLatin1(dataField);
    c.Tag = QString::fromLatin1(tag);
    c.MaxLength = largo;
    return c;
}

void EstadoArticulo::CargaChecks(const char* const (*checks)[2], std::size_t cuantos)
{
    // `checks` holds pairs of data field and caption. The captions are read as UTF-8 because they
    // may have accents. Earlier check boxes and their values are dropped.
    ChkFields.clear();
    for (std::size_t i = 0; i < cuantos; ++i) {
        Check k;
        k.DataField = QString::fromLatin1(checks[i][0]);
        k.Caption = QString::fromUtf8(checks[i][1]);
        ChkFields << k;
    }
}

void EstadoArticulo::CargaListaConfiguracion(const QString& clave, QStringList& destino, Combo& combo)
{
    ignoraPaso([&] {
        RecordsetPtr rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("select valor from ta_configuracion where clave=") +
                                            DB_Dll::SQLValue(clave, QStringLiteral("'")),
                                        rs);
        // Without a stored setting both the list and the combo keep what they had.
        if (rs && rs->isOpen() && !rs->eof()) {
            destino = ModFormato::SeparaTexto(gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("valor"))),
                                              QStringLiteral(","));
            combo.Items.clear();
            // The last piece stays out of the combo but remains in `destino`: three pieces give
            // two items.
            for (int i = 0; i + 1 < destino.size(); ++i)
                combo.Items << destino[i];
        }
        ModGlobal::gDB().CierraRecordset(rs);
    });
}

void EstadoArticulo::RotulosConfigurados(QString& clase1, QString& clase2, bool clase2ConIva, QString& aumento,
                                         QString& rubro)
{
    // clase1 and clase2 are read and rewritten in place, so a second call with the same strings
    // would add the suffixes twice.
    if (clase2ConIva) {
        clase1 = clase1.trimmed() + QStringLiteral(" NETO");
        clase2 = clase2.trimmed() + QStringLiteral(" C/IVA");
    }
    const QString nombreAumento = ModConfiguracion::Cfg(QStringLiteral("NombreAumentoGlobal")).trimmed();
    // The configured name is shown with capitals per word, so "AUMENTO ANUAL" reads "Aumento
    // Anual"; a blank setting gives the standard caption.
    aumento = nombreAumento.isEmpty() ? QStringLiteral("Aumento Global") : NombrePropio(nombreAumento);
    const QString nombreRubro = ModConfiguracion::Cfg(QStringLiteral("NombreRubro")).trimmed();
    rubro = nombreRubro.isEmpty() ? QStringLiteral("Rubro") : NombrePropio(nombreRubro);
}

// Lists the table's own "P_" columns as rows of name and value, so a column added to the table
// appears without a change here. Without a recordset just the header remains; without `conValores`
// or a current row the names appear with blank values.
void EstadoArticulo::LlenaPersonalizados(Grilla& g, const Recordset* rs, bool conValores)
{
    g.Limpia(1, 2);
    g.Filas[0] = QStringList{QStringLiteral("Campo"), QStringLiteral("Valor")};
    if (!rs)
        return;
    const bool enFila = rs->isOpen() && !rs->eof() && !rs->bof();
    for (const ColumnInfo& c : rs->columns()) {
        if (c.name.left(2).compare(QLatin1String("P_"), Qt::CaseInsensitive) != 0)
            continue;
        g.AgregaFila();
        const int f = g.Rows() - 1;
        // The prefix is dropped for display: "P_Color" is listed as "Color".
        g.SetTextMatrix(f, 0, c.name.trimmed().mid(2));
        if (conValores && enFila) {
            const QVariant valor = rs->field(c.name);
            QString v = gExtUtil().ValorCampoTexto(valor).trimmed();
            // a bit column shows 1 or 0, a number as the operator types numbers
            if (c.adoType() == 11 && !valor.isNull())
                v = gExtUtil().ValorDouble(valor) != 0 ? QStringLiteral("1") : QStringLiteral("0");
            else if (c.isNumeric())
                v = ModFormato::FmtNumero(valor);
            else if (v.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
                v = QStringLiteral("1");
            else if (v.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
                v = QStringLiteral("0");
            g.SetTextMatrix(f, 1, v);
        }
    }
    // AgregaFila left the last row current, so the selection goes back to the first data row, or
    // to the header when there are no such columns.
    g.Row = g.Rows() > 1 ? 1 : 0;
}

void EstadoArticulo::FijaToolTipTasaIva(const QString& porcentaje, QString& toolTip)
{
    // The same text goes to the caller and to the field, so both always show one rate.
    toolTip = QStringLiteral("Si no se informa una Alicuota, se tomará el ") + ModFormato::FmtNumero(QVariant(porcentaje)) +
              QStringLiteral(" %");
    CampoDe(QStringLiteral("TasaIVA"))->ToolTip = toolTip;
}

void EstadoArticulo::MuestraCuentasImputacion(bool& etiquetasVisibles)
{
    // The comparison ignores case and outer blanks, so " si " also turns the accounts on; any
    // other value hides the two fields and their labels together.
    const bool imputa = ModConfiguracion::Cfg(QStringLiteral("ImputacionPorArticulo"))
                            .trimmed()
                            .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    CampoDe(QStringLiteral("CuentaContable"))->Visible = imputa;
    CampoDe(QStringLiteral("CuentaContableC"))->Visible = imputa;
    etiquetasVisibles = imputa;
}

QString EstadoArticulo::EligeRutaImagen(const QString& filtro)
{
    const QString ruta = EligeArchivoImagen(filtro);
    // Cancelling the dialog leaves the stored path as it was.
    if (!ruta.isEmpty())
        SetTexto(QStringLiteral("RutaImagen"), ruta.trimmed());
    return ruta;
}

// One forbidden character anywhere in the code stops the launch with a notice. `opcion` and
// `parametro` are taken by value, so the caller's strings stay as they were whatever the launcher
// does with its own.
void EstadoArticulo::LanzaParaCodigo(const QString& codigo, const QString& prohibidos, QString opcion, QString parametro)
{
    for (const QChar c : prohibidos)
        if (codigo.contains(c)) {
            MsgBox(QStringLiteral("El codigo del articulo contiene caracteres no permitidos (; =)"), MsgBoxStyle::Exclamation,
                   QStringLiteral("Aviso al Operador!"));
            return;
        }
    long resultado = 0;
    ModLanzador::MenuExes(opcion, parametro, resultado);
}

void EstadoArticulo::CmdUnidadesDeMedida_Click()
{
    // The code becomes an item of the sibling's command line: it may not start another item. The
    // launcher hands on what follows the first blank: a leading blank keeps the whole code.
    const QString codigo = TxtFields[0].Texto;
    LanzaParaCodigo(codigo, QStringLiteral(";="), QStringLiteral("SHELL:Tolvar"), QStringLiteral(" ") + codigo);
}

void EstadoArticulo::CmdAumentoGlobal_Click()
{
    QString opcion = QStringLiteral("shell:Pendrel");
    QString parametro;
    long resultado = 0;
    ModLanzador::MenuExes(opcion, parametro, resultado);
}

// ---- tabs -----------------------------------------------------------------------------------------

void EstadoArticulo::EnfocaCampo(const QString& dataField)
{
    // Enfoca receives the field's index, which is -1 for a name that no field carries.
    if (Enfoca)
        Enfoca(IndiceCampo(dataField));
}

void EstadoArticulo::SSTab2_Click(int nuevo)
{
    // Recorded before the focus is moved, so the tab counts as changed even if that step fails.
    SubTab = nuevo;
    ignoraPaso([&] {
        if (nuevo == SubDatosGenerales)
            EnfocaCampo(QStringLiteral("DESCRIPCION"));
        else if (nuevo == SubPrecios)
            SubPreciosElegido();
        else if (nuevo == SubMasDatos)
            EnfocaCampo(QStringLiteral("UD_CPRA"));
    });
}

// ---- editors ---------------------------------------------------------------------------------------

EstadoArticulo::Campo& EstadoArticulo::EditorDe(Grilla& g)
{
    // A grid that is neither of the two named here gets txtEdit, which GrillaDe ties to
    // MSFlexGrid5.
    if (grillaLlamada(g.Nombre, "MSFlexGrid2"))
        return TxtEdit2;
    if (grillaLlamada(g.Nombre, "MSFlexGrid4"))
        return txtEdit3;
    return txtEdit;
}

// The reverse of EditorDe. It compares addresses, not contents, so it must receive the member
// itself; a copy or another field gives null.
EstadoArticulo::Grilla* EstadoArticulo::GrillaDe(const Campo& editor)
{
    if (&editor == &TxtEdit2)
        return &MSFlexGrid2;
    if (&editor == &txtEdit3)
        return &MSFlexGrid4;
    if (&editor == &txtEdit)
        return &MSFlexGrid5;
    return nullptr;
}

// Visible marks an edit still pending, so a second call does nothing. The text goes to the current
// Row and Col, which means this must run before the grid moves to another cell.
void EstadoArticulo::ComprometeEditor(Grilla& g)
{
    Campo& e = EditorDe(g);
    if (!e.Visible)
        return;
    ignoraFueraDeRango([&] { g.SetTextMatrix(g.Row, g.Col, e.Texto); });
    // Closed even when the cell was out of range, so that the same text isn't written later into
    // some other cell.
    e.Visible = false;
}

void EstadoArticulo::MsflexGridEdt(Grilla& g, Campo& Edt, int KeyAscii)
{
    if (CeldaSinEditor(g))
        return;
    if (grillaLlamada(g.Nombre, "MSFlexGrid5") && g.Col == 0)
        return; // the names come from the table's columns, never typed
    // The header row and positions outside the grid don't open an editor.
    if (g.Row < 1 || g.Row >= g.Rows() || g.Col < 0 || g.Col >= g.Cols)
        return;
    // The text is set before the editor is shown, and TextPropiedades then fits the editor to the
    // column.
    Edt.Texto = g.TextoEditor(KeyAscii);
    Edt.Visible = true;
    TextPropiedades(Edt, g.Col);
    // One of the two focus requests is set and the other cleared, so the window never finds both
    // pending.
    EnfocarEditor = &Edt;
    EnfocarGrilla = nullptr;
}

void EstadoArticulo::MsflexKey(Grilla& g, int KeyCode)
{
    // This grid's rows stand for columns of the table, so the keys that insert or delete rows have
    // no effect on it.
    if (grillaLlamada(g.Nombre, "MSFlexGrid5"))
        return;
    try {
        // These are Windows key codes: 46 is Delete, 45 is Insert and 35 is End, which passes the
        // focus on to the next control when a callback is set.
        if (KeyCode == 46) {
            g.BorraFila();
        } else if (KeyCode == 45) {
            g.InsertaFila();
        } else if (KeyCode == 35) {
            if (PasaFocoSiguiente)
                PasaFocoSiguiente();
        }
    } catch (const ProgramError& e) {
        gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                      QStringLiteral("MSFlexGrid1_KeyDown"));
    }
}

// Carries out the key that ends an edit. Enter and the arrows first commit the text and then move,
// because the commit writes to the current cell: moving first would put it in the neighbour.
void EstadoArticulo::EditKeyCode(Grilla& g, Campo& Edt, int KeyCode, int /*Shift*/)
{
    auto alGrid = [&] {
        EnfocarGrilla = &g;
        EnfocarEditor = nullptr;
        Grilla_GotFocus(g); // commits into the cell that was edited
    };
    switch (KeyCode) {
    case 13:
        alGrid();
        AvanzaConEnter(g);
        break;
    case 27:
        // Escape hides the editor before the grid regains focus, so Grilla_GotFocus finds nothing
        // to commit and the cell keeps its old text.
        Edt.Visible = false;
        EnfocarGrilla = &g;
        EnfocarEditor = nullptr;
        break;
    case 38:
        alGrid();
        g.FilaAnterior();
        break;
    case 40:
        alGrid();
        g.FilaPosterior();
        break;
    default:
        break;
    }
}

// ---- events ---------------------------------------------------------------------------------------

EstadoArticulo::Campo& EstadoArticulo::ActivaEditor(Grilla& g)
{
    // Makes the grid's editor the active control and gives it the current column's properties, so
    // it must run again whenever the column changes.
    Campo& e = EditorDe(g);
    ActivaControl(&e);
    TextPropiedades(e, g.Col);
    return e;
}

void EstadoArticulo::Grilla_GotFocus(Grilla& g)
{
    ActivaEditor(g);
    // The grid regaining focus is what stores a pending edit, so leaving the editor by mouse
    // commits as well.
    ComprometeEditor(g);
}

// Must be called while Row and Col still name the cell being left, since the pending text is
// written there.
void EstadoArticulo::Grilla_LeaveCell(Grilla& g)
{
    ConsultaEnabled = true;
    ComprometeEditor(g);
}

void EstadoArticulo::Grilla_EnterCell(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    // A hidden editor may still hold the last cell's text, which is cleared; one that is open
    // keeps what is being typed.
    if (!e.Visible)
        e.Texto.clear();
    if (m_consultaAlEntrar)
        ConsultaEnabled = true;
}

void EstadoArticulo::Grilla_Click(Grilla& g) { ActivaEditor(g); }

// Sends a blank as the key, so a double click opens the editor on the cell's present text instead
// of replacing it.
void EstadoArticulo::Grilla_DblClick(Grilla& g) { MsflexGridEdt(g, EditorDe(g), 32); }

void EstadoArticulo::Grilla_KeyPress(Grilla& g, int KeyAscii) { MsflexGridEdt(g, EditorDe(g), KeyAscii); }

void EstadoArticulo::Grilla_KeyDown(Grilla& g, int KeyCode)
{
    // The grid's editor is made active before the key is handled, as a click would do.
    Grilla_Click(g);
    MsflexKey(g, KeyCode);
}

void EstadoArticulo::Editor_GotFocus(Grilla& g)
{
    Campo& e = ActivaEditor(g);
    // The look-up is offered only where the editor's column has a Tag.
    ConsultaEnabled = !e.Tag.trimmed().isEmpty();
}

void EstadoArticulo::Editor_KeyDown(Grilla& g, int KeyCode)
{
    Campo& e = EditorDe(g);
    if (KeyCode == 27) {
        // Escape drops the typed text without validating it.
        EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    // The test works on a copy, so KeyCode goes on to EditKeyCode as it was pressed.
    int k = KeyCode;
    if (!(gExtForm().EsTeclaAceptar(k) || KeyCode == 38 || KeyCode == 40))
        return;
    // The values of this grid don't pass through CampoValida; an error already pending still keeps
    // the editor open.
    if (grillaLlamada(g.Nombre, "MSFlexGrid5")) {
        if (!ErrorEnValidacion())
            EditKeyCode(g, e, KeyCode, 0);
        return;
    }
    if (m_activaAlValidar)
        ActivaEditor(g);
    // The text is validated before it is committed, so a refused value doesn't reach the grid.
    CampoValida(e);
    if (ErrorEnValidacion())
        return; // the editor stays open with its text
    EditKeyCode(g, e, KeyCode, 0);
    // The total is taken after EditKeyCode, once the new value is in its cell.
    if (grillaLlamada(g.Nombre, "MSFlexGrid2"))
        SumaPorcentajesInsumos();
}

// Setting KeyAscii to 0 discards the key. Column 0 takes commas and points as typed.
void EstadoArticulo::Editor_KeyPress(Grilla& g, int& KeyAscii)
{
    if (m_descartaEnter && KeyAscii == 13) {
        KeyAscii = 0;
        return;
    }
    if (g.Col == 0)
        return;
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString sep = gExtForm().CaracterDecimal();
        // Either key gives the configured decimal character, and a second one is discarded: with a
        // comma configured, "." after "12" types ",", and after "12,5" it types nothing.
        KeyAscii = EditorDe(g).Texto.trimmed().contains(sep) ? 0 : sep.at(0).unicode();
    }
}

void EstadoArticulo::Editor_Change(Grilla& g)
{
    // Copies each change into the tasks grid as it is typed, without waiting for the commit, when
    // the window asks for it.
    if (&g == &MSFlexGrid4 && ReflejaEditorTareas())
        ignoraFueraDeRango([&] { g.SetTextMatrix(g.Row, g.Col, txtEdit3.Texto); });
}

// Returns true when the text is refused. The percentages are added up only for an accepted one.
bool EstadoArticulo::TxtEdit2_Validate()
{
    CampoValida(TxtEdit2);
    if (ErrorEnValidacion())
        return true;
    SumaPorcentajesInsumos();
    return false;
}

// ---- components -----------------------------------------------------------------------------------

void EstadoArticulo::CopiaInsumos(const QString& sqlElegibles)
{
    // Runs a step and asks the operator when it fails: Retry runs it again, Ignore counts it as
    // done and goes on, and any other answer returns false, which ends the copy.
    auto paso = [&](const std::function<void()>& f) {
        for (;;) {
            try {
                f();
                return true;
            } catch (const ProgramError& e) {
                const int r = gExtUtil().TratamientoErrores(e);
                if (r == MsgBoxResult::Retry)
                    continue;
                return r == MsgBoxResult::Ignore;
            }
        }
    };
    QString elegido;
    if (!paso([&] {
            ExtConsulta consulta;
            consulta.CampoClave = QStringLiteral("IdArticulo");
            const QStringList extra;
            consulta.MuestraConsulta(sqlElegibles, &extra, QString(), QString(), QString(), QString());
            elegido = consulta.Seleccion();
        }))
        return;
    // Covers a look-up closed without a choice as well as a failed one that was ignored.
    if (elegido.trimmed().isEmpty())
        return;
    // The grids are reset only once an article has been chosen, so a cancelled look-up leaves the
    // present components in place.
    InicializaGrids();
    RecordsetPtr rs;
    if (!paso([&] {
            // The left join keeps components that match no article, such as those whose code
            // starts with "*"; their description comes back empty.
            ModGlobal::gDB().AbrirRecordset(
                QStringLiteral("SELECT V_MA_INSUMOS.*, V_MA_ARTICULOS.DESCRIPCION AS Descripcion, "
                               "V_MA_ARTICULOS.COSTO AS Costo FROM V_MA_INSUMOS LEFT JOIN V_MA_ARTICULOS "
                               "ON V_MA_INSUMOS.IdArticuloInsumo = V_MA_Articulos.IDARTICULO "
                               "WHERE V_MA_INSUMOS.idarticulo = ") +
                    DB_Dll::SQLValue(gExtUtil().LimitaLargo(elegido, 25), QStringLiteral("'")),
                rs);
        }))
        return;
    if (!rs || !rs->isOpen() || rs->recordCount() == 0) {
        MsgBox(QStringLiteral("El Articulo Seleccionado no contiene insumos"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al Operador"));
        ModGlobal::gDB().CierraRecordset(rs);
        return;
    }
    bool primera = true;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        if (!paso([&] {
                // The first component goes into the blank row the reset grid already has; the
                // later ones each add their own.
                if (!primera)
                    MSFlexGrid2.AgregaFila();
                MSFlexGrid2.Row = MSFlexGrid2.Rows() - 1;
                primera = false;
                const int f = MSFlexGrid2.Row;
                const QString insumo = ValorTexto(*rs, QStringLiteral("IdArticuloInsumo")).trimmed();
                // The asterisk marks a component that is free text instead of an article: "*Flete"
                // is shown as "*" in column 0 and "Flete" in column 1.
                if (insumo.startsWith(QLatin1Char('*'))) {
                    MSFlexGrid2.SetTextMatrix(f, 0, QStringLiteral("*"));
                    MSFlexGrid2.SetTextMatrix(f, 1, insumo.mid(1));
                } else {
                    MSFlexGrid2.SetTextMatrix(f, 0, insumo);
                    MSFlexGrid2.SetTextMatrix(f, 1, ValorTexto(*rs, QStringLiteral("Descripcion")).trimmed());
                }
                MSFlexGrid2.SetTextMatrix(f, 2, ValorTexto(*rs, QStringLiteral("IdUnidadInsumo")).trimmed());
                const QString cantidad = ValorTexto(*rs, QStringLiteral("Cantidad")).trimmed();
                MSFlexGrid2.SetTextMatrix(f, 3, cantidad);
                // Lets each window fill its own columns, while the source row is still current.
                InsumoCopiado(*rs, f);
                // The quantity is validated through the editor as if it had been typed in column
                // 3, so Row, Col, the text and the data field must all be set before CampoValida
                // runs.
                MSFlexGrid2.Col = 3;
                TxtEdit2.Texto = cantidad;
                TxtEdit2.DataField = QStringLiteral("INSUMO_Cantidad");
                if (m_activaAlValidar)
                    ActivaControl(&TxtEdit2);
                CampoValida(TxtEdit2);
            }))
            break;
    }
    // Reached also when the operator stops halfway; the components copied until then stay in the
    // grid.
    ModGlobal::gDB().CierraRecordset(rs);
}
