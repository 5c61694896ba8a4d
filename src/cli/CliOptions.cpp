#include "cli/CliOptions.h"

CliOptions::CliOptions(const QStringList &args, const QStringList &valueOptions, const QStringList &flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            if (flags.contains(a)) {
                values_.insert(a, QStringLiteral("1"));
            } else if (valueOptions.contains(a)) {
                if (i + 1 >= args.size()) {
                    error_ = QStringLiteral("Не указано значение параметра %1").arg(a);
                    return;
                }
                values_.insert(a, args[++i]);
            } else {
                error_ = QStringLiteral("Неизвестный параметр %1").arg(a);
                return;
            }
        } else {
            positional_ << a;
        }
    }
}
