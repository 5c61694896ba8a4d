#pragma once

// Reads the central bank's directory of bank identification codes (the ED807 electronic
// message): the full directory or a file of changes, as XML in the code page its declaration
// names (Windows-1251 or UTF-8), or inside the zip it is delivered in. The file is read in
// chunks and every entry is handed to the caller as soon as it is complete, so memory stays
// small whatever the file's size. Tolerant where the format grows: elements and attributes it
// does not know are skipped and the namespace prefix does not matter. A file that is not such a
// directory, is cut, or holds an entry without a proper BIK stops the reading with a Russian
// reason that names the line.
//
//     BankDirectoryReader reader;
//     bool ok = reader.read(path, [&](const BankEntry &e) { ...; return true; });
//     if (!ok) say(reader.errorText());     // "строка 12: ..."

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// One participant as the directory describes it.
struct BankEntry {
    enum class Change { None, Added, Changed, Deleted }; // None in a full directory
    Change change = Change::None;
    QString bik;                // 9 digits
    QString name;               // NameP: the name as it goes on payment orders
    QString placeType;          // Tnp: "г", "п", "с", ...
    QString placeName;          // Nnp
    int participantType = 0;    // PtType: 20 bank, 30 branch, 52 treasury office, ...
    bool markedDeleted = false; // ParticipantStatus PSDL
    QDate closedOn;             // DateOut of the participant
    QStringList restrictions;   // Rstr codes of the participant, in file order
    QString corrAccount;        // the active CRSA account (the bank's correspondent account)
    QString treasuryAccount;    // the active UTRA account (a treasury office's single account)

    // "г. Москва"; the name alone when the type is missing.
    QString placeText() const;
    // The account that goes into the order's "Сч. №" of the bank: the correspondent account,
    // else the treasury's single account, else empty.
    QString orderAccount() const;
    bool isTreasury() const { return participantType == 52; }
};

// What the message says about itself.
struct BankDirectoryHeader {
    bool changesOnly = false; // InfoTypeCode SIRR (else FIRR, the full directory)
    QDate businessDay;        // BusinessDay, else EDDate
};

class BankDirectoryReader
{
public:
    // The callback returns false to stop the reading (read() then returns false with an empty
    // errorText()).
    using EntryHandler = std::function<bool(const BankEntry &)>;

    // Reads the XML file or the zip at `path` (a zip is recognised by its content; its first
    // *.xml member is read). False on any error.
    bool read(const QString &path, const EntryHandler &onEntry);
    // The same over bytes already in memory (tests, small files).
    bool readBytes(const QByteArray &bytes, const EntryHandler &onEntry);

    const BankDirectoryHeader &header() const { return m_header; }
    int entries() const { return m_entries; }
    // Russian; names the line where the fault is. Empty when the caller stopped the reading.
    QString errorText() const { return m_error; }

private:
    bool readChunks(const std::function<qint64(char *, qint64)> &next, const EntryHandler &onEntry);

    BankDirectoryHeader m_header;
    int m_entries = 0;
    QString m_error;
};

// The state of a bank as a Russian word for lists and cards: "действует", "ограничения: URRS
// (ограничение участия)" or "закрыт с дд.мм.гггг" (a participant marked for deletion without a
// date of closing is "закрыт").
QString BankStateText(bool markedDeleted, const QDate &closedOn, const QStringList &restrictions);
