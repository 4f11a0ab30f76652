#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "DbProvider.h"
#include "ProgramError.h"
#include "Recordset.h"

class ExtUtil;
class frmReconectar;

// What the login form asks when the connection parameters are requested, and what it gives back.
struct ParametrosAcceso {
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0; // the platform list's entry (Plataforma)
    // The platform list's entries, in order.
    enum Plataforma { SqlServer = 0, Oracle = 1, BaseLocal = 2 };
};

// The database access class: every window reaches the database through one of its instances
// (ModGlobal::gDB() and the statistics and central connections).
//
// Statements are the program's T-SQL. The provider behind gCnn translates them where the target
// is SQLite. Connection errors never reach the caller as exceptions: the open reports through
// gOpenFlag, statements through UltimoError / FalloUltimaSentencia and the records affected.
class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- public variables --------------------------------------------------------------------
    bool gOpenFlag = false;        // True while the last open or reopen succeeded
    bool SinMensajes = false;      // errors returned quietly: no question, no error box
    QVariant gIgnoraPassWord;      // Access password: use gUserPassWord instead of asking (Null = False)
    DbProviderPtr gCnn;            // the connection
    QString gProveedor;            // provider name; empty becomes "SQLOLEDB" on open
    QString gServidor;             // server; "#SQLITE" = the embedded database, other "#" = Oracle
    QString gDBName;               // database (SQLite and Access: the file path; Oracle: data source)
    QString gUsuario;              // login user
    bool gEsAdmin = false;         // the application user is an administrator (synonym rewrite)
    QString gUserPassWord;         // login password
    QString gConnString;           // the connection string last used
    QString gExtended;             // appended to a built SQL Server or Access connection string
    QString gLogErr;               // error-log path of TratamientoErrores (empty: program folder)

    // Outcome of the last EjecutaConsultaSQL / EjecutaConsultaRSQL / AbrirRecordset: a statement
    // that failed is reported here even when its provider message was cleared (truncation 8152),
    // and its records affected are -1. UltimoError.number() is 0 after a success.
    bool FalloUltimaSentencia = false;
    ProgramError UltimoError;
    // Why the last open that showed nothing (OpenServerADODB without messages) failed; number 0
    // after one that opened.
    ProgramError FalloApertura;

    // ---- provider names ----------------------------------------------------------------------
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }

    // ---- connection and reconnection -----------------------------------------------------------
    // lCursor is kept for the callers (always 3, client cursors: the only kind there is here).
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3, const QString& ConnString = QString(),
                         bool ValidaAdmin = false, bool MuestraError = false);
    void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QStringLiteral("User ID"),
                        const QString& CadenaPWD = QStringLiteral("Password"));
    bool AsegurarConexion();
    bool ReintentaConectar();

    // Puts an already open provider behind this instance (tests, and components handed a
    // connection); connString is what a reopen will use.
    void AsignarConexion(DbProviderPtr provider, const QString& connString = QString());
    // The file of another database reached by name (statistics, central, point of sale, group)
    // when this instance is on SQLite: name + ".db" beside this instance's database file.
    QString RutaBaseHermana(const QString& nombre) const;
    // True when gServidor selects the embedded database.
    bool EsSqlite() const;

    // ---- statements, recordsets and synonyms ---------------------------------------------------
    // LockType other than 1 opens the recordset editable. On failure LRCS is an empty, closed
    // recordset (never null).
    void AbrirRecordset(QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva = nullptr,
                        int CursorType = 0, int LockType = 1, long Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, RecordsetPtr& LRCS, DbProviderPtr Conexionactiva = nullptr,
                        int CursorType = 0, int LockType = 1, long Options = -1, bool ConvOracle = true);
    // With the statement's values apart: each "?" stands for the next of Valores (DbProvider).
    void AbrirRecordset(const QString& SentenciaSQL, const QVariantList& Valores, RecordsetPtr& LRCS,
                        DbProviderPtr Conexionactiva = nullptr, int CursorType = 0, int LockType = 1, long Options = -1,
                        bool ConvOracle = true);
    // Read-only, with the rows handed to Lector as they are read (DbProvider::queryInto): LRCS
    // gets the result's columns and no rows. A statement tried again starts the reader over.
    void AbrirRecordset(const QString& SentenciaSQL, LectorFilas& Lector, RecordsetPtr& LRCS,
                        DbProviderPtr Conexionactiva = nullptr, bool ConvOracle = true);

    // RecordsAffected is -1 when the statement failed. With LRCS given, it receives the recordset
    // of the statement's last SELECT (RecordsAffected is then 0).
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS = nullptr);
    // Short form: returns the records affected, -1 when the statement failed.
    long EjecutaConsultaSQL(const QString& SentenciaSQL);
    long EjecutaConsultaSQL(const QString& SentenciaSQL, const QVariantList& Valores);
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS = nullptr);
    long EjecutaConsultaRSQL(const QString& SentenciaSQL);
    // The text EjecutaConsultaSQL hands the connection for SentenciaSQL (the administrator's
    // prefix or the synonyms resolved), for a caller that sends it with other statements in one
    // request; no value where the statement does not go as one text (an Oracle script is split).
    std::optional<QString> TextoComoSeEnvia(const QString& SentenciaSQL) const;

    QString SS_TSinonimos(const QString& sql) const;

    // ---- Oracle dialect --------------------------------------------------------------------------
    QString ORACLE_Dicc(const QString& valor) const;

    // ---- lookups, literals and schema helpers ----------------------------------------------------
    // Tipodato: 8 text, 7 date, 3/4/5 number, anything else a ready SQL value ("'" counts as 8 in
    // DatosTabla). TipoBloqueo: lock type of the caller's recordset (not 1: editable).
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                       RecordsetPtr* LRCS = nullptr, const QVariant& Tipodato = QVariant(),
                       const QString& Condicion = QString(), bool SoloLectura = false, int TipoBloqueo = 1);
    // The same with the condition's values apart ("?" marks, DbProvider).
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo, RecordsetPtr* LRCS,
                       const QVariant& Tipodato, const QString& Condicion, const QVariantList& Valores,
                       bool SoloLectura = false, int TipoBloqueo = 1);
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                         RecordsetPtr* LRCS = nullptr, const QVariant& Tipodato = QVariant(),
                         const QString& Condicion = QString(), bool SoloLectura = false, int TipoBloqueo = 1);
    // Text of CampoDevuelto of the first match; "" when none; an invalid QVariant (Empty) when the
    // connection is closed.
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo, const QVariant& Tipodato = QVariant(),
                        const QString& Condicion = QString(), bool UsaTrim = false, bool IgnoraError = false);
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         const QString& Condicion = QString());
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         const QString& Condicion = QString());
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                               const QString& Condicion = QString());

    // The one quoting routine: "@" number with "." (Null 0), "'" text/date literal with inner
    // apostrophes doubled (Null NULL); dates become 'yyyy-mm-ddThh:mm:ss'.
    static QString SQLValue(const QVariant& valor, const QString& Tipo);
    static QString SQLValue2(const QVariant& valor, const QString& Tipo) { return SQLValue(valor, Tipo); }

    static bool adodate(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);

    void CierraRecordset(RecordsetPtr& LrcsTemp);

    // Kept for the callers; they do nothing.
    void QConsulta(const QString& TB, const QString& Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay, const QString& SQLWHERE);
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const QString& CampoDevuelto2, const QString& CampoDevuelto3);

    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = QVariant());
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                    const QVariant& ValorDefault = QVariant());

    static QString stSTF(QString& rsName, int rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);

    // ---- error treatment -------------------------------------------------------------------------
    QString ArchivoErrores() const { return gLogErr; }
    void ArchivoErrores(const QString& ruta) { gLogErr = ruta; }
    // Shows the error (Botones: message-box style, 18 = abort/retry/ignore, critical), appends the
    // KXERR.LOG line and returns the answer; 0 with SinMensajes or error number 0.
    int TratamientoErrores(const ProgramError& CodErr, int Botones = 18, const QString& Rutina = QString());

    // A connection string fit to show or log: the password items masked.
    static QString OcultaClave(const QString& connString);

    // ---- hooks ---------------------------------------------------------------------------------------
    // The login form used when the parameters are asked (installed by the login form's module);
    // returns True when the operator accepted. Without one, the parameters count as not accepted.
    using PideParametrosHook = std::function<bool(ParametrosAcceso&)>;
    static PideParametrosHook SetPideParametrosHook(PideParametrosHook hook);
    // The pause between reconnection attempts (500 ms); tests replace it, and may press the
    // window's buttons from it.
    using EsperaReconexion = std::function<void(frmReconectar* ventana, int milisegundos)>;
    static EsperaReconexion SetEsperaReconexion(EsperaReconexion espera);

private:
    struct Paso;
    enum class Desenlace { Hecho, Seguir, Salir };
    void esperaTurno();
    // Whether this is the main connection and it holds a write transaction: a failure met then is
    // thrown to the write's own treatment, never asked about with the transaction open.
    bool escribiendo() const;

    // Whether the connection string names Oracle, worked out again only when the string changes:
    // every statement asks it, and a case-blind search of the whole string each time costs more
    // than many a statement itself.
    bool conexionOracle() const;
    QString conSinonimos(const QString& sql) const;
    mutable QString m_oracleDe;
    mutable bool m_oracle = false;

    void construyeCadenaServidor();
    bool pideParametros();
    void verificaValoresConexion() const;
    void abreConexion(const QString& cadena);
    // The provider opened with the text; for the main connection on the windows' thread, on a
    // thread of its own while the windows go on being drawn.
    DbProviderPtr abreProveedor(const QString& cadena);
    bool reintentoConsulta(const ProgramError& e, int& reintentos, bool esDatosTabla, Desenlace& desenlace);
    Desenlace pasoConsulta(const std::function<void()>& paso, int& reintentos, bool esDatosTabla);
    bool preguntaReconectarOCerrar();
    int PreguntaConexionPerdida(const ProgramError& e, int& contador, const QString& rutina);
    bool ReconectarConProgreso(int intentos, const QString& rutina);
    bool esConexionPerdida(const ProgramError& e) const;
    // The error treatments' road for a main connection that is gone (TreatLostConnection).
    bool perdioPrincipal(const ProgramError& e) const;
    int trataConexionPerdida(const ProgramError& e, int botones, const QString& rutina);
    void EjecutaScript(QString& script, long& total);
    static QString BlanqueaSentencia(const QString& sentencia);
    RecordsetPtr abreDirecto(const QString& sql, bool editable, DbProviderPtr conexion = nullptr,
                             const QVariantList* valores = nullptr, LectorFilas* lector = nullptr);
    bool existeEnTablaComun(bool st, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            RecordsetPtr* LRCS, const QVariant& Tipodato, const QString& Condicion, bool SoloLectura,
                            int TipoBloqueo, const QVariantList* valores = nullptr);
    void abrirRecordset(QString& SentenciaSQL, const QVariantList* valores, RecordsetPtr& LRCS,
                        DbProviderPtr Conexionactiva, int LockType, bool ConvOracle, LectorFilas* lector = nullptr);
    QVariant buscaAgregado(const QString& sql);
    void ejecutaSQLComun(QString& SentenciaSQL, long& RecordsAffected, RecordsetPtr* LRCS, bool variante,
                         const QVariantList* valores = nullptr);

    ExtUtil& util();
    std::unique_ptr<ExtUtil> m_util; // the instance's own helper, for the connection's error treatment
    int m_reabrirAbrirRecordset = 0; // silent reopens of AbrirRecordset that failed since its last success
    int m_reabrirAsegurar = 0;       // the same for AsegurarConexion
    int m_reabrirTratamiento = 0;    // the same for the error treatments
    bool m_preguntaEnPantalla = false;
    QString m_cadenaAbierta;         // the string the connection was last opened with
    // The main connection's open under way on its thread, and its text: an open asked for while
    // the windows are served meanwhile takes the same one.
    std::shared_future<DbProviderPtr> m_apertura;
    QString m_aperturaCadena;
};
