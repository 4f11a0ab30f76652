/*
 * Compares what the form shows with what was last loaded: m_cambios keeps that baseline for the
 * text fields and m_checksLeidos for the check boxes. Deriva runs a rule and credits what it
 * changes to the field that led to it, so a derived value carries the label of its origin.
 * PreguntaCambiados lists conflicts under those labels and gets back a set of them, which it
 * matches as plain strings to decide what to reload. The labels therefore work as keys, and both
 * sides must build them the same way. RecargaColumna ends the cycle by setting value and baseline
 * together.
 */
#include "EstadoArticulo.h"

#include "Breves.h"
#include "ExtUtil.h"
#include "articles/window/FilasGraba.h"
#include "articles/window/ValidaCampos.h"

// What the operator changed since the form showed its article, and the question a save asks
// where another station changed some of it since.

namespace {

// Field bindings and column names differ in case and padding, so " idrubro" matches "IdRubro". Two
// blank names also match.
bool mismoCampo(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

bool EstadoArticulo::CampoTocado(int i) const { return m_cambios.Tocado(TxtFields, i); }

bool EstadoArticulo::CheckTocado(int i) const
{
    // A check box with no remembered value counts as untouched.
    return i >= 0 && i < ChkFields.size() && i < m_checksLeidos.size() && ChkFields[i].Value != m_checksLeidos[i];
}

QString EstadoArticulo::OrigenDe(int i) const { return m_cambios.Origen(TxtFields, i, Rotulo(i)); }

QString EstadoArticulo::OrigenPrecios() const
{
    // A price field the operator typed names the prices; one a rule changed names where it came from.
    QString derivado;
    for (int i = 0; i < TxtFields.size(); ++i) {
        if (!EsCampoPrecio(i) || !CampoTocado(i))
            continue;
        // A typed price field wins at once, even after derived ones; otherwise the first derived
        // field in index order supplies the origin.
        if (!m_cambios.Derivado(i))
            return Rotulo(i);
        if (derivado.isEmpty())
            derivado = OrigenDe(i);
    }
    return derivado;
}

bool EstadoArticulo::muestraDeLeido() const
{
    // Baselines are paired with controls by index, so a different number of controls makes the
    // comparison meaningless.
    return m_cambios.De(TxtFields.size(), Leido.Condicion()) && m_checksLeidos.size() == ChkFields.size();
}

std::optional<bool> EstadoArticulo::ColumnaTocada(const QString& columna) const
{
    // No value means "cannot tell", which callers must keep apart from false; a column with no
    // bound control ends the same way.
    if (!muestraDeLeido() || EscritaDeOtroControl(columna))
        return std::nullopt;
    std::optional<bool> tocada;
    // Several controls may share a column, and one touched control is enough: false followed by
    // true gives true.
    for (int i = 0; i < TxtFields.size(); ++i)
        if (mismoCampo(TxtFields[i].DataField, columna))
            tocada = tocada.value_or(false) || CampoTocado(i);
    for (int i = 0; i < ChkFields.size(); ++i)
        if (mismoCampo(ChkFields[i].DataField, columna))
            tocada = tocada.value_or(false) || CheckTocado(i);
    return tocada;
}

QString EstadoArticulo::Rotulo(int i) const
{
    if (i < 0 || i >= TxtFields.size())
        return QString();
    // The caption beside the field, as the window shows it.
    QString etiqueta = Etiqueta(i).simplified();
    // "Costo :" loses its colon here and the space left behind in the trim below, giving "Costo".
    while (etiqueta.endsWith(QLatin1Char(':')))
        etiqueta.chop(1);
    if (!etiqueta.trimmed().isEmpty())
        return etiqueta.trimmed();
    // The text fields by their labels; the numeric ones by the names their refusals use.
    static const std::pair<const char*, const char*> kNombres[] = {
        {"Descripcion", "Descripción"},       {"IdUnidad", "Unidad"},        {"IdRubro", "Rubro"},
        {"IdTipo", "Tipo"},                   {"IdFamilia", "Familia"},      {"CodigoBarra", "Código de barras"},
        {"CuentaProveedor", "Proveedor"},     {"PoliticaPrecios", "Política de precios"}, {"Costo", "Costo"},
        {"CodigoArtProveedor", "Código del proveedor"}, {"Suspendido", "Suspendido"}};
    const QString df = TxtFields[i].DataField.trimmed();
    for (const auto& [campo, nombre] : kNombres)
        if (mismoCampo(df, QLatin1String(campo)))
            return QString::fromUtf8(nombre);
    return ValidaCampos::NombreCampo(df);
}

bool EstadoArticulo::EsCampoPrecio(int i) const
{
    if (i < 0 || i >= TxtFields.size())
        return false;
    const QString n = TxtFields[i].DataField.trimmed().toLower();
    // The length tests admit exactly one character after the prefix: "precio1" and "dto3" pass,
    // "precio10" does not.
    return n == QLatin1String("costo") || (n.size() == 7 && n.startsWith(QLatin1String("precio"))) || n == QLatin1String("utilidad") ||
           n == QLatin1String("impuestos") || n == QLatin1String("tasaiva") || n == QLatin1String("politicaprecios") ||
           n == QLatin1String("porcseguro") || (n.size() == 4 && (n.startsWith(QLatin1String("dto")) || n.startsWith(QLatin1String("rec"))));
}

void EstadoArticulo::Deriva(int i, const std::function<void()>& regla, bool precios)
{
    // Inside another rule what changes is that rule's; the code shows another article; a new
    // article, or one the form has not shown, has no row to keep.
    if (m_derivando > 0 || (i == 0 && !precios) || !Leido.Tomado() || !muestraDeLeido()) {
        regla();
        return;
    }
    // A price rule works from every price field: it comes from the one the operator changed.
    QString origen = precios ? OrigenPrecios() : OrigenDe(i);
    // A price field that was not itself changed may still have its rule run because of another
    // price, so that one's origin is used.
    if (origen.isEmpty() && EsCampoPrecio(i))
        origen = OrigenPrecios();
    // Check boxes and grid cells are copied before the rule runs, since the call to m_cambios is
    // given only the text fields.
    QVector<int> checks;
    for (const Check& k : ChkFields)
        checks << k.Value;
    const QVector<Grilla*> grillas = GrillasDerivadas();
    QVector<QVector<QStringList>> filas;
    for (const Grilla* g : grillas)
        filas << g->Filas;
    {
        ++m_derivando;
        // The destructor lowers the counter even if the rule throws; left raised, it would make
        // every later rule run without being credited to an origin.
        struct Sale {
            int& n;
            ~Sale() { --n; }
        } sale{m_derivando};
        m_cambios.Deriva(TxtFields, i, origen, regla);
    }
    // With no origin, no operator change led to the rule, so its effect on the check boxes is
    // undone.
    if (origen.isEmpty() && ChkFields.size() == checks.size())
        for (int j = 0; j < ChkFields.size(); ++j)
            ChkFields[j].Value = checks[j];
    for (int n = 0; n < grillas.size(); ++n) {
        Grilla& g = *grillas[n];
        // Cells are compared by position, so a grid whose row count changed is left as the rule
        // made it.
        if (g.Filas.size() != filas[n].size())
            continue;
        if (origen.isEmpty()) {
            g.Filas = filas[n];
            continue;
        }
        for (int r = 0; r < g.Filas.size(); ++r)
            for (int c = 0; c < g.Cols; ++c)
                if (g.TextMatrix(r, c) != filas[n][r].value(c))
                    CeldaDerivada(g, r, c, origen);
    }
}

QString EstadoArticulo::ArticuloLeido() const
{
    // The code comes from the row read, so retyping the code field does not change which article
    // the question names.
    const QString codigo =
        Leido.Tomado() ? gExtUtil().ValorCampoTexto(Leido.Leido(QStringLiteral("IdArticulo"))).trimmed() : CodigoArticulo();
    const QString descripcion = Leido.Tomado() ? gExtUtil().ValorCampoTexto(Leido.Leido(QStringLiteral("Descripcion"))).trimmed() : QString();
    return QStringLiteral("el artículo ") + codigo + (descripcion.isEmpty() ? QString() : QStringLiteral(" (") + descripcion + QLatin1Char(')'));
}

// Returns true with the form untouched when Pregunta gives no set. Any set, even an empty one,
// goes on to the reload and returns false.
bool EstadoArticulo::PreguntaCambiados(const RegistroLeido::Cambiado& c, LecturasVentana& lecturas, const NombreOtro& otro)
{
    QVector<RegistroLeido::Renglon> renglones;
    for (const RegistroLeido::Conflicto& k : c.Conflictos) {
        if (!Leido.Es(k)) {
            // A conflict outside the article's row is named by `otro`; without that callback or an
            // answer from it, the bare column name is shown.
            if (const auto r = otro ? otro(k) : std::nullopt)
                renglones << *r;
            else
                renglones << RegistroLeido::Renglon{k.Columna, QString(), k.Ahora, k.Escrito};
            continue;
        }
        // The article's column by its field: under the field the operator typed where a rule
        // derived it from one.
        int campo = -1;
        for (int i = 0; i < TxtFields.size() && campo < 0; ++i)
            if (mismoCampo(TxtFields[i].DataField, k.Columna))
                campo = i;
        QString propio, origen;
        if (campo >= 0) {
            propio = Rotulo(campo);
            origen = OrigenDe(campo);
        } else {
            for (const Check& ch : ChkFields)
                if (mismoCampo(ch.DataField, k.Columna))
                    propio = ch.Caption.trimmed().remove(QLatin1Char('&'));
            if (propio.isEmpty())
                propio = ValidaCampos::NombreCampo(k.Columna);
        }
        // If Costo was typed and a rule changed a price, the cost's line reads {Costo, blank} and
        // the price's {Costo, its own label}, so both fall under one origin.
        if (origen.isEmpty() || origen == propio)
            renglones << RegistroLeido::Renglon{propio, QString(), k.Ahora, k.Escrito};
        else
            renglones << RegistroLeido::Renglon{origen, propio, k.Ahora, k.Escrito};
    }
    const std::optional<QSet<QString>> cedidos = lecturas.Pregunta(ArticuloLeido(), c, renglones);
    if (!cedidos)
        return true;
    // No: every field named, and what it derives, shows the row as stored again.
    const QSet<QString>& origenes = *cedidos;
    for (int i = 0; i < TxtFields.size(); ++i) {
        const QString o = OrigenDe(i);
        const QString df = TxtFields[i].DataField.trimmed();
        // Matching by origin makes giving up Costo also reload the prices derived from it. A
        // column the read row does not hold keeps its text.
        if (!o.isEmpty() && origenes.contains(o) && Leido.Conoce(df))
            RecargaColumna(df, Leido.Leido(df));
    }
    for (int i = 0; i < ChkFields.size(); ++i) {
        const QString df = ChkFields[i].DataField.trimmed();
        // Check boxes have no separate origin, so the caption is the key; it must lose its "&"
        // just as it did when the question was built.
        if (CheckTocado(i) && origenes.contains(ChkFields[i].Caption.trimmed().remove(QLatin1Char('&'))) && Leido.Conoce(df))
            RecargaColumna(df, Leido.Leido(df));
    }
    RevierteOtros(origenes);
    return false;
}

void EstadoArticulo::RecargaColumna(const QString& columna, const QVariant& valor)
{
    for (int i = 0; i < TxtFields.size(); ++i) {
        Campo& c = TxtFields[i];
        if (!mismoCampo(c.DataField, columna))
            continue;
        c.Texto = TextoDeCampo(c, valor);
        // Shown as stored: no change of this operator's any more.
        m_cambios.Muestra(i, c.Texto);
    }
    for (int i = 0; i < ChkFields.size(); ++i) {
        Check& k = ChkFields[i];
        if (!mismoCampo(k.DataField, columna))
            continue;
        // Null and 0 clear the box, and any other whole number, such as -1, becomes 1.
        k.Value = !valor.isNull() && valor.toInt() != 0 ? 1 : 0;
        // The baseline moves with the value, otherwise CheckTocado would still report the reloaded
        // box as changed.
        if (i < m_checksLeidos.size())
            m_checksLeidos[i] = k.Value;
    }
}
