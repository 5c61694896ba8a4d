// What a text field keeps of what the user typed or pasted: the database holds Windows-1251, so a
// character outside it is refused (named in the message), never turned into "?" on the way.

#include "ground/CodePages.h"
#include "common/EntryText.h"

#include <gtest/gtest.h>

namespace
{

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(EntryTextTest, KeepsWhatTheDatabaseHoldsAndRefusesTheRest)
{
    struct Case {
        const char *what;
        QString typed;
        EntryText::Lines lines;
        QString kept;
        QString refused;
    } cases[] = {
        {"Cyrillic, digits and the signs of 1251",
         u("ООО «Ёлка» № 5 — 10%"),
         EntryText::Lines::One,
         u("ООО «Ёлка» № 5 — 10%"),
         {}},
        {"an emoji (outside the basic plane)", u("Оплата 😀 счета"), EntryText::Lines::One, u("Оплата  счета"), u("😀")},
        {"CJK characters: the first is named", u("汉字ab"), EntryText::Lines::One, u("ab"), u("汉")},
        {"a minus sign becomes the plain hyphen", u("5 − 3"), EntryText::Lines::One, u("5 - 3"), {}},
        {"TAB is a blank, NUL and ESC go",
         QStringLiteral("a\tb") + QChar(0) + QChar(0x1B) + QStringLiteral("c"),
         EntryText::Lines::One,
         u("a bc"),
         {}},
        {"line breaks of a one-line field",
         u("ООО\r\nВЕКТОР\nПЛЮС\rА") + QChar(0x2029) + u("Б"),
         EntryText::Lines::One,
         u("ООО ВЕКТОР ПЛЮС А Б"),
         {}},
        {"line breaks of a memo", u("a\r\nb\rc") + QChar(0x2028) + u("d"), EntryText::Lines::Many, u("a\nb\nc\nd"), {}},
        {"a lone surrogate is refused", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"),
         EntryText::Lines::One, u("ab"), QString(QChar(0xD83D))},
    };
    for (const Case &c : cases) {
        const EntryText::Cleaned r = EntryText::clean(c.typed, c.lines);
        EXPECT_EQ(r.text, c.kept) << c.what;
        EXPECT_EQ(r.refused, c.refused) << c.what;
        // What is kept survives the code page unchanged.
        EXPECT_EQ(CodePages::FromWindows1251(CodePages::ToWindows1251(r.text)), r.text) << c.what;
    }
}

TEST(EntryTextTest, TheCursorStaysAfterWhatWasTyped)
{
    // "ab😀|cd": the cursor after the emoji stands after "ab" once it is gone.
    const QString typed = u("ab😀cd");
    EXPECT_EQ(EntryText::clean(typed, EntryText::Lines::One, 4).cursor, 2);
    EXPECT_EQ(EntryText::clean(typed, EntryText::Lines::One, typed.size()).cursor, 4);
    EXPECT_EQ(EntryText::clean(u("a\r\nb"), EntryText::Lines::One, 4).cursor, 3);
}

TEST(EntryTextTest, TheMessageNamesTheCharacter)
{
    EXPECT_EQ(EntryText::refusalMessage(u("😀")),
              u("Символ «😀» нельзя сохранить: база данных хранит текст в кодировке Windows-1251"));
    // An invisible one by its code.
    EXPECT_EQ(EntryText::refusalMessage(QString(QChar(0x200D))),
              u("Символ «U+200D» нельзя сохранить: база данных хранит текст в кодировке Windows-1251"));
}
