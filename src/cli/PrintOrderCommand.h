#pragma once

#include "cli/DatabaseCommand.h"

#include <QList>

// radur-cli print-order NMR... --out FILE: the payment orders and requests with these keys,
// each on its form, one after another in one file (.pdf, .doc, .xlsx, .htm).
class PrintOrderCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("print-order"); }
    QString usage() const override { return QStringLiteral("NMR... --out ФАЙЛ"); }
    QString summary() const override { return QStringLiteral("платежные поручения и требования в один файл"); }

protected:
    QStringList valueOptions() const override { return {QStringLiteral("--out")}; }
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    QList<int> m_keys;
    QString m_path;
};
