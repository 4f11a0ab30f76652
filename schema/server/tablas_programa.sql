-- The tables the program adds to the suite's server database, made where they are missing. Run
-- once on the main database (and on each point of sale and the company-group database, which the
-- program also makes them on when it first replicates there).

-- The replication journal: what each point of sale and the company-group database still lacks.
IF OBJECT_ID('AUX_REPLICACION') IS NULL
CREATE TABLE AUX_REPLICACION (
    ID           BIGINT IDENTITY(1,1) NOT NULL PRIMARY KEY,
    DESTINO      VARCHAR(80) NOT NULL,
    CAMBIOS      INT NOT NULL DEFAULT 1,
    CONTENIDO    NVARCHAR(MAX) NOT NULL,
    FECHA        DATETIME NULL,
    RECHAZO      VARCHAR(1000) NULL,
    AVISADO      INT NOT NULL DEFAULT 0
);
GO
IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = 'IX_AUX_REPLICACION_DESTINO')
CREATE INDEX IX_AUX_REPLICACION_DESTINO ON AUX_REPLICACION (DESTINO, ID);
GO

-- The main database's identity towards its targets.
IF OBJECT_ID('AUX_REPLICACION_ORIGEN') IS NULL
CREATE TABLE AUX_REPLICACION_ORIGEN (
    ORIGEN       VARCHAR(32) NOT NULL
);
GO

-- At a target: the last journal entry applied from each main database.
IF OBJECT_ID('AUX_REPLICACION_APLICADA') IS NULL
CREATE TABLE AUX_REPLICACION_APLICADA (
    ORIGEN       VARCHAR(32) NOT NULL PRIMARY KEY,
    ULTIMA       BIGINT NOT NULL DEFAULT 0,
    FECHA        DATETIME NULL
);
GO
