/*
 * Carries the restrictions of the document list between dataset parameters, the filter card and
 * the caption. The methods that use the values first go through normalized(), which brings dates,
 * codes and the mark to one form or to NULL, so a blank code or a mark of 2 means no restriction
 * in all of them. fromDataset and applyTo are the two directions of the exchange with a dataset.
 * The functions at the end translate the mark to and from the keys of its choice field.
 */
#include "documents/DocumentFilter.h"

#include "data/Dataset.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

namespace
{

// Drops the time of day, so a QDateTime and a QDate of the same day give the same parameter. An
// unreadable date becomes NULL and restricts nothing.
QVariant normalDate(const QVariant &v)
{
    if (value::isNull(v))
        return QVariant();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
    const QDate d = v.toDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant normalCode(const QVariant &v)
{
    if (value::isNull(v))
        return QVariant();
    const QString s = value::toText(v);
    // Blanks are trimmed for the test only: a code such as "12 " is passed on with its blank.
    return s.trimmed().isEmpty() ? QVariant() : QVariant(s);
}

QVariant normalMark(const QVariant &v)
{
    if (value::isNull(v))
        return QVariant();
    bool ok = false;
    // The mark may arrive as a number or as text: " 1 " gives 1, while 2 or "x" gives NULL.
    const int m = value::toText(v).trimmed().toInt(&ok);
    return ok && (m == 0 || m == 1) ? QVariant(m) : QVariant();
}

} // namespace

const QStringList &DocumentFilter::ParamNames()
{
    static const QStringList names{QStringLiteral("DF_"), QStringLiteral("DT_"), QStringLiteral("KLIEN_"),
                                   QStringLiteral("SCHET_"), QStringLiteral("STS_")};
    return names;
}

DocumentFilter DocumentFilter::fromDataset(const Dataset &ds)
{
    DocumentFilter f;
    f.DF_ = ds.param(QStringLiteral("DF_"));
    f.DT_ = ds.param(QStringLiteral("DT_"));
    f.KLIEN_ = ds.param(QStringLiteral("KLIEN_"));
    f.SCHET_ = ds.param(QStringLiteral("SCHET_"));
    f.STS_ = ds.param(QStringLiteral("STS_"));
    return f.normalized();
}

void DocumentFilter::applyTo(Dataset &ds) const
{
    const DocumentFilter f = normalized();
    ds.setParam(QStringLiteral("DF_"), f.DF_);
    ds.setParam(QStringLiteral("DT_"), f.DT_);
    ds.setParam(QStringLiteral("KLIEN_"), f.KLIEN_);
    ds.setParam(QStringLiteral("SCHET_"), f.SCHET_);
    ds.setParam(QStringLiteral("STS_"), f.STS_);
}

DocumentFilter DocumentFilter::normalized() const
{
    DocumentFilter f;
    f.DF_ = normalDate(DF_);
    f.DT_ = normalDate(DT_);
    f.KLIEN_ = normalCode(KLIEN_);
    f.SCHET_ = normalCode(SCHET_);
    f.STS_ = normalMark(STS_);
    return f;
}

bool DocumentFilter::isEmpty() const
{
    const DocumentFilter f = normalized();
    return value::isNull(f.DF_) && value::isNull(f.DT_) && f.periodOnly();
}

bool DocumentFilter::periodOnly() const
{
    const DocumentFilter f = normalized();
    return value::isNull(f.KLIEN_) && value::isNull(f.SCHET_) && value::isNull(f.STS_);
}

QString DocumentFilter::caption() const
{
    const DocumentFilter f = normalized();
    if (f.isEmpty())
        return QString();
    // The separators are added unconditionally, so each part keeps its place: client 12 alone
    // gives " [ -,12,,]".
    QString text = QStringLiteral(" [ ");
    if (!value::isNull(f.DF_))
        text += FmtDate(f.DF_, kShortDateFormat, false);
    text += QLatin1Char('-');
    if (!value::isNull(f.DT_))
        text += FmtDate(f.DT_, kShortDateFormat, false);
    text += QLatin1Char(',');
    if (!value::isNull(f.KLIEN_))
        text += value::toText(f.KLIEN_);
    text += QLatin1Char(',');
    if (!value::isNull(f.SCHET_))
        text += FmtAccount(f.SCHET_);
    text += QLatin1Char(',');
    if (!value::isNull(f.STS_))
        text += f.STS_.toInt() == 1 ? QStringLiteral("с меткой ") : QStringLiteral("без метки ");
    text += QLatin1Char(']');
    return text;
}

bool DocumentFilter::operator==(const DocumentFilter &other) const
{
    const DocumentFilter a = normalized();
    const DocumentFilter b = other.normalized();
    // NULL equals only NULL. Normalizing both sides first gives the two values of a pair the same
    // type, so a mark of 1 and a mark of "1" compare equal.
    const auto same = [](const QVariant &x, const QVariant &y) {
        return value::isNull(x) ? value::isNull(y) : (!value::isNull(y) && x == y);
    };
    return same(a.DF_, b.DF_) && same(a.DT_, b.DT_) && same(a.KLIEN_, b.KLIEN_) && same(a.SCHET_, b.SCHET_) &&
           same(a.STS_, b.STS_);
}

const QList<MarkChoice> &MarkChoices()
{
    static const QList<MarkChoice> choices{{QStringLiteral("с меткой"), QStringLiteral("1")},
                                           {QStringLiteral("без метки"), QStringLiteral("0")},
                                           {QStringLiteral("все"), QString()}};
    return choices;
}

QVariant MarkFromKey(const QVariant &key)
{
    const QString k = value::toText(key).trimmed();
    if (k == QLatin1String("1"))
        return 1;
    if (k == QLatin1String("0"))
        return 0;
    return QVariant();
}

QString KeyFromMark(const QVariant &mark)
{
    // The mark goes through the same rule as in the filter, so a value that restricts nothing gets
    // the key of "все".
    const QVariant m = normalMark(mark);
    return value::isNull(m) ? QString() : QString::number(m.toInt());
}
