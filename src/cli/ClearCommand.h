#pragma once

#include "cli/DatabaseCommand.h"
#include "service/DataClearing.h"

// radur-cli [--dir FOLDER] clear DOC|ALL: keeps the database as a safety copy in the backup folder
// (nothing is deleted without it), then deletes all documents (DOC) or the documents and the
// reference books (ALL) and prints how many rows of each table went. It asks nothing: the
// command is the confirmation.
class ClearCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("clear"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ] DOC|ALL"); }
    QString summary() const override
    {
        return QStringLiteral("удалить все документы (DOC) или документы и справочники (ALL)");
    }

protected:
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    ClearScope m_scope = ClearScope::Documents;
};
