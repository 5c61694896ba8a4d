#pragma once

// What every step of the installer works from: the media it runs from and what its setup.ini
// says, the administrator password for the databases it opens, and the folder that gets the
// desktop launcher. The wizard and the unattended runs fill it the same way (FromMedia).

#include "setup/FamilyTable.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class SetupIni;

struct SetupContext {
    QString setupDir;  // the media folder: setup.ini, <id>/, fb/
    QString programId; // "radur"
    QDate version;     // version date of the program on the media
    QString title;     // product title
    QString linkName;  // launcher file name without its ending
    QString linkDesc;  // launcher comment
    QString root;      // default parent of the install path
    // The administrator password of the databases: the same setting as the program's
    // (RADUR_DB_PASSWORD replaces the standard password); never written anywhere.
    QString password;
    // Where the launcher goes; empty: the user's desktop folder.
    QString desktopDir;

    static SetupContext FromIni(const QString &setupDir, const SetupIni &ini);

    const FamilyMember &member() const;
    QString programTree() const; // <setup>/<id>
    QString engineDir() const;   // <setup>/fb
    // The proposed install path: root ("~" for the home folder), "/" and the id with a capital
    // first letter.
    QString proposedPath() const;
    // "  " + title + " от " + version date: the window's title.
    QString windowTitle() const;
};

// The progress log of a run: lines are only ever appended (a run clears it when it starts).
// The wizard shows each line as it comes; the unattended mode prints it.
class ProgressLog
{
public:
    std::function<void(const QString &line)> onLine;
    std::function<void()> onClear;

    void clear();
    void add(const QString &line);
    // " · " + text
    void step(const QString &text) { add(QStringLiteral(" · ") + text); }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};
