/*
 * Builds the SQL text of the article sheet and interprets the values its cells and settings hold.
 * The filter texts become a condition in CondicionFiltros, and SentenciaPlanilla joins it to one
 * of three column lists and the matching view, chosen by the mode and the stock boxes. The column
 * widths go through one key shared by a read, a delete and a batch of inserts, so the three must
 * agree on it. The remaining functions turn cell texts into numbers, stock into levels, settings
 * into colours and price-list keys into picker items and back. They keep no state between calls.
 */
#include "PlanillaEdt.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>

#include "Breves.h"
#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModFormato.h"

namespace PlanillaEdt {

namespace {

// Rubro, tipo, depósito and price-list codes pass through here with a length of 4, in patterns as
// well as in ranges; the familia codes are trimmed instead.
QString Fit(const QString& v, int n) { return gExtUtil().LimitaLargo(v, n); }

// Gives each price column its class name as alias, so the first class "Mayorista" yields "Precio1
// AS [Mayorista]". The list should hold eight names in column order: value() returns an empty
// string for a missing one, and the alias then comes out as "[]".
QString Precios(const NombresClases& clases)
{
    QStringList l;
    for (int k = 1; k <= 8; ++k)
        l << (k == 8 ? QStringLiteral("PRECIO8") : QStringLiteral("Precio%1").arg(k)) + QStringLiteral(" AS ") +
                 AliasColumna(clases.value(k - 1));
    return l.join(QStringLiteral(", "));
}

// The text ends in a comma and a blank, so the caller has to append at least one more column.
QString Inicio(const NombresClases& clases, bool conProcedencia)
{
    return QStringLiteral("IdArticulo, Descripcion, CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, "
                          "IdTipo, Tipo, IdFamilia, Familia, IdPercepcion, CodigoBarra, ") +
           (conProcedencia ? QStringLiteral("Procedencia, ") : QString()) +
           QStringLiteral("UsaSerie, UsaLote, Exento, Perecedero, Pesable, Notas, Observaciones, PuntoPedido, Costo, "
                          "Impuestos, ") +
           Precios(clases) + QStringLiteral(", PoliticaPrecios, Utilidad, Suspendido, SuspendidoV, SuspendidoC, "
                                            "PuntoMaximo, TasaIVA, Moneda, CuentaContable, CuentaContableC, ");
}

// Lists A and B differ only in Stock and Deposito. These stand before CODIGOARTPROVEEDOR, so the
// columns from there on sit two places later in A than in B; find them by name, not by position.
QString ListaAB(const NombresClases& clases, bool conStock)
{
    return Inicio(clases, true) +
           QStringLiteral("RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun, "
                          "CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3, ") +
           (conStock ? QStringLiteral("Stock, Deposito, ") : QString()) +
           QStringLiteral("CODIGOARTPROVEEDOR, DTO7, DTO8, DTO9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, Ubicacion_Habitual");
}

// The separator is added only when a condition is already there. The new term must not be empty,
// or the text would end in a dangling AND.
void Agrega(QString& cond, const QString& c)
{
    if (!cond.trimmed().isEmpty()) cond += QStringLiteral(" AND ");
    cond += c;
}

// The creation date as typed (day first) or in ISO form; invalid when it is neither.
// The date the operator typed, as every date road reads it (a two-digit year is 1930 to 2029).
QDate FechaTipeada(const QString& d)
{
    QDateTime x;
    return Rt::TryParseDate(d, &x) ? x.date() : QDate();
}

} // namespace

QString TituloEnPalabras(const QString& campo) { return ModArticulos::TituloDeColumna(campo); }

// The word is compared untrimmed, and an empty or unknown one gives Normal.
Modo ModoDe(const QString& p)
{
    if (p.compare(QLatin1String("CBAR"), Qt::CaseInsensitive) == 0) return Modo::CodigosBarra;
    if (p.compare(QLatin1String("BORRADOR"), Qt::CaseInsensitive) == 0) return Modo::Borrador;
    return Modo::Normal;
}

QString CaptionDe(Modo modo)
{
    switch (modo) {
    case Modo::Borrador: return QStringLiteral("Borrador de Cambios de Precios");
    case Modo::CodigosBarra: return QStringLiteral("SOLO PARA EDITAR CODIGOS DE BARRA");
    default: return QStringLiteral("Planilla Edición de Articulos");
    }
}

// Doubling the "]" stops SQL Server from closing the name early: "Lista]1" becomes "[Lista]]1]".
QString AliasColumna(const QString& nombre)
{
    QString n = nombre;
    n.replace(QLatin1String("]"), QLatin1String("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

QString ListaA(const NombresClases& clases) { return ListaAB(clases, true); }
QString ListaB(const NombresClases& clases) { return ListaAB(clases, false); }

QString ListaC(const NombresClases& clases)
{
    return Inicio(clases, false) +
           QStringLiteral("Ubicacion_Habitual, RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, "
                          "CodigoBarraDun, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, "
                          "UMCB4, KILOS, M3, CODIGOARTPROVEEDOR, Dto7, Dto8, Dto9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, "
                          "Ubicacion_Habitual");
}

// Joins one term per filled field with AND. The SUSPENDIDO term is added whatever the fields hold,
// so the result is never empty.
QString CondicionFiltros(const Filtros& f)
{
    QString cond;
    // Each field: its pattern when the operator typed "*", its range otherwise.
    auto campo = [&](QString v, auto patron, auto rango) {
        // A blank field adds no term, which leaves that side of a range open.
        if (v.trimmed().isEmpty()) return;
        // One "*" at any place selects the pattern, and all of them become "%": the code "12*" is
        // searched with LIKE on "12%".
        if (v.contains(QLatin1Char('*'))) {
            v.replace(QLatin1Char('*'), QLatin1Char('%'));
            Agrega(cond, patron(v));
        } else {
            Agrega(cond, rango(v));
        }
    };
    // The added "*" sends the description to the pattern branch in every case, so its range
    // function is not reached: "tornillo" finds descriptions that begin with it, "*tornillo" those
    // that contain it. A blank one must stay blank, or it would turn into a pattern instead of
    // being skipped.
    QString descripcion = f.Descripcion;
    if (!descripcion.trimmed().isEmpty()) descripcion += QLatin1Char('*');
    // A pattern is matched against the code without its leading blanks, since "12%" would miss a
    // padded code. A range compares the column as it is, so the typed bound is first converted by
    // CodigoGuardado.
    campo(f.CodigoDesde, [](const QString& v) { return QStringLiteral("LTRIM(IDARTICULO) LIKE ") + Q(v); },
          [](const QString& v) { return QStringLiteral("IDARTICULO >= ") + Q(CodigoGuardado::Articulo(v)); });
    campo(f.CodigoHasta, [](const QString& v) { return QStringLiteral("LTRIM(IDARTICULO) LIKE ") + Q(v); },
          [](const QString& v) { return QStringLiteral("IDARTICULO <= ") + Q(CodigoGuardado::Articulo(v)); });
    campo(descripcion, [](const QString& v) { return QStringLiteral("DESCRIPCION LIKE ") + Q(v); },
          [](const QString&) { return QString(); });
    campo(f.ProveedorDesde, [](const QString& v) { return QStringLiteral("CUENTAPROVEEDOR LIKE ") + Q(v); },
          [](const QString& v) { return QStringLiteral("CUENTAPROVEEDOR >= ") + Q(v.trimmed()); });
    campo(f.ProveedorHasta, [](const QString& v) { return QStringLiteral("CUENTAPROVEEDOR LIKE ") + Q(v); },
          [](const QString& v) { return QStringLiteral("CUENTAPROVEEDOR <= ") + Q(v.trimmed()); });
    campo(f.RubroDesde, [](const QString& v) { return QStringLiteral("LTRIM(IDRUBRO) LIKE ") + Q(Fit(v, 4)); },
          [](const QString& v) { return QStringLiteral("IDRUBRO >= ") + Q(Fit(v, 4)); });
    campo(f.RubroHasta, [](const QString& v) { return QStringLiteral("LTRIM(IDRUBRO) LIKE ") + Q(Fit(v, 4)); },
          [](const QString& v) { return QStringLiteral("IDRUBRO <= ") + Q(Fit(v, 4)); });
    campo(f.TipoDesde, [](const QString& v) { return QStringLiteral("LTRIM(IDTIPO) LIKE ") + Q(Fit(v, 4)); },
          [](const QString& v) { return QStringLiteral("IDTIPO >= ") + Q(Fit(v, 4)); });
    campo(f.TipoHasta, [](const QString& v) { return QStringLiteral("LTRIM(IDTIPO) LIKE ") + Q(Fit(v, 4)); },
          [](const QString& v) { return QStringLiteral("IDTIPO <= ") + Q(Fit(v, 4)); });
    // Familia ranges compare the column without its leading blanks, unlike the rubro and tipo
    // ranges, which use the bare column.
    campo(f.FamiliaDesde, [](const QString& v) { return QStringLiteral("LTRIM(IDFamilia) LIKE ") + Q(v.trimmed()); },
          [](const QString& v) { return QStringLiteral("LTRIM(IDFamilia) >= ") + Q(v.trimmed()); });
    campo(f.FamiliaHasta,
          [](const QString& v) { return QStringLiteral("LTRIM(IDFamilia) LIKE ") + Q(QLatin1Char('%') + v.trimmed()); },
          [](const QString& v) { return QStringLiteral("LTRIM(IDFamilia) <= ") + Q(v.trimmed()); });
    // The status is always there: active articles, or with the box ticked the deactivated ones.
    Agrega(cond, f.IncluirBajas ? QStringLiteral("SUSPENDIDO = 1 ") : QStringLiteral("SUSPENDIDO = 0 "));
    if (!f.FechaAlta.trimmed().isEmpty()) {
        const QDate d = FechaTipeada(f.FechaAlta);
        QString desde, hasta;
        if (d.isValid()) {
            // Two bounds cover the day: a creation time up to 23:59 matches, where equality with
            // the date alone would find midnight only.
            desde = DB_Dll::SQLValue(QDateTime(d, QTime(0, 0)), QStringLiteral("'"));
            hasta = DB_Dll::SQLValue(QDateTime(d, QTime(23, 59)), QStringLiteral("'"));
        } else {
            // Not a date: compared as typed, which finds nothing rather than everything.
            desde = Q(f.FechaAlta + QStringLiteral(" 00:00 "));
            hasta = Q(f.FechaAlta + QStringLiteral(" 23:59"));
        }
        Agrega(cond, QStringLiteral("(FHALTA >= ") + desde + QStringLiteral(" AND FHALTA <= ") + hasta +
                         QStringLiteral(") "));
    }
    return cond;
}

// SentenciaPlanilla writes the view names itself, so the order of choice here must be kept the
// same there: draft first, then either stock box, then the view without stock.
QString VistaPlanilla(const Filtros& f, Modo modo)
{
    if (modo == Modo::Borrador) return QStringLiteral("VT_PLANILLA_ART_BORRADOR");
    if (f.StockMinimo || f.MuestraStock) return QStringLiteral("VT_PLANILLA_ART");
    return QStringLiteral("VT_PLANILLA_ART_SIN_STOCK");
}

// The minimum-stock box wins over the show-stock box, and the draft ignores both. CodigosBarra
// gets the same SELECT as Normal.
QString SentenciaPlanilla(const Filtros& f, Modo modo, const NombresClases& clases)
{
    QString cond = CondicionFiltros(f);
    auto conWhere = [](const QString& c) { return c.trimmed().isEmpty() ? c : QStringLiteral(" WHERE ") + c; };
    if (modo == Modo::Borrador)
        return QStringLiteral("SELECT ") + ListaC(clases) + QStringLiteral(" FROM VT_PLANILLA_ART_BORRADOR ") + conWhere(cond);
    const QString deposito = f.Deposito.trimmed();
    // Changes cond through its reference, so it must run before the SELECT is put together. The
    // parentheses matter because AND binds tighter than OR: without them, rows with a blank
    // Deposito would pass whatever the filters before it say.
    auto agregaDeposito = [&] {
        if (deposito.isEmpty()) return;
        const QString c = QStringLiteral("(Deposito = ") + Q(Fit(deposito, 4)) + QStringLiteral(" OR Deposito = '') ");
        if (cond.trimmed().isEmpty()) cond = c; // " WHERE " comes with the others below
        else cond += QStringLiteral(" AND ") + c;
    };
    // The sum leaves out articles with neither point set: with both at 0, a stock of -1 is below
    // PUNTOPEDIDO but is not listed. With PUNTOPEDIDO 10 and PUNTOMAXIMO 0, a stock of 4 is.
    if (f.StockMinimo) {
        agregaDeposito();
        return QStringLiteral("SELECT ") + ListaA(clases) + QStringLiteral(" FROM VT_PLANILLA_ART ") +
               (cond.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" WHERE ") + cond + QStringLiteral(" AND ")) +
               QStringLiteral("(PUNTOPEDIDO+PUNTOMAXIMO) > 0 AND (STOCK < PUNTOPEDIDO )");
    }
    if (f.MuestraStock) {
        agregaDeposito();
        return QStringLiteral("SELECT ") + ListaA(clases) + QStringLiteral(" FROM VT_PLANILLA_ART ") + conWhere(cond);
    }
    // List B has no Deposito column, and a depósito typed in the filters has no effect on this
    // SELECT.
    return QStringLiteral("SELECT ") + ListaB(clases) + QStringLiteral(" FROM VT_PLANILLA_ART_SIN_STOCK ") + conWhere(cond);
}

// Case is ignored because the column lists spell these names differently, DTO7 in one and Dto7 in
// another.
bool EsColumnaNumero(const QString& nombreColumna)
{
    const QString n = nombreColumna.trimmed();
    for (const char* c : {"Dto7", "Dto8", "Dto9", "rec1", "rec2", "rec3"})
        if (n.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Reads an optional sign, digits and one decimal separator, and stops at the first other
// character: "12,5%" gives 12.5, "abc" gives 0. A thousands separator is taken as the decimal one,
// so "1.234,56" stops at the comma and gives 1.234.
double NumeroInicial(const QString& texto)
{
    // Read in place: every numeric cell of a loaded page passes through here.
    const QStringView t = QStringView(texto).trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    bool punto = false;
    while (i < t.size() && (t[i].isDigit() || (!punto && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))))) {
        if (!t[i].isDigit()) punto = true;
        ++i;
    }
    // The sign is taken off the count, and i > 0 guards t[0] on an empty text. Fifteen digits stay
    // below 2^53, up to which a double holds whole numbers exactly.
    if (!punto && i - (i > 0 && !t[0].isDigit()) <= 15) {
        // A whole number (most cells: "0", a count) is exact in a double: no conversion needed.
        double v = 0;
        bool digitos = false;
        for (qsizetype k = 0; k < i; ++k)
            if (t[k].isDigit()) {
                // isDigit also accepts digits of other scripts, for which subtracting '0' would
                // give a wrong value; these are left to the conversion below.
                if (t[k].unicode() > 127) { digitos = false; break; }
                v = v * 10 + (t[k].unicode() - u'0');
                digitos = true;
            }
        if (digitos) return t[0] == QLatin1Char('-') ? -v : v;
    }
    // Texts of up to 64 characters are copied without a heap allocation. A lone sign or an empty
    // text also arrives here, fails the conversion and gives 0.
    QVarLengthArray<QChar, 64> n(t.begin(), t.begin() + i);
    for (QChar& c : n)
        if (c == QLatin1Char(',')) c = QLatin1Char('.');
    bool ok = false;
    const double v = QStringView(n.constData(), n.size()).toDouble(&ok);
    return ok ? v : 0.0;
}

// The tests run in order and what is left falls to 4. With P = 10, S = 15 gives 2, S = 4 gives 3
// and S = 0 gives 4; with P = 0, S = 3 gives 1.
int NivelStock(const Currency& S, const Currency& P)
{
    const Currency cero;
    if (P == cero && S > cero) return 1;
    if (P > cero && S > P) return 2;
    if (P > cero && S > cero && S < P) return 3;
    return 4;
}

// Negative numbers and those above 0xFFFFFF are refused too, and color keeps its earlier value
// whenever the result is false.
bool ColorNivel(const QVariant& valor, QColor& color)
{
    bool ok = false;
    const qlonglong n = valor.toString().trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF) return false;
    if (n == 0) {
        color = QColor(Qt::white);
        return true;
    }
    // The low byte is red: 255 gives pure red and 65280 (0xFF00) pure green.
    color = QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
    return true;
}

// The suffix is the first part lost when the joined names pass 93 characters, as the key is cut at
// 100.
QString ClaveAnchosColumnas(const QString& NombreFormulario, const QString& ParametroAdicional)
{
    return (NombreFormulario + ParametroAdicional + QStringLiteral("#ANCHOS")).left(100);
}

// With nolock the read does not wait for a save in progress, and may see rows not yet committed.
QString SentenciaLeeAnchos(const QString& clave, const QString& usuario)
{
    return QStringLiteral("SELECT DATAFIELD, VALOR FROM TA_CONFIG_FORM with(nolock) WHERE FORMULARIO = ") + Q(clave) +
           QStringLiteral(" AND USUARIO = ") + Q(usuario) + QStringLiteral(" AND PROPIEDAD = 'ColWidthTit' ORDER BY ID");
}

// To be run before the inserts for the same key and user: they only add rows, so the old widths
// would otherwise stay beside the new ones.
QString SentenciaBorraAnchos(const QString& clave, const QString& usuario)
{
    return QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + Q(clave) + QStringLiteral(" AND USUARIO = ") +
           Q(usuario.left(50)) + QStringLiteral(" AND PROPIEDAD = 'ColWidthTit'");
}

// An empty list gives no statement at all.
QStringList SentenciasInsertaAnchos(const QString& clave, const QString& usuario,
                                    const QVector<QPair<QString, int>>& anchos)
{
    const QString cabeza = QStringLiteral(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ");
    QStringList salida;
    QString lote;
    int n = 0;
    for (const auto& a : anchos) {
        if (n > 0) lote += QLatin1Char(',');
        lote += QLatin1Char('(') + Q(clave) + QLatin1Char(',') + Q(usuario.left(50)) +
                QStringLiteral(",'KxDbGrid','KxDbGrid1','ColWidthTit',") + Q(a.first) + QLatin1Char(',') +
                Q(QString::number(a.second)) + QLatin1Char(')');
        // A full batch is closed here, and n returns to 0 so that the next tuple starts without a
        // comma: 450 entries give statements of 200, 200 and 50. SQL Server accepts at most 1000
        // rows in one VALUES list.
        if (++n == 200) {
            salida << cabeza + lote;
            lote.clear();
            n = 0;
        }
    }
    if (n > 0) salida << cabeza + lote;
    return salida;
}

// The key is repeated at the very end for ClaveItemLista, and the blanks keep the name out of the
// characters read there.
QString TextoItemLista(const QString& idLista, const QString& nombre)
{
    return idLista.trimmed() + QStringLiteral(" - ") + nombre.trimmed() + QString(100, QLatin1Char(' ')) + idLista.trimmed();
}

// For key "3" the last ten characters are nine blanks and the "3". A key longer than ten
// characters would lose its beginning, so the width here and the padding in TextoItemLista belong
// together.
QString ClaveItemLista(const QString& texto) { return texto.right(10).trimmed(); }

// The OR terms carry no outer parentheses, so a caller that adds other conditions with AND has to
// wrap the result.
QString FiltroListas(const QStringList& claves)
{
    QString filtro;
    for (int i = 0; i < claves.size(); ++i) {
        if (i > 0) filtro += QStringLiteral(" OR ");
        filtro += QStringLiteral(" IDLISTA = ") + Q(Fit(claves[i], 4)) + QLatin1Char(' ');
    }
    return filtro;
}

// The combo's text enters the key unchanged, so a different spelling or an extra blank names
// another template.
QString NombreObjetoPlantilla(const QString& textoCombo)
{
    return QLatin1Char('@') + ClaveProgramaPlantillas() + QLatin1Char('@') + textoCombo;
}

} // namespace PlanillaEdt
