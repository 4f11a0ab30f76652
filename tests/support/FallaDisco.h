#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

// The disk faults' shim (tests/fallas) in front of the C library: true in the process that has it.
// Elsewhere the running case runs again in a process of its own under it, and that run's outcome
// is this one's (the caller returns at once).
inline bool BajoLaFalla()
{
    if (dlsym(RTLD_DEFAULT, "tv_syncs_fallidas")) return true;
    const QString shim = QCoreApplication::applicationDirPath() + "/libtv_sync_falla.so";
    EXPECT_TRUE(QFileInfo::exists(shim)) << shim.toStdString();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", shim);
    // Under the address sanitizer its runtime must come first; the shim comes before it.
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    EXPECT_TRUE(p.waitForFinished(300000));
    const QString salida = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("[  PASSED  ] 1 test")) << salida.toStdString();
    return false;
}
