// The values the previews hand to the templates: the heading of a period names only the days
// that are set.

#include "printing/ReportValues.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(ReportValues, PeriodHeadingNamesOnlyTheBoundsThatAreSet)
{
    const QVariant from = QDate(2015, 9, 1), to = QDate(2015, 9, 30), none;
    const struct {
        QVariant from, to;
        QString format;
        const char *expected;
    } cases[] = {
        {from, to, "dd.mm.yyyy", "за период с 01.09.2015 по 30.09.2015"},
        {from, none, "dd.mm.yyyy", "за период с 01.09.2015"},
        {none, to, "dd.mm.yyyy", "за период по 30.09.2015"},
        {none, none, "dd.mm.yyyy", "за весь период"},
        {QVariant(QDate()), to, "dd.mm.yyyy", "за период по 30.09.2015"}, // an emptied date field
        {from, from, "dd.mm.yy", "за период с 01.09.15 по 01.09.15"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeriodText(c.from, c.to, c.format).toStdString(), c.expected)
            << c.from.toString().toStdString() << " - " << c.to.toString().toStdString();
}
