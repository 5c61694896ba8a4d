/*
 * Asks a web endpoint for the latest version date and stores it in the s_offic record.
 * StartVersionCheck creates a VersionCheckThread, whose run() calls RunVersionCheck with the
 * thread's own copies of the connection parameters and options. That function reads the record,
 * decides whether a request is due, fetches and parses the answer and writes the result, returning
 * early with an outcome when a step fails. The database is attached twice, briefly, so that
 * neither the attachment nor its lock is held during the network wait. Interruption travels
 * through a callback, asked before and during the request.
 */
#include "service/VersionCheck.h"

#include "app/AppData.h"
#include "app/WebAddresses.h"
#include "service/ConnectionPause.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QVariantMap>

#include <memory>

// Only the query is set; scheme, host and path stay those of the endpoint. VER 5 March 2024 and
// DINS 10 January 2024 09:30:07.123 give "v=20240305&d=20240110093007123".
QUrl VersionRequestUrl(const QUrl &endpoint, const QDate &ver, const QDateTime &dins)
{
    QUrl url = endpoint;
    url.setQuery(QStringLiteral("v=") + ver.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("&d=") +
                 dins.toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    return url;
}

bool ParseVersionAnswer(const QByteArray &answer, const QString &programId, QDate &latest)
{
    const QList<QByteArray> lines = answer.split('\n');
    // A line past the end reads as empty, so a one-line answer fails on its date instead of
    // indexing out of range; trimmed() also drops the CR of a CR LF ending.
    const auto line = [&lines](int i) { return i < lines.size() ? lines[i].trimmed() : QByteArray(); };
    if (QString::fromLatin1(line(0)).toLower() != programId.toLower())
        return false;
    const QDate date = QDate::fromString(QString::fromLatin1(line(1)), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        return false;
    // Assigned only after both checks, so a refused answer leaves the caller's date untouched.
    latest = date;
    return true;
}

// Turns the asynchronous reply into a blocking call with a local event loop that ends on finished.
// The limits below stop the request by aborting the reply, which emits finished as well. On false,
// `answer` may still hold part of the body.
bool FetchVersionAnswer(const QUrl &url, int timeoutMs, qint64 maxBytes, QByteArray &answer,
                        const std::function<bool()> &interrupted)
{
    answer.clear();
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;

    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setMaximumRedirectsAllowed(5);
    // Declared after `nam`, so the reply is deleted first; the manager is its parent and would
    // otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> reply(nam.get(request));
    // One byte above the limit tells a body of exactly maxBytes from a longer one: with 16384, up
    // to 16385 bytes are read, and the last of them sets tooLong.
    reply->setReadBufferSize(maxBytes + 1);

    QEventLoop loop;
    bool tooLong = false;
    const auto take = [&] {
        answer += reply->read(maxBytes + 1 - answer.size());
        if (answer.size() > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    };
    // A declared length above the limit ends the request before the body is collected; without
    // that header the count in `take` decides.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QIODevice::readyRead, &loop, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // The transfer time-out starts again with every byte; the whole request has its limit too.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline.start(timeoutMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, reply.get(), [&] {
        if (interrupted && interrupted())
            reply->abort();
    });
    poll.start(100);

    // A reply that has already finished will not signal again, and the loop would wait for ever.
    if (!reply->isFinished())
        loop.exec();
    // Collects bytes still buffered at the end; this can itself find the answer too long, so
    // tooLong is tested once more below.
    if (!tooLong && reply->error() == QNetworkReply::NoError)
        take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return !tooLong && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

namespace
{

// Opens the database for a moment; the lock keeps a backup or restore from copying the file
// meanwhile (and this check from opening a file being replaced).
struct ShortAttachment {
    // Members are built in this order and destroyed in reverse: the mutex is taken before the file
    // is opened and released after the connection is gone, also when open() throws.
    QMutexLocker<QMutex> lock{&DatabaseFileMutex()};
    FbConnection db;
    explicit ShortAttachment(const FbConnectParams &params) { db.open(params); }
};

} // namespace

VersionCheckOutcome RunVersionCheck(const FbConnectParams &params, const VersionCheckOptions &options,
                                    const std::function<bool()> &interrupted)
{
    QDate ver;
    QDateTime dins;
    QString uaut;
    QDate daut;
    try {
        ShortAttachment a(params);
        const QVariantMap row = a.db.queryRow(QStringLiteral("select VER, DINS, UAUT, DAUT, UVER from s_offic"));
        if (row.isEmpty())
            return VersionCheckOutcome::DatabaseFailed;
        ver = row.value(QStringLiteral("VER")).toDate();
        dins = row.value(QStringLiteral("DINS")).toDateTime();
        uaut = row.value(QStringLiteral("UAUT")).toString();
        daut = row.value(QStringLiteral("DAUT")).toDate();
        // This comes before the tests of mode and date, so a disabled check sets DINS too. If the
        // update fails, this run still sends the moment chosen here.
        if (!dins.isValid()) {
            // The installation's identifier: the moment of its first check, set once.
            dins = options.now;
            try {
                a.db.execute(QStringLiteral("update s_offic set DINS = :DINS"), {{QStringLiteral("DINS"), dins}});
            } catch (const std::exception &) {
                // Another time, then.
            }
        }
    } catch (const std::exception &) {
        return VersionCheckOutcome::DatabaseFailed;
    }

    if (uaut != QLatin1String("w"))
        return VersionCheckOutcome::Disabled;
    const QDate today = options.now.date();
    // With DAUT 1 March nothing is due up to 7 March; on 8 March the request is made.
    if (!daut.isValid() || !ver.isValid() || today <= daut.addDays(6))
        return VersionCheckOutcome::NotDue;
    if (interrupted && interrupted())
        return VersionCheckOutcome::Interrupted;

    QByteArray answer;
    // False does not say why, so the callback is asked again to tell an ending program from a
    // failed request.
    if (!FetchVersionAnswer(VersionRequestUrl(options.endpoint, ver, dins), options.timeoutMs, options.maxAnswerBytes,
                            answer, interrupted))
        return interrupted && interrupted() ? VersionCheckOutcome::Interrupted : VersionCheckOutcome::NoAnswer;
    QDate latest;
    if (!ParseVersionAnswer(answer, options.programId, latest))
        return VersionCheckOutcome::WrongAnswer;

    try {
        ShortAttachment a(params);
        a.db.execute(QStringLiteral("update s_offic set DAUT = :DAUT, UVER = :UVER"),
                     {{QStringLiteral("DAUT"), today}, {QStringLiteral("UVER"), latest}});
    } catch (const std::exception &) {
        return VersionCheckOutcome::DatabaseFailed;
    }
    return VersionCheckOutcome::Updated;
}

VersionCheckThread::VersionCheckThread(const FbConnectParams &params, const VersionCheckOptions &options,
                                       QObject *parent)
    : QThread(parent), m_params(params), m_options(options)
{
    setObjectName(QStringLiteral("TVerCheckThread"));
}

// A QThread must not be destroyed while it runs, and run() uses members of this class, so the wait
// belongs in this destructor. During a request the 100 ms poll in FetchVersionAnswer notices the
// interruption.
VersionCheckThread::~VersionCheckThread()
{
    requestInterruption();
    wait();
}

VersionCheckThread *VersionCheckThread::Start(const FbConnectParams &params, const VersionCheckOptions &options,
                                              QObject *owner)
{
    auto *thread = new VersionCheckThread(params, options, owner);
    // The deletion runs in the event loop of the thread that created the object. The returned
    // pointer therefore dangles some time after the check ends; a caller that keeps it needs a
    // QPointer.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowestPriority);
    return thread;
}

VersionCheckThread *StartVersionCheck(AppData &app, QObject *owner)
{
    VersionCheckOptions options;
    options.endpoint = QUrl(WebAddresses::current().versionUrl);
    return VersionCheckThread::Start(app.db().params(), options, owner);
}

void VersionCheckThread::run()
{
    m_outcome = RunVersionCheck(m_params, m_options, [this] { return isInterruptionRequested(); });
}

QString LastVersionText(FbConnection &db)
{
    const QDate uver = db.queryValue(QStringLiteral("select UVER from s_offic")).toDate();
    return uver.isValid() ? uver.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("    .   .    ");
}
