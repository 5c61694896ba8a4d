/*
 * Holds the two ends of one report period and fills them on demand. Both getters pass through
 * learn(), which stores one queried date as start and end alike; from then on, or once a setter
 * has run, m_known keeps the stored values in use without a query.
 */
#include "app/ReportPeriod.h"

#include "app/AppData.h"
#include "fbapi/FbConnection.h"

#include <QDate>

QVariant ReportPeriod::latestDocumentDate(FbConnection &db)
{
    return db.queryValue(QStringLiteral("select max(DATA) as DATA from RADUR"));
}

void ReportPeriod::learn(FbConnection &db)
{
    // The flag decides, not the values: an empty date from a table without documents is remembered
    // too.
    if (m_known)
        return;
    const QVariant latest = latestDocumentDate(db);
    m_start = latest;
    m_end = latest;
    m_known = true;
}

QVariant ReportPeriod::start(FbConnection &db)
{
    learn(db);
    return m_start;
}

QVariant ReportPeriod::end(FbConnection &db)
{
    learn(db);
    return m_end;
}

QVariant ReportPeriod::start(AppData &app)
{
    return start(app.db());
}

QVariant ReportPeriod::end(AppData &app)
{
    return end(app.db());
}

void ReportPeriod::setStart(const QVariant &date)
{
    m_start = date;
    m_known = true;
}

void ReportPeriod::setEnd(const QVariant &date)
{
    m_end = date;
    m_known = true;
}

QString PeriodOrderError(const QVariant &start, const QVariant &end)
{
    const QDate from = start.toDate();
    const QDate to = end.toDate();
    // Equal dates pass, and toDate() drops the time of day, so two moments of one day don't
    // conflict.
    if (!from.isValid() || !to.isValid() || from <= to)
        return QString();
    return QStringLiteral("Начало периода (%1) позже его конца (%2)")
        .arg(from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy")));
}
