/*
 * Turns a failed Firebird status into an FbError and carries the news of a broken connection to
 * the FbConnection it belongs to. errorFromStatus marks the scope running on the current thread
 * before its caller throws; the scope's destructor then reports the mark while the stack unwinds.
 * Scopes form a chain through a thread-local pointer, so they must end in the reverse order of
 * their creation.
 */
#include "FbInternal.h"

#include "FbText.h"

#include <QByteArray>

namespace fbinternal
{

FbError errorFromStatus(Firebird::IStatus *status)
{
    // The vector is a run of clusters: a tag with one value, or for isc_arg_cstring a tag, a
    // length and a pointer. {gds, code, string, pointer, end} moves i through 0, 2 and 4; a wrong
    // step would read a value as a tag.
    const intptr_t *v = status->getErrors();
    QList<int> codes;
    QStringList args;
    for (int i = 0; v[i] != isc_arg_end;) {
        const intptr_t kind = v[i];
        switch (kind) {
        case isc_arg_gds:
            codes << int(v[i + 1]);
            i += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state: {
            const char *s = reinterpret_cast<const char *>(v[i + 1]);
            // The SQLSTATE is not a message argument; it is fetched separately below.
            if (kind != isc_arg_sql_state)
                args << FbText::decodeMessage(s, s ? qsizetype(strlen(s)) : 0);
            i += 2;
            break;
        }
        case isc_arg_cstring:
            args << FbText::decodeMessage(reinterpret_cast<const char *>(v[i + 2]), qsizetype(v[i + 1]));
            i += 3;
            break;
        case isc_arg_number:
            args << QString::number(qint64(v[i + 1]));
            i += 2;
            break;
        default: // operating system codes (isc_arg_unix...): kept out of the argument list
            i += 2;
            break;
        }
    }

    // The client library's own interpretation, one message per line.
    Firebird::IUtil *util = FbClient::master()->getUtilInterface();
    QByteArray buffer(4096, Qt::Uninitialized);
    unsigned length = util->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    // A result that fills the buffer may be cut, so it is fetched again into one four times as
    // large: 4096, 16384 and so on up to 1048576 bytes, where the loop stops.
    while (length >= unsigned(buffer.size()) - 1 && buffer.size() < (1 << 20)) {
        buffer.resize(buffer.size() * 4);
        length = util->formatStatus(buffer.data(), unsigned(buffer.size()), status);
    }
    QString text = FbText::decodeMessage(buffer.constData(), qsizetype(qstrnlen(buffer.constData(), length)));
    // Messages after the first come with a leading "-" in the library's text; one per line.
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.startsWith(QLatin1Char('-')))
            line.remove(0, 1);
    }
    text = lines.join(QLatin1Char('\n'));

    int sqlCode = 0;
    if (auto fn = FbClient::sqlCodeFunction())
        sqlCode = int(fn(v));
    QString sqlState;
    if (auto fn = FbClient::sqlStateFunction()) {
        char state[8] = {};
        fn(state, v);
        sqlState = QString::fromLatin1(state);
    }
    FbError error(codes, args, text, sqlCode, sqlState);
    // Must happen before the caller throws: unwinding destroys the scope, which reads the mark.
    CallScope::noteError(error);
    return error;
}

namespace
{
thread_local CallScope *currentCall = nullptr;
}

CallScope::CallScope(FbConnection *db) : m_db(db), m_outer(currentCall)
{
    currentCall = this;
    if (m_db)
        m_db->beginCall();
}

CallScope::~CallScope()
{
    currentCall = m_outer;
    if (!m_db)
        return;
    m_db->endCall();
    // Only the direct outer scope is compared. If it serves another connection, this scope reports
    // for itself.
    if (m_outer && m_outer->m_db == m_db) {
        // The outer call of the same connection decides once it ends.
        m_outer->m_lost = m_outer->m_lost || m_lost;
        return;
    }
    m_db->callEnded(m_lost);
}

void CallScope::noteError(const FbError &e)
{
    // The innermost scope takes the mark. An error raised outside any scope is still returned but
    // drops no connection.
    if (currentCall && e.isConnectionLost())
        currentCall->m_lost = true;
}

} // namespace fbinternal
