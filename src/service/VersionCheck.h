#pragma once

// The weekly version check: at most once a week (the seventh day after the last successful check
// or later) the program asks the maker's version endpoint which version is the latest, and keeps
// the answer in the organisation record (DAUT, UVER). It runs on a thread of its own at the
// lowest priority, on an attachment of its own, and never keeps the user waiting: anything that
// goes wrong (no network, a server error, a wrong or too long answer, a time-out) ends it
// silently with DAUT unchanged, so the next start tries again.
//
// The request is a GET of the endpoint with the query "v=" + VER as yyyymmdd + "&d=" + DINS as
// yyyymmddhhnnsszzz (the installation's identifier, set once at its first check) and nothing
// else; the answer is two text lines, the program id and the latest version date "dd.mm.yyyy".
// Only the mode UAUT = "w" (exactly) enables the request.

#include "fbapi/FbConnection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <functional>

class AppData;

struct VersionCheckOptions {
    QUrl endpoint;                                // the version endpoint (a setting)
    int timeoutMs = 20000;                        // the whole request, connecting included
    qint64 maxAnswerBytes = 16 * 1024;            // a longer answer is no answer
    QDateTime now = QDateTime::currentDateTime(); // the moment of the check
    QString programId = QStringLiteral("radur");
};

enum class VersionCheckOutcome {
    Updated,        // DAUT and UVER written
    Disabled,       // UAUT is not "w": no request
    NotDue,         // checked within the last six days, or DAUT or VER empty: no request
    NoAnswer,       // the request failed, timed out or the answer was too long
    WrongAnswer,    // another program id, a missing or unreadable date
    DatabaseFailed, // the database could not be read or written
    Interrupted     // the program is ending
};

// The request: the endpoint with the query v=...&d=... (an existing query is replaced).
QUrl VersionRequestUrl(const QUrl &endpoint, const QDate &ver, const QDateTime &dins);

// True with the date when the answer's first line is `programId` (without regard to case) and
// its second a date "dd.mm.yyyy". Lines end in LF or CR LF; further lines are ignored.
bool ParseVersionAnswer(const QByteArray &answer, const QString &programId, QDate &latest);

// GETs `url`; true with the body when a successful (2xx) answer of at most maxBytes arrived
// within timeoutMs. `interrupted` is asked now and then and ends the request when it says so.
bool FetchVersionAnswer(const QUrl &url, int timeoutMs, qint64 maxBytes, QByteArray &answer,
                        const std::function<bool()> &interrupted = {});

// The whole check on an attachment of its own to the database of `params`.
VersionCheckOutcome RunVersionCheck(const FbConnectParams &params, const VersionCheckOptions &options,
                                    const std::function<bool()> &interrupted = {});

// The thread the main window starts once the database has been accepted. It is not waited for;
// destroying it (with its owner, when the program ends) interrupts the request and waits for
// the few moments the thread then needs.
class VersionCheckThread : public QThread
{
    Q_OBJECT
public:
    VersionCheckThread(const FbConnectParams &params, const VersionCheckOptions &options, QObject *parent = nullptr);
    ~VersionCheckThread() override;

    VersionCheckOutcome Outcome() const { return m_outcome.load(); }

    // Creates the thread owned by `owner`, started at the lowest priority; it deletes itself
    // when done.
    static VersionCheckThread *Start(const FbConnectParams &params, const VersionCheckOptions &options, QObject *owner);

protected:
    void run() override;

private:
    FbConnectParams m_params;
    VersionCheckOptions m_options;
    std::atomic<VersionCheckOutcome> m_outcome{VersionCheckOutcome::Interrupted};
};

// Starts the check (VersionCheckThread::Start) on the database `app` is connected to, against the
// version endpoint of the program's web addresses; the thread is owned by `owner`.
VersionCheckThread *StartVersionCheck(AppData &app, QObject *owner);

// The latest version known to the database (UVER) as "dd.mm.yyyy", or "    .   .    " when it is
// empty; for the about box.
QString LastVersionText(FbConnection &db);
