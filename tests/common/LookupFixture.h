#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

#include "CommonFixture.h"
#include "ExtConsulta.h"
#include "ModConsultas.h"
#include "ModEtiquetaBalanza.h"

// Texts compared as std::string so that a failure prints them.
inline std::string Txt(const QString& s) { return '"' + s.toStdString() + '"'; }
inline std::string Txt(const char* s) { return Txt(QString::fromUtf8(s)); }
template <std::size_t N> std::string Txt(const char (&s)[N]) { return Txt(QString::fromUtf8(s)); }
inline std::string Txt(const QStringList& l) { return '[' + l.join(QStringLiteral("\", \"")).toStdString() + ']'; }
template <class T> const T& Txt(const T& v) { return v; }
#define EXPECT_TXT(a, b) EXPECT_EQ(Txt(a), Txt(b))

// The main database plus a program folder of the test's own (lookup definitions and widths are
// written there) and the lookup dialog answered by the test: by default it records what it was
// shown and chooses the row `eleccion` (-1 cancels).
class LookupTest : public CommonDbTest {
protected:
    void SetUp() override
    {
        CommonDbTest::SetUp();
        m_programaAnterior = qgetenv("TARVEL_PROGRAM_DIR");
        qputenv("TARVEL_PROGRAM_DIR", programa.path().toUtf8());
        ResetExtConsulta();
        ModConsultas::Reset();
        ModEtiquetaBalanza::Reset();
        gExtConsulta().ArchivoConsultas = Qkz();
        ExtConsulta::SetRespuesta([this](const ExtConsulta::Lista& l) {
            mostradas << l;
            if (eleccion < 0 || eleccion >= l.Filas.size()) return QList<int>();
            return QList<int>{eleccion};
        });
    }
    void TearDown() override
    {
        ExtConsulta::SetRespuesta({});
        ResetExtConsulta();
        ModConsultas::Reset();
        ModEtiquetaBalanza::Reset();
        if (m_programaAnterior.isEmpty())
            qunsetenv("TARVEL_PROGRAM_DIR");
        else
            qputenv("TARVEL_PROGRAM_DIR", m_programaAnterior);
        CommonDbTest::TearDown();
    }

    QString Qkz() const { return QDir(programa.path()).filePath(QStringLiteral("consultas.qkz")); }
    QString Anchos() const { return QDir(programa.path()).filePath(QStringLiteral("CONSULTASLEN.QKZ")); }
    // The statement the dialog was last shown ("" when it was not shown).
    QString UltimaSentencia() const { return mostradas.isEmpty() ? QString() : mostradas.last().Sentencia; }
    // A code as stored: digits alone right-aligned in 25.
    static QString L(const QString& codigo) { return gExtUtil().LimitaLargo(codigo, 25); }
    static QByteArray Lee(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir programa;
    int eleccion = 0;
    QList<ExtConsulta::Lista> mostradas;

private:
    QByteArray m_programaAnterior;
};
