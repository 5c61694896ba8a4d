/*
 * Keeps the loaded bank rows in step with the book and moves the marked ones into it. The re-check
 * reads rows through readRegister, looks each up with BookMatcher and stores the result in SIMP
 * and DAT_B. AcceptMarked later relies on that stored SIMP to choose between updating an existing
 * book entry and inserting a new one, so a re-check has to come before it. The remaining functions
 * prepare rows for acceptance by setting marks, proposing a client code and assigning clients.
 */
#include "exchange/BankRegister.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "exchange/BookMatcher.h"
#include "exchange/RegisterRow.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "refbooks/RefBookInfo.h"

namespace
{

// Written by recheck and compared by AcceptMarked, so both must use this one value.
const QString kDat = QStringLiteral("dat");
const QString kMarked = QStringLiteral("*");

// The register's rows in its order, or the one row `nmr`.
QList<RegisterRow> readRegister(FbConnection &db, const QVariant &nmr = QVariant())
{
    QList<RegisterRow> rows;
    // The values below are read by position, 0 to 18, so a column added or moved here needs the
    // same change in the st.value calls.
    const QString columns = QStringLiteral("select NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, "
                                           "SIMP, DAT_B, PLATE, INN, KPP, R_SCH, BANK, BIK, K_SCH from ");
    // An invalid QVariant, the default, means the whole register; a passed key, even 0, is valid
    // and selects the one-row procedure.
    FbStatement st(db, columns + (nmr.isValid() ? QStringLiteral("BANKB_REF(:NMR)") : QStringLiteral("BANKB_SEL")));
    if (nmr.isValid())
        st.setParam(QStringLiteral("NMR"), nmr);
    st.execute();
    while (st.next()) {
        RegisterRow r;
        r.NMR = st.value(0).toInt();
        r.OPER = st.value(1).toString();
        // A NULL date arrives as an invalid QDate and a NULL text as an empty string; refusal and
        // recheck test for exactly these forms.
        r.DAT_R = st.value(2).toDate();
        r.KLIEN = st.value(3).toString();
        r.DATA = st.value(4).toDate();
        r.DOKU = st.value(5).toString();
        r.SUMMA = value::toMoney(st.value(6));
        r.SCHET = st.value(7).toString();
        r.NAZNA = st.value(8).toString();
        r.STS = st.value(9).toString();
        r.SIMP = st.value(10).toString();
        r.DAT_B = st.value(11).toDate();
        r.PLATE = st.value(12).toString();
        r.INN = st.value(13).toString();
        r.KPP = st.value(14).toString();
        r.R_SCH = st.value(15).toString();
        r.BANK = st.value(16).toString();
        r.BIK = st.value(17).toString();
        r.K_SCH = st.value(18).toString();
        rows << std::move(r);
    }
    return rows;
}

// Turns an invalid date into an invalid QVariant, the form that this code uses for NULL; the
// overload below does the same for empty text.
QVariant orNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The document dates the book is asked about for `rows`: those of the rows with a client.
QList<QDate> documentDates(const QList<RegisterRow> &rows)
{
    // Dates are gathered as they come, so two rows of the same day give that day twice.
    QList<QDate> dates;
    for (const RegisterRow &r : rows) {
        if (!r.KLIEN.isEmpty())
            dates << r.DATA;
    }
    return dates;
}

// Re-checks the rows and writes those whose state changed, on one transaction.
int recheck(FbConnection &db, const QList<RegisterRow> &rows)
{
    BookMatcher book(db);
    // The matcher is loaded for all the rows at once, before the loop, so that find can be asked
    // row by row.
    book.readDates(documentDates(rows));
    FbTransaction tr(db, FbTransaction::Write);
    FbStatement update(db, QStringLiteral("update BANKB set SIMP = :SIMP, DAT_B = :DAT_B where (NMR = :NMR)"));
    update.setTransaction(&tr);
    int changed = 0;
    for (const RegisterRow &r : rows) {
        // Both start empty, which is the state of a row without a match. A row whose book entry
        // has since gone is therefore reset by the same update.
        QString simp;
        QDate datB;
        if (const auto e = book.find(r.OPER, r.KLIEN, r.DATA, r.DOKU, r.SUMMA)) {
            simp = kDat;
            datB = e->DAT_R;
        }
        // Empty and null strings compare equal in Qt, as do two invalid dates, so an unmatched row
        // that was unmatched before is skipped and not counted.
        if (simp == r.SIMP && datB == r.DAT_B)
            continue;
        update.setParam(QStringLiteral("SIMP"), simp);
        update.setParam(QStringLiteral("DAT_B"), orNull(datB));
        update.setParam(QStringLiteral("NMR"), r.NMR);
        update.execute();
        ++changed;
    }
    // The commit follows the whole loop: if one update throws, none of the new states is
    // committed.
    tr.commit();
    return changed;
}

// A word-boundary cut of a name (see ProposedClientCode).
QString cutAtWord(const QString &name, int length)
{
    QString s = name.simplified();
    if (s.size() <= length)
        return s;
    // The search runs backwards from index `length`, not `length - 1`, so a word that ends exactly
    // at the limit survives. For "abcd ef", length 4 finds the blank at 4 and gives "abcd"; length
    // 6 gives "abcd" too; length 3 finds no blank and gives "abc".
    const qsizetype blank = s.lastIndexOf(QLatin1Char(' '), length);
    return (blank > 0 ? s.left(blank) : s.left(length)).trimmed();
}

// Returns the first reason that applies, or an empty string when the row may be accepted. Text
// made only of blanks counts as not filled in.
QString refusal(const RegisterRow &r, int korsc)
{
    if (!r.DAT_R.isValid())
        return QStringLiteral("нет даты");
    if (!r.DATA.isValid())
        return QStringLiteral("нет даты документа");
    if (r.KLIEN.trimmed().isEmpty())
        return QStringLiteral("не заполнен клиент");
    if (korsc == 1 && r.SCHET.trimmed().isEmpty())
        return QStringLiteral("не заполнен корр.счет");
    return QString();
}

} // namespace

int RegisterRowCount(FbConnection &db)
{
    return db.queryValue(QStringLiteral("select count(*) from BANKB")).toInt();
}

QList<QVariantList> RegisterListing(FbConnection &db)
{
    // Values stay as QVariants, unlike in readRegister, so that NULL remains distinguishable from
    // empty text.
    QList<QVariantList> rows;
    // The rows of BANKB_SEL in its order, read from the table itself: the procedure would pass on
    // all nineteen of its columns for each of the (often thousands of) rows.
    FbStatement st(db, QStringLiteral("select OPER, DAT_R, DOKU, SUMMA, INN, R_SCH, KLIEN, SIMP from BANKB "
                                      "order by DAT_R, NMR"));
    st.execute();
    while (st.next()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.value(i);
        rows << row;
    }
    return rows;
}

int RecheckRegister(FbConnection &db)
{
    return recheck(db, readRegister(db));
}

void RecheckRow(FbConnection &db, int nmr)
{
    recheck(db, readRegister(db, nmr));
}

QString ToggledMark(const QString &sts)
{
    return sts.isEmpty() ? kMarked : QString();
}

void ToggleMark(Dataset &bankb)
{
    if (!bankb.isOpen() || bankb.recNo() < 0)
        return;
    // The new mark is worked out before edit(), from the value the row holds now.
    const QString next = ToggledMark(bankb.value(col::Status).toString());
    bankb.edit();
    bankb.setValue(col::Status, next);
    try {
        bankb.post();
    } catch (...) {
        // Cancelling before the rethrow takes the dataset out of the edit that the failed post
        // left open.
        bankb.cancel();
        throw;
    }
}

void SetAllMarks(FbConnection &db, bool marked)
{
    // Writes the same two values that ToggledMark yields, to every row, whatever its mark was.
    db.execute(QStringLiteral("update BANKB set STS = :STS"), {{QStringLiteral("STS"), marked ? kMarked : QString()}});
}

// Works in steps: quotes to blanks, edges trimmed, one form removed from the front, one from the
// end, edges trimmed again, then the cut. "Луч (ООО)" becomes "Луч (ООО", then "Луч (", then
// "Луч".
QString ProposedClientCode(const QString &name, int length)
{
    // The legal forms; the first one that matches is taken away.
    static const QStringList forms = {
        QStringLiteral("Общество с ограниченной ответственностью"),
        QStringLiteral("Публичное акционерное общество"),
        QStringLiteral("Непубличное акционерное общество"),
        QStringLiteral("Открытое акционерное общество"),
        QStringLiteral("Закрытое акционерное общество"),
        QStringLiteral("Акционерное общество"),
        QStringLiteral("Индивидуальный предприниматель"),
        QStringLiteral("ООО"),
        QStringLiteral("ОАО"),
        QStringLiteral("ЗАО"),
        QStringLiteral("ПАО"),
        QStringLiteral("НАО"),
        QStringLiteral("АО"),
        QStringLiteral("ИП"),
        QStringLiteral("ФГУП"),
        QStringLiteral("ГУП"),
        QStringLiteral("МУП"),
        QStringLiteral("АНО"),
        QStringLiteral("НКО"),
        QStringLiteral("ТСЖ"),
        QStringLiteral("СНТ"),
        QStringLiteral("КФХ"),
    };
    static const QString quotes = QStringLiteral("\"'«»„“”");
    QString s;
    // A quote becomes a blank rather than vanishing, so that ООО"Луч" still splits into two words;
    // simplified() then removes the surplus blanks.
    for (const QChar c : name)
        s += quotes.contains(c) ? QLatin1Char(' ') : c;
    s = s.simplified();
    // Punctuation around the name and left behind by a form ("ООО, Луч", "Луч (ООО)").
    const auto trimEdges = [&s] {
        while (!s.isEmpty() && !s.front().isLetterOrNumber())
            s.remove(0, 1);
        while (!s.isEmpty() && !s.back().isLetterOrNumber())
            s.chop(1);
    };
    // This first trim has to precede the form tests: with the closing bracket still in place, "Луч
    // (ООО)" would not end in a form.
    trimEdges();
    // A form stands first ("ООО Луч") or last ("Луч ООО"), as a word of its own.
    const auto isWordEnd = [&s](qsizetype at) { return at >= s.size() || !s[at].isLetterOrNumber(); };
    // The word test keeps names that merely begin with the letters of a form: "Ипотека Плюс"
    // starts with "ИП" when case is ignored, but a letter follows, so nothing is removed.
    for (const QString &form : forms) {
        if (s.startsWith(form, Qt::CaseInsensitive) && isWordEnd(form.size())) {
            s = s.mid(form.size()).trimmed();
            break;
        }
    }
    // The order of the list matters here: "Луч Публичное акционерное общество" also ends in
    // "Акционерное общество", and if the shorter form came first, "Публичное" would be left in the
    // code.
    for (const QString &form : forms) {
        const qsizetype at = s.size() - form.size();
        // at > 0 guards the read of s[at - 1] and rejects a form longer than the text, for which
        // `at` is negative.
        if (at > 0 && s.endsWith(form, Qt::CaseInsensitive) && !s[at - 1].isLetterOrNumber()) {
            s = s.left(at).trimmed();
            break;
        }
    }
    trimEdges();
    // A name that is nothing but a form keeps it.
    return cutAtWord(s.isEmpty() ? name : s, length);
}

// Fills the inserted row but does not call post itself, so the values can still be changed by the
// caller. The row must be inserted before the first setValue, or the values would go to whatever
// row was current.
void InsertClientFromRow(Dataset &clients, const Dataset &bankb, int key)
{
    const auto row = [&bankb](const QString &name) { return bankb.value(name).toString(); };
    const QString name = row(col::FullName);
    InsertRefBookRow(clients, key);
    clients.setValue(col::Client, ProposedClientCode(name));
    clients.setValue(col::Name, cutAtWord(name, 90));
    clients.setValue(col::FullName, name);
    clients.setValue(col::TaxpayerId, row(col::TaxpayerId));
    clients.setValue(col::ReasonCode, row(col::ReasonCode));
    clients.setValue(col::Account, row(col::Account));
    clients.setValue(col::BankName, row(col::Bank));
    clients.setValue(col::BankCode, row(col::BankCode));
    clients.setValue(col::CorrAccount, row(col::CorrAccount));
}

// The named row gets the client even if it had another one; the other rows get it only when theirs
// is NULL or empty. SQL equality is not true for NULL, so rows with no INN or no account stored
// are not picked up by the second update.
int AssignClient(FbConnection &db, int nmr, const QString &klien, const QString &inn, const QString &rSch)
{
    FbTransaction tr(db, FbTransaction::Write);
    FbStatement one(db, QStringLiteral("update BANKB set KLIEN = :KLIEN where (NMR = :NMR)"));
    one.setTransaction(&tr);
    one.setParam(QStringLiteral("KLIEN"), klien);
    one.setParam(QStringLiteral("NMR"), nmr);
    one.execute();
    FbStatement others(db, QStringLiteral("update BANKB set KLIEN = :KLIEN where (KLIEN is null or KLIEN = '') "
                                          "and INN = :INN and R_SCH = :R_SCH and NMR <> :NMR"));
    others.setTransaction(&tr);
    others.setParam(QStringLiteral("KLIEN"), klien);
    others.setParam(QStringLiteral("INN"), inn);
    others.setParam(QStringLiteral("R_SCH"), rSch);
    others.setParam(QStringLiteral("NMR"), nmr);
    others.execute();
    // NMR <> :NMR keeps the named row out of this count.
    const int n = int(others.rowsAffected());
    tr.commit();
    return n;
}

// Works from one reading of the register and commits row by row, so a refused row does not undo
// those accepted before it. Each marked row ends in the result exactly once and raises one of the
// three counters, which together equal the number of result rows.
AcceptResult AcceptMarked(FbConnection &db)
{
    AcceptResult result;
    const int korsc = db.queryValue(QStringLiteral("select KORSC from S_OFFIC")).toInt();
    const QList<RegisterRow> rows = readRegister(db);
    BookMatcher book(db);
    QList<RegisterRow> found; // the marked rows that stand for a book entry ask the book
    for (const RegisterRow &r : rows) {
        // Only rows already recorded as matched need a lookup; the others are inserted without
        // asking the book, so their dates need not be read.
        if (r.STS == kMarked && r.SIMP == kDat)
            found << r;
    }
    book.readDates(documentDates(found));

    FbTransaction tr(db, FbTransaction::Write);
    FbStatement insert(db,
                       QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, "
                                      "STS) values (:NMR, :OPER, :DAT_R, :KLIEN, :DATA, :DOKU, :SUMMA, :SCHET, "
                                      ":NAZNA, 0)"));
    FbStatement update(db, QStringLiteral("update RADUR set DAT_R = :DAT_R, SCHET = :SCHET where (NMR = :NMR)"));
    FbStatement remove(db, QStringLiteral("delete from BANKB where (NMR = :NMR)"));
    for (FbStatement *st : {&insert, &update, &remove})
        st->setTransaction(&tr);

    for (const RegisterRow &r : rows) {
        // Only the exact "*" counts here, whereas ToggledMark treats any non-empty text as a mark.
        if (r.STS != kMarked)
            continue;
        AcceptedRow a;
        a.bankbNmr = r.NMR;
        a.OPER = r.OPER;
        a.DAT_R = r.DAT_R;
        a.KLIEN = r.KLIEN;
        a.DATA = r.DATA;
        a.DOKU = r.DOKU;
        a.SUMMA = r.SUMMA;
        a.SCHET = r.SCHET;
        a.reason = refusal(r, korsc);
        if (a.reason.isEmpty()) {
            try {
                if (r.SIMP == kDat) {
                    // SIMP may be out of date, so the entry is looked up afresh; this also
                    // supplies its key for the update.
                    const auto e = book.find(r.OPER, r.KLIEN, r.DATA, r.DOKU, r.SUMMA);
                    if (!e) {
                        a.reason = QStringLiteral("документ в книге не найден");
                    } else {
                        tr.start();
                        update.setParam(QStringLiteral("DAT_R"), r.DAT_R);
                        update.setParam(QStringLiteral("SCHET"), orNull(r.SCHET));
                        update.setParam(QStringLiteral("NMR"), e->NMR);
                        update.execute();
                        remove.setParam(QStringLiteral("NMR"), r.NMR);
                        remove.execute();
                        tr.commit();
                        // Reported only after the commit, so that the matcher holds what the book
                        // really has. The book is not read again in this loop, and later rows are
                        // looked up in this same matcher.
                        book.moved(e->NMR, r.DAT_R, r.SCHET);
                        a.outcome = AcceptedRow::Matched;
                        a.radurNmr = e->NMR;
                    }
                } else {
                    // The key is drawn before the row's transaction starts. Firebird generators
                    // are not undone by a rollback, so a refused insert leaves a gap in the keys.
                    const int key =
                        db.queryValue(QStringLiteral("select gen_id(entity_id, 1) from rdb$database")).toInt();
                    tr.start();
                    insert.setParam(QStringLiteral("NMR"), key);
                    insert.setParam(QStringLiteral("OPER"), r.OPER);
                    insert.setParam(QStringLiteral("DAT_R"), r.DAT_R);
                    insert.setParam(QStringLiteral("KLIEN"), r.KLIEN);
                    insert.setParam(QStringLiteral("DATA"), r.DATA);
                    insert.setParam(QStringLiteral("DOKU"), r.DOKU);
                    insert.setParam(QStringLiteral("SUMMA"), value::of(r.SUMMA));
                    // An empty sub-account is stored as NULL, in the same way as in the update of
                    // a matched entry.
                    insert.setParam(QStringLiteral("SCHET"), orNull(r.SCHET));
                    insert.setParam(QStringLiteral("NAZNA"), r.NAZNA);
                    insert.execute();
                    remove.setParam(QStringLiteral("NMR"), r.NMR);
                    remove.execute();
                    tr.commit();
                    book.added(r.OPER, r.KLIEN, r.DATA, r.DOKU, r.SUMMA, {key, r.DAT_R, r.SCHET});
                    a.outcome = AcceptedRow::Created;
                    a.radurNmr = key;
                }
            } catch (const FbError &e) {
                // Undoes the book change and the register delete together, after which the loop
                // goes on with the next row. Exceptions other than FbError are not caught and end
                // the whole acceptance.
                tr.rollback();
                // Only the first line of the database message is kept as the reason.
                a.reason = e.text().section(QLatin1Char('\n'), 0, 0);
            }
        }
        // A reason decides the outcome, whether it came from refusal, the failed lookup or the
        // database.
        if (!a.reason.isEmpty())
            a.outcome = AcceptedRow::Refused;
        switch (a.outcome) {
        case AcceptedRow::Created:
            ++result.created;
            break;
        case AcceptedRow::Matched:
            ++result.matched;
            break;
        case AcceptedRow::Refused:
            ++result.refused;
            break;
        }
        result.rows << a;
    }
    return result;
}

// The wording is fixed and does not depend on what happened; the cause for a particular row is in
// its AcceptedRow::reason.
QStringList NotAllAcceptedLines()
{
    return {QStringLiteral("Не все отмеченные документы приняты."), QStringLiteral("Возможные причины: "),
            QStringLiteral("не заполнены клиент и/или корр.счет в документах")};
}
