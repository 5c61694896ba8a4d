// The installer: the wizard, or with --install/--update DIR the same runs without it.

#include "uikit/ProgramLook.h"
#include "setup/SetupContext.h"
#include "setup/SetupIni.h"
#include "setup/Unattended.h"
#include "setup/ui/SetupWindow.h"
#include "setup/ui/SetupMessageDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (Unattended::wanted(args)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return Unattended::run(QCoreApplication::applicationDirPath(), args, out, err);
    }

    ProgramLook::prepareDates();
    QApplication app(argc, argv);
    // The program's fonts and window conventions (an empty title stays empty).
    ProgramLook::apply(app);
    // Nothing to load or copy before the window: the engine's Unicode libraries and a copy of the
    // client library under another name are needed on another platform only; here the client
    // library of the media's fb/ is loaded when the first database is opened.
    const QString setupDir = QCoreApplication::applicationDirPath();
    const SetupIni ini(setupDir);
    if (!ini.error().isEmpty()) {
        SetupDialogs::ShowError(nullptr, ini.error());
        return 1;
    }
    const SetupContext context = SetupContext::FromIni(setupDir, ini);
    SetupDialogs::SetApplicationTitle(context.windowTitle());
    Setup::SetupWindow window(context);
    window.show();
    return app.exec();
}
