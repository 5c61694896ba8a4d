/*
 * Turns dataset values into the strings the previews hand to report templates. The two Quoted
 * functions end in report::textLiteral, so their result is already an engine expression;
 * PeriodText and MarkText return bare text, which has to become a literal before it can be a
 * variable's value.
 */
#include "printing/ReportValues.h"

#include "common/DisplayFormat.h"
#include "ground/Value.h"
#include "report/Expression.h"

QString QuotedText(const QVariant &value)
{
    return report::textLiteral(value::toText(value));
}

QString QuotedDate(const QVariant &date, const QString &format, bool emptyPattern)
{
    return report::textLiteral(FmtDate(date, format, emptyPattern));
}

QString PeriodText(const QVariant &from, const QVariant &to, const QString &format)
{
    const bool hasFrom = !value::isNull(from), hasTo = !value::isNull(to);
    if (!hasFrom && !hasTo)
        return QStringLiteral("за весь период");
    QString text = QStringLiteral("за период");
    if (hasFrom)
        text += QStringLiteral(" с ") + FmtDate(from, format, false);
    if (hasTo)
        text += QStringLiteral(" по ") + FmtDate(to, format, false);
    return text;
}

QString MarkText(const QVariant &mark)
{
    if (value::isNull(mark))
        return QString();
    bool ok = false;
    const int n = mark.toInt(&ok);
    // A mark that does not convert to a number leaves ok false and reads as unmarked, just as 0 or
    // 2 does.
    return ok && n == 1 ? QStringLiteral("с меткой") : QStringLiteral("без метки");
}
