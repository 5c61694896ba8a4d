/*
 * Decides whether a database file belongs to this program and version by opening it on a local
 * connection and reading one row of S_OFFIC. BackupCopies::Restore() calls it while a
 * ConnectionPause keeps the main connection closed.
 */
#include "service/DatabaseIdentity.h"

#include "app/AppData.h"
#include "data/Columns.h"

#include <QDate>
#include <QVariantMap>

FbConnectParams DatabaseFileParams(const AppData &dm, const QString &file)
{
    const RadurIni &cfg = dm.config();
    FbConnectParams p;
    p.embedded = cfg.isEmbedded();
    p.database = p.embedded ? file : cfg.DbServer + QLatin1Char('/') + cfg.DbPort + QLatin1Char(':') + file;
    p.user = QStringLiteral("SYSDBA");
    p.password = dm.dbPassword();
    p.charset = QStringLiteral("WIN1251");
    return p;
}

DatabaseIdentity CheckDatabaseIdentity(AppData &dm, const QString &file)
{
    DatabaseIdentity r;
    FbConnection db;
    try {
        db.open(DatabaseFileParams(dm, file));
    } catch (const std::exception &e) {
        dm.VeskLog().addException(AppData::exceptionText(e));
        r.outcome = DatabaseIdentity::CannotOpen;
        r.message = dm.DbErrorMessage(e);
        return r;
    }

    const QString otherProgram = QStringLiteral("База данных другой программы");
    QVariantMap row;
    try {
        // A failed query, such as one on a database without this table, is treated like an empty
        // result and ends as WrongProgram, not as CannotOpen.
        row = db.queryRow(QStringLiteral("select PROGR, VER from S_OFFIC"));
    } catch (const std::exception &) {
        row.clear();
    }
    db.close();
    if (row.isEmpty()) {
        r.outcome = DatabaseIdentity::WrongProgram;
        r.message = otherProgram;
        return r;
    }
    const QString progr = row.value(col::Program).toString().trimmed().toLower();
    const QDate ver = row.value(col::Version).toDate();
    // progr was trimmed and lower-cased, so padding and case in the stored value do not matter.
    // The version below must match exactly: a newer date is refused just like an older or missing
    // one.
    if (progr != AppData::ProgramId) {
        r.outcome = DatabaseIdentity::WrongProgram;
        r.message = otherProgram;
    } else if (!ver.isValid() || ver.toString(QStringLiteral("dd.MM.yyyy")) != AppData::VersionDate) {
        r.outcome = DatabaseIdentity::WrongVersion;
        r.message = QStringLiteral("База данных другой версии программы");
    } else {
        r.outcome = DatabaseIdentity::Accepted;
    }
    return r;
}
