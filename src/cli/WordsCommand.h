#pragma once

#include "cli/CliCommand.h"

// radur-cli words AMOUNT: the amount written in Russian words, as on a payment document.
class WordsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("words"); }
    QString usage() const override { return QStringLiteral("СУММА"); }
    QString summary() const override { return QStringLiteral("сумма прописью (1234.56 или 1234,56)"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
