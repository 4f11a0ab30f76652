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

-- The customer's VAT condition, for the letter of the receipt the window numbers.
ALTER TABLE MA_CUENTASADIC ADD COLUMN IVA VARCHAR(4) COLLATE NOCASE;

-- Fixed-asset accounts and their depreciation accounts.
ALTER TABLE MA_CUENTAS ADD COLUMN BIENES INTEGER DEFAULT 0;
ALTER TABLE MA_CUENTAS ADD COLUMN Codigo_Deprec_Acumulada VARCHAR(15) COLLATE NOCASE;
ALTER TABLE MA_CUENTAS ADD COLUMN Codigo_Deprec_Ejercicio VARCHAR(15) COLLATE NOCASE;
