-- The formulas of a price policy that the sheet's editor reads: the cost formula and the formula
-- of each price class ("<COSTO>", "<CLASE1>" .. a class typed by hand).
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCOSTO VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE1 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE2 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE3 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE4 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE5 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE6 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE7 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE8 VARCHAR(255) COLLATE NOCASE;

-- Every write-back of the sheet asks whether any article has a default size (the variants): the
-- index holds only such articles, so the question costs nothing on a catalogue without them.
CREATE INDEX IF NOT EXISTS IX_V_MA_ARTICULOS_TALLEDEFAULT ON V_MA_ARTICULOS (TalleDefault)
    WHERE TalleDefault <> '' AND NOT TalleDefault IS NULL;
