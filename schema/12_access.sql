-- Access: the menu entries of the suite's programs, the tasks granted to each user and the
-- session log (one row per run of a program).

-- Menu entries: Clave is the task key, Proceso names the program the entry starts.
CREATE TABLE IF NOT EXISTS TA_MENU (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Clave    VARCHAR(20) COLLATE NOCASE NOT NULL,
    Proceso  VARCHAR(255) COLLATE NOCASE,
    Nombre   VARCHAR(100) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_TA_MENU_CLAVE ON TA_MENU (Clave);

-- Tasks granted to a user: TAREA is a TA_MENU.Clave.
CREATE TABLE IF NOT EXISTS TA_TAREAS (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO  VARCHAR(50) COLLATE NOCASE NOT NULL,
    TAREA    VARCHAR(20) COLLATE NOCASE NOT NULL
);
CREATE INDEX IF NOT EXISTS IX_TA_TAREAS_USUARIO ON TA_TAREAS (USUARIO);

-- Session log: written when a run starts, EGRESO stamped when it ends (null: the run has not
-- ended, or ended without its shut-down). Usuario is wide because the database-named login of
-- the embedded database is its file path.
CREATE TABLE IF NOT EXISTS Control_Acceso (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina        VARCHAR(100) COLLATE NOCASE,
    Usuario        VARCHAR(255) COLLATE NOCASE,
    Formulario     VARCHAR(50) COLLATE NOCASE,
    Tarea          VARCHAR(100) COLLATE NOCASE,
    Ingreso        TEXT,
    NombreUsuario  VARCHAR(255) COLLATE NOCASE,
    EGRESO         TEXT
);
