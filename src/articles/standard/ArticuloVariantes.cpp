#include "Articulo.h"

#include "Breves.h"
#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "replication/ModGruposEmp.h"

// The size and colour variants of an article follow their parent: after the parent is saved every
// column but the variant's own ones is copied to each variant and its description rebuilt; when
// the parent is deleted its variants go with it. Only the main database is written here.

using ModGlobal::gDB;

namespace {

QString num(const QString& t) { return DB_Dll::SQLValue(t, QStringLiteral("@")); }

// The condition of the variants of a parent: a code that begins with the parent's code and "|",
// compared character for character (no character of the code is a pattern).
QString variantesDe(const QString& padre)
{
    return QStringLiteral("LEFT(IDARTICULO, %1) = ").arg(padre.size() + 1) + Q(padre + QStringLiteral("|"));
}

// The same condition as the main database reads it. On the embedded file the codes' own order
// (case and trailing blanks left out, character by character) holds every code that begins so
// between the prefix and the prefix ending in "}", the character after "|": the range lets the
// code's index find them, where LEFT alone reads the whole catalogue at every save. What goes to
// the points of sale keeps the condition alone, whatever their database.
QString variantesAqui(const QString& padre)
{
    const DB_Dll& db = gDB();
    if (!db.gCnn || db.gCnn->providerName() != QLatin1String("SQLite")) return variantesDe(padre);
    return QStringLiteral("IDARTICULO >= ") + Q(padre + QStringLiteral("|")) + QStringLiteral(" AND IDARTICULO < ")
        + Q(padre + QStringLiteral("}")) + QStringLiteral(" AND ") + variantesDe(padre);
}

// The configuration name of one part of a variant code.
QString nombreParte(const QString& prefijo, const QString& parte)
{
    RecordsetPtr rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT valor FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = ") + Q(prefijo) +
                             QStringLiteral(" AND DESCRIPCION = ") + Q(parte),
                         rs, nullptr, 0, 1, -1, true);
    const QString v = HayFila(rs) ? gExtUtil().ValorCampoTexto(rs->field(QStringLiteral("valor"))).trimmed() : QString();
    gDB().CierraRecordset(rs);
    return v;
}

template <class F> void tratado(F&& f)
{
    RunTreatedStep([](const ProgramError& e) { return gExtUtil().TratamientoErrores(e, MsgBoxStyle::AbortRetryIgnore, QStringLiteral("ActualizaTalleColor")); },
                   std::forward<F>(f), QStringLiteral("ActualizaTalleColor"));
}

} // namespace

QString Articulo::obtenerTalle(const QString& Articulo) const
{
    const QString c = Articulo.trimmed();
    const int p2 = c.indexOf(QLatin1Char('|'), c.indexOf(QLatin1Char('|')) + 1);
    const int p3 = p2 < 0 ? -1 : c.indexOf(QLatin1Char('|'), p2 + 1);
    // A code without its three separators names no size.
    if (p2 < 0 || p3 < 0)
        return QString();
    return nombreParte(QStringLiteral("TALLE_ART_"), gExtUtil().LimitaLargo(c.mid(p2 + 1, p3 - p2 - 1).trimmed(), 25));
}

QString Articulo::obtenerColor(const QString& Articulo) const
{
    const QString c = Articulo.trimmed();
    const int p1 = c.indexOf(QLatin1Char('|'));
    const int p2 = p1 < 0 ? -1 : c.indexOf(QLatin1Char('|'), p1 + 1);
    const int p3 = p2 < 0 ? -1 : c.indexOf(QLatin1Char('|'), p2 + 1);
    // The part in the stored form of the catalogue's codes, as the size's.
    return nombreParte(QStringLiteral("COLOR_ART_"), gExtUtil().LimitaLargo((p3 < 0 ? c : c.mid(p3 + 1)).trimmed(), 25));
}

void Articulo::ActualizaTalleColor(bool modificacion)
{
    DB_Dll& db = gDB();
    if (modificacion)
        mModificacion = true;
    // The variants that changed go to the points of sale once they landed: at once outside a
    // transaction (the sheet's road), by the save after its commit inside one.
    QVector<QPair<ModGruposEmp::Operacion, QString>> replicas;
    auto replica = [&] {
        for (const auto& r : replicas) {
            if (db.gCnn && db.gCnn->inTransaction()) {
                ReplicasVariantes << r;
                continue;
            }
            RunIgnoringErrors({[&] {
                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), r.first,
                                                 ModGruposEmp::ClaveCambio::Donde(r.second));
            }});
        }
    };
    try {
        if (mModificacion) {
            const QString padre = gExtUtil().LimitaLargo(Texto(QStringLiteral("IDARTICULO")).trimmed(), 25);
            RecordsetPtr rp;
            tratado([&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(padre) +
                                      QStringLiteral(" AND TalleDefault IS NULL"),
                                  rp, nullptr, 0, 1, -1, true);
            });
            if (HayFila(rp)) {
                // The row's own identity (ID) is the variant's too: copying it would make every
                // variant collide with its parent's key.
                static const char* const kPropias[] = {"Descripcion", "CodigoBarra", "Suspendido", "idarticulo", "imagen",
                                                       "TalleDefault", "ColorDefault", "CodigoArtProveedor", "ID"};
                QString descripcion;
                QStringList pares;
                tratado([&] {
                    for (int i = 0; i < rp->fieldCount(); ++i) {
                        const ColumnInfo& col = rp->columns()[i];
                        const QVariant v = rp->value(i);
                        if (Igual(col.name, QStringLiteral("Descripcion"))) {
                            descripcion = gExtUtil().ValorCampoTexto(v);
                            continue;
                        }
                        bool propia = false;
                        for (const char* p : kPropias)
                            propia = propia || Igual(col.name, QString::fromLatin1(p));
                        if (propia)
                            continue;
                        QString valor;
                        const int tipo = col.adoType();
                        if (DB_Dll::ADOBoolean(tipo))
                            valor = v.isNull() ? (Igual(col.name, QStringLiteral("CostoInsumoIndependiente")) ? QStringLiteral("0")
                                                                                                              : QStringLiteral("Null"))
                                               : (gExtUtil().ValorLong(v) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
                        else if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo))
                            valor = v.isNull() ? QStringLiteral("Null") : num(gExtUtil().ValorCampoTexto(v));
                        else
                            valor = v.isNull() ? QStringLiteral("Null") : Q(gExtUtil().ValorCampoTexto(v));
                        pares << col.name + QStringLiteral(" = ") + valor;
                    }
                });
                RecordsetPtr rv;
                // A variant's code is built on the parent's code as typed, without the blanks a
                // numeric code is stored with.
                const QString variantes = variantesDe(padre.trimmed()) + QStringLiteral(" AND TALLEDEFAULT IS NOT NULL");
                tratado([&] {
                    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + variantesAqui(padre.trimmed())
                                          + QStringLiteral(" AND TALLEDEFAULT IS NOT NULL"),
                                      rv, nullptr, 0, 1, -1, true);
                });
                if (HayFila(rv))
                    replicas.append({ModGruposEmp::Operacion::Alta, variantes});
                if (HayFila(rv)) {
                    for (rv->moveFirst(); !rv->eof(); rv->moveNext()) {
                        tratado([&] {
                            const QString codigo = gExtUtil().ValorCampoTexto(rv->field(QStringLiteral("IDARTICULO")));
                            const int p1 = codigo.indexOf(QLatin1Char('|'));
                            const QString sexo = p1 >= 0 ? codigo.mid(p1 + 1, 1) : QString();
                            const QString d = gExtUtil()
                                                  .CortaTexto(descripcion + QStringLiteral(" ") + sexo + QStringLiteral(" ") + obtenerTalle(codigo) +
                                                                  QStringLiteral(" ") + obtenerColor(codigo),
                                                              100)
                                                  .trimmed();
                            QStringList asignaciones = pares;
                            asignaciones << QStringLiteral("DESCRIPCION = ") + Q(d);
                            db.EjecutaConsultaSQL(QStringLiteral("UPDATE V_MA_ARTICULOS SET ") + asignaciones.join(QStringLiteral(",\r\n")) +
                                                  QStringLiteral(" WHERE IDARTICULO = ") + Q(codigo));
                            if (db.FalloUltimaSentencia)
                                TellAfterWrite(db.UltimoError.description(), MsgBoxStyle::OKOnly, QString());
                            else
                                ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"), ModGruposEmp::Operacion::Modificacion,
                                                                 ModGruposEmp::ClaveCambio::Valores({Q(codigo)}));
                        });
                    }
                }
                db.CierraRecordset(rv);
            }
            db.CierraRecordset(rp);
        }
        if (mBaja) {
            const QString padre = Texto(QStringLiteral("IDARTICULO")).trimmed();
            RecordsetPtr rv;
            const QString variantes = variantesDe(padre) + QStringLiteral(" AND TalleDefault IS NOT NULL");
            tratado([&] {
                db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS WHERE ") + variantesAqui(padre)
                                      + QStringLiteral(" AND TalleDefault IS NOT NULL"),
                                  rv, nullptr, 0, 1, -1, true);
            });
            if (HayFila(rv))
                replicas.append({ModGruposEmp::Operacion::Baja, variantes});
            if (HayFila(rv)) {
                for (rv->moveFirst(); !rv->eof(); rv->moveNext()) {
                    const QString codigo = gExtUtil().ValorCampoTexto(rv->field(QStringLiteral("IDARTICULO")));
                    if (codigo.split(QLatin1Char('|')).size() != 4)
                        continue;
                    tratado([&] {
                        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM s_ta_equiv WHERE idarticulo = ") + Q(codigo));
                        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MA_Precios_Borrador WHERE idarticulo = ") + Q(codigo));
                        db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = ") + Q(codigo));
                        if (db.FalloUltimaSentencia)
                            throw db.UltimoError;
                        const QString condicion = QStringLiteral("IDARTICULO = ") + Q(codigo);
                        for (const char* t : {"S_TA_EQUIV", "V_MA_PRECIOS_BORRADOR", "V_MA_ARTICULOS"})
                            ModGruposEmp::ActualizaGEmpresas(QString::fromLatin1(t), ModGruposEmp::Operacion::Baja,
                                                             ModGruposEmp::ClaveCambio::Donde(condicion));
                    });
                }
            }
            db.CierraRecordset(rv);
        }
    } catch (const StepAbandoned&) {
        // what was already written stays
    }
    replica();
}
