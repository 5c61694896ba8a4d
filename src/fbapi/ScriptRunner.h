#pragma once

// Runs SQL scripts against a Firebird database: the program's replacement for an outside
// script library with its two calls, Connect and ExecScriptText.
//
//     ScriptRunner runner;
//     ScriptRunner::Callbacks cb;
//     cb.log = [&](const QString &text) { progress << text; };
//     cb.error = [&](const QString &statement, const FbError &e) { errors << e.text(); };
//     runner.setCallbacks(cb);
//     if (runner.connect("db_name=/data/radur.fdb; password=...; user_name=SYSDBA; lc_ctype=win1251; "
//                        "sql_dialect=3"))
//         ok = runner.execScriptText(text);
//
// The script language is that of isql (see ScriptSplitter): SET TERM, COMMIT [WORK],
// ROLLBACK [WORK], RECONNECT (the same parameters again), CONNECT '<path>' [USER ..]
// [PASSWORD ..], CREATE DATABASE '<path>' [USER ..] [PASSWORD ..] [PAGE_SIZE [=] n]
// [DEFAULT CHARACTER SET X] (creates the file and works on it from then on). SET SQL DIALECT,
// SET NAMES, SET AUTODDL and the other isql display settings are accepted and ignored: the
// dialect is always 3 and the character set the connection's. Everything else goes to the
// engine.
//
// Transactions: all statements run in one script transaction, committed at COMMIT, before
// RECONNECT/CONNECT/CREATE DATABASE and at the end. A DDL statement is committed right after it
// ran (with whatever came before it), because Firebird lets later statements use a new object
// only after its creation is committed. At the first error the runner rolls back what is not
// yet committed and stops; with setStopOnError(false) it reports the error, goes on and commits
// at the end.

#include "FbConnection.h"

#include <QString>

#include <functional>
#include <memory>

class FbError;

class ScriptRunner
{
public:
    struct Callbacks {
        std::function<void(const QString &text)> log; // connection and progress texts
        std::function<void(const QString &statement)> beforeStatement;
        std::function<void(const QString &statement)> afterStatement; // ran without error
        std::function<void(const QString &statement, const FbError &error)> error;
        std::function<void(int done, int total)> progress; // after each statement
    };

    ScriptRunner();
    ~ScriptRunner();

    void setCallbacks(const Callbacks &callbacks);
    void setStopOnError(bool stop); // default true
    bool stopOnError() const;

    // Attaches; false (and the reason through the log callback) when that fails.
    bool connect(const FbConnectParams &params);
    // The same from a connection string: "db_name=<path>; user_name=SYSDBA; password=...;
    // lc_ctype=win1251; sql_dialect=3; clientlib=\"...\"" (keys in any order and case; the
    // client library is chosen by FbClient, so clientlib is ignored).
    bool connect(const QString &connectString);
    static FbConnectParams parseConnectString(const QString &connectString);

    // Runs the script; true when no statement reported an error.
    bool execScriptText(const QString &script);
    // Errors reported by the last execScriptText.
    int errorCount() const;

    FbConnection &connection();
    void disconnect();

private:
    bool runStatement(const QString &text);
    void runSpecial(const QString &text, bool &handled);
    void commit();

    struct Private;
    std::unique_ptr<Private> d;
};
