/*
 * Pins the named status codes to the client library's own numbers at compile time and sorts a
 * caught error into a kind. The classifying methods are pure reads of what the constructors
 * stored: the code list in status vector order and the interpreted text. Some tests look at the
 * first code, others search the whole list, and a few need wording from the text because the codes
 * alone do not tell the cases apart. The order of the tests in kind() is therefore part of its
 * result.
 */
#include "FbError.h"

#include <ibase.h>

// The names of FbStatusCodes.h are the engine's: the numbers must be the engine's too.
static_assert(FbStatus::ArithExcept == isc_arith_except);
static_assert(FbStatus::BadDbFormat == isc_bad_db_format);
static_assert(FbStatus::BugCheck == isc_bug_check);
static_assert(FbStatus::DbCorrupt == isc_db_corrupt);
static_assert(FbStatus::Deadlock == isc_deadlock);
static_assert(FbStatus::InvalidBlr == isc_invalid_blr);
static_assert(FbStatus::IoError == isc_io_error);
static_assert(FbStatus::LockConflict == isc_lock_conflict);
static_assert(FbStatus::NotValid == isc_not_valid);
static_assert(FbStatus::NoDup == isc_no_dup);
static_assert(FbStatus::NoPriv == isc_no_priv);
static_assert(FbStatus::Unavailable == isc_unavailable);
static_assert(FbStatus::Random == isc_random);
static_assert(FbStatus::ConnectReject == isc_connect_reject);
static_assert(FbStatus::SqlErr == isc_sqlerr);
static_assert(FbStatus::UpdateConflict == isc_update_conflict);
static_assert(FbStatus::ForeignKey == isc_foreign_key);
static_assert(FbStatus::Login == isc_login);
static_assert(FbStatus::LockTimeout == isc_lock_timeout);
static_assert(FbStatus::Except == isc_except);
static_assert(FbStatus::Shutdown == isc_shutdown);
static_assert(FbStatus::CheckConstraint == isc_check_constraint);
static_assert(FbStatus::DsqlError == isc_dsql_error);
static_assert(FbStatus::ConnLost == isc_conn_lost);
static_assert(FbStatus::SingSelectErr == isc_sing_select_err);
static_assert(FbStatus::PswAttach == isc_psw_attach);
static_assert(FbStatus::UniqueKeyViolation == isc_unique_key_violation);
static_assert(FbStatus::NetworkError == isc_network_error);
static_assert(FbStatus::NetConnectErr == isc_net_connect_err);
static_assert(FbStatus::NetReadErr == isc_net_read_err);
static_assert(FbStatus::NetWriteErr == isc_net_write_err);
static_assert(FbStatus::IoOpenErr == isc_io_open_err);
static_assert(FbStatus::IoWriteErr == isc_io_write_err);
static_assert(FbStatus::LostDbConnection == isc_lost_db_connection);
static_assert(FbStatus::DateRangeExceeded == isc_date_range_exceeded);
static_assert(FbStatus::ForeignKeyTargetMissing == isc_foreign_key_target_doesnt_exist);
static_assert(FbStatus::ForeignKeyReferencesPresent == isc_foreign_key_references_present);
static_assert(FbStatus::StackTrace == isc_stack_trace);
static_assert(FbStatus::AttShutdown == isc_att_shutdown);
static_assert(FbStatus::ConcurrentTransaction == isc_concurrent_transaction);
static_assert(FbStatus::StringTruncation == isc_string_truncation);
static_assert(FbStatus::NumericOutOfRange == isc_numeric_out_of_range);
static_assert(FbStatus::NetServerShutdown == isc_net_server_shutdown);
static_assert(FbStatus::TruncLimits == isc_trunc_limits);

// Leaves the code list empty, so code() is 0 and kind() falls through every test to Other. The
// UTF-8 copy in m_what lets the noexcept what() hand out a pointer without converting anything;
// the pointer lives as long as the exception.
FbError::FbError(const QString &text) : m_text(text), m_what(text.toStdString()) {}

FbError::FbError(const QList<int> &codes, const QStringList &arguments, const QString &text, int sqlCode,
                 const QString &sqlState)
    : m_codes(codes), m_arguments(arguments), m_text(text), m_sqlCode(sqlCode), m_sqlState(sqlState),
      m_what(text.toStdString())
{
}

// The first matching test wins. Moving one changes the result for vectors that carry several
// codes.
FbErrorKind FbError::kind() const
{
    // The network failed or the connection broke, the server gave no answer in time
    // (connection rejected), ended the connection, or the database was shut down.
    static constexpr int kLost[] = {FbStatus::NetworkError,     FbStatus::NetConnectErr, FbStatus::ConnectReject,
                                    FbStatus::NetReadErr,       FbStatus::NetWriteErr,   FbStatus::LostDbConnection,
                                    FbStatus::ConnLost,         FbStatus::AttShutdown,   FbStatus::Shutdown,
                                    FbStatus::NetServerShutdown};
    // Searched in the whole vector and before anything else: a list holding both LockConflict and
    // NetReadErr is ConnectionLost. CallScope::noteError relies on this answer to have the
    // attachment dropped.
    for (int lost : kLost) {
        if (hasCode(lost))
            return FbErrorKind::ConnectionLost;
    }
    // Deadlock counts only together with UpdateConflict: {Deadlock, UpdateConflict} is a lock
    // conflict, while {Deadlock} alone runs on and ends as Other.
    if (code() == FbStatus::LockConflict || (code() == FbStatus::Deadlock && hasCode(FbStatus::UpdateConflict)) ||
        code() == FbStatus::LockTimeout)
        return FbErrorKind::LockConflict;
    // From a parameter the truncation follows "Dynamic SQL Error" and "arithmetic exception".
    if (hasCode(FbStatus::StringTruncation))
        return FbErrorKind::ValueTooLong;
    // UsedChild is also the answer when neither detail code is present, since only the missing
    // target is tested.
    if (code() == FbStatus::ForeignKey)
        return hasCode(FbStatus::ForeignKeyTargetMissing) ? FbErrorKind::MissingParent : FbErrorKind::UsedChild;
    // The engine shows a NULL value of a validation error as "*** null ***".
    if (code() == FbStatus::NotValid && m_text.contains(QLatin1String("*** null ***")))
        return FbErrorKind::Required;
    // Reached as well by a NotValid error whose text lacks the null marker, such as a failed check
    // on a real value.
    return FbErrorKind::Other;
}

bool FbError::isHeldByAnotherProcess() const
{
    // IoError covers many file failures, so the text must also name the lock. The quotation marks
    // belong to the searched text: an I/O error that merely mentions lock without them does not
    // match.
    return code() == FbStatus::IoError &&
           (text().contains(QLatin1String("\"flock\"")) || text().contains(QLatin1String("\"lock\"")) ||
            text().contains(QLatin1String("another engine instance")));
}

bool FbError::isNotADatabase() const
{
    // The size message is accepted whatever the first code is; the format error is recognised by
    // its code alone.
    return code() == FbStatus::BadDbFormat || text().contains(QLatin1String("File size is less than expected"));
}
