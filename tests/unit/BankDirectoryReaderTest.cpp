/*
 * Feeds the bank directory reader small ED807 documents, as bytes in memory, as XML files and
 * inside zip archives, and compares the entries, header and error text it yields. One generated
 * directory serves most tests: unaltered, it must give the same three entries whatever its
 * encoding or container, and small edits to its bytes produce faulty inputs. The reader passes
 * entries to a callback one by one, and helpers collect them with the outcome into one value for
 * the checks.
 */
#include "refbooks/BankDirectoryReader.h"

#include "ground/CodePages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <gtest/gtest.h>

// It must stay in the global namespace, where QString lives: argument-dependent lookup would not
// find it in the unnamed namespace below.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// A full directory as the central bank publishes it: a bank with a correspondent account and a
// restriction, a treasury office with only its single treasury account, a closed bank, and
// elements the reader does not know.
QString FullDirectory(const QString &encoding)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="%1"?>
<ED807 xmlns="urn:cbr-ru:ed:v2.0" EDNo="1" EDDate="2026-12-16" EDAuthor="4583001999"
       CreationReason="FCBD" InfoTypeCode="FIRR" BusinessDay="2026-12-17" DirectoryVersion="1">
  <PartInfo PartNo="1" PartQuantity="1"/>
  <BICDirectoryEntry BIC="044525225">
    <ParticipantInfo NameP="ПАО Банк Заречье" RegN="3512" CntrCd="RU" Rgn="45" Tnp="г" Nnp="Москва"
                     Adr="ул Речная, 1" DateIn="1991-01-01" PtType="20" ParticipantStatus="PSAC">
      <RstrList Rstr="URRS" RstrDate="2026-01-01"/>
      <RstrList Rstr="XXXX" RstrDate="2026-02-01"/>
    </ParticipantInfo>
    <SWBICS SWBIC="ZARERUMM" DefaultSWBIC="1"/>
    <Accounts Account="30101810000000000001" RegulationAccountType="CRSA" AccountStatus="ACDL"/>
    <Accounts Account="30101810400000000225" RegulationAccountType="CRSA" CK="39"
              AccountCBRBIC="044525000" DateIn="1991-01-01" AccountStatus="ACAC">
      <AccRstrList AccRstr="LMRS" AccRstrDate="2026-03-01"/>
    </Accounts>
    <Future Anything="1"><Deeper/></Future>
  </BICDirectoryEntry>
  <BICDirectoryEntry BIC="044525000">
    <ParticipantInfo NameP="Отделение Заречье" Tnp="г" Nnp="Москва" PtType="52"
                     ParticipantStatus="PSAC"/>
    <Accounts Account="40102810545370000003" RegulationAccountType="UTRA" AccountStatus="ACAC"/>
  </BICDirectoryEntry>
  <BICDirectoryEntry BIC="045004001">
    <ParticipantInfo NameP="Закрытый банк" Nnp="Новосибирск" PtType="20" ParticipantStatus="PSDL"
                     DateOut="2026-11-30"/>
  </BICDirectoryEntry>
</ED807>
)")
        .arg(encoding);
}

// The entries that arrived before a failure are kept too, so ok decides whether the list is
// complete.
struct Read {
    bool ok = false;
    QString error;
    BankDirectoryHeader header;
    QList<BankEntry> entries;
};

Read ReadBytes(const QByteArray &bytes)
{
    BankDirectoryReader reader;
    Read r;
    r.ok = reader.readBytes(bytes, [&](const BankEntry &e) {
        r.entries << e;
        return true;
    });
    r.error = reader.errorText();
    r.header = reader.header();
    return r;
}

Read ReadFile(const QString &path)
{
    BankDirectoryReader reader;
    Read r;
    r.ok = reader.read(path, [&](const BankEntry &e) {
        r.entries << e;
        return true;
    });
    r.error = reader.errorText();
    r.header = reader.header();
    return r;
}

void ExpectFullDirectory(const Read &r)
{
    // A failed ASSERT leaves only this function, so the calling test goes on to its next input.
    // The count is asserted before the entries are indexed.
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.header.changesOnly);
    EXPECT_EQ(r.header.businessDay, QDate(2026, 12, 17));
    ASSERT_EQ(r.entries.size(), 3);

    const BankEntry &bank = r.entries[0];
    EXPECT_EQ(bank.bik, "044525225");
    EXPECT_EQ(bank.name, "ПАО Банк Заречье");
    EXPECT_EQ(bank.placeText(), "г. Москва");
    EXPECT_EQ(bank.corrAccount, "30101810400000000225") << "the deleted account is passed over";
    EXPECT_EQ(bank.orderAccount(), "30101810400000000225");
    // An unknown code is kept and later shown bare, while URRS gets its explanation. The LMRS on
    // the account itself does not count among the bank's restrictions.
    EXPECT_EQ(bank.restrictions, QStringList({"URRS", "XXXX"}));
    EXPECT_EQ(BankStateText(bank.markedDeleted, bank.closedOn, bank.restrictions),
              "ограничения: URRS (ограничение участия), XXXX");

    const BankEntry &treasury = r.entries[1];
    EXPECT_TRUE(treasury.isTreasury());
    EXPECT_TRUE(treasury.corrAccount.isEmpty());
    // Without a correspondent account, the order account is the one of type UTRA.
    EXPECT_EQ(treasury.orderAccount(), "40102810545370000003");
    EXPECT_EQ(BankStateText(treasury.markedDeleted, treasury.closedOn, treasury.restrictions), "действует");

    const BankEntry &closed = r.entries[2];
    EXPECT_EQ(closed.placeText(), "Новосибирск");
    EXPECT_EQ(closed.orderAccount(), "");
    EXPECT_EQ(BankStateText(closed.markedDeleted, closed.closedOn, closed.restrictions), "закрыт с 30.11.2026");
}

TEST(BankDirectoryReader, ReadsTheFullDirectoryInEitherCodePage)
{
    ExpectFullDirectory(ReadBytes(CodePages::ToWindows1251(FullDirectory("WINDOWS-1251"))));
    ExpectFullDirectory(ReadBytes(FullDirectory("UTF-8").toUtf8()));
    ExpectFullDirectory(ReadBytes("\xEF\xBB\xBF" + FullDirectory("utf-8").toUtf8()));
    // A file re-saved as UTF-8 keeps the text right however the chunks cut its letters.
    QString big = FullDirectory("UTF-8");
    QString padding;
    // Each comment takes 11 bytes in UTF-8, 440000 in all. Since 11 shares no factor with a power
    // of two, chunks of such a size end at shifting places in it, among them between the two bytes
    // of the letter.
    for (int i = 0; i < 40000; ++i)
        padding += QStringLiteral("<!-- Ж -->");
    big.insert(big.indexOf("<BICDirectoryEntry"), padding);
    ExpectFullDirectory(ReadBytes(big.toUtf8()));
}

TEST(BankDirectoryReader, ReadsAChangeFileAndAnyNamespacePrefix)
{
    // The elements carry a prefix here, so they have to be recognised by local name. The third
    // entry has no participant data, which is accepted for a deletion, although an entry of the
    // full directory is refused when its name is missing.
    const QByteArray changes = CodePages::ToWindows1251(QStringLiteral(R"(<?xml version="1.0" encoding="windows-1251"?>
<ed:ED807 xmlns:ed="urn:cbr-ru:ed:v2.0" EDDate="2026-12-18" InfoTypeCode="SIRR">
  <ed:BICDirectoryEntry BIC="044525974" ChangeType="ADDD">
    <ed:ParticipantInfo NameP="АО Новый Банк" Tnp="г" Nnp="Москва" PtType="20" ParticipantStatus="PSAC"/>
    <ed:Accounts Account="30101810145250000974" RegulationAccountType="CRSA" AccountStatus="ACAC"/>
  </ed:BICDirectoryEntry>
  <ed:BICDirectoryEntry BIC="044525225" ChangeType="CHGD">
    <ed:ParticipantInfo NameP="ПАО Банк Заречье" Tnp="г" Nnp="Москва" PtType="20" ParticipantStatus="PSAC">
      <ed:RstrList Rstr="LWRS" RstrDate="2026-12-18"/>
    </ed:ParticipantInfo>
  </ed:BICDirectoryEntry>
  <ed:BICDirectoryEntry BIC="045004001" ChangeType="DLTD"/>
</ed:ED807>)"));
    const Read r = ReadBytes(changes);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.header.changesOnly);
    EXPECT_EQ(r.header.businessDay, QDate(2026, 12, 18)) << "EDDate stands in for a missing business day";
    ASSERT_EQ(r.entries.size(), 3);
    EXPECT_EQ(r.entries[0].change, BankEntry::Change::Added);
    EXPECT_EQ(r.entries[0].corrAccount, "30101810145250000974");
    EXPECT_EQ(r.entries[1].change, BankEntry::Change::Changed);
    EXPECT_EQ(BankStateText(false, {}, r.entries[1].restrictions), "ограничения: LWRS (отзыв лицензии)");
    EXPECT_EQ(r.entries[2].change, BankEntry::Change::Deleted);
    EXPECT_EQ(r.entries[2].bik, "045004001");
}

// Every fault stops the reading with a Russian reason naming the line.
TEST(BankDirectoryReader, RefusesBadFilesNamingTheLine)
{
    const QByteArray good = CodePages::ToWindows1251(FullDirectory("windows-1251"));
    // The cut falls between two entries, so the markup up to there is sound and only the root
    // element is left open.
    const int cut = good.indexOf("<BICDirectoryEntry BIC=\"045004001\"");
    QByteArray badBik = good;
    badBik.replace("BIC=\"044525000\"", "BIC=\"04452500\"");
    QByteArray noName = good;
    noName.replace("NameP=\"\xC7\xE0\xEA\xF0\xFB\xF2\xFB\xE9 \xE1\xE0\xED\xEA\"", "");
    QByteArray broken = good;
    broken.replace("<SWBICS SWBIC=\"ZARERUMM\" DefaultSWBIC=\"1\"/>", "<SWBICS SWBIC=\"ZARERUMM\">");

    // The expected text is searched for within the message, so rows without a line number leave
    // the line unchecked.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"empty", QByteArray(), "строка 1: файл не является справочником БИК (ED807)"},
        {"plain text", "Это не справочник\n", "файл не является справочником БИК (ED807)"},
        {"another XML", "<?xml version=\"1.0\"?>\n<Report/>", "строка 2: файл не является справочником БИК (ED807)"},
        {"cut in the middle", good.left(cut), "файл обрывается, справочник не окончен"},
        {"BIK of 8 digits", badBik, "строка 19: неверный БИК «04452500»: нужно 9 цифр"},
        {"participant without a name", noName, "строка 24: у БИК 045004001 нет наименования участника"},
        {"unclosed element", broken, "нарушена разметка XML"},
        {"code page not supported", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><ED807/>",
         "строка 1: кодировка «KOI8-R» не поддерживается (нужна Windows-1251 или UTF-8)"},
        {"UTF-8 declared, Windows-1251 given", CodePages::ToWindows1251(FullDirectory("UTF-8")),
         "текст не в кодировке UTF-8"},
    };
    for (const auto &c : cases) {
        const Read r = ReadBytes(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.expected))) << c.what << ": " << r.error.toStdString();
    }
}

TEST(BankDirectoryReader, StopsWhenTheCallerSaysSo)
{
    BankDirectoryReader reader;
    int seen = 0;
    // The callback returns true for the first entry and false for the second, so the third is not
    // delivered. The empty error text tells a stop by the caller from a fault.
    EXPECT_FALSE(reader.readBytes(FullDirectory("UTF-8").toUtf8(), [&](const BankEntry &) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(reader.errorText().isEmpty());
}

bool WriteZip(const QString &path, const char *member, const QByteArray &bytes)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    zip_fileinfo info{};
    // The chain stops at the first failing step, yet zipClose() still runs because it stands
    // before ok in the return; in the other order a failure would leave the archive open.
    bool ok = zipOpenNewFileInZip64(zip, member, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1) == ZIP_OK &&
              zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
              zipCloseFileInZip(zip) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

TEST(BankDirectoryReader, ReadsTheZipItComesInAndRefusesADamagedOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray xml = CodePages::ToWindows1251(FullDirectory("WINDOWS-1251"));

    const QString xmlPath = dir.filePath("20261217_ED807_full.xml");
    QFile plain(xmlPath);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(xml);
    plain.close();
    ExpectFullDirectory(ReadFile(xmlPath));

    const QString zipPath = dir.filePath("20261217_ED807_full.zip");
    ASSERT_TRUE(WriteZip(zipPath, "20261217_ED807_full.xml", xml));
    ExpectFullDirectory(ReadFile(zipPath));

    // A flipped byte inside the compressed member: the zip's checksum or the inflater notices.
    QFile zf(zipPath);
    ASSERT_TRUE(zf.open(QIODevice::ReadWrite));
    QByteArray zipBytes = zf.readAll();
    // A zip local header has 30 fixed bytes, with the lengths of the name and the extra field at
    // offsets 26 and 28, low byte first. The 23 characters of this name put the data at 53 plus
    // the extra length. The uchar casts keep bytes above 127 from turning negative.
    const int nameLength = uchar(zipBytes[26]) | uchar(zipBytes[27]) << 8;
    const int extraLength = uchar(zipBytes[28]) | uchar(zipBytes[29]) << 8;
    const int data = 30 + nameLength + extraLength;
    // XOR with a non-zero value is sure to change the byte, and the length stays the same, so
    // writing from the start replaces the whole file.
    zipBytes[data + 40] = char(zipBytes[data + 40] ^ 0x5A);
    zf.seek(0);
    zf.write(zipBytes);
    zf.close();
    Read damaged = ReadFile(zipPath);
    EXPECT_FALSE(damaged.ok);
    EXPECT_FALSE(damaged.error.isEmpty());

    // This archive is intact and is refused only for having no XML member.
    const QString noXml = dir.filePath("other.zip");
    ASSERT_TRUE(WriteZip(noXml, "readme.txt", "text"));
    Read other = ReadFile(noXml);
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.error, "в архиве нет файла XML справочника");

    Read missing = ReadFile(dir.filePath("nothing.xml"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
}

} // namespace
