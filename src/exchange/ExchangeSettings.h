#pragma once

// The exchange settings the organisation record keeps: the last client-bank export file
// (PATH1), the last statement file (PATH2) and the code page of both (KODIR, "Windows" or
// "DOS"). They are stored only after a completed export or import.

#include <QString>

class FbConnection;

struct ExchangeSettings {
    QString path;
    QString codePage;
};

// "select PATH1, KODIR from S_OFFIC"
ExchangeSettings ReadExportSettings(FbConnection &db);
// "update S_OFFIC set PATH1 = :PATH1, KODIR = :KODIR", committed.
void StoreExportSettings(FbConnection &db, const QString &path, const QString &codePage);
// "select PATH2, KODIR from S_OFFIC"
ExchangeSettings ReadImportSettings(FbConnection &db);
// "update S_OFFIC set PATH2 = :PATH2, KODIR = :KODIR", committed.
void StoreImportSettings(FbConnection &db, const QString &path, const QString &codePage);
