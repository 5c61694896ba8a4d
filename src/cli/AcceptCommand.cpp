#include "cli/AcceptCommand.h"

#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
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

int AcceptCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args, {QStringLiteral("--dir")});
    if (!opts.error().isEmpty() || !opts.positional().isEmpty()) {
        err << (opts.error().isEmpty() ? QStringLiteral("Лишние аргументы") : opts.error()) << '\n'
            << "Использование: radur-cli accept " << usage() << '\n';
        return 2;
    }
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        const AcceptResult r = AcceptMarked(base.db());
        out << "Итог\tОперация\tДата\tНомер\tСумма\tКлиент\tКорр.счет\tПричина\n";
        for (const AcceptedRow &a : r.rows) {
            out << outcomeText(a.outcome) << '\t' << a.OPER << '\t' << value::toText(a.DAT_R) << '\t' << a.DOKU << '\t'
                << a.SUMMA.toPlainString() << '\t' << a.KLIEN << '\t' << a.SCHET << '\t' << a.reason << '\n';
        }
        if (r.refused > 0)
            err << NotAllAcceptedLines().join(QLatin1Char('\n')) << '\n';
        return 0;
    });
}
