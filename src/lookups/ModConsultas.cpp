/*
 * Reads and appends the fixed-length lookup definitions, derives key and description columns from
 * a table name, and opens the shared dialog of gExtConsulta() with them. Records pass through
 * ABytes on the way out and DeBytes on the way in, and the search and append functions leave the
 * record they handle in gRegConsulta. DefineConsulta applies ReglasConsulta first and then
 * overwrites the column names in its arguments with the operator's choice. IniciaConsultas has to
 * give the dialog its file path before the defaults are written, because CreaConsultasPorDefecto
 * takes the path from there. Column widths live apart, in a quoted comma-separated text file that
 * is rewritten whole.
 */
#include "ModConsultas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Breves.h"
#include "ExtConsulta.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Paths.h"
#include "ProgramError.h"
#include "Win1252.h"

namespace ModConsultas {

namespace {

constexpr long ErrArchivo = 75; // path/file access error

// Encodes before measuring, so largo counts bytes of the file and not characters. Longer text is
// cut without notice and shorter text is filled with blanks: "ARTICULOS" with largo 100 becomes 9
// bytes plus 91 blanks.
QByteArray Fijo(const QString& texto, int largo)
{
    QByteArray b = Win1252::Encode(texto);
    if (b.size() > largo) b.truncate(largo);
    if (b.size() < largo) b.append(QByteArray(largo - b.size(), ' '));
    return b;
}

bool Empieza(const QString& a, const char* b) { return a.startsWith(QLatin1String(b), Qt::CaseInsensitive); }
bool EnLista(const QString& a, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (Igual(a, n)) return true;
    return false;
}
// Drops one final S to get from a plural table name to the singular used in its key: "Rubros"
// gives "Rubro", while "Deposito" stays as it is.
QString SinS(const QString& s)
{
    return (s.endsWith(QLatin1Char('S')) || s.endsWith(QLatin1Char('s'))) ? s.left(s.size() - 1) : s;
}

QString CarpetaProgramaConBarra() { return Paths::AgregaBarra(Paths::CarpetaPrograma()); }

// Consulta stays empty and FinLinea keeps its CR LF default, so ABytes writes 500 blanks for the
// condition.
RegistroConsulta Registro(const QString& nombre, const QString& tabla, const QString& campos)
{
    RegistroConsulta r;
    r.Nombre = nombre.trimmed();
    r.Tabla = tabla;
    r.Campos = campos.trimmed();
    return r;
}

// One line of the comma-separated sequential form: quoted fields (no quotes inside) or bare ones.
QStringList CamposLinea(const QString& linea)
{
    QStringList out;
    int i = 0;
    const int n = linea.size();
    // The test is i <= n, so a comma at the end still yields its last empty field: "a," gives "a"
    // and "". An empty line gives one empty field. Setting i to n + 1 is what ends the loop.
    while (i <= n) {
        while (i < n && linea.at(i) == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea.at(i) == QLatin1Char('"')) {
            // Commas inside the quotes belong to the field. Without a closing quote the field
            // takes the rest of the line, and whatever stands between the closing quote and the
            // next comma is skipped.
            const int fin = linea.indexOf(QLatin1Char('"'), i + 1);
            campo = fin < 0 ? linea.mid(i + 1) : linea.mid(i + 1, fin - i - 1);
            i = fin < 0 ? n : fin + 1;
            const int coma = linea.indexOf(QLatin1Char(','), i);
            i = coma < 0 ? n + 1 : coma + 1;
        } else {
            const int coma = linea.indexOf(QLatin1Char(','), i);
            campo = (coma < 0 ? linea.mid(i) : linea.mid(i, coma - i)).trimmed();
            i = coma < 0 ? n + 1 : coma + 1;
        }
        out << campo;
    }
    return out;
}

} // namespace

// The parts add up to 100 + 100 + 500 + 500 + 2 = 1202 bytes, exactly Largo. Positions in the file
// are computed as multiples of Largo, so a part of another length would shift each record after
// it.
QByteArray RegistroConsulta::ABytes() const
{
    QByteArray b;
    b.reserve(Largo);
    b += Fijo(Nombre, LargoNombre);
    b += Fijo(Tabla, LargoTabla);
    b += Fijo(Campos, LargoCampos);
    b += Fijo(Consulta, LargoConsulta);
    b += Fijo(FinLinea, 2);
    return b;
}

// Input shorter than Largo is filled with NUL, so missing fields come back as NUL characters,
// which LimpiaCampo takes out. The fields keep their padding; whoever compares them has to clean
// them first.
RegistroConsulta RegistroConsulta::DeBytes(const QByteArray& bytes)
{
    QByteArray b = bytes.left(Largo);
    if (b.size() < Largo) b.append(QByteArray(Largo - b.size(), '\0'));
    RegistroConsulta r;
    int p = 0;
    // Takes the next largo bytes and moves p on, so the calls below must follow the order in which
    // ABytes writes the fields.
    auto toma = [&](int largo) {
        const QString s = Win1252::Decode(b.mid(p, largo));
        p += largo;
        return s;
    };
    r.Nombre = toma(LargoNombre);
    r.Tabla = toma(LargoTabla);
    r.Campos = toma(LargoCampos);
    r.Consulta = toma(LargoConsulta);
    r.FinLinea = toma(2);
    return r;
}

QString LimpiaCampo(const QString& campo)
{
    // QString(QChar(0)) is a string of one NUL character, not an empty one. Trimming comes last,
    // because blanks standing before a NUL are not at the end of the text until the NUL is gone.
    return gExtUtil().QuitaCaracteres(campo, QString(QChar(0)), QString(QChar(255))).trimmed();
}

QStringList ColumnasDe(const QString& campos)
{
    QStringList out;
    // The bars at both ends give empty pieces, which are dropped: "|DESCRIPCION|CODIGO|" splits
    // into four pieces and yields two columns.
    for (const QString& c : LimpiaCampo(campos).split(QLatin1Char('|'))) {
        const QString t = c.trimmed();
        if (!t.isEmpty()) out << t;
    }
    return out;
}

QString ResuelveRuta(const QString& ruta, bool* existe)
{
    // A blank path counts as missing and comes back unchanged, without a look at the disk.
    if (ruta.trimmed().isEmpty()) {
        if (existe) *existe = false;
        return ruta;
    }
    const QFileInfo fi(Paths::NativePath(ruta));
    return Paths::FindFileNoCase(fi.path(), fi.fileName(), existe);
}

QVector<RegistroConsulta> LeeConsultas(const QString& ruta)
{
    QVector<RegistroConsulta> out;
    bool existe = false;
    const QString path = ResuelveRuta(ruta, &existe);
    if (!existe) return out;
    QFile f(path);
    // A missing file gives an empty list, but one that exists and cannot be opened raises an
    // error, so callers can tell the two apart.
    if (!f.open(QIODevice::ReadOnly))
        throw ProgramError(ErrArchivo, QStringLiteral("No se puede leer el archivo %1").arg(path),
                           QStringLiteral("ModConsultas"));
    const QByteArray todo = f.readAll();
    // Stops before an incomplete record. A file of 2500 bytes gives the records at 0 and 1202, and
    // the last 96 bytes are ignored.
    for (qsizetype p = 0; p + RegistroConsulta::Largo <= todo.size(); p += RegistroConsulta::Largo)
        out << RegistroConsulta::DeBytes(todo.mid(p, RegistroConsulta::Largo));
    return out;
}

bool BuscaConsulta(const QString& ruta, const QString& Tabla, RegistroConsulta* Registro)
{
    const QString buscada = Tabla.trimmed();
    for (const RegistroConsulta& r : LeeConsultas(ruta)) {
        // Set for each record passed over, not just for the match. After a miss in a file with
        // records it holds the last one, so only the return value tells whether the table was
        // found.
        gRegConsulta = r;
        if (LimpiaCampo(r.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) {
            if (Registro) *Registro = r;
            return true;
        }
    }
    return false;
}

void AgregaRegistroConsulta(const QString& ruta, const RegistroConsulta& Registro)
{
    const QString path = ResuelveRuta(ruta);
    QFile f(path);
    // ReadWrite creates a missing file and keeps the contents of an existing one; WriteOnly alone
    // would empty it.
    if (!f.open(QIODevice::ReadWrite))
        throw ProgramError(ErrArchivo, QStringLiteral("No se puede escribir el archivo %1").arg(path),
                           QStringLiteral("ModConsultas"));
    // Record numbers start at 1. The whole division ignores an incomplete tail, which the new
    // record then overwrites: with 2500 bytes numero is 3 and writing starts at 2404, so the
    // records stay aligned.
    const qint64 numero = f.size() / RegistroConsulta::Largo + 1;
    gRegConsulta = Registro;
    const QByteArray bytes = Registro.ABytes();
    if (!f.seek((numero - 1) * RegistroConsulta::Largo) || f.write(bytes) != bytes.size())
        throw ProgramError(ErrArchivo, QStringLiteral("No se puede escribir el archivo %1").arg(path),
                           QStringLiteral("ModConsultas"));
}

// The first matching rule wins, so the full names must stand before the prefixes: TA_Deposito gets
// its own key only because it is tested before "TA_". A table without a rule leaves the three
// columns as the caller passed them.
void ReglasConsulta(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra)
{
    // The tests use this copy, because a rule may replace Tabla before the last test is reached.
    const QString t = Tabla;
    auto pone = [&](const QString& d, const QString& k, const QString& e) {
        CampoDescripcion = d;
        CampoClave = k;
        CampoExtra = e;
    };
    const QString D = QStringLiteral("DESCRIPCION");
    if (EnLista(t, {"vt_proveedores", "vt_clientes"})) {
        pone(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QString());
    } else if (EnLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        Tabla = QStringLiteral("VT_TA_Cpte");
        pone(QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QString());
    } else if (Igual(t, "V_TA_PERCEPCION")) {
        pone(D, QStringLiteral("IDPERCEPCION"), QString());
    } else if (Igual(t, "V_TA_RETENCIONES")) {
        pone(D, QStringLiteral("IDRETENCION"), QString());
    } else if (Igual(t, "V_TA_UNIDADNEGOCIO")) {
        pone(D, QStringLiteral("CODIGO"), QString());
    } else if (Igual(t, "V_ta_PoliticaPrecios")) {
        pone(QStringLiteral("Descripcion"), QStringLiteral("codigo"), QString());
    } else if (Igual(t, "V_TA_CATEGORIAARTICULO")) {
        pone(D, QStringLiteral("idcategoria"), QString());
    } else if (EnLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                           "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                           "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // mid(5) takes off "V_TA_" and SinS the plural: V_TA_Rubros gives IDRubro. The lines below
        // replace the key of the tables that do not follow this pattern; V_TA_Cajas, for one,
        // keeps its final s.
        QString clave = QStringLiteral("ID") + SinS(t.mid(5));
        if (Igual(t, "V_TA_CPRA_VTA")) clave = QStringLiteral("IDCOND_CPRA_VTA");
        if (Igual(t, "V_TA_TipoArticulo")) clave = QStringLiteral("IDTIPO");
        if (Igual(t, "V_TA_Cajas")) clave = QStringLiteral("IDCajas");
        pone(Igual(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : D, clave, QString());
    } else if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                           "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                           "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                           "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // P_TA_Grupos gives IDGrupo and P_MA_Empresas gives IDEmpresa, as both prefixes have five
        // characters; P_TA_Areas keeps its s and gives IDAreas.
        const QString resto = t.mid(5);
        pone(Igual(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
             QStringLiteral("ID") + (Igual(t, "P_TA_Areas") ? resto : SinS(resto)), QString());
    } else if (Igual(t, "P_SINDICATOS")) {
        pone(QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"), QString());
    } else if (Igual(t, "P_TA_Funciones")) {
        pone(D, QStringLiteral("ID") + t.mid(5), QString());
    } else if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // Here the prefix "TA_" has three characters: TA_Rubros gives IDRubro.
        pone(D, Igual(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : QStringLiteral("ID") + SinS(t.mid(3)), QString());
    } else if (Igual(t, "P_MA_Clientes")) {
        pone(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"), QString());
    } else if (Igual(t, "TA_Cpte")) {
        pone(D, QStringLiteral("CODIGO"), D);
    } else if (Igual(t, "V_TA_VENDEDORES")) {
        pone(QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"), QStringLiteral("NOMBRE"));
    } else if (Igual(t, "V_MA_ARTICULOS")) {
        pone(D, QStringLiteral("ID") + SinS(t.mid(5)), D);
    } else if (Igual(t, "V_MV_COTIZAR")) {
        pone(QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"), QStringLiteral("COT_OBSERVACIONES"));
    } else if (Igual(t, "MA_ARTICULOS")) {
        pone(D, QStringLiteral("ID") + SinS(t.mid(3)), D);
    } else if (Igual(t, "MA_MODELOS")) {
        pone(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (Igual(t, "MA_CHOFERES")) {
        pone(QStringLiteral("APELLIDO, NOMBRES"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRES"));
    } else if (Igual(t, "MA_DESTINATARIOS")) {
        pone(QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"));
    } else if (Igual(t, "MA_VEHICULOS")) {
        pone(QStringLiteral("PATENTE,TIPO_VEHICULO,MODELO,TIPO"), QStringLiteral("PATENTE"), QStringLiteral("MODELO"));
    } else if (Igual(t, "MV_EJERCICIOS")) {
        pone(D, QStringLiteral("PERIODO"), D);
    } else if (Igual(t, "TA_USUARIOS")) {
        pone(QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QString());
    } else if (Empieza(t, "TA_")) {
        // The rule for the remaining TA_ tables. A table with another key needs its own test
        // further up, or after the chain.
        pone(D, QStringLiteral("CODIGO"), D);
    } else if (Empieza(t, "MA_") && EnLista(t.left(6), {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"})) {
        // These prefixes, and MA_CLI below, have to be tested before the general "MA_" rule, which
        // would give them Descripcion in place of Razon_Social.
        pone(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Razon_Social"));
    } else if (Empieza(t, "MA_CLI")) {
        pone(QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal"));
    } else if (Empieza(t, "MA_")) {
        pone(QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Descripcion"));
    } else if (Empieza(t, "[MA_CA")) {
        // The name starts with a bracket, so the "MA_" rule above does not catch it.
        pone(QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre"));
    } else if (Empieza(t, "MV_PRO")) {
        pone(QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO"));
    }
    // Stands outside the chain on purpose of order: the name also begins with "TA_" and has
    // already received CODIGO and DESCRIPCION there, which this overwrites.
    if (Igual(t, "ta_codigospostales"))
        pone(QStringLiteral("LOCALIDAD"), QStringLiteral("cp"), QStringLiteral("LOCALIDAD"));
}

// CampoClave and CampoExtra go in as column names and come out as chosen values. If neither branch
// below opens the dialog, they still hold the column names set by the rules.
void DefineConsulta(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                    bool MostrarSinArchivo, const QString& Condicion)
{
    ReglasConsulta(Tabla, CampoDescripcion, CampoClave, CampoExtra);

    bool existe = false;
    Paths::ArchivoInstalacion(QStringLiteral("consultas.qkz"), &existe);
    const QString exe = ModGlobal::NombreEjecutable();
    // Under these three program names the definition file is not used even when it exists; the
    // lookup then depends on MostrarSinArchivo.
    const bool hermano = EnLista(exe, {"halvec", "qor", "brintel"});
    ExtConsulta& dlg = gExtConsulta();
    // Reads the arguments when it is called, not here, so changes to the key or description made
    // before the call appear in the statement.
    auto texto = [&] {
        return QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoClave + QStringLiteral(" from ") +
               Tabla + QLatin1Char(' ') + Condicion;
    };

    if (existe && !hermano) {
        if (EnLista(Tabla, {"VT_CLIENTES", "VT_PROVEEDORES"})) CampoClave = QStringLiteral("CODIGO");
        const QString consulta = texto();
        dlg.CampoClave = CampoClave;
        // Only this lookup's extra column: one left from an earlier lookup would come back first.
        dlg.CamposExtra().clear();
        if (!CampoExtra.isEmpty()) dlg.CamposExtra() << CampoExtra;
        dlg.MuestraConsulta(Tabla, &dlg.CamposExtra(), QString(), QString(), Condicion, consulta, 0, QString());
        if (!dlg.Seleccion().isEmpty()) {
            CampoClave = dlg.Seleccion();
            if (!dlg.Valores().isEmpty()) CampoExtra = dlg.Valores().first();
        } else {
            // Without a selection both come back empty, so the caller does not take a column name
            // for a chosen value.
            CampoClave.clear();
            CampoExtra.clear();
        }
    } else if (MostrarSinArchivo) {
        // The statement puts a comma after the description, so a blank one would leave invalid
        // SQL. The star gives "select  * ,CODIGO from ..." for a key of CODIGO.
        if (CampoDescripcion.trimmed().isEmpty()) CampoDescripcion = QStringLiteral(" * ");
        dlg.CampoClave = CampoClave;
        dlg.MuestraConsulta(texto(), nullptr, QString(), QString(), QString(), QString(), 0, QString());
        // This branch brings back the key alone; CampoExtra keeps the column name from the rules.
        CampoClave = dlg.Seleccion();
    }
}

// The dialog's ArchivoConsultas must already be set. Records are appended without checking for
// existing ones, so a second call would repeat all of them. An error part way leaves the earlier
// records in the file.
void CreaConsultasPorDefecto()
{
    const QString ruta = gExtConsulta().ArchivoConsultas;
    const RegistroConsulta porDefecto[] = {
        Registro(QStringLiteral("ARTICULOS"), QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("|DESCRIPCION|IDARTICULO|")),
        Registro(QStringLiteral("CLIENTES"), QStringLiteral("VT_CLIENTES"), QStringLiteral("|RAZON_SOCIAL|CODIGO|CONTACTO|")),
        Registro(QStringLiteral("PROVEEDORES"), QStringLiteral("VT_PROVEEDORES"), QStringLiteral("|RAZON_SOCIAL|CODIGO|")),
        Registro(QStringLiteral("CONTACTOS"), QStringLiteral("MA_CONTACTOS"),
                 QStringLiteral("|Nombre_y_Apellido|Domicilio|Localidad|Telefono|")),
        Registro(QStringLiteral("VENDEDORES"), QStringLiteral("V_TA_VENDEDORES"), QStringLiteral("|NOMBRE|IDVENDEDOR|")),
        Registro(QStringLiteral("TECNICOS"), QStringLiteral("V_TA_TECNICOS"), QStringLiteral("|NOMBRE|IDTECNICO|")),
        Registro(QStringLiteral("MANTENIMIENTOS"), QStringLiteral("V_MA_MANTENIMIENTOS"), QStringLiteral("|DESCRIPCION|CODIGO|")),
        Registro(QStringLiteral("CUENTAS"), QStringLiteral("MA_CUENTAS"), QStringLiteral("|DESCRIPCION|CODIGO|")),
        Registro(QStringLiteral("TAREAS"), QStringLiteral("V_TA_Tareas"), QStringLiteral("|Descripcion|IdTarea|")),
        Registro(QStringLiteral("UnidadNegocio"), QStringLiteral("V_TA_UnidadNegocio"), QStringLiteral("|Descripcion|Codigo|")),
        Registro(QStringLiteral("DEPOSITO"), QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("|Descripcion|IdDeposito|")),
    };
    for (const RegistroConsulta& r : porDefecto) AgregaRegistroConsulta(ruta, r);
}

// Tables other than these two are left without a definition. There is no check for an existing
// record, so the caller must have searched first.
void AgregaConsultaFaltante(const QString& Tabla)
{
    RegistroConsulta r;
    QString anchos;
    if (Igual(Tabla, "v_mv_tropa")) {
        r = Registro(QStringLiteral("TROPA"), Tabla, QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
        // One width per column, in the order of the columns above: seven here, nine for the stock
        // table.
        anchos = QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    } else if (Igual(Tabla, "V_MV_TROPA_STOCK")) {
        r = Registro(QStringLiteral("TROPA_STOCK"), Tabla,
                     QStringLiteral("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"));
        anchos = QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
    } else {
        return;
    }
    try {
        AgregaRegistroConsulta(CarpetaProgramaConBarra() + QStringLiteral("CONSULTAS.QKZ"), r);
    } catch (const ProgramError&) {
        // The error is swallowed and no widths are stored, so widths are not written for a
        // definition that could not be added.
        return;
    }
    GrabaAnchosConsulta(Tabla, anchos);
}

// The whole file is built anew in the .AUX file: the lines of other tables are copied, this
// table's line goes last, and then the new file takes the place of the old one.
void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos)
{
    const QString carpeta = CarpetaProgramaConBarra();
    bool existe = false;
    const QString archivo = ResuelveRuta(carpeta + QStringLiteral("CONSULTASLEN.QKZ"), &existe);
    const QString auxiliar = ResuelveRuta(carpeta + QStringLiteral("CONSULTASLEN.AUX"));
    QFile aux(auxiliar);
    if (!aux.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QByteArray salida;
    if (existe) {
        QFile f(archivo);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& linea : f.readAll().split('\n')) {
                QByteArray l = linea;
                if (l.endsWith('\r')) l.chop(1);
                // Splitting at LF leaves an empty piece after the last line; it must not become an
                // entry without a name.
                if (l.trimmed().isEmpty()) continue;
                const QStringList campos = CamposLinea(Win1252::Decode(l));
                const QString clave = campos.value(0);
                // Leaving out the old line keeps a single line per table.
                if (clave.compare(Tabla, Qt::CaseInsensitive) == 0) continue;
                salida += Win1252::Encode(QStringLiteral("\"%1\",\"%2\"\r\n").arg(clave, campos.value(1)));
            }
        }
    }
    salida += Win1252::Encode(QStringLiteral("\"%1\",\"%2\"\r\n").arg(Tabla, Anchos));
    const bool escrito = aux.write(salida) == salida.size();
    aux.close();
    // The old file has not been touched at this point, so after an incomplete write it stays in
    // use.
    if (!escrito) return;
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    if (existe) QFile::remove(archivo);
    QFile::rename(auxiliar, carpeta + QStringLiteral("CONSULTASLEN.QKZ"));
}

QString LeeAnchosConsulta(const QString& Tabla)
{
    bool existe = false;
    const QString archivo = ResuelveRuta(CarpetaProgramaConBarra() + QStringLiteral("CONSULTASLEN.QKZ"), &existe);
    if (!existe) return QString();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray& linea : f.readAll().split('\n')) {
        QByteArray l = linea;
        if (l.endsWith('\r')) l.chop(1);
        const QStringList campos = CamposLinea(Win1252::Decode(l));
        // A blank Tabla must not match: the empty piece after the last line also has a blank name.
        if (campos.value(0).compare(Tabla.trimmed(), Qt::CaseInsensitive) == 0 && !Tabla.trimmed().isEmpty())
            return campos.value(1);
    }
    return QString();
}

// The path is set before the check because CreaConsultasPorDefecto reads it from the dialog. An
// existing file is left alone, whatever it holds.
void IniciaConsultas(const QString& CarpetaPrograma, const QString& CadenaConexion)
{
    ExtConsulta& dlg = gExtConsulta();
    dlg.CadenaConexion = CadenaConexion;
    dlg.OpcionInicial = true;
    dlg.ArchivoConsultas = Paths::AgregaBarra(CarpetaPrograma) + QStringLiteral("consultas.qkz");
    bool existe = false;
    ResuelveRuta(dlg.ArchivoConsultas, &existe);
    if (!existe) CreaConsultasPorDefecto();
}

void Reset() { gRegConsulta = RegistroConsulta(); }

} // namespace ModConsultas
