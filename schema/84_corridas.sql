-- Long price runs (mass increase, draft apply) from their start to their end: a row whose FIN is
-- still empty belongs to a run that never finished (the program was ended in the middle of it),
-- unless the process it names (INSTANCIA) is still running it.
CREATE TABLE IF NOT EXISTS AUX_CORRIDAS (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    PROCESO      VARCHAR(30) COLLATE NOCASE,
    LISTA        VARCHAR(100) COLLATE NOCASE,
    PORCENTAJE   REAL,
    TOTAL        INTEGER DEFAULT 0,
    ALCANZADOS   INTEGER DEFAULT 0,
    INICIO       DATETIME,
    FIN          DATETIME,
    PC           VARCHAR(50) COLLATE NOCASE,
    USUARIO      VARCHAR(50) COLLATE NOCASE,
    AVISADO      INTEGER DEFAULT 0,
    INSTANCIA    VARCHAR(32) COLLATE NOCASE
);

-- The changes a run of many replications (a mass increase, a draft apply) sends to the points of
-- sale and the company-group database, in order, under the run's key: a target that missed some
-- of them is owed those from the entry its pending mark names. Entries no mark needs are deleted.
CREATE TABLE IF NOT EXISTS AUX_REPLICAS (
    ID           INTEGER PRIMARY KEY AUTOINCREMENT,
    CORRIDA      VARCHAR(32) COLLATE NOCASE,
    sql          TEXT
);
CREATE INDEX IF NOT EXISTS IX_AUX_REPLICAS_CORRIDA ON AUX_REPLICAS (CORRIDA, ID);
