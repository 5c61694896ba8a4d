/*
 * Closes the main connection around work on the database file and brings it back. The constructor
 * takes the shared mutex, records what was open, then closes the organisation dataset and the
 * connection; Resume() reopens them in the reverse order and releases the mutex. The destructor
 * calls Resume() as well, so an early return in the caller still reconnects.
 */
#include "service/ConnectionPause.h"

#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"

QMutex &DatabaseFileMutex()
{
    static QMutex mutex;
    return mutex;
}

QString DatabaseBusyMessage(const RadurIni &config, const QString &path)
{
    if (!config.isEmbedded())
        return QStringLiteral("Файл базы данных ") + path +
               QStringLiteral(" открыт сервером Firebird: к базе данных подключены другие пользователи. "
                              "Копировать его можно, когда с базой данных никто не работает.");
    return QStringLiteral("Файл базы данных ") + path +
           QStringLiteral(" открыт другой программой (другой копией программы или сервером Firebird)");
}

ConnectionPause::ConnectionPause(AppData &dm, ProgramDatasets *data)
    : m_dm(dm), m_data(data), m_config(dm.config()), m_lock(&DatabaseFileMutex())
{
    m_wasOpen = dm.db().isOpen();
    if (m_data && m_data->qS_OFFIC.isOpen()) {
        m_officWasOpen = true;
        m_data->qS_OFFIC.close();
    }
    dm.Disconnect();
}

ConnectionPause::~ConnectionPause()
{
    try {
        Resume();
    } catch (...) {
        // Resume reports through its result; nothing may leave a destructor.
    }
}

AppData::ConnectResult ConnectionPause::Resume()
{
    if (m_resumed)
        return m_result;
    // Set before the work, so that the destructor does not open the connection again after an
    // earlier call, even one that threw.
    m_resumed = true;
    m_result = AppData::ConnectResult();
    m_result.outcome = AppData::ConnectResult::Connected;
    if (m_wasOpen) {
        m_result = m_dm.OpenDatabase(m_config);
        if (m_result.ok() && m_data && m_officWasOpen) {
            try {
                m_data->qS_OFFIC.open();
            } catch (const std::exception &e) {
                m_dm.VeskLog().addException(AppData::exceptionText(e));
                m_result.outcome = AppData::ConnectResult::IdentityFailed;
                m_result.message = m_dm.DbErrorMessage(e);
                m_result.logged = true;
            }
        }
    }
    // Released only after the reopening. If OpenDatabase() throws, this line is skipped and m_lock
    // frees the mutex when the object is destroyed.
    m_lock.unlock();
    return m_result;
}
