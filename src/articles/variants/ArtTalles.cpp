#include "ArtTalles.h"

#include <QCoreApplication>

#include "CodigoGuardado.h"
#include "Conversions.h"
#include "DB_Dll.h"
#include "Dll_Display.h"
#include "ExtForm.h"
#include "ExtUtil.h"
#include "ModArticulos.h"
#include "ModConfiguracion.h"
#include "articles/pictures/ModExportarExcel.h"
#include "ModFormato.h"
#include "ModGlobal.h"
#include "ModSQL.h"
#include "ModSubConsultas.h"
#include "MsgBoxTemporal.h"
#include "replication/ModGruposEmp.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"

using ModConfiguracion::Cfg;
using ModConfiguracion::GrabaCfg;

namespace {

DB_Dll& db() { return ModGlobal::gDB(); }
ExtUtil& util() { return gExtUtil(); }
QString sql(const QString& t) { return DB_Dll::SQLValue(t, QStringLiteral("'")); }
QString l25(const QString& t) { return util().LimitaLargo(t, 25); }
QString corta(const QString& t, int n) { return util().CortaTexto(t, n); }
QString campo(const Recordset& rs, const char* nombre)
{
    return util().ValorCampoTexto(rs.field(QLatin1String(nombre))).trimmed();
}
bool hayFila(const RecordsetPtr& rs) { return rs && rs->isOpen() && !rs->bof() && !rs->eof(); }
bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }
void aviso(const QString& texto, int estilo = 64) { MsgBoxTemporal(texto, estilo, QStringLiteral("Aviso"), 0); }
// The first error the statement left on the connection, "" when it ran.
QString errorDe(long afectados)
{
    DB_Dll& d = db();
    if (afectados >= 0 && !d.FalloUltimaSentencia)
        return QString();
    return d.UltimoError.description().isEmpty() ? QStringLiteral("Error") : d.UltimoError.description();
}
long corre(const QString& s) { return db().EjecutaConsultaSQL(s); }

const char* const kTalle = "TALLE_ART_";
const char* const kColor = "COLOR_ART_";

// Parent columns a new child copies, in the order they are written.
const char* const kCopiadas[] = {
    "cuentaproveedor", "IDUNIDAD", "IDRUBRO", "IDTIPO", "EXENTO", "COSTO", "impuestos", "precio1", "precio2", "precio3",
    "precio4", "PRECIO5", "PUNTOMAXIMO", "PoliticaPrecios", "TasaIVA", "Moneda", "IdPercepcion", "Usuario",
    "CuentaContable", "CuentaContableC", "IdFamilia", "UD_CPRA", "UD_STOCK", "UD_TTE", "Presentacion", "PRECIO6",
    "PRECIO7", "UTILIDAD", "PRECIO8", "KILOS", "M3", "SuspendidoC", "SuspendidoV", "Dto1", "Dto2", "Dto3", "dto4", "Dto5",
    "rec1", "rec2", "rec3", "idtarifaflete", "porcseguro", "Dto6", "Dto7", "Dto8", "Dto9", "Espesor", "Ancho", "Largo",
    "PideMedidas", "ITC", "InsertaObserv", "NO_CONTROLA_STOCK", "pidedescripcionadicional", "cantidadpropuesta"};

} // namespace

// ---- grid ----------------------------------------------------------------------------------------

void ArtTalles::Grilla::Inicia(int cols, int rows)
{
    Filas.clear();
    Fondo.clear();
    Letra.clear();
    Anchos = QVector<int>(cols, -1);
    SetRows(rows);
    Row = qMin(1, rows - 1);
    Col = 0;
}

void ArtTalles::Grilla::SetRows(int rows)
{
    const int cols = Cols();
    while (Filas.size() < rows) {
        Filas.append(QStringList(QVector<QString>(cols)));
        Fondo.append(QVector<int>(cols, -1));
        Letra.append(QVector<int>(cols, -1));
    }
    Filas.resize(rows);
    Fondo.resize(rows);
    Letra.resize(rows);
}

void ArtTalles::Grilla::SetCols(int cols)
{
    while (Anchos.size() < cols)
        Anchos.append(-1);
    Anchos.resize(cols);
    for (int r = 0; r < Filas.size(); ++r) {
        while (Filas[r].size() < cols)
            Filas[r].append(QString());
        while (Filas[r].size() > cols)
            Filas[r].removeLast();
        Fondo[r].resize(cols);
        Letra[r].resize(cols);
    }
}

QString ArtTalles::Grilla::TextMatrix(int fila, int columna) const
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return QString();
    return Filas[fila][columna];
}

void ArtTalles::Grilla::SetTextMatrix(int fila, int columna, const QString& texto)
{
    if (fila < 0 || fila >= Filas.size() || columna < 0 || columna >= Filas[fila].size())
        return;
    Filas[fila][columna] = texto;
}

int ArtTalles::Grilla::CellBackColor(int fila, int columna) const
{
    if (fila < 0 || fila >= Fondo.size() || columna < 0 || columna >= Fondo[fila].size())
        return -1;
    return Fondo[fila][columna];
}

void ArtTalles::Grilla::SetCellBackColor(int fila, int columna, int color)
{
    if (fila >= 0 && fila < Fondo.size() && columna >= 0 && columna < Fondo[fila].size())
        Fondo[fila][columna] = color;
}

void ArtTalles::Grilla::SetCellForeColor(int fila, int columna, int color)
{
    if (fila >= 0 && fila < Letra.size() && columna >= 0 && columna < Letra[fila].size())
        Letra[fila][columna] = color;
}

// ---- opening and shared procedures -----------------------------------------------------------------

void ArtTalles::Form_Load()
{
    cargaLabels();
    cmbVista.clear();
    const QString tipoLista = Cfg(QStringLiteral("TIPO_LISTA_COLORES"));
    IgnorarClickSolapa = false;
    cargaSexos();
    cargaTalles();
    cargaColores();
    InicializaGrid();
    HayCambios = false;
    ResuelvePadre();
    ConfiguraPestanas();
    MuestraDatosPadre();
    CargaWebPadre();

    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos(), rs);
    const bool hayHijos = hayFila(rs);
    for (; hayFila(rs); rs->moveNext()) {
        if (ModFormato::EsVerdadero(campo(*rs, "suspendido")))
            continue;
        const QString sexo = SexoDeRegistro(*rs);
        if (!sexo.isEmpty())
            tildaSexo(sexo);
        const QString talle = TalleDeRegistro(*rs);
        for (Item& i : lstTalles)
            if (igual(i.Text, talle)) {
                i.Checked = true;
                break;
            }
        const QString color = ColorDeRegistro(*rs);
        for (Item& i : lstColores)
            if (igual(i.Text, color)) {
                i.Checked = true;
                break;
            }
        const int fila = MSFlexGrid1.Rows() - 1;
        llenaFila(fila, *rs, true);
        PintaFila(fila);
        MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
    }
    db().CierraRecordset(rs);

    if (UsaProcedencia() || hayHijos) {
        SeleccionaTab(3);
    } else {
        bool alguno = false;
        for (const Item& i : LstSexo)
            alguno = alguno || i.Checked;
        if (!alguno && LstSexo.size() > 2)
            LstSexo[2].Checked = true;
        SeleccionaTab(1);
    }
    cmbVista_Click(tipoLista.trimmed() == QLatin1String("1") ? QStringLiteral("Detalle") : QStringLiteral("Lista"));
    PintaFilas();
}

void ArtTalles::llenaFila(int fila, const Recordset& rs, bool primeraCarga)
{
    Grilla& g = MSFlexGrid1;
    const QString codigo = campo(rs, "IdArticulo");
    const QString sexo = SexoDeRegistro(rs);
    const QString talle = TalleDeRegistro(rs);
    LeidoHijos[l25(codigo)].Toma(rs, QStringLiteral("V_MA_ARTICULOS"),
                                 QStringLiteral("IDARTICULO = ") + sql(rs.field(QStringLiteral("IdArticulo")).toString()));
    g.SetTextMatrix(fila, ColClave, codigo);
    g.SetTextMatrix(fila, ColCodigo, codigo);
    g.SetTextMatrix(fila, ColWeb, WebDeRegistro(rs));
    g.SetTextMatrix(fila, ColDescripcion, campo(rs, "Descripcion"));
    g.SetTextMatrix(fila, ColSexo, sexo);
    g.SetTextMatrix(fila, ColTalle, talle);
    g.SetTextMatrix(fila, ColColor, ColorDeRegistro(rs));
    g.SetTextMatrix(fila, ColBarra, campo(rs, "codigobarra"));
    g.SetTextMatrix(fila, ColProveedor, campo(rs, "CodigoArtProveedor"));
    g.SetTextMatrix(fila, ColProcedencia, UsaProcedencia() ? ArmaProcedencia(sexo, talle) : ProcedenciaDeRegistro(rs));
    const QString suspendido = campo(rs, "suspendido");
    if (primeraCarga)
        g.SetTextMatrix(fila, ColSuspendido, suspendido);
    else
        g.SetTextMatrix(fila, ColSuspendido, ModFormato::EsVerdadero(suspendido) || (!suspendido.isEmpty() && Rt::Val(suspendido) != 0)
                                                  ? QStringLiteral("1")
                                                  : QStringLiteral("0"));
}

void ArtTalles::InicializaGrid()
{
    Grilla& g = MSFlexGrid1;
    g.Inicia(CantidadColumnas, 2);
    const QStringList enc = {QString(),
                             QStringLiteral("Mostrar en web"),
                             QStringLiteral("Codigo"),
                             QStringLiteral("Descripcion"),
                             pLados ? QStringLiteral("Lado") : QStringLiteral("Sexo"),
                             pLados ? QStringLiteral("Medida") : QStringLiteral("Talle"),
                             QStringLiteral("Color"),
                             QStringLiteral("Codigo Barra"),
                             QStringLiteral("Codigo Art. Proveedor"),
                             QStringLiteral("Procedencia"),
                             QStringLiteral("SUSPENDIDO")};
    g.Filas[0] = enc;
    g.Anchos = {0, UsaProcedencia() ? 1300 : 0, 2000, 2500, 900, 900, 900, 2000, 2000, UsaProcedencia() ? 2200 : 0, 0};
    g.Row = 1;
    g.Col = ColCodigo;
}

void ArtTalles::cargaLabels()
{
    ConfiguraPestanas();
    TabCaption[0] = lblSexo = pLados ? QStringLiteral("LADO") : QStringLiteral("SEXO");
    TabCaption[1] = lblTalle = pLados ? QStringLiteral("MEDIDAS") : QStringLiteral("TALLE");
    TabCaption[2] = QStringLiteral("COLOR");
    TabCaption[4] = QStringLiteral("STOCK");
    lblAyudaSexo = pLados ? QStringLiteral("Tilde los lados deseados y presione siguiente.")
                          : QStringLiteral("Tilde los sexos deseados y presione siguiente.");
    lblAyudaTalle = pLados ? QStringLiteral("Tilde las medidas deseados y presione siguiente.")
                           : QStringLiteral("Tilde los talles deseados y presione siguiente.");
}

void ArtTalles::ConfiguraPestanas()
{
    TabCaption[3] = UsaProcedencia() ? QStringLiteral("ARTICULOS") : QStringLiteral("CODIGO");
    for (int t : {0, 1, 2, 4})
        TabVisible[t] = !UsaProcedencia();
    TabVisible[3] = true;
    if (UsaProcedencia() && Tab != 3) {
        const int antes = Tab;
        Tab = 3;
        SSTab1_Click(antes);
    }
}

void ArtTalles::tildaSexo(const QString& Key)
{
    for (Item& i : LstSexo)
        if (igual(i.Key, Key)) {
            i.Checked = true;
            return;
        }
}

QString ArtTalles::FiltroArticulosHijos() const
{
    if (UsaProcedencia())
        return QStringLiteral("PROCEDENCIA = ") + sql(l25(pCodArtPadre.trimmed()));
    // The parent's code stands for itself: its pattern characters are escaped.
    QString p = pCodArtPadre.trimmed();
    QString patron;
    for (QChar c : p) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('!'))
            patron += QLatin1Char('!');
        patron += c;
    }
    return QStringLiteral("IDARTICULO LIKE ") + sql(patron + QStringLiteral("|%")) + QStringLiteral(" ESCAPE '!'");
}

void ArtTalles::ReplicaHijos(bool conPadre)
{
    // The points of sale take the children as they landed (and the parent, whose web flag goes with them).
    RunIgnoringErrors({[&] {
        ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 1, QString(), QString(), QString(), QString(),
                                         QString(), QString(), FiltroArticulosHijos());
        if (conPadre) ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, sql(l25(pCodArtPadre.trimmed())));
    }});
}

QString ArtTalles::NormalizaSiNo(const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    for (const char* s : {"1", "SI", "S", "TRUE", "VERDADERO"})
        if (t == QLatin1String(s))
            return QStringLiteral("SI");
    return QStringLiteral("NO");
}

QString ArtTalles::SiNoAUnoCero(const QString& Texto)
{
    return NormalizaSiNo(Texto) == QLatin1String("SI") ? QStringLiteral("1") : QStringLiteral("0");
}

QString ArtTalles::WebDeRegistro(const Recordset& Registros) const { return NormalizaSiNo(campo(Registros, "url1")); }

QString ArtTalles::ArmaProcedencia(const QString& Sexo, const QString& Talle) const
{
    if (!UsaProcedencia())
        return QString();
    QString r = pCodArtPadre.trimmed();
    for (const QString& p : {Sexo, Talle})
        if (!p.trimmed().isEmpty())
            r += QLatin1Char('|') + p.trimmed();
    return r;
}

void ArtTalles::PintaCeldaWeb(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    const QString v = NormalizaSiNo(g.TextMatrix(Fila, ColWeb));
    g.SetTextMatrix(Fila, ColWeb, v);
    g.SetCellBackColor(Fila, ColWeb, v == QLatin1String("SI") ? kVerde : kRojo);
    g.SetCellForeColor(Fila, ColWeb, kBlanco);
}

void ArtTalles::PintaFila(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    int color = kBlanco;
    if (Rt::Val(g.TextMatrix(Fila, ColSuspendido)) == 1)
        color = kRojo;
    else if (!pCodArtSeleccionado.trimmed().isEmpty() && igual(pCodArtSeleccionado, g.TextMatrix(Fila, ColCodigo)))
        color = kAmarillo;
    for (int c = ColCodigo; c < g.Cols(); ++c)
        g.SetCellBackColor(Fila, c, color);
    PintaCeldaWeb(Fila);
}

void ArtTalles::PintaFilas()
{
    Grilla& g = MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            PintaFila(r);
    if (!pCodArtSeleccionado.trimmed().isEmpty())
        for (int r = 1; r < g.Rows(); ++r)
            if (igual(g.TextMatrix(r, ColCodigo), pCodArtSeleccionado)) {
                g.Row = r;
                g.Col = ColCodigo;
                break;
            }
}

void ArtTalles::Mensaje(const QString& Cual, bool Apagar)
{
    static const char* const kGlifos[] = {"@", "0", "O", "o"};
    ++m_pasoMensaje;
    QString glifo;
    if (m_pasoMensaje >= 1 && m_pasoMensaje <= 4)
        glifo = QLatin1String(kGlifos[m_pasoMensaje - 1]);
    else
        m_pasoMensaje = 1;
    QCoreApplication::processEvents();
    if (Apagar) {
        lblMensaje.clear();
        lblMensajeVisible = false;
    } else {
        lblMensaje = QStringLiteral("Espere (") + glifo + QStringLiteral(") ") + Cual;
        lblMensajeVisible = true;
    }
}

void ArtTalles::ActualizaProcedenciaFila(int Fila)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows())
        return;
    g.SetTextMatrix(Fila, ColProcedencia,
                    ArmaProcedencia(g.TextMatrix(Fila, ColSexo).trimmed(), g.TextMatrix(Fila, ColTalle).trimmed()));
}

void ArtTalles::cmbVista_Click(const QString& Texto)
{
    cmbVista = Texto;
    const bool detalle = Texto.compare(QLatin1String("Detalle"), Qt::CaseInsensitive) == 0;
    lstColoresDetalle = detalle;
    GrabaCfg(QStringLiteral("TIPO_LISTA_COLORES"), detalle ? QStringLiteral("1") : QStringLiteral("2"), QString(), false,
             QStringLiteral("DATOS"), true, false);
}

bool ArtTalles::cmdSalir_Click()
{
    if (HayCambios &&
        MsgBox(QStringLiteral("Esta seguro que desea salir sin grabar?"), MsgBoxStyle::YesNo | MsgBoxStyle::Information,
               QStringLiteral("Aviso al operador")) == MsgBoxResult::No)
        return false;
    Cerrado = true;
    return true;
}

QString ArtTalles::CodigoVariante(const QString& Sexo, const QString& CodTalle, const QString& CodColor) const
{
    const QString c = corta(pCodArtPadre.trimmed() + QLatin1Char('|') + Sexo + QLatin1Char('|') + CodTalle.trimmed() +
                                QLatin1Char('|') + CodColor.trimmed(),
                            25)
                          .trimmed();
    return l25(c);
}

// ---- loading the children ------------------------------------------------------------------------

void ArtTalles::cargarArticulos()
{
    Grilla& g = MSFlexGrid1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos() +
                            QStringLiteral(" order by idarticulo"),
                        rs);
    for (; hayFila(rs); rs->moveNext()) {
        const QString codigo = campo(*rs, "IdArticulo");
        Mensaje(codigo, false);
        bool esta = false;
        for (int r = 1; r < g.Rows() && !esta; ++r)
            esta = igual(g.TextMatrix(r, ColCodigo), codigo);
        if (esta)
            continue;
        const int fila = g.Rows() - 1;
        llenaFila(fila, *rs, false);
        if (ModFormato::EsVerdadero(campo(*rs, "suspendido")))
            for (int c = 1; c < g.Cols(); ++c)
                g.SetCellBackColor(fila, c, kRojo);
        PintaCeldaWeb(fila);
        g.SetRows(g.Rows() + 1);
    }
    db().CierraRecordset(rs);
    Mensaje(QString(), true);
    PintaFilas();
}

QString ArtTalles::nombrePorCodigo(const char* prefijo, const QString& codigo)
{
    RecordsetPtr rs;
    QString c = l25(codigo);
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) ='") + QLatin1String(prefijo) +
                            QStringLiteral("' AND DESCRIPCION = '") + c.replace(QLatin1Char('\''), QLatin1String("''")) +
                            QStringLiteral("'"),
                        rs);
    const QString r = hayFila(rs) ? campo(*rs, "valor") : QString();
    db().CierraRecordset(rs);
    return r;
}

QString ArtTalles::obtenerColor(const QString& Articulo)
{
    const QStringList p = Articulo.trimmed().split(QLatin1Char('|'));
    const QString codigo = p.size() > 3 ? p.mid(3).join(QLatin1Char('|')).trimmed() : Articulo.trimmed();
    return nombrePorCodigo(kColor, codigo);
}

QString ArtTalles::obtenerTalle(const QString& Articulo)
{
    const QStringList p = Articulo.trimmed().split(QLatin1Char('|'));
    // A code without a size part has no size name.
    if (p.size() < 4)
        return QString();
    return nombrePorCodigo(kTalle, p.at(2).trimmed());
}

QString ArtTalles::SexoDeRegistro(const Recordset& Registros) const
{
    const QString s = campo(Registros, "SexoDefault");
    if (!s.isEmpty())
        return s;
    const QString codigo = campo(Registros, "IdArticulo");
    QString r;
    for (const char* k : {"H", "M", "D", "I", "J", "U", "O"})
        if (codigo.contains(QLatin1Char('|') + QLatin1String(k) + QLatin1Char('|'), Qt::CaseInsensitive))
            r = QLatin1String(k);
    return r;
}

QString ArtTalles::TalleDeRegistro(const Recordset& Registros)
{
    const QString t = campo(Registros, "talledefault");
    return t.isEmpty() ? obtenerTalle(campo(Registros, "IdArticulo")) : t;
}

QString ArtTalles::ColorDeRegistro(const Recordset& Registros)
{
    const QString c = campo(Registros, "ColorDefault");
    return c.isEmpty() ? obtenerColor(campo(Registros, "IdArticulo")) : c;
}

QString ArtTalles::ProcedenciaDeRegistro(const Recordset& Registros) { return campo(Registros, "procedencia"); }

// ---- catalogue -------------------------------------------------------------------------------------

void ArtTalles::cargaSexos()
{
    LstSexo.clear();
    const char* const sexos[][2] = {{"H", "HOMBRE"}, {"M", "MUJER"}, {"U", "UNISEX"}, {"J", "JUNIOR"}, {"O", "OTROS"}};
    const char* const lados[][2] = {{"D", "DERECHA"}, {"I", "IZQUIERDA"}, {"U", "INDISTINTO"}};
    auto agrega = [&](const char* k, const char* n) {
        LstSexo.append({QLatin1String(k), QLatin1String(k) + QStringLiteral(" - ") + QLatin1String(n), false, -1});
    };
    if (pLados)
        for (const auto& l : lados)
            agrega(l[0], l[1]);
    else
        for (const auto& s : sexos)
            agrega(s[0], s[1]);
}

void ArtTalles::cargaTalles()
{
    lstTalles.clear();
    SelTalle = -1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'TALLE_ART_%' ORDER BY valor"), rs);
    for (; hayFila(rs); rs->moveNext())
        lstTalles.append({QString(), util().ValorCampoTexto(rs->field(QStringLiteral("VALOR"))), false, -1});
    db().CierraRecordset(rs);
    if (lstTalles.isEmpty() && pLados) {
        GrabaCfg(QStringLiteral("TALLE_ART_UNICO"), QStringLiteral("UNICO"), QString(), false, QStringLiteral("DATOS"), true,
                 false);
        corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") + sql(NuevoTalle()) +
              QStringLiteral(" WHERE CLAVE = 'TALLE_ART_UNICO'"));
        lstTalles.append({QString(), QStringLiteral("UNICO"), false, -1});
    }
}

void ArtTalles::cargaColores()
{
    lstColores.clear();
    SelColor = -1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'COLOR_ART_%'  order by Valor "), rs);
    for (; hayFila(rs); rs->moveNext()) {
        const QString valor = util().ValorCampoTexto(rs->field(QStringLiteral("VALOR")));
        Mensaje(valor, false);
        int color = int(util().ValorLong(util().ValorCampo(rs->field(QStringLiteral("VALORAUX")))));
        if (color == kBlanco)
            color = kNegro;
        lstColores.append({QString(), valor, false, color});
    }
    db().CierraRecordset(rs);
    if (lstColores.isEmpty() && pLados) {
        GrabaCfg(QStringLiteral("COLOR_ART_UNICO"), QStringLiteral("UNICO"), QStringLiteral("-2147483633"), false,
                 QStringLiteral("DATOS"), true, false);
        corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") + sql(NuevoColor()) +
              QStringLiteral(" WHERE CLAVE = 'COLOR_ART_UNICO'"));
        lstColores.append({QString(), QStringLiteral("UNICO"), false, kNegro});
    }
    Mensaje(QString(), true);
}

QString ArtTalles::nuevoCodigo(const char* prefijo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("Select max(Descripcion) as Descripcion from ta_configuracion  where left(clave,10) = '") +
                            QLatin1String(prefijo) + QStringLiteral("' "),
                        rs);
    QString r = l25(QStringLiteral("1"));
    if (hayFila(rs)) {
        const Currency maximo = util().ValorCurrency(util().ValorCampo(rs->field(QStringLiteral("Descripcion"))));
        r = l25(QString::number(maximo.toDouble() + 1, 'f', 0));
    }
    db().CierraRecordset(rs);
    return r;
}

QString ArtTalles::NuevoTalle() { return nuevoCodigo(kTalle); }
QString ArtTalles::NuevoColor() { return nuevoCodigo(kColor); }

QString ArtTalles::grabaEntrada(const char* prefijo, const QString& nombre, const QString& colorAux)
{
    DbProvider* cnn = db().gCnn.get();
    if (!cnn || !cnn->isOpen()) return QStringLiteral("No hay conexion con la base de datos.");
    const QString clave = (QLatin1String(prefijo) + nombre).toUpper();
    try {
        // The row and its code in one transaction: the code read under the write lock is the
        // next free one, and no row stays without it.
        cnn->beginTransaction();
        RecordsetPtr rs;
        db().AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ") + sql(clave), rs);
        const bool existe = hayFila(rs) && !campo(*rs, "VALOR").isEmpty();
        const bool hayFilaVacia = hayFila(rs);
        db().CierraRecordset(rs);
        if (existe) {
            // An entry of that name keeps its code.
            cnn->execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + sql(nombre) +
                         (colorAux.isEmpty() ? QString() : QStringLiteral(", VALORAUX = ") + sql(colorAux)) +
                         QStringLiteral(" WHERE CLAVE = ") + sql(clave));
        } else {
            if (hayFilaVacia) cnn->execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + sql(clave));
            cnn->execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, DESCRIPCION, "
                                        "PoliticaNegocio) VALUES ('DATOS', ") +
                         sql(clave) + QStringLiteral(", ") + sql(nombre) + QStringLiteral(", ") +
                         (colorAux.isEmpty() ? QStringLiteral("NULL") : sql(colorAux)) + QStringLiteral(", ") +
                         sql(nuevoCodigo(prefijo)) + QStringLiteral(", 0)"));
        }
        cnn->commitTransaction();
    } catch (const ProgramError& e) {
        RunIgnoringErrors({[&] {
            if (cnn->inTransaction()) cnn->rollbackTransaction();
        }});
        return e.description().isEmpty() ? QStringLiteral("Error") : e.description();
    }
    ModConfiguracion::CfgCacheQuitar(clave, QStringLiteral("DATOS"));
    return QString();
}

bool ArtTalles::nombreDeOtro(const char* prefijo, const QString& nombre, const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = ") +
                            sql(QLatin1String(prefijo) + nombre.trimmed()),
                        rs, nullptr, 0, 1);
    bool otro = false;
    for (; hayFila(rs) && !otro; rs->moveNext())
        otro = util().ValorCampoTexto(rs->field(QStringLiteral("DESCRIPCION"))).trimmed() != codigo.trimmed();
    db().CierraRecordset(rs);
    return otro;
}

bool ArtTalles::existeCodigo(const char* prefijo, const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) = '") + QLatin1String(prefijo) +
                            QStringLiteral("' AND DESCRIPCION = ") + sql(l25(codigo.trimmed())),
                        rs);
    const bool hay = hayFila(rs);
    db().CierraRecordset(rs);
    return hay;
}

QString ArtTalles::codigoPorNombre(const char* prefijo, const QString& valor)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("select clave,valor,descripcion from ta_configuracion where left(clave,10) = '") +
                            QLatin1String(prefijo) + QStringLiteral("' and LTRIM(RTRIM(valor)) = ") + sql(valor),
                        rs);
    const QString r = hayFila(rs) ? campo(*rs, "Descripcion") : QString();
    db().CierraRecordset(rs);
    return r;
}

QString ArtTalles::CodigoTalle(const QString& valor) { return codigoPorNombre(kTalle, valor); }
QString ArtTalles::CodigoColor(const QString& valor) { return codigoPorNombre(kColor, valor); }

void ArtTalles::lstTalles_Click(int Indice)
{
    if (Indice < 0 || Indice >= lstTalles.size())
        return;
    SelTalle = Indice;
    txtNombreTalle = lstTalles[Indice].Text;
    lblCodTalle = CodigoTalle(txtNombreTalle.trimmed()).trimmed();
    // Picking an entry to edit changes no child: only a tick does (the list's own change).
}

void ArtTalles::lstColores_Click(int Indice)
{
    if (Indice < 0 || Indice >= lstColores.size())
        return;
    SelColor = Indice;
    txtNombre = lstColores[Indice].Text;
    txtColorFondo = lstColores[Indice].Color;
    lblCodColor = CodigoColor(txtNombre.trimmed()).trimmed();
    txtColor.clear();
    if (!txtNombre.trimmed().isEmpty()) {
        RecordsetPtr rs;
        db().AbrirRecordset(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ") +
                                sql(QLatin1String(kColor) + txtNombre.trimmed()),
                            rs);
        if (hayFila(rs))
            txtColor = util().ValorCampoTexto(rs->field(QStringLiteral("VALORAUX")));
        db().CierraRecordset(rs);
    }
}

void ArtTalles::CmdNuevo_Click()
{
    txtNombreTalle.clear();
    lblCodTalle = QStringLiteral(".");
}

void ArtTalles::CmdNuevocol_Click()
{
    txtNombre.clear();
    txtColor.clear();
    lblCodColor = QStringLiteral(".");
}

void ArtTalles::cmdSelColor_Click(int Color)
{
    txtColorFondo = Color;
    txtColor = QString::number(Color);
}

void ArtTalles::cmdNuevoColor_Click()
{
    if (txtNombre.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe informar el nombre del color!"));
        return;
    }
    if (txtColor.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe informar el color"));
        return;
    }
    const QString nombre = txtNombre.trimmed();
    // An entry deleted meanwhile is saved as a new one: the name typed is never dropped.
    if (util().ValorCurrency(lblCodColor) <= Currency() || !existeCodigo(kColor, lblCodColor)) {
        const QString e = grabaEntrada(kColor, nombre, QString::number(txtColorFondo));
        if (!e.isEmpty()) {
            lblEstadoColores = QStringLiteral("No se grabo el color.");
            MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
            return;
        }
        lblCodColor = QStringLiteral(".");
        lblEstadoColores = QStringLiteral("Grabado Correctamente.");
        lstColores.append({QString(), nombre, false, txtColorFondo == kBlanco ? kNegro : txtColorFondo});
        txtNombre.clear();
        txtColor.clear();
        txtColorFondo = kBlanco;
        return;
    }
    const QString anterior = SelColor >= 0 && SelColor < lstColores.size() ? lstColores[SelColor].Text : QString();
    // A name another colour has would make two of one name, and its children the other's.
    if (nombreDeOtro(kColor, nombre, lblCodColor)) {
        aviso(QStringLiteral("Ya existe un color con ese nombre: ") + nombre + QStringLiteral("."));
        return;
    }
    // The catalogue row and the children that carry the old name are renamed together or not at all.
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(
        {QStringLiteral("UPDATE TA_CONFIGURACION SET CLAVE = ") + sql(QLatin1String(kColor) + nombre) +
             QStringLiteral(", VALOR = ") + sql(nombre) + QStringLiteral(", VALORAUX = ") +
             sql(QString::number(txtColorFondo)) + QStringLiteral(" WHERE DESCRIPCION = ") +
             sql(l25(lblCodColor.trimmed())) + QStringLiteral(" AND LEFT(CLAVE,10) = 'COLOR_ART_'"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET COLORDEFAULT = ") + sql(nombre) + QStringLiteral(" WHERE ") +
             FiltroArticulosHijos() + QStringLiteral(" AND ColorDefault = ") + sql(anterior)},
        false);
    if (r.HuboError) {
        MsgBoxTemporal(r.DescripcionError.isEmpty() ? QStringLiteral("Error") : r.DescripcionError, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    ReplicaHijos(false);
    if (SelColor >= 0 && SelColor < lstColores.size())
        lstColores[SelColor].Text = nombre;
    txtNombre.clear();
    lblCodColor = QStringLiteral(".");
}

void ArtTalles::cmdNuevoTalle_Click()
{
    const QString nombre = txtNombreTalle.trimmed();
    // An entry deleted meanwhile is saved as a new one: the name typed is never dropped.
    if (util().ValorCurrency(lblCodTalle) <= Currency() || !existeCodigo(kTalle, lblCodTalle)) {
        if (nombre.isEmpty()) {
            aviso(QStringLiteral("Debe informar un talle!"));
            return;
        }
        // "Grabado" only when the row and its code landed.
        const QString e = grabaEntrada(kTalle, nombre, QString());
        if (!e.isEmpty()) {
            lblEstadoTalle = QStringLiteral("No se grabo el talle.");
            MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
            return;
        }
        lblCodTalle = QStringLiteral(".");
        lblEstadoTalle = QStringLiteral("Grabado correctamente.");
        lstTalles.append({QString(), nombre, false, -1});
        txtNombreTalle.clear();
        return;
    }
    const QString anterior = SelTalle >= 0 && SelTalle < lstTalles.size() ? lstTalles[SelTalle].Text : QString();
    if (nombreDeOtro(kTalle, nombre, lblCodTalle)) {
        aviso(QStringLiteral("Ya existe un talle con ese nombre: ") + nombre + QStringLiteral("."));
        return;
    }
    // The catalogue row and the children that carry the old name are renamed together or not at all.
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(
        {QStringLiteral("UPDATE TA_CONFIGURACION SET CLAVE = ") + sql(QLatin1String(kTalle) + nombre) +
             QStringLiteral(", VALOR = ") + sql(nombre) + QStringLiteral(" WHERE DESCRIPCION = ") +
             sql(l25(lblCodTalle.trimmed())) + QStringLiteral(" AND LEFT(CLAVE,10) = 'TALLE_ART_'"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET TALLEDEFAULT = ") + sql(nombre) + QStringLiteral(" WHERE ") +
             FiltroArticulosHijos() + QStringLiteral(" AND talledefault = ") + sql(anterior)},
        false);
    if (r.HuboError) {
        MsgBoxTemporal(r.DescripcionError.isEmpty() ? QStringLiteral("Error") : r.DescripcionError, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    ReplicaHijos(false);
    if (SelTalle >= 0 && SelTalle < lstTalles.size())
        lstTalles[SelTalle].Text = nombre;
    txtNombreTalle.clear();
    lblCodTalle = QStringLiteral(".");
}

void ArtTalles::cmdEliminarColor_Click()
{
    const QString nombre = txtNombre.trimmed();
    if (nombre.isEmpty()) {
        aviso(QStringLiteral("No selecciono un color!"));
        return;
    }
    const QString clave = QLatin1String(kColor) + nombre;
    if (Cfg(clave).trimmed().isEmpty())
        return;
    // A child carries the colour's code as the last part of its own code (older ones its name).
    const QString codigo = CodigoColor(nombre).trimmed();
    if (usadoPorArticulos(QStringLiteral("IDARTICULO LIKE ") + sql(QStringLiteral("%|") + nombre + QStringLiteral("%")),
                          codigo.isEmpty() ? QString() : QStringLiteral("%|%|%|") + codigo)) {
        aviso(QStringLiteral("No puede eliminar el color ya que hay articulos que lo utilizan!"));
        return;
    }
    // "Eliminado" only when the row went.
    const QString e = errorDe(corre(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + sql(clave)));
    if (!e.isEmpty()) {
        MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    if (SelColor >= 0 && SelColor < lstColores.size())
        lstColores.removeAt(SelColor);
    SelColor = -1;
    lblCodColor = QStringLiteral(".");
    lblEstadoColores = QStringLiteral("Eliminado correctamente.");
    txtNombre.clear();
    txtColor.clear();
    txtColorFondo = kBlanco;
}

bool ArtTalles::usadoPorArticulos(const QString& condicion, const QString& patronCodigo)
{
    QString usos = QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE ") + condicion;
    if (!patronCodigo.isEmpty())
        usos += QStringLiteral(" OR RTRIM(IDARTICULO) LIKE ") + sql(patronCodigo);
    RecordsetPtr rs;
    db().AbrirRecordset(usos, rs);
    const bool usado = hayFila(rs);
    db().CierraRecordset(rs);
    return usado;
}

void ArtTalles::cmdEliminarTalle_Click()
{
    const QString nombre = txtNombreTalle.trimmed();
    if (nombre.isEmpty()) {
        aviso(QStringLiteral("No selecciono un talle!"));
        return;
    }
    const QString clave = QLatin1String(kTalle) + nombre;
    if (Cfg(clave).trimmed().isEmpty())
        return;
    // A child carries the size's code as the third part of its own code, and its name as its
    // default size: a size in use stays, so that its code is never given to another size.
    const QString codigo = CodigoTalle(nombre).trimmed();
    if (usadoPorArticulos(QStringLiteral("TALLEDEFAULT = ") + sql(nombre),
                          codigo.isEmpty() ? QString() : QStringLiteral("%|%|") + codigo + QStringLiteral("|%"))) {
        aviso(QStringLiteral("No puede eliminar el talle ya que hay articulos que lo utilizan!"));
        return;
    }
    // "Eliminado" only when the row went.
    const QString e = errorDe(corre(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + sql(clave)));
    if (!e.isEmpty()) {
        MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    if (SelTalle >= 0 && SelTalle < lstTalles.size())
        lstTalles.removeAt(SelTalle);
    SelTalle = -1;
    lblCodTalle = QStringLiteral(".");
    lblEstadoTalle = QStringLiteral("Eliminado correctamente.");
    txtNombreTalle.clear();
}

// ---- tabs and generation -----------------------------------------------------------------------------

void ArtTalles::SeleccionaTab(int Nuevo)
{
    if (Nuevo == Tab)
        return;
    const int antes = Tab;
    Tab = Nuevo;
    SSTab1_Click(antes);
}

void ArtTalles::SSTab1_Click(int PreviousTab)
{
    if (IgnorarClickSolapa) {
        IgnorarClickSolapa = false;
        return;
    }
    lblCodTalle = QStringLiteral(".");
    lblCodColor = QStringLiteral(".");
    if (PreviousTab == 3 && HayCambios) {
        cmdGrabarArticulos_Click();
        HayCambios = false;
    }
    // The handler's own tab changes raise a click that is ignored once.
    auto cambiaTab = [this](int nuevo) {
        if (nuevo == Tab)
            return;
        IgnorarClickSolapa = true;
        SeleccionaTab(nuevo);
    };
    if (UsaProcedencia() && Tab != 3) {
        cambiaTab(3);
        return;
    }
    auto alguno = [](const QVector<Item>& l) {
        for (const Item& i : l)
            if (i.Checked)
                return true;
        return false;
    };
    if (Tab >= PreviousTab && !UsaProcedencia()) {
        if (Tab == 1 || Tab == 2) {
            if (!alguno(LstSexo)) {
                aviso(pLados ? QStringLiteral("Debe seleccionar al menos un lado.")
                             : QStringLiteral("Debe seleccionar al menos un sexo."));
                cambiaTab(0);
                return;
            }
            if (Tab == 2 && !alguno(lstTalles)) {
                aviso(pLados ? QStringLiteral("Debe seleccionar al menos una medida.")
                             : QStringLiteral("Debe seleccionar al menos un talle."));
                cambiaTab(1);
                return;
            }
        }
    }
    cmdExcelVisible = false;
    if (Tab == 3) {
        generar(true);
    } else if (Tab == 4) {
        MostrarStock();
        cmdExcelVisible = true;
    }
}

void ArtTalles::generar(bool suspende)
{
    bool color = false;
    for (const Item& i : lstColores)
        color = color || i.Checked;
    if (!color) {
        aviso(QStringLiteral("Debe seleccionar al menos un color."));
        return;
    }
    // A code longer than the column cut to 25 would be another variant's code: none is generated,
    // and the operator is told which do not fit.
    {
        QStringList largos;
        int cuantos = 0;
        for (const Item& is : LstSexo)
            for (const Item& it : lstTalles)
                for (const Item& ic : lstColores) {
                    const QString s = is.Key, t = it.Text.trimmed(), c = ic.Text.trimmed();
                    if (!is.Checked || !it.Checked || !ic.Checked || s.isEmpty() || t.isEmpty() || c.isEmpty())
                        continue;
                    const QString entero = pCodArtPadre.trimmed() + QLatin1Char('|') + s + QLatin1Char('|') + CodigoTalle(t).trimmed() +
                                           QLatin1Char('|') + CodigoColor(c).trimmed();
                    if (entero.size() <= 25)
                        continue;
                    ++cuantos;
                    if (largos.size() < 10)
                        largos << entero;
                }
        if (cuantos > 0) {
            const QString cuales = largos.join(QStringLiteral(", ")) + (cuantos > largos.size() ? QStringLiteral("…") : QString());
            const QString texto = cuantos == 1 ? QString::fromUtf8("El código de esta variante no entra en 25 caracteres: ")
                                               : QString::fromUtf8("Los códigos de estas %1 variantes no entran en 25 caracteres: ")
                                                     .arg(cuantos);
            aviso(texto + cuales + QString::fromUtf8(". Acorte el código del artículo padre o deje de elegir esos talles o colores."));
            // Back to the colours, nothing suspended or generated.
            IgnorarClickSolapa = true;
            SeleccionaTab(2);
            return;
        }
    }
    QStringList sexos, talles, colores;
    for (const Item& i : LstSexo) {
        Mensaje(QString(), false);
        if (i.Checked)
            sexos << i.Key;
        else if (suspende)
            suspenderSexo(i.Key);
    }
    for (const Item& i : lstTalles) {
        Mensaje(QString(), false);
        if (i.Checked)
            talles << i.Text.trimmed();
        else if (suspende)
            suspenderTalle(QString(i.Text).remove(QStringLiteral("TALLE "), Qt::CaseInsensitive));
    }
    for (const Item& i : lstColores) {
        Mensaje(QString(), false);
        if (i.Checked)
            colores << i.Text.trimmed();
        else if (suspende)
            suspenderColor(i.Text);
    }
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Generando"), false);
    InicializaGrid();
    Grilla& g = MSFlexGrid1;
    const QString desc = pDescPadre.trimmed();
    RecordsetPtr rs;
    bool cancelado = false;
    for (const QString& s : sexos) {
        if (s.isEmpty())
            continue;
        for (const QString& t : talles) {
            if (t.isEmpty())
                continue;
            const QString codTalle = CodigoTalle(t);
            for (const QString& c : colores) {
                if (c.isEmpty())
                    continue;
                const QString codigo = CodigoVariante(s, codTalle, CodigoColor(c));
                d.CartelMostrar(cancelado, QStringLiteral("Generando ") + codigo);
                const int f = g.Rows() - 1;
                g.SetTextMatrix(f, ColClave, codigo);
                g.SetTextMatrix(f, ColWeb, QStringLiteral("NO"));
                g.SetTextMatrix(f, ColCodigo, codigo);
                g.SetTextMatrix(f, ColDescripcion,
                                s == QLatin1String("U") ? desc + QLatin1Char(' ') + t + QLatin1Char(' ') + c
                                                        : desc + QLatin1Char(' ') + s + QLatin1Char(' ') + t +
                                                              QLatin1Char(' ') + c);
                g.SetTextMatrix(f, ColColor, c);
                g.SetTextMatrix(f, ColTalle, t);
                g.SetTextMatrix(f, ColSexo, s);
                g.SetTextMatrix(f, ColProcedencia, ArmaProcedencia(s, t));
                g.SetTextMatrix(f, ColSuspendido, QStringLiteral("0"));
                QString buscado = codigo;
                if (ModArticulos::ExisteArticulo(buscado, rs, true) && hayFila(rs)) {
                    g.SetTextMatrix(f, ColBarra, campo(*rs, "codigobarra"));
                    g.SetTextMatrix(f, ColWeb, WebDeRegistro(*rs));
                } else {
                    g.SetTextMatrix(f, ColBarra, QString());
                }
                PintaCeldaWeb(f);
                g.SetRows(g.Rows() + 1);
            }
        }
    }
    db().CierraRecordset(rs);
    cargarArticulos();
    SeleccionaTab(3);
    d.CartelCerrar();
    Mensaje(QString(), true);
}

void ArtTalles::cmdContinuar_Click()
{
    auto alguno = [](const QVector<Item>& l) {
        for (const Item& i : l)
            if (i.Checked)
                return true;
        return false;
    };
    if (Tab == 0 && !alguno(LstSexo)) {
        aviso(pLados ? QStringLiteral("Debe seleccionar al menos un lado.") : QStringLiteral("Debe seleccionar al menos un sexo."));
        return;
    }
    if (Tab == 1 && !alguno(lstTalles)) {
        aviso(pLados ? QStringLiteral("Debe seleccionar al menos una medida.")
                     : QStringLiteral("Debe seleccionar al menos un talle."));
        return;
    }
    if (Tab == 2 && !alguno(lstColores)) {
        aviso(QStringLiteral("Debe seleccionar al menos un color."));
        return;
    }
    if (Tab < 4)
        SeleccionaTab(Tab + 1);
}

void ArtTalles::cmdVolver_Click()
{
    if (Tab > 0)
        SeleccionaTab(Tab - 1);
}

void ArtTalles::suspender(int parte, const QString& valor)
{
    RecordsetPtr rs;
    DbProvider& c = *db().gCnn;
    // The children suspended and what the points of sale are to receive of them land together.
    try {
        c.beginTransaction();
        db().AbrirRecordset(QStringLiteral("select idarticulo,suspendido from v_ma_articulos where ") + FiltroArticulosHijos() +
                                QStringLiteral(" order by idarticulo"),
                            rs, db().gCnn, 2, 3, -1, true);
        for (; hayFila(rs); rs->moveNext()) {
            const QString codigo = util().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
            const QStringList p = codigo.split(QLatin1Char('|'));
            Mensaje(codigo, false);
            if (p.size() == 4 && Rt::Val(util().ValorCampoTexto(rs->field(QStringLiteral("suspendido")))) == 0 &&
                igual(p.at(parte), valor)) {
                rs->setField(QStringLiteral("suspendido"), 1);
                rs->update();
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), 2, sql(codigo));
            }
        }
        c.commitTransaction();
    } catch (const ProgramError& e) {
        if (c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        if (e.number() != ErrNumber::AlreadyTold) aviso(e.description(), 16);
    }
    db().CierraRecordset(rs);
    Mensaje(QString(), true);
}

void ArtTalles::suspenderSexo(const QString& Tipo) { suspender(1, Tipo.trimmed()); }
void ArtTalles::suspenderTalle(const QString& Talle) { suspender(2, CodigoTalle(Talle).trimmed()); }
void ArtTalles::suspenderColor(const QString& Color) { suspender(3, CodigoColor(Color).trimmed()); }

// ---- saving ------------------------------------------------------------------------------------------

QString ArtTalles::columnasNuevoHijo(bool procedencia) const
{
    QStringList c{QStringLiteral("idarticulo"), QStringLiteral("DESCRIPCION"), QStringLiteral("codigobarra")};
    for (const char* k : kCopiadas)
        c << QLatin1String(k);
    c << QStringLiteral("sexodefault") << QStringLiteral("talledefault") << QStringLiteral("colordefault");
    // The supplier's code typed on a new row is kept too (the update writes it as well).
    c << QStringLiteral("CodigoArtProveedor");
    if (procedencia)
        c << QStringLiteral("procedencia");
    c << QStringLiteral("url1");
    return c.join(QLatin1Char(','));
}

void ArtTalles::cmdGrabarArticulos_Click()
{
    HayCambios = true;
    gDisplay().CartelInicio(QStringLiteral("Grabando"), false);
    if (UsaProcedencia()) {
        // A save refused before anything was written keeps the changes marked.
        HayCambios = !grabaFilas(true);
        return;
    }
    Grilla& g = MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            continue;
        g.Row = r;
        if (!validarCodigoBarra(g.TextMatrix(r, ColBarra), true))
            return;
    }
    HayCambios = !grabaFilas(false);
}

void ArtTalles::GrabarArtProcedencia() { grabaFilas(true); }

bool ArtTalles::grabaFilas(bool procedencia)
{
    Grilla& g = MSFlexGrid1;
    Dll_Display& d = gDisplay();
    bool cancelado = false;
    // The statements in their order; an existing child's update is written once the save's
    // transaction is open, from the cells changed since the row was read.
    struct Cambio {
        QString clave; // the child's stored code, for its update
        QVector<ModSQL::ParCampoValor> pares;
        QString sentencia; // a statement ready as it is
    };
    QVector<Cambio> cambios;
    // What the points of sale are to receive of it: each child by its key (a child whose code
    // changed leaves its old one), the family's web flag by the same condition.
    std::vector<std::pair<long, QString>> replicas;
    QStringList claves(g.Rows());
    const QString padre = sql(l25(pCodArtPadre.trimmed()));
    RecordsetPtr rsPadre;
    db().AbrirRecordset(QStringLiteral("SELECT idarticulo FROM V_MA_ARTICULOS WHERE idarticulo = ") + padre, rsPadre);
    const bool hayPadre = hayFila(rsPadre);
    db().CierraRecordset(rsPadre);
    for (int r = 1; r < g.Rows(); ++r) {
        QString codigo = (procedencia ? g.TextMatrix(r, ColProcedencia) : g.TextMatrix(r, ColCodigo)).trimmed();
        QString clave = g.TextMatrix(r, ColClave).trimmed();
        if (clave.isEmpty())
            clave = codigo;
        codigo = corta(codigo, 25).trimmed();
        d.CartelMostrar(cancelado, QStringLiteral("Grabando"), codigo);
        if (codigo.isEmpty())
            continue;
        claves[r] = procedencia && g.TextMatrix(r, ColClave).trimmed().isEmpty() ? codigo : g.TextMatrix(r, ColCodigo).trimmed();
        ActualizaProcedenciaFila(r);
        auto celda = [&](int c) { return g.TextMatrix(r, c).trimmed(); };
        const QString web = SiNoAUnoCero(celda(ColWeb));
        RecordsetPtr rs;
        QString buscado = clave;
        const bool existe = ModArticulos::ExisteArticulo(buscado, rs, true);
        db().CierraRecordset(rs);
        if (existe) {
            Cambio u;
            u.clave = l25(clave);
            if (!procedencia)
                u.pares.append({QStringLiteral("IDARTICULO"), sql(l25(codigo))});
            u.pares.append({QStringLiteral("DESCRIPCION"), sql(corta(celda(ColDescripcion), 100))});
            u.pares.append({QStringLiteral("CODIGOBARRA"), sql(l25(celda(ColBarra)))});
            u.pares.append({QStringLiteral("SUSPENDIDO"), QString::number(qint64(Rt::Val(celda(ColSuspendido))))});
            u.pares.append({QStringLiteral("SexoDefault"), sql(corta(celda(ColSexo), 1))});
            u.pares.append({QStringLiteral("TalleDefault"), sql(corta(celda(ColTalle), 50))});
            u.pares.append({QStringLiteral("ColorDefault"), sql(corta(celda(ColColor), 50))});
            u.pares.append({QStringLiteral("CodigoArtProveedor"), sql(corta(celda(ColProveedor), 50))});
            u.pares.append({QStringLiteral("URL1"), web});
            if (procedencia)
                u.pares.append({QStringLiteral("Procedencia"), padre});
            cambios << u;
            if (!procedencia && l25(codigo) != l25(clave)) replicas.push_back({3, QStringLiteral("IDARTICULO = ") + sql(l25(clave))});
            replicas.push_back({2, QStringLiteral("IDARTICULO = ") + sql(l25(procedencia ? clave : codigo))});
        } else {
            if (!hayPadre) {
                // A new child is copied from its parent: without the parent nothing is written.
                d.CartelCerrar();
                aviso(QStringLiteral("No existe el articulo padre ") + pCodArtPadre.trimmed() +
                          QStringLiteral(".\nNo se grabo ningun articulo."),
                      16);
                return false;
            }
            QStringList valores{sql(l25(codigo)), sql(corta(celda(ColDescripcion), 100)), sql(l25(celda(ColBarra)))};
            for (const char* k : kCopiadas)
                valores << QLatin1String(k);
            valores << sql(corta(celda(ColSexo), 1)) << sql(corta(celda(ColTalle), 50)) << sql(corta(celda(ColColor), 50))
                    << sql(corta(celda(ColProveedor), 50));
            if (procedencia)
                valores << padre;
            valores << web;
            cambios << Cambio{QString(), {},
                              QStringLiteral("INSERT INTO V_MA_ARTICULOS (") + columnasNuevoHijo(procedencia) +
                                  QStringLiteral(") SELECT ") + valores.join(QLatin1Char(',')) +
                                  QStringLiteral(" FROM V_MA_ARTICULOS WHERE idarticulo = ") + padre};
            replicas.push_back({2, QStringLiteral("IDARTICULO = ") + sql(l25(codigo))});
        }
    }
    const bool hayFilas = !cambios.isEmpty();
    // The family's web flag goes with the children it names.
    const QString web = SentenciaWebPadreEHijos();
    if (!web.isEmpty()) {
        cambios << Cambio{QString(), {}, web};
        replicas.push_back({2, QStringLiteral("IDARTICULO = ") + padre + QStringLiteral(" OR ") + FiltroArticulosHijos()});
    }
    d.CartelCerrar();
    if (cambios.isEmpty())
        return true;
    // One transaction: the children, the web flag and what the points of sale are to receive of
    // them land together or not at all.
    DbProvider& c = *db().gCnn;
    try {
        c.beginTransaction();
    } catch (const ProgramError& e) {
        if (e.number() != ErrNumber::AlreadyTold) aviso(e.description(), 16);
        return false;
    }
    QStringList sentencias;
    try {
        for (Cambio& u : cambios) {
            if (u.clave.isEmpty()) {
                sentencias << u.sentencia;
                continue;
            }
            if (const auto leido = LeidoHijos.constFind(u.clave); leido != LeidoHijos.constEnd())
                leido->Prepara(u.pares);
            if (u.pares.isEmpty())
                continue; // nothing of the row changed
            QStringList asignaciones;
            for (const ModSQL::ParCampoValor& p : u.pares)
                asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
            sentencias << QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + asignaciones.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE IDARTICULO = ") + sql(u.clave);
        }
    } catch (const RegistroLeido::Cambiado& cambiado) {
        // Asked with nothing held, then the save runs again with the answer.
        RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        preguntaCambiados(cambiado);
        return grabaFilas(procedencia);
    }
    if (sentencias.isEmpty()) {
        RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        aviso(QStringLiteral("Grabado correctamente!"));
        return true;
    }
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(sentencias, false);
    QString fallo = r.HuboError ? r.DescripcionError : QString();
    if (!r.HuboError) {
        try {
            for (const auto& [operacion, condicion] : replicas)
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), operacion, QString(), QString(), QString(),
                                                 QString(), QString(), QString(), condicion);
            c.commitTransaction();
        } catch (const ProgramError& e) {
            fallo = e.description();
        }
    }
    if (c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
    if (r.HuboError || !fallo.isEmpty()) {
        aviso(fallo, 16);
        return false;
    }
    if (!web.isEmpty()) {
        chkMostrarWebColor = kNegro;
        WebModificado = false;
    }
    if (hayFilas)
        for (int f = 1; f < g.Rows(); ++f)
            if (!claves[f].isEmpty() || !procedencia)
                g.SetTextMatrix(f, ColClave, procedencia ? claves[f] : g.TextMatrix(f, ColCodigo).trimmed());
    ReplicaHijos(!web.isEmpty());
    aviso(QStringLiteral("Grabado correctamente!"));
    return true;
}

void ArtTalles::preguntaCambiados(const RegistroLeido::Cambiado& c)
{
    Grilla& g = MSFlexGrid1;
    for (auto it = LeidoHijos.begin(); it != LeidoHijos.end(); ++it) {
        if (it->Condicion() != c.Condicion)
            continue;
        int fila = -1;
        for (int r = 1; r < g.Rows() && fila < 0; ++r)
            if (l25(g.TextMatrix(r, ColClave).trimmed()) == it.key()) fila = r;
        const struct {
            const char* columna;
            int col;
        } columnas[] = {{"DESCRIPCION", ColDescripcion}, {"CODIGOBARRA", ColBarra}, {"SUSPENDIDO", ColSuspendido},
                        {"SEXODEFAULT", ColSexo},        {"TALLEDEFAULT", ColTalle}, {"COLORDEFAULT", ColColor},
                        {"CODIGOARTPROVEEDOR", ColProveedor}, {"IDARTICULO", ColCodigo}};
        auto colDe = [&](const QString& columna) {
            for (const auto& k : columnas)
                if (igual(columna.trimmed(), QLatin1String(k.columna))) return k.col;
            return -1;
        };
        it->Pregunta(
            c,
            [&](const QString& columna) {
                const int k = colDe(columna);
                return it.key().trimmed() + QStringLiteral(", ") + (k >= 0 ? g.TextMatrix(0, k) : columna);
            },
            [&](const QString& columna, const QVariant& valor) {
                const int k = colDe(columna);
                if (fila > 0 && k >= 0) g.SetTextMatrix(fila, k, valor.isNull() ? QString() : valor.toString().trimmed());
            });
        return;
    }
}

bool ArtTalles::validarCodigoBarra(const QString& Barra, bool cierraCartel)
{
    Grilla& g = MSFlexGrid1;
    QString propio = g.TextMatrix(g.Row, ColClave).trimmed();
    if (propio.isEmpty())
        propio = g.TextMatrix(g.Row, ColCodigo).trimmed();
    if (Barra.trimmed().isEmpty())
        return true;
    auto rechaza = [&](const QString& codigo, const QString& desc, const QString& barra) {
        if (cierraCartel)
            gDisplay().CartelCerrar();
        aviso(QStringLiteral("Ya se informo el codigo de barras ingresado.\nArticulo : ") + codigo + QStringLiteral(" - ") +
              desc + QStringLiteral("\nCodigo de Barra : ") + barra);
        return false;
    };
    for (int i = 1; i < g.Rows(); ++i) {
        const QString bi = g.TextMatrix(i, ColBarra).trimmed();
        if (bi.isEmpty())
            continue;
        for (int j = 1; j < g.Rows(); ++j) {
            if (j == i)
                continue;
            const QString bj = g.TextMatrix(j, ColBarra).trimmed();
            if (!bj.isEmpty() && bi.compare(bj, Qt::CaseInsensitive) == 0)
                // The repeated barcode itself, which need not be the one under test.
                return rechaza(g.TextMatrix(i, ColCodigo), g.TextMatrix(i, ColDescripcion), bi);
        }
    }
    RecordsetPtr rs;
    // The barcode in its stored form, as every writer leaves it.
    db().AbrirRecordset(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS WHERE CODIGOBARRA = ") +
                            sql(CodigoGuardado::Articulo(Barra)) + QStringLiteral(" AND IdArticulo <> ") +
                            sql(CodigoGuardado::Articulo(propio)),
                        rs);
    const bool hay = hayFila(rs);
    const QString codigo = hay ? campo(*rs, "IdArticulo") : QString();
    const QString desc = hay ? campo(*rs, "Descripcion") : QString();
    db().CierraRecordset(rs);
    if (!hay)
        return true;
    return rechaza(codigo, desc, Barra.trimmed());
}

QString ArtTalles::SentenciaWebPadreEHijos() const
{
    if (!UsaProcedencia() || !WebModificado)
        return QString();
    return QStringLiteral("UPDATE V_MA_ARTICULOS SET URL1 = ") + (chkMostrarWeb ? QStringLiteral("1") : QStringLiteral("0")) +
           QStringLiteral(" WHERE IDARTICULO = ") + sql(l25(pCodArtPadre.trimmed())) + QStringLiteral(" OR ") +
           FiltroArticulosHijos();
}

// ---- cell editing and the parent -----------------------------------------------------------------------

bool ArtTalles::EsColumnaEditable(int Columna) const
{
    if (UsaProcedencia())
        return Columna >= 1 && Columna <= 8;
    return Columna == ColWeb || Columna == ColDescripcion || Columna == ColBarra || Columna == ColProveedor;
}

bool ArtTalles::MsflexGridEdt(int KeyAscii)
{
    Grilla& g = MSFlexGrid1;
    if (!EsColumnaEditable(g.Col) || g.Row < 1)
        return false;
    txtEdit = KeyAscii >= 0 && KeyAscii <= 32 ? g.TextMatrix(g.Row, g.Col) : QString(QChar(KeyAscii));
    EditorVisible = true;
    return true;
}

int ArtTalles::txtEdit_KeyPress(int KeyAscii)
{
    if (MSFlexGrid1.Col <= 0)
        return KeyAscii;
    HayCambios = true;
    if (KeyAscii == ',' || KeyAscii == '.') {
        const QString sep = gExtForm().CaracterDecimal();
        if (sep.isEmpty() || txtEdit.trimmed().contains(sep))
            return 0;
        return sep.at(0).unicode();
    }
    return KeyAscii;
}

void ArtTalles::txtEdit_KeyDown(int KeyCode)
{
    if (KeyCode == 116) {
        ConsultaDesdeCelda();
        return;
    }
    int k = KeyCode;
    if (!gExtForm().EsTeclaAceptar(k))
        return;
    if (MSFlexGrid1.Col == ColBarra && !validarCodigoBarra(txtEdit, false))
        return;
    EditKeyCode(KeyCode);
}

void ArtTalles::CierraEditor(bool Guardar)
{
    if (!EditorVisible)
        return;
    EditorVisible = false;
    if (!Guardar)
        return;
    Grilla& g = MSFlexGrid1;
    g.SetTextMatrix(g.Row, g.Col, txtEdit);
    if (g.Col == ColWeb) {
        g.SetTextMatrix(g.Row, ColWeb, NormalizaSiNo(txtEdit));
        PintaCeldaWeb(g.Row);
    }
    ActualizaProcedenciaFila(g.Row);
}

void ArtTalles::EditKeyCode(int KeyCode)
{
    Grilla& g = MSFlexGrid1;
    const int ultima = UsaProcedencia() ? ColProveedor : ColBarra;
    switch (KeyCode) {
    case 13: {
        CierraEditor(true);
        if (g.Col == ultima) {
            bool cambio = false;
            if (g.Row < g.Rows() - 1) {
                ++g.Row;
                cambio = true;
            } else if (!g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty()) {
                g.SetRows(g.Rows() + 1);
                g.Row = g.Rows() - 1;
                cambio = true;
            }
            if (cambio)
                g.Col = UsaProcedencia() ? ColCodigo : ColBarra;
        } else if (UsaProcedencia()) {
            switch (g.Col) {
            case ColCodigo: g.Col = ColSexo; break;
            case ColSexo: g.Col = ColTalle; break;
            case ColTalle: g.Col = ColColor; break;
            case ColColor: g.Col = ColBarra; break;
            case ColBarra: g.Col = ColProveedor; break;
            default: break;
            }
        }
        break;
    }
    case 27:
        CierraEditor(false);
        break;
    case 38:
        CierraEditor(true);
        if (g.Row > 1)
            --g.Row;
        break;
    case 40:
        CierraEditor(true);
        if (g.Row < g.Rows() - 1) {
            ++g.Row;
            g.Col = 0;
        }
        break;
    default:
        break;
    }
}

void ArtTalles::MsflexKey(int KeyCode)
{
    Grilla& g = MSFlexGrid1;
    if (KeyCode == 46) {
        if (g.Rows() <= 2 || g.Row < 1 || g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty())
            return;
        QString codigo = g.TextMatrix(g.Row, ColCodigo).trimmed();
        RecordsetPtr rs;
        if (ModArticulos::ExisteArticulo(codigo, rs, false) && hayFila(rs))
            for (const char* c : {"SUSPENDIDO", "SuspendidoC", "SuspendidoV"}) {
                rs->setField(QLatin1String(c), 1);
                rs->update();
            }
        db().CierraRecordset(rs);
        g.Filas.removeAt(g.Row);
        g.Fondo.removeAt(g.Row);
        g.Letra.removeAt(g.Row);
        if (g.Row >= g.Rows())
            g.Row = g.Rows() - 1;
    } else if (KeyCode == 45 && g.Row >= 1) {
        g.Filas.insert(g.Row, QStringList(QVector<QString>(g.Cols())));
        g.Fondo.insert(g.Row, QVector<int>(g.Cols(), -1));
        g.Letra.insert(g.Row, QVector<int>(g.Cols(), -1));
    }
}

void ArtTalles::MSFlexGrid1_DblClick()
{
    Grilla& g = MSFlexGrid1;
    if (g.Row < 1 || g.Row >= g.Rows())
        return;
    // A suspended row takes no input. Its state, not the cell's red, decides: a web cell that
    // reads NO is red too, and must still be switched back on.
    if (Rt::Val(g.TextMatrix(g.Row, ColSuspendido)) == 1)
        return;
    if (!UsaProcedencia() && g.TextMatrix(g.Row, ColCodigo).trimmed().isEmpty())
        return;
    if (g.Col == ColWeb) {
        g.SetTextMatrix(g.Row, ColWeb,
                        NormalizaSiNo(g.TextMatrix(g.Row, ColWeb)) == QLatin1String("SI") ? QStringLiteral("NO")
                                                                                         : QStringLiteral("SI"));
        PintaCeldaWeb(g.Row);
        HayCambios = true;
        return;
    }
    MsflexGridEdt(32);
}

bool ArtTalles::EsColumnaArrastre(int Columna) const
{
    return UsaProcedencia() && (Columna == ColSexo || Columna == ColColor);
}

void ArtTalles::IniciaArrastre(int Fila, int Columna)
{
    Arrastrando = false;
    ColumnaArrastre = -1;
    FilaArrastre = 0;
    if (Fila < 1 || !EsColumnaArrastre(Columna))
        return;
    Arrastrando = true;
    ColumnaArrastre = Columna;
    FilaArrastre = FinArrastre = Fila;
    MSFlexGrid1.Row = Fila;
    MSFlexGrid1.Col = Columna;
}

void ArtTalles::ExtiendeArrastre(int Fila)
{
    FinArrastre = qBound(1, Fila, MSFlexGrid1.Rows() - 1);
}

void ArtTalles::CompletaArrastre()
{
    Grilla& g = MSFlexGrid1;
    if (EsColumnaArrastre(ColumnaArrastre)) {
        const int desde = qMin(FilaArrastre, FinArrastre), hasta = qMax(FilaArrastre, FinArrastre);
        if (desde != hasta) {
            const QString valor = g.TextMatrix(FilaArrastre, ColumnaArrastre).trimmed();
            CierraEditor(true);
            for (int r = desde; r <= hasta; ++r) {
                g.SetTextMatrix(r, ColumnaArrastre, valor);
                ActualizaProcedenciaFila(r);
            }
        }
    }
    Arrastrando = false;
    ColumnaArrastre = -1;
    FilaArrastre = 0;
}

void ArtTalles::CargaFilaArticulo(int Fila, const QString& Codigo)
{
    Grilla& g = MSFlexGrid1;
    QString codigo = Codigo;
    RecordsetPtr rs;
    if (Fila < 1 || Fila >= g.Rows() || !ModArticulos::ExisteArticulo(codigo, rs, true) || !hayFila(rs)) {
        db().CierraRecordset(rs);
        return;
    }
    const QString id = campo(*rs, "IdArticulo");
    const QString sexo = SexoDeRegistro(*rs), talle = TalleDeRegistro(*rs);
    g.SetTextMatrix(Fila, ColClave, id);
    g.SetTextMatrix(Fila, ColWeb, WebDeRegistro(*rs));
    g.SetTextMatrix(Fila, ColCodigo, id);
    g.SetTextMatrix(Fila, ColDescripcion, campo(*rs, "Descripcion"));
    g.SetTextMatrix(Fila, ColSexo, sexo);
    g.SetTextMatrix(Fila, ColTalle, talle);
    g.SetTextMatrix(Fila, ColColor, ColorDeRegistro(*rs));
    g.SetTextMatrix(Fila, ColBarra, campo(*rs, "codigobarra"));
    g.SetTextMatrix(Fila, ColProveedor, campo(*rs, "CodigoArtProveedor"));
    g.SetTextMatrix(Fila, ColProcedencia, UsaProcedencia() ? ArmaProcedencia(sexo, talle) : ProcedenciaDeRegistro(*rs));
    const QString suspendido = util().ValorCampoTexto(rs->field(QStringLiteral("suspendido")));
    g.SetTextMatrix(Fila, ColSuspendido, suspendido);
    const bool suspendidoSi = ModFormato::EsVerdadero(suspendido);
    for (int c = 1; c < g.Cols(); ++c)
        g.SetCellBackColor(Fila, c, suspendidoSi ? kRojo : kBlanco);
    db().CierraRecordset(rs);
    g.Row = Fila;
    g.Col = ColCodigo;
    PintaCeldaWeb(Fila);
    if (Fila == g.Rows() - 1)
        g.SetRows(g.Rows() + 1);
}

void ArtTalles::ConsultaDesdeCelda()
{
    Grilla& g = MSFlexGrid1;
    if (g.Row < 1)
        return;
    const int fila = g.Row, col = g.Col;
    QString texto = EditorVisible ? txtEdit : g.TextMatrix(fila, col);
    if (col >= ColSexo && col <= ColColor) {
        AbreConsulta(fila, col, texto);
        EditorVisible = false;
    } else {
        QString tabla = QStringLiteral("V_MA_Articulos"), resultado;
        ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
        if (resultado.trimmed().isEmpty())
            return;
        EditorVisible = false;
        CargaFilaArticulo(fila, resultado.trimmed());
        g.Row = fila;
    }
    g.Col = col;
}

bool ArtTalles::EditaCelda(int Fila, int Columna, const QString& Texto)
{
    Grilla& g = MSFlexGrid1;
    if (Fila < 1 || Fila >= g.Rows() || Columna < 1 || Columna >= g.Cols())
        return false;
    if (Columna == ColBarra) {
        const int fila = g.Row;
        g.Row = Fila;
        const bool ok = validarCodigoBarra(Texto, false);
        g.Row = fila;
        if (!ok)
            return false;
    }
    g.SetTextMatrix(Fila, Columna, Columna == ColWeb ? NormalizaSiNo(Texto) : Texto);
    if (Columna == ColWeb)
        PintaCeldaWeb(Fila);
    ActualizaProcedenciaFila(Fila);
    // Writing into the empty last row makes it a row: another empty one follows.
    if (Fila == g.Rows() - 1 && !Texto.trimmed().isEmpty())
        g.SetRows(g.Rows() + 1);
    HayCambios = true;
    return true;
}

void ArtTalles::ResuelvePadre()
{
    if (!UsaProcedencia() || pCodArtPadre.trimmed().isEmpty())
        return;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PROCEDENCIA FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                            sql(l25(pCodArtPadre.trimmed())),
                        rs);
    if (hayFila(rs)) {
        const QString padre = campo(*rs, "PROCEDENCIA");
        if (!padre.isEmpty() && padre.toUpper() != pCodArtPadre.trimmed().toUpper()) {
            pCodArtSeleccionado = campo(*rs, "IDARTICULO");
            pCodArtPadre = padre;
            const QVariant d = db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), l25(padre), QStringLiteral("DESCRIPCION"),
                                               QStringLiteral("IDARTICULO"), QVariant(8), QString(), false, true);
            if (!d.toString().isEmpty())
                pDescPadre = d.toString().trimmed();
        } else {
            pCodArtSeleccionado.clear();
            pDescPadre = campo(*rs, "DESCRIPCION");
        }
    }
    db().CierraRecordset(rs);
}

void ArtTalles::MuestraDatosPadre()
{
    Caption = (pLados ? QStringLiteral("Detalle de Lado, Medida y Colores del articulo ")
                      : QStringLiteral("Detalle de Sexo, Talles y Colores del articulo ")) +
              pCodArtPadre + QStringLiteral(" - ") + pDescPadre;
    fraPadreVisible = UsaProcedencia();
}

void ArtTalles::CargaWebPadre()
{
    chkMostrarWebVisible = UsaProcedencia();
    if (!UsaProcedencia())
        return;
    CargandoWeb = true;
    chkMostrarWebColor = kNegro;
    chkMostrarWeb = false;
    WebModificado = false;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT URL1 FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                            sql(l25(pCodArtPadre.trimmed())) + QStringLiteral(" OR ") + FiltroArticulosHijos(),
                        rs);
    bool primero = true, valor = false, distintos = false;
    for (; hayFila(rs); rs->moveNext()) {
        const bool v = ModFormato::EsVerdadero(campo(*rs, "URL1"));
        if (primero) {
            valor = v;
            primero = false;
        } else if (v != valor) {
            distintos = true;
        }
    }
    db().CierraRecordset(rs);
    chkMostrarWeb = !primero && valor;
    chkMostrarWebColor = distintos ? kRojo : kNegro;
    CargandoWeb = false;
}

void ArtTalles::chkMostrarWeb_Click(bool Valor)
{
    if (CargandoWeb)
        return;
    chkMostrarWeb = Valor;
    chkMostrarWebColor = kNegro;
    AplicaWebFilas(Valor);
    WebModificado = true;
    HayCambios = true;
}

void ArtTalles::AplicaWebFilas(bool Valor)
{
    Grilla& g = MSFlexGrid1;
    for (int r = 1; r < g.Rows(); ++r)
        if (!g.TextMatrix(r, ColCodigo).trimmed().isEmpty()) {
            g.SetTextMatrix(r, ColWeb, Valor ? QStringLiteral("SI") : QStringLiteral("NO"));
            PintaCeldaWeb(r);
        }
}

// ---- stock -------------------------------------------------------------------------------------------

void ArtTalles::MostrarStock()
{
    Dll_Display& d = gDisplay();
    d.CartelInicio(QStringLiteral("Cargando Stock"), false);
    Grilla& g = MSFlexGrid2;
    // Filled anew each time: no figure of an earlier display stays behind.
    g.Inicia(qMax(1, g.Cols()), 2);
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'TALLE_ART_%' ORDER BY valor"), rs);
    QStringList talles;
    for (; hayFila(rs); rs->moveNext())
        talles << util().ValorCampoTexto(rs->field(QStringLiteral("valor"))).trimmed();
    if (!talles.isEmpty()) {
        g.SetCols(int(talles.size()) + 1);
        for (int i = 0; i < talles.size(); ++i)
            g.SetTextMatrix(0, i + 1, talles[i]);
    }
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'COLOR_ART_%'"), rs);
    QVector<QPair<QString, int>> colores;
    for (; hayFila(rs); rs->moveNext())
        colores.append({util().ValorCampoTexto(rs->field(QStringLiteral("valor"))),
                        int(util().ValorLong(util().ValorCampo(rs->field(QStringLiteral("ValorAux")))))});
    if (!colores.isEmpty()) {
        g.SetRows(int(colores.size()) + 3);
        for (int i = 0; i < colores.size(); ++i) {
            g.SetTextMatrix(i + 1, 0, colores[i].first);
            if (colores[i].second != 0 && colores[i].second != 986895)
                g.SetCellBackColor(i + 1, 0, colores[i].second);
        }
    }
    if (g.Cols() > 0)
        g.Anchos[0] = 1500;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + FiltroArticulosHijos() +
                            QStringLiteral(" AND not talledefault is null"),
                        rs);
    bool cancelado = false;
    for (; hayFila(rs); rs->moveNext()) {
        const QString codigo = campo(*rs, "IdArticulo");
        d.CartelMostrar(cancelado, QStringLiteral("Cargando Stock"), codigo, campo(*rs, "Descripcion"));
        const int fila = queFila(obtenerColor(codigo));
        const int col = queColumna(obtenerTalle(codigo));
        // A child whose size or colour is not in the catalogue has no cell of its own.
        if (fila < 1 || col < 1)
            continue;
        g.SetTextMatrix(fila, col, ModFormato::FmtNumero(obtnerStock(codigo))); // as the operator reads numbers
    }
    db().CierraRecordset(rs);
    d.CartelCerrar();
}

double ArtTalles::obtnerStock(const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT SUM(STOCK) AS stock FROM STK_MA_ARTICULOS WHERE IDARTICULO = ") +
                            sql(l25(codigo)) + QStringLiteral(" GROUP BY IDARTICULO"),
                        rs);
    const double r = hayFila(rs) ? util().ValorDouble(util().ValorCampo(rs->field(QStringLiteral("stock")))) : 0.0;
    db().CierraRecordset(rs);
    return r;
}

int ArtTalles::queFila(const QString& Color) const
{
    for (int r = 1; r < MSFlexGrid2.Rows(); ++r)
        if (igual(MSFlexGrid2.TextMatrix(r, 0), Color))
            return r;
    return 0;
}

int ArtTalles::queColumna(const QString& Talle) const
{
    for (int c = 1; c < MSFlexGrid2.Cols(); ++c)
        if (igual(MSFlexGrid2.TextMatrix(0, c), Talle))
            return c;
    return 0;
}

void ArtTalles::cmdExcel_Click()
{
    ModExportarExcel::Grilla g;
    g.Celdas = MSFlexGrid2.Filas;
    g.Anchos = MSFlexGrid2.Anchos;
    ModExportarExcel::ExportarGrillaExcel(g, true, QString(), QString(), -1, -1, -1);
}

// ---- renumbering repair ---------------------------------------------------------------------------

void ArtTalles::CmdQuiron_Click()
{
    bool ok = false;
    const QString clave = InputBox(QStringLiteral("clave"), QStringLiteral("no usar RENUMERAR"), QString(), &ok);
    const QString guardada = Cfg(QLatin1String(kClaveRenumerar)).trimmed();
    if (!ok || guardada.isEmpty() || clave.compare(guardada, Qt::CaseInsensitive) != 0) {
        MsgBoxTemporal(QStringLiteral("CLAVE INCORRECTA"), 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    Renumerar();
}

void ArtTalles::Renumerar()
{
    Mensaje(QStringLiteral("Inicia correccion"), false);
    RecordsetPtr rs;
    struct Catalogo {
        const char* patron;
        QString (ArtTalles::*codigo)(const QString&);
        QString (ArtTalles::*nuevo)();
    };
    for (const Catalogo& c : {Catalogo{"TALLE_ART_%", &ArtTalles::CodigoTalle, &ArtTalles::NuevoTalle},
                              Catalogo{"COLOR_ART_%", &ArtTalles::CodigoColor, &ArtTalles::NuevoColor}}) {
        db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '") + QLatin1String(c.patron) +
                                QStringLiteral("' AND DESCRIPCION IS NULL ORDER BY CLAVE"),
                            rs, db().gCnn, 2, 3, -1, true);
        for (; hayFila(rs); rs->moveNext()) {
            QString codigo = (this->*c.codigo)(util().ValorCampoTexto(rs->field(QStringLiteral("VALOR"))).trimmed());
            Mensaje(codigo, false);
            if (codigo.isEmpty())
                codigo = (this->*c.nuevo)();
            rs->setField(QStringLiteral("DESCRIPCION"), codigo);
            rs->update();
        }
        db().CierraRecordset(rs);
    }

    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE '%|%' AND NOT TalleDefault IS NULL "
                                       "ORDER BY IDARTICULO"),
                        rs, db().gCnn, 2, 3, -1, true);
    while (hayFila(rs)) {
        const QString viejo = util().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
        const QStringList p = viejo.split(QLatin1Char('|'));
        bool borrado = false;
        // Each child's change and its journal entries for the points of sale land together.
        DbProvider* cnn = db().gCnn.get();
        bool propia = false;
        const int previos = ModGruposEmp::CambiosEnTransaccion();
        auto journal = [](const char* tabla, long op, const QString& codigo) {
            ModGruposEmp::ActualizaGEmpresas(QString::fromLatin1(tabla), op, QString(), QString(), QString(), QString(), QString(),
                                             QString(), QStringLiteral("IDARTICULO = ") + sql(codigo));
        };
        // A row that can't be written (a code already taken, a row changed meanwhile) is left as
        // it was; the repair goes on with the next child.
        try {
            if (cnn && cnn->isOpen() && !cnn->inTransaction()) {
                cnn->beginTransaction();
                propia = true;
            }
            if (p.size() == 4 && p[2].size() > 2 && p[3].size() > 2) {
                QString color = p[3];
                if (color.compare(QLatin1String("AMARILL"), Qt::CaseInsensitive) == 0 ||
                    color.compare(QLatin1String("AMARIL"), Qt::CaseInsensitive) == 0)
                    color = QStringLiteral("AMARILLO");
                const QString codColor = CodigoColor(color.trimmed()).trimmed();
                const QString codTalle = CodigoTalle(p[2].trimmed()).trimmed();
                const QString nuevo = p[0] + QLatin1Char('|') + p[1] + QLatin1Char('|') + codTalle + QLatin1Char('|') + codColor;
                corre(QStringLiteral("DELETE FROM s_ta_equiv WHERE idarticulo = ") + sql(viejo));
                corre(QStringLiteral("DELETE FROM V_MA_Precios_Borrador WHERE idarticulo = ") + sql(viejo));
                journal("S_TA_EQUIV", 3, viejo);
                journal("V_MA_PRECIOS_BORRADOR", 3, viejo);
                if (!codColor.isEmpty() && !codTalle.isEmpty()) {
                    rs->setField(QStringLiteral("IdArticulo"), nuevo);
                    rs->setField(QStringLiteral("talledefault"), p[2]);
                    rs->update();
                    if (nuevo != viejo) journal("V_MA_ARTICULOS", 3, viejo);
                    journal("V_MA_ARTICULOS", 2, nuevo);
                } else {
                    rs->deleteCurrent();
                    borrado = true;
                    journal("V_MA_ARTICULOS", 3, viejo);
                }
            } else if (p.size() == 4) {
                // The child's own parent gives the description; the open parent's when it is gone.
                QString desc = db().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), l25(p[0].trimmed()),
                                               QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"), QVariant(8),
                                               QString(), false, true)
                                   .toString()
                                   .trimmed();
                if (desc.isEmpty())
                    desc = pDescPadre.trimmed();
                Mensaje(QStringLiteral("Arreglando descripcion ") + desc, false);
                const QString talle = obtenerTalle(viejo);
                QString d = desc + QLatin1Char(' ');
                if (p[1].trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
                    d += p[1] + QLatin1Char(' ');
                d += talle + QLatin1Char(' ') + obtenerColor(viejo.trimmed()).trimmed();
                rs->setField(QStringLiteral("Descripcion"), d);
                rs->setField(QStringLiteral("talledefault"), talle);
                rs->update();
                journal("V_MA_ARTICULOS", 2, viejo);
            }
            if (propia) {
                cnn->commitTransaction();
                propia = false;
            }
        } catch (const ProgramError&) {
            rs->cancelUpdate();
            if (propia) {
                try {
                    cnn->rollbackTransaction();
                } catch (const ProgramError&) {
                }
                ModGruposEmp::DescartaCambiosDesde(previos);
            }
        }
        if (!borrado)
            rs->moveNext();
    }
    db().CierraRecordset(rs);
    Mensaje(QString(), true);
}

// ---- consult list and similar articles ------------------------------------------------------------

void ArtTalles::AbreConsulta(int Fila, int Columna, const QString& Texto)
{
    FilaConsulta = Fila;
    ColumnaConsulta = Columna;
    TipoConsulta = 1;
    txtConsultar = Texto.trimmed();
    LlenaConsulta();
    frmConsultarVisible = true;
    frmConsultarCaption = Columna == ColSexo   ? QStringLiteral("Consultar Sexo")
                          : Columna == ColTalle ? QStringLiteral("Consultar Talle")
                                                : QStringLiteral("Consultar Color");
}

void ArtTalles::cmdBuscarart_Click()
{
    TipoConsulta = 2;
    FilaConsulta = 0;
    ColumnaConsulta = 0;
    txtConsultar = pDescPadre.trimmed();
    LlenaConsulta();
    if (lstConsultar.isEmpty()) {
        aviso(QStringLiteral("No se encontraron articulos similares para el articulo padre."));
        return;
    }
    frmConsultarCaption = QStringLiteral("Articulos similares");
    frmConsultarVisible = true;
}

void ArtTalles::txtConsultar_Change(const QString& Texto)
{
    txtConsultar = Texto;
    if (frmConsultarVisible)
        LlenaConsulta();
}

void ArtTalles::PreparaListaConsulta(int Tipo)
{
    lstConsultar.clear();
    SelConsulta = -1;
    cmdSeleccionarTodoVisible = Tipo == 2;
    cmdPasarVisible = Tipo == 1 || Tipo == 2;
    if (Tipo == 1) {
        lstConsultarColumnas = {QStringLiteral("Valor")};
        cmdPasarCaption = QStringLiteral("Dar de alta");
    } else if (Tipo == 2) {
        lstConsultarColumnas = {QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"), QStringLiteral("Barra")};
        cmdPasarCaption = QStringLiteral("Pasar seleccionados");
    }
}

void ArtTalles::LlenaConsulta()
{
    QString texto = txtConsultar.trimmed().toUpper();
    PreparaListaConsulta(TipoConsulta);
    if (TipoConsulta == 2) {
        CargaArticulosSimilares();
        return;
    }
    if (TipoConsulta != 1)
        return;
    auto agrega = [&](const QString& t) { lstConsultar.append({t, QString(), QString(), false}); };
    if (ColumnaConsulta == ColSexo) {
        texto = CodigoSexo(texto);
        for (const Item& i : LstSexo)
            if (texto.isEmpty() || i.Text.trimmed().contains(texto, Qt::CaseInsensitive) ||
                i.Key.trimmed().contains(texto, Qt::CaseInsensitive))
                agrega(i.Text);
    } else if (ColumnaConsulta == ColTalle || ColumnaConsulta == ColColor) {
        for (const Item& i : ColumnaConsulta == ColTalle ? lstTalles : lstColores)
            if (texto.isEmpty() || i.Text.trimmed().contains(texto, Qt::CaseInsensitive))
                agrega(i.Text.trimmed());
    }
    if (!lstConsultar.isEmpty())
        SelConsulta = 0;
}

void ArtTalles::CargaArticulosSimilares()
{
    const QString texto = txtConsultar.trimmed();
    QString s = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA FROM V_MA_ARTICULOS WHERE IDARTICULO <> ") +
                sql(l25(pCodArtPadre.trimmed())) + FiltroDescripcionSimilar();
    if (!texto.isEmpty()) {
        const QString patron = sql(QLatin1Char('%') + texto + QLatin1Char('%'));
        s += QStringLiteral(" or (IDARTICULO LIKE ") + patron + QStringLiteral(" OR DESCRIPCION LIKE ") + patron +
             QStringLiteral(" OR CODIGOBARRA LIKE ") + patron + QStringLiteral(")");
    }
    s += QStringLiteral(" ORDER BY DESCRIPCION, IDARTICULO");
    RecordsetPtr rs;
    db().AbrirRecordset(s, rs);
    for (; hayFila(rs); rs->moveNext())
        lstConsultar.append({campo(*rs, "IDARTICULO"), campo(*rs, "DESCRIPCION"), campo(*rs, "CODIGOBARRA"), false});
    db().CierraRecordset(rs);
    if (!lstConsultar.isEmpty())
        SelConsulta = 0;
}

QString ArtTalles::FiltroDescripcionSimilar() const
{
    const QString desc = pDescPadre.trimmed();
    QString r;
    for (const QString& w : desc.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString p = w.trimmed();
        if (p.isEmpty() || EsPalabraTalle(p))
            continue;
        r += QStringLiteral(" AND DESCRIPCION LIKE ") + sql(QLatin1Char('%') + p + QLatin1Char('%'));
    }
    if (r.isEmpty())
        r = QStringLiteral(" AND DESCRIPCION LIKE ") + sql(QLatin1Char('%') + desc + QLatin1Char('%'));
    return r;
}

bool ArtTalles::EsPalabraTalle(const QString& Palabra)
{
    const QString p = Palabra.trimmed();
    if (util().EsNumero(p))
        return true;
    for (const char* t : {"XS", "S", "M", "L", "XL", "XXL", "XXXL"})
        if (p.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ArtTalles::EligeConsulta()
{
    if (SelConsulta < 0 || SelConsulta >= lstConsultar.size())
        return;
    if (TipoConsulta == 2) {
        lstConsultar[SelConsulta].Checked = !lstConsultar[SelConsulta].Checked;
        return;
    }
    if (TipoConsulta != 1)
        return;
    QString valor = lstConsultar[SelConsulta].Texto.trimmed();
    if (ColumnaConsulta == ColSexo)
        valor = BuscaClaveSexo(valor);
    else if (ColumnaConsulta != ColTalle && ColumnaConsulta != ColColor)
        return;
    if (valor.isEmpty())
        return;
    MSFlexGrid1.SetTextMatrix(FilaConsulta, ColumnaConsulta, valor);
    ActualizaProcedenciaFila(FilaConsulta);
    frmConsultarVisible = false;
    MSFlexGrid1.Row = FilaConsulta;
    MSFlexGrid1.Col = ColumnaConsulta;
}

QString ArtTalles::CodigoSexo(const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    const std::pair<const char*, const char*> mapa[] = {
        {"F", "M"},         {"FEMENINO", "M"}, {"MUJER", "M"}, {"MASCULINO", "H"}, {"HOMBRE", "H"},
        {"UNISEX", "U"},    {"INDISTINTO", "U"}, {"JUNIOR", "J"}, {"OTROS", "O"},   {"OTRO", "O"},
        {"DERECHA", "D"},   {"IZQUIERDA", "I"}};
    for (const auto& [k, v] : mapa)
        if (t == QLatin1String(k))
            return QLatin1String(v);
    return t;
}

QString ArtTalles::BuscaClaveSexo(const QString& Texto) const
{
    const QString t = CodigoSexo(Texto);
    if (t.isEmpty())
        return QString();
    for (const Item& i : LstSexo)
        if (igual(i.Key, t) || igual(i.Text, t))
            return i.Key;
    QString r;
    for (const Item& i : LstSexo)
        if (i.Text.toUpper().contains(t))
            r = i.Key;
    return r;
}

void ArtTalles::DarDeAltaConsulta()
{
    if (txtConsultar.trimmed().isEmpty()) {
        aviso(QStringLiteral("Debe ingresar un valor."));
        return;
    }
    QString r;
    if (ColumnaConsulta == ColSexo)
        r = AgregaSexo(txtConsultar);
    else if (ColumnaConsulta == ColTalle)
        r = AgregaValorCatalogo(QLatin1String(kTalle), txtConsultar);
    else if (ColumnaConsulta == ColColor)
        r = AgregaValorCatalogo(QLatin1String(kColor), txtConsultar);
    else
        return;
    if (r.isEmpty())
        return;
    txtConsultar_Change(r);
    MSFlexGrid1.SetTextMatrix(FilaConsulta, ColumnaConsulta, r);
    ActualizaProcedenciaFila(FilaConsulta);
    frmConsultarVisible = false;
    MSFlexGrid1.Row = FilaConsulta;
    MSFlexGrid1.Col = ColumnaConsulta;
}

QString ArtTalles::AgregaSexo(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.isEmpty())
        return QString();
    QString letra, nombre;
    const int guion = t.indexOf(QLatin1Char('-'));
    if (guion >= 0) {
        letra = t.left(guion).trimmed();
        nombre = t.mid(guion + 1).trimmed();
    } else {
        letra = t.left(1);
        nombre = t;
    }
    const QString codigo = letra.trimmed().left(1).toUpper();
    if (codigo.isEmpty())
        return QString();
    if (nombre.isEmpty())
        nombre = codigo;
    const QString texto = codigo + QStringLiteral(" - ") + nombre.toUpper();
    if (!ExisteSexo(codigo, texto))
        LstSexo.append({codigo, texto, false, -1});
    return codigo;
}

bool ArtTalles::ExisteSexo(const QString& Clave, const QString& Texto) const
{
    for (const Item& i : LstSexo)
        if (igual(i.Key, Clave) || igual(i.Text, Texto))
            return true;
    return false;
}

QString ArtTalles::AgregaValorCatalogo(const QString& Prefijo, const QString& Texto)
{
    const QString valor = Texto.trimmed();
    if (valor.isEmpty())
        return QString();
    const QString clave = Prefijo + valor;
    if (!Cfg(clave).trimmed().isEmpty())
        return valor;
    const bool color = Prefijo == QLatin1String(kColor);
    if (!color && Prefijo != QLatin1String(kTalle))
        return valor;
    GrabaCfg(clave, valor, color ? QString::number(kBlanco) : QString(), false, QStringLiteral("DATOS"), true, false);
    const QString e = errorDe(corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") +
                                    sql(color ? NuevoColor() : NuevoTalle()) + QStringLiteral(" WHERE CLAVE = ") + sql(clave)));
    if (!e.isEmpty()) {
        aviso(e, 16);
        return QString();
    }
    (color ? lstColores : lstTalles).append({QString(), valor, false, color ? kNegro : -1});
    return valor;
}

QString ArtTalles::BuscaValorCatalogo(const QString& Prefijo, const QString& Texto)
{
    const QString t = Texto.trimmed().toUpper();
    if (t.isEmpty())
        return QString();
    const QString patron = sql(QLatin1Char('%') + t + QLatin1Char('%'));
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT TOP 1 Valor FROM TA_CONFIGURACION WHERE LEFT(CLAVE,") +
                            QString::number(Prefijo.size()) + QStringLiteral(") = ") + sql(Prefijo) +
                            QStringLiteral(" AND (UPPER(VALOR) = ") + sql(t) + QStringLiteral(" OR UPPER(DESCRIPCION) = ") + sql(t) +
                            QStringLiteral(" OR UPPER(VALOR) LIKE ") + patron + QStringLiteral(" OR UPPER(DESCRIPCION) LIKE ") +
                            patron + QStringLiteral(") ORDER BY Valor"),
                        rs);
    const QString valor = hayFila(rs) ? campo(*rs, "valor") : QString();
    db().CierraRecordset(rs);
    return valor;
}

bool ArtTalles::ArticuloEnGrilla(const QString& Codigo) const
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (igual(MSFlexGrid1.TextMatrix(r, ColCodigo), Codigo))
            return true;
    return false;
}

int ArtTalles::PrimeraFilaLibre()
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (MSFlexGrid1.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            return r;
    MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
    return MSFlexGrid1.Rows() - 1;
}

void ArtTalles::AgregaArticuloGrilla(const QString& Codigo)
{
    if (Codigo.trimmed().isEmpty() || ArticuloEnGrilla(Codigo))
        return;
    const int fila = PrimeraFilaLibre();
    CargaFilaArticulo(fila, Codigo.trimmed());
    if (fila == MSFlexGrid1.Rows() - 1)
        MSFlexGrid1.SetRows(MSFlexGrid1.Rows() + 1);
}

void ArtTalles::cmdPasarConsultar_Click()
{
    if (TipoConsulta == 1) {
        DarDeAltaConsulta();
        return;
    }
    if (TipoConsulta != 2)
        return;
    int pasados = 0;
    for (const EntradaConsulta& e : lstConsultar)
        if (e.Checked && !ArticuloEnGrilla(e.Texto)) {
            AgregaArticuloGrilla(e.Texto);
            ++pasados;
        }
    frmConsultarVisible = false;
    TipoConsulta = 0;
    HayCambios = true;
    if (pasados == 0)
        aviso(QStringLiteral("No se agregaron articulos nuevos al listado."));
}

void ArtTalles::SeleccionaTodoConsulta(bool Valor)
{
    if (TipoConsulta != 2)
        return;
    for (EntradaConsulta& e : lstConsultar)
        e.Checked = Valor;
}

void ArtTalles::CierraConsulta()
{
    frmConsultarVisible = false;
    TipoConsulta = 0;
}

// ---- parent creation and change --------------------------------------------------------------------

void ArtTalles::cmdCrearArt_Click()
{
    if (HayCambios && MsgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                             MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::No)
        return;
    CreandoPadre = true;
    txtCodigoPadre = pCodArtPadre;
    txtDescripcionPadre = pDescPadre.trimmed();
    fraCrearPadreVisible = true;
}

void ArtTalles::CierraCrearPadre()
{
    fraCrearPadreVisible = false;
    txtCodigoPadre.clear();
    txtDescripcionPadre.clear();
    CreandoPadre = false;
}

bool ArtTalles::HayArticulosListados() const
{
    for (int r = 1; r < MSFlexGrid1.Rows(); ++r)
        if (!MSFlexGrid1.TextMatrix(r, ColCodigo).trimmed().isEmpty())
            return true;
    return false;
}

void ArtTalles::cmdAceptarCrearArt_Click()
{
    if (!CreandoPadre)
        return;
    if (!CrearArticuloPadre(txtCodigoPadre, txtDescripcionPadre))
        return;
    if (UsaProcedencia() && HayArticulosListados() &&
        MsgBox(QStringLiteral("Desea relacionar todos los articulos del listado con el nuevo articulo padre?"),
               MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::Yes)
        GrabarArtProcedencia();
    CierraCrearPadre();
    HayCambios = false;
    Form_Load();
    aviso(QStringLiteral("Articulo padre creado correctamente."));
}

bool ArtTalles::CrearArticuloPadre(const QString& Codigo, const QString& Descripcion)
{
    const QString codigo = Codigo.trimmed(), desc = Descripcion.trimmed();
    if (codigo.isEmpty()) {
        aviso(QStringLiteral("Debe informar el codigo del articulo padre."));
        return false;
    }
    if (desc.isEmpty()) {
        aviso(QStringLiteral("Debe informar la descripcion del articulo padre."));
        return false;
    }
    QString base = pCodArtPadre;
    RecordsetPtr rsBase;
    if (!ModArticulos::ExisteArticulo(base, rsBase, true) || !hayFila(rsBase)) {
        db().CierraRecordset(rsBase);
        aviso(QStringLiteral("No se pudo encontrar el articulo base a copiar."), 16);
        return false;
    }
    QString nuevo = codigo;
    RecordsetPtr rs;
    if (ModArticulos::ExisteArticulo(nuevo, rs, true)) {
        db().CierraRecordset(rs);
        db().CierraRecordset(rsBase);
        aviso(QStringLiteral("Ya existe un articulo con ese codigo."));
        return false;
    }
    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + sql(codigo), rs, db().gCnn, 2, 3,
                        -1, true);
    QString error;
    try {
        rs->addNew();
        for (const ColumnInfo& c : rsBase->columns()) {
            const QString n = c.name.trimmed().toUpper();
            // The key columns are the new article's own.
            if (n == QLatin1String("IDARTICULO") || n == QLatin1String("DESCRIPCION") || n == QLatin1String("ID") ||
                c.autoIncrement || !rs->hasField(c.name))
                continue;
            try {
                rs->setField(c.name, rsBase->field(c.name));
            } catch (const ProgramError&) {
                // a column the new row does not take
            }
        }
        rs->setField(QStringLiteral("IdArticulo"), l25(codigo));
        rs->setField(QStringLiteral("Descripcion"), desc);
        for (const char* c : {"CodigoBarra", "SexoDefault", "TalleDefault", "ColorDefault", "Presentacion"})
            if (rs->hasField(QLatin1String(c)))
                rs->setField(QLatin1String(c), QString());
        if (rs->hasField(QStringLiteral("Procedencia")))
            rs->setField(QStringLiteral("Procedencia"), QVariant());
        rs->update();
    } catch (const ProgramError& e) {
        error = e.description().isEmpty() ? QStringLiteral("Error") : e.description();
        rs->cancelUpdate();
    }
    db().CierraRecordset(rs);
    db().CierraRecordset(rsBase);
    if (!error.isEmpty()) {
        aviso(error, 16);
        return false;
    }
    pCodArtPadre = l25(codigo);
    pDescPadre = desc;
    return true;
}

void ArtTalles::cmdCambiarArt_Click()
{
    if (HayCambios && MsgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                             MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Aviso")) == MsgBoxResult::No)
        return;
    QString tabla = QStringLiteral("V_MA_Articulos"), texto = pCodArtPadre, resultado;
    ModSubConsultas::SubConsultaLike(tabla, texto, resultado, 0, false, QString());
    if (resultado.trimmed().isEmpty())
        return;
    QString codigo = resultado.trimmed();
    RecordsetPtr rs;
    if (!ModArticulos::ExisteArticulo(codigo, rs, true) || !hayFila(rs)) {
        db().CierraRecordset(rs);
        return;
    }
    pCodArtPadre = campo(*rs, "IdArticulo");
    pDescPadre = campo(*rs, "Descripcion");
    db().CierraRecordset(rs);
    MuestraDatosPadre();
    HayCambios = false;
    Form_Load();
}
