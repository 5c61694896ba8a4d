#include "printing/ReportSources.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Reports prepared in these tests (radur-cli run in-process) measure fonts, which needs a
    // GUI application; no display is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The reports prepared here use the program's report function and sources.
    InstallProgramReports();
    return RUN_ALL_TESTS();
}
