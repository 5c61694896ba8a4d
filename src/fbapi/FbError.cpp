#include "FbError.h"

FbError::FbError(const QString &text) : m_text(text), m_what(text.toStdString()) {}

FbError::FbError(const QList<int> &codes, const QStringList &arguments, const QString &text, int sqlCode,
                 const QString &sqlState)
    : m_codes(codes), m_arguments(arguments), m_text(text), m_sqlCode(sqlCode), m_sqlState(sqlState),
      m_what(text.toStdString())
{
}
