/*
 * Decides from a column title or field name how a cell may be edited, checked, looked up and
 * written, and rebuilds a cost from the panel's amounts. The functions keep no state of their own:
 * they match fixed names through EnLista and IgualRecortado, and class captions through ClaseDe.
 * ClasificaColumna turns a caption into its PRECIO name, the form that EsColumnaPrecio and
 * EsColumnaPanelCosto look for. ReglaDe picks the rule for a field, and BusquedaDe, ValorBooleano
 * or CampoHasta supply what some of those rules need. In the chains of tests the first match wins,
 * so their order is part of the result.
 */
#include "PlanillaEdicion.h"

#include "Breves.h"
#include "CodigoGuardado.h"
#include "ExtUtil.h"
#include "ModFormato.h"
#include "ValorNumerico.h"

namespace PlanillaEdicion {

namespace {

bool EnLista(const QString& t, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (IgualRecortado(t, QLatin1String(s))) return true;
    return false;
}

// 1..8 when the title is a class caption, else 0.
int ClaseDe(const QString& titulo, const QStringList& clases)
{
    // Blank captions are skipped so that an empty title can't pass for a class without a caption.
    // Of two equal captions the lower class wins, and entries past the eighth are ignored because
    // there is no price column for them.
    for (int k = 0; k < clases.size() && k < 8; ++k)
        if (!clases[k].trimmed().isEmpty() && IgualRecortado(titulo, clases[k])) return k + 1;
    return 0;
}

// Two decimals, ties to even, as FmtMoneda shows them.
Currency Redondea2(const Currency& c) { return c.round(2, Currency::Rounding::HalfEven); }

} // namespace

// The order of the tests settles clashes between fixed names and captions. A class captioned
// "COSTO" is still treated as the cost column, because the numeric list is tried first, but a
// class captioned "NOTAS" hides the notes column, because captions are tried before the text list.
Columna ClasificaColumna(const QString& titulo, const QStringList& clases, bool retail, int claseVenta)
{
    const QString t = titulo.trimmed();
    Columna c;
    c.nombre = t;
    if (EnLista(t, {"PUNTOPEDIDO", "PUNTOMAXIMO", "COSTOINSUMOS", "KILOS", "M3", "COSTO", "IMPUESTOS", "TASAIVA"})) {
        c.tipo = TipoColumna::Numerico;
    } else if (const int n = ClaseDe(t, clases)) {
        // The caption is only what the user sees, so the real column name replaces it: if the
        // second caption is "Mayorista", that title gives clase 2 and nombre "PRECIO2". A title
        // "PRECIO2" that is not itself a caption matches no list and ends as RechazoA.
        c.tipo = TipoColumna::Clase;
        c.clase = n;
        c.nombre = QStringLiteral("PRECIO%1").arg(n);
    } else if (IgualRecortado(t, QLatin1String("utilidad"))) {
        // Both conditions are needed for the mark-up to be numeric; in the retail edition, or with
        // claseVenta at 0, it is refused like an unknown column.
        c.tipo = !retail && claseVenta > 0 ? TipoColumna::Numerico : TipoColumna::RechazoA;
    } else if (EnLista(t, {"DESCRIPCION", "rec1", "rec2", "rec3", "dto7", "dto8", "dto9", "CODIGOBARRA", "CODIGOBARRADUN",
                           "CODIGOBARRA1", "CODIGOBARRA2", "CODIGOBARRA3", "CODIGOBARRA4", "CUENTAPROVEEDOR", "IDTIPO",
                           "IDRUBRO", "IDUNIDAD", "NOTAS", "MONEDA", "CUENTACONTABLE", "CUENTACONTABLEC", "OBSERVACIONES",
                           "USUARIO", "IDFAMILIA", "UD_CPRA", "UD_STOCK", "UD_TTE", "DESCRIPABREV", "PRESENTACION",
                           "IDPERCEPCION", "UMCB1", "UMCB2", "UMCB3", "UMCB4", "POLITICAPRECIOS", "Ubicacion_Habitual"})) {
        c.tipo = TipoColumna::Texto;
    } else if (EnLista(t, {"ID", "RUTAIMAGEN", "IDARTICULO", "Stock", "Deposito"})) {
        // Clearing the name marks that there is no column to write. The refused kinds below keep
        // theirs, so a message can still name the column.
        c.tipo = TipoColumna::NoEditable;
        c.nombre.clear();
    } else if (EnLista(t, {"USASERIE", "USALOTE", "EXENTO", "SUSPENDIDO", "SUSPENDIDOC", "SUSPENDIDOV", "PESABLE",
                           "ACTUALIZACOSTO", "PERECEDERO"})) {
        c.tipo = TipoColumna::Bandera;
    } else if (EnLista(t, {"CODIGOARTPROVEEDOR", "PROCEDENCIA"})) {
        c.tipo = TipoColumna::Texto;
    } else if (EnLista(t, {"CantOf1", "CantOf2", "DescOf1", "DescOf2"})) {
        c.tipo = TipoColumna::RechazoB;
    } else {
        // Unknown titles are refused, so a new grid column can't be written until it is added to
        // one of the lists above.
        c.tipo = TipoColumna::RechazoA;
    }
    return c;
}

QString MensajeA(const QString& columna) { return QStringLiteral("No se puede Actualizar el campo ") + columna; }

QString MensajeB()
{
    return QStringLiteral("Este campo solo se puede actualizar desde la opción de listas de precios de venta o desde el "
                          "mestro de articulos");
}

bool EsColumnaPanelCosto(const QString& columna)
{
    // CampoRetail has a field number for each of these names; one added here without a match there
    // would get -1.
    return EnLista(columna, {"Impuestos", "PRECIO1", "PRECIO2", "PRECIO3", "Costo", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2",
                             "Rec3"});
}

bool EsDescuentoPanel(const QString& columna) { return EnLista(columna, {"Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"}); }

int LargoCodigo(const QString& columna) { return CodigoGuardado::Largo(columna); }

const QStringList& ColumnasCodigoBarra() { return CodigoGuardado::ColumnasBarra(); }

bool EsCodigoBarra(const QString& columna)
{
    // Walks the same list that the duplicate tests use, so a barcode column added there is
    // recognised here too.
    for (const QString& c : ColumnasCodigoBarra())
        if (IgualRecortado(columna, c)) return true;
    return false;
}

bool EsColumnaPrecio(const QString& columna)
{
    // Only PRECIO names are known here, so pass the nombre from ClasificaColumna, not the caption
    // shown in the grid.
    return EnLista(columna, {"COSTO", "PRECIO1", "PRECIO2", "PRECIO3", "PRECIO4", "PRECIO5", "PRECIO6", "PRECIO7", "PRECIO8",
                             "POLITICAPRECIOS"});
}

// ---- validation -------------------------------------------------------------------------------------

Regla ReglaDe(const QString& campo, const QStringList& clases)
{
    // The range fields and the price policy are tested before the class captions, and the captions
    // before the code, flag and account columns. A class captioned "MONEDA" is therefore checked
    // as a number, not as a currency.
    const QString c = campo.trimmed();
    if (IgualRecortado(c, QLatin1String("ProveedorDesde"))) return Regla::ProveedorDesde;
    // The target of the copy comes from CampoHasta: RubroDesde fills RubroHasta.
    if (EnLista(c, {"CodigoDesde", "RubroDesde"})) return Regla::CopiaHasta;
    if (IgualRecortado(c, QLatin1String("ProveedorHasta"))) return Regla::ProveedorHasta;
    if (EnLista(c, {"TipoDesde", "FamiliaDesde"})) return Regla::CopiaHasta;
    if (IgualRecortado(c, QLatin1String("Politicaprecios"))) return Regla::Politica;
    if (EnLista(c, {"COSTO", "IMPUESTOS", "PUNTOPEDIDO", "UTILIDAD", "PUNTOMAXIMO", "TASAIVA", "KILOS", "M3"}) ||
        ClaseDe(c, clases) > 0)
        return Regla::Numero;
    // The cost panel's discounts and surcharges are percentages: a text there would be stored in a
    // numeric column.
    if (EsDescuentoPanel(c)) return Regla::Numero;
    if (EsCodigoBarra(c)) return Regla::CodigoBarra;
    if (IgualRecortado(c, QLatin1String("CUENTAPROVEEDOR"))) return Regla::CuentaProveedor;
    if (EnLista(c, {"IDUNIDAD", "UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"})) return Regla::Unidad;
    if (IgualRecortado(c, QLatin1String("IDRUBRO"))) return Regla::Rubro;
    if (IgualRecortado(c, QLatin1String("IDTIPO"))) return Regla::Marca;
    if (IgualRecortado(c, QLatin1String("MONEDA"))) return Regla::Moneda;
    if (IgualRecortado(c, QLatin1String("IDPERCEPCION"))) return Regla::Percepcion;
    if (EnLista(c, {"USASERIE", "USALOTE", "EXENTO", "SUSPENDIDO", "SUSPENDIDOC", "SUSPENDIDOV", "PERECEDERO", "PESABLE"}))
        return Regla::Booleano;
    if (EnLista(c, {"CUENTACONTABLE", "CUENTACONTABLEC"})) return Regla::CuentaContable;
    // The end of the family range is checked like a family code, whereas FamiliaDesde was already
    // caught above as a copy rule.
    if (EnLista(c, {"IDFAMILIA", "familiahasta"})) return Regla::Familia;
    return Regla::Ninguna;
}

QString CampoHasta(const QString& campo)
{
    const QString c = campo.trimmed();
    // The 5 is the length of "Desde" and must change with it. The ending is matched in any case
    // but written as "Hasta", so "rubrodesde" gives "rubroHasta".
    if (c.endsWith(QLatin1String("Desde"), Qt::CaseInsensitive)) return c.left(c.size() - 5) + QStringLiteral("Hasta");
    return QString();
}

Busqueda BusquedaDe(Regla regla)
{
    switch (regla) {
    case Regla::Politica:
        return {QStringLiteral("V_TA_POLITICAPRECIOS"), QStringLiteral("CODIGO"),
                QStringLiteral("El código ingresado no pertenece a una politica de precios."), true};
    case Regla::CuentaProveedor:
        // The last member is false here and for the ledger accounts: these codes are looked up
        // without being fitted to 4 characters, unlike the short table codes.
        return {QStringLiteral("VT_PROVEEDORES"), QStringLiteral("CODIGO"),
                QStringLiteral("La cuenta proveedor ingresada no es válida."), false};
    case Regla::Unidad:
        return {QStringLiteral("V_TA_UNIDAD"), QStringLiteral("IDUNIDAD"),
                QStringLiteral("El código ingresado no pertenece a una unidad de medida informada."), true};
    case Regla::Rubro:
        return {QStringLiteral("V_TA_RUBROS"), QStringLiteral("IDRUBRO"),
                QStringLiteral("El código ingresado no pertenece a un rubro informado."), true};
    case Regla::Marca:
        return {QStringLiteral("V_TA_TIPOARTICULO"), QStringLiteral("IDTIPO"),
                QStringLiteral("El código ingresado no pertenece a una marca de artículo informada."), true};
    case Regla::Moneda:
        return {QStringLiteral("TA_MONEDAS"), QStringLiteral("CODIGO"),
                QStringLiteral("El código ingresado no pertenece a una moneda informada."), true};
    case Regla::Percepcion:
        return {QStringLiteral("V_TA_PERCEPCION"), QStringLiteral("IDPERCEPCION"),
                QStringLiteral("El código ingresado no pertenece a una percepción informada."), true};
    case Regla::CuentaContable:
        return {QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"),
                QStringLiteral("El valor ingresado no pertenece a una cuenta contable informada."), false};
    // Rules such as Numero, Booleano, CodigoBarra and Familia have no entry here and get an empty
    // tabla, so test it before building a query.
    default: return {};
    }
}

QString ValorBooleano(const QString& valor)
{
    // Folds the accepted spellings into two stored texts: "Si" and "1" both give "True". Anything
    // else, such as "2", gives an empty text, which means refused and not false.
    if (EnLista(valor, {"True", "1", "Verdadero", "Si"})) return QStringLiteral("True");
    if (EnLista(valor, {"False", "0", "Falso", "No"})) return QStringLiteral("False");
    return QString();
}

QString MensajeBooleano()
{
    // The values listed are those ValorBooleano accepts; change both together, or users are told
    // of spellings that get refused.
    return QStringLiteral("Valor ingresado no permitido.") + QStringLiteral("\r\n") +
           QStringLiteral("Valores permitidos de afirmación: True - 1 - Verdadero - Si") + QStringLiteral("\r\n") +
           QStringLiteral("Valores permitidos de negación: False - Falso - 0 - No");
}

QString MensajeCaracterNulo(const QString& campo) { return ValorNumerico::RechazoNuloTitulo(campo); }

// ---- editor -----------------------------------------------------------------------------------------

QString TagColumna(const QString& titulo)
{
    const QString t = titulo.trimmed();
    if (IgualRecortado(t, QLatin1String("CuentaProveedor"))) return QStringLiteral("Proveedores");
    // The same eight columns get Regla::Unidad in ReglaDe, so the list offered and the check
    // applied cover the same cells.
    if (EnLista(t, {"IdUnidad", "UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"}))
        return QStringLiteral("UnidadMedida");
    if (IgualRecortado(t, QLatin1String("IdRubro"))) return QStringLiteral("Rubros");
    if (IgualRecortado(t, QLatin1String("IdTipo"))) return QStringLiteral("Marcas");
    if (IgualRecortado(t, QLatin1String("IdFamilia"))) return QStringLiteral("Familias");
    if (IgualRecortado(t, QLatin1String("IdPercepcion"))) return QStringLiteral("Percepciones");
    if (IgualRecortado(t, QLatin1String("Moneda"))) return QStringLiteral("Monedas");
    if (EnLista(t, {"CuentaContable", "CuentaContableC"})) return QStringLiteral("CuentasContables");
    return QString();
}

bool EsColumnaNoEditable(const QString& titulo)
{
    // This list is separate from the NoEditable one in ClasificaColumna: USUARIO counts as text
    // there yet never opens here, and RUTAIMAGEN is only on that list.
    return EnLista(titulo, {"ID", "IMAGEN", "IDARTICULO", "Stock", "Usuario", "Deposito"});
}

bool EsColumnaBloqueadaRetail(const QString& titulo, const QStringList& clases)
{
    // Class 1 stays open for editing; classes 2 to 8 are locked.
    if (ClaseDe(titulo, clases) >= 2) return true;
    return EnLista(titulo, {"UTILIDAD", "DTO1", "DTO2", "DTO3", "DTO4", "REC1", "REC2", "REC3"});
}

// ---- the retail form as engine ------------------------------------------------------------------------

int CampoRetail(const QString& columna, const QStringList& clases)
{
    const int n = ClaseDe(columna, clases);
    // The cost and the first price share field 10. Captions and PRECIO names are both accepted, so
    // this works before or after ClasificaColumna has replaced the title.
    if (n == 1 || EnLista(columna, {"Costo", "PRECIO1"})) return 10;
    if (n == 2 || IgualRecortado(columna, QLatin1String("PRECIO2"))) return 11;
    // The third price goes to a percentage field, so the typed amount must be converted to a
    // percentage before it is set there.
    if (n == 3 || IgualRecortado(columna, QLatin1String("PRECIO3"))) return CampoPorcSeguro;
    if (IgualRecortado(columna, QLatin1String("Impuestos"))) return 9;
    // The field numbers don't follow the discount numbers (7, 8 and 9 go to 17, 14 and 13), so
    // they can't be worked out by an offset.
    if (IgualRecortado(columna, QLatin1String("Dto7"))) return 17;
    if (IgualRecortado(columna, QLatin1String("Dto8"))) return 14;
    if (IgualRecortado(columna, QLatin1String("Dto9"))) return 13;
    if (IgualRecortado(columna, QLatin1String("Rec1"))) return 50;
    if (IgualRecortado(columna, QLatin1String("Rec2"))) return 51;
    if (IgualRecortado(columna, QLatin1String("Rec3"))) return 52;
    return -1;
}

// ---- cost correction ---------------------------------------------------------------------------------

Correccion CorrigeCosto(const PanelCosto& p)
{
    // Used as an index into nine entries without a check, so the caller must keep it within 0 to
    // 8.
    const int clase = p.claseLista;
    std::array<Currency, 9> entrada{};
    // This must come before the loop. With class 0 or 1 the list price stays precio1, while for
    // class 2 to 8 the loop overwrites it with that class's own price.
    entrada[clase] = p.precios[1];
    for (int k = 2; k <= 8; ++k) entrada[k] = p.precios[k];
    const Currency cien = Currency::fromInt(100), cero;
    // Tax comes off first, so discounts apply to the net price. With class 1, precio1 1210 and
    // taxes 210 leave 1000; a discount of 10 gives 900, a surcharge of 5 gives 945, insurance at 2
    // percent is 18.90, and with precio2 at 30 the cost is 993.90.
    Currency costo = entrada[clase] - p.impuestos;
    for (int i = 1; i <= 9; ++i) {
        if (i >= 4 && i <= 6 && !p.periodo) continue;
        // Each discount is taken from what the previous one left: two of 10 percent turn 100 into
        // 81, not 80. Zero and negative percentages are passed over.
        if (p.dtos[i] > cero) costo = costo - (costo * p.dtos[i]) / cien;
    }
    // Surcharges compound in the same way and start from the discounted cost, so this loop has to
    // follow the discounts.
    for (int i = 1; i <= 3; ++i)
        if (p.recs[i] > cero) costo = costo + (costo * p.recs[i]) / cien;
    // With no percentage, entry 3 keeps the amount from precio3, and that amount is added and
    // returned instead.
    if (p.porcSeguro != cero) entrada[3] = Redondea2((costo * p.porcSeguro) / cien);
    // The insurance is already rounded here, so the cost includes exactly the amount returned
    // beside it. The taxes taken off at the start are not added back.
    entrada[clase] = Redondea2(costo + entrada[2] + entrada[3]);
    return {entrada[clase], entrada[3]};
}

// ---- fill command ----------------------------------------------------------------------------------------

QString TextoConfirmaCompletar(int seleccionados, const QString& campo, const QString& valor)
{
    // The empty entries become blank lines once the list is joined.
    const QStringList lineas = {
        QStringLiteral("MUY IMPORTANTE..."),
        QStringLiteral("Esta opcion copia el contenido el primer campo seleccionado, al resto de los campos seleccionados"),
        QString(),
        QStringLiteral("Seleccionados: ") + QString::number(seleccionados),
        QStringLiteral("Campo: ") + campo,
        QStringLiteral(" Nuevo valor: ") + valor,
        QString(),
        QStringLiteral("-Esta seguro de Continuar...?"),
    };
    return lineas.join(QStringLiteral("\r\n"));
}

bool ExcluidaDeRelectura(const QString& titulo)
{
    const QString t = titulo.trimmed();
    // Only the first eight letters, the length of "Utilidad", are compared, so "Utilidad 3" is
    // left out as well. The trim above matters, since leading blanks would shift those letters;
    // the asterisk counts anywhere in the title.
    return t.left(8).compare(QLatin1String("Utilidad"), Qt::CaseInsensitive) == 0 || t.contains(QLatin1Char('*'));
}

} // namespace PlanillaEdicion
