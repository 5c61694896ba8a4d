#pragma once

// The main connection closed for the time a database file is copied or replaced, and opened
// again afterwards whatever happened. While a pause lasts it also holds DatabaseFileMutex(), so
// the background version check (which opens the database on an attachment of its own) does not
// open the file in the middle of a copy.
//
//   ConnectionPause pause(dm, &data);     // closes qS_OFFIC and the connection
//   ... copy the file ...
//   AppData::ConnectResult r = pause.Resume();   // reopens both (also done by the destructor)
//
// Only a connection that was open is reopened (radur-cli works without one), with the
// configuration it had when the pause began.

#include "app/RadurIni.h"
#include "app/AppData.h"

#include <QMutex>

class ProgramDatasets;

// Held by whoever has the database file open outside the main connection, or the main connection
// closed to copy the file.
QMutex &DatabaseFileMutex();

// The message for a database file that another process holds open: in client/server mode the
// server (other users are connected), otherwise another program.
QString DatabaseBusyMessage(const RadurIni &config, const QString &path);

class ConnectionPause
{
public:
    ConnectionPause(AppData &dm, ProgramDatasets *data);
    ~ConnectionPause();
    ConnectionPause(const ConnectionPause &) = delete;
    ConnectionPause &operator=(const ConnectionPause &) = delete;

    // Whether the connection was open when the pause began.
    bool WasOpen() const { return m_wasOpen; }
    // The configuration the connection used.
    const RadurIni &Config() const { return m_config; }

    // Opens the connection again (when it was open) and reopens the organisation dataset. Runs
    // once; later calls return the first result. The result is Connected when there was nothing
    // to reopen.
    AppData::ConnectResult Resume();
    bool Resumed() const { return m_resumed; }

private:
    AppData &m_dm;
    ProgramDatasets *m_data;
    RadurIni m_config;
    bool m_wasOpen = false;
    bool m_officWasOpen = false;
    bool m_resumed = false;
    AppData::ConnectResult m_result;
    QMutexLocker<QMutex> m_lock;
};
