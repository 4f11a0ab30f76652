#include "CorridaRegistrada.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "DB_Dll.h"
#include "ExtSistema.h"
#include "ExtUtil.h"
#include "InstanciaProceso.h"
#include "ModFechas.h"
#include "ModGlobal.h"
#include "Operator.h"
#include "ProgramError.h"
#include "Recordset.h"
#include "SentenciasPorLote.h"
#include "SqliteProvider.h"
#include "TextoJson.h"

namespace {

// A run beats while it works (each batch, each article, and every kLatidoMs while its operator
// is asked something or the run is between its writes); a run of another station that has not
// beaten for kVigenciaS seconds is taken for one its station left behind (the program was ended
// there): its lists are free again within seconds. On its own station the process itself tells.
constexpr int kLatidoMs = 2 * 1000;
constexpr int kVigenciaS = 10;

// A run's articles are recorded a part at a time, each part a transaction of about kParteMs,
// and the articles of an ended run let go a piece of kPiezaBorrado at a time: the main file's
// write lock is never held for a whole catalogue at once.
constexpr qint64 kParteMs = 60;
constexpr int kPiezaBorrado = 10000;
qint64 gParteMs = kParteMs;

// The articles recorded with the run `corrida` deleted a piece at a time, each piece a statement
// (its own transaction) of its own.
void borraAlcance(DbProvider& c, qlonglong corrida)
{
    const QString sql = QStringLiteral("DELETE FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ? AND IDARTICULO IN (SELECT TOP ")
        + QString::number(kPiezaBorrado) + QStringLiteral(" IDARTICULO FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ?)");
    while (c.execute(sql, {corrida, corrida}) >= kPiezaBorrado) {
    }
}

// The runs whose articles nobody needs any longer: ended, taken over, or let go by their
// process. A record let go (CERRADA) by nobody (SIGUE empty) is one still recording its
// articles while it beats (LATIDO).
const QString kSoltadas = QStringLiteral(
    "FIN IS NOT NULL OR (CERRADA IS NOT NULL AND (SIGUE IS NOT NULL OR LATIDO IS NULL))");

// A piece of a run's articles recorded on the embedded database: its codes as one array, those
// an earlier piece recorded left out.
const QString kAlcanceDeArreglo = QStringLiteral(
    "INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO, ALCANZADO) SELECT ?, value, 0 FROM json_each(?) WHERE true "
    "ON CONFLICT (CORRIDA, IDARTICULO) DO NOTHING");

QString reciente()
{
    return QStringLiteral("CASE WHEN LATIDO > DATEADD(second, -") + QString::number(kVigenciaS)
        + QStringLiteral(", GETDATE()) THEN 1 ELSE 0 END AS RECIENTE");
}

// Whether the run of a record read with RECIENTE still runs: on this station its process tells,
// elsewhere its beat. A record without a beat was let go by its process.
bool sigueViva(const Recordset& rs);

QString texto(const Recordset& rs, const char* campo)
{
    return gExtUtil().ValorCampoTexto(rs.field(QString::fromLatin1(campo))).trimmed();
}

bool esAumento(const Recordset& rs)
{
    return texto(rs, "PROCESO").compare(QLatin1String("AUMENTO"), Qt::CaseInsensitive) == 0;
}

// "El aumento de precios iniciado el <fecha>[ sobre <lista>]": how a run's record names it.
QString nombre(const Recordset& rs)
{
    const QDateTime cuando = rs.field(QStringLiteral("INICIO")).toDateTime();
    QString t = esAumento(rs) ? QStringLiteral("El aumento de precios") : QStringLiteral("La aplicacion del borrador de precios");
    t += QStringLiteral(" iniciado el ")
        + (cuando.isValid() ? QLocale().toString(cuando, QStringLiteral("dd/MM/yyyy HH:mm")) : texto(rs, "INICIO"));
    const QString lista = texto(rs, "LISTA");
    if (!lista.isEmpty()) t += QStringLiteral(" sobre ") + lista;
    return t;
}

bool sigueViva(const Recordset& rs)
{
    if (rs.field(QStringLiteral("LATIDO")).isNull()) return false;
    return texto(rs, "PC").compare(ExtSistema().NombreEquipo(), Qt::CaseInsensitive) == 0
        ? InstanciaProceso::Viva(texto(rs, "INSTANCIA"))
        : rs.field(QStringLiteral("RECIENTE")).toInt() == 1;
}

// How a cut run's record tells of itself: what it was, and how far it got.
QString descripcion(const Recordset& rs)
{
    QString t = nombre(rs);
    const QVariant pct = rs.field(QStringLiteral("PORCENTAJE"));
    if (!pct.isNull()) t += QStringLiteral(" (") + QLocale().toString(pct.toDouble(), 'g', 15) + QStringLiteral(" %)");
    t += QStringLiteral(" no termino: alcanzo ") + texto(rs, "ALCANZADOS");
    const QString total = texto(rs, "TOTAL");
    if (!total.isEmpty() && total != QLatin1String("0")) t += QStringLiteral(" de ") + total;
    t += QStringLiteral(" articulos");
    return t;
}

// What a cut run lacks: the articles recorded with it not reached yet, or, for a record without
// them, what its count leaves.
long faltan(const Recordset& rs)
{
    if (rs.field(QStringLiteral("SELECCION")).toLongLong() > 0 && rs.field(QStringLiteral("MARCA")).isNull())
        return long(rs.field(QStringLiteral("FALTAN")).toLongLong());
    return std::max(0L, long(rs.field(QStringLiteral("TOTAL")).toLongLong() - rs.field(QStringLiteral("ALCANZADOS")).toLongLong()));
}

// Whether a cut run can be finished, and the codes it lacks listed: its articles were recorded,
// or it went over a list in code order and recorded how far it got.
bool conAlcance(const Recordset& rs)
{
    return rs.field(QStringLiteral("SELECCION")).toLongLong() > 0 || !rs.field(QStringLiteral("MARCA")).isNull();
}

// A list as a run recorded by its reach names it: its code and its list type.
bool partesMarca(const QString& marca, QString& lista, QString& tipo)
{
    const qsizetype i = marca.indexOf(u'|');
    if (i < 0) return false;
    lista = marca.left(i);
    tipo = marca.mid(i + 1);
    return true;
}

// The columns a cut run's record is read with.
QString columnasCortada()
{
    return QStringLiteral("c.ID, c.PROCESO, c.LISTA, c.PORCENTAJE, c.INICIO, c.PC, c.USUARIO, c.INSTANCIA, c.TOTAL, "
                          "c.ALCANZADOS, c.LATIDO, c.AVISADO, c.MARCA, ")
        + reciente()
        + QStringLiteral(", (SELECT COUNT(*) FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID AND a.ALCANZADO = 0) AS FALTAN, "
                         "(SELECT COUNT(*) FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID) AS SELECCION");
}

// The runs in course over what Clave names, as their records read, in a transaction of the
// caller's (the write lock taken) when a record is to be taken after it: the text of the first
// still running, empty when none is.
QString enCurso(DbProvider& c, const QString& clave)
{
    const RecordsetPtr rs = c.query(
        QStringLiteral("SELECT ID, PROCESO, LISTA, INICIO, PC, USUARIO, INSTANCIA, LATIDO, ") + reciente()
            + QStringLiteral(" FROM AUX_CORRIDAS WITH (UPDLOCK, HOLDLOCK) "
                             "WHERE FIN IS NULL AND LATIDO IS NOT NULL AND (CLAVE = ? OR CLAVE = '*' OR ? = '*') ORDER BY ID"),
        {clave, clave});
    for (; rs && !rs->eof(); rs->moveNext()) {
        if (!sigueViva(*rs)) continue;
        return nombre(*rs) + QStringLiteral(" esta en curso en la estacion ") + texto(*rs, "PC") + QStringLiteral(" (usuario ")
            + texto(*rs, "USUARIO") + QStringLiteral("): no se inicio nada sobre las mismas listas. Espere a que termine y "
                                                     "vuelva a intentarlo.");
    }
    return QString();
}

struct Avisos {
    int alcances = 0;
    bool avisado = false;
};

Avisos& avisos()
{
    static Avisos a;
    return a;
}

} // namespace

CorridaRegistrada::CorridaRegistrada(const QString& Proceso, const QString& Lista, const QVariant& Porcentaje, long Total,
                                     const QString& Clave, const Alcance* Seleccion)
{
    m_total = Total;
    if (Seleccion) m_termina = Seleccion->termina;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return;
    DbProvider& c = *db.gCnn;
    const QString clave = Clave.isEmpty() ? Lista : Clave;
    // The articles of runs that ended (finished, or let go) and whose process was ended before it
    // let them go itself, in a transaction of their own: the write lock is held for them only when
    // there are some.
    if (Seleccion && !c.inTransaction()) {
        try {
            QList<qlonglong> soltadas;
            for (RecordsetPtr rs = c.query(QStringLiteral("SELECT c.ID FROM AUX_CORRIDAS c WHERE (") + kSoltadas
                                           + QStringLiteral(") AND EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = c.ID)"));
                 rs && !rs->eof(); rs->moveNext())
                soltadas << rs->field(QStringLiteral("ID")).toLongLong();
            for (const qlonglong id : std::as_const(soltadas)) borraAlcance(c, id);
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
        }
    }
    // The look for a run in course and the record taken, under the write lock: two stations
    // starting at once never both find the lists free.
    const bool propia = !c.inTransaction();
    // In a transaction of its own the record's articles go a part at a time: the record committed
    // first stands let go (CERRADA) by nobody (SIGUE empty) until its last part, so that every
    // station finds it in course by its beat and none takes it for a cut run, and one its process
    // left while recording is let go by the next run. The cut run it finishes or lets go is
    // closed with its last part.
    bool enPartes = false;
    qlonglong registrada = 0;
    QList<qlonglong> dejadas;
    QElapsedTimer reloj;
    const auto parte = [&] {
        if (reloj.elapsed() < gParteMs) return;
        if (!enPartes) c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET CERRADA = GETDATE() WHERE ID = ?"), {m_id});
        enPartes = true;
        c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = GETDATE() WHERE ID = ?"), {m_id});
        c.commitTransaction();
        c.beginTransaction();
        reloj.start();
    };
    try {
        if (propia) c.beginTransaction();
        reloj.start();
        m_ocupante = enCurso(c, clave);
        m_ocupada = !m_ocupante.isEmpty();
        if (!m_ocupada && Seleccion) {
            // The records their process left while recording their articles, let go.
            for (RecordsetPtr rs = c.query(QStringLiteral("SELECT ID, PC, INSTANCIA, LATIDO, ") + reciente()
                                           + QStringLiteral(" FROM AUX_CORRIDAS WHERE FIN IS NULL AND CERRADA IS NOT NULL AND "
                                                            "SIGUE IS NULL AND LATIDO IS NOT NULL"));
                 rs && !rs->eof(); rs->moveNext())
                if (!sigueViva(*rs)) dejadas << rs->field(QStringLiteral("ID")).toLongLong();
            for (const qlonglong id : std::as_const(dejadas))
                c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = NULL WHERE ID = ?"), {id});
        }
        if (!m_ocupada) {
            const long n = c.execute(
                QStringLiteral("INSERT INTO AUX_CORRIDAS (PROCESO, LISTA, PORCENTAJE, TOTAL, ALCANZADOS, INICIO, PC, USUARIO, "
                               "AVISADO, INSTANCIA, CLAVE, LATIDO, DEFINICION) VALUES (?, ?, ")
                    + (Porcentaje.isNull() || !Porcentaje.isValid() ? QStringLiteral("NULL")
                                                                    : DB_Dll::SQLValue(Porcentaje, QStringLiteral("@")))
                    + QStringLiteral(", ?, 0, ?, ?, ?, 0, ?, ?, GETDATE(), ?)"),
                {Proceso, Lista, qlonglong(Total), ModFechas::FechaServidor(), ExtSistema().NombreEquipo(),
                 ModGlobal::gUsuarioSistema, InstanciaProceso::Clave(), clave,
                 Seleccion && !Seleccion->definicion.isEmpty() ? QVariant(Seleccion->definicion) : QVariant()});
            if (n > 0) m_id = c.lastIdentity().toLongLong();
            registrada = m_id;
            if (m_id != 0 && Seleccion) {
                try {
                    registraAlcance(c, *Seleccion, propia ? std::function<void()>(parte) : std::function<void()>());
                } catch (const ProgramError&) {
                    // Finishing or letting go of a cut run goes whole or not at all; a new run
                    // whose articles cannot be recorded (a server without their table) keeps its
                    // record, as runs did before they were recorded.
                    if (Seleccion->termina != 0 || Seleccion->cierra != 0) throw;
                    m_conAlcance = false;
                    RunIgnoringErrors({[&] { c.execute(QStringLiteral("DELETE FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ?"), {m_id}); }});
                }
            }
            if (enPartes)
                c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET CERRADA = NULL, LATIDO = GETDATE() WHERE ID = ?"), {m_id});
        }
        if (propia) c.commitTransaction();
        enPartes = false;
        // The articles of the cut run it finished or let go, and of those let go: nobody's
        // question any longer.
        if (propia && m_id != 0 && Seleccion) {
            for (const qlonglong otra : {Seleccion->termina, Seleccion->cierra})
                if (otra != 0) dejadas << otra;
        }
        if (propia)
            for (const qlonglong otra : std::as_const(dejadas)) RunIgnoringErrors({[&] { borraAlcance(c, otra); }});
    } catch (const ProgramTerminated&) {
        throw;
    } catch (const ProgramError& e) {
        m_id = 0;
        m_conAlcance = false;
        m_ocupante.clear();
        m_ocupada = false;
        if (propia && c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        // A record committed before its last part is let go: no station takes it for one in course.
        if (enPartes)
            RunIgnoringErrors({[&] { c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = NULL WHERE ID = ?"), {registrada}); }});
        // The database stayed locked by another station: the run may not go on unseen by the
        // others. The operator heard of it, or hears it now.
        if (e.number() == ErrNumber::AlreadyTold) m_ocupada = true;
        else if (e.nativeError() == 1222) {
            m_ocupada = true;
            m_ocupante = e.description();
        }
        // Any other fault: without its record the run goes on as it would have.
    } catch (...) {
        m_id = 0;
        m_conAlcance = false;
        m_ocupante.clear();
        m_ocupada = false;
        if (propia && c.inTransaction()) RunIgnoringErrors({[&] { c.rollbackTransaction(); }});
        if (enPartes)
            RunIgnoringErrors({[&] { c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = NULL WHERE ID = ?"), {registrada}); }});
    }
    // A run that was to finish a cut one goes only with its record: unrecorded, what it reached
    // would stay among what the cut one lacks, to be raised again by the next finish.
    if (m_id == 0 && m_termina != 0 && !m_ocupada) {
        m_ocupada = true;
        m_ocupante = QStringLiteral("No se pudo registrar la corrida que termina la que quedo cortada: no se aumento nada. "
                                    "Vuelva a intentarlo.");
    }
    if (m_id == 0) return;
    m_latido = std::make_unique<QTimer>();
    m_latido->setInterval(kLatidoMs);
    QObject::connect(m_latido.get(), &QTimer::timeout, [this] { late(); });
    m_latido->start();
}

CorridaRegistrada::~CorridaRegistrada()
{
    m_latido.reset();
    // Finished only when what landed of it reached every article: an end short of them (the
    // operator ended it, a batch the database undid) leaves the record unfinished, to be told.
    try {
        escribe(QStringLiteral("LATIDO = NULL, FIN = CASE WHEN TOTAL IS NULL OR TOTAL <= 0 OR ALCANZADOS >= TOTAL THEN ? "
                               "ELSE NULL END"),
                {ModFechas::FechaServidor()});
        // A finished run's articles are no longer anybody's question.
        DB_Dll& db = ModGlobal::gDB();
        if (m_id != 0 && m_conAlcance && db.gCnn && db.gCnn->isOpen()) {
            const RecordsetPtr fin = db.gCnn->query(QStringLiteral("SELECT FIN FROM AUX_CORRIDAS WHERE ID = ?"), {m_id});
            if (fin && !fin->eof() && !fin->field(QStringLiteral("FIN")).isNull()) borraAlcance(*db.gCnn, m_id);
        }
    } catch (...) {
    }
}

// In the transaction that takes the record: the articles the run is to reach, and the cut run it
// finishes or lets go closed, so that no second run takes either.
void CorridaRegistrada::registraAlcance(DbProvider& c, const Alcance& a, const std::function<void()>& parte)
{
    const QString id = QString::number(m_id);
    m_conAlcance = true;
    long total = -1;
    // A cut run recorded by its reach, finished: this run goes on after the last code it
    // committed, unless another run took it over meanwhile.
    if (a.termina != 0) {
        const RecordsetPtr cortada = c.query(
            QStringLiteral("SELECT MARCA, HASTA, FIN, CERRADA FROM AUX_CORRIDAS WHERE ID = ? AND MARCA IS NOT NULL"), {a.termina});
        if (cortada && !cortada->eof()) {
            m_porMarca = true;
            m_nada = !cortada->field(QStringLiteral("FIN")).isNull() || !cortada->field(QStringLiteral("CERRADA")).isNull();
            m_desde = cortada->field(QStringLiteral("HASTA"));
            c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET MARCA = ?, DESDE = ?, HASTA = ? WHERE ID = ?"),
                      {cortada->field(QStringLiteral("MARCA")), m_desde, m_desde, m_id});
        }
    } else if (!a.marca.isEmpty()) {
        m_porMarca = true;
        c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET MARCA = ? WHERE ID = ?"), {a.marca, m_id});
    }
    if (m_porMarca) {
        // Its articles are counted by the run itself, in the selection and past the mark.
        m_total = 0;
    } else if (a.termina != 0) {
        // What the cut run lacks, unless another run took it over meanwhile.
        total = c.execute(QStringLiteral("INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO, ALCANZADO) SELECT ") + id
                              + QStringLiteral(", a.IDARTICULO, 0 FROM AUX_CORRIDAS_ALCANCE a INNER JOIN AUX_CORRIDAS c ON c.ID = "
                                               "a.CORRIDA WHERE a.CORRIDA = ? AND a.ALCANZADO = 0 AND c.FIN IS NULL AND "
                                               "c.CERRADA IS NULL"),
                          {a.termina});
    } else if (!a.consulta.isEmpty()) {
        m_total = c.execute(QStringLiteral("INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO, ALCANZADO) SELECT DISTINCT ") + id
                  + QStringLiteral(", x.IDARTICULO, 0 FROM (") + a.consulta + QStringLiteral(") x WHERE x.IDARTICULO IS NOT NULL"));
    } else if (a.lotes) {
        // A piece at a time: each code once, within the piece as the database compares them (case
        // and trailing blanks left out), and against the pieces before it by the table's key. The
        // embedded database takes a piece's codes as one array, every piece by the same statement.
        m_total = 0;
        auto* nativa = dynamic_cast<SqliteProvider*>(&c);
        QStringList pieza;
        while (a.lotes(pieza)) {
            QVector<QVariantList> filas;
            QSet<QString> vistos;
            for (const QString& codigo : std::as_const(pieza)) {
                if (codigo.trimmed().isEmpty()) continue;
                QString k = codigo;
                while (k.endsWith(u' ')) k.chop(1);
                if (!vistos.contains(k.toCaseFolded())) {
                    vistos.insert(k.toCaseFolded());
                    filas << QVariantList{m_id, codigo, 0};
                }
            }
            pieza.clear();
            if (nativa) {
                QStringList codigos;
                codigos.reserve(filas.size());
                for (const QVariantList& f : std::as_const(filas)) codigos << f.at(1).toString();
                m_total += nativa->executeNative(kAlcanceDeArreglo, {m_id, TextoJson::Arreglo(codigos)});
            } else {
                m_total += SentenciasPorLote::EnTramos(c, filas, 3, [](const QString& marcas) {
                    return QStringLiteral(
                               "INSERT INTO AUX_CORRIDAS_ALCANCE (CORRIDA, IDARTICULO, ALCANZADO) SELECT tv.c, tv.a, tv.z FROM ")
                        + SentenciasPorLote::TablaDeFilas(marcas, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("z")})
                        + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE x WHERE x.CORRIDA = tv.c AND "
                                         "x.IDARTICULO = tv.a)");
                });
            }
            if (parte) parte();
        }
    } else {
        // Each code once, as the database compares them (case and trailing blanks left out).
        QVector<QVariantList> filas;
        QSet<QString> vistos;
        for (const QString& codigo : a.codigos) {
            if (codigo.trimmed().isEmpty()) continue;
            QString k = codigo;
            while (k.endsWith(u' ')) k.chop(1);
            if (!vistos.contains(k.toCaseFolded())) {
                vistos.insert(k.toCaseFolded());
                filas << QVariantList{m_id, codigo, 0};
            }
        }
        m_total = SentenciasPorLote::Inserta(c, QStringLiteral("AUX_CORRIDAS_ALCANCE"),
                                   {QStringLiteral("CORRIDA"), QStringLiteral("IDARTICULO"), QStringLiteral("ALCANZADO")}, filas);
    }
    for (const qlonglong otra : {a.termina, a.cierra}) {
        if (otra == 0) continue;
        c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET CERRADA = GETDATE(), SIGUE = ? WHERE ID = ? AND FIN IS NULL AND "
                                 "CERRADA IS NULL"),
                  {m_id, otra});
        // In parts, its articles go once the last part committed, a piece at a time.
        if (!parte) c.execute(QStringLiteral("DELETE FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ?"), {otra});
    }
    if (total >= 0) {
        c.execute(QStringLiteral("UPDATE AUX_CORRIDAS SET TOTAL = ? WHERE ID = ?"), {qlonglong(total), m_id});
        m_total = total;
    }
}

bool CorridaRegistrada::Relevada() const
{
    DB_Dll& db = ModGlobal::gDB();
    if (m_id == 0 || !db.gCnn || !db.gCnn->isOpen()) return false;
    try {
        const RecordsetPtr rs = db.gCnn->query(QStringLiteral("SELECT CERRADA FROM AUX_CORRIDAS WHERE ID = ?"), {m_id});
        return rs && !rs->eof() && !rs->field(QStringLiteral("CERRADA")).isNull();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        // Unread, the run goes on as it would have: the batch's own statements meet the fault.
        return false;
    }
}

QString CorridaRegistrada::CondicionSeleccion(const QString& Tabla) const
{
    if (m_id == 0 || !m_conAlcance) return QString();
    if (m_porMarca) {
        if (m_nada) return QStringLiteral("1 = 0");
        if (m_desde.isNull() || !m_desde.isValid()) return QString();
        return Tabla + QStringLiteral(".IDARTICULO > ") + DB_Dll::SQLValue(m_desde.toString(), QStringLiteral("'"));
    }
    return QStringLiteral("EXISTS (SELECT 1 FROM AUX_CORRIDAS_ALCANCE tv_alcance WHERE tv_alcance.CORRIDA = ") + QString::number(m_id)
        + QStringLiteral(" AND tv_alcance.IDARTICULO = ") + Tabla + QStringLiteral(".IDARTICULO)");
}

QString CorridaRegistrada::EnCurso(const QString& Clave)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return QString();
    try {
        return enCurso(*db.gCnn, Clave);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        return QString();
    }
}

CorridaRegistrada::AvisoUnico::AvisoUnico()
{
    if (avisos().alcances++ == 0) avisos().avisado = false;
}

CorridaRegistrada::AvisoUnico::~AvisoUnico() { --avisos().alcances; }

void CorridaRegistrada::SetMsPorParte(qint64 Ms) { gParteMs = Ms < 0 ? kParteMs : Ms; }

void CorridaRegistrada::AvisaOcupada(const QString& Texto)
{
    Avisos& a = avisos();
    if (a.alcances > 0 && a.avisado) return;
    a.avisado = true;
    if (Texto.isEmpty()) return;
    MsgBox(Texto, MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
}

// The values go apart: the statement of each kind of write is prepared once for the whole run.
void CorridaRegistrada::escribe(const QString& asignaciones, QVariantList valores)
{
    if (m_id == 0) return;
    valores << qlonglong(m_id);
    try {
        ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("UPDATE AUX_CORRIDAS SET ") + asignaciones
                                                + QStringLiteral(" WHERE ID = ?"),
                                            valores);
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
}

// The beat while the run waits (its operator asked something): never inside a write, which
// beats with its own commit, and never a question of its own.
void CorridaRegistrada::late()
{
    DB_Dll& db = ModGlobal::gDB();
    if (m_id == 0 || !db.gCnn || !db.gCnn->isOpen() || WriteTransactionOpen()) return;
    try {
        db.gCnn->execute(QStringLiteral("UPDATE AUX_CORRIDAS SET LATIDO = GETDATE() WHERE ID = ?"), {qlonglong(m_id)});
    } catch (...) {
    }
}

void CorridaRegistrada::Avanza(const QVariant& Articulo)
{
    Cuenta(Articulo);
    Guarda();
}

// Added to what is stored rather than written over it: a batch undone after its count was
// taken never leaves its articles counted. The batch that reaches the last article ends the
// record with it, so that a run cut right after it still reads finished.
void CorridaRegistrada::Guarda()
{
    const qlonglong n = std::exchange(m_pendientes, 0);
    // The articles reached, marked in the same transaction as the count.
    const QVariantList alcanzados = std::exchange(m_alcanzados, {});
    const auto condiciones = std::exchange(m_condiciones, {});
    if (m_id != 0 && !condiciones.empty()) {
        try {
            for (const auto& [condicion, valores] : condiciones)
                ModGlobal::gDB().gCnn->execute(QStringLiteral("UPDATE AUX_CORRIDAS_ALCANCE SET ALCANZADO = 1 WHERE CORRIDA = ")
                                                   + QString::number(m_id) + QStringLiteral(" AND ") + condicion,
                                               valores);
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
        }
    }
    if (m_id != 0 && !alcanzados.isEmpty()) {
        try {
            QVector<QVariantList> filas;
            filas.reserve(alcanzados.size());
            for (const QVariant& a : alcanzados) filas << QVariantList{a};
            const QString id = QString::number(m_id);
            SentenciasPorLote::EnTramos(*ModGlobal::gDB().gCnn, filas, 1, [&](const QString& marcas) {
                return QStringLiteral("UPDATE AUX_CORRIDAS_ALCANCE SET ALCANZADO = 1 WHERE CORRIDA = ") + id
                    + QStringLiteral(" AND IDARTICULO IN (") + marcas + QStringLiteral(")");
            });
        } catch (const ProgramTerminated&) {
            throw;
        } catch (...) {
        }
    }
    // A run recorded by its reach: the last code its batch reached, and the batch.
    if (m_porMarca) {
        const QVariant hasta = std::exchange(m_hasta, QVariant());
        escribe(QStringLiteral("ALCANZADOS = ALCANZADOS + ?, HASTA = COALESCE(?, HASTA), LOTES = COALESCE(LOTES, 0) + 1, "
                               "LATIDO = GETDATE(), FIN = CASE WHEN FIN IS NULL AND TOTAL > 0 AND ALCANZADOS + ? >= TOTAL THEN "
                               "GETDATE() ELSE FIN END"),
                {n, hasta.isNull() ? QVariant() : QVariant(hasta.toString()), n});
        return;
    }
    escribe(QStringLiteral("ALCANZADOS = ALCANZADOS + ?, LATIDO = GETDATE(), FIN = CASE WHEN FIN IS NULL AND TOTAL > 0 AND "
                           "ALCANZADOS + ? >= TOTAL THEN GETDATE() ELSE FIN END"),
            {n, n});
}

void CorridaRegistrada::SetTotal(long Total)
{
    m_total = Total;
    escribe(QStringLiteral("TOTAL = ") + QString::number(Total));
}

std::vector<CorridaRegistrada::Inconclusa> CorridaRegistrada::InconclusasDetalle()
{
    std::vector<Inconclusa> r;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return r;
    const QString aqui = ExtSistema().NombreEquipo();
    try {
        const RecordsetPtr rs = db.gCnn->query(
            QStringLiteral("SELECT ") + columnasCortada()
                + QStringLiteral(" FROM AUX_CORRIDAS c WHERE c.FIN IS NULL AND c.CERRADA IS NULL AND NOT (COALESCE(c.PC, '') = ? AND "
                                 "COALESCE(c.AVISADO, 0) = 1) AND NOT EXISTS (SELECT 1 FROM AUX_CORRIDAS_AVISOS v WHERE v.CORRIDA "
                                 "= c.ID AND v.PC = ?) ORDER BY c.ID"),
            {aqui, aqui});
        for (; rs && !rs->eof(); rs->moveNext()) {
            // A run another window of this process, another process of this station, or another
            // station still has in course has not ended yet; one its process let go of short of its
            // end has.
            if (sigueViva(*rs)) continue;
            Inconclusa i;
            i.id = rs->field(QStringLiteral("ID")).toLongLong();
            i.faltan = faltan(*rs);
            i.conCodigos = conAlcance(*rs) && i.faltan > 0;
            // A run cut before it counted or recorded its articles knows nothing of what it lacks:
            // it says so instead of a count of none.
            const bool sinCuenta = !conAlcance(*rs) && rs->field(QStringLiteral("TOTAL")).toLongLong() <= 0;
            i.texto = descripcion(*rs)
                + (sinCuenta ? QStringLiteral("; se corto antes de contar los articulos que debia alcanzar")
                             : QStringLiteral("; le faltan ") + QString::number(i.faltan) + QStringLiteral(" articulos"))
                + (texto(*rs, "LISTA").isEmpty() && !esAumento(*rs) ? QStringLiteral(" (todas las listas del borrador)") : QString())
                + QStringLiteral(" (estacion ") + texto(*rs, "PC") + QStringLiteral(", usuario ") + texto(*rs, "USUARIO")
                + QStringLiteral("). Vuelva a iniciarlo con los mismos valores para terminarlo solo en los que faltan, o revise "
                                 "sus precios.");
            r.push_back(i);
        }
        if (!r.empty()) {
            // Told here once; the run's own station keeps its flag too.
            QVector<QVariantList> filas;
            QStringList ids;
            for (const Inconclusa& i : r) {
                filas << QVariantList{i.id, aqui};
                ids << QString::number(i.id);
            }
            const bool propia = !db.gCnn->inTransaction();
            if (propia) db.gCnn->beginTransaction();
            try {
                SentenciasPorLote::Inserta(*db.gCnn, QStringLiteral("AUX_CORRIDAS_AVISOS"), {QStringLiteral("CORRIDA"), QStringLiteral("PC")},
                                           filas);
                db.gCnn->execute(QStringLiteral("UPDATE AUX_CORRIDAS SET AVISADO = 1 WHERE PC = ? AND ID IN (") + ids.join(QLatin1Char(','))
                                     + QStringLiteral(")"),
                                 {aqui});
                if (propia) db.gCnn->commitTransaction();
            } catch (...) {
                if (propia && db.gCnn->inTransaction()) RunIgnoringErrors({[&] { db.gCnn->rollbackTransaction(); }});
                throw;
            }
        }
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    return r;
}

QStringList CorridaRegistrada::Inconclusas()
{
    QStringList textos;
    for (const Inconclusa& i : InconclusasDetalle()) textos << i.texto;
    return textos;
}

QStringList CorridaRegistrada::Faltantes(qlonglong Id, bool ComoGuardados)
{
    QStringList codigos;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return codigos;
    try {
        // A run recorded by its reach lacks its list's rows past the last code it committed.
        const RecordsetPtr marca = db.gCnn->query(QStringLiteral("SELECT MARCA, HASTA FROM AUX_CORRIDAS WHERE ID = ? AND MARCA IS NOT NULL"),
                                                  {Id});
        QString lista, tipo;
        if (marca && !marca->eof() && partesMarca(marca->field(QStringLiteral("MARCA")).toString(), lista, tipo)) {
            const QVariant hasta = marca->field(QStringLiteral("HASTA"));
            QVariantList valores{lista, tipo};
            QString sql = QStringLiteral("SELECT IDARTICULO FROM V_MA_PRECIOS WHERE IDLISTA = ? AND TIPOLISTA = ?");
            if (!hasta.isNull()) {
                sql += QStringLiteral(" AND IDARTICULO > ?");
                valores << hasta.toString();
            }
            for (RecordsetPtr rs = db.gCnn->query(sql + QStringLiteral(" ORDER BY IDARTICULO"), valores); rs && !rs->eof(); rs->moveNext())
                codigos << (ComoGuardados ? rs->field(QStringLiteral("IDARTICULO")).toString()
                                          : rs->field(QStringLiteral("IDARTICULO")).toString().trimmed());
            return codigos;
        }
        for (RecordsetPtr rs = db.gCnn->query(QStringLiteral("SELECT IDARTICULO FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ? AND "
                                                              "ALCANZADO = 0 ORDER BY IDARTICULO"),
                                               {Id});
             rs && !rs->eof(); rs->moveNext())
            codigos << (ComoGuardados ? rs->field(QStringLiteral("IDARTICULO")).toString()
                                      : rs->field(QStringLiteral("IDARTICULO")).toString().trimmed());
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    return codigos;
}

QStringList CorridaRegistrada::FaltantesDesde(qlonglong Id, const QString& Desde, int Cuantos)
{
    QStringList codigos;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen() || Cuantos <= 0) return codigos;
    try {
        const QString sql = QStringLiteral("SELECT TOP ") + QString::number(Cuantos)
            + QStringLiteral(" IDARTICULO FROM AUX_CORRIDAS_ALCANCE WHERE CORRIDA = ? AND ALCANZADO = 0")
            + (Desde.isNull() ? QString() : QStringLiteral(" AND IDARTICULO > ?")) + QStringLiteral(" ORDER BY IDARTICULO");
        for (RecordsetPtr rs = db.gCnn->query(sql, Desde.isNull() ? QVariantList{Id} : QVariantList{Id, Desde}); rs && !rs->eof();
             rs->moveNext())
            codigos << rs->field(QStringLiteral("IDARTICULO")).toString();
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    return codigos;
}

void CorridaRegistrada::AvisaInconclusas()
{
    for (const Inconclusa& i : InconclusasDetalle()) {
        if (!i.conCodigos) {
            MsgBox(i.texto, MsgBoxStyle::Exclamation, QStringLiteral("Aviso al operador"));
            continue;
        }
        // The codes it lacks, on request.
        if (MsgBox(i.texto + QStringLiteral("\r\n\r\n¿Desea ver los codigos de los articulos que faltan?"),
                   MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2, QStringLiteral("Aviso al operador"))
            == MsgBoxResult::Yes)
            Operator().msgBoxLista(QString::number(i.faltan) + QStringLiteral(" articulos que faltan:"), Faltantes(i.id),
                                   MsgBoxStyle::OKOnly | MsgBoxStyle::Information, QStringLiteral("Articulos que faltan"));
    }
}

CorridaRegistrada::Cortada CorridaRegistrada::BuscaCortada(const QString& Definicion)
{
    Cortada r;
    DB_Dll& db = ModGlobal::gDB();
    if (Definicion.isEmpty() || !db.gCnn || !db.gCnn->isOpen()) return r;
    try {
        for (RecordsetPtr rs = db.gCnn->query(QStringLiteral("SELECT ") + columnasCortada()
                                                  + QStringLiteral(" FROM AUX_CORRIDAS c WHERE c.FIN IS NULL AND c.CERRADA IS NULL "
                                                                   "AND c.DEFINICION = ? ORDER BY c.ID DESC"),
                                              {Definicion});
             rs && !rs->eof(); rs->moveNext()) {
            // Only a run whose articles were recorded can be finished; one in course is not cut.
            if (sigueViva(*rs) || !conAlcance(*rs)) continue;
            r.id = rs->field(QStringLiteral("ID")).toLongLong();
            r.proceso = texto(*rs, "PROCESO");
            r.faltan = faltan(*rs);
            r.texto = descripcion(*rs);
            break;
        }
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
        r = Cortada();
    }
    return r;
}

long CorridaRegistrada::Repetidos(qlonglong Cortada, const QString& Consulta, const QStringList& Codigos)
{
    DB_Dll& db = ModGlobal::gDB();
    if (!db.gCnn || !db.gCnn->isOpen()) return 0;
    long n = 0;
    try {
        // A run recorded by its reach reached the codes past where it began, up to its mark.
        const RecordsetPtr marca =
            db.gCnn->query(QStringLiteral("SELECT DESDE, HASTA FROM AUX_CORRIDAS WHERE ID = ? AND MARCA IS NOT NULL"), {Cortada});
        if (marca && !marca->eof()) {
            const QVariant desde = marca->field(QStringLiteral("DESDE")), hasta = marca->field(QStringLiteral("HASTA"));
            if (hasta.isNull() || Consulta.isEmpty()) return 0;
            QVariantList valores{hasta.toString()};
            QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM (") + Consulta + QStringLiteral(") x WHERE x.IDARTICULO <= ?");
            if (!desde.isNull()) {
                sql += QStringLiteral(" AND x.IDARTICULO > ?");
                valores << desde.toString();
            }
            const RecordsetPtr rs = db.gCnn->query(sql, valores);
            return rs && !rs->eof() ? long(rs->field(QStringLiteral("N")).toLongLong()) : 0;
        }
        if (!Consulta.isEmpty()) {
            const RecordsetPtr rs = db.gCnn->query(
                QStringLiteral("SELECT COUNT(*) AS N FROM AUX_CORRIDAS_ALCANCE a WHERE a.CORRIDA = ? AND a.ALCANZADO = 1 AND "
                               "a.IDARTICULO IN (SELECT x.IDARTICULO FROM (")
                    + Consulta + QStringLiteral(") x)"),
                {Cortada});
            if (rs && !rs->eof()) n = long(rs->field(QStringLiteral("N")).toLongLong());
        } else if (!Codigos.isEmpty()) {
            for (const RecordsetPtr& rs : SentenciasPorLote::Lee(*db.gCnn,
                                                                 QStringLiteral("SELECT COUNT(*) AS N FROM AUX_CORRIDAS_ALCANCE WHERE "
                                                                                "CORRIDA = ? AND ALCANZADO = 1 AND IDARTICULO IN "
                                                                                "(%VALORES%)"),
                                                                 Codigos, {Cortada}))
                if (rs && !rs->eof()) n += long(rs->field(QStringLiteral("N")).toLongLong());
        }
    } catch (const ProgramTerminated&) {
        throw;
    } catch (...) {
    }
    return n;
}

CorridaRegistrada::Reanudacion CorridaRegistrada::Pregunta(const QString& Definicion, const std::function<long(qlonglong)>& repetidos)
{
    Reanudacion r;
    const Cortada c = BuscaCortada(Definicion);
    if (c.id == 0) return r;
    const bool aumento = c.proceso.compare(QLatin1String("AUMENTO"), Qt::CaseInsensitive) == 0;
    const long dos = repetidos ? repetidos(c.id) : 0;
    const QString texto = c.texto + QStringLiteral(".\r\n\r\n¿Desea terminarlo? \r\n  Si: se aplica solo a los ")
        + QString::number(c.faltan) + QStringLiteral(" articulos que le faltan.\r\n  No: se inicia de nuevo, y ")
        + QString::number(dos)
        + (aumento ? QStringLiteral(" articulos que ya alcanzo se aumentarian por segunda vez.")
                   : QStringLiteral(" articulos que ya alcanzo se aplicarian por segunda vez."))
        + QStringLiteral("\r\n  Cancelar: no se hace nada.");
    switch (MsgBox(texto, MsgBoxStyle::YesNoCancel | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton1,
                   QStringLiteral("Proceso sin terminar"))) {
    case MsgBoxResult::Yes: r.termina = c.id; break;
    case MsgBoxResult::No: r.cierra = c.id; break;
    default: r.cancelada = true; break;
    }
    return r;
}
