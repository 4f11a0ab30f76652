/*
 * Turns the ticked sexes, sizes and colours of a parent article into rows of MSFlexGrid1, one per
 * combination, coded parent|sex|size|colour. A tab change goes through SeleccionaTab to
 * SSTab1_Click, which saves pending changes on leaving tab 3 and calls generar on entering it.
 * generar also writes to the database: it suspends the children of unticked values before it
 * rebuilds the grid. The rows are filled from the bottom, where one blank row waits for the next
 * article. With UsaProcedencia() true only tab 3 is shown and the children are found by
 * PROCEDENCIA instead of by code.
 */
#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include <QCoreApplication>

#include "Breves.h"
#include "Conversions.h"
#include "Dll_Display.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"

// The variant matrix's own grid, its opening (the children read into the matrix, their sexes,
// sizes and colours ticked), the procedures its parts share, the wizard's tabs and the
// generation of the matrix from the ticked lists (the children left out suspended). The
// catalogue, the save, the cell editor and the consult list, the parent, the stock and the
// renumbering repair live in ArtTallesCatalogo, ArtTallesGraba, ArtTallesCeldas, ArtTallesPadre
// and ArtTallesStock.

using ModConfiguracion::Cfg;
using ModConfiguracion::GrabaCfg;
using namespace ArtTallesComun;

// ---- grid ----------------------------------------------------------------------------------------

void ArtTalles::Grilla::Inicia(int cols, int rows)
{
    Filas.clear();
    Fondo.clear();
    Letra.clear();
    // Sized before SetRows runs, because new rows take their number of cells from Cols().
    Anchos = QVector<int>(cols, -1);
    SetRows(rows);
    // Row 1 is the first below the titles; a grid of a single row falls back to row 0.
    Row = qMin(1, rows - 1);
    Col = 0;
}

// Texts, back colours and letter colours are three parallel lists, so they grow and shrink
// together. New cells are empty with colour -1, the value CellBackColor also gives outside the
// grid. A smaller count drops rows from the end.
void ArtTalles::Grilla::SetRows(int rows)
{
    const int cols = Cols();
    while (Filas.size() < rows) {
        Filas.append(QStringList(QVector<QString>(cols)));
        Fondo.append(QVector<int>(cols, -1));
        Letra.append(QVector<int>(cols, -1));
    }
    Filas.resize(rows);
    Fondo.resize(rows);
    Letra.resize(rows);
}

void ArtTalles::Grilla::SetCols(int cols)
{
    while (Anchos.size() < cols)
        Anchos.append(-1);
    Anchos.resize(cols);
    for (int r = 0; r < Filas.size(); ++r) {
        while (Filas[r].size() < cols)
            Filas[r].append(QString());
        while (Filas[r].size() > cols)
            Filas[r].removeLast();
        Fondo[r].resize(cols);
        Letra[r].resize(cols);
    }
}

// Outside the grid the answer is an empty text, and the setters below ignore such a position, so a
// caller may pass a row or column that does not exist.
QString ArtTalles::Grilla::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return QString();
    return Filas[fila][columna];
}

void ArtTalles::Grilla::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return;
    Filas[fila][columna] = texto;
}

int ArtTalles::Grilla::CellBackColor(int fila, int columna) const
{
    if (fila < 0 || fila >= Fondo.size() || columna < 0 || columna >= Fondo[fila].size())
        return -1;
    return Fondo[fila][columna];
}

void ArtTalles::Grilla::SetCellBackColor(int fila, int columna, int color)
{
    if (fila >= 0 && fila < Fondo.size() && columna >= 0 && columna < Fondo[fila].size())
        Fondo[fila][columna] = color;
}

void ArtTalles::Grilla::SetCellForeColor(int fila, int columna, int color)
{
    if (fila >= 0 && fila < Letra.size() && columna >= 0 && columna < Letra[fila].size())
        Letra[fila][columna] = color;
}

// ---- opening and shared procedures -----------------------------------------------------------------

void ArtTalles::Form_Load()
{
    cargaLabels();
    cmbVista.clear();
    const QString tipoLista = Cfg(QStringLiteral("TIPO_LISTA_COLORES"));
    IgnorarClickSolapa = false;
    cargaSexos();
    cargaTalles();
    cargaColores();
    InicializaGrid();
    HayCambios = false;
    // The parent is settled first; then the tabs are set up again and its data shown, and the
    // filter of the children below is built from pCodArtPadre.
    ResuelvePadre();
    ConfiguraPestanas();
    MuestraDatosPadre();
    CargaWebPadre();

    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos(), rs);
    // Taken before the loop moves on: it is true even when each child found is suspended and so
    // gives neither a tick nor a row.
    const bool hayHijos = HayFila(rs);
    for (; HayFila(rs); rs->moveNext()) {
        // Suspended children tick nothing, so a sex, size or colour that lives on in suspended
        // children alone stays unticked.
        if (ModFormato::EsVerdadero(campo(*rs, "suspendido")))
            continue;
        const QString sexo = SexoDeRegistro(*rs);
        if (!sexo.isEmpty())
            tildaSexo(sexo);
        const QString talle = TalleDeRegistro(*rs);
        for (Item& i : lstTalles)
            if (IgualRecortado(i.Text, talle)) {
                i.Checked = true;
                break;
            }
        const QString color = ColorDeRegistro(*rs);
        for (Item& i : lstColores)
            if (IgualRecortado(i.Text, color)) {
                i.Checked = true;
                break;
            }
        // The last row is the blank one. It is filled and painted, then a new blank row is added
        // under it for the next child.
        const int fila = MSFlexGrid1.Rows() - 1;
        llenaFila(fila, *rs, true);
        PintaFila(fila);
        MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
    }
    db().CierraRecordset(rs);

    // The ticks must be in place by now: a change to tab 3 runs generar, which builds every
    // combination of them and suspends what is unticked. Children M|38|red and M|40|blue tick two
    // sizes and two colours and so give four rows.
    if (UsaProcedencia() || hayHijos) {
        SeleccionaTab(3);
    } else {
        bool alguno = false;
        for (const Item& i : LstSexo)
            alguno = alguno || i.Checked;
        // A new matrix starts on the sizes with the third sex of the list ticked. With none
        // ticked, SSTab1_Click would refuse the step from tab 0 to tab 1 and go back.
        if (!alguno && LstSexo.size() > 2)
            LstSexo[2].Checked = true;
        SeleccionaTab(1);
    }
    // A stored "1" opens the detailed view and anything else, an empty setting included, the plain
    // list. The call also stores the choice again.
    cmbVista_Click(tipoLista.trimmed() == QLatin1String("1") ? QStringLiteral("Detalle") : QStringLiteral("Lista"));
    PintaFilas();
}

// Fills one existing row from a child's record; the caller adds the next blank row. The record is
// also kept in LeidoHijos under its code, together with the condition that finds it again.
void ArtTalles::llenaFila(int fila, const Recordset& rs, bool primeraCarga)
{
    Grilla& g = MSFlexGrid1;
    const QString codigo = campo(rs, "IdArticulo");
    const QString sexo = SexoDeRegistro(rs);
    const QString talle = TalleDeRegistro(rs);
    LeidoHijos[l25(codigo)].Toma(rs, QStringLiteral("V_MA_ARTICULOS"),
                                 QStringLiteral("IDARTICULO = ") + Q(rs.field(QStringLiteral("IdArticulo")).toString()));
    g.SetTextMatrix(fila, ColClave, codigo);
    g.SetTextMatrix(fila, ColCodigo, codigo);
    g.SetTextMatrix(fila, ColWeb, WebDeRegistro(rs));
    g.SetTextMatrix(fila, ColDescripcion, campo(rs, "Descripcion"));
    g.SetTextMatrix(fila, ColSexo, sexo);
    g.SetTextMatrix(fila, ColTalle, talle);
    g.SetTextMatrix(fila, ColColor, ColorDeRegistro(rs));
    g.SetTextMatrix(fila, ColBarra, campo(rs, "codigobarra"));
    g.SetTextMatrix(fila, ColProveedor, campo(rs, "CodigoArtProveedor"));
    g.SetTextMatrix(fila, ColProcedencia, UsaProcedencia() ? ArmaProcedencia(sexo, talle) : ProcedenciaDeRegistro(rs));
    const QString suspendido = campo(rs, "suspendido");
    // Form_Load passes true and has left the suspended children out, so the field's own text will
    // do. cargarArticulos brings suspended ones too, and PintaFila looks for the value 1, so there
    // a text such as "-1" is turned into "1".
    if (primeraCarga)
        g.SetTextMatrix(fila, ColSuspendido, suspendido);
    else
        g.SetTextMatrix(fila, ColSuspendido, ModFormato::EsVerdadero(suspendido) || (!suspendido.isEmpty() && Rt::Val(suspendido) != 0)
                                                  ? QStringLiteral("1")
                                                  : QStringLiteral("0"));
}

void ArtTalles::InicializaGrid()
{
    // Throws away all the rows and leaves two: the titles and the blank row the loaders start
    // from.
    Grilla& g = MSFlexGrid1;
    g.Inicia(CantidadColumnas, 2);
    const QStringList enc = {QString(),
                             QStringLiteral("Mostrar en web"),
                             QStringLiteral("Codigo"),
                             QStringLiteral("Descripcion"),
                             pLados ? QStringLiteral("Lado") : QStringLiteral("Sexo"),
                             pLados ? QStringLiteral("Medida") : QStringLiteral("Talle"),
                             QStringLiteral("Color"),
                             QStringLiteral("Codigo Barra"),
                             QStringLiteral("Codigo Art. Proveedor"),
                             QStringLiteral("Procedencia"),
                             QStringLiteral("SUSPENDIDO")};
    g.Filas[0] = enc;
    // Titles and widths both run in column order, eleven of each, and must change together with
    // the Col constants. The web and origin columns have a width other than 0 only when
    // UsaProcedencia() is true.
    g.Anchos = {0, UsaProcedencia() ? 1300 : 0, 2000, 2500, 900, 900, 900, 2000, 2000, UsaProcedencia() ? 2200 : 0, 0};
    g.Row = 1;
    g.Col = ColCodigo;
}

void ArtTalles::cargaLabels()
{
    // Sets the caption of tab 3, which is why the list below leaves it out. pLados changes the
    // words shown, sides and measures for sexes and sizes, while the data stay in the same lists
    // and columns.
    ConfiguraPestanas();
    TabCaption[0] = lblSexo = pLados ? QStringLiteral("LADO") : QStringLiteral("SEXO");
    TabCaption[1] = lblTalle = pLados ? QStringLiteral("MEDIDAS") : QStringLiteral("TALLE");
    TabCaption[2] = QStringLiteral("COLOR");
    TabCaption[4] = QStringLiteral("STOCK");
    lblAyudaSexo = pLados ? QStringLiteral("Tilde los lados deseados y presione siguiente.")
                          : QStringLiteral("Tilde los sexos deseados y presione siguiente.");
    lblAyudaTalle = pLados ? QStringLiteral("Tilde las medidas deseados y presione siguiente.")
                           : QStringLiteral("Tilde los talles deseados y presione siguiente.");
}

void ArtTalles::ConfiguraPestanas()
{
    TabCaption[3] = UsaProcedencia() ? QStringLiteral("ARTICULOS") : QStringLiteral("CODIGO");
    for (int t : {0, 1, 2, 4})
        TabVisible[t] = !UsaProcedencia();
    TabVisible[3] = true;
    // The tab in use may be one that has just been hidden. Tab is changed before the handler is
    // called, since SSTab1_Click reads the new tab from it and gets the old one as its argument.
    if (UsaProcedencia() && Tab != 3) {
        const int antes = Tab;
        Tab = 3;
        SSTab1_Click(antes);
    }
}

// Looks the sex up by its Key, unlike sizes and colours, which Form_Load matches by their Text. A
// key that is not in the list ticks nothing.
void ArtTalles::tildaSexo(const QString& Key)
{
    for (Item& i : LstSexo)
        if (IgualRecortado(i.Key, Key)) {
            i.Checked = true;
            return;
        }
}

// The condition shared by the loading, the suspending and the replication, so all three work on
// the same children. By code, parent AB_1 gives the pattern AB!_1|%. The bar keeps out article
// AB_12 and its children, and the parent itself.
QString ArtTalles::FiltroArticulosHijos() const
{
    if (UsaProcedencia())
        return QStringLiteral("PROCEDENCIA = ") + Q(l25(pCodArtPadre.trimmed()));
    // The parent's code stands for itself: its pattern characters are escaped.
    QString p = pCodArtPadre.trimmed();
    QString patron;
    for (QChar c : p) {
        // The escape character is escaped as well: A!B becomes A!!B.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('!'))
            patron += QLatin1Char('!');
        patron += c;
    }
    return QStringLiteral("IDARTICULO LIKE ") + Q(patron + QStringLiteral("|%")) + QStringLiteral(" ESCAPE '!'");
}

void ArtTalles::ReplicaHijos(bool conPadre)
{
    // The points of sale take the children as they landed (and the parent, whose web flag goes with them).
    RunIgnoringErrors({[&] {
        // Children and parent go in one step, so an error on the children also skips the parent.
        // Errors end here and do not reach the caller, unlike in suspender, where a failed
        // replication undoes the suspension.
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Alta,
                                         ModGruposEmp::ClaveCambio::Donde(FiltroArticulosHijos()));
        if (conPadre) ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                                       ModGruposEmp::ClaveCambio::Valores({Q(l25(pCodArtPadre.trimmed()))}));
    }});
}

// Blanks around the text and its case do not count, so " s " gives SI. Whatever is not in the
// list, an empty text included, gives NO.
QString ArtTalles::NormalizaSiNo(const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    for (const char* s : {"1", "SI", "S", "TRUE", "VERDADERO"})
        if (t == QLatin1String(s))
            return QStringLiteral("SI");
    return QStringLiteral("NO");
}

QString ArtTalles::SiNoAUnoCero(const QString& Texto)
{
    return NormalizaSiNo(Texto) == QLatin1String("SI") ? QStringLiteral("1") : QStringLiteral("0");
}

// The web flag of an article is kept in its url1 field.
QString ArtTalles::WebDeRegistro(const Recordset& Registros) const { return NormalizaSiNo(campo(Registros, "url1")); }

// Empty parts leave no bar behind: parent 100 with sex M and size 38 gives 100|M|38, and without a
// sex 100|38. When UsaProcedencia() is false the result is empty.
QString ArtTalles::ArmaProcedencia(const QString& Sexo, const QString& Talle) const
{
    if (!UsaProcedencia())
        return QString();
    QString r = pCodArtPadre.trimmed();
    for (const QString& p : {Sexo, Talle})
        if (!p.trimmed().isEmpty())
            r += QLatin1Char('|') + p.trimmed();
    return r;
}

void ArtTalles::PintaCeldaWeb(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    const QString v = NormalizaSiNo(g.TextMatrix(Fila, ColWeb));
    // The cell's text is replaced by SI or NO, so painting also changes data. Row 0, the titles,
    // is kept out by the check above.
    g.SetTextMatrix(Fila, ColWeb, v);
    g.SetCellBackColor(Fila, ColWeb, v == QLatin1String("SI") ? kVerde : kRojo);
    g.SetCellForeColor(Fila, ColWeb, kBlanco);
}

void ArtTalles::PintaFila(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    int color = kBlanco;
    // Suspended goes before selected: a suspended row stays red even when it is the article chosen
    // in pCodArtSeleccionado.
    if (Rt::Val(g.TextMatrix(Fila, ColSuspendido)) == 1)
        color = kRojo;
    else if (!pCodArtSeleccionado.trimmed().isEmpty() && IgualRecortado(pCodArtSeleccionado, g.TextMatrix(Fila, ColCodigo)))
        color = kAmarillo;
    for (int c = ColCodigo; c < g.Cols(); ++c)
        g.SetCellBackColor(Fila, c, color);
    // The web cell has colours of its own, green for SI and red for NO, whatever the state of the
    // row.
    PintaCeldaWeb(Fila);
}

void ArtTalles::PintaFilas()
{
    Grilla& g = MSFlexGrid1;
    // Rows without a code are skipped; painting the blank last row would write NO into its web
    // cell.
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            PintaFila(r);
    // Makes the chosen article's row the current one. When it is not in the grid, Row and Col stay
    // where they were.
    if (!pCodArtSeleccionado.trimmed().isEmpty())
        for (int r = 1; r < g.Rows(); ++r)
            if (IgualRecortado(g.TextMatrix(r, ColCodigo), pCodArtSeleccionado)) {
                g.Row = r;
                g.Col = ColCodigo;
                break;
            }
}

void ArtTalles::Mensaje(const QString& Cual, bool Apagar)
{
    static const char* const kGlifos[] = {"@", "0", "O", "o"};
    ++m_pasoMensaje;
    QString glifo;
    if (m_pasoMensaje >= 1 && m_pasoMensaje <= 4)
        glifo = QLatin1String(kGlifos[m_pasoMensaje - 1]);
    else
        m_pasoMensaje = 1;
    // Lets the window handle its pending events during the long loops that call this. Handlers can
    // therefore run in the middle of such a loop.
    QCoreApplication::processEvents();
    if (Apagar) {
        lblMensaje.clear();
        lblMensajeVisible = false;
    } else {
        lblMensaje = QStringLiteral("Espere (") + glifo + QStringLiteral(") ") + Cual;
        lblMensajeVisible = true;
    }
}

void ArtTalles::ActualizaProcedenciaFila(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    // When UsaProcedencia() is false this empties the cell, as ArmaProcedencia then returns an
    // empty text.
    g.SetTextMatrix(Fila, ColProcedencia,
                    ArmaProcedencia(g.TextMatrix(Fila, ColSexo).trimmed(), g.TextMatrix(Fila, ColTalle).trimmed()));
}

void ArtTalles::cmbVista_Click(const QString& Texto)
{
    cmbVista = Texto;
    const bool detalle = Texto.compare(QLatin1String("Detalle"), Qt::CaseInsensitive) == 0;
    lstColoresDetalle = detalle;
    // Form_Load reads this value back: "1" for the detailed view, "2" for the list.
    GrabaCfg(QStringLiteral("TIPO_LISTA_COLORES"), detalle ? QStringLiteral("1") : QStringLiteral("2"), QString(), false,
             QStringLiteral("DATOS"), true, false);
}

bool ArtTalles::cmdSalir_Click()
{
    // The question comes up only with unsaved changes. On a No the result is false and Cerrado is
    // not set, so the window is to stay open.
    if (HayCambios &&
        MsgBox(QStringLiteral("Esta seguro que desea salir sin grabar?"), MsgBoxStyle::YesNo | MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador")) == MsgBoxResult::No)
        return false;
    Cerrado = true;
    return true;
}

// Parent 100, sex M, size code 38 and colour code RO give 100|M|38|RO. The cut to 25 characters
// changes nothing in generar, which has refused longer codes before it calls this.
QString ArtTalles::CodigoVariante(const QString& Sexo, const QString& CodTalle, const QString& CodColor) const
{
    const QString c = corta(pCodArtPadre.trimmed() + QLatin1Char('|') + Sexo + QLatin1Char('|') + CodTalle.trimmed() +
                                QLatin1Char('|') + CodColor.trimmed(),
                            25)
                          .trimmed();
    return l25(c);
}

// ---- loading the children ------------------------------------------------------------------------

void ArtTalles::cargarArticulos()
{
    // Adds the children the grid does not have yet, suspended ones included, and leaves the rows
    // already there alone. generar relies on this: its own rows go in first and win over the
    // stored ones.
    Grilla& g = MSFlexGrid1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos() +
                            QStringLiteral(" order by idarticulo"),
                        rs);
    for (; HayFila(rs); rs->moveNext()) {
        const QString codigo = campo(*rs, "IdArticulo");
        Mensaje(codigo, false);
        bool esta = false;
        // The code is compared with each row in turn, the rows added by this same loop included,
        // so no code gets in twice.
        for (int r = 1; r < g.Rows() && !esta; ++r)
            esta = IgualRecortado(g.TextMatrix(r, ColCodigo), codigo);
        if (esta)
            continue;
        const int fila = g.Rows() - 1;
        llenaFila(fila, *rs, false);
        if (ModFormato::EsVerdadero(campo(*rs, "suspendido")))
            for (int c = 1; c < g.Cols(); ++c)
                g.SetCellBackColor(fila, c, kRojo);
        // After the red of a suspended row, which covers the web cell as well; in the other order
        // the SI or NO colour would be lost.
        PintaCeldaWeb(fila);
        g.SetRows(g.Rows() + 1);
    }
    db().CierraRecordset(rs);
    Mensaje(QString(), true);
    PintaFilas();
}

QString ArtTalles::SexoDeRegistro(const Recordset& Registros) const
{
    // The field comes first. When it is empty the code is searched for a one-letter part between
    // bars: 100|H|38|RO gives H. With neither, the result is empty and Form_Load ticks no sex.
    const QString s = campo(Registros, "SexoDefault");
    if (!s.isEmpty())
        return s;
    const QString codigo = campo(Registros, "IdArticulo");
    QString r;
    for (const char* k : {"H", "M", "D", "I", "J", "U", "O"})
        if (codigo.contains(QLatin1Char('|') + QLatin1String(k) + QLatin1Char('|'), Qt::CaseInsensitive))
            r = QLatin1String(k);
    return r;
}

QString ArtTalles::TalleDeRegistro(const Recordset& Registros)
{
    // Same order as for the sex: the record's own field, and the article's code when the field is
    // empty. ColorDeRegistro does likewise.
    const QString t = campo(Registros, "talledefault");
    return t.isEmpty() ? obtenerTalle(campo(Registros, "IdArticulo")) : t;
}

QString ArtTalles::ColorDeRegistro(const Recordset& Registros)
{
    const QString c = campo(Registros, "ColorDefault");
    return c.isEmpty() ? obtenerColor(campo(Registros, "IdArticulo")) : c;
}

QString ArtTalles::ProcedenciaDeRegistro(const Recordset& Registros) { return campo(Registros, "procedencia"); }

// ---- tabs and generation -----------------------------------------------------------------------------

void ArtTalles::SeleccionaTab(int Nuevo)
{
    // Choosing the current tab again does nothing, so it neither saves nor generates.
    if (Nuevo == Tab)
        return;
    const int antes = Tab;
    Tab = Nuevo;
    SSTab1_Click(antes);
}

void ArtTalles::SSTab1_Click(int PreviousTab)
{
    // Uses up the flag set by cambiaTab and generar: that one tab change takes effect without the
    // checks, the saving and the generation below.
    if (IgnorarClickSolapa) {
        IgnorarClickSolapa = false;
        return;
    }
    lblCodTalle = QStringLiteral(".");
    lblCodColor = QStringLiteral(".");
    // Leaving tab 3 saves without asking, whether forward or back. It has to come before generar
    // or any other step that replaces the rows of the grid.
    if (PreviousTab == 3 && HayCambios) {
        cmdGrabarArticulos_Click();
        HayCambios = false;
    }
    // The handler's own tab changes raise a click that is ignored once.
    auto cambiaTab = [this](int nuevo) {
        // Needed before the flag is set: SeleccionaTab would return without a click, and the flag
        // would then swallow the operator's next one.
        if (nuevo == Tab)
            return;
        IgnorarClickSolapa = true;
        SeleccionaTab(nuevo);
    };
    if (UsaProcedencia() && Tab != 3) {
        cambiaTab(3);
        return;
    }
    auto alguno = [](const QVector<Item>& l) {
        for (const Item& i : l)
            if (i.Checked)
                return true;
        return false;
    };
    // The ticks are asked for on the way forward; going back is free. Tab 1 needs a sex and tab 2
    // a size too, and a refusal goes back to the tab where the tick is missing. The colours are
    // checked in generar.
    if (Tab >= PreviousTab && !UsaProcedencia()) {
        if (Tab == 1 || Tab == 2) {
            if (!alguno(LstSexo)) {
                aviso(pLados ? QStringLiteral("Debe seleccionar al menos un lado.")
                             : QStringLiteral("Debe seleccionar al menos un sexo."));
                cambiaTab(0);
                return;
            }
            if (Tab == 2 && !alguno(lstTalles)) {
                aviso(pLados ? QStringLiteral("Debe seleccionar al menos una medida.")
                             : QStringLiteral("Debe seleccionar al menos un talle."));
                cambiaTab(1);
                return;
            }
        }
    }
    cmdExcelVisible = false;
    if (Tab == 3) {
        // Runs on coming back from the stock tab too, so the rows are built again and the unticked
        // values suspended each time tab 3 is entered.
        generar(true);
    } else if (Tab == 4) {
        MostrarStock();
        cmdExcelVisible = true;
    }
}

void ArtTalles::generar(bool suspende)
{
    bool color = false;
    for (const Item& i : lstColores)
        color = color || i.Checked;
    // Both this check and the one on length come before the first suspension, so stopping here
    // leaves the database and the grid as they were.
    if (!color) {
        aviso(QStringLiteral("Debe seleccionar al menos un color."));
        return;
    }
    // A code longer than the column cut to 25 would be another variant's code: none is generated,
    // and the operator is told which do not fit.
    {
        QStringList largos;
        int cuantos = 0;
        for (const Item& is : LstSexo)
            for (const Item& it : lstTalles)
                for (const Item& ic : lstColores) {
                    const QString s = is.Key, t = it.Text.trimmed(), c = ic.Text.trimmed();
                    // The same combinations that the generation loop passes over, so none is
                    // refused that would not have been built.
                    if (!is.Checked || !it.Checked || !ic.Checked || s.isEmpty() || t.isEmpty() || c.isEmpty())
                        continue;
                    const QString entero = pCodArtPadre.trimmed() + QLatin1Char('|') + s + QLatin1Char('|') + CodigoTalle(t).trimmed() +
                                           QLatin1Char('|') + CodigoColor(c).trimmed();
                    // With a parent of 18 characters, sex M and a size code of 2, colours R1 and
                    // R2 give codes of 26. Cut to 25, both would end in R and be one code.
                    if (entero.size() <= 25)
                        continue;
                    ++cuantos;
                    // Ten codes at most are shown, while cuantos counts them all; the ellipsis
                    // says that there are more.
                    if (largos.size() < 10)
                        largos << entero;
                }
        if (cuantos > 0) {
            const QString cuales = largos.join(QStringLiteral(", ")) + (cuantos > largos.size() ? QStringLiteral("…") : QString());
            const QString texto = cuantos == 1 ? QString::fromUtf8("El código de esta variante no entra en 25 caracteres: ")
                                               : QString::fromUtf8("Los códigos de estas %1 variantes no entran en 25 caracteres: ")
                                                     .arg(cuantos);
            aviso(texto + cuales + QString::fromUtf8(". Acorte el código del artículo padre o deje de elegir esos talles o colores."));
            // Back to the colours, nothing suspended or generated.
            IgnorarClickSolapa = true;
            // SSTab1_Click calls generar with Tab at 3, so this is a real change and uses up the
            // flag. With Tab already at 2 the flag would stay set and swallow the next click.
            SeleccionaTab(2);
            return;
        }
    }
    // Each list is split in two: ticked values are kept for the generation and, with suspende
    // true, the children of the others are suspended at once in the database. With suspende false
    // nothing is written.
    QStringList sexos, talles, colores;
    for (const Item& i : LstSexo) {
        Mensaje(QString(), false);
        if (i.Checked)
            sexos << i.Key;
        else if (suspende)
            suspenderSexo(i.Key);
    }
    for (const Item& i : lstTalles) {
        Mensaje(QString(), false);
        if (i.Checked)
            talles << i.Text.trimmed();
        else if (suspende)
            suspenderTalle(QString(i.Text).remove(QStringLiteral("TALLE "), Qt::CaseInsensitive));
    }
    for (const Item& i : lstColores) {
        Mensaje(QString(), false);
        if (i.Checked)
            colores << i.Text.trimmed();
        else if (suspende)
            suspenderColor(i.Text);
    }
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Generando"), false);
    // From here on the rows are built anew from the ticks; what the grid held before is gone.
    InicializaGrid();
    Grilla& g = MSFlexGrid1;
    const QString desc = pDescPadre.trimmed();
    RecordsetPtr rs;
    bool cancelado = false;
    for (const QString& s : sexos) {
        if (s.isEmpty())
            continue;
        for (const QString& t : talles) {
            if (t.isEmpty())
                continue;
            const QString codTalle = CodigoTalle(t);
            for (const QString& c : colores) {
                if (c.isEmpty())
                    continue;
                const QString codigo = CodigoVariante(s, codTalle, CodigoColor(c));
                d.CartelMostrar(cancelado, QStringLiteral("Generando ") + codigo);
                const int f = g.Rows() - 1;
                g.SetTextMatrix(f, ColClave, codigo);
                g.SetTextMatrix(f, ColWeb, QStringLiteral("NO"));
                g.SetTextMatrix(f, ColCodigo, codigo);
                // Sex U is left out of the description: "Camisa 38 Rojo", but "Camisa M 38 Rojo"
                // for sex M.
                g.SetTextMatrix(f, ColDescripcion,
                                s == QLatin1String("U") ? desc + QLatin1Char(' ') + t + QLatin1Char(' ') + c
                                                        : desc + QLatin1Char(' ') + s + QLatin1Char(' ') + t +
                                                              QLatin1Char(' ') + c);
                g.SetTextMatrix(f, ColColor, c);
                g.SetTextMatrix(f, ColTalle, t);
                g.SetTextMatrix(f, ColSexo, s);
                g.SetTextMatrix(f, ColProcedencia, ArmaProcedencia(s, t));
                // A ticked combination counts as not suspended, even when its stored child is.
                // cargarArticulos will not change that, as the code is already in the grid.
                g.SetTextMatrix(f, ColSuspendido, QStringLiteral("0"));
                QString buscado = codigo;
                // An article that exists already keeps its bar code and web flag; a new one starts
                // with no bar code and NO.
                if (ModArticulos::ExisteArticulo(buscado, rs, true) && HayFila(rs)) {
                    g.SetTextMatrix(f, ColBarra, campo(*rs, "codigobarra"));
                    g.SetTextMatrix(f, ColWeb, WebDeRegistro(*rs));
                } else {
                    g.SetTextMatrix(f, ColBarra, QString());
                }
                PintaCeldaWeb(f);
                g.SetRows(g.Rows() + 1);
            }
        }
    }
    db().CierraRecordset(rs);
    // After the generated rows, so that it appends just the children outside the ticked
    // combinations, such as those suspended above.
    cargarArticulos();
    // Does nothing when the call came from SSTab1_Click, where Tab is already 3.
    SeleccionaTab(3);
    d.CartelCerrar();
    Mensaje(QString(), true);
}

void ArtTalles::cmdContinuar_Click()
{
    auto alguno = [](const QVector<Item>& l) {
        for (const Item& i : l)
            if (i.Checked)
                return true;
        return false;
    };
    // Checks the tab being left, so the operator stays where the tick is missing. SSTab1_Click
    // checks again, because a tab can also be chosen directly.
    if (Tab == 0 && !alguno(LstSexo)) {
        aviso(pLados ? QStringLiteral("Debe seleccionar al menos un lado.") : QStringLiteral("Debe seleccionar al menos un sexo."));
        return;
    }
    if (Tab == 1 && !alguno(lstTalles)) {
        aviso(pLados ? QStringLiteral("Debe seleccionar al menos una medida.")
                     : QStringLiteral("Debe seleccionar al menos un talle."));
        return;
    }
    if (Tab == 2 && !alguno(lstColores)) {
        aviso(QStringLiteral("Debe seleccionar al menos un color."));
        return;
    }
    // From tab 2 this step generates the matrix, and from tab 3 it saves pending changes. Tab 4 is
    // the last.
    if (Tab < 4)
        SeleccionaTab(Tab + 1);
}

void ArtTalles::cmdVolver_Click()
{
    // Going back has effects as well: from tab 3 it saves pending changes, and from tab 4 it
    // generates the matrix again.
    if (Tab > 0)
        SeleccionaTab(Tab - 1);
}

// parte is the position in the code split at the bars: in 100|M|38|RO, 1 is the sex, 2 the size
// and 3 the colour. Each call is a transaction of its own, so a failure undoes this value's
// children and leaves those of earlier calls suspended.
void ArtTalles::suspender(int parte, const QString& valor)
{
    RecordsetPtr rs;
    DbProvider& c = *db().gCnn;
    // The children suspended and what the points of sale are to receive of them land together.
    try {
        c.beginTransaction();
        db().AbrirRecordset(QStringLiteral("select idarticulo,suspendido from v_ma_articulos where ") + FiltroArticulosHijos() +
                                QStringLiteral(" order by idarticulo"),
                            rs, db().gCnn, 2, 3, -1, true);
        for (; HayFila(rs); rs->moveNext()) {
            const QString codigo = util().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
            const QStringList p = codigo.split(QLatin1Char('|'));
            Mensaje(codigo, false);
            // Codes without exactly four parts are left alone, which also keeps p.at(parte) within
            // the list. Children already suspended are neither written nor replicated again.
            if (p.size() == 4 && Rt::Val(util().ValorCampoTexto(rs->field(QStringLiteral("suspendido")))) == 0 &&
                IgualRecortado(p.at(parte), valor)) {
                rs->setField(QStringLiteral("suspendido"), 1);
                rs->update();
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                                 ModGruposEmp::ClaveCambio::Valores({Q(codigo)}));
            }
        }
        c.commitTransaction();
    } catch (const ProgramError& e) {
        // The start of the transaction is inside the try too, so there may be none to undo. An
        // error in the undoing is ignored, so that the first one is the one told.
        if (c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        // An error the operator has already been told of is not shown twice. It is not passed on,
        // so generar goes on with the next value.
        if (e.number() != ErrNumber::AlreadyTold) aviso(e.description(), 16);
    }
    db().CierraRecordset(rs);
    Mensaje(QString(), true);
}

// The code holds the sex by its key but size and colour by their codes, so the texts of those two
// are converted before they are compared.
void ArtTalles::suspenderSexo(const QString& Tipo) { suspender(1, Tipo.trimmed()); }
void ArtTalles::suspenderTalle(const QString& Talle) { suspender(2, CodigoTalle(Talle).trimmed()); }
void ArtTalles::suspenderColor(const QString& Color) { suspender(3, CodigoColor(Color).trimmed()); }
