/*
 * Empties the database through a stored procedure and reports how many rows went from each table.
 * ClearDataSafely() is the guarded way in: it makes the safety copy, which closes and reopens the
 * connection, and calls ClearData() only when both the copy and the reconnection succeeded.
 */
#include "service/DataClearing.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbProcedure.h"
#include "service/BackupCopies.h"

namespace
{

struct TableInfo {
    const char *table;
    const char *caption;
    bool documents;
};

// The flag marks the tables counted in either scope; the others are counted only for
// ClearScope::All. The table changes the report alone, since what is deleted is decided by
// ZZ_CLEAR.
const TableInfo kTables[] = {
    {"RADUR", "Документы", true},
    {"BANKB", "Загруженные документы банка", true},
    {"S_NAZNA", "Назн.платежа", false},
    {"S_SCHET", "Корр.счета", false},
    {"S_KBK", "КБК", false},
    {"S_OKATO", "ОКТМО", false},
    {"S_KLIEN", "Клиенты", false},
};

qint64 rowCount(FbConnection &db, const char *table)
{
    return db.queryValue(QStringLiteral("select count(*) from ") + QLatin1String(table)).toLongLong();
}

} // namespace

QString ClearScopeArgument(ClearScope scope)
{
    return scope == ClearScope::All ? QStringLiteral("ALL") : QStringLiteral("DOC");
}

bool ParseClearScope(const QString &text, ClearScope &scope)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("DOC"))
        scope = ClearScope::Documents;
    else if (t == QLatin1String("ALL"))
        scope = ClearScope::All;
    else
        return false;
    return true;
}

QList<ClearedTable> ClearData(FbConnection &db, ClearScope scope)
{
    QList<ClearedTable> tables;
    // Counted before the procedure runs, as the report is the difference: 10 rows before and 3
    // after give 7, while 2 before and 5 after would give -3 and are reported as 0.
    for (const TableInfo &t : kTables) {
        if (t.documents || scope == ClearScope::All)
            tables.append({QLatin1String(t.table), QString::fromUtf8(t.caption), rowCount(db, t.table)});
    }
    FbProcedure sp(db, QStringLiteral("ZZ_CLEAR"));
    sp.setParam(QStringLiteral("T_"), ClearScopeArgument(scope));
    sp.execute();
    // What is there afterwards was not deleted (another user may have added rows meanwhile).
    for (ClearedTable &t : tables)
        t.rows = qMax<qint64>(0, t.rows - rowCount(db, t.table.toLatin1().constData()));
    return tables;
}

ClearOutcome ClearDataSafely(AppData &dm, ProgramDatasets *data, ClearScope scope)
{
    ClearOutcome out;
    const BackupCopies::Outcome copy = BackupCopies(dm, data).CreateSafetyCopy(BackupCopies::SafetyReason::Clearing);
    out.reconnect = copy.reconnect;
    if (!copy.done) {
        out.error = BackupCopies::SafetyFailedText(BackupCopies::SafetyReason::Clearing, copy.error);
        return out;
    }
    out.safetyCopy = copy.safetyCopy;
    // The copy exists but the connection did not come back, so the caller gets both the copy's
    // name and an error, and the procedure is not run.
    if (!copy.reconnect.ok()) {
        out.error = copy.reconnect.message;
        return out;
    }
    // tables and done are set only when ClearData() returns; after an exception the list stays
    // empty and the error text is filled instead.
    try {
        out.tables = ClearData(dm.db(), scope);
        out.done = true;
    } catch (const std::exception &e) {
        out.error = dm.DbErrorMessage(e);
    }
    return out;
}
