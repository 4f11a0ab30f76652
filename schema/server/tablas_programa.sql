-- The tables this program adds to the suite's database, for a server database (SQL Server); the
-- embedded database gets the same tables from the files of the folder above (which do not read
-- this folder). Each is created only when it is missing, so the script may run again at any
-- time; the program runs it itself when it finds one of them missing and its user may create
-- tables, and an administrator may run it beforehand. Batches are separated by lines holding only
-- GO.

-- Long price runs (mass increase, draft apply) from their start to their end: a row whose FIN is
-- still empty belongs to a run that never finished, unless the process it names (INSTANCIA) is
-- still running it.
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
    INSTANCIA    VARCHAR(32) NULL
);
GO

-- The changes a run of many replications sends to the points of sale and the company-group
-- database, in order, under the run's key.
IF OBJECT_ID(N'dbo.AUX_REPLICAS', N'U') IS NULL
CREATE TABLE dbo.AUX_REPLICAS (
    ID           INT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    CORRIDA      VARCHAR(32) NULL,
    [sql]        VARCHAR(MAX) NULL
);
GO
IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'IX_AUX_REPLICAS_CORRIDA'
               AND object_id = OBJECT_ID(N'dbo.AUX_REPLICAS'))
CREATE INDEX IX_AUX_REPLICAS_CORRIDA ON dbo.AUX_REPLICAS (CORRIDA, ID);
GO
