// A station of the shop as the tests start it: a process of its own on a database file with its
// points of sale, doing one operator action in a loop through the program's own roads, so that
// tests can run two stations at once on one file, or kill one at any moment of its action.
//
//   tarvel_estacion crea <folder> <articles>   main database "principal.db" and three points of sale
//   tarvel_estacion <main.db> graba <prefix> <n>     n new articles saved by the retail form
//   tarvel_estacion <main.db> aumento <list> <pct>   a mass increase over a whole list
//   tarvel_estacion <main.db> borrador <n>           the draft apply of the first n articles' lines
//   tarvel_estacion <main.db> celda <n> <round>      n cost cells of the sheet typed and confirmed
//   tarvel_estacion <main.db> pone-al-dia            a start: the sheet opens, and no more
//   tarvel_estacion <main.db> sale <road> <list> <pct>
//                                                    the sheet open, a mass increase over a list,
//                                                    then (TARVEL_ESTACION_SALIDA_MS later, while
//                                                    the sender delivers it) the program left by
//                                                    one road: "ventana" (the sheet closed, as the
//                                                    program's main does), "termina"
//                                                    (TerminateProgram), "forma" (the standard
//                                                    article form run on its own, closed),
//                                                    "conexion" (the connection lost, its question
//                                                    answered No), "danado" (a damaged file met,
//                                                    its question answered Yes)
//   tarvel_estacion <main.db> edita <form> <code> <field> <text>
//                                                    one field of an article typed and saved in a
//                                                    form ("super", "estandar", "alta") or a cell of
//                                                    the sheet ("hoja": the column of that field);
//                                                    in "super" a field "lista:<row>:<title>" is a
//                                                    cell of its sale-list grid (a list or a group)
//
// With TARVEL_ESTACION_GRABA set, "edita" says "abierto" once the article is shown and saves only
// when that file exists. Its operator answers the question of a column another station changed
// with TARVEL_ESTACION_CONFLICTO ("conserva": No, the other station's value; else Yes).
//
// With TARVEL_ESTACION_PAUSA_LOTE set (milliseconds), "aumento" writes a thousand rows a batch and
// waits that long at each point of sale's acknowledgement of a batch before the next batch: a run
// that lasts while another station starts, on a machine however loaded.
//
// The station's name is the program's own (COMPUTERNAME): another name is another station.
// With TARVEL_ESTACION_SENAL set it says "espera" once connected and begins its action only when
// that file exists. It writes a line as each step lands ("ok <code>", "rechazo <code>"), "listo" when its action
// begins, every box it was shown ("caja <title>: <text>"), and at its end "cajas <count>" and
// "pendientes <count>" (what the points of sale still lack once it has sent what it could); a box
// met while a write transaction was open is said so first ("caja-en-transaccion <title>").
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>

#include <cstdio>
#include <memory>

#include "ConexionFactory.h"
#include "DB_Dll.h"
#include "Frm_PlanillaEdt.h"
#include "KxDbGrid.h"
#include "KxFlexGrid.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "SqliteProvider.h"
#include "SqliteSchema.h"
#include "articles/quickentry/FrmArtAltaEstado.h"
#include "articles/retail/ArticuloSuper.h"
#include "articles/standard/Articulo.h"
#include "BorradorPrecios.h"
#include "modAplicarAumento.h"
#include "replication/Diario.h"
#include "replication/Emisor.h"
#include "replication/ModGruposEmp.h"

namespace {

void Linea(const QString& t)
{
    std::fputs(qPrintable(t + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The operator of a station nobody watches: every box is written out and counted; a question is
// answered Yes (the confirmations of the actions), a lock's offer to try again Retry, anything
// else OK.
class OperadorEstacion : public OperatorInterface {
public:
    int cajas = 0;
    int msgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        ++cajas;
        // A box on screen while a write transaction is open holds every other station.
        if (WriteTransactionOpen()) Linea(QStringLiteral("caja-en-transaccion ") + titulo);
        Linea(QStringLiteral("caja ") + titulo + QStringLiteral(": ") + QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (titulo == QStringLiteral("Cambio en otra estación") &&
            qEnvironmentVariable("TARVEL_ESTACION_CONFLICTO") == QLatin1String("conserva"))
            return MsgBoxResult::No;
        // The roads out of the program that a question opens: closing it is the answer.
        if (titulo == QStringLiteral("Conexion a la base de datos") || titulo == QStringLiteral("AVISO AL OPERADOR"))
            return MsgBoxResult::No;
        switch (estilo & 0xF) {
        case MsgBoxStyle::YesNo:
        case MsgBoxStyle::YesNoCancel: return MsgBoxResult::Yes;
        case MsgBoxStyle::RetryCancel: return MsgBoxResult::Retry;
        case MsgBoxStyle::AbortRetryIgnore: return MsgBoxResult::Abort;
        default: return MsgBoxResult::OK;
        }
    }
    int msgBoxLista(const QString& texto, const QStringList& items, int estilo, const QString& titulo) override
    {
        return msgBox(texto + QLatin1Char(' ') + items.join(QLatin1Char(',')), estilo, titulo);
    }
    QString inputBox(const QString& prompt, const QString&, const QString&, bool* ok) override
    {
        ++cajas;
        Linea(QStringLiteral("caja entrada: ") + prompt);
        if (ok) *ok = false;
        return {};
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    void notice(const QString&, const QString&) override {}
    bool printPreview(const QString&, const std::function<void(QPagedPaintDevice*)>&) override
    {
        ++cajas;
        return true;
    }
};

OperadorEstacion* gOperador = nullptr;

const char* const kTpv[] = {"TPV1", "TPV2", "TPV3"};

// The barcode of article Ai: an EAN-13 with its check digit.
QString Barra(int i)
{
    const QString base = QStringLiteral("779%1").arg(i, 9, 10, QLatin1Char('0'));
    int suma = 0;
    for (int k = 0; k < 12; ++k) suma += (base[k].unicode() - '0') * (k % 2 ? 3 : 1);
    return base + QString::number((10 - suma % 10) % 10);
}

// The shop: two sale lists, n articles A1..An (each with its barcode) with a row in each, three
// points of sale holding the same catalogue.
int Crea(const QString& carpeta, int n)
{
    const QString principal = QDir(carpeta).filePath(QStringLiteral("principal.db"));
    QFile::remove(principal);
    {
        SqliteProvider db;
        ConnectionParams params;
        params.database = principal;
        db.open(params);
        ApplySchemaDirectory(db, DefaultSchemaDirectory());
        db.executeNative(QStringLiteral(
                             "BEGIN;"
                             "INSERT INTO TA_USUARIOS (NOMBRE, PASSWORD, SISTEMA, ADMINISTRADOR) VALUES ('ANA', '', 'zm400qt', 1);"
                             "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'ClasePrecioVenta', '4'), "
                             "('DATOS', 'CantidadDecimalesArticulos', '2'), ('DATOS', 'piva', '21');"
                             "INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('UN', 'Unidad'), ('CJ', 'Caja'), "
                             "('KG', 'Kilo');"
                             "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'GENERAL', 'V'), "
                             "('   2', 'MAYOR', 'V');"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, PRECIO1, TASAIVA, SUSPENDIDO, "
                             "PUNTOPEDIDO) "
                             "SELECT 'A' || i, 'ARTICULO ' || i, 'UN', 100, 100, 21, 0, 0 FROM n;"
                             "INSERT INTO V_MA_PRECIOS (IDLISTA, NOMBRE, IDARTICULO, TIPOLISTA, COSTO, UTILIDAD, PRECIO4) "
                             "SELECT l.IDLISTA, l.NOMBRE, a.IDARTICULO, 'V', 100, 30, 130 FROM V_MA_ARTICULOS a, "
                             "V_MA_PRECIOSCAB l;"
                             "COMMIT;")
                             .arg(n));
        // Each article's barcode, by which the quick entry finds it.
        QString barras = QStringLiteral("BEGIN;");
        for (int i = 1; i <= n; ++i)
            barras += QStringLiteral("UPDATE V_MA_ARTICULOS SET CODIGOBARRA = '%1' WHERE IDARTICULO = 'A%2';")
                          .arg(Barra(i).rightJustified(25), QString::number(i));
        db.executeNative(barras + QStringLiteral("COMMIT;"));
        db.close();
    }
    for (const char* t : kTpv) {
        const QString ruta = QDir(carpeta).filePath(QLatin1String(t) + QStringLiteral(".db"));
        QFile::remove(ruta);
        if (!QFile::copy(principal, ruta)) return 2;
    }
    SqliteProvider db;
    ConnectionParams params;
    params.database = principal;
    db.open(params);
    db.executeNative(
        "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario) VALUES "
        "('   1', 'Local 1', '#SQLITE', 'TPV1', 'u'), ('   2', 'Local 2', '#SQLITE', 'TPV2', 'u'), "
        "('   3', 'Local 3', '#SQLITE', 'TPV3', 'u');"
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'GRP_Deshabilitado', '1');");
    db.close();
    return 0;
}

bool Conecta(const QString& principal)
{
    DB_Dll& m = ModGlobal::gDB();
    m.gServidor = QStringLiteral("#SQLITE");
    m.gDBName = principal;
    m.gUsuario = QStringLiteral("EMPRESA");
    m.gUserPassWord = QStringLiteral("EMPRESA");
    m.OpenServerADODB(false, 3, QString(), false, false);
    m.gEsAdmin = true;
    ModGlobal::gUsuarioSistema = QStringLiteral("ANA");
    return m.gOpenFlag;
}

void Graba(const QString& prefijo, int n)
{
    ArticuloSuper& a = ArticuloSuper::Global();
    a.ChkLimpiar = 0;
    Linea(QStringLiteral("listo"));
    for (int i = 1; i <= n; ++i) {
        const QString codigo = prefijo + QString::number(i);
        a.Inicializa();
        a.TxtFields[0].Texto = codigo;
        a.EsAlta = true;
        a.EsModificacion = false;
        a.SetTexto(QStringLiteral("descripcion"), QStringLiteral("ARTICULO NUEVO ") + codigo);
        a.SetTexto(QStringLiteral("IdUnidad"), QStringLiteral("UN"));
        a.SetTexto(QStringLiteral("Costo"), QStringLiteral("10"));
        a.SetTexto(QStringLiteral("precio1"), QStringLiteral("10"));
        a.ListasCargadas = true;
        a.LvwVentas.ListItems = {{true, {QString(), QStringLiteral("GENERAL"), QStringLiteral("   1")}}};
        Linea((a.GrabaArticulo() ? QStringLiteral("ok ") : QStringLiteral("rechazo ")) + codigo);
    }
}

void Aumento(const QString& lista, double porcentaje)
{
    modAplicarAumento::gAumentoConfirmado = true;
    if (const int pausa = qEnvironmentVariableIntValue("TARVEL_ESTACION_PAUSA_LOTE"); pausa > 0) {
        // A page of a batch's rows at a time (a thousand), each waited for.
        modAplicarAumento::SetFilasPorLote(1000);
        ModGruposEmp::Diario::SetEsperaTrasConfirmar(true);
        ModGruposEmp::SetAlConfirmar([pausa](const QString&, bool confirmado) {
            if (confirmado) QThread::msleep(pausa);
        });
    }
    QString l = lista;
    Linea(QStringLiteral("listo"));
    modAplicarAumento::AplicarAumentoBorrador(porcentaje, QString(), nullptr, l, QVariant(0), QString());
    Linea(QStringLiteral("aumentados ") + QString::number(modAplicarAumento::gArticulosAumentados));
}

// The review grid over the first n articles' lines, every line selected.
class Revision : public GrillaRevision {
public:
    explicit Revision(int n) : m_n(n) {}
    int Rows() const override { return m_n + 1; }
    int Cols() const override { return 2; }
    int Row() const override { return 1; }
    int RowSel() const override { return m_n; }
    void SetRow(int) override {}
    QString TextMatrix(int r, int c) const override
    {
        if (c != 1) return QString();
        return r == 0 ? QStringLiteral("IDARTICULO") : QStringLiteral("A%1").arg(r);
    }

private:
    int m_n;
};

void Borrador(int n)
{
    Revision g(n);
    BorradorPrecios b;
    Linea(QStringLiteral("listo"));
    b.Aplicar(g);
}

// Each cost cell typed and confirmed with Enter, as the operator edits the sheet.
void Celdas(int n, int ronda)
{
    Frm_PlanillaEdt hoja;
    hoja.Form_Load();
    hoja.show();
    hoja.CmdCargar_Click();
    hoja.KxDbGrid1->EsperaConteo();
    KxFlexGrid* g = hoja.GrillaPlanilla;
    const int filas = g->Rows() - 1;
    Linea(QStringLiteral("listo"));
    for (int i = 0; i < n && filas > 0; ++i) {
        const int fila = 1 + i % filas;
        g->setRow(fila);
        g->setCol(hoja.ColId(QStringLiteral("Costo")));
        const QString texto = QString::number(100 + ronda) + QLocale().decimalPoint() + QString::number(i % 10);
        int tecla = texto.at(0).unicode();
        hoja.KxDbGrid1_MSFlexGridKeyPress(tecla);
        hoja.EditorCelda->setText(texto);
        hoja.KxDbGrid1_txtEditKeyDown(13, 0);
        QApplication::processEvents();
        Linea(QStringLiteral("ok ") + g->TextMatrix(fila, hoja.ColId(QStringLiteral("IdArticulo"))).trimmed());
    }
}

// The article shown, then (at the signal) one field typed and saved as the operator does it.
bool Edita(const QString& forma, const QString& codigo, const QString& campo, const QString& texto)
{
    auto espera = [] {
        Linea(QStringLiteral("abierto"));
        if (const QString senal = qEnvironmentVariable("TARVEL_ESTACION_GRABA"); !senal.isEmpty())
            while (!QFile::exists(senal)) QThread::msleep(2);
    };
    bool ok = false;
    if (forma == QLatin1String("super")) {
        ArticuloSuper& a = ArticuloSuper::Global();
        a.ChkLimpiar = 0;
        a.Inicializa();
        if (!a.AbreArticulo(codigo)) return false;
        espera();
        if (campo.startsWith(QLatin1String("lista:"))) {
            // The cell typed key by key and confirmed with Enter, as the operator edits the grid.
            const QString fila = campo.section(QLatin1Char(':'), 1, 1), titulo = campo.section(QLatin1Char(':'), 2);
            int r = -1;
            for (int i = 1; i < a.MSFlexGrid6.Rows() && r < 0; ++i)
                if (a.MSFlexGrid6.TextMatrix(i, 0).trimmed() == fila) r = i;
            if (r < 0 || a.ColGrid(titulo) < 0) return false;
            a.MSFlexGrid6.Row = r;
            a.MSFlexGrid6Col = a.ColGrid(titulo);
            a.MSFlexGrid6_Click();
            if (!a.MSFlexGrid6_KeyPress(texto.at(0).unicode())) return false;
            for (QChar ch : texto.mid(1))
                if (const int k = a.txtEditV_KeyPress(ch.unicode()); k != 0) a.txtEditV.Texto += QChar(k);
            a.txtEditV_KeyDown(13, 0);
        } else {
            a.SetTexto(campo, texto);
            a.CampoValida(*a.CampoDe(campo));
        }
        a.UtilVek1_click(QStringLiteral("GRABAR"));
        ok = a.pAceptar && !a.mErrorGrabacion;
    } else if (forma == QLatin1String("estandar")) {
        Articulo a;
        a.Form_Load();
        a.TxtFields[0].Texto = codigo;
        a.CampoValida(a.TxtFields[0]);
        if (!a.mModificacion) return false;
        espera();
        a.SetTexto(campo, texto);
        a.CampoValida(*a.CampoDe(campo));
        a.UtilVek1_click(QStringLiteral("GRABAR"));
        ok = !a.mHayError;
    } else if (forma == QLatin1String("alta")) {
        ArtAlta& a = ArtAlta::Global();
        a.BuscaArticulo = [] { return QString(); };
        a.BuscaCodigoTabla = [](const QString&) { return QString(); };
        a.Form_Load();
        // Found by its barcode, as the quick entry finds articles.
        a.TxtFields[ArtAlta::iCodigo].Texto = Barra(codigo.mid(1).toInt());
        a.CampoValida(a.TxtFields[ArtAlta::iCodigo]);
        if (!a.ArticuloExistente) return false;
        espera();
        a.SetTexto(campo, texto);
        a.CmdAlta_Click();
        ok = !a.HayError;
    } else if (forma == QLatin1String("hoja")) {
        Frm_PlanillaEdt hoja;
        hoja.Form_Load();
        hoja.show();
        // The sheet filtered to the article, as the operator finds it in a large catalogue.
        for (const char* filtro : {"CodigoDesde", "CodigoHasta"})
            if (QLineEdit* e = hoja.TxtFields.value(hoja.IndiceCampo(QLatin1String(filtro)))) e->setText(codigo);
        hoja.CmdCargar_Click();
        hoja.KxDbGrid1->EsperaConteo();
        KxFlexGrid* g = hoja.GrillaPlanilla;
        int fila = -1;
        for (int r = 1; r < g->Rows() && fila < 0; ++r)
            if (g->TextMatrix(r, hoja.ColId(QStringLiteral("IdArticulo"))).trimmed() == codigo) fila = r;
        if (fila < 0) return false;
        espera();
        g->setRow(fila);
        g->setCol(hoja.ColId(campo));
        int tecla = texto.at(0).unicode();
        hoja.KxDbGrid1_MSFlexGridKeyPress(tecla);
        hoja.EditorCelda->setText(texto);
        hoja.KxDbGrid1_txtEditKeyDown(13, 0);
        QApplication::processEvents();
        ok = hoja.UltimaEscritura == Frm_PlanillaEdt::Escritura::Escrita ||
             hoja.UltimaEscritura == Frm_PlanillaEdt::Escritura::Formulario;
    } else {
        return false;
    }
    Linea((ok ? QStringLiteral("ok ") : QStringLiteral("rechazo ")) + codigo);
    return true;
}

// A file the engine finds damaged: a table whose pages were overwritten.
QString ArchivoDanado(const QString& junto)
{
    const QString ruta = QFileInfo(junto).absoluteDir().filePath(QStringLiteral("danado.db"));
    QFile::remove(ruta);
    {
        SqliteProvider db;
        ConnectionParams params;
        params.database = ruta;
        db.open(params);
        db.executeNative(QStringLiteral("PRAGMA journal_mode=DELETE; CREATE TABLE T (A TEXT); "
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                        "INSERT INTO T SELECT printf('%0100d', i) FROM n;"));
        db.close();
    }
    QFile f(ruta);
    if (f.open(QIODevice::ReadWrite)) {
        f.seek(4096);
        f.write(QByteArray(8192, '\x5a'));
    }
    return ruta;
}

// The program left by one road while its sender delivers what the action journalled.
[[noreturn]] void Sale(const QString& camino, std::unique_ptr<Frm_PlanillaEdt> hoja)
{
    QElapsedTimer reloj;
    reloj.start();
    const int espera = qEnvironmentVariableIntValue("TARVEL_ESTACION_SALIDA_MS");
    while (reloj.elapsed() < espera) {
        QApplication::processEvents();
        QThread::msleep(1);
    }
    Linea(QStringLiteral("sale ") + camino + (ModGruposEmp::Emisor::Enviando() ? QStringLiteral(" enviando") : QString()));
    DB_Dll& m = ModGlobal::gDB();
    if (camino == QLatin1String("ventana")) {
        // As the program's main: the window closed, the sender stopped, the process left.
        hoja->close();
        hoja.reset();
        ModGruposEmp::CierraConexiones();
        std::exit(0);
    }
    if (camino == QLatin1String("forma")) {
        Articulo a;
        a.Form_Load();
        a.pLlamadaInterna = false;
        a.Form_Unload();
    } else if (camino == QLatin1String("conexion")) {
        // The server gone for the window's connection (the sender keeps its own): the connection
        // found closed and not to be opened again, a lookup meets it and the operator closes.
        SetFabricaProveedor([](const QString& cadena) -> DbProviderPtr {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                throw ProgramError(-2147467259, QStringLiteral("Se perdió la conexión con el servidor"),
                                   QStringLiteral("ConexionFactory"));
            return CreateProvider(EspecDesdeCadena(cadena));
        });
        m.gCnn->close();
        RecordsetPtr rs;
        m.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM V_MA_ARTICULOS"), rs);
    } else if (camino == QLatin1String("danado")) {
        dynamic_cast<SqliteProvider&>(*m.gCnn).executeNative(QStringLiteral("ATTACH DATABASE '") + ArchivoDanado(m.gDBName) + QStringLiteral("' AS d"));
        RecordsetPtr rs;
        m.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM d.T WHERE A LIKE '%9%'"), rs);
    }
    // Each road above ends the program by itself.
    if (camino != QLatin1String("termina")) Linea(QStringLiteral("no salio"));
    TerminateProgram(camino == QLatin1String("danado") ? 1 : 0);
}

// What the running program sends on its interval: the journal, until every point of sale has it
// or a few seconds went by.
int AlDia()
{
    QElapsedTimer reloj;
    reloj.start();
    int pendientes = 0;
    for (;;) {
        ModGruposEmp::EnviaPendientes();
        ModGruposEmp::EsperaEnvio();
        pendientes = 0;
        for (const auto& p : ModGruposEmp::PendientesPorDestino()) pendientes += p.second;
        if (pendientes == 0 || reloj.elapsed() > 10000) break;
        QThread::msleep(50);
    }
    return pendientes;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 3 && args[0] == QLatin1String("crea")) return Crea(args[1], args[2].toInt());
    if (args.size() < 2) {
        std::fputs("tarvel_estacion crea <folder> <articles> | <main.db> graba|aumento|borrador|celda|edita|pone-al-dia ...\n", stderr);
        return 64;
    }
    auto operador = std::make_unique<OperadorEstacion>();
    gOperador = operador.get();
    SetOperator(std::move(operador));
    if (!Conecta(args[0])) return 3;
    // Stations started together begin their action together: each waits for the signal file.
    if (const QString senal = qEnvironmentVariable("TARVEL_ESTACION_SENAL"); !senal.isEmpty()) {
        Linea(QStringLiteral("espera"));
        while (!QFile::exists(senal)) QThread::msleep(2);
    }
    const QString accion = args[1];
    if (accion == QLatin1String("sale") && args.size() >= 5) {
        auto hoja = std::make_unique<Frm_PlanillaEdt>();
        hoja->Form_Load();
        hoja->show();
        Aumento(args[3], args[4].toDouble());
        Sale(args[2], std::move(hoja));
    }
    if (accion == QLatin1String("graba") && args.size() >= 4) Graba(args[2], args[3].toInt());
    else if (accion == QLatin1String("aumento") && args.size() >= 4) Aumento(args[2], args[3].toDouble());
    else if (accion == QLatin1String("borrador") && args.size() >= 3) Borrador(args[2].toInt());
    else if (accion == QLatin1String("celda") && args.size() >= 4) Celdas(args[2].toInt(), args[3].toInt());
    else if (accion == QLatin1String("edita") && args.size() >= 6) {
        if (!Edita(args[2], args[3], args[4], args[5])) return 65;
    }
    else if (accion != QLatin1String("pone-al-dia")) return 64;
    // The start as the program makes it: the sheet opens (it tells of a run of this station cut
    // short, and sends what the journal holds).
    std::unique_ptr<Frm_PlanillaEdt> hoja;
    if (accion == QLatin1String("pone-al-dia")) {
        hoja = std::make_unique<Frm_PlanillaEdt>();
        hoja->Form_Load();
    }
    const int pendientes = AlDia();
    hoja.reset();
    Linea(QStringLiteral("cajas ") + QString::number(gOperador->cajas));
    Linea(QStringLiteral("pendientes ") + QString::number(pendientes));
    ArticuloSuper::Liberar();
    ArtAlta::Liberar();
    ModGruposEmp::CierraConexiones();
    return 0;
}
