/*
 * Holds the fixed table of the program family and answers lookups by id. The table is built on the
 * first call of members() and then lives for the rest of the run, so the pointers find() hands out
 * stay valid. The two FamilyMember methods build their SQL from the names in a row.
 */
#include "setup/FamilyTable.h"

#include <array>

namespace
{

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

const std::array<FamilyMember, 7> &members()
{
    const QStringList common = {"archive", "backup", "buffer", "data", "reports", "temp"};
    const QStringList withExchange = {"archive", "backup", "buffer", "data", "e-otch", "reports", "sprav", "temp"};
    // The values are matched to the fields of FamilyMember by position, so reordering those fields
    // would shift them silently. Flags left out at the end stay false: the single true of "dravo"
    // is adminPwd, while "false, true" in "vinto" sets extraIniSections.
    static const std::array<FamilyMember, 7> table = {{
        {"radur", common, "S_OFFIC", "PROGR", d(2014, 7, 18), d(2009, 10, 26), "select DELIT from S_OFFIC"},
        {"tovik", common, "S_OFFIC", "PROGR", d(2014, 7, 17), QDate(), QString()},
        {"pelor", common, "S_OFFIC", "PROGR", d(2014, 7, 11), d(2009, 10, 26), "select LIST from S_OFFIC"},
        {"dravo", common, "S_OFFIC", "PROGR", d(2014, 7, 24), d(2009, 11, 22), "select L_CEN_S from S_OFFIC", true},
        {"vinto", withExchange, "S_OFFIC", "PROGR", d(2014, 7, 21), d(2009, 10, 27), "select GPOLU from S_OFFIC", false,
         true},
        {"morka",
         {"archive", "backup", "data", "reports", "temp"},
         "S_OFF",
         "PRG",
         QDate(),
         QDate(),
         QString(),
         false,
         false,
         true},
        {"kelsa", withExchange, "S_OFF", "PRG", QDate(), QDate(), QString(), false, true, true},
    }};
    return table;
}

} // namespace

QString FamilyMember::versionQuery() const
{
    // For "morka" this gives "select PRG, VER from S_OFF".
    return QStringLiteral("select %1, VER from %2").arg(markColumn, settingsTable);
}

QString FamilyMember::markInstalledStatement() const
{
    // There is no where clause, so every row of the settings table is marked.
    return QStringLiteral("update %1 set uver = ver, daut = current_date, dins = null").arg(settingsTable.toLower());
}

const FamilyMember *FamilyTable::find(const QString &id)
{
    for (const FamilyMember &m : members()) {
        if (m.id.compare(id, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

QStringList FamilyTable::ids()
{
    QStringList result;
    for (const FamilyMember &m : members())
        result << m.id;
    return result;
}
