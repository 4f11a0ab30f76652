-- Long price runs (mass increase, draft apply) from their start to their end: a row whose FIN is
-- still empty belongs to a run that never finished (the program was ended in the middle of it, or
-- it ended short of its articles), unless the process it names (INSTANCIA) is still running it.
-- CLAVE names what the run writes ("*" every list), LATIDO when it last showed it was working
-- (empty once its process let go of it): one run at a time works on the same lists.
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
    INSTANCIA    VARCHAR(32) COLLATE NOCASE,
    CLAVE        VARCHAR(100) COLLATE NOCASE,
    LATIDO       DATETIME
);
ALTER TABLE AUX_CORRIDAS ADD COLUMN CLAVE VARCHAR(100) COLLATE NOCASE;
ALTER TABLE AUX_CORRIDAS ADD COLUMN LATIDO DATETIME;

