#include "ArticuloSuper.h"

#include "DB_Dll.h"
#include "ExtUtil.h"
#include "ModGlobal.h"
#include "replication/ModGruposEmp.h"
#include "ModSQL.h"
#include "ProgramError.h"

using ModGlobal::gDB;

// The deletion removes the article with its unit equivalences, price-list rows, category links
// and draft rows, or, when the article has stock movements, keeps its row suspended. All of it is
// one transaction with what the other databases are to receive: either everything is gone, or
// nothing changed and the script runner has said why.
bool ArticuloSuper::borraArticulo()
{
    UltimaBaja = Baja::Ninguna;
    DB_Dll& db = gDB();
    const QString codigo = DB_Dll::SQLValue(CodigoArticulo(), QStringLiteral("'"));
    const QString condicion = QStringLiteral("IDARTICULO = ") + codigo;
    static const char* const kSatelites[4][2] = {{"S_TA_EQUIV", "Delete S_TA_EQUIV  WHERE IDARTICULO = "},
                                                 {"V_MA_PRECIOS", "Delete V_Ma_PRECIOS  WHERE IDARTICULO = "},
                                                 {"V_MA_ARTCATREL", "Delete V_MA_ARTCATREL  WHERE IDARTICULO = "},
                                                 {"V_MA_PRECIOS_BORRADOR", "Delete V_MA_PRECIOS_BORRADOR  WHERE IDARTICULO = "}};
    bool movimientos = false;
    bool error = false;
    try {
        if (!db.gCnn || !db.gCnn->isOpen())
            throw ProgramError(3704, QStringLiteral("No hay conexion con la base de datos."), QStringLiteral("GrabaArticulo"));
        // The stock probe and the deletion see the same database.
        db.gCnn->beginTransaction();
        RecordsetPtr rs;
        db.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM V_MV_stock WHERE IDARTICULO = ") + codigo, rs, nullptr, 0, 1, -1, true);
        if (db.FalloUltimaSentencia)
            throw db.UltimoError;
        movimientos = rs && rs->isOpen() && !rs->bof() && !rs->eof();
        db.CierraRecordset(rs);
        QStringList sentencias{QString()};
        for (const auto& s : kSatelites)
            sentencias << QString::fromLatin1(s[1]) + codigo;
        sentencias << (movimientos ? QStringLiteral("update V_MA_ARTICULOS  set SUSPENDIDO = 1 WHERE IDARTICULO = ")
                                   : QStringLiteral("Delete V_MA_ARTICULOS  WHERE IDARTICULO = ")) +
                          codigo;
        long nativo = 0;
        QString script, descripcion;
        ModSQL::GActualizarDatoScript(sentencias, error, nativo, false, false, script, descripcion, true);
        if (!error && db.gCnn->inTransaction()) {
            // The other databases lose it with the same commit.
            for (const auto& s : kSatelites)
                ModGruposEmp::ActualizaGEmpresas(QString::fromLatin1(s[0]), ModGruposEmp::Operacion::Baja,
                                                 ModGruposEmp::ClaveCambio::Donde(condicion));
            ModGruposEmp::ActualizaGEmpresas(QStringLiteral("V_MA_ARTICULOS"),
                                             movimientos ? ModGruposEmp::Operacion::Modificacion : ModGruposEmp::Operacion::Baja,
                                             ModGruposEmp::ClaveCambio::Valores({codigo}));
            db.gCnn->commitTransaction();
        } else {
            error = true;
        }
    } catch (const ProgramError& e) {
        error = true;
        if (db.gCnn && db.gCnn->inTransaction())
            RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
        gExtUtil().EstableceEstado(0);
        ModSQL::ErrorGrabacion(e, QString());
    }
    if (error) {
        if (db.gCnn && db.gCnn->inTransaction())
            RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
        mErrorGrabacion = true;
        return false;
    }
    UltimaBaja = movimientos ? Baja::Logica : Baja::Fisica;
    Inicializa();
    return true;
}
