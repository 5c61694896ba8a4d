#pragma once

// Helpers of the report engine tests: templates written inline, the texts of a prepared
// page, and the outside programs that read exported files back.

#include "report/Prepared.h"
#include "report/ReportEngine.h"
#include "report/ReportTemplate.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace reporttest
{

// A template from its XML text.
inline report::Template templ(const QString &xml)
{
    return report::Template::fromXml(xml.toUtf8(), QStringLiteral("test.fr3"));
}

inline QString xmlEscaped(const QString &s)
{
    QString e = s.toHtmlEscaped();
    return e;
}

// The text one expression prints (in a text object of its own, with a format if given).
inline QString printed(report::Engine &engine, const QString &expression, const QString &format = QString())
{
    const QString xml = QStringLiteral("<report><reportTitle height=\"10\"><text width=\"190\" height=\"10\" "
                                       "wrap=\"no\" format=\"%1\">[%2]</text></reportTitle></report>")
                            .arg(xmlEscaped(format), xmlEscaped(expression));
    const report::Prepared p = engine.prepare(templ(xml));
    return p.pages.at(0).items.at(0).text;
}

// Every text item of a page, top to bottom and left to right as laid out.
inline QStringList texts(const report::Page &page)
{
    QStringList out;
    for (const report::Item &it : page.items)
        if (it.kind == report::Item::Kind::Text)
            out << it.text;
    return out;
}

inline QStringList allTexts(const report::Prepared &p)
{
    QStringList out;
    for (const report::Page &page : p.pages)
        out << texts(page);
    return out;
}

// The first text item whose text equals `text`, or nullptr.
inline const report::Item *findText(const report::Page &page, const QString &text)
{
    for (const report::Item &it : page.items)
        if (it.kind == report::Item::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

// An outside program the tests read files with; the test fails (never skips) when it is not
// installed, naming the package that brings it.
inline QString tool(const QString &name, const QString &package)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        ADD_FAILURE() << name.toStdString() << " is not installed: scripts/deps.sh test installs it (Debian package "
                      << package.toStdString() << ")";
    return path;
}

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

inline ProcessRun run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    ProcessRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace reporttest
