/*
 * Works out which article stands at the head of the variant matrix and keeps pCodArtPadre and
 * pDescPadre in step with it. The caption, the family's queries and the save in ArtTallesGraba.cpp
 * read that pair, so a parent is stored there before the grid is saved or reloaded. Creating or
 * choosing a parent ends in Form_Load, while a refusal or a cancelled choice leaves the current
 * parent in place. The web flag is only marked here, through WebModificado, and the save writes it
 * to the database.
 */
#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include "Breves.h"
#include "ModArticulos.h"
#include "ModFormato.h"
#include "ModSubConsultas.h"
#include "Operator.h"
#include "ProgramError.h"

// The matrix's parent article: the parent found from a child opened in its place, the caption,
// the family's web flag, a new parent created from the current one, and another parent chosen.

using namespace ArtTallesComun;

// ---- the parent and its web flag --------------------------------------------------------------------

void ArtTalles::ResuelvePadre()
{
    if (!UsaProcedencia() || pCodArtPadre.trimmed().isEmpty())
        return;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PROCEDENCIA FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                            Q(l25(pCodArtPadre.trimmed())),
                        rs);
    if (HayFila(rs)) {
        const QString padre = campo(*rs, "PROCEDENCIA");
        // An article whose PROCEDENCIA is empty, or is its own code in whatever case, counts as
        // the parent itself. Opened on A-01 with PROCEDENCIA "A", the window moves to parent A and
        // keeps A-01 in pCodArtSeleccionado; opened on A with "a", it stays on A and clears the
        // selection.
        if (!padre.isEmpty() && padre.toUpper() != pCodArtPadre.trimmed().toUpper()) {
            pCodArtSeleccionado = campo(*rs, "IDARTICULO");
            pCodArtPadre = padre;
            const QVariant d = db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), l25(padre), QStringLiteral("DESCRIPCION"),
                                               QStringLiteral("IDARTICULO"), QVariant(8), QString(), false, true);
            // A lookup that brings no description leaves the previous pDescPadre standing.
            if (!d.toString().isEmpty())
                pDescPadre = d.toString().trimmed();
        } else {
            pCodArtSeleccionado.clear();
            pDescPadre = campo(*rs, "DESCRIPCION");
        }
    }
    db().CierraRecordset(rs);
}

void ArtTalles::MuestraDatosPadre()
{
    Caption = (pLados ? QStringLiteral("Detalle de Lado, Medida y Colores del articulo ")
                      : QStringLiteral("Detalle de Sexo, Talles y Colores del articulo ")) +
              pCodArtPadre + QStringLiteral(" - ") + pDescPadre;
    fraPadreVisible = UsaProcedencia();
}

void ArtTalles::CargaWebPadre()
{
    chkMostrarWebVisible = UsaProcedencia();
    if (!UsaProcedencia())
        return;
    // While this is raised chkMostrarWeb_Click returns at once, so loading the flag can't mark the
    // family as modified or overwrite the rows' web cells.
    CargandoWeb = true;
    chkMostrarWebColor = kNegro;
    chkMostrarWeb = false;
    WebModificado = false;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT URL1 FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                            Q(l25(pCodArtPadre.trimmed())) + QStringLiteral(" OR ") + FiltroArticulosHijos(),
                        rs);
    // The first row read sets the tick and a later row that differs only turns it red. URL1 values
    // of 1, 0, 1 give a ticked box in red; 0, 0 an unticked one in black; no rows at all, unticked
    // and black. The query has no ORDER BY, so in a mixed family the tick depends on which row
    // comes first.
    bool primero = true, valor = false, distintos = false;
    for (; HayFila(rs); rs->moveNext()) {
        const bool v = ModFormato::EsVerdadero(campo(*rs, "URL1"));
        if (primero) {
            valor = v;
            primero = false;
        } else if (v != valor) {
            distintos = true;
        }
    }
    db().CierraRecordset(rs);
    chkMostrarWeb = !primero && valor;
    chkMostrarWebColor = distintos ? kRojo : kNegro;
    CargandoWeb = false;
}

void ArtTalles::chkMostrarWeb_Click(bool Valor)
{
    if (CargandoWeb)
        return;
    chkMostrarWeb = Valor;
    chkMostrarWebColor = kNegro;
    // The rows take the value as well because the save writes each row's URL1 from its ColWeb
    // cell, besides the family's own update.
    AplicaWebFilas(Valor);
    WebModificado = true;
    HayCambios = true;
}

void ArtTalles::AplicaWebFilas(bool Valor)
{
    Grilla& g = MSFlexGrid1;
    // Row 0 holds the titles, and rows without a code are skipped here as they are in the save.
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, ColCodigo).trimmed().isEmpty()) {
            g.SetTextMatrix(r, ColWeb, Valor ? QStringLiteral("SI") : QStringLiteral("NO"));
            PintaCeldaWeb(r);
        }
}

// ---- parent creation and change --------------------------------------------------------------------

void ArtTalles::cmdCrearArt_Click()
{
    if (HayCambios && MsgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                             MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::No)
        return;
    CreandoPadre = true;
    // The current parent's code is offered as a starting point; accepted unchanged,
    // CrearArticuloPadre refuses it as already existing.
    txtCodigoPadre = pCodArtPadre;
    txtDescripcionPadre = pDescPadre.trimmed();
    fraCrearPadreVisible = true;
}

void ArtTalles::CierraCrearPadre()
{
    fraCrearPadreVisible = false;
    txtCodigoPadre.clear();
    txtDescripcionPadre.clear();
    CreandoPadre = false;
}

bool ArtTalles::HayArticulosListados() const
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (!MSFlexGrid1.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            return true;
    return false;
}

void ArtTalles::cmdAceptarCrearArt_Click()
{
    if (!CreandoPadre)
        return;
    // Creation comes first because it moves pCodArtPadre to the new article, and
    // GrabarArtProcedencia writes that code as the Procedencia of the listed rows.
    if (!CrearArticuloPadre(txtCodigoPadre, txtDescripcionPadre))
        return;
    if (UsaProcedencia() && HayArticulosListados() &&
        MsgBox(QStringLiteral("Desea relacionar todos los articulos del listado con el nuevo articulo padre?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::Yes)
        GrabarArtProcedencia();
    CierraCrearPadre();
    HayCambios = false;
    Form_Load();
    aviso(QStringLiteral("Articulo padre creado correctamente."));
}

bool ArtTalles::CrearArticuloPadre(const QString& Codigo, const QString& Descripcion)
{
    const QString codigo = Codigo.trimmed(), desc = Descripcion.trimmed();
    if (codigo.isEmpty()) {
        aviso(QStringLiteral("Debe informar el codigo del articulo padre."));
        return false;
    }
    if (desc.isEmpty()) {
        aviso(QStringLiteral("Debe informar la descripcion del articulo padre."));
        return false;
    }
    // The lookup gets a local copy, so pCodArtPadre keeps its value whatever the call does to its
    // argument.
    QString base = pCodArtPadre;
    RecordsetPtr rsBase;
    if (!ModArticulos::ExisteArticulo(base, rsBase, true) || !HayFila(rsBase)) {
        db().CierraRecordset(rsBase);
        aviso(QStringLiteral("No se pudo encontrar el articulo base a copiar."), 16);
        return false;
    }
    QString nuevo = codigo;
    RecordsetPtr rs;
    if (ModArticulos::ExisteArticulo(nuevo, rs, true)) {
        db().CierraRecordset(rs);
        db().CierraRecordset(rsBase);
        aviso(QStringLiteral("Ya existe un articulo con ese codigo."));
        return false;
    }
    // The code was just found to be free, so this is opened for its columns and to receive the new
    // row.
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(codigo), rs, db().gCnn, 2, 3,
                        -1, true);
    QString error;
    try {
        rs->addNew();
        // Columns are matched by name, and those the target lacks or that number themselves are
        // passed over.
        for (const ColumnInfo& c : rsBase->columns()) {
            const QString n = c.name.trimmed().toUpper();
            // The key columns are the new article's own.
            if (n == QLatin1String("IDARTICULO") || n == QLatin1String("DESCRIPCION") || n == QLatin1String("ID") ||
                c.autoIncrement || !rs->hasField(c.name))
                continue;
            try {
                rs->setField(c.name, rsBase->field(c.name));
            } catch (const ProgramError&) {
                // a column the new row does not take
            }
        }
        rs->setField(QStringLiteral("IdArticulo"), l25(codigo));
        rs->setField(QStringLiteral("Descripcion"), desc);
        // These belong to a single variant or must not repeat: a copied barcode would make
        // validarCodigoBarra find the same one on two articles.
        for (const char* c : {"CodigoBarra", "SexoDefault", "TalleDefault", "ColorDefault", "Presentacion"})
            if (rs->hasField(QLatin1String(c)))
                rs->setField(QLatin1String(c), QString());
        // A base that is itself a child would hand down its own parent, and ResuelvePadre would
        // then move from the new article to that one.
        if (rs->hasField(QStringLiteral("Procedencia")))
            rs->setField(QStringLiteral("Procedencia"), QVariant());
        rs->update();
    } catch (const ProgramError& e) {
        // An empty text means success further down, so a failure without a description still needs
        // one.
        error = e.description().isEmpty() ? QStringLiteral("Error") : e.description();
        rs->cancelUpdate();
    }
    db().CierraRecordset(rs);
    db().CierraRecordset(rsBase);
    if (!error.isEmpty()) {
        aviso(error, 16);
        return false;
    }
    // The window's parent changes only once the row is written; each earlier return leaves it
    // untouched.
    pCodArtPadre = l25(codigo);
    pDescPadre = desc;
    return true;
}

void ArtTalles::cmdCambiarArt_Click()
{
    if (HayCambios && MsgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                             MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::No)
        return;
    QString tabla = QStringLiteral("V_MA_Articulos"), texto = pCodArtPadre, resultado;
    ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
    // With nothing chosen, the parent, the grid and the pending changes stay as they were.
    if (resultado.trimmed().isEmpty())
        return;
    QString codigo = resultado.trimmed();
    RecordsetPtr rs;
    if (!ModArticulos::ExisteArticulo(codigo, rs, true) || !HayFila(rs)) {
        db().CierraRecordset(rs);
        return;
    }
    // Code and description come from the stored row, not from the text the search returned.
    pCodArtPadre = campo(*rs, "IdArticulo");
    pDescPadre = campo(*rs, "Descripcion");
    db().CierraRecordset(rs);
    MuestraDatosPadre();
    HayCambios = false;
    Form_Load();
}
