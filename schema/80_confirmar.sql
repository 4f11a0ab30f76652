-- Quotations of bag production: the columns the cost confirmation selects by and recomputes when
-- the cost of one of their items changes (the quotation form keeps the rest of the row).
CREATE TABLE IF NOT EXISTS V_MV_COTIZAR (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    IdArticulo          VARCHAR(25) COLLATE NOCASE,
    Cot_fecha           DATETIME,
    cot_lista           VARCHAR(4) COLLATE NOCASE,
    Cot_Ancho           REAL DEFAULT 0,
    Cot_Largo           REAL DEFAULT 0,
    Cot_micrones        REAL DEFAULT 0,
    Cot_Pesoesp         REAL DEFAULT 0,
    Cot_Bolsas          REAL DEFAULT 0,
    Cot_Material        VARCHAR(25) COLLATE NOCASE,
    Cot_CodImpresion    VARCHAR(25) COLLATE NOCASE,
    Cot_Extrusion       VARCHAR(25) COLLATE NOCASE,
    Cot_Otros1          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros2          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros3          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros4          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros5          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros6          VARCHAR(25) COLLATE NOCASE,
    Cot_Otros7          VARCHAR(25) COLLATE NOCASE,
    cot_colorpor        REAL DEFAULT 0,
    Cot_ColorValorKg    MONEY DEFAULT 0,
    cot_caras           VARCHAR(1) COLLATE NOCASE,
    Cot_Cant5           REAL DEFAULT 0,
    Cot_Cant6           REAL DEFAULT 0,
    Cot_Cant7           REAL DEFAULT 0,
    Cot_PorRecargo      REAL DEFAULT 0,
    Cot_porutilidad     REAL DEFAULT 0,
    Cot_CostoExtrusion  MONEY DEFAULT 0,
    cot_costootros1     MONEY DEFAULT 0,
    cot_costootros2     MONEY DEFAULT 0,
    cot_costoimp        MONEY DEFAULT 0,
    cot_costoimpresion  MONEY DEFAULT 0,
    cot_CostoOtros5     MONEY DEFAULT 0,
    cot_CostoOtros6     MONEY DEFAULT 0,
    cot_CostoOtros7     MONEY DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_V_MV_COTIZAR_MATERIAL ON V_MV_COTIZAR (Cot_Material);

-- The group of lists a price row belongs to (the same for every article), which the article's
-- price grids show and write as one row.
ALTER TABLE V_MA_PRECIOS ADD COLUMN GRUPO VARCHAR(50) COLLATE NOCASE;

-- The formulas of a price policy: the cost and each class; a value is typed by hand only where
-- its formula is its own token.
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCOSTO VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase1 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase2 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase3 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase4 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase5 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase6 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN fClase7 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE8 VARCHAR(255) COLLATE NOCASE;
