#pragma once

// The report period the report cards propose, kept for the whole run: both ends empty and
// unknown until first asked for; then both become the date of the latest document (empty when
// there is none) and the period counts as known. Setting either end also makes it known.
//
//     ReportPeriod period;
//     QVariant from = period.start(vdm.db());   // the first question reads the database
//     period.setEnd(QDate(2015, 12, 31));

#include <QString>
#include <QVariant>

class AppData;
class FbConnection;

class ReportPeriod
{
public:
    QVariant start(FbConnection &db);
    QVariant end(FbConnection &db);
    // The same over the connection of the application data.
    QVariant start(AppData &app);
    QVariant end(AppData &app);
    void setStart(const QVariant &date);
    void setEnd(const QVariant &date);
    bool known() const { return m_known; }

    // The date of the latest document (DATA of RADUR), NULL when there is none.
    static QVariant latestDocumentDate(FbConnection &db);

private:
    void learn(FbConnection &db);

    QVariant m_start;
    QVariant m_end;
    bool m_known = false;
};

// Why a period cannot be shown: "Начало периода (01.02.2015) позже его конца (01.01.2015)" when
// both ends are dates and the start lies after the end; empty otherwise (an open end restricts
// nothing, so it never contradicts the other). The filter card, the report card and radur-cli
// refuse such a period with this text instead of showing an empty list or report.
QString PeriodOrderError(const QVariant &start, const QVariant &end);
