/*
 * Gives each test a throwaway program folder and a known environment, so that lookups by user,
 * database or computer do not depend on the machine. SetUp saves the variables before overwriting
 * them, and TearDown puts them back and clears the command line. In between, tests write INI files
 * and images into the folder and turn item boxes into pixel positions.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ModUtilVekBar.h"
#include "UtilVek.h"

// A program folder of its own (INI file, icon folders), a fixed user, computer and command line.
class UtilVekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown relies on that difference to unset or rewrite it.
        for (const char* v : {"TARVEL_PROGRAM_DIR", "USERNAME", "COMPUTERNAME", "QRT_DBNAME", "GDBNAME", "DBNAME", "USER"})
            m_saved.emplace_back(v, qgetenv(v));
        qputenv("TARVEL_PROGRAM_DIR", QFile::encodeName(m_dir.path()));
        qputenv("USERNAME", "ana");
        qputenv("USER", "ana");
        qunsetenv("COMPUTERNAME");
        qunsetenv("QRT_DBNAME");
        qunsetenv("GDBNAME");
        qunsetenv("DBNAME");
        ModUtilVekBar::SetLineaComando(QStringLiteral("@Server=#SQLITE;@DbName=VENTAS;@Usuario=ana"));
    }
    void TearDown() override
    {
        for (const auto& [k, v] : m_saved) {
            if (v.isNull())
                qunsetenv(k);
            else
                qputenv(k, v);
        }
        ModUtilVekBar::SetLineaComando(std::nullopt);
    }

    QString Dir() const { return m_dir.path() + QLatin1Char('/'); }
    void WriteIni(const QByteArray& text)
    {
        // Tests ask for zm400qt.ini, so this spelling makes them depend on a match that ignores
        // case. The file closes on return, which puts the text on disk before the next read.
        QFile f(Dir() + QStringLiteral("ZM400qt.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // A plain square PNG of the colour.
    void WritePng(const QString& folder, const QString& name, int w, int h, QColor c = Qt::red)
    {
        QDir().mkpath(folder);
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(folder + QLatin1Char('/') + name));
    }
    // The centre of the item's box, in pixels.
    static QPoint Centro(const UtilVek& bar, int i)
    {
        const QRectF r = bar.Elemento(i).Caja;
        return QPoint(int((r.center().x()) / UtilVek::kTwipsPorPixel), int((r.center().y()) / UtilVek::kTwipsPorPixel));
    }

    QTemporaryDir m_dir;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};
