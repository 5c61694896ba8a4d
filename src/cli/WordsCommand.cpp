/*
 * Parses its single argument as Money and prints it in words; a wrong argument count gives status
 * 2, an unreadable amount status 1.
 */
#include "cli/WordsCommand.h"

#include "ground/Value.h"
#include "printing/AmountInWords.h"

int WordsCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "Укажите одну сумму: radur-cli words 1234.56\n";
        return 2;
    }
    Money m;
    if (!Money::parse(args.first(), m)) {
        err << "Неверная сумма: " << args.first() << '\n';
        return 1;
    }
    out << AmountInWords(m) << '\n';
    return 0;
}
