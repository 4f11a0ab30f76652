/*
 * Decides whether prices go through the draft and opens draft rows of V_MA_PRECIOS_BORRADOR for
 * editing. Each opener looks for the staged row by its condition and returns it untouched when
 * found; otherwise it starts a new one with its identifying columns set. The openers differ in
 * what a new row starts with: the article's own values, nothing more, or the list's live values.
 * None of them calls update(), so a new row is still pending when the caller gets it.
 */
#include "ModBorrador.h"

#include <QStringList>

#include "DB_Dll.h"
#include "ModConfiguracion.h"
#include "ModGlobal.h"
#include "articles/rules/ListasDelGrupo.h"

namespace Articulos {

bool BorradorActivo()
{
    // Blanks and case are ignored, and anything other than "SI", an empty setting included, counts
    // as off. The configuration is consulted only when the session's mode word is not "BORRADOR".
    auto si = [](const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; };
    return ModGlobal::gParametroAdicional.trimmed().compare(QLatin1String("BORRADOR"), Qt::CaseInsensitive) == 0 ||
           si(ModConfiguracion::Cfg(QStringLiteral("PreciosArticulosPorBorrador")));
}

// AbreBorradorBase finds the row by this same text, so a caller that journals with it reaches the
// row that was opened.
QString CondicionBorradorBase(const QString& IdArticulo)
{
    return QStringLiteral("IDARTICULO = ") + DB_Dll::SQLValue(IdArticulo, QStringLiteral("'")) + QStringLiteral(" AND TIPOLISTA = 'B'");
}

RecordsetPtr AbreBorradorBase(const Recordset& Articulo)
{
    const QString codigo = Articulo.field(QStringLiteral("IdArticulo")).toString();
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE ") + CondicionBorradorBase(codigo), rs,
                                    nullptr, 2, 3);
    if (!rs || !rs->isOpen() || !rs->isEditable()) return nullptr;
    // Only a missing row is filled from the article. An existing one keeps what was staged before,
    // which a fresh copy would overwrite.
    if (rs->eof()) {
        rs->addNew();
        rs->setField(QStringLiteral("IdArticulo"), codigo);
        rs->setField(QStringLiteral("TipoLista"), QStringLiteral("B"));
        rs->setField(QStringLiteral("IdLista"), QString());
        rs->setField(QStringLiteral("Nombre"), QStringLiteral("Lista Base"));
        rs->setField(QStringLiteral("DesdeTrigger"), 0);
        QStringList columnas{QStringLiteral("COSTO"), QStringLiteral("UTILIDAD"), QStringLiteral("IMPUESTOS"),
                             QStringLiteral("TASAIVA"), QStringLiteral("POLITICAPRECIOS")};
        for (int k = 1; k <= 8; ++k) columnas << QStringLiteral("PRECIO%1").arg(k);
        for (int k = 1; k <= 5; ++k) columnas << QStringLiteral("DTO%1").arg(k);
        for (int k = 1; k <= 3; ++k) columnas << QStringLiteral("REC%1").arg(k);
        // A column the article's recordset lacks is skipped and stays unset in the draft.
        for (const QString& c : columnas)
            if (Articulo.hasField(c)) rs->setField(c, Articulo.field(c));
        // Copied apart from the loop because the two sides name this column differently.
        rs->setField(QStringLiteral("DESCRIPCIONARTICULO"), Articulo.field(QStringLiteral("Descripcion")));
    }
    return rs;
}

QString CondicionBorradorLista(const QString& IdArticulo, const QString& IdLista)
{
    return QStringLiteral("IDARTICULO = ") + DB_Dll::SQLValue(IdArticulo, QStringLiteral("'")) +
           QStringLiteral(" AND TIPOLISTA = 'V' AND IDLISTA = ") + DB_Dll::SQLValue(IdLista, QStringLiteral("'"));
}

RecordsetPtr AbreBorradorLista(const QString& IdArticulo, const QString& IdLista)
{
    RecordsetPtr rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE ") +
                                        CondicionBorradorLista(IdArticulo, IdLista),
                                    rs, nullptr, 2, 3);
    if (!rs || !rs->isOpen() || !rs->isEditable()) return nullptr;
    // The new row carries no prices from the live list; a caller that needs them as a starting
    // point uses AbreBorradorDesdeLista.
    if (rs->eof()) {
        rs->addNew();
        rs->setField(QStringLiteral("IdArticulo"), IdArticulo);
        rs->setField(QStringLiteral("TipoLista"), QStringLiteral("V"));
        rs->setField(QStringLiteral("IdLista"), IdLista);
        rs->setField(QStringLiteral("DesdeTrigger"), 0);
    }
    return rs;
}

RecordsetPtr AbreBorradorDesdeLista(const QString& IdArticulo, const QString& Tipo, const QString& IdLista)
{
    DB_Dll& db = ModGlobal::gDB();
    RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE ") + ListasDelGrupo::CondicionBorrador(IdArticulo, Tipo, IdLista),
                      rs, nullptr, 2, 3);
    if (!rs || !rs->isOpen() || !rs->isEditable()) return nullptr;
    // A staged row is returned before the live list is read, so live values never replace staged
    // ones.
    if (!rs->eof()) return rs;
    rs->addNew();
    rs->setField(QStringLiteral("IdArticulo"), IdArticulo);
    // Stored as the caller gave it, "V" or "G", so that CondicionBorrador finds the row again next
    // time.
    rs->setField(QStringLiteral("TipoLista"), Tipo);
    rs->setField(QStringLiteral("IdLista"), IdLista);
    rs->setField(QStringLiteral("DesdeTrigger"), 0);
    RecordsetPtr actual;
    // The kind is fixed at 'V' here even when `Tipo` is "G": a group's draft row starts from the
    // live row of the list that stands for it.
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = ") + DB_Dll::SQLValue(IdArticulo, QStringLiteral("'")) +
                          QStringLiteral(" AND TIPOLISTA = 'V' AND IDLISTA = ") + DB_Dll::SQLValue(IdLista, QStringLiteral("'")),
                      actual, nullptr, 0, 1, -1, true);
    // Without a live row the draft keeps just the columns set above, and the new row is still
    // returned.
    if (actual && actual->isOpen() && !actual->eof()) {
        QStringList columnas{QStringLiteral("Nombre"),        QStringLiteral("IdMoneda"),      QStringLiteral("Costo"),
                             QStringLiteral("Utilidad"),      QStringLiteral("CantidadOf2"),   QStringLiteral("CantidadOf3"),
                             QStringLiteral("FhOfertaDesde"), QStringLiteral("FhOfertaHasta"), QStringLiteral("DESCRIPCIONARTICULO")};
        for (int k = 1; k <= 10; ++k) columnas << QStringLiteral("precio%1").arg(k);
        for (const QString& c : columnas) rs->setField(c, actual->field(c));
    }
    // Only the live row is closed; `rs` stays open, with its new row pending, for the caller to
    // complete.
    db.CierraRecordset(actual);
    return rs;
}

} // namespace Articulos
