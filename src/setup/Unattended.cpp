/*
 * Carries out an installation or update from command-line arguments, reporting to two streams
 * instead of a window. The arguments are checked first, then the media folder's settings are read
 * and the target folder is analysed; only a run the analysis allows reaches SetupRuns. Wrong
 * arguments end with 2, a later failure with 1. While the run works, its progress lines and the
 * file routines' messages go through one local log to `out`.
 */
#include "setup/Unattended.h"

#include "common/FileMessages.h"
#include "setup/PathAnalysis.h"
#include "setup/SetupContext.h"
#include "setup/SetupIni.h"
#include "setup/SetupRuns.h"

#include <QDir>

bool Unattended::wanted(const QStringList &args)
{
    // Looser than run(): the option may stand anywhere and the folder may be absent. `--install`
    // alone is accepted here, then answered by run() with the usage text and status 2.
    return args.contains(QStringLiteral("--install")) || args.contains(QStringLiteral("--update")) ||
           args.contains(QStringLiteral("--help"));
}

int Unattended::run(const QString &setupDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString usage = QStringLiteral("Использование: setup --install КАТАЛОГ | setup --update КАТАЛОГ\n");
    if (args.size() == 1 && args.first() == QLatin1String("--help")) {
        out << usage;
        return 0;
    }
    if (args.size() != 2 || (args[0] != QLatin1String("--install") && args[0] != QLatin1String("--update"))) {
        err << usage;
        return 2;
    }
    const bool install = args[0] == QLatin1String("--install");

    const SetupIni ini(setupDir);
    if (!ini.error().isEmpty()) {
        err << ini.error() << '\n';
        return 1;
    }
    const SetupContext context = SetupContext::FromIni(setupDir, ini);
    // A relative folder is taken from the current folder, as a shell user means it.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(args[1]));
    const PathAnalysis analysis = AnalysePath(context, path);
    out << context.windowTitle().trimmed() << '\n' << analysis.installPath << '\n';
    if (install ? !analysis.installPossible : !analysis.updatePossible) {
        for (const QString &line : {analysis.line1, analysis.line2}) {
            if (!line.isEmpty())
                err << line << '\n';
        }
        err << (install ? QStringLiteral("Установка невозможна") : QStringLiteral("Обновление невозможно")) << '\n';
        err.flush();
        return 1;
    }

    ProgressLog log;
    log.onLine = [&](const QString &line) {
        out << line << '\n';
        // Flushed per line so that the progress can be followed while a long step is still
        // working.
        out.flush();
    };
    // The file routines' messages (a file that could not be copied) belong in the log here.
    const FileMessages::Handler previous = FileMessages::setHandler([&](const QString &message) { log.step(message); });
    const bool ok = install ? SetupRuns::RunInstall(context, analysis.installPath, log)
                            : SetupRuns::RunUpdate(context, analysis.installPath, analysis.installedVersion, log);
    // The handler refers to the local `log`, so the previous one must be back before any return,
    // which is why this precedes the check of `ok`.
    FileMessages::setHandler(previous);
    if (!ok) {
        log.add(QString());
        log.step(install ? QStringLiteral("Не установлено") : QStringLiteral("Не обновлено"));
        return 1;
    }
    return 0;
}
