/*
 * Turns key presses, double clicks, drags and list choices into writes on MSFlexGrid1, whose Row
 * and Col mark the current cell. Typed text waits in txtEdit while EditorVisible is set and
 * reaches the grid through CierraEditor, which has to run before the cursor moves. The consult
 * list keeps its own target in FilaConsulta and ColumnaConsulta, and TipoConsulta sets its
 * behaviour: 1 offers values for one cell, 2 offers articles to tick and pass, 0 leaves its
 * buttons without effect. Row 0 is not a data row, so loops and guards start at 1. Cell writes
 * that may alter a row's origin are followed by ActualizaProcedenciaFila.
 */
#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include "Breves.h"
#include "Conversions.h"
#include "ExtForm.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModSubConsultas.h"

// The operator's hands on the matrix: the in-cell editor and its keys, the drag fill of the sex
// and colour columns, a row filled from an article, and the consult list the F5 key and "Buscar
// similares" open (a catalogue value for a cell, new values given there, similar articles passed
// into the matrix).

using ModConfiguracion::Cfg;
using ModConfiguracion::GrabaCfg;
using namespace ArtTallesComun;

// ---- cell editing ------------------------------------------------------------------------------------

bool ArtTalles::EsColumnaEditable(int Columna) const
{
    // The answer depends on the mode: with UsaProcedencia it is the block of columns 1 to 8,
    // otherwise just the four named below. MsflexGridEdt and CeldaSinEditor both rely on it, so a
    // column added here also loses its "not editable" message.
    if (UsaProcedencia())
        return Columna >= 1 && Columna <= 8;
    return Columna == ColWeb || Columna == ColDescripcion || Columna == ColBarra || Columna == ColProveedor;
}

// Returns true when an editor was opened. On a refusal the cell and txtEdit stay as they were and
// CeldaSinEditor tells the operator why.
bool ArtTalles::MsflexGridEdt(int KeyAscii)
{
    Grilla& g = MSFlexGrid1;
    if (!EsColumnaEditable(g.Col) || g.Row < 1) {
        CeldaSinEditor();
        return false;
    }
    // An editor opening puts away what the line said of another cell.
    if (lblMensajeVisible && !lblMensaje.startsWith(QLatin1String("Espere"))) {
        // Messages that start with "Espere" are left on the line; others are cleared so that they
        // do not seem to refer to the new cell.
        lblMensaje.clear();
        lblMensajeVisible = false;
    }
    // Codes 0 to 32 (Enter, space and the like) open the editor on the cell's present text; a
    // printable key replaces it. On a cell holding "ROJO", 32 starts with "ROJO" and 65 starts
    // with "A".
    txtEdit = KeyAscii >= 0 && KeyAscii <= 32 ? g.TextMatrix(g.Row, g.Col) : QString(QChar(KeyAscii));
    EditorVisible = true;
    return true;
}

void ArtTalles::CeldaSinEditor()
{
    const Grilla& g = MSFlexGrid1;
    // Silent for row 0 and for editable cells, since MsflexGridEdt also comes here when only the
    // row was wrong.
    if (g.Row < 1 || EsColumnaEditable(g.Col))
        return;
    if (g.Col == ColCodigo)
        lblMensaje = QStringLiteral("El código de cada artículo lo arma la matriz con su talle y su color; "
                                    "F5 elige para la fila un artículo que ya existe.");
    else if (g.Col >= ColSexo && g.Col <= ColColor)
        lblMensaje = QStringLiteral("Esta columna se elige con F5 o desde las solapas de talles y colores.");
    else
        lblMensaje = QStringLiteral("Esta columna no se escribe a mano.");
    lblMensajeVisible = true;
}

// Returns the character the editor should take, or 0 to drop the key. Column 0 and below pass the
// key through without marking changes.
int ArtTalles::txtEdit_KeyPress(int KeyAscii)
{
    if (MSFlexGrid1.Col <= 0)
        return KeyAscii;
    HayCambios = true;
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString sep = gExtForm().CaracterDecimal();
        // Both comma and point become the configured separator, and a second one is dropped. With
        // "," configured, typing "." after "12" gives "12,", and another "." returns 0.
        if (sep.isEmpty() || txtEdit.trimmed().contains(sep))
            return 0;
        return sep.at(0).unicode();
    }
    return KeyAscii;
}

void ArtTalles::txtEdit_KeyDown(int KeyCode)
{
    // 116 is F5. It is handled before the accept test so that the editor's unsaved text can serve
    // as the search text.
    if (KeyCode == 116) {
        ConsultaDesdeCelda();
        return;
    }
    // The test gets a copy, so EditKeyCode receives the key as it arrived even if the call changes
    // its argument.
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k))
        return;
    // A rejected barcode returns before EditKeyCode, which leaves the editor open on the typed
    // text and the cursor in place.
    if (MSFlexGrid1.Col == ColBarra && !validarCodigoBarra(txtEdit, false))
        return;
    EditKeyCode(KeyCode);
}

// Stores or discards the typed text in the cell at Row and Col. Callers that move the cursor call
// it first, or the text would land in the cell they move to. With no editor open it does nothing,
// so navigation keys may call it freely.
void ArtTalles::CierraEditor(bool Guardar)
{
    if (!EditorVisible)
        return;
    EditorVisible = false;
    if (!Guardar)
        return;
    Grilla& g = MSFlexGrid1;
    g.SetTextMatrix(g.Row, g.Col, txtEdit);
    if (g.Col == ColWeb) {
        // The web column holds a normalised SI or NO, so the raw text just written is replaced
        // before the cell is painted from it.
        g.SetTextMatrix(g.Row, ColWeb, NormalizaSiNo(txtEdit));
        PintaCeldaWeb(g.Row);
    }
    ActualizaProcedenciaFila(g.Row);
}

void ArtTalles::EditKeyCode(int KeyCode)
{
    Grilla& g = MSFlexGrid1;
    // The column where Enter leaves the row: supplier code with UsaProcedencia, barcode without
    // it.
    const int ultima = UsaProcedencia() ? ColProveedor : ColBarra;
    switch (KeyCode) {
    case 13: {
        CierraEditor(true);
        if (g.Col == ultima) {
            bool cambio = false;
            // Enter on the last column goes down a row. On the last row a new one is added if the
            // current row has an article code, so repeated Enter cannot pile up blank rows.
            if (g.Row < g.Rows() - 1) {
                ++g.Row;
                cambio = true;
            } else if (!g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty()) {
                g.SetRows(g.Rows() + 1);
                g.Row = g.Rows() - 1;
                cambio = true;
            }
            if (cambio)
                g.Col = UsaProcedencia() ? ColCodigo : ColBarra;
        } else if (UsaProcedencia()) {
            // The explicit order is code, sex, size, colour, barcode, supplier code. Columns
            // outside it, such as the description, store their text and keep the cursor where it
            // is.
            switch (g.Col) {
            case ColCodigo: g.Col = ColSexo; break;
            case ColSexo: g.Col = ColTalle; break;
            case ColTalle: g.Col = ColColor; break;
            case ColColor: g.Col = ColBarra; break;
            case ColBarra: g.Col = ColProveedor; break;
            default: break;
            }
        }
        break;
    }
    case 27:
        CierraEditor(false);
        break;
    case 38:
        CierraEditor(true);
        // Row 1 is the upper limit, which keeps the cursor off row 0.
        if (g.Row > 1)
            --g.Row;
        break;
    case 40:
        CierraEditor(true);
        // Down stops at the last row without adding one. When it does move, it also sets the
        // column to 0, whereas Up keeps the column.
        if (g.Row < g.Rows() - 1) {
            ++g.Row;
            g.Col = 0;
        }
        break;
    default:
        break;
    }
}

// Delete (46) takes the current row out of the matrix and suspends its article; Insert (45) opens
// an empty row at the cursor, pushing the current one down.
void ArtTalles::MsflexKey(int KeyCode)
{
    Grilla& g = MSFlexGrid1;
    if (KeyCode == 46) {
        // At least one row below row 0 must remain, and a row without a code is not removed, which
        // protects the empty row kept for input.
        if (g.Rows() <= 2 || g.Row < 1 || g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty())
            return;
        QString codigo = g.TextMatrix(g.Row, ColCodigo).trimmed();
        RecordsetPtr rs;
        // The article stays in the database: the three suspension fields are set to 1 instead of
        // the record being deleted. A code that is not stored yet skips this and just loses its
        // row.
        if (ModArticulos::ExisteArticulo(codigo, rs, false) && HayFila(rs))
            for (const char* c : {"SUSPENDIDO", "SuspendidoC", "SuspendidoV"}) {
                rs->setField(QLatin1String(c), 1);
                rs->update();
            }
        db().CierraRecordset(rs);
        // Filas, Fondo and Letra run in parallel by row index. Removing from one alone would shift
        // texts against their colours.
        g.Filas.removeAt(g.Row);
        g.Fondo.removeAt(g.Row);
        g.Letra.removeAt(g.Row);
        // Deleting the last row would leave Row past the end, so it falls back to the new last
        // row.
        if (g.Row >= g.Rows())
            g.Row = g.Rows() - 1;
    } else if (KeyCode == 45 && g.Row >= 1) {
        // The new row needs g.Cols() entries in the texts and in both colour arrays, to stay
        // parallel with its neighbours.
        g.Filas.insert(g.Row, QStringList(QVector<QString>(g.Cols())));
        g.Fondo.insert(g.Row, QVector<int>(g.Cols(), -1));
        g.Letra.insert(g.Row, QVector<int>(g.Cols(), -1));
    }
}

void ArtTalles::MSFlexGrid1_DblClick()
{
    Grilla& g = MSFlexGrid1;
    if (g.Row < 1 || g.Row >= g.Rows())
        return;
    // A suspended row takes no input. Its state, not the cell's red, decides: a web cell that
    // reads NO is red too, and must still be switched back on.
    if (Rt::Val(g.TextMatrix(g.Row, ColSuspendido)) == 1)
        return;
    // Without UsaProcedencia a row must already have an article code before it can be edited here.
    if (!UsaProcedencia() && g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty())
        return;
    if (g.Col == ColWeb) {
        // Anything that does not normalise to SI becomes SI, so the first double click on an empty
        // web cell should switch it on unless NormalizaSiNo reads empty as SI.
        g.SetTextMatrix(g.Row, ColWeb,
                        NormalizaSiNo(g.TextMatrix(g.Row, ColWeb)) == QLatin1String("SI") ? QStringLiteral("NO")
                                                                                         : QStringLiteral("SI"));
        PintaCeldaWeb(g.Row);
        HayCambios = true;
        return;
    }
    // 32 falls in the range that keeps the cell's text, so a double click edits the value instead
    // of replacing it.
    MsflexGridEdt(32);
}

bool ArtTalles::EsColumnaArrastre(int Columna) const
{
    return UsaProcedencia() && (Columna == ColSexo || Columna == ColColor);
}

void ArtTalles::IniciaArrastre(int Fila, int Columna)
{
    // The old drag is cleared before the checks. A refused start leaves column -1, so a later
    // CompletaArrastre finds nothing to fill.
    Arrastrando = false;
    ColumnaArrastre = -1;
    FilaArrastre = 0;
    if (Fila < 1 || !EsColumnaArrastre(Columna))
        return;
    Arrastrando = true;
    ColumnaArrastre = Columna;
    FilaArrastre = FinArrastre = Fila;
    MSFlexGrid1.Row = Fila;
    MSFlexGrid1.Col = Columna;
}

void ArtTalles::ExtiendeArrastre(int Fila)
{
    // Positions outside the grid are held to rows 1 to the last, so a pointer past either edge
    // still gives a valid end.
    FinArrastre = qBound(1, Fila, MSFlexGrid1.Rows() - 1);
}

// Copies the value of the row where the drag began over the rows it covered, then clears the drag
// state whether or not anything was filled.
void ArtTalles::CompletaArrastre()
{
    Grilla& g = MSFlexGrid1;
    if (EsColumnaArrastre(ColumnaArrastre)) {
        // The end may lie above the start. A drag from row 5 to row 2 fills rows 2 to 5 with row
        // 5's value; a drag that ends where it began changes nothing.
        const int desde = qMin(FilaArrastre, FinArrastre), hasta = qMax(FilaArrastre, FinArrastre);
        if (desde != hasta) {
            const QString valor = g.TextMatrix(FilaArrastre, ColumnaArrastre).trimmed();
            CierraEditor(true);
            for (int r = desde; r <= hasta; ++r) {
                g.SetTextMatrix(r, ColumnaArrastre, valor);
                ActualizaProcedenciaFila(r);
            }
        }
    }
    Arrastrando = false;
    ColumnaArrastre = -1;
    FilaArrastre = 0;
}

// Fills a row from the stored article and moves the cursor to its code cell. A row out of range or
// an article not found leaves the grid untouched.
void ArtTalles::CargaFilaArticulo(int Fila, const QString& Codigo)
{
    Grilla& g = MSFlexGrid1;
    QString codigo = Codigo;
    RecordsetPtr rs;
    if (Fila < 1 || Fila >= g.Rows() || !ModArticulos::ExisteArticulo(codigo, rs, true) || !HayFila(rs)) {
        db().CierraRecordset(rs);
        return;
    }
    const QString id = campo(*rs, "IdArticulo");
    const QString sexo = SexoDeRegistro(*rs), talle = TalleDeRegistro(*rs);
    g.SetTextMatrix(Fila, ColClave, id);
    g.SetTextMatrix(Fila, ColWeb, WebDeRegistro(*rs));
    g.SetTextMatrix(Fila, ColCodigo, id);
    g.SetTextMatrix(Fila, ColDescripcion, campo(*rs, "Descripcion"));
    g.SetTextMatrix(Fila, ColSexo, sexo);
    g.SetTextMatrix(Fila, ColTalle, talle);
    g.SetTextMatrix(Fila, ColColor, ColorDeRegistro(*rs));
    g.SetTextMatrix(Fila, ColBarra, campo(*rs, "codigobarra"));
    g.SetTextMatrix(Fila, ColProveedor, campo(*rs, "CodigoArtProveedor"));
    // With UsaProcedencia the origin is built from the sex and size just read; otherwise it is
    // taken from the record.
    g.SetTextMatrix(Fila, ColProcedencia, UsaProcedencia() ? ArmaProcedencia(sexo, talle) : ProcedenciaDeRegistro(*rs));
    const QString suspendido = util().ValorCampoTexto(rs->field(QStringLiteral("suspendido")));
    g.SetTextMatrix(Fila, ColSuspendido, suspendido);
    const bool suspendidoSi = ModFormato::EsVerdadero(suspendido);
    // This resets the whole row's background from column 1, so PintaCeldaWeb has to run afterwards
    // for the web cell's own colour to survive.
    for (int c = 1; c < g.Cols(); ++c)
        g.SetCellBackColor(Fila, c, suspendidoSi ? kRojo : kBlanco);
    db().CierraRecordset(rs);
    g.Row = Fila;
    g.Col = ColCodigo;
    PintaCeldaWeb(Fila);
    // Filling the last row appends an empty one, so there is still a place for the next article.
    if (Fila == g.Rows() - 1)
        g.SetRows(g.Rows() + 1);
}

// Sex, size and colour open the form's own list; other columns search articles and reload the
// whole row from the one chosen. Typed text is used as the search text and is not stored.
void ArtTalles::ConsultaDesdeCelda()
{
    Grilla& g = MSFlexGrid1;
    if (g.Row < 1)
        return;
    const int fila = g.Row, col = g.Col;
    QString texto = EditorVisible ? txtEdit : g.TextMatrix(fila, col);
    if (col >= ColSexo && col <= ColColor) {
        AbreConsulta(fila, col, texto);
        EditorVisible = false;
    } else {
        QString tabla = QStringLiteral("V_MA_Articulos"), resultado;
        ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
        // No choice leaves the row alone and the editor, if open, as it was; that is why
        // EditorVisible is cleared after this test.
        if (resultado.trimmed().isEmpty())
            return;
        EditorVisible = false;
        CargaFilaArticulo(fila, resultado.trimmed());
        g.Row = fila;
    }
    // CargaFilaArticulo moves the cursor to the code column, so the operator's column is put back
    // here.
    g.Col = col;
}

// Writes a cell directly, without the in-cell editor. Returns false, with nothing written, for a
// position outside the data area or a rejected barcode.
bool ArtTalles::EditaCelda(int Fila, int Columna, const QString& Texto)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows() || Columna < 1 || Columna >= g.Cols())
        return false;
    if (Columna == ColBarra) {
        const int fila = g.Row;
        // The grid's current row is pointed at Fila while the barcode is validated, and restored
        // before the result is tested, so a rejection does not move the cursor either.
        g.Row = Fila;
        const bool ok = validarCodigoBarra(Texto, false);
        g.Row = fila;
        if (!ok)
            return false;
    }
    g.SetTextMatrix(Fila, Columna, Columna == ColWeb ? NormalizaSiNo(Texto) : Texto);
    if (Columna == ColWeb)
        PintaCeldaWeb(Fila);
    ActualizaProcedenciaFila(Fila);
    // Writing into the empty last row makes it a row: another empty one follows.
    if (Fila == g.Rows() - 1 && !Texto.trimmed().isEmpty())
        g.SetRows(g.Rows() + 1);
    HayCambios = true;
    return true;
}

// ---- consult list and similar articles ------------------------------------------------------------

void ArtTalles::AbreConsulta(int Fila, int Columna, const QString& Texto)
{
    // Target cell and type must be set before LlenaConsulta, which chooses its source from them.
    // The list is shown even when empty, so that a new value can be entered.
    FilaConsulta = Fila;
    ColumnaConsulta = Columna;
    TipoConsulta = 1;
    txtConsultar = Texto.trimmed();
    LlenaConsulta();
    frmConsultarVisible = true;
    frmConsultarCaption = Columna == ColSexo   ? QStringLiteral("Consultar Sexo")
                          : Columna == ColTalle ? QStringLiteral("Consultar Talle")
                                                : QStringLiteral("Consultar Color");
}

void ArtTalles::cmdBuscarart_Click()
{
    TipoConsulta = 2;
    FilaConsulta = 0;
    ColumnaConsulta = 0;
    // The search starts from the parent's description. FilaConsulta and ColumnaConsulta are 0
    // because ticked articles go to free rows, not to one cell.
    txtConsultar = pDescPadre.trimmed();
    LlenaConsulta();
    if (lstConsultar.isEmpty()) {
        aviso(QStringLiteral("No se encontraron articulos similares para el articulo padre."));
        return;
    }
    frmConsultarCaption = QStringLiteral("Articulos similares");
    frmConsultarVisible = true;
}

void ArtTalles::txtConsultar_Change(const QString& Texto)
{
    txtConsultar = Texto;
    // A change of text while the list is hidden is just remembered; the opening methods fill the
    // list themselves.
    if (frmConsultarVisible)
        LlenaConsulta();
}

// Clears the old entries and selection before a refill and sets columns and buttons for the type.
// Type 1 can add a new value; type 2 can tick everything and pass the ticked articles.
void ArtTalles::PreparaListaConsulta(int Tipo)
{
    lstConsultar.clear();
    SelConsulta = -1;
    cmdSeleccionarTodoVisible = Tipo == 2;
    cmdPasarVisible = Tipo == 1 || Tipo == 2;
    if (Tipo == 1) {
        lstConsultarColumnas = {QStringLiteral("Valor")};
        cmdPasarCaption = QStringLiteral("Dar de alta");
    } else if (Tipo == 2) {
        lstConsultarColumnas = {QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("Barra")};
        cmdPasarCaption = QStringLiteral("Pasar seleccionados");
    }
}

void ArtTalles::LlenaConsulta()
{
    QString texto = txtConsultar.trimmed().toUpper();
    PreparaListaConsulta(TipoConsulta);
    if (TipoConsulta == 2) {
        CargaArticulosSimilares();
        return;
    }
    if (TipoConsulta != 1)
        return;
    auto agrega = [&](const QString& t) { lstConsultar.append({t, QString(), QString(), false}); };
    if (ColumnaConsulta == ColSexo) {
        // Words are turned into codes before matching: "MUJER" searches for "M" in keys and texts.
        // An empty search lists everything.
        texto = CodigoSexo(texto);
        for (const Item& i : LstSexo)
            if (texto.isEmpty() || i.Text.trimmed().contains(texto, Qt::CaseInsensitive) ||
                i.Key.trimmed().contains(texto, Qt::CaseInsensitive))
                agrega(i.Text);
    } else if (ColumnaConsulta == ColTalle || ColumnaConsulta == ColColor) {
        for (const Item& i : ColumnaConsulta == ColTalle ? lstTalles : lstColores)
            if (texto.isEmpty() || i.Text.trimmed().contains(texto, Qt::CaseInsensitive))
                agrega(i.Text.trimmed());
    }
    if (!lstConsultar.isEmpty())
        SelConsulta = 0;
}

void ArtTalles::CargaArticulosSimilares()
{
    const QString texto = txtConsultar.trimmed();
    // The base condition comes from the words of the parent's description. Text in the search box
    // adds, through OR, articles that contain it in code, description or barcode, so it widens the
    // list.
    QString s = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO <> ") +
                Q(l25(pCodArtPadre.trimmed())) + FiltroDescripcionSimilar();
    if (!texto.isEmpty()) {
        const QString patron = Q(QLatin1Char('%') + texto + QLatin1Char('%'));
        s += QStringLiteral(" or (IDARTICULO LIKE ") + patron + QStringLiteral(" OR DESCRIPCION LIKE ") + patron +
             QStringLiteral(" OR CODIGOBARRA LIKE ") + patron + QStringLiteral(")");
    }
    s += QStringLiteral(" ORDER BY DESCRIPCION, IDARTICULO");
    RecordsetPtr rs;
    db().AbrirRecordset(s, rs);
    for (; HayFila(rs); rs->moveNext())
        lstConsultar.append({campo(*rs, "IDARTICULO"), campo(*rs, "DESCRIPCION"), campo(*rs, "CODIGOBARRA"), false});
    db().CierraRecordset(rs);
    if (!lstConsultar.isEmpty())
        SelConsulta = 0;
}

// Requires each meaningful word of the parent's description, in whatever order. "REMERA LISA XL"
// gives one LIKE for REMERA and one for LISA; XL is skipped because similar articles differ in
// size.
QString ArtTalles::FiltroDescripcionSimilar() const
{
    const QString desc = pDescPadre.trimmed();
    QString r;
    for (const QString& w : desc.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString p = w.trimmed();
        if (p.isEmpty() || EsPalabraTalle(p))
            continue;
        r += QStringLiteral(" AND DESCRIPCION LIKE ") + Q(QLatin1Char('%') + p + QLatin1Char('%'));
    }
    // A description made up of sizes and numbers, such as "XL 40", leaves no words, so the whole
    // text becomes a single pattern. An empty description gives '%%'.
    if (r.isEmpty())
        r = QStringLiteral(" AND DESCRIPCION LIKE ") + Q(QLatin1Char('%') + desc + QLatin1Char('%'));
    return r;
}

// Compares whole words regardless of case: "xl" counts as a size, "XLS" does not. Numbers count as
// sizes too.
bool ArtTalles::EsPalabraTalle(const QString& Palabra)
{
    const QString p = Palabra.trimmed();
    if (util().EsNumero(p))
        return true;
    for (const char* t : {"XS", "S", "M", "L", "XL", "XXL", "XXXL"})
        if (p.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ArtTalles::EligeConsulta()
{
    if (SelConsulta < 0 || SelConsulta >= lstConsultar.size())
        return;
    // For articles a choice toggles the tick and the list stays open; cmdPasarConsultar_Click does
    // the passing.
    if (TipoConsulta == 2) {
        lstConsultar[SelConsulta].Checked = !lstConsultar[SelConsulta].Checked;
        return;
    }
    if (TipoConsulta != 1)
        return;
    QString valor = lstConsultar[SelConsulta].Texto.trimmed();
    // The list shows the sex text but the cell stores its key, so the text is translated back.
    if (ColumnaConsulta == ColSexo)
        valor = BuscaClaveSexo(valor);
    else if (ColumnaConsulta != ColTalle && ColumnaConsulta != ColColor)
        return;
    if (valor.isEmpty())
        return;
    // The write goes to the cell that opened the list, whatever the grid's current cell is now,
    // and the cursor is then returned there.
    MSFlexGrid1.SetTextMatrix(FilaConsulta, ColumnaConsulta, valor);
    ActualizaProcedenciaFila(FilaConsulta);
    frmConsultarVisible = false;
    MSFlexGrid1.Row = FilaConsulta;
    MSFlexGrid1.Col = ColumnaConsulta;
}

QString ArtTalles::CodigoSexo(const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    // In these codes M stands for MUJER and H for HOMBRE, so "F" gives "M" and "MASCULINO" gives
    // "H". A lone "M" is not in the table and stays "M", the women's code. Unknown text comes back
    // trimmed and in upper case.
    const std::pair<const char*, const char*> mapa[] = {
        {"F", "M"},         {"FEMENINO", "M"}, {"MUJER", "M"}, {"MASCULINO", "H"}, {"HOMBRE", "H"},
        {"UNISEX", "U"},    {"INDISTINTO", "U"}, {"JUNIOR", "J"}, {"OTROS", "O"},   {"OTRO", "O"},
        {"DERECHA", "D"},   {"IZQUIERDA", "I"}};
    for (const auto& [k, v] : mapa)
        if (t == QLatin1String(k))
            return QLatin1String(v);
    return t;
}

QString ArtTalles::BuscaClaveSexo(const QString& Texto) const
{
    const QString t = CodigoSexo(Texto);
    if (t.isEmpty())
        return QString();
    // An exact key or text wins over a partial match. Without one, the loop below keeps the last
    // entry whose text contains the search, and no match gives an empty string.
    for (const Item& i : LstSexo)
        if (IgualRecortado(i.Key, t) || IgualRecortado(i.Text, t))
            return i.Key;
    QString r;
    for (const Item& i : LstSexo)
        if (i.Text.toUpper().contains(t))
            r = i.Key;
    return r;
}

// Adds the typed value to the list that matches the column, then stores it in the target cell. An
// empty result from the adding method leaves the list open and the cell unchanged.
void ArtTalles::DarDeAltaConsulta()
{
    if (txtConsultar.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe ingresar un valor."));
        return;
    }
    QString r;
    if (ColumnaConsulta == ColSexo)
        r = AgregaSexo(txtConsultar);
    else if (ColumnaConsulta == ColTalle)
        r = AgregaValorCatalogo(QLatin1String(kTalle), txtConsultar);
    else if (ColumnaConsulta == ColColor)
        r = AgregaValorCatalogo(QLatin1String(kColor), txtConsultar);
    else
        return;
    if (r.isEmpty())
        return;
    // Runs while the list is still visible, so it is refilled with the new value included.
    txtConsultar_Change(r);
    MSFlexGrid1.SetTextMatrix(FilaConsulta, ColumnaConsulta, r);
    ActualizaProcedenciaFila(FilaConsulta);
    frmConsultarVisible = false;
    MSFlexGrid1.Row = FilaConsulta;
    MSFlexGrid1.Col = ColumnaConsulta;
}

QString ArtTalles::AgregaSexo(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return QString();
    QString letra, nombre;
    const int guion = t.indexOf(QLatin1Char('-'));
    // "X - Extra" gives code X and text "X - EXTRA"; "Extra" alone takes its first letter, giving
    // "E - EXTRA". The code is cut to one character, and text before the hyphen that is empty is
    // refused.
    if (guion >= 0) {
        letra = t.left(guion).trimmed();
        nombre = t.mid(guion + 1).trimmed();
    } else {
        letra = t.left(1);
        nombre = t;
    }
    const QString codigo = letra.trimmed().left(1).toUpper();
    if (codigo.isEmpty())
        return QString();
    if (nombre.isEmpty())
        nombre = codigo;
    const QString texto = codigo + QStringLiteral(" - ") + nombre.toUpper();
    // The entry is added to LstSexo in memory and nothing is written to the configuration here. If
    // the code or the text exists already, the code is returned without a second entry.
    if (!ExisteSexo(codigo, texto))
        LstSexo.append({codigo, texto, false, -1});
    return codigo;
}

bool ArtTalles::ExisteSexo(const QString& Clave, const QString& Texto) const
{
    for (const Item& i : LstSexo)
        if (IgualRecortado(i.Key, Clave) || IgualRecortado(i.Text, Texto))
            return true;
    return false;
}

// Returns the value to put in the cell, or an empty string if the input was empty or the database
// update failed. Prefix plus value forms the configuration key.
QString ArtTalles::AgregaValorCatalogo(const QString& Prefijo, const QString& Texto)
{
    const QString valor = Texto.trimmed();
    if (valor.isEmpty())
        return QString();
    const QString clave = Prefijo + valor;
    // A key that already has a value is reused as it is, so its stored description and colour are
    // not overwritten.
    if (!Cfg(clave).trimmed().isEmpty())
        return valor;
    const bool color = Prefijo == QLatin1String(kColor);
    if (!color && Prefijo != QLatin1String(kTalle))
        return valor;
    GrabaCfg(clave, valor, color ? QString::number(kBlanco) : QString(), false, QStringLiteral("DATOS"), true, false);
    const QString e = errorDe(corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") +
                                    Q(color ? NuevoColor() : NuevoTalle()) + QStringLiteral(" WHERE CLAVE = ") + Q(clave)));
    // The in-memory list grows only after the update succeeds, so a failed one does not offer the
    // value there.
    if (!e.isEmpty()) {
        aviso(e, 16);
        return QString();
    }
    (color ? lstColores : lstTalles).append({QString(), valor, false, color ? kNegro : -1});
    return valor;
}

QString ArtTalles::BuscaValorCatalogo(const QString& Prefijo, const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    if (t.isEmpty())
        return QString();
    const QString patron = Q(QLatin1Char('%') + t + QLatin1Char('%'));
    RecordsetPtr rs;
    // LEFT(CLAVE, n) with the prefix's own length limits the search to one catalogue. Exact and
    // partial matches count alike, and the one whose Valor sorts first is returned.
    db().AbrirRecordset(QStringLiteral("SELECT TOP 1 Valor FROM TA_CONFIGURACION WHERE LEFT(CLAVE,") +
                            QString::number(Prefijo.size()) + QStringLiteral(") = ") + Q(Prefijo) +
                            QStringLiteral(" AND (UPPER(VALOR) = ") + Q(t) + QStringLiteral(" OR UPPER(DESCRIPCION) = ") + Q(t) +
                            QStringLiteral(" OR UPPER(VALOR) LIKE ") + patron + QStringLiteral(" OR UPPER(DESCRIPCION) LIKE ") +
                            patron + QStringLiteral(") ORDER BY Valor"),
                        rs);
    const QString valor = HayFila(rs) ? campo(*rs, "valor") : QString();
    db().CierraRecordset(rs);
    return valor;
}

bool ArtTalles::ArticuloEnGrilla(const QString& Codigo) const
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (IgualRecortado(MSFlexGrid1.TextMatrix(r, ColCodigo), Codigo))
            return true;
    return false;
}

// Returns the first row without an article code, adding a row at the end when there is none, so
// the result is a valid index.
int ArtTalles::PrimeraFilaLibre()
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (MSFlexGrid1.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            return r;
    MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
    return MSFlexGrid1.Rows() - 1;
}

void ArtTalles::AgregaArticuloGrilla(const QString& Codigo)
{
    // An article already in the matrix is ignored, which keeps each code to a single row when
    // articles are passed in.
    if (Codigo.trimmed().isEmpty() || ArticuloEnGrilla(Codigo))
        return;
    const int fila = PrimeraFilaLibre();
    CargaFilaArticulo(fila, Codigo.trimmed());
    if (fila == MSFlexGrid1.Rows() - 1)
        MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
}

void ArtTalles::cmdPasarConsultar_Click()
{
    if (TipoConsulta == 1) {
        DarDeAltaConsulta();
        return;
    }
    if (TipoConsulta != 2)
        return;
    int pasados = 0;
    // The matrix is checked here as well so that pasados leaves out articles already listed; zero
    // then brings up the notice below.
    for (const EntradaConsulta& e : lstConsultar)
        if (e.Checked && !ArticuloEnGrilla(e.Texto)) {
            AgregaArticuloGrilla(e.Texto);
            ++pasados;
        }
    frmConsultarVisible = false;
    TipoConsulta = 0;
    HayCambios = true;
    if (pasados == 0)
        aviso(QStringLiteral("No se agregaron articulos nuevos al listado."));
}

void ArtTalles::SeleccionaTodoConsulta(bool Valor)
{
    // Ticks have a meaning just for the list of articles; values for a cell are chosen one at a
    // time.
    if (TipoConsulta != 2)
        return;
    for (EntradaConsulta& e : lstConsultar)
        e.Checked = Valor;
}

void ArtTalles::CierraConsulta()
{
    frmConsultarVisible = false;
    // With type 0, choosing, passing and ticking return at once, so a late event on the closed
    // list changes nothing.
    TipoConsulta = 0;
}
