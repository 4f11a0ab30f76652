#include "ExtForm.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDockWidget>
#include <QKeyEvent>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeView>

#include <memory>

#include "DB_Dll.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "Recordset.h"

QString DataFieldOf(const QWidget* w) { return w ? w->property(ControlProp::DataField).toString() : QString(); }
void SetDataField(QWidget* w, const QString& dataField) { w->setProperty(ControlProp::DataField, dataField); }
QString TagOf(const QWidget* w) { return w ? w->property(ControlProp::Tag).toString() : QString(); }
void SetTag(QWidget* w, const QString& tag) { w->setProperty(ControlProp::Tag, tag); }

int ControlIndex(const QWidget* w)
{
    if (!w)
        return -1;
    const QVariant v = w->property(ControlProp::Index);
    bool ok = false;
    const int i = v.toInt(&ok);
    return v.isValid() && ok ? i : -1;
}

bool EsElementoArreglo(const QWidget* w) { return ControlIndex(w) >= 0; }

QWidget* AgregaAlArreglo(ControlArray& arr, QWidget* w, const QString& nombre, const QString& dataField)
{
    w->setObjectName(nombre);
    w->setProperty(ControlProp::Index, int(arr.size()));
    if (!dataField.isNull())
        SetDataField(w, dataField);
    arr.push_back(w);
    return w;
}

QString NombreFormulario(const QWidget* form)
{
    if (!form)
        return QString();
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

QString NombreControl(const QWidget* w) { return w ? w->objectName() : QString(); }

namespace {

// Classes whose children are controls of the form in their own right.
bool EsContenedor(const QWidget* w)
{
    const char* cls = w->metaObject()->className();
    static const char* const contenedores[] = {"QWidget", "QFrame", "QGroupBox", "QTabWidget", "QStackedWidget",
                                               "QScrollArea", "QSplitter", "QDockWidget", "QToolBox",
                                               "QMainWindow", "QDialog"};
    for (const char* c : contenedores)
        if (qstrcmp(cls, c) == 0)
            return true;
    return false;
}

void Recorre(QWidget* parent, QWidgetList& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // Qt's own parts (a tab widget's stack, a scroll area's viewport) are passed through,
        // never listed.
        if (w->objectName().startsWith(QLatin1String("qt_"))) {
            if (qobject_cast<QStackedWidget*>(w) || w->objectName() == QLatin1String("qt_scrollarea_viewport"))
                Recorre(w, out);
            continue;
        }
        out.push_back(w);
        if (EsContenedor(w))
            Recorre(w, out);
        else if (auto* sa = qobject_cast<QScrollArea*>(w); sa && sa->widget())
            Recorre(sa->widget(), out);
    }
}

} // namespace

QWidgetList FormControls(QWidget* form)
{
    QWidgetList out;
    if (form)
        Recorre(form, out);
    return out;
}

QString TipoControl(const QWidget* w)
{
    if (!w)
        return QString();
    // A class of ours built on a plain widget (the grid, the toolbar, the code search) is a user
    // control known by its own name; one that only specialises a standard control is that control.
    const QMetaObject* mo = w->metaObject();
    const auto esDeQt = [](const char* n) { return n[0] == 'Q' && n[1] >= 'A' && n[1] <= 'Z'; };
    if (!esDeQt(mo->className())) {
        const QMetaObject* base = mo;
        while (base && !esDeQt(base->className()))
            base = base->superClass();
        if (base && (qstrcmp(base->className(), "QWidget") == 0 || qstrcmp(base->className(), "QFrame") == 0))
            return QString::fromLatin1(mo->className());
    }
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox*>(w))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(w))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QComboBox*>(w))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const QDateEdit*>(w))
        return QStringLiteral("DTPicker");
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return QStringLiteral("SpinBox");
    if (qobject_cast<const QTableView*>(w))
        return QStringLiteral("MSFlexGrid");
    if (qobject_cast<const QTreeView*>(w))
        return QStringLiteral("ListView");
    if (qobject_cast<const QListView*>(w))
        return QStringLiteral("ListBox");
    if (qobject_cast<const QPushButton*>(w))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QLabel*>(w))
        return QStringLiteral("Label");
    if (qobject_cast<const QTabWidget*>(w))
        return QStringLiteral("SSTab");
    if (qobject_cast<const QGroupBox*>(w))
        return QStringLiteral("Frame");
    return QString::fromLatin1(mo->className());
}

// ---------------------------------------------------------------------------------------------

int ExtForm::IndiceCampo(const QString& dataField, const ControlArray& controls) const
{
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i] && DataFieldOf(controls[i]).compare(dataField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ExtForm::EsTeclaAceptar(int& keyCode) const
{
    return keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter || keyCode == 13;
}

void ExtForm::PasaFoco(int keyCode, QWidget* desde) const
{
    int k = keyCode;
    if (!EsTeclaAceptar(k))
        return;
    QWidget* inicio = desde ? desde : QApplication::focusWidget();
    if (!inicio)
        return;
    QWidget* ventana = inicio->window();
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain()) {
        if (w->window() != ventana || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !w->isVisibleTo(ventana))
            continue;
        // The parts of a composite control take the focus through the control itself.
        if (w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

void ExtForm::FiltraTecla(QLineEdit* txt, int& keyAscii) const
{
    if (!txt || keyAscii < 32)
        return;
    if (!txt->property("SoloNumeros").toBool())
        return;
    // A field that takes a formula: each of its numbers has its own mark, and its operators pass.
    if (txt->property("AdmiteFormula").toBool()) {
        if (keyAscii == '.' || keyAscii == ',')
            MarcaDecimal(txt, keyAscii, true);
        else if (!(keyAscii >= '0' && keyAscii <= '9') && !QStringLiteral("+-*/\\^%() ").contains(QChar(keyAscii)))
            keyAscii = 0; // the arithmetic a formula holds: no letter belongs to it
        return;
    }
    if (keyAscii == '.' || keyAscii == ',')
        MarcaDecimal(txt, keyAscii);
    else if (!(keyAscii >= '0' && keyAscii <= '9') && keyAscii != '-' &&
             !(keyAscii == '%' && txt->property("AdmitePorcentaje").toBool()))
        keyAscii = 0;
}

namespace {

// The key filter HazCampoNumerico installs: each printable key through FiltraTecla, the key it
// gives typed in its place.
class FiltroCampoNumerico : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* txt = qobject_cast<QLineEdit*>(o);
        if (!txt || e->type() != QEvent::KeyPress || txt->isReadOnly())
            return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (t.size() != 1 || t.at(0).unicode() < 32 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const int tecla = t.at(0).unicode();
        int ascii = tecla;
        gExtForm().FiltraTecla(txt, ascii);
        if (ascii == tecla)
            return false;
        if (ascii != 0)
            txt->insert(QString(QChar(ascii)));
        return true;
    }
};

} // namespace

void ExtForm::HazCampoNumerico(QLineEdit* txt, bool porcentaje) const
{
    if (!txt || txt->property("FiltroNumerico").toBool())
        return;
    txt->setProperty("SoloNumeros", true);
    txt->setProperty("AdmitePorcentaje", porcentaje);
    txt->setProperty("FiltroNumerico", true);
    txt->installEventFilter(new FiltroCampoNumerico(txt));
}

void ExtForm::MarcaDecimal(QLineEdit* txt, int& keyAscii, bool EnFormula) const
{
    if (!txt || (keyAscii != '.' && keyAscii != ','))
        return;
    // The selected text is replaced by the key: a mark there does not count.
    QString queda = txt->text();
    int cursor = txt->cursorPosition();
    if (txt->hasSelectedText()) {
        cursor = txt->selectionStart();
        queda.remove(cursor, txt->selectedText().size());
    }
    // In a formula the rule holds for the number the caret stands in: its digits and marks.
    qsizetype inicio = 0, fin = queda.size();
    if (EnFormula) {
        const auto deNumero = [](QChar c) { return (c.isDigit() && c.unicode() < 128) || c == u'.' || c == u','; };
        inicio = fin = cursor;
        while (inicio > 0 && deNumero(queda[inicio - 1])) --inicio;
        while (fin < queda.size() && deNumero(queda[fin])) ++fin;
    }
    QString numero = queda.mid(inicio, fin - inicio);
    int enNumero = cursor - int(inicio);
    const QString antes = numero;
    const QChar marca = ModFormato::MarcaTecleada(numero, enNumero);
    if (numero != antes) {
        // The grouped form typed: the field shows it plain, the key then types the decimal mark.
        queda.replace(inicio, fin - inicio, numero);
        txt->setText(queda);
        txt->setCursorPosition(int(inicio) + enNumero);
    }
    keyAscii = marca.unicode();
}

QString ExtForm::CaracterDecimal() const
{
    // The workstation's locale as every amount on screen is written in (the default locale).
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QStringLiteral(".") : d;
}

void ExtForm::LimpiaFormulario(QWidget* form, int) const
{
    for (QWidget* w : FormControls(form)) {
        if (auto* t = qobject_cast<QLineEdit*>(w))
            t->clear();
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            te->clear();
        else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
            pt->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(-1);
            if (c->isEditable())
                c->clearEditText();
        } else if (auto* ch = qobject_cast<QCheckBox*>(w))
            ch->setCheckState(Qt::Unchecked);
        else if (auto* sp = qobject_cast<QSpinBox*>(w))
            sp->setValue(sp->minimum());
        else if (auto* dsp = qobject_cast<QDoubleSpinBox*>(w))
            dsp->setValue(dsp->minimum());
    }
}

void ExtForm::InicializaControles(ControlArray& controls, const QString& tabla, const QString&)
{
    QList<ColumnInfo> columnas;
    try {
        DB_Dll& db = ModGlobal::gDB();
        if (db.gCnn && db.gCnn->isOpen())
            columnas = db.gCnn->columns(tabla);
    } catch (...) {
        columnas.clear();
    }
    for (QWidget* w : controls) {
        if (!w)
            continue;
        w->setProperty(ControlProp::Tabla, tabla);
        const QString campo = DataFieldOf(w);
        for (const ColumnInfo& c : columnas) {
            if (campo.isEmpty() || c.name.compare(campo, Qt::CaseInsensitive) != 0)
                continue;
            w->setProperty("SoloNumeros", c.isNumeric() || c.isMoney());
            if (auto* t = qobject_cast<QLineEdit*>(w); t && c.isText() && c.size > 0)
                t->setMaxLength(c.size);
            break;
        }
    }
}

namespace {
QString TextoDeValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        return s.replace(QLatin1Char('.'), gExtForm().CaracterDecimal());
    }
    default:
        return v.toString();
    }
}
} // namespace

void ExtForm::CargaControles(ControlArray& controls, Recordset& rs) const
{
    if (rs.eof() || rs.bof())
        return;
    for (QWidget* w : controls) {
        const QString campo = DataFieldOf(w);
        if (!w || campo.isEmpty() || !rs.hasField(campo))
            continue;
        const QVariant v = rs.field(campo);
        if (auto* t = qobject_cast<QLineEdit*>(w))
            t->setText(TextoDeValor(v));
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            te->setPlainText(TextoDeValor(v));
        else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
            pt->setPlainText(TextoDeValor(v));
        else if (auto* ch = qobject_cast<QCheckBox*>(w))
            ch->setChecked(!v.isNull() && v.toInt() != 0);
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            const int i = c->findText(TextoDeValor(v));
            if (i >= 0 || !c->isEditable())
                c->setCurrentIndex(i);
            else
                c->setEditText(TextoDeValor(v));
        }
    }
}

void ExtForm::ResaltaControl(QLineEdit* txt, bool resaltar)
{
    // The mark is a tinted background; the colour the style gave the box comes back when it moves on.
    const auto quita = [](QLineEdit* t) {
        if (!t->property("Resaltado").toBool())
            return;
        QPalette p = t->palette();
        p.setColor(QPalette::Base, t->property("BaseSinResaltar").value<QColor>());
        t->setPalette(p);
        t->setProperty("Resaltado", false);
    };
    if (m_resaltado && m_resaltado != txt) {
        quita(m_resaltado);
        m_resaltado.clear();
    }
    if (!txt)
        return;
    if (!resaltar) {
        quita(txt);
        m_resaltado.clear();
        return;
    }
    if (!txt->property("Resaltado").toBool()) {
        txt->setProperty("BaseSinResaltar", txt->palette().color(QPalette::Base));
        QPalette p = txt->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 200));
        txt->setPalette(p);
        txt->setProperty("Resaltado", true);
    }
    txt->selectAll();
    m_resaltado = txt;
}

namespace {
std::unique_ptr<ExtForm>& InstanciaExtForm()
{
    static std::unique_ptr<ExtForm> p;
    return p;
}
} // namespace

ExtForm& gExtForm()
{
    auto& p = InstanciaExtForm();
    if (!p)
        p = std::make_unique<ExtForm>();
    return *p;
}

void LiberaExtForm() { InstanciaExtForm().reset(); }
