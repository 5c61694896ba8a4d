// Reading template files: what a good template gives, and where a broken one is broken.

#include "ReportTestUtil.h"

#include "report/ReportError.h"

#include <QDir>
#include <QTemporaryDir>

using namespace report;
using namespace reporttest;

namespace
{

TEST(TemplateFile, ReadsPageBandsObjectsAndDefaults)
{
    const Template t = templ(QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="pr_test" title="Проба" font-family="Times New Roman" font-size="9">
  <page paper="A4" orientation="landscape" margins="5" margin-left="20"/>
  <reportTitle height="12">
    <text name="tTitle" left="0" top="1" width="100" height="6" font-size="14" bold="yes" align="center"
          valign="middle" frame="left bottom" line-width="0,5" fill="#eeeeee">Заголовок [1 + 1]</text>
  </reportTitle>
  <pageHeader height="5" first-page="no"/>
  <data source="frxA" name="Rows" print-if-empty="yes">
    <columnHeader height="6" repeat="no"/>
    <group condition='[frxA."K"]' new-page="yes">
      <groupHeader height="5" repeat="yes"/>
      <masterData height="5">
        <line left="10" top="0" width="0" height="5" stretch="band"/>
        <rect left="0" top="0" width="10" height="5" frame="none" fill="red"/>
      </masterData>
      <groupFooter height="5"/>
    </group>
    <dataFooter height="5"/>
  </data>
  <band height="3"/>
  <reportSummary height="7"/>
  <pageFooter height="8" last-page="no"/>
</report>)"));
    EXPECT_EQ(t.name, QStringLiteral("pr_test"));
    EXPECT_EQ(t.title, QStringLiteral("Проба"));
    // A4 is 210 by 297, and landscape swaps the two, so width and height already hold the turned
    // sheet.
    EXPECT_DOUBLE_EQ(t.page.width, 297);
    EXPECT_DOUBLE_EQ(t.page.height, 210);
    EXPECT_TRUE(t.page.landscape);
    // margin-left wins over the common margins="5", while the top margin, not named on its own,
    // keeps 5.
    EXPECT_DOUBLE_EQ(t.page.marginLeft, 20);
    EXPECT_DOUBLE_EQ(t.page.marginTop, 5);
    ASSERT_TRUE(t.reportTitle);
    const ReportObject &o = t.reportTitle->objects.at(0);
    EXPECT_EQ(o.name, QStringLiteral("tTitle"));
    EXPECT_EQ(o.font.family, QStringLiteral("Times New Roman")); // the report's default
    EXPECT_DOUBLE_EQ(o.font.size, 14);
    EXPECT_TRUE(o.font.bold);
    EXPECT_EQ(o.align, HAlign::Center);
    EXPECT_EQ(o.valign, VAlign::Middle);
    // Equality, not a bit test: the sides that the attribute leaves out must be off.
    EXPECT_EQ(o.frame, FrameLeft | FrameBottom);
    // The attribute is written "0,5", so a decimal comma has to be read like a point.
    EXPECT_DOUBLE_EQ(o.lineWidth, 0.5);
    EXPECT_EQ(o.fill, QColor(0xee, 0xee, 0xee));
    // Stops the test here if the split went wrong, since the next lines index the parts.
    // "Заголовок [1 + 1]" gives the literal with its trailing blank, then the expression.
    ASSERT_EQ(o.parts.size(), 2);
    EXPECT_EQ(o.parts[0].text, QStringLiteral("Заголовок "));
    EXPECT_TRUE(o.parts[1].isExpression);
    EXPECT_EQ(o.line, 5);
    EXPECT_FALSE(t.pageHeader->onFirstPage);
    EXPECT_FALSE(t.pageFooter->onLastPage);
    // Only the data block and the free band go into the body, in document order. Titles, page
    // header, page footer and summary are not counted among them.
    ASSERT_EQ(t.body.size(), 2u);
    const DataBlock &d = *t.body[0].data;
    EXPECT_EQ(d.source, QStringLiteral("frxA"));
    EXPECT_TRUE(d.printIfEmpty);
    EXPECT_FALSE(d.columnHeader->repeat);
    ASSERT_EQ(d.groups.size(), 1u);
    // The outer brackets of the condition are stripped and the inner quotes stay. The XML
    // attribute uses single quotes to let them through.
    EXPECT_EQ(d.groups[0].conditionText, QStringLiteral("frxA.\"K\""));
    EXPECT_TRUE(d.groups[0].newPage);
    EXPECT_TRUE(d.groups[0].header->repeat);
    EXPECT_EQ(d.masterData.objects.size(), 2u);
    EXPECT_EQ(d.masterData.objects[0].stretch, Stretch::Band);
    // frame="none" leaves no side bits at all.
    EXPECT_EQ(d.masterData.objects[1].frame, 0);
    EXPECT_TRUE(t.body[1].band);
}

// Shows how brackets are told apart: a doubled "[[" prints one "[", the "]" after A closes nothing
// and stays text, and brackets inside a quoted string do not end the expression around them. The
// result is literal, expression, literal.
TEST(TemplateFile, TextContentKeepsLiteralBrackets)
{
    const QList<TextPart> parts = parseTextContent(QStringLiteral("[[A] = [IIF(1 = 1, '[x]', 'y')] and ]"));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].text, QStringLiteral("[A] = "));
    EXPECT_EQ(parts[1].text, QStringLiteral("IIF(1 = 1, '[x]', 'y')"));
    EXPECT_EQ(parts[2].text, QStringLiteral(" and ]"));
}

// One faulty template with the place and the words its error must give. Plain char pointers keep
// the table of cases short; the test turns them into QString as UTF-8.
struct Broken {
    const char *xml;
    int line;
    // A fragment to be found in the message, not the whole of it.
    const char *message;
};

// GoogleTest finds this by argument type and shows the expected message as the parameter; without
// it the struct would be printed as raw bytes.
void PrintTo(const Broken &b, std::ostream *os)
{
    *os << b.message;
}

class BrokenTemplates : public ::testing::TestWithParam<Broken>
{
};

// Each case must end in a ReportError that carries the line both as a number, for code, and in its
// text, for the reader.
TEST_P(BrokenTemplates, SayWhereAndWhat)
{
    const Broken &b = GetParam();
    try {
        templ(QString::fromUtf8(b.xml));
        // FAIL() returns from the test, so a template that loads is reported without reaching the
        // checks of the error.
        FAIL() << "accepted";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.line(), b.line) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.message))) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("test.fr3, строка %1").arg(b.line)))
            << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTemplates,
    ::testing::Values(
        Broken{"<report>\n<reportTitle height=\"5\">\n</report>", 3, "Файл шаблона поврежден"},
        Broken{"<report>\n<reportTitel height=\"5\"/>\n</report>", 2, "Неизвестный элемент <reportTitel>"},
        Broken{"<report>\n<reportTitle height=\"5\">\n<text colour=\"red\"/>\n</reportTitle>\n</report>", 3,
               "Неизвестный атрибут «colour» у <text>"},
        Broken{"<report>\n<reportTitle/>\n</report>", 2, "не задана высота"},
        Broken{"<report>\n<reportTitle height=\"5\">\n<text width=\"abc\"/>\n</reportTitle>\n</report>", 3,
               "«abc» не является числом"},
        Broken{"<report>\n<reportTitle height=\"5\">\n<text>Итого [SUM(x]</text>\n</reportTitle>\n</report>", 3,
               "Ошибка в выражении"},
        Broken{"<report>\n<reportTitle height=\"5\">\n<text>Итого [x</text>\n</reportTitle>\n</report>", 3,
               "не закрыта"},
        Broken{"<report>\n<data source=\"frxA\">\n<columnHeader height=\"5\"/>\n</data>\n</report>", 2,
               "нет полосы <masterData>"},
        Broken{"<report>\n<data>\n<masterData height=\"5\"/>\n</data>\n</report>", 2, "не задан источник данных"},
        Broken{"<report>\n<data source=\"frxA\">\n<group condition=\"1 +\">\n<masterData height=\"5\"/>\n</group>\n"
               "</data>\n</report>",
               3, "Ошибка в выражении"},
        Broken{"<report>\n<page paper=\"B7\"/>\n</report>", 2, "Неизвестный формат бумаги «B7»"},
        Broken{"<report>\n<page margins=\"120\"/>\n</report>", 2, "не оставляют места"},
        Broken{"<report>\n<reportTitle height=\"5\">\n<text bold=\"maybe\"/>\n</reportTitle>\n</report>", 3,
               "ожидается yes или no"},
        Broken{"<report>\n<reportTitle height=\"5\">Итого\n</reportTitle>\n</report>", 2, "вне объекта"},
        Broken{"<template/>", 1, "должен начинаться с элемента <report>"}));

// Covers the two ways a path can fail to be a readable file: nothing there, and a folder of that
// name.
TEST(TemplateFile, AMissingFileIsAMessage)
{
    QTemporaryDir dir;
    // The reason in Russian, never the system's English.
    const struct {
        const char *name;
        bool folder;
        const char *reason;
    } cases[] = {{"nothing.fr3", false, "нет такого файла или папки"}, {"folder.fr3", true, "это папка, а не файл"}};
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (c.folder)
            QDir().mkpath(path);
        try {
            Template::load(path);
            // Unlike FAIL(), this does not return, so the folder case still runs if the first one
            // fails.
            ADD_FAILURE() << c.name;
        } catch (const ReportError &e) {
            // The whole text is compared, path included. Both values go into one arg() call, so a
            // percent sign in the path cannot be taken for a placeholder.
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось прочитать файл шаблона %1: %2").arg(path, c.reason))
                << e.what();
        }
    }
}

TEST(TemplateFile, UnknownSourceOfADataBlockIsReportedAtPreparation)
{
    Engine engine;
    try {
        engine.prepare(templ(QStringLiteral("<report>\n<data source=\"frxNONE\">\n<masterData height=\"5\"/>\n"
                                            "</data>\n</report>")));
        FAIL();
    } catch (const ReportError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Неизвестный источник данных frxNONE"))) << e.what();
    }
}

} // namespace
