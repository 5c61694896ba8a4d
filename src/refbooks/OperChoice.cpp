/*
 * Supplies the fixed rows of the operation chooser and turns a chosen row into its operation code,
 * empty for a heading.
 */
#include "refbooks/OperChoice.h"

QList<OperChoiceRow> OperChoice::rows(const QString &listName)
{
    if (listName.compare(QLatin1String("RADUR"), Qt::CaseInsensitive) != 0)
        return {};
    // Order matters: initialRow() is 1, so an operation has to stay directly below the first
    // heading.
    return {
        {QStringLiteral("           - Кредит -"), QString()},
        {QStringLiteral("   Платежное поручение [п/п]"), QStringLiteral("kp")},
        {QStringLiteral("   Выписка [списание]"), QStringLiteral("kt")},
        {QStringLiteral("           - Дебет -"), QString()},
        {QStringLiteral("   Выписка [поступление]"), QStringLiteral("dt")},
        {QStringLiteral("   Платежное требование [п/т]"), QStringLiteral("dp")},
    };
}

QString OperChoice::codeAt(const QList<OperChoiceRow> &rows, int row)
{
    if (row < 0 || row >= rows.size())
        return QString();
    return rows[row].code;
}
