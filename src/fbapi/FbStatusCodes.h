#pragma once

// The engine's status codes the program acts on, by name, and the kinds of error it tells
// apart. Code that asks what went wrong uses these names, or better FbError::kind(), which
// reads the whole status vector; no other file writes a code as a number.
//
//     catch (const FbError &e) {
//         if (e.kind() == FbErrorKind::UsedChild) ...     // a kind, from the whole vector
//         if (e.code() == FbStatus::IoError) ...          // one code, for what no kind covers
//     }
//
// Each name follows the engine's own (isc_<name> in its headers; FbError.cpp checks that the
// numbers agree with them).

namespace FbStatus
{
inline constexpr int ArithExcept = 335544321;        // arith_except: "arithmetic exception, ... string truncation"
inline constexpr int BadDbFormat = 335544323;        // bad_db_format: "file ... is not a valid database"
inline constexpr int BugCheck = 335544333;           // bug_check: "internal Firebird consistency check"
inline constexpr int DbCorrupt = 335544335;          // db_corrupt: "database file appears corrupt"
inline constexpr int Deadlock = 335544336;           // deadlock
inline constexpr int InvalidBlr = 335544343;         // invalid_blr: "invalid request BLR"
inline constexpr int IoError = 335544344;            // io_error: "I/O error during ... operation for file ..."
inline constexpr int LockConflict = 335544345;       // lock_conflict: "lock conflict on no wait transaction"
inline constexpr int NotValid = 335544347;           // not_valid: "validation error for column ..., value ..."
inline constexpr int NoDup = 335544349;              // no_dup: "attempt to store duplicate value ... in unique index"
inline constexpr int NoPriv = 335544352;             // no_priv: "no permission for ... access to ..."
inline constexpr int Unavailable = 335544375;        // unavailable: "request referenced an unavailable database"
inline constexpr int Random = 335544382;             // random: a message of its own, as the only argument
inline constexpr int ConnectReject = 335544421;      // connect_reject: "connection rejected by remote interface"
inline constexpr int SqlErr = 335544436;             // sqlerr: "SQL error code = ..."
inline constexpr int UpdateConflict = 335544451;     // update_conflict: "update conflicts with concurrent update"
inline constexpr int ForeignKey = 335544466;         // foreign_key: "violation of FOREIGN KEY constraint ..."
inline constexpr int Login = 335544472;              // login: "Your user name and password are not defined"
inline constexpr int LockTimeout = 335544510;        // lock_timeout: "lock time-out on wait transaction"
inline constexpr int Except = 335544517;             // except: an exception raised by the database's own code
inline constexpr int Shutdown = 335544528;           // shutdown: "database ... shutdown"
inline constexpr int CheckConstraint = 335544558;    // check_constraint: "Operation violates CHECK constraint ..."
inline constexpr int DsqlError = 335544569;          // dsql_error: "Dynamic SQL Error"
inline constexpr int DsqlRelationErr = 335544580;    // dsql_relation_err: "Table unknown"
inline constexpr int ConnLost = 335544648;           // conn_lost: "Connection lost to pipe server"
inline constexpr int SingSelectErr = 335544652;      // sing_select_err: "multiple rows in singleton select"
inline constexpr int PswAttach = 335544653;          // psw_attach: "cannot attach to password database"
inline constexpr int UniqueKeyViolation = 335544665; // unique_key_violation: "violation of PRIMARY or UNIQUE KEY ..."
inline constexpr int NetworkError = 335544721;       // network_error: "Unable to complete network request to host"
inline constexpr int NetConnectErr = 335544722;      // net_connect_err: "Failed to establish a connection"
inline constexpr int NetReadErr = 335544726;         // net_read_err: "Error reading data from the connection"
inline constexpr int NetWriteErr = 335544727;        // net_write_err: "Error writing data to the connection"
inline constexpr int IoOpenErr = 335544734;          // io_open_err: "Error while trying to open file"
inline constexpr int IoWriteErr = 335544737;         // io_write_err: "Error while trying to write to file"
inline constexpr int LostDbConnection = 335544741;   // lost_db_connection: "Connection lost to database"
inline constexpr int DateRangeExceeded = 335544810;  // date_range_exceeded: "value exceeds the range for valid dates"
inline constexpr int ForeignKeyTargetMissing = 335544838;     // foreign_key_target_doesnt_exist
inline constexpr int ForeignKeyReferencesPresent = 335544839; // foreign_key_references_present
inline constexpr int StackTrace = 335544842;                  // stack_trace: "At procedure ..." / "At trigger ..."
inline constexpr int AttShutdown = 335544856;                 // att_shutdown: "connection shutdown"
inline constexpr int ConcurrentTransaction = 335544878;       // concurrent_transaction
inline constexpr int StringTruncation = 335544914;            // string_truncation: "string right truncation"
inline constexpr int NumericOutOfRange = 335544916;           // numeric_out_of_range: "numeric value is out of range"
inline constexpr int NetServerShutdown = 335544971;           // net_server_shutdown: "Firebird server is shutting down"
inline constexpr int TruncLimits = 335545033;                 // trunc_limits: "expected length ..., actual ..."
} // namespace FbStatus

// What kind of failure an engine error is, read from its whole status vector (FbError::kind()).
// When a vector fits more than one kind, the first in this order wins: a lost connection makes
// the rest of the vector moot, and a lock conflict or a value too long may come with codes of
// their own in front ("Dynamic SQL Error"...).
enum class FbErrorKind {
    // The attachment is gone or cannot be made: the network failed or the connection broke
    // (server killed or restarted, network cut, no answer in time), the server ended the
    // connection or shut the database down. Any code of the vector counts: the network codes
    // often follow another one.
    ConnectionLost,
    // Another transaction holds the row or object: a row changed by an uncommitted transaction
    // (deadlock followed by update conflict), an object in use (lock conflict), a lock wait that
    // timed out.
    LockConflict,
    // A text value longer than its column or parameter (string truncation, anywhere in the vector).
    ValueTooLong,
    // A foreign key whose target row does not exist: an insert or update refers to a missing
    // parent.
    MissingParent,
    // A foreign key that still has rows referring to the row: a delete or key change of a
    // parent in use.
    UsedChild,
    // A column that takes no NULL was left empty (validation error with the NULL value).
    Required,
    // Anything else, the wrapper's own errors (code 0) included.
    Other,
};
