// The kind of an engine error, read from its status vector as the client library hands it over:
// one code alone, and the chains the engine really builds (a detail after "Dynamic SQL Error",
// a network code after another one, the stack of a trigger at the end). The codes are written
// as numbers with the engine's names beside them, so that a wrong number under a name shows.

#include "fbapi/FbError.h"
#include "fbapi/FbStatusCodes.h"

#include <gtest/gtest.h>

namespace
{

// Turns a kind into text so that a failed comparison prints names instead of numbers. The switch
// has no default, which lets a compiler warn when a new kind is not handled; such a value would
// come out as "?".
const char *kindName(FbErrorKind kind)
{
    switch (kind) {
    case FbErrorKind::ConnectionLost:
        return "ConnectionLost";
    case FbErrorKind::LockConflict:
        return "LockConflict";
    case FbErrorKind::ValueTooLong:
        return "ValueTooLong";
    case FbErrorKind::MissingParent:
        return "MissingParent";
    case FbErrorKind::UsedChild:
        return "UsedChild";
    case FbErrorKind::Required:
        return "Required";
    case FbErrorKind::Other:
        return "Other";
    }
    return "?";
}

} // namespace

// The cases pin down where in the vector a code counts. A lost connection is recognised behind
// another code: 335544345 alone is a lock conflict, but followed by 335544856 it is
// ConnectionLost. A deadlock needs the update conflict beside it and has to stand at the front:
// 335544336, 335544451 is LockConflict, while the same pair after 335544569 is Other. A text that
// is too long is found further in, even after 335544569 and 335544436. Loosening or tightening one
// of these searches breaks the neighbouring case.
TEST(FbErrorKind, StatusVectors)
{
    const struct {
        // Shown through SCOPED_TRACE, because the three checks in the loop are the same for every
        // case and would not tell which one failed.
        const char *what;
        // In the order of the status vector, which matters: the same codes in another order can
        // give another kind. A stack entry such as 335544842 at the end leaves the kind as it was.
        QList<int> codes;
        // Part of the decision and not only decoration: 335544347 is reported both for an empty
        // required column and for a value a domain refuses. The first text holds "*** null ***"
        // and gives Required, the second holds "7" and gives Other.
        const char *text;
        // Foreign key errors are told apart by their second code: 335544838 is MissingParent,
        // 335544839 is UsedChild. When that detail is absent, as with 335544466 alone, UsedChild
        // is the expected fallback. Truncation is split in the same way: after 335544321, the code
        // 335544914 means ValueTooLong, but 335544916, a number out of range, stays Other.
        FbErrorKind kind;
    } cases[] = {
        // network_error, net_connect_err: the server cannot be reached.
        {"an unreachable server",
         {335544721, 335544722},
         "Unable to complete network request to host \"srv\"",
         FbErrorKind::ConnectionLost},
        {"no answer in time", {335544421}, "connection rejected by remote interface", FbErrorKind::ConnectionLost},
        {"a broken connection: a read error after the network error",
         {335544721, 335544726},
         "Unable to complete network request to host \"srv\"\nError reading data from the connection",
         FbErrorKind::ConnectionLost},
        {"a write error", {335544727}, "Error writing data to the connection", FbErrorKind::ConnectionLost},
        {"connection lost to database", {335544741}, "Connection lost to database", FbErrorKind::ConnectionLost},
        {"connection lost to pipe server", {335544648}, "Connection lost to pipe server", FbErrorKind::ConnectionLost},
        {"the attachment ended by the server", {335544856}, "connection shutdown", FbErrorKind::ConnectionLost},
        {"the database shut down", {335544528}, "database /d/radur.fdb shutdown", FbErrorKind::ConnectionLost},
        {"the server shutting down", {335544971}, "Firebird server is shutting down", FbErrorKind::ConnectionLost},
        // A lost connection wins over what the first code says.
        {"a lock conflict on a connection that broke",
         {335544345, 335544856},
         "lock conflict on no wait transaction\nconnection shutdown",
         FbErrorKind::ConnectionLost},

        // lock_conflict; deadlock + update_conflict + concurrent_transaction; lock_timeout.
        {"an object in use",
         {335544345, 335544351},
         "lock conflict on no wait transaction\nunsuccessful metadata update",
         FbErrorKind::LockConflict},
        {"a row held by another transaction",
         {335544336, 335544451, 335544878},
         "deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 12",
         FbErrorKind::LockConflict},
        {"a lock wait that timed out",
         {335544510, 335544345},
         "lock time-out on wait transaction",
         FbErrorKind::LockConflict},
        {"a deadlock without an update conflict", {335544336}, "deadlock", FbErrorKind::Other},
        {"an update conflict that is not the first code",
         {335544569, 335544336, 335544451},
         "Dynamic SQL Error\ndeadlock\nupdate conflicts with concurrent update",
         FbErrorKind::Other},

        // arith_except + string_truncation + trunc_limits, alone and after dsql_error + sqlerr.
        {"a column value too long",
         {335544321, 335544914, 335545033},
         "arithmetic exception, numeric overflow, or string truncation\nstring right truncation\nexpected length "
         "20, actual 25",
         FbErrorKind::ValueTooLong},
        {"a parameter too long: Dynamic SQL Error first",
         {335544569, 335544436, 335544321, 335544914, 335545033},
         "Dynamic SQL Error\nSQL error code = -303\narithmetic exception, numeric overflow, or string "
         "truncation\nstring right truncation\nexpected length 5, actual 10",
         FbErrorKind::ValueTooLong},
        {"a value too long in a trigger",
         {335544321, 335544914, 335544842},
         "arithmetic exception, numeric overflow, or string truncation\nstring right truncation\nAt trigger "
         "'T_BI'",
         FbErrorKind::ValueTooLong},
        {"a number too big is not a text too long",
         {335544321, 335544916},
         "arithmetic exception, numeric overflow, or string truncation\nnumeric value is out of range",
         FbErrorKind::Other},

        // foreign_key + foreign_key_target_doesnt_exist / foreign_key_references_present.
        {"a document of an unknown client",
         {335544466, 335544838},
         "violation of FOREIGN KEY constraint \"FK_RADUR_KLIEN\" on table \"RADUR\"\nForeign key reference target "
         "does not exist\nProblematic key value is (\"KLIEN\" = 'K9')",
         FbErrorKind::MissingParent},
        {"an unknown client, in a trigger",
         {335544466, 335544838, 335544842},
         "violation of FOREIGN KEY constraint \"FK_RADUR_KLIEN\" on table \"RADUR\"\nForeign key reference target "
         "does not exist\nAt trigger 'T_BI'",
         FbErrorKind::MissingParent},
        {"deleting a client used by documents",
         {335544466, 335544839},
         "violation of FOREIGN KEY constraint \"FK_RADUR_KLIEN\" on table \"RADUR\"\nForeign key references are "
         "present for the record",
         FbErrorKind::UsedChild},
        {"a foreign key without its detail",
         {335544466},
         "violation of FOREIGN KEY constraint",
         FbErrorKind::UsedChild},

        // not_valid with the NULL value, and with another one.
        {"a required column left empty",
         {335544347},
         "validation error for column \"S_KLIEN\".\"NMR\", value \"*** null ***\"",
         FbErrorKind::Required},
        {"a required column, in a procedure",
         {335544347, 335544842},
         "validation error for column \"S_KLIEN\".\"NMR\", value \"*** null ***\"\nAt procedure 'P'",
         FbErrorKind::Required},
        {"a value a domain refuses",
         {335544347},
         "validation error for column \"T\".\"C\", value \"7\"",
         FbErrorKind::Other},

        // Everything else.
        {"a duplicate key",
         {335544665},
         "violation of PRIMARY or UNIQUE KEY constraint \"UNQ$S_SCHET_SCHET\" on table \"S_SCHET\"",
         FbErrorKind::Other},
        {"a check constraint",
         {335544558},
         "Operation violates CHECK constraint CHK_S_SCHET_NAMEV on view or table",
         FbErrorKind::Other},
        {"a wrong path",
         {335544344, 335544734},
         "I/O error during \"open\" operation for file \"/d/x.fdb\"\nError while trying to open file",
         FbErrorKind::Other},
        {"an unknown column",
         {335544569, 335544436, 335544578},
         "Dynamic SQL Error\nSQL error code = -206\nColumn "
         "unknown",
         FbErrorKind::Other},
        {"the database's own exception",
         {335544517, 335544842},
         "exception 1\nE_RADUR_ARG\nAt procedure 'ZZ_CLEAR'",
         FbErrorKind::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Built from codes and text directly, so no server or client library call is needed to
        // reproduce a chain.
        const FbError e(c.codes, {}, QString::fromUtf8(c.text), 0, "");
        // EXPECT_STREQ compares the characters; a plain comparison of the two pointers would rest
        // on how the literals are stored.
        EXPECT_STREQ(kindName(e.kind()), kindName(c.kind));
        // The two shortcuts are checked in both directions: true for their own kind and false for
        // all the others. A lock conflict on a broken connection must therefore answer false here
        // and true below, so that the two never hold together.
        EXPECT_EQ(e.isLockConflict(), c.kind == FbErrorKind::LockConflict);
        EXPECT_EQ(e.isConnectionLost(), c.kind == FbErrorKind::ConnectionLost);
    }
}

// An error of the wrapper itself has no status vector: it is of no kind the engine reports,
// whatever its text says.
TEST(FbErrorKind, WrapperErrorsAreOther)
{
    EXPECT_STREQ(kindName(FbError(QStringLiteral("Параметр :X не найден")).kind()), "Other");
    // The text carries the very marker that gives Required in the table above, yet there is no
    // code 335544347, so the text alone must not decide.
    EXPECT_STREQ(kindName(FbError(QStringLiteral("validation error, value \"*** null ***\"")).kind()), "Other");
    // Uses the constructor for engine errors with an empty list of codes; reading the first code
    // without checking for emptiness would go wrong here.
    EXPECT_STREQ(kindName(FbError({}, {}, QStringLiteral("lock conflict"), 0, "").kind()), "Other");
}
