-- Every write-back of the sheet asks whether any article has a default size (the variants): the
-- index holds only such articles, so the question costs nothing on a catalogue without them.
CREATE INDEX IF NOT EXISTS IX_V_MA_ARTICULOS_TALLEDEFAULT ON V_MA_ARTICULOS (TalleDefault)
    WHERE TalleDefault <> '' AND NOT TalleDefault IS NULL;
