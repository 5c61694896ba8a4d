#include "documents/DocumentCard.h"

#include "data/Dataset.h"
#include "framework/FuncsVesk.h"

#include <QDate>
#include <QDateTime>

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

QString VatText(const QVariant &sum, int rate)
{
    const qint64 kopecks = value::toMoney(sum).kopecks;
    // Exact: kopecks * rate / (100 + rate), halves away from zero.
    const qint64 num = kopecks * rate;
    const qint64 den = 100 + rate;
    qint64 vat = num / den;
    const qint64 rest = num % den;
    if (2 * (rest < 0 ? -rest : rest) >= den)
        vat += num < 0 ? -1 : 1;
    return AmountWithHyphen(Money(vat));
}

QStringList VatChoices(const QVariant &sum)
{
    return {QStringLiteral("без налога (НДС)"), QStringLiteral("НДС 0% 0-00"),
            QStringLiteral("НДС 10% ") + VatText(sum, 10), QStringLiteral("НДС 18% ") + VatText(sum, 18),
            QStringLiteral("НДС 20% ") + VatText(sum, 20)};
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
    return UsesOktmo(documentDate) ? QStringLiteral("OKTMO") : QStringLiteral("OKATO");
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
    const QString s = value::toText(nper).trimmed();
    return s.isEmpty() || s == QLatin1String(".  .");
}

QString MissingDateMessage()
{
    return QStringLiteral("Документ от  \"   .   .   \"  ?");
}

bool IsDocumentDateMissing(const Dataset &qRADUR)
{
    const QVariant d = qRADUR.value(QStringLiteral("DATA"));
    if (value::isNull(d))
        return true;
    const QDate date = d.metaType().id() == QMetaType::QDateTime ? d.toDateTime().date() : d.toDate();
    return !date.isValid();
}
