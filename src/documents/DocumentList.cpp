/*
 * Displays, selects, positions and edits the documents held by a Dataset. Both ways of making a
 * row's texts walk one column table in order, one through the display fields and one from the
 * stored columns. A filter acts either as dataset parameters set before opening or as a SELECT
 * built here, and passesFilter repeats its conditions in memory for a single row. New and copied
 * documents are left unposted for the caller, whereas a move and a mark toggle are carried out
 * before the call returns. Copy, move and toggle work only from the browse state.
 */
#include "documents/DocumentList.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/DisplayFields.h"
#include "common/DisplayFormat.h"
#include "documents/DocumentFilter.h"
#include "fbapi/FbProcedure.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

const QList<DocumentListColumn> &DocumentListColumns()
{
    static const QList<DocumentListColumn> columns{
        {col::EntryDateShown, QStringLiteral("Дата"), 1, 59},     {col::OperationShown, QString(), 1, 24},
        {col::DocumentShown, QStringLiteral("Документ"), 0, 116}, {col::Client, QStringLiteral("Клиент"), 0, 158},
        {col::DebitShown, QStringLiteral("Дебет"), 2, 86},        {col::CreditShown, QStringLiteral("Кредит"), 2, 86},
        {col::SubAccountShown, QStringLiteral("к.сч"), 1, 38},    {col::Status, QString(), 1, 16},
        {col::Purpose, QStringLiteral("Назначение"), 0, 0},       {col::SentAtShown, QStringLiteral("Выгружен"), 1, 96},
    };
    return columns;
}

namespace
{
QString markText(const QVariant &v)
{
    // Anything but 1, NULL included, shows as "0", so the mark cell is never blank.
    return value::toText(v).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QStringList DocumentRowTexts(const Dataset &qRADUR, int row)
{
    QStringList texts;
    for (const DocumentListColumn &c : DocumentListColumns()) {
        const QVariant v = qRADUR.valueAt(row, qRADUR.fieldIndex(c.field));
        texts << (c.field == DocumentMarkField() ? markText(v) : value::toText(v));
    }
    return texts;
}

// Field positions are looked up once here and not for each cell, so a reader is valid only while
// the dataset keeps its field layout.
DocumentRowReader::DocumentRowReader(const Dataset &qRADUR)
    : m_ds(qRADUR), m_oper(qRADUR.fieldIndex(col::Operation)), m_entryDate(qRADUR.fieldIndex(col::EntryDate)),
      m_docDate(qRADUR.fieldIndex(col::DocumentDate)), m_docNumber(qRADUR.fieldIndex(col::DocumentNumber)),
      m_amount(qRADUR.fieldIndex(col::Amount)), m_subAccount(qRADUR.fieldIndex(col::SubAccount)),
      m_sentAt(qRADUR.fieldIndex(col::SentAt))
{
    // The display fields the columns show, each with the rule its handler follows
    // (DisplayFields::setupRadur); any other column is read as it is.
    const QList<QPair<QString, Shown>> made{
        {col::EntryDateShown, Shown::EntryDate}, {col::OperationShown, Shown::Operation},
        {col::DocumentShown, Shown::Document},   {col::DebitShown, Shown::Debit},
        {col::CreditShown, Shown::Credit},       {col::SubAccountShown, Shown::SubAccount},
        {col::SentAtShown, Shown::SentAt},
    };
    for (const DocumentListColumn &c : DocumentListColumns()) {
        // The default is a plain value or the mark; a match in `made` overrides it. For an
        // overridden column texts() ignores this position and reads the source fields instead.
        Column column{c.field == DocumentMarkField() ? Shown::Mark : Shown::Value, qRADUR.fieldIndex(c.field)};
        for (const auto &[field, shown] : made) {
            if (c.field == field)
                column.shown = shown;
        }
        m_columns << column;
    }
}

QStringList DocumentRowReader::texts(int row) const
{
    QStringList texts;
    texts.reserve(m_columns.size());
    const auto at = [&](int field) { return m_ds.valueAt(row, field); };
    QString oper;
    bool operRead = false;
    // Up to three columns need the operation code, so it is read on first use and kept for this
    // row.
    const auto operation = [&]() -> const QString & {
        if (!operRead) {
            oper = at(m_oper).toString();
            operRead = true;
        }
        return oper;
    };
    for (const Column &c : m_columns) {
        switch (c.shown) {
        case Shown::Value:
            texts << value::toText(at(c.field));
            break;
        case Shown::Mark:
            texts << markText(at(c.field));
            break;
        case Shown::EntryDate:
            texts << DisplayFields::EntryDateText(at(m_entryDate));
            break;
        case Shown::Operation:
            texts << value::toText(DisplayFields::OperationShortName(operation()));
            break;
        case Shown::Document:
            texts << DisplayFields::DocumentRefText(at(m_docDate), at(m_docNumber));
            break;
        case Shown::Debit:
            texts << DisplayFields::AmountText(DisplayFields::IsDebit(operation()) ? at(m_amount) : QVariant());
            break;
        case Shown::Credit:
            texts << DisplayFields::AmountText(DisplayFields::IsCredit(operation()) ? at(m_amount) : QVariant());
            break;
        case Shown::SubAccount:
            texts << FmtAccount(at(m_subAccount));
            break;
        case Shown::SentAt:
            texts << DisplayFields::SentMarkText(at(m_sentAt));
            break;
        }
    }
    return texts;
}

// Picks one leading restriction, client before sub-account before period, and takes the plan and
// the sort order from it; the others are added as plain conditions. Client 12 with a start date of
// 01.01.2015 gives WHERE R.KLIEN = :KLIEN_ AND R.DAT_R BETWEEN :D1 AND :D2, with D2 bound to
// 31.12.9999.
DocumentListQuery DocumentListSelect(const DocumentFilter &filter, const QStringList &columns)
{
    const DocumentFilter f = filter.normalized();
    DocumentListQuery q;
    QStringList where;
    const auto restrict = [&](const QString &condition, const QString &name, const QVariant &value) {
        where << condition;
        q.params.insert(name, value);
    };
    // Either end is enough to restrict the period. Rows without a book date then drop out, since
    // NULL satisfies no BETWEEN.
    const bool period = !value::isNull(f.DF_) || !value::isNull(f.DT_);
    const auto periodCondition = [&] {
        // An open end is closed by the earliest or latest date there is, as the procedure does.
        restrict(QStringLiteral("R.DAT_R BETWEEN :D1 AND :D2"), QStringLiteral("D1"),
                 value::isNull(f.DF_) ? QVariant(QDate(1, 1, 1)) : f.DF_);
        q.params.insert(QStringLiteral("D2"), value::isNull(f.DT_) ? QVariant(QDate(9999, 12, 31)) : f.DT_);
    };
    QString plan;
    QString order = QStringLiteral("R.DAT_R, R.NMR");
    if (!value::isNull(f.KLIEN_)) {
        restrict(QStringLiteral("R.KLIEN = :KLIEN_"), QStringLiteral("KLIEN_"), f.KLIEN_);
        if (period)
            periodCondition();
        if (!value::isNull(f.SCHET_))
            restrict(QStringLiteral("R.SCHET = :SCHET_"), QStringLiteral("SCHET_"), f.SCHET_);
        // The plan reads the rows in the order of the index, so plan and ORDER BY must be changed
        // together. Firebird refuses the statement when the named index is absent or cannot serve
        // it.
        plan = QStringLiteral("PLAN (R ORDER IX_RADUR_KLIEN INDEX (IX_RADUR_KLIEN))");
        order = QStringLiteral("R.KLIEN, R.DAT_R, R.NMR");
    } else if (!value::isNull(f.SCHET_)) {
        restrict(QStringLiteral("R.SCHET = :SCHET_"), QStringLiteral("SCHET_"), f.SCHET_);
        if (period)
            periodCondition();
        plan = QStringLiteral("PLAN (R ORDER IX_RADUR_SCHET INDEX (IX_RADUR_SCHET))");
        order = QStringLiteral("R.SCHET, R.DAT_R, R.NMR");
    } else if (period) {
        periodCondition();
        plan = QStringLiteral("PLAN (R ORDER IX_RADUR_DAT_R INDEX (IX_RADUR_DAT_R))");
    }
    // The mark is added last and chooses no index; alone it leaves the statement without a plan
    // and in book order.
    if (!value::isNull(f.STS_))
        restrict(QStringLiteral("R.STS = :STS_"), QStringLiteral("STS_"), f.STS_);

    QStringList read;
    // Column names go into the text as given, so callers must pass plain names of RADUR columns;
    // filter values travel as parameters.
    for (const QString &c : columns)
        read << QStringLiteral("R.") + c;
    q.sql = QStringLiteral("SELECT ") + read.join(QStringLiteral(", ")) + QStringLiteral(" FROM RADUR R");
    if (!where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!plan.isEmpty())
        q.sql += QLatin1Char(' ') + plan;
    q.sql += QStringLiteral(" ORDER BY ") + order;
    return q;
}

// The first seven are the sources looked up by the reader's constructor, the last three are list
// columns without a display field. A source added to the reader has to be added here too.
QStringList DocumentRowReaderColumns()
{
    return {col::Operation,  col::EntryDate, col::DocumentDate, col::DocumentNumber, col::Amount,
            col::SubAccount, col::SentAt,    col::Client,       col::Status,         col::Purpose};
}

bool BookDateIsDocumentDate(const Dataset &qRADUR, int row)
{
    const QVariant datR = qRADUR.valueAt(row, qRADUR.fieldIndex(col::EntryDate));
    const QVariant data = qRADUR.valueAt(row, qRADUR.fieldIndex(col::DocumentDate));
    return !value::isNull(datR) && !value::isNull(data) && datR.toDate() == data.toDate();
}

void OpenDocumentList(Dataset &qRADUR, const DocumentFilter &filter)
{
    qRADUR.close();
    filter.applyTo(qRADUR);
    qRADUR.open();
    qRADUR.last();
}

void RefreshDocumentList(Dataset &qRADUR, const QVariant &key)
{
    if (value::isNull(key) || !qRADUR.isOpen()) {
        qRADUR.reopen();
        return;
    }
    // The old position is noted before the rows are read again. If the key is gone, the cursor
    // stays near it: from row 9 with 9 rows left it goes to row 8.
    const int oldRow = qRADUR.recNo();
    qRADUR.open();
    if (qRADUR.locate(qRADUR.keyField(), key))
        return;
    if (oldRow >= 0 && !qRADUR.isEmpty())
        qRADUR.moveTo(qMin(oldRow, qRADUR.recordCount() - 1));
}

namespace
{

// Book order: the book date (a missing one first), then the key.
bool before(const Dataset &ds, int a, int b)
{
    const int dateField = ds.fieldIndex(col::EntryDate);
    const int keyField = ds.fieldIndex(col::Key);
    const QVariant da = ds.valueAt(a, dateField);
    const QVariant db = ds.valueAt(b, dateField);
    if (value::isNull(da) != value::isNull(db))
        return value::isNull(da);
    if (!value::isNull(da) && da.toDate() != db.toDate())
        return da.toDate() < db.toDate();
    return ds.valueAt(a, keyField).toLongLong() < ds.valueAt(b, keyField).toLongLong();
}

bool passesFilter(const Dataset &ds, int row)
{
    const DocumentFilter f = DocumentFilter::fromDataset(ds);
    const QVariant datR = ds.valueAt(row, ds.fieldIndex(col::EntryDate));
    // A row without a book date fails as soon as either end is set, matching the BETWEEN of the
    // query.
    if (!value::isNull(f.DF_) && (value::isNull(datR) || datR.toDate() < f.DF_.toDate()))
        return false;
    if (!value::isNull(f.DT_) && (value::isNull(datR) || datR.toDate() > f.DT_.toDate()))
        return false;
    const auto sameText = [&](const QVariant &want, const QString &field) {
        return value::isNull(want) ||
               value::toText(ds.valueAt(row, ds.fieldIndex(field))).trimmed() == value::toText(want).trimmed();
    };
    if (!sameText(f.KLIEN_, col::Client) || !sameText(f.SCHET_, col::SubAccount))
        return false;
    return value::isNull(f.STS_) || ds.valueAt(row, ds.fieldIndex(col::Status)).toInt() == f.STS_.toInt();
}

} // namespace

// Tells whether a row passes the filter and stands correctly between its neighbours. Comparing
// with the neighbours is enough only while the other rows are already in book order; the first and
// the last row have one comparison less.
bool DocumentFitsInPlace(const Dataset &qRADUR, int row)
{
    if (row < 0 || row >= qRADUR.recordCount() || !passesFilter(qRADUR, row))
        return false;
    if (row > 0 && !before(qRADUR, row - 1, row))
        return false;
    return row + 1 >= qRADUR.recordCount() || before(qRADUR, row, row + 1);
}

void InsertNewDocument(Dataset &qRADUR, int key, const QString &oper, const QDate &workDate)
{
    // The defaults are set after clearNewRecord(), so clearing cannot take them away. The record
    // is not posted here.
    qRADUR.append();
    qRADUR.clearNewRecord();
    qRADUR.setValue(col::Key, key);
    qRADUR.setValue(col::Operation, oper);
    qRADUR.setValue(col::EntryDate, workDate);
    qRADUR.setValue(col::DocumentDate, workDate);
    qRADUR.setValue(col::SubAccount, QVariant());
}

QVariant NextDocumentNumber(FbConnection &db, const QString &oper, const QVariant &date)
{
    FbProcedure sp(db, QStringLiteral("RADUR_NXT"));
    sp.setParam(QStringLiteral("OPER_"), oper);
    sp.setParam(QStringLiteral("D_"), date);
    sp.execute();
    return sp.value(col::DocumentNumber);
}

QString UinOfCopy(const QVariant &stt)
{
    // Depends on the payer status alone; the source's own UIN is not carried over.
    return value::toText(stt).trimmed().isEmpty() ? QString(QLatin1String("")) : QStringLiteral("0");
}

bool InsertDocumentCopy(Dataset &qRADUR, FbConnection &db, int key, const QDate &workDate)
{
    if (!qRADUR.isOpen() || qRADUR.recNo() < 0 || qRADUR.state() != Dataset::State::Browse)
        return false;
    // The values are taken before append(), because afterwards value() reads the new record.
    // Calculated fields are left out, being derived from the stored ones.
    QList<QPair<QString, QVariant>> stored;
    for (int i = 0; i < qRADUR.fieldCount(); ++i) {
        if (!qRADUR.field(i).calculated)
            stored.append({qRADUR.field(i).name, qRADUR.value(i)});
    }
    qRADUR.append();
    for (const auto &[name, v] : std::as_const(stored))
        qRADUR.setValue(name, v);
    // These assignments must follow the loop, which has just filled the same fields with the
    // source's values.
    qRADUR.setValue(col::Key, key);
    qRADUR.setValue(col::DocumentDate, workDate);
    qRADUR.setValue(col::EntryDate, workDate);
    qRADUR.setValue(col::AccrualId, UinOfCopy(qRADUR.value(col::PayerStatus)));
    qRADUR.setValue(col::Status, 0);
    // A copy is a new order: it has not been sent.
    qRADUR.setValue(col::SentAt, QVariant());
    try {
        // The number is asked for with the copied operation code and the new date. A NULL answer,
        // like an error, leaves the copied number, so a failed lookup does not stop the copy.
        const QVariant number = NextDocumentNumber(db, qRADUR.value(col::Operation).toString(), workDate);
        if (!value::isNull(number))
            qRADUR.setValue(col::DocumentNumber, number);
    } catch (const std::exception &) {
        // The copy keeps the number of its source.
    }
    return true;
}

bool MoveDocument(Dataset &qRADUR, FbConnection &db, DocumentMove move)
{
    if (!qRADUR.isOpen() || qRADUR.state() != Dataset::State::Browse || qRADUR.recNo() < 0)
        return false;
    const int b = qRADUR.recNo();
    const int other = move == DocumentMove::Up ? b - 1 : b + 1;
    if (other < 0 || other >= qRADUR.recordCount())
        return false;
    const int keyField = qRADUR.fieldIndex(col::Key);
    const int dateField = qRADUR.fieldIndex(col::EntryDate);
    // Documents never leave their book date.
    if (qRADUR.valueAt(other, dateField).toDate() != qRADUR.valueAt(b, dateField).toDate())
        return false;

    // The procedure runs before the cursor is moved or a row read again; if it throws, the dataset
    // stays as it was.
    FbProcedure sp(db, QStringLiteral("RADUR_CHNMR"));
    sp.setParam(QStringLiteral("NMR1_"), qRADUR.valueAt(other, keyField));
    sp.setParam(QStringLiteral("NMR2_"), qRADUR.valueAt(b, keyField));
    sp.execute();

    // Each place keeps its key; the keys now belong to the other document, so reading both
    // places again by their keys shows the two documents exchanged.
    qRADUR.moveTo(b);
    qRADUR.refresh();
    qRADUR.moveTo(other);
    qRADUR.refresh();
    return true;
}

bool ToggleDocumentMark(Dataset &qRADUR)
{
    if (!qRADUR.isOpen() || qRADUR.recNo() < 0 || qRADUR.state() != Dataset::State::Browse)
        return false;
    // Read again first, so the toggle starts from the stored mark and not from an outdated row.
    qRADUR.refresh();
    qRADUR.edit();
    // A NULL mark reads as 0 and so becomes 1.
    qRADUR.setValue(col::Status, 1 - qRADUR.value(col::Status).toInt());
    try {
        qRADUR.post();
    } catch (...) {
        // Cancelling ends the edit before the error goes on to the caller; otherwise the next
        // toggle would be refused by the check for Browse.
        qRADUR.cancel();
        throw;
    }
    return true;
}
