#pragma once

// The base of the radur-cli sub-commands that work on the program's database. It reads the
// command's options and --dir (the program folder, else the folder of radur-cli); wrong ones are
// refused with the message and the usage line on `err` and the exit status 2. It then opens the
// database as the program does (radur.ini read, the database connected and checked; a failure is
// the program's message and the status 1) and runs the command's work under a guard: an
// exception becomes its Russian text on `err` and the status 1, and the file routines' messages
// go to `err` too. A command names its options, reads its arguments and does its work:
//
//     QStringList valueOptions() const override { return {"--out"}; }
//     bool readArguments(const CliOptions &options, QString &error) override;  // no database yet
//     int work(QTextStream &out, QTextStream &err) override;                    // db(), appData()

#include "cli/CliCommand.h"
#include "cli/CliOptions.h"

#include <memory>

class AppData;
class FbConnection;

class DatabaseCommand : public CliCommand
{
public:
    DatabaseCommand();
    ~DatabaseCommand() override;

    int run(const QStringList &args, QTextStream &out, QTextStream &err) final;

protected:
    // The command's options that take a value, and its flags, besides --dir.
    virtual QStringList valueOptions() const { return {}; }
    virtual QStringList flags() const { return {}; }
    // Reads the arguments into the command before the database is opened; the options are known
    // ones. False refuses them: `error`, when not empty, is said before the usage line.
    virtual bool readArguments(const CliOptions &options, QString &error) = 0;
    // True for a command that only reads: the program folder gets no temp folder.
    virtual bool changesNothing() const { return false; }
    // The work on the open database; returns the exit status.
    virtual int work(QTextStream &out, QTextStream &err) = 0;

    // What the command was given (valid from readArguments on).
    const CliOptions &options() const { return m_options; }
    // The program's data and its database (valid in work).
    AppData &appData() { return *m_appData; }
    FbConnection &db();

    // "radur-cli [--dir ПАПКА_ПРОГРАММЫ] NAME USAGE"; without the leading folder when the usage
    // names --dir among the command's own arguments.
    QString usageLine() const;

private:
    bool connect(QTextStream &err);
    int guarded(QTextStream &out, QTextStream &err);

    CliOptions m_options;
    std::unique_ptr<AppData> m_appData;
};
