-- Retail article form, field validation: the base mark-up of a family (read as the leading
-- number of its text) and the weighing flag of a category that a new article takes. The
-- formulas of a price policy are added with the prices' columns.
ALTER TABLE V_TA_FAMILIAS ADD COLUMN MKBASE VARCHAR(20) COLLATE NOCASE;
ALTER TABLE V_TA_RUBROS ADD COLUMN PESABLE INTEGER DEFAULT 0;
