#pragma once

// The rules of the two document cards that need no window: which card and title an operation
// code gets and how a payment request differs from a payment order, the direction sign handed
// to the books, the fixed choices (priority, way of payment), the VAT texts offered from the
// sum, the OKTMO/OKATO rule by the document's year, the UIN rule after a payer status is chosen,
// the entry masks, and the save check with its message. PaymentOrderCard and StatementEntryCard read them.
//
//     const DocumentKind &k = documentKind("dp");   // k.title == "  Платежное требование"
//     VatChoices(value::of(Money(100000)))[4];      // "НДС 20% 166-67"
//     OkatoColumnFor(QDate(2013, 12, 31));          // "OKATO"

#include "ground/Value.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;

// What differs between the four operation codes in the cards.
struct DocumentKind {
    QString oper;          // "kp", "dp", "kt", "dt"
    QString title;         // the card's title, two leading blanks
    bool paymentCard;      // PaymentOrderCard (payment order and request); otherwise StatementEntryCard
    QString vidOpl;        // the operation type shown on the payment card: "01", "02"
    bool taxFields;        // the KPP fields, payer status and the seven tax fields are shown
    bool organisationPays; // the organisation is the payer (upper block), the client the recipient
    QString printTemplate; // "p_kp", "p_dp"; empty for statement entries
    QString directionSign; // "+" for debit codes (beginning with "d"), "-" otherwise
};
// The kind of an operation code; a code that is none of the four gets a statement card titled
// after its side.
DocumentKind documentKind(const QString &oper);
// "+" when the code begins with "d" (money in), "-" otherwise.
QString DirectionSign(const QString &oper);

// Priorities "1" ... "6"; a new payment order gets DefaultPriority().
const QStringList &PriorityChoices();
inline QString DefaultPriority()
{
    return QStringLiteral("5");
}
// Ways of payment: ten blanks, "Срочно", "Телеграфом", "Почтой".
const QStringList &PaymentWayChoices();

// An amount with a hyphen between roubles and kopecks, no grouping: "166-67", "0-00", "-12-30".
QString AmountWithHyphen(Money amount);
// The VAT contained in `sum` at `rate` percent: sum / (100 + rate) * rate to the kopeck, halves
// away from zero, written with a hyphen: 1000.00 at 20 gives "166-67". NULL counts as 0.
QString VatText(const QVariant &sum, int rate);
// The VAT choices for `sum`: "без налога (НДС)", "НДС 0% 0-00", "НДС 10% …", "НДС 18% …",
// "НДС 20% …".
QStringList VatChoices(const QVariant &sum);
// The VAT text after the sum changed from `oldSum` to `newSum`: a text the VAT choice made for the
// old sum (one of VatChoices(oldSum)) is the same choice for the new one; any other text (typed by
// hand, or one that did not fit already) is kept as it is.
QString VatTextAfterSumChange(const QString &vat, const QVariant &oldSum, const QVariant &newSum);
// Whether the VAT figure of a text fits `sum`: a text with a rate and an amount after it ("НДС 20%
// 166-67", "в т.ч. НДС 18% - 188.31") fits when the amount is the VAT of the sum at that rate; a
// text without such a figure ("без налога (НДС)", empty) always fits. `expected`, when given, gets
// the right text of the figure ("16666666-67").
bool VatFitsSum(const QString &vat, const QVariant &sum, QString *expected = nullptr);
// The question before an order whose VAT figure does not fit its sum is saved (`printing` false)
// or printed: three lines for the yes/no question, whose default answer is "Нет".
QStringList VatMismatchQuestion(const QString &vat, const QVariant &sum, bool printing);

// The territory code column holds OKATO for documents dated before 2014 and OKTMO from 2014 on
// (and for a document without a date): the book's column the card passes and takes back.
bool UsesOktmo(const QVariant &documentDate);
QString OkatoColumnFor(const QVariant &documentDate); // "OKTMO" or "OKATO"

// The UIN after a payer status was chosen: "0" when it was empty, otherwise unchanged.
QVariant UinAfterStatusChosen(const QVariant &uin);

// Entry masks of the tax fields (see EditMask.h): twenty optional digits for the KBK, eleven for
// OKTMO, "aa.aa.aaaa" for the tax period.
QString KbkMask();
QString OktmoMask();
QString TaxPeriodMask();
// True for a tax period that holds nothing but its dots (".  ." once trimmed) or is empty.
bool IsEmptyTaxPeriod(const QVariant &nper);

// Longest purpose text.
constexpr int kPurposeLength = 210;

// The message when a document is saved or printed without its date (two blanks after "от",
// three blanks in each part of the date, two blanks before "?").
QString MissingDateMessage();
// True when the row (the edit buffer while editing) has no document date DATA.
bool IsDocumentDateMissing(const Dataset &qRADUR);

// The question asked before a change of a sent order is stored (the edited current row of `ds`
// carries the sent mark and its amount, client or sub-account differ from the row as read):
// {"Документ уже выгружен в банк 19.12.2026 09:30.", "Изменить?"}. Empty when nothing asks.
QStringList SentOrderChangeQuestion(const Dataset &ds);
// The question asked before row `row` of the document list is deleted when it was sent:
// {"Документ уже выгружен в банк 19.12.2026 09:30.", "Удалить?"}. Empty when it was not sent.
QStringList SentDocumentDeleteQuestion(const Dataset &ds, int row);
