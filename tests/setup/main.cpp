#include "framework/ui/DialogService.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A dialog nobody expected fails the test and is closed, so nothing hangs on it.
    DialogService::setResponder([](DialogService::Request &request) {
        ADD_FAILURE() << "Unexpected dialog: "
                      << (request.dialog ? DialogService::describe(*request.dialog).join(" | ").toStdString()
                                         : std::string("(none)"));
    });
    return RUN_ALL_TESTS();
}
