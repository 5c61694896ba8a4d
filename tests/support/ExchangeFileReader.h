#pragma once

// A reader of the client-bank exchange format written for the tests, apart from the program's
// own reader and writer: it decodes with Qt's codecs, insists on CR LF after every line, and
// gives the header and each document section as ordered key/value pairs.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

struct ExchangeFileContent {
    bool crlfEverywhere = false; // every line, the last one too, ends with CR LF and no bare CR or LF
    QStringList lines;
    QList<QPair<QString, QString>> header;          // lines between the marker and the first section
    QList<QList<QPair<QString, QString>>> sections; // each without its marker and end line
    QStringList sectionKinds;                       // the value of each "СекцияДокумент="
    bool endsWithFileEnd = false;

    // The value of the first `key` in the header (or of section `index`).
    QString headerValue(const QString &key) const
    {
        for (const auto &kv : header)
            if (kv.first == key)
                return kv.second;
        return QStringLiteral("<missing>");
    }
    QString value(int index, const QString &key) const
    {
        for (const auto &kv : sections.value(index))
            if (kv.first == key)
                return kv.second;
        return QStringLiteral("<missing>");
    }
    QStringList keys(int index) const
    {
        QStringList k;
        for (const auto &kv : sections.value(index))
            k << kv.first;
        return k;
    }
};

inline ExchangeFileContent readExchangeFile(const QByteArray &bytes, const char *codec)
{
    ExchangeFileContent c;
    QStringDecoder decoder(codec);
    const QString text = decoder.decode(bytes);
    c.crlfEverywhere = text.endsWith(QLatin1String("\r\n")) &&
                       text.count(QLatin1Char('\r')) == text.count(QLatin1String("\r\n")) &&
                       text.count(QLatin1Char('\n')) == text.count(QLatin1String("\r\n"));
    c.lines = text.split(QStringLiteral("\r\n"));
    if (!c.lines.isEmpty() && c.lines.last().isEmpty())
        c.lines.removeLast();
    int i = 1; // after the marker
    for (; i < c.lines.size() && !c.lines[i].startsWith(QStringLiteral("СекцияДокумент=")) &&
           c.lines[i] != QStringLiteral("КонецФайла");
         ++i) {
        const int eq = int(c.lines[i].indexOf(QLatin1Char('=')));
        c.header.append({c.lines[i].left(eq), c.lines[i].mid(eq + 1)});
    }
    while (i < c.lines.size() && c.lines[i].startsWith(QStringLiteral("СекцияДокумент="))) {
        c.sectionKinds << c.lines[i].mid(15);
        QList<QPair<QString, QString>> section;
        for (++i; i < c.lines.size() && c.lines[i] != QStringLiteral("КонецДокумента"); ++i) {
            const int eq = int(c.lines[i].indexOf(QLatin1Char('=')));
            section.append({c.lines[i].left(eq), c.lines[i].mid(eq + 1)});
        }
        c.sections << section;
        ++i;
    }
    c.endsWithFileEnd = i == c.lines.size() - 1 && c.lines[i] == QStringLiteral("КонецФайла");
    return c;
}
