// The program's own PDF file read back by poppler (pdfinfo, pdftotext, pdftoppm) and its font
// subsets by the font engine: whole files, every page and text in place, glyphs drawn whole.

#include "ReportTestUtil.h"

#include "report/PdfFile.h"
#include "report/PdfFont.h"
#include "report/TextMeasure.h"

#include <QFile>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

using namespace report;
using namespace reporttest;

namespace
{

// Both the PdfFont under test and the reference QRawFont are made from this one face, so a glyph
// number taken from one means the same letter in the other.
QFont face(bool bold = false)
{
    return TextMeasure::makeFont(QStringLiteral("Liberation Sans"), 10, bold, false, false);
}

// Counts the drawing steps of a glyph's outline: 0 for a glyph without one, which is how the test
// tells a dropped glyph from a kept one.
int elements(const QRawFont &font, quint32 glyph)
{
    return font.pathForGlyph(glyph).elementCount();
}

} // namespace

TEST(PdfFont, SubsetHoldsTheGlyphsDrawnWholeAndNoOthers)
{
    PdfFont font(face());
    QByteArray out;
    font.appendText(u"йЁ7№", out);
    // Two angle brackets and four hex digits for each of the four characters: 18 bytes.
    EXPECT_EQ(out.size(), 2 + 4 * 4);
    EXPECT_TRUE(out.startsWith('<') && out.endsWith('>')) << out.toStdString();

    QRawFont original = QRawFont::fromFont(face());
    original.setPixelSize(100);
    // Built only after appendText, because the subset depends on what has been drawn. Same pixel
    // size as the original, so that the outlines compare on equal terms.
    const QRawFont subset(font.fontFile(), 100);
    ASSERT_TRUE(subset.isValid());
    // Letters with marks are often made of other glyphs: those must come along.
    for (const QString &drawn : {QStringLiteral("й"), QStringLiteral("Ё"), QStringLiteral("7"), QStringLiteral("№")}) {
        // The number is looked up in the original and then used in the subset, so the subset has
        // to keep the original glyph numbers.
        const quint32 glyph = original.glyphIndexesForString(drawn).value(0);
        ASSERT_NE(glyph, 0u) << drawn.toStdString();
        // Equality alone would also pass if both outlines were empty.
        EXPECT_GT(elements(subset, glyph), 0) << drawn.toStdString();
        EXPECT_EQ(elements(subset, glyph), elements(original, glyph)) << drawn.toStdString();
    }
    const quint32 other = original.glyphIndexesForString(QStringLiteral("Ж")).value(0);
    // Without an outline in the full font, the zero expected from the subset would prove nothing.
    EXPECT_GT(elements(original, other), 0);
    EXPECT_EQ(elements(subset, other), 0) << "a glyph never drawn is left out";
}

class PdfFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Two pages, the second landscape: a grey box, an underlined heading, a bold line, a text
    // with a character no report font has, a framed cell and a loose line.
    Prepared sample() const
    {
        Prepared p;
        p.title = QStringLiteral("Проба «кавычек»");
        ItemStyle plain;
        plain.fontFamily = QStringLiteral("Liberation Sans");
        plain.fontSize = 10;
        ItemStyle heading = plain;
        heading.underline = true;
        heading.fontSize = 14;
        heading.fill = qRgb(200, 200, 200);
        ItemStyle bold = plain;
        bold.bold = true;
        bold.frame = 15;
        bold.align = 2; // right
        // Items carry the number addStyle returns, so the styles are registered before any item is
        // made.
        const quint16 sPlain = p.addStyle(plain), sHeading = p.addStyle(heading), sBold = p.addStyle(bold);

        Page first;
        first.items.push_back(Item{Item::Kind::Text, sHeading, 20, 20, 170, 10, QStringLiteral("Выписка за день")});
        first.items.push_back(Item{Item::Kind::Text, sBold, 20, 40, 80, 8, QStringLiteral("Итого 1 500,00")});
        // The line break and the character without a glyph stand before "чаю": finding that word
        // later shows that neither cuts off the rest of the text.
        first.items.push_back(
            Item{Item::Kind::Text, sPlain, 20, 60, 170, 10, QStringLiteral("Съешь ещё этих булок\nи 中 чаю")});
        first.items.push_back(Item{Item::Kind::Line, sPlain, 20, 80, 170, 0, QString()});
        Page second;
        second.width = 297;
        second.height = 210;
        second.items.push_back(Item{Item::Kind::Text, sPlain, 20, 20, 250, 10, QStringLiteral("Страница вторая")});
        p.pages = {first, second};
        return p;
    }

    QTemporaryDir dir;
};

TEST_F(PdfFile, ReadersTakeEveryPageAndTextWithoutComplaint)
{
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // The title in PdfInfo is left empty; the one pdfinfo reports below must then come from the
    // prepared report.
    writePdf(sample(), pdf, PdfInfo{QString(), QStringLiteral("radur")});

    const QString pdfinfo = tool(QStringLiteral("pdfinfo"), QStringLiteral("poppler-utils"));
    ASSERT_FALSE(pdfinfo.isEmpty());
    QProcess info;
    info.start(pdfinfo, {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // Poppler can repair a damaged file and still read it, complaining only on the error stream,
    // so that stream has to be empty.
    EXPECT_EQ(QString::fromUtf8(info.readAllStandardError()), QString()) << "the reader found faults";
    EXPECT_TRUE(out.contains(QStringLiteral("Pages:           2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Title:           Проба «кавычек»"))) << out.toStdString();

    const ProcessRun text = run(tool(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils")), {pdf, "-"});
    ASSERT_EQ(text.status, 0);
    for (const char *s : {"Выписка за день", "Итого 1 500,00", "Съешь ещё этих булок", "чаю", "Страница вторая"})
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(s))) << s << "\n" << text.out.toStdString();

    // Limited to page 2, the landscape one: 297 mm * 72 / 25.4 = 841.89 points and 210 mm gives
    // 595.28.
    const ProcessRun size =
        run(pdfinfo, {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf});
    EXPECT_TRUE(size.out.contains(QStringLiteral("841.89 x 595.28"))) << size.out.toStdString();
}

TEST_F(PdfFile, FillsLinesAndUnderlinesAreDrawn)
{
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    writePdf(sample(), pdf);
    const QString ppm = tool(QStringLiteral("pdftoppm"), QStringLiteral("poppler-utils"));
    ASSERT_FALSE(ppm.isEmpty());
    // 4 pixels a millimetre: 101.6 dots an inch.
    const ProcessRun r = run(ppm, {QStringLiteral("-r"), QStringLiteral("101.6"), QStringLiteral("-f"),
                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                   QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // pdftoppm adds the page number to the given prefix itself; with two pages it is a single
    // digit.
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    const auto grey = [&](double xMm, double yMm) { return qGray(page.pixel(int(xMm * 4), int(yMm * 4))); };
    // The box spans 20 to 190 mm across, so 185 mm is inside it but well right of the short
    // heading: only the fill is measured there.
    EXPECT_NEAR(grey(185, 22), 200, 20) << "the heading's box is filled";
    EXPECT_LT(grey(100, 80), 160) << "the loose line";
    EXPECT_LT(grey(60, 40), 160) << "the top side of the bold cell's frame";
    // The same height as the frame's top side, but the cell ends at 20 + 80 = 100 mm.
    EXPECT_GT(grey(150, 40), 230) << "nothing beyond the cell";
    // The underline: a row below the heading's baseline dark all along its text, which letters
    // alone never are.
    bool underlined = false;
    // Rows 96 to 111 and columns 88 to 199, 112 pixels a row: at least 101 must be darker than
    // 150. The box's own grey of 200 doesn't count as dark.
    for (int y = 24 * 4; y < 28 * 4 && !underlined; ++y) {
        int dark = 0, all = 0;
        for (int x = 22 * 4; x < 50 * 4; ++x, ++all)
            dark += qGray(page.pixel(x, y)) < 150 ? 1 : 0;
        underlined = dark * 10 >= all * 9;
    }
    EXPECT_TRUE(underlined);
}
