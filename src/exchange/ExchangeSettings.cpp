/*
 * Reads and stores the last path and the code page for export and import through one shared reader
 * and two updates. The paths have a column each but KODIR is common, so a code page stored after
 * an import is what the next export reads. No statement picks a row: they rely on S_OFFIC holding
 * one organisation record.
 */
#include "exchange/ExchangeSettings.h"

#include "fbapi/FbConnection.h"

namespace
{

// The columns hold 255 characters; a longer path is not remembered rather than cut into a
// path that does not exist.
constexpr int kPathColumnLength = 255;

ExchangeSettings read(FbConnection &db, const QString &sql, const QString &pathColumn)
{
    const QVariantMap row = db.queryRow(sql);
    // A NULL column gives an empty string here.
    return {row.value(pathColumn).toString(), row.value(QStringLiteral("KODIR")).toString()};
}

} // namespace

ExchangeSettings ReadExportSettings(FbConnection &db)
{
    return read(db, QStringLiteral("select PATH1, KODIR from S_OFFIC"), QStringLiteral("PATH1"));
}

void StoreExportSettings(FbConnection &db, const QString &path, const QString &codePage)
{
    // The return skips the whole update: with a path of 256 characters the code page stays as it
    // was too.
    if (path.size() > kPathColumnLength)
        return;
    db.execute(QStringLiteral("update S_OFFIC set PATH1 = :PATH1, KODIR = :KODIR"),
               {{QStringLiteral("PATH1"), path}, {QStringLiteral("KODIR"), codePage}});
}

ExchangeSettings ReadImportSettings(FbConnection &db)
{
    return read(db, QStringLiteral("select PATH2, KODIR from S_OFFIC"), QStringLiteral("PATH2"));
}

void StoreImportSettings(FbConnection &db, const QString &path, const QString &codePage)
{
    if (path.size() > kPathColumnLength)
        return;
    db.execute(QStringLiteral("update S_OFFIC set PATH2 = :PATH2, KODIR = :KODIR"),
               {{QStringLiteral("PATH2"), path}, {QStringLiteral("KODIR"), codePage}});
}
