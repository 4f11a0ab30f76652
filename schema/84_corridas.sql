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

-- DEFINICION names the run as its operator started it (what, how much, over which lists), so that
-- the same run started again finds the one cut short; CERRADA says the operator let a cut run go
-- (started it anew, or another run took over what it lacked: SIGUE names that run).
ALTER TABLE AUX_CORRIDAS ADD COLUMN DEFINICION VARCHAR(200) COLLATE NOCASE;
ALTER TABLE AUX_CORRIDAS ADD COLUMN CERRADA DATETIME;
ALTER TABLE AUX_CORRIDAS ADD COLUMN SIGUE INTEGER;

-- A run over a list's rows in code order records how far it reached, not each article: MARCA
-- names the list ("<IDLISTA>|<TIPOLISTA>"), DESDE the code after which it began (finishing a cut
-- run), HASTA the last code of its last batch committed and LOTES its batches committed, each set
-- in each batch's own transaction.
ALTER TABLE AUX_CORRIDAS ADD COLUMN MARCA VARCHAR(10) COLLATE NOCASE;
ALTER TABLE AUX_CORRIDAS ADD COLUMN DESDE VARCHAR(25) COLLATE NOCASE;
ALTER TABLE AUX_CORRIDAS ADD COLUMN HASTA VARCHAR(25) COLLATE NOCASE;
ALTER TABLE AUX_CORRIDAS ADD COLUMN LOTES INTEGER DEFAULT 0;

-- The articles a run is to reach, recorded as it is taken; ALCANZADO is set in each batch's own
-- transaction, so that it says what landed. A run's rows go once it finished or was let go.
-- The rows live in their key's own tree: a run records, marks and deletes its articles in one
-- tree, not two.
CREATE TABLE IF NOT EXISTS AUX_CORRIDAS_ALCANCE (
    CORRIDA      INTEGER NOT NULL,
    IDARTICULO   VARCHAR(25) COLLATE NOCASE NOT NULL,
    ALCANZADO    INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (CORRIDA, IDARTICULO)
) WITHOUT ROWID;

-- The stations that were told of a cut run, each once.
CREATE TABLE IF NOT EXISTS AUX_CORRIDAS_AVISOS (
    CORRIDA      INTEGER NOT NULL,
    PC           VARCHAR(50) COLLATE NOCASE NOT NULL,
    PRIMARY KEY (CORRIDA, PC)
);
