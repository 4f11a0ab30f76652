-- The replication journal: what each point of sale (DESTINO "TPV|<CODIGO>") and the company-group
-- database ("GRP|<database>") still lacks. A transaction that changes what they hold writes one
-- entry per target with it, holding that target's changes (CONTENIDO, CAMBIOS of them); the entry
-- goes once its target acknowledged it. An entry its target refused keeps the refusal (RECHAZO):
-- that target's queue stops there until it is reviewed; AVISADO once the operator was told.
CREATE TABLE IF NOT EXISTS AUX_REPLICACION (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    DESTINO      VARCHAR(80) COLLATE NOCASE NOT NULL,
    CAMBIOS      INTEGER NOT NULL DEFAULT 1,
    CONTENIDO    TEXT NOT NULL,
    FECHA        DATETIME,
    RECHAZO      VARCHAR(1000) COLLATE NOCASE,
    AVISADO      INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_AUX_REPLICACION_DESTINO ON AUX_REPLICACION (DESTINO, ID);

-- This database's identity towards its targets (one row, made at the first replication).
CREATE TABLE IF NOT EXISTS AUX_REPLICACION_ORIGEN (
    ORIGEN       VARCHAR(32) COLLATE NOCASE NOT NULL
);

-- In a point of sale or the company-group database: the last journal entry applied from each main
-- database (ORIGEN), written in the same transaction as what it applied, so that an entry
-- delivered twice lands once.
CREATE TABLE IF NOT EXISTS AUX_REPLICACION_APLICADA (
    ORIGEN       VARCHAR(32) COLLATE NOCASE NOT NULL PRIMARY KEY,
    ULTIMA       BIGINT NOT NULL DEFAULT 0,
    FECHA        DATETIME
);
