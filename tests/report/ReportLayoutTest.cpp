// Laying templates out into pages: page breaks with repeated headers, groups and their sums,
// totals per page, stretched texts, empty sources and the page count.

#include "ReportTestUtil.h"

#include "report/ReportError.h"
#include "report/ReportFormat.h"
#include "report/TextMeasure.h"

#include "ground/Value.h"

#include <QDate>

using namespace report;
using namespace reporttest;

namespace
{

// Rows of documents: a day, a client, an amount in kopecks.
TableSource documents(int count, int perDay = 7)
{
    // Tests own the returned table and hand the engine its address, so the local that receives it
    // has to stay alive for as long as the engine uses it.
    TableSource s({"DAT_R", "KLIEN", "SUMMA", "NAZNA"});
    // Row i falls on day i / perDay by integer division, belongs to client i % 3 and carries i + 1
    // rubles. So documents(10, 4) gives days of 4, 4 and 2 rows, and the first n rows add up to
    // n(n + 1) / 2 rubles, which is where the sums expected below come from.
    for (int i = 0; i < count; ++i)
        s.addRow({QDate(2015, 1, 1).addDays(i / perDay), QStringLiteral("K%1").arg(i % 3),
                  QVariant::fromValue(Money(100 * (i + 1))), QStringLiteral("Оплата %1").arg(i + 1)});
    return s;
}

// Items of a page whose text starts with `prefix`.
QList<const Item *> startingWith(const Page &page, const QString &prefix)
{
    // The pointers lead into page.items and keep the order of the page. They hold only while the
    // page lives and its items are not changed. Lines and other items that are not texts are
    // passed over, and the prefix is matched with its letter case.
    QList<const Item *> out;
    for (const Item &it : page.items)
        if (it.kind == Item::Kind::Text && it.text.startsWith(prefix))
            out << &it;
    return out;
}

// The same SUM expression stands in dataFooter and in pageFooter: the band it is printed in
// decides whether it covers the whole source or just the rows of that page. The band heights are
// part of the test, because the rows per page are worked out from them.
const char *kListTemplate = R"(<report>
  <page paper="A4" margins="10"/>
  <reportTitle height="15"><text width="190" height="10">Ведомость</text></reportTitle>
  <pageHeader height="10"><text width="190" height="10">Шапка [Page]</text></pageHeader>
  <data source="frxD">
    <columnHeader height="8"><text width="190" height="8">Колонки</text></columnHeader>
    <masterData height="10">
      <text width="40" height="10">Строка [Line#]</text>
      <text left="40" width="40" height="10" format="0.00">[frxD."SUMMA"]</text>
    </masterData>
    <dataFooter height="10"><text width="190" height="10">Всего [SUM(frxD."SUMMA")]</text></dataFooter>
  </data>
  <reportSummary height="10"><text width="190" height="10">Документов [COUNT()]</text></reportSummary>
  <pageFooter height="10">
    <text width="100" height="10">Страница [Page] из [TotalPages]</text>
    <text left="100" width="90" height="10">На странице [SUM(frxD."SUMMA")]</text>
  </pageFooter>
</report>)";

// With 23 rows on page 1 and 24 on each of the next three, 95 rows are placed and 5 are left for
// page 5, which still has room for the data footer and the summary. A change to a band height in
// the template moves all of these numbers.
TEST(Layout, PageBreaksRepeatHeadersAndKeepRowsWhole)
{
    TableSource src = documents(100);
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    const Prepared p = engine.prepare(templ(QString::fromUtf8(kListTemplate)));

    // Content height 277 mm: page 1 loses 15 (title) + 10 (header) + 8 (columns) + 10 (footer)
    // and takes 23 rows; the other pages lose 28 and take 24 rows.
    ASSERT_EQ(p.pages.size(), 5u);
    // Counts on across the pages and is not reset, so a row lost, doubled or out of order at a
    // page break shows up as a wrong line number on the next page.
    int row = 0;
    Money pageSum;
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
        const Page &page = p.pages[i];
        EXPECT_DOUBLE_EQ(page.width, 210);
        const QStringList t = texts(page);
        // Counting instead of just looking for the text also catches a column header printed twice
        // on one page.
        EXPECT_EQ(t.count(QStringLiteral("Колонки")), 1) << "page " << i + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("Шапка %1").arg(i + 1)));
        EXPECT_TRUE(t.contains(QStringLiteral("Страница %1 из 5").arg(i + 1)));
        // Comparing with i == 0 checks both sides: the title has to be on the first page and has
        // to be absent from the others.
        EXPECT_EQ(t.contains(QStringLiteral("Ведомость")), i == 0);
        // Starts from zero on each page, because the sum in the page footer covers that page's
        // rows alone.
        qint64 kopecks = 0;
        for (const Item *it : startingWith(page, QStringLiteral("Строка "))) {
            ++row;
            EXPECT_EQ(it->text, QStringLiteral("Строка %1").arg(row));
            // No row crosses into the page footer (it begins 10 mm above the bottom margin).
            EXPECT_LE(it->y + it->h, 297 - 10 - 10 + 1e-3);
            // Row n was given 100 * n kopecks. Page 1 holds rows 1 to 23, so its footer has to say
            // 276,00; the last page holds rows 96 to 100 and says 490,00.
            kopecks += 100 * row;
        }
        // The three cases are the first page, shortened by the title, the last page with what is
        // left over, and the full pages between them.
        EXPECT_EQ(startingWith(page, QStringLiteral("Строка ")).size(), i == 0 ? 23 : (i == 4 ? 5 : 24))
            << "page " << i + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("На странице ") +
                               formatNumber(QStringLiteral("0.00"), Value::fromKopecks(kopecks))))
            << t.join(QLatin1Char('|')).toStdString();
        // The page footer stands at the bottom of the page.
        const Item *footer = startingWith(page, QStringLiteral("Страница ")).value(0);
        // value(0) gives a null pointer when no text matched, so this check has to come before the
        // footer is read.
        ASSERT_TRUE(footer);
        EXPECT_NEAR(footer->y, 297 - 10 - 10, 1e-3);
    }
    EXPECT_EQ(row, 100);
    // Both totals stand after the last row and run over the whole source: 1 + 2 + ... + 100 is
    // 5050 rubles, whatever the pages were.
    const QStringList last = texts(p.pages.back());
    EXPECT_TRUE(last.contains(QStringLiteral("Всего 5050,00")));
    EXPECT_TRUE(last.contains(QStringLiteral("Документов 100")));
}

// The group header prints the count and the sum of rows that come after it, so the engine needs
// the group's totals before it lays out the first of its rows. The date pattern applies to the
// date alone: the count and the sum in the same text keep their default form, "4" and "10,00".
TEST(Layout, GroupsPrintHeadersAndSumsPerGroup)
{
    // Row amounts run from 1 to 10 rubles, so the days add up to 1+2+3+4 = 10, 5+6+7+8 = 26 and
    // 9+10 = 19, and the whole source to 55.
    TableSource src = documents(10, 4); // days of 4, 4 and 2 documents
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxD">
        <group condition='frxD."DAT_R"'>
          <groupHeader height="6"><text width="190" height="6" format="dd.mm.yy">День [frxD."DAT_R"]: [COUNT()] шт., [SUM(frxD."SUMMA")]</text></groupHeader>
          <masterData height="5"><text width="190" height="5">[frxD."NAZNA"]</text></masterData>
          <groupFooter height="6"><text width="190" height="6" format="dd.mm.yy">Итого за [frxD."DAT_R"]: [SUM(frxD."SUMMA")]</text></groupFooter>
        </group>
        <dataFooter height="6"><text width="190" height="6">Всего: [SUM(frxD."SUMMA")]</text></dataFooter>
      </data>
    </report>)")));
    // An ASSERT, not an EXPECT, because the lines after it index the pages and must not run when
    // there are fewer.
    ASSERT_EQ(p.pages.size(), 1u);
    const QStringList expected = {QStringLiteral("День 01.01.15: 4 шт., 10,00"),
                                  QStringLiteral("Оплата 1"),
                                  QStringLiteral("Оплата 2"),
                                  QStringLiteral("Оплата 3"),
                                  QStringLiteral("Оплата 4"),
                                  QStringLiteral("Итого за 01.01.15: 10,00"),
                                  QStringLiteral("День 02.01.15: 4 шт., 26,00"),
                                  QStringLiteral("Оплата 5"),
                                  QStringLiteral("Оплата 6"),
                                  QStringLiteral("Оплата 7"),
                                  QStringLiteral("Оплата 8"),
                                  QStringLiteral("Итого за 02.01.15: 26,00"),
                                  QStringLiteral("День 03.01.15: 2 шт., 19,00"),
                                  QStringLiteral("Оплата 9"),
                                  QStringLiteral("Оплата 10"),
                                  QStringLiteral("Итого за 03.01.15: 19,00"),
                                  QStringLiteral("Всего: 55,00")};
    // The whole list is compared, so the order of headers, rows and footers is checked along with
    // their texts.
    EXPECT_EQ(texts(p.pages[0]), expected);
}

// When the outer key changes, the inner group has to print its footer first, then the outer one,
// and only then does the next outer group open. The new page belongs to the change of the outer
// group: the first group must not leave an empty page in front of it.
TEST(Layout, NestedGroupsCloseInnerFirstAndNewPagePerGroup)
{
    // The six rows (A, B, N) are x 1 0, x 1 1, x 2 2, x 2 3, y 1 4 and y 1 5.
    TableSource src({"A", "B", "N"});
    for (int i = 0; i < 6; ++i)
        src.addRow({i < 4 ? QStringLiteral("x") : QStringLiteral("y"), i % 4 < 2 ? 1 : 2, i});
    Engine engine;
    engine.setSource(QStringLiteral("frxS"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxS">
        <group condition='frxS."A"' new-page="yes">
          <groupHeader height="5"><text width="50" height="5">A=[frxS."A"]</text></groupHeader>
          <group condition='frxS."B"'>
            <groupHeader height="5"><text width="50" height="5">B=[frxS."B"]</text></groupHeader>
            <masterData height="5"><text width="50" height="5">[frxS."N"]</text></masterData>
            <groupFooter height="5"><text width="50" height="5">sumB=[SUM(frxS."N")]</text></groupFooter>
          </group>
          <groupFooter height="5"><text width="50" height="5">sumA=[SUM(frxS."N")]</text></groupFooter>
        </group>
      </data>
    </report>)")));
    ASSERT_EQ(p.pages.size(), 2u);
    // The outer sum runs over both inner groups: 0+1 = 1 and 2+3 = 5 make 6. N holds plain
    // integers, so the sums print without kopecks.
    EXPECT_EQ(texts(p.pages[0]), (QStringList{"A=x", "B=1", "0", "1", "sumB=1", "B=2", "2", "3", "sumB=5", "sumA=6"}));
    // The sums start afresh for the new outer group: 4+5 = 9 is both the inner and the outer
    // total, with nothing carried over from x. The end of the source closes both groups in the
    // same order as a change of key.
    EXPECT_EQ(texts(p.pages[1]), (QStringList{"A=y", "B=1", "4", "5", "sumB=9", "sumA=9"}));
}

// In book order the client changes on every row, so without the sort the rows of one client would
// not stand together. The sort has to be stable for documents 1, 4 and 7 of K0 to keep their
// order.
TEST(Layout, SortedRowsGroupByClientWithTotals)
{
    // Rows come in book order; the report groups them by client, and a client's rows keep
    // their book order.
    TableSource src = documents(7); // clients K0, K1, K2, K0, K1, K2, K0
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxD" sort='frxD."KLIEN"'>
        <group condition='frxD."KLIEN"'>
          <groupHeader height="5"><text width="50" height="5">[frxD."KLIEN"]</text></groupHeader>
          <masterData height="5"><text width="50" height="5">[frxD."NAZNA"]</text></masterData>
          <groupFooter height="5"><text width="50" height="5">[COUNT()]: [SUM(frxD."SUMMA")]</text></groupFooter>
        </group>
      </data>
      <pageFooter height="5"><text width="50" height="5">[SUM(frxD."SUMMA")]</text></pageFooter>
    </report>)")));
    // The sums are 1+4+7 = 12, 2+5 = 7 and 3+6 = 9 rubles. The closing 28,00 is the page footer,
    // which adds up the rows of all groups on the page.
    EXPECT_EQ(texts(p.pages[0]),
              (QStringList{"K0", "Оплата 1", "Оплата 4", "Оплата 7", "3: 12,00", "K1", "Оплата 2", "Оплата 5",
                           "2: 7,00", "K2", "Оплата 3", "Оплата 6", "2: 9,00", "28,00"}));
}

TEST(Layout, GroupHeaderGoesToTheNextPageWithItsFirstRowAndRepeats)
{
    // 26 rows of 10 mm and their header leave 10 mm of the 280: the second day's header would be the
    // last thing on page 1 without its row.
    TableSource src = documents(40, 26);
    // Day one has 26 rows and day two the remaining 14. The header of day two would fit into the
    // last 10 mm by itself, so only the rule that a header needs room for its first row moves it.
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <page margins="10" margin-top="7"/>
      <data source="frxD">
        <group condition='frxD."DAT_R"'>
          <groupHeader height="10" repeat="yes"><text width="190" height="10" format="dd.mm">День [frxD."DAT_R"]</text></groupHeader>
          <masterData height="10"><text width="190" height="10">[frxD."NAZNA"]</text></masterData>
        </group>
      </data>
    </report>)")));
    ASSERT_EQ(p.pages.size(), 2u);
    const QStringList first = texts(p.pages[0]);
    EXPECT_EQ(first.first(), QStringLiteral("День 01.01"));
    EXPECT_EQ(first.last(), QStringLiteral("Оплата 26"));
    EXPECT_FALSE(first.contains(QStringLiteral("День 02.01")));
    EXPECT_EQ(texts(p.pages[1]).first(), QStringLiteral("День 02.01"));

    // A group that goes on over a page break repeats its header.
    TableSource big = documents(40, 40);
    // The same name now stands for the new table. All 40 of its rows share one day, so the header
    // on page 2 can only come from the repeat: no new group starts there.
    engine.setSource(QStringLiteral("frxD"), &big);
    const Prepared q = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxD">
        <group condition='frxD."DAT_R"'>
          <groupHeader height="10" repeat="yes"><text width="190" height="10" format="dd.mm">День [frxD."DAT_R"]</text></groupHeader>
          <masterData height="10"><text width="190" height="10">[frxD."NAZNA"]</text></masterData>
        </group>
      </data>
    </report>)")));
    ASSERT_EQ(q.pages.size(), 2u);
    EXPECT_EQ(texts(q.pages[1]).first(), QStringLiteral("День 01.01"));
    // The repeated header comes before the row that continues the group, and row 27 is neither
    // skipped nor printed again.
    EXPECT_EQ(texts(q.pages[1]).value(1), QStringLiteral("Оплата 27"));
}

// The four elements of the band cover the ways to follow a grown row: the text that makes it grow,
// a cell and a line with stretch="band", and a growing cell whose own text is short.
TEST(Layout, StretchedTextsGrowTheirBandAndFramesFollow)
{
    TableSource src({"T"});
    src.addRow({QStringLiteral("Короткий")});
    src.addRow({QString(QStringLiteral("Длинное назначение платежа ")).repeated(8)});
    src.addRow({QStringLiteral("Снова короткий")});
    Engine engine;
    engine.setSource(QStringLiteral("frxS"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxS">
        <masterData height="5">
          <text name="t" width="60" height="5" stretch="grow" frame="all">[frxS."T"]</text>
          <text name="n" left="60" width="20" height="5" stretch="band" frame="all">№</text>
          <text name="g" left="80" width="20" height="5" stretch="grow" frame="all">коротко</text>
          <line left="100" top="0" width="0" height="5" stretch="band"/>
        </masterData>
      </data>
    </report>)")));
    const Page &page = p.pages.at(0);
    // Three rows of four elements, in template order: items 0 to 3 are the first row, 4 to 7 the
    // long one, and 8 starts the third. The indices below rest on this count.
    ASSERT_EQ(page.items.size(), 12u);
    const Item &shortText = page.items[0];
    const Item &longText = page.items[4];
    const Item &longNo = page.items[5];
    const Item &longShortCell = page.items[6];
    const Item &longLine = page.items[7];
    const Item &afterText = page.items[8];
    EXPECT_FLOAT_EQ(shortText.h, 5);
    // More than two line breaks means at least four lines, which the 5 mm box of the template
    // could not take.
    EXPECT_GT(longText.text.count(QLatin1Char('\n')), 2);
    EXPECT_GT(longText.h, 15);
    // The whole text fits into the grown box.
    TextMeasure m;
    const FontMetricsMm fm = m.metrics(QStringLiteral("Arial"), false, false, 10);
    EXPECT_LE((longText.text.count(QLatin1Char('\n')) + 1) * fm.lineSpacing + 0.4, longText.h + 1e-3);
    for (const QString &line : longText.text.split(QLatin1Char('\n')))
        EXPECT_LE(m.width(QStringLiteral("Arial"), false, false, 10, line), 59.0 + 1e-6) << line.toStdString();
    // Frames are drawn around each cell, so the cells of a row need one common height or their
    // borders would end at different levels.
    EXPECT_FLOAT_EQ(longNo.h, longText.h);
    EXPECT_FLOAT_EQ(longShortCell.h, longText.h) << "a growing cell follows its row";
    EXPECT_FLOAT_EQ(longLine.h, longText.h);
    // The next row starts where the grown one ends, not at the 5 mm the template gives the band.
    EXPECT_NEAR(afterText.y, longText.y + longText.h, 1e-3);
}

// Without stretch the box keeps its height, and the words that would go to further lines are
// dropped while the beginning stays.
TEST(Layout, TextsThatDoNotGrowAreCutToTheirBox)
{
    Engine engine;
    const Prepared p = engine.prepare(templ(QStringLiteral(
        "<report><reportTitle height=\"5\"><text width=\"30\" height=\"5\">один два три четыре пять шесть семь "
        "восемь</text></reportTitle></report>")));
    EXPECT_EQ(p.pages[0].items[0].text.count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(p.pages[0].items[0].text.startsWith(QStringLiteral("один")));
}

// A shrinking text keeps its size when it fits its box and gets only as small as it must
// otherwise: the payment code of the payment order, from "0" to the 25 characters the form takes.
TEST(Layout, ShrinkingTextsGetSmallerOnlyWhenTheyDoNotFit)
{
    // Both size limits are inclusive, so equal values pin the size exactly, as 10 and 10 do for a
    // text that must not shrink.
    struct Case {
        const char *what;
        QString value;
        QString attrs;
        double minSize, maxSize; // of the laid-out text
        bool whole;              // every character is printed
    };
    const QString digits25 = QStringLiteral("1234567890123456789012345");
    const Case cases[] = {
        {"a short value keeps the size", QStringLiteral("0"), QStringLiteral("shrink=\"yes\""), 10, 10, true},
        {"one that fits keeps it", QStringLiteral("123456"), QStringLiteral("shrink=\"yes\""), 10, 10, true},
        {"20 digits in two lines", digits25.left(20), QStringLiteral("shrink=\"yes\""), 5, 7, true},
        {"25 digits in two lines", digits25, QStringLiteral("shrink=\"yes\""), 5, 7, true},
        {"on one line when it may not break", digits25.left(20), QStringLiteral("shrink=\"yes\" wrap=\"no\""), 4, 5.5,
         true},
        {"not below 4 points: then cut", QString(120, QLatin1Char('7')), QStringLiteral("shrink=\"yes\""), 4, 4, false},
        {"without shrink the size stays", digits25, QString(), 10, 10, false},
    };
    // Measures the printed text again, apart from the engine, so the fit is not taken on the
    // engine's word.
    TextMeasure m;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TableSource src({"UIN"});
        src.addRow({c.value});
        Engine engine;
        engine.setSource(QStringLiteral("frxS"), &src);
        const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report font-family="Arial" font-size="10">
          <data source="frxS"><masterData height="5">
            <text left="115" width="20" height="5" padding="0.3 0" %1>[frxS."UIN"]</text>
          </masterData></data>
        </report>)")
                                                    .arg(c.attrs)));
        const Item &it = p.pages.at(0).items.at(0);
        // The size is read from the item's style in the prepared report, because the template says
        // 10 for every case and the shrunk size exists only in the result.
        const double size = p.style(it.style).fontSize;
        EXPECT_GE(size, c.minSize);
        EXPECT_LE(size, c.maxSize);
        EXPECT_FLOAT_EQ(it.h, 5) << "the box stays";
        // The line breaks put in by the layout are removed before comparing. For the cut cases the
        // comparison must fail, which proves that characters really were left out.
        EXPECT_EQ(QString(it.text).remove(QLatin1Char('\n')) == c.value, c.whole) << it.text.toStdString();
        if (!c.whole)
            continue;
        // What is printed fits the box at the size it is printed.
        const QStringList lines = it.text.split(QLatin1Char('\n'));
        // The limits come from the template: a 20 mm width less 0.3 mm of padding on either side
        // is 19.4, and with no vertical padding the full 5 mm height is usable.
        const FontMetricsMm fm = m.metrics(QStringLiteral("Arial"), false, false, size);
        EXPECT_LE(lines.size() * fm.lineSpacing, 5 + 0.01);
        for (const QString &line : lines)
            EXPECT_LE(m.width(QStringLiteral("Arial"), false, false, size, line), 19.4 + 0.01);
        // Half a point larger would not have fitted.
        if (size < 10) {
            // A text still at 10 points did not shrink, so only smaller ones are tried half a
            // point larger. The wrapping flag is true unless the case sets wrap, so the trial
            // breaks lines as the layout did.
            const double larger = size + 0.5;
            const QStringList at = m.breakLines(c.value, QStringLiteral("Arial"), false, false, larger, 19.4,
                                                !c.attrs.contains(QStringLiteral("wrap")));
            double widest = 0;
            for (const QString &line : at)
                widest = std::max(widest, m.width(QStringLiteral("Arial"), false, false, larger, line));
            // Either limit may be the one that is broken: wrapped digits run out of height with
            // one line too many, while a text that may not wrap stays on one line and runs out of
            // width.
            EXPECT_TRUE(at.size() * m.metrics(QStringLiteral("Arial"), false, false, larger).lineSpacing > 5.01 ||
                        widest > 19.41);
        }
    }
}

TEST(Layout, AnEmptySourcePrintsNoRowsAndZeroTotals)
{
    // The source has its column but no rows, so the field names still resolve and only the data is
    // missing.
    TableSource empty({"SUMMA"});
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &empty);
    const QString xml = QStringLiteral(R"(<report>
      <reportTitle height="10"><text width="100" height="10">Отчет</text></reportTitle>
      <data source="frxD" print-if-empty="%1">
        <columnHeader height="5"><text width="100" height="5">Колонки</text></columnHeader>
        <masterData height="5"><text width="100" height="5">[frxD."SUMMA"]</text></masterData>
        <dataFooter height="5"><text width="100" height="5">Итого [SUM(frxD."SUMMA")]</text></dataFooter>
      </data>
      <reportSummary height="5"><text width="100" height="5" format="0.00">Всего [SUM(frxD."SUMMA")] / [COUNT(frxD)]</text></reportSummary>
    </report>)");
    const Prepared p = engine.prepare(templ(xml.arg(QStringLiteral("no"))));
    ASSERT_EQ(p.pages.size(), 1u);
    // With "no" the whole data block disappears, column header and data footer included, while the
    // title and the summary outside it are printed. The pattern of the summary applies to both
    // expressions, so the count shows as 0,00 too.
    EXPECT_EQ(texts(p.pages[0]), (QStringList{"Отчет", "Всего 0,00 / 0,00"}));
    const Prepared q = engine.prepare(templ(xml.arg(QStringLiteral("yes"))));
    // A sum over no rows prints without a format as "0", not "0,00", as there was no money value
    // to add. The row band itself stays out even with "yes".
    EXPECT_EQ(texts(q.pages[0]), (QStringList{"Отчет", "Колонки", "Итого 0", "Всего 0,00 / 0,00"}));
}

TEST(Layout, FieldsOutsideRowsReadTheCurrentRow)
{
    TableSource src = documents(5);
    // Rows count from zero, so current row 3 is document 4.
    src.setCurrentRow(3);
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    EXPECT_EQ(printed(engine, QStringLiteral("frxD.\"NAZNA\"")), QStringLiteral("Оплата 4"));
    // The row is moved after setSource and the next print follows it, so the engine reads the
    // table itself and not a copy taken earlier.
    src.setCurrentRow(7); // past the end: nothing
    EXPECT_EQ(printed(engine, QStringLiteral("frxD.\"NAZNA\"")), QString());
}

// The total is known only after the last page is laid out, but the subtraction on page 1 already
// needs it as a number, so it cannot be put into the finished text afterwards. With three pages
// the footers say 3 - 1 = 2 and 3 - 3 = 0.
TEST(Layout, PageCountUsedInACalculationLaysOutTwice)
{
    TableSource src = documents(60);
    Engine engine;
    engine.setSource(QStringLiteral("frxD"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <data source="frxD"><masterData height="10"><text width="50" height="10">[frxD."NAZNA"]</text></masterData></data>
      <pageFooter height="5"><text width="100" height="5">Осталось [TotalPages - Page]</text></pageFooter>
    </report>)")));
    ASSERT_EQ(p.pages.size(), 3u);
    EXPECT_TRUE(texts(p.pages[0]).contains(QStringLiteral("Осталось 2")));
    EXPECT_TRUE(texts(p.pages[2]).contains(QStringLiteral("Осталось 0")));
}

TEST(Layout, LandscapePagesAndHiddenZeros)
{
    TableSource src({"DT", "KT"});
    src.addRow({QVariant::fromValue(Money(0)), QVariant::fromValue(Money(150000))});
    Engine engine;
    engine.setSource(QStringLiteral("frxS"), &src);
    const Prepared p = engine.prepare(templ(QStringLiteral(R"(<report>
      <page orientation="landscape"/>
      <data source="frxS"><masterData height="5">
        <text width="30" height="5" format="# ##0.00" hide-zeros="yes">[frxS."DT"]</text>
        <text left="30" width="30" height="5" format="# ##0.00" hide-zeros="yes" align="right">[frxS."KT"]</text>
      </masterData></data>
    </report>)")));
    EXPECT_DOUBLE_EQ(p.pages[0].width, 297);
    EXPECT_DOUBLE_EQ(p.pages[0].height, 210);
    // A hidden zero leaves an item with empty text in place, so the cell is still there and the
    // next one keeps its index.
    EXPECT_EQ(texts(p.pages[0]), (QStringList{"", "1 500,00"}));
    // The hidden zero also drops its numeric value, so whoever reads the numbers of a page sees an
    // empty cell and not 0. The other cell keeps its value in rubles, 1500.0 for 150000 kopecks,
    // beside the grouped text.
    EXPECT_FALSE(p.pages[0].items[0].hasNumber());
    EXPECT_DOUBLE_EQ(p.pages[0].items[1].number, 1500.0);
}

TEST(Layout, AppendPutsReportsOneAfterAnother)
{
    Engine engine;
    Prepared a = engine.prepare(templ(QStringLiteral(
        "<report><reportTitle height=\"5\"><text width=\"50\" height=\"5\">Первый</text></reportTitle></report>")));
    const Prepared b = engine.prepare(templ(QStringLiteral("<report><reportTitle height=\"5\"><text width=\"50\" "
                                                           "height=\"5\" bold=\"yes\">Второй</text></reportTitle>"
                                                           "</report>")));
    a.append(b);
    ASSERT_EQ(a.pages.size(), 2u);
    EXPECT_EQ(texts(a.pages[1]), QStringList{"Второй"});
    // An item refers to its style through the report that holds it. After the append, the item
    // from the second report has to find its bold style through the first one, and the first
    // report's own item must not pick it up.
    EXPECT_TRUE(a.style(a.pages[1].items[0].style).bold);
    EXPECT_FALSE(a.style(a.pages[0].items[0].style).bold);
}

TEST(TextBreaking, KeepsBlanksInsideLinesAndCutsLongWords)
{
    TextMeasure m;
    const QString family = QStringLiteral("Arial");
    // Blanks inside a line stay as written (the amount in words has two after "тысяча").
    EXPECT_EQ(m.breakLines(QStringLiteral("Одна тысяча  рублей 00 копеек"), family, false, false, 10, 150, true),
              QStringList{QStringLiteral("Одна тысяча  рублей 00 копеек")});
    // Lines break between words; the blanks at a break are dropped.
    const QStringList lines =
        m.breakLines(QStringLiteral("один два  три четыре пять"), family, false, false, 10, 20, true);
    // At least two lines are needed, or the checks on the blanks at a break would prove nothing.
    ASSERT_GT(lines.size(), 1);
    for (const QString &l : lines) {
        EXPECT_FALSE(l.startsWith(QLatin1Char(' ')));
        EXPECT_FALSE(l.endsWith(QLatin1Char(' ')));
        EXPECT_LE(m.width(family, false, false, 10, l), 20 + 1e-6);
    }
    // Joining puts one blank back for each break. The double blank survives if it falls inside a
    // line, so simplified() evens it out before the words are compared.
    EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(), QStringLiteral("один два три четыре пять"));
    // A word longer than the line is cut.
    const QStringList cut = m.breakLines(QString(40, QChar(0x428)), family, false, false, 10, 30, true);
    EXPECT_GT(cut.size(), 1);
    // Joined with nothing between them, the pieces give the word back exactly: cutting loses no
    // letter and adds no hyphen.
    EXPECT_EQ(cut.join(QString()), QString(40, QChar(0x428)));
    // Line breaks in the text stay; without wrapping nothing else breaks.
    EXPECT_EQ(m.breakLines(QStringLiteral("а\nб  в\n"), family, false, false, 10, 1, false),
              (QStringList{"а", "б  в", ""}));
    // An empty text still gives one empty line, not an empty list, so a height worked out from the
    // number of lines is never zero lines.
    EXPECT_EQ(m.breakLines(QString(), family, false, false, 10, 10, true), QStringList{QString()});
    // Sizes scale: twice the points, twice the width.
    EXPECT_NEAR(m.width(family, false, false, 20, QStringLiteral("Платеж")),
                2 * m.width(family, false, false, 10, QStringLiteral("Платеж")), 1e-9);
}

} // namespace
