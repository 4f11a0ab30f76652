/*
 * Loads the lists of sexes, sizes and colours and keeps the size and colour entries behind them,
 * as rows told apart by a ten-character key prefix. A click on a list copies an entry into the
 * entry fields and its code into a label, and the save command reads that label to choose between
 * adding an entry and renaming one. Lookups run both ways, from code to name for reading a child's
 * code and from name to code for building or repairing one. The selected index, the entry fields
 * and the lists are shared state, so each command that ends an edit resets them together. The
 * repair at the end runs over the whole database: it codes the catalogue first, because the
 * children's new codes are looked up there.
 */
#include "ArtTalles.h"
#include "ArtTallesComun.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>

#include "Breves.h"
#include "Currency.h"
#include "ModConfiguracion.h"
#include "ModSQL.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"

// The catalogue of sexes (or sides), sizes (or measures) and colours the matrix is built from:
// the lists read, a size's or colour's name and code (TA_CONFIGURACION "TALLE_ART_"/"COLOR_ART_"
// rows), an entry added, renamed with the children that carry its name, or deleted while no
// article uses it; and the renumbering repair that gives old rows and children their codes.

using ModConfiguracion::Cfg;
using ModConfiguracion::GrabaCfg;
using namespace ArtTallesComun;

// ---- names and codes ------------------------------------------------------------------------------

QString ArtTalles::nombrePorCodigo(const char* prefijo, const QString& codigo)
{
    // The code is put through l25 before the comparison, the same form nuevoCodigo gives the codes
    // it returns. Quotes are doubled by hand because the code can come straight out of an
    // article's code. The result is empty when no entry has the code.
    RecordsetPtr rs;
    QString c = l25(codigo);
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) ='") + QLatin1String(prefijo) +
                            QStringLiteral("' AND DESCRIPCION = '") + c.replace(QLatin1Char('\''), QLatin1String("''")) +
                            QStringLiteral("'"),
                        rs);
    const QString r = HayFila(rs) ? campo(*rs, "valor") : QString();
    db().CierraRecordset(rs);
    return r;
}

// "P|H|1|2" is cut at the bars and gives colour code "2". Whatever follows the third bar belongs
// to the colour, so "P|H|1|2|3" looks up "2|3". A text with fewer than four parts is taken whole
// as a colour code.
QString ArtTalles::obtenerColor(const QString& Articulo)
{
    const QStringList p = Articulo.trimmed().split(QLatin1Char('|'));
    const QString codigo = p.size() > 3 ? p.mid(3).join(QLatin1Char('|')).trimmed() : Articulo.trimmed();
    return nombrePorCodigo(kColor, codigo);
}

// The third part is the size code: "P|H|1|2" looks up "1".
QString ArtTalles::obtenerTalle(const QString& Articulo)
{
    const QStringList p = Articulo.trimmed().split(QLatin1Char('|'));
    // A code without a size part has no size name.
    if (p.size() < 4)
        return QString();
    return nombrePorCodigo(kTalle, p.at(2).trimmed());
}

// ---- catalogue -------------------------------------------------------------------------------------

void ArtTalles::cargaSexos()
{
    // The list is rebuilt from the fixed tables below, so ticks are lost and must be set again
    // after a reload.
    LstSexo.clear();
    const char* const sexos[][2] = {{"H", "HOMBRE"}, {"M", "MUJER"}, {"U", "UNISEX"}, {"J", "JUNIOR"}, {"O", "OTROS"}};
    // "U" is in both tables with a different text. Renumerar leaves this letter out of the
    // descriptions it builds, in either mode.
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

// Reads the sizes in name order. The list items carry the name alone, with an empty Key; the code
// is looked up by name when an item is picked.
void ArtTalles::cargaTalles()
{
    lstTalles.clear();
    // The index pointed into the list just cleared, and a rename takes the old name from it.
    SelTalle = -1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'TALLE_ART_%' ORDER BY valor"), rs);
    for (; HayFila(rs); rs->moveNext())
        lstTalles.append({QString(), util().ValorCampoTexto(rs->field(QStringLiteral("VALOR"))), false, -1});
    db().CierraRecordset(rs);
    if (lstTalles.isEmpty() && pLados) {
        // With sides, an empty catalogue gets one size, UNICO, so that there is something to
        // combine. The row has to be there first, because the UPDATE that follows gives a code to
        // an existing row.
        GrabaCfg(QStringLiteral("TALLE_ART_UNICO"), QStringLiteral("UNICO"), QString(), false, QStringLiteral("DATOS"), true,
                 false);
        corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") + Q(NuevoTalle()) +
              QStringLiteral(" WHERE CLAVE = 'TALLE_ART_UNICO'"));
        lstTalles.append({QString(), QStringLiteral("UNICO"), false, -1});
    }
}

// Works as cargaTalles does, with the text colour of each item read from VALORAUX as well.
void ArtTalles::cargaColores()
{
    lstColores.clear();
    SelColor = -1;
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'COLOR_ART_%'  order by Valor "), rs);
    for (; HayFila(rs); rs->moveNext()) {
        const QString valor = util().ValorCampoTexto(rs->field(QStringLiteral("VALOR")));
        // The message line shows each name as it is read, and the call with true at the end of the
        // method puts it out.
        Mensaje(valor, false);
        int color = int(util().ValorLong(util().ValorCampo(rs->field(QStringLiteral("VALORAUX")))));
        // Color is the colour of the item's own text, so white is listed as black.
        // cmdNuevoColor_Click applies the same exchange to the item it appends.
        if (color == kBlanco)
            color = kNegro;
        lstColores.append({QString(), valor, false, color});
    }
    db().CierraRecordset(rs);
    if (lstColores.isEmpty() && pLados) {
        GrabaCfg(QStringLiteral("COLOR_ART_UNICO"), QStringLiteral("UNICO"), QStringLiteral("-2147483633"), false,
                 QStringLiteral("DATOS"), true, false);
        corre(QStringLiteral("UPDATE TA_CONFIGURACION SET DESCRIPCION = ") + Q(NuevoColor()) +
              QStringLiteral(" WHERE CLAVE = 'COLOR_ART_UNICO'"));
        lstColores.append({QString(), QStringLiteral("UNICO"), false, kNegro});
    }
    Mensaje(QString(), true);
}

// Gives the highest code under the prefix plus one, in the form l25 produces: with 12 as the
// highest, the next is 13. Nothing is reserved, so the code is free only until another row takes
// it; grabaEntrada therefore calls this inside its transaction.
QString ArtTalles::nuevoCodigo(const char* prefijo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("Select max(Descripcion) as Descripcion from ta_configuracion  where left(clave,10) = '") +
                            QLatin1String(prefijo) + QStringLiteral("' "),
                        rs);
    // The first code of a catalogue, kept when the query brings no row.
    QString r = l25(QStringLiteral("1"));
    if (HayFila(rs)) {
        const Currency maximo = util().ValorCurrency(util().ValorCampo(rs->field(QStringLiteral("Descripcion"))));
        // Format 'f' with no decimals writes plain digits, never an exponent or a decimal point.
        r = l25(QString::number(maximo.toDouble() + 1, 'f', 0));
    }
    db().CierraRecordset(rs);
    return r;
}

QString ArtTalles::NuevoTalle() { return nuevoCodigo(kTalle); }
QString ArtTalles::NuevoColor() { return nuevoCodigo(kColor); }

// Adds an entry, or refreshes the one already stored under the same key, and returns an empty
// string on success. The key is the prefix and the name in upper case, so "Azul" and "AZUL" share
// one entry. An empty colorAux leaves VALORAUX untouched on an existing entry and stores NULL on a
// new one.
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
        db().AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ") + Q(clave), rs);
        // A row whose VALOR is blank does not count as an entry. It still occupies the key, so it
        // is deleted below and inserted again with a name and a new code.
        const bool existe = HayFila(rs) && !campo(*rs, "VALOR").isEmpty();
        const bool hayFilaVacia = HayFila(rs);
        db().CierraRecordset(rs);
        if (existe) {
            // An entry of that name keeps its code.
            cnn->execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ") + Q(nombre) +
                         (colorAux.isEmpty() ? QString() : QStringLiteral(", VALORAUX = ") + Q(colorAux)) +
                         QStringLiteral(" WHERE CLAVE = ") + Q(clave));
        } else {
            // The delete comes before nuevoCodigo is called, so a code held by the blank row has
            // no part in the maximum.
            if (hayFilaVacia) cnn->execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Q(clave));
            cnn->execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX, DESCRIPCION, "
                                        "PoliticaNegocio) VALUES ('DATOS', ") +
                         Q(clave) + QStringLiteral(", ") + Q(nombre) + QStringLiteral(", ") +
                         (colorAux.isEmpty() ? QStringLiteral("NULL") : Q(colorAux)) + QStringLiteral(", ") +
                         Q(nuevoCodigo(prefijo)) + QStringLiteral(", 0)"));
        }
        cnn->commitTransaction();
    } catch (const ProgramError& e) {
        // The rollback's own failure is ignored, so that the caller gets the reason of the first
        // error.
        RunIgnoringErrors({[&] {
            if (cnn->inTransaction()) cnn->rollbackTransaction();
        }});
        // An error without a description still returns a text, because an empty result means the
        // entry was saved.
        return e.description().isEmpty() ? QStringLiteral("Error") : e.description();
    }
    // Done after the commit, since a rollback leaves the setting as it was. The delete commands
    // read entries through Cfg and depend on the current value.
    ModConfiguracion::CfgCacheQuitar(clave, QStringLiteral("DATOS"));
    return QString();
}

// Finds the key the new name would take and compares codes. An entry saved under its own name
// meets its own code and gives false, which lets a colour change its value and keep its name.
bool ArtTalles::nombreDeOtro(const char* prefijo, const QString& nombre, const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = ") +
                            Q(QLatin1String(prefijo) + nombre.trimmed()),
                        rs, nullptr, 0, 1);
    bool otro = false;
    // Codes are compared trimmed on both sides, because the label holds the code trimmed and the
    // row holds it as stored.
    for (; HayFila(rs) && !otro; rs->moveNext())
        otro = util().ValorCampoTexto(rs->field(QStringLiteral("DESCRIPCION"))).trimmed() != codigo.trimmed();
    db().CierraRecordset(rs);
    return otro;
}

// Tells whether the entry being edited is still in the catalogue. The code is trimmed and put
// through l25 again, because it arrives from a label that holds it trimmed.
bool ArtTalles::existeCodigo(const char* prefijo, const QString& codigo)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) = '") + QLatin1String(prefijo) +
                            QStringLiteral("' AND DESCRIPCION = ") + Q(l25(codigo.trimmed())),
                        rs);
    const bool hay = HayFila(rs);
    db().CierraRecordset(rs);
    return hay;
}

// The stored name is trimmed by the query but valor is used as it comes, so callers must trim it
// first. The result is empty both for a name that is not there and for an entry that has no code
// yet; Renumerar takes either case as the sign to give a new one.
QString ArtTalles::codigoPorNombre(const char* prefijo, const QString& valor)
{
    RecordsetPtr rs;
    db().AbrirRecordset(QStringLiteral("select clave,valor,descripcion from ta_configuracion where left(clave,10) = '") +
                            QLatin1String(prefijo) + QStringLiteral("' and LTRIM(RTRIM(valor)) = ") + Q(valor),
                        rs);
    const QString r = HayFila(rs) ? campo(*rs, "Descripcion") : QString();
    db().CierraRecordset(rs);
    return r;
}

QString ArtTalles::CodigoTalle(const QString& valor) { return codigoPorNombre(kTalle, valor); }
QString ArtTalles::CodigoColor(const QString& valor) { return codigoPorNombre(kColor, valor); }

// Loads the picked size into the entry fields for a rename or a delete. An index outside the list
// changes nothing, so the former selection stays.
void ArtTalles::lstTalles_Click(int Indice)
{
    if (Indice < 0 || Indice >= lstTalles.size())
        return;
    // Kept for cmdNuevoTalle_Click, which takes the name before the edit from this item to find
    // the children that carry it.
    SelTalle = Indice;
    txtNombreTalle = lstTalles[Indice].Text;
    // When the name has no code the label is left empty, and a save then adds the entry instead of
    // renaming it.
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
    // Cleared before the read, so that a colour without a stored row does not keep the value of
    // the one picked before.
    txtColor.clear();
    if (!txtNombre.trimmed().isEmpty()) {
        RecordsetPtr rs;
        db().AbrirRecordset(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = ") +
                                Q(QLatin1String(kColor) + txtNombre.trimmed()),
                            rs);
        if (HayFila(rs))
            txtColor = util().ValorCampoTexto(rs->field(QStringLiteral("VALORAUX")));
        db().CierraRecordset(rs);
    }
}

// The lone dot in the code label stands for no entry in edit, and sends the next save down the
// path that adds one.
void ArtTalles::CmdNuevo_Click()
{
    txtNombreTalle.clear();
    lblCodTalle = QStringLiteral(".");
}

// txtColor is emptied too, and cmdNuevoColor_Click refuses to save until a colour has been given.
void ArtTalles::CmdNuevocol_Click()
{
    txtNombre.clear();
    txtColor.clear();
    lblCodColor = QStringLiteral(".");
}

// The two fields must change together: the save tests txtColor for being filled in but stores the
// number in txtColorFondo.
void ArtTalles::cmdSelColor_Click(int Color)
{
    txtColorFondo = Color;
    txtColor = QString::number(Color);
}

// Tries the text as a number, then as one of the Spanish names, then as anything QColor reads,
// such as "#FFA500" or "orange". The colour found goes through cmdSelColor_Click, as one picked in
// the dialog does.
bool ArtTalles::txtColor_Validate(const QString& Texto)
{
    const QString t = Texto.trimmed();
    // Text equal to the current value passes before it is parsed. A stored number outside the
    // range accepted below therefore does not hold the operator in the field when nothing was
    // typed.
    if (t.isEmpty() || t == txtColor)
        return true;
    // The names operators type, as the palette of the colour dialog shows them.
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("rojo"), QStringLiteral("#FF0000")},     {QStringLiteral("verde"), QStringLiteral("#008000")},
        {QStringLiteral("azul"), QStringLiteral("#0000FF")},     {QStringLiteral("negro"), QStringLiteral("#000000")},
        {QStringLiteral("blanco"), QStringLiteral("#FFFFFF")},   {QStringLiteral("amarillo"), QStringLiteral("#FFFF00")},
        {QStringLiteral("naranja"), QStringLiteral("#FFA500")},  {QStringLiteral("violeta"), QStringLiteral("#8F00FF")},
        {QStringLiteral("gris"), QStringLiteral("#808080")},     {QStringLiteral("rosa"), QStringLiteral("#FFC0CB")},
        {QStringLiteral("celeste"), QStringLiteral("#87CEEB")},  {QStringLiteral("marron"), QStringLiteral("#8B4513")},
        {QStringLiteral("bordo"), QStringLiteral("#800020")},    {QStringLiteral("beige"), QStringLiteral("#F5F5DC")},
        {QStringLiteral("turquesa"), QStringLiteral("#40E0D0")}, {QStringLiteral("dorado"), QStringLiteral("#FFD700")},
        {QStringLiteral("plateado"), QStringLiteral("#C0C0C0")}, {QStringLiteral("fucsia"), QStringLiteral("#FF00FF")}};
    // Decomposition splits an accented letter into the letter and a combining mark, and the next
    // line removes the marks: "Marrón" becomes "marron" and is found in the table.
    QString clave = t.toLower().normalized(QString::NormalizationForm_D);
    clave.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
    bool esNumero = false;
    const int numero = t.toInt(&esNumero);
    QColor c;
    // A colour number has red in the low byte: 42495 is 0x00A5FF, that is red 255, green 165 and
    // blue 0. A number below zero or above 0xFFFFFF matches none of the branches, so the colour
    // stays invalid and is refused.
    if (esNumero && numero >= 0 && numero <= 0xFFFFFF)
        c = QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF);
    else if (nombres.contains(clave))
        c = QColor::fromString(nombres.value(clave));
    else if (!esNumero)
        c = QColor::fromString(t);
    if (!c.isValid()) {
        lblEstadoColores = QStringLiteral("El color no se reconoce: escriba su nombre (rojo, azul ...), #RRGGBB o su número.");
        return false;
    }
    // Packs the channels back with red lowest, the reverse of the split above: "naranja", #FFA500,
    // gives 255 + 165 * 256 = 42495.
    cmdSelColor_Click(c.red() | (c.green() << 8) | (c.blue() << 16));
    return true;
}

// Adds or renames a colour according to lblCodColor. A code that is not above zero, or that the
// catalogue no longer has, adds an entry; any other code renames the entry that holds it and the
// children with its old name. A refusal leaves the fields as typed, so the operator can correct
// them and try again.
void ArtTalles::cmdNuevoColor_Click()
{
    // The line tells this command's outcome: an earlier one's does not stay under a refusal.
    lblEstadoColores.clear();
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
        // The name may already belong to an entry the operator did not pick. grabaEntrada then
        // updates that entry and its colour under the code it has.
        const QString e = grabaEntrada(kColor, nombre, QString::number(txtColorFondo));
        if (!e.isEmpty()) {
            lblEstadoColores = QStringLiteral("No se grabo el color.");
            MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
            return;
        }
        // Back to the dot, so that the next save does not take this entry for one in edit.
        lblCodColor = QStringLiteral(".");
        lblEstadoColores = QStringLiteral("Grabado Correctamente.");
        lstColores.append({QString(), nombre, false, txtColorFondo == kBlanco ? kNegro : txtColorFondo});
        txtNombre.clear();
        txtColor.clear();
        txtColorFondo = kBlanco;
        return;
    }
    // The children are matched by this name, so it has to be read before the list item is given
    // the new one.
    const QString anterior = SelColor >= 0 && SelColor < lstColores.size() ? lstColores[SelColor].Text : QString();
    // A name another colour has would make two of one name, and its children the other's.
    if (nombreDeOtro(kColor, nombre, lblCodColor)) {
        aviso(QStringLiteral("Ya existe un color con ese nombre: ") + nombre + QStringLiteral("."));
        return;
    }
    // The catalogue row and the children that carry the old name are renamed together or not at all.
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(
        {QStringLiteral("UPDATE TA_CONFIGURACION SET CLAVE = ") + Q(QLatin1String(kColor) + nombre) +
             QStringLiteral(", VALOR = ") + Q(nombre) + QStringLiteral(", VALORAUX = ") +
             Q(QString::number(txtColorFondo)) + QStringLiteral(" WHERE DESCRIPCION = ") +
             Q(l25(lblCodColor.trimmed())) + QStringLiteral(" AND LEFT(CLAVE,10) = 'COLOR_ART_'"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET COLORDEFAULT = ") + Q(nombre) + QStringLiteral(" WHERE ") +
             FiltroArticulosHijos() + QStringLiteral(" AND ColorDefault = ") + Q(anterior)},
        false);
    // The fields and the list keep their values on an error, in line with the rows, which were not
    // changed. With code 3 renamed from AZUL to MARINO, the catalogue row is found by the 3,
    // because its key changes too. The children's COLORDEFAULT passes to MARINO and their own
    // codes, ending in "|3", stay as they are.
    if (r.HuboError) {
        MsgBoxTemporal(r.DescripcionError.isEmpty() ? QStringLiteral("Error") : r.DescripcionError, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    // Placed after the error check, so the children are sent on only once their new names are
    // stored. The parent itself was not touched, hence false.
    ReplicaHijos(false);
    if (SelColor >= 0 && SelColor < lstColores.size())
        lstColores[SelColor].Text = nombre;
    txtNombre.clear();
    lblCodColor = QStringLiteral(".");
}

// The counterpart of cmdNuevoColor_Click for sizes, with the same choice by code label and the
// same rename of entry and children in one script.
void ArtTalles::cmdNuevoTalle_Click()
{
    // The line tells this command's outcome: an earlier one's does not stay under a refusal.
    lblEstadoTalle.clear();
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
    // Read before the list item is changed below, since the children to rename are found by the
    // old name.
    const QString anterior = SelTalle >= 0 && SelTalle < lstTalles.size() ? lstTalles[SelTalle].Text : QString();
    if (nombreDeOtro(kTalle, nombre, lblCodTalle)) {
        aviso(QStringLiteral("Ya existe un talle con ese nombre: ") + nombre + QStringLiteral("."));
        return;
    }
    // The catalogue row and the children that carry the old name are renamed together or not at all.
    const ModSQL::ResultadoScript r = ModSQL::GActualizarDatoScript(
        {QStringLiteral("UPDATE TA_CONFIGURACION SET CLAVE = ") + Q(QLatin1String(kTalle) + nombre) +
             QStringLiteral(", VALOR = ") + Q(nombre) + QStringLiteral(" WHERE DESCRIPCION = ") +
             Q(l25(lblCodTalle.trimmed())) + QStringLiteral(" AND LEFT(CLAVE,10) = 'TALLE_ART_'"),
         QStringLiteral("UPDATE V_MA_ARTICULOS SET TALLEDEFAULT = ") + Q(nombre) + QStringLiteral(" WHERE ") +
             FiltroArticulosHijos() + QStringLiteral(" AND talledefault = ") + Q(anterior)},
        false);
    if (r.HuboError) {
        MsgBoxTemporal(r.DescripcionError.isEmpty() ? QStringLiteral("Error") : r.DescripcionError, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    // The children's rows changed with the entry, so they go to the points of sale as after a
    // colour's rename.
    ReplicaHijos(false);
    if (SelTalle >= 0 && SelTalle < lstTalles.size())
        lstTalles[SelTalle].Text = nombre;
    txtNombreTalle.clear();
    lblCodTalle = QStringLiteral(".");
}

// Deletes a colour that no article uses, then empties the entry fields. The search for uses covers
// the whole article table, not just the children of the open parent.
void ArtTalles::cmdEliminarColor_Click()
{
    // The line tells this command's outcome: an earlier one's does not stay under a refusal.
    lblEstadoColores.clear();
    const QString nombre = txtNombre.trimmed();
    if (nombre.isEmpty()) {
        aviso(QStringLiteral("No selecciono un color!"));
        return;
    }
    const QString clave = QLatin1String(kColor) + nombre;
    // With no stored value under the name there is nothing to delete; the command ends with its
    // line blank.
    if (Cfg(clave).trimmed().isEmpty())
        return;
    // A child carries the colour's code as the last part of its own code (older ones its name).
    const QString codigo = CodigoColor(nombre).trimmed();
    if (usadoPorArticulos(QStringLiteral("IDARTICULO LIKE ") + Q(QStringLiteral("%|") + nombre + QStringLiteral("%")),
                          codigo.isEmpty() ? QString() : QStringLiteral("%|%|%|") + codigo)) {
        aviso(QStringLiteral("No puede eliminar el color ya que hay articulos que lo utilizan!"));
        return;
    }
    // "Eliminado" only when the row went.
    const QString e = errorDe(corre(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Q(clave)));
    if (!e.isEmpty()) {
        MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    if (SelColor >= 0 && SelColor < lstColores.size())
        lstColores.removeAt(SelColor);
    // After the removal the old index would point at the next colour, and a later rename would
    // take that one's name as the old one.
    SelColor = -1;
    lblCodColor = QStringLiteral(".");
    lblEstadoColores = QStringLiteral("Eliminado correctamente.");
    txtNombre.clear();
    txtColor.clear();
    txtColorFondo = kBlanco;
}

// One matching row is enough, by the caller's condition or by the pattern. An empty pattern leaves
// the condition alone to decide, which is the case of an entry without a code.
bool ArtTalles::usadoPorArticulos(const QString& condicion, const QString& patronCodigo)
{
    QString usos = QStringLiteral("SELECT IDARTICULO FROM V_MA_ARTICULOS WHERE ") + condicion;
    // The colour pattern ends at the code, so trailing spaces are cut from the article first. For
    // colour 2, "%|%|%|2" matches "P|H|1|2" but not "P|H|1|12", because the bar must stand right
    // before the 2.
    if (!patronCodigo.isEmpty())
        usos += QStringLiteral(" OR RTRIM(IDARTICULO) LIKE ") + Q(patronCodigo);
    RecordsetPtr rs;
    db().AbrirRecordset(usos, rs);
    const bool usado = HayFila(rs);
    db().CierraRecordset(rs);
    return usado;
}

// Goes the same way as cmdEliminarColor_Click, but looks for the size by the children's default
// size and by the third part of their code.
void ArtTalles::cmdEliminarTalle_Click()
{
    // The line tells this command's outcome: an earlier one's does not stay under a refusal.
    lblEstadoTalle.clear();
    const QString nombre = txtNombreTalle.trimmed();
    if (nombre.isEmpty()) {
        aviso(QStringLiteral("No selecciono un talle!"));
        return;
    }
    const QString clave = QLatin1String(kTalle) + nombre;
    // Ends without a message when no value is stored under the typed name.
    if (Cfg(clave).trimmed().isEmpty())
        return;
    // A child carries the size's code as the third part of its own code, and its name as its
    // default size: a size in use stays, so that its code is never given to another size.
    const QString codigo = CodigoTalle(nombre).trimmed();
    if (usadoPorArticulos(QStringLiteral("TALLEDEFAULT = ") + Q(nombre),
                          codigo.isEmpty() ? QString() : QStringLiteral("%|%|") + codigo + QStringLiteral("|%"))) {
        aviso(QStringLiteral("No puede eliminar el talle ya que hay articulos que lo utilizan!"));
        return;
    }
    // "Eliminado" only when the row went.
    const QString e = errorDe(corre(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + Q(clave)));
    if (!e.isEmpty()) {
        MsgBoxTemporal(e, 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    if (SelTalle >= 0 && SelTalle < lstTalles.size())
        lstTalles.removeAt(SelTalle);
    // The list has moved up by one, so the index no longer names the deleted size.
    SelTalle = -1;
    lblCodTalle = QStringLiteral(".");
    lblEstadoTalle = QStringLiteral("Eliminado correctamente.");
    txtNombreTalle.clear();
}

// ---- renumbering repair ---------------------------------------------------------------------------

void ArtTalles::CmdQuiron_Click()
{
    bool ok = false;
    const QString clave = InputBox(QStringLiteral("clave"), QStringLiteral("no usar RENUMERAR"), QString(), &ok);
    // A cancelled box, a blank setting and a wrong word all meet the same answer below, and none
    // of them reaches Renumerar.
    const QString guardada = Cfg(QLatin1String(kClaveRenumerar)).trimmed();
    if (!ok || guardada.isEmpty() || clave.compare(guardada, Qt::CaseInsensitive) != 0) {
        MsgBoxTemporal(QStringLiteral("CLAVE INCORRECTA"), 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    Renumerar();
}

// Two passes in a fixed order: first each uncoded catalogue row gets a code, then the children are
// gone through one by one. The second pass turns names into codes with the lookups the first one
// has completed.
void ArtTalles::Renumerar()
{
    Mensaje(QStringLiteral("Inicia correccion"), false);
    RecordsetPtr rs;
    // Pairs a key pattern with the lookup and the next-code method of its catalogue, so that one
    // loop serves sizes and colours.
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
        for (; HayFila(rs); rs->moveNext()) {
            // The name is looked up first, so a row takes the code of another row with the same
            // name when the lookup finds it. Otherwise it gets a new one.
            QString codigo = (this->*c.codigo)(util().ValorCampoTexto(rs->field(QStringLiteral("VALOR"))).trimmed());
            Mensaje(codigo, false);
            if (codigo.isEmpty())
                codigo = (this->*c.nuevo)();
            rs->setField(QStringLiteral("DESCRIPCION"), codigo);
            // Each row is written before the next is read, because the next code is worked out
            // from the stored maximum: with 7 as the highest, two uncoded rows get 8 and 9.
            rs->update();
        }
        db().CierraRecordset(rs);
    }

    db().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO LIKE '%|%' AND NOT TalleDefault IS NULL "
                                       "ORDER BY IDARTICULO"),
                        rs, db().gCnn, 2, 3, -1, true);
    // The step forward is at the foot of the loop and depends on what was done to the row, hence a
    // while instead of a for.
    while (HayFila(rs)) {
        const QString viejo = util().ValorCampoTexto(rs->field(QStringLiteral("IdArticulo")));
        const QStringList p = viejo.split(QLatin1Char('|'));
        bool borrado = false;
        // Each child's change and its journal entries for the points of sale land together.
        DbProvider* cnn = db().gCnn.get();
        // True while a transaction opened for this child is pending. When one was already open on
        // entry, the loop neither commits it nor rolls it back.
        bool propia = false;
        // Marks how many changes were noted before this child, so that a failure discards the
        // child's own and keeps the earlier ones.
        const int previos = ModGruposEmp::CambiosEnTransaccion();
        auto journal = [](const char* tabla, ModGruposEmp::Operacion op, const QString& codigo) {
            ModGruposEmp::ActualizaGEmpresas(QString::fromLatin1(tabla), op,
                                             ModGruposEmp::ClaveCambio::Donde(QStringLiteral("IDARTICULO = ") + Q(codigo)));
        };
        // A row that can't be written (a code already taken, a row changed meanwhile) is left as
        // it was; the repair goes on with the next child.
        try {
            if (cnn && cnn->isOpen() && !cnn->inTransaction()) {
                cnn->beginTransaction();
                propia = true;
            }
            // More than two characters in both the size and the colour part are read as names:
            // "P|H|LARGE|ROJO" is given codes, while "P|H|12|7" goes to the branch that rebuilds
            // the description. A code that does not have four parts is passed over unchanged.
            if (p.size() == 4 && p[2].size() > 2 && p[3].size() > 2) {
                QString color = p[3];
                // Two shortened spellings are looked up under the full name; without this the
                // lookup would miss and the child would be deleted below.
                if (color.compare(QLatin1String("AMARILL"), Qt::CaseInsensitive) == 0 ||
                    color.compare(QLatin1String("AMARIL"), Qt::CaseInsensitive) == 0)
                    color = QStringLiteral("AMARILLO");
                const QString codColor = CodigoColor(color.trimmed()).trimmed();
                const QString codTalle = CodigoTalle(p[2].trimmed()).trimmed();
                // With LARGE as 3 and ROJO as 7, "P|H|LARGE|ROJO" becomes "P|H|3|7". The text is
                // of use only when both codes were found, which is checked further down.
                const QString nuevo = p[0] + QLatin1Char('|') + p[1] + QLatin1Char('|') + codTalle + QLatin1Char('|') + codColor;
                // The equivalences and draft prices hang from the old code, which disappears
                // whether the child is recoded or deleted, so they go in both cases.
                corre(QStringLiteral("DELETE FROM s_ta_equiv WHERE idarticulo = ") + Q(viejo));
                corre(QStringLiteral("DELETE FROM V_MA_Precios_Borrador WHERE idarticulo = ") + Q(viejo));
                journal("S_TA_EQUIV", ModGruposEmp::Operacion::Baja, viejo);
                journal("V_MA_PRECIOS_BORRADOR", ModGruposEmp::Operacion::Baja, viejo);
                if (!codColor.isEmpty() && !codTalle.isEmpty()) {
                    rs->setField(QStringLiteral("IdArticulo"), nuevo);
                    // The new code no longer spells the size, so its name is kept here, taken from
                    // the old code.
                    rs->setField(QStringLiteral("talledefault"), p[2]);
                    rs->update();
                    // For the points of sale a new code is a removal of the old article and a
                    // change of the new one. When the code comes out the same, the removal is left
                    // out, as it would name the article just written.
                    if (nuevo != viejo) journal("V_MA_ARTICULOS", ModGruposEmp::Operacion::Baja, viejo);
                    journal("V_MA_ARTICULOS", ModGruposEmp::Operacion::Modificacion, nuevo);
                } else {
                    rs->deleteCurrent();
                    // Tells the foot of the loop not to step forward after a deletion.
                    borrado = true;
                    journal("V_MA_ARTICULOS", ModGruposEmp::Operacion::Baja, viejo);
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
                // With parent "CAMISA", size 1 "LARGE" and colour 2 "ROJO", "P|H|1|2" gives
                // "CAMISA H LARGE ROJO". With "U" in place of "H" the letter is left out: "CAMISA
                // LARGE ROJO".
                QString d = desc + QLatin1Char(' ');
                if (p[1].trimmed().compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
                    d += p[1] + QLatin1Char(' ');
                d += talle + QLatin1Char(' ') + obtenerColor(viejo.trimmed()).trimmed();
                rs->setField(QStringLiteral("Descripcion"), d);
                rs->setField(QStringLiteral("talledefault"), talle);
                rs->update();
                journal("V_MA_ARTICULOS", ModGruposEmp::Operacion::Modificacion, viejo);
            }
            if (propia) {
                cnn->commitTransaction();
                // Cleared only after the commit has returned, so a commit that fails is still
                // rolled back in the handler.
                propia = false;
            }
        } catch (const ProgramError&) {
            // Drops the field values set on the row but not written, before the loop moves on to
            // the next child.
            rs->cancelUpdate();
            if (propia) {
                // A rollback that fails is swallowed, so that the changes noted for this child are
                // still discarded and the repair goes on.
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
