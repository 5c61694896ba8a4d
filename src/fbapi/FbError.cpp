#include "FbError.h"

FbError::FbError(const QString &text) : m_text(text), m_what(text.toStdString()) {}

FbError::FbError(const QList<int> &codes, const QStringList &arguments, const QString &text, int sqlCode,
                 const QString &sqlState)
    : m_codes(codes), m_arguments(arguments), m_text(text), m_sqlCode(sqlCode), m_sqlState(sqlState),
      m_what(text.toStdString())
{
}

bool FbError::isConnectionLost() const
{
    static constexpr int kLost[] = {
        335544721, // network_error: "Unable to complete network request to host"
        335544722, // net_connect_err: "Failed to establish a connection"
        335544421, // connect_reject: "connection rejected by remote interface" (no answer in time)
        335544726, // net_read_err: "Error reading data from the connection"
        335544727, // net_write_err: "Error writing data to the connection"
        335544741, // lost_db_connection: "Connection lost to database"
        335544648, // conn_lost: "Connection lost to pipe server"
        335544856, // att_shutdown: "connection shutdown"
        335544528, // shutdown: "database ... shutdown"
        335544971, // net_server_shutdown: "Firebird server is shutting down"
    };
    for (int code : kLost) {
        if (m_codes.contains(code))
            return true;
    }
    return false;
}
