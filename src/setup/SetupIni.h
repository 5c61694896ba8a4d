#pragma once

// The installer's own settings: setup.ini beside it on the installation media, one section
// "Vesk" with the keys root, name, vers, proj, link and desc (a missing key reads as empty).
// Read once at start-up; the wizard and the unattended runs copy what they need from it.
//
// Dates of the installer are always written "dd.mm.yyyy", whatever the locale says.

#include <QDate>
#include <QString>

class SetupIni
{
public:
    // Reads <setupDir>/setup.ini at once.
    explicit SetupIni(const QString &setupDir);

    QString root; // default parent folder of the install path
    QString name; // program id of the family member on the media
    QDate vers;   // version date of the program on the media
    QString versText;
    QString proj; // product title
    QString link; // file name of the desktop launcher, without its ending
    QString desc; // comment stored in the launcher

    // Empty when the file can be used; otherwise why not (an unreadable "vers" date, a program
    // id the installer does not know), naming the bad value.
    QString error() const { return m_error; }

private:
    QString m_error;
};

namespace SetupDates
{
// "dd.mm.yyyy" only; an invalid text gives an invalid date.
QDate parse(const QString &text);
QString format(const QDate &date);
// "yyyymmdd", the form the update scripts are named by.
QString scriptForm(const QDate &date);
} // namespace SetupDates
