#pragma once

// The shared vocabulary of the client-bank exchange file ("1CClientBankExchange", version
// 1.02): its markers, the program's sender name, the two code pages the user chooses between
// and the file and settings names. The writer (ClientBankWriter) and the statement reader
// (StatementReader) both take their texts from here.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ClientBank
{

inline const QString FileMarker = QStringLiteral("1CClientBankExchange");
inline const QString SectionStart = QStringLiteral("СекцияДокумент");
inline const QString SectionEnd = QStringLiteral("КонецДокумента");
inline const QString FileEnd = QStringLiteral("КонецФайла");
// The program as the sender of the file: two blanks, the title with a middle dot.
inline const QString Sender = QStringLiteral("  Vesk · Банк");
// The default file name of the export in the exchange folder.
inline const QString DefaultFileName = QStringLiteral("klient_bank.txt");

// The code page choice of the cards, stored in S_OFFIC.KODIR with the texts "Windows" and "DOS".
enum class CodePage { Windows, Dos };

// "Windows" or "DOS".
QString codePageName(CodePage cp);
// The stored or typed text as a choice (without regard to case); false for anything else.
bool parseCodePage(const QString &text, CodePage &out);
// The two items of the cards' drop-down, in order.
const QStringList &codePageNames();

// The text in the chosen code page: Windows-1251 or 866.
QByteArray encode(const QString &text, CodePage cp);

} // namespace ClientBank
