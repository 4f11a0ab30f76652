-- Quick article entry by barcode: the category's weighing flag.
ALTER TABLE V_TA_RUBROS ADD COLUMN PESABLE INTEGER DEFAULT 0;
