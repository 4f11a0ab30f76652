// The sheet as an editor: the in-cell editor and its keys, the rules that open it, the validation
// of a cell or a filter field, the write-back of a cell (directly or through the retail article
// form), the cost correction of a row, the row re-read, the column fill and the purchase-unit panel.
#include "Frm_PlanillaEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <optional>

#include "articles/retail/ArticuloSuper.h"
#include "articles/rules/CostoArticulo.h"
#include "articles/rules/PrecioArticulo.h"
#include "Breves.h"
#include "CfgMasUsadas.h"
#include "CodigoGuardado.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "Eventos.h"
#include "ExtUtil.h"
#include "articles/window/FormularioArticulo.h"
#include "FrmMsgBox.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModBusquedas.h"
#include "ModCodigos.h"
#include "ModConfiguracion.h"
#include "ModFechas.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "Operator.h"
#include "ModSQL.h"
#include "PlanillaEdicion.h"
#include "ProgramError.h"
#include "ReglaFila.h"
#include "ValorNumerico.h"
#include "UtilVek.h"

using namespace PlanillaEdicion;

// Keys and clicks that come while a cell is written, or while a filter field is validated, wait
// for that work and for the move that follows it. The work lets events through now and then (the
// data layer keeps the screen alive during its statements), and a key delivered then would land
// in the editor being closed or on the cell being left; a button's release, on a button not yet
// pressed (the press that moved the focus is the one still being handled), so that the click is
// lost. They are held as the window receives them and given again, in order, once the work is
// done: keys to whatever has the focus then, clicks to the window. A key given again may start
// another write: what comes meanwhile waits in the same queue, behind what is still waiting.
class EntradaEnEspera : public QObject {
public:
    // Watching from the window's making on: a filter installed while an event is being filtered
    // would make the filters before it see that event once more.
    explicit EntradaEnEspera(QWidget* ventana) : QObject(ventana), m_ventana(ventana) { qApp->installEventFilter(this); }
    void Retiene() { ++m_escrituras; }
    void Suelta()
    {
        if (m_escrituras > 0) --m_escrituras;
        QTimer::singleShot(0, this, [this] { Reparte(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        const bool tecla = t == QEvent::KeyPress || t == QEvent::KeyRelease;
        const bool boton = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
        if (!tecla && !boton && t != QEvent::ShortcutOverride) return false;
        // Nothing held, nothing waiting; and what is given again goes through.
        if (m_escrituras == 0 && (m_cola.empty() || m_repartiendo)) return false;
        if (t == QEvent::ShortcutOverride) {
            if (!o->isWidgetType() || static_cast<QWidget*>(o)->window() != m_ventana) return false;
            // Taken as the control's key, so that no shortcut runs in the middle of the work.
            e->accept();
            return true;
        }
        // Only what comes through the window, as the keyboard's and the mouse's do: the keys the
        // sheet sends its own controls (the move after the write) go on.
        if (!o->isWindowType() || o != m_ventana->windowHandle()) return false;
        if (tecla) {
            auto* k = static_cast<QKeyEvent*>(e);
            m_cola.push_back(std::make_unique<QKeyEvent>(t, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                                                         quint16(k->count())));
        } else {
            m_cola.push_back(std::unique_ptr<QEvent>(e->clone()));
        }
        return true;
    }

private:
    void Reparte()
    {
        if (m_escrituras > 0 || m_repartiendo) return;
        m_repartiendo = true;
        while (!m_cola.empty() && m_escrituras == 0) {
            const std::unique_ptr<QEvent> ev = std::move(m_cola.front());
            m_cola.pop_front();
            QWidget* w = QApplication::focusWidget();
            if (!w || w->window() != m_ventana) {
                // The focus went to another window (a message): the keys and clicks were not meant for it.
                m_cola.clear();
                break;
            }
            const bool tecla = ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease;
            if (tecla) QCoreApplication::sendEvent(w, ev.get());
            else if (QWindow* v = m_ventana->windowHandle()) QCoreApplication::sendEvent(v, ev.get());
        }
        m_repartiendo = false;
    }

    QWidget* m_ventana;
    std::deque<std::unique_ptr<QEvent>> m_cola;
    int m_escrituras = 0;
    bool m_repartiendo = false;
};

Frm_PlanillaEdt::EntradaRetenida::EntradaRetenida(EntradaEnEspera* e) : m_espera(e)
{
    if (m_espera) m_espera->Retiene();
}

Frm_PlanillaEdt::EntradaRetenida::~EntradaRetenida()
{
    if (m_espera) m_espera->Suelta();
}

namespace {

QString CfgDatos(const QString& clave) { return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS")); }
QString Usuario() { return DB_Dll::SQLValue(ModGlobal::gUsuarioSistema, QStringLiteral("'")); }

// Runs the event handler of an object's events (the panel's quantity field).
class FiltroEventos : public QObject {
public:
    FiltroEventos(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override { return m_f(e); }

private:
    std::function<bool(QEvent*)> m_f;
};

// One statement; its failure leaves the database's own text in `error`.
bool Ejecuta(const QString& sql, QString& error)
{
    DB_Dll& db = ModGlobal::gDB();
    const long n = db.EjecutaConsultaSQL(sql);
    if (n < 0 || db.FalloUltimaSentencia) {
        // In the system's words (the engine's own go to the log).
        error = DescripcionParaOperador(db.UltimoError);
        if (error != db.UltimoError.description().trimmed())
            AppendErrorLogLine(gExtUtil().ArchivoErrores(), QStringLiteral("UpdateaCampo"), db.UltimoError.description(), 0);
        return false;
    }
    return true;
}

} // namespace

// The local writes of one edited cell, in one transaction of the main connection: they land
// together or not at all, and cost one commit. The first write that fails undoes them before
// its message is shown, so that no lock is held while the operator reads it, and the writes
// after it are not sent. Inside a caller's transaction the writes are that transaction's.
class Frm_PlanillaEdt::EscrituraLocal {
public:
    EscrituraLocal()
    {
        DB_Dll& db = ModGlobal::gDB();
        try {
            if (db.gCnn && db.gCnn->isOpen() && !db.gCnn->inTransaction()) {
                db.gCnn->beginTransaction();
                m_propia = true;
            }
        } catch (const ProgramError& e) {
            // Without its transaction (the database in use past the wait) the edit writes nothing:
            // one write outside it could land without the others.
            m_fallida = true;
            if (e.number() != ErrNumber::AlreadyTold) MsgBox(e.description(), MsgBoxStyle::OKOnly, QString());
        }
    }
    ~EscrituraLocal() { Deshace(); }
    EscrituraLocal(const EscrituraLocal&) = delete;
    EscrituraLocal& operator=(const EscrituraLocal&) = delete;

    // One write; false (and the message shown) when it failed or an earlier one did.
    bool Escribe(const QString& sql)
    {
        if (m_fallida) return false;
        QString error;
        if (Ejecuta(sql, error)) return true;
        Falla(error);
        return false;
    }

    void Falla(const QString& error)
    {
        m_fallida = true;
        Deshace();
        if (!error.isEmpty()) MsgBox(error, MsgBoxStyle::OKOnly, QString());
    }

    bool Fallida() const { return m_fallida; }

    // Lands the writes; false when none landed.
    bool Confirma()
    {
        if (m_fallida) return false;
        if (!m_propia) return true;
        DB_Dll& db = ModGlobal::gDB();
        if (!db.gCnn || !db.gCnn->inTransaction()) {
            // Ended by the database itself (a full disk, an I/O error): nothing landed.
            Falla(db.FalloUltimaSentencia ? DescripcionParaOperador(db.UltimoError) : QString());
            return false;
        }
        try {
            m_propia = false;
            db.gCnn->commitTransaction();
            return true;
        } catch (const ProgramError& e) {
            m_propia = true;
            Falla(e.description());
            return false;
        }
    }

private:
    // Rolled back; also when the database ended the transaction itself, so that the connection
    // does not count it as still open.
    void Deshace()
    {
        if (!m_propia) return;
        m_propia = false;
        DB_Dll& db = ModGlobal::gDB();
        try {
            if (db.gCnn && db.gCnn->isOpen()) db.gCnn->rollbackTransaction();
        } catch (const ProgramError&) {
        }
    }

    bool m_propia = false;
    bool m_fallida = false;
};

namespace {

RecordsetPtr LeeArticuloPorId(long id)
{
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ID = ") + QString::number(id), rs);
    return rs;
}

// Open and not past its end: unlike HayFila, a read standing before its first row counts as one with rows.
bool NoAlFinal(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->eof(); }

// The article's row and, in the same read, whether any article keeps a default size (TV_VARIANTES 1).
// "A=x, B=y" of the values a re-price writes.
QString AsignaReprecio(const QHash<QString, Currency>& escritos)
{
    QStringList sets;
    for (auto it = escritos.cbegin(); it != escritos.cend(); ++it)
        sets << it.key() + QStringLiteral("=") + DB_Dll::SQLValue(it.value().toString(), QStringLiteral("@"));
    return sets.join(QStringLiteral(", "));
}

// The current row of `leida` with those columns' values as written.
RecordsetPtr FilaCon(const Recordset& leida, const QList<QPair<QString, QVariant>>& valores)
{
    QVector<QVariant> fila;
    fila.reserve(leida.fieldCount());
    for (int i = 0; i < leida.fieldCount(); ++i) fila << leida.value(i);
    for (const auto& [columna, valor] : valores)
        if (const int i = leida.fieldIndex(columna); i >= 0) fila[i] = valor;
    return std::make_shared<Recordset>(leida.columns(), QVector<QVector<QVariant>>{fila});
}

RecordsetPtr LeeArticuloConVariantes(long id)
{
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT *, CASE WHEN EXISTS (SELECT 1 FROM V_MA_ARTICULOS WHERE ") +
                                        ModCodigos::CondicionTalleDefault() +
                                        QStringLiteral(") THEN 1 ELSE 0 END AS TV_VARIANTES FROM V_MA_ARTICULOS WHERE ID = ") +
                                        QString::number(id),
                                    rs);
    return rs;
}

} // namespace

// ---- events ------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::conectaEdicion()
{
    m_entradaEnEspera = new EntradaEnEspera(this);
    KxDbGrid* k = KxDbGrid1;
    connect(k, &KxDbGrid::MsFlexGridClick, this, [this] { KxDbGrid1_MsFlexGridClick(); });
    connect(k, &KxDbGrid::MsFlexGridEnterCell, this, [this] { KxDbGrid1_MsFlexGridEnterCell(); });
    connect(k, &KxDbGrid::MSFlexGridKeyDown, this, [this](int* c, int* s) { KxDbGrid1_MSFlexGridKeyDown(*c, *s); });
    connect(k, &KxDbGrid::MSFlexGridLeaveCell, this, [this] { KxDbGrid1_MSFlexGridLeaveCell(); });
    connect(k, &KxDbGrid::MsFlexGridDblClick, this, [this] { KxDbGrid1_MsFlexGridDblClick(); });
    connect(k, &KxDbGrid::MsFlexGridGotFocus, this, [this] { KxDbGrid1_MsFlexGridGotFocus(); });
    connect(k, &KxDbGrid::MSFlexGridKeyPress, this, [this](int* a) { KxDbGrid1_MSFlexGridKeyPress(*a); });
    connect(k, &KxDbGrid::MSFlexGridRowColChange, this, [this] { KxDbGrid1_MSFlexGridRowColChange(); });
    connect(k, &KxDbGrid::txtEditGotFocus, this, [this] { KxDbGrid1_txtEditGotFocus(); });
    connect(k, &KxDbGrid::txtEditKeyDown, this, [this](int* c, int* s) { KxDbGrid1_txtEditKeyDown(*c, *s); });
    connect(k, &KxDbGrid::txtEditKeyPress, this, [this](int* a) { KxDbGrid1_txtEditKeyPress(*a); });
    connect(k, &KxDbGrid::txtEditLostFocus, this, [this] { KxDbGrid1_txtEditLostFocus(); });
    txtUdCompra->installEventFilter(new FiltroEventos(txtUdCompra, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        txtUdCompra_KeyDown(UtilVek::VirtualKey(ke->key()), 0);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            int a = 13;
            txtUdCompra_KeyPress(a);
            return true;
        }
        return false;
    }));
}

QString Frm_PlanillaEdt::celdaFila(const QString& titulo) const
{
    const int c = ColId(titulo);
    return c < 0 ? QString() : GrillaPlanilla->TextMatrix(GrillaPlanilla->Row(), c);
}

void Frm_PlanillaEdt::TextPropiedades(QWidget* Texto, int Columna)
{
    if (!Texto || Texto->objectName().trimmed().compare(QLatin1String("TxtEdit1"), Qt::CaseInsensitive) != 0) return;
    const QString titulo = GrillaPlanilla->TextArray(Columna);
    SetDataField(Texto, titulo);
    SetTag(Texto, TagColumna(titulo));
}

void Frm_PlanillaEdt::InicializaGrids()
{
    StepRunner pasos([](const ProgramError& e) {
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("InicializaGrids"));
    });
    pasos.step([&] { GrillaPlanilla->Clear(); })
        .step([&] { GrillaPlanilla->setCols(1); })
        .step([&] { GrillaPlanilla->setRows(2); });
    pasos.run();
}

void Frm_PlanillaEdt::KxDbGrid1_MsFlexGridClick()
{
    CampoActual = EditorCelda;
    TextPropiedades(EditorCelda, GrillaPlanilla->Col());
    if (ChkUdCompra->checkState() != Qt::Unchecked) txtUdCompra->setFocus();
}

void Frm_PlanillaEdt::KxDbGrid1_MsFlexGridEnterCell()
{
    if (ModoBorrador) return;
    CampoActual = EditorCelda;
    TextPropiedades(EditorCelda, GrillaPlanilla->Col());
    UtilVek1->setConsultaEnabled(!TagOf(EditorCelda).isEmpty());
    CmdCompletar->setEnabled(ColumnaEditable(GrillaPlanilla->Col()));
}

void Frm_PlanillaEdt::KxDbGrid1_MSFlexGridKeyDown(int& KeyCode, int /*Shift*/)
{
    m_decimalTeclado = KeyCode == 110;
    RunIgnoringErrors({
        [&] { CampoActual = EditorCelda; },
        [&] { TextPropiedades(EditorCelda, GrillaPlanilla->Col()); },
    });
}

void Frm_PlanillaEdt::KxDbGrid1_MSFlexGridLeaveCell()
{
    if (EditorCelda->isHidden()) return;
    GrillaPlanilla->setText(EditorCelda->text());
    EditorCelda->hide();
}

void Frm_PlanillaEdt::KxDbGrid1_MsFlexGridDblClick()
{
    if (FilaSinArticulo(GrillaPlanilla->Row())) return;
    RunIgnoringErrors({[&] {
        if (ChkUdCompra->checkState() != Qt::Unchecked) {
            txtUdCompra->setFocus();
            return;
        }
        CampoActual = EditorCelda;
        MsflexGridEdt(GrillaPlanilla, EditorCelda, 32);
    }});
}

void Frm_PlanillaEdt::KxDbGrid1_MsFlexGridGotFocus()
{
    if (ModoBorrador) return;
    CampoActual = EditorCelda;
    TextPropiedades(EditorCelda, GrillaPlanilla->Col());
    if (!ColumnaEditable(GrillaPlanilla->Col())) CmdCompletar->setEnabled(false);
    if (TagOf(EditorCelda).isEmpty()) UtilVek1->setConsultaEnabled(false);
    if (!EditorCelda->isHidden()) {
        GrillaPlanilla->setText(TextoCeldaTecleado(GrillaPlanilla->TextMatrix(0, GrillaPlanilla->Col()), EditorCelda->text()));
        EditorCelda->hide();
    }
}

void Frm_PlanillaEdt::KxDbGrid1_MSFlexGridKeyPress(int& KeyAscii)
{
    // As for Enter in the editor: the loop that brought the key has just drawn the windows.
    Eventos::Atendidos();
    // A page that found nothing has one empty row: no cell of it is an article's to edit or open.
    if (FilaSinArticulo(GrillaPlanilla->Row())) return;
    RunIgnoringErrors({[&] {
        if (KeyAscii == 13) {
            CmdPreciosVenta_Click();
            return;
        }
        // Escape on a cell types nothing and opens no editor. The draft sheet edits as the sheet
        // does: the key typed starts the cell's edit, and Enter stages it.
        if (KeyAscii == 27) return;
        if (ChkUdCompra->checkState() != Qt::Unchecked) {
            txtUdCompra->setFocus();
            return;
        }
        CampoActual = EditorCelda;
        // The key typed starts the cell's text, filtered as the editor filters it: a key no number
        // holds opens no editor over a number, and a blank typed there is no text to keep.
        TextPropiedades(EditorCelda, GrillaPlanilla->Col());
        EditorCelda->clear();
        const int tecla = TeclaCelda(EditorCelda, KeyAscii);
        if (tecla == 0 || (tecla == 32 && ReglaDe(DataFieldOf(EditorCelda).trimmed(), NombresClases()) == Regla::Numero)) return;
        MsflexGridEdt(GrillaPlanilla, EditorCelda, tecla, true);
    }});
}

void Frm_PlanillaEdt::KxDbGrid1_txtEditGotFocus()
{
    TextPropiedades(EditorCelda, GrillaPlanilla->Col());
    auto rgb = [](long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
    EditorCelda->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                   .arg(rgb(ModCfgMasUsadas::gColorFondo).name(), rgb(ModCfgMasUsadas::gColorLetra).name()));
    CampoActual = EditorCelda;
}

void Frm_PlanillaEdt::KxDbGrid1_txtEditLostFocus()
{
    EditorCelda->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: #000000;"));
}

void Frm_PlanillaEdt::KxDbGrid1_txtEditKeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) KeyAscii = 0;
    CampoActual = EditorCelda;
    if (GrillaPlanilla->Col() <= 0) return;
    KeyAscii = TeclaCelda(EditorCelda, KeyAscii);
}

int Frm_PlanillaEdt::TeclaCelda(QLineEdit* editor, int KeyAscii) const
{
    if (KeyAscii < 32) return KeyAscii;
    const bool marca = KeyAscii == ',' || KeyAscii == '.';
    if (ReglaDe(DataFieldOf(editor).trimmed(), NombresClases()) != Regla::Numero) {
        // A text column takes the main keyboard's marks as typed ("S.A.", "12,5 kg"); the keypad's
        // decimal key types the decimal mark there too, once in a text.
        if (marca && m_decimalTeclado) {
            KeyAscii = gExtForm().CaracterDecimal().at(0).unicode();
            if (editor->text().trimmed().contains(QChar(KeyAscii))) KeyAscii = 0;
        }
        return KeyAscii;
    }
    // A number: a "." or "," is the decimal mark as it is typed, the way every window takes an
    // amount (the grouped form the sheet shows turns plain as it is typed), and keys no number
    // holds go nowhere.
    if (marca) {
        gExtForm().MarcaDecimal(editor, KeyAscii);
        return KeyAscii;
    }
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-') return KeyAscii;
    return 0;
}

void Frm_PlanillaEdt::KxDbGrid1_txtEditKeyDown(int KeyCode, int /*Shift*/)
{
    m_decimalTeclado = KeyCode == 110;
    CampoActual = EditorCelda;
    if (KeyCode == 27) {
        // Escape cancels the edit: the editor goes, the cell keeps its value, the grid takes the focus.
        EditKeyCode(GrillaPlanilla, EditorCelda, KeyCode, 0);
        return;
    }
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k)) return;
    // The key comes from the event loop, which has just drawn the windows: the edit's statements
    // draw them again only if it outlasts the spacing, and the move to the next cell draws the
    // written row.
    Eventos::Atendidos();
    const EntradaRetenida espera(Completando ? nullptr : m_entradaEnEspera);
    CampoValida(EditorCelda);
    if (ErrorValidacion) {
        // The refused value never stays on screen: the editor shows the stored value again.
        UltimaEscritura = Escritura::Rechazada;
        EditorCelda->setText(GrillaPlanilla->Text());
        EditorCelda->selectAll();
        return;
    }
    UltimaEscritura = UpdateaCampo(EditorCelda);
    if (UltimaEscritura == Escritura::Rechazada || UltimaEscritura == Escritura::Fallida)
        EditorCelda->setText(GrillaPlanilla->Text());
    if (UltimaEscritura == Escritura::Borrador || UltimaEscritura == Escritura::Formulario) {
        // Staged: the cell shows the value as the sheet shows amounts, the editor goes at once.
        GrillaPlanilla->setText(TextoCelda(GrillaPlanilla->TextMatrix(0, GrillaPlanilla->Col()), EditorCelda->text()));
        EditorCelda->hide();
        // The sheet shows what the article's draft holds now, the sale price that followed too,
        // marked as staged: the next cell's edit compares with that.
        const int fila = GrillaPlanilla->Row();
        ReleerFila(fila, gExtUtil().ValorLong(GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1).trimmed()));
        MuestraBorrador(fila, fila);
    }
    if (Completando) return;
    EditKeyCode(GrillaPlanilla, EditorCelda, KeyCode, 0);
}

void Frm_PlanillaEdt::enviaTecla(int tecla)
{
    // Delivered as a typed key, so that the grid's own move and its cell events follow; at once,
    // so that keys the operator typed meanwhile (held back while the cell is written) land on the
    // cell moved to.
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier);
    QCoreApplication::sendEvent(GrillaPlanilla, &k);
}

void Frm_PlanillaEdt::EditKeyCode(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyCode, int /*Shift*/)
{
    auto trata = [](const ProgramError& e) {
        if (e.number() == 5 || e.number() == 70) return 5;
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("EditKeyCode"));
    };
    try {
        switch (KeyCode) {
        case 13:
            RunTreatedStep(trata, [&] { MsFlexGrid->SetFocus(); });
            RunTreatedStep(trata, [&] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            // Without the window's focus (hidden or inactive) the got-focus handler has not run.
            RunTreatedStep(trata, [&] {
                if (!ModoBorrador && !Edt->isHidden()) KxDbGrid1_MsFlexGridGotFocus();
            });
            RunTreatedStep(trata, [&] {
                if (MsFlexGrid->Col() != MsFlexGrid->Cols() - 2 &&
                    MsFlexGrid->objectName().trimmed().compare(QLatin1String("MsFlexGrid1"), Qt::CaseInsensitive) != 0)
                    return;
                KxFlexGrid* g = GrillaPlanilla;
                if (ChkAbajo->checkState() == Qt::Checked) {
                    if (g->Row() != g->Rows() - 1) enviaTecla(Qt::Key_Down);
                } else if (g->Col() == g->Cols() - 2) {
                    if (g->Row() != g->Rows() - 1) enviaTecla(Qt::Key_Down);
                } else {
                    enviaTecla(Qt::Key_Right);
                }
            });
            break;
        case 27:
            RunTreatedStep(trata, [&] { Edt->setVisible(false); });
            RunTreatedStep(trata, [&] { MsFlexGrid->SetFocus(); });
            break;
        case 38:
            RunTreatedStep(trata, [&] { MsFlexGrid->SetFocus(); });
            RunTreatedStep(trata, [&] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            RunTreatedStep(trata, [&] {
                if (MsFlexGrid->Row() > MsFlexGrid->FixedRows()) MsFlexGrid->setRow(MsFlexGrid->Row() - 1);
            });
            break;
        case 40:
            RunTreatedStep(trata, [&] { MsFlexGrid->SetFocus(); });
            RunTreatedStep(trata, [&] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
            RunTreatedStep(trata, [&] {
                if (MsFlexGrid->Row() < MsFlexGrid->Rows() - 1) {
                    MsFlexGrid->setRow(MsFlexGrid->Row() + 1);
                    MsFlexGrid->setCol(0);
                }
            });
            break;
        default: break;
        }
        RunTreatedStep(trata, [&] {
            if (MsFlexGrid->CellTop() + MsFlexGrid->CellHeight() > MsFlexGrid->Height())
                MsFlexGrid->setTopRow(MsFlexGrid->TopRow() + 1);
        });
    } catch (const StepAbandoned&) {
    }
}

// ---- opening the editor ---------------------------------------------------------------------------------------

void Frm_PlanillaEdt::avanzaCelda()
{
    KxFlexGrid* g = GrillaPlanilla;
    if (ChkAbajo->checkState() == Qt::Checked) {
        if (g->Row() != g->Rows() - 1) enviaTecla(Qt::Key_Down);
    } else if (g->Col() == g->Cols() - 2) {
        if (g->Row() != g->Rows() - 1) {
            g->setCol(1);
            enviaTecla(Qt::Key_Down);
        }
    } else {
        enviaTecla(Qt::Key_Right);
    }
}

void Frm_PlanillaEdt::MsflexGridEdt(KxFlexGrid* MsFlexGrid, QLineEdit* Edt, int KeyAscii, bool Tecleada)
{
    const QString D = DataFieldOf(Edt).trimmed();
    const QStringList clases = NombresClases();
    auto aviso = [](const QString& m) { MsgBox(m, MsgBoxStyle::Information, QStringLiteral("Aviso al Operador")); };
    auto salta = [&] { RunIgnoringErrors({[&] { avanzaCelda(); }}); };

    if (EsColumnaNoEditable(D)) return salta();
    if (ModoCodigosBarra && !EsCodigoBarra(D)) return salta();
    bool esClase = false;
    int clase = 0;
    for (int k = 0; k < clases.size(); ++k)
        if (!clases[k].trimmed().isEmpty() && IgualRecortado(D, clases[k])) {
            esClase = true;
            clase = k + 1;
            break;
        }
    const bool esPolitica = IgualRecortado(D, QLatin1String("PoliticaPrecios"));
    const bool esCosto = IgualRecortado(D, QLatin1String("COSTO"));
    if (esPolitica || esCosto || esClase || IgualRecortado(D, QLatin1String("UTILIDAD"))) {
        if (!PuedeModificarPrecios) {
            aviso(QStringLiteral("Su usuario No esta autorizado para modificar los importes"));
            return salta();
        }
        if (ColId(QStringLiteral("PoliticaPrecios")) < 0) {
            aviso(QStringLiteral("Para modificar los precios debe estar visible la columna Política de Precios"));
            return salta();
        }
        if (!esPolitica) {
            const QString P = celdaFila(QStringLiteral("PoliticaPrecios")).trimmed();
            bool editable = false;
            if (!P.isEmpty()) {
                editable = true;
                // A failing lookup leaves the edit allowed.
                RunIgnoringErrors({[&] {
                    RecordsetPtr rs;
                    if (!ModGlobal::gDB().ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), P, QStringLiteral("codigo"),
                                                        &rs, 8, QString(), true))
                        return;
                    const ExtUtil& u = gExtUtil();
                    if (esCosto) {
                        editable = u.ValorCampoTexto(rs->field(QStringLiteral("FCOSTO"))) == QLatin1String("<COSTO>");
                    } else if (esClase) {
                        const QString f = u.ValorCampoTexto(rs->field(QStringLiteral("fClase%1").arg(clase)));
                        const Currency n = Currency::fromVariant(rs->field(QStringLiteral("clase%1").arg(clase)));
                        editable = f.isEmpty() || (f.compare(QStringLiteral("<CLASE%1>").arg(clase), Qt::CaseInsensitive) == 0 &&
                                                   n == Currency());
                    }
                    ModGlobal::gDB().CierraRecordset(rs);
                }});
                if (!editable) {
                    aviso(QStringLiteral("No se pueden modificar los precios (") + D +
                          QStringLiteral(") porque están afectados a una política de precios (") + P + QStringLiteral(")"));
                    return salta();
                }
            }
            if (editable && esCosto && gExtUtil().ValorDouble(ClaseListaProv) > 0) {
                aviso(QStringLiteral("El costo cambia con la clase de precio ") + ClaseListaProv +
                      QStringLiteral(", definida como precio proveedor"));
                return salta();
            }
        }
    }
    bool bloqueada = false;
    // The setting is read only for a column it may lock, once.
    RunIgnoringErrors({[&] {
        if (!EsColumnaBloqueadaRetail(D, clases)) return;
        if (!m_esRetail) m_esRetail = EsSIRecortado(CfgDatos(QStringLiteral("EsRetail")));
        bloqueada = *m_esRetail;
    }});
    if (bloqueada) {
        aviso(QStringLiteral("Este campo no se puede editar"));
        return salta();
    }
    RunIgnoringErrors({
        [&] {
            // A text takes at most what its column holds: 150 characters in a 100-character
            // description were refused only by the write, in the engine's words.
            const PlanillaEdicion::Columna col =
                PlanillaEdicion::ClasificaColumna(D, clases, EsSIRecortado(ValorRetail), int(gExtUtil().ValorDouble(ClaseVenta)));
            int ancho = 0;
            if (col.tipo == PlanillaEdicion::TipoColumna::Texto && !PlanillaEdicion::EsDescuentoPanel(col.nombre))
                ancho = ModSQL::AnchoColumna(QStringLiteral("V_MA_ARTICULOS"), col.nombre);
            Edt->setMaxLength(ancho > 0 ? ancho : 32767);
        },
        [&] {
            // A key typed on the cell replaces its text, a blank too; a double click (or a control
            // key) edits the text the cell holds.
            if (KeyAscii >= 0 && (KeyAscii < 32 || (KeyAscii == 32 && !Tecleada))) {
                // An amount is edited as a number, without the marks that group its thousands.
                QString texto = MsFlexGrid->Text();
                Currency c;
                if (EsColumnaImporteVista(MsFlexGrid->TextMatrix(0, MsFlexGrid->Col())) && ModFormato::LeeImporte(texto, c))
                    texto = texto.trimmed().remove(QLocale().groupSeparator());
                Edt->setText(texto);
                Edt->setCursorPosition(Edt->text().size());
            } else {
                Edt->setText(QString(QChar(KeyAscii)));
                Edt->setCursorPosition(1);
            }
        },
        [&] {
            Edt->move(KxFlexGrid::Pixeles(MsFlexGrid->Left() + MsFlexGrid->CellLeft()),
                      KxFlexGrid::Pixeles(MsFlexGrid->Top() + MsFlexGrid->CellTop()));
            Edt->resize(KxFlexGrid::Pixeles(MsFlexGrid->CellWidth()), KxFlexGrid::Pixeles(MsFlexGrid->CellHeight()));
        },
        [&] {
            Edt->setVisible(true);
            Edt->raise();
        },
        [&] { TextPropiedades(Edt, MsFlexGrid->Col()); },
        [&] {
            if (MsFlexGrid->CellTop() + MsFlexGrid->CellHeight() > MsFlexGrid->Height())
                MsFlexGrid->setTopRow(MsFlexGrid->TopRow() + 1);
        },
        [&] { Edt->setFocus(); },
    });
}

bool Frm_PlanillaEdt::ColumnaEditable(int Columna) const
{
    for (const char* t : {"ID", "IdArticulo", "Imagen", "Stock", "Usuario", "Deposito"})
        if (Columna == ColId(QString::fromLatin1(t))) return false;
    if (Columna == ColId(QStringLiteral("Utilidad")))
        return gExtUtil().ValorDouble(ClaseVenta) > 0 && !EsSIRecortado(ValorRetail);
    return true;
}

// ---- validation -------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::validaCodigoBarra(const QString& campo, const QString& valor, QString& mensaje)
{
    if (valor.isEmpty()) return;
    const QString pesable = celdaFila(QStringLiteral("Pesable")).trimmed();
    if (pesable.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || pesable == QLatin1String("1")) return;
    if (!ModFormato::VerificaDigitoEAN(valor)) {
        if (ModCfgMasUsadas::gValidaCodigoBarra) {
            mensaje = QStringLiteral("El Código de barra ingresado no es válido.");
            return;
        }
        if (MsgBox(QStringLiteral("El Código de barra ingresado no es válido.") + QStringLiteral("\r\n") +
                       QStringLiteral("¿Desea continuar igualmente?"),
                   MsgBoxStyle::Question | MsgBoxStyle::YesNo, QStringLiteral("ATENCIÓN")) == MsgBoxResult::No) {
            mensaje = QStringLiteral("Modifique el código de barra y vuelva a intentarlo.");
            return;
        }
    }
    bool choca = false;
    for (const QString& c : ColumnasCodigoBarra()) {
        if (IgualRecortado(c, campo)) continue;
        const int k = ColId(c);
        if (k > 0 && GrillaPlanilla->TextMatrix(GrillaPlanilla->Row(), k).trimmed().compare(valor, Qt::CaseInsensitive) == 0)
            choca = true;
    }
    if (choca) {
        mensaje = QStringLiteral("No puede haber dos código de barra iguales.");
        return;
    }
    const ExtUtil& u = gExtUtil();
    // Barcodes are compared in the stored form of codes, as every writer leaves them.
    const QString v = DB_Dll::SQLValue(CodigoGuardado::Articulo(valor), QStringLiteral("'"));
    QString excluye;
    if (ColId(QStringLiteral("IDARTICULO")) >= 0)
        excluye = QStringLiteral("IDARTICULO <> ") +
                  DB_Dll::SQLValue(CodigoGuardado::Articulo(celdaFila(QStringLiteral("IDARTICULO"))), QStringLiteral("'"));
    else
        excluye = QStringLiteral("ID <> ") +
                  QString::number(u.ValorLong(GrillaPlanilla->TextMatrix(GrillaPlanilla->Row(), GrillaPlanilla->Cols() - 1)));
    QStringList o;
    for (const QString& c : ColumnasCodigoBarra()) o << c + QStringLiteral(" = ") + v;
    const QString cond = QStringLiteral(" WHERE ") + excluye + QStringLiteral(" AND (") + o.join(QStringLiteral(" OR ")) +
                         QStringLiteral(")");
    RecordsetPtr rs;
    if (ModGlobal::gDB().ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), QString(), QString(), &rs, 8, cond, true)) {
        mensaje = QStringLiteral("El código de barras se repite en el artículo ") +
                  u.ValorCampoTexto(rs->field(QStringLiteral("IdArticulo"))).trimmed() + QStringLiteral(" - ") +
                  u.ValorCampoTexto(rs->field(QStringLiteral("Descripcion"))) +
                  QStringLiteral(" en alguno de sus códigos de barra") + QStringLiteral("\r\n") +
                  QStringLiteral("Imposible actualizar");
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

void Frm_PlanillaEdt::CampoValida(QLineEdit* Texto)
{
    ErrorValidacion = false;
    if (!Texto) return;
    QString valor = Texto->text().trimmed();
    const QString campo = DataFieldOf(Texto).trimmed();
    SetTag(this, TagOf(Texto).trimmed());
    const ExtUtil& u = gExtUtil();
    DB_Dll& db = ModGlobal::gDB();
    QString mensaje;
    auto trata = [](const ProgramError& e) {
        if (e.number() == 381) return 5;
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("CAMPO_VALIDA"));
    };
    auto copiaHasta = [&](const QString& hasta) {
        const int h = IndiceCampo(hasta);
        if (h >= 0 && TxtFields[h]->text().trimmed().isEmpty()) TxtFields[h]->setText(valor);
    };
    auto buscaCuenta = [&] {
        if (valor.isEmpty()) return;
        QString codigo = valor;
        RecordsetPtr rs;
        bool opcional = false;
        if (ModBusquedas::ExisteCuenta(codigo, rs, true, opcional)) {
            Texto->setText(u.ValorCampoTexto(rs->field(QStringLiteral("codigo"))));
            valor = Texto->text();
        }
        db.CierraRecordset(rs);
    };
    // A NUL (pasted, or sent by a scanner) would end the statement's text where it stands: no
    // field or cell takes one.
    if (valor.contains(QChar(0))) {
        ErrorValidacion = true;
        MsgBox(MensajeCaracterNulo(campo), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador..."));
        // A filter's refusal stops nothing (the next load reads the field): the field keeps what
        // was typed without the NUL, as it is told. The cell editor shows the stored value again.
        if (Texto != EditorCelda) Texto->setText(Texto->text().remove(QChar(0)));
        return;
    }
    try {
        RunTreatedStep(trata, [&] {
            const Regla regla = ReglaDe(campo, NombresClases());
            switch (regla) {
            case Regla::Ninguna:
                // An article is never left without its name (the description filter may be empty).
                if (Texto == EditorCelda && valor.isEmpty() && IgualRecortado(campo, QLatin1String("Descripcion")))
                    mensaje = QString::fromUtf8(" Debe informar la Descripción! ");
                break;
            case Regla::ProveedorDesde:
                buscaCuenta();
                copiaHasta(QStringLiteral("ProveedorHasta"));
                break;
            case Regla::ProveedorHasta: buscaCuenta(); break;
            case Regla::CopiaHasta: copiaHasta(CampoHasta(campo)); break;
            case Regla::Numero: {
                // A number the column does not hold is refused naming the column; a margin may be
                // below zero (a price under the cost), nothing else may.
                ValorNumerico::Regla numero;
                numero.negativo = IgualRecortado(campo, QLatin1String("UTILIDAD"));
                mensaje = ValorNumerico::Rechazo(campo, valor, numero);
                break;
            }
            case Regla::CodigoBarra: validaCodigoBarra(campo, valor, mensaje); break;
            case Regla::Booleano:
                if (!valor.isEmpty()) {
                    const QString b = ValorBooleano(valor);
                    if (b.isEmpty()) mensaje = MensajeBooleano();
                    else Texto->setText(b);
                }
                break;
            case Regla::Familia:
                if (!valor.isEmpty()) {
                    RecordsetPtr rs;
                    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_FAMILIAS WHERE LTRIM(RTRIM(IDFAMILIA)) = ") +
                                          DB_Dll::SQLValue(valor, QStringLiteral("'")),
                                      rs);
                    if (!NoAlFinal(rs)) mensaje = QStringLiteral("El código ingresado no pertenece a una familia informada.");
                    db.CierraRecordset(rs);
                }
                break;
            default:
                if (!valor.isEmpty()) {
                    const Busqueda b = BusquedaDe(regla);
                    RecordsetPtr rs;
                    if (!db.ExisteEnTabla(b.tabla, b.ajusta4 ? u.LimitaLargo(valor, 4) : valor, b.clave, &rs, 8, QString(), true))
                        mensaje = b.mensaje;
                    db.CierraRecordset(rs);
                }
                break;
            }
        });
    } catch (const StepAbandoned&) {
        return;
    }
    if (!mensaje.isEmpty()) {
        ErrorValidacion = true;
        MsgBox(mensaje, MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador..."));
    }
}

// ---- write-back --------------------------------------------------------------------------------------------------

// A step that fails inside the edit's transaction undoes it before its question; Retry writes the
// cell again from its start, Ignore writes it again without that step.
Frm_PlanillaEdt::Escritura Frm_PlanillaEdt::UpdateaCampo(QLineEdit* txt)
{
    Escritura resultado = Escritura::Rechazada;
    const int fila = GrillaPlanilla->Row();
    const long long id = gExtUtil().ValorLong(GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1).trimmed());
    // The cell as shown is what the write compares with; a column another station changed since
    // is asked with the edit's transaction undone, and the edit runs again or leaves the cell to
    // the other station's value, shown then.
    LeidoCelda.Olvida();
    for (;;) {
        try {
            if (!RunWriteAction([&] { resultado = actualizaCampo(txt); })) return Escritura::Fallida;
            return resultado;
        } catch (const RegistroLeido::Cambiado& c) {
            const KxFlexGrid* g = GrillaPlanilla;
            QVector<RegistroLeido::Renglon> renglones;
            for (const RegistroLeido::Conflicto& k : c.Conflictos)
                renglones << RegistroLeido::Renglon{g->TextMatrix(0, g->Col()).trimmed(), QString(), k.Ahora, k.Escrito};
            const QString articulo = QStringLiteral("el artículo ") + celdaFila(QStringLiteral("IdArticulo")).trimmed() + QStringLiteral(" (") +
                                     celdaFila(QStringLiteral("Descripcion")).trimmed() + QLatin1Char(')');
            const bool graba = RegistroLeido::Pregunta(articulo, renglones);
            // Either way the value stored now is the one this window has seen.
            for (const RegistroLeido::Conflicto& k : c.Conflictos) LeidoCelda.TomaColumna(k.Tabla, k.Condicion, k.Columna, k.Ahora);
            if (!graba) {
                // The row as stored, every cell of it.
                ReleerFila(fila, id);
                return Escritura::Rechazada;
            }
        }
    }
}

namespace {

// The number or text a cell shows, read back as the operator reads it.
QVariant ValorMostrado(const QString& mostrado, bool numero)
{
    const QString t = mostrado.trimmed();
    double v = 0;
    if (numero && !t.isEmpty() && ModFormato::LeeNumero(t, v)) return v;
    return t;
}

} // namespace

void Frm_PlanillaEdt::verificaCelda(const QString& tabla, long id, const QString& titulo, const QString& columna, bool numero,
                                    const QString& literal, const Recordset* leida)
{
    const QString condicion = QStringLiteral("ID = ") + QString::number(id);
    // A value asked already: the one stored then is this window's read.
    if (LeidoCelda.Tomado() && LeidoCelda.Tabla() == tabla && LeidoCelda.Conoce(columna)) {
        LeidoCelda.Verifica({{columna, literal}});
        return;
    }
    if (leida) {
        compruebaCelda(tabla, condicion, titulo, columna, numero, literal, leida->field(columna));
        return;
    }
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + condicion, rs, nullptr,
                      0, 1, -1, true);
    if (!NoAlFinal(rs)) {
        db.CierraRecordset(rs);
        return;
    }
    const QVariant ahora = rs->field(columna);
    db.CierraRecordset(rs);
    compruebaCelda(tabla, condicion, titulo, columna, numero, literal, ahora);
}

void Frm_PlanillaEdt::compruebaCelda(const QString& tabla, const QString& condicion, const QString& titulo, const QString& columna,
                                     bool numero, const QString& literal, const QVariant& ahora)
{
    // The cell showed the stored value when that value shows as the cell does; else another
    // station changed it since the row was read (unless to what this edit writes).
    if (TextoCelda(titulo, ahora).trimmed() == m_celdaMostrada.trimmed() ||
        RegistroLeido::Igual(ahora, RegistroLeido::ValorLiteral(literal)))
        return;
    throw RegistroLeido::Cambiado{{{tabla, condicion, columna, ValorMostrado(m_celdaMostrada, numero), ahora,
                                    RegistroLeido::ValorLiteral(literal)}}};
}

namespace {

// One step of a cell's write under the error treatment: Retry runs it again, Ignore passes over
// it, Abort leaves the edit (StepAbandoned).
void PasoCelda(const std::function<void()>& f)
{
    auto trata = [](const ProgramError& e) {
        if (e.number() == 381) return 5;
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("UpdateaCampo"));
    };
    RunTreatedStep(trata, f);
}

} // namespace

// The typed cell as its column takes it: the column written, the article's id and the literal.
struct Frm_PlanillaEdt::CeldaTecleada {
    Columna col;
    QString nombre;
    QString valor;
    long id = 0;
    QString titulo;
    bool numerica = false;
    QString literal;
    bool claseNoNumerica = false;
    Currency importe;
};

// One cell's write from its transaction on: what it wrote, whether it failed, the row read after it.
struct Frm_PlanillaEdt::EdicionCelda {
    EdicionCelda(const CeldaTecleada& c, const QString& codigo, bool retail)
        : codigoCelda(codigo), donde(QStringLiteral(" WHERE ID = ") + QString::number(c.id)),
          costoNuevo(retail ? EsColumnaPanelCosto(c.nombre) : IgualRecortado(c.nombre, QLatin1String("Costo")))
    {
    }
    const QString codigoCelda;
    const QString donde;
    // A new cost (the standard edition's Costo cell, any cost-panel cell of the retail one) is
    // written by the cost's own routine, which journals the article and its lists itself.
    const bool costoNuevo;
    bool costoEscrito = false;
    // What the cost's write gave the article besides it (the sale class re-priced), by column.
    QHash<QString, Currency> escritosConCosto;
    bool fallo = false;
    bool replicado = false;
    // The edit's transaction begins here.
    EscrituraLocal local;
    RecordsetPtr rs;
    // Values the edit wrote after its last read of the row, by their column.
    QHash<QString, Currency> mostrados;
    // The row comes with whether the database keeps variants (asked after the writes).
    std::optional<bool> conVariantes;
    // The row as the edit read it before its write, and whether `rs` is that row with what the edit
    // wrote (its own save is its new read: the row is not read again).
    RecordsetPtr antes;
    bool derivada = false;

    void replica() const
    {
        if (costoEscrito) return;
        PasoCelda([&] {
            ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                             ModGruposEmp::ClaveCambio::Valores({DB_Dll::SQLValue(codigoCelda, QStringLiteral("'"))}));
        });
    }

    // The edit's own columns as the row read after its write holds them, and what the re-price
    // wrote after that read, journalled as written: the points of sale are sent what changed, and
    // nothing is read again at the commit. An edit of the code, or where the row was not read, goes
    // as the article's copy.
    void replicaEscrita(const QString& columna) const
    {
        if (costoEscrito) return;
        const DbProvider* cnn = ModGlobal::gDB().gCnn.get();
        if (!cnn || !cnn->targetIsSqlite() || !NoAlFinal(rs) || IgualRecortado(columna, QLatin1String("IDARTICULO"))
            || !rs->hasField(columna)) {
            replica();
            return;
        }
        QStringList columnas{QStringLiteral("IDARTICULO"), columna.trimmed().toUpper(), QStringLiteral("DESDETRIGGER"),
                             QStringLiteral("USUARIO")};
        QVariantList fila;
        for (const QString& c : std::as_const(columnas)) fila << rs->field(c);
        for (auto it = mostrados.cbegin(); it != mostrados.cend(); ++it) {
            const qsizetype i = columnas.indexOf(it.key().toUpper());
            if (i >= 0) {
                fila[i] = QVariant::fromValue(it.value());
            } else {
                columnas << it.key().toUpper();
                fila << QVariant::fromValue(it.value());
            }
        }
        PasoCelda([&] {
            ModGruposEmp::ActualizaGEmpresasFilas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion, columnas,
                                                  {fila}, true);
        });
    }
};

Frm_PlanillaEdt::Escritura Frm_PlanillaEdt::actualizaCampo(QLineEdit* txt)
{
    DB_Dll& db = ModGlobal::gDB();
    const QStringList clases = NombresClases();
    const bool retail = EsSIRecortado(ValorRetail);
    const int claseVenta = int(gExtUtil().ValorDouble(ClaseVenta));
    Escritura resultado = Escritura::Rechazada;
    try {
        CeldaTecleada c;
        if (!leeCeldaTecleada(txt, clases, retail, claseVenta, c)) return resultado;
        if (const std::optional<Escritura> staged = celdaAlBorrador(c, retail)) return *staged;

        EdicionCelda e(c, celdaFila(QStringLiteral("IDARTICULO")), retail);
        escribeCelda(c, e, retail);
        if (!e.fallo) escribeListaProveedor(c, e);
        resultado = e.fallo ? Escritura::Fallida : Escritura::Escrita;

        PasoCelda([&] {
            if (FormularioArticulo* f = RegistroFormularios::HayFormulario(RegistroFormularios::Edicion::Estandar)
                                            ? RegistroFormularios::Formulario(RegistroFormularios::Edicion::Estandar)
                                            : nullptr)
                f->NovedadPreciosHis(e.codigoCelda);
        });

        if (retail && EsColumnaPanelCosto(c.nombre) && e.costoEscrito) muestraCostoCorregido(txt, c, e);
        PasoCelda([&] {
            if (!e.derivada || e.fallo || e.local.Fallida()) {
                e.derivada = false;
                e.mostrados.clear();
                e.rs = LeeArticuloConVariantes(c.id);
            }
            if (NoAlFinal(e.rs) && e.rs->hasField(QStringLiteral("TV_VARIANTES")))
                e.conVariantes = gExtUtil().ValorLong(gExtUtil().ValorCampoTexto(e.rs->field(QStringLiteral("TV_VARIANTES")))) != 0;
        });
        if (!retail && claseVenta > 0 && NoAlFinal(e.rs) && !e.derivada) reprecioClaseVenta(c, e, claseVenta);
        // The change goes into the replication journal inside the edit's transaction: the change
        // and what each target is to receive land in one commit, or neither does. It is sent once
        // it committed.
        if (!e.fallo && !e.local.Fallida() && !e.replicado) e.replicaEscrita(c.nombre);
        const bool confirmado = e.local.Confirma();
        // A write that failed undid the others: the row shows what is stored, and the points of
        // sale are sent the article as it is stored.
        if (!confirmado) {
            e.fallo = true;
            e.mostrados.clear();
            e.conVariantes.reset();
            PasoCelda([&] { e.rs = LeeArticuloPorId(c.id); });
            e.replica();
        }
        resultado = e.fallo ? Escritura::Fallida : Escritura::Escrita;

        if (NoAlFinal(e.rs)) muestraFilaEscrita(e, clases);
        db.CierraRecordset(e.rs);
        actualizaVariantes(c, e, retail);
        // The caller handles the window events next (the edit's move to the next cell, the fill
        // command's next row): handling them here too drew the grid twice per cell.
    } catch (const StepAbandoned&) {
    }
    return resultado;
}

// The typed text as the edited column takes it; false when refused (the operator told), nothing written.
bool Frm_PlanillaEdt::leeCeldaTecleada(QLineEdit* txt, const QStringList& clases, bool retail, int claseVenta,
                                       CeldaTecleada& c)
{
    const ExtUtil& u = gExtUtil();
    KxFlexGrid* g = GrillaPlanilla;
    c.col = ClasificaColumna(DataFieldOf(txt), clases, retail, claseVenta);
    if (c.col.tipo == TipoColumna::RechazoA) {
        MsgBox(MensajeA(c.col.nombre), MsgBoxStyle::Information, QStringLiteral("Aviso al operador"));
        return false;
    }
    if (c.col.tipo == TipoColumna::RechazoB) {
        MsgBox(MensajeB(), MsgBoxStyle::Information, QStringLiteral("Aviso"));
        return false;
    }
    c.nombre = c.col.nombre;
    const QString& nombre = c.nombre;
    c.valor = txt->text().trimmed();
    c.id = u.ValorLong(g->TextMatrix(g->Row(), g->Cols() - 1).trimmed());
    if (const int largo = LargoCodigo(nombre)) c.valor = u.LimitaLargo(c.valor, largo);
    if (c.id == 0) {
        MsgBox(QStringLiteral("Mal Posicionamiento!!!, no se actualizará"), MsgBoxStyle::Critical,
               QStringLiteral("Aviso al operador"));
        return false;
    }
    // What the cell showed before this edit: the row as the sheet read it.
    m_celdaMostrada = MostradoAntes ? *MostradoAntes : g->Text();
    c.titulo = g->TextMatrix(0, g->Col());
    c.numerica = c.col.tipo == TipoColumna::Numerico || c.col.tipo == TipoColumna::Clase ||
                 (c.col.tipo == TipoColumna::Texto && EsDescuentoPanel(nombre));
    // A number typed is read by the one reader of operator texts, as the cell shows numbers
    // ("1.234,50" under a comma-decimal locale is 1234.5), and written as the money type's own
    // text; one it cannot read is refused here, with the system's message, and nothing is written.
    auto numero = [&]() -> bool {
        if (c.valor.isEmpty()) {
            c.literal = QStringLiteral("0");
            return true;
        }
        if (!ModFormato::LeeImporte(c.valor, c.importe)) {
            MsgBox(ValorNumerico::Rechazo(nombre, c.valor, {true}), MsgBoxStyle::Critical | MsgBoxStyle::OKOnly,
                   QStringLiteral("Aviso al operador..."));
            return false;
        }
        c.literal = c.importe.toString();
        return true;
    };
    switch (c.col.tipo) {
    case TipoColumna::Numerico:
        if (!numero()) return false;
        break;
    case TipoColumna::Texto:
        if (c.valor.isEmpty()) c.literal = QStringLiteral("NULL");
        else if (EsDescuentoPanel(nombre)) {
            if (!numero()) return false;
        } else c.literal = DB_Dll::SQLValue(c.valor, QStringLiteral("'"));
        break;
    case TipoColumna::Bandera:
        c.literal = c.valor.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case TipoColumna::Clase:
        c.claseNoNumerica = !ModFormato::LeeImporte(c.valor, c.importe);
        c.literal = c.claseNoNumerica ? QString() : c.importe.toString();
        break;
    default:
        MsgBox(QStringLiteral("DATO NO EDITABLE, LOS CAMBIOS NO SE GRABAN"), MsgBoxStyle::OKOnly, QString());
        return false;
    }
    return true;
}

// With the draft in use a price-bearing cell stages and nothing live changes: the retail
// edition through its form, the standard one into the article's draft row. What became of the
// cell when it went there; nothing when it is written live.
std::optional<Frm_PlanillaEdt::Escritura> Frm_PlanillaEdt::celdaAlBorrador(const CeldaTecleada& c, bool retail)
{
    const QString& nombre = c.nombre;
    // The retail edition with the price draft: the retail form takes the cost-panel edits.
    // The draft's setting is read only where it decides.
    const bool borrador = PreciosAlBorrador();
    const bool llevaPrecio = EsColumnaPrecio(nombre) || EsColumnaPanelCosto(nombre) || IgualRecortado(nombre, QLatin1String("UTILIDAD")) ||
                             IgualRecortado(nombre, QLatin1String("TasaIVA"));
    // The retail edition's cost panel goes through its form (below); its other price cells
    // stage here as the standard edition's do.
    if (llevaPrecio && !(retail && EsColumnaPanelCosto(nombre))) {
        if (PreciosAlBorrador()) {
            Escritura e = Escritura::Fallida;
            PasoCelda([&] { e = stageBorradorBase(c.id, nombre, c.valor); });
            return e;
        }
    }
    if (retail && borrador && EsColumnaPanelCosto(nombre)) {
        const QString texto = c.col.tipo == TipoColumna::Texto && c.valor.isEmpty() ? QStringLiteral("NULL") : c.valor;
        bool grabado = false;
        PasoCelda([&] { grabado = editaPorFormulario(nombre, texto); });
        return grabado ? Escritura::Formulario : Escritura::Fallida;
    }
    return std::nullopt;
}

// The cell's own writes in the edit's transaction, after the check that no other station changed
// the column since it was shown: the new cost by its routine, any other column by its statement.
void Frm_PlanillaEdt::escribeCelda(const CeldaTecleada& c, EdicionCelda& e, bool retail)
{
    const QString& nombre = c.nombre;
    PasoCelda([&] {
        // A step run again after its failure finds the edit undone: nothing more is written.
        if (e.local.Fallida()) {
            e.fallo = true;
            return;
        }
        if (c.claseNoNumerica) {
            e.local.Falla(QStringLiteral("Type mismatch"));
            e.fallo = true;
            return;
        }
        // Inside the edit's transaction: another station's change of the column since the
        // cell was shown stops the edit before its first write.
        // The standard edition's new cost reads the article's row itself: the cell is compared
        // with that read. Another cell reads the row before its write (but for the code, a default
        // size, which may change what the row is read with, and the supplier, whose list follows in
        // a transaction of its own), compares the cell with it and writes what follows the cell with it.
        const bool conCosto = e.costoNuevo && !retail;
        const bool deriva = !e.costoNuevo && !IgualRecortado(nombre, QLatin1String("IDARTICULO"))
            && !IgualRecortado(nombre, QLatin1String("TalleDefault")) && !IgualRecortado(nombre, QLatin1String("CuentaProveedor"));
        e.antes.reset();
        if (deriva) e.antes = LeeArticuloConVariantes(c.id);
        const Recordset* leida = deriva && NoAlFinal(e.antes) ? e.antes.get() : nullptr;
        if (c.col.tipo != TipoColumna::Bandera && !conCosto)
            verificaCelda(QStringLiteral("V_MA_ARTICULOS"), c.id, c.titulo, nombre, c.numerica, c.literal, leida);
        if (e.costoNuevo && !e.local.Fallida()) {
            try {
                if (retail) {
                    // The cell's own columns go into the panel the correction rebuilds the cost
                    // from, and are written with it: the typed cost is the list price.
                    QList<QPair<QString, QString>> tecleado{{nombre, c.literal}};
                    if (IgualRecortado(nombre, QLatin1String("Costo"))) {
                        QString clase = CfgDatos(QStringLiteral("ClasePrecioListaProv")).trimmed();
                        if (clase.isEmpty()) clase = QStringLiteral("1");
                        tecleado.append({QStringLiteral("PRECIO") + clase, c.literal});
                    }
                    QString art = e.codigoCelda.trimmed();
                    CorrigeCosto(art, tecleado);
                } else {
                    RecordsetPtr escrita;
                    e.escritosConCosto = escribeCostoHoja(
                        c.importe,
                        [&](const Recordset& articulo) {
                            if (c.col.tipo != TipoColumna::Bandera)
                                verificaCelda(QStringLiteral("V_MA_ARTICULOS"), c.id, c.titulo, nombre, c.numerica, c.literal, &articulo);
                        },
                        &escrita);
                    if (escrita) {
                        e.rs = escrita;
                        e.mostrados = e.escritosConCosto;
                        e.derivada = true;
                    }
                }
                e.costoEscrito = true;
            } catch (const CostoRechazado& r) {
                e.local.Falla(r.error.number() == ErrNumber::AlreadyTold ? QString() : r.error.description());
                e.fallo = true;
            } catch (const ProgramError&) {
                // What the panel cannot take: nothing of the edit stays, and the error
                // treatment tells it with no lock held.
                e.local.Falla(QString());
                e.fallo = true;
                throw;
            }
            return;
        }
        QString sets = nombre + QStringLiteral(" = ") + c.literal;
        RecordsetPtr escrita;
        QHash<QString, Currency> siguen;
        if (leida) {
            escrita = FilaCon(*leida, {{nombre, RegistroLeido::ValorLiteral(c.literal)},
                                       {QStringLiteral("DESDETRIGGER"), 0},
                                       {QStringLiteral("USUARIO"), ModGlobal::gUsuarioSistema}});
            const int claseVenta = int(gExtUtil().ValorDouble(ClaseVenta));
            if (!retail && claseVenta > 0) siguen = reprecioDe(c, *escrita, claseVenta);
            if (!siguen.isEmpty()) {
                sets += QStringLiteral(", ") + AsignaReprecio(siguen);
                QList<QPair<QString, QVariant>> valores;
                for (auto it = siguen.cbegin(); it != siguen.cend(); ++it) valores.append({it.key(), QVariant::fromValue(it.value())});
                escrita = FilaCon(*escrita, valores);
            }
        }
        const QString sql = QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + sets + QStringLiteral(", DESDETRIGGER = 0, usuario = ")
            + Usuario() + e.donde;
        // The article row is written once, with what follows the cell: a price history trigger that
        // records every write of the row (a server's may) records the edit once.
        if (!e.local.Escribe(sql)) {
            e.fallo = true;
        } else if (escrita) {
            e.rs = escrita;
            e.mostrados = siguen;
            e.derivada = true;
        }
    });
}

// The supplier's purchase list takes the cost in a transaction of its own, once the supplier
// landed (journalled for the points of sale with it): a list that cannot be written takes nothing
// of the edit with it.
void Frm_PlanillaEdt::escribeListaProveedor(const CeldaTecleada& c, EdicionCelda& e)
{
    if (!IgualRecortado(c.nombre, QLatin1String("CuentaProveedor"))) return;
    if (!e.local.Fallida()) e.replica();
    e.replicado = true;
    if (!e.local.Confirma()) e.fallo = true;
    if (e.fallo) return;
    PasoCelda([&] {
        const ExtUtil& u = gExtUtil();
        RecordsetPtr rs = LeeArticuloPorId(c.id);
        if (NoAlFinal(rs)) {
            QString art = u.ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
            QString costo = u.ValorCampoTexto(rs->field(QStringLiteral("Costo")));
            QString cuenta = u.ValorCampoTexto(rs->field(QStringLiteral("CuentaProveedor")));
            QString codProv = u.ValorCampoTexto(rs->field(QStringLiteral("CodigoArtProveedor")));
            QString mensaje;
            ModCodigos::ActualizaListaCostoProveedor(art, costo, cuenta, codProv, QStringLiteral("1"), mensaje, true);
        }
        ModGlobal::gDB().CierraRecordset(rs);
    });
}

// The retail edition's corrected cost, as stored, in its cell (and in the editor when it edited it).
void Frm_PlanillaEdt::muestraCostoCorregido(QLineEdit* txt, const CeldaTecleada& c, EdicionCelda& e)
{
    KxFlexGrid* g = GrillaPlanilla;
    PasoCelda([&] { e.rs = LeeArticuloPorId(c.id); });
    PasoCelda([&] {
        if (!NoAlFinal(e.rs)) return;
        const QVariant costo = e.rs->field(QStringLiteral("Costo"));
        const int col = ColId(QStringLiteral("Costo"));
        const QString mostrado = TextoCelda(QStringLiteral("Costo"), costo);
        if (col >= 0) g->setTextMatrix(g->Row(), col, mostrado);
        // The editor too shows the stored cost as the cell does, a text it reads back.
        if (IgualRecortado(c.nombre, QLatin1String("Costo"))) txt->setText(mostrado);
    });
    g->Refresh();
}

// Outside the retail edition, the sale class follows the edit: a sale price typed gives the
// mark-up, a VAT rate or a mark-up typed gives the sale price (the new cost's write did it itself).
// What the sale class's re-price after the cell writes, worked from the row as the cell's write
// leaves it: each column with its value (none where nothing follows the cell).
QHash<QString, Currency> Frm_PlanillaEdt::reprecioDe(const CeldaTecleada& c, const Recordset& a, int claseVenta)
{
    const ExtUtil& u = gExtUtil();
    const QString& nombre = c.nombre;
    const QString columnaVenta = QStringLiteral("PRECIO%1").arg(claseVenta);
    // The sale price to the articles' decimals, as FmtMoneda shows it (ties to even).
    const int decimalesVenta = ModFormato::FormatoMoneda(DecimalesArticulos).Decimales();
    auto redondea = [&](const Currency& v) { return v.round(decimalesVenta, Currency::Rounding::HalfEven); };
    QHash<QString, Currency> escritos;
    const Currency costo = Currency::fromVariant(a.field(QStringLiteral("Costo")));
    const Currency util = Currency::fromVariant(a.field(QStringLiteral("Utilidad")));
    const Currency pv = Currency::fromVariant(a.field(columnaVenta));
    const bool sinPolitica = u.ValorCampoTexto(a.field(QStringLiteral("PoliticaPrecios"))).trimmed().isEmpty();
    if (sinPolitica && IgualRecortado(nombre, columnaVenta))
        escritos.insert(QStringLiteral("UTILIDAD"), redondea(CalPorcUtilidadFila(&a, costo, Currency(), pv, true, PreciosConIva)));
    else if (sinPolitica && IgualRecortado(nombre, QLatin1String("tasaiva")))
        escritos.insert(columnaVenta.toUpper(), redondea(CalPorcUtilidadFila(&a, costo, util, pv, false, PreciosConIva)));
    else if (IgualRecortado(nombre, QLatin1String("UTILIDAD")))
        // The mark-up typed, as it was written.
        escritos.insert(columnaVenta.toUpper(), redondea(CalPorcUtilidadFila(&a, costo, c.importe, pv, false, PreciosConIva)));
    return escritos;
}

void Frm_PlanillaEdt::reprecioClaseVenta(const CeldaTecleada& c, EdicionCelda& e, int claseVenta)
{
    bool reprecio = false;
    // What the reprice wrote is shown as written, not read again.
    QHash<QString, Currency> escritos;
    if (e.costoEscrito) {
        // The new cost's write re-priced the sale class with it.
        escritos = e.escritosConCosto;
        reprecio = !escritos.isEmpty();
    } else PasoCelda([&] {
        escritos = reprecioDe(c, *e.rs, claseVenta);
        reprecio = !escritos.isEmpty();
        if (reprecio)
            e.local.Escribe(QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + AsignaReprecio(escritos) + QStringLiteral(", usuario = ")
                            + Usuario() + e.donde);
    });
    // A write that failed undid the edit: the row is read as it is stored.
    if (reprecio && e.local.Fallida()) PasoCelda([&] { e.rs = LeeArticuloPorId(c.id); });
    else if (reprecio) e.mostrados = escritos;
}

// The row's price cells as the edit left them.
void Frm_PlanillaEdt::muestraFilaEscrita(const EdicionCelda& e, const QStringList& clases)
{
    KxFlexGrid* g = GrillaPlanilla;
    const Recordset& a = *e.rs;
    auto pone = [&](const QString& titulo, const QString& campo) {
        const int c = ColId(titulo);
        if (c < 0) return;
        // A value written is shown in the type the row's read gives it.
        QVariant leido = a.field(campo);
        const auto escrito = e.mostrados.constFind(campo.toUpper());
        if (escrito != e.mostrados.constEnd())
            leido = QVariant::fromValue(*escrito);
        g->setTextMatrix(g->Row(), c, TextoCelda(titulo, leido));
    };
    PasoCelda([&] { pone(QStringLiteral("UTILIDAD"), QStringLiteral("Utilidad")); });
    PasoCelda([&] { pone(QStringLiteral("Costo"), QStringLiteral("Costo")); });
    for (int k = 0; k < 8; ++k) PasoCelda([&] { pone(clases.value(k), QStringLiteral("precio%1").arg(k + 1)); });
}

// Where the database keeps variants, the article's variants take the edit too (a barcode stays
// the article's own).
void Frm_PlanillaEdt::actualizaVariantes(const CeldaTecleada& c, const EdicionCelda& e, bool retail)
{
    const ExtUtil& u = gExtUtil();
    DB_Dll& db = ModGlobal::gDB();
    const QString& nombre = c.nombre;
    bool variantes = false;
    if (e.conVariantes) variantes = *e.conVariantes;
    else PasoCelda([&] { variantes = ModCodigos::UsaTalleDefault(); });
    if (!variantes || EsCodigoBarra(nombre)) return;
    if (IgualRecortado(nombre, QLatin1String("Descripcion"))) {
        PasoCelda([&] { actualizaVariantesDescripcion(); });
        return;
    }
    if (e.fallo) return;
    PasoCelda([&] {
        const QString base = e.codigoCelda.trimmed();
        const QString variantes = QStringLiteral(" WHERE LEFT(IDARTICULO, ") + QString::number(base.size() + 1) +
                                  QStringLiteral(") = ") + DB_Dll::SQLValue(base + QLatin1Char('|'), QStringLiteral("'")) +
                                  QStringLiteral(" AND TALLEDEFAULT IS NOT NULL");
        // The variants take the column in one transaction with what they send the
        // points of sale.
        bool ok = false;
        try {
            db.gCnn->beginTransaction();
            if (e.costoNuevo && !retail) {
                // Each variant takes the new cost as the article did, its lists with it.
                QVector<CostoArticulo::Cambio> cambios;
                const RecordsetPtr hijos = db.gCnn->query(QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS") + variantes);
                for (; hijos && !hijos->eof(); hijos->moveNext())
                    cambios.append({hijos->field(QStringLiteral("IDARTICULO")).toString(), c.importe, {}, {}, {}});
                CostoArticulo::Ajustes ajustes = CostoArticulo::ConClaseVenta(int(u.ValorDouble(ClaseVenta)), DecimalesArticulos);
                CostoArticulo::Escribe(ajustes, cambios);
                ok = true;
            } else {
                QString error;
                ok = Ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + nombre + QStringLiteral(" = ") + c.literal +
                                 QStringLiteral(", usuario = ") + Usuario() + variantes,
                             error);
                if (ok)
                    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                                     ModGruposEmp::ClaveCambio::Donde(variantes));
            }
            if (ok) db.gCnn->commitTransaction();
        } catch (const ProgramError& ex) {
            ok = ex.number() == ErrNumber::AlreadyTold; // told already
        }
        if (db.gCnn->inTransaction()) db.gCnn->rollbackTransaction();
        if (!ok)
            MsgBox(QStringLiteral("Error al actualizar datos articulo talle/color"), MsgBoxStyle::Critical,
                   QStringLiteral("Aviso al operador"));
    });
}

bool Frm_PlanillaEdt::PreciosAlBorrador() const
{
    return ModoBorrador || AjusteBorrador;
}

Frm_PlanillaEdt::Escritura Frm_PlanillaEdt::stageBorradorBase(long id, const QString& columna, const QString& valor)
{
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();
    EscrituraLocal local;
    if (local.Fallida()) return Escritura::Fallida;
    RecordsetPtr art = LeeArticuloPorId(id);
    if (!NoAlFinal(art)) {
        db.CierraRecordset(art);
        return Escritura::Fallida;
    }
    const Recordset& a = *art;
    const QString codigo = u.LimitaLargo(u.ValorCampoTexto(a.field(QStringLiteral("IdArticulo"))), 25);
    const QString cod = DB_Dll::SQLValue(codigo, QStringLiteral("'"));
    const QString donde = QStringLiteral(" WHERE IDARTICULO = ") + cod + QStringLiteral(" AND TIPOLISTA = 'B'");
    RecordsetPtr previa;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR") + donde, previa, nullptr, 0, 1);
    const bool hayPrevia = NoAlFinal(previa);
    // What the draft holds so far for the article, else the article itself.
    const Recordset& base = hayPrevia ? *previa : a;
    QStringList importes{QStringLiteral("COSTO"), QStringLiteral("IMPUESTOS"), QStringLiteral("TASAIVA"), QStringLiteral("UTILIDAD")};
    for (int k = 1; k <= 8; ++k) importes << QStringLiteral("PRECIO%1").arg(k);
    for (int k = 1; k <= 5; ++k) importes << QStringLiteral("DTO%1").arg(k);
    for (int k = 1; k <= 3; ++k) importes << QStringLiteral("REC%1").arg(k);
    QHash<QString, Currency> v;
    for (const QString& c : importes) v.insert(c, base.hasField(c) ? Currency::fromVariant(base.field(c)) : Currency());
    QString politica = u.ValorCampoTexto(base.field(QStringLiteral("POLITICAPRECIOS"))).trimmed();
    const QString col = columna.toUpper();
    if (col == QLatin1String("POLITICAPRECIOS")) {
        politica = u.LimitaLargo(valor.trimmed(), 4);
    } else {
        Currency nuevo;
        if (!valor.trimmed().isEmpty() && !ModFormato::LeeImporte(valor, nuevo)) {
            db.CierraRecordset(previa);
            db.CierraRecordset(art);
            return Escritura::Rechazada;
        }
        // Inside the staging's transaction: the sheet showed the article's staged value where it
        // had one (the draft view's); another station's staging of the column since is asked
        // before anything is written, as a live edit is.
        // The view shows the draft's cost, mark-up and eight class prices.
        const bool enVista = col == QLatin1String("COSTO") || col == QLatin1String("UTILIDAD") ||
                             (col.size() == 7 && col.startsWith(QLatin1String("PRECIO")));
        if (PreciosAlBorrador() && enVista) {
            try {
                verificaCelda(QStringLiteral("VT_PLANILLA_ART_BORRADOR"), id, GrillaPlanilla->TextMatrix(0, GrillaPlanilla->Col()), col, true,
                              DB_Dll::SQLValue(nuevo.toString(), QStringLiteral("@")));
            } catch (...) {
                db.CierraRecordset(previa);
                db.CierraRecordset(art);
                throw;
            }
        }
        v.insert(col, nuevo);
    }
    // The sale class follows as the live edit makes it follow (no policy: the mark-up gives the
    // price after a cost or rate, the price gives the mark-up).
    const int claseVenta = int(u.ValorDouble(ClaseVenta));
    // The retail edition's live edit makes no class follow: nor does its staging.
    if (claseVenta > 0 && politica.isEmpty() && !EsSIRecortado(ValorRetail)) {
        const QString venta = QStringLiteral("PRECIO%1").arg(claseVenta);
        auto redondea = [&](const Currency& c) { return u.ValorCurrency(ModFormato::FmtMoneda(c, DecimalesArticulos, false, 0)); };
        if (col == venta)
            v.insert(QStringLiteral("UTILIDAD"),
                     redondea(CalPorcUtilidadFila(&a, v.value(QStringLiteral("COSTO")), Currency(), v.value(venta), true, PreciosConIva)));
        else if (col == QLatin1String("COSTO") || col == QLatin1String("TASAIVA") || col == QLatin1String("UTILIDAD"))
            v.insert(venta, redondea(CalPorcUtilidadFila(&a, v.value(QStringLiteral("COSTO")), v.value(QStringLiteral("UTILIDAD")),
                                                         v.value(venta), false, PreciosConIva)));
    }
    db.CierraRecordset(previa);
    QStringList asignaciones;
    for (const QString& c : importes) asignaciones << c + QStringLiteral(" = ") + DB_Dll::SQLValue(v.value(c).toString(), QStringLiteral("@"));
    asignaciones << QStringLiteral("POLITICAPRECIOS = ") +
                        (politica.isEmpty() ? QStringLiteral("NULL") : DB_Dll::SQLValue(politica, QStringLiteral("'")));
    asignaciones << QStringLiteral("DESCRIPCIONARTICULO = ") +
                        DB_Dll::SQLValue(u.ValorCampoTexto(a.field(QStringLiteral("Descripcion"))), QStringLiteral("'"));
    asignaciones << QStringLiteral("USUARIO = ") + Usuario() << QStringLiteral("DESDETRIGGER = 0")
                 << QStringLiteral("FECHA = getDate()");
    db.CierraRecordset(art);
    QString sql;
    if (hayPrevia) {
        sql = QStringLiteral("UPDATE V_MA_PRECIOS_BORRADOR SET ") + asignaciones.join(QStringLiteral(", ")) + donde;
    } else {
        QStringList columnas{QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDLISTA"), QStringLiteral("NOMBRE")};
        QStringList valores{cod, QStringLiteral("'B'"), QStringLiteral("''"), QStringLiteral("'Lista Base'")};
        for (const QString& asig : asignaciones) {
            const int p = int(asig.indexOf(QStringLiteral(" = ")));
            columnas << asig.left(p);
            valores << asig.mid(p + 3);
        }
        sql = QStringLiteral("INSERT INTO V_MA_PRECIOS_BORRADOR (") + columnas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
              valores.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    if (!local.Escribe(sql)) return Escritura::Fallida;
    // Journalled with the staging, sent once it committed.
    ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_PRECIOS_BORRADOR"), ModGruposEmp::Operacion::Alta,
                                     ModGruposEmp::ClaveCambio::Donde(QStringLiteral("IDARTICULO = ") + cod + QStringLiteral(" AND TIPOLISTA = 'B'")));
    if (!local.Confirma()) return Escritura::Fallida;
    return Escritura::Borrador;
}

bool Frm_PlanillaEdt::editaPorFormulario(const QString& columna, const QString& valor)
{
    const ExtUtil& u = gExtUtil();
    const long id = u.ValorLong(GrillaPlanilla->TextMatrix(GrillaPlanilla->Row(), GrillaPlanilla->Cols() - 1).trimmed());
    if (id <= 0) return false;
    Articulos::gCod = ModGlobal::gDB()
                          .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), QString::number(id), QStringLiteral("IDARTICULO"),
                                      QStringLiteral("ID"), 3, QString(), true, false)
                          .toString();
    ArticuloSuper& f = ArticuloSuper::Global();
    f.pLlamadaInterna = true;
    f.pLlamadaPrecios = false;
    f.pAceptar = false;
    f.pCancelar = false;
    // With the draft in use the form stages; without it, it writes live (the form is the session's
    // one, and may have staged for an earlier edit).
    f.pBorrador = PreciosAlBorrador();
    if (f.pBorrador) f.ChkLimpiarVisible = false;
    f.TxtFields[0].Texto = Articulos::gCod.trimmed();
    f.CampoValida(f.TxtFields[0]);
    // The form read the article now; the column edited is compared with what the cell showed:
    // another value stored since is the other station's, asked by the form's save.
    if (f.Leido.Tomado() && f.Leido.Conoce(columna) &&
        TextoCelda(GrillaPlanilla->TextMatrix(0, GrillaPlanilla->Col()), f.Leido.Leido(columna)).trimmed() != m_celdaMostrada.trimmed())
        f.Leido.Supone(columna, ValorMostrado(m_celdaMostrada, true));
    f.DatosTab1();
    const int campo = CampoRetail(columna, NombresClases());
    if (campo < 0 || campo >= f.TxtFields.size()) return false;
    QString texto = valor;
    if (campo == CampoPorcSeguro) {
        // The form's field and the typed value are operator texts: the one reader reads both, and
        // the percentage goes into the field as the operator would type it.
        const Currency lista = ModFormato::ValorImporte(f.TxtFields[10].Texto);
        if (lista == Currency()) throw ProgramError(ErrNumber::DivisionByZero, QStringLiteral("Division by zero"));
        texto = ModFormato::FmtNumero(100.0 * ModFormato::ValorImporte(valor).toDouble() / lista.toDouble());
    }
    f.TxtFields[campo].Texto = texto;
    f.CampoValida(f.TxtFields[campo]);
    f.UtilVek1_click(QStringLiteral("GRABAR"));
    // With the internal call GRABAR always ends with pAceptar set; whether the article landed
    // (every field accepted and the save stored) is the form's save error.
    return f.pAceptar && !f.mErrorGrabacion;
}

void Frm_PlanillaEdt::actualizaVariantesDescripcion()
{
    gDisplay().CartelInicio(QStringLiteral("Actualizando"), false);
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, QStringLiteral("Actualizando"), QStringLiteral("Aguarde por favor..."));
    if (FormularioArticulo* f = RegistroFormularios::Formulario(RegistroFormularios::Edicion::Estandar)) {
        f->SetTextoCodigo(celdaFila(QStringLiteral("IDARTICULO")).trimmed());
        f->CampoValidaCodigo();
        f->ActualizaTalleColor(true);
    }
    gDisplay().CartelCerrar();
}

// ---- cost correction -------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::CorrigeCosto(QString& idArt, const QList<QPair<QString, QString>>& Tecleado)
{
    const ExtUtil& u = gExtUtil();
    DB_Dll& db = ModGlobal::gDB();
    idArt = u.LimitaLargo(idArt, 25);
    RecordsetPtr art;
    db.AbrirRecordset(QStringLiteral("Select * from v_ma_articulos where idarticulo  = ") + DB_Dll::SQLValue(idArt, QStringLiteral("'")),
                      art);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PanelCosto p;
    const QString textoClase = CfgDatos(QStringLiteral("ClasePrecioListaProv")).trimmed();
    if (!textoClase.isEmpty()) {
        if (!u.EsNumero(textoClase)) throw ProgramError(ErrNumber::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("CorrigeCosto"));
        p.claseLista = int(qRound(u.ValorDouble(textoClase)));
    }
    if (p.claseLista < 0 || p.claseLista > 8) throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("CorrigeCosto"));
    if (!NoAlFinal(art)) throw ProgramError(3021, QStringLiteral("Either BOF or EOF is True"), QStringLiteral("CorrigeCosto"));
    const Recordset& a = *art;
    // The edited cell's columns as the edit writes them (a literal; NULL a Null), the others as stored.
    QMap<QString, QVariant> tecleado;
    for (const auto& [columna, literal] : Tecleado)
        tecleado.insert(columna.toUpper(), literal.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0
                                               ? QVariant()
                                               : QVariant::fromValue(Currency::fromString(literal)));
    auto valor = [&](const QString& campo) {
        const auto t = tecleado.constFind(campo.toUpper());
        return t != tecleado.constEnd() ? *t : a.field(campo);
    };
    auto noNulo = [&](const QString& campo) {
        const QVariant v = valor(campo);
        if (v.isNull() || !v.isValid()) throw ProgramError(94, QStringLiteral("Invalid use of Null"), QStringLiteral("CorrigeCosto"));
        return Currency::fromVariant(v);
    };
    auto nuloCero = [&](const QString& campo) {
        const QVariant v = valor(campo);
        return v.isNull() || !v.isValid() ? Currency() : Currency::fromVariant(v);
    };
    const QVariant desde = a.field(QStringLiteral("FhDtoDesde")), hasta = a.field(QStringLiteral("FhDtoHasta"));
    const QDateTime d = desde.toDateTime(), h = hasta.toDateTime();
    if (!desde.isNull() && !hasta.isNull() && d.isValid() && h.isValid()) {
        const QDate hoy = QDate::currentDate();
        p.periodo = h >= d && d.date() <= hoy && h.date() >= hoy;
    } else {
        // Two blank dates leave the discounts always in force; a Null date never does.
        p.periodo = !desde.isNull() && !hasta.isNull() && desde.toString().trimmed().isEmpty() &&
                    hasta.toString().trimmed().isEmpty();
    }
    p.precios[1] = noNulo(QStringLiteral("precio1"));
    for (int k = 2; k <= 8; ++k) p.precios[k] = nuloCero(QStringLiteral("precio%1").arg(k));
    for (int k = 1; k <= 9; ++k) p.dtos[k] = nuloCero(QStringLiteral("Dto%1").arg(k));
    for (int k = 1; k <= 3; ++k) p.recs[k] = nuloCero(QStringLiteral("Rec%1").arg(k));
    p.impuestos = noNulo(QStringLiteral("Impuestos"));
    p.porcSeguro = noNulo(QStringLiteral("PorcSeguro"));
    const Correccion c = PlanillaEdicion::CorrigeCosto(p);

    // The article's row takes the cell's columns, the new cost and the insurance in one write;
    // every sale list the cost and the insurance (where class 3 is not the sale class, which is
    // each list's own price). Each list as the retail form leaves it for the same typed value (and
    // as the draft stages it through the form): re-priced from its margin where the lists respect
    // their mark-ups ("RespetarMKUP"), else its margin worked again over the price it holds.
    CostoArticulo::Cambio cambio;
    // The stored code as it is (the null-safe reader trims texts).
    cambio.idArticulo = a.field(QStringLiteral("IdArticulo")).toString();
    cambio.costo = c.costo;
    tecleado.remove(QStringLiteral("COSTO"));
    tecleado.insert(QStringLiteral("PRECIO3"), QVariant::fromValue(c.seguro));
    for (auto it = tecleado.cbegin(); it != tecleado.cend(); ++it) cambio.articulo.append({it.key(), it.value()});
    if (int(u.ValorDouble(ClaseVenta)) != 3) cambio.listas.append({QStringLiteral("PRECIO3"), QVariant::fromValue(c.seguro)});
    CostoArticulo::Ajustes ajustes = CostoArticulo::ConClaseVenta(int(u.ValorDouble(ClaseVenta)), DecimalesArticulos);
    if (EsSIRecortado(CfgDatos(QStringLiteral("RespetarMKUP")))) ajustes.listas = CostoArticulo::Listas::ConservanMargen;
    db.CierraRecordset(art);
    try {
        CostoArticulo::Escribe(ajustes, cambio);
    } catch (const ProgramError& e) {
        throw CostoRechazado{e};
    }
    const int cc = ColId(QStringLiteral("COSTO"));
    if (cc > 0)
        GrillaPlanilla->setTextMatrix(GrillaPlanilla->Row(), cc, TextoCelda(QStringLiteral("Costo"), QVariant::fromValue(c.costo)));
}

QHash<QString, Currency> Frm_PlanillaEdt::escribeCostoHoja(const Currency& costo,
                                                          const std::function<void(const Recordset& articulo)>& verifica,
                                                          RecordsetPtr* escrita)
{
    const ExtUtil& u = gExtUtil();
    QHash<QString, Currency> escritos;
    CostoArticulo::Cambio cambio;
    cambio.idArticulo = celdaFila(QStringLiteral("IDARTICULO"));
    cambio.costo = costo;
    CostoArticulo::Ajustes ajustes = CostoArticulo::ConClaseVenta(int(u.ValorDouble(ClaseVenta)), DecimalesArticulos);
    // The row as the cost's write read it, with whether the database keeps variants, becomes the
    // sheet's row with what the write gave it.
    RecordsetPtr leida;
    QList<QPair<QString, QVariant>> articuloEscrito;
    if (escrita) {
        ajustes.leeTambien = QStringLiteral(", CASE WHEN EXISTS (SELECT 1 FROM V_MA_ARTICULOS WHERE ") + ModCodigos::CondicionTalleDefault()
            + QStringLiteral(") THEN 1 ELSE 0 END AS TV_VARIANTES");
        ajustes.articuloEscrito = &articuloEscrito;
    }
    // The sale class follows the cost by the stored mark-up, to the articles' decimals, where no
    // policy rules the prices; the article's row is written once, with it.
    const int claseVenta = int(u.ValorDouble(ClaseVenta));
    ajustes.sigue = [&](const Recordset& a, CostoArticulo::Cambio& c) {
        if (verifica) verifica(a);
        if (escrita) leida = FilaCon(a, {});
        if (claseVenta <= 0 || !u.ValorCampoTexto(a.field(QStringLiteral("PoliticaPrecios"))).trimmed().isEmpty()) return;
        const QString columnaVenta = QStringLiteral("PRECIO%1").arg(claseVenta);
        const Currency p = PrecioArticulo::ADecimales(
            CalPorcUtilidadFila(&a, costo, Currency::fromVariant(a.field(QStringLiteral("Utilidad"))),
                                Currency::fromVariant(a.field(columnaVenta)), false, PreciosConIva),
            DecimalesArticulos);
        c.articulo.append({columnaVenta, QVariant::fromValue(p)});
        escritos.insert(columnaVenta, p);
    };
    // The lists keep their prices: each one's margin is worked over the new cost by the lists' rule.
    try {
        CostoArticulo::Escribe(ajustes, cambio);
    } catch (const ProgramError& e) {
        throw CostoRechazado{e};
    }
    if (escrita && leida && !articuloEscrito.isEmpty()) *escrita = FilaCon(*leida, articuloEscrito);
    return escritos;
}

// ---- row re-read -------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::ReleerFila(double Rw, long long ID)
{
    const int fila = int(qRound(Rw));
    KxFlexGrid* g = GrillaPlanilla;
    QString lista;
    RecordsetPtr rs;
    RunIgnoringErrors({
        [&] {
            for (int c = 1; c < g->Cols(); ++c) {
                const QString titulo = g->TextMatrix(0, c);
                if (c > 1 && ExcluidaDeRelectura(titulo)) continue;
                if (c > 1) lista += QLatin1Char(',');
                lista += KxDbGrid1->EquiCampo(QLatin1Char('[') + titulo + QLatin1Char(']'), false);
            }
        },
        [&] {
            // The draft sheet shows the article's staged prices where it has them, as its load did.
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("select ") + lista + QStringLiteral(" from ") +
                                                (ModoBorrador ? QStringLiteral("VT_PLANILLA_ART_BORRADOR") : QStringLiteral("vt_planilla_art")) +
                                                QStringLiteral(" where id = ") + QString::number(ID),
                                            rs, nullptr, 0, 1, -1, true);
        },
    });
    if (NoAlFinal(rs)) {
        for (int c = 1; c < g->Cols(); ++c) {
            RunIgnoringErrors({[&] {
                const QString campo = gExtUtil().QuitaCaracteres(
                    KxDbGrid1->EquiCampo(QLatin1Char('[') + g->TextMatrix(0, c) + QLatin1Char(']'), false), QStringLiteral("["),
                    QStringLiteral("]"));
                // A field the read does not hold leaves the cell as it was; one stored empty shows
                // empty, as the load shows it: no cell keeps a value that is not stored.
                if (!rs->hasField(campo)) return;
                g->setTextMatrix(fila, c, TextoCelda(g->TextMatrix(0, c), rs->field(campo)));
            }});
        }
    }
    RunIgnoringErrors({[&] { ModGlobal::gDB().CierraRecordset(rs); }});
}

bool Frm_PlanillaEdt::ComparaFilaConArticulo(const Recordset& rs)
{
    const ExtUtil& u = gExtUtil();
    auto campo = [&](const QString& dataField) {
        const int i = IndiceCampo(dataField);
        if (i < 0 || i >= TxtFields.size())
            throw ProgramError(9, QStringLiteral("Subscript out of range"), QStringLiteral("ComparaFilaConArticulo"));
        return TxtFields[i]->text();
    };
    // The stored fields by the money type; the cell and the entry fields, operator texts, by the
    // one reader of them.
    auto importe = [&](const QVariant& v) { return u.ValorCurrency(u.ValorCampoTexto(v)); };
    auto tecleado = [&](const QString& dataField) { return ModFormato::ValorImporte(campo(dataField)); };
    const Currency costoCelda = ModFormato::ValorImporte(celdaFila(QStringLiteral("Costo")));
    if (costoCelda != importe(rs.field(QStringLiteral("Costo")))) return true;
    for (int k = 1; k <= 8; ++k)
        if (tecleado(QStringLiteral("precio%1").arg(k)) != importe(rs.field(QStringLiteral("precio%1").arg(k))))
            return true;
    if (campo(QStringLiteral("politicaprecios")).compare(u.ValorCampoTexto(rs.field(QStringLiteral("PoliticaPrecios"))),
                                                         Qt::CaseInsensitive) != 0)
        return true;
    if (tecleado(QStringLiteral("utilidad")) != importe(rs.field(QStringLiteral("Utilidad")))) return true;
    for (int k = 1; k <= 5; ++k)
        if (tecleado(QStringLiteral("dto%1").arg(k)) != importe(rs.field(QStringLiteral("Dto%1").arg(k)))) return true;
    for (int k = 1; k <= 3; ++k)
        if (tecleado(QStringLiteral("rec%1").arg(k)) != importe(rs.field(QStringLiteral("Rec%1").arg(k)))) return true;
    if (tecleado(QStringLiteral("PoliticaPrecios")) != importe(rs.field(QStringLiteral("PoliticaPrecios")))) return true;
    if (tecleado(QStringLiteral("Impuestos")) != importe(rs.field(QStringLiteral("Impuestos")))) return true;
    if (tecleado(QStringLiteral("TasaIva")) != importe(rs.field(QStringLiteral("TasaIVA")))) return true;
    return false;
}

// ---- column fill ----------------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::Completar()
{
    KxFlexGrid* g = GrillaPlanilla;
    Dll_Display& d = gDisplay();
    int cuenta = 0;
    for (int r = g->Row(); r <= g->RowSel(); ++r) ++cuenta;
    QString valor = g->Text();
    int columna = g->Col();
    if (MsgBox(TextoConfirmaCompletar(cuenta, g->TextMatrix(0, columna), valor), MsgBoxStyle::Question | MsgBoxStyle::YesNo,
               QStringLiteral("Atención!")) != MsgBoxResult::Yes)
        return;
    bool ventana = true;
    auto trata = [&](const ProgramError& e) {
        d.CartelCerrar();
        ventana = false;
        Completando = false;
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical,
                                             QStringLiteral("Aviso al operador"));
    };
    int inicio = 0;
    try {
        RunTreatedStep(trata, [&] {
            valor = g->Text();
            SetDataField(EditorCelda, g->TextMatrix(0, g->Col()));
            inicio = g->Row();
            columna = g->Col();
        });
        RunTreatedStep(trata, [&] { d.CartelInicio(QStringLiteral("Completando datos"), true); });
        const int fin = g->RowSel();
        for (int r = inicio; r <= fin; ++r) {
            bool cancela = false;
            QString anterior;
            RunTreatedStep(trata, [&] {
                g->setRow(r);
                g->setCol(columna);
                anterior = g->TextMatrix(r, columna);
                g->setTextMatrix(r, columna, valor);
            });
            RunTreatedStep(trata, [&] {
                bool cancelado = false;
                if (ventana) d.CartelMostrar(cancelado, QStringLiteral("Completando"), g->TextMatrix(r, columna), QString::number(r));
                if (cancelado) {
                    d.CartelCerrar();
                    if (MsgBox(QStringLiteral("Desea cancelar el proceso"), MsgBoxStyle::Question | MsgBoxStyle::YesNo, QString()) ==
                        MsgBoxResult::Yes)
                        cancela = true;
                    else
                        d.CartelInicio(QStringLiteral("Completando datos"), true);
                }
            });
            if (cancela) break;
            RunTreatedStep(trata, [&] {
                EditorCelda->setText(valor);
                Completando = true;
                // The row's own value is what its write compares with, not the one copied in.
                MostradoAntes = anterior;
                KxDbGrid1_txtEditKeyDown(13, 0);
                MostradoAntes.reset();
                Completando = false;
                // A row that was not written shows its stored value, not the copied one.
                if (UltimaEscritura == Escritura::Rechazada || UltimaEscritura == Escritura::Fallida)
                    g->setTextMatrix(r, columna, anterior);
            });
            RunTreatedStep(trata, [&] { QApplication::processEvents(); });
        }
        RunTreatedStep(trata, [&] {
            if (ventana) d.CartelCerrar();
            g->setCol(columna);
            g->setRow(inicio);
        });
    } catch (const StepAbandoned&) {
        Completando = false;
    }
}

// ---- purchase-unit panel ---------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::KxDbGrid1_MSFlexGridRowColChange()
{
    KxFlexGrid* g = GrillaPlanilla;
    const ExtUtil& u = gExtUtil();
    QLineEdit* venta = TxtFields.value(IndiceCampo(QStringLiteral("IDUNIDAD")));
    QLineEdit* compra = TxtFields.value(IndiceCampo(QStringLiteral("ud_cpra")));
    QString descripcion, udCompra, udVenta, codigo;
    long id = 0;
    bool sigue = true;
    RunIgnoringErrors({
        [&] { PicRegla->Ubica(); },
        [&] { sigue = ChkUdCompra->checkState() != Qt::Unchecked; },
    });
    if (!sigue) return;
    RunIgnoringErrors({
        [&] { FrmUdCpra->setVisible(true); },
        [&] { id = u.ValorLong(g->TextMatrix(g->Row(), g->Cols() - 1).trimmed()); },
    });
    if (id < 1 || g->Row() < 1) {
        lblart->setText(QString());
        txtUdCompra->setText(QString());
        return;
    }
    RecordsetPtr rs;
    RunIgnoringErrors({
        [&] {
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("select * from v_ma_articulos where id = ") + QString::number(id), rs);
        },
        [&] {
            if (!NoAlFinal(rs)) return;
            descripcion = u.ValorCampoTexto(rs->field(QStringLiteral("Descripcion")));
            udCompra = u.ValorCampoTexto(rs->field(QStringLiteral("Ud_Cpra")));
            udVenta = u.ValorCampoTexto(rs->field(QStringLiteral("IdUnidad")));
            // Codes are compared fitted the way they are stored.
            codigo = u.LimitaLargo(u.ValorCampoTexto(rs->field(QStringLiteral("IdArticulo"))), 25);
        },
        [&] { if (venta) venta->setText(udVenta); },
        [&] { if (compra) compra->setText(udCompra); },
        [&] { ModGlobal::gDB().CierraRecordset(rs); },
        [&] {
            if (udCompra.isEmpty()) return;
            RecordsetPtr eq;
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("select * from s_ta_equiv where idarticulo = ") +
                                                DB_Dll::SQLValue(codigo, QStringLiteral("'")) + QStringLiteral(" and idunidad = ") +
                                                DB_Dll::SQLValue(udCompra, QStringLiteral("'")) +
                                                QStringLiteral(" and idunidad_equiv = ") + DB_Dll::SQLValue(udVenta, QStringLiteral("'")),
                                            eq);
            // The stored quantity as the operator reads numbers, a text the panel reads back.
            txtUdCompra->setText(NoAlFinal(eq) ? ModFormato::FmtNumero(eq->field(QStringLiteral("Coeficiente"))) : QStringLiteral("1"));
            ModGlobal::gDB().CierraRecordset(eq);
        },
        [&] {
            lblart->setText(QStringList{descripcion, codigo, udCompra, udVenta, txtUdCompra->text()}.join(QLatin1Char(';')));
        },
    });
}

void Frm_PlanillaEdt::txtUdCompra_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        int k = 13;
        KxDbGrid1_MSFlexGridKeyDown(k, 0);
    }
}

void Frm_PlanillaEdt::txtUdCompra_KeyDown(int KeyCode, int /*Shift*/)
{
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k)) return;
    const ExtUtil& u = gExtUtil();
    DB_Dll& db = ModGlobal::gDB();
    KxFlexGrid* g = GrillaPlanilla;
    QLineEdit* venta = TxtFields.value(IndiceCampo(QStringLiteral("IDUNIDAD")));
    QLineEdit* compra = TxtFields.value(IndiceCampo(QStringLiteral("ud_cpra")));
    auto trata = [](const ProgramError& e) {
        return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore | MsgBoxStyle::Critical, QString());
    };
    auto aviso = [](const QString& m) {
        FrmMsgBox n;
        n.Mensaje = m;
        n.Titulo = QStringLiteral("Aviso al operador");
        n.Espera = 4;
        n.MostrarModal();
    };
    try {
        const QStringList partes = lblart->text().split(QLatin1Char(';'));
        bool guarda = partes.size() == 5 && venta && compra;
        // The quantity typed and the one shown before, both operator texts, by the one reader.
        double cantidad = 1;
        if (guarda) {
            guarda = !IgualRecortado(txtUdCompra->text(), partes[4]) || !IgualRecortado(compra->text(), partes[2]) || !IgualRecortado(venta->text(), partes[3]);
            if (guarda && !ModFormato::LeeNumero(txtUdCompra->text(), cantidad)) {
                // A quantity it cannot read is refused here, and nothing is written.
                ValorNumerico::Regla regla;
                regla.maximo = 1e9;
                MsgBox(ValorNumerico::Rechazo(txtUdCompra->toolTip(), txtUdCompra->text(), regla),
                       MsgBoxStyle::Critical | MsgBoxStyle::OKOnly, QStringLiteral("Aviso al operador..."));
                return;
            }
            guarda = guarda && (cantidad != ModFormato::ValorNumero(partes[4]) || !IgualRecortado(compra->text(), partes[2]) ||
                                !IgualRecortado(venta->text(), partes[3]));
        }
        if (guarda && !PuedeModificarPrecios) {
            // The equivalence prices every purchase: it is written under the price-edit right.
            MsgBox(QStringLiteral("Su usuario No esta autorizado para modificar los importes"), MsgBoxStyle::Information,
                   QStringLiteral("Aviso al Operador"));
            guarda = false;
        }
        if (guarda) {
            const QString U = u.LimitaLargo(compra->text(), 4), V = u.LimitaLargo(venta->text(), 4);
            bool existe = true;
            RunTreatedStep(trata, [&] {
                RecordsetPtr rs;
                existe = db.ExisteEnTabla(QStringLiteral("v_ta_unidad"), U, QStringLiteral("idunidad"), &rs, 8, QString(), true);
                db.CierraRecordset(rs);
            });
            if (!existe) return aviso(QStringLiteral("codigo inexistente ") + U);
            RunTreatedStep(trata, [&] {
                RecordsetPtr rs;
                existe = db.ExisteEnTabla(QStringLiteral("v_ta_unidad"), V, QStringLiteral("idunidad"), &rs, 8, QString(), true);
                db.CierraRecordset(rs);
            });
            if (!existe) return aviso(QStringLiteral("codigo inexistente ") + V);
            if (cantidad != 1 && U.trimmed() == V.trimmed()) {
                aviso(QStringLiteral("Si las unidades de compra y venta son iguales, las unidades equivalentes debe ser uno 1"));
                txtUdCompra->setText(QStringLiteral("1"));
                cantidad = 1;
            }
            const QString articulo = u.LimitaLargo(partes[1], 25);
            RunTreatedStep(trata, [&] {
                RecordsetPtr rs;
                db.AbrirRecordset(QStringLiteral("select * from s_ta_equiv where idarticulo = ") +
                                      DB_Dll::SQLValue(articulo, QStringLiteral("'")) + QStringLiteral(" and idunidad = ") +
                                      DB_Dll::SQLValue(U, QStringLiteral("'")) + QStringLiteral(" and idunidad_equiv = ") +
                                      DB_Dll::SQLValue(V, QStringLiteral("'")),
                                  rs, nullptr, 2, 3);
                if (!NoAlFinal(rs)) {
                    rs->addNew();
                    rs->setField(QStringLiteral("IdArticulo"), articulo);
                    rs->setField(QStringLiteral("IdUnidad"), U);
                    rs->setField(QStringLiteral("IDUNIDAD_EQUIV"), V);
                }
                rs->setField(QStringLiteral("Coeficiente"), cantidad);
                rs->update();
                db.CierraRecordset(rs);
            });
            RunTreatedStep(trata, [&] {
                QString error;
                if (!Ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET UD_CPRA = ") + DB_Dll::SQLValue(U, QStringLiteral("'")) +
                                 QStringLiteral(", IDUNIDAD = ") + DB_Dll::SQLValue(V, QStringLiteral("'")) +
                                 QStringLiteral(", usuario = ") + Usuario() + QStringLiteral(" WHERE IDARTICULO = ") +
                                 DB_Dll::SQLValue(articulo, QStringLiteral("'")),
                             error))
                    MsgBox(error, MsgBoxStyle::Critical, QStringLiteral("Atencion ... "));
            });
        }
        RunTreatedStep(trata, [&] {
            if (KeyCode == 40 || KeyCode == 13) {
                if (g->Row() < g->Rows() - 1) g->setRow(g->Row() + 1);
            } else if (KeyCode == 38) {
                if (g->Row() > 1) g->setRow(g->Row() - 1);
            }
        });
        RunTreatedStep(trata, [&] { KxDbGrid1_MSFlexGridRowColChange(); });
    } catch (const StepAbandoned&) {
    }
}
