-- Quick article entry by barcode: the category's weighing flag, the plain price column of the
-- price rows (the cost of a list outside the retail edition).
ALTER TABLE V_TA_RUBROS ADD COLUMN PESABLE INTEGER DEFAULT 0;
ALTER TABLE V_MA_PRECIOS ADD COLUMN PRECIO REAL DEFAULT 0;
