#pragma once

#include "cli/CliCommand.h"

// radur-cli print-order NMR... --out FILE: the payment orders and requests with these keys,
// each on its form, one after another in one file (.pdf, .doc, .xlsx, .htm).
class PrintOrderCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("print-order"); }
    QString usage() const override { return QStringLiteral("NMR... --out ФАЙЛ"); }
    QString summary() const override { return QStringLiteral("платежные поручения и требования в один файл"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
