-- The tables this program adds to the suite's database, for a server database (SQL Server); the
-- embedded database gets the same tables from the files of the folder above (which do not read
-- this folder). Each is created only when it is missing, so the script may run again at any
-- time; the program runs it itself when it finds one of them missing and its user may create
-- tables, and an administrator may run it beforehand. Batches are separated by lines holding only
-- GO.

-- Long price runs (mass increase, draft apply) from their start to their end: a row whose FIN is
-- still empty belongs to a run that never finished, unless the process it names (INSTANCIA) is
-- still running it. CLAVE names what the run writes ("*" every list), LATIDO when it last showed
-- it was working: one run at a time works on the same lists.
IF OBJECT_ID(N'dbo.AUX_CORRIDAS', N'U') IS NULL
CREATE TABLE dbo.AUX_CORRIDAS (
    ID           INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    PROCESO      VARCHAR(30) NULL,
    LISTA        VARCHAR(100) NULL,
    PORCENTAJE   FLOAT NULL,
    TOTAL        INT NULL DEFAULT 0,
    ALCANZADOS   INT NULL DEFAULT 0,
    INICIO       DATETIME NULL,
    FIN          DATETIME NULL,
    PC           VARCHAR(50) NULL,
    USUARIO      VARCHAR(50) NULL,
    AVISADO      INT NULL DEFAULT 0,
    INSTANCIA    VARCHAR(32) NULL,
    CLAVE        VARCHAR(100) NULL,
    LATIDO       DATETIME NULL,
    DEFINICION   VARCHAR(200) NULL,
    CERRADA      DATETIME NULL,
    SIGUE        INT NULL,
    MARCA        VARCHAR(10) NULL,
    DESDE        VARCHAR(25) NULL,
    HASTA        VARCHAR(25) NULL,
    LOTES        INT NULL DEFAULT 0
);
GO
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'CLAVE') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD CLAVE VARCHAR(100) NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'LATIDO') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD LATIDO DATETIME NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'DEFINICION') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD DEFINICION VARCHAR(200) NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'CERRADA') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD CERRADA DATETIME NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'SIGUE') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD SIGUE INT NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'MARCA') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD MARCA VARCHAR(10) NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'DESDE') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD DESDE VARCHAR(25) NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'HASTA') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD HASTA VARCHAR(25) NULL;
IF COL_LENGTH(N'dbo.AUX_CORRIDAS', N'LOTES') IS NULL ALTER TABLE dbo.AUX_CORRIDAS ADD LOTES INT NULL DEFAULT 0;
GO

-- The articles a run is to reach (ALCANZADO set in each batch's own transaction), and the stations
-- told of a cut run.
IF OBJECT_ID(N'dbo.AUX_CORRIDAS_ALCANCE', N'U') IS NULL
CREATE TABLE dbo.AUX_CORRIDAS_ALCANCE (
    CORRIDA      INT NOT NULL,
    IDARTICULO   VARCHAR(25) NOT NULL,
    ALCANZADO    INT NOT NULL DEFAULT 0,
    PRIMARY KEY (CORRIDA, IDARTICULO)
);
GO
IF OBJECT_ID(N'dbo.AUX_CORRIDAS_AVISOS', N'U') IS NULL
CREATE TABLE dbo.AUX_CORRIDAS_AVISOS (
    CORRIDA      INT NOT NULL,
    PC           VARCHAR(50) NOT NULL,
    PRIMARY KEY (CORRIDA, PC)
);
GO

-- The replication journal: what each point of sale (DESTINO "TPV|<CODIGO>") and the company-group
-- database ("GRP|<database>") still lacks, an entry per target and transaction; it goes once its
-- target acknowledged it. RECHAZO holds a refusal that stops that target's queue until reviewed.
IF OBJECT_ID(N'dbo.AUX_REPLICACION', N'U') IS NULL
CREATE TABLE dbo.AUX_REPLICACION (
    ID           BIGINT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DESTINO      VARCHAR(80) NOT NULL,
    CAMBIOS      INT NOT NULL DEFAULT 1,
    CONTENIDO    NVARCHAR(MAX) NOT NULL,
    FECHA        DATETIME NULL,
    RECHAZO      VARCHAR(1000) NULL,
    AVISADO      INT NOT NULL DEFAULT 0
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_AUX_REPLICACION_DESTINO'
               AND object_id = OBJECT_ID(N'dbo.AUX_REPLICACION'))
CREATE INDEX IX_AUX_REPLICACION_DESTINO ON dbo.AUX_REPLICACION (DESTINO, ID);
GO

-- This database's identity towards its targets (one row, made at the first replication).
IF OBJECT_ID(N'dbo.AUX_REPLICACION_ORIGEN', N'U') IS NULL
CREATE TABLE dbo.AUX_REPLICACION_ORIGEN (
    ORIGEN       VARCHAR(32) NOT NULL
);
GO

-- In a point of sale or the company-group database: the last journal entry applied from each main
-- database, written in the same transaction as what it applied (the program also makes it there
-- at its first replication).
IF OBJECT_ID(N'dbo.AUX_REPLICACION_APLICADA', N'U') IS NULL
CREATE TABLE dbo.AUX_REPLICACION_APLICADA (
    ORIGEN       VARCHAR(32) NOT NULL PRIMARY KEY,
    ULTIMA       BIGINT NOT NULL DEFAULT 0,
    FECHA        DATETIME NULL
);
GO
