/*
 * Runs AcceptMarked() on the command's connection and prints one table row for each row it
 * returns. The table goes to out and the refusal message to err, so redirected output stays a
 * clean table.
 */
#include "cli/AcceptCommand.h"

#include "exchange/BankRegister.h"

namespace
{

QString outcomeText(AcceptedRow::Outcome o)
{
    switch (o) {
    case AcceptedRow::Created:
        return QStringLiteral("создан");
    case AcceptedRow::Matched:
        return QStringLiteral("сверен");
    case AcceptedRow::Refused:
        break;
    }
    return QStringLiteral("отказ");
}

} // namespace

bool AcceptCommand::readArguments(const CliOptions &options, QString &error)
{
    // The result is judged by the text alone, so error must come in empty.
    if (!options.positional().isEmpty())
        error = QStringLiteral("Лишние аргументы");
    return error.isEmpty();
}

int AcceptCommand::work(QTextStream &out, QTextStream &err)
{
    const AcceptResult r = AcceptMarked(db());
    out << "Итог\tОперация\tДата\tНомер\tСумма\tКлиент\tКорр.счет\tПричина\n";
    for (const AcceptedRow &a : r.rows) {
        out << outcomeText(a.outcome) << '\t' << a.OPER << '\t' << value::toText(a.DAT_R) << '\t' << a.DOKU << '\t'
            << a.SUMMA.toPlainString() << '\t' << a.KLIEN << '\t' << a.SCHET << '\t' << a.reason << '\n';
    }
    // Refusals are an ordinary outcome here, each with its reason in the table, and don't change
    // the exit status.
    if (r.refused > 0)
        err << NotAllAcceptedLines().join(QLatin1Char('\n')) << '\n';
    return 0;
}
