// Exported files read back by programs that are not ours: pdftotext and pdffonts for PDF,
// LibreOffice for RTF (through a PDF of its own) and XLSX (as CSV). The amounts, the amount in
// words and the totals must come back.

#include "ReportTestUtil.h"

#include "report/PagePainter.h"
#include "report/PdfFile.h"
#include "report/ReportError.h"
#include "report/ReportWriters.h"
#include "report/TextMeasure.h"

#include "ground/Value.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>

using namespace report;
using namespace reporttest;

namespace
{

const char *kOrders = R"(<report title="Ведомость">
  <reportTitle height="12">
    <text width="190" height="8" font-size="12" bold="yes" align="center">Ведомость платежей</text>
  </reportTitle>
  <data source="frxD">
    <columnHeader height="6">
      <text width="60" height="6" frame="all">Получатель</text>
      <text left="60" width="30" height="6" frame="all" align="right">Сумма</text>
      <text left="90" width="100" height="6" frame="all">Прописью</text>
    </columnHeader>
    <masterData height="6">
      <text width="60" height="6" frame="all" stretch="band">[frxD."NAME"]</text>
      <text left="60" width="30" height="6" frame="all" align="right" format="# ##0.00" stretch="band">[frxD."SUMMA"]</text>
      <text left="90" width="100" height="6" frame="all" stretch="grow">[Words(frxD."SUMMA")]</text>
    </masterData>
    <dataFooter height="6">
      <text width="60" height="6">Итого</text>
      <text left="60" width="30" height="6" align="right" format="# ##0.00">[SUM(frxD."SUMMA")]</text>
    </dataFooter>
  </data>
  <pageFooter height="6"><text width="190" height="6" align="right">Страница [Page] из [TotalPages]</text></pageFooter>
</report>)";

class Export : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        src.setFields({"NAME", "SUMMA"});
        src.addRow({QStringLiteral("ООО «Ромашка»"), QVariant::fromValue(Money(150000))});
        src.addRow({QStringLiteral("ИП Д'Артаньян"), QVariant::fromValue(Money(123456))});
        src.addRow({QStringLiteral("АО Лютик"), QVariant::fromValue(Money(5))});
        engine.setSource(QStringLiteral("frxD"), &src);
        // Stands in for the program's amount in words: the engine does not know it.
        engine.registerFunction(QStringLiteral("Words"), [](const QVariantList &a) {
            const qint64 k = a.value(0).value<Money>().kopecks;
            return QVariant(QStringLiteral("%1 рублей %2 копеек").arg(k / 100).arg(k % 100, 2, 10, QLatin1Char('0')));
        });
        prepared = engine.prepare(templ(QString::fromUtf8(kOrders)));
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Runs LibreOffice on a file; its own profile folder keeps it apart from other runs.
    QString libreOffice(const QString &file, const QString &target)
    {
        const QString soffice = tool(QStringLiteral("soffice"), QStringLiteral("libreoffice-writer-nogui"));
        if (soffice.isEmpty())
            return QString();
        const QString out = path(QStringLiteral("lo-out"));
        QDir().mkpath(out);
        const ProcessRun r = run(soffice,
                                 {QStringLiteral("-env:UserInstallation=file://") + path(QStringLiteral("lo-profile")),
                                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), target,
                                  QStringLiteral("--outdir"), out, file},
                                 180000);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        const QString ext = target.section(QLatin1Char(':'), 0, 0);
        return QDir(out).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + ext);
    }

    QString pdfText(const QString &pdf)
    {
        const QString pdftotext = tool(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils"));
        if (pdftotext.isEmpty())
            return QString();
        const ProcessRun r = run(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return r.out;
    }

    static void expectContent(const QString &text)
    {
        // Blanks may be widened or merged by the readers.
        const QString t =
            QString(text).replace(QRegularExpression(QStringLiteral("[ \\x{00a0}]+")), QStringLiteral(" "));
        for (const char *want :
             {"Ведомость платежей", "ООО «Ромашка»", "ИП Д'Артаньян", "1 500,00", "1 234,56", "0,05",
              "1500 рублей 00 копеек", "1234 рублей 56 копеек", "Итого", "2 734,61", "Страница 1 из 1"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(want))) << want << "\n" << t.toStdString();
    }

    QTemporaryDir dir;
    TableSource src;
    Engine engine;
    Prepared prepared;
};

TEST_F(Export, PdfHasTheTextsAndEmbeddedFonts)
{
    const QString pdf = path(QStringLiteral("report.pdf"));
    writePdf(prepared, pdf, PdfInfo{QStringLiteral("Проба"), QStringLiteral("radur")});
    expectContent(pdfText(pdf));
    const QString pdffonts = tool(QStringLiteral("pdffonts"), QStringLiteral("poppler-utils"));
    if (pdffonts.isEmpty())
        return;
    const ProcessRun r = run(pdffonts, {pdf});
    ASSERT_EQ(r.status, 0);
    // Header, rule, then one line per font: "name type encoding emb sub uni object ID".
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty()) << r.out.toStdString();
    for (const QString &l : lines) {
        const QStringList cols = l.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 7) << l.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << "font not embedded: " << l.toStdString();
    }
    EXPECT_TRUE(r.out.contains(QStringLiteral("Liberation"))) << r.out.toStdString();
}

TEST_F(Export, PdfPagesKeepTheirSize)
{
    // A4 is 595 x 842 points.
    const QString pdf = path(QStringLiteral("report.pdf"));
    writePdf(prepared, pdf);
    const QString pdfinfo = tool(QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils"));
    if (pdfinfo.isEmpty())
        return;
    const ProcessRun r = run(pdfinfo, {pdf});
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Pages:           1"))) << r.out.toStdString();
}

TEST_F(Export, RtfOpensInAWordProcessor)
{
    const QString doc = path(QStringLiteral("report.doc"));
    writeRtf(prepared, doc, DocumentInfo{QString(), QStringLiteral("radur")});
    const QByteArray head = [&] {
        QFile f(doc);
        return f.open(QIODevice::ReadOnly) ? f.read(6) : QByteArray();
    }();
    EXPECT_EQ(head, QByteArray("{\\rtf1"));
    const QString pdf = libreOffice(doc, QStringLiteral("pdf"));
    if (!pdf.isEmpty())
        expectContent(pdfText(pdf));
}

// A list of several pages: a page header, a grid of framed cells (one of them grows to two lines
// on some rows), totals, a summary line that starts right of the grid's left edge and a page
// footer.
const char *kLongList = R"(<report title="Список">
  <page paper="A4" orientation="portrait" margin-left="15" margin-top="10" margin-right="10" margin-bottom="10"/>
  <reportTitle height="10">
    <text width="185" height="8" font-size="12" bold="yes" align="center">Список получателей</text>
  </reportTitle>
  <pageHeader height="6" first-page="no">
    <text width="185" height="5" font-size="7" italic="yes" align="right">Лист [Page]</text>
  </pageHeader>
  <data source="frxD">
    <columnHeader height="8">
      <text width="20" height="8" frame="all" align="center" valign="middle" bold="yes" fill="#e8e8e8">Номер</text>
      <text left="20" width="60" height="8" frame="all" align="center" valign="middle" bold="yes" fill="#e8e8e8">Получатель</text>
      <text left="80" width="30" height="8" frame="all" align="center" valign="middle" bold="yes" fill="#e8e8e8">Сумма</text>
      <text left="110" width="75" height="8" frame="all" align="center" valign="middle" bold="yes" fill="#e8e8e8">Примечание</text>
    </columnHeader>
    <masterData height="5">
      <text width="20" height="5" frame="all" stretch="band" align="center">[frxD."NO"]</text>
      <text left="20" width="60" height="5" frame="all" stretch="band">[frxD."NAME"]</text>
      <text left="80" width="30" height="5" frame="all" stretch="band" align="right" format="# ##0.00">[frxD."SUMMA"]</text>
      <text left="110" width="75" height="5" frame="all" stretch="grow">[frxD."NOTE"]</text>
    </masterData>
    <dataFooter height="6">
      <text width="80" height="6" frame="all" bold="yes">Итого</text>
      <text left="80" width="30" height="6" frame="all" bold="yes" align="right" format="# ##0.00">[SUM(frxD."SUMMA")]</text>
    </dataFooter>
  </data>
  <reportSummary height="8">
    <text left="110" top="2" width="75" height="5">Проверил: Лесникова</text>
  </reportSummary>
  <pageFooter height="5">
    <line width="185" height="0" line-width="0.1"/>
    <text top="1" width="185" height="4" font-size="7" align="right">Страница [Page] из [TotalPages]</text>
  </pageFooter>
</report>)";

// Every word of a PDF with its page and the left and top of its box in points, as pdftotext
// reads them.
struct PlacedWord {
    int page = 0;
    double x = 0, y = 0;
};

QMultiHash<QString, PlacedWord> placedWords(const QString &pdf)
{
    QMultiHash<QString, PlacedWord> words;
    const QString pdftotext = tool(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils"));
    if (pdftotext.isEmpty())
        return words;
    const ProcessRun r = run(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re"));
    int page = 0;
    for (auto it = tag.globalMatch(r.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            ++page;
        else
            words.insert(m.captured(3), PlacedWord{page, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// The grid of a long list goes into the RTF as table rows, not as a text box per cell, and a word
// processor lays it out as the preview does: the same number of pages, every name on its page at
// its place, the header on every page and the totals and the summary where they belong.
TEST_F(Export, RtfGridIsTableRowsThatAWordProcessorPagesAsThePreview)
{
    TableSource list;
    list.setFields({"NO", "NAME", "SUMMA", "NOTE"});
    for (int i = 1; i <= 130; ++i)
        list.addRow({i, QStringLiteral("Получатель%1").arg(i), QVariant::fromValue(Money(i * 10000 + 55)),
                     i % 3 ? QStringLiteral("Оплата по счету %1").arg(i)
                           : QStringLiteral("Оплата по счету %1 за услуги связи, в том числе НДС").arg(i)});
    Engine listEngine;
    listEngine.setSource(QStringLiteral("frxD"), &list);
    const Prepared long_ = listEngine.prepare(templ(QString::fromUtf8(kLongList)));
    ASSERT_GE(long_.pages.size(), 3u);

    const QString doc = path(QStringLiteral("list.doc"));
    writeRtf(long_, doc, DocumentInfo{QString(), QStringLiteral("radur")});
    const QByteArray rtf = [&] {
        QFile f(doc);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_GT(rtf.count("\\row"), 130);
    EXPECT_EQ(rtf.count("\\shptxt"), 0) << "a text of the list went into a text box";
    EXPECT_EQ(rtf.count("\\sect\n"), qsizetype(long_.pages.size() - 1));

    const QString ours = path(QStringLiteral("list.pdf"));
    writePdf(long_, ours);
    const QString converted = libreOffice(doc, QStringLiteral("pdf"));
    if (converted.isEmpty())
        return;
    const QString pdfinfo = tool(QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils"));
    ASSERT_FALSE(pdfinfo.isEmpty());
    EXPECT_TRUE(run(pdfinfo, {converted})
                    .out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(long_.pages.size()))));

    const QMultiHash<QString, PlacedWord> want = placedWords(ours), got = placedWords(converted);
    QStringList checked;
    for (int i = 1; i <= 130; ++i)
        checked << QStringLiteral("Получатель%1").arg(i);
    checked << QStringLiteral("Итого") << QStringLiteral("Проверил:") << QStringLiteral("Номер")
            << QStringLiteral("Список");
    for (const QString &word : checked) {
        const QList<PlacedWord> a = want.values(word), b = got.values(word);
        ASSERT_EQ(a.size(), b.size()) << word.toStdString();
        ASSERT_FALSE(a.isEmpty()) << word.toStdString();
        // values() gives the last found first: the same order in both.
        for (qsizetype k = 0; k < a.size(); ++k) {
            EXPECT_EQ(a[k].page, b[k].page) << word.toStdString();
            EXPECT_NEAR(a[k].x, b[k].x, 2.0) << word.toStdString(); // points: within 0.7 mm
            EXPECT_NEAR(a[k].y, b[k].y, 2.0) << word.toStdString();
        }
    }
    // The column header on every page, the page numbers in the footers.
    EXPECT_EQ(got.values(QStringLiteral("Номер")).size(), qsizetype(long_.pages.size()));
    EXPECT_EQ(got.values(QStringLiteral("Страница")).size(), qsizetype(long_.pages.size()));
}

TEST_F(Export, XlsxOpensInASpreadsheetWithNumbersAsNumbers)
{
    const QString xlsx = path(QStringLiteral("report.xlsx"));
    writeXlsx(prepared, xlsx, DocumentInfo{QString(), QStringLiteral("radur")});
    const QString csv = libreOffice(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"));
    if (csv.isEmpty())
        return;
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const char *want : {"Ведомость платежей", "ООО «Ромашка»", "ИП Д'Артаньян", "1500 рублей 00 копеек",
                             "1234 рублей 56 копеек", "Итого", "Страница 1 из 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Amounts are number cells: the CSV shows them in the spreadsheet's own number format.
    for (const char *want : {"1,500.00", "1,234.56", "0.05", "2,734.61"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// The members of a zip file by name, read with minizip; empty when it is not a zip.
QHash<QString, QByteArray> zipMembers(const QString &path)
{
    QHash<QString, QByteArray> members;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return members;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray data(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int n = unzReadCurrentFile(zip, data.data(), unsigned(data.size()));
        // The checksum is checked when the member is closed.
        const bool whole = n == data.size() && unzCloseCurrentFile(zip) == UNZ_OK;
        members.insert(QString::fromUtf8(name), whole ? data : QByteArray("broken"));
    }
    unzClose(zip);
    return members;
}

// The cells of a sheet by reference ("B7"), with their texts or numbers; fails the test when the
// markup is not well formed or rows and cells are out of order.
struct SheetCells {
    QHash<QString, QString> values;
    QStringList merges;
    int rows = 0, breaks = 0;
};

SheetCells readSheet(const QByteArray &xml)
{
    SheetCells sheet;
    QXmlStreamReader r(xml);
    static const QRegularExpression ref(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto column = [](const QString &letters) {
        int c = 0;
        for (const QChar ch : letters)
            c = c * 26 + (ch.unicode() - 'A' + 1);
        return c;
    };
    int row = 0, lastColumn = 0;
    QString cell, value;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("row")) {
                const int n = a.value(QLatin1String("r")).toInt();
                EXPECT_GT(n, row) << "rows out of order";
                row = n;
                lastColumn = 0;
                ++sheet.rows;
            } else if (r.name() == QLatin1String("c")) {
                cell = a.value(QLatin1String("r")).toString();
                const QRegularExpressionMatch m = ref.match(cell);
                EXPECT_TRUE(m.hasMatch()) << cell.toStdString();
                EXPECT_EQ(m.captured(2).toInt(), row) << cell.toStdString();
                EXPECT_GT(column(m.captured(1)), lastColumn) << "cells out of order: " << cell.toStdString();
                lastColumn = column(m.captured(1));
                value.clear();
            } else if (r.name() == QLatin1String("t") || r.name() == QLatin1String("v")) {
                value += r.readElementText();
                sheet.values.insert(cell, value);
            } else if (r.name() == QLatin1String("mergeCell")) {
                sheet.merges << a.value(QLatin1String("ref")).toString();
            } else if (r.name() == QLatin1String("brk")) {
                ++sheet.breaks;
            }
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return sheet;
}

// A list of several pages as a spreadsheet: a well-formed package that LibreOffice opens, every
// row of the list in order with its amount as a number cell, the column header repeated on every
// page, a page break where each page ended, and printed by LibreOffice on as many pages.
TEST_F(Export, XlsxOfAListOfManyPagesKeepsEveryRowAndPage)
{
    TableSource list;
    list.setFields({"NO", "NAME", "SUMMA", "NOTE"});
    for (int i = 1; i <= 130; ++i)
        list.addRow({i, QStringLiteral("Получатель%1").arg(i), QVariant::fromValue(Money(i * 10000 + 55)),
                     i % 3 ? QStringLiteral("Оплата по счету %1").arg(i)
                           : QStringLiteral("Оплата по счету %1 за услуги связи, в том числе НДС").arg(i)});
    Engine listEngine;
    listEngine.setSource(QStringLiteral("frxD"), &list);
    const Prepared long_ = listEngine.prepare(templ(QString::fromUtf8(kLongList)));
    ASSERT_GE(long_.pages.size(), 3u);
    const QString xlsx = path(QStringLiteral("list.xlsx"));
    writeXlsx(long_, xlsx, DocumentInfo{QStringLiteral("Список"), QStringLiteral("radur")});

    const QHash<QString, QByteArray> parts = zipMembers(xlsx);
    for (const char *name : {"[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "xl/workbook.xml",
                             "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/worksheets/sheet1.xml"}) {
        ASSERT_TRUE(parts.contains(QString::fromUtf8(name))) << name;
        QXmlStreamReader r(parts.value(QString::fromUtf8(name)));
        while (!r.atEnd())
            r.readNext();
        EXPECT_FALSE(r.hasError()) << name << ": " << r.errorString().toStdString();
    }
    EXPECT_TRUE(parts.value(QStringLiteral("xl/workbook.xml")).contains("<sheet name=\"Отчет\""));
    EXPECT_TRUE(parts.value(QStringLiteral("docProps/core.xml")).contains("<dc:title>Список</dc:title>"));
    const QByteArray &sheetXml = parts[QStringLiteral("xl/worksheets/sheet1.xml")];
    EXPECT_TRUE(sheetXml.contains("<pageSetup paperSize=\"9\" orientation=\"portrait\" fitToHeight=\"0\"/>"));

    const SheetCells sheet = readSheet(sheetXml);
    EXPECT_EQ(sheet.breaks, int(long_.pages.size()) - 1);
    EXPECT_FALSE(sheet.merges.isEmpty()); // the title and the totals span several columns
    QStringList names, amounts, headers;
    for (auto it = sheet.values.constBegin(); it != sheet.values.constEnd(); ++it) {
        if (QRegularExpression(QStringLiteral("^Получатель\\d+$")).match(it.value()).hasMatch())
            names << it.value();
        if (it.value() == QStringLiteral("Номер"))
            headers << it.key();
        if (it.value() == QStringLiteral("1300.55") || it.value() == QStringLiteral("10055"))
            amounts << it.key();
    }
    EXPECT_EQ(names.size(), 130);
    EXPECT_EQ(headers.size(), qsizetype(long_.pages.size()));
    ASSERT_EQ(amounts.size(), 1) << "the amount of the 130th row, a number cell";

    const QString csv = libreOffice(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"));
    if (csv.isEmpty())
        return;
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The rows in the order of the list, each with its number and amount.
    int at = 0;
    for (int i = 1; i <= 130; ++i) {
        const QString name = QStringLiteral("Получатель%1").arg(i);
        while (at < lines.size() && !lines[at].contains(name + QLatin1Char(',')))
            ++at;
        ASSERT_LT(at, lines.size()) << name.toStdString();
        // In the spreadsheet's own number format, which the CSV writes with English separators.
        const QString amount = QLocale(QLocale::English).toString((i * 10000 + 55) / 100.0, 'f', 2);
        EXPECT_TRUE(lines[at].startsWith(QString::number(i) + QLatin1Char(','))) << lines[at].toStdString();
        EXPECT_TRUE(lines[at].contains(QLatin1Char('"') + amount + QLatin1Char('"')) ||
                    lines[at].contains(QLatin1Char(',') + amount + QLatin1Char(',')))
            << lines[at].toStdString();
    }
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"851,571.50\""))) << "the total, a number";
    EXPECT_TRUE(all.contains(QStringLiteral("Страница 3 из %1").arg(long_.pages.size())));

    const QString pdf = libreOffice(xlsx, QStringLiteral("pdf"));
    const QString pdfinfo = tool(QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils"));
    ASSERT_FALSE(pdfinfo.isEmpty());
    EXPECT_TRUE(run(pdfinfo, {pdf})
                    .out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(long_.pages.size()))));
}

// Texts a spreadsheet must be told apart from its markup: XML's own characters, control
// characters, a text that looks like the spreadsheet's escape of a character, blanks at either
// end and a character beyond the basic plane all come back as they were.
TEST_F(Export, XlsxKeepsEveryTextAsWritten)
{
    const QStringList cases = {QStringLiteral("ООО \"Рога & копыта\" <филиал>"),
                               QStringLiteral("_x0041_ не буква A"),
                               QStringLiteral("  с отступом"),
                               QStringLiteral("до\tтабуляции"),
                               QStringLiteral("звонок\x07"),
                               QStringLiteral("знак \U0001F600 вне плоскости")};
    Prepared p;
    ItemStyle style;
    style.fontFamily = QStringLiteral("Arial");
    const quint16 s = p.addStyle(style);
    p.pages.emplace_back();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        Item it;
        it.style = s;
        it.x = 10;
        it.y = 10 + 10 * float(i);
        it.w = 150;
        it.h = 8;
        it.text = cases[i];
        p.pages.back().items.push_back(it);
    }
    const QString xlsx = path(QStringLiteral("texts.xlsx"));
    writeXlsx(p, xlsx);
    const SheetCells sheet = readSheet(zipMembers(xlsx).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    QStringList read = sheet.values.values();
    std::sort(read.begin(), read.end());
    // In the markup, the spreadsheet's escapes stand for the characters XML cannot hold.
    QStringList want = cases;
    want.replace(1, QStringLiteral("_x005F_x0041_ не буква A"));
    want.replace(4, QStringLiteral("звонок_x0007_"));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(read, want);

    const QString csv = libreOffice(xlsx, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"));
    if (csv.isEmpty())
        return;
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    for (const QString &c : cases) {
        const QString quoted =
            QStringLiteral("\"%1\"").arg(QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
        EXPECT_TRUE(text.contains(quoted) || text.contains(c)) << c.toStdString() << "\n" << text.toStdString();
    }
}

// The page's texts are escaped as Qt's own escaping would, in UTF-8, characters beyond the basic
// plane and a stray half of a pair included.
TEST_F(Export, HtmlWritesEveryTextAsQtEscapesIt)
{
    QString half = QStringLiteral("половина ");
    half += QChar(0xD83D);
    half += QStringLiteral(" пары");
    const QStringList cases = {QStringLiteral("ООО \"Рога & копыта\" <филиал>"),
                               QStringLiteral("знак \U0001F600 вне плоскости"), half, QStringLiteral("ÿ € ∑ Ж")};
    Prepared p;
    ItemStyle style;
    style.fontFamily = QStringLiteral("Arial");
    const quint16 s = p.addStyle(style);
    p.pages.emplace_back();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        Item it;
        it.style = s;
        it.x = 10;
        it.y = 10 + 10 * float(i);
        it.w = 150;
        it.h = 8;
        it.text = cases[i];
        p.pages.back().items.push_back(it);
    }
    const QString htm = path(QStringLiteral("texts.htm"));
    writeHtml(p, htm);
    QFile f(htm);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const QString &c : cases)
        EXPECT_TRUE(bytes.contains(c.toHtmlEscaped().toUtf8())) << c.toStdString();
}

TEST_F(Export, HtmlKeepsTextsInPlace)
{
    const QString htm = path(QStringLiteral("report.htm"));
    writeHtml(prepared, htm);
    QFile f(htm);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("ИП Д&#x27;Артаньян")) || text.contains(QStringLiteral("ИП Д'Артаньян")));
    text.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    expectContent(text);
}

TEST_F(Export, WritingAgainOverwritesAndAFailureLeavesNothing)
{
    for (const char *name : {"report.pdf", "report.doc", "report.xlsx", "report.htm"}) {
        const QString file = path(QString::fromUtf8(name));
        ExportFormat format;
        ASSERT_TRUE(formatForFile(file, format));
        writeReport(prepared, file, format);
        const qint64 first = QFileInfo(file).size();
        EXPECT_GT(first, 0) << name;
        writeReport(prepared, file, format); // no question, the same file again
        EXPECT_EQ(QFileInfo(file).size() > 0, true) << name;

        const QString nowhere = path(QStringLiteral("no-such-folder/") + QString::fromUtf8(name));
        try {
            writeReport(prepared, nowhere, format);
            ADD_FAILURE() << "wrote into a missing folder: " << name;
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Не удалось записать файл"))) << e.what();
        }
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
    // Nothing half-written stays in the folder.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"report.doc", "report.htm", "report.pdf", "report.xlsx"}));
}

// A full disk in the middle of any format: the earlier file stays byte for byte, nothing is
// left beside it, and the message names the file and says why in Russian. The disk is full
// either for every file of the process (a file size limit) or only for the report's file (its
// writer fails).
TEST_F(Export, AFullDiskLeavesTheEarlierFile)
{
    enum class Fault { SizeLimit, FullDisk };
    const QByteArray earlier = "earlier report";
    for (const Fault fault : {Fault::SizeLimit, Fault::FullDisk}) {
        for (const char *name : {"report.pdf", "report.doc", "report.xlsx", "report.htm"}) {
            const QString file = path(QString::fromUtf8(name));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(earlier);
            }
            ExportFormat format;
            ASSERT_TRUE(formatForFile(file, format));
            QString message;
            try {
                if (fault == Fault::SizeLimit) {
                    const ScopedFileSizeLimit limit(1024);
                    ASSERT_TRUE(limit.ok());
                    writeReport(prepared, file, format);
                } else {
                    const ScopedFullDisk full;
                    writeReport(prepared, file, format);
                }
                ADD_FAILURE() << "no error: " << name;
            } catch (const ReportError &e) {
                message = e.message();
            }
            const QString why = fault == Fault::SizeLimit ? QStringLiteral("файл превысил допустимый размер")
                                                          : QStringLiteral("нет места на диске");
            EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось записать файл ") + file))
                << message.toStdString();
            EXPECT_TRUE(message.endsWith(QStringLiteral(": ") + why)) << message.toStdString();
            EXPECT_TRUE(russianOnly(message, {})) << message.toStdString();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), earlier) << name;
            EXPECT_EQ(leftovers(dir.path()), QStringList{QString::fromUtf8(name)}) << name;
            QFile::remove(file);
            // The spreadsheet's own work folder is gone as well.
            const QRegularExpressionMatch work =
                QRegularExpression(QStringLiteral("временная папка ([^)]+)\\)")).match(message);
            if (work.hasMatch()) {
                EXPECT_FALSE(QFileInfo::exists(work.captured(1))) << message.toStdString();
            }
        }
    }
}

TEST(ExportFormats, ByFileEnding)
{
    ExportFormat f;
    EXPECT_TRUE(formatForFile(QStringLiteral("a.PDF"), f));
    EXPECT_EQ(f, ExportFormat::Pdf);
    EXPECT_TRUE(formatForFile(QStringLiteral("a.doc"), f));
    EXPECT_EQ(f, ExportFormat::Rtf);
    EXPECT_TRUE(formatForFile(QStringLiteral("a.xlsx"), f));
    EXPECT_EQ(f, ExportFormat::Xlsx);
    EXPECT_TRUE(formatForFile(QStringLiteral("a.htm"), f));
    EXPECT_EQ(f, ExportFormat::Html);
    EXPECT_FALSE(formatForFile(QStringLiteral("a.xls"), f));
    EXPECT_FALSE(formatForFile(QStringLiteral("a"), f));
}

} // namespace

// The preview paints on the screen's font engine, which draws a font at whole pixel sizes (an
// 8 pt text at 96 dpi 11 px high instead of 10.67): the text must still end where the layout
// measured it, not run over its cell's frame.
TEST(PreviewPainting, TextsEndWhereTheLayoutMeasuredThem)
{
    const QString text = QStringLiteral("Страховые взносы на обязательное социальное страхование");
    for (const double size : {7.0, 8.0, 9.0, 10.0, 12.5}) {
        SCOPED_TRACE(size);
        const Prepared prepared = Engine().prepare(templ(
            QStringLiteral("<report><reportTitle height=\"20\"><text left=\"10\" top=\"5\" width=\"180\" height=\"10\" "
                           "wrap=\"no\" font-size=\"%1\">%2</text></reportTitle></report>")
                .arg(size)
                .arg(text)));
        const Item &item = prepared.pages.at(0).items.at(0);
        const ItemStyle &style = prepared.style(item.style);
        const double dpi = 96;
        const double k = dpi / 25.4;
        const double measuredEnd =
            (item.x + style.paddingX +
             TextMeasure().width(style.fontFamily, style.bold, style.italic, style.fontSize, text)) *
            k;

        QImage image(int(prepared.pages[0].width * k), int(30 * k), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        image.fill(Qt::white);
        {
            QPainter p(&image);
            PagePainter(prepared).paint(p, 0, dpi);
        }
        int inkEnd = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    inkEnd = std::max(inkEnd, x);
        ASSERT_GE(inkEnd, 0);
        // The last letter's ink ends a little before its advance does.
        EXPECT_LE(inkEnd, measuredEnd + 1.0);
        EXPECT_GE(inkEnd, measuredEnd - 4.0);
    }
}
