/*
 * Reads setup.ini into plain fields, checks them and converts the installer's dates. The fields
 * are filled even when the constructor records a problem, so error() is to be asked before they
 * are used.
 */
#include "setup/SetupIni.h"

#include "common/IniFile.h"
#include "setup/FamilyTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QDate SetupDates::parse(const QString &text)
{
    // "1.4.2009" fails the pattern; "31.02.2009" passes it, but QDate makes an invalid date of it.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString SetupDates::format(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString SetupDates::scriptForm(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

SetupIni::SetupIni(const QString &setupDir)
{
    const IniFile ini(setupDir + QStringLiteral("/setup.ini"));
    const QString section = QStringLiteral("Vesk");
    root = ini.value(section, QStringLiteral("root"));
    // Lower-cased so that "Radur" names the same program as "radur".
    name = ini.value(section, QStringLiteral("name")).toLower();
    versText = ini.value(section, QStringLiteral("vers"));
    vers = SetupDates::parse(versText);
    proj = ini.value(section, QStringLiteral("proj"));
    link = ini.value(section, QStringLiteral("link"));
    desc = ini.value(section, QStringLiteral("desc"));
    // The first problem wins, and a missing file comes first: its keys read as empty, so the date
    // would get the blame.
    if (!QFileInfo::exists(ini.fileName()))
        m_error = QStringLiteral("Не найден файл %1").arg(QDir::toNativeSeparators(ini.fileName()));
    else if (!ini.readError().isEmpty())
        m_error = ini.readError();
    else if (!vers.isValid())
        m_error = QStringLiteral("'%1' - неверная дата версии в файле %2").arg(versText, ini.fileName());
    else if (!FamilyTable::find(name))
        m_error = QStringLiteral("'%1' - неизвестная программа в файле %2").arg(name, ini.fileName());
}
