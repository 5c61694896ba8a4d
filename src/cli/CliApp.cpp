#include "cli/CliApp.h"

#include "cli/AcceptCommand.h"
#include "cli/BackupCommand.h"
#include "cli/BackupsCommand.h"
#include "cli/BankCommands.h"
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
#include "printing/ReportSources.h"

#include <algorithm>

namespace
{

// The words of a help text: parts between blanks, an option in brackets ("[--from дд.мм.гггг]")
// one word with its value.
QStringList helpWords(const QString &text)
{
    QStringList words;
    QString word;
    int depth = 0;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('['))
            ++depth;
        else if (ch == QLatin1Char(']') && depth > 0)
            --depth;
        if (ch == QLatin1Char(' ') && depth == 0) {
            if (!word.isEmpty())
                words << word;
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// `text` in lines of at most `first` characters (the first line) and `rest` (the others), broken
// between words; a word longer than the shorter line is broken after its '|' (the choices of an
// argument; the pieces that fit stay together), and a piece still longer is cut.
QStringList wrapped(const QString &text, qsizetype first, qsizetype rest)
{
    struct Piece {
        QString text;
        bool blankBefore;
    };
    const qsizetype shortest = std::min(first, rest);
    QList<Piece> pieces;
    for (const QString &word : helpWords(text)) {
        if (word.size() <= shortest) {
            pieces.append({word, true});
            continue;
        }
        bool blankBefore = true;
        for (qsizetype from = 0; from < word.size();) {
            const qsizetype bar = word.indexOf(QLatin1Char('|'), from);
            qsizetype end = bar < 0 ? word.size() : bar + 1;
            end = std::min(end, from + shortest);
            pieces.append({word.mid(from, end - from), blankBefore});
            blankBefore = false;
            from = end;
        }
    }
    QStringList lines;
    QString line;
    for (const Piece &p : pieces) {
        const qsizetype width = lines.isEmpty() ? first : rest;
        const qsizetype blank = line.isEmpty() || !p.blankBefore ? 0 : 1;
        if (!line.isEmpty() && line.size() + blank + p.text.size() > width) {
            lines << line;
            line = p.text;
        } else {
            line += (blank ? QStringLiteral(" ") : QString()) + p.text;
        }
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

} // namespace

CliApp::CliApp()
{
    // The report engine's function and sources (report, print-order, words of the templates).
    InstallProgramReports();
    m_commands.push_back(std::make_unique<WordsCommand>());
    m_commands.push_back(std::make_unique<CheckCommand>());
    m_commands.push_back(std::make_unique<CreateDbCommand>());
    m_commands.push_back(std::make_unique<DocumentsCommand>());
    m_commands.push_back(std::make_unique<ImportStatementCommand>());
    m_commands.push_back(std::make_unique<AcceptCommand>());
    m_commands.push_back(std::make_unique<ImportBanksCommand>());
    m_commands.push_back(std::make_unique<BanksCommand>());
    m_commands.push_back(std::make_unique<ExportClientBankCommand>());
    m_commands.push_back(std::make_unique<ExportLedgerCommand>());
    m_commands.push_back(std::make_unique<BackupsCommand>());
    m_commands.push_back(std::make_unique<BackupCommand>());
    m_commands.push_back(std::make_unique<RestoreCommand>());
    m_commands.push_back(std::make_unique<ClearCommand>());
    m_commands.push_back(std::make_unique<ReportCommand>());
    m_commands.push_back(std::make_unique<PrintOrderCommand>());
}

void CliApp::printHelp(QTextStream &out) const
{
    out << "radur-cli — пакетные операции программы radur\n\n"
        << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] КОМАНДА [АРГУМЕНТЫ]\n\n"
        << "Команды:\n";
    QList<std::pair<QString, QString>> rows;
    for (const auto &c : m_commands)
        rows.append({c->name() + (c->usage().isEmpty() ? QString() : QStringLiteral(" ") + c->usage()), c->summary()});
    rows.append({QStringLiteral("--help"), QStringLiteral("эта справка")});

    // The summaries take the room they need on one line, up to what leaves the arguments enough;
    // the arguments wrap within their column, their further lines indented under the name.
    constexpr qsizetype indent = 2, gap = 2, continued = 2, narrowest = 24;
    qsizetype longestHead = 0, longestSummary = 0;
    for (const auto &[head, summary] : rows) {
        longestHead = std::max(longestHead, head.size());
        longestSummary = std::max(longestSummary, summary.size());
    }
    const qsizetype headWidth = std::max(narrowest, std::min(longestHead, HelpWidth - indent - gap - longestSummary));
    const qsizetype summaryColumn = indent + headWidth + gap;
    for (const auto &[head, summary] : rows) {
        const QStringList heads = wrapped(head, headWidth, headWidth - continued);
        const QStringList summaries = wrapped(summary, HelpWidth - summaryColumn, HelpWidth - summaryColumn);
        for (qsizetype i = 0; i < std::max(heads.size(), summaries.size()); ++i) {
            QString line = QString(indent, QLatin1Char(' '));
            if (i < heads.size())
                line += (i > 0 ? QString(continued, QLatin1Char(' ')) : QString()) + heads[i];
            if (i < summaries.size())
                line = line.leftJustified(summaryColumn) + summaries[i];
            out << line << '\n';
        }
    }
    out.flush();
}

void CliApp::printCommandHelp(const CliCommand &command, QTextStream &out)
{
    // The arguments' further lines stand under the first argument.
    const QString lead = QStringLiteral("radur-cli ") + command.name() + QLatin1Char(' ');
    const QStringList lines = wrapped(command.usage(), HelpWidth - lead.size(), HelpWidth - lead.size());
    out << lead << lines.value(0) << '\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        out << QString(lead.size(), QLatin1Char(' ')) << lines[i] << '\n';
    for (const QString &line : wrapped(command.summary(), HelpWidth - 2, HelpWidth - 2))
        out << "  " << line << '\n';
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
    for (const auto &c : m_commands) {
        if (c->name() == cmd) {
            const QStringList rest = args.mid(1);
            if (rest.contains(QStringLiteral("--help"))) {
                printCommandHelp(*c, out);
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
