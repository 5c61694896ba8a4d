/*
 * Two commands over the bank directory: one loads a file into it, the other searches it. In both,
 * readArguments() stores the single argument in a member that work() then uses.
 */
#include "cli/BankCommands.h"

#include "refbooks/BankDirectory.h"

#include <QDir>

bool ImportBanksCommand::readArguments(const CliOptions &options, QString &error)
{
    if (options.positional().size() > 1)
        error = QStringLiteral("Лишние аргументы");
    else if (options.positional().isEmpty())
        error = QStringLiteral("Не указан файл справочника");
    else
        m_file = options.positional().first();
    return error.isEmpty();
}

int ImportBanksCommand::work(QTextStream &out, QTextStream &err)
{
    const BankLoadResult r = LoadBankDirectory(db(), m_file);
    if (!r.ok) {
        // Both texts go into one arg() call, so a "%2" inside the file name is not taken for a
        // place marker.
        err << QStringLiteral("Справочник БИК не загружен: файл %1, %2").arg(QDir::toNativeSeparators(m_file), r.error)
            << '\n';
        return 1;
    }
    out << QStringLiteral("Загружено банков: %1").arg(r.loaded) << '\n';
    // The deletion line appears only when something was deleted; a load without deletions prints
    // one line.
    if (r.deleted > 0)
        out << QStringLiteral("Удалено банков: %1").arg(r.deleted) << '\n';
    return 0;
}

bool BanksCommand::readArguments(const CliOptions &options, QString &error)
{
    if (options.positional().size() > 1)
        error = QStringLiteral("Лишние аргументы");
    else if (!options.positional().isEmpty())
        m_text = options.positional().first();
    return error.isEmpty();
}

int BanksCommand::work(QTextStream &out, QTextStream &)
{
    out << QStringLiteral("БИК\tНаименование\tНаселенный пункт\tКорр.счет\tСостояние\n");
    for (const BankInfo &b : SearchBanks(db(), m_text))
        out << b.bik << '\t' << b.name << '\t' << b.place << '\t' << b.account << '\t' << b.stateText() << '\n';
    return 0;
}
