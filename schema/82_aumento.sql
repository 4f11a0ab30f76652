-- Mass price increase: the currency of a staged list row, and the view of the price rows that
-- the increase reads and writes, one row per article and list with its cost, margin, VAT flag,
-- class prices, offers and description. The view keeps the columns it had (the retail form's
-- offer grid joins it) and gains the rest; writes through it reach the price row.
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD COLUMN IDMONEDA VARCHAR(4) COLLATE NOCASE;
-- The view of the price rows that the increase reads and writes (one row per article and list
-- with its cost, margin, VAT flag, class prices, offers and description, writable through it) is
-- defined once with what the voucher lines read of it, in 86_comprobantes.sql.
