#include "cli/CliApp.h"

#include <QGuiApplication>
#include <QTextStream>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // Reports measure and draw text with fonts, which need a GUI application; radur-cli shows
    // no window, so it never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session (cron, ssh, a service) there is no runtime folder; the GUI
    // application would take the same private folder in the temporary folder but say so on
    // stderr, which scripts read as our answer. Take it quietly.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime =
            QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(uint(getuid()));
        ::mkdir(runtime.constData(), 0700);
        struct stat st {
        };
        if (::stat(runtime.constData(), &st) == 0 && st.st_uid == getuid() && (st.st_mode & 0077) == 0)
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    CliApp cli;
    return cli.run(app.arguments().mid(1), out, err);
}
