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

