// The help of radur-cli as a terminal shows it: no line longer than 100 characters, the
// summaries of the overview in one column, long arguments wrapped within theirs.

#include "support/CliRun.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{

// Compared with QString::size(), so the text must already be decoded: a Cyrillic letter counts as
// one here, though it takes two bytes in UTF-8.
const qsizetype kWidth = 100;

// Drops the one empty piece that split() leaves after the final line break: "a\nb\n" gives "a" and
// "b". A further blank line at the end would stay in the list and be seen by the tests.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Wrapped lines put back together: a line that ended inside a list of choices ("a|b|") goes on
// without a blank.
QString joined(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines) {
        const QString piece = l.trimmed();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('|')))
            text += QLatin1Char(' ');
        text += piece;
    }
    return text;
}

// The arguments of "report" as one unbroken line; joined() must restore exactly this from the
// wrapped help.
const char *const kReportUsage =
    "pr_opera|pr_oboro|pr_dat_d|pr_dat_k|pr_klien_d|pr_svod_d|pr_klien_k|pr_svod_k|pr_regis "
    "--out ФАЙЛ [--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] [--account КОД] "
    "[--subaccounts]";

TEST(CliHelp, OverviewKeepsItsColumns)
{
    const CliResult r = runCli({QStringLiteral("--help")});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty());
    const QStringList lines = linesOf(r.out);
    for (const QString &l : lines)
        EXPECT_LE(l.size(), kWidth) << l.toStdString();

    // Each command's line: its name at the margin, its summary in the common column, the
    // arguments' further lines (if any) indented under the name and left of that column.
    const struct {
        const char *head;
        const char *summary;
    } cases[] = {
        {"words СУММА", "сумма прописью (1234.56 или 1234,56)"},
        {"check [--dir ПАПКА_ПРОГРАММЫ]", "проверить настройки и подключение к базе данных"},
        {"documents [--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] [--account КОД] [--marked 0|1] [--totals]",
         "список документов или их итоги по фильтру"},
        {"clear [--dir ПАПКА_ПРОГРАММЫ] DOC|ALL", "удалить все документы (DOC) или документы и справочники (ALL)"},
        {"print-order NMR... --out ФАЙЛ", "платежные поручения и требования в один файл"},
        {"--help", "эта справка"},
    };
    // Set from the first case; the later ones must have their summary at the same position.
    qsizetype column = -1;
    for (const auto &c : cases) {
        const QString head = QString::fromUtf8(c.head);
        const QString summary = QString::fromUtf8(c.summary);
        const QString name = head.section(QLatin1Char(' '), 0, 0);
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The blank after the name keeps a longer command with the same beginning from
            // matching; the second comparison is for a name alone on its line.
            if (lines[i].startsWith(QStringLiteral("  ") + name + QLatin1Char(' ')) || lines[i] == "  " + name)
                at = i;
        }
        ASSERT_GE(at, 0) << c.head;
        const qsizetype summaryAt = lines[at].indexOf(summary);
        // Both -1 (summary not on the line of the name) and 0 (no name before it) are failures.
        ASSERT_GT(summaryAt, 0) << c.summary << " in " << lines[at].toStdString();
        // Nothing may follow the summary on its line.
        EXPECT_EQ(lines[at].mid(summaryAt), summary);
        if (column < 0)
            column = summaryAt;
        EXPECT_EQ(summaryAt, column) << c.summary;
        // The first piece still carries its margin and the padding up to the column; joined()
        // trims both.
        QStringList heads{lines[at].left(summaryAt)};
        // Four blanks mark a further line of the arguments; the next command has two and ends the
        // loop.
        for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(QStringLiteral("    ")); ++i) {
            // The indent of 4 plus the text must leave a blank before the column: with a column of
            // 40 the text may have 35 characters, at positions 4 to 38.
            EXPECT_LE(lines[i].trimmed().size() + 4, column - 1) << lines[i].toStdString();
            heads << lines[i];
        }
        EXPECT_EQ(joined(heads), head);
    }
    // The nine report names do not fit a line of the column and are broken between them.
    EXPECT_TRUE(r.out.contains(QStringLiteral("  report pr_opera|")));
    // The line break in the searched text shows that the summary ends its line.
    EXPECT_TRUE(r.out.contains(QStringLiteral("отчет в файл PDF, DOC (RTF), XLSX или HTM\n")));
}

TEST(CliHelp, CommandHelpWrapsUnderItsFirstArgument)
{
    const struct {
        const char *command;
        const char *usage;
        const char *summary;
    } cases[] = {
        {"words", "СУММА", "сумма прописью (1234.56 или 1234,56)"},
        {"report", kReportUsage, "отчет в файл PDF, DOC (RTF), XLSX или HTM"},
        {"export-clientbank",
         "ФАЙЛ [--codepage Windows|DOS] [--all] [--force] [--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] "
         "[--account КОД] [--marked 0|1]",
         "выгрузить платежные поручения для \"Клиент-Банк\""},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli({QString::fromUtf8(c.command), QStringLiteral("--help")});
        EXPECT_EQ(r.status, 0) << c.command;
        const QStringList lines = linesOf(r.out);
        // Usage and summary take at least one line each; first() and last() below rely on the list
        // not being empty.
        ASSERT_GE(lines.size(), 2) << c.command;
        // The width of this lead is also the indent of the wrapped lines: "radur-cli words " has
        // 16 characters, so arguments would go on at position 16.
        const QString lead = QStringLiteral("radur-cli ") + QString::fromUtf8(c.command) + QLatin1Char(' ');
        ASSERT_TRUE(lines.first().startsWith(lead)) << lines.first().toStdString();
        QStringList usage{lines.first().mid(lead.size())};
        // Stops before the last line, which is the summary and is compared on its own below.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].startsWith(QString(lead.size(), QLatin1Char(' '))))
                << c.command << ": " << lines[i].toStdString();
            // Together with the check above this makes the indent exact: blanks up to the width of
            // the lead, then text at once.
            EXPECT_NE(lines[i][lead.size()], QLatin1Char(' ')) << lines[i].toStdString();
            usage << lines[i];
        }
        for (const QString &l : lines)
            EXPECT_LE(l.size(), kWidth) << l.toStdString();
        EXPECT_EQ(joined(usage), QString::fromUtf8(c.usage)) << c.command;
        EXPECT_EQ(lines.last(), QStringLiteral("  ") + QString::fromUtf8(c.summary));
    }
}

} // namespace
