/*
 * Saves the state of a form's controls as rows of TA_CONFIG_FORM and puts it back later, either
 * per user or as named templates that users share. A save walks the controls into FilaEstado rows,
 * turns those into one delete plus batched inserts, and runs them in a transaction. A restore
 * reads the saved rows once into a hash and walks the controls again, looking each value up by
 * type, name, data field and property. Both walks must therefore build the same keys for the same
 * control. Templates use the same two paths with the suffix "@context@name", and that "@" also
 * drops the user from the key and leaves out the window's place and size.
 */
#include "ModConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <optional>

#include "Breves.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModGlobal.h"

namespace ModConfigForm {

namespace {

// Empty until SetLogRendimientoHook installs a function.
LogRendimientoHook g_log;

void LogRendimiento(const QString& etiqueta, const QString& detalle)
{
    // Calling an empty std::function throws std::bad_function_call, which would leave the restore
    // from inside its own error handlers.
    if (g_log)
        g_log(etiqueta, detalle);
}

// Runs one step and drops whatever it throws, so the steps after it still run. The caller gets no
// sign of the failure; it has to look at what the step left behind.
void SinErrores(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (...) {
    }
}

QString Corta(const QString& t, int n) { return gExtUtil().CortaTexto(t, n); }

// Every text goes into the statements as a quoted literal (an empty one, never NULL).
QString Lit(const QString& t) { return DB_Dll::SQLValue(t.isNull() ? QStringLiteral("") : t, QStringLiteral("'")); }

// Key of one remembered value in the restore's hash. Parts are trimmed and upper-cased so that
// blanks and case do not matter: TextBox, Txtfields, Nombre, Text gives
// "TEXTBOX|TXTFIELDS|NOMBRE|TEXT". The data field comes before the property, both when the hash is
// filled and when it is searched.
QString ClaveRestauracion(const QString& tipo, const QString& nombre, const QString& dataField, const QString& prop)
{
    return tipo.trimmed().toUpper() + QLatin1Char('|') + nombre.trimmed().toUpper() + QLatin1Char('|')
           + dataField.trimmed().toUpper() + QLatin1Char('|') + prop.trimmed().toUpper();
}

// VB's check-box values: 0 unchecked, 1 checked, 2 greyed.
int ValorCheck(Qt::CheckState s)
{
    switch (s) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Inverse of ValorCheck; a number other than 1 or 2 unchecks the box.
Qt::CheckState EstadoCheck(int v)
{
    switch (v) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

// Fixed English words, whatever the locale, so that LeeBooleano can read them back on another
// machine.
QString TextoBooleano(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Takes the words in English or Spanish and otherwise falls back to a number, where anything but
// zero is true: "-1" is true and "0" is false. Empty text is false.
bool LeeBooleano(const QString& t)
{
    const QString s = t.trimmed();
    if (Igual(s, QStringLiteral("True")) || Igual(s, QStringLiteral("Verdadero")))
        return true;
    if (Igual(s, QStringLiteral("False")) || Igual(s, QStringLiteral("Falso")) || s.isEmpty())
        return false;
    return Rt::Val(s) != 0;
}

// A widget of another class gives a null string rather than an error.
QString TextoDeControl(const QWidget* w)
{
    if (auto* t = qobject_cast<const QLineEdit*>(w))
        return t->text();
    if (auto* te = qobject_cast<const QTextEdit*>(w))
        return te->toPlainText();
    if (auto* pt = qobject_cast<const QPlainTextEdit*>(w))
        return pt->toPlainText();
    return QString();
}

// Counterpart of TextoDeControl for the same three classes; a widget of another class is left
// untouched.
void PonTexto(QWidget* w, const QString& v)
{
    if (auto* t = qobject_cast<QLineEdit*>(w))
        t->setText(v);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setPlainText(v);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->setPlainText(v);
}

// Element 0 of "Txtfields" bound to the record's key is never remembered.
bool EsClaveNoRecordada(const QWidget* w)
{
    if (!Igual(NombreControl(w), QStringLiteral("Txtfields")) || ControlIndex(w) != 0)
        return false;
    const QString df = DataFieldOf(w);
    // The "ID" test looks at the prefix only and ignores case, so a field such as IdCliente is
    // left out of the saved state as well.
    return gExtUtil().EstaEnLista(df, QStringList{QStringLiteral("Codigo"), QStringLiteral("Cuenta")})
           || df.trimmed().startsWith(QLatin1String("ID"), Qt::CaseInsensitive);
}

// True when the view declares the property or when its first cell carries a check state. The model
// is judged by its first row, so without the property an empty list counts as having no check
// boxes. The restore leaves the column layout of such views alone.
bool TieneCasillas(const QTreeView* tv)
{
    if (tv->property("Checkboxes").toBool())
        return true;
    const QAbstractItemModel* m = tv->model();
    if (!m || m->rowCount() == 0)
        return false;
    return m->index(0, 0).data(Qt::CheckStateRole).isValid();
}

// The caption takes the place of the data field in the rows of a list view, which ties a width or
// position to its column by title and not by number.
QString TituloColumna(const QTreeView* tv, int col)
{
    const QAbstractItemModel* m = tv->model();
    return m ? m->headerData(col, Qt::Horizontal).toString() : QString();
}

// A form counts as fixed if its minimum and maximum sizes coincide, if it has the fixed-dialog
// window hint, or if it sets the property "BordeFijo". The restore then does not read a saved
// width or height for it.
bool BordeFijo(const QWidget* form)
{
    return form->minimumSize() == form->maximumSize() || form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)
           || form->property("BordeFijo").toBool();
}

// A grid control that does not take the interface itself is read through its properties
// "Pagesize" and "CamposSel" and its inner table view (widths in twips, 15 per pixel).
class GrillaPorPropiedades : public EstadoGrillaFormulario {
public:
    // The inner table is looked up once, here, and may be null when the widget has none.
    explicit GrillaPorPropiedades(QWidget* w) : m_w(w), m_tabla(w->findChild<QTableView*>()) {}
    QString EstadoPagesize() const override { return m_w->property("Pagesize").toString(); }
    void SetEstadoPagesize(const QString& v) override { m_w->setProperty("Pagesize", v); }
    QString EstadoCamposSel() const override { return m_w->property("CamposSel").toString(); }
    void SetEstadoCamposSel(const QString& v) override { m_w->setProperty("CamposSel", v); }
    // Reports 0 columns when there is no table or no model. The two width methods use m_tabla
    // without a test, so callers must keep their column below this count.
    int EstadoCols() const override { return m_tabla && m_tabla->model() ? m_tabla->model()->columnCount() : 0; }
    int EstadoColWidth(int c) const override { return PixelesATwips(m_tabla->columnWidth(c)); }
    void SetEstadoColWidth(int c, int twips) override { m_tabla->setColumnWidth(c, TwipsAPixeles(twips)); }

private:
    // Neither pointer is owned; the adapter is deleted along with the widget they belong to.
    QWidget* m_w;
    QTableView* m_tabla;
};

// Gives the state interface of a grid, or null for any other control. The widget's own
// implementation is preferred; the property adapter is used only for a class named KxDbGrid that
// does not implement it. Callers do not own the result.
EstadoGrillaFormulario* Grilla(QWidget* w)
{
    if (auto* g = dynamic_cast<EstadoGrillaFormulario*>(w))
        return g;
    // Drops a namespace from the class name: "ui::KxDbGrid" becomes "KxDbGrid". Without a colon
    // lastIndexOf gives -1, so the cut starts at 0 and keeps the whole name.
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    if (cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1) != QLatin1String("KxDbGrid"))
        return nullptr;
    // One adapter per grid widget, living as long as the widget.
    auto* a = w->findChild<QObject*>(QStringLiteral("qt_estado_grilla"), Qt::FindDirectChildrenOnly);
    // The adapter is not a QObject, so a named child object stands for it: the child makes it
    // findable on the next call and ties its life to the widget.
    if (!a) {
        a = new QObject(w);
        a->setObjectName(QStringLiteral("qt_estado_grilla"));
        auto* adaptador = new GrillaPorPropiedades(w);
        // The child dies while the widget is being destroyed. Deleting the adapter at that moment
        // is fine because its destructor does not touch the widget or the table.
        QObject::connect(a, &QObject::destroyed, [adaptador] { delete adaptador; });
        a->setProperty("adaptador", QVariant::fromValue(static_cast<void*>(adaptador)));
    }
    // The void pointer was made from a GrillaPorPropiedades pointer and must be cast back to
    // exactly that type, not straight to the interface.
    return static_cast<GrillaPorPropiedades*>(a->property("adaptador").value<void*>());
}

// Every paged grid control is a "KxDbGrid", whatever class carries it.
QString TipoEstado(QWidget* w) { return Grilla(w) ? QStringLiteral("KxDbGrid") : TipoControl(w); }

} // namespace

// Returns the hook that was installed before, so a caller can put it back when done. Passing an
// empty function turns the log off.
LogRendimientoHook SetLogRendimientoHook(LogRendimientoHook hook)
{
    std::swap(g_log, hook);
    return hook;
}

void PreparaRecuperacionValores(QWidget*, const QString&) {}

// The form name followed directly by the suffix, for example "FrmVentas" and "@Filtro@General"
// give "FrmVentas@Filtro@General". Save, read and template delete all build their key here, so the
// cut to 100 falls in the same place for each.
QString ClaveFormulario(const QWidget* Formulario, const QString& OtrosParametros)
{
    return Corta(NombreFormulario(Formulario) + OtrosParametros, 100);
}

QString UsuarioEstado(const QString& OtrosParametros)
{
    // Keys with "@" (templates) are shared by every user.
    return OtrosParametros.contains(QLatin1Char('@')) ? QString() : Corta(ModGlobal::gUsuarioSistema, 50);
}

// Turns the controls into rows in walk order. The order carries meaning: the width rows of a grid
// share one key and are told apart only by their sequence, so they must be written and read back
// in it. A null form gives no rows.
QVector<FilaEstado> FilasFormulario(QWidget* Formulario, const QString& OtrosParametros, bool GuardaListas)
{
    QVector<FilaEstado> filas;
    if (!Formulario)
        return filas;
    for (QWidget* c : FormControls(Formulario)) {
        const QString tipo = TipoEstado(c);
        const QString nombre = NombreControl(c);
        const auto fila = [&](const QString& prop, const QString& df, const QString& valor) {
            filas.push_back({tipo, nombre, prop, df, valor});
        };
        // A property the control cannot give leaves its row out; the walk goes on.
        try {
            // Elements of a control array can share a name, so check boxes and radio buttons in
            // one put their index where the data field would go. The restore makes the same
            // choice.
            const bool arreglo = EsElementoArreglo(c);
            const QString indice = QString::number(ControlIndex(c));
            if (auto* g = Grilla(c)) {
                fila(QStringLiteral("PageSize"), QString(), g->EstadoPagesize());
                fila(QStringLiteral("CamposSel"), QString(), g->EstadoCamposSel());
                const int cols = g->EstadoCols();
                // One row per column, with the last column written as 0 instead of its real width.
                // Columns of 80, 120 and 60 pixels give 1200, 1800 and 0 twips.
                for (int i = 0; i < cols; ++i)
                    fila(QStringLiteral("ColWidth"), QString(), QString::number(i == cols - 1 ? 0 : g->EstadoColWidth(i)));
                // A template keeps the sort it was saved with; the plain state, which each load of
                // the sheet restores, keeps the sort the operator chose last.
                if (OtrosParametros.contains(QLatin1Char('@')))
                    fila(QStringLiteral("Orden"), QString(), g->EstadoOrden());
            } else if (tipo == QLatin1String("TextBox")) {
                // Leaving the key out means the restore finds no row for it and does not overwrite
                // the record's key with an old one.
                if (!EsClaveNoRecordada(c))
                    fila(QStringLiteral("Text"), DataFieldOf(c), TextoDeControl(c));
            } else if (auto* ch = qobject_cast<QCheckBox*>(c)) {
                fila(QStringLiteral("Value"), arreglo ? indice : DataFieldOf(c), QString::number(ValorCheck(ch->checkState())));
            } else if (auto* op = qobject_cast<QRadioButton*>(c)) {
                // A radio button outside an array repeats its own name as the data field.
                fila(QStringLiteral("Value"), arreglo ? indice : nombre, TextoBooleano(op->isChecked()));
            } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
                // The index is -1 when nothing is selected; the restore applies only indexes above
                // 0.
                fila(QStringLiteral("ListIndex"), DataFieldOf(c), QString::number(cb->currentIndex()));
            } else if (auto* lw = qobject_cast<QListWidget*>(c)) {
                // Each item gives two rows, its text and then its selection, and the items are
                // told apart only by their order.
                if (GuardaListas)
                    for (int i = 0; i < lw->count(); ++i) {
                        fila(QStringLiteral("List"), DataFieldOf(c), lw->item(i)->text());
                        fila(QStringLiteral("Selected"), DataFieldOf(c), TextoBooleano(lw->item(i)->isSelected()));
                    }
            } else if (auto* tv = qobject_cast<QTreeView*>(c); tv && tipo == QLatin1String("ListView")) {
                QHeaderView* h = tv->header();
                const int n = tv->model() ? tv->model()->columnCount() : 0;
                // Columns are walked by logical index, so dragging a header does not change the
                // order of these rows.
                for (int i = 0; i < n; ++i)
                    fila(QStringLiteral("ColWidth"), TituloColumna(tv, i), QString::number(PixelesATwips(h->sectionSize(i))));
                // The position is where the column is seen, counted from 1: a column dragged to
                // third place has visual index 2 and is saved as "3".
                for (int i = 0; i < n; ++i)
                    fila(QStringLiteral("ColPosition"), TituloColumna(tv, i), QString::number(h->visualIndex(i) + 1));
            } else if (auto* de = qobject_cast<QDateEdit*>(c)) {
                // ISO form, yyyy-MM-dd, does not depend on the regional settings of the machine
                // that saves it.
                fila(QStringLiteral("Value"), DataFieldOf(c), de->date().toString(Qt::ISODate));
            } else if (auto* sp = qobject_cast<QSpinBox*>(c)) {
                fila(QStringLiteral("Value"), DataFieldOf(c), QString::number(sp->value()));
            } else if (auto* dsp = qobject_cast<QDoubleSpinBox*>(c)) {
                // Written with the box's own number of decimals and a point as separator: 1.5 in a
                // box with two decimals is saved as "1.50".
                fila(QStringLiteral("Value"), DataFieldOf(c), QString::number(dsp->value(), 'f', dsp->decimals()));
            }
        } catch (...) {
        }
    }
    // The form has no control type of its own here, so its name fills both the type and the name;
    // the restore looks these rows up the same way.
    if (OtrosParametros.isEmpty()) {
        const QString n = NombreFormulario(Formulario);
        const auto fila = [&](const char* prop, int twips) {
            filas.push_back({n, n, QString::fromLatin1(prop), QString(), QString::number(twips)});
        };
        fila("Top", PixelesATwips(Formulario->y()));
        fila("Left", PixelesATwips(Formulario->x()));
        fila("Width", PixelesATwips(Formulario->width()));
        fila("Height", PixelesATwips(Formulario->height()));
    }
    return filas;
}

// Builds the save as text without running it: the delete first, then the inserts. The delete is
// there even when no row follows, so saving a form that gives no rows clears its old state. A null
// form gives an empty list.
QStringList SentenciasGuardado(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName,
                               bool GuardaListas)
{
    QStringList sentencias;
    if (!Formulario)
        return sentencias;
    const QString clave = ClaveFormulario(Formulario, OtrosParametros);
    const QString usuario = UsuarioEstado(OtrosParametros);
    QString borrado = QStringLiteral("DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ") + Lit(clave)
                      + QStringLiteral(" AND USUARIO = ") + Lit(usuario);
    // With a name given, the delete is narrowed to that name and the rest of the saved state
    // stays.
    if (!OnlyObjectName.isEmpty())
        borrado += QStringLiteral(" AND NOMBRE = ") + Lit(Corta(OnlyObjectName, 50));
    sentencias << borrado;

    const QString cabecera =
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES ");
    QStringList tuplas;
    // Closes the current batch. It does nothing when the batch is empty, so a row count that is an
    // exact multiple of the batch size does not end in an insert without values.
    const auto envia = [&] {
        if (!tuplas.isEmpty())
            sentencias << cabecera + tuplas.join(QLatin1Char(','));
        tuplas.clear();
    };
    for (const FilaEstado& f : FilasFormulario(Formulario, OtrosParametros, GuardaListas)) {
        if (!OnlyObjectName.isEmpty() && !Igual(OnlyObjectName, f.TipoObjeto) && !Igual(OnlyObjectName, f.Nombre))
            continue;
        // Type, name, property and data field are cut to 50 characters; the value goes in whole.
        tuplas << QLatin1Char('(') + Lit(clave) + QLatin1Char(',') + Lit(usuario) + QLatin1Char(',')
                      + Lit(Corta(f.TipoObjeto, 50)) + QLatin1Char(',') + Lit(Corta(f.Nombre, 50)) + QLatin1Char(',')
                      + Lit(Corta(f.Propiedad, 50)) + QLatin1Char(',') + Lit(Corta(f.DataField, 50)) + QLatin1Char(',')
                      + Lit(f.Valor) + QLatin1Char(')');
        // With batches of 500, 1200 rows become inserts of 500, 500 and 200. SQL Server accepts at
        // most 1000 rows in one VALUES list.
        if (tuplas.size() == FilasPorInsert)
            envia();
    }
    envia();
    return sentencias;
}

// Saves in place of the earlier state. Failures are not reported to the caller: a closed
// connection or a failed statement simply ends the save.
void GuardaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName,
                            bool GuardaListas)
{
    if (!Formulario)
        return;
    QStringList sentencias;
    // The statements are built before anything is sent. If building them throws, the list stays
    // empty and the old state is not deleted.
    SinErrores([&] { sentencias = SentenciasGuardado(Formulario, OtrosParametros, OnlyObjectName, GuardaListas); });
    // The rows replaced and the rows written in one transaction: a state (a template) saved again
    // is either the new one or the one it had, never half of each.
    DB_Dll& db = ModGlobal::gDB();
    DbProvider* cnn = db.gCnn.get();
    if (sentencias.isEmpty() || !cnn || !cnn->isOpen())
        return;
    // When the caller already has a transaction open, the statements join it, and committing or
    // rolling back is left to the caller.
    const bool propia = !cnn->inTransaction();
    try {
        if (propia)
            cnn->beginTransaction();
        for (const QString& s : sentencias) {
            db.EjecutaConsultaSQL(s);
            // A failed statement is noticed through this flag. Turning it into a throw keeps the
            // remaining statements from being sent and leads to the rollback.
            if (db.FalloUltimaSentencia)
                throw db.UltimoError;
        }
        if (propia)
            cnn->commitTransaction();
    } catch (const ProgramError&) {
        if (propia)
            SinErrores([&] {
                // Asked again because the error may already have ended the transaction; SinErrores
                // covers a rollback that fails in turn.
                if (cnn->inTransaction())
                    cnn->rollbackTransaction();
            });
    }
}

// The restore reads these columns by position, so their order here is part of the contract.
// Sorting by ID, which the inserts do not supply, returns repeated rows such as grid widths in the
// order they were stored.
QString SentenciaLectura(const QWidget* Formulario, const QString& OtrosParametros)
{
    return QStringLiteral("SELECT TIPOOBJETO, NOMBRE, DATAFIELD, PROPIEDAD, VALOR FROM TA_CONFIG_FORM with(nolock) "
                          "WHERE FORMULARIO = ")
           + Lit(ClaveFormulario(Formulario, OtrosParametros)) + QStringLiteral(" AND USUARIO = ")
           + Lit(UsuarioEstado(OtrosParametros)) + QStringLiteral(" ORDER BY ID");
}

// Puts the saved state back. An error in one control is logged and the walk goes on; an error
// outside the controls is logged and ends the restore, leaving what was already applied. Controls
// without a saved row keep what they show.
void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName)
{
    if (!Formulario)
        return;
    const QString nombreForm = NombreFormulario(Formulario);
    // Consultas counts lookups in the hash and not statements sent to the database; Valores counts
    // the lookups that found something.
    int controles = 0, consultas = 0, valores = 0, errores = 0, filasLeidas = 0;
    // Captures by reference, so each call gives the counts at that moment, also from the error
    // handler.
    const auto contadores = [&] {
        return QStringLiteral(" Controles=%1 Consultas=%2 Valores=%3 Errores=%4 FilasPrecargadas=%5")
            .arg(controles).arg(consultas).arg(valores).arg(errores).arg(filasLeidas);
    };
    LogRendimiento(QStringLiteral("RecuperaUltimosValoresDB inicio"),
                   QStringLiteral("Form=") + nombreForm + QStringLiteral(" OtrosParametros=") + OtrosParametros
                       + QStringLiteral(" OnlyObjectName=") + OnlyObjectName);
    try {
        PreparaRecuperacionValores(Formulario, OtrosParametros);
        LogRendimiento(QStringLiteral("RecuperaUltimosValoresDB despues RecuperaColorDB"), QStringLiteral("Form=") + nombreForm);

        // One read serves every control.
        QHash<QString, QStringList> mapa;
        {
            // The recordset is closed before the first control is changed, so signals fired by the
            // setters do not run while it is open.
            RecordsetPtr rs;
            DB_Dll& db = ModGlobal::gDB();
            db.AbrirRecordset(SentenciaLectura(Formulario, OtrosParametros), rs, nullptr, 0, 1, -1, true);
            if (rs && rs->isOpen()) {
                for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                    ++filasLeidas;
                    const auto texto = [&](int i) {
                        const QVariant v = rs->value(i);
                        return v.isNull() ? QString() : v.toString();
                    };
                    // Rows with the same key pile up in reading order. That is how the widths of a
                    // grid become one list with an entry per column.
                    mapa[ClaveRestauracion(texto(0), texto(1), texto(2), texto(3))].push_back(texto(4));
                }
            }
            db.CierraRecordset(rs);
        }
        // Looks one value up and returns the first one stored, filling the optional list with all
        // of them. No result means there was no row, which differs from a row holding empty text:
        // the latter is applied.
        const auto busca = [&](const QString& tipo, const QString& nombre, const QString& df, const char* prop,
                               QStringList* lista = nullptr) -> std::optional<QString> {
            ++consultas;
            const auto it = mapa.constFind(ClaveRestauracion(tipo, nombre, df, QString::fromLatin1(prop)));
            if (it == mapa.cend() || it->isEmpty())
                return std::nullopt;
            ++valores;
            if (lista)
                *lista = *it;
            return it->first();
        };

        for (QWidget* c : FormControls(Formulario)) {
            // Counted before the name filter, so the log shows the controls walked and not only
            // those restored.
            ++controles;
            const QString nombre = NombreControl(c);
            if (!OnlyObjectName.isEmpty() && !Igual(OnlyObjectName, nombre))
                continue;
            const QString tipo = TipoEstado(c);
            const bool arreglo = EsElementoArreglo(c);
            const QString indice = QString::number(ControlIndex(c));
            // Holds the property being worked on, so that the handler below can name it when a
            // setter throws.
            QString propiedad;
            try {
                if (auto* g = Grilla(c)) {
                    propiedad = QStringLiteral("PageSize");
                    if (auto v = busca(tipo, nombre, QString(), "PageSize"))
                        g->SetEstadoPagesize(v->trimmed());
                    propiedad = QStringLiteral("CamposSel");
                    if (auto v = busca(tipo, nombre, QString(), "CamposSel"))
                        g->SetEstadoCamposSel(v->trimmed());
                    propiedad = QStringLiteral("ColWidth");
                    QStringList anchos;
                    if (busca(tipo, nombre, QString(), "ColWidth", &anchos)) {
                        int ultima = -1;
                        // Saved widths go by position, the first to column 0, and stop at the
                        // shorter of the two counts. The column count is asked again on each pass
                        // because processEvents lets other code run, and that may change the grid.
                        for (int k = 0; k < anchos.size() && k < g->EstadoCols(); ++k) {
                            QCoreApplication::processEvents();
                            g->SetEstadoColWidth(k, int(Rt::Val(anchos[k])));
                            ultima = k;
                        }
                        // The last inner column always ends at width 0.
                        if (ultima >= 0)
                            g->SetEstadoColWidth(ultima, 0);
                    }
                    propiedad = QStringLiteral("Orden");
                    // A plain save writes no such row, so the grid then keeps the sort it has.
                    if (auto v = busca(tipo, nombre, QString(), "Orden"))
                        g->SetEstadoOrden(v->trimmed());
                } else if (tipo == QLatin1String("TextBox")) {
                    propiedad = QStringLiteral("Text");
                    if (auto v = busca(tipo, nombre, DataFieldOf(c), "Text"))
                        PonTexto(c, v->trimmed());
                } else if (auto* ch = qobject_cast<QCheckBox*>(c)) {
                    propiedad = QStringLiteral("Value");
                    if (auto v = busca(tipo, nombre, arreglo ? indice : DataFieldOf(c), "Value"))
                        ch->setCheckState(EstadoCheck(int(Rt::Val(*v))));
                } else if (auto* op = qobject_cast<QRadioButton*>(c)) {
                    propiedad = QStringLiteral("Value");
                    // In an exclusive group Qt does not let the checked button be unchecked
                    // directly; the button saved as True takes the check and clears the other one.
                    if (auto v = busca(tipo, nombre, arreglo ? indice : nombre, "Value"))
                        op->setChecked(LeeBooleano(*v));
                } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
                    // The template chooser keeps what it shows.
                    if (!Igual(nombre, QStringLiteral("CboPlantilla"))) {
                        propiedad = QStringLiteral("ListIndex");
                        if (auto v = busca(tipo, nombre, DataFieldOf(c), "ListIndex")) {
                            const int i = int(Rt::Val(*v));
                            // A saved 0 or -1 leaves the combo as it stands.
                            if (i > 0) {
                                // The list may be shorter than when the state was saved. The throw
                                // ends in this control's handler, so the index is logged as an
                                // error and the next control goes on.
                                if (i >= cb->count())
                                    throw ProgramError(380, QStringLiteral("Valor de propiedad no válido"), nombre);
                                cb->setCurrentIndex(i);
                            }
                        }
                    }
                } else if (auto* tv = qobject_cast<QTreeView*>(c); tv && tipo == QLatin1String("ListView")) {
                    if (!TieneCasillas(tv) && tv->model()) {
                        QHeaderView* h = tv->header();
                        const int n = tv->model()->columnCount();
                        propiedad = QStringLiteral("ColWidth");
                        // A column whose caption has no saved row keeps its width.
                        for (int i = 0; i < n; ++i)
                            if (auto v = busca(tipo, nombre, TituloColumna(tv, i), "ColWidth"))
                                h->resizeSection(i, TwipsAPixeles(int(Rt::Val(*v))));
                        propiedad = QStringLiteral("ColPosition");
                        for (int i = 0; i < n; ++i)
                            if (auto v = busca(tipo, nombre, TituloColumna(tv, i), "ColPosition")) {
                                // Saved positions start at 1 and moveSection counts from 0, so "3"
                                // becomes 2. Positions beyond the present columns are dropped. The
                                // current visual index is read at each step because earlier moves
                                // have shifted the sections.
                                const int destino = int(Rt::Val(*v)) - 1;
                                if (destino >= 0 && destino < n)
                                    h->moveSection(h->visualIndex(i), destino);
                            }
                    }
                } else if (auto* de = qobject_cast<QDateEdit*>(c)) {
                    propiedad = QStringLiteral("Value");
                    if (auto v = busca(tipo, nombre, DataFieldOf(c), "Value")) {
                        QDateTime dt;
                        // Text that does not parse as a date leaves the control as it is.
                        if (Rt::TryParseDate(v->trimmed(), &dt))
                            de->setDate(dt.date());
                    }
                } else if (auto* sp = qobject_cast<QSpinBox*>(c)) {
                    propiedad = QStringLiteral("Value");
                    // Qt brings a number outside the box's range to the nearest limit.
                    if (auto v = busca(tipo, nombre, DataFieldOf(c), "Value"))
                        sp->setValue(int(Rt::Val(*v)));
                } else if (auto* dsp = qobject_cast<QDoubleSpinBox*>(c)) {
                    propiedad = QStringLiteral("Value");
                    if (auto v = busca(tipo, nombre, DataFieldOf(c), "Value"))
                        dsp->setValue(Rt::Val(*v));
                }
            } catch (...) {
                // Any exception type is turned into a ProgramError so that the log has a number
                // and a description.
                ++errores;
                const ProgramError pe = ToProgramError(std::current_exception(), nombre);
                LogRendimiento(QStringLiteral("RecuperaUltimosValoresDB error control"),
                               QStringLiteral("Err=%1 %2 Control=%3 Propiedad=%4")
                                   .arg(pe.number()).arg(pe.description(), nombre, propiedad));
            }
        }

        // The window's place and size come with the plain state only.
        if (OtrosParametros.isEmpty()) {
            // The throw skips the placing and reaches the outer handler, so the log closes with
            // "error final" instead of "fin". The controls restored above keep their values.
            if (Formulario->isMaximized() || Formulario->isMinimized() || Formulario->isFullScreen())
                throw ProgramError(384, QStringLiteral("No se puede modificar un formulario maximizado o minimizado"),
                                   nombreForm);
            // The present geometry is the starting value, so a missing row leaves that measure as
            // it was.
            int izq = PixelesATwips(Formulario->x()), arriba = PixelesATwips(Formulario->y());
            int ancho = PixelesATwips(Formulario->width()), alto = PixelesATwips(Formulario->height());
            const auto numero = [&](const char* prop, int& destino) {
                if (auto v = busca(nombreForm, nombreForm, QString(), prop))
                    destino = int(Rt::Val(*v));
            };
            numero("Top", arriba);
            numero("Left", izq);
            if (!BordeFijo(Formulario)) {
                numero("Width", ancho);
                numero("Height", alto);
            }
            // Back onto the screen and to a usable size.
            QScreen* s = Formulario->screen() ? Formulario->screen() : QGuiApplication::primaryScreen();
            // Compared in twips: a screen of 1920 by 1080 pixels gives 28800 by 16200. Without a
            // screen the limit is so large that it hardly restricts anything.
            const QSize pantalla = s ? s->geometry().size() * TwipsPorPixel : QSize(1 << 20, 1 << 20);
            // A window saved beyond the edge goes back to the start: on that screen a left of
            // 30000 becomes 0, as does a negative one.
            if (izq < 0 || izq > pantalla.width())
                izq = 0;
            if (arriba < 0 || arriba > pantalla.height())
                arriba = 0;
            // The upper limit comes before the lower one, so the minimum wins on a very narrow
            // screen. 3500 twips are about 233 pixels. The height has only the minimum.
            if (ancho > pantalla.width())
                ancho = pantalla.width();
            if (ancho < 3500)
                ancho = 3500;
            if (alto < 3500)
                alto = 3500;
            // x and y include the window frame while width and height do not, and move and resize
            // follow the same convention, so saving and restoring does not make the window creep.
            Formulario->move(TwipsAPixeles(izq), TwipsAPixeles(arriba));
            Formulario->resize(TwipsAPixeles(ancho), TwipsAPixeles(alto));
        }
        LogRendimiento(QStringLiteral("RecuperaUltimosValoresDB fin"), QStringLiteral("Form=") + nombreForm + contadores());
    } catch (...) {
        const ProgramError pe = ToProgramError(std::current_exception(), nombreForm);
        LogRendimiento(QStringLiteral("RecuperaUltimosValoresDB error final"),
                       QStringLiteral("Err=%1 %2 Form=%3").arg(pe.number()).arg(pe.description(), nombreForm)
                           + contadores());
    }
}

// ---- templates ---------------------------------------------------------------------------------

QComboBox* CboPlantilla(QWidget* Formulario)
{
    // Without a form or a chooser the result is null, and the template functions below then return
    // without doing anything.
    if (!Formulario)
        return nullptr;
    for (QWidget* w : FormControls(Formulario))
        if (auto* c = qobject_cast<QComboBox*>(w); c && Igual(NombreControl(c), QStringLiteral("CboPlantilla")))
            return c;
    return nullptr;
}

namespace {
// setEditText has no effect on a combo that is not editable, hence the switch before it.
void PonTextoCombo(QComboBox* c, const QString& t)
{
    // The chooser takes typed names.
    if (!c->isEditable())
        c->setEditable(true);
    c->setEditText(t);
}
} // namespace

// Refills the chooser with the names saved under the context and leaves "General" as its text.
// Whatever was typed before is lost, so a caller that needs the name must read it first.
void CargaPlantillas(const QString& Contexto, QWidget* Formulario)
{
    QComboBox* cbo = CboPlantilla(Formulario);
    if (!cbo)
        return;
    const QString marca = QLatin1Char('@') + Contexto + QLatin1Char('@');
    SinErrores([&] { cbo->clear(); });
    int leidas = 0;
    SinErrores([&] {
        RecordsetPtr rs;
        DB_Dll& db = ModGlobal::gDB();
        db.AbrirRecordset(QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM with(nolock) WHERE FORMULARIO LIKE ")
                              + Lit(QLatin1Char('%') + marca + QLatin1Char('%'))
                              + QStringLiteral(" GROUP BY FORMULARIO"),
                          rs, nullptr, 0, 1, -1, true);
        if (rs && rs->isOpen())
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
                const QString clave = rs->value(0).toString().trimmed();
                // The name is what follows the mark: in "FrmX@Ventas@General" the mark "@Ventas@"
                // starts at 4 and is 8 long, so the cut at 12 gives "General". LIKE treats "_" and
                // "%" in the context as wildcards and can return keys without the exact mark;
                // those are skipped.
                const int p = clave.indexOf(marca, 0, Qt::CaseInsensitive);
                if (p < 0)
                    continue;
                ++leidas;
                cbo->addItem(clave.mid(p + marca.size()));
            }
        db.CierraRecordset(rs);
    });
    SinErrores([&] {
        // The entry is added only when no template was read, so the list is not left empty.
        if (leidas == 0 && cbo->count() == 0)
            cbo->addItem(QStringLiteral("General"));
        PonTextoCombo(cbo, QStringLiteral("General"));
    });
}

void GuardaPlantilla(const QString& Contexto, QWidget* Formulario)
{
    QComboBox* cbo = CboPlantilla(Formulario);
    if (!cbo)
        return;
    // Read before the save because the reload further down replaces the text with "General".
    const QString nombre = cbo->currentText();
    SinErrores([&] {
        // List contents are not part of a template, and the empty object name saves the whole
        // form.
        GuardaUltimosValoresDB(Formulario, QLatin1Char('@') + Contexto + QLatin1Char('@') + nombre, QString(), false);
    });
    SinErrores([&] { CargaPlantillas(Contexto, Formulario); });
    // Puts the saved name back over the "General" left by the reload.
    SinErrores([&] { PonTextoCombo(cbo, nombre); });
}

// Restores the form from the template whose name the chooser shows. The name goes in untrimmed, as
// GuardaPlantilla writes it, so both arrive at the same key.
void AplicaPlantilla(const QString& Contexto, QWidget* Formulario)
{
    QComboBox* cbo = CboPlantilla(Formulario);
    if (!cbo)
        return;
    SinErrores([&] {
        RecuperaUltimosValoresDB(Formulario, QLatin1Char('@') + Contexto + QLatin1Char('@') + cbo->currentText(),
                                 QString());
    });
}

// Deletes by key alone, with no condition on the user. For the name " Norte" the keys
// "FrmX@Zona@Norte" and "FrmX@Zona@ Norte" differ, so both are listed. A blank at the end makes no
// difference after trimming, and one key is enough.
QString SentenciaBorradoPlantilla(const QString& ClaveRecortada, const QString& ClaveTalCual)
{
    QString sql = QStringLiteral("DELETE FROM TA_CONFIG_FORM WHERE FORMULARIO = ") + Lit(ClaveRecortada);
    if (ClaveTalCual.trimmed() != ClaveRecortada.trimmed())
        sql += QStringLiteral(" OR FORMULARIO = ") + Lit(ClaveTalCual);
    return sql;
}

void BorraPlantilla(const QString& Contexto, QWidget* Formulario)
{
    QComboBox* cbo = CboPlantilla(Formulario);
    if (!cbo)
        return;
    SinErrores([&] {
        // The rows go by the trimmed name; a template saved with blanks before its name is found
        // by the name as shown, so both keys are deleted. Cut as the save cuts them.
        const QString marca = QLatin1Char('@') + Contexto + QLatin1Char('@');
        const QString recortada = ClaveFormulario(Formulario, marca + cbo->currentText().trimmed());
        const QString tal = ClaveFormulario(Formulario, marca + cbo->currentText());
        ModGlobal::gDB().EjecutaConsultaSQL(SentenciaBorradoPlantilla(recortada, tal));
    });
    // Runs even when the delete fails, so the chooser shows what the table still holds.
    SinErrores([&] { CargaPlantillas(Contexto, Formulario); });
}

} // namespace ModConfigForm
