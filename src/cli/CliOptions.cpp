/*
 * Sorts the arguments in one pass into flags, option values and positional words, stopping at the
 * first bad one; what came before it stays stored, so error() has to be looked at first.
 */
#include "cli/CliOptions.h"

CliOptions::CliOptions(const QStringList &args, const QStringList &valueOptions, const QStringList &flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            if (flags.contains(a)) {
                m_values.insert(a, QStringLiteral("1"));
            } else if (valueOptions.contains(a)) {
                if (i + 1 >= args.size()) {
                    m_error = QStringLiteral("Не указано значение параметра %1").arg(a);
                    return;
                }
                // Takes the next argument whatever it looks like, and a repeated option keeps its
                // last value.
                m_values.insert(a, args[++i]);
            } else {
                m_error = QStringLiteral("Неизвестный параметр %1").arg(a);
                return;
            }
        } else {
            m_positional << a;
        }
    }
}
