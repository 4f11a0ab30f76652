#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "articles/ArticulosFixture.h"
#include "ExtIni.h"
#include "articles/quickentry/FrmArtAltaEstado.h"
#include "ModSQL.h"

// The quick entry over a fresh database: a fresh window state, replication recorded instead of
// sent, and the rows the tests look at.
class AltaTest : public ArticulosTest {
protected:
    void SetUp() override
    {
        ArticulosTest::SetUp();
        m_iniExistia = QFile::exists(ExtIni::RutaArchivo(QStringLiteral("ZM400qt.INI")));
        ArtAlta::Liberar();
        ModSQL::Reset();
        a().Replica = [this](const QString& clave) { replicados << clave; };
        a().BuscaArticulo = [] { return QString(); };
        a().BuscaCodigoTabla = [](const QString&) { return QString(); };
    }
    void TearDown() override
    {
        ArtAlta::Liberar();
        // The window keeps its "keep values" box in the program folder's INI file.
        if (!m_iniExistia) QFile::remove(ExtIni::RutaArchivo(QStringLiteral("ZM400qt.INI")));
        ArticulosTest::TearDown();
    }
    static ArtAlta& a() { return ArtAlta::Global(); }
    QString Texto(const char* df) { return a().Texto(QString::fromLatin1(df)); }
    void Pone(const char* df, const QString& t) { a().SetTexto(QString::fromLatin1(df), t); }

    static Currency Cur(const QString& t) { return Currency::fromString(t.trimmed()); }

    QStringList replicados;

private:
    bool m_iniExistia = false;
};
