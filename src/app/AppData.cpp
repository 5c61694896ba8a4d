#include "app/AppData.h"

#include "app/DbErrorText.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatusCodes.h"
#include "printing/AmountInWords.h"
#include "printing/ReportSources.h"
#include "report/ReportEngine.h"

#include <QDate>
#include <QFileInfo>
#include <QTimer>

const QString AppData::ProgramId = QStringLiteral("radur");
const QString AppData::VersionDate = QStringLiteral("05.10.2015");
const QString AppData::DefaultDbPassword = QStringLiteral("quorrelix");
const QString AppData::ConnectionLostMessage =
    QStringLiteral("Соединение с сервером базы данных потеряно. Последнее действие не выполнено; "
                   "при следующем действии программа подключится к базе данных заново.");

AppData::AppData(const QString &programDir, QObject *parent)
    : QObject(parent), config_(programDir, ProgramId), db_(std::make_unique<FbConnection>())
{
    const QByteArray env = qgetenv("RADUR_DB_PASSWORD");
    password_ = env.isEmpty() ? DefaultDbPassword : QString::fromLocal8Bit(env);
    log_.setBaseDir(config_.programDir());
    log_.setFileName(ProgramId + QStringLiteral(".err"));
    db_->setReconnectOnUse(true);
    db_->setStateHandler([this] { connectionStateChanged(); });
    // "function VeskSummaString(d: double):string;": the amount in words of its first argument.
    report_ = std::make_unique<report::Engine>();
    report_->registerFunction(QStringLiteral("VeskSummaString"), [](const QVariantList &args) {
        const QVariant a = args.value(0);
        return QVariant(value::isMoney(a) ? AmountInWords(a.value<Money>()) : AmountInWords(value::toDouble(a)));
    });
}

AppData::~AppData()
{
    report_->clearSources();
    db_->close();
}

std::unique_ptr<ProgramDatasets> AppData::NewDatasets()
{
    return std::make_unique<ProgramDatasets>(db_.get());
}

void AppData::AttachReportData(ProgramDatasets &dm)
{
    report_->clearSources();
    reportSources_ = std::make_unique<ReportSources>(dm);
    reportSources_->install(*report_);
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
    const QString name = db_->databaseName();
    return DbErrorText(*fb, name.isEmpty() ? config_.connectionName() : name);
}

bool AppData::isLossError(const std::exception &e) const
{
    // A broken-connection code while the connection counts as lost: the break itself, or a
    // failed attempt to open it again. The same codes while opening anew are the unreachable
    // server of a failed start.
    const auto *fb = dynamic_cast<const FbError *>(&e);
    return fb && fb->isConnectionLost() && db_->isLost();
}

bool AppData::ConnectionLost() const
{
    return db_->isLost();
}

void AppData::setTimeouts(int connectSeconds, int callSeconds)
{
    connectTimeout_ = connectSeconds;
    callTimeout_ = callSeconds;
}

void AppData::connectionStateChanged()
{
    if (db_->isLost()) {
        wasConnected_ = connected_ || wasConnected_;
        connected_ = false;
        lossAnnounced_ = false;
        if (!wasConnected_)
            return;
        emit connectionChanged(false);
        // Announced once, after the window that met the break has said what it has to say.
        QTimer::singleShot(0, this, &AppData::announceLoss);
        return;
    }
    if (!wasConnected_)
        return;
    wasConnected_ = false;
    connected_ = true;
    lossAnnounced_ = false;
    emit connectionChanged(true);
}

void AppData::announceLoss()
{
    if (!db_->isLost() || lossAnnounced_)
        return;
    lossAnnounced_ = true;
    if (sink_)
        sink_(ConnectionLostMessage);
}

AppData::ConnectResult AppData::Reconnect()
{
    if (!db_->isLost()) {
        ConnectResult r;
        r.outcome = connected_ ? ConnectResult::Connected : ConnectResult::ConnectFailed;
        return r;
    }
    try {
        db_->ensureOpen();
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        const bool engine = fb && fb->isEngineError();
        log_.addException(exceptionText(e));
        return refuse(ConnectResult::ConnectFailed, engine ? DbErrorText(*fb, db_->databaseName()) : exceptionText(e),
                      true);
    }
    ConnectResult ok;
    ok.outcome = connected_ ? ConnectResult::Connected : ConnectResult::ConnectFailed;
    return ok;
}

QString AppData::RefusalMessage(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isEngineError())
        return exceptionText(e); // the program's own texts are Russian already
    log_.addException(exceptionText(e));
    if (isLossError(e))
        lossAnnounced_ = true;
    return DbErrorMessage(e);
}

void AppData::ShowError(const QString &text, const std::exception *e)
{
    if (e)
        log_.addException(exceptionText(*e));
    if (sink_)
        sink_(text);
}

void AppData::ShowDbError(const std::exception &e)
{
    const auto *fb = dynamic_cast<const FbError *>(&e);
    if (!fb || !fb->isEngineError()) {
        if (sink_)
            sink_(exceptionText(e));
        return;
    }
    ShowError(DbErrorMessage(e), &e);
}

void AppData::HandleException(const std::exception &e)
{
    log_.addException(exceptionText(e));
    if (isLossError(e)) {
        // Once per break: what fails after it for the same reason is only logged.
        if (lossAnnounced_)
            return;
        lossAnnounced_ = true;
        if (sink_)
            sink_(DbErrorMessage(e));
        return;
    }
    ShowDbError(e);
}

AppData::ConnectResult AppData::refuse(ConnectResult::Outcome outcome, const QString &message, bool logged)
{
    ConnectResult r;
    r.outcome = outcome;
    r.message = message;
    r.logged = logged;
    return r;
}

AppData::ConnectResult AppData::ConnectDb()
{
    connected_ = false;
    if (!config_.read())
        return refuse(ConnectResult::IniMissing, ProgramId + QStringLiteral(".ini  не найден"), false);
    return OpenDatabase(config_);
}

void AppData::Disconnect()
{
    connected_ = false;
    wasConnected_ = false;
    db_->close();
}

AppData::ConnectResult AppData::OpenDatabase(const RadurIni &cfg)
{
    connected_ = false;
    wasConnected_ = false;
    if (cfg.IsLocal() && !QFileInfo::exists(cfg.GetDbPath()))
        return refuse(ConnectResult::DbFileMissing, QStringLiteral("База данных не найдена"), false);

    db_->close();
    FbConnectParams p;
    p.database = cfg.connectionName();
    p.user = QStringLiteral("SYSDBA");
    p.password = password_;
    p.charset = QStringLiteral("WIN1251");
    p.embedded = cfg.isEmbedded();
    p.connectTimeout = connectTimeout_;
    p.callTimeout = callTimeout_;
    try {
        db_->open(p);
    } catch (const std::exception &e) {
        const auto *fb = dynamic_cast<const FbError *>(&e);
        const bool engine = fb && fb->isEngineError();
        QString text;
        if (engine) {
            text = DbErrorText(*fb, p.database);
            log_.addException(exceptionText(e));
        } else {
            text = exceptionText(e);
        }
        return refuse(ConnectResult::ConnectFailed, text, engine);
    }

    QString progr;
    QString ver;
    try {
        const QVariantMap row = db_->queryRow(QStringLiteral("select PROGR, VER from S_OFFIC"));
        if (row.isEmpty())
            throw FbError(QStringLiteral("Таблица S_OFFIC пуста"));
        progr = row.value(col::Program).toString().trimmed().toLower();
        const QDate d = row.value(col::Version).toDate();
        ver = d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    } catch (const std::exception &e) {
        log_.addException(exceptionText(e));
        return refuse(ConnectResult::IdentityFailed, QStringLiteral("База данных не соответствует"), true);
    }

    if (progr != ProgramId)
        return refuse(ConnectResult::WrongProgram, QStringLiteral("База данных другой программы"), false);
    if (ver != VersionDate)
        return refuse(ConnectResult::WrongVersion, QStringLiteral("База данных другой версии программы"), false);
    connected_ = true;
    ConnectResult ok;
    ok.outcome = ConnectResult::Connected;
    return ok;
}

int AppData::NewKey()
{
    return db_->queryValue(QStringLiteral("select gen_id(entity_id,1) from rdb$database")).toInt();
}
