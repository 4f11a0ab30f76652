#include "ScriptedOperator.h"
#include "ProgramError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
ScriptedOperator* g_operator = nullptr;

// Each test starts with an empty script and must have used every answer it queued.
class OperatorListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_operator->clear(); }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (!g_operator->allAnswersUsed() && info.result()->Passed())
            ADD_FAILURE() << "Scripted answers left unused";
    }
};
} // namespace

ScriptedOperator& TestOperator() { return *g_operator; }

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    // Passwords kept on the station are sealed with the installation's key, never sent to the
    // desktop's keyring of whoever runs the suite.
    qputenv("TARVEL_LLAVERO", "0");
    // The cases' databases live in memory where the machine has room for them: a commit's sync to a
    // disk journal was a fifth of a case's time, and nothing here tests what survives a power cut.
    // TARVEL_TEST_TMPDIR names another folder; without room in memory the system's folder serves.
    if (qEnvironmentVariableIsSet("TARVEL_TEST_TMPDIR")) {
        qputenv("TMPDIR", qgetenv("TARVEL_TEST_TMPDIR"));
    } else {
        const QStorageInfo memoria(QStringLiteral("/dev/shm"));
        if (memoria.isValid() && memoria.isReady() && !memoria.isReadOnly() &&
            memoria.bytesAvailable() >= qint64(2) * 1024 * 1024 * 1024 &&
            QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
    }
    // Test cases run in parallel processes: each gets a program folder and a temporary folder of its
    // own, so that logs, settings and exports of one never meet another's.
    QTemporaryDir own;
    if (own.isValid()) {
        if (qEnvironmentVariableIsEmpty("TARVEL_PROGRAM_DIR")) {
            QDir(own.path()).mkpath(QStringLiteral("program"));
            qputenv("TARVEL_PROGRAM_DIR", QFile::encodeName(own.filePath(QStringLiteral("program"))));
        }
        QDir(own.path()).mkpath(QStringLiteral("temp"));
        qputenv("TEMP", QFile::encodeName(own.filePath(QStringLiteral("temp"))));
        qputenv("TMP", QFile::encodeName(own.filePath(QStringLiteral("temp"))));
        // The user's folders too, so that nothing a case (or a program it starts) writes reaches the
        // real home, whatever the case does with the settings above; and a runtime folder of the
        // user's own, which a session started by su or cron does not name.
        for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString carpeta = own.filePath(QString::fromLatin1(var).toLower());
            QDir(own.path()).mkpath(carpeta);
            QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(var, QFile::encodeName(carpeta));
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvel");
    ::testing::InitGoogleTest(&argc, argv);
    auto op = std::make_unique<ScriptedOperator>();
    g_operator = op.get();
    SetOperator(std::move(op));
    // "The program ends at once" becomes an exception a test can expect.
    SetTerminateHook([](int code) { throw ProgramTerminated{code}; });
    ::testing::UnitTest::GetInstance()->listeners().Append(new OperatorListener);
    return RUN_ALL_TESTS();
}
