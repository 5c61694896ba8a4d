#pragma once

// The application data module: the configuration, the one connection to the database, the
// record keys, the error texts and the error log. It knows no window: ConnectDb returns its
// outcome and message, and ShowError hands texts to an error sink that the program sets (the
// error dialog) and that radur-cli and the tests set to something of their own.
//
// A connection to a server that breaks during work (server killed or restarted, network gone,
// a server that stops answering) is noticed by the first call that fails: Connected() turns
// false, connectionChanged(false) is emitted and the loss is announced once, in Russian. The
// next action that needs data opens the connection again by itself (FbConnection's
// reconnectOnUse; Reconnect() does it on request); connectionChanged(true) follows. Opening a
// remote connection waits at most ConnectTimeout seconds, one call at most CallTimeout.

#include "app/RadurIni.h"
#include "app/ErrorLog.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class FbConnection;
class ProgramDatasets;

namespace report
{
class Engine;
}

class AppData : public QObject
{
    Q_OBJECT
public:
    static const QString ProgramId;   // "radur"
    static const QString VersionDate; // "05.10.2015"
    // The default of the database password setting. The ini file has no key for it; the
    // environment variable RADUR_DB_PASSWORD, when set, replaces it.
    static const QString DefaultDbPassword;
    // What the error dialog says when the connection to the server broke during work.
    static const QString ConnectionLostMessage;
    // What a database of this version that the updates of the program have not reached is
    // refused with (an old backup copy restored, a database brought in from an older installation).
    static const QString NotUpdatedMessage;
    // Seconds: opening a remote connection; one call to the server before the connection is
    // given up (a server that stops answering).
    static constexpr int ConnectTimeout = 15;
    static constexpr int CallTimeout = 60;

    struct ConnectResult {
        enum Outcome {
            Connected,
            IniMissing,
            DbFileMissing,
            ConnectFailed,
            IdentityFailed,
            WrongProgram,
            WrongVersion
        };
        Outcome outcome = ConnectFailed;
        QString message; // what the error dialog shows; empty when connected
        bool logged = false;
        bool ok() const { return outcome == Connected; }
    };

    // programDir: the program folder (empty: the folder of the running executable).
    explicit AppData(const QString &programDir = QString(), QObject *parent = nullptr);
    ~AppData() override;

    RadurIni &config() { return m_config; }
    const RadurIni &config() const { return m_config; }
    QString programDir() const { return m_config.programDir(); }

    QString dbPassword() const { return m_password; }
    void setDbPassword(const QString &password) { m_password = password; }

    // Reads the configuration, opens the database and checks that it belongs to this
    // program and version. Errors are logged as the program logs them and returned.
    ConnectResult ConnectDb();
    // Opens the database that `cfg` names and checks it (without reading the ini file);
    // the settings card uses this with the values being edited.
    ConnectResult OpenDatabase(const RadurIni &cfg);
    bool Connected() const { return m_connected; }
    void Disconnect();
    // The connection broke during work and is not open again yet.
    bool ConnectionLost() const;
    // Opens a lost connection again with the parameters it had. The outcome's message is the
    // one of a failed start (the unreachable server...); Connected when it is open again.
    ConnectResult Reconnect();
    // Other bounds for the waits on a remote server (tests); 0 leaves a wait unbounded.
    void setTimeouts(int connectSeconds, int callSeconds);

    FbConnection &db() { return *m_db; }
    // The program's datasets over this connection (the windows' data module).
    std::unique_ptr<ProgramDatasets> NewDatasets();

    // The next value of the generator entity_id: the key of every new record.
    int NewKey();

    // The Russian text for an error: the text chosen by the database error's first code,
    // or the message of any other exception.
    QString DbErrorMessage(const std::exception &e) const;

    // The text and the log entry of an error, as the error dialog shows it.
    using ErrorSink = std::function<void(const QString &text)>;
    void setErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
    // With an exception: writes its log entry (the library's full text); then shows `text`.
    void ShowError(const QString &text, const std::exception *e = nullptr);
    // Shows the message for a database error (logged); other exceptions show their text
    // without a log entry.
    void ShowDbError(const std::exception &e);
    // The application-wide handler: a log entry for any exception, then ShowDbError. A broken
    // connection that was already announced is only logged.
    void HandleException(const std::exception &e);
    // The text for an error that a window reports itself (a card that stays open after a
    // refused save): the Russian text, with the engine's text written to the log.
    QString RefusalMessage(const std::exception &e);

    ErrorLog &VeskLog() { return m_log; }

    // The report engine of the program (frxReport): every preview and radur-cli prepare their
    // templates with it. It knows the function VeskSummaString (the amount in words, the name
    // in any letter case) from the start; AttachReportData gives it the named sources over
    // the datasets of `dm` (frxRADUR ...), which must outlive the engine's use of them.
    report::Engine &frxReport() { return *m_report; }
    void AttachReportData(ProgramDatasets &dm);

    // What the report engine gets from the printing layer, which this module does not know:
    // `prepareEngine` teaches a new engine the functions the templates call; `attachData`
    // registers the named sources over `dm` with the engine and returns what must live while
    // the engine uses them. The program sets them once at start, before the first AppData
    // (InstallProgramReports); without them the engine has no functions and no sources.
    struct ReportHooks {
        std::function<void(report::Engine &engine)> prepareEngine;
        std::function<std::shared_ptr<void>(report::Engine &engine, ProgramDatasets &dm)> attachData;
    };
    static void SetReportHooks(ReportHooks hooks);

    // The full text of an exception for the log.
    static QString exceptionText(const std::exception &e);
    // Whether the open database has the tables and columns that the update scripts added under
    // the same version mark (the sent mark of the documents, the bank directory). Throws what the
    // engine throws.
    static bool HasProgramUpdates(FbConnection &db);

signals:
    // The connection broke during work (false) or is open again after that (true).
    void connectionChanged(bool connected);

private:
    void connectionStateChanged();
    void announceLoss();
    bool isLossError(const std::exception &e) const;

    ConnectResult refuse(ConnectResult::Outcome outcome, const QString &message, bool logged);

    RadurIni m_config;
    QString m_password;
    std::unique_ptr<FbConnection> m_db;
    bool m_connected = false;
    bool m_wasConnected = false; // accepted before the connection broke
    bool m_lossAnnounced = false;
    int m_connectTimeout = ConnectTimeout;
    int m_callTimeout = CallTimeout;
    ErrorLog m_log;
    ErrorSink m_sink;
    std::unique_ptr<report::Engine> m_report;
    std::shared_ptr<void> m_reportData; // what attachData returned
};
