/*
 * Checks conversion between Unicode text and two single-byte Cyrillic code pages, Windows-1251 and
 * IBM866, and directly from one to the other. The first two tests run over a table of decode and
 * encode functions, so a code page added there gets both the round trip and the comparison with
 * Qt's own codec. The later tests pin single characters, the substitutes for characters a code
 * page lacks, and a whole line with its exact bytes. The tests share only constant data and can
 * run in any order.
 */
#include "ground/CodePages.h"

#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace CodePages;

namespace
{

// The byte at index i has the value i, so after decoding, a position in the text is also the byte
// it came from.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

struct CodePage {
    // Serves both as the label in failures and as the codec name given to QStringDecoder, so it
    // must be a name that Qt's codec lookup knows.
    const char *name;
    QString (*decode)(const QByteArray &);
    QByteArray (*encode)(const QString &);
};

const CodePage codePages[] = {
    {"windows-1251", FromWindows1251, ToWindows1251},
    {"IBM866", FromIbm866, ToIbm866},
};

} // namespace

TEST(CodePagesTest, EveryByteSurvivesTheRoundTripAsOneDistinctCharacter)
{
    for (const CodePage &cp : codePages) {
        const QString text = cp.decode(allBytes());
        // The size must be settled first, because the loop below indexes the text up to 127.
        ASSERT_EQ(text.size(), 256) << cp.name;
        // A set drops repeats, so 256 entries prove that no two bytes share a character; otherwise
        // encoding could not tell them apart.
        EXPECT_EQ(QSet<QChar>(text.begin(), text.end()).size(), 256) << cp.name;
        for (int b = 0; b < 128; ++b)
            EXPECT_EQ(text[b].unicode(), b) << cp.name << " byte " << b;
        EXPECT_EQ(cp.encode(text), allBytes()) << cp.name;
    }
}

TEST(CodePagesTest, UpperHalfAgreesWithQtCodecs)
{
    // An independent reference for the hand-written tables: Qt on the target platform is built
    // with ICU, which has both.
    for (const CodePage &cp : codePages) {
        QStringDecoder reference(cp.name);
        ASSERT_TRUE(reference.isValid()) << "Qt has no codec " << cp.name;
        for (int b = 0x80; b < 256; ++b) {
            if (b == 0x98 && QByteArray(cp.name) == "windows-1251")
                continue; // undefined in Windows-1251; ours keeps it as U+0098
            const QByteArray one(1, char(b));
            EXPECT_EQ(cp.decode(one), QString(reference.decode(one))) << cp.name << " byte " << b;
        }
    }
}

TEST(CodePagesTest, KnownCharacters)
{
    const struct {
        QString (*decode)(const QByteArray &);
        unsigned char byte;
        char16_t expected;
    } cases[] = {
        {FromWindows1251, 0xC0, u'А'},   {FromWindows1251, 0xFF, u'я'}, {FromWindows1251, 0xA8, u'Ё'},
        {FromWindows1251, 0xB8, u'ё'},   {FromWindows1251, 0xB9, u'№'}, {FromWindows1251, 0xB7, u'·'},
        {FromWindows1251, 0x98, 0x0098}, {FromWindows1251, 0x97, u'—'}, {FromWindows1251, 0xAB, u'«'},
        {FromIbm866, 0x80, u'А'},        {FromIbm866, 0xAF, u'п'},      {FromIbm866, 0xE0, u'р'},
        {FromIbm866, 0xEF, u'я'},        {FromIbm866, 0xF0, u'Ё'},      {FromIbm866, 0xF1, u'ё'},
        {FromIbm866, 0xFC, u'№'},        {FromIbm866, 0xFA, u'·'},      {FromIbm866, 0xFF, 0x00A0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.decode(QByteArray(1, char(c.byte)))[0].unicode(), c.expected) << int(c.byte);
}

TEST(CodePagesTest, MissingCharactersBecomeQuestionMarksOrPlainForms)
{
    const struct {
        QByteArray (*encode)(const QString &);
        QString text;
        QByteArray expected;
    } cases[] = {
        {ToWindows1251, QStringLiteral("Āé€"), QByteArray("??\x88")},
        {ToWindows1251, QStringLiteral("a😀b"), QByteArray("a?b")},          // one character, one "?"
        {ToWindows1251, QString(QChar(0xD800)) + u'x', QByteArray("?x")},   // a lone surrogate
        {ToWindows1251, QStringLiteral("—«»"), QByteArray("\x97\xAB\xBB")}, // 1251 has them
        {ToIbm866, QStringLiteral("«A» — ‘b’ – “c”"), QByteArray("\"A\" - 'b' - \"c\"")},
        {ToIbm866, QStringLiteral("€™é"), QByteArray("???")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.encode(c.text), c.expected) << c.text.toStdString();
}

TEST(CodePagesTest, Windows1251ToIbm866)
{
    // The sender line of the exchange file: the middle dot exists in both code pages.
    const QByteArray line1251 = ToWindows1251(QStringLiteral("Отправитель=  Vesk · Банк"));
    EXPECT_EQ(line1251, QByteArray("\xCE\xF2\xEF\xF0\xE0\xE2\xE8\xF2\xE5\xEB\xFC=  Vesk \xB7 \xC1\xE0\xED\xEA"));
    EXPECT_EQ(Windows1251ToIbm866(line1251),
              QByteArray("\x8E\xE2\xAF\xE0\xA0\xA2\xA8\xE2\xA5\xAB\xEC=  Vesk \xFA \x81\xA0\xAD\xAA"));

    // Every Russian letter maps, and back again.
    QString alphabet;
    // U+0410 to U+044F is one unbroken run of 64 letters; Ё and ё lie outside it and are added
    // below.
    for (char16_t c = u'А'; c <= u'я'; ++c)
        alphabet += QChar(c);
    alphabet += QStringLiteral("Ёё№");
    const QByteArray in1251 = ToWindows1251(alphabet);
    const QByteArray in866 = Windows1251ToIbm866(in1251);
    EXPECT_FALSE(in866.contains('?'));
    EXPECT_EQ(FromIbm866(in866), alphabet);
    EXPECT_EQ(Ibm866ToWindows1251(in866), in1251);

    // 0x88 is the euro sign in Windows-1251 and 0x98 decodes to U+0098; IBM866 has neither, so
    // both become "?", while the line end passes unchanged.
    EXPECT_EQ(Windows1251ToIbm866(QByteArray("\x98\x88\r\n")), QByteArray("??\r\n"));
}
