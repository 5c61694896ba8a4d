#include "DialogScript.h"
#include "printing/ReportSources.h"
#include "uikit/ProgramLook.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests never need a display: the test list is also read by a build step that runs
    // without CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProgramLook::prepareDates();
    QApplication app(argc, argv);
    // The program's fonts and style: the windows are measured and driven as the program shows them.
    ProgramLook::apply(app);
    ::testing::InitGoogleTest(&argc, argv);
    // The previews prepare their templates with the program's report function and sources.
    InstallProgramReports();
    // No test may hang on a modal window: a dialog nobody expected fails the test and is closed.
    DialogService::setResponder([](DialogService::Request &request) {
        ADD_FAILURE() << "Unexpected dialog: "
                      << (request.dialog ? DialogService::describe(*request.dialog).join(" | ").toStdString()
                                         : std::string("(none)"));
    });
    return RUN_ALL_TESTS();
}
