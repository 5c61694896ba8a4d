/*
 * Turns an operation code, a sum or a dataset row into the texts, flags and yes/no questions the
 * document cards show. VAT is computed in whole kopecks by one helper, vatKopecks, so the VAT
 * offered, expected and checked cannot differ by rounding. The questions come back as lists of
 * lines, and an empty list from the sent-order functions means there is nothing to ask. Datasets
 * are only read here, both the row as stored and the edit buffer.
 */
#include "documents/DocumentCard.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/DisplayFields.h"
#include "common/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

DocumentKind documentKind(const QString &oper)
{
    const QString sign = DirectionSign(oper);
    if (oper == QLatin1String("kp"))
        return {oper,
                QStringLiteral("  Платежное поручение"),
                true,
                QStringLiteral("01"),
                true,
                true,
                QStringLiteral("p_kp"),
                sign};
    if (oper == QLatin1String("dp"))
        return {oper,
                QStringLiteral("  Платежное требование"),
                true,
                QStringLiteral("02"),
                false,
                false,
                QStringLiteral("p_dp"),
                sign};
    const QString title =
        sign == QLatin1String("+") ? QStringLiteral("  Выписка [поступление]") : QStringLiteral("  Выписка [списание]");
    // A statement entry has no tax fields, operation type or print template. Its direction alone
    // decides who pays: for "kt" the sign is "-", so the organisation is the payer.
    return {oper, title, false, QString(), false, sign != QLatin1String("+"), QString(), sign};
}

QString DirectionSign(const QString &oper)
{
    return oper.startsWith(QLatin1Char('d')) ? QStringLiteral("+") : QStringLiteral("-");
}

const QStringList &PriorityChoices()
{
    static const QStringList choices{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    return choices;
}

const QStringList &PaymentWayChoices()
{
    static const QStringList choices{QString(10, QLatin1Char(' ')), QStringLiteral("Срочно"),
                                     QStringLiteral("Телеграфом"), QStringLiteral("Почтой")};
    return choices;
}

QString AmountWithHyphen(Money amount)
{
    if (amount.kopecks == 0)
        return QStringLiteral("0-00");
    return FmtSum(value::of(amount), 2, QString());
}

namespace
{

// Example for 1000.00 at 20: num is 100000 * 20 = 2000000 and den is 120, which gives 16666 with
// 80 left over; twice 80 reaches 120, so the result is 16667.
qint64 vatKopecks(const QVariant &sum, int rate)
{
    const qint64 kopecks = value::toMoney(sum).kopecks;
    // Exact: kopecks * rate / (100 + rate), halves away from zero.
    const qint64 num = kopecks * rate;
    const qint64 den = 100 + rate;
    qint64 vat = num / den;
    const qint64 rest = num % den;
    // The remainder has the sign of num, so its absolute value is tested and the correction
    // follows that sign. Doubling it keeps the test in integers.
    if (2 * (rest < 0 ? -rest : rest) >= den)
        vat += num < 0 ? -1 : 1;
    return vat;
}

} // namespace

QString VatText(const QVariant &sum, int rate)
{
    return AmountWithHyphen(Money(vatKopecks(sum, rate)));
}

QStringList VatChoices(const QVariant &sum)
{
    return {QStringLiteral("без налога (НДС)"), QStringLiteral("НДС 0% 0-00"),
            QStringLiteral("НДС 10% ") + VatText(sum, 10), QStringLiteral("НДС 18% ") + VatText(sum, 18),
            QStringLiteral("НДС 20% ") + VatText(sum, 20)};
}

QString VatTextAfterSumChange(const QString &vat, const QVariant &oldSum, const QVariant &newSum)
{
    // The position in the list identifies the choice, so VatChoices must keep the same order for
    // every sum. "НДС 20% 166-67" is at 4 for 1000.00 and becomes "НДС 20% 333-33" for 2000.00.
    // The match is exact: one extra blank makes it a text typed by hand.
    const int chosen = int(VatChoices(oldSum).indexOf(vat));
    return chosen < 0 ? vat : VatChoices(newSum).value(chosen);
}

namespace
{

// The rate and the amount of a VAT text: "20" and 16667 kopecks of "НДС 20% 166-67". False when the
// text has no whole-number rate with an amount after it.
bool vatFigure(const QString &vat, int &rate, qint64 &kopecks)
{
    // Captures the rate, the roubles with blanks or no-break spaces between groups of three
    // digits, and two optional digits of kopecks after a hyphen, point or comma. "НДС 18% - 1
    // 188.31" gives "18", "1 188" and "31".
    static const QRegularExpression figure(
        QStringLiteral("(\\d{1,2})\\s*%\\D*?(\\d+(?:[ \\x{00A0}]\\d{3})*)(?:[-.,](\\d{2}))?(?!\\d)"));
    const QRegularExpressionMatch m = figure.match(vat);
    if (!m.hasMatch())
        return false;
    rate = m.captured(1).toInt();
    QString roubles = m.captured(2);
    roubles.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    bool ok = false;
    // A rouble figure too long for 64 bits is treated as no figure at all.
    const qint64 whole = roubles.toLongLong(&ok);
    if (!ok)
        return false;
    kopecks = whole * 100 + (m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return true;
}

} // namespace

bool VatFitsSum(const QString &vat, const QVariant &sum, QString *expected)
{
    int rate = 0;
    qint64 kopecks = 0;
    // Without a figure there is nothing to compare, and `expected` keeps what the caller put in
    // it.
    if (!vatFigure(vat, rate, kopecks))
        return true;
    if (expected)
        *expected = VatText(sum, rate);
    return vatKopecks(sum, rate) == kopecks;
}

QStringList VatMismatchQuestion(const QString &vat, const QVariant &sum, bool printing)
{
    QString expected;
    // Called for `expected` alone; the answer is ignored because this question belongs after a
    // failed check. For a text without a figure the second line would have no amount.
    VatFitsSum(vat, sum, &expected);
    return {
        QStringLiteral("НДС «%1» не соответствует сумме %2").arg(vat.trimmed(), AmountWithHyphen(value::toMoney(sum))),
        QStringLiteral("(по этой ставке НДС составляет %1)").arg(expected),
        printing ? QStringLiteral("Напечатать документ?") : QStringLiteral("Сохранить документ?")};
}

bool UsesOktmo(const QVariant &documentDate)
{
    if (value::isNull(documentDate))
        return true;
    const QDate d =
        documentDate.metaType().id() == QMetaType::QDateTime ? documentDate.toDateTime().date() : documentDate.toDate();
    return !d.isValid() || d.year() >= 2014;
}

QString OkatoColumnFor(const QVariant &documentDate)
{
    return UsesOktmo(documentDate) ? col::Oktmo : col::Okato;
}

QVariant UinAfterStatusChosen(const QVariant &uin)
{
    if (value::toText(uin).isEmpty())
        return QStringLiteral("0");
    return uin;
}

QString KbkMask()
{
    return QString(20, QLatin1Char('9'));
}

QString OktmoMask()
{
    return QString(11, QLatin1Char('9'));
}

QString TaxPeriodMask()
{
    return QStringLiteral("aa.aa.aaaa");
}

bool IsEmptyTaxPeriod(const QVariant &nper)
{
    // Trimming takes the outer blanks of "  .  .    " but leaves the two between the dots, hence
    // the literal below.
    const QString s = value::toText(nper).trimmed();
    return s.isEmpty() || s == QLatin1String(".  .");
}

QString MissingDateMessage()
{
    return QStringLiteral("Документ от  \"   .   .   \"  ?");
}

bool IsDocumentDateMissing(const Dataset &qRADUR)
{
    const QVariant d = qRADUR.value(col::DocumentDate);
    if (value::isNull(d))
        return true;
    const QDate date = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    return !date.isValid();
}

namespace
{

QString sentLine(const QVariant &sentAt)
{
    return QStringLiteral("Документ уже выгружен в банк ") + DisplayFields::SentMarkText(sentAt) + QLatin1Char('.');
}

} // namespace

QStringList SentOrderChangeQuestion(const Dataset &ds)
{
    // Only the edit of an existing row is compared; a row being inserted has no stored values to
    // differ from.
    if (ds.state() != Dataset::State::Edit || ds.recNo() < 0 || !ds.hasField(col::SentAt))
        return {};
    const int row = ds.recNo();
    const QVariant sentAt = ds.valueAt(row, ds.fieldIndex(col::SentAt));
    if (value::isNull(sentAt))
        return {};
    // With `stored` the row as read is taken, otherwise the edit buffer. Trimming keeps padding
    // blanks from counting as a change.
    const auto text = [&](const QString &field, bool stored) {
        return value::toText(stored ? ds.valueAt(row, ds.fieldIndex(field)) : ds.value(field)).trimmed();
    };
    const bool changed =
        value::toMoney(ds.value(col::Amount)) != value::toMoney(ds.valueAt(row, ds.fieldIndex(col::Amount))) ||
        text(col::Client, false) != text(col::Client, true) ||
        text(col::SubAccount, false) != text(col::SubAccount, true);
    if (!changed)
        return {};
    return {sentLine(sentAt), QStringLiteral("Изменить?")};
}

QStringList SentDocumentDeleteQuestion(const Dataset &ds, int row)
{
    if (row < 0 || row >= ds.recordCount() || !ds.hasField(col::SentAt))
        return {};
    const QVariant sentAt = ds.valueAt(row, ds.fieldIndex(col::SentAt));
    if (value::isNull(sentAt))
        return {};
    return {sentLine(sentAt), QStringLiteral("Удалить?")};
}
