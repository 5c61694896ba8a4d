#pragma once

// The one exception type of the Firebird wrapper. Engine errors carry the status vector of
// the failed call; errors of the wrapper itself (client library missing, unknown parameter
// name...) carry code 0.
//
//     try { stmt.execute(); }
//     catch (const FbError &e) {
//         if (e.kind() == FbErrorKind::LockConflict) ...  // what went wrong, from the whole vector
//         log(e.text());                                  // the client library's messages, one per line
//     }
//
// The codes by name and the kinds of error are in FbStatusCodes.h.

#include "FbStatusCodes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <string>

class FbError : public std::exception
{
public:
    // A non-engine error: code 0, the text as given.
    explicit FbError(const QString &text);

    // An engine error: the gds codes in their order in the status vector, the string and
    // number arguments in their order, the interpreted text (one message per line).
    FbError(const QList<int> &codes, const QStringList &arguments, const QString &text, int sqlCode,
            const QString &sqlState);

    // The first gds code of the status vector (FbStatus::LockConflict...), 0 when the error does
    // not come from the engine.
    int code() const { return m_codes.isEmpty() ? 0 : m_codes.first(); }
    // Every gds code of the status vector, in order.
    const QList<int> &codes() const { return m_codes; }
    bool hasCode(int gdsCode) const { return m_codes.contains(gdsCode); }
    // String and number arguments of the status vector, in order.
    const QStringList &arguments() const { return m_arguments; }

    // The full text as the client library interprets the status vector, one message per line.
    const QString &text() const { return m_text; }
    QStringList messages() const { return m_text.split(QLatin1Char('\n')); }

    // SQLCODE (e.g. -803) and SQLSTATE (e.g. "23000") of the error; 0 and "" when unknown.
    int sqlCode() const { return m_sqlCode; }
    const QString &sqlState() const { return m_sqlState; }

    bool isEngineError() const { return !m_codes.isEmpty(); }

    // What kind of failure this is, read from the whole status vector (see FbErrorKind for the
    // kinds and which one wins). Errors of the wrapper itself are Other.
    FbErrorKind kind() const;

    // Another transaction holds the row or object (FbErrorKind::LockConflict). Firebird 3
    // reports a row changed by an uncommitted transaction as deadlock followed by update
    // conflict, and an object in use (metadata, table reservation) as lock conflict.
    bool isLockConflict() const { return kind() == FbErrorKind::LockConflict; }

    // The attachment is gone or cannot be made (FbErrorKind::ConnectionLost): any code of the
    // status vector that says the network failed, the connection broke or the server ended it.
    bool isConnectionLost() const { return kind() == FbErrorKind::ConnectionLost; }
    // The database file is held by another process: the embedded engine of a running program (or
    // a server) has it locked, so opening it fails on the file lock.
    bool isHeldByAnotherProcess() const;
    // The file is no database at all: the engine refuses its format, or finds it shorter than a
    // database's first page (an empty, a text or a cut file).
    bool isNotADatabase() const;

    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QList<int> m_codes;
    QStringList m_arguments;
    QString m_text;
    int m_sqlCode = 0;
    QString m_sqlState;
    std::string m_what;
};
