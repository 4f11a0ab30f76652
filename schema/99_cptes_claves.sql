-- One number of a voucher is taken once: the voucher tables are keyed on the voucher's identity
-- (type, branch + number + letter, and the sale's complement or the purchase's supplier), so a
-- second station that saves a number already saved is refused whole, while the same voucher saved
-- again replaces its own row. Stock movements are keyed per row of a voucher; rows written
-- without a sequence (0) are left out of the key.
CREATE UNIQUE INDEX IF NOT EXISTS UQ_V_MV_CPTE ON V_MV_CPTE (TC, IDCOMPROBANTE, IdComplemento);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_C_MV_CPTE ON C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_MV_VIAJES ON MV_VIAJES (TC, IDCOMPROBANTE);
CREATE UNIQUE INDEX IF NOT EXISTS UQ_V_MV_STOCK ON V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA)
    WHERE SECUENCIA > 0;
