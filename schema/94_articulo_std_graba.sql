-- The standard article form's save gives the stock rows of an article that had no cost the cost
-- it is saved with.
ALTER TABLE V_MV_STOCK ADD COLUMN COSTO MONEY DEFAULT 0;
