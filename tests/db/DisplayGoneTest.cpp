// The desktop session ends under the program: when its X display goes away, radur ends too
// instead of staying behind without a window, and the database it held opens again. Runs the real
// program on a private Xvfb display; skipped where Xvfb is not installed.

#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

// A display number no X server uses now.
int freeDisplay()
{
    for (int n = 140; n < 200; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return n;
    }
    return -1;
}

} // namespace

TEST(DisplayGoneTest, ProgramEndsWhenItsDisplayGoesAwayAndTheDatabaseOpensAgain)
{
#ifndef RADUR_GUI
    GTEST_SKIP() << "the program is not built";
#else
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const int display = freeDisplay();
    if (xvfb.isEmpty() || display < 0)
        GTEST_SKIP() << "Xvfb is not installed";

    ProgramFolder pf;
    QProcess server;
    server.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(5000));
    QElapsedTimer up;
    up.start();
    while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) && up.elapsed() < 10000)
        QThread::msleep(50);

    QProcess radur;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    radur.setProcessEnvironment(env);
    radur.start(QStringLiteral(RADUR_GUI), {QStringLiteral("--dir"), pf.path()});
    ASSERT_TRUE(radur.waitForStarted(5000));
    // The window is up and the database open.
    EXPECT_FALSE(radur.waitForFinished(4000)) << radur.readAllStandardError().toStdString();

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    const bool ended = radur.waitForFinished(20000);
    if (!ended) {
        radur.kill();
        radur.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "radur still runs without its display";

    QProcess check;
    check.start(QStringLiteral(RADUR_CLI), {QStringLiteral("check"), QStringLiteral("--dir"), pf.path()});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();
#endif
}
