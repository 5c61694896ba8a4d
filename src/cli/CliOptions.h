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
    QString value(const QString &name, const QString &def = QString()) const { return values_.value(name, def); }
    bool has(const QString &name) const { return values_.contains(name); }
    const QStringList &positional() const { return positional_; }
    const QString &error() const { return error_; }

private:
    QHash<QString, QString> values_;
    QStringList positional_;
    QString error_;
};
