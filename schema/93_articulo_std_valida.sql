-- The price policy a family gives its articles (the family field of the article form writes it
-- to the article at once).
ALTER TABLE V_TA_FAMILIAS ADD COLUMN IDPOLITICA VARCHAR(10) COLLATE NOCASE;
