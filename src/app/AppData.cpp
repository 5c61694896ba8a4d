/*
 * Keeps the program's one Firebird connection: it opens the database named in the settings,
 * accepts it only after checking the marks inside it, and turns errors into texts for the user and
 * entries in the log. ConnectDb reads the ini and passes it to OpenDatabase; from then on the
 * connection's state handler moves the flags when the connection breaks or comes back, without
 * repeating those checks. The flag m_lossAnnounced, shared by the handler, announceLoss,
 * RefusalMessage and HandleException, keeps one break from being told again and again. The report
 * engine takes its functions from process-wide hooks when an object is constructed.
 */
#include "app/AppData.h"

#include "app/DbErrorText.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatusCodes.h"
#include "report/ReportEngine.h"

#include <QDate>
#include <QFileInfo>
#include <QTimer>

namespace
{
AppData::ReportHooks &reportHooks()
{
    // Built on first use and shared by every AppData of the process.
    static AppData::ReportHooks hooks;
    return hooks;
}
} // namespace

// Must stay lower case: OpenDatabase lower-cases the mark it reads from the database before
// comparing.
const QString AppData::ProgramId = QStringLiteral("radur");
// Compared as text with a date formatted dd.MM.yyyy, so the leading zeros count.
const QString AppData::VersionDate = QStringLiteral("05.10.2015");
const QString AppData::NotUpdatedMessage =
    QStringLiteral("База данных не обновлена для этой версии программы (обновите ее программой установки)");
const QString AppData::DefaultDbPassword = QStringLiteral("quorrelix");
const QString AppData::ConnectionLostMessage =
    QStringLiteral("Соединение с сервером базы данных потеряно. Последнее действие не выполнено; "
                   "при следующем действии программа подключится к базе данных заново.");

AppData::AppData(const QString &programDir, QObject *parent)
    : QObject(parent), m_config(programDir, ProgramId), m_db(std::make_unique<FbConnection>())
{
    // A variable that is set but empty counts as not set.
    const QByteArray env = qgetenv("RADUR_DB_PASSWORD");
    m_password = env.isEmpty() ? DefaultDbPassword : QString::fromLocal8Bit(env);
    m_log.setBaseDir(m_config.programDir());
    m_log.setFileName(ProgramId + QStringLiteral(".err"));
    m_db->setReconnectOnUse(true);
    m_db->setStateHandler([this] { connectionStateChanged(); });
    m_report = std::make_unique<report::Engine>();
    if (reportHooks().prepareEngine)
        reportHooks().prepareEngine(*m_report);
}

AppData::~AppData()
{
    // Members are destroyed in reverse order of declaration, m_reportData before m_report, so the
    // engine drops its sources while what they rest on still exists.
    m_report->clearSources();
    m_db->close();
}

std::unique_ptr<ProgramDatasets> AppData::NewDatasets()
{
    // The caller owns the datasets, but they are given a plain pointer to this object's connection
    // and must not use it after this object is gone.
    return std::make_unique<ProgramDatasets>(m_db.get());
}

void AppData::AttachReportData(ProgramDatasets &dm)
{
    // The order matters: the engine forgets the old sources first, and only then is the data that
    // had to live for them released. Without an attachData hook the engine is left with no
    // sources.
    m_report->clearSources();
    m_reportData.reset();
    if (reportHooks().attachData)
        m_reportData = reportHooks().attachData(*m_report, dm);
}

void AppData::SetReportHooks(ReportHooks hooks)
{
    // An AppData that already exists keeps the engine it prepared; for it, new hooks show only at
    // the next AttachReportData.
    reportHooks() = std::move(hooks);
}

QString AppData::exceptionText(const std::exception &e)
{
    if (const auto *fb = dynamic_cast<const FbError *>(&e))
        return fb->text();
    return QString::fromUtf8(e.what());
}

QString AppData::DbErrorMessage(const std::exception &e) const
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isEngineError())
        return exceptionText(e);
    if (isLossError(e)) {
        // Broken during work: a database shut down by its administrator keeps its own text.
        return fb->code() == FbStatus::Shutdown ? DbErrorText(FbStatus::Shutdown, fb->text(), QString())
                                                : ConnectionLostMessage;
    }
    // Before a first successful opening the connection may have no name to give; the configured
    // one then stands in the message.
    const QString name = m_db->databaseName();
    return DbErrorText(*fb, name.isEmpty() ? m_config.connectionName() : name);
}

bool AppData::isLossError(const std::exception &e) const
{
    // A broken-connection code while the connection counts as lost: the break itself, or a
    // failed attempt to open it again. The same codes while opening anew are the unreachable
    // server of a failed start.
    const auto *fb = dynamic_cast<const FbError *>(&e);
    return fb && fb->isConnectionLost() && m_db->isLost();
}

bool AppData::ConnectionLost() const
{
    return m_db->isLost();
}

void AppData::setTimeouts(int connectSeconds, int callSeconds)
{
    // OpenDatabase copies these into the connection parameters, so new values count from the next
    // opening made there.
    m_connectTimeout = connectSeconds;
    m_callTimeout = callSeconds;
}

void AppData::connectionStateChanged()
{
    if (m_db->isLost()) {
        // The `or` keeps the acceptance if a loss is reported twice: the second time m_connected
        // is already false. A connection that breaks before OpenDatabase has accepted it leaves
        // both flags false, and no signal goes out.
        m_wasConnected = m_connected || m_wasConnected;
        m_connected = false;
        m_lossAnnounced = false;
        if (!m_wasConnected)
            return;
        emit connectionChanged(false);
        // Announced once, after the window that met the break has said what it has to say.
        QTimer::singleShot(0, this, &AppData::announceLoss);
        return;
    }
    // A first opening also ends here in silence, because OpenDatabase clears the flag beforehand
    // and sets m_connected itself after its checks.
    if (!m_wasConnected)
        return;
    m_wasConnected = false;
    m_connected = true;
    m_lossAnnounced = false;
    emit connectionChanged(true);
}

void AppData::announceLoss()
{
    // This runs from the event loop, so by now the connection may be open again, or RefusalMessage
    // or HandleException may have told the user already.
    if (!m_db->isLost() || m_lossAnnounced)
        return;
    m_lossAnnounced = true;
    if (m_sink)
        m_sink(ConnectionLostMessage);
}

AppData::ConnectResult AppData::Reconnect()
{
    // Nothing is lost, so nothing is opened: the outcome only repeats whether a database is
    // accepted at the moment.
    if (!m_db->isLost()) {
        ConnectResult r;
        r.outcome = m_connected ? ConnectResult::Connected : ConnectResult::ConnectFailed;
        return r;
    }
    try {
        m_db->ensureOpen();
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        const bool engine = fb && fb->isEngineError();
        m_log.addException(exceptionText(e));
        return refuse(ConnectResult::ConnectFailed, engine ? DbErrorText(*fb, m_db->databaseName()) : exceptionText(e),
                      true);
    }
    ConnectResult ok;
    // This method does not set m_connected; it reads what connectionStateChanged left there, which
    // is true only for a connection accepted before the break.
    ok.outcome = m_connected ? ConnectResult::Connected : ConnectResult::ConnectFailed;
    return ok;
}

QString AppData::RefusalMessage(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isEngineError())
        return exceptionText(e); // the program's own texts are Russian already
    m_log.addException(exceptionText(e));
    // The window shows the returned text itself, so the queued announceLoss must stay quiet.
    if (isLossError(e))
        m_lossAnnounced = true;
    return DbErrorMessage(e);
}

void AppData::ShowError(const QString &text, const std::exception *e)
{
    if (e)
        m_log.addException(exceptionText(*e));
    if (m_sink)
        m_sink(text);
}

void AppData::ShowDbError(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isEngineError()) {
        if (m_sink)
            m_sink(exceptionText(e));
        return;
    }
    ShowError(DbErrorMessage(e), &e);
}

void AppData::HandleException(const std::exception &e)
{
    m_log.addException(exceptionText(e));
    if (isLossError(e)) {
        // Once per break: what fails after it for the same reason is only logged.
        if (m_lossAnnounced)
            return;
        // Set before the sink is called: a sink that runs an event loop, as a modal dialog does,
        // would let the queued announceLoss in and show the loss twice.
        m_lossAnnounced = true;
        if (m_sink)
            m_sink(DbErrorMessage(e));
        return;
    }
    ShowDbError(e);
}

AppData::ConnectResult AppData::refuse(ConnectResult::Outcome outcome, const QString &message, bool logged)
{
    // Only fills in the result; `logged` states what the caller has already done and writes
    // nothing.
    ConnectResult r;
    r.outcome = outcome;
    r.message = message;
    r.logged = logged;
    return r;
}

AppData::ConnectResult AppData::ConnectDb()
{
    m_connected = false;
    if (!m_config.read())
        return refuse(ConnectResult::IniMissing, ProgramId + QStringLiteral(".ini  не найден"), false);
    return OpenDatabase(m_config);
}

void AppData::Disconnect()
{
    // Both flags go down before the close, so that connectionStateChanged, if called during it,
    // finds no accepted connection and emits nothing.
    m_connected = false;
    m_wasConnected = false;
    m_db->close();
}

AppData::ConnectResult AppData::OpenDatabase(const RadurIni &cfg)
{
    m_connected = false;
    m_wasConnected = false;
    // A missing local file gets its own outcome here; for a server the failure comes from the
    // opening below.
    if (cfg.IsLocal() && !QFileInfo::exists(cfg.GetDbPath()))
        return refuse(ConnectResult::DbFileMissing, QStringLiteral("База данных не найдена"), false);

    m_db->close();
    FbConnectParams p;
    p.database = cfg.connectionName();
    p.user = QStringLiteral("SYSDBA");
    p.password = m_password;
    p.charset = QStringLiteral("WIN1251");
    p.embedded = cfg.isEmbedded();
    p.connectTimeout = m_connectTimeout;
    p.callTimeout = m_callTimeout;
    try {
        m_db->open(p);
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        // An engine error is translated and logged, any other exception is shown in its own words
        // without a log entry, and `logged` in the result follows the same flag.
        const bool engine = fb && fb->isEngineError();
        QString text;
        if (engine) {
            text = DbErrorText(*fb, p.database);
            m_log.addException(exceptionText(e));
        } else {
            text = exceptionText(e);
        }
        return refuse(ConnectResult::ConnectFailed, text, engine);
    }

    QString progr;
    QString ver;
    bool updated = false;
    try {
        const QVariantMap row = m_db->queryRow(QStringLiteral("select PROGR, VER from S_OFFIC"));
        // Thrown into the catch below, so an empty table ends like an unreadable one: logged, with
        // IdentityFailed.
        if (row.isEmpty())
            throw FbError(QStringLiteral("Таблица S_OFFIC пуста"));
        progr = row.value(col::Program).toString().trimmed().toLower();
        const QDate d = row.value(col::Version).toDate();
        // A missing or unreadable date becomes an empty text, which cannot equal VersionDate and
        // so ends as WrongVersion.
        ver = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        updated = HasProgramUpdates(*m_db);
    } catch (const std::exception &e) {
        m_log.addException(exceptionText(e));
        return refuse(ConnectResult::IdentityFailed, QStringLiteral("База данных не соответствует"), true);
    }

    // The checks go from the general to the particular, so a foreign database is named as such and
    // not as a wrong version. A refusal here leaves m_connected false although the connection
    // itself is open.
    if (progr != ProgramId)
        return refuse(ConnectResult::WrongProgram, QStringLiteral("База данных другой программы"), false);
    if (ver != VersionDate)
        return refuse(ConnectResult::WrongVersion, QStringLiteral("База данных другой версии программы"), false);
    if (!updated)
        return refuse(ConnectResult::WrongVersion, NotUpdatedMessage, false);
    m_connected = true;
    ConnectResult ok;
    ok.outcome = ConnectResult::Connected;
    return ok;
}

bool AppData::HasProgramUpdates(FbConnection &db)
{
    // The updates keep the version mark (they can run again harmlessly), so what they added is
    // looked for itself: the last column and the last table they brought.
    const QVariant n =
        db.queryValue(QStringLiteral("select (select count(*) from RDB$RELATION_FIELDS "
                                     "where RDB$RELATION_NAME = 'RADUR' and RDB$FIELD_NAME = 'DVYG') + "
                                     "(select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'S_BANK') "
                                     "from RDB$DATABASE"));
    // Each count is 0 or 1, so a database with the column but without the table gives 1 + 0 = 1
    // and is refused; only 1 + 1 = 2 passes.
    return n.toInt() == 2;
}

int AppData::NewKey()
{
    // Generators work outside transactions: a number taken for a record that is then not saved is
    // not given back, so keys may have gaps.
    return m_db->queryValue(QStringLiteral("select gen_id(entity_id,1) from rdb$database")).toInt();
}
