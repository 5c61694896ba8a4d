// The report period: empty until first asked for, then the date of the latest document.

#include "app/ReportPeriod.h"
#include "app/AppData.h"
#include "fbapi/FbConnection.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <QDateTime>

#include <string>

#include <gtest/gtest.h>

// Exercises the lazy start and end of a report period and the check on their order. The first
// start() or end() reads the latest document date and uses it for both ends; from then on, or
// after a setter, the period is known and the database is not asked again. The order check needs
// no database and returns an empty text when the period is acceptable.
TEST(ReportPeriodTest, FirstQuestionTakesTheLatestDocumentDate)
{
    ProgramFolder pf;
    AppData dm(pf.path());
    ASSERT_TRUE(dm.ConnectDb().ok());

    ReportPeriod empty;
    EXPECT_FALSE(empty.known());
    EXPECT_TRUE(empty.start(dm.db()).isNull()) << "no documents: an empty period";
    // An empty answer counts as known too, which is why the documents inserted next do not change
    // this period.
    EXPECT_TRUE(empty.known());

    const char *insert =
        "insert into RADUR (NMR, OPER, DAT_R, DATA, SUMMA) values (gen_id(entity_id, 1), 'kp', :D, :D, 1)";
    // The latest date stands in the middle, so neither the first nor the last row inserted would
    // pass for it.
    for (const QDate &d : {QDate(2015, 3, 1), QDate(2015, 10, 5), QDate(2014, 12, 31)})
        dm.db().execute(insert, {{"D", d}});
    EXPECT_TRUE(empty.end(dm.db()).isNull()) << "known once: not read again";

    ReportPeriod period;
    EXPECT_EQ(period.end(dm.db()).toDate(), QDate(2015, 10, 5));
    EXPECT_EQ(period.start(dm.db()).toDate(), QDate(2015, 10, 5));
    period.setStart(QDate(2015, 1, 1));
    EXPECT_EQ(period.start(dm.db()).toDate(), QDate(2015, 1, 1));
    EXPECT_EQ(period.end(dm.db()).toDate(), QDate(2015, 10, 5));

    // Set before it was ever asked: the other end stays empty, nothing is read.
    ReportPeriod set;
    set.setEnd(QDate(2015, 12, 31));
    EXPECT_TRUE(set.known());
    EXPECT_TRUE(set.start(dm.db()).isNull());
    EXPECT_EQ(ReportPeriod::latestDocumentDate(dm.db()).toDate(), QDate(2015, 10, 5));
}

TEST(ReportPeriodTest, AStartAfterTheEndIsNamedWithBothDates)
{
    // The ends are variants: either may be null, and a QDateTime at midnight is compared with a
    // QDate and printed as a plain day.
    const struct {
        QVariant start, end;
        const char *error;
    } cases[] = {
        {QDate(2015, 2, 1), QDate(2015, 1, 31), "Начало периода (01.02.2015) позже его конца (31.01.2015)"},
        {QDate(2016, 1, 1), QDate(2015, 12, 31), "Начало периода (01.01.2016) позже его конца (31.12.2015)"},
        {QDateTime(QDate(2015, 3, 2), QTime(0, 0)), QDate(2015, 3, 1),
         "Начало периода (02.03.2015) позже его конца (01.03.2015)"},
        {QDate(2015, 3, 1), QDate(2015, 3, 1), ""}, // one day
        {QDate(2015, 1, 1), QDate(2015, 12, 31), ""},
        {QDate(2015, 3, 1), QVariant(), ""}, // an open end restricts nothing
        {QVariant(), QDate(2015, 3, 1), ""},
        {QVariant(), QVariant(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeriodOrderError(c.start, c.end).toStdString(), std::string(c.error))
            << c.start.toString().toStdString() << " - " << c.end.toString().toStdString();
}
