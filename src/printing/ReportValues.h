#pragma once

// How the previews hand values to report templates as variables. A variable's value is an
// expression of the report engine, so a text goes in as a literal ('text', a quote inside
// doubled) and arrives in the template as the text itself, quotes and all.

#include <QString>
#include <QVariant>

// The value as text (NULL is the empty text) as a literal: ABC becomes 'ABC'.
QString QuotedText(const QVariant &value);

// The date in `format` ("dd.mm.yy" or "dd.mm.yyyy") as a literal; a NULL date gives the empty
// text, or with `emptyPattern` the blank date pattern of the format (".   ." or
// "    .   .    ").
QString QuotedDate(const QVariant &date, const QString &format, bool emptyPattern);

// The period a report or list covers, for its heading, naming only the bounds that are set, in
// `format`: "за период с 01.09.2015 по 30.09.2015", "за период с 01.09.2015", "за период по
// 30.09.2015", and "за весь период" when neither is set.
QString PeriodText(const QVariant &from, const QVariant &to, const QString &format);

// The text of a mark: empty for NULL, "с меткой" for 1, "без метки" for anything else.
QString MarkText(const QVariant &mark);
