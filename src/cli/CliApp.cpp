#include "cli/CliApp.h"

#include "cli/AcceptCommand.h"
#include "cli/BackupCommand.h"
#include "cli/BackupsCommand.h"
#include "cli/CheckCommand.h"
#include "cli/ClearCommand.h"
#include "cli/CreateDbCommand.h"
#include "cli/DocumentsCommand.h"
#include "cli/ExportClientBankCommand.h"
#include "cli/ExportLedgerCommand.h"
#include "cli/ImportStatementCommand.h"
#include "cli/RestoreCommand.h"
#include "cli/PrintOrderCommand.h"
#include "cli/ReportCommand.h"
#include "cli/WordsCommand.h"

CliApp::CliApp()
{
    commands_.push_back(std::make_unique<WordsCommand>());
    commands_.push_back(std::make_unique<CheckCommand>());
    commands_.push_back(std::make_unique<CreateDbCommand>());
    commands_.push_back(std::make_unique<DocumentsCommand>());
    commands_.push_back(std::make_unique<ImportStatementCommand>());
    commands_.push_back(std::make_unique<AcceptCommand>());
    commands_.push_back(std::make_unique<ExportClientBankCommand>());
    commands_.push_back(std::make_unique<ExportLedgerCommand>());
    commands_.push_back(std::make_unique<BackupsCommand>());
    commands_.push_back(std::make_unique<BackupCommand>());
    commands_.push_back(std::make_unique<RestoreCommand>());
    commands_.push_back(std::make_unique<ClearCommand>());
    commands_.push_back(std::make_unique<ReportCommand>());
    commands_.push_back(std::make_unique<PrintOrderCommand>());
}

void CliApp::printHelp(QTextStream &out) const
{
    out << "radur-cli — пакетные операции программы radur\n\n"
        << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] КОМАНДА [АРГУМЕНТЫ]\n\n"
        << "Команды:\n";
    for (const auto &c : commands_) {
        const QString head = c->name() + (c->usage().isEmpty() ? QString() : QStringLiteral(" ") + c->usage());
        out << "  " << head.leftJustified(28) << ' ' << c->summary() << '\n';
    }
    out << "  " << QStringLiteral("--help").leftJustified(28) << " эта справка\n";
    out.flush();
}

int CliApp::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // "radur-cli --dir FOLDER COMMAND ...": the program folder may come before the command; the
    // commands that work on a program folder read it among their own options.
    QStringList args = arguments;
    if (args.size() >= 3 && args.first() == QLatin1String("--dir"))
        args = QStringList{args[2], args[0], args[1]} + args.mid(3);
    if (args.isEmpty()) {
        printHelp(err);
        return 2;
    }
    const QString &cmd = args.first();
    if (cmd == QLatin1String("--help") || cmd == QLatin1String("-h") || cmd == QLatin1String("help")) {
        printHelp(out);
        return 0;
    }
    for (const auto &c : commands_) {
        if (c->name() == cmd) {
            const QStringList rest = args.mid(1);
            if (rest.contains(QStringLiteral("--help"))) {
                out << "radur-cli " << c->name() << ' ' << c->usage() << "\n  " << c->summary() << '\n';
                out.flush();
                return 0;
            }
            const int rc = c->run(rest, out, err);
            out.flush();
            err.flush();
            return rc;
        }
    }
    err << "Неизвестная команда: " << cmd << "\nСписок команд: radur-cli --help\n";
    err.flush();
    return 2;
}
