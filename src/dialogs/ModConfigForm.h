#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QComboBox;
class QWidget;

// What the saved form state reads and writes of a paged grid control (KxDbGrid implements it):
// its page size, its chosen columns and the widths of its inner grid's columns, in twips.
class EstadoGrillaFormulario {
public:
    virtual ~EstadoGrillaFormulario() = default;
    virtual QString EstadoPagesize() const = 0;
    virtual void SetEstadoPagesize(const QString& valor) = 0;
    virtual QString EstadoCamposSel() const = 0;
    virtual void SetEstadoCamposSel(const QString& valor) = 0;
    virtual int EstadoCols() const = 0;
    virtual int EstadoColWidth(int col) const = 0;
    virtual void SetEstadoColWidth(int col, int twips) = 0;
    // The sort a template keeps ("" for the statement's own order); a grid without one keeps none.
    virtual QString EstadoOrden() const { return QString(); }
    virtual void SetEstadoOrden(const QString&) {}
};

// Per-user form state in TA_CONFIG_FORM, and the named templates built on it.
//
// Controls are recognised by their Qt class (ExtForm's TipoControl): line and text edits
// ("TextBox", property "Text" with the data field), check boxes ("CheckBox", "Value" 0/1/2 with
// the data field or the array index), radio buttons ("OptionButton", "Value" True/False with
// their name or the array index), combo boxes ("ComboBox", "ListIndex" with the data field), list
// widgets ("ListBox", "List"/"Selected" when asked), tree views ("ListView", "ColWidth" and
// "ColPosition" per header caption), spin boxes ("SpinBox") and date edits ("DTPicker", as
// yyyy-mm-dd) with "Value", and a grid control (EstadoGrillaFormulario: "PageSize", "CamposSel",
// "ColWidth" per inner column, and in a template "Orden", its sort). The form's own rows ("Top", "Left", "Width", "Height", twips) go
// with the plain state only (an empty suffix).
namespace ModConfigForm {

// One remembered value.
struct FilaEstado {
    QString TipoObjeto, Nombre, Propiedad, DataField, Valor;
};

// Tuples per insert statement.
constexpr int FilasPorInsert = 500;

void GuardaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName,
                            bool GuardaListas = false);
void RecuperaUltimosValoresDB(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName);

// Named templates: the chooser is the form's combo "CboPlantilla".
void CargaPlantillas(const QString& Contexto, QWidget* Formulario);
void GuardaPlantilla(const QString& Contexto, QWidget* Formulario);
void AplicaPlantilla(const QString& Contexto, QWidget* Formulario);
void BorraPlantilla(const QString& Contexto, QWidget* Formulario);

// Runs at the start of every restore; it changes nothing.
void PreparaRecuperacionValores(QWidget* Formulario, const QString& OtrosParametros);

// The pieces, for callers and tests.
QString ClaveFormulario(const QWidget* Formulario, const QString& OtrosParametros); // cut to 100
QString UsuarioEstado(const QString& OtrosParametros);                              // cut to 50
// The rows the form gives, in the order they are written (before OnlyObjectName filters them).
QVector<FilaEstado> FilasFormulario(QWidget* Formulario, const QString& OtrosParametros, bool GuardaListas);
// The delete and the inserts a save sends.
QStringList SentenciasGuardado(QWidget* Formulario, const QString& OtrosParametros, const QString& OnlyObjectName,
                               bool GuardaListas = false);
QString SentenciaLectura(const QWidget* Formulario, const QString& OtrosParametros);
// The template delete: the key of the trimmed name, and the key of the name as shown when the two differ.
QString SentenciaBorradoPlantilla(const QString& ClaveRecortada, const QString& ClaveTalCual);
// The chooser of the form (null when it has none).
QComboBox* CboPlantilla(QWidget* Formulario);

// The performance log of the restore (label, detail); writes nothing unless a hook is installed.
using LogRendimientoHook = std::function<void(const QString& etiqueta, const QString& detalle)>;
LogRendimientoHook SetLogRendimientoHook(LogRendimientoHook hook);

} // namespace ModConfigForm
