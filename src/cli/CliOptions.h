#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The options of one sub-command: "--name value" pairs for the names it knows, the rest
// positional. An unknown option or a missing value gives error().
class CliOptions
{
public:
    CliOptions(const QStringList &args, const QStringList &valueOptions, const QStringList &flags = {});
    QString value(const QString &name, const QString &def = QString()) const { return m_values.value(name, def); }
    bool has(const QString &name) const { return m_values.contains(name); }
    const QStringList &positional() const { return m_positional; }
    const QString &error() const { return m_error; }

private:
    QHash<QString, QString> m_values;
    QStringList m_positional;
    QString m_error;
};
