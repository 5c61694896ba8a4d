/*
 * Turns the shared document options into a DocumentFilter. valueOptions() feeds the parser,
 * usage() the help, and read() takes the parsed result back, so a new option has to be added in
 * all three.
 */
#include "cli/DocumentFilterOptions.h"

#include "app/ReportPeriod.h"
#include "cli/CliOptions.h"

#include <QDate>

namespace DocumentFilterOptions
{

namespace
{

// An option that was not given counts as success and leaves `out` as it was, which is how "no
// restriction" is kept. Text that is no calendar date, such as 31.02.2024, is refused.
bool readDate(const CliOptions &options, const QString &name, QVariant &out, QString &error)
{
    if (!options.has(name))
        return true;
    const QString text = options.value(name).trimmed();
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) {
        error = QStringLiteral("Неверная дата %1: %2 (нужно дд.мм.гггг)").arg(name, text);
        return false;
    }
    out = d;
    return true;
}

} // namespace

QStringList valueOptions()
{
    return {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--client"), QStringLiteral("--account"),
            QStringLiteral("--marked")};
}

QString usage()
{
    return QStringLiteral("[--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] [--account КОД] [--marked 0|1]");
}

bool read(const CliOptions &options, DocumentFilter &filter, QString &error)
{
    // Filled apart from the caller's filter, which is therefore assigned only after every check
    // has passed.
    DocumentFilter f;
    if (!readDate(options, QStringLiteral("--from"), f.DF_, error) ||
        !readDate(options, QStringLiteral("--to"), f.DT_, error))
        return false;
    // Runs even when one or both dates were not given, so it must accept unset values.
    error = PeriodOrderError(f.DF_, f.DT_);
    if (!error.isEmpty())
        return false;
    if (options.has(QStringLiteral("--client")))
        f.KLIEN_ = options.value(QStringLiteral("--client"));
    if (options.has(QStringLiteral("--account")))
        f.SCHET_ = options.value(QStringLiteral("--account"));
    if (options.has(QStringLiteral("--marked"))) {
        const QString m = options.value(QStringLiteral("--marked")).trimmed();
        if (m != QLatin1String("0") && m != QLatin1String("1")) {
            error = QStringLiteral("Неверное значение --marked: %1 (нужно 0 или 1)").arg(m);
            return false;
        }
        f.STS_ = m.toInt();
    }
    filter = f.normalized();
    return true;
}

} // namespace DocumentFilterOptions
