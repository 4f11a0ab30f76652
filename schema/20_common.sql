-- Tables of the shared business rules: price-list headers and rows, exchange rates, business
-- units, supplier accounts, payment-means accounts and their users, import dispatches, and the
-- article columns those rules read.
-- Text columns compare as the server's default collation does (case ignored, trailing blanks
-- ignored by the provider); widths as on the server; money REAL; dates TEXT in ISO form.

-- Price-list headers: "V" sale lists, "C" purchase (supplier cost) lists; lists may be grouped.
CREATE TABLE IF NOT EXISTS V_MA_PRECIOSCAB (
    IDLISTA    VARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    NOMBRE     VARCHAR(50) COLLATE NOCASE,
    TIPOLISTA  VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'V',
    GRUPO      VARCHAR(50) COLLATE NOCASE
);

-- One row per article and list: the eight price classes, the quantity offers (CantidadOf2 with
-- PRECIO9, CantidadOf3 with PRECIO10), the cost and, in purchase lists, the supplier's data.
CREATE TABLE IF NOT EXISTS V_MA_PRECIOS (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    IDLISTA              VARCHAR(4) COLLATE NOCASE NOT NULL,
    NOMBRE               VARCHAR(50) COLLATE NOCASE,
    IDARTICULO           VARCHAR(25) COLLATE NOCASE NOT NULL,
    CONIVA               INTEGER DEFAULT 0,
    TIPOLISTA            VARCHAR(1) COLLATE NOCASE NOT NULL DEFAULT 'V',
    COSTO                REAL DEFAULT 0,
    PRECIO1              REAL DEFAULT 0,
    PRECIO2              REAL DEFAULT 0,
    PRECIO3              REAL DEFAULT 0,
    PRECIO4              REAL DEFAULT 0,
    PRECIO5              REAL DEFAULT 0,
    PRECIO6              REAL DEFAULT 0,
    PRECIO7              REAL DEFAULT 0,
    PRECIO8              REAL DEFAULT 0,
    PRECIO9              REAL DEFAULT 0,
    PRECIO10             REAL DEFAULT 0,
    CantidadOf2          REAL DEFAULT 0,
    CantidadOf3          REAL DEFAULT 0,
    UTILIDAD             REAL DEFAULT 0,
    FHOFERTADESDE        DATETIME,
    FHOFERTAHASTA        DATETIME,
    IDMONEDA             VARCHAR(4) COLLATE NOCASE,
    CUENTAPROVEEDOR      VARCHAR(15) COLLATE NOCASE,
    IDARTICULOPROVEEDOR  VARCHAR(25) COLLATE NOCASE,
    DESDETRIGGER         INTEGER DEFAULT 0,
    USUARIO              VARCHAR(50) COLLATE NOCASE,
    idcompulsa           INTEGER,
    idInsert             INTEGER,
    FECHACARGA           DATETIME
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_V_MA_PRECIOS_LISTA_ARTICULO ON V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO);
CREATE INDEX IF NOT EXISTS IX_V_MA_PRECIOS_ARTICULO ON V_MA_PRECIOS (IDARTICULO);

-- Articles: only the columns the shared rules read (key, numeric id, description, cost, default
-- size). The article schema extends this table with its own columns (ALTER TABLE ... ADD COLUMN
-- in a later file): a second CREATE TABLE of it would be skipped.
-- Numeric codes are stored right-aligned in 25 characters (leading blanks).
CREATE TABLE IF NOT EXISTS V_MA_ARTICULOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    IDARTICULO    VARCHAR(25) COLLATE NOCASE NOT NULL UNIQUE,
    DESCRIPCION   VARCHAR(100) COLLATE NOCASE,
    COSTO         REAL DEFAULT 0,
    TalleDefault  VARCHAR(50) COLLATE NOCASE,
    DESDETRIGGER  INTEGER DEFAULT 0,
    USUARIO       VARCHAR(50) COLLATE NOCASE
);

-- Supplier accounts: only the columns the shared rules read (the supplier lookups extend it).
CREATE TABLE IF NOT EXISTS VT_PROVEEDORES (
    Codigo        VARCHAR(15) COLLATE NOCASE PRIMARY KEY,
    razon_social  VARCHAR(100) COLLATE NOCASE,
    idLista       VARCHAR(4) COLLATE NOCASE
);

-- Exchange rates of the five currencies at a moment (filled by another program of the suite).
CREATE TABLE IF NOT EXISTS ta_Cotizacion (
    fecha_hora  DATETIME PRIMARY KEY,
    Moneda1     REAL,
    Moneda2     REAL,
    moneda3     REAL,
    moneda4     REAL,
    moneda5     REAL
);

-- Business units with their own legal data.
CREATE TABLE IF NOT EXISTS v_ta_unidadNegocio (
    codigo        VARCHAR(4) COLLATE NOCASE PRIMARY KEY,
    Descripcion   VARCHAR(50) COLLATE NOCASE,
    razon_social  VARCHAR(100) COLLATE NOCASE,
    Cuit          VARCHAR(20) COLLATE NOCASE,
    PDV           VARCHAR(5) COLLATE NOCASE
);

-- Accounts (the plan of accounts; payment means carry MedioDePago).
CREATE TABLE IF NOT EXISTS MA_CUENTAS (
    CODIGO          VARCHAR(15) COLLATE NOCASE PRIMARY KEY,
    CODIGOOPCIONAL  VARCHAR(15) COLLATE NOCASE,
    DESCRIPCION     VARCHAR(100) COLLATE NOCASE,
    MedioDePago     VARCHAR(20) COLLATE NOCASE
);

-- Accounts allowed to a user; a user without rows may use every account.
CREATE TABLE IF NOT EXISTS MA_CUENTAS_USUARIOS (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    GrupoUser  VARCHAR(50) COLLATE NOCASE NOT NULL,
    Cuenta     VARCHAR(15) COLLATE NOCASE NOT NULL
);

-- Import dispatches, found by batch number.
CREATE TABLE IF NOT EXISTS stk_despachos (
    NroLote        VARCHAR(50) COLLATE NOCASE PRIMARY KEY,
    ControladoPor  VARCHAR(50) COLLATE NOCASE,
    Descripcion    VARCHAR(100) COLLATE NOCASE,
    IdOrigen       VARCHAR(20) COLLATE NOCASE
);
