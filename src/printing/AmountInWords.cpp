#include "printing/AmountInWords.h"

#include "ground/DecimalDigits.h"

#include <QStringView>

#include <initializer_list>

#include <limits>

namespace
{

constexpr QStringView kOne[] = {u"один", u"одна", u"одно"};
constexpr QStringView kTwo[] = {u"два", u"две", u"два"};
constexpr QStringView kThreeToNine[] = {u"три", u"четыре", u"пять", u"шесть", u"семь", u"восемь", u"девять"};
constexpr QStringView kTenToNineteen[] = {u"десять",       u"одиннадцать", u"двенадцать",  u"тринадцать",
                                          u"четырнадцать", u"пятнадцать",  u"шестнадцать", u"семнадцать",
                                          u"восемнадцать", u"девятнадцать"};
constexpr QStringView kTens[] = {u"двадцать",   u"тридцать",  u"сорок",       u"пятьдесят",
                                 u"шестьдесят", u"семьдесят", u"восемьдесят", u"девяносто"};
constexpr QStringView kHundreds[] = {u"",        u"сто",      u"двести",  u"триста",    u"четыреста",
                                     u"пятьсот", u"шестьсот", u"семьсот", u"восемьсот", u"девятьсот"};

// The words of the groups of three digits above the units, in their three forms. A 64-bit
// integer has at most seven groups, so the quadrillions and quintillions are all that is
// needed above the trillions to read every amount right.
constexpr QStringView kGroupWords[][3] = {
    {u"тысяча", u"тысячи", u"тысяч"},
    {u"миллион", u"миллиона", u"миллионов"},
    {u"миллиард", u"миллиарда", u"миллиардов"},
    {u"триллион", u"триллиона", u"триллионов"},
    {u"квадриллион", u"квадриллиона", u"квадриллионов"},
    {u"квинтиллион", u"квинтиллиона", u"квинтиллионов"},
};

constexpr QStringView kRoubles[] = {u"рубль", u"рубля", u"рублей"};
constexpr QStringView kKopecks[] = {u"копейка", u"копейки", u"копеек"};
constexpr QStringView kZero = u"ноль";
constexpr QStringView kMinus = u"минус ";

quint64 magnitude(qint64 n)
{
    return n < 0 ? quint64(0) - quint64(n) : quint64(n);
}

int pluralForm(quint64 n)
{
    if ((n / 10) % 10 == 1)
        return 2;
    switch (n % 10) {
    case 1:
        return 0;
    case 2:
    case 3:
    case 4:
        return 1;
    default:
        return 2;
    }
}

// The words joined by single blanks; empty words (a missing tens word, an all-zero group of
// digits) leave nothing behind.
QString joinWords(std::initializer_list<QStringView> words)
{
    QString out;
    for (const QStringView w : words) {
        if (w.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += w;
    }
    return out;
}

QString numberInWords(quint64 n, int gender, const QString &form0, const QString &form1, const QString &form2)
{
    const QString forms[] = {form0, form1, form2};
    const QString unit = forms[pluralForm(n)];
    if (n == 0)
        return joinWords({kZero, unit});

    // Walk the groups of three digits from the units upwards; group 0 is the units.
    QString result = unit;
    for (int group = 0; n > 0; ++group, n /= 1000) {
        const int e = int(n % 1000);
        if (e == 0)
            continue; // an all-zero group says nothing
        if (group == 0) {
            result = joinWords({TripletInWords(gender, e), result});
        } else {
            const int g = group == 1 ? kGenderFeminine : kGenderMasculine; // одна тысяча, один миллион
            result = joinWords({TripletInWords(g, e), kGroupWords[group - 1][pluralForm(quint64(e))], result});
        }
    }
    return result;
}

// roubles and kopecks (0..99) of an amount whose sign is `negative`.
QString amountText(bool negative, quint64 roubles, int kopecks)
{
    QString text = numberInWords(roubles, kGenderMasculine, kRoubles[0].toString(), kRoubles[1].toString(),
                                 kRoubles[2].toString()) +
                   QLatin1Char(' ') + QStringLiteral("%1").arg(kopecks, 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
                   kKopecks[pluralForm(quint64(kopecks))].toString();
    if (negative)
        text.prepend(kMinus);
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

int PluralForm(qint64 n)
{
    return pluralForm(magnitude(n));
}

QString TripletInWords(int gender, int n)
{
    if (gender < kGenderMasculine || gender > kGenderNeuter)
        gender = kGenderMasculine;
    n = int(magnitude(n) % 1000);
    const int h = n / 100;
    const int tu = n % 100;
    const int t = tu / 10;
    const int u = n % 10;
    if (tu >= 10 && tu <= 19)
        return joinWords({kHundreds[h], kTenToNineteen[tu - 10]});
    const QStringView tens = tu >= 20 ? kTens[t - 2] : QStringView();
    QStringView units;
    if (u == 1)
        units = kOne[gender];
    else if (u == 2)
        units = kTwo[gender];
    else if (u >= 3)
        units = kThreeToNine[u - 3];
    return joinWords({kHundreds[h], tens, units});
}

QString NumberInWords(qint64 n, int gender, const QString &form0, const QString &form1, const QString &form2)
{
    const QString words = numberInWords(magnitude(n), gender, form0, form1, form2);
    return n < 0 ? kMinus.toString() + words : words;
}

QString AmountInWords(double amount)
{
    DecimalDigits d;
    if (!DecimalDigits::fromDouble(amount, d))
        return QString();
    // Kopecks by the digits the amount reads as; the rounding may carry into the roubles.
    d = d.rounded(2, DecimalDigits::Rounding::HalfToEven);
    quint64 roubles = 0;
    if (!d.integerPart(roubles) || roubles > quint64(std::numeric_limits<qint64>::max()))
        return QString();
    return amountText(d.isNegative(), roubles, d.fractionText(2).toInt());
}

QString AmountInWords(Money amount)
{
    const quint64 k = magnitude(amount.kopecks);
    return amountText(amount.kopecks < 0, k / 100, int(k % 100));
}

bool IsAmountInWordsFunction(const QString &name)
{
    return name.compare(QLatin1String("VeskSummaString"), Qt::CaseInsensitive) == 0;
}
