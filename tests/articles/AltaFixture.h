#pragma once

#include <QDir>
#include <QString>

#include "ArticulosFixture.h"
#include "FrmArtAltaEstado.h"
#include "ModSQL.h"

// The quick entry over a fresh database: a fresh window state, replication recorded instead of
// sent, and the rows the tests look at.
class AltaTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        ArtAlta::Liberar();
        ModSQL::Reset();
        a().Replica = [this](const QString& clave) { replicados << clave; };
        a().BuscaArticulo = [] { return QString(); };
        a().BuscaCodigoTabla = [](const QString&) { return QString(); };
    }
    void TearDown() override
    {
        ArtAlta::Liberar();
        ArticulosTest::TearDown();
    }
    static ArtAlta& a() { return ArtAlta::Global(); }
    QString Texto(const char* df) { return a().Texto(QString::fromLatin1(df)); }
    void Pone(const char* df, const QString& t) { a().SetTexto(QString::fromLatin1(df), t); }

    static Currency Cur(const QString& t) { return Currency::fromString(t.trimmed()); }

    QStringList replicados;
};
