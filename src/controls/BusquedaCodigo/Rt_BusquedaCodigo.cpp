/*
 * Links a form's code field to the search control: a released key, given as a Windows code, either
 * opens the control by the field or refreshes the search already open. MostrarBusquedaCodigo
 * filters tags and keys and asks the control whether the tag can be searched; Muestra then places,
 * sizes and fills it. TeclaVirtual supplies the codes that filter expects. Separately, sp_Cfg
 * reads a configuration value, first preparing an SQLite connection to answer the stored procedure
 * call.
 */
#include "Rt_BusquedaCodigo.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "Breves.h"
#include "BusquedaCodigo.h"
#include "DB_Dll.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "MapaBusqueda.h"
#include "ModErrores.h"
#include "ModGlobal.h"
#include "SqliteProvider.h"
#include "TSqlTranslator.h"

namespace {

constexpr int T = BusquedaCodigo::kTwips;

// Positions are Qt pixels times T, the unit passed to MoveTw and ResizeTw. The search runs last,
// once the table and the search text are set.
void Muestra(BusquedaCodigo* ctl, QLineEdit* txt, const QString& ubicacion)
{
    int left = 0, top = 0;
    const QString tag = TagOf(txt);
    if (ubicacion == QLatin1String("0")) {
        // Walk up the field's containers to the one the control sits on.
        int niveles = 0, sumaL = 0, sumaT = 0, ultimoL = 0, ultimoT = 0;
        // Adds up the offsets of at most five containers; the last one's own is taken off
        // afterwards, since the control is positioned inside it. A field at x 10 in a frame at x
        // 20 on the control's form gives 30 * T, wherever the form stands.
        QWidget* cont = txt->parentWidget();
        while (cont && niveles < 5) {
            ++niveles;
            ultimoL = cont->x() * T;
            ultimoT = cont->y() * T;
            sumaL += ultimoL;
            sumaT += ultimoT;
            if (cont == ctl->parentWidget() || !cont->parentWidget()) break;
            cont = cont->parentWidget();
        }
        if (niveles > 1) {
            left = txt->x() * T + sumaL - ultimoL;
            top = txt->y() * T + sumaT - ultimoT - 20;
        } else {
            left = txt->x() * T;
            top = txt->y() * T - 20;
        }
    } else if (ubicacion == QLatin1String("1")) {
        left = txt->x() * T;
        top = txt->y() * T - 20;
    }
    ctl->setSelStartInicial(txt->cursorPosition());
    ctl->MoveTw(left, top);
    const int anchoCampo = txt->width() * T;
    // A field wider than 3900 gives its own width; a narrower one gets 3900, or 2295 when it is a
    // date field.
    const int ancho = anchoCampo > 3900 ? anchoCampo : (Igual(tag, "FECHA") ? 2295 : 3900);
    ctl->CodigoAnt = txt->text();
    ctl->CodigoNoConfirmado = txt->text();
    ctl->ResizeTw(ancho, txt->height() * T * 10);
    ctl->setVisible(true);
    ctl->raise();
    ctl->setFocus();
    if (ctl->Tabla().isEmpty()) {
        QString t = tag;
        if (t.contains(QLatin1String("FIS_"), Qt::CaseInsensitive)) t = t.mid(4);
        ctl->setTabla(t);
    }
    ctl->Buscar = txt->text();
    // The search box shows the field as it is now, with a key that reached the field while the
    // search was readied (its text changed searches).
    if (!Igual(tag, "FECHA") && ctl->TxtBusqueda->text() != ctl->Buscar.trimmed())
        ctl->TxtBusqueda->setText(ctl->Buscar.trimmed());
    else
        ctl->Busqueda();
    // Puts back the text recorded on opening, in case the search changed the field; a date field
    // is not rewritten.
    if (!Igual(tag, "FECHA")) txt->setText(ctl->CodigoAnt);
    ctl->setVisible(true);
}

} // namespace

namespace Rt_BusquedaCodigo {

void MostrarBusquedaCodigo(BusquedaCodigo* ctlBusqueda, QLineEdit* txtCampo, int KeyCode, const QString& Ubicacion)
{
    if (!ctlBusqueda || !txtCampo) return;
    const QString tag = TagOf(txtCampo);
    const QString tr = tag.trimmed();
    if (Igual(tr, "TA_CODIGOSPOSTALES") || Igual(tr, "ZONA")) return;
    for (const char* x : {"V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES", "MAPINFO_LOCALIDADESCP",
                          "AP_COMPROBANTES", "NROPRCOSTO", "REC", "OT_E", "MA_CUENTASSUC"})
        if (Igual(tag, x)) return;
    // The tag is swapped just for the lookups below; the end of the function restores it, also
    // after a caught exception.
    if (Igual(tag, "Vt_TA_Cpte")) SetTag(txtCampo, QStringLiteral("V_TA_Cpte"));
    // Lets through F5 (116), space, digits, letters, Delete (46), Backspace (8) and 96 to 122,
    // which spans the keypad and F1 to F11. Enter, Tab, Escape and the arrows do not pass.
    const bool tecla = KeyCode == 116 || KeyCode == 32 || (KeyCode >= 48 && KeyCode <= 57) || (KeyCode >= 65 && KeyCode <= 90)
        || (KeyCode >= 96 && KeyCode <= 122) || KeyCode == 46 || KeyCode == 8;
    // Read before BusquedaDisponible, so that a control opened during that call can be told from
    // one open all along.
    const bool abierto = !ctlBusqueda->isHidden();
    try {
        if (tecla && ctlBusqueda->BusquedaDisponible(TagOf(txtCampo))) {
            if (!abierto && !ctlBusqueda->isHidden()) {
                // A later key opened it while this one readied the search: that opening took the
                // field as it then was, and what followed went into the search box.
            } else if (KeyCode == 116 || ctlBusqueda->isHidden()) {
                Muestra(ctlBusqueda, txtCampo, Ubicacion);
            } else {
                ctlBusqueda->Buscar = txtCampo->text();
                ctlBusqueda->Busqueda();
            }
        }
    } catch (const std::exception&) {
        // The placement shows nothing of its own failures.
    }
    SetTag(txtCampo, tag);
}

// Keypad keys are tried first because their codes differ: 5 is 101 on the keypad and 53 on the
// main row. A keypad key not listed there, such as Enter, goes on to the general mapping.
int TeclaVirtual(int qtKey, Qt::KeyboardModifiers mods)
{
    if (mods & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    default: return 0;
    }
}

void AseguraSp1GetCfg(const DbProviderPtr& conexion)
{
    // A null connection gives a null cast result too, and returns below.
    auto* sqlite = dynamic_cast<SqliteProvider*>(conexion.get());
    if (!sqlite) return;
    sqlite->translator().registerProcedure(QStringLiteral("sp1_getCfg"), [](const QStringList& args) {
        return QStringList{MapaBusqueda::ConsultaCfgSqlite(args.value(0, QStringLiteral("''")))};
    });
}

// Without a row the value is a single blank; after a failed run it is a null string and ValorAux
// is cleared, so a caller can tell the two apart.
QString sp_Cfg(const QString& Campo, QString* ValorAux)
{
    QString valor;
    QString aux;
    RecordsetPtr rs;
    StepRunner pasos([](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, QStringLiteral("sp_Cfg")); });
    pasos.step([&] { QCoreApplication::processEvents(); })
        .step([&] {
            DbProviderPtr cnn = ModGlobal::gDB().gCnn;
            if (!cnn) throw ProgramError(3704, QStringLiteral("La conexion no esta abierta."), QStringLiteral("Rt_BusquedaCodigo"));
            AseguraSp1GetCfg(cnn);
            rs = cnn->query(MapaBusqueda::SentenciaCfg(Campo));
        })
        .step([&] {
            const ExtUtil& u = gExtUtil();
            if (!rs || rs->recordCount() == 0) {
                valor = QStringLiteral(" ");
                aux.clear();
            } else {
                rs->moveFirst();
                valor = u.ValorCampo(rs->field(QStringLiteral("Valor"))).toString();
                aux = u.ValorCampo(rs->field(QStringLiteral("ValorAux"))).toString();
            }
        });
    if (!pasos.run()) {
        if (ValorAux) ValorAux->clear();
        return QString();
    }
    // For these keys an empty Valor is replaced by ValorAux. The blank given for a missing row is
    // not empty, so it stays.
    for (const char* k : {"Mensaje_Respuesta", "Mensaje_Recibido", "Mensaje_Bienvenida", "Mensaje_FueraHorario",
                          "Mensaje_ContactosIgnorados", "TEXTOCONEXION_DEFAULT", "TEXTOCONEXION_DEFAULT2"})
        if (Igual(Campo, k) && valor.isEmpty() && !aux.isEmpty()) valor = aux;
    if (ValorAux) *ValorAux = aux;
    return valor;
}

} // namespace Rt_BusquedaCodigo
