#pragma once

// The error of the exchange files: a Russian message that names the file (and the line where
// that helps) and says what is wrong, ready to be shown as it stands. The exports and the
// import throw it for everything the user can do something about (a missing client, a file
// that is not a statement, a folder that cannot be written); database errors stay FbError.

#include <QString>

#include <stdexcept>

class ExchangeError : public std::runtime_error
{
public:
    explicit ExchangeError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
