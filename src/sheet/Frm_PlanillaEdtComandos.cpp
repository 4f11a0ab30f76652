// The sheet's commands: the buttons of the command panel, the toolbar and the function keys, the
// deletion of the marked articles, the export and the catalogue list.
#include "Frm_PlanillaEdt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <cstdlib>

#include "AperturasPlanilla.h"
#include "BusquedaCodigo.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "articles/window/ModAbrirArticulo.h"
#include "ModConfigForm.h"
#include "ModConfiguracion.h"
#include "ModEstilos.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "Operator.h"
#include "Paths.h"
#include "PlanillaComandos.h"
#include "ProgramError.h"
#include "UtilVek.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString CfgDatos(const QString& clave) { return ModConfiguracion::Cfg(clave, nullptr, QStringLiteral("DATOS")); }

bool ModoPalabraBorrador()
{
    return ModGlobal::gParametroAdicional.compare(QLatin1String("borrador"), Qt::CaseInsensitive) == 0;
}

int Trata(const ProgramError& e) { return gExtUtil().TratamientoErrores(e); }

// The sheet previews every key pressed in it (or in its code-search popup) before the focused
// control gets it; the key then goes on to that control.
class VistaPreviaTeclas : public QObject {
public:
    explicit VistaPreviaTeclas(Frm_PlanillaEdt* hoja) : QObject(hoja), m_hoja(hoja) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        // A key the focused control leaves goes on to its parents: the sheet sees it once.
        if (e == m_evento && m_receptor && w != m_receptor && w->isAncestorOf(m_receptor)) return false;
        m_evento = e;
        m_receptor = w;
        const bool enBusqueda = m_hoja->BusquedaCodigo1 && (w == m_hoja->BusquedaCodigo1 || m_hoja->BusquedaCodigo1->isAncestorOf(w));
        if (w->window() != m_hoja && !enBusqueda) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Escape on the grid is the grid's: in the cell editor it cancels the edit, on a cell it
        // does nothing. The toolbar's Escape (which closes the sheet) never sees it.
        if (k->key() == Qt::Key_Escape && m_hoja->KxDbGrid1 && (w == m_hoja->KxDbGrid1 || m_hoja->KxDbGrid1->isAncestorOf(w)))
            return false;
        int codigo = UtilVek::VirtualKey(k->key());
        if (codigo == 0) return false;
        const int shift = (k->modifiers() & Qt::ShiftModifier ? 1 : 0) | (k->modifiers() & Qt::ControlModifier ? 2 : 0) |
                          (k->modifiers() & Qt::AltModifier ? 4 : 0);
        try {
            m_hoja->Form_KeyDown(codigo, shift);
        } catch (const ProgramError& err) {
            Trata(err);
        }
        // A window the key opened (an article form, a message) ran keys of its own meanwhile: this
        // event is still the one handled, so that going on to the parents it runs nothing again.
        m_evento = e;
        m_receptor = w;
        return false;
    }

private:
    Frm_PlanillaEdt* m_hoja;
    const QEvent* m_evento = nullptr;
    QPointer<QWidget> m_receptor;
};

// The article code of the row the sheet holds by its id.
QString codigoDeId(long long id)
{
    return ModGlobal::gDB()
        .DatosTabla(QStringLiteral("V_MA_ARTICULOS"), QString::number(id), QStringLiteral("IDARTICULO"), QStringLiteral("ID"),
                    3, QString(), true, false)
        .toString();
}

} // namespace

void Frm_PlanillaEdt::conectaComandos()
{
    // The caption follows the box however it changes: a click, or a template or the saved state
    // that ticks it.
    connect(ChkAbajo, &QCheckBox::toggled, this, [this] { RotulaChkAbajo(); });
    connect(ChkAbajo, &QCheckBox::clicked, this, [this] { ChkAbajo_Click(); });
    qApp->installEventFilter(new VistaPreviaTeclas(this));
}

// ---- keys and toolbar ------------------------------------------------------------------------------

void Frm_PlanillaEdt::Form_KeyDown(int& KeyCode, int /*Shift*/)
{
    if (KeyCode == 123) {
        cmdEditar_Click();
        return;
    }
    if (KeyCode == 122) {
        if (!cmdArticulos->isHidden()) cmdArticulos_Click();
        return;
    }
    if (BusquedaCodigo1 && !BusquedaCodigo1->isHidden()) {
        // Over the code search only F5 acts: what was typed there becomes the filter's text.
        if (KeyCode != 116) return;
        if (QLineEdit* t = TxtFields.value(IndiceFiltro)) t->setText(BusquedaCodigo1->TextoIngresado);
    }
    UtilVek1->KeyAnalisis(KeyCode);
}

void Frm_PlanillaEdt::UtilVek1_click(const QString& Key)
{
    const QString k = Key.toUpper();
    if (k == QLatin1String("NUEVO")) {
        if (ModoBorrador) return;
        QString opcion = QStringLiteral("shell:Artorn");
        QString parametro = QStringLiteral("@ParametroAdicional=");
        long resultado = 0;
        ModLanzador::MenuExes(opcion, parametro, resultado);
        UtilVek1->setBorrarEnabled(true);
    } else if (k == QLatin1String("BORRAR")) {
        if (!ModoBorrador) BorraArticulosMarcados();
    } else if (k == QLatin1String("CONSULTAR")) {
        CmdConsultar(false);
    } else if (k == QLatin1String("CERRAR")) {
        close();
    }
}

// ---- check boxes ---------------------------------------------------------------------------------

void Frm_PlanillaEdt::chkMuestraStock_Click()
{
    if (chkMuestraStock->isChecked()) chkStockMinimo->setChecked(false);
}

void Frm_PlanillaEdt::chkStockMinimo_Click()
{
    if (chkStockMinimo->isChecked()) chkMuestraStock->setChecked(false);
}

void Frm_PlanillaEdt::RotulaChkAbajo()
{
    // The whole sentence, so that the box still says what Enter does.
    ChkAbajo->setText(ChkAbajo->isChecked() ? QStringLiteral("ENTER avanza a &Próxima Fila")
                                            : QStringLiteral("ENTER avanza a &Próxima Columna"));
}

void Frm_PlanillaEdt::ChkAbajo_Click()
{
    RunIgnoringErrors({
        [&] { RotulaChkAbajo(); },
        [&] { GrillaPlanilla->setFocus(); },
    });
}

// ---- the article of the current row ------------------------------------------------------------------

void Frm_PlanillaEdt::cmdArticulos_Click()
{
    if (GrillaPlanilla->isEnabled()) {
        try {
            DB_Dll& db = ModGlobal::gDB();
            const int fila = GrillaPlanilla->Row();
            const long long id =
                qRound64(gExtUtil().ValorCurrency(GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1)).toDouble());
            QString codigo;
            if (id > 0)
                codigo = db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), QString::number(id), QStringLiteral("IDARTICULO"),
                                       QStringLiteral("ID"), 8, QString(), true, false)
                             .toString();
            else
                codigo = GrillaPlanilla->TextMatrix(fila, ColId(QStringLiteral("IdArticulo"))).trimmed();
            Articulos::gLlamadaInterna = true;
            Articulos::gCod = codigo;
            Articulos::gBorrador = false;
            Articulos::gLlamadaPrecios = false;
            Articulos::AbrirFichaArticulo();
            ReleerFila(fila, id);
        } catch (const ProgramError& e) {
            Trata(e);
        }
    }
    ModEstilos::AplicarEstilo(this, true, -1);
}

void Frm_PlanillaEdt::cmdEditar_Click()
{
    const int fila = GrillaPlanilla->Row();
    const bool conId = ColId(QStringLiteral("Id")) >= 0;
    bool termina = !GrillaPlanilla->isEnabled() || (conId && FilaSinArticulo(fila));
    long long id = 0;
    QString codigo;
    StepRunner pasos(Trata);
    pasos.step([&] {
             if (termina || !conId) return;
             id = Rt::CLng(QVariant(GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1)));
         })
        .step([&] {
            if (termina) return;
            if (!conId) {
                codigo = GrillaPlanilla->TextMatrix(fila, ColId(QStringLiteral("IdArticulo"))).trimmed();
                return;
            }
            if (id <= 0) {
                termina = true;
                return;
            }
            codigo = codigoDeId(id);
        })
        .step([&] {
            if (termina) return;
            Articulos::gLlamadaInterna = true;
            Articulos::gCod = codigo;
            Articulos::gBorrador = ModoPalabraBorrador();
            Articulos::gLlamadaPrecios = true;
            Articulos::AbrirFichaArticulo();
        })
        .step([&] {
            if (!termina) ReleerFila(fila, id);
        })
        .step([&] { ModEstilos::AplicarEstilo(this, true, -1); });
    pasos.run();
}

void Frm_PlanillaEdt::CmdPreciosVenta_Click()
{
    if (!GrillaPlanilla->isEnabled()) return;
    const int fila = GrillaPlanilla->Row();
    if (FilaSinArticulo(fila)) return;
    // The form's loading lets events through: keys and clicks that come meanwhile wait until it
    // is up (they go to it, or to the sheet if it did not open), so the cursor does not leave the
    // row whose prices are opening.
    const EntradaRetenida espera(m_entradaEnEspera);
    long long id = 0;
    QString codigo;
    bool termina = false;
    StepRunner pasos(Trata);
    pasos.step([&] { id = Rt::CLng(QVariant(GrillaPlanilla->TextMatrix(fila, GrillaPlanilla->Cols() - 1))); })
        .step([&] {
            if (id <= 0) {
                termina = true;
                return;
            }
            codigo = codigoDeId(id);
        })
        .step([&] {
            if (termina) return;
            Articulos::gCod = codigo;
            Articulos::gBorrador = ModoPalabraBorrador();
            const auto& abre = AperturasPlanilla::Instaladas().preciosVenta;
            if (abre) abre(codigo.trimmed());
            else AperturasPlanilla::AvisaNoDisponible(QStringLiteral("Precios de Venta"));
        });
    pasos.run();
}

// ---- windows of the price draft -----------------------------------------------------------------------

void Frm_PlanillaEdt::cmdAumento_Click()
{
    try {
        const auto& abre = AperturasPlanilla::Instaladas().aumento;
        if (!abre) {
            AperturasPlanilla::AvisaNoDisponible(QStringLiteral("Aumentar %  o  MarkUP"));
            return;
        }
        abre(GrillaPlanilla, this);
        // With the dialog gone no window is active until the window manager gives the sheet its
        // activation back: the notice would open over no window, anywhere (behind the sheet too),
        // and hold the sheet's clicks and keys unseen. The sheet takes it first, the notice stands
        // over it.
        activateWindow();
        if (isVisible() && QApplication::activeWindow() != this) QApplication::setActiveWindow(this);
        const auto& aviso = AperturasPlanilla::Instaladas().avisoAumento;
        const QString texto = aviso ? aviso() : AperturasPlanilla::kAvisoBorrador;
        // A reminder of where the prices went: it takes Enter and Escape, and a click on "&Ver
        // Borrador", the button it names, opens the draft (held by a box, that click was lost).
        if (!texto.isEmpty())
            MsgBox(texto, MsgBoxStyle::Information | MsgBoxStyle::OKOnly | MsgBoxStyle::ClickThrough, QStringLiteral("Aviso"));
    } catch (const ProgramError& e) {
        Trata(e);
    }
}

void Frm_PlanillaEdt::cmdVerBorrador_Click()
{
    try {
        const auto& crea = AperturasPlanilla::Instaladas().borrador;
        if (!crea) {
            AperturasPlanilla::AvisaNoDisponible(QStringLiteral("Ver Borrador"));
            return;
        }
        // Each click opens a window of its own; the sheet keeps no hold on it.
        QWidget* ventana = crea();
        if (!ventana) return;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ModConfigForm::AplicaPlantilla(QString(), ventana);
        ventana->show();
    } catch (const ProgramError& e) {
        Trata(e);
    }
}

// ---- "Publicar Lista" -----------------------------------------------------------------------------------

void Frm_PlanillaEdt::CmdPublicar_Click()
{
    const DB_Dll& db = ModGlobal::gDB();
    // The password item carries the hand-over value (the database name), never a password.
    const QString linea = PlanillaComandos::LineaComandoPublicar(db.gServidor, db.gDBName, db.gUsuario, db.gDBName,
                                                                 ModInicio::Ajustes().marcaLineaComando);
    const QString carpeta = Paths::CarpetaPrograma();
    bool hallado = false;
    const QString programa =
        ModLanzador::ProgramaHermano(Paths::AgregaBarra(carpeta) + PlanillaComandos::ProgramaPublicar(), &hallado);
    if (!hallado) {
        ModLanzador::AvisaHermanoNoIniciado(programa, false);
        return;
    }
    if (!ExtSistema().EjecutaPrograma(programa, {linea}, carpeta)) ModLanzador::AvisaHermanoNoIniciado(programa, true);
}

// ---- deletion of the marked articles ------------------------------------------------------------------

void Frm_PlanillaEdt::BorraArticulosMarcados()
{
    KxFlexGrid* g = GrillaPlanilla;
    const int desde = g->Row();
    const int hasta = g->RowSel();
    const int paso = desde > hasta ? -1 : 1;
    const int colCodigo = ColId(QStringLiteral("IDARTICULO"));
    const int colDescripcion = ColId(QStringLiteral("DESCRIPCION"));
    auto nombre = [&](int r) {
        return PlanillaComandos::NombreArticulo(colCodigo >= 0 ? g->TextMatrix(r, colCodigo) : QString(),
                                                colDescripcion >= 0 ? g->TextMatrix(r, colDescripcion) : QString());
    };
    // The rows marked that hold an article: none (the one empty row of a page that found none)
    // asks nothing.
    int conArticulo = 0;
    for (int r = desde;; r += paso) {
        if (!FilaSinArticulo(r)) ++conArticulo;
        if (r == hasta) break;
    }
    if (conArticulo == 0) return;
    const int marcados = std::abs(hasta - desde) + 1;
    // Both questions open on "No": a stray key and Enter never delete.
    if (MsgBox(QStringLiteral("Muy importante...") + CRLF +
                   (marcados == 1 ? QStringLiteral("Esta opcion borra el articulo seleccionado")
                                  : QStringLiteral("Esta opcion borra los %1 articulos seleccionados").arg(marcados)) +
                   CRLF + QStringLiteral("-Esta seguro de Continuar...?"),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2,
               QStringLiteral("Atención!")) != MsgBoxResult::Yes)
        return;
    if (MsgBox(PlanillaComandos::PreguntaBorrado(std::abs(hasta - desde) + 1, nombre(desde)),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo | MsgBoxStyle::DefaultButton2,
               QStringLiteral("Ultimo Aviso?")) != MsgBoxResult::Yes)
        return;

    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) {
        MsgBox(QStringLiteral("No hay conexion con la base de datos: no se borro ningun articulo."), MsgBoxStyle::Exclamation,
               QStringLiteral("Atención!"));
        return;
    }
    const ExtUtil& u = gExtUtil();
    int borrados = 0;
    QString borrado1;
    auto avisa = [&] {
        if (borrados > 0) Operator().notice(PlanillaComandos::AvisoBorrado(borrados, borrado1), QStringLiteral("Atención!"));
    };
    const ExtSistema sistema;
    const QString usuario = sistema.UsuarioEquipo() + QLatin1Char('|') + sistema.NombreEquipo() + QLatin1Char('|') +
                            ModGlobal::gUsuarioSistema;
    for (int r = desde;; r += paso) {
        g->setRow(r);
        // The code comes from the identifier column by its title: the operator may move columns.
        QString codigo;
        if (colCodigo >= 0) {
            codigo = u.LimitaLargo(g->TextMatrix(r, colCodigo), 25);
        } else {
            const QString id = g->TextMatrix(r, g->Cols() - 1).trimmed();
            if (!id.isEmpty())
                codigo = u.LimitaLargo(db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), id, QStringLiteral("IDARTICULO"),
                                                     QStringLiteral("ID"), 3, QString(), true, true)
                                           .toString(),
                                       25);
        }
        if (!codigo.trimmed().isEmpty()) {
            // One article, one transaction: its rows, the article and its history row go together.
            QStringList sentencias = PlanillaComandos::SentenciasBorraArticulo(codigo);
            sentencias << PlanillaComandos::SentenciaHistoriaBaja(
                DB_Dll::SQLValue(QDateTime::currentDateTime(), QString()), codigo, usuario);
            const QString condicion = PlanillaComandos::CondicionArticulo(codigo);
            bool borrado = false;
            int respuesta = 0;
            for (;;) {
                try {
                    db.gCnn->beginTransaction();
                    for (const QString& s : sentencias) db.gCnn->execute(s);
                    // The points of sale lose it with the same commit.
                    for (const char* t : {"S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_ARTICULOS"})
                        ModGruposEmp::ActualizaGEmpresas(QString::fromLatin1(t), ModGruposEmp::Operacion::Baja,
                                                         ModGruposEmp::ClaveCambio::Donde(condicion));
                    db.gCnn->commitTransaction();
                    borrado = true;
                    break;
                } catch (const ProgramError& e) {
                    try {
                        if (db.gCnn->inTransaction()) db.gCnn->rollbackTransaction();
                    } catch (const ProgramError&) {
                    }
                    // Asked with nothing of the article held: retry deletes it again from its start.
                    respuesta = Trata(e);
                    if (respuesta != MsgBoxResult::Retry) break;
                }
            }
            if (!borrado) {
                MsgBox(QStringLiteral("El articulo ") + codigo.trimmed() +
                           QStringLiteral(" no se borro: quedo como estaba, con sus precios y equivalencias."),
                       MsgBoxStyle::Exclamation, QStringLiteral("Atención!"));
                // Ignore goes on with the next article; any other answer ends the command here.
                if (respuesta != MsgBoxResult::Ignore) {
                    avisa();
                    return;
                }
            } else if (++borrados == 1) {
                borrado1 = nombre(r);
            }
        }
        if (r == hasta) break;
    }
    // Only what the deletion changed is read again: the page shown and the count, lowered by it.
    if (borrados > 0) {
        CapturaAnchosColumnas();
        KxDbGrid1->QuitaFilas(borrados);
        GrillaPlanilla = KxDbGrid1->MsFlexGrid;
        // The page came with its numbers formatted; the price-list columns come formatted.
        AgregaListas();
        AplicaAnchosColumnas();
    }
    avisa();
}

// ---- export ---------------------------------------------------------------------------------------------

void Frm_PlanillaEdt::CmdExcel_Click()
{
    FileDialogRequest pedido;
    pedido.filter = QStringLiteral("Ingrese un nombre|*.xls");
    pedido.title = QStringLiteral("Buscar Archivos");
    const QString elegido = Operator().saveFileName(pedido);
    if (elegido.isEmpty()) return;
    const QString ruta = PlanillaComandos::NombreArchivoXls(elegido);
    const PlanillaComandos::ExportacionHtml hecho = PlanillaComandos::ExportaGrillaHtml(ruta, *GrillaPlanilla, windowTitle());
    if (hecho == PlanillaComandos::ExportacionHtml::Cancelada) return;
    if (hecho == PlanillaComandos::ExportacionHtml::NoEscrita) {
        MsgBox(QStringLiteral("No se pudo crear la planilla: ") + ruta, MsgBoxStyle::Exclamation, QStringLiteral("Atención"));
        return;
    }
    if (MsgBox(QStringLiteral("Se ha creado la planilla: ") + ruta + CRLF + QStringLiteral("-Desea abrirla ahora?"),
               MsgBoxStyle::Question | MsgBoxStyle::YesNo, QStringLiteral("Atención")) == MsgBoxResult::Yes) {
        ExtSistema sistema;
        sistema.EjecutaArchivo(0, QStringLiteral("open"), ruta, QString(), QString(), 6);
    }
}

// ---- catalogue list -------------------------------------------------------------------------------------

void Frm_PlanillaEdt::CrearCatalogo()
{
    DB_Dll& db = ModGlobal::gDB();
    const ExtUtil& u = gExtUtil();
    const QString lista = CfgDatos(QStringLiteral("VREL_LISTAPR"));
    QString clase = CfgDatos(QStringLiteral("CLASEDEPRECIODEFAULT"));
    if (clase.isEmpty()) clase = QStringLiteral("1");
    const QString campoPrecio = PlanillaComandos::CampoPrecioClase(clase);
    db.EjecutaConsultaRSQL(QStringLiteral("DELETE FROM V_MV_INSERT WHERE idinsert = 0"));

    // A list code as stored: a numeric code right-aligned in its four characters.
    const QString clave = u.LimitaLargo(lista, 4);
    QString nombreLista;
    QString sql;
    if (lista.isEmpty()) {
        gDisplay().CartelInicio(QStringLiteral("Cargando Articulos"), false);
        sql = QStringLiteral("SELECT IDTIPO AS Tipo, IdArticulo, DESCRIPCION AS DESCRIPCIONARTICULO, Costo, PRECIO1, PRECIO2, "
                             "PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8 FROM V_MA_ARTICULOS");
    } else {
        nombreLista = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), clave, QStringLiteral("Nombre"),
                                    QStringLiteral("idlista"), 8, QString(), true, false)
                          .toString();
        gDisplay().CartelInicio(QStringLiteral("Cargando lista ") + lista + QLatin1Char(' ') + nombreLista, false);
        // The price rows carry the article's brand (TIPO) and description of their own.
        sql = QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDLISTA = ") +
              DB_Dll::SQLValue(clave, QStringLiteral("'"));
    }
    RecordsetPtr rs;
    db.AbrirRecordset(sql, rs);
    auto texto = [&](const QString& campo) {
        return rs->hasField(campo) ? u.ValorCampoTexto(rs->field(campo)) : QString();
    };
    int filas = 0;
    QStringList sinPrecio;
    for (; rs && rs->isOpen() && !rs->eof(); rs->moveNext()) {
        ++filas;
        const QString codigo = texto(QStringLiteral("IdArticulo"));
        const QVariant precio = rs->hasField(campoPrecio) ? rs->field(campoPrecio) : QVariant();
        if (precio.isNull() || !precio.isValid()) {
            // A price that is not there is not published as an empty or zero price.
            sinPrecio << codigo.trimmed();
            continue;
        }
        const QString t = QStringLiteral("'");
        QString cantidades;
        QString columnas;
        for (int k = 1; k <= 10; ++k) {
            columnas += QStringLiteral(", Cantidad%1").arg(k);
            cantidades += QStringLiteral(", 0");
        }
        db.EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO V_MV_INSERT (FECHACARGA, VigenciaDesde, VigenciaHasta, IdInsert, FINALIZADO, "
                           "presentacion") +
            columnas + QStringLiteral(", IdLista, marca, IdArticulo, DescripcionArticulo, COSTO, PRECIO) VALUES (") +
            DB_Dll::SQLValue(DB_Dll::SQLValue(ModFechas::FechaServidor(), QString()), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(DB_Dll::SQLValue(ModFechas::FechaServidor(), QString()), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(QStringLiteral("31/12/9999"), t) + QStringLiteral(", 0, 0, ''") + cantidades + QStringLiteral(", ") +
            DB_Dll::SQLValue(lista, t) + QStringLiteral(", ") + DB_Dll::SQLValue(texto(QStringLiteral("Tipo")), t) +
            QStringLiteral(", ") + DB_Dll::SQLValue(codigo, t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(texto(QStringLiteral("DESCRIPCIONARTICULO")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(texto(QStringLiteral("Costo")), t) + QStringLiteral(", ") +
            DB_Dll::SQLValue(u.ValorCampoTexto(precio), t) + QStringLiteral(")"));
        bool cancelado = false;
        gDisplay().CartelMostrar(cancelado, QStringLiteral("Grabando "),
                                 codigo + QLatin1Char(' ') + texto(QStringLiteral("DESCRIPCIONARTICULO")));
    }
    if (rs) rs->close();
    if (filas > 0) {
        const QString titulo = QStringLiteral("Publicar Lista ") + lista + QLatin1Char(' ') + nombreLista +
                               QStringLiteral(" Clase de precio ") + clase;
        if (const auto& pone = AperturasPlanilla::Instaladas().tituloSubirWeb) pone(titulo);
    }
    gDisplay().CartelCerrar();
    if (!sinPrecio.isEmpty())
        MsgBox(QStringLiteral("No se publicaron %1 articulos sin precio en la clase ").arg(sinPrecio.size()) + clase +
                   QStringLiteral(": ") + sinPrecio.join(QStringLiteral(", ")),
               MsgBoxStyle::Exclamation, QStringLiteral("Aviso al Operador"));
}
