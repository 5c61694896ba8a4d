/*
 * Runs an SQL script one statement after another on a connection of its own, inside a write
 * transaction that is committed by hand. execScriptText splits the text, and runStatement offers
 * each piece to runSpecial, which carries out script commands such as COMMIT or CONNECT; the rest
 * goes to the engine through FbStatement. Errors are counted and passed to the error callback. At
 * the end the open work is committed, or rolled back when an error stopped the run. The connection
 * parameters last used serve as defaults for later CREATE DATABASE and CONNECT statements.
 */
#include "ScriptRunner.h"

#include "FbError.h"
#include "FbStatement.h"
#include "FbTransaction.h"
#include "ScriptSplitter.h"

#include <QRegularExpression>

namespace
{

// The text of a '...' literal without its quotes, '' turned into '.
QString unquote(const QString &literal)
{
    QString s = literal;
    // 'O''Neil' gives O'Neil; a word without quotes keeps its full length, and so does a lone
    // quote character.
    if (s.size() >= 2 && (s.startsWith(QLatin1Char('\'')) || s.startsWith(QLatin1Char('"'))))
        s = s.mid(1, s.size() - 2);
    return s.replace(QLatin1String("''"), QLatin1String("'"));
}

QRegularExpression rx(const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption |
                                                                QRegularExpression::DotMatchesEverythingOption);
}

// Reads the options of CREATE DATABASE / CONNECT into the parameters.
void readOptions(const QString &rest, FbConnectParams &p, int *pageSize, QString *charset)
{
    // The quoted forms come before \S+ in the pattern, so a value with spaces, such as 'A B', is
    // captured whole.
    static const QRegularExpression user = rx("\\bUSER\\s+('(?:[^']|'')*'|\"[^\"]*\"|\\S+)");
    static const QRegularExpression password = rx("\\bPASSWORD\\s+('(?:[^']|'')*'|\"[^\"]*\"|\\S+)");
    static const QRegularExpression role = rx("\\bROLE\\s+('(?:[^']|'')*'|\"[^\"]*\"|\\S+)");
    static const QRegularExpression page = rx("\\bPAGE_SIZE\\s*=?\\s*(\\d+)");
    static const QRegularExpression cs = rx("\\bDEFAULT\\s+CHARACTER\\s+SET\\s+(\\w+)");
    // An option missing from the text leaves its field in p as it was, so the caller's defaults
    // survive.
    if (auto m = user.match(rest); m.hasMatch())
        p.user = unquote(m.captured(1));
    if (auto m = password.match(rest); m.hasMatch())
        p.password = unquote(m.captured(1));
    if (auto m = role.match(rest); m.hasMatch())
        p.role = unquote(m.captured(1));
    if (pageSize) {
        if (auto m = page.match(rest); m.hasMatch())
            *pageSize = m.captured(1).toInt();
    }
    if (charset) {
        if (auto m = cs.match(rest); m.hasMatch())
            *charset = m.captured(1).toUpper();
    }
}

} // namespace

struct ScriptRunner::Private {
    FbConnection db;
    std::unique_ptr<FbTransaction> tr;
    Callbacks cb;
    bool stopOnError = true;
    int errors = 0;
    FbConnectParams params; // what the last connect used, as defaults for CREATE DATABASE

    void log(const QString &text)
    {
        if (cb.log)
            cb.log(text);
    }
};

ScriptRunner::ScriptRunner() : d(std::make_unique<Private>())
{
    // autoCommit stays off on this transaction, so changes wait for a COMMIT, a DDL statement or
    // the end of the script.
    d->tr = std::make_unique<FbTransaction>(d->db, FbTransaction::Write);
}

ScriptRunner::~ScriptRunner()
{
    // The transaction must go before the connection closes, because its rollback needs the open
    // attachment.
    d->tr.reset(); // rolls back what is not committed
    d->db.close();
}

void ScriptRunner::setCallbacks(const Callbacks &callbacks)
{
    d->cb = callbacks;
}
void ScriptRunner::setStopOnError(bool stop)
{
    d->stopOnError = stop;
}
bool ScriptRunner::stopOnError() const
{
    return d->stopOnError;
}
int ScriptRunner::errorCount() const
{
    return d->errors;
}
FbConnection &ScriptRunner::connection()
{
    return d->db;
}

void ScriptRunner::disconnect()
{
    if (d->tr->isActive()) {
        try {
            d->tr->rollback();
        } catch (const FbError &) {
        }
    }
    d->db.close();
}

bool ScriptRunner::connect(const FbConnectParams &params)
{
    // Kept even if the open below fails, so a script can still create the database with this user
    // and password.
    d->params = params;
    try {
        d->db.open(params);
        return true;
    } catch (const FbError &e) {
        d->log(e.text());
        return false;
    }
}

bool ScriptRunner::connect(const QString &connectString)
{
    return connect(parseConnectString(connectString));
}

FbConnectParams ScriptRunner::parseConnectString(const QString &connectString)
{
    FbConnectParams p;
    // key = value pairs separated by ';', a value may be in double quotes (and hold ';').
    static const QRegularExpression pair(QStringLiteral("\\s*(\\w+)\\s*=\\s*(\"[^\"]*\"|[^;]*)\\s*(;|$)"));
    auto it = pair.globalMatch(connectString);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString key = m.captured(1).toLower();
        QString value = m.captured(2).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // Unknown keys are skipped, and when a key is repeated the last value wins.
        if (key == QLatin1String("db_name"))
            p.database = value;
        else if (key == QLatin1String("user_name"))
            p.user = value;
        else if (key == QLatin1String("password"))
            p.password = value;
        else if (key == QLatin1String("lc_ctype"))
            p.charset = value.toUpper();
        else if (key == QLatin1String("role_name"))
            p.role = value;
    }
    // Worked out after the loop, since db_name may stand anywhere in the string.
    p.embedded = !FbConnectParams::isRemoteName(p.database);
    return p;
}

void ScriptRunner::commit()
{
    if (d->tr->isActive())
        d->tr->commit();
}

bool ScriptRunner::execScriptText(const QString &script)
{
    // The count covers one run, not the life of the runner.
    d->errors = 0;
    const QList<ScriptStatement> statements = ScriptSplitter::split(script);
    int done = 0;
    bool stopped = false;
    for (const ScriptStatement &s : statements) {
        // With stopOnError off, a failed statement still counts as done, so progress reaches the
        // total. With it on, a failure in the third of ten leaves the last report at 2 of 10.
        if (!runStatement(s.text) && d->stopOnError) {
            stopped = true;
            break;
        }
        ++done;
        if (d->cb.progress)
            d->cb.progress(done, int(statements.size()));
    }
    try {
        // This undoes only the work since the last commit; what an earlier COMMIT or DDL statement
        // made permanent stays.
        if (stopped)
            d->tr->rollback();
        else
            commit();
    } catch (const FbError &e) {
        ++d->errors;
        if (d->cb.error)
            d->cb.error(QStringLiteral("COMMIT"), e);
    }
    return d->errors == 0;
}

bool ScriptRunner::runStatement(const QString &text)
{
    if (d->cb.beforeStatement)
        d->cb.beforeStatement(text);
    try {
        bool handled = false;
        runSpecial(text, handled);
        if (!handled) {
            if (!d->db.isOpen())
                throw FbError(QStringLiteral("No database connection"));
            FbStatement st(d->db);
            st.setTransaction(d->tr.get());
            // NoParams keeps the :variables of procedure and trigger bodies from being taken for
            // parameters.
            st.prepare(text, FbStatement::NoParams);
            st.execute();
            // The rows are thrown away, but fetching to the end makes a selectable procedure do
            // all its work, brings out errors raised while fetching, and closes the cursor.
            while (st.next()) {
            }
            // Later statements can then use the new object. Data changes made before the DDL are
            // committed with it, so a following ROLLBACK no longer reaches them.
            if (st.kind() == FbStatement::Ddl)
                commit();
        }
    } catch (const FbError &e) {
        ++d->errors;
        if (d->cb.error)
            d->cb.error(text, e);
        return false;
    }
    if (d->cb.afterStatement)
        d->cb.afterStatement(text);
    return true;
}

// Statements of the script language that are not SQL for the engine.
void ScriptRunner::runSpecial(const QString &text, bool &handled)
{
    // Both ends are anchored, so a longer form such as COMMIT RETAIN does not match and goes to
    // the engine.
    static const QRegularExpression commitRx = rx("^COMMIT(\\s+WORK)?$");
    static const QRegularExpression rollbackRx = rx("^ROLLBACK(\\s+WORK)?$");
    static const QRegularExpression reconnectRx = rx("^RECONNECT$");
    // Group 2 is the quoted database name and group 3 the options, which may run over several
    // lines because the dot also matches line breaks. In connectRx these are groups 1 and 2.
    static const QRegularExpression createRx = rx("^CREATE\\s+(DATABASE|SCHEMA)\\s+('(?:[^']|'')*'|\"[^\"]*\")(.*)$");
    static const QRegularExpression connectRx = rx("^CONNECT\\s+('(?:[^']|'')*'|\"[^\"]*\")(.*)$");
    static const QRegularExpression ignoredSetRx =
        rx("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|AUTO|ECHO|BAIL|LIST|COUNT|STATS|PLAN|PLANONLY|HEADING|"
           "WARNINGS|WNG|BLOBDISPLAY|BLOB|TIME|ROWCOUNT|WIDTH|EXPLAIN|TERM|SQLDA_DISPLAY|MAXROWS|"
           "PER_TABLE_STATS|KEEP_TRAN_PARAMS|TRANSACTION)\\b");

    // Only the last branch clears this. A command that fails throws instead, and runStatement
    // counts the error.
    handled = true;
    if (commitRx.match(text).hasMatch()) {
        commit();
    } else if (rollbackRx.match(text).hasMatch()) {
        d->tr->rollback();
    } else if (reconnectRx.match(text).hasMatch()) {
        // Closing a connection rolls back its open transactions, so pending changes are committed
        // first.
        commit();
        d->db.reconnect();
    } else if (auto m = createRx.match(text); m.hasMatch()) {
        // The live connection's parameters are the defaults; without one, those of the last
        // connect are used.
        FbConnectParams p = d->db.isOpen() ? d->db.params() : d->params;
        p.database = unquote(m.captured(2));
        // The copied flag belongs to the previous database, so it is worked out again from the new
        // name.
        p.embedded = !FbConnectParams::isRemoteName(p.database);
        int pageSize = 0;
        QString charset;
        // For CREATE DATABASE 'x.fdb' USER 'A' PAGE_SIZE 8192, the user becomes A and pageSize
        // 8192, while the password stays the default and charset stays empty.
        readOptions(m.captured(3), p, &pageSize, &charset);
        commit();
        d->db.create(p, pageSize, charset);
        // Reached only when create() did not throw, so a failed CREATE leaves the earlier defaults
        // in place.
        d->params = p;
        d->log(QStringLiteral("Created %1").arg(p.database));
    } else if (auto cm = connectRx.match(text); cm.hasMatch()) {
        FbConnectParams p = d->db.isOpen() ? d->db.params() : d->params;
        p.database = unquote(cm.captured(1));
        p.embedded = !FbConnectParams::isRemoteName(p.database);
        // The null pointers skip page size and character set, which this branch does not use.
        readOptions(cm.captured(2), p, nullptr, nullptr);
        commit();
        d->db.open(p);
        d->params = p;
    } else if (ignoredSetRx.match(text).hasMatch()) {
        // isql settings: nothing to do here.
    } else {
        handled = false;
    }
}
