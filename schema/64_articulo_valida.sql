-- Retail article form, field validation: the base mark-up of a family (read as the leading
-- number of its text), the weighing flag of a category that a new article takes, and the
-- formulas of a price policy for the cost and each class (used when its percentages sum to 0).
ALTER TABLE V_TA_FAMILIAS ADD COLUMN MKBASE VARCHAR(20) COLLATE NOCASE;
ALTER TABLE V_TA_RUBROS ADD COLUMN PESABLE INTEGER DEFAULT 0;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCOSTO VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE1 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE2 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE3 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE4 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE5 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE6 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE7 VARCHAR(255) COLLATE NOCASE;
ALTER TABLE v_ta_politicaprecios ADD COLUMN FCLASE8 VARCHAR(255) COLLATE NOCASE;
