/*
 * Builds test bank directories in memory and saves them. Made() fills one MadeBank record,
 * MadeDirectory() turns a list of them into XML text from string templates and encodes it, and
 * WriteBytes() puts the bytes on disk. An empty account, change, restriction or dateOut leaves its
 * element or attribute out.
 */
#pragma once

// Directory files of the central bank (ED807) made up for tests: a list of banks written as the
// full directory or as a file of changes, in Windows-1251 as published.

#include "ground/CodePages.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

struct MadeBank {
    QString bik;
    QString name;
    QString place = QStringLiteral("Москва");
    QString account;     // CRSA, or UTRA for a treasury office (PtType 52)
    int type = 20;       // PtType
    QString change;      // ADDD, CHGD, DLTD in a file of changes
    QString restriction; // one Rstr code
    QString dateOut;     // yyyy-mm-dd
};

// The defaults repeat those of MadeBank; change both together, or banks made here differ from
// default records.
inline MadeBank Made(const QString &bik, const QString &name, const QString &place = QStringLiteral("Москва"),
                     const QString &account = QString(), int type = 20, const QString &change = QString(),
                     const QString &restriction = QString(), const QString &dateOut = QString())
{
    MadeBank b;
    b.bik = bik;
    b.name = name;
    b.place = place;
    b.account = account;
    b.type = type;
    b.change = change;
    b.restriction = restriction;
    b.dateOut = dateOut;
    return b;
}

// changesOnly sets just InfoTypeCode; ChangeType comes from each record, so the caller sets both.
// Texts enter the attributes as they stand and must come already escaped for XML.
inline QByteArray MadeDirectory(const QList<MadeBank> &banks, bool changesOnly = false,
                                const QString &businessDay = QStringLiteral("2026-12-17"))
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n"
                               "<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" EDNo=\"1\" EDDate=\"%1\" InfoTypeCode=\"%2\" "
                               "BusinessDay=\"%1\">\n")
                    .arg(businessDay, changesOnly ? QStringLiteral("SIRR") : QStringLiteral("FIRR"));
    for (const MadeBank &b : banks) {
        x += QStringLiteral("  <BICDirectoryEntry BIC=\"%1\"%2>\n")
                 .arg(b.bik, b.change.isEmpty() ? QString() : QStringLiteral(" ChangeType=\"%1\"").arg(b.change));
        // A deleted bank is written as its BIC and ChangeType alone; its name, account and
        // restriction are ignored.
        if (b.change != QStringLiteral("DLTD")) {
            // One arg() call takes both texts; each later call fills the lowest marker left, so
            // the type becomes %3 and the date %4.
            x += QStringLiteral("    <ParticipantInfo NameP=\"%1\" Tnp=\"г\" Nnp=\"%2\" PtType=\"%3\" "
                                "ParticipantStatus=\"PSAC\"%4>\n")
                     .arg(b.name, b.place)
                     .arg(b.type)
                     .arg(b.dateOut.isEmpty() ? QString() : QStringLiteral(" DateOut=\"%1\"").arg(b.dateOut));
            if (!b.restriction.isEmpty())
                x += QStringLiteral("      <RstrList Rstr=\"%1\" RstrDate=\"2026-01-01\"/>\n").arg(b.restriction);
            x += QStringLiteral("    </ParticipantInfo>\n");
            if (!b.account.isEmpty())
                x += QStringLiteral(
                         "    <Accounts Account=\"%1\" RegulationAccountType=\"%2\" AccountStatus=\"ACAC\"/>\n")
                         .arg(b.account, b.type == 52 ? QStringLiteral("UTRA") : QStringLiteral("CRSA"));
        }
        x += QStringLiteral("  </BICDirectoryEntry>\n");
    }
    x += QStringLiteral("</ED807>\n");
    return CodePages::ToWindows1251(x);
}

// Replaces the file at path; false when it cannot be opened or takes fewer bytes than given.
inline bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
