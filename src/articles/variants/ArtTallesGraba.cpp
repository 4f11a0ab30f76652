#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include <utility>
#include <vector>

#include "Breves.h"
#include "CodigoGuardado.h"
#include "Conversions.h"
#include "Dll_Display.h"
#include "ModArticulos.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"

// The matrix's save: each row an update of the cells the operator changed (asked first where
// another station changed one) or a new child copied from its parent, the family's web flag, and
// what the points of sale are to receive of them, in one transaction; and the barcode check that
// comes before it.

using namespace ArtTallesComun;

namespace {

// Parent columns a new child copies, in the order they are written.
const char* const kCopiadas[] = {
    "cuentaproveedor", "IDUNIDAD", "IDRUBRO", "IDTIPO", "EXENTO", "COSTO", "impuestos", "precio1", "precio2", "precio3",
    "precio4", "PRECIO5", "PUNTOMAXIMO", "PoliticaPrecios", "TasaIVA", "Moneda", "IdPercepcion", "Usuario",
    "CuentaContable", "CuentaContableC", "IdFamilia", "UD_CPRA", "UD_STOCK", "UD_TTE", "Presentacion", "PRECIO6",
    "PRECIO7", "UTILIDAD", "PRECIO8", "KILOS", "M3", "SuspendidoC", "SuspendidoV", "Dto1", "Dto2", "Dto3", "dto4", "Dto5",
    "rec1", "rec2", "rec3", "idtarifaflete", "porcseguro", "Dto6", "Dto7", "Dto8", "Dto9", "Espesor", "Ancho", "Largo",
    "PideMedidas", "ITC", "InsertaObserv", "NO_CONTROLA_STOCK", "pidedescripcionadicional", "cantidadpropuesta"};

} // namespace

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
    std::vector<std::pair<ModGruposEmp::Operacion, QString>> replicas;
    QStringList claves(g.Rows());
    const QString padre = Q(l25(pCodArtPadre.trimmed()));
    RecordsetPtr rsPadre;
    db().AbrirRecordset(QStringLiteral("SELECT idarticulo FROM V_MA_ARTICULOS WHERE idarticulo = ") + padre, rsPadre);
    const bool hayPadre = HayFila(rsPadre);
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
                u.pares.append({QStringLiteral("IDARTICULO"), Q(l25(codigo))});
            u.pares.append({QStringLiteral("DESCRIPCION"), Q(corta(celda(ColDescripcion), 100))});
            u.pares.append({QStringLiteral("CODIGOBARRA"), Q(l25(celda(ColBarra)))});
            u.pares.append({QStringLiteral("SUSPENDIDO"), QString::number(qint64(Rt::Val(celda(ColSuspendido))))});
            u.pares.append({QStringLiteral("SexoDefault"), Q(corta(celda(ColSexo), 1))});
            u.pares.append({QStringLiteral("TalleDefault"), Q(corta(celda(ColTalle), 50))});
            u.pares.append({QStringLiteral("ColorDefault"), Q(corta(celda(ColColor), 50))});
            u.pares.append({QStringLiteral("CodigoArtProveedor"), Q(corta(celda(ColProveedor), 50))});
            u.pares.append({QStringLiteral("URL1"), web});
            if (procedencia)
                u.pares.append({QStringLiteral("Procedencia"), padre});
            cambios << u;
            if (!procedencia && l25(codigo) != l25(clave)) replicas.push_back({ModGruposEmp::Operacion::Baja, QStringLiteral("IDARTICULO = ") + Q(l25(clave))});
            replicas.push_back({ModGruposEmp::Operacion::Modificacion, QStringLiteral("IDARTICULO = ") + Q(l25(procedencia ? clave : codigo))});
        } else {
            if (!hayPadre) {
                // A new child is copied from its parent: without the parent nothing is written.
                d.CartelCerrar();
                aviso(QStringLiteral("No existe el articulo padre ") + pCodArtPadre.trimmed() +
                          QStringLiteral(".\nNo se grabo ningun articulo."),
                      16);
                return false;
            }
            QStringList valores{Q(l25(codigo)), Q(corta(celda(ColDescripcion), 100)), Q(l25(celda(ColBarra)))};
            for (const char* k : kCopiadas)
                valores << QLatin1String(k);
            valores << Q(corta(celda(ColSexo), 1)) << Q(corta(celda(ColTalle), 50)) << Q(corta(celda(ColColor), 50))
                    << Q(corta(celda(ColProveedor), 50));
            if (procedencia)
                valores << padre;
            valores << web;
            cambios << Cambio{QString(), {},
                              QStringLiteral("INSERT INTO V_MA_ARTICULOS (") + columnasNuevoHijo(procedencia) +
                                  QStringLiteral(") SELECT ") + valores.join(QLatin1Char(',')) +
                                  QStringLiteral(" FROM V_MA_ARTICULOS WHERE idarticulo = ") + padre};
            replicas.push_back({ModGruposEmp::Operacion::Modificacion, QStringLiteral("IDARTICULO = ") + Q(l25(codigo))});
        }
    }
    const bool hayFilas = !cambios.isEmpty();
    // The family's web flag goes with the children it names.
    const QString web = SentenciaWebPadreEHijos();
    if (!web.isEmpty()) {
        cambios << Cambio{QString(), {}, web};
        replicas.push_back({ModGruposEmp::Operacion::Modificacion, QStringLiteral("IDARTICULO = ") + padre + QStringLiteral(" OR ") + FiltroArticulosHijos()});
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
    LecturasVentana lecturas;
    lecturas.Agrega(LeidoHijos);
    lecturas.Comienza();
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
                              QStringLiteral(" WHERE IDARTICULO = ") + Q(u.clave);
        }
        // Every row's change by another station, in one question.
        lecturas.Comprueba();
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
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), operacion,
                                                 ModGruposEmp::ClaveCambio::Donde(condicion));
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
    // What landed is the window's read of its rows now.
    lecturas.Asienta();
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
    const struct {
        const char* columna;
        int col;
    } columnas[] = {{"DESCRIPCION", ColDescripcion}, {"CODIGOBARRA", ColBarra}, {"SUSPENDIDO", ColSuspendido},
                    {"SEXODEFAULT", ColSexo},        {"TALLEDEFAULT", ColTalle}, {"COLORDEFAULT", ColColor},
                    {"CODIGOARTPROVEEDOR", ColProveedor}, {"IDARTICULO", ColCodigo}};
    auto colDe = [&](const QString& columna) {
        for (const auto& k : columnas)
            if (IgualRecortado(columna.trimmed(), QLatin1String(k.columna))) return k.col;
        return -1;
    };
    // Each variant's cell by its code and the grid's title, and the grid's row of it.
    QVector<RegistroLeido::Renglon> renglones;
    QVector<QPair<int, int>> celdas;
    for (const RegistroLeido::Conflicto& k : c.Conflictos) {
        int fila = -1;
        QString clave;
        for (auto it = LeidoHijos.cbegin(); it != LeidoHijos.cend() && clave.isEmpty(); ++it)
            if (it->Es(k)) clave = it.key();
        for (int r = 1; r < g.Rows() && fila < 0 && !clave.isEmpty(); ++r)
            if (l25(g.TextMatrix(r, ColClave).trimmed()) == clave) fila = r;
        const int col = colDe(k.Columna);
        renglones << RegistroLeido::Renglon{clave.trimmed() + QStringLiteral(", ") + (col >= 0 ? g.TextMatrix(0, col).trimmed() : k.Columna),
                                            QString(), k.Ahora, k.Escrito};
        celdas << qMakePair(fila, col);
    }
    LecturasVentana lecturas;
    lecturas.Agrega(LeidoHijos);
    // No: each cell shows what the other station left there.
    if (lecturas.Pregunta(QStringLiteral("las variantes del artículo ") + txtCodigoPadre.trimmed(), c, renglones))
        for (int n = 0; n < c.Conflictos.size(); ++n)
            if (celdas[n].first > 0 && celdas[n].second >= 0)
                g.SetTextMatrix(celdas[n].first, celdas[n].second,
                                c.Conflictos[n].Ahora.isNull() ? QString() : c.Conflictos[n].Ahora.toString().trimmed());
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
                            Q(CodigoGuardado::Articulo(Barra)) + QStringLiteral(" AND IdArticulo <> ") +
                            Q(CodigoGuardado::Articulo(propio)),
                        rs);
    const bool hay = HayFila(rs);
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
           QStringLiteral(" WHERE IDARTICULO = ") + Q(l25(pCodArtPadre.trimmed())) + QStringLiteral(" OR ") +
           FiltroArticulosHijos();
}
