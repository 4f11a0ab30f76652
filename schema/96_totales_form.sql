-- Sale totals and payment-means window.

-- Payment-means accounts: whether a card's data are not asked for, and the account's currency.
ALTER TABLE MA_CUENTAS ADD COLUMN NoPideDatosTarjeta INTEGER;
ALTER TABLE MA_CUENTAS ADD COLUMN Moneda VARCHAR(4) COLLATE NOCASE;

-- The instalment plans of a card account: instalments and their surcharge percentage.
CREATE TABLE IF NOT EXISTS TA_MONEDAS_BILLETE (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA        VARCHAR(15) COLLATE NOCASE NOT NULL,
    DENOMINACION  INTEGER,
    Recargo       MONEY DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_TA_MONEDAS_BILLETE_CUENTA ON TA_MONEDAS_BILLETE (CUENTA);
