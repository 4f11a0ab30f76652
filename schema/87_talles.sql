-- Similar articles for sale: one row per link, from the article to the similar one.
CREATE TABLE IF NOT EXISTS b_articulos_equivalencias (
    IDARTICULO1 VARCHAR(25) COLLATE NOCASE,
    IDARTICULO2 VARCHAR(25) COLLATE NOCASE
);
CREATE INDEX IF NOT EXISTS IX_b_articulos_equivalencias_1 ON b_articulos_equivalencias (IDARTICULO1);
CREATE INDEX IF NOT EXISTS IX_b_articulos_equivalencias_2 ON b_articulos_equivalencias (IDARTICULO2);
