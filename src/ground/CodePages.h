#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The two single-byte code pages the program's files use: Windows-1251 (ini files, error log,
// exchange files, DBF) and IBM866 (the "DOS" choice of the client-bank exchange file).
//
// The tables are our own, so the result does not depend on how Qt was built. Decoding never
// fails: every byte of both code pages stands for one character. Byte 0x98, which Windows-1251
// leaves undefined, is read as U+0098 and written back as 0x98, so any file survives a read and
// a rewrite byte for byte. When encoding, a character the code page lacks becomes "?", except
// that dashes and typographic quotes become their plain ASCII forms ("-", "\"", "'"), which keeps
// texts such as «ООО "Ромашка"» or "— 5 шт." readable in 866.
namespace CodePages
{

QString FromWindows1251(const QByteArray &bytes);
QString FromWindows1251(const char *data, qsizetype size);
QByteArray ToWindows1251(const QString &text);

QString FromIbm866(const QByteArray &bytes);
QByteArray ToIbm866(const QString &text);

// The same encodings appended to `out`, for files written piece by piece.
void AppendWindows1251(QByteArray &out, QStringView text);
void AppendIbm866(QByteArray &out, QStringView text);

// Whether Windows-1251 has the character itself (a stand-in does not count): what the database,
// which keeps its texts in Windows-1251, can store unchanged.
bool Windows1251Holds(char32_t c);
// The plain form the encoders write for a dash or a typographic quote a code page lacks ("-" for
// U+2212), 0 for any other character.
char16_t PlainStandIn(char32_t c);

// Windows-1251 bytes re-encoded in 866 (and back), for exchange files written or read as "DOS".
QByteArray Windows1251ToIbm866(const QByteArray &bytes);
QByteArray Ibm866ToWindows1251(const QByteArray &bytes);

} // namespace CodePages
