#pragma once

// What a text field takes from the user, before it goes into a row: the database keeps its texts
// in Windows-1251, so a character that code page lacks (an emoji, a CJK character) is refused at
// entry with a word instead of turning into "?" when the row is stored. A dash or a typographic
// quote the code page lacks becomes its plain form, as the encoders would write it; a TAB becomes
// a blank and other control characters go. One-line fields turn every line break into one blank.
// Called by the captioned edit and memo controls on every change the user makes.

#include <QString>

namespace EntryText
{

enum class Lines { One, Many };

struct Cleaned {
    QString text;
    QString refused;       // the first character removed because the database cannot keep it
    qsizetype cursor = -1; // where a cursor given to clean() stands in the cleaned text
};

Cleaned clean(const QString &text, Lines lines, qsizetype cursor = -1);

// The word shown beside the field for a refused character.
QString refusalMessage(const QString &character);

} // namespace EntryText
