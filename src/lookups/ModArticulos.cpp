#include "ModArticulos.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <optional>

#include "CfgMasUsadas.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModErrores.h"
#include "ModEtiquetaBalanza.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"

namespace ModArticulos {

namespace {

const QString kRutina = QStringLiteral("ExisteArticulo");

// Leaves the lookup after the operator answered the error treatment with neither retry nor ignore.
using Abandona = StepAbandoned;

// One step under the lookup's error treatment: retry runs it again, ignore goes on.
template <class F> void Paso(F&& f)
{
    RunTreatedStep([](const ProgramError& e) { return ModErrores::MuestraError(e, std::nullopt, kRutina); },
                   std::forward<F>(f), kRutina);
}

QString Literal(const QString& texto) { return DB_Dll::SQLValue(QVariant(texto), QStringLiteral("'")); }

bool EnLista(const QString& nombre, const QStringList& lista)
{
    for (const QString& n : lista)
        if (nombre.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The lookups of the second pass, with the unit of the barcode found as a further IDUNIDAD.
const QString kPorId = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE IDARTICULO = ");
const QString kPorBarra = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE codigobarra =  ");
const QString kPorDun = QStringLiteral(
    "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = ");
QString PorAlternativo(int n)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS "
                          "WHERE CODIGOBARRA%1 = ")
        .arg(n);
}

} // namespace

bool OmitePrefijos(const QString& Ejecutable)
{
    return EnLista(Ejecutable, {QStringLiteral("Artorn"), QStringLiteral("Artorn2")});
}

bool ControlaUnidadNegocio(const QString& Ejecutable)
{
    return EnLista(Ejecutable, {QStringLiteral("Gastrel"), QStringLiteral("FS_Gastrel"), QStringLiteral("FS_GastrelH"),
                                QStringLiteral("Prenvolt")});
}

bool ExisteArticulo(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura)
{
    bool porBarra = false;
    QString descripcion, udBase, lote;
    double cantidad = 0;
    Currency importe;
    int modo = 0;
    return ExisteArticulo(Codigo, Rs, SoloLectura, porBarra, descripcion, QString(), udBase, QString(), cantidad, importe,
                          lote, QString(), modo);
}

bool ExisteArticulo(QString& Codigo, RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoBarra, QString& Descripcion,
                    const QString& CuentaProveedor, QString& UdBase, const QString& IdLista, double& Cantidad,
                    Currency& Importe, QString& Lote, const QString& TipoComprobante, int& ModoAviso)
{
    using namespace ModEtiquetaBalanza;
    if (Codigo.trimmed().isEmpty()) return false;

    DB_Dll& db = ModGlobal::gDB();
    ExtUtil& util = gExtUtil();
    const int cursor = SoloLectura ? 0 : 2;
    const int bloqueo = SoloLectura ? 1 : 3;
    bool resultado = false;
    EstadoEtiqueta estado;

    // Runs one statement into Rs; a row found also gives the unit.
    auto corre = [&](const QString& sql) {
        bool hay = false;
        Paso([&] {
            hay = false;
            db.AbrirRecordset(sql, Rs, nullptr, cursor, bloqueo, -1, true);
            hay = Rs && Rs->isOpen() && !Rs->bof();
            if (hay) UdBase = util.ValorCampo(Rs->field(QStringLiteral("UdBase"))).toString();
        });
        return hay;
    };
    auto idDeFila = [&] {
        Paso([&] { Codigo = Rs->field(QStringLiteral("IdArticulo")).toString(); });
    };
    auto codigo25 = [&] { return Literal(util.LimitaLargo(Codigo, 25)); };

    try {
        UdBase.clear();
        if (Codigo.size() <= 3) PorCodigoBarra = false;
        estado.Divisor = DivisorBalanza();

        if (!OmitePrefijos(ModGlobal::NombreEjecutable())) {
            // "3*12345": a typed quantity in front of the code.
            const int estrella = Codigo.indexOf(QLatin1Char('*'));
            if (estrella >= 0 && Codigo.size() >= 3) {
                Paso([&] { Cantidad = util.ValorCurrency(Codigo.left(estrella)).toDouble(); });
                if (Cantidad != 0) {
                    Codigo = Codigo.mid(estrella + 1).trimmed();
                    estado.Etiqueta = false;
                } else {
                    Cantidad = 0;
                }
            }
            // "12A345": a batch number in front of the code.
            if ((ModCfgMasUsadas::gAsignaLoteIng || ModCfgMasUsadas::gAsignaLoteIngOP) && Codigo.size() >= 3) {
                const int a = Codigo.indexOf(QLatin1Char('A'), 0, Qt::CaseInsensitive);
                if (a >= 0) {
                    const QString antes = Codigo.left(a);
                    const QString despues = Codigo.mid(a + 1);
                    if (util.EsNumero(antes)) {
                        if (util.EsNumero(despues)) {
                            Lote = antes.trimmed();
                            Codigo = despues.trimmed();
                        }
                    } else if (a == 0 && util.EsNumero(despues)) {
                        Lote.clear();
                        Codigo = despues.trimmed();
                    }
                }
            }
        }
        estado.Signo = 1;

        bool hecho = false;
        if (PorCodigoBarra) {
            const QString c = codigo25();
            if (corre(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE idarticulo =  ") + c) ||
                corre(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE codigobarra =  ") + c)) {
                resultado = true;
                estado.Etiqueta = false;
                idDeFila();
                hecho = true;
            }
        }

        if (!hecho) {
            Paso([&] { DecodificaEtiqueta(Codigo, Cantidad, Importe, estado); });

            QStringList orden;
            if (!PorCodigoBarra) orden << kPorId;
            orden << kPorBarra << kPorDun;
            for (int n = 1; n <= 4; ++n) orden << PorAlternativo(n);
            if (PorCodigoBarra) orden << kPorId;
            const QString c = codigo25();
            for (const QString& sql : orden) {
                if (corre(sql + c)) {
                    resultado = true;
                    idDeFila();
                    break;
                }
            }

            // A supplier's own code for the article, in its purchase list or in the article row.
            if (!resultado && !CuentaProveedor.trimmed().isEmpty()) {
                const QString cuenta = Literal(CuentaProveedor.trimmed());
                const QString porProveedor =
                    QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ");
                bool hay = false;
                if (!IdLista.trimmed().isEmpty()) {
                    const QString lista = Literal(util.LimitaLargo(IdLista.trimmed(), 4));
                    if (corre(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS "
                                             "WHERE IDARTICULOPROVEEDOR = ") +
                              c + QStringLiteral(" and IDLISTA = ") + lista + QStringLiteral(" AND TIPOLISTA = 'C'"))) {
                        idDeFila();
                        hay = corre(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE idarticulo = ") +
                                    codigo25());
                    } else {
                        hay = corre(porProveedor + c + QStringLiteral(" and CuentaProveedor = ") + cuenta);
                    }
                } else {
                    hay = corre(porProveedor + c + QStringLiteral(" and CuentaProveedor = ") + cuenta);
                }
                // Supplier codes may be longer than article codes: a dotted one is tried whole.
                if (!hay && Codigo.contains(QLatin1Char('.')))
                    hay = corre(porProveedor + Literal(Codigo.trimmed()) + QStringLiteral(" and CuentaProveedor = ") +
                                cuenta);
                if (hay) {
                    resultado = true;
                    idDeFila();
                }
            }
        }

        if (Rs && Rs->isOpen() && !Rs->bof() && !Rs->eof())
            Paso([&] { Descripcion = util.ValorCampo(Rs->field(QStringLiteral("Descripcion"))).toString(); });

        if (ControlaUnidadNegocio(ModGlobal::NombreEjecutable()) && ModCfgMasUsadas::gRazonSocialPorUneg && resultado &&
            !EnLista(TipoComprobante.trimmed(), {QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NP")})) {
            QString tipo;
            Paso([&] { tipo = util.ValorCampo(Rs->field(QStringLiteral("idTipo"))).toString(); });
            if (tipo.trimmed().compare(ModCfgMasUsadas::gUNegocio.trimmed(), Qt::CaseInsensitive) != 0) {
                if (ModoAviso == 0) {
                    MsgBox(QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                           MsgBoxStyle::OKOnly, QCoreApplication::applicationName());
                    resultado = false;
                } else if (ModoAviso == 1) {
                    ModoAviso = 2;
                }
            }
        }

        if (estado.Etiqueta) CorrigeUnidad(Cantidad, UdBase, estado);
    } catch (const Abandona&) {
        return false;
    }
    return resultado;
}

QString TituloDeColumna(const QString& campo)
{
    static const QHash<QString, QString> titulos = [] {
        const std::pair<const char*, const char*> pares[] = {
            {"IDARTICULO", "Código"},
            {"DESCRIPCION", "Descripción"},
            {"CUENTAPROVEEDOR", "Cuenta Proveedor"},
            {"RAZON SOCIAL PROVEEDOR", "Razón Social Proveedor"},
            {"IDUNIDAD", "Unidad"},
            {"IDRUBRO", "Cód. Rubro"},
            {"IDTIPO", "Cód. Marca"},
            {"TIPO", "Marca"},
            {"IDFAMILIA", "Cód. Familia"},
            {"IDPERCEPCION", "Percepción"},
            {"CODIGOBARRA", "Código de Barras"},
            {"USASERIE", "Usa Serie"},
            {"USALOTE", "Usa Lote"},
            {"PUNTOPEDIDO", "Punto de Pedido"},
            {"POLITICAPRECIOS", "Política de Precios"},
            {"SUSPENDIDOV", "Suspendido Ventas"},
            {"SUSPENDIDOC", "Suspendido Compras"},
            {"PUNTOMAXIMO", "Punto Máximo"},
            {"TASAIVA", "Tasa IVA"},
            {"CUENTACONTABLE", "Cuenta Contable"},
            {"CUENTACONTABLEC", "Cuenta Contable Compras"},
            {"RUTAIMAGEN", "Imagen"},
            {"UD_CPRA", "Unidad de Compra"},
            {"UD_STOCK", "Unidad de Stock"},
            {"UD_TTE", "Unidad de Transporte"},
            {"PRESENTACION", "Presentación"},
            {"DESCRIPABREV", "Descripción Abreviada"},
            {"CODIGOBARRADUN", "Código DUN"},
            {"CODIGOBARRA1", "Código de Barras 1"},
            {"CODIGOBARRA2", "Código de Barras 2"},
            {"CODIGOBARRA3", "Código de Barras 3"},
            {"CODIGOBARRA4", "Código de Barras 4"},
            {"UMCB1", "Unidad Cód. Barras 1"},
            {"UMCB2", "Unidad Cód. Barras 2"},
            {"UMCB3", "Unidad Cód. Barras 3"},
            {"UMCB4", "Unidad Cód. Barras 4"},
            {"KILOS", "Kilos"},
            {"DEPOSITO", "Depósito"},
            {"CODIGOARTPROVEEDOR", "Código Art. Proveedor"},
            {"DTO7", "Descuento 7"},
            {"DTO8", "Descuento 8"},
            {"DTO9", "Descuento 9"},
            {"REC1", "Recargo 1"},
            {"REC2", "Recargo 2"},
            {"REC3", "Recargo 3"},
            {"FHULTIMOCOSTO", "Fecha Último Costo"},
            {"UBICACION_HABITUAL", "Ubicación Habitual"},
            {"EAN", "Código de Barras"},
            {"CODIGOPROVEEDOR", "Código Proveedor"},
            {"MARCA", "Marca"},
            {"PRECIO_PROVEEDOR", "Precio Proveedor"},
            {"DESCUENTOS", "Descuentos"},
            {"RECARGOS", "Recargos"},
            {"PRECIO_FLETE", "Flete"},
            {"PRECIO_SEGURO", "Seguro"},
            {"COSTO", "Costo"},
        };
        QHash<QString, QString> h;
        for (const auto& [campo, titulo] : pares) h.insert(QString::fromLatin1(campo), QString::fromUtf8(titulo));
        return h;
    }();
    return titulos.value(campo.trimmed().toUpper());
}

} // namespace ModArticulos
