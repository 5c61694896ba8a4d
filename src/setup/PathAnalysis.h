#pragma once

// What the chosen install folder holds and what the installer may do with it: install into an
// empty (or missing) folder, update an installed program of the same id whose database it can
// open and whose version is not newer, or neither. The outcome is told in two status lines,
// never as a question; the wizard shows them, the unattended mode prints them.

#include "setup/InstalledProgramIni.h"

#include <QDate>
#include <QString>

#include <optional>

struct SetupContext;

struct PathAnalysis {
    QString installPath; // the text with one trailing separator removed
    bool installPossible = false;
    bool updatePossible = false;
    QString line1, line2;
    QDate installedVersion;                     // found by the update analysis
    std::optional<InstalledProgramIni> program; // the installed program's settings, when they were read

    // "Установить" or "Обновить", and whether the button may be pressed.
    QString buttonCaption() const;
    bool buttonEnabled() const { return installPossible || updatePossible; }
};

// Runs the analysis of `text` as the path edit holds it.
PathAnalysis AnalysePath(const SetupContext &context, const QString &text);
