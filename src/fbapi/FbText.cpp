/*
 * Converts between QString and Windows-1251 or UTF-8 bytes without keeping state between calls;
 * decodeMessage tries UTF-8 first and hands the bytes to decode when that fails.
 */
#include "FbText.h"

#include "ground/CodePages.h"

#include <QStringDecoder>

namespace FbText
{

Charset charsetFromName(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    return (n == QLatin1String("UTF8") || n == QLatin1String("UNICODE_FSS")) ? Utf8 : Win1251;
}

QString decode(const char *data, qsizetype size, Charset cs)
{
    if (size == 0)
        return QStringLiteral(""); // empty, never null: '' is not NULL
    if (cs == Utf8)
        return QString::fromUtf8(data, size);
    return CodePages::FromWindows1251(data, size);
}

QByteArray encode(QStringView text, Charset cs)
{
    if (cs == Utf8)
        return text.toUtf8();
    return CodePages::ToWindows1251(text.toString());
}

QString decodeMessage(const char *data, qsizetype size)
{
    // Stateless makes a sequence cut off at the end of the data an error, not a remainder kept for
    // a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(data, size));
    if (!utf8.hasError())
        return text;
    return decode(data, size, Win1251);
}

} // namespace FbText
