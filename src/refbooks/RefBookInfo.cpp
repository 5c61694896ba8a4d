/*
 * Describes five reference books in one table and applies the rules that depend on those
 * descriptions. The table is built once and then only read; callers fetch a book's entry and pass
 * it to the functions that position the list, check a card's code or recognise a database error.
 * When a list opens, StatusFilter gives the parameter for OpenRefBook, and PositionOnOpen then
 * looks for the value the caller already holds. Status changes go through NextStatus, which
 * follows the book's status family.
 */
#include "refbooks/RefBookInfo.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbError.h"

namespace
{

// A mask of n optional digit places: up to n digits and nothing else.
QString digits(int n)
{
    return QString(n, QLatin1Char('9'));
}

const QString kStatus = col::Status;
const QString kName = QStringLiteral("Наименование");

// The status column has an empty caption. A book with two column sets adds it once for each, as
// the ОКТМО book does.
RefBookColumn stsColumn(int set = 1)
{
    return {set, kStatus, QString(), 1, 16};
}

// The entries must be appended in the order of the RefBook values, because refBookInfo uses the
// value as an index. A book put in the wrong place would get another book's table, fields and
// captions.
QList<RefBookInfo> buildTable()
{
    QList<RefBookInfo> t;

    RefBookInfo schet;
    schet.book = RefBook::Schet;
    schet.table = QStringLiteral("S_SCHET");
    schet.datasetName = QStringLiteral("qS_SCHET");
    schet.keyField = col::SubAccount;
    // IsDuplicateKey searches the error text for this name, so it has to be the constraint's name
    // in the database.
    schet.uniqueConstraint = QStringLiteral("UNQ$S_SCHET_SCHET");
    schet.duplicateFocusField = col::SubAccount;
    schet.codeFields = {col::SubAccount};
    schet.title = QStringLiteral("  Корр.счета");
    schet.width = 403;
    // The list shows SubAccountShown, while the key, the positioning and the result all use
    // SubAccount.
    schet.columns = {
        {1, col::SubAccountShown, QStringLiteral("к.сч"), 0, 39}, {1, col::CodeName, kName, 0, 0}, stsColumn()};
    schet.positionFields = {col::SubAccount};
    schet.resultFields = {col::SubAccount};
    schet.statusFamily = StatusFamily::DebitCredit;
    schet.cardTitle = QStringLiteral("  Карточка корр.счета");
    // The dot of the mask "99.99" can be in the value even when nothing was typed;
    // MissingCodeField therefore does not count it as content.
    schet.cardFields = {
        {QStringLiteral("eSCHET"), QStringLiteral("Корр.счет"), col::SubAccount, QStringLiteral("99.99"), 1, QString()},
        {QStringLiteral("eNAMEV"), kName, col::CodeName, QString(), 1, QString()}};
    t << schet;

    RefBookInfo kbk;
    kbk.book = RefBook::Kbk;
    kbk.table = QStringLiteral("S_KBK");
    kbk.datasetName = QStringLiteral("qS_KBK");
    kbk.keyField = col::BudgetCode;
    kbk.uniqueConstraint = QStringLiteral("UNQ$S_KBK_KBK");
    kbk.duplicateFocusField = col::BudgetCode;
    kbk.codeFields = {col::BudgetCode};
    kbk.title = QStringLiteral("  КБК");
    kbk.width = 403;
    kbk.columns = {{1, col::BudgetCode, QStringLiteral("КБК"), 0, 144}, {1, col::CodeName, kName, 0, 0}, stsColumn()};
    // With the two flags below, a КБК is searched for without regard to case or to blanks around
    // it.
    kbk.positionFields = {col::BudgetCode};
    kbk.positionIgnoresCase = true;
    kbk.positionTrimsValue = true;
    kbk.resultFields = {col::BudgetCode};
    kbk.statusFamily = StatusFamily::OnOff;
    kbk.cardTitle = QStringLiteral("  Карточка КБК");
    kbk.cardFields = {{QStringLiteral("eKBK"), QStringLiteral("КБК"), col::BudgetCode, digits(20), 1, QString()},
                      {QStringLiteral("eNAMEV"), kName, col::CodeName, QString(), 1, QString()}};
    t << kbk;

    RefBookInfo okato;
    okato.book = RefBook::Okato;
    okato.table = QStringLiteral("S_OKATO");
    okato.datasetName = QStringLiteral("qS_OKATO");
    okato.keyField = col::Okato;
    okato.uniqueConstraint = QStringLiteral("UNQ$S_OKATO_OKATO");
    okato.duplicateFocusField = col::Okato;
    // An entry made before 2014 may have only its OKATO code, a later one only its OKTMO code.
    okato.codeFields = {col::Oktmo, col::Okato};
    okato.title = QStringLiteral("  ОКТМО");
    okato.width = 340;
    okato.columns = {{0, col::Oktmo, QStringLiteral("ОКТМО"), 0, 81},
                     {1, col::CodeName, kName, 0, 0},
                     stsColumn(1),
                     {2, col::CodeName, kName, 0, 0},
                     {2, col::Okato, QStringLiteral("ОКАТО"), 0, 81},
                     stsColumn(2)};
    // The order sets the priority: PositionOnOpen takes ОКАТО only when the caller gives no ОКТМО
    // value. PositionValues always files its value under the first field, ОКТМО.
    okato.positionFields = {col::Oktmo, col::Okato};
    okato.resultFields = {col::Oktmo, col::Okato};
    okato.statusFamily = StatusFamily::OnOff;
    okato.hasColumnSets = true;
    okato.cardTitle = QStringLiteral("  Карточка ОКТМО");
    okato.cardFields = {{QStringLiteral("eOKTMO"), QStringLiteral("ОКТМО"), col::Oktmo, digits(11), 1, QString()},
                        {QStringLiteral("eNAMEV"), kName, col::CodeName, QString(), 1, QString()},
                        {QStringLiteral("eOKATO"), QStringLiteral("* ОКАТО"), col::Okato, digits(11), 1,
                         QStringLiteral("до 01.01.2014")}};
    t << okato;

    RefBookInfo klien;
    klien.book = RefBook::Klien;
    klien.table = QStringLiteral("S_KLIEN");
    klien.datasetName = QStringLiteral("qS_KLIEN");
    klien.keyField = col::Client;
    klien.uniqueConstraint = QStringLiteral("UNQ$S_KLIEN_KLIEN");
    klien.duplicateFocusField = col::Client;
    klien.codeFields = {col::Client};
    klien.title = QStringLiteral("  Клиенты");
    klien.width = 192;
    klien.columns = {{1, col::Client, QStringLiteral("Клиент"), 0, 0}, stsColumn()};
    klien.positionFields = {col::Client};
    klien.positionIgnoresCase = true;
    klien.resultFields = {col::Client};
    klien.statusFamily = StatusFamily::DebitCredit;
    klien.cardTitle = QStringLiteral("  Карточка клиента");
    klien.cardFields = {
        {QStringLiteral("eKLIEN"), QStringLiteral("Клиент"), col::Client, QString(), 1, QString()},
        {QStringLiteral("eNAMEP"), kName, col::Name, QString(), 1, QString()},
        {QStringLiteral("ePLATE"), QString(), col::FullName, QString(), 3, QString()},
        {QStringLiteral("eINN"), QStringLiteral("ИНН/КПП"), col::TaxpayerId, digits(12), 1, QString()},
        {QStringLiteral("eKPP"), QStringLiteral("/"), col::ReasonCode, digits(9), 1, QString()},
        {QStringLiteral("eR_SCH"), QStringLiteral("Расч.счет"), col::Account, digits(20), 1, QString()},
        {QStringLiteral("eRADUR"), QStringLiteral("Банк"), col::BankName, QString(), 2, QString()},
        {QStringLiteral("eBIK"), QStringLiteral("БИК"), col::BankCode, digits(9), 1, QString()},
        {QStringLiteral("eK_SCH"), QStringLiteral("корр.счет"), col::CorrAccount, digits(20), 1, QString()}};
    // Of the five books only this one has an INN, a BIK and accounts on its card, so it alone sets
    // the flag.
    klien.checksRequisites = true;
    t << klien;

    RefBookInfo nazna;
    nazna.book = RefBook::Nazna;
    nazna.table = QStringLiteral("S_NAZNA");
    nazna.datasetName = QStringLiteral("qS_NAZNA");
    nazna.keyField = col::Purpose;
    nazna.uniqueConstraint = QStringLiteral("UNQ$S_NAZNA_NAZNA");
    nazna.duplicateFocusField = col::Purpose;
    // The code that must be filled in and be unique is Purpose, the short field of the card, not
    // the full text in Name.
    nazna.codeFields = {col::Purpose};
    nazna.title = QStringLiteral("  Назначения платежа");
    nazna.width = 188;
    nazna.columns = {{1, col::Purpose, QStringLiteral("Назначение"), 0, 0}, stsColumn()};
    // A document holds the full purpose text, so the list is positioned by it and returns it.
    nazna.positionFields = {col::Name};
    nazna.positionIgnoresCase = true;
    nazna.resultFields = {col::Name};
    nazna.statusFamily = StatusFamily::DebitCredit;
    nazna.cardTitle = QStringLiteral("  Карточка назначения платежа");
    nazna.cardFields = {{QStringLiteral("eNAZNA"), QStringLiteral("Назначение"), col::Purpose, QString(), 1, QString()},
                        {QStringLiteral("eNAMEP"), kName, col::Name, QString(), 2, QString()}};
    t << nazna;

    return t;
}

// Built on the first call and kept until the program ends, so references into it stay valid.
const QList<RefBookInfo> &table()
{
    static const QList<RefBookInfo> t = buildTable();
    return t;
}

// Makes a status padded with blanks compare equal to the bare sign, and one of blanks alone count
// as empty.
QString normStatus(const QString &sts)
{
    return sts.trimmed();
}

} // namespace

// There is no range check: the value must be one of the books entered by buildTable.
const RefBookInfo &refBookInfo(RefBook book)
{
    return table()[int(book)];
}

const QList<RefBook> &allRefBooks()
{
    static const QList<RefBook> books{RefBook::Schet, RefBook::Kbk, RefBook::Okato, RefBook::Klien, RefBook::Nazna};
    return books;
}

// The reference points into `dm` and lives no longer than it does. Nazna leaves the switch for the
// last return, so every path returns a dataset.
Dataset &refBookDataset(ProgramDatasets &dm, RefBook book)
{
    switch (book) {
    case RefBook::Schet:
        return dm.qS_SCHET;
    case RefBook::Kbk:
        return dm.qS_KBK;
    case RefBook::Okato:
        return dm.qS_OKATO;
    case RefBook::Klien:
        return dm.qS_KLIEN;
    case RefBook::Nazna:
        break;
    }
    return dm.qS_NAZNA;
}

namespace
{

// Returns a pointer into `info`, valid only while that object stays alive and unchanged, or null
// when the card has no such field. Names are compared with regard to case.
const RefBookCardField *cardField(const RefBookInfo &info, const QString &field)
{
    for (const RefBookCardField &f : info.cardFields)
        if (f.field == field)
            return &f;
    return nullptr;
}

// The characters a mask of the program's notation puts into the text by itself ("." of "99.99").
QString maskLiterals(const QString &mask)
{
    static const QString placeholders = QStringLiteral("90aAlLcC#<>!");
    // Only the part before the first semicolon is the mask itself; what follows is not text to be
    // typed.
    const QString body = mask.section(QLatin1Char(';'), 0, 0);
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        // A backslash makes the next character a literal even if it is a placeholder: "\A9" yields
        // "A". A backslash at the very end yields nothing.
        if (body[i] == QLatin1Char('\\')) {
            if (i + 1 < body.size())
                out += body[++i];
        } else if (!placeholders.contains(body[i])) {
            out += body[i];
        }
    }
    return out;
}

QString captionOf(const RefBookInfo &info, const QString &field)
{
    const RefBookCardField *f = cardField(info, field);
    // A field that is not on the card is named by its column, so the message still has something
    // to show.
    QString caption = f ? f->caption : field;
    if (caption.startsWith(QLatin1String("* ")))
        caption = caption.mid(2); // the mark of a field that may stay empty
    return caption;
}

} // namespace

// Returns an empty string as soon as one code field holds a real character, so filling either
// ОКТМО or ОКАТО is enough. Otherwise it returns the first code field. Blanks and the mask's own
// literals do not count: "  .  " under "99.99" is missing, "5 .  " is not.
QString MissingCodeField(const RefBookInfo &info, const std::function<QVariant(const QString &)> &value)
{
    for (const QString &field : info.codeFields) {
        const RefBookCardField *f = cardField(info, field);
        const QString literals = f ? maskLiterals(f->mask) : QString();
        const QVariant v = value(field);
        // An invalid or null value is treated as empty text, so the loop below finds nothing in
        // it.
        const QString text = v.isValid() && !v.isNull() ? v.toString() : QString();
        for (const QChar c : text)
            if (!c.isSpace() && !literals.contains(c))
                return QString();
    }
    return info.codeFields.value(0);
}

QString MissingCodeMessage(const RefBookInfo &info)
{
    // For the ОКТМО book the message names «ОКТМО» and «ОКАТО», the latter without its "* " mark.
    if (info.codeFields.size() > 1)
        return QStringLiteral("Не заполнено ни поле «%1», ни поле «%2»")
            .arg(captionOf(info, info.codeFields[0]), captionOf(info, info.codeFields[1]));
    return QStringLiteral("Не заполнено поле «%1»").arg(captionOf(info, info.codeFields.value(0)));
}

// OnOff switches between empty and "#". DebitCredit goes round from empty to "+", "-", "#" and
// back to empty. An unknown sign becomes empty in both families, so a row cannot get stuck on it.
QString NextStatus(StatusFamily family, const QString &sts)
{
    const QString s = normStatus(sts);
    if (family == StatusFamily::OnOff)
        return s.isEmpty() ? QStringLiteral("#") : QString();
    if (s.isEmpty())
        return QStringLiteral("+");
    if (s == QLatin1String("+"))
        return QStringLiteral("-");
    if (s == QLatin1String("-"))
        return QStringLiteral("#");
    return QString();
}

QString StatusCaption(StatusFamily family, const QString &sts)
{
    const QString s = normStatus(sts);
    // Tested before the family because "#" means the same in both. A sign that the family does not
    // know gets an empty caption.
    if (s == QLatin1String("#"))
        return QStringLiteral("отключен");
    if (family == StatusFamily::OnOff)
        return s.isEmpty() ? QStringLiteral("кредит") : QString();
    if (s.isEmpty())
        return QStringLiteral("дебет/кредит");
    if (s == QLatin1String("+"))
        return QStringLiteral("дебет");
    if (s == QLatin1String("-"))
        return QStringLiteral("кредит");
    return QString();
}

// The filter and report cards leave the switch for the last return, which also covers any value
// without a case.
int RefBookMode(RefBookCaller caller)
{
    switch (caller) {
    case RefBookCaller::MainMenu:
        return 0;
    case RefBookCaller::DocumentCard:
        return 2;
    case RefBookCaller::FilterCard:
    case RefBookCaller::ReportCard:
        break;
    }
    return 1;
}

// An invalid variant means that the caller sets no status. Only a document card narrows the list,
// by the side of its operation.
QVariant StatusFilter(RefBookCaller caller, RefBook book, const QString &oper)
{
    if (caller != RefBookCaller::DocumentCard)
        return QVariant();
    // These two books are of the OnOff family, whose signs name no side, so `oper` is not looked
    // at.
    if (book == RefBook::Kbk || book == RefBook::Okato)
        return QString(QLatin1String(""));
    // "dt" and "dp" give "+", "kp" and "kt" give "-". Only the first letter counts, and its case
    // matters; an empty operation gives "-".
    return oper.startsWith(QLatin1Char('d')) ? QStringLiteral("+") : QStringLiteral("-");
}

// The parameter is set between closing and opening so that the rows are fetched with the new
// value, even if the list was already open.
void OpenRefBook(Dataset &ds, const QVariant &stsFilter)
{
    ds.close();
    ds.setParam(QStringLiteral("STS_"), stsFilter);
    ds.open();
}

// Wraps a single value in the form PositionOnOpen expects. For Nazna the map is {Name: current},
// because that list is positioned by the full text.
QVariantMap PositionValues(RefBook book, const QVariant &current)
{
    return QVariantMap{{refBookInfo(book).positionFields.value(0), current}};
}

// The key is written after clearNewRecord() so that the clearing cannot touch it. The row is not
// posted here; saving or cancelling it is left to the caller.
void InsertRefBookRow(Dataset &ds, int key)
{
    ds.insert();
    ds.clearNewRecord();
    ds.setValue(col::Key, key);
}

// Does nothing on a closed dataset or when there is no current row. Otherwise the new status is
// saved at once, with no further step for the caller.
void CycleStatus(Dataset &ds, StatusFamily family)
{
    if (!ds.isOpen() || ds.recNo() < 0)
        return;
    const QString next = NextStatus(family, ds.value(col::Status).toString());
    ds.edit();
    ds.setValue(col::Status, next);
    // If the save fails, the edit is cancelled so that the dataset does not stay in edit mode with
    // the unsaved sign, and the same exception goes on to the caller.
    try {
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
}

// The first position field with a value that is not blank decides: its search result is returned,
// and later fields are not tried even when nothing is found. False also means that no usable value
// was given.
bool PositionOnOpen(Dataset &ds, const RefBookInfo &info, const QVariantMap &current)
{
    for (const QString &field : info.positionFields) {
        // Keys of `current` are matched without regard to case, like every column name.
        QVariant given;
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            if (it.key().compare(field, Qt::CaseInsensitive) == 0) {
                given = it.value();
                break;
            }
        }
        if (given.isNull() || !given.isValid() || given.toString().trimmed().isEmpty())
            continue;
        // Blanks around the value are part of the search unless the book asks for trimming; the
        // test above trims only to see whether the value is blank.
        QString value = given.toString();
        if (info.positionTrimsValue)
            value = value.trimmed();
        return ds.locate(QStringList{field}, QVariantList{value}, info.positionIgnoresCase);
    }
    return false;
}

bool IsDuplicateKey(const RefBookInfo &info, const std::exception &e)
{
    // Every text contains an empty string, so without this test a book with no constraint name
    // would report any error as a duplicate.
    if (info.uniqueConstraint.isEmpty())
        return false;
    QString text;
    // A database error gives its own text; any other exception has only what(), read in the local
    // 8-bit encoding.
    if (const auto *fb = dynamic_cast<const FbError *>(&e))
        text = fb->text();
    else
        text = QString::fromLocal8Bit(e.what());
    return text.contains(info.uniqueConstraint, Qt::CaseInsensitive);
}

// The cast gives null for an exception that is not an FbError, and the answer is then false.
bool IsRowInUse(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    return fb && fb->kind() == FbErrorKind::UsedChild;
}

const QStringList &RefBookKeyHints()
{
    static const QStringList hints{QStringLiteral("  Ent"), QStringLiteral(" Tb"), QStringLiteral(" Bs"),
                                   QStringLiteral("  Ins"), QStringLiteral(" Del")};
    return hints;
}
