-- Mass price increase: the currency of a staged list row, and the view of the price rows that
-- the increase reads and writes, one row per article and list with its cost, margin, VAT flag,
-- class prices, offers and description. The view keeps the columns it had (the retail form's
-- offer grid joins it) and gains the rest; writes through it reach the price row.
DROP VIEW IF EXISTS VT_MA_PRECIOS_ARTICULOS;
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD COLUMN IDMONEDA VARCHAR(4) COLLATE NOCASE;

CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
SELECT p.ID AS ID, p.IDARTICULO AS IdArticulo, p.IDLISTA AS IdLista, p.TIPOLISTA AS TipoLista, p.NOMBRE AS NOMBRE,
    p.CantidadOf2 AS CantidadOf2, p.PRECIO9 AS Precio9, p.CantidadOf3 AS CantidadOf3, p.PRECIO10 AS Precio10,
    p.COSTO AS Costo, p.UTILIDAD AS Utilidad, p.CONIVA AS ConIva,
    p.PRECIO1 AS precio1, p.PRECIO2 AS precio2, p.PRECIO3 AS precio3, p.PRECIO4 AS precio4,
    p.PRECIO5 AS precio5, p.PRECIO6 AS precio6, p.PRECIO7 AS precio7, p.PRECIO8 AS precio8,
    p.FHOFERTADESDE AS FhOfertaDesde, p.FHOFERTAHASTA AS FhOfertaHasta,
    p.DESCRIPCIONARTICULO AS DESCRIPCIONARTICULO, p.IDMONEDA AS IdMoneda, p.DESDETRIGGER AS desdetrigger,
    p.USUARIO AS USUARIO
FROM V_MA_PRECIOS p;

CREATE TRIGGER IF NOT EXISTS TR_VT_MA_PRECIOS_ARTICULOS_UPD INSTEAD OF UPDATE ON VT_MA_PRECIOS_ARTICULOS
BEGIN
    UPDATE V_MA_PRECIOS SET NOMBRE = NEW.NOMBRE, CantidadOf2 = NEW.CantidadOf2, PRECIO9 = NEW.Precio9,
        CantidadOf3 = NEW.CantidadOf3, PRECIO10 = NEW.Precio10, COSTO = NEW.Costo, UTILIDAD = NEW.Utilidad,
        CONIVA = NEW.ConIva, PRECIO1 = NEW.precio1, PRECIO2 = NEW.precio2, PRECIO3 = NEW.precio3,
        PRECIO4 = NEW.precio4, PRECIO5 = NEW.precio5, PRECIO6 = NEW.precio6, PRECIO7 = NEW.precio7,
        PRECIO8 = NEW.precio8, FHOFERTADESDE = NEW.FhOfertaDesde, FHOFERTAHASTA = NEW.FhOfertaHasta,
        DESCRIPCIONARTICULO = NEW.DESCRIPCIONARTICULO, IDMONEDA = NEW.IdMoneda, DESDETRIGGER = NEW.desdetrigger,
        USUARIO = NEW.USUARIO
    WHERE ID = OLD.ID;
END;
