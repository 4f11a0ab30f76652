#include "ModGruposEmp.h"

#include <initializer_list>

#include "Destinos.h"

// The key columns of the suite's tables, by the rules of the row replication.
namespace ModGruposEmp {

namespace Claves {
namespace {

// ---- key columns ----------------------------------------------------------------------------

struct Regla {
    const char* tabla;
    const char* claves;
};

QStringList divide(const char* claves)
{
    return QString::fromLatin1(claves).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool buscaEn(const QString& t, std::initializer_list<Regla> reglas, QStringList& out)
{
    for (const Regla& r : reglas) {
        if (Destinos::Igual(t, QString::fromLatin1(r.tabla))) {
            out = divide(r.claves);
            return true;
        }
    }
    return false;
}


QString sinSFinal(QString s)
{
    if (s.endsWith(QLatin1Char('s'), Qt::CaseInsensitive)) s.chop(1);
    return s;
}

QStringList clavesDe(const QString& tabla)
{
    const QString t = Destinos::SinAdmin(tabla);
    QStringList k;
    // 1. Explicit names before any prefix rule.
    if (buscaEn(t,
                {{"V_TA_CategoriaArticulo", "IdCategoria"},
                 {"s_ta_equiv", "IDARTICULO,IDUNIDAD,IDUNIDAD_EQUIV"},
                 {"V_MA_ARTCATREL", "IDARTICULO,IDCATEGORIA"},
                 {"V_TA_INTERODBC", "Proveedor"},
                 {"AC_VENTASDIARIA", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"AC_VENTASMES", "UNEGOCIO,FECHA,IDARTICULO"},
                 {"ta_cai", "cuenta,cai,vencimiento,tc,Sucursal,Letra"},
                 {"V_TA_Cpte", "CODIGO,TALONARIO"},
                 {"V_TA_PERCEPCION", "IDPERCEPCION"},
                 {"V_TA_RETENCIONES", "IDRETENCION"},
                 {"V_ta_PoliticaPrecios", "codigo"},
                 {"V_TA_TarifaFlete", "IdTarifaFlete"},
                 {"V_TA_UnidadNegocio", "Codigo"},
                 {"V_TA_FAMILIAS", "IdFamilia"},
                 {"V_TA_FAMILIAS_USUARIOS", "GrupoUser,IdFamilia"}},
                k))
        return k;
    // 2. Reference tables keyed "ID" + the name after "V_TA_", in the caller's letters.
    if (Destinos::Igual(t, QStringLiteral("V_TA_CPRA_VTA"))) return {QStringLiteral("IDCOND_CPRA_VTA")};
    if (Destinos::Igual(t, QStringLiteral("V_TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (Destinos::Igual(t, QStringLiteral("V_TA_Cajas"))) return {QStringLiteral("IDCajas")};
    if (Destinos::EsUno(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos", "V_TA_Tareas",
                  "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    // 3. Personnel tables: "ID" + the name from its sixth character.
    if (Destinos::Igual(t, QStringLiteral("P_TA_Areas"))) return {QStringLiteral("ID") + t.mid(5)};
    if (Destinos::EsUno(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                  "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso",
                  "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE",
                  "P_TA_Parentesco", "P_TA_EstadoCivil"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(5))};
    if (Destinos::Igual(t, QStringLiteral("P_SINDICATOS"))) return {QStringLiteral("IdSindicato")};
    if (Destinos::Igual(t, QStringLiteral("P_TA_Funciones"))) return {QStringLiteral("IDFunciones")};
    // 4. TA_ reference tables keyed by their name.
    if (Destinos::Igual(t, QStringLiteral("TA_TipoArticulo"))) return {QStringLiteral("IDTIPO")};
    if (Destinos::EsUno(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}))
        return {QStringLiteral("ID") + sinSFinal(t.mid(3))};
    // 5. Further explicit names.
    if (buscaEn(t,
                {{"P_MA_Clientes", "IDCLIENTE"},
                 {"TA_Cpte", "CODIGO,DESCRIPCION"},
                 {"V_MA_ARTICULOS", "IDARTICULO"},
                 {"MA_ARTICULOS", "IDARTICULO,DESCRIPCION"},
                 {"MA_MODELOS", "TIPO_REG,NOMBRE,SECUENCIA"},
                 {"MA_CHOFERES", "CODIGO,NOMBRES"},
                 {"MA_DESTINATARIOS", "CODIGO,NOMBRE"},
                 {"MA_VEHICULOS", "PATENTE,MODELO"},
                 {"MA_CONTACTOS_CUENTAS", "IDCONTACTO,CUENTA"},
                 {"MA_CONTACTOS", "IDCONTACTO"},
                 {"MV_EJERCICIOS", "PERIODO"},
                 {"TA_USUARIOS", "NOMBRE,GRUPO"},
                 {"MV_APLICACION", "CUENTA,TC,SUCURSAL,NUMERO,LETRA,TCO_ORIGEN,IDCOMPROBANTE_ORIGEN,IDCOMPROBANTE_PRINT"},
                 {"MV_ASIENTOS", "CUENTA,SECUENCIA,TC,SUCURSAL,NUMERO,LETRA,[NUMERO ASIENTO],MES_OPERATIVO"},
                 {"MV_ASIENTOSCCOSTO", "PERIODO,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,SECUENCIA,CCOSTO,TIPO_REG"},
                 {"MA_CUENTASCCOSTO", "CODIGO,CCOSTO"},
                 {"MA_CUENTASCCOSTO_UNEG", "CODIGO,CCOSTO,UNEGOCIO"},
                 {"MA_CUENTAS_CCDIST", "ID"},
                 {"TA_REPORTES", "NOMBRE"}},
                k))
        return k;
    const QString p3 = t.left(3).toUpper();
    const QString p6 = t.left(6).toUpper();
    // 6. Any other TA_ table: CODIGO unless named here.
    if (p3 == QLatin1String("TA_")) {
        if (buscaEn(t,
                    {{"ta_configuracion", "Clave"},
                     {"ta_cotizacion", "FECHA_HORA"},
                     {"ta_config_form", "Formulario,Usuario,TipoObjeto,Nombre"},
                     {"TA_CONFIG_IMP_CPTE", "tc,letra,usuario"},
                     {"TA_LOGOS", "IDLOGO"},
                     {"ta_cuentasiva", "CFI_IVARI"},
                     {"ta_menu", "Menu,Clave"},
                     {"TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
                     {"TA_TAREAS", "USUARIO,SISTEMA,TAREA"},
                     {"TA_VISTAS", "Nombre,Campo,TipoVista"},
                     {"TA_MONEDAS_BILLETE", "CUENTA,DENOMINACION"}},
                    k))
            return k;
        return {QStringLiteral("CODIGO")};
    }
    // 7. Any other MA_ table, by its first six characters.
    if (p3 == QLatin1String("MA_")) {
        if (p6 == QLatin1String("MA_PRO") || p6 == QLatin1String("MA_VEN") || p6 == QLatin1String("MA_TRA")
            || p6 == QLatin1String("MA_AGE"))
            return {QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
        if (p6 == QLatin1String("MA_CLI")) return {QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        if (p6 == QLatin1String("MA_CON")) return {QStringLiteral("id")};
        if (p6 == QLatin1String("MA_CUE")) {
            if (buscaEn(t,
                        {{"MA_CUENTAS_USUARIOS", "GrupoUser,Cuenta"},
                         {"MA_CUENTAS", "codigo"},
                         {"MA_CUENTASSUC", "CODIGO,SUCURSAL"},
                         {"MA_CUENTAS_AUTOCPTES", "CUENTA,SUCURSALCUENTA"},
                         {"MA_CUENTAS_SALDOS", "CUENTA,IDVENDEDOR"}},
                        k))
                return k;
            return {QStringLiteral("CODIGO")};
        }
        if (p6 == QLatin1String("MA_EST")) return {QStringLiteral("ID")};
        if (buscaEn(t,
                    {{"MA_ClavePIN", "CUENTA,MOTIVO,FECHASOLICITUD"},
                     {"MA_SUBDIARIOSCOMPROBANTES", "SUBDIARIO,TC"},
                     {"MA_CALENDARIO", "FECHA"},
                     {"MA_CASH_CONTROL", "ID"},
                     {"MA_CASH-DETALLE", "ID"},
                     {"MA_CASH_PROYECTADO", "ID"},
                     {"MA_CASH_CTAS_PRINCIPALES", "ID"},
                     {"MA_CASH-GRUPO", "CODIGO_CASH"}},
                    k))
            return k;
        return {QStringLiteral("Codigo")};
    }
    // 8. Bracketed MA_ names.
    if (p3 == QLatin1String("[MA")) {
        if (p6 == QLatin1String("[MA_CA")) return {QStringLiteral("Codigo"), QStringLiteral("nombre")};
        return {};
    }
    // 9. Any other MV_ table.
    if (p3 == QLatin1String("MV_")) {
        if (p6 == QLatin1String("MV_PRO")) return {QStringLiteral("ID"), QStringLiteral("ASUNTO")};
        if (p6 == QLatin1String("MV_AGE")) return {QStringLiteral("ID")};
        return {};
    }
    // 10. The remaining explicit names.
    if (buscaEn(t,
                {{"v_ta_input_compras", "IdMotivoCpra,CondIva"},
                 {"v_ta_input_ventas", "IdMotivoVta,CondIva"},
                 {"v_ta_colores", "Color"},
                 {"v_ta_ctrl_chequeras", "idbanco,Serie,Talonario"},
                 {"v_ta_cuentascomision", "id"},
                 {"v_ta_interfaces", "nombre"},
                 {"V_TA_Interfaces_Detalle", "INTERFACE,NOMBRE_CAMPO"},
                 {"V_TA_Interfaces_asignacionCampos", "INTERFACE,CAMPO_ORIGEN,CAMPO_TABLA,TABLA_ORIGEN,CAMPO"},
                 {"V_TA_Interfaces_EquiSueldo", "TIPO,SECUENCIA"},
                 {"V_TA_Interfaces_Equivalencia", "INTERFACE,CAMPO_ORIGEN,CAMPO"},
                 {"V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE,CAMPO"},
                 {"v_ta_vendedores", "idvendedor"},
                 {"v_ta_vendedorescm", "idvendedor"},
                 {"P_MA_FAMILIAR", "IDEMPRESA,LEGAJO,APELLIDO,NOMBRE"},
                 {"P_MA_LEGAJOS", "IDEMPRESA,LEGAJO"},
                 {"V_MA_INSUMOS", "IDARTICULO,IDARTICULOINSUMO"},
                 {"V_MA_PRECIOS", "IDLISTA,TipoLista,IDARTICULO"},
                 {"V_MA_PRECIOSCAB", "IDLISTA,TIPOLISTA"},
                 {"V_MV_STATUS", "TC,IDCOMPROBANTE,IDTAREA,FECHAHORA"},
                 {"V_MV_CPTE", "TC,IDCOMPROBANTE,IDCOMPLEMENTO"},
                 {"V_MV_CPTE_ELECTRONICOS", "TC,IDCOMPROBANTE,IDREQUERIMIENTO"},
                 {"V_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA"},
                 {"V_MV_CPTEACCIONES", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,TIPO_ACCION,FECHAHORA,SYSTEMUSER"},
                 {"V_MV_CPTEDOC", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,DOCUMENTO"},
                 {"V_MV_CPTEENCOMISION", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,IMPORTE"},
                 {"V_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDARTICULO,SECUENCIA"},
                 {"V_MV_CPTETAREAS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,SECUENCIA"},
                 {"V_MV_CPTETERCEROS", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,CUENTA,DETALLE"},
                 {"C_MV_CPTE", "TC,IDCOMPROBANTE,CUENTA"},
                 {"C_MV_CPTE_OBSERV", "TC,IDCOMPROBANTE,CUENTA,TIPO_OBS,SECUENCIA"},
                 {"C_MV_CPTEINSUMOS", "TC,IDCOMPROBANTE,CUENTA,IDARTICULO,CANTIDAD"},
                 {"C_MV_CPTETAREAS", "TC,IDCOMPROBANTE,CUENTA,IDTAREA,HORAS"},
                 {"P_MV_CTROLHORARIOS", "IDEMPRESA,LEGAJO,FECHAOPERATIVA"},
                 {"P_MV_LIQUIDACIONES", "EMPRESA,NRO_LiQ,LEGAJO,PRIORIDAD,CONCEPTO"},
                 {"P_MV_LIQUIDACIONESCAB", "EMPRESA,NRO_LiQ,LEGAJO"},
                 {"Trompel", "COMANDA,IDCOMPROBANTE,IDCOMPROBANTEG"},
                 {"V_MV_PRECIOSHIS", "FECHAHORA,IDARTICULO,USUARIO"},
                 {"V_MV_STOCK", "TC,IDCOMPROBANTE,IDCOMPLEMENTO,SECUENCIA,IDARTICULO,CUENTAPROVEEDOR"}},
                k))
        return k;
    return {};
}

} // namespace
} // namespace Claves

QStringList CamposClaveTabla(const QString& Tabla)
{
    QStringList k = Claves::clavesDe(Tabla);
    while (k.size() < 8) k << QString();
    return k.mid(0, 8);
}

void CamposClaveTabla(const QString& Tabla, QString& K1, QString& K2, QString& K3, QString& K4, QString& K5,
                      QString& K6, QString& K7, QString& K8)
{
    const QStringList k = CamposClaveTabla(Tabla);
    K1 = k[0];
    K2 = k[1];
    K3 = k[2];
    K4 = k[3];
    K5 = k[4];
    K6 = k[5];
    K7 = k[6];
    K8 = k[7];
}

} // namespace ModGruposEmp
