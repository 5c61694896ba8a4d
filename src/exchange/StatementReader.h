#pragma once

// Reads a bank statement in the client-bank exchange format ("1CClientBankExchange") and hands
// every complete document section to the caller, in file order. Forgiving where banks differ:
// keys are compared without regard to case and blanks around them, values are trimmed of blanks
// and control characters, lines end with CR LF, LF or CR, and a UTF-8 byte-order mark is skipped.
// The code page is the file's own: the one its "Кодировка=" line names (Windows, DOS, UTF-8)
// when the format's Cyrillic keys read in it; else the card's choice when they read in that;
// else the one of Windows-1251, 866 and UTF-8 they read in (some banks send UTF-8 whatever the
// header says). Safe on any input: a binary file, an empty file, a line longer than MaxLineBytes
// or a file of another format stop the reading with an ExchangeError whose Russian text names
// the file and the line; memory stays bounded by the line limit whatever the file's size,
// because the file is read twice in chunks (first to choose the code page and check it, then to
// parse) and never held whole.
//
//     StatementReader reader(ClientBank::CodePage::Windows);
//     reader.readFile(path, [&](const StatementSection &s) { ... });   // throws ExchangeError
//     for (const StatementNote &n : reader.notes()) ...                // unreadable values etc.
//
// The balance blocks ("СекцияРасчСчет" ... "КонецРасчСчет") are kept as read (balances()); their
// keys never open a document section.
//
// Only "КонецДокумента" written exactly so ends a section; a section still open at the end of
// the file (a truncated file) is not handed over but reported in the notes and unfinishedLine();
// whether a file that is cut is taken at all is the caller's decision (the import refuses it).

#include "exchange/ClientBankFormat.h"
#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

// One side of a payment as the section gives it.
struct StatementParty {
    QString name;              // "Плательщик=" / "Получатель=" (often "ИНН ... name")
    QString name1;             // "...1="
    QString inn;               // "...ИНН="
    QString kpp;               // "...КПП="
    QString account;           // "...Счет="
    QString settlementAccount; // "...РасчСчет="
    QString bank1;             // "...Банк1="
    QString bank2;             // "...Банк2="
    QString bik;               // "...БИК="
    QString corrAccount;       // "...Корсчет="
};

struct StatementSection {
    int startLine = 0; // the section's marker line (or its first line when the marker is missing)
    int endLine = 0;   // its "КонецДокумента"
    QString number;
    QDate date;              // the document date; invalid when missing or unreadable
    Money amount;            // 0 when missing or unreadable
    bool amountRead = false; // an amount line was there and readable
    QString purpose;
    QDate writtenOff; // "ДатаСписано=", the last readable one
    QDate received;   // "ДатаПоступило=", the last readable one
    // "kt" or "dt": the later readable one of the two date lines; empty when neither was readable.
    QString operation;
    StatementParty payer;
    StatementParty recipient;
};

// A balance block ("СекцияРасчСчет" ... "КонецРасчСчет"): the movement of one account over a
// period as the bank gives it. A figure or date that is missing or could not be read is left
// out (nullopt, or an invalid date), so nothing is checked against it.
struct StatementBalance {
    int startLine = 0;
    QDate start;                   // "ДатаНачала="
    QDate end;                     // "ДатаКонца="
    QString account;               // "РасчСчет="
    std::optional<Money> opening;  // "НачальныйОстаток="
    std::optional<Money> credited; // "ВсегоПоступило="
    std::optional<Money> debited;  // "ВсегоСписано="
    std::optional<Money> closing;  // "КонечныйОстаток="
};

// Something the reader could not take as it stood; the section was read as far as it was sound.
struct StatementNote {
    int line = 0; // 0: the file as a whole
    QString text;
};

enum class StatementEncoding { Windows1251, Ibm866, Utf8 };

class StatementReader
{
public:
    // The longest line a statement may have. Real ones stay below a few hundred bytes; anything
    // far longer is not a statement (or a broken one), and reading it whole would take memory
    // without bound.
    static constexpr qsizetype MaxLineBytes = 64 * 1024;
    // Notes kept in full; further ones are only counted.
    static constexpr int MaxNotes = 100;

    using SectionHandler = std::function<void(const StatementSection &)>;

    // cardCodePage: the user's choice, for a file that names no code page it can be read in.
    explicit StatementReader(ClientBank::CodePage cardCodePage);

    // Reads the file. Throws ExchangeError for a file that cannot be opened or read, and for
    // one that is empty, binary, has a too long line or is not in the exchange format; and
    // passes on whatever `onSection` throws.
    void readFile(const QString &path, const SectionHandler &onSection);
    // Reads an open, seekable device; `name` is the file name the messages give.
    void readDevice(QIODevice &device, const QString &name, const SectionHandler &onSection);
    // Reads bytes held in memory as the file `name` (tests, the fuzz target).
    void readBytes(const QByteArray &bytes, const QString &name, const SectionHandler &onSection);

    StatementEncoding encoding() const { return m_encoding; }
    int lineCount() const { return m_lines; }
    int sectionCount() const { return m_sections; }
    // "КонецФайла" was found.
    bool sawFileEnd() const { return m_sawFileEnd; }
    // The line where the last section begins when the file ends (or "КонецФайла" comes) before
    // its "КонецДокумента"; 0 when it was ended.
    int unfinishedLine() const { return m_unfinishedLine; }
    // Keys in letters beyond ASCII were there, but not one of the format's ("Кодировка", a
    // section marker, the end of the file) read in any of the three code pages: the file is in
    // some other code page.
    bool codePageUnread() const { return m_codePageUnread; }
    // The balance blocks of the file, in file order (a block is taken at its "КонецРасчСчет",
    // or when a document section or the end of the file comes first).
    const QList<StatementBalance> &balances() const { return m_balances; }
    const QList<StatementNote> &notes() const { return m_notes; }
    // Notes beyond MaxNotes, counted only.
    int notesLeftOut() const { return m_notesLeftOut; }

    // Value readers of the format, also used by the import's tests.
    // dd.mm.yyyy (also d.m.yyyy and dd.mm.yy); invalid for anything else.
    static QDate parseDate(const QString &text);
    // "1234.56", "1234,56", "1234", "1 234.5"; more than two decimals only when the extra
    // ones are zeros; false beyond the amounts the database holds (13 whole digits).
    static bool parseAmount(const QString &text, Money &out);
    // Blanks and control characters removed at both ends.
    static QString trimValue(const QString &text);

private:
    void note(int line, const QString &text);
    void readBalanceValue(StatementBalance &b, const QString &key, const QString &value, int line);
    void chooseEncoding(QIODevice &device, const QString &name);
    void parse(QIODevice &device, const QString &name, const SectionHandler &onSection);

    ClientBank::CodePage m_card;
    StatementEncoding m_encoding = StatementEncoding::Windows1251;
    int m_lines = 0;
    int m_sections = 0;
    bool m_sawFileEnd = false;
    bool m_codePageUnread = false;
    int m_unfinishedLine = 0;
    QList<StatementBalance> m_balances;
    QList<StatementNote> m_notes;
    int m_notesLeftOut = 0;
};

// The name of an encoding as messages give it ("Windows-1251", "DOS (866)", "UTF-8").
QString StatementEncodingName(StatementEncoding e);
