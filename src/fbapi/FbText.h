#pragma once

// Text conversion between QString and the bytes of the connection character set.
// Used inside fbapi for every text column, parameter, SQL text and message:
//
//     QByteArray bytes = FbText::encode(u"Привет"_s, FbText::Win1251);
//     QString back = FbText::decode(bytes.constData(), bytes.size(), FbText::Win1251);
//
// Windows-1251 goes through the program's code page table (ground/CodePages.h): every byte
// survives a round trip, and characters that Windows-1251 cannot hold become '?' (or their
// plain ASCII form, for dashes and quotes).

#include <QByteArray>
#include <QString>

namespace FbText
{

enum Charset { Win1251, Utf8 };

// The codec for a Firebird character set name (WIN1251, UTF8, NONE...): UTF8/UNICODE_FSS
// give Utf8, anything else is read and written as Windows-1251.
Charset charsetFromName(const QString &name);

QString decode(const char *data, qsizetype size, Charset cs);
QByteArray encode(QStringView text, Charset cs);

// Text of unknown origin (messages of the client library): UTF-8 when the bytes are valid
// UTF-8, otherwise Windows-1251 (Cyrillic in Windows-1251 is practically never valid UTF-8).
QString decodeMessage(const char *data, qsizetype size);

} // namespace FbText
