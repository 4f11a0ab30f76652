-- Configuration store, error rows, voucher-action audit, points of sale and cash boxes.
-- Text columns compare as the server's default collation does (case ignored, trailing blanks
-- ignored by the provider); widths as on the server.

-- Settings of every program of the suite, one row per key. The statistics database
-- (KX_ESTADISTICAS) holds a table of the same shape.
CREATE TABLE IF NOT EXISTS TA_CONFIGURACION (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    GRUPO            VARCHAR(50) COLLATE NOCASE,
    CLAVE            VARCHAR(100) COLLATE NOCASE NOT NULL,
    VALOR            TEXT COLLATE NOCASE,
    VALORAUX         TEXT COLLATE NOCASE,
    PoliticaNegocio  BIT DEFAULT 0,
    DESCRIPCION      VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE);

-- Statements that failed in a save or a replication.
CREATE TABLE IF NOT EXISTS AUX_ERR (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso      VARCHAR(100) COLLATE NOCASE,
    Fecha        DATETIME,
    Error        INTEGER,
    Descripcion  VARCHAR(255) COLLATE NOCASE,
    sql          TEXT COLLATE NOCASE,
    PC           VARCHAR(50) COLLATE NOCASE,
    Usuario      VARCHAR(50) COLLATE NOCASE
);
-- The pending marks of a replication target, looked up before each replication reaches it.
CREATE INDEX IF NOT EXISTS IX_AUX_ERR_ERROR_PROCESO ON AUX_ERR (Error, Proceso);

-- What was done to a voucher, and by whom (also failed logins).
CREATE TABLE IF NOT EXISTS V_MV_CPTEACCIONES (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    TC             VARCHAR(4) COLLATE NOCASE,
    IdComprobante  VARCHAR(20) COLLATE NOCASE,
    IdComplemento  INTEGER DEFAULT 0,
    Tipo_accion    VARCHAR(2) COLLATE NOCASE,
    FECHAHORA      DATETIME,
    Usuario        VARCHAR(50) COLLATE NOCASE,
    PC             VARCHAR(50) COLLATE NOCASE,
    SYSTEMUSER     VARCHAR(255) COLLATE NOCASE,
    Proceso        VARCHAR(255) COLLATE NOCASE,
    ProcesoLote    VARCHAR(100) COLLATE NOCASE,
    Cuenta         VARCHAR(15) COLLATE NOCASE
);

-- Point-of-sale terminals and remote databases (one row each), with the connection test's
-- outcome and the work pending for each program that could not reach it.
CREATE TABLE IF NOT EXISTS V_TA_TPV (
    CODIGO               VARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion          VARCHAR(50) COLLATE NOCASE,
    Server               VARCHAR(100) COLLATE NOCASE,
    Dbname               VARCHAR(100) COLLATE NOCASE,
    Usuario              VARCHAR(50) COLLATE NOCASE,
    Password             VARCHAR(50) COLLATE NOCASE,
    Puerto               VARCHAR(10) COLLATE NOCASE,
    INTERNET             INTEGER DEFAULT 0,
    BAJA                 INTEGER DEFAULT 0,
    Sucursal             VARCHAR(4) COLLATE NOCASE,
    UNegocio             VARCHAR(4) COLLATE NOCASE,
    OL_ExceptoArticulos  BIT DEFAULT 0,
    OL_ExceptoPrecios    BIT DEFAULT 0,
    OL_ExceptoCuentas    BIT DEFAULT 0,
    OL_ExceptoTablas     BIT DEFAULT 0,
    CONECTADO            INTEGER DEFAULT 0,
    ULTIMA_DETECCION     DATETIME,
    PEND_CLIENTES        INTEGER DEFAULT 0,
    PEND_PROVEEDORES     INTEGER DEFAULT 0,
    PEND_TABLAS          INTEGER DEFAULT 0,
    PEND_ARTICULOS       INTEGER DEFAULT 0,
    PEND_PRECIOS         INTEGER DEFAULT 0
);

-- Cash boxes.
CREATE TABLE IF NOT EXISTS V_TA_Cajas (
    IdCajas      VARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion  VARCHAR(50) COLLATE NOCASE,
    UNegocio     VARCHAR(4) COLLATE NOCASE
);
