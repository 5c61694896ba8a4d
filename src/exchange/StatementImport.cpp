/*
 * Loads a bank statement file into the register table BANKB. ReadStatementImport() does the
 * reading: each section passes through SectionRows(), the rows get their client and then their
 * book entry, and a file that StatementRefusal() objects to ends in an ExchangeError. It writes
 * nothing itself; ReplaceRegister() then swaps the register's contents in one transaction, and
 * ImportStatement() runs the two in that order, so a refused file leaves the old register alone.
 * StatementImportResult carries the rows, counters, dropped sections and notes between these steps
 * and on to the report.
 */
#include "exchange/StatementImport.h"

#include "data/Columns.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentTotals.h"
#include "exchange/BookMatcher.h"
#include "exchange/ExchangeError.h"
#include "exchange/StatementBalance.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace
{

// The text columns of BANKB.
constexpr int kDoku = 8, kNazna = 210, kPlate = 180, kInn = 12, kKpp = 9, kAccount = 20, kBank = 90, kBik = 9;

// The account of a side: "...Счет", or "...РасчСчет" when a bank gives only that one.
QString accountOf(const StatementParty &p)
{
    // The balance check picks a side's account by the same rule. The two must stay alike, or the
    // rows and the turnovers would be taken from different sections.
    return p.account.isEmpty() ? p.settlementAccount : p.account;
}

// Shortens without a note, for descriptive text such as the purpose or a name, where losing the
// tail does not affect the search for a client.
QString cut(const QString &value, int length)
{
    return value.size() > length ? value.left(length) : value;
}

// An identifier cut to its column is worth a note: it may no longer find its client.
QString cutNoted(const QString &value, int length, const QString &what, int line, QList<StatementNote> *notes)
{
    // The length is tested before the notes, so a caller that passes no list still gets the value
    // cut to its column.
    if (value.size() <= length)
        return value;
    if (notes)
        notes->append(
            {line, QStringLiteral("%1 \"%2\" длиннее %3 знаков, сохранено начало").arg(what, value).arg(length)});
    return value.left(length);
}

// A row whose client or book entry was not found holds an empty string there, and this is where it
// turns into NULL.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant orNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QString documentName(const StatementSection &s)
{
    return QStringLiteral("документ № ") + (s.number.isEmpty() ? QStringLiteral("(без номера)") : s.number);
}

// The register's rows are committed together: the old ones are deleted and the new ones
// inserted on one transaction.
class RegisterWriter
{
public:
    // Creating the writer already deletes the old rows, inside its own transaction. If an insert
    // throws afterwards, commit() is not reached and the old rows come back.
    explicit RegisterWriter(FbConnection &db) : m_tr(db, FbTransaction::Write), m_delete(db), m_insert(db)
    {
        m_delete.prepare(QStringLiteral("delete from BANKB"));
        m_delete.setTransaction(&m_tr);
        // NMR is drawn from the generator within the statement, so it is no parameter: 19 columns
        // take 18 values.
        m_insert.prepare(QStringLiteral(
            "insert into BANKB (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, DAT_B, PLATE, "
            "INN, KPP, R_SCH, BANK, BIK, K_SCH) values (gen_id(entity_id, 1), :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, "
            ":SUMMA, :SCHET, :NAZNA, :STS, :SIMP, :DAT_B, :PLATE, :INN, :KPP, :R_SCH, :BANK, :BIK, :K_SCH)"));
        m_insert.setTransaction(&m_tr);
        m_tr.start();
        m_delete.execute();
    }

    void insert(const RegisterRow &r)
    {
        // Parameters are set by position, in the order of the markers in the insert text: :OPER is
        // 0 and :K_SCH is 17. A column added in the middle of that text shifts the numbers of
        // those after it.
        FbStatement &st = m_insert;
        st.setParam(0, r.OPER);
        st.setParam(1, orNull(r.DAT_R));
        st.setParam(2, orNull(r.KLIEN));
        st.setParam(3, orNull(r.DATA));
        st.setParam(4, r.DOKU);
        st.setParam(5, value::of(r.SUMMA));
        st.setParam(6, orNull(r.SCHET));
        st.setParam(7, r.NAZNA);
        st.setParam(8, r.STS);
        st.setParam(9, r.SIMP);
        st.setParam(10, orNull(r.DAT_B));
        st.setParam(11, r.PLATE);
        st.setParam(12, r.INN);
        st.setParam(13, r.KPP);
        st.setParam(14, r.R_SCH);
        st.setParam(15, r.BANK);
        st.setParam(16, r.BIK);
        st.setParam(17, r.K_SCH);
        st.execute();
    }

    void commit() { m_tr.commit(); }

private:
    // Declared before the statements that use it, so it is created first and destroyed after them.
    FbTransaction m_tr; // rolled back by its destructor unless committed
    FbStatement m_delete;
    FbStatement m_insert;
};

// Why a section with a direction gave no row: the side the direction names is not ours.
QString droppedReason(const StatementSection &s, const OrganisationAccount &org)
{
    // Looks at the side named by the section's own operation. SectionRows() tries that side first,
    // so when it returned no rows, either the INN or the account here differs. The INN is tested
    // first; the last return therefore means that the INN is ours and the account is not.
    const bool out = s.operation == QLatin1String("kt");
    const StatementParty &ours = out ? s.payer : s.recipient;
    const QString side = out ? QStringLiteral("плательщика") : QStringLiteral("получателя");
    const auto given = [](const QString &v) { return v.isEmpty() ? QStringLiteral("не указан") : v; };
    if (ours.inn != org.INN)
        return QStringLiteral("другой организации (ИНН %1 %2)").arg(side, given(ours.inn));
    return QStringLiteral("по другому счету (счет %1 %2)").arg(side, given(accountOf(ours)));
}

DroppedSection dropped(const StatementSection &s, const QString &reason)
{
    return {s.startLine, s.number, s.date, s.amount, s.amountRead, reason};
}

// The book's balance at the end of the day before `day`, as the totals card shows it for a
// list filtered by the period from that day.
Money bookBalanceBefore(FbConnection &db, const QDate &day)
{
    DocumentFilter filter;
    filter.DF_ = day;
    filter.DT_ = day;
    return ComputeDocumentTotals(db, filter).SALDO_F;
}

// The outcome with at most `droppedShown` sections not loaded named (-1: all of them).
QStringList reportLines(const StatementImportResult &r, int droppedShown);

QString fileName(const QString &path)
{
    return QStringLiteral("Файл '") + QDir::toNativeSeparators(path) + QLatin1Char('\'');
}

// The clients by counterparty: INN and account; the first in the book's order wins.
QHash<QPair<QString, QString>, QString> readClients(FbConnection &db)
{
    // Read in one pass before the file, so that finding a client for a row costs no query. The key
    // needs both parts: a known INN with another account finds nobody.
    QHash<QPair<QString, QString>, QString> clients;
    FbStatement st(db, QStringLiteral("select KLIEN, INN, R_SCH from S_KLIEN_SEL(:STS_)"));
    st.setParam(QStringLiteral("STS_"), QVariant());
    st.execute();
    while (st.next()) {
        const QPair<QString, QString> key(st.value(1).toString(), st.value(2).toString());
        if (!clients.contains(key))
            clients.insert(key, st.value(0).toString());
    }
    return clients;
}

} // namespace

// Gives no row, one row or two. A section without an operation, or with neither tried side ours,
// gives an empty list, which the caller reports as dropped. Notes are optional and may be null.
QList<RegisterRow> SectionRows(const StatementSection &s, const OrganisationAccount &org, QList<StatementNote> *notes)
{
    QList<RegisterRow> rows;
    if (s.operation.isEmpty())
        return rows;
    // The later readable date line decides; a section with both dates (a transfer) is taken
    // for the side that is ours, and for both when both are.
    const QString other = s.operation == QLatin1String("kt") ? QStringLiteral("dt") : QStringLiteral("kt");
    // The section's own operation is tried whatever its date; the opposite one is added when its
    // date is valid. A "kt" section that also has a date received is thus tried as "kt" and then
    // as "dt".
    QStringList candidates{s.operation};
    if ((other == QLatin1String("kt") ? s.writtenOff : s.received).isValid())
        candidates << other;

    for (const QString &oper : candidates) {
        const bool out = oper == QLatin1String("kt");
        const StatementParty &ours = out ? s.payer : s.recipient;
        const StatementParty &them = out ? s.recipient : s.payer;
        // Both the INN and the account must be ours, so a payment on another account of the same
        // organisation gives no row.
        if (ours.inn != org.INN || accountOf(ours) != org.R_SCH)
            continue;
        RegisterRow r;
        r.OPER = oper;
        // The statement date follows the side taken: the two rows of a transfer may carry
        // different dates.
        r.DAT_R = out ? s.writtenOff : s.received;
        r.DATA = s.date;
        r.DOKU = cutNoted(s.number, kDoku, QStringLiteral("номер"), s.startLine, notes);
        r.SUMMA = s.amount;
        r.NAZNA = cut(s.purpose, kNazna);
        // Only an amount read and above zero is a payment to accept as it stands.
        r.STS = s.amountRead && s.amount.kopecks > 0 ? QStringLiteral("*") : QString();
        // From here on the fields describe the other side of the payment, since our own side is
        // already known from the match above.
        r.PLATE = cut(them.name1.isEmpty() ? them.name : them.name1, kPlate);
        r.INN = cutNoted(them.inn, kInn, QStringLiteral("ИНН"), s.startLine, notes);
        r.KPP = cutNoted(them.kpp, kKpp, QStringLiteral("КПП"), s.startLine, notes);
        r.R_SCH = cutNoted(accountOf(them), kAccount, QStringLiteral("счет"), s.startLine, notes);
        r.BANK = cut(them.bank1 + QLatin1Char(' ') + them.bank2, kBank);
        r.BIK = cutNoted(them.bik, kBik, QStringLiteral("БИК"), s.startLine, notes);
        r.K_SCH = cutNoted(them.corrAccount, kAccount, QStringLiteral("корр. счет"), s.startLine, notes);
        rows << r;
    }
    // Written once for the section, even when it gave two rows. An unread amount is tested first,
    // so that it is not reported as a zero one. Sections without rows get no note here, because
    // they are listed as dropped.
    if (notes && !s.amountRead && !rows.isEmpty())
        notes->append({s.startLine, documentName(s) + QStringLiteral(": сумма не прочитана, документ загружен без "
                                                                     "метки и с нулевой суммой")});
    else if (notes && s.amount.kopecks <= 0 && !rows.isEmpty())
        notes->append({s.startLine, documentName(s) + QStringLiteral(": сумма %1 не больше нуля, документ загружен "
                                                                     "без метки")
                                                          .arg(s.amount.toPlainString())});
    return rows;
}

// An empty answer means the file may be loaded. The tests run from the most basic cause to the
// least, and the first that fits gives the message.
QString StatementRefusal(const StatementImportResult &r)
{
    const QString file = fileName(r.path);
    // Must come first: when the format lines cannot be read, the end line is not recognised
    // either, and the file would be called cut off.
    if (r.codePageUnread)
        return file + QStringLiteral(": строки формата (\"СекцияДокумент\", \"КонецФайла\") не прочитаны ни в "
                                     "кодировке Windows-1251, ни в DOS (866), ни в UTF-8: файл записан в другой "
                                     "кодировке. Файл не загружен.");
    // Tested before the missing end line, since a file cut inside a document usually lacks both,
    // and this message can name the line where that document starts.
    if (r.unfinishedLine > 0)
        return file + QStringLiteral(" неполный (оборван при передаче): документ со строки %1 не завершен строкой "
                                     "\"КонецДокумента\". Файл не загружен.")
                          .arg(r.unfinishedLine);
    if (!r.fileEnd)
        return file + QStringLiteral(" неполный (оборван при передаче): нет строки \"КонецФайла\". Файл не "
                                     "загружен.");
    if (r.loaded == 0) {
        // This line already names the file and its encoding, so the first line of the report,
        // which does the same, is left off below.
        QStringList lines{file + QStringLiteral(" (%1): в нем нет документов для реестра, файл не загружен.")
                                     .arg(StatementEncodingName(r.encoding))};
        // A message, not a report: a file of another organisation may hold thousands of them.
        lines << reportLines(r, StatementReader::MaxNotes).mid(1);
        if (r.otherOrganisation > 0)
            lines << QStringLiteral("Загружаются документы организации с ИНН %1 по счету %2.")
                         .arg(r.organisation.INN, r.organisation.R_SCH);
        return lines.join(QLatin1Char('\n'));
    }
    return QString();
}

// Reads the database but does not change it. The counters and reader flags must be filled in
// before StatementRefusal() is asked, as it judges by them alone.
StatementImportResult ReadStatementImport(FbConnection &db, const QString &path, ClientBank::CodePage cardCodePage)
{
    StatementImportResult result;
    result.path = path;

    // Needed before the file is read: the section callback compares each side with this INN and
    // account.
    const QVariantMap office = db.queryRow(QStringLiteral("select INN, R_SCH from S_OFFIC"));
    result.organisation = {office.value(col::TaxpayerId).toString(), office.value(col::Account).toString()};
    const QHash<QPair<QString, QString>, QString> clients = readClients(db);
    BookMatcher book(db);
    // The import's own notes, as many as are shown; the rest only counted.
    QList<StatementNote> notes;
    int notesLeftOut = 0;
    const auto addNotes = [&](const QList<StatementNote> &more) {
        for (const StatementNote &n : more) {
            if (notes.size() < StatementReader::MaxNotes)
                notes.append(n);
            else
                ++notesLeftOut;
        }
    };

    QList<AccountMovement> movements; // of the organisation's account, for the balance check
    StatementReader reader(cardCodePage);
    reader.readFile(path, [&](const StatementSection &s) {
        ++result.sections;
        // Taken before the rows are made, so a section on our account counts in the turnovers even
        // if it is dropped, for instance for a different INN.
        movements << AccountMovements(s, result.organisation.R_SCH);
        QList<StatementNote> sectionNotes;
        const QList<RegisterRow> rows = SectionRows(s, result.organisation, &sectionNotes);
        addNotes(sectionNotes);
        if (rows.isEmpty()) {
            if (s.operation.isEmpty()) {
                ++result.withoutDirection;
                result.dropped << dropped(s, QStringLiteral("без даты списания и поступления"));
            } else {
                ++result.otherOrganisation;
                result.dropped << dropped(s, droppedReason(s, result.organisation));
            }
            return;
        }
        for (RegisterRow r : rows) {
            // The key uses the values already cut to their columns. When no client matches,
            // value() gives an empty string and the row is loaded without a client.
            r.KLIEN = clients.value({r.INN, r.R_SCH});
            result.rows << std::move(r);
        }
    });
    // Counts rows, not sections: a transfer that gave two rows adds 2 here and 1 to the sections.
    result.loaded = int(result.rows.size());

    // The book is read once for the document dates of the rows with a client, then matched.
    QList<QDate> dates;
    for (const RegisterRow &r : std::as_const(result.rows)) {
        if (!r.KLIEN.isEmpty())
            dates << r.DATA;
    }
    // Has to run before find(), which works on the entries read for these dates.
    book.readDates(dates);
    for (RegisterRow &r : result.rows) {
        // A match fills in the entry's account and date. With a statement date of 16.03.2015 and
        // an entry of 16.03.2015 the mark is cleared; with an entry of 17.03.2015 it stays as
        // SectionRows() set it.
        if (const auto e = book.find(r.OPER, r.KLIEN, r.DATA, r.DOKU, r.SUMMA)) {
            r.SCHET = e->SCHET;
            r.SIMP = QStringLiteral("dat");
            r.DAT_B = e->DAT_R;
            // Already in the book under this statement date: nothing left to accept.
            if (r.DAT_R == r.DAT_B)
                r.STS.clear();
        }
    }

    // These describe the file as a whole, so they are taken after readFile() has returned.
    result.encoding = reader.encoding();
    result.codePageUnread = reader.codePageUnread();
    result.fileEnd = reader.sawFileEnd();
    result.unfinishedLine = reader.unfinishedLine();
    notes.append(reader.notes());
    // The sort is stable, so notes on the same line keep their order: the import's own first, then
    // the reader's.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const StatementNote &a, const StatementNote &b) { return a.line < b.line; });
    const int keep = std::min<int>(int(notes.size()), StatementReader::MaxNotes);
    // Adds up three losses: 3 notes refused by addNotes, 2 left out by the reader and 5 cut off
    // after merging are reported as 10.
    result.notesLeftOut = notesLeftOut + reader.notesLeftOut() + int(notes.size()) - keep;
    result.notes = notes.mid(0, keep);

    if (const QString refusal = StatementRefusal(result); !refusal.isEmpty())
        throw ExchangeError(refusal);
    // Done after the refusal, so the book's balance is not computed for a file that will not be
    // loaded. Mismatches do not stop the import; they end up among the remarks.
    result.balanceLines = StatementBalanceLines(reader.balances(), result.organisation.R_SCH, movements,
                                                [&db](const QDate &day) { return bookBalanceBefore(db, day); });
    return result;
}

// Replaces the whole register, not just the rows of the same period: a result without rows would
// leave it empty. ReadStatementImport() throws before returning such a result.
void ReplaceRegister(FbConnection &db, const StatementImportResult &r)
{
    RegisterWriter writer(db);
    for (const RegisterRow &row : r.rows)
        writer.insert(row);
    writer.commit();
}

StatementImportResult ImportStatement(FbConnection &db, const QString &path, ClientBank::CodePage cardCodePage)
{
    StatementImportResult r = ReadStatementImport(db, path, cardCodePage);
    ReplaceRegister(db, r);
    return r;
}

bool StatementImportHasRemarks(const StatementImportResult &r)
{
    return r.otherOrganisation > 0 || r.withoutDirection > 0 || !r.dropped.isEmpty() || !r.balanceLines.isEmpty() ||
           !r.notes.isEmpty() || r.notesLeftOut > 0;
}

QString DroppedSectionLine(const DroppedSection &d)
{
    const QString date = d.date.isValid() ? QStringLiteral("дата ") + d.date.toString(QStringLiteral("dd.MM.yyyy"))
                                          : QStringLiteral("дата не прочитана");
    const QString amount =
        d.amountRead ? QStringLiteral("сумма ") + BalanceAmountText(d.amount) : QStringLiteral("сумма не прочитана");
    const QString name =
        QStringLiteral("документ № ") + (d.number.isEmpty() ? QStringLiteral("(без номера)") : d.number);
    // The line number goes in first and the other four in a single call, so a percent sign in the
    // document number is not taken for a place to fill. Example: "строка 12: документ № 417 без
    // даты списания и поступления не загружен (дата 13.03.2015, сумма 1 500,00)".
    return QStringLiteral("строка %1: %2 %3 не загружен (%4, %5)").arg(d.line).arg(name, d.reason, date, amount);
}

namespace
{

QStringList reportLines(const StatementImportResult &r, int droppedShown)
{
    QStringList out;
    // Must remain the first line and a single entry, because StatementRefusal() drops exactly one
    // from the front.
    out << QStringLiteral("Файл '%1' (%2)").arg(QDir::toNativeSeparators(r.path), StatementEncodingName(r.encoding));
    out << QStringLiteral("Загружено документов: %1 из %2").arg(r.loaded).arg(r.sections);
    out << r.balanceLines;
    if (r.otherOrganisation > 0)
        out << QStringLiteral("Не загружены документы другой организации или другого счета: %1")
                   .arg(r.otherOrganisation);
    if (r.withoutDirection > 0)
        out << QStringLiteral("Не загружены документы без даты списания и поступления: %1").arg(r.withoutDirection);
    // With 5 dropped sections and a limit of 2, two are named and the line after them counts the
    // other 3. With -1 all are named and that line does not appear.
    const qsizetype shown = droppedShown < 0 ? r.dropped.size() : std::min<qsizetype>(droppedShown, r.dropped.size());
    for (qsizetype i = 0; i < shown; ++i)
        out << DroppedSectionLine(r.dropped[i]);
    if (shown < r.dropped.size())
        out << QStringLiteral("... и еще не загруженных документов: %1").arg(r.dropped.size() - shown);
    // A note without a line number, 0 or less, is printed as bare text.
    for (const StatementNote &n : r.notes)
        out << (n.line > 0 ? QStringLiteral("строка %1: %2").arg(n.line).arg(n.text) : n.text);
    if (r.notesLeftOut > 0)
        out << QStringLiteral("... и еще замечаний: %1").arg(r.notesLeftOut);
    return out;
}

} // namespace

QStringList StatementImportReport(const StatementImportResult &r)
{
    return reportLines(r, -1);
}
