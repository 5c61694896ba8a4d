// radur: the book-keeping program for the bank documents of the organisation.
//
//   radur [--dir <program folder>]
//
// The program folder (radur.ini, data/, backup/ ...) is the folder of the executable unless
// --dir names another one, so that a build can run on a program folder made elsewhere.

#include "app/TerminationSignals.h"
#include "main/MainWindow.h"
#include "main/RadurApplication.h"
#include "main/Screenshot.h"
#include "printing/ReportSources.h"
#include "uikit/CloseDialog.h"
#include "uikit/ProgramLook.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    ProgramLook::prepareDates();
    RadurApplication app(argc, argv);
    RadurApplication::setupFormats();
    ProgramLook::apply(app);

    QString programDir;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            programDir = args[++i];
        } else if (args[i].startsWith(QLatin1String("--dir="))) {
            programDir = args[i].mid(6);
        } else {
            std::fprintf(stderr, "usage: radur [--dir <program folder>]\n");
            return 2;
        }
    }

    // The file routines of the core tell the user things in the program's message dialog.
    InstallFileMessageDialog();

    // The report engine's function and sources come from the printing layer.
    InstallProgramReports();

    // The main window makes the data modules and points their error messages and the
    // application-wide exception handler at the error dialog.
    MainWindow mainWindow(programDir);
    // The end of the session (SIGTERM, SIGINT) ends the program as "Да" to the closing question.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &mainWindow,
                     &MainWindow::Terminate);
    QObject::connect(&mainWindow, &MainWindow::terminated, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Screenshot::armFromEnvironment(mainWindow);
    mainWindow.show();
    return app.exec();
}
